// Carrying a whole document to a new key: a copy written under a new header, or the rows of a document re-keyed
// in place.
#pragma once

#include "documents/lines/document.h"

#include <QChar>
#include <cstdint>

namespace documents {

// The parts of a document that BelgeKopyala carries; callers pass them or'ed.
namespace BelgeKopyalaBolum {
constexpr int Ust = 1; // header with papers, collections and the references to the old number
constexpr int UstEk = 2;
constexpr int Hareket = 4;
constexpr int SatirAciklama = 8;
constexpr int Seri = 16;
constexpr int Vade = 32;
constexpr int Hepsi = 63;
} // namespace BelgeKopyalaBolum

enum class BelgeKopyalaMod : std::uint8_t { Tasima = 0, Kopya = 1 };

// The reserve code the new header of a copy from Kaynak gets.
QChar YeniBelgeYedekKodu(const TGnlFat& Kaynak, const TUstBilgiler& Yeni);
// Whether carrying Kaynak to Yeni asks for the user's right and an open date: not for a waybill that becomes an
// invoice, nor for an order copied into an order.
bool KopyaYetkiKontroluGerekli(const TGnlFat& Kaynak, const TUstBilgiler& Yeni, BelgeKopyalaMod Mod);

// Carries the parts Bolumler of document Kaynak to header YeniUst: in copy mode a new document is written (its
// header saved through DocNumber, which may renumber YeniUst) and Kaynak stays as it is; in move mode Kaynak's
// rows are re-keyed, with UstEk as the new header extras. IkinciUst: the incoming header of a depot transfer's
// copy. With Transaction the work runs in a transaction of its own. Progress goes to HataForm. False when the
// right or date lock refuses, or no transaction can be begun; every failure after that is raised, after the
// own transaction was rolled back.
bool BelgeKopyala(THataForm* HataForm, TFaturaDocNumber* DocNumber, TGnlFat& Kaynak, TUstBilgiler& YeniUst,
                  const TGnlFatEk* UstEk, bool Transaction, int Bolumler, BelgeKopyalaMod Mod,
                  const TUstBilgiler* IkinciUst);

} // namespace documents
