// A document line as rows: the movement row of its line table, its description row (SSATIRAC), its export and
// customs detail (KALEMDETAY) with the permit numbers, and the accounting codes and depot check of a line.
#pragma once

#include "documents/lines/document.h"

#include <QString>
#include <array>
#include <cstdint>

namespace documents {

struct TGnlKalem;
struct TGnlKalemSatirAck;
struct TGnlKalemDetay;

// Fills the line from the current row; with Temizle the line is emptied first. Parcel quantities are read for a
// line that is a parcel line before the row is read.
void KalemHareketOku(data::TXQuery& Q, TGnlKalem& Kalem, bool Temizle);
// Writes the line into the current (inserted or edited) row, each column only where its value changes.
void KalemHareketYaz(data::TXQuery& Q, const TGnlKalem& Kalem, const PARAM& Prm);

void KalemSatirAcOku(data::TXQuery& Q, TGnlKalemSatirAck& SatirAc, bool Temizle);
// Reads the line's description row; an empty record when it has none.
void KalemSatirAcGetir(data::TXQuery& Q, TGnlKalemSatirAck& SatirAc, const TGnlKalem& Kalem);
void KalemSatirAcYaz(data::TXQuery& Q, const TGnlKalem& Kalem);

// Fills the detail from the current row, then its permit numbers.
void KalemDetayOku(data::TXQuery& Q, TGnlKalemDetay& Detay, bool Temizle);
// Reads the line's detail row; an empty record when it has none.
void KalemDetayGetir(data::TXQuery& Q, TGnlKalemDetay& Detay, const TGnlKalem& Kalem);
// Writes the detail's columns; its permit numbers are saved with the document.
void KalemDetayYaz(data::TXQuery& Q, const TGnlKalem& Kalem);

// The twelve account codes of a stock's accounting detail code, 35 characters each.
struct TKalemMuhKodlari {
    QString Alis_Hesabi;
    QString ALISTAN_IADE;
    QString Satis_Hesabi;
    QString Satistan_Iade;
    std::array<QString, 8> Satis_Diger; // Satis_Diger_1 .. Satis_Diger_8
};
// The codes of accounting detail code MuhDetayKod for branch SubeKodu (negative: the default branch), found on Q,
// an opened or openable query of the accounting detail codes keyed by branch and code; false without a row.
bool KalemMuhKodlariGetir(data::TXQuery& Q, TKalemMuhKodlari& Kodlar, int MuhDetayKod, int SubeKodu, TFatTip FatTip);
// Whether a line may use the depot: it exists, is not locked, belongs to the branch (or the session's scope) and,
// when asked, is active; with LokalDepoSor a branch without local depots refuses at once.
bool KalemDepoKontrol(data::TXQuery& Q, int DepoKodu, int SubeKodu, bool SubeDepoSor, bool LokalDepoSor,
                      bool SadeceAktif);

} // namespace documents
