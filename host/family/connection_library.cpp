#include "family/connection_library.h"

namespace family {

namespace {

// The markers the data layer appends to the options, and the driver options they become.
struct Marker {
    const char* text;
    const char* option;
};
constexpr Marker Markers[] = {{"{DONTCONVERT}", "dontConvert"}, {"{ORACLEBLOBCONNECTION}", "oracleBlob"}};

} // namespace

data::DbxConnectionSettings ConnectionLibrary::GetVorelkDBX(data::TDataBaseType type, const QString& options,
                                                            const data::TConnParam& login)
{
    data::DbxConnectionSettings settings;
    auto& connection = settings.connection;
    connection.driver = target_.driver;
    connection.kind = type == data::dtOracle ? platform::db::ServerKind::Oracle : platform::db::ServerKind::SqlServer;
    connection.database = login.DBName;
    connection.user = login.DBUserName;
    connection.password = login.DBPassWord;
    connection.dataFolder = target_.dataFolder;
    if (target_.driver != QLatin1String("embedded"))
        connection.server = login.DBHostName;
    if (!target_.odbcDriver.isEmpty())
        connection.options[QStringLiteral("driver")] = target_.odbcDriver;
    connection.options[QStringLiteral("application")] = login.APPName;
    for (const auto& marker : Markers)
        if (options.contains(QLatin1String(marker.text)))
            connection.options[QLatin1String(marker.option)] = QStringLiteral("1");
    settings.defaultDatabase = login.DBName;
    return settings;
}

bool ConnectionLibrary::GetSessInitInstructionSet(data::TDataBaseType, const QString&,
                                                  const QString& packageInstructionSet, data::TVorelkProgram,
                                                  QString& script)
{
    script = packageInstructionSet;
    return true;
}

void InstallConnectionLibrary(ConnectionTarget target)
{
    data::RegisterConnectionLibrary(std::make_shared<ConnectionLibrary>(std::move(target)));
}

} // namespace family
