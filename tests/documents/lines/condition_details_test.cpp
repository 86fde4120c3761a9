// Condition details of document lines: the detail chosen for a line, the additional details merged into it, its
// price and rates, the condition-policy script and its view objects, and the turnover discount.
#include "documents/lines/condition_policy.h"
#include "documents/lines/conditions.h"
#include "documents/lines/rules_fixture.h"

#include "core/messages.h"
#include "core/sql_dialect.h"
#include "documents/lines/document.h"
#include "documents/lines/lines.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

const QString Ornek = u"ORNEK"_s;
const auto Haziran15 = platform::TDateTime::FromDate(2024, 6, 15);

class ConditionDetails : public documents_test::RulesFixture {
protected:
    void SetUp() override
    {
        RulesFixture::SetUp();
        prm.FiyatlarListeden = u'H';
        fat = Make(TAltFat::afSFat, u"F1"_s, u"C1"_s);
        fat->Ust.Tarih = Haziran15;
    }
    // The engine, made on first use: it reads the policy script when it is made, once per process.
    TKosul& K()
    {
        if (!kosul)
            kosul = std::make_unique<TKosul>(fat.get());
        return *kosul;
    }
    static TGnlKalem Kalem(const QString& item, const QString& group = u"G1"_s, double price = 100)
    {
        TGnlKalem k;
        k.STra_KOD = item;
        k.STOK_GRKOD = group;
        k.STra_GCMIK = 1;
        k.STra_BF = price;
        k.Fiyatlar[1] = price;
        return k;
    }
    TKosulDetay Detay(const QString& code, const TGnlKalem& line, std::int16_t days = 0)
    {
        EXPECT_TRUE(K().Hazirla(code, *fat));
        return K().DetayVer(&line, days, Haziran15, Haziran15, 3, false, QString(), 0, false);
    }
    static std::vector<double> Rates(const TIskontolar& r) { return {r.begin(), r.end()}; }

    std::unique_ptr<TGnlFat> fat;
    std::unique_ptr<TKosul> kosul;
};

TEST_F(ConditionDetails, TheItemsOpenDetailBeatsItsGroupsAndTheNewestStartWins)
{
    Exec(Ornek, uR"(
        INSERT INTO TBLKOSULMAS (KOSUL_KOD, URUNKISITLA) VALUES ('ANA', 'H'), ('KISIT', 'E');
        INSERT INTO TBLKOSDETAY (KOSUL_KOD, BASLANGICTARIHI, BITISTARIHI, STOKKODU, RAPORKODU, DEGERI, KAPATILMIS)
        VALUES ('ANA', '2024-03-01', NULL, 'ST1', NULL, 10, 'H'),
               ('ANA', '2024-06-01', NULL, 'ST1', NULL, 20, 'H'),
               ('ANA', '2024-06-10', NULL, 'ST1', NULL, 40, 'E'),
               ('ANA', '2024-07-01', NULL, 'ST1', NULL, 50, 'H'),
               ('ANA', '2024-06-05', NULL, NULL, 'G1', 30, 'H'),
               ('KISIT', '2024-01-01', NULL, 'ST1', NULL, 60, 'H'))"_s);
    const struct {
        const char* code;
        const char* item;
        const char* group;
        double rate; // the detail's first rate
        std::uint8_t list;
    } cases[] = {
        {"ANA", "ST1", "G1", 20, 0}, // the item before its group; June before March; closed and later ones not
        {"ANA", "ST2", "G1", 30, 0}, // the group's detail
        {"ANA", "ST2", "G9", 0, 3},  // none: the null detail with the given list price number
        {"KISIT", "ST1", "G1", 60, 0},
    };
    for (const auto& c : cases) {
        const TKosulDetay d = Detay(QLatin1String(c.code), Kalem(QLatin1String(c.item), QLatin1String(c.group)));
        EXPECT_EQ(d.IskOranlari[0], c.rate) << c.code << ' ' << c.item;
        if (c.list) {
            EXPECT_EQ(d.ListeFiyat, c.list) << c.item;
        }
    }
    // A condition that restricts its items has no detail for another one.
    try {
        Detay(u"KISIT"_s, Kalem(u"ST2"_s));
        ADD_FAILURE() << "no detail fits";
    } catch (const KosulException& e) {
        EXPECT_EQ(e.Message(), core::MesajGetir({core::Module::Fatura, 2436}));
    }
    // By report code only (mode 8): the first detail whose stored relation the item meets.
    Exec(Ornek, uR"(
        INSERT INTO TBLKOSULMAS (KOSUL_KOD, URUNKISITLA, KOSRAPORKODU) VALUES ('ILISKI', 'E', 8);
        INSERT INTO TBLSTSABITKOSILISKI (STOK_KODU, GRUP) VALUES ('ST1', 'A'), ('ST2', 'B');
        INSERT INTO TBLKOSDETAY (KOSUL_KOD, BASLANGICTARIHI, RAPORKODU, STOKILISKI, DEGERI) VALUES
            ('ILISKI', '2024-02-01', 'R1', 'GRUP = ''C''', 70), ('ILISKI', '2024-01-01', 'R2', 'GRUP = ''A''', 80))"_s);
    EXPECT_EQ(Detay(u"ILISKI"_s, Kalem(u"ST1"_s)).IskOranlari[0], 80);
    EXPECT_THROW(Detay(u"ILISKI"_s, Kalem(u"ST2"_s)), KosulException);
    // By date first, the group's later detail comes before the item's.
    Set("FATURA", "TARIHEGOREKOSULSIRALA");
    EXPECT_EQ(Detay(u"ANA"_s, Kalem(u"ST1"_s)).IskOranlari[0], 30);
}

TEST_F(ConditionDetails, AdditionalDetailsCascadeOrCombineByTheirEntry)
{
    Exec(Ornek, uR"(
        INSERT INTO TBLKOSULMAS (KOSUL_KOD, EKKOSULTOPLA, PESISKHANGISATISK) VALUES ('ANA', 'E', 3), ('EK1', 'H', 0);
        INSERT INTO TBLKOSDETAY (KOSUL_KOD, BASLANGICTARIHI, STOKKODU, DEGERI, ISKORAN2, ISKORAN3, VADEGUNU) VALUES
            ('ANA', '2024-01-01', 'ST1', 10, 2, 9, 30), ('EK1', '2024-01-01', 'ST1', 5, 4, 0, 15);
        INSERT INTO TBLKOSULEK (KODTURU, KOD, BASLANGICTAR, KOSUL_KOD, HANGIBILGILER, ILAVESEKLI, ISKTOPLAMSEKLI)
        VALUES (1, 'C1', '2024-01-01', 'EK1', 2, 4, 1), (1, 'C2', '2024-01-01', 'EK1', 2, 4, 2))"_s);
    // Cascaded: 10 and 5 make 14.5; the cash discount's slot 3 stays 0; the due days add up.
    const TKosulDetay kademeli = Detay(u"ANA"_s, Kalem(u"ST1"_s));
    EXPECT_NEAR(kademeli.IskOranlari[0], 14.5, 1e-9);
    EXPECT_NEAR(kademeli.IskOranlari[1], 5.92, 1e-9);
    EXPECT_EQ(kademeli.IskOranlari[2], 0);
    EXPECT_EQ(kademeli.Vade, 45);
    // By the combination rule (adding) for the second customer.
    fat->Ust.Cari.Kod = u"C2"_s;
    const TKosulDetay normal = Detay(u"ANA"_s, Kalem(u"ST1"_s));
    EXPECT_EQ(Rates(normal.IskOranlari), (std::vector<double>{15, 6, 0, 0, 0, 0}));
    EXPECT_EQ(TKDetay::IskKademele(10, 5), 14.5);
}

TEST_F(ConditionDetails, PricesTakeTheDueDateDiscountAndNetRates)
{
    Exec(Ornek, uR"(
        INSERT INTO TBLKOSULMAS (KOSUL_KOD, VADEISKVEYAFAIZ, FIYATTANDUSULSUN, KOSTABFIATNETLES) VALUES
            ('VADE', 'E', 'E', 'H'), ('NET', 'H', 'H', 'E'), ('NETT', 'H', 'H', 'E');
        INSERT INTO TBLKOSDETAY (KOSUL_KOD, BASLANGICTARIHI, STOKKODU, VADEGUNU, PESISKORAN, ORANTUTAR, DEGERI, ISKORAN2,
                                 ISKORAN3, ISKORAN4, LISTEFIATI, FIATTARIHI) VALUES
            ('VADE', '2024-01-01', 'ST1', 60, 0.1, NULL, 0, 0, 0, 0, 1, NULL),
            ('NET', '2024-01-01', 'ST1', 0, 0, NULL, 10, 5, 0, 2, 1, '2024-02-01'),
            ('NETT', '2024-01-01', 'ST1', 0, 0, 'T', 3, 10, 0, 0, 1, NULL);
        UPDATE TBLKOSDETAY SET MALFSTOKKODU = 'MF1', MALFMIKTAR1 = 10, MALFAZLASI1 = 1 WHERE KOSUL_KOD = 'VADE';
        INSERT INTO TBLSTSABIT (STOK_KODU, SATIS_FIAT1, PAY_1, PAYDA_1, FIAT_BIRIMI) VALUES ('MF1', 15, 12, 1, '2'))"_s);
    // Paid 30 days before the detail's 60 at 0.1 a day; a detail without a price date takes the given one.
    const TKosulDetay vade = Detay(u"VADE"_s, Kalem(u"ST1"_s), 30);
    EXPECT_NEAR(vade.KalemBrutFiyat, 97, 1e-9);
    EXPECT_EQ(vade.FiyatTarihi, Haziran15);
    // The free goods of another item take that item's card price, in the unit its card prices.
    EXPECT_EQ(vade.KalemMFBrutFiyat, 15 * 12);
    // Net prices fold every rate into the price, the first as an amount where it is one, and clear them.
    const TKosulDetay net = Detay(u"NET"_s, Kalem(u"ST1"_s));
    EXPECT_NEAR(net.KalemBrutFiyat, 83.79, 1e-9);
    EXPECT_EQ(Rates(net.IskOranlari), (std::vector<double>(6, 0)));
    EXPECT_EQ(net.FiyatTarihi, platform::TDateTime::FromDate(2024, 2, 1));
    EXPECT_NEAR(Detay(u"NETT"_s, Kalem(u"ST1"_s)).KalemBrutFiyat, 87.3, 1e-9);
}

TEST_F(ConditionDetails, RangeTiersGoIntoTheirSlot)
{
    TKosulDetay d;
    d.IskOranlari = {1, 2, 3, 0, 0, 0};
    d.DetayRangeIskonto.Varmi = true;
    d.DetayRangeIskonto.MiktarmiTutarmi = u'T';
    d.DetayRangeIskonto.Degerler = {100, 200, 0};
    d.DetayRangeIskonto.Iskler = {5, 8, 0, 0, 0, 0};
    const struct {
        std::uint8_t slot;
        double quantity;
        std::vector<double> rates;
    } cases[] = {
        {2, 150, {0, 5, 0, 0, 0, 0}}, // tier 1 alone, in slot 2
        {2, 250, {0, 8, 0, 0, 0, 0}}, // tier 2
        {2, 50, {1, 2, 3, 0, 0, 0}},  // no tier: the detail's rates
        {7, 150, {1, 2, 3, 0, 0, 0}}, // a stored slot outside 1 to 6 changes nothing
    };
    for (const auto& c : cases) {
        d.DetayRangeIskonto.HangiIsk = c.slot;
        TGnlKalem line = Kalem(u"ST1"_s, u"G1"_s, 1);
        line.STra_GCMIK = c.quantity;
        EXPECT_EQ(Rates(TKosul::DetayIskontolari(d, &line)), c.rates) << int(c.slot) << ' ' << c.quantity;
    }
}

// The master ANA uses the policy; the customer's additional condition EK1 gives a candidate of rate 5.
class ConditionPolicy : public ConditionDetails {
protected:
    void Tables(const QString& script)
    {
        Exec(Ornek, uR"(
            UPDATE TBLCARIPARAM SET C_YEDEK3 = 'E';
            INSERT INTO TBLKOSULMAS (KOSUL_KOD, EKKOSULTOPLA) VALUES ('ANA', 'E'), ('EK1', 'H');
            INSERT INTO TBLKOSDETAY (KOSUL_KOD, BASLANGICTARIHI, STOKKODU, DEGERI) VALUES
                ('ANA', '2024-01-01', 'ST1', 10), ('EK1', '2024-01-01', 'ST1', 5);
            INSERT INTO TBLKOSULEK (KODTURU, KOD, BASLANGICTAR, KOSUL_KOD, HANGIBILGILER, ILAVESEKLI, ISKTOPLAMSEKLI)
            VALUES (1, 'C1', '2024-01-01', 'EK1', 2, 4, 1))"_s);
        if (!script.isEmpty())
            Exec(Ornek, u"INSERT INTO TBLKOSSCRIPT (VBSCRIPT) VALUES ("_s + core::Trnk(script) + u")"_s);
    }
};

TEST_F(ConditionPolicy, TheScriptChoosesAmongTheCandidates)
{
    Tables(u"If KosulDetaylar.DetaySayisi = 1 Then<br>SonucDetay.IskOranlari(2) = KosulDetaylar.Detay(0)."
           u"IskOranlari(1) + 2<br>End If"_s);
    const TKosulDetay d = Detay(u"ANA"_s, Kalem(u"ST1"_s));
    EXPECT_EQ(d.IskOranlari[0], 10) << "a candidate is not merged";
    EXPECT_EQ(d.IskOranlari[1], 7);
    EXPECT_EQ(K().SonDetay().IskOranlari[1], 7);
}

TEST_F(ConditionPolicy, WithoutAScriptThePolicyCannotRun)
{
    Tables(QString());
    try {
        Detay(u"ANA"_s, Kalem(u"ST1"_s));
        ADD_FAILURE() << "the policy has no script";
    } catch (const KosulException& e) {
        EXPECT_EQ(e.Message(), core::MesajGetir({core::Module::Fatura, 2834}));
    }
}

TEST_F(ConditionPolicy, TheViewObjectsCheckIndexesAndWrites)
{
    TKosulDetay sonuc;
    sonuc.KalemBrutFiyat = 40;
    sonuc.KalemMFBrutFiyat = 12;
    std::vector<TKosulDetay> adaylar(1);
    const TGnlKalem line = Kalem(u"ST1"_s);
    const auto liste = std::make_shared<TKDetaylarCOM>(&line, K(), &sonuc, &adaylar);
    const auto result = liste->Get(u"SonucDetay"_s).ToObject();
    result->Put(u"IskOranlari"_s, {platform::Variant(2)}, platform::Variant(7.0));
    EXPECT_EQ(sonuc.IskOranlari[1], 7);
    EXPECT_EQ(result->Get(u"KalemMBrutFiyat"_s).ToDouble(), 12);
    EXPECT_EQ(result->Get(u"KalemStokKodu"_s).ToString(), u"ST1"_s);
    EXPECT_EQ(result->Get(u"BelgeCariKodu"_s).ToString(), u"C1"_s);
    try {
        result->Put(u"IskOranlari"_s, {platform::Variant(7)}, platform::Variant(1.0));
        ADD_FAILURE() << "index 7";
    } catch (const core::EAutomationError& e) {
        EXPECT_TRUE(e.Message().endsWith(u"1 6 arasında olmalı"_s)) << e.Message().toStdString();
    }
    const auto candidate = liste->Get(u"Detay"_s, {platform::Variant(0)}).ToObject();
    try {
        candidate->Put(u"Vade"_s, platform::Variant(3));
        ADD_FAILURE() << "a candidate is read-only";
    } catch (const core::EAutomationError& e) {
        EXPECT_EQ(e.Message(), u"Ek koşul detay bilgisine sahip nesnede bilgiler düzeltilemez"_s);
    }
    EXPECT_EQ(adaylar[0].Vade, 0);
    EXPECT_THROW(liste->Get(u"Detay"_s, {platform::Variant(1)}), platform::EDispatchError);
}

TEST_F(ConditionDetails, ATurnoverDiscountThatTheDatabaseCannotGiveIsRefused)
{
    Exec(Ornek, uR"(
        INSERT INTO TBLKOSULMAS (KOSUL_KOD, CIRODAKULLAN) VALUES ('CIRO', 'E');
        INSERT INTO TBLKOSGENEL (KOSUL_KOD, BASLANGICTAR, RANGEISK, MIKTUT, DEGER1, DEGER2) VALUES
            ('CIRO', '2024-01-01', 'E', 'T', 100, 500);
        INSERT INTO TBLKOSDETAY (KOSUL_KOD, BASLANGICTARIHI, STOKKODU, DEGERI, CIROISKDAHIL) VALUES
            ('CIRO', '2024-01-01', 'ST1', 0, 'E'))"_s);
    fat->Prm.MAL_FAZLASI_ISKONTOSU = u'E';
    const TGnlKalem line = Kalem(u"ST1"_s);
    Detay(u"CIRO"_s, line);
    ASSERT_TRUE(K().CiroUygulamasiVar(fat->Prm));
    try {
        K().GetCiroTopIsk(line, *fat);
        ADD_FAILURE() << "no turnover function";
    } catch (const KosulException& e) {
        EXPECT_TRUE(e.Message().startsWith(u"Ciro iskontosu hesaplanamadı"_s)) << e.Message().toStdString();
    }
    EXPECT_THROW(K().GetCiroMalFIsk(line, *fat), KosulException);
}

} // namespace
