// The SQLite generator: the SQL text of each typed operation, over values kept as runtime.h describes.
#pragma once

#include "tsql/datum.h"
#include "tsql/types.h"

#include <string>
#include <string_view>

namespace tsql {

// A bound expression: its SQL text for SQLite and its T-SQL type. A decimal is kept as an INTEGER scaled by
// 10^scale (`scale` may be below the type's own scale where that would not fit in 64 bits) or, when `approx`,
// as a REAL (the quotients of decimals).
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
Bound Negate(const Bound& a);
// A text expression ready for grouping, ordering or DISTINCT: with the server's collation.
std::string Collated(const Bound& b);

// The decimal type of the result of a decimal operation, by the server's rules (precision at most 38).
SqlType DecimalResult(int precision, int scale);
SqlType AsDecimal(const SqlType& type); // an integer type as the decimal of its digits

} // namespace tsql
