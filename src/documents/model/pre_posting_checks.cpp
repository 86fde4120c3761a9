// The gate a document passes before it is saved and posted: the customer's risk, group discounts, official and
// e-document numbers, waybill dates, zero prices and costs, depots, serial numbers, quality control and open order
// quantities. Every failure goes to the information form; most checks go on, so that the user sees all at once.
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "core/messages.h"
#include "core/profiler.h"
#include "core/switches.h"
#include "data/query.h"
#include "documents/lines/depot_rules.h"
#include "documents/lines/document_lookups.h"
#include "documents/lines/document_numbers.h"
#include "documents/lines/e_documents.h"
#include "documents/lines/information_form.h"
#include "documents/lines/invoice_helpers.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/line_rows.h"
#include "documents/lines/lines.h"
#include "documents/lines/tax_rules.h"
#include "erp/erp_session.h"
#include "platform/text_format.h"

namespace documents {

namespace {

using core::Message;
using core::Module;

// The two group discount texts are shown together as one message of two lines.
constexpr Message GrupKosuluYansimadi{Module::Fatura, 3042};
constexpr Message GrupKosuluUygulanmali{Module::Fatura, 3043};
constexpr Message IrsaliyeTarihiSonra{Module::Fatura, 3819};
constexpr Message SifirFiyat{Module::Fatura, 1855};
constexpr Message IrsaliyedeSifirFiyat{Module::Fatura, 3353};
constexpr Message SifirMaliyet{Module::Fatura, 1710};
constexpr Message DepoKoduYok{Module::Fatura, 3648};
constexpr Message SeriNoYok{Module::Fatura, 2107};
constexpr Message SipariseBagliDegil{Module::Fatura, 2067};

const QString Fatura = QStringLiteral("FATURA");
const QString CrLf = QStringLiteral("\r\n");

bool Evet(QChar value)
{
    return value == u'E';
}

// Reads a switch from the FATURA section of the program parameters. The key must be a Latin-1
// literal.
bool On(const char* key)
{
    return core::PrgParamBool(Fatura, QLatin1String(key));
}

} // namespace

// Returns true when the document may be saved. Offers pass at once. A failed risk check ends the
// run, and so does a zero price in batch invoicing; other failures clear the result and let the
// following checks run. Besides judging, the method can change the header, as the transport step
// shows.
bool TGnlFat::HesapOncesiKontroller(bool RiskBelgeTopDahilEt, bool ShowHataForm, bool SeriKontrol, bool GrupKosulVar,
                                    bool GrpIskYansitildi, bool RiskKontroluYapma)
{
    const core::TProfiledSection timed(QStringLiteral("TGnlFat.HesapOncesiKontroller"));
    if (Teklif(FAltFat))
        return true;
    // Without an information form the text is dropped, but the check that called still fails.
    const auto add = [this](THataTip type, const QString& text) {
        if (FHata)
            FHata->Ekle(false, 0, 0, type, text);
    };
    // The form is opened only for a failed result and only if the caller wants it. A return that
    // does not go through here leaves the collected messages unseen.
    const auto finish = [this, ShowHataForm](bool result) {
        if (!result && ShowHataForm && FHata)
            FHata->Kontrol();
        return result;
    };

    // Runs before the header is changed below, so the risk is judged on the totals as the caller
    // left them. No text is added here on failure.
    if (!MusteriRiskKontrol(RiskBelgeTopDahilEt, false, Ust.Cari.Kod, TFatTip::ftBos, RiskKontroluYapma))
        return finish(false);
    bool result = true;
    // Each use makes the whole run fail, whatever the message type: htIkaz entries block the
    // document just as htAcik ones do.
    const auto fail = [&](THataTip type, const QString& text) {
        add(type, text);
        result = false;
    };

    // Moves the amount to its own field: 150 in Fat_AltM[0] becomes OzelNakTutar 150 and
    // Fat_AltM[0] 0. The change stays in the header even when a later check fails.
    if (OzelNakliyeIrsaliyesiMi(Prm, FAltFat)) {
        Ust.OzelNakTutar = Ust.Fat_AltM[0];
        Ust.Fat_AltM[0] = 0;
    }

    // Fails in two cases, both requiring group conditions: the first relation count is not zero
    // while GRPKOSMALFBAG is 'E', or the second is not zero and the group discount has not been
    // spread over the lines.
    if (GrupKosulVar && ((FatKalemIliskiSayisi(*this, true) && Evet(Prm.GRPKOSMALFBAG)) ||
                         (FatKalemIliskiSayisi(*this, false) && !GrpIskYansitildi)))
        fail(THataTip::htAcik, core::MesajGetir(GrupKosuluYansimadi) + CrLf + core::MesajGetir(GrupKosuluUygulanmali));

    // These three kinds need an official number only when EBelgeKont is 1; invoices and export
    // waybills need it regardless.
    const bool eWaybill = KindIn(FAltFat, {TAltFat::afSIrs, TAltFat::afDepo, TAltFat::afAmbarC}) && Ust.EBelgeKont == 1;
    if ((FaturaMi() || EIhracatIrsaliyesiMi(*this) || eWaybill) && Ust.Gib_Fatirs_No.isEmpty())
        fail(THataTip::htAcik, QStringLiteral("Resmi Evrak Numarası Girilmelidir!"));

    const bool salesInvoice = FAltFat == TAltFat::afSFat;
    // Export and foreign types are exempt, and IRS2FATTARIHKONTROLYAPILMASIN turns the check off
    // for the rest.
    if (salesInvoice && Ust.Tipi != TFatTip::ftIhracat && Ust.Tipi != TFatTip::ftYurtDisi &&
        !On("IRS2FATTARIHKONTROLYAPILMASIN")) {
        for (const TGnlKalem* line : FGnlKalemler->KlmList()) {
            // A waybill dated the same as the invoice passes; only a later one is refused. Lines
            // without a waybill number or date are skipped, and the first late one ends the loop,
            // so the message appears once.
            if (!line->Irsaliyeno.isEmpty() && line->Irsaliyetar > platform::TDateTime::Empty() &&
                line->Irsaliyetar > Ust.Tarih) {
                fail(THataTip::htAcik, core::MesajGetir(IrsaliyeTarihiSonra));
                break;
            }
        }
    }

    // E-invoice number series; an export invoice made from waybills keeps the waybills' series.
    const bool exportFromWaybills = Flagler.Has(TFlag::fgIrsdenFata) && Ust.Tipi == TFatTip::ftIhracat &&
                                    Ust.Exporttype != TIhrIthTip::ftIhrKayit &&
                                    Ust.Exporttype != TIhrIthTip::ftIhrKurFarki && Prm.EFATIHRACAT;
    // Gates the e-invoice series checks for customers of both sorts. The export waybill check
    // further down does not depend on it.
    const bool seriesChecked =
        salesInvoice && !NumaraKontrolYapmaVar() && EFaturaVar && !FatNoSeriDegisken() && !exportFromWaybills;
    // The last but one argument selects the series compared with: false for the ordinary e-invoice
    // series, true for the export one.
    const auto series = [this](const QString& number, bool exportSeries) {
        return EFatSeriKontrol(Prm, number, nullptr, false, 0, exportSeries, false);
    };
    // For an e-invoice customer the document number must be in the ordinary series, and so must
    // the official number when it is filled in. Each is reported separately.
    if (seriesChecked && EFaturaCarisi()) {
        const QString unit = EFatBirimKodu(Prm);
        if (!series(Ust.FatIrs_No, false))
            fail(THataTip::htAcik, QStringLiteral("EFatura Carisi İçin Belge Numarası ") + unit +
                                       QStringLiteral(" serisi ile başlamalıdır"));
        if (!Ust.Gib_Fatirs_No.isEmpty() && !series(Ust.Gib_Fatirs_No, false))
            fail(THataTip::htAcik, QStringLiteral("EFatura Carisi İçin Resmi Belge Numarası ") + unit +
                                       QStringLiteral(" serisi ile başlamalıdır"));
        // The opposite test: a number that does fall in the export series is refused here. An
        // empty number is left out, and both numbers can be reported.
        if (Prm.EFATIHRACAT && !IhracatNumaraKontrol()) {
            for (const QString& number : {Ust.FatIrs_No, Ust.Gib_Fatirs_No})
                if (!number.isEmpty() && series(number, true))
                    fail(THataTip::htAcik, QStringLiteral("Belge No:") + number +
                                               QStringLiteral(" Bu Seri İhracat Tipli İrsaliye Belgelerinde "
                                                              "Kullanılmaktadır!"));
        }
    }
    // A customer outside e-invoicing must not use up a number from the e-invoice series, so here a
    // match is the failure.
    if (seriesChecked && !EFaturaCarisi() && series(Ust.FatIrs_No, false))
        fail(THataTip::htAcik, QStringLiteral("Bu Seri EFatura Carileri İçin Kullanılmaktadır!"));
    // Export waybills must be in the export series, except those made through the two flags named
    // here.
    if (EFaturaVar && EIhracatIrsaliyesiMi(*this) && !Flagler.Has(TFlag::fgCekiList2Sirs) &&
        !Flagler.Has(TFlag::fgSProforma2Sirs) && !series(Ust.FatIrs_No, true))
        fail(THataTip::htAcik, QStringLiteral(" Bu Seri İhracat Tipli İrsaliye Belgelerinde Kullanılamaz!"));

    // The lines, in order; the first line that fails ends the scan.
    const erp::TG_VClass* gv = erp::CurrentGV();
    const bool localDepots = gv && Evet(gv->Local_Depo());
    const bool zeroPriceRefused = ((salesInvoice || Teklif(FAltFat)) && Prm.SF_FIAT0 == u'H') ||
                                  (FAltFat == TAltFat::afAFat && Prm.aF_FIAT0 == u'H');
    // Applies only to the two return types of afAFat and afAIrs, unless MALIYETSIFIRGECILSIN is
    // on.
    const bool zeroCostRefused = !On("MALIYETSIFIRGECILSIN") &&
                                 (FAltFat == TAltFat::afAFat || FAltFat == TAltFat::afAIrs) &&
                                 (Ust.Tipi == TFatTip::ftIade || Ust.Tipi == TFatTip::ftZIade);
    // True only when gv is set, which is why the depot test in the loop can use gv without asking
    // again.
    const bool assortmentDepots = gv && gv->EsnekYapVarMi() && On("ASORTIGRID2") && !Flagler.Has(TFlag::fgVrnOpen);
    for (const TGnlKalem* line : FGnlKalemler->KlmList()) {
        // Price is tested before cost and cost before depot, so a line lacking several of them is
        // reported for the first alone. Only an exact zero counts; 0.01 passes.
        if (line->STra_BF == 0 && zeroPriceRefused) {
            if (Flagler.Has(TFlag::fgTopluFat)) {
                // Batch invoicing names the waybill and stops at once; the batch shows its own list.
                add(THataTip::htAcik,
                    platform::Format(core::MesajGetir(IrsaliyedeSifirFiyat), {platform::Variant(line->Irsaliyeno)}));
                // Leaves without calling finish, so the information form is not opened here.
                return false;
            }
            fail(THataTip::htAcik, core::MesajGetir(SifirFiyat));
            break;
        }
        if (zeroCostRefused && line->STra_IAF == 0) {
            fail(THataTip::htAcik, core::MesajGetir(SifirMaliyet));
            break;
        }
        if (localDepots) {
            if (line->DEPO_KODU == 0) {
                fail(THataTip::htIkaz, core::MesajGetir(DepoKoduYok));
                break;
            }
            if (!line->AsortiKod.isEmpty() && assortmentDepots &&
                !KalemDepoKontrol(*FQuery2, line->DEPO_KODU, gv->Vorelk_Sube(), false, false, false)) {
                fail(THataTip::htIkaz,
                     QStringLiteral("Tanımsız Asorti Depo Kodu!:") + QString::number(line->DEPO_KODU));
                break;
            }
        }
    }

    if (SeriKontrol) {
        // HesapOncesiSeriKontrol puts the index of the failing line here, and the message then
        // names that line's stock code. Should no line be found for the index, the code is left
        // blank.
        int index = -1;
        if (!HesapOncesiSeriKontrol(index)) {
            const TGnlKalem* line = FGnlKalemler->GetKalem(index);
            fail(THataTip::htAcik,
                 core::MesajGetir(SeriNoYok) + QLatin1Char(':') + (line ? line->STra_KOD : QString()));
        }
    }

    // There is no break in this loop, so each line not accepted by quality control gets its own
    // message. The text is cut to 86 characters: the fixed part takes 51, so stock codes of up to
    // 35 characters leave it whole.
    if (FAltFat == TAltFat::afAFat && Flagler.Has(TFlag::fgIrsdenFata)) {
        for (const TGnlKalem* line : FGnlKalemler->KlmList())
            if (!KaliteKontrolKabul(*line, Ust.Tipi, Evet(Prm.IrsSaklansin)))
                fail(THataTip::htIkaz,
                     (line->STra_KOD + QStringLiteral(" Kodlu Kalem Kalite Kontrolden Geçmemiş durumdadır.")).left(86));
    }

    // Both order parameters must be 'E' and the kind must come before afDepo in the enum. Mixed
    // and return types are exempt; ftKapali is exempt only while SIPBAGKAPFAT is on.
    const bool ordersFollowed = static_cast<int>(FAltFat) < static_cast<int>(TAltFat::afDepo) &&
                                Evet(Prm.FAT_SIPARIS_TAKIBI) && Evet(Prm.irsfatengelle) &&
                                Ust.Tipi != TFatTip::ftMuhtelIf && Ust.Tipi != TFatTip::ftIade &&
                                Ust.Tipi != TFatTip::ftZIade && (Ust.Tipi != TFatTip::ftKapali || !On("SIPBAGKAPFAT"));
    if (ordersFollowed) {
        const bool quickSales = On("SIPBAGHIZFAT");
        for (const TGnlKalem* line : FGnlKalemler->KlmList()) {
            if (!line->STra_SIPNUM.isEmpty())
                continue;
            // Lines with the quick prefix are excused from needing an order until SIPBAGHIZFAT is
            // switched on. Lines of type 'F' are held to it only when OnayliSurum5012Mi agrees as
            // well.
            if (HizOnEkliMi(line->STra_KOD) && !quickSales)
                continue;
            if (line->Tur == u'F' && !(quickSales && OnayliSurum5012Mi()))
                continue;
            // A line without quantity needs no order: 0 + 0 passes, 5 + 0 is reported. Each such
            // line adds its own message.
            if (line->STra_GCMIK + line->Stra_Exportmik != 0)
                fail(THataTip::htIkaz, core::MesajGetir(SipariseBagliDegil));
        }
    }
    return finish(result);
}

} // namespace documents
