// Prepares the target's order, offer and shipment lines for the new year after the stock movements are written.
#pragma once

#include <QString>

class QStatusBar;

namespace data {
class TXQuery;
}

namespace transfer::stock {

// Within the session's record scope: clears the delivered quantities of the order lines (and takes them from
// the depot-transfer balances when the transfer parameters ask for it) and the currency totals of the offer
// lines, deletes the stock totals and the cumulative rows of the orders and their shipments, and touches the
// order lines, movements and shipment lines. Hedef is the target's table prefix; Durum, when given, shows the
// steps. A failing statement stops it; the earlier ones stay done.
void HedefSiparisHazirla(data::TXQuery& Q, const QString& Hedef, QStatusBar* Durum);

} // namespace transfer::stock
