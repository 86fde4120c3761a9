/*
 * Checks how dates and times are written with patterns and read back from typed text. Format
 * settings passed to each call decide the order of day and month, the separators and the names, so
 * the same text can be valid under one and refused under another. The Try functions answer with an
 * empty optional where the plain ones throw EConvertError, and the tables mostly use the former.
 */
#include "platform/date_text.h"
#include "platform/exceptions.h"

#include "support/qt_printers.h"
#include <QDate>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Shortens the tables; the parts left out are zero, so a date alone means midnight.
TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0)
{
    return TDateTime::FromDateTime(year, month, day, hour, minute, second, msec);
}

} // namespace

TEST(DateText, FormatsWithPatterns)
{
    const TFormatSettings tr = TFormatSettings::Turkish();
    const TFormatSettings en = TFormatSettings::English();
    const TDateTime afternoon = At(2024, 3, 5, 14, 7, 9, 5);
    // The slash in a pattern stands for the settings' date separator, so d/m/yy gives 5.3.24 in
    // Turkish. An mm after an hour means minutes. A marker switches to the twelve-hour clock: 14
    // becomes 02 with ÖS, while am/pm is written as the pattern spells it. Pattern c drops the
    // time at midnight, and an empty pattern behaves the same way.
    const struct {
        QString pattern;
        TDateTime value;
        const TFormatSettings& settings;
        QString expected;
    } cases[] = {
        {"dd.mm.yyyy hh:nn:ss", afternoon, tr, "05.03.2024 14:07:09"},
        {"d/m/yy", afternoon, tr, "5.3.24"},
        {"yyyy-mm-dd", afternoon, en, "2024-03-05"},
        {"dddd d mmmm yyyy", afternoon, tr, "Salı 5 Mart 2024"},
        {"ddd, mmm d", afternoon, en, "Tue, Mar 5"},
        {"hh:mm", afternoon, tr, "14:07"},
        {"h:nn am/pm", afternoon, tr, "2:07 pm"},
        {"hh AMPM", afternoon, tr, "02 ÖS"},
        {"\"Tarih:\" yyyy 'saat' h", afternoon, tr, "Tarih: 2024 saat 14"},
        {"s.z zzz", afternoon, tr, "9.5 005"},
        {"c", afternoon, tr, "05.03.2024 14:07:09"},
        {"c", At(2024, 3, 5), tr, "05.03.2024"},
        {"ddddd", afternoon, en, "3/5/2024"},
        {"t", afternoon, en, "2:07 PM"},
        {"", At(2026, 12, 31), tr, "31.12.2026"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.pattern, c.value, c.settings), c.expected) << c.pattern.toStdString();
}

TEST(DateText, ReadsDatesInTheOrderOfTheShortFormat)
{
    const TFormatSettings tr = TFormatSettings::Turkish();
    const TFormatSettings en = TFormatSettings::English();
    TFormatSettings iso = TFormatSettings::Invariant();
    // Taken from the clock because a text without a year, such as 31.12., gets the current one.
    const int thisYear = QDate::currentDate().year();
    // 05.03.2024 and 3/5/2024 are both 5 March, each in its own settings. The separator must be
    // the right one, the day must exist, and neither a lone number nor trailing letters are
    // accepted.
    const struct {
        QString text;
        const TFormatSettings& settings;
        std::optional<TDateTime> expected;
    } cases[] = {
        {"05.03.2024", tr, At(2024, 3, 5)}, {" 5.3.2024 ", tr, At(2024, 3, 5)}, {"31.12.", tr, At(thisYear, 12, 31)},
        {"1.2", tr, At(thisYear, 2, 1)},    {"3/5/2024", en, At(2024, 3, 5)},   {"2024-03-05", iso, At(2024, 3, 5)},
        {"30.02.2024", tr, std::nullopt},   {"05/03/2024", tr, std::nullopt},   {"5", tr, std::nullopt},
        {"abc", tr, std::nullopt},          {"5.3.2024x", tr, std::nullopt},    {"", tr, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TryStrToDate(c.text, c.settings), c.expected) << c.text.toStdString();
    EXPECT_THROW(StrToDate("32.01.2024", tr), EConvertError);

    // A two-digit year lands at most the window's years before the current year.
    TFormatSettings window = tr;
    window.TwoDigitYearCenturyWindow = 50;
    // With a window of 50 in 2024, 75 is read as 1975, 49 years back, but 73 would be 51 years
    // back and becomes 2073. The arg call pads to two digits, so 5 is written 05.
    const int twoDigits = (thisYear - 49) % 100;
    EXPECT_EQ(StrToDate(QStringLiteral("1.1.%1").arg(twoDigits, 2, 10, QLatin1Char('0')), window).Year(),
              thisYear - 49);
    EXPECT_EQ(StrToDate(QStringLiteral("1.1.%1").arg((thisYear - 51) % 100, 2, 10, QLatin1Char('0')), window).Year(),
              thisYear - 51 + 100);
}

TEST(DateText, ReadsTimesAloneAndAfterADate)
{
    const TFormatSettings tr = TFormatSettings::Turkish();
    const TFormatSettings en = TFormatSettings::English();
    // A time alone is a fraction of a day: 14:30 is 14.5 / 24. A bare hour is accepted with its
    // marker, as in 2 ÖS, but not after a date without one. Midnight is 12:00 AM; 24:00 and 13:00
    // PM are refused.
    const struct {
        QString text;
        const TFormatSettings& settings;
        std::optional<TDateTime> expected;
    } cases[] = {
        {"05.03.2024 14:07", tr, At(2024, 3, 5, 14, 7)},
        {"05.03.2024 14:07:09,250", tr, At(2024, 3, 5, 14, 7, 9, 250)},
        {"3/5/2024 2:07:09 PM", en, At(2024, 3, 5, 14, 7, 9)},
        {"12:00 AM", en, TDateTime(0.0)},
        {"14:30", tr, TDateTime(14.5 / 24)},
        {"2 ÖS", tr, TDateTime(14.0 / 24)},
        {"05.03.2024", tr, At(2024, 3, 5)},
        {"24:00", tr, std::nullopt},
        {"13:00 PM", en, std::nullopt},
        {"05.03.2024 14", tr, std::nullopt},
        {"14:61", tr, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto value = TryStrToDateTime(c.text, c.settings);
        // Stops the test on a mismatch, so the expected value below is read only when it exists.
        ASSERT_EQ(value.has_value(), c.expected.has_value()) << c.text.toStdString();
        if (value) {
            // The tolerance is in days: 1e-9 is about 0.09 milliseconds, enough for rounding in
            // the fractions but less than one millisecond.
            EXPECT_NEAR(value->Value(), c.expected->Value(), 1e-9) << c.text.toStdString();
        }
    }
    EXPECT_THROW(StrToTime("x", tr), EConvertError);
    // Before the epoch the time counts forward from the day, in the stored value's own way.
    EXPECT_EQ(TryStrToDateTime("29.12.1899 06:00", tr)->ToIsoText(), "1899-12-29 06:00:00");
}
