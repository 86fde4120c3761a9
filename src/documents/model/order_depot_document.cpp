// An order carried into a depot receipt or issue: what is still open on each line, an issue cut to the stock on
// hand, booked to the counterpart's account, saved and posted on the document itself.
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "core/messages.h"
#include "data/query.h"
#include "documents/lines/document_kinds.h"
#include "documents/lines/document_lookups.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "documents/lines/payment_plans.h"
#include "documents/model/program_context.h"

namespace documents {

namespace {

using core::Message;
using core::Module;

constexpr Message AktarilacakKalemYok{Module::Fatura, 1479};
constexpr Message SiparisTeslimEdilmis{Module::Fatura, 1480};
constexpr Message EksiBakiyeStok{Module::Fatura, 1728};
constexpr Message KarsiKodOkunamadi{Module::Fatura, 3320};

constexpr int MuhasebeKoduUzunluk = 35;

const QString CrLf = QStringLiteral("\r\n");

bool Evet(QChar value)
{
    return value == u'E';
}

} // namespace

bool TGnlFat::Sip_Ambar(TAltFat YeniAltFat, const TGnlFatNo& YeniNo, TFaturaDocNumber* DN,
                        platform::TDateTime YeniTarih, const TGnlFatNo& AmbarfisNo, bool AutoTransaction)
{
    TGnlKalemler& lines = *FGnlKalemler;

    // 1. The depot document's header.
    TUstBilgiler DepoUst = Ust;
    Flagler = TFlagler{TFlag::fgSakla, TFlag::fgYeni, TFlag::fgSipIrsFat};
    DepoUst.Siparis_Numarasi = Ust.FatIrs_No;
    DepoUst.FtIrSip = YeniAltFat;
    DepoUst.Tarih = YeniTarih;
    DepoUst.Entegre_Trh = YeniTarih;
    DepoUst.Siparis_Test = YeniTarih;
    DepoUst.FatIrs_No = YeniNo;
    DepoUst.Tipi = TFatTip::ftKapali;
    DepoUst.Update_Kodu = u'Y';
    if (Evet(Prm.AMBNO_TAKIBI) && IrsaliyeTuru(YeniAltFat))
        DepoUst.AmbFisNo = AmbarfisNo;

    // 2-3. An issue goes no further than the stock on hand; what is left open stays.
    const auto kes = [&](int i) {
        TGnlKalem& k = *lines.GetKalem(i);
        const double bakiye = KalemBakiye(false, *FQuery, k.STra_KOD, k.Stra_SubeKodu, k.DEPO_KODU, k.Yapkod, false);
        if (k.STra_SIP_TURU == u'S' && Evet(Prm.STOK_AYIR)) {
            if (bakiye < 0)
                k.STra_GCMIK += bakiye;
            return;
        }
        if (bakiye >= (k.STra_GCMIK - k.TesMik) + (k.STra_MALFISK - k.TesMFMik))
            return;
        if (Evet(Prm.EKSI_BAKIYE_GOSTERIM) && FHata) {
            QString eksik;
            SayiFormatla(QJDVal[core::QJDIndex(core::TQJDType::ndstMiktar)],
                         QJDOndalikTipi != core::TQJDOndalikTipi::notSifirGosterme, false, eksik,
                         k.STra_MALFISK + k.STra_GCMIK - bakiye);
            FHata->Ekle(false, 0, 0, THataTip::htAcik,
                        core::MesajGetir(EksiBakiyeStok) + k.STra_KOD + CrLf + eksik + QStringLiteral(" Eksi bakiye"));
        }
        // The open quantities are cut to the balance, never below nothing, and then count as all that goes:
        // cutting the ordered quantities and taking the delivered ones off again would cut a partly delivered
        // line twice.
        if (bakiye <= 0) {
            k.STra_GCMIK = 0;
            k.STra_MALFISK = 0;
        } else {
            k.STra_MALFISK = bakiye - k.STra_GCMIK <= 0 ? 0 : bakiye - k.STra_GCMIK;
            k.STra_GCMIK = bakiye - k.STra_MALFISK;
        }
        k.TesMik = 0;
        k.TesMFMik = 0;
        MarkParcelForDeletion(i);
    };
    const bool stokKontrol = Evet(Prm.SIPTE_STOK_KONT) && YeniAltFat == TAltFat::afAmbarC;
    for (int i = 0; i < lines.KalemAdedi(); ++i) {
        if (stokKontrol)
            kes(i);
        TGnlKalem& k = *lines.GetKalem(i);
        const bool anaAcik = (k.KoliStok ? k.STra_GCMIK2 : k.STra_GCMIK) - k.TesMik > 0;
        if (!anaAcik && k.STra_MALFISK - k.TesMFMik <= 0) {
            MarkParcelForDeletion(i);
            k.KalemFlag |= KalemFlagOf(TKalemFlg::kfSil);
        }
    }
    lines.KalemleriSil(TKalemFlg::kfSil);

    // 4. Nothing left to deliver.
    if (lines.KalemAdedi() == 0) {
        if (FHata)
            FHata->Ekle(false, 0, 0, THataTip::htBilgi,
                        core::MesajGetir(AktarilacakKalemYok) + CrLf + core::MesajGetir(SiparisTeslimEdilmis));
        return false;
    }

    // 5. The counterpart's account.
    QString M;
    if (!KodIsmiGetir(*FQuery, DepoUst.CikisYeri, DepoUst.Cari.Kod, false, M)) {
        if (FHata)
            FHata->Ekle(false, 0, 0, THataTip::htAcik, core::MesajGetir(KarsiKodOkunamadi));
        return false;
    }
    if (M.isEmpty() && DepoUst.CikisYeri == u'M') {
        if (FHata)
            FHata->Ekle(false, 0, 0, THataTip::htAcik, QStringLiteral("Masraf Kodu - Muhasebe Kodu Girilmemiş!"));
        return false;
    }

    // 6. The lines become the depot document's.
    lines.KalemBackUp();
    const TAltFatInfo& info = AltFatInfo(YeniAltFat);
    for (int i = 0; i < lines.KalemAdedi(); ++i) {
        TGnlKalem& k = *lines.GetKalem(i);
        k.Sira = i + 1;
        k.STra_SIPNUM = k.STra_FATIRSNO;
        k.STra_FATIRSNO = YeniNo;
        k.STra_TAR = YeniTarih;
        k.STra_FTIRSIP = QChar::fromLatin1(info.Code);
        k.STra_BGTIP = QChar::fromLatin1(info.BG);
        k.STra_HTUR = HareketTuruGetir(YeniAltFat, DepoUst.Tipi, DepoUst.AmbHarTur);
        k.MuhasebeKodu = M.left(MuhasebeKoduUzunluk);
        // The header is closed by now, so this asks the closed type: kept as the flow has always asked it.
        if (DepoUst.Tipi == TFatTip::ftIhracat && Prm.Ihrexportmik == u'H') {
            k.Stra_Exportmik = k.STra_GCMIK - k.TesMik;
            k.STra_GCMIK = 0;
        } else {
            k.STra_GCMIK -= k.TesMik;
        }
        k.STra_MALFISK -= k.TesMFMik;
    }

    // 7. Saved and posted under the depot document's program.
    Ust = DepoUst;
    ToplamOlustur(true, false);
    const KindProgramScope program(YeniAltFat);
    if (!HesapOncesiKontroller(true, false, true, false, true, false))
        return false;
    return HesaplaraIsle(DN, AutoTransaction, nullptr);
}

} // namespace documents
