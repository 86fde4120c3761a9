// The functions and the text collation that generated SQL calls inside SQLite, and how values of each T-SQL type
// are kept there.
#pragma once

#include "tsql/datum.h"
#include "tsql/types.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tsql {

// Registers the collation TextCollation and every tsql_* function the generator emits. Call once per handle.
void RegisterRuntime(sqlite3* db);

// Values in SQLite: integers and bit as INTEGER, decimal and money scaled by 10^scale as an INTEGER (or, past
// 64 bits, as the BLOB of values.h EncodeWide), dates as INTEGER milliseconds since 1900-01-01, float as REAL,
// text as TEXT (UTF-8), binary as BLOB.
// Binds a value as a statement expects the type (converting it first, see compiler.h ConvertValue).
void BindValue(sqlite3_stmt* statement, int index, const Value& value, const SqlType& type);
// Reads a result column kept as the type gives; a decimal at `storageScale` (CompiledStatement::storageScales;
// -1: kept as REAL; DefaultScale: the type's own, as in a table).
constexpr int DefaultScale = -2;
Value ReadValue(sqlite3_stmt* statement, int column, const SqlType& type, int storageScale = DefaultScale);

} // namespace tsql
