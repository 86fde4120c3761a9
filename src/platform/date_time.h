// TDateTime: a day number counted from 30 December 1899, with the time of day as its fraction.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <compare>

namespace platform {

class TDateTime {
public:
    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double value) : value_(value) {}

    // Day 0, 30 December 1899: a date that was never set, where a field defaults to zero.
    static constexpr double ZeroValue = 0.0;
    // Day 2, 1 January 1900: what the server stores for an empty date text.
    static constexpr double ServerEmptyValue = 2.0;
    // 1 January of the year 1: the framework's empty date, read for NULL and written as NULL.
    static constexpr double EmptyValue = -693594.0;

    static constexpr TDateTime Zero() { return TDateTime(ZeroValue); }
    static constexpr TDateTime ServerEmpty() { return TDateTime(ServerEmptyValue); }
    static constexpr TDateTime Empty() { return TDateTime(EmptyValue); }

    // Builds a date; an impossible date raises EConvertError.
    static TDateTime FromDate(int year, int month, int day);
    static TDateTime FromDateTime(int year, int month, int day, int hour, int minute, int second, int msec = 0);
    static TDateTime FromQDate(const QDate& date);
    static TDateTime FromQDateTime(const QDateTime& dateTime);
    static TDateTime Now();
    static TDateTime Today();
    // Whether the date exists in the Gregorian calendar.
    static bool IsValidDate(int year, int month, int day);

    constexpr double Value() const { return value_; }
    bool IsEmpty() const { return value_ == EmptyValue; }
    bool IsZero() const { return value_ == ZeroValue; }

    QDate ToQDate() const;
    QDateTime ToQDateTime() const;
    TDateTime DatePart() const;
    double TimePart() const;
    int Year() const;
    int Month() const;
    int Day() const;
    // 1 = Sunday ... 7 = Saturday.
    int DayOfWeek() const;
    void Decode(int& year, int& month, int& day) const;
    void DecodeTime(int& hour, int& minute, int& second, int& msec) const;

    TDateTime AddDays(double days) const { return TDateTime(value_ + days); }
    TDateTime AddMonths(int months) const;

    // "YYYY-MM-DD HH:MM:SS", as the command line prints dates.
    QString ToIsoText() const;

    friend constexpr auto operator<=>(TDateTime a, TDateTime b) { return a.value_ <=> b.value_; }
    friend constexpr bool operator==(TDateTime a, TDateTime b) { return a.value_ == b.value_; }

private:
    double value_ = 0.0;
};

} // namespace platform
