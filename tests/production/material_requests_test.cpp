// Reservation planning and its documents: the free stock of the request depots reserved where it lies and
// transferred from the others, the clear refusal without request depots, a refused reservation row or document in
// a run, own-depot reservations, cancelling reservations and a transfer document, and the order lines of a second
// company for MRP.
#include "production/material_requests.h"
#include "transfer/company_fixture.h"
#include "transfer/oracle_company_fixture.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "data/query.h"
#include "documents/lines/information_form.h"
#include "mrp/mrp_parameters.h"
#include "mrp/string_record_store.h"
#include "support/family_fakes.h"

#include <QApplication>
#include <QDate>
#include <QTimer>

namespace {

using namespace production;
using namespace Qt::StringLiterals;

const QString Ornek = u"ORNEK"_s;

// Stock P lies 5 in depot 1, 0 in depot 2 and 7 in depot 3; order S1 wants 10 of it and S2 reserves 4 of it in
// depot 1 when asked to. Depots 1 and 3 are the MRP plant's.
const char* const Stock = R"(
    DELETE FROM TBLSIPAMAS DELETE FROM TBLSIPATRA DELETE FROM TBLISEMRIREZERVESTOK DELETE FROM TBLSTOKPH
    DELETE FROM TBLSTHAR DELETE FROM TBLFATUIRS DELETE FROM TBLSTOKDP DELETE FROM TBLURMSUBEDEPO DELETE FROM TBLESNSTMAS
    INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ('P', 'Pano') INSERT INTO TBLSTSABITEK (STOK_KODU) VALUES ('P')
    INSERT INTO TBLESNSTMAS (STOKKODU, YAPKOD, MAMULMU) VALUES ('P', '', 'E')
    INSERT INTO TBLSTOKDP (DEPO_KODU, DEPO_ISMI) VALUES (1, 'Bir'), (2, 'Iki'), (3, 'Uc')
    INSERT INTO TBLSTOKPH (SUBE_KODU, STOK_KODU, YAPKOD, DEPO_KODU, TOP_GIRIS_MIK)
    VALUES (0, 'P', '', 1, 5), (0, 'P', '', 2, 0), (0, 'P', '', 3, 7)
    INSERT INTO TBLURMSUBEDEPO (FABRIKA_KODU, SUBEDEPO, SDKOD) VALUES ('00000', 1, 1), ('00000', 1, 3)
    INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU) VALUES (0, '6', 'S1', 'C1'), (0, '6', 'S2', 'C1')
    INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STRA_SIPKONT, STHAR_GCMIK, STHAR_GCKOD,
                            STHAR_HTUR, FIRMA_DOVTUT)
    VALUES ('P', 'S1', '6', 'C1', 1, 10, 'C', 'H', 0), ('P', 'S2', '6', 'C1', 1, 10, 'C', 'H', 0))";

// Gives each test the stock and orders above, an engine set up for request depots 1, 2 and 3, and
// a timer that closes a blocking message form. Tests either run the whole engine, or build
// transfers and movements by hand and pass them to TTalepBelgeEngine.
class MaterialRequests : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        // The base comes first here and last in TearDown, so the MRP caches are reset while the
        // company fixture is up. The reset before the seed keeps values cached by an earlier test
        // from standing in for the rows inserted next.
        CompanyFixture::SetUp();
        mrp::ResetMrpCaches();
        Exec(Ornek, QLatin1String(Stock));
        mrp::MrpParHazirla(false);
        auto& options = engine.SiparisRezervasyonParams;
        options.RezervasyonTipi = TEkrRezervasyonTipi::rzMamulRzvIptal;
        // The engine gets a bare pointer to the fixture's own store. That store is declared before
        // the engine, so it is destroyed after it.
        options.FStringRecordEngine = &records;
        // The order matters: the first depot is where the goods are gathered. Stock lying in it is
        // reserved in place, and stock of the later ones is transferred into it.
        options.GirDepolar = {u"1"_s, u"2"_s, u"3"_s};
        engine.DatParams.DatFisNo = u"000000000000001"_s;
        engine.DatParams.BelgeTarihi = engine.DatParams.BelgeFiiliTarihi = platform::TDateTime::FromDate(2024, 6, 1);
        // The document engine's message form, should it open, is closed with its warnings kept.
        QObject::connect(&closer, &QTimer::timeout, [this] {
            // A modal form runs its own event loop, in which this timer goes on firing. Without it
            // a test that opens the form would wait for a user. Its texts are kept in shown, which
            // the tests expect to be empty, so an unexpected form fails the test with its reason.
            if (auto* form = qobject_cast<documents::THataForm*>(QApplication::activeModalWidget())) {
                for (const documents::THataKayit& item : form->Hatalar())
                    shown << item.Aciklama;
                form->reject();
            }
        });
        closer.start(20);
    }
    void TearDown() override
    {
        mrp::ResetMrpCaches();
        CompanyFixture::TearDown();
    }
    // Order S1's line, approved for 10.
    void ApproveS1()
    {
        // The database gives out this key, so it is read back instead of being assumed.
        const QString key = Value(Ornek, u"SELECT INCKEYNO FROM TBLSIPATRA WHERE FISNO = 'S1'"_s);
        // Among the numbers, 10 is the ordered quantity, the second 0 is what is already reserved,
        // and the last 10 before the flag is what is still to be provided.
        engine.SiparisList.push_back(
            std::make_unique<TSiparisData>(u"P"_s, u"Pano"_s, QString(), platform::TDateTime::FromDate(2024, 7, 1),
                                           u"S1"_s, 1, 10, 0, 0, 10, 10, 10, true, key.toInt(), QString(), QString()));
    }
    // S2 holds 4 of P in depot 1.
    void ReserveForS2()
    {
        // Leaves 1 of depot 1's 5 free for other orders.
        Exec(Ornek, u"INSERT INTO TBLISEMRIREZERVESTOK (SIPNO, SIPKONT, STOK_KODU, YAPKOD, MIKTAR, GIR_DEPO, REZVTIPI)"
                    " VALUES ('S2', 1, 'P', '', 4, 1, 1)"_s);
    }
    std::string Reservations()
    {
        // Limited to S1, so S2's reservation does not show up in the expected text. Text joins
        // columns with "|" and rows with a line break, hence the fixed order by depot.
        return Text(Ornek, u"SELECT SIPNO, GIR_DEPO, MIKTAR FROM TBLISEMRIREZERVESTOK WHERE SIPNO = 'S1'"
                           " ORDER BY GIR_DEPO"_s);
    }
    // A planned transfer of P for order S1's line.
    static std::unique_ptr<TTransferInfo> Transfer(int source, int target, double quantity, const char* project = "")
    {
        // Mind the order: the constructor takes the target depot before the source, while this
        // helper takes the source first. Transfer(3, 1, 4) moves 4 from depot 3 into depot 1, and
        // equal depots make a reservation in place.
        auto t = std::make_unique<TTransferInfo>(u"P"_s, u"Pano"_s, QString(), target, source, quantity, u"S1"_s, 1, 0,
                                                 false, QString(), QString());
        // The document's project and the line's project are separate fields; both are set, so a
        // document and its line agree.
        t->Mas_ProjeKodu = t->ProjeKodu = QLatin1String(project);
        return t;
    }
    // One result as "ok|document|source>target" or "failed|text|source>target".
    static std::vector<std::string> Outcomes(const std::vector<std::unique_ptr<TDATBelgeInfo>>& results)
    {
        std::vector<std::string> outcomes;
        for (const auto& result : results) {
            // A result is expected to carry exactly one transfer. Another count is written out as
            // text, so the comparison fails with a readable value and front() is not called on an
            // empty list.
            if (result->OlusanBelgeList.size() != 1) {
                outcomes.push_back("transfers: " + std::to_string(result->OlusanBelgeList.size()));
                continue;
            }
            const TTransferInfo& t = *result->OlusanBelgeList.front();
            outcomes.push_back(
                QStringLiteral("%1|%2|%3>%4")
                    .arg(t.BelgeOlustu ? u"ok"_s : u"failed"_s, t.BelgeOlustu ? result->DatNo : t.Aciklama)
                    .arg(t.KaynakDepo)
                    .arg(t.HedefDepo)
                    .toStdString());
        }
        return outcomes;
    }
    // The planned transfers as "source>target:quantity", reservations first.
    std::vector<std::string> Planned() const
    {
        std::vector<std::string> planned;
        const auto add = [&](const TTransferInfo& t) {
            planned.push_back(
                QStringLiteral("%1>%2:%3").arg(t.KaynakDepo).arg(t.HedefDepo).arg(t.Miktar).toStdString());
        };
        // The list counts reservations and transfers separately, each with its own index. An entry
        // such as "1>1:5" comes from the first loop and "3>1:5" from the second.
        for (int i = 0; i < engine.FTransferList.RezerveCount(); ++i)
            add(*engine.FTransferList.GetRezInfo(i));
        for (int i = 0; i < engine.FTransferList.DATCount(); ++i)
            add(*engine.FTransferList.GetTransferInfo(i));
        return planned;
    }

    mrp::TStringRecordEngine records;
    TSiparisRezervasyonEngine engine;
    QTimer closer;
    QStringList shown;
};

TEST_F(MaterialRequests, FreeStockIsReservedInTheFirstRequestDepotAndTransferredFromTheOthers)
{
    // S1 wants 10. Depot 1 gives its 5 as a reservation, depot 2 has nothing, and depot 3 gives
    // the missing 5 of its 7 as a transfer into depot 1.
    ApproveS1();
    ASSERT_TRUE(engine.BelgeleriOlustur()) << engine.HataMessage.toStdString();
    ASSERT_TRUE(shown.isEmpty()) << shown.join(u" | "_s).toStdString();
    EXPECT_EQ(Reservations(), "S1|1|5.00000000");
    // One transfer document, its line from depot 3 into depot 1 for order S1.
    EXPECT_EQ(Text(Ornek, u"SELECT FATIRS_NO FROM TBLFATUIRS"_s), "000000000000001");
    // One transfer line makes two movement rows of the same quantity: C takes 5 out of depot 3 and
    // G brings 5 into depot 1.
    EXPECT_EQ(Text(Ornek, u"SELECT STHAR_GCKOD, DEPO_KODU, STHAR_GCMIK, STHAR_SIPNUM FROM TBLSTHAR"
                          " ORDER BY STHAR_GCKOD"_s),
              "C|3|5.00000000|S1\nG|1|5.00000000|S1");
    // One result per transfer: the reservation and the document line.
    ASSERT_EQ(engine.OlusanDATlar.size(), 2u);
    for (const auto& result : engine.OlusanDATlar) {
        ASSERT_EQ(result->OlusanBelgeList.size(), 1u);
        EXPECT_TRUE(result->OlusanBelgeList.front()->BelgeOlustu);
    }
    // Results follow the plan with reservations first, so index 1 is the transfer from depot 3.
    EXPECT_EQ(engine.OlusanDATlar[1]->DatNo, u"000000000000001"_s);
    EXPECT_EQ(engine.OlusanDATlar[1]->OlusanBelgeList.front()->KaynakDepo, 3);
}

TEST_F(MaterialRequests, PlanningCountsWhatOtherOrdersReserveAndSharesTheStockBetweenLines)
{
    ReserveForS2();
    ApproveS1();
    // Plans without writing anything, so the test reads the transfer list and not the tables.
    engine.TransferleriHazirla();
    // Depot 1 has 1 free after S2's 4; depot 3 gives its 7 and 2 stay unplanned.
    EXPECT_EQ(Planned(), (std::vector<std::string>{"1>1:1", "3>1:7"}));
    // A second approved line of P sees only what the first left.
    engine.SiparisList.push_back(std::make_unique<TSiparisData>(u"P"_s, u"Pano"_s, QString(), platform::TDateTime(),
                                                                u"S3"_s, 1, 3, 0, 0, 3, 3, 3, true, 0, QString(),
                                                                QString()));
    // Lines draw on shared balances while they are planned, so these are set up afresh before
    // planning again. S1 then takes all 8 once more and nothing is left for S3's 3. The unchanged
    // result also shows that the plan is rebuilt and not added to.
    engine.StokDepoBakiyeList.InitializeBakiyeList();
    engine.TransferleriHazirla();
    EXPECT_EQ(Planned(), (std::vector<std::string>{"1>1:1", "3>1:7"}));
}

TEST_F(MaterialRequests, EachMasterProjectGetsItsDocumentAndEveryTransferItsResult)
{
    // With this session flag on, transfers are split into documents by project.
    core::CurrentSession()->SetProje_Uygulamasi(QLatin1Char('E'));
    engine.SiparisRezervasyonParams.GirDepolar = {u"1"_s};
    // Two transfers of project B and one of project A, in that order.
    const auto transfer = [&](int source, double quantity, const char* project) {
        auto t = std::make_unique<TTransferInfo>(u"P"_s, u"Pano"_s, QString(), 1, source, quantity, u"S1"_s, 1, 0,
                                                 false, QString(), QString());
        t->Mas_ProjeKodu = t->ProjeKodu = QLatin1String(project);
        engine.FTransferList.AddTransferInfo(std::move(t));
    };
    transfer(3, 2, "B");
    transfer(3, 1, "B");
    transfer(2, 0.5, "A");
    // Depot 2 starts with no stock; 1 is enough for project A's transfer of 0.5.
    Exec(Ornek, u"UPDATE TBLSTOKPH SET TOP_GIRIS_MIK = 1 WHERE DEPO_KODU = 2"_s);
    // A default work order: the transfers belong to a customer order and are keyed by its number
    // instead.
    const TISemriInfo none;
    TTalepBelgeEngine documents(&none, &engine.FTransferList, &engine.DatParams);
    std::vector<std::unique_ptr<TDATBelgeInfo>> results;
    const bool done = documents.PrepareDocumentsForSipRzv(&engine.DatParams, results);
    // Set back before the assertions, because a failing ASSERT leaves the function and the flag
    // would stay on for later tests.
    core::CurrentSession()->SetProje_Uygulamasi(QLatin1Char('H'));
    ASSERT_TRUE(done) << documents.HataMessage().toStdString();
    ASSERT_TRUE(shown.isEmpty()) << shown.join(u" | "_s).toStdString();
    EXPECT_EQ(Text(Ornek, u"SELECT PROJE_KODU, COUNT(*) FROM TBLFATUIRS GROUP BY PROJE_KODU ORDER BY PROJE_KODU"_s),
              "A|1\nB|1");
    // A's document first after sorting, then B's two lines; each result names its own document.
    ASSERT_EQ(results.size(), 3u);
    const auto number = [&](const char* project) {
        return Value(
            Ornek,
            QStringLiteral("SELECT FATIRS_NO FROM TBLFATUIRS WHERE PROJE_KODU = '%1'").arg(QLatin1String(project)));
    };
    // Project A was added last but comes first, so results can't be matched to transfers by the
    // order in which they were added.
    EXPECT_EQ(results[0]->DatNo, number("A"));
    EXPECT_EQ(results[1]->DatNo, number("B"));
    EXPECT_EQ(results[2]->DatNo, number("B"));
    EXPECT_NE(number("A"), number("B"));
    for (const auto& result : results)
        EXPECT_TRUE(result->OlusanBelgeList.front()->BelgeOlustu);
}

TEST_F(MaterialRequests, AWorkOrderRequestIsWrittenWholeOrNotAtAll)
{
    // With a real work order the rows carry W1 in ISEMRINO and IRSALIYE_NO, where order
    // reservations use SIPNO.
    const TISemriInfo order(u"W1"_s, platform::TDateTime::FromDate(2024, 6, 1), u"M"_s, u"Mamul"_s, 1, 0, 0, 1,
                            QString());
    struct Case {
        double reserved;
        bool written;
    };
    // Depot 1 holds 5 free for production: a reservation of 6 there stops the whole request.
    for (const Case& c : {Case{6, false}, Case{5, true}}) {
        // Both cases start from the same free stock: a reservation left by one would lower what
        // the other may take.
        Exec(Ornek, u"DELETE FROM TBLISEMRIREZERVESTOK DELETE FROM TBLSTHAR DELETE FROM TBLFATUIRS"_s);
        TTransferList transfers;
        // Source and target are both depot 1, so this is a reservation; the next transfer takes 4
        // from depot 3's 7 and would succeed by itself.
        transfers.AddTransferInfo(std::make_unique<TTransferInfo>(u"P"_s, u"Pano"_s, QString(), 1, 1, c.reserved,
                                                                  QString(), 0, 0, false, QString(), QString()));
        transfers.AddTransferInfo(std::make_unique<TTransferInfo>(u"P"_s, u"Pano"_s, QString(), 1, 3, 4, QString(), 0,
                                                                  0, false, QString(), QString()));
        TTalepBelgeEngine documents(&order, &transfers, &engine.DatParams);
        // PrepareDocuments writes everything or nothing. A reservation of 6 exceeds the 5 in depot
        // 1, so the valid transfer of 4 is not written either; with 5 both are written.
        // PrepareDocumentsForSipRzv, used by the other tests, keeps what it saved before a
        // failure.
        EXPECT_EQ(documents.PrepareDocuments(), c.written) << documents.HataMessage().toStdString();
        EXPECT_TRUE(shown.isEmpty()) << shown.join(u" | "_s).toStdString();
        if (c.written) {
            EXPECT_EQ(Text(Ornek, u"SELECT ISEMRINO, GIR_DEPO, MIKTAR FROM TBLISEMRIREZERVESTOK"_s), "W1|1|5.00000000");
            EXPECT_EQ(Text(Ornek, u"SELECT STHAR_GCKOD, DEPO_KODU, IRSALIYE_NO FROM TBLSTHAR ORDER BY STHAR_GCKOD"_s),
                      "C|3|W1\nG|1|W1");
            // Holds the keys of reservation rows; the transfer document adds none.
            EXPECT_EQ(documents.RezerveNoList().size(), 1);
        } else {
            EXPECT_TRUE(documents.HataMessage().contains(u"serbest miktar"_s)) << documents.HataMessage().toStdString();
            EXPECT_EQ(Text(Ornek, u"SELECT COUNT(*) FROM TBLISEMRIREZERVESTOK"_s), "0");
            EXPECT_EQ(Text(Ornek, u"SELECT COUNT(*) FROM TBLFATUIRS"_s), "0");
        }
    }
}

TEST_F(MaterialRequests, OwnDepotReservationsKeepTheirDepotAndMakeNoDocument)
{
    // Stock is reserved where it lies instead of being gathered in the first request depot. S1's
    // 10 become 5 in depot 1 and 5 in depot 3, and as nothing moves, there is no transfer
    // document.
    engine.SiparisRezervasyonParams.KendiDeposunaRezerve = true;
    ApproveS1();
    ASSERT_TRUE(engine.BelgeleriOlustur()) << engine.HataMessage.toStdString();
    ASSERT_TRUE(shown.isEmpty()) << shown.join(u" | "_s).toStdString();
    EXPECT_EQ(Reservations(), "S1|1|5.00000000\nS1|3|5.00000000");
    EXPECT_EQ(Text(Ornek, u"SELECT COUNT(*) FROM TBLFATUIRS"_s), "0");
    EXPECT_EQ(engine.OlusanDATlar.size(), 2u);
}

TEST_F(MaterialRequests, PlanningWithoutARequestDepotIsRefusedClearly)
{
    engine.SiparisRezervasyonParams.GirDepolar.clear();
    ApproveS1();
    // Caught by hand instead of with EXPECT_THROW, so that the message can be checked too. Other
    // failures make BelgeleriOlustur return false; this one raises.
    try {
        engine.BelgeleriOlustur();
        FAIL() << "planning without a request depot went on";
    } catch (const platform::Exception& error) {
        EXPECT_TRUE(error.Message().contains(u"Talep deposu"_s)) << error.Message().toStdString();
    }
    // The refusal comes before the first row is written.
    EXPECT_EQ(Reservations(), "");
}

TEST_F(MaterialRequests, CancellingAProductionReservationAlsoCancelsTheOwnDepotReservationItCovered)
{
    // The line has 10 reserved and 6 of it to be cancelled. The two movements below make up the
    // 10: 6 from production and 4 in its own depot.
    TSiparisData line(u"P"_s, u"Pano"_s, QString(), platform::TDateTime(), u"S1"_s, 1, 10, 0, 10, 0, 10, 6, true, 0,
                      QString(), QString());
    const auto movement = [&](mrp::TRezervasyonType kind, double quantity, const char* document) {
        auto m = std::make_unique<TDatInfo>();
        m->RezervasyonTipi = kind;
        m->StokKodu = u"P"_s;
        m->SipNo = u"S1"_s;
        m->SipKont = 1;
        m->GirisDepoKodu = m->CikisDepoKodu = 1;
        m->SipMiktar = m->YuruyenIptalEdilebilirEslenikMik = quantity;
        m->DatNo = QLatin1String(document);
        // DepoDict points at movements that RezerveStokList owns. The pointer is taken before the
        // move, because m is empty afterwards.
        line.DepoDict[1].push_back(m.get());
        line.RezerveStokList.push_back(std::move(m));
    };
    movement(mrp::TRezervasyonType::trUretim, 6, "U1");
    movement(mrp::TRezervasyonType::trKendi, 4, "000000000000000");
    // Written to F_YEDEK1 of the cancelling rows, which is why both end in 7.00000000 below.
    engine.SiparisRezervasyonParams.MrpId = 7;
    TTalepBelgeEngine documents(&engine.SiparisRezervasyonParams);
    ASSERT_TRUE(documents.MusSipRezervasyonIptal({&line}, {u"1"_s}));
    // A cancellation adds negative rows and deletes nothing. The 6 of production are taken back in
    // full, and the own-depot 4 they covered go with them as a second row.
    EXPECT_EQ(Text(Ornek, u"SELECT BELGENO, REZVTIPI, BELGETIPI, MIKTAR, F_YEDEK1 FROM TBLISEMRIREZERVESTOK"
                          " ORDER BY INCKEYNO"_s),
              "U1|2|U|-6.00000000|7.00000000\n000000000000000|1|NULL|-4.00000000|7.00000000");
    // 10 - 6 = 4: the covered own-depot quantity is not subtracted a second time. The quantity to
    // cancel is used up and drops to 0.
    EXPECT_DOUBLE_EQ(line.RezerveMiktar, 4);
    EXPECT_DOUBLE_EQ(line.TransferMik, 0);
    // A line the caller left at 0 to transfer cancels nothing.
    TTalepBelgeEngine again(&engine.SiparisRezervasyonParams);
    // The quantity to cancel is 0 after the first run. The call still succeeds, but the table
    // keeps its two rows.
    ASSERT_TRUE(again.MusSipRezervasyonIptal({&line}, {u"1"_s}));
    EXPECT_EQ(Text(Ornek, u"SELECT COUNT(*) FROM TBLISEMRIREZERVESTOK"_s), "2");
}

TEST_F(MaterialRequests, CancellingAnUnknownDocumentRaisesAndKeepsTheReservation)
{
    Exec(Ornek, u"INSERT INTO TBLISEMRIREZERVESTOK (ISEMRINO, STOK_KODU, MIKTAR, GIR_DEPO) VALUES ('W1', 'P', 2, 1)"_s);
    const int key = Value(Ornek, u"SELECT INCKEYNO FROM TBLISEMRIREZERVESTOK WHERE ISEMRINO = 'W1'"_s).toInt();
    TTalepBelgeEngine documents(&engine.SiparisRezervasyonParams);
    // The number is looked up along with a valid reservation key. Because the document does not
    // exist, the call raises and the row under that key must survive.
    EXPECT_THROW(documents.CancelDocuments(u"999999999999999"_s, key), platform::Exception);
    EXPECT_EQ(Text(Ornek, u"SELECT MIKTAR FROM TBLISEMRIREZERVESTOK WHERE ISEMRINO = 'W1'"_s), "2.00000000");
    // Without a number only the reservation row goes.
    TTalepBelgeEngine rowOnly(&engine.SiparisRezervasyonParams);
    rowOnly.CancelDocuments(QString(), key);
    EXPECT_EQ(Text(Ornek, u"SELECT COUNT(*) FROM TBLISEMRIREZERVESTOK WHERE ISEMRINO = 'W1'"_s), "0");
}

TEST_F(MaterialRequests, CancellingASavedTransferDocumentRemovesItsMovementsOnly)
{
    ApproveS1();
    ASSERT_TRUE(engine.BelgeleriOlustur()) << engine.HataMessage.toStdString();
    ASSERT_TRUE(shown.isEmpty()) << shown.join(u" | "_s).toStdString();
    // A snapshot of every column of the order lines, so a change made to them while the document
    // is removed would show below.
    const std::string orders = Text(Ornek, u"SELECT * FROM TBLSIPATRA ORDER BY INCKEYNO"_s);
    // Makes sure that there are movements to remove; otherwise the zero expected below would prove
    // nothing.
    ASSERT_EQ(Text(Ornek, u"SELECT COUNT(*) FROM TBLSTHAR"_s), "2");
    TTalepBelgeEngine documents(&engine.SiparisRezervasyonParams);
    // A key of 0 names no reservation row, so the document goes and the 5 reserved in depot 1
    // stay.
    documents.CancelDocuments(engine.DatParams.DatFisNo, 0);
    EXPECT_EQ(Text(Ornek, u"SELECT COUNT(*) FROM TBLSTHAR"_s), "0");
    EXPECT_EQ(Text(Ornek, u"SELECT COUNT(*) FROM TBLFATUIRS"_s), "0");
    EXPECT_EQ(Text(Ornek, u"SELECT * FROM TBLSIPATRA ORDER BY INCKEYNO"_s), orders);
    EXPECT_EQ(Reservations(), "S1|1|5.00000000");
}

TEST_F(MaterialRequests, OrderLinesOfASecondCompanyAreLoadedWithTheirRequestDepots)
{
    auto& options = engine.SiparisRezervasyonParams;
    // Planning refuses an empty depot list, but here the MRP path takes the depots from the
    // plant's own table, so it must go through.
    options.GirDepolar.clear();
    options.PrepareFreeItemsForMrp = true;
    data::TXQuery orders;
    ASSERT_NO_THROW(engine.prepareSiparisListForMrp(orders, {u"HEDEF"_s}));
    EXPECT_EQ(engine.SiparisList.size(), 2u);
    // The plant's depots 1 and 3 of the session's company hold 12 of P; the second company has none.
    EXPECT_DOUBLE_EQ(engine.getStokBakiye(u"P"_s, QString()), 12);
    // A stock code without a balance reads as 0 and does not raise.
    EXPECT_DOUBLE_EQ(engine.getStokBakiye(u"Q"_s, QString()), 0);
}

TEST_F(MaterialRequests, AnOwnDepotReservationIsWrittenForTheLineAndCancelsLikeAnyOther)
{
    // The real key is needed, since the new row has to point back at this order line in
    // SIPATRA_INCKEYNO.
    const int orderLine = Value(Ornek, u"SELECT INCKEYNO FROM TBLSIPATRA WHERE FISNO = 'S1'"_s).toInt();
    TSiparisData line(u"P"_s, u"Pano"_s, QString(), platform::TDateTime(), u"S1"_s, 1, 10, 0, 0, 10, 10, 0, true,
                      orderLine, QString(), QString());
    // Gives the new movement its stock, order and customer. Kind, depots, quantity and key are
    // filled in by the call.
    TDatInfo source;
    source.StokKodu = u"P"_s;
    source.SipNo = u"S1"_s;
    source.SipKont = 1;
    source.CariKod = u"C1"_s;
    TTalepBelgeEngine documents(&engine.SiparisRezervasyonParams);
    documents.KendiDeposunaRezervasyon(source, 3, 3, line);
    EXPECT_EQ(Text(Ornek, u"SELECT SIPNO, SIPKONT, STOK_KODU, YAPKOD, MIKTAR, GIR_DEPO, SIPATRA_INCKEYNO, ISEMRINO,"
                          " CONVERT(VARCHAR(10), TARIH, 120) FROM TBLISEMRIREZERVESTOK"_s),
              QStringLiteral("S1|1|P||3.00000000|3|%1|NULL|%2")
                  .arg(orderLine)
                  .arg(QDate::currentDate().toString(Qt::ISODate))
                  .toStdString());
    // The line holds the new movement under the row's own key, in the depot's list as well.
    ASSERT_EQ(line.RezerveStokList.size(), 1u);
    const TDatInfo& movement = *line.RezerveStokList.front();
    EXPECT_EQ(movement.RezervasyonTipi, mrp::TRezervasyonType::trKendi);
    // The key must be that of the reservation row just written, not that of the order line.
    EXPECT_EQ(movement.TabloInckeyNo, Value(Ornek, u"SELECT INCKEYNO FROM TBLISEMRIREZERVESTOK"_s).toInt());
    EXPECT_EQ(QStringLiteral("%1>%2:%3 %4 %5 %6")
                  .arg(movement.CikisDepoKodu)
                  .arg(movement.GirisDepoKodu)
                  .arg(movement.SipMiktar)
                  .arg(movement.DatNo, QString::number(movement.DatKont), movement.CariKod)
                  .toStdString(),
              "3>3:3 000000000000000 0 C1");
    // The same object as in the owning list, not a copy, so later changes to the movement are seen
    // through both.
    EXPECT_EQ(line.DepoDict[3], std::vector<TDatInfo*>{line.RezerveStokList.front().get()});
    // Cancelling the line in depot 3 takes the whole reservation back.
    line.RezerveMiktar = line.TransferMik = 3;
    TTalepBelgeEngine cancel(&engine.SiparisRezervasyonParams);
    ASSERT_TRUE(cancel.MusSipRezervasyonIptal({&line}, {u"3"_s}));
    // The first row stays as it was and a second one with the opposite quantity is added; together
    // they come to 0 in depot 3.
    EXPECT_EQ(Text(Ornek, u"SELECT GIR_DEPO, REZVTIPI, MIKTAR FROM TBLISEMRIREZERVESTOK ORDER BY INCKEYNO"_s),
              "3|0|3.00000000\n3|1|-3.00000000");
}

TEST_F(MaterialRequests, AManualCancellationTakesBackTheLinesReservationFromOneMovement)
{
    // The line reserves through two movements into depot 1: 2 in its own depot and a transfer D1 from depot 3.
    const auto line = [](double reserved, double transferred) {
        // Returned by pointer, so the line stays at one address while the tests hold references to
        // its movements.
        auto l = std::make_unique<TSiparisData>(u"P"_s, u"Pano"_s, QString(), platform::TDateTime(), u"S1"_s, 1, 10, 0,
                                                reserved, 10, 10, 0, true, 0, QString(), QString());
        const auto movement = [&](mrp::TRezervasyonType kind, int source, double quantity, const char* document) {
            auto m = std::make_unique<TDatInfo>();
            m->RezervasyonTipi = kind;
            m->StokKodu = u"P"_s;
            m->SipNo = u"S1"_s;
            m->SipKont = 1;
            m->GirisDepoKodu = 1;
            m->CikisDepoKodu = source;
            m->SipMiktar = m->YuruyenIptalEdilebilirEslenikMik = quantity;
            m->DatNo = QLatin1String(document);
            m->DatKont = 1;
            // A plain pointer for depot 1's list; the next statement hands ownership to the line.
            l->DepoDict[1].push_back(m.get());
            l->RezerveStokList.push_back(std::move(m));
        };
        movement(mrp::TRezervasyonType::trKendi, 1, 2, "000000000000000");
        movement(mrp::TRezervasyonType::trDAT, 3, transferred, "D1");
        return l;
    };
    struct Case {
        const char* name;
        double reserved, transferred;
        bool result;
        const char* rows;
        std::vector<double> left; // the movements' quantities after, in list order
    };
    // What is cancelled is the line's reserved quantity, taken from D1. With 5 reserved, D1's 5
    // are used up and the movement leaves the list; with 3 reserved, a row of -3 is written and D1
    // keeps 5 - 3 = 2. With nothing reserved no row is written.
    const Case cases[] = {
        {"nothing reserved", 0, 5, false, "", {2, 5}},
        {"the whole movement", 5, 5, true, "D1|1|0|D|1|3|-5.00000000", {2}},
        {"part of the movement", 3, 5, true, "D1|1|0|D|1|3|-3.00000000", {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(Ornek, u"DELETE FROM TBLISEMRIREZERVESTOK"_s);
        const auto order = line(c.reserved, c.transferred);
        // Remembered by address: the own-depot movement was not the one chosen, so the same object
        // must still be first in the list.
        const TDatInfo* kept = order->RezerveStokList.front().get();
        // Stands in for the message boxes and collects their texts, so it has to exist before the
        // call that may open one.
        testing_support::MessageBox dialogs;
        TTalepBelgeEngine documents(&engine.SiparisRezervasyonParams);
        // In the whole-movement case the movement passed here is removed from the list during the
        // call, so the checks after it go through the list again.
        EXPECT_EQ(documents.ManualMusSipRezervasyonIptal(*order, *order->RezerveStokList[1], 1), c.result);
        EXPECT_EQ(Text(Ornek, u"SELECT BELGENO, SIRA, REZVTIPI, BELGETIPI, GIR_DEPO, CIK_DEPO, MIKTAR"
                              " FROM TBLISEMRIREZERVESTOK"_s),
                  c.rows);
        std::vector<double> left;
        for (const auto& m : order->RezerveStokList)
            left.push_back(m->SipMiktar);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(order->RezerveStokList.front().get(), kept);
        // The depot's list holds exactly the movements left.
        std::vector<TDatInfo*> listed;
        for (const auto& m : order->RezerveStokList)
            listed.push_back(m.get());
        // A removed movement has to leave both lists: DepoDict doesn't own it and would be left
        // pointing at freed memory.
        EXPECT_EQ(order->DepoDict[1], listed);
        if (c.result) {
            // Both successful cases take back everything the line had reserved, even where part of
            // the movement remains.
            EXPECT_DOUBLE_EQ(order->RezerveMiktar, 0);
            EXPECT_TRUE(dialogs.Texts().isEmpty());
        } else {
            EXPECT_EQ(dialogs.Texts(), QStringList{u"İptal edilecek rezervasyon yok."_s});
        }
    }
    // A cancellation row the database refuses raises, and neither the row nor the movement's change stays.
    Exec(Ornek,
         u"DELETE FROM TBLISEMRIREZERVESTOK"
         " CREATE TRIGGER TR_IPTAL_RED ON TBLISEMRIREZERVESTOK AFTER INSERT AS RAISERROR('iptal kapalı', 16, 1)"_s);
    const auto order = line(5, 5);
    TTalepBelgeEngine documents(&engine.SiparisRezervasyonParams);
    // The trigger makes the insert fail. The checks after it cover the table and the objects in
    // memory, which must still hold 5 and 5 as if nothing had been tried.
    EXPECT_THROW(documents.ManualMusSipRezervasyonIptal(*order, *order->RezerveStokList[1], 1), platform::Exception);
    EXPECT_EQ(Text(Ornek, u"SELECT COUNT(*) FROM TBLISEMRIREZERVESTOK"_s), "0");
    // An ASSERT, because the next line reads the second element.
    ASSERT_EQ(order->RezerveStokList.size(), 2u);
    EXPECT_DOUBLE_EQ(order->RezerveStokList[1]->SipMiktar, 5);
    EXPECT_DOUBLE_EQ(order->RezerveMiktar, 5);
}

TEST_F(MaterialRequests, AReservationRowTheDatabaseRefusesEndsTheRunAndOnlyTheRowsBeforeItStay)
{
    // Refuses just the rows for depot 2, so the reservation before it succeeds and the run fails
    // in the middle.
    Exec(Ornek, u"CREATE TRIGGER TR_REZERVE_RED ON TBLISEMRIREZERVESTOK AFTER INSERT AS"
                " IF EXISTS (SELECT 1 FROM inserted WHERE GIR_DEPO = 2) RAISERROR('depo 2 kapalı', 16, 1)"_s);
    TTransferList transfers;
    // Three reservations followed by a transfer from depot 3 into depot 1. The run stops at the
    // second, so the last two are not reached although nothing blocks them.
    transfers.AddTransferInfo(Transfer(1, 1, 2));
    transfers.AddTransferInfo(Transfer(2, 2, 3));
    transfers.AddTransferInfo(Transfer(3, 3, 1));
    transfers.AddTransferInfo(Transfer(3, 1, 4));
    const TISemriInfo none;
    TTalepBelgeEngine documents(&none, &transfers, &engine.DatParams);
    std::vector<std::unique_ptr<TDATBelgeInfo>> results;
    // A refused reservation makes the whole run return false, unlike a refused document, after
    // which the run goes on.
    EXPECT_FALSE(documents.PrepareDocumentsForSipRzv(&engine.DatParams, results));
    EXPECT_TRUE(documents.HataMessage().contains(u"depo 2 kapalı"_s)) << documents.HataMessage().toStdString();
    // Depot 1's row was committed alone; depot 2's is rolled back, depot 3's and the document never written.
    EXPECT_EQ(Reservations(), "S1|1|2.00000000");
    // Lists the key of the row that was committed; the one rolled back in depot 2 leaves no key
    // behind.
    EXPECT_EQ(documents.RezerveNoList(), QStringList{Value(Ornek, u"SELECT INCKEYNO FROM TBLISEMRIREZERVESTOK"_s)});
    EXPECT_EQ(Text(Ornek, u"SELECT (SELECT COUNT(*) FROM TBLFATUIRS), (SELECT COUNT(*) FROM TBLSTHAR)"_s), "0|0");
    const std::vector<std::string> outcomes = Outcomes(results);
    // One result for the success and one for the failure; the two transfers that were not reached
    // get none.
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0], "ok|000000000000001|1>1");
    // Start, end and a piece of the middle are checked separately, because the text between them
    // comes from the database and may hold more than the trigger's own message.
    EXPECT_TRUE(outcomes[1].starts_with("failed|") && outcomes[1].find("depo 2 kapalı") != std::string::npos &&
                outcomes[1].ends_with("|2>2"))
        << outcomes[1];
    EXPECT_TRUE(results[1]->DatNo.isEmpty());
}

TEST_F(MaterialRequests, EveryDocumentOfAProjectRunKeepsItsRowsAndEachTransferGetsItsOwnResult)
{
    // The destructor switches the flag back even when an ASSERT leaves the test early.
    struct ProjectFlag {
        ProjectFlag() { core::CurrentSession()->SetProje_Uygulamasi(QLatin1Char('E')); }
        ~ProjectFlag() { core::CurrentSession()->SetProje_Uygulamasi(QLatin1Char('H')); }
    } flag;
    Exec(Ornek, u"UPDATE TBLSTOKPH SET TOP_GIRIS_MIK = 1 WHERE DEPO_KODU = 2"_s);
    struct Case {
        const char* name;
        const char* refused; // the project whose document the database refuses
    };
    // The refusing case comes last, as its trigger stays.
    for (const Case& c : {Case{"both saved", ""}, Case{"the first refused", "A"}}) {
        SCOPED_TRACE(c.name);
        Exec(Ornek, u"DELETE FROM TBLISEMRIREZERVESTOK DELETE FROM TBLSTHAR DELETE FROM TBLFATUIRS"_s);
        // Tests the first character: an empty name means that no document is refused.
        if (*c.refused)
            Exec(Ornek, QStringLiteral("CREATE TRIGGER TR_PROJE_RED ON TBLFATUIRS AFTER INSERT AS IF EXISTS (SELECT 1"
                                       " FROM inserted WHERE PROJE_KODU = '%1') RAISERROR('proje kapalı', 16, 1)")
                            .arg(QLatin1String(c.refused)));
        // The tables were emptied above, so each case can begin numbering at the same document
        // again.
        engine.DatParams.DatFisNo = u"000000000000001"_s;
        // A reservation in depot 1, then project B's two lines from depot 3 and project A's from depot 2.
        TTransferList transfers;
        // Reserved in place, so it needs no document. It is written before the documents and stays
        // in both cases, even when project A is refused.
        transfers.AddTransferInfo(Transfer(1, 1, 2, "B"));
        transfers.AddTransferInfo(Transfer(3, 1, 2, "B"));
        transfers.AddTransferInfo(Transfer(3, 1, 1, "B"));
        transfers.AddTransferInfo(Transfer(2, 1, 0.5, "A"));
        const TISemriInfo none;
        TTalepBelgeEngine documents(&none, &transfers, &engine.DatParams);
        std::vector<std::unique_ptr<TDATBelgeInfo>> results;
        shown.clear();
        // True in both cases: a refused document is reported in its own result and does not stop
        // the next project's document.
        EXPECT_TRUE(documents.PrepareDocumentsForSipRzv(&engine.DatParams, results))
            << documents.HataMessage().toStdString();
        const auto number = [&](const char* project) {
            return Value(
                Ornek,
                QStringLiteral("SELECT FATIRS_NO FROM TBLFATUIRS WHERE PROJE_KODU = '%1'").arg(QLatin1String(project)));
        };
        // A has no row in the refused case, so its number comes back empty there, while B's must
        // exist in both cases.
        const QString a = number("A"), b = number("B");
        ASSERT_FALSE(b.isEmpty());
        // Each saved document with all its movements, and nothing of a refused one.
        const std::string bRows = "B|C|3|1.00000000\nB|C|3|2.00000000\nB|G|1|1.00000000\nB|G|1|2.00000000";
        // A left join, so that movements whose document is gone would still be listed, without a
        // project, and spoil the comparison.
        EXPECT_EQ(Text(Ornek, u"SELECT F.PROJE_KODU, H.STHAR_GCKOD, H.DEPO_KODU, H.STHAR_GCMIK FROM TBLSTHAR H"
                              " LEFT JOIN TBLFATUIRS F ON F.FATIRS_NO = H.FISNO"
                              " ORDER BY F.PROJE_KODU, H.STHAR_GCKOD, H.STHAR_GCMIK"_s),
                  *c.refused ? bRows : "A|C|2|0.50000000\nA|G|1|0.50000000\n" + bRows);
        EXPECT_EQ(Reservations(), "S1|1|2.00000000");
        // The reservation, A's line and B's two lines each have one result, B's naming B's document.
        const std::string first = *c.refused ? "failed|" : "ok|" + a.toStdString() + "|";
        const std::vector<std::string> outcomes = Outcomes(results);
        // Four transfers give four results. Reservations come first and documents follow by
        // project, so A's line is at index 1 and B's lines are at 2 and 3.
        ASSERT_EQ(outcomes.size(), 4u);
        EXPECT_EQ(outcomes[0], "ok|000000000000001|1>1");
        EXPECT_TRUE(outcomes[1].starts_with(first) && outcomes[1].ends_with("2>1")) << outcomes[1];
        EXPECT_EQ(outcomes[2], "ok|" + b.toStdString() + "|3>1");
        EXPECT_EQ(outcomes[3], "ok|" + b.toStdString() + "|3>1");
        if (*c.refused)
            EXPECT_TRUE(results[1]->DatNo.isEmpty() && a.isEmpty());
        else
            EXPECT_NE(a, b);
    }
}

// On an Oracle login the own-depot reservation reads its key from the reservation table's own sequence.
using OracleMaterialRequests = transfer_test::OracleCompanyFixture;

TEST_F(OracleMaterialRequests, AnOwnDepotReservationTakesItsKeyFromTheReservationsSequence)
{
    // The order line's own key is 4, different from the 7 expected for the new row, so mixing up
    // the two keys would be noticed.
    TSiparisData line(u"P"_s, u"Pano"_s, QString(), platform::TDateTime(), u"S1"_s, 1, 10, 0, 0, 10, 10, 0, true, 4,
                      QString(), QString());
    TDatInfo source;
    source.StokKodu = u"P"_s;
    source.SipNo = u"S1"_s;
    source.SipKont = 1;
    TSiparisRezervasyonParams options;
    TTalepBelgeEngine documents(&options);
    // The result is dropped on purpose: it clears what was sent so far, and the next Sent() holds
    // the statements of the call under test.
    Sent();
    documents.KendiDeposunaRezervasyon(source, 3, 3, line);
    const QString sent = Sent();
    EXPECT_TRUE(sent.contains(u"INSERT INTO SIPARISREZERVESTOK"_s)) << sent.toStdString();
    // In Oracle, CURRVAL gives the last value drawn from the sequence in the same session, so it
    // must be read on the connection that did the insert.
    EXPECT_TRUE(sent.contains(u"SELECT TBLISEMRIREZERVESTOK_SEQ.CURRVAL FROM DUAL"_s)) << sent.toStdString();
    ASSERT_EQ(line.RezerveStokList.size(), 1u);
    EXPECT_EQ(line.RezerveStokList.front()->TabloInckeyNo, 7);
}

} // namespace
