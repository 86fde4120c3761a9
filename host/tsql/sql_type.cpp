// The T-SQL types: their names, classes and defaults.
#include "tsql/sql_type.h"

#include "tsql/lexer.h"

#include <array>

namespace tsql {

namespace {

// Translates between type names and kinds, sorts kinds into classes and fills in the sizes a
// declaration leaves out. TypeKindOf and TypeName search the same table from the top, one by name
// and one by kind, so the order of synonyms matters: INTEGER is understood but printed as INT. The
// class tests are plain comparisons without state, and a new kind has to be added to each class it
// belongs to.
struct TypeNameEntry {
    std::string_view name;
    TypeKind kind;
};

// Every name a declaration may use, with the kind it stands for; the first name of a kind is its own.
constexpr std::array typeNames{
    TypeNameEntry{"BIT", TypeKind::Bit},
    TypeNameEntry{"TINYINT", TypeKind::TinyInt},
    TypeNameEntry{"SMALLINT", TypeKind::SmallInt},
    TypeNameEntry{"INT", TypeKind::Int},
    TypeNameEntry{"INTEGER", TypeKind::Int},
    TypeNameEntry{"BIGINT", TypeKind::BigInt},
    TypeNameEntry{"DECIMAL", TypeKind::Decimal},
    TypeNameEntry{"NUMERIC", TypeKind::Decimal},
    TypeNameEntry{"DEC", TypeKind::Decimal},
    TypeNameEntry{"MONEY", TypeKind::Money},
    TypeNameEntry{"SMALLMONEY", TypeKind::SmallMoney},
    TypeNameEntry{"FLOAT", TypeKind::Float},
    TypeNameEntry{"REAL", TypeKind::Real},
    TypeNameEntry{"CHAR", TypeKind::Char},
    TypeNameEntry{"CHARACTER", TypeKind::Char},
    TypeNameEntry{"VARCHAR", TypeKind::VarChar},
    TypeNameEntry{"NCHAR", TypeKind::NChar},
    TypeNameEntry{"NVARCHAR", TypeKind::NVarChar},
    TypeNameEntry{"SYSNAME", TypeKind::NVarChar},
    TypeNameEntry{"TEXT", TypeKind::Text},
    TypeNameEntry{"NTEXT", TypeKind::NText},
    TypeNameEntry{"DATETIME", TypeKind::DateTime},
    TypeNameEntry{"DATETIME2", TypeKind::DateTime},
    TypeNameEntry{"SMALLDATETIME", TypeKind::SmallDateTime},
    TypeNameEntry{"DATE", TypeKind::Date},
    TypeNameEntry{"BINARY", TypeKind::Binary},
    TypeNameEntry{"VARBINARY", TypeKind::VarBinary},
    TypeNameEntry{"IMAGE", TypeKind::Image},
    TypeNameEntry{"UNIQUEIDENTIFIER", TypeKind::UniqueIdentifier},
};

} // namespace

bool IsText(TypeKind kind)
{
    return kind == TypeKind::Char || kind == TypeKind::VarChar || kind == TypeKind::NChar ||
           kind == TypeKind::NVarChar || kind == TypeKind::Text || kind == TypeKind::NText;
}

bool IsUnicode(TypeKind kind)
{
    return kind == TypeKind::NChar || kind == TypeKind::NVarChar || kind == TypeKind::NText;
}

// BIT counts as an integer here, and so as a number in IsNumeric.
bool IsInteger(TypeKind kind)
{
    return kind == TypeKind::Bit || kind == TypeKind::TinyInt || kind == TypeKind::SmallInt || kind == TypeKind::Int ||
           kind == TypeKind::BigInt;
}

// Covers the kinds with a fixed scale. Integers are left out although they are exact too, so a
// caller that wants both asks IsInteger as well.
bool IsExact(TypeKind kind)
{
    return kind == TypeKind::Decimal || kind == TypeKind::Money || kind == TypeKind::SmallMoney;
}

bool IsNumeric(TypeKind kind)
{
    return IsInteger(kind) || IsExact(kind) || kind == TypeKind::Float || kind == TypeKind::Real;
}

bool IsDate(TypeKind kind)
{
    return kind == TypeKind::DateTime || kind == TypeKind::SmallDateTime || kind == TypeKind::Date;
}

bool IsBinary(TypeKind kind)
{
    return kind == TypeKind::Binary || kind == TypeKind::VarBinary || kind == TypeKind::Image;
}

std::string TypeName(const SqlType& type)
{
    // The table has no entry for Null, so the search below would give an empty name.
    if (type.kind == TypeKind::Null)
        return "NULL";
    std::string name;
    for (const auto& entry : typeNames) {
        if (entry.kind == type.kind) {
            name = entry.name;
            // Stopping at the first match picks the kind's own name: NVARCHAR rather than SYSNAME,
            // DATETIME rather than DATETIME2.
            break;
        }
    }
    const bool sized = type.kind == TypeKind::Char || type.kind == TypeKind::VarChar || type.kind == TypeKind::NChar ||
                       type.kind == TypeKind::NVarChar || type.kind == TypeKind::Binary ||
                       type.kind == TypeKind::VarBinary;
    // Gives VARCHAR(30), VARCHAR(MAX) or DECIMAL(18,2). TEXT, NTEXT and IMAGE print without a
    // length even though DefaultType gives them MaxLength.
    if (sized)
        name += "(" + (type.length == MaxLength ? std::string("MAX") : std::to_string(type.length)) + ")";
    else if (type.kind == TypeKind::Decimal)
        name += "(" + std::to_string(type.precision) + "," + std::to_string(type.scale) + ")";
    return name;
}

// Matches in any case. Just the kind comes back, so SYSNAME cannot be told from NVARCHAR
// afterwards; on an unknown name kind is left untouched.
bool TypeKindOf(std::string_view name, TypeKind& kind)
{
    for (const auto& entry : typeNames) {
        if (EqualsNoCase(entry.name, name)) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

SqlType DefaultType(TypeKind kind, bool forCast)
{
    SqlType type{kind};
    switch (kind) {
    case TypeKind::Char:
    case TypeKind::VarChar:
    case TypeKind::NChar:
    case TypeKind::NVarChar:
    case TypeKind::Binary:
    // The length T-SQL assumes when none is written: CAST(x AS VARCHAR) gives 30 characters,
    // DECLARE @x VARCHAR gives 1.
    case TypeKind::VarBinary: type.length = forCast ? 30 : 1; break;
    case TypeKind::Text:
    case TypeKind::NText:
    case TypeKind::Image: type.length = MaxLength; break;
    case TypeKind::Decimal: type.precision = 18; break;
    // Both money kinds carry four decimal places, which leaves 15 digits before the point for
    // MONEY and 6 for SMALLMONEY.
    case TypeKind::Money:
        type.precision = 19;
        type.scale = 4;
        break;
    case TypeKind::SmallMoney:
        type.precision = 10;
        type.scale = 4;
        break;
    case TypeKind::UniqueIdentifier: type.length = 16; break;
    // The remaining kinds keep the sizes that SqlType starts with.
    default: break;
    }
    return type;
}

} // namespace tsql
