// The current record of a query as one JSON object keyed by field name, as the form data module hands it to the
// host's plug-ins.
#pragma once

#include <QString>

namespace data {

class TXQuery;

// Compact JSON with non-ASCII characters escaped; an empty or zero date is left out.
QString QueryRecordToJson(const TXQuery& Query);

} // namespace data
