// The "embedded" database driver: the driver interface over the embedded T-SQL server of the data folder.
#pragma once

class QString;

namespace platform::db {
class Connection;
}

namespace family {

// Registers the driver under the name "embedded"; the host calls it once at start.
void RegisterEmbeddedDriver();

// Copies a database as it stands committed into a new database, with every object and row, through a connection
// of this driver: the new-year copy of a company. Raises DatabaseError: 1801 when `to` exists, 911 when `from`
// does not, and for a connection of another driver.
void CopyDatabase(platform::db::Connection& connection, const QString& from, const QString& to);
// A consistent copy of a database into a file, and a new database made from such a file (1801 when it exists).
void BackupDatabase(platform::db::Connection& connection, const QString& from, const QString& file);
void RestoreDatabase(platform::db::Connection& connection, const QString& file, const QString& to);

} // namespace family
