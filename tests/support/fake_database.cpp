/*
 * Runs the data layer's SQL Server batches on in-memory SQLite databases and answers its Oracle
 * batches from a callback. A FakeServer makes itself the current server and registers a connection
 * library that leads the data layer to the fake driver. Connections hold no server: each batch
 * finds the current one and goes through FakeServer::Run, which records the text, rewrites what
 * SQLite cannot read and hands it to Execute. Execute turns SQLite's rows and errors into the
 * driver's types. A server must live for as long as its connections are used.
 */
#include "support/fake_database.h"

#include "data/connection.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace testing_support {

namespace {

using platform::Variant;
using platform::db::BatchResult;
using platform::db::Column;
using platform::db::ColumnType;
using platform::db::DatabaseError;
using platform::db::ErrorRecord;
using platform::db::Parameter;
using platform::db::ResultSet;
using platform::db::ServerKind;

// The last server built takes this place and the destructor of any server clears it, so the lives
// of two servers must not overlap.
FakeServer* current = nullptr;
std::mutex currentLock;

// Without a server this throws a connection error, state 08001. The lock covers only the reading
// of the pointer; the caller must keep the server alive while it uses the reference.
FakeServer& Current()
{
    const std::lock_guard guard(currentLock);
    if (!current)
        throw DatabaseError({{QStringLiteral("08001"), 2, QStringLiteral("No fake server is running"), 16}});
    return *current;
}

// Dates are kept in SQLite as text in this format. Bind writes it and Execute parses it back, so a
// change here affects both; the fixed width also makes text order equal time order.
const QString IsoFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

// The anchors make contains() test the whole name: Total_1 matches, COUNT(*) does not.
const QRegularExpression& Identifier()
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern;
}

// The SQLite handle belongs to the server and is shared by all connections that name the same
// database, so a transaction begun here is a transaction of that shared handle, while the flag is
// this connection's own.
class FakeConnection : public platform::db::Connection {
public:
    FakeConnection(QString database, ServerKind kind) : database_(std::move(database)), kind_(kind) {}

    BatchResult Run(const QString& sql, const std::vector<Parameter>& parameters) override
    {
        // rowCount_ goes by reference, because a SET ROWCOUNT in one batch also limits later
        // batches of the same connection.
        return Current().Run(database_, kind_, sql, parameters, rowCount_);
    }
    void Begin() override
    {
        Simple(QStringLiteral("BEGIN"));
        inTransaction_ = true;
    }
    void Commit() override
    {
        Simple(QStringLiteral("COMMIT"));
        inTransaction_ = false;
    }
    void Rollback() override
    {
        // Cleared first, so the flag is down even when Simple throws because no server is left;
        // Commit leaves it set in that case.
        inTransaction_ = false;
        Simple(QStringLiteral("ROLLBACK"));
    }
    bool InTransaction() const override { return inTransaction_; }
    ServerKind Kind() const override { return kind_; }
    QString CurrentDatabase() override { return database_; }

private:
    // For Oracle nothing is run and only the caller's flag changes. The statement goes straight to
    // the handle, not through Run, so BEGIN, COMMIT and ROLLBACK do not appear in Sent(). The
    // message SQLite allocates has to be freed here.
    void Simple(const QString& sql)
    {
        if (kind_ != ServerKind::SqlServer)
            return;
        char* error = nullptr;
        sqlite3_exec(Current().Database(database_), sql.toUtf8().constData(), nullptr, nullptr, &error);
        sqlite3_free(error);
    }

    QString database_;
    ServerKind kind_;
    long long rowCount_ = 0;
    bool inTransaction_ = false;
};

class FakeDriver : public platform::db::Driver {
public:
    QString Name() const override { return QStringLiteral("fake"); }
    std::unique_ptr<platform::db::Connection> Connect(const platform::db::ConnectionSettings& settings) override
    {
        auto& server = Current();
        // Counted before the refusal, so connects includes failed attempts.
        ++server.connects;
        if (server.failConnect)
            throw DatabaseError({{QStringLiteral("08001"), 17, QStringLiteral("Server not found"), 16}});
        return std::make_unique<FakeConnection>(settings.database, settings.kind);
    }
};

// The functions that FakeServer registers as the connection library. They are static because they
// are added by address, with no object, and so they find their server through Current().
class FakeLibrary {
public:
    static data::DbxConnectionSettings GetVorelkDBX(data::TDataBaseType type, const QString& options,
                                                    const data::TConnParam& login)
    {
        Current().optionsSeen << options;
        data::DbxConnectionSettings settings;
        settings.connection.driver = QStringLiteral("fake");
        settings.connection.kind = type == data::dtOracle ? ServerKind::Oracle : ServerKind::SqlServer;
        // For Oracle the user name serves as the database name, and is then also what Sent() gives
        // as the database.
        settings.connection.database = type == data::dtOracle ? login.DBUserName : login.DBName;
        settings.connection.user = login.DBUserName;
        settings.connection.password = login.DBPassWord;
        return settings;
    }
    static bool GetSessInitInstructionSet(data::TDataBaseType, const QString&, const QString&, data::TVorelkProgram,
                                          QString& script)
    {
        script = Current().initScript;
        return true;
    }
};

// Takes the type from the column's declaration, or from the value when there is none, as for an
// expression. DECIMAL(18,4) gives length 18 and scale 4; VARCHAR(30) gives length 30 and scale 0,
// since the empty second capture converts to 0.
ColumnType TypeOf(const char* declared, int valueType, int& length, int& scale)
{
    length = 0;
    scale = 0;
    if (!declared) {
        switch (valueType) {
        case SQLITE_INTEGER: return ColumnType::BigInt;
        case SQLITE_FLOAT: return ColumnType::Float;
        case SQLITE_BLOB: return ColumnType::Binary;
        default: length = 255; return ColumnType::VarChar;
        }
    }
    const QString type = QString::fromUtf8(declared).toUpper();
    static const QRegularExpression sizePattern(QStringLiteral("\\((\\d+)(?:,\\s*(\\d+))?\\)"));
    const QRegularExpressionMatch size = sizePattern.match(type);
    if (size.hasMatch()) {
        length = size.captured(1).toInt();
        scale = size.captured(2).toInt();
    }
    // These tests look for a part of the name, so DATETIME and SMALLDATETIME both match here, and
    // NVARCHAR matches CHAR below.
    if (type.contains(QLatin1String("DATE")))
        return ColumnType::DateTime;
    if (type.contains(QLatin1String("CHAR")))
        return ColumnType::VarChar;
    if (type.contains(QLatin1String("TEXT")))
        return ColumnType::Text;
    if (type.contains(QLatin1String("DEC")) || type.contains(QLatin1String("NUMERIC")))
        return ColumnType::Decimal;
    if (type.contains(QLatin1String("INT")))
        return type.contains(QLatin1String("BIG")) ? ColumnType::BigInt : ColumnType::Integer;
    if (type.contains(QLatin1String("FLOAT")) || type.contains(QLatin1String("REAL")) ||
        type.contains(QLatin1String("DOUBLE")))
        return ColumnType::Float;
    if (type.contains(QLatin1String("BLOB")) || type.contains(QLatin1String("BINARY")))
        return ColumnType::Binary;
    return ColumnType::Unknown;
}

// The index counts from 1, as SQLite's does. SQLITE_TRANSIENT makes SQLite copy the bytes, which
// is needed because the local arrays end with their case, before the statement runs.
void Bind(sqlite3_stmt* statement, int index, const Variant& value)
{
    switch (value.Type()) {
    case platform::VariantType::Null: sqlite3_bind_null(statement, index); break;
    case platform::VariantType::Bool:
    case platform::VariantType::Int: sqlite3_bind_int64(statement, index, value.ToInt()); break;
    case platform::VariantType::Double: sqlite3_bind_double(statement, index, value.ToDouble()); break;
    case platform::VariantType::Date: {
        const QByteArray text = value.ToDate().ToQDateTime().toString(IsoFormat).toUtf8();
        sqlite3_bind_text(statement, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case platform::VariantType::Bytes: {
        const QByteArray bytes = value.ToBytes();
        sqlite3_bind_blob(statement, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray text = value.ToString().toUtf8();
        sqlite3_bind_text(statement, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    }
}

// Throws SQLite's last error under SQL Server's state and number: 2627 for a duplicate primary
// key, 2601 for another unique index, 208 for an unknown table, 207 for an unknown column, and 102
// for the rest. The two name errors are told apart by message text. Call it before another
// statement on the handle replaces the error.
[[noreturn]] void Fail(sqlite3* db)
{
    const int code = sqlite3_extended_errcode(db);
    const QString text = QString::fromUtf8(sqlite3_errmsg(db));
    QString state = QStringLiteral("42000");
    int number = 102;
    if (code == SQLITE_CONSTRAINT_PRIMARYKEY) {
        state = QStringLiteral("23000");
        number = 2627;
    } else if (code == SQLITE_CONSTRAINT_UNIQUE) {
        state = QStringLiteral("23000");
        number = 2601;
    } else if (text.startsWith(QLatin1String("no such table"))) {
        state = QStringLiteral("42S02");
        number = 208;
    } else if (text.startsWith(QLatin1String("no such column"))) {
        state = QStringLiteral("42S22");
        number = 207;
    }
    throw DatabaseError({{state, number, text, 16}});
}

// Runs every statement of the text on the database, binding the parameters in order.
BatchResult Execute(sqlite3* db, const QString& sql, const std::vector<Parameter>& parameters)
{
    BatchResult batch;
    const QByteArray text = sql.toUtf8();
    const char* tail = text.constData();
    // Counts on across statements: with three parameters, INSERT INTO T VALUES (?, ?); SELECT ?
    // takes two in the first statement and the third in the second. A placeholder left without a
    // value stays NULL.
    std::size_t next = 0;
    while (tail && *tail) {
        sqlite3_stmt* statement = nullptr;
        const char* rest = nullptr;
        if (sqlite3_prepare_v2(db, tail, -1, &statement, &rest) != SQLITE_OK)
            Fail(db);
        tail = rest;
        // Blanks or a comment alone compile to no statement; tail has already moved on, so the
        // loop still ends.
        if (!statement)
            continue;
        const int count = sqlite3_bind_parameter_count(statement);
        for (int i = 1; i <= count && next < parameters.size(); ++i)
            Bind(statement, i, parameters[next++].value);
        ResultSet set;
        const int columns = sqlite3_column_count(statement);
        int step = SQLITE_ROW;
        // Columns are described while the first row is read, because an expression has no declared
        // type and takes that of its first value.
        bool described = false;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            platform::db::Row row;
            for (int c = 0; c < columns; ++c) {
                if (!described) {
                    Column column;
                    const QString name = QString::fromUtf8(sqlite3_column_name(statement, c));
                    const char* declared = sqlite3_column_decltype(statement, c);
                    // An expression without an alias gets an empty name, as in SQL Server:
                    // COUNT(*) loses its name, COUNT(*) AS N stays N.
                    column.name = declared || name.contains(Identifier()) ? name : QString();
                    column.type = TypeOf(declared, sqlite3_column_type(statement, c), column.length, column.scale);
                    set.columns.push_back(column);
                }
                switch (sqlite3_column_type(statement, c)) {
                case SQLITE_NULL: row.emplace_back(); break;
                case SQLITE_INTEGER:
                    row.emplace_back(static_cast<long long>(sqlite3_column_int64(statement, c)));
                    break;
                case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(statement, c)); break;
                case SQLITE_BLOB:
                    row.emplace_back(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, c)),
                                                sqlite3_column_bytes(statement, c)));
                    break;
                default: {
                    const QString value =
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                                          sqlite3_column_bytes(statement, c));
                    if (set.columns[static_cast<std::size_t>(c)].type == ColumnType::DateTime)
                        row.emplace_back(platform::TDateTime::FromQDateTime(QDateTime::fromString(value, IsoFormat)));
                    else
                        row.emplace_back(value);
                }
                }
            }
            described = true;
            set.rows.push_back(std::move(row));
        }
        if (step != SQLITE_DONE) {
            // Finalized first, because Fail throws and the statement would stay open; the handle
            // still holds the error for Fail to read.
            sqlite3_finalize(statement);
            Fail(db);
        }
        // A query without rows still gives its columns. With no value to look at, an undeclared
        // column becomes VarChar of length 255.
        if (!described && columns > 0) {
            for (int c = 0; c < columns; ++c) {
                Column column;
                column.name = QString::fromUtf8(sqlite3_column_name(statement, c));
                column.type = TypeOf(sqlite3_column_decltype(statement, c), SQLITE_NULL, column.length, column.scale);
                set.columns.push_back(column);
            }
        }
        if (columns == 0)
            set.rowsAffected = sqlite3_changes(db);
        sqlite3_finalize(statement);
        batch.sets.push_back(std::move(set));
    }
    return batch;
}

} // namespace

// The driver is registered once per process and stays; the library is registered by each server,
// because the destructor takes it away.
FakeServer::FakeServer()
{
    static const bool registered = [] {
        platform::db::RegisterDriver(std::make_shared<FakeDriver>());
        return true;
    }();
    (void)registered;
    {
        const std::lock_guard guard(currentLock);
        current = this;
    }
    platform::Library library(data::ConnectionLibraryFile);
    library.Add(data::GetVorelkDBXEntry, &FakeLibrary::GetVorelkDBX);
    library.Add(data::GetSessInitInstructionSetEntry, &FakeLibrary::GetSessInitInstructionSet);
    platform::RegisterLibrary(std::move(library));
}

// The library and the current pointer go before the handles are closed, so a later call gets the
// connection error and not a closed handle.
FakeServer::~FakeServer()
{
    platform::UnregisterLibrary(data::ConnectionLibraryFile);
    {
        const std::lock_guard guard(currentLock);
        current = nullptr;
    }
    for (auto& [name, db] : databases_)
        sqlite3_close(db);
}

// The object's address keeps the databases of different servers apart, while cache=shared lets
// every handle or ATTACH that uses the same name see one database. Upper case makes Sales and
// SALES the same.
QString FakeServer::SharedName(const QString& name) const
{
    return QStringLiteral("file:fake_%1_%2?mode=memory&cache=shared")
        .arg(reinterpret_cast<quintptr>(this))
        .arg(name.toUpper());
}

// Opens a database at first use and keeps its handle until the server ends, since an in-memory
// database is gone with its last handle. It takes lock_, so no caller may hold that lock.
sqlite3* FakeServer::Database(const QString& name)
{
    const std::lock_guard guard(lock_);
    auto& db = databases_[name.toUpper()];
    // Shared in-memory databases, so that a statement can reach another database's table as DB..TABLE.
    if (!db)
        sqlite3_open_v2(SharedName(name).toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    return db;
}

// Goes past Run, so the SQL is neither recorded nor rewritten and must be SQLite's own. A failing
// statement throws DatabaseError.
void FakeServer::Exec(const QString& database, const QString& sql)
{
    Execute(Database(database), sql, {});
}

std::vector<platform::db::Row> FakeServer::Rows(const QString& database, const QString& sql)
{
    const auto batch = Execute(Database(database), sql, {});
    const auto* rows = batch.LastRowSet();
    return rows ? rows->rows : std::vector<platform::db::Row>{};
}

std::vector<SentBatch> FakeServer::Sent() const
{
    const std::lock_guard guard(lock_);
    return sent_;
}

QStringList FakeServer::SentTexts() const
{
    QStringList texts;
    for (const auto& batch : Sent())
        texts << batch.sql;
    return texts;
}

void FakeServer::ClearSent()
{
    const std::lock_guard guard(lock_);
    sent_.clear();
}

BatchResult FakeServer::Run(const QString& database, ServerKind kind, const QString& sql,
                            const std::vector<Parameter>& parameters, long long& rowCount)
{
    {
        const std::lock_guard guard(lock_);
        // Recorded before any rewriting, so Sent() holds the text as it came, even if it then
        // fails. The lock ends with this block because Database() takes it again.
        sent_.push_back({database, kind, sql, parameters});
    }
    // The callback gets the SQL without its parameters; with no callback the result is empty.
    if (kind != ServerKind::SqlServer)
        return oracleAnswer ? oracleAnswer(sql) : BatchResult{};

    QString text = sql.trimmed();
    // The query-information block: the call is noted, the statement inside runs.
    if (text.startsWith(QLatin1String("BEGIN")) && text.contains(QLatin1String("ZQK_SETQUERYINFO"))) {
        // From BEGIN ZQK_SETQUERYINFO(1);\r\nSELECT 2;\r\n END the call ends at 25 and the block
        // at 37, so 9 characters from 28 are kept: SELECT 2; and then the semicolon goes.
        const qsizetype callEnd = text.indexOf(QLatin1String(";\r\n"), text.indexOf(QLatin1String("ZQK_SETQUERYINFO")));
        const qsizetype blockEnd = text.lastIndexOf(QLatin1String("\r\n END"));
        text = text.mid(callEnd + 3, blockEnd - callEnd - 3).trimmed();
        if (text.endsWith(QLatin1Char(';')))
            text.chop(1);
    }
    static const auto caseless = QRegularExpression::CaseInsensitiveOption;
    static const QRegularExpression lockTimeout(QStringLiteral("SET LOCK_TIMEOUT -?\\d+;"), caseless);
    static const QRegularExpression rowCountLimit(QStringLiteral("^SET ROWCOUNT (\\d+)\\s*"), caseless);
    static const QRegularExpression noLock(QStringLiteral("WITH\\s*\\(\\s*NOLOCK\\s*\\)"), caseless);
    static const QRegularExpression identity(QStringLiteral("@@identity"), caseless);
    static const QRegularExpression procedureCall(QStringLiteral("^EXEC\\s+([A-Z0-9_]+)(.*)$"),
                                                  caseless | QRegularExpression::DotMatchesEverythingOption);
    // Removed before the row limit is looked for, since that pattern matches only at the start of
    // the text.
    text.remove(lockTimeout);
    text = text.trimmed();
    if (text.compare(QLatin1String("SET ROWCOUNT 0"), Qt::CaseInsensitive) == 0) {
        rowCount = 0;
        rowCountLeft = 0;
        return {};
    }
    // SET ROWCOUNT 5 SELECT * FROM T SET ROWCOUNT 0 runs as SELECT * FROM T LIMIT 5, and the limit
    // is dropped afterwards. Without the closing part, which is 14 characters long, the 5 stays
    // for the connection's next batches.
    const QRegularExpressionMatch limit = rowCountLimit.match(text);
    bool resetAfter = false;
    if (limit.hasMatch()) {
        rowCount = limit.captured(1).toLongLong();
        rowCountLeft = rowCount;
        text = text.mid(limit.capturedLength());
        if (text.endsWith(QLatin1String("SET ROWCOUNT 0"), Qt::CaseInsensitive)) {
            text.chop(14);
            resetAfter = true;
        }
    }
    text.remove(noLock);
    // Another database's table, DB..TABLE: attached under the database's name.
    static const QRegularExpression crossTable(
        QStringLiteral("\\b([A-Za-z_][A-Za-z0-9_]*)\\.\\.([A-Za-z_][A-Za-z0-9_]*)"));
    for (auto match = crossTable.globalMatch(text); match.hasNext();) {
        const QString other = match.next().captured(1).toUpper();
        if (other == database.toUpper())
            continue;
        // Called for its effect: it opens the other database and keeps it alive in the server's
        // map before it is attached.
        Database(other);
        sqlite3* db = Database(database);
        const QByteArray attach = QStringLiteral("ATTACH DATABASE '%1' AS %2").arg(SharedName(other), other).toUtf8();
        sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr); // already attached: nothing to do
    }
    // A handle knows its own database as main, so its own prefix has to go before the general
    // rewrite: on A, A..X JOIN B..Y becomes X JOIN B.Y.
    text.replace(QRegularExpression(QStringLiteral("\\b%1\\.\\.").arg(QRegularExpression::escape(database)),
                                    QRegularExpression::CaseInsensitiveOption),
                 QString());
    text.replace(crossTable, QStringLiteral("\\1.\\2"));
    text.replace(QRegularExpression(QStringLiteral("\\bISNULL\\s*\\("), QRegularExpression::CaseInsensitiveOption),
                 QStringLiteral("IFNULL("));
    text.replace(identity, QStringLiteral("last_insert_rowid()"));
    const QRegularExpressionMatch call = procedureCall.match(text.trimmed());
    if (call.hasMatch()) {
        // Keys of procedures must be in upper case. For EXEC sp_x 1, 2 the handler of SP_X gets
        // the text 1, 2 and not the bound parameters. No lock is held, so it may call Exec or
        // Rows.
        const auto found = procedures.find(call.captured(1).toUpper());
        if (found == procedures.end())
            throw DatabaseError({{QStringLiteral("42000"), 2812,
                                  QStringLiteral("Could not find stored procedure '%1'.").arg(call.captured(1)), 16}});
        found->second(*this, database, call.captured(2).trimmed());
        return {};
    }
    text = text.trimmed();
    if (rowCount > 0 && text.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
        text += QStringLiteral(" LIMIT ") + QString::number(rowCount);
    BatchResult result = Execute(Database(database), text, parameters);
    if (resetAfter) {
        rowCount = 0;
        rowCountLeft = 0;
    }
    return result;
}

} // namespace testing_support
