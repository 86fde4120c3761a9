// The start-date condition and ordering of dated rows (prices, rates, plans valid from a start date on).
#pragma once

#include "platform/date_time.h"

#include <QString>

namespace costing {

// " AND (BASTAR <= date) ": the rows valid from a start date on or before Tarih.
QString BasTarKosul(platform::TDateTime Tarih);
// " ORDER BY " the fields and the newest start date first.
QString BasTarSiralama(const QString& Alanlar);

} // namespace costing
