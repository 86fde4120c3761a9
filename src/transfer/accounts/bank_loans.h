// Checks on a loan's instalment log and payment plan in the current company, and the bank module's movement
// check of one account.
#pragma once

#include <QString>
#include <cstdint>

namespace transfer {

// Onekli reads the log through its full name with the short name as an alias; the transfer passes false.
bool KapanisVarMi(const QString& RefNo, const QString& HesKodu);
int KapananTaksitSayisi(const QString& RefNo, const QString& HesKodu, bool Onekli);
// Compared as 8-bit values, as the instalment count is kept.
bool TaksitlerKapandiMi(const QString& RefNo, const QString& HesKodu, std::uint8_t Sayi, bool Onekli);
bool EnBuyukOdemeEsitMi(const QString& RefNo, const QString& HesKodu, bool Onekli, double Tutar);
// "Ilk,...,Son", or "0" when Ilk is after Son.
QString TaksitListesi(int Ilk, int Son);
bool AnaparaTaksitleriTamMi(const QString& RefNo, const QString& HesKodu, int Ilk, bool Onekli, int Son);
bool KrediKapandiMi(const QString& RefNo, const QString& HesKodu, std::uint8_t Sayi, bool Onekli,
                    std::uint8_t HangiTaksit, double Tutar);
int OdePlanSonSiraNo(const QString& RefNo, const QString& HesKodu);
// Runs Zqk_BnkHestra_Kontrol for the account, in company VeriTabani when given.
void BnkHestraKontrol(const QString& HesKodu, const QString& VeriTabani);

} // namespace transfer
