// What every posting to accounting shares: preparing and completing an integration line, its movement kind,
// the account replacement by operation type and per-key sums.
#pragma once

#include "erp/integration_row.h"

#include <QHash>
#include <QString>
#include <utility>
#include <vector>

namespace ledger {

using erp::Enteg_rec;

// Clears the line and gives it its defaults: the branch's first cash box, the session's user, blank update and
// method codes and approval type "A".
void EntegRecHazirla(Enteg_rec& Rec);
// Method "E"; a line without a document date takes its posting date.
void EntegRecTamamla(Enteg_rec& Rec);

// The movement kind and account of a line by its side ('A' credit, 'B' debit) and source ('M' or 'S' stock,
// any other a customer). With the account not asked ('H') the given account is taken, and an empty one gives
// false; Kullanilmaz 'H' gives false and changes nothing.
bool MGecDKBelirle(QChar Taraf, QChar Kaynak, QString& Hesap, QString& MGecDK, QChar Kullanilmaz, QChar CariHesapSor,
                   QChar StokHesapSor, const QString& CariHesap, const QString& StokHesap);

// The account that replaces HesapKodu for the operation type, by the session's substitution records ("?" in a
// record stands for the account's character at that place); HesapKodu itself when none applies.
void IslTipBazHesKodu(const QString& HesapKodu, const QString& IslemTipi, QString& Kod);

// Values by integer key, kept in the order their keys came.
class TEntegTree {
public:
    // 0 for a key never set.
    double GetValue(int Index) const;
    void SetValue(int Index, double Value);
    // The key and the value at list position Index.
    int GetKey(int Index) const;
    double GetMap(int Index) const;
    int Count() const { return static_cast<int>(items_.size()); }
    void Clear();

private:
    std::vector<std::pair<int, double>> items_;
    QHash<int, int> positions_;
};

} // namespace ledger
