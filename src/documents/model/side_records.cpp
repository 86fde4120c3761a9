// The side records a saved or deleted document writes: its approval workflow row, its CRM sales activity, the
// log row of a deleted document and the trace lines of the detailed log.
#include "documents/lines/document.h"

#include "erp/record_log.h"

namespace documents {

void TGnlFat::InvoiceTraceLogWrite(const QString& Header, const QString& LogMessage) const
{
    erp::DetayLogYaz(Header, QStringLiteral("Invoice:") + Ust.FatIrs_No + QStringLiteral(" Customer: ") + Ust.Cari.Kod +
                                 QStringLiteral(" | LogMessage:") + LogMessage);
}

} // namespace documents
