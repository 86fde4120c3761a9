// The default transfer date: the last day before the fiscal year begins in the stored transfer year.
#pragma once

#include <QString>

namespace transfer {

// As date-time text: 31 December of the stored year (the last day of its twelfth month in the Persian
// calendar), or the day before the first of the fiscal year's first month when that month is not January.
QString PalsoTarihi();

} // namespace transfer
