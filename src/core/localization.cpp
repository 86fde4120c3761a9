/*
 * Converts dates between the session's calendar and platform dates, and checks typed texts. Local
 * day, month and year parts are cut from a date text at the places that DD, MM and YYYY have in
 * the short date format, and EnCodeToFarsiDate fills the same places the other way round. The
 * period boundaries are built from such parts through EnCodeToLocalDate, which answers date 0
 * where a conversion fails. The session is read anew on each call, so results follow the session
 * bound at that moment.
 */
#include "core/localization.h"

#include "core/bridges.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "platform/date_text.h"
#include "platform/format_settings.h"
#include "platform/number_text.h"
#include "platform/string_list.h"

#include <array>

namespace core {

namespace {

// The database month of each Persian month.
constexpr std::array<std::uint8_t, 12> DBMonths{4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3};

// With no session bound the answer is false, so the conversions below then work in the Gregorian
// calendar.
bool IranSession()
{
    const TBasisClass* session = CurrentSession();
    return session && session->VorelkCulture() == TVorelkCulture::ncIran;
}

// Asks for the right-to-left flag as well as the culture, so IsFarsiCulture can be false in a
// session whose dates are Persian by IranSession.
bool RightToLeftCulture(TVorelkCulture culture)
{
    const TBasisClass* session = CurrentSession();
    return session && session->RightToLeft() && session->VorelkCulture() == culture;
}

// Upper case lets DD, MM and YYYY be found however the format is written; the positions stay those
// of the format.
QString UpperFormat()
{
    return platform::FormatSettings().ShortDateFormat.toUpper();
}

// The part of a date text at the place of a part of the short date format; raises when the format lacks it.
QString PartAt(const QString& text, const QString& part)
{
    // Works by position only, so the text must be laid out exactly like the format, with
    // zero-padded parts: for DD.MM.YYYY, MM stands at 3 and "15.07.1403" gives "07".
    const QString format = UpperFormat();
    const auto position = format.indexOf(part);
    if (position < 0)
        RaiseWarning(QStringLiteral("Tarih çevirim işleminde hata oluştu\r\n") +
                     platform::FormatSettings().ShortDateFormat + QStringLiteral(" değeri çevrim için uygun değil"));
    return text.mid(position, part.size());
}

// Pads but never cuts: 7 in width 2 gives "07", while 123 in width 2 stays "123".
QString Padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Text that is no integer, or is too large for int, is refused just like a value out of range.
bool IntegerIn(const QString& data, int first, int last)
{
    bool ok = false;
    const int value = data.trimmed().toInt(&ok);
    return ok && value >= first && value <= last;
}

QString LocalYear(platform::TDateTime date)
{
    return LocalizationConvert::GetLocalYearFromDateTime(date);
}

} // namespace

bool IsFarsiCulture()
{
    return RightToLeftCulture(TVorelkCulture::ncIran);
}

bool IsEgyptCulture()
{
    return RightToLeftCulture(TVorelkCulture::ncEgypt);
}

bool DataCheck::IsWellFormedDate(const QString& Data)
{
    // Only the shape is checked: separators become line breaks and there must be three lines, so
    // "a.b.c" passes when the separator is a point. IsDate does the real reading.
    if (Data.trimmed().isEmpty())
        return false;
    QString text = Data;
    text.replace(platform::FormatSettings().DateSeparator, QLatin1Char('\n'));
    platform::TStringList lines;
    lines.SetText(text);
    return lines.Count() == 3;
}

bool DataCheck::IsDate(const QString& Data, platform::TDateTime& DateData)
{
    // The shape test comes first, so a text without three parts never reaches the parser. DateData
    // is written only on success and keeps its old value otherwise.
    if (!IsWellFormedDate(Data))
        return false;
    const auto date = platform::TryStrToDate(Data, platform::FormatSettings());
    if (!date)
        return false;
    DateData = *date;
    return true;
}

bool DataCheck::IsDate(const QString& Data)
{
    platform::TDateTime ignored;
    return IsDate(Data, ignored);
}

bool DataCheck::IsFloat(const QString& Data)
{
    // Thousand separators are dropped wherever they stand, so with a comma as separator "1,234.5"
    // is read as "1234.5".
    QString text = Data;
    text.remove(platform::FormatSettings().ThousandSeparator);
    return platform::TryStrToFloat(text, platform::FormatSettings()).has_value();
}

bool DataCheck::IsInteger(const QString& Data)
{
    // Unlike IsFloat, this accepts no thousand separators, and a number outside the range of int
    // is refused.
    bool ok = false;
    Data.trimmed().toInt(&ok);
    return ok;
}

QString LocalizationConvert::StrDateToStrFarsi(const QString& NormalDate)
{
    // The core:: prefix picks the free function; without it the name would find this member, which
    // would call itself without end.
    return core::StrDateToStrFarsi(NormalDate);
}

platform::TDateTime LocalizationConvert::StrFarsiToDate(const QString& FarsiDate)
{
    return core::StrFarsiToDate(FarsiDate);
}

QString LocalizationConvert::DateToLocalStr(platform::TDateTime ADate)
{
    const QString text = platform::DateToStr(ADate);
    return IranSession() ? StrDateToStrFarsi(text) : text;
}

QString LocalizationConvert::DBDateToLocalStr(const QString& DBDate)
{
    return IranSession() ? StrDateToStrFarsi(DBDate) : DBDate;
}

QString LocalizationConvert::GetLocalDayFromDateTime(platform::TDateTime ADate)
{
    // Both branches give two digits: the Persian day is cut from the padded local text, the
    // Gregorian one is padded here.
    return IranSession() ? PartAt(DateToLocalStr(ADate), QStringLiteral("DD")) : Padded(ADate.Day(), 2);
}

QString LocalizationConvert::GetLocalMonthFromDateTime(platform::TDateTime ADate)
{
    return IranSession() ? PartAt(DateToLocalStr(ADate), QStringLiteral("MM")) : Padded(ADate.Month(), 2);
}

QString LocalizationConvert::GetLocalYearFromDateTime(platform::TDateTime ADate)
{
    return IranSession() ? PartAt(DateToLocalStr(ADate), QStringLiteral("YYYY")) : QString::number(ADate.Year());
}

QString LocalizationConvert::EnCodeToFarsiDate(const QString& FarsiYear, const QString& FarsiMonth,
                                               const QString& FarsiDay)
{
    // A single part out of range makes the whole result a null text. The year must come without
    // blanks, while month and day are trimmed.
    if (!IsFarsiYear(FarsiYear) || !IsFarsiMonth(FarsiMonth) || !IsFarsiDay(FarsiDay))
        return QString();
    QString text = UpperFormat();
    // Each part is looked up afresh in the text already partly filled. A part that the format
    // lacks is skipped silently, whereas PartAt raises. With DD.MM.YYYY, year 1403, month 7 and
    // day 5 give "05.07.1403".
    const auto put = [&text](const QString& part, int value, int width) {
        const auto position = text.indexOf(part, 0, Qt::CaseInsensitive);
        if (position >= 0)
            text.replace(position, part.size(), Padded(value, width));
    };
    put(QStringLiteral("DD"), FarsiDay.trimmed().toInt(), 2);
    put(QStringLiteral("MM"), FarsiMonth.trimmed().toInt(), 2);
    put(QStringLiteral("YYYY"), FarsiYear.trimmed().toInt(), 4);
    return text;
}

platform::TDateTime LocalizationConvert::EnCodeToLocalDate(const QString& LYear, const QString& LMonth,
                                                           const QString& LDay)
{
    bool yearOk = false;
    bool monthOk = false;
    bool dayOk = false;
    const int year = LYear.trimmed().toInt(&yearOk);
    const int month = LMonth.trimmed().toInt(&monthOk);
    const int day = LDay.trimmed().toInt(&dayOk);
    // Checked for both calendars before any conversion; the three integers themselves serve only
    // the Gregorian branch.
    if (!yearOk || !monthOk || !dayOk)
        return platform::TDateTime();
    // Whatever the conversions throw ends as date 0. IsItTrueLocalDate and the probing in
    // GetLastDayOfMonth rely on this, since they ask about impossible days on purpose.
    try {
        if (IranSession())
            return StrFarsiToDate(EnCodeToFarsiDate(LYear, LMonth, LDay));
        return platform::TDateTime::FromDate(year, month, day);
    } catch (...) {
        return platform::TDateTime();
    }
}

bool LocalizationConvert::IsItTrueLocalDate(const QString& LYear, const QString& LMonth, const QString& LDay)
{
    // Date 0 is the failure mark, so a date whose value is 0 or negative does not count as true
    // either.
    return EnCodeToLocalDate(LYear, LMonth, LDay).Value() > 0;
}

bool LocalizationConvert::CanBeFarsiDate(const QString& DateStr)
{
    const TBasisClass* session = CurrentSession();
    bool result = session && session->RightToLeft() && !DateStr.isEmpty();
    // The parts are examined only for the culture of Iran; in another right-to-left session any
    // text that is not empty passes.
    if (result && session->VorelkCulture() == TVorelkCulture::ncIran) {
        const QString format = UpperFormat();
        const auto part = [&](const QString& name, const QString& fallback) {
            const auto position = format.indexOf(name);
            return position < 0 ? fallback : DateStr.mid(position, name.size());
        };
        // The fallbacks of zeros fail the range checks, so a format lacking a part gives false
        // instead of raising. Whether the day exists in that month is not tested.
        result = IsFarsiDay(part(QStringLiteral("DD"), QStringLiteral("00"))) &&
                 IsFarsiMonth(part(QStringLiteral("MM"), QStringLiteral("00"))) &&
                 IsFarsiYear(part(QStringLiteral("YYYY"), QStringLiteral("0000")));
    }
    return result;
}

bool LocalizationConvert::IsFarsiDay(const QString& Data)
{
    return IntegerIn(Data, 1, 31);
}

bool LocalizationConvert::IsFarsiMonth(const QString& Data)
{
    return IntegerIn(Data, 1, 12);
}

bool LocalizationConvert::IsFarsiYear(const QString& Data)
{
    bool ok = false;
    const int value = Data.toInt(&ok);
    // Exactly four characters are needed and 1000 itself is refused, so the accepted years are
    // 1001 to 9999.
    return ok && Data.size() == 4 && value > 1000;
}

std::uint8_t LocalizationConvert::FarsiMonthToDBMonth(std::uint8_t AMonth)
{
    // The range test protects the table index below; a month outside 1 to 12 comes back unchanged.
    // In an Iranian session month 1 gives 4 and month 10 gives 1.
    if (!IranSession() || AMonth < 1 || AMonth > 12)
        return AMonth;
    return DBMonths[AMonth - 1];
}

std::uint8_t LocalizationConvert::DBMonthToFarsiMonth(std::uint8_t AMonth)
{
    if (!IranSession())
        return AMonth;
    // Searches the same table backwards: database month 1 stands at index 9, so the Persian month
    // is 10. Unlike the opposite direction, a month outside 1 to 12 raises here.
    for (std::size_t index = 0; index < DBMonths.size(); ++index)
        if (DBMonths[index] == AMonth)
            return static_cast<std::uint8_t>(index + 1);
    RaiseWarning(QStringLiteral("LocalizationConvert.MonthToFarsiMonth\r\n") + QString::number(AMonth) +
                 QStringLiteral(" ay kodu için çevrim hatası"));
}

std::uint8_t LocalizationConvert::FarsiDateToDBMonth(const QString& AFarsiDate)
{
    // A month part that is no number reads as 0, which FarsiMonthToDBMonth hands back unchanged.
    return FarsiMonthToDBMonth(static_cast<std::uint8_t>(PartAt(AFarsiDate, QStringLiteral("MM")).toInt()));
}

std::uint8_t LocalizationConvert::DateToDBMonth(platform::TDateTime ADate)
{
    return IranSession() ? FarsiDateToDBMonth(DateToLocalStr(ADate)) : static_cast<std::uint8_t>(ADate.Month());
}

std::int32_t LocalizationConvert::GetLastDayOfMonth(const QString& LYear, const QString& LMonth)
{
    // Tries days upward until one forms no date and answers the day before: for February 2023, 29
    // is refused and the result is 28. Year and month must be valid beforehand, because otherwise
    // the first probe already fails and gives 24.
    for (int day = 25; day <= 32; ++day)
        if (!IsItTrueLocalDate(LYear, LMonth, QString::number(day)))
            return day - 1;
    return 31;
}

std::int32_t LocalizationConvert::GetLastDayOfMonth(platform::TDateTime ADate)
{
    return GetLastDayOfMonth(LocalYear(ADate), GetLocalMonthFromDateTime(ADate));
}

platform::TDateTime LocalizationConvert::FirstDayOfMonth(platform::TDateTime ADate, int month)
{
    // The month is counted in the session's calendar, and only the year is taken from ADate.
    return EnCodeToLocalDate(LocalYear(ADate), QString::number(month), QStringLiteral("1"));
}

platform::TDateTime LocalizationConvert::LastDayOfMonth(platform::TDateTime ADate, int month)
{
    const QString year = LocalYear(ADate);
    const QString monthText = QString::number(month);
    return EnCodeToLocalDate(year, monthText, QString::number(GetLastDayOfMonth(year, monthText)));
}

platform::TDateTime LocalizationConvert::GetFirstDayDateOfMonth(platform::TDateTime ADate)
{
    return EnCodeToLocalDate(LocalYear(ADate), GetLocalMonthFromDateTime(ADate), QStringLiteral("1"));
}

platform::TDateTime LocalizationConvert::GetLastDayDateOfMonth(platform::TDateTime ADate)
{
    const QString year = LocalYear(ADate);
    const QString month = GetLocalMonthFromDateTime(ADate);
    // The Persian month length is found by probing; the Gregorian one comes from QDate, so a day
    // in February 2024 gives the 29th.
    if (IranSession())
        return EnCodeToLocalDate(year, month, QString::number(GetLastDayOfMonth(year, month)));
    return EnCodeToLocalDate(year, month, QString::number(ADate.ToQDate().daysInMonth()));
}

platform::TDateTime LocalizationConvert::GetFirstDayDateofYear(platform::TDateTime ADate)
{
    return FirstDayOfMonth(ADate, 1);
}

platform::TDateTime LocalizationConvert::GetLastDayDateOfYear(platform::TDateTime ADate)
{
    // The last Persian month has 29 or 30 days depending on the year, so it is probed, while
    // December always ends on the 31st.
    if (IranSession())
        return LastDayOfMonth(ADate, 12);
    return EnCodeToLocalDate(LocalYear(ADate), QStringLiteral("12"), QStringLiteral("31"));
}

platform::TDateTime LocalizationConvert::RecodeLocalDate_Day(platform::TDateTime ADate, std::uint8_t ADay)
{
    // The day is not clamped: 31 in a month of 30 days gives date 0.
    return EnCodeToLocalDate(LocalYear(ADate), GetLocalMonthFromDateTime(ADate), QString::number(ADay));
}

} // namespace core
