// The tax and special-sales lookups of documents: withholding accounts, the customer- and stock-specific VAT
// rate on a date, and the pharmacy rules.
#include "documents/lines/rules_fixture.h"
#include "documents/lines/tax_rules.h"

#include "data/query.h"
#include "documents/lines/lines.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

const QString Ornek = u"ORNEK"_s;

platform::TDateTime Day(int month, int day)
{
    return platform::TDateTime::FromDate(2024, month, day);
}

class TaxRules : public documents_test::RulesFixture {
protected:
};

TEST_F(TaxRules, TheNarrowestVatRateValidOnTheDateWins)
{
    Exec(Ornek, uR"(
        DELETE FROM TBLCARISTOK;
        INSERT INTO TBLCARISTOK (CARI_KOD, STOK_KODU, BASTAR, SATISKDVORANI, ALISKDVORANI) VALUES
            ('C1', 'S1', '2024-01-01', 8, 1),
            ('C1', 'S1', '2024-04-01', 0, 0),
            ('C1', NULL, '2024-03-01', 18, 10),
            ('C1', '', '2024-02-01', 20, 0),
            (NULL, 'S2', '2024-01-01', 1, 0),
            (NULL, 'S2', '2024-05-10', 10.005, 0),
            ('C2', 'S2', '2024-06-01', 5, 0))"_s);
    struct Case {
        bool satis;
        const char* customer;
        const char* stock;
        platform::TDateTime date;
        double expected;
    };
    for (const Case& c : {// The pair's 8 beats the later customer-wide 18; its later 0 does not count.
                          Case{true, "C1", "S1", Day(5, 1), 8},
                          // The customer's latest start, with an empty or a NULL stock code.
                          {true, "C1", "S9", Day(5, 1), 18},
                          {true, "C1", "S9", Day(2, 15), 20},
                          {false, "C1", "S9", Day(5, 1), 10},
                          // A rate of 0 never overrides a wider rule.
                          {false, "C1", "S1", Day(5, 1), 1},
                          // The stock's, rounded to two decimals; a start at midnight counts on its own day.
                          {true, "C9", "S2", Day(5, 10), 10.01},
                          {true, "C9", "S2", Day(5, 9), 1},
                          // The pair starts later than the date.
                          {true, "C2", "S2", Day(5, 31), 10.01},
                          {true, "C9", "S9", Day(5, 1), 0}})
        EXPECT_EQ(CariStokKdvOraniGetir(c.satis, QLatin1String(c.customer), QLatin1String(c.stock), c.date), c.expected)
            << c.customer << ' ' << c.stock << ' ' << c.satis << ' ' << c.date.ToIsoText().toStdString();
}

TEST_F(TaxRules, WithholdingAccountsComeFromTheirCodesOrStayAsGiven)
{
    Exec(Ornek, uR"(
        INSERT INTO TBLTEVKIFATKOD (OZELKOD, ALIS_HESAP_KODU, SATIS_HESAP_KODU) VALUES ('A', '360-01', '391-01'),
                                                                                     ('B', NULL, '');
        INSERT INTO TBLTEVKIFATKDVKOD (SUBE_KODU, KDVORAN, ALIS_HESAP_KODU) VALUES (0, 18, '191-18'),
                                                                                    (1, 8, '191-08'))"_s);
    data::TXQuery query;
    QString account;
    EXPECT_EQ(TevkifatHesapKodu(u"A"_s, u"X"_s, u'G', account, query), u"360-01"_s);
    EXPECT_EQ(account, u"360-01"_s);
    EXPECT_EQ(TevkifatHesapKodu(u"A"_s, u"X"_s, u'S', account, query), u"391-01"_s);
    EXPECT_EQ(TevkifatHesapKodu(u"B"_s, u"X"_s, u'S', account, query), u"X"_s);
    EXPECT_EQ(TevkifatHesapKodu(u"Z"_s, u"X"_s, u'G', account, query), u"X"_s);

    EXPECT_EQ(TevkifatKdvAlisHesabi(account, 18), u"191-18"_s);
    // Another branch's rate is not this branch's.
    EXPECT_EQ(TevkifatKdvAlisHesabi(account, 8), QString());

    EXPECT_FALSE(TevkifatKodSorgusu()->Active());
    Set("FATURA", "SATIRBAZITEVKIFAT");
    const auto codes = TevkifatKodSorgusu();
    ASSERT_TRUE(codes->Active());
    EXPECT_EQ(codes->FieldByName(u"OZELKOD"_s).AsString(), u"A"_s);
}

TEST_F(TaxRules, PharmacistsGetTheirPriceOnSalesInvoicesWhateverTheSwitch)
{
    TUstBilgiler ust;
    ust.FtIrSip = TAltFat::afSFat;
    ust.Cari.EczaciCari = true;
    // The pharmacy rules need the approved version 3.0.10.
    session->OnayliVer().SetMajor(3);
    session->OnayliVer().SetMinor(0);
    session->OnayliVer().SetRelease(9);
    EXPECT_FALSE(EczaciFaturasiMi(ust));
    session->OnayliVer().SetRelease(10);
    EXPECT_TRUE(EczaciFaturasiMi(ust));
    ust.FtIrSip = TAltFat::afSIrs;
    EXPECT_FALSE(EczaciFaturasiMi(ust));
    Set("FATURA", "ECZAUYGULAMASI");
    EXPECT_TRUE(EczaciFaturasiMi(ust));
    for (const TAltFat kind : {TAltFat::afAFat, TAltFat::afAIrs, TAltFat::afASip, TAltFat::afAmbarG}) {
        ust.FtIrSip = kind;
        EXPECT_FALSE(EczaciFaturasiMi(ust)) << static_cast<int>(kind);
    }
    ust.FtIrSip = TAltFat::afSIrs;
    ust.Tipi = TFatTip::ftIade;
    EXPECT_FALSE(EczaciFaturasiMi(ust));
    ust.Tipi = TFatTip::ftAcik;
    ust.Cari.EczaciCari = false;
    EXPECT_FALSE(EczaciFaturasiMi(ust));

    TGnlKalem line;
    for (int slot = 1; slot <= 7; ++slot)
        line.Fiyatlar[static_cast<std::size_t>(slot)] = slot * 10.0;
    EXPECT_EQ(EczaciFiyatGetir(line, ust, 5), 5);
    struct Case {
        const char* number;
        double expected;
    };
    // A value that is no number is price 1; a number past the line's seven slots names no price.
    for (const Case& c : {Case{"3", 30}, {"7", 70}, {"X", 10}, {"8", 0}, {"0", 0}, {"-1", 0}}) {
        Set("FATURA", "ECZACIFATURASI_FIYAT", c.number);
        EXPECT_EQ(EczaciFiyatGetir(line, ust, 5), c.expected) << c.number;
    }
}

TEST_F(TaxRules, APurchaseReturnWithWithholdingChangesItsCodeAndCigarettesNeedBothSides)
{
    prm.TEV_KDV_KOD_DEGIS = u'E';
    // The name as it comes back with the code-page letter of its dotted capital I.
    prm.FAT_ALTM2_TANIM = u"TEVK\u00DDFAT"_s;
    const auto purchase = Make(TAltFat::afAFat);
    TGnlFat& fat = *purchase;
    fat.Ust.Tipi = TFatTip::ftIade;
    fat.Ust.Fat_AltM[1] = 12.5;
    EXPECT_TRUE(IadeTevkifatKoduDegisir(fat));
    fat.Prm.FAT_ALTM2_TANIM = u"TEVKİFAT"_s;
    EXPECT_TRUE(IadeTevkifatKoduDegisir(fat));
    fat.Prm.FAT_ALTM2_TANIM = u"TEVKIFAT"_s;
    EXPECT_FALSE(IadeTevkifatKoduDegisir(fat));
    fat.Prm.FAT_ALTM2_TANIM = u"TEVKİFAT"_s;
    fat.Ust.Tipi = TFatTip::ftAcik;
    EXPECT_FALSE(IadeTevkifatKoduDegisir(fat));
    fat.Ust.Tipi = TFatTip::ftZIade;
    fat.Ust.Fat_AltM[1] = 0;
    EXPECT_FALSE(IadeTevkifatKoduDegisir(fat));

    const auto doc = Make(TAltFat::afSFat);
    TGnlFat& sale = *doc;
    TGnlKalem plain;
    TGnlKalem cigarette;
    cigarette.SigaraStok = true;
    sale.Kalemler()->KalemEkleDuzelt(&plain, nullptr, true);
    sale.Ust.Cari.SigaraCari = true;
    EXPECT_FALSE(SigaraUygulamasiVar(sale));
    sale.Kalemler()->KalemEkleDuzelt(&cigarette, nullptr, true);
    EXPECT_TRUE(SigaraUygulamasiVar(sale));
    sale.Ust.Cari.SigaraCari = false;
    EXPECT_FALSE(SigaraUygulamasiVar(sale));
}

} // namespace
