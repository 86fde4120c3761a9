// The list price of a stock for a sale or a purchase on a date, from the company's price list.
#pragma once

#include "platform/date_time.h"

#include <QChar>
#include <QString>
#include <cstdint>
#include <vector>

namespace costing {

// One price row that a lookup collects.
struct TFiyatObje {
    double Fiyat = 0;
    // Not filled by the lookup.
    double DovFiyat = 0;
    QString YapKod;
    int OlcuBr = 0;
    int SubeKodu = 0;
    int DovTip = 0;
    bool SelectedFiyat = false;
};

// The customer code that stands for no customer.
inline const QString PlaceholderCustomer = QStringLiteral("000000000000000");

// The price number's price (1 to 4, 0 taken as 1) of the newest entry valid on Tarih for the stock, the letter
// A_S ('A' purchase, 'S' sale) and the price group of the customer, or of GrupKodu directly when DirektGrup is
// set; 0 when the price system is off or nothing matches. DovizTipi gets the entry's currency type and
// DorduncuFiyat its fourth price. Sube other than -1 also takes the entries of that branch and of branch -1
// only. With a Liste every matching row is appended to it, and the oldest one gives the result.
double StokFiyatGetir(QChar A_S, const QString& StokKodu, const QString& CariKodu, platform::TDateTime Tarih,
                      std::int16_t FiyatNo, int& DovizTipi, const QString& GrupKodu, double& DorduncuFiyat,
                      bool DirektGrup, bool AlternatifCariTablosu, int Sube, std::vector<TFiyatObje>* Liste);

} // namespace costing
