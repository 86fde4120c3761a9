// A value as a batch passes it in and gets it back: NULL, integer, float, scaled decimal, text, date or bytes.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace tsql {

// Decimals hold up to 38 digits, which 128 bits cover.
__extension__ using Int128 = __int128;
__extension__ using UInt128 = unsigned __int128;

struct DecimalValue {
    Int128 units = 0; // the value times 10^scale, at most 38 digits
    int scale = 0;
    bool operator==(const DecimalValue&) const = default;
};

struct DateValue {
    std::int64_t ms = 0; // milliseconds since 1 January 1900
    bool operator==(const DateValue&) const = default;
};

struct BytesValue {
    std::string bytes;
    bool operator==(const BytesValue&) const = default;
};

// An integer holds bit and all integer types; a text is UTF-8.
using Value = std::variant<std::monostate, std::int64_t, double, DecimalValue, std::string, DateValue, BytesValue>;

inline bool IsNull(const Value& value)
{
    return std::holds_alternative<std::monostate>(value);
}

} // namespace tsql
