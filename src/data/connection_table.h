// The process-wide table of shared connections: one per thread and login, alive while a query uses it.
#pragma once

#include "data/connection.h"

namespace data {

inline constexpr int ConnectionSlotCount = 256;

// A use of a slot: the slot's index and its connection.
struct ConnectionUse {
    int slot = -1;
    DbConnection* connection = nullptr;
};

// Takes a use of the calling thread's connection for the login, creating it when there is none. Gives no
// slot when all are in use. A failure to create the connection leaves the slot free and is passed on.
ConnectionUse AcquireConnection(const TConnParam& login);
// Gives a use back; the last use closes and frees the connection.
void ReleaseConnection(int slot);
// The calling thread's connection in use for the login (the database name is not compared on Oracle).
DbConnection* FindDataBaseFromLogged(const TConnParam& login, int& slot);
// The slots in use, for diagnostics.
int ConnectionSlotsInUse();

// What every new connection runs when it connects: the session's initialisation script and, where row-level
// security applies, the user's security context.
void InitialiseSession(DbConnection& connection, TDataBaseType type, const QString& appName);

} // namespace data
