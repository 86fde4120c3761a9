// `palso sql`: the database's own client, for T-SQL from a file or standard input.
#include "app/command_line.h"
#include "app/database_login.h"
#include "app/sql_script.h"
#include "app/texts.h"

#include "platform/db/driver.h"

#include <CLI/CLI.hpp>
#include <QFile>
#include <QTextStream>
#include <cstdio>

namespace app {

namespace {

struct SqlArguments {
    bool noHeader = false;
    std::string file;
};

// The option parser keeps references to these members from the set-up below and fills them while
// parsing, so the object must live as long as the parser; hence namespace scope.
SqlArguments arguments;

// No file name, or `-`, means standard input, read to its end before anything is sent to the
// server. Bytes that are not valid UTF-8 become replacement characters rather than a failure.
std::optional<QString> ReadScript(const std::string& file)
{
    QFile input;
    // The comma expression sets the name first and yields the result of open, so both branches
    // give a bool.
    const bool opened = file.empty() || file == "-"
                            ? input.open(stdin, QIODevice::ReadOnly)
                            : (input.setFileName(QString::fromStdString(file)), input.open(QIODevice::ReadOnly));
    if (!opened)
        return std::nullopt;
    return QString::fromUtf8(input.readAll());
}

int RunSql(const LoginOptions& login)
{
    const auto script = ReadScript(arguments.file);
    if (!script) {
        std::fprintf(stderr, "palso: cannot read %s\n", arguments.file.c_str());
        return ExitRefused;
    }
    // A NUL would end the statement's text inside the server at a place the user cannot see: refused, before
    // anything runs, with the line that holds it.
    if (const auto nul = script->indexOf(QChar(0)); nul >= 0) {
        const QString line = QString::number(script->left(nul).count(QLatin1Char('\n')) + 1);
        std::fprintf(stderr, "palso: %s\n",
                     TextsOf(login)("betiğin %1. satırında bir NUL karakteri var; T-SQL metni NUL içeremez",
                                    "line %1 of the script holds a NUL character, which no T-SQL text may hold")
                         .arg(line)
                         .toUtf8()
                         .constData());
        return ExitRefused;
    }
    QTextStream rows(stdout);
    QTextStream messages(stderr);
    // RunSqlScript reports the database errors of single batches itself and goes on, so this
    // handler chiefly serves a connection that cannot be opened.
    try {
        const auto connection = platform::db::Connect(DatabaseSettings(login, login.company));
        SqlScriptOutput output{rows, messages, !arguments.noHeader};
        return RunSqlScript(*connection, *script, output) ? ExitDone : ExitRefused;
    } catch (const platform::db::DatabaseError& error) {
        for (const auto& record : error.Records())
            messages << "Msg " << record.number << ": " << record.text << '\n';
        return ExitRefused;
    }
}

const CommandRegistration registration{{
    "sql",
    "Runs T-SQL from FILE or standard input, batches separated by GO lines",
    [](CLI::App& command) {
        command.add_flag("--no-header", arguments.noHeader, "Print rows without the line of column names");
        command.add_option("FILE", arguments.file, "Script to run (default: standard input)");
    },
    RunSql,
}};

} // namespace

} // namespace app
