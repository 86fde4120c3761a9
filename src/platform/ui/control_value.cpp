/*
 * Reads the focused control and writes a chosen value into a control, going through the named
 * property "Text" so that no widget type is tied in here.
 */
#include "platform/ui/control_value.h"

#include "platform/ui/control_properties.h"

#include <QApplication>
#include <QWidget>

namespace platform::ui {

QString GetActiveControlText()
{
    QWidget* control = QApplication::focusWidget();
    if (!control || !HasProperty(*control, QStringLiteral("Text")))
        return QString();
    return ReadProperty(*control, QStringLiteral("Text")).ToString();
}

int SetControlValue(QWidget* control, const QString& text)
{
    if (!control || !control->isEnabled() || !control->isVisible() || text.isEmpty())
        return 0;
    if (control->focusPolicy() != Qt::NoFocus)
        control->setFocus(Qt::OtherFocusReason);
    // Tested before "Text", so a control that implements LookUpSetValue takes the value only its
    // own way, even if it has that property too.
    if (auto* lookup = dynamic_cast<LookUpSetValue*>(control)) {
        lookup->SetLookUpValue(text);
        return 1;
    }
    if (CanWriteProperty(*control, QStringLiteral("Text")))
        WriteProperty(*control, QStringLiteral("Text"), text);
    return 1;
}

} // namespace platform::ui
