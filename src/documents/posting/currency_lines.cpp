// The currency lines of a document: which lines are priced in a currency, their backup copies turned into
// currency prices before the currency pass, and the extra costs, VAT and rounding amount of the currency header.
#include "core/number_helpers.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "documents/lines/document.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/lines.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace documents {

namespace {

// The amount of an extra cost given directly in the currency: Text holds it as JSON of the given type.
double GivenInCurrency(const QString& Text, const QString& Tip)
{
    // Text that is not a JSON object, or whose FatAltMTip differs from Tip, yields 0, which the
    // caller treats as not given. With Tip EkMaliyet1, {"FatAltMTip":"EkMaliyet1","DovTut":12.5}
    // yields 12.5; a DovTut stored as a string yields 0.
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(Text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return 0;
    const QJsonObject object = json.object();
    if (object.value(QLatin1String("FatAltMTip")).toString() != Tip)
        return 0;
    return object.value(QLatin1String("DovTut")).toDouble();
}

} // namespace

// Accepts null. Both a currency type and a price are required, and a negative price counts too.
bool TGnlFat::DovizliKalem(const TGnlKalem* Klm)
{
    return Klm && Klm->STra_DOVTIP > 0 && Klm->STra_DOVFIAT != 0;
}

bool TGnlFat::DovizliKalemVarMi() const
{
    for (const TGnlKalem* k : FGnlKalemler->KlmList())
        if (DovizliKalem(k))
            return true;
    return false;
}

// Rewrites the backup lines in place and leaves the main list alone. Each factor comes from the
// local price still held in the line, so a second run over the same lines would start from
// currency prices.
void TGnlFat::DovizBilgileriniAktifParaSistemineCevir(TGnlFat* /*Sender*/)
{
    // From here on amounts and prices use the currency decimals; this method does not put the
    // earlier settings back.
    QJDVal[core::QJDIndex(core::TQJDType::ndstTutar)] = QJDVal[core::QJDIndex(core::TQJDType::ndstDovTutar)];
    QJDVal[core::QJDIndex(core::TQJDType::ndstFiyat)] = QJDVal[core::QJDIndex(core::TQJDType::ndstDovFiyat)];
    const bool satis = Satismi();
    for (TGnlKalem* k : FGnlKalemler->YedKlmList()) {
        const bool rate = KalemOtvOranMi(*k);
        // A line without a currency price must add nothing to the currency totals, so its prices
        // and fixed tax amount become zero. A tax rate is kept, as it does not depend on the
        // currency.
        if (!DovizliKalem(k)) {
            k->STra_BF = 0;
            k->Yed_Bf = 0;
            k->KartonBF = 0;
            if (!rate)
                k->Otvtut = 0;
            continue;
        }
        // The factor turns local money into currency: 10 over a local price of 400 gives 0.025, so
        // a local amount of 80 becomes 2. It has to be taken before STra_BF is overwritten, and a
        // zero local price makes it 0.
        const double f = k->STra_BF != 0 ? k->STra_DOVFIAT / k->STra_BF : 0;
        const double p = TutarKalemiMi(*k) && satis ? -k->STra_DOVFIAT : k->STra_DOVFIAT;
        k->STra_BF = p;
        k->Yed_Bf = p;
        k->KartonBF = f * k->KartonBF;
        if (!rate)
            k->Otvtut = f * FGnlKalemler->GetkalemOtvTutar(*k);
        // Only a discount held as an amount is scaled; the other discount types keep their value.
        if (k->Isk_Flag == TIskTipi::itTutar)
            k->STra_SatIsk = f * k->STra_SatIsk;
        const bool specialBase = KdvOzelMatrahVar() && k->Stra_OTVFiyat > 0 && k->OtvFlag != 1;
        const bool silver = GumusTevkifatVar() && k->Kul_Mik != 0;
        if (specialBase || silver)
            k->Stra_OTVFiyat = f * k->Stra_OTVFiyat;
    }
}

void TGnlFat::DovizliAltMaliyetDuzenle(TUstBilgiler& DovizUst)
{
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // totals, since BrutTutar is the divisor below.
    if (!(DovizUst.BrutTutar > 0))
        return;
    const auto round = [this](double x) {
        return core::Yuvarla(static_cast<std::uint8_t>(QJDVal[core::QJDIndex(core::TQJDType::ndstDovTutar)]), x);
    };
    const double a1 = GivenInCurrency(Ust.ExternalAppId, QStringLiteral("EkMaliyet1"));
    const double a2 = GivenInCurrency(Ust.ExternalRefId, QStringLiteral("EkMaliyet2"));
    // One given amount is enough to take this path for both costs. If only the first is given as
    // 8, and the old currency costs were 6 and 4 in a total of 110, a second cost that is nonzero
    // in the local header becomes 0 and the total becomes 108.
    if (a1 != 0 || a2 != 0) {
        DovizUst.GenelToplam -= DovizUst.Fat_AltM[0] + DovizUst.Fat_AltM[1];
        if (Ust.Fat_AltM[0] != 0 || a1 != 0)
            DovizUst.Fat_AltM[0] = round(a1);
        if (Ust.Fat_AltM[1] != 0 || a2 != 0)
            DovizUst.Fat_AltM[1] = round(a2);
        DovizUst.GenelToplam += DovizUst.Fat_AltM[0] + DovizUst.Fat_AltM[1];
        return;
    }
    // Local money per unit of currency: 3000 over 100 gives 30, so a local cost of 60 becomes 2.
    const double k = Ust.BrutTutar / DovizUst.BrutTutar;
    if (k == 0)
        return;
    // Here the total is rebuilt from currency gross, converted VAT and converted discounts. It
    // contains no extra costs yet, so only the other branch has to take the old ones out.
    if (Prm.NAKLIYE_KDV_ORANI > 0 && Ust.Fat_AltM[0] != 0) {
        DovizUst.GenelToplam = Ust.KDV / k + DovizUst.BrutTutar -
                               (Ust.Sat_IskT + Ust.Gen_Isk[0].Tutar + Ust.Gen_Isk[1].Tutar + Ust.Gen_Isk[2].Tutar) / k;
        DovizUst.KDV = round(Ust.KDV / k);
    } else {
        DovizUst.GenelToplam -= DovizUst.Fat_AltM[0] + DovizUst.Fat_AltM[1];
    }
    for (int i = 0; i < 2; ++i)
        if (Ust.Fat_AltM[i] != 0)
            DovizUst.Fat_AltM[i] = round(Ust.Fat_AltM[i] / k);
    DovizUst.GenelToplam -= DovizUst.Yuvarlama;
    DovizUst.Yuvarlama = round(Ust.Yuvarlama / k);
    DovizUst.GenelToplam += DovizUst.Fat_AltM[0] + DovizUst.Fat_AltM[1] + DovizUst.Yuvarlama;
}

void TGnlFat::NakliyeDestegi()
{
    if (FAltFat != TAltFat::afSFat && FAltFat != TAltFat::afSIrs)
        return;
    // Both costs are rebuilt from the orders, so repeated calls do not add up, and values entered
    // earlier are lost.
    Ust.Fat_AltM[0] = 0;
    Ust.Fat_AltM[1] = 0;
    const bool destek = core::PrgParamBool(QStringLiteral("FATURA"), QStringLiteral("NAKLIYEDESTEGI"));
    for (const TGnlKalem* k : FGnlKalemler->KlmList()) {
        if (k->STra_SIPNUM.isEmpty())
            continue;
        data::TXQuery q;
        q.RecSQL(core::Sql(R"(Select Fat_AltM1,Fat_AltM2,Toplam_Mik From Sipamas Where Ftirsip = {kind}
And Cari_Kodu = {customer}
And Fatirs_No = {order}
And sube_kodu = {branch})",
                           {{"kind", core::Trnk(QString(AltFatKodu(TAltFat::afSSip)))},
                            {"customer", core::Trnk(Ust.Cari.Kod)},
                            {"order", core::Trnk(k->STra_SIPNUM)},
                            {"branch", QString::number(Ust.Sube)}}));
        // Lines are passed over when their order is not found, when they are discounted by 100, or
        // when their discount is not of the itOran type.
        if (q.Eof() || k->STra_SatIsk == 100 || k->Isk_Flag != TIskTipi::itOran)
            continue;
        const double altM1 = q.Fields(0).AsFloat();
        const double altM2 = q.Fields(1).AsFloat();
        const double toplamMik = q.Fields(2).AsFloat();
        // The line takes its share of the order's cost by quantity: 40 times a ST_BRAGIR of 1, out
        // of an order total of 200, carries 10 of a cost of 50.
        const double weight = k->STra_GCMIK * double(k->ST_BRAGIR);
        // An order without a total quantity has nothing to spread.
        if (!(toplamMik > 0) || k->ST_NAKT == 0)
            continue;
        // With the switch on, only the first cost is carried over and the second stays at zero.
        if (destek) {
            Ust.Fat_AltM[0] += weight * altM1 / toplamMik;
        } else {
            Ust.Fat_AltM[0] += altM1 / toplamMik * weight;
            Ust.Fat_AltM[1] += altM2 / toplamMik * weight;
        }
    }
}

} // namespace documents
