// Sales conditions of a document: the master and general read for its code, the additional conditions that
// apply to its header, the rules that combine them, and the cached condition-policy script.
#include "documents/lines/conditions.h"
#include "documents/lines/rules_fixture.h"

#include "documents/lines/document.h"
#include "documents/lines/lines.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

// Each test stores condition rows, makes a sales invoice, builds a TKosul engine on it and calls
// Hazirla with a condition code; what Hazirla read is then checked through KosulMas, KosulGenel
// and GetIlave. The rows have to be stored before Hazirla, because that call looks up the master,
// the general and the additional conditions for the document's header. GeneralDiscounts goes one
// step further: it adds lines and asks the prepared engine for the six header discounts. The
// policy script follows another path, since it is read when an engine is made and then kept for
// the whole process.
const QString Ornek = u"ORNEK"_s;

class Conditions : public documents_test::RulesFixture {
protected:
    // The header date and the customer's code and group decide which stored rows apply, so the
    // tests choose their start and end dates around 15 June 2024. A test that needs another group
    // changes it before calling Hazirla.
    std::unique_ptr<TGnlFat> Belge(const QString& customer = u"C1"_s)
    {
        auto fat = Make(TAltFat::afSFat, u"F1"_s, customer);
        fat->Ust.Tarih = platform::TDateTime::FromDate(2024, 6, 15);
        fat->Ust.Cari.Grup_Kodu = u"G1"_s;
        return fat;
    }
    std::array<double, 3> Oranlar(const TKosul& kosul) const { return kosul.KosulGenel().IskOran; }
};

TEST_F(Conditions, WithoutACodeTheDocumentGetsTheNullMasterAndGeneral)
{
    // This row fits the customer and the date, so the count of 0 at the end shows that an empty
    // code takes no additional conditions.
    Exec(Ornek, uR"(
        INSERT INTO TBLKOSULEK (KODTURU, KOD, BASLANGICTAR, KOSUL_KOD, HANGIBILGILER, ILAVESEKLI, ISKTOPLAMSEKLI)
            VALUES (1, 'C1', '2024-01-01', 'EK1', 1, 4, 2))"_s);
    // The null master has no stored row to read, so its separate VAT record and its split by due
    // dates come from these two parameters. For the split, 'K' counts as on.
    prm.KDV_AYRILSIN = u'E';
    prm.CARIDE_BOLUNSUN = u'K';
    auto fat = Belge();
    TKosul kosul(fat.get());
    // An empty code is a valid state: Hazirla succeeds and leaves null objects that can be read
    // without a check.
    EXPECT_TRUE(kosul.Hazirla(QString(), *fat));
    EXPECT_TRUE(kosul.KosulMas().Kod.isEmpty());
    EXPECT_TRUE(kosul.KosulMas().KDVAyriKayit);
    EXPECT_TRUE(kosul.KosulMas().VadelereBolunsun);
    EXPECT_FALSE(kosul.KosulMas().SipFiyatGuncellensin);
    EXPECT_EQ(Oranlar(kosul), (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(kosul.KosulGenel().ListeFiyat, 1);
    EXPECT_EQ(kosul.GetIlaveCount(), 0);
}

TEST_F(Conditions, TheMasterAndTheNewestOpenGeneralAreRead)
{
    Exec(Ornek, uR"(
        INSERT INTO TBLKOSTIPMAS (KOSTIPKODU, ACIKLAMA, ONCELIK) VALUES ('KAMP', 'Kampanya', 4);
        INSERT INTO TBLKOSULMAS (KOSUL_KOD, ACIKLAMA, URUNKISITLA, VADEISKVEYAFAIZ, PESISKHANGIISK, CIROMAXISKORAN,
                                 KOSTIPKODU) VALUES ('ANA', 'Ana koşul', 'E', NULL, 2, 0, 'KAMP');
        UPDATE TBLCARIPARAM SET C_YEDEK3 = 'E';
        INSERT INTO TBLKOSGENEL (KOSUL_KOD, BASLANGICTAR, BITISTAR, ISKORANI, ISKORANI2, LISTEFIATI, KAPATILMIS) VALUES
            ('ANA', '2024-01-01', NULL, 10, 2, 3, 'H'),
            ('ANA', '2024-05-01', '2024-06-01', 20, 0, 0, 'H'),
            ('KAP', '2024-01-01', NULL, 7, 0, 0, 'E'))"_s);
    auto fat = Belge();
    TKosul kosul(fat.get());
    EXPECT_TRUE(kosul.Hazirla(u"ANA"_s, *fat));
    const TKosulMas& mas = kosul.KosulMas();
    EXPECT_EQ(mas.Kod, u"ANA"_s);
    EXPECT_TRUE(mas.UrunKisitla);
    // VADEISKVEYAFAIZ is stored as NULL and is read as 'E'.
    EXPECT_EQ(mas.IskMiFaizMi, u'E');
    EXPECT_EQ(mas.PesinGenelIsk, 2);
    // A stored maximum of 0 is read as 100, so it means no limit rather than no turnover discount.
    EXPECT_EQ(mas.CiroMaxIskOran, 100);
    // This comes from C_YEDEK3 of the customer parameters, not from the condition's own row.
    EXPECT_TRUE(mas.KosulPolitikaKullan);
    EXPECT_FALSE(mas.KosulPolitikaEkKosulBaglanmasin);
    // The text and the priority of 4 belong to the type row KAMP, reached through the master's
    // KOSTIPKODU.
    EXPECT_EQ(mas.KosulTipiAcik, u"Kampanya"_s);
    EXPECT_EQ(mas.KosulOnceligi, 4);
    // The May general ended before the date; the January one holds.
    EXPECT_EQ(Oranlar(kosul), (std::array<double, 3>{10, 2, 0}));
    EXPECT_EQ(kosul.KosulGenel().ListeFiyat, 3);

    // A closed general counts as none.
    EXPECT_TRUE(kosul.Hazirla(u"KAP"_s, *fat));
    // KAP has no master row either, and Hazirla still succeeds. The engine is the one that held
    // ANA, so this also shows that nothing of the earlier condition stays behind.
    EXPECT_TRUE(kosul.KosulMas().Kod.isEmpty());
    EXPECT_EQ(Oranlar(kosul), (std::array<double, 3>{0, 0, 0}));
}

TEST_F(Conditions, AdditionalGeneralsCombineByTheirRule)
{
    // EKKOSULTOPLA on ANA lets the additional conditions be combined with it. In TBLKOSULEK a
    // KODTURU of 1 matches the customer's code and 2 the customer's group; HANGIBILGILER is 1 for
    // the general, 2 for the detail and 3 for both. EK3's rates of 50 would stand out in any sum
    // that wrongly took it in.
    Exec(Ornek, uR"(
        INSERT INTO TBLKOSULMAS (KOSUL_KOD, EKKOSULTOPLA) VALUES ('ANA', 'E'), ('EK1', 'H'), ('EK2', 'H'), ('EK3', 'H');
        INSERT INTO TBLKOSGENEL (KOSUL_KOD, BASLANGICTAR, ISKORANI, ISKORANI2, ISKORANI3, VADEGUNU) VALUES
            ('ANA', '2024-01-01', 10, 2, 0, 30),
            ('EK1', '2024-01-01', 5, 0, 0, 15),
            ('EK2', '2024-01-01', -3, 4, 0, 0),
            ('EK3', '2024-01-01', 50, 50, 50, 0);
        INSERT INTO TBLKOSULEK (KODTURU, KOD, BASLANGICTAR, BITISTAR, KOSUL_KOD, HANGIBILGILER, ILAVESEKLI,
                                ISKTOPLAMSEKLI) VALUES
            (1, 'C1', '2024-01-01', NULL, 'EK1', 1, 4, 2),
            (2, 'G1', '2024-01-01', NULL, 'EK1', 1, 1, 2),
            (1, 'C2', '2024-01-01', NULL, 'EK2', 3, 3, 1),
            (1, 'C1', '2024-01-01', '2024-02-01', 'EK3', 1, 4, 2),
            (1, 'C9', '2024-01-01', NULL, 'EK3', 1, 4, 2))"_s);
    {
        // The customer's EK1 by adding; the group's row of the same code and kind is not kept; EK3 has ended.
        auto fat = Belge();
        TKosul kosul(fat.get());
        ASSERT_TRUE(kosul.Hazirla(u"ANA"_s, *fat));
        ASSERT_EQ(kosul.GetIlaveCount(), 1);
        EXPECT_EQ(kosul.GetIlave(0).KosulKodu, u"EK1"_s);
        EXPECT_EQ(kosul.GetIlave(0).IlaveSekli, TIlaveSekli::isNormalTopla);
        // Slot by slot 10 + 5 = 15 and 2 + 0 = 2. The due days add up in the same way, 30 + 15 =
        // 45.
        EXPECT_EQ(Oranlar(kosul), (std::array<double, 3>{15, 2, 0}));
        EXPECT_EQ(kosul.KosulGenel().VadeGunu, 45);
    }
    {
        // Both kinds of information: stored as a general and as a detail; a negative new rate makes the slot 0.
        auto fat = Belge(u"C2"_s);
        // Moves the customer out of G1, so that the group's EK1 row no longer fits and only C2's
        // own row is left.
        fat->Ust.Cari.Grup_Kodu = u"G2"_s;
        TKosul kosul(fat.get());
        ASSERT_TRUE(kosul.Hazirla(u"ANA"_s, *fat));
        // One stored row with HANGIBILGILER 3 becomes two entries, the general before the detail,
        // so the count is not the number of rows.
        ASSERT_EQ(kosul.GetIlaveCount(), 2);
        EXPECT_EQ(kosul.GetIlave(0).HangiBilgiler, THangiBilgiler::hbGenel);
        EXPECT_EQ(kosul.GetIlave(1).HangiBilgiler, THangiBilgiler::hbDetay);
        EXPECT_EQ(kosul.GetIlave(0).IskToplamSekli, TIskToplamSekli::tsKademeli);
        // Slot 1 adds -3 and becomes 0 instead of 7. Slot 2 is the plain sum 2 + 4 = 6 although
        // the row is marked tsKademeli; cascading would give 5.92, so for generals the ILAVESEKLI
        // rule decides.
        EXPECT_EQ(Oranlar(kosul), (std::array<double, 3>{0, 6, 0}));
    }
}

TEST_F(Conditions, AnUnknownStoredRuleEndsTheReadingAndKeepsTheRowsReadSoFar)
{
    // Both rows fit the same customer and differ only in their code. EK1 stays valid in every
    // case, which makes it the row that must survive.
    Exec(Ornek, uR"(
        INSERT INTO TBLKOSULMAS (KOSUL_KOD, EKKOSULUSTEYAZ) VALUES ('ANA', 'E');
        INSERT INTO TBLKOSULEK (KODTURU, KOD, BASLANGICTAR, KOSUL_KOD, HANGIBILGILER, ILAVESEKLI, ISKTOPLAMSEKLI)
            VALUES (1, 'C1', '2024-01-01', 'EK1', 2, 2, 1), (1, 'C1', '2024-01-01', 'EK2', 2, 2, 1))"_s);
    struct Case {
        const char* column;
        int value;
    };
    // Each value lies just outside the stored numbers that the other tests use: 1 to 3 for
    // HANGIBILGILER, 1 to 4 for ILAVESEKLI, 1 and 2 for ISKTOPLAMSEKLI.
    for (const Case& c : {Case{"HANGIBILGILER", 4}, {"ILAVESEKLI", 5}, {"ILAVESEKLI", 0}, {"ISKTOPLAMSEKLI", 3}}) {
        // The first UPDATE puts both rows back to valid values, so the bad value of the case
        // before does not linger and exactly one column is wrong at a time.
        Exec(Ornek, u"UPDATE TBLKOSULEK SET HANGIBILGILER = 2, ILAVESEKLI = 2, ISKTOPLAMSEKLI = 1; "
                    u"UPDATE TBLKOSULEK SET %1 = %2 WHERE KOSUL_KOD = 'EK2'"_s.arg(QLatin1String(c.column))
                        .arg(c.value));
        auto fat = Belge();
        TKosul kosul(fat.get());
        // A false result does not mean an empty list: the rows read before the bad one stay in the
        // engine, so a caller has to look at the result and not at the count.
        EXPECT_FALSE(kosul.Hazirla(u"ANA"_s, *fat)) << c.column << ' ' << c.value;
        ASSERT_EQ(kosul.GetIlaveCount(), 1) << c.column;
        EXPECT_EQ(kosul.GetIlave(0).KosulKodu, u"EK1"_s);
    }
}

TEST_F(Conditions, ARelationRowSelectsTheCustomersOfItsText)
{
    // A row of KODTURU 7 names no code. Its CARIILISKI text, here GRUP = 'BAYI' once the doubled
    // quotes are read, is applied as a condition to the customer's row in TBLCASABITKOSILISKI.
    Exec(Ornek, uR"(
        INSERT INTO TBLKOSULMAS (KOSUL_KOD, EKKOSULTOPLA) VALUES ('ANA', 'E');
        INSERT INTO TBLCASABITKOSILISKI (CARI_KOD, GRUP) VALUES ('C1', 'BAYI'), ('C2', 'PERAKENDE');
        INSERT INTO TBLKOSULEK (KODTURU, KOD, BASLANGICTAR, KOSUL_KOD, HANGIBILGILER, ILAVESEKLI, ISKTOPLAMSEKLI,
                                CARIILISKI) VALUES (7, NULL, '2024-01-01', 'EK1', 2, 4, 2, 'GRUP = ''BAYI''');
        )"_s);
    // C2 has a relation row with another group and C3 has none at all. Both simply get no
    // additional condition, and Hazirla still succeeds.
    for (const auto& [customer, count] : {std::pair{u"C1"_s, 1}, {u"C2"_s, 0}, {u"C3"_s, 0}}) {
        auto fat = Belge(customer);
        TKosul kosul(fat.get());
        EXPECT_TRUE(kosul.Hazirla(u"ANA"_s, *fat));
        EXPECT_EQ(kosul.GetIlaveCount(), count) << customer.toStdString();
    }
}

TEST_F(Conditions, TheCombinationRulesAndTheCascade)
{
    struct Case {
        TIlaveSekli rule;
        double old, added, expected;
    };
    // With 4 as the old rate and 6 as the added one, isSifirDahil and isEkKosulBaskin give the old
    // rate, isSifirHaric and isAnaKosulBaskin the added one. An old rate of 0 stays 0 under
    // isSifirHaric. The adding rules differ only for a negative addition: 4 and -3 make 0 under
    // isEksiSifirla but 1 under isNormalTopla.
    for (const Case& c : {Case{TIlaveSekli::isSifirDahil, 4, 6, 4},
                          {TIlaveSekli::isSifirHaric, 4, 6, 6},
                          {TIlaveSekli::isSifirHaric, 0, 6, 0},
                          {TIlaveSekli::isEksiSifirla, 4, -3, 0},
                          {TIlaveSekli::isEksiSifirla, 4, 3, 7},
                          {TIlaveSekli::isNormalTopla, 4, -3, 1},
                          {TIlaveSekli::isAnaKosulBaskin, 4, 6, 6},
                          {TIlaveSekli::isEkKosulBaskin, 4, 6, 4}})
        EXPECT_EQ(IlaveUygula(c.rule, c.old, c.added), c.expected) << static_cast<int>(c.rule);
    // The second rate applies to what the first leaves: 5 percent of the remaining 90 is 4.5, and
    // 10 + 4.5 = 14.5.
    EXPECT_DOUBLE_EQ(TKDetay::IskKademele(10, 5), 14.5);

    // With either zero rule the additional general replaces the main one as a whole.
    TKosulGenel ana;
    ana.IskOran = {10, 2, 0};
    TKosulGenel ek;
    ek.IskOran = {5, 0, 0};
    // Only the additional general has range tiers, so the two flags checked at the end show where
    // they go.
    ek.GenelRangeIskonto.Varmi = true;
    // For a single rate IlaveUygula keeps the old value under this rule, but for a whole general
    // the result is the additional one, so the 2 in the second slot is gone.
    EXPECT_EQ(TKGenel::Process(ana, ek, TIlaveSekli::isSifirDahil).IskOran, ek.IskOran);
    const TKosulGenel toplam = TKGenel::Process(ana, ek, TIlaveSekli::isNormalTopla);
    EXPECT_EQ(toplam.IskOran, (std::array<double, 3>{15, 2, 0}));
    // When rates are added, the additional general's tiers go into a place of their own and do not
    // pass for the main general's tiers.
    EXPECT_TRUE(toplam.EkKosulRangeIskonto.Varmi);
    EXPECT_FALSE(toplam.GenelRangeIskonto.Varmi);
}

TEST_F(Conditions, ThePolicyScriptIsReadOncePerProcess)
{
    // The text has outer spaces and both spellings of the break tag, to show that it is trimmed
    // and that the tag is matched in either case and turned into CR LF.
    Exec(Ornek, u"INSERT INTO TBLKOSSCRIPT (VBSCRIPT) VALUES ('  Sub Kosul()<br>x = 1<BR>End Sub ')"_s);
    auto fat = Belge();
    // The row must be stored by now, because making the first engine reads the script and fills
    // the cache.
    TKosul ilk(fat.get());
    EXPECT_TRUE(ilk.KosulTipSupport());
    EXPECT_EQ(ilk.KosulPolitikaVBCode(), u"Sub Kosul()\r\nx = 1\r\nEnd Sub"_s);
    // Later engines take the cached text, even without the table.
    Exec(Ornek, u"DROP VIEW KOSSCRIPT; DROP TABLE TBLKOSSCRIPT"_s);
    TKosul ikinci(fat.get());
    EXPECT_TRUE(ikinci.KosulTipSupport());
    EXPECT_EQ(ikinci.KosulPolitikaVBCode(), ilk.KosulPolitikaVBCode());
}

// A document of lines (quantity, gross price, gross weight, payment days, net price) on the general of ANA.
class GeneralDiscounts : public Conditions {
protected:
    struct Satir {
        double miktar, fiyat;
        float agirlik;
        std::int16_t gun;
    };
    // Stores the two rows, builds a document from the given lines and returns the six header
    // discounts that the engine works out for it. The engine is made only after the header and the
    // lines are complete.
    TIskontolar Ver(const char* master, const char* general, std::initializer_list<Satir> satirlar,
                    std::int16_t odemeGunu = 0)
    {
        Exec(Ornek, QString::fromUtf8(master));
        Exec(Ornek, QString::fromUtf8(general));
        fat = Belge();
        fat->Ust.OdemeGunu = odemeGunu;
        for (const Satir& s : satirlar) {
            TGnlKalem k;
            k.STra_GCMIK = s.miktar;
            k.STra_BF = s.fiyat;
            // Gross and net price are the same, so a line's worth is quantity times fiyat
            // whichever of them is used.
            k.STra_NF = s.fiyat;
            k.ST_BRAGIR = s.agirlik;
            k.STra_ODEGUN = s.gun;
            fat->Kalemler()->KalemEkleDuzelt(&k, nullptr, true);
        }
        fat->Kalemler()->KalemBackUp();
        kosul = std::make_unique<TKosul>(fat.get());
        EXPECT_TRUE(kosul->Hazirla(u"ANA"_s, *fat));
        return kosul->GenelIskontolariVer(*fat);
    }
    std::unique_ptr<TGnlFat> fat;
    // Declared after fat and so destroyed before it, because the engine is made from a plain
    // pointer to that document.
    std::unique_ptr<TKosul> kosul;
};

// With 'F' the master gives no cash discount, so the general's rates can be tested without it.
const char* const Faizli = "INSERT INTO TBLKOSULMAS (KOSUL_KOD, VADEISKVEYAFAIZ) VALUES ('ANA', 'F')";

TEST_F(GeneralDiscounts, WithoutCashDiscountTermsTheGeneralsRatesAreTaken)
{
    // The general does have a cash discount rate of 1.5 and the line falls due after 60 days, yet
    // neither shows in the result.
    EXPECT_EQ(Ver(Faizli,
                  "INSERT INTO TBLKOSGENEL (KOSUL_KOD, BASLANGICTAR, ISKORANI, ISKORANI2, ISKORANI3, PESISKORAN) "
                  "VALUES ('ANA', '2024-01-01', 2, 3, 0, 1.5)",
                  {{1, 100, 1, 60}}),
              (TIskontolar{2, 3, 0, 0, 0, 0}));
}

TEST_F(GeneralDiscounts, RangeTiersGoIntoTheirSlot)
{
    // The text fills MIKTUT, the three thresholds, their three rates and the slot. By amount, 6000
    // passes 5000, so rate 2 goes into slot 3; the third threshold of 0 is not taken as reached.
    // By 'M' the weight counts, not the quantity of 13: 17 meets the threshold of 17 exactly, and
    // its rate 5 is added to the 2 in slot 1, giving 7.
    struct Case {
        const char* tiers;
        TIskontolar expected;
    };
    // Lines worth 6000 and weighing 3 * 4 + 10 * 0.5 = 17.
    for (const Case& c : {Case{"'T', 1000, 5000, 0, 1, 2, 0, 3", {2, 3, 2, 0, 0, 0}},
                          {"'T', 7000, 0, 0, 1, 0, 0, 3", {2, 3, 0, 0, 0, 0}},
                          {"'M', 10, 17, 18, 4, 5, 6, 1", {7, 3, 0, 0, 0, 0}},
                          // A stored slot outside 1 to 6 changes nothing.
                          {"'T', 1000, 0, 0, 9, 0, 0, 7", {2, 3, 0, 0, 0, 0}}}) {
        // Ver inserts ANA anew on each call, so the rows of the case before must go first.
        Exec(Ornek, u"DELETE FROM TBLKOSULMAS; DELETE FROM TBLKOSGENEL"_s);
        EXPECT_EQ(Ver(Faizli,
                      QStringLiteral("INSERT INTO TBLKOSGENEL (KOSUL_KOD, BASLANGICTAR, ISKORANI, ISKORANI2, RANGEISK, "
                                     "MIKTUT, DEGER1, DEGER2, DEGER3, ISK1, ISK2, ISK3, HANGIISK) VALUES ('ANA', "
                                     "'2024-01-01', 2, 3, 'E', %1)")
                          .arg(QLatin1String(c.tiers))
                          .toUtf8()
                          .constData(),
                      {{3, 1000, 4, 0}, {10, 300, 0.5f, 0}}),
                  c.expected)
            << c.tiers;
    }
}

TEST_F(GeneralDiscounts, TheCashDiscountCountsTheDaysPaidEarly)
{
    struct Case {
        int slot;          // the master's PESISKHANGIISK
        std::int16_t days; // the header's payment days; the lines average 60
        TIskontolar expected;
    };
    // The rate of 1.5 counts per 30 days. Paying at 30 against an average of 60 earns 1.5, and
    // paying at once earns 3; with the second rate of 3 in slot 2 that makes 4.5 and 6.
    for (const Case& c : {// No slot: the cash discount into slot 1 and none of the rates.
                          Case{0, 30, {1.5, 0, 0, 0, 0, 0}},
                          // Slot 2: the cash discount with the second rate, and only that one.
                          {2, 30, {0, 4.5, 0, 0, 0, 0}},
                          // Paid at once: all 60 days count.
                          {2, 0, {0, 6, 0, 0, 0, 0}},
                          // Paid later than the lines fall due: the first rate alone.
                          {2, 90, {2, 0, 0, 0, 0, 0}},
                          // Negative payment days: the plain case.
                          {2, -1, {2, 3, 0, 0, 0, 0}}}) {
        Exec(Ornek, u"DELETE FROM TBLKOSULMAS; DELETE FROM TBLKOSGENEL"_s);
        const QByteArray master =
            QStringLiteral(
                "INSERT INTO TBLKOSULMAS (KOSUL_KOD, VADEISKVEYAFAIZ, PESISKHANGIISK) VALUES ('ANA', 'E', %1)")
                .arg(c.slot)
                .toUtf8();
        // The two lines are worth the same, so their 30 and 90 days average to 60.
        EXPECT_EQ(Ver(master.constData(),
                      "INSERT INTO TBLKOSGENEL (KOSUL_KOD, BASLANGICTAR, ISKORANI, ISKORANI2, PESISKORAN) VALUES "
                      "('ANA', '2024-01-01', 2, 3, 1.5)",
                      {{1, 100, 1, 30}, {1, 100, 1, 90}}, c.days),
                  c.expected)
            << c.slot << ' ' << c.days;
    }
}

TEST_F(Conditions, GenelKontrolReportsAClosedGeneral)
{
    Exec(Ornek, uR"(
        INSERT INTO TBLKOSGENEL (KOSUL_KOD, BASLANGICTAR, KAPATILMIS) VALUES ('KAP', '2024-01-01', 'E'),
                                                                          ('ACIK', '2024-01-01', 'H'),
                                                                          ('KAPALI01', '2024-01-01', 'E');
        INSERT INTO TBLKOSDETAY (KOSUL_KOD, BASLANGICTARIHI, STOKKODU, KAPATILMIS) VALUES ('KAP', '2024-01-01', 'S1', 'E'))"_s);
    auto fat = Belge();
    TKosul kosul(fat.get());
    const auto date = platform::TDateTime::FromDate(2024, 6, 15);
    // True means that a closed general is in force on the date. The check looks the code up itself
    // and needs no Hazirla before it.
    EXPECT_TRUE(kosul.GenelKontrol(true, u"KAP"_s, date));
    // Only the first 8 characters of the code count.
    EXPECT_TRUE(kosul.GenelKontrol(true, u"KAPALI01X"_s, date));
    EXPECT_FALSE(kosul.GenelKontrol(true, u"ACIK"_s, date));
    // In 2023 the closed general had not started yet, so it does not count.
    EXPECT_FALSE(kosul.GenelKontrol(true, u"KAP"_s, platform::TDateTime::FromDate(2023, 6, 15)));
    // The line-level form looks at open details only.
    EXPECT_FALSE(kosul.GenelKontrol(false, u"KAP"_s, date));
}

TEST_F(Conditions, TurnoverDiscountsNeedTheConditionsSwitchesAndASalesDocument)
{
    Exec(Ornek, uR"(
        INSERT INTO TBLKOSULMAS (KOSUL_KOD, CIRODAKULLAN) VALUES ('CIRO', 'E');
        INSERT INTO TBLKOSGENEL (KOSUL_KOD, BASLANGICTAR, RANGEISK, MIKTUT, DEGER1, DEGER2) VALUES
            ('CIRO', '2024-01-01', 'E', 'T', 100, 500))"_s);
    prm.MAL_FAZLASI_ISKONTOSU = u'E';
    auto fat = Belge();
    TKosul kosul(fat.get());
    EXPECT_TRUE(kosul.Hazirla(u"CIRO"_s, *fat));
    TGnlKalem line;
    line.STra_GCMIK = 10;
    line.STra_BF = 20;
    // No detail given out yet that counts in the turnover: nothing applies, and the function is not asked.
    EXPECT_FALSE(kosul.CiroUygulamasiVar(prm));
    // The line is worth 200 and would pass the first threshold of 100, so the 0 comes from the
    // missing detail and not from the amount. Hazirla alone is not enough: DetayVer must first
    // give out a detail marked for turnover.
    EXPECT_EQ(kosul.GetCiroTopIsk(line, *fat), 0);
    EXPECT_EQ(kosul.GetCiroMalFIsk(line, *fat), 0);

    // The setting is read at the time of the call: the same text gives false before Set and true
    // after it. While nothing is set, no text counts as free goods.
    EXPECT_FALSE(TKosul::CirodaMalFazlasiVarMi(u"PRIM"_s));
    Set("CIROPRIMI", "MALFAZLASI", "PRIM");
    EXPECT_TRUE(TKosul::CirodaMalFazlasiVarMi(u"PRIM"_s));
    EXPECT_FALSE(TKosul::CirodaMalFazlasiVarMi(u"DIGER"_s));
}

TEST_F(Conditions, WithoutThePolicyTableThePolicyIsOff)
{
    // The table has to be gone before the first engine is made, since a script already cached in
    // the process would keep the support on.
    Exec(Ornek, u"DROP VIEW KOSSCRIPT; DROP TABLE TBLKOSSCRIPT"_s);
    auto fat = Belge();
    TKosul kosul(fat.get());
    EXPECT_FALSE(kosul.KosulTipSupport());
    EXPECT_TRUE(kosul.KosulPolitikaVBCode().isEmpty());
    // Without the type support the additional conditions are read without their types' priority.
    Exec(Ornek, uR"(
        INSERT INTO TBLKOSULMAS (KOSUL_KOD, EKKOSULTOPLA) VALUES ('ANA', 'E');
        INSERT INTO TBLKOSULEK (KODTURU, KOD, BASLANGICTAR, KOSUL_KOD, HANGIBILGILER, ILAVESEKLI, ISKTOPLAMSEKLI)
            VALUES (5, 'ANA', '2024-01-01', 'EK1', 2, 4, 2))"_s);
    EXPECT_TRUE(kosul.Hazirla(u"ANA"_s, *fat));
    // A KODTURU of 5 matches the main condition's own code, here ANA, so the row applies whoever
    // the customer is.
    EXPECT_EQ(kosul.GetIlaveCount(), 1);
}

} // namespace
