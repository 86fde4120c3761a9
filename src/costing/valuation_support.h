// The small pieces that every valuation statement shares: the session, quoted dates and the E/H letters.
#pragma once

#include "platform/date_time.h"

#include <QString>

namespace data {
class TXQuery;
}

namespace erp {
class TG_VClass;
}

namespace costing {

// The calling thread's ERP session; raises when the thread has none.
erp::TG_VClass& ValuationSession();
bool OnOracle();
// The date as a quoted literal in the database's format.
QString QuotedDate(platform::TDateTime date);
// 'E' or 'H', quoted.
QString QuotedFlag(bool on);
// A one-character setting as a quoted literal; a setting that was never set gives the empty literal.
QString QuotedSetting(QChar setting);
// Whether the currency-accounting setting keeps costs in the company currency too ('F' or 'I').
bool CurrencyAccountingFOrI(QChar setting);
// Opens the lines as one statement with the no-lock hint; true when a row came.
bool OpenWithNoLock(data::TXQuery& query, const QStringList& lines);
// The number of whole days in a day difference, towards zero.
int WholeDays(double days);

} // namespace costing
