/*
 * Reads what an executed ODBC statement gives back and turns it into column descriptions, Variant
 * rows, row counts and messages. DrainResults walks the batch with SQLMoreResults and makes a
 * fresh ResultReader for each result that did not fail. The reader describes the columns first,
 * then fetches row by row and picks a SQLGetData conversion by column type. Failures are gathered
 * while the walk goes on and raised together at its end. All calls share one statement handle and
 * its cursor, so a result must be read before the next one is asked for.
 */
#include "platform/db/odbc_results.h"

#include <algorithm>
#include <cstdint>

namespace platform::db::odbc {

namespace {

// Bytes read per SQLGetData call; longer texts and blobs come in several pieces.
constexpr SQLLEN PieceBytes = 32 * 1024;
// Characters of a column name asked for at first.
constexpr SQLSMALLINT FirstNameLength = 256;
// SQL Server's own types that ODBC does not name: time with fractions, and date-time with an offset.
constexpr SQLSMALLINT ServerTimeType = -154;
constexpr SQLSMALLINT ServerOffsetDateTimeType = -155;
constexpr SQLUINTEGER NanosecondsPerMillisecond = 1000000;
constexpr double MillisecondsPerDay = 86400000.0;
// Failed statements in a row after which a batch is taken to be stuck rather than long; far more than the
// statements of any batch the product sends.
constexpr int MostFailuresInARow = 100000;

// How each ODBC data type reaches a column.
struct TypeMapping {
    SQLSMALLINT sqlType;
    ColumnType type;
};

// Date and time types are listed under their ODBC 3 and ODBC 2 codes, since a driver may report
// either. A code that is not listed becomes ColumnType::Unknown, which ReadValue fetches as text.
constexpr TypeMapping TypeMappings[] = {
    {SQL_BIT, ColumnType::Boolean},
    {SQL_TINYINT, ColumnType::SmallInt},
    {SQL_SMALLINT, ColumnType::SmallInt},
    {SQL_INTEGER, ColumnType::Integer},
    {SQL_BIGINT, ColumnType::BigInt},
    {SQL_DECIMAL, ColumnType::Decimal},
    {SQL_NUMERIC, ColumnType::Decimal},
    {SQL_REAL, ColumnType::Float},
    {SQL_FLOAT, ColumnType::Float},
    {SQL_DOUBLE, ColumnType::Float},
    {SQL_CHAR, ColumnType::Char},
    {SQL_WCHAR, ColumnType::Char},
    {SQL_VARCHAR, ColumnType::VarChar},
    {SQL_WVARCHAR, ColumnType::VarChar},
    {SQL_LONGVARCHAR, ColumnType::Text},
    {SQL_WLONGVARCHAR, ColumnType::Text},
    {SQL_TYPE_DATE, ColumnType::DateTime},
    {SQL_TYPE_TIME, ColumnType::DateTime},
    {SQL_TYPE_TIMESTAMP, ColumnType::DateTime},
    {SQL_DATE, ColumnType::DateTime},
    {SQL_TIME, ColumnType::DateTime},
    {SQL_TIMESTAMP, ColumnType::DateTime},
    {ServerTimeType, ColumnType::DateTime},
    {ServerOffsetDateTimeType, ColumnType::DateTime},
    {SQL_BINARY, ColumnType::Binary},
    {SQL_VARBINARY, ColumnType::Binary},
    {SQL_LONGVARBINARY, ColumnType::Binary},
    {SQL_GUID, ColumnType::Guid},
};

// ColumnType::DateTime covers both dates and times of day, so ReadValue asks this to choose
// between the C time struct and the timestamp struct.
bool IsTimeOfDay(SQLSMALLINT sqlType)
{
    return sqlType == SQL_TYPE_TIME || sqlType == SQL_TIME || sqlType == ServerTimeType;
}

// Decides in Describe whether the size a driver reports is a precision or a length.
bool IsNumeric(ColumnType type)
{
    switch (type) {
    case ColumnType::SmallInt:
    case ColumnType::Integer:
    case ColumnType::BigInt:
    case ColumnType::Decimal:
    case ColumnType::Float: return true;
    default: return false;
    }
}

// A described column with what is needed to read it.
struct ColumnReader {
    Column column;
    // Kept beside the column because column.type no longer tells a time of day from a date.
    SQLSMALLINT sqlType = 0;
};

// Serves one result only: Read appends to readers_ without clearing it, so a second call on the
// same object would still hold the former columns. The statement and the message list are borrowed
// and must outlive the reader.
class ResultReader {
public:
    ResultReader(const Handle& statement, std::vector<ErrorRecord>& messages)
        : statement_(statement), messages_(messages)
    {
    }

    ResultSet Read();

private:
    ColumnReader Describe(SQLUSMALLINT number);
    Row ReadRow();
    Variant ReadValue(SQLUSMALLINT number, const ColumnReader& reader);
    // Reads a fixed-size value into `target`; false when it is NULL.
    bool ReadFixed(SQLUSMALLINT number, SQLSMALLINT cType, void* target, SQLLEN size);
    Variant ReadText(SQLUSMALLINT number);
    Variant ReadBytes(SQLUSMALLINT number);

    const Handle& statement_;
    std::vector<ErrorRecord>& messages_;
    std::vector<ColumnReader> readers_;
    // One piece of a text or blob, kept for every value of the result.
    std::vector<SQLWCHAR> textPiece_ = std::vector<SQLWCHAR>(PieceBytes / sizeof(SQLWCHAR));
    // Can stay uninitialized because ReadBytes copies out no more than the bytes the driver
    // reports as written.
    QByteArray bytePiece_ = QByteArray(PieceBytes, Qt::Uninitialized);
};

ResultSet ResultReader::Read()
{
    ResultSet set;
    SQLSMALLINT count = 0;
    Check(SQLNumResultCols(statement_.Get(), &count), statement_, &messages_);
    // No columns means the statement was not a query, so there is a row count instead of rows. The
    // count starts at -1, the value ODBC itself uses for a number that is not available.
    if (count <= 0) {
        SQLLEN rows = -1;
        Check(SQLRowCount(statement_.Get(), &rows), statement_, &messages_);
        set.rowsAffected = rows;
        return set;
    }
    // ODBC numbers result columns from 1; column 0 is the bookmark.
    for (SQLSMALLINT number = 1; number <= count; ++number)
        readers_.push_back(Describe(static_cast<SQLUSMALLINT>(number)));
    for (const auto& reader : readers_)
        set.columns.push_back(reader.column);
    for (;;) {
        const SQLRETURN fetched = SQLFetch(statement_.Get());
        if (fetched == SQL_NO_DATA)
            break;
        // SQL_NO_DATA has to be tested before this, as it is the normal end of the rows and not a
        // failure.
        Check(fetched, statement_, &messages_);
        set.rows.push_back(ReadRow());
    }
    return set;
}

ColumnReader ResultReader::Describe(SQLUSMALLINT number)
{
    std::vector<SQLWCHAR> name(FirstNameLength + 1);
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT sqlType = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = SQL_NULLABLE_UNKNOWN;
    const auto describe = [&] {
        return SQLDescribeColW(statement_.Get(), number, name.data(), static_cast<SQLSMALLINT>(name.size()),
                               &nameLength, &sqlType, &size, &digits, &nullable);
    };
    // A name cut short answers SQL_SUCCESS_WITH_INFO, which is expected here, so messages_ is not
    // passed along.
    Check(describe(), statement_);
    // The driver reports the full length without the closing zero, even when the name was cut. The
    // first buffer holds 257 characters: a name of 256 fits, while one of 300 gives 300 >= 257 and
    // is asked for again with room for 301.
    if (nameLength >= static_cast<SQLSMALLINT>(name.size())) {
        name.assign(static_cast<size_t>(nameLength) + 1, 0);
        Check(describe(), statement_);
    }
    ColumnReader reader;
    reader.sqlType = sqlType;
    Column& column = reader.column;
    // The length is capped at the buffer less its closing zero, so a driver that reports more than
    // it wrote cannot cause a read past the end.
    column.name = FromWide(name.data(), std::min<qsizetype>(nameLength, static_cast<qsizetype>(name.size()) - 1));
    column.type = ColumnTypeOf(sqlType);
    column.nullable = nullable != SQL_NO_NULLS;
    // Sizes are unsigned and may exceed an int for columns without a practical limit; 4294967296,
    // for example, becomes 2147483647.
    const int columnSize = static_cast<int>(std::min<SQLULEN>(size, static_cast<SQLULEN>(INT32_MAX)));
    // A DECIMAL(10,2) gets precision 10 and scale 2. Other numeric types keep scale 0 whatever
    // digits the driver reports, and the rest store the size as a length.
    if (IsNumeric(column.type)) {
        column.precision = columnSize;
        column.scale = column.type == ColumnType::Decimal ? digits : 0;
    } else {
        column.length = columnSize;
    }
    // Drivers that do not know whether a column is an identity say so by failing; the column is then none.
    SQLLEN autoUnique = SQL_FALSE;
    if (Succeeded(
            SQLColAttributeW(statement_.Get(), number, SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr, &autoUnique)))
        column.identity = autoUnique == SQL_TRUE;
    return reader;
}

Row ResultReader::ReadRow()
{
    Row row;
    row.reserve(readers_.size());
    // Columns are read in ascending order because many drivers let SQLGetData move only forward
    // within a row.
    for (size_t i = 0; i < readers_.size(); ++i)
        row.push_back(ReadValue(static_cast<SQLUSMALLINT>(i + 1), readers_[i]));
    return row;
}

// Fetches one value of the current row in the C type that suits its column; a database NULL
// becomes an empty Variant.
Variant ResultReader::ReadValue(SQLUSMALLINT number, const ColumnReader& reader)
{
    const Column& column = reader.column;
    switch (column.type) {
    case ColumnType::Boolean: {
        unsigned char bit = 0;
        return ReadFixed(number, SQL_C_BIT, &bit, sizeof(bit)) ? Variant(bit != 0) : Variant();
    }
    case ColumnType::SmallInt:
    case ColumnType::Integer:
    case ColumnType::BigInt: {
        // All integer widths are fetched as 64 bits, so one branch covers them without overflow.
        std::int64_t integer = 0;
        return ReadFixed(number, SQL_C_SBIGINT, &integer, sizeof(integer)) ? Variant(static_cast<long long>(integer))
                                                                           : Variant();
    }
    case ColumnType::Float: {
        double real = 0;
        return ReadFixed(number, SQL_C_DOUBLE, &real, sizeof(real)) ? Variant(real) : Variant();
    }
    case ColumnType::Decimal: {
        // Fetched as text so that the digits do not pass through a binary floating-point type on
        // the way. NULL is handed on before CanonicalDecimal could turn it into a string.
        const Variant text = ReadText(number);
        return text.IsNull() ? text : Variant(Decimal{CanonicalDecimal(text.ToString(), column.scale)});
    }
    case ColumnType::DateTime: {
        if (IsTimeOfDay(reader.sqlType)) {
            SQL_TIME_STRUCT time{};
            if (!ReadFixed(number, SQL_C_TYPE_TIME, &time, sizeof(time)))
                return Variant();
            // A time of day becomes a fraction of a day: 06:30:00 is 23400000 ms, and divided by
            // 86400000 that gives about 0.2708.
            const double msec = ((time.hour * 60.0 + time.minute) * 60.0 + time.second) * 1000.0;
            return Variant(TDateTime(msec / MillisecondsPerDay));
        }
        SQL_TIMESTAMP_STRUCT stamp{};
        if (!ReadFixed(number, SQL_C_TYPE_TIMESTAMP, &stamp, sizeof(stamp)))
            return Variant();
        // The fraction is in nanoseconds and is cut to whole milliseconds, 123456789 giving 123. A
        // date that TDateTime rejects is raised again as DatabaseError, the type DrainResults
        // catches, so the remaining results are still visited.
        try {
            return Variant(TDateTime::FromDateTime(stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute,
                                                   stamp.second,
                                                   static_cast<int>(stamp.fraction / NanosecondsPerMillisecond)));
        } catch (const EConvertError& error) {
            throw DatabaseError(
                {OwnRecord("22007", QStringLiteral("Column '%1': %2").arg(column.name, error.Message()))});
        }
    }
    case ColumnType::Binary: return ReadBytes(number);
    case ColumnType::Char:
    case ColumnType::VarChar:
    case ColumnType::Text:
    case ColumnType::Guid:
    case ColumnType::Unknown: break;
    }
    return ReadText(number);
}

// The target is meaningful only when this returns true, since the driver writes nothing into it
// for NULL.
bool ResultReader::ReadFixed(SQLUSMALLINT number, SQLSMALLINT cType, void* target, SQLLEN size)
{
    SQLLEN indicator = 0;
    Check(SQLGetData(statement_.Get(), number, cType, target, size, &indicator), statement_, &messages_);
    return indicator != SQL_NULL_DATA;
}

// Text comes in pieces: each call fills the buffer and ends it with a zero, until the last piece fits.
Variant ResultReader::ReadText(SQLUSMALLINT number)
{
    std::vector<SQLWCHAR>& buffer = textPiece_;
    const SQLLEN room = static_cast<SQLLEN>(buffer.size() * sizeof(SQLWCHAR));
    const SQLLEN pieceCharacters = static_cast<SQLLEN>(buffer.size()) - 1;
    QString text;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN result = SQLGetData(statement_.Get(), number, SQL_C_WCHAR, buffer.data(), room, &indicator);
        if (result == SQL_NO_DATA)
            break;
        Check(result, statement_);
        if (indicator == SQL_NULL_DATA)
            return Variant();
        // The indicator gives the bytes left before this call, or SQL_NO_TOTAL when the driver
        // cannot tell. With 2-byte characters a piece carries 16383 of them: 40000 bytes are 20000
        // characters, so the first call takes 16383 and the second the last 3617.
        const bool truncated = indicator == SQL_NO_TOTAL || indicator / SQLLEN(sizeof(SQLWCHAR)) > pieceCharacters;
        const SQLLEN characters = truncated ? pieceCharacters : indicator / SQLLEN(sizeof(SQLWCHAR));
        text.append(FromWide(buffer.data(), characters));
        if (!truncated)
            break;
    }
    return Variant(text);
}

Variant ResultReader::ReadBytes(SQLUSMALLINT number)
{
    QByteArray& buffer = bytePiece_;
    QByteArray bytes;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN result =
            SQLGetData(statement_.Get(), number, SQL_C_BINARY, buffer.data(), PieceBytes, &indicator);
        if (result == SQL_NO_DATA)
            break;
        Check(result, statement_);
        if (indicator == SQL_NULL_DATA)
            return Variant();
        // Binary data has no closing zero, so a piece uses the whole buffer. A value of 70000
        // bytes arrives as 32768, 32768 and 4464; one of exactly 32768 is complete after a single
        // call.
        const bool truncated = indicator == SQL_NO_TOTAL || indicator > PieceBytes;
        bytes.append(buffer.constData(), truncated ? PieceBytes : indicator);
        if (!truncated)
            break;
    }
    return Variant(bytes);
}

// HY010 is the ODBC state for a function called out of sequence. An empty list also gives true,
// but the caller tests for that first.
bool IsSequenceError(const std::vector<ErrorRecord>& records)
{
    return std::all_of(records.begin(), records.end(),
                       [](const ErrorRecord& record) { return record.state == QLatin1String("HY010"); });
}

} // namespace

BatchResult DrainResults(const Handle& statement, SQLRETURN executed)
{
    BatchResult batch;
    std::vector<ErrorRecord> errors;
    SQLRETURN result = executed;
    bool first = true;
    int failuresInARow = 0;
    for (;;) {
        if (result == SQL_INVALID_HANDLE)
            Check(result, statement);
        if (result == SQL_ERROR) {
            // A failure on the first pass is recorded whatever it says, because it is the
            // execution's own. On later passes the records that end the loop are dropped, so they
            // do not turn a finished batch into a failed one.
            auto records = Diagnostics(statement.Type(), statement.Get(), ErrorSeverity);
            // A driver that fails without saying why, or that has no result left to move to, has nothing more to
            // give; nor has one that never stops failing.
            if (!first && (records.empty() || IsSequenceError(records) || ++failuresInARow > MostFailuresInARow))
                break;
            // Keeps errors from staying empty, which would make a failed execution return like a
            // successful one.
            if (records.empty())
                records.push_back(OwnRecord("HY000", QStringLiteral("A statement of the batch failed")));
            errors.insert(errors.end(), records.begin(), records.end());
        } else {
            failuresInARow = 0;
            if (result == SQL_SUCCESS_WITH_INFO) {
                // Must come before the reader's first ODBC call, as the next call on a handle
                // discards its diagnostics.
                auto records = Diagnostics(statement.Type(), statement.Get(), InformationSeverity);
                batch.messages.insert(batch.messages.end(), records.begin(), records.end());
            }
            // The execution itself answers SQL_NO_DATA for a change that touched no row; it still has a count.
            if (first || result != SQL_NO_DATA) {
                // A result that fails midway is left out of batch.sets, rows already read
                // included, while messages gathered up to then remain. The loop then moves on to
                // the next result.
                try {
                    ResultReader reader(statement, batch.messages);
                    batch.sets.push_back(reader.Read());
                } catch (const DatabaseError& error) {
                    errors.insert(errors.end(), error.Records().begin(), error.Records().end());
                }
            }
        }
        first = false;
        // The driver manager answers "no data" here once the execution itself has failed, so a batch whose
        // first statement fails reports that statement's records alone; a later failure is always seen.
        result = SQLMoreResults(statement.Get());
        if (result == SQL_NO_DATA)
            break;
    }
    if (errors.empty())
        return batch;
    errors.insert(errors.end(), batch.messages.begin(), batch.messages.end());
    batch.messages.clear(); // told among the records
    // The sets that were read go along with the records, so a handler can still reach the results
    // of the statements that worked.
    throw DatabaseError(std::move(errors), std::move(batch));
}

ColumnType ColumnTypeOf(SQLSMALLINT sqlType)
{
    for (const auto& mapping : TypeMappings)
        if (mapping.sqlType == sqlType)
            return mapping.type;
    return ColumnType::Unknown;
}

// Works on the text alone unless it has an exponent. With scale 2, "-.5" becomes "-0.50" and "7"
// becomes "7.00"; a fraction longer than the scale is kept, never rounded.
QString CanonicalDecimal(const QString& text, int scale)
{
    QString value = text.trimmed();
    if (value.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok) {
            // "1.5E2" turns into "150.000000000000000" and is stripped to "150". The decimal point
            // stops the loop before it reaches the zeros of the whole part.
            value = QString::number(number, 'f', 15);
            while (value.endsWith(QLatin1Char('0')))
                value.chop(1);
            if (value.endsWith(QLatin1Char('.')))
                value.chop(1);
        }
    }
    // The sign is set aside so that the test for a leading point sees the first digit position; a
    // plus is dropped.
    QString sign;
    if (value.startsWith(QLatin1Char('-')) || value.startsWith(QLatin1Char('+'))) {
        if (value.front() == QLatin1Char('-'))
            sign = QStringLiteral("-");
        value.remove(0, 1);
    }
    if (value.startsWith(QLatin1Char('.')))
        value.prepend(QLatin1Char('0'));
    const qsizetype point = value.indexOf(QLatin1Char('.'));
    const qsizetype fraction = point < 0 ? 0 : value.size() - point - 1;
    if (scale > 0 && fraction < scale) {
        if (point < 0)
            value += QLatin1Char('.');
        value += QString(scale - fraction, QLatin1Char('0'));
    }
    return sign + value;
}

} // namespace platform::db::odbc
