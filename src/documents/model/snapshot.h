// The snapshot of a document: one JSON text of its header, customers, extras and lines, written into the
// deleted-records log before the document is removed.
#pragma once

#include <QString>

namespace documents {

class TGnlFat;

// The snapshot of the loaded document Fat: every value from memory as it stands (dates as day counts,
// characters as one-character texts), keys in a fixed order, only the serial numbers read from the database.
// Database errors reach the caller.
QString BelgeJsonOlustur(const TGnlFat& Fat);

} // namespace documents
