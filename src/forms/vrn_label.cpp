/*
 * Shows a caption and, while the link is enabled, behaves like a hyperlink. Entering the label
 * underlines it and sets a hand cursor, leaving it undoes both, and a double click signals
 * OnVrnlinkExecute before it runs VrnFormLink.
 */
#include "forms/vrn_label.h"

#include "platform/ui/handler_guard.h"

namespace forms {

TVrnLabel::TVrnLabel(QWidget* parent) : QLabel(parent) {}

void TVrnLabel::SetCaption(const QString& caption)
{
    struct DirectionBack {
        QWidget& label;
        Qt::LayoutDirection saved;
        // Tells an explicitly set direction from an inherited one. Setting an inherited direction
        // back as a value would stop the label from following its parent.
        bool wasSet;
        ~DirectionBack()
        {
            if (wasSet)
                label.setLayoutDirection(saved);
            else
                label.unsetLayoutDirection();
        }
    } back{*this, layoutDirection(), testAttribute(Qt::WA_SetLayoutDirection)};
    setLayoutDirection(Qt::LeftToRight);
    setText(caption);
}

void TVrnLabel::SetVrnFormLinkEnabled(bool enabled)
{
    linkEnabled_ = enabled;
    // Needed when the mouse is over the label, because leaveEvent no longer removes the underline
    // once the flag is off.
    if (!enabled)
        Underline(false);
}

void TVrnLabel::Underline(bool on)
{
    QFont shown = font();
    shown.setUnderline(on);
    setFont(shown);
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TVrnLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    if (linkEnabled_)
        Underline(true);
}

void TVrnLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    if (linkEnabled_)
        Underline(false);
}

void TVrnLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    if (!linkEnabled_ || !isSignalConnected(QMetaMethod::fromSignal(&TVrnLabel::OnVrnlinkExecute)))
        return;
    platform::ui::Guarded([this] {
        emit OnVrnlinkExecute(this);
        if (VrnFormLink)
            VrnFormLink();
    });
}

} // namespace forms
