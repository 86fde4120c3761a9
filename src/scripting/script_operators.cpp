/*
 * Works out the script language's operators on Value operands. ApplyOperator handles the binary
 * ones, ApplyUnary negation and Not, and CompareValues orders two values for the comparisons.
 * Whole-number results are computed in 64 bits and handed to FitWhole, which picks the result type
 * from the operands' ranks and the size of the number. Null is dealt with before operands are
 * converted, in ApplyOperator, ApplyUnary or Logical, so Arithmetic never sees one. Failures go
 * through Raise with a numeric code.
 */
#include "scripting/script_syntax.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace scripting {

namespace {

// 0 Byte, 1 Integer (and Boolean, Empty), 2 Long, 3 Currency, 4 Double (and texts).
int Rank(const Value& value)
{
    // Date, Null and objects also land in the default, rank 4, so a whole-number test on the rank
    // keeps them out. The order matters: callers take the larger rank of two operands as the
    // lowest type the result may have.
    switch (value.Type()) {
    case ValueType::Byte: return 0;
    case ValueType::Empty:
    case ValueType::Boolean:
    case ValueType::Integer: return 1;
    case ValueType::Long: return 2;
    case ValueType::Currency: return 3;
    default: return 4;
    }
}

bool IsWholeType(const Value& value)
{
    return Rank(value) <= 2;
}

Value FitWhole(std::int64_t result, int rank)
{
    // The rank is a floor and the range decides the rest: Byte 200 + Byte 100 arrives as 300 with
    // rank 0, misses the Byte range and becomes an Integer, while a Long 5 stays a Long because
    // rank 2 skips the first two tests. Past 32 bits the result turns into a Double instead of
    // raising an overflow.
    if (rank == 0 && result >= 0 && result <= 255)
        return Value::Byte(static_cast<int>(result));
    if (rank <= 1 && result >= -32768 && result <= 32767)
        return Value::Integer(static_cast<int>(result));
    if (result >= std::numeric_limits<std::int32_t>::min() && result <= std::numeric_limits<std::int32_t>::max())
        return Value::Long(result);
    return Value::Double(static_cast<double>(result));
}

Value Arithmetic(Operator op, const Value& a, const Value& b)
{
    const bool dates = a.Type() == ValueType::Date || b.Type() == ValueType::Date;
    if (IsWholeType(a) && IsWholeType(b) && !dates) {
        const std::int64_t x = a.ToLong();
        const std::int64_t y = b.ToLong();
        const int rank = std::max(Rank(a), Rank(b));
        if (op == Operator::Add)
            return FitWhole(x + y, rank);
        if (op == Operator::Subtract)
            return FitWhole(x - y, rank);
        // The product is first estimated as a double, since the 64-bit multiplication must not
        // overflow. 9e18 lies just under the 64-bit limit of about 9.22e18, so the exact product
        // is taken only when it is sure to fit.
        const double product = static_cast<double>(x) * static_cast<double>(y);
        if (std::fabs(product) < 9e18)
            return FitWhole(x * y, rank);
        return Value::Double(product);
    }
    const double x = a.ToDouble();
    const double y = b.ToDouble();
    double result = 0;
    switch (op) {
    case Operator::Add: result = x + y; break;
    case Operator::Subtract: result = x - y; break;
    default: result = x * y; break;
    }
    // A Date plus or minus a number stays a Date, but the difference of two Dates is a plain
    // number of days and falls through to Double.
    if (dates && op != Operator::Multiply &&
        !(op == Operator::Subtract && a.Type() == ValueType::Date && b.Type() == ValueType::Date))
        return Value::Date(result);
    if (!std::isfinite(result))
        Raise(6);
    if (std::max(Rank(a), Rank(b)) == 3 && a.Type() != ValueType::String && b.Type() != ValueType::String)
        return Value::Currency(result);
    return Value::Double(result);
}

Value Logical(Operator op, const Value& a, const Value& b)
{
    if (a.IsNull() || b.IsNull()) {
        // Null And False is False, Null Or True is True; every other case stays Null.
        const Value& other = a.IsNull() ? b : a;
        if (!other.IsNull()) {
            const std::int64_t bits = other.ToLong();
            if (op == Operator::And && bits == 0)
                return other.Type() == ValueType::Boolean ? Value::Boolean(false) : Value::Whole(0);
            if (op == Operator::Or && bits == -1)
                return other;
            // Imp is not symmetric, so the side matters: Null Imp True is True whatever the left
            // side is, and False Imp Null is True whatever the right side is.
            if (op == Operator::Imp && a.IsNull() && bits == -1)
                return other;
            if (op == Operator::Imp && b.IsNull() && bits == 0)
                return Value::Boolean(true);
        }
        return Value::Null();
    }
    const std::int64_t x = a.ToLong();
    const std::int64_t y = b.ToLong();
    std::int64_t result = 0;
    switch (op) {
    case Operator::And: result = x & y; break;
    case Operator::Or: result = x | y; break;
    case Operator::Xor: result = x ^ y; break;
    case Operator::Eqv: result = ~(x ^ y); break;
    default: result = ~x | y; break;
    }
    // Two Booleans give a Boolean: True is -1 here, with every bit set, so the bitwise results are
    // again 0 or -1. Mixed types give a number, as in True And 6, which is 6.
    if (a.Type() == ValueType::Boolean && b.Type() == ValueType::Boolean)
        return Value::Boolean(result != 0);
    return FitWhole(result, std::max(Rank(a), Rank(b)));
}

} // namespace

int CompareValues(const Value& a, const Value& b, bool text)
{
    if (a.IsString() && b.IsString()) {
        const int order = a.Text().compare(b.Text(), text ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    // A text and a number compare as numbers when the text reads as one, so "10" is above 9 even
    // though it would sort first as text.
    if (a.IsString() || b.IsString()) {
        const Value& other = a.IsString() ? b : a;
        const Value& textValue = a.IsString() ? a : b;
        if (other.IsEmpty())
            return CompareValues(a.IsEmpty() ? Value::String(QString()) : a, b.IsEmpty() ? Value::String(QString()) : b,
                                 text);
        double number = 0;
        if (!textValue.TryNumber(number))
            return a.IsString() ? 1 : -1; // a number sorts before a text
        const double x = a.IsString() ? number : a.ToDouble();
        const double y = b.IsString() ? number : b.ToDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const double x = a.ToDouble();
    const double y = b.ToDouble();
    return x < y ? -1 : x > y ? 1 : 0;
}

Value ApplyOperator(Operator op, const Value& a, const Value& b)
{
    switch (op) {
    case Operator::Concat: {
        if (a.IsNull() && b.IsNull())
            return Value::Null();
        const QString x = a.IsNull() ? QString() : a.ToString();
        const QString y = b.IsNull() ? QString() : b.ToString();
        CheckTextLength(std::int64_t{x.size()} + y.size());
        return Value::String(x + y);
    }
    case Operator::Is: {
        if ((!a.IsObject()) || (!b.IsObject()))
            Raise(424);
        return Value::Boolean(a.ObjectOrNothing() == b.ObjectOrNothing());
    }
    case Operator::And:
    case Operator::Or:
    case Operator::Xor:
    case Operator::Eqv:
    case Operator::Imp: return Logical(op, a, b);
    default: break;
    }
    if (a.IsNull() || b.IsNull())
        return Value::Null();
    switch (op) {
    case Operator::Add:
        if (a.IsString() && b.IsString()) {
            CheckTextLength(std::int64_t{a.Text().size()} + b.Text().size());
            return Value::String(a.Text() + b.Text());
        }
        return Arithmetic(op, a, b);
    case Operator::Subtract:
    case Operator::Multiply: return Arithmetic(op, a, b);
    case Operator::Divide: {
        const double x = a.ToDouble();
        const double y = b.ToDouble();
        // Zero over zero raises 6 while another number over zero raises 11. The test comes before
        // the division, whose NaN or infinity would make the next check report 6 for both.
        if (y == 0)
            Raise(x == 0 ? 6 : 11);
        if (!std::isfinite(x / y))
            Raise(6);
        return Value::Double(x / y);
    }
    case Operator::IntDivide:
    case Operator::Mod: {
        // Both sides are whole numbers of 32 bits, as for the language's Long.
        const std::int64_t x = a.ToLong();
        const std::int64_t y = b.ToLong();
        for (const std::int64_t side : {x, y})
            if (side < std::numeric_limits<std::int32_t>::min() || side > std::numeric_limits<std::int32_t>::max())
                Raise(6);
        if (y == 0)
            Raise(11);
        const int rank = std::min(2, std::max(Rank(a), Rank(b)));
        return FitWhole(op == Operator::Mod ? x % y : x / y, rank);
    }
    case Operator::Power: {
        const double result = std::pow(a.ToDouble(), b.ToDouble());
        if (std::isnan(result))
            Raise(5);
        if (std::isinf(result))
            Raise(6);
        return Value::Double(result);
    }
    case Operator::Equal: return Value::Boolean(CompareValues(a, b) == 0);
    case Operator::NotEqual: return Value::Boolean(CompareValues(a, b) != 0);
    case Operator::Less: return Value::Boolean(CompareValues(a, b) < 0);
    case Operator::Greater: return Value::Boolean(CompareValues(a, b) > 0);
    case Operator::LessEqual: return Value::Boolean(CompareValues(a, b) <= 0);
    case Operator::GreaterEqual: return Value::Boolean(CompareValues(a, b) >= 0);
    default: Raise(5);
    }
}

Value ApplyUnary(Operator op, const Value& a)
{
    if (a.IsNull())
        return Value::Null();
    if (op == Operator::Not) {
        if (a.Type() == ValueType::Boolean)
            return Value::Boolean(!a.ToBool());
        // A Byte is complemented within its 8 bits, so Not 5 is 250; for an Integer 5 it is -6.
        if (a.Type() == ValueType::Byte)
            return Value::Byte(static_cast<int>(255 - a.ToLong()));
        return FitWhole(~a.ToLong(), Rank(a));
    }
    switch (a.Type()) {
    case ValueType::Empty: return Value::Integer(0);
    case ValueType::Boolean:
    case ValueType::Byte:
    case ValueType::Integer:
    // The rank is at least 1 since a Byte cannot hold a negative number: Byte 5 becomes Integer
    // -5. Integer -32768 becomes Long 32768, and True, being -1, becomes 1.
    case ValueType::Long: return FitWhole(-a.ToLong(), std::max(1, Rank(a)));
    case ValueType::Currency: return Value::Currency(-a.ToDouble());
    case ValueType::Date: return Value::Date(-a.ToDouble());
    default: return Value::Double(-a.ToDouble());
    }
}

} // namespace scripting
