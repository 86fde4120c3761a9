// SQL text helpers of the stock unit: the start-date condition and ordering of dated rows, and a number as text.
#pragma once

#include "platform/date_time.h"

#include <QString>

namespace transfer::stock {

// " AND (BASTAR <= date) ": the rows valid from a start date on or before Tarih.
QString BasTarKosul(platform::TDateTime Tarih);
// " ORDER BY " the fields and the newest start date first.
QString BasTarSiralama(const QString& Alanlar);
// The expression converted to text, as the order-line and shipment-line keys are made.
QString DBCastStr(const QString& Ifade);

} // namespace transfer::stock
