#include "platform/format_settings.h"

namespace platform {

TFormatSettings TFormatSettings::Turkish()
{
    TFormatSettings settings;
    settings.ShortMonthNames = {"Oca", "Şub", "Mar", "Nis", "May", "Haz", "Tem", "Ağu", "Eyl", "Eki", "Kas", "Ara"};
    settings.LongMonthNames = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                               "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
    settings.ShortDayNames = {"Paz", "Pzt", "Sal", "Çar", "Per", "Cum", "Cmt"};
    settings.LongDayNames = {"Pazar", "Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi"};
    return settings;
}

TFormatSettings TFormatSettings::English()
{
    TFormatSettings settings;
    settings.DecimalSeparator = QLatin1Char('.');
    settings.ThousandSeparator = QLatin1Char(',');
    settings.DateSeparator = QLatin1Char('/');
    settings.ListSeparator = QLatin1Char(',');
    settings.ShortDateFormat = QStringLiteral("m/d/yyyy");
    settings.LongDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
    settings.ShortTimeFormat = QStringLiteral("h:nn AMPM");
    settings.LongTimeFormat = QStringLiteral("h:nn:ss AMPM");
    settings.TimeAMString = QStringLiteral("AM");
    settings.TimePMString = QStringLiteral("PM");
    settings.ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    settings.LongMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
    settings.ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    settings.LongDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    settings.CurrencyString = QStringLiteral("$");
    settings.CurrencyFormat = 0;
    settings.NegCurrFormat = 0;
    return settings;
}

TFormatSettings TFormatSettings::Invariant()
{
    TFormatSettings settings = English();
    settings.DateSeparator = QLatin1Char('-');
    settings.ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    settings.LongDateFormat = QStringLiteral("yyyy/mm/dd");
    settings.ShortTimeFormat = QStringLiteral("hh:nn");
    settings.LongTimeFormat = QStringLiteral("hh:nn:ss");
    settings.CurrencyString = QStringLiteral("¤");
    return settings;
}

TFormatSettings& FormatSettings()
{
    static TFormatSettings settings = TFormatSettings::Turkish();
    return settings;
}

} // namespace platform
