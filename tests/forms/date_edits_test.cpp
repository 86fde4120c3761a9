/*
 * Drives the masked edit and the month code edit by typing, clicks and focus moves, and checks the
 * text, focus and messages that follow. Tests that need a form take it from FormFixture: they add
 * the edit and a neighbour, show the form, and leave the edit through the guard's MoveFocus, whose
 * result tells whether the edit let the focus go. The steps within such a test build on each
 * other, so recorded messages are cleared before the next refusal is checked. The date format and
 * the control session outlive a single test, so whoever replaces one puts it back.
 */
#include "forms/mask_edit.h"
#include "forms/month_code_edit.h"
#include "platform/date_text.h"
#include "platform/format_settings.h"
#include "platform/ui/control_properties.h"

#include "form_fixture.h"

using namespace forms;
using forms_test::FormFixture;
using platform::TDateTime;

namespace {

// Sets the process's short date format for one test.
struct DateFormat {
    // Member initialisers run before the constructor's body, so this copy holds the settings as
    // they were before the format changed.
    platform::TFormatSettings saved = platform::FormatSettings();
    explicit DateFormat(const char* format, char separator)
    {
        platform::FormatSettings().ShortDateFormat = QString::fromLatin1(format);
        platform::FormatSettings().DateSeparator = QLatin1Char(separator);
    }
    ~DateFormat() { platform::FormatSettings() = saved; }
};

} // namespace

TEST(DateMask, FollowsTheShortDateFormatAndSwapsDigitSignsForQt)
{
    const struct {
        const char* format;
        char separator;
        const char* mask;
        const char* qtMask;
    } cases[] = {
        {"dd.mm.yyyy", '.', "!90/90/0000;1;_", "09.09.9999;_"},
        {"d/M/yyyy", '/', "!9/9/0000;1;_", "0/0/9999;_"},
        {"yyyy-mm-dd", '-', "!0000/90/90;1;_", "9999-09-09;_"},
    };
    // The digit signs mean opposite things: in the edit mask 0 is a required digit and 9 an
    // optional one, in a Qt mask it is the reverse. So 90/90/0000 with a dot as separator becomes
    // 09.09.9999; the leading ! and the middle ;1 part are dropped and the blank character stays.
    for (const auto& c : cases) {
        DateFormat format(c.format, c.separator);
        EXPECT_EQ(SessionDateEditMask(), QString::fromLatin1(c.mask)) << c.format;
        EXPECT_EQ(QtInputMask(SessionDateEditMask()), QString::fromLatin1(c.qtMask)) << c.format;
    }
    EXPECT_EQ(QtInputMask(QStringLiteral(">LL-000;0; ")), QStringLiteral(">AA-999; "));
    // The escaped 9 is kept as it is, while the bare N gains a backslash because N is a mask
    // character to Qt. Only the 0 is swapped, and a mask that names no blank character gets the
    // underscore.
    EXPECT_EQ(QtInputMask(QStringLiteral("\\9N0")), QStringLiteral("\\9\\N9;_")) << "literals stay literals";
}

TEST(MaskEdit, AFourDigitYearIsNotCutByATwoDigitDesignMask)
{
    DateFormat format("dd.mm.yyyy", '.');
    TVrnMaskEdit edit;
    // This mask has room for two year digits, so 31.12.2026 would lose its end if
    // UseSessionDateMask did not replace it.
    edit.SetEditMask(QStringLiteral("!99/99/00;1;_"));
    UseSessionDateMask(edit);
    edit.setText(QStringLiteral("31.12.2026"));
    EXPECT_EQ(edit.text(), QStringLiteral("31.12.2026"));
    EXPECT_TRUE(edit.IsDateEdit());
}

TEST(MaskEdit, CompletesAndChecksTheDateWhenLeft)
{
    DateFormat format("dd.mm.yyyy", '.');
    FormFixture f;
    auto* date = f.Add<TVrnMaskEdit>("edtTarih");
    date->SetEditMask(SessionDateEditMask());
    auto* next = f.Add<QLineEdit>("edtSonra");
    f.Show();

    // Blank positions are left out of text(), so an empty date reads as its two separators and not
    // as an empty string.
    f.guard->MoveFocus(next);
    EXPECT_EQ(date->text(), QStringLiteral("..")) << "a blank date may stay blank";
    // A date that must be given is never made up from the clock: a blank one cannot be left.
    date->SetAllowNullDate(false);
    f.guard->MoveFocus(date);
    EXPECT_FALSE(f.guard->MoveFocus(next));
    EXPECT_EQ(date->text(), QStringLiteral(".."));
    EXPECT_EQ(f.display.shown, QStringList{QStringLiteral("EVorelkWarning: message 2578")});
    f.display.shown.clear();

    date->clear();
    f.Type(date, QStringLiteral("12"));
    f.guard->MoveFocus(next);
    EXPECT_EQ(date->text(), QStringLiteral("12.03.2020")) << "a partly typed date is completed from today";
    // Where it must be typed whole, it is refused.
    date->SetCompletesDate(false);
    date->clear();
    f.Type(date, QStringLiteral("12"));
    EXPECT_FALSE(f.guard->MoveFocus(next));
    EXPECT_EQ(f.display.shown, QStringList{QStringLiteral("EVorelkWarning: message 2577")});
    f.display.shown.clear();
    date->SetCompletesDate(true);

    date->clear();
    // The eight digits fill the mask, but February has no 31st. The click on OK is held back too:
    // the focus stays in the date and the button's handler does not run.
    f.Type(date, QStringLiteral("31022020"));
    QTest::mouseClick(f.ok, Qt::LeftButton);
    EXPECT_EQ(f.okClicks, 0);
    EXPECT_EQ(QApplication::focusWidget(), date);
    EXPECT_EQ(f.display.shown, QStringList{QStringLiteral("EVorelkWarning: message 2577")});

    // A year typed short is read again in the two-digit window once the user agrees.
    f.session.answerYes = true;
    date->setText(QStringLiteral("05.06.0026"));
    EXPECT_TRUE(f.guard->MoveFocus(next));
    EXPECT_EQ(date->text(), QStringLiteral("05.06.2026"));
}

TEST(MaskEdit, AChangedTextMustFillItsMaskAndEscapeAbandonsIt)
{
    FormFixture f;
    auto* code = f.Add<TVrnMaskEdit>("edtPlaka");
    code->SetEditMask(QStringLiteral("00 L 000;1;_"));
    auto* next = f.Add<QLineEdit>("edtSonra");
    f.Show();
    EXPECT_TRUE(f.guard->MoveFocus(next)) << "an untouched blank text may be left";
    // Two digits and the letter are given and the last three digits are missing, so the changed
    // text does not fill its mask.
    f.Type(code, QStringLiteral("34A"));
    EXPECT_FALSE(f.guard->MoveFocus(next));
    ASSERT_EQ(f.display.shown.size(), 1);
    EXPECT_TRUE(f.display.shown[0].startsWith(QStringLiteral("EMaskInputError")));
    QTest::keyClick(code, Qt::Key_Escape);
    // The mask's two literal spaces are what remains of a blank text, so the typed part is gone
    // and the edit may be left again.
    EXPECT_EQ(code->text(), QStringLiteral("  "));
    EXPECT_TRUE(f.guard->MoveFocus(next));
    f.Type(code, QStringLiteral("34A123"));
    EXPECT_TRUE(f.guard->MoveFocus(next));
    EXPECT_EQ(code->text(), QStringLiteral("34 A 123"));
}

TEST(MonthCodeEdit, KeepsTheLastAcceptedMonth)
{
    FormFixture f;
    f.session.today = TDateTime::FromDate(2020, 5, 15);
    auto* month = f.Add<TVorelkAyKodu>("edtAy");
    auto* next = f.Add<QLineEdit>("edtSonra");
    f.Show();
    EXPECT_EQ(month->LastMonth(), QStringLiteral("05"));
    EXPECT_EQ(platform::ui::ReadProperty(*month, QStringLiteral("Text")), platform::Variant(-1));

    // The selection lets the typed 13 replace the month. As it is above 12 it is refused with a
    // beep and no message, and 05 comes back selected.
    month->selectAll();
    f.Type(month, QStringLiteral("13"));
    QTest::mouseClick(f.ok, Qt::LeftButton);
    EXPECT_EQ(f.okClicks, 0);
    EXPECT_EQ(QApplication::focusWidget(), month);
    EXPECT_EQ(month->LastMonth(), QStringLiteral("05"));
    EXPECT_EQ(month->selectedText(), QStringLiteral("05"));
    EXPECT_EQ(f.session.beeps, 1);
    EXPECT_TRUE(f.display.shown.isEmpty());

    // The 05 left selected by the refusal is replaced by this digit.
    f.Type(month, QStringLiteral("2"));
    EXPECT_TRUE(f.guard->MoveFocus(next));
    EXPECT_EQ(month->LastMonth(), QStringLiteral("2")) << "not padded";
}

TEST(MonthCodeEdit, GivesTheDaysOfTheTypedMonthAroundItsDate)
{
    TVorelkAyKodu month;
    // The year comes from this date and the month from the text: 2 with a date in 2020 means
    // February of a leap year, hence 29 days, although the date itself is a 31st.
    month.SetDateValue(TDateTime::FromDate(2020, 3, 31));
    month.setText(QStringLiteral("2"));
    EXPECT_EQ(month.AsDayCode(), 29);
    EXPECT_EQ(month.AsLastDayDateOfMonth(), TDateTime::FromDate(2020, 2, 29));
    EXPECT_EQ(month.AsFirstDayDateOfMonth(), TDateTime::FromDate(2020, 2, 1));
    EXPECT_EQ(month.AsYearCode(), 2020);
    EXPECT_EQ(month.AsDBMonthCode(), 2);
    month.setText(QStringLiteral("x"));
    EXPECT_THROW(month.AsMonthCode(), platform::EConvertError);
}

TEST(MonthCodeEdit, CountsPersianMonthsInAPersianSession)
{
    struct Persian : forms_test::TestSession {
        bool IsPersianCalendar() const override { return true; }
    } session;
    // The session lives on this test's stack, so the previous one must be put back before the test
    // ends.
    ControlSession* previous = SetControlSession(&session);
    TVorelkAyKodu month;
    month.SetDateValue(TDateTime::FromDate(2024, 3, 25)); // 5 Farvardin 1403
    EXPECT_EQ(month.LastMonth(), QStringLiteral("01"));
    EXPECT_EQ(month.AsTextYearCode(), 1403);
    month.setText(QStringLiteral("9"));
    EXPECT_EQ(month.AsDBMonthCode(), 12);
    EXPECT_EQ(month.AsMonthCode(), 11) << "1 Azar 1403 is 21 November 2024";
    SetControlSession(previous);
}
