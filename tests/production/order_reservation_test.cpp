// The reservation engine's loading: order lines of products with their signed movements and the reserved and
// open quantities worked out of them.
#include "production/order_reservation.h"
#include "transfer/company_fixture.h"

#include "data/query.h"
#include "mrp/mrp_parameters.h"

namespace {

using namespace production;

// S1 reserves 5 and 3 of P in its own depot 10 and receives 4 from production there; S2 reserves 5 in depot 10
// and has 8 transferred out of depot 10 into depot 20; S3 has nothing but 2 delivered.
const char* const Orders = R"(
    ALTER TABLE TBLSTHAR DISABLE TRIGGER ZQT_STHARIU
    DELETE FROM TBLSIPAMAS DELETE FROM TBLSIPATRA DELETE FROM TBLISEMRIREZERVESTOK
    INSERT INTO TBLESNSTMAS (STOKKODU, YAPKOD, MAMULMU) VALUES ('P', '', 'E')
    INSERT INTO TBLSTOKDP (DEPO_KODU, DEPO_ISMI) VALUES (10, 'Ana'), (20, 'Talep')
    INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU)
    VALUES (0, '6', 'S1', 'C1'), (0, '6', 'S2', 'C1'), (0, '6', 'S3', 'C1')
    INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STRA_SIPKONT, STHAR_GCMIK, STHAR_GCKOD,
                            STHAR_HTUR, FIRMA_DOVTUT)
    VALUES ('P', 'S1', '6', 'C1', 1, 10, 'C', 'H', 0), ('P', 'S2', '6', 'C1', 1, 10, 'C', 'H', 0),
           ('P', 'S3', '6', 'C1', 1, 10, 'C', 'H', 2)
    INSERT INTO TBLISEMRIREZERVESTOK (SIPNO, SIPKONT, STOK_KODU, YAPKOD, MIKTAR, GIR_DEPO, REZVTIPI, SIRA)
    VALUES ('S1', 1, 'P', '', 5, 10, 1, 1), ('S1', 1, 'P', '', 3, 10, 1, 2), ('S2', 1, 'P', '', 5, 10, 1, 1)
    INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_HTUR, STHAR_FTIRSIP, STHAR_SIPNUM,
                          STRA_SIPKONT, DEPO_KODU, I_YEDEK8, FISNO, SIRA)
    VALUES ('P', '20240601', 'G', 4, 'C', '2', 'S1', 1, 10, 0, 'U1', 1),
           ('P', '20240602', 'C', 8, 'B', '8', 'S2', 1, 10, 20, 'D1', 1))";

class OrderReservation : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        mrp::ResetMrpCaches();
        Exec(QStringLiteral("ORNEK"), QLatin1String(Orders));
        mrp::MrpParHazirla(false);
        engine.SiparisRezervasyonParams.RezervasyonTipi = TEkrRezervasyonTipi::rzMamulRzvIptal;
        data::TXQuery query;
        engine.SqlPrepare(query);
        engine.prepareSiparisList(query);
    }
    void TearDown() override
    {
        mrp::ResetMrpCaches();
        CompanyFixture::TearDown();
    }
    // The line's movements as kind, entry depot and signed quantity.
    std::vector<std::tuple<int, int, double>> Movements(const QString& order)
    {
        std::vector<std::tuple<int, int, double>> movements;
        if (const TSiparisData* line = engine.FindSiparisData(order, QStringLiteral("1"), QStringLiteral("P"), {}))
            for (const auto& movement : line->RezerveStokList)
                movements.emplace_back(static_cast<int>(movement->RezervasyonTipi), movement->GirisDepoKodu,
                                       movement->SipMiktar);
        return movements;
    }
    TSiparisRezervasyonEngine engine;
};

TEST_F(OrderReservation, ProductionLowersOwnReservationsAndTransfersOutAreCapped)
{
    ASSERT_EQ(engine.SiparisList.size(), 3u);
    // Each own-depot reservation is lowered by the whole receipt of 4, the second one to 0.
    EXPECT_EQ(Movements(QStringLiteral("S1")),
              (std::vector<std::tuple<int, int, double>>{{1, 10, 1}, {1, 10, 0}, {2, 10, 4}}));
    // The transfer out of depot 10 lowers it by the 5 reserved there, not by 8.
    EXPECT_EQ(Movements(QStringLiteral("S2")),
              (std::vector<std::tuple<int, int, double>>{{0, 20, 8}, {1, 10, 5}, {6, 10, -5}}));
    const TSiparisData* s1 = engine.FindSiparisData(QStringLiteral("S1"), QStringLiteral("1"), QStringLiteral("P"), {});
    EXPECT_DOUBLE_EQ(s1->RezerveMiktar, 5);
    EXPECT_DOUBLE_EQ(s1->KalanMiktar, 5);
    // A line without movements keeps its open quantity.
    const TSiparisData* s3 = engine.FindSiparisData(QStringLiteral("S3"), QStringLiteral("1"), QStringLiteral("P"), {});
    ASSERT_NE(s3, nullptr);
    EXPECT_DOUBLE_EQ(s3->RezerveMiktar, 0);
    EXPECT_DOUBLE_EQ(s3->KalanMiktar, 8);
    EXPECT_DOUBLE_EQ(engine.TumSiparislerRezerveMiktarGetir(10), 1 + 0 + 4 + 5 - 5);
}

} // namespace
