// The MRP parameters as their rules read them, the batch count, the plant lists and the production helpers.
#include "costing/valuation_fixture.h"
#include "mrp/mrp_parameters.h"
#include "mrp/production_helpers.h"
#include "mrp/string_record_store.h"

#include "core/custom_params.h"
#include "data/query.h"
#include "data/query_cache.h"
#include "platform/exceptions.h"
#include "support/qt_printers.h"

namespace costing_test {

namespace {

// Gives each test empty parameter tables except for one TBLURMPAR row. The MRP caches outlive a
// single test, so they are reset on the way in and on the way out; otherwise one test could read
// the parameters of another.
class MrpParameters : public ValuationFixture {
protected:
    void SetUp() override
    {
        ValuationFixture::SetUp();
        mrp::ResetMrpCaches();
        Exec(QStringLiteral("DELETE FROM TBLMRP2PARAM DELETE FROM TBLURMPAR"
                            " INSERT INTO TBLURMPAR (ISLETME_KODU, MRPTALEPOLUS) VALUES (0, 'E')"));
    }
    // The reverse of SetUp: the caches go first, while the base fixture is still standing, and the
    // base is torn down last.
    void TearDown() override
    {
        mrp::ResetMrpCaches();
        // There may be no query cache instance, hence the check before clearing it.
        if (auto* cache = data::CacheQueryInstance())
            cache->ClearAllQuery();
        ValuationFixture::TearDown();
    }
    // Replaces the single TBLMRP2PARAM row, forces a reload and returns the parameters read from
    // it. Both arguments must begin with a comma, because ISLETME_KODU and its 0 are already
    // written in front of them. Check one result in full before calling Read again, as the
    // reference points at the shared parameters.
    const mrp::TMrpPar& Read(const QString& columns, const QString& values)
    {
        Exec(QStringLiteral("DELETE FROM TBLMRP2PARAM INSERT INTO TBLMRP2PARAM (ISLETME_KODU") + columns +
             QStringLiteral(") VALUES (0") + values + QStringLiteral(")"));
        mrp::MrpParHazirla(true);
        return *mrp::MrpPar();
    }
};

} // namespace

TEST_F(MrpParameters, FlagsAndLettersFollowTheirRules)
{
    // A lower-case e is no E-flag, but a yes-flag on MS SQL; an empty yes-flag is yes; a lower-case h is a week.
    const mrp::TMrpPar& lower = Read(QStringLiteral(", MRP_REZERVASYON_SISTEMI, DENGE_URETDEPO, FORECAST_PERIYOT_TIPI,"
                                                    " SURETIPI"),
                                     QStringLiteral(", 'e', 'e', 'h', 2"));
    EXPECT_FALSE(lower.SiparisBazindaRezervasyonSistemi);
    EXPECT_TRUE(lower.DengelemeEkranindaGirisDepoKontroluYapilsin);
    EXPECT_EQ(lower.TahminDegeriPeriyotTipi, mrp::TPeriodType::ptWeek);
    // SURETIPI 2 means neither minutes nor hours, so both flags are off; the second row leaves the
    // column out and gets minutes.
    EXPECT_FALSE(lower.SureTipiKayitlarDakikaOlarakGirilsin);
    EXPECT_FALSE(lower.SureTipiKayitlarSaatOlarakGirilsin);
    EXPECT_TRUE(lower.MrpIcinSaticiSiparisiYerineSatinAlmaTalebiOlusturulsun);

    const mrp::TMrpPar& empty = Read(QStringLiteral(", MRP_REZERVASYON_SISTEMI, DENGE_URETDEPO, FORECAST_PERIYOT_TIPI"),
                                     QStringLiteral(", 'E', NULL, NULL"));
    EXPECT_TRUE(empty.SiparisBazindaRezervasyonSistemi);
    EXPECT_TRUE(empty.DengelemeEkranindaGirisDepoKontroluYapilsin);
    // NULL gives a month, unlike the lower-case h above, which gives a week.
    EXPECT_EQ(empty.TahminDegeriPeriyotTipi, mrp::TPeriodType::ptMonth);
    EXPECT_TRUE(empty.SureTipiKayitlarDakikaOlarakGirilsin);
}

TEST_F(MrpParameters, BatchCountPlantsAndLists)
{
    // Without an entry the count is 5000. The entry added next is a text, and it takes effect
    // without a cache reset.
    EXPECT_EQ(mrp::MrpBatchCount(), 5000);
    session->PrgParam()->AddPrgItem(QStringLiteral("MRP"), QStringLiteral("BATCHCOUNT"), QStringLiteral("2"));
    EXPECT_EQ(mrp::MrpBatchCount(), 2);

    // A row for plant 00000 alone does not make the installation a multi-plant one; the rows for
    // 00001 below do.
    Exec(QStringLiteral("INSERT INTO TBLURMSUBEDEPO (FABRIKA_KODU, SUBEDEPO, SDKOD) VALUES ('00000', 1, 5)"));
    EXPECT_FALSE(mrp::MRPCacheData().IsMultiPlantMRPActive());
    // Without this reset the answer just given could be served again from the cache and the new
    // rows would go unseen.
    mrp::ResetMrpCaches();
    Exec(QStringLiteral("INSERT INTO TBLURMSUBEDEPO (FABRIKA_KODU, SUBEDEPO, SDKOD) VALUES ('00001', 1, 10),"
                        " ('00001', 1, 20), ('00001', 0, 3)"));
    EXPECT_TRUE(mrp::MRPCacheData().IsMultiPlantMRPActive());
    mrp::TMRPSubeDepoParams& plant = mrp::MRPCacheData().SubeDepoEngine().FindIt({}, QStringLiteral("00001"));
    // Addresses are compared: an empty database name and the session's own name must lead to the
    // same cached object, not to two equal ones.
    EXPECT_EQ(&plant, &mrp::MRPCacheData().SubeDepoEngine().FindIt(session->DataBaseName(), QStringLiteral("00001")));
    // SUBEDEPO decides the list a row belongs to: the two rows with 1 give depots 10 and 20, the
    // row with 0 gives branch 3. The blanks inside the brackets and at the end are part of the
    // expected text.
    EXPECT_EQ(plant.DepoListSQL(QStringLiteral("D")), QStringLiteral("D IN ( 10,20 ) "));
    EXPECT_EQ(plant.SubeListSQL(QStringLiteral("S")), QStringLiteral("S IN ( 3 ) "));
    // With no rows the condition is an empty text, since an IN with nothing between its brackets
    // would be invalid SQL.
    EXPECT_EQ(mrp::TMRPSubeDepoParams().DepoListSQL(QStringLiteral("D")), QString());
}

TEST_F(MrpParameters, ProductionHelpers)
{
    // Outer blanks and the line break inside the code are dropped and the letters raised, so "
    // ab\r\nc " becomes ABC.
    EXPECT_EQ(mrp::KodTemizle(QStringLiteral(" ab\r\nc ")), QStringLiteral("ABC"));
    // Each part is cleaned before the two are joined with |#|, so differently typed forms of one
    // product give the same key.
    EXPECT_EQ(mrp::UrunAnahtari(QStringLiteral(" p1 "), QStringLiteral("v")), QStringLiteral("P1|#|V"));
    // A blank text still yields a complete SQL literal, two quotes, so it can be placed straight
    // into a statement.
    EXPECT_EQ(mrp::DBMetinDegeri(QStringLiteral(" ")), QStringLiteral("''"));
    // 10 in depot 1, of which work order W1 still holds 5 - (1 + 1) reserved.
    Exec(QStringLiteral(R"(
        INSERT INTO TBLSTOKPH (SUBE_KODU, STOK_KODU, YAPKOD, DEPO_KODU, TOP_GIRIS_MIK) VALUES (0, 'H1', '', 1, 10)
        INSERT INTO TBLISEMRIREZERVESTOK (ISEMRINO, STOK_KODU, MIKTAR, GIR_DEPO) VALUES ('W1', 'H1', 5, 1)
        INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_SIPNUM, DEPO_KODU)
        VALUES ('H1', '20240101', 'G', 1, 'W1', 1), ('H1', '20240101', 'C', 1, 'W1', 1))"));
    // Sets the balance again after the movements are inserted, so that the test starts from 10
    // whatever those inserts did to the row.
    Exec(QStringLiteral("UPDATE TBLSTOKPH SET TOP_GIRIS_MIK = 10, TOP_CIKIS_MIK = 0 WHERE STOK_KODU = 'H1'"));
    // W1 still holds 5 - 2 = 3, because its receipt and its issue both lower the reservation, and
    // 10 - 3 leaves 7. Depot 2 has no balance row and gives 0.
    EXPECT_DOUBLE_EQ(mrp::UretimSerbestMiktar(QStringLiteral("H1"), {}, 1), 7);
    EXPECT_DOUBLE_EQ(mrp::UretimSerbestMiktar(QStringLiteral("H1"), {}, 2), 0);

    Exec(QStringLiteral("INSERT INTO TBLISEMRIREZERVESTOK (BELGENO, SIRA, STOK_KODU, BELGETIPI) VALUES ('B1', 1, 'H1',"
                        " 'D'), ('B1', 2, 'H1', 'D'), ('B2', 1, 'H1', 'D')"));
    mrp::IsEmriRezerveStokSil(QStringLiteral("B1"), 2);
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT COUNT(*) FROM TBLISEMRIREZERVESTOK WHERE BELGENO IS NOT NULL"));
    EXPECT_EQ(query.Fields(0).AsInteger(), 2);

    Exec(QStringLiteral("INSERT INTO TBLMGPMAS (ISLETME_KODU, CALISMAZAMANI) VALUES (3, '2024-05-06 07:08:09')"));
    // The key is the run's time as fourteen digits followed by ISLETME_KODU padded to three:
    // 20240506070809 and 003.
    EXPECT_EQ(mrp::MRPCalismaAnahtari(nullptr), QStringLiteral("20240506070809003"));

    // The database's status of a work order: nothing produced yet, then part of it.
    Exec(QStringLiteral("INSERT INTO TBLISEMRI (ISEMRINO, STOK_KODU, MIKTAR) VALUES ('W1', 'M', 5), ('W2', 'M', 5)"
                        " INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_HTUR,"
                        " STHAR_SIPNUM) VALUES ('M', '20240101', 'G', 2, 'C', 'W1')"));
    // W1 has received 2 of its 5 and gets K. W2 has received nothing and its status stays NULL,
    // which ISNULL turns into a dash; the ORDER BY puts W1 first.
    for (const char* order : {"W1", "W2"})
        mrp::IsEmriStatusHesaplaYaz({}, QLatin1String(order), {}, {}, {}, 1);
    query.RecSQL(QStringLiteral("SELECT ISNULL(USK_STATUS, '-') FROM TBLISEMRI WHERE ISEMRINO IN ('W1', 'W2')"
                                " ORDER BY ISEMRINO"));
    EXPECT_EQ(query.Fields(0).AsString(), QStringLiteral("K"));
    query.Next();
    EXPECT_EQ(query.Fields(0).AsString(), QStringLiteral("-"));
    // The order's own reservation of 5 of H1 in depot 1 and the 10 nobody reserved there.
    Exec(
        QStringLiteral("INSERT INTO TBLISEMRIREZERVESTOK (SIPNO, SIPKONT, STOK_KODU, MIKTAR, GIR_DEPO)"
                       " VALUES ('S1', 1, 'H1', 5, 1) UPDATE TBLSTOKPH SET TOP_GIRIS_MIK = 15 WHERE STOK_KODU = 'H1'"));
    // 5 of its own plus 15 - 5 = 10 free gives 15; what W1 has reserved does not lower this
    // figure.
    EXPECT_DOUBLE_EQ(mrp::MusSipRezerveMamulBakiye(QStringLiteral("H1"), {}, QStringLiteral("S1"), nullptr, 1, 1), 15);

    // The first call creates the table and returns its name; the second passes that name with rows
    // to fill it. A # table belongs to its connection, so the same query is handed to both calls
    // and to the SELECT.
    const QString table = mrp::TempTabloOlustur({{QStringLiteral("A"), QStringLiteral("INT")}}, {}, {},
                                                QStringLiteral("#WORK"), nullptr, {}, &query);
    // One QStringList per row with one text per column; the INT column turns them into numbers,
    // and 1 + 2 gives 3.
    std::vector<QStringList> rows{{QStringLiteral("1")}, {QStringLiteral("2")}};
    mrp::TempTabloOlustur({{QStringLiteral("A"), QStringLiteral("INT")}}, {}, {}, table, &rows, {}, &query);
    query.RecSQL(QStringLiteral("SELECT SUM(A) FROM #WORK"));
    EXPECT_EQ(query.Fields(0).AsInteger(), 3);
}

// The general work table takes numbers as numbers and texts quoted; a list with a text that is no number is refused
// before anything is written, so the table keeps what it held.
TEST_F(MrpParameters, TheGeneralWorkTableTakesOnlyNumbersAsNumbers)
{
    data::TXQuery query;
    // The point is the decimal mark here whatever the locale, and blanks around a number are
    // ignored: 12.5 + 7 = 19.5.
    mrp::GenelTempTabloDoldur({QStringLiteral("12.5"), QStringLiteral(" 7 ")}, &query, true);
    query.RecSQL(QStringLiteral("SELECT SUM(FLOATVALUE), COUNT(*) FROM #TBLTEMPTABLE"));
    EXPECT_DOUBLE_EQ(query.Fields(0).AsFloat(), 19.5);
    // The quote is doubled and the second text is stored as plain data, not run as SQL. In text
    // mode FLOATVALUE is 0.
    mrp::GenelTempTabloDoldur({QStringLiteral("O'1"), QStringLiteral("1) DELETE FROM TBLSTHAR --")}, &query, false);
    query.RecSQL(QStringLiteral("SELECT COUNT(*) FROM #TBLTEMPTABLE WHERE STRINGVALUE = 'O''1' AND FLOATVALUE = 0"));
    EXPECT_EQ(query.Fields(0).AsInteger(), 1);
    // The valid 3 comes first in each list, so a fill that wrote row by row would leave it behind
    // before failing. The last entry looks like a number but overflows a double.
    for (const char* bad : {"1); DELETE FROM TBLSTHAR --", "", "abc", "1e999"})
        EXPECT_THROW(mrp::GenelTempTabloDoldur({QStringLiteral("3"), QLatin1String(bad)}, &query, true),
                     platform::EConvertError)
            << bad;
    query.RecSQL(QStringLiteral("SELECT COUNT(*) FROM #TBLTEMPTABLE"));
    // Two rows, not four: the text fill replaced the two numbers stored before it, and the refused
    // fills changed nothing.
    EXPECT_EQ(query.Fields(0).AsInteger(), 2);
}

} // namespace costing_test
