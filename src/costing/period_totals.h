// The sums of one stock's movements over a period that the averages are made of.
#pragma once

#include "platform/date_time.h"

#include <QString>

namespace costing {

struct TMaliyetKaydi;

// Adds the period's quantity balance, entry quantity, amount (and, in currency mode, the amount in the company
// currency) to the record; never clears it. Currency mode with SubeDahil spans every branch.
void DonemToplamlari(int Tablo, const QString& StokKodu, platform::TDateTime BasTar, platform::TDateTime BitTar,
                     TMaliyetKaydi& Kayit, bool DovizModu, bool SubeDahil);

} // namespace costing
