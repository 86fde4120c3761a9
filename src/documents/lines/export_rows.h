// The export-file rows that belong to one document (branch -99, the document's number as file number): deleted
// with their document and copied when an order becomes a waybill or invoice; and whether an export document is
// posted to the customer account.
#pragma once

#include "documents/lines/document.h"

#include <QString>

namespace documents {

// The branch under which the export-file rows of single documents are kept.
constexpr int BelgeIhracatSubesi = -99;

// Deletes the document's export-file rows (Ihracat), or its import additional costs; errors go to the caller.
void IhracatDosyaSil(const QString& BelgeNo, const QString& CariKod, const QString& Kod, bool Ihracat);
// Copies the source document's export file to the new header: the header row (or only its kind code, when the
// new document has one), and the first row of each detail table where the new document has none.
bool IhracatDosyasiKopyala(const TGnlFat& Kaynak, const TUstBilgiler& Yeni);
// Whether the document is posted to the customer account: always when it is no export, else only sales invoices
// and waybills with FATURA/IRS_IHR_CARI_ISLE on.
bool IrsIhrCariIsle(TFatTip Tip, TAltFat Tur);

} // namespace documents
