// The first half of the voucher of an invoice or any other trade document: what each line adds while the lines
// are walked, then the goods lines, the item-based VAT lines, the discount lines and the two sub-totals.
#include "documents/posting/document_voucher.h"

#include "core/binary_tree.h"
#include "core/messages.h"
#include "core/modules.h"
#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_interface.h"
#include "core/switches.h"
#include "data/query.h"
#include "documents/lines/document.h"
#include "documents/lines/information_form.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/lines.h"
#include "documents/lines/tax_rules.h"
#include "erp/erp_session.h"
#include "erp/integration.h"

#include <cmath>

namespace documents {

namespace {

using core::Message;
using core::Module;

// Turns a document's lines into the goods, VAT, discount and sub-total lines of its voucher.
// MuhKalemBiriktir runs once per line and gathers amounts, quantities, VAT and special tax in Fis
// by stock key or by account. FaturaMuhFisi then needs those collections complete: it settles the
// accounts and calls the steps in order, stopping at the first that fails. The steps share one
// record, Fis.Satir, whose fields keep their values from line to line, so a step must set or clear
// what it does not want to inherit. Text lists keep entries as key=amount, quantity and extras,
// parted by MuhAyrac.
const QString Fatura = QStringLiteral("FATURA");
// The name of a second sub-total that holds VAT withholding.
const QString TevkifatAdi = QStringLiteral("TEVKİFAT");

// The numbers come in pairs, the first for a line that was added and the second for one that was
// not. They stay plain integers because MuhSatirRapor wraps them in a Message.
constexpr int MalAnahtarVar = 1513, MalAnahtarYok = 1514;
constexpr int AlisIadeVar = 1517, AlisIadeYok = 1518;
constexpr int AlisVar = 1519, AlisYok = 1520;
constexpr int SatisVar = 1521, SatisYok = 1522;
constexpr int MalVar = 1523, MalYok = 1524;
constexpr int SatirIskVar = 1525, SatirIskYok = 1526;
constexpr int GenelIskVar = 1527, GenelIskYok = 1528;
constexpr int AraToplam1Var = 1529, AraToplam1Yok = 1530;
constexpr int AraToplam2Var = 1531, AraToplam2Yok = 1532;
constexpr Message IrsaliyesizKarsiHesap{Module::Fatura, 1865};

bool Evet(QChar c)
{
    return c == u'E';
}

bool Kodlu(QChar c)
{
    return c.unicode() >= 33;
}

bool On(const char* key)
{
    return core::PrgParamBool(Fatura, QLatin1String(key));
}

bool IadeMi(TFatTip t)
{
    return t == TFatTip::ftIade || t == TFatTip::ftZIade;
}

// Either setting is enough. Without a session only RefSor decides.
bool ProjeTakibi(const PARAM& p)
{
    const auto* session = core::CurrentSession();
    return (session && Evet(session->Proje_Uygulamasi())) || Evet(p.RefSor);
}

// A blank stands for an empty code inside a key.
QString Bos(const QString& s)
{
    return s.isEmpty() ? QStringLiteral(" ") : s;
}

// Bos never returns an empty text, so key is filled after the first part and every later part gets
// its separator. An empty account with reference R1 keeps R1 in second place, which
// AnahtarParcalari relies on. A part must not contain the separator or an equals sign.
QString Anahtar(std::initializer_list<QString> parts)
{
    QString key;
    for (const QString& part : parts) {
        if (!key.isEmpty())
            key += MuhAyrac;
        key += Bos(part);
    }
    return key;
}

// The parts of an entry's key, blanks turned back into empty codes.
QStringList AnahtarParcalari(const QString& entry)
{
    QStringList parts = entry.left(entry.indexOf(u'=')).split(MuhAyrac);
    for (QString& part : parts)
        part = part.trimmed();
    return parts;
}

// The parts after amount and quantity of an entry's value.
QString DegerEki(const QString& entry, int Index)
{
    // Index 0 is the amount, 1 the quantity and 2 the first extra. An index the entry does not
    // have gives an empty text.
    return entry.mid(entry.indexOf(u'=') + 1).split(MuhAyrac).value(Index);
}

// The quantity a line is valued by; one for an amount-only line.
double DegerMiktari(const TGnlFat& fat, const TGnlKalem& k)
{
    // For amount-only and package lines the price is the whole value, so multiplying by the real
    // quantity would count it several times.
    return (fat.TutarKalemiMi(k) || k.KoliStok) ? 1 : TGnlKalemler::GCMFMik(k);
}

bool AlisTuru(TAltFat t)
{
    return t == TAltFat::afAFat || t == TAltFat::afAIrs || t == TAltFat::afASip;
}

bool SatisTuru(TAltFat t)
{
    return t == TAltFat::afSFat || t == TAltFat::afSIrs || t == TAltFat::afSSip;
}

// The stock record slot a discount or special-code digit selects: "1" slot 3, "2" to "9" slots 5 to 12.
int IskontoSlotu(QChar digit)
{
    if (digit == u'1')
        return 3;
    return digit >= u'2' && digit <= u'9' ? 5 + (digit.unicode() - '2') : 0;
}

// The cigarette rule of a line: valued at its gross price less the VAT inside its carton price.
bool SigaraKurali(const TGnlFat& fat, const TGnlKalem& k)
{
    using enum TFatTip;
    const TFatTip tip = fat.Ust.Tipi;
    // The tiny limit stands for zero, so that a rounding remnant in ToplamIsk does not switch the
    // rule off. The setting admits discounted lines as well.
    return fat.Ust.Cari.SigaraCari && k.SigaraStok && (tip == ftBos || tip == ftKapali || tip == ftMuhtelIf) &&
           !fat.KapaliFaturaCariyeYaz() && (k.ToplamIsk < 0.000000001 || On("SIGARAISKONTO"));
}

const TGnlKalem* IlkKalem(const TGnlFat& fat)
{
    return fat.Kalemler() ? fat.Kalemler()->GetYedekKalem(0) : nullptr;
}

QString IlkRef(const TGnlFat& fat)
{
    const TGnlKalem* k = IlkKalem(fat);
    return k ? k->ReferansKodu : QString();
}

} // namespace

// With separate codes per depot, key 12 in depot 3 becomes 312, so the same stock code is booked
// apart for each depot. A line without a depot keeps its plain key.
int TGnlFat::MuhKdvAnahtari(const TGnlKalem& Kalem) const
{
    if (Evet(Prm.KDVFARKLIKOD) && Kalem.DEPO_KODU > 0)
        return Kalem.STMUHDKOD + 100 * Kalem.DEPO_KODU;
    return Kalem.STMUHDKOD;
}

// The value of one unit as the goods line books it. If discounts get their own voucher lines this
// starts from the gross price, otherwise from the net price. The choice must match
// FaturaIskontoSatirlari, or a discount would be booked twice or not at all.
double TGnlFat::MuhBirimDegeri(const TMuhFis& Fis, const TGnlKalem& Kalem) const
{
    if (!IskontolarAyriIslenir(Fis.Yon))
        return Kalem.STra_NF;
    const double r = Kalem.STra_KDV;
    const bool iade = IadeMi(Ust.Tipi);
    double u = Kalem.STra_BF;
    if (!Ust.KDV_Dahilmi) {
        // Special tax joins the unit value only on a purchase or on the return of one, and only if
        // it belongs to the cost.
        const bool otvli = (Fis.Yon == u'G' && !iade) || (Fis.Yon == u'C' && iade && Kalem.Stra_Otv > 0);
        if (otvli && OtvMaliyeteGirer())
            u += Kalem.Stra_Otv;
    } else if (Prm.KDVDAHILONCEKDVDUSUL == u'H') {
        // The VAT part (and the special tax inside the price) comes off instead of dividing the price.
        u -= u * r / (100 + r);
        u -= Kalem.Stra_Otv;
    } else {
        u /= 1 + r / 100;
    }
    // The VAT on free goods is spread over the line's quantity: 2 free units at a base of 100 and
    // 18 percent, on a quantity of 10, take 3.6 off each unit. A zero quantity skips the step, as
    // it would divide by zero.
    if (Kalem.STra_MALFISK > 0 && !Kalem.KoliStok && Evet(Prm.MAL_FAZLASI_KDVSI)) {
        const double q = TGnlKalemler::GCMFMik(Kalem);
        const double base = Prm.MALFAZKDVSIBRUTNET == u'B' ? Kalem.STra_BF / (1 + r / 100) : Kalem.STra_NF;
        if (q != 0)
            u -= Kalem.STra_MALFISK * base * r / 100 / q;
    }
    // A pharmacy's first discount is taken here and is left out again in FaturaIskontoSatirlari.
    // For 100 at 10 percent the first formula gives 90, the second about 90.91.
    if (EczaciFaturasiMi(Ust) && Kalem.STra_SatIsk != 0) {
        if (Prm.Isk_Farkli_Hesap == u'H')
            u *= 1 - Kalem.STra_SatIsk / 100;
        else
            u /= 1 + Kalem.STra_SatIsk / 100;
    }
    return u;
}

// The general setting must be on before the one for the direction and return type is asked.
// Without integration data the answer is no.
bool TGnlFat::MalBazindaIskontoIslenir(QChar Yon) const
{
    const erp::TG_VClass* gv = erp::CurrentGV();
    if (!gv || !Evet(gv->Ent_F().malbazinda_iskonto()))
        return false;
    const erp::TFatura_entegre& entF = gv->Ent_F();
    const bool iade = IadeMi(Ust.Tipi);
    if (Yon == u'G')
        return iade ? Evet(gv->aliadeisk_mbaz()) : Evet(entF.alisk_mbaz());
    return iade ? Evet(gv->satiadeisk_mbaz()) : Evet(entF.satisk_mbaz());
}

// Collects a line's VAT by key and project. Net 100 with special tax 10, quantity 2 and 18 percent
// give 39.6.
void TGnlFat::KdvTutarBiriktir(TMuhFis& Fis, const TGnlKalem& Kalem, int Key, double Miktar)
{
    const double r = Kalem.STra_KDV;
    const double otv = On("OZELILETISIMVERGISI") ? 0 : Kalem.Stra_Otv;
    double kdv = (Kalem.STra_NF + otv) * Miktar * r / 100;
    const erp::TG_VClass* gv = erp::CurrentGV();
    if (IadeTevkifatKoduDegisir(*this) && gv && Evet(gv->Ent_F().malBazKdv()) && SatirBaziTevkifatVar())
        kdv += Kalem.KalemDetay.STHAR_TEVKIFAT;
    // The rate rides along so that the VAT account of a key can be found by its rate.
    TMuhFis::ListeyeEkle(Fis.KdvListesi, Anahtar({QString::number(Key), Kalem.ProjeKodu}), kdv, Miktar,
                         MuhAyrac + QString::number(r));
    // Only the gap between the VAT inside the carton price and the VAT already listed is recorded,
    // so the two lists together make up the carton VAT. The minus sign marks the key, and the real
    // key rides along as the extra.
    if (Ust.Cari.SigaraCari && Kalem.SigaraStok) {
        const double kartonKdv = Kalem.KartonBF * Miktar * r / (100 + r);
        TMuhFis::ListeyeEkle(Fis.SigaraKdvListesi,
                             Anahtar({QStringLiteral("-") + QString::number(Kalem.STMUHDKOD), Kalem.ProjeKodu}),
                             kartonKdv - kdv, Miktar, MuhAyrac + QString::number(Key));
    }
}

// Adds one line to the collections and writes no voucher line. A failed account lookup is only
// remembered in KalemHatasi, so the remaining lines are still examined and reported.
void TGnlFat::MuhKalemBiriktir(TMuhFis& Fis, TGnlKalem& Kalem, int Index)
{
    const erp::TG_VClass* gv = erp::CurrentGV();
    if (!gv)
        return;
    const erp::TFatura_entegre& entF = gv->Ent_F();
    const int key = MuhKdvAnahtari(Kalem);
    const double r = Kalem.STra_KDV;
    if (r > 0)
        Fis.KdvOranlari.SetValue(Kalem.STMUHDKOD, r);
    const double q = DegerMiktari(*this, Kalem);
    const double birimMiktar = q * Kalemler()->KalemCevrim(entF.hangi_miktar(), Index);
    // Quantities go by the key without the rate, while the amounts below may go by key and rate; a
    // reader has to strip the rate before looking here.
    Fis.Miktarlar.SetValue(key, Fis.Miktarlar.GetValue(key) + birimMiktar);
    bool ok = true;

    // Depot documents are valued at the plain price times quantity and leave here, so they collect
    // neither VAT nor special tax.
    if (DepoAmbarBelgesiMi()) {
        const double deger = Kalem.STra_BF * TGnlKalemler::GCMFMik(Kalem);
        if (ProjeTakibi(Prm)) {
            const QString hesap = StokHesapKoduBul(Fis, key, Index, FSube_Kodu, false, ok);
            TMuhFis::ListeyeEkle(Fis.HesapListesi, Anahtar({hesap, Kalem.ReferansKodu, Kalem.ProjeKodu}), deger, 0,
                                 QString(MuhAyrac) + QStringLiteral("+") + QString::number(key));
        } else {
            Fis.NetTutarlar.SetValue(key, Fis.NetTutarlar.GetValue(key) + deger);
        }
        Fis.Toplam += deger;
        Fis.KalemHatasi = Fis.KalemHatasi || !ok;
        return;
    }

    const bool sigara = SigaraKurali(*this, Kalem);
    // For a cigarette line with price 110, carton price 118 and 18 percent the unit value is 110 -
    // 18 = 92.
    const double birim = sigara ? Kalem.STra_BF - Kalem.KartonBF * r / (100 + r) : MuhBirimDegeri(Fis, Kalem);
    const double deger = q * birim;
    const QString sube = QString::number(Kalem.Stra_SubeKodu);
    // A service line brings its own account, so no stock record is read and KalemHatasi cannot
    // arise from it.
    if (Evet(Prm.c_yedek1) && FaturaMi() && HizOnEkliMi(Kalem.STra_KOD)) {
        TMuhFis::ListeyeEkle(Fis.HesapListesi, Anahtar({Kalem.MuhasebeKodu, Kalem.ReferansKodu, Kalem.ProjeKodu, sube}),
                             deger, birimMiktar);
    } else if (ProjeTakibi(Prm) && !sigara) {
        // A head-office invoice can hold lines of several branches, so the stock record is read in
        // the line's own branch.
        const int okunan = MerkezFaturasiMi() ? Kalem.Stra_SubeKodu : FSube_Kodu;
        const QString hesap = StokHesapKoduBul(Fis, key, Index, okunan, false, ok);
        TMuhFis::ListeyeEkle(Fis.HesapListesi, Anahtar({hesap, Kalem.ReferansKodu, Kalem.ProjeKodu, sube}), deger,
                             birimMiktar);
    } else {
        // With VAT detail, key 12 at 18 percent becomes 1218, the form StokHesapKoduBul takes
        // apart again. Rounding before the cast keeps 17.9999 from turning into 17.
        const int netKey = SatisKDVDetayli() ? key * 100 + static_cast<int>(std::lround(r)) % 100 : key;
        Fis.NetTutarlar.SetValue(netKey, Fis.NetTutarlar.GetValue(netKey) + deger);
    }
    Fis.Toplam += deger;
    const int otvKey = SatisKDVDetayli() ? key * 100 + static_cast<int>(std::lround(r)) % 100 : key;
    // Uses the same key form as the net amounts, so that special tax, VAT and goods of one key can
    // be matched later.
    if (Kalem.Stra_Otv != 0)
        Fis.OtvTutarlari.SetValue(otvKey, Fis.OtvTutarlari.GetValue(otvKey) + Kalem.Stra_Otv * q);
    if (r > 0)
        KdvTutarBiriktir(Fis, Kalem, otvKey, q);
    // Once set the flag stays set; a later good line must not hide an earlier failure.
    Fis.KalemHatasi = Fis.KalemHatasi || !ok;
}

// Adds the line standing in Fis.Satir and puts the matching message on the form. A null Ek leaves
// the description as it is. Callers stop when the result is false.
bool TGnlFat::MuhSatirRapor(TMuhFis& Fis, QChar Ek, std::uint8_t Tip, int Ok, int Nok)
{
    if (!Ek.isNull())
        MuhAciklamaOlustur(Fis, Ek);
    const bool ok = MuhSatirEkle(Fis, Tip);
    return HataForm()->EkleOK(ok, core::MesajGetir(Message{Module::Fatura, Ok}),
                              core::MesajGetir(Message{Module::Fatura, Nok}));
}

// Fis.Satir.Kod must be set before this call, because the account decides whether a reference is
// allowed. On an account without references a line's project is dropped too, while a project from
// the header stays.
void TGnlFat::MuhRefProjeAta(TMuhFis& Fis, const QString& Ref, const QString& Proje, bool HeaderProje)
{
    const bool refli = RefKodluHesapMi(Fis, Fis.Satir.Kod);
    Fis.Satir.MuhRefKod = refli ? Ref.trimmed() : QString();
    Fis.Satir.proje_kodu = (refli && !HeaderProje) ? QString() : Proje.trimmed();
}

// Runs the steps of the voucher in their fixed order. The && chain ends at the first false, so
// MuhFisKaydet, being last, is reached only when all lines were added.
bool TGnlFat::FaturaMuhFisi(TMuhFis& Fis)
{
    if (Fis.KalemHatasi)
        return false;
    double detay = 0;
    for (const TKdvDetay& d : Ust.KDVDetay)
        detay += d.Deger;
    // By how much the detailed VAT exceeds the header's: details of 18.02 against 18.00 give 0.02,
    // which the item-based VAT lines may take off again.
    Fis.KdvFarki = TutarYuvarla(detay - Ust.KDV);
    KdvFarkiDuzelt();
    // Loaded before any line is built, since the discount step reads its accounts from this table.
    IskontoHesaplariYukle(Fis);
    if (!CariMuhHesabiBul(Fis))
        return false;
    return FaturaMalSatirlari(Fis) && FaturaIskontoSatirlari(Fis) && FaturaAraToplamSatirlari(Fis) &&
           FaturaOtvSatirlari(Fis) && FaturaYuvarlamaSatiri(Fis) && FaturaIthalatSatirlari(Fis) &&
           FaturaKdvSatirlari(Fis) && FaturaCariSatirlari(Fis) && MuhFisKaydet(Fis);
}

bool TGnlFat::FaturaMalSatirlari(TMuhFis& Fis)
{
    const erp::TG_VClass* gv = erp::CurrentGV();
    const erp::TFatura_entegre& entF = gv->Ent_F();
    const erp::TStok_entegre& entS = gv->Ent_S();
    const bool miktarGecsin = Evet(entF.mik_muha_gecsin());
    erp::Enteg_rec& s = Fis.Satir;

    // Here the goods side is a single line on the counter account with the collected total;
    // accounts and keys of the individual lines play no part.
    if (Ust.Yedek == u'F') {
        // This message goes to the form but does not stop the voucher.
        if (Ust.FtIrSip == TAltFat::afAFat && !Flagler.Has(TFlag::fgIrsdenFata))
            HataForm()->EkleOK(false, {}, core::MesajGetir(IrsaliyesizKarsiHesap));
        s.Kod = Ust.AlisIrsKarsiKod;
        s.Tutar = Fis.Toplam;
        s.Miktar = miktarGecsin ? Ust.Toplam_Mik : 0;
        return MuhSatirRapor(Fis, u'N', MuhSatirTipi::Mal, MalVar, MalYok);
    }

    // Service lines and, with project tracking, every line: one line per account, reference, project and branch.
    double listeToplami = 0;
    const int vorelkSube = gv->Vorelk_Sube();
    for (int i = 0; i < Fis.HesapListesi.size(); ++i) {
        const QStringList parts = AnahtarParcalari(Fis.HesapListesi[i]);
        const auto [tutar, miktar] = TMuhFis::ListeDegeri(Fis.HesapListesi, i);
        s.Kod = parts.value(0);
        MuhRefProjeAta(Fis, parts.value(1), parts.value(2), false);
        s.VadeGunu = static_cast<std::int16_t>(CariVadeGunu());
        const int sube = parts.value(3).toInt();
        // A line books in its own branch only on a head-office invoice, when that branch differs
        // from the default and no joint ledger record is kept; otherwise the default branch is
        // used.
        s.Yedek9 = (MerkezFaturasiMi() && sube != vorelkSube && TopluFatOrtakMuhKayitYok()) ? sube : vorelkSube;
        s.Tutar = tutar;
        s.Miktar = miktarGecsin ? miktar : 0;
        // Summed so that the general line further down can leave this part out.
        listeToplami += tutar;
        if (!MuhSatirRapor(Fis, u'N', MuhSatirTipi::Mal, MalAnahtarVar, MalAnahtarYok))
            return false;
    }
    if (!Fis.HesapListesi.isEmpty()) {
        // The record still holds the last listed line's reference, project and due days; they are
        // cleared so that the following lines do not inherit them.
        s.MuhRefKod.clear();
        s.proje_kodu.clear();
        s.VadeGunu = 0;
        if (MerkezFaturasiMi()) {
            s.Yedek5 = u'H';
            s.Yedek9 = 0;
        }
        // Every line went to the account list: nothing is left for the general lines.
        if (Fis.NetTutarlar.Count() == 0)
            return true;
    }

    // Only the line on a general account uses this sum; with detail accounts the amounts come from
    // NetTutarlar. A header of 1000 with 200 already booked on listed accounts leaves 800.
    double genel = IskontolarAyriIslenir(Fis.Yon) ? Ust.BrutTutar : NetMalToplami();
    const TAltFat tur = Ust.FtIrSip;
    // Special tax counts as cost on purchases that are not returns and on sales that are.
    const bool otvMaliyette =
        (AlisTuru(tur) && Ust.Tipi != TFatTip::ftIade) || (SatisTuru(tur) && Ust.Tipi == TFatTip::ftIade);
    if (otvMaliyette && Ust.OTV != 0 && OtvMaliyeteGirer())
        genel += Ust.OTV;
    // The service lines above already carry their share of the header's totals.
    genel -= listeToplami;
    s.Miktar = miktarGecsin ? Ust.Toplam_Mik : 0;

    const bool detay = Fis.Yon == u'G' ? entS.alis_hes_det() != u'H' : entS.satis_hes_det() != u'H';
    if (detay) {
        const bool kdvAyir = SatisKDVDetayli();
        const auto* session = core::CurrentSession();
        const QString korva =
            session ? session->PrgParam()->Get_GrpStrValue(Fatura, QStringLiteral("KORVAOZEL")) : QString();
        // The setting must be on and its text must name the current database, in either letter
        // case.
        const bool korvaOzel =
            On("KORVAOZEL") && session && korva.compare(session->DataBaseName(), Qt::CaseInsensitive) == 0;
        for (int i = 0; i < Fis.NetTutarlar.Count(); ++i) {
            const int key = Fis.NetTutarlar.GetKey(i);
            const double tutar = Fis.NetTutarlar.GetMap(i);
            // Amounts that cancelled out to zero get no line, and their account is not looked up.
            if (tutar == 0)
                continue;
            bool ok = true;
            s.Kod = StokHesapKoduBul(Fis, key, -1, FSube_Kodu, kdvAyir, ok);
            if (!ok)
                return false;
            // Miktarlar has no rate in its key, so 1218 is brought back to 12.
            const double miktar = Fis.Miktarlar.GetValue(kdvAyir ? key / 100 : key);
            MuhRefProjeAta(Fis, IlkRef(*this), Ust.Proje_Kodu, true);
            s.Tutar = tutar;
            s.Miktar = miktar;
            if (!MuhSatirRapor(Fis, u'N', MuhSatirTipi::Mal, MalVar, MalYok))
                return false;
            if (korvaOzel) {
                // Memo lines of the quantity on slots 5 and 6 of the stock record.
                for (const auto& [slot, isaret] : {std::pair{5, 1.0}, std::pair{6, -1.0}}) {
                    s.Kod = StokKaydiHesabi(Fis, key, slot, kdvAyir, ok);
                    if (!ok)
                        return false;
                    // The two lines carry the quantity as an amount with opposite signs, 10 and
                    // -10, so together they add nothing to the voucher's balance.
                    s.Tutar = isaret * miktar;
                    if (!MuhSatirRapor(Fis, u'N', MuhSatirTipi::Mal, MalVar, MalYok))
                        return false;
                }
            }
        }
        return FaturaMalBazKdvSatirlari(Fis);
    }

    bool ok = true;
    // Key 0 is enough because detail accounts are off here and the general account does not depend
    // on a stock record.
    s.Kod = StokHesapKoduBul(Fis, 0, -1, FSube_Kodu, false, ok);
    MuhRefProjeAta(Fis, IlkRef(*this), Ust.Proje_Kodu, true);
    s.Tutar = genel;
    if (Fis.Yon == u'C')
        return MuhSatirRapor(Fis, u'N', MuhSatirTipi::Mal, SatisVar, SatisYok);
    if (IadeMi(Ust.Tipi))
        return MuhSatirRapor(Fis, u'N', MuhSatirTipi::Mal, AlisIadeVar, AlisIadeYok);
    return MuhSatirRapor(Fis, u'N', MuhSatirTipi::Mal, AlisVar, AlisYok);
}

// Books VAT on accounts of the stock records. Where item-based VAT does not apply it returns true,
// since having nothing to add must not stop the voucher.
bool TGnlFat::FaturaMalBazKdvSatirlari(TMuhFis& Fis)
{
    const erp::TG_VClass* gv = erp::CurrentGV();
    const erp::TFatura_entegre& entF = gv->Ent_F();
    if (!Evet(entF.malBazKdv()))
        return true;
    if (TevkivatCOzelPrmVarMi() && Ust.Fat_AltM[1] != 0)
        return true;
    const bool ihrIstisna = IhracatFaturasiMi() &&
                            (Ust.Exporttype == TIhrIthTip::ftIhrKayit || Ust.Exporttype == TIhrIthTip::ftIhrKurFarki);
    if (ihrIstisna)
        return true;
    const bool iade = IadeMi(Ust.Tipi);
    const bool detayIade = On("KDVMUHDETAYIADE");
    erp::Enteg_rec& s = Fis.Satir;

    // Group the VAT of the keys by account and project.
    QStringList gruplar;
    for (int i = 0; i < Fis.KdvListesi.size(); ++i) {
        const QString& entry = Fis.KdvListesi[i];
        const QStringList parts = AnahtarParcalari(entry);
        const auto [tutar, miktar] = TMuhFis::ListeDegeri(Fis.KdvListesi, i);
        const int key = parts.value(0).toInt();
        QString hesap;
        bool ok = true;
        // Slots 6 and 7 hold the VAT accounts of purchase and sale, 8 and 9 those of returns.
        // Returns without detail accounts go by the rate instead.
        if (!iade)
            hesap = StokKaydiHesabi(Fis, key, Fis.Yon == u'G' ? 6 : 7, true, ok);
        else if (detayIade)
            hesap = StokKaydiHesabi(Fis, key, Fis.Yon == u'G' ? 8 : 9, true, ok);
        else {
            // KdvHesapKoduBul writes its result to Fis.Satir.Kod, so the account is picked up from
            // there. The rate is the extra that KdvTutarBiriktir stored.
            KdvHesapKoduBul(Fis, core::VrnStrToFloat(DegerEki(entry, 2)));
            hesap = s.Kod;
        }
        if (!ok)
            return false;
        // Different keys can lead to the same account; grouping gives one voucher line per account
        // and project.
        TMuhFis::ListeyeEkle(gruplar, Anahtar({hesap, parts.value(1)}), tutar, miktar);
    }
    // A cigarette customer's carton VAT goes to the stock record slot the cigarette setting names.
    const auto* session = core::CurrentSession();
    const QString sigaraHane =
        session ? session->PrgParam()->Get_GrpStrValue(Fatura, QStringLiteral("SIGARA_ENTEGRASYON")) : QString();
    // The setting counts on from slot 4: "3" means slot 7, and an empty or non-numeric setting
    // means slot 4.
    const int sigaraSlot = 4 + sigaraHane.trimmed().toInt();
    for (int i = 0; i < Fis.SigaraKdvListesi.size(); ++i) {
        const QString& entry = Fis.SigaraKdvListesi[i];
        const QStringList parts = AnahtarParcalari(entry);
        const auto [tutar, miktar] = TMuhFis::ListeDegeri(Fis.SigaraKdvListesi, i);
        bool ok = true;
        // The entry's own key is the negative marker, so the real key is read from the extra.
        const QString hesap = StokKaydiHesabi(Fis, DegerEki(entry, 2).toInt(), sigaraSlot, true, ok);
        if (!ok)
            return false;
        TMuhFis::ListeyeEkle(gruplar, Anahtar({hesap, parts.value(1)}), tutar, miktar);
    }
    const bool miktarGecsin = Evet(entF.mik_muha_gecsin());
    const bool yuvFark = On("KDVYUVFARK") && Fis.SigaraKdvListesi.isEmpty();
    for (int i = 0; i < gruplar.size(); ++i) {
        const QStringList parts = AnahtarParcalari(gruplar[i]);
        const auto [tutar, miktar] = TMuhFis::ListeDegeri(gruplar, i);
        s.Kod = parts.value(0);
        MuhRefProjeAta(Fis, IlkRef(*this), parts.value(1), true);
        // With a difference of 0.02, a first group of 10.02 is booked as 10.00 and the others stay
        // as they are. The correction is left out once cigarette entries exist.
        s.Tutar = (i == 0 && yuvFark) ? tutar - Fis.KdvFarki : tutar;
        s.Miktar = miktarGecsin ? miktar : 0;
        if (!MuhSatirRapor(Fis, u'K', MuhSatirTipi::Kdv, MalVar, MalYok))
            return false;
    }
    if (AlisIadesi() && IadeTevkifatKoduDegisir(*this) && TevkifatKdvTop) {
        for (int i = 0; i < TevkifatKdvTop->Count(); ++i) {
            if (!TevkifatKdvTop->GetNode(i))
                continue;
            const auto* rec = static_cast<const TTevkifatKdvDetay*>(TevkifatKdvTop->GetRecords(i));
            s.Kod = QString::fromUtf8(rec->MuhKod);
            // Withheld VAT of a purchase return is booked with the opposite sign of the VAT lines
            // above.
            s.Tutar = -rec->Tutar;
            if (!MuhSatirRapor(Fis, u'K', MuhSatirTipi::Kdv, MalVar, MalYok))
                return false;
        }
    }
    return true;
}

bool TGnlFat::FaturaIskontoSatirlari(TMuhFis& Fis)
{
    // When discounts are not booked apart the goods lines already hold net values, so there is
    // nothing to add.
    if (!IskontolarAyriIslenir(Fis.Yon) || Flagler.Has(TFlag::fgAlisIrsMuh))
        return true;
    const erp::TG_VClass* gv = erp::CurrentGV();
    const erp::TFatura_entegre& entF = gv->Ent_F();
    const bool iade = IadeMi(Ust.Tipi);
    const bool kdvDahil = Ust.KDV_Dahilmi;
    const bool kdvOnce = Evet(Prm.KDVDAHILONCEKDVDUSUL);
    erp::Enteg_rec& s = Fis.Satir;
    TGnlKalemler* kalemler = Kalemler();
    const int adet = kalemler ? kalemler->KalemAdedi() : 0;
    // The line's gross value, freed of the VAT inside the price when that setting asks for it: 118
    // at 18 percent becomes 100.
    const auto brut = [&](const TGnlKalem& k) {
        double g = k.STra_BF * DegerMiktari(*this, k);
        if (kdvDahil && kdvOnce)
            g /= 1 + k.STra_KDV / 100;
        return g;
    };
    const auto oranlar = [](const TGnlKalem& k) {
        return std::array<double, 6>{k.STra_SatIsk,  k.STra_SatIsk2, k.STra_SatIsk3,
                                     k.STra_SatIsk4, k.STra_SatIsk5, k.STra_SatIsk6};
    };

    if (MalBazindaIskontoIslenir(Fis.Yon)) {
        const QChar hangi = entF.hangi_iskonto();
        const bool eczaci = EczaciFaturasiMi(Ust);
        QStringList liste; // VAT key, reference = amount, 0, project
        for (int i = 0; i < adet; ++i) {
            const TGnlKalem* k = kalemler->GetYedekKalem(i);
            if (!k)
                continue;
            const double q = DegerMiktari(*this, *k);
            const double g = brut(*k);
            double isk = 0;
            if (hangi == u'F') {
                // Without a discount of its own the line carries its share of the first general
                // discount: 5 percent of 1000 is 50. With one, it carries the gap between gross
                // and net less that share.
                const double pay = g * Ust.Gen_Isk[0].Oran / 100;
                isk = pay;
                if (k->STra_SatIsk != 0 && q != 0)
                    isk = (TutarYuvarla(k->STra_BF * q) / q - k->STra_NF) * q - pay;
            } else if (hangi == u'G') {
                // The net price is brought to the same VAT basis as the gross price before they
                // are subtracted: 118 against 90 x 1.18 = 106.2 gives 11.8 per unit.
                const double net = kdvDahil ? k->STra_NF * (1 + k->STra_KDV / 100) : k->STra_NF;
                isk = (TutarYuvarla(k->STra_BF) - net) * q;
            } else {
                // The rates work in steps on what is left: 10 and 5 percent of 1000 take 100 and
                // then 45. The first may instead be an amount per unit.
                const auto r = oranlar(*k);
                double kalan = g;
                for (int n = 0; n < 6; ++n) {
                    double d = 0;
                    if (n == 0)
                        d = k->Isk_Flag == TIskTipi::itTutar ? q * r[0] : g * r[0] / 100;
                    else
                        d = kalan * r[static_cast<std::size_t>(n)] / 100;
                    // The remainder shrinks even for a pharmacy's first discount, because the
                    // later rates build on the reduced value although that part is not booked
                    // here.
                    kalan -= d;
                    if (n > 0 || !eczaci) // a pharmacy's first discount is already in the unit value
                        isk += d;
                }
            }
            // Amounts this small are remnants of floating-point arithmetic and would only make
            // empty lines.
            if (std::fabs(isk) > 0.00000001)
                TMuhFis::ListeyeEkle(liste, Anahtar({QString::number(MuhKdvAnahtari(*k)), k->ReferansKodu}), isk, 0,
                                     MuhAyrac + Bos(k->ProjeKodu));
        }
        const QChar hane = iade ? (Fis.Yon == u'C' ? gv->satiadeisk_hangi_satkod() : gv->aliadeisk_hangi_satkod())
                                : (Fis.Yon == u'C' ? entF.satisk_hangi_satkod() : entF.alisk_hangi_satkod());
        // The line discounts should add up to the header's total; the first line takes the rounded difference.
        double toplam = 0;
        for (int i = 0; i < liste.size(); ++i)
            toplam += TMuhFis::ListeDegeri(liste, i).first;
        const bool dengele = hangi != u'F' && hangi != u'G' && !eczaci;
        // With a header total of 145.00 and lines that add up to 144.99, the first line takes the
        // missing 0.01. The other modes do not compare with Sat_IskT, so they get no correction.
        const double fark = dengele ? TutarYuvarla(Ust.Sat_IskT - TutarYuvarla(toplam)) : 0;
        double islenen = 0;
        for (int i = 0; i < liste.size(); ++i) {
            const QStringList parts = AnahtarParcalari(liste[i]);
            double tutar = TMuhFis::ListeDegeri(liste, i).first;
            if (i == 0)
                tutar += fark;
            bool ok = true;
            s.Kod = StokKaydiHesabi(Fis, parts.value(0).toInt(), IskontoSlotu(hane), false, ok);
            if (!ok)
                return false;
            MuhRefProjeAta(Fis, parts.value(1), DegerEki(liste[i], 2).trimmed(), false);
            // Discounts reduce the goods amount, hence the minus sign; islenen keeps the positive
            // sum, to be taken off the header's discounts.
            s.Tutar = -tutar;
            islenen += tutar;
            if (!MuhSatirRapor(Fis, u'I', MuhSatirTipi::Iskonto, SatirIskVar, SatirIskYok))
                return false;
        }

        // The header's discounts: per slot when the table has more than one account, else on one line.
        const auto taraf = [&](int slot) {
            const auto& pair = Fis.IskontoHesaplari[static_cast<std::size_t>(slot - 1)];
            return Fis.Yon == u'C' ? pair.second : pair.first;
        };
        bool ayri = false;
        // A filled slot that differs from slot 1 is enough to split the discounts; empty slots do
        // not count.
        for (int slot = 2; slot <= 5; ++slot)
            ayri = ayri || (!taraf(slot).isEmpty() && taraf(slot) != taraf(1));
        const double genIsk = Ust.Gen_Isk[0].Tutar + Ust.Gen_Isk[1].Tutar + Ust.Gen_Isk[2].Tutar;
        if (ayri) {
            std::array<double, 5> tutarlar{Ust.Sat_IskT, Ust.MFaz_IskT, Ust.Gen_Isk[0].Tutar, Ust.Gen_Isk[1].Tutar,
                                           Ust.Gen_Isk[2].Tutar};
            // What the items already took must not be booked again: mode 'G' covered everything,
            // 'S' the line discounts, and otherwise the first general discount is reduced.
            if (hangi == u'G')
                tutarlar.fill(0);
            else if (hangi == u'S')
                tutarlar[0] -= islenen;
            else
                tutarlar[2] -= islenen;
            for (int slot = 1; slot <= 5; ++slot) {
                s.Kod = taraf(slot);
                MuhRefProjeAta(Fis, IlkRef(*this), Ust.Proje_Kodu, true);
                s.Tutar = -tutarlar[static_cast<std::size_t>(slot - 1)];
                if (!MuhSatirRapor(Fis, u'I', MuhSatirTipi::Iskonto, GenelIskVar, GenelIskYok))
                    return false;
            }
            return true;
        }
        double tutar = Ust.Sat_IskT + Ust.MFaz_IskT + genIsk;
        if (hangi == u'G')
            tutar = 0;
        else if (hangi == u'S')
            tutar -= Ust.Sat_IskT;
        else
            tutar -= Ust.Gen_Isk[0].Tutar;
        const auto& pair = Fis.IskontoHesaplari[0];
        // Purchases and their returns use the purchase account, sales and theirs the sales
        // account.
        const bool alisTarafi = (Fis.Yon == u'G' && !iade) || (Fis.Yon == u'C' && iade);
        s.Kod = alisTarafi ? pair.first : pair.second;
        MuhRefProjeAta(Fis, IlkRef(*this), Ust.Proje_Kodu, true);
        s.Tutar = -tutar;
        return MuhSatirRapor(Fis, u'I', MuhSatirTipi::Iskonto, GenelIskVar, GenelIskYok);
    }

    // Not per item: each discount of a line by the account of its type, or the table's first slot.
    const bool kademesiz = On("KADEMESIZISKONTO");
    const bool farkli = Prm.Isk_Farkli_Hesap != u'H';
    const bool karma = KarmaKoli();
    QStringList liste; // account, reference, project = amount
    for (int i = 0; i < adet; ++i) {
        const TGnlKalem* k = kalemler->GetYedekKalem(i);
        // In a mixed package the package line itself is passed over, so that its discount is not
        // booked.
        if (!k || (k->KoliStok && karma))
            continue;
        const double q = DegerMiktari(*this, *k);
        const double g = brut(*k);
        const auto r = oranlar(*k);
        double kalan = g;
        for (int n = 0; n < 6; ++n) {
            const double oran = r[static_cast<std::size_t>(n)];
            if (oran == 0)
                continue;
            // Without stepping, the later rates apply to the full value: 10 and 5 percent of 1000
            // take 100 and 50 instead of 100 and 45.
            const double taban = (kademesiz && n > 0) ? g : kalan;
            double d = 0;
            if (n == 0 && k->Isk_Flag == TIskTipi::itTutar)
                d = oran * q;
            else
                d = farkli ? taban - taban / (1 + oran / 100) : taban * oran / 100;
            kalan -= d;
            // The type of rate n stands one place further on, at n + 1. Type 0 means none was
            // chosen, and the account comes from the table's first slot.
            const std::int32_t tip = k->Sat_IskTipleri[static_cast<std::size_t>(n + 1)];
            const QString hesap = tip != 0 ? IskontoTipHesapKodu(Fis, tip) : IskontoHesapKoduSec(Fis, 1);
            TMuhFis::ListeyeEkle(liste, Anahtar({hesap, k->ReferansKodu, k->ProjeKodu}), d, 0);
        }
    }
    // Free-goods and general discounts belong to no single line, so they borrow the reference and
    // project of the first one; without lines both stay empty.
    const TGnlKalem* ilk = IlkKalem(*this);
    const QString ilkRef = ilk ? ilk->ReferansKodu : QString();
    const QString ilkProje = ilk ? ilk->ProjeKodu : QString();
    if (Ust.MFaz_IskT != 0)
        TMuhFis::ListeyeEkle(liste, Anahtar({IskontoHesapKoduSec(Fis, 2), ilkRef, ilkProje}), Ust.MFaz_IskT, 0);
    for (int j = 0; j < 3; ++j) {
        const TGenIsk& isk = Ust.Gen_Isk[static_cast<std::size_t>(j)];
        if (isk.Tutar == 0)
            continue;
        const QString hesap = isk.Tip != 0 ? IskontoTipHesapKodu(Fis, isk.Tip) : IskontoHesapKoduSec(Fis, j + 1);
        TMuhFis::ListeyeEkle(liste, Anahtar({hesap, ilkRef, ilkProje}), isk.Tutar, 0);
    }
    // Discounts with the same account, reference and project were added together above and make
    // one line here.
    for (int i = 0; i < liste.size(); ++i) {
        const QStringList parts = AnahtarParcalari(liste[i]);
        s.Kod = parts.value(0);
        MuhRefProjeAta(Fis, parts.value(1), parts.value(2), false);
        s.Tutar = -TMuhFis::ListeDegeri(liste, i).first;
        if (!MuhSatirRapor(Fis, u'I', MuhSatirTipi::Iskonto, SatirIskVar, SatirIskYok))
            return false;
    }
    return true;
}

bool TGnlFat::FaturaAraToplamSatirlari(TMuhFis& Fis)
{
    const erp::TG_VClass* gv = erp::CurrentGV();
    const erp::TFatura_entegre& entF = gv->Ent_F();
    erp::Enteg_rec& s = Fis.Satir;
    const bool satis = Fis.Yon == u'C';
    const QString ilkRef = IlkRef(*this);

    const bool ekMaliyetsiz = core::PrgParamBool(QStringLiteral("IHRACAT"), QStringLiteral("EKMALIYETMUHKODSUZ")) &&
                              Flagler.Has(TFlag::fgDekIhrIth);
    // Imports, and foreign-trade documents whose extra costs are set to go without an account, get
    // no line for the first sub-total.
    if (!Flagler.Has(TFlag::fgIthalat) && !ekMaliyetsiz) {
        s.Kod = satis ? entF.Get_SalesCostCode(1) : entF.Get_PurchaseCostCode(1);
        s.Tutar = Ust.Fat_AltM[0];
        s.VadeGunu = static_cast<std::int16_t>(CariVadeGunu());
        if (!MuhSatirRapor(Fis, u'E', MuhSatirTipi::AraToplam1, AraToplam1Var, AraToplam1Yok))
            return false;
    }

    const bool tevkifatAdi = Prm.FAT_ALTM2_TANIM.trimmed() == TevkifatAdi;
    const bool tevkifatSwitch = On("TEVKİFAT");
    const bool ozelPrm = TevkivatCOzelPrmVarMi() || TevkivatKOzelPrmVarMi();
    // That withholding is booked with the VAT lines.
    if (satis && tevkifatAdi && tevkifatSwitch && ozelPrm)
        return true;
    QString hesap = satis ? entF.Get_SalesCostCode(2) : entF.Get_PurchaseCostCode(2);
    if (tevkifatAdi && Kodlu(Ust.Kod2) && (satis || !ozelPrm)) {
        QString bulunan;
        // The account from the settings goes in as the starting value, and the second special code
        // selects the withholding account.
        hesap = TevkifatHesapKodu(QString(Ust.Kod2), hesap, Fis.Yon, bulunan, *Fis.Sorgu);
    }
    using enum TAltFat;
    const TAltFat tur = Ust.FtIrSip;
    const bool tevkifatTuru = tur == afSFat || tur == afAFat || tur == afSIrs || tur == afAIrs || tur == afASip ||
                              tur == afSSip || tur == afAlTeklif || tur == afSatTeklif;
    // When the sub-total holds withholding, the VAT is added to it: VAT of 18 and a sub-total of 9
    // are booked as 27. Zero or negative sub-totals are taken as they stand.
    double tutar = Ust.Fat_AltM[1];
    if (tevkifatAdi && tevkifatTuru && tevkifatSwitch && Ust.Fat_AltM[1] > 0)
        tutar = Ust.KDV + Ust.Fat_AltM[1];
    s.VadeGunu = static_cast<std::int16_t>(CariVadeGunu());
    // Withholding kept per line replaces the single line below with one line for each collected
    // code, each on its own account and with its own amount.
    if (SatirBaziTevkifatVar() && TevkifatTop && TevkifatTop->Count() > 0) {
        for (int i = 0; i < TevkifatTop->Count(); ++i) {
            if (!TevkifatTop->GetNode(i))
                continue;
            const auto* rec = static_cast<const TTevkifatDetay*>(TevkifatTop->GetRecords(i));
            QString bulunan;
            s.Kod = TevkifatHesapKodu(QString::fromUtf8(rec->TDKod2), hesap, Fis.Yon, bulunan, *Fis.Sorgu);
            MuhRefProjeAta(Fis, ilkRef, Ust.Proje_Kodu, true);
            s.Tutar = rec->Tutar;
            if (!MuhSatirRapor(Fis, u'F', MuhSatirTipi::AraToplam2, AraToplam2Var, AraToplam2Yok))
                return false;
        }
        return true;
    }
    s.Kod = hesap;
    MuhRefProjeAta(Fis, ilkRef, Ust.Proje_Kodu, true);
    s.Tutar = tutar;
    return MuhSatirRapor(Fis, u'F', MuhSatirTipi::AraToplam2, AraToplam2Var, AraToplam2Yok);
}

} // namespace documents
