// The rate that the system company keeps for one currency on one day, read as the transfers revalue with it.
#pragma once

#include <QString>
#include <optional>

namespace transfer {

struct DayRate {
    double unit = 0; // the currency's unit (BIRIM): the rate is for this many of it
    double rate = 0; // the rate of the conversion kind's column
};

// The row of `currency` on the day `dateSql` (a date literal of the session's database), its rate taken from the
// column of `conversionKind` as forms::RateColumn picks it; nothing when that day has no row.
std::optional<DayRate> VorelkDayRate(const QString& dateSql, int currency, int conversionKind);

} // namespace transfer
