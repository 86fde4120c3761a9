// The copy of the open movements of the session's branch into the target, with the rows that hang on them by
// key: descriptions, line details, e-document links, invoice-line relations, service-cost lines, cell
// movements, card movements and, for the serial transfer, serial rows; and the link columns put back afterwards.
#pragma once

#include "transfer/stock/stock_transfer_base.h"

#include <QString>
#include <functional>

namespace transfer::stock {

// How one transfer marks what it copies.
struct CopyMarking {
    // The marker of a copied movement, over the joined card STSABIT: -10000 or -20000 when the card is
    // serial-tracked on exit, else -30000.
    int exitSerialMarker = NonSerialMarker;
    // The condition over STSABIT's columns that picks the transfer's stocks; empty for every stock.
    QString stockFilter;
    // The I_YEDEK6 of the copied cell movements.
    int cellMarker = 1;
    // The stocks whose cell movements are copied, as a condition on TBLDEPHAR.STOKKODU; may be empty.
    QString cellStocks;
    // Serial rows are copied with their movements.
    bool serialRows = false;
};

class MovementCopy {
public:
    MovementCopy(const StockOptions& options, CopyMarking marking, std::function<QString(const QString&)> target,
                 std::function<void(int)> progress);

    // The movements, then the rows that hang on them; each statement touches only the movements this copy
    // wrote, told apart from other branches' and earlier runs' rows by their keys.
    void Run();
    // Puts the link columns back: the movements dated after the base date get the source row's BAGLANTI_NO,
    // serial rows their own YEDEK4. Only once per copy; a second call changes nothing.
    void BaglantiGeriYukle();
    // For each production resource, the life left at the base date as one entry of the new year.
    void CarryResourceLife();

private:
    void CopyMovements();
    void CopyLinkedRows();
    void CopySerialRows();
    QString Statement(const char* text, std::initializer_list<std::pair<const char*, QString>> values) const;
    QString DateCondition(const QString& alias) const;
    qint64 LastKey(const QString& table, const QString& key) const;

    const StockOptions& options_;
    CopyMarking marking_;
    std::function<QString(const QString&)> target_;
    std::function<void(int)> progress_;
    // The keys of this copy's movements and serial rows lie above the first and up to the last.
    qint64 firstMovement_ = 0;
    qint64 lastMovement_ = 0;
    qint64 firstSerialRow_ = 0;
    qint64 lastSerialRow_ = 0;
    bool linksRestored_ = false;
};

} // namespace transfer::stock
