// The windows of the work-order, file, contract, planning and master-data programs run their bodies with what
// their controls say.
#include "transfer/accounts/master_data_check_form.h"
#include "transfer/accounts/program_transfer_form.h"
#include "transfer/company_fixture.h"

#include "core/messages.h"
#include "family/bridge_library.h"
#include "forms/buttons.h"
#include "platform/date_text.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace {

using namespace transfer;
using namespace transfer::accounts;

class TransferForms : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        ASSERT_TRUE(TargetCheck::Run(QStringLiteral("HEDEF"), {}, true).accepted);
        family::SetDialogAnswerer([this](const QString& text, int) {
            questions << text;
            return core::AnswerYes;
        });
    }
    void TearDown() override
    {
        family::SetDialogAnswerer(nullptr);
        CompanyFixture::TearDown();
    }
    // Types the target and the base date 2024-12-31 where the form has one, and presses OK.
    void RunOk(TPzvOnSorFrm& form)
    {
        form.show();
        form.findChild<QLineEdit*>(QStringLiteral("PalsoSirket"))->setText(QStringLiteral("HEDEF"));
        for (const char* name : {"PzvTar", "PzvBazTar"})
            if (auto* date = form.findChild<QLineEdit*>(QLatin1String(name)))
                date->setText(platform::DateToStr(platform::TDateTime::FromDate(2024, 12, 31)));
        QTest::mouseClick(form.findChild<forms::TVrnBitButton*>(QStringLiteral("OkBtn")), Qt::LeftButton);
    }
    QStringList questions;
};

TEST_F(TransferForms, TheDatedAndTheFileWindowsRunTheirTransfers)
{
    Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
        DELETE FROM TBLISEMRI DELETE FROM TBLCARISTOK DELETE FROM TBLBAGLANTI
        INSERT INTO TBLISEMRI (ISEMRINO, STOK_KODU, MIKTAR, KAPALI) VALUES ('W1', 'M', 5, 'H')
        INSERT INTO TBLBAGLANTI (BAGLANTINO, TIPI, TUTAR) VALUES (7, 'A', 100)
        INSERT INTO TBLCARISTOK (STOK_KODU, BASTAR, SUBE_KODU) VALUES ('X', '20240101', 0)
        INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TIPI) VALUES (0, '3', 'I9', 'V1', 6))"));
    const auto run = [this](TPzvOnSorFrm* form) {
        RunOk(*form);
        EXPECT_EQ(form->LastRunEnd(), RunEnd::Finished) << form->windowTitle().toStdString();
        delete form;
    };
    run(forms::TBasisVrnForm::Create<TIsEmPzvFrm>(nullptr, 24, 9));
    run(forms::TBasisVrnForm::Create<TExpPzvFrm>(nullptr, 24, 10));
    run(forms::TBasisVrnForm::Create<TBagPzvFrm>(nullptr, 24, 11));
    // Program 19 has no menu item to be opened from; it is created directly.
    run(forms::TBasisVrnForm::Create<TfrmStPlanPzv>(nullptr, 24, 19));
    // The sample's orders hold no reservations, so the reservation transfer runs and writes nothing.
    run(forms::TBasisVrnForm::Create<TMusSipRezvPzvFrm>(nullptr, 24, 22));
    EXPECT_EQ(
        Value(QStringLiteral("HEDEF"), QStringLiteral("SELECT (SELECT COUNT(*) FROM TBLISEMRI) + (SELECT COUNT(*) FROM"
                                                      " TBLBAGLANTI) + (SELECT COUNT(*) FROM TBLCARISTOK) + (SELECT"
                                                      " COUNT(*) FROM TBLFATUIRS WHERE FATIRS_NO = 'I9')")),
        QStringLiteral("4"));
}

TEST_F(TransferForms, TheMasterDataWindowChoosesAndRuns)
{
    auto* form = forms::TBasisVrnForm::Create<TfrmSabitkontrol>(nullptr, 24, 12);
    // Nothing chosen: a warning and no run.
    RunOk(*form);
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions.last(), core::MesajGetir(374, 24));

    // "Select all" ticks the hidden boxes too; the price update goes with the stock cards.
    QCheckBox* all = form->findChild<QCheckBox*>(QStringLiteral("cbSelectAll"));
    all->setChecked(true);
    EXPECT_TRUE(form->Box(QStringLiteral("cbEsnek"))->isHidden());
    EXPECT_TRUE(form->Options().flexibleCodes);
    EXPECT_TRUE(form->Options().updatePrices);
    form->Box(QStringLiteral("cbStok"))->setChecked(false);
    EXPECT_FALSE(form->Options().updatePrices);
    EXPECT_FALSE(form->Box(QStringLiteral("cbFiyatKont"))->isEnabled());
    form->Box(QStringLiteral("cbMamAnaGrup"))->setChecked(false);
    EXPECT_FALSE(form->Options().costGroupCodes);

    all->setChecked(false);
    form->Box(QStringLiteral("cbPlasiyer"))->setChecked(true);
    RunOk(*form);
    // The copy runs outside the run protocol and still says how it ended.
    EXPECT_EQ(form->LastRunEnd(), transfer::RunEnd::Finished);
    EXPECT_EQ(Value(QStringLiteral("HEDEF"), QStringLiteral("SELECT COUNT(*) FROM TBLCARIPLASIYER")),
              Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT COUNT(*) FROM TBLCARIPLASIYER")));
    delete form;
}

} // namespace
