/*
 * An edit for a two-digit month that answers date questions by joining the typed month to the year
 * and day of a reference date. SetDateValue sets that date and writes its month as text, Loaded
 * does so with today when no text was given, and DoExit accepts or refuses what was typed. The
 * reading methods take the month from the text at the moment of the call, while leaving the edit
 * does not move the reference date.
 */
#include "forms/month_code_edit.h"

#include "core/text_helpers.h"
#include "forms/local_calendar.h"
#include "platform/number_text.h"
#include "platform/ui/control_properties.h"

namespace forms {

using platform::TDateTime;

TVorelkAyKodu::TVorelkAyKodu(QWidget* parent) : TVrnEdit(parent)
{
    ApplyFixedSettings();
    if (!CurrentControlSession().IsRightToLeft())
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TVorelkAyKodu::ApplyFixedSettings()
{
    // Applied in the constructor and again after the inherited Loaded, so that settings made in
    // between do not last.
    SetTypeOfField(TTypeOfField::taByte);
    SetMaxLength(2);
    SetQJDType(TQJDType::ndstNone);
    SetDecimal(0);
    SetComma(false);
}

QSize TVorelkAyKodu::sizeHint() const
{
    // Room for two digits, in whatever font the form uses.
    QSize size = TVrnEdit::sizeHint();
    // Three digits' width leaves one digit to spare, and two thirds of the height is added for the
    // frame.
    size.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")) + 2 * frameGeometry().height() / 3);
    return size;
}

void TVorelkAyKodu::Loaded()
{
    TVrnEdit::Loaded();
    ApplyFixedSettings();
    const QString shown = TVrnEdit::Text().trimmed();
    // A text equal to the object name counts as not given. The base Text() is named because this
    // class hides it with one that returns -1.
    if (shown.isEmpty() || shown == objectName())
        SetDateValue(CurrentControlSession().Today());
}

void TVorelkAyKodu::SetDateValue(TDateTime date)
{
    internalDate_ = date.Value() > 0 ? date : CurrentControlSession().Today();
    // March is kept and shown as "03", which DoExit restores when a typed text is refused.
    lastMonth_ = core::KarakterDoldur(QString::number(LocalMonth(internalDate_)), 2, QLatin1Char('0'));
    setText(lastMonth_);
}

void TVorelkAyKodu::DoExit()
{
    TVrnEdit::DoExit();
    const QString typed = TVrnEdit::Text().trimmed();
    if (!IsMonthText(typed)) {
        setText(lastMonth_);
        selectAll();
        CurrentControlSession().Beep();
        // Abort must not return, or the refused text would be stored as the last month below.
        platform::Abort();
    }
    lastMonth_ = typed;
}

int TVorelkAyKodu::TypedMonth() const
{
    return static_cast<int>(platform::StrToInt(TVrnEdit::Text().trimmed()));
}

int TVorelkAyKodu::AsTextMonthCode() const
{
    return TypedMonth();
}

int TVorelkAyKodu::AsDBMonthCode() const
{
    return LocalMonthToDBMonth(TypedMonth());
}

int TVorelkAyKodu::AsMonthCode() const
{
    if (!CurrentControlSession().IsPersianCalendar())
        return TypedMonth();
    // In the Persian calendar the result is the month in which the typed month's first day falls:
    // month 1 begins in March and gives 3. A date that can't be built gives 0.
    const TDateTime first = EncodeLocalDate(LocalYear(internalDate_), TypedMonth(), 1);
    return first.Value() > 0 ? first.Month() : 0;
}

int TVorelkAyKodu::AsTextYearCode() const
{
    return LocalYear(internalDate_);
}

int TVorelkAyKodu::AsYearCode() const
{
    return internalDate_.Year();
}

int TVorelkAyKodu::AsTextDayCode() const
{
    return LocalDay(internalDate_);
}

int TVorelkAyKodu::AsDayCode() const
{
    // The reference day is cut to the length of the typed month: day 31 with April typed gives 30
    // in the Gregorian calendar.
    return std::min(LastDayOfLocalMonth(LocalYear(internalDate_), TypedMonth()), internalDate_.Day());
}

TDateTime TVorelkAyKodu::AsFirstDayDateOfMonth() const
{
    return EncodeLocalDate(LocalYear(internalDate_), TypedMonth(), 1);
}

TDateTime TVorelkAyKodu::AsLastDayDateOfMonth() const
{
    const int year = LocalYear(internalDate_);
    const int month = TypedMonth();
    return EncodeLocalDate(year, month, LastDayOfLocalMonth(year, month));
}

} // namespace forms
