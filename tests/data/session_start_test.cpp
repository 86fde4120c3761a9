// The statement a new connection runs for the session: traced without the values it binds, which carry the
// session's secrets (on Oracle an encrypted database password).
#include "data/connection.h"
#include "data/connection_table.h"
#include "family/connection_library.h"
#include "support/fake_session.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// InitialiseSession runs the session's package on the open connection: one statement with one ?
// and one value to bind. The trace must still show the statement, with a mask where the value
// would be.
TEST(SessionStart, IsTracedWithoutTheValuesItBinds)
{
    // Declared first and so destroyed last, after the connection that uses it as its data folder.
    testing_support::TempFolder folder;
    family::InstallConnectionLibrary({QStringLiteral("embedded"), folder.Path(), {}});
    testing_support::FakeSession session;
    session.trace = true;
    session.package = {QStringLiteral("SELECT 1 WHERE ? IS NOT NULL"),
                       {{platform::Variant(QStringLiteral("gizli-sifre"))}}};
    const data::SessionScope scope(&session);

    data::DbxConnectionSettings settings;
    settings.connection.driver = QStringLiteral("embedded");
    settings.connection.dataFolder = folder.Path();
    data::DbConnection connection(data::dtMsSQL, settings);
    connection.Open();
    data::InitialiseSession(connection, data::dtMsSQL, QStringLiteral("palso"));

    const QStringList started = session.debugLines.filter(QStringLiteral("WHERE ? IS NOT NULL"));
    // A wrong count has to end the test here, because front() needs a list that is not empty.
    ASSERT_EQ(started.size(), 1) << session.debugLines.join(QStringLiteral(" // ")).toStdString();
    EXPECT_TRUE(started.front().endsWith(QLatin1String("|'*****'"))) << started.front().toStdString();
    // Every traced line is searched, since the value could also appear outside the statement's own
    // line.
    for (const auto& line : session.debugLines)
        EXPECT_FALSE(line.contains(QStringLiteral("gizli-sifre"))) << line.toStdString();
    platform::UnregisterLibrary(data::ConnectionLibraryFile);
}

} // namespace
