#include "forms/desktop_theme.h"

#include "forms/string_grid.h"
#include "forms/vrn_label.h"
#include "platform/ui/control_properties.h"
#include "platform/ui/handler_guard.h"
#include "platform/ui/visual_style.h"

#include <QApplication>
#include <QCheckBox>
#include <QLocale>
#include <QWidget>
#include <algorithm>

namespace forms {

namespace {

const QString PlainStyle = QStringLiteral("Windows");
const QString ExemptKeyword = QStringLiteral("-999");
const QString HelpKeyword = QStringLiteral("HelpKeyword");
const QString Caption = QStringLiteral("Caption");
const QString Glyph = QStringLiteral("Glyph");
constexpr int CheckBoxShift = 3;
// Marks a check box that the desktop rule has moved.
constexpr const char* CheckBoxRuleApplied = "palsoDesktopCheckBoxMoved";

QFont DesktopFont(QFont font, const QString& name)
{
    font.setFamily(name);
    font.setPointSize(DesktopFontPointSize);
    font.setPixelSize(DesktopFontPixelSize);
    return font;
}

bool ClassIs(const QObject& component, std::initializer_list<const char*> names)
{
    const QString className = platform::ui::ControlClassName(component);
    for (const char* name : names)
        if (className == QLatin1String(name))
            return true;
    return false;
}

// A linked label keeps the desktop face whatever the style paints, and the picture rules leave it alone.
void LabelRule(TVrnLabel& label)
{
    if (!label.VrnFormLinkEnabled())
        return;
    SetThemeExempt(label);
    label.setFont(DesktopFont(label.font(), DesktopFontName));
}

} // namespace

bool DesktopStyleActive()
{
    const QString style = platform::ui::ActiveVisualStyle();
    return !style.isEmpty() && style != PlainStyle;
}

bool ThemeExempt(const QObject& control)
{
    return platform::ui::HasProperty(control, HelpKeyword) &&
           platform::ui::ReadProperty(control, HelpKeyword).ToString() == ExemptKeyword;
}

void SetThemeExempt(QObject& control)
{
    if (platform::ui::CanWriteProperty(control, HelpKeyword))
        platform::ui::WriteProperty(control, HelpKeyword, ExemptKeyword);
}

void ApplyFontRule(QWidget& control, const QString& fontName)
{
    if (ThemeExempt(control))
        return;
    // The control's own font goes, so that it follows its parent's.
    control.setFont(QFont());
    if (!fontName.isEmpty() && control.font().family() != fontName)
        control.setFont(DesktopFont(control.font(), fontName));
}

void ChangeUIFont(QWidget& parent, const QString& fontName)
{
    for (QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        ChangeUIFont(*child, fontName);
        ApplyFontRule(*child, fontName);
    }
}

void ApplyDesktopFont(QWidget& form)
{
    form.setFont(DesktopFont(form.font(), DesktopFontName));
    QApplication::setFont(DesktopFont(QApplication::font("QMenu"), form.font().family()), "QMenu");
    ChangeUIFont(form, DesktopFontName);
}

void SetDesktopPropertyRules(QObject& component, bool forceUpperCase)
{
    if (!forceUpperCase || !platform::ui::CanWriteProperty(component, Caption))
        return;
    const QString caption = platform::ui::ReadProperty(component, Caption).ToString();
    platform::ui::WriteProperty(component, Caption, QLocale().toUpper(caption));
}

bool SetDesktopPropertyRules(QObject& component, const QString& propertyName, const QString& value)
{
    if (ThemeExempt(component) || !platform::ui::CanWriteProperty(component, propertyName))
        return false;
    platform::ui::WriteProperty(component, propertyName, value);
    return true;
}

void SetDesktopCheckBoxPropertyRules(QWidget& checkBox)
{
    // The pass runs at every show of the form; the box moves at the first only, so that a form shown again keeps
    // its boxes where they were.
    if (checkBox.property(CheckBoxRuleApplied).toBool())
        return;
    if (platform::ui::HasProperty(checkBox, Caption) &&
        platform::ui::ReadProperty(checkBox, Caption).ToString().trimmed().isEmpty())
        return;
    checkBox.setProperty(CheckBoxRuleApplied, true);
    QRect bounds = checkBox.geometry();
    bounds.setLeft(bounds.left() - CheckBoxShift);
    checkBox.setGeometry(bounds);
    // A laid-out box keeps the room the rule gives it when its layout places it again, and never less than its
    // caption needs: a box on a page not yet shown still has the default geometry, narrower than its caption.
    checkBox.setMinimumWidth(std::max(bounds.width(), checkBox.sizeHint().width()));
}

void ApplyDesktopRules(const std::vector<QObject*>& components, bool forceUpperCase)
{
    for (QObject* component : components) {
        platform::ui::Guarded([&] {
            if (auto* label = qobject_cast<TVrnLabel*>(component); label && ClassIs(*label, {"TVrnLabel"}))
                LabelRule(*label);
            else if (ClassIs(*component, {"TTabSheet"}))
                SetDesktopPropertyRules(*component, forceUpperCase);
            else if (auto* grid = qobject_cast<TStrGrid*>(component))
                grid->ApplyBestFit();
            else if (auto* box = qobject_cast<QWidget*>(component); box && ClassIs(*box, {"TCheckBox", "TDBCheckBox"}))
                SetDesktopCheckBoxPropertyRules(*box);
            else if (!ClassIs(*component, {"TTimerSpeedButton", "TZXBBitBtn"}))
                SetDesktopPropertyRules(*component, Glyph, QString());
        });
    }
}

} // namespace forms
