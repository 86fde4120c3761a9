// Accounting-voucher helpers shared by the year-end vouchers and the document engine's integration: the stored
// month, balancing a voucher by a rounding line, account-code lookup and the arithmetic of voucher numbers.
#pragma once

#include <QString>
#include <cstdint>

namespace data {
class TXQuery;
}

namespace ledger {

// Voucher numbers are fifteen decimal digits, left-padded with "0".
constexpr int FisNoLength = 15;
// Rounding lines carry this YEDEK6 mark.
constexpr int RoundingLineMark = 1;

// The result of FisYuvarlamaDengele.
struct TFisYuvRec {
    std::uint8_t Ay = 0;
    QString FisNo;
    std::int32_t Sira = 0;
    // Debit total less credit total, as measured (to six decimals).
    double Fark = 0;
    // The rounding account and its name, set only when a line was inserted.
    QString HesKod;
    QString HesIsim;
    // Written by the caller, never by the helper.
    std::uint8_t Sonuc = 0;
};

// Result codes of FisYuvarlamaDengele.
namespace RoundingResult {
constexpr std::uint8_t Balanced = 0;
constexpr std::uint8_t NothingToDo = 1;
constexpr std::uint8_t TooLarge = 3;
} // namespace RoundingResult

// The month as stored in accounting rows: a Persian month mapped to its database month, else Month.
int DBAyKodu(int Month);

// Balances voucher FisNo of month Ay by a rounding line (YuvYontem 0) or by raising an existing line. PrmQuery,
// when given, stands on the branch's rounding-parameter row and the two names are taken as given; IslemQuery,
// when given, runs every statement and keeps the last one's text. With Uygula false nothing is written and
// earlier rounding lines stay out of the totals. A full voucher, a missing rounding account and a missing line
// on the needed side raise a warning.
std::uint8_t FisYuvarlamaDengele(const QString& FisNo, std::uint8_t Ay, std::int16_t SubeKodu, QString BYuvHesIsim,
                                 QString AYuvHesIsim, TFisYuvRec& Sonuc, bool EntegRefKeyAl, bool YuvSatirSil,
                                 data::TXQuery* PrmQuery, data::TXQuery* IslemQuery, bool Uygula);

// Validates HesKod against the account-plan levels (the fixed-level path may rewrite it with "-") and looks up
// the working account's name. With CalisBagKontrol an account that may not be used is refused with a warning.
bool HesapAdiGetir(QString& HesKod, QString& HesIsim, data::TXQuery* Query, bool CalisBagKontrol);

// With per-branch numbering (Takip "E") only numbers that begin with the session's branch, padded to five.
bool SubeFisNoKontrol(const QString& FisNo, const QString& Takip);

// The text read as a decimal integer; anything else raises the conversion error.
qint64 KisaStrToInt64(const QString& S);
// N padded with "0" to fifteen characters; a longer text is cut to fifteen.
QString FisNoFormatla(qint64 N);
// FisNo plus N, formatted; the addition is overflow-checked.
void FisNoArttir(const QString& FisNo, int N, QString& Sonuc);

// Whether the account is one whose balance is revalued with the stocks.
bool StokHesDegVarMi(const QString& HesapKodu, data::TXQuery& Query);

} // namespace ledger
