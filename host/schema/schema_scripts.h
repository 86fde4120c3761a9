// The T-SQL scripts of the system database, the company database and the sample company, compiled into the
// program and listed in the order in which they are loaded.
#pragma once

#include <QString>
#include <QStringList>

namespace schema {

enum class Area { System, Company, Sample };

// The resource paths of an area's scripts, in file-name order.
QStringList Scripts(Area area);

// The text of a script; empty when there is no such script.
QString ScriptText(const QString& path);

} // namespace schema
