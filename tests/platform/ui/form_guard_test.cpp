/*
 * Drives a shown form with key, mouse and focus events and checks how FormGuard and Guarded treat
 * what the handlers raise. CheckedEdit refuses to be left by throwing from LeaveControl,
 * PreviewForm sees keys before its controls do, and RecordingDisplay takes the place of the
 * display that would show errors. Fixture joins them for the FormGuard tests and puts the earlier
 * display back at the end. The HandlerGuard tests need no form: they call Guarded directly or
 * click a button.
 */
#include "platform/exceptions.h"
#include "platform/ui/form_guard.h"
#include "platform/ui/guarded_application.h"
#include "platform/ui/handler_guard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// An edit that refuses to be left while it holds "bad" (quietly) or "loud" (with a message).
class CheckedEdit : public QLineEdit, public FocusAware {
public:
    using QLineEdit::QLineEdit;
    int entered = 0;
    // Counts accepted leaves: both refusals throw before the increment, so a refused leave keeps
    // the old value.
    int left = 0;
    void EnterControl() override { ++entered; }
    void LeaveControl() override
    {
        if (text() == QLatin1String("bad"))
            platform::Abort();
        if (text() == QLatin1String("loud"))
            throw platform::EConvertError(QStringLiteral("not a date"));
        ++left;
    }
};

class RecordingDisplay : public ExceptionDisplay {
public:
    // Holds one "Class: message" entry per call, so comparing the whole list also catches an error
    // shown twice.
    QStringList shown;
    void Show(const QString& className, const QString& message) override { shown << className + ": " + message; }
};

class PreviewForm : public QWidget, public KeyPreview {
public:
    QList<int> seen;
    bool PreviewKey(QKeyEvent& event) override
    {
        // Recorded before the throw below, so F9 appears in the list although its handler fails.
        seen << event.key();
        if (event.key() == Qt::Key_F9)
            throw platform::EConvertError(QStringLiteral("failed"));
        return event.key() == Qt::Key_F5;
    }
};

// The form is declared first because the guard and the controls are built with its address. The
// edits and the button are its children, and Qt deletes them with it.
struct Fixture {
    PreviewForm form;
    FormGuard* guard = new FormGuard(&form);
    CheckedEdit* first = new CheckedEdit(&form);
    CheckedEdit* second = new CheckedEdit(&form);
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), &form);
    int clicks = 0;
    RecordingDisplay display;
    ExceptionDisplay* previous = SetExceptionDisplay(&display);

    Fixture()
    {
        auto* layout = new QVBoxLayout(&form);
        // The casts give the braced list one element type; it can't be deduced from two different
        // pointer types.
        for (QWidget* widget : {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(ok)})
            layout->addWidget(widget);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++clicks; });
        form.show();
        QApplication::setActiveWindow(&form);
        // The focus is set after the window is active, since QApplication::focusWidget() reports
        // the focus of the active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        first->setFocus(Qt::TabFocusReason);
    }
    // The destructor body runs before the members go, so the recorder is unhooked before it and
    // then the form are destroyed.
    ~Fixture() { SetExceptionDisplay(previous); }
};

} // namespace

TEST(FormGuard, RefusedLeaveKeepsTheFocusAndCancelsTheClick)
{
    Fixture f;
    f.first->setText(QStringLiteral("bad"));
    // Taken as a baseline, since the fixture's own setFocus has already moved the focus into this
    // edit.
    const int enteredBefore = f.first->entered;

    QTest::keyClick(f.first, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.first);
    EXPECT_EQ(f.second->entered, 0);
    EXPECT_TRUE(f.guard->LastLeaveRefused());

    // The press would first move the focus to the button. As the edit refuses to be left, the
    // click handler must not run either.
    QTest::mouseClick(f.ok, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), f.first);
    EXPECT_EQ(f.clicks, 0);
    EXPECT_EQ(f.first->entered, enteredBefore) << "a refused leave is no new entry";
    EXPECT_TRUE(f.display.shown.isEmpty()) << "the silent abort shows nothing";

    f.first->setText(QStringLiteral("good"));
    QTest::mouseClick(f.ok, Qt::LeftButton);
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(f.first->left, 1);
    // The focus is on the button by now, so this move asks no CheckedEdit for leave and
    // first->left stays at 1.
    EXPECT_TRUE(f.guard->MoveFocus(f.second));
    EXPECT_EQ(f.second->entered, 1);
}

TEST(FormGuard, ShowsOtherFailuresAndIgnoresWindowDeactivation)
{
    Fixture f;
    f.first->setText(QStringLiteral("loud"));
    EXPECT_FALSE(f.guard->MoveFocus(f.second));
    EXPECT_EQ(f.display.shown, QStringList{QStringLiteral("EConvertError: not a date")});

    // Another window taking the focus is no leaving of the control.
    QWidget other;
    auto* otherEdit = new QLineEdit(&other);
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    otherEdit->setFocus();
    // Still the one message from MoveFocus: a second LeaveControl on "loud" would have added
    // another.
    EXPECT_EQ(f.display.shown.size(), 1);
    const int enteredBefore = f.first->entered;
    QApplication::setActiveWindow(&f.form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.form));
    EXPECT_EQ(QApplication::focusWidget(), f.first);
    EXPECT_EQ(f.first->entered, enteredBefore);
}

// A form given up (closed while a control of it refuses to be left) checks nothing more as the focus moves
// through it on its way out: no box speaks for a window that is gone.
TEST(FormGuard, AFormOnItsWayOutChecksNothingMore)
{
    Fixture f;
    f.first->setText(QStringLiteral("loud"));
    // While the form is shown, focus that comes back on another control checks the one it left.
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    // sendEvent delivers the event directly and at once, without moving the real focus, so the
    // same event can be repeated after the form is hidden.
    QApplication::sendEvent(f.second, &in);
    EXPECT_EQ(f.display.shown, QStringList{QStringLiteral("EConvertError: not a date")});
    // Closed, the same focus checks nothing.
    f.display.shown.clear();
    f.form.hide();
    QApplication::sendEvent(f.second, &in);
    EXPECT_TRUE(f.display.shown.isEmpty()) << f.display.shown.join(QLatin1Char('|')).toStdString();
}

TEST(FormGuard, TheFormSeesKeysFirstAndOnce)
{
    Fixture f;
    QTest::keyClick(f.first, Qt::Key_F5);
    QTest::keyClick(f.first, Qt::Key_A);
    QTest::keyClick(f.first, Qt::Key_F9); // raises inside the form's handler: shown, not thrown through Qt
    // One entry per key, although Qt passes a key that the edit ignores on to its parent, which is
    // this same form.
    EXPECT_EQ(f.form.seen, (QList<int>{Qt::Key_F5, Qt::Key_A, Qt::Key_F9}));
    EXPECT_EQ(f.first->text(), QStringLiteral("a"));
    EXPECT_EQ(f.display.shown, QStringList{QStringLiteral("EConvertError: failed")});
}

TEST(HandlerGuard, SwallowsTheSilentAbortAndReportsTheRest)
{
    RecordingDisplay display;
    ExceptionDisplay* previous = SetExceptionDisplay(&display);
    EXPECT_TRUE(Guarded([] {}));
    EXPECT_FALSE(Guarded([] { platform::Abort(); }));
    // An exception from outside the platform's own classes is shown under the name "Exception"
    // with its what() text; a thrown int has no text and gets a fixed one.
    EXPECT_FALSE(Guarded([] { throw std::runtime_error("plain"); }));
    EXPECT_FALSE(Guarded([] { throw 42; }));
    SetExceptionDisplay(previous);
    EXPECT_EQ(display.shown,
              (QStringList{QStringLiteral("Exception: plain"), QStringLiteral("Exception: Unknown exception")}));
}

TEST(HandlerGuard, GuardedSlotsReportWhatTheyRaise)
{
    RecordingDisplay display;
    ExceptionDisplay* previous = SetExceptionDisplay(&display);
    QPushButton button;
    int after = 0;
    ConnectGuarded(&button, &QPushButton::clicked, &button,
                   [](bool) { throw platform::EConvertError(QStringLiteral("in a slot")); });
    // Connected second on purpose: Qt calls slots in the order of connection, so this one runs
    // after the slot that throws.
    QObject::connect(&button, &QPushButton::clicked, [&] { ++after; });
    button.click();
    SetExceptionDisplay(previous);
    EXPECT_EQ(display.shown, QStringList{QStringLiteral("EConvertError: in a slot")});
    EXPECT_EQ(after, 1) << "the other handlers still run";
}
