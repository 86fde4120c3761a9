// The customer read of documents: a header's copy of its customer card by code or barcode, with the customer's
// e-invoice and e-despatch registration; the small customer lookups of the document engine, and the call that
// removes a document's customer-ledger rows.
#pragma once

#include "documents/lines/document.h"

#include <QString>
#include <utility>

namespace data {
class TXQuery;
class TZQKCall;
} // namespace data

namespace documents {

// The miscellaneous customer: never read from the database.
inline const QString MuhtelifCariKodu = QStringLiteral("000000000000000");
inline const QString MuhtelifCariIsmi = QStringLiteral("MUHTELIF");

// Reads the customer whose code (or barcode) is Kod into Cari; whether it was found. SadeceVarMi only answers
// whether it exists; without KayitKorunsun Cari is emptied first. TemelTablolar reads the tables rather than
// their views; TeslimCari reads a delivery customer (from CaSabitTeslim when CARI/TESLIMCARIGOSTERME is on).
// Q is the query it runs on (one of its own when null). Database errors reach the caller.
bool CariOku(const QString& Kod, TCariMas& Cari, data::TXQuery* Q, bool SadeceVarMi, bool KayitKorunsun,
             bool TemelTablolar, bool GenisGorunum, bool TeslimCari);
// The customer's e-invoice and e-despatch registration, from the delivery customers' list when Teslim is set.
void CariEBelgeBilgisiOku(TCariMas& Cari, bool Teslim);
// The registered users' list of e-invoices (or of the delivery customers).
QString EFatCariListeAdi(bool Teslim);
// The company's own registration date in a registered users' list: the latest of the session's branch, by its
// tax or identity number; no date when the branch is not registered.
platform::TDateTime SirketEFaturaTarihi(const QString& Liste);

// The customer's accounting code; empty when not found.
void CariMuhKoduGetir(data::TXQuery& Q, const QString& Kod, QString& MuhKod);
// Whether the customer exists and is not locked.
bool CariTipiUygunMu(data::TXQuery& Q, const QString& Kod);
// Two number columns of the customer's extras, by name; zeros when not found, on any error, or for a name that
// is not a plain column name.
std::pair<double, double> CariEkAlanlariGetir(const QString& Kod, const QString& Alan1, const QString& Alan2);
// Removes the customer-ledger rows of the document with the integration key Referans; false on any failure.
bool CaharZQKHazirla(data::TZQKCall& Call, const QString& Referans, const QString& Kod);

} // namespace documents
