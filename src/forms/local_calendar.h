// Dates in the session's calendar (Persian for a Persian session, Gregorian otherwise), as the month and date
// edits read and build them.
#pragma once

#include "platform/date_time.h"

#include <QString>

namespace forms {

int LocalYear(platform::TDateTime date);
int LocalMonth(platform::TDateTime date);
int LocalDay(platform::TDateTime date);
// The date of a local day; 0 (no date) when the parts make no date.
platform::TDateTime EncodeLocalDate(int year, int month, int day);
int LastDayOfLocalMonth(int year, int month);
// The Gregorian month that the database keeps for a month of the session's calendar.
int LocalMonthToDBMonth(int month);
// Whether a text is a month number: an integer from 1 to 12.
bool IsMonthText(const QString& text);

// A date written in the short date format (Gregorian) as the same date in the Persian calendar, in the same
// format; empty for a text that is no date.
QString StrDateToStrFarsi(const QString& text);
// A Persian date written in the short date format; raises EConvertError for a text that is no Persian date.
platform::TDateTime StrFarsiToDate(const QString& text);
// Whether a date text may be shown as a Persian date: a non-empty text in a right-to-left session whose day,
// month and year (at their places in the short date format) could be those of a Persian date.
bool CanBeFarsiDate(const QString& text);

} // namespace forms
