// The master-data check copies what the next year's company lacks in one transaction, with the card triggers
// off while it runs and on again afterwards.
#include "transfer/accounts/master_data_check.h"
#include "transfer/accounts/master_data_check_form.h"
#include "transfer/base/company_context.h"
#include "transfer/company_fixture.h"

#include "support/qt_printers.h"

#include "core/messages.h"
#include "family/bridge_library.h"
#include "forms/buttons.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace {

using namespace transfer;
using namespace transfer::accounts;

// The rows of the kinds the tests choose, counted per table.
const char* const Counts = R"(
    SELECT 'BNK', COUNT(*) FROM TBLBNKSUBESABIT UNION ALL SELECT 'CA', COUNT(*) FROM TBLCASABIT
    UNION ALL SELECT 'ST', COUNT(*) FROM TBLSTSABIT UNION ALL SELECT 'PL', COUNT(*) FROM TBLCARIPLASIYER
    UNION ALL SELECT 'BAR', COUNT(*) FROM TBLSTOKBAR UNION ALL SELECT 'URM', COUNT(*) FROM TBLSTOKURM
    UNION ALL SELECT 'KUL', COUNT(*) FROM TBLKULLANP UNION ALL SELECT 'GRP', COUNT(*) FROM TBLMALIGRUP)";

class MasterDataCheckTest : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        target = TargetCheck::Run(QStringLiteral("HEDEF"), {}, true).target;
        ASSERT_TRUE(target);
        // A salesman, a barcode, a product tree of two lines and a cost group beside the sample's cards.
        Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
            INSERT INTO TBLCARIPLASIYER (PLASIYER_KODU) VALUES ('P1')
            INSERT INTO TBLSTOKBAR (BARKOD, STOK_KODU) SELECT TOP 1 '869', STOK_KODU FROM TBLSTSABIT
            INSERT INTO TBLSTOKURM (MAMUL_KODU, HAM_KODU, MIKTAR, OPNO) VALUES ('M', 'H1', 2, 1), ('M', 'H2', 1, 2)
            INSERT INTO TBLMALIGRUP (GRUPKOD) VALUES ('G1'))"));
    }
    void TearDown() override
    {
        SetRedenominationOn(false);
        CompanyFixture::TearDown();
    }

    void Run(const MasterDataOptions& options)
    {
        MasterDataCheck(options, *target, {}, [&](const QString& text) { errors << text; }).Run();
    }
    std::optional<TargetCompany> target;
    QStringList errors;
};

MasterDataOptions Chosen()
{
    MasterDataOptions options;
    options.banks = options.customers = options.stocks = options.salesmen = options.barcodes = true;
    options.productTrees = options.users = options.costGroupCodes = true;
    return options;
}

TEST_F(MasterDataCheckTest, CopiesWhatTheTargetLacksOnceAndSwitchesTheTriggersOnAgain)
{
    Run(Chosen());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    const QStringList source = TextRows(QStringLiteral("ORNEK"), QLatin1String(Counts));
    const QStringList copied = TextRows(QStringLiteral("HEDEF"), QLatin1String(Counts));
    EXPECT_EQ(copied, source);
    // The copied cards kept their own recorder: the triggers were off.
    EXPECT_EQ(Value(QStringLiteral("HEDEF"), QStringLiteral("SELECT COUNT(*) FROM TBLCASABIT WHERE KAYITYAPANKUL IS NOT"
                                                            " NULL")),
              Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT COUNT(*) FROM TBLCASABIT WHERE KAYITYAPANKUL IS NOT"
                                                            " NULL")));

    // A rerun adds nothing; a card the target has keeps its own values.
    Exec(QStringLiteral("HEDEF"), QStringLiteral("UPDATE TBLCARIPLASIYER SET PLASIYER_ACIKLAMA = 'kept'"));
    Run(Chosen());
    EXPECT_EQ(TextRows(QStringLiteral("HEDEF"), QLatin1String(Counts)), copied);
    EXPECT_EQ(
        TextRows(QStringLiteral("HEDEF"), QStringLiteral("SELECT DISTINCT PLASIYER_ACIKLAMA FROM TBLCARIPLASIYER")),
        QStringList{"kept"});

    // Both triggers are on again: new cards get their recorder.
    Exec(QStringLiteral("HEDEF"), QStringLiteral("INSERT INTO TBLCASABIT (CARI_KOD) VALUES ('NEW')"
                                                 " INSERT INTO TBLSTSABIT (STOK_KODU) VALUES ('NEW')"));
    EXPECT_EQ(
        TextRows(QStringLiteral("HEDEF"), QStringLiteral("SELECT COUNT(*) FROM TBLCASABIT WHERE CARI_KOD = 'NEW'"
                                                         " AND KAYITYAPANKUL IS NOT NULL UNION ALL SELECT COUNT(*)"
                                                         " FROM TBLSTSABIT WHERE STOK_KODU = 'NEW' AND"
                                                         " KAYITYAPANKUL IS NOT NULL")),
        (QStringList{"1", "1"}));
}

TEST_F(MasterDataCheckTest, AFailingStepLeavesTheTargetUnchanged)
{
    // The target refuses new users, after the cards of the earlier steps have been written.
    Exec(QStringLiteral("HEDEF"), QStringLiteral("CREATE TRIGGER ZQT_TEST_NOUSER ON TBLKULLANP AFTER INSERT AS"
                                                 " RAISERROR('no new user', 16, 1)"));
    Exec(QStringLiteral("HEDEF"), QStringLiteral("DELETE FROM TBLKULLANP WHERE KULLANICI_NO > -1"));
    const QStringList before = TextRows(QStringLiteral("HEDEF"), QLatin1String(Counts));
    EXPECT_ANY_THROW(Run(Chosen()));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(TextRows(QStringLiteral("HEDEF"), QLatin1String(Counts)), before);
    Exec(QStringLiteral("HEDEF"), QStringLiteral("INSERT INTO TBLCASABIT (CARI_KOD) VALUES ('NEW')"));
    EXPECT_EQ(Value(QStringLiteral("HEDEF"), QStringLiteral("SELECT COUNT(*) FROM TBLCASABIT WHERE KAYITYAPANKUL IS NOT"
                                                            " NULL")),
              QStringLiteral("1"));
}

// A user who moved to another branch during the old year is the same user: the number is there already.
TEST_F(MasterDataCheckTest, AUserWhoMovedBranchCountsAsPresent)
{
    Exec(QStringLiteral("HEDEF"), QStringLiteral("INSERT INTO TBLISLETMELER (ISLETME_KODU) SELECT 9 WHERE NOT EXISTS"
                                                 " (SELECT 1 FROM TBLISLETMELER WHERE ISLETME_KODU = 9)"
                                                 " INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU) VALUES (7, 9)"
                                                 " DELETE FROM TBLKULLANP"
                                                 " INSERT INTO TBLKULLANP (KULLANICI_NO, KULLANICI_ISIM, SUBE_KODU)"
                                                 " SELECT KULLANICI_NO, KULLANICI_ISIM, 7 FROM ORNEK..TBLKULLANP"
                                                 " WHERE KULLANICI_NO > -1"));
    const QString users = QStringLiteral("SELECT CAST(KULLANICI_NO AS VARCHAR(6)) + ' ' + CAST(SUBE_KODU AS"
                                         " VARCHAR(6)) FROM TBLKULLANP WHERE KULLANICI_NO > -1 ORDER BY KULLANICI_NO");
    const QStringList moved = TextRows(QStringLiteral("HEDEF"), users);
    Run(Chosen());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(TextRows(QStringLiteral("HEDEF"), users), moved);
    EXPECT_NE(Value(QStringLiteral("HEDEF"), QStringLiteral("SELECT COUNT(*) FROM TBLSTSABIT")), QStringLiteral("0"));
}

// Under redenomination the credit limits of the branches new to the target are divided, and only theirs: the
// target's branch B1/S1 keeps its limit although bank B1 and branch S1 each occur among the new pairs.
TEST_F(MasterDataCheckTest, OnlyNewBankBranchesHaveTheirLimitsDivided)
{
    Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
        DELETE FROM TBLBNKSUBESABIT
        INSERT INTO TBLBNKSUBESABIT (VRNBANKAKODU, VRNSUBEKODU, GENELKREDILIMIT, GENKRDDOVIZTIPI)
        VALUES ('B1', 'S1', 3000000, 0), ('B1', 'S2', 2000000, 0), ('B2', 'S1', 5000000, 0), ('B2', 'S3', 4000000, 1))"));
    Exec(QStringLiteral("HEDEF"), QStringLiteral("INSERT INTO TBLBNKSUBESABIT (VRNBANKAKODU, VRNSUBEKODU,"
                                                 " GENELKREDILIMIT) VALUES ('B1', 'S1', 3)"));
    SetRedenominationOn(true);
    MasterDataOptions options;
    options.banks = true;
    Run(options);
    EXPECT_EQ(TextRows(QStringLiteral("HEDEF"), QStringLiteral("SELECT VRNBANKAKODU, VRNSUBEKODU, CAST(GENELKREDILIMIT"
                                                               " AS INT) FROM TBLBNKSUBESABIT ORDER BY 1, 2")),
              (QStringList{"B1 S1 3", "B1 S2 2", "B2 S1 5", "B2 S3 4000000"}));
}

TEST(MasterDataOptions, ThePriceUpdateAloneIsNoChoice)
{
    MasterDataOptions options;
    options.updatePrices = true;
    EXPECT_FALSE(options.AnyChosen());
    options.costGroupCodes = true;
    EXPECT_TRUE(options.AnyChosen());
}

// The window runs the check in its OK handler, outside the run protocol, and still tells how the run ended.
TEST_F(MasterDataCheckTest, TheWindowTellsHowItsRunEnded)
{
    family::SetDialogAnswerer([](const QString&, int) { return core::AnswerYes; });
    auto* form = forms::TBasisVrnForm::Create<accounts::TfrmSabitkontrol>(nullptr, 24, 12);
    form->show();
    form->findChild<QLineEdit*>(QStringLiteral("PalsoSirket"))->setText(QStringLiteral("HEDEF"));
    auto* ok = form->findChild<forms::TVrnBitButton*>(QStringLiteral("OkBtn"));
    QTest::mouseClick(ok, Qt::LeftButton);
    // Nothing chosen: refused, no run.
    EXPECT_FALSE(form->LastRunEnd());
    form->findChild<QCheckBox*>(QStringLiteral("cbSelectAll"))->click();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(form->LastRunEnd(), RunEnd::Finished);
    delete form;
    family::SetDialogAnswerer(nullptr);
}

} // namespace
