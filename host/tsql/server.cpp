// The server and its sessions: each session a connection with its own SQLite handle and so its own transaction, as
// on SQL Server, and the connections of a thread known to each other, so that one never waits for another in vain.
#include "tsql/server.h"

#include "tsql/ast.h"
#include "tsql/engine.h"
#include "tsql/error.h"
#include "tsql/lexer.h"
#include "tsql/parser.h"
#include "tsql/runtime.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace tsql {

std::string Diagnostic::SqlState() const
{
    return SqlStateOf(number);
}

ClientConnection::ClientConnection(const std::string& folder, int defaultLockTimeout,
                                   std::function<std::string(const ClientConnection&)> ownThreadHolder)
    : handle(folder,
             [this](sqlite3* db) {
                 RegisterRuntime(db);
                 RegisterEngineFunctions(db, this);
             }),
      catalogue(handle), defaultLockTimeoutMs(defaultLockTimeout)
{
    // Made outside any transaction, so that no rollback takes it away.
    handle.Exec("CREATE TEMP TABLE _tsql_reused (name TEXT PRIMARY KEY)");
    markReused = Statement(handle.Db(), "INSERT OR IGNORE INTO temp._tsql_reused VALUES (?)");
    unmarkReused = Statement(handle.Db(), "DELETE FROM temp._tsql_reused WHERE name = ?");
    isMarked = Statement(handle.Db(), "SELECT 1 FROM temp._tsql_reused WHERE name = ?");
    handle.SetOwnThreadHolder([this, holder = std::move(ownThreadHolder)] { return holder(*this); });
}

namespace {

constexpr int FirstSpid = 51;
constexpr int LastSpid = 32767;

// Session numbers are unique among every process on one data folder: a session holds a write lock on the byte of
// its number in `sessions.lck` (an open-file-description lock, so a process that dies gives its numbers back),
// and within this process the numbers in use are kept in a set, since a process's own locks never conflict.
class SpidTable : public std::enable_shared_from_this<SpidTable> {
public:
    explicit SpidTable(const std::string& folder) : file_((std::filesystem::path(folder) / "sessions.lck").string()) {}
    ~SpidTable()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    SpidTable(const SpidTable&) = delete;
    SpidTable& operator=(const SpidTable&) = delete;

    // A free number and the lease that gives it back.
    std::pair<int, std::shared_ptr<void>> Take()
    {
        const std::lock_guard lock(mutex_);
        if (fd_ < 0)
            fd_ = open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        for (int tried = FirstSpid; tried <= LastSpid; ++tried) {
            const int spid = next_;
            next_ = next_ >= LastSpid ? FirstSpid : next_ + 1;
            if (inUse_.count(spid) > 0)
                continue;
            // Without the lock file (a read-only folder) the numbers are unique in this process only.
            if (fd_ >= 0 && !Lock(F_WRLCK, spid))
                continue;
            inUse_.insert(spid);
            auto self = shared_from_this();
            return {spid, std::shared_ptr<void>(nullptr, [self, spid](void*) { self->Give(spid); })};
        }
        throw Error(msg::LoginFailed, "No session number is free on this data folder. The login failed.", 11, 1);
    }

private:
    bool Lock(short type, int spid) const
    {
        struct flock lock = {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        lock.l_start = spid;
        lock.l_len = 1;
        return fcntl(fd_, F_OFD_SETLK, &lock) == 0;
    }
    void Give(int spid)
    {
        const std::lock_guard lock(mutex_);
        if (fd_ >= 0)
            Lock(F_UNLCK, spid);
        inUse_.erase(spid);
    }

    std::string file_;
    std::mutex mutex_;
    int fd_ = -1;
    int next_ = FirstSpid;
    std::unordered_set<int> inUse_;
};

} // namespace

struct Server::State : std::enable_shared_from_this<Server::State> {
    std::string folder;
    ServerOptions options;
    std::mutex mutex;
    std::unordered_multimap<std::thread::id, const ClientConnection*> connections; // the open ones, by thread
    std::shared_ptr<SpidTable> spids;
    std::shared_ptr<AppLocks> appLocks;
    std::shared_ptr<LockWaits> lockWaits;

    std::shared_ptr<ClientConnection> Open()
    {
        auto self = shared_from_this();
        const auto holder = [self](const ClientConnection& waiting) { return self->OwnThreadHolder(waiting); };
        auto* created = new ClientConnection(folder, options.lockTimeoutMs, holder);
        created->appLocks = appLocks;
        created->lockWaits = lockWaits;
        const auto thread = std::this_thread::get_id();
        {
            const std::lock_guard lock(mutex);
            connections.emplace(thread, created);
        }
        return std::shared_ptr<ClientConnection>(created, [self, thread](ClientConnection* closed) {
            {
                const std::lock_guard lock(self->mutex);
                auto [at, end] = self->connections.equal_range(thread);
                for (; at != end; ++at)
                    if (at->second == closed) {
                        self->connections.erase(at);
                        break;
                    }
            }
            delete closed;
        });
    }

    // A database that another connection of the waiting connection's thread has written in its open transaction
    // while the waiting one has it attached without writing it: the wait may be for that lock, which cannot be given
    // up while the thread waits. Only connections of the calling thread are looked at, and they are idle meanwhile.
    std::string OwnThreadHolder(const ClientConnection& waiting)
    {
        const auto isFile = [](const char* schema) {
            return std::string_view(schema) != "main" && std::string_view(schema) != "temp";
        };
        sqlite3* mine = waiting.handle.Db();
        const std::lock_guard lock(mutex);
        auto [at, end] = connections.equal_range(std::this_thread::get_id());
        for (; at != end; ++at) {
            if (at->second == &waiting)
                continue;
            sqlite3* theirs = at->second->handle.Db();
            for (int i = 0; const char* schema = sqlite3_db_name(theirs, i); ++i) {
                if (!isFile(schema) || sqlite3_txn_state(theirs, schema) != SQLITE_TXN_WRITE)
                    continue;
                const std::string_view file = sqlite3_db_filename(theirs, schema);
                for (int j = 0; const char* own = sqlite3_db_name(mine, j); ++j)
                    if (isFile(own) && sqlite3_txn_state(mine, own) != SQLITE_TXN_WRITE &&
                        file == sqlite3_db_filename(mine, own))
                        return std::filesystem::path(file).stem().string();
            }
        }
        return {};
    }
};

struct Session::State {
    SessionData data;
};

Server::Server(std::string dataFolder, ServerOptions options) : state_(std::make_shared<State>())
{
    state_->folder = std::move(dataFolder);
    state_->options = options;
    state_->appLocks = std::make_shared<AppLocks>(state_->folder);
    std::error_code ignored;
    std::filesystem::create_directories(state_->folder, ignored);
    state_->lockWaits = std::make_shared<LockWaits>(state_->folder);
    state_->spids = std::make_shared<SpidTable>(state_->folder);
}

Server::~Server() = default;

const std::string& Server::DataFolder() const
{
    return state_->folder;
}

std::unique_ptr<Session> Server::Connect(std::string_view database)
{
    auto state = std::make_unique<Session::State>();
    state->data.connection = state_->Open();
    std::tie(state->data.spid, state->data.spidLease) = state_->spids->Take();
    if (!database.empty() && !EqualsNoCase(database, "master")) {
        auto& connection = *state->data.connection;
        if (!connection.handle.DatabaseExists(database))
            throw Error(msg::DatabaseMissing,
                        "Cannot open database \"" + std::string(database) +
                            "\" requested by the login. The login failed.",
                        11, 1);
        state->data.database = connection.catalogue.Load(database).name;
    }
    return std::unique_ptr<Session>(new Session(std::move(state)));
}

Session::Session(std::unique_ptr<State> state) : state_(std::move(state)) {}

Session::~Session()
{
    auto& data = state_->data;
    // A Session lock goes with its connection; the rollback below ends the Transaction locks.
    data.connection->appLocks->ReleaseAll(&data, AppLockOwner::Session);
    try {
        if (data.tranCount > 0)
            RollbackTransaction(data);
        for (const auto& [name, table] : data.tempTables)
            data.connection->handle.Exec("DROP TABLE IF EXISTS " + QuoteName(table->storageSchema) + "." +
                                         QuoteName(table->storageName));
        for (const auto& [storage, kept] : data.keptTemp)
            data.connection->handle.Exec("DROP TABLE IF EXISTS temp." + QuoteName(storage));
        for (const auto& storage : data.reusedTemp) {
            data.connection->unmarkReused.Bind(1, storage);
            data.connection->unmarkReused.Step();
            data.connection->unmarkReused.Reset();
        }
    } catch (const Error&) {
        // The handle goes with its session; nothing is left to undo.
    }
    data.connection->appLocks->ReleaseAll(&data, AppLockOwner::Transaction);
}

BatchResult Session::Run(std::string_view batch, const std::vector<Parameter>& parameters)
{
    BatchResult result;
    std::shared_ptr<ParsedText> parsed;
    try {
        parsed = state_->data.connection->plans.ParsedBatch(batch);
    } catch (const Error& error) {
        result.errors.push_back(Diagnostic{error.Number(), error.State(), error.Severity(), error.Text(), 1, {}});
        return result;
    }
    try {
        Executor executor(state_->data, result, parameters, parsed);
        executor.RunBatch(parsed->Batch());
    } catch (const Error& error) {
        result.errors.push_back(Diagnostic{error.Number(), error.State(), error.Severity(), error.Text(), 1, {}});
    } catch (const std::exception& error) {
        result.errors.push_back(Diagnostic{msg::InternalError, 1, 16, error.what(), 1, {}});
    }
    return result;
}

void Session::Begin()
{
    BeginTransaction(state_->data);
}

void Session::Commit()
{
    if (state_->data.tranCount == 0)
        throw Error(msg::CommitWithoutBegin, "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.");
    state_->data.tranCount = 1;
    CommitTransaction(state_->data);
}

void Session::Rollback()
{
    if (state_->data.tranCount == 0)
        throw Error(msg::RollbackWithoutBegin,
                    "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.");
    RollbackTransaction(state_->data);
}

bool Session::InTransaction() const
{
    return state_->data.tranCount > 0;
}

std::string Session::CurrentDatabase() const
{
    return state_->data.database;
}

namespace {

// Gives a database file the name it answers to, in WAL mode, and moves it into place as the file of `to`; a
// failure removes it, so that no half-made database is left.
void InstallCopy(const std::string& copy, const std::string& target, std::string_view to, std::string_view from)
{
    std::error_code ignored;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        std::filesystem::remove(copy, ignored);
        throw Error(msg::InternalError, "The copy of database '" + std::string(from) + "' could not be opened.");
    }
    const std::string rename =
        "PRAGMA journal_mode = WAL; UPDATE _tsql_meta SET value = " + QuoteText(to) + " WHERE key = 'name';";
    const int rc = sqlite3_exec(db, rename.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        std::filesystem::remove(copy, ignored);
        throw Error(msg::InternalError, "The copy of database '" + std::string(from) + "' could not be named.");
    }
    std::filesystem::rename(copy, target);
}

} // namespace

void Session::CopyDatabase(std::string_view from, std::string_view to)
{
    const std::string temporary = BackupDatabase(from, {}, to);
    auto& handle = state_->data.connection->handle;
    InstallCopy(temporary, handle.FileOf(to), to, from);
}

std::string Session::BackupDatabase(std::string_view from, const std::string& file, std::string_view checkAbsent)
{
    auto& connection = *state_->data.connection;
    auto& handle = connection.handle;
    if (!handle.DatabaseExists(from))
        throw Error(msg::DatabaseMissing, "Database '" + std::string(from) + "' does not exist.");
    if (!checkAbsent.empty() && handle.DatabaseExists(checkAbsent))
        throw Error(msg::DatabaseExists,
                    "Database '" + std::string(checkAbsent) + "' already exists. Choose a different database name.");
    if (handle.InTransaction())
        throw Error(574, "A database cannot be copied inside a user transaction.");
    const std::string schema = handle.Attach(from);
    // One read of the committed state: a writer elsewhere changes neither what is copied nor the source.
    const std::string target = file.empty() ? handle.FileOf(checkAbsent) + ".part" : file;
    std::error_code ignored;
    std::filesystem::remove(target, ignored);
    // The pages are copied as they stand, in one step under one read: rebuilding every table and index into the
    // copy (as VACUUM does) costs several times a copy of the file and gives the same rows.
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(target.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", handle.Db(), schema.c_str());
        if (!backup) {
            rc = sqlite3_errcode(copy);
        } else {
            rc = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? finished : rc;
        }
    }
    if (rc != SQLITE_OK) {
        try {
            RaiseSqliteError(copy, rc);
        } catch (...) {
            sqlite3_close(copy);
            std::filesystem::remove(target, ignored);
            throw;
        }
    }
    sqlite3_close(copy);
    return target;
}

void Session::RestoreDatabase(const std::string& file, std::string_view to)
{
    auto& handle = state_->data.connection->handle;
    if (handle.DatabaseExists(to))
        throw Error(msg::DatabaseExists,
                    "Database '" + std::string(to) + "' already exists. Choose a different database name.");
    const std::string target = handle.FileOf(to);
    const std::string temporary = target + ".part";
    std::error_code failed;
    std::filesystem::copy_file(file, temporary, std::filesystem::copy_options::overwrite_existing, failed);
    if (failed) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw Error(3201, "Cannot open backup device '" + file + "'. " + failed.message());
    }
    InstallCopy(temporary, target, to, file);
}

// Transactions ------------------------------------------------------------------------------------------------

void BeginTransaction(SessionData& session)
{
    auto& connection = *session.connection;
    if (session.tranCount++ > 0)
        return;
    session.userSavepoints = false;
    if (!connection.handle.InTransaction()) {
        connection.handle.Exec("BEGIN");
        session.transactionSavepoint.clear();
    } else {
        // The running statement holds the handle's transaction (BEGIN TRAN in a trigger or a routine it calls):
        // the session's transaction nests in it.
        session.transactionSavepoint = "tx" + std::to_string(session.spid);
        connection.handle.Exec("SAVEPOINT " + session.transactionSavepoint);
    }
}

void CommitTransaction(SessionData& session)
{
    auto& connection = *session.connection;
    if (session.tranCount == 0)
        throw Error(msg::CommitWithoutBegin, "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.");
    if (--session.tranCount > 0)
        return;
    connection.appLocks->ReleaseAll(&session, AppLockOwner::Transaction);
    if (!session.transactionSavepoint.empty()) {
        sqlite3_exec(connection.handle.Db(), ("RELEASE " + session.transactionSavepoint).c_str(), nullptr, nullptr,
                     nullptr);
        session.transactionSavepoint.clear();
        return;
    }
    if (!connection.handle.InTransaction())
        return;
    try {
        connection.handle.Exec("COMMIT");
    } catch (const Error&) {
        sqlite3_exec(connection.handle.Db(), "ROLLBACK", nullptr, nullptr, nullptr);
        connection.catalogue.InvalidateAll();
        throw;
    }
}

// # tables made inside a transaction or statement that was rolled back are gone; the session forgets them too.
void ForgetLostTempTables(SessionData& session)
{
    auto& connection = *session.connection;
    auto& handle = connection.handle;
    for (auto it = session.tempTables.begin(); it != session.tempTables.end();) {
        Statement present(handle.Db(), "SELECT 1 FROM temp.sqlite_master WHERE type = 'table' AND name = ?");
        const std::string storage = it->second->storageName;
        present.Bind(1, storage);
        if (present.Step()) {
            if (!session.reusedTemp.count(storage)) {
                ++it;
                continue;
            }
            connection.isMarked.Bind(1, storage);
            const bool marked = connection.isMarked.Step();
            connection.isMarked.Reset();
            if (marked) {
                ++it;
                continue;
            }
            // Taken again inside what was undone: kept again, to be emptied when next taken.
            session.reusedTemp.erase(storage);
            const auto recipe = session.tempRecipes.find(storage);
            if (recipe != session.tempRecipes.end()) {
                session.keptTemp[storage] = SessionData::KeptTemp{recipe->second, it->second, 0};
                session.tempRecipes.erase(recipe);
            }
        }
        session.tempRecipes.erase(storage);
        session.tempIdentity.erase(it->first);
        session.tempIds.erase(it->first);
        it = session.tempTables.erase(it);
    }
}

void RollbackTransaction(SessionData& session)
{
    auto& connection = *session.connection;
    if (session.tranCount == 0)
        throw Error(msg::RollbackWithoutBegin,
                    "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.");
    session.tranCount = 0;
    connection.appLocks->ReleaseAll(&session, AppLockOwner::Transaction);
    connection.catalogue.InvalidateAll();
    if (!session.transactionSavepoint.empty()) {
        const std::string name = session.transactionSavepoint;
        session.transactionSavepoint.clear();
        connection.handle.NoteRollback();
        sqlite3_exec(connection.handle.Db(), ("ROLLBACK TO " + name + "; RELEASE " + name).c_str(), nullptr, nullptr,
                     nullptr);
        ForgetLostTempTables(session);
        return;
    }
    sqlite3_exec(connection.handle.Db(), "ROLLBACK", nullptr, nullptr, nullptr);
    ForgetLostTempTables(session);
    for (auto it = connection.globalTemp.begin(); it != connection.globalTemp.end();) {
        Statement present(connection.handle.Db(), "SELECT 1 FROM temp.sqlite_master WHERE type = 'table' AND name = ?");
        present.Bind(1, it->second->storageName);
        it = present.Step() ? std::next(it) : connection.globalTemp.erase(it);
    }
}

} // namespace tsql
