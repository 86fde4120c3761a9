// The tax and special-sales facts of documents: the accounts of withholding codes, customer- and stock-specific
// VAT rates on a date, the purchase return's withholding code, and the pharmacy and cigarette rules.
#pragma once

#include "documents/lines/document.h"

#include <QChar>
#include <QString>
#include <memory>

namespace data {
class TXQuery;
}

namespace documents {

struct TGnlKalem;

// One sub-total of a document in currency, as posting converts it.
class TFatAltMDovTut {
public:
    const QString& FatAltMTip() const { return FFatAltMTip; }
    void SetFatAltMTip(const QString& value) { FFatAltMTip = value; }
    double DovTut() const { return FDovTut; }
    void SetDovTut(double value) { FDovTut = value; }

private:
    QString FFatAltMTip;
    double FDovTut = 0;
};

// The purchase ('G') or sales account of the withholding code; Varsayilan when the code has none. Hesap gets it.
QString TevkifatHesapKodu(const QString& Kod, const QString& Varsayilan, QChar Yon, QString& Hesap, data::TXQuery& Q);
// A query of the withholding codes, open when withholding is kept per line.
std::unique_ptr<data::TXQuery> TevkifatKodSorgusu();
// The branch's purchase account of a VAT withholding rate; empty when none.
QString TevkifatKdvAlisHesabi(QString& Hesap, double KdvOrani);
// The VAT rate of the customer and stock valid on Tarih (sales or purchase): the pair's before the customer's,
// the customer's before the stock's, and within each the latest start; rates of 0 do not count. 0 when none.
double CariStokKdvOraniGetir(bool Satis, const QString& CariKod, const QString& StokKodu, platform::TDateTime Tarih);
// Whether the withholding code of a purchase return changes.
bool IadeTevkifatKoduDegisir(const TGnlFat& Fat);
// Whether the header's document follows the pharmacy rules.
bool EczaciFaturasiMi(const TUstBilgiler& Ust);
// The pharmacist price of a line: from the price lists with the price system, else the line's own price slot;
// Varsayilan when the pharmacist price is not switched on.
double EczaciFiyatGetir(const TGnlKalem& Kalem, const TUstBilgiler& Ust, double Varsayilan);
bool SigaraUygulamasiVar(const TGnlFat& Fat);
bool SigaraKalemiVar(const TGnlFat& Fat);
// True when A is 0, else A <= B.
bool SifirHaricKucukEsit(double A, double B);
// Whether a code names a service ("HIZ" first).
bool HizOnEkliMi(const QString& Text);

} // namespace documents
