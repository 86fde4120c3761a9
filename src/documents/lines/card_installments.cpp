// The bank movements of card collections: one movement per installment, due by the contract's rules, each
// followed by the bank's deductions on it.
#include "documents/lines/collections.h"

#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "documents/lines/collection_messages.h"
#include "forms/lookup_helpers.h"
#include "platform/exceptions.h"

#include <QDate>
#include <algorithm>

namespace documents {

using namespace collections;

namespace {

// How the days of a contract's detail row move a due date.
enum IlaveGunKurali { AyinGunu = 0, GunEkle = 1, Donemler = 2, GunEkleArtiBir = 3 };
// Deductions that apply once, with the first installment, or with every installment.
constexpr int IlkTaksitte = 0;
constexpr int HerTaksitte = 1;
// The days between two installments.
constexpr int TaksitAraligi = 30;

// This and the two helpers below read the query's current row by column name, so callers test Eof
// first.
QString Text(const data::TXQuery& q, const char* column)
{
    return q.FieldByName(QLatin1String(column)).AsString();
}

int Int(const data::TXQuery& q, const char* column)
{
    return static_cast<int>(q.FieldByName(QLatin1String(column)).AsInteger());
}

double Float(const data::TXQuery& q, const char* column)
{
    return q.FieldByName(QLatin1String(column)).AsFloat();
}

// The detail row's due-date fields.
struct VadeKurallari {
    // Months added to the document date for the first installment.
    int VadeAtlama = 0;
    // Days applied to the first installment only, by BlokajKurali.
    int BlokajGun = 0;
    int BlokajKurali = 0;
    // Days applied to the installments by VadeKurali, after the step that gives their starting
    // date.
    int VadeGun = 0;
    int VadeKurali = 0;
    int Donem = 0; // F_YEDEK1: the period of rule 2
};

// Day Day of the month Months after the date's, at most that month's last day.
platform::TDateTime GunuAyin(platform::TDateTime d, int Months, int Day)
{
    // Counting months from the 1st keeps a short month from shifting the result, and the day is
    // limited afterwards: day 31 one month after 31 January gives 28 or 29 February. A day below 1
    // becomes 1.
    const QDate month = QDate(d.Year(), d.Month(), 1).addMonths(Months);
    return platform::TDateTime::FromDate(month.year(), month.month(), std::clamp(Day, 1, month.daysInMonth()));
}

platform::TDateTime IlaveGunUygula(int Kural, int Gun, int Donem, platform::TDateTime d, bool IlkTaksit, bool Korumali)
{
    // Zero days mean no move under any rule, so rule 3 does not add its extra day here either.
    if (Gun == 0)
        return d;
    // With Korumali set, plain added days are left out for the first installment; the other rules
    // still move it.
    if (Korumali && IlkTaksit && Kural == GunEkle)
        return d;
    switch (Kural) {
    // With Gun 15, 10 March becomes 15 March and 20 March becomes 15 April; a date already on the
    // 15th stays.
    case AyinGunu:
        // Day N of this month when it is still to come, else of the next month.
        return d.Day() <= Gun ? GunuAyin(d, 0, Gun) : GunuAyin(d, 1, Gun);
    case GunEkle: return d.AddDays(Gun);
    case Donemler: {
        // The first installment goes to the next month, later ones stay in theirs. With Donem 10
        // and Gun 5, a first installment of 3 March becomes 5 April, 12 March becomes 15 April and
        // 25 March becomes 25 April.
        const int m = IlkTaksit ? 1 : 0;
        if (d.Day() <= Donem)
            d = GunuAyin(d, m, Gun);
        if (Donem <= d.Day() && d.Day() <= 2 * Donem)
            d = GunuAyin(d, m, Gun + Donem);
        if (2 * Donem <= d.Day() && d.Day() <= 31)
            d = GunuAyin(d, m, Gun + 2 * Donem);
        return d;
    }
    case GunEkleArtiBir: return d.AddDays(Gun + 1);
    default: return d;
    }
}

// The due date of installment Taksit before the bank's calendar; Onceki carries the previous one.
platform::TDateTime TaksitVadesi(const VadeKurallari& k, platform::TDateTime BelgeTarih, int Taksit,
                                 platform::TDateTime& Onceki)
{
    // Installments have to be asked for in order from 1, since each later one starts 30 days after
    // the date left in Onceki. With a month skip of 1 and no day rules, a document of 15 January
    // gives 15 February and then, outside a leap year, 17 March. What VadeGun moves is therefore
    // carried on into the following installments.
    const bool ilk = Taksit == 1;
    platform::TDateTime d =
        ilk ? IlaveGunUygula(k.BlokajKurali, k.BlokajGun, k.Donem, BelgeTarih.AddMonths(k.VadeAtlama), ilk, false)
            : Onceki.AddDays(TaksitAraligi);
    if (k.VadeKurali == GunEkleArtiBir)
        d = d.AddDays(1);
    d = IlaveGunUygula(k.VadeKurali, k.VadeGun, k.Donem, d, ilk, true);
    Onceki = d;
    return d;
}

// Puts the name of the failed step above the text of its cause, so the message shows both.
[[noreturn]] void RaiseStep(const char* Head, const std::exception& Cause)
{
    throw platform::Exception(QString::fromUtf8(Head) + QStringLiteral("\r\n") + CauseText(Cause));
}

} // namespace

// Rows for which NakitSatiri holds are passed over, but the index stays that of the input list.
// When any row fails, the list built so far is dropped with the exception, so the caller gets the
// movements of all rows or none.
std::unique_ptr<TDBRecordList> TKKObject::BankaKayitlariHazirla()
{
    auto list = NewList(droBnkHesTra);
    try {
        for (int i = 0; i < static_cast<int>(FSourceObj.FInputList.size()); ++i)
            if (!NakitSatiri(i))
                TaksitleriHazirla(i, *list);
    } catch (const std::exception& cause) {
        RaiseWrapped(BankaKayitlariOlusmadi, cause, true);
    }
    return list;
}

void TKKObject::TaksitleriHazirla(int Index, TDBRecordList& List)
{
    const TKrediObjInputRec& in = FSourceObj.FInputRec;
    const TTahsilatSatiri& s = FSourceObj.FInputList.at(static_cast<std::size_t>(Index));
    const QString date = core::Trnk(core::DBDateStr(in.BelgeTarih));
    // The contract has to be in force on the document date, both end days included.
    TmpQ->RecSQL(core::Sql(R"sql(SELECT * FROM KRTSOZMAS
WHERE INCKEYNO = {contract}
AND ((KRTSOZMAS.BASTAR <= {date}) AND (KRTSOZMAS.BITTAR >= {date})) )sql",
                           {{"contract", QString::number(s.KRTSOZMASINCKEYNO)}, {"date", date}}));
    if (TmpQ->Eof())
        core::RaiseWarning(QStringLiteral("Tahsilat tipi geçersiz!..."));
    // Copied out now because the next statement on TmpQ replaces this row; the same holds for the
    // account's currency below.
    const QString banka = Text(*TmpQ, "BANKAVRNHESKODU");
    TmpQ->RecSQL(
        core::Sql("SELECT * FROM BNKHESSABIT\r\nWHERE VRNHESKODU = {account}", {{"account", core::Trnk(banka)}}));
    if (TmpQ->Eof())
        core::RaiseWarning(banka + QStringLiteral(" kodlu banka hesap kodu tanımsız!..."));
    const int bankaDoviz = Int(*TmpQ, "DOVIZTIPI");
    TmpQ->RecSQL(core::Sql("SELECT * FROM KRTSOZTRA\r\nWHERE INCKEYNO = {detail}",
                           {{"detail", QString::number(s.KRTSOZTRAINCKEYNO)}}));
    if (TmpQ->Eof())
        core::RaiseWarning(QStringLiteral("Sözleşme detay bilgileri tanımsız!..."));
    VadeKurallari kurallar;
    kurallar.VadeAtlama = Int(*TmpQ, "VADEATLAMA");
    kurallar.BlokajGun = Int(*TmpQ, "BLOKAJGUN");
    kurallar.BlokajKurali = Int(*TmpQ, "BLOKAJGUNILAVEGUN");
    kurallar.VadeGun = Int(*TmpQ, "VADEGUN");
    kurallar.VadeKurali = Int(*TmpQ, "VADEGUNILAVEGUN");
    kurallar.Donem = static_cast<int>(Float(*TmpQ, "F_YEDEK1"));
    // A non-zero TAHSILATSEKLI gives one movement whatever the number of installments. Otherwise
    // the number is at least 1, which also keeps the divisions below from dividing by zero.
    const int taksitSayisi = Int(*TmpQ, "TAHSILATSEKLI") != 0 ? 1 : std::max(1, s.TAKSITSAY);
    TmpQ->Close();

    // Currency amounts are written only when the bank account is kept in the line's own foreign
    // currency and the line has a positive amount in it.
    const bool dovizli = bankaDoviz > 0 && bankaDoviz == s.DOVTIP && s.DOVTUTAR > 0;
    // With two decimals, 100 in 3 installments gives 33.33 here, and the last installment takes
    // 33.34.
    const double pay = core::Yuvarla(TutarOndalik(), s.TUTAR / taksitSayisi);
    // Lives outside the loop because the deductions are queried with the first installment and
    // only rewound for the others.
    data::TXQuery kesintiler;
    platform::TDateTime onceki;
    auto& rows = List.Rows<TBnkHesTraRec>();
    for (int taksit = 1; taksit <= taksitSayisi; ++taksit) {
        TBnkHesTraRec b;
        try {
            b.VADETARIH =
                forms::BankaVadeBulCagir(banka, 0, false, TaksitVadesi(kurallar, in.BelgeTarih, taksit, onceki));
        } catch (const std::exception& cause) {
            RaiseStep("Vade tarihleri oluşturulamadı!...", cause);
        }
        b.VRNHESKODU = banka;
        b.TARIH = in.BelgeTarih;
        b.HARTURU = BankaAnaHareket;
        b.EFFEKTIFTARIH = in.BelgeTarih;
        b.BA = QStringLiteral("B");
        b.PLASIYERKODU = s.PLASIYER_KODU;
        b.PROJEKODU = s.PROJE_KODU;
        b.ENTEGREFKEY = in.Entegrefkey.left(50);
        // Only the local amount carries the rounding remainder into the last installment.
        b.TUTAR = taksit < taksitSayisi ? pay : s.TUTAR - (taksitSayisi - 1) * pay;
        if (dovizli) {
            b.DOVIZTIPI = static_cast<std::uint8_t>(s.DOVTIP);
            b.DOVIZTUTAR = core::Yuvarla(DovizOndalik(), s.DOVTUTAR / taksitSayisi);
        }
        b.ACIKLAMA = AciklamaOlustur(Index, TAciklamaTuru::Banka, {});
        b.BELGENO = in.BelgeNo;
        b.YEDEK6 = s.INCKEYNO;
        b.ONAYTIPI = OnayTipiMetni();
        b.ONAYNUM = OnayNumarasi();
        b.CLC_TAHSILATLISTIND = Index;
        rows.push_back(b);
        // The installment is passed by its index and not by reference, since the deductions are
        // appended to the same vector, which may move its rows.
        KesintileriHazirla(Index, taksit, rows.size() - 1, dovizli, List, kesintiler);
    }
}

void TKKObject::KesintileriHazirla(int Index, int Taksit, std::size_t AnaSatir, bool Dovizli, TDBRecordList& List,
                                   data::TXQuery& Kesintiler)
{
    try {
        const TTahsilatSatiri& s = FSourceObj.FInputList.at(static_cast<std::size_t>(Index));
        const bool fark = core::PrgParamBool(QStringLiteral("BANKA"), QStringLiteral("BANKA_KESINTI_DUZELTME_FARKI"));
        auto& rows = List.Rows<TBnkHesTraRec>();
        if (Taksit == 1)
            Kesintiler.RecSQL(
                core::Sql(R"sql(SELECT BNKKSTMAS.*,KRTSOZKST.C_YEDEK1 KSTC_YEDEK1,KRTSOZKST.I_YEDEK1 KSTI_YEDEK1 
FROM BNKKSTMAS, KRTSOZKST
WHERE BNKKSTINCKEYNO = BNKKSTMAS.INCKEYNO
AND KRTSOZTRAINCKEYNO = {detail}
ORDER BY KRTSOZKST.I_YEDEK1)sql",
                          {{"detail", QString::number(s.KRTSOZTRAINCKEYNO)}}));
        else
            Kesintiler.First();
        // A copy, for the same reason; it also serves as the pattern of each deduction row, which
        // takes over due date, account and document fields.
        const TBnkHesTraRec ana = rows[AnaSatir];
        // The amounts left after the deductions so far, for the whole line and for this
        // installment; graded deductions are taken from these.
        double satirNet = s.TUTAR;
        double taksitNet = ana.TUTAR;
        double satirDovizNet = s.DOVTUTAR;
        double taksitDovizNet = ana.DOVIZTUTAR;
        double toplam = 0;
        double dusulen = 0;
        double dovizToplam = 0;
        double dovizDusulen = 0;
        bool dusulenVar = false;
        for (; !Kesintiler.Eof(); Kesintiler.Next()) {
            const int zaman = Int(Kesintiler, "KSTZAMANI");
            // A one-time deduction is skipped from the second installment on, and any other
            // KSTZAMANI is skipped altogether.
            if (!(zaman == HerTaksitte || (zaman == IlkTaksitte && Taksit == 1)))
                continue;
            const int dusulur = Int(Kesintiler, "I_YEDEK1");
            const bool kademeli = Text(Kesintiler, "KSTC_YEDEK1") == QLatin1String("1");
            const double oran = Float(Kesintiler, "KSTORANI");
            TBnkHesTraRec k = ana;
            k.HARTURU = BankaKesintiHareketi;
            k.BA = fark || dusulur == 1 ? QStringLiteral("B") : QStringLiteral("A");
            // One-time deductions are taken from the whole line, repeated ones from the
            // installment: at 2 percent, a line of 1200 in 12 installments gives 24 once or 2 each
            // time. Graded ones use what is left: 10 and then 5 percent of 100 give 10 and 4.50,
            // where an ungraded second one gives 5.
            const double matrah =
                kademeli ? (zaman == IlkTaksitte ? satirNet : taksitNet) : (zaman == IlkTaksitte ? s.TUTAR : ana.TUTAR);
            k.TUTAR = core::Yuvarla(TutarOndalik(), matrah * oran / 100);
            // Both remainders shrink with every deduction, graded or not, so the order of the rows
            // affects the graded amounts.
            satirNet -= k.TUTAR;
            taksitNet -= k.TUTAR;
            if (Dovizli) {
                const double dovizMatrah = kademeli ? (zaman == IlkTaksitte ? satirDovizNet : taksitDovizNet)
                                                    : (zaman == IlkTaksitte ? s.DOVTUTAR : ana.DOVIZTUTAR);
                k.DOVIZTUTAR = core::Yuvarla(DovizOndalik(), dovizMatrah * oran / 100);
                satirDovizNet -= k.DOVIZTUTAR;
                taksitDovizNet -= k.DOVIZTUTAR;
            }
            k.BNKKSTINCKEYNO = Int(Kesintiler, "INCKEYNO");
            const QString kod = Text(Kesintiler, "KSTKODU");
            k.ACIKLAMA = AciklamaOlustur(Index, TAciklamaTuru::Banka, kod);
            k.CLC_MASRAFMUHKODU = Text(Kesintiler, "MASRAFMUHKODU");
            k.CLC_TAHAKKUKMUHKODU = Text(Kesintiler, "TAHAKKUKMUHKODU");
            k.CLC_BNKKSTKODU = kod;
            if (fark)
                k.KST_TAKSIT = s.TAKSITSAY;
            k.YEDEK4 = dusulur;
            k.YEDEK6 = s.INCKEYNO;
            toplam += k.TUTAR;
            dovizToplam += k.DOVIZTUTAR;
            if (dusulur == 1) {
                dusulenVar = true;
                dusulen += k.TUTAR;
                dovizDusulen += k.DOVIZTUTAR;
            }
            rows.push_back(k);
        }
        // The reference is taken only after the last push_back, which could have left an earlier
        // one dangling.
        TBnkHesTraRec& taksit = rows[AnaSatir];
        // The rows marked B add up to the installment again. For 100 with deductions of 2
        // (I_YEDEK1 is 1) and 3 (it is not), the setting makes both B and leaves 95; without it
        // only the 2 is B and 98 is left. With no such deduction the installment stays at 100.
        if (fark) {
            taksit.TUTAR -= toplam;
            if (Dovizli)
                taksit.DOVIZTUTAR -= dovizToplam;
        } else if (dusulenVar) {
            taksit.TUTAR -= dusulen;
            if (Dovizli)
                taksit.DOVIZTUTAR -= dovizDusulen;
        }
    } catch (const std::exception& cause) {
        RaiseStep("Kesinti kayıtları oluşturulamadı!...", cause);
    }
}

} // namespace documents
