// The server's data types: what a column, a variable or an expression holds, with its length, precision and scale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tsql {

enum class TypeKind {
    Null, // the type of a bare NULL: converts to anything
    Bit,
    TinyInt,
    SmallInt,
    Int,
    BigInt,
    Decimal, // also NUMERIC; up to 38 digits, kept scaled by 10^scale (runtime.h)
    Money,   // decimal(19,4)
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

// `length` counts characters for text and bytes for binary; MaxLength stands for (MAX) and for TEXT/IMAGE.
constexpr int MaxLength = -1;

struct SqlType {
    TypeKind kind = TypeKind::Null;
    int length = 0;
    int precision = 0;
    int scale = 0;

    bool operator==(const SqlType&) const = default;
};

bool IsInteger(TypeKind kind);     // bit, tinyint, smallint, int, bigint
bool IsExactNumber(TypeKind kind); // integers, decimal, money
bool IsNumber(TypeKind kind);      // exact numbers, float, real
bool IsText(TypeKind kind);        // char, varchar, nchar, nvarchar, text, ntext
bool IsUnicode(TypeKind kind);
bool IsDate(TypeKind kind);
bool IsBinary(TypeKind kind);

// Shorthands for the types the binder gives most often.
SqlType IntType();
SqlType BitType();
SqlType BigIntType();
SqlType FloatType();
SqlType DateTimeType();
SqlType DecimalType(int precision, int scale);
SqlType VarCharType(int length);
SqlType NVarCharType(int length);

// The type that a name with its arguments stands for, as written in a declaration ("VARCHAR", 35); a missing
// argument takes the server's default (VARCHAR is VARCHAR(1), DECIMAL is DECIMAL(18,0)). Nullopt for an unknown
// name. `max` is true for (MAX).
std::optional<SqlType> TypeFromName(std::string_view name, std::optional<int> first, std::optional<int> second,
                                    bool max = false);

// "varchar(35)", "decimal(28,8)", "int": as the server writes it in messages and the catalogue.
std::string TypeText(const SqlType& type);

} // namespace tsql
