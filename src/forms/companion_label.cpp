/*
 * Derives a label's object name from its control's name and searches the control's window, or the
 * given scope, for it at any depth.
 */
#include "forms/companion_label.h"

#include <QWidget>

namespace forms {

QString CompanionLabelName(const QString& controlName)
{
    QString base = controlName;
    if (base.contains(QLatin1String("__")) && !base.isEmpty() && base.back().isDigit())
        base.chop(3);
    return base + QLatin1String("_L");
}

QWidget* FindCompanionLabel(const QWidget& control, const QWidget* scope)
{
    const QWidget* owner = scope ? scope : control.window();
    // An unnamed control is refused, since its label name would be just "_L".
    if (!owner || owner == &control || control.objectName().isEmpty())
        return nullptr;
    return owner->findChild<QWidget*>(CompanionLabelName(control.objectName()));
}

} // namespace forms
