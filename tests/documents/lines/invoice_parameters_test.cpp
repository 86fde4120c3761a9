// The invoice parameters of a branch: the default row, reading it back, and the settings with rules of their own.
#include "documents/lines/invoice_parameters.h"
#include "transfer/company_fixture.h"

#include "data/query.h"
#include "data/query_cache.h"
#include "platform/exceptions.h"
#include "platform/variant.h"

namespace {

using documents::PARAM;

// Checks the path of a parameter row: InsertDefaultRow writes it, SQL changes single columns, and
// Read loads it into a PARAM, where the rules are applied. Values that depend on the session must
// therefore be set before Read. The query cache outlives a test, so it is emptied on both sides of
// each one.
class InvoiceParameters : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        ClearCache();
    }
    void TearDown() override
    {
        // Emptied before the base class takes the company down, so that no cached row reaches the
        // next test.
        ClearCache();
        CompanyFixture::TearDown();
    }
    static void ClearCache()
    {
        // There may be no cache instance, in which case there is nothing to empty.
        if (auto* cache = data::CacheQueryInstance())
            cache->ClearAllQuery();
    }
    // The branch's row as the document opens it: joined to the company parameters, the later columns declared.
    PARAM Read(const char* table, int branch, int tip = 0)
    {
        data::TXQuery query;
        // Has to be set before the statement runs: a declared column that the table lacks then
        // reads as its default.
        query.ExtraFields = documents::FatuPrmEkAlanlar;
        // The left join keeps the invoice row even when the branch has no row in TBLPARAM.
        query.RecSQL(QStringLiteral("SELECT F.*, P.OKOD1_ALMUHKODD, P.ALIS_KODU_1, P.ALIS_KODU_2, P.ALIS_KODU_3,"
                                    " P.ALIS_KODU_4, P.ALIS_KODUN_DEGERI_1, P.ALIS_KODUN_DEGERI_2,"
                                    " P.ALIS_KODUN_DEGERI_3, P.ALIS_KODUN_DEGERI_4 FROM %1 F"
                                    " LEFT JOIN TBLPARAM P ON P.SUBE_KODU = F.SUBE_KODU WHERE F.SUBE_KODU = %2")
                         .arg(QLatin1String(table))
                         .arg(branch));
        // A fresh PARAM for every call, so that no value from an earlier read can hide a column
        // that was not filled.
        PARAM prm;
        documents::FatuPrmOku(query, prm, tip);
        return prm;
    }
    void InsertDefaultRow(int branch, int tip)
    {
        // FatuPrmEkle is given no branch; it takes it from this session value, which must be set
        // first.
        session->SetTblWhrFNValue(platform::Variant(branch));
        data::TXQuery query;
        documents::FatuPrmEkle(query, tip);
    }
};

TEST_F(InvoiceParameters, ABranchWithoutARowGetsTheDefaultRow)
{
    // Makes sure the values below come from the inserted row and not from one the test company
    // already had.
    ASSERT_EQ(Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT COUNT(*) FROM TBLSFATUPRM WHERE SUBE_KODU = 3")),
              QStringLiteral("0"));
    InsertDefaultRow(3, 0);
    // A table of an older version lacks the unit-code column.
    Exec(QStringLiteral("ORNEK"), QStringLiteral("ALTER TABLE TBLSFATUPRM DROP COLUMN OLCUBIRIMKODU"));

    const PARAM prm = Read("TBLSFATUPRM", 3);
    EXPECT_EQ(prm.MALIYET_TIPI, QChar(u'S'));
    EXPECT_EQ(prm.KDV_SORULSUN, QChar(u'E'));
    // The column was dropped above, so this 'G' is the declared default and not a stored value.
    EXPECT_EQ(prm.OlcuBirimKodu, QChar(u'G'));
    EXPECT_EQ(prm.MALFAZKDVSIBRUTNET, QChar(u'B'));
    EXPECT_EQ(prm.ISKONTO3_TANIM, QStringLiteral("FAT.ALT.ISK1"));
    EXPECT_EQ(prm.Ek_Aciklamalar[15], QStringLiteral("Aciklama"));
    EXPECT_EQ(prm.OZEL_KOD1_SECIM[1], QChar(u'0'));
    EXPECT_EQ(prm.FIAT_ORANI_YUKSEK, 1);
    EXPECT_EQ(prm.KADEMELI, 0);
    // Optional columns the default row leaves empty read as their defaults.
    EXPECT_EQ(prm.KOSGRUPUYGULAMAYERI, QChar(u'0'));
    EXPECT_EQ(prm.GRPKOSISKPOLITIKA, QChar(u'B'));
    EXPECT_EQ(prm.EFATBIRIMKOD, QStringLiteral("GIB"));

    // Kind 1 writes the purchase row, and only that.
    InsertDefaultRow(4, documents::AlisPrmTipi);
    // Counts both tables in one statement, with a letter in front to tell them apart.
    EXPECT_EQ(Text(QStringLiteral("ORNEK"),
                   QStringLiteral("SELECT 'A', COUNT(*) FROM TBLAFATUPRM WHERE SUBE_KODU = 4 UNION ALL "
                                  "SELECT 'S', COUNT(*) FROM TBLSFATUPRM WHERE SUBE_KODU = 4")),
              "A|1\nS|0");
    // This field comes from the joined TBLPARAM columns and not from the purchase row itself.
    EXPECT_EQ(Read("TBLAFATUPRM", 4, documents::AlisPrmTipi).ALIS_KODU_1, QChar(u' '));
}

TEST_F(InvoiceParameters, StepsRoundingAndOrderFollowTheirRules)
{
    InsertDefaultRow(3, 0);
    struct Case {
        const char* kademeli;
        int expected;
    };
    // 'E' stands for three steps, 'H' and an empty value for none, and a digit for itself, so "2"
    // gives 2.
    for (const auto& item : {Case{"E", 3}, {"H", 0}, {"", 0}, {"2", 2}}) {
        Exec(QStringLiteral("ORNEK"),
             QStringLiteral("UPDATE TBLSFATUPRM SET KADEMELI = '%1' WHERE SUBE_KODU = 3").arg(item.kademeli));
        EXPECT_EQ(Read("TBLSFATUPRM", 3).KADEMELI, item.expected) << item.kademeli;
    }
    Exec(QStringLiteral("ORNEK"), QStringLiteral("UPDATE TBLSFATUPRM SET KADEMELI = 'X' WHERE SUBE_KODU = 3"));
    // Any text that is neither a known letter nor a number stops the read instead of counting as
    // no steps.
    EXPECT_THROW(Read("TBLSFATUPRM", 3), platform::Exception);

    // KADEMELI is put back to 'H' in the same statement, because the 'X' left from above would
    // make this read throw as well.
    Exec(QStringLiteral("ORNEK"),
         QStringLiteral("UPDATE TBLSFATUPRM SET KADEMELI = 'H', C_YEDEK12 = 'E' WHERE SUBE_KODU = 3"));
    EXPECT_EQ(Read("TBLSFATUPRM", 3).Yuvarlama, 4);

    struct Order {
        QChar tracking;
        const char* stored;
        QChar expected;
    };
    // Order 'K' cannot be kept while serial tracking is on and reads as 'G'. 'M' is unaffected,
    // and with tracking off 'K' stays.
    for (const auto& item : {Order{u'E', "K", u'G'}, {u'E', "M", u'M'}, {u'H', "K", u'K'}}) {
        // The rule is applied while reading, so the session has to be changed before Read.
        session->SetSeri_Takibi(item.tracking);
        Exec(QStringLiteral("ORNEK"),
             QStringLiteral("UPDATE TBLSFATUPRM SET SIRALAMA_TURU = '%1' WHERE SUBE_KODU = 3").arg(item.stored));
        EXPECT_EQ(Read("TBLSFATUPRM", 3).SIRALAMA_TURU, item.expected) << item.stored;
    }
}

TEST_F(InvoiceParameters, ParcelledWaybillsNeedKeptWaybillsWithoutCustomerPosting)
{
    InsertDefaultRow(3, 0);
    struct Case {
        const char* irsCari;
        const char* saklansin;
        QChar parcalama;
        QChar irskn;
    };
    // Parcelling is stored as 'E' in every case. It survives only with posting 'H' and keeping
    // 'E', and then forces IRSKN from 'H' to 'E'. The other two cases break one condition each, so
    // parcelling reads as 'H' and IRSKN keeps its stored value.
    for (const auto& item : {Case{"H", "E", u'E', u'E'}, {"E", "E", u'H', u'H'}, {"H", "H", u'H', u'H'}}) {
        Exec(QStringLiteral("ORNEK"), QStringLiteral("UPDATE TBLSFATUPRM SET IRSALIYEPARCALAMA = 'E', IRSKN = 'H',"
                                                     " IRS_CARI = '%1', IRSSAKLANSIN = '%2' WHERE SUBE_KODU = 3")
                                          .arg(item.irsCari, item.saklansin));
        const PARAM prm = Read("TBLSFATUPRM", 3);
        EXPECT_EQ(prm.IrsaliyeParcalama, item.parcalama) << item.irsCari << item.saklansin;
        EXPECT_EQ(prm.IRSKN, item.irskn) << item.irsCari << item.saklansin;
    }
}

TEST_F(InvoiceParameters, QuantityDecimalsComeFromTheStockParameters)
{
    InsertDefaultRow(3, 0);
    // A stored 0 counts as not set and gives 3 decimals, while 2 is taken as it is.
    for (const auto& [stored, expected] : {std::pair{0, 3}, {2, 2}}) {
        Exec(QStringLiteral("ORNEK"), QStringLiteral("UPDATE TBLSTOKPARAM SET MIKTAR_ONDALIK = %1").arg(stored));
        // The stock parameters are cached, so without this the second round would still see the
        // first round's value.
        ClearCache();
        EXPECT_EQ(Read("TBLSFATUPRM", 3).MikOndHane, expected) << stored;
    }
}

TEST_F(InvoiceParameters, WithoutARowTheCallersValuesStayAndTheSmallVariantIsFixed)
{
    data::TXQuery query;
    query.ExtraFields = documents::FatuPrmEkAlanlar;
    // Branch 99 has no row, so the query is open but empty.
    query.RecSQL(QStringLiteral("SELECT * FROM TBLSFATUPRM WHERE SUBE_KODU = 99"));
    PARAM prm;
    // Values no default would produce, to show that the first call touches neither of them.
    prm.MALIYET_TIPI = u'X';
    prm.KULLANICI_ADEDI = 5;
    documents::FatuPrmOku(query, prm, 0);
    EXPECT_EQ(prm.MALIYET_TIPI, QChar(u'X'));
    EXPECT_EQ(prm.KULLANICI_ADEDI, 5);

    // From here the session runs as the variant with fixed settings. The same empty query now
    // resets the caller's two values and fills in constants, where before it changed nothing.
    session->SetVorelkPrgId(3);
    documents::FatuPrmOku(query, prm, 0);
    EXPECT_EQ(prm.MALIYET_TIPI, QChar());
    EXPECT_EQ(prm.KULLANICI_ADEDI, 0);
    EXPECT_EQ(prm.FAT_ALTM1_TANIM, QStringLiteral("Nakl./Hammali"));
    // Each choice appears twice, so the eight places form four pairs.
    EXPECT_EQ(prm.OZEL_KOD1_SECIM, (std::array<QChar, 8>{u'1', u'1', u'2', u'2', u'3', u'3', u'4', u'4'}));
    EXPECT_EQ(prm.KDV_SORULSUN, QChar(u'E'));
    EXPECT_EQ(prm.SIRALAMA_TURU, QChar(u'G'));
}

TEST_F(InvoiceParameters, EDocumentSettingsComeFromTheirOwnRows)
{
    // The head office, whose rows the parameter views show.
    Exec(QStringLiteral("ORNEK"), QStringLiteral("DELETE FROM TBLSFATUPRM WHERE SUBE_KODU = 0"));
    // The old row of branch 0 is deleted first, so that the default row is the only one for the
    // branch.
    InsertDefaultRow(0, 0);
    // The three tables are emptied first so that no existing row can answer. TBLDEPPARAM gets no
    // new row, which is the case the last two checks need.
    Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
        DELETE FROM TBLEFATPRM; DELETE FROM TBLEARSIVPRM; DELETE FROM TBLDEPPARAM;
        INSERT INTO TBLEFATPRM (SUBE_KODU, EFATENTEG, BIRIMKOD, IHRACAT, IRSALIYE) VALUES (0, 'E', 'ABC', 'E', 'H');
        INSERT INTO TBLEARSIVPRM (SUBE_KODU, EFATENTEG, BIRIMKOD, BELGEKONT) VALUES (0, 'E', NULL, 2))"));
    const PARAM prm = Read("TBLSFATUPRM", 0);
    EXPECT_EQ(prm.EFATUYGULANSIN, QChar(u'E'));
    EXPECT_EQ(prm.EFATBIRIMKOD, QStringLiteral("ABC"));
    EXPECT_TRUE(prm.EFATIHRACAT);
    // The switches stored as letters become booleans here: IHRACAT 'E' reads as true and IRSALIYE
    // 'H' as false.
    EXPECT_FALSE(prm.EIRSALIYE);
    // The e-archive row keeps its switch under the e-invoice's column name; an empty unit code is the service's.
    EXPECT_EQ(prm.EARSIVUYGULANSIN, QChar(u'E'));
    EXPECT_EQ(prm.EARSIVBIRIMKOD, QStringLiteral("GIB"));
    EXPECT_EQ(prm.EARSIVBELGEKONT, 2);
    // Without a depot parameter row both depot settings are off.
    EXPECT_EQ(prm.BrutNetTakibi, QChar(u'H'));
    EXPECT_EQ(prm.SeriDDepoda, QChar(u'H'));
}

} // namespace
