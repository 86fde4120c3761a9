/*
 * Turns the login options into connection settings in one of two shapes: the embedded server with
 * a data folder, or an ODBC server with its kind, credentials and an optional driver name.
 */
#include "app/database_login.h"

#include "app/command_line.h"
#include "platform/db/odbc_connection_string.h"
#include "platform/settings_store.h"

namespace app {

QString OdbcDriverSetting()
{
    const auto key =
        platform::SettingsKey::Open(platform::SettingsRoot::Machine, QStringLiteral("Software\\Vorelk\\9.0"));
    return key ? key->ReadString(QStringLiteral("OdbcDriver")).trimmed() : QString();
}

platform::db::ConnectionSettings DatabaseSettings(const LoginOptions& login, const QString& database)
{
    platform::db::ConnectionSettings settings;
    settings.database = database;
    // No server name means embedded; the remaining login fields are then ignored, and DataFolder
    // creates the folder if needed.
    if (login.server.isEmpty()) {
        settings.driver = QStringLiteral("embedded");
        settings.dataFolder = login.DataFolder();
        return settings;
    }
    settings.driver = QStringLiteral("odbc");
    // Anything but "oracle", an absent --db-type included, selects SQL Server.
    settings.kind = login.dbType == QLatin1String("oracle") ? platform::db::ServerKind::Oracle
                                                            : platform::db::ServerKind::SqlServer;
    settings.server = login.server;
    settings.user = login.dbUser;
    // The password comes from the environment only, so that it appears in no command line or process list.
    settings.password = QString::fromLocal8Bit(qgetenv("PALSO_DB_PASSWORD"));
    if (const QString driver = OdbcDriverSetting(); !driver.isEmpty())
        settings.options[QString::fromLatin1(platform::db::odbc::DriverNameOption)] = driver;
    return settings;
}

} // namespace app
