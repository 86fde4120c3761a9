/*
 * Binds a batch's parameters to its statement before execution. For each parameter the constructor
 * creates a Buffer, whose Fill picks the C type, SQL type, size and indicator and converts the
 * value; SQLBindParameter then receives pointers into that Buffer. The driver reads through those
 * pointers only when the statement runs, so the BoundParameters object must live until execution
 * is over, as it does in OdbcConnection::Run. A value that does not convert raises DatabaseError
 * with the parameter's position, and the batch is not run.
 */
#include "platform/db/odbc_parameters.h"

#include <QLocale>
#include <cstdint>
#include <limits>

namespace platform::db::odbc {

namespace {

// The longest value that each server takes in its ordinary (not long) text and binary types; a longer value
// is bound as the long type so that the server does not cut it.
struct ServerLimits {
    ServerKind kind;
    SQLULEN wideText;   // characters of NVARCHAR
    SQLULEN narrowText; // characters of VARCHAR
    SQLULEN binary;     // bytes of VARBINARY or RAW
};

constexpr ServerLimits Limits[] = {
    {ServerKind::SqlServer, 4000, 8000, 8000},
    {ServerKind::Oracle, 2000, 4000, 2000},
    {ServerKind::Db2, 16336, 32672, 32672},
};

// A kind without a row in the table gets the first one, that of SQL Server.
const ServerLimits& LimitsOf(ServerKind kind)
{
    for (const auto& limits : Limits)
        if (limits.kind == kind)
            return limits;
    return Limits[0];
}

// Milliseconds are all that a day number carries; the timestamp counts its fraction in nanoseconds.
constexpr SQLUINTEGER NanosecondsPerMillisecond = 1000000;
// "YYYY-MM-DD HH:MM:SS.mmm": the size and digits of a timestamp that keeps milliseconds.
constexpr SQLULEN TimestampSize = 23;
constexpr SQLSMALLINT TimestampDigits = 3;
// Digits of a double's shortest exact text, the size reported for a float parameter.
constexpr SQLULEN DoubleDigits = 15;

// Used when the parameter declares no type. Null and text give Unknown, which Fill binds as wide
// text, so that characters outside the server's narrow code page survive.
ColumnType TypeOfValue(const Variant& value)
{
    switch (value.Type()) {
    case VariantType::Null: return ColumnType::Unknown;
    case VariantType::Bool: return ColumnType::Boolean;
    case VariantType::Int: {
        // 2147483647 is bound as Integer and 2147483648 as BigInt, so a large number does not fail
        // the range check of NarrowInteger.
        const auto number = value.ToInt();
        const bool small =
            number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max();
        return small ? ColumnType::Integer : ColumnType::BigInt;
    }
    case VariantType::Double: return ColumnType::Float;
    case VariantType::Decimal: return ColumnType::Decimal;
    case VariantType::Text: return ColumnType::Unknown;
    case VariantType::Date: return ColumnType::DateTime;
    case VariantType::Bytes: return ColumnType::Binary;
    case VariantType::Object:
        throw DatabaseError({{QStringLiteral("HY105"), 0,
                              QStringLiteral("An object cannot be sent to the database as a parameter"), 16}});
    }
    return ColumnType::Unknown;
}

// The text of a decimal parameter: digits, one optional point, an optional sign.
QString DecimalText(const Variant& value)
{
    // The shortest text that reads back as the same double, without the noise of its binary digits.
    if (value.Type() == VariantType::Double)
        return QString::number(value.ToDouble(), 'f', QLocale::FloatingPointShortest);
    // "-12.50", "+.5" and "7." pass; "1e5", "1,5" and a lone "-" are refused here rather than by
    // the server. The test against 128 keeps out the digits of other scripts, which isDigit
    // accepts but the later conversion to Latin-1 would lose.
    const QString text = value.ToString().trimmed();
    bool point = false;
    int digits = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128)
            ++digits;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else if (!(i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'))))
            throw EConvertError(QStringLiteral("'%1' is not a valid decimal value").arg(text));
    }
    if (digits == 0)
        throw EConvertError(QStringLiteral("'%1' is not a valid decimal value").arg(text));
    return text;
}

// Expects text that DecimalText has passed. "-12.50" gives precision 4 and scale 2, the sign and
// point not counted; ".05" gives 2 and 2. Zeros count as digits, so the written scale is kept.
void DecimalShape(const QString& text, SQLULEN& precision, SQLSMALLINT& scale)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    int integral = 0;
    int fraction = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].isDigit())
            ++(point >= 0 && i > point ? fraction : integral);
    precision = static_cast<SQLULEN>(std::max(1, integral + fraction));
    scale = static_cast<SQLSMALLINT>(fraction);
}

// The caller stores the result in 32 bits; without the check a larger number would silently turn
// into another one.
std::int32_t NarrowInteger(const Variant& value)
{
    const auto number = value.ToInt();
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
        throw EConvertError(QStringLiteral("%1 is out of the range of an integer parameter").arg(number));
    return static_cast<std::int32_t>(number);
}

} // namespace

// The value of one parameter in the form that the driver reads from memory.
struct BoundParameters::Buffer {
    // Read by the driver at execution: the byte length of the value, or SQL_NULL_DATA for a null.
    // Fixed-size numbers leave it at 0, as their C type tells their size.
    SQLLEN indicator = 0;
    std::int64_t bigInteger = 0;
    std::int32_t integer = 0;
    double real = 0;
    unsigned char bit = 0;
    SQL_TIMESTAMP_STRUCT timestamp{};
    // Holds the storage behind data for decimals and binary values, as the next member does for
    // text. Neither may change once data points into it.
    QByteArray bytes;
    QString text;

    // From here on, the arguments for SQLBindParameter. The size starts at 1 because drivers may
    // refuse a column size of 0, and it stays so for a null decimal.
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLSMALLINT sqlType = SQL_WVARCHAR;
    SQLULEN size = 1;
    SQLSMALLINT digits = 0;
    SQLPOINTER data = nullptr;
    SQLLEN length = 0;

    void Fill(const Parameter& parameter, const ServerLimits& limits);

private:
    void SetNull() { indicator = SQL_NULL_DATA; }
    void FillText(const Variant& value, SQLSMALLINT shortType, SQLSMALLINT longType, SQLULEN limit, bool null);
    void FillBinary(const Variant& value, SQLULEN limit, bool null);
    void FillTimestamp(const Variant& value, bool null);
};

// A declared type takes precedence over the value's own, so a null can still be bound as, say, an
// integer. Each branch points data at the member it filled, and a null is not converted, only
// replaced by a zero or empty value.
void BoundParameters::Buffer::Fill(const Parameter& parameter, const ServerLimits& limits)
{
    const Variant& value = parameter.value;
    const ColumnType type = parameter.type != ColumnType::Unknown ? parameter.type : TypeOfValue(value);
    const bool null = value.IsNull();
    switch (type) {
    case ColumnType::Boolean:
        cType = SQL_C_BIT;
        sqlType = SQL_BIT;
        bit = null ? 0 : (value.ToBool() ? 1 : 0);
        data = &bit;
        break;
    case ColumnType::SmallInt:
    case ColumnType::Integer:
        cType = SQL_C_SLONG;
        sqlType = type == ColumnType::SmallInt ? SQL_SMALLINT : SQL_INTEGER;
        integer = null ? 0 : NarrowInteger(value);
        data = &integer;
        break;
    case ColumnType::BigInt:
        cType = SQL_C_SBIGINT;
        sqlType = SQL_BIGINT;
        bigInteger = null ? 0 : value.ToInt();
        data = &bigInteger;
        break;
    case ColumnType::Float:
        cType = SQL_C_DOUBLE;
        sqlType = SQL_DOUBLE;
        size = DoubleDigits;
        real = null ? 0 : value.ToDouble();
        data = &real;
        break;
    case ColumnType::Decimal:
        cType = SQL_C_CHAR;
        sqlType = SQL_DECIMAL;
        // Decimals travel as text, which keeps their digits exact where a double would round them.
        // A null has no text to measure, so data stays null and the indicator alone tells the
        // server.
        if (!null) {
            bytes = DecimalText(value).toLatin1();
            DecimalShape(QString::fromLatin1(bytes), size, digits);
            data = bytes.data();
            length = indicator = bytes.size();
        }
        break;
    case ColumnType::DateTime: FillTimestamp(value, null); break;
    case ColumnType::Binary: FillBinary(value, limits.binary, null); break;
    case ColumnType::Char: FillText(value, SQL_CHAR, SQL_LONGVARCHAR, limits.narrowText, null); break;
    case ColumnType::VarChar: FillText(value, SQL_VARCHAR, SQL_LONGVARCHAR, limits.narrowText, null); break;
    case ColumnType::Text: FillText(value, SQL_WLONGVARCHAR, SQL_WLONGVARCHAR, 0, null); break;
    case ColumnType::Guid: FillText(value, SQL_GUID, SQL_GUID, 0, null); break;
    case ColumnType::Unknown: FillText(value, SQL_WVARCHAR, SQL_WLONGVARCHAR, limits.wideText, null); break;
    }
    // Must come after the switch: FillText and FillBinary set the indicator to a length, 0 for a
    // null, which on its own would mean an empty value.
    if (null)
        SetNull();
}

// A limit of 0 means no limit, used where both types are the same. With a limit of 4000, a text of
// 4000 UTF-16 units keeps the short type and one of 4001 takes the long type.
void BoundParameters::Buffer::FillText(const Variant& value, SQLSMALLINT shortType, SQLSMALLINT longType, SQLULEN limit,
                                       bool null)
{
    cType = SQL_C_WCHAR;
    text = null ? QString() : value.ToString();
    const auto characters = static_cast<SQLULEN>(text.size());
    sqlType = limit == 0 || characters <= limit ? shortType : longType;
    size = std::max<SQLULEN>(1, characters);
    data = Wide(text);
    // The size counts characters but the length counts bytes: "abc" has size 3 and length 6. An
    // empty text has length 0 and is sent as empty, not as null.
    length = indicator = static_cast<SQLLEN>(characters * sizeof(SQLWCHAR));
}

void BoundParameters::Buffer::FillBinary(const Variant& value, SQLULEN limit, bool null)
{
    cType = SQL_C_BINARY;
    bytes = null ? QByteArray() : value.ToBytes();
    const auto count = static_cast<SQLULEN>(bytes.size());
    // The limit itself still fits the short type: for SQL Server, 8000 bytes go as VARBINARY and
    // 8001 as the long type.
    sqlType = count <= limit ? SQL_VARBINARY : SQL_LONGVARBINARY;
    size = std::max<SQLULEN>(1, count);
    data = bytes.data();
    length = indicator = static_cast<SQLLEN>(count);
}

void BoundParameters::Buffer::FillTimestamp(const Variant& value, bool null)
{
    cType = SQL_C_TYPE_TIMESTAMP;
    sqlType = SQL_TYPE_TIMESTAMP;
    size = TimestampSize;
    digits = TimestampDigits;
    data = &timestamp;
    length = sizeof(timestamp);
    // The type is described by now, and Fill marks the null itself.
    if (null)
        return;
    const TDateTime date = value.ToDate();
    // The framework's empty date stands for a column without a date.
    if (date.IsEmpty()) {
        // Fill does not see this case, since the value is not null, so the indicator is set here.
        SetNull();
        return;
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    date.Decode(year, month, day);
    date.DecodeTime(hour, minute, second, msec);
    timestamp.year = static_cast<SQLSMALLINT>(year);
    timestamp.month = static_cast<SQLUSMALLINT>(month);
    timestamp.day = static_cast<SQLUSMALLINT>(day);
    timestamp.hour = static_cast<SQLUSMALLINT>(hour);
    timestamp.minute = static_cast<SQLUSMALLINT>(minute);
    timestamp.second = static_cast<SQLUSMALLINT>(second);
    // 250 milliseconds become 250000000 nanoseconds.
    timestamp.fraction = static_cast<SQLUINTEGER>(msec) * NanosecondsPerMillisecond;
    indicator = sizeof(timestamp);
}

BoundParameters::BoundParameters(const Handle& statement, const std::vector<Parameter>& parameters, ServerKind kind)
{
    const ServerLimits& limits = LimitsOf(kind);
    buffers_.reserve(parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i) {
        // Allocated on its own so that its address stays fixed: the driver keeps pointers to its
        // members, and moving the unique_ptr into the list does not move the Buffer.
        auto buffer = std::make_unique<Buffer>();
        try {
            buffer->Fill(parameters[i], limits);
        } catch (const EConvertError& error) {
            // Adds the position, counted from 1 like the "?" markers, so that the caller can tell
            // which value was refused.
            throw DatabaseError(
                {OwnRecord("22018", QStringLiteral("Parameter %1: %2").arg(i + 1).arg(error.Message()))});
        }
        const SQLRETURN result = SQLBindParameter(statement.Get(), static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                                                  buffer->cType, buffer->sqlType, buffer->size, buffer->digits,
                                                  buffer->data, buffer->length, &buffer->indicator);
        Check(result, statement);
        buffers_.push_back(std::move(buffer));
    }
}

// Defined here because the list can delete its Buffers only where that type is complete.
BoundParameters::~BoundParameters() = default;

} // namespace platform::db::odbc
