// The checks asked before posting and before cancellation: serial numbers, export registrations, cell movements,
// production reservations, quality control, depot movements, price differences, and the serial approval and
// export-file rows they change.
#include "documents/lines/document.h"
#include "documents/lines/rules_fixture.h"
#include "support/family_fakes.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_interface.h"
#include "data/query.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "mrp/production_helpers.h"

namespace {

using namespace documents;

// Seeds rows in the company database, builds documents in memory and asks them the questions that
// come before posting or cancellation. Lines are tied to stored rows by the key given to AddLine,
// and documents by number, customer, kind and type, so most tests change one of these at a time
// and watch the answer turn. Checks that look at lines report the failing one through an index
// argument; others report through the form's items, a message box or an error text. The last two
// tests ask for changes instead and read the tables back afterwards.
class PostingChecks : public documents_test::RulesFixture {
protected:
    const QString Company = QStringLiteral("ORNEK");
    data::TXQuery query;
};

TEST_F(PostingChecks, TheFirstSerialTrackedLineWithQuantityAndWithoutSerialsFails)
{
    // Serial tracking is switched on for the session and then line by line, since S0 passes
    // without any serial. S1 is tracked but has quantity 0, so it is passed over too.
    session->SetSeri_Takibi(u'E');
    prm.SeriDDepoda = u'H';
    auto doc = Make(TAltFat::afSFat);
    AddLine(*doc, "S0", 5, 9001);                   // not serial-tracked
    AddLine(*doc, "S1", 0, 9002).SeriTakibi = u'E'; // nothing moves
    AddLine(*doc, "S2", 2, 9003).SeriTakibi = u'E';
    AddLine(*doc, "S3", 1, 9004).SeriTakibi = u'E';
    int index = -1;
    EXPECT_FALSE(doc->HesapOncesiSeriKontrol(index));
    // The index is the zero-based position of the first failing line: S2, although S3 lacks its
    // serials as well.
    EXPECT_EQ(index, 2);
    // The serial rows are found by STRA_INC, which holds the lines' keys 9003 and 9004.
    Exec(Company, QStringLiteral("INSERT INTO TBLSERITRA (KAYIT_TIPI, SERI_NO, STOK_KODU, STRA_INC) VALUES"
                                 " ('A', 'N1', 'S2', 9003), ('A', 'N2', 'S3', 9004)"));
    EXPECT_TRUE(doc->HesapOncesiSeriKontrol(index));
    // A document told not to look passes as it is.
    Exec(Company, QStringLiteral("DELETE FROM TBLSERITRA WHERE STRA_INC = 9004"));
    doc->Flagler.Include(TFlag::fgSeriBakma);
    EXPECT_TRUE(doc->HesapOncesiSeriKontrol(index));
}

TEST_F(PostingChecks, AnExportLineStaysInsideItsValidRegistrations)
{
    // D1 has 10 registered and 6 used, which leaves 4. D2 has 100 left, and D3 ended in 2023,
    // before the document's date.
    Exec(Company, QStringLiteral(R"(
        INSERT INTO TBLIHRDIIBMAS (DIIB_NO, GTIP_NO, BAS_TAR, BIT_TAR, ADET, F_YEDEK1)
        VALUES ('D1', 'G1', '2024-01-01', '2024-12-31', 10, 6), ('D2', 'G1', '2024-01-01', '2024-12-31', 100, 0),
               ('D3', 'G1', '2023-01-01', '2023-12-31', 1, 0))"));
    auto doc = Make(TAltFat::afSFat);
    doc->Ust.Tarih = platform::TDateTime::FromDate(2024, 6, 1);
    TGnlKalem& line = AddLine(*doc, "E1", 5, 1);
    line.KalemDetay.STHAR_GTIP = QStringLiteral("G1");
    line.KalemDetay.DIIBNO = QStringLiteral("D1");
    int index = 0;
    QString failed;
    // With no list given, the line's own DIIBNO is checked: 5 is more than the 4 left on D1, while
    // exactly 4 still passes.
    EXPECT_FALSE(doc->HesapOncesiGiibBakiyeKontrol(index, {}, {}, failed));
    line.STra_GCMIK = 4;
    EXPECT_TRUE(doc->HesapOncesiGiibBakiyeKontrol(index, {}, {}, failed));

    // A list is checked in its order, skipping blanks, earlier registrations and those out of date.
    line.STra_GCMIK = 5;
    // The blank and the expired D3 come first and must not stop the check. D2 has room for 5, D1
    // has not, and D1 is the one reported: a registration with room does not make up for a later
    // one without.
    const QStringList list{QString(), QStringLiteral("D3"), QStringLiteral("D2"), QStringLiteral("D1")};
    EXPECT_FALSE(doc->HesapOncesiGiibBakiyeKontrol(index, list, {}, failed));
    EXPECT_EQ(failed, QStringLiteral("D1"));
    // The text is emptied so that a D1 left from the failed call cannot be taken for the answer of
    // the next one.
    failed.clear();
    // D1 is now among the earlier registrations and is skipped, so only D2 counts.
    EXPECT_TRUE(doc->HesapOncesiGiibBakiyeKontrol(index, list, {QStringLiteral("D1")}, failed));
    EXPECT_TRUE(failed.isEmpty());
}

TEST_F(PostingChecks, LinesOfDynamicDepotsNeedTheirCellMovements)
{
    Set("DINDEPO", "OTOMATIKISLEM", "0");
    // C_YEDEK1 'E' makes depot 81 dynamic. Both 'H' and NULL count as plain, which is why the
    // first transfer uses 82 and 83.
    Exec(Company, QStringLiteral("INSERT INTO TBLSTOKDP (DEPO_KODU, SUBE_KODU, C_YEDEK1) VALUES (81, 0, 'E'),"
                                 " (82, 0, 'H'), (83, 0, NULL)"));
    // A transfer between plain depots needs none.
    auto transfer = Make(TAltFat::afLokalDepo);
    TGnlKalem& plain = AddLine(*transfer, "T1", 1, 7001);
    plain.DEPO_KODU = 82;
    plain.Gir_Depo_Kodu = 83;
    int index = -1;
    EXPECT_TRUE(transfer->HesapOncesiDinamikDepoKontrol(index));
    // Into a dynamic depot the receiving row must have its cell movement.
    TGnlKalem& into = AddLine(*transfer, "T2", 1, 7002);
    into.DEPO_KODU = 82;
    into.Gir_Depo_Kodu = 81;
    // A transfer line has two stored rows: its own key 7002 for the issuing side and IncKeyNo2 for
    // the receiving side.
    into.IncKeyNo2 = 7003;
    // This movement is in the right depot but hangs on the issuing key 7002, so the line still
    // fails. Only the one on 7003 below settles it.
    Exec(Company, QStringLiteral("INSERT INTO TBLDEPHAR (STOKKODU, DEPOKODU, STHARINC) VALUES ('T2', 81, 7002)"));
    EXPECT_FALSE(transfer->HesapOncesiDinamikDepoKontrol(index));
    EXPECT_EQ(index, 1);
    Exec(Company, QStringLiteral("INSERT INTO TBLDEPHAR (STOKKODU, DEPOKODU, STHARINC) VALUES ('T2', 81, 7003)"));
    EXPECT_TRUE(transfer->HesapOncesiDinamikDepoKontrol(index));

    // An invoice line from a waybill was carried by the waybill; orders are not asked.
    auto invoice = Make(TAltFat::afSFat);
    // The same line without any cell movement fails on an invoice, passes once it names a waybill,
    // and passes on an order, so the need depends on the document and not on the depot alone.
    AddLine(*invoice, "F1", 1, 7010).DEPO_KODU = 81;
    index = 0;
    EXPECT_FALSE(invoice->HesapOncesiDinamikDepoKontrol(index));
    invoice->Kalemler()->GetKalem(0)->Irsaliyeno = QStringLiteral("W1");
    EXPECT_TRUE(invoice->HesapOncesiDinamikDepoKontrol(index));
    auto order = Make(TAltFat::afSSip);
    AddLine(*order, "F1", 1, 7011).DEPO_KODU = 81;
    EXPECT_TRUE(order->HesapOncesiDinamikDepoKontrol(index));
}

TEST_F(PostingChecks, AChangedPurchaseOrderThatFeedsReservationsAsksTheUser)
{
    session->OnayliVer().SetMajor(5);
    session->OnayliVer().SetMinor(0);
    session->OnayliVer().SetRelease(2);
    // The reservation log refers to a planning run, so a TBLMGPMAS row is stored first for
    // MRPCalismaAnahtari to find.
    Exec(Company, QStringLiteral(R"(
        UPDATE TBLMRP2PARAM SET SAT_SIP_DENGELE = 'E';
        INSERT INTO TBLMGPMAS (ISLETME_KODU, CALISMAZAMANI) VALUES (0, '2024-03-01 10:00:00');)"));
    auto doc = Make(TAltFat::afASip);
    doc->Ust.FatIrs_No = QStringLiteral("P1");
    AddLine(*doc, "M1", 10, 1).STra_SIPKONT = 1;
    AddLine(*doc, "M2", 10, 2).STra_SIPKONT = 2;
    const QString key = mrp::MRPCalismaAnahtari(&query);
    // An empty key would go into the log rows below and make the later answers meaningless, so the
    // test stops here.
    ASSERT_FALSE(key.isEmpty());
    Exec(Company, QStringLiteral("INSERT INTO TBLMRPSIPBELGELOG (MGPMAS_ID, SAT_SIP_SUBE_KODU, BELGENO, SIPKONT, ONERI,"
                                 " AYRILAN_MIKTAR) VALUES ('%1', 0, 'P1', 1, 'I', 8), ('%1', 0, 'P1', 2, 'X', 50)")
                      .arg(key));
    testing_support::MessageBox box(7);
    using Tip = TMRPRezerveSiparisKontrolTip;
    // The new quantity 8 still covers the 8 reserved, so nobody is asked. Lowering it to 5 raises
    // the question, and the text names the reserved quantity.
    EXPECT_TRUE(doc->MRPRezerveSaticiSipKontrol(Tip::mrpsktKalemUpdate, 8, 0));
    EXPECT_TRUE(box.Texts().isEmpty());
    EXPECT_FALSE(doc->MRPRezerveSaticiSipKontrol(Tip::mrpsktKalemUpdate, 5, 0));
    ASSERT_EQ(box.Texts().size(), 1);
    EXPECT_TRUE(box.Texts().front().contains(QStringLiteral("8"))) << box.Texts().front().toStdString();
    // A proposal of another kind reserves nothing.
    EXPECT_TRUE(doc->MRPRezerveSaticiSipKontrol(Tip::mrpsktKalemDelete, 0, 1));
    box.SetAnswer(6);
    EXPECT_TRUE(doc->MRPRezerveSaticiSipKontrol(Tip::mrpsktBelgeDelete, 0, -1));
    EXPECT_EQ(box.Texts().size(), 2);
    // A sales order never asks.
    auto sales = Make(TAltFat::afSSip);
    // The sales order has the same number P1 as the reserved purchase order, so only its kind
    // keeps the question away.
    sales->Ust.FatIrs_No = QStringLiteral("P1");
    EXPECT_TRUE(sales->MRPRezerveSaticiSipKontrol(Tip::mrpsktBelgeDelete, 0, -1));
    EXPECT_EQ(box.Texts().size(), 2);
}

TEST_F(PostingChecks, ProductionNeedsItsQuantityFreeOfReservations)
{
    // Receipts of 8 less issues of 3 leave 5 in depot 91. Asking for 5 passes and leaves the form
    // empty; asking for 6 fails and adds one item.
    Exec(Company, QStringLiteral("INSERT INTO TBLSTOKPH (SUBE_KODU, STOK_KODU, YAPKOD, DEPO_KODU, TOP_GIRIS_MIK,"
                                 " TOP_CIKIS_MIK) VALUES (0, 'UR1', '', 91, 8, 3)"));
    auto doc = Make(TAltFat::afAmbarC);
    EXPECT_TRUE(doc->UretimSerbestMiktarKontrol(QStringLiteral("UR1"), {}, 91, 5, 99));
    EXPECT_TRUE(form.Hatalar().empty());
    EXPECT_FALSE(doc->UretimSerbestMiktarKontrol(QStringLiteral("UR1"), {}, 91, 6, 0));
    ASSERT_EQ(form.Hatalar().size(), 1u);
    EXPECT_EQ(form.Hatalar().front().Aciklama, core::MesajGetir(2111, 16));
    EXPECT_EQ(form.Hatalar().front().HataTip, THataTip::htAcik);
}

TEST_F(PostingChecks, QualityControlAndDepotMovementsOfAReceipt)
{
    Exec(Company, QStringLiteral(R"(
        INSERT INTO TBLKKMAS (KKNO, IRSALIYENO, STHAR_ACIKLAMA, V_YEDEK10) VALUES ('K1', 'W1', 'S1', 'I'),
            ('K2', 'W2', 'S1', NULL), ('K3', 'D1', NULL, 'D');
        INSERT INTO TBLDEPHAR (STOKKODU, DEPOKODU, STHARINC, DEPOHARFISNO) VALUES ('X', 1, 6001, 'W1'))"));
    struct Case {
        TAltFat kind;
        TFatTip type;
        const char* number;
        const char* customer;
        bool done;
    };
    // The second case differs from the first only in the customer, and the last only in the kind,
    // so each of those alone turns the answer. The depot document D1 is found although its record
    // has no customer.
    for (const Case& c : {Case{TAltFat::afAIrs, TFatTip::ftAcik, "W1", "S1", true},
                          Case{TAltFat::afAIrs, TFatTip::ftAcik, "W1", "S2", false},
                          Case{TAltFat::afAIrs, TFatTip::ftIade, "W2", "S1", true},
                          Case{TAltFat::afDepo, TFatTip::ftAcik, "D1", "", true},
                          Case{TAltFat::afSIrs, TFatTip::ftAcik, "W1", "S1", false}}) {
        auto doc = Make(c.kind);
        doc->Ust.Tipi = c.type;
        doc->Ust.FatIrs_No = QLatin1String(c.number);
        doc->Ust.Cari.Kod = QLatin1String(c.customer);
        EXPECT_EQ(doc->KaliteKontrolYapilmis(query), c.done) << c.number << c.customer;
    }

    auto doc = Make(TAltFat::afAIrs);
    doc->Ust.FatIrs_No = QStringLiteral("W1");
    // A movement stored under the number W1 does not help while the line's key is 6002; the match
    // goes by the line. One line with a movement, key 6001, is then enough for the whole document.
    AddLine(*doc, "X", 1, 6002);
    EXPECT_FALSE(doc->DepoHareketiVarMi());
    AddLine(*doc, "X", 1, 6001);
    EXPECT_TRUE(doc->DepoHareketiVarMi());
    EXPECT_FALSE(Make(TAltFat::afSSip)->DepoHareketiVarMi());
}

TEST_F(PostingChecks, PriceDifferencesAreKeptWhereTheirTableExists)
{
    auto invoice = Make(TAltFat::afAFat);
    EXPECT_TRUE(invoice->FiyatFarkiVar(true));
    EXPECT_FALSE(invoice->FiyatFarkiVar(false));
    EXPECT_FALSE(Make(TAltFat::afSFat)->FiyatFarkiVar(true));
    // A company without the price-difference records.
    Exec(Company, QStringLiteral("DROP VIEW FIYFARKMAS"));
    EXPECT_FALSE(invoice->FiyatFarkiVar(true));
}

TEST_F(PostingChecks, TheApprovalReachesTheDocumentsOwnSerialRowsAndAFailureIsReported)
{
    // N1 matches the waybill in every column. The others miss in one each: N2 in the customer, N3
    // in GCKOD and N4 in BELGETIP.
    Exec(Company, QStringLiteral(R"(
        INSERT INTO TBLSERITRA (KAYIT_TIPI, SERI_NO, STOK_KODU, GCKOD, BELGETIP, BELGENO, HARACIK, SUBE_KODU)
        VALUES ('A', 'N1', 'S', 'C', 'H', 'F1', 'C1', 0), ('A', 'N2', 'S', 'C', 'H', 'F1', 'C2', 0),
               ('A', 'N3', 'S', 'G', 'H', 'F1', 'C1', 0), ('A', 'N4', 'S', 'C', 'J', 'F1', 'C1', 0))"));
    auto doc = Make(TAltFat::afSIrs);
    doc->Ust.FatIrs_No = QStringLiteral("F1");
    doc->Ust.Cari.Kod = QStringLiteral("C1");
    doc->Ust.Tipi = TFatTip::ftAcik;
    doc->Ust.OnayTipi = u'B';
    doc->Ust.OnayNum = 12;
    QString error;
    ASSERT_TRUE(doc->SeriOnayGuncelle(error)) << error.toStdString();
    // An untouched row shows '-' for its NULL approval type and 0 for its number.
    EXPECT_EQ(Text(Company, QStringLiteral("SELECT SERI_NO, ISNULL(ONAYTIPI, '-'), ONAYNUM FROM TBLSERITRA"
                                           " WHERE BELGENO = 'F1' ORDER BY SERI_NO")),
              "N1|B|12\nN2|-|0\nN3|-|0\nN4|-|0");
    // With the table gone the update cannot run; the failure must come back as false with a text,
    // not as an exception.
    Exec(Company, QStringLiteral("DROP TABLE TBLSERITRA"));
    EXPECT_FALSE(doc->SeriOnayGuncelle(error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(PostingChecks, AnExportWaybillTakesItsExportFileRowsAlong)
{
    // The C2 row of TBLCEKILIST shares file and number with C1's and must outlive it. X2 is a
    // second export file that nothing here should remove.
    Exec(Company, QStringLiteral(R"(
        INSERT INTO TBLIHRDOSYAMAS (DOSYANO) VALUES ('X1'), ('X2');
        INSERT INTO TBLCEKILIST (DOSYANO, FATIRS_NO, FTIRSIP, CARI_KOD) VALUES ('X1', 'X1', '3', 'C1'),
            ('X1', 'X1', '3', 'C2');
        INSERT INTO TBLIHRNAKLIYETRA (DOSYANO, FATIRS_NO, FTIRSIP, CARI_KOD, IHRACATDOSYANO, FATIRSNO)
        VALUES ('X1', 'X1', '3', 'C1', 'X2', 'X2');
        INSERT INTO TBLIHRAKREDATIF (DOSYANO, FATIRS_NO, FTIRSIP, CARI_KOD) VALUES ('X1', 'X1', '3', 'C1'))"));
    // Each row is shown by a letter for its table and one column, sorted, so one comparison covers
    // all four tables and shows both what went and what stayed.
    const auto left = [&] {
        return Text(Company,
                    QStringLiteral(
                        "SELECT 'M', DOSYANO FROM TBLIHRDOSYAMAS WHERE DOSYANO LIKE 'X%' UNION ALL SELECT 'C', CARI_KOD"
                        " FROM TBLCEKILIST UNION ALL SELECT 'N', DOSYANO FROM TBLIHRNAKLIYETRA"
                        " UNION ALL SELECT 'A', DOSYANO FROM TBLIHRAKREDATIF ORDER BY 1, 2"));
    };
    prm.EFATIHRACAT = true;
    auto doc = Make(TAltFat::afSIrs);
    doc->Ust.FatIrs_No = QStringLiteral("X1");
    doc->Ust.Cari.Kod = QStringLiteral("C1");
    doc->EIhracatDosyaSil();
    EXPECT_EQ(left(), "A|X1\nC|C1\nC|C2\nM|X1\nM|X2\nN|X1"); // not an export waybill
    doc->Ust.Tipi = TFatTip::ftIhracat;
    doc->EIhracatDosyaSil();
    EXPECT_EQ(left(), "C|C2\nM|X2");

    // Where transport is kept by waybill, only that row goes.
    Exec(Company, QStringLiteral("INSERT INTO TBLIHRNAKLIYETRA (DOSYANO, IHRACATDOSYANO, FATIRSNO) VALUES"
                                 " ('X9', 'X2', 'X2'), ('X8', 'X2', 'X3')"));
    Set("IHRACAT", "NAKLIYEIRSALIYEBAZINDA", "E");
    doc->Ust.FatIrs_No = QStringLiteral("X2");
    doc->EIhracatDosyaSil();
    EXPECT_EQ(left(), "C|C2\nM|X2\nN|X8");
}

} // namespace
