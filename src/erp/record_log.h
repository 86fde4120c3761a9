// The record log: operation records written into the company database when the company keeps logs.
#pragma once

#include <QString>

namespace data {
class TXQuery;
}

namespace erp {

// The statement that writes one record-log row, in the session's dialect.
QString RecordLogCommand(const QString& Key, const QString& Data);
// Writes one row; false when the company keeps no log. Database errors pass to the caller.
bool OperationLog(const QString& Key, const QString& Data);
// A detailed line, written only when "GENEL" / "DETAYLOG" is on.
void DetayLogYaz(const QString& Key, const QString& Text);
// Turns a query's direct logging on when forced or when the detailed log is on.
void SetQueryDirectLog(data::TXQuery& Query, bool Force);

} // namespace erp
