// The database connection that a command's login options ask for: the embedded server, or a server over ODBC.
#pragma once

#include "platform/db/driver.h"

namespace app {

struct LoginOptions;

// The settings for connecting as the login says, starting in `database` (empty: in no database).
platform::db::ConnectionSettings DatabaseSettings(const LoginOptions& login, const QString& database);

} // namespace app
