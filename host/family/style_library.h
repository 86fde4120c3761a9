// The family's style library "VorelkStyle.DLL": the desktop style as a Qt style sheet, calm, light and readable.
#pragma once

#include <QString>

namespace family {

// The style sheet of a style by name; empty for a name the library does not hold.
QString StyleSheet(const QString& styleName);
void RegisterStyleLibrary();

} // namespace family
