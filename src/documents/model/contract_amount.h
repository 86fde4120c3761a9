// The open amount of a contract as a document sees it: the contract amount of costing, told which customer,
// invoice kind and waybills the document has.
#pragma once

#include "costing/contract_amount.h"

namespace documents {

class TGnlFat;

// What the contract amount reads of a document: the header's customer, whether it is a sales or purchase
// invoice, and the waybill numbers its lines refer to.
costing::ContractDocument ContractDocumentOf(const TGnlFat& Fat);

// The open amount of contract BaglantiNo with Fat's own invoiced waybills left out (see costing).
double BaglantiKalanTutar(data::TXQuery& Q, QChar GCKod, int BaglantiNo, const TGnlFat* Fat, bool AcikSiparisDus,
                          bool TumSubeler, platform::TDateTime Tarih);
// The contract picker's variant.
double BaglantiKalanTutarSecim(data::TXQuery& Q, QChar GCKod, int BaglantiNo, const TGnlFat* Fat, bool AcikSiparisDus,
                               bool TumSubeler, platform::TDateTime Tarih);

} // namespace documents
