// The windows of the cheque and bank transfers: the question that may close the bank window, and OK.
#include "transfer/accounts/bank_transfer_form.h"
#include "transfer/accounts/cheque_transfer_form.h"
#include "transfer/company_fixture.h"

#include "core/messages.h"
#include "family/bridge_library.h"
#include "forms/buttons.h"
#include "platform/date_text.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

using namespace transfer;
using platform::DateToStr;
using platform::TDateTime;

// Prepares a transfer from ORNEK to HEDEF and answers every dialog with the `answer` member, so
// that no test waits for a user.
class AccountWindows : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        // The function reads `answer` through `this` when a dialog asks, so a test can change it
        // between two windows.
        family::SetDialogAnswerer([this](const QString&, int) { return answer; });
        Exec("VORELK", "UPDATE SIRKETLER30 SET PZVSIRKET = 'HEDEF', PZVYIL = 2024 WHERE SIRKET = 'ORNEK'");
    }
    void TearDown() override
    {
        // The answerer points into this fixture and must be removed before the fixture is gone.
        family::SetDialogAnswerer(nullptr);
        CompanyFixture::TearDown();
    }
    int answer = core::AnswerYes;
};

// Opens the window twice, first with the answer 7, after which it must be gone, then with yes,
// after which it must stay and run.
TEST_F(AccountWindows, TheBankWindowClosesUnlessTheUserGoesOn)
{
    answer = 7;
    QPointer<forms::TVrnForm> form = OpenBankTransfer(nullptr, 13);
    // A deferred deletion waits for the event loop, which does not run here; sending those events
    // now lets the QPointer turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
    answer = core::AnswerYes;
    QPointer<TBnkPzvFrm> bank = qobject_cast<TBnkPzvFrm*>(OpenBankTransfer(nullptr, 13));
    ASSERT_TRUE(bank);
    // The expected base date is the last day of 2024, the year that SetUp writes into PZVYIL.
    EXPECT_EQ(bank->Options().baseDate, platform::TDateTime::FromDate(2024, 12, 31));
    EXPECT_TRUE(bank->Options().closeExchangeDifferences);
    // The run takes place within the click, so its outcome can be read on the next line.
    QTest::mouseClick(bank->findChild<forms::TVrnBitButton*>(QStringLiteral("OkBtn")), Qt::LeftButton);
    EXPECT_EQ(bank->LastRunEnd(), RunEnd::Finished);
    // The window was opened without a parent, so the test deletes it.
    delete bank.data();
}

TEST_F(AccountWindows, TheChequeWindowCarriesTheChosenKinds)
{
    // Empties the table so that W1 is the only cheque the transfer can find.
    Exec("ORNEK", "DELETE FROM TBLMCEK");
    Exec("ORNEK", "INSERT INTO TBLMCEK (SC_NO, SC_SONDUR, VADETRH, TUTAR) VALUES ('W1', 'P', '2025-03-01', 5)");
    QPointer<TSCPzvFrm> form = qobject_cast<TSCPzvFrm*>(OpenChequeTransfer(nullptr, 5));
    ASSERT_TRUE(form);
    form->findChild<QComboBox*>(QStringLiteral("scModul"))->setCurrentIndex(5);
    EXPECT_EQ(form->Options().filter, 5);
    form->show();
    QTest::mouseClick(form->findChild<forms::TVrnBitButton*>(QStringLiteral("OkBtn")), Qt::LeftButton);
    // Looks in the target company, so it proves that the chosen filter let the cheque through and
    // that the row was marked there.
    EXPECT_EQ(Value("HEDEF", "SELECT COUNT(*) FROM TBLMCEK WHERE SC_NO = 'W1' AND YEDEK7 = 1"), "1");
    delete form.data();
}

TEST_F(AccountWindows, TheBankControlsReachTheOptions)
{
    // Set before the window is opened, so that the project controls are built with it in force.
    session->SetProje_Uygulamasi(QLatin1Char('E'));
    QPointer<TBnkPzvFrm> bank = qobject_cast<TBnkPzvFrm*>(OpenBankTransfer(nullptr, 13));
    ASSERT_TRUE(bank);
    const auto control = [&](const char* name) { return bank->findChild<QWidget*>(QLatin1String(name)); };
    qobject_cast<QLineEdit*>(control("PzvBazTar"))->setText(DateToStr(TDateTime::FromDate(2024, 11, 30)));
    qobject_cast<QLineEdit*>(control("PzvTar"))->setText(DateToStr(TDateTime::FromDate(2025, 1, 2)));
    qobject_cast<QLineEdit*>(control("DovTar"))->setText(DateToStr(TDateTime::FromDate(2024, 12, 15)));
    QTest::keyClicks(control("Kod__1"), QStringLiteral("A1"));
    QTest::keyClicks(control("Kod__2"), QStringLiteral("B9"));
    // Without the breakdown one project code is typed for all rows.
    EXPECT_FALSE(control("Proje")->isEnabled());
    // Clicking the box takes the breakdown off, which opens the code field; typing into it before
    // that would have no effect.
    QTest::mouseClick(control("cbProje"), Qt::LeftButton);
    ASSERT_TRUE(control("Proje")->isEnabled());
    QTest::keyClicks(control("Proje"), QStringLiteral("P1"));
    QTest::mouseClick(control("cbEskiTarNe"), Qt::LeftButton);
    // This option starts switched on, as the first test shows, so one click turns it off.
    QTest::mouseClick(control("cbKurFarkiIsle"), Qt::LeftButton);
    const BankTransferOptions options = bank->Options();
    EXPECT_EQ(options.baseDate, TDateTime::FromDate(2024, 11, 30));
    EXPECT_EQ(options.transferDate, TDateTime::FromDate(2025, 1, 2));
    EXPECT_EQ(options.rateDate, TDateTime::FromDate(2024, 12, 15));
    EXPECT_EQ(options.codeFrom, "A1");
    EXPECT_EQ(options.codeTo, "B9");
    EXPECT_FALSE(options.byProject);
    EXPECT_EQ(options.projectCode, "P1");
    EXPECT_TRUE(options.oldRowsOnTransferDate);
    EXPECT_FALSE(options.closeExchangeDifferences);
    delete bank.data();
}

TEST_F(AccountWindows, TheChequeControlsReachTheOptions)
{
    QPointer<TSCPzvFrm> form = qobject_cast<TSCPzvFrm*>(OpenChequeTransfer(nullptr, 5));
    ASSERT_TRUE(form);
    form->show();
    const auto control = [&](const char* name) { return form->findChild<QWidget*>(QLatin1String(name)); };
    // The starting values are checked first, so the later expectations prove that each click
    // flipped its option: pending from true to false, deletion from false to true.
    EXPECT_TRUE(form->Options().carryPending);
    EXPECT_FALSE(form->Options().deleteFirst);
    qobject_cast<QComboBox*>(control("scModul"))->setCurrentIndex(2);
    qobject_cast<QLineEdit*>(control("PzvTar"))->setText(DateToStr(TDateTime::FromDate(2024, 12, 20)));
    QTest::mouseClick(control("Bekleyen"), Qt::LeftButton);
    QTest::mouseClick(control("chbEskiPalsoSilinsin"), Qt::LeftButton);
    const ChequeTransferOptions options = form->Options();
    EXPECT_EQ(options.filter, 2);
    EXPECT_EQ(options.baseDate, TDateTime::FromDate(2024, 12, 20));
    EXPECT_FALSE(options.carryPending);
    EXPECT_TRUE(options.deleteFirst);
    delete form.data();
}

} // namespace
