// The character that a key event types, as the framework's key handlers test it (backspace 8, Enter 13, Escape
// 27, Ctrl with a letter 1 to 26), and moving on to the next control.
#pragma once

#include <QChar>
#include <optional>

class QKeyEvent;
class QWidget;

namespace platform::ui {

constexpr char16_t BackspaceChar = 8;
constexpr char16_t EnterChar = 13;
constexpr char16_t EscapeChar = 27;
// Ctrl with a letter types that letter's place in the alphabet.
constexpr char16_t CtrlChar(char letter)
{
    return static_cast<char16_t>(letter - 'A' + 1);
}

// Nothing for a key that types no character (arrows, function keys, Delete, modifiers alone).
std::optional<QChar> TypedCharacter(const QKeyEvent& event);

// Gives the focus to the next control of the window in tab order, as Tab does (the leave step runs and may refuse).
void FocusNextControl(QWidget& from);

} // namespace platform::ui
