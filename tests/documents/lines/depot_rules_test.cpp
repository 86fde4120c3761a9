// The depot, serial-number and quality-control rules of documents, and the serial rows prepared for a
// document's lines.
#include "documents/lines/depot_rules.h"
#include "documents/lines/rules_fixture.h"

#include "data/query.h"
#include "data/query_cache.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/lines.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

const QString Ornek = u"ORNEK"_s;

// Most tests write their own parameter rows and then ask the rules directly, often changing one
// setting between two questions to show that it alone turns the answer.
class DepotRules : public documents_test::RulesFixture {
protected:
    // Waybill A1 and depot 3 are fixed because the acceptance records and the purchasing
    // department in the quality test are stored under them. The key is part of the match too: 7
    // finds the record, another key does not.
    static TGnlKalem Line(const char* customer, const char* stock, int key = 7)
    {
        TGnlKalem line;
        line.STra_CARI_KOD = QLatin1String(customer);
        line.STra_KOD = QLatin1String(stock);
        line.Irsaliyeno = u"A1"_s;
        line.DEPO_KODU = 3;
        line.IncKeyNo = key;
        return line;
    }
};

TEST_F(DepotRules, SerialsOfPurchaseWaybillsAndReturnsMayWaitForQualityControl)
{
    data::TXQuery query;
    // The first two values are written to KKSERINEREDE and IADEDEKK; the other two are the
    // expected answers for an open purchase waybill and for a returned purchase invoice. True
    // means that the serials are needed on the document itself. With 'K' the waybill waits, and
    // the return waits only if IADEDEKK is 'E' as well.
    struct Case {
        const char* where;
        const char* returns;
        bool waybill;
        bool returnInvoice;
    };
    // No parameter row: serials are taken on the document.
    EXPECT_TRUE(KKSeriKontrolGerekli(query, TAltFat::afAIrs, TFatTip::ftAcik));
    for (const Case& c :
         {Case{"K", "E", false, false}, {"K", "H", false, true}, {"Z", "E", true, true}, {"", "", true, true}}) {
        // The old row is deleted so that each case is judged by a single parameter row. NULLIF
        // turns the empty texts of the last case into NULL, which must answer like 'Z'.
        Exec(Ornek, QStringLiteral("DELETE FROM TBLKKPARAM; INSERT INTO TBLKKPARAM (KKSERINEREDE, IADEDEKK) VALUES "
                                   "(NULLIF('%1', ''), NULLIF('%2', ''))")
                        .arg(QLatin1String(c.where), QLatin1String(c.returns)));
        EXPECT_EQ(KKSeriKontrolGerekli(query, TAltFat::afAIrs, TFatTip::ftAcik), c.waybill) << c.where << c.returns;
        EXPECT_EQ(KKSeriKontrolGerekli(query, TAltFat::afAFat, TFatTip::ftIade), c.returnInvoice)
            << c.where << c.returns;
        // An open purchase invoice and a sales waybill keep their serials on the document in all
        // four cases.
        EXPECT_TRUE(KKSeriKontrolGerekli(query, TAltFat::afAFat, TFatTip::ftAcik));
        EXPECT_TRUE(KKSeriKontrolGerekli(query, TAltFat::afSIrs, TFatTip::ftAcik));
    }
}

// The steps build on each other: parameters, department, switch, records and exemptions stay in
// force once set, so their order matters.
TEST_F(DepotRules, PurchasedGoodsNeedAnAcceptanceRecordUnlessExempt)
{
    const TGnlKalem line = Line("C1", "S1");
    // Without quality control on purchases, and without a purchasing department for the depot, all is accepted.
    EXPECT_TRUE(KaliteKontrolKabul(line, TFatTip::ftAcik, false));
    Exec(Ornek, uR"(
        INSERT INTO TBLKKPARAM (SATINALMADAKK, IADEDEKK) VALUES ('E', 'H');
        INSERT INTO TBLKKREDKABUL (KOD, TUM_PARTI_KABUL_RED) VALUES ('KB', 'K'))"_s);
    // Control on purchases is on now, but no purchasing department serves depot 3 yet, so the line
    // is still accepted.
    EXPECT_TRUE(KaliteKontrolKabul(line, TFatTip::ftAcik, false));
    Exec(Ornek, u"INSERT INTO TBLKKDEP (KOD, DEPARTMANTIPI, DEPOKODU) VALUES ('D1', 'SA', '3')"_s);
    EXPECT_TRUE(KaliteKontrolKabul(line, TFatTip::ftAcik, false)) << "no record and none required";
    // From here on a missing acceptance record refuses the line, and that lasts to the end of the
    // test. The later refusals depend on it.
    Set("FATURA", "KALITE_ZORUNLU");
    EXPECT_FALSE(KaliteKontrolKabul(line, TFatTip::ftAcik, false));
    // Returns are controlled only when said so.
    EXPECT_TRUE(KaliteKontrolKabul(line, TFatTip::ftIade, false));

    // The first record matches the line by waybill, stock, customer and key 7. The second would
    // match stock S2 but has an empty KKNO.
    Exec(Ornek, uR"(
        INSERT INTO TBLKKMAS (KKNO, IRSALIYENO, STOKKODU, STHAR_ACIKLAMA, STHAR_HTUR, KABULMIKTAR, INCKEYNO,
                              KABULREDKODU) VALUES
            ('KK1', 'A1', 'S1', 'C1', 'H', 5, 7, 'KB'), ('', 'A1', 'S2', 'C1', 'H', 5, 7, 'KB'))"_s);
    EXPECT_TRUE(KaliteKontrolKabul(line, TFatTip::ftAcik, false));
    // An acceptance record without its number does not accept, whatever the switch.
    EXPECT_FALSE(KaliteKontrolKabul(Line("C1", "S2"), TFatTip::ftAcik, false));
    // Key 8 has no record, although waybill, stock and customer agree.
    EXPECT_FALSE(KaliteKontrolKabul(Line("C1", "S1", 8), TFatTip::ftAcik, false));

    // Exempt customer-wide, stock-wide or as the pair, on the version's inspection table.
    session->OnayliVer().SetMajor(7);
    session->OnayliVer().SetMinor(0);
    session->OnayliVer().SetRelease(4);
    // Version 7.0.4 reads TBLKKCARISTOKMUAYENE. Customer C6 is exempt only in the other table, so
    // it is refused here and accepted once the major version is 6.
    Exec(Ornek, uR"(
        INSERT INTO TBLKKCARISTOKMUAYENE (DEPKODU, CARIKODU, STOKKODU, C_YEDEK1) VALUES
            ('D1', 'C9', NULL, 'E'), ('D1', NULL, 'S9', 'E'), ('D1', 'C8', 'S8', 'E'), ('D1', 'C7', NULL, 'H');
        INSERT INTO TBLKKCARISTOK (DEPKODU, CARIKODU, STOKKODU, C_YEDEK1) VALUES ('D1', 'C6', NULL, 'E'))"_s);
    struct Case {
        const char* customer;
        const char* stock;
        bool accepted;
    };
    // Key 99 has no acceptance record, so only an exemption can accept these lines. C8 is exempt
    // only together with S8, hence refused with S5, and the row of C7 is flagged 'H' and exempts
    // nothing.
    for (const Case& c : {Case{"C9", "S5", true},
                          {"C5", "S9", true},
                          {"C8", "S8", true},
                          {"C8", "S5", false},
                          {"C7", "S5", false},
                          {"C6", "S5", false}})
        EXPECT_EQ(KaliteKontrolKabul(Line(c.customer, c.stock, 99), TFatTip::ftAcik, false), c.accepted)
            << c.customer << ' ' << c.stock;
    session->OnayliVer().SetMajor(6);
    EXPECT_TRUE(KaliteKontrolKabul(Line("C6", "S5", 99), TFatTip::ftAcik, false));
}

TEST_F(DepotRules, DepotsSayWhetherTheyCheckSerialsAndMayGoBelowZero)
{
    // Rows with these codes are removed first so that each depot has exactly the flags given here.
    // Depot 99 is left without a row on purpose, to show the answers for an unknown depot.
    Exec(Ornek, uR"(
        DELETE FROM TBLSTOKDP WHERE DEPO_KODU IN (71, 72, 73);
        INSERT INTO TBLSTOKDP (DEPO_KODU, SUBE_KODU, C_YEDEK1, C_YEDEK2, EKSIBAKIYE) VALUES
            (71, 0, 'E', 'H', 'H'), (72, 0, 'H', 'E', 'H'), (73, 1, 'H', 'H', 'E'))"_s);
    data::TXQuery query;
    EXPECT_FALSE(DepoSeriKontrol(query, 71, false));
    EXPECT_TRUE(DepoSeriKontrol(query, 71, true));
    EXPECT_TRUE(DepoSeriKontrol(query, 72, false));
    EXPECT_TRUE(DepoSeriKontrol(query, 99, false));

    // For a depot without a row the session's Local_Depo decides: 'H' allows a negative balance
    // and 'E' refuses it.
    session->SetLocal_Depo(u'H');
    EXPECT_TRUE(DepoEksiBakiyeIzinli(99, query, 0));
    session->SetLocal_Depo(u'E');
    EXPECT_FALSE(DepoEksiBakiyeIzinli(99, query, 0));
    EXPECT_FALSE(DepoEksiBakiyeIzinli(71, query, 0));
    EXPECT_TRUE(DepoEksiBakiyeIzinli(72, query, 0));
    EXPECT_TRUE(DepoEksiBakiyeIzinli(73, query, 0));
    // The last argument is the branch. Depot 73 of branch 1 is allowed for both branches, while
    // depot 72 of branch 0 is allowed only for its own.
    EXPECT_TRUE(DepoEksiBakiyeIzinli(73, query, 1));
    EXPECT_FALSE(DepoEksiBakiyeIzinli(72, query, 1)) << "another branch's depot";

    EXPECT_FALSE(DinamikDepoOtomatikIslem(3, 4));
    // The setting is a list separated by semicolons, and the second depot is looked up in it: 4 is
    // listed, 0 is not until the setting names it.
    Set("DINDEPO", "OTOMATIKISLEM", "4;9");
    EXPECT_TRUE(DinamikDepoOtomatikIslem(3, 4));
    EXPECT_FALSE(DinamikDepoOtomatikIslem(3, 0));
    Set("DINDEPO", "OTOMATIKISLEM", "0");
    EXPECT_TRUE(DinamikDepoOtomatikIslem(3, 0));

    EXPECT_FALSE(IadeSeriKontrol());
    Exec(Ornek, u"INSERT INTO TBLSERIPARAM (ISLETME_KODU, IADESERI) VALUES (0, 'E')"_s);
    // The serial parameters are read once per process, as every parameter row.
    data::CacheQueryInstance()->ClearAllQuery();
    EXPECT_TRUE(IadeSeriKontrol());
    // Cleared again so that the row cached here does not answer for tests that run later in the
    // same process.
    data::CacheQueryInstance()->ClearAllQuery();
}

// One piece of ST leaves depot 1 and enters depot 2. Of the two serials in depot 1 the earlier
// one, OLD, must go out, and the incoming row must carry that same serial, not one chosen anew.
TEST_F(DepotRules, ADepotTransfersIncomingLineTakesTheSerialsThatWentOut)
{
    session->InitDefaultValues();
    Exec(Ornek, uR"(
        DELETE FROM TBLSERITRA;
        INSERT INTO TBLSERITRA (KAYIT_TIPI, SERI_NO, STOK_KODU, STRA_INC, TARIH, GCKOD, MIKTAR, DEPOKOD, SUBE_KODU)
        VALUES ('A', 'OLD', 'ST', 0, '2024-01-01', 'G', 1, 1, 0), ('A', 'NEW', 'ST', 0, '2024-02-01', 'G', 1, 1, 0);
        INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCKOD, STHAR_TARIH, STHAR_GCMIK, DEPO_KODU, FISNO, STHAR_FTIRSIP,
                              SUBE_KODU) VALUES ('ST', 'C', '2024-03-01', 1, 1, 'D1', '8', 0),
                                                ('ST', 'G', '2024-03-01', 1, 2, 'D1', '8', 0))"_s);
    // The outgoing movement is inserted first and so has the lower key; the incoming one is taken
    // to be the next number.
    const int out = Value(Ornek, u"SELECT MIN(INCKEYNO) FROM TBLSTHAR WHERE FISNO = 'D1'"_s).toInt();
    const auto doc = Make(TAltFat::afDepo);
    TGnlFat& fat = *doc;
    TGnlKalem line;
    line.STra_KOD = u"ST"_s;
    line.IncKeyNo = out;
    line.IncKeyNo2 = out + 1;
    fat.Kalemler()->KalemEkleDuzelt(&line, nullptr, true);
    data::TXQuery query;
    KalemSerileriHazirla(fat, query);
    // Subtracting the outgoing key leaves 0 and 1, so the expected text does not depend on the
    // numbers the database gave out.
    EXPECT_EQ(Text(Ornek, QStringLiteral("SELECT STRA_INC - %1, SERI_NO, GCKOD, DEPOKOD FROM TBLSERITRA WHERE STRA_INC "
                                         "IN (%1, %2) ORDER BY STRA_INC")
                              .arg(out)
                              .arg(out + 1)),
              "0|OLD|C|1\n1|OLD|G|2");
    // A line that has its serials keeps them.
    KalemSerileriHazirla(fat, query);
    // The two stock entries have STRA_INC 0 and are not counted. Two rows after the second call
    // mean that it added nothing.
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLSERITRA WHERE KAYIT_TIPI = 'A' AND STRA_INC > 0"_s), u"2"_s);
}

} // namespace
