// VAT withholding of a document, per document from its share or per line from each line's code, and the VAT
// exemption of stock groups against their limits.
#include "core/binary_tree.h"
#include "core/number_helpers.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_text.h"
#include "documents/lines/document.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/lines.h"
#include "documents/lines/tax_rules.h"
#include "platform/number_text.h"

#include <algorithm>

namespace documents {

namespace {

// Section name passed to PrgParamBool for the switches read in this code.
const QString Fatura = QStringLiteral("FATURA");
// A line whose EKBILGI2 holds exactly this text gets no withholding, even with a valid code. The
// dotted capital İ is part of the match.
const QString NoWithholding = QStringLiteral("TEVKİFATYOK");
// The definition in FAT_ALTM2_TANIM that marks extra cost 2, Fat_AltM[1], as the withheld VAT.
const QString WithholdingCost = QStringLiteral("TEVKİFAT");

// Cuts the text to size - 1 bytes of UTF-8 and fills the rest with zeros, so the target is always
// terminated: "ABCDE" into 4 bytes gives "ABC" and a zero.
void CopyText(char* target, std::size_t size, const QString& text)
{
    const QByteArray bytes = text.toUtf8().left(static_cast<int>(size - 1));
    std::fill(target, target + size, '\0');
    std::copy(bytes.begin(), bytes.end(), target);
}

// The withheld share of Pay/Payda. A share of 0, or a divisor of 0, is the share 9/10.
double Share(double Pay, double Payda)
{
    if (Pay == 0 || Payda == 0)
        return 9.0 / 10.0;
    return Pay / Payda;
}

// The withholding code of the line, when TevkifatQ knows it and it is valid on Tarih; Q stands on its row.
bool ValidCode(data::TXQuery* Q, const QString& Kod, platform::TDateTime Tarih)
{
    // FindKey moves the cursor, and SatirTevkifati reads PAY, PAYDA and I_YEDEK3 from the row it
    // leaves.
    if (!Q || Kod.isEmpty() || !Q->Active() || !Q->FindKey({Kod}))
        return false;
    const data::TXField* end = Q->FindField(QStringLiteral("D_YEDEK7"));
    // A missing column or a null date leaves the code without an end.
    if (end && !end->IsNull()) {
        const platform::TDateTime last = end->AsDateTime();
        const bool noEnd = last.Value() == platform::TDateTime::ZeroValue ||
                           last.Value() == platform::TDateTime::EmptyValue ||
                           last.Value() == platform::TDateTime::ServerEmptyValue;
        // The end itself is already outside: a code ending on 31 March covers a line of 30 March
        // but not one of 31 March.
        if (!noEnd && last.Value() <= Tarih.Value())
            return false;
    }
    return true;
}

// Keeps one record per rate. The account is looked up only when the rate first appears; later
// amounts are added to that record. Amounts arrive already negative.
void AddKdvRecord(core::TRecordTree& tree, double rate, double amount)
{
    const QString key = TGnlFat::TevkifatKdvKey(rate);
    if (tree.FindRecord(key)) {
        static_cast<TTevkifatKdvDetay*>(tree.CurrentRecord())->Tutar += amount;
        return;
    }
    TTevkifatKdvDetay rec;
    rec.Tutar = amount;
    rec.Kdv = rate;
    QString account;
    TevkifatKdvAlisHesabi(account, rate);
    CopyText(rec.MuhKod, sizeof rec.MuhKod, account);
    tree.AddRecord(key, &rec);
}

// The cast is unchecked, so Rec must be the type the tree was filled with.
template <class Rec, class F>
void EachRecord(core::TRecordTree& tree, F&& f)
{
    for (int i = 0; i < tree.Count(); ++i)
        if (tree.GetNode(i))
            f(*static_cast<Rec*>(tree.GetRecords(i)));
}

// The withheld VAT of each rate of the VAT table at Share; the first record takes what the rounded records miss
// of extra cost 2 (rounded before it is tested: 100.10 + 18.02 - 118.12 is not 0 in binary).
void PerRate(TGnlFat& fat, double share)
{
    core::TRecordTree& tree = *fat.TevkifatKdvTop;
    // Slots with rate 0 are unused or carry no VAT to withhold, and two slots of the same rate end
    // up in one record.
    for (const TKdvDetay& slot : fat.Ust.KDVDetay)
        if (slot.Oran != 0)
            AddKdvRecord(tree, slot.Oran, -fat.TutarYuvarla(share * slot.Deger));
    double sum = 0;
    EachRecord<TTevkifatKdvDetay>(tree, [&](const TTevkifatKdvDetay& r) { sum += r.Tutar; });
    // Fat_AltM[1] must be set before this. With a share of 2/3 and VAT of 10.00 at two rates, the
    // records are -6.67 each, the total is -13.33, and the rest of 0.01 turns the first into
    // -6.66.
    const double rest = fat.TutarYuvarla(fat.Ust.Fat_AltM[1] - sum);
    if (rest != 0 && tree.Count() > 0)
        static_cast<TTevkifatKdvDetay*>(tree.GetRecords(0))->Tutar += rest;
}

} // namespace

// The rate's text is the key, so equal rates from different slots or lines meet in one record.
QString TGnlFat::TevkifatKdvKey(double Oran)
{
    return platform::FloatToStr(Oran);
}

// The parameters give the default share, a row found for the document's code Kod2 replaces it, and
// a Pay of 0 from either source becomes 9/10. A Payda of 0 beside a nonzero Pay is passed on as it
// is; Share turns it into 9/10.
void TGnlFat::TevkifatOraniBul(std::int32_t& Pay, std::int32_t& Payda)
{
    Pay = Prm.TevkifatOraniPay;
    Payda = Prm.TevkifatOraniPayda;
    if (!Ust.Kod2.isNull() && Ust.Kod2 != u' ') {
        data::TXQuery q;
        q.RecSQL(core::Sql("SELECT PAY,PAYDA FROM TEVKIFATKOD{nolock}WHERE OZELKOD={code}",
                           {{"nolock", data::NoLockHint()}, {"code", core::Trnk(QString(Ust.Kod2))}}));
        if (!q.Eof()) {
            Pay = static_cast<std::int32_t>(q.Fields(0).AsInteger());
            Payda = static_cast<std::int32_t>(q.Fields(1).AsInteger());
        }
    }
    if (Pay == 0) {
        Pay = 9;
        Payda = 10;
    }
}

// Rebuilds only the records per rate, against the Fat_AltM[1] already on the document; it does not
// compute that total. With the parameter off, the records stay cleared.
void TGnlFat::TevkifatKDVDetayOlustur()
{
    std::int32_t pay = 0;
    std::int32_t payda = 0;
    TevkifatOraniBul(pay, payda);
    TevkifatKdvTop->Clear();
    if (Prm.TEV_KDV_KOD_DEGIS != u'E')
        return;
    PerRate(*this, Share(pay, payda));
}

// Sets Fat_AltM[1] to the withheld VAT as a negative amount. Per line, it sums what SatirTevkifati
// has collected, so that must have run for the lines first; per document, it computes the share of
// the whole VAT itself.
void TGnlFat::TevkifatOlustur(bool Sifirla)
{
    const bool perLine = SatirBaziTevkifatVar();
    double base = 0;
    if (!perLine) {
        base = Ust.GenelToplam;
    } else {
        for (const TGnlKalem* k : FGnlKalemler->YedKlmList())
            if (ValidCode(TevkifatQ.get(), k->TDKod2, k->STra_TAR))
                base += TGnlKalemler::GCMFMik(*k) * k->STra_NF * (1 + k->STra_KDV / 100) - k->ToplamIsk;
    }

    // Below the limit only the totals go, and the lines keep their codes, so a later run can
    // withhold again once the amount has grown. Sifirla also wipes the codes and amounts from both
    // line lists.
    if (Sifirla || TevkifatLimitAltinda(base)) {
        Ust.Fat_AltM[1] = 0;
        TevkifatTop->Clear();
        TevkifatKdvTop->Clear();
        if (Sifirla)
            for (TKalemListesi* list : {&FGnlKalemler->KlmList(), &FGnlKalemler->YedKlmList()})
                for (TGnlKalem* k : *list) {
                    k->TDKod2.clear();
                    k->KalemDetay.STHAR_TEVKIFAT = 0;
                }
        return;
    }

    if (perLine) {
        // The trees must not be cleared on this path, since their records are the source of the
        // sum.
        double sum = 0;
        EachRecord<TTevkifatDetay>(*TevkifatTop, [&](const TTevkifatDetay& r) { sum += r.Tutar; });
        Ust.Fat_AltM[1] = sum;
        return;
    }

    TevkifatTop->Clear();
    TevkifatKdvTop->Clear();
    std::int32_t pay = 0;
    std::int32_t payda = 0;
    TevkifatOraniBul(pay, payda);
    const double share = Share(pay, payda);
    // VAT of 200.00 at 9/10 gives -180.00. PerRate matches its records to this value, so it has to
    // be set first.
    Ust.Fat_AltM[1] = -TutarYuvarla(share * Ust.KDV);
    if (Prm.TEV_KDV_KOD_DEGIS != u'E')
        return;
    PerRate(*this, share);
}

// V is the amount the share is taken of. Each call adds to the totals, so running a line again
// without clearing the trees counts it twice, while STHAR_TEVKIFAT is simply overwritten.
void TGnlFat::SatirTevkifati(TGnlKalem& Kalem, double V)
{
    if (Kalem.KalemDetay.EKBILGI2 == NoWithholding || Kalem.TDKod2.isEmpty())
        return;
    data::TXQuery* q = TevkifatQ.get();
    if (!ValidCode(q, Kalem.TDKod2, Kalem.STra_TAR))
        return;
    std::array<double, 6>& kept = Kalem.KalemDetay.F_YEDEK;
    double w;
    // The share stored on the line wins over the code's row, so a later change of the row does not
    // alter the line: kept 7 and 10 with V = 100 give -70. If either number is 0, the row is read
    // again.
    if (kept[0] != 0 && kept[1] != 0) {
        w = -(V * kept[0] / kept[1]);
    } else {
        const double pay = q->FieldByName(QStringLiteral("PAY")).AsFloat();
        const double payda = q->FieldByName(QStringLiteral("PAYDA")).AsFloat();
        w = -(V * Share(pay, payda));
        kept[0] = pay;
        kept[1] = payda;
    }
    Kalem.KalemDetay.STHAR_TEVKIFAT = w;
    if (TevkifatTop->FindRecord(Kalem.TDKod2)) {
        static_cast<TTevkifatDetay*>(TevkifatTop->CurrentRecord())->Tutar += w;
    } else {
        TTevkifatDetay rec;
        CopyText(rec.TDKod2, sizeof rec.TDKod2, Kalem.TDKod2);
        rec.Tutar = w;
        rec.TevkifatKod = static_cast<std::int32_t>(q->FieldByName(QStringLiteral("I_YEDEK3")).AsInteger());
        TevkifatTop->AddRecord(Kalem.TDKod2, &rec);
    }
    // A zero amount still has its record per code above, but opens none per rate.
    if (Prm.TEV_KDV_KOD_DEGIS == u'E' && w != 0)
        AddKdvRecord(*TevkifatKdvTop, Kalem.STra_KDV, w);
}

// Takes code and date from the current line but quantity, price and discount from its reserve line
// at the same index. It clears the collected totals and leaves Fat_AltM[1] and the line codes
// alone.
void TGnlFat::TevkifatLimitiUygula()
{
    double base = 0;
    for (int i = 0; i < FGnlKalemler->KalemAdedi(); ++i) {
        const TGnlKalem& current = *FGnlKalemler->GetKalem(i);
        const TGnlKalem& k = *FGnlKalemler->GetYedekKalem(i);
        if (!ValidCode(TevkifatQ.get(), current.TDKod2, current.STra_TAR))
            continue;
        const double q = TGnlKalemler::GCMFMik(k);
        // Ten pieces at 100 with 20 percent VAT and a discount of 50 add 1000 + 200 - 50 = 1150.
        base += q * k.STra_NF + q * k.STra_NF * k.STra_KDV / 100 - k.ToplamIsk;
    }
    if (TevkifatLimitAltinda(base)) {
        TevkifatTop->Clear();
        if (SatirBaziTevkifatVar())
            TevkifatKdvTop->Clear();
    }
}

// With the switch TEVKIFATCARIBAZINDA on, the customer's own field can overrule the amount limit
// in either direction.
bool TGnlFat::TevkifatLimitAltinda(double Tutar) const
{
    // A limit of 0 means no limit, and an amount equal to the limit is not under it.
    const bool under = Prm.FAT_ALT_LIMIT != 0 && Tutar < Prm.FAT_ALT_LIMIT;
    if (!core::PrgParamBool(Fatura, QStringLiteral("TEVKIFATCARIBAZINDA")))
        return under;
    const TCariMas& c = Ust.Cari;
    const std::array<const QString*, 8> fields{&c.kull1s, &c.kull2s, &c.kull3s, &c.kull4s,
                                               &c.kull5s, &c.kull6s, &c.kull7s, &c.kull8s};
    bool ok = false;
    // The setting must be a number from 1 to 8, picking kull1s to kull8s; anything else leaves the
    // value empty and the amount decides.
    const int which = TevkifatCariSahasi().toInt(&ok);
    const QString value = ok && which >= 1 && which <= 8 ? fields[which - 1]->trimmed() : QString();
    if (value == QLatin1String("E"))
        return false;
    // Answering "under the limit" makes the callers drop the withholding whatever the amount, even
    // when no limit is set.
    if (value == QLatin1String("H"))
        return true;
    return under;
}

// Can hold only once Fat_AltM[1] is filled, so it is meaningful after TevkifatOlustur. Its twin
// below differs only in the accounting type, K instead of C.
bool TGnlFat::TevkivatCOzelPrmVarMi() const
{
    return Prm.FAT_ALTM2_VARMI == u'E' && Prm.FAT_ALTM2_TANIM == WithholdingCost &&
           TevkifatMuhasebeTipi() == QLatin1String("C") && Ust.Fat_AltM[1] != 0;
}

bool TGnlFat::TevkivatKOzelPrmVarMi() const
{
    return Prm.FAT_ALTM2_VARMI == u'E' && Prm.FAT_ALTM2_TANIM == WithholdingCost &&
           TevkifatMuhasebeTipi() == QLatin1String("K") && Ust.Fat_AltM[1] != 0;
}

QString TGnlFat::KdvIstisnaKodu(const TGnlKalem& Kalem) const
{
    if (!core::PrgParamBool(Fatura, QStringLiteral("KDVISTISNASAHA")))
        return {};
    const QString column = KdvIstisnaSahasi();
    // KOD3 picks STOK_KOD[2]; a column other than KOD1 to KOD5 falls through to the group code.
    for (int i = 1; i <= 5; ++i)
        if (column == QStringLiteral("KOD%1").arg(i))
            return Kalem.STOK_KOD[static_cast<std::size_t>(i - 1)];
    return Kalem.STOK_GRKOD;
}

// The rate is ignored, so goods of one code share one record and one limit whatever their VAT
// rates.
QString TGnlFat::KdvIstisnaKey(const QString& Kod, double /*Oran*/)
{
    return Kod;
}

// Sets the VAT of lines to 0 when their group's net total passes its limit, and gives the stock
// card's rate back when the total is within it again. Rates are written to both the current and
// the reserve line so that the two stay equal.
void TGnlFat::KdvIstisnaKontrol(bool IlkAtama, bool KosulVar)
{
    if (Ust.Tipi == TFatTip::ftIhracat || !KdvTop)
        return;
    bool changed = false;
    for (int i = 0; i < FGnlKalemler->KalemAdedi(); ++i) {
        TGnlKalem& k = *FGnlKalemler->GetYedekKalem(i);
        TGnlKalem& current = *FGnlKalemler->GetKalem(i);
        const QString key = KdvIstisnaKey(KdvIstisnaKodu(k), k.STra_KDV);
        if (!KdvTop->FindRecord(key))
            continue;
        const TKdvOzelRec group = *static_cast<const TKdvOzelRec*>(KdvTop->CurrentRecord());
        const QString limitText = KdvIstisnaLimiti(key);
        if (limitText.isEmpty())
            continue;
        const double limit = core::VrnStrToFloat(limitText);
        // With a limit of 1000, a net total of 1200 and VAT of 240, the rate becomes 0. Once the
        // group's VAT is 0, neither branch applies while the net stays above 1000. A net of
        // exactly 1000 is still within the limit.
        if (limit < group.NetToplam && group.KdvToplami > 0) {
            k.STra_KDV = 0;
            current.STra_KDV = 0;
            changed = true;
        } else if (limit >= group.NetToplam && group.KdvToplami == 0) {
            data::TXQuery q;
            q.RecSQL(core::Sql("Select Kdv_Orani,ALIS_KDV_KODU From Stsabit where stok_kodu = {code}",
                               {{"code", core::Trnk(k.STra_KOD)}}));
            if (q.Eof())
                continue;
            const double rate =
                q.FieldByName(Satismi() ? QStringLiteral("KDV_ORANI") : QStringLiteral("ALIS_KDV_KODU")).AsFloat();
            k.STra_KDV = rate;
            current.STra_KDV = rate;
            // Goods whose card rate is 0 change nothing; counting them would rebuild the totals on
            // every call.
            if (rate != 0)
                changed = true;
        }
    }
    // Rebuilding waits until the loop is done, because KdvTop holds the group totals the remaining
    // lines are judged by.
    if (changed) {
        KdvTop->Clear();
        ToplamOlustur(IlkAtama, KosulVar, nullptr);
    }
}

} // namespace documents
