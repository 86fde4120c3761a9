// Whether a document has been handed to the e-invoice, e-despatch or e-archive service, whether it has an answer,
// and from which date a customer counts as a registered e-invoice user.
#pragma once

#include "documents/lines/document.h"
#include "platform/date_time.h"

#include <QString>

namespace documents {

// An e-invoice row of a sales or purchase invoice, sales waybill or sales proforma; a row stored under another
// customer code is found when that code is given as IkinciCari.
bool IsEfaturaRecord(const QString& No, const QString& Cari, TAltFat Kind, const QString& IkinciCari);
// An e-despatch row of a sales waybill, depot document or warehouse exit slip.
bool IsEIrsaliyeRecord(const QString& No, const QString& Cari, TAltFat Kind);
// An e-archive row of a sales invoice.
bool IsEArsivRecord(const QString& No, TAltFat Kind);
// Whether an accepting answer (state 1) has arrived for the document's e-invoice.
bool EFatYanitDurumVar(const QString& No, const QString& Cari, TAltFat Kind);
// Whether the customer is a registered e-invoice user on Tarih; a customer registered before the company counts
// from the company's own registration date.
bool EFatCariTarihKontrol(const QString& Cari, platform::TDateTime Tarih);
// A sales waybill of an export invoice that goes out as an e-invoice.
bool EIhracatIrsaliyesiMi(const TGnlFat& Fat);
// The three-character unit prefix of e-invoice numbers.
QString EFatBirimKodu(const PARAM& Prm);

} // namespace documents
