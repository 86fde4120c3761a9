/*
 * Turns day numbers into text by a pattern, and typed text back into day numbers. Formatting
 * decodes the value once into Parts, and FormatInto walks the pattern, calling itself for letters
 * that stand for a whole settings format. Reading works with a cursor: ScanDate and ScanTime leave
 * it behind the text they used, and the public functions accept the result only if nothing but
 * blanks remains. The Try functions answer bad text with an empty optional, the StrTo functions
 * raise EConvertError.
 */
#include "platform/date_text.h"

#include "platform/exceptions.h"

#include <QDate>
#include <cmath>

namespace platform {

namespace {

struct Parts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    int dayOfWeek = 1; // 1 = Sunday
};

Parts Decode(TDateTime value)
{
    Parts parts;
    // Date and time are both rounded to the millisecond in the same way, so a value a hair before
    // midnight shows the next day with 00:00, not the old day.
    value.Decode(parts.year, parts.month, parts.day);
    value.DecodeTime(parts.hour, parts.minute, parts.second, parts.msec);
    parts.dayOfWeek = value.DayOfWeek();
    return parts;
}

QString TwoDigits(int value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

// Whether an am/pm marker stands anywhere in the pattern from `from` on, outside quotes: then hours run 1 to 12.
bool HasAmPm(const QString& pattern, qsizetype from)
{
    QChar quote;
    for (qsizetype i = from; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            continue;
        }
        if (pattern.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0 ||
            pattern.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0 ||
            pattern.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void FormatInto(QString& out, const QString& pattern, const Parts& parts, const TFormatSettings& settings, int depth)
{
    // A settings pattern that names itself ("c" in ShortDateFormat) must not recurse forever.
    if (depth > 2)
        return;
    const qsizetype length = pattern.size();
    bool lastWasHour = false;
    qsizetype at = 0;
    const auto count = [&](QChar letter) {
        qsizetype n = 0;
        while (at + n < length && pattern[at + n].toLower() == letter)
            ++n;
        return static_cast<int>(n);
    };
    while (at < length) {
        const QChar c = pattern[at];
        const QChar lower = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype close = pattern.indexOf(c, at + 1);
            // Without a closing quote the literal runs to the end of the pattern, and the position
            // then lands past the end, which ends the loop.
            const qsizetype stop = close < 0 ? length : close;
            out += pattern.mid(at + 1, stop - at - 1);
            at = stop + 1;
            continue;
        }
        if (lower == QLatin1Char('a')) {
            const bool pm = parts.hour >= 12;
            // The marker's first letter sets the case of the output: at 15:00 "AM/PM" gives "PM"
            // and "am/pm" gives "pm". Only "ampm" takes its text from the settings.
            if (pattern.mid(at, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
                QString text = pm ? QStringLiteral("pm") : QStringLiteral("am");
                if (pattern[at].isUpper())
                    text = text.toUpper();
                out += text;
                at += 5;
            } else if (pattern.mid(at, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
                QString text = pm ? QStringLiteral("p") : QStringLiteral("a");
                if (pattern[at].isUpper())
                    text = text.toUpper();
                out += text;
                at += 3;
            } else if (pattern.mid(at, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
                out += pm ? settings.TimePMString : settings.TimeAMString;
                at += 4;
            } else {
                out += c;
                ++at;
            }
            continue;
        }
        const int n = lower.isLetter() ? count(lower) : 1;
        bool isHour = false;
        switch (lower.unicode()) {
        case 'y':
            // One or two letters give the year within the century, more give four digits: 2007
            // becomes "07" for "yy" and "2007" for "yyy".
            out +=
                n <= 2 ? TwoDigits(parts.year % 100) : QString::number(parts.year).rightJustified(4, QLatin1Char('0'));
            break;
        case 'm':
            // The hour flag is still set here in "hh:mm", since the colon does not clear it; in
            // "hh:nn mm" the "n" has cleared it and "mm" is the month.
            if (lastWasHour) {
                out += n == 1 ? QString::number(parts.minute) : TwoDigits(parts.minute);
                break;
            }
            if (n == 1)
                out += QString::number(parts.month);
            else if (n == 2)
                out += TwoDigits(parts.month);
            else if (n == 3)
                out += settings.ShortMonthNames[parts.month - 1];
            else
                out += settings.LongMonthNames[parts.month - 1];
            break;
        case 'd':
            if (n == 1)
                out += QString::number(parts.day);
            else if (n == 2)
                out += TwoDigits(parts.day);
            else if (n == 3)
                out += settings.ShortDayNames[parts.dayOfWeek - 1];
            else if (n == 4)
                out += settings.LongDayNames[parts.dayOfWeek - 1];
            else if (n == 5)
                FormatInto(out, settings.ShortDateFormat, parts, settings, depth + 1);
            else
                FormatInto(out, settings.LongDateFormat, parts, settings, depth + 1);
            break;
        case 'h': {
            int hour = parts.hour;
            // The marker is sought from the hour onward, so one that stands before the hour does
            // not switch to the 12-hour clock. With it, hour 0 becomes 12 and 13 becomes 1.
            if (HasAmPm(pattern, at)) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += n == 1 ? QString::number(hour) : TwoDigits(hour);
            isHour = true;
            break;
        }
        case 'n': out += n == 1 ? QString::number(parts.minute) : TwoDigits(parts.minute); break;
        case 's': out += n == 1 ? QString::number(parts.second) : TwoDigits(parts.second); break;
        case 'z':
            // Fewer than three letters print the number unpadded: 7 ms is "7" with "z" and "007"
            // with "zzz".
            out +=
                n >= 3 ? QString::number(parts.msec).rightJustified(3, QLatin1Char('0')) : QString::number(parts.msec);
            break;
        case 't':
            FormatInto(out, n == 1 ? settings.ShortTimeFormat : settings.LongTimeFormat, parts, settings, depth + 1);
            break;
        case 'c':
            FormatInto(out, settings.ShortDateFormat, parts, settings, depth + 1);
            if (parts.hour != 0 || parts.minute != 0 || parts.second != 0 || parts.msec != 0) {
                out += QLatin1Char(' ');
                FormatInto(out, settings.LongTimeFormat, parts, settings, depth + 1);
            }
            break;
        case '/': out += settings.DateSeparator; break;
        case ':': out += settings.TimeSeparator; break;
        default: out += QString(n, c); break;
        }
        at += n;
        // "m" after an hour means minutes, with only blanks, separators and literals allowed between them.
        if (isHour)
            lastWasHour = true;
        else if (lower.isLetter())
            lastWasHour = false;
    }
}

// The order of day, month and year in a short date format.
enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

DateOrder OrderOf(const QString& pattern)
{
    // The first d, m or y decides: "dd.MM.yyyy" gives day first, "yyyy-MM-dd" year first. A
    // pattern with none of these letters counts as day first.
    for (const QChar c : pattern) {
        switch (c.toLower().unicode()) {
        case 'd': return DateOrder::DayMonthYear;
        case 'm': return DateOrder::MonthDayYear;
        case 'y': return DateOrder::YearMonthDay;
        default: break;
        }
    }
    return DateOrder::DayMonthYear;
}

// Reads the digits at `at` after blanks; false when none.
bool ReadNumber(const QString& text, qsizetype& at, int& value, int& digits)
{
    while (at < text.size() && text[at] == QLatin1Char(' '))
        ++at;
    value = 0;
    digits = 0;
    // Nine digits at most keep the value inside an int; a tenth stays unread. The code test admits
    // ASCII digits only, since isDigit also accepts those of other scripts.
    while (at < text.size() && text[at].isDigit() && text[at].unicode() < 128 && digits < 9) {
        value = value * 10 + text[at].digitValue();
        ++digits;
        ++at;
    }
    return digits > 0;
}

// Takes one separator, with blanks allowed before it unless the separator is itself a blank. On
// failure the position may already have moved past blanks, so callers pass a copy and keep it only
// on success.
bool ReadSeparator(const QString& text, qsizetype& at, QChar separator)
{
    while (at < text.size() && text[at] == QLatin1Char(' ') && separator != QLatin1Char(' '))
        ++at;
    if (at < text.size() && text[at] == separator) {
        ++at;
        return true;
    }
    return false;
}

// Gives a short year its century. With the current year 2024 and a window of 50 the base is 1974:
// 80 becomes 1980, while 30 becomes 1930, lies before the base and moves to 2030. With a window of
// 0 the year stays in the current century. A year typed with three or more digits is kept.
int WidenYear(int year, int digits, const TFormatSettings& settings)
{
    if (year > 99 || digits > 2)
        return year;
    const int currentYear = QDate::currentDate().year();
    const int centuryBase = currentYear - settings.TwoDigitYearCenturyWindow;
    year += centuryBase / 100 * 100;
    if (settings.TwoDigitYearCenturyWindow > 0 && year < centuryBase)
        year += 100;
    return year;
}

// Reads a date at the start of `text` from `at`; leaves `at` after it.
std::optional<TDateTime> ScanDate(const QString& text, qsizetype& at, const TFormatSettings& settings)
{
    int numbers[3] = {};
    int digits[3] = {};
    int count = 0;
    if (!ReadNumber(text, at, numbers[0], digits[0]))
        return std::nullopt;
    count = 1;
    while (count < 3) {
        // Separator and number are tried on a copy, so a part counts only when both are there.
        // With a dot as separator, "31.12 10:30" leaves the position behind "12".
        qsizetype probe = at;
        if (!ReadSeparator(text, probe, settings.DateSeparator))
            break;
        if (!ReadNumber(text, probe, numbers[count], digits[count]))
            break;
        at = probe;
        ++count;
    }
    // With a dot as date separator, "10:30" stops here, and TryStrToDateTime then reads it as a
    // time.
    if (count < 2)
        return std::nullopt;
    // A separator after the last part is allowed ("31.12.").
    qsizetype probe = at;
    if (ReadSeparator(text, probe, settings.DateSeparator))
        at = probe;
    // The current year stands unless a third number was read. Its digit count of 4 makes WidenYear
    // leave it as it is.
    int year = QDate::currentDate().year();
    int month = 0;
    int day = 0;
    int yearDigits = 4;
    switch (OrderOf(settings.ShortDateFormat)) {
    case DateOrder::DayMonthYear:
        day = numbers[0];
        month = numbers[1];
        if (count == 3) {
            year = numbers[2];
            yearDigits = digits[2];
        }
        break;
    case DateOrder::MonthDayYear:
        month = numbers[0];
        day = numbers[1];
        if (count == 3) {
            year = numbers[2];
            yearDigits = digits[2];
        }
        break;
    case DateOrder::YearMonthDay:
        if (count == 3) {
            year = numbers[0];
            yearDigits = digits[0];
            month = numbers[1];
            day = numbers[2];
        } else {
            month = numbers[0];
            day = numbers[1];
        }
        break;
    }
    year = WidenYear(year, yearDigits, settings);
    // FromDate would raise for an impossible date; checking first lets the Try functions answer
    // with an empty optional. Without a typed year, 29 February passes only if the current year is
    // a leap year.
    if (!TDateTime::IsValidDate(year, month, day))
        return std::nullopt;
    return TDateTime::FromDate(year, month, day);
}

// Reads a time from `at`: hours and minutes at least, then seconds and milliseconds, then an am/pm marker.
std::optional<double> ScanTime(const QString& text, qsizetype& at, const TFormatSettings& settings)
{
    int hour = 0, minute = 0, second = 0, msec = 0, digits = 0;
    if (!ReadNumber(text, at, hour, digits))
        return std::nullopt;
    bool hasMinutes = false;
    qsizetype probe = at;
    if (ReadSeparator(text, probe, settings.TimeSeparator)) {
        if (!ReadNumber(text, probe, minute, digits))
            return std::nullopt;
        hasMinutes = true;
        at = probe;
        if (ReadSeparator(text, probe, settings.TimeSeparator)) {
            if (!ReadNumber(text, probe, second, digits))
                return std::nullopt;
            at = probe;
            if (ReadSeparator(text, probe, settings.DecimalSeparator) || ReadSeparator(text, probe, QLatin1Char('.'))) {
                if (!ReadNumber(text, probe, msec, digits) || digits > 3)
                    return std::nullopt;
                // The digits are a decimal fraction, so they are scaled to three places: ".5" is
                // 500 ms and ".25" is 250 ms. More than three digits are refused above.
                while (digits++ < 3)
                    msec *= 10;
                at = probe;
            }
        }
    }
    while (at < text.size() && text[at] == QLatin1Char(' '))
        ++at;
    const QString rest = text.mid(at);
    int half = -1; // 0 am, 1 pm
    for (const auto& [marker, value] : {std::pair{settings.TimeAMString, 0},
                                        {settings.TimePMString, 1},
                                        {QStringLiteral("AM"), 0},
                                        {QStringLiteral("PM"), 1}}) {
        // An empty marker must be skipped, because every text starts with the empty text and would
        // then count as am or pm. The settings' own markers are tried before the fixed ones.
        if (!marker.isEmpty() && rest.startsWith(marker, Qt::CaseInsensitive)) {
            half = value;
            at += marker.size();
            break;
        }
    }
    // A lone number is a time only with a marker: "5 pm" reads, "5" does not.
    if (!hasMinutes && half < 0)
        return std::nullopt;
    if (half >= 0) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // The remainder turns 12 into 0 first, so 12 am is 0, 12 pm is 12 and 5 pm is 17.
        hour = hour % 12 + 12 * half;
    }
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    // Milliseconds of the day divided by those of a whole day: 06:00 gives 21600000 / 86400000 =
    // 0.25.
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / 86400000.0;
}

bool OnlyBlanksFrom(const QString& text, qsizetype at)
{
    for (; at < text.size(); ++at)
        if (!text[at].isSpace())
            return false;
    return true;
}

// Before day 0 the time is subtracted, since TDateTime takes the time as the distance from the
// whole day, whatever the sign: day -1 at 06:00 is -1.25. Adding would give -0.75, which reads
// back as day 0 at 18:00.
TDateTime Combine(TDateTime date, double time)
{
    return TDateTime(date.Value() >= 0 ? date.Value() + time : date.Value() - time);
}

} // namespace

QString FormatDateTime(const QString& pattern, TDateTime value)
{
    return FormatDateTime(pattern, value, FormatSettings());
}

QString FormatDateTime(const QString& pattern, TDateTime value, const TFormatSettings& settings)
{
    QString out;
    FormatInto(out, pattern.isEmpty() ? QStringLiteral("c") : pattern, Decode(value), settings, 0);
    return out;
}

QString DateToStr(TDateTime value)
{
    return DateToStr(value, FormatSettings());
}

QString DateToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime(QStringLiteral("ddddd"), value, settings);
}

QString TimeToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime(QStringLiteral("tt"), value, settings);
}

QString DateTimeToStr(TDateTime value)
{
    return DateTimeToStr(value, FormatSettings());
}

QString DateTimeToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime(QStringLiteral("c"), value, settings);
}

TDateTime StrToDate(const QString& text)
{
    return StrToDate(text, FormatSettings());
}

TDateTime StrToDate(const QString& text, const TFormatSettings& settings)
{
    const auto date = TryStrToDate(text, settings);
    if (!date)
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return *date;
}

std::optional<TDateTime> TryStrToDate(const QString& text, const TFormatSettings& settings)
{
    qsizetype at = 0;
    const auto date = ScanDate(text, at, settings);
    if (!date || !OnlyBlanksFrom(text, at))
        return std::nullopt;
    return date;
}

TDateTime StrToTime(const QString& text, const TFormatSettings& settings)
{
    qsizetype at = 0;
    const auto time = ScanTime(text, at, settings);
    if (!time || !OnlyBlanksFrom(text, at))
        throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(text));
    return TDateTime(*time);
}

TDateTime StrToDateTime(const QString& text)
{
    return StrToDateTime(text, FormatSettings());
}

TDateTime StrToDateTime(const QString& text, const TFormatSettings& settings)
{
    const auto value = TryStrToDateTime(text, settings);
    if (!value)
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return *value;
}

std::optional<TDateTime> TryStrToDateTime(const QString& text, const TFormatSettings& settings)
{
    qsizetype at = 0;
    // The date is tried first. Once one has been read, a bad remainder fails the call rather than
    // starting again as a time only.
    if (const auto date = ScanDate(text, at, settings)) {
        if (OnlyBlanksFrom(text, at))
            return date;
        const auto time = ScanTime(text, at, settings);
        if (time && OnlyBlanksFrom(text, at))
            return Combine(*date, *time);
        return std::nullopt;
    }
    // A failed ScanDate may have moved the position past the first number, so the time is read
    // from the start again.
    at = 0;
    const auto time = ScanTime(text, at, settings);
    if (time && OnlyBlanksFrom(text, at))
        return TDateTime(*time);
    return std::nullopt;
}

} // namespace platform
