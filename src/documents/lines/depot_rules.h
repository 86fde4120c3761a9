// The depot, serial-number and quality-control rules a document asks before it invoices purchases or saves stock
// movements, and the preparation of the serial rows of a document's lines.
#pragma once

#include "documents/lines/document.h"

namespace data {
class TXQuery;
}

namespace documents {

struct TGnlKalem;

// Whether serial numbers are taken on the document (not when they are taken at quality control).
bool KKSeriKontrolGerekli(data::TXQuery& Q, TAltFat Tur, TFatTip Tip);
// Whether the line's purchased goods passed quality control; FromIrsaliye: the line comes from a waybill.
bool KaliteKontrolKabul(const TGnlKalem& Kalem, TFatTip Tip, bool FromIrsaliye);
// Whether the customer, the stock or the pair needs no acceptance record in the purchasing department.
bool KKMuafiyetVar(const QString& CariKod, const QString& StokKodu);
// True when the depot needs no serial check.
bool DepoSeriKontrol(data::TXQuery& Q, int DepoKodu, bool Bypass);
// Whether the depot may go below zero.
bool DepoEksiBakiyeIzinli(int DepoKodu, data::TXQuery& Q, int SubeKodu);
// The key under which a line keeps its serial rows: the incoming line's for depot transfers.
std::int32_t KalemSeriAnahtari(TAltFat Tur, const TGnlKalem& Kalem);
// Gives each line without serial rows the oldest open serials; a depot transfer's incoming line gets the same
// serials as its outgoing line.
void KalemSerileriHazirla(const TGnlFat& Fat, data::TXQuery& Q);

} // namespace documents
