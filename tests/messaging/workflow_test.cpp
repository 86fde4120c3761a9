// Approvals on the embedded server: a path of three users approved, rejected and refused to the wrong user, the
// overdue run that passes a step on and mails the next user, and the operator rules made from the path settings.
#include "app/command_line.h"
#include "app/login.h"
#include "automation/caller_context.h"
#include "automation/query_object.h"
#include "automation/workplace_service.h"
#include "core/family_entries.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_interface.h"
#include "core/sql_dialect.h"
#include "core/text_codec.h"
#include "data/query.h"
#include "erp/erp_session.h"
#include "family/invoice_library.h"
#include "family/mail_library.h"
#include "messaging/mail_settings.h"
#include "messaging/workflow.h"
#include "messaging/workflow_mail.h"
#include "messaging/workplace_approvals.h"
#include "platform/code_page.h"
#include "platform/library.h"
#include "platform/settings_store.h"
#include "schema/ready_company.h"
#include "support/company_login.h"
#include "support/family_fakes.h"
#include "support/mail_server.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

using messaging::TWFProcessType;
using messaging::TWorkFlowTra;
using messaging::WFObjProcess;
using platform::TDateTime;
using testing_support::MailParts;
using testing_support::MailServer;

// Gives each test an empty company with the path SATIS, whose steps belong to users 1, 2 and 3 in
// that order. A test opens an approval with Start or Open and moves it with Act. It then compares
// what Rows reads from the approval rows and what Letters reads from the controlled tables.
class Workflow : public ::testing::Test {
protected:
    Workflow()
    {
        // The members are already built when this body runs, so the temporary folder exists; the
        // machine settings point there before the login is made.
        platform::SetMachineSettingsFolder(settings_.Path());
        family::RegisterMailLibrary();
        // User 1 is already in the company and is only updated, while 2 and 3 are added. Step 2
        // alone has a time limit, 90 minutes, which the overdue test relies on. The path's
        // description contains angle brackets so that the mail test can see them escaped.
        company_.Rows(QStringLiteral(
            "UPDATE TBLKULLANP SET EMAIL = 'u1@firma.tr', ISIM_SOYAD = 'Bir' WHERE KULLANICI_NO = 1;"
            "INSERT INTO TBLKULLANP (KULLANICI_NO, KULLANICI_ISIM, EMAIL, ISIM_SOYAD) VALUES "
            "(2, 'U2', 'u2@firma.tr', 'İki'), (3, 'U3', 'u3@firma.tr', 'Üç');"
            "INSERT INTO TBLWORKPATH (SUBE_KODU, PATHKODU, ACIKLAMA, DZNKOD, GONDERIMSEKLI, C_YEDEK1) "
            "VALUES (0, 'SATIS', 'Satış <onayı>', 0, 0, 'E');"
            "INSERT INTO TBLWORKPATHTRA (SUBE_KODU, PATHKODU, KULLANICINO, SIRA, SURE, TAKVIMEBAKILSIN, OVERDUETIPI) "
            "VALUES (0, 'SATIS', 1, 1, 0, 'H', 'N'), (0, 'SATIS', 2, 2, 90, 'H', 'N'), (0, 'SATIS', 3, 3, 0, 'H', 'N');"
            "CREATE TABLE TBLWFBIRINCI (ONAYNUM INT, ONAYTIPI CHAR(1));"
            "CREATE TABLE TBLWFIKINCI (ONAYNUM INT, ONAYTIPI CHAR(1));"));
        login_ = testing_support::AdministratorLogin(company_);
    }
    ~Workflow() override
    {
        // Ends the login while the settings folder is still set. Left to the member's own
        // destruction, it would end only after this body had cleared the folder.
        login_.reset();
        platform::SetMachineSettingsFolder(QString());
    }

    // Starts an approval of a record of both test tables, as a saving program does; its approval number.
    int Start()
    {
        // The approval is opened first because the records need its number. Both start with the
        // letter I, which stands until the last step is approved.
        const int approval = Open(WFOnTables);
        company_.Rows(
            QStringLiteral("INSERT INTO TBLWFBIRINCI VALUES (%1, 'I'); INSERT INTO TBLWFIKINCI VALUES (%1, 'I')")
                .arg(approval));
        return approval;
    }

    // Opens an approval whose letter the tables follow; its approval number.
    int Open(const QString& tables)
    {
        // Fills a new row as an insert and lets ExecMainProcess store it. The key it leaves in
        // INCKEYNO serves as the approval number too, since the first row of an approval carries
        // its own key as ONAYNUMARASI.
        TWorkFlowTra row;
        row.PATHKODU = QStringLiteral("SATIS");
        row.MODULNO = 2;
        row.PROGRAMNO = 1;
        row.DURUMU = messaging::TWFDurum::wfDBeklemede;
        row.DBOPTYPE = messaging::TWFDBOpType::wfOpInsert;
        // The prefix is what later appears in the mail as "[Yeni Kayıt] " in front of "Fatura 1".
        row.ILKACIKLAMA = row.GetUpdInsValue() + QStringLiteral("Fatura 1");
        row.WFONTABLES = tables;
        row.WFPROCESSTYPE = TWFProcessType::wfProInsert;
        // ExecMainProcess returns true only when the path has reached its end, so opening a path
        // of three steps must give false.
        EXPECT_FALSE(row.ExecMainProcess(TWFProcessType::wfProNone));
        return row.INCKEYNO;
    }

    // User acts on the approval's first pending row, as the approval window does.
    bool Act(int approval, int user, TWFProcessType type)
    {
        // Loads the pending row with the lowest key, copies what identifies it into a new row and
        // runs that. The approval must have a pending row. Returns true when this act finished the
        // path, and lets the exception of a refused act through to the test.
        data::TXQuery pending;
        pending.RecSQL(QStringLiteral("SELECT * FROM TBLWORKFLOWTRA WHERE ONAYNUMARASI = %1 AND DURUMU = 'B' "
                                      "ORDER BY INCKEYNO")
                           .arg(approval));
        TWorkFlowTra row;
        row.PATHKODU = pending.FieldByName(QStringLiteral("PATHKODU")).AsString();
        row.ONAYNUMARASI = approval;
        row.INCKEYNO = static_cast<int>(pending.FieldByName(QStringLiteral("INCKEYNO")).AsInteger());
        row.ONCEKIINCKEYNO = static_cast<int>(pending.FieldByName(QStringLiteral("ONCEKIINCKEYNO")).AsInteger());
        row.WFONTABLES = pending.FieldByName(QStringLiteral("WFONTABLES")).AsString();
        row.ILKACIKLAMA = pending.FieldByName(QStringLiteral("ILKACIKLAMA")).AsString();
        row.ACIKLAMA = pending.FieldByName(QStringLiteral("ACIKLAMA")).AsString();
        // The acting user is written here without comparing it with the holder of the pending row;
        // the refusal of a wrong user is left to ExecMainProcess, which is what the tests check.
        row.KULLANICINO = user;
        // Only wfProRed becomes a rejection; another type would be entered as approved.
        row.DURUMU =
            type == TWFProcessType::wfProRed ? messaging::TWFDurum::wfDRed : messaging::TWFDurum::wfDOnaylanmis;
        row.WFPROCESSTYPE = type;
        return row.ExecMainProcess(TWFProcessType::wfProNone);
    }

    // user:status:closer of each row of the approval, in key order.
    QStringList Rows(int approval)
    {
        // The status letters seen in the tests are B pending, O approved, R rejected, G passed on
        // when overdue, S deleted and M handed back. A pending row has no closer yet, so it reads
        // "2:B:", while an approved one reads "2:O:2".
        QStringList rows;
        const auto result =
            company_.Rows(QStringLiteral("SELECT KULLANICINO, DURUMU, KAPKULLANICINO FROM TBLWORKFLOWTRA "
                                         "WHERE ONAYNUMARASI = %1 ORDER BY INCKEYNO")
                              .arg(approval));
        for (const auto& row : result.rows)
            rows << row[0].ToString() + QLatin1Char(':') + row[1].ToString() + QLatin1Char(':') + row[2].ToString();
        return rows;
    }

    // Joins the ONAYTIPI of the approval's record in both tables: "II" while the path runs, "AA"
    // after the last approval. A mix such as "AI" would show that only one table was marked.
    QString Letters(int approval)
    {
        return company_
            .Value(QStringLiteral("SELECT A.ONAYTIPI + B.ONAYTIPI FROM TBLWFBIRINCI A, TBLWFIKINCI B "
                                  "WHERE A.ONAYNUM = %1 AND B.ONAYNUM = %1")
                       .arg(approval))
            .ToString();
    }

    // Points the mail settings at the loopback server and makes its own authority the trusted one,
    // without which the certificate would be refused. The kind of security stays at the default of
    // MailSettings, and the tests that call this start a StartTls server.
    void UseMailServer(const MailServer& server)
    {
        messaging::MailSettings settings;
        settings.server = QStringLiteral("127.0.0.1");
        settings.port = server.Port();
        settings.caFile = server.AuthorityFile();
        settings.timeout = 20;
        messaging::WriteMailSettings(settings);
        login_->Session().SetEPosta_Uygulamasi(QLatin1Char('E'));
    }

    // Fetches the program's own text by number, so the tests compare with the message catalogue
    // instead of a copy of its wording.
    static QString Message(int number) { return core::MesajGetir(core::Message{core::Module::WorkFlow, number}); }

    // The first name is spelled in another case than the table made in the constructor, so marking
    // has to work regardless of case.
    const QString WFOnTables = QStringLiteral("TblWfBirinci,TBLWFIKINCI");
    testing_support::TempFolder settings_;
    testing_support::ReadyCompany company_{testing_support::CompanyKind::Empty};
    testing_support::MessageBox box_;
    // Declared last, so it is destroyed before the company it was made from, even when nothing
    // resets it.
    std::unique_ptr<app::Login> login_;
};

TEST_F(Workflow, ThreeApprovalsFinishThePathAndMarkEveryControlledTable)
{
    const int approval = Start();
    // The first row's key and the approval number are the same value; other tests rely on this
    // when they look up a first row by INCKEYNO = approval.
    EXPECT_EQ(
        company_.Value(QStringLiteral("SELECT ONAYNUMARASI FROM TBLWORKFLOWTRA WHERE INCKEYNO = %1").arg(approval))
            .ToInt(),
        approval);
    // Opening enters a row for the first step alone; each later row is entered when the step
    // before it closes.
    EXPECT_EQ(Rows(approval), QStringList({"1:B:"}));

    EXPECT_FALSE(Act(approval, 1, TWFProcessType::wfProOnay));
    EXPECT_EQ(Rows(approval), QStringList({"1:O:1", "2:B:"}));
    EXPECT_FALSE(Act(approval, 2, TWFProcessType::wfProOnay));
    EXPECT_EQ(Rows(approval), QStringList({"1:O:1", "2:O:2", "3:B:"}));
    // Two of three approvals leave the tables untouched; the letters change together with the
    // third, the only act that returns true.
    EXPECT_EQ(Letters(approval), QStringLiteral("II"));
    EXPECT_TRUE(Act(approval, 3, TWFProcessType::wfProOnay));
    EXPECT_EQ(Rows(approval), QStringList({"1:O:1", "2:O:2", "3:O:3"}));
    EXPECT_EQ(Letters(approval), QStringLiteral("AA"));

    // Each next row points at the row acted on and was entered with its closing time.
    const auto chain = company_.Rows(
        QStringLiteral(
            "SELECT B.ONCEKIINCKEYNO - A.INCKEYNO, CASE WHEN B.CIKISZAMANI = A.CIKISZAMANI THEN 1 ELSE 0 END "
            "FROM TBLWORKFLOWTRA A JOIN TBLWORKFLOWTRA B ON B.KULLANICINO = A.KULLANICINO + 1 "
            "WHERE A.ONAYNUMARASI = %1 AND B.ONAYNUMARASI = %1")
            .arg(approval));
    // Joining each user to the one numbered one higher gives the pairs 1-2 and 2-3, hence two
    // rows. A difference of 0 means that the later row's ONCEKIINCKEYNO is the key of the earlier
    // one.
    ASSERT_EQ(chain.rows.size(), 2u);
    for (const auto& row : chain.rows)
        EXPECT_EQ(row[0].ToInt(), 0);
}

TEST_F(Workflow, AChequesAndANotesSecondApprovalRunsToItsEndOnTheShippedTables)
{
    // These tables hold a second pair of approval columns, VONAYNUM and VONAYTIPI, beside ONAYNUM
    // and ONAYTIPI. The approval number is put in the second pair only, and the first is already
    // at A.
    const QStringList tables{"TBLMCEK", "TBLBCEK", "TBLMSEN", "TBLBSEN"};
    const int approval = Open(QStringLiteral("TblMCek,TblBCek,TblMSen,TblBSen"));
    for (const QString& table : tables)
        company_.Rows(QStringLiteral("INSERT INTO %1 (SC_NO, ONAYNUM, ONAYTIPI, VONAYNUM, VONAYTIPI) VALUES "
                                     "('GIDEN', 0, 'A', %2, 'I'), ('BASKA', 0, 'A', %3, 'I')")
                          .arg(table)
                          .arg(approval)
                          .arg(approval + 100));
    EXPECT_FALSE(Act(approval, 1, TWFProcessType::wfProOnay));
    EXPECT_FALSE(Act(approval, 2, TWFProcessType::wfProOnay));
    EXPECT_TRUE(Act(approval, 3, TWFProcessType::wfProOnay));
    for (const QString& table : tables) {
        QStringList letters;
        for (const auto& row :
             company_
                 .Rows(QStringLiteral("SELECT SC_NO + ':' + ONAYTIPI + VONAYTIPI FROM %1 ORDER BY SC_NO").arg(table))
                 .rows)
            letters << row[0].ToString();
        // Both records start as "AI". The finished approval turns only GIDEN into "AA"; BASKA
        // carries approval + 100 in VONAYNUM and must keep its I.
        EXPECT_EQ(letters, QStringList({"BASKA:AI", "GIDEN:AA"})) << table.toStdString();
    }
}

TEST_F(Workflow, RejectionsGoBackAndAtTheFirstStepFailAndRestore)
{
    // From the middle to the first step; from the top to the user of the row before.
    const int approval = Start();
    Act(approval, 1, TWFProcessType::wfProOnay);
    EXPECT_FALSE(Act(approval, 2, TWFProcessType::wfProRed));
    // The rejected row stays closed with R, and a new pending row is entered for user 1; the
    // earlier row "1:O:1" is not reopened.
    EXPECT_EQ(Rows(approval), QStringList({"1:O:1", "2:R:2", "1:B:"}));
    Act(approval, 1, TWFProcessType::wfProOnay);
    Act(approval, 2, TWFProcessType::wfProOnay);
    EXPECT_FALSE(Act(approval, 3, TWFProcessType::wfProRed));
    // The path is walked again from the new row, so the history grows. User 3's rejection goes
    // back one step, to user 2, and not to the start of the path.
    EXPECT_EQ(Rows(approval), QStringList({"1:O:1", "2:R:2", "1:O:1", "2:O:2", "3:R:3", "2:B:"}));

    const int second = Start();
    try {
        // There is no step before the first to go back to, so the act must throw; without the
        // failure on the next line, a rejection that returned normally would go unnoticed here.
        Act(second, 1, TWFProcessType::wfProRed);
        ADD_FAILURE() << "a rejection at the first step went through";
    } catch (const platform::Exception& error) {
        EXPECT_EQ(error.Message(), Message(185));
    }
    EXPECT_EQ(Rows(second), QStringList({"1:B:"}));
    // The closing time has to be empty again too, because a row that reads as pending with a
    // closing time would be only half restored.
    EXPECT_TRUE(company_.Value(QStringLiteral("SELECT CIKISZAMANI FROM TBLWORKFLOWTRA WHERE INCKEYNO = %1").arg(second))
                    .IsNull());
    EXPECT_EQ(Letters(second), QStringLiteral("II"));
}

TEST_F(Workflow, OnlyTheUserWhoHoldsThePendingRowActs)
{
    const int approval = Start();
    Act(approval, 1, TWFProcessType::wfProOnay);
    // User 3 does have a step on the path but not the current one, and 9 has none; both must be
    // refused, and the pending row must stay with user 2.
    for (const int user : {3, 9}) {
        EXPECT_THROW(Act(approval, user, TWFProcessType::wfProOnay), platform::Exception) << user;
        EXPECT_EQ(Rows(approval), QStringList({"1:O:1", "2:B:"})) << user;
    }
    EXPECT_EQ(Letters(approval), QStringLiteral("II"));

    // A table name that is not a plain name stops the last step, and its rows are pending again.
    company_.Rows(QStringLiteral("UPDATE TBLWORKFLOWTRA SET WFONTABLES = 'TBLWFBIRINCI,TBLWFIKINCI; DROP TABLE X'"));
    // The changed table list sits in the pending row, and Act copies it from there. User 2's step
    // is not the last and marks no table, so it still goes through.
    Act(approval, 2, TWFProcessType::wfProOnay);
    EXPECT_THROW(Act(approval, 3, TWFProcessType::wfProOnay), platform::Exception);
    EXPECT_EQ(Rows(approval), QStringList({"1:O:1", "2:O:2", "3:B:"}));
    EXPECT_EQ(Letters(approval), QStringLiteral("II"));
}

TEST_F(Workflow, AnOverdueStepPassesOnAndMailsTheNextUser)
{
    MailServer server(MailServer::Security::StartTls);
    ASSERT_TRUE(server.Ready());
    UseMailServer(server);
    // With a design on the path, the record's PDF from "Fatura.DLL" goes along.
    family::RegisterInvoiceLibrary();
    login_->Session().OnayliVer().SetMajor(7);
    company_.Rows(QStringLiteral("UPDATE TBLWORKPATH SET DZNKOD = 1"));
    // The rule belongs to user 2 and status O. DELEGATIONTYPE -1 reads as wfDelegateToNext, so the
    // overdue step should move on to user 3.
    company_.Rows(QStringLiteral("INSERT INTO TBLWORKPATHOPERATOR (SUBE_KODU, MASPATHCODE, MASUSERCODE, STATUS, "
                                 "DELEGATIONTYPE, DELEGATEDUSER, EMAIL, EMAILTYPE, EMAILRECEIVER, EMAILDESIGN, "
                                 "EMAILDESIGNID) VALUES (0, 'SATIS', 2, 'O', -1, -1, 'E', 0, -1, 'H', '')"));

    const int approval = Start();
    Act(approval, 1, TWFProcessType::wfProOnay);
    // A fixed entry time makes the result independent of the clock: 17:00 plus the step's 90
    // minutes is due at 18:30. The note is given markup in the same update, to be found escaped in
    // the mail.
    const TDateTime entered = TDateTime::FromDateTime(2026, 3, 10, 17, 0, 0);
    company_.Rows(QStringLiteral("UPDATE TBLWORKFLOWTRA SET GIRISZAMANI = '2026-03-10 17:00:00', "
                                 "ACIKLAMA = 'Acil <b>' WHERE DURUMU = 'B'"));
    EXPECT_EQ(messaging::WorkDueTime(entered, 90, false).ToIsoText(), QStringLiteral("2026-03-10 18:30:00"));

    // At 18:00 the step still has half an hour, so the run must change nothing; at 19:00 it is
    // past due, closes with G and opens user 3's row.
    WFObjProcess::DelegateExpiredWorks(TDateTime::FromDateTime(2026, 3, 10, 18, 0, 0));
    EXPECT_EQ(Rows(approval), QStringList({"1:O:1", "2:B:"}));
    WFObjProcess::DelegateExpiredWorks(TDateTime::FromDateTime(2026, 3, 10, 19, 0, 0));
    EXPECT_EQ(Rows(approval), QStringList({"1:O:1", "2:G:2", "3:B:"}));
    EXPECT_TRUE(box_.Texts().isEmpty()) << box_.Texts().join('\n').toStdString();

    const auto messages = server.Messages();
    // Exactly one mail from both runs: the early one must not have sent any.
    ASSERT_EQ(messages.size(), 1u);
    const auto parts = MailParts(messages[0]);
    EXPECT_EQ(parts[0].Header("to"), QByteArray("<u3@firma.tr>"));
    // Part 0 is the outer message with the headers, part 1 the page and part 2 the PDF; the count
    // is asserted because parts 1 and 2 are read by index below.
    ASSERT_EQ(parts.size(), 3u);
    // The page is sent in Windows-1254, so it is decoded before being compared with Turkish
    // letters.
    const QString page = platform::DecodeCodePage(parts[1].body, platform::CodePage::Windows1254);
    // Text that users typed, here the note and the path's description, has to arrive escaped, or
    // its angle brackets would be taken as markup by the mail reader.
    EXPECT_TRUE(page.contains(QStringLiteral("Acil &lt;b&gt;"))) << messages[0].constData();
    EXPECT_TRUE(page.contains(QStringLiteral("SATIS/Satış &lt;onayı&gt;")));
    EXPECT_TRUE(page.contains(QStringLiteral("[Yeni Kayıt] Fatura 1")));
    EXPECT_TRUE(page.contains(Message(205)));
    EXPECT_TRUE(parts[2].Header("content-type").contains("pdf")) << parts[2].Header("content-type").constData();
    EXPECT_TRUE(parts[2].body.startsWith("%PDF"));
}

TEST_F(Workflow, ADeletedRecordMarksOnlyItsPendingRowsAndARuleIsStoredWithItsCodes)
{
    const int approval = Start();
    Act(approval, 1, TWFProcessType::wfProOnay);
    const int other = Start();
    TWorkFlowTra::DeleteCondition(approval, QString());
    // Only the row still pending turns into S, and it gets no closer; the step that user 1
    // approved keeps its O.
    EXPECT_EQ(Rows(approval), QStringList({"1:O:1", "2:S:"}));
    EXPECT_EQ(Rows(other), QStringList({"1:B:"}));
    EXPECT_TRUE(company_.Value(QStringLiteral("SELECT ACIKLAMA FROM TBLWORKFLOWTRA WHERE DURUMU = 'S'"))
                    .ToString()
                    .endsWith(QStringLiteral("\" isimli kullanıcı tarafından silindi.")));
    // The other way to call it: 0 as the number and the approval given as text.
    TWorkFlowTra::DeleteCondition(0, QString::number(other));
    EXPECT_EQ(Rows(other), QStringList({"1:S:"}));

    messaging::TOperationalBehavior rule(QStringLiteral("R"));
    // The stored codes are one lower than the numbers passed: 1 becomes DELEGATIONTYPE 0 and 6
    // becomes EMAILTYPE 5. The flag true is stored as E.
    rule.SetValues(QStringLiteral("SATIS"), 2, QStringLiteral("R"), 1, 3, true, 6, 4, false, QStringLiteral("D1"));
    rule.WriteObjectToDB();
    // Writing the same rule a second time must leave one row, which the leading 1 of the expected
    // text checks.
    rule.WriteObjectToDB();
    EXPECT_EQ(company_
                  .Value(QStringLiteral("SELECT CAST(COUNT(*) AS VARCHAR(5)) + ':' + MAX(CAST(DELEGATIONTYPE AS "
                                        "VARCHAR(5))) + ':' + MAX(CAST(EMAILTYPE AS VARCHAR(5))) + ':' + MAX(EMAIL) "
                                        "FROM TBLWORKPATHOPERATOR"))
                  .ToString(),
              QStringLiteral("1:0:5:E"));
    // Reads the rule back by path, user and status, which shows that the lowered codes are turned
    // into the right kinds again.
    const messaging::TOperationalBehavior stored(QStringLiteral("SATIS"), 2, QStringLiteral("R"));
    EXPECT_EQ(stored.DelegationType(), messaging::TWFDelegationType::wfDelegateToFirst);
    EXPECT_EQ(stored.EmailType(), messaging::TWFMailType::wfmailRecordOwner);
    EXPECT_EQ(stored.EmailDesignID(), QStringLiteral("D1"));
}

TEST_F(Workflow, AChangedPathHandsItsPendingRowsBackToWhereTheirChainStarted)
{
    const int approval = Start();
    Act(approval, 1, TWFProcessType::wfProOnay);
    Act(approval, 2, TWFProcessType::wfProOnay);
    WFObjProcess::DelegateBackToCreators(QStringLiteral("SATIS"));
    // User 3's pending row closes with M, and a new one is entered for user 1, who held the first
    // row. The approvals already given stay in the history, and the record's letters do not move.
    EXPECT_EQ(Rows(approval), QStringList({"1:O:1", "2:O:2", "3:M:3", "1:B:"}));
    EXPECT_EQ(Letters(approval), QStringLiteral("II"));
    // Another path's rows stay as they are.
    WFObjProcess::DelegateBackToCreators(QStringLiteral("BASKA"));
    EXPECT_EQ(Rows(approval), QStringList({"1:O:1", "2:O:2", "3:M:3", "1:B:"}));
}

TEST_F(Workflow, ANoticeGoesToTheStepTheRuleNamesAndLinksOnlyWhileThePathIsOpen)
{
    using messaging::TWFMailType;
    const int approval = Start();
    data::TXQuery work;
    // Asks for the addresses of one kind of notice after the given closer's step. The fixed 2 is
    // the user a rule names, which matters for wfmailDefine.
    const auto to = [&](int closer, TWFProcessType type, TWFMailType kind) {
        return messaging::WorkFlowAliciListesi(QStringLiteral("SATIS"), approval, closer, type, kind, 2, work);
    };
    // No step has been approved yet, so user 3 has no row and the address must come from the
    // path's steps. The next one after user 2 is 3 on approval and 1 on rejection.
    EXPECT_EQ(to(2, TWFProcessType::wfProOnay, TWFMailType::wfmailNext), QStringLiteral("u3@firma.tr"));
    EXPECT_EQ(to(2, TWFProcessType::wfProRed, TWFMailType::wfmailNext), QStringLiteral("u1@firma.tr"));
    // Everyone before the closer, nearest step first, separated by semicolons.
    EXPECT_EQ(to(3, TWFProcessType::wfProOnay, TWFMailType::wfmailPreEveryone),
              QStringLiteral("u2@firma.tr;u1@firma.tr"));
    EXPECT_EQ(to(3, TWFProcessType::wfProOnay, TWFMailType::wfmailDefine), QStringLiteral("u2@firma.tr"));
    EXPECT_EQ(to(3, TWFProcessType::wfProOnay, TWFMailType::wfmailRecordOwner), QStringLiteral("u1@firma.tr"));
    EXPECT_EQ(to(3, TWFProcessType::wfProOnay, TWFMailType::wfmailFirst), QStringLiteral("u1@firma.tr"));

    MailServer server(MailServer::Security::StartTls);
    ASSERT_TRUE(server.Ready());
    UseMailServer(server);
    // User names are kept scrambled.
    QString name = QStringLiteral("U2");
    // Scrambles the name in place, as it would be stored; the mail must show it readable again,
    // which the last check looks for as " U2 ". Trnk has to supply the quotes, since the statement
    // has none around %1.
    core::ScrambleText10(name, true);
    company_.Rows(
        QStringLiteral("UPDATE TBLKULLANP SET KULLANICI_ISIM = %1 WHERE KULLANICI_NO = 2").arg(core::Trnk(name)));
    TWorkFlowTra row;
    row.PATHKODU = QStringLiteral("SATIS");
    row.ONAYNUMARASI = approval;
    row.ILKACIKLAMA = QStringLiteral("Fatura 1");
    row.KAPKULLANICINO = 2;
    // Sends one notice for the same row and counts the link openings in its page. The check on the
    // message count makes sure that the page read below belongs to this call.
    const auto links = [&](bool finished, bool external) {
        row.SetFromVrnExtApi(external);
        const std::size_t before = server.Messages().size();
        messaging::WorkFlowMailGonder(nullptr, &row, TWFProcessType::wfProOnay, TWFMailType::wfmailNext, -1, finished,
                                      nullptr, QString());
        const auto messages = server.Messages();
        EXPECT_EQ(messages.size(), before + 1);
        const QString page =
            platform::DecodeCodePage(MailParts(messages.back())[0].body, platform::CodePage::Windows1254);
        return page.count(QStringLiteral("<B><A HRef=\""));
    };
    // Without the web work list's address no links; with it, three while the path is open.
    EXPECT_EQ(links(false, false), 0);
    login_->Session().PrgParam()->AddPrgItem(QStringLiteral("WORKFLOW"), QStringLiteral("URL"),
                                             QStringLiteral("https://is.firma.tr"));
    // The address alone brings the three links. A finished path drops them, unless the row is
    // marked with SetFromVrnExtApi, which keeps them even then.
    EXPECT_EQ(links(false, false), 3);
    EXPECT_EQ(links(true, false), 0);
    EXPECT_EQ(links(true, true), 3);
    const QString page =
        platform::DecodeCodePage(MailParts(server.Messages().back())[0].body, platform::CodePage::Windows1254);
    // The ampersands appear as &amp; because the address stands inside an HTML attribute.
    EXPECT_TRUE(page.contains(
        QStringLiteral("https://is.firma.tr/OutPage.aspx?sirket=ORNEK&amp;onaynum=%1&amp;accept=0").arg(approval)))
        << page.toStdString();
    EXPECT_TRUE(page.contains(Message(78) + QStringLiteral(" U2 ") + Message(79))) << page.toStdString();
}

TEST_F(Workflow, DueTimesSpanLongDelaysAndSkipListedCalendarDays)
{
    const TDateTime entered = TDateTime::FromDateTime(2026, 3, 10, 17, 0, 0);
    // 50000 minutes are 34 days, 17 hours and 20 minutes, so March 10 17:00 leads to April 14
    // 10:20. In milliseconds that is 3,000,000,000, more than a signed 32-bit number holds.
    EXPECT_EQ(messaging::WorkDueTime(entered, 50000, false).ToIsoText(), QStringLiteral("2026-04-14 10:20:00"));
    company_.Rows(QStringLiteral("INSERT INTO VORELK..TAKVIMTRA (TARIH, ACIKLAMA) VALUES ('2026-03-11', 'Bayram')"));
    // The listed day is the 11th. This step falls due on the 10th, so the calendar changes
    // nothing.
    EXPECT_EQ(messaging::WorkDueTime(entered, 90, true).ToIsoText(), QStringLiteral("2026-03-10 18:30:00"));
    // 23:00 plus 90 minutes would be 00:30 on the listed 11th. The due time moves to the start of
    // the 12th, and the half hour is not carried over.
    EXPECT_EQ(messaging::WorkDueTime(TDateTime::FromDateTime(2026, 3, 10, 23, 0, 0), 90, true).ToIsoText(),
              QStringLiteral("2026-03-12 00:00:00"));
}

TEST_F(Workflow, OperatorRulesAreMadeOnceFromThePathSettings)
{
    company_.Rows(QStringLiteral("UPDATE TBLWORKPATH SET GONDERIMSEKLI = 1"));
    WFObjProcess::UpgradeSystemForObjProcess();
    const auto rules = company_.Rows(
        QStringLiteral("SELECT MASUSERCODE, STATUS, EMAIL, EMAILTYPE, DELEGATIONTYPE FROM TBLWORKPATHOPERATOR "
                       "ORDER BY MASUSERCODE, STATUS"));
    QStringList texts;
    for (const auto& row : rules.rows)
        texts << QStringList{row[0].ToString(), row[1].ToString(), row[2].ToString(), row[3].ToString(),
                             row[4].ToString()}
                     .join(QLatin1Char(':'));
    // Two rules, for O and R, are made for each of the users 1 to 3 and for the code -1, which
    // makes eight. User 3, the last step, and -1 get mail E with type 3; users 1 and 2 get H with
    // type 1.
    EXPECT_EQ(texts, QStringList({"-1:O:E:3:-1", "-1:R:E:3:-1", "1:O:H:1:-1", "1:R:H:1:-1", "2:O:H:1:-1", "2:R:H:1:-1",
                                  "3:O:E:3:-1", "3:R:E:3:-1"}));
    // The stored rule reads back with its kinds: mail code 1 is everyone, 3 the last.
    const messaging::TOperationalBehavior rule(QStringLiteral("SATIS"), 3, QStringLiteral("O"));
    EXPECT_EQ(rule.EmailType(), messaging::TWFMailType::wfmailLast);
    EXPECT_EQ(rule.DelegationType(), messaging::TWFDelegationType::wfDelegateToNext);

    // Leaves a single rule and runs the upgrade again. The count must stay 1: a table that already
    // holds a rule is not filled up, even where other users have none.
    company_.Rows(QStringLiteral("DELETE FROM TBLWORKPATHOPERATOR WHERE MASUSERCODE <> 3 OR STATUS <> 'O'"));
    WFObjProcess::UpgradeSystemForObjProcess();
    EXPECT_EQ(company_.Value(QStringLiteral("SELECT COUNT(*) FROM TBLWORKPATHOPERATOR")).ToInt(), 1);
}

TEST_F(Workflow, TheDelegatorWindowRunsItsBatchOnceAndClosesItself)
{
    // The window has to finish its batch before this call returns, because the rules are counted
    // right after it. Eight is the number one run makes for this path.
    WFObjProcess::DoStartWfBL(messaging::WfBLType::wfBLSystemUpgrade);
    EXPECT_EQ(company_.Value(QStringLiteral("SELECT COUNT(*) FROM TBLWORKPATHOPERATOR")).ToInt(), 8);
    EXPECT_TRUE(box_.Texts().isEmpty());
    EXPECT_TRUE(QApplication::topLevelWidgets().empty() ||
                std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                             [](QWidget* widget) { return widget->isVisible(); }));
}

TEST_F(Workflow, ARecordThatCannotBeRenderedGivesNoPdfAndSaysWhy)
{
    const int approval = Start();
    // Removes the records but keeps the approval row, so the approval is found while there is
    // nothing to render. The result is then an empty path, and the reason names the approval
    // number.
    company_.Rows(QStringLiteral("DELETE FROM TBLWFBIRINCI; DELETE FROM TBLWFIKINCI"));
    QString why;
    EXPECT_EQ(family::ApprovalRecordPdf(approval, why), QString());
    EXPECT_TRUE(why.contains(QString::number(approval))) << why.toStdString();
    EXPECT_EQ(family::ApprovalRecordPdf(approval + 100, why), QString());
    EXPECT_FALSE(why.isEmpty());
}

TEST_F(Workflow, TheQueryObjectsApprovalOpensARowOfThePathAndTheLastApprovalMarksTheRecord)
{
    // The family's path chooser names the path of every record here.
    platform::Library paths(core::WorkFlowLibrary);
    // Answers SATIS whatever the record, so the approval opens on the path made in the constructor
    // without a window to choose from.
    paths.Add(core::PathGosterEntry,
              [](core::DataGlobalRef, std::int32_t, std::int32_t, std::int32_t, std::uint8_t, QObject*, const QString&,
                 std::uint8_t, std::uint8_t) { return QStringLiteral("SATIS"); });
    platform::RegisterLibrary(std::move(paths));
    messaging::InstallWorkPlaceApprovals();
    login_->Session().SetWorkPlaceVarMi(true);
    company_.Rows(QStringLiteral("CREATE TABLE TBLWFKART (KOD VARCHAR(10) PRIMARY KEY, ONAYTIPI CHAR(1) NULL, "
                                 "ONAYNUM INT NOT NULL DEFAULT 0)"));
    const auto query = std::make_shared<automation::TVrnComQuery>(nullptr, automation::CallerContext());
    query->SetTableName(QStringLiteral("TBLWFKART"));
    query->SetMasterFieldText(QStringLiteral("KOD"));
    // The condition is never true, so the query opens with the table's columns and no rows, ready
    // for Insert.
    query->RecSQL(QStringLiteral("SELECT * FROM TBLWFKART WHERE 1=2"));
    query->Insert();
    query->FieldByName(QStringLiteral("KOD"))->SetAsString(QStringLiteral("K1"));
    // The order counts: the approval is announced before Post, the record is stored, and
    // DoWorkPlaceAfterPost completes it. Only then are the record's approval number and letter
    // read.
    query->DoWorkPlaceBeforePost(QStringLiteral("Yeni kart"), 2, 1);
    query->Post();
    query->DoWorkPlaceAfterPost();

    const int approval = company_.Value(QStringLiteral("SELECT ONAYNUM FROM TBLWFKART")).ToInt();
    // The column defaults to 0, so a larger number shows that the approval was really written to
    // the record.
    EXPECT_GT(approval, 0);
    EXPECT_EQ(Rows(approval), QStringList({"1:B:"}));
    EXPECT_EQ(company_
                  .Value(QStringLiteral("SELECT WFONTABLES + '|' + ILKACIKLAMA + '|' + DBOPTYPE FROM "
                                        "TBLWORKFLOWTRA"))
                  .ToString(),
              QStringLiteral("TBLWFKART|Yeni kart|I"));
    EXPECT_EQ(company_.Value(QStringLiteral("SELECT ONAYTIPI FROM TBLWFKART")).ToString(), QStringLiteral("I"));
    // The loop follows the order of the path, since each user can act only when the pending row is
    // theirs.
    for (const int user : {1, 2, 3})
        Act(approval, user, TWFProcessType::wfProOnay);
    EXPECT_EQ(company_.Value(QStringLiteral("SELECT ONAYTIPI FROM TBLWFKART")).ToString(), QStringLiteral("A"));
    // The service is set for the whole process, so it is taken out again; otherwise later tests
    // would run with it.
    automation::SetWorkPlaceService(nullptr);
}

// Codes 9 and 7 lie outside the known kinds and fall back to the next step, so an odd stored value
// still gives a usable rule. Codes 0 and 3 are in range and must keep their own meaning.
TEST(WorkflowKinds, StoredCodesOutsideTheirRangeReadAsTheDefaults)
{
    EXPECT_EQ(messaging::GetWFMailType(9), messaging::TWFMailType::wfmailNext);
    EXPECT_EQ(messaging::GetWFMailType(0), messaging::TWFMailType::wfmailFirst);
    EXPECT_EQ(messaging::GetWFDelegationType(7), messaging::TWFDelegationType::wfDelegateToNext);
    EXPECT_EQ(messaging::GetWFDelegationType(3), messaging::TWFDelegationType::wfDelegateToDefine);
}

} // namespace
