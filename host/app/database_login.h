// The database connection that a command's login options ask for: the embedded server, or a server over ODBC.
#pragma once

#include "platform/db/driver.h"

namespace app {

struct LoginOptions;

// The installation's choice of ODBC driver: the text value "OdbcDriver" of the machine-wide key
// "Software\Vorelk\9.0"; empty when not set, and the ODBC driver's default is then used.
QString OdbcDriverSetting();

// The settings for connecting as the login says, starting in `database` (empty: in no database).
platform::db::ConnectionSettings DatabaseSettings(const LoginOptions& login, const QString& database);

} // namespace app
