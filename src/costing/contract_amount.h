// The open amount of a sales or purchase contract: its amount less what earlier years used, the deliveries under
// it and optionally the open parts of its orders, plus the returns; and the customer look-up by sub-code.
#pragma once

#include "platform/date_time.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

namespace data {
class TXQuery;
}

namespace costing {

// What the open amount reads of the document being checked against the contract.
struct ContractDocument {
    enum class Kind { SalesInvoice, PurchaseInvoice, Other };
    // The header's customer.
    QString customerCode;
    Kind kind = Kind::Other;
    // The waybill numbers that the document's lines refer to.
    QStringList waybillNumbers;
};

// An open order line of a contract.
struct TBaglantiSiparisKalem {
    QString stockCode;
    QString orderNumber;
    short orderLine = 0;
    // Ordered quantity less the ordered free goods.
    double quantity = 0;
    double freeGoods = 0;
    double delivered = 0;
    double deliveredFreeGoods = 0;
    int lineKey = 0;
    double grossPrice = 0;
    QChar movementType;
    double netPrice = 0;
    int vatRate = 0;
    int contractNumber = 0;
};

// A date limit of 2 or less means none.
constexpr double NoDateLimit = 2.0;

// The open amount of contract BaglantiNo measured by movements of in/out code GCKod ('C' or 'G'), up to Tarih.
// With Fat, type 'H' movements that are waybills of the document's customer which it invoices do not count.
// AcikSiparisDus takes the open order lines off too; TumSubeler reads every branch, else the session's record
// scope. A remainder within 0.000001 of zero after the deliveries and after the orders is 0. Database errors
// reach the caller.
double BaglantiKalanTutar(data::TXQuery& Q, QChar GCKod, int BaglantiNo, const ContractDocument* Fat,
                          bool AcikSiparisDus, bool TumSubeler, platform::TDateTime Tarih);
// The contract picker's variant: open order lines of type 'K' count, and only type 'H' lines are taken off.
double BaglantiKalanTutarSecim(data::TXQuery& Q, QChar GCKod, int BaglantiNo, const ContractDocument* Fat,
                               bool AcikSiparisDus, bool TumSubeler, platform::TDateTime Tarih);
// The order lines of the contract with what was delivered of them; empty when there are none. Database errors
// reach the caller. ForPicker keeps the lines of type 'K'.
std::vector<TBaglantiSiparisKalem> BaglantiSiparisListesi(data::TXQuery& Q, QChar GCKod, int BaglantiNo,
                                                          bool TumSubeler, platform::TDateTime Tarih,
                                                          bool ForPicker = false);
// The open amount measured by the customer-account credits of the contract.
double BaglantiCariKalanTutar(data::TXQuery& Q, int BaglantiNo, bool TumSubeler, platform::TDateTime Tarih);
// Whether a customer has sub-code AltKod (of type 1 or 3); Q stays open on it, its first column CARI_KOD. Every
// error gives false.
bool CariAltKodBul(data::TXQuery& Q, const QString& AltKod);

} // namespace costing
