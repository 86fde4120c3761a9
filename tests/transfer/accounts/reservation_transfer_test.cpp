// The product-reservation transfer: each open order line's reservation per depot, limited by the target's
// product balance there, once.
#include "transfer/accounts/reservation_transfer.h"
#include "transfer/company_fixture.h"

#include "core/custom_params.h"
#include "data/query.h"
#include "mrp/mrp_parameters.h"
#include "production/order_reservation.h"
#include "support/qt_printers.h"

namespace {

using namespace transfer;

// Products P, Q and R. Orders S1 and S2 reserve 10 of P each in depot 1; S3 reserves 4 of Q in depot 1 and 3 in
// depot 2; S4 ordered 10 of R, reserved 10 in depot 3 and had 4 delivered from depot 3. The target has the same
// open order lines and balances of 6 of P in depot 1, 10 of Q in depots 1 and 2, and 10 of R in depot 3.
const char* const Source = R"(
    ALTER TABLE TBLSTHAR DISABLE TRIGGER ZQT_STHARIU
    DELETE FROM TBLSIPAMAS DELETE FROM TBLSIPATRA DELETE FROM TBLISEMRIREZERVESTOK
    INSERT INTO TBLESNSTMAS (STOKKODU, YAPKOD, MAMULMU) VALUES ('P', '', 'E'), ('Q', '', 'E'), ('R', '', 'E')
    INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH)
    VALUES (0, '6', 'S1', 'C1', '20240101'), (0, '6', 'S2', 'C1', '20240102'), (0, '6', 'S3', 'C1', '20240103'),
           (0, '6', 'S4', 'C1', '20240104')
    INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STRA_SIPKONT, STHAR_GCMIK, STHAR_GCKOD,
                            STHAR_HTUR, FIRMA_DOVTUT, DEPO_KODU)
    VALUES ('P', 'S1', '6', 'C1', 1, 10, 'C', 'H', 0, 1), ('P', 'S2', '6', 'C1', 1, 10, 'C', 'H', 0, 1),
           ('Q', 'S3', '6', 'C1', 1, 10, 'C', 'H', 0, 1), ('R', 'S4', '6', 'C1', 1, 10, 'C', 'H', 4, 3)
    INSERT INTO TBLISEMRIREZERVESTOK (SIPNO, SIPKONT, STOK_KODU, YAPKOD, MIKTAR, GIR_DEPO, REZVTIPI)
    VALUES ('S1', 1, 'P', '', 10, 1, 1), ('S2', 1, 'P', '', 10, 1, 1), ('S3', 1, 'Q', '', 4, 1, 1),
           ('S3', 1, 'Q', '', 3, 2, 1), ('S4', 1, 'R', '', 10, 3, 1)
    INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_HTUR, STHAR_FTIRSIP,
                          STHAR_SIPNUM, STRA_SIPKONT, DEPO_KODU, FISNO)
    VALUES ('R', '20240601', 'C', 4, 5, 'A', '1', 'S4', 1, 3, 'W1'))";

const char* const Target = R"(
    INSERT INTO TBLESNSTMAS (STOKKODU, YAPKOD, MAMULMU) VALUES ('P', '', 'E'), ('Q', '', 'E'), ('R', '', 'E')
    INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STRA_SIPKONT, STHAR_GCMIK, STHAR_GCKOD,
                            STHAR_HTUR)
    VALUES ('X', 'OLD', '6', 'C9', 1, 1, 'C', 'H'), ('P', 'S1', '6', 'C1', 1, 10, 'C', 'H'),
           ('P', 'S2', '6', 'C1', 1, 10, 'C', 'H'), ('Q', 'S3', '6', 'C1', 1, 10, 'C', 'H'),
           ('R', 'S4', '6', 'C1', 1, 6, 'C', 'H')
    INSERT INTO TBLSTOKPH (SUBE_KODU, STOK_KODU, YAPKOD, DEPO_KODU, TOP_GIRIS_MIK)
    VALUES (0, 'P', '', 1, 6), (0, 'Q', '', 1, 10), (0, 'Q', '', 2, 10), (0, 'R', '', 3, 10))";

const char* const Reservations = R"(
    SELECT R.SIPNO, R.STOK_KODU, R.GIR_DEPO, CAST(R.MIKTAR AS INT), R.C_YEDEK2,
           CASE WHEN L.FISNO = R.SIPNO THEN 'own line' ELSE 'other line' END
    FROM TBLISEMRIREZERVESTOK R LEFT JOIN TBLSIPATRA L ON L.INCKEYNO = R.SIPATRA_INCKEYNO
    ORDER BY R.SIPNO, R.GIR_DEPO)";

class ReservationTransferTest : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        mrp::ResetMrpCaches();
        target = TargetCheck::Run(QStringLiteral("HEDEF"), {}, true).target;
        ASSERT_TRUE(target);
        Exec(QStringLiteral("ORNEK"), QLatin1String(Source));
        Exec(QStringLiteral("HEDEF"), QLatin1String(Target));
    }
    void TearDown() override
    {
        mrp::ResetMrpCaches();
        CompanyFixture::TearDown();
    }
    QStringList Carried() { return TextRows(QStringLiteral("HEDEF"), QLatin1String(Reservations)); }
    std::optional<TargetCompany> target;
};

const QStringList Expected{"S1 P 1 6 D own line", "S3 Q 1 4 D own line", "S3 Q 2 3 D own line", "S4 R 3 6 D own line"};

TEST_F(ReservationTransferTest, EachLineTakesWhatTheTargetsBalanceAllowsOnce)
{
    accounts::ReservationTransfer(*target, {}).Run();
    EXPECT_EQ(Carried(), Expected);
    // A rerun writes nothing, and S2 still finds the balance of depot 1 used up.
    accounts::ReservationTransfer(*target, {}).Run();
    EXPECT_EQ(Carried(), Expected);
}

// Four rows in batches of at most two statements and one more: blocks of three and one.
TEST_F(ReservationTransferTest, SmallBatchesWriteTheSameRows)
{
    session->PrgParam()->AddPrgItem(QStringLiteral("MRP"), QStringLiteral("BATCHCOUNT"), QStringLiteral("2"));
    accounts::ReservationTransfer(*target, {}).Run();
    EXPECT_EQ(Carried(), Expected);
}

// The engine's work tables stand on the connection of the query that reads them, also when that query is
// switched to another company.
TEST_F(ReservationTransferTest, TheWorkTablesFollowTheReadingQuery)
{
    Exec(QStringLiteral("HEDEF"), QStringLiteral("INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU)"
                                                 " VALUES (0, '6', 'S1', 'C1')"));
    mrp::MrpParHazirla(false);
    production::TSiparisRezervasyonEngine engine;
    engine.SiparisRezervasyonParams.RezervasyonTipi = production::TEkrRezervasyonTipi::rzMamulRzvIptal;
    data::TXQuery query;
    target->TargetQAyarla(query);
    engine.SqlPrepare(query);
    engine.prepareSiparisList(query);
    ASSERT_EQ(engine.SiparisList.size(), 1u);
    EXPECT_EQ(engine.SiparisList.front()->SipNo, QStringLiteral("S1"));
    EXPECT_DOUBLE_EQ(engine.SiparisList.front()->RezerveMiktar, 0);
}

// The transfer names no plant, so plants other than the default restrict nothing.
TEST_F(ReservationTransferTest, PlantsOtherThanTheDefaultChangeNothing)
{
    Exec(QStringLiteral("ORNEK"), QStringLiteral("INSERT INTO TBLURMSUBEDEPO (FABRIKA_KODU, SUBEDEPO, SDKOD)"
                                                 " VALUES ('00001', 1, 9)"));
    ASSERT_TRUE(mrp::MRPCacheData().IsMultiPlantMRPActive());
    accounts::ReservationTransfer(*target, {}).Run();
    EXPECT_EQ(Carried(), Expected);
}

} // namespace
