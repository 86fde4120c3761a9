// What the invoice voucher reads off a document before it makes its lines: the net goods total, the VAT detail
// brought in line with the VAT total, and whether discounts get lines of their own.
#include "core/switches.h"
#include "documents/lines/document.h"
#include "documents/lines/tax_rules.h"
#include "erp/erp_session.h"

namespace documents {

namespace {

bool FaturaSwitch(const char* Key)
{
    return core::PrgParamBool(QStringLiteral("FATURA"), QString::fromLatin1(Key));
}

} // namespace

double TGnlFat::NetMalToplami() const
{
    double net = Ust.BrutTutar - Ust.Sat_IskT - Ust.MFaz_IskT;
    for (const auto& isk : Ust.Gen_Isk)
        net -= isk.Tutar;
    return net;
}

void TGnlFat::KdvFarkiDuzelt()
{
    double toplam = 0;
    for (const auto& detay : Ust.KDVDetay)
        toplam += detay.Deger;
    // Summed doubles leave crumbs: a difference smaller than a cent is no difference.
    const double fark = TutarYuvarla(toplam - Ust.KDV);
    if (fark == 0)
        return;
    for (auto& detay : Ust.KDVDetay) {
        if (detay.Deger != 0) {
            detay.Deger = TutarYuvarla(detay.Deger - fark);
            return;
        }
    }
    const erp::TG_VClass* gv = erp::CurrentGV();
    Ust.KDVDetay[0].Oran = gv ? gv->GetKdvOranArr(1) : 0;
    Ust.KDVDetay[0].Deger = -fark;
}

bool TGnlFat::IskontolarAyriIslenir(QChar Yon) const
{
    const erp::TG_VClass* gv = erp::CurrentGV();
    if (!gv)
        return false;
    if (!FaturaSwitch("SIGARAISKONTO") && SigaraUygulamasiVar(*this))
        return false;
    const auto& ent = gv->Ent_F();
    const bool iade = Ust.Tipi == TFatTip::ftIade || Ust.Tipi == TFatTip::ftZIade;
    if (Yon == u'C') {
        if (iade && FaturaSwitch("ALISIADEISKENTEGRE"))
            return ent.alis_isk_ent() == u'E';
        return ent.sat_isk_ent() == u'E';
    }
    return ent.alis_isk_ent() == u'E';
}

} // namespace documents
