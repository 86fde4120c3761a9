// The totals of a document: one pass over the backup copies of the lines gives their net prices and the header's
// gross amount, discounts, extra costs, special consumption tax, VAT per rate and grand total. A pass pair
// spreads the first pass's rounding differences; with currency lines a pair runs in the currency first.
#include "core/binary_tree.h"
#include "core/number_helpers.h"
#include "core/switches.h"
#include "documents/lines/customer_read.h"
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/lines.h"
#include "documents/lines/tax_rules.h"
#include "documents/posting/totals_math.h"
#include "forms/exchange_rates.h"

#include <cmath>
#include <initializer_list>

namespace documents {

namespace {

const QString Fatura = QStringLiteral("FATURA");

// One trace line of the totals in the detailed log (written only when that log is on): its number and the
// figures the header has reached.
void Trace(const TGnlFat& fat, int line)
{
    fat.InvoiceTraceLogWrite(QStringLiteral("MAKECALC"), QString::number(line) + QStringLiteral(" BrutTutar:") +
                                                             QString::number(fat.Ust.BrutTutar) +
                                                             QStringLiteral(" KDV:") + QString::number(fat.Ust.KDV) +
                                                             QStringLiteral(" GenelToplam:") +
                                                             QString::number(fat.Ust.GenelToplam));
}

// Reads a yes/no switch from the FATURA section. OtvOranCarpani reads its two switches from STOK
// instead, so it does not go through here.
bool On(const char* key)
{
    return core::PrgParamBool(Fatura, QLatin1String(key));
}

// Just the capital letter E counts as yes; a null, blank, lower-case or other character counts as
// no.
bool Evet(QChar c)
{
    return c == u'E';
}

bool TipIn(TFatTip tip, std::initializer_list<TFatTip> tips)
{
    for (TFatTip t : tips)
        if (t == tip)
            return true;
    return false;
}

// The kind sets of the special consumption tax rules.
bool A9(TAltFat k)
{
    using enum TAltFat;
    return KindIn(k,
                  {afSFat, afSIrs, afSSip, afSSIrs, afSatTalep, afSatTeklif, afSProforma, afAProforma, afAKProforma});
}
// The sets nest, and the digit is the number of kinds in each: A7 is A9 without the two
// purchase-side proformas, A6 is A7 without afSSIrs, and P5 is P6 without afSAIrs. A kind added to
// A9 or P6 therefore enters the smaller sets too.
bool A7(TAltFat k)
{
    return A9(k) && k != TAltFat::afAProforma && k != TAltFat::afAKProforma;
}
bool A6(TAltFat k)
{
    return A7(k) && k != TAltFat::afSSIrs;
}
bool P6(TAltFat k)
{
    using enum TAltFat;
    return KindIn(k, {afAFat, afAIrs, afASip, afSAIrs, afAlTalep, afAlTeklif});
}
bool P5(TAltFat k)
{
    return P6(k) && k != TAltFat::afSAIrs;
}

int ExportKind(const TUstBilgiler& u)
{
    return static_cast<int>(u.Exporttype);
}

// Adds Base at Rate to a table of seven VAT table: the slot of the rate, else the first free one. A rate that
// finds neither is recorded in Missing (the first one only) and added nowhere.
void AddToSlots(std::array<TKdvDetay, 7>& table, double rate, double base, std::optional<double>& missing)
{
    // Slots fill from the front, and a slot counts as free while both rate and base are 0. Adding
    // 100 at 18, 50 at 8 and 20 at 18 gives {18, 120} and {8, 50}. Rates are compared exactly, so
    // two computed rates that differ in the last digits take two slots.
    for (TKdvDetay& slot : table) {
        const bool unused = slot.Oran == 0 && slot.Matrah == 0;
        if (unused || slot.Oran == rate) {
            slot.Oran = rate;
            slot.Matrah += base;
            return;
        }
    }
    if (!missing)
        missing = rate;
}

const TKdvDetay* SlotOf(const std::array<TKdvDetay, 7>& table, double rate)
{
    // Relies on AddToSlots filling from the front: the first free slot ends the search, and the
    // rate then has no entry.
    for (const TKdvDetay& slot : table) {
        if (slot.Oran == 0 && slot.Matrah == 0)
            return nullptr;
        if (slot.Oran == rate)
            return &slot;
    }
    return nullptr;
}

// Restores the decimal counts when a currency pass ends, also by an exception.
class DecimalsGuard {
public:
    // Keeps a reference to the counts and a copy of their values, so the counts must outlive the
    // guard.
    explicit DecimalsGuard(core::TQJDVal& counts) : counts_(counts), saved_(counts) {}
    ~DecimalsGuard() { counts_ = saved_; }
    // A copied guard would write the saved counts back a second time, at the end of its own scope.
    DecimalsGuard(const DecimalsGuard&) = delete;
    DecimalsGuard& operator=(const DecimalsGuard&) = delete;

private:
    core::TQJDVal& counts_;
    core::TQJDVal saved_;
};

std::uint8_t Decimals(const core::TQJDVal& counts, core::TQJDType kind)
{
    return static_cast<std::uint8_t>(counts[core::QJDIndex(kind)]);
}

// What one pass computes beside the header.
struct PassState {
    // Held by reference, so the state must not outlive the document. YTLToplamOlustur gives fat
    // and ilkAtama at creation and sets the four flags below them right after, before a line is
    // read.
    const TGnlFat& fat;
    bool ilkAtama;
    bool modeH;          // the discount mode
    bool oiv;            // the special communication tax switch
    bool zeroing;        // special consumption tax zeroed by special code 2
    bool companyOtvCost; // special consumption tax into purchase cost
    double netSum = 0;   // S
    // The whole region difference of the lines before transport is set off against it. Step j
    // divides by it to find how much of each line's difference is still to be given.
    double regionTotal = 0;
    double holdingTotal = 0;
    // Set when a line brings its own general discount rate; step 14 then derives the header rates
    // from the amounts.
    bool lineRatesUsed = false;
    // Unrounded VAT of the current line, set to 0 at the start of each line and passed to
    // SatirTevkifati at its end.
    double lastLineVat = 0;
    // A second VAT table for special-base lines with VAT-inclusive prices. Their net sum already
    // holds the VAT, so step 11 takes this table's VAT out again.
    std::array<TKdvDetay, 7> specialBase{};

    // In mode H the rate is a percentage of the price; otherwise the price is divided. For a price
    // of 110 and a rate of 10, mode H gives 99 with a discount of 11, the other mode 100 with a
    // discount of 10. In both, Reduce plus AmountOf gives back the price.
    double Reduce(double p, double d) const { return modeH ? p * (1 - d / 100) : p / (1 + d / 100); }
    double AmountOf(double p, double d) const { return modeH ? d * p / 100 : p - p / (1 + d / 100); }
};

bool Cigarette(const TGnlFat& fat, const TGnlKalem& k)
{
    return fat.Ust.Cari.SigaraCari && k.SigaraStok;
}
bool SpecialBaseLine(const TGnlKalem& k)
{
    return KdvOzelMatrahVar() && k.Stra_OTVFiyat > 0 && k.OtvFlag != 1;
}
bool SilverLine(const TGnlKalem& k)
{
    return GumusTevkifatVar() && k.Kul_Mik != 0;
}
bool GoldLine(const TGnlFat& fat, const TGnlKalem& k)
{
    return Evet(fat.Prm.Altin) && k.BrCevrim[2] != 1;
}

// The VAT-exclusive value of a price on a line of rate r.
double Excl(const TGnlFat& fat, const TGnlKalem& k, double x, double r)
{
    // For a cigarette line just the VAT held in KartonBF comes off: at rate 18 with KartonBF 59, a
    // price of 70 becomes 70 - (59 - 50) = 61. This test comes before the special-base one, so a
    // line that is both follows the cigarette rule.
    if (Cigarette(fat, k))
        return x - (k.KartonBF - k.KartonBF / (1 + r / 100));
    // The part up to Stra_OTVFiyat carries no VAT: at rate 18 with Stra_OTVFiyat 100, a price of
    // 159 becomes 100 + 59 / 1.18 = 150.
    if (SpecialBaseLine(k))
        return k.Stra_OTVFiyat + (x - k.Stra_OTVFiyat) / (1 + r / 100);
    return x / (1 + r / 100);
}

// The line is taxable with special consumption tax.
bool ExportOtvRule(const TGnlFat& fat)
{
    using enum TAltFat;
    const TAltFat kind = fat.AltFat();
    const TFatTip tip = fat.Ust.Tipi;
    // Needs an export type that fits the kind, the setting switched on, and the document's Kod2
    // equal to the configured code, ignoring case.
    return A9(kind) &&
           ((KindIn(kind, {afSFat, afSIrs, afSProforma}) && tip == TFatTip::ftIhracat) ||
            (kind == afSSip && tip == TFatTip::ftYurtDisi)) &&
           Evet(fat.Prm.IHR_OTV_HESAPLA) &&
           QString(fat.Prm.IHR_OTV_HESAP_KOD2).toUpper() == QString(fat.Ust.Kod2).toUpper();
}

bool OtvTaxable(const TGnlFat& fat, const TGnlKalem& k)
{
    const TAltFat kind = fat.AltFat();
    const TFatTip tip = fat.Ust.Tipi;
    const bool iade = tip == TFatTip::ftIade;
    // Flag 1 taxes the selling side: sales that are not returns, exports or abroad, exports of
    // kind 5 or under ExportOtvRule, and goods sent back to a supplier. Flag 2 mirrors it with
    // purchases and sales returns. Lines with another flag are not taxable.
    if (k.OtvFlag == 1) {
        if (A9(kind) && ((!TipIn(tip, {TFatTip::ftIade, TFatTip::ftIhracat, TFatTip::ftYurtDisi})) ||
                         (tip == TFatTip::ftIhracat && ExportKind(fat.Ust) == 5)))
            return true;
        if (ExportOtvRule(fat))
            return true;
        return P6(kind) && iade;
    }
    if (k.OtvFlag == 2)
        return (P6(kind) && !iade) || (A9(kind) && iade);
    return false;
}

} // namespace

bool TGnlFat::TutarKalemiMi(const TGnlKalem& Kalem) const
{
    // For such a line the pass takes 1 as the quantity in its price rounding, whatever quantity
    // the line holds.
    return Kalem.STra_HTUR == u'E';
}

bool TGnlFat::KalemOtvOranMi(const TGnlKalem& Kalem) const
{
    // False sends the pass to the amount branch of the tax. With the switch on, an afSFat document
    // with Kod2 F and Yedek M goes there before the line's own rule is asked.
    if (On("FIYATFARKIFATURASI") && FAltFat == TAltFat::afSFat && Ust.Kod2 == u'F' && Ust.Yedek == u'M')
        return false;
    return TGnlKalemler::GetKalemOtvOran(Kalem);
}

double TGnlFat::OtvOranCarpani() const
{
    // Scales the stored tax value so that value times factor is a percentage. A tax of 20 percent
    // is stored as 20 with factor 1, as 0.002 with factor 10000 and as 0.0002 with factor 100000.
    // The OTV switch wins when both are on.
    if (core::PrgParamBool(QStringLiteral("STOK"), QStringLiteral("OTV")))
        return 1;
    if (core::PrgParamBool(QStringLiteral("STOK"), QStringLiteral("OTVORANONDALIK")))
        return 10000;
    return 100000;
}

double TGnlFat::KalemOtvTutari(int Index) const
{
    // Works on the backup line, so KalemBackUp must have run and changes the pass made to that
    // line count. An index without a backup gives 0.
    const TGnlKalem* k = FGnlKalemler->GetYedekKalem(Index);
    if (!k)
        return 0;
    const double amount = FGnlKalemler->GetkalemOtvTutar(*k);
    return amount * (OtvBirimAgirlikVar() ? k->Stra_OTVFiyat : k->ST_BRAGIR);
}

void TGnlFat::ToplamlariSifirla(bool IlkAtama)
{
    // Clears what a pass adds up, so a second pass replaces the figures of the first instead of
    // doubling them. The rates of the general discounts stay, because the pass reads them as
    // input.
    Ust.KDVDetay = {};
    TevkifatTop->Clear();
    if (SatirBaziTevkifatVar())
        TevkifatKdvTop->Clear();
    // Every pass adds its exemption groups afresh.
    if (KdvTop)
        KdvTop->Clear();
    YerBulunmayanKdvOrani.reset();
    Ust.BrutTutar = 0;
    Ust.MFaz_IskT = 0;
    Ust.MalFazlasiKdvsi = 0;
    Ust.Sat_IskT = 0;
    Ust.KDV = 0;
    Ust.OTV = 0;
    Ust.TmpOTV = 0;
    for (TGenIsk& isk : Ust.Gen_Isk)
        isk.Tutar = 0;
    Ust.DovizTut = 0;

    const bool destek = On("NAKLIYEDESTEGI");
    const bool ssip = FAltFat == TAltFat::afSSip;
    // With NAKLIYEDESTEGI on, the cost is cleared for afSSip and for no other kind. With it off,
    // it is cleared on first assignment under Kaplama, or for a new document whose cost is
    // calculated. In the remaining cases the amount already in the header is kept.
    if ((((Evet(Prm.Kaplama) || (Evet(Prm.FAT_ALTM1_HESAPLANSI) && Yeni())) && IlkAtama) || (destek && ssip)) &&
        (!destek || ssip))
        Ust.Fat_AltM[0] = 0;
    // Any one of the three cases clears the second cost. Step l adds to this field line by line,
    // so a value left from the previous pass would be counted twice.
    if ((Evet(Prm.FAT_ALTM2_HESAPLANSI) && Yeni() && IlkAtama) ||
        (IlkAtama && Yeni() && !destek && !Flagler.Has(TFlag::fgSakla) && !Flagler.Has(TFlag::fgSipIrsFat)) ||
        (destek && ssip))
        Ust.Fat_AltM[1] = 0;
}

void TGnlFat::ToplamOlustur(bool IlkAtama, bool KosulVar, const TEkranToplamlari* EkranToplamlari)
{
    // The first pass gets no differences and returns its own; the second gets them and spreads
    // them over the lines. The callback goes to both because each pass makes fresh backup copies.
    // The result of the second pass is not used.
    auto runPair = [&](const TEkranToplam& screen, const std::function<void(TGnlFat*)>& callback, int line) {
        Trace(*this, line);
        const TYuvFarklari first =
            YTLToplamOlustur(IlkAtama, KosulVar, screen.GenelToplam, screen.KDVToplam, nullptr, callback);
        Trace(*this, line + 1);
        YTLToplamOlustur(IlkAtama, KosulVar, screen.GenelToplam, screen.KDVToplam, &first, callback);
        Trace(*this, line + 2);
    };

    Trace(*this, 1);
    const bool doviz = DovizliKalemVarMi();
    Trace(*this, 2);
    TUstBilgiler dovizUst;
    if (doviz) {
        {
            // The inner block ends the guard before the pair in the active currency starts, so
            // that pair runs with the original decimal counts.
            DecimalsGuard guard(QJDVal);
            runPair(
                EkranToplamlari ? EkranToplamlari->DovizPara : TEkranToplam{},
                [](TGnlFat* fat) { fat->DovizBilgileriniAktifParaSistemineCevir(fat); }, 3);
        }
        // Copied now because the next pair resets and refills Ust; the currency totals are taken
        // from this copy afterwards.
        dovizUst = Ust;
        Trace(*this, 6);
        // The net price in the currency exists on the backup line alone, and the next pass renews
        // the backups. It is saved on the real line before that happens.
        for (int i = 0; i < FGnlKalemler->KalemAdedi(); ++i)
            if (const TGnlKalem* backup = FGnlKalemler->GetYedekKalem(i))
                FGnlKalemler->GetKalem(i)->KalemDetay.STHAR_DOVNF = backup->STra_NF;
        Trace(*this, 7);
    }

    runPair(EkranToplamlari ? EkranToplamlari->AktifPara : TEkranToplam{}, nullptr, 8);

    if (doviz) {
        DovizliAltMaliyetDuzenle(dovizUst);
        Trace(*this, 11);
        Ust.DovizBrutToplam = dovizUst.BrutTutar;
        Ust.DovizKdvTut = dovizUst.KDV;
        Ust.DovizOtvTut = dovizUst.OTV;
        Ust.DovizTut = dovizUst.GenelToplam;
        Trace(*this, 12);
    } else {
        // Without currency lines the four currency totals are set to 0, so figures of an earlier
        // calculation do not stay in the header.
        Ust.DovizBrutToplam = 0;
        Ust.DovizKdvTut = 0;
        Ust.DovizOtvTut = 0;
        Ust.DovizTut = 0;
        Trace(*this, 13);
    }
    Trace(*this, 14);
}

TYuvFarklari TGnlFat::YTLToplamOlustur(bool IlkAtama, bool KosulVar, double EkrGnlTop, double EkrKdvTop,
                                       const TYuvFarklari* YuvFarklari,
                                       const std::function<void(TGnlFat*)>& AfterItemBackUpOperation)
{
    TYuvFarklari result;
    const std::uint8_t tutarDec = Decimals(QJDVal, core::TQJDType::ndstTutar);
    const std::uint8_t fiyatDec = Decimals(QJDVal, core::TQJDType::ndstFiyat);
    const TAltFat kind = FAltFat;
    const TFatTip tip = Ust.Tipi;

    PassState pass{*this, IlkAtama};
    // A null, blank or H setting means percentage off; any other value means division.
    pass.modeH = Prm.Isk_Farkli_Hesap.isNull() || Prm.Isk_Farkli_Hesap == u' ' || Prm.Isk_Farkli_Hesap == u'H';
    pass.oiv = On("OZELILETISIMVERGISI");
    pass.zeroing = Evet(Prm.Otv_Sifirla) && QString(Ust.Kod2).toUpper() == QString(Prm.Otv_Sifir_Kod2).toUpper();
    pass.companyOtvCost = OtvMaliyeteGirer();

    Trace(*this, 15);
    // 2-3. Reset and the backup copy.
    ToplamlariSifirla(IlkAtama);
    // The backups must exist before the callback changes them and before their list is taken. The
    // loop writes its prices and taxes to these copies, not to the real lines.
    FGnlKalemler->KalemBackUp();
    if (AfterItemBackUpOperation)
        AfterItemBackUpOperation(this);
    TKalemListesi& backups = FGnlKalemler->YedKlmList();

    const bool isk5 = Evet(Prm.ISKONTO5) && Evet(Prm.ISKONTO5_HESAPLANSI);
    const bool destek = On("NAKLIYEDESTEGI");
    // Decides which coefficient prices transport: Ust.BrMaliyet when the setting for this group of
    // kinds is on, otherwise the coefficient of a customer.
    const bool costRule =
        (KindIn(kind, {TAltFat::afASip, TAltFat::afSSip}) && Evet(Prm.sipmaliyet)) ||
        (KindIn(kind, {TAltFat::afSFat, TAltFat::afAFat, TAltFat::afSIrs, TAltFat::afAIrs}) && Evet(Prm.irsmaliyet)) ||
        (KindIn(kind, {TAltFat::afDepo, TAltFat::afLokalDepo}) && Evet(Prm.datmaliyet));
    // Free goods are transported too, so they count: 2 x 1.5 x (10 + 2) = 36.
    auto transportWeight = [](const TGnlKalem& k) {
        return double(k.ST_NAKT) * double(k.ST_BRAGIR) * (k.STra_GCMIK + k.STra_MALFISK);
    };

    Trace(*this, 19);
    // 4. Region difference against transport.
    if (Evet(Prm.ISKONTO5_HESAPLANSI) && Prm.ISKONTO5_TANIM.toUpper().contains(QLatin1String("NAKL")) &&
        Prm.ISKONTO5_TANIM.contains(u'-')) {
        if (Evet(Prm.FAT_ALTM1_HESAPLANSI) && IlkAtama) {
            Ust.Fat_AltM[0] = 0;
            const double c = costRule ? Ust.BrMaliyet : Ust.Cari.NAKLIYE_KATSAYISI;
            for (const TGnlKalem* k : backups)
                Ust.Fat_AltM[0] += TutarYuvarla(transportWeight(*k) * c);
        }
        for (const TGnlKalem* k : backups) {
            const double v = double(k->ST_BRAGIR) * (k->STra_GCMIK + k->STra_MALFISK) * k->BolgFarr;
            Ust.Gen_Isk[2].Tutar += v;
            pass.regionTotal += v;
        }
        // Transport is set off against the region difference. With a difference of 300 and
        // transport of 200, extra cost 2 becomes -200 and 100 stays as the third discount. With a
        // difference of 150, extra cost 2 becomes -150 and the discount and its rate become 0.
        // Extra cost 2 is set first, since it needs the amount before it is reduced.
        if (Ust.Gen_Isk[2].Tutar > Ust.Fat_AltM[0]) {
            Ust.Fat_AltM[1] = -Ust.Fat_AltM[0];
            Ust.Gen_Isk[2].Tutar -= Ust.Fat_AltM[0];
        } else {
            Ust.Fat_AltM[1] = -Ust.Gen_Isk[2].Tutar;
            Ust.Gen_Isk[2].Tutar = 0;
            Ust.Gen_Isk[2].Oran = 0;
        }
    }

    const bool eczaci = EczaciFaturasiMi(Ust);
    const bool karmaKoli = KarmaKoli();
    const bool kdvDahil = Ust.KDV_Dahilmi;
    const bool vatFirst = Evet(Prm.KDVDAHILONCEKDVDUSUL);
    const bool yuvarlamaOff = !On("YUVARLAMA");

    Trace(*this, 20);
    // 5. The lines.
    for (int index = 0; index < static_cast<int>(backups.size()); ++index) {
        TGnlKalem& k = *backups[index];
        // In a mixed package these lines take their gross price as net price and add nothing to
        // the totals.
        if (k.KoliStok && karmaKoli) {
            k.STra_NF = k.STra_BF;
            continue;
        }
        const double r = k.STra_KDV;
        const double Q = TGnlKalemler::HesMik(k);
        const double q = (TutarKalemiMi(k) || k.KoliStok) ? 1 : TGnlKalemler::GCMFMik(k);
        // A divisor for the per-unit discount shares; a quantity of 0 becomes 1, so the shares do
        // not divide by zero.
        const double Qd = q != 0 ? q : 1;
        const bool cigarette = Cigarette(*this, k);
        const bool specialBase = SpecialBaseLine(k);
        const bool gold = GoldLine(*this, k);
        const bool silver = SilverLine(k);
        const bool taxable = OtvTaxable(*this, k);
        pass.lastLineVat = 0;

        // a. Unit price.
        double U;
        // With YUVARLAMA off, the line amount is rounded and divided back: 3 x 3.333 = 9.999
        // becomes 10.00 and the unit price 3.3333. With it on, or with quantity 0, the unit price
        // itself is rounded to the price decimals.
        if (q != 0 && yuvarlamaOff)
            U = core::Yuvarla(tutarDec, q * k.Yed_Bf) / q;
        else
            U = core::Yuvarla(fiyatDec, q != 0 ? q * k.Yed_Bf / q : k.Yed_Bf);
        // c. Starting price.
        double G;
        if (kdvDahil) {
            G = Excl(*this, k, U, r);
        } else {
            // U has already been taken from Yed_Bf, so this change does not reach the starting
            // price G.
            if (cigarette)
                k.Yed_Bf = k.Yed_Bf * (1 + r / 100) - (k.KartonBF - k.KartonBF / (1 + r / 100));
            G = U;
        }
        // d. Free goods.
        const double v = eczaci ? EczaciFiyatGetir(k, Ust, U) : U;
        // The value of the free goods is rounded once here and the same F is used for the header
        // and for the unit price below, so both agree.
        const double F = TutarYuvarla(k.STra_MALFISK * v);
        if (!k.KoliStok)
            Ust.MFaz_IskT += F;
        // e. Working price.
        double W = (kdvDahil && !vatFirst) ? U : G;
        // f. Special consumption tax inside a VAT-inclusive price.
        double T = 0;
        // The tax per unit: with factor 1 and a stored value of 20, a price of 100 gives 100 x 1 x
        // 20 / 100 = 20.
        auto rateTax = [&](double p) { return p * OtvOranCarpani() * FGnlKalemler->GetkalemOtvTutar(k) / 100; };
        // KalemOtvTutari can multiply by ST_BRAGIR, and a 0 there would make the tax vanish, so 0
        // becomes 1 on the backup line first.
        auto amountTax = [&]() {
            if (k.ST_BRAGIR == 0)
                k.ST_BRAGIR = 1.0F;
            return On("OTVBIRIMAGIRLIKCARPMA") ? FGnlKalemler->GetkalemOtvTutar(k) : KalemOtvTutari(index);
        };
        // Takes the tax out so that the discounts work on a price without it. At 20 percent a
        // price of 120 holds 120 - 120 / 1.2 = 20, leaving 100. Step n computes the tax afresh on
        // the discounted price.
        if (taxable && kdvDahil && !pass.oiv) {
            if (pass.zeroing)
                T = 0;
            else if (KalemOtvOranMi(k))
                T = W - W / (OtvOranCarpani() * FGnlKalemler->GetkalemOtvTutar(k) / 100 + 1);
            else
                T = amountTax();
            W -= T;
        }
        // g. Free goods off the price.
        if (!eczaci && k.STra_MALFISK != 0) {
            // Spreads the free-goods value over the quantity: F of 10 over Q of 10 lowers the unit
            // price by 1. With an eczaci header this is left to step i, after the first line
            // discount.
            W -= Bol(F, Q);
            k.ToplamMalFIsk = Bol(F, Q);
        }
        // h. Region difference before the discounts.
        const bool isk5Kind =
            KindIn(kind, {TAltFat::afSFat, TAltFat::afSIrs, TAltFat::afAIrs, TAltFat::afSSip, TAltFat::afSProforma});
        if (isk5 && isk5Kind && Evet(Prm.BFISK_ILK))
            W -= double(k.ST_BRAGIR) * k.BolgFarr;
        // i. Line discounts.
        const bool muaf = k.IskontoMuaf == u'1';
        {
            const double W0 = W;
            if (!muaf) {
                const std::array<double, 5> others{k.STra_SatIsk2, k.STra_SatIsk3, k.STra_SatIsk4, k.STra_SatIsk5,
                                                   k.STra_SatIsk6};
                if (On("KADEMESIZISKONTO")) {
                    // The rates are added and applied once: 10 and 5 take 15 off 100 in mode H and
                    // give 85, while the stepwise branch gives 100, 90, 85.5. A first discount
                    // given as an amount comes off after the rates here, but before them in the
                    // stepwise branch.
                    double sum = k.Isk_Flag == TIskTipi::itOran ? k.STra_SatIsk : 0;
                    for (double d : others)
                        sum += d;
                    if (sum > 0)
                        W = pass.Reduce(W, sum);
                    if (k.Isk_Flag == TIskTipi::itTutar)
                        W -= k.STra_SatIsk;
                } else {
                    if (k.Isk_Flag == TIskTipi::itOran) {
                        if (k.STra_SatIsk != 0)
                            W = pass.Reduce(W, k.STra_SatIsk);
                    } else {
                        W -= k.STra_SatIsk;
                    }
                    if (eczaci && k.STra_MALFISK != 0)
                        W -= Bol(F, Q);
                    for (double d : others)
                        if (d != 0)
                            W = pass.Reduce(W, d);
                }
            }
            // The line's discount is rounded as money and then divided back, so the unit price
            // matches what the header collects. With two decimals, Q of 3 and 0.112 per unit give
            // 0.336, rounded to 0.34, or 0.1133 per unit.
            const double L = TutarYuvarla(Q * (W0 - W));
            k.ToplamIsk = Q != 0 ? L / Q : L;
            Ust.Sat_IskT += L;
            W = W0 - k.ToplamIsk;
        }
        // j. General discounts.
        if (!muaf) {
            const double W0 = W;
            auto genSum = [&] { return Ust.Gen_Isk[0].Tutar + Ust.Gen_Isk[1].Tutar + Ust.Gen_Isk[2].Tutar; };
            // The header amounts grow line by line, so this sum is kept to find later what the
            // present line alone added.
            const double B = genSum();
            std::array<double, 3> rates{};
            for (int j = 0; j < 3; ++j) {
                // On first assignment a rate on the line goes before the header's rate, separately
                // for each of the three discounts.
                if (IlkAtama && k.KalemGenIskOran[j] != 0) {
                    rates[j] = k.KalemGenIskOran[j];
                    pass.lineRatesUsed = true;
                } else {
                    rates[j] = Ust.Gen_Isk[j].Oran;
                }
            }
            if (On("KADEMESIZGENELISKONTO") && !isk5) {
                // Each rate applies to the same price W0: 10 and 5 on 100 take 10 and 5 in mode H,
                // not 10 and 4.5.
                for (int j = 0; j < 3; ++j)
                    if (rates[j] != 0)
                        Ust.Gen_Isk[j].Tutar += Q * pass.AmountOf(W0, rates[j]);
                W = W0 - (genSum() - B) / Qd;
            } else {
                for (int j = 0; j < 2; ++j)
                    if (rates[j] != 0) {
                        Ust.Gen_Isk[j].Tutar += Q * pass.AmountOf(W, rates[j]);
                        W = pass.Reduce(W, rates[j]);
                    }
                const bool regionKind =
                    KindIn(kind, {TAltFat::afSFat, TAltFat::afSIrs, TAltFat::afAIrs, TAltFat::afSSip, TAltFat::afSSIrs,
                                  TAltFat::afSAIrs, TAltFat::afSProforma});
                if (isk5 && regionKind) {
                    // The region discount was summed before the loop, so here just its remaining
                    // part is spread. If 100 of a total of 300 is left, each line gives up a third
                    // of its own difference. This reduction is not in the amount added by the
                    // line.
                    if (Prm.BFISK_ILK == u'H' && Ust.Gen_Isk[2].Tutar != 0)
                        W -= double(k.ST_BRAGIR) * Bol(Ust.Gen_Isk[2].Tutar, pass.regionTotal) * k.BolgFarr;
                } else {
                    if (rates[2] != 0)
                        Ust.Gen_Isk[2].Tutar += Q * pass.AmountOf(W, rates[2]);
                    W = W0 - (genSum() - B) / Qd;
                }
            }
            const double added = genSum() - B;
            k.ToplamIsk += added / Qd;
            // In the second pass each line bears its part of the first pass's rounding difference.
            // If 10.004 was rounded to 10.00, the difference is -0.004, and a line that added
            // 5.002 of discount gets 0.002 back, divided by its quantity.
            if (YuvFarklari && YuvFarklari->YuvGenkIskTop != 0) {
                const double share = added * YuvFarklari->YuvGenIsk / YuvFarklari->YuvGenkIskTop / Qd;
                W -= share;
                k.ToplamIsk += share;
            }
        }
        const double Wt = transportWeight(k);
        // k. Extra cost 1 of the line.
        if (Evet(Prm.FAT_ALTM1_VARMI)) {
            if (Evet(Prm.Kaplama) && IlkAtama && k.Ecza_fat_tip == 1) {
                // Counts the moved quantity without the free goods, unlike the transport weight
                // Wt.
                Ust.Fat_AltM[0] += TutarYuvarla(double(k.ST_NAKT) * double(k.ST_BRAGIR) * k.STra_GCMIK);
            } else if ((Evet(Prm.FAT_ALTM1_HESAPLANSI) && IlkAtama && Yeni() && Prm.ISKONTO5_HESAPLANSI == u'H') ||
                       (destek && kind == TAltFat::afSSip)) {
                if (costRule)
                    Ust.Fat_AltM[0] += TutarYuvarla(Wt * Ust.BrMaliyet);
                else if (destek && kind == TAltFat::afSSip) {
                    // Lines with a full 100 percent discount, and lines whose first discount is an
                    // amount, add no transport cost here.
                    if (k.STra_SatIsk != 100 && k.Isk_Flag == TIskTipi::itOran)
                        Ust.Fat_AltM[0] += TutarYuvarla(Wt * Ust.TesCari.NAKLIYE_KATSAYISI);
                } else if (!destek)
                    Ust.Fat_AltM[0] += TutarYuvarla(Wt * Ust.Cari.NAKLIYE_KATSAYISI);
            }
        }
        // l. Extra cost 2 of the line: insurance fund and transport support.
        if (Evet(Prm.FAT_ALTM2_VARMI) && Evet(Prm.FAT_ALTM2_HESAPLANSI) && IlkAtama && Yeni()) {
            // B takes the starting price before discounts, N the price after them; any other
            // setting gives a base of 0.
            const double b = Prm.FON_BRUT_NET == u'B' ? G : Prm.FON_BRUT_NET == u'N' ? W : 0;
            Ust.Fat_AltM[1] += TutarYuvarla(k.STra_GCMIK / 1000 * Prm.SIGORTA_FON_ORANI * b);
        }
        // Support is priced with the coefficient of Ust.Cari, while the cost in step k can use
        // that of the delivery customer. Step 8 compares the two sums and turns support into a
        // deduction.
        if (Evet(Prm.FAT_ALTM2_VARMI) && destek && kind == TAltFat::afSSip)
            Ust.Fat_AltM[1] += TutarYuvarla(Wt * Ust.Cari.NAKLIYE_KATSAYISI);
        // m. VAT off after the discounts.
        if (!vatFirst && !gold && kdvDahil)
            W = Excl(*this, k, W, r);
        // n. Net price and special consumption tax on it.
        k.STra_NF = W;
        double Tkept = 0;
        if (!taxable) {
            // Clears a tax stored earlier on an existing abroad document, so that the later steps
            // do not find it on the line.
            if (!Yeni() && tip == TFatTip::ftYurtDisi && !ExportOtvRule(*this))
                k.Stra_Otv = 0;
        } else {
            if (KalemOtvOranMi(k)) {
                // With the switch on, a sale is taxed on at least Stra_OTVFiyat: a net price of 80
                // with Stra_OTVFiyat 100 is taxed on 100.
                const double p =
                    (OtvAlisFiyatVar() && k.Stra_OTVFiyat > k.STra_NF && Satismi()) ? k.Stra_OTVFiyat : k.STra_NF;
                T = rateTax(p);
            } else {
                T = amountTax();
            }
            const bool intoCost = (P5(kind) && k.OtvFlag == 2 && tip != TFatTip::ftIade) ||
                                  (A6(kind) && tip == TFatTip::ftIade && k.OtvFlag == 2);
            if (intoCost && pass.companyOtvCost && !pass.oiv && !pass.zeroing) {
                k.STra_NF += T;
                W = k.STra_NF;
            }
            // Kept before zeroing, so Ust.TmpOTV still shows the tax that special code 2 removes
            // from Ust.OTV.
            Tkept = T;
            if (pass.zeroing) {
                k.Otvtut = 0;
                T = 0;
            }
            // The tax goes back into the price so that the net sum in step p holds it. Step r
            // takes it out again for the VAT base, and step 13 takes its total off the gross
            // amount.
            if (kdvDahil && !pass.oiv) {
                k.STra_NF += T;
                W = k.STra_NF;
            }
            k.Stra_Otv = T;
        }
        // o. Free-goods VAT.
        double Vf = 0;
        // VAT on goods given free: 2 pieces at 50 and rate 18 give 18. The VAT base gets Vf x 100
        // / r = 100, so the VAT per rate comes out at the same amount.
        if (k.STra_MALFISK != 0 && Evet(Prm.MAL_FAZLASI_KDVSI) && !k.KoliStok)
            Vf = r / 100 * k.STra_MALFISK * (Prm.MALFAZKDVSIBRUTNET == u'B' ? G : W);
        Ust.MalFazlasiKdvsi += Vf;
        auto addVat = [&](double rate, double base) {
            AddToSlots(Ust.KDVDetay, rate, base, YerBulunmayanKdvOrani);
            pass.lastLineVat += base * rate / 100;
        };
        // p. Net sum.
        if (!gold) {
            if (Evet(Prm.MAL_FAZLASI_KDVSI) && !kdvDahil) {
                pass.netSum += Q * W;
            } else if (specialBase && kdvDahil) {
                // The full VAT-inclusive price enters the sum; its VAT is taken back through the
                // special-base table in step 11.
                pass.netSum += Q * k.Yed_Bf;
            } else if (cigarette) {
                pass.netSum += Q * W;
            } else {
                pass.netSum += Q * W;
                if (r != 0 && kdvDahil) {
                    // The first pass collects the unrounded base per rate, and the second removes
                    // each line's part of the excess. If a base of 100.004 rounds to 100.00, a
                    // line of 50.002 lowers the sum by 0.002. A base that is not positive is left
                    // alone.
                    if (!YuvFarklari) {
                        AddToSlots(result.YuvKDV, r, Q * W, YerBulunmayanKdvOrani);
                    } else if (const TKdvDetay* slot = SlotOf(YuvFarklari->YuvKDV, r)) {
                        const double c = slot->Matrah;
                        if (c > 0)
                            pass.netSum -= Q * W * (c - TutarYuvarla(c)) / c;
                    }
                }
            }
        }
        // q. Gold, silver and special-base lines.
        if (r > 0) {
            const bool goldSkipped = k.Stra_Otv > 0 && !kdvDahil &&
                                     ((A6(kind) && tip != TFatTip::ftIade) || (P5(kind) && !pass.companyOtvCost) ||
                                      (A9(kind) && tip == TFatTip::ftIade && !pass.companyOtvCost));
            if (gold && !goldSkipped) {
                const double kur =
                    TutarYuvarla(k.BrCevrim[2] * forms::KurBul(static_cast<std::int16_t>(k.DOVTIP), Ust.Tarih));
                // The part of the line above its value at kur is the part that bears VAT.
                const double Wm = TutarYuvarla(Q * k.STra_NF - Q * kur);
                if (kdvDahil) {
                    W = k.STra_NF - Bol(Wm - Wm / 1.18, Q);
                    const double rr = core::Yuvarla(2, Bol(Wm - Wm / 1.18, Q * W) * 100);
                    addVat(rr, Q * W + Bol(Vf * 100, r));
                    pass.netSum += Q * W;
                    k.STra_NF = W;
                } else {
                    const double vat = core::Yuvarla(2, Wm * 0.18);
                    // Turns that VAT into a rate on the whole price, so the VAT table gives the
                    // right amount. With Q of 1, net price 1100 and kur 1000, Wm is 100, the VAT
                    // 18 and the rate 18 / 1100 x 100, about 1.64.
                    const double rr = Bol(Bol(vat, Q), W) * 100;
                    addVat(rr, Q * W + Bol(Vf * 100, r));
                    pass.netSum += Q * W;
                }
            } else if (silver) {
                if (!kdvDahil) {
                    W = k.STra_NF;
                    // The value of Kul_Mik at Stra_OTVFiyat is left out of the VAT base: Q of 10,
                    // price 50, Kul_Mik 80 and Stra_OTVFiyat 20 give 10 x (50 - 16) = 340.
                    addVat(r, Q * (W - k.Kul_Mik * k.Stra_OTVFiyat / 100));
                }
            } else if (specialBase) {
                // VAT falls on the part above Stra_OTVFiyat. With VAT-inclusive price 159,
                // Stra_OTVFiyat 100 and rate 18 the base is (159 - 100) / 1.18 = 50 and the VAT 9.
                const double a = kdvDahil ? k.Stra_OTVFiyat / (1 + r / 100) : k.Stra_OTVFiyat;
                const double b = kdvDahil ? k.Yed_Bf / (1 + r / 100) : k.STra_NF;
                addVat(r, Q * (b - a));
                if (kdvDahil)
                    AddToSlots(pass.specialBase, r, Q * (b - a), YerBulunmayanKdvOrani);
            }
        }
        // r. Tax out of a VAT-inclusive net price again.
        if (pass.zeroing)
            T = 0;
        // Must follow step p, which needs the tax in the price, and precede step s, which adds T
        // itself where the tax belongs in the VAT base.
        if (k.Stra_Otv > 0 && kdvDahil && !pass.oiv) {
            W -= T;
            k.STra_NF = W;
        }
        // s. VAT base of an ordinary line.
        if (!gold && r > 0 && !silver && !specialBase) {
            const bool iade = tip == TFatTip::ftIade;
            const bool taxInBase = (A7(kind) && !iade) || (P6(kind) && !iade && !pass.companyOtvCost) ||
                                   (A6(kind) && iade && !pass.companyOtvCost) || (P5(kind) && iade);
            // Where the tax belongs in the base, W of 100 and T of 20 at rate 18 give a base of
            // 120 and VAT of 21.60. This case goes before the cigarette one, whose base is
            // KartonBF without its VAT.
            if (k.Stra_Otv > 0 && !pass.oiv && taxInBase)
                addVat(r, Q * (W + T) + Vf * 100 / r);
            else if (cigarette)
                addVat(r, Q * k.KartonBF / (1 + r / 100));
            else
                addVat(r, Q * W + Vf * 100 / r);
        }
        // t. VAT-exemption groups.
        if (KdvTop && tip != TFatTip::ftIhracat) {
            const QString key = KdvIstisnaKodu(k);
            if (KdvTop->FindRecord(key)) {
                auto* rec = static_cast<TKdvOzelRec*>(KdvTop->CurrentRecord());
                rec->NetToplam += Q * k.STra_NF;
                if (r > 0)
                    rec->KdvToplami += Q * r * W / 100 + Vf;
            } else {
                TKdvOzelRec rec;
                // Eight characters can take more than eight bytes in UTF-8, so the text is cut a
                // second time by bytes before the copy.
                const QByteArray text = key.left(8).toUtf8().left(8);
                std::copy(text.begin(), text.end(), rec.Deger);
                rec.KdvOran = r;
                rec.NetToplam = Q * k.STra_NF;
                rec.KdvToplami = r != 0 ? Q * r * W / 100 + Vf : 0;
                KdvTop->AddRecord(key, &rec);
            }
        }
        // u. Taxes of the line and its withholding.
        Ust.OTV += TutarYuvarla(Q * k.Stra_Otv);
        Ust.TmpOTV += TutarYuvarla(Q * Tkept);
        pass.holdingTotal += k.HoldingTax * (k.STra_NF * Q) / 100;
        // Needs the VAT that steps q and s have just added for this line, so it runs last in the
        // loop.
        if (SatirBaziTevkifatVar())
            SatirTevkifati(k, pass.lastLineVat);
    }

    Trace(*this, 21);
    // 6. Due-date groups.
    if (Ust.OdeKod.isEmpty() && Evet(Prm.vade_gun))
        VadeGruplariOlustur();

    Trace(*this, 22);
    // 7. Tonnage threshold of the delivery customer.
    if (On("NAKLIYETONAJSAHA") && On("NAKLIYEORANSAHA") && kind == TAltFat::afSSip) {
        const auto [tonaj, oran] = CariEkAlanlariGetir(Ust.TesCari.Kod, NakliyeTonajSahasi(), NakliyeOranSahasi());
        FNakliyeDeger.Tonaj = tonaj;
        FNakliyeDeger.Oran = oran;
        // Reaching the threshold drops the transport cost; below it the cost is multiplied by the
        // customer's factor. This comes before step 8, so support is capped by the adjusted cost.
        if (FGnlKalemler->ToplamMiktar(u'1', true) >= FNakliyeDeger.Tonaj)
            Ust.Fat_AltM[0] = 0;
        else
            Ust.Fat_AltM[0] *= FNakliyeDeger.Oran;
    }
    Trace(*this, 23);
    // 8. Transport support cap.
    if (destek && kind == TAltFat::afSSip) {
        // Support cannot exceed the transport cost: 120 against 100 becomes 100 and is stored as
        // -100.
        if (Ust.Fat_AltM[1] > Ust.Fat_AltM[0])
            Ust.Fat_AltM[1] = Ust.Fat_AltM[0];
        Ust.Fat_AltM[1] = -std::fabs(Ust.Fat_AltM[1]);
    }
    Trace(*this, 24);
    // 9. Holding tax.
    if (On("EKMALIYETSAHA")) {
        // The holding tax replaces whatever the earlier steps put in the chosen extra cost, as a
        // deduction.
        const QString which = EkMaliyetSahasi();
        if (which == QLatin1String("1"))
            Ust.Fat_AltM[0] = -pass.holdingTotal;
        else if (which == QLatin1String("2"))
            Ust.Fat_AltM[1] = -pass.holdingTotal;
    }
    Trace(*this, 25);
    // 10. Extra costs into the VAT table.
    if (tip == TFatTip::ftIhracat && ExportKind(Ust) != 5 && ExportKind(Ust) != 8 && Prm.EFATIHRACAT) {
        // Written to the document's settings, so both rates remain 0 after this pass.
        Prm.SIGORTA_FON_KDV_ORAN = 0;
        Prm.NAKLIYE_KDV_ORANI = 0;
    }
    // A rate below 1 means the cost carries no VAT. A negative cost lowers the base of its rate.
    if (Prm.NAKLIYE_KDV_ORANI >= 1 && Ust.Fat_AltM[0] != 0)
        AddToSlots(Ust.KDVDetay, Prm.NAKLIYE_KDV_ORANI, Ust.Fat_AltM[0], YerBulunmayanKdvOrani);
    if (Evet(Prm.FAT_ALTM2_HESAPLANSI) && Ust.Fat_AltM[1] != 0) {
        // A calculated fund is divided over the lines, each part going to its line's own VAT rate;
        // lines without VAT add nothing.
        for (const TGnlKalem* k : backups) {
            if (k->STra_KDV == 0)
                continue;
            double b = 0;
            if (Prm.FON_BRUT_NET == u'B')
                b = kdvDahil ? Excl(*this, *k, k->Yed_Bf, k->STra_KDV) : k->STra_BF;
            else if (Prm.FON_BRUT_NET == u'N')
                b = k->STra_NF;
            AddToSlots(Ust.KDVDetay, k->STra_KDV, k->STra_GCMIK / 1000 * Prm.SIGORTA_FON_ORANI * b,
                       YerBulunmayanKdvOrani);
        }
    } else if (Prm.SIGORTA_FON_KDV_ORAN >= 1 && Ust.Fat_AltM[1] != 0) {
        AddToSlots(Ust.KDVDetay, Prm.SIGORTA_FON_KDV_ORAN, Ust.Fat_AltM[1], YerBulunmayanKdvOrani);
    }

    Trace(*this, 26);
    // 11. VAT per rate.
    Ust.KDV = 0;
    for (TKdvDetay& slot : Ust.KDVDetay) {
        if (slot.Oran == 0 && slot.Matrah == 0)
            break;
        // Rounded per rate and then added, so the total equals the sum of the rates: 18.0054 and
        // 4.004 give 18.01 + 4.00 = 22.01.
        slot.Deger = core::Yuvarla(tutarDec, slot.Oran / 100 * slot.Matrah);
        Ust.KDV += slot.Deger;
    }
    double specialVat = 0;
    if (KdvOzelMatrahVar()) {
        for (TKdvDetay& slot : pass.specialBase) {
            if (slot.Oran == 0 && slot.Matrah == 0)
                break;
            slot.Deger = core::Yuvarla(tutarDec, slot.Oran / 100 * slot.Matrah);
            specialVat += slot.Deger;
        }
    }
    // For the special-base line of 159 with VAT of 9, this gives 159 + 9 - 9 = 159, so its VAT is
    // not counted twice.
    pass.netSum = TutarYuvarla(pass.netSum) + Ust.KDV - specialVat;

    Trace(*this, 27);
    // 12. General discounts rounded.
    for (TGenIsk& isk : Ust.Gen_Isk) {
        if (isk.Oran == 0)
            continue;
        // Collects the raw sum and, by subtracting the raw and adding the rounded amount, the
        // difference the second pass spreads. Discounts with rate 0 take no part and are not
        // rounded here.
        result.YuvGenkIskTop += isk.Tutar;
        result.YuvGenIsk -= isk.Tutar;
        isk.Tutar = core::Yuvarla(tutarDec, isk.Tutar);
        result.YuvGenIsk += isk.Tutar;
    }

    Trace(*this, 28);
    // 13. Gross amount.
    Ust.BrutTutar = pass.netSum - Ust.KDV + Ust.Sat_IskT + Ust.MFaz_IskT + Ust.Gen_Isk[0].Tutar + Ust.Gen_Isk[1].Tutar +
                    Ust.Gen_Isk[2].Tutar;
    {
        const bool purchaseCost = KindIn(kind, {TAltFat::afAFat, TAltFat::afAIrs, TAltFat::afASip}) &&
                                  !TipIn(tip, {TFatTip::ftIade, TFatTip::ftZIade});
        const bool salesReturn = Satismi() && TipIn(tip, {TFatTip::ftIade, TFatTip::ftZIade});
        if ((Ust.OTV > 0 && kdvDahil && !pass.oiv) ||
            ((purchaseCost || salesReturn) && pass.companyOtvCost && !pass.oiv))
            Ust.BrutTutar -= Ust.OTV;
    }

    Trace(*this, 29);
    // 14. Rates of general discounts that came from the lines.
    if (IlkAtama && pass.lineRatesUsed) {
        // Each rate is taken on what the previous discounts left. A gross of 1000 less 100 of line
        // discounts leaves 900; a discount of 90 is 10 percent, and 40.50 on the remaining 810 is
        // 5 percent.
        double base = Ust.BrutTutar - (Ust.Sat_IskT + Ust.MFaz_IskT);
        for (TGenIsk& isk : Ust.Gen_Isk) {
            if (isk.Tutar == 0)
                continue;
            // Nothing left to discount: the rate is 0 rather than a division by zero.
            isk.Oran = base != 0 ? isk.Tutar / base * 100 : 0;
            base -= isk.Tutar;
        }
    }

    Trace(*this, 30);
    // 15. Extra costs, gross amount and line discounts rounded.
    if (Evet(Prm.Kaplama) && IlkAtama && Ust.Fat_AltM[0] != 0)
        Ust.Fat_AltM[0] = TutarYuvarla(Ust.Fat_AltM[0]);
    if (Evet(Prm.FAT_ALTM2_HESAPLANSI) && IlkAtama && Ust.Fat_AltM[1] != 0)
        Ust.Fat_AltM[1] = TutarYuvarla(Ust.Fat_AltM[1]);
    // Rounded after step 14, which works with the values before this rounding.
    Ust.BrutTutar = TutarYuvarla(Ust.BrutTutar);
    Ust.Sat_IskT = TutarYuvarla(Ust.Sat_IskT);

    Trace(*this, 31);
    // 16. Grand total.
    {
        double total = IskDusulmusTop(true, false) + Ust.KDV;
        const bool counterKind = KindIn(kind, {TAltFat::afSFat, TAltFat::afAFat, TAltFat::afSIrs, TAltFat::afAIrs,
                                               TAltFat::afASip, TAltFat::afSSip});
        const bool counterTotal = Satismi() ? On("SATFATKARSITOPLAM") : On("ALFATKARSITOPLAM");
        // Ust.Yuvarlama enters the total when the setting is 2 or more, or when the switch for the
        // document's direction is on and the kind is one of the six listed.
        if (Prm.Yuvarlama >= 2 || (counterTotal && counterKind))
            total += Ust.Yuvarlama;
        Ust.GenelToplam = TutarYuvarla(total);
    }

    Trace(*this, 32);
    // 17. Withholding limit.
    if (Prm.FAT_ALTM2_TANIM == QStringLiteral("TEVKİFAT"))
        TevkifatLimitiUygula();
    Trace(*this, 33);
    // 18. Due sections for the customer.
    if (CarideBolunsun)
        VadeBolumleriDagit();

    Trace(*this, 34);
    // 19. Rate of the third general discount.
    if (Evet(Prm.ISKONTO5_HESAPLANSI) &&
        KindIn(kind, {TAltFat::afSFat, TAltFat::afAFat, TAltFat::afSIrs, TAltFat::afAIrs, TAltFat::afASip,
                      TAltFat::afSSip, TAltFat::afSSIrs, TAltFat::afSAIrs})) {
        if (Prm.BFISK_ILK != u'H') {
            const double d = IskDusulmusTop(true, false);
            Ust.Gen_Isk[2].Oran = d > 0 ? Ust.Gen_Isk[2].Tutar / d * 100 : 0;
        } else {
            // With H the region discount came off last, so its rate refers to the amount after the
            // line discounts and the first two general ones. A zero amount gives the rate 0.
            const double d = FGnlKalemler->ToplamTutar(false) - Ust.MFaz_IskT - Ust.Sat_IskT - Ust.Gen_Isk[0].Tutar -
                             Ust.Gen_Isk[1].Tutar;
            try {
                Ust.Gen_Isk[2].Oran = Bol(Ust.Gen_Isk[2].Tutar, d) * 100;
            } catch (const platform::EZeroDivide&) {
                Ust.Gen_Isk[2].Oran = 0;
            }
        }
    }

    Trace(*this, 35);
    // 20. Special transport waybill: the transport cost goes back into the line prices.
    if (Yeni() && OzelNakliyeIrsaliyesiMi(Prm, kind)) {
        for (TGnlKalem* k : backups) {
            try {
                // Raises the prices so that the lines alone carry the transport: 1100 without VAT
                // and transport of 100 give 1100 / 1000 = 1.1, and a price of 10 becomes 11. The
                // header does not change in the loop, so f is the same for each line. A factor of
                // 0 or less leaves the prices as they are.
                const double f = Bol(Ust.GenelToplam - Ust.KDV, Ust.GenelToplam - Ust.KDV - Ust.Fat_AltM[0]);
                if (f > 0) {
                    k->STra_NF *= f;
                    k->Yed_Bf *= f;
                    k->STra_BF = k->Yed_Bf;
                }
            } catch (const platform::EZeroDivide&) {
                continue;
            }
        }
    }

    Trace(*this, 36);
    // 21. Payment days.
    if (IlkAtama) {
        if (!KosulVar) {
            const std::int32_t ort = GunKes(FGnlKalemler->OrtVadeGun());
            // Unless the setting is H, the average of the lines is taken even when it is 0. With H
            // a positive average is taken, and otherwise the customer's days can apply.
            if (Prm.vade_gun != u'H') {
                Ust.OdemeGunu = static_cast<std::int16_t>(ort);
            } else if (ort > 0) {
                Ust.OdemeGunu = static_cast<std::int16_t>(ort);
            } else if (!Flagler.Has(TFlag::fgSipIrsFat) && !On("VADEDEGISME") &&
                       (Yeni() || (Ust.OdemeGunu == 0 && Evet(Prm.SiparisVadeDegis) &&
                                   static_cast<int>(kind) >= static_cast<int>(TAltFat::afDepo)))) {
                Ust.OdemeGunu = Ust.Cari.VADE_GUNU;
            }
        } else if (((!KosulFlag.Has(TKFlag::fgVade) && !KosulFlag.Has(TKFlag::fgIskFaiz)) ||
                    On("ORTALAMAVADEHESAPLA")) &&
                   Evet(Prm.vade_gun) && !VadeDegistirilmis) {
            Ust.OdemeGunu = static_cast<std::int16_t>(GunKes(FGnlKalemler->OrtVadeGun()));
        }
    }

    Trace(*this, 37);
    // 22. VAT typed on the screen.
    if (EkrGnlTop > 0 && EkrKdvTop > 0 && Ust.KDV != EkrKdvTop) {
        Ust.GenelToplam = Ust.GenelToplam - Ust.KDV + EkrKdvTop;
        Ust.KDV = EkrKdvTop;
    }

    Trace(*this, 38);
    // 23. The due days a customer under its risk limit earns, then the VAT exemption.
    RiskVadeBolumle();
    KdvIstisnaKontrol(IlkAtama, KosulVar);
    return result;
}

} // namespace documents
