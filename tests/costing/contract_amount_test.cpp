// The open amount of a contract: deliveries, returns, open orders and the document's own waybills.
#include "costing/contract_amount.h"
#include "costing/valuation_fixture.h"

#include "data/query.h"
#include "platform/exceptions.h"

namespace costing_test {

namespace {

using costing::BaglantiKalanTutar;
using costing::ContractDocument;

// Contract 100 of 1000 with 200 used in earlier years; a delivery of 10 at 20 (with 18 % VAT: 236) on 2024-03-01
// and a return of 1 at 20 (23.6) on 2024-04-01; a delivery of 1 at 50 after them, on 2024-09-01.
const char* const Contract = R"(
    DISABLE TRIGGER ZQT_STHARIU ON TBLSTHAR
    INSERT INTO TBLBAGLANTI (BAGLANTINO, TIPI, TUTAR, PALSOKAP) VALUES (100, 'A', 1000, 200)
    INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_KDV, STHAR_HTUR,
                          BAGLANTI_NO, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA)
    VALUES ('X', '20240301', 'C', 10, 20, 18, 'J', 100, 'W1', '3', 'C1'),
           ('X', '20240401', 'G', 1, 20, 18, 'L', 100, 'R1', '2', 'C1'),
           ('X', '20240901', 'C', 1, 50, 0, 'H', 100, 'W2', '3', 'C1'))";

class ContractAmount : public ValuationFixture {
protected:
    double Open(const ContractDocument* document, bool orders, platform::TDateTime date, bool picker = false)
    {
        return (picker ? costing::BaglantiKalanTutarSecim : BaglantiKalanTutar)(query, QLatin1Char('C'), 100, document,
                                                                                orders, true, date);
    }
    data::TXQuery query;
};

} // namespace

TEST_F(ContractAmount, TakesOffDeliveriesAndAddsReturnsUpToTheDate)
{
    Exec(QLatin1String(Contract));
    EXPECT_NEAR(Open(nullptr, false, Day(6, 30)), 587.6, 1e-9);
    // No date limit: the later delivery counts too; so it does for the limits 0 and 2.
    for (const double none : {0.0, costing::NoDateLimit})
        EXPECT_NEAR(Open(nullptr, false, platform::TDateTime(none)), 537.6, 1e-9);
    // A contract used up to within 0.000001 is used up: the return alone remains.
    Exec(QStringLiteral("UPDATE TBLBAGLANTI SET PALSOKAP = 764.0000001"));
    EXPECT_DOUBLE_EQ(Open(nullptr, false, Day(6, 30)), 23.6);
}

TEST_F(ContractAmount, ADocumentsOwnWaybillsDoNotCount)
{
    Exec(QLatin1String(Contract));
    Exec(QStringLiteral("UPDATE TBLSTHAR SET STHAR_HTUR = 'H' WHERE FISNO = 'W1'"));
    ContractDocument invoice{QStringLiteral("C1"), ContractDocument::Kind::SalesInvoice, {QStringLiteral("W1")}};
    EXPECT_NEAR(Open(&invoice, false, Day(6, 30)), 823.6, 1e-9);
    // Another customer's invoice, or one that does not invoice W1, counts it.
    ContractDocument other = invoice;
    other.customerCode = QStringLiteral("C2");
    EXPECT_NEAR(Open(&other, false, Day(6, 30)), 587.6, 1e-9);
    other = invoice;
    other.waybillNumbers.clear();
    EXPECT_NEAR(Open(&other, false, Day(6, 30)), 587.6, 1e-9);
}

TEST_F(ContractAmount, OpenOrderLinesAreTakenOff)
{
    Exec(QLatin1String(Contract));
    // 10 ordered with 2 free, 5 delivered at net 100 and 10 % VAT: (8 - 5) x 100 x 1.1 = 330 is still open; a line
    // delivered beyond its quantity and a line of another contract take nothing off.
    Exec(QStringLiteral(R"(
        INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STRA_SIPKONT, STHAR_GCMIK, STHAR_MALFISK, STHAR_NF,
                                STHAR_KDV, STHAR_GCKOD, STHAR_HTUR, BAGLANTI_NO, STHAR_TARIH)
        VALUES ('X', 'S1', '6', 1, 10, 2, 100, 10, 'C', 'H', 100, '20240201'),
               ('X', 'S1', '6', 2, 3, 0, 100, 10, 'C', 'H', 100, '20240201'),
               ('X', 'S2', '6', 1, 9, 0, 100, 10, 'C', 'H', 101, '20240201')
        INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_HTUR, BAGLANTI_NO,
                              STHAR_SIPNUM, STRA_SIPKONT)
        VALUES ('X', '20240301', 'C', 5, 0, 'A', 100, 'S1', 1), ('X', '20240301', 'C', 4, 0, 'A', 100, 'S1', 2))"));
    EXPECT_NEAR(Open(nullptr, true, Day(6, 30)), 587.6 - 330, 1e-9);
    // The picker takes off only lines of type 'H'.
    Exec(QStringLiteral("UPDATE TBLSIPATRA SET STHAR_HTUR = 'K' WHERE FISNO = 'S1' AND STRA_SIPKONT = 1"));
    EXPECT_NEAR(Open(nullptr, true, Day(6, 30), true), 587.6, 1e-9);
    // Without order lines nothing is taken off.
    Exec(QStringLiteral("DELETE FROM TBLSIPATRA"));
    EXPECT_NEAR(Open(nullptr, true, Day(6, 30)), 587.6, 1e-9);
}

// A failing order query is an error, not "no open orders", which would give too high an open amount.
TEST_F(ContractAmount, AFailingOrderQueryReachesTheCaller)
{
    Exec(QLatin1String(Contract));
    Exec(QStringLiteral("DROP VIEW SIPATRA"));
    EXPECT_THROW(BaglantiKalanTutar(query, QLatin1Char('C'), 100, nullptr, true, false, Day(6, 30)),
                 platform::Exception);
    EXPECT_NEAR(BaglantiKalanTutar(query, QLatin1Char('C'), 100, nullptr, false, false, Day(6, 30)), 587.6, 1e-9);
}

TEST_F(ContractAmount, CustomerCreditsAndSubCodes)
{
    Exec(QStringLiteral(
        "INSERT INTO TBLBAGLANTI (BAGLANTINO, TUTAR, PALSOKAP) VALUES (100, 1000, 200)"
        " INSERT INTO TBLCAHAR (CARI_KOD, TARIH, ALACAK, BAGLANTI_NO) VALUES ('C1', '20240301', 300, 100),"
        " ('C1', '20240901', 500, 100)"
        " INSERT INTO TBLCARIALTKOD (CARI_KOD, CALTKOD, TIP) VALUES ('C1', 'ALT1', 3), ('C2', 'ALT2', 2)"));
    EXPECT_DOUBLE_EQ(costing::BaglantiCariKalanTutar(query, 100, true, Day(6, 30)), 500);
    EXPECT_DOUBLE_EQ(costing::BaglantiCariKalanTutar(query, 100, true, platform::TDateTime(costing::NoDateLimit)), 0);
    EXPECT_TRUE(costing::CariAltKodBul(query, QStringLiteral("ALT1")));
    EXPECT_EQ(query.Fields(0).AsString(), QStringLiteral("C1"));
    EXPECT_FALSE(costing::CariAltKodBul(query, QStringLiteral("ALT2")));
}

} // namespace costing_test
