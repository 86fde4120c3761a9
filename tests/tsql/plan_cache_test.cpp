// Plans kept between runs of the same text: every change of what a plan was compiled from (tables, temporary
// tables, the database, parameters' types, triggers, a rollback, another connection) makes it compile again.
#include "server_support.h"

#include "tsql/error.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace tsql;
using namespace tsql::testing;
using Lines = std::vector<std::string>;

// One session in database D with a table X (Q DECIMAL(12,2)) of one row.
class PlanCacheTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        Ok("CREATE DATABASE D");
        Ok("USE D CREATE TABLE X (Q DECIMAL(12,2)) INSERT INTO X VALUES (1.5)");
    }
};

// The same texts, run before and after each change: a stale plan would read the new rows at the old scale or
// shape, or miss the change altogether.
TEST_F(PlanCacheTest, ATableAlteredDroppedOrMadeAgainIsCompiledAgain)
{
    const std::string select = "SELECT * FROM X";
    Ok("CREATE PROCEDURE READER AS SELECT * FROM X");
    EXPECT_EQ(Rows(select), Lines{"1.5"});
    EXPECT_EQ(Rows("EXEC READER"), Lines{"1.5"});
    Ok("ALTER TABLE X ADD CODE VARCHAR(5) NULL");
    EXPECT_EQ(Rows(select), Lines{"1.5 | NULL"});
    EXPECT_EQ(Rows("EXEC READER"), Lines{"1.5 | NULL"});
    Ok("DROP TABLE X");
    EXPECT_EQ(ErrorOf(select), msg::InvalidObject);
    EXPECT_EQ(ErrorOf("EXEC READER"), msg::InvalidObject);
    Ok("CREATE TABLE X (Q DECIMAL(12,4)) INSERT INTO X VALUES (2.125)");
    EXPECT_EQ(Rows(select), Lines{"2.125"});
    EXPECT_EQ(Rows("EXEC READER"), Lines{"2.125"});
    // Another database under the same text.
    Ok("CREATE DATABASE E");
    Ok("CREATE TABLE E..X (N INT) INSERT INTO E..X VALUES (7)");
    EXPECT_EQ(Rows("USE E " + select), Lines{"7"});
    EXPECT_EQ(Rows("USE D " + select), Lines{"2.125"});
}

TEST_F(PlanCacheTest, ATemporaryTableOfTheSameNameWithOtherColumnsIsCompiledAgain)
{
    Ok("CREATE PROCEDURE READER AS SELECT * FROM #W");
    Ok("CREATE TABLE #W (N DECIMAL(10,2)) INSERT INTO #W VALUES (1.25)");
    EXPECT_EQ(Rows("SELECT * FROM #W"), Lines{"1.25"});
    EXPECT_EQ(Rows("EXEC READER"), Lines{"1.25"});
    Ok("DROP TABLE #W");
    EXPECT_EQ(ErrorOf("SELECT * FROM #W"), msg::InvalidObject);
    Ok("CREATE TABLE #W (N DECIMAL(10,4), CODE VARCHAR(3)) INSERT INTO #W VALUES (1.25, 'abc')");
    EXPECT_EQ(Rows("SELECT * FROM #W"), Lines{"1.25 | abc"});
    EXPECT_EQ(Rows("EXEC READER"), Lines{"1.25 | abc"});
    // Made again with the same names but another scale, and then alike.
    for (int round = 0; round < 2; ++round) {
        Ok("DROP TABLE #W CREATE TABLE #W (N DECIMAL(10,2), CODE VARCHAR(3)) INSERT INTO #W VALUES (1.25, 'x')");
        EXPECT_EQ(Rows("SELECT * FROM #W"), Lines{"1.25 | x"});
        EXPECT_EQ(Rows("EXEC READER"), Lines{"1.25 | x"});
    }
    Ok("DROP TABLE #W CREATE TABLE #W (N DECIMAL(10,4), CODE VARCHAR(3)) INSERT INTO #W VALUES (1.25, 'abc')");
    // Another session's #W is its own.
    auto other = server.Connect("D");
    EXPECT_EQ(other->Run("SELECT * FROM #W").errors.front().number, msg::InvalidObject);
    ASSERT_FALSE(other->Run("CREATE TABLE #W (N INT) INSERT INTO #W VALUES (9)").Failed());
    EXPECT_EQ(RowLines(other->Run("SELECT * FROM #W")), Lines{"9"});
    EXPECT_EQ(Rows("SELECT * FROM #W"), Lines{"1.25 | abc"});
}

// A work table that a procedure makes and drops each run is kept between runs: it comes back empty, and a
// rollback that undoes its making undoes it as it would a table made anew.
TEST_F(PlanCacheTest, AWorkTableMadeAgainComesBackEmptyAndGoesWithARollback)
{
    Ok("CREATE PROCEDURE WORK @N INT AS BEGIN CREATE TABLE #K (A INT PRIMARY KEY, Q DECIMAL(8,2)) "
       "INSERT INTO #K VALUES (@N, @N / 4.0) SELECT COUNT(*), SUM(Q) FROM #K DROP TABLE #K END");
    for (int run = 1; run <= 3; ++run)
        EXPECT_EQ(Rows("EXEC WORK " + std::to_string(run)), Lines{"1 | " + std::string(run == 1   ? "0.25"
                                                                                       : run == 2 ? "0.5"
                                                                                                  : "0.75")});
    Ok("BEGIN TRAN CREATE TABLE #K (A INT PRIMARY KEY, Q DECIMAL(8,2)) INSERT INTO #K VALUES (5, 1)");
    EXPECT_EQ(Rows("SELECT A FROM #K"), Lines{"5"});
    Ok("ROLLBACK");
    EXPECT_EQ(ErrorOf("SELECT A FROM #K"), msg::InvalidObject);
    // Dropped in a transaction that is rolled back, and made again: empty.
    Ok("CREATE TABLE #K (A INT PRIMARY KEY, Q DECIMAL(8,2)) INSERT INTO #K VALUES (7, 1)");
    Ok("BEGIN TRAN DROP TABLE #K ROLLBACK");
    Ok("IF OBJECT_ID('tempdb..#K') IS NOT NULL DROP TABLE #K");
    EXPECT_EQ(Rows("CREATE TABLE #K (A INT PRIMARY KEY, Q DECIMAL(8,2)) SELECT COUNT(*) FROM #K"), Lines{"0"});
    // Its key holds as made.
    EXPECT_EQ(ErrorOf("INSERT INTO #K VALUES (1, 1) INSERT INTO #K VALUES (1, 2)"), msg::DuplicateKey);
    EXPECT_EQ(Rows("EXEC WORK 8"), Lines{"1 | 2"});
}

TEST_F(PlanCacheTest, NothingSurvivesARollbackThatUndoesWhatItWasCompiledFrom)
{
    // A table made in the transaction goes with it.
    Ok("BEGIN TRAN CREATE TABLE Y (A INT) INSERT INTO Y VALUES (1)");
    EXPECT_EQ(Rows("SELECT * FROM Y"), Lines{"1"});
    Ok("ROLLBACK");
    EXPECT_EQ(ErrorOf("SELECT * FROM Y"), msg::InvalidObject);
    // A table dropped and made again in the transaction comes back as it was.
    Ok("BEGIN TRAN DROP TABLE X CREATE TABLE X (Q VARCHAR(4)) INSERT INTO X VALUES ('new')");
    EXPECT_EQ(Rows("SELECT * FROM X"), Lines{"new"});
    Ok("ROLLBACK");
    EXPECT_EQ(Rows("SELECT * FROM X"), Lines{"1.5"});
    // A temporary table made in a rolled-back transaction is gone too.
    Ok("BEGIN TRAN CREATE TABLE #R (A INT) INSERT INTO #R VALUES (3)");
    EXPECT_EQ(Rows("SELECT * FROM #R"), Lines{"3"});
    Ok("ROLLBACK");
    EXPECT_EQ(ErrorOf("SELECT * FROM #R"), msg::InvalidObject);
    // A statement that fails undoes its own savepoint only.
    Ok("CREATE TABLE K (A INT PRIMARY KEY) INSERT INTO K VALUES (1)");
    EXPECT_EQ(ErrorOf("INSERT INTO K VALUES (1)"), msg::DuplicateKey);
    EXPECT_EQ(Rows("SELECT * FROM K"), Lines{"1"});
}

TEST_F(PlanCacheTest, ParametersOfAnotherTypeUnderTheSameTextAreCompiledForTheirType)
{
    const std::string text = "SELECT ? + 1, ? FROM X";
    const struct {
        Parameter first, second;
        const char* row;
        TypeKind kind;
    } cases[] = {
        {{std::int64_t{1}, IntType()}, {std::string("ab"), VarCharType(2)}, "2 | ab", TypeKind::Int},
        {{DecimalValue{125, 2}, DecimalType(5, 2)},
         {std::string("abcdef"), VarCharType(6)},
         "2.25 | abcdef",
         TypeKind::Decimal},
        {{DecimalValue{12345, 4}, DecimalType(9, 4)}, {Value{}, DateTimeType()}, "2.2345 | NULL", TypeKind::Decimal},
        {{std::int64_t{1}, IntType()}, {std::string("ab"), VarCharType(2)}, "2 | ab", TypeKind::Int},
    };
    for (const auto& c : cases) {
        const BatchResult result = Ok(text, {c.first, c.second});
        EXPECT_EQ(RowLines(result), Lines{c.row});
        ASSERT_EQ(result.sets.size(), 1u);
        EXPECT_EQ(result.sets[0].columns[0].type.kind, c.kind) << c.row;
        EXPECT_EQ(result.sets[0].columns[1].type, c.second.type) << c.row;
    }
    // Written through a parameter, a decimal keeps its digits at the column's scale.
    const std::string insert = "INSERT INTO X (Q) VALUES (?)";
    Ok(insert, {{DecimalValue{375, 3}, DecimalType(6, 3)}});
    Ok(insert, {{std::int64_t{4}, IntType()}});
    EXPECT_EQ(Rows("SELECT Q FROM X ORDER BY Q"), (Lines{"0.38", "1.5", "4"}));
}

TEST_F(PlanCacheTest, TriggersSwitchedBetweenRunsOfTheSameText)
{
    Ok("CREATE TABLE LOG (N INT)");
    Ok("CREATE TRIGGER LOGGED ON X AFTER INSERT AS INSERT INTO LOG SELECT COUNT(*) FROM inserted");
    const std::string insert = "INSERT INTO X VALUES (2)";
    const std::string count = "SELECT COUNT(*) FROM LOG";
    Ok(insert);
    EXPECT_EQ(Rows(count), Lines{"1"});
    Ok("DISABLE TRIGGER LOGGED ON X");
    Ok(insert);
    EXPECT_EQ(Rows(count), Lines{"1"});
    Ok("ENABLE TRIGGER LOGGED ON X");
    Ok(insert);
    EXPECT_EQ(Rows(count), Lines{"2"});
    // A trigger made again with another body runs its new body.
    Ok("DROP TRIGGER LOGGED");
    Ok("CREATE TRIGGER LOGGED ON X AFTER INSERT AS INSERT INTO LOG SELECT 10 * COUNT(*) FROM inserted");
    Ok(insert);
    EXPECT_EQ(Rows("SELECT SUM(N) FROM LOG"), Lines{"12"});
}

TEST_F(PlanCacheTest, AChangeByAnotherConnectionIsSeenByTheSameText)
{
    const std::string select = "SELECT * FROM X";
    EXPECT_EQ(Rows(select), Lines{"1.5"});
    // Another thread has a handle, and a plan cache, of its own.
    std::thread([&] {
        auto other = server.Connect("D");
        const auto result = other->Run("DROP TABLE X CREATE TABLE X (Q DECIMAL(12,4), N INT) "
                                       "INSERT INTO X VALUES (0.0625, 3)");
        EXPECT_FALSE(result.Failed());
    }).join();
    EXPECT_EQ(Rows(select), Lines{"0.0625 | 3"});
    Ok("INSERT INTO X VALUES (1, 1)");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM X"), Lines{"2"});
}

} // namespace

// Constant values of SET and of a procedure's arguments are taken without a statement: each arrives with the
// type and value a statement would have given it, converted to the variable's or parameter's type.
TEST_F(PlanCacheTest, ConstantsOfAssignmentsAndArgumentsKeepTheirTypesAndValues)
{
    Ok("CREATE PROCEDURE P @A INT, @B DECIMAL(28,8), @C VARCHAR(2), @D NVARCHAR(5), @E DECIMAL(30,0), @F DECIMAL(5,2) "
       "AS SELECT @A, @B, @C, @D, @E, @F");
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(Rows("EXEC P 7, -1062.5, 'abc', N'şçğ', 123456789012345678901234567, 1.239"),
                  Lines{"7 | -1062.5 | ab | şçğ | 123456789012345678901234567 | 1.24"});
        EXPECT_EQ(Rows("EXEC P NULL, 3, '', NULL, -5, 2"), Lines{"NULL | 3 |  | NULL | -5 | 2"});
    }
    EXPECT_EQ(Rows("DECLARE @V DECIMAL(10,3), @T VARCHAR(20), @I BIGINT SET @V = 2.0005 SET @T = 'x' SET @I = "
                   "3000000000 SELECT @V, @T, @I, @V + 1.5"),
              Lines{"2.001 | x | 3000000000 | 3.501"});
    EXPECT_EQ(ErrorOf("DECLARE @I INT SET @I = 3000000000"), 8115);
}

// Batches that differ only in values compared, listed or written share one parse and its plans, each run reading
// its own values; a literal that shapes the plan (an order position, TOP, ROWCOUNT, a LIKE prefix, a grouped
// or selected constant) keeps the texts apart. Each text is run after the one before it, twice over, so that a
// plan taken over from the text before would answer with that text's value.
TEST_F(PlanCacheTest, TextsThatDifferOnlyInValuesEachReadTheirOwn)
{
    struct Case {
        std::string text;
        Lines rows;
        int error = 0;
    };
    Ok("CREATE TABLE T (CODE VARCHAR(10), N INT, AMOUNT DECIMAL(28,8), D DATETIME)");
    const std::vector<Case> writes = {
        {"INSERT INTO T VALUES ('A1', 1, 1.5, '2024-03-01')", {}},
        {"INSERT INTO T VALUES ('B2', 2, 2.25, '2024-03-02')", {}},
        {"INSERT INTO T VALUES ('C3', 30, 10, '2024-04-01')", {}},
        {"UPDATE T SET N = 5 WHERE CODE = 'A1'", {}},
        {"UPDATE T SET N = 6 WHERE CODE = 'B2'", {}},
    };
    for (const Case& write : writes)
        Ok(write.text);
    const std::vector<Case> reads = {
        {"SELECT N FROM T WHERE CODE = 'A1'", {"5"}},
        {"SELECT N FROM T WHERE CODE = 'B2'", {"6"}},
        {"SELECT N FROM T WHERE 'C3' = CODE", {"30"}},
        {"SELECT CODE FROM T WHERE N IN (5, 30) ORDER BY CODE", {"A1", "C3"}},
        {"SELECT CODE FROM T WHERE N IN (6, 30) ORDER BY CODE", {"B2", "C3"}},
        {"SELECT CODE FROM T WHERE AMOUNT > 2 ORDER BY CODE", {"B2", "C3"}},
        {"SELECT CODE FROM T WHERE AMOUNT > 9 ORDER BY CODE", {"C3"}},
        {"SELECT CODE FROM T WHERE AMOUNT <= 2.25 ORDER BY CODE", {"A1", "B2"}},
        {"SELECT CODE FROM T WHERE AMOUNT <= 1.50 ORDER BY CODE", {"A1"}},
        {"SELECT CODE FROM T WHERE D BETWEEN '2024-03-01' AND '2024-03-01'", {"A1"}},
        {"SELECT CODE FROM T WHERE D BETWEEN '2024-03-02' AND '2024-04-01' ORDER BY CODE", {"B2", "C3"}},
        {"SELECT CODE, N FROM T ORDER BY 1", {"A1 | 5", "B2 | 6", "C3 | 30"}},
        {"SELECT CODE, N FROM T ORDER BY 2 DESC", {"C3 | 30", "B2 | 6", "A1 | 5"}},
        {"SELECT TOP 1 CODE FROM T ORDER BY CODE", {"A1"}},
        {"SELECT TOP 2 CODE FROM T ORDER BY CODE", {"A1", "B2"}},
        {"SET ROWCOUNT 1 SELECT CODE FROM T ORDER BY CODE SET ROWCOUNT 0", {"A1"}},
        {"SET ROWCOUNT 2 SELECT CODE FROM T ORDER BY CODE SET ROWCOUNT 0", {"A1", "B2"}},
        {"SELECT CODE FROM T WHERE CODE LIKE 'A%'", {"A1"}},
        {"SELECT CODE FROM T WHERE CODE LIKE 'B%'", {"B2"}},
        {"SELECT 'p', N FROM T WHERE CODE = 'A1'", {"p | 5"}},
        {"SELECT 'q', N FROM T WHERE CODE = 'B2'", {"q | 6"}},
        {"SELECT CASE WHEN CODE = 'A1' THEN 'x' ELSE 'y' END, COUNT(*) FROM T "
         "GROUP BY CASE WHEN CODE = 'A1' THEN 'x' ELSE 'y' END ORDER BY 1",
         {"x | 1", "y | 2"}},
        {"SELECT CASE WHEN CODE = 'C3' THEN 'x' ELSE 'y' END, COUNT(*) FROM T "
         "GROUP BY CASE WHEN CODE = 'C3' THEN 'x' ELSE 'y' END ORDER BY 1",
         {"x | 1", "y | 2"}},
        {"SELECT COUNT(*) FROM T WHERE 1 = 2", {"0"}},
        {"SELECT COUNT(*) FROM T WHERE 1 = 1", {"3"}},
        {"SELECT CODE FROM T WHERE N = '30'", {"C3"}},
        {"SELECT CODE FROM T WHERE N = 'x1'", {}, 245},
        {"SELECT CODE FROM T WHERE N = '05'", {"A1"}},
    };
    for (int run = 0; run < 2; ++run) {
        for (const Case& read : reads) {
            SCOPED_TRACE(read.text);
            if (read.error != 0)
                EXPECT_EQ(ErrorOf(read.text), read.error);
            else
                EXPECT_EQ(Rows(read.text), read.rows);
        }
    }
    // A written value too long for its column is refused, though a text of the same shape fitted.
    Ok("CREATE TABLE S (CODE VARCHAR(3))");
    Ok("INSERT INTO S VALUES ('abc')");
    Ok("INSERT INTO S SELECT CODE FROM S WHERE CODE = 'abc'");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM S WHERE CODE = 'abc'"), Lines{"2"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM S WHERE CODE = 'xyz'"), Lines{"0"});
    EXPECT_EQ(ErrorOf("UPDATE S SET CODE = 'abcd' WHERE CODE = 'abc'"), 8152);
    Ok("UPDATE S SET CODE = 'xyz' WHERE CODE = 'abc'");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM S WHERE CODE = 'xyz'"), Lines{"2"});
}
