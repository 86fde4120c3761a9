// The embedded server's public face: a server over a folder of database files, and sessions that run batches.
#pragma once

#include "tsql/datum.h"
#include "tsql/types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tsql {

struct ResultColumn {
    std::string name; // may be empty (an expression without alias) or repeat another column's name
    SqlType type;
    bool identity = false;
    bool nullable = true;
};

using Row = std::vector<Value>;

// One result of a batch: a row set (columns, possibly no rows) or only a count of rows affected.
struct ResultSet {
    std::vector<ResultColumn> columns;
    std::vector<Row> rows;
    std::int64_t rowsAffected = -1; // -1 where the statement reports none (or SET NOCOUNT ON)
    bool HasRows() const { return !columns.empty(); }
};

// A message of the server as the client receives it: an error (severity above 10) or an informational message
// (PRINT, RAISERROR with severity 10 or less).
struct Diagnostic {
    int number = 0;
    int state = 1;
    int severity = 16;
    std::string text;
    int line = 1;          // of the batch, or of the routine that raised it
    std::string procedure; // the routine that raised it; empty in the batch itself
    std::string SqlState() const;
};

// A value bound to the batch's next "?" marker. A Null type takes the type from the value.
struct Parameter {
    Value value;
    SqlType type;
};

// Everything a batch gave back. A batch that failed has errors, the first being the one that stopped it; the
// results and messages before it are kept.
struct BatchResult {
    std::vector<ResultSet> sets;
    std::vector<Diagnostic> messages;
    std::vector<Diagnostic> errors;
    bool Failed() const { return !errors.empty(); }
};

struct ServerOptions {
    // How long a session waits for another connection's or process's write lock before error 1222, unless the
    // session sets its own with SET LOCK_TIMEOUT: -1, until the lock is free (a deadlock ends with 1205).
    int lockTimeoutMs = -1;
};

class Session;

// A server over one data folder holding a file <NAME>.db for each database. Each session is a connection with a
// SQLite handle and a transaction of its own; a session is used only on the thread that created it.
class Server {
public:
    explicit Server(std::string dataFolder, ServerOptions options = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Opens a session in the database (empty: in none, as in master). Raises Error 911 when it does not exist.
    std::unique_ptr<Session> Connect(std::string_view database = {});
    const std::string& DataFolder() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

class Session {
public:
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs one batch of T-SQL. Errors of the batch come back in the result; they are not raised.
    BatchResult Run(std::string_view batch, const std::vector<Parameter>& parameters = {});

    // The transaction of the session, as BEGIN TRAN / COMMIT / ROLLBACK would; raise Error on failure.
    void Begin();
    void Commit();
    void Rollback();
    bool InTransaction() const;
    // The database the session is in (after USE); empty when in none.
    std::string CurrentDatabase() const;

    // Copies database `from` as it stands committed into a new database `to`, with every object and row.
    // Raises Error 1801 when `to` exists, 911 when `from` does not.
    void CopyDatabase(std::string_view from, std::string_view to);
    // Writes database `from` as it stands committed into `file` (replacing it), the way BACKUP DATABASE would;
    // with `checkAbsent` set, refuses (1801) when that database exists. Gives the file written.
    std::string BackupDatabase(std::string_view from, const std::string& file, std::string_view checkAbsent = {});
    // Makes database `to` from a file that BackupDatabase wrote; refuses (1801) when `to` exists and leaves no
    // database behind when the file cannot be read (3201).
    void RestoreDatabase(const std::string& file, std::string_view to);

    struct State;

private:
    friend class Server;
    explicit Session(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace tsql
