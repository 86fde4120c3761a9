#include "platform/ui/form_guard.h"

#include "platform/ui/handler_guard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace platform::ui {

namespace {

const char* const GuardProperty = "palsoFormGuard";

// Focus that moves because a window was activated or a pop-up opened or closed is no user's step from one
// control to another.
bool IsControlChange(int reason)
{
    switch (static_cast<Qt::FocusReason>(reason)) {
    case Qt::ActiveWindowFocusReason:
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
        if (restoring_)
            return true; // the control never knew it had lost the focus
        OnFocusIn(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
        return false;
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

bool FormGuard::OnFocusOut(QWidget* control, int reason)
{
    if (restoring_)
        return true; // the focus went to the refusing control's successor only for a moment
    auto* aware = dynamic_cast<FocusAware*>(control);
    QWidget* next = QApplication::focusWidget();
    if (!aware || !IsControlChange(reason) || !next || next == control || next->window() != form_)
        return false;
    lastLeaveRefused_ = false;
    try {
        aware->LeaveControl();
        return false;
    } catch (...) {
        lastLeaveRefused_ = true;
        // A click moved the focus: the press that follows must not act on what was clicked.
        cancelClick_ = reason == Qt::MouseFocusReason;
        restoring_ = true;
        control->setFocus(Qt::OtherFocusReason);
        restoring_ = false;
        ShowCurrentException();
        return true; // the control does not see itself left either
    }
}

void FormGuard::OnFocusIn(QWidget* control, int reason)
{
    auto* aware = dynamic_cast<FocusAware*>(control);
    if (aware && IsControlChange(reason))
        Guarded([aware] { aware->EnterControl(); });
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
