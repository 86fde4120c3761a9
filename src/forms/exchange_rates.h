// Rates of a currency on a date from the daily rate table, the SQL null replacement and the amount-weighted
// average of day counts.
#pragma once

#include "platform/date_time.h"

#include <QString>
#include <cstdint>

namespace forms {

// The rate columns of the daily rate table, by the conversion kind (1 to 4; any other kind buys).
QString RateColumn(int conversionKind);

// The rate of a currency on a date, divided by the currency's unit: the rate of that day or of the last day
// before it, or, when none is stored before it, the first rate after it. With `exactDate` only that day's rate
// counts; a missing rate gives 0.
double KurBul(std::int16_t DovizTipi, platform::TDateTime Tarih);
double KurBul(std::int16_t DovizTipi, bool TamTarih, platform::TDateTime Tarih);

// " ISNULL(expression,'default') " on SQL Server, " NVL(expression,'default') " on Oracle.
QString IsNullSQL(const QString& Ifade, const QString& VarsayilanDeger);

// Adds one item and gives the amount-weighted average day count of all items so far (0 for no amount).
std::int32_t OrtalamaVadeHesapla(double& TutarGun, double& ToplamTutar, std::int32_t Gun, double Tutar);

} // namespace forms
