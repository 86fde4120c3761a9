/*
 * Moves document lines between database rows and TGnlKalem records, along with their description
 * and detail rows, and looks up accounting codes and depots. Tables of column and member pairs
 * drive the plain fields in both directions, while values stored in another form, such as
 * quantities and discounts, are converted by hand in the reader and back in the writer, so the two
 * must change together. Description and detail rows are found through keys held in the line, so
 * the line has to be read or filled first. The single-line lookups at the end run a select and
 * pass the row to the movement reader.
 */
#include "documents/lines/line_rows.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "core/text_helpers.h"
#include "data/query.h"
#include "data/query_text.h"
#include "documents/lines/document_kinds.h"
#include "documents/lines/document_lookups.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/lines.h"
#include "erp/erp_session.h"
#include "platform/number_text.h"
#include "platform/string_list.h"
#include "platform/variant.h"

#include <type_traits>

namespace documents {

namespace {

using platform::Variant;

// ---- the one-to-one columns of a movement row

template <auto Member>
qint64 GetInt(const TGnlKalem& k)
{
    // The member is a template argument, so each field gets a plain function of its own whose
    // address fits in the column table.
    return static_cast<qint64>(k.*Member);
}
template <auto Member>
void SetInt(TGnlKalem& k, qint64 v)
{
    using T = std::remove_reference_t<decltype(k.*Member)>;
    // Narrows to the field's own type without a range check, so the column's values must fit the
    // member.
    k.*Member = static_cast<T>(v);
}

// The length cuts the text on reading and again on writing, so a longer value never reaches the
// column from the record.
struct TextColumn {
    const char* column;
    QString TGnlKalem::*field;
    int length;
};
struct NumberColumn {
    const char* column;
    double TGnlKalem::*field;
};
struct CharColumn {
    const char* column;
    QChar TGnlKalem::*field;
};
struct DateColumn {
    const char* column;
    platform::TDateTime TGnlKalem::*field;
};
// The integer members have different types, which one member pointer type could not cover; a
// getter and a setter over qint64 hide the difference.
struct IntColumn {
    const char* column;
    qint64 (*get)(const TGnlKalem&);
    void (*set)(TGnlKalem&, qint64);
};
template <auto Member>
constexpr IntColumn Int(const char* column)
{
    return {column, &GetInt<Member>, &SetInt<Member>};
}

// Each entry serves both the reader and the writer, so adding one changes both, and the queries
// given to either must carry the column.
const TextColumn TextColumns[] = {
    {"STOK_KODU", &TGnlKalem::STra_KOD, 35},
    {"FISNO", &TGnlKalem::STra_FATIRSNO, 15},
    {"STHAR_SIPNUM", &TGnlKalem::STra_SIPNUM, 15},
    {"PLASIYER_KODU", &TGnlKalem::Plasiyer_Kodu, 8},
    {"EKALAN", &TGnlKalem::Ekalan, 200},
    {"EKALAN1", &TGnlKalem::Ekalan1, 100},
    {"AMBAR_KABULNO", &TGnlKalem::Ambarkabulno, 15},
    {"IRSALIYE_NO", &TGnlKalem::Irsaliyeno, 15},
    {"KOSULKODU", &TGnlKalem::Stra_KosulK, 8},
    {"LISTE_NO", &TGnlKalem::Listeno, 8},
    {"MUH_KODU", &TGnlKalem::MuhasebeKodu, 35},
    {"PROJE_KODU", &TGnlKalem::ProjeKodu, 15},
    {"STHAR_CARIKOD", &TGnlKalem::STra_CARI_KOD, 15},
    {"STHAR_ACIKLAMA", &TGnlKalem::STra_ACIK, 35},
    {"S_YEDEK2", &TGnlKalem::S_Yedek2, 8},
};
// Column and member names do not always match, as with REDMIK and Stra_Otv; the pairing here is
// what counts.
const NumberColumn NumberColumns[] = {
    {"CEVRIM", &TGnlKalem::CEVRIM},
    {"STHAR_NF", &TGnlKalem::STra_NF},
    {"STHAR_IAF", &TGnlKalem::STra_IAF},
    {"STHAR_KDV", &TGnlKalem::STra_KDV},
    {"STHAR_SATISK2", &TGnlKalem::STra_SatIsk2},
    {"STHAR_DOVFIAT", &TGnlKalem::STra_DOVFIAT},
    {"REDMIK", &TGnlKalem::Stra_Otv},
    {"FIRMA_DOVTUT", &TGnlKalem::Firmadovtut},
    {"FIRMA_DOVMAL", &TGnlKalem::Firmadovmal},
    {"EXPORTMIK", &TGnlKalem::Stra_Exportmik},
    {"STRA_SATISK3", &TGnlKalem::STra_SatIsk3},
    {"STRA_SATISK4", &TGnlKalem::STra_SatIsk4},
    {"STRA_SATISK5", &TGnlKalem::STra_SatIsk5},
    {"STRA_SATISK6", &TGnlKalem::STra_SatIsk6},
};
// An empty column becomes a null character in the record, and a null character is written back as
// empty text.
const CharColumn CharColumns[] = {
    {"STHAR_HTUR", &TGnlKalem::STra_HTUR},    {"STHAR_KOD1", &TGnlKalem::STra_KOD1},
    {"STHAR_KOD2", &TGnlKalem::STra_KOD2},    {"STHAR_SIP_TURU", &TGnlKalem::STra_SIP_TURU},
    {"UPDATE_KODU", &TGnlKalem::Update_kodu}, {"STHAR_BGTIP", &TGnlKalem::STra_BGTIP},
    {"C_YEDEK6", &TGnlKalem::C_Yedek6},       {"STHAR_FTIRSIP", &TGnlKalem::STra_FTIRSIP},
    {"STHAR_GCKOD", &TGnlKalem::STra_GC},     {"EKALAN_NEDEN", &TGnlKalem::Ekalanneden},
};
const DateColumn DateColumns[] = {
    {"STHAR_TARIH", &TGnlKalem::STra_TAR},      {"IRSALIYE_TARIH", &TGnlKalem::Irsaliyetar},
    {"STHAR_TESTAR", &TGnlKalem::STra_testar},  {"KOSULTARIHI", &TGnlKalem::Stra_KosTar},
    {"FIYATTARIHI", &TGnlKalem::Stra_FiyatTar}, {"D_YEDEK10", &TGnlKalem::Stra_FiiliTar},
};
// Some members sit in columns of another name: Gir_Depo_Kodu in I_YEDEK8 and Stra_FiyatBirimi in
// LISTE_FIAT.
const IntColumn IntColumns[] = {
    Int<&TGnlKalem::STra_DOVTIP>("STHAR_DOVTIP"),
    Int<&TGnlKalem::PROMASYON_KODU>("PROMASYON_KODU"),
    Int<&TGnlKalem::STra_ODEGUN>("STHAR_ODEGUN"),
    Int<&TGnlKalem::Redneden>("REDNEDEN"),
    Int<&TGnlKalem::Sira>("SIRA"),
    Int<&TGnlKalem::STra_SIPKONT>("STRA_SIPKONT"),
    Int<&TGnlKalem::Firmadovtip>("FIRMA_DOVTIP"),
    Int<&TGnlKalem::Ecza_fat_tip>("ECZA_FAT_TIP"),
    Int<&TGnlKalem::Olcubr>("OLCUBR"),
    Int<&TGnlKalem::BaglantiNo>("BAGLANTI_NO"),
    Int<&TGnlKalem::DEPO_KODU>("DEPO_KODU"),
    Int<&TGnlKalem::Gir_Depo_Kodu>("I_YEDEK8"),
    Int<&TGnlKalem::Stra_OnayNum>("ONAYNUM"),
    Int<&TGnlKalem::Stra_SubeKodu>("SUBE_KODU"),
    Int<&TGnlKalem::Stra_Exporttype>("EXPORTTYPE"),
    Int<&TGnlKalem::Stra_FiyatBirimi>("LISTE_FIAT"),
    Int<&TGnlKalem::Stra_IrsKont>("STRA_IRSKONT"),
};

// Rates of a company after 2004 are kept divided by this; anything above RateLimit is an amount.
constexpr double RateDivisor = 100000;
// A rate of 100 is stored as 100 / 100000 = 0.001, exactly the limit, and still reads as a rate
// because the test is for greater than.
constexpr double RateLimit = 0.001;
// Up to 2004 rates are kept in hundredths.
constexpr double OldRateDivisor = 100;
constexpr int LastOldYear = 2004;

const erp::TG_VClass* ErpSession()
{
    return dynamic_cast<const erp::TG_VClass*>(core::CurrentG_V());
}
// Without an ERP session this and the next two tests answer no, so the columns and rules behind
// them are left out.
bool EsnekYapi()
{
    const auto* session = ErpSession();
    return session && session->EsnekYapVarMi();
}
bool KarmaKoli()
{
    const auto* session = ErpSession();
    return session && session->Karma_Koli_Uygulamasi() == u'E';
}
bool DepoTakibi()
{
    const auto* session = ErpSession();
    return session && session->Local_Depo() == u'E';
}
// The parameter alone is not enough: the assortment column is used only where configurations are
// in use too.
bool AsortiSahasiVar()
{
    return core::PrgParamBool(QStringLiteral("FATURA"), QStringLiteral("ASORTISAHA")) && EsnekYapi();
}

const data::TXField& F(const data::TXQuery& Q, const char* name)
{
    return Q.FieldByName(QLatin1String(name));
}
QString Text(const data::TXQuery& Q, const char* name, int length)
{
    return F(Q, name).AsString().left(length);
}
// Keeps only the first character of a longer value; empty text gives a null character.
QChar Char(const data::TXQuery& Q, const char* name)
{
    const QString text = F(Q, name).AsString();
    return text.isEmpty() ? QChar() : text.front();
}
// The way back from Char: a null character must become empty text, or the column would receive a
// zero character.
QString CharText(QChar c)
{
    return c.isNull() ? QString() : QString(c);
}
void Put(data::TXQuery& Q, const char* name, const Variant& value)
{
    AlanDegerAta(Q, QLatin1String(name), value);
}

// For these four kinds the reader takes the quantities from F_YEDEK3 and F_YEDEK4 instead of the
// usual columns.
bool AraIrsaliye(QChar kod)
{
    return kod == u'A' || kod == u'B' || kod == u'E' || kod == u'F';
}

void DecodeDiscount(double stored, TGnlKalem& k)
{
    // The company's year, not the line's date, decides the form. After 2004 a stored 0.00018 reads
    // as a rate of 18, and a stored 250 as an amount of 250.
    if (SirketYili() > LastOldYear) {
        if (stored > RateLimit) {
            k.STra_SatIsk = stored;
            k.Isk_Flag = TIskTipi::itTutar;
        } else {
            k.STra_SatIsk = stored * RateDivisor;
            k.Isk_Flag = TIskTipi::itOran;
        }
        return;
    }
    // Up to 2004 the kind is not stored: a value above 100 reads as an amount.
    k.STra_SatIsk = stored > 1 ? stored : stored * OldRateDivisor;
    // Derived from the converted value: a stored 0.18 becomes 18 and a rate, 1 becomes 100 and
    // still a rate, 250 stays 250 and an amount.
    k.Isk_Flag = k.STra_SatIsk > 100 ? TIskTipi::itTutar : TIskTipi::itOran;
}

// The reverse of DecodeDiscount. After 2004 the flag decides, so a rate of 18 is stored as
// 0.00018. Up to 2004 the flag is not asked and the size of the value decides: 18 is stored as
// 0.18, and 250 as it is.
double EncodeDiscount(const TGnlKalem& k)
{
    if (SirketYili() > LastOldYear)
        return k.Isk_Flag == TIskTipi::itTutar ? k.STra_SatIsk : k.STra_SatIsk / RateDivisor;
    return k.STra_SatIsk > 100 ? k.STra_SatIsk : k.STra_SatIsk / OldRateDivisor;
}

// Places 0 to 5 here belong to places 1 to 6 of Sat_IskTipleri, which is why both loops add one.
const char* const SatIskTipColumns[] = {"SATISK1TIP", "SATISK2TIP", "SATISK3TIP",
                                        "SATISK4TIP", "SATISK5TIP", "SATISK6TIP"};

// Where the key fields of a lookup are set for its run and cleared again on every way out.
class KeyFieldsScope {
public:
    // Holds only a reference, so the query must outlive the scope.
    KeyFieldsScope(data::TXQuery& q, const QStringList& keys, const QString& table) : q_(q)
    {
        q_.SetMasterFields(keys);
        q_.SetTableName(table);
    }
    // Clears the key fields but leaves the table name set. As a destructor it also runs on an
    // early return, such as the one for a line without details.
    ~KeyFieldsScope() { q_.SetMasterFields(QStringList()); }
    // A copy would clear the keys when it ended, while the first object was still relying on them.
    KeyFieldsScope(const KeyFieldsScope&) = delete;
    KeyFieldsScope& operator=(const KeyFieldsScope&) = delete;

private:
    data::TXQuery& q_;
};

} // namespace

// ---- movement rows

void KalemHareketOku(data::TXQuery& Q, TGnlKalem& Kalem, bool Temizle)
{
    // Without Temizle the members not read below keep the caller's values, among them KalemFlag,
    // and MALADI unless the free text replaces it.
    if (Temizle)
        Kalem = TGnlKalem{};
    // Taken before KoliStok is set anew from L_YEDEK9 further down. The second quantity is
    // therefore split by what the record said on entry, or by the reset value when Temizle is set.
    const bool parcel = Kalem.KoliStok;
    for (const TextColumn& c : TextColumns)
        Kalem.*c.field = Text(Q, c.column, c.length);
    for (const NumberColumn& c : NumberColumns)
        Kalem.*c.field = F(Q, c.column).AsFloat();
    for (const CharColumn& c : CharColumns)
        Kalem.*c.field = Char(Q, c.column);
    for (const DateColumn& c : DateColumns)
        Kalem.*c.field = F(Q, c.column).AsDateTime();
    for (const IntColumn& c : IntColumns)
        c.set(Kalem, F(Q, c.column).AsInteger());
    for (int n = 0; n < 6; ++n)
        Kalem.Sat_IskTipleri[static_cast<std::size_t>(n + 1)] =
            static_cast<std::int32_t>(F(Q, SatIskTipColumns[n]).AsInteger());

    const double malFisk = F(Q, "STHAR_MALFISK").AsFloat();
    // Relies on STra_FTIRSIP, which the character columns above have just filled. The stored
    // quantity includes the free goods and the record keeps them apart: 12 stored with 2 free
    // gives 10 and 2.
    if (AraIrsaliye(Kalem.STra_FTIRSIP)) {
        Kalem.STra_GCMIK = F(Q, "F_YEDEK3").AsFloat() - F(Q, "F_YEDEK4").AsFloat();
        Kalem.STra_MALFISK = F(Q, "F_YEDEK4").AsFloat();
    } else {
        Kalem.STra_GCMIK = F(Q, "STHAR_GCMIK").AsFloat() - malFisk;
        Kalem.STra_MALFISK = malFisk;
    }
    const double gcMik2 = F(Q, "STHAR_GCMIK2").AsFloat();
    // For a parcel the second quantity includes KKMALF in the same way, so 12 with a KKMALF of 2
    // gives 10. Other lines take it whole, and KKMalF is not touched.
    if (parcel) {
        Kalem.KKMalF = F(Q, "KKMALF").AsFloat();
        Kalem.STra_GCMIK2 = gcMik2 - Kalem.KKMalF;
    } else {
        Kalem.STra_GCMIK2 = gcMik2;
    }
    // Both take the stored value before anything is taken off. The writer puts BolgFarr back into
    // this column when the fifth discount is computed.
    Kalem.BolgFarr = gcMik2;
    Kalem.KartonBF = gcMik2;

    Kalem.STra_BF = F(Q, "STHAR_BF").AsFloat();
    // Starts equal to the unit price, replacing any earlier value in the record.
    Kalem.Yed_Bf = Kalem.STra_BF;
    DecodeDiscount(F(Q, "STHAR_SATISK").AsFloat(), Kalem);

    // Tested after the possible reset, so with Temizle the caller's flag is gone and the reset
    // value counts.
    const bool okunuyor = KalemFlagVar(Kalem.KalemFlag, TKalemFlg::kfOkunuyor);
    // The depot name is taken only if the query supplies the column, depots are tracked, the line
    // is marked 'D' with kind '8' or '9', and the record is flagged as being read. Otherwise the
    // name stays as it was.
    if (const data::TXField* depot = Q.FindField(QStringLiteral("CLC_DEPO_ISMI"));
        depot && DepoTakibi() && Kalem.C_Yedek6 == u'D' && (Kalem.STra_FTIRSIP == u'8' || Kalem.STra_FTIRSIP == u'9') &&
        okunuyor)
        Kalem.GidecekDepoIsim = depot->AsString().left(20);
    if (EsnekYapi()) {
        Kalem.Yapkod = Text(Q, "YAPKOD", 15);
        // The code is read whenever configurations are in use, but its description only when the
        // query has the column and the flag is set.
        if (const data::TXField* yapAcik = Q.FindField(QStringLiteral("CLC_YAPACIK")); yapAcik && okunuyor)
            Kalem.YapAcik = yapAcik->AsString().left(50);
    }
    Kalem.Vadetar = F(Q, "VADE_TARIHI").AsDateTime();
    // The free text replaces the stock name only under reason '1' and when it is not empty, so a
    // blank text never wipes the name.
    if (Kalem.Ekalanneden == u'1' && !Kalem.Ekalan.isEmpty() && Kalem.Ekalan != Kalem.MALADI)
        Kalem.MALADI = Kalem.Ekalan;
    // The value -1 marks the parcel itself; any other value is kept in Koli_Inc and the line is no
    // parcel. With mixed parcels switched off both members are cleared, whatever the column holds.
    if (KarmaKoli()) {
        Kalem.Koli_Inc = static_cast<std::int32_t>(F(Q, "L_YEDEK9").AsInteger());
        Kalem.KoliStok = Kalem.Koli_Inc == -1;
    } else {
        Kalem.Koli_Inc = 0;
        Kalem.KoliStok = false;
    }
    Kalem.Stra_OnayTipi = Char(Q, "ONAYTIPI");
    // Set to 0 first, so a query without the column or a value that is not numeric leaves no old
    // price behind.
    Kalem.Stra_OTVFiyat = 0;
    if (const data::TXField* otv = Q.FindField(QStringLiteral("OTVFIYAT")))
        if (const auto value = otv->AsVariant(); value.IsNumeric())
            Kalem.Stra_OTVFiyat = otv->AsFloat();
    // Cleared even when the column is not in use, so a record that is used again does not carry
    // the previous line's code.
    Kalem.AsortiKod.clear();
    if (AsortiSahasiVar())
        Kalem.AsortiKod = F(Q, AsortiAlanAdi().toLatin1().constData()).AsString().left(100);
    Kalem.ReferansKodu = Text(Q, "S_YEDEK1", 15);
    // Both members come from the one column S_YEDEK1, but the writer stores ReferansKodu, so a
    // change made only to S_Yedek1 is not saved.
    Kalem.S_Yedek1 = Kalem.ReferansKodu;
    // Detail rows are searched by this key. KalemHareketYaz does not write it.
    Kalem.IncKeyNo = static_cast<std::int32_t>(F(Q, "INCKEYNO").AsInteger());
}

// Prm is asked only for the fifth discount. The columns the reader splits are put together again
// here.
void KalemHareketYaz(data::TXQuery& Q, const TGnlKalem& Kalem, const PARAM& Prm)
{
    for (const TextColumn& c : TextColumns)
        Put(Q, c.column, Variant((Kalem.*c.field).left(c.length)));
    for (const NumberColumn& c : NumberColumns)
        Put(Q, c.column, Variant(Kalem.*c.field));
    for (const CharColumn& c : CharColumns)
        Put(Q, c.column, Variant(CharText(Kalem.*c.field)));
    for (const DateColumn& c : DateColumns)
        Put(Q, c.column, Variant(Kalem.*c.field));
    for (const IntColumn& c : IntColumns)
        Put(Q, c.column, Variant(static_cast<long long>(c.get(Kalem))));
    for (int n = 0; n < 6; ++n)
        Put(Q, SatIskTipColumns[n],
            Variant(static_cast<long long>(Kalem.Sat_IskTipleri[static_cast<std::size_t>(n + 1)])));

    // The reverse of the split on reading: 10 and 2 free are stored as 12. For a parcel the column
    // is not assigned here and keeps what the query holds.
    if (!Kalem.KoliStok)
        Put(Q, "STHAR_GCMIK", Variant(Kalem.STra_GCMIK + Kalem.STra_MALFISK));
    Put(Q, "STHAR_MALFISK", Variant(Kalem.STra_MALFISK));
    // A parcel's 10 and a KKMalF of 2 go back as 12. On the two invoice kinds below, the fifth
    // discount's base then replaces this sum altogether.
    double gcMik2 = Kalem.KoliStok ? Kalem.STra_GCMIK2 + Kalem.KKMalF : Kalem.STra_GCMIK2;
    // A fifth discount computed on invoices keeps its base in the second quantity.
    if (Prm.ISKONTO5_HESAPLANSI == u'E' && (Kalem.STra_FTIRSIP == u'1' || Kalem.STra_FTIRSIP == u'4'))
        gcMik2 = Kalem.BolgFarr;
    Put(Q, "STHAR_GCMIK2", Variant(gcMik2));
    // Written only for parcels, which matches the reader: there too only a parcel gets KKMalF from
    // the column.
    if (Kalem.KoliStok)
        Put(Q, "KKMALF", Variant(Kalem.KKMalF));
    Put(Q, "STHAR_BF", Variant(Kalem.STra_BF));
    Put(Q, "STHAR_SATISK", Variant(EncodeDiscount(Kalem)));
    if (EsnekYapi())
        Put(Q, "YAPKOD", Variant(Kalem.Yapkod.left(15)));
    // Computed afresh from the line's date and its days, 30 days giving a date 30 later. Vadetar
    // in the record is not used, so changing it alone has no effect on the row.
    Put(Q, "VADE_TARIHI", Variant(platform::TDateTime(Kalem.STra_TAR.Value() + Kalem.STra_ODEGUN)));
    // Stores 0 when mixed parcels are switched off, even if the record still holds a key.
    Put(Q, "L_YEDEK9", Variant(static_cast<long long>(KarmaKoli() ? Kalem.Koli_Inc : 0)));
    // A null or blank approval kind is stored as 'A', so the column is not left empty.
    const bool blank = Kalem.Stra_OnayTipi.isNull() || Kalem.Stra_OnayTipi == u' ';
    Put(Q, "ONAYTIPI", Variant(blank ? QStringLiteral("A") : QString(Kalem.Stra_OnayTipi)));
    // The reader treats this column as optional, so the writer skips it too when the query lacks
    // it.
    if (Q.FindField(QStringLiteral("OTVFIYAT")))
        Put(Q, "OTVFIYAT", Variant(Kalem.Stra_OTVFiyat));
    // An empty code is not written, so clearing AsortiKod in the record does not clear the column.
    if (AsortiSahasiVar() && !Kalem.AsortiKod.isEmpty())
        Put(Q, AsortiAlanAdi().toLatin1().constData(), Variant(Kalem.AsortiKod.left(100)));
    Put(Q, "S_YEDEK1", Variant(Kalem.ReferansKodu.left(15)));
}

// ---- description rows

void KalemSatirAcOku(data::TXQuery& Q, TGnlKalemSatirAck& SatirAc, bool Temizle)
{
    if (Temizle)
        SatirAc = TGnlKalemSatirAck{};
    // Members count from 0 and columns from 1: ACIKLAMA1 goes to place 0 and ACIKLAMA10 to place
    // 9.
    for (int i = 0; i < 10; ++i)
        SatirAc.Aciklamalar[static_cast<std::size_t>(i)] =
            Q.FieldByName(QStringLiteral("ACIKLAMA%1").arg(i + 1)).AsString().left(35);
    // The two groups start at different numbers: place 0 takes S_YEDEK1 and F_YEDEK5, place 3
    // takes S_YEDEK4 and F_YEDEK8.
    for (int i = 0; i < 4; ++i) {
        SatirAc.S_YEDEK[static_cast<std::size_t>(i)] =
            Q.FieldByName(QStringLiteral("S_YEDEK%1").arg(i + 1)).AsString().left(8);
        SatirAc.F_YEDEK[static_cast<std::size_t>(i)] = Q.FieldByName(QStringLiteral("F_YEDEK%1").arg(i + 5)).AsFloat();
    }
    // Read as a floating-point value, unlike the two after it, and KalemSatirAcYaz writes it back
    // the same way.
    SatirAc.I_YEDEK9 = F(Q, "I_YEDEK9").AsFloat();
    SatirAc.I_YEDEK10 = static_cast<std::int32_t>(F(Q, "I_YEDEK10").AsInteger());
    SatirAc.G_YEDEK11 = static_cast<std::int32_t>(F(Q, "G_YEDEK11").AsInteger());
}

void KalemSatirAcGetir(data::TXQuery& Q, TGnlKalemSatirAck& SatirAc, const TGnlKalem& Kalem)
{
    // Lives to the end of the method, so the key fields stay set while the row is fetched and
    // read.
    const KeyFieldsScope keys(Q,
                              {QStringLiteral("SUBE_KODU"), QStringLiteral("BgTip"), QStringLiteral("FatNo"),
                               QStringLiteral("CKod"), QStringLiteral("SiraNo")},
                              QStringLiteral("SSATIRAC"));
    // The customer part of the key is STra_ACIK, which the movement reader fills from
    // STHAR_ACIKLAMA, and not STra_CARI_KOD. Branch, kind, number and line order must be filled in
    // Kalem as well.
    Q.RecSQL(core::Sql(R"(
        Select * From SSATIRAC {nolock}
        Where Sube_Kodu = {branch} And BgTip = {kind} And FatNo = {number} And CKod = {customer}
        And SiraNo = {line})",
                       {{"nolock", data::NoLockHint()},
                        {"branch", QString::number(Kalem.Stra_SubeKodu)},
                        {"kind", core::Trnk(CharText(Kalem.STra_FTIRSIP))},
                        {"number", core::Trnk(Kalem.STra_FATIRSNO)},
                        {"customer", core::Trnk(Kalem.STra_ACIK)},
                        {"line", QString::number(Kalem.Sira)}}));
    // A line without a description row gets an empty record, so texts from an earlier line do not
    // stay.
    if (Q.Eof())
        SatirAc = TGnlKalemSatirAck{};
    else
        KalemSatirAcOku(Q, SatirAc, true);
}

// Writes the same five key values that KalemSatirAcGetir searches by, so both must go on taking
// them from the same members of the line. The texts come from the line's own KalemSatirAc.
void KalemSatirAcYaz(data::TXQuery& Q, const TGnlKalem& Kalem)
{
    const TGnlKalemSatirAck& s = Kalem.KalemSatirAc;
    Put(Q, "SUBE_KODU", Variant(static_cast<long long>(Kalem.Stra_SubeKodu)));
    Put(Q, "BGTIP", Variant(CharText(Kalem.STra_FTIRSIP)));
    Put(Q, "FATNO", Variant(Kalem.STra_FATIRSNO));
    Put(Q, "CKOD", Variant(Kalem.STra_ACIK));
    Put(Q, "SIRANO", Variant(static_cast<long long>(Kalem.Sira)));
    Put(Q, "INCKEYNO", Variant(static_cast<long long>(Kalem.IncKeyNo)));
    for (int i = 0; i < 10; ++i)
        AlanDegerAta(Q, QStringLiteral("ACIKLAMA%1").arg(i + 1),
                     Variant(s.Aciklamalar[static_cast<std::size_t>(i)].left(35)));
    for (int i = 0; i < 4; ++i) {
        AlanDegerAta(Q, QStringLiteral("S_YEDEK%1").arg(i + 1),
                     Variant(s.S_YEDEK[static_cast<std::size_t>(i)].left(8)));
        AlanDegerAta(Q, QStringLiteral("F_YEDEK%1").arg(i + 5), Variant(s.F_YEDEK[static_cast<std::size_t>(i)]));
    }
    Put(Q, "I_YEDEK9", Variant(s.I_YEDEK9));
    Put(Q, "I_YEDEK10", Variant(static_cast<long long>(s.I_YEDEK10)));
    Put(Q, "G_YEDEK11", Variant(static_cast<long long>(s.G_YEDEK11)));
}

// ---- line details

namespace {

// An optional detail column: read only when the query has it and its value is of the field's kind.
const data::TXField* Optional(const data::TXQuery& Q, const char* name, bool text)
{
    // A missing column and a value of the wrong kind both give null, and the caller then uses an
    // empty text or 0.
    const data::TXField* field = Q.FindField(QLatin1String(name));
    if (!field)
        return nullptr;
    const Variant value = field->AsVariant();
    if (text ? value.Type() != platform::VariantType::Text : !value.IsNumeric())
        return nullptr;
    return field;
}

// The list becomes empty while the array keeps DiibNoAdedi empty places, so code that goes by
// position finds them even without permits.
void EmptyPermits(TGnlKalemDetay& d)
{
    d.DiibNoList.clear();
    d.DiibNoArr.assign(DiibNoAdedi, QString());
}

} // namespace

void KalemDetayOku(data::TXQuery& Q, TGnlKalemDetay& Detay, bool Temizle)
{
    if (Temizle)
        Detay = TGnlKalemDetay{};
    TGnlKalemDetay& d = Detay;
    d.TABLOTIPI = static_cast<std::int16_t>(F(Q, "TABLOTIPI").AsInteger());
    d.INCKEYNO = static_cast<std::int32_t>(F(Q, "INCKEYNO").AsInteger());
    d.REFINCKEYNO = static_cast<std::int32_t>(F(Q, "REFINCKEYNO").AsInteger());
    d.STHAR_STISIM = Text(Q, "STHAR_STISIM", 255);
    d.STHAR_GTIP = Text(Q, "STHAR_GTIP", 20);
    d.DIIBNO = Text(Q, "DIIBNO", 20);
    d.STHAR_DOVNF = F(Q, "STHAR_DOVNF").AsFloat();
    d.STHAR_TEVKIFAT = F(Q, "STHAR_TEVKIFAT").AsFloat();
    d.STHAR_FOB = F(Q, "STHAR_FOB").AsFloat();
    d.STHAR_CIF = F(Q, "STHAR_CIF").AsFloat();
    d.STHAR_HESFIYAT1 = F(Q, "STHAR_HESFIYAT1").AsFloat();
    d.STHAR_HESFIYAT2 = F(Q, "STHAR_HESFIYAT2").AsFloat();
    d.BRUTKG = F(Q, "BRUTKG").AsFloat();
    d.NETKG = F(Q, "NETKG").AsFloat();
    d.EKBILGI1 = Text(Q, "EKBILGI1", 4000);
    d.EKBILGI2 = Text(Q, "EKBILGI2", 4000);
    d.C_YEDEK1 = Char(Q, "C_YEDEK1");
    d.C_YEDEK3 = Char(Q, "C_YEDEK3");
    d.C_YEDEK2 = Char(Q, "C_YEDEK2");
    d.C_YEDEK4 = Char(Q, "C_YEDEK4");
    d.B_YEDEK1 = static_cast<std::uint16_t>(F(Q, "B_YEDEK1").AsInteger());
    d.B_YEDEK2 = static_cast<std::uint16_t>(F(Q, "B_YEDEK2").AsInteger());
    for (int i = 0; i < 4; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const QString name = QStringLiteral("S_YEDEK%1").arg(i + 1);
        // A row joined with another table may carry this column as S_YEDEK1_1, which then wins.
        // Only the first of the four is looked for that way.
        const data::TXField* joined = i == 0 ? Q.FindField(name + QStringLiteral("_1")) : nullptr;
        d.S_YEDEK[at] = (joined ? *joined : Q.FieldByName(name)).AsString().left(255);
        d.I_YEDEK[at] = static_cast<std::int32_t>(Q.FieldByName(QStringLiteral("I_YEDEK%1").arg(i + 1)).AsInteger());
        d.D_YEDEK[at] = Q.FieldByName(QStringLiteral("D_YEDEK%1").arg(i + 1)).AsDateTime();
    }
    for (int i = 0; i < 4; ++i)
        d.F_YEDEK[static_cast<std::size_t>(i)] = Q.FieldByName(QStringLiteral("F_YEDEK%1").arg(i + 1)).AsFloat();
    // F_YEDEK5 and F_YEDEK6 fill places 4 and 5. They are set to 0 when absent, so without Temizle
    // no old value survives.
    const data::TXField* f5 = Optional(Q, "F_YEDEK5", false);
    const data::TXField* f6 = Optional(Q, "F_YEDEK6", false);
    d.F_YEDEK[4] = f5 ? f5->AsFloat() : 0;
    d.F_YEDEK[5] = f6 ? f6->AsFloat() : 0;
    const data::TXField* mensei = Optional(Q, "MENSEI", true);
    const data::TXField* rejim = Optional(Q, "REJIMKODU", true);
    const data::TXField* vergi = Optional(Q, "GUMRUKVERGIORAN", false);
    const data::TXField* fiyat = Optional(Q, "FIYATKODU", true);
    d.MENSEI = mensei ? mensei->AsString().left(4) : QString();
    d.REJIMKODU = rejim ? rejim->AsString().left(15) : QString();
    d.GUMRUKVERGIORAN = vergi ? vergi->AsFloat() : 0;
    d.FIYATKODU = fiyat ? fiyat->AsString().left(30) : QString();

    // Done whether or not Temizle is set, so the numbers of an earlier detail are never added to.
    EmptyPermits(d);
    // A detail that refers to no line has no permits, and the query is spared.
    if (d.REFINCKEYNO == 0)
        return;
    // A query of its own, so that Q stays on the detail row the caller may still be reading.
    data::TXQuery permits;
    permits.RecSQL(core::Sql(R"(
        SELECT * FROM KALEMDETAYDIIBNO {nolock}
        WHERE REFINCKEYNO = {key} AND TABLOTIPI = {kind}
        ORDER BY INCKEYNO)",
                             {{"nolock", data::NoLockHint()},
                              {"key", QString::number(d.REFINCKEYNO)},
                              {"kind", QString::number(d.TABLOTIPI)}}));
    // The array keeps its twenty places and grows for more, so that no permit number is lost.
    for (std::size_t i = 0; !permits.Eof(); ++i, permits.Next()) {
        // Rows come in INCKEYNO order, and list and array keep it. With 22 rows the first 20 fill
        // the prepared places and 2 are appended; with 3 rows 17 places stay empty.
        const QString number = F(permits, "DIIBNO").AsString();
        d.DiibNoList << number;
        if (i < d.DiibNoArr.size())
            d.DiibNoArr[i] = number;
        else
            d.DiibNoArr.push_back(number);
    }
}

void KalemDetayGetir(data::TXQuery& Q, TGnlKalemDetay& Detay, const TGnlKalem& Kalem)
{
    const KeyFieldsScope keys(Q,
                              {QStringLiteral("SUBE_KODU"), QStringLiteral("TABLOTIPI"), QStringLiteral("REFINCKEYNO")},
                              QStringLiteral("KALEMDETAY"));
    // Table kind and line key together find the row, the same pair that KalemDetayYaz stores.
    // Kalem must therefore already carry its IncKeyNo.
    Q.RecSQL(core::Sql(R"(
        Select * From KALEMDETAY {nolock}
        Where 1=1 And TabloTipi = {kind} And RefIncKeyNo = {key})",
                       {{"nolock", data::NoLockHint()},
                        {"kind", QString::number(KalemTabloTipi(Kalem))},
                        {"key", core::Trnk(QString::number(Kalem.IncKeyNo))}}));
    if (Q.Eof()) {
        Detay = TGnlKalemDetay{};
        // The reset alone is not relied on for the permit array; this gives it its empty places as
        // a found row would.
        EmptyPermits(Detay);
        return;
    }
    KalemDetayOku(Q, Detay, true);
}

void KalemDetayYaz(data::TXQuery& Q, const TGnlKalem& Kalem)
{
    const TGnlKalemDetay& d = Kalem.KalemDetay;
    const auto number = [&](const char* name, double value) { Put(Q, name, Variant(value)); };
    const auto integer = [&](const char* name, qint64 value) { Put(Q, name, Variant(static_cast<long long>(value))); };
    const auto text = [&](const char* name, const QString& value) { Put(Q, name, Variant(value)); };
    // The keys are taken from the line and not from the detail's own TABLOTIPI and REFINCKEYNO, so
    // a detail copied from another line is stored under this one.
    integer("SUBE_KODU", Kalem.Stra_SubeKodu);
    integer("TABLOTIPI", KalemTabloTipi(Kalem));
    integer("REFINCKEYNO", Kalem.IncKeyNo);
    text("STHAR_STISIM", d.STHAR_STISIM.left(255));
    text("STHAR_GTIP", d.STHAR_GTIP.left(20));
    // Only the single number of the detail is written; the permit list and array are not stored by
    // this method.
    text("DIIBNO", d.DIIBNO.left(20));
    number("STHAR_DOVNF", d.STHAR_DOVNF);
    number("STHAR_TEVKIFAT", d.STHAR_TEVKIFAT);
    number("STHAR_FOB", d.STHAR_FOB);
    number("STHAR_CIF", d.STHAR_CIF);
    number("STHAR_HESFIYAT1", d.STHAR_HESFIYAT1);
    number("STHAR_HESFIYAT2", d.STHAR_HESFIYAT2);
    number("BRUTKG", d.BRUTKG);
    number("NETKG", d.NETKG);
    text("EKBILGI1", d.EKBILGI1.left(4000));
    text("EKBILGI2", d.EKBILGI2.left(4000));
    text("C_YEDEK1", CharText(d.C_YEDEK1));
    text("C_YEDEK3", CharText(d.C_YEDEK3));
    text("C_YEDEK2", CharText(d.C_YEDEK2));
    text("C_YEDEK4", CharText(d.C_YEDEK4));
    integer("B_YEDEK1", d.B_YEDEK1);
    integer("B_YEDEK2", d.B_YEDEK2);
    for (int i = 0; i < 4; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Goes to the plain column, though the reader prefers S_YEDEK1_1 when a row has it.
        AlanDegerAta(Q, QStringLiteral("S_YEDEK%1").arg(i + 1), Variant(d.S_YEDEK[at].left(255)));
        AlanDegerAta(Q, QStringLiteral("I_YEDEK%1").arg(i + 1), Variant(static_cast<long long>(d.I_YEDEK[at])));
        AlanDegerAta(Q, QStringLiteral("F_YEDEK%1").arg(i + 1), Variant(d.F_YEDEK[at]));
        AlanDegerAta(Q, QStringLiteral("D_YEDEK%1").arg(i + 1), Variant(d.D_YEDEK[at]));
    }
    // Columns the query does not have are skipped, the same six that the reader treats as
    // optional.
    const auto optional = [&](const char* name, const Variant& value) {
        if (Q.FindField(QLatin1String(name)))
            Put(Q, name, value);
    };
    optional("F_YEDEK5", Variant(d.F_YEDEK[4]));
    optional("F_YEDEK6", Variant(d.F_YEDEK[5]));
    optional("MENSEI", Variant(d.MENSEI.left(4)));
    optional("GUMRUKVERGIORAN", Variant(d.GUMRUKVERGIORAN));
    optional("REJIMKODU", Variant(d.REJIMKODU.left(15)));
    optional("FIYATKODU", Variant(d.FIYATKODU.left(30)));
}

// ---- accounting codes and depots

bool KalemMuhKodlariGetir(data::TXQuery& Q, TKalemMuhKodlari& Kodlar, int MuhDetayKod, int SubeKodu, TFatTip FatTip)
{
    // Emptied first, so a false result leaves no codes of an earlier line behind.
    Kodlar = TKalemMuhKodlari{};
    // A negative branch means it is to be found: first in the query's default values, then in the
    // session's, and 0 when neither gives a number.
    if (SubeKodu < 0) {
        QString value;
        // Items have the form name=value, and blanks and letter case in the name do not matter:
        // "sube_kodu = 3" gives 3. If the name occurs twice, the last one counts.
        for (const QString& item : Q.DefaultDBValues)
            if (item.section(QLatin1Char('='), 0, 0)
                    .trimmed()
                    .compare(QStringLiteral("SUBE_KODU"), Qt::CaseInsensitive) == 0)
                value = item.section(QLatin1Char('='), 1).trimmed();
        if (value.isEmpty())
            if (const core::TBasisClass* session = core::CurrentSession())
                value = session->DefaultDBValues().Values(QStringLiteral("SUBE_KODU"));
        SubeKodu = platform::TryStrToInt(value).value_or(0);
    }
    const auto* session = ErpSession();
    bool found = false;
    // At the head office, export invoices may be set by parameter to use codes of any branch, so
    // the search goes by the detail code alone.
    if (session && session->MerkezMi() && FatTip == TFatTip::ftIhracat &&
        core::PrgParamBool(QStringLiteral("IHRACAT"), QStringLiteral("MERKEZDEFATURAOLUS"))) {
        Q.SetMasterFields(QStringList{QStringLiteral("Muh_DetayKod")});
        Q.Open();
        found = Q.FindKey({QString::number(MuhDetayKod)});
    } else {
        if (!Q.Active())
            Q.Open();
        // The values are given as branch, then detail code, so the caller must have set the key
        // fields of Q in that order.
        found = Q.FindKey({QString::number(SubeKodu), QString::number(MuhDetayKod)});
    }
    if (!found)
        return false;
    const auto code = [&](const QString& name) { return Q.FieldByName(name).AsString().left(35); };
    Kodlar.Alis_Hesabi = code(QStringLiteral("ALIS_HESABI"));
    Kodlar.ALISTAN_IADE = code(QStringLiteral("ALISTAN_IADE"));
    Kodlar.Satis_Hesabi = code(QStringLiteral("SATIS_HESABI"));
    Kodlar.Satistan_Iade = code(QStringLiteral("SATISTAN_IADE"));
    // SATIS_DIGER_1 to SATIS_DIGER_8 fill places 0 to 7.
    for (int n = 0; n < 8; ++n)
        Kodlar.Satis_Diger[static_cast<std::size_t>(n)] = code(QStringLiteral("SATIS_DIGER_%1").arg(n + 1));
    return true;
}

bool KalemDepoKontrol(data::TXQuery& Q, int DepoKodu, int SubeKodu, bool SubeDepoSor, bool LokalDepoSor,
                      bool SadeceAktif)
{
    // A branch without a parameter row, or with an empty value, counts as having no local depots.
    QChar local = u'H';
    if (LokalDepoSor || SubeDepoSor) {
        Q.RecSQL(core::Sql("Select Local_Depo from TBLParam {nolock} where Sube_kodu = {branch}",
                           {{"nolock", data::NoLockHint()}, {"branch", QString::number(SubeKodu)}}));
        if (!Q.Eof())
            local = core::IlkKarakter(Q.Fields(0).AsString(), u'H');
    }
    // When local depots are asked for and the branch has none, the answer is no without looking
    // for the depot. With SubeDepoSor alone the search goes on in the session's scope.
    if (LokalDepoSor && local == u'H')
        return false;
    const core::TBasisClass* session = core::CurrentSession();
    // Only a branch with local depots is limited to its own; otherwise the session's condition
    // applies, or no condition at all without a session.
    const QString scope = (LokalDepoSor || SubeDepoSor) && local == u'E'
                              ? QStringLiteral("Sube_Kodu = ") + QString::number(SubeKodu)
                              : (session ? session->WhereXValue() : QStringLiteral("1 = 1"));
    // The null test is needed because in SQL a null DEPO_KILITLE compared with 'E' is not true,
    // and depots never marked would drop out. After a true result Q stands on the depot's row, so
    // the caller can read its name.
    Q.RecSQL(core::Sql(R"(
        Select Depo_kodu, s_yedek1, depo_ismi, I_Yedek1 From TblStokDP {nolock}
        Where Depo_Kodu = {depot} AND (DEPO_KILITLE <> 'E' OR DEPO_KILITLE IS NULL)
        And {scope}{active})",
                       {{"nolock", data::NoLockHint()},
                        {"depot", QString::number(DepoKodu)},
                        {"scope", scope},
                        {"active", SadeceAktif ? QStringLiteral(" And I_Yedek1 = 1") : QString()}}));
    return !Q.Eof();
}

} // namespace documents

namespace documents {

namespace {

bool ReadLine(data::TXQuery& Q, const char* table, std::int32_t IncKeyNo, TGnlKalem& Kalem)
{
    const core::TBasisClass* session = core::CurrentSession();
    // The table name goes into the text as an identifier, so only fixed names may be passed, as
    // the two methods below do. The session's condition is added to the key, so a line outside
    // that scope is not found.
    Q.RecSQL(core::Sql(R"(
        Select * From {table} {nolock}
        Where IncKeyNo = {key} And {scope})",
                       {{"table", QLatin1String(table)},
                        {"nolock", data::NoLockHint()},
                        {"key", QString::number(IncKeyNo)},
                        {"scope", session ? session->WhereXValue() : QStringLiteral("1 = 1")}}));
    if (Q.Eof())
        return false;
    // Read without a reset: flags and parcel mark set by the caller beforehand take part in the
    // reading. When no row is found the record is not touched at all.
    KalemHareketOku(Q, Kalem, false);
    return true;
}

} // namespace

// SipMi chooses the table: true reads SipaTra, false StHar. The same key value may stand for
// different lines in the two, so it must match the key's origin.
bool TGnlKalemler::KalemBilgi(data::TXQuery& Q, bool SipMi, std::int32_t IncKeyNo, TGnlKalem& Kalem) const
{
    return ReadLine(Q, SipMi ? "SipaTra" : "StHar", IncKeyNo, Kalem);
}

// Same reading as KalemBilgi, but on TeklifTra.
bool TGnlKalemler::TalepKalemBilgi(data::TXQuery& Q, std::int32_t IncKeyNo, TGnlKalem& Kalem) const
{
    return ReadLine(Q, "TeklifTra", IncKeyNo, Kalem);
}

} // namespace documents
