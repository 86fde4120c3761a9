/*
 * Helpers that turn numbers into text and back by the current format settings, pad text, keep last
 * values and repair short years. They hold no state of their own; SonDegerSakla and
 * FixTwoDigitYear change the caller's variable, and also ask the control session for a switch or
 * the user's answer.
 */
#include "forms/number_helpers.h"

#include "forms/control_session.h"
#include "platform/date_text.h"
#include "platform/format_settings.h"
#include "platform/number_text.h"

namespace forms {

using platform::FormatSettings;

QString FloatToStrN(int decimals, bool trimZeros, double value)
{
    // The trip through text removes binary noise: 0.1 + 0.2 comes back as 0.3.
    const double rounded = platform::StrToFloat(platform::FloatToStr(value));
    QString text = platform::FloatToStrF(rounded, platform::TFloatFormat::ffNumber, 18, decimals < 0 ? 8 : decimals);
    const QChar separator = FormatSettings().DecimalSeparator;
    // Without the separator test, the zeros of a whole number would be cut and "100" would become
    // "1".
    if ((decimals == -1 || trimZeros) && text.contains(separator)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(separator))
            text.chop(1);
    }
    return text;
}

double VrnStrToFloat(const QString& text)
{
    QString plain = text.trimmed();
    if (plain.isEmpty())
        return 0;
    // With "." grouping and "," for decimals, "1.234,5" is read as 1234.5.
    plain.remove(FormatSettings().ThousandSeparator);
    return platform::TryStrToFloat(plain.trimmed(), FormatSettings()).value_or(0.0);
}

QString KarakterDoldur(const QString& text, int width, QChar fill)
{
    // "7" with width 3 and fill "0" gives "007".
    return width <= 0 || text.size() >= width ? text : QString(width - text.size(), fill) + text;
}

void SonDegerSakla(platform::Variant& lastValue, const QString& text)
{
    if (!text.trimmed().isEmpty() ||
        CurrentControlSession().ProgramSwitch(QStringLiteral("SONDEGER"), QStringLiteral("BOSGEC")))
        lastValue = text;
}

bool FixTwoDigitYear(platform::TDateTime& date)
{
    if (date.IsZero())
        return false;
    const int year = date.Year();
    // The question comes last, so the user is asked only for a year within the range.
    if (year < 1 || year > 1899 || !CurrentControlSession().AskYesNo(TwoDigitYearQuestion))
        return false;
    // A copy is changed, so the session's own formats stay as they are.
    platform::TFormatSettings settings = FormatSettings();
    settings.ShortDateFormat = QStringLiteral("dd.mm.yy");
    settings.DateSeparator = QLatin1Char('.');
    settings.TwoDigitYearCenturyWindow = 50;
    // Only the last two digits of the year are kept: 5 March of year 24 gives "05.03.24". The
    // caller's date is replaced only if this text can be read.
    const QString text = QStringLiteral("%1.%2.%3")
                             .arg(date.Day(), 2, 10, QLatin1Char('0'))
                             .arg(date.Month(), 2, 10, QLatin1Char('0'))
                             .arg(year % 100, 2, 10, QLatin1Char('0'));
    const auto reread = platform::TryStrToDate(text, settings);
    if (!reread)
        return false;
    date = *reread;
    return true;
}

} // namespace forms
