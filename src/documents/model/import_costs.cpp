// The costs of an import spread over its lines: every line's price rises by one factor, so that the lines carry
// the goods value together with the import expenses; the import figures are kept as texts in the extras.
#include "documents/lines/document.h"

#include "documents/lines/lines.h"
#include "platform/number_text.h"

namespace documents {

namespace {

constexpr int AcikUzunluk = 100;
// The expenses that enter the distribution; the sixth is only recorded.
constexpr std::size_t DagitilanMasraf = 5;

QString Birlestir(const QString& a, const QString& b, const QString& c)
{
    return (a + QLatin1Char(' ') + b + QLatin1Char(' ') + c).left(AcikUzunluk);
}

} // namespace

void TGnlFat::Ithalat_Dagit()
{
    const TIthalat& ith = Ust.Ithalat;
    double masraf = 0;
    for (std::size_t n = 0; n < DagitilanMasraf; ++n)
        masraf += ith.Tutar[n];

    const auto sayi = [](double value) { return platform::FloatToStr(value); };
    Ek.Acik[3] = sayi(ith.Kur).left(AcikUzunluk);
    Ek.Acik[4] = Birlestir(ith.Masraf[0], ith.Masraf[1], ith.Masraf[2]);
    Ek.Acik[5] = Birlestir(ith.Masraf[3], ith.Masraf[4], ith.Masraf[5]);
    Ek.Acik[6] = Birlestir(sayi(ith.Tutar[0]), sayi(ith.Tutar[1]), sayi(ith.Tutar[2]));
    Ek.Acik[7] = Birlestir(sayi(ith.Tutar[3]), sayi(ith.Tutar[4]), sayi(ith.Tutar[5]));

    Ust.DovizTut = ith.Fob;
    if (const TGnlKalem* first = FGnlKalemler->IlkKalem())
        Ust.DovizTip = first->STra_DOVTIP;
    Ust.BrutTutar = ith.TLFob;
    Ust.KDV = 0;
    Ust.KDVDetay = {};
    Ust.GenelToplam = Ust.BrutTutar;
    Ust.Fat_AltM[0] = masraf;

    // A goods value of nothing leaves the prices at foreign price times rate.
    const double carpan = Ust.BrutTutar == 0 ? 1 : (Ust.BrutTutar + masraf) / Ust.BrutTutar;
    for (int i = 0; i < FGnlKalemler->KalemAdedi(); ++i) {
        TGnlKalem* k = FGnlKalemler->GetYedekKalem(i);
        if (!k)
            continue;
        k->STra_NF = k->STra_DOVFIAT * ith.Kur * carpan;
        k->STra_BF = k->STra_NF;
        k->Yed_Bf = k->STra_DOVFIAT * ith.Kur;
        k->STra_DOVFIAT = k->STra_DOVFIAT * carpan;
        k->STra_KDV = 0;
    }
}

} // namespace documents
