// What both stock transfers share: their options, their reports, the target's names, the stock restriction in
// its several spellings, the valuation of one stock by the chosen costing method and the master-card copy.
#pragma once

#include "transfer/base/target_company.h"

#include "core/sql_template.h"
#include "costing/all_layer_costs.h"
#include "costing/cost_record.h"
#include "platform/date_time.h"

#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

class QStatusBar;

namespace erp {
class TG_VClass;
}

namespace transfer {
class TYTLColumn;
}

namespace transfer::stock {

// Costing methods of the opening balances, in the order of the screens' list.
namespace MalTur {
constexpr std::uint8_t Fifo = 0;
constexpr std::uint8_t Lifo = 1;
constexpr std::uint8_t WeightedAverage = 2;
constexpr std::uint8_t MovingAverage = 3;
constexpr std::uint8_t MonthlyAverage = 4;
constexpr std::uint8_t CostAccounting = 5;
constexpr std::uint8_t PurchasePrice = 6;
} // namespace MalTur

// The markers in STHAR.F_YEDEK5 by which a rerun finds the rows an earlier run wrote. The movement check adds
// 1 to every marker, so deletions take ranges.
constexpr int NonSerialMarker = -10000;
constexpr int SerialMarker = -20000;
constexpr int EntryOnlyMarker = -30000;

// The FIFO or LIFO layers of every stock, worked out once for the transfers of one run: they value the same source
// movements, which none of them changes. The valuation's settings are the key, so a transfer that values otherwise
// gets layers of its own.
class RunLayerCosts {
public:
    const QHash<QString, costing::StockLayerCost>& Of(bool fifo, platform::TDateTime date, int branch, bool spanning);

private:
    struct Key {
        bool fifo;
        double date;
        int branch;
        bool spanning;
        bool operator==(const Key&) const = default;
    };
    std::optional<Key> key_;
    QHash<QString, costing::StockLayerCost> costs_;
};

// The options both transfers share.
struct StockOptions {
    // Movements up to and including it make up the balances; later ones are copied.
    platform::TDateTime PzvBazTar;
    // The date of every opening row.
    platform::TDateTime PzvTar;
    std::uint8_t MalTur = MalTur::Fifo;
    bool IthIhrHarAktar = false;
    bool DinDepoPalsoYap = false;
    bool EksiBakiyePalsoedilsin = false;
    bool SabitKayit = false;
    bool HareketKont = false;
    bool ProjeKir = false;
    QString ProjeStr;
    // A condition over STSABIT's columns, each written "STSABIT." and the column; empty for every stock.
    QString StokKisit;
    bool FirmaYTLBol = false;
    bool IrsaliyePalso = false;
    // The redenomination map of the movement columns; not owned, may be null.
    const TYTLColumn* YTLCols = nullptr;
    // The newer screen skips a card movement that the target already holds under the old movement key; the
    // older screens copy it anyway.
    bool KartHareketKontrol = true;
    // The layers shared by the transfers of one run; not owned, may be null (then the transfer works out its own).
    RunLayerCosts* LayerCosts = nullptr;
};

// Where a transfer reports.
struct StockReports {
    Progress InfoYaz;
    ErrorLog HataYaz;
    // The progress of the master-card copy.
    Progress MemoYaz;
    // A yes/no question; true for yes. Without one every question is answered no.
    std::function<bool(const QString&)> Soru;
    // The main window's status bar for the movement check; may be null.
    QStatusBar* Durum = nullptr;
};

// A stock's unit cost and its company-currency unit cost.
struct UnitCost {
    double cost = 0;
    // From the monthly average and the cost-accounting price.
    double currencyCost = 0;
    // DovizBirimMaliyet of the cost record, after FIFO or LIFO.
    double layerCurrencyCost = 0;
};

class StockTransferBase {
public:
    StockTransferBase(const TargetCompany& target, StockReports reports);
    virtual ~StockTransferBase() = default;

    const QString& HataMsg() const { return hataMsg_; }
    const QString& InfoMsg() const { return infoMsg_; }

protected:
    void HataYaz(const QString& text);
    void InfoYaz(const QString& text);
    // The progress of one item among thousands (a stock, a serial): reported at most about twenty times a second,
    // as often as the window paints it, since reporting each would cost more than the item.
    void ItemProgress(const QString& text);
    bool Soru(const QString& text) const;

    QString KarsiSirket(const QString& table) const { return target_.KarsiSirket(table); }
    const TargetCompany& Target() const { return target_; }
    const StockReports& Reports() const { return reports_; }

    // The unit cost of a stock by MalTur, valued at the head office when costing spans the branches. With
    // FIFO or LIFO the layers stay in Layers.
    UnitCost MaliyetBul(const StockOptions& options, const QString& stockCode, double quantity,
                        costing::TMaliyetKatmanListesi& layers) const;

    // With FIFO or LIFO, the layers of every stock at once, for the valuations that follow.
    void PrepareLayerCosts(const StockOptions& options);

    // Switches the target's stock-card trigger off, copies the cards and accounting details it lacks and switches
    // the trigger on again; false when the trigger could not be switched off.
    bool CopyMissingCards();

private:
    const TargetCompany& target_;
    StockReports reports_;
    QString hataMsg_;
    QString infoMsg_;
    std::unique_ptr<RunLayerCosts> ownLayerCosts_;
    const QHash<QString, costing::StockLayerCost>* layerCosts_ = nullptr;
    static constexpr qint64 ItemProgressInterval = 50;
    QElapsedTimer itemProgress_;
};

// The thread's ERP session; raises when there is none.
erp::TG_VClass& StockSession();
// A text column with null read as empty, in the session's dialect.
QString TextOrEmpty(const QString& column);
// A text column with a blank for null, as the serial keys read it: a blank key is an empty key on both servers,
// where the empty value of TextOrEmpty is a NUL character on Oracle.
QString BlankForNull(const QString& column);

// Statements are written whole with {name} placeholders, filled in one pass.
using core::Sql;

// The restriction in parentheses after " AND ", or nothing.
QString AndRestriction(const QString& restriction);
// " AND column IN (SELECT STOK_KODU FROM STSABIT WHERE (restriction))", or nothing.
QString RestrictionOn(const QString& column, const QString& restriction);
// The restriction with its "STSABIT." column prefixes written as "TBLSTSABIT."; quoted literals stay as they are.
QString OnStockCardTable(const QString& restriction);
// A date as a quoted database date.
QString DateLiteral(platform::TDateTime date);
// The running session's branch.
int Branch();
// The session's record-scope condition, and its value.
QString ScopeCondition();
QString ScopeValue();
// Rounded to eight decimals, so that a residue of floating-point sums counts as zero.
bool IsZero(double value);
// The company-currency columns of an opening row are written for this method under foreign-currency accounting.
bool WritesCurrencyCost(std::uint8_t malTur);

} // namespace transfer::stock
