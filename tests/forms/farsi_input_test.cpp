/*
 * Checks the conversion between Gregorian and Persian date texts, and the overlay that shows and
 * edits a date control in the Persian calendar. PersianForm sets up a masked date edit between two
 * other edits, under a session that asks for that calendar. Entering the date edit opens the
 * overlay's own input; leaving it converts the text back into the control before the focus goes
 * on, and a text that cannot be converted holds the focus. The control keeps the Gregorian text
 * throughout. Session and format settings are global, so both are put back afterwards.
 */
#include "forms/farsi_input.h"
#include "forms/local_calendar.h"
#include "forms/mask_edit.h"
#include "platform/format_settings.h"

#include "form_fixture.h"

using namespace forms;

namespace {

struct PersianSession : forms_test::TestSession {
    bool IsPersianCalendar() const override { return true; }
    bool IsRightToLeft() const override { return true; }
};

struct PersianForm {
    // Declared first, so the copy is taken before the constructor body changes the global
    // settings.
    platform::TFormatSettings savedFormat = platform::FormatSettings();
    forms_test::FormFixture f;
    PersianSession session;
    TVrnMaskEdit* first = nullptr;
    TVrnMaskEdit* date = nullptr;
    QLineEdit* next = nullptr;
    TFarsiInput* overlay = nullptr;
    int exits = 0;

    PersianForm()
    {
        // The slash in the format stands for DateSeparator, so dates read 21.03.2024. Both
        // settings must be in place before the edit mask is made from them.
        platform::FormatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        platform::FormatSettings().DateSeparator = QLatin1Char('.');
        SetControlSession(&session);
        first = f.Add<TVrnMaskEdit>("edtIlk");
        date = f.Add<TVrnMaskEdit>("edtTarih");
        date->SetEditMask(SessionDateEditMask());
        next = f.Add<QLineEdit>("edtSonra");
        QObject::connect(date, &TVrnMaskEdit::Exited, [this] { ++exits; });
        f.Show();
        overlay = new TFarsiInput(*date);
    }
    ~PersianForm()
    {
        // The Persian session is destroyed before the fixture, so the fixture's session goes back
        // in first; the fixture's destructor then restores the one before it.
        SetControlSession(&f.session);
        platform::FormatSettings() = savedFormat;
    }
};

} // namespace

TEST(LocalCalendar, ConvertsPersianDatesBothWays)
{
    PersianSession session;
    ControlSession* previous = SetControlSession(&session);
    platform::TFormatSettings saved = platform::FormatSettings();
    platform::FormatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    platform::FormatSettings().DateSeparator = QLatin1Char('.');
    // The Persian year 1403 began on 20 March 2024, so 21 March is its second day and 15.01.1403
    // is 3 April.
    EXPECT_EQ(StrDateToStrFarsi(QStringLiteral("21.03.2024")), QStringLiteral("02.01.1403"));
    EXPECT_EQ(StrFarsiToDate(QStringLiteral("15.01.1403")), platform::TDateTime::FromDate(2024, 4, 3));
    EXPECT_THROW(StrFarsiToDate(QStringLiteral("40.01.1403")), platform::EConvertError);
    EXPECT_TRUE(CanBeFarsiDate(QStringLiteral("21.03.2024")));
    EXPECT_FALSE(CanBeFarsiDate(QString()));
    EXPECT_FALSE(CanBeFarsiDate(QStringLiteral("21.03.99")));
    platform::FormatSettings() = saved;
    SetControlSession(previous);
}

TEST(FarsiInput, ShowsAndTakesTheLocalDate)
{
    PersianForm p;
    p.date->setText(QStringLiteral("21.03.2024"));
    // The painted text has a leading blank that the text of the input lacks.
    EXPECT_EQ(p.overlay->ShownText(), QStringLiteral(" 02.01.1403"));

    p.f.guard->MoveFocus(p.date);
    ASSERT_TRUE(p.overlay->Editing());
    EXPECT_EQ(QApplication::focusWidget(), p.overlay->DateInput());
    EXPECT_EQ(p.overlay->DateInput()->text(), QStringLiteral("02.01.1403"));
    EXPECT_EQ(p.overlay->ShownText(), QString());

    p.overlay->DateInput()->setText(QStringLiteral("15.01.1403"));
    QTest::keyClick(p.overlay->DateInput(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), p.next) << "Tab goes on from where the control stands";
    EXPECT_FALSE(p.overlay->Editing());
    EXPECT_EQ(p.date->text(), QStringLiteral("03.04.2024"));
    EXPECT_EQ(p.exits, 1) << "the control's own exit handler runs once";
    EXPECT_EQ(p.overlay->ShownText(), QStringLiteral(" 15.01.1403"));
    EXPECT_EQ(p.date->focusPolicy(), Qt::StrongFocus);
}

TEST(FarsiInput, KeepsTheUserOnADateItCannotConvert)
{
    PersianForm p;
    EXPECT_EQ(p.overlay->ShownText(), QString()) << "a blank date is not painted over";
    p.f.guard->MoveFocus(p.date);
    p.overlay->DateInput()->setText(QStringLiteral("40.01.1403"));
    // The failed conversion is reported through the exception display and the move is refused, so
    // the control's exit handler does not run.
    EXPECT_FALSE(p.f.guard->MoveFocus(p.next));
    EXPECT_EQ(QApplication::focusWidget(), p.overlay->DateInput());
    ASSERT_EQ(p.f.display.shown.size(), 1);
    EXPECT_TRUE(p.f.display.shown[0].startsWith(QStringLiteral("EConvertError")));
    EXPECT_EQ(p.exits, 0);
}
