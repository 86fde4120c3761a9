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
            ('VADE', 'E', 'E', 'H'), ('NET', 'H', 'H', 'E');
        INSERT INTO TBLKOSDETAY (KOSUL_KOD, BASLANGICTARIHI, STOKKODU, VADEGUNU, PESISKORAN, ORANTUTAR, DEGERI, ISKORAN2,
                                 ISKORAN3, ISKORAN4, LISTEFIATI, FIATTARIHI) VALUES
            ('VADE', '2024-01-01', 'ST1', 60, 0.1, NULL, 0, 0, 0, 0, 1, NULL),
            ('NET', '2024-01-01', 'ST1', 0, 0, NULL, 10, 5, 0, 2, 1, '2024-02-01');
        UPDATE TBLKOSDETAY SET MALFSTOKKODU = 'MF1', MALFMIKTAR1 = 10, MALFAZLASI1 = 1 WHERE KOSUL_KOD = 'VADE';
        INSERT INTO TBLSTSABIT (STOK_KODU, SATIS_FIAT1, PAY_1, PAYDA_1, FIAT_BIRIMI) VALUES ('MF1', 15, 12, 1, '2'))"_s);
    // Paid 30 days before the detail's 60 at 0.1 a day; a detail without a price date takes the given one.
    const TKosulDetay vade = Detay(u"VADE"_s, Kalem(u"ST1"_s), 30);
    EXPECT_NEAR(vade.KalemBrutFiyat, 97, 1e-9);
    EXPECT_EQ(vade.FiyatTarihi, Haziran15);
    // The free goods of another item take that item's card price, in the unit its card prices.
    EXPECT_EQ(vade.KalemMFBrutFiyat, 15 * 12);
    // Net prices fold the rates into the price and clear them.
    const TKosulDetay net = Detay(u"NET"_s, Kalem(u"ST1"_s));
    EXPECT_NEAR(net.KalemBrutFiyat, 85.5, 1e-9);
    EXPECT_EQ(Rates(net.IskOranlari), (std::vector<double>(6, 0)));
    EXPECT_EQ(net.FiyatTarihi, platform::TDateTime::FromDate(2024, 2, 1));
}

TEST_F(ConditionDetails, NetPricesFoldTheFirstThreeDiscountsOnly)
{
    // Six rates on a price of 100: rates 1 to 3 cascade into one rate (10, 5 and 4 make 17.92), or as amounts
    // their sum comes off; rates 4 to 6 are cleared with the others and take nothing off.
    const struct {
        const char* rates;
        double percent;
        double amount;
    } cases[] = {
        {"10, 5, 4, 3, 2, 1", 82.08, 81},
        {"3, 10, 0, 20, 0, 0", 87.3, 87},
        {"0, 0, 0, 7, 8, 9", 100, 100},
        {"50, 25, 10, 0, 0, 0", 33.75, 15},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case under codes of its own: the engine keeps the conditions it has read.
        const QString percentCode = u"NET%1"_s.arg(++n);
        const QString amountCode = u"NETT%1"_s.arg(n);
        Exec(Ornek, uR"(
            INSERT INTO TBLKOSULMAS (KOSUL_KOD, VADEISKVEYAFAIZ, FIYATTANDUSULSUN, KOSTABFIATNETLES)
            VALUES ('%1', 'H', 'H', 'E'), ('%2', 'H', 'H', 'E');
            INSERT INTO TBLKOSDETAY (KOSUL_KOD, BASLANGICTARIHI, STOKKODU, ORANTUTAR, DEGERI, ISKORAN2, ISKORAN3,
                                     ISKORAN4, ISKORAN5, ISKORAN6, LISTEFIATI)
            VALUES ('%1', '2024-01-01', 'ST1', NULL, %3, 1), ('%2', '2024-01-01', 'ST1', 'T', %3, 1))"_s.arg(
                        percentCode, amountCode, QLatin1String(c.rates)));
        const TKosulDetay percent = Detay(percentCode, Kalem(u"ST1"_s));
        const TKosulDetay amount = Detay(amountCode, Kalem(u"ST1"_s));
        EXPECT_NEAR(percent.KalemBrutFiyat, c.percent, 1e-9) << c.rates;
        EXPECT_NEAR(amount.KalemBrutFiyat, c.amount, 1e-9) << c.rates;
        EXPECT_EQ(Rates(percent.IskOranlari), (std::vector<double>(6, 0))) << c.rates;
        EXPECT_EQ(Rates(amount.IskOranlari), (std::vector<double>(6, 0))) << c.rates;
    }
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

TEST_F(ConditionPolicy, TheScriptReadsTheDatabaseThroughVrnDB)
{
    Tables(u"VrnDB.SQL.Add \"SELECT COUNT(*) AS N FROM TBLKOSDETAY\"<br>VrnDB.Open<br>"
           u"SonucDetay.IskOranlari(3) = VrnDB.FieldByName(\"n\").AsInteger + Len(VrnDB.Password)"_s);
    EXPECT_EQ(Detay(u"ANA"_s, Kalem(u"ST1"_s)).IskOranlari[2], 2);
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

// A customer's movements since the general condition's start of 1 January: CIR1 has its own turnover detail,
// CIR2 comes in through its group G1 (and code K1), CIR3 is covered by no detail and CIR4's own detail, which
// is not marked for turnover, beats its group's. The line being priced is already stored as OWN.
class TurnoverDiscounts : public ConditionDetails {
protected:
    void SetUp() override
    {
        ConditionDetails::SetUp();
        Exec(Ornek, uR"(
            INSERT INTO TBLKOSULMAS (KOSUL_KOD, CIRODAKULLAN, CIROMAXISKORAN) VALUES ('CIRO', 'E', 50);
            INSERT INTO TBLKOSGENEL (KOSUL_KOD, BASLANGICTAR, RANGEISK, MIKTUT, DEGER1, DEGER2) VALUES
                ('CIRO', '2024-01-01', 'E', 'M', 5, 20);
            INSERT INTO TBLKOSDETAY (KOSUL_KOD, BASLANGICTARIHI, BITISTARIHI, STOKKODU, RAPORKODU, CIROISKDAHIL,
                                     KAPATILMIS) VALUES
                ('CIRO', '2024-01-01', NULL, 'CIR1', NULL, 'E', 'H'), ('CIRO', '2024-01-01', NULL, NULL, 'G1', 'E', 'H'),
                ('CIRO', '2024-01-01', NULL, NULL, 'K1', 'E', 'H'), ('CIRO', '2024-01-01', NULL, 'CIR4', NULL, 'H', 'H'),
                ('CIRO', '2024-01-01', NULL, NULL, 'G3', 'E', 'E'), ('CIRO', '2023-01-01', '2023-12-31', NULL, 'K3', 'E', 'H');
            INSERT INTO TBLSTSABIT (STOK_KODU, GRUP_KODU, KOD_1) VALUES ('CIR1', 'G9', 'K9'), ('CIR2', 'G1', 'K1'),
                ('CIR3', 'G3', 'K3'), ('CIR4', 'G1', 'K1');
            INSERT INTO TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, TIPI) VALUES ('2', 'IADE', 'C1', 4), ('2', 'ALIS', 'C1', 2);
            INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_HTUR, STHAR_ACIKLAMA,
                                  STHAR_TARIH, STHAR_GCMIK, STHAR_BF, EKALAN1, ONAYTIPI, IRSALIYE_NO) VALUES
                ('CIR1', 'F1', '1', 'C', 'J', 'C1', '2024-02-01', 10, 20, NULL, 'A', NULL),
                ('CIR2', 'I1', '3', 'C', 'H', 'C1', '2024-03-01', 5, 10, NULL, NULL, 'I1'),
                ('CIR1', 'IADE', '2', 'G', 'L', 'C1', '2024-04-01', 2, 20, NULL, 'A', NULL),
                ('CIR1', 'OWN', '1', 'C', 'J', 'C1', '2024-06-15', 3, 20, NULL, 'A', NULL),
                ('CIR1', 'MF', '1', 'C', 'J', 'C1', '2024-05-01', 4, 20, 'PRIM', 'A', NULL),
                ('CIR1', 'F2', '1', 'C', 'J', 'C2', '2024-02-01', 100, 20, NULL, 'A', NULL),
                ('CIR1', 'ESKI', '1', 'C', 'J', 'C1', '2023-12-15', 100, 20, NULL, 'A', NULL),
                ('CIR1', 'ONAY', '1', 'C', 'J', 'C1', '2024-02-01', 100, 20, NULL, 'I', NULL),
                ('CIR1', 'ALIS', '2', 'G', 'J', 'C1', '2024-02-01', 100, 20, NULL, 'A', NULL),
                ('CIR3', 'F3', '1', 'C', 'J', 'C1', '2024-02-01', 100, 20, NULL, 'A', NULL),
                ('CIR4', 'F4', '1', 'C', 'J', 'C1', '2024-02-01', 100, 20, NULL, 'A', NULL),
                ('CIR2', 'IRS', '3', 'C', 'H', 'C1', '2024-02-01', 100, 10, NULL, 'A', 'IRS'),
                ('CIR2', 'FIRS', '1', 'C', 'J', 'C1', '2024-02-10', 1, 10, NULL, 'A', 'IRS'),
                ('CIR1', 'PF', '1', 'C', 'E', 'C1', '2024-02-10', 0, 15, NULL, 'A', NULL);
            INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_HTUR, STHAR_ACIKLAMA,
                                    STHAR_TARIH, STHAR_GCMIK, STHAR_BF, FIRMA_DOVTUT) VALUES
                ('CIR1', 'S1', '6', 'C', 'H', 'C1', '2024-02-01', 7, 20, 0),
                ('CIR2', 'S2', '6', 'C', 'K', 'C1', '2024-02-01', 9, 10, 3))"_s);
        own = Value(Ornek, u"SELECT INCKEYNO FROM TBLSTHAR WHERE FISNO = 'OWN'"_s).toInt();
    }
    double Ciro(int mode, int measure, int orders, int bonus)
    {
        return Value(Ornek, u"SELECT DBO.CIROISKONTOBUL('C1', 'CIRO', '2024-01-01', '2024-01-01', %1, %2, 0, %3, %4, "
                            u"%5, 'PRIM')"_s.arg(mode)
                                .arg(own)
                                .arg(measure)
                                .arg(orders)
                                .arg(bonus))
            .toDouble();
    }
    int own = 0;
};

TEST_F(TurnoverDiscounts, TheFunctionNetsTheCustomersSalesOfTheConditionsItems)
{
    const struct {
        int mode, measure, orders, bonus;
        double expected;
    } cases[] = {
        // invoice 10 + waybill 5 - return 2, the invoiced waybill by its invoice's 1; by amount 200 + 50 - 40 + 10
        // and the price-difference row's 15
        {1, 1, 0, 1, 14},
        {1, 0, 0, 1, 235},
        {1, 2, 0, 1, 235},
        {1, 1, 0, 0, 18}, // the free-goods line counts when the switch is off
        // orders: 7, and of the closed line what was delivered (3), less the return
        {1, 1, 1, 1, 8},
        {1, 0, 1, 1, 130},
        // by the stock card's first code the same items (K1 for CIR2); K3's detail ended, G3's is closed
        {2, 1, 0, 1, 14},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Ciro(c.mode, c.measure, c.orders, c.bonus), c.expected)
            << c.mode << ' ' << c.measure << ' ' << c.orders << ' ' << c.bonus;
}

TEST_F(TurnoverDiscounts, TheFreeGoodsAreWhatTheTurnoverLeavesUnderTheSecondThreshold)
{
    prm.MAL_FAZLASI_ISKONTOSU = u'E';
    fat->Prm.MAL_FAZLASI_ISKONTOSU = u'E';
    Set("CIROPRIMI", "MALFAZLASI", "PRIM"); // the turnover leaves out the free-goods lines of this text
    for (const auto kind : {core::TQJDType::ndstMiktar, core::TQJDType::ndstTutar, core::TQJDType::ndstOran})
        fat->QJDVal[core::QJDIndex(kind)] = 2;
    TGnlKalem line = Kalem(u"CIR1"_s, u"G9"_s, 20);
    line.STra_GCMIK = 10;
    line.IncKeyNo = own;
    const struct {
        const char* measure;
        double threshold;
        double turnover, free;
    } cases[] = {
        {"M", 20, 14, 5},      // half of the 10 bought, under the 6 left
        {"M", 17, 14, 3},      // only the 3 left
        {"M", 10, 14, 0},      // past the threshold
        {"T", 300, 235, 3.25}, // 65 left is worth 3.25 at 20, under half the line's 200
        {"T", 400, 235, 5},    // half the line's worth
    };
    for (const auto& c : cases) {
        Exec(Ornek, u"UPDATE TBLKOSGENEL SET MIKTUT = '%1', DEGER2 = %2 WHERE KOSUL_KOD = 'CIRO'"_s
                        .arg(QLatin1String(c.measure))
                        .arg(c.threshold));
        Detay(u"CIRO"_s, line);
        ASSERT_TRUE(K().CiroUygulamasiVar(fat->Prm));
        EXPECT_DOUBLE_EQ(K().GetCiroTopIsk(line, *fat), c.turnover) << c.measure << ' ' << c.threshold;
        EXPECT_DOUBLE_EQ(K().GetCiroMalFIsk(line, *fat), c.free) << c.measure << ' ' << c.threshold;
    }
    // A purchase invoice asks for no turnover.
    auto alis = Make(TAltFat::afAFat, u"A1"_s, u"C1"_s);
    EXPECT_EQ(K().GetCiroTopIsk(line, *alis), 0);
}

} // namespace
