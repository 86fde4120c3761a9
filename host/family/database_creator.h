// The family's database-creation library "VrnDBCrt.DLL": a company copied from another and registered in the
// system database, by a consistent file copy on the embedded server and by BACKUP and RESTORE on SQL Server.
#pragma once

#include "family/connection_library.h"

namespace family {

// The library's table for connections to the target, and its registration.
platform::Library DatabaseCreatorTable(ConnectionTarget target);
void InstallDatabaseCreator(ConnectionTarget target);

// The statements that back up and restore a company on SQL Server, for a folder (empty: the server's default).
QString MsSqlBackupStatement(const QString& source, const QString& folder);
QString MsSqlBackupFile(const QString& source, const QString& folder);

} // namespace family
