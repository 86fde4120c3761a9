// Registers the family's libraries that this installation supplies in the library table.
#pragma once

namespace family {

// The message, bridge, hash and lookup libraries; call once at start, before the first session.
void RegisterLibraries();

} // namespace family
