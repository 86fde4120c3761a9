// The unit cost or price of a stock by kind number, as a document line values it, with its last-price kinds.
#pragma once

#include "costing/cost_record.h"

#include <QChar>
#include <QString>

namespace data {
class TXQuery;
}

namespace costing {

// What a document line tells the price list about its document.
struct DocumentContext {
    int documentKind = 0;
    QString customerCode;
    // Taken instead of the customer code in documents of kind 5.
    QString alternativeCustomerCode;
    platform::TDateTime date;
};

// The kind numbers of MaliyetFiyatBul that have a meaning of their own here.
inline constexpr int LastEntryNetPrice = 5;
inline constexpr int LastEntryGrossPrice = 6;

// The price of the period's last entry: the net price for kind 5, the gross price for kind 6.
double SonGirisFiati(int Tip, const QString& StokKodu, platform::TDateTime BasTar, platform::TDateTime BitTar);
// The last purchase or sale price kept on the stock's extension card; 0 without one.
double SonSatAlFiati(const QString& StokKodu);
// The net price of a movement; under special costing the alternative cost for returns.
double IadeFiyatiSec(QChar GcKod, const QString& HTur, double IAF, double NF);
// The list price number FiyatNo for purchase ('A') or sale ('S') on the document's date for its customer.
double FiyatListesiFiyati(const QString& StokKodu, int DovizTipi, int FiyatNo, QChar AlisSatis,
                          const DocumentContext& Baglam);
// The unit cost or price of kind Tip (1 to 20). Kart is positioned on the stock's row and carries the columns
// the kind reads; Baglam is the calling document line's context, or null.
double MaliyetFiyatBul(int Tip, const QString& StokKodu, const data::TXQuery& Kart, TMaliyetKatmanListesi& Liste,
                       platform::TDateTime BasTar, platform::TDateTime BitTar, double& Miktar, double& OrtGun,
                       double DegerlenecekMiktar, int DovizTipi, const DocumentContext* Baglam);

} // namespace costing
