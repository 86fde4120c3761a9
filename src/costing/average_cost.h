// The average unit costs of one stock: weighted, moving and monthly weighted.
#pragma once

#include "platform/date_time.h"

#include <QString>

namespace costing {

struct TMaliyetKaydi;

// Entry amount over entry quantity of the period, both end days included; Miktar gets the quantity balance.
double AgirlikliOrtalamaMaliyet(const QString& StokKodu, double& Miktar, TMaliyetKaydi& Kayit,
                                platform::TDateTime BasTar, platform::TDateTime BitTar);
// The average carried through the movements in date order: an exit keeps the average, a balance of 0 or less
// starts a new one.
double HareketliOrtalamaMaliyet(const QString& StokKodu, double& Miktar, TMaliyetKaydi& Kayit,
                                platform::TDateTime BasTar, platform::TDateTime BitTar);
// The average of each month carried into the next, up to BitTar; DovizMaliyet gets the unit cost in the company
// currency, which also goes into the record's DovizBirimMaliyet.
double AylikAgirlikliOrtalamaMaliyet(const QString& StokKodu, double& Miktar, double& DovizMaliyet,
                                     platform::TDateTime BasTar, platform::TDateTime BitTar, TMaliyetKaydi& Kayit);

// A company whose name holds this word is valued month by month even under special costing; empty (the
// default) excludes no company.
void SetMonthlyAverageExclusionWord(const QString& word);

} // namespace costing
