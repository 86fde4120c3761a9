// The windows of the cheque and bank transfers: the question that may close the bank window, and OK.
#include "transfer/accounts/bank_transfer_form.h"
#include "transfer/accounts/cheque_transfer_form.h"
#include "transfer/company_fixture.h"

#include "core/messages.h"
#include "family/bridge_library.h"
#include "forms/buttons.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QTest>

namespace {

using namespace transfer;

class AccountWindows : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        family::SetDialogAnswerer([this](const QString&, int) { return answer; });
        Exec("VORELK", "UPDATE SIRKETLER30 SET PZVSIRKET = 'HEDEF', PZVYIL = 2024 WHERE SIRKET = 'ORNEK'");
    }
    void TearDown() override
    {
        family::SetDialogAnswerer(nullptr);
        CompanyFixture::TearDown();
    }
    int answer = core::AnswerYes;
};

TEST_F(AccountWindows, TheBankWindowClosesUnlessTheUserGoesOn)
{
    answer = 7;
    QPointer<forms::TVrnForm> form = OpenBankTransfer(nullptr, 13);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
    answer = core::AnswerYes;
    QPointer<TBnkPzvFrm> bank = qobject_cast<TBnkPzvFrm*>(OpenBankTransfer(nullptr, 13));
    ASSERT_TRUE(bank);
    EXPECT_EQ(bank->Options().baseDate, platform::TDateTime::FromDate(2024, 12, 31));
    EXPECT_TRUE(bank->Options().closeExchangeDifferences);
    QTest::mouseClick(bank->findChild<forms::TVrnBitButton*>(QStringLiteral("OkBtn")), Qt::LeftButton);
    EXPECT_EQ(bank->LastRunEnd(), RunEnd::Finished);
    delete bank.data();
}

TEST_F(AccountWindows, TheChequeWindowCarriesTheChosenKinds)
{
    Exec("ORNEK", "DELETE FROM TBLMCEK");
    Exec("ORNEK", "INSERT INTO TBLMCEK (SC_NO, SC_SONDUR, VADETRH, TUTAR) VALUES ('W1', 'P', '2025-03-01', 5)");
    QPointer<TSCPzvFrm> form = qobject_cast<TSCPzvFrm*>(OpenChequeTransfer(nullptr, 5));
    ASSERT_TRUE(form);
    form->findChild<QComboBox*>(QStringLiteral("scModul"))->setCurrentIndex(5);
    EXPECT_EQ(form->Options().filter, 5);
    form->show();
    QTest::mouseClick(form->findChild<forms::TVrnBitButton*>(QStringLiteral("OkBtn")), Qt::LeftButton);
    EXPECT_EQ(Value("HEDEF", "SELECT COUNT(*) FROM TBLMCEK WHERE SC_NO = 'W1' AND YEDEK7 = 1"), "1");
    delete form.data();
}

} // namespace
