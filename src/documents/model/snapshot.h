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

struct TUstBilgiler;

// The picture of a header as the snapshot writes it, without the cards of its customers, whose balances every
// other posting changes: two pictures differ when the stored header was written again in between.
QString HeaderSnapshot(const TUstBilgiler& Ust);
// The picture of Fat's header as it is stored now, read afresh; none when no such header is stored.
std::optional<QString> StoredHeaderSnapshot(const TGnlFat& Fat);

} // namespace documents
