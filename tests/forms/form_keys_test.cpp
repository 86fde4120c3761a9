/*
 * Checks what a form does with keys that its key preview sees, and the focus colours and clipboard
 * commands that go with it. KeyForm passes each previewed key to FormKeyDown together with a
 * recorder that stands in for the host, so a test can read which actions were asked for.
 * KeyFixture shows such a form with two edits under a stub session and focuses the first. The
 * tests then send keys and look at the text, the focus, the form's visibility or the recorded
 * calls.
 */
#include "forms/focus_colouring.h"
#include "forms/form_keys.h"
#include "forms/vrn_edit.h"

#include "form_fixture.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace forms;

namespace {

// Writes down the host actions in the order they were asked for. The answer about the main form is
// the same for every widget.
struct RecordingActions : FormKeyActions {
    QStringList calls;
    bool mainForm = false;
    void DesktopShortcut(int kind, int key) override { calls << QStringLiteral("shortcut %1 %2").arg(kind).arg(key); }
    void CtrlShiftKey() override { calls << QStringLiteral("ctrl+shift"); }
    void FunctionKeyF4() override { calls << QStringLiteral("F4"); }
    bool IsMainForm(const QWidget&) const override { return mainForm; }
};

// A form that hands its keys to the framework's key table.
class KeyForm : public QWidget, public platform::ui::KeyPreview {
public:
    RecordingActions actions;
    QString className = QStringLiteral("TFrmTest");
    // The class name is read anew for each key, so a test can change it between two keys.
    bool PreviewKey(QKeyEvent& event) override { return FormKeyDown(*this, className, event, actions); }
};

struct KeyFixture {
    forms_test::TestSession session;
    // Comes before the form, so the stub session is already installed when the form and its edits
    // are built.
    ControlSession* previous = SetControlSession(&session);
    KeyForm form;
    platform::ui::FormGuard* guard = new platform::ui::FormGuard(&form);
    QVBoxLayout* layout = new QVBoxLayout(&form);
    TVrnEdit* code = new TVrnEdit(&form);
    TVrnEdit* next = new TVrnEdit(&form);

    KeyFixture()
    {
        layout->addWidget(code);
        layout->addWidget(next);
        form.show();
        QApplication::setActiveWindow(&form);
        // An ASSERT cannot be used in a constructor, since it returns from the function; a failure
        // here is recorded and the test runs on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        code->setFocus(Qt::TabFocusReason);
    }
    ~KeyFixture() { SetControlSession(previous); }
};

} // namespace

TEST(FormKeys, CtrlEnterPadsTheActiveControlWithZeros)
{
    // The padding fills up to five digits, so 42 becomes 00042, and a longer number such as 123456
    // is neither padded nor cut. Each pair gets a new form with an empty edit.
    for (const auto& [typed, padded] : {std::pair{"42", "00042"}, std::pair{"123456", "123456"}}) {
        KeyFixture f;
        QTest::keyClicks(f.code, QString::fromLatin1(typed));
        QTest::keyClick(f.code, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(f.code->text(), QString::fromLatin1(padded));
    }
    KeyFixture f;
    QTest::keyClicks(f.code, QStringLiteral("42"));
    QTest::keyClick(f.code, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.code->text(), QStringLiteral("42")) << "Shift with Ctrl decides, and lists no Enter";
    f.form.actions.calls.removeDuplicates(); // the modifier keys themselves arrive with Ctrl and Shift down too
    EXPECT_EQ(f.form.actions.calls, QStringList{QStringLiteral("ctrl+shift")});
}

TEST(FormKeys, EscapeClosesAnyFormButTheMainForm)
{
    KeyFixture f;
    // The refusals are tried first on the same form, because the last Escape closes it.
    f.form.actions.mainForm = true;
    QTest::keyClick(f.code, Qt::Key_Escape);
    EXPECT_TRUE(f.form.isVisible());
    f.form.actions.mainForm = false;
    // This rule goes by the object name, and it is tested with the main-form answer off so that
    // nothing else can keep the form open.
    f.form.setObjectName(QStringLiteral("FrmKarekodBarkod"));
    QTest::keyClick(f.code, Qt::Key_Escape);
    EXPECT_TRUE(f.form.isVisible()) << "the QR-code form handles no keys";
    f.form.setObjectName(QStringLiteral("FrmTest"));
    QTest::keyClick(f.code, Qt::Key_Escape);
    EXPECT_FALSE(f.form.isVisible());
}

TEST(FormKeys, SendsTheHostItsShortcutsAndMovesOnWithEnter)
{
    KeyFixture f;
    // Alt with a digit arrives as shortcut kind 2 with the Qt key code, not the digit's value.
    QTest::keyClick(f.code, Qt::Key_5, Qt::AltModifier);
    QTest::keyClick(f.code, Qt::Key_F4);
    QTest::keyClick(f.code, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    f.form.actions.calls.removeDuplicates(); // the modifier keys themselves arrive with Ctrl and Shift down too
    // Removing duplicates keeps the first of each, so the order of the calls can still be
    // compared.
    EXPECT_EQ(f.form.actions.calls, (QStringList{QStringLiteral("shortcut 2 %1").arg(Qt::Key_5), QStringLiteral("F4"),
                                                 QStringLiteral("ctrl+shift")}));
    f.form.actions.calls.clear();
    // Only the class name differs from the step before, so it alone silences the key.
    f.form.className = QStringLiteral("TRaporForm");
    QTest::keyClick(f.code, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(f.form.actions.calls.isEmpty()) << "a report window sends no Ctrl+Shift key";

    QTest::keyClick(f.code, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.code) << "Enter moves on only with the session's Enter support";
    struct WithEnter : forms_test::TestSession {
        bool EnterSupport() const override { return true; }
    } enter;
    SetControlSession(&enter);
    QTest::keyClick(f.code, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.next);
    // The local session is destroyed before the fixture, so the global pointer must leave it here.
    SetControlSession(&f.session);
}

TEST(FormKeys, EnterPressesTheFocusedButton)
{
    KeyFixture f;
    auto* button = new QPushButton(QStringLiteral("&Tamam"), &f.form);
    f.layout->addWidget(button);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Return);
    // The click may come after the key event has returned, so the check polls for it. For the same
    // reason the checks that no click came wait 200 ms first.
    QTRY_COMPARE(clicks, 1);
    QTest::keyClick(f.code, Qt::Key_Return);
    QTest::qWait(200);
    EXPECT_EQ(clicks, 1) << "Enter in an edit presses no button";
    button->setEnabled(false);
    QTest::keyClick(button, Qt::Key_Enter);
    QTest::qWait(200);
    EXPECT_EQ(clicks, 1);
}

TEST(FocusColouring, ColoursTheLabelOfTheFocusedControl)
{
    forms_test::FormFixture f;
    // No buddy is set: the label and the radio button have only the stem edtTip of their names in
    // common.
    auto* label = f.Add<QLabel>("edtTip_L");
    auto* radio = f.Add<QRadioButton>("edtTip__2");
    auto* other = f.Add<QLineEdit>("edtDiger");
    auto* colouring = new FocusColouring(f.form);
    colouring->SetFocusColor(Qt::red);
    QList<QWidget*> changes;
    colouring->OnChangedFocus = [&](QWidget* old, QWidget* now) { changes << old << now; };
    // Taken before the form is shown, so it is the colour without any focus.
    const QColor before = label->palette().color(label->foregroundRole());
    f.Show();

    f.guard->MoveFocus(radio);
    EXPECT_EQ(label->palette().color(label->foregroundRole()), QColor(Qt::red));
    EXPECT_EQ(radio->palette().color(radio->foregroundRole()), QColor(Qt::red));
    f.guard->MoveFocus(other);
    EXPECT_EQ(label->palette().color(label->foregroundRole()), before);
    EXPECT_EQ(radio->palette().color(radio->foregroundRole()), before);
    // Each change adds two entries, the old and the new control, so the two moves give at least
    // four. Showing the form may have added some before them, which is why the check looks at the
    // end of the list.
    ASSERT_GE(changes.size(), 4);
    EXPECT_EQ(changes[changes.size() - 2], radio);
    EXPECT_EQ(changes.back(), other);
}

TEST(FormKeys, ClipboardCommandsWorkOnTheWholeText)
{
    KeyFixture f;
    f.code->SetText(QStringLiteral("A-100"));
    // A cursor in the middle and no selection: the commands must still take the whole text.
    // Command 1 copies, 0 cuts, 2 pastes and 3 clears.
    f.code->setCursorPosition(2);
    ClipboardAction(f.form, 1);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("A-100"));
    ClipboardAction(f.form, 0);
    EXPECT_EQ(f.code->text(), QString());
    ClipboardAction(f.form, 2);
    EXPECT_EQ(f.code->text(), QStringLiteral("A-100"));
    ClipboardAction(f.form, 3);
    EXPECT_EQ(f.code->text(), QString());
}

TEST(FormKeys, EscapeOnAnOpenListClosesOnlyTheList)
{
    KeyFixture f;
    auto* list = new QComboBox(&f.form);
    list->addItems({QStringLiteral("FIFO"), QStringLiteral("LIFO")});
    f.layout->addWidget(list);
    // The form is already on screen, so the new child is shown explicitly before it is given the
    // focus.
    list->show();
    ASSERT_TRUE(f.guard->MoveFocus(list));
    list->showPopup();
    ASSERT_TRUE(list->view()->isVisible());
    // The open list has its own view, which gets the first Escape; the second goes to the closed
    // combo box and so reaches the form.
    QTest::keyClick(list->view(), Qt::Key_Escape);
    EXPECT_FALSE(list->view()->isVisible());
    EXPECT_TRUE(f.form.isVisible());
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(f.form.isVisible());
}
