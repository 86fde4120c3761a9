// The last numbers of documents and e-documents, the GIB number formed from a document number, the checks that
// a number is in an e-invoice or e-archive series and that a GIB number is unused, and the re-keying of the
// e-invoice rows when a document takes over a number.
#pragma once

#include "documents/lines/document.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace data {
class TXQuery;
}

namespace documents {

// Stores Numara as the last number of Kind (and of the series letter Seri when SeriKullan is set and Seri is an
// upper-case letter 'A'..'Z', else of no series) in TBLFatuNo. It runs on a connection of its own that joins
// the thread's open transaction, so that a rollback takes the number away. False on any failure.
bool FatuNoKaydet(QChar Seri, bool SeriKullan, TAltFat Kind, const QString& Numara);
// Stores the last e-document number of Kind in the series ESeri (TBLEFatuNo); with EFATURA/SONNUMARAKULLAN the
// highest stored number of the series. False on any failure.
bool EFatuNoKaydet(data::TXQuery& Q, const QString& ESeri, TAltFat Kind, const QString& Numara);
// The highest number of Kind in series Seri of branch Sube; Varsayilan when the series has none.
QString EFatSonNumara(TAltFat Kind, const QString& Seri, int Sube, const QString& Varsayilan);

// The GIB number: the first three characters of Numara, the four-digit year of Tarih and the last nine
// characters of Numara.
QString EBelgeNoOlustur(const QString& Numara, platform::TDateTime Tarih);
QString EFaturaNoOlustur(const QString& Numara, const QString& Seri, bool Olustur, bool SeriKontrol,
                         platform::TDateTime Tarih);
QString EArsivNoOlustur(const QString& Numara, const QString& Seri, bool Olustur, platform::TDateTime Tarih);
// The e-invoice series named by the first three characters of Numara when they are Seri (the e-archive series
// with EArsiv): its stored name, or empty when it is not registered. Seri itself when the prefix differs.
QString EFaturaSeriBul(const QString& Numara, const QString& Seri, bool EArsiv);

// The GIB number proposed for a new document of Kind: sales and purchase invoices, and sales waybills and
// proformas that go out as export e-invoices; empty for the others (and for a purchase invoice of a registered
// customer unless FATURA/OTOALISFATNO).
QString OtoAlisFatNo(TAltFat Kind, const PARAM& Prm, const QString& CariKod, TIhrIthTip IhracatTipi, TFatTip Tipi,
                     const QString& Numara, platform::TDateTime Tarih);

// Whether header H goes out as an e-waybill: marked so, and of a kind that can.
bool EIrsaliyeBasligi(const TUstBilgiler& H);
// The GIB number a new header H takes from its own number: the e-waybill form for an e-waybill, else the one
// OtoAlisFatNo proposes; at most 16 characters.
QString GibNoOlustur(const TUstBilgiler& H, const PARAM& Prm);

// Whether the series of numbers are checked in this company database at all.
bool NumaraKontrolYapmaVar();
// Whether Numara is in a series the document may use; Liste (when given) holds the allowed series.
bool EFatSeriKontrol(const PARAM& Prm, const QString& Numara, const QStringList* Liste, bool EArsiv, int EArsivTuru,
                     bool Ihracat, bool IhracatZorla);

// Whether another sales invoice, sales waybill or proforma already has the GIB number.
bool GibFatIrsNoKontrol(TAltFat Kind, const QString& GibNo, bool Ihracat);
// Whether an e-despatch already went out with the GIB number.
bool GibFatIrsNoKullanildiMi(TAltFat Kind, const QString& GibNo);

// Hands the document's number to the e-invoice row it was taken from (fFatnoLinkedEfatnoId), with its GIB
// number and envelope; database errors go to the caller's transaction.
void EFaturaNumaraGuncelle(const TGnlFat& Fat);

} // namespace documents
