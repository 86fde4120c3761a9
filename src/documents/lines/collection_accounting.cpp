// The accounting lines of a collection posting: cash, customer and bank lines from the pending rows, and the
// bank's deductions cumulated into expense and accrual lines.
#include "documents/lines/collections.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "documents/lines/collection_messages.h"
#include "documents/lines/invoice_helpers.h"
#include "erp/erp_session.h"
#include "erp/integration.h"
#include "ledger/integration_helpers.h"
#include "platform/date_text.h"

#include <cmath>
#include <map>

namespace documents {

using namespace collections;

namespace {

// Kinds of line EntegSatiriOlustur can build. The kind decides how its account argument is read
// and which cash code the line carries; bank and deduction lines share one branch there.
enum SatirTuru { KasaSatiri = 0, BankaSatiri = 1, CariSatiri = 2, KesintiSatiri = 3 };

const QString KrediKarti = QStringLiteral("Kredi Kartı");

QString Text(const data::TXQuery& q, const char* column)
{
    return q.FieldByName(QLatin1String(column)).AsString();
}

// The line's texts cut to the widths of its fields.
void Kes(erp::Enteg_rec& l)
{
    // Runs inside add, on the copy that goes into the list, so the line still held by the loop
    // keeps its full texts. A text shorter than its width is left as it is.
    l.MGecDK = l.MGecDK.left(2);
    l.Ks_Kod = l.Ks_Kod.left(8);
    l.Kod = l.Kod.left(35);
    l.Aciklama = l.Aciklama.left(50);
    l.MuhRefKod = l.MuhRefKod.left(15);
    l.RefKod = l.RefKod.left(8);
    l.EntegrefKey = l.EntegrefKey.left(50);
    l.proje_kodu = l.proje_kodu.left(15);
    l.Belge_No = l.Belge_No.left(17);
    l.Belge_Tipi = l.Belge_Tipi.left(50);
    l.Odeme_Turu = l.Odeme_Turu.left(50);
    l.KaynakDovKurBilgisi = l.KaynakDovKurBilgisi.left(100);
}

// One cumulated deduction. Each entry keeps the ledger account of its own installment's bank.
struct TKumule {
    // Tutar and DTut are the two sums; each later row with the same key adds to them. The other
    // fields are taken from the first row of the key and do not change afterwards.
    double Tutar = 0;
    double DTut = 0;
    QString MasrafMKod;
    QString TahakkukMKod;
    QString BankaMKod;
    // The bank account code, which EntegSatiriOlustur looks up again to build the line. BankaMKod
    // is the ledger account found for the movement before the deduction.
    QString BankaHesabi;
    std::int32_t DTip = 0;
    QString MuhRefKod;
    QString ProjeKod;
    std::int32_t VadeG = 0;
    QString KstKod;
    QString AciklamaKodu; // the deduction code of the movement the entry was made from
    std::int32_t TaksitSay = 0;
    // Index into FInputList of the first row's collection line; the description of the booked line
    // is made from it.
    std::int32_t tahsilatlistind = 0;
    // Copy of the row's YEDEK4. The value 1 books the deduction on the bank's own ledger account,
    // without an accrual line.
    std::int32_t KesintiKullanim = 0;
};

// The key of an entry, its parts kept apart so that no two different sets of parts give the same key.
QString KesintiAnahtari(const QStringList& Parts)
{
    // Without the separator "1" + "23" and "12" + "3" would both read "123" and their amounts
    // would be added together. Upper case makes codes that differ only in letter case share one
    // entry.
    return Parts.join(QChar(0x1F)).toUpper();
}

} // namespace

// Finds the one ledger account used for all customer lines of the document. The customer's own
// account comes first, an active contract may replace it, and the session's settings may then
// replace either with a general account. TmpQ is shared, so each text is copied out before the
// next query.
QString TKKObject::CariMuhasebeHesabi()
{
    const TKrediObjInputRec& in = FSourceObj.FInputRec;
    TmpQ->RecSQL(core::Sql("SELECT * FROM CASABIT WHERE CARI_KOD = {code}", {{"code", core::Trnk(in.CKod)}}));
    if (TmpQ->Eof())
        RaiseWithCode(CariOkunamadi, in.CKod);
    const QString muhKod = Text(*TmpQ, "M_KOD");
    const QString tip = Text(*TmpQ, "CARI_TIP").trimmed();
    TmpQ->Close();
    QString sozlesme;
    // A contract counts only when it is active, has an account filled in and carries the "E" flag.
    // If one of these fails, sozlesme stays empty and the customer's own account is kept, without
    // an error.
    if (in.BaglantiNo > 0) {
        TmpQ->RecSQL(
            core::Sql("SELECT * FROM BAGLANTI WHERE\r\nBaglantiNo = {number}\r\nAnd Status = {active}",
                      {{"number", QString::number(in.BaglantiNo)}, {"active", core::Trnk(QStringLiteral("A"))}}));
        if (!TmpQ->Eof() && !Text(*TmpQ, "ALISHESAPKODU").isEmpty() &&
            Text(*TmpQ, "KASAANACARIISLE") == QLatin1String("E"))
            sozlesme = Text(*TmpQ, "ALISHESAPKODU");
        TmpQ->Close();
    }
    const erp::TG_VClass* session = erp::CurrentGV();
    // Only the first letter of the type matters, in either case. An empty type becomes 'A' and so
    // takes the same branch as every letter other than M and S.
    const QChar ilk = tip.isEmpty() ? QLatin1Char('A') : tip.at(0).toUpper();
    const QString kendi = sozlesme.isEmpty() ? muhKod : sozlesme;
    QString hesap = kendi;
    // The flag 'E' keeps the customer's or contract's account; any other value takes the general
    // account from the settings. Without a session the customer's or contract's account stands.
    if (session) {
        const erp::TCari_entegre& ent = session->Ent_C();
        if (ilk == QLatin1Char('M') || ilk == QLatin1Char('S'))
            hesap = ent.muh_satd() != QLatin1Char('E') ? ent.sat_hes_kod() : kendi;
        else
            hesap = ent.muh_mustd() != QLatin1Char('E') ? ent.must_hes_kod() : kendi;
    }
    // Tested after the choice, because a general account from the settings can be empty too, even
    // when the customer has one.
    if (hesap.isEmpty())
        RaiseWithCode(CariHesabiYok, in.CKod);
    return hesap;
}

// Builds the part of a line that does not depend on amounts; the caller sets amount, currency and
// document fields on the result. Hesap is a ledger account for cash and customer lines, but a bank
// account code for bank and deduction lines, where it is translated to its ledger account. It may
// run a query on TmpQ, so callers must have finished reading theirs.
erp::Enteg_rec TKKObject::EntegSatiriOlustur(int Kind, int Index, const QString& Extra, const QString& Hesap)
{
    const TKrediObjInputRec& in = FSourceObj.FInputRec;
    // The quick cash code "KB" needs all three: not an invoice, a cash row, and the switch on. An
    // invoice takes "CA" or "CB" whatever the switch says.
    const bool hizliNakit = !FaturaKaynakli() && NakitSatiri(Index) &&
                            core::PrgParamBool(QStringLiteral("KASA"), QStringLiteral("HIZLIKASANAKITENTEGRE"));
    erp::Enteg_rec l;
    ledger::EntegRecHazirla(l);
    if (FaturaKaynakli())
        l.MGecDK = in.IadeMi ? QStringLiteral("CA") : QStringLiteral("CB");
    else
        l.MGecDK = hizliNakit ? QStringLiteral("KB") : QStringLiteral("DD");
    l.EntegrefKey = in.Entegrefkey;
    l.Tarih = in.BelgeTarih;
    l.Miktar = 0;
    if (const auto* session = core::CurrentSession())
        l.Kull_Id = static_cast<std::int16_t>(session->Vorelk_User());
    l.RefKod = core::IntegrationReferenceCode();
    switch (Kind) {
    case KasaSatiri:
        l.Kod = Hesap;
        l.Ks_Kod = SatirKasaKodu(Index);
        l.Aciklama = AciklamaOlustur(Index, TAciklamaTuru::Muhasebe, {});
        break;
    case BankaSatiri:
    case KesintiSatiri: {
        // Each bank account is read once and then served from the map, since many instalments
        // usually fall on few accounts. An unknown account raises before emplace, so the map holds
        // only accounts that were found.
        auto known = FBankaMuhKodlari.find(Hesap);
        if (known == FBankaMuhKodlari.end()) {
            TmpQ->RecSQL(core::Sql("SELECT * FROM BNKHESSABIT\r\nWHERE VRNHESKODU = {account}",
                                   {{"account", core::Trnk(Hesap)}}));
            if (TmpQ->Eof())
                RaiseWithCode(BankaHesabiTanimsiz, Hesap);
            known = FBankaMuhKodlari.emplace(Hesap, Text(*TmpQ, "VRNMUHKODU")).first;
            TmpQ->Close();
        }
        l.Kod = known->second;
        l.Aciklama = AciklamaOlustur(Index, TAciklamaTuru::Muhasebe, Extra);
        // Bank and deduction lines carry the document's cash code, while cash and customer lines
        // take the code of their own row.
        l.Ks_Kod = in.KsKodu;
        break;
    }
    case CariSatiri:
        l.Kod = Hesap;
        l.Aciklama = AciklamaOlustur(Index, TAciklamaTuru::Muhasebe, {});
        l.Ks_Kod = SatirKasaKodu(Index);
        break;
    }
    // Called before the caller fills in amounts and document numbers, so it cannot take those into
    // account.
    ledger::EntegRecTamamla(l);
    return l;
}

// Turns the pending cash, customer and bank rows into ledger lines, so those three lists must be
// filled first. Money received is positive and the customer's side negative; MuhasebeYaz turns the
// signs round for an invoice. The order is cash, customer, bank, then deductions. Nothing is
// written to the database here.
std::unique_ptr<TDBRecordList> TKKObject::MuhasebeKayitlariHazirla()
{
    auto list = NewList(droMuhagec);
    const erp::TG_VClass* session = erp::CurrentGV();
    // With the setting 'H' the list comes back empty, before any check of the cash code or the
    // bank parameters.
    if (session && session->Mh_Hes_Ent() == QLatin1Char('H'))
        return list;
    const TKrediObjInputRec& in = FSourceObj.FInputRec;
    // Nothing is read from this row; it only proves that the document's cash code exists. This
    // check and the parameter read stand outside the try, so their messages are not wrapped.
    TmpQ->RecSQL(core::Sql("SELECT * FROM KASAMAS\r\nWHERE KSMAS_KOD = {code}", {{"code", core::Trnk(in.KsKodu)}}));
    if (TmpQ->Eof())
        RaiseWithCode(KasaTanimsiz, in.KsKodu);
    TmpQ->Close();
    bool komisyon = false;
    bool toplu = false;
    {
        const data::TXQuery& prm = BankaSubeParametresi();
        // komisyon lets ordinary deductions into the ledger at all; toplu decides whether equal
        // ones are merged or booked row by row.
        komisyon = Text(prm, "KRTMSRFENT") == QLatin1String("E");
        toplu = Text(prm, "KRTMSRFTOPLUENT") == QLatin1String("E");
    }
    const bool fark = core::PrgParamBool(QStringLiteral("BANKA"), QStringLiteral("BANKA_KESINTI_DUZELTME_FARKI"));
    const bool yoldaki = core::PrgParamBool(QStringLiteral("KREDIKART"), QStringLiteral("YOLDAKIHESAP"));
    const bool yeniSurum = core::OnayliSurumKontrol(9, 0, 20, false);
    const bool zRaporu = FaturaKaynakli() && in.ZRaporu;
    QString kurBilgisi;
    FatDovKurTipi(FaturaKaynakli() ? 2 : 3, kurBilgisi);
    QString belgeTipi;
    // The order of the tests matters: a return that is also a Z report is labelled as a return.
    if (!FaturaKaynakli())
        belgeTipi = QStringLiteral("Kasa");
    else if (in.IadeMi)
        belgeTipi = QStringLiteral("Gider Pusulası");
    else if (in.ZRaporu)
        belgeTipi = QStringLiteral("Z Raporu");
    else if (in.OKCBelge)
        belgeTipi = in.OKCBelgeTuru;
    else
        belgeTipi = QStringLiteral("Fatura");
    // For a return, replaces the description with date, slash, document number and " GID.P". It
    // must run after EntegSatiriOlustur, which sets the normal text. Deduction lines do not go
    // through it.
    const auto iadeMetni = [&](erp::Enteg_rec& l, platform::TDateTime tarih) {
        if (in.IadeMi)
            l.Aciklama = platform::DateToStr(tarih) + QLatin1Char('/') + in.ZRaporBelgeNo + QStringLiteral(" GID.P");
    };
    auto& lines = list->Rows<erp::Enteg_rec>();
    // Takes the line by value, so the deduction loop can add a line, change it and add it again as
    // a second one.
    const auto add = [&lines](erp::Enteg_rec l) {
        Kes(l);
        lines.push_back(std::move(l));
    };
    try {
        // Cash lines, from the cash rows only.
        const auto& kasalar = FKasaRecordList->Rows<TKasaKaydi>();
        // Row i of the cash list and input row i describe the same collection, so the list must
        // stay in step with FInputList; rows that are not cash are passed over, not removed.
        for (int i = 0; i < static_cast<int>(kasalar.size()); ++i) {
            if (!NakitSatiri(i))
                continue;
            const TKasaKaydi& k = kasalar[static_cast<std::size_t>(i)];
            const TTahsilatSatiri& s = FSourceObj.FInputList[static_cast<std::size_t>(i)];
            TmpQ->RecSQL(
                core::Sql("SELECT * FROM KASAMAS\r\nWHERE KSMAS_KOD = {code}", {{"code", core::Trnk(k.KSMAS_KOD)}}));
            if (TmpQ->Eof())
                RaiseWithCode(KasaTanimsiz, k.KSMAS_KOD);
            const QString muhKod = Text(*TmpQ, "MUH_KOD");
            const auto dovizTipi =
                static_cast<std::uint8_t>(TmpQ->FieldByName(QStringLiteral("DOVIZTIPI")).AsInteger());
            TmpQ->Close();
            erp::Enteg_rec l = EntegSatiriOlustur(KasaSatiri, i, {}, muhKod);
            l.Tutar = k.TUTAR;
            // The currency type is set only along with a foreign amount; a line without one is
            // booked with type 0.
            l.Doviz_Tipi = k.DOVIZTUT > 0 ? dovizTipi : 0;
            l.DovTut = k.DOVIZTUT;
            l.MuhRefKod = s.REFERANS_KODU;
            l.proje_kodu = s.PROJE_KODU;
            l.Belge_Tipi = belgeTipi;
            l.Odeme_Turu = QStringLiteral("Nakit");
            l.KaynakDovKurBilgisi = kurBilgisi;
            l.Belge_Tarih = k.TARIH;
            iadeMetni(l, k.TARIH);
            l.Belge_No = zRaporu ? in.ZRaporBelgeNo : k.FISNO;
            add(l);
        }
        // Customer lines.
        if (FaturaCariyeYaz) {
            // Looked up once, as all lines share the document's customer. When customer lines are
            // not wanted, a customer without an account raises no error.
            const QString cariHesap = CariMuhasebeHesabi();
            const auto& cariler = FCaharRecordList->Rows<TCariHareketKaydi>();
            for (int i = 0; i < static_cast<int>(cariler.size()); ++i) {
                const TCariHareketKaydi& c = cariler[static_cast<std::size_t>(i)];
                const TTahsilatSatiri& s = FSourceObj.FInputList[static_cast<std::size_t>(i)];
                erp::Enteg_rec l = EntegSatiriOlustur(CariSatiri, i, {}, cariHesap);
                // A credit of 100 becomes -100 and balances the +100 of the cash or bank line.
                l.Tutar = -c.Alacak;
                l.Doviz_Tipi = c.DovizTutar > 0 ? c.DovizTipi : 0;
                l.DovTut = c.DovizTutar;
                l.MuhRefKod = s.REFERANS_KODU;
                l.proje_kodu = s.PROJE_KODU;
                l.Belge_Tipi = belgeTipi;
                if (yeniSurum)
                    l.Odeme_Turu = NakitSatiri(i) ? QStringLiteral("Nakit") : KrediKarti;
                l.KaynakDovKurBilgisi = kurBilgisi;
                l.Belge_Tarih = c.Tarih;
                iadeMetni(l, c.Tarih);
                l.Belge_No = zRaporu ? in.ZRaporBelgeNo : c.BelgeNo;
                add(l);
            }
        }
        // Bank lines, and the deductions gathered by their key.
        std::map<QString, TKumule> kumule;
        const auto& bankalar = FBankaRecordList->Rows<TBnkHesTraRec>();
        // Ledger account of the last main movement, carried over to the deductions after it. The
        // bank list must therefore hold each movement directly before its own deductions.
        QString bankaMuhKodu;
        for (int p = 0; p < static_cast<int>(bankalar.size()); ++p) {
            const TBnkHesTraRec& b = bankalar[static_cast<std::size_t>(p)];
            const int i = b.CLC_TAHSILATLISTIND;
            const TTahsilatSatiri& s = FSourceObj.FInputList.at(static_cast<std::size_t>(i));
            if (b.HARTURU == BankaAnaHareket) {
                erp::Enteg_rec l = EntegSatiriOlustur(BankaSatiri, i, b.CLC_BNKKSTKODU, b.VRNHESKODU);
                bankaMuhKodu = l.Kod;
                l.Tutar = b.TUTAR;
                l.Doviz_Tipi = b.DOVIZTUTAR > 0 ? b.DOVIZTIPI : 0;
                l.DovTut = b.DOVIZTUTAR;
                l.MuhRefKod = s.REFERANS_KODU;
                l.proje_kodu = s.PROJE_KODU;
                l.Belge_Tipi = belgeTipi;
                l.Odeme_Turu = KrediKarti;
                l.KaynakDovKurBilgisi = kurBilgisi;
                l.Belge_Tarih = b.TARIH;
                iadeMetni(l, b.TARIH);
                l.Belge_No = zRaporu ? in.ZRaporBelgeNo : b.BELGENO;
                add(l);
                continue;
            }
            // Rows from here on are deductions. Without the commission setting or the difference
            // switch, only those with YEDEK4 equal to 1 are booked.
            if (!(komisyon || fark || b.YEDEK4 == 1))
                continue;
            // Days from movement to due date: 1 March to 31 March gives 30. It is part of the key,
            // so deductions with different terms stay apart.
            const auto vadeG = static_cast<std::int32_t>(b.VADETARIH.Value() - b.TARIH.Value());
            // Without toplu the row position p makes every key unique and nothing is merged. With
            // toplu the first part is 0 for all, so two deductions of 10.00 and 12.50 that agree
            // in the other parts become one entry of 22.50.
            const QString key = KesintiAnahtari({QString::number(toplu ? 0 : p), bankaMuhKodu, b.CLC_MASRAFMUHKODU,
                                                 b.CLC_TAHAKKUKMUHKODU, s.REFERANS_KODU, s.PROJE_KODU,
                                                 QString::number(b.DOVIZTIPI), QString::number(vadeG)});
            auto [entry, yeni] = kumule.try_emplace(key);
            TKumule& e = entry->second;
            if (!yeni) {
                e.Tutar += b.TUTAR;
                e.DTut += b.DOVIZTUTAR;
                continue;
            }
            e.MasrafMKod = b.CLC_MASRAFMUHKODU;
            e.TahakkukMKod = b.CLC_TAHAKKUKMUHKODU;
            e.BankaMKod = bankaMuhKodu;
            e.Tutar = b.TUTAR;
            e.DTip = b.DOVIZTIPI;
            e.DTut = b.DOVIZTUTAR;
            e.MuhRefKod = s.REFERANS_KODU;
            e.ProjeKod = s.PROJE_KODU;
            e.VadeG = vadeG;
            e.tahsilatlistind = i;
            e.KesintiKullanim = b.YEDEK4;
            e.AciklamaKodu = b.CLC_BNKKSTKODU;
            e.BankaHesabi = b.VRNHESKODU;
            if (fark || b.YEDEK4 == 1) {
                e.KstKod = b.CLC_BNKKSTKODU;
                e.TaksitSay = b.KST_TAKSIT;
            }
        }
        // Entries come in text order of their keys, not in row order: without toplu, position 10
        // comes before position 2.
        for (const auto& [key, e] : kumule) {
            const bool dusulen = fark || e.KesintiKullanim == 1;
            // A merged entry can cover several deduction codes, so its description names none.
            erp::Enteg_rec l =
                EntegSatiriOlustur(KesintiSatiri, e.tahsilatlistind, toplu ? QString() : e.AciklamaKodu, e.BankaHesabi);
            // For an entry of 5: dusulen books +5 on the bank's account and nothing more; yoldaki
            // books -5 on the bank's account and then +5 on the accrual account; otherwise +5 goes
            // to expense and -5 to accrual.
            if (dusulen) {
                l.Kod = e.BankaMKod;
                l.Tutar = e.Tutar;
            } else if (yoldaki) {
                l.Kod = e.BankaMKod;
                l.Tutar = -e.Tutar;
            } else {
                l.Kod = e.MasrafMKod;
                l.Tutar = e.Tutar;
            }
            l.Doviz_Tipi = static_cast<std::uint8_t>(e.DTip);
            l.DovTut = e.DTut;
            l.MuhRefKod = e.MuhRefKod;
            l.proje_kodu = e.ProjeKod;
            l.VadeGunu = static_cast<std::int16_t>(e.VadeG);
            l.Belge_Tipi = belgeTipi;
            if (yeniSurum)
                l.Odeme_Turu = KrediKarti;
            if (zRaporu)
                l.Belge_No = in.ZRaporBelgeNo;
            l.Belge_Tarih = in.BelgeTarih;
            l.KaynakDovKurBilgisi = kurBilgisi;
            add(l);
            // The opposite line reuses all other fields of the first, so the pair sums to zero;
            // only account, sign and due days change.
            if (!dusulen) {
                l.Kod = e.TahakkukMKod;
                l.Tutar = -l.Tutar;
                l.VadeGunu = 0;
                add(l);
            }
        }
    } catch (const std::exception& cause) {
        // Failures while building, including the coded ones raised above for a cash code or bank
        // account, come out as one warning with the cause's text behind it.
        RaiseWrapped(MuhasebeKayitlariOlusmadi, cause, true);
    }
    return list;
}

} // namespace documents
