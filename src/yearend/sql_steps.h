// The small statement steps the new-year copy takes everywhere: run one, ask whether a table opens, read one
// value, and which database the session is on.
#pragma once

#include "core/session_types.h"

#include <QString>

namespace yearend {

void Run(const QString& sql);
// Whether the statement can be opened (a table that exists, a column that is there).
bool Opens(const QString& sql);
// The first column of the first row, trimmed; empty when there is none.
QString Scalar(const QString& sql);
core::TDataBaseType DatabaseType();
bool OnMsSql();
bool OnOracle();

} // namespace yearend
