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

} // namespace forms
