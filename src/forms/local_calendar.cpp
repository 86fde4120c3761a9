#include "forms/local_calendar.h"

#include "forms/control_session.h"

#include <QCalendar>

namespace forms {

using platform::TDateTime;

namespace {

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

TDateTime EncodeLocalDate(int year, int month, int day)
{
    const QDate date = SessionCalendar().dateFromParts(year, month, day);
    return date.isValid() ? TDateTime::FromQDate(date) : TDateTime::Zero();
}

int LastDayOfLocalMonth(int year, int month)
{
    return SessionCalendar().daysInMonth(month, year);
}

int LocalMonthToDBMonth(int month)
{
    // The Persian year starts in the fourth Gregorian month.
    if (!CurrentControlSession().IsPersianCalendar())
        return month;
    return (month + 2) % 12 + 1;
}

bool IsMonthText(const QString& text)
{
    bool ok = false;
    const int month = text.trimmed().toInt(&ok);
    return ok && month >= 1 && month <= 12;
}

} // namespace forms
