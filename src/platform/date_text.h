// Date texts with a given TFormatSettings: FormatDateTime patterns, and reading dates and times typed by users.
#pragma once

#include "platform/date_time.h"
#include "platform/format_settings.h"

#include <QString>
#include <optional>

namespace platform {

// Formats with a pattern of TFormatSettings (d, m, y, h, n, s, z, am/pm, "c" for the short date and the long
// time, "ddddd" the short date, "dddddd" the long date, "t" the short time, "tt" the long time, "/" and ":" the
// separators, text in double or single quotes). "m" right after "h" or "hh" means minutes.
QString FormatDateTime(const QString& pattern, TDateTime value);
QString FormatDateTime(const QString& pattern, TDateTime value, const TFormatSettings& settings);

// The date in the short date format; the date and, when the time is not midnight, the long time.
QString DateToStr(TDateTime value);
QString DateToStr(TDateTime value, const TFormatSettings& settings);
QString TimeToStr(TDateTime value, const TFormatSettings& settings);
QString DateTimeToStr(TDateTime value);
QString DateTimeToStr(TDateTime value, const TFormatSettings& settings);

// Reads a date in the order of the short date format (day, month, year as its letters come), its parts separated
// by the date separator; a missing year is the current one; a two-digit year follows the century window. Raises
// EConvertError for any other text or an impossible date.
TDateTime StrToDate(const QString& text);
TDateTime StrToDate(const QString& text, const TFormatSettings& settings);
std::optional<TDateTime> TryStrToDate(const QString& text, const TFormatSettings& settings);
// A date, a time ("hh:nn[:ss[.zzz]]" with the time separator, am/pm allowed) or both, separated by blanks.
TDateTime StrToDateTime(const QString& text);
TDateTime StrToDateTime(const QString& text, const TFormatSettings& settings);
std::optional<TDateTime> TryStrToDateTime(const QString& text, const TFormatSettings& settings);
TDateTime StrToTime(const QString& text, const TFormatSettings& settings);

} // namespace platform
