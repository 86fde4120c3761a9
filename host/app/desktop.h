// The desktop: the main window that shows the module's menu and the programs' windows, with the company, year,
// business unit, branch and user in its status bar, and lets the user switch company, unit and branch.
#pragma once

#include "app/command_line.h"

#include <QMainWindow>
#include <memory>
#include <optional>

class QLabel;

namespace app {

class Login;
class ModuleHost;
struct ModuleExports;

class Desktop : public QMainWindow {
    Q_OBJECT
public:
    // Logs in with the options and opens the module; raises ELoginError or EModuleError.
    Desktop(const ModuleExports& exports, const LoginOptions& options);
    ~Desktop() override;

    const LoginOptions& Options() const { return options_; }
    ModuleHost& Host() const { return *host_; }
    // Ends the session and starts one with the other options; a refused login keeps the session that was open.
    bool SwitchTo(const LoginOptions& options);
    // The dialog that asks for the company, unit and branch.
    void AskSwitch();

private:
    void Open(const LoginOptions& options);
    void Close();
    void BuildMenu();
    void ShowSession();

    const ModuleExports& exports_;
    LoginOptions options_;
    std::unique_ptr<Login> login_;
    std::unique_ptr<ModuleHost> host_;
    QLabel* welcome_ = nullptr;
    QLabel* company_ = nullptr;
    QLabel* unit_ = nullptr;
    QLabel* branch_ = nullptr;
    QLabel* user_ = nullptr;
};

// `palso` without a command: the desktop, with program `open` opened when given. Gives the exit status.
int RunDesktop(const LoginOptions& options, std::optional<int> open);

} // namespace app
