// TFormatSettings: the separators, date and time patterns, names and currency rules of number and date texts.
#pragma once

#include <QString>
#include <array>

namespace platform {

struct TFormatSettings {
    QChar DecimalSeparator = QLatin1Char(',');
    QChar ThousandSeparator = QLatin1Char('.');
    QChar DateSeparator = QLatin1Char('.');
    QChar TimeSeparator = QLatin1Char(':');
    QChar ListSeparator = QLatin1Char(';');
    // Date and time patterns: d dd ddd dddd, m mm mmm mmmm, yy yyyy, h hh, n nn, s ss, z zzz, am/pm, "/" for
    // the date separator and ":" for the time separator, text in quotes; letters in either case.
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString LongDateFormat = QStringLiteral("d mmmm yyyy dddd");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    QString TimeAMString = QStringLiteral("ÖÖ");
    QString TimePMString = QStringLiteral("ÖS");
    std::array<QString, 12> ShortMonthNames;
    std::array<QString, 12> LongMonthNames;
    std::array<QString, 7> ShortDayNames; // Sunday first
    std::array<QString, 7> LongDayNames;
    // Currency: the symbol, where it stands (0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"), the negative form (0 "($1)",
    // 1 "-$1", 5 "-1$", 8 "-1 $" and the others of the same table) and the decimals.
    QString CurrencyString = QStringLiteral("TL");
    int CurrencyFormat = 3;
    int NegCurrFormat = 8;
    int CurrencyDecimals = 2;
    // A two-digit year is read in the century that puts it at most this many years before the current year; 0
    // reads it in the current century.
    int TwoDigitYearCenturyWindow = 50;

    // Turkish regional settings, the process default.
    static TFormatSettings Turkish();
    // English (United States) regional settings.
    static TFormatSettings English();
    // Culture-free settings: "." decimals, "," grouping, dates as "yyyy-mm-dd".
    static TFormatSettings Invariant();
};

// The process-wide settings that every text conversion without its own settings uses. A session sets them once
// at its start on the main thread; other threads only read them, or take a copy.
TFormatSettings& FormatSettings();

} // namespace platform
