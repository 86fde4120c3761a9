/*
 * Turns a login into the settings for a database connection and offers this as a library table
 * under a fixed name. The target chosen at installation decides the driver, while the login
 * supplies database, user and password. Installing also registers the database creator with the
 * same target.
 */
#include "family/connection_library.h"

#include "family/database_creator.h"

#include "platform/db/odbc_connection_string.h"

namespace family {

namespace {

// The markers the data layer appends to the options, and the driver options they become.
struct Marker {
    const char* text;
    const char* option;
};
constexpr Marker Markers[] = {{"{DONTCONVERT}", "dontConvert"}, {"{ORACLEBLOBCONNECTION}", "oracleBlob"}};

} // namespace

// Builds settings only; nothing is connected here.
data::DbxConnectionSettings ConnectionLibrary::GetVorelkDBX(data::TDataBaseType type, const QString& options,
                                                            const data::TConnParam& login) const
{
    data::DbxConnectionSettings settings;
    auto& connection = settings.connection;
    connection.driver = target_.driver;
    // Any type other than Oracle is treated as SQL Server.
    connection.kind = type == data::dtOracle ? platform::db::ServerKind::Oracle : platform::db::ServerKind::SqlServer;
    connection.database = login.DBName;
    connection.user = login.DBUserName;
    connection.password = login.DBPassWord;
    connection.dataFolder = target_.dataFolder;
    // The embedded driver works on the data folder, so the login's host name is left out for it.
    if (target_.driver != QLatin1String("embedded"))
        connection.server = login.DBHostName;
    if (!target_.odbcDriver.isEmpty())
        connection.options[QString::fromLatin1(platform::db::odbc::DriverNameOption)] = target_.odbcDriver;
    connection.options[QStringLiteral("application")] = login.APPName;
    // Markers may stand anywhere in the options and are independent of each other: a text
    // containing "{DONTCONVERT}" sets dontConvert to "1", and a marker that is missing leaves its
    // option unset rather than "0".
    for (const auto& marker : Markers)
        if (options.contains(QLatin1String(marker.text)))
            connection.options[QLatin1String(marker.option)] = QStringLiteral("1");
    settings.defaultDatabase = login.DBName;
    return settings;
}

bool ConnectionLibrary::GetSessInitInstructionSet(data::TDataBaseType, const QString&,
                                                  const QString& packageInstructionSet, data::TVorelkProgram,
                                                  QString& script) const
{
    // Type, session id and program play no part in the result, and the answer is true even for an
    // empty package.
    script = packageInstructionSet;
    return true;
}

platform::Library ConnectionLibraryTable(ConnectionTarget target)
{
    // Both entries share this object and keep it alive for as long as either of them exists.
    const auto library = std::make_shared<ConnectionLibrary>(std::move(target));
    platform::Library table(data::ConnectionLibraryFile);
    table.Add(data::GetVorelkDBXEntry,
              [library](data::TDataBaseType type, const QString& options, const data::TConnParam& login) {
                  return library->GetVorelkDBX(type, options, login);
              });
    table.Add(data::GetSessInitInstructionSetEntry,
              [library](data::TDataBaseType type, const QString& ipsSessionId, const QString& package,
                        data::TVorelkProgram program, QString& script) {
                  return library->GetSessInitInstructionSet(type, ipsSessionId, package, program, script);
              });
    return table;
}

// Replaces nothing in the target: both libraries get the same values.
void InstallConnectionLibrary(ConnectionTarget target)
{
    // The company copy reaches the same server as every connection.
    InstallDatabaseCreator(target);
    // The target is moved only here, after the creator has had its copy; the other way round the
    // creator would get emptied texts.
    platform::RegisterLibrary(ConnectionLibraryTable(std::move(target)));
}

} // namespace family
