// The second half of the voucher of an invoice or any other trade document: the special tax, the rounding line,
// the import costs, the VAT lines by rate with their withholding, and last the customer (counter) lines.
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

#include <algorithm>
#include <cmath>

namespace documents {

namespace {

using core::Message;
using core::Module;

const QString Fatura = QStringLiteral("FATURA");
const QString TevkifatAdi = QStringLiteral("TEVKİFAT");
// The account of a VAT rate that none of the company's rates has: the chart check rejects it.
const QString OransizHesap = QStringLiteral("           .");

// The Var and Yok numbers of a pair go to MuhSatirRapor side by side and in this order, so a new
// kind of line needs both.
constexpr int CariVar = 1540, CariYok = 1541;
constexpr int KdvVar = 1536, KdvYok = 1537;
constexpr int TekKdvVar = 1538, TekKdvYok = 1539;
constexpr int SigaraVar = 1523, SigaraYok = 1524;
constexpr int IthalatVar = 1534, IthalatYok = 1535;
constexpr int YuvarlamaVar = 1861, YuvarlamaYok = 1862;
constexpr int OtvVar = 2110, OtvYok = 2111;
constexpr Message IthalatMasrafi{Module::Fatura, 1533};
constexpr Message CariHesapVar{Module::Fatura, 1511};
constexpr Message CariHesapYok{Module::Fatura, 1512};

bool Evet(QChar c)
{
    return c == u'E';
}

bool Kodlu(QChar c)
{
    // A space is 32 and a null character 0, so both count as no code.
    return c.unicode() >= 33;
}

bool On(const char* key)
{
    // The key passes through UTF-8 because some switch names, such as TEVKİFAT, hold letters
    // outside ASCII.
    return core::PrgParamBool(Fatura, QString::fromUtf8(key));
}

QString Metin(const char* key)
{
    const auto* session = core::CurrentSession();
    // Without a session the text is empty, the same as for a parameter that is not filled in.
    return session ? session->PrgParam()->Get_GrpStrValue(Fatura, QString::fromUtf8(key)).trimmed() : QString();
}

bool IadeMi(TFatTip t)
{
    // The VAT lines choose their return accounts by this test, which takes in both return types;
    // the special tax and the customer split compare with ftIade alone.
    return t == TFatTip::ftIade || t == TFatTip::ftZIade;
}

bool AlisTuru(TAltFat t)
{
    return t == TAltFat::afAFat || t == TAltFat::afAIrs || t == TAltFat::afASip;
}

bool SatisTuru(TAltFat t)
{
    return t == TAltFat::afSFat || t == TAltFat::afSIrs || t == TAltFat::afSSip;
}

QString Bos(const QString& s)
{
    return s.isEmpty() ? QStringLiteral(" ") : s;
}

QString IlkRef(const TGnlFat& fat)
{
    const TGnlKalem* k = fat.Kalemler() ? fat.Kalemler()->GetYedekKalem(0) : nullptr;
    return k ? k->ReferansKodu : QString();
}

// The reference code of the first line with VAT rate Oran.
QString OraninIlkRef(const TGnlFat& fat, double Oran)
{
    // Only the line's rate is rounded here, so the caller has to pass Oran already rounded to two
    // decimals or the comparison can miss.
    const TGnlKalemler* kalemler = fat.Kalemler();
    for (int i = 0; kalemler && i < kalemler->KalemAdedi(); ++i)
        if (const TGnlKalem* k = kalemler->GetYedekKalem(i); k && core::Yuvarla(2, k->STra_KDV) == Oran)
            return k->ReferansKodu;
    return {};
}

bool IhracatIstisnasi(const TGnlFat& fat)
{
    // For these documents the special tax and the VAT are each booked as two opposite lines, and
    // the customer amount leaves both taxes out. The three places must agree on this test, or the
    // voucher no longer balances.
    return fat.IhracatFaturasiMi() &&
           (fat.Ust.Exporttype == TIhrIthTip::ftIhrKayit || fat.Ust.Exporttype == TIhrIthTip::ftIhrKurFarki);
}

// The VAT account of slot N of the company's rates for the side and return state.
QString KdvSlotHesabi(const erp::TFatura_entegre& entF, QChar Yon, bool Iade, int N)
{
    // Side 'G' takes the deductible VAT accounts and any other side the payable ones, with a
    // separate set for returns. Slots count from 1.
    if (!Iade)
        return Yon == u'G' ? entF.Get_DiscountedVATAccCode(N) : entF.Get_PromiseVATAccCode(N);
    return Yon == u'G' ? entF.Get_iadekdvind(N) : entF.Get_iadekdvode(N);
}

// Withholding is booked with the VAT lines: outgoing side, a second sub-total named for it, the switch and a
// withholding parameter of either kind.
bool KdvTevkifati(const TGnlFat& fat, QChar Yon)
{
    return Yon == u'C' && fat.Prm.FAT_ALTM2_TANIM.trimmed() == TevkifatAdi && On("TEVKİFAT") &&
           (fat.TevkivatCOzelPrmVarMi() || fat.TevkivatKOzelPrmVarMi());
}

// The withholding is booked as a counter line of its own on the customer.
bool TevkifatKarsiSatiri(const TGnlFat& fat)
{
    // The sub-total has to be negative: the customer line is made larger by it and the counter
    // line brings the same amount back with a plus sign.
    return On("TEVKIFATBORCALACAK") && fat.Prm.FAT_ALTM2_TANIM.trimmed() == TevkifatAdi && fat.Ust.Fat_AltM[1] < 0;
}

} // namespace

// Books the special tax through the shared record Fis.Satir. True means that the voucher can go
// on, also when there was nothing to book; false means that a line or an account lookup failed.
bool TGnlFat::FaturaOtvSatirlari(TMuhFis& Fis)
{
    if (Ust.OTV <= 0)
        return true;
    const TAltFat tur = Ust.FtIrSip;
    const bool satis = SatisTuru(tur);
    const bool alis = AlisTuru(tur);
    const bool iade = Ust.Tipi == TFatTip::ftIade;
    // Sales and purchase returns get their tax line in every case. Purchases and sales returns get
    // one only when the tax is kept out of the cost; otherwise no separate line is due here.
    const bool kendi = (satis && !iade) || (alis && iade);
    const bool maliyetDisi = !OtvMaliyeteGirer() && ((alis && !iade) || (satis && iade));
    if (!kendi && !maliyetDisi)
        return true;
    erp::TG_VClass* gv = erp::CurrentGV();
    erp::Enteg_rec& s = Fis.Satir;
    s.VadeGunu = static_cast<std::int16_t>(CariVadeGunu());
    s.proje_kodu = Ust.Proje_Kodu;

    if (IhracatIstisnasi(*this)) {
        // The two lines cancel out: a tax of 100 gives +100 on the first account and -100 on the
        // second, so nothing is left for the customer to carry.
        for (const auto& [hesap, tutar] :
             {std::pair{Prm.TecTerOTVKodu, Ust.OTV}, std::pair{Prm.BorcluOTVKodu, -Ust.OTV}}) {
            s.Kod = hesap;
            MuhRefProjeAta(Fis, IlkRef(*this), Ust.Proje_Kodu, true);
            s.Tutar = tutar;
            if (!MuhSatirRapor(Fis, u'O', MuhSatirTipi::Otv, OtvVar, OtvYok))
                return false;
        }
        return true;
    }
    const bool satisTarafi = satis;
    QChar hane = satisTarafi ? gv->SatOtv_hangi_satkod() : gv->alOtv_hangi_satkod();
    // '0' is read as '1', and the session's own setting is changed along with it, so later readers
    // of that setting see '1' too.
    if (hane == u'0') {
        hane = u'1';
        if (satisTarafi)
            gv->SetSatOtv_hangi_satkod(hane);
        else
            gv->SetalOtv_hangi_satkod(hane);
    }
    // A return uses the single return account whatever the digit says; the split by stock account
    // below is for documents that are not returns.
    if (hane == u'1' || iade) {
        if (satisTarafi)
            s.Kod = iade ? gv->SatIadeOTVKod() : gv->SatOTVKod();
        else
            s.Kod = iade ? gv->AlIadeOTVKod() : gv->AlOTVKod();
        s.Tutar = Ust.OTV;
        return MuhSatirRapor(Fis, u'O', MuhSatirTipi::Otv, OtvVar, OtvYok);
    }
    if (hane < u'2' || hane > u'9')
        return true;
    // Digit "2" is the sales slot 3, "3" to "9" the slots 5 to 11.
    const int slot = hane == u'2' ? 3 : 5 + (hane.unicode() - '3');
    // One line for each stock key that collected tax, on the account in the chosen slot of its
    // stock record. Digit '5', for example, gives slot 5 + (5 - 3) = 7.
    for (int i = 0; i < Fis.OtvTutarlari.Count(); ++i) {
        const double tutar = Fis.OtvTutarlari.GetMap(i);
        if (tutar == 0)
            continue;
        // The lookup reports failure through ok and not through the returned code, so ok has to be
        // tested before the line is written.
        bool ok = true;
        s.Kod = StokKaydiHesabi(Fis, Fis.OtvTutarlari.GetKey(i), slot, true, ok);
        if (!ok)
            return false;
        s.Tutar = tutar;
        if (!MuhSatirRapor(Fis, u'O', MuhSatirTipi::Otv, OtvVar, OtvYok))
            return false;
    }
    return true;
}

bool TGnlFat::FaturaYuvarlamaSatiri(TMuhFis& Fis)
{
    // The line is written when the rounding parameter is 2 or more, or when the switch of the
    // document's own side asks for it.
    const bool karsiToplam = Satismi() ? On("SATFATKARSITOPLAM") : On("ALFATKARSITOPLAM");
    if (Prm.Yuvarlama < 2 && !karsiToplam)
        return true;
    erp::Enteg_rec& s = Fis.Satir;
    s.Kod = erp::CurrentGV()->Ent_F().yuvarlamakodu();
    // The reference is assigned in both cases, since the record is shared and would otherwise keep
    // the code of an earlier line.
    s.MuhRefKod = RefKodluHesapMi(Fis, s.Kod) ? IlkRef(*this) : QString();
    s.Tutar = Ust.Yuvarlama;
    return MuhSatirRapor(Fis, u'H', MuhSatirTipi::Yuvarlama, YuvarlamaVar, YuvarlamaYok);
}

// Writes the import costs with a minus sign, each on its own account, and then empties the amounts
// in the document itself. Whoever needs the costs has to read them before this call.
bool TGnlFat::FaturaIthalatSatirlari(TMuhFis& Fis)
{
    if (!Flagler.Has(TFlag::fgIthalat))
        return true;
    erp::Enteg_rec& s = Fis.Satir;
    const QString aciklama = (Ust.FatIrs_No + core::MesajGetir(IthalatMasrafi)).left(50);
    std::vector<double>& tutarlar = Ust.Ithalat.Tutar;
    const std::vector<QString>& hesaplar = Ust.Ithalat.Masraf;
    // At most six costs are read, and never more than the shorter of the two lists holds.
    const std::size_t adet = std::min<std::size_t>(6, std::min(tutarlar.size(), hesaplar.size()));
    for (std::size_t e = 0; e < adet; ++e) {
        if (hesaplar[e].trimmed().isEmpty())
            continue;
        const double tutar = tutarlar[e];
        s.Kod = hesaplar[e].trimmed();
        MuhRefProjeAta(Fis, IlkRef(*this), Ust.Proje_Kodu, true);
        // The sixth cost of a document posted to the customer is booked both ways.
        const bool ciftYon = e == 5 && !Flagler.Has(TFlag::fgCariyeYazma);
        // The minus line comes first and the plus line follows only for a cost booked both ways: a
        // sixth cost of 250 gives -250 and then +250 on the same account.
        for (const double isaret : {-1.0, 1.0}) {
            if (isaret > 0 && !ciftYon)
                break;
            s.Aciklama = aciklama;
            s.Tutar = isaret * tutar;
            if (!MuhSatirRapor(Fis, QChar(), MuhSatirTipi::Ithalat, IthalatVar, IthalatYok))
                return false;
        }
    }
    // The amounts are a reference into Ust.Ithalat, so this clears the document's own figures. A
    // failed line returns earlier and leaves them as they were.
    std::fill(tutarlar.begin(), tutarlar.end(), 0.0);
    return true;
}

// Tries the forms of VAT booking in a fixed order: the export pair, one account for all VAT, the
// cigarette split, and last the lines by rate. Each of the first three returns by itself, so the
// order decides which form wins when several apply.
bool TGnlFat::FaturaKdvSatirlari(TMuhFis& Fis)
{
    const erp::TG_VClass* gv = erp::CurrentGV();
    const erp::TFatura_entegre& entF = gv->Ent_F();
    erp::Enteg_rec& s = Fis.Satir;
    const bool iade = IadeMi(Ust.Tipi);
    const bool malBaz = Evet(entF.malBazKdv());
    const bool tevC = TevkivatCOzelPrmVarMi();
    const bool tevK = TevkivatKOzelPrmVarMi();
    const bool tevkifat = KdvTevkifati(*this, Fis.Yon);
    const bool iadeTevkifat = AlisIadesi() && IadeTevkifatKoduDegisir(*this);
    const double altM2 = Ust.Fat_AltM[1];
    // Looks up the withholding account for the document's special code 2, handing over the current
    // account as the default.
    const auto tevkifatHesabi = [&](const QString& varsayilan) {
        QString bulunan;
        return TevkifatHesapKodu(QString(Ust.Kod2), varsayilan, Fis.Yon, bulunan, *Fis.Sorgu);
    };
    // Gives the first filled withholding record, or null when the tree is missing or has none.
    const auto ilkTevkifatKdv = [&]() -> const TTevkifatKdvDetay* {
        for (int i = 0; TevkifatKdvTop && i < TevkifatKdvTop->Count(); ++i)
            if (TevkifatKdvTop->GetNode(i))
                return static_cast<const TTevkifatKdvDetay*>(TevkifatKdvTop->GetRecords(i));
        return nullptr;
    };

    // Like the special tax, the VAT is booked as a plus and a minus of the same amount. An
    // exchange difference only changes the two accounts.
    if (IhracatIstisnasi(*this)) {
        const bool kurFarki = Ust.Exporttype == TIhrIthTip::ftIhrKurFarki;
        for (const auto& [hesap, tutar] : {std::pair{kurFarki ? Prm.kdvAlacakKodu : Prm.TecTerKdvKodu, Ust.KDV},
                                           std::pair{kurFarki ? Prm.KdvBorcKodu : Prm.BorcluKdvKodu, -Ust.KDV}}) {
            s.Kod = hesap;
            s.Tutar = tutar;
            if (!MuhSatirRapor(Fis, u'K', MuhSatirTipi::Kdv, TekKdvVar, TekKdvYok))
                return false;
        }
        return true;
    }

    if (!Evet(entF.birden_fazla_kdv())) {
        s.Kod = KdvSlotHesabi(entF, Fis.Yon, iade, 1);
        double tutar = Ust.KDV;
        if (tevkifat) {
            // The withholding sub-total is added with its sign: VAT of 180 with a sub-total of -90
            // leaves 90 on this line.
            if (Ust.KDV > 0)
                tutar += altM2;
            if (Kodlu(Ust.Kod2) && tevK)
                s.Kod = tevkifatHesabi(s.Kod);
        } else if (iadeTevkifat) {
            tutar += altM2;
        }
        // With VAT based on the goods no line is written here. The test stands before the return's
        // withholding line, so that one is left out as well.
        if (malBaz)
            return true;
        MuhRefProjeAta(Fis, IlkRef(*this), Ust.Proje_Kodu, true);
        s.Tutar = tutar;
        if (!MuhSatirRapor(Fis, u'K', MuhSatirTipi::Kdv, TekKdvVar, TekKdvYok))
            return false;
        // Puts back on the withholding account what was taken off above: VAT 180 and sub-total -90
        // give 90 on the VAT account and 90 here, together the full 180.
        if (iadeTevkifat) {
            const TTevkifatKdvDetay* rec = ilkTevkifatKdv();
            s.Kod = rec ? QString::fromUtf8(rec->MuhKod) : QString();
            s.Tutar = -altM2;
            return MuhSatirRapor(Fis, u'K', MuhSatirTipi::Kdv, TekKdvVar, TekKdvYok);
        }
        return true;
    }

    // A cigarette customer: the carton VAT of the cigarette lines, then the rest of the VAT.
    if (Ust.Cari.SigaraCari && !Fis.SigaraKdvListesi.isEmpty()) {
        const QString sigaraHesap = Metin(AlisIadesi() ? "SIGARAIADEKDVKODU" : "SIGARAKDVKODU");
        double sigaraKdv = 0;
        // Each entry of the list becomes a line on the cigarette account while the sum is kept,
        // and slot 1 takes the remainder. With VAT of 500 and entries of 120 and 80, the last line
        // carries 300.
        for (int i = 0; i < Fis.SigaraKdvListesi.size(); ++i) {
            const double tutar = TMuhFis::ListeDegeri(Fis.SigaraKdvListesi, i).first;
            s.Kod = sigaraHesap;
            s.Tutar = tutar;
            sigaraKdv += tutar;
            if (!MuhSatirRapor(Fis, u'K', MuhSatirTipi::Kdv, SigaraVar, SigaraYok))
                return false;
        }
        s.Kod = KdvSlotHesabi(entF, Fis.Yon, iade, 1);
        s.Tutar = Ust.KDV - sigaraKdv;
        return MuhSatirRapor(Fis, u'K', MuhSatirTipi::Kdv, SigaraVar, SigaraYok);
    }

    // The due day is set on the VAT lines only when the customer amount is to be split and both
    // due date parameters are 'H'.
    const bool vadeli = CarideBolunsun && Prm.vade_gun == u'H' && Prm.vade_tar == u'H';
    const int kac = entF.kac_kdv();
    // Filled while the rates are walked and written only after the loop. Being filled, it also
    // holds back the ordinary VAT line further down, so that the same VAT is not booked twice.
    QStringList tevkifatlar; // account = amount, 0
    TGnlKalemler* kalemler = Kalemler();
    // Every one of the seven VAT entries gets its lines.
    for (const TKdvDetay& d : Ust.KDVDetay) {
        // Rounded to two decimals so that it can be compared exactly with the company's rates and
        // with the rounded rates of the lines.
        const double oran = core::Yuvarla(2, d.Oran);
        int slot = 0;
        for (int n = 1; n <= std::min(kac, 7); ++n)
            if (gv->GetKdvOranArr(n) == oran)
                slot = n; // the highest equal slot wins
        // An entry without a matching rate is passed over when it has no positive amount. With an
        // amount, a line is added on the placeholder account, the rate is named in the error form
        // and the voucher stops.
        if (slot == 0) {
            if (d.Deger <= 0)
                continue;
            s.Kod = OransizHesap;
            s.Tutar = d.Deger;
            MuhSatirEkle(Fis, MuhSatirTipi::Kdv);
            const QString prefix = QStringLiteral("%") + QString::number(d.Oran) + QStringLiteral("\n");
            HataForm()->EkleOK(false, prefix + core::MesajGetir(Message{Module::Fatura, TekKdvVar}),
                               prefix + core::MesajGetir(Message{Module::Fatura, TekKdvYok}));
            return false;
        }
        s.Kod = KdvSlotHesabi(entF, Fis.Yon, iade, slot);
        s.proje_kodu = Ust.Proje_Kodu;
        // Set anew for each rate, to the reference of the first line with that rate or to empty,
        // so that no rate inherits the code of the one before.
        s.MuhRefKod = Evet(Prm.RefSor) && RefKodluHesapMi(Fis, s.Kod) ? OraninIlkRef(*this, oran) : QString();
        if (vadeli)
            s.VadeGunu = static_cast<std::int16_t>(CariVadeGunu());
        double tutar = d.Deger;
        double iadeTevkifatTutar = 0;
        QString iadeTevkifatHesap;
        // Withholding on the outgoing side and withholding on a purchase return are kept apart:
        // the first can change the amount, the account or both, the second always splits the VAT
        // over two accounts.
        if (tevkifat && !iadeTevkifat) {
            if (d.Deger > 0) {
                if ((tevK && SatirBaziTevkifatVar()) || (tevC && malBaz)) {
                    // Per line of the rate: the VAT with its withheld part, on the line's own account.
                    const double oranKdvAltM = (Ust.KDV != 0 && altM2 != 0) ? Ust.KDV / altM2 : 0;
                    for (int i = 0; kalemler && i < kalemler->KalemAdedi(); ++i) {
                        const TGnlKalem* k = kalemler->GetYedekKalem(i);
                        if (!k || core::Yuvarla(2, k->STra_KDV) != oran)
                            continue;
                        // The line's full VAT: net price times quantity times rate. A price of 50,
                        // a quantity of 10 and a rate of 20 give 100.
                        const double v = k->STra_NF * TGnlKalemler::GCMFMik(*k) * k->STra_KDV / 100;
                        QString hesap = s.Kod;
                        double w = v;
                        if (tevC) {
                            bool ok = true;
                            hesap = StokKaydiHesabi(Fis, MuhKdvAnahtari(*k), 7, false, ok);
                            if (!ok)
                                return false;
                            // The line bears withholding in the same proportion as the document.
                            // With VAT of 200 and a sub-total of -100 the ratio is -2, so a line
                            // VAT of 50 becomes 50 + 50 / -2 = 25.
                            if (oranKdvAltM != 0)
                                w = v + v / oranKdvAltM;
                        } else if (!k->TDKod2.isEmpty()) {
                            QString bulunan;
                            const QString kodHesap = TevkifatHesapKodu(k->TDKod2, {}, Fis.Yon, bulunan, *Fis.Sorgu);
                            // Only a line whose own code leads to an account has its withholding
                            // added; any other line keeps its full VAT on the account of the rate.
                            if (!kodHesap.isEmpty()) {
                                hesap = kodHesap;
                                w = k->KalemDetay.STHAR_TEVKIFAT + v;
                            }
                        }
                        TMuhFis::ListeyeEkle(tevkifatlar, hesap, w, 0);
                    }
                } else if (tevC && !malBaz && !SatirBaziTevkifatVar() && altM2 != 0) {
                    std::int32_t pay = 0;
                    std::int32_t payda = 0;
                    TevkifatOraniBul(pay, payda);
                    // If either part of the fraction is missing, 9/10 is used, which also keeps
                    // the division below from having a zero divisor. A VAT of 1000 then leaves
                    // 1000 - 900 = 100.
                    if (pay == 0 || payda == 0) {
                        pay = 9;
                        payda = 10;
                    }
                    tutar = TutarYuvarla(d.Deger - d.Deger * pay / payda);
                } else {
                    tutar = d.Deger + altM2;
                }
            }
            if (Kodlu(Ust.Kod2) && tevK)
                s.Kod = tevkifatHesabi(s.Kod);
        } else if (iadeTevkifat && TevkifatKdvTop && TevkifatKdvTop->FindRecord(TevkifatKdvKey(d.Oran))) {
            // CurrentRecord is the record that FindRecord in the condition has just reached, so no
            // other search of this tree may come between the two.
            const auto* rec = static_cast<const TTevkifatKdvDetay*>(TevkifatKdvTop->CurrentRecord());
            // The record's amount is added to the VAT line here and booked with the opposite sign
            // on the record's own account below, so the two lines together still make the VAT of
            // the rate.
            tutar += rec->Tutar;
            iadeTevkifatTutar = rec->Tutar;
            iadeTevkifatHesap = QString::fromUtf8(rec->MuhKod);
        }
        // With VAT based on the goods, the ordinary line appears only if the C kind of withholding
        // parameter is present, and in no case once amounts were collected per line.
        if ((!malBaz || tevC) && tevkifatlar.isEmpty()) {
            s.Tutar = tutar;
            if (!MuhSatirRapor(Fis, u'K', MuhSatirTipi::Kdv, KdvVar, KdvYok))
                return false;
        }
        if (iadeTevkifatTutar != 0) {
            s.Kod = iadeTevkifatHesap;
            s.Tutar = -iadeTevkifatTutar;
            if (!MuhSatirRapor(Fis, u'K', MuhSatirTipi::Kdv, KdvVar, KdvYok))
                return false;
        }
    }
    // The part of an entry before '=' is the account, and its first value is the amount.
    for (int i = 0; i < tevkifatlar.size(); ++i) {
        s.Kod = tevkifatlar[i].left(tevkifatlar[i].indexOf(u'='));
        s.Tutar = TMuhFis::ListeDegeri(tevkifatlar, i).first;
        if (!MuhSatirRapor(Fis, u'K', MuhSatirTipi::Kdv, KdvVar, KdvYok))
            return false;
    }
    return true;
}

// Closes the voucher with the customer's side, either as one amount or split by project and
// reference code in CariSatirlariEkle. The VAT can go to a customer account of its own.
bool TGnlFat::FaturaCariSatirlari(TMuhFis& Fis)
{
    if (!Fis.CariEntegre || Flagler.Has(TFlag::fgCariyeYazma))
        return true;
    erp::Enteg_rec& s = Fis.Satir;
    const bool alisIrs = Ust.FtIrSip == TAltFat::afAIrs && Flagler.Has(TFlag::fgAlisIrsMuh);
    const bool karsiSatir = TevkifatKarsiSatiri(*this);
    const auto* session = core::CurrentSession();
    const bool projeTakibi = session && Evet(session->Proje_Uygulamasi());
    // The split is used for project tracking with RefSor at 'H', unless a switch turns it off for
    // customers without project detail, or for RefSor at 'E' when the customer account takes
    // reference codes.
    const bool detayli =
        (projeTakibi && Prm.RefSor == u'H' && (!On("CARIPROJEDETAYSIZENTEGRE") || Ust.Cari.ProjeDetay)) ||
        (Evet(Prm.RefSor) && RefKodluHesapMi(Fis, Fis.CariHesap));
    const bool kdvCari = !Fis.KdvCariHesap.isEmpty();
    // Fat_AltM[1] is negative whenever this is used, so the line is positive and takes back what
    // the customer line carries too much.
    const auto tevkifatKarsiSatiri = [&](const QString& hesap) {
        s.Kod = hesap;
        s.Tutar = -Ust.Fat_AltM[1];
        return MuhSatirRapor(Fis, u'F', MuhSatirTipi::Kdv, CariVar, CariYok);
    };

    if (detayli) {
        bool ok = true;
        // The VAT and the rest are split in two separate calls whose amounts add up to the grand
        // total.
        if (kdvCari) {
            ok = CariSatirlariEkle(Fis, Fis.KdvCariHesap, true, Ust.KDV) &&
                 CariSatirlariEkle(Fis, Fis.CariHesap, false, Ust.GenelToplam - Ust.KDV);
        } else if (!alisIrs) {
            ok = CariSatirlariEkle(Fis, Fis.CariHesap, false, Ust.GenelToplam);
            // CariListesi still holds the groups of the call just made. The counter line is added
            // only when there was a single group, the same case in which the split enlarges its
            // line by the withholding.
            if (ok && karsiSatir && Fis.CariListesi.size() == 1)
                ok = tevkifatKarsiSatiri(Fis.CariHesap);
        } else {
            ok = CariSatirlariEkle(Fis, Fis.CariHesap, false, Ust.GenelToplam - Ust.KDV);
        }
        // The split leaves the codes of its last group in the shared record; they are cleared so
        // that later lines do not carry them.
        s.MuhRefKod.clear();
        s.proje_kodu.clear();
        return ok;
    }

    double tutar = -Ust.GenelToplam;
    if (Flagler.Has(TFlag::fgTopluFat) && Flagler.Has(TFlag::fgIthalat))
        tutar = -Ust.Ithalat.TLFob;
    // With a total of 1090 and a withholding of -90 the customer line becomes -1180, and the
    // counter line of +90 brings the account back to -1090.
    if (karsiSatir)
        tutar += Ust.Fat_AltM[1];
    // Both taxes were booked as pairs that cancel out, so the customer must not bear them: a total
    // of 1180 with VAT of 180 leaves -1000.
    if (IhracatIstisnasi(*this))
        tutar += Ust.KDV + Ust.OTV;
    if (CarideBolunsun && Prm.vade_gun == u'H' && Prm.vade_tar == u'H')
        s.VadeGunu = static_cast<std::int16_t>(CariVadeGunu());
    const auto hesapYoksa = [&]() {
        HataForm()->EkleOK(false, core::MesajGetir(CariHesapVar), core::MesajGetir(CariHesapYok));
        return false;
    };
    QString hesap = Fis.CariHesap;
    // A purchase delivery note is booked against its own counter account with minus the voucher's
    // running total. This replaces the amount worked out above and takes precedence over the
    // separate VAT account.
    if (alisIrs) {
        hesap = Ust.AlisIrsKarsiKod;
        tutar = -Fis.Toplam;
    } else if (kdvCari) {
        if (Fis.KdvCariHesap.trimmed().isEmpty())
            return hesapYoksa();
        s.Kod = Fis.KdvCariHesap;
        s.Tutar = -Ust.KDV;
        s.DovTut = -Ust.DovizKdvTut;
        if (!MuhSatirRapor(Fis, u'M', MuhSatirTipi::Cari, CariVar, CariYok))
            return false;
        // What went to the VAT account is taken off the remaining line, in the local and in the
        // foreign currency: -1180 with VAT of 180 leaves -1000.
        tutar += Ust.KDV;
        s.DovTut = -(Ust.DovizTut - Ust.DovizKdvTut);
    }
    if (hesap.trimmed().isEmpty())
        return hesapYoksa();
    s.Kod = hesap;
    s.Tutar = tutar;
    if (!MuhSatirRapor(Fis, u'M', MuhSatirTipi::Cari, CariVar, CariYok))
        return false;
    if (karsiSatir)
        return tevkifatKarsiSatiri(hesap);
    return true;
}

// Groups the document's lines by project and reference, spreads the sub-totals over the groups and
// writes one customer line for each, so that they add up to minus Tutar apart from the export and
// withholding corrections. Fis.CariListesi is rebuilt by each call and read by the caller
// afterwards.
bool TGnlFat::CariSatirlariEkle(TMuhFis& Fis, const QString& Hesap, bool KdvMi, double Tutar)
{
    Fis.CariListesi.clear();
    const bool alisIrs = Ust.FtIrSip == TAltFat::afAIrs && Flagler.Has(TFlag::fgAlisIrsMuh);
    const bool kdvCari = !Fis.KdvCariHesap.isEmpty();
    const bool basliktanProje = On("CARIPROJEREFDETAYSIZENTEGRE") && !Ust.Cari.ProjeDetay;
    const bool oiv = On("OZELILETISIMVERGISI");
    const TAltFat tur = Ust.FtIrSip;
    const bool ftIade = Ust.Tipi == TFatTip::ftIade;
    const bool otvMaliyette =
        ((AlisTuru(tur) && !ftIade) || (SatisTuru(tur) && ftIade)) && OtvMaliyeteGirer() && Ust.OTV != 0;
    // Registered export sales and purchase delivery notes enter the groups without VAT.
    const bool kdvsiz =
        (tur == TAltFat::afSFat && Ust.Tipi == TFatTip::ftIhracat && Ust.Exporttype == TIhrIthTip::ftIhrKayit) ||
        alisIrs;
    bool eksiMiktar = false;
    const TGnlKalemler* kalemler = Kalemler();
    for (int i = 0; kalemler && i < kalemler->KalemAdedi(); ++i) {
        const TGnlKalem* k = kalemler->GetYedekKalem(i);
        if (!k || k->KoliStok)
            continue;
        const QString proje = basliktanProje ? Ust.Proje_Kodu : k->ProjeKodu;
        // Empty codes become a blank, so the key always has both parts; the blanks are trimmed off
        // again when the lines are written.
        const QString key = Bos(proje) + MuhAyrac + Bos(k->ReferansKodu);
        const double q = TGnlKalemler::HesMik(*k);
        const double r = k->STra_KDV / 100;
        const double nf = k->STra_NF;
        // The value depends on what the amount covers: only the VAT, only the net, net with VAT,
        // or net and special tax with VAT. The special tax stays out when it belongs to the cost
        // or the communication tax switch is on.
        double v = 0;
        if (KdvMi)
            v = nf * r * q;
        else if (kdvsiz)
            v = nf * q;
        else if (oiv || otvMaliyette)
            v = nf * (1 + r) * q;
        else
            v = (nf + k->Stra_Otv) * (1 + r) * q;
        // When the VAT has an account of its own, it is taken out of the gross value again. Net
        // 100, rate 20% and quantity 3 give 360 - 60 = 300.
        if (kdvCari && !KdvMi)
            v -= nf * r * q;
        eksiMiktar = eksiMiktar || k->STra_GCMIK < 0;
        TMuhFis::ListeyeEkle(Fis.CariListesi, key, v, 0);
    }
    const double altToplam = Ust.Fat_AltM[0] + Ust.Fat_AltM[1];
    std::vector<double> degerler;
    double toplam = 0;
    for (int i = 0; i < Fis.CariListesi.size(); ++i) {
        degerler.push_back(TMuhFis::ListeDegeri(Fis.CariListesi, i).first);
        toplam += degerler.back();
    }
    // The sub-totals are shared out by each group's part of the sum, so they must not be applied
    // to a zero sum. Groups of 600 and 400 with sub-totals of -100 become 540 and 360.
    if (altToplam != 0 && toplam != 0)
        for (double& v : degerler)
            v += v / toplam * altToplam;
    if (degerler.size() == 1 && Ust.GenelToplam == 0)
        degerler.clear();

    // The lines carry minus the values; what the rounded values miss of the amount (with the withholding
    // sub-total of a single line) goes on the first line that can take it, so that they add up to minus it.
    const bool tekKarsi = TevkifatKarsiSatiri(*this) && degerler.size() == 1;
    std::vector<double> tutarlar;
    double satirToplami = 0;
    for (const double v : degerler) {
        // Normally each line is forced to minus. If even one document line has a negative
        // quantity, the groups keep their own signs, so a group worth -40 gives a line of +40.
        const double t = TutarYuvarla(eksiMiktar ? -v : -std::fabs(v));
        tutarlar.push_back(t);
        satirToplami += t;
    }
    // The target gets the same export and withholding corrections as the unsplit customer line, so
    // both ways of booking leave the same balance.
    double hedef = -Tutar;
    if (IhracatIstisnasi(*this))
        hedef += Ust.KDV + Ust.OTV;
    if (tekKarsi)
        hedef += Ust.Fat_AltM[1];
    const double fark = TutarYuvarla(hedef - satirToplami);
    if (fark != 0 && !tutarlar.empty()) {
        // Three lines of -33.33 against a target of -100 leave -0.01, and the first line becomes
        // -33.34. A line smaller than the difference is passed over; if all are smaller, the first
        // one takes it.
        std::size_t alan = 0;
        for (std::size_t i = 0; i < tutarlar.size(); ++i)
            if (std::fabs(tutarlar[i]) >= std::fabs(fark)) {
                alan = i;
                break;
            }
        tutarlar[alan] += fark;
    }
    const QString hesap = alisIrs ? Ust.AlisIrsKarsiKod : Hesap;
    // Amount i belongs to entry i of CariListesi, so the list must not be reordered or changed
    // between the grouping and this loop. With no amounts the account is not checked and the
    // result is true.
    for (std::size_t i = 0; i < tutarlar.size(); ++i) {
        if (hesap.trimmed().isEmpty()) {
            HataForm()->EkleOK(false, core::MesajGetir(CariHesapVar), core::MesajGetir(CariHesapYok));
            return false;
        }
        const QStringList parts = Fis.CariListesi[static_cast<int>(i)]
                                      .left(Fis.CariListesi[static_cast<int>(i)].indexOf(u'='))
                                      .split(MuhAyrac);
        Fis.Satir.Kod = hesap;
        Fis.Satir.proje_kodu = parts.value(0).trimmed();
        Fis.Satir.MuhRefKod = parts.value(1).trimmed();
        Fis.Satir.Tutar = tutarlar[i];
        if (!MuhSatirRapor(Fis, u'M', MuhSatirTipi::Cari, CariVar, CariYok))
            return false;
    }
    return true;
}

} // namespace documents
