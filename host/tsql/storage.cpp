// A connection's SQLite handle: attaching database files on demand and mapping SQLite's failures.
#include "tsql/storage.h"

#include "tsql/error.h"
#include "tsql/lexer.h"
#include "tsql/lock_waits.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <map>
#include <thread>
#include <utility>

namespace tsql {

namespace {

constexpr std::size_t MaxDatabaseName = 123;

std::string Quote(std::string_view name)
{
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string QuoteLiteral(std::string_view text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += '\'';
        quoted += c;
    }
    return quoted + "'";
}

// The database that the last busy wait of this thread gave up on because its own thread holds it; the failure that
// follows the wait names it.
thread_local std::string waitedOnOwnThread;

// "UNIQUE constraint failed: T.C" -> "T.C"
std::string_view AfterColon(std::string_view message)
{
    const auto colon = message.find(": ");
    return colon == std::string_view::npos ? std::string_view{} : message.substr(colon + 2);
}

} // namespace

bool IsValidDatabaseName(std::string_view name)
{
    if (name.empty() || name.size() > MaxDatabaseName || name.front() == '.' || name.front() == '-')
        return false;
    for (unsigned char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '$' || c == '@' || c >= 0x80;
        if (!ok)
            return false;
    }
    return true;
}

// Statement ---------------------------------------------------------------------------------------------------

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db)
{
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK)
        RaiseSqliteError(db, rc);
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_)
{
    other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        other.stmt_ = nullptr;
    }
    return *this;
}

void Statement::Bind(int index, std::int64_t value)
{
    sqlite3_bind_int64(stmt_, index, value);
}
void Statement::Bind(int index, double value)
{
    sqlite3_bind_double(stmt_, index, value);
}
void Statement::Bind(int index, std::string_view text)
{
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}
void Statement::BindNull(int index)
{
    sqlite3_bind_null(stmt_, index);
}

bool Statement::Step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(stmt_);
    RaiseSqliteError(db_, rc);
}

void Statement::Reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::int64_t Statement::Int(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

std::string Statement::Text(int column) const
{
    const auto* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt_, column)) : std::string();
}

bool Statement::IsNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

// Errors ------------------------------------------------------------------------------------------------------

void RaiseSqliteError(sqlite3* db, int code)
{
    const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const int extended = db ? sqlite3_extended_errcode(db) : code;
    int number = 0;
    std::string text;
    if (ParseRuntimeError(message, number, text))
        throw Error(number, text);
    switch (extended) {
    case SQLITE_CONSTRAINT_NOTNULL: {
        const std::string_view where = AfterColon(message); // "TABLE.COLUMN"
        const auto dot = where.rfind('.');
        const std::string column(dot == std::string_view::npos ? where : where.substr(dot + 1));
        const std::string table(dot == std::string_view::npos ? std::string_view{} : where.substr(0, dot));
        throw Error(msg::NullNotAllowed, "Cannot insert the value NULL into column '" + column + "', table '" + table +
                                             "'; column does not allow nulls. INSERT fails.");
    }
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        // The executor names the key: it knows which constraint or index these columns are.
        throw Error(msg::DuplicateKey, std::string(DuplicateKeyPrefix) + std::string(AfterColon(message)), 14);
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        throw Error(msg::ForeignKey, "The statement conflicted with a FOREIGN KEY constraint.");
    case SQLITE_CONSTRAINT_CHECK:
        if (message.find("_len_") != std::string::npos)
            throw Error(msg::Truncated, "String or binary data would be truncated.");
        throw Error(547,
                    "The statement conflicted with a CHECK constraint (" + std::string(AfterColon(message)) + ").");
    default: break;
    }
    // The transaction read what another connection has since changed: it can only be run again.
    if (extended == SQLITE_BUSY_SNAPSHOT)
        throw Error(msg::Deadlock,
                    "Transaction was deadlocked on lock resources with another process and has been chosen "
                    "as the deadlock victim. Rerun the transaction.",
                    13);
    const int systemError = db ? sqlite3_system_errno(db) : 0;
    if ((code & 0xff) == SQLITE_FULL ||
        ((code & 0xff) == SQLITE_IOERR && (systemError == ENOSPC || systemError == EFBIG || systemError == EDQUOT)))
        RaiseStorageFault(msg::DiskFull, message);
    switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM: RaiseStorageFault(msg::FolderReadOnly, message);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        if (!waitedOnOwnThread.empty())
            RefuseWaitOnOwnThread("database '" + std::exchange(waitedOnOwnThread, {}) + "'");
        throw Error(msg::LockTimeout, "Lock request time out period exceeded.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        throw Error(msg::DatabaseDamaged, "The database file is damaged or is not a database: " + message, 16);
    default: throw Error(msg::InternalError, "Internal error of the storage: " + message);
    }
}

void RaiseStorageFault(int number, const std::string& detail)
{
    if (number == msg::DiskFull)
        throw Error(number, "The disk of the data folder is full: " + detail, 17);
    throw Error(number, "The data folder cannot be written: " + detail, 16);
}

void RefuseWaitOnOwnThread(const std::string& what)
{
    throw Error(msg::WaitsOnOwnThread,
                "The request waits for a lock on " + what +
                    " that another connection of the same thread holds in its open transaction, so it would wait for "
                    "ever. Write through the connection that holds the transaction, or end that transaction first.");
}

// Handle ------------------------------------------------------------------------------------------------------

Handle::Handle(std::string dataFolder, const std::function<void(sqlite3*)>& configure) : folder_(std::move(dataFolder))
{
    const int rc =
        sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        RaiseSqliteError(nullptr, rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_rollback_hook(
        db_, [](void* handle) { static_cast<Handle*>(handle)->NoteRollback(); }, this);
    if (configure)
        configure(db_);
    Exec("PRAGMA foreign_keys = ON; PRAGMA recursive_triggers = OFF;");
}

Handle::~Handle()
{
    sqlite3_close_v2(db_);
}

std::string Handle::FileOf(std::string_view database) const
{
    if (!IsValidDatabaseName(database))
        throw Error(msg::InvalidName, "'" + std::string(database) + "' is not a valid database name.");
    return (std::filesystem::path(folder_) / (UpperAscii(database) + ".db")).string();
}

bool Handle::DatabaseExists(std::string_view database) const
{
    if (!IsValidDatabaseName(database))
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(FileOf(database), error);
}

std::string Handle::SchemaOf(std::string_view database) const
{
    const std::string upper = UpperAscii(database);
    for (const auto& entry : attached_)
        if (entry.database == upper)
            return entry.schema;
    return {};
}

std::string Handle::Attach(std::string_view database)
{
    const std::string upper = UpperAscii(database);
    for (auto it = attached_.begin(); it != attached_.end(); ++it) {
        if (it->database == upper) {
            attached_.splice(attached_.begin(), attached_, it);
            return attached_.front().schema;
        }
    }
    const std::string file = FileOf(database);
    if (!DatabaseExists(database))
        throw Error(msg::DatabaseMissing, "Database '" + std::string(database) +
                                              "' does not exist. Make sure that the name is entered "
                                              "correctly.");
    // Make room: SQLite allows only so many attached files, so the least recently used one that is not part of
    // the open transaction goes.
    const int limit = sqlite3_limit(db_, SQLITE_LIMIT_ATTACHED, -1);
    while (static_cast<int>(attached_.size()) >= limit) {
        bool freed = false;
        for (auto it = attached_.rbegin(); it != attached_.rend(); ++it) {
            if (sqlite3_exec(db_, ("DETACH " + Quote(it->schema)).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) {
                attached_.erase(std::next(it).base());
                freed = true;
                break;
            }
        }
        if (!freed)
            throw Error(msg::NotSupported, "Too many databases are in use in one transaction.");
    }
    const std::string schema = "db" + std::to_string(++serial_) + "_" + upper;
    Exec("ATTACH " + QuoteLiteral(file) + " AS " + Quote(schema));
    attached_.push_front({upper, schema});
    try {
        // Reading the schema finds a damaged file now rather than in the middle of a statement.
        Statement check(db_, "SELECT count(*) FROM " + Quote(schema) + ".sqlite_master");
        check.Step();
        // A company's year outgrows SQLite's default page cache of 2 MiB long before it is large: each file may keep
        // up to 64 MiB of its pages, so that a long transaction does not read its own pages back from the disk.
        Exec("PRAGMA " + Quote(schema) + ".cache_size = -65536");
        // Neither setting may change inside a transaction; a file attached in one keeps SQLite's defaults (it was
        // made in WAL mode, which the file remembers).
        if (!InTransaction()) {
            Statement wal(db_, "PRAGMA " + Quote(schema) + ".journal_mode = WAL");
            wal.Step();
            Exec("PRAGMA " + Quote(schema) + ".synchronous = NORMAL");
        }
    } catch (const Error& error) {
        sqlite3_exec(db_, ("DETACH " + Quote(schema)).c_str(), nullptr, nullptr, nullptr);
        attached_.pop_front();
        if (error.Number() == msg::DatabaseDamaged)
            throw Error(msg::DatabaseDamaged,
                        "The file of database '" + upper + "' is damaged or is not a database file.", 21);
        throw;
    }
    if (!InTransaction()) {
        SortTextsAgain(schema);
        ConvertOldTexts(schema);
    }
    return schema;
}

// Runs `work` once in a file's life, in a transaction of its own that _tsql_meta's `key` then records. Nothing waits
// for it: a file that another connection writes now, or that cannot be written, gets it at a later opening.
void Handle::OnceInFile(const std::string& schema, const char* key, const std::function<void(const std::string&)>& work)
{
    const std::string s = Quote(schema) + ".";
    const auto done = [&] {
        Statement mark(db_, "SELECT 1 FROM " + s + "_tsql_meta WHERE key = " + QuoteLiteral(key));
        return mark.Step();
    };
    if (done())
        return;
    sqlite3_busy_handler(db_, nullptr, nullptr);
    const bool begun = TryExec("BEGIN IMMEDIATE");
    if (lockTimeoutMs_ != -2)
        sqlite3_busy_handler(db_, &Handle::OnBusy, this);
    if (!begun)
        return;
    try {
        if (!done()) {
            work(s);
            Exec("INSERT INTO " + s + "_tsql_meta VALUES (" + QuoteLiteral(key) + ", 1)");
        }
        Exec("COMMIT");
    } catch (const Error&) {
        TryExec("ROLLBACK");
    }
}

// A file written before punctuation sorted before the digits keeps its indexes of texts in the earlier order, in
// which a search misses rows: they are sorted again ('text_order').
void Handle::SortTextsAgain(const std::string& schema)
{
    OnceInFile(schema, "text_order", [this](const std::string& s) {
        Statement tables(db_, "SELECT name FROM " + s +
                                  "sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_'");
        std::vector<std::string> names;
        while (tables.Step())
            names.push_back(tables.Text(0));
        for (const std::string& table : names)
            Exec("REINDEX " + s + Quote(table));
    });
}

// A file written before every road stored a text alike holds some texts with Ğ İ Ş ğ ı ş as the code page's bytes
// read as Latin-1 (Ð Ý Þ ð ý þ): those become the letters they stand for ('texts'). Key values change as one with
// the rows that refer to them; a row whose new text would repeat another's key keeps its old one.
void Handle::ConvertOldTexts(const std::string& schema)
{
    OnceInFile(schema, "texts", [this](const std::string& s) {
        Exec("PRAGMA defer_foreign_keys = ON");
        Statement columns(db_, "SELECT o.name, c.name FROM " + s + "_tsql_objects o JOIN " + s +
                                   "_tsql_columns c ON c.table_id = o.id WHERE o.type = 'U' AND c.type IN "
                                   "('varchar', 'char', 'text', 'nvarchar', 'nchar', 'ntext') ORDER BY o.id");
        std::map<std::string, std::vector<std::string>> tables;
        while (columns.Step())
            tables[columns.Text(0)].push_back(Quote(columns.Text(1)));
        for (const auto& [table, names] : tables) {
            std::string set, where;
            for (const std::string& column : names) {
                std::string letters = column;
                for (const char* pair : {"'Ð', 'Ğ'", "'Ý', 'İ'", "'Þ', 'Ş'", "'ð', 'ğ'", "'ý', 'ı'", "'þ', 'ş'"})
                    letters = "replace(" + letters + ", " + pair + ")";
                set += (set.empty() ? "" : ", ") + column + " = " + letters;
                where += (where.empty() ? "" : " OR ") + column + " GLOB '*[ÐÝÞðýþ]*'";
            }
            Exec("UPDATE OR IGNORE " + s + Quote(table) + " SET " + set + " WHERE " + where);
        }
    });
}

void Handle::Detach(std::string_view database)
{
    const std::string upper = UpperAscii(database);
    for (auto it = attached_.begin(); it != attached_.end(); ++it) {
        if (it->database == upper) {
            Exec("DETACH " + Quote(it->schema));
            attached_.erase(it);
            return;
        }
    }
}

void Handle::Exec(std::string_view sql)
{
    const std::string text(sql);
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        RaiseSqliteError(db_, rc);
}

bool Handle::TryExec(std::string_view sql)
{
    const std::string text(sql);
    return sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::int64_t Handle::Changes() const
{
    return sqlite3_changes64(db_);
}

void Handle::SetLockTimeout(int ms)
{
    if (ms == lockTimeoutMs_)
        return;
    lockTimeoutMs_ = ms;
    sqlite3_busy_handler(db_, &Handle::OnBusy, this);
}

// SQLite asks again and again while another connection holds a lock; the count starts at 0 for each wait.
int Handle::OnBusy(void* self, int count)
{
    auto& handle = *static_cast<Handle*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0)
        handle.busySince_ = now;
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - handle.busySince_).count();
    const int timeout = handle.lockTimeoutMs_;
    if (count == 0)
        handle.writing_.entered = false;
    if (timeout != 0) {
        std::string holder = handle.OwnThreadHolder();
        if (!holder.empty()) {
            waitedOnOwnThread = std::move(holder);
            return 0;
        }
    }
    if (handle.WaitIsDeadlocked()) {
        handle.deadlocked_ = true;
        return 0;
    }
    if (timeout >= 0 && waited >= timeout) {
        ++handle.waitsRunOut_;
        return 0;
    }
    static constexpr int Delays[] = {1, 2, 5, 10, 15, 20};
    std::int64_t delay = Delays[std::min<std::size_t>(static_cast<std::size_t>(count), std::size(Delays) - 1)];
    if (timeout >= 0)
        delay = std::min<std::int64_t>(delay, timeout - waited);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    return 1;
}

bool Handle::InTransaction() const
{
    return sqlite3_get_autocommit(db_) == 0;
}

std::vector<std::string> Handle::WriteLocked() const
{
    std::vector<std::string> databases;
    for (const auto& entry : attached_)
        if (sqlite3_txn_state(db_, entry.schema.c_str()) == SQLITE_TXN_WRITE)
            databases.push_back(entry.database);
    return databases;
}

Handle::Writing Handle::BeginWrite(LockWaits* waits, int spid, std::string database)
{
    Writing outer = std::move(writing_);
    if (outer.entered)
        outer.waits->Leave(outer.spid);
    writing_ = Writing{waits, spid, std::move(database)};
    return outer;
}

void Handle::EndWrite(Writing outer)
{
    if (writing_.entered)
        writing_.waits->Leave(writing_.spid);
    writing_ = std::move(outer);
    writing_.entered = false;
}

bool Handle::WaitIsDeadlocked()
{
    Writing& writing = writing_;
    if (writing.waits == nullptr || writing.database.empty())
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (!writing.entered) {
        writing.waits->Enter(writing.spid, writing.database, WriteLocked());
        writing.entered = true;
    } else if (now - writing.checked < std::chrono::milliseconds(50)) {
        return false;
    }
    writing.checked = now;
    return writing.waits->IsVictim(writing.spid);
}

// StatementScope ----------------------------------------------------------------------------------------------

void Handle::BeginScope()
{
    if (!beginScope_.Get())
        beginScope_ = Statement(db_, "SAVEPOINT st");
    beginScope_.Step();
    beginScope_.Reset();
}

void Handle::ReleaseScope()
{
    if (!releaseScope_.Get())
        releaseScope_ = Statement(db_, "RELEASE st");
    releaseScope_.Step();
    releaseScope_.Reset();
}

void Handle::RollbackScope()
{
    NoteRollback();
    try {
        if (!rollbackScope_.Get())
            rollbackScope_ = Statement(db_, "ROLLBACK TO st");
        rollbackScope_.Step();
        rollbackScope_.Reset();
        ReleaseScope();
    } catch (const Error&) {
        // A transaction that SQLite rolled back itself has no savepoint left to undo.
    }
}

StatementScope::StatementScope(Handle& handle) : handle_(handle)
{
    handle_.BeginScope();
}

StatementScope::~StatementScope()
{
    if (!done_)
        handle_.RollbackScope();
}

void StatementScope::Commit()
{
    handle_.ReleaseScope();
    done_ = true;
}

} // namespace tsql
