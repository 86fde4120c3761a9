// The due dates of a document: its groups per payment days and project, the grand total spread over them, the
// average payment days and the rows of FatuVade.
#include "core/binary_tree.h"
#include "core/number_helpers.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/text_helpers.h"
#include "data/query.h"
#include "documents/lines/document.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "documents/posting/posting_run.h"
#include "documents/posting/totals_math.h"
#include "forms/lookup_helpers.h"
#include "platform/date_text.h"

#include <algorithm>

namespace documents {

namespace {

// Keeps a document's due dates as groups in VadeTop, each with a day count, a project and an
// amount. The groups come from the document's lines, from a split by risk limit or from a given
// list, and each of these sources empties the tree first. VadeBolumleriDagit then scales existing
// groups to the grand total, so it has to follow the step that fills them. The average payment
// days are read from the header's instalments or from the groups, and separate functions delete
// and write the FatuVade rows.
void CopyText(char* target, std::size_t size, const QString& text)
{
    // The limit counts UTF-8 bytes, not characters, and leaves one for the closing zero; size must
    // therefore be at least 1.
    const QByteArray bytes = text.toUtf8().left(static_cast<int>(size - 1));
    std::fill(target, target + size, '\0');
    std::copy(bytes.begin(), bytes.end(), target);
}

// Skips empty nodes and hands out the stored record itself, so a callback that takes a reference
// changes the tree in place.
template <class F>
void EachGroup(core::TRecordTree& tree, F&& f)
{
    for (int i = 0; i < tree.Count(); ++i)
        if (tree.GetNode(i))
            f(*static_cast<TVadeProje*>(tree.GetRecords(i)));
}

// Used both when the groups are summed and when the total is chosen; the two must agree or tax
// would be spread over groups built without it.
bool ExportWithoutTax(const TGnlFat& fat)
{
    const int exportKind = static_cast<int>(fat.Ust.Exporttype);
    return fat.IhracatFaturasiMi() && (exportKind == 5 || exportKind == 8);
}

} // namespace

// Days are filled to 3 characters and the project to 15, so that the two parts do not run
// together. Every search and insert must build its key here.
QString TGnlFat::VadeProjeKey(std::int32_t OdeGun, const QString& ProjeKodu)
{
    return core::KarakterDoldur(QString::number(OdeGun), 3, u'0') + core::KarakterDoldur(ProjeKodu, 15, u' ');
}

void TGnlFat::VadeGruplariOlustur()
{
    VadeTop->Clear();
    const bool export58 = ExportWithoutTax(*this);
    for (int i = 0; i < FGnlKalemler->KalemAdedi(); ++i) {
        const TGnlKalem& k = *FGnlKalemler->GetYedekKalem(i);
        const TGnlKalem& current = *FGnlKalemler->GetKalem(i);
        const QString key = VadeProjeKey(k.STra_ODEGUN, k.ProjeKodu);
        // A successful search also sets CurrentRecord, which is used further down; no other search
        // may come between.
        const bool exists = VadeTop->FindRecord(key);
        // Quantities are read from GetKalem, prices and rates from GetYedekKalem.
        const double quantity = exists ? current.STra_GCMIK + current.STra_MALFISK : TGnlKalemler::GCMFMik(current);
        const double r = k.STra_KDV;
        // An amount line takes no quantity: 100 with 20% VAT gives 120. An ordinary line with
        // price 10, quantity 5 and 20% VAT gives 60 when there is no Stra_Otv, and the tax-free
        // export case gives 50.
        double amount;
        if (TutarKalemiMi(k))
            amount = (k.STra_NF + k.Stra_Otv) * (1 + r / 100);
        else if (export58)
            amount = quantity * k.STra_NF;
        else
            amount = (k.STra_NF + k.Stra_Otv) * quantity * (1 + r / 100);
        if (exists) {
            static_cast<TVadeProje*>(VadeTop->CurrentRecord())->Tutar += amount;
        } else {
            TVadeProje rec;
            rec.VadeGunu = k.STra_ODEGUN;
            CopyText(rec.ProjeKodu, sizeof rec.ProjeKodu, k.ProjeKodu);
            rec.Tutar = amount;
            VadeTop->AddRecord(key, &rec);
        }
    }
}

// Scales the groups in proportion so that together they give the grand total, with the rounding
// rest placed in one group.
void TGnlFat::VadeBolumleriDagit()
{
    double sum = 0;
    EachGroup(*VadeTop, [&](const TVadeProje& g) { sum += g.Tutar; });
    // With no positive sum there is no proportion to work with, so the groups stay as they are.
    if (!(sum > 0))
        return;
    // For these exports both taxes are taken off the total, as the groups hold none.
    const double total = ExportWithoutTax(*this) ? Ust.GenelToplam - Ust.OTV - Ust.KDV : Ust.GenelToplam;
    EachGroup(*VadeTop, [&](TVadeProje& g) {
        // Groups at 0 or below keep their amount; they still count in both sums, so the rest below
        // makes up for them.
        if (g.Tutar > 0)
            g.Tutar = TutarYuvarla(total / sum * g.Tutar);
    });
    double spread = 0;
    EachGroup(*VadeTop, [&](const TVadeProje& g) { spread += g.Tutar; });
    // Rounded to the amount decimals before it is tested, so that a sum that is whole in decimals counts as 0.
    const double rest = TutarYuvarla(total - spread);
    bool given = false;
    EachGroup(*VadeTop, [&](TVadeProje& g) {
        // Only the first positive group takes the rest; giving it to more than one would miss the
        // total again.
        if (!given && g.Tutar > 0) {
            g.Tutar = TutarYuvarla(g.Tutar + rest);
            given = true;
        }
    });
}

namespace {

// Keeps the outside due-date window closed while due dates are looked up.
class VadePenceresiKapali {
public:
    VadePenceresiKapali() { forms::VadePenceresiniGosterCagir(0); }
    // As a destructor it also runs when a look-up throws, so the window is switched on again in
    // that case too.
    ~VadePenceresiKapali() { forms::VadePenceresiniGosterCagir(1); }
    VadePenceresiKapali(const VadePenceresiKapali&) = delete;
    VadePenceresiKapali& operator=(const VadePenceresiKapali&) = delete;
};

} // namespace

// Replaces the groups by at most two, both on the header's project. Does nothing unless
// RiskAsanlariVadele says so.
void TGnlFat::RiskVadeBolumle()
{
    if (!RiskAsanlariVadele())
        return;
    std::int32_t g1 = 0;
    std::int32_t g2 = 0;
    {
        const VadePenceresiKapali closed;
        const platform::TDateTime start = Ust.Tarih.AddDays(Ust.OdemeGunu);
        // Both day counts are measured from the document date: g1 from the normal payment days, g2
        // from a start that lies ArtiVade days later.
        g1 = GunKes(forms::VadeBulCagir(Ust.Cari.Kod, 0, start).Value() - Ust.Tarih.Value());
        g2 = GunKes(forms::VadeBulCagir(Ust.Cari.Kod, 0, start.AddDays(Ust.RiskYapisi.ArtiVade)).Value() -
                    Ust.Tarih.Value());
    }
    VadeTop->Clear();
    auto receive = [&](std::int32_t days, double amount) {
        const QString key = VadeProjeKey(days, Ust.Proje_Kodu);
        // Both look-ups may give the same day; the amounts then join in one group.
        if (VadeTop->FindRecord(key)) {
            static_cast<TVadeProje*>(VadeTop->CurrentRecord())->Tutar += amount;
            return;
        }
        TVadeProje rec;
        rec.VadeGunu = days;
        CopyText(rec.ProjeKodu, sizeof rec.ProjeKodu, Ust.Proje_Kodu);
        rec.Tutar = amount;
        VadeTop->AddRecord(key, &rec);
    };
    const double headroom = Ust.RiskYapisi.RiskDegeri;
    // With a total of 1000 and a limit of 300, 300 goes to g2 and 700 to g1. A total of 200 goes
    // to g2 whole. If both are equal, g1 receives 0.
    if (Ust.GenelToplam >= headroom) {
        receive(g2, headroom);
        receive(g1, Ust.GenelToplam - headroom);
    } else {
        receive(g2, Ust.GenelToplam);
    }
}

void TGnlFat::VadeTopAktar(const std::vector<TVadeGiris>& L)
{
    VadeTop->Clear();
    for (std::size_t i = 0; i < L.size(); ++i) {
        const platform::TDateTime date = platform::StrToDate(L[i].Tarih);
        TVadeProje rec;
        // Days are counted from the document date, so an earlier date gives a negative number.
        rec.VadeGunu = GunKes(date.Value() - Ust.Tarih.Value());
        CopyText(rec.ProjeKodu, sizeof rec.ProjeKodu, Ust.Proje_Kodu);
        rec.Tutar = L[i].Tutar;
        // The key holds the position in the list instead of the days, so two entries with the same
        // date stay separate groups.
        const QString key = VadeProjeKey(static_cast<std::int32_t>(i), Ust.Proje_Kodu);
        VadeTop->FindRecord(key);
        VadeTop->AddRecord(key, &rec);
    }
}

double TGnlFat::BolorToplam() const
{
    double total = 0;
    for (double amount : Ust.Bolor)
        total += amount;
    return total;
}

// Weights each day count by its amount. The header's instalments are used when the first one is
// filled, otherwise the groups; either of the two parameters switches the average off.
std::int32_t TGnlFat::OrtalamaVadeGunu() const
{
    if (Prm.vade_gun == u'E' || Prm.vade_tar == u'E')
        return 0;
    double weighted = 0;
    double divisor = 0;
    if (Ust.Bolor[0] != 0) {
        for (int i = 0; i < VadeBolumSayisi; ++i)
            if (Ust.Bolor[i] != 0)
                weighted += Ust.Bolor[i] * Ust.Gunler[i];
        divisor = BolorToplam();
    } else {
        EachGroup(*VadeTop, [&](const TVadeProje& g) {
            // Groups at 0 or below are left out of both the weights and the divisor.
            if (g.Tutar > 0) {
                weighted += g.VadeGunu * g.Tutar;
                divisor += g.Tutar;
            }
        });
    }
    // Covers a document without groups and instalments that cancel each other out.
    if (divisor == 0)
        return 0;
    // 1000 at 30 days and 3000 at 60 days average 52.5; 0.5 is added before GunKes makes it a
    // whole number of days.
    return GunKes(weighted / divisor + 0.5);
}

// Removes every row of the document whatever its SiraNo, while FatuVadeInsert replaces a single
// one.
void RemoveDueRows(data::TXQuery& Q, const TUstBilgiler& H)
{
    Q.Execute(core::Sql(R"(Delete From FatuVade Where sube_kodu = {branch} and FKod = {kind} and FatIrsNo = {number}
and CKod = {customer})",
                        {{"branch", QString::number(H.Sube)},
                         {"kind", core::Trnk(QString(AltFatKodu(H.FtIrSip)))},
                         {"number", core::Trnk(H.FatIrs_No)},
                         {"customer", core::Trnk(H.Cari.Kod)}}));
}

// Deletes and then inserts, so writing the same SiraNo again replaces the row instead of adding a
// second. It starts no transaction of its own; both statements run on the caller's query.
bool TGnlFat::FatuVadeInsert(data::TXQuery& Q, const TFatuVade& FatuVade, bool KarsiUste)
{
    // The row is deleted under the key it is written with, so that a counterpart's row never removes the
    // document's own.
    const TUstBilgiler header = KarsiUste ? KarsiUst() : Ust;
    const QString kod = QString(AltFatKodu(header.FtIrSip));
    try {
        Q.Execute(core::Sql(R"(Delete From FatuVade Where sube_kodu = {branch} and FKod = {kind} and FatIrsNo = {number}
and CKod = {customer} and SiraNo = {row})",
                            {{"branch", QString::number(header.Sube)},
                             {"kind", core::Trnk(kod)},
                             {"number", core::Trnk(header.FatIrs_No)},
                             {"customer", core::Trnk(header.Cari.Kod)},
                             {"row", QString::number(FatuVade.SiraNo)}}));
        // The currency amount is stored in the column F_Yedek1.
        Q.Execute(core::Sql(
            R"(Insert Into FatuVade (Sube_Kodu,FKod,FatirsNo,CKod,SiraNo,OdemeGunu,Oran,Tutar,Rapor_Kodu,Proje_Kodu,F_Yedek1)
Values ({branch},{kind},{number},{customer},{row},{days},{rate},{amount},{report},{project},{currency}))",
            {{"branch", QString::number(header.Sube)},
             {"kind", core::Trnk(kod)},
             {"number", core::Trnk(header.FatIrs_No)},
             {"customer", core::Trnk(header.Cari.Kod)},
             {"row", QString::number(FatuVade.SiraNo)},
             {"days", QString::number(FatuVade.OdemeGun)},
             {"rate", core::DBFloatStr(FatuVade.Oran)},
             {"amount", core::DBFloatStr(FatuVade.Tutar)},
             {"report", core::Trnk(FatuVade.RaporKod)},
             {"project", core::Trnk(FatuVade.PrjKod)},
             {"currency", core::DBFloatStr(FatuVade.DovTutar)}}));
        return true;
    } catch (const platform::Exception&) {
        // The error is reported only when a form exists, so callers must look at the result. Other
        // exception types pass through.
        if (FHata)
            FHata->EkleOK(false, &Q, {}, {});
        return false;
    }
}

} // namespace documents
