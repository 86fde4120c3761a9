// The desktop theme: the face and the rules by control class that forms take while a visual style other than
// the plain one is active, and the font rule that languages and the menu-font switch also apply.
#pragma once

#include <QString>
#include <vector>

class QObject;
class QWidget;

namespace forms {

inline const QString DesktopFontName = QStringLiteral("Verdana");
// 8 points, 11 pixels high.
constexpr int DesktopFontPointSize = 8;
constexpr int DesktopFontPixelSize = 11;

// Whether a visual style other than "Windows" is active.
bool DesktopStyleActive();

// A control whose help keyword is "-999" keeps its font and picture under the theme.
bool ThemeExempt(const QObject& control);
void SetThemeExempt(QObject& control);

// The font rule for one control: it takes its parent's font, then, when that has another face, `fontName` in the
// desktop size. Nothing for an exempt control or an empty name.
void ApplyFontRule(QWidget& control, const QString& fontName);
// The font rule over every child control of `parent`, at all levels, a child's own children before it.
void ChangeUIFont(QWidget& parent, const QString& fontName);
// Sets the desktop face on the form and the menus; then the font rule over its controls.
void ApplyDesktopFont(QWidget& form);

// Upper-cases the component's caption while `forceUpperCase` is on; otherwise changes nothing.
void SetDesktopPropertyRules(QObject& component, bool forceUpperCase);
// Gives the named property the value when the component has it and is not exempt; false when it did not.
bool SetDesktopPropertyRules(QObject& component, const QString& propertyName, const QString& value);
// A check box with a caption (or none at all) moves three pixels left and grows three wider.
void SetDesktopCheckBoxPropertyRules(QWidget& checkBox);

// The per-class rules over the components of a shown form (collected as the theme pass collects them).
void ApplyDesktopRules(const std::vector<QObject*>& components, bool forceUpperCase);

} // namespace forms
