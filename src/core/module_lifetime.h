// What the module does when it is loaded as a library and when it is unloaded: it takes the host's right-to-left
// wish, and at the end hands back the family's libraries it holds.
#pragma once

#include "platform/library.h"

#include <QString>

namespace core {

// The entry that the host executable may offer: true when it lays its windows out right to left.
inline constexpr platform::Entry<bool()> IsVorelkAppRTLEntry{"IsVorelkAppRTL"};

// The file name of the running executable, without folder: the host registers its own entries under it.
QString HostExecutableName();

// The running module answers its own slot again, and when the host asks for right-to-left, the application is
// laid out right to left.
void StartModule();
// Releases the language libraries and every helper library but the reserved slot.
void EndModule();

} // namespace core
