// A form data module for module 24 over the embedded server, with a session that a test sets.
#pragma once

#include "data/session_link.h"
#include "forms/basis_form.h"
#include "forms/form_data_module.h"
#include "forms/form_session.h"
#include "support/fake_session.h"
#include "support/recording_server.h"

#include "form_fixture.h"

#include <QApplication>
#include <QMap>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace forms_test {

class TestFormSession : public forms::FormSession {
public:
    bool Exists() const override { return true; }
    int RunningModule() const override { return module; }
    void SetRunningModule(int value) override { module = value; }
    int RunningProgram() const override { return program; }
    void SetRunningProgram(int value) override { program = value; }
    int User() const override { return user; }
    bool Admin() const override { return admin; }
    QString FormInfoKey() const override { return QStringLiteral("Software\\Vorelk\\9.0\\FormInfo"); }
    QString ModuleVersion() const override { return version; }
    QString Message(int number, int language) const override
    {
        return messages.value(
            QStringLiteral("%1/%2").arg(number < 0 ? 255 : language).arg(number < 0 ? -number : number));
    }
    void SetMenuCaption(const QString& caption) override { menuCaption = caption; }
    bool ChangeLogAvailable() const override { return false; }
    int CurrencyConversion() const override { return conversion; }
    bool ProgramRight(int, int, int) const override { return rights; }
    bool VoucherUpdateRight() const override { return voucherRight; }
    int Language() const override { return language; }
    bool PostsReverseEntries() const override { return reverseEntries; }
    QString CustomerId() const override { return customerId; }
    QString TestCustomerId() const override { return testCustomerId; }
    QString RootProgramFolder() const override { return rootFolder; }
    std::array<std::uint16_t, 3> ApprovedVersion() const override { return approvedVersion; }

    int module = 24;
    int program = 4;
    int conversion = 0;
    int user = 1;
    bool admin = false;
    bool rights = true;
    bool voucherRight = true;
    int language = 1;
    bool reverseEntries = false;
    QString version = QStringLiteral("9.0.0.0");
    QString customerId;
    QString testCustomerId = QStringLiteral("12345");
    QString rootFolder;
    std::array<std::uint16_t, 3> approvedVersion{9, 0, 25};
    // "module/number" -> text.
    QMap<QString, QString> messages;
    QString menuCaption;
};

// The mapping tables of the record actions and the lock table, on the company database of the test server.
inline void CreateRecordActionTables(testing_support::RecordingServer& server, const QString& database)
{
    for (const char* table : {"VORELKLOG_MAPPING", "HASHTAGTABLEVIEW_MAPPING", "LOCKEDDATA_MAPPING"})
        server.Exec(database, QStringLiteral("CREATE TABLE %1 (MODUL_NO INT, PROGRAM_NO INT, TABLENAME VARCHAR(30), "
                                             "VIEWNAME VARCHAR(30))")
                                  .arg(QLatin1String(table)));
    server.Exec(database, QStringLiteral("CREATE TABLE TBLLOCKEDDATAMAS (INCKEYNO INT IDENTITY(1,1) PRIMARY KEY, "
                                         "MODUL_NO INT, PROGRAM_NO INT, KEYDATA VARCHAR(100), USERID INT)"));
    server.Exec(database, QStringLiteral("CREATE VIEW LOCKEDDATAMAS AS SELECT * FROM TBLLOCKEDDATAMAS"));
}

struct ModuleFixture {
    testing_support::RecordingServer server;
    testing_support::FakeSession dataSession;
    data::SessionScope scope{&dataSession};
    TestSession controls;
    forms::ControlSession* previousControls = forms::SetControlSession(&controls);
    TestFormSession session;
    forms::FormSession* previous = forms::SetFormSession(&session);
    const bool tables = (CreateRecordActionTables(server, dataSession.dataBaseName), true);
    std::unique_ptr<forms::TBasGFrmDM> module;

    ~ModuleFixture()
    {
        module.reset();
        forms::SetFormSession(previous);
        forms::SetControlSession(previousControls);
    }

    void Exec(const QString& sql) { server.Exec(dataSession.dataBaseName, sql); }
    std::vector<platform::db::Row> Rows(const QString& sql) { return server.Rows(dataSession.dataBaseName, sql); }
    void CreateModule() { module = std::make_unique<forms::TBasGFrmDM>(24); }

    static void ShowActive(QWidget& form)
    {
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    static void DeleteLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

} // namespace forms_test
