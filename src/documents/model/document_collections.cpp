// The document's side of its card and cash collections: whether it carries them and how its collection rows
// are prepared, posted, closed against special accounts and removed.
#include "documents/lines/document.h"

#include "core/messages.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "data/query.h"
#include "documents/lines/collections.h"
#include "documents/lines/information_form.h"
#include "platform/exceptions.h"

namespace documents {

namespace {

// Raised by KrediKayitlariOlustur when a document that must carry collections comes without rows.
constexpr core::Message TahsilatYok{core::Module::Fatura, 3116};

// Switches are on only when they hold 'E'; a null or other character counts as off.
bool Evet(QChar value)
{
    return value == u'E';
}
bool On(const char* section, const char* key)
{
    return core::PrgParamBool(QLatin1String(section), QLatin1String(key));
}
// Runs Work; an exception of the framework gives its text in ErrMes and false, any other passes.
template <class F>
bool HataMetniyle(QString& ErrMes, F&& Work)
{
    try {
        return Work();
    } catch (const platform::Exception& e) {
        ErrMes = e.Message();
        return false;
    }
}

// The document's collection object: its collections go to the customer account as well when closed invoices are
// posted to the customer.
std::shared_ptr<TKKObject> NewCollections(const PARAM& Prm)
{
    // The posting switch is read from the parameters once, at creation. The methods below may
    // later raise FaturaCariyeYaz on this object, but they never lower it.
    auto collections = std::make_shared<TKKObject>();
    collections->FaturaCariyeYaz = Evet(Prm.KAPALIFATURACARI);
    return collections;
}

} // namespace

// HIZLITAHSILAT admits just two pairs of kind and type: afSFat with ftKapali, and afAFat with
// ftIade. AcikFaturaTahsilat is enough by itself, whatever the kind, type or switch.
bool TGnlFat::KrediKartiVar() const
{
    return (Evet(Prm.HIZLITAHSILAT) && ((FAltFat == TAltFat::afSFat && Ust.Tipi == TFatTip::ftKapali) ||
                                        (FAltFat == TAltFat::afAFat && Ust.Tipi == TFatTip::ftIade))) ||
           Ust.AcikFaturaTahsilat;
}

bool TGnlFat::KapaliFaturaCariyeYaz() const
{
    return (Evet(Prm.KAPALIFATURACARI) && (FAltFat == TAltFat::afSFat || FAltFat == TAltFat::afAFat) &&
            Ust.Tipi == TFatTip::ftKapali) ||
           Ust.AcikFaturaTahsilat;
}

bool TGnlFat::AlisIadeTahsilat() const
{
    return Evet(Prm.HIZLITAHSILAT) && FAltFat == TAltFat::afAFat && Ust.Tipi == TFatTip::ftIade;
}

// Wider than AlisIadeTahsilat: it takes ftZIade as well and does not ask for HIZLITAHSILAT.
bool TGnlFat::AlisIadesi() const
{
    return FAltFat == TAltFat::afAFat && (Ust.Tipi == TFatTip::ftIade || Ust.Tipi == TFatTip::ftZIade);
}

// Fills the collection object's input from the header and has it build the rows. True also means
// there was nothing to do; false comes with the reason in ErrMes. KrediHesaplaraIsle and
// KrediOzelHesapKapat work on the object left here.
bool TGnlFat::KrediKayitlariOlustur(QString& ErrMes, const TTahsilatListesi* TahsilatList, bool Olustur)
{
    return HataMetniyle(ErrMes, [&] {
        if (!KrediKartiVar() || Ust.GenelToplam == 0)
            return true;
        // The object is kept between calls, so its input record still holds the number of the
        // previous run, which the renumbering test below relies on.
        if (!FKKObject)
            FKKObject = NewCollections(Prm);
        if (!TahsilatList || TahsilatList->empty()) {
            // With the parameter on, a purchase return may go without rows; the flag set here
            // later makes KrediHesaplaraIsle skip its posting too.
            if (AlisIadesi() && On("FATURA", "ALISIADETAHSILSEC")) {
                FKKObject->AlisIadeBosGecilsin = true;
                return true;
            }
            // HataMetniyle catches this, so the caller sees false and the message text, not an
            // exception.
            throw platform::Exception(core::MesajGetir(TahsilatYok));
        }
        const bool pos = Flagler.Has(TFlag::fgPosFisi) || Flagler.Has(TFlag::fgPosFat);
        TKrediObjInputRec& in = FKKObject->FSourceObj.FInputRec;
        // If the number changed since the last run, say from A1 to A2, rows stored under A1's key
        // are moved to A2's. This must come before BelgeNo is overwritten below, or the old key
        // could no longer be formed.
        if (pos && !in.BelgeNo.isEmpty() && in.BelgeNo != Ust.FatIrs_No)
            FQuery2->Execute(QStringLiteral("UPDATE TBLTAHSILAT SET ENTEGREFKEY=") + core::Trnk(BelgeEntegrefkey()) +
                             QStringLiteral(" WHERE ENTEGREFKEY=") + core::Trnk(BelgeEntegrefkey(in.BelgeNo)));
        in.KaynakMdl = kmFatura;
        in.KsKodu = Ust.KasaKodu;
        in.CKod = Ust.Cari.Kod;
        in.BelgeNo = Ust.FatIrs_No;
        in.BelgeTarih = Ust.Tarih;
        // Copies only as far as the shorter of the two arrays reaches, narrowing each value to 16
        // bits.
        for (std::size_t i = 0; i < in.FQJDVal.size() && i < QJDVal.size(); ++i)
            in.FQJDVal[i] = static_cast<std::int16_t>(QJDVal[i]);
        in.Entegrefkey = BelgeEntegrefkey();
        in.OnayTipi = Ust.OnayTipi.isNull() ? QString() : QString(Ust.OnayTipi);
        in.OnayNum = Ust.OnayNum;
        in.GibBelgeNo = Ust.Gib_Fatirs_No;
        in.IadeMi = Ust.Tipi == TFatTip::ftIade;
        if (On("EDEFTER", "FATURA_KAYIT_TARIHI_KULLANILSIN"))
            in.GibBelgeTarih = Ust.Tarih;
        else
            in.GibBelgeTarih = Ust.FiiliTarih != Ust.Tarih ? Ust.FiiliTarih : Ust.Tarih;
        const bool zFlag = Ust.SipIrsFatFlag == u'Z';
        in.ZRaporu = zFlag || Flagler.Has(TFlag::fgPosFisi);
        // Reads GibBelgeNo while it still holds the header's number; the okc branch below replaces
        // it, so the order of these steps matters.
        in.ZRaporBelgeNo = Flagler.Has(TFlag::fgPosFisi) ? Ust.ZRaporNo : zFlag ? in.GibBelgeNo : QString();
        const bool okc = Flagler.Has(TFlag::fgOkcBilgi) && OkcEntegrasyonDisi();
        in.OKCBelge = zFlag || okc;
        if (okc) {
            in.GibBelgeNo = Ek.OKCFisno;
            in.OKCBelgeTuru = Ek.OKCFisTip;
            in.GibBelgeTarih = Ek.OKCTarih;
        }
        FKKObject->FSourceObj.FInputList = *TahsilatList;
        // An open-invoice or purchase-return collection is posted to the customer; any other keeps the switch.
        if (Ust.AcikFaturaTahsilat || AlisIadeTahsilat())
            FKKObject->FaturaCariyeYaz = true;
        // With fgPosFisi or fgPosFat set, Olustur false only prepares the input; other documents
        // build their rows on each call.
        if (Olustur || !pos)
            FKKObject->KKKayitlariOlustur();
        // Refused rows are reported as warnings and do not make the call fail.
        if (FHata)
            for (const QString& refused : FKKObject->FReddedilenler)
                FHata->Ekle(false, 0, 0, THataTip::htIkaz, refused);
        return true;
    });
}

// Posts the rows prepared by KrediKayitlariOlustur. Without that object, or with a zero total, it
// does nothing and returns true.
bool TGnlFat::KrediHesaplaraIsle(QString& ErrMes, bool EntegBulundu, ledger::TBaseARProvider* ARP)
{
    return HataMetniyle(ErrMes, [&] {
        if (!KrediKartiVar() || !FKKObject || Ust.GenelToplam == 0)
            return true;
        if (AlisIadesi() && On("FATURA", "ALISIADETAHSILSEC") && FKKObject->AlisIadeBosGecilsin)
            return true;
        // Compared with the header before the edit. One differing field here, or in the till code
        // or open-invoice mark tested next, leaves FaturaCaridenSilindi as it stands.
        const bool unchanged = Ust.GenelToplam == EskiUst.GenelToplam && Ust.FatIrs_No == EskiUst.FatIrs_No &&
                               Ust.Cari.Kod == EskiUst.Cari.Kod && Ust.Tarih == EskiUst.Tarih &&
                               Ust.OdemeTarihi == EskiUst.OdemeTarihi && Ust.Tipi == EskiUst.Tipi &&
                               Ust.Pla_Kodu == EskiUst.Pla_Kodu && Ust.Entegre_Trh == EskiUst.Entegre_Trh;
        if (unchanged && Evet(Prm.CariEditSilme) && Ust.KasaKodu == EskiUst.KasaKodu &&
            Ust.AcikFaturaTahsilat == EskiUst.AcikFaturaTahsilat)
            FKKObject->FaturaCaridenSilindi = false;
        if (Ust.AcikFaturaTahsilat || AlisIadeTahsilat())
            FKKObject->FaturaCariyeYaz = true;
        FKKObject->FSourceObj.FInputRec.InputARP = ARP;
        FKKObject->FSourceObj.FInputRec.EntegBulundu = EntegBulundu;
        FKKObject->KKHesaplaraIsle(KKYeniBelgeMi);
        return true;
    });
}

// False means either that there was nothing to close or that the closing failed; no text tells the
// two apart, and no exception leaves this method.
bool TGnlFat::KrediOzelHesapKapat()
{
    if (!KrediKartiVar() || !FKKObject)
        return false;
    try {
        // The key list replaces the one of an earlier call; without FCariIncKeyList it is empty.
        platform::TStringList keys;
        if (FCariIncKeyList)
            for (const QString& key : *FCariIncKeyList)
                keys.Add(key);
        FKKObject->FSourceObj.FInputRec.CariIncKeyNoList = keys;
        FKKObject->OzelHesapKapatmaIslemleri();
        return true;
    } catch (...) {
        return false;
    }
}

// With KontrolYap, a document without collections or without a loaded object passes as done.
// Without it, an object is created if needed, so rows can be cancelled by the document's key
// alone.
bool TGnlFat::KrediKayitlariIptal(QString& ErrMes, bool KontrolYap)
{
    return HataMetniyle(ErrMes, [&] {
        if (KontrolYap && (!KrediKartiVar() || !FKKObject))
            return true;
        if (!FKKObject)
            FKKObject = NewCollections(Prm);
        if (Ust.AcikFaturaTahsilat || AlisIadeTahsilat())
            FKKObject->FaturaCariyeYaz = true;
        FKKObject->FSourceObj.FInputRec.Entegrefkey = BelgeEntegrefkey();
        FKKObject->KKIptal();
        return true;
    });
}

} // namespace documents
