/*
 * Marks the focused control, or its companion label, with the session's focus colour and restores
 * the previous one. Each focus change within the form undoes the old colouring, reports the move,
 * and then saves and sets the new colours. Only one saved colour exists, so restoring has to come
 * before saving.
 */
#include "forms/focus_colouring.h"

#include "forms/companion_label.h"
#include "forms/control_session.h"
#include "platform/ui/handler_guard.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTimer>

namespace forms {

FocusColouring::FocusColouring(QWidget& form)
    : QObject(&form), form_(form), focusColor_(CurrentControlSession().FocusColor())
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Focus going to another window or to nothing is ignored, so the last control keeps its
        // colour meanwhile.
        if (now && now->window() == &form_)
            platform::ui::Guarded([this, now] { Changed(now); });
    });
}

bool FocusColouring::ColoursItself(const QWidget& control)
{
    return qobject_cast<const QCheckBox*>(&control) || qobject_cast<const QRadioButton*>(&control);
}

QWidget* FocusColouring::LabelOf(const QWidget& control)
{
    auto* group = qobject_cast<QGroupBox*>(control.parentWidget());
    if (group && qobject_cast<const QRadioButton*>(&control))
        return FindCompanionLabel(*group);
    return FindCompanionLabel(control);
}

void FocusColouring::SetTextColour(QWidget& widget, const QColor& colour)
{
    QPalette colours = widget.palette();
    colours.setColor(widget.foregroundRole(), colour);
    widget.setPalette(colours);
}

void FocusColouring::Changed(QWidget* now)
{
    QWidget* old = myControl_;
    // On return to the same control, going on would report a move that did not happen.
    if (old == now)
        return;
    if (old) {
        if (ColoursItself(*old))
            SetTextColour(*old, oldColor_);
        if (QWidget* label = LabelOf(*old))
            SetTextColour(*label, oldColor_);
    }
    // The first change has no earlier control, so the new one is passed as both.
    if (OnChangedFocus && eventsOn_)
        OnChangedFocus(old ? old : now, now);
    myControl_ = now;
    if (!now)
        return;
    // One colour is saved: the label's when both are coloured, and both get it back.
    if (ColoursItself(*now)) {
        oldColor_ = now->palette().color(now->foregroundRole());
        SetTextColour(*now, focusColor_);
    }
    if (QWidget* label = LabelOf(*now)) {
        oldColor_ = label->palette().color(label->foregroundRole());
        SetTextColour(*label, focusColor_);
    }
}

void FocusColouring::RequestFocus(QWidget* control)
{
    QPointer<QWidget> target = control;
    // The move waits for the event loop, and the control may be destroyed by then, which the
    // QPointer shows.
    QTimer::singleShot(0, this, [this, target] {
        // Silences OnChangedFocus for this move; the colours still change.
        eventsOn_ = false;
        if (target && target->isEnabled() && target->isVisible() && target->focusPolicy() != Qt::NoFocus &&
            !target->hasFocus())
            target->setFocus(Qt::OtherFocusReason);
        eventsOn_ = true;
    });
}

} // namespace forms
