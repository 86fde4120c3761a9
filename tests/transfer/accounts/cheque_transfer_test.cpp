// The cheque and note transfer over a few customer cheques and notes of the sample company.
#include "transfer/accounts/cheque_transfer.h"
#include "transfer/base/company_context.h"
#include "transfer/base/redenomination.h"
#include "transfer/company_fixture.h"

#include "core/messages.h"
#include "family/bridge_library.h"
#include "platform/exceptions.h"

#include <optional>

namespace {

using namespace transfer;
using platform::TDateTime;

// Sets up four customer cheques around the base date, and answers and records the questions the
// transfer asks, so that tests can check both what is written and what was asked.
class ChequeTransferTest : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        // Replaces the dialog for the whole process. The lambda holds this fixture, so TearDown
        // has to take it out before the fixture is gone.
        family::SetDialogAnswerer([this](const QString& text, int) {
            questions << text;
            return answer;
        });
        for (const char* table : {"MCEK", "BCEK", "BSEN", "MSEN", "MCEKPARCA", "MSENPARCA", "CEKSENLOG", "KEFILTRA"})
            Exec("ORNEK", QStringLiteral("DELETE FROM TBL%1").arg(QLatin1String(table)));
        target = TargetCheck::Run("HEDEF", {}, true).target;
        options.baseDate = TDateTime::FromDate(2024, 12, 31);
        // Settled on the base date, settled a day later, open and due later, open and due earlier.
        Exec("ORNEK", R"(INSERT INTO TBLMCEK (SC_NO, SC_SONDUR, VADETRH, SC_ODETRH, SC_ALB_NO, TUTAR) VALUES
            ('M1', 'O', '2024-12-20', '2024-12-31', 'G1', 10),
            ('M2', 'O', '2024-12-20', '2025-01-01', 'G1', 20),
            ('M3', 'P', '2025-02-01', NULL, 'G1', 30),
            ('M4', 'P', '2024-11-01', NULL, 'G1', 40))");
        // All four cheques lie on the bordro G1, each with its own line, so a carried cheque has
        // exactly one line to bring along.
        Exec("ORNEK", R"(INSERT INTO TBLMCEKPARCA (A_V, BORDRO_NO, SC_NO) VALUES
            ('A', 'G1', 'M1'), ('A', 'G1', 'M2'), ('A', 'G1', 'M3'), ('A', 'G1', 'M4'))");
        // TURU 1 is the history of the customer cheques, 3 that of the own cheques. M2 has both,
        // so a copy that went by number alone would also bring the row of 99.
        Exec("ORNEK", R"(INSERT INTO TBLCEKSENLOG (SC_NO, TURU, TUTAR) VALUES ('M2', '1', 20), ('M3', '1', 30),
            ('M2', '3', 99))");
        // An own cheque of the same number that users keep in the target, with its history.
        Exec("HEDEF", "INSERT INTO TBLBCEK (SC_NO, SC_SONDUR, TUTAR) VALUES ('M2', 'P', 5)");
        Exec("HEDEF", "INSERT INTO TBLCEKSENLOG (SC_NO, TURU, TUTAR) VALUES ('M2', '3', 5)");
    }
    // Redenomination and the answerer outlive the test, so both are reset here even when the test
    // has failed.
    void TearDown() override
    {
        SetRedenominationOn(false);
        family::SetDialogAnswerer(nullptr);
        CompanyFixture::TearDown();
    }
    // Any message the transfer logs fails the test, so the tests need not check for errors
    // themselves.
    void Run()
    {
        ChequeTransfer(*target, options, {}, [](const QString& text) { ADD_FAILURE() << text.toStdString(); }).Run();
    }
    QString Carried() { return Value("HEDEF", "SELECT STRING_AGG(SC_NO, ',') FROM (SELECT SC_NO FROM TBLMCEK) T"); }
    QString Count(const char* sql) { return Value("HEDEF", QLatin1String(sql)); }

    std::optional<TargetCompany> target;
    ChequeTransferOptions options;
    QStringList questions;
    // Yes unless a test changes it. It is read at each question, so a new value holds from the
    // next run on.
    int answer = core::AnswerYes;
};

TEST_F(ChequeTransferTest, CarriesWhatIsOpenAfterTheBaseDate)
{
    struct Case {
        bool pending;
        const char* carried;
    };
    // M1, settled on the base date itself, stays behind, while M2, settled a day later, was still
    // open on it and goes along. M3 is due later. M4 is open but overdue and goes only with
    // carryPending.
    for (const auto& item : {Case{false, "M2,M3"}, Case{true, "M2,M3,M4"}}) {
        // Each case needs an empty target, or the rows of the first would count in the second.
        Exec("HEDEF", "DELETE FROM TBLMCEK; DELETE FROM TBLMCEKPARCA");
        options.carryPending = item.pending;
        options.filter = 5;
        Run();
        // Carried cheques are marked with 1 in YEDEK7.
        EXPECT_EQ(Value("HEDEF", "SELECT COUNT(*) FROM TBLMCEK WHERE YEDEK7 = 1 AND SC_NO IN ('M2', 'M3')"), "2");
        EXPECT_EQ(Value("HEDEF", "SELECT COUNT(*) FROM TBLMCEK"), item.pending ? "3" : "2");
    }
}

TEST_F(ChequeTransferTest, ARerunLeavesOneItemOneLineAndOneHistoryInEitherMode)
{
    options.filter = 5;
    options.carryPending = false;
    Run();
    // The target holds no customer cheques before the first run, so there is nothing to ask about.
    // The own cheque M2 does not count.
    EXPECT_TRUE(questions.isEmpty());
    // The order lets each mode run over what the other has left, not only over its own result.
    for (bool deleteFirst : {true, false, true}) {
        options.deleteFirst = deleteFirst;
        Run();
        // The question depends on the mode: message 724 when the old records are deleted first,
        // 725 when they are not.
        EXPECT_EQ(questions.last(), core::MesajGetir(deleteFirst ? 724 : 725, 24));
        EXPECT_EQ(Count("SELECT COUNT(*) FROM TBLMCEK WHERE SC_NO = 'M2'"), "1");
        EXPECT_EQ(Count("SELECT COUNT(*) FROM TBLMCEKPARCA WHERE SC_NO = 'M2'"), "1");
        EXPECT_EQ(Count("SELECT COUNT(*) FROM TBLCEKSENLOG WHERE SC_NO = 'M2' AND TURU = '1'"), "1");
        // The own cheque of the same number keeps its history.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM TBLCEKSENLOG WHERE SC_NO = 'M2' AND TURU = '3'"), "1");
    }
}

TEST_F(ChequeTransferTest, AnswerNoStopsBeforeAnythingIsWritten)
{
    options.filter = 5;
    Run();
    // Emptying the lines makes a later write visible: if the refused run copied anything here, the
    // count would no longer be 0.
    Exec("HEDEF", "DELETE FROM TBLMCEKPARCA");
    answer = 7;
    // The refusal leaves Run as an exception, so a caller has to expect EAbort and not a normal
    // return.
    EXPECT_THROW(Run(), platform::EAbort);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TBLMCEKPARCA"), "0");
}

TEST_F(ChequeTransferTest, RedenominatesOnlyLocalCustomerNotesMarkedForIt)
{
    // The two notes differ only in DOVTIP: S1 is local, S2 is in currency 1.
    Exec("ORNEK", R"(INSERT INTO TBLMSEN (SC_NO, SC_SONDUR, VADETRH, TUTAR, DOVTIP, YEDEK5, FIRMADOVTUT, YEDEK3) VALUES
        ('S1', 'P', '2025-03-01', 2000000, 0, 'E', 3000000, 4000000),
        ('S2', 'P', '2025-03-01', 2000000, 1, 'E', 3000000, 4000000))");
    SetRedenominationOn(true);
    options.filter = 6;
    Run();
    // TUTAR is divided by a million for both notes. FIRMADOVTUT and YEDEK3 are divided for the
    // local S1 alone, while S2 keeps its 3,000,000 and 4,000,000.
    EXPECT_EQ(Rows("HEDEF", "SELECT SC_NO, TUTAR, FIRMADOVTUT, YEDEK3 FROM TBLMSEN ORDER BY SC_NO"),
              (std::vector<QStringList>{{"S1", "2.00000000", "3.00000000", "4.00000000"},
                                        {"S2", "2.00000000", "3000000.00000000", "4000000.00000000"}}));
}

TEST_F(ChequeTransferTest, ANoteKeepsOneBordroLineAndOneGuarantorOverReruns)
{
    // The note, its line and the guarantor hang together by the bordro G2. The guarantor row has
    // no note number, so a rerun can recognize it only by the bordro.
    Exec("ORNEK", R"(INSERT INTO TBLMSEN (SC_NO, SC_SONDUR, VADETRH, SC_ALB_NO, TUTAR) VALUES
        ('S1', 'P', '2025-03-01', 'G2', 50);
        INSERT INTO TBLMSENPARCA (A_V, BORDRO_NO, SC_NO) VALUES ('A', 'G2', 'S1');
        INSERT INTO TBLKEFILTRA (BORDRO_NO, KEFIL) VALUES ('G2', 'K1'))");
    options.filter = 6;
    // Both modes come twice and in turn, so each has to cope with rows the other wrote.
    for (bool deleteFirst : {false, true, false, true}) {
        options.deleteFirst = deleteFirst;
        Run();
        EXPECT_EQ(Count("SELECT COUNT(*) FROM TBLMSEN WHERE SC_NO = 'S1'"), "1") << deleteFirst;
        EXPECT_EQ(Count("SELECT COUNT(*) FROM TBLMSENPARCA WHERE SC_NO = 'S1'"), "1") << deleteFirst;
        EXPECT_EQ(Count("SELECT COUNT(*) FROM TBLKEFILTRA WHERE BORDRO_NO = 'G2'"), "1") << deleteFirst;
    }
}

} // namespace
