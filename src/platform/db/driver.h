// The database driver interface under the data layer: a connection runs a batch and gives its stored results.
#pragma once

#include "platform/exceptions.h"
#include "platform/variant.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace platform::db {

// The type of a result column, as the data layer needs it to choose a field class.
enum class ColumnType {
    Unknown,
    Boolean,
    SmallInt,
    Integer,
    BigInt,
    Decimal,
    Float,
    Char,
    VarChar,
    Text,
    DateTime,
    Binary,
    Guid
};

struct Column {
    QString name;
    ColumnType type = ColumnType::Unknown;
    int length = 0;    // characters for text, bytes for binary
    int precision = 0; // digits for decimals
    int scale = 0;
    bool identity = false;
    bool nullable = true;
};

using Row = std::vector<Variant>;

// One result of a batch: a row set (columns, possibly no rows) or only a count of rows affected.
struct ResultSet {
    std::vector<Column> columns;
    std::vector<Row> rows;
    long long rowsAffected = -1; // -1 where the statement reports none
    bool HasRows() const { return !columns.empty(); }
};

// A server diagnostic: SQLSTATE, native number, text, and the severity class where the server gives one.
struct ErrorRecord {
    QString state;
    int number = 0;
    QString text;
    int severity = 16;
};

// Everything a batch gave back, every result drained so that no later error is lost.
struct BatchResult {
    std::vector<ResultSet> sets;
    std::vector<ErrorRecord> messages; // informational messages (PRINT, warnings) of a batch that succeeded
    // The last row set, or an empty one.
    const ResultSet* LastRowSet() const;
    long long RowsAffected() const; // of the last statement that reported a count
};

// A batch that failed: all its diagnostic records, the first being the one that stopped it, and what the batch
// gave besides, as a client of SQL Server sees it: the results of its statements before a failure and, where a
// failure ended only its statement, after it.
class DatabaseError : public Exception {
public:
    explicit DatabaseError(std::vector<ErrorRecord> records, BatchResult given = {});
    const std::vector<ErrorRecord>& Records() const { return records_; }
    const ErrorRecord& First() const { return records_.front(); }
    const BatchResult& Given() const { return given_; }
    QString ClassName() const override { return QStringLiteral("EDatabaseError"); }

private:
    std::vector<ErrorRecord> records_;
    BatchResult given_;
};

// A typed parameter, bound to the batch's next "?" marker.
struct Parameter {
    Variant value;
    ColumnType type = ColumnType::Unknown; // Unknown: taken from the value
};

enum class ServerKind { SqlServer, Oracle, Db2 };

// What a connection needs to know of its login.
struct ConnectionSettings {
    QString driver; // "embedded" or "odbc"
    ServerKind kind = ServerKind::SqlServer;
    QString server;   // host[,port]; empty for the embedded server
    QString database; // the database to start in; empty starts in none
    QString user;
    QString password;
    QString dataFolder;                 // the embedded server's folder of database files
    std::map<QString, QString> options; // driver-specific settings, such as the ODBC driver's name
};

class Connection {
public:
    virtual ~Connection() = default;
    // Runs one batch; raises DatabaseError when it fails.
    virtual BatchResult Run(const QString& sql, const std::vector<Parameter>& parameters = {}) = 0;
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual bool InTransaction() const = 0;
    virtual ServerKind Kind() const = 0;
    // The database the connection is in now (after USE), empty when none.
    virtual QString CurrentDatabase() = 0;
};

class Driver {
public:
    virtual ~Driver() = default;
    virtual QString Name() const = 0;
    // Opens a connection; raises DatabaseError when the server cannot be reached or the login fails.
    virtual std::unique_ptr<Connection> Connect(const ConnectionSettings& settings) = 0;
};

// The drivers known to this process, by name. The host registers the embedded one; ODBC is built in.
void RegisterDriver(std::shared_ptr<Driver> driver);
std::shared_ptr<Driver> FindDriver(const QString& name);
// Connects through the driver that the settings name; an unknown driver raises DatabaseError.
std::unique_ptr<Connection> Connect(const ConnectionSettings& settings);

} // namespace platform::db
