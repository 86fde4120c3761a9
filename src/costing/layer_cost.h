// FIFO and LIFO costs of one stock from the layers that the company database's procedure computes.
#pragma once

#include "costing/cost_record.h"

#include <QString>

namespace costing {

// Layer mode (FiyatModu false): appends the stock's layers on BitTar to Liste and gives their unit cost, their
// quantity (Miktar) and their amount-weighted average age (OrtGun). Price mode: gives 0 and leaves in the
// record's Tutar the value of its DegerlenecekMiktar. GirisMik and CikisMik both 0 value nothing.
double FifoMaliyet(const QString& StokKodu, double& Miktar, double& OrtGun, platform::TDateTime BasTar,
                   platform::TDateTime BitTar, bool FiyatModu, double GirisMik, double CikisMik,
                   TMaliyetKatmanListesi& Liste, TMaliyetKaydi& Kayit, bool SubeDahil);
// The same for LIFO; it empties Liste first.
double LifoMaliyet(const QString& StokKodu, double& Miktar, double& OrtGun, platform::TDateTime BasTar,
                   platform::TDateTime BitTar, bool FiyatModu, double GirisMik, double CikisMik,
                   TMaliyetKatmanListesi& Liste, TMaliyetKaydi& Kayit, bool SubeDahil);

// The unit price at which the next exit would take DegerlenecekMiktar from the FIFO or LIFO layers; 0 when the
// database gave no answer.
double FifoToplamMaliyet(const QString& StokKodu, double& Miktar, double& OrtGun, platform::TDateTime BasTar,
                         platform::TDateTime BitTar, double GirisToplami, double CikisToplami,
                         TMaliyetKatmanListesi& Liste, TMaliyetKaydi& Kayit, double DegerlenecekMiktar);
double LifoToplamMaliyet(const QString& StokKodu, double& Miktar, double& OrtGun, platform::TDateTime BasTar,
                         platform::TDateTime BitTar, double GirisToplami, double CikisToplami,
                         TMaliyetKatmanListesi& Liste, TMaliyetKaydi& Kayit, double DegerlenecekMiktar);

} // namespace costing
