// The name of the visual style the application's windows are drawn in, as the module's start-up step applied it.
#pragma once

#include <QString>

namespace platform::ui {

// The style's name; empty while no style is applied.
QString ActiveVisualStyle();
void SetActiveVisualStyle(const QString& name);

} // namespace platform::ui
