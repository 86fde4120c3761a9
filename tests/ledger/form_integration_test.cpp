// What a window whose records post to accounting does with its voucher: the posted mark and lock, opening the
// voucher, and the customer line's accounting description.
#include "ledger/form_integration.h"
#include "transfer/company_fixture.h"

#include "core/family_entries.h"
#include "core/messages.h"
#include "forms/accounting_integration.h"
#include "forms/basis_form.h"
#include "platform/library.h"
#include "shell/record_action_services.h"
#include "support/family_fakes.h"

#include <QVBoxLayout>
#include <memory>

namespace {

using namespace ledger;

class PostedForm : public forms::TBasisVrnForm, public forms::IIntegration {
public:
    PostedForm() { new QVBoxLayout(this); }
    void SetKayitKilitli(bool Locked) override { locked = Locked; }
    QString GetEntegRefKey() const override { return key; }
    bool MuhFisBasimIstegi() const override { return false; }
    bool MuhFisBasildi() const override { return false; }
    QString key = QStringLiteral("011000000000000001K1");
    int locked = -1;
};

class FormIntegration : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
            DELETE FROM TBLMUHFIS;
            INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, ENTEGREFKEY, ISLEMSIRANO,
                                   KAYITSEKLI)
            VALUES (1, '000010000000001', 1, '600.01', '2024-01-05', '2', 10, '011000000000000001K1', 1, 'D'),
                   (1, '000010000000001', 2, '120.01', '2024-01-05', '1', 10, '011000000000000001K2', 1, 'T'))"));
        session->SetMuhEnteg(true);
        form.reset(forms::TBasisVrnForm::Create<PostedForm>(nullptr, 24, 4));
        form->setWindowTitle(QStringLiteral("Fatura"));
    }
    std::unique_ptr<PostedForm> form;
};

TEST_F(FormIntegration, APostedRecordIsMarkedAndLockedUnlessTheUserPostsReverseEntries)
{
    const QString mark = QStringLiteral(" -  ") + core::MesajGetir({core::Module::Entegre, 1249});
    session->SetMuhTersKayit(true);
    MuhasebelesmisIsaretle(*form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Fatura") + mark);
    EXPECT_EQ(form->locked, 0);

    // A record without a voucher is neither marked nor locked; without integration nothing is touched.
    form->key = QStringLiteral("011000000000000001K9");
    form->setWindowTitle(QStringLiteral("Fatura"));
    MuhasebelesmisIsaretle(*form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Fatura"));
    EXPECT_EQ(form->locked, 0);
    session->SetMuhEnteg(false);
    form->locked = -1;
    MuhasebelesmisIsaretle(*form);
    EXPECT_EQ(form->locked, -1);
}

TEST_F(FormIntegration, OpensTheKeysLatestDirectVoucherAndSaysWhenNoWindowCanShowIt)
{
    QStringList shown;
    const auto previous = forms::SetVoucherViewer(
        [&shown](const QString& month, const QString& number) { shown << month + QLatin1Char('/') + number; });
    forms::FormMuhFisGoster(*form);
    forms::MuhFisLinkAc(*form, QStringLiteral("011000000000000001K2"));
    EXPECT_EQ(shown, QStringList({QStringLiteral("1/000010000000001"), QStringLiteral("0/")}));

    forms::SetVoucherViewer(nullptr);
    testing_support::MessageBox boxes;
    forms::MuhFisLinkAc(*form, QStringLiteral("011000000000000001K1"));
    EXPECT_EQ(boxes.Texts(), QStringList{core::MesajGetir({core::Module::Entegre, 1250})});
    forms::SetVoucherViewer(previous);
}

TEST_F(FormIntegration, TheVoucherOpensInTheJournalVoucherProgramOnItsMonthAndNumber)
{
    QStringList opened;
    platform::Library bridge(core::FormBridgeLibrary);
    bridge.Add(core::DoExecuteVorelkFormEntry,
               [&](core::DataGlobalRef, std::int32_t module, std::int32_t program, const QString& text) {
                   opened << QStringLiteral("%1/%2 %3").arg(module).arg(program).arg(text);
               });
    platform::RegisterLibrary(std::move(bridge));
    shell::InstallRecordActions();
    testing_support::MessageBox boxes;
    forms::FormMuhFisGoster(*form);
    platform::UnregisterLibrary(core::FormBridgeLibrary);

    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith(QStringLiteral("12/4 "))) << opened[0].toStdString();
    EXPECT_TRUE(opened[0].contains(QStringLiteral("\"aykodu\"")) && opened[0].contains(QStringLiteral("\"1\"")))
        << opened[0].toStdString();
    EXPECT_TRUE(opened[0].contains(QStringLiteral("000010000000001"))) << opened[0].toStdString();
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

TEST_F(FormIntegration, TheCustomerLineDescriptionFallsBackToTheDefault)
{
    QString result;
    EXPECT_EQ(CariMuhAciklamaGetir(1, nullptr, QStringLiteral("Cari hareket"), result), QStringLiteral("Cari hareket"));
    EXPECT_EQ(result, QStringLiteral("Cari hareket"));
}

TEST(IntegrationKeys, ExactAndPrefixSearchMatchOnlyWhatTheKeySays)
{
    struct Case {
        const char* key;
        bool exact;
        const char* condition;
    };
    const Case cases[] = {
        {"011K1", true, "K = '011K1'"},
        {"011K1", false, "K LIKE '011K1%'"},
        {"011C_1", true, "K = '011C_1'"},
        {"011C_1", false, "K LIKE '011C!_1%' ESCAPE '!'"},
        {"0%[!", false, "K LIKE '0!%![!!%' ESCAPE '!'"},
        // The branch places of a branch-scoped key stay wildcards; its other characters do not.
        {"11F_____A_1", true, "K LIKE '11F_____A!_1' ESCAPE '!'"},
        {"11F_____A1", false, "K LIKE '11F_____A1%'"},
    };
    for (const Case& item : cases)
        EXPECT_EQ(forms::KeyCondition(QStringLiteral("K"), QLatin1String(item.key), item.exact),
                  QLatin1String(item.condition))
            << item.key;
}

} // namespace
