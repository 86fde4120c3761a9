// The key path under which the database registry keeps a value: who uses it, whose it is, and the key.
#pragma once

#include <QString>

namespace automation {

// "1" for framework code or "0" for scripts, "\", "1" for a per-user key or "0" per machine, "\", the owner (the
// login, "_", the database (the database user on Oracle), "_", the record scope, "_", the user number; or
// "Machine"), "\", the key; upper-cased by ASCII rules. A per-user key needs a session on the calling thread.
QString RegistryKeyPath(bool internalUsing, bool forUser, const QString& key);

} // namespace automation
