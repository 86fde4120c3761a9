// The document library's SQL builders, operation rights and small lookups: the SELECT of a document's lines, the
// lookup of a header by kind and number, the user's right and dates for an operation, exchange rates, names of
// codes and depots, and the helpers that write a column only when its value changes.
#pragma once

#include "documents/lines/document.h"
#include "platform/date_time.h"

#include <QChar>
#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

class QWidget;

namespace platform {
class Variant;
}

namespace documents {

struct TGnlKalem;
struct TGnlKalemDetay;

// Whether the user may run Islem ("Kayıt", "Düzeltme", "İptal", "İzleme") on a record of date Tarih in program
// Program of module Modul (-1: the session's). A refusal, and a permitted date, are reported on Form when given.
bool IslemYetkiKontrol(int Modul, int Program, const QString& Islem, const QString& EkBilgi, platform::TDateTime Tarih,
                       THataForm* Form);
// The user's right on the approval programs of sales (119) and purchase orders (120).
bool KullaniciProgIzni119(const QString& Islem, bool Goster, platform::TDateTime Tarih);
bool KullaniciProgIzni120(const QString& Islem, bool Goster, platform::TDateTime Tarih);

// Whether a header of kind Kind and number No (of customer Cari when given) exists; with Kilitle the row is
// locked. A waybill is also found where it is kept beside an invoice or split.
bool BelgeUstBul(data::TXQuery& Q, TAltFat Kind, const QString& No, bool Kilitle, const QString& Cari);

// How StokSabitSQL builds its statement.
struct TStokSabitSecenek {
    bool StokKarti = false;     // the stock card's columns beside the line's
    bool Tablo = false;         // the line table in place of its view
    bool Sade = false;          // no joins beyond the line's own
    bool SadeceWhere = false;   // the WHERE part alone
    bool Top1 = false;          // the first row only
    bool FaturaStSabit = false; // joined to the stock card view of documents
    bool KalemDetay = false;    // joined to the line details
    bool SubeAtla = false;      // no branch condition for invoices, orders and offers
};
// The SELECT of the movement lines of a document of kind Kind.
QString StokSabitSQL(const QString& Alanlar, TAltFat Kind, QChar GCKod, const TStokSabitSecenek& Secenek,
                     const QString& Sube, const QString& No, const QString& Cari, QChar AltKod,
                     const TGnlKalem* Kalem = nullptr);
// "COLUMN = 'c'", or "COLUMN = NULL" for no character.
QString AlanEsittirSQL(const QString& Alan, QChar Karakter);

// Column Sutun (1 buying, 2 selling, 3 and 4 effective) of the latest rate of currency Doviz on or before Tarih;
// 0 without a row.
double DovizKuruGetir(data::TXQuery& Q, int Sutun, int Doviz, platform::TDateTime Tarih);
// The name of a code of kind Tur ('A' finance main code, 'G' finance group, 'M' expense, 'F', 'S' stock).
bool KodIsmiGetir(data::TXQuery& Q, QChar Tur, const QString& Kod, bool KodIle, QString& Isim);
QString DepoAdiGetir(data::TXQuery& Q, int DepoKodu);
// The highest line counter of the split waybills of the header's customer and number.
int IrsaliyeSonSiraNo(data::TXQuery& Q, const TUstBilgiler& Ust, TAltFat Kind);
// Whether a sales invoice or waybill has moved the order line (only when returns reduce delivered quantities).
bool SipKalemHareketVar(int SipKont, const QString& SipNo);
// The value of the line that is kept in the assortment column.
QString AsortiSahaAdi(const TGnlKalem& Kalem);
void KalemDetayKopyala(TGnlKalemDetay& Hedef, const TGnlKalemDetay& Kaynak);
int SirketYili();
int MaliYilBaslangicAyi();
bool OnayliSurum5012Mi();
// Begins a transaction on the query's connection; when none can be begun, says so and gives false.
bool DBBaglantiKontrol(data::TXQuery& Q);
// Writes Deger into the column only when it changes it; a blank never fills an empty one-character column.
void AlanDegerAta(data::TXQuery& Q, const QString& Alan, const platform::Variant& Deger);

// The invoice parameters that the library reads where no document is at hand.
PARAM& KutuphanePrm();

// Frees every item of the list and clears it; with Serbest also the list itself.
template <class T>
void ListeTemizle(std::unique_ptr<std::vector<T*>>& Liste, bool Serbest)
{
    if (!Liste)
        return;
    for (T* item : *Liste)
        delete item;
    Liste->clear();
    if (Serbest)
        Liste.reset();
}
void BellekTakas(void* A, void* B, std::size_t Uzunluk);
// Focuses the edit when it can take the focus, and selects its text when asked.
void OdakVeSec(QWidget* Edit, bool Sec);

} // namespace documents
