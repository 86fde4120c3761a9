// Conversion of one value between T-SQL types, as CAST and assignment do it: the rules that constant folding, the
// runtime's tsql_cast and the executor's variables share.
#include "tsql/compiler.h"
#include "tsql/error.h"
#include "tsql/lexer.h"
#include "tsql/values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tsql {

namespace {

// Cuts the type's text at its first parenthesis, because the messages below name only the kind,
// without length or precision.
std::string KindName(const SqlType& type)
{
    const std::string text = TypeText(type);
    const auto paren = text.find('(');
    return paren == std::string::npos ? text : text.substr(0, paren);
}

// Being [[noreturn]], it lets callers dereference an optional or cast right after the check that
// calls it.
[[noreturn]] void Overflow(const SqlType& to)
{
    throw Error(msg::Overflow, "Arithmetic overflow error converting expression to data type " + KindName(to) + ".",
                16);
}

// The last step of every integer conversion. Bit cannot overflow, since any nonzero value becomes
// 1, and BigInt takes the default branch because an int64 already fits it.
std::int64_t CheckIntegerRange(std::int64_t value, const SqlType& to)
{
    switch (to.kind) {
    case TypeKind::Bit: return value != 0 ? 1 : 0;
    case TypeKind::TinyInt:
        if (value < 0 || value > 255)
            Overflow(to);
        break;
    case TypeKind::SmallInt:
        if (value < -32768 || value > 32767)
            Overflow(to);
        break;
    case TypeKind::Int:
        if (value < INT32_MIN || value > INT32_MAX)
            Overflow(to);
        break;
    default: break;
    }
    return value;
}

// A decimal value at the type's storage scale, checked against its precision.
DecimalValue FitDecimal(Int128 units, int scale, const SqlType& to)
{
    // Only Decimal carries its own scale; the money types always count in units of 1/10000.
    const int toScale = to.kind == TypeKind::Decimal ? to.scale : 4;
    const auto rescaled = Rescale(units, scale, toScale);
    if (!rescaled)
        Overflow(to);
    // The limits are tested on the rescaled units, so a digit gained by rounding counts: 9.99 for
    // a decimal(2,1) becomes 100 units at scale 1, three digits, and overflows.
    if (to.kind == TypeKind::Decimal) {
        if (!FitsDigits(*rescaled, to.precision))
            Overflow(to);
    } else if (!FitsInt64(*rescaled) ||
               (to.kind == TypeKind::SmallMoney && (*rescaled < INT32_MIN || *rescaled > INT32_MAX))) {
        // Money must fit 64 bits of units and SmallMoney 32 bits: 300000 as SmallMoney would be
        // 3000000000 units, past INT32_MAX, and raises the overflow error.
        Overflow(to);
    }
    return DecimalValue{*rescaled, toScale};
}

DecimalValue DoubleToDecimal(double value, const SqlType& to)
{
    // Infinities and NaN have no decimal digits, so they are turned away before any formatting.
    if (!std::isfinite(value))
        Overflow(to);
    // Through the shortest decimal text, so that 1.005 stays 1.005 and rounds as written.
    const std::string text = FormatFloat(value);
    const int toScale = to.kind == TypeKind::Decimal ? to.scale : 4;
    std::optional<Int128> units;
    // Text with an exponent is not given to ParseDecimal; such values are scaled arithmetically in
    // the other branch instead.
    if (text.find_first_of("eE") == std::string::npos) {
        units = ParseDecimal(text, toScale);
    } else {
        const long double scaled =
            std::round(static_cast<long double>(value) * static_cast<long double>(Pow10(toScale)));
        // The bound keeps the cast within Int128, whose limit is about 1.7e38; a larger value
        // leaves `units` empty and ends as an overflow below.
        if (std::fabs(scaled) < 1e38L)
            units = static_cast<Int128>(scaled);
    }
    if (!units)
        Overflow(to);
    // The units are already at the target scale, so this call only applies the type's precision or
    // money range.
    return FitDecimal(*units, toScale, to);
}

// The text before any length is applied; `from` matters only for dates, where it selects the
// style. A null value would give an empty text, but ConvertValue returns before it could get here.
std::string TextOf(const Value& value, const SqlType& from)
{
    if (const auto* i = std::get_if<std::int64_t>(&value))
        return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&value))
        return FormatFloatShort(*d);
    if (const auto* dec = std::get_if<DecimalValue>(&value))
        return FormatDecimal(dec->units, dec->scale);
    if (const auto* s = std::get_if<std::string>(&value))
        return *s;
    if (const auto* date = std::get_if<DateValue>(&value)) {
        // A Date is written in style 23, without a time of day, and the other date kinds in style
        // 0. FormatDateTime steps in if the style yields nothing.
        const int style = from.kind == TypeKind::Date ? 23 : 0;
        return FormatDateStyle(date->ms, style).value_or(FormatDateTime(date->ms));
    }
    if (const auto* bytes = std::get_if<BytesValue>(&value))
        return bytes->bytes;
    return {};
}

// Lengths count characters while std::string counts bytes, so the cut goes through ByteOffset and
// cannot split a character of several bytes. MaxLength turns off both cutting and padding.
std::string FitText(std::string text, const SqlType& to)
{
    if (to.length != MaxLength && CharCount(text) > to.length)
        text.resize(ByteOffset(text, to.length));
    // Fixed-length types are filled with blanks: 'abc' for a char(5) gets two.
    if ((to.kind == TypeKind::Char || to.kind == TypeKind::NChar) && to.length != MaxLength) {
        const std::int64_t count = CharCount(text);
        if (count < to.length)
            text.append(static_cast<std::size_t>(to.length - count), ' ');
    }
    return text;
}

} // namespace

SqlType TypeOfValue(const Value& value)
{
    if (std::holds_alternative<std::int64_t>(value)) {
        const auto i = std::get<std::int64_t>(value);
        return i >= INT32_MIN && i <= INT32_MAX ? IntType() : BigIntType();
    }
    if (std::holds_alternative<double>(value))
        return FloatType();
    if (const auto* dec = std::get_if<DecimalValue>(&value)) {
        // Finds the smallest precision that holds the units. The result is at least 18 and leaves
        // one digit before the point: 12345 units at scale 2 need 5 digits and give decimal(18,2),
        // while 20 digits give precision 20.
        int digits = 1;
        while (digits < MaxPrecision && !FitsDigits(dec->units, digits))
            ++digits;
        return DecimalType(std::min(MaxPrecision, std::max({18, dec->scale + 1, digits})), dec->scale);
    }
    // The length stays between 1 and 4000, so an empty text still gets a valid type of length 1.
    if (const auto* s = std::get_if<std::string>(&value))
        return NVarCharType(std::max<int>(1, static_cast<int>(std::min<std::int64_t>(CharCount(*s), 4000))));
    if (std::holds_alternative<DateValue>(value))
        return DateTimeType();
    if (const auto* b = std::get_if<BytesValue>(&value))
        return SqlType{TypeKind::VarBinary, std::max<int>(1, static_cast<int>(b->bytes.size())), 0, 0};
    return SqlType{};
}

// Picks a block by target kind, then a branch by the alternative that `value` holds; `from` serves
// the messages and the choices that the stored value cannot settle, such as an integer's width. A
// source without a branch in its block falls through to the error at the end.
Value ConvertValue(const Value& value, const SqlType& from, const SqlType& to)
{
    // Null converts to every type without error, so the branches below may assume a real value.
    if (IsNull(value) || to.kind == TypeKind::Null)
        return Value{};
    const TypeKind t = to.kind;
    if (IsInteger(t)) {
        if (const auto* i = std::get_if<std::int64_t>(&value))
            return CheckIntegerRange(*i, to);
        if (const auto* d = std::get_if<double>(&value)) {
            // The limit lies just under 2^63 (about 9.22e18), because casting a double outside the
            // int64 range is undefined. The narrower range of the target is checked after the
            // cast.
            if (!std::isfinite(*d) || std::fabs(*d) >= 9.2e18)
                Overflow(to);
            return CheckIntegerRange(static_cast<std::int64_t>(std::trunc(*d)), to);
        }
        if (const auto* dec = std::get_if<DecimalValue>(&value)) {
            // Integer division drops the fraction toward zero, so 2.99 (299 units at scale 2)
            // becomes 2 as an int; it does not round as a conversion to decimal does.
            const Int128 whole = dec->units / Pow10(dec->scale);
            if (!FitsInt64(whole))
                Overflow(to);
            return CheckIntegerRange(static_cast<std::int64_t>(whole), to);
        }
        if (const auto* s = std::get_if<std::string>(&value)) {
            // Bit also takes these two words, in any case and with trailing blanks; other texts
            // must parse as an integer.
            if (t == TypeKind::Bit) {
                const std::string trimmed(TrimRight(*s));
                if (EqualsNoCase(trimmed, "TRUE"))
                    return std::int64_t{1};
                if (EqualsNoCase(trimmed, "FALSE"))
                    return std::int64_t{0};
            }
            const auto parsed = ParseInteger(*s);
            if (!parsed)
                throw Error(msg::ConversionFailed,
                            "Conversion failed when converting the " + KindName(from) + " value '" + *s +
                                "' to data type " + KindName(to) + ".",
                            16);
            return CheckIntegerRange(*parsed, to);
        }
        // Division truncates toward zero, so one is subtracted when the remainder is negative,
        // which makes it a floor before 1900 too. Noon on 1900-01-02 is 1.5 days and gives 2;
        // -0.75 days plus a half is -0.25 and gives -1.
        if (const auto* date = std::get_if<DateValue>(&value)) {
            // Days since 1900, rounded at noon as the server does.
            const std::int64_t days = (date->ms + MsPerDay / 2) / MsPerDay - ((date->ms + MsPerDay / 2) % MsPerDay < 0);
            return CheckIntegerRange(days, to);
        }
    }
    if (t == TypeKind::Decimal || t == TypeKind::Money || t == TypeKind::SmallMoney) {
        if (const auto* i = std::get_if<std::int64_t>(&value))
            return FitDecimal(*i, 0, to);
        if (const auto* dec = std::get_if<DecimalValue>(&value))
            return FitDecimal(dec->units, dec->scale, to);
        if (const auto* d = std::get_if<double>(&value))
            return DoubleToDecimal(*d, to);
        if (const auto* s = std::get_if<std::string>(&value)) {
            std::string_view text = *s;
            while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
                text.remove_prefix(1);
            text = TrimRight(text);
            const int scale = t == TypeKind::Decimal ? to.scale : 4;
            // The flag separates a number that is too large from text that is no number. It is
            // tested first so that the former raises the overflow error and not the conversion
            // error.
            bool overflow = false;
            const auto units = ParseDecimal(text, scale, &overflow);
            if (overflow)
                Overflow(to);
            if (!units)
                throw Error(msg::NumericConversion,
                            "Error converting data type " + KindName(from) + " to " +
                                (t == TypeKind::Decimal ? std::string("numeric") : KindName(to)) + ".",
                            16);
            // Parsing has already applied the scale; the precision or money range still has to be
            // checked.
            return FitDecimal(*units, scale, to);
        }
    }
    if (t == TypeKind::Float || t == TypeKind::Real) {
        if (const auto* i = std::get_if<std::int64_t>(&value))
            return static_cast<double>(*i);
        // A Real is held in a double, and the trip through float drops the digits that a Real
        // cannot keep: 0.1 becomes about 0.100000001.
        if (const auto* d = std::get_if<double>(&value))
            return t == TypeKind::Real ? static_cast<double>(static_cast<float>(*d)) : *d;
        if (const auto* dec = std::get_if<DecimalValue>(&value)) {
            // The nearest double to the digits, read from their text.
            const double nearest = std::strtod(FormatDecimal(dec->units, dec->scale).c_str(), nullptr);
            return t == TypeKind::Real ? static_cast<double>(static_cast<float>(nearest)) : nearest;
        }
        if (const auto* s = std::get_if<std::string>(&value)) {
            const auto parsed = ParseFloat(*s);
            if (!parsed)
                throw Error(msg::NumericConversion, "Error converting data type " + KindName(from) + " to float.", 16);
            return *parsed;
        }
        // Days since 1900 with the time of day as a fraction: noon on 1900-01-02 is 1.5.
        if (const auto* date = std::get_if<DateValue>(&value))
            return static_cast<double>(date->ms) / MsPerDay;
    }
    if (IsText(t) || t == TypeKind::UniqueIdentifier) {
        if (t == TypeKind::UniqueIdentifier)
            return TextOf(value, from);
        // Unicode targets keep the characters as they are; the other text types first go through
        // the code page below.
        if (IsUnicode(t))
            return FitText(TextOf(value, from), to);
        // Bytes are read as code page characters, and anything else is reduced to what the code
        // page can hold. This comes before FitText, so that the length applies to the final
        // characters.
        const auto* bytes = std::get_if<BytesValue>(&value);
        return FitText(bytes ? FromCodePageBytes(bytes->bytes) : CodePageText(TextOf(value, from)), to);
    }
    if (IsDate(t)) {
        // Every source is first brought to milliseconds since 1900, and the target's own precision
        // is applied afterwards in one place.
        std::int64_t ms = 0;
        if (const auto* date = std::get_if<DateValue>(&value)) {
            ms = date->ms;
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            const ParsedDate parsed = ParseDateTime(*s);
            // An impossible date has its own error number and message; any other parse failure is
            // reported as a syntax error.
            if (parsed.error == msg::DateOutOfRange)
                throw Error(msg::DateOutOfRange,
                            "The conversion of a " + KindName(from) +
                                " data type to a datetime data type resulted in an out-of-range value.",
                            16);
            if (parsed.error != 0)
                throw Error(msg::DateSyntax,
                            "Conversion failed when converting date and/or time from character string.", 16);
            ms = parsed.value;
        } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
            // Numbers count days from 1900-01-01, so 2 is 1900-01-03; in the branches below a
            // fraction becomes the time of day.
            ms = *i * MsPerDay;
        } else if (const auto* d = std::get_if<double>(&value)) {
            ms = static_cast<std::int64_t>(std::llround(*d * MsPerDay));
        } else if (const auto* dec = std::get_if<DecimalValue>(&value)) {
            ms = static_cast<std::int64_t>(
                std::llround(static_cast<double>(dec->units) / static_cast<double>(Pow10(dec->scale)) * MsPerDay));
        } else {
            throw Error(msg::ConversionNotAllowed,
                        "Explicit conversion from data type " + KindName(from) + " to " + KindName(to) +
                            " is not allowed.",
                        16);
        }
        if (t == TypeKind::Date) {
            // Removes the time of day. The double modulo keeps the remainder positive, so a moment
            // before 1900 goes back to its own midnight: -1 ms becomes minus one whole day, not 0.
            ms -= ((ms % MsPerDay) + MsPerDay) % MsPerDay;
        } else if (t == TypeKind::SmallDateTime) {
            const std::int64_t minute = 60000;
            // Rounds to the nearest minute, with halves going up, and corrects negative remainders
            // as a floor: 90000 ms gives 120000, and -40000 gives -60000.
            ms = (ms + minute / 2) / minute * minute - (((ms + minute / 2) % minute) < 0 ? minute : 0);
        }
        return DateValue{ms};
    }
    if (IsBinary(t)) {
        if (const auto* b = std::get_if<BytesValue>(&value))
            return *b;
        if (const auto* s = std::get_if<std::string>(&value))
            return BytesValue{IsUnicode(from.kind) ? *s : CodePageBytes(*s)};
        if (const auto* i = std::get_if<std::int64_t>(&value)) {
            std::string bytes;
            // The stored value is an int64 whatever its T-SQL type, so the number of bytes must
            // come from `from`.
            const int size = from.kind == TypeKind::BigInt     ? 8
                             : from.kind == TypeKind::SmallInt ? 2
                             : from.kind == TypeKind::TinyInt  ? 1
                                                               : 4;
            // Writes the highest byte first: 258 as an int gives 00 00 01 02, and as a smallint 01
            // 02. The unsigned cast keeps the two's complement bits, so -1 as a smallint gives FF
            // FF.
            for (int k = size - 1; k >= 0; --k)
                bytes += static_cast<char>((static_cast<std::uint64_t>(*i) >> (8 * k)) & 0xFF);
            return BytesValue{bytes};
        }
    }
    // Reached by pairs that no branch accepted, such as bytes to an integer or a float to binary.
    throw Error(
        529, "Explicit conversion from data type " + KindName(from) + " to " + KindName(to) + " is not allowed.", 16);
}

} // namespace tsql
