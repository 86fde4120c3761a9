// The SQLite generator: the SQL text of each typed operation, over values kept as runtime.h describes.
#pragma once

#include "tsql/datum.h"
#include "tsql/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace tsql {

// A bound expression: its SQL text for SQLite and its T-SQL type. A decimal is kept scaled by 10^scale in the
// stored form of values.h (an INTEGER, a BLOB past 64 bits) or, when `approx`, as a REAL (a decimal computed
// with a float).
struct Bound {
    std::string sql;
    SqlType type;
    int scale = 0; // storage scale of a decimal
    bool approx = false;
    bool constant = false; // a literal or folded constant; `value` holds it
    Value value;
    bool aggregate = false; // holds an aggregate of the current query
    bool window = false;
    bool nullable = true;
    bool predicate = false; // a condition (comparison, AND, EXISTS ...), not a value
};

// Literals and constants.
std::string QuoteText(std::string_view text); // 'it''s'
std::string QuoteName(std::string_view name); // "NAME"
std::string IntegerSql(std::int64_t value);
// The stored form of decimal units as a literal: an integer, or the BLOB of wide units.
std::string DecimalSql(Int128 units);
Bound ConstantBound(const Value& value, const SqlType& type);
// The storage scale of a value of the type when it stands in a table or variable.
int StorageScale(const SqlType& type);

// Converts to the type, as CAST does: text is cut (and CHAR padded) silently; numbers that do not fit raise.
Bound Convert(const Bound& from, const SqlType& to);
// Converts for a column of the type: text longer than the column raises 8152 instead of being cut.
Bound ConvertForColumn(const Bound& from, const SqlType& to);
// The type both sides of a comparison or a CASE take, by the server's type precedence.
SqlType CommonType(const SqlType& a, const SqlType& b);
// `a op b` for = <> < > <= >=; texts compare through the server's collation.
Bound Compare(const Bound& a, std::string_view op, const Bound& b);
// + - * / % & | ^ with the server's result types; + joins texts.
Bound Arithmetic(const Bound& a, std::string_view op, const Bound& b);
// operands[0] ops[0] operands[1] ops[1] ... of + - *, left to right, as one call with no nesting: SQLite's parser
// takes only some thirty nested calls.
Bound ArithmeticChain(const std::vector<Bound>& operands, const std::vector<std::string>& ops);
Bound Negate(const Bound& a);
// A text expression ready for grouping, ordering or DISTINCT: with the server's collation.
std::string Collated(const Bound& b);
// Whether a decimal's units may leave 64 bits, so that SQLite's own ordering of its stored forms (INTEGER before
// BLOB) would not be the order of the values: such values compare, sort and find their extremes through the
// runtime's functions, while equality, grouping and DISTINCT use the stored forms as they stand.
bool IsWideDecimal(const Bound& b);
// An expression ready for ORDER BY: texts collated, wide decimals by a key that sorts as their values.
std::string OrderKey(const Bound& b);

// The decimal type of the result of a decimal operation, by the server's rules (precision at most 38).
SqlType DecimalResult(int precision, int scale);
SqlType AsDecimal(const SqlType& type); // an integer type as the decimal of its digits

} // namespace tsql
