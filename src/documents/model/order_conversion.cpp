// An order carried into a waybill or an invoice: what is still open on each line, cut to the stock on hand where
// asked, re-priced from the sales conditions, the exchange rates or the price list, and written as a new document
// beside the order. The order's delivered quantities follow from the new lines' order links when they are saved.
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "core/field_types.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/profiler.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "costing/price_lookup.h"
#include "data/query.h"
#include "documents/lines/conditions.h"
#include "documents/lines/customer_read.h"
#include "documents/lines/depot_rules.h"
#include "documents/lines/document_kinds.h"
#include "documents/lines/document_lookups.h"
#include "documents/lines/export_rows.h"
#include "documents/lines/information_form.h"
#include "documents/lines/line_rows.h"
#include "documents/lines/lines.h"
#include "documents/lines/payment_plans.h"
#include "documents/model/document_copy.h"
#include "documents/model/program_context.h"
#include "erp/erp_session.h"
#include "forms/exchange_rates.h"
#include "mrp/production_helpers.h"
#include "platform/exceptions.h"

#include <cmath>

namespace documents {

namespace {

using core::Message;
using core::Module;

constexpr Message CariUygunDegil{Module::Vorelk, 1369};
constexpr Message AktarilacakKalemYok{Module::Fatura, 1479};
constexpr Message SiparisTeslimEdilmis{Module::Fatura, 1480};
constexpr Message EksiBakiyeStok{Module::Fatura, 1728};

const QString CrLf = QStringLiteral("\r\n");

// Only a capital E counts as yes; an empty or unknown flag reads as no. Some parameters below are
// compared with H instead, so a flag holding neither letter fails both kinds of test.
bool Evet(QChar value)
{
    return value == u'E';
}
bool Anahtar(const char* key)
{
    return core::PrgParamBool(QStringLiteral("FATURA"), QLatin1String(key));
}
std::uint8_t Ondalik(const core::TQJDVal& values, core::TQJDType kind)
{
    return static_cast<std::uint8_t>(values[core::QJDIndex(kind)]);
}
// Without a current session the variant code is left out of the comparison of earlier lines, and
// variant locks are ignored.
bool EsnekYapi()
{
    const erp::TG_VClass* session = erp::CurrentGV();
    return session && session->EsnekYapVarMi();
}
// Whole days from one date to another, cut towards zero.
int TamGun(platform::TDateTime from, platform::TDateTime to)
{
    // 2.75 days give 2 and -2.75 give -2, unlike the rounding to the nearest day used for the
    // header's payment term.
    return static_cast<int>(std::trunc(to.Value() - from.Value()));
}
bool TarihVar(platform::TDateTime date)
{
    return date.Value() > platform::TDateTime::ServerEmptyValue;
}
// A rate of A on Base in percent; 0 on a base of nothing.
double Oran(double A, double Base)
{
    return Base == 0 ? 0 : A / Base * 100;
}

} // namespace

// Works in two passes over this object's own lines: the first cuts and drops them, the second
// turns the survivors into lines of the new document. The new header is built in a copy while Ust
// keeps the order's until the end. An exceeded reservation, an order with nothing left and a
// failed copy return false, by which time lines may already have been changed, so the object no
// longer mirrors the stored order.
bool TGnlFat::Sip_IrsFat(TAltFat YeniAltFat, const TGnlFatNo& YeniNo, TFaturaDocNumber* DN,
                         platform::TDateTime YeniTarih, const TGnlFatNo& AmbarfisNo, data::TXQuery& Query,
                         bool AutoTransaction)
{
    const core::TProfiledSection timed(QStringLiteral("TGnlFat.Sip_IrsFat"));
    TGnlKalemler& lines = *FGnlKalemler;
    const erp::TG_VClass* session = erp::CurrentGV();
    const bool esnek = EsnekYapi();

    // 1-2. The order's totals, and a customer that may still be served.
    ToplamOlustur(false, false);
    // Taken after ToplamOlustur so that the copies carry the fresh totals. The order copy stays
    // untouched as the source of old dates, number and type, while NewUst is edited; step 10 also
    // reads its totals as the base of the averaged rates.
    const TUstBilgiler order = Ust;
    TUstBilgiler NewUst = Ust;
    if (!CariTipiUygunMu(Query, Ust.Cari.Kod)) {
        if (FHata)
            FHata->Ekle(true, 0, 0, THataTip::htAcik,
                        Ust.Cari.Kod + QLatin1Char(' ') + core::MesajGetir(CariUygunDegil));
        platform::Abort();
    }

    // 3. The new header.
    NewUst.Siparis_Numarasi = order.FatIrs_No;
    NewUst.FtIrSip = YeniAltFat;
    NewUst.Tarih = YeniTarih;
    NewUst.Entegre_Trh = YeniTarih;
    NewUst.Siparis_Test = YeniTarih;
    NewUst.FiiliTarih = YeniTarih;
    NewUst.FatIrs_No = YeniNo;
    // The condition date stays the order's under "SIPKOSULTARIHTASI": the header is the order's copy.
    NewUst.Tipi = order.Tipi == TFatTip::ftYurtDisi ? TFatTip::ftIhracat : TFatTip::ftAcik;
    NewUst.Update_Kodu = u'Y';
    // When the condition fails, the header keeps the slip number copied from the order, not an
    // empty one.
    if (Evet(Prm.AMBNO_TAKIBI) && IrsaliyeTuru(YeniAltFat))
        NewUst.AmbFisNo = AmbarfisNo;
    // Slot 2 is filled here under E, and from the sales conditions in step 7 only under H, so the
    // two sources never overwrite each other.
    if (Evet(Prm.ISKONTO5_HESAPLANSI))
        NewUst.Gen_Isk[2].Oran = order.Bolge_Farki_Isk;
    const bool nakliye = Anahtar("NAKLIYEDESTEGI");
    // The copied amounts must start from zero because the second pass adds a share for each
    // qualifying line; otherwise the order's own amounts would be counted on top.
    if (nakliye && order.FtIrSip == TAltFat::afSSip)
        NewUst.Fat_AltM = {0, 0};
    const bool ihracat = NewUst.Tipi == TFatTip::ftIhracat;
    if (ihracat)
        IhracatDosyasiKopyala(*this, NewUst);

    // 4. What is open on each line, cut to the stock where asked; delivered and locked lines are marked.
    const auto oncekiKalemMiktari = [&](int index) {
        // Sums what the lines above take from the same stock and depot, and the same variant where
        // variants are in use. Those lines have been through the cut already, so their reduced
        // quantities count. An S line clears the sum and adds nothing itself: lines of 10, then an
        // S line of 5, then 3 give 3.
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
    const auto rezerveKalemToplami = [&](int index) {
        // Unlike the sum above, this one includes the line itself, always compares the variant,
        // and stays within the same order number and STra_SIPKONT, the same keys with which the
        // reserved balance is asked for.
        const TGnlKalem& k = *lines.GetKalem(index);
        double sum = 0;
        for (int j = 0; j <= index; ++j) {
            const TGnlKalem& p = *lines.GetKalem(j);
            if (j == index || (p.STra_KOD == k.STra_KOD && p.Yapkod == k.Yapkod && p.DEPO_KODU == k.DEPO_KODU &&
                               p.STra_SIPKONT == k.STra_SIPKONT && p.STra_SIPNUM == k.STra_SIPNUM))
                sum += p.STra_GCMIK + p.STra_MALFISK - p.TesMik;
        }
        return sum;
    };
    const bool stokKontrol =
        Evet(Prm.SIPTE_STOK_KONT) && (YeniAltFat == TAltFat::afSFat || YeniAltFat == TAltFat::afSIrs);
    const bool rezervasyon = Prm.MRP_REZERVASYON_SISTEMI && Prm.REZERVASYON_BAKIYE_TAKIP;
    // Becomes true once a line bears another order number than the first one. Payment days are
    // then worked out from each line's own date, since the header's date fits one order only.
    bool cokSiparis = false;
    QString ilkSiparis;
    for (int i = 0; i < lines.KalemAdedi(); ++i) {
        TGnlKalem& k = *lines.GetKalem(i);
        if (i == 0)
            ilkSiparis = k.STra_FATIRSNO;
        else if (k.STra_FATIRSNO != ilkSiparis)
            cokSiparis = true;

        // The balance check runs only where DepoEksiBakiyeIzinli answers true; other lines pass
        // with their quantities uncut.
        if (stokKontrol && DepoEksiBakiyeIzinli(k.DEPO_KODU, Query, k.Stra_SubeKodu)) {
            const double bakiye = KalemBakiye(false, Query, k.STra_KOD, k.Stra_SubeKodu, k.DEPO_KODU, k.Yapkod,
                                              k.STra_SIP_TURU == u'S' && Evet(Prm.STOK_AYIR));
            // A negative balance comes off the ordered quantity first: 10 ordered at a balance of
            // -4 become 6. With no earlier or delivered quantities the shortage shown below is
            // then 6 + 4 = 10, where it would otherwise be 14. The reservation test sees the 6 as
            // well.
            if (k.STra_GCMIK > bakiye && bakiye < 0)
                k.STra_GCMIK += bakiye;
            if (rezervasyon) {
                Query.RecSQL(core::Sql(
                    "SELECT REZERV_BAK_TAKIP FROM CARISTOK WHERE STOK_KODU = {stock} "
                    "AND {variantColumn} = {variant} AND {customerColumn} = {empty}",
                    {{"stock", core::Trnk(k.STra_KOD)},
                     {"variantColumn", core::DBIsNullExpr(QStringLiteral("YAPKOD"), core::TFieldType::ftString)},
                     {"variant", core::Trnk(k.Yapkod)},
                     {"customerColumn", core::DBIsNullExpr(QStringLiteral("CARI_KOD"), core::TFieldType::ftString)},
                     {"empty", core::Trnk(QString())}}));
                // No row means the reservation is not followed for this stock. The query is closed
                // before the next call because that call is handed the same query object.
                const bool takip = !Query.Eof() && Query.Fields(0).AsString().startsWith(u'E');
                Query.Close();
                if (takip) {
                    const double rezerve = mrp::MusSipRezerveMamulBakiye(k.STra_KOD, k.Yapkod, k.STra_SIPNUM, &Query,
                                                                         k.DEPO_KODU, k.STra_SIPKONT);
                    // Going over the reservation ends the whole conversion instead of cutting the
                    // line, before any new document is written.
                    if (rezerveKalemToplami(i) > rezerve) {
                        if (FHata)
                            FHata->Ekle(true, 0, 0, THataTip::htAcik,
                                        QStringLiteral("Rezervasyon Miktarı Aşıldı..") + k.STra_KOD + CrLf +
                                            QStringLiteral("Eksi Bakiye"));
                        return false;
                    }
                }
            }
            const double acik = (k.STra_GCMIK - k.TesMik) + (k.STra_MALFISK - k.TesMFMik);
            // The balance is read afresh for each line and knows nothing of the lines above, so
            // their share is taken off here. With 10 in stock and 7 taken above, this line may
            // have 3; without it both lines could claim the same goods.
            const double serbest = bakiye - oncekiKalemMiktari(i);
            if (acik > serbest) {
                // The entry only informs: the line is cut just the same when the parameter is off
                // or there is no form.
                if (Evet(Prm.EKSI_BAKIYE_GOSTERIM) && FHata) {
                    QString eksik;
                    SayiFormatla(Ondalik(QJDVal, core::TQJDType::ndstMiktar),
                                 QJDOndalikTipi != core::TQJDOndalikTipi::notSifirGosterme, false, eksik,
                                 acik - serbest);
                    FHata->Ekle(true, 0, 0, THataTip::htAcik,
                                core::MesajGetir(EksiBakiyeStok) + k.STra_KOD + CrLf + eksik +
                                    QStringLiteral(" Eksi bakiye"));
                }
                if (serbest <= 0) {
                    k.STra_GCMIK = 0;
                    k.STra_MALFISK = 0;
                } else {
                    // Free goods give way first, and both parts together make up the free stock.
                    // With 8 ordered, 4 free and 10 in stock, 2 free and 8 ordered remain; with 6
                    // in stock, 0 and 6. The free part must be worked out first, as it needs the
                    // quantity before the cut.
                    k.STra_MALFISK = serbest - k.STra_GCMIK <= 0 ? 0 : serbest - k.STra_GCMIK;
                    k.STra_GCMIK = serbest - k.STra_MALFISK;
                }
                // The cut quantities are what is delivered now: nothing of them counts as delivered before,
                // free goods included, so that neither goes below zero further down.
                k.TesMik = 0;
                k.TesMFMik = 0;
                MarkParcelForDeletion(i);
            }
        }

        // One open part is enough to keep the line: 10 of 10 delivered but 2 free goods still due
        // stays in. Lines with KoliStok are judged by their own pair of quantities, STra_GCMIK2
        // and KKMalF.
        const bool anaAcik = (k.KoliStok ? k.STra_GCMIK2 : k.STra_GCMIK) - k.TesMik > 0;
        const bool malFazlasiAcik = (k.KoliStok ? k.KKMalF : k.STra_MALFISK) - k.TesMFMik > 0;
        if (!anaAcik && !malFazlasiAcik) {
            // The line is only flagged here and removed after the loop. Removing it now would
            // shift the indexes that the loop, the parcel marks and the sums over earlier lines
            // rely on.
            MarkParcelForDeletion(i);
            k.KalemFlag |= KalemFlagOf(TKalemFlg::kfSil);
        }
        // A lock takes the line out however much is still open. The variant's lock counts only
        // with variants in use and a variant on the line.
        if (k.Kilit == u'E' || (esnek && !k.Yapkod.isEmpty() && k.YapKodKilit == u'E'))
            k.KalemFlag |= KalemFlagOf(TKalemFlg::kfSil);
    }

    // 5. Nothing left to deliver.
    lines.KalemleriSil(TKalemFlg::kfSil);
    // Also reached when the lines were locked or cut to nothing by the stock, not just when they
    // were delivered.
    if (lines.KalemAdedi() == 0) {
        if (FHata)
            FHata->Ekle(false, 0, 0, THataTip::htAcik,
                        core::MesajGetir(AktarilacakKalemYok) + CrLf + core::MesajGetir(SiparisTeslimEdilmis));
        return false;
    }

    // 6. The payment term runs on from the order's date. The order's own order date is not loaded; its date
    // stands in for it, so that an empty one does not take some 45,000 days off the term.
    const platform::TDateTime siparisTarihi = TarihVar(order.Siparis_Tar) ? order.Siparis_Tar : order.Tarih;
    const int gecenGun = static_cast<int>(std::lround(YeniTarih.Value() - siparisTarihi.Value()));
    const bool vadeKorunur = Prm.SiparisVadeDegis == u'H';
    // The days already gone come off the term so that the due day holds: an order of the 1st with
    // 30 days, delivered on the 11th, keeps 20. There is no floor, so after 40 days the term is
    // -10.
    if (vadeKorunur) {
        NewUst.OdemeTarihi = platform::TDateTime(siparisTarihi.Value() + gecenGun);
        NewUst.OdemeGunu = static_cast<std::int16_t>(NewUst.OdemeGunu - gecenGun);
    }

    // 7. Sales conditions.
    TKosul kosul(this);
    const bool kosulUygula = Evet(Prm.Kosul_Uygula);
    if (kosulUygula)
        kosul.Hazirla(NewUst.KosulKodu, *this);
    const bool kosulTarihTasi = Anahtar("SIPKOSULTARIHTASI");
    const bool iskontoGuncelle = Anahtar("ISKONTOGUNCELLE");
    const bool fiyatGuncelle = kosul.KosulMas().SipFiyatGuncellensin;
    if (fiyatGuncelle) {
        // Must be set before the second pass, which hands this date to DetayVer for the line
        // prices.
        NewUst.FiyatTarihi = kosulTarihTasi ? order.FiyatTarihi : YeniTarih;
        const TIskontolar genel = kosul.GenelIskontolariVer(*this);
        if (!iskontoGuncelle) {
            const auto al = [&](int n) {
                NewUst.Gen_Isk[static_cast<std::size_t>(n)].Oran = genel[static_cast<std::size_t>(n)];
                NewUst.Gen_Isk[static_cast<std::size_t>(n)].Tip =
                    kosul.KosulGenel().GenelIskTipleri[static_cast<std::size_t>(n)];
            };
            if (Evet(Prm.ISKONTO3))
                al(0);
            if (Evet(Prm.ISKONTO4))
                al(1);
            if (Evet(Prm.ISKONTO5) && Prm.ISKONTO5_HESAPLANSI == u'H')
                al(2);
        }
    }
    // Without price updates the price date stays the order's under "SIPKOSULTARIHTASI", as the copy holds it.
    if (TarihVar(kosul.KosulGenel().SabitVadeTar) && kosul.KosulGenel().SabitVadeTar.Value() > YeniTarih.Value())
        NewUst.OdemeGunu = static_cast<std::int16_t>(TamGun(YeniTarih, kosul.KosulGenel().SabitVadeTar));

    // 8. Averaged general discounts collect the line amounts.
    const bool ortalamaIsk = Anahtar("SIP2IRS_ORTALAMA_GEN_ISK");
    // Clears rates just taken from the conditions as well as the order's, since under this switch
    // step 10 works them out anew from the amounts gathered in Tutar.
    if (ortalamaIsk)
        for (TGenIsk& isk : NewUst.Gen_Isk) {
            isk.Oran = 0;
            isk.Tutar = 0;
        }

    // 9. Second pass: the lines become the new document's.
    const TAltFatInfo& yeniInfo = AltFatInfo(YeniAltFat);
    // A return turns the direction round: a sales delivery for a return order is priced with A.
    // Only the StokFiyatGetir call further down uses this letter.
    const QChar satisAlis = [&] {
        QChar code = (YeniAltFat == TAltFat::afSFat || YeniAltFat == TAltFat::afSIrs) ? u'S' : u'A';
        if (order.Tipi == TFatTip::ftIade)
            code = code == u'S' ? u'A' : u'S';
        return code;
    }();
    const bool kosulVar = kosulUygula && !NewUst.KosulKodu.isEmpty();
    // Only 0 is replaced by 1 here. The list price branch below is stricter and also falls back to
    // 1 for numbers above 4.
    const std::uint8_t listeFiati = Ust.Cari.LISTE_FIATI == 0 ? 1 : Ust.Cari.LISTE_FIATI;
    const bool dovizliTur = FaturaIrsaliye(YeniAltFat);
    for (int i = 0; i < lines.KalemAdedi(); ++i) {
        TGnlKalem& k = *lines.GetKalem(i);
        k.Sira = i + 1;
        // The rate is renewed from the stock card, but a line at 0 stays at 0, and a card that
        // can't be found leaves the order's rate in place.
        if (k.STra_KDV != 0 && !ihracat && !Evet(Prm.GECICI_KDV_SIFIRLAMA) && !Evet(Prm.KDVDEGIS)) {
            TGnlKalem kart;
            if (KalemBulVeGetir(k.STra_KOD, 1, true, &kart, nullptr))
                k.STra_KDV = kart.STra_KDV;
        }
        if (ihracat)
            KalemDetayGetir(Query, k.KalemDetay, k);
        if (ortalamaIsk) {
            // Each discount applies to what the previous one left: 1000 at 10, 5 and 2 percent
            // gives 100, 45 and 17.1. The price is still the order's, as re-pricing comes further
            // down.
            const double brut = k.STra_GCMIK * k.STra_BF;
            const double d1 = brut * k.KalemGenIskOran[0] / 100;
            const double d2 = (brut - d1) * k.KalemGenIskOran[1] / 100;
            const double d3 = (brut - d1 - d2) * k.KalemGenIskOran[2] / 100;
            NewUst.Gen_Isk[0].Tutar += d1;
            NewUst.Gen_Isk[1].Tutar += d2;
            NewUst.Gen_Isk[2].Tutar += d3;
        }
        // The order number has to move into the link before the new number replaces it. The query
        // below looks the order up by this link too.
        k.STra_SIPNUM = k.STra_FATIRSNO;
        k.STra_FATIRSNO = YeniNo;
        const platform::TDateTime eskiTarih = k.STra_TAR;
        k.STra_TAR = YeniTarih;

        // This test needs the order's kind code and so has to come before STra_FTIRSIP is
        // overwritten.
        if (nakliye && k.STra_FTIRSIP == u'6') {
            Query.RecSQL(core::Sql("Select Fat_AltM1,Fat_AltM2,Toplam_Mik From Sipamas Where Ftirsip = {kind} "
                                   "And Cari_Kodu = {customer} And Fatirs_No = {number} And sube_kodu = {branch}",
                                   {{"kind", core::Trnk(QStringLiteral("6"))},
                                    {"customer", core::Trnk(Ust.Cari.Kod)},
                                    {"number", core::Trnk(k.STra_SIPNUM)},
                                    {"branch", QString::number(FSube_Kodu)}}));
            if (!Query.Eof()) {
                const double altM1 = Query.Fields(0).AsFloat();
                const double toplamMik = Query.Fields(2).AsFloat();
                // A line discounted by 100 percent carries no share, but 100 as an amount does. An
                // amount of 300 with a factor of 2 and 50 out of a total of 200 adds 300 * 2 * 50
                // / 200 = 150. The test on the total also prevents a division by zero.
                if ((k.STra_SatIsk != 100 || k.Isk_Flag == TIskTipi::itTutar) && toplamMik > 0 && k.ST_NAKT != 0)
                    NewUst.Fat_AltM[0] += altM1 * k.ST_BRAGIR * k.STra_GCMIK / toplamMik;
            }
            Query.Close();
        }

        k.STra_FTIRSIP = QChar::fromLatin1(yeniInfo.Code);
        k.STra_BGTIP = QChar::fromLatin1(yeniInfo.BG);
        k.STra_HTUR = HareketTuruGetir(YeniAltFat, NewUst.Tipi, k.STra_HTUR);
        k.Stra_FiiliTar = NewUst.FiiliTarih;

        k.STra_MALFISK -= k.TesMFMik;
        // Here the open quantity goes to the export field and the ordinary one becomes 0: 10
        // ordered and 4 delivered give 6 and 0.
        if (ihracat && Prm.Ihrexportmik == u'H') {
            k.Stra_Exportmik = k.STra_GCMIK - k.TesMik;
            k.STra_GCMIK = 0;
            k.C_Yedek6 = u'I';
        } else if (k.KoliStok) {
            k.STra_GCMIK2 -= k.TesMik;
            k.KKMalF -= k.TesMFMik;
        } else {
            k.STra_GCMIK -= k.TesMik;
        }

        if (!cokSiparis && vadeKorunur && k.STra_ODEGUN >= 1) {
            k.STra_ODEGUN = static_cast<std::int16_t>(k.STra_ODEGUN - gecenGun);
            k.Vadetar = platform::TDateTime(k.Vadetar.Value() + gecenGun);
        } else if (cokSiparis && (Evet(Prm.SIP_IRS_MUDAHALE_ETM) || Anahtar("NOTVADEGUNCELLE"))) {
            // Counts from the line's own former date, saved before it was overwritten: 30 days on
            // a line dated ten days earlier become 20.
            k.STra_ODEGUN = static_cast<std::int16_t>(k.STra_ODEGUN - TamGun(eskiTarih, YeniTarih));
        }

        if (kosulVar) {
            // Needs the header's term and dates from steps 6 and 7.
            const TKosulDetay detay = kosul.DetayVer(&k, NewUst.OdemeGunu, NewUst.KosulTarihi, NewUst.FiyatTarihi,
                                                     listeFiati, false, QString(), -1, false);
            if (fiyatGuncelle) {
                k.STra_BF = detay.KalemBrutFiyat;
                // With a currency on both sides the condition's price is taken as foreign: 12 at a
                // rate of 30 becomes 360. DOVFIYATGUNCELLEME keeps the line's former foreign price
                // instead. The rate is that of the order's day; the later rate update can replace
                // it with the new day's.
                if (k.STra_DOVTIP != 0 && detay.KalemDovTip != 0) {
                    k.STra_DOVTIP = detay.KalemDovTip;
                    if (!Anahtar("DOVFIYATGUNCELLEME"))
                        k.STra_DOVFIAT = k.STra_BF;
                    k.STra_BF = DovizKuruGetir(Query, Prm.DOVIZ_TAKIP_HANGISI, k.STra_DOVTIP, order.Entegre_Trh) *
                                k.STra_DOVFIAT;
                }
                k.Yed_Bf = k.STra_BF;
                if (!iskontoGuncelle && Evet(Prm.MAL_BAZI_ISKONTOSU)) {
                    const TIskontolar& oranlar = detay.IskOranlari;
                    const std::array<double*, 6> discounts{&k.STra_SatIsk,  &k.STra_SatIsk2, &k.STra_SatIsk3,
                                                           &k.STra_SatIsk4, &k.STra_SatIsk5, &k.STra_SatIsk6};
                    for (int n = 1; n <= 6; ++n) {
                        // The first discount is always replaced, the others up to KADEMELI: at 3,
                        // discounts 4 to 6 keep the order's values. Sat_IskTipleri counts from 1
                        // here, while the condition's arrays count from 0.
                        if (n > 1 && Prm.KADEMELI < n)
                            continue;
                        *discounts[static_cast<std::size_t>(n - 1)] = oranlar[static_cast<std::size_t>(n - 1)];
                        k.Sat_IskTipleri[static_cast<std::size_t>(n)] =
                            kosul.KosulGenel().SatirIskTipleri[static_cast<std::size_t>(n - 1)];
                    }
                }
            }
            const bool mudahale = Evet(Prm.SIP_IRS_MUDAHALE_ETM) || Anahtar("NOTVADEGUNCELLE");
            if (TarihVar(detay.SabitVadeTar)) {
                // A fixed due date already past is taken only under one of the two switches, and
                // the days then come out negative.
                if (detay.SabitVadeTar.Value() >= YeniTarih.Value() || mudahale) {
                    k.Vadetar = detay.SabitVadeTar;
                    k.STra_ODEGUN = static_cast<std::int16_t>(TamGun(YeniTarih, detay.SabitVadeTar));
                }
            } else if (Prm.SIP_IRS_MUDAHALE_ETM == u'H') {
                // A condition without a term falls back to the customer's days. NOTVADEGUNCELLE
                // keeps the line's days, yet the due date is still counted anew from the new date.
                if (!Anahtar("NOTVADEGUNCELLE"))
                    k.STra_ODEGUN = static_cast<std::int16_t>(detay.Vade != 0 ? detay.Vade : Ust.Cari.VADE_GUNU);
                k.Vadetar = platform::TDateTime(YeniTarih.Value() + k.STra_ODEGUN);
            }
        }

        // Mixed parcel lines converted on the order's own date keep their price. The dates are
        // compared exactly, so a differing time of day would count as another date.
        const bool karmaKoliAyni = k.Koli_Inc != 0 && KarmaKoli() && YeniTarih.Value() == order.Tarih.Value();
        if (Evet(Prm.SipKurGuncelle) && dovizliTur && k.STra_DOVTIP > 0 && !karmaKoliAyni) {
            k.STra_BF = DovizKuruGetir(Query, Prm.DOVIZ_TAKIP_HANGISI, k.STra_DOVTIP, YeniTarih) * k.STra_DOVFIAT;
            if (Evet(Prm.Tl_Yuvarlansin))
                k.STra_BF = core::Yuvarla(Ondalik(QJDVal, core::TQJDType::ndstFiyat), k.STra_BF);
            k.Yed_Bf = k.STra_BF;
        }

        if (Anahtar("SIP2IRSFATFIYAT") && !kosulVar) {
            const std::int16_t fiyatNo =
                Ust.Cari.LISTE_FIATI >= 1 && Ust.Cari.LISTE_FIATI <= 4 ? Ust.Cari.LISTE_FIATI : 1;
            int doviz = k.DOVTIP;
            // A list price of 0 or less leaves the line's price as it is. With the price system
            // on, StokFiyatGetir's answer replaces either one.
            if (k.Fiyatlar[static_cast<std::size_t>(fiyatNo)] > 0)
                k.STra_BF = k.Fiyatlar[static_cast<std::size_t>(fiyatNo)];
            if (session && Evet(session->Fiat_Sistemi())) {
                double dorduncu = 0;
                k.STra_BF = costing::StokFiyatGetir(satisAlis, k.STra_KOD, Ust.Cari.Kod, YeniTarih, fiyatNo, doviz,
                                                    QString(), dorduncu, false, false, -1, nullptr);
            }
            k.STra_DOVTIP = doviz;
            if (doviz != 0) {
                // The foreign price must be stored before STra_BF is converted: 5 at a rate of 30
                // leaves 5 here and 150 there.
                k.STra_DOVFIAT = k.STra_BF;
                k.STra_BF = forms::KurBul(static_cast<std::int16_t>(doviz), YeniTarih) * k.STra_DOVFIAT;
            }
            k.Yed_Bf = k.STra_BF;
        }

        k.Firmadovtut = 0;
        k.Firmadovmal = 0;
    }

    // 10. The averaged rates; a base of nothing leaves a rate at 0.
    if (ortalamaIsk) {
        // Reverses the chain of the second pass: on a base of 1000, amounts of 100, 45 and 17.1
        // give 100/1000 = 10, 45/900 = 5 and 17.1/855 = 2 percent.
        const double base = NewUst.BrutTutar - NewUst.Sat_IskT;
        const double a1 = NewUst.Gen_Isk[0].Tutar;
        const double a2 = NewUst.Gen_Isk[1].Tutar;
        const double a3 = NewUst.Gen_Isk[2].Tutar;
        NewUst.Gen_Isk[0].Oran = Oran(a1, base);
        NewUst.Gen_Isk[1].Oran = Oran(a2, base - a1);
        NewUst.Gen_Isk[2].Oran = Oran(a3, base - a1 - a2);
    }

    // 11. The new document, written beside the order under the new kind's program.
    bool result = false;
    {
        // The braces end the new kind's program scope as soon as the copy is done, also when it
        // throws.
        const KindProgramScope program(YeniAltFat);
        try {
            result = BelgeKopyala(FHata, DN, *this, NewUst, &Ek, AutoTransaction, BelgeKopyalaBolum::Hepsi,
                                  BelgeKopyalaMod::Kopya, nullptr);
        } catch (const platform::Exception&) {
            // The copy has said why in the information form; its own transaction is already rolled back.
            result = false;
        }
    }
    // Waits until after the copy, which is given this object with the order's header beside
    // NewUst. It also runs after a caught failure, so the return value, not the header, tells
    // whether a document was written.
    Ust = NewUst;
    return result;
}

} // namespace documents
