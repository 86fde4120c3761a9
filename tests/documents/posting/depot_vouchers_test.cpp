// What a depot or warehouse voucher reads of its own: the lines' description and the receiving branch's
// transfer account, on the embedded server.
#include "documents/lines/document.h"
#include "transfer/company_fixture.h"

#include "documents/lines/information_form.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

const QString Ornek = u"ORNEK"_s;

// Each test gets its own form and parameters. The document keeps working with the form it was
// given by address, so the form must outlive it, and a test finds the document's warnings in
// form.Hatalar().
class DepotVouchers : public transfer_test::CompanyFixture {
protected:
    THataForm form;
    PARAM prm;

    std::unique_ptr<TGnlFat> Make(TAltFat kind)
    {
        auto doc = std::make_unique<TGnlFat>(&form, 0, nullptr, false, kind, prm);
        doc->Ust.FatIrs_No = u"A00000000000012"_s;
        return doc;
    }
};

TEST_F(DepotVouchers, DescriptionNamesNumberAndKind)
{
    struct Case {
        TAltFat kind;
        char ambarAcik;
        const char* aciklama;
        const char* want;
    };
    // Only the outgoing warehouse kind with the parameter at 'E' takes the typed description. With
    // an empty description it falls back to SARFIYAT, and the incoming and depot kinds keep their
    // fixed words even when a text is typed.
    const Case cases[] = {
        {TAltFat::afAmbarG, 'H', "TAMIR", "A00000000000012 AMB.GIR."},
        {TAltFat::afAmbarC, 'H', "", "A00000000000012 SARFIYAT"},
        {TAltFat::afAmbarC, 'E', "", "A00000000000012 SARFIYAT"},
        {TAltFat::afAmbarC, 'E', "BAKIM ATOLYESI", "A00000000000012 BAKIM ATOLYESI"},
        {TAltFat::afDepo, 'E', "BAKIM", "A00000000000012 TALEP FISI"},
        {TAltFat::afLokalDepo, 'H', "", "A00000000000012 TALEP FISI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        prm.Ambar_Acik_Kul = QLatin1Char(c.ambarAcik);
        auto doc = Make(c.kind);
        doc->Ust.Aciklama = QString::fromLatin1(c.aciklama);
        EXPECT_EQ(doc->DepoAmbarMuhAciklama(), QString::fromLatin1(c.want));
    }
    prm.Ambar_Acik_Kul = u'E';
    auto doc = Make(TAltFat::afAmbarC);
    // The number's 15 characters, a blank and 40 more would make 56, so the result is cut to 50.
    doc->Ust.Aciklama = QString(40, u'X');
    EXPECT_EQ(doc->DepoAmbarMuhAciklama().size(), 50);
}

TEST_F(DepotVouchers, ReceivingBranchGivesItsTransferAccountOrStops)
{
    Exec(Ornek, u"INSERT INTO TBLPARAM (SUBE_KODU, SAT_HES_KOD3, ALIS_HES_DET) VALUES (7, '153.07', 'H'),"
                u" (8, '153.08', NULL)"_s);
    auto doc = Make(TAltFat::afDepo);
    // The flag passed below picks the entry: false reads branch 7, true reads branch 8.
    doc->Ust.GirisCikisKod = {7, 8};
    QString hesap;
    QChar detay;
    ASSERT_TRUE(doc->AlanSubeTransferHesabi(false, hesap, detay));
    EXPECT_EQ(hesap, u"153.07"_s);
    EXPECT_EQ(detay, u'H');
    ASSERT_TRUE(doc->AlanSubeTransferHesabi(true, hesap, detay));
    EXPECT_EQ(hesap, u"153.08"_s);
    EXPECT_EQ(detay, u'H') << "an empty flag counts as no detail";

    // Branch 9 has no parameter row, so the call must return false and add exactly one warning
    // that starts with the branch number.
    doc->Ust.GirisCikisKod = {7, 9};
    const auto before = form.Hatalar().size();
    EXPECT_FALSE(doc->AlanSubeTransferHesabi(true, hesap, detay));
    ASSERT_EQ(form.Hatalar().size(), before + 1);
    EXPECT_EQ(form.Hatalar().back().HataTip, THataTip::htIkaz);
    EXPECT_TRUE(form.Hatalar().back().Aciklama.startsWith(u"9 "_s));
}

} // namespace
