/*
 * Puts the platform's database driver interface over a T-SQL server that runs inside the process.
 * Connect finds or starts the server of a data folder and wraps a session of it in a connection.
 * Run turns the platform's parameters into the server's types and values, hands them over with the
 * statement, and turns the result sets, messages and errors back. Errors of the server leave as
 * db::DatabaseError, so callers need not know the server's own error type. The copy, backup and
 * restore functions at the end work only on connections made here.
 */
#include "family/embedded_driver.h"

#include "core/messages.h"
#include "core/sql_dialect.h"
#include "platform/db/driver.h"
#include "platform/text_format.h"
#include "tsql/error.h"
#include "tsql/server.h"
#include "tsql/values.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace family {

namespace {

namespace db = platform::db;
using platform::Variant;
using platform::VariantType;

constexpr double ServerEpochDay = platform::TDateTime::ServerEmptyValue; // 1 January 1900 as a day number

constexpr core::Message FolderReadOnly{core::Module::Vorelk, 2594};
constexpr core::Message FolderDiskFull{core::Module::Vorelk, 2595};

// A server's text as the user reads it: a data folder that cannot be written, or whose disk is full, is named in
// the user's language; the server's own words follow for the log.
QString TextOf(int number, const std::string& text, const QString& folder)
{
    const QString own = QString::fromStdString(text);
    if (number != tsql::msg::FolderReadOnly && number != tsql::msg::DiskFull)
        return own;
    const core::Message told = number == tsql::msg::DiskFull ? FolderDiskFull : FolderReadOnly;
    return platform::Format(core::MesajGetir(told), {QDir::toNativeSeparators(folder)}) + QStringLiteral(" (") + own +
           QLatin1Char(')');
}

// Used for what a batch reports in its outcome, warnings and errors alike; ErrorOf does the same
// for an error the server throws.
db::ErrorRecord RecordOf(const tsql::Diagnostic& diagnostic, const QString& folder)
{
    return {QString::fromStdString(diagnostic.SqlState()), diagnostic.number,
            TextOf(diagnostic.number, diagnostic.text, folder), diagnostic.severity};
}

db::DatabaseError ErrorOf(const tsql::Error& error, const QString& folder)
{
    return db::DatabaseError({{QString::fromStdString(error.SqlState()), error.Number(),
                               TextOf(error.Number(), error.Text(), folder), error.Severity()}});
}

// The server counts milliseconds from 1 January 1900. A day number before 30 December 1899 is negative while its
// fraction still counts the time forward from the start of the day (-1.25 is 29 December 1899, 06:00), so the
// day and the time are taken apart before they are counted.
std::int64_t ServerMs(platform::TDateTime date)
{
    // For -1.25 the day is -1 and the time 0.25, or 21,600,000 ms. Counted from day 2 (1 January
    // 1900) that is -3 days plus 6 hours, -237,600,000 ms.
    const double value = date.Value();
    const double day = std::trunc(value);
    // Rounding can bring the time up to a full day; the sum below then carries it into the next
    // day at midnight.
    const auto timeMs = static_cast<std::int64_t>(std::llround(std::fabs(value - day) * tsql::MsPerDay));
    return (static_cast<std::int64_t>(day) - static_cast<std::int64_t>(ServerEpochDay)) * tsql::MsPerDay + timeMs;
}

// The inverse of ServerMs, so a date survives the way to the server and back to the millisecond.
platform::TDateTime DateOfServerMs(std::int64_t ms)
{
    std::int64_t days = ms / tsql::MsPerDay;
    std::int64_t timeMs = ms % tsql::MsPerDay;
    // C++ division rounds toward zero, so a moment before 1900 leaves a negative remainder.
    // -237,600,000 ms gives -2 days and -64,800,000 ms, which becomes -3 days and 21,600,000 ms:
    // the time must count forward from midnight.
    if (timeMs < 0) {
        timeMs += tsql::MsPerDay;
        --days;
    }
    const double day = static_cast<double>(days) + ServerEpochDay;
    const double time = static_cast<double>(timeMs) / tsql::MsPerDay;
    // Before day 0 the fraction is subtracted, because there it still counts forward in time: day
    // -1 at 06:00 is -1.25, not -0.75.
    return platform::TDateTime(day >= 0 ? day + time : day - time);
}

// Several server types fold into one platform type: money becomes Decimal, and a date without a
// time becomes DateTime. The switch has no default, so a compiler can warn when a new kind is not
// handled; the return after it serves values outside the enumeration.
db::ColumnType ColumnTypeOf(tsql::TypeKind kind)
{
    using tsql::TypeKind;
    switch (kind) {
    case TypeKind::Null: return db::ColumnType::Unknown;
    case TypeKind::Bit: return db::ColumnType::Boolean;
    case TypeKind::TinyInt:
    case TypeKind::SmallInt: return db::ColumnType::SmallInt;
    case TypeKind::Int: return db::ColumnType::Integer;
    case TypeKind::BigInt: return db::ColumnType::BigInt;
    case TypeKind::Decimal:
    case TypeKind::Money:
    case TypeKind::SmallMoney: return db::ColumnType::Decimal;
    case TypeKind::Float:
    case TypeKind::Real: return db::ColumnType::Float;
    case TypeKind::Char:
    case TypeKind::NChar: return db::ColumnType::Char;
    case TypeKind::VarChar:
    case TypeKind::NVarChar: return db::ColumnType::VarChar;
    case TypeKind::Text:
    case TypeKind::NText: return db::ColumnType::Text;
    case TypeKind::DateTime:
    case TypeKind::SmallDateTime:
    case TypeKind::Date: return db::ColumnType::DateTime;
    case TypeKind::Binary:
    case TypeKind::VarBinary:
    case TypeKind::Image: return db::ColumnType::Binary;
    case TypeKind::UniqueIdentifier: return db::ColumnType::Guid;
    }
    return db::ColumnType::Unknown;
}

// The longest text that is sent as NVARCHAR(n); a longer one goes as NVARCHAR(MAX).
constexpr qsizetype LongestBoundedText = 4000;

// A text parameter is declared as long as its value, so that no character of it is cut on the way in.
tsql::SqlType TextParameterType(const Variant& value)
{
    // A null or empty text is declared with length 1, since NVARCHAR(0) is not a valid type. 4000
    // characters still give NVARCHAR(4000), and 4001 give NVARCHAR(MAX).
    const qsizetype length = value.IsNull() ? 1 : std::max<qsizetype>(1, value.ToString().size());
    return tsql::NVarCharType(length > LongestBoundedText ? tsql::MaxLength : static_cast<int>(length));
}

// An exact decimal parameter has the type its value has as a literal: its own digits and scale.
tsql::SqlType DecimalParameterType(const Variant& value)
{
    // A parameter declared Decimal may hold null or a value of another kind, which has no decimal
    // digits to measure; it gets the default type, as does a number with more digits than the
    // server's largest precision.
    if (value.Type() != VariantType::Decimal)
        return {};
    std::string text = value.ToString().trimmed().toStdString();
    // The sign is no digit and must not count toward the precision: "-12.50" is measured as
    // "12.50", precision 4 and scale 2.
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.erase(0, 1);
    int precision = 0, scale = 0;
    tsql::DecimalLiteralShape(text, precision, scale);
    if (precision > tsql::MaxPrecision)
        return {};
    return tsql::DecimalType(precision, scale);
}

// The type comes from the parameter's declaration, and the value is consulted only where its
// length or digits matter, for text and decimals. A Guid travels as text.
tsql::SqlType SqlTypeOf(const db::Parameter& parameter)
{
    using tsql::TypeKind;
    switch (parameter.type) {
    case db::ColumnType::Unknown: return {};
    case db::ColumnType::Boolean: return tsql::BitType();
    case db::ColumnType::SmallInt: return {TypeKind::SmallInt};
    case db::ColumnType::Integer: return tsql::IntType();
    case db::ColumnType::BigInt: return tsql::BigIntType();
    case db::ColumnType::Decimal: return DecimalParameterType(parameter.value);
    case db::ColumnType::Float: return tsql::FloatType();
    case db::ColumnType::Char:
    case db::ColumnType::VarChar:
    case db::ColumnType::Guid: return TextParameterType(parameter.value);
    case db::ColumnType::Text: return {TypeKind::NText, tsql::MaxLength};
    case db::ColumnType::DateTime: return tsql::DateTimeType();
    case db::ColumnType::Binary: return {TypeKind::VarBinary, tsql::MaxLength};
    }
    return {};
}

// A text as the server keeps it. The data layer sends Ğ İ Ş ğ ı ş of a Turkish text as the code page's bytes read
// as Latin-1 (Ð Ý Þ ð ý þ, core::WideToDBTurkish); the server holds the letters themselves, as a server with a
// Turkish collation reads those bytes, whichever road a text takes.
std::string ServerText(const QString& text)
{
    return core::DBTurkishToWide(text).toStdString();
}

// Converts by what the value holds, not by the type its parameter is declared with; Run passes the
// two side by side.
tsql::Value ServerValue(const Variant& value)
{
    switch (value.Type()) {
    case VariantType::Null: return {};
    case VariantType::Bool:
    case VariantType::Int: return value.ToInt();
    case VariantType::Double: return value.ToDouble();
    case VariantType::Decimal: {
        const std::string text = value.ToString().toStdString();
        int precision = 0, scale = 0;
        tsql::DecimalLiteralShape(text, precision, scale);
        // The number is kept as whole units with its scale, so "12.50" becomes 1250 units at scale
        // 2 and never passes through a double, which could not hold every decimal exactly.
        const auto units = tsql::ParseDecimal(text, scale);
        if (!units)
            throw db::DatabaseError(
                {{QStringLiteral("22003"), tsql::msg::Overflow,
                  QStringLiteral("The decimal parameter %1 is out of range.").arg(value.ToString()), 16}});
        return tsql::DecimalValue{*units, scale};
    }
    case VariantType::Text: return ServerText(value.ToString());
    case VariantType::Date: {
        // The framework's empty date never reaches the server as a date: it is written as NULL.
        const auto date = value.ToDate();
        if (date.IsEmpty())
            return {};
        return tsql::DateValue{ServerMs(date)};
    }
    case VariantType::Bytes: {
        const QByteArray bytes = value.ToBytes();
        return tsql::BytesValue{std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))};
    }
    case VariantType::Object:
        throw db::DatabaseError({{QStringLiteral("HY105"), 0,
                                  QStringLiteral("An object cannot be sent to the database as a parameter"), 16}});
    }
    return {};
}

// Visits one cell of a result row, with one overload for each form a server value can take; a form
// without a fitting overload would not compile. The column's kind is carried along because the
// value alone does not tell a bit from an integer.
struct ValueConverter {
    tsql::TypeKind kind;
    Variant operator()(std::monostate) const { return {}; }
    Variant operator()(std::int64_t number) const
    {
        // A stored 1 comes back as true from a BIT column, but as the number 1 from an INT column.
        if (kind == tsql::TypeKind::Bit)
            return Variant(number != 0);
        return Variant(static_cast<long long>(number));
    }
    Variant operator()(double number) const { return Variant(number); }
    Variant operator()(const tsql::DecimalValue& decimal) const
    {
        // The decimal goes over as text, keeping its digits and scale.
        return Variant(platform::Decimal{QString::fromStdString(tsql::FormatDecimal(decimal.units, decimal.scale))});
    }
    Variant operator()(const std::string& text) const { return Variant(QString::fromStdString(text)); }
    Variant operator()(const tsql::DateValue& date) const { return Variant(DateOfServerMs(date.ms)); }
    Variant operator()(const tsql::BytesValue& bytes) const
    {
        // The size is passed explicitly, so zero bytes inside the data do not end it early.
        return Variant(QByteArray(bytes.bytes.data(), static_cast<qsizetype>(bytes.bytes.size())));
    }
};

// Copies a whole result set into the platform's form, so the result no longer depends on the
// server's set.
db::ResultSet ResultSetOf(const tsql::ResultSet& set)
{
    db::ResultSet result;
    result.rowsAffected = set.rowsAffected;
    for (const auto& column : set.columns) {
        const auto& type = column.type;
        // An unbounded length, as of NVARCHAR(MAX), is reported as 0.
        result.columns.push_back({QString::fromStdString(column.name), ColumnTypeOf(type.kind),
                                  type.length == tsql::MaxLength ? 0 : type.length, type.precision, type.scale,
                                  column.identity, column.nullable});
    }
    result.rows.reserve(set.rows.size());
    for (const auto& row : set.rows) {
        db::Row converted;
        converted.reserve(row.size());
        // Cells are matched to columns by position, so a row must not be longer than the column
        // list.
        for (std::size_t i = 0; i < row.size(); ++i)
            converted.push_back(std::visit(ValueConverter{set.columns[i].type.kind}, row[i]));
        result.rows.push_back(std::move(converted));
    }
    return result;
}

// Owns one session of the server. The folder is kept only so that error texts can name it.
class EmbeddedConnection : public db::Connection {
public:
    EmbeddedConnection(std::unique_ptr<tsql::Session> session, QString folder)
        : session_(std::move(session)), folder_(std::move(folder))
    {
    }

    // Runs one batch. The statement text goes through ServerText just as text values do, so a
    // Turkish letter written as a literal matches the same letter sent as a parameter.
    db::BatchResult Run(const QString& sql, const std::vector<db::Parameter>& parameters) override
    {
        std::vector<tsql::Parameter> bound;
        bound.reserve(parameters.size());
        // The order of the parameters is kept, and each is bound as a value together with its
        // declared type.
        for (const auto& parameter : parameters)
            bound.push_back({ServerValue(parameter.value), SqlTypeOf(parameter)});
        const auto outcome = session_->Run(ServerText(sql), bound);
        db::BatchResult result;
        for (const auto& set : outcome.sets)
            result.sets.push_back(ResultSetOf(set));
        for (const auto& message : outcome.messages)
            result.messages.push_back(RecordOf(message, folder_));
        // A batch can fail after some of its statements have produced rows. The sets and messages
        // gathered so far travel inside the exception, next to all the error records, so the
        // caller loses neither.
        if (outcome.Failed()) {
            std::vector<db::ErrorRecord> records;
            for (const auto& error : outcome.errors)
                records.push_back(RecordOf(error, folder_));
            throw db::DatabaseError(std::move(records), std::move(result));
        }
        return result;
    }

    void Begin() override
    {
        Guarded([this] { session_->Begin(); });
    }
    void Commit() override
    {
        Guarded([this] { session_->Commit(); });
    }
    void Rollback() override
    {
        Guarded([this] { session_->Rollback(); });
    }
    // Asked of the session each time; no flag is kept here that could drift from the server's
    // state.
    bool InTransaction() const override { return session_->InTransaction(); }
    // Reports SQL Server, so code that chooses its SQL by server kind uses the T-SQL form here
    // too.
    db::ServerKind Kind() const override { return db::ServerKind::SqlServer; }
    QString CurrentDatabase() override { return QString::fromStdString(session_->CurrentDatabase()); }

    void CopyDatabase(const QString& from, const QString& to)
    {
        Guarded([&] { session_->CopyDatabase(from.toStdString(), to.toStdString()); });
    }
    void BackupDatabase(const QString& from, const QString& file)
    {
        Guarded([&] { session_->BackupDatabase(from.toStdString(), file.toStdString()); });
    }
    void RestoreDatabase(const QString& file, const QString& to)
    {
        Guarded([&] { session_->RestoreDatabase(file.toStdString(), to.toStdString()); });
    }

private:
    // Runs one call on the session and rethrows a tsql::Error as a DatabaseError with the folder
    // in its text. Exceptions of other types pass through unchanged.
    template <typename Action>
    void Guarded(Action action)
    {
        try {
            action();
        } catch (const tsql::Error& error) {
            throw ErrorOf(error, folder_);
        }
    }

    std::unique_ptr<tsql::Session> session_;
    QString folder_;
};

// Owns the servers it starts and keeps them until the driver itself is destroyed, even when a
// folder has no open connection left.
class EmbeddedDriver : public db::Driver {
public:
    QString Name() const override { return QStringLiteral("embedded"); }

    std::unique_ptr<db::Connection> Connect(const db::ConnectionSettings& settings) override
    {
        // Without a folder the databases would land wherever the process happens to run.
        if (settings.dataFolder.trimmed().isEmpty())
            throw db::DatabaseError(
                {{QStringLiteral("08001"), 0, QStringLiteral("The embedded server was given no data folder"), 16}});
        // Both starting the server and opening the session are inside the try, so a folder that
        // cannot be used and a database that cannot be opened reach the caller as the same kind of
        // error.
        try {
            auto session = ServerOf(settings.dataFolder).Connect(settings.database.toStdString());
            return std::make_unique<EmbeddedConnection>(std::move(session), settings.dataFolder);
        } catch (const tsql::Error& error) {
            throw ErrorOf(error, settings.dataFolder);
        }
    }

private:
    // One server per data folder, shared by every connection of the process.
    tsql::Server& ServerOf(const QString& folder)
    {
        // The absolute path is the key, so "data" and "/srv/data" lead to the same server when the
        // process runs in /srv.
        const QString key = QDir(folder).absolutePath();
        // Held while the server is created too: two threads that ask for a new folder at the same
        // moment get one server, not two over the same files.
        const std::lock_guard guard(lock_);
        // If starting the server throws, the entry stays empty and the next connection to the
        // folder tries again.
        auto& server = servers_[key];
        if (!server)
            server = std::make_unique<tsql::Server>(key.toStdString());
        // The reference stays valid after the lock is released, because entries are never removed
        // or replaced once filled.
        return *server;
    }

    std::mutex lock_;
    std::map<QString, std::unique_ptr<tsql::Server>> servers_;
};

} // namespace

namespace {

// Reaches the operations the general connection interface lacks. A connection of another driver,
// or one wrapped in another class, fails the cast and is refused with an error.
EmbeddedConnection& Embedded(db::Connection& connection)
{
    auto* embedded = dynamic_cast<EmbeddedConnection*>(&connection);
    if (!embedded)
        throw db::DatabaseError(
            {{QStringLiteral("IM001"), 0, QStringLiteral("Only the embedded server copies a database this way"), 16}});
    return *embedded;
}

} // namespace

// This function and the two below are the way in for other code, since EmbeddedConnection is
// visible only in this source file.
void CopyDatabase(db::Connection& connection, const QString& from, const QString& to)
{
    Embedded(connection).CopyDatabase(from, to);
}

void BackupDatabase(db::Connection& connection, const QString& from, const QString& file)
{
    Embedded(connection).BackupDatabase(from, file);
}

void RestoreDatabase(db::Connection& connection, const QString& file, const QString& to)
{
    Embedded(connection).RestoreDatabase(file, to);
}

void RegisterEmbeddedDriver()
{
    // Each call makes a new driver with its own empty set of servers, so a second registration
    // would not share the servers already running.
    db::RegisterDriver(std::make_shared<EmbeddedDriver>());
}

} // namespace family
