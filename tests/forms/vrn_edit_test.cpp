/*
 * Checks the edit control by sending it real key strokes inside a form fixture and reading back
 * its text, number and focus. AddEdit makes an edit of a given kind, and the fixture's Type and
 * guard then play the user who fills it in and moves on. Much of the behaviour hangs on leaving a
 * field: that is when a range is checked, a value remembered and the decimals filled up. So the
 * order of typing and MoveFocus calls in a test is part of what it checks.
 */
#include "forms/vrn_edit.h"

#include "form_fixture.h"

#include <QLabel>

using namespace forms;
using forms_test::FormFixture;

namespace {

// The comma flag switches the grouping of thousands and does not set a separator: with it 12000
// shows as 12.000, without it as 12000.
TVrnEdit* AddEdit(FormFixture& f, const QString& name, TTypeOfField kind, bool comma = false, int decimals = 0)
{
    auto* edit = f.Add<TVrnEdit>(name);
    edit->SetTypeOfField(kind);
    edit->SetComma(comma);
    edit->SetDecimal(decimals);
    return edit;
}

} // namespace

TEST(VrnEdit, RendersGroupedNumbersWhileTyping)
{
    FormFixture f;
    TVrnEdit* amount = AddEdit(f, "edtTutar", TTypeOfField::taDouble, true, 2);
    TVrnEdit* plain = AddEdit(f, "edtMiktar", TTypeOfField::taDouble);
    TVrnEdit* whole = AddEdit(f, "edtAdet", TTypeOfField::taInteger);
    f.Show();

    f.Type(amount, QStringLiteral("1234"));
    EXPECT_EQ(amount->text(), QStringLiteral("1.234"));
    QTest::keyClicks(amount, QStringLiteral(",567,"));
    // Traced: the comma and 56 are taken, the 7 would be a third decimal, and the last comma a
    // second separator.
    EXPECT_EQ(amount->text(), QStringLiteral("1.234,56")) << "a third decimal and a second separator are dropped";
    EXPECT_DOUBLE_EQ(amount->AsFloat(), 1234.56);

    amount->SetText(QStringLiteral("12"));
    // The plus key stands for three zeros, so 12 becomes 12000 and is grouped at once.
    QTest::keyClick(amount, Qt::Key_Plus);
    EXPECT_EQ(amount->text(), QStringLiteral("12.000"));

    f.Type(plain, QStringLiteral("12+"));
    EXPECT_EQ(plain->text(), QStringLiteral("12000"));
    // Traced: 1 is taken, the minus is refused because it is not first, 2 is taken, the plus, the
    // a, the point and the comma are refused, and 3 is taken.
    f.Type(whole, QStringLiteral("1-2+a.,3"));
    EXPECT_EQ(whole->text(), QStringLiteral("123")) << "no sign after the first place, no decimals, no letters";
    whole->clear();
    QTest::keyClicks(whole, QStringLiteral("--5"));
    // The first minus is a sign; the second is no longer in the first place and is dropped.
    EXPECT_EQ(whole->text(), QStringLiteral("-5"));
}

TEST(VrnEdit, AByteOutOfRangeCannotBeLeft)
{
    FormFixture f;
    TVrnEdit* byte = AddEdit(f, "edtGun", TTypeOfField::taByte);
    TVrnEdit* next = AddEdit(f, "edtSonra", TTypeOfField::taString);
    f.Show();

    f.Type(byte, QStringLiteral("300"));
    // The click has to fail as a whole: the button must not run, and the focus must stay on the
    // field with the bad value.
    QTest::mouseClick(f.ok, Qt::LeftButton);
    EXPECT_EQ(f.okClicks, 0);
    EXPECT_EQ(QApplication::focusWidget(), byte);
    EXPECT_FALSE(f.guard->MoveFocus(next));
    EXPECT_TRUE(f.display.shown.isEmpty()) << "a silent abort";

    // 255 is the largest value a byte holds, so the same move now succeeds.
    byte->SetText(QStringLiteral("255"));
    EXPECT_TRUE(f.guard->MoveFocus(next));
}

TEST(VrnEdit, RemembersTheLastValue)
{
    FormFixture f;
    TVrnEdit* code = AddEdit(f, "edtKod", TTypeOfField::taString);
    TVrnEdit* number = AddEdit(f, "edtSayi", TTypeOfField::taInteger);
    TVrnEdit* after = AddEdit(f, "edtSon", TTypeOfField::taString);
    f.Show();

    QTest::keyClick(code, Qt::Key_Escape);
    EXPECT_EQ(code->text(), QString()) << "nothing remembered yet";
    f.Type(code, QStringLiteral("A1"));
    f.Type(number, QStringLiteral("7"));
    // Leaving the field stores its value; from here on 7 is the number's remembered value.
    f.guard->MoveFocus(after);
    f.Type(code, QStringLiteral("xyz"));
    // The xyz was never left, so the value remembered is still A1 and Escape brings it back.
    QTest::keyClick(code, Qt::Key_Escape);
    EXPECT_EQ(code->text(), QStringLiteral("A1"));

    f.Type(number, QStringLiteral("9"));
    QTest::keyClick(number, Qt::Key_Escape);
    EXPECT_EQ(number->text(), QStringLiteral("9")) << "Escape restores nothing in a numeric edit";
    // In a numeric edit Ctrl+Right does what Escape does in a text edit: the 9 that was never left
    // gives way to 7.
    QTest::keyClick(number, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(number->text(), QStringLiteral("7"));
    // The focus is compared after pending events have run, so a move that is queued by the key
    // still counts.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), after) << "Ctrl+Right moves on";

    // A blank text leaves the remembered value alone.
    code->clear();
    f.guard->MoveFocus(code);
    // The field is entered and left while blank, the one step that could overwrite A1.
    f.guard->MoveFocus(after);
    EXPECT_EQ(code->LastValue(), platform::Variant(QStringLiteral("A1")));
}

TEST(VrnEdit, ShowsTheUsersDecimalsForItsKind)
{
    // Runs the same steps for both display settings: one fills up to 5,00 on leaving, the other
    // drops decimals that are zero and shows 5.
    for (const auto& [display, unfocused] :
         {std::pair{TQJDOndalikTipi::notTamGoster, "5,00"}, std::pair{TQJDOndalikTipi::notSifirGosterme, "5"}}) {
        FormFixture f;
        forms::TQJDVal counts{};
        // The counts are indexed by the kind of number, so this gives amounts two decimals and
        // leaves the other kinds at zero.
        counts[static_cast<int>(TQJDType::ndstTutar)] = 2;
        f.session.counts = counts;
        f.session.display = display;
        TVrnEdit* amount = AddEdit(f, "edtTutar", TTypeOfField::taDouble, true);
        amount->SetQJDType(TQJDType::ndstTutar);
        TVrnEdit* other = AddEdit(f, "edtDiger", TTypeOfField::taString);
        f.Show();
        // AddEdit had set 0 decimals; the kind given afterwards replaces that with the user's 2.
        EXPECT_EQ(amount->Decimal(), 2);

        f.Type(amount, QStringLiteral("5"));
        // While the field has the focus the text stays as typed. The decimals are filled up on
        // leaving.
        EXPECT_EQ(amount->text(), QStringLiteral("5"));
        f.guard->MoveFocus(other);
        EXPECT_EQ(amount->text(), QString::fromLatin1(unfocused));
    }
}

TEST(VrnEdit, ReadOnlySwallowsTypingAndTheLabelFollowsEnabled)
{
    FormFixture f;
    auto* label = f.Add<QLabel>("edtKod_L");
    // The label edtKod_L belongs to this edit although its name ends in __1: that suffix is not
    // counted when the two are matched.
    TVrnEdit* first = AddEdit(f, "edtKod__1", TTypeOfField::taString);
    f.Show();
    first->SetReadOnly(true);
    // Read-only stops the user's keys, not the program: SetText still changes the text.
    first->SetText(QStringLiteral("ab"));
    f.guard->MoveFocus(first);
    QTest::keyClicks(first, QStringLiteral("cd"));
    QTest::keyClick(first, Qt::Key_Backspace);
    // Moves the cursor in front of the text, since Delete at the end would have nothing to remove
    // and would prove nothing.
    QTest::keyClick(first, Qt::Key_Home);
    QTest::keyClick(first, Qt::Key_Delete);
    EXPECT_EQ(first->text(), QStringLiteral("ab"));

    first->setEnabled(false);
    EXPECT_FALSE(label->isEnabled());
    first->setEnabled(true);
    EXPECT_TRUE(label->isEnabled());
}
