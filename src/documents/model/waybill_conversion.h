// What the two waybill-to-invoice conversions share: the payment term an invoice takes from its waybills, and the
// due days of a line measured from the invoice date.
#pragma once

#include "documents/lines/document.h"

namespace documents {

struct TGnlKalem;

// The payment term of invoice header H (already dated) from its waybill's: looked up again for the customer when
// invoices take new terms (IrsaliyeVadeDegis 'E'), else the waybill's due date kept; no due days mean payment on
// the invoice date.
void FaturaVadesiAyarla(TUstBilgiler& H, const PARAM& Prm);
// Where invoices keep their waybills' terms, a line with due days keeps the invoice's due date.
void KalemVadesiAyarla(TGnlKalem& Kalem, const TUstBilgiler& H, const PARAM& Prm);

} // namespace documents
