/*
 * Builds the argument parser from the shared login options plus one sub-command per registered
 * command, and then hands control to the chosen command or to the desktop. Commands reach the
 * table through registrations that run before the arguments are parsed. The parsed values are
 * gathered into one LoginOptions, which the command or the desktop receives. The result is an exit
 * status.
 */
#include "app/command_line.h"
#include "app/desktop.h"
#include "app/gui_application.h"

#include "core/debug_log.h"
#include "core/messages.h"

#include <CLI/CLI.hpp>
#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace app {

namespace {

// The table is a function-local static, created on first use, so registrations from static objects
// in other files work whatever order those files are initialised in.
std::vector<Command>& Commands()
{
    static std::vector<Command> commands;
    return commands;
}

} // namespace

CommandRegistration::CommandRegistration(Command command)
{
    Commands().push_back(std::move(command));
}

// The first non-empty source wins: the option, PALSO_DATA, then the XDG folder. Only the last gets
// "/palso" appended: XDG_DATA_HOME=/srv/d gives /srv/d/palso, while PALSO_DATA=/srv/d is used as
// it stands.
QString LoginOptions::DataFolder() const
{
    QString folder = dataFolder;
    if (folder.isEmpty())
        folder = QString::fromLocal8Bit(qgetenv("PALSO_DATA"));
    if (folder.isEmpty()) {
        QString base = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
        if (base.isEmpty())
            base = QDir::homePath() + QStringLiteral("/.local/share");
        folder = base + QStringLiteral("/palso");
    }
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

int RunCommandLine(int argc, char** argv)
{
    CLI::App cli{"Palso: carries a company's balances and open records into its next financial year.", "palso"};
    cli.require_subcommand(0, 1);
    cli.footer("Without a command, palso opens the desktop.\n"
               "The database password is read from PALSO_DB_PASSWORD.");

    std::string data, company, user, language, server, dbType, dbUser;
    // Optional, so that an explicit 0 differs from an option that was not given.
    std::optional<int> unit, branch, open;
    bool debug = false;
    cli.add_option("--data", data, "Folder of the embedded server's databases (or PALSO_DATA)");
    cli.add_option("--company", company, "Company to log in to");
    cli.add_option("--unit", unit, "Business unit");
    cli.add_option("--branch", branch, "Branch");
    cli.add_option("--user", user, "User name (default: the administrator)");
    cli.add_option("--language", language, "Language of texts")->check(CLI::IsMember({"tr", "en"}));
    cli.add_option("--server", server, "SQL Server or Oracle host[,port]; without it the embedded server is used");
    cli.add_option("--db-type", dbType, "Type of --server")->check(CLI::IsMember({"mssql", "oracle"}));
    cli.add_option("--db-user", dbUser, "Database login (password: PALSO_DB_PASSWORD)");
    cli.add_option("--open", open, "Program to open in the desktop");
    cli.add_flag("--debug", debug, "Show the framework's debug lines on standard error (or PALSO_DEBUG=1)");

    std::vector<std::pair<CLI::App*, const Command*>> subcommands;
    for (const auto& command : Commands()) {
        auto* sub = cli.add_subcommand(command.name, command.description);
        if (command.setup)
            command.setup(*sub);
        // Keeps the address of the table's element, so the table must not grow between here and
        // the run below.
        subcommands.emplace_back(sub, &command);
    }

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 reports a request for help as a ParseError too; exit prints the text and returns 0
        // for it, which becomes ExitDone. Real parse errors become ExitUsage.
        const int status = cli.exit(error);
        return status == 0 ? ExitDone : ExitUsage;
    }

    core::ShowDebugLines(debug);
    // What is told before a login (a name that cannot be a company's) is in the language asked for too.
    core::SetLanguageWithoutSession(language == "en" ? 1 : 0);
    LoginOptions login;
    login.dataFolder = QString::fromStdString(data);
    login.company = QString::fromStdString(company);
    login.unit = unit;
    login.branch = branch;
    login.user = QString::fromStdString(user);
    login.language = QString::fromStdString(language);
    login.server = QString::fromStdString(server);
    login.dbType = QString::fromStdString(dbType);
    login.dbUser = QString::fromStdString(dbUser);

    // At most one sub-command can have been parsed, so the first match is the only one.
    for (const auto& [sub, command] : subcommands)
        if (sub->parsed())
            return command->run(login);

    if (login.company.isEmpty()) {
        std::fputs("palso: the desktop needs --company NAME\n", stderr);
        return ExitUsage;
    }
    if (!DisplayAvailable()) {
        std::vector<std::string> commands;
        for (const auto& command : Commands())
            commands.push_back(command.name);
        // Sorted because the order of registration across files is not fixed.
        std::sort(commands.begin(), commands.end());
        std::string names;
        for (const auto& name : commands)
            names += (names.empty() ? "" : ", ") + name;
        std::fprintf(stderr,
                     "palso: the desktop needs a display (DISPLAY or WAYLAND_DISPLAY), and there is none; "
                     "these commands run without one: %s\n",
                     names.c_str());
        return ExitUsage;
    }
    return RunDesktop(login, open);
}

} // namespace app
