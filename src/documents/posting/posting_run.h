// What one save-and-post run of a document carries from step to step and from pass to pass, and the messages its
// steps report with.
#pragma once

#include "core/messages.h"
#include "data/query.h"
#include "documents/lines/document.h"

#include <QChar>
#include <QString>
#include <memory>
#include <optional>

namespace documents {

class TFaturaDocNumber;

namespace posting_messages {
using core::Message;
using core::Module;
// Where two numbers form a pair, the first says the step succeeded and the second that it failed.
constexpr Message RunStopped{Module::Fatura, 1470};
constexpr Message LinesPrepared{Module::Fatura, 1543};
constexpr Message LinesNotPrepared{Module::Fatura, 1544};
constexpr Message TransactionBegun{Module::Fatura, 1545};
constexpr Message TransactionNotBegun{Module::Fatura, 1546};
constexpr Message HeaderWritten{Module::Fatura, 1547};
constexpr Message HeaderNotWritten{Module::Fatura, 1548};
constexpr Message OldCustomerRowsRemoved{Module::Fatura, 1549};
constexpr Message OldCustomerRowsNotRemoved{Module::Fatura, 1550};
constexpr Message OldCashReversed{Module::Fatura, 1551};
constexpr Message OldCashNotReversed{Module::Fatura, 1552};
constexpr Message CustomerPosted{Module::Fatura, 1553};
constexpr Message CustomerNotPosted{Module::Fatura, 1554};
constexpr Message NoAccountingCode{Module::Fatura, 1555};
constexpr Message NoReferenceCode{Module::Fatura, 1556};
constexpr Message VoucherWritten{Module::Fatura, 1557};
constexpr Message VoucherNotWritten{Module::Fatura, 1558};
constexpr Message CashPosted{Module::Fatura, 1559};
constexpr Message CashNotPosted{Module::Fatura, 1560};
constexpr Message HasLines{Module::Fatura, 2051};
constexpr Message HasNoLines{Module::Fatura, 2052};
constexpr Message NoReceivingDepot{Module::Fatura, 1900};
constexpr Message StockLocked{Module::Fatura, 983};
constexpr Message ConfigurationLocked{Module::Fatura, 4961};
constexpr Message StockCodeLabel{Module::Fatura, 500};
constexpr Message ConfigurationCodeLabel{Module::Fatura, 2554};
constexpr Message LineToCorrectMissing{Module::Fatura, 2550};
constexpr Message LineWithoutRecordId{Module::Fatura, 1742};
constexpr Message LineToUpdateMissing{Module::Fatura, 1477};
constexpr Message LineToDeleteMissing{Module::Fatura, 1687};
constexpr Message RiskExceeded{Module::Fatura, 969};
constexpr Message DocumentTotalLabel{Module::Fatura, 3195};
constexpr Message CustomerRiskLabel{Module::Fatura, 3194};
constexpr Message TotalRiskLabel{Module::Fatura, 967};
constexpr Message VatRateWithoutSlot{Module::Fatura, 1561};
constexpr Message CustomerChangedOnSave{Module::Fatura, 2619};
} // namespace posting_messages

// Removes every due row of header H (its branch, kind, number and customer), so that the rows written next are
// all the document has; database errors reach the caller.
void RemoveDueRows(data::TXQuery& Q, const TUstBilgiler& H);

// Adds the message of a failed step as a warning and stops the run (the silent abort the driver catches).
[[noreturn]] void StopRun(THataForm* Form, const QString& Text);

struct TGnlFat::PostingRun {
    TFaturaDocNumber* DN = nullptr;
    // The header written in each pass: the document's own, or the counterpart of the second pass.
    TUstBilgiler CalismaBasligi;
    // Existing rows are updated in place; off for a new document, a collective invoice and a kept copy.
    bool GuncellemeModu = true;
    // The second pass: the receiving side of a depot transfer or the sales waybill of a transit purchase waybill.
    bool IkinciGecis = false;
    // The second pass of a depot transfer writes the receiving branch.
    bool KarsiTaraf = false;
    bool CariYenidenIsle = true;
    bool KasaYenidenIsle = true;
    bool OldRecFound = false;
    std::int16_t CalismaSube = 0;
    // 'C' outgoing or 'G' incoming, of the working kind.
    QChar Yon;
    // The stock accounting details the voucher reads, per working branch.
    std::unique_ptr<data::TXQuery> StokMuhQuery;
    // DEP_TRANS_CARIYE as it was before the run changed it.
    std::optional<QChar> DepTransCariye;
};

} // namespace documents
