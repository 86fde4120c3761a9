// The due-date rows of a document from its customer's payment plan, the price of a configured stock from its
// features, the risk amount of a sales order, and the number texts of documents.
#pragma once

#include "documents/lines/document.h"

#include <QString>
#include <optional>
#include <vector>

namespace data {
class TXQuery;
}

namespace documents {

struct TGnlKalem;

// One due date of a payment plan.
struct TOdemeVadesi {
    QString VadeTarihi; // the date as a short text of 10 characters
    platform::TDateTime Tarih;
    std::int32_t Gun = 0;
    double Tutar = 0;
    double Oran = 0;
};

// The due dates of the header's total (without VAT and special consumption tax where its special code asks) by
// its payment plan, each amount rounded to Yuvarlama decimals and the difference to the total on the last. A
// failure is shown to the user and gives no list.
std::optional<std::vector<TOdemeVadesi>> OdemePlaniVadeleri(data::TXQuery& Q, const TUstBilgiler& Ust, const PARAM& Prm,
                                                            std::uint8_t Yuvarlama);
// The customer's due date for a date.
platform::TDateTime VadeTarihiBul(const QString& CariKod, platform::TDateTime Tarih);
// The unit cost of the line's stock by the parameters' costing method (over all depots' period totals for 'C'
// and 'D', else over the stock card), from the start of the fiscal year to Tarih; kept in the line's Yed_Bf.
// With KayitliMaliyet the answer is the line's Yed_Bf as it then stands.
double KalemMaliyetGetir(bool KayitliMaliyet, data::TXQuery& Q, const PARAM& Prm, const TGnlFat& Fat, int DovizTipi,
                         double Miktar, TGnlKalem& Kalem, platform::TDateTime Tarih);
// The price of a configured stock: the sum of its feature values' prices; 0 without flexible configurations or
// configuration.
double EsnekYapFiyatGetir(data::TXQuery& Q, const QString& StokKodu, const QString& YapKod, const QString& FiyatGrubu,
                          int DovizTipi, int FiyatNo, QChar Tip, platform::TDateTime Tarih);
// The risk amount of a sales order: Oran percent of the amount, or of the default base when the amount is none.
double RiskLimitTutari(TAltFat Tur, double Tutar, double Oran);
// The number with Ondalik decimals (-1: as many as it has), fixed ones with SabitOndalik; 0 prints as nothing
// without decimals unless Sifir.
QString SayiFormatla(int Ondalik, bool Sifir, bool SabitOndalik, QString& Sonuc, double Sayi);

} // namespace documents
