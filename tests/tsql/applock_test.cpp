// Application locks: re-entrant and counted per connection, excluding other connections, threads and processes,
// ending with the transaction or the session, and gone with a killed process.
#include "server_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

using namespace tsql;
using namespace tsql::testing;
using Clock = std::chrono::steady_clock;

// Each test gets its own server over a fresh folder and one open connection to the database ONE.
// Competing connections come from further server.Connect calls, mostly on threads of their own,
// because a thread that waits for a lock held by its own other connection is refused rather than
// blocked.
class AppLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session = server.Connect();
        Run(*session, "CREATE DATABASE ONE");
        session = server.Connect("ONE");
    }

    // Flattens a batch into one string: the rows first, then the error numbers, joined by "; ". A
    // return code of -999 with error 1223 reads "-999; Msg 1223", an error without rows "Msg 201",
    // and a batch with neither is empty. SQL errors thus show up in the compared text.
    static std::string Run(Session& s, const std::string& sql)
    {
        const BatchResult result = s.Run(sql);
        std::string out;
        for (const auto& line : RowLines(result))
            out += (out.empty() ? "" : "; ") + line;
        for (const auto& error : result.errors)
            out += (out.empty() ? "Msg " : "; Msg ") + std::to_string(error.number);
        return out;
    }

    // sp_getapplock's return code, or the code followed by the error numbers.
    static std::string Get(Session& s, const std::string& arguments)
    {
        // The variable lives only within its batch, so the declaration, the call and the SELECT go
        // together. If the call is rejected before the procedure runs, @r keeps its initial NULL.
        return Run(s, "DECLARE @r INT; EXEC @r = sp_getapplock " + arguments + "; SELECT @r");
    }

    static std::string Release(Session& s, const std::string& arguments)
    {
        return Run(s, "DECLARE @r INT; EXEC @r = sp_releaseapplock " + arguments + "; SELECT @r");
    }

    // The order of these members matters: the server is built on the folder's path, and
    // destruction runs backwards, closing the session before the server and the server before the
    // folder.
    TempFolder folder;
    Server server{folder.Path(), ServerOptions{300}};
    std::unique_ptr<Session> session;
};

TEST_F(AppLockTest, AnotherThreadWaitsUntilTheCommitOrTimesOut)
{
    // Without a named owner the lock belongs to the transaction, so one must be open before the
    // request.
    Run(*session, "BEGIN TRANSACTION");
    EXPECT_EQ(Get(*session, "'year-end', 'Exclusive'"), "0");
    std::string timedOut, afterWaiting;
    Clock::duration waited{};
    std::thread other([&] {
        auto s = server.Connect("ONE");
        Run(*s, "BEGIN TRANSACTION");
        // The holder commits after about 400 ms. This request gives up after 100 ms, while the
        // lock is still held; the next one has some 300 ms left to wait and is granted with 1, the
        // code for a grant after waiting, where 0 means granted at once.
        timedOut = Get(*s, "@Resource = 'year-end', @LockMode = 'Shared', @LockTimeout = 100");
        const auto start = Clock::now();
        afterWaiting = Get(*s, "@Resource = 'year-end', @LockMode = 'Shared', @LockTimeout = 10000");
        waited = Clock::now() - start;
        Run(*s, "COMMIT");
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Run(*session, "COMMIT");
    // The strings and the duration are written by the thread without a lock, so they may be read
    // only after the join.
    other.join();
    EXPECT_EQ(timedOut, "-1");
    EXPECT_EQ(afterWaiting, "1");
    EXPECT_GE(waited, std::chrono::milliseconds(100));
}

TEST_F(AppLockTest, EachConnectionCountsItsOwnAndTheThreadsOtherConnectionIsRefusedAtOnce)
{
    auto second = server.Connect("ONE");
    Run(*session, "BEGIN TRANSACTION");
    Run(*second, "BEGIN TRANSACTION");
    EXPECT_EQ(Get(*session, "'card', 'Exclusive'"), "0");
    // The second grant raises the count to two. The first release below therefore leaves the mode
    // Exclusive, the second gives NoLock, and a third has nothing to release.
    EXPECT_EQ(Get(*session, "'card', 'Exclusive'"), "0");
    // Another connection of the thread is kept out as any other: not waiting, it is not granted; waiting, it would
    // wait for ever on its own thread and is refused at once.
    EXPECT_EQ(Get(*second, "'card', 'Exclusive', @LockTimeout = 0"), "-1");
    const auto start = Clock::now();
    EXPECT_EQ(Get(*second, "'card', 'Shared', @LockTimeout = -1"), "-999; Msg 40001");
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(250));
    // The refusal above did not end the second connection's transaction: it can still take another
    // lock.
    EXPECT_EQ(Get(*second, "'other', 'Exclusive'"), "0");
    EXPECT_EQ(Release(*session, "'card'"), "0");
    EXPECT_EQ(Run(*session, "SELECT APPLOCK_MODE('public', 'card', 'Transaction')"), "Exclusive");
    EXPECT_EQ(Release(*session, "'card'"), "0");
    EXPECT_EQ(Run(*session, "SELECT APPLOCK_MODE('public', 'card', 'Transaction')"), "NoLock");
    EXPECT_EQ(Release(*session, "'card'"), "-999; Msg 1223");
    EXPECT_EQ(Get(*second, "'card', 'Exclusive', @LockTimeout = 0"), "0");
    // The other connection's grant stands until its own transaction ends, and another thread sees it.
    EXPECT_EQ(Run(*second, "SELECT APPLOCK_MODE('public', 'card', 'Transaction')"), "Exclusive");
    std::string whileHeld, afterCommit;
    std::thread([&] {
        auto s = server.Connect("ONE");
        // IntentShared gets along even with Update, so a 0 here points to an Exclusive holder.
        // After the commit the question is put for Exclusive, which any remaining holder would
        // refuse.
        whileHeld = Run(*s, "SELECT APPLOCK_TEST('public', 'card', 'IntentShared', 'Session')");
    }).join();
    Run(*second, "COMMIT");
    std::thread([&] {
        auto s = server.Connect("ONE");
        afterCommit = Run(*s, "SELECT APPLOCK_TEST('public', 'card', 'Exclusive', 'Session')");
    }).join();
    EXPECT_EQ(whileHeld, "0");
    EXPECT_EQ(afterCommit, "1");
}

TEST_F(AppLockTest, ModesExcludeEachOtherAsTheServerDoes)
{
    struct Case {
        const char* held;
        const char* asked;
        bool granted;
    };
    const Case cases[] = {
        {"Shared", "Shared", true},           {"Shared", "Update", true},
        {"Shared", "IntentExclusive", false}, {"Update", "Update", false},
        {"Update", "IntentShared", true},     {"IntentExclusive", "IntentExclusive", true},
        {"IntentExclusive", "Shared", false}, {"IntentShared", "Exclusive", false},
        {"Exclusive", "IntentShared", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Get(*session, std::string("'mode', '") + c.held + "', 'Session'"), "0");
        std::string answer, test;
        std::thread([&] {
            auto s = server.Connect("ONE");
            // The test comes before the request, since a granted request would itself hold the
            // resource. That grant ends with this connection, so the next case starts with only
            // its own held mode.
            test = Run(*s, std::string("SELECT APPLOCK_TEST('public', 'mode', '") + c.asked + "', 'Session')");
            answer = Get(*s, std::string("'mode', '") + c.asked + "', 'Session', 0");
        }).join();
        EXPECT_EQ(answer, c.granted ? "0" : "-1") << c.held << " then " << c.asked;
        EXPECT_EQ(test, c.granted ? "1" : "0") << c.held << " then " << c.asked;
        EXPECT_EQ(Release(*session, "'mode', 'Session'"), "0");
    }
}

TEST_F(AppLockTest, ASessionLockOutlivesTheCommitAndGoesWithReleaseOrTheConnection)
{
    Run(*session, "BEGIN TRANSACTION");
    EXPECT_EQ(Get(*session, "'kept', 'Exclusive', 'Session'"), "0");
    EXPECT_EQ(Get(*session, "'undone', 'Exclusive'"), "0");
    Run(*session, "ROLLBACK");
    EXPECT_EQ(Run(*session, "SELECT APPLOCK_MODE('public', 'kept', 'Session'), "
                            "APPLOCK_MODE('public', 'undone', 'Transaction')"),
              "Exclusive | NoLock");
    // Tries the resource from a new connection with a time-out of 0. A granted lock goes when that
    // connection closes at the end of the thread, so one call does not influence the next or the
    // main session.
    auto other = [&](const char* resource) {
        std::string answer;
        std::thread([&] {
            auto s = server.Connect("ONE");
            answer = Get(*s, std::string("'") + resource + "', 'Exclusive', 'Session', 0");
        }).join();
        return answer;
    };
    EXPECT_EQ(other("undone"), "0");
    EXPECT_EQ(other("kept"), "-1");
    EXPECT_EQ(Release(*session, "'kept', 'Session'"), "0");
    EXPECT_EQ(other("kept"), "0");
    EXPECT_EQ(Get(*session, "'kept', 'Exclusive', 'Session'"), "0");
    // Closing the connection, with no release before it, must free the lock.
    session.reset();
    EXPECT_EQ(other("kept"), "0");
}

TEST_F(AppLockTest, WrongArgumentsAreReportedAndReturnMinus999)
{
    struct Case {
        const char* arguments;
        const char* answer;
    };
    // The session has no open transaction, which the first case relies on. A time-out of -1 is
    // valid and means no limit, hence -5 as the wrong one. The unknown parameter name stops the
    // call itself, so the answer is NULL and not -999.
    const Case cases[] = {
        {"'r', 'Exclusive'", "-999; Msg 1265"}, // a Transaction lock outside a transaction
        {"'r', 'Exclusive', 'Session', -5", "-999; Msg 1225"},
        {"'r', 'Biggest', 'Session'", "-999; Msg 1225"},
        {"'r', 'Shared', 'Forever'", "-999; Msg 1225"},
        {"'', 'Shared', 'Session'", "-999; Msg 1224"},
        {"@Resource = 'r', @LockMode = 'Shared', @LockOwner = 'Session', @DbPrincipal = 'public'", "0"},
        {"@Resource = 'r', @Mode = 'Shared'", "NULL; Msg 8145"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get(*session, c.arguments), c.answer) << c.arguments;
    EXPECT_EQ(Run(*session, "EXEC sp_getapplock @Resource = 'r'"), "Msg 201");
}

TEST_F(AppLockTest, ADeadlockBetweenThreadsChoosesTheLaterRequestAsVictim)
{
    Run(*session, "BEGIN TRANSACTION");
    EXPECT_EQ(Get(*session, "'first', 'Exclusive'"), "0");
    std::string victim, holderWaited;
    std::thread other([&] {
        auto s = server.Connect("ONE");
        Run(*s, "BEGIN TRANSACTION");
        Get(*s, "'second', 'Exclusive'");
        // The main thread asks for 'second' at about 100 ms and waits. The request for 'first' at
        // about 300 ms closes the circle and gets -3; the rollback then frees 'second', and the
        // main thread's wait ends with 1.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        victim = Get(*s, "'first', 'Exclusive', @LockTimeout = 10000");
        Run(*s, "ROLLBACK");
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    holderWaited = Get(*session, "'second', 'Exclusive', @LockTimeout = 10000");
    other.join();
    EXPECT_EQ(victim, "-3");
    EXPECT_EQ(holderWaited, "1");
    Run(*session, "COMMIT");
}

TEST_F(AppLockTest, AnotherProcessWaitsForTheCommitAndTimesOut)
{
    Run(*session, "BEGIN TRANSACTION");
    EXPECT_EQ(Get(*session, "'company', 'Exclusive'"), "0");
    const std::string path = folder.Path();
    // The child reports its two answers as one number: 10 * (first + 1) + (second + 1).
    const pid_t child = fork();
    if (child == 0) {
        // Stays 99 if anything throws, which no expected pair of answers gives. The expected -1
        // and 1 make 10 * 0 + 2 = 2; a lock wrongly granted at once, twice, would make 11.
        int status = 99;
        try {
            Server own(path);
            auto s = own.Connect("ONE");
            const std::string timedOut = Get(*s, "'company', 'Shared', 'Session', 50");
            const std::string afterWaiting = Get(*s, "'company', 'Shared', 'Session', 10000");
            status = 10 * (std::stoi(timedOut) + 1) + std::stoi(afterWaiting) + 1;
        } catch (...) {
        }
        // Leaves without returning into the test runner, so the child does not tear down the
        // fixture it inherited from the parent.
        _exit(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Run(*session, "COMMIT");
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 10 * 0 + 2); // -1 after its time-out, then 1 after waiting
}

TEST_F(AppLockTest, AProcessKilledWhileHoldingALockDoesNotHoldUpTheNext)
{
    const std::string path = folder.Path();
    const int status = InChildProcess([&] {
        Server own(path);
        auto s = own.Connect("ONE");
        if (Get(*s, "'company', 'Exclusive', 'Session'") != "0")
            return 1;
        // No destructor runs after this signal, so the lock is never released by the process
        // itself. A return value of 1 would mean that it was not granted in the first place.
        std::raise(SIGKILL);
        return 0;
    });
    EXPECT_EQ(status, -SIGKILL);
    EXPECT_EQ(Get(*session, "'company', 'Exclusive', 'Session', 0"), "0");
}

TEST_F(AppLockTest, WaitsAsLongAsLockTimeoutSays)
{
    EXPECT_EQ(Get(*session, "'company', 'Exclusive', 'Session'"), "0");
    std::string answer;
    Clock::duration waited{};
    std::thread([&] {
        auto s = server.Connect("ONE");
        // The request below names no time-out of its own and so takes the session's 200 ms. The
        // holder never lets go meanwhile, so only the time-out can end the wait.
        Run(*s, "SET LOCK_TIMEOUT 200");
        const auto start = Clock::now();
        answer = Get(*s, "'company', 'Shared', 'Session'");
        waited = Clock::now() - start;
    }).join();
    EXPECT_EQ(answer, "-1");
    EXPECT_GE(waited, std::chrono::milliseconds(200));
}

} // namespace
