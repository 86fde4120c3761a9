/*
 * Turns type names as written in SQL into SqlType values and back into text, and sorts the kinds
 * into families such as integers, text or dates. A declaration goes through TypeFromName, which
 * looks the name up in a table, checks the arguments against the limits of that type and fills in
 * defaults. The shorthand constructors give the same field values as that lookup, because SqlType
 * compares all its fields. TypeText goes the other way and depends on the order of the TypeKind
 * enumeration. Nothing here keeps state; the tables are constants.
 */
#include "tsql/types.h"

#include "tsql/lexer.h"

#include <array>

namespace tsql {

namespace {

// Each type name with how its arguments are read: the default length or precision and scale, and whether the
// arguments are a length, a precision and scale, or none at all.
enum class Arguments { None, Length, PrecisionScale };

// `length` and `scale` are defaults for types that take arguments. For most kinds without
// arguments TypeFromName sets the sizes itself; SYSNAME, TEXT, NTEXT and IMAGE are the ones that
// take their length from here.
struct NamedType {
    std::string_view name;
    TypeKind kind;
    Arguments arguments;
    int length; // or precision
    int scale;
};

// Synonyms such as INT and INTEGER lead to the same kind, so the spelling used in a declaration is
// not kept. The names are unique, so the order of the rows does not matter to the lookup.
constexpr std::array namedTypes{
    NamedType{"BIT", TypeKind::Bit, Arguments::None, 1, 0},
    NamedType{"TINYINT", TypeKind::TinyInt, Arguments::None, 3, 0},
    NamedType{"SMALLINT", TypeKind::SmallInt, Arguments::None, 5, 0},
    NamedType{"INT", TypeKind::Int, Arguments::None, 10, 0},
    NamedType{"INTEGER", TypeKind::Int, Arguments::None, 10, 0},
    NamedType{"BIGINT", TypeKind::BigInt, Arguments::None, 19, 0},
    NamedType{"DECIMAL", TypeKind::Decimal, Arguments::PrecisionScale, 18, 0},
    NamedType{"DEC", TypeKind::Decimal, Arguments::PrecisionScale, 18, 0},
    NamedType{"NUMERIC", TypeKind::Decimal, Arguments::PrecisionScale, 18, 0},
    NamedType{"MONEY", TypeKind::Money, Arguments::None, 19, 4},
    NamedType{"SMALLMONEY", TypeKind::SmallMoney, Arguments::None, 10, 4},
    NamedType{"FLOAT", TypeKind::Float, Arguments::Length, 53, 0},
    NamedType{"REAL", TypeKind::Real, Arguments::None, 24, 0},
    NamedType{"CHAR", TypeKind::Char, Arguments::Length, 1, 0},
    NamedType{"CHARACTER", TypeKind::Char, Arguments::Length, 1, 0},
    NamedType{"VARCHAR", TypeKind::VarChar, Arguments::Length, 1, 0},
    NamedType{"NCHAR", TypeKind::NChar, Arguments::Length, 1, 0},
    NamedType{"NVARCHAR", TypeKind::NVarChar, Arguments::Length, 1, 0},
    NamedType{"SYSNAME", TypeKind::NVarChar, Arguments::None, 128, 0},
    NamedType{"TEXT", TypeKind::Text, Arguments::None, MaxLength, 0},
    NamedType{"NTEXT", TypeKind::NText, Arguments::None, MaxLength, 0},
    NamedType{"DATETIME", TypeKind::DateTime, Arguments::None, 23, 3},
    NamedType{"SMALLDATETIME", TypeKind::SmallDateTime, Arguments::None, 16, 0},
    NamedType{"DATE", TypeKind::Date, Arguments::None, 10, 0},
    NamedType{"BINARY", TypeKind::Binary, Arguments::Length, 1, 0},
    NamedType{"VARBINARY", TypeKind::VarBinary, Arguments::Length, 1, 0},
    NamedType{"IMAGE", TypeKind::Image, Arguments::None, MaxLength, 0},
    NamedType{"UNIQUEIDENTIFIER", TypeKind::UniqueIdentifier, Arguments::None, 16, 0},
};

} // namespace

bool IsInteger(TypeKind kind)
{
    // Bit counts as an integer here, and so as an exact number and a number in the two tests
    // below, which build on this one.
    return kind == TypeKind::Bit || kind == TypeKind::TinyInt || kind == TypeKind::SmallInt || kind == TypeKind::Int ||
           kind == TypeKind::BigInt;
}

bool IsExactNumber(TypeKind kind)
{
    return IsInteger(kind) || kind == TypeKind::Decimal || kind == TypeKind::Money || kind == TypeKind::SmallMoney;
}

bool IsNumber(TypeKind kind)
{
    return IsExactNumber(kind) || kind == TypeKind::Float || kind == TypeKind::Real;
}

bool IsText(TypeKind kind)
{
    return kind == TypeKind::Char || kind == TypeKind::VarChar || kind == TypeKind::NChar ||
           kind == TypeKind::NVarChar || kind == TypeKind::Text || kind == TypeKind::NText;
}

bool IsUnicode(TypeKind kind)
{
    return kind == TypeKind::NChar || kind == TypeKind::NVarChar || kind == TypeKind::NText;
}

bool IsDate(TypeKind kind)
{
    return kind == TypeKind::DateTime || kind == TypeKind::SmallDateTime || kind == TypeKind::Date;
}

bool IsBinary(TypeKind kind)
{
    return kind == TypeKind::Binary || kind == TypeKind::VarBinary || kind == TypeKind::Image;
}

SqlType IntType()
{
    return {TypeKind::Int, 4, 10, 0};
}
SqlType BitType()
{
    return {TypeKind::Bit, 1, 1, 0};
}
SqlType BigIntType()
{
    return {TypeKind::BigInt, 8, 19, 0};
}
SqlType FloatType()
{
    return {TypeKind::Float, 8, 53, 0};
}
SqlType DateTimeType()
{
    return {TypeKind::DateTime, 8, 23, 3};
}
SqlType DecimalType(int precision, int scale)
{
    // The length is 17 whatever the precision, so two decimal types compare equal exactly when
    // precision and scale agree.
    return {TypeKind::Decimal, 17, precision, scale};
}
SqlType VarCharType(int length)
{
    // The length is taken unchecked, and MaxLength may be passed for (MAX). Precision and scale
    // are 0 as in TypeFromName, so a type made either way compares equal.
    return {TypeKind::VarChar, length, 0, 0};
}
SqlType NVarCharType(int length)
{
    return {TypeKind::NVarChar, length, 0, 0};
}

// Nullopt also answers arguments that the type does not allow, so a caller cannot tell VARCHAR(0)
// from an unknown name by the result alone.
std::optional<SqlType> TypeFromName(std::string_view name, std::optional<int> first, std::optional<int> second,
                                    bool max)
{
    for (const NamedType& named : namedTypes) {
        if (!EqualsNoCase(named.name, name))
            continue;
        switch (named.arguments) {
        case Arguments::None:
            if (first || max)
                return std::nullopt;
            // For these kinds `length` is the storage size in bytes: 4 for INT, 8 for MONEY, 3 for
            // DATE. The default branch is left for SYSNAME and the large types.
            switch (named.kind) {
            case TypeKind::Bit: return BitType();
            case TypeKind::TinyInt: return SqlType{named.kind, 1, 3, 0};
            case TypeKind::SmallInt: return SqlType{named.kind, 2, 5, 0};
            case TypeKind::Int: return IntType();
            case TypeKind::BigInt: return BigIntType();
            case TypeKind::Real: return SqlType{named.kind, 4, 24, 0};
            case TypeKind::Money: return SqlType{named.kind, 8, 19, 4};
            case TypeKind::SmallMoney: return SqlType{named.kind, 4, 10, 4};
            case TypeKind::DateTime: return DateTimeType();
            case TypeKind::SmallDateTime: return SqlType{named.kind, 4, 16, 0};
            case TypeKind::Date: return SqlType{named.kind, 3, 10, 0};
            case TypeKind::UniqueIdentifier: return SqlType{named.kind, 16, 0, 0};
            default: return SqlType{named.kind, named.length, 0, 0};
            }
        case Arguments::Length:
            if (second)
                return std::nullopt;
            // FLOAT's argument is a number of mantissa bits, not a length. FLOAT(24) becomes the
            // 4-byte REAL, while FLOAT(25) and a bare FLOAT become the 8-byte type; the number
            // itself is not kept.
            if (named.kind == TypeKind::Float) {
                if (max || (first && (*first < 1 || *first > 53)))
                    return std::nullopt;
                if (first && *first <= 24)
                    return SqlType{TypeKind::Real, 4, 24, 0};
                return FloatType();
            }
            // Only types of varying length can be (MAX), so the fixed ones CHAR, NCHAR and BINARY
            // are refused.
            if (max) {
                if (named.kind == TypeKind::Char || named.kind == TypeKind::NChar || named.kind == TypeKind::Binary)
                    return std::nullopt;
                return SqlType{named.kind, MaxLength, 0, 0};
            }
            // Unicode types take two bytes per character on the server, which halves the limit:
            // VARCHAR(8000) is accepted, NVARCHAR(4001) is not.
            if (first && (*first < 1 || *first > (IsUnicode(named.kind) ? 4000 : 8000)))
                return std::nullopt;
            return SqlType{named.kind, first.value_or(named.length), 0, 0};
        case Arguments::PrecisionScale: {
            if (max)
                return std::nullopt;
            // DECIMAL gives (18,0) and DECIMAL(10) gives (10,0). DECIMAL(5,6) is refused, as the
            // scale may not exceed the precision.
            const int precision = first.value_or(named.length);
            const int scale = second.value_or(0);
            if (precision < 1 || precision > 38 || scale < 0 || scale > precision)
                return std::nullopt;
            return DecimalType(precision, scale);
        }
        }
    }
    return std::nullopt;
}

std::string TypeText(const SqlType& type)
{
    // Indexed by the numeric value of TypeKind, so the names must stand in the order of the
    // enumeration. A kind added or moved there has to be added or moved here as well.
    static constexpr std::array<std::string_view, 24> names{
        "null",       "bit",      "tinyint",       "smallint", "int",     "bigint",    "decimal",  "money",
        "smallmoney", "float",    "real",          "char",     "varchar", "nchar",     "nvarchar", "text",
        "ntext",      "datetime", "smalldatetime", "date",     "binary",  "varbinary", "image",    "uniqueidentifier"};
    std::string text(names[static_cast<std::size_t>(type.kind)]);
    switch (type.kind) {
    case TypeKind::Decimal: return text + "(" + std::to_string(type.precision) + "," + std::to_string(type.scale) + ")";
    case TypeKind::Char:
    case TypeKind::VarChar:
    case TypeKind::NChar:
    case TypeKind::NVarChar:
    case TypeKind::Binary:
    case TypeKind::VarBinary:
        // MaxLength is -1 and has to be written as "max". SYSNAME comes out as "nvarchar(128)",
        // since its kind is NVarChar.
        return text + "(" + (type.length == MaxLength ? std::string("max") : std::to_string(type.length)) + ")";
    default: return text;
    }
}

} // namespace tsql
