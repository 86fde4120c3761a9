// The table of known server errors, by which code anywhere asks whether a failure was a missing table, a
// duplicate key or another known server error.
#pragma once

#include <QString>
#include <exception>

namespace data {

// Numbered as stored in the kind table; the names say what the server meant.
enum class TDBErrorKind {
    ChildRowsExist = 0,
    ParentRowMissing = 1,
    DatabaseExists = 2,
    TableMissing = 3,
    LoginExists = 4,
    TablespaceExists = 5,
    ObjectNameUsed = 6,
    IndexExists = 7,
    PrimaryKeyExists = 8,
    ObjectNameUsedAgain = 9,
    UserNameUsed = 10,
    RowSecurityRefused = 11,
    ValidationRaised = 12,
    DuplicateInUniqueIndex = 13,
    DroppedObjectMissing = 14,
    DroppedTriggerMissing = 15,
    DroppedIndexMissing = 16,
    ObjectMissing = 17,
    ColumnExists = 18,
    TriggerTableMissing = 19,
    DuplicateKey = 20,
    TriggerExists = 21,
    ConstraintMissing = 22,
    ColumnListIndexed = 23,
    ReferenceExists = 24,
    DroppedConstraintMissing = 25,
    ColumnAlreadyNotNull = 26,
    LockTimeout = 27,    // waited for another's lock as long as LOCK_TIMEOUT says
    Deadlock = 28,       // chosen as a deadlock's victim: the transaction was rolled back
    FolderReadOnly = 29, // the embedded server's data folder cannot be written
    DiskFull = 30,
};

// Whether a message holds the SQL Server or the Oracle tag of the kind, whatever the session's database.
bool MessageIsOfKind(const QString& message, TDBErrorKind kind);
// The same for an exception's message; false for none.
bool IsDBErrorKind(const std::exception* error, TDBErrorKind kind);

} // namespace data
