// `palso init NAME --year Y [--sample [--scale K]]`: a new company, ready to use, and the system database when
// it is missing.
#include "app/command_line.h"
#include "app/company_setup.h"
#include "app/database_login.h"

#include "core/text_codec.h"
#include "platform/db/driver.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace app {

namespace {

struct InitArguments {
    std::string name;
    int year = 0;
    bool sample = false;
    int scale = 1;
};

// The option parser writes here through the references bound below and RunInit reads the result,
// so the object must outlive parsing.
InitArguments arguments;

int RunInit(const LoginOptions& login)
{
    const QString company = QString::fromStdString(arguments.name);
    try {
        const auto connection = platform::db::Connect(DatabaseSettings(login, {}));
        // The user table keeps names scrambled, as the session reads them.
        QString administrator = login.user.isEmpty() ? QString::fromLatin1(DefaultUser) : login.user;
        // Login searches the user table for a name scrambled by this same call, with the same
        // default for an empty user, so the two must stay alike.
        core::ScrambleText10(administrator, true);
        // Scale 0 stands for no sample, a value the option's range keeps the user from giving;
        // --sample alone passes 1, and --sample --scale 5 passes 5, for 5,000 movements of each
        // kind.
        CreateCompany(*connection, company, arguments.year, administrator, arguments.sample ? arguments.scale : 0);
    } catch (const platform::Exception& error) {
        std::fprintf(stderr, "palso: %s\n", error.Message().toUtf8().constData());
        return ExitRefused;
    }
    std::fprintf(stderr, "palso: company %s of %d is ready\n", company.toUpper().toUtf8().constData(), arguments.year);
    return ExitDone;
}

const CommandRegistration registration{{
    "init",
    "Creates a company (and the system database if missing)",
    [](CLI::App& command) {
        command.add_option("NAME", arguments.name, "Name of the company's database")->required();
        command.add_option("--year", arguments.year, "Financial year of the company")
            ->required()
            ->check(CLI::Range(1990, 2200));
        auto* sample = command.add_flag("--sample", arguments.sample, "Fill it with the sample company");
        // Without --sample the parser refuses --scale, so RunInit never drops a given scale
        // silently.
        command.add_option("--scale", arguments.scale, "Size of the sample: 1,000 x K movements of each kind")
            ->check(CLI::Range(1, 100000))
            ->needs(sample);
    },
    RunInit,
}};

} // namespace

} // namespace app
