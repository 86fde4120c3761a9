// LocalizationConvert and DataCheck: dates in the session's calendar (Persian for the culture of Iran, else
// Gregorian), their texts, parts and period boundaries, database months, and the checks of typed texts.
#pragma once

#include "platform/date_time.h"

#include <QString>
#include <cstdint>

namespace core {

bool IsFarsiCulture();
bool IsEgyptCulture();

// Checks of typed texts against the current format settings; they answer with a bool and leave any
// message to the caller.
class DataCheck {
public:
    static bool IsWellFormedDate(const QString& Data);
    // Reads the date as well as checking it, so a caller need not parse the text twice.
    static bool IsDate(const QString& Data, platform::TDateTime& DateData);
    static bool IsDate(const QString& Data);
    static bool IsFloat(const QString& Data);
    static bool IsInteger(const QString& Data);
    static platform::TDateTime GetZeroDate() { return platform::TDateTime::Empty(); }
    // An exact comparison with the marker value, not a test for "0 or less" as in
    // IsItTrueLocalDate.
    static bool IsZeroDate(platform::TDateTime ADate) { return ADate.Value() == platform::TDateTime::EmptyValue; }
};

// Stateless: every member is static and the calendar comes from the current session, so a local
// text must be read back under the same culture that wrote it.
class LocalizationConvert {
public:
    static QString StrDateToStrFarsi(const QString& NormalDate);
    static platform::TDateTime StrFarsiToDate(const QString& FarsiDate);

    static QString DateToLocalStr(platform::TDateTime ADate);
    static QString DBDateToLocalStr(const QString& DBDate);
    static QString GetLocalDayFromDateTime(platform::TDateTime ADate);
    static QString GetLocalMonthFromDateTime(platform::TDateTime ADate);
    static QString GetLocalYearFromDateTime(platform::TDateTime ADate);
    // The parts go into the places of the short date format; the result is empty when one is out
    // of range.
    static QString EnCodeToFarsiDate(const QString& FarsiYear, const QString& FarsiMonth, const QString& FarsiDay);
    // 0 when the parts form no date; never raises.
    static platform::TDateTime EnCodeToLocalDate(const QString& LYear, const QString& LMonth, const QString& LDay);
    static bool IsItTrueLocalDate(const QString& LYear, const QString& LMonth, const QString& LDay);
    // A cheap test of a typed text by position and range; true does not promise that the date
    // exists.
    static bool CanBeFarsiDate(const QString& DateStr);
    static bool IsFarsiDay(const QString& Data);
    static bool IsFarsiMonth(const QString& Data);
    static bool IsFarsiYear(const QString& Data);

    // The month conversions change nothing unless the session's culture is that of Iran.
    static std::uint8_t FarsiMonthToDBMonth(std::uint8_t AMonth);
    static std::uint8_t DBMonthToFarsiMonth(std::uint8_t AMonth);
    static std::uint8_t FarsiDateToDBMonth(const QString& AFarsiDate);
    static std::uint8_t DateToDBMonth(platform::TDateTime ADate);

    static platform::TDateTime GetFirstDayDateOfMonth(platform::TDateTime ADate);
    static platform::TDateTime GetLastDayDateOfMonth(platform::TDateTime ADate);
    static platform::TDateTime GetFirstDayDateofYear(platform::TDateTime ADate);
    static platform::TDateTime GetLastDayDateOfYear(platform::TDateTime ADate);
    // The terms are the quarters of the session's year: months 1 to 3, 4 to 6, 7 to 9 and 10 to
    // 12. ADate only selects the year, so 20 November 2024 gives 1 January 2024 here in a
    // Gregorian session. In an Iranian session the first term starts at Persian month 1, which is
    // database month 4.
    static platform::TDateTime GetFirstDayOfFirstTerm(platform::TDateTime ADate)
    {
        return GetFirstDayDateofYear(ADate);
    }
    static platform::TDateTime GetLastDayOfFirstTerm(platform::TDateTime ADate) { return LastDayOfMonth(ADate, 3); }
    static platform::TDateTime GetFirstDayOfSecondTerm(platform::TDateTime ADate) { return FirstDayOfMonth(ADate, 4); }
    static platform::TDateTime GetLastDayOfSecondTerm(platform::TDateTime ADate) { return LastDayOfMonth(ADate, 6); }
    static platform::TDateTime GetFirstDayOfThirdTerm(platform::TDateTime ADate) { return FirstDayOfMonth(ADate, 7); }
    static platform::TDateTime GetLastDayOfThirdTerm(platform::TDateTime ADate) { return LastDayOfMonth(ADate, 9); }
    static platform::TDateTime GetFirstDayOfFourthTerm(platform::TDateTime ADate) { return FirstDayOfMonth(ADate, 10); }
    // The fourth term ends with the year, so the varying length of the last Persian month is
    // already handled there.
    static platform::TDateTime GetLastDayOfFourthTerm(platform::TDateTime ADate) { return GetLastDayDateOfYear(ADate); }
    // Keeps the local year and month of ADate and replaces the day.
    static platform::TDateTime RecodeLocalDate_Day(platform::TDateTime ADate, std::uint8_t ADay);

    // Both arguments are parts in the session's calendar; the overload below derives them from a
    // date.
    static std::int32_t GetLastDayOfMonth(const QString& LYear, const QString& LMonth);
    static std::int32_t GetLastDayOfMonth(platform::TDateTime ADate);

private:
    // The month here is a local month number from 1 to 12, not a database month.
    static platform::TDateTime FirstDayOfMonth(platform::TDateTime ADate, int month);
    static platform::TDateTime LastDayOfMonth(platform::TDateTime ADate, int month);
};

} // namespace core
