// Waiting for another connection's write lock as the server does: without limit unless SET LOCK_TIMEOUT says
// otherwise, a time-out ending only its statement, and a deadlock between threads or processes ended by rolling
// back one side with error 1205.
#include "server_support.h"

#include "tsql/error.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace tsql;
using namespace tsql::testing;

// The server waits for a lock as it does by default.
class LockWaitTest : public TwoDatabasesTest {
protected:
    std::string Ids(const char* database)
    {
        std::string text;
        for (const std::string& line :
             RowLines(Ok(*session, std::string("SELECT ID FROM ") + database + "..T ORDER BY ID")))
            text += (text.empty() ? "" : " ") + line;
        return text;
    }

    // Waits until `path` exists (a signal between the two sides of a test).
    static bool WaitFor(const std::string& path)
    {
        for (int i = 0; i < 3000 && !std::filesystem::exists(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return std::filesystem::exists(path);
    }
    std::string Signal(const char* name) const { return (std::filesystem::path(folder.Path()) / name).string(); }
};

TEST_F(LockWaitTest, AWriterWaitsUntilTheLockIsFreeUnlessLockTimeoutIsSet)
{
    EXPECT_EQ(One(*session, "SELECT @@LOCK_TIMEOUT"), "-1");
    Ok(*session, "BEGIN TRANSACTION INSERT INTO ONE..T VALUES (2, 'held')");
    std::string seen;
    std::thread writer([&] {
        auto own = server.Connect("ONE");
        seen = One(*own, "SELECT @@LOCK_TIMEOUT INSERT INTO T VALUES (3, 'waited') SELECT COUNT(*) FROM T");
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Ok(*session, "COMMIT");
    writer.join();
    EXPECT_EQ(seen, "-1");
    EXPECT_EQ(Ids("ONE"), "1 2 3");
    Ok(*session, "SET LOCK_TIMEOUT 250");
    EXPECT_EQ(One(*session, "SELECT @@LOCK_TIMEOUT"), "250");
    Ok(*session, "SET LOCK_TIMEOUT -1");
    EXPECT_EQ(One(*session, "SELECT @@LOCK_TIMEOUT"), "-1");
}

// After a time-out the batch goes on with its next statement, inside the transaction it had.
TEST_F(LockWaitTest, ATimeOutEndsOnlyItsStatement)
{
    Ok(*session, "BEGIN TRANSACTION INSERT INTO ONE..T VALUES (2, 'held')");
    BatchResult result;
    std::thread writer([&] {
        auto own = server.Connect("TWO");
        result = own->Run("SET LOCK_TIMEOUT 100 BEGIN TRANSACTION INSERT INTO T VALUES (2, 'two') "
                          "INSERT INTO ONE..T VALUES (3, 'late') INSERT INTO T VALUES (3, 'after') "
                          "SELECT COUNT(*), @@TRANCOUNT, @@ERROR FROM T COMMIT");
    });
    writer.join();
    Ok(*session, "COMMIT");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors.front().number, msg::LockTimeout);
    EXPECT_EQ(RowLines(result), std::vector<std::string>{"3 | 1 | 0"});
    EXPECT_EQ(Ids("ONE"), "1 2");
    EXPECT_EQ(Ids("TWO"), "1 2 3");
}

// One side of a deadlock: holds `mine` in a transaction, signals it, waits for the other side's signal, then
// writes `theirs` and commits. Gives the number of the error the write got (0 for none) and, after it, whether
// the side still has a transaction open.
std::pair<int, bool> DeadlockSide(Session& session, const std::string& mine, const std::string& theirs, int id,
                                  const std::string& held, const std::string& other)
{
    const auto run = [&](const std::string& sql) { return session.Run(sql); };
    run("BEGIN TRANSACTION INSERT INTO " + mine + "..T VALUES (" + std::to_string(id) + ", 'own')");
    std::ofstream(held) << "1";
    for (int i = 0; i < 3000 && !std::filesystem::exists(other); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const BatchResult result =
        run("INSERT INTO " + theirs + "..T VALUES (" + std::to_string(id) + ", 'other') SELECT 'went on'");
    const int error = result.Failed() ? result.errors.front().number : 0;
    const bool open = session.InTransaction();
    if (RowLines(result) == std::vector<std::string>{"went on"})
        run("COMMIT");
    return {error, open};
}

// What a deadlock leaves: one side (the one that closed the cycle) got 1205, lost its whole transaction and ran
// nothing more of its batch; the other went on and committed. Gives the winner's id, 0 when that is not so.
int Winner(std::pair<int, bool> a, int aId, std::pair<int, bool> b, int bId)
{
    const auto won = std::make_pair(0, true), lost = std::make_pair(msg::Deadlock, false);
    return a == won && b == lost ? aId : b == won && a == lost ? bId : 0;
}

// Two transactions, each holding one database and then writing the other's.
TEST_F(LockWaitTest, ADeadlockBetweenThreadsRollsBackOneSide)
{
    std::pair<int, bool> first, second;
    std::thread a([&] {
        auto own = server.Connect();
        first = DeadlockSide(*own, "ONE", "TWO", 10, Signal("a"), Signal("b"));
    });
    std::thread b([&] {
        auto own = server.Connect();
        if (WaitFor(Signal("a")))
            second = DeadlockSide(*own, "TWO", "ONE", 20, Signal("b"), Signal("a"));
    });
    a.join();
    b.join();
    const int winner = Winner(first, 10, second, 20);
    ASSERT_NE(winner, 0) << first.first << " " << second.first;
    EXPECT_EQ(Ids("ONE"), "1 " + std::to_string(winner));
    EXPECT_EQ(Ids("TWO"), "1 " + std::to_string(winner));
}

TEST_F(LockWaitTest, ADeadlockBetweenProcessesRollsBackOneSide)
{
    const std::string path = folder.Path();
    // The other process is made while this one runs no thread but the test's.
    const pid_t child = StartInChildProcess([&] {
        Server own(path);
        auto s = own.Connect();
        const auto side = DeadlockSide(*s, "TWO", "ONE", 20, Signal("b"), Signal("a"));
        return side == std::make_pair(0, true) ? 0 : side == std::make_pair(msg::Deadlock, false) ? 1 : 2;
    });
    ASSERT_TRUE(WaitFor(Signal("b")));
    auto own = server.Connect();
    const auto mine = DeadlockSide(*own, "ONE", "TWO", 10, Signal("a"), Signal("b"));
    const int code = WaitForChild(child);
    const auto other = code == 0   ? std::make_pair(0, true)
                       : code == 1 ? std::make_pair(msg::Deadlock, false)
                                   : std::make_pair(-code, true);
    const int winner = Winner(mine, 10, other, 20);
    ASSERT_NE(winner, 0) << mine.first << " " << code;
    EXPECT_EQ(Ids("ONE"), "1 " + std::to_string(winner));
    EXPECT_EQ(Ids("TWO"), "1 " + std::to_string(winner));
}

} // namespace
