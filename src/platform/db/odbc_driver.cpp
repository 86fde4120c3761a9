#include "platform/db/odbc_driver.h"

#include "platform/db/odbc_connection_string.h"
#include "platform/db/odbc_handles.h"
#include "platform/db/odbc_parameters.h"
#include "platform/db/odbc_results.h"

namespace platform::db {

namespace {

using odbc::Check;
using odbc::Handle;

// What the server answers to COMMIT and ROLLBACK without a transaction.
constexpr int CommitWithoutTransaction = 3902;
constexpr int RollbackWithoutTransaction = 3903;

// The statement that names the current database where the driver keeps no catalog attribute.
struct CurrentDatabaseQuery {
    ServerKind kind;
    const char* sql;
};

constexpr CurrentDatabaseQuery CurrentDatabaseQueries[] = {
    {ServerKind::SqlServer, "SELECT DB_NAME()"},
    {ServerKind::Oracle, "SELECT SYS_CONTEXT('USERENV', 'CURRENT_SCHEMA') FROM DUAL"},
    {ServerKind::Db2, "VALUES CURRENT SCHEMA"},
};

// Characters of a catalog name asked for at first.
constexpr SQLINTEGER FirstCatalogLength = 256;

class OdbcConnection final : public Connection {
public:
    OdbcConnection(ServerKind kind, Handle connection) : kind_(kind), connection_(std::move(connection)) {}
    ~OdbcConnection() override;

    BatchResult Run(const QString& sql, const std::vector<Parameter>& parameters) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override { return depth_ > 0; }
    ServerKind Kind() const override { return kind_; }
    QString CurrentDatabase() override;

private:
    void SetAutoCommit(bool on);
    void EndTransaction(SQLSMALLINT completion);
    // The catalog attribute, or empty when the driver keeps none.
    QString CatalogAttribute();

    ServerKind kind_;
    Handle connection_;
    // Transactions nest as BEGIN TRANSACTION does: only the outermost commit ends one.
    int depth_ = 0;
};

OdbcConnection::~OdbcConnection()
{
    // An open transaction is not committed by closing: roll it back, then let the handle go.
    if (depth_ > 0)
        SQLEndTran(SQL_HANDLE_DBC, connection_.Get(), SQL_ROLLBACK);
    SQLDisconnect(connection_.Get());
}

BatchResult OdbcConnection::Run(const QString& sql, const std::vector<Parameter>& parameters)
{
    const Handle statement(SQL_HANDLE_STMT, connection_.Get());
    const odbc::BoundParameters bound(statement, parameters, kind_);
    const SQLRETURN executed = SQLExecDirectW(statement.Get(), odbc::Wide(sql), static_cast<SQLINTEGER>(sql.size()));
    return odbc::DrainResults(statement, executed);
}

void OdbcConnection::SetAutoCommit(bool on)
{
    const auto value = reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF));
    Check(SQLSetConnectAttrW(connection_.Get(), SQL_ATTR_AUTOCOMMIT, value, SQL_IS_UINTEGER), connection_);
}

void OdbcConnection::EndTransaction(SQLSMALLINT completion)
{
    Check(SQLEndTran(SQL_HANDLE_DBC, connection_.Get(), completion), connection_);
}

void OdbcConnection::Begin()
{
    if (depth_ == 0)
        SetAutoCommit(false);
    ++depth_;
}

void OdbcConnection::Commit()
{
    if (depth_ == 0)
        throw DatabaseError({{QStringLiteral("25000"), CommitWithoutTransaction,
                              QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."),
                              odbc::ErrorSeverity}});
    if (depth_ > 1) {
        --depth_;
        return;
    }
    // A commit that fails leaves the transaction open, for the caller to roll back.
    EndTransaction(SQL_COMMIT);
    depth_ = 0;
    SetAutoCommit(true);
}

void OdbcConnection::Rollback()
{
    if (depth_ == 0)
        throw DatabaseError(
            {{QStringLiteral("25000"), RollbackWithoutTransaction,
              QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."),
              odbc::ErrorSeverity}});
    depth_ = 0;
    try {
        EndTransaction(SQL_ROLLBACK);
    } catch (const DatabaseError&) {
        SQLSetConnectAttrW(connection_.Get(), SQL_ATTR_AUTOCOMMIT,
                           reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_AUTOCOMMIT_ON)), SQL_IS_UINTEGER);
        throw;
    }
    SetAutoCommit(true);
}

QString OdbcConnection::CatalogAttribute()
{
    std::vector<SQLWCHAR> name(FirstCatalogLength + 1);
    SQLINTEGER bytes = 0;
    const auto read = [&] {
        return SQLGetConnectAttrW(connection_.Get(), SQL_ATTR_CURRENT_CATALOG, name.data(),
                                  static_cast<SQLINTEGER>(name.size() * sizeof(SQLWCHAR)), &bytes);
    };
    SQLRETURN result = read();
    const auto characters = [&] { return static_cast<size_t>(bytes) / sizeof(SQLWCHAR); };
    if (result == SQL_SUCCESS_WITH_INFO && characters() >= name.size()) {
        name.assign(characters() + 1, 0);
        result = read();
    }
    if (!odbc::Succeeded(result) || bytes <= 0)
        return QString();
    return odbc::FromWide(name.data(), static_cast<qsizetype>(std::min(characters(), name.size() - 1)));
}

QString OdbcConnection::CurrentDatabase()
{
    const QString catalog = CatalogAttribute();
    if (!catalog.isEmpty())
        return catalog;
    for (const auto& query : CurrentDatabaseQueries) {
        if (query.kind != kind_)
            continue;
        const BatchResult result = Run(QString::fromLatin1(query.sql), {});
        const ResultSet* set = result.LastRowSet();
        if (!set || set->rows.empty() || set->rows.front().empty())
            return QString();
        return set->rows.front().front().ToString().trimmed();
    }
    return QString();
}

// Names the driver in the first record, so that a missing or misspelt driver is told apart from a login that
// the server refused; the connection string itself, which holds the password, is never shown.
DatabaseError ConnectFailure(const DatabaseError& error, const QString& driverName)
{
    std::vector<ErrorRecord> records = error.Records();
    const QString through = driverName.isEmpty() ? QStringLiteral("through ODBC")
                                                 : QStringLiteral("through the ODBC driver '%1'").arg(driverName);
    records.front().text = QStringLiteral("Cannot connect %1: %2").arg(through, records.front().text);
    return DatabaseError(std::move(records));
}

} // namespace

std::unique_ptr<Connection> OdbcDriver::Connect(const ConnectionSettings& settings)
{
    const QString text = odbc::ConnectionString(settings);
    const QString driverName = odbc::DriverNameOf(settings);
    Handle connection(SQL_HANDLE_DBC, odbc::Environment());
    SQLSMALLINT outLength = 0;
    const SQLRETURN result =
        SQLDriverConnectW(connection.Get(), nullptr, odbc::Wide(text), static_cast<SQLSMALLINT>(text.size()), nullptr,
                          0, &outLength, SQL_DRIVER_NOPROMPT);
    try {
        Check(result, connection);
    } catch (const DatabaseError& error) {
        throw ConnectFailure(error, driverName);
    }
    return std::make_unique<OdbcConnection>(settings.kind, std::move(connection));
}

} // namespace platform::db
