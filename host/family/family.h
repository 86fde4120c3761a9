// The family's libraries and drivers, made available to the process in one call at start.
#pragma once

namespace family {

// Registers the embedded database driver and the libraries that this installation supplies; calling it again
// does nothing.
void RegisterFamily();

} // namespace family
