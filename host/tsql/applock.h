// Application locks: named locks that sessions take with sp_getapplock and give back with sp_releaseapplock. They
// are kept in memory for the threads of this process and as byte-range locks on one file of the data folder for
// other processes, so no table row holds them and a process that dies leaves none behind.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tsql {

enum class AppLockMode { IntentShared, Shared, Update, IntentExclusive, Exclusive };
enum class AppLockOwner { Transaction, Session };

// The mode as sp_getapplock's @LockMode names it (any letter case); nullopt for an unknown name.
std::optional<AppLockMode> ParseAppLockMode(std::string_view name);
bool AppLocksCompatible(AppLockMode held, AppLockMode asked);

// What sp_getapplock returns.
namespace applock {
constexpr int Granted = 0;
constexpr int GrantedAfterWaiting = 1;
constexpr int TimedOut = -1;
constexpr int DeadlockVictim = -3;
constexpr int CallError = -999;
} // namespace applock

// The application locks of one data folder in this process. A request names its connection (a connection's locks
// never hold up each other) and its holder (the session that holds the grant and alone may give it back). Grants
// are counted: each one is given back on its own.
// The resource of a lock: its database, principal and name (cut at 255 characters), compared as written.
std::string AppLockKey(std::string_view database, std::string_view principal, std::string_view resource);

// The arguments that every application-lock procedure and function checks, read as `procedure` names them in its
// messages; raises Error 1224, 1225 or 1230 for a wrong one.
struct AppLockRequest {
    std::string principal, resource;
    AppLockOwner owner = AppLockOwner::Transaction;
};
AppLockRequest ReadAppLockArguments(std::string_view procedure, std::string_view principal, std::string_view resource,
                                    std::string_view owner);
// Raises Error 1265 for a Transaction lock asked for outside a transaction.
void CheckAppLockTransaction(const AppLockRequest& request, bool inTransaction);

class AppLocks {
public:
    explicit AppLocks(std::string dataFolder);
    ~AppLocks();
    AppLocks(const AppLocks&) = delete;
    AppLocks& operator=(const AppLocks&) = delete;

    // Waits at most `timeoutMs` (-1: without end) for the lock; gives one of the applock codes. A request that would
    // wait for another connection of the calling thread is refused at once (RefuseWaitOnOwnThread).
    int Acquire(const void* connection, const void* holder, AppLockOwner owner, const std::string& resource,
                AppLockMode mode, int timeoutMs);
    // Gives back the holder's latest grant of the resource; false when it holds none.
    bool Release(const void* holder, AppLockOwner owner, const std::string& resource);
    // Gives back every grant of the holder with that owner (its transaction ended, or the session closed).
    void ReleaseAll(const void* holder, AppLockOwner owner);
    // What APPLOCK_MODE answers: "NoLock", "Shared", "SharedIntentExclusive" ...
    std::string ModeHeld(const void* holder, AppLockOwner owner, const std::string& resource) const;
    // Whether the lock would be granted now without waiting (APPLOCK_TEST).
    bool CouldGrant(const void* connection, const std::string& resource, AppLockMode mode);

private:
    struct Grant {
        const void* connection;
        std::thread::id thread; // the connection's
        const void* holder;
        AppLockOwner owner;
        AppLockMode mode;
    };
    struct Waiting {
        std::string resource;
        AppLockMode mode;
    };

    // The connections of this process whose grants stand in the way of the request.
    std::vector<const void*> Blockers(const void* connection, const std::string& resource, AppLockMode mode) const;
    bool WouldDeadlock(const void* connection, std::vector<const void*> blockers) const;
    // Whether a grant in the way of the request belongs to another connection of the calling thread.
    bool BlockedOnThisThread(const void* connection, const std::string& resource, AppLockMode mode) const;
    // Whether no other process holds a mode in the way; with `take`, marks this process's hold in the same step.
    bool OtherProcessesAllow(const std::string& resource, AppLockMode mode, bool take);
    void DropProcessHold(const std::string& resource, AppLockMode mode);
    int LockFile();
    void Forget(std::vector<Grant>& grants, std::size_t index, const std::string& resource);

    std::string file_;
    int fd_ = -1;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, std::vector<Grant>> grants_; // by resource key, oldest first
    std::map<const void*, Waiting> waiting_;           // by connection
};

} // namespace tsql
