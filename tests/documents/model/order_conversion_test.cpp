// An order carried into a waybill on the embedded server: what is open on each line, cut to the stock where asked
// (lines of one stock sharing it), with the order's delivered quantities kept by the new lines, nothing written
// once all is delivered, and the payment term running on from the order's date.
#include "documents/lines/document.h"
#include "documents/lines/rules_fixture.h"

#include "data/query.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "documents/model/doc_number.h"
#include "platform/exceptions.h"

#include <QPushButton>
#include <QTimer>

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

const QString Ornek = u"ORNEK"_s;

class OrderConversion : public documents_test::RulesFixture {
protected:
    data::TXQuery query;

    void SetUp() override
    {
        CompanyFixture::SetUp();
        prm.SIPTE_STOK_KONT = u'H';
        prm.EKSI_BAKIYE_GOSTERIM = u'H';
        // 20 of K1 came into depot 1; order O1 of C1 of 1 March.
        Exec(Ornek, uR"(
            INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C1', 'Bir');
            INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('C1');
            INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ('K1', 'Bir');
            INSERT INTO TBLSTSABITEK (STOK_KODU) VALUES ('K1');
            INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_HTUR, SUBE_KODU, DEPO_KODU, SIRA,
                                  STHAR_GCMIK, STHAR_NF, STHAR_BF, STHAR_TARIH)
            VALUES ('K1', 'G1', '4', 'G', 'A', 0, 1, 1, 20, 5, 5, '2024-02-01');
            INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, ODEMEGUNU)
            VALUES (0, '6', 'O1', 'C1', '2024-03-01', 2, 30))"_s);
    }
    // An order line of O1: Quantity with FreeGoods among it, as the order stores it.
    void OrderLine(int kont, double quantity, double freeGoods = 0, int paymentDays = 0)
    {
        Exec(
            Ornek,
            u"INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_HTUR,"
            " STHAR_ACIKLAMA, STHAR_CARIKOD, SUBE_KODU, DEPO_KODU, STRA_SIPKONT, SIRA, STHAR_GCMIK, STHAR_MALFISK, STHAR_NF, STHAR_BF,"
            " STHAR_TARIH, STHAR_ODEGUN)"
            " VALUES ('K1', 'O1', '6', 'C', 'I', 'H', 'C1', 'C1', 0, 1, %1, %1, %2, %3, 10, 10, '2024-03-01', %4)"_s
                .arg(kont)
                .arg(quantity)
                .arg(freeGoods)
                .arg(paymentDays));
    }
    // A waybill line that delivered from order line Kont of O1 before.
    void Delivered(int kont, double quantity, double freeGoods = 0)
    {
        Exec(Ornek,
             u"INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_HTUR, STHAR_ACIKLAMA,"
             " STHAR_CARIKOD, STHAR_SIPNUM, STRA_SIPKONT, SUBE_KODU, DEPO_KODU, SIRA, STHAR_GCMIK,"
             " STHAR_MALFISK, STHAR_NF, STHAR_BF, STHAR_TARIH)"
             " VALUES ('K1', 'W1', '3', 'C', 'J', 'C1', 'C1', 'O1', %1, 0, 1, %1, %2, %3, 10, 10, '2024-03-02')"_s
                 .arg(kont)
                 .arg(quantity)
                 .arg(freeGoods));
    }
    std::unique_ptr<TGnlFat> Order()
    {
        auto doc = Make(TAltFat::afSSip);
        EXPECT_TRUE(doc->BulVeGetir(TAltFat::afSSip, u"O1"_s, false, false, false, u"C1"_s));
        EXPECT_TRUE(doc->KalemleriGetir(false));
        doc->Flagler.Include(TFlag::fgVrnOpen);
        return doc;
    }
    bool Convert(TGnlFat& order, const char* number = "W2",
                 platform::TDateTime date = platform::TDateTime::FromDate(2024, 3, 11))
    {
        TFaturaDocNumber numbers(&form);
        return order.Sip_IrsFat(TAltFat::afSIrs, QLatin1String(number), &numbers, date, {}, query, true);
    }
    // The new waybill's lines: order line, quantity with free goods, free goods.
    std::string Waybill(const char* number = "W2")
    {
        return Text(Ornek, u"SELECT STHAR_SIPNUM, STRA_SIPKONT, STHAR_GCMIK, STHAR_MALFISK FROM TBLSTHAR"
                           " WHERE FISNO = '%1' ORDER BY SIRA"_s.arg(QLatin1String(number)));
    }
    std::string Stock()
    {
        return Text(Ornek, u"SELECT TOP_GIRIS_MIK - TOP_CIKIS_MIK FROM TBLSTOKPH WHERE STOK_KODU = 'K1'"
                           " AND DEPO_KODU = 1"_s);
    }
    bool FormSays(const QString& text) const
    {
        for (const THataKayit& item : form.Hatalar())
            if (item.Aciklama.contains(text))
                return true;
        return false;
    }
};

TEST_F(OrderConversion, AnOrderBecomesAWaybillOfWhatIsOpenAndThenHasNothingLeft)
{
    OrderLine(1, 10);
    Delivered(1, 4);
    ASSERT_EQ(Stock(), "16.00000000");
    // Run from the order screen: the copy runs under the waybill's program, and the order's comes back.
    session->SetVorelk_Modul(1);
    session->SetVorelk_Program(7);
    auto order = Order();
    ASSERT_TRUE(Convert(*order));
    EXPECT_EQ(session->Vorelk_Modul(), 1);
    EXPECT_EQ(session->Vorelk_Program(), 7);
    EXPECT_EQ(Waybill(), "O1|1|6.00000000|0.00000000");
    EXPECT_EQ(Text(Ornek, u"SELECT FTIRSIP, CARI_KODU FROM TBLFATUIRS WHERE FATIRS_NO = 'W2'"_s), "3|C1");
    EXPECT_EQ(Stock(), "10.00000000");
    EXPECT_EQ(Text(Ornek, u"SELECT FIRMA_DOVTUT FROM TBLSIPATRA WHERE FISNO = 'O1'"_s), "10.00000000");

    const std::string rows =
        Text(Ornek, u"SELECT FISNO, STHAR_GCMIK FROM TBLSTHAR WHERE FISNO LIKE 'W%' ORDER BY INCKEYNO"_s);
    auto again = Order();
    EXPECT_FALSE(Convert(*again, "W3"));
    EXPECT_TRUE(FormSays(core::MesajGetir(1479, 1)));
    EXPECT_TRUE(FormSays(core::MesajGetir(1480, 1)));
    EXPECT_EQ(Text(Ornek, u"SELECT FISNO, STHAR_GCMIK FROM TBLSTHAR WHERE FISNO LIKE 'W%' ORDER BY INCKEYNO"_s), rows);
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLFATUIRS WHERE FATIRS_NO = 'W3'"_s), u"0"_s);
}

TEST_F(OrderConversion, AStockCheckCutsLinesToTheBalanceTheyShare)
{
    prm.SIPTE_STOK_KONT = u'E';
    struct Case {
        const char* name;
        std::vector<std::tuple<double, double, double, double>> lines; // ordered, free, delivered, free delivered
        double balance;
        const char* expected;
    };
    const std::vector<Case> cases{
        // Cut to the free stock, no free goods go below zero for those delivered before.
        {"one line", {{12, 2, 5, 1}}, 6, "O1|1|6.00000000|0.00000000"},
        // The second line gets what the first leaves of the balance.
        {"two lines", {{4, 0, 0, 0}, {5, 0, 0, 0}}, 6, "O1|1|4.00000000|0.00000000\nO1|2|2.00000000|0.00000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(
            Ornek,
            u"DELETE FROM TBLSIPATRA; DELETE FROM TBLSTHAR WHERE FISNO <> 'G1'; DELETE FROM TBLFATUIRS WHERE FATIRS_NO LIKE 'W%'"_s);
        int kont = 0;
        double delivered = 0;
        for (const auto& [ordered, free, done, freeDone] : c.lines) {
            OrderLine(++kont, ordered, free);
            if (done > 0)
                Delivered(kont, done, freeDone);
            delivered += done;
        }
        // The balance left: what came in less what is delivered and what goes out elsewhere.
        const double other = 20 - delivered - c.balance;
        if (other > 0)
            Exec(Ornek, u"INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_HTUR, SUBE_KODU,"
                        " DEPO_KODU, SIRA, STHAR_GCMIK, STHAR_NF, STHAR_BF, STHAR_TARIH)"
                        " VALUES ('K1', 'X1', '3', 'C', 'J', 0, 1, 1, %1, 5, 5, '2024-02-02')"_s.arg(other));
        ASSERT_EQ(Stock(), QString::number(c.balance, 'f', 8).toStdString());
        auto order = Order();
        ASSERT_TRUE(Convert(*order));
        EXPECT_EQ(Waybill(), c.expected);
    }
}

TEST_F(OrderConversion, ALockedCustomerStopsTheConversionAtOnce)
{
    OrderLine(1, 10);
    Exec(Ornek, u"UPDATE TBLCASABIT SET C_YEDEK1 = 'B' WHERE CARI_KOD = 'C1'"_s);
    auto order = Order();
    QString shown;
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, &form, [&] {
        shown = form.Hatalar().back().Aciklama;
        form.TamamBtn->click();
    });
    closer.start(0);
    EXPECT_THROW(Convert(*order), platform::EAbort);
    EXPECT_EQ(shown, u"C1 "_s + core::MesajGetir(1369, 255));
    EXPECT_EQ(Waybill(), "");
}

TEST_F(OrderConversion, ThePaymentTermRunsOnFromTheOrderDate)
{
    prm.SiparisVadeDegis = u'H';
    OrderLine(1, 10, 0, 30);
    auto order = Order();
    ASSERT_TRUE(Convert(*order));
    EXPECT_EQ(order->Ust.OdemeGunu, 20);
    EXPECT_EQ(order->Ust.OdemeTarihi.Value(), platform::TDateTime::FromDate(2024, 3, 11).Value());
    EXPECT_EQ(Text(Ornek, u"SELECT ODEMEGUNU FROM TBLFATUIRS WHERE FATIRS_NO = 'W2'"_s), "20");
    EXPECT_EQ(Text(Ornek, u"SELECT STHAR_ODEGUN FROM TBLSTHAR WHERE FISNO = 'W2'"_s), "20");
}

// Under reservation tracking an order line may take what it holds reserved and what no order holds; beyond that
// the conversion stops and writes nothing.
// Averaged general discounts of an order whose goods cost nothing: the rates have no base and stay at 0.
TEST_F(OrderConversion, AveragedDiscountsWithoutABaseStayAtNothing)
{
    Set("FATURA", "SIP2IRS_ORTALAMA_GEN_ISK");
    OrderLine(1, 10);
    Exec(Ornek, u"UPDATE TBLSIPATRA SET STHAR_BF = 0, STHAR_NF = 0"_s);
    auto order = Order();
    ASSERT_TRUE(Convert(*order));
    EXPECT_EQ(Text(Ornek, u"SELECT GEN_ISK1O, GEN_ISK2O, GEN_ISK3O FROM TBLFATUIRS WHERE FATIRS_NO = '%1'"_s.arg(
                              order->Ust.FatIrs_No)),
              "0.00000000|0.00000000|0.00000000");
}

TEST_F(OrderConversion, AReservedStockStopsAnOrderThatWouldExceedItsReservation)
{
    prm.SIPTE_STOK_KONT = u'E';
    prm.MRP_REZERVASYON_SISTEMI = true;
    prm.REZERVASYON_BAKIYE_TAKIP = true;
    Exec(Ornek, u"INSERT INTO TBLCARISTOK (STOK_KODU, CARI_KOD, REZERV_BAK_TAKIP) VALUES ('K1', NULL, 'E')"_s);
    // The line is the order's second, so that its line counter and its depot differ.
    OrderLine(2, 10);
    for (const auto& [reservedElsewhere, converts] : {std::pair{0, true}, {15, false}}) {
        SCOPED_TRACE(reservedElsewhere);
        Exec(Ornek, u"DELETE FROM TBLISEMRIREZERVESTOK; DELETE FROM TBLSTHAR WHERE FISNO = 'W2';"
                    " DELETE FROM TBLFATUIRS WHERE FATIRS_NO = 'W2';"
                    " INSERT INTO TBLISEMRIREZERVESTOK (SIPNO, SIPKONT, STOK_KODU, MIKTAR, GIR_DEPO)"
                    " VALUES ('O9', 1, 'K1', %1, 1)"_s.arg(reservedElsewhere));
        // The form shows the refusal at once; the user closes it. The timer goes with the case.
        QString shown;
        QTimer closer;
        closer.setSingleShot(true);
        QObject::connect(&closer, &QTimer::timeout, &form, [&] {
            if (!form.isVisible())
                return;
            shown = form.Hatalar().back().Aciklama;
            form.TamamBtn->click();
        });
        closer.start(0);
        auto order = Order();
        EXPECT_EQ(Convert(*order), converts);
        EXPECT_EQ(Waybill(), converts ? "O1|2|10.00000000|0.00000000" : "");
        EXPECT_EQ(shown.startsWith(u"Rezervasyon Miktarı Aşıldı..K1"_s), !converts) << shown.toStdString();
    }
}

// A depot issue from an order takes the open quantity cut to the stock on hand once: 10 ordered, 4 delivered and a
// balance of 3 give 3, not 3 less the 4 delivered again.
TEST_F(OrderConversion, ADepotIssueTakesTheOpenQuantityCutToTheStockOnHand)
{
    prm.SIPTE_STOK_KONT = u'E';
    OrderLine(1, 10);
    Delivered(1, 4);
    Exec(Ornek, uR"(
        INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_HTUR, SUBE_KODU, DEPO_KODU, SIRA,
                              STHAR_GCMIK, STHAR_NF, STHAR_BF, STHAR_TARIH)
        VALUES ('K1', 'X1', '3', 'C', 'J', 0, 1, 1, 13, 5, 5, '2024-02-02');
        INSERT INTO TBLMASRAF (MKOD, MUHKOD, ACIKLAMA) VALUES ('C1', '770 01', 'Sarf'))"_s);
    ASSERT_EQ(Stock(), "3.00000000");
    auto order = Order();
    order->Ust.CikisYeri = u'M';
    TFaturaDocNumber numbers(&form);
    ASSERT_TRUE(
        order->Sip_Ambar(TAltFat::afAmbarC, u"A1"_s, &numbers, platform::TDateTime::FromDate(2024, 3, 11), {}, true));
    EXPECT_EQ(
        Text(Ornek, u"SELECT STHAR_SIPNUM, STHAR_FTIRSIP, STHAR_GCMIK, MUH_KODU FROM TBLSTHAR WHERE FISNO = '%1'"_s.arg(
                        order->Ust.FatIrs_No)),
        "O1|8|3.00000000|770 01");
    EXPECT_EQ(Stock(), "0.00000000");
}

// An order becomes a depot transfer of what is still open; one awaiting approval is saved marked so.
TEST_F(OrderConversion, ADepotTransferCarriesWhatIsOpenCutToTheStock)
{
    prm.SIPTE_STOK_KONT = u'E';
    prm.DEP_TRANS_ONAYLI = u'E';
    OrderLine(1, 12, 2);
    Delivered(1, 5, 1);
    Exec(Ornek, uR"(
        INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_HTUR, SUBE_KODU, DEPO_KODU, SIRA,
                              STHAR_GCMIK, STHAR_NF, STHAR_BF, STHAR_TARIH)
        VALUES ('K1', 'X1', '3', 'C', 'J', 0, 1, 1, 9, 5, 5, '2024-02-02'))"_s);
    ASSERT_EQ(Stock(), "6.00000000");
    auto order = Order();
    order->Ust.GirisCikisKod = {0, 0};
    for (TGnlKalem* line : order->Kalemler()->KlmList())
        line->Gir_Depo_Kodu = 2;
    TFaturaDocNumber numbers(&form);
    ASSERT_TRUE(
        order->Sip_DepTrans(TAltFat::afDepo, u"D1"_s, &numbers, platform::TDateTime::FromDate(2024, 3, 11), {}, true));
    EXPECT_EQ(order->Ust.Exporttype, static_cast<TIhrIthTip>(1));
    EXPECT_EQ(Text(Ornek, u"SELECT STHAR_SIPNUM, STHAR_GCKOD, STHAR_GCMIK, STHAR_MALFISK FROM TBLSTHAR"
                          " WHERE FISNO = '%1' AND STHAR_GCKOD = 'C'"_s.arg(order->Ust.FatIrs_No)),
              "O1|C|6.00000000|0.00000000");
}

} // namespace
