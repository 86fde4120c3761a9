// An order carried into a depot transfer: what is still open on each line, cut to the stock where asked, saved
// and posted on the document itself.
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "data/query.h"
#include "documents/lines/depot_rules.h"
#include "documents/lines/document_kinds.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "documents/lines/payment_plans.h"
#include "documents/model/program_context.h"
#include "erp/erp_session.h"

namespace documents {

namespace {

using core::Message;
using core::Module;

constexpr Message AktarilacakKalemYok{Module::Fatura, 1479};
constexpr Message SiparisTeslimEdilmis{Module::Fatura, 1480};
constexpr Message EksiBakiyeStok{Module::Fatura, 1728};

// The delivery terms a transfer awaiting approval is saved with.
constexpr TIhrIthTip OnayBekliyor = static_cast<TIhrIthTip>(1);

const QString CrLf = QStringLiteral("\r\n");

bool Evet(QChar value)
{
    return value == u'E';
}

} // namespace

// Turns the loaded order into the transfer in place: lines are cut, removed and rewritten on this
// object, and the header is swapped near the end. A caller that gets false therefore no longer
// holds the order as it was loaded. The steps depend on each other: quantities are settled first,
// empty lines go next, and only then are the rest renumbered, totalled, checked and posted.
bool TGnlFat::Sip_DepTrans(TAltFat YeniAltFat, const TGnlFatNo& YeniNo, TFaturaDocNumber* DN,
                           platform::TDateTime YeniTarih, const TGnlFatNo& AmbarfisNo, bool AutoTransaction)
{
    TGnlKalemler& lines = *FGnlKalemler;
    const erp::TG_VClass* session = erp::CurrentGV();
    const bool esnek = session && session->EsnekYapVarMi();

    // 1-3. The transfer's header.
    const TUstBilgiler order = Ust;
    // Built on the side and assigned to Ust only after the lines are done, so the document keeps
    // the order's header until then.
    TUstBilgiler NewUst = Ust;
    if (Ust.Sube == -1 && session)
        NewUst.Sube = session->Vorelk_Sube();
    // Replaces the whole flag set; whatever the order carried is dropped.
    Flagler = TFlagler{TFlag::fgSakla, TFlag::fgYeni, TFlag::fgSipIrsFat};
    NewUst.AmbHarTur = u'B';
    NewUst.Siparis_Numarasi = order.FatIrs_No;
    NewUst.FtIrSip = YeniAltFat;
    NewUst.Tarih = YeniTarih;
    NewUst.Entegre_Trh = YeniTarih;
    NewUst.Siparis_Test = YeniTarih;
    NewUst.FatIrs_No = YeniNo;
    // The foreign type becomes export and any other becomes open. Export then decides below
    // whether the VAT rate is refreshed and which quantity field is filled.
    NewUst.Tipi = order.Tipi == TFatTip::ftYurtDisi ? TFatTip::ftIhracat : TFatTip::ftAcik;
    NewUst.Update_Kodu = u'Y';
    if (Evet(Prm.AMBNO_TAKIBI) && IrsaliyeTuru(YeniAltFat))
        NewUst.AmbFisNo = AmbarfisNo;
    if ((YeniAltFat == TAltFat::afDepo && Evet(Prm.DEP_TRANS_ONAYLI)) ||
        (YeniAltFat == TAltFat::afLokalDepo && Evet(Prm.LokalDepoOnay)))
        NewUst.Exporttype = OnayBekliyor;
    const bool ihracat = NewUst.Tipi == TFatTip::ftIhracat;

    // 4. What is open on each line, cut to the stock where asked; delivered lines are marked.
    const auto oncekiKalemMiktari = [&](int index) {
        // Sums what earlier lines take from the same item and depot, and the same Yapkod where
        // flexible structures are on. Earlier lines have already been cut by then, so their
        // reduced quantities count. A line of type S sets the sum back to zero, so only lines
        // after it matter.
        const TGnlKalem& k = *lines.GetKalem(index);
        double sum = 0;
        for (int j = 0; j < index; ++j) {
            const TGnlKalem& p = *lines.GetKalem(j);
            if (p.STra_KOD != k.STra_KOD || p.DEPO_KODU != k.DEPO_KODU || (esnek && p.Yapkod != k.Yapkod))
                continue;
            if (p.STra_SIP_TURU == u'S')
                sum = 0;
            else
                sum += p.STra_MALFISK + p.STra_GCMIK - p.TesMik;
        }
        return sum;
    };
    const bool stokKontrol = Evet(Prm.SIPTE_STOK_KONT) && Depo(YeniAltFat);
    for (int i = 0; i < lines.KalemAdedi(); ++i) {
        TGnlKalem& k = *lines.GetKalem(i);
        if (stokKontrol && DepoEksiBakiyeIzinli(k.DEPO_KODU, *FQuery, k.Stra_SubeKodu)) {
            const double bakiye =
                KalemBakiye(false, *FQuery, k.STra_KOD, k.Stra_SubeKodu, k.DEPO_KODU, k.Yapkod, false);
            // With STOK_AYIR on, an S line loses only the shortfall: at a balance of -3, a
            // quantity of 10 becomes 7. A balance of zero or more leaves it whole.
            if (k.STra_SIP_TURU == u'S' && Evet(Prm.STOK_AYIR)) {
                if (bakiye < 0)
                    k.STra_GCMIK += bakiye;
            } else if ((k.STra_MALFISK - k.TesMFMik) + (k.STra_GCMIK - k.TesMik) > bakiye) {
                if (Evet(Prm.EKSI_BAKIYE_GOSTERIM) && FHata) {
                    QString eksik;
                    SayiFormatla(QJDVal[core::QJDIndex(core::TQJDType::ndstMiktar)],
                                 QJDOndalikTipi != core::TQJDOndalikTipi::notSifirGosterme, false, eksik,
                                 k.STra_MALFISK + k.STra_GCMIK - bakiye);
                    FHata->Ekle(true, 0, 0, THataTip::htAcik,
                                core::MesajGetir(EksiBakiyeStok) + k.STra_KOD + CrLf + eksik +
                                    QStringLiteral(" Eksi bakiye"));
                }
                // The balance is the same for each line of an item, so what earlier lines take
                // must come off first, or they would share one stock twice.
                const double serbest = bakiye - oncekiKalemMiktari(i);
                if (serbest <= 0) {
                    k.STra_GCMIK = 0;
                    k.STra_MALFISK = 0;
                } else {
                    // The main quantity is served before free goods. For 10 plus 2 free, 11
                    // available gives 10 and 1, while 8 available gives 8 and 0.
                    k.STra_MALFISK = serbest - k.STra_GCMIK <= 0 ? 0 : serbest - k.STra_GCMIK;
                    k.STra_GCMIK = serbest - k.STra_MALFISK;
                }
                // The cut quantities are what goes now, free goods included: nothing of them counts as
                // delivered before, so that neither goes below zero further down.
                k.TesMik = 0;
                k.TesMFMik = 0;
                MarkParcelForDeletion(i);
            }
        }
        // A line is finished only when both its main quantity and its free goods are delivered.
        // Lines cut to nothing above also end here, and parcel items are judged by STra_GCMIK2.
        const bool anaBitti = (k.KoliStok ? k.STra_GCMIK2 : k.STra_GCMIK) - k.TesMik <= 0;
        if (anaBitti && k.STra_MALFISK - k.TesMFMik <= 0) {
            MarkParcelForDeletion(i);
            k.KalemFlag |= KalemFlagOf(TKalemFlg::kfSil);
        }
    }

    // 5. Nothing left to deliver.
    lines.KalemleriSil(TKalemFlg::kfSil);
    if (lines.KalemAdedi() == 0) {
        if (FHata)
            FHata->Ekle(false, 0, 0, THataTip::htAcik,
                        core::MesajGetir(AktarilacakKalemYok) + CrLf + core::MesajGetir(SiparisTeslimEdilmis));
        return false;
    }

    // 6. The lines become the transfer's.
    lines.KalemBackUp();
    const TAltFatInfo& info = AltFatInfo(YeniAltFat);
    for (int i = 0; i < lines.KalemAdedi(); ++i) {
        TGnlKalem& k = *lines.GetKalem(i);
        // Renumbered from 1 to close the gaps left by removed lines.
        k.Sira = i + 1;
        // The rate is taken afresh from the item's card. A zero rate stays zero, and the order's
        // rate remains if the card is not found.
        if (k.STra_KDV != 0 && !ihracat && !Evet(Prm.GECICI_KDV_SIFIRLAMA) && !Evet(Prm.KDVDEGIS)) {
            TGnlKalem kart;
            if (KalemBulVeGetir(k.STra_KOD, 1, true, &kart, nullptr))
                k.STra_KDV = kart.STra_KDV;
        }
        // Must come before the next assignment, which overwrites the order number that links the
        // line to its source.
        k.STra_SIPNUM = k.STra_FATIRSNO;
        k.STra_FATIRSNO = YeniNo;
        k.STra_TAR = YeniTarih;
        k.STra_FTIRSIP = QChar::fromLatin1(info.Code);
        k.STra_BGTIP = QChar::fromLatin1(info.BG);
        k.STra_HTUR = HareketTuruGetir(YeniAltFat, NewUst.Tipi, NewUst.AmbHarTur);
        // The open quantity moves to the export field: 10 ordered with 4 delivered gives 6 there
        // and 0 in STra_GCMIK.
        if (ihracat && Prm.Ihrexportmik == u'H') {
            k.Stra_Exportmik = k.STra_GCMIK - k.TesMik;
            k.STra_GCMIK = 0;
        } else if (k.KoliStok) {
            k.STra_GCMIK2 -= k.TesMik;
            k.KKMalF -= k.TesMFMik;
        } else {
            k.STra_GCMIK -= k.TesMik;
            k.STra_MALFISK -= k.TesMFMik;
        }
    }

    // 7-8. Saved and posted under the transfer's program.
    Ust = NewUst;
    // Totals are rebuilt once the new header and the reduced quantities are in place; the old ones
    // belong to the full order.
    ToplamOlustur(true, false);
    // Stays alive until the method returns, so it covers both the checks and the posting. A failed
    // check returns before anything is posted.
    const KindProgramScope program(YeniAltFat);
    if (!HesapOncesiKontroller(true, false, true, false, true, false))
        return false;
    return HesaplaraIsle(DN, AutoTransaction, nullptr);
}

} // namespace documents
