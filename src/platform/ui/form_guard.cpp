#include "platform/ui/form_guard.h"

#include "platform/ui/handler_guard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace platform::ui {

namespace {

const char* const GuardProperty = "palsoFormGuard";
const char* const StandInProperty = "palsoStandInFor";
const char* const AbandonsProperty = "palsoAbandons";

bool Abandons(const QWidget* widget)
{
    return widget && widget->property(AbandonsProperty).toBool();
}

QObject* StandInFor(const QWidget* widget)
{
    return widget ? widget->property(StandInProperty).value<QObject*>() : nullptr;
}

// Focus that moves to a pop-up or the menu bar is no user's step from one control to another.
bool IsControlChange(int reason)
{
    switch (static_cast<Qt::FocusReason>(reason)) {
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason: return false;
    default: return true;
    }
}

} // namespace

FormGuard::FormGuard(QWidget* form) : QObject(form), form_(form)
{
    form_->setProperty(GuardProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    qApp->installEventFilter(this);
}

FormGuard::~FormGuard()
{
    qApp->removeEventFilter(this);
}

FormGuard* FormGuard::Of(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    return qobject_cast<FormGuard*>(widget->window()->property(GuardProperty).value<QObject*>());
}

void FormGuard::SetStandIn(QWidget& standIn, QWidget* control)
{
    standIn.setProperty(StandInProperty, QVariant::fromValue(static_cast<QObject*>(control)));
}

void FormGuard::SetAbandons(QWidget& control)
{
    control.setProperty(AbandonsProperty, true);
}

bool FormGuard::MoveFocus(QWidget* control)
{
    lastLeaveRefused_ = false;
    control->setFocus(Qt::TabFocusReason);
    return !lastLeaveRefused_ && QApplication::focusWidget() == control;
}

bool FormGuard::Belongs(const QObject* watched) const
{
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget && widget->window() == form_;
}

bool FormGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusOut:
        if (!Belongs(watched))
            return false;
        return OnFocusOut(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
    case QEvent::FocusIn:
        if (!Belongs(watched))
            return false;
        return OnFocusIn(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
    case QEvent::KeyPress:
        if (!Belongs(watched))
            return false;
        return OnKey(static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        if (!Belongs(watched))
            return false;
        return OnMouse(*event);
    default: return false;
    }
}

bool FormGuard::Leave(QWidget* control, int reason, bool controlSawFocusOut)
{
    auto* aware = dynamic_cast<FocusAware*>(control);
    lastLeaveRefused_ = false;
    if (!aware) {
        current_ = nullptr;
        return true;
    }
    try {
        aware->LeaveControl();
        current_ = nullptr;
        return true;
    } catch (...) {
        lastLeaveRefused_ = true;
        // A click moved the focus: the press that follows must not act on what was clicked.
        cancelClick_ = reason == Qt::MouseFocusReason;
        restoreTarget_ = control;
        passTargetFocusIn_ = controlSawFocusOut;
        control->setFocus(Qt::OtherFocusReason);
        restoreTarget_ = nullptr;
        ShowCurrentException();
        return false;
    }
}

bool FormGuard::OnFocusOut(QWidget* control, int reason)
{
    if (restoreTarget_)
        return true; // the focus passes through its successor only for a moment
    QWidget* next = QApplication::focusWidget();
    if (!IsControlChange(reason) || !next || next == control || next->window() != form_)
        return false; // the control stays the form's current one
    if (current_ && current_ != control)
        return false;
    if (StandInFor(next) == control) {
        current_ = next; // still editing the same control
        return false;
    }
    if (Abandons(next))
        return false; // the control stays the form's current one until another is entered
    // The control does not see itself left when it refuses.
    return !Leave(control, reason, false);
}

bool FormGuard::OnFocusIn(QWidget* control, int reason)
{
    if (restoreTarget_)
        return !(control == restoreTarget_ && passTargetFocusIn_);
    if (control == current_ || Abandons(control))
        return false; // back from another window or a pop-up, or on the way out of the form
    // The focus came back to the form on another control than the one it left: that one is left now. A form on
    // its way out (closed, so no longer shown) is given up, and nothing of it is checked any more.
    if (current_ && current_->window() == form_ && form_->isVisible() && !Leave(current_, reason, true))
        return true;
    current_ = control;
    if (auto* aware = dynamic_cast<FocusAware*>(control))
        Guarded([aware] { aware->EnterControl(); });
    return false;
}

bool FormGuard::OnKey(QWidget* receiver, QKeyEvent& event)
{
    // A key that the control ignores travels up to its parents; the form sees it once, for its first receiver.
    QWidget* first = QApplication::focusWidget();
    if (receiver != (first ? first : form_))
        return false;
    auto* preview = dynamic_cast<KeyPreview*>(form_);
    if (!preview)
        return false;
    bool consumed = false;
    if (!Guarded([&] { consumed = preview->PreviewKey(event); }))
        return true; // a key whose handling failed goes no further
    return consumed;
}

bool FormGuard::OnMouse(QEvent& event)
{
    if (event.type() == QEvent::MouseButtonRelease) {
        return std::exchange(swallowRelease_, false);
    }
    if (!cancelClick_)
        return false;
    cancelClick_ = false;
    swallowRelease_ = true;
    return true;
}

} // namespace platform::ui
