// The customer-risk checks of sales documents on the embedded server: the company's risk function against the
// limit, the behaviours of the customer's risk row, the stored balances when the function is missing, the
// dynamic check once the document's rows exist, and the extra due days through the totals.
#include "documents/lines/document.h"
#include "transfer/company_fixture.h"

#include "core/binary_tree.h"
#include "core/messages.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"

#include <map>

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

const QString Ornek = u"ORNEK"_s;

// Builds unsaved documents against customer C1, who has a risk row, and C2, who has none. Each
// test then alters the risk row, the card or the function to choose the path that the check takes.
class CustomerRisk : public transfer_test::CompanyFixture {
protected:
    THataForm form;
    PARAM prm;

    void SetUp() override
    {
        CompanyFixture::SetUp();
        // Set before any document is made, because Make hands prm to the constructor.
        prm.MUSTERI_RISK_UYARISI = u'E';
        // C1's open risk is 0 and its limit 100: the risk function answers -100.
        Exec(Ornek, u"INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C1', 'Bir'), ('C2', 'Iki');"
                    "INSERT INTO TBLCARISK (CARIKOD, SIPRISKDAVRAN, IRSRISKDAVRAN, FATRISKDAVRAN, RISKLIMITI)"
                    " VALUES ('C1', 0, 0, 0, 100)"_s);
    }
    // Fills the header by hand instead of loading it, so nothing from the customer's card is in it
    // and the total is simply the number given. A test that needs card values or another type sets
    // them afterwards.
    std::unique_ptr<TGnlFat> Make(TAltFat kind, double total, const char* customer = "C1")
    {
        auto doc = std::make_unique<TGnlFat>(&form, 0, nullptr, false, kind, prm);
        doc->Ust.FatIrs_No = u"F1"_s;
        doc->Ust.Cari.Kod = QLatin1String(customer);
        doc->Ust.Tipi = TFatTip::ftAcik;
        doc->Ust.Tarih = platform::TDateTime::FromDate(2024, 3, 1);
        doc->Ust.GenelToplam = total;
        return doc;
    }
    // The type argument is left at ftBos, so a test for returns or closed invoices changes the
    // type in the header instead.
    bool Check(TGnlFat& doc) { return doc.MusteriRiskKontrol(true, false, doc.Ust.Cari.Kod, TFatTip::ftBos, false); }
    // The texts of the items from index From on.
    QString Messages(std::size_t From = 0) const
    {
        QStringList texts;
        for (std::size_t i = From; i < form.Hatalar().size(); ++i)
            texts << form.Hatalar()[i].Aciklama;
        return texts.join(u'|');
    }
    // Declared in this class, it hides any inherited function named Text, so within these tests
    // the name means the program's message of that number.
    static QString Text(int number) { return core::MesajGetir(core::Message{core::Module::Fatura, number}); }
};

TEST_F(CustomerRisk, TheRiskFunctionLessTheLimitDecidesAndNamesTheAmounts)
{
    // The function's -100 plus 80 gives -20, still under the limit.
    auto within = Make(TAltFat::afSFat, 80);
    EXPECT_TRUE(Check(*within));
    EXPECT_TRUE(form.Hatalar().empty());

    // Here -100 plus 150 gives 50 over the limit. The message has to name all three: the
    // document's 150, the function's -100 and the excess of 50.
    auto over = Make(TAltFat::afSFat, 150);
    EXPECT_FALSE(Check(*over));
    const QString shown = Messages();
    EXPECT_TRUE(shown.startsWith(Text(969))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(Text(3195) + u" 150"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(Text(3194) + u" -100"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(Text(967) + u" 50"_s)) << shown.toStdString();

    // Open waybills count at the row's share, and orders by what they still have to deliver.
    Exec(Ornek,
         u"UPDATE TBLCARISK SET IRSRISKO = 50;"
         "INSERT INTO TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, GENELTOPLAM) VALUES ('3', 'W1', 'C1', 40);"
         "INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_GCMIK, FIRMA_DOVTUT,"
         " STHAR_NF, STHAR_KDV) VALUES ('S1', 'O1', '6', 'C1', 10, 8, 5, 0), ('S1', 'O2', '6', 'C1', 3, 3, 5, 0)"_s);
    // The waybill adds half of its 40, which is 20, and order O1 adds its undelivered 2 at 5,
    // which is 10. O2 is fully delivered and adds nothing, so -100 rises to -70.
    EXPECT_EQ(Value(Ornek, u"SELECT dbo.CARISKBUL('E', 'TOP', 'C1', NULL, NULL, NULL)"_s).toDouble(), -70);
}

TEST_F(CustomerRisk, BehavioursReturnsAndMissingRowsNeedNoLimit)
{
    // Without the function, any call of it would fall back to the card, on which 150 is over its limit of 0.
    Exec(Ornek, u"DROP FUNCTION CARISKBUL"_s);
    for (const char* behaviour : {"1", "3"}) {
        Exec(Ornek, u"UPDATE TBLCARISK SET FATRISKDAVRAN = "_s + QLatin1String(behaviour));
        auto doc = Make(TAltFat::afSFat, 150);
        EXPECT_TRUE(Check(*doc)) << behaviour;
    }
    // With the table gone as well, a return or a closed invoice passes only if its type is looked
    // at before any risk row is read.
    Exec(Ornek, u"DROP TABLE TBLCARISK"_s);
    auto ret = Make(TAltFat::afSFat, 150);
    ret->Ust.Tipi = TFatTip::ftIade;
    EXPECT_TRUE(Check(*ret));
    auto closed = Make(TAltFat::afSFat, 150);
    closed->Ust.Tipi = TFatTip::ftKapali;
    EXPECT_TRUE(Check(*closed));
    EXPECT_TRUE(form.Hatalar().empty());
}

// The total of 10 is small on purpose: the refusal comes from the missing row and not from the
// amount.
TEST_F(CustomerRisk, ACustomerWithoutARiskRowIsRefused)
{
    auto doc = Make(TAltFat::afSIrs, 10, "C2");
    EXPECT_FALSE(doc->MusteriRiskKontrol(true, false, u"C2"_s, TFatTip::ftBos, false));
    EXPECT_EQ(Messages(), u"C2 "_s + Text(3203) + u"\r\n"_s + Text(3202));
}

TEST_F(CustomerRisk, WithoutTheFunctionTheCardsBalancesDecideAndAnOrderIsOnlyWarned)
{
    Exec(Ornek, u"DROP FUNCTION CARISKBUL;"
                "UPDATE TBLCASABIT SET RISK_SINIRI = 100, TEMINATI = 20 WHERE CARI_KOD = 'C1'"_s);
    // Passing and warning are separate outcomes, since an order over the limit does both.
    struct Case {
        TAltFat kind;
        double total;
        bool passes;
        bool warned;
    };
    // Limit and security together allow 120, so 110 passes quietly and 150 is 30 too much: an
    // invoice is refused, an order goes through with the warning.
    for (const Case& c : {Case{TAltFat::afSFat, 110, true, false}, Case{TAltFat::afSFat, 150, false, true},
                          Case{TAltFat::afSSip, 150, true, true}}) {
        // The form keeps the items of earlier cases, so each case looks only at those added after
        // this index.
        const std::size_t from = form.Hatalar().size();
        auto doc = Make(c.kind, c.total);
        // The document carries its own copy of the card's figures, which Make doesn't fill.
        doc->Ust.Cari.RISK_SINIRI = 100;
        doc->Ust.Cari.TEMINATI = 20;
        EXPECT_EQ(Check(*doc), c.passes) << c.total;
        EXPECT_EQ(Messages(from).startsWith(Text(969)), c.warned) << Messages(from).toStdString();
    }
    EXPECT_TRUE(Messages().contains(Text(968) + u"  -30"_s)) << Messages().toStdString();
}

TEST_F(CustomerRisk, TheDynamicCheckCountsTheSavedOrderOnce)
{
    Exec(Ornek, u"INSERT INTO TBLSIPAMAS (FTIRSIP, FATIRS_NO, CARI_KODU, GENELTOPLAM) VALUES ('6', 'F1', 'C1', 150)"_s);
    auto order = Make(TAltFat::afSSip, 150);
    EXPECT_TRUE(Check(*order)); // the order's total waits for its rows
    // The saved order brings the risk from -100 to 50, which is over the limit.
    EXPECT_FALSE(order->DinamikRiskKontrol());

    Exec(Ornek, u"UPDATE TBLSIPAMAS SET GENELTOPLAM = 80"_s);
    auto smaller = Make(TAltFat::afSSip, 80);
    EXPECT_TRUE(Check(*smaller));
    // The stored 80 gives -20 and passes. Adding the document's own 80 to the saved one would give
    // 60 and refuse it.
    EXPECT_TRUE(smaller->DinamikRiskKontrol());
}

TEST_F(CustomerRisk, ACustomerUnderItsLimitGetsItsHeadroomLaterInTheTotals)
{
    Exec(Ornek, u"UPDATE TBLCARISK SET FATRISKDAVRAN = 2;"
                "INSERT INTO TBLKOSGENEL (KOSUL_KOD, BASLANGICTAR, RISKSIZICINVADE) VALUES ('K1', '2024-01-01', 15)"_s);
    // Run once without and once with a payment plan code; with a plan the amount isn't split by
    // risk.
    for (const bool planned : {false, true}) {
        // The total starts at 0 because ToplamOlustur works it out from the line, 1 at 150.
        auto doc = Make(TAltFat::afSFat, 0);
        doc->Ust.KosulKodu = u"K1"_s;
        doc->Ust.OdemeGunu = 10;
        if (planned)
            doc->Ust.OdeKod = u"P1"_s;
        TGnlKalem line;
        line.STra_KOD = u"S1"_s;
        line.STra_GCMIK = 1;
        line.STra_BF = 150;
        line.Yed_Bf = 150;
        line.STra_ODEGUN = 10;
        doc->Kalemler()->KalemEkleDuzelt(&line, nullptr, true);
        doc->QJDVal[core::QJDIndex(core::TQJDType::ndstTutar)] = 2;
        doc->QJDVal[core::QJDIndex(core::TQJDType::ndstFiyat)] = 2;
        doc->ToplamOlustur(false, false);
        ASSERT_DOUBLE_EQ(doc->Ust.GenelToplam, 150);

        EXPECT_TRUE(Check(*doc));
        EXPECT_EQ(doc->Ust.RiskYapisi.ArtiVade, 15);
        EXPECT_DOUBLE_EQ(doc->Ust.RiskYapisi.RiskDegeri, 100);
        EXPECT_EQ(doc->RiskAsanlariVadele(), !planned);

        // The totals are built a second time because the check has only now filled RiskYapisi with
        // the 15 extra days and the headroom of 100.
        doc->ToplamOlustur(false, false);
        std::map<int, double> groups;
        // Adds up the amounts by due day and skips empty nodes, so the comparison doesn't depend
        // on the order of the groups.
        for (int i = 0; i < doc->VadeTop->Count(); ++i)
            if (doc->VadeTop->GetNode(i)) {
                const auto* g = static_cast<const TVadeProje*>(doc->VadeTop->GetRecords(i));
                groups[g->VadeGunu] += g->Tutar;
            }
        // Without the split the document keeps no groups of its own here.
        const std::map<int, double> expected =
            planned ? std::map<int, double>{} : std::map<int, double>{{10, 50}, {25, 100}};
        // Of the 150, the 100 within the limit falls due after 10 + 15 = 25 days and the 50 above
        // it after the usual 10.
        EXPECT_EQ(groups, expected) << planned;
    }
}

} // namespace
