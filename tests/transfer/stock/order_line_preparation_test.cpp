// The target's order, offer and shipment lines made ready for the new year, within the session's branch.
#include "core/session.h"
#include "core/session_interface.h"
#include "costing/valuation_fixture.h"
#include "data/query.h"
#include "transfer/stock/order_line_preparation.h"
#include "transfer/stock/stock_sql.h"

namespace costing_test {

namespace {

// For branches 0 and 1 each: an order line with its deliveries and cumulative row, a movement of the earlier
// transfer, an offer line, stock totals; for branch 0 a shipment of the order (kind 1) and a line that hangs on
// that shipment, both with their cumulative rows.
const char* const Target = R"(
    INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STRA_SIPKONT, STHAR_GCMIK,
                            FIRMA_DOVTUT, FIRMA_DOVMAL, F_YEDEK3, F_YEDEK4, SUBE_KODU)
    SELECT 'X', 'S0', '6', 'C1', 1, 10, 4, 1, 2, 3, 0
    UNION ALL SELECT 'X', 'S1', '6', 'C1', 1, 10, 4, 1, 2, 3, 1
    INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_HTUR, F_YEDEK5, SUBE_KODU,
                          STHAR_SIPNUM, STRA_SIPKONT, STHAR_CARIKOD)
    SELECT 'X', '20240101', 'C', 6, 5, 'A', -10000, 0, 'S0', 1, 'C1'
    UNION ALL SELECT 'X', '20240101', 'C', 6, 5, 'A', -10000, 1, 'S1', 1, 'C1'
    INSERT INTO TBLTEKLIFTRA (STOK_KODU, FISNO, STHAR_FTIRSIP, FIRMA_DOVTUT, FIRMA_DOVMAL, SUBE_KODU)
    SELECT 'X', 'T0', '1', 7, 8, 0 UNION ALL SELECT 'X', 'T1', '1', 7, 8, 1
    INSERT INTO TBLSEVKTRA (BELGENO, SIRA, SIPNO, SIPKONT, TIP, SUBE_KODU)
    SELECT 'B0', 1, 'S0', 1, '1', 0 UNION ALL SELECT 'B9', 2, 'B0', 1, '2', 0
    UNION ALL SELECT 'B1', 1, 'S1', 1, '1', 1
    INSERT INTO TBLKUMGENEL (FUNCTIONID, ANAHTAR)
    SELECT 1, 'S0-1' UNION ALL SELECT 1, 'S1-1' UNION ALL SELECT 3, 'B0-1' UNION ALL SELECT 3, 'B1-1')";

QStringList Column(testing_support::ReadyCompany& company, const char* sql)
{
    QStringList values;
    for (const auto& row : company.Rows(QLatin1String(sql)).rows) {
        QStringList fields;
        for (const auto& value : row) {
            bool number = false;
            const double amount = value.ToString().toDouble(&number);
            fields << (number ? QString::number(amount) : value.ToString());
        }
        values << fields.join(QLatin1Char(' '));
    }
    return values;
}

} // namespace

using OrderLinePreparation = ValuationFixture;

TEST_F(OrderLinePreparation, ClearsAndTouchesOnlyTheSessionsBranch)
{
    Exec(QStringLiteral("DROP TRIGGER ZQT_STHARIU"));
    Exec(QLatin1String(Target));
    Exec(QStringLiteral("INSERT INTO TBLSTOKPH (SUBE_KODU, STOK_KODU, DEPO_KODU) VALUES (0, 'X', 0), (1, 'X', 0)"));
    data::TXQuery query;
    transfer::stock::HedefSiparisHazirla(query, QStringLiteral("ORNEK.."), nullptr);

    EXPECT_EQ(Column(company, "SELECT FISNO, FIRMA_DOVTUT, FIRMA_DOVMAL, F_YEDEK3, F_YEDEK4, F_YEDEK5 FROM TBLSIPATRA"
                              " ORDER BY FISNO"),
              (QStringList{"S0 0 0 0 0 1", "S1 4 1 2 3 0"}));
    // A rerun's deletion of the range -10000 to -1 still finds the shifted movement.
    EXPECT_EQ(Column(company, "SELECT SUBE_KODU, F_YEDEK5 FROM TBLSTHAR ORDER BY SUBE_KODU"),
              (QStringList{"0 -9999", "1 -10000"}));
    EXPECT_EQ(Column(company, "SELECT FISNO, FIRMA_DOVTUT, FIRMA_DOVMAL FROM TBLTEKLIFTRA ORDER BY FISNO"),
              (QStringList{"T0 0 0", "T1 7 8"}));
    EXPECT_EQ(Column(company, "SELECT SUBE_KODU FROM TBLSTOKPH ORDER BY SUBE_KODU"), (QStringList{"1"}));
    EXPECT_EQ(Column(company, "SELECT BELGENO, F_YEDEK2, F_YEDEK3 FROM TBLSEVKTRA ORDER BY BELGENO"),
              (QStringList{"B0 1 1", "B1 0 0", "B9 1 1"}));
    EXPECT_EQ(Column(company, "SELECT FUNCTIONID, ANAHTAR FROM TBLKUMGENEL ORDER BY FUNCTIONID, ANAHTAR"),
              (QStringList{"1 S1-1", "3 B1-1"}));

    // Asked to, the order lines take the balances of their depot transfers; lines without one keep 0.
    Exec(QStringLiteral("INSERT INTO TBLDEPTESAYRIBAKIYE (FISNO, STRA_SIPKONT, STHAR_ACIKLAMA, STOK_KODU,"
                        " FIRMA_DOVTUT, FIRMA_DOVMAL, F_YEDEK3, F_YEDEK4) VALUES ('S0', 1, 'C1', 'X', 3, 0, 1, 0),"
                        " ('S1', 1, 'C1', 'X', 9, 9, 9, 9)"));
    Exec(QStringLiteral("INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STRA_SIPKONT,"
                        " FIRMA_DOVTUT, SUBE_KODU) VALUES ('X', 'S2', '6', 'C1', 1, 5, 0)"));
    session->PrgParam()->AddPrgItem(QStringLiteral("PALSO"), QStringLiteral("SIPDEPTESAYRI"), QStringLiteral("E"));
    transfer::stock::HedefSiparisHazirla(query, QStringLiteral("ORNEK.."), nullptr);
    EXPECT_EQ(Column(company, "SELECT FISNO, FIRMA_DOVTUT, FIRMA_DOVMAL, F_YEDEK3, F_YEDEK4 FROM TBLSIPATRA"
                              " ORDER BY FISNO"),
              (QStringList{"S0 3 0 1 0", "S1 4 1 2 3", "S2 0 0 0 0"}));
}

TEST_F(OrderLinePreparation, WithTheTriggersTotalsAndDeliveriesAreComputedAgain)
{
    Exec(QLatin1String(Target));
    Exec(QStringLiteral("INSERT INTO TBLDEPTESAYRIBAKIYE (FISNO, STRA_SIPKONT, STHAR_ACIKLAMA, STOK_KODU, F_YEDEK3)"
                        " VALUES ('S0', 1, 'C1', 'X', 2)"));
    // Totals and deliveries that have drifted from the movements.
    Exec(QStringLiteral("UPDATE TBLSTOKPH SET TOP_CIKIS_MIK = 99 UPDATE TBLSIPATRA SET FIRMA_DOVTUT = 50"));
    data::TXQuery query;
    transfer::stock::HedefSiparisHazirla(query, QStringLiteral("ORNEK.."), nullptr);
    EXPECT_EQ(Column(company, "SELECT SUBE_KODU, DEPO_KODU, TOP_CIKIS_MIK FROM TBLSTOKPH"
                              " WHERE SUBE_KODU = 0 ORDER BY DEPO_KODU"),
              (QStringList{"0 0 6"}));
    // Branch 1's line keeps what it was given and what drifted: its depot part as inserted, its delivery of 50.
    EXPECT_EQ(Column(company, "SELECT FISNO, FIRMA_DOVTUT, F_YEDEK3 FROM TBLSIPATRA ORDER BY FISNO"),
              (QStringList{"S0 6 2", "S1 50 2"}));
}

TEST_F(OrderLinePreparation, StartDateConditionAndOrdering)
{
    EXPECT_EQ(transfer::stock::BasTarKosul(Day(3, 15)), QStringLiteral(" AND (BASTAR <= '03/15/2024') "));
    // A date that cannot be written gives the empty date's condition.
    EXPECT_EQ(transfer::stock::BasTarKosul(platform::TDateTime(1e8)), QStringLiteral(" AND (BASTAR <= '01/01/1900') "));
    EXPECT_EQ(transfer::stock::BasTarSiralama(QString()), QStringLiteral(" ORDER BY BASTAR DESC "));
    EXPECT_EQ(transfer::stock::BasTarSiralama(QStringLiteral("STOK_KODU")),
              QStringLiteral(" ORDER BY STOK_KODU,BASTAR DESC "));
    EXPECT_EQ(transfer::stock::DBCastStr(QStringLiteral("SIRA")), QStringLiteral("CAST(SIRA AS VARCHAR(10))"));
}

} // namespace costing_test
