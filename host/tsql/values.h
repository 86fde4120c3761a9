// How the server keeps its values in SQLite: scaled decimals, dates as milliseconds, and texts compared without
// case and trailing blanks.
#pragma once

#include "tsql/datum.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tsql {

// Dates are whole milliseconds counted from 1 January 1900, the date that the empty text stands for.
constexpr std::int64_t MsPerDay = 86400000;

struct DateParts {
    int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0, msec = 0;
};

bool IsValidDate(int year, int month, int day);
std::int64_t DaysFromCivil(int year, int month, int day); // days since 1 January 1900
std::int64_t EncodeDateTime(const DateParts& parts);
DateParts DecodeDateTime(std::int64_t ms);

// Reads a date text as the server does with us_english: month/day/year, ISO forms, yyyymmdd, an optional time
// with AM/PM; the empty text is 1 January 1900. Gives the error number (241 syntax, 242 out of range) on failure.
struct ParsedDate {
    std::int64_t value = 0;
    int error = 0;
};
ParsedDate ParseDateTime(std::string_view text);

// "YYYY-MM-DD HH:MM:SS.mmm".
std::string FormatDateTime(std::int64_t ms);
// CONVERT(VARCHAR, date, style); an unknown style gives nullopt.
std::optional<std::string> FormatDateStyle(std::int64_t ms, int style);

// Decimals are integers of at most 38 digits scaled by 10^scale (datum.h DecimalValue).
constexpr int MaxScale = 38;
constexpr int MaxPrecision = 38;
Int128 Pow10(int exponent); // 10^0 ... 10^38
// Whether the units have at most `digits` digits.
bool FitsDigits(Int128 units, int digits);
bool FitsInt64(Int128 units);
// Reads a decimal text ("-12.345", "1e3" is no decimal) at the given scale, rounding half away from zero.
// Gives nullopt when the text is no number or the value has more than 38 digits; `overflow`, when given, tells
// the second case from the first.
std::optional<Int128> ParseDecimal(std::string_view text, int scale, bool* overflow = nullptr);
std::string FormatDecimal(Int128 units, int scale);
// Changes the scale of a scaled value, rounding half away from zero; nullopt past 38 digits.
std::optional<Int128> Rescale(Int128 units, int from, int to);
// SQLite keeps a decimal as an INTEGER while its units fit 64 bits, and beyond that as a BLOB of WideBytes:
// big-endian with the sign bit flipped, so that BLOBs compare (memcmp) as their values do. Each value has one form,
// so equality, grouping and DISTINCT work on the stored forms as they stand.
constexpr int WideBytes = 16;
void EncodeWide(Int128 units, unsigned char* bytes);
Int128 DecodeWide(const unsigned char* bytes);
// Digits of the integral part and fraction of a decimal literal ("012.50" has precision 4, scale 2).
void DecimalLiteralShape(std::string_view text, int& precision, int& scale);

// Text: UTF-8, compared case-insensitively with trailing blanks ignored, accents kept, I pairing with i.
int CompareText(std::string_view a, std::string_view b);
// The folded form that CompareText compares; equal texts fold alike.
std::string FoldText(std::string_view text);
std::string UpperText(std::string_view text);
std::string LowerText(std::string_view text);
// Non-Unicode texts (VARCHAR, CHAR, TEXT) hold what code page 1254 holds, as under the server's Turkish
// collation: CodePageText gives "?" for each character beyond it; CodePageBytes gives the code page's bytes of a
// text ("?" likewise), FromCodePageBytes the text of such bytes.
std::string CodePageText(std::string_view text);
std::string CodePageBytes(std::string_view text);
std::string FromCodePageBytes(std::string_view bytes);
// Characters (code points), not bytes.
std::int64_t CharCount(std::string_view text);
// The byte offset of character `index` (0-based), or text.size() past the end.
std::size_t ByteOffset(std::string_view text, std::int64_t index);
std::string_view TrimRight(std::string_view text);
// LIKE with % _ [set] [^set] [a-z] and an optional escape character; case as CompareText.
bool Like(std::string_view text, std::string_view pattern, std::optional<char32_t> escape);

// Reads a number text as the server converts varchar to int ("  12 " is 12); nullopt when it is none.
std::optional<std::int64_t> ParseInteger(std::string_view text);
std::optional<double> ParseFloat(std::string_view text);
// float to varchar as the server does by default: at most six significant digits.
std::string FormatFloatShort(double value);
// float in full for results: the shortest text that reads back the same.
std::string FormatFloat(double value);

} // namespace tsql
