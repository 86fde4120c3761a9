// Connects the session core with the data layer: the data layer reads the thread's session, and the session's
// parameter store reads the database.
#pragma once

namespace erp {

// Call once at start, before the first session.
void InstallSessionServices();

} // namespace erp
