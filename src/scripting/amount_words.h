// Amounts in words, as cheques, receipts and invoices print them: Turkish (or Azeri for sessions in language 4)
// and English. The digits are spelled in groups of three from the right; no currency names are written.
#pragma once

#include <QString>

namespace scripting {

enum class AmountLanguage { Turkish, Azeri, English };

// The session language number whose amounts are spelled with the Azeri words.
constexpr int AzeriLanguageNumber = 4;

// X in words. With WithFraction and a fractional X, Digits >= 1 spells the fraction rounded to Digits decimals
// as one number after the decimal separator; English with Digits <= 0 spells each fraction digit. Whole numbers
// round halves away from zero; only the first 15 digits of the whole part are spelled. The sign is not spelled.
QString AmountInWords(AmountLanguage Language, double X, bool WithFraction, int Digits);

// |Value| in Turkish, or in Azeri when the calling thread's session has language 4, with "EKSİ" before a
// negative amount; Digits > 0 spells that many fraction digits.
QString YaziIlePara(double Value, int Digits);
// Value in English (no sign word).
QString YaziIleParaIng(double Value, bool WithFraction, int Digits);

} // namespace scripting
