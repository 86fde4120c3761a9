// What a saved (or cancelled) document tells the outside world: its mail through its print object, an SMS to
// its party or to the users of an internal event, the receipt of its collections, and the accounting-integration
// record of an order.
#pragma once

#include "messaging/eposta.h"

#include <QString>

namespace ledger {
class TBaseARProvider;
}

namespace documents {

class TGnlFat;
struct TGnlKalem;

// The mail (when mail is in use), then the SMS (when SMS is in use) of the document for the event; only line
// Kalem when given.
void BelgeBildirimGonder(TGnlFat& Fat, const TGnlKalem* Kalem, messaging::TIcIslemTipi IcIslemTipi);
// The document mailed through its print object; its lines are loaded first when it holds none and no line is
// given.
void FaturaEPostaGonder(TGnlFat& Fat, const TGnlKalem* Kalem, messaging::TIcIslemTipi IcIslemTipi);
// The SMS of the document: to its party's numbers for a message about the document itself (icitNone), else to
// the users registered for the event. Nothing without SMS in use or without a number.
void BelgeSmsGonder(TGnlFat& Fat, const TGnlKalem* Kalem, messaging::TIcIslemTipi IcIslemTipi);
// The SMS text: number, date, kind (with the event), total in the company's currency and the due date.
QString SmsMetniOlustur(const TGnlFat& Fat, messaging::TIcIslemTipi IcIslemTipi);
// Releases the design library that the documents' print object kept loaded.
void DizaynDllBirak();
// The receipt of the document's collections mailed to the customer's contacts, when mail is in use.
void TahsilatMakbuzuGonder(const TGnlFat& Fat);
// The receipt of the document's collections printed, one copy.
void TahsilatMakbuzuBas(const TGnlFat& Fat);
// The integration record of an order: its total on the customer's account and against the order's account,
// posted by the provider under the session's record scope. True without accounting integration; false, after
// showing the error, when the provider failed. Yeniden: the order is saved again.
bool SiparisEntegrasyonKaydi(const TGnlFat& Fat, bool Yeniden, ledger::TBaseARProvider& Provider);

} // namespace documents
