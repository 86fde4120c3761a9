// The cost record and the cost layers that a stock valuation fills for its caller.
#pragma once

#include "platform/date_time.h"

#include <cstdint>
#include <vector>

namespace costing {

// The start of an open valuation period, 1 January 1900: the period then runs from the first movement on.
inline constexpr platform::TDateTime BosTarih = platform::TDateTime::ServerEmpty();

// What one valuation adds up. The caller owns it, zeroes it whole before a valuation and reads it afterwards.
struct TMaliyetKaydi {
    // Entry quantity of the averages; after FIFO or LIFO layers the amount-weighted average age in days.
    double GirisMiktari = 0;
    // Quantity that carries cost (moving average).
    double MaliyetMiktari = 0;
    // Quantity balance, or the sum of the FIFO or LIFO layers.
    double Miktar = 0;
    double Tutar = 0;
    // The amount in the company currency (monthly weighted average).
    double DovizTutar = 0;
    // Reference date of the layer ages; 0 means now.
    double RefTarih = 0;
    // Quantity to value in price mode; 0 once the database has answered.
    double DegerlenecekMiktar = 0;
    double KatmanFiyatToplami = 0;
    double KatmanDovizFiyatToplami = 0;
    // Age in days times amount, over the layers.
    double GunTutarToplami = 0;
    double DovizBirimMaliyet = 0;
};

// One FIFO or LIFO layer.
struct TMaliyetKatmani {
    double Tarih = 0;
    double Miktar = 0;
    double Fiyat = 0;
    double Tutar = 0;
    // Age in whole days.
    std::int32_t Gun = 0;
};

using TMaliyetKatmanListesi = std::vector<TMaliyetKatmani>;

// Zeroes the sums; leaves DovizTutar, RefTarih, DegerlenecekMiktar and DovizBirimMaliyet as the caller set them.
inline void MaliyetKaydiSifirla(TMaliyetKaydi& Kayit)
{
    Kayit.GirisMiktari = 0;
    Kayit.MaliyetMiktari = 0;
    Kayit.Miktar = 0;
    Kayit.Tutar = 0;
    Kayit.KatmanFiyatToplami = 0;
    Kayit.KatmanDovizFiyatToplami = 0;
    Kayit.GunTutarToplami = 0;
}

} // namespace costing
