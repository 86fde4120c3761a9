/*
 * Holds the values a script computes with: it tags each value with a type, converts between types
 * by the language's rules, and stores arrays as one flat list with upper bounds. Host data comes
 * in through FromVariant and goes out through ToVariant, while the To... methods coerce for the
 * script and report failure through Raise, which throws a ScriptError carrying a number and its
 * text. Numeric conversions meet in TryNumber, and texts go on from there to TextToNumber. Array
 * storage is checked against a size limit before it is made, and is freed through a per-thread
 * queue instead of by recursion. A separate check tells a caller when the calling thread's stack
 * is nearly used up.
 */
#include "scripting/script_value.h"

#include "platform/date_text.h"
#include "platform/format_settings.h"
#include "platform/number_text.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>
#include <pthread.h>

namespace scripting {

// The table is built once, on the first call, and looked up by number; a number without an entry
// gets the general text instead of failing.
QString ErrorText(int number)
{
    static const QHash<int, QString> texts{
        {5, QStringLiteral("Invalid procedure call or argument")},
        {6, QStringLiteral("Overflow")},
        {7, QStringLiteral("Out of memory")},
        {9, QStringLiteral("Subscript out of range")},
        {10, QStringLiteral("This array is fixed or temporarily locked")},
        {11, QStringLiteral("Division by zero")},
        {13, QStringLiteral("Type mismatch")},
        {28, QStringLiteral("Out of stack space")},
        {91, QStringLiteral("Object variable not set")},
        {92, QStringLiteral("For loop not initialized")},
        {94, QStringLiteral("Invalid use of Null")},
        {424, QStringLiteral("Object required")},
        {429, QStringLiteral("Cannot create the object: a script reaches only the objects its host adds")},
        {438, QStringLiteral("Object doesn't support this property or method")},
        {450, QStringLiteral("Wrong number of arguments or invalid property assignment")},
        {451, QStringLiteral("Object not a collection")},
        {500, QStringLiteral("Variable is undefined")},
        {501, QStringLiteral("Illegal assignment")},
        {505, QStringLiteral("Invalid or unqualified reference")},
        {506, QStringLiteral("Class not defined")},
        {1002, QStringLiteral("Syntax error")},
        {1005, QStringLiteral("Expected '('")},
        {1006, QStringLiteral("Expected ')'")},
        {1010, QStringLiteral("Expected identifier")},
        {1011, QStringLiteral("Expected '='")},
        {1012, QStringLiteral("Expected 'If'")},
        {1013, QStringLiteral("Expected 'To'")},
        {1014, QStringLiteral("Expected 'End'")},
        {1015, QStringLiteral("Expected 'Function'")},
        {1016, QStringLiteral("Expected 'Sub'")},
        {1017, QStringLiteral("Expected 'Then'")},
        {1018, QStringLiteral("Expected 'Wend'")},
        {1019, QStringLiteral("Expected 'Loop'")},
        {1020, QStringLiteral("Expected 'Next'")},
        {1021, QStringLiteral("Expected 'Case'")},
        {1022, QStringLiteral("Expected 'Select'")},
        {1023, QStringLiteral("Expected expression")},
        {1024, QStringLiteral("Expected statement")},
        {1025, QStringLiteral("Expected end of statement")},
        {1026, QStringLiteral("Expected integer constant")},
        {1032, QStringLiteral("Invalid character")},
        {1033, QStringLiteral("Unterminated string constant")},
        {1041, QStringLiteral("Name redefined")},
        {1044, QStringLiteral("Cannot use parentheses when calling a Sub")},
        {1045, QStringLiteral("Expected literal constant")},
        {1046, QStringLiteral("Expected 'In'")},
        {1047, QStringLiteral("Expected 'Class'")},
        {1048, QStringLiteral("Must be defined inside a Class")},
        {1049, QStringLiteral("Expected Let or Set or Get in property declaration")},
        {1050, QStringLiteral("Expected 'Property'")},
        {1052, QStringLiteral("Cannot have multiple default property/method in a Class")},
        {1053, QStringLiteral("Class initialize or terminate do not have arguments")},
        {1057, QStringLiteral("'Default' is allowed only together with 'Public'")},
        {4096, QStringLiteral("Script timed out")},
    };
    return texts.value(number, QStringLiteral("Unknown run-time error"));
}

// The limit is divided by the item size instead of multiplying count by it, so a huge count cannot
// overflow the test. itemBytes must not be zero. A count exactly at the quotient still passes.
void CheckAllocation(std::int64_t count, std::int64_t itemBytes)
{
    if (count < 0 || count > MaxAllocationBytes / itemBytes)
        Raise(7);
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define SCRIPT_STACK_INSTRUMENTED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits in an #if of its own because a compiler that lacks __has_feature could not
// parse the call, even behind a defined() on the same line.
#define SCRIPT_STACK_INSTRUMENTED 1
#endif
#endif

// What a step of a script may still need below the point where the next step is refused: the library calls it
// makes. Instrumented frames are several times larger.
#ifdef SCRIPT_STACK_INSTRUMENTED
constexpr std::uintptr_t stackReserve = std::uintptr_t{2} << 20;
#else
// 512 KiB, against 2 MiB in the instrumented build.
constexpr std::uintptr_t stackReserve = std::uintptr_t{512} << 10;
#endif

// The lowest address a script's steps may reach on the calling thread's stack, which grows downwards.
std::uintptr_t StackFloor()
{
    // Returns 0 when the thread's stack cannot be read; no address lies below 0, so
    // StackNearlyFull then reports false and the check is in effect off.
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return 0;
    void* low = nullptr;
    std::size_t size = 0;
    const bool known = pthread_attr_getstack(&attributes, &low, &size) == 0;
    // The attributes filled by pthread_getattr_np must be released on both outcomes, so this comes
    // before the test of known.
    pthread_attr_destroy(&attributes);
    if (!known)
        return 0;
    // On a small stack the reserve is capped at half its size, or scripts could hardly run there:
    // 8 MiB leaves the full reserve, while 256 KiB puts the floor 128 KiB above the low end.
    return reinterpret_cast<std::uintptr_t>(low) + std::min<std::uintptr_t>(stackReserve, size / 2);
}

} // namespace

bool StackNearlyFull()
{
    // Worked out once per thread, since each thread has its own stack and asking for its bounds is
    // too slow to repeat at every step.
    thread_local const std::uintptr_t floor = StackFloor();
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < floor;
}

// Never returns, which the switch statements below rely on: a case that ends in Raise does not
// fall into the next one. A detail is appended in quotes, so number 13 with detail X reads "Type
// mismatch: 'X'".
void Raise(int number, const QString& detail)
{
    ScriptError error;
    error.number = number;
    error.description = ErrorText(number);
    if (!detail.isEmpty())
        error.description += QStringLiteral(": '%1'").arg(detail);
    error.source = QStringLiteral("VBScript runtime error");
    throw error;
}

// Halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2. Currency and ToLong
// both round through here.
double RoundHalfEven(double value)
{
    return std::nearbyint(value); // the default rounding mode rounds halves to even
}

QString NumberText(double value)
{
    return platform::FloatToStr(value);
}

QString DateText(double value)
{
    const platform::TDateTime date(value);
    const double whole = std::trunc(value);
    // The whole-day test must come first: 0 also meets the next condition, but is shown as a date.
    // So 2.0 prints a date, 0.5 only a time, and 2.5 both.
    if (value == whole)
        return platform::DateToStr(date);
    if (whole == 0)
        return platform::TimeToStr(date, platform::FormatSettings());
    return platform::DateTimeToStr(date);
}

// Reports failure by returning false and raises nothing, so that callers can try another reading
// or choose the error. Blank text is not a number.
bool TextToNumber(const QString& text, double& number)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    // Hexadecimal text is read as a whole number, so "&H1F" gives 31. When the digits are bad,
    // number is still written, so only the result tells whether it may be used.
    if (trimmed.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        bool ok = false;
        const qlonglong value = trimmed.mid(2).toLongLong(&ok, 16);
        number = static_cast<double>(value);
        return ok;
    }
    const auto& settings = platform::FormatSettings();
    QString plain = trimmed;
    // Separators are dropped wherever they stand, without checking the grouping: where the comma
    // is the separator, "1,234.5" and "12,34.5" both read as 1234.5.
    plain.remove(settings.ThousandSeparator);
    if (auto value = platform::TryStrToFloat(plain, settings)) {
        number = *value;
        return true;
    }
    return false;
}

// The format settings in force decide first, so a text that both formats accept is read the local
// way. The invariant format is a fallback and takes a date only, without a time.
bool TextToDate(const QString& text, double& date)
{
    const auto& settings = platform::FormatSettings();
    if (auto value = platform::TryStrToDateTime(text.trimmed(), settings)) {
        date = value->Value();
        return true;
    }
    if (auto value = platform::TryStrToDate(text.trimmed(), platform::TFormatSettings::Invariant())) {
        date = value->Value();
        return true;
    }
    return false;
}

Value Value::Null()
{
    Value v;
    v.type_ = ValueType::Null;
    return v;
}
Value Value::Boolean(bool value)
{
    Value v;
    v.type_ = ValueType::Boolean;
    // True is stored as -1, the language's own number for it, so arithmetic on a Boolean sees -1.
    // Code that wants a truth value must test for non-zero, as ToVariant does.
    v.integer_ = value ? -1 : 0;
    return v;
}
Value Value::Byte(int value)
{
    Value v;
    v.type_ = ValueType::Byte;
    v.integer_ = value;
    return v;
}
Value Value::Integer(int value)
{
    Value v;
    v.type_ = ValueType::Integer;
    v.integer_ = value;
    return v;
}
Value Value::Long(std::int64_t value)
{
    Value v;
    v.type_ = ValueType::Long;
    v.integer_ = value;
    return v;
}
Value Value::Double(double value)
{
    Value v;
    v.type_ = ValueType::Double;
    v.real_ = value;
    return v;
}
Value Value::Currency(double value)
{
    Value v;
    v.type_ = ValueType::Currency;
    // Kept to four decimals: 1.23456 is scaled to 12345.6, rounded to 12346 and stored as 1.2346.
    v.real_ = RoundHalfEven(value * 10000.0) / 10000.0;
    return v;
}
Value Value::Date(double value)
{
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused with error 6 as well.
    if (!(value >= MinScriptDate && value <= MaxScriptDate))
        Raise(6);
    Value v;
    v.type_ = ValueType::Date;
    v.real_ = value;
    return v;
}
Value Value::String(QString value)
{
    Value v;
    v.type_ = ValueType::String;
    v.text_ = std::move(value);
    return v;
}
Value Value::Object(std::shared_ptr<platform::DispatchObject> object)
{
    Value v;
    v.type_ = ValueType::Object;
    v.object_ = std::move(object);
    return v;
}
Value Value::Array(std::shared_ptr<ScriptArray> array)
{
    Value v;
    v.type_ = ValueType::Array;
    v.array_ = std::move(array);
    return v;
}
// Picks the narrowest of three types that holds the value: 32767 becomes Integer, 32768 Long and
// 2147483648 Double. Byte is not chosen.
Value Value::Whole(std::int64_t value)
{
    if (value >= -32768 && value <= 32767)
        return Integer(static_cast<int>(value));
    if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
        return Long(value);
    return Double(static_cast<double>(value));
}

// Tells whether the type itself is a number, not whether the value converts to one: a Date, or a
// String such as "12", answers false here although TryNumber accepts it.
bool Value::IsNumeric() const
{
    switch (type_) {
    case ValueType::Empty:
    case ValueType::Boolean:
    case ValueType::Byte:
    case ValueType::Integer:
    case ValueType::Long:
    case ValueType::Double:
    case ValueType::Currency: return true;
    default: return false;
    }
}

// The conversion that raises nothing itself. Empty counts as 0 and a Date gives its day number;
// Null, objects and arrays return false and leave number untouched.
bool Value::TryNumber(double& number) const
{
    switch (type_) {
    case ValueType::Empty: number = 0; return true;
    case ValueType::Boolean:
    case ValueType::Byte:
    case ValueType::Integer:
    case ValueType::Long: number = static_cast<double>(integer_); return true;
    case ValueType::Double:
    case ValueType::Currency:
    case ValueType::Date: number = real_; return true;
    case ValueType::String: return TextToNumber(text_, number);
    default: return false;
    }
}

double Value::ToDouble() const
{
    if (type_ == ValueType::Null)
        Raise(94);
    // An object stands for its default value, read with an empty member name. The result is
    // converted in turn, so an object that yields another object is followed further.
    if (type_ == ValueType::Object && object_)
        return FromVariant(object_->Get(QString())).ToDouble();
    double number = 0;
    if (!TryNumber(number))
        Raise(13);
    return number;
}

std::int64_t Value::ToLong() const
{
    // Whole types return their stored integer directly, so they take no detour through double,
    // which is exact only up to 2^53.
    if (type_ == ValueType::Boolean || type_ == ValueType::Byte || type_ == ValueType::Integer ||
        type_ == ValueType::Long)
        return integer_;
    const double number = RoundHalfEven(ToDouble());
    // The bound lies just under 2^63, about 9.22e18, because casting a double beyond the 64-bit
    // range is undefined. The negated form catches NaN too.
    if (!(std::fabs(number) < 9.2e18))
        Raise(6);
    return static_cast<std::int64_t>(number);
}

bool Value::ToBool() const
{
    if (type_ == ValueType::String) {
        if (text_.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text_.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return ToDouble() != 0;
}

QString Value::ToString() const
{
    switch (type_) {
    case ValueType::Empty: return QString();
    case ValueType::Null: Raise(94);
    case ValueType::Boolean: return integer_ ? QStringLiteral("True") : QStringLiteral("False");
    case ValueType::Byte:
    case ValueType::Integer:
    case ValueType::Long: return QString::number(integer_);
    case ValueType::Double:
    case ValueType::Currency: return NumberText(real_);
    case ValueType::Date: return DateText(real_);
    case ValueType::String: return text_;
    case ValueType::Object:
        if (object_)
            return FromVariant(object_->Get(QString())).ToString();
        Raise(91);
    case ValueType::Array: Raise(13);
    }
    return QString();
}

double Value::ToDate() const
{
    // A value that is already a Date is returned without the range check below, so a host's date
    // outside the script range, let in by FromVariant, passes through.
    if (type_ == ValueType::Date)
        return real_;
    double date = 0;
    if (type_ == ValueType::String) {
        // The date reading goes first, so a text that could be either is taken as a date; only
        // when that fails is it read as a day number.
        if (!TextToDate(text_, date) && !TextToNumber(text_, date))
            Raise(13);
    } else {
        date = ToDouble();
    }
    if (!(date >= MinScriptDate && date <= MaxScriptDate))
        Raise(6);
    return date;
}

// Tells the two failures apart: 424 when the value is no object at all, 91 when it is an object
// variable that holds nothing. The reference points into this Value, so it must not outlive it or
// be kept across an assignment to it.
const std::shared_ptr<platform::DispatchObject>& Value::ToObject() const
{
    if (type_ != ValueType::Object)
        Raise(424);
    if (!object_)
        Raise(91);
    return object_;
}

QString Value::TypeName() const
{
    switch (type_) {
    case ValueType::Empty: return QStringLiteral("Empty");
    case ValueType::Null: return QStringLiteral("Null");
    case ValueType::Boolean: return QStringLiteral("Boolean");
    case ValueType::Byte: return QStringLiteral("Byte");
    case ValueType::Integer: return QStringLiteral("Integer");
    case ValueType::Long: return QStringLiteral("Long");
    case ValueType::Double: return QStringLiteral("Double");
    case ValueType::Currency: return QStringLiteral("Currency");
    case ValueType::Date: return QStringLiteral("Date");
    case ValueType::String: return QStringLiteral("String");
    case ValueType::Object: return object_ ? object_->DispatchClassName() : QStringLiteral("Nothing");
    case ValueType::Array: return QStringLiteral("Variant()");
    }
    return QString();
}

int Value::VarType() const
{
    // Indexed by the position of the type in ValueType, so the table must keep that enum's order
    // and length. The last code, 8204, is the array flag 8192 plus 12 for Variant.
    static const int codes[] = {0, 1, 11, 17, 2, 3, 5, 6, 7, 8, 9, 8204};
    return codes[static_cast<int>(type_)];
}

// Assigning an array copies its items, nested arrays included, so changing one variable's array
// leaves the other's alone. Other values are copied as they are, and an object stays shared
// between the copies. The copy is a new array and takes over no lock count.
Value Value::CopyForAssignment(int depth) const
{
    // Arrays held in arrays, deeper than any script needs: a copy or a free of them would recurse as deep.
    constexpr int maxNesting = 1000;
    if (type_ != ValueType::Array || !array_)
        return *this;
    if (depth > maxNesting)
        Raise(28);
    auto copy = std::make_shared<ScriptArray>();
    copy->upper = array_->upper;
    copy->items.reserve(array_->items.size());
    for (const auto& item : array_->items)
        copy->items.push_back(item.CopyForAssignment(depth + 1));
    return Array(std::move(copy));
}

// Some distinctions are lost on the way to the host: Empty and Null give the same Variant,
// Currency goes as a plain double, and Byte, Integer and Long all go as 64-bit integers. Arrays
// cannot be passed and raise 13.
platform::Variant Value::ToVariant() const
{
    switch (type_) {
    case ValueType::Empty:
    case ValueType::Null: return platform::Variant();
    case ValueType::Boolean: return platform::Variant(integer_ != 0);
    case ValueType::Byte:
    case ValueType::Integer:
    case ValueType::Long: return platform::Variant(static_cast<long long>(integer_));
    case ValueType::Double:
    case ValueType::Currency: return platform::Variant(real_);
    case ValueType::Date: return platform::Variant(platform::TDateTime(real_));
    case ValueType::String: return platform::Variant(text_);
    case ValueType::Object: return platform::Variant(object_);
    case ValueType::Array: Raise(13);
    }
    return platform::Variant();
}

Value Value::FromVariant(const platform::Variant& value)
{
    switch (value.Type()) {
    case platform::VariantType::Null: return Value();
    case platform::VariantType::Bool: return Boolean(value.ToBool());
    case platform::VariantType::Int: {
        const auto number = value.ToInt();
        // Host integers arrive as Long even when they would fit Integer. Beyond 32 bits they
        // become Double, which is exact only up to 2^53.
        if (number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max())
            return Long(number);
        return Double(static_cast<double>(number));
    }
    case platform::VariantType::Double: return Double(value.ToDouble());
    case platform::VariantType::Decimal: return Currency(value.ToDouble());
    case platform::VariantType::Text: return String(value.ToString());
    case platform::VariantType::Date: {
        // A host's date stays as it is, its "no date" values included, even outside a script's own dates.
        Value date;
        // The fields are set directly because Value::Date would raise 6 for a date outside the
        // script range.
        date.type_ = ValueType::Date;
        date.real_ = value.ToDate().Value();
        return date;
    }
    // Latin-1 turns each byte into the character with the same code, so no byte is lost or merged.
    case platform::VariantType::Bytes: return String(QString::fromLatin1(value.ToBytes()));
    case platform::VariantType::Object: return Object(value.ToObject());
    }
    return Value();
}

namespace {

// Values waiting to be freed by the outermost FreeValues of this thread, while it runs.
thread_local std::vector<std::vector<Value>>* pendingFrees = nullptr;

} // namespace

// Frees nested arrays in a loop, not by recursion, so deep nesting cannot exhaust the stack.
// Clearing a list may destroy an array, whose destructor calls back here; pendingFrees is then
// set, so the inner call only queues its items and returns. For an array in an array in an array,
// the loop runs once per level.
void FreeValues(std::vector<Value>&& values)
{
    if (values.empty())
        return;
    if (pendingFrees) {
        pendingFrees->push_back(std::move(values));
        return;
    }
    std::vector<std::vector<Value>> pending;
    pending.push_back(std::move(values));
    pendingFrees = &pending;
    while (!pending.empty()) {
        // The list is moved out of the queue before it is cleared, because clearing can push to
        // pending and reallocate it.
        std::vector<Value> next = std::move(pending.back());
        pending.pop_back();
        next.clear();
    }
    pendingFrees = nullptr;
}

ScriptArray::~ScriptArray()
{
    FreeValues(std::move(items));
}

// Each entry of upper is a highest index counted from 0, so {2, 3} makes 3 * 4 = 12 items. A bound
// of -1 gives a dimension without items, and anything lower raises 9. An empty list makes an array
// without dimensions, in which At finds no item.
std::shared_ptr<ScriptArray> ScriptArray::Make(std::vector<int> upper)
{
    std::int64_t count = upper.empty() ? 0 : 1;
    for (int bound : upper) {
        if (bound < -1)
            Raise(9);
        count *= bound + 1;
        // Checked after every dimension, so an oversized product is refused before the next factor
        // is applied.
        CheckAllocation(count, static_cast<std::int64_t>(sizeof(Value)));
    }
    auto array = std::make_shared<ScriptArray>();
    array->upper = std::move(upper);
    array->items.resize(static_cast<std::size_t>(count));
    return array;
}

Value& ScriptArray::At(const std::vector<std::int64_t>& indices)
{
    // The number of indices must match the number of dimensions, and an array without dimensions
    // has nothing to index.
    if (indices.empty() || indices.size() != upper.size())
        Raise(9);
    std::size_t offset = 0;
    // Runs from the last dimension to the first, which makes the first index the fastest in
    // memory. With upper {2, 3}, indices (1, 2) give offset 2, then 2 * 3 + 1 = 7. Resize relies
    // on this order.
    for (std::size_t d = upper.size(); d-- > 0;) {
        if (indices[d] < 0 || indices[d] > upper[d])
            Raise(9);
        offset = offset * static_cast<std::size_t>(upper[d] + 1) + static_cast<std::size_t>(indices[d]);
    }
    // The reference goes stale once Resize replaces the items.
    return items[offset];
}

void ScriptArray::CheckUnlocked() const
{
    if (locks > 0)
        Raise(10);
}

void ScriptArray::Resize(const std::vector<int>& newUpper, bool preserve)
{
    CheckUnlocked();
    // The new storage is made before anything here changes, so when Make refuses the bounds the
    // old array is still whole.
    auto fresh = Make(newUpper);
    if (preserve && !upper.empty()) {
        // Only the last dimension may change: it runs slowest, so the items kept are the leading ones.
        if (newUpper.size() != upper.size())
            Raise(9);
        for (std::size_t d = 0; d + 1 < upper.size(); ++d)
            if (newUpper[d] != upper[d])
                Raise(9);
        // Growing {2, 3} to {2, 5} keeps all 12 old items at the same offsets and leaves 6 new
        // ones; shrinking to {2, 1} keeps the first 6.
        const std::size_t kept = std::min(items.size(), fresh->items.size());
        std::move(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(kept), fresh->items.begin());
    }
    upper = fresh->upper;
    // The old items pass to fresh, whose destructor frees them through FreeValues on return, when
    // this array already has its new bounds and items.
    std::swap(items, fresh->items);
}

} // namespace scripting
