// Date parts, minutes between times and the fiscal-year limits in the session's calendar.
#pragma once

#include "platform/date_time.h"

#include <cstdint>

namespace core {

int YilBul(platform::TDateTime D);
int AyBul(platform::TDateTime D);
int GunBul(platform::TDateTime D);
int AyinSonGunu(platform::TDateTime D);
// The whole minutes by which T1 lies after T2, rounded half up.
std::int32_t DakikaBul(platform::TDateTime T1, platform::TDateTime T2);
// The first and last day of the fiscal year, starting in StartMonth, that holds the session's entry date.
platform::TDateTime MaliBaslangicTarihi(int StartMonth);
platform::TDateTime MaliBitisTarihi(int StartMonth);
// Offers to read a date typed with a short year (1 to 1899) in the current century window.
bool FixTwoDigitYear(platform::TDateTime& D);

// Dates in the session's calendar: Persian for the culture of Iran, else Gregorian.
void DecodeLocalDate(platform::TDateTime D, int& Year, int& Month, int& Day);
platform::TDateTime EncodeLocalDate(int Year, int Month, int Day);
int LocalDaysInMonth(int Year, int Month);

} // namespace core
