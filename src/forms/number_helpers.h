// The number, padding and last-value helpers that the edit controls share.
#pragma once

#include "platform/date_time.h"
#include "platform/variant.h"

#include <QString>

namespace forms {

// A number with group separators and `decimals` decimals (8 when negative); with `trimZeros`, or with
// decimals -1, trailing zeros and a trailing decimal separator are cut. The value is first rounded to the 15
// significant digits of its shortest text.
QString FloatToStrN(int decimals, bool trimZeros, double value);
// Reads a number typed with group separators; 0 for a blank or unreadable text.
double VrnStrToFloat(const QString& text);
// Pads `text` on the left with `fill` to `width` characters; unchanged when it is long enough.
QString KarakterDoldur(const QString& text, int width, QChar fill);
// Keeps an edit's text as its last value: a blank text only while the SONDEGER / BOSGEC switch is on.
void SonDegerSakla(platform::Variant& lastValue, const QString& text);
// A date typed with a year between 1 and 1899 is read again, on the user's consent, with a two-digit year;
// true when the date changed.
bool FixTwoDigitYear(platform::TDateTime& date);

} // namespace forms
