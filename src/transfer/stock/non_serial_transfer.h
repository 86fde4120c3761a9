// The transfer of the stocks that are not serial-tracked on both entry and exit: the open movements with their
// linked rows, the opening balances valued by the costing method, the cell balances and the open delivery notes.
#pragma once

#include "transfer/stock/stock_transfer_base.h"

#include <QString>

namespace data {
class TXQuery;
}

namespace transfer::stock {

class OpeningRows;

struct NonSerialOptions : StockOptions {
    // With FIFO or LIFO, one opening row per remaining cost layer.
    bool PalsoDetayli = false;
};

class NonSerialTransfer : public StockTransferBase {
public:
    NonSerialTransfer(const TargetCompany& target, const NonSerialOptions& options, StockReports reports);

    // The whole run. Errors of the deletion and of single opening rows are reported and the run goes on; any
    // other error leaves as an exception, and what was written stays.
    void InsideProc_Serisiz();

    // The stocks this transfer carries, over STSABIT's columns qualified with Prefix when it is not blank.
    static QString SeriFiltre(const QString& Prefix);
    // Deletes what an earlier run wrote for the session's branch and the restriction.
    void OncekiPalsoSil();

private:
    struct Group {
        QString stockCode;
        QString variant;
        int depot = 0;
        QString project;
        QString entrySerial;
        QString exitSerial;
        double balance = 0;
    };

    void AskAboutSerialStocks();
    void WriteOpeningBalances();
    QString GroupQuery() const;
    void BakiyeYaz(const Group& group, OpeningRows& rows);
    void PostOpeningRow(OpeningRows& rows, const Group& group, double quantity, double cost, double currencyCost,
                        int marker, bool currency);
    void WriteOpeningRows(OpeningRows& rows);
    void WriteCellBalances();
    void CarryDeliveryNotes();
    QString CellStocks() const;

    const NonSerialOptions& options_;
    bool seriDahil_ = false;
    bool projeKolonu_ = false;
    bool projeKirilimi_ = false;
    QChar dovMuh_;
};

} // namespace transfer::stock
