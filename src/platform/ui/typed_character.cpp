/*
 * Reduces a key event to the single character that key handlers compare with, and passes the focus
 * along the window's tab order. Neither function keeps any state.
 */
#include "platform/ui/typed_character.h"

#include <QKeyEvent>
#include <QWidget>

namespace platform::ui {

std::optional<QChar> TypedCharacter(const QKeyEvent& event)
{
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    switch (key) {
    case Qt::Key_Backspace: return QChar(BackspaceChar);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(EnterChar);
    case Qt::Key_Escape: return QChar(EscapeChar);
    default: break;
    }
    // AltGr arrives as Ctrl with Alt on Windows, so that pair falls through to the event's text;
    // Ctrl+C alone gives 3.
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier)) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return QChar(static_cast<char16_t>(key - Qt::Key_A + 1));
        return std::nullopt;
    }
    const QString text = event.text();
    if (text.isEmpty() || !text.front().isPrint())
        return std::nullopt;
    return text.front();
}

void FocusNextControl(QWidget& from)
{
    // The chain is a ring: reaching `from` again means no candidate, and the focus stays.
    for (QWidget* next = from.nextInFocusChain(); next && next != &from; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisible() &&
            next->window() == from.window()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace platform::ui
