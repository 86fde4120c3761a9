/*
 * Splits dates into year, month and day, and builds them again, in two separate ways. The Local
 * functions follow the calendar of the current session, which they ask for on each call. The text
 * functions work with the Persian calendar and take the order and widths of the parts from the
 * short date format, so their results change with the format settings.
 */
#include "forms/local_calendar.h"

#include "forms/control_session.h"
#include "platform/date_text.h"
#include "platform/format_settings.h"

#include <QCalendar>

namespace forms {

using platform::TDateTime;

namespace {

// Built anew for each call instead of being kept, so a change of session or of its calendar takes
// effect at once.
QCalendar SessionCalendar()
{
    return QCalendar(CurrentControlSession().IsPersianCalendar() ? QCalendar::System::Jalali
                                                                 : QCalendar::System::Gregorian);
}

QCalendar::YearMonthDay Parts(TDateTime date)
{
    return SessionCalendar().partsFromDate(date.ToQDate());
}

} // namespace

int LocalYear(TDateTime date)
{
    return Parts(date).year;
}

int LocalMonth(TDateTime date)
{
    return Parts(date).month;
}

int LocalDay(TDateTime date)
{
    return Parts(date).day;
}

// The parts are checked against the session's calendar: 31 February in a Gregorian session gives
// zero, not a date in March.
TDateTime EncodeLocalDate(int year, int month, int day)
{
    const QDate date = SessionCalendar().dateFromParts(year, month, day);
    return date.isValid() ? TDateTime::FromQDate(date) : TDateTime::Zero();
}

int LastDayOfLocalMonth(int year, int month)
{
    // QCalendar takes the month before the year, the reverse of this function's own order. The
    // year matters because leap years lengthen a month.
    return SessionCalendar().daysInMonth(month, year);
}

int LocalMonthToDBMonth(int month)
{
    // The Persian year starts in the fourth Gregorian month.
    if (!CurrentControlSession().IsPersianCalendar())
        return month;
    // Moves the month on by three and wraps at the year's end: 1 gives 4, 9 gives 12, 10 gives 1
    // and 12 gives 3. Adding 2 before the remainder and 1 after it keeps the result within 1 to
    // 12.
    return (month + 2) % 12 + 1;
}

// Spaces around the number and leading zeros are allowed, so " 07 " passes; empty text, "0" and
// "13" do not.
bool IsMonthText(const QString& text)
{
    bool ok = false;
    const int month = text.trimmed().toInt(&ok);
    return ok && month >= 1 && month <= 12;
}

namespace {

// Fixed to the Persian calendar, unlike SessionCalendar, because the conversions below do not
// depend on the session's calendar.
const QCalendar Persian(QCalendar::System::Jalali);

// Writes day, month and year in the order and widths of the short date format.
QString FormatParts(int year, int month, int day)
{
    const platform::TFormatSettings& settings = platform::FormatSettings();
    const QString format = settings.ShortDateFormat;
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        const QChar letter = format[i].toUpper();
        qsizetype run = 1;
        // Takes a run of the same letter as one part, in either case, since its length sets the
        // width.
        while (i + run < format.size() && format[i + run].toUpper() == letter)
            ++run;
        // For 5, 7 and 1403, "dd.MM.yyyy" gives "05.07.1403" and "d.M.yy" gives "5.7.03". Padding
        // never cuts, so day 15 under a single "d" is still "15". A slash stands for the separator
        // in the settings, and other characters are copied as they are.
        if (letter == QLatin1Char('D'))
            out += QString::number(day).rightJustified(run >= 2 ? 2 : 1, QLatin1Char('0'));
        else if (letter == QLatin1Char('M'))
            out += QString::number(month).rightJustified(run >= 2 ? 2 : 1, QLatin1Char('0'));
        else if (letter == QLatin1Char('Y'))
            out += run <= 2 ? QString::number(year % 100).rightJustified(2, QLatin1Char('0'))
                            : QString::number(year).rightJustified(4, QLatin1Char('0'));
        else if (letter == QLatin1Char('/'))
            out += QString(run, settings.DateSeparator);
        else
            out += format.mid(i, run);
        i += run;
    }
    return out;
}

// The order in which day, month and year come in the short date format ("DMY", "MDY", "YMD" ...).
QString PartOrder()
{
    QString order;
    for (const QChar c : platform::FormatSettings().ShortDateFormat.toUpper()) {
        // Only the first sight of each letter counts, so "dd/MM/yyyy" gives "DMY".
        if ((c == QLatin1Char('D') || c == QLatin1Char('M') || c == QLatin1Char('Y')) && !order.contains(c))
            order += c;
    }
    return order;
}

// The characters at the place of a part ("DD", "MM", "YYYY") of the upper-cased short date format.
QString PartAt(const QString& text, const QString& part, const QString& fallback)
{
    // The text is cut at the same position as in the format, so it must be padded to the format's
    // widths. A format without the part gives the fallback.
    const qsizetype at = platform::FormatSettings().ShortDateFormat.toUpper().indexOf(part);
    return at < 0 ? fallback : text.mid(at, part.size());
}

bool InRange(const QString& text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= low && value <= high;
}

} // namespace

// Under "dd.MM.yyyy", "21.03.2023" becomes "01.01.1402", the Persian new year.
QString StrDateToStrFarsi(const QString& text)
{
    const auto date = platform::TryStrToDate(text.trimmed(), platform::FormatSettings());
    if (!date)
        return QString();
    const QCalendar::YearMonthDay parts = Persian.partsFromDate(date->ToQDate());
    return FormatParts(parts.year, parts.month, parts.day);
}

platform::TDateTime StrFarsiToDate(const QString& text)
{
    const QStringList pieces = text.trimmed().split(platform::FormatSettings().DateSeparator);
    const QString order = PartOrder();
    int parts[3] = {0, 0, 0}; // year, month, day
    // Three pieces and three different part letters are required; the loop below indexes both
    // lists up to 2.
    bool ok = pieces.size() == 3 && order.size() == 3;
    for (int i = 0; ok && i < 3; ++i) {
        const int value = pieces[i].trimmed().toInt(&ok);
        // The letter's place in "YMD" is its slot in parts: with the order "DMY" the first piece
        // goes to slot 2, the second to slot 1 and the third to slot 0. The loop ends at the first
        // piece that is not a number.
        parts[QStringLiteral("YMD").indexOf(order[i])] = value;
    }
    const QDate date = ok ? Persian.dateFromParts(parts[0], parts[1], parts[2]) : QDate();
    // Wrong piece counts, pieces that are not numbers and days the Persian calendar lacks all end
    // here as one error that quotes the text as it was given.
    if (!date.isValid())
        throw platform::EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return platform::TDateTime::FromQDate(date);
}

bool CanBeFarsiDate(const QString& text)
{
    const ControlSession& session = CurrentControlSession();
    if (!session.IsRightToLeft() || text.isEmpty())
        return false;
    // The parts are checked only when the session's calendar is Persian.
    if (!session.IsPersianCalendar())
        return true;
    // The fallbacks of zeros lie outside the ranges, so a format without "DD", "MM" or "YYYY"
    // gives false. Each part is tested alone: day 31 of month 12 passes here, though
    // StrFarsiToDate raises an error for it.
    const QString year = PartAt(text, QStringLiteral("YYYY"), QStringLiteral("0000"));
    return InRange(PartAt(text, QStringLiteral("DD"), QStringLiteral("00")), 1, 31) &&
           InRange(PartAt(text, QStringLiteral("MM"), QStringLiteral("00")), 1, 12) && year.size() == 4 &&
           InRange(year, 1001, 9999);
}

} // namespace forms
