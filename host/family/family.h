// The family's libraries and drivers, made available to the process in one call at start.
#pragma once

namespace family {

// Registers the embedded database driver and the libraries that this installation supplies; calling it again
// does nothing.
void RegisterFamily();
// What the desktop adds for its user: the message box and exception window, the lookup list of the lookup library
// and the sending of grids. Commands without a user answer their boxes themselves (MessageBoxes).
void InstallDesktopServices();

} // namespace family
