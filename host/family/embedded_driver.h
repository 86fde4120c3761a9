// The "embedded" database driver: the driver interface over the embedded T-SQL server of the data folder.
#pragma once

namespace family {

// Registers the driver under the name "embedded"; the host calls it once at start.
void RegisterEmbeddedDriver();

} // namespace family
