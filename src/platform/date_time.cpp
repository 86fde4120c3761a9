/*
 * Converts between day numbers and calendar dates. The calendar readers, from Year to ToIsoText,
 * go through Split and so round to the millisecond alike, while DatePart and TimePart cut the
 * number itself without rounding. The builders follow the same rule as Split: the size of the
 * fraction is the time of day on both sides of day 0.
 */
#include "platform/date_time.h"

#include "platform/exceptions.h"

#include <cmath>

namespace platform {

namespace {

const QDate Epoch(1899, 12, 30);
constexpr double MsecPerDay = 86400000.0;

// Splits a day number into whole days and milliseconds of the day, for negative values too: the fraction of a
// negative day number counts forward from its day, as in the ERP's own arithmetic.
void Split(double value, qint64& days, qint64& msec)
{
    days = static_cast<qint64>(std::trunc(value));
    msec = std::llround(std::fabs(value - static_cast<double>(days)) * MsecPerDay);
    // Rounding can reach a full day, which QTime cannot hold: 1.9999999999 gives 86400000 ms and
    // becomes day 2 at 00:00.
    if (msec >= static_cast<qint64>(MsecPerDay)) {
        msec -= static_cast<qint64>(MsecPerDay);
        days += value < 0 ? -1 : 1;
    }
}

} // namespace

bool TDateTime::IsValidDate(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && QDate::isValid(year, month, day);
}

TDateTime TDateTime::FromDate(int year, int month, int day)
{
    if (!IsValidDate(year, month, day))
        throw EConvertError(QStringLiteral("Invalid date: %1-%2-%3").arg(year).arg(month).arg(day));
    return TDateTime(static_cast<double>(Epoch.daysTo(QDate(year, month, day))));
}

TDateTime TDateTime::FromDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        throw EConvertError(QStringLiteral("Invalid time: %1:%2:%3").arg(hour).arg(minute).arg(second));
    const double days = FromDate(year, month, day).value_;
    const double fraction = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / MsecPerDay;
    // Day -2 at 12:00 is -2.5, not -1.5, because Split finds the day by cutting toward zero.
    return TDateTime(days >= 0 ? days + fraction : days - fraction);
}

TDateTime TDateTime::FromQDate(const QDate& date)
{
    // An invalid QDate becomes the empty date instead of an error, unlike impossible parts given
    // to FromDate.
    if (!date.isValid())
        return Empty();
    return TDateTime(static_cast<double>(Epoch.daysTo(date)));
}

TDateTime TDateTime::FromQDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return Empty();
    const QTime time = dateTime.time();
    const QDate date = dateTime.date();
    // This path ends in FromDate, so a valid QDateTime outside the years 1 to 9999 raises
    // EConvertError, whereas FromQDate does not check that range.
    return FromDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), time.msec());
}

TDateTime TDateTime::Now()
{
    return FromQDateTime(QDateTime::currentDateTime());
}

TDateTime TDateTime::Today()
{
    return FromQDate(QDate::currentDate());
}

QDate TDateTime::ToQDate() const
{
    qint64 days = 0;
    qint64 msec = 0;
    Split(value_, days, msec);
    return Epoch.addDays(days);
}

QDateTime TDateTime::ToQDateTime() const
{
    qint64 days = 0;
    qint64 msec = 0;
    Split(value_, days, msec);
    return QDateTime(Epoch.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(msec)));
}

TDateTime TDateTime::DatePart() const
{
    return TDateTime(std::trunc(value_));
}

double TDateTime::TimePart() const
{
    return std::fabs(value_ - std::trunc(value_));
}

int TDateTime::Year() const
{
    return ToQDate().year();
}

int TDateTime::Month() const
{
    return ToQDate().month();
}

int TDateTime::Day() const
{
    return ToQDate().day();
}

int TDateTime::DayOfWeek() const
{
    // Qt counts Monday as 1 and Sunday as 7: Sunday gives 7 % 7 + 1 = 1 and Saturday 6 + 1 = 7.
    return ToQDate().dayOfWeek() % 7 + 1;
}

void TDateTime::Decode(int& year, int& month, int& day) const
{
    const QDate date = ToQDate();
    year = date.year();
    month = date.month();
    day = date.day();
}

void TDateTime::DecodeTime(int& hour, int& minute, int& second, int& msec) const
{
    const QTime time = ToQDateTime().time();
    hour = time.hour();
    minute = time.minute();
    second = time.second();
    msec = time.msec();
}

TDateTime TDateTime::AddMonths(int months) const
{
    // Qt keeps the time and cuts back a day the target month lacks: 31 January plus one month is
    // the last day of February.
    const QDateTime moved = ToQDateTime().addMonths(months);
    return FromQDateTime(moved);
}

QString TDateTime::ToIsoText() const
{
    return ToQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace platform
