// The interpreter's own value: Empty, Null, Boolean, Byte, Integer, Long, Double, Currency, Date, String, Object
// and arrays, with the conversions scripts expect. It meets platform::Variant only at the late-bound boundary.
#pragma once

#include "platform/dispatch.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace scripting {

enum class ValueType { Empty, Null, Boolean, Byte, Integer, Long, Double, Currency, Date, String, Object, Array };

// The dates a script can hold: 1 January 100 to 31 December 9999, as day numbers.
constexpr double MinScriptDate = -657434;
constexpr double MaxScriptDate = 2958465.99999999;
// The most one text or array may take (256 MiB); a script asking for more gets error 7 before anything is allocated.
constexpr std::int64_t MaxAllocationBytes = std::int64_t{1} << 28;
// Raises error 7 unless `count` items of `itemBytes` each fit under the limit.
void CheckAllocation(std::int64_t count, std::int64_t itemBytes);
// Raises error 7 unless a text of `length` characters fits under the limit.
inline void CheckTextLength(std::int64_t length)
{
    CheckAllocation(length, 2);
}

struct ScriptArray;

// A run-time error of a script: its number, text and source, and where it happened (line and column from 1,
// 0 while not yet known).
struct ScriptError {
    int number = 0;
    QString description;
    QString source;
    int line = 0;
    int column = 0;
};

[[noreturn]] void Raise(int number, const QString& detail = QString());
QString ErrorText(int number);

// Whether the calling thread's stack is nearly used up: parsing and running a script then stop with error 28
// ("Out of stack space") instead of overflowing it.
bool StackNearlyFull();

class Value {
public:
    Value() = default;
    static Value Null();
    static Value Boolean(bool value);
    static Value Byte(int value);
    static Value Integer(int value);
    static Value Long(std::int64_t value);
    static Value Double(double value);
    static Value Currency(double value);
    // Raises error 6 outside the dates a script can hold.
    static Value Date(double value);
    static Value String(QString value);
    static Value Object(std::shared_ptr<platform::DispatchObject> object);
    static Value Array(std::shared_ptr<ScriptArray> array);
    // The smallest of Integer, Long and Double that holds the whole number.
    static Value Whole(std::int64_t value);

    ValueType Type() const { return type_; }
    bool IsEmpty() const { return type_ == ValueType::Empty; }
    bool IsNull() const { return type_ == ValueType::Null; }
    bool IsObject() const { return type_ == ValueType::Object; }
    bool IsArray() const { return type_ == ValueType::Array; }
    bool IsString() const { return type_ == ValueType::String; }
    bool IsNumeric() const; // Boolean, Byte, Integer, Long, Double, Currency, Empty

    // Conversions; each raises error 13 (type mismatch) or 94 (Null) where the value has no such form.
    double ToDouble() const;
    std::int64_t ToLong() const; // rounded half to even
    bool ToBool() const;
    QString ToString() const; // with the session's number and date texts
    double ToDate() const;    // a number outside the dates a script can hold raises error 6
    const std::shared_ptr<platform::DispatchObject>& ToObject() const; // raises 424 unless an object
    const std::shared_ptr<ScriptArray>& ArrayValue() const { return array_; }
    std::shared_ptr<platform::DispatchObject> ObjectOrNothing() const { return object_; }
    const QString& Text() const { return text_; }
    // The number a numeric text or value stands for, or none.
    bool TryNumber(double& number) const;

    QString TypeName() const;
    int VarType() const;

    // An array value copied whole, as assignment copies arrays; arrays nested deeper than a script can free
    // raise error 28.
    Value CopyForAssignment(int depth = 0) const;

    platform::Variant ToVariant() const;
    static Value FromVariant(const platform::Variant& value);

private:
    ValueType type_ = ValueType::Empty;
    std::int64_t integer_ = 0; // Boolean, Byte, Integer, Long
    double real_ = 0;          // Double, Currency, Date
    QString text_;
    std::shared_ptr<platform::DispatchObject> object_;
    std::shared_ptr<ScriptArray> array_;
};

// An array of one or more dimensions, each from 0 to its upper bound; an upper bound of -1 is an empty array.
// The items lie with the first index running fastest, the order in which For Each visits them.
struct ScriptArray {
    std::vector<int> upper;
    std::vector<Value> items;
    bool fixed = false; // declared with its size: ReDim refuses it
    int locks = 0;      // items passed ByRef to a running procedure: ReDim and Erase refuse the array

    ~ScriptArray();
    // Raises error 9 for a negative bound below -1 and error 7 for more items than a script may hold.
    static std::shared_ptr<ScriptArray> Make(std::vector<int> upper);
    // The item at the indices, raising error 9 when out of range.
    Value& At(const std::vector<std::int64_t>& indices);
    // Resizes keeping the items where the leading dimensions allow (only the last may change when keeping).
    void Resize(const std::vector<int>& newUpper, bool preserve);
    // Raises error 10 while an item is passed ByRef.
    void CheckUnlocked() const;
};

// Frees what a value held without recursion, so that a long chain of objects or arrays cannot exhaust the stack:
// values freed while another is being freed wait in a list that the outermost call empties.
void FreeValues(std::vector<Value>&& values);

// Round half to even, as CInt, CLng and Round do.
double RoundHalfEven(double value);
// Text of a number or date in the session's settings.
QString NumberText(double value);
QString DateText(double value);
// Reads a text as a number in the session's settings (grouping allowed), or as &H hex.
bool TextToNumber(const QString& text, double& number);
bool TextToDate(const QString& text, double& date);

} // namespace scripting
