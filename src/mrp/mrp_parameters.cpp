/*
 * Loads the MRP parameter row into typed settings and keeps the caches that belong to them. The
 * TMrpPar constructor walks tables that pair a member with a column, then handles the columns that
 * need their own decoding. MrpParHazirla creates the shared object that MrpPar hands out. Beside
 * it, TMRPSubeDepoEngine remembers the branch and depot codes of a plant, and TMRPCacheData
 * remembers whether several plants are in use. ResetMrpCaches empties all of this, after which
 * MrpParHazirla has to run again before MrpPar gives an object.
 */
#include "mrp/mrp_parameters.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_cache.h"
#include "data/query_text.h"
#include "erp/data_shortcuts.h"
#include "platform/exceptions.h"

namespace mrp {

namespace {

// Null until MrpParHazirla fills it and again after ResetMrpCaches.
std::unique_ptr<TMrpPar> globalParameters;

// The default plant, which alone does not make MRP multi-plant.
const QString DefaultPlant = QStringLiteral("00000");

// Having no session counts as not Oracle, so callers need no check of their own.
bool OnOracle()
{
    const core::TBasisClass* session = core::CurrentSession();
    return session && session->DataBaseType() == core::TDataBaseType::dtOracle;
}

// How a column is read.
enum class Rule { EFlag, YesFlag, Integer, Number, Date };

// Looks only at the first character and minds its case: "E" and "EVET" are true, "e", "H" and
// empty text are false.
bool EFlag(const data::TXField& field)
{
    const QString value = field.AsString();
    return !value.isEmpty() && value.front() == QLatin1Char('E');
}

// Differs from EFlag in that empty text counts as yes. Choosing the wrong one of the two rules
// turns a setting around for rows where the column was never filled.
bool YesFlag(const data::TXField& field)
{
    const QString value = field.AsString();
    return core::DBCompareText(value.isEmpty() ? QStringLiteral("E") : value.left(1), QStringLiteral("E")) == 0;
}

// The position of the first character among the letters, case-insensitively; -1 when it is none of them.
int Letter(const data::TXField& field, QChar defaultLetter, const QString& letters)
{
    const QString value = field.AsString();
    // The default stands in only for empty text and is not upper-cased, so it must be given as a
    // capital. With the letters YCAHG, "a" gives 2 and "X" gives -1.
    const QChar first = value.isEmpty() ? defaultLetter : value.front().toUpper();
    return static_cast<int>(letters.indexOf(first));
}

// Which approved version a column needs: none, 5.0.2 or 8.0.0.
enum class Gate { None, Balancing, Ordering };

// A column behind a closed gate is not read at all, so its member keeps the default it was
// declared with.
bool Open(Gate gate)
{
    switch (gate) {
    case Gate::Balancing: return core::OnayliSurumKontrol(5, 0, 2, false);
    case Gate::Ordering: return core::OnayliSurumKontrol(8, 0, 0, false);
    case Gate::None: break;
    }
    return true;
}

// One line of the table that drives the constructor: the pointer to member says where the value
// goes, the other members say how and whether it is read.
struct BoolColumn {
    bool TMrpPar::*field;
    const char* column;
    Rule rule;
    // Optional columns are read only when the row has them.
    bool optional;
    Gate gate;
};

// A column marked as not optional is fetched by FieldByName and has to exist in the row. The
// YesFlag lines are all optional, which gives two different cases: a missing column leaves the
// member's default, a present but empty one reads as true. Only EFlag and YesFlag belong here,
// since the reading loop treats every other rule as EFlag.
constexpr BoolColumn BoolColumns[] = {
    {&TMrpPar::SiparisBazindaRezervasyonSistemi, "MRP_REZERVASYON_SISTEMI", Rule::EFlag, false, Gate::None},
    {&TMrpPar::SiparisBazindaSaticiSiparisiVePlanlama, "SATICIMUSSIPBAZPLAN", Rule::EFlag, false, Gate::None},
    {&TMrpPar::SiparisSatiriBazindaSaticiSiparisiVePlanlama, "SATICIMUSSIPSATIRBAZPLAN", Rule::EFlag, false,
     Gate::None},
    {&TMrpPar::SiparisMamulBazindaIsemriVePlanlama, "ISEMMAMULBAZINDA", Rule::EFlag, false, Gate::None},
    {&TMrpPar::SiparisSatiriBazindaIsemriVePlanlama, "SIPSATIRBAZINDAPLANLAMA", Rule::EFlag, false, Gate::None},
    {&TMrpPar::RecetesiOlmayanStoklariMGPyeDahilEt, "RECETESIZSTKMGPAL", Rule::EFlag, false, Gate::None},
    {&TMrpPar::MGPdenIsEmriOlusturmadaDuzeltmeYapilsin, "MGPDENISEMRINIDUZELT", Rule::EFlag, false, Gate::None},
    {&TMrpPar::MGPOlusturmadaSaticiBelirlemeYontemi, "SATICISECMEYONTEMI", Rule::EFlag, false, Gate::None},
    {&TMrpPar::SaticiSiparisiDengelemeUygulamasiKullanilsin, "SAT_SIP_DENGELE", Rule::EFlag, false, Gate::Balancing},
    {&TMrpPar::IsemriDengelemeUygulamasiKullanilsin, "ISEMRI_DENGELE", Rule::EFlag, false, Gate::Balancing},
    {&TMrpPar::MGPOlusturmadaIsEmirleriIcinFabrikaTakvimiKontrolEdilsin, "ISEMRITAKVIMKONTROL", Rule::EFlag, false,
     Gate::None},
    {&TMrpPar::MGPOlusturmadaSaticiSiparisleriIcinFirmaTakvimiKontrolEdilsin, "SIPARISTAKVIMKONTROL", Rule::EFlag,
     false, Gate::None},
    {&TMrpPar::MusteriSiparisOnceligiIcinPlanlamaKayitlarinaBakilsin, "PLAN_SIRALAMA_KRITERI", Rule::EFlag, false,
     Gate::Ordering},
    {&TMrpPar::DengelemeEkranindaGirisDepoKontroluYapilsin, "DENGE_URETDEPO", Rule::YesFlag, true, Gate::None},
    {&TMrpPar::IleriUretimPlanlama, "TEZGAH_CIZELGE", Rule::EFlag, false, Gate::None},
    {&TMrpPar::IleriUretimPlanlamaRezervasyonlarKontrolEdilsin, "CIZELGE_REZERVASYON_KONTROL", Rule::EFlag, true,
     Gate::None},
    {&TMrpPar::AUPMiktariHesaplanirkenAzamiStokDikkateAlinsin, "AZAMI_STOK_BAK", Rule::EFlag, true, Gate::None},
    {&TMrpPar::AUPMiktariHesaplanirkenFabrikaKapasitesiDikkateAlinsin, "KAPASITE_BAK", Rule::EFlag, true, Gate::None},
    {&TMrpPar::TahminlemeHazirlikVerileriniYenidenHesaplamaDestegi, "FORECAST_MISSING", Rule::EFlag, true, Gate::None},
    {&TMrpPar::TahminlemeAykiriDegerlerAyiklansin, "FORECAST_OUTLIER", Rule::EFlag, true, Gate::None},
    {&TMrpPar::RecetesiOlmayanStoklariAnaUretimPlaninaDahilEt, "RECETESI_OLMAYANLAR_DAHIL", Rule::YesFlag, true,
     Gate::None},
    {&TMrpPar::ReworklerMGPyeDahilEt, "MGP_REWORKLER_DAHIL", Rule::YesFlag, true, Gate::None},
    {&TMrpPar::Ihtiyaclar_sadece_ardisik_periyotlara_bolunebilsin, "SADECE_ARDISIK_PERIYOTLAR", Rule::YesFlag, true,
     Gate::None},
    {&TMrpPar::MGPYanUrunUygulamasi, "MGP_YANURUN", Rule::YesFlag, true, Gate::None},
};

// Needs no rule, because these columns are all read as integers; optional and gate work as in
// BoolColumn.
struct IntColumn {
    int TMrpPar::*field;
    const char* column;
    bool optional;
    Gate gate;
};

constexpr IntColumn IntColumns[] = {
    {&TMrpPar::SaticiSiparisindeMusteriSiparisiBilgilerininTutulacagiSaha, "SATICIMUSSIPBILGISAHA", false, Gate::None},
    {&TMrpPar::MusteriSiparisiSiralamaKriterininTutulacagiSaha, "SIRALAMA_KRITERI", false, Gate::Ordering},
    {&TMrpPar::KumulasyonBilgisi, "FORECAST_KUMULE_BILGISI", true, Gate::None},
    {&TMrpPar::TahminiCarpanSahasi, "FORECAST_CARPAN", true, Gate::None},
    {&TMrpPar::TahminlemeHareketliOrtalamaUzunlugu, "FORECAST_HAR_UZUNLUK", true, Gate::None},
    {&TMrpPar::TahminlemeSezonPeriyotUzunlugu, "FORECAST_SEZON_DONEM", true, Gate::None},
    {&TMrpPar::IhtiyacBelirlemeYontemi, "MPS_IHTIYAC_BELIRLEME", true, Gate::None},
    {&TMrpPar::DuzlemeYontemi, "MPS_DUZLEME", true, Gate::None},
    {&TMrpPar::SiparisParcalama, "MPS_SIPARIS_PARCALAMA", true, Gate::None},
    {&TMrpPar::BackwardDuzlemeIcinSiparisDuzlemeYontemi, "MPS_BACKWARD_SIPARIS_DUZLEME", true, Gate::None},
    {&TMrpPar::DondurulacakPeriyotSayisi, "MPS_DONDURULACAK_PERIYOT", true, Gate::None},
    {&TMrpPar::DuzlemePeriyotSayisi, "MPS_DUZLEME_PERIYOT", true, Gate::None},
};

// Has neither an optional mark nor a gate, so each column listed with it must be in the row.
struct NumberColumn {
    double TMrpPar::*field;
    const char* column;
};

constexpr NumberColumn NumberColumns[] = {
    {&TMrpPar::BirinciVardiyaToplamSure, "VARDIYA1SURE"},
    {&TMrpPar::BirinciVardiyaCalisanKisiSayisi, "VARDIYA1KISISAY"},
    {&TMrpPar::IkinciVardiyaToplamSure, "VARDIYA2SURE"},
    {&TMrpPar::IkinciVardiyaCalisanKisiSayisi, "VARDIYA2KISISAY"},
    {&TMrpPar::UcuncuVardiyaToplamSure, "VARDIYA3SURE"},
    {&TMrpPar::UcuncuVardiyaCalisanKisiSayisi, "VARDIYA3KISISAY"},
};

struct DateColumn {
    platform::TDateTime TMrpPar::*field;
    const char* column;
};

constexpr DateColumn DateColumns[] = {{&TMrpPar::BirinciVardiyaBaslangici, "VARDIYA1BAS"},
                                      {&TMrpPar::IkinciVardiyaBaslangici, "VARDIYA2BAS"},
                                      {&TMrpPar::UcincuVardiyaBaslangici, "VARDIYA3BAS"}};

// The position of a letter is cast to the enum, so the order of the letters must match the order
// of the enumerators. Adding or moving a letter means changing the enum with it.
const QString PeriodLetters = QStringLiteral("YCAHG");
const QString PlanningLetters = QStringLiteral("SK");

// The row's field, or null for an optional column it lacks.
data::TXField* Column(data::TXQuery& row, const char* name, bool optional)
{
    // FindField answers null for a missing column, and callers test for that before they read.
    if (optional)
        return row.FindField(QLatin1String(name));
    return &row.FieldByName(QLatin1String(name));
}

// Treats the column as optional and leaves the field alone in two cases: the column is missing, or
// its letter is unknown. An empty column is different, since it yields the default letter and
// overwrites the field.
template <class Enum>
void ReadLetter(data::TXQuery& row, const char* name, QChar defaultLetter, const QString& letters, Enum& field)
{
    if (data::TXField* column = Column(row, name, true)) {
        const int position = Letter(*column, defaultLetter, letters);
        if (position >= 0)
            field = static_cast<Enum>(position);
    }
}

} // namespace

QString KumuleTipColumn(TKumuleTipType type)
{
    // Indexed by the value of the enum without a range check, so the order here must follow
    // TKumuleTipType and a new enumerator needs its column name.
    static const char* const Columns[] = {"STOK_KODU", "GRUP_KODU", "KOD_1", "KOD_2",
                                          "KOD_3",     "KOD_4",     "KOD_5", "URUN_GRUBU"};
    return QLatin1String(Columns[static_cast<int>(type)]);
}

TMrpPar::TMrpPar(bool Yenile)
{
    // Owns the query when the cache had none, and keeps it alive until the constructor has read
    // its last column.
    std::unique_ptr<data::TXQuery> own;
    // Asks the cache without offering a query first, so the SQL is only set up when nothing is
    // cached.
    data::TXQuery* row = erp::GetCachedPrmQuery(data::PRM_MRP, nullptr, Yenile, -1);
    if (!row) {
        own = std::make_unique<data::TXQuery>();
        own->SetSQL(QStringLiteral("SELECT * FROM URMPAR"));
        row = erp::GetCachedPrmQuery(data::PRM_MRP, own.get(), Yenile, -1);
        // If the cache still hands back nothing, the local query is used directly, and the
        // parameters can be read without a cache.
        if (!row)
            row = own.get();
        // A query that is already open is left as it is; only a closed one is opened.
        if (!row->Active())
            row->Open();
    }
    // Two settings live with the production parameters. They are requested without a refresh,
    // whatever Yenile says, and there is no fallback query: without them the object cannot be
    // built.
    data::TXQuery* production = erp::GetCachedPrmQuery(data::PRM_URETIM, nullptr, false, -1);
    if (!production)
        throw platform::Exception(QStringLiteral("The production parameters cannot be read"));
    MrpIcinSaticiSiparisiYerineSatinAlmaTalebiOlusturulsun =
        EFlag(production->FieldByName(QStringLiteral("MRPTALEPOLUS")));
    MrpIcinSaticiSiparisindeRevizyonTakibiVarMi = EFlag(production->FieldByName(QStringLiteral("C_YEDEK10")));

    // The gate is tested before the column is looked up, so a gated column may be missing from the
    // row while its gate is closed.
    for (const BoolColumn& entry : BoolColumns) {
        if (!Open(entry.gate))
            continue;
        if (data::TXField* column = Column(*row, entry.column, entry.optional))
            this->*entry.field = entry.rule == Rule::YesFlag ? YesFlag(*column) : EFlag(*column);
    }
    for (const IntColumn& entry : IntColumns) {
        if (!Open(entry.gate))
            continue;
        if (data::TXField* column = Column(*row, entry.column, entry.optional))
            this->*entry.field = static_cast<int>(column->AsInteger());
    }
    for (const NumberColumn& entry : NumberColumns)
        this->*entry.field = row->FieldByName(QLatin1String(entry.column)).AsFloat();
    for (const DateColumn& entry : DateColumns)
        this->*entry.field = row->FieldByName(QLatin1String(entry.column)).AsDateTime();

    // 0 stands for minutes and 1 for hours. Any other number leaves both flags false, so one flag
    // cannot be taken as the opposite of the other.
    const qint64 durationType = row->FieldByName(QStringLiteral("SURETIPI")).AsInteger();
    SureTipiKayitlarDakikaOlarakGirilsin = durationType == 0;
    SureTipiKayitlarSaatOlarakGirilsin = durationType == 1;

    // S gives position 0 and K gives 1; an empty column counts as S.
    ReadLetter(*row, "VARSAYILAN_SATSIP_YONTEM", QLatin1Char('S'), PlanningLetters,
               VarsayilanSaticiSiparisiPlanlamaYontemi);
    ReadLetter(*row, "VARSAYILAN_ISEMRI_YONTEM", QLatin1Char('S'), PlanningLetters, VarsayilanIsEmriPlanlamaYontemi);
    if (data::TXField* column = Column(*row, "KAPASITE_PLAN_VERISI", true)) {
        const QString value = column->AsString();
        // Not read through ReadLetter, because the case counts here: "C" gives 1, but "c" is not
        // found and leaves the member unchanged. Empty text counts as R, position 0.
        const QChar letter = value.isEmpty() ? QLatin1Char('R') : value.front();
        const int position = static_cast<int>(QStringLiteral("RCK").indexOf(letter));
        if (position >= 0)
            KapasitePlanVerisi = static_cast<TKapasitePlanVerisi>(position);
    }
    // An empty period type counts as A, which is position 2 in PeriodLetters.
    ReadLetter(*row, "FORECAST_PERIYOT_TIPI", QLatin1Char('A'), PeriodLetters, TahminDegeriPeriyotTipi);
    ReadLetter(*row, "MPS_PERIYOT_TIPI", QLatin1Char('A'), PeriodLetters, AUPDegeriPeriyotTipi);
    if (data::TXField* column = Column(*row, "MPS_KUMULE_TIPI", true)) {
        const qint64 ordinal = column->AsInteger();
        // Keeps numbers outside the enum away from the member, which matters because
        // KumuleTipColumn uses such a value as an array index.
        if (ordinal >= 0 && ordinal <= static_cast<int>(TKumuleTipType::ktUrunGrubu))
            AUPKumuleTipi = static_cast<TKumuleTipType>(ordinal);
    }
    if (data::TXField* column = Column(*row, "IUP_GANTT_MAKGORUNUM_TIPI", true)) {
        const QString value = column->AsString().toUpper();
        // Only a leading 1 selects the department view; empty text and all other values give the
        // work center view. A missing column leaves the default.
        IUPGanttMakineGorunumTipi = !value.isEmpty() && value.front() == QLatin1Char('1')
                                        ? TIUPGanttMachineViewType::igmvtDepartment
                                        : TIUPGanttMachineViewType::igmvtWorkCenter;
    }
}

// Lends the shared object without giving up ownership. The pointer becomes invalid at the next
// refresh or ResetMrpCaches, so it should be fetched again rather than stored.
TMrpPar* MrpPar()
{
    return globalParameters.get();
}

// Without Yenile an existing object is kept and nothing is read. With it the old object is
// released first, so if reading then fails, MrpPar returns null instead of outdated settings.
void MrpParHazirla(bool Yenile)
{
    if (Yenile)
        globalParameters.reset();
    if (!globalParameters)
        globalParameters = std::make_unique<TMrpPar>(Yenile);
}

// Takes the size from the MRP group's BATCHCOUNT parameter when it exists, otherwise from a
// default that depends on the database.
int MrpBatchCount()
{
    const core::TBasisClass* session = core::CurrentSession();
    const auto parameters = session ? session->PrgParam() : nullptr;
    if (parameters && parameters->FindGrpVal(QStringLiteral("MRP"), QStringLiteral("BATCHCOUNT"))) {
        const QString text = parameters->Get_GrpStrValue(QStringLiteral("MRP"), QStringLiteral("BATCHCOUNT"));
        bool ok = false;
        // Spaces around the number are accepted, so " 250 " gives 250. Text that is no integer,
        // empty text included, raises an error instead of falling back to the default; zero and
        // negative numbers are returned as they are.
        const int count = text.trimmed().toInt(&ok);
        if (!ok)
            throw platform::EConvertError(QStringLiteral("'") + text +
                                          QStringLiteral("' is not a valid integer value"));
        return count;
    }
    return OnOracle() ? 1000 : 5000;
}

namespace {

// For the prefix DEPO and the codes 1 and 2 the result is "DEPO IN ( 1,2 ) ". Codes are joined
// without quotes, so they must already be valid SQL values. An empty list gives empty text, not an
// IN with nothing inside, so the caller must not put an AND before it unseen.
QString ListSQL(const QStringList& list, const QString& prefix)
{
    if (list.isEmpty())
        return {};
    return prefix + QStringLiteral(" IN ( ") + list.join(QLatin1Char(',')) + QStringLiteral(" ) ");
}

} // namespace

QString TMRPSubeDepoParams::DepoListSQL(const QString& Prefix) const
{
    return ListSQL(DepoList, Prefix);
}

QString TMRPSubeDepoParams::SubeListSQL(const QString& Prefix) const
{
    return ListSQL(SubeList, Prefix);
}

// Returns the stored lists for a database and plant, reading them on the first request. A plant
// without rows is stored too, as two empty lists, and is not queried again until Clear.
TMRPSubeDepoParams& TMRPSubeDepoEngine::FindIt(const QString& SirketCode, const QString& PlantCode)
{
    // An empty company means the database of the current session; on Oracle that is the user name.
    QString database = SirketCode;
    if (database.isEmpty()) {
        const core::TBasisClass* session = core::CurrentSession();
        if (session)
            database = OnOracle() ? session->DB_UserName() : session->DataBaseName();
    }
    // The separators keep pairs apart that would otherwise run together, such as AB with C and A
    // with BC.
    const QString key = QStringLiteral("//") + database + QStringLiteral("//") + PlantCode + QStringLiteral("//");
    if (const auto found = plants_.find(key); found != plants_.end())
        return *found->second;
    auto params = std::make_unique<TMRPSubeDepoParams>();
    data::TXQuery query;
    // The login is switched before the statement runs, so the rows come from the requested
    // company's database.
    query.SwitchMultiLogin(database);
    query.RecSQL(QStringLiteral("Select * From URMSUBEDEPO WHERE FABRIKA_KODU = ") + core::Trnk(PlantCode));
    for (query.First(); !query.Eof(); query.Next()) {
        const QString code = query.FieldByName(QStringLiteral("SDKOD")).AsString();
        // Any number but 0 marks the code as a depot, and 0 marks it as a branch.
        if (query.FieldByName(QStringLiteral("SUBEDEPO")).AsInteger() != 0)
            params->DepoList << code;
        else
            params->SubeList << code;
    }
    // Stored only after all rows were read, so a failing query leaves no half-filled entry. The
    // lists are held by pointer, and the returned reference stays valid while other plants are
    // added.
    return *plants_.emplace(key, std::move(params)).first->second;
}

void TMRPSubeDepoEngine::Clear()
{
    // Ends the life of every reference that FindIt has returned.
    plants_.clear();
}

// The lock is held during the query as well, so threads that ask at the same time wait for one
// answer instead of each running the count.
bool TMRPCacheData::IsMultiPlantMRPActive()
{
    const std::lock_guard guard(lock_);
    if (fCacheDataLoaded)
        return FIsMultiPlantMRPActive;
    FIsMultiPlantMRPActive = false;
    try {
        data::TXQuery query;
        // The default plant is left out of the count. Rows for 00000 alone give 0 and false; rows
        // for 00000 and 01 give 1 and true.
        query.RecSQL(QStringLiteral("SELECT COUNT(DISTINCT FABRIKA_KODU) FROM URMSUBEDEPO ") + data::NoLockHint() +
                     QStringLiteral(" WHERE FABRIKA_KODU <> ") + core::Trnk(DefaultPlant));
        if (!query.Eof())
            FIsMultiPlantMRPActive = query.Fields(0).AsInteger() > 0;
    } catch (const platform::Exception&) {
        // A failed query counts as a single plant. The loaded mark below is set in this case too,
        // so the answer stays false until Clear.
        FIsMultiPlantMRPActive = false;
    }
    fCacheDataLoaded = true;
    return FIsMultiPlantMRPActive;
}

// Resets the flag and the plant lists under the same lock, so the next question about plants goes
// to the database again.
void TMRPCacheData::Clear()
{
    const std::lock_guard guard(lock_);
    fCacheDataLoaded = false;
    FIsMultiPlantMRPActive = false;
    fSubeDepoEngine.Clear();
}

TMRPCacheData& MRPCacheData()
{
    // Created on the first call and shared by the whole process; the language guarantees a single
    // construction even when threads arrive together.
    static TMRPCacheData cache;
    return cache;
}

void ResetMrpCaches()
{
    globalParameters.reset();
    MRPCacheData().Clear();
}

} // namespace mrp
