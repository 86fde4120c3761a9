// Reading an executed batch: every result in turn, its columns described and its rows read whole.
#pragma once

#include "platform/db/odbc_handles.h"

namespace platform::db::odbc {

// Drains every result of the statement, whose execution returned `executed`, up to the last one. When any
// result failed, raises DatabaseError after the last with all error records, in the order they came,
// followed by the informational messages; otherwise gives the results and the messages.
BatchResult DrainResults(const Handle& statement, SQLRETURN executed);

// The column type for an ODBC SQL data type.
ColumnType ColumnTypeOf(SQLSMALLINT sqlType);

// A decimal's text in its canonical form: a leading zero before the point, and at least `scale` digits after.
QString CanonicalDecimal(const QString& text, int scale);

} // namespace platform::db::odbc
