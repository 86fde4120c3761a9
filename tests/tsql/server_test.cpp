// The server around the statements: connections of one thread and of others, other processes, files that
// are damaged or named to escape the folder, copies, and batches too large or deep.
#include "server_support.h"

#include "tsql/error.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace tsql;
using namespace tsql::testing;

// The server waits 300 ms for a lock.
class ServerTest : public TwoDatabasesTest {
protected:
    ServerTest() : TwoDatabasesTest(ServerOptions{300}) {}
};

// Each connection has its own transaction: a second connection of the same thread never joins the first one's, and
// one that would wait for the first one's lock is refused at once, since the thread cannot end the wait.
TEST_F(ServerTest, ASecondConnectionOfTheThreadNeverJoinsTheTransactionAndIsRefusedAtOnceWhenItWouldWaitOnIt)
{
    auto other = server.Connect("TWO");
    Ok(*session, "BEGIN TRANSACTION INSERT INTO TWO..T VALUES (2, 'open')");
    const auto start = std::chrono::steady_clock::now();
    const BatchResult refused = other->Run("INSERT INTO T VALUES (3, 'second')");
    // Waiting would take the whole time-out (300 ms, or for ever); allow for a slow, loaded machine below that.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    ASSERT_TRUE(refused.Failed());
    EXPECT_EQ(refused.errors.front().number, msg::WaitsOnOwnThread);
    EXPECT_NE(refused.errors.front().text.find("database 'TWO'"), std::string::npos) << refused.errors.front().text;
    // A lock time-out of 0 asks not to wait at all: the usual time-out, as on SQL Server.
    EXPECT_EQ(ErrorOf(*other, "SET LOCK_TIMEOUT 0 INSERT INTO T VALUES (4, 'now')"), msg::LockTimeout);
    Ok(*other, "SET LOCK_TIMEOUT -1");

    // The second connection reads the committed state and writes what the first holds no lock on, in no transaction.
    EXPECT_EQ(One(*other, "SELECT COUNT(*) FROM T"), "1");
    Ok(*other, "INSERT INTO ONE..T VALUES (2, 'own')");
    EXPECT_FALSE(other->InTransaction());
    EXPECT_EQ(One(*other, "SELECT @@TRANCOUNT"), "0");

    // Undoing the first connection's transaction undoes its own rows only.
    Ok(*session, "ROLLBACK");
    EXPECT_EQ(One(*other, "SELECT COUNT(*) FROM TWO..T"), "1");
    EXPECT_EQ(One(*other, "SELECT COUNT(*) FROM ONE..T"), "2");
    // Once it has ended, the second connection writes what it was refused.
    Ok(*other, "INSERT INTO T VALUES (3, 'second')");
    EXPECT_EQ(One(*session, "SELECT COUNT(*) FROM TWO..T"), "2");
}

// A write after a read cannot wait inside SQLite; the statement's own wait for the lock is refused at once too.
TEST_F(ServerTest, AWriteAfterAReadIsRefusedAtOnceWhenTheThreadsOtherConnectionHoldsTheLock)
{
    auto other = server.Connect("ONE");
    Ok(*other, "BEGIN TRANSACTION");
    EXPECT_EQ(One(*other, "SELECT COUNT(*) FROM T"), "1");
    Ok(*session, "BEGIN TRANSACTION UPDATE ONE..T SET NAME = 'held'");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ErrorOf(*other, "UPDATE T SET NAME = 'late'"), msg::WaitsOnOwnThread);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    Ok(*other, "ROLLBACK");
    Ok(*session, "COMMIT");
    EXPECT_EQ(One(*other, "SELECT NAME FROM T"), "held");
}

// Each connection keeps its own cache of the catalogue: a query finds a table or column that another connection
// made after the cache was read.
TEST_F(ServerTest, AQueryFindsWhatAnotherConnectionMadeAfterItsCatalogueWasRead)
{
    auto other = server.Connect("ONE");
    EXPECT_EQ(One(*other, "SELECT COUNT(*) FROM T"), "1");
    Ok(*session, "CREATE TABLE ONE..MADE (A INT) INSERT INTO ONE..MADE VALUES (5)");
    EXPECT_EQ(One(*other, "SELECT A FROM MADE"), "5");
    Ok(*session, "ALTER TABLE ONE..MADE ADD B INT");
    EXPECT_EQ(One(*other, "SELECT B FROM MADE"), "NULL");
}

TEST_F(ServerTest, AnotherThreadsWriteWaitsThenTimesOut)
{
    Ok(*session, "BEGIN TRANSACTION INSERT INTO ONE..T VALUES (2, 'held')");
    int error = 0;
    std::thread writer([&] {
        auto own = server.Connect("ONE");
        error = ErrorOf(*own, "SET LOCK_TIMEOUT 100 INSERT INTO T VALUES (3, 'late')");
    });
    writer.join();
    EXPECT_EQ(error, msg::LockTimeout);
    Ok(*session, "COMMIT");
    EXPECT_EQ(One(*session, "SELECT COUNT(*) FROM ONE..T"), "2");
}

TEST_F(ServerTest, ATransactionThatOnlyReadCanWriteAfterAnotherThreadCommitted)
{
    Ok(*session, "USE ONE BEGIN TRANSACTION SELECT COUNT(*) FROM T");
    std::thread writer([&] {
        auto own = server.Connect("ONE");
        Ok(*own, "INSERT INTO T VALUES (2, 'other')");
    });
    writer.join();
    Ok(*session, "INSERT INTO T VALUES (3, 'mine')");
    Ok(*session, "COMMIT");
    EXPECT_EQ(One(*session, "SELECT COUNT(*) FROM T"), "3");
}

// A transaction that has read a database waits for another thread's write lock on it, as long as its lock
// time-out, where SQLite alone would refuse at once. Having written nothing, it goes on with what the other
// committed; having written elsewhere, it keeps those rows and goes on when the other rolls back, and is the
// deadlock victim when the other commits, as what it read is no longer so.
TEST_F(ServerTest, AWriteAfterAReadWaitsForAnotherThreadsTransactionToEnd)
{
    struct Case {
        const char* before; // what the waiting transaction does before it writes to ONE
        const char* otherEnds;
        int error;
        const char* one; // the IDs of ONE..T and TWO..T afterwards
        const char* two;
    };
    const char* read = "SELECT COUNT(*) FROM ONE..T";
    const char* readAndWrite = "SELECT COUNT(*) FROM ONE..T INSERT INTO TWO..T VALUES (5, 'kept')";
    const Case cases[] = {
        {read, "COMMIT", 0, "1 2 3", "1"},
        {read, "ROLLBACK", 0, "1 3", "1"},
        {readAndWrite, "ROLLBACK", 0, "1 3", "1 5"},
        {readAndWrite, "COMMIT", 1205, "1 2", "1"},
    };
    const auto ids = [&](const char* database) {
        std::string text;
        for (const std::string& line :
             RowLines(Ok(*session, std::string("SELECT ID FROM ") + database + "..T ORDER BY ID")))
            text += (text.empty() ? "" : " ") + line;
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " / " + c.otherEnds);
        Ok(*session, "DELETE FROM ONE..T WHERE ID > 1 DELETE FROM TWO..T WHERE ID > 1");
        Ok(*session, "BEGIN TRANSACTION INSERT INTO ONE..T VALUES (2, 'held')");
        int error = -1;
        std::chrono::steady_clock::duration waited{};
        std::thread waiter([&] {
            auto own = server.Connect("ONE");
            const auto start = std::chrono::steady_clock::now();
            const BatchResult result = own->Run(std::string("SET LOCK_TIMEOUT 20000 BEGIN TRANSACTION ") + c.before +
                                                " INSERT INTO ONE..T VALUES (3, 'mine')");
            waited = std::chrono::steady_clock::now() - start;
            error = result.Failed() ? result.errors.front().number : 0;
            own->Run(error ? "IF @@TRANCOUNT > 0 ROLLBACK" : "COMMIT");
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        Ok(*session, c.otherEnds);
        waiter.join();
        EXPECT_EQ(error, c.error);
        EXPECT_GE(waited, std::chrono::milliseconds(300));
        EXPECT_EQ(ids("ONE"), c.one);
        EXPECT_EQ(ids("TWO"), c.two);
    }
}

TEST_F(ServerTest, QueriesSeeAnotherConnectionsChangesToTablesAndRows)
{
    EXPECT_EQ(One(*session, "SELECT * FROM ONE..T"), "1 | first");
    std::thread changer([&] {
        auto own = server.Connect("ONE");
        Ok(*own, "ALTER TABLE T ADD EXTRA INT NULL");
        Ok(*own, "UPDATE T SET EXTRA = 5");
    });
    changer.join();
    EXPECT_EQ(One(*session, "SELECT * FROM ONE..T"), "1 | first | 5");
    std::thread writer([&] {
        auto own = server.Connect("ONE");
        Ok(*own, "UPDATE T SET EXTRA = 6");
    });
    writer.join();
    EXPECT_EQ(One(*session, "SELECT * FROM ONE..T"), "1 | first | 6");
    std::thread remaker([&] {
        auto own = server.Connect("ONE");
        Ok(*own, "DROP TABLE T CREATE TABLE T (WHO VARCHAR(5)) INSERT INTO T VALUES ('new')");
    });
    remaker.join();
    EXPECT_EQ(One(*session, "SELECT * FROM ONE..T"), "new");
}

TEST_F(ServerTest, AnotherProcessWaitsForTheWriteLockThenGetsATimeOut)
{
    Ok(*session, "BEGIN TRANSACTION INSERT INTO ONE..T VALUES (2, 'held')");
    const std::string path = folder.Path();
    const int status = InChildProcess([&] {
        Server own(path, ServerOptions{200});
        auto s = own.Connect("ONE");
        const auto start = std::chrono::steady_clock::now();
        const BatchResult result = s->Run("INSERT INTO T VALUES (3, 'other')");
        const bool waited = std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(150);
        return result.Failed() && result.errors.front().number == msg::LockTimeout && waited ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    Ok(*session, "COMMIT");
}

TEST_F(ServerTest, AProcessKilledInATransactionLeavesTheDatabaseAsBefore)
{
    const std::string path = folder.Path();
    session.reset();
    const int status = InChildProcess([&] {
        Server own(path);
        auto s = own.Connect("ONE");
        s->Run("BEGIN TRANSACTION DELETE FROM T INSERT INTO T VALUES (7, 'lost') UPDATE TWO..T SET NAME = 'lost'");
        std::raise(SIGKILL);
        return 0;
    });
    EXPECT_EQ(status, -SIGKILL);
    session = server.Connect();
    EXPECT_EQ(One(*session, "SELECT ID, NAME FROM ONE..T"), "1 | first");
    EXPECT_EQ(One(*session, "SELECT NAME FROM TWO..T"), "first");
    Ok(*session, "INSERT INTO ONE..T VALUES (2, 'after')");
}

TEST_F(ServerTest, SessionNumbersAreUniqueAmongTheProcessesOfOneDataFolderAndComeBackWhenTheyClose)
{
    // The fixture's session holds 51 in this process; a second server on the folder (as another process would)
    // and a child process each get another, and a number freed by a closed session is taken again.
    EXPECT_EQ(One(*session, "SELECT @@SPID"), "51");
    Server other(folder.Path());
    auto second = other.Connect();
    EXPECT_EQ(One(*second, "SELECT @@SPID"), "52");
    const std::string path = folder.Path();
    const int child = InChildProcess([&] {
        Server own(path);
        auto s = own.Connect();
        return std::stoi(RowLines(s->Run("SELECT @@SPID")).front()) - 50;
    });
    EXPECT_EQ(child, 3);
    second.reset();
    const int afterClose = InChildProcess([&] {
        Server own(path);
        auto s = own.Connect();
        return std::stoi(RowLines(s->Run("SELECT @@SPID")).front()) - 50;
    });
    EXPECT_EQ(afterClose, 2); // the closed session's number is free again
}

TEST_F(ServerTest, TwelveDatabasesCanBeUsedInTurn)
{
    for (int i = 1; i <= 12; ++i) {
        const std::string name = "YEAR" + std::to_string(2014 + i);
        Ok(*session, "CREATE DATABASE " + name);
        Ok(*session,
           "CREATE TABLE " + name + "..T (N INT) INSERT INTO " + name + "..T VALUES (" + std::to_string(i) + ")");
    }
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i <= 12; ++i) {
            const std::string name = "YEAR" + std::to_string(2014 + i);
            EXPECT_EQ(One(*session, "SELECT N FROM " + name + "..T"), std::to_string(i));
            Ok(*session, "USE " + name + " UPDATE T SET N = N + 0");
        }
    }
    // Within one transaction as well, as long as SQLite can hold them.
    Ok(*session, "BEGIN TRANSACTION UPDATE YEAR2015..T SET N = 100 UPDATE YEAR2026..T SET N = 200 COMMIT");
    EXPECT_EQ(One(*session, "SELECT N FROM YEAR2015..T"), "100");
}

TEST_F(ServerTest, RefusesDatabaseNamesThatLeaveTheFolder)
{
    for (const char* name : {"[../ESCAPE]", "[a/b]", "[..]", "[.hidden]", "[x\\y]"}) {
        EXPECT_EQ(ErrorOf(*session, std::string("CREATE DATABASE ") + name), msg::InvalidName) << name;
        EXPECT_NE(ErrorOf(*session, std::string("SELECT * FROM ") + name + "..T"), 0) << name;
    }
    EXPECT_THROW(server.Connect("../ONE"), Error);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder.Path()).parent_path() / "ESCAPE.db"));
}

TEST_F(ServerTest, ADamagedFileGivesAClearError)
{
    {
        std::ofstream damaged(folder.Path() + "/BROKEN.db", std::ios::binary);
        damaged << std::string(4096, 'x');
    }
    EXPECT_EQ(ErrorOf(*session, "SELECT * FROM BROKEN..T"), msg::DatabaseDamaged);
    EXPECT_EQ(ErrorOf(*session, "USE BROKEN"), msg::DatabaseDamaged);
    // The other databases stay usable.
    EXPECT_EQ(One(*session, "SELECT NAME FROM ONE..T"), "first");
}

TEST_F(ServerTest, CopiesADatabaseWithItsObjectsUnderANewName)
{
    Ok(*session, "USE ONE CREATE TABLE E (ID INT IDENTITY(1,1), Q DECIMAL(10,2))");
    Ok(*session, "CREATE TRIGGER TR ON E AFTER INSERT AS UPDATE T SET NAME = 'fired'");
    Ok(*session, "INSERT INTO E (Q) VALUES (1.5) INSERT INTO E (Q) VALUES (2.5)");
    auto writer = server.Connect("ONE");
    Ok(*writer, "BEGIN TRANSACTION INSERT INTO T VALUES (9, 'pending')");
    std::thread copier([&] {
        auto own = server.Connect();
        own->CopyDatabase("ONE", "ONE2027");
    });
    copier.join();
    Ok(*writer, "ROLLBACK");
    EXPECT_THROW(session->CopyDatabase("ONE", "TWO"), Error);
    Ok(*session, "USE ONE2027 UPDATE T SET NAME = 'x' INSERT INTO E (Q) VALUES (3)");
    EXPECT_EQ(One(*session, "SELECT COUNT(*), SUM(Q), MAX(ID) FROM E"), "3 | 7 | 3");
    EXPECT_EQ(One(*session, "SELECT NAME FROM T"), "fired");
    EXPECT_EQ(One(*session, "SELECT COUNT(*) FROM T"), "1");
    EXPECT_EQ(One(*session, "SELECT UPPER(DB_NAME())"), "ONE2027");
}

TEST_F(ServerTest, TriggerSwitchesHoldForEveryConnection)
{
    Ok(*session, "USE ONE CREATE TABLE LOG (N INT)");
    Ok(*session, "CREATE TRIGGER TR_T ON T AFTER INSERT AS INSERT INTO LOG SELECT ID FROM inserted");
    Ok(*session, "ALTER TABLE T DISABLE TRIGGER TR_T");
    std::thread other([&] {
        auto own = server.Connect("ONE");
        Ok(*own, "INSERT INTO T VALUES (5, 'quiet')");
        Ok(*own, "ENABLE TRIGGER TR_T ON T");
    });
    other.join();
    Ok(*session, "INSERT INTO T VALUES (6, 'heard'), (7, 'heard')");
    EXPECT_EQ(One(*session, "SELECT COUNT(*), MIN(N) FROM LOG"), "2 | 6");
}

TEST_F(ServerTest, AFailedStatementChangesNothingAndTheTransactionGoesOn)
{
    Ok(*session, "USE ONE BEGIN TRANSACTION INSERT INTO T VALUES (2, 'kept')");
    EXPECT_EQ(ErrorOf(*session, "INSERT INTO T VALUES (3, 'a'), (1, 'dup')"), msg::DuplicateKey);
    EXPECT_TRUE(session->InTransaction());
    Ok(*session, "COMMIT");
    EXPECT_EQ(One(*session, "SELECT COUNT(*), MAX(ID) FROM T"), "2 | 2");
}

TEST_F(ServerTest, LargeBatchesAndDeepNesting)
{
    std::string inserts = "USE ONE CREATE TABLE BIG (N INT)\n";
    std::string list;
    for (int i = 0; i < 10000; ++i) {
        inserts += "INSERT INTO BIG VALUES (" + std::to_string(i) + ")\n";
        list += (i ? "," : "") + std::to_string(i);
    }
    Ok(*session, inserts);
    EXPECT_EQ(One(*session, "SELECT COUNT(*) FROM BIG WHERE N IN (" + list + ")"), "10000");
    EXPECT_EQ(ErrorOf(*session, "SELECT " + std::string(5000, '(') + "1" + std::string(5000, ')')),
              msg::NestedTooDeeply);
}

} // namespace

TEST_F(ServerTest, RestoresABackupUnderANewNameWithItsForeignKeysAndNeverOverAnother)
{
    Ok(*session, "USE ONE CREATE TABLE C (ID INT PRIMARY KEY, T_ID INT, CONSTRAINT FK_C_T FOREIGN KEY (T_ID) "
                 "REFERENCES T (ID))");
    Ok(*session, "INSERT INTO C VALUES (1, 1)");
    const std::string file = folder.Path() + "/ONE.bak";
    session->BackupDatabase("ONE", file);
    session->RestoreDatabase(file, "ONE2027");
    Ok(*session, "USE ONE2027");
    EXPECT_EQ(One(*session, "SELECT UPPER(DB_NAME())"), "ONE2027");
    // The key is kept, and enforced.
    EXPECT_EQ(ErrorOf(*session, "INSERT INTO C VALUES (2, 99)"), msg::ForeignKey);
    EXPECT_EQ(RowLines(Ok(*session, "EXEC ONE2027..sp_MStablerefs N'TBL', N'actualtables', N'both', null")).size(), 0u);
    const auto refs = RowLines(Ok(*session, "EXEC sp_MStablerefs N'T', N'actualtables', N'both', null"));
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_TRUE(refs[0].starts_with("T | C | FK_C_T | T_ID | NULL")) << refs[0];
    EXPECT_NE(refs[0].find("| ID | NULL"), std::string::npos) << refs[0];
    EXPECT_EQ(RowLines(Ok(*session, "EXEC sp_MStablerefs N'T', N'actualtables', N'foreign', null")).size(), 0u);
    EXPECT_EQ(RowLines(Ok(*session, "EXEC sp_MStablerefs N'[dbo].[C]', N'actualtables', N'foreign', null")).size(), 1u);

    // An existing database is never replaced, and a file that is no backup leaves nothing behind.
    EXPECT_THROW(session->RestoreDatabase(file, "TWO"), Error);
    EXPECT_EQ(One(*session, "SELECT COUNT(*) FROM TWO..T"), "1");
    {
        std::ofstream broken(folder.Path() + "/BROKEN.bak", std::ios::binary);
        broken << std::string(4096, 'x');
    }
    EXPECT_THROW(session->RestoreDatabase(folder.Path() + "/BROKEN.bak", "THREE"), Error);
    EXPECT_THROW(session->RestoreDatabase(folder.Path() + "/MISSING.bak", "THREE"), Error);
    EXPECT_NE(ErrorOf(*session, "USE THREE"), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/THREE.db.part"));
}
