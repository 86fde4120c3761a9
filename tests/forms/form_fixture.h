// A shown, active form with the framework's guard, a recording exception display and a session stub.
#pragma once

#include "core/messages.h"
#include "family/bridge_library.h"
#include "forms/control_session.h"
#include "platform/ui/form_guard.h"
#include "platform/ui/handler_guard.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace forms_test {

// A control session whose answers come from public fields, so a test can change them while the
// form is open, or derive from it to override further questions.
class TestSession : public forms::ControlSession {
public:
    bool Exists() const override { return true; }
    std::optional<forms::TQJDVal> DecimalCounts(const QWidget*) const override { return counts; }
    forms::TQJDOndalikTipi DecimalDisplay(const QWidget*) const override { return display; }
    bool ProgramSwitch(const QString& section, const QString& key) const override
    {
        // A switch is on when the list holds its section and key joined by a slash.
        return switches.contains(section + QLatin1Char('/') + key);
    }
    QString CommonMessage(int number) const override { return QStringLiteral("message %1").arg(number); }
    platform::TDateTime Today() const override { return today; }
    void Beep() const override { ++beeps; }

    std::optional<forms::TQJDVal> counts;
    forms::TQJDOndalikTipi display = forms::TQJDOndalikTipi::notTamGoster;
    QStringList switches;
    bool answerYes = false;
    // A fixed day keeps results independent of the day the tests run.
    platform::TDateTime today = platform::TDateTime::FromDate(2020, 3, 3);
    // Mutable because Beep is const in the interface.
    mutable int beeps = 0;
};

class RecordingDisplay : public platform::ui::ExceptionDisplay {
public:
    QStringList shown;
    // The class name comes first, so a test can check the kind of exception by the start of the
    // text.
    void Show(const QString& className, const QString& message) override { shown << className + ": " + message; }
};

// Controls are added with Add; Show() shows the form and gives the first added control the focus.
struct FormFixture {
    TestSession session;
    RecordingDisplay display;
    forms::ControlSession* previousSession = forms::SetControlSession(&session);
    platform::ui::ExceptionDisplay* previousDisplay = platform::ui::SetExceptionDisplay(&display);
    // The family's message boxes are answered Yes when the session says so, else No.
    bool dialogsSet =
        (family::SetDialogAnswerer([this](const QString&, int) { return session.answerYes ? core::AnswerYes : 7; }),
         true);
    // Declared after the session and the display, so the form and its controls are destroyed while
    // both still exist.
    QWidget form;
    platform::ui::FormGuard* guard = new platform::ui::FormGuard(&form);
    QVBoxLayout* layout = new QVBoxLayout(&form);
    QPushButton* ok = nullptr;
    int okClicks = 0;

    ~FormFixture()
    {
        forms::SetControlSession(previousSession);
        platform::ui::SetExceptionDisplay(previousDisplay);
        // The answerer holds a pointer to this fixture and must not outlive it.
        family::SetDialogAnswerer(nullptr);
    }

    template <typename Control>
    Control* Add(const QString& name)
    {
        // The form is the parent and deletes the control.
        auto* control = new Control(&form);
        control->setObjectName(name);
        layout->addWidget(control);
        return control;
    }

    void Show()
    {
        // The button is added last, so item 0 of the layout is the first control added, or this
        // button when there was none. A second call would add another button.
        ok = Add<QPushButton>(QStringLiteral("btnOk"));
        ok->setText(QStringLiteral("OK"));
        QObject::connect(ok, &QPushButton::clicked, [this] { ++okClicks; });
        form.show();
        QApplication::setActiveWindow(&form);
        // A failure here leaves only this function: the focus is not set, and the calling test
        // goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        layout->itemAt(0)->widget()->setFocus(Qt::TabFocusReason);
    }

    // Enters a control as the user would, and types into it.
    void Type(QWidget* control, const QString& keys)
    {
        guard->MoveFocus(control);
        QTest::keyClicks(control, keys);
    }
};

} // namespace forms_test
