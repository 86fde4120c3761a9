// The batch executor: variables and control flow, procedures and their arguments, functions, triggers,
// transactions, identity and the session's options.
#include "server_support.h"

#include "tsql/error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using namespace tsql;
using namespace tsql::testing;

// One session in database D, with a table T (ID identity, CODE, QTY) holding two rows.
class ExecutorTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        Ok("CREATE DATABASE D");
        // USE outlasts its batch: the session stays in D, so the tests can name T without its
        // database.
        Ok("USE D CREATE TABLE T (ID INT IDENTITY(10,5) PRIMARY KEY, CODE VARCHAR(10), QTY DECIMAL(12,2))");
        // The identity (10,5) gives 'a' the ID 10 and 'b' the ID 15, so the next row gets 20.
        // Tests below count on these IDs and on the quantities 1.5 and 2.
        Ok("INSERT INTO T (CODE, QTY) VALUES ('a', 1.5), ('b', 2)");
    }
};

using Lines = std::vector<std::string>;

TEST_F(ExecutorTest, ProceduresTakeArgumentsByPlaceNameAndDefaultAndGiveOutputAndReturnValues)
{
    // @B alone has a default, so a call that leaves out @A is an error. @OUT is set before either
    // RETURN and so reaches the caller on both paths.
    Ok("CREATE PROCEDURE P @A INT, @B VARCHAR(10) = 'dflt', @OUT DECIMAL(12,2) OUTPUT AS "
       "BEGIN SET @OUT = @A * 2 SELECT @B IF @A < 0 RETURN -1 RETURN @A + 1 END");
    // With @A = 3 by place, @OUT becomes 3 * 2 = 6 and the return value 3 + 1 = 4. The procedure's
    // own SELECT gives its row first, and it shows the default of @B.
    EXPECT_EQ(Rows("DECLARE @R INT, @O DECIMAL(12,2) EXEC @R = P 3, @OUT = @O OUTPUT SELECT @R, @O"),
              (Lines{"dflt", "4 | 6"}));
    // Arguments given by name may come in another order than the parameters were declared in. @A =
    // -2 gives @OUT = -4 and takes the RETURN -1 branch.
    EXPECT_EQ(Rows("DECLARE @R INT, @O DECIMAL(12,2) EXEC @R = P @OUT = @O OUTPUT, @B = 'x', @A = -2 "
                   "SELECT @R, @O"),
              (Lines{"x", "-1 | -4"}));
    // P has three parameters, so a fourth value is one too many. The last call is refused because
    // a value by place may not follow one given by name.
    const struct {
        const char* call;
        int error;
    } failures[] = {
        {"EXEC P", msg::MissingArgument}, {"DECLARE @O DECIMAL(12,2) EXEC P 1, 'b', @O, 4", msg::TooManyArguments},
        {"EXEC P @NOPE = 1", 8145},       {"EXEC NO_SUCH_PROC", msg::UnknownProcedure},
        {"EXEC P @A = 1, 'b'", 119},
    };
    for (const auto& failure : failures)
        EXPECT_EQ(ErrorOf(failure.call), failure.error) << failure.call;
}

TEST_F(ExecutorTest, TemporaryTablesOfAProcedureGoWhenItEnds)
{
    // FILL names READER before READER exists, and READER below names a #W that does not exist yet:
    // names in a body are looked up when it runs, not when it is created.
    Ok("CREATE PROCEDURE FILL AS BEGIN CREATE TABLE #W (N INT) INSERT INTO #W VALUES (1) EXEC READER END");
    Ok("CREATE PROCEDURE READER AS SELECT COUNT(*) FROM #W");
    // READER counts the row in the #W its caller made, so a temporary table is visible to the
    // procedures called from the one that created it.
    EXPECT_EQ(Rows("EXEC FILL"), Lines{"1"});
    EXPECT_EQ(Rows("SELECT OBJECT_ID('tempdb..#W')"), Lines{"NULL"});
    // A #W left over from the first run would make this second CREATE TABLE #W fail.
    EXPECT_EQ(Rows("EXEC FILL"), Lines{"1"});
    // The procedure's own #W hides the caller's while it runs.
    EXPECT_EQ(Rows("CREATE TABLE #W (N INT) INSERT INTO #W VALUES (7), (8) EXEC FILL SELECT SUM(N) FROM #W"),
              (Lines{"1", "15"}));
}

TEST_F(ExecutorTest, SetOptionsOfARoutineHoldOnlyWhileItRuns)
{
    // The procedure, the trigger and the EXEC string each set NOCOUNT in a scope of their own; a
    // leak from one of them would hide the UPDATE's count checked below.
    Ok("CREATE PROCEDURE QUIET AS BEGIN SET NOCOUNT ON SET ROWCOUNT 1 SELECT CODE FROM T ORDER BY ID END");
    Ok("CREATE TRIGGER HUSH ON T AFTER UPDATE AS SET NOCOUNT ON");
    Ok("EXEC ('SET NOCOUNT ON')");
    // Three result sets come back: the procedure's SELECT cut to one row by its ROWCOUNT 1, the
    // UPDATE's count, and the last SELECT with both rows because ROWCOUNT no longer holds.
    const BatchResult result = Ok("EXEC QUIET UPDATE T SET QTY = QTY SELECT CODE FROM T ORDER BY ID");
    // Stops the test here when the number is wrong, as the next line indexes into the sets.
    ASSERT_EQ(result.sets.size(), 3u);
    EXPECT_EQ(result.sets[1].rowsAffected, 2);
    EXPECT_EQ(RowLines(result), (Lines{"a", "a", "b"}));
}

TEST_F(ExecutorTest, InsertExecTakesTheProceduresRows)
{
    // The columns are matched by position, so C lists CODE and QTY in the order in which the
    // procedure selects them.
    Ok("CREATE PROCEDURE TWO_ROWS AS SELECT CODE, QTY FROM T ORDER BY ID");
    Ok("CREATE TABLE C (CODE VARCHAR(10), QTY DECIMAL(12,2))");
    Ok("INSERT INTO C EXEC TWO_ROWS");
    EXPECT_EQ(Rows("SELECT CODE, QTY FROM C ORDER BY CODE"), (Lines{"a | 1.5", "b | 2"}));
}

TEST_F(ExecutorTest, ScalarFunctionsRunTheirBodyPerRow)
{
    // The loop adds @X on the passes with @I = 1 and 2 and leaves at 3 before adding, so 1.5 gives
    // 3 and 2 gives 4. This covers WHILE, BREAK and local variables inside a function.
    Ok("CREATE FUNCTION TWICE (@X DECIMAL(12,2)) RETURNS DECIMAL(12,2) AS BEGIN DECLARE @I INT, @R DECIMAL(12,2) "
       "SET @I = 0 SET @R = 0 WHILE 1 = 1 BEGIN SET @I = @I + 1 IF @I > 2 BREAK SET @R = @R + @X END RETURN @R END");
    EXPECT_EQ(Rows("SELECT CODE, DBO.TWICE(QTY) FROM T ORDER BY ID"), (Lines{"a | 3", "b | 4"}));
    // Creating the function succeeds; the refusal comes when it is called. The count afterwards
    // shows that its DELETE took no row away.
    Ok("CREATE FUNCTION WRITES () RETURNS INT AS BEGIN DELETE FROM T RETURN 1 END");
    EXPECT_NE(ErrorOf("SELECT DBO.WRITES()"), 0);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM T"), Lines{"2"});
}

TEST_F(ExecutorTest, TriggersDoNotFireThemselvesAndAnErrorUndoesTheStatement)
{
    Ok("CREATE TABLE AUDIT (N INT)");
    // The trigger updates the very table it is on, so it would fire itself without end if a
    // running trigger could be fired again by its own writes.
    Ok("CREATE TRIGGER TOUCH ON T AFTER INSERT, UPDATE AS BEGIN UPDATE T SET QTY = QTY + 1 WHERE ID IN "
       "(SELECT ID FROM inserted) INSERT INTO AUDIT SELECT COUNT(*) FROM inserted END");
    Ok("UPDATE T SET CODE = 'z'");
    // Each quantity went up by exactly 1 (1.5 to 2.5, 2 to 3), which shows a single run of the
    // trigger for the whole statement.
    EXPECT_EQ(Rows("SELECT QTY FROM T ORDER BY ID"), (Lines{"2.5", "3"}));
    EXPECT_EQ(Rows("SELECT N FROM AUDIT"), Lines{"2"});
    // A trigger fires once even when no row was written.
    Ok("UPDATE T SET CODE = 'y' WHERE 1 = 0");
    // The UPDATE that matched nothing added an AUDIT row with N = 0, so there are two rows and the
    // sum stays 2.
    EXPECT_EQ(Rows("SELECT COUNT(*), SUM(N) FROM AUDIT"), Lines{"2 | 2"});
    // The error arises two levels down: the INSERT into T fires TOUCH, whose INSERT into AUDIT
    // fires REFUSE.
    Ok("CREATE TRIGGER REFUSE ON AUDIT AFTER INSERT AS RAISERROR('no %s', 16, 1, 'audit')");
    // Run is used in place of Ok because this batch is meant to fail and its errors are looked at.
    const BatchResult refused = session->Run("INSERT INTO T (CODE, QTY) VALUES ('c', 1)");
    ASSERT_TRUE(refused.Failed());
    EXPECT_EQ(refused.errors.front().number, msg::UserError);
    EXPECT_EQ(refused.errors.front().text, "no audit");
    // Both tables are as before: the row 'c', the trigger's update of it and the AUDIT row are
    // undone together with the statement.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM T"), Lines{"2"});
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM AUDIT"), Lines{"2"});
}

// A trigger sees the rows of the statement that fired it and nothing else: not what a statement of another kind
// wrote before, not what it writes itself, and with the table's columns as they are now.
TEST_F(ExecutorTest, TriggersSeeOnlyTheRowsOfTheirOwnStatement)
{
    // Q has four decimals so that the value 1.2345 further down can be stored without rounding.
    Ok("CREATE TABLE LOG (WHO VARCHAR(10), N INT, Q DECIMAL(14,4))");
    // The copies are written before the log row, so a trigger whose inserted rows grew with its
    // own writes would log too large a sum. The condition QTY < 100 keeps the copies from being
    // copied again.
    Ok("CREATE TRIGGER FIRST ON T AFTER INSERT AS BEGIN "
       "INSERT INTO T (CODE, QTY) SELECT 'copy', QTY + 100 FROM inserted WHERE QTY < 100 "
       "INSERT INTO LOG SELECT 'first', (SELECT COUNT(*) FROM deleted), SUM(QTY) FROM inserted END");
    Ok("CREATE TRIGGER SECOND ON T AFTER INSERT AS INSERT INTO LOG SELECT 'second', COUNT(*), SUM(QTY) FROM inserted");
    // This statement leaves a deleted row behind it; FIRST must still count 0 rows in deleted when
    // the INSERT below fires it.
    Ok("DELETE FROM T WHERE CODE = 'a'");
    // The copies get 101 and 102, so SECOND logs 2 rows with the sum 203 while FIRST is still
    // running. FIRST then logs 1 + 2 = 3, and SECOND runs last for the original two rows, again
    // with 3.
    Ok("INSERT INTO T (CODE, QTY) VALUES ('c', 1), ('d', 2)");
    // The copies fire SECOND (FIRST is running); FIRST still sees its own two rows after writing them.
    EXPECT_EQ(Rows("SELECT WHO, N, Q FROM LOG"), (Lines{"second | 2 | 203", "first | 0 | 3", "second | 2 | 3"}));
    Ok("DELETE FROM LOG DROP TRIGGER FIRST");
    // SECOND was created before this column and THIRD comes after it, so the next INSERT tries
    // both an older and a newer trigger on the changed table.
    Ok("ALTER TABLE T ADD EXTRA DECIMAL(14,4) NULL");
    Ok("CREATE TRIGGER THIRD ON T AFTER INSERT AS INSERT INTO LOG SELECT 'third', COUNT(*), SUM(EXTRA) FROM inserted");
    Ok("INSERT INTO T (CODE, QTY, EXTRA) VALUES ('e', 1, 1.2345)");
    // SECOND sums QTY and gets 1, while THIRD sums EXTRA and gets 1.2345. Holding the inserted
    // rows with the scale of QTY would have cut the last two digits.
    EXPECT_EQ(Rows("SELECT WHO, N, Q FROM LOG"), (Lines{"second | 1 | 1", "third | 1 | 1.2345"}));
    // A cascade fires the triggers of the table it reaches.
    Ok("CREATE TABLE PARENT (ID INT PRIMARY KEY) CREATE TABLE CHILD (P INT REFERENCES PARENT (ID) ON DELETE CASCADE)");
    Ok("CREATE TRIGGER GONE ON CHILD AFTER DELETE AS INSERT INTO LOG SELECT 'gone', COUNT(*), NULL FROM deleted");
    Ok("INSERT INTO PARENT VALUES (1), (2) INSERT INTO CHILD VALUES (1), (1), (2)");
    // The statement names PARENT alone; the two CHILD rows with P = 1 go by the cascade. GONE
    // fires once for both and logs 2, and the row with P = 2 stays.
    Ok("DELETE FROM PARENT WHERE ID = 1");
    EXPECT_EQ(Rows("SELECT N FROM LOG WHERE WHO = 'gone'"), Lines{"2"});
}

TEST_F(ExecutorTest, ATableFirstWrittenInARolledBackTransactionLeavesOtherDatabasesWritable)
{
    Ok("CREATE TABLE LOG (N INT)");
    // The trigger matters here: it is the reason why the rows written to T have to be gathered at
    // all.
    Ok("CREATE TRIGGER LOGGED ON T AFTER INSERT AS INSERT INTO LOG SELECT ID FROM inserted");
    Ok("CREATE DATABASE OTHER");
    // The session stays in D and reaches the other database by the name in front of the two dots.
    Ok("CREATE TABLE OTHER..PLAIN (N INT)");
    // The rows of T are gathered for its trigger from the first write inside the transaction; the rollback takes
    // that gathering away, and neither the other database nor T itself may miss it afterwards.
    Ok("BEGIN TRAN INSERT INTO T (CODE) VALUES ('r') ROLLBACK");
    Ok("INSERT INTO OTHER..PLAIN VALUES (1)");
    Ok("INSERT INTO T (CODE) VALUES ('s')");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM OTHER..PLAIN"), Lines{"1"});
    // The count is 1, not 2: the log row written for 'r' was undone with its transaction, and the
    // one for 's' shows that the trigger still fires.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM LOG"), Lines{"1"});
}

TEST_F(ExecutorTest, RollbackInATriggerEndsTheBatch)
{
    Ok("CREATE TRIGGER STOP ON T AFTER DELETE AS ROLLBACK");
    // The ROLLBACK inside the trigger ends the transaction the batch began, so the DELETE is
    // undone, the SELECT after it is not run, and the batch reports 3609.
    const BatchResult result = session->Run("BEGIN TRAN DELETE FROM T SELECT 'not reached'");
    ASSERT_TRUE(result.Failed());
    EXPECT_EQ(result.errors.front().number, 3609);
    EXPECT_TRUE(RowLines(result).empty());
    // The session must not be left believing that it is in a transaction which the trigger has
    // already ended.
    EXPECT_FALSE(session->InTransaction());
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM T"), Lines{"2"});
    // Without a transaction of the session, the statement's own one is undone.
    const BatchResult alone = session->Run("DELETE FROM T WHERE CODE = 'a' SELECT 'not reached'");
    ASSERT_TRUE(alone.Failed());
    EXPECT_EQ(alone.errors.front().number, 3609);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM T"), Lines{"2"});
}

TEST_F(ExecutorTest, TransactionsNestCountAndSavePoints)
{
    // The inner COMMIT lowers the count from 2 to 1 and ends nothing. The transaction stays open
    // over the following Ok calls, which depend on it.
    EXPECT_EQ(Rows("BEGIN TRAN BEGIN TRAN SELECT @@TRANCOUNT COMMIT SELECT @@TRANCOUNT"), (Lines{"2", "1"}));
    // Going back to a save point undoes the DELETE but does not end the transaction, so
    // @@TRANCOUNT is still 1 afterwards.
    Ok("SAVE TRAN S1 DELETE FROM T WHERE CODE = 'a' ROLLBACK TRAN S1");
    EXPECT_EQ(Rows("SELECT COUNT(*), @@TRANCOUNT FROM T"), Lines{"2 | 1"});
    // A ROLLBACK without a name undoes everything back to the outermost BEGIN, whatever the count.
    Ok("DELETE FROM T WHERE CODE = 'a' ROLLBACK");
    EXPECT_EQ(Rows("SELECT COUNT(*), @@TRANCOUNT FROM T"), Lines{"2 | 0"});
    // No transaction is open after the ROLLBACK above, so both statements are errors and not
    // silent no-ops.
    EXPECT_EQ(ErrorOf("COMMIT"), msg::CommitWithoutBegin);
    EXPECT_EQ(ErrorOf("ROLLBACK"), msg::RollbackWithoutBegin);
    // The same through the session's own methods, with statements run as SQL in between: both ways
    // work on one transaction.
    session->Begin();
    Ok("DELETE FROM T CREATE TABLE #GONE (N INT) CREATE TABLE ##GONE (N INT)");
    session->Rollback();
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM T"), Lines{"2"});
    // Temporary tables made in the transaction went with it, and can be made again.
    EXPECT_EQ(Rows("SELECT OBJECT_ID('tempdb..#GONE'), OBJECT_ID('tempdb..##GONE')"), Lines{"NULL | NULL"});
    Ok("CREATE TABLE #GONE (N INT) CREATE TABLE ##GONE (N INT)");
}

TEST_F(ExecutorTest, IdentityFollowsSeedIncrementInsertAndReseed)
{
    // T already holds the IDs 10 and 15, so the new row gets 20. With no trigger on T yet, the
    // three functions agree.
    EXPECT_EQ(Rows("INSERT INTO T (CODE) VALUES ('c') SELECT @@IDENTITY, SCOPE_IDENTITY(), IDENT_CURRENT('T')"),
              Lines{"20 | 20 | 20"});
    EXPECT_EQ(ErrorOf("INSERT INTO T (ID, CODE) VALUES (100, 'x')"), msg::ExplicitIdentity);
    // The explicit value 100 moves the counter forward, so the next row gets 100 + 5 = 105
    // although the option is off again.
    Ok("SET IDENTITY_INSERT T ON INSERT INTO T (ID, CODE) VALUES (100, 'x') SET IDENTITY_INSERT T OFF");
    EXPECT_EQ(Rows("INSERT INTO T (CODE) VALUES ('y') SELECT MAX(ID) FROM T"), Lines{"105"});
    // NORESEED reports the counter without changing it; the value is looked for in quotes inside
    // the message text.
    const BatchResult check = Ok("DBCC CHECKIDENT ('T', NORESEED)");
    ASSERT_FALSE(check.messages.empty());
    EXPECT_NE(check.messages.front().text.find("'105'"), std::string::npos);
    // A reseed without a value moves the counter past the column's values, but never back.
    Ok("DBCC CHECKIDENT (T, RESEED, 1000) DELETE FROM T WHERE ID > 200 DBCC CHECKIDENT (T)");
    // The highest ID is 105, so the DELETE of IDs above 200 finds nothing, and the plain
    // CHECKIDENT leaves the counter at 1000 because that is already past the column.
    EXPECT_EQ(Rows("SELECT IDENT_CURRENT('T')"), Lines{"1000"});
    // Here the counter is set to 7, below the highest ID 105, so the second CHECKIDENT raises it
    // to 105.
    Ok("DBCC CHECKIDENT (T, RESEED, 7) DBCC CHECKIDENT (T) WITH NO_INFOMSGS");
    EXPECT_EQ(Rows("SELECT IDENT_CURRENT('T')"), Lines{"105"});
    // A trigger's own inserts change @@IDENTITY but not SCOPE_IDENTITY.
    Ok("CREATE TABLE LOG (ID INT IDENTITY(500,1), N INT)");
    // The seed 500 keeps the IDs of LOG apart from those of T, so the result tells which insert
    // each function reports.
    Ok("CREATE TRIGGER LOGGED ON T AFTER INSERT AS INSERT INTO LOG (N) SELECT ID FROM inserted");
    // T goes on from 105 to 110, which SCOPE_IDENTITY gives; @@IDENTITY gives the 500 that the
    // trigger's insert into LOG made last.
    EXPECT_EQ(Rows("INSERT INTO T (CODE) VALUES ('z') SELECT @@IDENTITY, SCOPE_IDENTITY()"), Lines{"500 | 110"});
    // SELECT INTO copies the identity's seed and increment and carries it on past the values copied, in a table
    // and in a # table.
    Ok("CREATE TABLE FIVES (ID INT IDENTITY(10,5), N INT) INSERT INTO FIVES (N) VALUES (1), (2), (3)");
    // The copy takes the rows 10 and 15 but not 20, so its next ID is 20. Taking over the source's
    // counter would give 25 instead.
    for (const char* copy : {"COPY", "#COPY"}) {
        const std::string name = copy;
        Ok("SELECT * INTO " + name + " FROM FIVES WHERE ID < 20");
        EXPECT_EQ(Rows("INSERT INTO " + name + " (N) VALUES (9) SELECT MAX(ID), COUNT(*) FROM " + name),
                  Lines{"20 | 3"})
            << copy;
    }
    EXPECT_EQ(Rows("SELECT IDENT_SEED('COPY'), IDENT_INCR('COPY')"), Lines{"10 | 5"});
}

TEST_F(ExecutorTest, MessagesErrorsAndOptions)
{
    // Severity 10 makes RAISERROR a message and not an error, so the batch succeeds. NOCOUNT hides
    // the UPDATE's count from the results, but @@ROWCOUNT still gives 2.
    const BatchResult printed = Ok("PRINT 'hello' RAISERROR('%d of %s', 10, 1, 3, 'x') SET NOCOUNT ON "
                                   "UPDATE T SET QTY = 0 SELECT @@ROWCOUNT");
    ASSERT_EQ(printed.messages.size(), 2u);
    EXPECT_EQ(printed.messages[0].text, "hello");
    EXPECT_EQ(printed.messages[1].text, "3 of x");
    EXPECT_EQ(RowLines(printed), Lines{"2"});
    // A statement error lets the batch go on with @@ERROR set; an unknown name stops it.
    const BatchResult goesOn = session->Run("INSERT INTO T (ID) VALUES (1) SELECT @@ERROR");
    // 544 is the error for an explicit value in an identity column; reading it through @@ERROR in
    // the same batch shows that the batch went on.
    EXPECT_EQ(RowLines(goesOn), Lines{"544"});
    const BatchResult stops = session->Run("SELECT * FROM NOWHERE SELECT 1");
    EXPECT_TRUE(RowLines(stops).empty());
    // An option the server does not carry out is refused rather than ignored, so a script cannot
    // run under a setting that has no effect.
    for (const char* refused : {"SET DATEFORMAT DMY", "SET ANSI_NULLS OFF", "SET XACT_ABORT ON", "SET FOO ON"})
        EXPECT_EQ(ErrorOf(refused), msg::NotSupported) << refused;
    // Some of these options were refused above with another value; with these values they are
    // accepted.
    Ok("SET ANSI_NULLS ON SET QUOTED_IDENTIFIER ON SET ARITHABORT ON SET DATEFORMAT MDY "
       "SET TRANSACTION ISOLATION LEVEL READ COMMITTED");
}

TEST_F(ExecutorTest, SessionContextIsKeptPerSession)
{
    // The first call passes its arguments by place and the second by name. The second also marks
    // its key read-only, so the later attempt to change it gets 15664.
    Ok("EXEC sp_set_session_context 'USER_ID', 7 EXEC sp_set_session_context @key = N'RO', @value = 'x', "
       "@read_only = 1");
    EXPECT_EQ(Rows("SELECT CAST(SESSION_CONTEXT(N'USER_ID') AS INT)"), Lines{"7"});
    EXPECT_EQ(ErrorOf("EXEC sp_set_session_context 'RO', 'y'"), 15664);
    // A second session on the same server and database sees nothing of the first one's values.
    auto other = server.Connect("D");
    EXPECT_EQ(RowLines(other->Run("SELECT CAST(SESSION_CONTEXT(N'USER_ID') AS INT)")), Lines{"NULL"});
}

TEST_F(ExecutorTest, DdlKeepsTheCatalogueAndRefusesWhatItCannotKeep)
{
    // T already has rows, so the new NOT NULL column needs its default to fill them; the failure
    // list below has the same kind of column without a default, which gives 4901.
    Ok("CREATE INDEX IX_CODE ON T (CODE) ALTER TABLE T ADD NOTE VARCHAR(20) NOT NULL DEFAULT 'n'");
    EXPECT_EQ(Rows("SELECT NOTE FROM T WHERE ID = 10"), Lines{"n"});
    // A nullable column with a default gives the rows already there its default only WITH VALUES.
    Ok("ALTER TABLE T ADD FILLED INT DEFAULT 5 WITH VALUES, EMPTY INT DEFAULT 6");
    EXPECT_EQ(Rows("SELECT FILLED, EMPTY FROM T WHERE ID = 10"), Lines{"5 | NULL"});
    Ok("ALTER TABLE T DROP COLUMN FILLED, EMPTY");
    // The two dropped columns are gone from the catalogue as well, and the rest keep their order,
    // with NOTE after the original three.
    EXPECT_EQ(Rows("SELECT COLUMN_NAME, IS_NULLABLE FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'T' "
                   "ORDER BY ORDINAL_POSITION"),
              (Lines{"ID | NO", "CODE | YES", "QTY | YES", "NOTE | NO"}));
    const struct {
        const char* statement;
        int error;
    } failures[] = {
        {"CREATE TABLE T (X INT)", msg::ObjectExists},
        {"CREATE INDEX IX_CODE ON T (QTY)", msg::IndexExists},
        {"ALTER TABLE T ADD CONSTRAINT PK2 PRIMARY KEY (CODE)", msg::PrimaryKeyExists},
        {"ALTER TABLE T ADD CODE INT", msg::ColumnExists},
        {"ALTER TABLE T ADD MUST INT NOT NULL", 4901},
        {"DROP TABLE NO_SUCH", msg::CannotDrop},
        {"DROP INDEX T.NO_SUCH", msg::IndexMissing},
        {"CREATE TABLE #K (X INT CHECK (X > 0))", msg::NotSupported},
        {"CREATE DATABASE D", msg::DatabaseExists},
    };
    for (const auto& failure : failures)
        EXPECT_EQ(ErrorOf(failure.statement), failure.error) << failure.statement;
    // While CHILD refers to PARENT, dropping PARENT is refused with 3726. Once CHILD is dropped
    // first, the same DROP goes through.
    Ok("CREATE TABLE PARENT (ID INT PRIMARY KEY) CREATE TABLE CHILD (P INT REFERENCES PARENT (ID))");
    EXPECT_EQ(ErrorOf("DROP TABLE PARENT"), 3726);
    Ok("DROP TABLE CHILD DROP TABLE PARENT DROP INDEX T.IX_CODE");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM SYSOBJECTS WHERE NAME IN ('PARENT', 'CHILD')"), Lines{"0"});
}

TEST_F(ExecutorTest, RefusesWhatWouldOtherwiseGiveADifferentAnswer)
{
    // TRUNCATE is refused for a table that a foreign key refers to, even with ON DELETE CASCADE,
    // because it would not carry the deletion over to CHILD.
    Ok("CREATE TABLE PARENT (ID INT PRIMARY KEY) CREATE TABLE CHILD (P INT REFERENCES PARENT (ID) ON DELETE CASCADE)");
    Ok("INSERT INTO PARENT VALUES (1) INSERT INTO CHILD VALUES (1)");
    // Creating this procedure succeeds; the USE in its body is refused at EXEC.
    Ok("CREATE PROCEDURE MOVES AS USE master");
    const struct {
        const char* statement;
        int error;
    } refusals[] = {
        {"TRUNCATE TABLE PARENT", 4712},
        {"EXEC MOVES", 154},
        {"BEGIN TRAN; CREATE DATABASE LATER", 226},
        {"SET ROWCOUNT 1 DELETE FROM T", msg::NotSupported},
    };
    for (const auto& refusal : refusals) {
        EXPECT_EQ(ErrorOf(refusal.statement), refusal.error) << refusal.statement;
        // Puts the session back for the next case and the final check: a case may leave its
        // transaction open or ROWCOUNT 1 in force.
        session->Run("SET ROWCOUNT 0 IF @@TRANCOUNT > 0 ROLLBACK");
    }
    // None of the refused statements had a partial effect: the cascade row, both rows of T and the
    // current database are as before.
    EXPECT_EQ(Rows("SELECT (SELECT COUNT(*) FROM CHILD), (SELECT COUNT(*) FROM T), DB_NAME()"), Lines{"1 | 2 | D"});
}

TEST_F(ExecutorTest, BatchParametersAreBoundByPlaceWithTheirTypes)
{
    // The parameters fill the question marks from left to right. The first gives no type, the
    // decimal 125 with scale 2 stands for 1.25, and the last is a NULL that has a type all the
    // same.
    const std::vector<Parameter> parameters{
        {std::int64_t{41}, {}},
        {std::string("b"), VarCharType(10)},
        {DecimalValue{125, 2}, DecimalType(12, 2)},
        {Value{}, DateTimeType()},
    };
    const BatchResult result =
        session->Run("SELECT ? + 1, COUNT(*) FROM T WHERE CODE = ? AND QTY < ? AND ? IS NULL", parameters);
    ASSERT_FALSE(result.Failed()) << result.errors.front().text;
    // Row 'b' has QTY 2, which is not below 1.25, so the count is 0; the aggregate still gives one
    // row, with 41 + 1 = 42 in it.
    EXPECT_EQ(RowLines(result), Lines{"42 | 0"});
    ASSERT_EQ(result.sets.size(), 1u);
    // The value was passed as a 64-bit integer without a type, yet 41 + 1 is reported as INT.
    EXPECT_EQ(result.sets[0].columns[0].type.kind, TypeKind::Int);
    // A batch ends at RETURN; a missing parameter is an error.
    EXPECT_EQ(RowLines(session->Run("SELECT 1 RETURN SELECT 2")), Lines{"1"});
    EXPECT_TRUE(session->Run("SELECT ?").Failed());
}

TEST_F(ExecutorTest, ForeignKeysCanBeAddedAndDroppedLater)
{
    Ok("CREATE TABLE PARENT (ID INT PRIMARY KEY) CREATE TABLE CHILD (P INT, N INT) CREATE UNIQUE INDEX UX_N ON CHILD (N)");
    // The child points to parent 2, which does not exist, so the first attempt to add the key must
    // fail and leave the table without it.
    Ok("INSERT INTO PARENT VALUES (1) INSERT INTO CHILD VALUES (2, 1)");
    // The rows already there are checked.
    EXPECT_EQ(ErrorOf("ALTER TABLE CHILD ADD CONSTRAINT FK_C FOREIGN KEY (P) REFERENCES PARENT (ID) ON DELETE CASCADE"),
              msg::ForeignKey);
    Ok("UPDATE CHILD SET P = 1");
    Ok("ALTER TABLE CHILD ADD CONSTRAINT FK_C FOREIGN KEY (P) REFERENCES PARENT (ID) ON DELETE CASCADE");
    EXPECT_EQ(ErrorOf("INSERT INTO CHILD VALUES (3, 2)"), msg::ForeignKey);
    // P = 1 has its parent, so it is the repeated N = 1 that is refused: the unique index is still
    // in force after the table was altered.
    EXPECT_EQ(ErrorOf("INSERT INTO CHILD VALUES (1, 1)"), msg::DuplicateIndexKey);
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM SYSOBJECTS WHERE NAME = 'FK_C' AND XTYPE = 'F'"), Lines{"1"});
    // The constraint added later cascades like one declared with the table, so the CHILD row goes
    // with its parent.
    Ok("DELETE FROM PARENT");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM CHILD"), Lines{"0"});
    // Parent 9 does not exist, so this INSERT passes only because the constraint has been dropped.
    Ok("ALTER TABLE CHILD DROP CONSTRAINT FK_C INSERT INTO CHILD VALUES (9, 2)");
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM SYSOBJECTS WHERE NAME = 'FK_C'"), Lines{"0"});
    EXPECT_EQ(ErrorOf("ALTER TABLE PARENT ADD CONSTRAINT FK_P FOREIGN KEY (ID) REFERENCES NOWHERE (ID)"), 1767);
}

TEST_F(ExecutorTest, CheckConstraintsRefuseRowsThatMakeThemFalse)
{
    Ok("CREATE TABLE K (X INT CONSTRAINT CK_X CHECK (X > 0), Y INT, CHECK (Y IS NULL OR Y < X))");
    Ok("INSERT INTO K VALUES (5, NULL), (6, 2)");
    // The cases run in order on one table and build on each other: CK_BIG fails because the row
    // with X = 5 is not above 5, and -1 is accepted only after CK_X has been dropped. A check that
    // fails shares its error number with foreign keys.
    const struct {
        const char* statement;
        int error;
    } cases[] = {
        {"INSERT INTO K VALUES (0, NULL)", msg::ForeignKey},
        {"INSERT INTO K VALUES (3, 4)", msg::ForeignKey},
        {"UPDATE K SET Y = 9 WHERE X = 6", msg::ForeignKey},
        {"INSERT INTO K VALUES (NULL, NULL)", 0}, // unknown is no refusal
        {"ALTER TABLE K ADD CONSTRAINT CK_BIG CHECK (X > 5)", msg::ForeignKey},
        {"ALTER TABLE K DROP CONSTRAINT CK_X", 0},
        {"INSERT INTO K VALUES (-1, NULL)", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.statement), c.error) << c.statement;
    // The two rows from the start plus (NULL, NULL) and (-1, NULL); the refused statements added
    // nothing.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM K"), Lines{"4"});
}

// The test switch gives the rows of a grouped or DISTINCT query without ORDER BY in another order than SQLite's,
// as SQL Server may; every other query keeps its order.
TEST_F(ExecutorTest, TheUnorderedSwitchReversesOrShufflesGroupedRowsThatNoOrderByAsksFor)
{
    // The second 'a' makes grouping do some work: seven rows become six codes.
    Ok("USE D INSERT INTO T (CODE, QTY) VALUES ('c', 1), ('d', 1), ('e', 1), ('f', 1), ('a', 7)");
    const Lines sorted{"a", "b", "c", "d", "e", "f"};
    // The destructor clears the variable however the test is left, so the switch does not carry
    // over to other tests in the same process.
    struct Restore {
        ~Restore() { unsetenv("TSQL_UNORDERED_ROWS"); }
    } restore;
    for (const char* mode : {"reverse", "shuffle"}) {
        setenv("TSQL_UNORDERED_ROWS", mode, 1);
        for (const char* query : {"SELECT CODE FROM T GROUP BY CODE", "SELECT DISTINCT CODE FROM T"}) {
            Lines rows = Rows(query);
            // First the order must differ from the sorted one, then sorting must give the same six
            // codes, so the switch moves rows but neither loses nor repeats any.
            EXPECT_NE(rows, sorted) << mode << ": " << query;
            std::sort(rows.begin(), rows.end());
            EXPECT_EQ(rows, sorted) << mode << ": " << query;
        }
        EXPECT_EQ(Rows("SELECT CODE FROM T GROUP BY CODE ORDER BY CODE"), sorted) << mode;
        EXPECT_EQ(Rows("SELECT CODE FROM T WHERE QTY = 1 ORDER BY ID"), (Lines{"c", "d", "e", "f"})) << mode;
        // This query has no ORDER BY but does not group either, so the switch leaves it alone; the
        // IDs below 20 are 10 and 15.
        EXPECT_EQ(Rows("SELECT CODE FROM T WHERE ID < 20"), (Lines{"a", "b"})) << mode;
    }
}

} // namespace
