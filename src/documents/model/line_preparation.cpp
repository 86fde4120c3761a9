// Preparing a line for its table from the header: what the header decides of each line (kind, number, date,
// customer, salesperson, payment days, approval, condition and price dates) and the special movements of
// zero-quantity lines, transit waybills and depot transfers; and the reserve code written with the lines.
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "costing/price_lookup.h"
#include "data/query.h"
#include "documents/lines/document_kinds.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/lines.h"
#include "erp/erp_session.h"
#include "forms/exchange_rates.h"

#include <cmath>
#include <utility>

namespace documents {

namespace {

// Turns a line into the record to be written by copying header values onto it and then rewriting
// prices, quantities, depots and dates by kind and parameters. KalemiHazirla takes the real header
// for questions about the document's own kind and the changed header for the values written, which
// lets one line serve as first and as second record. Its steps build on one another: later ones
// overwrite earlier fields or read them, so their order is part of the result. The line is changed
// in place. YedekGetir separately derives the reserve code from the header, flags and quantities.
bool Evet(QChar value)
{
    return value == u'E';
}

// Blank means null or one space; other characters count as a set code.
bool Bos(QChar value)
{
    return value.isNull() || value == u' ';
}

bool Fatura(TAltFat kind)
{
    return kind == TAltFat::afSFat || kind == TAltFat::afAFat;
}

bool IrsaliyeKind(TAltFat kind)
{
    return kind == TAltFat::afSIrs || kind == TAltFat::afAIrs;
}

// A date after day Day, else the empty date.
platform::TDateTime DateAfter(platform::TDateTime date, double day)
{
    return date.Value() > day ? date : platform::TDateTime::Empty();
}

// The price of the transit sale of a purchase waybill's line to the delivery customer.
double TransitPrice(TGnlKalem& K, const TUstBilgiler& U)
{
    // Under the price system the list price is final: the transport factor below is not applied to
    // it.
    const erp::TG_VClass* session = erp::CurrentGV();
    if (session && Evet(session->Fiat_Sistemi())) {
        int currency = 0;
        double fourth = 0;
        return costing::StokFiyatGetir(U.Tipi == TFatTip::ftIade ? QLatin1Char('A') : QLatin1Char('S'), K.STra_KOD,
                                       U.Cari.Kod, U.Tarih, static_cast<std::int16_t>(U.Cari.LISTE_FIATI), currency,
                                       QString(), fourth, false, false, -1, nullptr);
    }
    // The delivery customer's transport factor raises the price by its percentage.
    const TCariMas& delivery = U.Cari_Kod2.isEmpty() ? U.Cari : U.TesCari;
    const double factor = delivery.NAKLIYE_KATSAYISI;
    if (factor == 0)
        return K.STra_BF;
    // A currency line is raised in its own currency and then converted at the rate of the line's
    // date, so STra_TAR must be set by now. With factor 10, a foreign price of 100 and a rate of
    // 30, STra_DOVFIAT becomes 110 and the result 3300. The line itself changes, so a second call
    // would raise it again.
    if (K.STra_DOVTIP != 0) {
        K.STra_DOVFIAT *= 1 + factor / 100;
        return forms::KurBul(static_cast<std::int16_t>(K.STra_DOVTIP), K.STra_TAR) * K.STra_DOVFIAT;
    }
    return K.STra_BF * (1 + factor / 100);
}

// The description of a local depot transfer's record with both depots set.
QString LokalDepoAciklama(const TGnlKalem& K, const TUstBilgiler& U, const PARAM& Prm, bool IkinciKayit)
{
    // For the second record the depots have already been exchanged, so turning the pair round
    // again keeps the direction: a transfer from 3 to 7 reads 3-7 on both records.
    const auto pair = [](std::int16_t a, std::int16_t b) {
        return QString::number(a) + QLatin1Char('-') + QString::number(b);
    };
    if (!IkinciKayit)
        return pair(K.DEPO_KODU, K.Gir_Depo_Kodu);
    if (!Evet(Prm.Konsinye))
        return pair(K.Gir_Depo_Kodu, K.DEPO_KODU);
    if (!KonsinyeDepoHareketi() || U.AmbHarTur == u'F')
        return U.Cari_Kod2;
    return pair(K.Gir_Depo_Kodu, K.DEPO_KODU);
}

} // namespace

// None of the three pointers may be null. GercekUst and DegismisUst may differ in kind, as when a
// transfer's second record is written under another kind, so a new condition has to pick its
// header with care.
void TGnlFat::KalemiHazirla(TGnlKalem* Kalem, const TUstBilgiler* GercekUst, const TUstBilgiler* DegismisUst,
                            bool IkinciKayit) const
{
    TGnlKalem& K = *Kalem;
    const TUstBilgiler& G = *GercekUst;
    const TUstBilgiler& U = *DegismisUst;
    const TAltFat uKind = U.FtIrSip;
    const TAltFat gKind = G.FtIrSip;
    const TAltFatInfo& uInfo = AltFatInfo(uKind);
    const bool siparisTeklif = SiparisMi() || TeklifMi();

    // An order or offer line already marked 'K' keeps that movement type; other lines get the type
    // of the kind.
    if (!(siparisTeklif && K.STra_HTUR == u'K'))
        K.STra_HTUR = HareketTuruGetir(uKind, U.Tipi, U.AmbHarTur);
    K.STra_FTIRSIP = AltFatKodu(uKind);
    K.Stra_Exporttype = static_cast<std::int16_t>(U.Exporttype);
    K.STra_GC = QChar::fromLatin1(uInfo.GC);
    K.STra_BGTIP = QChar::fromLatin1(uInfo.BG);
    K.STra_FATIRSNO = U.FatIrs_No;
    if (!siparisTeklif && FAltFat != TAltFat::afSProforma)
        K.C_Yedek6 = U.Tipi == TFatTip::ftIhracat || U.Tipi == TFatTip::ftYurtDisi ? QChar(u'I') : U.Yedek;
    K.STra_TAR = U.Tarih;
    K.STra_KOD1 = U.Kod1;
    K.STra_KOD2 = U.Kod2;

    // Without salespeople per line the header's replaces the line's, except in bulk invoicing and
    // under fgVrnOpen. With them the header's merely fills an empty one.
    if (!KalemPlasiyeri()) {
        if (!Flagler.Has(TFlag::fgTopluFat) && !Flagler.Has(TFlag::fgVrnOpen))
            K.Plasiyer_Kodu = U.Pla_Kodu;
    } else if (K.Plasiyer_Kodu.isEmpty()) {
        K.Plasiyer_Kodu = U.Pla_Kodu;
    }

    // A line's own delivery customer survives only under SATIRBAZITESLIMCARI; otherwise the
    // header's second customer comes before its first. Depot and warehouse documents then take the
    // second customer whatever was chosen here.
    if (!(Evet(Prm.SATIRBAZITESLIMCARI) && !K.STra_CARI_KOD.isEmpty()))
        K.STra_CARI_KOD = Evet(Prm.FARKLI_TESLIM_YERI) && !U.Cari_Kod2.isEmpty() ? U.Cari_Kod2 : U.Cari.Kod;
    if (DepoAmbarBelgesiMi() && !U.Cari_Kod2.isEmpty())
        K.STra_CARI_KOD = U.Cari_Kod2;

    if (!siparisTeklif && !ProformaMi()) {
        if (Evet(Prm.AMBNO_TAKIBI))
            K.Ambarkabulno = U.AmbFisNo;
        // A waybill notes its own date and number on its lines; during conversion to an invoice
        // they stay untouched, because the date rule further down needs the original waybill's.
        if (IrsaliyeKind(gKind) && !Flagler.Has(TFlag::fgIrsdenFata)) {
            K.Irsaliyetar = U.Tarih;
            K.Irsaliyeno = U.FatIrs_No;
        }
    }
    if (Bos(K.STra_KOD2) && !Bos(K.STra_SIP_TURU))
        K.STra_KOD2 = K.STra_SIP_TURU;
    // This reads STra_ACIK before the description is rewritten below; moved after that, it would
    // take the new description for a customer code.
    if (Ambar(uKind) && !Evet(Prm.AMBNO_TAKIBI) && Ambar(gKind))
        K.STra_CARI_KOD = K.STra_ACIK.left(15);

    if (!Evet(Prm.vade_gun) && U.Update_Kodu != u'Y')
        K.STra_ODEGUN = U.OdemeGunu;
    // The average replaces the days just taken from the header, so it has to come second.
    if (CarideBolunsun && Prm.vade_gun == u'H' && Prm.vade_tar == u'H')
        K.STra_ODEGUN = static_cast<std::int16_t>(OrtalamaVadeGunu());

    // An invoice line can keep its waybill's date. This follows the assignment of the document
    // date and comes before the due date, which is counted from the date that remains.
    if (K.Irsaliyetar.Value() > 0 && !K.Irsaliyeno.isEmpty() && !Flagler.Has(TFlag::fgSipIrsFat) &&
        (Flagler.Has(TFlag::fgIrsdenFata) || Fatura(gKind)) && Evet(Prm.IRS_TARIHI_KALSIN))
        K.STra_TAR = K.Irsaliyetar;

    const bool sifir = K.KoliStok ? K.STra_GCMIK2 + K.KKMalF == 0 : K.STra_GCMIK == 0 && K.STra_MALFISK == 0;
    if (sifir && K.Stra_Exportmik == 0 && gKind != TAltFat::afSSip && !Teklif(gKind)) {
        // A line of no quantity moves nothing out: it is kept as an incoming line of its negated prices.
        K.STra_HTUR = u'E';
        if (K.STra_GC == u'C') {
            K.STra_NF = -K.STra_NF;
            K.STra_BF = -K.STra_BF;
            K.STra_DOVFIAT = -std::fabs(K.STra_DOVFIAT);
        }
        K.STra_GC = u'G';
    }
    K.STra_BF = K.Yed_Bf;
    // VAT moves into the prices and the rate drops to 0, so that it is not charged again: 100 at
    // 20 percent becomes 120 at 0. Where the prices already include VAT only the rate is cleared.
    if (Evet(Prm.KDVEKLENSIN) && Fatura(gKind)) {
        if (!G.KDV_Dahilmi) {
            const double factor = 1 + K.STra_KDV / 100;
            K.STra_NF *= factor;
            K.STra_BF *= factor;
            K.Yed_Bf = K.STra_BF;
        }
        K.STra_KDV = 0;
    }
    // The net price must move to STra_DOVFIAT before the gross one replaces it: net 90 and gross
    // 100 end as 90 in STra_DOVFIAT and 100 in STra_NF.
    if (Evet(Prm.BRUT_GECSIN)) {
        K.STra_DOVFIAT = K.STra_NF;
        K.STra_NF = K.STra_BF;
    }
    if (U.Numune)
        K.STra_HTUR = u'F';
    // The second record of a transfer looks from the other depot. The exchange must come before
    // the description, which counts on it.
    if (IkinciKayit && Depo(gKind))
        std::swap(K.DEPO_KODU, K.Gir_Depo_Kodu);

    if (gKind == TAltFat::afLokalDepo && K.DEPO_KODU >= 1 && K.Gir_Depo_Kodu >= 1)
        K.STra_ACIK = LokalDepoAciklama(K, U, Prm, IkinciKayit).left(35);
    else
        K.STra_ACIK = (Ambar(gKind) ? K.Ekalan : U.Cari.Kod).left(35);

    // These fields were set above for an ordinary line, so the block has to stay after them.
    // TransitPrice starts from the gross price and date settled there, and the order number is
    // dropped from the sale.
    if (IkinciKayit && gKind == TAltFat::afAIrs) {
        // The transit sale of the purchased goods to the delivery customer.
        K.STra_KDV = K.SatisKDVOran;
        K.STra_GC = QChar::fromLatin1(uInfo.GC);
        K.STra_CARI_KOD = U.Cari_Kod2.isEmpty() ? U.Cari.Kod : U.Cari_Kod2;
        K.STra_ACIK = U.Cari.Kod.left(35);
        K.STra_FTIRSIP = AltFatKodu(uKind);
        K.STra_FATIRSNO = U.FatIrs_No;
        const double price = TransitPrice(K, U);
        K.STra_NF = price;
        K.STra_BF = price;
        K.STra_SIPNUM.clear();
    }
    if (IkinciKayit && ((gKind == TAltFat::afDepo && Evet(Prm.DEP_TRANS_ONAYLI)) ||
                        (gKind == TAltFat::afLokalDepo && Evet(Prm.LokalDepoOnay)))) {
        // The receiving side of a transfer awaiting approval holds its quantity aside until it is approved.
        K.Stra_Exportmik = K.STra_GCMIK;
        K.Stra_Exporttype = 1;
        K.STra_GCMIK = 0;
    }
    if ((Siparis(uKind) || Teklif(uKind)) && !Evet(Prm.SIPHERTES)) {
        K.STra_testar = U.Siparis_Test;
        K.Irsaliyetar = U.Siparis_Test;
        K.Stra_FiiliTar = U.FiiliTarih;
    }
    if (Ambar(gKind)) {
        if (Evet(Prm.AMBARCIKISTAKODDEGIS))
            K.STra_ACIK = K.Ekalan.left(35);
        // Set after the step that copies STra_SIP_TURU into a blank STra_KOD2, so the exit place
        // does not end up in that code.
        K.STra_SIP_TURU = U.CikisYeri;
    }
    if (Evet(Prm.ISKONTO5_HESAPLANSI) &&
        KindIn(uKind, {TAltFat::afSFat, TAltFat::afSIrs, TAltFat::afAIrs, TAltFat::afSSip}))
        K.STra_GCMIK2 = K.BolgFarr;
    // A stored date equal to the server's empty value is turned into the program's empty date as
    // well.
    K.Stra_KosTar = DateAfter(U.KosulTarihi, platform::TDateTime::ServerEmptyValue);
    K.Stra_FiyatTar = DateAfter(U.FiyatTarihi, platform::TDateTime::ServerEmptyValue);
    // The due date is the line's date plus its payment days, so 1 March and 30 days give 31 March;
    // a due date already on the line stays.
    if (!Evet(Prm.vade_tar) && K.Vadetar.IsEmpty())
        K.Vadetar = platform::TDateTime(K.STra_TAR.Value() + K.STra_ODEGUN);
    if (K.Stra_KosulK.trimmed().isEmpty())
        K.Stra_KosulK = U.KosulKodu;
    if (G.BaglantiNo >= 1)
        K.BaglantiNo = G.BaglantiNo;
    // The quantity set aside for export becomes the moved quantity, copied before it is cleared: 8
    // in Stra_Exportmik ends as 8 in STra_GCMIK and 0 left over.
    if (Prm.Ihrexportmik == u'H' && Flagler.Has(TFlag::fgIrsdenFata) && Ust.Tipi == TFatTip::ftIhracat &&
        FAltFat == TAltFat::afSFat && (Ust.Exporttype == TIhrIthTip::ftIhrKayit || Flagler.Has(TFlag::fgDekIhrIth))) {
        K.STra_GCMIK = K.Stra_Exportmik;
        K.Stra_Exportmik = 0;
    }
    // A conversion factor is kept for units from 2 up to the size of the table; other units store
    // 0, which KalemleriGetir takes as nothing stored.
    K.CEVRIM = K.Olcubr >= 2 && K.Olcubr < K.BrCevrim.size() ? K.BrCevrim[K.Olcubr] : 0;
    K.Stra_OnayTipi = G.OnayTipi;
    K.Stra_OnayNum = G.OnayNum;
}

// The returns are in order of precedence: order and offer answers come first, and the warehouse
// and depot codes override whatever was worked out for samples or zero quantities.
QChar TGnlFat::YedekGetir(const data::TXQuery* Q) const
{
    if (SiparisMi() && Ust.Yedek == u'S')
        return u'S';
    if (TeklifMi())
        return QChar();
    QChar result = Ust.Numune ? (Ust.YurtDisi ? QChar(u'1') : QChar(u'2')) : QChar();
    if (FaturaIrsaliye(FAltFat)) {
        bool sifir = false;
        // With a query the quantities of its current row decide, where a missing column counts as
        // 0; without one the first line of the document stands for the whole.
        if (Q) {
            const auto value = [Q](const char* column) {
                const data::TXField* field = Q->FindField(QLatin1String(column));
                return field ? field->AsFloat() : 0.0;
            };
            const qint64 koli =
                Q->FindField(QStringLiteral("L_YEDEK9")) ? Q->FieldByName(QStringLiteral("L_YEDEK9")).AsInteger() : 0;
            double miktar = value("STHAR_GCMIK") + value("STHAR_MALFISK") + value("EXPORTMIK");
            if (koli == -1 || koli > 0)
                miktar += value("STHAR_GCMIK2");
            sifir = miktar == 0;
        } else if (const TGnlKalem* first = FGnlKalemler->IlkKalem()) {
            sifir = first->STra_HTUR == u'E' || (TGnlKalemler::GCMFMik(*first) == 0 && !first->KoliStok);
        }
        // A zero quantity outranks the sample codes '1' and '2' set above.
        if (sifir)
            result = u'M';
    }
    if (Ambar(FAltFat))
        return u'X';
    if (FAltFat == TAltFat::afLokalDepo)
        return u'D';
    if (FAltFat == TAltFat::afDepo)
        return u' ';
    // The 'F' mark has to survive: a corrected purchase waybill keeps the one it was stored with,
    // and a purchase invoice made from a waybill takes it over.
    if (FAltFat == TAltFat::afAIrs &&
        (Flagler.Has(TFlag::fgAlisIrsMuh) || (Flagler.Has(TFlag::fgDuzeltme) && Ust.Yedek == u'F')))
        return u'F';
    if (FAltFat == TAltFat::afAFat && Flagler.Has(TFlag::fgIrsdenFata) && Ust.Yedek == u'F')
        return u'F';
    return result;
}

} // namespace documents
