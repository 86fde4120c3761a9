// The ODBC connection string of a login: driver, server, database and credentials, each value quoted.
#pragma once

#include <QString>

namespace platform::db {

struct ConnectionSettings;

namespace odbc {

// The names of the settings in ConnectionSettings::options that the ODBC driver reads.
inline constexpr char DriverNameOption[] = "odbc_driver";
inline constexpr char ConnectionStringOption[] = "connection_string";

// The ODBC driver used when the settings name none.
inline constexpr char DefaultSqlServerDriver[] = "FreeTDS";
inline constexpr char DefaultOracleDriver[] = "Oracle";

// The text given to SQLDriverConnect. A complete connection string among the options is used as it stands;
// otherwise the string is built from the login, with every value braced so that no value can add a keyword.
// Raises DatabaseError for a DB2 login without a complete string, whose keywords differ by driver.
QString ConnectionString(const ConnectionSettings& settings);

// The name of the ODBC driver that the settings choose, or empty when they give a complete connection string.
QString DriverNameOf(const ConnectionSettings& settings);

// One "KEY={value};" pair, the value braced and its closing braces doubled.
QString ConnectionPair(const QString& key, const QString& value);

} // namespace odbc

} // namespace platform::db
