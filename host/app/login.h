// The host's login: from the command line's login options to a running ERP session on the calling thread,
// undone when the login ends.
#pragma once

#include "platform/exceptions.h"

#include <functional>
#include <memory>

namespace erp {
class TG_VClass;
}

namespace app {

struct LoginOptions;

// A login that cannot be made: an unknown company, branch or user, or a server that cannot be reached. The
// message is one line meant for the user.
class ELoginError : public platform::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("ELoginError"); }
};

// While it lives, the calling thread works as the user in the company and branch of the options: the connection
// library points at the chosen server, the session is filled, bound and has its company parameters loaded, and
// its session row is registered on the server. Its end removes the row, unbinds and frees the session and puts
// back the connection library that was installed before. Raises ELoginError.
class Login {
public:
    explicit Login(const LoginOptions& options);
    ~Login();
    Login(const Login&) = delete;
    Login& operator=(const Login&) = delete;

    erp::TG_VClass& Session() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Runs `work` logged in and gives its exit status; a login that fails prints its one line on stderr and gives
// ExitRefused.
int RunLoggedIn(const LoginOptions& options, const std::function<int(Login& login)>& work);

} // namespace app
