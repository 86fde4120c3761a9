// The frame of a document's accounting voucher: when it is built, what it prepares, how one line is completed
// and stored, the descriptions and e-ledger fields of the lines, balancing and posting, and the stop of a
// voucher that could not be built.
#include "documents/posting/document_voucher.h"

#include "core/messages.h"
#include "core/modules.h"
#include "core/number_helpers.h"
#include "core/session.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_text.h"
#include "documents/lines/document.h"
#include "documents/lines/information_form.h"
#include "documents/lines/invoice_helpers.h"
#include "documents/lines/lines.h"
#include "documents/lines/tax_rules.h"
#include "erp/erp_session.h"
#include "erp/integration.h"
#include "ledger/ar_provider.h"
#include "ledger/form_integration.h"
#include "ledger/voucher_helpers.h"
#include "platform/date_text.h"
#include "platform/number_text.h"

#include <cmath>
#include <exception>

namespace documents {

// Builds the accounting voucher of a document in one TMuhFis that lives for a single
// MuhasebeyeIsle call. That method decides whether a voucher is due, walks the document's lines to
// gather sums and then hands over to the builder of the document kind. The line in Satir gets its
// description from MuhAciklamaOlustur; MuhSatirEkle completes, checks and queues it in
// Bekleyenler. MuhFisKaydet balances the queue and only then passes it to the provider, so a line
// that fails earlier leaves nothing posted. Failures come back as false and end in MuhFisHatasi.
TMuhFis::TMuhFis() = default;
// Defined here and not in the header because the unique_ptr members need the full data::TXQuery,
// which the header only forward-declares.
TMuhFis::~TMuhFis() = default;

// Searches the list from the start and rewrites the matching entry in place, so entries keep the
// order in which their keys first came. Ek is stored only when the key is new; a later call with
// the same key adds its amounts and its Ek is ignored.
void TMuhFis::ListeyeEkle(QStringList& List, const QString& Key, double Tutar, double Miktar, const QString& Ek)
{
    // The equals sign belongs to the match: without it the key 120 would also hit the entry of
    // 1201.
    const QString prefix = Key + u'=';
    for (QString& entry : List) {
        if (!entry.startsWith(prefix))
            continue;
        const QStringList parts = entry.mid(prefix.size()).split(MuhAyrac);
        const double tutar = core::VrnStrToFloat(parts.value(0)) + Tutar;
        const double miktar = core::VrnStrToFloat(parts.value(1)) + Miktar;
        // Parts after the quantity are put back unchanged. Ek is appended as it stands, so it has
        // to bring its own leading MuhAyrac to count as a third part.
        QString rest;
        for (int i = 2; i < parts.size(); ++i)
            rest += MuhAyrac + parts[i];
        entry = prefix + platform::FloatToStr(tutar) + MuhAyrac + platform::FloatToStr(miktar) + rest;
        return;
    }
    List.append(prefix + platform::FloatToStr(Tutar) + MuhAyrac + platform::FloatToStr(Miktar) + Ek);
}

std::pair<double, double> TMuhFis::ListeDegeri(const QStringList& List, int Index)
{
    const QString& entry = List.at(Index);
    // Cuts at the first equals sign, so a key must not contain one itself.
    const QStringList parts = entry.mid(entry.indexOf(u'=') + 1).split(MuhAyrac);
    return {core::VrnStrToFloat(parts.value(0)), core::VrnStrToFloat(parts.value(1))};
}

} // namespace documents

namespace documents {

namespace {

using core::Message;
using core::Module;

constexpr Message HesapVar{Module::Fatura, 1497};
constexpr Message HesapYok{Module::Fatura, 1498};
constexpr Message FisOlusmadi{Module::Fatura, 1542};
constexpr Message YuvHesapVar{Module::Fatura, 1861};
constexpr Message YuvHesapYok{Module::Fatura, 1862};

// The parameter section that most switches of the voucher are read from.
const QString Fatura = QStringLiteral("FATURA");

bool On(const QString& section, const char* key)
{
    return core::PrgParamBool(section, QLatin1String(key));
}

// Only a capital E means yes; an unset character or any other letter means no.
bool Evet(QChar c)
{
    return c == u'E';
}

// Dates after 1 January 1900 are real dates; the stored empty date is that day.
bool GercekTarih(platform::TDateTime t)
{
    return t.Value() > platform::TDateTime::ServerEmptyValue;
}

bool IadeMi(TFatTip t)
{
    return t == TFatTip::ftIade || t == TFatTip::ftZIade;
}

// Without a session the lines carry user 0.
std::int16_t Kullanici()
{
    const auto* session = core::CurrentSession();
    return session ? static_cast<std::int16_t>(session->Vorelk_User()) : 0;
}

// Any setting other than H counts as on, but without a current GV integration is off.
bool EntegrasyonAcik()
{
    const erp::TG_VClass* gv = erp::CurrentGV();
    return gv && gv->Mh_Hes_Ent() != u'H';
}

// The chart check of one account: the account and the message as information or warning.
bool HesapKontrol(THataForm* hata, data::TXQuery* q, const QString& hesap, Message ok, Message nok)
{
    // The look-up works on a copy, so the message below shows the code as the caller gave it. A
    // blank code is not looked up and counts as not found.
    QString kod = hesap;
    QString isim;
    bool found = false;
    if (!kod.trimmed().isEmpty())
        found = ledger::HesapAdiGetir(kod, isim, q, false);
    const QString prefix = hesap + u' ';
    // With a form the result is that of EkleOK, not the bare search result; callers stop on false.
    if (hata)
        return hata->EkleOK(found, prefix + core::MesajGetir(ok), prefix + core::MesajGetir(nok));
    return found;
}

} // namespace

// Completes Fis.Satir and queues a copy of it. True also covers the case where no line was needed;
// false means the account check failed and nothing was queued, so the caller must stop the
// voucher.
bool TGnlFat::MuhSatirEkle(TMuhFis& Fis, std::uint8_t SatirTipi)
{
    erp::Enteg_rec& s = Fis.Satir;
    if (!EntegrasyonAcik() || s.Tutar == 0 || Flagler.Has(TFlag::fgEfatura) || Flagler.Has(TFlag::fgIncompleted))
        return true;
    QString aciklama;
    ledger::CariMuhAciklamaGetir(SatirTipi, Query(), s.Aciklama, aciklama);
    s.Aciklama = aciklama.left(50);
    // With this parameter, VAT accounts are kept per month: the last two characters of the code
    // give way to the month of Entegre_Trh. In March, 391.01.18 becomes 391.01.03. This has to
    // come before the account check, which must see the final code.
    if (Evet(Prm.KDVFARKLIKOD) && (s.Kod.startsWith(QLatin1String("191")) || s.Kod.startsWith(QLatin1String("391"))) &&
        s.Kod.size() >= 2) {
        const int ay = Ust.Entegre_Trh.ToQDate().month();
        s.Kod = s.Kod.left(s.Kod.size() - 2) + QStringLiteral("%1").arg(ay, 2, 10, QLatin1Char('0'));
    }
    ledger::EntegRecTamamla(s);
    s.EvrakTarihi = Ust.Entegre_Trh;
    s.Tarih = Ust.Entegre_Trh;
    s.EntegrefKey = Fis.EntegRefKey.left(50);
    s.KayitTipi = Fis.KayitTipi;
    s.Tutar = TutarYuvarla(s.Tutar);
    if (!DepoAmbarBelgesiMi()) {
        const bool sifirla = DovizTutarSifirla && On(Fatura, "DOVIZTIPSIFIRLA");
        const TGnlKalem* ilk = Kalemler() ? Kalemler()->GetYedekKalem(0) : nullptr;
        // Without a rate only the currency type of the first line is carried over, and only when
        // currency tracking is on. With a rate the amount is worked out as well.
        if (!sifirla && ilk) {
            if (Fis.DovizKuru == 0) {
                if (Evet(Prm.DOVIZ_TAKIP))
                    s.Doviz_Tipi = static_cast<std::uint8_t>(ilk->STra_DOVTIP);
            } else {
                // The first line may have no currency type, so the walk goes on to the first line
                // that has one; if none has, the type stays 0.
                std::int32_t tip = ilk->STra_DOVTIP;
                for (int i = 0; tip == 0 && i < Kalemler()->KalemAdedi(); ++i)
                    if (const TGnlKalem* k = Kalemler()->GetYedekKalem(i))
                        tip = k->STra_DOVTIP;
                s.Doviz_Tipi = static_cast<std::uint8_t>(tip);
                // The currency amount is written without sign: -3000 at a rate of 30 gives 100.
                s.DovTut = std::fabs(s.Tutar) / Fis.DovizKuru;
            }
        }
        // Stands after the block above so that it also clears a type that was just set there.
        if (DovizTutarSifirla)
            s.Doviz_Tipi = 0;
    }
    if (!HesapKontrol(HataForm(), Fis.Sorgu.get(), s.Kod, HesapVar, HesapYok))
        return false;
    s.Kull_Id = Kullanici();
    if (Ust.FtIrSip == TAltFat::afAIrs && Flagler.Has(TFlag::fgAlisIrsMuh))
        s.MGecDK = QStringLiteral("DD");
    // Comes after the delivery note mark and replaces it when the document has a credit card.
    if (KrediKartiVar())
        s.MGecDK = Ust.FtIrSip == TAltFat::afAFat ? QStringLiteral("CA") : QStringLiteral("CB");
    // Must run after the description was made, because for POS receipts it replaces Aciklama, and
    // before the line is copied into the queue.
    EDefterBelgeBilgileri(Fis);
    // A closed invoice that is still written to the customer gets the customer line twice, first
    // with reversed signs and then as it is. The account shows the movement, while the pair adds 0
    // to the voucher's sum.
    if (KapaliFaturaCariyeYaz() && !KrediKartiVar() && SatirTipi == MuhSatirTipi::Cari) {
        erp::Enteg_rec ters = s;
        ters.Tutar = -ters.Tutar;
        ters.DovTut = -ters.DovTut;
        Fis.Bekleyenler.push_back(ters);
    }
    Fis.Bekleyenler.push_back(s);
    return true;
}

// Writes only Fis.Satir.Aciklama, at most 50 characters long. The later steps replace or widen the
// text of the earlier ones, so their order decides which text wins. Ek picks the suffix; an
// unknown letter adds none.
void TGnlFat::MuhAciklamaOlustur(TMuhFis& Fis, QChar Ek) const
{
    const QString isim = Ust.Cari.ACIK2 == QLatin1String("XX") ? QStringLiteral("MUHTELIF MUSTERI") : Ust.Cari.Isim;
    QString no;
    // The Gib number goes first when there is one; irsNo below is built from the document's own
    // number in every case.
    BelgeNoDuzenle(Ust.Gib_Fatirs_No.trimmed().isEmpty() ? Ust.FatIrs_No : Ust.Gib_Fatirs_No, no);
    QString irsNo;
    BelgeNoDuzenle(Ust.FatIrs_No, irsNo);
    const QString ad = isim.left(10);
    QString t;
    const bool irsaliye = Ust.FtIrSip == TAltFat::afSIrs || Ust.FtIrSip == TAltFat::afAIrs;
    if (Fis.Yon == u'G')
        t = ad + QStringLiteral(".FT.NIZ NO:") + no;
    else if (irsaliye && !Flagler.Has(TFlag::fgIrsdenFata))
        t = ad + QStringLiteral(".IRS.N:") + irsNo;
    else
        t = ad + QStringLiteral(".FT.MIZ NO:") + no;
    // The header's own text takes the place of the kind mark, but the number stays in the
    // description.
    if (!Ust.Aciklama.trimmed().isEmpty() && Evet(Prm.FACIK_KUL))
        t = ad + u'.' + Ust.Aciklama.left(20) + QStringLiteral(" NO:") + no;
    QString ek;
    switch (Ek.unicode()) {
    case 'E': ek = Prm.FAT_ALTM1_TANIM; break;
    case 'F': ek = Prm.FAT_ALTM2_TANIM; break;
    case 'H': ek = QStringLiteral(" YUVARL"); break;
    case 'I': ek = QStringLiteral(" ISK."); break;
    case 'K': ek = QStringLiteral(" KDVSI"); break;
    case 'O': ek = On(Fatura, "OZELILETISIMVERGISI") ? QStringLiteral(" ÖİV") : QStringLiteral(" ÖTV"); break;
    default: break;
    }
    // The suffix is added before the cut, so it is the first part to be lost when the text is
    // long.
    t = (t + ek).left(50);
    if (Ust.FtIrSip == TAltFat::afAIrs && Flagler.Has(TFlag::fgAlisIrsMuh))
        t = (irsNo + QStringLiteral(" NOLU IRSALIYE")).left(50);
    // Uses the room left for more of the name, inserted after its tenth character. A text of 34
    // characters takes up to 16 more, which keeps the result within 50.
    if (On(QStringLiteral("GENEL"), "BELGENODUZENLE") && t.size() < 50 && isim.size() >= 10)
        t = (isim.left(10) + isim.mid(10, 50 - t.size()) + t.mid(10)).left(50);
    if (IhracatFaturasiMi() && Flagler.Has(TFlag::fgDekIhrIth))
        t = Ust.CaMuhAcik[1].left(50);
    Fis.Satir.Aciklama = t;
}

// Sets document number, date, type and rate source of the current line. Satir keeps values from
// the line before, so each field is written anew or cleared here. Depot and warehouse documents
// leave at once and keep what is in the line.
void TGnlFat::EDefterBelgeBilgileri(TMuhFis& Fis) const
{
    if (DepoAmbarBelgesiMi())
        return;
    erp::Enteg_rec& s = Fis.Satir;
    if (!Ust.Gib_Fatirs_No.trimmed().isEmpty())
        s.Belge_No = Ust.Gib_Fatirs_No.left(17);
    else if (GercekTarih(Ust.FiiliTarih))
        s.Belge_No = Ust.FatIrs_No.left(17);
    else
        s.Belge_No.clear();
    if (On(QStringLiteral("EDEFTER"), "FATURA_KAYIT_TARIHI_KULLANILSIN"))
        s.Belge_Tarih = Ust.Tarih;
    else if (Ust.FiiliTarih.Value() != Ust.Tarih.Value() && GercekTarih(Ust.FiiliTarih))
        s.Belge_Tarih = Ust.FiiliTarih;
    else
        s.Belge_Tarih = Ust.Tarih;
    // Padded to four digits: 37 becomes 0037.
    const QString zNo = Ust.ZRaporNo.rightJustified(4, QLatin1Char('0'));
    // The first matching branch wins. The receipt branches also replace the date and number chosen
    // above, whereas the plain Z flag changes the type alone.
    if (Ust.SipIrsFatFlag == u'Z') {
        s.Belge_Tipi = QStringLiteral("Z Raporu");
    } else if (Flagler.Has(TFlag::fgOkcBilgi) && !Ek.OKCFisno.trimmed().isEmpty() && OkcEntegrasyonDisi()) {
        s.Belge_Tipi = Ek.OKCFisTip.left(50);
        s.Belge_Tarih = Ek.OKCTarih;
        s.Belge_No = Ek.OKCFisno.left(17);
    } else if (Flagler.Has(TFlag::fgPosFisi) && !IadeMi(Ust.Tipi)) {
        s.Belge_Tipi = QStringLiteral("Z Raporu");
        s.Belge_Tarih = Ust.Tarih;
        s.Belge_No = zNo.left(17);
        s.Aciklama = QStringLiteral("ÖKC SATISLARI");
    } else if (Flagler.Has(TFlag::fgPosFisi)) {
        s.Belge_Tipi = QStringLiteral("Gider Pusulası");
        s.Belge_Tarih = Ust.Tarih;
        s.Belge_No = zNo.left(17);
        s.Aciklama = (platform::DateToStr(Ust.Tarih) + u'/' + Ust.ZRaporNo + QStringLiteral(" GID.P")).left(50);
    } else {
        s.Belge_Tipi = QStringLiteral("Fatura");
    }
    if (Ust.Tipi == TFatTip::ftIhracat) {
        s.KaynakDovKurBilgisi = Ust.FtIrSip == TAltFat::afAFat ? QStringLiteral("İthalat Sözleşmesi")
                                                               : QStringLiteral("İhracat Sözleşmesi");
    } else {
        const int tip = Ust.FtIrSip == TAltFat::afSFat ? 2 : Ust.FtIrSip == TAltFat::afAFat ? 1 : 3;
        FatDovKurTipi(tip, s.KaynakDovKurBilgisi);
        s.KaynakDovKurBilgisi = s.KaynakDovKurBilgisi.left(100);
    }
}

// Balances the queued lines, sends them and takes over the voucher number. Returning false before
// Gonderildi is set lets MuhFisHatasi write a log record; after that it only reports.
bool TGnlFat::MuhFisKaydet(TMuhFis& Fis)
{
    ledger::TBaseARProvider& p = *Fis.Provider;
    const QString sube = QString::number(FSube_Kodu);
    // The provider is called even with no lines, so that it can deal with the key when nothing is
    // to be posted.
    if (Fis.Bekleyenler.empty()) {
        Fis.Gonderildi = true;
        p.ProcessNewRecord(sube);
        if (!p.LastError().isEmpty()) {
            // Nothing was posted, yet the provider failed: the document must not count as posted.
            HataForm()->EkleOK(false, {}, p.LastError());
            return false;
        }
        return true;
    }
    const erp::TG_VClass* gv = erp::CurrentGV();
    const erp::TCari_entegre* ent = gv ? &gv->Ent_C() : nullptr;
    // The side decides which setting counts: muh_satd for G, muh_mustd for C. Without customer
    // integration the sum is not forced to balance.
    const bool cariEntegre =
        ent && ((Fis.Yon == u'G' && Evet(ent->muh_satd())) || (Fis.Yon == u'C' && Evet(ent->muh_mustd())));
    using enum TFatTip;
    const TFatTip tip = Ust.Tipi;
    const bool tipUygun = tip == ftAcik || tip == ftIhracat || tip == ftYurtici || tip == ftYurtDisi ||
                          (IadeMi(tip) && SigaraUygulamasiVar(*this));
    const bool kapaliTahsilat = (Ust.FtIrSip == TAltFat::afSFat || Ust.FtIrSip == TAltFat::afAFat) && tip == ftKapali &&
                                KrediKartiVar() && KKObject() != nullptr && Ust.GenelToplam != 0 &&
                                !KapaliFaturaCariyeYaz();
    if (cariEntegre && (tipUygun || kapaliTahsilat)) {
        double toplam = 0;
        for (const erp::Enteg_rec& l : Fis.Bekleyenler)
            toplam += l.Tutar;
        // Here the lines are measured against the grand total instead of 0: a sum of 1180.02 with
        // a total of 1180 leaves 0.02 to correct.
        if (kapaliTahsilat && !tipUygun)
            toplam -= Ust.GenelToplam;
        toplam = TutarYuvarla(toplam);
        // The difference goes either to a rounding line of its own or into the first line, as the
        // parameter says.
        if (toplam != 0) {
            erp::Enteg_rec& ilk = Fis.Bekleyenler.front();
            if (On(Fatura, "BELGEBAZINDAYUVARLAMA")) {
                // Starts as a copy of the first line, so that dates, key and document fields agree
                // with the rest of the voucher.
                erp::Enteg_rec yuv = ilk;
                yuv.Tutar = -toplam;
                yuv.DovTut = 0;
                yuv.Kod = gv->Ent_F().yuvarlamakodu();
                // MuhAciklamaOlustur writes into Fis.Satir, so the current line is put aside and
                // restored after its text has been taken.
                const erp::Enteg_rec eski = Fis.Satir;
                MuhAciklamaOlustur(Fis, u'H');
                yuv.Aciklama = Fis.Satir.Aciklama;
                Fis.Satir = eski;
                if (!HesapKontrol(HataForm(), Fis.Sorgu.get(), yuv.Kod, YuvHesapVar, YuvHesapYok))
                    return false;
                // Adding to the vector may move its elements, so ilk must not be used after this.
                Fis.Bekleyenler.push_back(yuv);
            } else {
                // Done before Tutar changes, because the share rests on the old amount. With Tutar
                // 300, DovTut 10 and a difference of 3, DovTut becomes 9.9 and Tutar 297, which
                // keeps the rate at 30.
                if (ilk.DovTut != 0 && ilk.Tutar != 0)
                    ilk.DovTut -= toplam * ilk.DovTut / ilk.Tutar;
                ilk.Tutar -= toplam;
            }
        }
    }
    for (erp::Enteg_rec& l : Fis.Bekleyenler) {
        // Approval data is set here, after balancing, so that the rounding line receives it too.
        l.OnayTipi = Ust.OnayTipi;
        l.OnayNum = Ust.OnayNum;
        p.AddToAccList(l);
    }
    Fis.Gonderildi = true;
    p.ProcessNewRecord(sube);
    if (!p.LastError().isEmpty()) {
        HataForm()->EkleOK(false, {}, p.LastError());
        return false;
    }
    // Read only after the provider has finished without an error, as the results belong to the
    // posted voucher.
    SetMuhFisAyKod(p.XPrintAyKodu());
    SetMuhFisNo(p.XFisNo());
    SetCanPrintMuhFis(p.CanDoPrintInForm());
    return true;
}

// True means that the voucher was built or that none is due for this document; false means that it
// failed and was reported. Exceptions derived from std::exception do not leave the method once
// building has begun.
bool TGnlFat::MuhasebeyeIsle(QChar Yon, data::TXQuery& StokMuhQuery, ledger::TBaseARProvider& Provider, bool KarsiTaraf,
                             bool IkinciGecis, const QString& EntegRefKey, bool EskiKayitVar)
{
    const erp::TG_VClass* gv = erp::CurrentGV();
    if (!EntegrasyonAcik() || !gv)
        return true;
    const erp::TFatura_entegre& entF = gv->Ent_F();
    if ((Yon == u'G' && !Evet(entF.alis_fatura_ent())) || (Yon == u'C' && !Evet(entF.satis_fatura_ent())))
        return true;
    using enum TAltFat;
    const TAltFat tur = Ust.FtIrSip;
    if (tur == afAlTalep || tur == afAlTeklif || tur == afSatTalep || tur == afSatTeklif ||
        Flagler.Has(TFlag::fgBedelsizFat))
        return true;

    // Declared outside the try block so that the handler can still report with the line reached so
    // far.
    TMuhFis fis;
    fis.Yon = Yon;
    fis.StokMuhQuery = &StokMuhQuery;
    fis.Provider = &Provider;
    fis.KarsiTaraf = KarsiTaraf;
    fis.IkinciGecis = IkinciGecis;
    fis.EntegRefKey = EntegRefKey.left(50);
    fis.EskiKayitVar = EskiKayitVar;
    const bool kayitTipiKind = DepoAmbarBelgesiMi() || tur == afSFat || tur == afAFat;
    // Applies to approved documents only; the others keep record kind 1. Kind 2 is used when the
    // old header had no gross amount or earlier postings exist, and kind 4 otherwise.
    if (Onaylandimi() && kayitTipiKind && !Flagler.Has(TFlag::fgSipIrsFat))
        fis.KayitTipi = (EskiUst.BrutTutar == 0 || EskiKayitVar) ? 2 : 4;
    try {
        fis.Sorgu = std::make_unique<data::TXQuery>();
        fis.UstSorgu = UstBilgiQuery();
        TGnlKalemler* kalemler = Kalemler();
        const int adet = kalemler ? kalemler->KalemAdedi() : 0;
        // Import totals start from 0 and both prices go back to Yed_Bf before the walk reads them.
        if (Flagler.Has(TFlag::fgIthalat) && Evet(Prm.ITHMUHYAZMA)) {
            std::fill(Ust.Ithalat.Tutar.begin(), Ust.Ithalat.Tutar.end(), 0.0);
            for (int i = 0; i < adet; ++i)
                if (TGnlKalem* k = kalemler->GetYedekKalem(i))
                    k->STra_NF = k->STra_BF = k->Yed_Bf;
        }
        // Codes below 33 are control characters and the blank, which stand for no special code.
        if (Ust.Kod1.unicode() >= 33) {
            data::TXQuery& q = *Query();
            q.RecSQL(data::SQLWithNoLock(core::Sql("Select Hesap_Kodu From Ozelkod1 Where Ozelkod = {code}",
                                                   {{"code", core::Trnk(QString(Ust.Kod1))}})));
            if (!q.Eof())
                fis.OzelKod1Hesap = q.Fields(0).AsString();
            q.Close();
        }
        // The walk must be complete before any voucher line is made, since the builders work from
        // its sums.
        for (int i = 0; i < adet; ++i) {
            TGnlKalem* k = kalemler->GetYedekKalem(i);
            if (!k)
                continue;
            // Lines of kind E are gathered with a positive price. The same test follows the call
            // because the line is passed by reference and may come back negative.
            if (k->STra_HTUR == u'E' && k->STra_NF < 0)
                k->STra_NF = -k->STra_NF;
            MuhKalemBiriktir(fis, *k, i);
            if (k->STra_HTUR == u'E' && k->STra_NF < 0)
                k->STra_NF = -k->STra_NF;
        }
        // Set before the builders run, because MuhSatirEkle divides by it.
        fis.DovizKuru = BelgeDovizKuru();
        const bool ok = DepoAmbarBelgesiMi() ? DepoAmbarMuhFisi(fis) : FaturaMuhFisi(fis);
        if (!ok)
            MuhFisHatasi(fis);
        return ok;
    } catch (const std::exception& e) {
        HataForm()->EkleOK(false, Query(), {}, QString::fromUtf8(e.what()));
        MuhFisHatasi(fis);
        return false;
    }
}

// Gives the one rate used for the whole voucher, or 0 when no single rate can be given.
double TGnlFat::BelgeDovizKuru() const
{
    const TGnlKalemler* kalemler = Kalemler();
    const TGnlKalem* ilk = kalemler ? kalemler->GetYedekKalem(0) : nullptr;
    // Here the rate comes from the first line alone: a price of 300 against a currency price of 10
    // gives 30. Without a positive currency price there is no rate.
    if (DovizliDovizsiz()) {
        if (!ilk || ilk->STra_DOVFIAT <= 0)
            return 0;
        return ilk->STra_BF / ilk->STra_DOVFIAT;
    }
    if (Ust.DovizTut == 0)
        return 0;
    // Lines in different currencies have no common rate. The comparison is made only if the first
    // line itself has a currency type and price.
    if (Evet(Prm.DOVIZ_TAKIP) && ilk && ilk->STra_DOVTIP != 0 && ilk->STra_DOVFIAT > 0)
        for (int i = 1; i < kalemler->KalemAdedi(); ++i)
            if (const TGnlKalem* k = kalemler->GetYedekKalem(i); k && k->STra_DOVTIP != ilk->STra_DOVTIP)
                return 0;
    // For example, a grand total of 3000 and a currency total of 100 give 30.
    return Ust.GenelToplam / Ust.DovizTut;
}

void TGnlFat::MuhFisHatasi(TMuhFis& Fis)
{
    HataForm()->Ekle(false, static_cast<std::uint16_t>(FisOlusmadi.number), 0, THataTip::htAcik,
                     core::MesajGetir(FisOlusmadi));
    // After a posting attempt, or without a provider, the message above is all that is left to do.
    if (Fis.Gonderildi || !Fis.Provider)
        return;
    Fis.Satir.Kull_Id = Kullanici();
    // Satir still holds the line last worked on, so the log record carries the contents at the
    // point where the build stopped.
    Fis.Provider->AddToAccList(Fis.Satir);
    const erp::TG_VClass* gv = erp::CurrentGV();
    const QString sube = QString::number(gv ? gv->Vorelk_Sube() : FSube_Kodu);
    Fis.Provider->ProcessLogRecord(sube, QStringLiteral("T:") + AltFatKodu(Ust.FtIrSip) + QStringLiteral(" N:") +
                                             Ust.FatIrs_No + QStringLiteral(" CK:") + Ust.Cari.Kod +
                                             QStringLiteral(" FT.HATA"));
}

} // namespace documents
