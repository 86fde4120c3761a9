// The rows that hang on a document's lines (notes, details, the export packing list), the e-despatch extras of a
// waybill and the work orders its lines name.
#include "documents/lines/document.h"

#include "core/messages.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "data/query_text.h"
#include "documents/lines/document_kinds.h"
#include "documents/lines/document_lookups.h"
#include "documents/lines/information_form.h"
#include "documents/lines/line_rows.h"
#include "documents/lines/lines.h"
#include "erp/record_log.h"
#include "mrp/production_helpers.h"

namespace documents {

namespace {

using core::Message;
using core::Module;

constexpr Message KalemSatirlariSilindi{Module::Fatura, 1489};
constexpr Message KalemSatirlariSilinemedi{Module::Fatura, 1490};
constexpr Message EIrsEkSilindi{Module::Fatura, 4775};
constexpr Message EIrsEkSilinemedi{Module::Fatura, 4776};
// The work-order status kind of reservations.
constexpr int RezervasyonStatusu = 2;

// Opens Q empty on Table for new rows keyed by MasterFields, unless it is so already.
void EmptyRowsOn(data::TXQuery& Q, const QString& Table, const QStringList& MasterFields)
{
    // A query already open on the table is left alone, so a run of lines is inserted without
    // selecting again for each. The condition 1=2 returns the columns but no rows.
    if (Q.Active() && Q.TableName() == Table)
        return;
    Q.ClearSQL();
    Q.SetTableName(Table);
    Q.SetMasterFields(MasterFields);
    Q.RecSQL(QStringLiteral("Select * FROM ") + Table + QStringLiteral(" Where 1=2"));
}

// The list stays with the query from one line to the next; without the check each further line
// would add the same default again.
void AddDefault(data::TXQuery& Q, const QString& Value)
{
    if (!Q.DefaultDBValues.contains(Value))
        Q.DefaultDBValues << Value;
}

// Runs a delete on a query of its own, logged as a new or a rewritten document asks, and reports it.
void Delete(THataForm* Hata, const QString& Sql, bool UpdateMod, Message Done, Message Failed)
{
    // A separate query leaves the document's shared ones, which may be open for inserting,
    // undisturbed. A failure is reported if there is a form and raised again in any case, so
    // callers go on only after a delete that worked.
    data::TXQuery query;
    erp::SetQueryDirectLog(query, !UpdateMod);
    try {
        query.Execute(Sql);
    } catch (...) {
        if (Hata)
            Hata->Ekle(false, 0, 0, THataTip::htBilgi, core::MesajGetir(Failed));
        throw;
    }
    if (Hata)
        Hata->Ekle(false, 0, 0, THataTip::htBilgi, core::MesajGetir(Done));
}

} // namespace

// The key comes from UstB, which lets a caller remove notes stored under another header than the
// current one, but the branch condition comes from this document. For a head office invoice that
// condition is empty and the delete is not limited to a branch.
void TGnlFat::DeleteSatirAc(const TUstBilgiler& UstB, bool UpdateMod)
{
    Delete(FHata,
           core::Sql(R"(Delete From TBLSSATIRAC
                 Where BGTip = {kind} And FatNo = {number} And CKod = {customer} {branch})",
                     {{"kind", core::Trnk(QString(AltFatKodu(UstB.FtIrSip)))},
                      {"number", core::Trnk(UstB.FatIrs_No)},
                      {"customer", core::Trnk(UstB.Cari.Kod)},
                      {"branch", SubeKosulu(true)}}),
           UpdateMod, KalemSatirlariSilindi, KalemSatirlariSilinemedi);
    // Set only after the delete succeeded, since a failure leaves through the exception above.
    Flagler.Include(TFlag::fgInckeynoAl);
}

// Expects to be called line after line: FQuery3 stays open on the notes table and each call posts
// one row. Existing notes are not removed here; that is the work of DeleteSatirAc, which has to
// run first when a document is rewritten.
void TGnlFat::InsertOrderedSatirAc(const TGnlKalem& Kalem, bool UpdateMod)
{
    data::TXQuery& notes = *FQuery3;
    EmptyRowsOn(notes, QStringLiteral("SSATIRAC"),
                {QStringLiteral("Sube_Kodu"), QStringLiteral("BgTip"), QStringLiteral("FatNo"), QStringLiteral("CKod"),
                 QStringLiteral("SiraNo")});
    // Direct logging is on for a new document and off for a rewritten one. The query is shared, so
    // both ways out of this method switch it on again.
    erp::SetQueryDirectLog(notes, !UpdateMod);
    try {
        if (notes.State() != data::dsInsert)
            notes.Insert();
        KalemSatirAcYaz(notes, Kalem);
        AddDefault(notes, QStringLiteral("Sube_Kodu=") + QString::number(FSube_Kodu));
        notes.Post();
    } catch (...) {
        notes.SetDirectLog(true);
        if (FHata)
            FHata->EkleOK(false, &notes, {}, {});
        throw;
    }
    notes.SetDirectLog(true);
}

// The row is found by the line's table type and IncKeyNo, so the line must already have its key.
void TGnlFat::KalemDetaySil(const TGnlKalem& Kalem)
{
    Delete(FHata,
           QStringLiteral("Delete From TBLKALEMDETAY Where TabloTipi = ") + QString::number(KalemTabloTipi(Kalem)) +
               QStringLiteral(" And RefIncKeyNo = ") + QString::number(Kalem.IncKeyNo),
           true, KalemSatirlariSilindi, KalemSatirlariSilinemedi);
    Flagler.Include(TFlag::fgInckeynoAl);
}

// Writes the single detail row of a line by deleting the old one and inserting anew, which makes a
// repeated call harmless to the row count. Nothing happens unless the document is of an export or
// abroad type, details are in use, or fgKalemDetay is set.
void TGnlFat::InsertOrderedKalemDetay(const TGnlKalem& Kalem, bool UpdateMod, bool InitDetayValues)
{
    const bool ihracat = Ust.Tipi == TFatTip::ftIhracat || Ust.Tipi == TFatTip::ftYurtDisi;
    if (!ihracat && !KalemDetayKullanilir() && !Flagler.Has(TFlag::fgKalemDetay))
        return;
    // KalemFobCifAta changes the line it is given; working on a copy keeps the caller's line as it
    // was.
    TGnlKalem line = Kalem;
    if (InitDetayValues)
        KalemFobCifAta(line);
    data::TXQuery& details = *FQuery4;
    EmptyRowsOn(details, QStringLiteral("KALEMDETAY"),
                {QStringLiteral("Sube_Kodu"), QStringLiteral("TabloTipi"), QStringLiteral("REFINCKEYNO")});
    // Runs before logging is switched and outside the try block, so a failed delete leaves the
    // logging of FQuery4 untouched.
    KalemDetaySil(line);
    erp::SetQueryDirectLog(details, !UpdateMod);
    try {
        details.Insert();
        KalemDetayYaz(details, line);
        details.Post();
    } catch (...) {
        details.SetDirectLog(true);
        if (FHata)
            FHata->EkleOK(false, &details, {}, {});
        throw;
    }
    details.SetDirectLog(true);
}

bool TGnlFat::EIrsaliyeBelgesiMi() const
{
    return Prm.EIRSALIYE && Ust.EBelgeKont == 1 &&
           (FAltFat == TAltFat::afSIrs || FAltFat == TAltFat::afDepo || FAltFat == TAltFat::afAmbarC);
}

// Rows are found by Gib_Fatirs_No alone, so that number must be in the header by now. The kind is
// tested here too, because the method can be called without EIrsEkYaz.
void TGnlFat::EIrsEkSil()
{
    if (!EIrsaliyeBelgesiMi())
        return;
    Delete(FHata, QStringLiteral("Delete From TBLEIRSEK Where GIB_FATIRS_NO=") + core::Trnk(Ust.Gib_Fatirs_No), true,
           EIrsEkSilindi, EIrsEkSilinemedi);
}

// Replaces the extras of one e-despatch. FQuery4 is shared with the line details, so it is closed
// first, which makes EmptyRowsOn open it afresh, and given back without a table name, which makes
// the next detail insert do the same.
void TGnlFat::EIrsEkYaz()
{
    if (!EIrsaliyeBelgesiMi())
        return;
    data::TXQuery& extras = *FQuery4;
    const auto restore = [&extras] {
        extras.SetDirectLog(true);
        extras.ClearSQL();
        extras.SetTableName({});
    };
    try {
        extras.Close();
        EmptyRowsOn(extras, QStringLiteral("TBLEIRSEK"), {QStringLiteral("GIB_FATIRS_NO")});
        EIrsEkSil();
        if (extras.State() != data::dsInsert)
            extras.Insert();
        const TEIrsEkBilgiler& e = EIrsEkBilgiler;
        extras.FieldByName(QStringLiteral("GIB_FATIRS_NO")).SetAsString(Ust.Gib_Fatirs_No);
        // Pairs each column with a pointer to its text, so no string is copied; the pointers are
        // valid as long as EIrsEkBilgiler is.
        const std::pair<const char*, const QString*> texts[] = {
            {"LICENSEPLATEID", &e.LICENSEPLATEID}, {"CARRIERVKN", &e.CARRIERVKN},
            {"CARRIERNAME", &e.CARRIERNAME},       {"CARRIERSUBCITY", &e.CARRIERSUBCITY},
            {"CARRIERCITY", &e.CARRIERCITY},       {"CARRIERCOUNTRY", &e.CARRIERCOUNTRY},
            {"CARRIERPOSTAL", &e.CARRIERPOSTAL},   {"DORSEPLAKA1", &e.DORSEPLAKA[0]},
            {"DORSEPLAKA2", &e.DORSEPLAKA[1]},     {"DORSEPLAKA3", &e.DORSEPLAKA[2]},
        };
        for (const auto& [column, value] : texts)
            AlanDegerAta(extras, QLatin1String(column), platform::Variant(*value));
        // Columns count from 1 and the array from 0: DPERSON[0] fills DPERSON1FIRSTNAME,
        // DPERSON1FAMILYNAME and so on. A longer array would need further columns in the table.
        for (std::size_t n = 0; n < e.DPERSON.size(); ++n) {
            const QString person = QStringLiteral("DPERSON") + QString::number(n + 1);
            AlanDegerAta(extras, person + QStringLiteral("FIRSTNAME"), platform::Variant(e.DPERSON[n].FIRSTNAME));
            AlanDegerAta(extras, person + QStringLiteral("FAMILYNAME"), platform::Variant(e.DPERSON[n].FAMILYNAME));
            AlanDegerAta(extras, person + QStringLiteral("TITLE"), platform::Variant(e.DPERSON[n].TITLE));
            AlanDegerAta(extras, person + QStringLiteral("NID"), platform::Variant(e.DPERSON[n].NID));
        }
        AlanDegerAta(extras, QStringLiteral("SEVKTAR"), platform::Variant(e.SEVKTAR));
        extras.Post();
    } catch (...) {
        // The report reads the failed query, so it comes before restore clears that query's
        // statement and table name.
        if (FHata)
            FHata->EkleOK(false, &extras, {}, {});
        restore();
        throw;
    }
    restore();
}

// I_YEDEK1 holds the key of the document line that a packing list row belongs to, so one call
// clears the rows of one line.
void TGnlFat::DeleteIhracatEfatCekilist(std::int32_t KalemInckeyno)
{
    FQuery->Execute(QStringLiteral("DELETE FROM TBLCEKILIST WHERE I_YEDEK1=") + QString::number(KalemInckeyno));
}

// Other kinds than afSSip answer false without a query. The order number alone is compared, and a
// single row found is enough.
bool TGnlFat::IsEmriVarMi()
{
    if (FAltFat != TAltFat::afSSip)
        return false;
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT * FROM  ISEMRI ") + data::NoLockHint() + QStringLiteral(" WHERE  SIPARIS_NO=") +
                 core::Trnk(Ust.FatIrs_No));
    return !query.Eof();
}

// The work order number is read from Irsaliyeno of the lines. Each is taken once, in order of
// first appearance, so lines naming A, B, A lead to two recalculations instead of three.
void TGnlFat::IsEmriStatusGuncelle()
{
    QStringList workOrders;
    for (const TGnlKalem* line : FGnlKalemler->KlmList())
        if (!workOrders.contains(line->Irsaliyeno))
            workOrders << line->Irsaliyeno;
    for (const QString& workOrder : workOrders)
        mrp::IsEmriStatusHesaplaYaz({}, workOrder, {}, {}, {}, RezervasyonStatusu);
}

} // namespace documents
