/*
 * Splits and builds dates in the calendar of the thread's session and derives the fiscal-year
 * limits from them. The calendar is looked up on each call, so the same date can give other parts
 * on a thread with another session. The fiscal limits decode the session's entry date, choose year
 * and month in that calendar, and encode the result back. The plain part functions and the
 * short-year repair do not consult the session's calendar.
 */
#include "core/date_helpers.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"

#include <QCalendar>
#include <cmath>

namespace core {

namespace {

constexpr Message ReadShortYearAgain{Module::Vorelk, 2746};
constexpr int CenturyWindow = 50;

QCalendar LocalCalendar()
{
    const TBasisClass* session = CurrentSession();
    if (session && session->VorelkCulture() == TVorelkCulture::ncIran)
        return QCalendar(QCalendar::System::Jalali);
    return QCalendar(QCalendar::System::Gregorian);
}

int StartMonthOf(int StartMonth)
{
    // A start month outside 1 to 12 counts as 1, which makes the fiscal year the calendar year.
    return StartMonth < 1 || StartMonth > 12 ? 1 : StartMonth;
}

platform::TDateTime WorkingDate()
{
    TBasisClass* session = CurrentSession();
    // The fiscal limits cannot do without a session, whereas LocalCalendar falls back to
    // Gregorian.
    if (!session)
        throw platform::Exception(QStringLiteral("The thread has no session"));
    return session->Ent_Kayit_Tar();
}

} // namespace

int YilBul(platform::TDateTime D)
{
    return D.Year();
}
int AyBul(platform::TDateTime D)
{
    return D.Month();
}
int GunBul(platform::TDateTime D)
{
    return D.Day();
}

int AyinSonGunu(platform::TDateTime D)
{
    return D.ToQDate().daysInMonth();
}

std::int32_t DakikaBul(platform::TDateTime T1, platform::TDateTime T2)
{
    // Values count days, hence 1440 minutes: 80 seconds give 1.33 + 0.5, cut to 1, and 100 seconds
    // give 1.67 + 0.5, cut to 2.
    return static_cast<std::int32_t>(std::trunc((T1.Value() - T2.Value()) * 1440.0 + 0.5));
}

void DecodeLocalDate(platform::TDateTime D, int& Year, int& Month, int& Day)
{
    const QCalendar::YearMonthDay parts = LocalCalendar().partsFromDate(D.ToQDate());
    Year = parts.year;
    Month = parts.month;
    Day = parts.day;
}

platform::TDateTime EncodeLocalDate(int Year, int Month, int Day)
{
    const QDate date = LocalCalendar().dateFromParts(Year, Month, Day);
    // Parts that name no day in the calendar, such as 30 February in the Gregorian one, raise
    // instead of rolling over.
    if (!date.isValid())
        throw platform::EConvertError(QStringLiteral("Invalid date: %1-%2-%3").arg(Year).arg(Month).arg(Day));
    return platform::TDateTime::FromQDate(date);
}

int LocalDaysInMonth(int Year, int Month)
{
    return LocalCalendar().daysInMonth(Month, Year);
}

platform::TDateTime MaliBaslangicTarihi(int StartMonth)
{
    const int start = StartMonthOf(StartMonth);
    int year = 0;
    int month = 0;
    int day = 0;
    DecodeLocalDate(WorkingDate(), year, month, day);
    // With a start month of 4, an entry date in February 2024 gives 1 April 2023, and one in May
    // 2024 gives 1 April 2024.
    return EncodeLocalDate(month < start ? year - 1 : year, start, 1);
}

platform::TDateTime MaliBitisTarihi(int StartMonth)
{
    const int start = StartMonthOf(StartMonth);
    int year = 0;
    int month = 0;
    int day = 0;
    DecodeLocalDate(WorkingDate(), year, month, day);
    const int endMonth = start == 1 ? 12 : start - 1;
    // With a start month of 4, May 2024 ends in March 2025 and February 2024 in March 2024. A
    // start month of 1 ends in month 12 of the same year.
    const int endYear = start != 1 && month >= start ? year + 1 : year;
    return EncodeLocalDate(endYear, endMonth, LocalDaysInMonth(endYear, endMonth));
}

bool FixTwoDigitYear(platform::TDateTime& D)
{
    if (D.IsZero())
        return false;
    const int year = D.Year();
    if (year < 1 || year > 1899)
        return false;
    if (ShowVorelkMesaj(MesajGetir(ReadShortYearAgain), MessageKind::Question) != AnswerYes)
        return false;
    // The century puts the year at most CenturyWindow years before the current one.
    const int current = QDate::currentDate().year();
    const int twoDigits = year % 100;
    int full = current - current % 100 + twoDigits;
    // In 2024 the window runs from 1974 to 2073: 30 stays 2030, while 80 first gives 2080 and
    // drops to 1980. In 2060 it starts at 2010, so 5 first gives 2005 and rises to 2105.
    if (full < current - CenturyWindow)
        full += 100;
    else if (full > current - CenturyWindow + 99)
        full -= 100;
    const double time = D.Value() - std::trunc(D.Value());
    D = platform::TDateTime(platform::TDateTime::FromDate(full, D.Month(), D.Day()).Value() + time);
    return true;
}

} // namespace core
