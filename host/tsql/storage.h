// The SQLite handle of one connection: database files attached on demand, statements, and SQLite's failures
// turned into the server's errors.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tsql {

class LockWaits;

// True when a database name is safe as a file name in the data folder: letters, digits, '_', '-', '$' and '@',
// at most 123 bytes, not starting with '.' or '-'. Letters beyond ASCII are allowed; separators are not.
bool IsValidDatabaseName(std::string_view name);

// A prepared SQLite statement that finalizes itself.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, std::string_view sql); // raises Error
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;

    sqlite3_stmt* Get() const { return stmt_; }
    void Bind(int index, std::int64_t value);
    void Bind(int index, double value);
    void Bind(int index, std::string_view text);
    void BindNull(int index);
    // One step; true while a row is there. Raises Error on failure.
    bool Step();
    void Reset();

    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// The text of a duplicate key failure before the executor names the key: the prefix, then "T.C1, T.C2".
constexpr const char* DuplicateKeyPrefix = "duplicate key: ";

// Turns the handle's last SQLite failure into the server's Error.
[[noreturn]] void RaiseSqliteError(sqlite3* db, int code);

// A write that the data folder refuses: error 3906 (it cannot be written) or 1105 (its disk is full).
[[noreturn]] void RaiseStorageFault(int number, const std::string& detail);

// Refuses a wait for a lock (`what`: "database 'X'", "application lock 'R'") that another connection of the same
// thread holds: that connection cannot go on while its thread waits, so the wait would never end.
[[noreturn]] void RefuseWaitOnOwnThread(const std::string& what);

class Handle {
public:
    // Opens an empty in-memory main database; `configure` registers functions and collations on it.
    Handle(std::string dataFolder, const std::function<void(sqlite3*)>& configure);
    ~Handle();
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    sqlite3* Db() const { return db_; }
    const std::string& DataFolder() const { return folder_; }

    // The file of a database, checked by name; raises Error 15151 for a name that could leave the folder.
    std::string FileOf(std::string_view database) const;
    bool DatabaseExists(std::string_view database) const;
    // The SQLite schema name under which the database is attached, attaching it (and detaching the least
    // recently used one when SQLite's limit is reached). Raises 911 when there is no such file, 5172 when the
    // file is damaged.
    std::string Attach(std::string_view database);
    // Detaches the database when attached (before it is dropped or replaced); raises Error when it is in use.
    void Detach(std::string_view database);
    // The schema name when attached, else empty.
    std::string SchemaOf(std::string_view database) const;

    // Runs statements that return no rows; raises Error.
    void Exec(std::string_view sql);
    // Runs statements, giving false instead of raising when they fail.
    bool TryExec(std::string_view sql);
    // The number of rows the last INSERT, UPDATE or DELETE changed.
    std::int64_t Changes() const;

    // How many rollbacks the handle has seen, of transactions (SQLite's own ones too) and of savepoints: what was
    // made since one may be gone.
    std::uint64_t Rollbacks() const { return rollbacks_; }
    void NoteRollback() { ++rollbacks_; }

    // The savepoint of a statement scope: one name for all, nested, its statements prepared once.
    void BeginScope();
    void ReleaseScope();
    void RollbackScope(); // rolls back to the innermost scope's savepoint and releases it; never raises

    // Waits this long for another connection's lock; -1 waits without end.
    void SetLockTimeout(int ms);
    int LockTimeout() const { return lockTimeoutMs_; }
    // How many waits for another connection's lock ran out. A lock time-out without one is SQLite refusing at
    // once: a transaction that has read a file cannot wait for that file's write lock, its caller must.
    std::uint64_t WaitsRunOut() const { return waitsRunOut_; }
    void NoteWaitRunOut() { ++waitsRunOut_; }
    bool InTransaction() const; // a SQLite transaction is open on the handle
    // Names a database whose write lock another connection of this thread holds, for a wait on it to be refused at
    // once (RefuseWaitOnOwnThread) rather than last to the time-out; empty when there is none.
    void SetOwnThreadHolder(std::function<std::string()> holder) { ownThreadHolder_ = std::move(holder); }
    std::string OwnThreadHolder() const { return ownThreadHolder_ ? ownThreadHolder_() : std::string(); }
    // The databases whose write lock the handle's transaction holds.
    std::vector<std::string> WriteLocked() const;

    // While a statement of session `spid` that writes `database` runs, each wait of it for a write lock is written
    // down on `waits` (which may be null), and one that closes a cycle of waits as its victim ends at once, after
    // which TakeDeadlock answers true once. Nests: EndWrite gives back what BeginWrite found.
    struct Writing {
        LockWaits* waits = nullptr;
        int spid = 0;
        std::string database;
        bool entered = false;
        std::chrono::steady_clock::time_point checked;
    };
    Writing BeginWrite(LockWaits* waits, int spid, std::string database);
    void EndWrite(Writing outer);
    // Whether the wait going on is a deadlock's victim (written down first if it is not yet).
    bool WaitIsDeadlocked();
    bool TakeDeadlock() { return std::exchange(deadlocked_, false); }

private:
    struct Attached {
        std::string database; // upper case
        std::string schema;
    };
    static int OnBusy(void* handle, int count);
    void OnceInFile(const std::string& schema, const char* key, const std::function<void(const std::string&)>& work);
    void SortTextsAgain(const std::string& schema);
    void ConvertOldTexts(const std::string& schema);

    std::string folder_;
    sqlite3* db_ = nullptr;
    std::list<Attached> attached_; // most recently used first
    int lockTimeoutMs_ = -2;
    int serial_ = 0;
    std::uint64_t rollbacks_ = 0;
    std::uint64_t waitsRunOut_ = 0;
    std::chrono::steady_clock::time_point busySince_;
    std::function<std::string()> ownThreadHolder_;
    Writing writing_;
    bool deadlocked_ = false;
    Statement beginScope_, releaseScope_, rollbackScope_;
};

// Counts the statements of a scope as one unit: SAVEPOINT on entry, released by Commit, rolled back otherwise.
class StatementScope {
public:
    explicit StatementScope(Handle& handle);
    ~StatementScope();
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;
    void Commit();

private:
    Handle& handle_;
    bool done_ = false;
};

} // namespace tsql
