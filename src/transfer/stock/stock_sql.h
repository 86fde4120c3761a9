// SQL text helpers of the stock unit: the start-date condition and ordering of dated rows (from costing), and a
// number as text.
#pragma once

#include "costing/start_dates.h"

#include <QString>

namespace transfer::stock {

using costing::BasTarKosul;
using costing::BasTarSiralama;
// The expression converted to text, as the order-line and shipment-line keys are made.
QString DBCastStr(const QString& Ifade);

} // namespace transfer::stock
