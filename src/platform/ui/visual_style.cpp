#include "platform/ui/visual_style.h"

#include <QCoreApplication>
#include <QVariant>

namespace platform::ui {

namespace {

// The application property that names the style in use.
constexpr const char* AppliedStyleProperty = "vorelkStyle";

} // namespace

QString ActiveVisualStyle()
{
    return qApp ? qApp->property(AppliedStyleProperty).toString() : QString();
}

void SetActiveVisualStyle(const QString& name)
{
    if (qApp)
        qApp->setProperty(AppliedStyleProperty, name);
}

} // namespace platform::ui
