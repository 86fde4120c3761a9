/*
 * Keeps a document's lines in two lists of owned pointers, the current lines and a backup, and
 * does the adding, deleting, sorting, comparing and totalling on them. A line enters through
 * KalemEkleDuzelt, which completes its texts, lets a handler object and then stores a copy;
 * KalemSil takes it out again under similar checks. KalemBackUp and KalemReStore copy whole lists
 * in either direction, so pointers into the overwritten list die with it. Amounts build on GCMFMik
 * and are rounded per line before they are summed. OrtVadeGun works on the backup list, so a
 * backup has to be taken before it is asked.
 */
#include "documents/lines/lines.h"

#include "core/binary_tree.h"
#include "core/number_helpers.h"
#include "core/profiler.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "core/text_helpers.h"
#include "data/query.h"
#include "data/query_text.h"
#include "documents/lines/document.h"
#include "documents/lines/document_lookups.h"
#include "documents/lines/information_form.h"
#include "documents/lines/line_lookup.h"
#include "erp/erp_session.h"
#include "platform/date_text.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace documents {

namespace {

const QString CrLf = QStringLiteral("\r\n");
// Longest depot name kept in GidecekDepoIsim, in characters; longer names are cut.
constexpr int GidecekDepoIsimUzunluk = 20;
// Longest configuration text kept in YapAcik, in characters.
constexpr int YapAcikUzunluk = 50;

// Null when the current session is of another type, so callers test the result before using it.
erp::TG_VClass* ErpSession()
{
    return dynamic_cast<erp::TG_VClass*>(core::CurrentG_V());
}

// Without an ERP session the answer is no.
bool MixedParcels()
{
    const auto* session = ErpSession();
    return session && session->Karma_Koli_Uygulamasi() == u'E';
}

// Doubles are equal only when their bits are.
bool SameBits(double a, double b)
{
    // Unlike ==, this tells 0.0 from -0.0 and finds a NaN equal to a NaN with the same bits.
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
bool SameBits(platform::TDateTime a, platform::TDateTime b)
{
    return SameBits(a.Value(), b.Value());
}
template <class T>
bool SameBits(const T& a, const T& b)
{
    return a == b;
}
// Goes element by element so that arrays of doubles or dates get the bit test too; without this
// overload the generic one would fall back on the array's own ==.
template <class T, std::size_t N>
bool SameBits(const std::array<T, N>& a, const std::array<T, N>& b)
{
    for (std::size_t i = 0; i < N; ++i)
        if (!SameBits(a[i], b[i]))
            return false;
    return true;
}

// The leading fields of a line from STra_KOD to ProjeKodu, in their order.
bool SameUpToProjeKodu(const TGnlKalem& a, const TGnlKalem& b)
{
    // A double that differs in its last bit is enough to make two lines differ: 0.1 + 0.2 does not
    // match 0.3 here. KalemlerEsitmiKumule is the comparison that rounds prices first.
    return SameBits(a.STra_KOD, b.STra_KOD) && SameBits(a.STra_FATIRSNO, b.STra_FATIRSNO) &&
           SameBits(a.STra_GCMIK, b.STra_GCMIK) && SameBits(a.STra_GCMIK2, b.STra_GCMIK2) &&
           SameBits(a.CEVRIM, b.CEVRIM) && SameBits(a.STra_TAR, b.STra_TAR) && SameBits(a.STra_NF, b.STra_NF) &&
           SameBits(a.STra_BF, b.STra_BF) && SameBits(a.STra_IAF, b.STra_IAF) && SameBits(a.STra_KDV, b.STra_KDV) &&
           SameBits(a.STra_SatIsk, b.STra_SatIsk) && SameBits(a.STra_SatIsk2, b.STra_SatIsk2) &&
           SameBits(a.STra_MALFISK, b.STra_MALFISK) && SameBits(a.STra_HTUR, b.STra_HTUR) &&
           SameBits(a.STra_DOVTIP, b.STra_DOVTIP) && SameBits(a.PROMASYON_KODU, b.PROMASYON_KODU) &&
           SameBits(a.STra_DOVFIAT, b.STra_DOVFIAT) && SameBits(a.STra_ODEGUN, b.STra_ODEGUN) &&
           SameBits(a.STra_KOD1, b.STra_KOD1) && SameBits(a.STra_KOD2, b.STra_KOD2) &&
           SameBits(a.STra_SIPNUM, b.STra_SIPNUM) && SameBits(a.STra_SIP_TURU, b.STra_SIP_TURU) &&
           SameBits(a.Plasiyer_Kodu, b.Plasiyer_Kodu) && SameBits(a.Ekalanneden, b.Ekalanneden) &&
           SameBits(a.Ekalan, b.Ekalan) && SameBits(a.Ekalan1, b.Ekalan1) && SameBits(a.Stra_Otv, b.Stra_Otv) &&
           SameBits(a.Redneden, b.Redneden) && SameBits(a.Sira, b.Sira) && SameBits(a.STra_SIPKONT, b.STra_SIPKONT) &&
           SameBits(a.Ambarkabulno, b.Ambarkabulno) && SameBits(a.Firmadovtip, b.Firmadovtip) &&
           SameBits(a.Firmadovtut, b.Firmadovtut) && SameBits(a.Firmadovmal, b.Firmadovmal) &&
           SameBits(a.Update_kodu, b.Update_kodu) && SameBits(a.Irsaliyeno, b.Irsaliyeno) &&
           SameBits(a.Irsaliyetar, b.Irsaliyetar) && SameBits(a.Stra_KosulK, b.Stra_KosulK) &&
           SameBits(a.Ecza_fat_tip, b.Ecza_fat_tip) && SameBits(a.STra_testar, b.STra_testar) &&
           SameBits(a.Olcubr, b.Olcubr) && SameBits(a.Vadetar, b.Vadetar) && SameBits(a.Listeno, b.Listeno) &&
           SameBits(a.BaglantiNo, b.BaglantiNo) && SameBits(a.BrCevrim, b.BrCevrim) && SameBits(a.Yed_Bf, b.Yed_Bf) &&
           SameBits(a.STra_BGTIP, b.STra_BGTIP) && SameBits(a.MuhasebeKodu, b.MuhasebeKodu) &&
           SameBits(a.ReferansKodu, b.ReferansKodu) && SameBits(a.C_Yedek6, b.C_Yedek6) &&
           SameBits(a.ProjeKodu, b.ProjeKodu);
}

// ... and on to Stra_Exporttype.
bool SameUpToExporttype(const TGnlKalem& a, const TGnlKalem& b)
{
    // Builds on the shorter comparison, so a field added there counts in both.
    return SameUpToProjeKodu(a, b) && SameBits(a.STra_FTIRSIP, b.STra_FTIRSIP) &&
           SameBits(a.STra_CARI_KOD, b.STra_CARI_KOD) && SameBits(a.STra_GC, b.STra_GC) &&
           SameBits(a.DEPO_KODU, b.DEPO_KODU) && SameBits(a.Gir_Depo_Kodu, b.Gir_Depo_Kodu) &&
           SameBits(a.STra_ACIK, b.STra_ACIK) && SameBits(a.Stra_OnayTipi, b.Stra_OnayTipi) &&
           SameBits(a.Stra_OnayNum, b.Stra_OnayNum) && SameBits(a.Stra_SubeKodu, b.Stra_SubeKodu) &&
           SameBits(a.Stok_IsletmeKod, b.Stok_IsletmeKod) && SameBits(a.Stok_SubeKod, b.Stok_SubeKod) &&
           SameBits(a.Stra_Exporttype, b.Stra_Exporttype);
}

// The blank of a one-character field counts as a space.
QChar Blank(QChar c)
{
    return c.isNull() ? QChar(u' ') : c;
}

// ---- sorting

// The kind a parameter sort takes from the order kind character.
TSiralamaTipi KindOfParameter(QChar turu)
{
    switch (turu.unicode()) {
    case u'1': return TSiralamaTipi::stKullS1;
    case u'2': return TSiralamaTipi::stKosulKodu;
    case u'3': return TSiralamaTipi::stIskMuaf;
    case u'4': return TSiralamaTipi::stKodTesTar;
    case u'5': return TSiralamaTipi::stEkalan;
    case u'D': return TSiralamaTipi::stKod2;
    // Two characters share the stock code order.
    case u'I':
    case u'K': return TSiralamaTipi::stStokKodu;
    case u'L': return TSiralamaTipi::stKdV;
    case u'M': return TSiralamaTipi::stManuelSirala;
    case u'O': return TSiralamaTipi::stKod1;
    case u'P': return TSiralamaTipi::stDepoStokAdi;
    case u'R': return TSiralamaTipi::stGrupKodu;
    case u'T': return TSiralamaTipi::stTestar;
    case u'U': return TSiralamaTipi::stUreticiKodu;
    default: return TSiralamaTipi::stParametre;
    }
}

// The depot code kind and the character Y both hand the choice to the parameter: stDepoKodu with L
// ends as stKdV. Y has no case in KindOfParameter, so it stays stParametre, for which SortsBefore
// puts no line before another.
TSiralamaTipi ResolveKind(TSiralamaTipi tipi, QChar turu)
{
    if (tipi == TSiralamaTipi::stDepoKodu || turu == u'Y')
        tipi = TSiralamaTipi::stParametre;
    if (tipi == TSiralamaTipi::stParametre)
        tipi = KindOfParameter(turu);
    return tipi;
}

// Numbers in a text key are filled with zeros to a width because the keys are compared as text,
// where a bare 10 would come before 9.
QString Padded(qint64 value, int width)
{
    return core::KarakterDoldur(QString::number(value), width, u'0');
}

// The text key of a line for the kinds that compare texts.
QString TextKey(TSiralamaTipi tipi, const TGnlKalem& k)
{
    switch (tipi) {
    case TSiralamaTipi::stStokKodu: return k.STra_KOD;
    // The stock code follows the leading field so that lines sharing that field are ordered by
    // stock code. The joined key is cut, and lines that agree up to the cut count as equal.
    case TSiralamaTipi::stUreticiKodu: return (k.SATREF_KOD + k.STra_KOD).left(50);
    case TSiralamaTipi::stGrupKodu: return (k.STOK_GRKOD + k.STra_KOD).left(43);
    case TSiralamaTipi::stKod1: return (k.STOK_KOD[0] + k.STra_KOD).left(43);
    case TSiralamaTipi::stKod2: return (k.STOK_KOD[1] + k.STra_KOD).left(43);
    case TSiralamaTipi::stStraAcik: return k.STra_ACIK;
    case TSiralamaTipi::stSiraNo:
    case TSiralamaTipi::stManuelSirala: return Padded(k.Sira, 4);
    // Depot first, then the stock name within the depot.
    case TSiralamaTipi::stDepoStokAdi: return Padded(k.DEPO_KODU, 2) + k.MALADI;
    case TSiralamaTipi::stKullS1: return k.Kull1S;
    case TSiralamaTipi::stKosulKodu: return k.Stra_KosulK;
    case TSiralamaTipi::stIskMuaf: return QString(k.IskontoMuaf);
    case TSiralamaTipi::stKodTesTar: {
        const QDate date = k.STra_testar.ToQDate();
        // Year, month and day follow in falling weight, so lines of one stock code are ordered by
        // date.
        return k.STra_KOD + Padded(date.year(), 4) + Padded(date.month(), 2) + Padded(date.day(), 2);
    }
    case TSiralamaTipi::stEkalan: return k.Ekalan;
    default: return {};
    }
}

// Whether line a sorts before line b. Discounts, VAT rates and delivery dates compare as numbers and dates,
// ties broken by the line number, so that 10 % follows 7.5 % and 2 February follows 15 January.
bool SortsBefore(TSiralamaTipi tipi, const TGnlKalem& a, const TGnlKalem& b)
{
    // Equal values fall back on Sira: two lines at 18 with Sira 4 and 2 come out as 2, 4.
    const auto byNumber = [&](double x, double y) { return x != y ? x < y : a.Sira < b.Sira; };
    switch (tipi) {
    case TSiralamaTipi::stSatIsk: return byNumber(a.STra_SatIsk, b.STra_SatIsk);
    case TSiralamaTipi::stKdV: return byNumber(a.STra_KDV, b.STra_KDV);
    // The whole part of a date value is the day, so floor drops the time: 09:00 and 17:00 of one
    // day tie and go by line number.
    case TSiralamaTipi::stTestar: return byNumber(std::floor(a.STra_testar.Value()), std::floor(b.STra_testar.Value()));
    case TSiralamaTipi::stParametre: return false;
    // Text kinds have no tie-break by line number; equal keys make neither line come first.
    default: return QString::localeAwareCompare(TextKey(tipi, a), TextKey(tipi, b)) < 0;
    }
}

} // namespace

// A query passed in stays the caller's. Only when none is given is one created, and FStQueryOwned
// then keeps it alive for as long as this object lives.
TGnlKalemler::TGnlKalemler(const core::TQJDVal* QJDValPtr, THataForm* HataForm, data::TXQuery* STQuery,
                           TGnlFat* PFatObj)
    : FQJDVal(QJDValPtr), FStQuery(STQuery), FHataForm(HataForm), FIrsNoTarihler(std::make_unique<core::TBinaryTree>()),
      FFatObj(PFatObj), FTmpQ(std::make_unique<data::TXQuery>())
{
    if (!FStQuery) {
        FStQueryOwned = std::make_unique<data::TXQuery>();
        FStQuery = FStQueryOwned.get();
    }
}

TGnlKalemler::~TGnlKalemler()
{
    // The lists hold raw pointers, so their lines must be deleted explicitly.
    KalemleriSil();
}

// Deletes the lines as well as emptying the list; a pointer obtained earlier from it is invalid
// afterwards.
void TGnlKalemler::FreeList(TKalemListesi& List)
{
    for (PGnlKalem item : List)
        delete item;
    List.clear();
}

// Replaces the target's lines with deep copies. Source and target must be different lists, because
// the target is freed before the copying starts.
void TGnlKalemler::CopyList(const TKalemListesi& Source, TKalemListesi& Target)
{
    // An empty source leaves the target untouched, so restoring without a backup keeps the current
    // lines.
    if (Source.empty())
        return;
    FreeList(Target);
    // With the room reserved, push_back below does not reallocate and so cannot throw after the
    // copy has been released from its unique_ptr.
    Target.reserve(Source.size());
    for (PGnlKalem item : Source) {
        auto copy = std::make_unique<TGnlKalem>(*item);
        // Links each copy to the line it was made from. The pointer does not own that line and is
        // valid only as long as the source list keeps it.
        copy->GercekKalem = item;
        Target.push_back(copy.release());
    }
}

// Takes over the two line lists only; the queries, the error form and the delivery note numbers of
// this object stay its own. The copies' GercekKalem points into the source's lists.
void TGnlKalemler::Assign(const TGnlKalemler* Source)
{
    if (!Source)
        return;
    CopyList(Source->FKalemListesi, FKalemListesi);
    CopyList(Source->FYedekKalemListesi, FYedekKalemListesi);
}

// An index outside the list gives null instead of failing; IlkKalem, SonKalem and KalemSil rely on
// this.
PGnlKalem TGnlKalemler::GetKalem(int Index) const
{
    return Index >= 0 && Index < KalemAdedi() ? FKalemListesi[static_cast<std::size_t>(Index)] : nullptr;
}

// Exchanges the pointer only: the line that stood there is not deleted, while the new one will be
// deleted with the list. An index outside the list is ignored, and the line then stays with the
// caller.
void TGnlKalemler::SetKalem(int Index, PGnlKalem GnlKalem)
{
    if (Index >= 0 && Index < KalemAdedi())
        FKalemListesi[static_cast<std::size_t>(Index)] = GnlKalem;
}

PGnlKalem TGnlKalemler::GetYedekKalem(int Index) const
{
    return Index >= 0 && Index < static_cast<int>(FYedekKalemListesi.size())
               ? FYedekKalemListesi[static_cast<std::size_t>(Index)]
               : nullptr;
}

void TGnlKalemler::SetYedekKalem(int Index, PGnlKalem GnlKalem)
{
    if (Index >= 0 && Index < static_cast<int>(FYedekKalemListesi.size()))
        FYedekKalemListesi[static_cast<std::size_t>(Index)] = GnlKalem;
}

PGnlKalem TGnlKalemler::IlkKalem() const
{
    return GetKalem(0);
}

PGnlKalem TGnlKalemler::SonKalem() const
{
    // On an empty list the index is -1, for which GetKalem returns null.
    return GetKalem(KalemAdedi() - 1);
}

// Looks for the pointer itself, not for equal contents, so a copy of a line, such as its backup,
// gives -1.
int TGnlKalemler::KalemIndex(const TGnlKalem* GnlKalem) const
{
    const auto found = std::find(FKalemListesi.begin(), FKalemListesi.end(), GnlKalem);
    return found == FKalemListesi.end() ? -1 : static_cast<int>(found - FKalemListesi.begin());
}

void TGnlKalemler::KalemBackUp()
{
    CopyList(FKalemListesi, FYedekKalemListesi);
}

// The current lines are deleted and replaced by copies, while the backup remains and can be
// restored again.
void TGnlKalemler::KalemReStore()
{
    CopyList(FYedekKalemListesi, FKalemListesi);
}

void TGnlKalemler::KalemleriSil()
{
    FreeList(FKalemListesi);
    FreeList(FYedekKalemListesi);
}

void TGnlKalemler::KalemleriSil(TKalemFlg KalemFlag)
{
    // Runs from the end because KalemSil erases: the lines that move up have already been visited.
    // A line that KalemSil refuses to delete stays in the list.
    for (int i = KalemAdedi() - 1; i >= 0 && KalemAdedi() > 0; --i)
        if (const PGnlKalem item = GetKalem(i); item && KalemFlagVar(item->KalemFlag, KalemFlag))
            KalemSil(i);
}

// Index -1 means the whole list, and another index outside it changes nothing. Flags are bits:
// setting 2 on a line with 5 gives 7, clearing 4 on it gives 1, and the other bits stay.
void TGnlKalemler::KalemFlagAta(int Index, TKalemListesi& KalemListesi, TKalemFlag KalemFlag, bool Ekle)
{
    const auto apply = [&](TGnlKalem& item) {
        item.KalemFlag = Ekle ? static_cast<TKalemFlag>(item.KalemFlag | KalemFlag)
                              : static_cast<TKalemFlag>(item.KalemFlag & ~KalemFlag);
    };
    // The given list's own count: a backup list may be shorter than the current one.
    if (Index == -1) {
        for (PGnlKalem item : KalemListesi)
            apply(*item);
    } else if (Index >= 0 && Index < static_cast<int>(KalemListesi.size())) {
        apply(*KalemListesi[static_cast<std::size_t>(Index)]);
    }
}

// Without an error form the message is dropped.
void TGnlKalemler::Warn(const QString& Text) const
{
    if (FHataForm)
        FHataForm->Ekle(false, 0, 0, THataTip::htIkaz, Text);
}

void TGnlKalemler::Inform(const QString& Text) const
{
    if (FHataForm)
        FHataForm->Ekle(false, 0, 0, THataTip::htBilgi, Text);
}

// Completes the line, lets the handler act on it and, for a new line, appends a copy. A platform
// exception along the way becomes a warning and false, and nothing is appended; exceptions of
// other types pass through.
bool TGnlKalemler::KalemEkleDuzelt(PGnlKalem GnlKalem, data::TXQuery* Q, bool Yeni)
{
    const core::TProfiledSection timed(QStringLiteral("TGnlKalem.KalemEkle"));
    try {
        // A line flagged as being read keeps the texts it already has, which also spares the
        // lookups.
        const bool okunuyor = KalemFlagVar(GnlKalem->KalemFlag, TKalemFlg::kfOkunuyor);
        const auto* session = ErpSession();
        if (!okunuyor) {
            // Cleared before the conditions are tested, so that a line that no longer has a
            // configuration does not keep the old text.
            GnlKalem->YapAcik.clear();
            if (session && session->EsnekYapVarMi() && GnlKalem->Yapilandir == u'E' && !GnlKalem->Yapkod.isEmpty()) {
                YapAcikGetir(*FTmpQ, GnlKalem->Yapkod, GnlKalem->STra_KOD, GnlKalem->YapAcik);
                GnlKalem->YapAcik = GnlKalem->YapAcik.left(YapAcikUzunluk);
            }
        }
        if (!okunuyor && !(FFatObj && FFatObj->Flagler.Has(TFlag::fgSakla))) {
            GnlKalem->GidecekDepoIsim.clear();
            if (session && session->Local_Depo() == u'E')
                GnlKalem->GidecekDepoIsim = DepoAdiGetir(*FTmpQ, GnlKalem->Gir_Depo_Kodu).left(GidecekDepoIsimUzunluk);
        }
        // Runs after the texts are filled in and before the line is stored, so it sees the
        // completed line and can refuse it by throwing.
        if (OnKalemEkleDuzelt)
            OnKalemEkleDuzelt(GnlKalem, Q, Yeni);
    } catch (const platform::Exception& error) {
        Warn(error.Message() + CrLf + QStringLiteral("Kalem kayıtlarında hata"));
        return false;
    }
    // The copy is made last and therefore includes what the handler changed; the caller keeps its
    // own line. For an edited line the list is not touched.
    if (Yeni)
        FKalemListesi.push_back(new TGnlKalem(*GnlKalem));
    return true;
}

// IsemriNo is set only when a work order is found; with several, it takes the number from the
// first row.
bool TGnlKalemler::IsemriVarmi(const TGnlKalem& GnlKalem, QString& IsemriNo) const
{
    data::TXQuery query;
    query.RecSQL(core::Sql(R"(
        SELECT ISEMRINO FROM ISEMRI {nolock}
        WHERE SIPARIS_NO = {order} AND SIPKONT = {line})",
                           {{"nolock", data::NoLockHint()},
                            {"order", core::Trnk(GnlKalem.STra_FATIRSNO)},
                            {"line", core::Trnk(QString::number(GnlKalem.STra_SIPKONT))}}));
    if (query.Eof())
        return false;
    IsemriNo = query.FieldByName(QStringLiteral("ISEMRINO")).AsString();
    return true;
}

// Deletes the line unless a work order or the handler prevents it; a refusal returns false and
// leaves both lists as they were.
bool TGnlKalemler::KalemSil(int Index)
{
    const PGnlKalem item = GetKalem(Index);
    if (!item)
        return false;
    const auto kind = AltFatOfKod(item->STra_FTIRSIP);
    QString isemriNo;
    // The tests run from left to right, so the work order query is sent only for a sales order
    // line that is not being copied.
    if (kind == TAltFat::afSSip && !KalemFlagVar(item->KalemFlag, TKalemFlg::kfKopyalama) &&
        IsemriVarmi(*item, isemriNo)) {
        Warn(item->STra_KOD + QStringLiteral(" Kalem silinemedi") + CrLf + isemriNo +
             QStringLiteral(" İşEmri bulunmakta "));
        return false;
    }
    // Called while the line is still in the list, so Index and item are both valid in the handler.
    if (OnKalemSil) {
        try {
            OnKalemSil(Index, item);
        } catch (const platform::Exception& error) {
            Warn(error.Message() + CrLf + item->STra_KOD + QStringLiteral(" Kalem silinemedi"));
            return false;
        }
    }
    // Kept for the closing message, since the line is deleted before that is shown.
    const QString code = item->STra_KOD;
    delete item;
    FKalemListesi.erase(FKalemListesi.begin() + Index);
    // The backup entry at the same position goes too, so the later entries of both lists keep
    // matching positions. A shorter backup may have none there.
    if (Index < static_cast<int>(FYedekKalemListesi.size())) {
        delete FYedekKalemListesi[static_cast<std::size_t>(Index)];
        FYedekKalemListesi.erase(FYedekKalemListesi.begin() + Index);
    }
    Inform(code + QStringLiteral(" Kalem silindi."));
    return true;
}

void TGnlKalemler::KalemleriSirala(TSiralamaTipi Tipi, TKalemListesi& KalemListesi, QChar Turu, bool YeniSipMi,
                                   bool SiraNoDuzenle)
{
    if (KalemAdedi() == 0 || Turu == u'M')
        return;
    const core::TProfiledSection timed(QStringLiteral("TGnlKalemler.KalemleriSirala"));
    const TSiralamaTipi kind = ResolveKind(Tipi, Turu);
    // std::sort does not promise to keep the previous order of lines whose keys are equal.
    std::sort(KalemListesi.begin(), KalemListesi.end(),
              [kind](const TGnlKalem* a, const TGnlKalem* b) { return SortsBefore(kind, *a, *b); });
    // The given list's own count: a backup list may be shorter than the current one.
    KalemFlagAta(-1, KalemListesi, KalemFlagOf(TKalemFlg::kfSirali), true);
    // Sira must be renewed before STra_SIPKONT copies it. With both options on, the third line
    // gets 3 in both; without SiraNoDuzenle, STra_SIPKONT takes the number the line already had.
    for (std::size_t i = 0; i < KalemListesi.size(); ++i) {
        if (SiraNoDuzenle)
            KalemListesi[i]->Sira = static_cast<std::int32_t>(i + 1);
        if (YeniSipMi)
            KalemListesi[i]->STra_SIPKONT = KalemListesi[i]->Sira;
    }
}

bool TGnlKalemler::KalemlerEsitmi(const TGnlKalem& GnlKalem1, const TGnlKalem& GnlKalem2, bool IkinciKayitMi) const
{
    // In a new document no two lines count as equal, whatever they hold.
    if (FFatObj && FFatObj->Flagler.Has(TFlag::fgYeni))
        return false;
    return IkinciKayitMi ? SameUpToProjeKodu(GnlKalem1, GnlKalem2) : SameUpToExporttype(GnlKalem1, GnlKalem2);
}

bool TGnlKalemler::KalemlerEsitmiKumule(const TGnlKalem& a, const TGnlKalem& b, const core::TQJDVal& QJDVal)
{
    // A negative setting counts as 0 decimals; cast directly to the unsigned type, -1 would become
    // 255.
    const auto decimals = [&](core::TQJDType kind) {
        return static_cast<std::uint8_t>(std::max<std::int16_t>(0, QJDVal[core::QJDIndex(kind)]));
    };
    const std::uint8_t fiyat = decimals(core::TQJDType::ndstFiyat);
    const std::uint8_t dovFiyat = decimals(core::TQJDType::ndstDovFiyat);
    if (!(a.STra_KOD == b.STra_KOD && a.Yapkod == b.Yapkod && a.CEVRIM == b.CEVRIM))
        return false;
    // Unit prices are compared as rounded: at 2 decimals, 10.001 and 10.004 match. The other
    // numbers in this group must be exactly equal.
    if (!(core::Yuvarla(fiyat, a.STra_BF) == core::Yuvarla(fiyat, b.STra_BF) && a.STra_IAF == b.STra_IAF &&
          a.STra_SatIsk2 == b.STra_SatIsk2 && a.STra_MALFISK == b.STra_MALFISK && a.STra_DOVTIP == b.STra_DOVTIP &&
          a.PROMASYON_KODU == b.PROMASYON_KODU))
        return false;
    if (!(core::Yuvarla(dovFiyat, a.STra_DOVFIAT) == core::Yuvarla(dovFiyat, b.STra_DOVFIAT) &&
          a.STra_ODEGUN == b.STra_ODEGUN && a.STra_SIPNUM == b.STra_SIPNUM && a.STra_SIP_TURU == b.STra_SIP_TURU &&
          a.Plasiyer_Kodu == b.Plasiyer_Kodu && a.Ekalanneden == b.Ekalanneden && a.Ekalan == b.Ekalan &&
          a.Ekalan1 == b.Ekalan1 && a.Stra_Otv == b.Stra_Otv && a.Redneden == b.Redneden))
        return false;
    // Orders, requests and offers number their own lines.
    static const QString ownCounters = QStringLiteral("67CDGH");
    // Differing line counters are tolerated for these kinds only. Testing the kind of a is enough,
    // since the next comparison requires b to have the same one.
    if (a.STra_SIPKONT != b.STra_SIPKONT && !(!a.STra_FTIRSIP.isNull() && ownCounters.contains(a.STra_FTIRSIP)))
        return false;
    // For C_Yedek6 an unset character and a space are the same.
    if (!(a.Irsaliyeno == b.Irsaliyeno && a.Irsaliyetar == b.Irsaliyetar && a.Stra_KosulK == b.Stra_KosulK &&
          a.Ecza_fat_tip == b.Ecza_fat_tip && a.STra_testar == b.STra_testar && a.Olcubr == b.Olcubr &&
          a.Vadetar == b.Vadetar && a.Listeno == b.Listeno && a.BaglantiNo == b.BaglantiNo &&
          a.MuhasebeKodu == b.MuhasebeKodu && a.ReferansKodu == b.ReferansKodu &&
          Blank(a.C_Yedek6) == Blank(b.C_Yedek6) && a.ProjeKodu == b.ProjeKodu && a.STra_FTIRSIP == b.STra_FTIRSIP &&
          a.DEPO_KODU == b.DEPO_KODU && a.Gir_Depo_Kodu == b.Gir_Depo_Kodu && a.Stra_Exporttype == b.Stra_Exporttype &&
          a.STra_SatIsk3 == b.STra_SatIsk3 && a.STra_SatIsk4 == b.STra_SatIsk4 && a.STra_SatIsk5 == b.STra_SatIsk5 &&
          a.STra_SatIsk6 == b.STra_SatIsk6 && a.Stra_KosTar == b.Stra_KosTar && a.Stra_FiyatTar == b.Stra_FiyatTar &&
          a.Stra_SubeKodu == b.Stra_SubeKodu && a.Stok_IsletmeKod == b.Stok_IsletmeKod && a.S_Yedek2 == b.S_Yedek2))
        return false;
    // A rate below 1 on the second line is held as a fraction of the first line's percent.
    if (b.STra_SatIsk >= 1)
        return a.STra_SatIsk == b.STra_SatIsk;
    // A second rate of 0.25 matches a first rate of 25, and 0 matches only 0. The two arguments
    // are therefore not interchangeable.
    return a.STra_SatIsk == b.STra_SatIsk * 100;
}

// ---- quantities and amounts

std::uint8_t TGnlKalemler::Decimals(core::TQJDType kind) const
{
    // Two decimals when no settings were given; a negative setting counts as 0.
    return FQJDVal ? static_cast<std::uint8_t>(std::max<std::int16_t>(0, (*FQJDVal)[core::QJDIndex(kind)])) : 2;
}

// The quantity that amounts are based on: 10 + 2 + 3 gives 15. A parcel stock line counts as 0.
double TGnlKalemler::GCMFMik(const TGnlKalem& k)
{
    return k.KoliStok ? 0.0 : k.STra_GCMIK + k.STra_MALFISK + k.Stra_Exportmik;
}

// Gives 1 for a line without quantity, where GCMFMik would give 0. A parcel stock line under mixed
// parcels is excepted and gets its 0. A negative STra_MALFISK alone still counts as no quantity.
double TGnlKalemler::HesMik(const TGnlKalem& k)
{
    const bool noQuantity = k.STra_GCMIK == 0 && k.STra_MALFISK <= 0 && k.Stra_Exportmik == 0;
    if (noQuantity && !(MixedParcels() && k.KoliStok))
        return 1;
    return GCMFMik(k);
}

// For kind E the price is itself the amount: 15 units at 2.5 give 37.5, but 2.5 with E. A parcel
// stock line of another kind gives 0 because its quantity does.
double TGnlKalemler::KalemTutar(const TGnlKalem& k, std::uint8_t Ondalik)
{
    return core::Yuvarla(Ondalik, k.STra_HTUR == u'E' ? k.STra_BF : GCMFMik(k) * k.STra_BF);
}

double TGnlKalemler::KalemTutar(const TGnlKalem& k) const
{
    return KalemTutar(k, Decimals(core::TQJDType::ndstTutar));
}

double TGnlKalemler::KalemDovTutar(const TGnlKalem& k, std::uint8_t Ondalik)
{
    return core::Yuvarla(Ondalik, k.STra_HTUR == u'E' ? k.STra_DOVFIAT : GCMFMik(k) * k.STra_DOVFIAT);
}

// A parcel stock line counts with STra_GCMIK2 here, so it can have a net amount although
// KalemTutar gives it 0. Kind E has no special case.
double TGnlKalemler::KalemNetTutar(const TGnlKalem& k) const
{
    return core::Yuvarla(Decimals(core::TQJDType::ndstTutar), (k.KoliStok ? k.STra_GCMIK2 : GCMFMik(k)) * k.STra_NF);
}

// Units 2 to 5 use their own factor; for any other unit the factor is 1.
double TGnlKalemler::KlmCvr(std::uint8_t OlcuBr, const TGnlKalem& k)
{
    return OlcuBr >= 2 && OlcuBr <= 5 ? k.BrCevrim[OlcuBr] : 1.0;
}

double TGnlKalemler::KalemCevrim(QChar HangiMiktar, int Index) const
{
    const PGnlKalem item = GetKalem(Index);
    if (!item || HangiMiktar < u'2' || HangiMiktar > u'5')
        return 1.0;
    // Turns the digit character into its number: '3' becomes 3.
    return KlmCvr(static_cast<std::uint8_t>(HangiMiktar.unicode() - u'0'), *item);
}

bool TGnlKalemler::GetKalemOtvOran(const TGnlKalem& k)
{
    // With the parameter on, only a negative Otvtut gives true; with it off, anything below 0.01
    // does, including 0.
    return core::PrgParamBool(QStringLiteral("STOK"), QStringLiteral("OTV")) ? k.Otvtut < 0 : k.Otvtut < 0.01;
}

double TGnlKalemler::GetkalemOtvTutar(const TGnlKalem& k) const
{
    // A price-difference invoice carries no special consumption tax of its own.
    if (core::PrgParamBool(QStringLiteral("FATURA"), QStringLiteral("FIYATFARKIFATURASI")) && FFatObj &&
        FFatObj->AltFat() == TAltFat::afSFat && FFatObj->Ust.Kod2 == u'F' && FFatObj->Ust.Yedek == u'M')
        return 0;
    // The sign matters only to GetKalemOtvOran, so it is dropped here: -5 gives 5.
    return std::fabs(k.Otvtut);
}

// ---- totals

double TGnlKalemler::ToplamTutar(bool IskMuafHaric) const
{
    // Adds amounts already rounded per line, so the total agrees with the single lines: at 2
    // decimals, three lines of 0.334 give 0.99, not 1.00.
    double total = 0;
    for (const TGnlKalem* item : FKalemListesi)
        if (!(IskMuafHaric && item->IskontoMuaf == u'1'))
            total += KalemTutar(*item);
    return total;
}

// Works like ToplamTutar, with the foreign currency prices and their own number of decimals.
double TGnlKalemler::ToplamDovTutar(bool IskMuafHaric) const
{
    double total = 0;
    for (const TGnlKalem* item : FKalemListesi)
        if (!(IskMuafHaric && item->IskontoMuaf == u'1'))
            total += KalemDovTutar(*item, Decimals(core::TQJDType::ndstDovTutar));
    return total;
}

double TGnlKalemler::ToplamMiktar(QChar HangiMiktar, bool Agirlik) const
{
    double total = 0;
    for (int i = 0; i < KalemAdedi(); ++i) {
        const TGnlKalem& item = *FKalemListesi[static_cast<std::size_t>(i)];
        // With Agirlik the unit weight replaces the conversion factor and HangiMiktar has no
        // effect. Otherwise 12 pieces with a factor of 0.5 add 6.
        const double factor = Agirlik ? static_cast<double>(item.ST_BRAGIR) : KalemCevrim(HangiMiktar, i);
        // Sums the quantities directly rather than through GCMFMik, so parcel stock lines count
        // here.
        total += (item.Stra_Exportmik + item.STra_GCMIK + item.STra_MALFISK) * factor;
    }
    return total;
}

// Averages the payment days weighted by net amount: 200 at 30 days and 200 at 60 days give 18000 /
// 400 = 45. An empty backup list gives 0.
double TGnlKalemler::OrtVadeGun() const
{
    double days = 0;
    double weight = 0;
    for (const TGnlKalem* item : FYedekKalemListesi) {
        days += item->STra_ODEGUN * item->STra_NF * GCMFMik(*item);
        weight += GCMFMik(*item) * item->STra_NF;
    }
    // Rounding to a whole number turns a tiny remainder into 0, which the next test catches before
    // the division.
    if (weight < 0.0001)
        weight = core::Yuvarla(0, weight);
    if (weight == 0)
        return 0;
    const double average = days / weight;
    return std::isfinite(average) ? core::Yuvarla(0, average) : 0;
}

// ---- number lists

void TGnlKalemler::NumaraListesi(QStringList& Strings, bool IrsMi, QStringList* Tarihler) const
{
    // Strings is emptied but Tarihler is only appended to, so with IrsMi it must come in empty for
    // its positions to match those of Strings.
    Strings.clear();
    for (const TGnlKalem* item : FKalemListesi) {
        const QString& number = IrsMi ? item->Irsaliyeno : item->STra_SIPNUM;
        // Each number is listed once, at its first appearance, with the date of that line.
        if (number.isEmpty() || Strings.contains(number))
            continue;
        Strings << number;
        if (IrsMi && Tarihler)
            *Tarihler << platform::DateTimeToStr(item->Irsaliyetar);
    }
    // Adds the separately kept numbers that the lines did not already supply; these follow the
    // lines' own.
    for (const auto& node : FIrsNoTarihler->List()) {
        if (Strings.contains(node->Key))
            continue;
        Strings << node->Key;
        if (Tarihler)
            *Tarihler << node->Data;
    }
}

// Collects each non-empty Ambarkabulno once, in line order.
void TGnlKalemler::TalepNumaraListesi(QStringList& Strings) const
{
    Strings.clear();
    for (const TGnlKalem* item : FKalemListesi)
        if (!item->Ambarkabulno.isEmpty() && !Strings.contains(item->Ambarkabulno))
            Strings << item->Ambarkabulno;
}

} // namespace documents
