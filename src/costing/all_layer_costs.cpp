/*
 * Works out, for all stocks at once, which purchase layers remain at the end of a day and what
 * they cost. AllLayerCosts reads the movement table in key ranges and gathers the rows by stock
 * code. Walk then turns each stock's movements into the layers still open, and Valued sums those
 * into quantity, average cost and layer list. The order within a stock is settled in Walk, so the
 * reading only has to number the rows in key order.
 */
#include "costing/all_layer_costs.h"

#include "core/sql_dialect.h"
#include "costing/valuation_support.h"
#include "data/query.h"
#include "erp/erp_session.h"

#include <algorithm>
#include <vector>

namespace costing {

namespace {

// The movements of one read, by key; a batch keeps the rows that one read holds in memory small.
constexpr qint64 KeysPerRead = 100000;

// The quantity is positive for both directions, as the query reads no others; entry alone tells
// whether it adds or takes.
struct Movement {
    double day = 0;
    bool entry = false;
    qint64 key = 0;
    double quantity = 0;
    double price = 0;
    double currencyPrice = 0;
};

// What is left of one entry, at that entry's prices. Layers stand in the order of the walk, the
// oldest in front.
struct Layer {
    double day = 0;
    double quantity = 0;
    double price = 0;
    double currencyPrice = 0;
};

// The procedure's walk: an entry first pays back what exits took beyond the layers, an exit consumes the
// oldest (FIFO) or newest (LIFO) layers and owes what they lack.
std::vector<Layer> Walk(std::vector<Movement>& movements, bool fifo)
{
    // Within a day entries go before exits, so an exit keyed ahead of that day's delivery still
    // draws on it: exit 5 (key 1) and entry 10 (key 2) leave a layer of 5, with no debt.
    std::stable_sort(movements.begin(), movements.end(), [](const Movement& a, const Movement& b) {
        if (a.day != b.day)
            return a.day < b.day;
        if (a.entry != b.entry)
            return a.entry;
        return a.key < b.key;
    });
    std::vector<Layer> layers;
    // Becomes positive only once the layers have run out, so debt and open layers do not exist
    // together. After an exit of 5 from nothing, an entry of 8 opens a layer of 3; an entry of 5
    // only clears the debt.
    double owed = 0;
    for (const Movement& movement : movements) {
        if (movement.entry) {
            if (owed >= movement.quantity) {
                owed -= movement.quantity;
            } else {
                layers.push_back({movement.day, movement.quantity - owed, movement.price, movement.currencyPrice});
                owed = 0;
            }
            continue;
        }
        double left = movement.quantity;
        while (left > 0 && !layers.empty()) {
            // The reference is taken anew on each turn, because the erase below ends its life.
            // Layers of 10 at 2 and 5 at 3, less an exit of 12, leave 3 at 3 under FIFO and 3 at 2
            // under LIFO.
            Layer& layer = fifo ? layers.front() : layers.back();
            const double taken = std::min(left, layer.quantity);
            layer.quantity -= taken;
            left -= taken;
            // When the exit takes the whole layer, the same number is subtracted from itself and
            // gives exactly 0, so no rounding remnant stays behind as a layer.
            if (layer.quantity <= 0)
                layers.erase(fifo ? layers.begin() : layers.end() - 1);
        }
        owed += left;
    }
    return layers;
}

// The cost is weighted by quantity: 3 at 3 and 5 at 4 make 29 over 8, which is 3.625.
StockLayerCost Valued(const std::vector<Layer>& layers, bool currencyAccounting, double now)
{
    StockLayerCost result;
    double amount = 0;
    double currencyAmount = 0;
    for (const Layer& layer : layers) {
        TMaliyetKatmani out;
        out.Tarih = layer.day;
        out.Miktar = layer.quantity;
        out.Fiyat = layer.price;
        out.Tutar = layer.quantity * layer.price;
        // The age runs to the present moment, not to the end day that was asked for.
        out.Gun = WholeDays(now - layer.day);
        result.layers.push_back(out);
        amount += out.Tutar;
        currencyAmount += layer.currencyPrice * layer.quantity;
        result.quantity += layer.quantity;
    }
    // Without open layers there is nothing to divide by, and the costs keep their initial values.
    if (result.quantity != 0) {
        result.cost = amount / result.quantity;
        if (currencyAccounting)
            result.currencyCost = currencyAmount / result.quantity;
    }
    return result;
}

// An aggregate without GROUP BY gives one row even for an empty table, so no end-of-data test
// precedes the reads.
std::pair<qint64, qint64> KeyRange()
{
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT MIN(INCKEYNO), MAX(INCKEYNO) FROM TBLSTHAR"));
    return {query.Fields(0).AsInteger(), query.Fields(1).AsInteger()};
}

} // namespace

// The result is keyed by upper-cased stock code. A stock whose layers are used up is still in it,
// with an empty layer list; one without a matching movement is absent.
QHash<QString, StockLayerCost> AllLayerCosts(bool Fifo, platform::TDateTime BitTar, int Branch, bool SubeDahil)
{
    const erp::TG_VClass& session = ValuationSession();
    const bool currencyAccounting = CurrencyAccountingFOrI(session.Dovizli_Muhasebe());
    // Read once, so that the layers of all stocks are aged against the same moment.
    const double now = platform::TDateTime::Now().Value();
    // The whole end day counts.
    const platform::TDateTime end(BitTar.DatePart().Value() + 1);
    // In SQL a comparison of NULL with <> is not true and would drop the row, hence the wrapped
    // column.
    const QString type = core::DBIsNullExpr(QStringLiteral("STHAR_HTUR"), core::TFieldType::ftString);
    const QString transferKind = core::DBIsNullExpr(QStringLiteral("C_YEDEK6"), core::TFieldType::ftString);
    // With SubeDahil the movements of all branches go through one walk, so an exit in one branch
    // can use up a layer bought in another.
    const QString branches = SubeDahil ? QString()
                                       : QStringLiteral(" AND SUBE_KODU = ") + QString::number(Branch) +
                                             QStringLiteral(" AND NOT (") + type + QStringLiteral(" = 'B' AND ") +
                                             transferKind + QStringLiteral(" = 'D')");

    // One pass over the movements in key order, each stock's rows gathered; the walk orders them.
    QHash<QString, std::vector<Movement>> byStock;
    // Rows come in key order, so their sequence stands for the key; the currency price only when it is asked.
    const QString currencyPrice =
        currencyAccounting
            ? QStringLiteral(", CASE WHEN STHAR_HTUR = 'L' OR STHAR_HTUR = 'M' THEN FIRMA_DOVMAL ELSE FIRMA_DOVTUT END")
            : QString();
    // Runs on across the batches; restarting it in each would mix up the order of movements on the
    // same day.
    qint64 sequence = 0;
    const auto [lowest, highest] = KeyRange();
    // The ranges are half open: from 1 the first read covers 1 to 100000 and the next begins at
    // 100001, so no key is missed or read twice.
    for (qint64 first = lowest; first <= highest; first += KeysPerRead) {
        data::TXQuery query;
        // The single arg calls fill %1 and %2, and the last one fills %3 to %6 together, so a
        // percent sign inside an inserted text is not taken for a marker. The fields are read by
        // position below, so the column order matters.
        query.RecSQL(QStringLiteral(R"(
            SELECT STOK_KODU, STHAR_TARIH, CASE WHEN STHAR_GCKOD = 'G' THEN 1 ELSE 0 END, STHAR_GCMIK,
                   CASE WHEN STHAR_HTUR = 'L' OR STHAR_HTUR = 'M' THEN STHAR_IAF ELSE STHAR_NF END %6
            FROM TBLSTHAR
            WHERE INCKEYNO >= %1 AND INCKEYNO < %2
              AND STHAR_TARIH < %3 AND %4 <> 'E' AND %4 <> 'B' AND STHAR_GCMIK > 0 %5
            ORDER BY INCKEYNO)")
                         .arg(first)
                         .arg(first + KeysPerRead)
                         .arg(QuotedDate(end), type, branches, currencyPrice));
        const data::TXField& code = query.Fields(0);
        QString last;
        std::vector<Movement>* rows = nullptr;
        for (; !query.Eof(); query.Next()) {
            // Consecutive rows often belong to one stock: its list is looked up once for them.
            const QString current = code.AsString();
            if (!rows || current != last) {
                // Inserting into a QHash can move its values, so the pointer is used only until
                // the next lookup, which renews it. Codes that differ only in letter case share
                // one list.
                rows = &byStock[current.toUpper()];
                last = current;
            }
            Movement movement;
            // The time of day is cut off; otherwise it would decide the order before the rule that
            // entries go first.
            movement.day = query.Fields(1).AsDateTime().DatePart().Value();
            movement.entry = query.Fields(2).AsInteger() == 1;
            movement.quantity = query.Fields(3).AsFloat();
            movement.key = ++sequence;
            movement.price = query.Fields(4).AsFloat();
            // The sixth column exists only when the currency price was added to the query.
            if (currencyAccounting)
                movement.currencyPrice = query.Fields(5).AsFloat();
            rows->push_back(movement);
        }
    }
    QHash<QString, StockLayerCost> costs;
    costs.reserve(byStock.size());
    for (auto stock = byStock.begin(); stock != byStock.end(); ++stock) {
        costs.insert(stock.key(), Valued(Walk(stock.value(), Fifo), currencyAccounting, now));
        // Swapping with an empty vector gives the memory back at once, which clear() need not do;
        // the movements of finished stocks do not pile up beside the results.
        std::vector<Movement>().swap(stock.value());
    }
    return costs;
}

} // namespace costing
