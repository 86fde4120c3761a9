#include "data/exceptions.h"
#include "data/query_cache.h"
#include "data/stored_procedure.h"
#include "data_fixture.h"

namespace {

using namespace data;

class StoredProcedureTest : public testing_support::DataTest {
protected:
    void SetUp() override
    {
        server.Exec(QStringLiteral("SIRKET2024"), QStringLiteral(R"(
            CREATE TABLE TBLLOG (ID INT IDENTITY(1,1) PRIMARY KEY, METIN VARCHAR(200));
            CREATE TABLE TBLTEK (K INT PRIMARY KEY);
            INSERT INTO TBLTEK VALUES (1))"));
        server.Exec(QStringLiteral("SIRKET2024"), QStringLiteral(R"(
            CREATE PROCEDURE ZQK_X @METIN VARCHAR(50), @SAYI FLOAT, @BOS INT AS
                INSERT INTO TBLLOG (METIN) VALUES (@METIN + ' ' + CAST(@SAYI AS VARCHAR(20))))"));
        server.Exec(QStringLiteral("SIRKET2024"), QStringLiteral(R"(
            CREATE PROCEDURE ZQK_DUP @METIN VARCHAR(50), @SAYI FLOAT, @BOS INT AS
                INSERT INTO TBLTEK VALUES (1))"));
    }

    void SetArguments(TZQKCall& call)
    {
        call.SetParams(0, QStringLiteral("$O'Neil"));
        call.SetParams(1, QStringLiteral("#12.5"));
        call.SetParams(2, QStringLiteral("%"));
    }
};

TEST_F(StoredProcedureTest, WritesTheCallInEachDialect)
{
    TZQKCall call;
    call.StoredProcName = QStringLiteral("ZQK_X");
    EXPECT_EQ(call.CallText(), QStringLiteral("EXEC ZQK_X"));
    SetArguments(call);
    EXPECT_EQ(call.CallText(), QStringLiteral("EXEC ZQK_X'O''Neil',12.5,NULL"));
    call.DataBaseType = dtOracle;
    EXPECT_EQ(call.CallText(), QStringLiteral("Begin ZQK_X('O''Neil',12.5,NULL); End;"));
    call.SetParams(1, QString());
    EXPECT_EQ(call.CallText(), QStringLiteral("Begin ZQK_X('O''Neil'); End;"));
}

TEST_F(StoredProcedureTest, RunsInsideTheQueryInformationAndForgetsItsArguments)
{
    TZQKCall call;
    call.StoredProcName = QStringLiteral("zqk_x");
    call.XQuery().GetLastRecordId = true;
    call.XQuery().SequenceName = QStringLiteral("log_seq");
    SetArguments(call);
    call.Run();
    const QString expected = QStringLiteral("BEGIN \r\nEXEC ZQK_SETQUERYINFO '<INFO LOG=\"E\"/>',NULL;\r\n"
                                            "EXEC ZQK_X'O''Neil',12.5,NULL;\r\n END");
    EXPECT_TRUE(Sent().contains(expected)) << Sent().join(QLatin1String("\n---\n")).toStdString();
    EXPECT_EQ(call.Params(0), QString());
    const auto rows = server.Rows(QStringLiteral("SIRKET2024"), QStringLiteral("SELECT ID, METIN FROM TBLLOG"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1].ToString(), QStringLiteral("O'Neil 12.5"));
    EXPECT_EQ(call.XQuery().LastRecordId, rows[0][0].ToInt());
}

TEST_F(StoredProcedureTest, KeepsTheClassOfTheFirstMapping)
{
    TZQKCall call;
    call.StoredProcName = QStringLiteral("ZQK_DUP");
    SetArguments(call);
    try {
        call.Run();
        FAIL();
    } catch (const EDuplicateKeyError& error) {
        EXPECT_TRUE(error.Message().contains(QLatin1String("SQL : EXEC ZQK_DUP'O''Neil',12.5,NULL")));
    }
    EXPECT_EQ(call.Params(0), QString());
    call.StoredProcName.clear();
    try {
        call.Run();
        FAIL();
    } catch (const EVrnDataBaseError& error) {
        EXPECT_TRUE(error.Message().contains(QLatin1String("Mesaj -1415")));
    }
}

class QueryCacheTest : public testing_support::DataTest {
protected:
    void SetUp() override
    {
        server.Exec(
            QStringLiteral("SIRKET2024"),
            QStringLiteral("CREATE TABLE STOKPARAM (SUBE_KODU INT, ADI VARCHAR(10));"
                           "INSERT INTO STOKPARAM VALUES (0, 'merkez'), (1, 'sube');"
                           "CREATE TABLE CARIPARAM (SUBE_KODU INT); INSERT INTO CARIPARAM VALUES (0), (1);"
                           "CREATE TABLE TBLSFatuPrm (SUBE_KODU INT); INSERT INTO TBLSFatuPrm VALUES (0), (3);"));
        cache.ClearAllQuery();
    }
    void TearDown() override { cache.ClearAllQuery(); }

    int Count(TXQuery* query)
    {
        int rows = 0;
        for (query->First(); !query->Eof(); query->Next())
            ++rows;
        return rows;
    }

    IVorelkCacheQueryManager& cache = CreateCacheQueryInstance();
};

TEST_F(QueryCacheTest, BuildsEachParameterQueryOnce)
{
    TXQuery* stock = cache.GetQuery(PRM_STOK);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->FieldByName(QStringLiteral("ADI")).AsString(), QStringLiteral("merkez"));
    EXPECT_EQ(Count(stock), 1); // the first build still has branch 0
    server.ClearSent();
    EXPECT_EQ(cache.GetQuery(QStringLiteral("PRM_STOK")), stock);
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(cache.GetQuery(QStringLiteral("XYZ")), nullptr);
    EXPECT_EQ(cache.GetQuery(PRM_KANTAR), nullptr);

    // With no branch a plain table reads all its rows; a table with a statement of its own reads the
    // session's branch.
    cache.SetBranchID(-1);
    EXPECT_EQ(Count(cache.GetQuery(PRM_CARI)), 2);
    cache.SetBranchID(-1);
    session.recordScopeValue = QStringLiteral("3");
    TXQuery* invoice = cache.GetQuery(PRM_SFATURA);
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(Count(invoice), 1);
    EXPECT_EQ(invoice->FieldByName(QStringLiteral("SUBE_KODU")).AsInteger(), 3);
    EXPECT_TRUE(invoice->IsExtraField(QStringLiteral("OTV_AYRILSIN")));

    const int count = cache.GetQueryCount();
    delete stock;
    EXPECT_EQ(cache.GetQueryCount(), count - 1);
    EXPECT_NE(cache.GetQuery(PRM_STOK), nullptr);
    EXPECT_EQ(cache.GetQueryCount(), count);

    TXQuery own;
    own.SetSQL(QStringLiteral("SELECT * FROM STOKPARAM WHERE SUBE_KODU = 1"));
    cache.AddOrSetQuery(PRM_KANTAR, own);
    ASSERT_NE(cache.GetQuery(PRM_KANTAR), nullptr);
    EXPECT_EQ(cache.GetQuery(PRM_KANTAR)->FieldByName(QStringLiteral("ADI")).AsString(), QStringLiteral("sube"));
    cache.ClearAllQuery();
    EXPECT_EQ(cache.GetQueryCount(), 0);
}

} // namespace
