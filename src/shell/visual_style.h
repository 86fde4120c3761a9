// The desktop look the module gives its windows at load: a style sheet from the family's style library, or else
// from the style file of the themes folder, unless the NOSKIN switch is given; and the screen size that the base
// forms read.
#pragma once

#include "platform/library.h"

#include <QString>

namespace shell {

// The family's style library and its one entry: the style sheet of a style by name, empty for an unknown name.
inline const QString StyleLibraryFile = QStringLiteral("VorelkStyle.DLL");
constexpr platform::Entry<QString(const QString& styleName)> StyleResourceEntry{"VCLSTYLE"};
// The style file in the themes folder's "Desktop" folder, a style sheet as text.
inline const QString StyleFileName = QStringLiteral("Vorelk_RED.vsf");

// The theme number of the user's settings, 0 to 3; any other value or none counts as 0.
int VorelkThemeNumber();
// The style of a theme number; every theme names the same style.
QString VorelkStyleName(int theme);
// The themes folder: the session's root folder, else the family's root folder of the machine's settings, with
// "Temalar" after it; empty when neither is known.
QString ThemeFolder();

// Applies the style to the application once; nothing with NOSKIN, without an application or when the style is
// already applied. True when the style was applied now.
bool ApplyVorelkStyle();

// The screen size, 1920 by 1080 until the start-up step reads the screen.
int ScreenWidth();
int ScreenHeight();
void CaptureScreenSize();

} // namespace shell
