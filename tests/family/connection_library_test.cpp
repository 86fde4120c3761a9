#include "family/connection_library.h"
#include "platform/db/odbc_connection_string.h"

#include <gtest/gtest.h>

namespace {

TEST(ConnectionLibrary, PointsEachLoginAtTheChosenDriver)
{
    const auto login = data::FillConnParam(data::dtMsSQL, QStringLiteral("SIRKET2024"), QStringLiteral("db1,1433"),
                                           QStringLiteral("sa"), QStringLiteral("pw"), QStringLiteral("4242"));
    family::ConnectionLibrary embedded({QStringLiteral("embedded"), QStringLiteral("/data"), {}});
    const auto local = embedded.GetVorelkDBX(data::dtMsSQL, QStringLiteral("{DONTCONVERT}"), login).connection;
    EXPECT_EQ(local.driver, QStringLiteral("embedded"));
    EXPECT_EQ(local.dataFolder, QStringLiteral("/data"));
    EXPECT_EQ(local.database, QStringLiteral("SIRKET2024"));
    EXPECT_TRUE(local.server.isEmpty());
    EXPECT_EQ(local.options.at(QStringLiteral("dontConvert")), QStringLiteral("1"));

    family::ConnectionLibrary odbc({QStringLiteral("odbc"), {}, QStringLiteral("Other SQL Driver")});
    const auto remote = odbc.GetVorelkDBX(data::dtOracle, QString(), login).connection;
    EXPECT_EQ(remote.driver, QStringLiteral("odbc"));
    EXPECT_EQ(remote.kind, platform::db::ServerKind::Oracle);
    EXPECT_EQ(remote.server, QStringLiteral("db1,1433"));
    EXPECT_EQ(remote.user, QStringLiteral("sa"));
    EXPECT_EQ(remote.options.count(QStringLiteral("dontConvert")), 0u);
    // The installation's choice reaches the option that the ODBC driver reads.
    EXPECT_EQ(platform::db::odbc::DriverNameOf(remote), QStringLiteral("Other SQL Driver"));

    QString script;
    EXPECT_TRUE(
        odbc.GetSessInitInstructionSet(data::dtMsSQL, {}, QStringLiteral("SET DATEFORMAT mdy"), data::npProf, script));
    EXPECT_EQ(script, QStringLiteral("SET DATEFORMAT mdy"));
}

} // namespace
