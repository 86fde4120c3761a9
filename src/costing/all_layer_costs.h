// FIFO and LIFO layers of every stock of the company at once, from one ordered read of the movements, with the
// same rules as the company's layer procedure, for callers that value all stocks.
#pragma once

#include "costing/cost_record.h"

#include <QHash>
#include <QString>

namespace costing {

// One stock's layers on the end date and what a layer valuation of it gives.
struct StockLayerCost {
    TMaliyetKatmanListesi layers;
    // The layers' quantity, unit cost and company-currency unit cost (0 unless the currency accounting asks).
    double quantity = 0;
    double cost = 0;
    double currencyCost = 0;
};

// The layers of each stock with movements up to BitTar (all days of it), keyed by stock code in upper case.
// Branch is the session branch the procedure would be given; with SubeDahil every branch counts.
QHash<QString, StockLayerCost> AllLayerCosts(bool Fifo, platform::TDateTime BitTar, int Branch, bool SubeDahil);

} // namespace costing
