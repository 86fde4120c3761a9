// Small helpers that document flows and their posting share: the module number as text, an account's
// inflation-difference account, document numbers without their zero fill, the exchange-rate kind of invoices,
// and the relation rows between documents and lines with the group-condition parameter.
#pragma once

#include "documents/lines/document.h"

#include <QString>

namespace data {
class TXQuery;
}

namespace documents {

// The module number (-1: the session's current module) as text of at least two digits.
void ModulNoYaz(QString& S, int ModulNo = -1);
// The account's own inflation-difference account, else its main account's; the account itself without one and
// empty for an empty account.
void EnfFarkHesKodu(const QString& HesapKodu, data::TXQuery& Q, QString& Kod);
// The document number without the zero fill after its series letters (ABC000123 gives ABC123), when
// GENEL/BELGENODUZENLE is on; a 16-character number stays as it is.
void BelgeNoDuzenle(const QString& BelgeNo, QString& Sonuc);
// The exchange-rate kind of purchase invoices (1), sales invoices (2) and the others (3) when the company keeps
// currencies; empty otherwise.
void FatDovKurTipi(int Tip, QString& Kur);
// The place of a kind's lines in the relation rows: "1" orders, "2" waybills, "3" invoices, "4" requests and
// offers; Kod stays as it is for other kinds.
void KalemYeriKodu(TAltFat Tur, QString& Kod);
// The document's key in the relation rows: number, kind code and customer.
void IliskiAnahtari(const TUstBilgiler& Ust, QString& Anahtar);
// True when the document has no relation rows at its lines' place (only those updated with SadeceGuncellenen),
// also when they cannot be counted.
bool FatKalemIliskiSayisi(const TGnlFat& Fat, bool SadeceGuncellenen);
// Whether the group conditions apply to the kind, by the parameter KOSGRUPUYGULAMAYERI.
bool KosGrupUygulanir(TAltFat Tur, const PARAM& Prm);

} // namespace documents
