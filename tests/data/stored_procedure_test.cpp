/*
 * Runs stored procedure calls and the parameter query cache against a test server, checking both
 * the statements sent and the rows that result. A call gets a procedure name and arguments by
 * position; CallText writes them all as literals, while Run sends the values that fit as
 * parameters and leaves the arguments empty afterwards. The cache builds a query at its first
 * request and hands out the same pointer after that. Tests that look at the sent statements clear
 * the record first when earlier traffic would confuse the result.
 */
#include "data/exceptions.h"
#include "data/query_cache.h"
#include "data/stored_procedure.h"
#include "data_fixture.h"

#include <algorithm>

namespace {

using namespace data;
using platform::Variant;

// Prepares two procedures with the same parameters, so one set of arguments serves both. ZQK_X
// logs the text and number it received. ZQK_DUP inserts key 1 into TBLTEK, which already holds it,
// so that call must fail on the primary key.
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

    // The leading sign chooses the form of an argument: $ marks text to be quoted, # a value
    // written as it stands, and % alone means NULL. CallText turns these three into 'O''Neil',
    // 12.5 and NULL.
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
    // An empty argument ends the list, so the NULL still set at position 2 disappears as well.
    call.SetParams(1, QString());
    EXPECT_EQ(call.CallText(), QStringLiteral("Begin ZQK_X('O''Neil'); End;"));
}

TEST_F(StoredProcedureTest, RunsInsideTheQueryInformationAndForgetsItsArguments)
{
    TZQKCall call;
    // The name is given in lower case, but the expected batch carries it in upper case.
    call.StoredProcName = QStringLiteral("zqk_x");
    call.XQuery().GetLastRecordId = true;
    call.XQuery().SequenceName = QStringLiteral("log_seq");
    SetArguments(call);
    call.Run();
    // The text and the number go as parameters of the types they have as literals, after the information's.
    const QString expected = QStringLiteral("BEGIN \r\nEXEC ZQK_SETQUERYINFO ?,NULL;\r\nEXEC ZQK_X ?, ?,NULL;\r\n END");
    const auto sent = server.Sent();
    const auto batch = std::find_if(sent.begin(), sent.end(), [&](const auto& one) { return one.sql == expected; });
    ASSERT_NE(batch, sent.end()) << Sent().join(QLatin1String("\n---\n")).toStdString();
    // Three values for four arguments: the information text, then the text and the number. Each
    // NULL is written into the statement and takes no parameter.
    ASSERT_EQ(batch->parameters.size(), 3u);
    EXPECT_EQ(batch->parameters[0].value, Variant(QStringLiteral("<INFO LOG=\"E\"/>")));
    EXPECT_EQ(batch->parameters[1].value, Variant(QStringLiteral("O'Neil")));
    EXPECT_EQ(batch->parameters[1].type, platform::db::ColumnType::VarChar);
    EXPECT_EQ(batch->parameters[2].value, Variant(platform::Decimal{QStringLiteral("12.5")}));
    EXPECT_EQ(call.Params(0), QString());
    const auto rows = server.Rows(QStringLiteral("SIRKET2024"), QStringLiteral("SELECT ID, METIN FROM TBLLOG"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1].ToString(), QStringLiteral("O'Neil 12.5"));
    // The first column is the identity value of the logged row, which Run must report back because
    // GetLastRecordId was set.
    EXPECT_EQ(call.XQuery().LastRecordId, rows[0][0].ToInt());
}

// Calls whose arguments have the same types should differ in text only by what cannot be a
// parameter. The values are then read back from the table to show that none was rounded or cut.
TEST_F(StoredProcedureTest, SendsOneTextForCallsOfTheSameTypesAndKeepsEveryValueExact)
{
    server.Exec(QStringLiteral("SIRKET2024"), QStringLiteral(R"(
        CREATE TABLE TBLTIP (D DECIMAL(38,10), M VARCHAR(20), T DATETIME, I INT, B BIGINT, F DATETIME);
        CREATE PROCEDURE ZQK_TIP @D DECIMAL(38,10), @M VARCHAR(20), @T DATETIME, @I INT, @B BIGINT, @F DATETIME AS
            INSERT INTO TBLTIP VALUES (@D, @M, @T, @I, @B, @F))"));
    struct Case {
        const char* decimal;
        const char* text;
        const char* date;
        const char* integer;
        const char* big; // beyond an int, and an expression: both stay in the text
    };
    // The first decimal uses all 38 digits of its column, 28 before the point and 10 after, more
    // than a double can hold. 2147483647 is the largest 32-bit integer and still goes as a
    // parameter.
    const Case cases[] = {
        {"1234567890123456789012345678.0123456789", "Şığ O'Neil", "2024-12-31", "-7", "5000000000"},
        {"-0.5000000000", "", "2025-01-01 13:45", "2147483647", "-5000000000"},
    };
    QStringList calls;
    for (const Case& one : cases) {
        TZQKCall call;
        // The trailing space is kept in the sent text, which is why two spaces stand before the
        // first ? in the check below.
        call.StoredProcName = QStringLiteral("ZQK_TIP ");
        call.SetParams(0, QLatin1Char('#') + QLatin1String(one.decimal));
        // Read as UTF-8 because Ş and ğ do not exist in Latin-1; the other values are plain ASCII.
        call.SetParams(1, QLatin1Char('$') + QString::fromUtf8(one.text));
        call.SetParams(2, QLatin1Char('$') + QLatin1String(one.date));
        call.SetParams(3, QLatin1Char('#') + QLatin1String(one.integer));
        call.SetParams(4, QLatin1Char('#') + QLatin1String(one.big));
        // The server has to evaluate this, giving 2024-01-02; bound as a value it would arrive as
        // mere text.
        call.SetParams(5, QStringLiteral("#DATEADD(DAY, 1, '2024-01-01')"));
        server.ClearSent();
        call.Run();
        calls << Sent().filter(QStringLiteral("ZQK_TIP")).join(QString());
    }
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls[0].contains(QLatin1String("EXEC ZQK_TIP  ?, ?, ?, ?,5000000000,DATEADD(")))
        << calls[0].toStdString();
    // Adding the minus sign to the one number left in the text must make both calls equal. replace
    // changes calls[0] itself, so the check above has to come first.
    EXPECT_EQ(calls[0].replace(QLatin1String("5000000000"), QLatin1String("-5000000000")), calls[1]);

    const auto rows =
        server.Rows(QStringLiteral("SIRKET2024"),
                    QStringLiteral("SELECT CAST(D AS VARCHAR(50)), M, CONVERT(VARCHAR(16), T, 120), I, B, "
                                   "CONVERT(VARCHAR(10), F, 120) FROM TBLTIP ORDER BY I"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].ToString(), QStringLiteral("1234567890123456789012345678.0123456789"));
    EXPECT_EQ(rows[0][1].ToString(), QStringLiteral("Şığ O'Neil"));
    EXPECT_EQ(rows[0][2].ToString(), QStringLiteral("2024-12-31 00:00"));
    EXPECT_EQ(rows[0][3].ToInt(), -7);
    EXPECT_EQ(rows[0][4].ToInt(), 5000000000LL);
    EXPECT_EQ(rows[0][5].ToString(), QStringLiteral("2024-01-02"));
    EXPECT_EQ(rows[1][0].ToString(), QStringLiteral("-0.5000000000"));
    // Empty text may come back as NULL or as an empty string; both are accepted.
    EXPECT_TRUE(rows[1][1].IsNull() || rows[1][1].ToString().isEmpty());
    EXPECT_EQ(rows[1][2].ToString(), QStringLiteral("2025-01-01 13:45"));
    EXPECT_EQ(rows[1][3].ToInt(), 2147483647);
    EXPECT_EQ(rows[1][4].ToInt(), -5000000000LL);
}

TEST_F(StoredProcedureTest, KeepsTheClassOfTheFirstMapping)
{
    TZQKCall call;
    call.StoredProcName = QStringLiteral("ZQK_DUP");
    SetArguments(call);
    try {
        call.Run();
        // FAIL returns from the test, so a call that does not throw cannot slip through to the
        // checks below.
        FAIL();
    } catch (const EDuplicateKeyError& error) {
        // The message shows the call with its literals, not the ? form that Run sends.
        EXPECT_TRUE(error.Message().contains(QLatin1String("SQL : EXEC ZQK_DUP'O''Neil',12.5,NULL")));
    }
    // The arguments are emptied after a failed run too, so they cannot carry over into the next
    // call.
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
    // Each table holds a row for branch 0 and one for another branch, so a row count tells whether
    // a query was limited to one branch. The cache is emptied here and in TearDown to keep queries
    // from passing between tests.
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

    // Moves the query's own cursor and leaves it at the end, so a caller that needs the first row
    // must read it before counting or call First again.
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
    // The name as text finds the same object as the constant, and the empty record below shows
    // that nothing was read again.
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
    // The table has just the SUBE_KODU column, so this field is one the query adds itself.
    EXPECT_TRUE(invoice->IsExtraField(QStringLiteral("OTV_AYRILSIN")));

    const int count = cache.GetQueryCount();
    // Deleting a cached query also takes it out of the cache, so the count drops by one. The stock
    // pointer is dead from here on, and the next request builds a new query.
    delete stock;
    EXPECT_EQ(cache.GetQueryCount(), count - 1);
    EXPECT_NE(cache.GetQuery(PRM_STOK), nullptr);
    EXPECT_EQ(cache.GetQueryCount(), count);

    TXQuery own;
    own.SetSQL(QStringLiteral("SELECT * FROM STOKPARAM WHERE SUBE_KODU = 1"));
    // PRM_KANTAR gave null earlier; after this the cache answers with the supplied statement,
    // whose one row is branch 1, sube.
    cache.AddOrSetQuery(PRM_KANTAR, own);
    ASSERT_NE(cache.GetQuery(PRM_KANTAR), nullptr);
    EXPECT_EQ(cache.GetQuery(PRM_KANTAR)->FieldByName(QStringLiteral("ADI")).AsString(), QStringLiteral("sube"));
    cache.ClearAllQuery();
    EXPECT_EQ(cache.GetQueryCount(), 0);
}

} // namespace
