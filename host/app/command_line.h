// The palso command line: the login options that every command shares, and the table of commands.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace app {

// The administrator that every company is created with; the login when --user is not given.
inline constexpr const char* DefaultUser = "ADMIN";

// Who logs in where. Empty texts and absent numbers mean "the default".
struct LoginOptions {
    QString dataFolder; // --data, PALSO_DATA, or the XDG data folder
    QString company;
    std::optional<int> unit;
    std::optional<int> branch;
    QString user;
    QString language; // tr or en
    QString server;   // host[,port]; empty: the embedded server
    QString dbType;   // mssql or oracle
    QString dbUser;
    QString DataFolder() const; // the folder in force, created when missing
};

// One command of palso. `setup` adds its options to its sub-command; `run` gives the exit status.
struct Command {
    std::string name;
    std::string description;
    std::function<void(CLI::App&)> setup;
    std::function<int(const LoginOptions&)> run;
};

// Adds a command to the table; called from a static object in the command's own file.
struct CommandRegistration {
    explicit CommandRegistration(Command command);
};

// Exit statuses of every command.
constexpr int ExitDone = 0;
constexpr int ExitRefused = 1;
constexpr int ExitUsage = 2;

// Parses the arguments and runs the command named there, or the desktop without one.
int RunCommandLine(int argc, char** argv);

} // namespace app
