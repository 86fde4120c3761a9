/*
 * Pins the day count behind TDateTime, where 30 December 1899 is 0 and earlier days are negative,
 * together with its time of day, its refusal of impossible dates and its special empty values.
 */
#include "platform/date_time.h"
#include "platform/exceptions.h"

#include <gtest/gtest.h>

using platform::TDateTime;

TEST(DateTime, CountsDaysFromTheEpochBothWays)
{
    const struct {
        int year, month, day;
        double value;
    } cases[] = {{1899, 12, 30, 0}, {1900, 1, 1, 2}, {1, 1, 1, -693593}, {2024, 2, 29, 45351}, {1899, 12, 29, -1}};
    for (const auto& c : cases) {
        const TDateTime date = TDateTime::FromDate(c.year, c.month, c.day);
        EXPECT_EQ(date.Value(), c.value) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(date.Year(), c.year);
        EXPECT_EQ(date.Month(), c.month);
        EXPECT_EQ(date.Day(), c.day);
    }
}

TEST(DateTime, KeepsTheTimeOfDayAndRefusesImpossibleDates)
{
    const TDateTime noon = TDateTime::FromDateTime(2026, 12, 31, 10, 30, 15);
    EXPECT_EQ(noon.ToIsoText(), QStringLiteral("2026-12-31 10:30:15"));
    EXPECT_EQ(noon.DatePart(), TDateTime::FromDate(2026, 12, 31));
    EXPECT_THROW(TDateTime::FromDate(2026, 2, 30), platform::EConvertError);
    // Hour 24 is refused, not rolled over to the next day.
    EXPECT_THROW(TDateTime::FromDateTime(2026, 1, 1, 24, 0, 0), platform::EConvertError);
}

TEST(DateTime, NamesItsThreeEmptyValues)
{
    EXPECT_TRUE(TDateTime::Empty().IsEmpty());
    // One day before 1 January of year 1, which is -693593, so no date from year 1 onwards can be
    // mistaken for the empty value.
    EXPECT_EQ(TDateTime::Empty().Value(), -693594.0);
    EXPECT_EQ(TDateTime::ServerEmpty(), TDateTime::FromDate(1900, 1, 1));
    EXPECT_TRUE(TDateTime::Zero().IsZero());
}
