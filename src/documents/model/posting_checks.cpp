// The narrow questions asked before a document is posted or a posted one cancelled: serial numbers, export
// registrations, cell movements of dynamic depots, production reservations, free production stock, quality
// control, depot movements and price differences; and the two row changes that go with them.
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "core/field_types.h"
#include "core/messages.h"
#include "core/profiler.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_text.h"
#include "documents/lines/depot_rules.h"
#include "documents/lines/document_kinds.h"
#include "documents/lines/e_documents.h"
#include "documents/lines/information_form.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/lines.h"
#include "documents/lines/payment_plans.h"
#include "erp/erp_session.h"
#include "mrp/production_helpers.h"
#include "platform/exceptions.h"
#include "platform/text_format.h"

#include <map>

namespace documents {

namespace {

using core::Message;
using core::Module;

// The first three texts make up the prompt of MRPRezerveSaticiSipKontrol. Only module and number
// are kept here; core::MesajGetir supplies the text when the prompt is built.
constexpr Message RezerveBesliyor{Module::Fatura, 3369};
constexpr Message RezerveMiktari{Module::Fatura, 3370};
constexpr Message DevamEdilsinMi{Module::Fatura, 3044};
constexpr Message SerbestMiktarYetersiz{Module::Uretim, 2111};

const QString CrLf = QStringLiteral("\r\n");

bool Evet(QChar value)
{
    return value == u'E';
}

// A null QChar becomes an empty string first, so that no zero character ends up inside the SQL
// literal.
QString Quoted(QChar c)
{
    return core::Trnk(c.isNull() ? QString() : QString(c));
}

// Whether the statement gives a row; the query is closed again.
bool Found(data::TXQuery& q, const QString& sql)
{
    q.RecSQL(sql);
    const bool found = !q.Eof();
    q.Close();
    return found;
}

// Compares positions in the enum, so the order of TAltFat matters: a kind inserted before or after
// afDepo changes which documents SeriOnayGuncelle narrows by direction and customer.
bool BelowDepotKinds(TAltFat kind)
{
    return static_cast<int>(kind) < static_cast<int>(TAltFat::afDepo);
}

} // namespace

// Returns true when the document may go on. On false, KalemInd holds the index of the first line
// that has no row in Seritra; on true it is left as the caller passed it. Lines are looked up by
// IncKeyNo, so they need their record keys before this runs.
bool TGnlFat::HesapOncesiSeriKontrol(int& KalemInd)
{
    const core::TProfiledSection timed(QStringLiteral("TGnlFat.HesapOncesiSeriKontrol"));
    const erp::TG_VClass* gv = erp::CurrentGV();
    // One failing condition here switches the whole check off: no session, serial tracking not
    // 'E', a kind or type that needs no serials, no serial list, the fgSeriBakma flag, or an
    // invoice made from waybills while IrsSaklansin is 'E'.
    if (!gv || !Evet(gv->Seri_Takibi()) || !KKSeriKontrolGerekli(*FQuery2, FAltFat, Ust.Tipi) || !FSeriListe ||
        Flagler.Has(TFlag::fgSeriBakma) || (Flagler.Has(TFlag::fgIrsdenFata) && Evet(Prm.IrsSaklansin)))
        return true;
    const bool bypass = Prm.SeriDDepoda == u'H';
    for (int n = 0; n < FGnlKalemler->KalemAdedi(); ++n) {
        const TGnlKalem& line = *FGnlKalemler->GetKalem(n);
        // The three quantities are judged by their sum: 2 + 1 + 0 gives 3 and the line is checked,
        // while a sum of zero or less is passed over.
        if (!Evet(line.SeriTakibi) || line.STra_MALFISK + line.STra_GCMIK + line.Stra_Exportmik <= 0)
            continue;
        if (!DepoSeriKontrol(*FQuery2, line.DEPO_KODU, bypass))
            continue;
        // One row is enough. The number of serial rows is not compared with the quantity of the
        // line.
        if (!Found(*FQuery2, core::Sql("Select Seri_No From Seritra{nolock} Where Stra_Inc = {key}",
                                       {{"nolock", data::NoLockHint()}, {"key", QString::number(line.IncKeyNo)}}))) {
            KalemInd = n;
            return false;
        }
    }
    return true;
}

// Tests whether the line would take more than the remaining quantity of a DIIB record. KalemInd is
// only read here, unlike in the two neighbouring checks, and a line that is not found passes.
// HataliDiib is set only when a number from fDiibList fails.
bool TGnlFat::HesapOncesiGiibBakiyeKontrol(int& KalemInd, const QStringList& fDiibList, const QStringList& fOldDiibList,
                                           QString& HataliDiib)
{
    const TGnlKalem* line = FGnlKalemler->GetKalem(KalemInd);
    if (!line)
        return true;
    const QString date = core::DBDateLiteral(false, Ust.Tarih);
    // The record must match both the DIIB number and the GTIP of the line and be valid on the
    // document date, both end dates included. No such record counts as not exceeded. FQuery2 is
    // closed before returning, so the lambda can be called again in the loop.
    const auto exceeded = [&](const QString& diib) {
        FQuery2->RecSQL(core::Sql("SELECT * FROM IHRDIIBMAS {nolock} WHERE DIIB_NO ={diib} AND GTIP_NO = {gtip} "
                                  "AND BAS_TAR <= {date} AND BIT_TAR >= {date}",
                                  {{"nolock", data::NoLockHint()},
                                   {"diib", core::Trnk(diib)},
                                   {"gtip", core::Trnk(line->KalemDetay.STHAR_GTIP)},
                                   {"date", date}}));
        // With ADET 100 and F_YEDEK1 95, a line of 5 gives 100 and passes, while a line of 6 gives
        // 101 and is refused. Only the first row found is read.
        const bool over =
            !FQuery2->Eof() && line->STra_GCMIK + FQuery2->FieldByName(QStringLiteral("F_YEDEK1")).AsFloat() >
                                   FQuery2->FieldByName(QStringLiteral("ADET")).AsFloat();
        FQuery2->Close();
        return over;
    };
    // A filled list replaces the line's own DIIBNO altogether. Blank entries and numbers already
    // in fOldDiibList are skipped, so a list holding nothing else passes without a query.
    if (!fDiibList.isEmpty()) {
        for (const QString& diib : fDiibList) {
            if (diib.trimmed().isEmpty() || fOldDiibList.contains(diib))
                continue;
            if (exceeded(diib)) {
                HataliDiib = diib;
                return false;
            }
        }
        return true;
    }
    return !exceeded(line->KalemDetay.DIIBNO);
}

// Decides which document kinds HesapOncesiDinamikDepoKontrol looks at; all others pass it at once.
bool TGnlFat::CheckDinamikDepoUstTip() const
{
    return FaturaIrsaliye(FAltFat) || KindIn(FAltFat, {TAltFat::afLokalDepo, TAltFat::afAmbarG, TAltFat::afAmbarC});
}

// Reads C_YEDEK1 of the depot; a value starting with 'E' makes it dynamic, and a depot without a
// row is not. SubeKodu -1 leaves the branch out of the condition. It runs on FQuery2, so a caller
// must not be in the middle of reading a result from that query.
bool TGnlFat::DinamikDepoMu(int DepoKod, int SubeKodu)
{
    QString sql = core::Sql("SELECT C_YEDEK1 FROM STOKDP{nolock} WHERE DEPO_KODU = {depot}",
                            {{"nolock", data::NoLockHint()}, {"depot", QString::number(DepoKod)}});
    if (SubeKodu != -1)
        sql += QStringLiteral(" AND SUBE_KODU = ") + QString::number(SubeKodu);
    FQuery2->RecSQL(sql);
    const bool dynamic = !FQuery2->Eof() && FQuery2->Fields(0).AsString().startsWith(u'E');
    FQuery2->Close();
    return dynamic;
}

// Looks for a cell movement in DEPHAR for each line that touches a dynamic depot. KalemInd works
// both ways: on entry it names the line whose waybill number is examined, and on a false result it
// names the first line without a movement.
bool TGnlFat::HesapOncesiDinamikDepoKontrol(int& KalemInd)
{
    const core::TProfiledSection timed(QStringLiteral("TGnlFat.HesapOncesiDinamikDepoKontrol"));
    if (!CheckDinamikDepoUstTip())
        return true;
    const TGnlKalem* given = FGnlKalemler->GetKalem(KalemInd);
    // An invoice whose given line came from a waybill is passed as a whole, before the other lines
    // are looked at.
    if (FaturaMi() && given && !given->Irsaliyeno.isEmpty())
        return true;
    // One look-up per depot for the run.
    std::map<int, bool> dynamicDepots;
    // The answer is stored under the depot code alone, which works because every look-up here uses
    // -1 for the branch. Ten lines from the same depot cost one query.
    const auto dynamic = [&](int depot) {
        const auto found = dynamicDepots.find(depot);
        if (found != dynamicDepots.end())
            return found->second;
        return dynamicDepots[depot] = DinamikDepoMu(depot, -1);
    };
    const bool receipt = KindIn(FAltFat, {TAltFat::afAFat, TAltFat::afAIrs, TAltFat::afAmbarG});
    for (int n = 0; n < FGnlKalemler->KalemAdedi(); ++n) {
        const TGnlKalem& line = *FGnlKalemler->GetKalem(n);
        if (!DinamikDepoOtomatikIslem(line.DEPO_KODU, line.Gir_Depo_Kodu))
            continue;
        // 1 stands for goods going out and 2 for goods coming in; 0 appears only for a local
        // transfer between two dynamic depots.
        int direction = 0;
        if (FAltFat == TAltFat::afLokalDepo) {
            const bool issuing = dynamic(line.DEPO_KODU);
            const bool receiving = dynamic(line.Gir_Depo_Kodu);
            if (!issuing && !receiving)
                continue;
            // Only the issuing depot dynamic gives 1, only the receiving one gives 2, both give 0.
            // Neither has already been skipped above.
            direction = issuing && receiving ? 0 : (issuing ? 1 : 2);
        } else {
            if (!dynamic(line.DEPO_KODU))
                continue;
            direction = receipt ? 2 : 1;
        }
        // A transfer line carries two movement keys. The receiving side is looked up by IncKeyNo2;
        // in all other cases, including direction 0, IncKeyNo is used.
        const std::int32_t key = Depo(FAltFat) && direction == 2 ? line.IncKeyNo2 : line.IncKeyNo;
        if (!Found(*FQuery2, core::Sql("SELECT INCKEY FROM DEPHAR{nolock} WHERE STHARINC = {key}",
                                       {{"nolock", data::NoLockHint()}, {"key", QString::number(key)}}))) {
            KalemInd = n;
            return false;
        }
    }
    return true;
}

// Tells whether a line of this document has a depot movement booked under its number. The number
// alone is not enough, since the rows found must also carry the key of one of the document's own
// lines.
bool TGnlFat::DepoHareketiVarMi()
{
    // Relies on the enum order: kinds up to and including afLokalDepo qualify, and beyond that
    // only those Ambar accepts.
    if (!(static_cast<int>(FAltFat) <= static_cast<int>(TAltFat::afLokalDepo) || Ambar(FAltFat)))
        return false;
    FQuery2->RecSQL(core::Sql("Select StharInc From TblDepHar Where DepoHarFisNo = {number}",
                              {{"number", core::Trnk(Ust.FatIrs_No)}}));
    // The keys are copied out and FQuery2 is closed before the lines are loaded. With no keys the
    // answer is already no, and the loading is spared.
    std::vector<std::int32_t> keys;
    for (; !FQuery2->Eof(); FQuery2->Next())
        keys.push_back(static_cast<std::int32_t>(FQuery2->Fields(0).AsInteger()));
    FQuery2->Close();
    if (keys.empty())
        return false;
    if (FGnlKalemler->KalemAdedi() == 0) {
        // The lines are loaded for the question alone; the screen's line event must not see them arrive.
        TKalemEkleDuzeltProc event = std::move(FGnlKalemler->OnKalemEkleDuzelt);
        // Moving from the handler does not guarantee that it is left empty, so it is cleared
        // explicitly. Both the normal and the exception path below put it back; the lines loaded
        // here stay in FGnlKalemler.
        FGnlKalemler->OnKalemEkleDuzelt = nullptr;
        try {
            KalemleriGetir(false);
        } catch (...) {
            FGnlKalemler->OnKalemEkleDuzelt = std::move(event);
            throw;
        }
        FGnlKalemler->OnKalemEkleDuzelt = std::move(event);
    }
    for (const TGnlKalem* line : FGnlKalemler->KlmList())
        if (std::find(keys.begin(), keys.end(), line->IncKeyNo) != keys.end())
            return true;
    return false;
}

// Asks the user before changing or removing an order that feeds production reservations. True
// means go on, either because nothing is reserved or because the user answered yes. KalemIndex
// below zero, or one without a line, widens the question to the whole order.
bool TGnlFat::MRPRezerveSaticiSipKontrol(TMRPRezerveSiparisKontrolTip KontrolTip, double UpdateMiktar, int KalemIndex)
{
    const core::TProfiledSection timed(QStringLiteral("TGnlFat.MRPRezerveKontrol"));
    if (FAltFat != TAltFat::afASip || !core::OnayliSurumKontrol(5, 0, 2, false))
        return true;
    FQuery2->RecSQL(QStringLiteral("SELECT SAT_SIP_DENGELE FROM MRP2PARAM"));
    const QString balance = FQuery2->Eof() ? QString() : FQuery2->Fields(0).AsString();
    FQuery2->Close();
    // The empty test comes first because front() must not be called on an empty string.
    if (!(balance.isEmpty() ? false : balance.front() == u'E'))
        return true;
    const QString run = mrp::MRPCalismaAnahtari(FQuery2.get());
    if (run.isEmpty())
        return true;

    // An update needs the reserved quantity and so sums AYRILAN_MIKTAR; the other control types
    // only need to know whether rows exist and count them. Both results are read below through the
    // same single column.
    const bool update = KontrolTip == TMRPRezerveSiparisKontrolTip::mrpsktKalemUpdate;
    QString sql = core::Sql("SELECT {column} FROM TBLMRPSIPBELGELOG WHERE MGPMAS_ID = {run} AND "
                            " SAT_SIP_SUBE_KODU = {branch} AND BELGENO = {number}",
                            {{"column", update ? QStringLiteral("SUM(AYRILAN_MIKTAR)") : QStringLiteral("COUNT(*)")},
                             {"run", core::Trnk(run)},
                             {"branch", QString::number(Ust.Sube)},
                             {"number", core::Trnk(Ust.FatIrs_No)}});
    const TGnlKalem* line = KalemIndex >= 0 ? FGnlKalemler->GetKalem(KalemIndex) : nullptr;
    if (KalemIndex >= 0 && line)
        sql += QStringLiteral(" AND SIPKONT = ") + QString::number(line->STra_SIPKONT);
    sql += QStringLiteral(" AND (ONERI ='I' OR ONERI = 'U' OR ONERI = 'N')");
    FQuery2->RecSQL(sql);
    const double value = FQuery2->Eof() ? 0 : FQuery2->Fields(0).AsFloat();
    const bool row = !FQuery2->Eof();
    FQuery2->Close();
    if (!row)
        return true;
    QString text;
    // With 7 reserved, an update to 7 or more passes silently, while an update to 5 shows the
    // reserved 7 and asks.
    if (update) {
        if (value <= UpdateMiktar)
            return true;
        QString amount;
        SayiFormatla(QJDVal[core::QJDIndex(core::TQJDType::ndstMiktar)], true, false, amount, value);
        text = core::MesajGetir(RezerveBesliyor) + CrLf +
               platform::Format(core::MesajGetir(RezerveMiktari), {platform::Variant(amount)}) + QLatin1Char('.') +
               CrLf + core::MesajGetir(DevamEdilsinMi);
    } else {
        if (value <= 0)
            return true;
        text = core::MesajGetir(RezerveBesliyor) + CrLf + core::MesajGetir(DevamEdilsinMi);
    }
    return core::ShowVorelkMesaj(text, core::MessageKind::Question4) == core::AnswerYes;
}

// A free quantity equal to Miktar is sufficient: 10 free against 10 wanted passes, against 11 it
// fails. The refusal is added to FHata when there is one; without it the caller still gets false,
// but no text.
bool TGnlFat::UretimSerbestMiktarKontrol(const QString& StokKodu, const QString& YapKod, int DepoKodu, double Miktar,
                                         double /*KalemMiktar*/)
{
    if (mrp::UretimSerbestMiktar(StokKodu, YapKod, DepoKodu, FQuery2.get()) >= Miktar)
        return true;
    if (FHata)
        FHata->Ekle(false, 0, 0, THataTip::htAcik, core::MesajGetir(SerbestMiktarYetersiz));
    return false;
}

// Tells whether the database has an object named FIYFARKMAS. It answers no without a query when
// DBKont is false, or when the document is not afAFat and OnayliSurum5010Mi says no.
bool TGnlFat::FiyatFarkiVar(bool DBKont)
{
    if (!DBKont || !(FAltFat == TAltFat::afAFat || core::OnayliSurum5010Mi()))
        return false;
    const core::TBasisClass* session = core::CurrentSession();
    // Oracle requires a FROM clause in a select, hence the addition of DUAL.
    const bool oracle = session && session->DataBaseType() == core::TDataBaseType::dtOracle;
    FQuery2->RecSQL(QStringLiteral("SELECT OBJECT_ID(") + core::Trnk(QStringLiteral("FIYFARKMAS")) + QLatin1Char(')') +
                    (oracle ? QStringLiteral(" FROM DUAL ") : QString()));
    // No row, an empty text and "0" all count as an absent object; any other id counts as present.
    const QString value = FQuery2->Eof() ? QString() : FQuery2->Fields(0).AsString().trimmed();
    FQuery2->Close();
    return !value.isEmpty() && value != QStringLiteral("0");
}

// Copies the approval type and number of the header to the document's serial rows. An update that
// hits no row still returns true. Only platform::Exception is turned into ErrMes and false; other
// exceptions reach the caller.
bool TGnlFat::SeriOnayGuncelle(QString& ErrMes)
{
    try {
        const erp::TG_VClass* gv = erp::CurrentGV();
        QString sql = core::Sql("Update SeriTra Set OnayTipi={state},OnayNum={approval} Where Sube_kodu={branch} "
                                "And Kayit_Tipi='A'",
                                {{"state", Quoted(Ust.OnayTipi)},
                                 {"approval", QString::number(Ust.OnayNum)},
                                 {"branch", QString::number(gv ? gv->Vorelk_Sube() : 0)}});
        // For kinds before afDepo the direction and the customer code also narrow the update.
        // Other kinds are matched by branch, record type, document type and number only.
        const bool below = BelowDepotKinds(FAltFat);
        if (below)
            sql += QStringLiteral(" And GcKod=") + Quoted(QChar::fromLatin1(AltFatInfo(FAltFat).GC));
        sql += QStringLiteral(" And BelgeTip=") + Quoted(HareketTuruGetir(FAltFat, Ust.Tipi, Ust.AmbHarTur)) +
               QStringLiteral(" And BelgeNo=") + core::Trnk(Ust.FatIrs_No);
        if (below)
            sql += QStringLiteral(" And HarAcik=") + core::Trnk(Ust.Cari.Kod);
        FQuery->Execute(sql);
        return true;
    } catch (const platform::Exception& e) {
        ErrMes = e.Message();
        return false;
    }
}

// Tells whether a quality control record exists for this waybill, transfer or depot receipt. The
// query is the caller's, and Found closes it, so a result still open in it is lost.
bool TGnlFat::KaliteKontrolYapilmis(data::TXQuery& pXQ)
{
    if (!KindIn(FAltFat, {TAltFat::afAIrs, TAltFat::afDepo, TAltFat::afAmbarG}))
        return false;
    QString letter;
    if (Ust.Tipi != TFatTip::ftIade)
        letter = FAltFat == TAltFat::afAIrs ? QStringLiteral("I")
                                            : (FAltFat == TAltFat::afDepo ? QStringLiteral("D") : QStringLiteral("A"));
    QString sql = core::Sql("SELECT KKNO FROM KKMAS WHERE {type} = {letter} AND IRSALIYENO = {number}",
                            {{"type", core::DBIsNullExpr(QStringLiteral("V_YEDEK10"), core::TFieldType::ftString)},
                             {"letter", core::Trnk(letter)},
                             {"number", core::Trnk(Ust.FatIrs_No)}});
    // For afAIrs the customer code is part of the condition as well, so an equal number from
    // another customer does not count.
    if (FAltFat == TAltFat::afAIrs)
        sql += QStringLiteral(" AND STHAR_ACIKLAMA = ") + core::Trnk(Ust.Cari.Kod);
    return Found(pXQ, sql);
}

// Removes the export file kept under the document's number; it does nothing unless
// EIhracatIrsaliyesiMi accepts the document. Errors from the database are not caught here.
void TGnlFat::EIhracatDosyaSil()
{
    if (!EIhracatIrsaliyesiMi(*this))
        return;
    const QString number = core::Trnk(Ust.FatIrs_No);
    // Some companies keep an export file's transport per waybill and nothing else here.
    if (core::PrgParamBool(QStringLiteral("IHRACAT"), QStringLiteral("NAKLIYEIRSALIYEBAZINDA"))) {
        FQuery->Execute(core::Sql("DELETE FROM TBLIHRNAKLIYETRA WHERE IHRACATDOSYANO={number} AND FATIRSNO={number}",
                                  {{"number", number}}));
        return;
    }
    FQuery->Execute(core::Sql("DELETE FROM TBLIHRDOSYAMAS WHERE DOSYANO={number}", {{"number", number}}));
    // The table name is put into the statement as plain text, which works because it comes from
    // this fixed list and not from a document. Kind and customer are part of the condition here,
    // whereas the master row above goes by number alone.
    for (const char* table : {"TBLCEKILIST", "TBLIHRNAKLIYETRA", "TBLIHRAKREDATIF"})
        FQuery->Execute(core::Sql("DELETE FROM {table} WHERE DOSYANO={number} AND FATIRS_NO={number} "
                                  "AND FTIRSIP={kind} AND CARI_KOD={customer}",
                                  {{"table", QLatin1String(table)},
                                   {"number", number},
                                   {"kind", Quoted(AltFatKodu(FAltFat))},
                                   {"customer", core::Trnk(Ust.Cari.Kod)}}));
}

} // namespace documents
