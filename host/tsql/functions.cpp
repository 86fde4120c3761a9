/*
 * Turns a call of a T-SQL scalar function into a Bound: a result type together with the SQLite
 * expression text that yields the value at run time. BindBuiltin searches a table of one-to-one
 * mappings first and then a chain of name tests for calls that need their own typing, and throws
 * once nothing matches. Small helpers bring arguments to text, integer or date form beforehand,
 * because a bare SQLite value carries no T-SQL type. Exact decimals travel as whole units at
 * Bound::scale, so code that builds a numeric result must keep type, scale and text in step.
 */
#include "tsql/functions.h"

#include "tsql/error.h"
#include "tsql/lexer.h"
#include "tsql/values.h"

#include <algorithm>
#include <array>

namespace tsql {

namespace {

// How a simple function's result is typed.
enum class Result {
    Int,
    Float,
    TextOfFirst, // the first argument's text type, at its length
    LongText,    // text of the first argument's kind, of at most 8000 (4000) characters
    FirstType,   // the first argument's type
};

// Functions that map one to one onto a runtime function: the T-SQL name, argument counts, the runtime's name and
// how arguments and the result are typed.
struct SimpleFunction {
    // Compared exactly with the name given to BindBuiltin, so both must be in upper case.
    std::string_view name;
    // Also the number that the argument count error names when a call falls outside the range.
    int minArgs;
    int maxArgs;
    std::string_view runtime;
    Result result;
    bool textArgs; // every argument is read as text (numbers and dates converted first)
};

// Searched from the front before the separate branches of BindBuiltin, so a name entered here
// never reaches a branch below. STUFF and REPLICATE leave textArgs false because their arguments
// mix text and integers; BindBuiltin converts those by position.
constexpr std::array simpleFunctions{
    SimpleFunction{"LEN", 1, 1, "tsql_len", Result::Int, true},
    SimpleFunction{"LTRIM", 1, 1, "tsql_ltrim", Result::TextOfFirst, true},
    SimpleFunction{"RTRIM", 1, 1, "tsql_rtrim", Result::TextOfFirst, true},
    SimpleFunction{"TRIM", 1, 1, "tsql_trim", Result::TextOfFirst, true},
    SimpleFunction{"UPPER", 1, 1, "tsql_upper", Result::TextOfFirst, true},
    SimpleFunction{"LOWER", 1, 1, "tsql_lower", Result::TextOfFirst, true},
    SimpleFunction{"REVERSE", 1, 1, "tsql_reverse", Result::TextOfFirst, true},
    SimpleFunction{"REPLACE", 3, 3, "tsql_replace", Result::LongText, true},
    SimpleFunction{"STUFF", 4, 4, "tsql_stuff", Result::LongText, false},
    SimpleFunction{"REPLICATE", 2, 2, "tsql_replicate", Result::LongText, false},
    SimpleFunction{"PATINDEX", 2, 2, "tsql_patindex", Result::Int, true},
    SimpleFunction{"ASCII", 1, 1, "tsql_ascii", Result::Int, true},
    SimpleFunction{"UNICODE", 1, 1, "tsql_unicode", Result::Int, true},
    SimpleFunction{"ISNUMERIC", 1, 1, "tsql_isnumeric", Result::Int, true},
    SimpleFunction{"ISDATE", 1, 1, "tsql_isdate", Result::Int, true},
    SimpleFunction{"SQRT", 1, 1, "tsql_sqrt", Result::Float, false},
    SimpleFunction{"EXP", 1, 1, "tsql_exp", Result::Float, false},
    SimpleFunction{"LOG", 1, 2, "tsql_log", Result::Float, false},
    SimpleFunction{"LOG10", 1, 1, "tsql_log10", Result::Float, false},
    SimpleFunction{"SIN", 1, 1, "tsql_sin", Result::Float, false},
    SimpleFunction{"COS", 1, 1, "tsql_cos", Result::Float, false},
    SimpleFunction{"TAN", 1, 1, "tsql_tan", Result::Float, false},
    SimpleFunction{"ATAN", 1, 1, "tsql_atan", Result::Float, false},
    SimpleFunction{"SQUARE", 1, 1, "tsql_square", Result::Float, false},
    SimpleFunction{"RAND", 0, 1, "tsql_rand", Result::Float, false},
};

// Date parts by their names and abbreviations.
constexpr std::array<std::pair<std::string_view, std::string_view>, 26> dateParts{{
    {"YEAR", "YEAR"},       {"YY", "YEAR"},
    {"YYYY", "YEAR"},       {"QUARTER", "QUARTER"},
    {"QQ", "QUARTER"},      {"Q", "QUARTER"},
    {"MONTH", "MONTH"},     {"MM", "MONTH"},
    {"M", "MONTH"},         {"DAYOFYEAR", "DAYOFYEAR"},
    {"DY", "DAYOFYEAR"},    {"Y", "DAYOFYEAR"},
    {"DAY", "DAY"},         {"DD", "DAY"},
    {"D", "DAY"},           {"WEEK", "WEEK"},
    {"WK", "WEEK"},         {"WW", "WEEK"},
    {"WEEKDAY", "WEEKDAY"}, {"DW", "WEEKDAY"},
    {"HOUR", "HOUR"},       {"HH", "HOUR"},
    {"MINUTE", "MINUTE"},   {"MI", "MINUTE"},
    {"SECOND", "SECOND"},   {"MILLISECOND", "MILLISECOND"},
}};

// Gives the one spelling of a date part that is written into the runtime calls. The comparison is
// exact, so the word must come in upper case: HH gives HOUR, while hh would end in the error.
std::string DatePart(const std::string& word)
{
    // These short forms are not in the table. N stands for minutes, since M and MM there already
    // mean the month.
    if (word == "N")
        return "MINUTE";
    if (word == "SS" || word == "S")
        return "SECOND";
    if (word == "MS")
        return "MILLISECOND";
    for (const auto& [name, part] : dateParts)
        if (word == name)
            return std::string(part);
    throw Error(msg::UnknownDatePart, "'" + word + "' is not a recognized datepart option.", 15);
}

// Never returns, so callers go straight on to use the arguments after their check. Functions that
// accept a range pass its lower end: CHARINDEX with four arguments reports that it requires 2.
[[noreturn]] void ArgumentCount(std::string_view name, int count)
{
    throw Error(msg::ArgumentCount,
                "The " + std::string(name) + " function requires " + std::to_string(count) + " argument(s).", 15);
}

// Text and NULL pass unchanged, so a char or nvarchar argument keeps the type and length from
// which the result's type is later derived.
Bound AsText(const Bound& b)
{
    if (IsText(b.type.kind) || b.type.kind == TypeKind::Null)
        return b;
    if (IsDate(b.type.kind))
        return Convert(b, VarCharType(30));
    // An exact number may need 38 digits, a sign and a decimal point, which makes 40 characters.
    return Convert(b, VarCharType(IsExactNumber(b.type.kind) ? 40 : 30));
}

// Integers of any width keep their kind; the rest goes to bigint, so that a large value is not
// narrowed to int on the way. A constant that converts stays a constant, which Round depends on
// for its length argument.
Bound AsInt(const Bound& b)
{
    if (IsInteger(b.type.kind) || b.type.kind == TypeKind::Null)
        return b;
    return Convert(b, BigIntType());
}

// A value that already is a date keeps its own type, which lets DATEADD give back the type it was
// handed; other kinds become datetime.
Bound AsDate(const Bound& b)
{
    if (IsDate(b.type.kind) || b.type.kind == TypeKind::Null)
        return b;
    return Convert(b, DateTimeType());
}

// Builds a result without a constant value, even from constant arguments, since only SQLite can
// work out the text. The scale follows from the type, so a caller that stores at a different scale
// must set it afterwards.
Bound Make(const SqlType& type, std::string sql)
{
    Bound b;
    b.type = type;
    b.sql = std::move(sql);
    b.scale = StorageScale(type);
    return b;
}

// Takes only the Unicode property from the argument. The result is of variable length even for a
// char argument, so a later Convert does not treat it as padded.
SqlType TextType(const Bound& b, int length)
{
    return IsUnicode(b.type.kind) ? NVarCharType(length) : VarCharType(length);
}

std::string List(const std::vector<Bound>& args)
{
    std::string out;
    for (std::size_t i = 0; i < args.size(); ++i)
        out += (i > 0 ? "," : "") + args[i].sql;
    return out;
}

bool IsFloatKind(TypeKind kind)
{
    return kind == TypeKind::Float || kind == TypeKind::Real;
}

// ROUND keeps the value's type; a decimal rounds on its digits, exactly.
Bound Round(std::vector<Bound>& args)
{
    if (args.size() < 2 || args.size() > 3)
        throw Error(msg::ArgumentCount, "The round function requires 2 to 3 arguments.", 15);
    // Works on a copy of the argument, so that the type, nullability and storage scale carry over
    // to the result unless a branch below changes them.
    Bound x = args[0];
    if (IsText(x.type.kind))
        x = Convert(x, FloatType());
    const Bound digits = AsInt(args[1]);
    const std::string truncate = args.size() == 3 ? AsInt(args[2]).sql : "0";
    Bound out = x;
    // Convert folds a constant from its stored value and ignores its text. Left set, the flag
    // would bring back the unrounded number.
    out.constant = false;
    // An approx value has a decimal type but is held as a REAL instead of scaled units, so it
    // takes the float rounding.
    if (x.approx) {
        // A quotient rounds on the digits it is written with, and then is kept exactly.
        if (!digits.constant)
            throw Error(msg::NotSupported, "ROUND of a quotient takes a constant length here.", 16);
        // The scale has to be fixed while the text is built. With a type scale of 6, a length of 2
        // stores 1.2345 as 123 units at scale 2, while the type still says 6. A length of -1
        // rounds to tens, but the scale is clamped to 0.
        const auto n = std::get<std::int64_t>(digits.value);
        out.approx = false;
        out.scale = static_cast<int>(std::clamp<std::int64_t>(n, 0, std::min(x.type.scale, MaxScale)));
        out.sql = "tsql_real_to_dec(tsql_round_float(" + x.sql + "," + digits.sql + "," + truncate + ")," +
                  std::to_string(out.scale) + ",0)";
        return out;
    }
    if (IsFloatKind(x.type.kind)) {
        out.sql = "tsql_round_float(" + x.sql + "," + digits.sql + "," + truncate + ")";
        return out;
    }
    if (IsExactNumber(x.type.kind)) {
        // The runtime receives bare units and must be told where the decimal point lies: 12.345
        // held at scale 3 arrives as 12345.
        const int scale = IsInteger(x.type.kind) ? 0 : x.scale;
        // The value keeps its type: a rounding that needs one digit more than its precision overflows.
        const int precision =
            x.type.kind == TypeKind::Decimal ? x.type.precision - x.type.scale + x.scale : MaxPrecision;
        // The precision is counted at the storage scale, not at the type's: a decimal(10,2) held
        // at scale 4 passes 10 - 2 + 4 = 12.
        out.sql = "tsql_round(" + x.sql + "," + std::to_string(scale) + "," + digits.sql + "," + truncate + "," +
                  std::to_string(precision) + ")";
        return out;
    }
    if (x.type.kind == TypeKind::Null)
        return out;
    throw Error(msg::InvalidOperand, "Operand data type " + TypeText(x.type) + " is invalid for round function.", 16);
}

// Integers come back untouched, still constant if they were. Decimals and money give a decimal
// without a fraction, and the remaining kinds, text among them, are worked out in float.
Bound FloorOrCeiling(const std::string& name, std::vector<Bound>& args)
{
    if (args.size() != 1)
        ArgumentCount(name, 1);
    const Bound& x = args[0];
    if (IsInteger(x.type.kind))
        return x;
    const std::string function = name == "FLOOR" ? "tsql_floor" : "tsql_ceiling";
    if (x.type.kind == TypeKind::Decimal || x.type.kind == TypeKind::Money || x.type.kind == TypeKind::SmallMoney) {
        // The float variant works on the REAL, and its result is then stored as exact units of
        // scale 0, so the outcome is no longer approx.
        if (x.approx) {
            Bound out = Make(DecimalType(std::min(38, x.type.precision), 0), function + "_float(" + x.sql + ")");
            out.sql = "tsql_real_to_dec(" + out.sql + ",0,0)";
            return out;
        }
        // One integral digit more than the argument has, because rounding up can carry: 99.99 as
        // decimal(4,2) becomes 100 and needs 4 - 2 + 1 = 3 digits.
        Bound out = Make(DecimalType(std::min(38, std::max(1, x.type.precision - x.type.scale + 1)), 0),
                         function + "(" + x.sql + "," + std::to_string(x.scale) + ")");
        return out;
    }
    const Bound f = Convert(x, FloatType());
    return Make(FloatType(), function + "_float(" + f.sql + ")");
}

// ISNULL and COALESCE: the first value that is not NULL, converted to the result's type.
Bound Coalesce(const std::string& name, std::vector<Bound>& args)
{
    if (name == "ISNULL" && args.size() != 2)
        ArgumentCount(name, 2);
    if (args.size() < 2)
        throw Error(msg::ArgumentRange, "The coalesce function requires 2 to 2147483647 arguments.", 15);
    // ISNULL takes its type from the first argument alone, COALESCE from all of them. The storage
    // scale is followed separately, since a value may be held at another scale than its type
    // names.
    SqlType type = args[0].type;
    bool approx = args[0].approx;
    int scale = IsInteger(args[0].type.kind) ? 0 : args[0].scale;
    if (name == "COALESCE") {
        for (std::size_t i = 1; i < args.size(); ++i) {
            type = CommonType(type, args[i].type);
            approx = approx || args[i].approx;
            scale = std::max(scale, IsInteger(args[i].type.kind) ? 0 : args[i].scale);
        }
    } else if (type.kind == TypeKind::Null) {
        // A bare NULL in first place has no type to give, so the second argument decides.
        type = args[1].type;
        approx = args[1].approx;
        scale = args[1].scale;
    }
    Bound out;
    out.type = type;
    std::vector<std::string> parts;
    // SQLite's COALESCE hands back an argument exactly as it is stored, so the arguments must
    // agree on one form first. An int 5 beside a decimal held at scale 2 has to be written as 500,
    // or it would be read as 0.05.
    for (const Bound& arg : args) {
        std::string sql;
        if (approx && type.kind == TypeKind::Decimal) {
            // One REAL among the decimals makes the whole result a REAL, so exact arguments are
            // turned into floats to match it.
            sql = arg.approx ? arg.sql : Convert(arg, FloatType()).sql;
        } else if (type.kind == TypeKind::Decimal) {
            const int s = IsInteger(arg.type.kind) ? 0 : arg.scale;
            sql = s == scale && !IsInteger(arg.type.kind) ? arg.sql : Convert(arg, DecimalType(38, scale)).sql;
        } else if (IsText(type.kind) && IsText(arg.type.kind)) {
            sql = arg.sql;
        } else if (arg.type.kind == type.kind ||
                   (IsInteger(type.kind) && IsInteger(arg.type.kind) && arg.type.kind != TypeKind::Bit)) {
            sql = arg.sql;
        } else {
            sql = Convert(arg, type).sql;
        }
        parts.push_back(sql);
    }
    out.approx = approx && type.kind == TypeKind::Decimal;
    out.scale = type.kind == TypeKind::Decimal ? scale : StorageScale(type);
    if (type.kind == TypeKind::Decimal && !out.approx && name == "ISNULL")
        out.type = DecimalType(type.precision, type.scale);
    out.sql = "COALESCE(" + [&] {
        std::string s;
        for (std::size_t i = 0; i < parts.size(); ++i)
            s += (i > 0 ? "," : "") + parts[i];
        return s;
    }() + ")";
    // A last argument that cannot be NULL settles the matter: ISNULL(x, 0) is not nullable
    // whatever x is.
    out.nullable = args.back().nullable;
    return out;
}

} // namespace

bool TakesDatePart(std::string_view name)
{
    // These are the functions for which BindBuiltin reads words[0], so the list has to change
    // together with the branches there.
    return name == "DATEADD" || name == "DATEDIFF" || name == "DATEPART" || name == "DATENAME";
}

Bound BindBuiltin(std::string_view name, std::vector<Bound>& args, const std::vector<std::string>& words)
{
    const int count = static_cast<int>(args.size());
    for (const SimpleFunction& f : simpleFunctions) {
        if (f.name != name)
            continue;
        if (count < f.minArgs || count > f.maxArgs)
            ArgumentCount(name, f.minArgs);
        std::vector<Bound> converted;
        for (const Bound& arg : args)
            converted.push_back(f.textArgs ? AsText(arg) : arg);
        // A decimal must lose its scaling before it enters a float function: 2.25 is held as 225
        // at scale 2, and SQRT has to see 2.25.
        if (!f.textArgs && f.result == Result::Float)
            for (Bound& arg : converted)
                arg = Convert(arg, FloatType());
        if (name == "STUFF" || name == "REPLICATE") {
            converted[0] = AsText(converted[0]);
            // Index 3 occurs only in STUFF, as the replacement text. The arguments between it and
            // the first are positions and counts.
            for (std::size_t i = 1; i < converted.size(); ++i)
                converted[i] = i == 3 ? AsText(converted[i]) : AsInt(converted[i]);
        }
        const std::string sql = std::string(f.runtime) + "(" + List(converted) + ")";
        switch (f.result) {
        case Result::Int: return Make(IntType(), sql);
        case Result::Float: return Make(FloatType(), sql);
        case Result::TextOfFirst: {
            SqlType type = converted[0].type.kind == TypeKind::Null ? VarCharType(1) : converted[0].type;
            // The result keeps the length only as an upper bound, since a trimmed text may be
            // shorter, so a fixed-length type becomes its variable-length counterpart.
            if (type.kind == TypeKind::Char)
                type.kind = TypeKind::VarChar;
            if (type.kind == TypeKind::NChar)
                type.kind = TypeKind::NVarChar;
            return Make(type, sql);
        }
        case Result::LongText:
            return Make(TextType(converted[0], IsUnicode(converted[0].type.kind) ? 4000 : 8000), sql);
        case Result::FirstType: return Make(converted[0].type, sql);
        }
    }
    if (name == "SUBSTRING") {
        if (count != 3)
            ArgumentCount(name, 3);
        const Bound text = AsText(args[0]);
        // A part is never longer than its source, so the source's length serves as the bound. A
        // length of 0, which would make no valid type, becomes 1.
        return Make(TextType(text, text.type.length == 0 ? 1 : text.type.length),
                    "tsql_substring(" + text.sql + "," + AsInt(args[1]).sql + "," + AsInt(args[2]).sql + ")");
    }
    if (name == "LEFT" || name == "RIGHT") {
        if (count != 2)
            ArgumentCount(name, 2);
        const Bound text = AsText(args[0]);
        return Make(TextType(text, text.type.length == 0 ? 1 : text.type.length),
                    std::string(name == "LEFT" ? "tsql_left(" : "tsql_right(") + text.sql + "," + AsInt(args[1]).sql +
                        ")");
    }
    if (name == "CHARINDEX") {
        if (count < 2 || count > 3)
            ArgumentCount(name, 2);
        return Make(IntType(), "tsql_charindex(" + AsText(args[0]).sql + "," + AsText(args[1]).sql + "," +
                                   (count == 3 ? AsInt(args[2]).sql : std::string("1")) + ")");
    }
    if (name == "SPACE") {
        if (count != 1)
            ArgumentCount(name, 1);
        return Make(VarCharType(8000), "tsql_replicate(' '," + AsInt(args[0]).sql + ")");
    }
    if (name == "CONCAT") {
        if (count < 2)
            throw Error(msg::ArgumentRange, "The concat function requires 2 to 254 arguments.", 15);
        bool unicode = false;
        std::string sql = "(";
        for (std::size_t i = 0; i < args.size(); ++i) {
            // A bare || gives NULL as soon as one piece is NULL. COALESCE replaces such a piece by
            // an empty text, so CONCAT('a', NULL) gives a, and the result can be marked as not
            // nullable.
            const Bound text = AsText(args[i]);
            unicode = unicode || IsUnicode(text.type.kind);
            sql += (i > 0 ? "||" : "") + std::string("COALESCE(") + text.sql + ",'')";
        }
        Bound out = Make(unicode ? NVarCharType(4000) : VarCharType(8000), sql + ")");
        out.nullable = false;
        return out;
    }
    if (name == "CHAR" || name == "NCHAR") {
        if (count != 1)
            ArgumentCount(name, 1);
        return Make(name == "CHAR" ? SqlType{TypeKind::Char, 1, 0, 0} : SqlType{TypeKind::NChar, 1, 0, 0},
                    std::string(name == "CHAR" ? "tsql_char(" : "tsql_nchar(") + AsInt(args[0]).sql + ")");
    }
    if (name == "STR") {
        if (count < 1 || count > 3)
            ArgumentCount(name, 1);
        // The type needs its length now, so it is read from an integer constant: STR(x, 8) is a
        // varchar(8). In other cases the type says 10, the default width.
        return Make(VarCharType(count >= 2 && args[1].constant && std::holds_alternative<std::int64_t>(args[1].value)
                                    ? static_cast<int>(std::get<std::int64_t>(args[1].value))
                                    : 10),
                    "tsql_str(" + Convert(args[0], FloatType()).sql + "," +
                        (count >= 2 ? AsInt(args[1]).sql : std::string("10")) + "," +
                        (count >= 3 ? AsInt(args[2]).sql : std::string("0")) + ")");
    }
    if (name == "DATALENGTH") {
        if (count != 1)
            ArgumentCount(name, 1);
        // SQLite stores an int and a bigint alike, so the kind and the declared length go along as
        // numbers for the runtime to tell them apart.
        const Bound& x = args[0];
        return Make(IntType(), "tsql_datalength(" + x.sql + "," + std::to_string(static_cast<int>(x.type.kind)) + "," +
                                   std::to_string(x.type.length) + ")");
    }
    if (name == "ABS") {
        if (count != 1)
            ArgumentCount(name, 1);
        Bound out = args[0];
        if (IsText(out.type.kind))
            out = Convert(out, FloatType());
        if (!IsNumber(out.type.kind) && out.type.kind != TypeKind::Null)
            throw Error(msg::InvalidOperand,
                        "Operand data type " + TypeText(out.type) + " is invalid for abs function.", 16);
        // The copied constant value still has its old sign, and Convert would prefer it to the new
        // text.
        out.constant = false;
        // A wide decimal may be held as a blob, which SQLite's own abs cannot read as a number.
        out.sql = (IsWideDecimal(out) ? "tsql_dabs(" : "abs(") + out.sql + ")";
        return out;
    }
    if (name == "SIGN") {
        if (count != 1)
            ArgumentCount(name, 1);
        Bound out = args[0];
        out.constant = false;
        // The result keeps the argument's type and scale, so one is written in that form: for a
        // decimal held at scale 2 it is 100 units, meaning 1.00.
        const std::string one = out.approx || IsFloatKind(out.type.kind) ? "1.0"
                                : IsInteger(out.type.kind)               ? "1"
                                                                         : DecimalSql(Pow10(out.scale));
        // Ordinary comparison operators do not order the blob form of a wide decimal by value,
        // hence tsql_dcmp. In both forms a NULL argument matches no WHEN and gives NULL.
        if (IsWideDecimal(out))
            out.sql = "(CASE tsql_dcmp(" + args[0].sql + ",0) WHEN 1 THEN " + one + " WHEN -1 THEN -" + one +
                      " WHEN 0 THEN 0 END)";
        else
            out.sql = "(CASE WHEN " + args[0].sql + ">0 THEN " + one + " WHEN " + args[0].sql + "<0 THEN -" + one +
                      " WHEN " + args[0].sql + "=0 THEN 0 END)";
        return out;
    }
    if (name == "POWER") {
        if (count != 2)
            ArgumentCount(name, 2);
        // The power is always worked out in float and only then brought back to the type of the
        // base; the exponent's type has no say in the result.
        const Bound base = Convert(args[0], FloatType());
        const Bound exponent = Convert(args[1], FloatType());
        const Bound power = Make(FloatType(), "tsql_power(" + base.sql + "," + exponent.sql + ")");
        if (IsFloatKind(args[0].type.kind) || args[0].approx || IsText(args[0].type.kind))
            return power;
        // An integer base gives its own type again. An exact base with a fraction keeps its scale
        // but gets all 38 digits, since a power can grow far past the base: decimal(5,2) gives
        // decimal(38,2).
        return Convert(power, IsInteger(args[0].type.kind) ? args[0].type : DecimalType(38, args[0].type.scale));
    }
    if (name == "PI") {
        if (count != 0)
            ArgumentCount(name, 0);
        return Make(FloatType(), "3.141592653589793");
    }
    if (name == "ROUND")
        return Round(args);
    if (name == "FLOOR" || name == "CEILING")
        return FloorOrCeiling(std::string(name), args);
    if (name == "ISNULL" || name == "COALESCE")
        return Coalesce(std::string(name), args);
    if (name == "NULLIF") {
        if (count != 2)
            ArgumentCount(name, 2);
        Bound out = args[0];
        // With the flag left set, a later Convert would fold the result to the first argument's
        // value and lose the test. The first argument's text stands in the CASE twice, so it may
        // also be evaluated twice.
        out.constant = false;
        out.sql = "(CASE WHEN " + Compare(args[0], "=", args[1]).sql + " THEN NULL ELSE " + args[0].sql + " END)";
        return out;
    }
    if (name == "GETDATE" || name == "CURRENT_TIMESTAMP" || name == "SYSDATETIME" || name == "GETUTCDATE") {
        if (count != 0)
            ArgumentCount(name, 0);
        return Make(DateTimeType(), name == "GETUTCDATE" ? "tsql_getutcdate()" : "tsql_getdate()");
    }
    if (name == "YEAR" || name == "MONTH" || name == "DAY") {
        if (count != 1)
            ArgumentCount(name, 1);
        // The three names are themselves full part names, so they need no lookup through DatePart.
        return Make(IntType(), "tsql_datepart('" + std::string(name) + "'," + AsDate(args[0]).sql + ")");
    }
    if (name == "DATEPART" || name == "DATENAME") {
        // The date part fills a place in args as well as in words, so it counts as an argument
        // although only its word is read. An empty word means that something other than a plain
        // name was written there.
        if (count != 2 || words[0].empty())
            ArgumentCount(name, 2);
        const std::string part = DatePart(words[0]);
        if (name == "DATEPART")
            return Make(IntType(), "tsql_datepart('" + part + "'," + AsDate(args[1]).sql + ")");
        return Make(NVarCharType(30), "tsql_datename('" + part + "'," + AsDate(args[1]).sql + ")");
    }
    if (name == "DATEADD") {
        if (count != 3 || words[0].empty())
            ArgumentCount(name, 3);
        const Bound date = AsDate(args[2]);
        // The result has the date argument's type, and its kind is passed on so that the runtime
        // knows which type to produce. An untyped NULL is taken as a datetime.
        const SqlType type = date.type.kind == TypeKind::Null ? DateTimeType() : date.type;
        return Make(type, "tsql_dateadd('" + DatePart(words[0]) + "'," + AsInt(args[1]).sql + "," + date.sql + "," +
                              std::to_string(static_cast<int>(type.kind)) + ")");
    }
    if (name == "DATEDIFF") {
        if (count != 3 || words[0].empty())
            ArgumentCount(name, 3);
        return Make(IntType(), "tsql_datediff('" + DatePart(words[0]) + "'," + AsDate(args[1]).sql + "," +
                                   AsDate(args[2]).sql + ")");
    }
    if (name == "EOMONTH") {
        if (count < 1 || count > 2)
            ArgumentCount(name, 1);
        return Make(SqlType{TypeKind::Date, 3, 10, 0}, "tsql_eomonth(" + AsDate(args[0]).sql + "," +
                                                           (count == 2 ? AsInt(args[1]).sql : std::string("0")) + ")");
    }
    if (name == "NEWID") {
        if (count != 0)
            ArgumentCount(name, 0);
        return Make(SqlType{TypeKind::UniqueIdentifier, 16, 0, 0}, "tsql_newid()");
    }
    if (name == "USER_NAME" || name == "CURRENT_USER" || name == "USER" || name == "SESSION_USER") {
        // Every session of this server works as the database's owner.
        Bound out = Make(NVarCharType(128), "'dbo'");
        return out;
    }
    if (name == "SUSER_SNAME" || name == "SUSER_NAME" || name == "SYSTEM_USER")
        return Make(NVarCharType(128), "tsql_login_name()");
    if (name == "HOST_NAME") {
        if (count != 0)
            ArgumentCount(name, 0);
        return Make(NVarCharType(128), "tsql_host_name()");
    }
    throw Error(msg::UnknownFunction, "'" + std::string(name) + "' is not a recognized built-in function name.", 15);
}

} // namespace tsql
