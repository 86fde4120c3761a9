// The snapshot of a document: one JSON text of its header, customers, extras and lines, written into the
// deleted-records log before the document is removed.
#pragma once

#include <QString>
#include <optional>

namespace documents {

class TGnlFat;

// The snapshot of the loaded document Fat: every value from memory as it stands (dates as day counts,
// characters as one-character texts), keys in a fixed order, only the serial numbers read from the database.
// Database errors reach the caller.
QString BelgeJsonOlustur(const TGnlFat& Fat);

// The picture of Fat's header row as it is stored now: every column, the audit columns of each write included;
// none when the row is not stored. Two pictures differ when the row was written in between.
std::optional<QString> StoredHeaderSnapshot(const TGnlFat& Fat);

} // namespace documents
