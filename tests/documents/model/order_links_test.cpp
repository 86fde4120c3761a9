// What of an order's lines is delivered and how the movement triggers keep it, the orders a document can be made
// from, and whether a request or order is already used by another document.
#include "documents/lines/document.h"
#include "documents/lines/rules_fixture.h"

#include "data/query.h"
#include "documents/lines/document_lookups.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "platform/exceptions.h"

#include <QPushButton>
#include <QTimer>

namespace {

using namespace documents;

// Sets up one order, O1, with two lines, and checks how deliveries, loads and offers written as
// raw rows show up in the document's queries. Deliver inserts a movement that points back to an
// order line through STHAR_SIPNUM and STRA_SIPKONT; the database triggers then update the totals
// on that line. Balances reads ordered and delivered quantities through SipTesKalMikGetir, while
// Delivered reads the stored totals directly. The remaining tests ask which orders are open,
// whether a request or order is already in use, and whether an order's type lets it be used.
class OrderLinks : public documents_test::RulesFixture {
protected:
    const QString Company = QStringLiteral("ORNEK");
    data::TXQuery query;

    void SetUp() override
    {
        CompanyFixture::SetUp();
        // Order O1 of customer C1: a line of 10 with 2 free goods (12 in all), and a second line of 4.
        Exec(Company, QStringLiteral(R"(
            INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, GEN_ISK1O)
            VALUES (0, '6', 'O1', 'C1', '2024-03-01', 2, 5);
            INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_HTUR, STHAR_ACIKLAMA, SUBE_KODU,
                                    STRA_SIPKONT, STHAR_GCMIK, STHAR_MALFISK, STHAR_BF, STHAR_TARIH)
            VALUES ('K1', 'O1', '6', 'C', 'H', 'C1', 0, 1, 12, 2, 7.5, '2024-03-01'),
                   ('K2', 'O1', '6', 'C', 'H', 'C1', 0, 2, 4, 0, 3, '2024-03-01'))"));
    }
    // A sales waybill line that delivers from order line Kont of O1.
    void Deliver(const char* number, const char* stock, int kont, double quantity, double freeGoods,
                 const char* kind = "3")
    {
        // The quantity includes the free goods, as on the order line: 6 with 1 free is 5 goods and
        // 1 free. The customer and order number are fixed to C1 and O1, so only the order line
        // number and stock vary. Kind '3' is the waybill, and '8' marks a depot movement.
        Exec(Company, QStringLiteral("INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_HTUR,"
                                     " STHAR_ACIKLAMA, STHAR_CARIKOD, STHAR_SIPNUM, STRA_SIPKONT, SUBE_KODU, SIRA,"
                                     " STHAR_GCMIK, STHAR_MALFISK, STHAR_NF, STHAR_BF, STHAR_TARIH)"
                                     " VALUES ('%1', '%2', '%3', 'C', 'A', 'C1', 'C1', 'O1', %4, 0, 1, %5, %6, 0, 0,"
                                     " '2024-03-02')")
                          .arg(QLatin1String(stock), QLatin1String(number), QLatin1String(kind))
                          .arg(kont)
                          .arg(quantity)
                          .arg(freeGoods));
    }
    std::unique_ptr<std::vector<TSipKalemKalan*>> Balances(TGnlFat& doc, bool tesMik, std::int16_t kont = -1,
                                                           TAltFat kind = TAltFat::afSSip)
    {
        // With tesMik set, only lines with a delivery come back; a kont of -1 selects every line.
        // The result is null when nothing qualifies, so test it before use. The vector holds raw
        // pointers that its unique_ptr does not delete, which is why the tests hand each list to
        // ListeTemizle.
        return doc.SipTesKalMikGetir(query, false, QStringLiteral("O1"), {}, {}, kont, tesMik, kind, false, false, 0,
                                     false, {}, QStringLiteral("C1"), 0, false, 0, false, false, false, false, false);
    }
    std::string Delivered()
    {
        // The casts to INT keep the expected text short, and the ordering fixes which line comes
        // first. After the line number come the delivered total, the free goods in it, and then
        // the same two figures for kind '8' alone.
        return Text(
            Company,
            QStringLiteral(
                "SELECT STRA_SIPKONT, CAST(FIRMA_DOVTUT AS INT), CAST(FIRMA_DOVMAL AS INT),"
                " CAST(F_YEDEK3 AS INT), CAST(F_YEDEK4 AS INT) FROM TBLSIPATRA WHERE FISNO = 'O1' ORDER BY STRA_SIPKONT"));
    }
};

TEST_F(OrderLinks, AnOrderLineGivesWhatIsOrderedAndDeliveredApartFromTheFreeGoods)
{
    // Free goods travel on their own column whatever the price: a zero-priced line is no free-goods line.
    Deliver("W1", "K1", 1, 6, 1);
    // The asking document is a waybill; the kind of the order being read is passed separately.
    auto doc = Make(TAltFat::afSIrs);
    auto list = Balances(*doc, true);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    const TSipKalemKalan& line = *list->front();
    EXPECT_EQ(line.StokKodu, QStringLiteral("K1"));
    EXPECT_EQ(line.SipKont, 1);
    // The stored 12 less 2 free gives 10, and the delivered 6 less 1 free gives 5. Free goods are
    // never counted in Miktar or TesMiktar.
    EXPECT_EQ(line.Miktar, 10);
    EXPECT_EQ(line.MalFazlasi, 2);
    EXPECT_EQ(line.TesMiktar, 5);
    EXPECT_EQ(line.TesMalFazlasi, 1);
    EXPECT_EQ(line.BirimFiyat, 7.5);
    // This discount is stored on the order's header, not on the line, and is handed down to it.
    EXPECT_EQ(line.GenIsk[0], 5);
    // A line without a variant gives the text NULL, not an empty string, so an isEmpty test would
    // not recognise it.
    EXPECT_EQ(line.YapKod, QStringLiteral("NULL"));
    ListeTemizle(list, true);
    // Read under the lines' row lock, the same.
    list = doc->SipTesKalMikGetir(query, true, QStringLiteral("O1"), QStringLiteral("K1"), {}, 1, true, TAltFat::afSSip,
                                  true, false, 0, false, {}, QStringLiteral("C1"), 0, false, 0, false, false, false,
                                  false, false);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->front()->TesMiktar, 5);
    ListeTemizle(list, true);

    // Without TesMik every selected line comes, delivered or not; a line number selects one.
    list = Balances(*doc, false);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 2u);
    ListeTemizle(list, true);
    list = Balances(*doc, false, 2);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->front()->StokKodu, QStringLiteral("K2"));
    ListeTemizle(list, true);
}

TEST_F(OrderLinks, LoadsNotYetOnAWaybillCountAsDeliveredForASalesOrder)
{
    // Only Y1 counts: Y2 has IRSFLAG 1, so it is already on a waybill, and Y3 is of TIP '1'.
    // Nothing has been delivered by a movement here, so the delivered figures come from the load
    // alone.
    Exec(Company, QStringLiteral("INSERT INTO TBLSEVKTRA (BELGENO, SIPNO, SIPKONT, TIP, STOK_KODU, MIKTAR, MALFISK,"
                                 " IRSFLAG) VALUES ('Y1', 'O1', 1, '3', 'K1', 3, 1, 0), ('Y2', 'O1', 1, '3', 'K1', 4,"
                                 " 0, 1), ('Y3', 'O1', 1, '1', 'K1', 9, 0, 0)"));
    auto doc = Make(TAltFat::afSIrs);
    auto list = Balances(*doc, false, 1);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->front()->SevkKalMik, 3);
    // A load's MIKTAR excludes its free goods, unlike a movement's quantity: 3 with 1 free stays 3
    // and 1, and does not become 2 and 1.
    EXPECT_EQ(list->front()->TesMiktar, 3);
    EXPECT_EQ(list->front()->TesMalFazlasi, 1);
    ListeTemizle(list, true);
}

TEST_F(OrderLinks, UnderFlexibleConfigurationEachLineComesOnceWithItsOwnStocksVariantText)
{
    session->SetEsnekYapVarMi(true);
    // Both stocks use the variant code Y1 with different texts. Matching on the code alone would
    // return each order line twice and could attach the other stock's text.
    Exec(Company, QStringLiteral(R"(
        UPDATE TBLSIPATRA SET YAPKOD = 'Y1' WHERE FISNO = 'O1';
        INSERT INTO TBLESNYAPMAS (YAPKOD, STOK_KODU, YAPACIK) VALUES ('Y1', 'K1', 'Kırmızı'), ('Y1', 'K2', 'Mavi'))"));
    auto doc = Make(TAltFat::afSIrs);
    // The type check of open, miscellaneous and return orders runs with it.
    auto list = doc->SipTesKalMikGetir(query, false, QStringLiteral("O1"), QStringLiteral("K1"), {}, -1, false,
                                       TAltFat::afSSip, true, false, 0, false, {}, QStringLiteral("C1"), 0, true, 0,
                                       false, false, false, true, false);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front()->YapKod, QStringLiteral("Y1"));
    EXPECT_EQ(list->front()->YapAcik, QStringLiteral("Kırmızı"));
    ListeTemizle(list, true);
    list = Balances(*doc, false);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 2u);
    EXPECT_EQ(list->back()->YapAcik, QStringLiteral("Mavi"));
    ListeTemizle(list, true);
}

TEST_F(OrderLinks, NothingDeliveredIsNullButAFailingReadRaises)
{
    auto doc = Make(TAltFat::afSSip);
    // The order exists, but no line has a delivery, so the list is null and not empty.
    EXPECT_FALSE(Balances(*doc, true));
    // A kind without balanced lines asks nothing.
    EXPECT_FALSE(Balances(*doc, false, -1, TAltFat::afSFat));

    // An unreadable order must not read as an undelivered one, which its cancellation would let go.
    Exec(Company, QStringLiteral("DROP FUNCTION ZQW_SEVKYUKKALMIKGETIR"));
    EXPECT_THROW(Balances(*doc, false), platform::Exception);
}

TEST_F(OrderLinks, MovementTriggersKeepWholeQuantitiesAndFreeGoodsOfOrderLines)
{
    Deliver("W1", "K1", 1, 6, 1);
    Deliver("D1", "K1", 1, 3, 2, "8");
    Deliver("W2", "K2", 2, 4, 0);
    EXPECT_EQ(Delivered(), "1|9|3|3|2\n2|4|0|0|0");
    // An update that moves free goods alone, with the quantities as they were.
    Exec(Company, QStringLiteral("UPDATE TBLSTHAR SET STHAR_MALFISK = 0 WHERE FISNO = 'D1'"));
    // Only D1's free goods fell, from 2 to 0, so the free total drops from 3 to 1 and the depot
    // share from 2 to 0. A trigger that reacted to quantity changes alone would miss this.
    EXPECT_EQ(Delivered(), "1|9|1|3|0\n2|4|0|0|0");
    Exec(Company, QStringLiteral("DELETE FROM TBLSTHAR WHERE FISNO = 'W1'"));
    EXPECT_EQ(Delivered(), "1|3|0|3|0\n2|4|0|0|0");
    // Computed again from the rows, they agree with what the triggers kept.
    Exec(Company, QStringLiteral("UPDATE TBLSIPATRA SET FIRMA_DOVTUT = 0, FIRMA_DOVMAL = 0, F_YEDEK3 = 0, F_YEDEK4 = 0;"
                                 " EXEC ZQK_TOPLAMLARI_YENILE 'TBLSTHAR'"));
    EXPECT_EQ(Delivered(), "1|3|0|3|0\n2|4|0|0|0");
}

TEST_F(OrderLinks, OrdersWithTheLinesStockStillOpen)
{
    Deliver("W1", "K2", 2, 4, 0);
    auto doc = Make(TAltFat::afSIrs);
    // Only the stock code is set on this line, and it is reused for each case.
    TGnlKalem line;
    for (const auto& [stock, open] : {std::pair{"K1", true}, {"K2", false}, {"K9", false}}) {
        line.STra_KOD = QLatin1String(stock);
        EXPECT_EQ(doc->SiparisBul(query, TAltFat::afSSip, {}, QStringLiteral("C1"), false, {}, true, false, &line),
                  open)
            << stock;
        // SiparisBul leaves its result on the caller's query, as the FATIRS_NO check below shows,
        // so it is closed before the next search.
        query.Close();
    }
    // Without a line every order of the customer; another customer has none.
    EXPECT_TRUE(doc->SiparisBul(query, TAltFat::afSSip, {}, QStringLiteral("C1"), false, {}, true, false, nullptr));
    EXPECT_EQ(query.FieldByName(QStringLiteral("FATIRS_NO")).AsString(), QStringLiteral("O1"));
    query.Close();
    EXPECT_FALSE(doc->SiparisBul(query, TAltFat::afSSip, {}, QStringLiteral("C2"), false, {}, true, false, nullptr));
    // A closed order is left out under the type check.
    Exec(Company, QStringLiteral("UPDATE TBLSIPAMAS SET TIPI = 1 WHERE FATIRS_NO = 'O1'"));
    EXPECT_FALSE(doc->SiparisBul(query, TAltFat::afSSip, {}, QStringLiteral("C1"), false, {}, true, false, nullptr));
}

TEST_F(OrderLinks, ARequestWithAnOfferAndAnOrderWithAPlannedShipmentAreInUse)
{
    // R1 is referred to by an offer of kind 'H' and R2 by one of kind 'D', which lets the sales
    // and purchase requests be told apart.
    Exec(Company, QStringLiteral(R"(
        INSERT INTO TBLTEKLIFTRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, AMBAR_KABULNO, STRA_IRSKONT)
        VALUES ('K1', 'T1', 'H', 'C1', 'R1', 2), ('K1', 'T2', 'D', 'C1', 'R2', 1);
        INSERT INTO TBLSEVKTRA (BELGENO, SIPNO, SIPKONT, TIP) VALUES ('P1', 'O1', 1, '1'), ('P2', 'O2', 1, '3'))"));
    auto request = Make(TAltFat::afSatTalep);
    request->Ust.FatIrs_No = QStringLiteral("R1");
    // An empty stock code and -1 leave stock and line open. Given both, they must fit the same
    // offer line: K1 with 2 matches, K1 with 1 does not.
    EXPECT_TRUE(request->TalebeBagliTeklifVar(query, {}, -1));
    EXPECT_TRUE(request->TalebeBagliTeklifVar(query, QStringLiteral("K1"), 2));
    EXPECT_FALSE(request->TalebeBagliTeklifVar(query, QStringLiteral("K1"), 1));
    EXPECT_FALSE(request->TalebeBagliTeklifVar(query, QStringLiteral("K2"), -1));
    // A purchase request counts purchase offers only.
    auto purchase = Make(TAltFat::afAlTalep);
    purchase->Ust.FatIrs_No = QStringLiteral("R1");
    EXPECT_FALSE(purchase->TalebeBagliTeklifVar(query, {}, -1));
    purchase->Ust.FatIrs_No = QStringLiteral("R2");
    EXPECT_TRUE(purchase->TalebeBagliTeklifVar(query, {}, -1));

    // O1 has a shipment row of TIP '1' and O2 one of TIP '3'; only the first makes an order count
    // as in use.
    EXPECT_TRUE(request->SipariseBagliSevkVar(query, QStringLiteral("O1")));
    EXPECT_FALSE(request->SipariseBagliSevkVar(query, QStringLiteral("O2")));
}

TEST_F(OrderLinks, ClosedAndMiscellaneousHeadersAreRefusedWithTheirKindsMessageShownAtOnce)
{
    struct Case {
        TAltFat kind;
        QChar type;
        const char* message; // null: passes
    };
    for (const Case& c :
         {Case{TAltFat::afSSip, u'1', "Kapalı sipariş"}, Case{TAltFat::afSSip, u'3', "Muhtelif tipli sipariş"},
          Case{TAltFat::afSatTeklif, u'1', "Kapalı teklif"}, Case{TAltFat::afSSip, u'2', nullptr}}) {
        // Each case has its own form, declared before the document that points to it, so that it
        // is destroyed after it.
        THataForm messages;
        TGnlFat doc(&messages, 0, nullptr, false, c.kind, prm);
        QString shown;
        // Scheduled before the check because a shown message holds up the call until its button is
        // clicked. When the header passes, no form is open and the timer has nothing to click;
        // with messages as its context, it cannot fire once the form is gone.
        QTimer::singleShot(0, &messages, [&] {
            if (!messages.isVisible())
                return;
            shown = messages.Hatalar().front().Aciklama;
            messages.TamamBtn->click();
        });
        EXPECT_EQ(doc.SiparisKontrol(true, c.type, true), c.message == nullptr);
        if (c.message) {
            EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.message))) << shown.toStdString();
        }
        EXPECT_EQ(shown.isEmpty(), c.message == nullptr);
        // Silent without MesajVer, and no header asks nothing.
        EXPECT_EQ(doc.SiparisKontrol(true, c.type, false), c.message == nullptr);
        // Empty after both calls: the silent one adds nothing, and the message shown earlier was
        // not kept once its form was closed.
        EXPECT_TRUE(messages.Hatalar().empty());
        // With no header the type is not looked at, so even the closed type '1' passes.
        EXPECT_TRUE(doc.SiparisKontrol(false, c.type, true));
    }
}

} // namespace
