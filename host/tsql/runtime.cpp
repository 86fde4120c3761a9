/*
 * Supplies the SQL functions, aggregates and collation that give SQLite T-SQL behaviour, and
 * converts values going into and out of statements. RegisterRuntime installs them on a connection,
 * which must happen before SQL naming them is prepared. Scalar calls enter through Guarded, which
 * turns exceptions into coded error texts; the aggregates report their own errors. Decimals travel
 * as bare integer units, so the SQL passes scales as separate arguments, and dates travel as
 * milliseconds counted from 1 January 1900. State that outlives one call sits in SQLite's
 * aggregate memory or in thread-local random engines.
 */
#include "tsql/runtime.h"

#include "tsql/catalog.h"
#include "tsql/compiler.h"
#include "tsql/error.h"
#include "tsql/generator.h"
#include "tsql/values.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <variant>
#include <vector>

namespace tsql {

namespace {

constexpr const char* DivideByZeroText = "Divide by zero error encountered.";

// Because it never returns, callers can write `if (!result) Overflow();` and dereference the
// optional on the next line. The default name suits decimals; integer paths pass their own, such
// as "int" or "bigint", which ends up in the message.
[[noreturn]] void Overflow(std::string_view type = "numeric")
{
    throw Error(msg::Overflow,
                "Arithmetic overflow error converting expression to data type " + std::string(type) + ".", 16);
}

// SQLite's numeric readers give 0 for NULL, so functions test this before IntArg or UnitsArg;
// otherwise a NULL would take part in the arithmetic as zero.
bool IsNullArg(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// The view points into memory that SQLite owns for the argument, so it must be copied if it is to
// outlive the call. NULL gives an empty view, so code that must tell NULL from an empty text
// checks IsNullArg first.
std::string_view TextArg(sqlite3_value* v)
{
    // The text is fetched before its byte count: sqlite3_value_text may convert the value to
    // UTF-8, and sqlite3_value_bytes then measures that converted form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return text == nullptr ? std::string_view()
                           : std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(v)));
}

std::int64_t IntArg(sqlite3_value* v)
{
    return sqlite3_value_int64(v);
}

// A decimal in its stored form (runtime.h): an INTEGER, or the BLOB of units beyond 64 bits.
Int128 UnitsArg(sqlite3_value* v)
{
    // Only a BLOB of exactly WideBytes is decoded; other storage goes through SQLite's own integer
    // conversion. The scale is not in the value, so the caller has to know it.
    if (sqlite3_value_type(v) == SQLITE_BLOB && sqlite3_value_bytes(v) == WideBytes)
        return DecodeWide(static_cast<const unsigned char*>(sqlite3_value_blob(v)));
    return sqlite3_value_int64(v);
}

// Gives a decimal in its stored form; more than 38 digits is error 8115.
void ResultUnits(sqlite3_context* ctx, Int128 units)
{
    // INTEGER is used whenever the units fit, so one number of units has one stored form, and
    // functions such as CompareDecimals can take a 64-bit path just by testing the storage class.
    if (FitsInt64(units)) {
        sqlite3_result_int64(ctx, static_cast<std::int64_t>(units));
        return;
    }
    if (!FitsDigits(units, MaxPrecision))
        Overflow();
    unsigned char bytes[WideBytes];
    EncodeWide(units, bytes);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which it must because the buffer is on this
    // function's stack.
    sqlite3_result_blob(ctx, bytes, WideBytes, SQLITE_TRANSIENT);
}

UInt128 Magnitude(Int128 value)
{
    // The cast comes before the minus sign: negating the most negative signed value would
    // overflow, while unsigned negation wraps to the right magnitude, 2^127.
    return value < 0 ? -static_cast<UInt128>(value) : static_cast<UInt128>(value);
}

// The product of two magnitudes in 256 bits, for the products and quotients whose digits leave 128 bits on the
// way to their result's scale.
struct Product {
    // The value represented is high * 2^128 + low.
    UInt128 high = 0, low = 0;
};

// Schoolbook multiplication on 64-bit halves: each partial product fits 128 bits, and they are
// added with the weights 1, 2^64, 2^64 and 2^128. For a = b = 2^64 only p11 is non-zero (it is 1),
// so the result is high = 1, low = 0.
Product MultiplyWide(UInt128 a, UInt128 b)
{
    const std::uint64_t a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
    const std::uint64_t b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
    const UInt128 p00 = static_cast<UInt128>(a0) * b0, p01 = static_cast<UInt128>(a0) * b1;
    const UInt128 p10 = static_cast<UInt128>(a1) * b0, p11 = static_cast<UInt128>(a1) * b1;
    // Adds the three 64-bit pieces that share the weight 2^64. Their sum is below 3 * 2^64, so it
    // cannot overflow, and what lies above its low 64 bits is the carry that goes into `high`.
    const UInt128 middle = (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
    Product out;
    out.low = (middle << 64) | static_cast<std::uint64_t>(p00);
    out.high = p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64);
    return out;
}

// Divides by `divisor` (below 2^127): the quotient, or nullopt when it leaves 128 bits; `remainder` is set.
std::optional<UInt128> DivideWide(Product n, UInt128 divisor, UInt128& remainder)
{
    // With an empty high half the built-in 128-bit division is enough and the bit loop is skipped.
    // Callers must have ruled out a zero divisor before this point.
    if (n.high == 0) {
        remainder = n.low % divisor;
        return n.low / divisor;
    }
    // The quotient needs more than 128 bits exactly when the high half is not below the divisor.
    // Passing this test also establishes the loop's invariant that `rest` starts below `divisor`.
    if (n.high >= divisor)
        return std::nullopt;
    UInt128 rest = n.high, quotient = 0;
    // Binary long division: each turn brings down one bit of the low half and subtracts the
    // divisor if it fits, which yields one quotient bit. `rest` stays below the divisor, and as
    // that is below 2^127 the shift cannot lose the top bit.
    for (int bit = 127; bit >= 0; --bit) {
        rest = (rest << 1) | ((n.low >> bit) & 1);
        quotient <<= 1;
        if (rest >= divisor) {
            rest -= divisor;
            quotient |= 1;
        }
    }
    remainder = rest;
    return quotient;
}

// a * b / 10^drop (or a * b * 10^-drop), rounded half away from zero or truncated; nullopt past 38 digits.
std::optional<Int128> ScaledProduct(Int128 a, Int128 b, int drop, bool truncate)
{
    // Factors of 64 bits: the product fits 128 bits as it is.
    if (FitsInt64(a) && FitsInt64(b) && drop >= 0 && drop <= MaxPrecision) {
        // Two 64-bit factors give at most 2^126, about 8.5e37, which is under both the signed
        // 128-bit limit and 10^38.
        const Int128 product = a * b;
        if (drop == 0)
            return FitsDigits(product, MaxPrecision) ? std::optional<Int128>(product) : std::nullopt;
        const Int128 divisor = Pow10(drop);
        Int128 quotient = product / divisor;
        const Int128 remainder = product % divisor;
        // Asks whether twice the remainder reaches the divisor, written without doubling because
        // that could overflow near 10^38. The remainder has the product's sign, hence the mirrored
        // test below. For 25 * 5 with drop 1: 125 / 10 is 12 remainder 5, and 5 >= 10 - 5 makes it
        // 13.
        if (!truncate && remainder >= divisor - remainder)
            ++quotient;
        else if (!truncate && -remainder >= divisor + remainder)
            --quotient;
        return quotient;
    }
    // The long path works on magnitudes and puts the sign back at the end, so rounding the
    // magnitude up is rounding away from zero.
    const bool negative = (a < 0) != (b < 0);
    Product product = MultiplyWide(Magnitude(a), Magnitude(b));
    UInt128 result = 0;
    if (drop > 0) {
        if (drop > MaxPrecision)
            return Int128{0};
        const auto divisor = static_cast<UInt128>(Pow10(drop));
        UInt128 remainder = 0;
        const auto quotient = DivideWide(product, divisor, remainder);
        if (!quotient)
            return std::nullopt;
        result = *quotient;
        if (!truncate && remainder >= divisor - remainder)
            ++result;
    } else {
        // Raising the scale only makes the product larger, so one that already needs more than 128
        // bits cannot come down to 38 digits.
        if (product.high != 0)
            return std::nullopt;
        result = product.low;
        for (int i = drop; i < 0; ++i) {
            if (result > static_cast<UInt128>(Pow10(MaxPrecision)))
                return std::nullopt;
            result *= 10;
        }
    }
    // 10^38 is the first number with 39 digits. The test is made on the unsigned magnitude, before
    // the casts below, because a larger value might not fit the signed type.
    if (result >= static_cast<UInt128>(Pow10(MaxPrecision)))
        return std::nullopt;
    return negative ? -static_cast<Int128>(result) : static_cast<Int128>(result);
}

void ResultText(sqlite3_context* ctx, const std::string& text)
{
    sqlite3_result_text(ctx, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

SqlType TypeFrom(int kind, int length, int precision, int scale)
{
    return SqlType{static_cast<TypeKind>(kind), length, precision, scale};
}

// A value kept in SQLite as the type keeps it (see runtime.h).
Value ReadStored(sqlite3_value* v, const SqlType& type, int scale, bool approx)
{
    // The storage class is read before the value is, since the same declared type can arrive in
    // several forms: a decimal may be units, a REAL or a text. The declared kind then decides how
    // that form is understood.
    const int storage = sqlite3_value_type(v);
    if (storage == SQLITE_NULL)
        return Value{};
    const TypeKind kind = type.kind;
    if (IsInteger(kind))
        return storage == SQLITE_FLOAT ? Value{static_cast<std::int64_t>(sqlite3_value_double(v))}
                                       : Value{sqlite3_value_int64(v)};
    if (kind == TypeKind::Decimal || kind == TypeKind::Money || kind == TypeKind::SmallMoney) {
        // With `approx`, or for REAL storage, the value is the number itself and not scaled units,
        // so it is returned as a double and `scale` is left out. 12.5 stays 12.5, whereas the
        // units 1250 at scale 2 become a DecimalValue.
        if (approx || storage == SQLITE_FLOAT)
            return sqlite3_value_double(v);
        if (storage == SQLITE_TEXT)
            return std::string(TextArg(v));
        return DecimalValue{UnitsArg(v), scale};
    }
    if (kind == TypeKind::Float || kind == TypeKind::Real)
        return sqlite3_value_double(v);
    if (IsDate(kind))
        return storage == SQLITE_TEXT ? Value{std::string(TextArg(v))} : Value{DateValue{sqlite3_value_int64(v)}};
    if (IsBinary(kind)) {
        // SQLite gives a null pointer for an empty BLOB; the substitute pointer keeps the
        // std::string constructor valid, with a length of zero.
        const auto* data = static_cast<const char*>(sqlite3_value_blob(v));
        return BytesValue{std::string(data == nullptr ? "" : data, static_cast<std::size_t>(sqlite3_value_bytes(v)))};
    }
    // Without a declared type, the storage class alone picks the kind of value; a BLOB falls to
    // the text case here.
    if (kind == TypeKind::Null) {
        switch (storage) {
        case SQLITE_INTEGER: return sqlite3_value_int64(v);
        case SQLITE_FLOAT: return sqlite3_value_double(v);
        default: return std::string(TextArg(v));
        }
    }
    return std::string(TextArg(v));
}

// The natural type of a value read without its declared one (the generic conversion's source).
SqlType SourceType(const SqlType& declared, const Value& value)
{
    // ReadStored may hand back a text for a value declared as a number or a date. Such a text is
    // described as varchar of the largest length, so that ConvertValue treats it as text to be
    // parsed and does not take it for a value already in the declared type.
    if (declared.kind == TypeKind::Null)
        return TypeOfValue(value);
    if (std::holds_alternative<std::string>(value) && !IsText(declared.kind))
        return VarCharType(MaxLength);
    return declared;
}

void ResultValue(sqlite3_context* ctx, const Value& value, const SqlType& type)
{
    if (IsNull(value)) {
        sqlite3_result_null(ctx);
    } else if (const auto* i = std::get_if<std::int64_t>(&value)) {
        sqlite3_result_int64(ctx, *i);
    } else if (const auto* d = std::get_if<double>(&value)) {
        sqlite3_result_double(ctx, *d);
    } else if (const auto* dec = std::get_if<DecimalValue>(&value)) {
        // Stored units carry no scale of their own, so they are brought to the scale this type is
        // stored at. Units left at the value's own scale would be read later with the point in the
        // wrong place.
        const auto units = Rescale(dec->units, dec->scale, StorageScale(type));
        if (!units)
            Overflow();
        ResultUnits(ctx, *units);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
        ResultText(ctx, *s);
    } else if (const auto* date = std::get_if<DateValue>(&value)) {
        sqlite3_result_int64(ctx, date->ms);
    } else if (const auto* bytes = std::get_if<BytesValue>(&value)) {
        sqlite3_result_blob(ctx, bytes->bytes.data(), static_cast<int>(bytes->bytes.size()), SQLITE_TRANSIENT);
    }
}

// Every runtime function reports the server's errors as "tsql:<number>:<text>".
template <void (*F)(sqlite3_context*, int, sqlite3_value**)>
void Guarded(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // SQLite is C code and an exception must not unwind through it, so both handlers turn the
    // exception into an error result. F is a template argument, which makes each instantiation a
    // plain function pointer that SQLite can call directly.
    try {
        F(ctx, argc, argv);
    } catch (const Error& error) {
        const std::string text = RuntimeErrorText(error.Number(), error.Text());
        // SQLite copies the message, so the local string may be destroyed on return.
        sqlite3_result_error(ctx, text.c_str(), static_cast<int>(text.size()));
    } catch (const std::exception& error) {
        const std::string text = RuntimeErrorText(msg::InternalError, error.what());
        sqlite3_result_error(ctx, text.c_str(), static_cast<int>(text.size()));
    }
}

// `length` counts characters, not bytes; ByteOffset finds where to cut, so a multi-byte character
// is not split. A negative length means neither cutting nor padding. "ab" with length 5 and `pad`
// becomes "ab" followed by three spaces.
std::string Truncate(std::string_view text, std::int64_t length, bool pad)
{
    std::string out(text);
    if (length >= 0 && CharCount(out) > length)
        out.resize(ByteOffset(out, length));
    if (pad && length >= 0) {
        const std::int64_t count = CharCount(out);
        if (count < length)
            out.append(static_cast<std::size_t>(length - count), ' ');
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------------
// Conversions

void Cast(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The arguments are the value, its kind, its scale and whether it is approximate, then the
    // target's kind, length, precision and scale, and last whether the result goes into a column.
    // The order must match the SQL that calls this.
    const SqlType from = TypeFrom(sqlite3_value_int(argv[1]), 0, 38, sqlite3_value_int(argv[2]));
    const bool approx = sqlite3_value_int(argv[3]) != 0;
    const SqlType to = TypeFrom(sqlite3_value_int(argv[4]), sqlite3_value_int(argv[5]), sqlite3_value_int(argv[6]),
                                sqlite3_value_int(argv[7]));
    const bool forColumn = sqlite3_value_int(argv[8]) != 0;
    const Value value = ReadStored(argv[0], from, from.scale, approx);
    if (IsNull(value)) {
        sqlite3_result_null(ctx);
        return;
    }
    const SqlType source = SourceType(from, value);
    Value converted = ConvertValue(value, source, to);
    // Storing into a column refuses a text that is too long, where a plain conversion may just
    // shorten it. Trailing spaces don't count: 'abc  ' passes for a length of 3 and 'abcd' is an
    // error. The check measures the original text because the converted one may already be cut,
    // and it is skipped for sources that were not text.
    if (forColumn && IsText(to.kind) && to.length != MaxLength) {
        const auto* text = std::get_if<std::string>(&converted);
        const std::string original = std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : "";
        if (text != nullptr && !original.empty() && CharCount(TrimRight(original)) > to.length)
            throw Error(msg::Truncated, "String or binary data would be truncated.", 16);
    }
    ResultValue(ctx, converted, to);
}

// Makes a text fit a length or fails, unlike Cut, which shortens without an error. After the check
// anything beyond `length` can only be trailing spaces, so Truncate loses nothing else: 'ab  ' at
// length 3 becomes 'ab '.
void Fit(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string_view text = TextArg(argv[0]);
    const std::int64_t length = IntArg(argv[1]);
    if (CharCount(TrimRight(text)) > length)
        throw Error(msg::Truncated, "String or binary data would be truncated.", 16);
    ResultText(ctx, Truncate(text, length, IntArg(argv[2]) != 0));
}

void Cut(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    ResultText(ctx, Truncate(TextArg(argv[0]), IntArg(argv[1]), IntArg(argv[2]) != 0));
}

// Turns a whole number into units by rescaling from scale 0: 7 at scale 2 becomes 700.
void Scale(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto result = Rescale(UnitsArg(argv[0]), 0, static_cast<int>(IntArg(argv[1])));
    if (!result)
        Overflow();
    ResultUnits(ctx, *result);
}

void RescaleFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto result =
        Rescale(UnitsArg(argv[0]), static_cast<int>(IntArg(argv[1])), static_cast<int>(IntArg(argv[2])));
    if (!result)
        Overflow();
    ResultUnits(ctx, *result);
}

void CheckPrecision(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // The value is checked and then handed back untouched, so its stored form does not change. The
    // second argument is the number of digits allowed, counted on the units and so including those
    // after the point.
    const Int128 units = UnitsArg(argv[0]);
    if (!FitsDigits(units, static_cast<int>(IntArg(argv[1]))))
        throw Error(msg::Overflow, "Arithmetic overflow error converting numeric to data type numeric.", 16);
    sqlite3_result_value(ctx, argv[0]);
}

// A REAL to scaled units, through its shortest decimal text so that it rounds on the digits it shows.
std::optional<Int128> RealToUnits(double value, int scale, bool truncate)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Working from the text avoids errors of the binary form. 1.005 is held as slightly less than
    // that, so multiplying by 100 and rounding could give 100, while its digits "1.005" at scale 2
    // round to 101.
    std::string text = FormatFloat(value);
    if (text.find_first_of("eE") != std::string::npos) {
        // A text with an exponent is scaled arithmetically in long double instead. The bound is
        // tested before the cast, since converting an out-of-range floating value to an integer is
        // undefined.
        const long double scaled = static_cast<long double>(value) * static_cast<long double>(Pow10(scale));
        const long double rounded = truncate ? std::trunc(scaled) : std::round(scaled);
        if (std::fabs(rounded) >= 1e38L)
            return std::nullopt;
        return static_cast<Int128>(rounded);
    }
    // Cutting the surplus digits off the text first leaves ParseDecimal nothing to round: 2.349 at
    // scale 2 is cut to "2.34".
    if (truncate) {
        const auto dot = text.find('.');
        if (dot != std::string::npos && text.size() - dot - 1 > static_cast<std::size_t>(scale))
            text.resize(dot + 1 + static_cast<std::size_t>(scale));
    }
    return ParseDecimal(text, scale);
}

void RealToDecimal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto units =
        RealToUnits(sqlite3_value_double(argv[0]), static_cast<int>(IntArg(argv[1])), IntArg(argv[2]) != 0);
    if (!units)
        Overflow();
    ResultUnits(ctx, *units);
}

// ---------------------------------------------------------------------------------------------------------------
// Arithmetic

// Sums and differences of decimals at one scale: in 64 bits while they fit, else in 128.
template <bool (*Op64)(std::int64_t, std::int64_t, std::int64_t*), bool (*Op128)(Int128, Int128, Int128*)>
void DecimalAddition(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The instantiations for + and - share this body. Both operands must already be at one scale,
    // because only their units are combined.
    if (IsNullArg(argv[0]) || IsNullArg(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
        std::int64_t out = 0;
        // The operators return true on overflow, so a 64-bit result is used only if it is exact.
        // Otherwise control falls through and the sum is worked out again in 128 bits: the largest
        // 64-bit integer plus 1 ends up as a wide BLOB.
        if (!Op64(IntArg(argv[0]), IntArg(argv[1]), &out)) {
            sqlite3_result_int64(ctx, out);
            return;
        }
    }
    Int128 out = 0;
    // Two 38-digit values can add up to more than a signed 128-bit integer holds, so overflow is
    // tested here; ResultUnits then rejects sums that fit 128 bits but have more than 38 digits.
    if (Op128(UnitsArg(argv[0]), UnitsArg(argv[1]), &out))
        Overflow();
    ResultUnits(ctx, out);
}

bool Add64(std::int64_t a, std::int64_t b, std::int64_t* out)
{
    return __builtin_add_overflow(a, b, out);
}
bool Sub64(std::int64_t a, std::int64_t b, std::int64_t* out)
{
    return __builtin_sub_overflow(a, b, out);
}
bool Add128(Int128 a, Int128 b, Int128* out)
{
    return __builtin_add_overflow(a, b, out);
}
bool Sub128(Int128 a, Int128 b, Int128* out)
{
    return __builtin_sub_overflow(a, b, out);
}

void NegateDecimal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    ResultUnits(ctx, -UnitsArg(argv[0]));
}

// A product at the result's scale: (units a at scale sa) * (units b at scale sb) at scale `target`, rounded.
void Multiply(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Positions 0 and 2 are the operands and may be NULL; 1, 3 and 4 are scales.
    for (int i : {0, 2})
        if (IsNullArg(argv[i])) {
            sqlite3_result_null(ctx);
            return;
        }
    const int scale = static_cast<int>(IntArg(argv[1]) + IntArg(argv[3]));
    const int target = static_cast<int>(IntArg(argv[4]));
    // The raw product has the sum of both scales, and the difference from the target is what must
    // be dropped. 1.50 * 2.5 is 150 at scale 2 times 25 at scale 1: 3750 at scale 3, which for
    // target 2 drops one digit and gives 375, or 3.75.
    const auto result = ScaledProduct(UnitsArg(argv[0]), UnitsArg(argv[2]), scale - target, false);
    if (!result)
        Overflow();
    ResultUnits(ctx, *result);
}

// A quotient worked out in decimal digits to the result's scale `target`, the digits beyond it dropped:
// (a / 10^sa) / (b / 10^sb) = a * 10^(target - sa + sb) / b units.
void DecimalDivide(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    for (int i : {0, 2})
        if (IsNullArg(argv[i])) {
            sqlite3_result_null(ctx);
            return;
        }
    const Int128 divisor = UnitsArg(argv[2]);
    if (divisor == 0)
        throw Error(msg::DivideByZero, DivideByZeroText, 16);
    const Int128 dividend = UnitsArg(argv[0]);
    // Traced for 10.00 / 3 with target 6: the units are 1000 at scale 2 and 3 at scale 0, so the
    // shift is 6 - 2 + 0 = 4. Then 1000 * 10^4 / 3 = 3333333, which reads as 3.333333.
    const int shift = static_cast<int>(IntArg(argv[4]) - IntArg(argv[1]) + IntArg(argv[3]));
    const bool negative = (dividend < 0) != (divisor < 0);
    UInt128 quotient = 0;
    if (shift >= 0) {
        if (shift > 2 * MaxPrecision)
            Overflow();
        // The dividend times 10^shift, in two steps where the power leaves 38 digits.
        Product scaled = MultiplyWide(Magnitude(dividend), static_cast<UInt128>(Pow10(std::min(shift, MaxPrecision))));
        // The first step used 38 powers of ten and the rest are applied here. MultiplyWide takes
        // 128-bit factors, so the first product has to fit its low half.
        if (shift > MaxPrecision) {
            if (scaled.high != 0)
                Overflow();
            scaled = MultiplyWide(scaled.low, static_cast<UInt128>(Pow10(shift - MaxPrecision)));
        }
        UInt128 remainder = 0;
        const auto result = DivideWide(scaled, Magnitude(divisor), remainder);
        if (!result)
            Overflow();
        quotient = *result;
    } else {
        // The divisor times 10^-shift: a quotient below one unit when that leaves 128 bits.
        const Product scaled =
            MultiplyWide(Magnitude(divisor), static_cast<UInt128>(Pow10(std::min(-shift, MaxPrecision))));
        // If the scaled divisor leaves 128 bits it exceeds any dividend, so the quotient is 0, and
        // a shift beyond 38 digits has the same effect. In the remaining case scaled.low cannot be
        // zero, as a zero divisor was refused above.
        quotient = scaled.high != 0 || -shift > MaxPrecision ? 0 : Magnitude(dividend) / scaled.low;
    }
    // The bound is tested on the unsigned quotient, because a value past 2^127 would change its
    // sign in the casts below.
    if (quotient >= static_cast<UInt128>(Pow10(MaxPrecision)))
        Overflow();
    ResultUnits(ctx, negative ? -static_cast<Int128>(quotient) : static_cast<Int128>(quotient));
}

void AbsoluteDecimal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const Int128 units = UnitsArg(argv[0]);
    ResultUnits(ctx, units < 0 ? -units : units);
}

// A decimal (units, scale) as a float: the nearest double to its digits, through their text.
void DecimalToReal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // Converting the units and then dividing by a power of ten could round twice once the units
    // pass 2^53; strtod reads all the digits and rounds once.
    sqlite3_result_double(
        ctx, std::strtod(FormatDecimal(UnitsArg(argv[0]), static_cast<int>(IntArg(argv[1]))).c_str(), nullptr));
}

// The remainder of decimals at one scale.
void DecimalModulo(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0]) || IsNullArg(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const Int128 divisor = UnitsArg(argv[1]);
    if (divisor == 0)
        throw Error(msg::DivideByZero, DivideByZeroText, 16);
    // The remainder takes the sign of the dividend, as C++ division truncates towards zero: -7 % 3
    // gives -1.
    ResultUnits(ctx, UnitsArg(argv[0]) % divisor);
}

// -1, 0 or 1 as decimals at one scale compare; what a comparison of values that may leave 64 bits uses.
void CompareDecimals(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0]) || IsNullArg(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    // SQLite's own comparison would put every BLOB after every INTEGER, so a wide negative number
    // would rank above 1. Comparing decoded units avoids that; when both are INTEGER no decoding
    // is needed.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
        const std::int64_t a = IntArg(argv[0]), b = IntArg(argv[1]);
        sqlite3_result_int(ctx, a < b ? -1 : a > b ? 1 : 0);
        return;
    }
    const Int128 a = UnitsArg(argv[0]), b = UnitsArg(argv[1]);
    sqlite3_result_int(ctx, a < b ? -1 : a > b ? 1 : 0);
}

// A key that sorts as the decimal does: its units in the wide form, whatever their size.
void DecimalOrderKey(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    unsigned char bytes[WideBytes];
    // Small values are widened as well. If they stayed INTEGER, a sort over mixed keys would go by
    // storage class first and not by value.
    EncodeWide(UnitsArg(argv[0]), bytes);
    sqlite3_result_blob(ctx, bytes, WideBytes, SQLITE_TRANSIENT);
}

void FloatDivide(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0]) || IsNullArg(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const double divisor = sqlite3_value_double(argv[1]);
    if (divisor == 0)
        throw Error(msg::DivideByZero, DivideByZeroText, 16);
    sqlite3_result_double(ctx, sqlite3_value_double(argv[0]) / divisor);
}

void FloatModulo(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0]) || IsNullArg(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const double divisor = sqlite3_value_double(argv[1]);
    if (divisor == 0)
        throw Error(msg::DivideByZero, DivideByZeroText, 16);
    // std::fmod keeps the dividend's sign, so float and decimal remainders agree: -7.5 modulo 2 is
    // -1.5.
    sqlite3_result_double(ctx, std::fmod(sqlite3_value_double(argv[0]), divisor));
}

void IntegerDivide(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0]) || IsNullArg(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::int64_t a = IntArg(argv[0]), b = IntArg(argv[1]);
    if (b == 0)
        throw Error(msg::DivideByZero, DivideByZeroText, 16);
    // This is the one 64-bit quotient that does not fit: the negated minimum is one more than the
    // maximum. In C++ the division would be undefined, so it is reported as an overflow first.
    if (a == INT64_MIN && b == -1)
        Overflow("bigint");
    sqlite3_result_int64(ctx, a / b);
}

void IntegerModulo(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0]) || IsNullArg(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::int64_t a = IntArg(argv[0]), b = IntArg(argv[1]);
    if (b == 0)
        throw Error(msg::DivideByZero, DivideByZeroText, 16);
    // The remainder by -1 is 0 for any number, but computing INT64_MIN % -1 is undefined, so that
    // divisor never reaches the operator.
    sqlite3_result_int64(ctx, b == -1 ? 0 : a % b);
}

// Narrows a 64-bit result to the range of its T-SQL kind. Kinds not listed pass through unchanged;
// for bigint the 64-bit overflow test of the caller is the range check.
std::int64_t CheckKind(std::int64_t value, int kind)
{
    switch (static_cast<TypeKind>(kind)) {
    case TypeKind::Int:
        if (value < INT32_MIN || value > INT32_MAX)
            Overflow("int");
        break;
    case TypeKind::SmallInt:
        if (value < -32768 || value > 32767)
            Overflow("smallint");
        break;
    case TypeKind::TinyInt:
        if (value < 0 || value > 255)
            Overflow("tinyint");
        break;
    default: break;
    }
    return value;
}

// Computes in 64 bits first and applies the range of the result kind afterwards. For int operands
// 2147483647 + 1 = 2147483648 is exact here and is then refused by CheckKind as an int overflow.
template <bool (*Op)(std::int64_t, std::int64_t, std::int64_t*)>
void IntegerOp(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0]) || IsNullArg(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    std::int64_t out = 0;
    if (Op(IntArg(argv[0]), IntArg(argv[1]), &out))
        Overflow("bigint");
    sqlite3_result_int64(ctx, CheckKind(out, static_cast<int>(IntArg(argv[2]))));
}

bool AddOp(std::int64_t a, std::int64_t b, std::int64_t* out)
{
    return __builtin_add_overflow(a, b, out);
}
bool SubOp(std::int64_t a, std::int64_t b, std::int64_t* out)
{
    return __builtin_sub_overflow(a, b, out);
}
bool MulOp(std::int64_t a, std::int64_t b, std::int64_t* out)
{
    return __builtin_mul_overflow(a, b, out);
}

// tsql_chain(steps, v0, v1, ...): v0 op v1 op v2 ... left to right, each step as Arithmetic would compile it
// (generator.cpp, ArithmeticChain), so that a long chain needs no nested calls. A step is "i,op,kind" (integers
// of a result kind), "d,op,fa,s" (decimals: the value so far from scale fa to s, the operand at s), "m,fa,fb,t"
// (a decimal product at scale t), "f,op,form,scale" (floats: the value so far made one by FloatForm) or "c" (texts
// joined).
void Chain(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // One NULL operand makes the whole chain NULL, and this is settled before any step runs. As a
    // result, an overflow or a malformed step goes unreported when some operand is NULL.
    for (int i = 1; i < argc; ++i)
        if (IsNullArg(argv[i])) {
            sqlite3_result_null(ctx);
            return;
        }
    // The running value. Integers and decimals share the Int128 alternative, so it does not record
    // its scale; each step has to state the scale it expects.
    std::variant<Int128, double, std::string> so;
    switch (sqlite3_value_type(argv[1])) {
    case SQLITE_FLOAT: so = sqlite3_value_double(argv[1]); break;
    case SQLITE_TEXT: so = std::string(TextArg(argv[1])); break;
    // INTEGER and wide BLOB operands both become units here; for a plain integer the units are the
    // value itself.
    default: so = UnitsArg(argv[1]); break;
    }
    // Steps that need an exact number read the running value through this, so a step list that
    // does not match the operands ends in an error and not in a misread variant.
    const auto units = [&] {
        if (const auto* value = std::get_if<Int128>(&so))
            return *value;
        throw Error(msg::InternalError, "A chain of operators met a value of another kind.");
    };
    std::string_view steps = TextArg(argv[0]);
    for (int i = 2; i < argc; ++i) {
        // Steps are separated by one space and fields by commas. Step i - 2 belongs to operand i,
        // so the list needs one step fewer than there are values; `steps` shrinks by one step each
        // turn.
        const auto end = steps.find(' ');
        std::vector<std::string_view> fields;
        for (std::string_view step = steps.substr(0, end); !step.empty();) {
            const auto comma = step.find(',');
            fields.push_back(step.substr(0, comma));
            step = comma == std::string_view::npos ? std::string_view() : step.substr(comma + 1);
        }
        steps = end == std::string_view::npos ? std::string_view() : steps.substr(end + 1);
        if (fields.empty())
            throw Error(msg::InternalError, "A chain of operators lacks a step.");
        // Reads a numeric field and treats a missing or non-numeric one as an internal error.
        // Indexes count from the step's letter at 0.
        const auto number = [&](std::size_t index) {
            int value = 0;
            if (index >= fields.size() ||
                std::from_chars(fields[index].data(), fields[index].data() + fields[index].size(), value).ec !=
                    std::errc())
                throw Error(msg::InternalError, "A chain of operators has a wrong step.");
            return value;
        };
        // The operator is the second field's first character. A product step has a scale in that
        // field, but it does not look at `op`.
        const char op = fields.size() > 1 && !fields[1].empty() ? fields[1][0] : ' ';
        sqlite3_value* b = argv[i];
        switch (fields[0].empty() ? ' ' : fields[0][0]) {
        case 'i': {
            // Anything other than + or - multiplies, as in IntegerOp, and the result is checked
            // against the kind of this step. Intermediate results therefore overflow exactly where
            // nested calls would.
            const std::int64_t x = static_cast<std::int64_t>(units()), y = IntArg(b);
            std::int64_t out = 0;
            if (op == '+' ? AddOp(x, y, &out) : op == '-' ? SubOp(x, y, &out) : MulOp(x, y, &out))
                Overflow("bigint");
            so = Int128{CheckKind(out, number(2))};
            break;
        }
        case 'd': {
            // Only the running value is rescaled; the operand must already be at the new scale.
            // For "d,+,2,4" a running 150 (1.50) becomes 15000, and adding an operand of 25
            // (0.0025) leaves 15025, or 1.5025.
            const auto x = Rescale(units(), number(2), number(3));
            Int128 out = 0;
            if (!x || (op == '+' ? Add128(*x, UnitsArg(b), &out) : Sub128(*x, UnitsArg(b), &out)) ||
                !FitsDigits(out, MaxPrecision))
                Overflow();
            so = out;
            break;
        }
        case 'm': {
            // Both scales and the target come from the step, so the digits to drop are worked out
            // as in Multiply.
            const auto out = ScaledProduct(units(), UnitsArg(b), number(1) + number(2) - number(3), false);
            if (!out || !FitsDigits(*out, MaxPrecision))
                Overflow();
            so = *out;
            break;
        }
        case 'f': {
            double x = 0;
            // The scale is read before the form is known, so even forms that ignore it must carry
            // a fourth field.
            const int scale = number(3);
            // Form 0 takes a running float as it is, or units as a plain number; 1 goes through a
            // 64-bit integer; 2 divides the units by a power of ten; other forms convert through
            // the decimal's text, as DecimalToReal does. Form 0 is the only one that accepts a
            // running value that is already a float.
            switch (number(2)) {
            case 0: x = std::holds_alternative<double>(so) ? std::get<double>(so) : static_cast<double>(units()); break;
            case 1: x = static_cast<double>(static_cast<std::int64_t>(units())); break;
            case 2:
                x = static_cast<double>(static_cast<std::int64_t>(units())) / static_cast<double>(Pow10(scale));
                break;
            default: x = std::strtod(FormatDecimal(units(), scale).c_str(), nullptr); break;
            }
            const double y = sqlite3_value_double(b);
            so = op == '+' ? x + y : op == '-' ? x - y : x * y;
            break;
        }
        case 'c':
            // Appends in place, so a long concatenation does not copy the whole text at each step.
            // The running value must be a text from the first operand on, since no step turns a
            // number into one.
            if (auto* text = std::get_if<std::string>(&so))
                text->append(TextArg(b));
            else
                throw Error(msg::InternalError, "A chain of operators joins a text to a number.");
            break;
        default: throw Error(msg::InternalError, "A chain of operators has a wrong step.");
        }
    }
    if (const auto* value = std::get_if<Int128>(&so))
        ResultUnits(ctx, *value);
    else if (const auto* real = std::get_if<double>(&so))
        sqlite3_result_double(ctx, *real);
    else {
        const auto& text = std::get<std::string>(so);
        sqlite3_result_text(ctx, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
}

// Passes a value through after checking that it lies in the int range.
void IntResult(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, CheckKind(IntArg(argv[0]), static_cast<int>(TypeKind::Int)));
}

// ROUND(units at scale, digits, truncate, digits of the type): the same scale, rounded half away from zero.
void Round(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0]) || IsNullArg(argv[2])) {
        sqlite3_result_null(ctx);
        return;
    }
    const Int128 units = UnitsArg(argv[0]);
    const int scale = static_cast<int>(IntArg(argv[1]));
    const std::int64_t digits = IntArg(argv[2]);
    const bool truncate = !IsNullArg(argv[3]) && IntArg(argv[3]) != 0;
    // The number of trailing digits to clear. It is zero or negative when more digits are asked
    // for than the scale has, and then the value returns unchanged. Negative `digits` reach left
    // of the point: scale 0 with digits -2 gives a drop of 2.
    const std::int64_t drop = scale - digits;
    if (drop <= 0) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    // Pow10 is not asked for more than 38 digits; clearing more than a decimal can have leaves
    // zero.
    if (drop > MaxPrecision) {
        sqlite3_result_int64(ctx, 0);
        return;
    }
    const Int128 factor = Pow10(static_cast<int>(drop));
    Int128 kept = units / factor;
    if (!truncate) {
        // 12.345 is 12345 at scale 3. Rounded to 2 digits the factor is 10: 1234 remainder 5, and
        // 5 >= 10 - 5 gives 1235. Rounded to 1 digit the factor is 100: 123 remainder 45, which is
        // below 55, so 123 stays.
        const Int128 rest = units % factor;
        if (rest >= factor - rest)
            ++kept;
        else if (-rest >= factor + rest)
            --kept;
    }
    Int128 result = 0;
    // Multiplying back restores the scale, so the result has zeros where digits were dropped.
    // Rounding can add a digit: 9.9 as decimal(2,1) rounded to 0 digits is 100 units, three digits
    // where two are allowed, and so an overflow.
    if (__builtin_mul_overflow(kept, factor, &result) || !FitsDigits(result, static_cast<int>(IntArg(argv[4]))))
        Overflow();
    ResultUnits(ctx, result);
}

void RoundFloat(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0]) || IsNullArg(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const double value = sqlite3_value_double(argv[0]);
    const std::int64_t digits = IntArg(argv[1]);
    const bool truncate = !IsNullArg(argv[2]) && IntArg(argv[2]) != 0;
    // Up to 15 digits the rounding goes through decimal units, so that it acts on the digits the
    // number shows. When the units would not fit, RealToUnits gives nothing and the code below
    // takes over.
    if (digits >= 0 && digits <= 15) {
        if (const auto units = RealToUnits(value, static_cast<int>(digits), truncate)) {
            sqlite3_result_double(ctx,
                                  static_cast<double>(*units) / static_cast<double>(Pow10(static_cast<int>(digits))));
            return;
        }
    }
    if (digits > 15 || !std::isfinite(value)) {
        sqlite3_result_double(ctx, value); // no digit a double holds is dropped
        return;
    }
    // Beyond this the power of ten would overflow a double, and no finite double is large enough
    // to round to anything but zero.
    if (digits < -308) {
        sqlite3_result_double(ctx, 0.0);
        return;
    }
    // Left of the point: divide by the power of ten, so that it stays exact.
    const double factor = std::pow(10.0, static_cast<double>(-digits));
    // 1250 with digits -2 is divided by 100 to give 12.5, which rounds to 13 and comes back as
    // 1300.
    const double scaled = value / factor;
    sqlite3_result_double(ctx, (truncate ? std::trunc(scaled) : std::round(scaled)) * factor);
}

// The result is in whole units at scale 0, not at the scale of the argument, so the SQL around it
// must treat it as such.
template <bool Ceiling>
void FloorDecimal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const Int128 units = UnitsArg(argv[0]);
    const Int128 factor = Pow10(static_cast<int>(IntArg(argv[1])));
    // Integer division drops the fraction towards zero, which is right for only one sign in each
    // direction; the two tests below correct the other. -1.5 is -15 / 10: whole -1, rest -5, so
    // the floor becomes -2 and the ceiling stays -1.
    Int128 whole = units / factor;
    const Int128 rest = units % factor;
    if (Ceiling && rest > 0)
        ++whole;
    if (!Ceiling && rest < 0)
        --whole;
    ResultUnits(ctx, whole);
}

// Wraps a function on doubles. Domain and range errors show up as NaN or infinity, such as the
// square root of -1 or the exponential of 1000, and are reported as an error rather than returned.
template <double (*F)(double)>
void Math(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const double result = F(sqlite3_value_double(argv[0]));
    if (!std::isfinite(result))
        throw Error(msg::InvalidFloat, "An invalid floating point operation occurred.", 16);
    sqlite3_result_double(ctx, result);
}

// The one-argument functions of Math, each the standard library's on a double.
constexpr double (*Square)(double) = [](double x) { return x * x; };
constexpr double (*FloorOf)(double) = [](double x) { return std::floor(x); };
constexpr double (*CeilOf)(double) = [](double x) { return std::ceil(x); };
constexpr double (*SqrtOf)(double) = [](double x) { return std::sqrt(x); };
constexpr double (*ExpOf)(double) = [](double x) { return std::exp(x); };
constexpr double (*Log10Of)(double) = [](double x) { return std::log10(x); };
constexpr double (*SinOf)(double) = [](double x) { return std::sin(x); };
constexpr double (*CosOf)(double) = [](double x) { return std::cos(x); };
constexpr double (*TanOf)(double) = [](double x) { return std::tan(x); };
constexpr double (*AtanOf)(double) = [](double x) { return std::atan(x); };

void Log(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (IsNullArg(argv[0]) || (argc > 1 && IsNullArg(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    double result = std::log(sqlite3_value_double(argv[0]));
    // The second argument is the base, applied as log(x) / log(base). Base 1 divides by zero, and
    // the test for a finite result below catches it.
    if (argc > 1)
        result /= std::log(sqlite3_value_double(argv[1]));
    if (!std::isfinite(result))
        throw Error(msg::InvalidFloat, "An invalid floating point operation occurred.", 16);
    sqlite3_result_double(ctx, result);
}

void Power(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0]) || IsNullArg(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const double result = std::pow(sqlite3_value_double(argv[0]), sqlite3_value_double(argv[1]));
    if (!std::isfinite(result))
        throw Error(msg::InvalidFloat, "An invalid floating point operation occurred.", 16);
    sqlite3_result_double(ctx, result);
}

void Rand(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // One engine per thread, so there is no locking. It lives on between calls, so a seed also
    // fixes the numbers that later calls without a seed return on the same thread.
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    if (argc > 0 && !IsNullArg(argv[0]))
        engine.seed(static_cast<std::uint64_t>(IntArg(argv[0])));
    sqlite3_result_double(ctx, std::uniform_real_distribution<double>(0.0, 1.0)(engine));
}

// ---------------------------------------------------------------------------------------------------------------
// Text

// Code points of a UTF-8 text, and back.
std::u32string Decode(std::string_view text)
{
    // The decoding is lenient and never fails: a stray continuation byte becomes a character of
    // its own value, and a sequence cut off at the end uses the bytes that are there.
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t cp = c;
        int extra = 0;
        if (c >= 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else if (c >= 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if (c >= 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        }
        ++i;
        // Each continuation byte adds six bits. For the bytes C3 A9 the lead byte leaves 3, and 3
        // * 64 + 0x29 = 233, the code point of é.
        for (int k = 0; k < extra && i < text.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        out += cp;
    }
    return out;
}

std::string Encode(std::u32string_view text)
{
    std::string out;
    // Builds the bytes the other way round from Decode: 233 is below 0x800, so it becomes 0xC0 | 3
    // and 0x80 | 0x29, that is C3 A9.
    for (char32_t cp : text) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Each character folded as comparisons fold it, one for one.
std::vector<std::string> FoldedChars(const std::u32string& text)
{
    // One entry per character keeps an index in the result equal to a position in the text, even
    // if folding changes a character's length. Replace and CharIndex use the indexes they find on
    // the unfolded text.
    std::vector<std::string> out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c == U' ') {
            out.emplace_back(" ");
            continue;
        }
        out.push_back(FoldText(Encode(std::u32string_view(&c, 1))));
    }
    return out;
}

// Where `needle` starts in `hay` at or after `from` (characters, 0-based), comparing as the collation does.
std::ptrdiff_t FindFolded(const std::vector<std::string>& hay, const std::vector<std::string>& needle, std::size_t from)
{
    // An empty needle is never found, so CHARINDEX of an empty text gives 0. A `from` beyond the
    // end is fine: the loop just does not run.
    if (needle.empty() || needle.size() > hay.size())
        return -1;
    for (std::size_t i = from; i + needle.size() <= hay.size(); ++i) {
        bool same = true;
        for (std::size_t k = 0; k < needle.size() && same; ++k)
            same = hay[i + k] == needle[k];
        if (same)
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

// Adapts functions whose arguments are all texts: any NULL makes the result NULL, and otherwise F
// gets views into SQLite's memory that are valid during the call. F can therefore index its
// arguments without checks, relying on the argument count in the registration.
template <void (*F)(sqlite3_context*, const std::vector<std::string_view>&, int)>
void TextFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    std::vector<std::string_view> args;
    for (int i = 0; i < argc; ++i) {
        if (IsNullArg(argv[i])) {
            sqlite3_result_null(ctx);
            return;
        }
        args.push_back(TextArg(argv[i]));
    }
    F(ctx, args, argc);
}

void Len(sqlite3_context* ctx, const std::vector<std::string_view>& a, int)
{
    // Counts characters and leaves trailing spaces out: 'ab  ' has length 2.
    sqlite3_result_int64(ctx, CharCount(TrimRight(a[0])));
}

void LeftTrim(sqlite3_context* ctx, const std::vector<std::string_view>& a, int)
{
    std::string_view text = a[0];
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    ResultText(ctx, std::string(text));
}

void RightTrim(sqlite3_context* ctx, const std::vector<std::string_view>& a, int)
{
    std::string_view text = a[0];
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    ResultText(ctx, std::string(text));
}

void Trim(sqlite3_context* ctx, const std::vector<std::string_view>& a, int)
{
    std::string_view text = a[0];
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    ResultText(ctx, std::string(text));
}

void Upper(sqlite3_context* ctx, const std::vector<std::string_view>& a, int)
{
    ResultText(ctx, UpperText(a[0]));
}
void Lower(sqlite3_context* ctx, const std::vector<std::string_view>& a, int)
{
    ResultText(ctx, LowerText(a[0]));
}

void Reverse(sqlite3_context* ctx, const std::vector<std::string_view>& a, int)
{
    std::u32string text = Decode(a[0]);
    std::reverse(text.begin(), text.end());
    ResultText(ctx, Encode(text));
}

void Replace(sqlite3_context* ctx, const std::vector<std::string_view>& a, int)
{
    const std::u32string text = Decode(a[0]);
    const std::u32string from = Decode(a[1]);
    // An empty search text matches nothing, so the input comes back as it was.
    if (from.empty()) {
        ResultText(ctx, std::string(a[0]));
        return;
    }
    // The search runs on folded copies, while the kept stretches are taken from the original text,
    // so characters that are not replaced keep their case.
    const std::vector<std::string> hay = FoldedChars(text), needle = FoldedChars(from);
    std::string out;
    std::size_t at = 0;
    for (;;) {
        const std::ptrdiff_t found = FindFolded(hay, needle, at);
        if (found < 0)
            break;
        out += Encode(std::u32string_view(text).substr(at, static_cast<std::size_t>(found) - at));
        out += a[2];
        // Continues after the match in the source text. The inserted text is not searched again,
        // so a replacement that contains the search text cannot loop.
        at = static_cast<std::size_t>(found) + from.size();
    }
    out += Encode(std::u32string_view(text).substr(at));
    ResultText(ctx, out);
}

void PatternIndex(sqlite3_context* ctx, const std::vector<std::string_view>& a, int)
{
    const std::string_view pattern = a[0];
    const std::string_view text = a[1];
    // Without a leading % the pattern must match from the first character, so the answer can only
    // be 1 or 0.
    if (pattern.empty() || pattern.front() != '%') {
        sqlite3_result_int64(ctx, Like(text, pattern, std::nullopt) ? 1 : 0);
        return;
    }
    // The leading % is taken off and the rest is tried at each character in turn, so the first
    // success is the leftmost match. For '%bc%' in 'abcd', 'bc%' fails on 'abcd' and matches 'bcd'
    // at i = 1, which gives 2.
    const std::string_view core = pattern.substr(1);
    const std::int64_t count = CharCount(text);
    for (std::int64_t i = 0; i <= count; ++i) {
        if (Like(text.substr(ByteOffset(text, i)), core, std::nullopt)) {
            sqlite3_result_int64(ctx, i + 1);
            return;
        }
    }
    sqlite3_result_int64(ctx, 0);
}

// Returns the code point of the first character and is registered as tsql_unicode; tsql_ascii is
// served by CodePageAscii below.
void Ascii(sqlite3_context* ctx, const std::vector<std::string_view>& a, int)
{
    const std::u32string text = Decode(a[0]);
    if (text.empty()) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, static_cast<std::int64_t>(text[0]));
}

// ASCII: the code page's byte of the first character, where UNICODE gives its code point.
void CodePageAscii(sqlite3_context* ctx, const std::vector<std::string_view>& a, int)
{
    const std::u32string text = Decode(a[0]);
    if (text.empty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string byte = CodePageBytes(Encode(std::u32string_view(text.data(), 1)));
    // The cast to unsigned char comes first because char may be signed, which would make bytes
    // above 127 negative.
    sqlite3_result_int64(ctx, static_cast<unsigned char>(byte.front()));
}

void IsNumeric(sqlite3_context* ctx, const std::vector<std::string_view>& a, int)
{
    std::string_view text = a[0];
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    text = TrimRight(text);
    // One dollar sign is accepted in front, after leading spaces; what follows has to read as a
    // float, so '$' alone gives 0.
    if (!text.empty() && (text.front() == '$'))
        text.remove_prefix(1);
    sqlite3_result_int64(ctx, !text.empty() && ParseFloat(text) ? 1 : 0);
}

void IsDateFunction(sqlite3_context* ctx, const std::vector<std::string_view>& a, int)
{
    sqlite3_result_int64(ctx, !a[0].empty() && ParseDateTime(a[0]).error == 0 ? 1 : 0);
}

// ISNUMERIC and ISDATE of NULL are 0.
void IsNumericOrNull(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // TextFunction would answer NULL here, so these two handle NULL themselves and call the text
    // version directly.
    if (IsNullArg(argv[0]))
        sqlite3_result_int64(ctx, 0);
    else
        IsNumeric(ctx, {TextArg(argv[0])}, argc);
}

void IsDateOrNull(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (IsNullArg(argv[0]))
        sqlite3_result_int64(ctx, 0);
    else
        IsDateFunction(ctx, {TextArg(argv[0])}, argc);
}

void Substring(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0]) || IsNullArg(argv[1]) || IsNullArg(argv[2])) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string_view text = TextArg(argv[0]);
    std::int64_t start = IntArg(argv[1]);
    const std::int64_t length = IntArg(argv[2]);
    if (length < 0)
        throw Error(msg::SubstringLength, "Invalid length parameter passed to the substring function.", 16);
    // The end is worked out from the start as given, before the start is raised to 1, so positions
    // in front of the text use up length. For 'abcdef' from 0 with length 3 the end is 3, the
    // start becomes 1, and the result is 'ab'.
    std::int64_t end = 0; // exclusive, 1-based
    // As the length is not negative, the sum can overflow only upwards, and the largest value then
    // stands for "to the end of the text".
    if (__builtin_add_overflow(start, length, &end))
        end = INT64_MAX;
    if (start < 1)
        start = 1;
    if (end <= start) {
        ResultText(ctx, "");
        return;
    }
    const std::size_t from = ByteOffset(text, start - 1);
    const std::size_t to = ByteOffset(text, end - 1);
    ResultText(ctx, std::string(text.substr(from, to - from)));
}

void Left(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0]) || IsNullArg(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::int64_t count = IntArg(argv[1]);
    if (count < 0)
        throw Error(msg::LeftRightLength, "Invalid length parameter passed to the left function.", 16);
    const std::string_view text = TextArg(argv[0]);
    ResultText(ctx, std::string(text.substr(0, ByteOffset(text, count))));
}

void Right(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0]) || IsNullArg(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::int64_t count = IntArg(argv[1]);
    if (count < 0)
        throw Error(msg::LeftRightLength, "Invalid length parameter passed to the right function.", 16);
    const std::string_view text = TextArg(argv[0]);
    const std::int64_t total = CharCount(text);
    // Asking for more characters than there are starts at 0 and returns the whole text; 'abcde'
    // with 2 starts at character 3 and gives 'de'.
    const std::int64_t from = std::max<std::int64_t>(0, total - count);
    ResultText(ctx, std::string(text.substr(ByteOffset(text, from))));
}

void CharIndex(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0]) || IsNullArg(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::u32string needle = Decode(TextArg(argv[0]));
    const std::u32string hay = Decode(TextArg(argv[1]));
    // A NULL start counts as 1, and so do zero and negative ones, which keeps the conversion to an
    // unsigned index below valid.
    std::int64_t start = IsNullArg(argv[2]) ? 1 : IntArg(argv[2]);
    if (start < 1)
        start = 1;
    const std::ptrdiff_t found = FindFolded(FoldedChars(hay), FoldedChars(needle), static_cast<std::size_t>(start - 1));
    // The position counts from the start of the text, not from where the search began: 'b' in
    // 'abcb' from 3 is found at index 3 and reported as 4.
    sqlite3_result_int64(ctx, found < 0 ? 0 : found + 1);
}

void Replicate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0]) || IsNullArg(argv[1]) || IntArg(argv[1]) < 0) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string_view text = TextArg(argv[0]);
    const std::int64_t count = IntArg(argv[1]);
    // The size is estimated in double, where the product cannot overflow as it could in integers,
    // and checked before anything is built. The limit is in bytes.
    if (static_cast<double>(text.size()) * static_cast<double>(count) > 100'000'000.0)
        throw Error(msg::NotSupported, "REPLICATE would give a text too long for this server.", 16);
    std::string out;
    for (std::int64_t i = 0; i < count; ++i)
        out += text;
    ResultText(ctx, out);
}

void Stuff(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The replacement, argument 3, is the only one that may be NULL; it then inserts nothing and
    // the call just deletes.
    for (int i = 0; i < 4; ++i)
        if (IsNullArg(argv[i]) && i != 3) {
            sqlite3_result_null(ctx);
            return;
        }
    const std::u32string text = Decode(TextArg(argv[0]));
    const std::int64_t start = IntArg(argv[1]);
    const std::int64_t length = IntArg(argv[2]);
    // A start outside the text or a negative length gives NULL rather than an error. This also
    // refuses an empty text, which has no valid start.
    if (start < 1 || start > static_cast<std::int64_t>(text.size()) || length < 0) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::u32string insert = IsNullArg(argv[3]) ? U"" : Decode(TextArg(argv[3]));
    const std::size_t from = static_cast<std::size_t>(start - 1);
    // A length past the end deletes up to the end. 'abcdef', 2, 3, 'ijklmn' keeps 'a', skips
    // characters 1 to 3 and continues with 'ef': 'aijklmnef'.
    const std::size_t to = std::min(text.size(), from + static_cast<std::size_t>(length));
    ResultText(ctx, Encode(text.substr(0, from) + insert + text.substr(to)));
}

void CharFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Only the values of a single byte have a character in the code page, so others give NULL. The
    // byte then goes through the code page, because bytes from 128 up are not the same as their
    // UTF-8 form.
    if (IsNullArg(argv[0]) || IntArg(argv[0]) < 0 || IntArg(argv[0]) > 255) {
        sqlite3_result_null(ctx);
        return;
    }
    ResultText(ctx, FromCodePageBytes(std::string(1, static_cast<char>(IntArg(argv[0])))));
}

void CodePageFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    ResultText(ctx, CodePageText(TextArg(argv[0])));
}

void NCharFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0]) || IntArg(argv[0]) < 0 || IntArg(argv[0]) > 0x10FFFF) {
        sqlite3_result_null(ctx);
        return;
    }
    const char32_t c = static_cast<char32_t>(IntArg(argv[0]));
    ResultText(ctx, Encode(std::u32string_view(&c, 1)));
}

void Str(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const double value = sqlite3_value_double(argv[0]);
    const auto length = static_cast<int>(std::clamp<std::int64_t>(IntArg(argv[1]), 1, 8000));
    const auto decimals = static_cast<int>(std::clamp<std::int64_t>(IntArg(argv[2]), 0, 16));
    // Large enough for the longest output: 309 digits before the point for the largest double, a
    // sign, the point and at most 16 decimals.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    if (static_cast<int>(text.size()) > length) {
        // Fewer decimals when the whole part fits; stars when it does not.
        const auto dot = text.find('.');
        const std::size_t whole = dot == std::string::npos ? text.size() : dot;
        // The whole part is never shortened, as that would show a wrong number; if it is too long
        // the field fills with stars, so 123.45 at length 2 gives '**'.
        if (static_cast<int>(whole) > length) {
            text.assign(static_cast<std::size_t>(length), '*');
        } else {
            // The decimals that fit after the whole part and the point. The number is formatted
            // again from its value, so it rounds once: 123.456 at length 6 keeps 6 - 3 - 1 = 2
            // decimals and gives '123.46'.
            const int keep = std::max(0, length - static_cast<int>(whole) - 1);
            std::snprintf(buffer, sizeof buffer, "%.*f", keep, value);
            text = buffer;
            if (static_cast<int>(text.size()) > length)
                text.resize(static_cast<std::size_t>(length));
        }
    }
    if (static_cast<int>(text.size()) < length)
        text.insert(0, static_cast<std::size_t>(length) - text.size(), ' ');
    ResultText(ctx, text);
}

void DataLength(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto kind = static_cast<TypeKind>(IntArg(argv[1]));
    // For types of fixed size the answer comes from the declared kind alone; apart from the NULL
    // test the value is not looked at. It reports the server's sizes, not the bytes SQLite uses.
    switch (kind) {
    case TypeKind::Bit:
    case TypeKind::TinyInt: sqlite3_result_int64(ctx, 1); return;
    case TypeKind::SmallInt: sqlite3_result_int64(ctx, 2); return;
    case TypeKind::Int:
    case TypeKind::Real:
    case TypeKind::SmallMoney:
    case TypeKind::SmallDateTime: sqlite3_result_int64(ctx, 4); return;
    case TypeKind::BigInt:
    case TypeKind::Float:
    case TypeKind::Money:
    case TypeKind::DateTime: sqlite3_result_int64(ctx, 8); return;
    case TypeKind::Date: sqlite3_result_int64(ctx, 3); return;
    case TypeKind::Decimal: sqlite3_result_int64(ctx, 9); return;
    case TypeKind::UniqueIdentifier: sqlite3_result_int64(ctx, 16); return;
    default: break;
    }
    if (IsBinary(kind)) {
        sqlite3_result_int64(ctx, sqlite3_value_bytes(argv[0]));
        return;
    }
    // One byte a character in the single-byte code page, two in Unicode.
    const std::int64_t count = CharCount(TextArg(argv[0]));
    sqlite3_result_int64(ctx, IsUnicode(kind) ? 2 * count : count);
}

void LikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (IsNullArg(argv[0]) || IsNullArg(argv[1]) || (argc > 2 && IsNullArg(argv[2]))) {
        sqlite3_result_null(ctx);
        return;
    }
    std::optional<char32_t> escape;
    if (argc > 2) {
        const std::u32string e = Decode(TextArg(argv[2]));
        // The escape is measured in code points, so one non-ASCII character is accepted although
        // it has several bytes; an empty text is refused.
        if (e.size() != 1)
            throw Error(msg::InvalidEscape,
                        "The invalid escape character \"" + std::string(TextArg(argv[2])) +
                            "\" was specified in a LIKE predicate.",
                        16);
        escape = e[0];
    }
    sqlite3_result_int(ctx, Like(TextArg(argv[0]), TextArg(argv[1]), escape) ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Dates

std::int64_t NowMs(bool utc)
{
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // The calendar functions work in whole seconds, so the milliseconds are split off here and put
    // back in at the end.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm parts{};
    if (utc)
        gmtime_r(&seconds, &parts);
    else
        localtime_r(&seconds, &parts);
    // The clock's time is broken into calendar fields and encoded again, which moves it from the
    // system's epoch to the one dates are stored with. The result carries no zone: the local and
    // UTC versions simply differ by the offset. `tm` counts years from 1900 and months from 0.
    DateParts p;
    p.year = parts.tm_year + 1900;
    p.month = parts.tm_mon + 1;
    p.day = parts.tm_mday;
    p.hour = parts.tm_hour;
    p.minute = parts.tm_min;
    p.second = parts.tm_sec;
    p.msec = static_cast<int>(ms % 1000);
    return EncodeDateTime(p);
}

void GetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_int64(ctx, NowMs(false));
}
void GetUtcDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_int64(ctx, NowMs(true));
}

// Division rounded down. Dates before 1900 are negative, and C++ division would round them towards
// zero: -1 ms divided by a day gives 0, while the moment belongs to day -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// 1 January 1900 was a Monday; with Sunday as the first day of the week, day 0 is weekday 2.
int Weekday(std::int64_t ms)
{
    // Adding 7 and taking the remainder again keeps the result in range for negative days. Day 0
    // gives 1 + 1 = 2, Monday; day -1 gives 0 + 1 = 1, Sunday; day -2 gives 6 + 1 = 7, Saturday.
    return static_cast<int>(((FloorDiv(ms, MsPerDay) + 1) % 7 + 7) % 7) + 1;
}

std::int64_t DayOfYear(const DateParts& p)
{
    return DaysFromCivil(p.year, p.month, p.day) - DaysFromCivil(p.year, 1, 1) + 1;
}

std::int64_t Part(std::string_view part, std::int64_t ms)
{
    // Part names are compared exactly, in upper case, so the caller must pass them that way; other
    // names raise the error at the end.
    const DateParts p = DecodeDateTime(ms);
    if (part == "YEAR")
        return p.year;
    if (part == "QUARTER")
        return (p.month - 1) / 3 + 1;
    if (part == "MONTH")
        return p.month;
    if (part == "DAY")
        return p.day;
    if (part == "DAYOFYEAR")
        return DayOfYear(p);
    if (part == "WEEKDAY")
        return Weekday(ms);
    if (part == "WEEK") {
        // Week 1 is the one that holds 1 January, and a new week begins on Sunday. If 1 January is
        // a Saturday (weekday 7), day 1 gives (1 + 7 - 2) / 7 + 1 = 1 and day 2 gives 7 / 7 + 1 =
        // 2.
        const std::int64_t jan1 = DaysFromCivil(p.year, 1, 1) * MsPerDay;
        return (DayOfYear(p) + Weekday(jan1) - 2) / 7 + 1;
    }
    if (part == "HOUR")
        return p.hour;
    if (part == "MINUTE")
        return p.minute;
    if (part == "SECOND")
        return p.second;
    if (part == "MILLISECOND")
        return p.msec;
    throw Error(msg::UnknownDatePart, "'" + std::string(part) + "' is not a recognized datepart option.", 15);
}

void DatePartFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, Part(TextArg(argv[0]), IntArg(argv[1])));
}

void DateNameFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    static constexpr std::array<const char*, 12> months{"January",   "February", "March",    "April",
                                                        "May",       "June",     "July",     "August",
                                                        "September", "October",  "November", "December"};
    static constexpr std::array<const char*, 7> days{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                     "Thursday", "Friday", "Saturday"};
    const std::string_view part = TextArg(argv[0]);
    const std::int64_t ms = IntArg(argv[1]);
    // Only months and weekdays have names; other parts return their number as text. Months and
    // weekdays count from 1, so both indexes go down by one.
    if (part == "MONTH")
        ResultText(ctx, months[static_cast<std::size_t>(DecodeDateTime(ms).month - 1)]);
    else if (part == "WEEKDAY")
        ResultText(ctx, days[static_cast<std::size_t>(Weekday(ms) - 1)]);
    else
        ResultText(ctx, std::to_string(Part(part, ms)));
}

constexpr std::int64_t MinDate = -53690LL * MsPerDay;      // 1 January 1753
constexpr std::int64_t MaxDate = 2958464LL * MsPerDay - 1; // 31 December 9999, last millisecond

void DateAdd(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[1]) || IsNullArg(argv[2])) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string_view part = TextArg(argv[0]);
    const std::int64_t n = IntArg(argv[1]);
    const std::int64_t ms = IntArg(argv[2]);
    std::int64_t result = 0;
    // Works on a running count of months, year * 12 + month - 1, so that years carry over by
    // themselves. 31 January 2024 plus one month is 24288 + 1 = 24289, which splits into year 2024
    // and month 2. The time of day is kept.
    auto addMonths = [&](std::int64_t months) {
        DateParts p = DecodeDateTime(ms);
        std::int64_t total = 0;
        // The range is tested on the month count, before it is narrowed to int and before the day
        // loop, which needs a month that has valid days.
        if (__builtin_add_overflow(static_cast<std::int64_t>(p.year) * 12 + (p.month - 1), months, &total) ||
            total < 1753 * 12 || total > 9999 * 12 + 11)
            throw Error(msg::DateAddOverflow, "Adding a value to a 'datetime' column caused an overflow.", 16);
        p.year = static_cast<int>(total / 12);
        p.month = static_cast<int>(total % 12) + 1;
        // Steps back to the last day that exists, so 31 January plus one month ends on 29 February
        // 2024. It runs three times at most, as every month has 28 days.
        while (!IsValidDate(p.year, p.month, p.day))
            --p.day;
        return EncodeDateTime(p);
    };
    auto addMs = [&](std::int64_t unit) {
        std::int64_t delta = 0;
        if (__builtin_mul_overflow(n, unit, &delta) || __builtin_add_overflow(ms, delta, &result))
            throw Error(msg::DateAddOverflow, "Adding a value to a 'datetime' column caused an overflow.", 16);
        return result;
    };
    // Turns years or quarters into months, with its own overflow test because the count comes
    // straight from the caller.
    auto monthsOf = [&](std::int64_t perUnit) {
        std::int64_t months = 0;
        if (__builtin_mul_overflow(n, perUnit, &months))
            throw Error(msg::DateAddOverflow, "Adding a value to a 'datetime' column caused an overflow.", 16);
        return months;
    };
    if (part == "YEAR")
        result = addMonths(monthsOf(12));
    else if (part == "QUARTER")
        result = addMonths(monthsOf(3));
    else if (part == "MONTH")
        result = addMonths(n);
    else if (part == "DAY" || part == "DAYOFYEAR" || part == "WEEKDAY")
        result = addMs(MsPerDay);
    else if (part == "WEEK")
        result = addMs(7 * MsPerDay);
    else if (part == "HOUR")
        result = addMs(3600000);
    else if (part == "MINUTE")
        result = addMs(60000);
    else if (part == "SECOND")
        result = addMs(1000);
    else if (part == "MILLISECOND")
        result = addMs(1);
    else
        throw Error(msg::UnknownDatePart, "'" + std::string(part) + "' is not a recognized datepart option.", 15);
    // Units of fixed length are checked only for 64-bit overflow while adding, so the limits of
    // datetime are enforced here for all parts.
    if (result < MinDate || result > MaxDate)
        throw Error(msg::DateAddOverflow, "Adding a value to a 'datetime' column caused an overflow.", 16);
    sqlite3_result_int64(ctx, result);
}

void DateDiff(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[1]) || IsNullArg(argv[2])) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string_view part = TextArg(argv[0]);
    const std::int64_t a = IntArg(argv[1]), b = IntArg(argv[2]);
    const DateParts pa = DecodeDateTime(a), pb = DecodeDateTime(b);
    std::int64_t result = 0;
    // Counts the boundaries crossed, not the time elapsed: from 31 December 23:59 to 1 January
    // 00:00 is one year, one month and one day. Weeks shift days by one so that Sunday starts a
    // new one: day 5, a Saturday, gives 6 / 7 = 0 and day 6 gives 7 / 7 = 1.
    if (part == "YEAR")
        result = pb.year - pa.year;
    else if (part == "QUARTER")
        result = (pb.year * 4 + (pb.month - 1) / 3) - (pa.year * 4 + (pa.month - 1) / 3);
    else if (part == "MONTH")
        result = (pb.year * 12 + pb.month) - (pa.year * 12 + pa.month);
    else if (part == "DAY" || part == "DAYOFYEAR" || part == "WEEKDAY")
        result = FloorDiv(b, MsPerDay) - FloorDiv(a, MsPerDay);
    else if (part == "WEEK")
        result = FloorDiv(FloorDiv(b, MsPerDay) + 1, 7) - FloorDiv(FloorDiv(a, MsPerDay) + 1, 7);
    else if (part == "HOUR")
        result = FloorDiv(b, 3600000) - FloorDiv(a, 3600000);
    else if (part == "MINUTE")
        result = FloorDiv(b, 60000) - FloorDiv(a, 60000);
    else if (part == "SECOND")
        result = FloorDiv(b, 1000) - FloorDiv(a, 1000);
    else if (part == "MILLISECOND")
        result = b - a;
    else
        throw Error(msg::UnknownDatePart, "'" + std::string(part) + "' is not a recognized datepart option.", 15);
    // The result must fit an int. For milliseconds that allows a span of about 24.8 days.
    if (result < INT32_MIN || result > INT32_MAX)
        throw Error(msg::DateDiffOverflow, "The datediff function resulted in an overflow.", 16);
    sqlite3_result_int64(ctx, result);
}

void EndOfMonth(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    DateParts p = DecodeDateTime(IntArg(argv[0]));
    std::int64_t total = 0;
    // The second argument is an offset in months; a NULL one reads as 0. The limits are the same
    // as in DateAdd, 1753 to 9999.
    if (__builtin_add_overflow(static_cast<std::int64_t>(p.year) * 12 + (p.month - 1), IntArg(argv[1]), &total) ||
        total < 1753 * 12 || total > 9999 * 12 + 11)
        throw Error(msg::DateAddOverflow, "Adding a value to a 'datetime' column caused an overflow.", 16);
    p.year = static_cast<int>(total / 12);
    p.month = static_cast<int>(total % 12) + 1;
    // Starts from 31 and steps back to the month's last day, then clears the time so that the
    // result is midnight.
    p.day = 31;
    while (!IsValidDate(p.year, p.month, p.day))
        --p.day;
    p.hour = p.minute = p.second = p.msec = 0;
    sqlite3_result_int64(ctx, EncodeDateTime(p));
}

void DateStyle(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // FormatDateStyle gives no text for a style it does not know, and the number then appears in
    // the error.
    const auto text = FormatDateStyle(IntArg(argv[0]), static_cast<int>(IntArg(argv[1])));
    if (!text)
        throw Error(msg::DateStyle,
                    std::to_string(IntArg(argv[1])) +
                        " is not a valid style number when converting from datetime to a character string.",
                    16);
    ResultText(ctx, *text);
}

// A text read as a date in a CONVERT style: day first for the European styles, the usual forms otherwise.
void TextToDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string text(TextArg(argv[0]));
    const int style = static_cast<int>(IntArg(argv[1]));
    // Styles from 100 up are the four-digit-year versions of the low ones, so 103 is handled like
    // 3.
    const int base = style >= 100 ? style - 100 : style;
    const bool dayFirst = base == 3 || base == 4 || base == 5 || base == 13;
    if (dayFirst) {
        // dd/mm/yyyy (or . or -) becomes mm/dd/yyyy.
        std::string day, month, rest;
        std::size_t i = 0;
        while (i < text.size() && text[i] == ' ')
            ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            day += text[i++];
        if (i < text.size() && (text[i] == '/' || text[i] == '.' || text[i] == '-'))
            ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            month += text[i++];
        // The rest after the second separator is kept as it is, with the year and any time:
        // '25/12/2023 10:30' becomes '12/25/2023 10:30'.
        if (i < text.size() && (text[i] == '/' || text[i] == '.' || text[i] == '-'))
            rest = text.substr(i + 1);
        // The text is rearranged only if all three pieces were found. A form such as '25 Dec 2023'
        // has no separator after the day, so it reaches the parser unchanged.
        if (!day.empty() && !month.empty() && !rest.empty())
            text = month + "/" + day + "/" + rest;
    }
    const ParsedDate parsed = ParseDateTime(text);
    // A well-formed date outside the range has its own error number; other parse failures share
    // the syntax error.
    if (parsed.error == msg::DateOutOfRange)
        throw Error(msg::DateOutOfRange,
                    "The conversion of a varchar data type to a datetime data type resulted in an out-of-range value.",
                    16);
    if (parsed.error != 0)
        throw Error(msg::DateSyntax, "Conversion failed when converting date and/or time from character string.", 16);
    sqlite3_result_int64(ctx, parsed.value);
}

// ---------------------------------------------------------------------------------------------------------------
// Others

void NewId(sqlite3_context* ctx, int, sqlite3_value**)
{
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    // Two 64-bit draws fill the identifier. The literal 4 in the format marks a random version 4
    // identifier, and 0x8000 with 14 random bits makes the fourth group begin with 8, 9, A or B,
    // the standard variant.
    const std::uint64_t a = engine(), b = engine();
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%08X-%04X-4%03X-%04X-%012llX", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFF),
                  static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3FFF)),
                  static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFULL));
    ResultText(ctx, buffer);
}

void LoginName(sqlite3_context* ctx, int, sqlite3_value**)
{
    const char* user = std::getenv("USER");
    ResultText(ctx, user != nullptr ? user : "");
}

void HostName(sqlite3_context* ctx, int, sqlite3_value**)
{
    char buffer[256] = {};
    // One byte less is offered than the buffer has, so the zeroed last byte ends the name even if
    // it was cut. On failure the result is an empty text.
    if (gethostname(buffer, sizeof buffer - 1) != 0)
        buffer[0] = 0;
    ResultText(ctx, buffer);
}

// A subquery used as a value: its one value, NULL without rows, error 512 with more than one.
struct SingleState {
    std::int64_t count = 0;
    // A copy owned by this state: made for the first row, freed in SingleFinal.
    sqlite3_value* value = nullptr;
};

void SingleStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // SQLite zeroes this memory on the first call and returns the same block for later rows. No
    // constructor runs, so all-zero bytes must mean "no rows yet".
    auto* state = static_cast<SingleState*>(sqlite3_aggregate_context(ctx, sizeof(SingleState)));
    if (state == nullptr) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    // Only the first row is copied, because a second one makes the result an error anyway. The
    // copy is needed since the argument is valid only during this call.
    if (++state->count == 1)
        state->value = sqlite3_value_dup(argv[0]);
}

void SingleFinal(sqlite3_context* ctx)
{
    // A size of 0 asks only for a block that already exists, so a subquery without rows gives a
    // null pointer here. NULL rows were counted like others: a single NULL row returns NULL, and
    // two raise the error.
    auto* state = static_cast<SingleState*>(sqlite3_aggregate_context(ctx, 0));
    if (state == nullptr || state->count == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    if (state->count > 1) {
        const std::string text = RuntimeErrorText(
            msg::SubqueryRows, "Subquery returned more than 1 value. This is not permitted when the subquery follows "
                               "=, !=, <, <= , >, >= or when the subquery is used as an expression.");
        sqlite3_result_error(ctx, text.c_str(), static_cast<int>(text.size()));
    } else {
        sqlite3_result_value(ctx, state->value);
    }
    // Reached for both the value and the error, so the copy is released either way; the result
    // above was copied by SQLite.
    sqlite3_value_free(state->value);
    state->value = nullptr;
}

// SUM of decimals: exact in 128 bits, in 64 while the total fits; a total past 38 digits is error 8115. Also a
// window function, so that SUM(...) OVER (...) keeps every digit too.
struct DecimalSumState {
    std::int64_t small = 0; // the total while it fits 64 bits
    Int128 total = 0;       // and beyond
    bool wide = false;
    // Rows that are not NULL and are in the sum now; at zero the sum is NULL.
    std::int64_t count = 0;
    bool overflow = false;
};

// The aggregate's state of type T in SQLite's context memory, which is only 8-byte aligned while 128-bit integers
// need 16: room for one more alignment step is asked, and the same aligned address is found on every call.
// `allocate` false only finds a state made before (null when no row was added).
template <typename T>
T* AggregateState(sqlite3_context* ctx, bool allocate)
{
    constexpr int Bytes = static_cast<int>(sizeof(T) + alignof(T) - 1);
    void* memory = sqlite3_aggregate_context(ctx, allocate ? Bytes : 0);
    if (memory == nullptr)
        return nullptr;
    // std::align changes the pointer and the room it is given, so both are locals. The memory
    // starts zeroed and no constructor runs, so a type used here needs all-zero bytes as its empty
    // state and must not need destroying.
    std::size_t room = Bytes;
    return static_cast<T*>(std::align(alignof(T), sizeof(T), memory, room));
}

DecimalSumState* SumState(sqlite3_context* ctx, int bytes)
{
    // `bytes` only says whether to allocate; the size itself comes from AggregateState.
    return AggregateState<DecimalSumState>(ctx, bytes > 0);
}

void DecimalSumStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0]))
        return;
    auto* state = SumState(ctx, sizeof(DecimalSumState));
    if (state == nullptr) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    ++state->count;
    if (!state->wide) {
        std::int64_t sum = 0;
        // The sum goes into a separate variable, so `small` still holds the old total when the
        // addition overflows. A wide BLOB fails the first test and leads straight to the 128-bit
        // total.
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER &&
            !__builtin_add_overflow(state->small, sqlite3_value_int64(argv[0]), &sum)) {
            state->small = sum;
            return;
        }
        // The switch to 128 bits happens once, carrying over the total so far; `wide` is never
        // cleared, and `small` is not used from then on.
        state->wide = true;
        state->total = state->small;
    }
    // An overflow is remembered and not raised here; DecimalSumValue turns it into the error when
    // the result is asked for.
    if (__builtin_add_overflow(state->total, UnitsArg(argv[0]), &state->total) ||
        !FitsDigits(state->total, MaxPrecision))
        state->overflow = true;
}

void DecimalSumInverse(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0]))
        return;
    auto* state = SumState(ctx, sizeof(DecimalSumState));
    if (state == nullptr)
        return;
    // Called when a row leaves a window frame. It moves to the 128-bit total first, so taking a
    // value away needs no 64-bit case.
    if (!state->wide) {
        state->wide = true;
        state->total = state->small;
    }
    state->total -= UnitsArg(argv[0]);
    --state->count;
}

void DecimalSumValue(sqlite3_context* ctx)
{
    // Serves as both the final and the window's current value, so it only reads the state: more
    // rows may come or go after it. A frame left empty by the inverse has count 0 and gives NULL.
    const auto* state = SumState(ctx, 0);
    if (state == nullptr || state->count == 0) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!state->wide) {
        sqlite3_result_int64(ctx, state->small);
        return;
    }
    if (state->overflow || !FitsDigits(state->total, MaxPrecision)) {
        const std::string text =
            RuntimeErrorText(msg::Overflow, "Arithmetic overflow error converting expression to data type numeric.");
        sqlite3_result_error(ctx, text.c_str(), static_cast<int>(text.size()));
        return;
    }
    ResultUnits(ctx, state->total);
}

// MIN and MAX of decimals that may leave 64 bits, which SQLite's own would order by storage class.
struct DecimalExtremeState {
    Int128 best = 0;
    bool any = false;
};

template <bool Largest>
void DecimalExtremeStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (IsNullArg(argv[0]))
        return;
    auto* state = AggregateState<DecimalExtremeState>(ctx, true);
    if (state == nullptr) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    const Int128 value = UnitsArg(argv[0]);
    // `any` is needed because the zeroed `best` looks like a real value: without it the minimum of
    // 5 and 7 would be 0.
    if (!state->any || (Largest ? value > state->best : value < state->best))
        state->best = value;
    state->any = true;
}

void DecimalExtremeFinal(sqlite3_context* ctx)
{
    const auto* state = AggregateState<DecimalExtremeState>(ctx, false);
    if (state == nullptr || !state->any) {
        sqlite3_result_null(ctx);
        return;
    }
    ResultUnits(ctx, state->best);
}

// SQLite passes lengths in bytes and texts without a closing zero, so views are built from both.
// The ordering comes entirely from CompareText.
int CollateText(void*, int aLength, const void* a, int bLength, const void* b)
{
    return CompareText(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(aLength)),
                       std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(bLength)));
}

struct Registration {
    const char* name;
    int args; // -1: any number
    void (*function)(sqlite3_context*, int, sqlite3_value**);
    // Lets SQLite reuse one result for the same arguments within a statement, so functions that
    // must give a new value on each call have to be false.
    bool deterministic;
};

// The names and argument counts must match the SQL that calls them: SQLite rejects a call with
// another count, and the functions index `argv` without checking. A new entry should go through
// Guarded, or its exceptions would escape into SQLite.
const Registration registrations[] = {
    {"tsql_cast", 9, Guarded<Cast>, true},
    {"tsql_fit", 3, Guarded<Fit>, true},
    {"tsql_cut", 3, Guarded<Cut>, true},
    {"tsql_scale", 2, Guarded<Scale>, true},
    {"tsql_rescale", 3, Guarded<RescaleFunction>, true},
    {"tsql_check_precision", 3, Guarded<CheckPrecision>, true},
    {"tsql_real_to_dec", 3, Guarded<RealToDecimal>, true},
    {"tsql_add", 2, Guarded<DecimalAddition<Add64, Add128>>, true},
    {"tsql_sub", 2, Guarded<DecimalAddition<Sub64, Sub128>>, true},
    {"tsql_dneg", 1, Guarded<NegateDecimal>, true},
    {"tsql_dabs", 1, Guarded<AbsoluteDecimal>, true},
    {"tsql_dreal", 2, Guarded<DecimalToReal>, true},
    {"tsql_dmod", 2, Guarded<DecimalModulo>, true},
    {"tsql_dcmp", 2, Guarded<CompareDecimals>, true},
    {"tsql_dkey", 1, Guarded<DecimalOrderKey>, true},
    {"tsql_mul", 5, Guarded<Multiply>, true},
    {"tsql_ddiv", 5, Guarded<DecimalDivide>, true},
    {"tsql_fdiv", 2, Guarded<FloatDivide>, true},
    {"tsql_fmod", 2, Guarded<FloatModulo>, true},
    {"tsql_idiv", 2, Guarded<IntegerDivide>, true},
    {"tsql_imod", 2, Guarded<IntegerModulo>, true},
    {"tsql_iopadd", 3, Guarded<IntegerOp<AddOp>>, true},
    {"tsql_iopsub", 3, Guarded<IntegerOp<SubOp>>, true},
    {"tsql_iopmul", 3, Guarded<IntegerOp<MulOp>>, true},
    {"tsql_int_result", 1, Guarded<IntResult>, true},
    {"tsql_chain", -1, Guarded<Chain>, true},
    {"tsql_round", 5, Guarded<Round>, true},
    {"tsql_round_float", 3, Guarded<RoundFloat>, true},
    {"tsql_floor", 2, Guarded<FloorDecimal<false>>, true},
    {"tsql_ceiling", 2, Guarded<FloorDecimal<true>>, true},
    {"tsql_floor_float", 1, Guarded<Math<FloorOf>>, true},
    {"tsql_ceiling_float", 1, Guarded<Math<CeilOf>>, true},
    {"tsql_sqrt", 1, Guarded<Math<SqrtOf>>, true},
    {"tsql_exp", 1, Guarded<Math<ExpOf>>, true},
    {"tsql_log", -1, Guarded<Log>, true},
    {"tsql_log10", 1, Guarded<Math<Log10Of>>, true},
    {"tsql_sin", 1, Guarded<Math<SinOf>>, true},
    {"tsql_cos", 1, Guarded<Math<CosOf>>, true},
    {"tsql_tan", 1, Guarded<Math<TanOf>>, true},
    {"tsql_atan", 1, Guarded<Math<AtanOf>>, true},
    {"tsql_square", 1, Guarded<Math<Square>>, true},
    {"tsql_power", 2, Guarded<Power>, true},
    {"tsql_rand", -1, Guarded<Rand>, false},
    {"tsql_len", 1, Guarded<TextFunction<Len>>, true},
    {"tsql_ltrim", 1, Guarded<TextFunction<LeftTrim>>, true},
    {"tsql_rtrim", 1, Guarded<TextFunction<RightTrim>>, true},
    {"tsql_trim", 1, Guarded<TextFunction<Trim>>, true},
    {"tsql_upper", 1, Guarded<TextFunction<Upper>>, true},
    {"tsql_lower", 1, Guarded<TextFunction<Lower>>, true},
    {"tsql_reverse", 1, Guarded<TextFunction<Reverse>>, true},
    {"tsql_replace", 3, Guarded<TextFunction<Replace>>, true},
    {"tsql_patindex", 2, Guarded<TextFunction<PatternIndex>>, true},
    {"tsql_ascii", 1, Guarded<TextFunction<CodePageAscii>>, true},
    {"tsql_unicode", 1, Guarded<TextFunction<Ascii>>, true},
    {"tsql_isnumeric", 1, Guarded<IsNumericOrNull>, true},
    {"tsql_isdate", 1, Guarded<IsDateOrNull>, true},
    {"tsql_substring", 3, Guarded<Substring>, true},
    {"tsql_left", 2, Guarded<Left>, true},
    {"tsql_right", 2, Guarded<Right>, true},
    {"tsql_charindex", 3, Guarded<CharIndex>, true},
    {"tsql_replicate", 2, Guarded<Replicate>, true},
    {"tsql_stuff", 4, Guarded<Stuff>, true},
    {"tsql_char", 1, Guarded<CharFunction>, true},
    {"tsql_nchar", 1, Guarded<NCharFunction>, true},
    {"tsql_codepage", 1, Guarded<CodePageFunction>, true},
    {"tsql_str", 3, Guarded<Str>, true},
    {"tsql_datalength", 3, Guarded<DataLength>, true},
    {"tsql_like", -1, Guarded<LikeFunction>, true},
    // Deterministic, so that SQLite reads the clock once a statement, as the server does.
    {"tsql_getdate", 0, Guarded<GetDate>, true},
    {"tsql_getutcdate", 0, Guarded<GetUtcDate>, true},
    {"tsql_datepart", 2, Guarded<DatePartFunction>, true},
    {"tsql_datename", 2, Guarded<DateNameFunction>, true},
    {"tsql_dateadd", 4, Guarded<DateAdd>, true},
    {"tsql_datediff", 3, Guarded<DateDiff>, true},
    {"tsql_eomonth", 2, Guarded<EndOfMonth>, true},
    {"tsql_date_style", 2, Guarded<DateStyle>, true},
    {"tsql_text_to_date", 2, Guarded<TextToDate>, true},
    {"tsql_newid", 0, Guarded<NewId>, false},
    {"tsql_login_name", 0, Guarded<LoginName>, false},
    {"tsql_host_name", 0, Guarded<HostName>, false},
};

} // namespace

// Functions and collations belong to one SQLite connection, so this is needed for each connection
// that runs compiled SQL.
void RegisterRuntime(sqlite3* db)
{
    sqlite3_create_collation(db, TextCollation, SQLITE_UTF8, nullptr, CollateText);
    for (const Registration& r : registrations)
        sqlite3_create_function_v2(db, r.name, r.args, SQLITE_UTF8 | (r.deterministic ? SQLITE_DETERMINISTIC : 0),
                                   nullptr, r.function, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_single", 1, SQLITE_UTF8, nullptr, nullptr, SingleStep, SingleFinal, nullptr);
    // DecimalSumValue is passed twice, as final and as current value, and the inverse lets SQLite
    // slide a window frame without adding it up again. No cleanup is passed because the state owns
    // nothing outside SQLite's memory.
    sqlite3_create_window_function(db, "tsql_dsum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, DecimalSumStep,
                                   DecimalSumValue, DecimalSumValue, DecimalSumInverse, nullptr);
    sqlite3_create_function_v2(db, "tsql_dmin", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                               DecimalExtremeStep<false>, DecimalExtremeFinal, nullptr);
    sqlite3_create_function_v2(db, "tsql_dmax", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                               DecimalExtremeStep<true>, DecimalExtremeFinal, nullptr);
}

void BindValue(sqlite3_stmt* statement, int index, const Value& value, const SqlType& type)
{
    if (IsNull(value)) {
        sqlite3_bind_null(statement, index);
        return;
    }
    // The value is converted to the parameter's type first, so that it is stored as a column of
    // that type would be. Without a declared type it is bound as it is.
    const Value converted = type.kind == TypeKind::Null ? value : ConvertValue(value, TypeOfValue(value), type);
    if (const auto* i = std::get_if<std::int64_t>(&converted)) {
        sqlite3_bind_int64(statement, index, *i);
    } else if (const auto* d = std::get_if<double>(&converted)) {
        sqlite3_bind_double(statement, index, *d);
    } else if (const auto* dec = std::get_if<DecimalValue>(&converted)) {
        // Without a declared type a decimal keeps its own scale, which SQLite does not record;
        // whoever reads the units must know it.
        const int scale = type.kind == TypeKind::Null ? dec->scale : StorageScale(type);
        const auto units = Rescale(dec->units, dec->scale, scale);
        if (!units)
            Overflow();
        // The same rule as in ResultUnits, applied to a statement parameter: INTEGER if the units
        // fit, else the wide BLOB. Parameters and computed results can then be compared with each
        // other.
        if (FitsInt64(*units)) {
            sqlite3_bind_int64(statement, index, static_cast<std::int64_t>(*units));
        } else {
            unsigned char bytes[WideBytes];
            EncodeWide(*units, bytes);
            sqlite3_bind_blob(statement, index, bytes, WideBytes, SQLITE_TRANSIENT);
        }
    } else if (const auto* s = std::get_if<std::string>(&converted)) {
        sqlite3_bind_text(statement, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    } else if (const auto* date = std::get_if<DateValue>(&converted)) {
        sqlite3_bind_int64(statement, index, date->ms);
    } else if (const auto* bytes = std::get_if<BytesValue>(&converted)) {
        sqlite3_bind_blob(statement, index, bytes->bytes.data(), static_cast<int>(bytes->bytes.size()),
                          SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_null(statement, index);
    }
}

Value ReadValue(sqlite3_stmt* statement, int column, const SqlType& type, int storageScale)
{
    const int storage = sqlite3_column_type(statement, column);
    if (storage == SQLITE_NULL)
        return Value{};
    const TypeKind kind = type.kind;
    if (kind == TypeKind::Decimal || kind == TypeKind::Money || kind == TypeKind::SmallMoney) {
        // A storageScale of -1 marks a column holding the number itself, even if SQLite returns it
        // as an integer. For 5e36 in a type of scale 2 the units would need 39 digits, so the loop
        // goes down to scale 1, where 5e37 fits. If no scale fits, as for an infinity, it is an
        // overflow.
        if (storage == SQLITE_FLOAT || storageScale == -1) {
            const double value = sqlite3_column_double(statement, column);
            // The decimal at the type's scale, or at as many digits as fit.
            for (int scale = std::min(type.scale, MaxScale); scale >= 0; --scale)
                if (const auto units = RealToUnits(value, scale, false))
                    return DecimalValue{*units, scale};
            Overflow();
        }
        // DefaultScale means the units are at the type's storage scale; any other number is the
        // scale the compiled expression produced, which can differ from the type's.
        const int scale = storageScale == DefaultScale ? StorageScale(type) : storageScale;
        if (storage == SQLITE_BLOB && sqlite3_column_bytes(statement, column) == WideBytes)
            return DecimalValue{DecodeWide(static_cast<const unsigned char*>(sqlite3_column_blob(statement, column))),
                                scale};
        return DecimalValue{sqlite3_column_int64(statement, column), scale};
    }
    if (IsInteger(kind))
        return storage == SQLITE_FLOAT ? Value{static_cast<std::int64_t>(sqlite3_column_double(statement, column))}
                                       : Value{sqlite3_column_int64(statement, column)};
    if (kind == TypeKind::Float || kind == TypeKind::Real)
        return sqlite3_column_double(statement, column);
    if (IsDate(kind))
        return DateValue{sqlite3_column_int64(statement, column)};
    if (IsBinary(kind)) {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return BytesValue{std::string(data == nullptr ? "" : data,
                                      static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))};
    }
    if (kind == TypeKind::Null) {
        switch (storage) {
        case SQLITE_INTEGER: return sqlite3_column_int64(statement, column);
        case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
        default: break;
        }
    }
    // Text is read before its byte count, as in TextArg, because the count refers to the converted
    // form. The result is a copy, since SQLite's pointer ends with the next step or conversion.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return std::string(text == nullptr ? "" : text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

} // namespace tsql
