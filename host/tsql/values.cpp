/*
 * Parses, formats, compares and converts the values that SQL statements work with. Dates are
 * milliseconds since 1 January 1900: ParseDateTime reads text into DateParts, Finish checks and
 * encodes them, and DecodeDateTime takes them apart again for the formatters. Decimals are 128-bit
 * integers scaled by a power of ten, and the routines that scale them test against a limit before
 * they multiply. Text is UTF-8; Decode and Encode walk it one character at a time for folding,
 * sorting, LIKE and code page 1254. Bad input is reported through an empty optional or an error
 * number, not an exception. The lookup tables are constants or are built once, on first use.
 */
#include "tsql/values.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tsql {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The result is a view into the caller's text, so it is valid only as long as that text is.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Decodes one UTF-8 character; invalid bytes stand for themselves so that nothing is lost.
char32_t Decode(std::string_view text, std::size_t& at)
{
    // `at` must be inside the text. Each call moves it on by at least one byte, which is what lets
    // the loops over a text end.
    const auto byte = static_cast<unsigned char>(text[at]);
    // The top bits of the first byte give the length: 110 means 2, 1110 means 3, 11110 means 4. A
    // continuation byte at this place gives 0, and a sequence cut off by the end of the text is
    // handled in the same way.
    int length = byte < 0x80 ? 1 : (byte >> 5) == 6 ? 2 : (byte >> 4) == 14 ? 3 : (byte >> 3) == 30 ? 4 : 0;
    if (length == 0 || at + length > text.size()) {
        ++at;
        return byte;
    }
    // The mask keeps the payload bits of the first byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For ç (C3 A7) this leaves 3, and the loop then makes 3 * 64 + 0x27 = 0xE7.
    char32_t code = length == 1 ? byte : byte & (0x3F >> (length - 1));
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        // A broken sequence uses up its first byte alone, so the byte that broke it is read as the
        // start of the next character.
        if ((next & 0xC0) != 0x80) {
            ++at;
            return byte;
        }
        code = (code << 6) | (next & 0x3F);
    }
    at += length;
    return code;
}

// Undoes Decode for valid text. A stray byte does not come back as it was: E9 on its own is
// decoded as U+00E9 and written as the two bytes C3 A9.
void Encode(char32_t code, std::string& out)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Lower case by plain rules: I gives i and İ gives i too, dotless ı stays itself.
char32_t FoldChar(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    // Latin-1 has each capital 32 below its small letter; 0xD7 is the multiplication sign, which
    // sits among the capitals.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    if (c == 0x130)
        return 'i';
    // In this block capitals and small letters alternate. Mostly the capital is even (Ş 0x15E, ş
    // 0x15F), but in two stretches it is odd (Ž 0x17D, ž 0x17E). The excluded codes have no
    // partner next to them, and Ÿ (0x178) has its small letter back in Latin-1.
    if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149) {
        if (c == 0x178)
            return 0xFF;
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpper)
            return (c & 1) ? c + 1 : c;
        return (c & 1) ? c : c + 1;
    }
    // The basic Greek and Cyrillic capitals stand 32 below their small letters, the Cyrillic ones
    // from 0x400 to 0x40F 80 below.
    if (c >= 0x391 && c <= 0x3A9)
        return c + 32;
    if (c >= 0x410 && c <= 0x42F)
        return c + 32;
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    return c;
}

// ASCII in the order of the Windows collations: punctuation and symbols first (among themselves in the order of
// their codes), then the digits, then the letters, a capital with its small letter; so "A_" sorts before "A2".
std::uint32_t AsciiRank(char32_t c)
{
    // The first four calls hand out ranks 0 to 65, the digits get 66 to 75 and the letters 76 to
    // 101. A capital takes the rank of its small letter, so comparing ranks already ignores case.
    // `c` must be below 0x80, as the index is not checked.
    static const std::array<std::uint8_t, 0x80> ranks = [] {
        std::array<std::uint8_t, 0x80> rank{};
        std::uint8_t next = 0;
        const auto place = [&](int first, int last) {
            for (int code = first; code <= last; ++code)
                rank[static_cast<std::size_t>(code)] = next++;
        };
        place(0, '0' - 1);
        place('9' + 1, 'A' - 1);
        place('Z' + 1, 'a' - 1);
        place('z' + 1, 0x7F);
        place('0', '9');
        place('a', 'z');
        for (int code = 'A'; code <= 'Z'; ++code)
            rank[static_cast<std::size_t>(code)] = rank[static_cast<std::size_t>(code + 32)];
        return rank;
    }();
    return ranks[c];
}

// The order of folded letters: an accented letter sorts right after its plain one (c, ç, d; o, ö, p), and the
// dotless ı between h and i, as the Turkish alphabet has them; ASCII as AsciiRank orders it, before the rest.
std::uint32_t SortWeight(char32_t folded)
{
    // The factor 32 leaves 31 free places after each plain letter for its accented forms. c has
    // rank 78 and weight 2496, ç gets 2497, and d follows at 2528.
    if (folded < 0x80)
        return AsciiRank(folded) * 32;
    // Each plain letter with its accented forms in their order, as UTF-8.
    static const std::pair<char, const char*> variants[] = {
        {'a', "àáâãäåāăąæ"}, {'c', "çćĉċč"},      {'d', "ďđð"}, {'e', "èéêëēĕėęě"}, {'g', "ĝğġģ"},
        {'h', "ĥħ"},         {'i', "ìíîïĩīĭį"},   {'j', "ĵ"},   {'k', "ķ"},         {'l', "ĺļľŀł"},
        {'n', "ñńņň"},       {'o', "òóôõöøōŏőœ"}, {'r', "ŕŗř"}, {'s', "śŝşšß"},     {'t', "ţťŧ"},
        {'u', "ùúûüũūŭůűų"}, {'w', "ŵ"},          {'y', "ýÿŷ"}, {'z', "źżž"},
    };
    // The position of a letter in its string gives its place after the plain one. A weight of 0
    // marks a character that has no entry and falls through to the last line of the function.
    static const std::vector<std::uint32_t> table = [] {
        std::vector<std::uint32_t> weights(0x180, 0);
        for (const auto& [base, letters] : variants) {
            const std::string_view text(letters);
            std::uint32_t rank = 1;
            for (std::size_t at = 0; at < text.size();)
                weights[Decode(text, at)] = AsciiRank(static_cast<unsigned char>(base)) * 32 + rank++;
        }
        // The last place after h: 2687, just below the 2688 of i.
        weights[0x131] = AsciiRank('h') * 32 + 31;
        return weights;
    }();
    if (folded < table.size() && table[folded] != 0)
        return table[folded];
    // Characters from 0x80 up give at least 4096, above every weight built on an ASCII rank, so
    // they sort after those, in the order of their codes.
    return folded * 32;
}

// Not a full inverse of FoldChar: both i and ı give I, while İ is a capital already and is left
// alone. ß stays too, as the Latin-1 range starts after it.
char32_t UpperChar(char32_t c)
{
    if (c < 0x80)
        return c >= 'a' && c <= 'z' ? c - 32 : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 32;
    if (c == 0xFF)
        return 0x178;
    if (c == 0x131)
        return 'I';
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149) {
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpper)
            return (c & 1) ? c : c - 1;
        return (c & 1) ? c - 1 : c;
    }
    // 0x3C2 is the final sigma, which has no capital 32 places below it.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return c - 32;
    if (c >= 0x430 && c <= 0x44F)
        return c - 32;
    if (c >= 0x450 && c <= 0x45F)
        return c - 80;
    return c;
}

std::vector<char32_t> FoldedChars(std::string_view text)
{
    std::vector<char32_t> chars;
    chars.reserve(text.size());
    for (std::size_t at = 0; at < text.size();)
        chars.push_back(FoldChar(Decode(text, at)));
    return chars;
}

const char* const MonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A small reader over a date text.
class DateReader {
public:
    explicit DateReader(std::string_view text) : text_(text) {}
    bool AtEnd() const { return at_ >= text_.size(); }
    // Gives '\0' at the end, so callers can test the next character, and Take can refuse it,
    // without asking for the end first.
    char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(text_[at_]))
            ++at_;
    }
    bool Take(char c)
    {
        if (Peek() != c)
            return false;
        ++at_;
        return true;
    }
    // Reads digits; gives their count (0 when none).
    int Number(int& value)
    {
        value = 0;
        int count = 0;
        // Stopping after nine digits keeps the value below 10^9, so it fits an int. The digits of
        // a longer run stay unread and make the parse fail further on.
        while (!AtEnd() && std::isdigit(static_cast<unsigned char>(text_[at_])) && count < 9) {
            value = value * 10 + (text_[at_] - '0');
            ++at_;
            ++count;
        }
        return count;
    }
    // `word` must be in upper case, since only the text's letters are converted. If it does not
    // match, nothing is consumed and the caller can try another word.
    bool TakeWord(const char* word)
    {
        const std::size_t length = std::strlen(word);
        if (text_.size() - at_ < length)
            return false;
        for (std::size_t i = 0; i < length; ++i)
            if (std::toupper(static_cast<unsigned char>(text_[at_ + i])) != word[i])
                return false;
        at_ += length;
        return true;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// Reads "hh:mi[:ss[.fff]][AM|PM]" after a date; false on a syntax error.
bool ReadTime(DateReader& reader, DateParts& parts)
{
    // No time at all is fine and leaves the parts as they were.
    reader.SkipBlanks();
    if (reader.AtEnd())
        return true;
    int value = 0;
    if (!reader.Number(value))
        return false;
    parts.hour = value;
    if (reader.Take(':')) {
        if (!reader.Number(parts.minute))
            return false;
        if (reader.Take(':')) {
            if (!reader.Number(parts.second))
                return false;
            if (reader.Take('.') || reader.Take(':')) {
                int fraction = 0;
                const int digits = reader.Number(fraction);
                if (digits == 0)
                    return false;
                // The number of digits read gives the fraction its size: ".5" becomes 500 ms and
                // ".05" becomes 50, although both read as the number 5.
                double scaled = fraction;
                for (int i = 0; i < digits; ++i)
                    scaled /= 10;
                parts.msec = static_cast<int>(std::lround(scaled * 1000));
            }
        }
    } else {
        // An hour without minutes counts as a time only with AM or PM after it: "10 PM" is read, a
        // bare "10" is refused.
        reader.SkipBlanks();
        if (reader.Peek() != 'A' && reader.Peek() != 'a' && reader.Peek() != 'P' && reader.Peek() != 'p')
            return false;
    }
    reader.SkipBlanks();
    if (reader.TakeWord("AM")) {
        // On the 12-hour clock 12 AM is hour 0 and 12 PM stays 12. An hour above 12 together with
        // either word is an error.
        if (parts.hour > 12)
            return false;
        if (parts.hour == 12)
            parts.hour = 0;
    } else if (reader.TakeWord("PM")) {
        if (parts.hour > 12)
            return false;
        if (parts.hour < 12)
            parts.hour += 12;
    }
    reader.SkipBlanks();
    return reader.AtEnd();
}

// Goes by the digits written, not by the value: "49" gives 2049 and "50" gives 1950, while "0049"
// stays the year 49, which Finish then refuses.
int FullYear(int year, int digits)
{
    if (digits <= 2)
        return year < 50 ? 2000 + year : 1900 + year;
    return year;
}

ParsedDate Finish(const DateParts& parts)
{
    // 242 reports a date that could be read but is out of range, such as 30 February or a year
    // before 1753, where datetime begins. ParseDateTime gives 241 for text it cannot read. The
    // parts must pass here before they are encoded, because EncodeDateTime checks nothing.
    if (!IsValidDate(parts.year, parts.month, parts.day) || parts.year < 1753 || parts.hour > 23 || parts.minute > 59 ||
        parts.second > 59 || parts.msec > 999)
        return {0, 242};
    return {EncodeDateTime(parts), 0};
}

void AppendNumber(std::string& out, int value, int width)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    out += buffer;
}

} // namespace

bool IsValidDate(int year, int month, int day)
{
    // The month has to be checked before it is used as an index below.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year through the rule of 400; 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= lengths[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::int64_t DaysFromCivil(int year, int month, int day)
{
    // Years are counted from March, so that the leap day falls at the very end. January and
    // February therefore belong to the year before.
    const int y = year - (month <= 2 ? 1 : 0);
    // The calendar repeats every 400 years, which are 146097 days. For negative years the division
    // is shifted so that it rounds down and yoe stays between 0 and 399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // (153 * m + 2) / 5 is the number of days before month m, with March as 0: April gives 155 / 5
    // = 31. 1 January has m = 10 and gives 306.
    const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    constexpr std::int64_t From1970To1900 = 25567;
    // 1 January 1900 comes out as 0: era 4 and day 109513 within it make 693901, less 719468 is
    // -25567, and adding 25567 gives 0. Earlier dates are negative.
    return static_cast<std::int64_t>(era) * 146097 + doe - 719468 + From1970To1900;
}

std::int64_t EncodeDateTime(const DateParts& parts)
{
    return DaysFromCivil(parts.year, parts.month, parts.day) * MsPerDay +
           ((parts.hour * 60LL + parts.minute) * 60 + parts.second) * 1000 + parts.msec;
}

DateParts DecodeDateTime(std::int64_t ms)
{
    std::int64_t days = ms / MsPerDay;
    std::int64_t rest = ms % MsPerDay;
    // Division in C++ rounds towards zero, so times before 1900 need this step. -1 ms would
    // otherwise be day 0 with a negative rest; it becomes day -1 with 86399999 ms, which is 31
    // December 1899, 23:59:59.999.
    if (rest < 0) {
        rest += MsPerDay;
        --days;
    }
    // From here on the steps of DaysFromCivil are undone: first its two constants, then the
    // 400-year era, the year within it, the day of the year and the month.
    const std::int64_t z = days - 25567 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out of the day number before dividing by 365. Without the corrections
    // the last days of a span would slip into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    DateParts parts;
    parts.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Month number 0 is March, so 0 to 9 become March to December, and 10 and 11 become January
    // and February, for which the year goes up by one again.
    parts.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    parts.year = static_cast<int>(yoe + era * 400 + (parts.month <= 2 ? 1 : 0));
    parts.msec = static_cast<int>(rest % 1000);
    rest /= 1000;
    parts.second = static_cast<int>(rest % 60);
    rest /= 60;
    parts.minute = static_cast<int>(rest % 60);
    parts.hour = static_cast<int>(rest / 60);
    return parts;
}

ParsedDate ParseDateTime(std::string_view text)
{
    text = Trim(text);
    // An empty or blank text is no error; it gives 0, midnight on 1 January 1900.
    if (text.empty())
        return {0, 0};
    DateReader reader(text);
    DateParts parts;
    int first = 0;
    const int firstDigits = reader.Number(first);
    if (firstDigits == 0) {
        // A month name: "Jan 15 2026" or a time alone.
        for (int m = 0; m < 12; ++m) {
            char upper[4] = {};
            for (int i = 0; i < 3; ++i)
                upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(MonthNames[m][i])));
            if (reader.TakeWord(upper)) {
                // After the three letters that name the month any further letters are skipped,
                // which is how "January" is read.
                while (std::isalpha(static_cast<unsigned char>(reader.Peek())))
                    reader.Take(reader.Peek());
                reader.SkipBlanks();
                parts.month = m + 1;
                if (!reader.Number(parts.day))
                    return {0, 241};
                reader.Take(',');
                reader.SkipBlanks();
                int year = 0;
                const int digits = reader.Number(year);
                if (digits == 0)
                    return {0, 241};
                parts.year = FullYear(year, digits);
                if (!ReadTime(reader, parts))
                    return {0, 241};
                return Finish(parts);
            }
        }
        return {0, 241};
    }
    const char separator = reader.Peek();
    bool timeFollows = false; // after the T of "2026-01-15T10:30"
    // Eight digits are year, month and day without separators: 20260115 / 10000 is 2026, 202601 %
    // 100 is 1 and 20260115 % 100 is 15.
    if (firstDigits == 8 && (reader.AtEnd() || IsBlank(separator) || separator == 'T')) {
        parts.year = first / 10000;
        parts.month = first / 100 % 100;
        parts.day = first % 100;
        timeFollows = reader.Take('T');
    } else if (separator == ':') {
        // A time alone is on 1 January 1900.
        DateReader timeReader(text);
        // The first reader has already used up the hour, so the time is read from the start with a
        // new one.
        if (!ReadTime(timeReader, parts))
            return {0, 241};
        return Finish(parts);
    } else if (separator == '/' || separator == '-' || separator == '.') {
        reader.Take(separator);
        int second = 0, third = 0;
        // Both separators must be the same character; "2026-01/15" is refused.
        if (!reader.Number(second) || !reader.Take(separator))
            return {0, 241};
        const int thirdDigits = reader.Number(third);
        if (thirdDigits == 0)
            return {0, 241};
        // Four digits in front mean year, month, day. Otherwise the order is month, day, year, so
        // "1/15/26" is 15 January 2026.
        if (firstDigits == 4) {
            parts.year = first;
            parts.month = second;
            parts.day = third;
        } else {
            parts.month = first;
            parts.day = second;
            parts.year = FullYear(third, thirdDigits);
        }
        if (firstDigits == 4 && reader.Peek() == 'T')
            timeFollows = reader.Take('T');
    } else {
        return {0, 241};
    }
    if (!timeFollows && !reader.AtEnd() && !IsBlank(reader.Peek()) && reader.Peek() != ':') {
        // "2026-01-15T10:30" was taken above; anything else glued to the date is no date.
        int dummy = 0;
        if (reader.Number(dummy))
            return {0, 241};
    }
    if (!ReadTime(reader, parts))
        return {0, 241};
    return Finish(parts);
}

std::string FormatDateTime(std::int64_t ms)
{
    const DateParts p = DecodeDateTime(ms);
    char buffer[32];
    // ParseDateTime reads this form back, and texts of this form sort in the order of their times.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second, p.msec);
    return buffer;
}

std::optional<std::string> FormatDateStyle(std::int64_t ms, int style)
{
    const DateParts p = DecodeDateTime(ms);
    // Styles from 100 up write the year with four digits, as do 0, 20, 21 and 23; the others write
    // two. So 101 gives "01/15/2026" and 1 gives "01/15/26".
    const bool century = style >= 100 || style == 20 || style == 21 || style == 23 || style == 0;
    const int base = style >= 100 ? style - 100 : style;
    std::string out;
    auto year = [&] { AppendNumber(out, century ? p.year : p.year % 100, century ? 4 : 2); };
    auto two = [&](int v) { AppendNumber(out, v, 2); };
    auto time = [&](bool msec) {
        two(p.hour);
        out += ':';
        two(p.minute);
        out += ':';
        two(p.second);
        if (msec) {
            out += '.';
            AppendNumber(out, p.msec, 3);
        }
    };
    // Styles with a layout of their own are settled here by their full number. What remains is
    // looked up by `base`, where 1 and 101 share one layout and differ only in the year.
    switch (style) {
    case 0:
    case 100: {
        char buffer[40];
        // Hours 0 and 12 are both written as 12, and 13 becomes 1. The day is padded with a blank,
        // not a zero: "Jan  5 2026 10:30AM".
        const int hour12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
        std::snprintf(buffer, sizeof buffer, "%s %2d %04d %2d:%02d%s", MonthNames[p.month - 1], p.day, p.year, hour12,
                      p.minute, p.hour < 12 ? "AM" : "PM");
        return std::string(buffer);
    }
    case 20:
    case 120: year(), out += '-', two(p.month), out += '-', two(p.day), out += ' ', time(false); return out;
    case 21:
    case 121: year(), out += '-', two(p.month), out += '-', two(p.day), out += ' ', time(true); return out;
    case 23: year(), out += '-', two(p.month), out += '-', two(p.day); return out;
    case 126: year(), out += '-', two(p.month), out += '-', two(p.day), out += 'T', time(true); return out;
    case 8:
    case 108: time(false); return out;
    default: break;
    }
    switch (base) {
    case 1: two(p.month), out += '/', two(p.day), out += '/', year(); return out;
    case 2: year(), out += '.', two(p.month), out += '.', two(p.day); return out;
    case 3: two(p.day), out += '/', two(p.month), out += '/', year(); return out;
    case 4: two(p.day), out += '.', two(p.month), out += '.', year(); return out;
    case 5: two(p.day), out += '-', two(p.month), out += '-', year(); return out;
    case 6: two(p.day), out += ' ', out += MonthNames[p.month - 1], out += ' ', year(); return out;
    case 10: two(p.month), out += '-', two(p.day), out += '-', year(); return out;
    case 11: year(), out += '/', two(p.month), out += '/', two(p.day); return out;
    case 12: year(), two(p.month), two(p.day); return out;
    default: return std::nullopt;
    }
}

namespace {

// Computed while compiling, so if 10^MaxPrecision did not fit into Int128, the build would fail
// instead of the table holding a wrong number.
constexpr std::array<Int128, MaxPrecision + 1> Powers = [] {
    std::array<Int128, MaxPrecision + 1> table{};
    table[0] = 1;
    for (std::size_t i = 1; i < table.size(); ++i)
        table[i] = table[i - 1] * 10;
    return table;
}();

} // namespace

Int128 Pow10(int exponent)
{
    // An exponent outside the table is clamped, not reported. Rescale therefore tests the distance
    // itself before it relies on the result.
    return Powers[static_cast<std::size_t>(std::clamp(exponent, 0, MaxPrecision))];
}

bool FitsDigits(Int128 units, int digits)
{
    // The limit itself is excluded: three digits allow -999 to 999.
    const Int128 limit = Pow10(std::clamp(digits, 0, MaxPrecision));
    return units < limit && units > -limit;
}

bool FitsInt64(Int128 units)
{
    return units >= INT64_MIN && units <= INT64_MAX;
}

// Gives the number as units of 10^-scale: "12.345" at scale 2 is gathered as 1234 and rounded to
// 1235. When the result is empty, `overflow` tells a number that is too large (true) from text
// that is no number (false); it may be null.
std::optional<Int128> ParseDecimal(std::string_view text, int scale, bool* overflow)
{
    if (overflow)
        *overflow = false;
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Every step checks before it multiplies, so no text of any length wraps the 128 bits.
    const Int128 limit = Pow10(MaxPrecision);
    const auto append = [&](Int128& value, int digit) {
        // The same as value * 10 + digit <= limit - 1, turned round so that the test itself cannot
        // overflow.
        if (value > (limit - 1 - digit) / 10)
            return false;
        value = value * 10 + digit;
        return true;
    };
    Int128 value = 0;
    int fractionDigits = 0;
    bool seenPoint = false, seenDigit = false, roundUp = false, tooLarge = false;
    for (const char c : text) {
        if (c == '.' && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        seenDigit = true;
        // Of the digits beyond the scale only the first one decides the rounding. Counting the
        // others keeps them from being tested too: at scale 2, "1.2349" stays 1.23.
        if (seenPoint && fractionDigits >= scale) {
            if (fractionDigits == scale)
                roundUp = c >= '5';
            ++fractionDigits;
            continue;
        }
        // The loop goes on after the value has become too large, so that a wrong character further
        // on still makes the text no number rather than an overflow.
        if (!tooLarge && !append(value, c - '0'))
            tooLarge = true;
        if (seenPoint)
            ++fractionDigits;
    }
    // Catches the empty text as well as a sign or a point that stands alone.
    if (!seenDigit)
        return std::nullopt;
    // Fills up missing fraction digits: "1.5" at scale 3 is 15 so far and becomes 1500.
    for (int i = std::min(fractionDigits, scale); i < scale && !tooLarge; ++i)
        tooLarge = !append(value, 0);
    // Rounding up can itself reach the limit, when all digits are nines. The sign is applied after
    // this, so a half is rounded away from zero on both sides.
    if (!tooLarge && roundUp && ++value >= limit)
        tooLarge = true;
    if (tooLarge) {
        if (overflow)
            *overflow = true;
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::string FormatDecimal(Int128 units, int scale)
{
    const bool negative = units < 0;
    // Negated as an unsigned number, because the smallest Int128 has no positive counterpart.
    UInt128 magnitude = negative ? -static_cast<UInt128>(units) : static_cast<UInt128>(units);
    std::string digits;
    do {
        digits += static_cast<char>('0' + static_cast<int>(magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    std::reverse(digits.begin(), digits.end());
    if (scale > 0) {
        // Makes sure a digit stands before the point: 5 at scale 3 gets three zeros, becomes
        // "0005" and then "0.005".
        if (static_cast<int>(digits.size()) <= scale)
            digits.insert(0, static_cast<std::size_t>(scale) - digits.size() + 1, '0');
        digits.insert(digits.size() - static_cast<std::size_t>(scale), 1, '.');
    }
    return negative ? "-" + digits : digits;
}

std::optional<Int128> Rescale(Int128 units, int from, int to)
{
    if (from == to)
        return units;
    if (to > from) {
        if (to - from > MaxPrecision)
            return units == 0 ? std::optional<Int128>(0) : std::nullopt;
        const Int128 factor = Pow10(to - from);
        // Any value below this limit can be multiplied by the factor and still stays below
        // 10^MaxPrecision, so the test comes before the multiplication.
        const Int128 limit = Pow10(MaxPrecision) / factor;
        if (units >= limit || units <= -limit)
            return std::nullopt;
        return units * factor;
    }
    // The divisor would be more than ten times any value of MaxPrecision digits, so what is left
    // rounds to 0.
    if (from - to > MaxPrecision)
        return 0;
    const Int128 divisor = Pow10(from - to);
    Int128 quotient = units / divisor;
    const Int128 remainder = units % divisor;
    // Rounds halves away from zero: 125 from scale 2 to 1 leaves 12 and a remainder of 5, giving
    // 13, and -125 gives -13. The comparison avoids doubling the remainder, which could exceed 128
    // bits.
    if (remainder >= divisor - remainder)
        ++quotient;
    else if (-remainder >= divisor + remainder)
        --quotient;
    return quotient;
}

// Writes the number so that comparing the bytes from the left gives the numeric order: the highest
// byte comes first, and the flipped sign bit puts negatives below zero. -1 starts with 7F and 0
// with 80. `bytes` must have room for WideBytes.
void EncodeWide(Int128 units, unsigned char* bytes)
{
    auto bits = static_cast<UInt128>(units);
    bits ^= static_cast<UInt128>(1) << 127;
    for (int i = WideBytes - 1; i >= 0; --i) {
        bytes[i] = static_cast<unsigned char>(bits & 0xff);
        bits >>= 8;
    }
}

Int128 DecodeWide(const unsigned char* bytes)
{
    UInt128 bits = 0;
    for (int i = 0; i < WideBytes; ++i)
        bits = (bits << 8) | bytes[i];
    bits ^= static_cast<UInt128>(1) << 127;
    return static_cast<Int128>(bits);
}

// Expects unsigned digits with at most one point. "007.50" has one digit before the point and two
// after, so precision 3 and scale 2. A lone zero before the point does not count, so "0.05" is
// (2,2); "0" still gets precision 1.
void DecimalLiteralShape(std::string_view text, int& precision, int& scale)
{
    const auto point = text.find('.');
    std::string_view integral = point == std::string_view::npos ? text : text.substr(0, point);
    while (integral.size() > 1 && integral.front() == '0')
        integral.remove_prefix(1);
    scale = point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1);
    const int integralDigits = integral == "0" || integral.empty() ? 0 : static_cast<int>(integral.size());
    precision = std::max(1, integralDigits + scale);
}

// Gives -1, 0 or 1. Trailing blanks and case make no difference, so a result of 0 does not mean
// that the bytes are the same.
int CompareText(std::string_view a, std::string_view b)
{
    a = TrimRight(a);
    b = TrimRight(b);
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[j]);
        // A shortcut for two ASCII characters. It needs no folding, since AsciiRank treats both
        // cases alike, and it agrees with SortWeight, which multiplies the same ranks by 32.
        if (ca < 0x80 && cb < 0x80) {
            const std::uint32_t fa = AsciiRank(ca);
            const std::uint32_t fb = AsciiRank(cb);
            if (fa != fb)
                return fa < fb ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        const std::uint32_t fa = SortWeight(FoldChar(Decode(a, i)));
        const std::uint32_t fb = SortWeight(FoldChar(Decode(b, j)));
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    // All characters compared were equal, so the text that still has some left sorts after the
    // shorter one.
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

// Texts that CompareText calls equal give the same result here, so it can stand as a key for
// equality. It does not serve for sorting, because its bytes follow the character codes and not
// SortWeight.
std::string FoldText(std::string_view text)
{
    text = TrimRight(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();)
        Encode(FoldChar(Decode(text, at)), out);
    return out;
}

std::string UpperText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();)
        Encode(UpperChar(Decode(text, at)), out);
    return out;
}

std::string LowerText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = Decode(text, at);
        Encode(c == 'I' ? U'i' : FoldChar(c), out);
    }
    return out;
}

// Code page 1254 ----------------------------------------------------------------------------------------------

namespace {

// The code page's 256 characters, read once through iconv. A byte it leaves undefined (0x81, 0x8D ...) stands for
// the control character of its own number, so that every byte reads back as it was.
struct CodePageTable {
    std::array<char32_t, 256> toUnicode{};
    std::unordered_map<char32_t, unsigned char> fromUnicode;
};

const CodePageTable& CodePage1254()
{
    static const CodePageTable table = [] {
        CodePageTable built;
        const iconv_t converter = iconv_open("UTF-32LE", "CP1254");
        for (int byte = 0; byte < 256; ++byte) {
            char in = static_cast<char>(byte);
            unsigned char out[8] = {};
            char* inAt = &in;
            char* outAt = reinterpret_cast<char*>(out);
            std::size_t inLeft = 1, outLeft = sizeof out;
            // Starts as the byte's own number and stays so if the converter could not be opened or
            // does not know the byte.
            char32_t code = static_cast<char32_t>(byte);
            if (converter != reinterpret_cast<iconv_t>(-1)) {
                // Puts the converter back into its initial state, so that a byte it refused does
                // not affect the next one.
                iconv(converter, nullptr, nullptr, nullptr, nullptr);
                if (iconv(converter, &inAt, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1) &&
                    outAt - reinterpret_cast<char*>(out) == 4)
                    code = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
            }
            built.toUnicode[static_cast<std::size_t>(byte)] = code;
            // emplace keeps the first entry, so if two bytes stood for one character, the lower
            // byte would be written for it.
            built.fromUnicode.emplace(code, static_cast<unsigned char>(byte));
        }
        if (converter != reinterpret_cast<iconv_t>(-1))
            iconv_close(converter);
        return built;
    }();
    return table;
}

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

// Sends the text through the code page and back, which shows what a column of single-byte text
// would keep: ş survives, a character that the page lacks becomes '?'. ASCII text cannot change
// and is copied directly.
std::string CodePageText(std::string_view text)
{
    return IsAscii(text) ? std::string(text) : FromCodePageBytes(CodePageBytes(text));
}

// Gives one byte per character, so the size of the result is the length that the server counts for
// such text.
std::string CodePageBytes(std::string_view text)
{
    if (IsAscii(text))
        return std::string(text);
    const auto& table = CodePage1254().fromUnicode;
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = Decode(text, at);
        const auto found = table.find(c);
        out += found == table.end() ? '?' : static_cast<char>(found->second);
    }
    return out;
}

std::string FromCodePageBytes(std::string_view bytes)
{
    if (IsAscii(bytes))
        return std::string(bytes);
    const auto& table = CodePage1254().toUnicode;
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char byte : bytes)
        Encode(table[static_cast<unsigned char>(byte)], out);
    return out;
}

std::int64_t CharCount(std::string_view text)
{
    std::int64_t count = 0;
    // Counts the bytes that begin a character by leaving out the continuation bytes, which have 10
    // as their top bits. In valid UTF-8 that is the number of characters.
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

// `index` counts characters from 0. An index past the end gives the size of the text and a
// negative one gives 0, so the result can be passed to substr as it is.
std::size_t ByteOffset(std::string_view text, std::int64_t index)
{
    std::size_t at = 0;
    for (std::int64_t i = 0; i < index && at < text.size(); ++i)
        Decode(text, at);
    return at;
}

std::string_view TrimRight(std::string_view text)
{
    // Takes off spaces alone; tabs and line ends count in comparisons, unlike in Trim.
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

bool Like(std::string_view text, std::string_view pattern, std::optional<char32_t> escape)
{
    // Trailing blanks of the text do not count, as in comparisons.
    const std::vector<char32_t> s = FoldedChars(TrimRight(text));
    // The pattern is decoded but not folded, so that the escape character is compared exactly as
    // given. matchOne folds the pattern's characters when it compares them.
    std::vector<char32_t> p;
    for (std::size_t at = 0; at < pattern.size();)
        p.push_back(Decode(pattern, at));
    // Matches one pattern element at p[pi] against c; sets the element's length.
    auto matchOne = [&](std::size_t pi, char32_t c, std::size_t& length) -> bool {
        // The character after the escape stands for itself, even if it is % or _. An escape at the
        // very end has nothing to protect and is treated as an ordinary character.
        if (escape && p[pi] == *escape && pi + 1 < p.size()) {
            length = 2;
            return FoldChar(p[pi + 1]) == c;
        }
        if (p[pi] == '_') {
            length = 1;
            return true;
        }
        if (p[pi] == '[') {
            std::size_t end = pi + 1;
            if (end < p.size() && p[end] == '^')
                ++end;
            // A ] directly after [ or [^ belongs to the set and does not close it, so "[]a]"
            // matches ] or a.
            if (end < p.size() && p[end] == ']')
                ++end;
            while (end < p.size() && p[end] != ']')
                ++end;
            // Without a closing bracket the [ is an ordinary character.
            if (end >= p.size()) {
                length = 1;
                return c == '[';
            }
            length = end - pi + 1;
            std::size_t k = pi + 1;
            bool negate = false;
            if (p[k] == '^') {
                negate = true;
                ++k;
            }
            bool found = false;
            for (; k < end; ++k) {
                // A range needs an end before the closing bracket; in "[a-]" the hyphen stands for
                // itself.
                if (k + 2 < end && p[k + 1] == '-') {
                    // A range follows the sort order, so [A-Z] also takes Ç and Ş.
                    const std::uint32_t weight = SortWeight(c);
                    if (weight >= SortWeight(FoldChar(p[k])) && weight <= SortWeight(FoldChar(p[k + 2])))
                        found = true;
                    k += 2;
                } else if (FoldChar(p[k]) == c) {
                    found = true;
                }
            }
            return found != negate;
        }
        length = 1;
        return FoldChar(p[pi]) == c;
    };
    // Greedy matching with one back-tracking point per %, which suffices for LIKE.
    std::size_t si = 0, pi = 0, starP = std::string::npos, starS = 0;
    while (si < s.size()) {
        std::size_t length = 0;
        if (pi < p.size() && p[pi] == '%') {
            starP = ++pi;
            starS = si;
            continue;
        }
        if (pi < p.size() && matchOne(pi, s[si], length)) {
            pi += length;
            ++si;
            continue;
        }
        // On a mismatch the last % takes in one more character and matching resumes right after
        // it. With "abcbd" and "a%bd", the b at index 1 is followed by c and not d, so the % grows
        // until the b at index 3 fits. Earlier % signs need no second try, since the last one can
        // take in whatever they could.
        if (starP != std::string::npos) {
            pi = starP;
            si = ++starS;
            continue;
        }
        return false;
    }
    // The text is used up, so what remains of the pattern must be able to match nothing, and a %
    // can.
    while (pi < p.size() && p[pi] == '%')
        ++pi;
    // Trailing blanks of the pattern match the blanks that were dropped.
    while (pi < p.size() && p[pi] == ' ')
        ++pi;
    return pi == p.size();
}

std::optional<std::int64_t> ParseInteger(std::string_view text)
{
    text = Trim(text);
    if (text.empty())
        return 0; // the empty text converts to 0
    std::int64_t value = 0;
    const char* begin = text.data();
    // from_chars accepts a minus sign but no plus sign, so the plus is skipped by hand.
    if (*begin == '+')
        ++begin;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    // The end has to be reached, or "12abc" would pass as 12. A number outside 64 bits sets the
    // error and gives nullopt as well.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> ParseFloat(std::string_view text)
{
    text = Trim(text);
    if (text.empty())
        return 0.0;
    double value = 0;
    const char* begin = text.data();
    if (*begin == '+')
        ++begin;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", which are no values for a float column; isfinite
    // turns them away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Rounds to six significant digits, so the text may not read back as the same number; FormatFloat
// keeps them all.
std::string FormatFloatShort(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    std::string out = buffer;
    const auto e = out.find('e');
    if (e != std::string::npos) {
        // The server writes three exponent digits: 1.23457e+006.
        std::string exponent = out.substr(e + 2);
        while (exponent.size() < 3)
            exponent.insert(0, 1, '0');
        out = out.substr(0, e + 2) + exponent;
    }
    return out;
}

std::string FormatFloat(double value)
{
    char buffer[32];
    // Called without a precision, to_chars writes the shortest text that reads back as exactly the
    // same double: 0.1 gives "0.1", not a row of seventeen digits.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

} // namespace tsql
