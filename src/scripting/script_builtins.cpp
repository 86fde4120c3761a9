/*
 * Carries out the built-in functions of the script language and holds its named constants.
 * FindBuiltin turns a name into a function with its smallest and largest argument counts, and
 * FindConstant turns one into a value; both read tables built on first use. The functions share
 * one signature: they take the interpreter, the calling frame and the argument list, and give back
 * a Value or stop through Raise with a script error number. Dates travel as doubles that count
 * days from dayZero, with the time of day as the fraction, so the date functions go through
 * DateOf, TimeOf and Serial to reach calendar parts and come back. The locale-dependent texts,
 * such as month names and date formats, come from the platform's format settings at the time of
 * the call.
 */
#include "platform/code_page.h"
#include "platform/date_text.h"
#include "platform/format_settings.h"
#include "platform/number_text.h"
#include "scripting/script_interpreter.h"

#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>
#include <cmath>
#include <limits>

namespace scripting {

namespace {

using Args = std::vector<Value>;

// Day 0 of the date numbers, so 1 January 1900 is 2 and 1 January 2024 is 45292. Serial and DateOf
// both measure from here and have to agree.
const QDate dayZero(1899, 12, 30);

// The calendar day of a date number. The small addition, less than a thousandth of a second, lets
// a sum that landed a hair under midnight count as the new day: 45291.9999999999 gives 1 January
// 2024, not 31 December.
QDate DateOf(double value)
{
    return dayZero.addDays(static_cast<qint64>(std::floor(value + 1e-9)));
}

// The reverse of DateOf for a whole day; the time is lost and has to be put back with WithTime.
double Serial(const QDate& date)
{
    return static_cast<double>(dayZero.daysTo(date));
}

// The time of day as a fraction from 0 up to 1, taken without the sign: 2.25 and -2.25 both give
// 0.25, six in the morning. WithTime is its counterpart.
double TimeOf(double value)
{
    return std::fabs(value - std::trunc(value));
}

// Rounds to the nearest second, since a double holds many times of day slightly off and cutting
// would show 10:19:59 for 10:20:00. The remainder keeps the result within 0 to 86399 when the
// rounding reaches a full 86400.
int SecondsOfDay(double value)
{
    return static_cast<int>(std::llround(TimeOf(value) * 86400.0)) % 86400;
}

// Tells whether an optional argument was given. An Empty one counts as left out, just like a list
// that ends before it, so the caller then takes its default. Callers test this before they read
// the index.
bool Optional(const Args& args, std::size_t index)
{
    return args.size() > index && !args[index].IsEmpty();
}

// Reads Null as a blank text without calling ToString on it. Used where a Null among the input
// should not stop the work, as in Join, Filter and MsgBox.
QString Text(const Value& value)
{
    return value.IsNull() ? QString() : value.ToString();
}

// A whole number that fits a C++ int. One that does not raises error 6 (overflow) instead of
// wrapping round in the cast.
int Int(const Value& value)
{
    const auto number = value.ToLong();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        Raise(6);
    return static_cast<int>(number);
}

// The script's Integer is 16 bits wide, so 32767 passes and 32768 raises error 6.
Value ToInteger(const Value& value)
{
    const auto number = value.ToLong();
    if (number < -32768 || number > 32767)
        Raise(6);
    return Value::Integer(static_cast<int>(number));
}

// Conversions

Value CBool(Interpreter&, Frame&, Args& a)
{
    return Value::Boolean(a[0].ToBool());
}
Value CByte(Interpreter&, Frame&, Args& a)
{
    const auto n = a[0].ToLong();
    if (n < 0 || n > 255)
        Raise(6);
    return Value::Byte(static_cast<int>(n));
}
Value CCur(Interpreter&, Frame&, Args& a)
{
    return Value::Currency(a[0].ToDouble());
}
Value CDate(Interpreter&, Frame&, Args& a)
{
    return Value::Date(a[0].ToDate());
}
Value CDbl(Interpreter&, Frame&, Args& a)
{
    return Value::Double(a[0].ToDouble());
}
Value CInt(Interpreter&, Frame&, Args& a)
{
    return ToInteger(a[0]);
}
Value CLng(Interpreter&, Frame&, Args& a)
{
    const auto n = a[0].ToLong();
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        Raise(6);
    return Value::Long(n);
}
// The magnitude is checked before the cast, because narrowing a double beyond the float range is
// undefined in C++. The result is still a Double but carries float precision: 0.1 comes back as
// about 0.100000001490116.
Value CSng(Interpreter&, Frame&, Args& a)
{
    const double d = a[0].ToDouble();
    if (std::fabs(d) > std::numeric_limits<float>::max())
        Raise(6);
    return Value::Double(static_cast<float>(d));
}
Value CStr(Interpreter&, Frame&, Args& a)
{
    return Value::String(a[0].ToString());
}
// Hex and Oct: a negative number in the two's complement of its own width, 16 bits for an Integer (and Byte,
// Boolean, Empty), else 32 bits.
Value InBase(const Value& v, int base)
{
    if (v.IsNull())
        return Value::Null();
    auto n = v.ToLong();
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
        Raise(6);
    const bool narrow = v.Type() == ValueType::Integer || v.Type() == ValueType::Byte ||
                        v.Type() == ValueType::Boolean || v.Type() == ValueType::Empty;
    // Masking a negative 64-bit number keeps just the low bits of its type's width: an Integer -10
    // becomes FFF6 in Hex, a Long -10 becomes FFFFFFF6. Without the mask the minus sign would go
    // into the text.
    if (n < 0)
        n &= narrow ? 0xFFFFLL : 0xFFFFFFFFLL;
    return Value::String(QString::number(n, base).toUpper());
}
Value Hex(Interpreter&, Frame&, Args& a)
{
    return InBase(a[0], 16);
}
Value Oct(Interpreter&, Frame&, Args& a)
{
    return InBase(a[0], 8);
}
// Shared by Int and Fix, which differ for negative numbers: Int(-2.5) goes down to -3, Fix(-2.5)
// goes towards zero to -2. Null passes through, whole types come back unchanged, and Empty and
// Boolean become an Integer.
Value Truncated(const Value& v, bool floor)
{
    if (v.IsNull())
        return Value::Null();
    switch (v.Type()) {
    case ValueType::Byte:
    case ValueType::Integer:
    case ValueType::Long: return v;
    case ValueType::Empty: return Value::Integer(0);
    case ValueType::Boolean: return Value::Integer(static_cast<int>(v.ToLong()));
    default: break;
    }
    const double d = v.ToDouble();
    const double r = floor ? std::floor(d) : std::trunc(d);
    // Currency and Date keep their type, so cutting the time off a date still leaves a date. Other
    // values that get this far, such as texts with a number, end as a Double.
    if (v.Type() == ValueType::Currency)
        return Value::Currency(r);
    if (v.Type() == ValueType::Date)
        return Value::Date(r);
    return Value::Double(r);
}
Value Fix(Interpreter&, Frame&, Args& a)
{
    return Truncated(a[0], false);
}
Value IntF(Interpreter&, Frame&, Args& a)
{
    return Truncated(a[0], true);
}
// Null passes through, Byte has no sign to drop, and Currency keeps its type. Other values that
// are not whole, a Date among them, come back as a Double.
Value Abs(Interpreter&, Frame&, Args& a)
{
    if (a[0].IsNull())
        return Value::Null();
    if (a[0].Type() == ValueType::Byte)
        return a[0];
    // The result goes through Value::Whole and not Value::Integer, because the absolute value of
    // the lowest Integer, -32768, is 32768 and no longer fits an Integer.
    if (a[0].Type() == ValueType::Integer || a[0].Type() == ValueType::Long)
        return Value::Whole(std::llabs(a[0].ToLong()));
    return a[0].Type() == ValueType::Currency ? Value::Currency(std::fabs(a[0].ToDouble()))
                                              : Value::Double(std::fabs(a[0].ToDouble()));
}
Value Sgn(Interpreter&, Frame&, Args& a)
{
    const double d = a[0].ToDouble();
    return Value::Integer(d > 0 ? 1 : d < 0 ? -1 : 0);
}
// Scales by a power of ten, rounds with RoundHalfEven and scales back, so a tie goes to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4. The number of places may be 0 to 22; outside that error
// 5 is raised, even for a whole number that needs no rounding.
Value Round(Interpreter&, Frame&, Args& a)
{
    if (a[0].IsNull())
        return Value::Null();
    const int places = Optional(a, 1) ? Int(a[1]) : 0;
    if (places < 0 || places > 22)
        Raise(5);
    const double scale = std::pow(10.0, places);
    const double rounded = RoundHalfEven(a[0].ToDouble() * scale) / scale;
    // Byte, Integer and Long have no fraction, so the argument is returned with its own type
    // instead of turning into a Double.
    if (a[0].Type() == ValueType::Byte || a[0].Type() == ValueType::Integer || a[0].Type() == ValueType::Long)
        return a[0];
    if (a[0].Type() == ValueType::Currency)
        return Value::Currency(rounded);
    return Value::Double(rounded);
}
// Applies a function of one double and wraps the result. With positive set, a number below zero
// raises error 5 before the function is called, while zero is let through; Sqr needs this, since
// std::sqrt would give NaN.
Value Math(const Value& v, double (*f)(double), bool positive = false)
{
    const double d = v.ToDouble();
    if (positive && d < 0)
        Raise(5);
    return Value::Double(f(d));
}
Value Sqr(Interpreter&, Frame&, Args& a)
{
    return Math(
        a[0], [](double d) { return std::sqrt(d); }, true);
}
Value Exp(Interpreter&, Frame&, Args& a)
{
    return Math(a[0], [](double d) { return std::exp(d); });
}
// Zero is refused as well as negative numbers, since std::log would give minus infinity for it.
// That is why the check stands here and not in Math, which lets zero pass.
Value Log(Interpreter&, Frame&, Args& a)
{
    if (a[0].ToDouble() <= 0)
        Raise(5);
    return Value::Double(std::log(a[0].ToDouble()));
}
Value Sin(Interpreter&, Frame&, Args& a)
{
    return Math(a[0], [](double d) { return std::sin(d); });
}
Value Cos(Interpreter&, Frame&, Args& a)
{
    return Math(a[0], [](double d) { return std::cos(d); });
}
Value Tan(Interpreter&, Frame&, Args& a)
{
    return Math(a[0], [](double d) { return std::tan(d); });
}
Value Atn(Interpreter&, Frame&, Args& a)
{
    return Math(a[0], [](double d) { return std::atan(d); });
}
Value Rnd(Interpreter&, Frame&, Args&)
{
    return Value::Double(QRandomGenerator::global()->generateDouble());
}
Value Randomize(Interpreter&, Frame&, Args&)
{
    return Value();
}

// Tests

Value IsArray(Interpreter&, Frame&, Args& a)
{
    return Value::Boolean(a[0].IsArray());
}
// A text counts as a date when TextToDate can read it; the date it fills in is not needed. Numbers
// give False, although CDate may be asked to convert them.
Value IsDate(Interpreter&, Frame&, Args& a)
{
    if (a[0].Type() == ValueType::Date)
        return Value::Boolean(true);
    double d = 0;
    return Value::Boolean(a[0].IsString() && TextToDate(a[0].Text(), d));
}
Value IsEmpty(Interpreter&, Frame&, Args& a)
{
    return Value::Boolean(a[0].IsEmpty());
}
Value IsNull(Interpreter&, Frame&, Args& a)
{
    return Value::Boolean(a[0].IsNull());
}
// Dates are turned away by type before TryNumber is asked, because they are numbers underneath and
// would otherwise risk counting as numeric. Null, objects and arrays give False the same way,
// without an error.
Value IsNumeric(Interpreter&, Frame&, Args& a)
{
    double d = 0;
    if (a[0].Type() == ValueType::Date || a[0].IsNull() || a[0].IsObject() || a[0].IsArray())
        return Value::Boolean(false);
    return Value::Boolean(a[0].TryNumber(d));
}
Value IsObject(Interpreter&, Frame&, Args& a)
{
    return Value::Boolean(a[0].IsObject());
}
Value TypeName(Interpreter&, Frame&, Args& a)
{
    return Value::String(a[0].TypeName());
}
Value VarType(Interpreter&, Frame&, Args& a)
{
    return Value::Integer(a[0].VarType());
}

// Texts

// Asc and Chr speak the Windows code page of a Turkish session, 1254 (Chr(254) is "ş"); AscW and ChrW the
// characters' own numbers.
constexpr auto sessionCodePage = platform::CodePage::Windows1254;
Value Asc(Interpreter&, Frame&, Args& a)
{
    const QString s = a[0].ToString();
    if (s.isEmpty())
        Raise(5);
    // The cast to unsigned char keeps codes above 127 positive: "ş" is 254 and not -2 where char
    // is signed. Just the first character is encoded; an empty text was refused above, as there
    // would be no byte to read.
    return Value::Integer(static_cast<unsigned char>(platform::EncodeCodePage(s.left(1), sessionCodePage).at(0)));
}
// Gives the UTF-16 code of the first character. Value::Whole is used because codes go up to 65535,
// past the Integer range.
Value AscW(Interpreter&, Frame&, Args& a)
{
    const QString s = a[0].ToString();
    if (s.isEmpty())
        Raise(5);
    return Value::Whole(s[0].unicode());
}
Value Chr(Interpreter&, Frame&, Args& a)
{
    const auto code = a[0].ToLong();
    if (code < 0 || code > 255)
        Raise(5);
    return Value::String(platform::DecodeCodePage(QByteArray(1, static_cast<char>(code)), sessionCodePage));
}
// Takes codes from -32768 to 65535, so a character above 32767 can be given as a signed 16-bit
// number too. The mask folds both forms together: -1 and 65535 name the same character.
Value ChrW(Interpreter&, Frame&, Args& a)
{
    const auto code = a[0].ToLong();
    if (code < -32768 || code > 65535)
        Raise(5);
    return Value::String(QString(QChar(static_cast<char16_t>(code & 0xFFFF))));
}
Value Rgb(Interpreter&, Frame&, Args& a)
{
    // Each part from 0 to 255; more counts as 255.
    std::int64_t colour = 0;
    // Runs from the third argument to the first, so red ends in the lowest byte. RGB(1, 2, 3)
    // builds 3, then 3 * 256 + 2 = 770, then 770 * 256 + 1 = 197121. The colour constants in
    // FindConstant have the same byte order.
    for (int i = 2; i >= 0; --i) {
        const auto part = a[static_cast<std::size_t>(i)].ToLong();
        if (part < 0)
            Raise(5);
        colour = colour * 256 + std::min<std::int64_t>(part, 255);
    }
    return Value::Long(colour);
}
Value GetRef(Interpreter& interpreter, Frame&, Args& a)
{
    return interpreter.ProcedureReference(a[0].ToString());
}
// Counts the UTF-16 units of the value's text form, so a number is measured by its digits: 1234
// gives 4. Null stays Null.
Value Len(Interpreter&, Frame&, Args& a)
{
    if (a[0].IsNull())
        return Value::Null();
    return Value::Long(a[0].ToString().size());
}
Value Left(Interpreter&, Frame&, Args& a)
{
    if (a[0].IsNull())
        return Value::Null();
    const auto n = a[1].ToLong();
    if (n < 0)
        Raise(5);
    // A count longer than the text gives the whole text. The cap at 2^30 comes before the cast to
    // int, so a huge count cannot wrap to a negative one, which QString::left treats differently.
    return Value::String(a[0].ToString().left(static_cast<int>(std::min<std::int64_t>(n, 1 << 30))));
}
Value Right(Interpreter&, Frame&, Args& a)
{
    if (a[0].IsNull())
        return Value::Null();
    const auto n = a[1].ToLong();
    if (n < 0)
        Raise(5);
    return Value::String(a[0].ToString().right(static_cast<int>(std::min<std::int64_t>(n, 1 << 30))));
}
// Positions count from 1 in a script and from 0 in QString, hence the start - 1. Mid("abcdef", 2,
// 3) gives "bcd". Without a length the rest of the text is returned, and a start past the end
// gives an empty text.
Value Mid(Interpreter&, Frame&, Args& a)
{
    if (a[0].IsNull())
        return Value::Null();
    const auto start = a[1].ToLong();
    if (start < 1)
        Raise(5);
    const QString s = a[0].ToString();
    if (Optional(a, 2)) {
        const auto length = a[2].ToLong();
        if (length < 0)
            Raise(5);
        // The start is capped at the text's size and the length at 2^30 while both are still 64
        // bits wide, so that the casts to int keep their values.
        return Value::String(s.mid(static_cast<int>(std::min<std::int64_t>(start - 1, s.size())),
                                   static_cast<int>(std::min<std::int64_t>(length, 1 << 30))));
    }
    return Value::String(s.mid(static_cast<int>(std::min<std::int64_t>(start - 1, s.size()))));
}
// The argument positions depend on how many there are. With two they are the text and what to
// find; with three or more the start comes first and the other two move up by one, which i
// accounts for.
Value InStr(Interpreter&, Frame&, Args& a)
{
    std::size_t i = 0;
    std::int64_t start = 1;
    if (a.size() >= 3) {
        start = a[0].ToLong();
        i = 1;
    }
    if (start < 1)
        Raise(5);
    if (a[i].IsNull() || a[i + 1].IsNull())
        return Value::Null();
    // A comparison mode can be given just together with a start, as the fourth argument. Mode 1
    // ignores case.
    const bool text = a.size() == 4 && a[3].ToLong() == 1;
    const QString s = a[i].ToString();
    const QString find = a[i + 1].ToString();
    if (start > s.size())
        return Value::Long(find.isEmpty() && start == s.size() + 1 ? start : 0);
    // indexOf gives -1 when there is no match, so adding 1 yields both the script's position
    // counted from 1 and its 0 for not found.
    return Value::Long(s.indexOf(find, static_cast<int>(start - 1), text ? Qt::CaseInsensitive : Qt::CaseSensitive) +
                       1);
}
// Searches from the right but counts the position from the left. Here the start follows the two
// texts, unlike in InStr; leaving it out or giving -1 searches from the end.
Value InStrRev(Interpreter&, Frame&, Args& a)
{
    if (a[0].IsNull() || a[1].IsNull())
        return Value::Null();
    const QString s = a[0].ToString();
    const QString find = a[1].ToString();
    const auto start = Optional(a, 2) ? a[2].ToLong() : -1;
    if (start == 0 || start < -1)
        Raise(5);
    const bool text = a.size() == 4 && a[3].ToLong() == 1;
    // The start limits where a match may end, while lastIndexOf wants where it may begin, so the
    // length of the sought text is taken off. For "abcabc", "bc" and start 4 this is 4 - 2 = 2;
    // the match found begins at index 1 and the result is 2.
    const int from = start == -1 ? -1 : static_cast<int>(std::min<std::int64_t>(start, s.size())) - find.size();
    // The sought text does not fit before the start. This has to be caught here, because
    // lastIndexOf reads a negative position as counted from the end of the text.
    if (start != -1 && from < 0)
        return Value::Long(0);
    return Value::Long(s.lastIndexOf(find, from, text ? Qt::CaseInsensitive : Qt::CaseSensitive) + 1);
}
Value LCase(Interpreter&, Frame&, Args& a)
{
    return a[0].IsNull() ? Value::Null() : Value::String(a[0].ToString().toLower());
}
Value UCase(Interpreter&, Frame&, Args& a)
{
    return a[0].IsNull() ? Value::Null() : Value::String(a[0].ToString().toUpper());
}
// Takes off the space character alone. QString::trimmed would also remove tabs and line breaks,
// which a script expects to keep. The begin and end checks stop the loops on an empty text or one
// made of spaces.
QString TrimSpaces(const QString& s, bool left, bool right)
{
    int begin = 0;
    int end = s.size();
    while (left && begin < end && s[begin] == QLatin1Char(' '))
        ++begin;
    while (right && end > begin && s[end - 1] == QLatin1Char(' '))
        --end;
    return s.mid(begin, end - begin);
}
Value LTrim(Interpreter&, Frame&, Args& a)
{
    return a[0].IsNull() ? Value::Null() : Value::String(TrimSpaces(a[0].ToString(), true, false));
}
Value RTrim(Interpreter&, Frame&, Args& a)
{
    return a[0].IsNull() ? Value::Null() : Value::String(TrimSpaces(a[0].ToString(), false, true));
}
Value Trim(Interpreter&, Frame&, Args& a)
{
    return a[0].IsNull() ? Value::Null() : Value::String(TrimSpaces(a[0].ToString(), true, true));
}
// The upper limit of 2^28 characters raises error 5 before any memory is asked for.
Value Space(Interpreter&, Frame&, Args& a)
{
    const auto n = a[0].ToLong();
    if (n < 0 || n > (1 << 28))
        Raise(5);
    return Value::String(QString(static_cast<int>(n), QLatin1Char(' ')));
}
Value StringF(Interpreter&, Frame&, Args& a)
{
    const auto n = a[0].ToLong();
    if (n < 0 || n > (1 << 28))
        Raise(5);
    // The character is the first one of a text, or the one whose code is given as a number: both
    // "*" and 42 repeat an asterisk. An empty text yields a null QChar, which ends in error 5
    // below.
    const QChar c = a[1].IsString() ? (a[1].Text().isEmpty() ? QChar() : a[1].Text()[0])
                                    : QChar(static_cast<char16_t>(a[1].ToLong() & 0xFFFF));
    if (c.isNull())
        Raise(5);
    return Value::String(QString(static_cast<int>(n), c));
}
// Rebuilds the text piece by piece in result while at marks how far the source has been read. A
// negative count, the default, replaces all matches, and a count of 0 none. Null as the text gives
// Null.
Value Replace(Interpreter&, Frame&, Args& a)
{
    if (a[0].IsNull())
        return Value::Null();
    QString s = a[0].ToString();
    const QString find = a[1].ToString();
    const QString with = a[2].ToString();
    const auto start = Optional(a, 3) ? a[3].ToLong() : 1;
    auto count = Optional(a, 4) ? a[4].ToLong() : -1;
    const bool text = Optional(a, 5) && a[5].ToLong() == 1;
    if (start < 1)
        Raise(5);
    // The part before the start is dropped from the result, not just skipped in the search:
    // Replace("abcabc", "b", "x", 3) gives "caxc".
    s = s.mid(static_cast<int>(start - 1));
    if (find.isEmpty())
        return Value::String(s);
    QString result;
    int at = 0;
    // A positive count runs down to 0 and ends the loop; a negative one is left as it is, so that
    // the loop ends when no match is left.
    while (count != 0) {
        const int found = s.indexOf(find, at, text ? Qt::CaseInsensitive : Qt::CaseSensitive);
        if (found < 0)
            break;
        // Checks the length before the text grows: what is built so far, the gap, the replacement
        // and the whole rest of the source. The sum is done in 64 bits so that it cannot overflow,
        // and a short script cannot blow a text up without limit by repeated replacing.
        CheckTextLength(std::int64_t{result.size()} + (found - at) + with.size() + (s.size() - found));
        result += s.mid(at, found - at) + with;
        // The search goes on behind the match in the source, so a replacement that contains the
        // sought text is not replaced again. "aaa" with "aa" turned into "b" gives "ba".
        at = found + find.size();
        if (count > 0)
            --count;
    }
    return Value::String(result + s.mid(at));
}
// Both sides are turned into texts first, so the numbers 10 and 9 are compared as "10" and "9" and
// not by size. Null on either side gives Null.
Value StrComp(Interpreter&, Frame&, Args& a)
{
    if (a[0].IsNull() || a[1].IsNull())
        return Value::Null();
    const bool text = Optional(a, 2) && a[2].ToLong() == 1;
    return Value::Integer(CompareValues(Value::String(a[0].ToString()), Value::String(a[1].ToString()), text));
}
Value StrReverse(Interpreter&, Frame&, Args& a)
{
    QString s = a[0].ToString();
    std::reverse(s.begin(), s.end());
    return Value::String(s);
}
// Null is read as an empty text, and an empty text gives an array without elements, whose upper
// bound is -1. The separator is a space unless one is given; an empty separator leaves the text
// whole as the one element.
Value Split(Interpreter&, Frame&, Args& a)
{
    const QString s = Text(a[0]);
    const QString separator = a.size() > 1 ? a[1].ToString() : QStringLiteral(" ");
    const auto limit = Optional(a, 2) ? a[2].ToLong() : -1;
    const bool text = Optional(a, 3) && a[3].ToLong() == 1;
    QStringList parts;
    if (!s.isEmpty()) {
        if (separator.isEmpty()) {
            parts << s;
        } else {
            int at = 0;
            // With a limit the loop stops one part early, and the last part takes the rest
            // unsplit: "a,b,c" with limit 2 gives "a" and "b,c". A negative limit means no limit.
            while (limit < 0 || parts.size() < limit - 1) {
                const int found = s.indexOf(separator, at, text ? Qt::CaseInsensitive : Qt::CaseSensitive);
                if (found < 0)
                    break;
                parts << s.mid(at, found - at);
                at = found + separator.size();
            }
            parts << s.mid(at);
        }
    }
    // Make takes upper bounds and not sizes, hence the minus 1: three parts have the upper bound
    // 2, and no parts have -1.
    auto array = ScriptArray::Make({static_cast<int>(parts.size()) - 1});
    for (int i = 0; i < parts.size(); ++i)
        array->items[static_cast<std::size_t>(i)] = Value::String(parts[i]);
    return Value::Array(array);
}
// Gives the array of an argument, or error 13 (type mismatch) for another value. The reference
// points into the array that the argument holds, so it must not be kept longer than the argument.
const ScriptArray& ArrayArgument(const Value& v)
{
    if (!v.IsArray())
        Raise(13);
    return *v.ArrayValue();
}
// Null elements become blank parts, with their separators kept, so the positions stay readable in
// the joined text.
Value Join(Interpreter&, Frame&, Args& a)
{
    const auto& array = ArrayArgument(a[0]);
    const QString separator = a.size() > 1 ? a[1].ToString() : QStringLiteral(" ");
    QStringList parts;
    std::int64_t length = 0;
    for (const auto& item : array.items) {
        parts << Text(item);
        // Adds up the length as the parts are gathered, so that an overlong result is stopped
        // before join builds it. The last separator is counted too, though it is not written; the
        // check is that much stricter.
        length += parts.back().size() + separator.size();
        CheckTextLength(length);
    }
    return Value::String(parts.join(separator));
}
// Keeps the elements that contain the sought text or, with the third argument False, those that do
// not. The comparison with include covers both cases in one test. The order of the elements is
// kept, and they come out as texts.
Value Filter(Interpreter&, Frame&, Args& a)
{
    const auto& array = ArrayArgument(a[0]);
    const QString find = a[1].ToString();
    const bool include = a.size() < 3 || a[2].ToBool();
    const bool text = Optional(a, 3) && a[3].ToLong() == 1;
    std::vector<Value> kept;
    for (const auto& item : array.items)
        if (Text(item).contains(find, text ? Qt::CaseInsensitive : Qt::CaseSensitive) == include)
            kept.push_back(Value::String(Text(item)));
    // Make sets the bound for the number kept, then the gathered elements take the place of its
    // items. Bound and item count must go on matching, because UBound reads the bound and Join
    // walks the items.
    auto result = ScriptArray::Make({static_cast<int>(kept.size()) - 1});
    result->items = std::move(kept);
    return Value::Array(result);
}

// Arrays

Value ArrayF(Interpreter&, Frame&, Args& a)
{
    // Without arguments this makes an array with the upper bound -1 and no elements.
    auto array = ScriptArray::Make({static_cast<int>(a.size()) - 1});
    // The elements are taken the way an assignment takes a value, through CopyForAssignment.
    for (std::size_t i = 0; i < a.size(); ++i)
        array->items[i] = a[i].CopyForAssignment();
    return Value::Array(array);
}
// The lower bound is 0 for every dimension, so the work here is checking that the dimension
// exists. An array without bounds is treated as having one dimension, and a dimension outside the
// range raises error 9.
Value LBound(Interpreter&, Frame&, Args& a)
{
    const auto& array = ArrayArgument(a[0]);
    const auto d = Optional(a, 1) ? a[1].ToLong() : 1;
    if (d < 1 || d > static_cast<std::int64_t>(std::max<std::size_t>(array.upper.size(), 1)))
        Raise(9);
    return Value::Long(0);
}
Value UBound(Interpreter&, Frame&, Args& a)
{
    const auto& array = ArrayArgument(a[0]);
    const auto d = Optional(a, 1) ? a[1].ToLong() : 1;
    // An array that has no bounds yet answers -1, so a loop from 0 to UBound does not run at all.
    // This comes before the dimension check, which would otherwise raise error 9.
    if (array.upper.empty())
        return Value::Long(-1);
    if (d < 1 || d > static_cast<std::int64_t>(array.upper.size()))
        Raise(9);
    return Value::Long(array.upper[static_cast<std::size_t>(d - 1)]);
}

// Dates

Value DateF(Interpreter&, Frame&, Args&)
{
    return Value::Date(platform::TDateTime::Today().Value());
}
Value Now(Interpreter&, Frame&, Args&)
{
    return Value::Date(platform::TDateTime::Now().Value());
}
Value TimeF(Interpreter&, Frame&, Args&)
{
    const double now = platform::TDateTime::Now().Value();
    return Value::Date(now - std::floor(now));
}
// Seconds since local midnight with milliseconds as the fraction; it starts again from 0 each day,
// so a difference taken across midnight comes out negative.
Value Timer(Interpreter&, Frame&, Args&)
{
    const QTime time = QTime::currentTime();
    return Value::Double(time.msecsSinceStartOfDay() / 1000.0);
}
// Serves Year, Month, Day, Hour, Minute and Second, which pass 0 to 5 in that order. Null passes
// through. For 10:30:15 the seconds of the day are 37815: 37815 / 3600 is 10, 37815 / 60 % 60 is
// 30 and 37815 % 60 is 15.
Value DatePartOf(const Value& v, int part)
{
    if (v.IsNull())
        return Value::Null();
    const double d = v.ToDate();
    const QDate date = DateOf(d);
    const int seconds = SecondsOfDay(d);
    switch (part) {
    case 0: return Value::Integer(date.year());
    case 1: return Value::Integer(date.month());
    case 2: return Value::Integer(date.day());
    case 3: return Value::Integer(seconds / 3600);
    case 4: return Value::Integer(seconds / 60 % 60);
    default: return Value::Integer(seconds % 60);
    }
}
Value Year(Interpreter&, Frame&, Args& a)
{
    return DatePartOf(a[0], 0);
}
Value Month(Interpreter&, Frame&, Args& a)
{
    return DatePartOf(a[0], 1);
}
Value Day(Interpreter&, Frame&, Args& a)
{
    return DatePartOf(a[0], 2);
}
Value Hour(Interpreter&, Frame&, Args& a)
{
    return DatePartOf(a[0], 3);
}
Value Minute(Interpreter&, Frame&, Args& a)
{
    return DatePartOf(a[0], 4);
}
Value Second(Interpreter&, Frame&, Args& a)
{
    return DatePartOf(a[0], 5);
}
// The number of a weekday, 1 to 7, counted from firstDay, where 1 is Sunday. A firstDay of 0, the
// system's setting, is taken as Monday.
int WeekdayOf(double d, int firstDay)
{
    if (firstDay == 0)
        firstDay = 2;
    if (firstDay < 1 || firstDay > 7)
        Raise(5);
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0, and adding 1 gives the
    // script's order.
    const int sundayBased = DateOf(d).dayOfWeek() % 7 + 1; // Sunday 1
    // The 7 added keeps the remainder from going negative when the day comes before firstDay. With
    // Monday first (2), a Wednesday (4) gives 3 and a Sunday (1) gives (1 - 2 + 7) % 7 + 1 = 7.
    return (sundayBased - firstDay + 7) % 7 + 1;
}
Value Weekday(Interpreter&, Frame&, Args& a)
{
    if (a[0].IsNull())
        return Value::Null();
    const int first = Optional(a, 1) ? Int(a[1]) : 1;
    if (first < 0 || first > 7)
        Raise(5);
    return Value::Integer(WeekdayOf(a[0].ToDate(), first == 0 ? 2 : first));
}
// Puts a time fraction back on a whole day. On days before dayZero the fraction points away from
// zero: day -2 at six in the morning is -2.25, not -1.75. TimeOf reads it back the same way.
double WithTime(double day, double time)
{
    return day < 0 ? day - time : day + time;
}
// The date a number of years, months and days after 1 January of year 0, or error 6 past the dates a script
// can hold.
double DateFrom(std::int64_t year, std::int64_t month, std::int64_t day)
{
    // The month counts from 0 and may lie outside 0 to 11, since years and months are joined into
    // one count. Year 2024 and month 2 give 24290, which splits into 2024 and remainder 2, so
    // March. Month 12 would give January of the next year.
    const std::int64_t months = year * 12 + month;
    // Lets through the years 100 to 9999. The check stands before the division, so the remainder
    // below is not negative and QDate gets a real month.
    if (months < 12 * 100 || months >= 12 * 10000)
        Raise(6);
    const QDate first(static_cast<int>(months / 12), static_cast<int>(months % 12) + 1, 1);
    // Turns away day counts far longer than the whole range of years before they reach addDays.
    if (std::llabs(day) > 4000000)
        Raise(6);
    return Value::Date(Serial(first.addDays(day))).ToDate();
}
// Parts outside their usual range carry over: DateSerial(2024, 3, 0) steps one day back from 1
// March and gives 29 February 2024. Years 0 to 29 mean 2000 to 2029, and 30 to 99 mean 1930 to
// 1999.
Value DateSerial(Interpreter&, Frame&, Args& a)
{
    const int year = Int(a[0]);
    // DateFrom counts months and days from 0, hence the minus 1. The widening to 64 bits comes
    // first, so the lowest int does not overflow in the subtraction.
    return Value::Date(DateFrom(year < 100 && year >= 0 ? year + (year < 30 ? 2000 : 1900) : year,
                                std::int64_t{Int(a[1])} - 1, std::int64_t{Int(a[2])} - 1));
}
// The parts are added up in doubles, so large arguments do not overflow an int, and they may go
// past 59: 1 hour and 90 minutes make 9000 seconds, which is 2:30.
Value TimeSerial(Interpreter&, Frame&, Args& a)
{
    const double seconds = Int(a[0]) * 3600.0 + Int(a[1]) * 60.0 + Int(a[2]);
    return Value::Date(seconds / 86400.0);
}
Value DateValue(Interpreter&, Frame&, Args& a)
{
    return Value::Date(std::floor(a[0].ToDate()));
}
Value TimeValue(Interpreter&, Frame&, Args& a)
{
    return Value::Date(TimeOf(a[0].ToDate()));
}

enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second };
// Reads the interval code without regard to case. The codes that look alike differ in meaning: "m"
// is month and "n" minute, "yyyy" is year and "y" day of the year, "w" is weekday and "ww" week.
// An unknown code raises error 5.
Interval IntervalOf(const Value& v)
{
    const QString s = v.ToString().toLower();
    if (s == QLatin1String("yyyy"))
        return Interval::Year;
    if (s == QLatin1String("q"))
        return Interval::Quarter;
    if (s == QLatin1String("m"))
        return Interval::Month;
    if (s == QLatin1String("y"))
        return Interval::DayOfYear;
    if (s == QLatin1String("d"))
        return Interval::Day;
    if (s == QLatin1String("w"))
        return Interval::Weekday;
    if (s == QLatin1String("ww"))
        return Interval::Week;
    if (s == QLatin1String("h"))
        return Interval::Hour;
    if (s == QLatin1String("n"))
        return Interval::Minute;
    if (s == QLatin1String("s"))
        return Interval::Second;
    Raise(5);
}
// Calendar steps (year, quarter, month) go through addMonths, because their length in days varies.
// The other intervals have a fixed length and are added to the date number as days or fractions of
// a day.
Value DateAdd(Interpreter&, Frame&, Args& a)
{
    const Interval interval = IntervalOf(a[0]);
    const auto n = a[1].ToLong();
    const double d = a[2].ToDate();
    const QDate date = DateOf(d);
    const double time = TimeOf(d);
    // Years and months move the date within its month, to the month's last day where it has fewer days.
    const auto addMonths = [&](std::int64_t months) {
        if (std::llabs(months) > 12 * 10000)
            Raise(6);
        // A day of 0 gives the first of the target month, which is then known to exist, and its
        // length sets the limit below. 31 January 2024 plus one month: February has 29 days, so
        // the result is 29 February, with the time of day put back.
        const double first = DateFrom(date.year(), date.month() - 1 + months, 0);
        const QDate month = DateOf(first);
        return Value::Date(WithTime(Serial(month.addDays(std::min(date.day(), month.daysInMonth()) - 1)), time));
    };
    switch (interval) {
    case Interval::Year: return addMonths(n * 12);
    case Interval::Quarter: return addMonths(n * 3);
    case Interval::Month: return addMonths(n);
    case Interval::Week: return Value::Date(d + 7.0 * static_cast<double>(n));
    case Interval::Hour: return Value::Date(d + static_cast<double>(n) / 24.0);
    case Interval::Minute: return Value::Date(d + static_cast<double>(n) / 1440.0);
    case Interval::Second: return Value::Date(d + static_cast<double>(n) / 86400.0);
    // Day, day of the year and weekday all mean plain days when adding.
    default: return Value::Date(d + static_cast<double>(n));
    }
}
// Counts from the second argument to the third, so the result is negative when the third is
// earlier. Years, quarters and months count the calendar borders between the dates and not full
// spans: 31 December to 1 January is one year.
Value DateDiff(Interpreter&, Frame&, Args& a)
{
    const Interval interval = IntervalOf(a[0]);
    const double d1 = a[1].ToDate();
    const double d2 = a[2].ToDate();
    const QDate x = DateOf(d1);
    const QDate y = DateOf(d2);
    switch (interval) {
    case Interval::Year: return Value::Long(y.year() - x.year());
    case Interval::Quarter:
        return Value::Long((y.year() * 4 + (y.month() - 1) / 3) - (x.year() * 4 + (x.month() - 1) / 3));
    case Interval::Month: return Value::Long((y.year() * 12 + y.month()) - (x.year() * 12 + x.month()));
    case Interval::Week: {
        const int first = Optional(a, 3) ? Int(a[3]) : 1;
        // Gives the day number on which the week of the date starts; the difference of two such
        // starts is a whole multiple of 7. From Saturday 6 January 2024 (45297, week start 45291)
        // to Sunday 7 January (45298, its own start) the result is 1.
        const qint64 startX = x.daysTo(dayZero) * -1 - (WeekdayOf(d1, first) - 1);
        const qint64 startY = y.daysTo(dayZero) * -1 - (WeekdayOf(d2, first) - 1);
        return Value::Long((startY - startX) / 7);
    }
    // Counts full spans of seven days, unlike the week interval above: the same Saturday to Sunday
    // gives 0 here.
    case Interval::Weekday: return Value::Long(x.daysTo(y) / 7);
    // The small addition keeps a difference of exactly some hours, which the subtraction of
    // doubles may put just under the whole number, from being floored to one less. Minutes get the
    // same, and seconds are rounded instead.
    case Interval::Hour: return Value::Long(static_cast<std::int64_t>(std::floor((d2 - d1) * 24.0 + 1e-9)));
    case Interval::Minute: return Value::Long(static_cast<std::int64_t>(std::floor((d2 - d1) * 1440.0 + 1e-9)));
    case Interval::Second: return Value::Long(static_cast<std::int64_t>(std::llround((d2 - d1) * 86400.0)));
    default: return Value::Long(x.daysTo(y));
    }
}
Value DatePart(Interpreter&, Frame&, Args& a)
{
    const Interval interval = IntervalOf(a[0]);
    const double d = a[1].ToDate();
    const QDate date = DateOf(d);
    switch (interval) {
    case Interval::Year: return Value::Integer(date.year());
    case Interval::Quarter: return Value::Integer((date.month() - 1) / 3 + 1);
    case Interval::Month: return Value::Integer(date.month());
    case Interval::DayOfYear: return Value::Integer(date.dayOfYear());
    case Interval::Day: return Value::Integer(date.day());
    case Interval::Weekday: return Value::Integer(WeekdayOf(d, Optional(a, 2) ? Int(a[2]) : 1));
    case Interval::Week:
        // Week 1 is the one that holds 1 January, and weeks start on Sunday. In 2024 that day is a
        // Monday (2), so Sunday 7 January gives (7 + 2 - 2) / 7 + 1 = 2, while the 6th still gives
        // 1.
        return Value::Integer((date.dayOfYear() + WeekdayOf(Serial(QDate(date.year(), 1, 1)), 1) - 2) / 7 + 1);
    case Interval::Hour: return Value::Integer(SecondsOfDay(d) / 3600);
    case Interval::Minute: return Value::Integer(SecondsOfDay(d) / 60 % 60);
    case Interval::Second: return Value::Integer(SecondsOfDay(d) % 60);
    }
    return Value();
}
Value MonthName(Interpreter&, Frame&, Args& a)
{
    const int month = Int(a[0]);
    if (month < 1 || month > 12)
        Raise(5);
    // The names come from the format settings, so they follow the configured language; the lists
    // count from 0, the months from 1.
    const auto& settings = platform::FormatSettings();
    const bool shortName = a.size() > 1 && a[1].ToBool();
    return Value::String(shortName ? settings.ShortMonthNames[static_cast<std::size_t>(month - 1)]
                                   : settings.LongMonthNames[static_cast<std::size_t>(month - 1)]);
}
Value WeekdayName(Interpreter&, Frame&, Args& a)
{
    const int day = Int(a[0]);
    if (day < 1 || day > 7)
        Raise(5);
    const int first = Optional(a, 2) ? Int(a[2]) : 1;
    if (first < 1 || first > 7)
        Raise(5);
    // Moves the day by the first day of the week and wraps at the end of the list. With Monday
    // first (2), day 1 gives index 1, and day 7 gives 7 % 7 = 0, back at the start of the list.
    const auto index = static_cast<std::size_t>((day - 1 + first - 1) % 7);
    const auto& settings = platform::FormatSettings();
    const bool shortName = a.size() > 1 && a[1].ToBool();
    return Value::String(shortName ? settings.ShortDayNames[index] : settings.LongDayNames[index]);
}

// Format...

QString Grouped(double value, int decimals, bool leadingZero, bool group)
{
    // Builds the pattern from its parts: two decimals with grouping and a leading zero make
    // "#,##0.00". Without the leading zero the last "0" before the point becomes "#", so 0.5 shows
    // without its zero.
    QString pattern = group ? QStringLiteral("#,##") : QStringLiteral("#");
    pattern += leadingZero ? QStringLiteral("0") : QStringLiteral("#");
    if (decimals > 0)
        pattern += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    // Rounds before formatting, so that ties follow the same half-to-even rule as Round.
    // FormatNumberOf repeats this rounding to decide on the sign; the two must stay alike.
    const double scale = std::pow(10.0, decimals);
    return platform::FormatFloat(pattern, RoundHalfEven(value * scale) / scale);
}
// Formats the absolute value and adds the sign, brackets and percent sign afterwards, so the
// pattern need not deal with negative numbers. For a percentage the value is multiplied by 100
// first, so the decimals apply to the shown number.
Value FormatNumberOf(const Args& a, bool percent)
{
    if (a[0].IsNull())
        Raise(13);
    // A negative number of decimals, such as -1, asks for the default of 2.
    const int decimals = Optional(a, 1) && a[1].ToLong() >= 0 ? Int(a[1]) : 2;
    if (decimals > 255)
        Raise(5);
    // The three switches read the use-default value -2 differently. For the leading zero and the
    // grouping anything but 0 means on, so -2 turns them on; the brackets need exactly -1, so -2
    // leaves them off.
    const bool leadingZero = !Optional(a, 2) || a[2].ToLong() != 0;
    const bool parens = Optional(a, 3) && a[3].ToLong() == -1;
    const bool group = !Optional(a, 4) || a[4].ToLong() != 0;
    double value = a[0].ToDouble() * (percent ? 100.0 : 1.0);
    QString text = Grouped(std::fabs(value), decimals, leadingZero, group);
    // The number as shown, in units of its last decimal. A negative value that rounds to nothing
    // gets no sign: -0.001 with two decimals shows as 0.00 and not -0.00.
    const double shown = RoundHalfEven(std::fabs(value) * std::pow(10.0, decimals));
    if (value < 0 && shown != 0)
        text = parens ? QLatin1Char('(') + text + QLatin1Char(')') : QLatin1Char('-') + text;
    if (percent)
        text += QLatin1Char('%');
    return Value::String(text);
}
Value FormatNumber(Interpreter&, Frame&, Args& a)
{
    return FormatNumberOf(a, false);
}
Value FormatPercent(Interpreter&, Frame&, Args& a)
{
    return FormatNumberOf(a, true);
}
// A missing or negative number of decimals takes the count from the currency settings, where
// FormatNumber uses 2.
Value FormatCurrency(Interpreter&, Frame&, Args& a)
{
    const auto& settings = platform::FormatSettings();
    const int decimals = Optional(a, 1) && a[1].ToLong() >= 0 ? Int(a[1]) : settings.CurrencyDecimals;
    if (decimals > 255)
        Raise(5);
    const double value = a[0].ToDouble();
    return Value::String(platform::FloatToStrF(value, platform::TFloatFormat::ffCurrency, 18, decimals));
}
// Styles 0 to 4 match the constants from vbGeneralDate to vbShortTime, and another style raises
// error 5. Style 0 leaves the choice of what to show to DateText.
Value FormatDateTime(Interpreter&, Frame&, Args& a)
{
    const double d = a[0].ToDate();
    const int style = Optional(a, 1) ? Int(a[1]) : 0;
    const auto& settings = platform::FormatSettings();
    const platform::TDateTime date(d);
    switch (style) {
    case 0: return Value::String(DateText(d));
    case 1: return Value::String(platform::FormatDateTime(settings.LongDateFormat, date));
    case 2: return Value::String(platform::DateToStr(date));
    case 3: return Value::String(platform::FormatDateTime(settings.LongTimeFormat, date));
    case 4: return Value::String(platform::FormatDateTime(settings.ShortTimeFormat, date));
    default: Raise(5);
    }
}

// The user

Value MsgBox(Interpreter& interpreter, Frame&, Args& a)
{
    const QString prompt = Text(a[0]);
    const int buttons = Optional(a, 1) ? Int(a[1]) : 0;
    const QString title = Optional(a, 2) ? Text(a[2]) : QString();
    // Needs both a message box handler and permission to show windows. Without them the script
    // does not wait for a user and gets 1, the value of vbOK, whatever buttons it asked for.
    if (interpreter.messageBox && interpreter.allowUI)
        return Value::Integer(interpreter.messageBox(prompt, buttons, title));
    return Value::Integer(1);
}
// Where no input can be asked for, the script goes on with the default text it supplied, or an
// empty one.
Value InputBox(Interpreter& interpreter, Frame&, Args& a)
{
    const QString title = Optional(a, 1) ? Text(a[1]) : QString();
    const QString fallback = Optional(a, 2) ? Text(a[2]) : QString();
    if (interpreter.inputBox && interpreter.allowUI)
        return Value::String(interpreter.inputBox(Text(a[0]), title, fallback));
    return Value::String(fallback);
}

// The engine itself

Value Execute(Interpreter& interpreter, Frame& frame, Args& a)
{
    // Runs in the frame of the caller, so the code in the text works with the caller's local
    // names. ExecuteGlobal differs in just this and runs in the global frame.
    interpreter.Run(ParseScript(a[0].ToString()), frame);
    return Value();
}
Value ExecuteGlobal(Interpreter& interpreter, Frame&, Args& a)
{
    interpreter.Run(ParseScript(a[0].ToString()), interpreter.GlobalFrame());
    return Value();
}
// The second argument of ParseScript asks for an expression instead of statements. This matters
// for "=", which compares in an expression and assigns in a statement.
Value EvalF(Interpreter& interpreter, Frame& frame, Args& a)
{
    return interpreter.Evaluate(ParseScript(a[0].ToString(), true), frame);
}
// Scripts cannot create outside objects: the call ends in error 429 with the requested name in the
// message. GetObject is bound to the same function.
Value CreateObject(Interpreter&, Frame&, Args& a)
{
    Raise(429, a[0].ToString());
}
Value ScriptEngineF(Interpreter&, Frame&, Args&)
{
    return Value::String(QStringLiteral("VBScript"));
}

} // namespace

// The keys are in capitals and the search is exact, so the caller has to pass the name in capitals
// although scripts ignore case. An unknown name gives null. The pointer leads into a static table
// and stays valid after the call.
const Builtin* FindBuiltin(const QString& name)
{
    // The two numbers are the fewest and the most arguments. The functions read their required
    // arguments by index without a size check, so the lower number has to keep pace with the
    // indexes a function uses, and the upper one with its optional arguments.
    static const std::unordered_map<QString, Builtin> builtins{
        {QStringLiteral("CBOOL"), {CBool, 1, 1}},
        {QStringLiteral("CBYTE"), {CByte, 1, 1}},
        {QStringLiteral("CCUR"), {CCur, 1, 1}},
        {QStringLiteral("CDATE"), {CDate, 1, 1}},
        {QStringLiteral("CDBL"), {CDbl, 1, 1}},
        {QStringLiteral("CINT"), {CInt, 1, 1}},
        {QStringLiteral("CLNG"), {CLng, 1, 1}},
        {QStringLiteral("CSNG"), {CSng, 1, 1}},
        {QStringLiteral("CSTR"), {CStr, 1, 1}},
        {QStringLiteral("HEX"), {Hex, 1, 1}},
        {QStringLiteral("OCT"), {Oct, 1, 1}},
        {QStringLiteral("FIX"), {Fix, 1, 1}},
        {QStringLiteral("INT"), {IntF, 1, 1}},
        {QStringLiteral("ABS"), {Abs, 1, 1}},
        {QStringLiteral("SGN"), {Sgn, 1, 1}},
        {QStringLiteral("ROUND"), {Round, 1, 2}},
        {QStringLiteral("SQR"), {Sqr, 1, 1}},
        {QStringLiteral("EXP"), {Exp, 1, 1}},
        {QStringLiteral("LOG"), {Log, 1, 1}},
        {QStringLiteral("SIN"), {Sin, 1, 1}},
        {QStringLiteral("COS"), {Cos, 1, 1}},
        {QStringLiteral("TAN"), {Tan, 1, 1}},
        {QStringLiteral("ATN"), {Atn, 1, 1}},
        {QStringLiteral("RND"), {Rnd, 0, 1}},
        {QStringLiteral("RANDOMIZE"), {Randomize, 0, 1}},
        {QStringLiteral("ISARRAY"), {IsArray, 1, 1}},
        {QStringLiteral("ISDATE"), {IsDate, 1, 1}},
        {QStringLiteral("ISEMPTY"), {IsEmpty, 1, 1}},
        {QStringLiteral("ISNULL"), {IsNull, 1, 1}},
        {QStringLiteral("ISNUMERIC"), {IsNumeric, 1, 1}},
        {QStringLiteral("ISOBJECT"), {IsObject, 1, 1}},
        {QStringLiteral("TYPENAME"), {TypeName, 1, 1}},
        {QStringLiteral("VARTYPE"), {VarType, 1, 1}},
        {QStringLiteral("ASC"), {Asc, 1, 1}},
        {QStringLiteral("ASCW"), {AscW, 1, 1}},
        {QStringLiteral("CHR"), {Chr, 1, 1}},
        {QStringLiteral("CHRW"), {ChrW, 1, 1}},
        {QStringLiteral("RGB"), {Rgb, 3, 3}},
        {QStringLiteral("GETREF"), {GetRef, 1, 1}},
        {QStringLiteral("LEN"), {Len, 1, 1}},
        {QStringLiteral("LEFT"), {Left, 2, 2}},
        {QStringLiteral("RIGHT"), {Right, 2, 2}},
        {QStringLiteral("MID"), {Mid, 2, 3}},
        {QStringLiteral("INSTR"), {InStr, 2, 4}},
        {QStringLiteral("INSTRREV"), {InStrRev, 2, 4}},
        {QStringLiteral("LCASE"), {LCase, 1, 1}},
        {QStringLiteral("UCASE"), {UCase, 1, 1}},
        {QStringLiteral("LTRIM"), {LTrim, 1, 1}},
        {QStringLiteral("RTRIM"), {RTrim, 1, 1}},
        {QStringLiteral("TRIM"), {Trim, 1, 1}},
        {QStringLiteral("SPACE"), {Space, 1, 1}},
        {QStringLiteral("STRING"), {StringF, 2, 2}},
        {QStringLiteral("REPLACE"), {Replace, 3, 6}},
        {QStringLiteral("STRCOMP"), {StrComp, 2, 3}},
        {QStringLiteral("STRREVERSE"), {StrReverse, 1, 1}},
        {QStringLiteral("SPLIT"), {Split, 1, 4}},
        {QStringLiteral("JOIN"), {Join, 1, 2}},
        {QStringLiteral("FILTER"), {Filter, 2, 4}},
        {QStringLiteral("ARRAY"), {ArrayF, 0, 1 << 16}},
        {QStringLiteral("LBOUND"), {LBound, 1, 2}},
        {QStringLiteral("UBOUND"), {UBound, 1, 2}},
        {QStringLiteral("DATE"), {DateF, 0, 0}},
        {QStringLiteral("NOW"), {Now, 0, 0}},
        {QStringLiteral("TIME"), {TimeF, 0, 0}},
        {QStringLiteral("TIMER"), {Timer, 0, 0}},
        {QStringLiteral("YEAR"), {Year, 1, 1}},
        {QStringLiteral("MONTH"), {Month, 1, 1}},
        {QStringLiteral("DAY"), {Day, 1, 1}},
        {QStringLiteral("HOUR"), {Hour, 1, 1}},
        {QStringLiteral("MINUTE"), {Minute, 1, 1}},
        {QStringLiteral("SECOND"), {Second, 1, 1}},
        {QStringLiteral("WEEKDAY"), {Weekday, 1, 2}},
        {QStringLiteral("DATESERIAL"), {DateSerial, 3, 3}},
        {QStringLiteral("TIMESERIAL"), {TimeSerial, 3, 3}},
        {QStringLiteral("DATEVALUE"), {DateValue, 1, 1}},
        {QStringLiteral("TIMEVALUE"), {TimeValue, 1, 1}},
        {QStringLiteral("DATEADD"), {DateAdd, 3, 3}},
        {QStringLiteral("DATEDIFF"), {DateDiff, 3, 5}},
        {QStringLiteral("DATEPART"), {DatePart, 2, 4}},
        {QStringLiteral("MONTHNAME"), {MonthName, 1, 2}},
        {QStringLiteral("WEEKDAYNAME"), {WeekdayName, 1, 3}},
        {QStringLiteral("FORMATNUMBER"), {FormatNumber, 1, 5}},
        {QStringLiteral("FORMATPERCENT"), {FormatPercent, 1, 5}},
        {QStringLiteral("FORMATCURRENCY"), {FormatCurrency, 1, 5}},
        {QStringLiteral("FORMATDATETIME"), {FormatDateTime, 1, 2}},
        {QStringLiteral("MSGBOX"), {MsgBox, 1, 5}},
        {QStringLiteral("INPUTBOX"), {InputBox, 1, 7}},
        {QStringLiteral("EXECUTE"), {Execute, 1, 1}},
        {QStringLiteral("EXECUTEGLOBAL"), {ExecuteGlobal, 1, 1}},
        {QStringLiteral("EVAL"), {EvalF, 1, 1}},
        {QStringLiteral("CREATEOBJECT"), {CreateObject, 1, 2}},
        {QStringLiteral("GETOBJECT"), {CreateObject, 0, 2}},
        {QStringLiteral("SCRIPTENGINE"), {ScriptEngineF, 0, 0}},
    };
    auto found = builtins.find(name);
    return found == builtins.end() ? nullptr : &found->second;
}

// Works like FindBuiltin: the name in capitals, null when unknown, and a pointer into a static
// table, which callers share and which is const for that reason.
const Value* FindConstant(const QString& name)
{
    // Several values are read by the functions above and must stay in step with them: the compare
    // modes by the text functions, the weekdays by WeekdayOf, the date styles by FormatDateTime
    // and vbOK by MsgBox. Colours have red in the lowest byte, as Rgb builds them, so vbRed is
    // 0x0000FF.
    static const std::unordered_map<QString, Value> constants{
        {QStringLiteral("VBCRLF"), Value::String(QStringLiteral("\r\n"))},
        {QStringLiteral("VBNEWLINE"), Value::String(QStringLiteral("\r\n"))},
        {QStringLiteral("VBCR"), Value::String(QStringLiteral("\r"))},
        {QStringLiteral("VBLF"), Value::String(QStringLiteral("\n"))},
        {QStringLiteral("VBTAB"), Value::String(QStringLiteral("\t"))},
        {QStringLiteral("VBNULLSTRING"), Value::String(QString())},
        {QStringLiteral("VBNULLCHAR"), Value::String(QString(QChar(0)))},
        {QStringLiteral("VBFORMFEED"), Value::String(QStringLiteral("\f"))},
        {QStringLiteral("VBVERTICALTAB"), Value::String(QStringLiteral("\v"))},
        {QStringLiteral("VBTRUE"), Value::Integer(-1)},
        {QStringLiteral("VBFALSE"), Value::Integer(0)},
        {QStringLiteral("VBUSEDEFAULT"), Value::Integer(-2)},
        {QStringLiteral("VBBINARYCOMPARE"), Value::Integer(0)},
        {QStringLiteral("VBTEXTCOMPARE"), Value::Integer(1)},
        {QStringLiteral("VBSUNDAY"), Value::Integer(1)},
        {QStringLiteral("VBMONDAY"), Value::Integer(2)},
        {QStringLiteral("VBTUESDAY"), Value::Integer(3)},
        {QStringLiteral("VBWEDNESDAY"), Value::Integer(4)},
        {QStringLiteral("VBTHURSDAY"), Value::Integer(5)},
        {QStringLiteral("VBFRIDAY"), Value::Integer(6)},
        {QStringLiteral("VBSATURDAY"), Value::Integer(7)},
        {QStringLiteral("VBUSESYSTEMDAYOFWEEK"), Value::Integer(0)},
        {QStringLiteral("VBGENERALDATE"), Value::Integer(0)},
        {QStringLiteral("VBLONGDATE"), Value::Integer(1)},
        {QStringLiteral("VBSHORTDATE"), Value::Integer(2)},
        {QStringLiteral("VBLONGTIME"), Value::Integer(3)},
        {QStringLiteral("VBSHORTTIME"), Value::Integer(4)},
        {QStringLiteral("VBOKONLY"), Value::Integer(0)},
        {QStringLiteral("VBOKCANCEL"), Value::Integer(1)},
        {QStringLiteral("VBABORTRETRYIGNORE"), Value::Integer(2)},
        {QStringLiteral("VBYESNOCANCEL"), Value::Integer(3)},
        {QStringLiteral("VBYESNO"), Value::Integer(4)},
        {QStringLiteral("VBRETRYCANCEL"), Value::Integer(5)},
        {QStringLiteral("VBCRITICAL"), Value::Integer(16)},
        {QStringLiteral("VBQUESTION"), Value::Integer(32)},
        {QStringLiteral("VBEXCLAMATION"), Value::Integer(48)},
        {QStringLiteral("VBINFORMATION"), Value::Integer(64)},
        {QStringLiteral("VBDEFAULTBUTTON1"), Value::Integer(0)},
        {QStringLiteral("VBDEFAULTBUTTON2"), Value::Integer(256)},
        {QStringLiteral("VBDEFAULTBUTTON3"), Value::Integer(512)},
        {QStringLiteral("VBOK"), Value::Integer(1)},
        {QStringLiteral("VBCANCEL"), Value::Integer(2)},
        {QStringLiteral("VBABORT"), Value::Integer(3)},
        {QStringLiteral("VBRETRY"), Value::Integer(4)},
        {QStringLiteral("VBIGNORE"), Value::Integer(5)},
        {QStringLiteral("VBYES"), Value::Integer(6)},
        {QStringLiteral("VBNO"), Value::Integer(7)},
        {QStringLiteral("VBEMPTY"), Value::Integer(0)},
        {QStringLiteral("VBNULL"), Value::Integer(1)},
        {QStringLiteral("VBINTEGER"), Value::Integer(2)},
        {QStringLiteral("VBLONG"), Value::Integer(3)},
        {QStringLiteral("VBSINGLE"), Value::Integer(4)},
        {QStringLiteral("VBDOUBLE"), Value::Integer(5)},
        {QStringLiteral("VBCURRENCY"), Value::Integer(6)},
        {QStringLiteral("VBDATE"), Value::Integer(7)},
        {QStringLiteral("VBSTRING"), Value::Integer(8)},
        {QStringLiteral("VBOBJECT"), Value::Integer(9)},
        {QStringLiteral("VBERROR"), Value::Integer(10)},
        {QStringLiteral("VBBOOLEAN"), Value::Integer(11)},
        {QStringLiteral("VBVARIANT"), Value::Integer(12)},
        {QStringLiteral("VBDATAOBJECT"), Value::Integer(13)},
        {QStringLiteral("VBDECIMAL"), Value::Integer(14)},
        {QStringLiteral("VBBYTE"), Value::Integer(17)},
        {QStringLiteral("VBARRAY"), Value::Integer(8192)},
        {QStringLiteral("VBOBJECTERROR"), Value::Long(-2147221504)},
        {QStringLiteral("VBBLACK"), Value::Long(0x000000)},
        {QStringLiteral("VBRED"), Value::Long(0x0000FF)},
        {QStringLiteral("VBGREEN"), Value::Long(0x00FF00)},
        {QStringLiteral("VBYELLOW"), Value::Long(0x00FFFF)},
        {QStringLiteral("VBBLUE"), Value::Long(0xFF0000)},
        {QStringLiteral("VBMAGENTA"), Value::Long(0xFF00FF)},
        {QStringLiteral("VBCYAN"), Value::Long(0xFFFF00)},
        {QStringLiteral("VBWHITE"), Value::Long(0xFFFFFF)},
    };
    auto found = constants.find(name);
    return found == constants.end() ? nullptr : &found->second;
}

} // namespace scripting
