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
    // An expense the record does not hold counts as none.
    const auto tutar = [&](std::size_t n) { return n < ith.Tutar.size() ? ith.Tutar[n] : 0.0; };
    const auto masrafAdi = [&](std::size_t n) { return n < ith.Masraf.size() ? ith.Masraf[n] : QString(); };
    double masraf = 0;
    for (std::size_t n = 0; n < DagitilanMasraf; ++n)
        masraf += tutar(n);

    const auto sayi = [&](std::size_t n) { return platform::FloatToStr(tutar(n)); };
    Ek.Acik[3] = platform::FloatToStr(ith.Kur).left(AcikUzunluk);
    Ek.Acik[4] = Birlestir(masrafAdi(0), masrafAdi(1), masrafAdi(2));
    Ek.Acik[5] = Birlestir(masrafAdi(3), masrafAdi(4), masrafAdi(5));
    Ek.Acik[6] = Birlestir(sayi(0), sayi(1), sayi(2));
    Ek.Acik[7] = Birlestir(sayi(3), sayi(4), sayi(5));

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
