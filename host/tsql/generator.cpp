/*
 * Builds the SQLite expression text for typed T-SQL values: literals, conversions, comparisons and
 * arithmetic. A Bound carries the text along with its T-SQL type, the scale it is stored at and
 * flags such as constant and approx, and each function derives a new Bound from those it is given.
 * Exact decimals are whole units at Bound::scale, written as an integer where they fit 64 bits and
 * as a blob otherwise; approx decimals are REALs, and dates are integers counting milliseconds.
 * Compare and Arithmetic bring both sides to one form through Convert first. ArithmeticChain does
 * the same for a long run of operators, but writes flat runtime calls instead of nested ones.
 */
#include "tsql/generator.h"

#include "tsql/catalog.h"
#include "tsql/compiler.h"
#include "tsql/error.h"
#include "tsql/values.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace tsql {

namespace {

// The server's type precedence: a lower rank converts to the higher one.
int Rank(TypeKind kind)
{
    // Only the order of the numbers matters, not their size. Among the integer kinds the order is
    // also that of their ranges, so DoConvert uses it to tell a widening from a narrowing.
    switch (kind) {
    case TypeKind::DateTime: return 30;
    case TypeKind::SmallDateTime: return 29;
    case TypeKind::Date: return 28;
    case TypeKind::Float: return 27;
    case TypeKind::Real: return 26;
    case TypeKind::Decimal: return 25;
    case TypeKind::Money: return 24;
    case TypeKind::SmallMoney: return 23;
    case TypeKind::BigInt: return 22;
    case TypeKind::Int: return 21;
    case TypeKind::SmallInt: return 20;
    case TypeKind::TinyInt: return 19;
    case TypeKind::Bit: return 18;
    case TypeKind::NText: return 17;
    case TypeKind::Text: return 16;
    case TypeKind::Image: return 15;
    case TypeKind::UniqueIdentifier: return 14;
    case TypeKind::NVarChar: return 13;
    case TypeKind::NChar: return 12;
    case TypeKind::VarChar: return 11;
    case TypeKind::Char: return 10;
    case TypeKind::VarBinary: return 9;
    case TypeKind::Binary: return 8;
    case TypeKind::Null: return 0;
    }
    return 0;
}

int Digits(TypeKind kind)
{
    // The decimal digits of the kind's largest value: 255 has 3 and 2147483647 has 10. AsDecimal
    // turns them into a precision.
    switch (kind) {
    case TypeKind::Bit: return 1;
    case TypeKind::TinyInt: return 3;
    case TypeKind::SmallInt: return 5;
    case TypeKind::Int: return 10;
    case TypeKind::BigInt: return 19;
    default: return 18;
    }
}

bool IsDecimalKind(TypeKind kind)
{
    // The kinds whose exact values are stored as scaled whole units.
    return kind == TypeKind::Decimal || kind == TypeKind::Money || kind == TypeKind::SmallMoney;
}

bool IsFloatKind(TypeKind kind)
{
    return kind == TypeKind::Float || kind == TypeKind::Real;
}

// The generic conversion inside SQLite: tsql_cast(x, from kind, from scale, approx, to kind, length, precision,
// scale, for a column).
std::string GenericCast(const Bound& from, const SqlType& to, bool forColumn)
{
    // The kinds are passed as the numeric values of the enum, so the runtime must number them in
    // the same way. The source's scale is the storage scale, which may differ from that of its
    // type.
    return "tsql_cast(" + from.sql + "," + std::to_string(static_cast<int>(from.type.kind)) + "," +
           std::to_string(from.scale) + "," + (from.approx ? "1" : "0") + "," +
           std::to_string(static_cast<int>(to.kind)) + "," + std::to_string(to.length) + "," +
           std::to_string(to.precision) + "," + std::to_string(to.scale) + "," + (forColumn ? "1" : "0") + ")";
}

Bound WithSql(const SqlType& type, std::string sql, int scale = 0)
{
    Bound b;
    b.type = type;
    b.sql = std::move(sql);
    b.scale = scale;
    return b;
}

// Goes from the cheapest case to the most general: NULL, constants, pairs that share a stored
// form, pairs with a short expression of their own, and last the generic cast. The order matters,
// as later tests rely on what earlier ones have already returned.
Bound DoConvert(const Bound& from, const SqlType& to, bool forColumn)
{
    const TypeKind f = from.type.kind;
    const TypeKind t = to.kind;
    // Starts with the source's text unchanged, so a branch that merely returns out states that
    // both types store the value alike.
    Bound out = WithSql(to, from.sql, StorageScale(to));
    out.aggregate = from.aggregate;
    out.window = from.window;
    out.nullable = from.nullable;
    // A typed NULL needs no runtime work, but it takes on the new type so that later type rules
    // see it.
    if (f == TypeKind::Null) {
        out.sql = "NULL";
        out.constant = from.constant;
        return out;
    }
    if (from.constant) {
        // A constant is converted once, here; one that cannot be converted fails only where it is evaluated,
        // as the server's own conversion does (a condition on an empty table raises nothing).
        const bool tooLong = forColumn && IsText(t) && to.length != MaxLength &&
                             std::holds_alternative<std::string>(from.value) &&
                             CharCount(TrimRight(std::get<std::string>(from.value))) > to.length;
        // A text too long for its column skips the folding and is left to tsql_fit at run time.
        // Trailing spaces do not count: 'abc  ' still goes into a varchar(3) here, while 'abcd'
        // does not.
        if (!tooLong) {
            try {
                // The try also covers ConstantBound, which can throw an overflow of its own while
                // it writes the literal.
                return ConstantBound(ConvertValue(from.value, from.type, to), to);
            } catch (const Error&) {
            }
        }
        // Clearing the flag on a copy sends the second call past this block; otherwise it would
        // call itself without end.
        Bound runtime = from;
        runtime.constant = false;
        return DoConvert(runtime, to, forColumn);
    }
    // Text and decimals may differ in length or scale within one kind, so the same kind is not
    // enough for them. Date and smalldatetime go on to the cast at the end.
    if (f == t && !IsText(t) && !IsDecimalKind(t) && t != TypeKind::SmallDateTime && t != TypeKind::Date)
        return out;
    if (IsInteger(f) && IsInteger(t)) {
        // A tinyint is already a valid int and keeps its text, while a bigint going to int has to
        // pass through the cast.
        if (Rank(t) >= Rank(f) && t != TypeKind::Bit)
            return out;
        out.sql = GenericCast(from, to, forColumn);
        return out;
    }
    if (IsDecimalKind(t) && !from.approx && (IsDecimalKind(f) || IsInteger(f))) {
        // The stored scale counts here, not the one in the source's type, because the text yields
        // units at the stored scale.
        const int fromScale = IsInteger(f) ? 0 : from.scale;
        const int toScale = out.scale;
        if (f == TypeKind::Bit) {
            out.sql = GenericCast(from, to, forColumn);
            return out;
        }
        // The units must change with the scale to keep the value: 1.25 held as 125 at scale 2 has
        // to become 12500 at scale 4. Equal scales need no call.
        if (toScale == fromScale)
            out.sql = from.sql;
        else if (toScale > fromScale)
            out.sql = "tsql_scale(" + from.sql + "," + std::to_string(toScale - fromScale) + ")";
        else
            out.sql =
                "tsql_rescale(" + from.sql + "," + std::to_string(fromScale) + "," + std::to_string(toScale) + ")";
        // A narrower precision than the value's own must be checked.
        const int fromDigits = IsInteger(f) ? Digits(f) : from.type.precision - from.type.scale;
        // Only the integral digits can overflow. From decimal(10,2) to decimal(5,2), 3 places are
        // left for up to 8 digits, so the value is checked; the other way round it always fits.
        if (to.precision - to.scale < fromDigits && to.precision <= MaxScale)
            out.sql = "tsql_check_precision(" + out.sql + "," + std::to_string(to.precision) + "," +
                      std::to_string(toScale) + ")";
        return out;
    }
    if (IsDecimalKind(t) && (from.approx || IsFloatKind(f))) {
        // The result is exact units from here on, and its approx flag stays clear.
        out.sql = "tsql_real_to_dec(" + from.sql + "," + std::to_string(out.scale) + ",0)";
        return out;
    }
    if (IsFloatKind(t)) {
        // An approx decimal is held as a REAL already, so it must not be divided by its scale.
        if (IsFloatKind(f) || from.approx) {
            out.sql = from.sql;
            return out;
        }
        if (IsInteger(f)) {
            out.sql = "CAST(" + from.sql + " AS REAL)";
            return out;
        }
        if (IsDecimalKind(f)) {
            // Up to 18 digits the units are a plain integer and are divided by the power of ten:
            // 125 at scale 2 becomes CAST(125 AS REAL)/100.0. A wider value may be a blob, which
            // CAST cannot read as a number, so it goes through tsql_dreal.
            out.sql = IsWideDecimal(from)
                          ? "tsql_dreal(" + from.sql + "," + std::to_string(from.scale) + ")"
                          : "(CAST(" + from.sql + " AS REAL)/" + FormatDecimal(Pow10(from.scale), 0) + ".0)";
            return out;
        }
    }
    if (IsText(t) && IsText(f)) {
        // A text of Unicode keeps in a code page's text only what the code page holds.
        if (IsUnicode(f) && !IsUnicode(t))
            out.sql = "tsql_codepage(" + from.sql + ")";
        const bool pad = t == TypeKind::Char || t == TypeKind::NChar;
        // Relies on the source's declared length as an upper bound of the text: varchar(10) to
        // varchar(20) needs no call, while varchar(10) to varchar(5) must be cut. A char target
        // gets the call either way, for its padding.
        const bool fits = to.length == MaxLength || (from.type.length != MaxLength && from.type.length <= to.length);
        if (fits && !pad)
            return out;
        // Wraps out.sql instead of from.sql, so that a code page conversion made above is kept and
        // happens before the cut.
        out.sql = std::string(forColumn ? "tsql_fit(" : "tsql_cut(") + out.sql + "," + std::to_string(to.length) + "," +
                  (pad ? "1" : "0") + ")";
        return out;
    }
    // Each date kind is held in milliseconds, so a date or smalldatetime is a datetime as it
    // stands.
    if (t == TypeKind::DateTime && IsDate(f))
        return out;
    out.sql = GenericCast(from, to, forColumn);
    return out;
}

std::string FloatSql(double value)
{
    char buffer[40];
    // Seventeen significant digits are enough to read back the same double.
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    std::string text = buffer;
    // SQLite would read a bare 5 as an integer and divide it as one, so it becomes 5.0. Text with
    // an exponent, such as 1e+20, is a REAL already; the n in the search keeps inf and nan
    // unchanged for the next test.
    if (text.find_first_of(".eEn") == std::string::npos)
        text += ".0";
    if (text == "inf" || text == "-inf" || text == "nan")
        throw Error(msg::Overflow, "Arithmetic overflow error for type float.", 16);
    return text;
}

} // namespace

std::string QuoteText(std::string_view text)
{
    // Inside an SQL literal a quote is written twice, so it's becomes 'it''s'. Other characters go
    // through as they are.
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

std::string QuoteName(std::string_view name)
{
    // The same doubling for identifiers, which SQLite writes in double quotes: a"b becomes "a""b".
    std::string out = "\"";
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string IntegerSql(std::int64_t value)
{
    // Without its sign, 9223372036854775808 does not fit 64 bits, so the smallest value is spelled
    // as a subtraction.
    if (value == INT64_MIN)
        return "(-9223372036854775807-1)";
    // The parentheses keep a minus sign in front of the number from joining its own: 5--3 would
    // begin an SQL comment after the 5, while 5-(-3) does not.
    return value < 0 ? "(" + std::to_string(value) + ")" : std::to_string(value);
}

std::string DecimalSql(Int128 units)
{
    // The form depends on the units alone, never on the declared precision, so the same units
    // always have the same stored form. Compare relies on this for equality.
    if (FitsInt64(units))
        return IntegerSql(static_cast<std::int64_t>(units));
    unsigned char bytes[WideBytes];
    EncodeWide(units, bytes);
    static const char* hex = "0123456789ABCDEF";
    std::string out = "X'";
    for (unsigned char c : bytes) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out + "'";
}

bool IsWideDecimal(const Bound& b)
{
    if (b.approx || b.type.kind != TypeKind::Decimal)
        return false;
    // Judged from the type and not from the value: a decimal column may hold small integers and
    // still be wide. Any 18 digits fit 64 bits. A decimal(18,2) held at scale 2 counts 18 and is
    // not wide; held at scale 4 it counts 20 and is.
    return b.type.precision - b.type.scale + b.scale > 18;
}

std::string OrderKey(const Bound& b)
{
    // SQLite sorts every blob after every number, so a very large negative decimal would come out
    // last without a key.
    if (IsWideDecimal(b))
        return "tsql_dkey(" + b.sql + ")";
    return Collated(b);
}

int StorageScale(const SqlType& type)
{
    switch (type.kind) {
    case TypeKind::Decimal: return type.scale;
    // Money has a fixed scale whatever its SqlType says: 1.5 is held as 15000.
    case TypeKind::Money:
    case TypeKind::SmallMoney: return 4;
    default: return 0;
    }
}

// The value must already be in the form of the type, as ConvertValue gives it. An integer put
// under a decimal(5,2) would be written without scaling and read as a hundredth of itself.
Bound ConstantBound(const Value& value, const SqlType& type)
{
    Bound b;
    b.type = type;
    b.constant = true;
    b.value = value;
    b.scale = StorageScale(type);
    b.nullable = IsNull(value);
    if (IsNull(value)) {
        b.sql = "NULL";
    } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
        b.sql = IntegerSql(*i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        b.sql = FloatSql(*d);
    } else if (const auto* dec = std::get_if<DecimalValue>(&value)) {
        // The value brings a scale of its own and is moved to that of the type: 15 units at scale
        // 1 become 150 at scale 2. No result means that the units do not fit.
        const auto units = Rescale(dec->units, dec->scale, b.scale);
        if (!units)
            throw Error(msg::Overflow, "Arithmetic overflow error converting numeric to data type numeric.", 16);
        b.sql = DecimalSql(*units);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
        b.sql = QuoteText(*s);
    } else if (const auto* date = std::get_if<DateValue>(&value)) {
        // Dates are written as their millisecond count, which is what lets Arithmetic move them by
        // plain addition.
        b.sql = IntegerSql(date->ms);
    } else if (const auto* bytes = std::get_if<BytesValue>(&value)) {
        static const char* hex = "0123456789ABCDEF";
        b.sql = "X'";
        for (unsigned char c : bytes->bytes) {
            b.sql += hex[c >> 4];
            b.sql += hex[c & 15];
        }
        b.sql += "'";
    }
    return b;
}

Bound Convert(const Bound& from, const SqlType& to)
{
    return DoConvert(from, to, false);
}

// Differs from Convert in how text that exceeds the target is handled, through tsql_fit in place
// of tsql_cut, and in the flag given to tsql_cast.
Bound ConvertForColumn(const Bound& from, const SqlType& to)
{
    return DoConvert(from, to, true);
}

SqlType DecimalResult(int precision, int scale)
{
    if (precision > 38) {
        const int integral = precision - scale;
        // When the digits run past 38, the fraction gives way first, but not below 6 places if it
        // had that many. Precision 45 with scale 15 has 30 integral digits and ends as
        // decimal(38,8); precision 77 with scale 20 ends as decimal(38,6).
        scale = std::max(38 - integral, std::min(scale, 6));
        if (scale < 0)
            scale = 0;
        precision = 38;
    }
    return DecimalType(std::max(precision, 1), scale);
}

SqlType AsDecimal(const SqlType& type)
{
    // Gives the decimal that can hold every value of an exact kind, so that the precision rules
    // work on one kind only: int becomes decimal(10,0). Other types pass unchanged.
    if (IsInteger(type.kind))
        return DecimalType(Digits(type.kind), 0);
    if (type.kind == TypeKind::Money)
        return DecimalType(19, 4);
    if (type.kind == TypeKind::SmallMoney)
        return DecimalType(10, 4);
    return type;
}

SqlType CommonType(const SqlType& a, const SqlType& b)
{
    if (a.kind == TypeKind::Null)
        return b;
    if (b.kind == TypeKind::Null)
        return a;
    if (IsText(a.kind) && IsText(b.kind)) {
        // The result is of variable length even for two char values, and one Unicode side is
        // enough to make it nvarchar.
        const bool unicode = IsUnicode(a.kind) || IsUnicode(b.kind);
        const int length = (a.length == MaxLength || b.length == MaxLength) ? MaxLength : std::max(a.length, b.length);
        return unicode ? NVarCharType(length) : VarCharType(length);
    }
    if (IsExactNumber(a.kind) && IsExactNumber(b.kind) && (IsDecimalKind(a.kind) || IsDecimalKind(b.kind))) {
        if (a.kind == b.kind && a.kind != TypeKind::Decimal)
            return a;
        // Keeps the larger integral part and the larger scale, so neither side loses digits. An
        // int beside a decimal(5,2) gives max(10, 3) + 2 = 12 digits, a decimal(12,2). Two
        // operands of the same money kind have returned above.
        const SqlType x = AsDecimal(a), y = AsDecimal(b);
        const int scale = std::max(x.scale, y.scale);
        const int integral = std::max(x.precision - x.scale, y.precision - y.scale);
        return DecimalResult(integral + scale, scale);
    }
    return Rank(a.kind) >= Rank(b.kind) ? a : b;
}

std::string Collated(const Bound& b)
{
    // The parentheses make the collation apply to the whole expression instead of its last
    // operand.
    if (IsText(b.type.kind))
        return "(" + b.sql + ") COLLATE " + TextCollation;
    return b.sql;
}

Bound Compare(const Bound& a, std::string_view op, const Bound& b)
{
    // Picks one form for both sides and then writes an SQL comparison. The result is marked as a
    // predicate, not as an ordinary bit value.
    Bound out;
    out.type = BitType();
    out.predicate = true;
    out.aggregate = a.aggregate || b.aggregate;
    out.window = a.window || b.window;
    const std::string sqlOp = op == "!<" ? ">=" : op == "!>" ? "<=" : std::string(op);
    SqlType common = CommonType(a.type, b.type);
    // Binary values and images are compared in the type of the left side, unless that side is a
    // bare NULL.
    if (IsBinary(common.kind) || common.kind == TypeKind::Image)
        common = a.type.kind == TypeKind::Null ? b.type : a.type;
    if (IsText(common.kind) && IsText(a.type.kind) && IsText(b.type.kind)) {
        // An explicit COLLATE on one side governs the whole comparison in SQLite, so writing it
        // once is enough.
        out.sql = "(" + a.sql + " " + sqlOp + " (" + b.sql + ") COLLATE " + TextCollation + ")";
        return out;
    }
    if (a.approx || b.approx || (IsFloatKind(common.kind))) {
        SqlType f = FloatType();
        // A REAL side stays as it is and the other is converted, since units and REALs cannot be
        // compared directly: 1.25 against 125.
        const Bound x = (a.approx || IsFloatKind(a.type.kind)) ? a : Convert(a, f);
        const Bound y = (b.approx || IsFloatKind(b.type.kind)) ? b : Convert(b, f);
        out.sql = "(" + x.sql + " " + sqlOp + " " + y.sql + ")";
        return out;
    }
    if (IsDecimalKind(common.kind) ||
        (IsExactNumber(common.kind) && (IsDecimalKind(a.type.kind) || IsDecimalKind(b.type.kind)))) {
        // Compare at the finer of the two storage scales, so that no digit is lost.
        const int sa = IsInteger(a.type.kind) ? 0 : a.scale;
        const int sb = IsInteger(b.type.kind) ? 0 : b.scale;
        // Comparing raw units would go wrong: 1.5 is 15 at scale 1 and 1.25 is 125 at scale 2. At
        // the common scale 2 they are 150 and 125 and compare correctly.
        const int scale = std::max(sa, sb);
        const SqlType target = DecimalType(38, scale);
        const Bound x = sa == scale && !IsInteger(a.type.kind) ? a : Convert(a, target);
        const Bound y = sb == scale && !IsInteger(b.type.kind) ? b : Convert(b, target);
        // Each value has one stored form, so equality holds on the forms; an order needs the values once either
        // side may leave 64 bits at the common scale.
        const auto wide = [scale](const Bound& side) {
            if (side.type.kind == TypeKind::Money && scale == 4)
                return false; // money is 64 bits at its own scale
            // The declared digits are counted at the common scale, so even an int turns wide
            // beside a decimal of scale 10: 10 + 10 = 20 digits.
            const SqlType digits = AsDecimal(side.type);
            return digits.precision - digits.scale + scale > 18;
        };
        if (sqlOp != "=" && sqlOp != "<>" && sqlOp != "!=" && (wide(a) || wide(b)))
            out.sql = "(tsql_dcmp(" + x.sql + "," + y.sql + ") " + sqlOp + " 0)";
        else
            out.sql = "(" + x.sql + " " + sqlOp + " " + y.sql + ")";
        return out;
    }
    // Integers of different widths and dates of different kinds already share a stored form and
    // need no conversion. Other pairs meet in the common type, so a text beside an int is
    // converted to int.
    const Bound x = a.type.kind == common.kind || (IsInteger(a.type.kind) && IsInteger(common.kind)) ||
                            (IsDate(a.type.kind) && IsDate(common.kind))
                        ? a
                        : Convert(a, common);
    const Bound y = b.type.kind == common.kind || (IsInteger(b.type.kind) && IsInteger(common.kind)) ||
                            (IsDate(b.type.kind) && IsDate(common.kind))
                        ? b
                        : Convert(b, common);
    // A uniqueidentifier is compared under the text collation too.
    if (IsText(common.kind) || common.kind == TypeKind::UniqueIdentifier)
        out.sql = "(" + x.sql + " " + sqlOp + " (" + y.sql + ") COLLATE " + TextCollation + ")";
    else
        out.sql = "(" + x.sql + " " + sqlOp + " " + y.sql + ")";
    return out;
}

Bound Negate(const Bound& a)
{
    // A constant is negated here and stays a constant, so that a negative literal can still be
    // folded by Convert or read as a constant argument.
    if (a.constant) {
        Value v = a.value;
        if (auto* i = std::get_if<std::int64_t>(&v))
            *i = -*i;
        else if (auto* d = std::get_if<double>(&v))
            *d = -*d;
        else if (auto* dec = std::get_if<DecimalValue>(&v))
            dec->units = -dec->units;
        else if (!IsNull(v))
            throw Error(msg::InvalidOperand,
                        "Operand data type " + TypeText(a.type) + " is invalid for minus operator.", 16);
        return ConstantBound(v, a.type);
    }
    if (!IsNumber(a.type.kind) && a.type.kind != TypeKind::Null)
        throw Error(msg::InvalidOperand, "Operand data type " + TypeText(a.type) + " is invalid for minus operator.",
                    16);
    Bound out = a;
    // The minus operator cannot read the blob form of a wide decimal, so such a value takes a
    // runtime call.
    out.sql = IsWideDecimal(a) ? "tsql_dneg(" + a.sql + ")" : "(-" + a.sql + ")";
    return out;
}

Bound Arithmetic(const Bound& a, std::string_view op, const Bound& b)
{
    // The tests below depend on their order: joining text comes before the NULL rule, dates before
    // the text rule, and floats before decimals. Each branch sets the type, the text and, for
    // exact decimals, the storage scale.
    Bound out;
    out.aggregate = a.aggregate || b.aggregate;
    out.window = a.window || b.window;
    const TypeKind ka = a.type.kind, kb = b.type.kind;
    auto invalid = [&](const SqlType& type) {
        return Error(msg::InvalidOperand,
                     "Operand data type " + TypeText(type) + " is invalid for " + std::string(op) + " operator.", 16);
    };
    // Text + text joins; a NULL on either side gives NULL of the other's type.
    if (op == "+" && (IsText(ka) || ka == TypeKind::Null) && (IsText(kb) || kb == TypeKind::Null) &&
        !(ka == TypeKind::Null && kb == TypeKind::Null)) {
        const bool unicode = IsUnicode(ka) || IsUnicode(kb);
        int length = (a.type.length == MaxLength || b.type.length == MaxLength)
                         ? MaxLength
                         : std::min(a.type.length + b.type.length, unicode ? 4000 : 8000);
        // A bare NULL has no length to add, so the other side's length stands alone.
        if (ka == TypeKind::Null || kb == TypeKind::Null)
            length = ka == TypeKind::Null ? b.type.length : a.type.length;
        out.type = unicode ? NVarCharType(length) : VarCharType(length);
        out.sql = "(" + a.sql + "||" + b.sql + ")";
        return out;
    }
    if (ka == TypeKind::Null || kb == TypeKind::Null) {
        // The result is always NULL, but its type still matters to whatever encloses it; two bare
        // NULLs count as int.
        out.type = ka == TypeKind::Null ? (kb == TypeKind::Null ? IntType() : b.type) : a.type;
        out.sql = "NULL";
        out.scale = StorageScale(out.type);
        return out;
    }
    // Dates move by days.
    if ((IsDate(ka) || IsDate(kb)) && (op == "+" || op == "-")) {
        // Both are millisecond counts, so they are added or subtracted directly and the outcome is
        // read as a datetime again.
        if (IsDate(ka) && IsDate(kb)) {
            out.type = DateTimeType();
            out.sql = "(" + a.sql + std::string(op) + b.sql + ")";
            return out;
        }
        const Bound& date = IsDate(ka) ? a : b;
        const Bound& days = IsDate(ka) ? b : a;
        // Two dates have been dealt with above, so this is a number or text minus a date, which
        // has no meaning.
        if (IsDate(kb) && op == "-")
            throw invalid(b.type);
        out.type = DateTimeType();
        std::string ms;
        // A day has 86400000 milliseconds. A fraction of a day goes through float and is rounded
        // to a whole count, so 0.5 adds 43200000. A text is read as a datetime, and its own count
        // is added.
        if (IsInteger(days.type.kind))
            ms = "(" + days.sql + "*86400000)";
        else if (IsNumber(days.type.kind))
            ms = "CAST(ROUND(" + Convert(days, FloatType()).sql + "*86400000.0) AS INTEGER)";
        else
            ms = "(" + Convert(days, DateTimeType()).sql + ")";
        out.sql = "(" + date.sql + std::string(op) + ms + ")";
        return out;
    }
    if (IsBinary(ka) || IsBinary(kb) || ka == TypeKind::UniqueIdentifier || kb == TypeKind::UniqueIdentifier)
        throw invalid(IsBinary(ka) || ka == TypeKind::UniqueIdentifier ? a.type : b.type);
    // A text beside a number becomes that number.
    if (IsText(ka) || IsText(kb)) {
        // Two texts under an operator other than + become integers, so '6' * '7' is an int
        // product. After this neither side is text, so the call to itself happens once.
        const Bound x = IsText(ka) ? Convert(a, IsText(kb) ? IntType() : b.type) : a;
        const Bound y = IsText(kb) ? Convert(b, IsText(ka) ? IntType() : a.type) : b;
        return Arithmetic(x, op, y);
    }
    const bool bitwise = op == "&" || op == "|" || op == "^";
    if (bitwise) {
        if (!IsInteger(ka) || !IsInteger(kb))
            throw invalid(IsInteger(ka) ? b.type : a.type);
        out.type = Rank(ka) >= Rank(kb) ? a.type : b.type;
        // SQLite has no exclusive-or operator. The bits set in either side less those set in both
        // give it: for 6 and 3 that is 7 - 2 = 5. Each operand's text appears twice.
        if (op == "^")
            out.sql = "((" + a.sql + "|" + b.sql + ")-(" + a.sql + "&" + b.sql + "))";
        else
            out.sql = "(" + a.sql + std::string(op) + b.sql + ")";
        return out;
    }
    if (IsFloatKind(ka) || IsFloatKind(kb)) {
        if (op == "%")
            throw invalid(IsFloatKind(ka) ? a.type : b.type);
        out.type = FloatType();
        const Bound x = Convert(a, FloatType());
        const Bound y = Convert(b, FloatType());
        // SQLite's own / gives NULL for a zero divisor, so quotients go through a runtime function
        // instead of the operator.
        out.sql = op == "/" ? "tsql_fdiv(" + x.sql + "," + y.sql + ")" : "(" + x.sql + std::string(op) + y.sql + ")";
        return out;
    }
    if (IsDecimalKind(ka) || IsDecimalKind(kb)) {
        const SqlType x = AsDecimal(a.type), y = AsDecimal(b.type);
        const int p1 = x.precision, s1 = x.scale, p2 = y.precision, s2 = y.scale;
        if (op == "+" || op == "-") {
            // One digit more than the longer integral part, for the carry: decimal(5,2) +
            // decimal(4,1) gives 3 + 2 + 1 = 6 digits, a decimal(6,2).
            const int s = std::max(s1, s2);
            out.type = DecimalResult(std::max(p1 - s1, p2 - s2) + s + 1, s);
        } else if (op == "*") {
            out.type = DecimalResult(p1 + p2 + 1, s1 + s2);
        } else if (op == "/") {
            // For decimal(5,2) / decimal(4,1) the scale is max(6, 2 + 4 + 1) = 7 and the precision
            // 5 - 2 + 1 + 7 = 11.
            const int s = std::max(6, s1 + p2 + 1);
            out.type = DecimalResult(p1 - s1 + s2 + s, s);
        } else {
            // A remainder is smaller than the divisor and no larger than the dividend, so the
            // shorter integral part is enough.
            const int s = std::max(s1, s2);
            out.type = DecimalResult(std::min(p1 - s1, p2 - s2) + s, s);
        }
        // One approx side makes the whole calculation run on REALs. The result keeps the decimal
        // type worked out above but is marked approx, so Convert later reads it as a float.
        if (a.approx || b.approx) {
            const Bound fx = Convert(a, FloatType()), fy = Convert(b, FloatType());
            out.approx = true;
            out.sql = op == "/"   ? "tsql_fdiv(" + fx.sql + "," + fy.sql + ")"
                      : op == "%" ? "tsql_fmod(" + fx.sql + "," + fy.sql + ")"
                                  : "(" + fx.sql + std::string(op) + fy.sql + ")";
            return out;
        }
        // From here on the stored scales count, since they say what the operands' units mean; the
        // type scales have served only for the result's type.
        const int fa = IsInteger(ka) ? 0 : a.scale, fb = IsInteger(kb) ? 0 : b.scale;
        if (op == "+" || op == "-" || op == "%") {
            const int s = std::max(fa, fb);
            const Bound ax = fa == s ? a : Convert(a, DecimalType(38, s));
            const Bound bx = fb == s ? b : Convert(b, DecimalType(38, s));
            // The storage scale can exceed the type's. Adding two decimal(38,10) values asks for
            // 39 digits, so the type is cut to decimal(38,9), yet the units stay at scale 10 and
            // lose nothing in between.
            out.scale = s;
            out.sql = std::string(op == "+"   ? "tsql_add("
                                  : op == "-" ? "tsql_sub("
                                              : "tsql_dmod(") +
                      ax.sql + "," + bx.sql + ")";
            return out;
        }
        // Products and quotients are worked out in decimal digits to the result's own scale.
        out.scale = out.type.scale;
        // Neither operand needs aligning first, because the runtime gets both scales: 1.5 times
        // 0.25 is 15 times 25 units, 375 at scale 1 + 2 = 3, and is then stored at the result's
        // scale.
        out.sql = std::string(op == "*" ? "tsql_mul(" : "tsql_ddiv(") + a.sql + "," + std::to_string(fa) + "," + b.sql +
                  "," + std::to_string(fb) + "," + std::to_string(out.scale) + ")";
        return out;
    }
    if (IsInteger(ka) && IsInteger(kb)) {
        // The higher-ranked integer kind is the result's type. For +, - and * its number is passed
        // too, as SQLite's 64-bit integers know nothing of the narrower ranges.
        out.type = Rank(ka) >= Rank(kb) ? a.type : b.type;
        if (op == "/")
            out.sql = "tsql_idiv(" + a.sql + "," + b.sql + ")";
        else if (op == "%")
            out.sql = "tsql_imod(" + a.sql + "," + b.sql + ")";
        else
            out.sql = "tsql_iop" +
                      std::string(op == "+"   ? "add"
                                  : op == "-" ? "sub"
                                              : "mul") +
                      "(" + a.sql + "," + b.sql + "," + std::to_string(static_cast<int>(out.type.kind)) + ")";
        return out;
    }
    // Reached by dates under operators other than + and -, including a text that was converted to
    // a date above.
    if (IsDate(ka) || IsDate(kb))
        throw invalid(IsDate(ka) ? a.type : b.type);
    throw invalid(a.type);
}

namespace {

// How tsql_chain turns the value so far into a float, as Convert does: 0 a float already, 1 an integer, 2 a
// decimal of up to 18 digits divided by 10^scale, 3 a wider one through its digits. Nothing for other kinds.
std::optional<std::string> FloatForm(const Bound& b)
{
    // The value so far reaches tsql_chain in its stored form, so the step has to tell it how to
    // read that form. The cases must stay in line with the float branch of DoConvert.
    const TypeKind kind = b.type.kind;
    if (IsFloatKind(kind) || b.approx)
        return "0,0";
    if (IsInteger(kind))
        return "1,0";
    if (IsDecimalKind(kind))
        return (IsWideDecimal(b) ? "3," : "2,") + std::to_string(b.scale);
    return std::nullopt;
}

// One step of a chain: the value so far (`a`, whose text is not used) `op` the next operand. Gives the step for
// tsql_chain and the operand's text, or nothing where the step is of a kind that only Arithmetic handles.
std::optional<std::pair<std::string, std::string>> ChainStep(const Bound& a, std::string_view op, const Bound& b)
{
    // The tests follow the order of those in Arithmetic, so that a chain picks the same kind of
    // calculation as single steps would. NULLs and dates have rules of their own there and are
    // left to it.
    const TypeKind ka = a.type.kind, kb = b.type.kind;
    if (ka == TypeKind::Null || kb == TypeKind::Null || IsDate(ka) || IsDate(kb))
        return std::nullopt;
    if (IsText(ka) || IsText(kb)) {
        if (op == "+" && IsText(ka) && IsText(kb))
            return std::pair{std::string("c"), b.sql};
        // The text so far would have to become a number, but it exists only inside the chain,
        // where Convert cannot reach it. The opposite case, a text after a number, can be
        // converted beforehand.
        if (IsText(ka))
            return std::nullopt;
        return ChainStep(a, op, Convert(b, a.type));
    }
    const std::string sign(op);
    if (IsFloatKind(ka) || IsFloatKind(kb) || ((IsDecimalKind(ka) || IsDecimalKind(kb)) && (a.approx || b.approx))) {
        const auto form = FloatForm(a);
        if (!form)
            return std::nullopt;
        // The next operand is converted to float in its own text, while the value so far is
        // converted by the step, as its form describes.
        return std::pair{"f," + sign + "," + *form, Convert(b, FloatType()).sql};
    }
    if (IsDecimalKind(ka) || IsDecimalKind(kb)) {
        const int fa = IsInteger(ka) ? 0 : a.scale, fb = IsInteger(kb) ? 0 : b.scale;
        // Arithmetic is called only for the scale that its precision rules give the product; its
        // text is dropped, so the missing text of a does no harm.
        if (op == "*")
            return std::pair{"m," + std::to_string(fa) + "," + std::to_string(fb) + "," +
                                 std::to_string(Arithmetic(a, op, b).scale),
                             b.sql};
        // The step carries the present scale of the value so far and the scale to work at, while
        // the operand comes already aligned: 1.5 + 1.25 gives d,+,1,2 and the operand 125.
        const int s = std::max(fa, fb);
        return std::pair{"d," + sign + "," + std::to_string(fa) + "," + std::to_string(s),
                         fb == s ? b.sql : Convert(b, DecimalType(38, s)).sql};
    }
    if (IsInteger(ka) && IsInteger(kb)) {
        // The same choice of result type as in Arithmetic, so the kind number passed along is the
        // same too.
        const SqlType type = Rank(ka) >= Rank(kb) ? a.type : b.type;
        return std::pair{"i," + sign + "," + std::to_string(static_cast<int>(type.kind)), b.sql};
    }
    return std::nullopt;
}

} // namespace

// Needs at least one operand and exactly one operator fewer than operands; the operators apply
// strictly from left to right, with precedence already settled. A flat call keeps a long sum from
// nesting one level deeper with every operand.
Bound ArithmeticChain(const std::vector<Bound>& operands, const std::vector<std::string>& ops)
{
    // The value so far is known by its type only; its text is the chain's first operand.
    Bound so = operands[0];
    so.sql.clear();
    // The first operand may be a constant. With the flag left set, Convert inside Arithmetic would
    // work from that operand's value instead of treating it as an unknown running value.
    so.constant = false;
    // SQLite takes at most 127 arguments: a longer chain goes on from a call of its first hundred operands.
    constexpr int CallOperands = 100;
    std::string steps, arguments = operands[0].sql;
    int count = 1;
    bool flat = true;
    for (std::size_t i = 0; i < ops.size() && flat; ++i) {
        const Bound& b = operands[i + 1];
        // Described against the type reached so far, before Arithmetic moves that type on below;
        // swapping the two would describe the wrong left side.
        const auto step = ChainStep(so, ops[i], b);
        flat = step.has_value();
        if (flat) {
            // The call built so far becomes the first operand of a new one, and the steps start
            // afresh. With 150 operands the inner call takes 100 operands and 99 steps, and the
            // outer one takes its result, the other 50 operands and 50 steps.
            if (count == CallOperands) {
                arguments = "tsql_chain('" + steps + "'," + arguments + ")";
                steps.clear();
                count = 1;
            }
            steps += (steps.empty() ? "" : " ") + step->first;
            arguments += "," + step->second;
            ++count;
            // Works out the type, scale and approx flag after this step, and throws for operands
            // that do not go together. The text is dropped each time, so it does not grow along
            // the chain.
            so = Arithmetic(so, ops[i], b);
            so.sql.clear();
            so.constant = false;
        }
    }
    // One step that cannot be chained gives up the whole chain. The nested form is built again
    // from the original operands, so nothing from the partial steps gets into it.
    if (!flat) {
        Bound out = operands[0];
        for (std::size_t i = 0; i < ops.size(); ++i)
            out = Arithmetic(out, ops[i], operands[i + 1]);
        return out;
    }
    // The type and scale gathered along the way describe the result of the outermost call.
    so.sql = "tsql_chain('" + steps + "'," + arguments + ")";
    return so;
}

} // namespace tsql
