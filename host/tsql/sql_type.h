// The T-SQL types of columns and expressions, and the values that a batch passes in and gets back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace tsql {

// How each type is kept in SQLite: integers and bit as INTEGER, decimal and money as INTEGER scaled by
// 10^scale, float and real as REAL, texts as TEXT under the TextCollation, dates as INTEGER milliseconds since
// 1 January 1900, binaries as BLOB, uniqueidentifier as TEXT.
enum class TypeKind {
    Null, // the type of a bare NULL, which converts to any other
    Bit,
    TinyInt,
    SmallInt,
    Int,
    BigInt,
    Decimal, // also NUMERIC
    Money,
    SmallMoney,
    Float,
    Real,
    Char,
    VarChar,
    NChar,
    NVarChar,
    Text,
    NText,
    DateTime,
    SmallDateTime,
    Date,
    Binary,
    VarBinary,
    Image,
    UniqueIdentifier,
};

// The length of a (N)VARCHAR(MAX) or VARBINARY(MAX).
constexpr int MaxLength = -1;

struct SqlType {
    TypeKind kind = TypeKind::Null;
    int length = 0;    // characters for texts, bytes for binaries; MaxLength for MAX
    int precision = 0; // digits of decimals (money 19, smallmoney 10); 0 elsewhere
    int scale = 0;     // fraction digits of decimals (money 4)

    friend bool operator==(const SqlType&, const SqlType&) = default;
};

bool IsText(TypeKind kind);    // char, varchar, nchar, nvarchar, text, ntext
bool IsUnicode(TypeKind kind); // nchar, nvarchar, ntext
bool IsInteger(TypeKind kind); // bit, tinyint, smallint, int, bigint
bool IsExact(TypeKind kind);   // decimal, money, smallmoney: kept scaled
bool IsNumeric(TypeKind kind); // integers, exact and float/real
bool IsDate(TypeKind kind);    // datetime, smalldatetime, date
bool IsBinary(TypeKind kind);  // binary, varbinary, image

// The type's name as T-SQL writes it, in upper case with its length or precision: "DECIMAL(18,2)",
// "NVARCHAR(MAX)", "INT".
std::string TypeName(const SqlType& type);
// The kind that a type name stands for ("NUMERIC" is Decimal, "INTEGER" Int); false when the name is no type.
bool TypeKindOf(std::string_view name, TypeKind& kind);
// A type with the defaults that T-SQL gives when no length or precision is written: VARCHAR is VARCHAR(1) in
// a declaration (CAST and CONVERT use 30; the caller passes forCast), DECIMAL is DECIMAL(18,0), money (19,4).
SqlType DefaultType(TypeKind kind, bool forCast = false);

// The name of the SQLite collation that compares texts as the server does (values.h CompareText). Every TEXT
// column is created with it, so that indexes serve the comparisons of generated SQL.
constexpr const char* TextCollation = "TSQLTEXT";

struct DecimalValue {
    std::int64_t units = 0; // the value times 10^scale
    int scale = 0;
    friend bool operator==(const DecimalValue&, const DecimalValue&) = default;
};

struct DateValue {
    std::int64_t ms = 0; // milliseconds since 1 January 1900
    friend bool operator==(const DateValue&, const DateValue&) = default;
};

struct BytesValue {
    std::string bytes;
    friend bool operator==(const BytesValue&, const BytesValue&) = default;
};

// A value: NULL, an integer (also bit), a float, a scaled decimal, a UTF-8 text, a date or bytes.
using Value = std::variant<std::monostate, std::int64_t, double, DecimalValue, std::string, DateValue, BytesValue>;

inline bool IsNull(const Value& value)
{
    return std::holds_alternative<std::monostate>(value);
}

} // namespace tsql
