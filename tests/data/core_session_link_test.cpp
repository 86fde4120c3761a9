/*
 * Checks that a query of the data layer works on a framework session and not just on a fake one.
 * SetUp creates the session, names its database and user and installs the link through which
 * data::Session() finds it. The query takes its database and the recorded user from there, and the
 * recording server shows both the stored row and the texts that were sent.
 */
#include "core/process_parameters.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "data/core_session_link.h"
#include "data/query.h"
#include "platform/settings_store.h"
#include "support/recording_server.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// The data layer on the framework's own session, as the host wires it.
class CoreSessionLinkTest : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMachineSettingsFolder(settings.Path());
        core::SetProcessParameters({});
        session = core::TBasisClass::Create(core::TVorelkProgram::npProf);
        session->SetDataBaseName(QStringLiteral("SIRKET2024"));
        session->SetDataBaseType(core::TDataBaseType::dtMsSQL);
        session->SetVorelk_User_Name(QStringLiteral("AYSE"));
        // Every program right is granted, so a missing right cannot stop the insert.
        data::InstallCoreSessionLink({[](data::ProgramRight) { return true; }, {}, {}, {}, {}, {}});
        server.Exec(QStringLiteral("SIRKET2024"),
                    QStringLiteral("CREATE TABLE TBLCARI (ID INT IDENTITY(1,1) PRIMARY KEY, AD VARCHAR(20), "
                                   "KAYITYAPANKUL VARCHAR(12))"));
    }
    void TearDown() override
    {
        // The resolver goes first, so that the data layer can no longer look up the session once
        // it is destroyed.
        data::SetSessionResolver(nullptr);
        session.reset();
        core::SetCurrentSession(nullptr);
        core::SetProcessParameters({});
        platform::SetMachineSettingsFolder(QString());
    }

    testing_support::TempFolder settings;
    testing_support::RecordingServer server;
    std::unique_ptr<core::TBasisClass> session;
};

TEST_F(CoreSessionLinkTest, WritesThroughTheSessionsLogin)
{
    ASSERT_NE(data::Session(), nullptr);
    data::TXQuery query;
    query.SetTableName(QStringLiteral("TBLCARI"));
    query.SetMasterFields(QStringLiteral("ID"));
    // The condition matches no row; the open is there to give the query the columns that Insert
    // fills.
    query.RecSQL(QStringLiteral("SELECT * FROM TBLCARI WHERE 1=2"));
    EXPECT_EQ(query.DataBaseName(), QStringLiteral("SIRKET2024"));
    query.Insert();
    query.FieldByName(QStringLiteral("AD")).SetAsString(QStringLiteral("O'Neil"));
    query.Post();
    const auto rows =
        server.Rows(QStringLiteral("SIRKET2024"), QStringLiteral("SELECT AD, KAYITYAPANKUL FROM TBLCARI"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], platform::Variant(QStringLiteral("O'Neil")));
    // The test sets only AD. The user name is added by the write.
    EXPECT_EQ(rows[0][1], platform::Variant(QStringLiteral("AYSE")));
    // The session's own query information goes before the write.
    bool informed = false;
    // Both words must stand in one sent text: the information and the INSERT travel together.
    for (const QString& sent : server.SentTexts())
        informed =
            informed || (sent.contains(QLatin1String("ZQK_SETQUERYINFO")) && sent.contains(QLatin1String("INSERT")));
    EXPECT_TRUE(informed);
}

} // namespace
