// The common messages that the data layer shows, by name.
#pragma once

#include <QString>

namespace data {

namespace messages {

// Negative numbers are common messages of the family.
constexpr int DateOutsideLock = -303;
constexpr int LockPeriod = -819;
constexpr int NoInsertRight = -1343;
constexpr int NoUpdateRight = -1344;
constexpr int NoDeleteRight = -1345;
constexpr int AskDelete = -1398;
constexpr int NoDatabaseName = -1409;
constexpr int NoSQLText = -1410;
constexpr int SuppWithoutFieldCount = -1412;
constexpr int SuppWithoutKey = -1414;
constexpr int NoProcedureName = -1415;
constexpr int ValidationPrefix = -1598;
constexpr int RecordsBeingWritten = -2592;
constexpr int RecordsWrittenTogether = -2593;
constexpr int DuplicateKey = -5490;
constexpr int ForeignKeyChildRows = -5491;
constexpr int ForeignKeyParentMissing = -5492;
constexpr int ForeignKeyKind2 = -5493;
constexpr int ForeignKeyKind3 = -5494;
constexpr int RowSecurityRefusal = -5964;

} // namespace messages

// The text of a common message in the session's language.
QString CommonText(int message);

} // namespace data
