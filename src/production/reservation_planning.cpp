// Reservation planning for approved customer-order lines: the free stock of each depot (its balance less what
// all open orders reserve there), the transfers taken from it in turn, handed to the material-request
// documents; cancelling the reservations of chosen lines; and the order lines of several companies for MRP.
#include "production/material_requests.h"
#include "production/order_reservation.h"

#include "core/field_types.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "data/query_text.h"
#include "mrp/mrp_parameters.h"
#include "mrp/string_record_store.h"

#include <new>
#include <type_traits>

namespace production {

namespace {

constexpr core::Message TalepDeposuYok{core::Module::Uretim, 4901};
constexpr core::Message MetinKayitDeposuYok{core::Module::Uretim, 4902};

// Without a session the answer is false, so callers then take the MS SQL branch.
bool OnOracle()
{
    const core::TBasisClass* session = core::CurrentSession();
    return session && session->DataBaseType() == core::TDataBaseType::dtOracle;
}

// Gives callers a reference, so they need no null test of their own; a run without a store ends in
// the warning and does not reach the dereference.
mrp::TStringRecordEngine& RecordStore(const TSiparisRezervasyonParams& options)
{
    if (!options.FStringRecordEngine)
        core::RaiseWarning(core::MesajGetir(MetinKayitDeposuYok));
    return *options.FStringRecordEngine;
}

// A free quantity for MRP, filed under its stock and variant records; freed with operator delete.
struct TStokBakiyeBlok {
    mrp::PStringRecord StokKodu;
    mrp::PStringRecord YapKod;
    double Miktar;
};
// FStokBakiyeDict holds these blocks as void pointers and frees them with operator delete alone,
// so no destructor runs. A member such as a QString would leak its text; this check stops such a
// change from compiling.
static_assert(std::is_trivially_destructible_v<TStokBakiyeBlok>);

} // namespace

// The options are held by reference, so a change made to them later applies to the lists loaded
// after it.
TStokDepoBakiyeList::TStokDepoBakiyeList(TSiparisRezervasyonParams& params)
    : SiparisRezervasyonParams(params), FQuery(std::make_unique<data::TXQuery>())
{
}

// Defined here and not in the header, where TXQuery is only declared: unique_ptr needs the
// complete type to delete it.
TStokDepoBakiyeList::~TStokDepoBakiyeList() = default;

// The pointer leads into a std::map entry, so it stays valid while other products are loaded and
// until ClearBakiyeList. Callers change the balances in place, and the next request for the same
// product sees those changes.
std::vector<std::unique_ptr<TStokDepoBakiye>>* TStokDepoBakiyeList::GetStokBakiyeList(const QString& StokKodu,
                                                                                      const QString& YapKod)
{
    const QString key = PrepareKey(StokKodu, YapKod);
    if (const auto found = BakiyeListesi.find(key); found != BakiyeListesi.end())
        return &found->second;

    TSiparisRezervasyonParams& options = SiparisRezervasyonParams;
    mrp::TStringRecordEngine& store = RecordStore(options);
    options.prepareDepoTempTable(true, *FQuery);
    // With no request depots the join is empty and the balances of all the product's depots are
    // read.
    const QString join = options.GirDepolar.empty()
                             ? QString()
                             : core::Sql(" INNER JOIN {table} TMPDP ON ( STOKPH.DEPO_KODU = TMPDP.TLPDEPOKODU ) ",
                                         {{"table", options.FTmpTableName}});
    FQuery->RecSQL(
        core::Sql(" SELECT STOKPH.STOK_KODU,STOKPH.YAPKOD,STOKPH.DEPO_KODU,"
                  "SUM((STOKPH.TOP_GIRIS_MIK + STOKPH.YOLMIK )-STOKPH.TOP_CIKIS_MIK) TOPMIK "
                  " FROM STOKPH {nolock} {join} WHERE (STOKPH.STOK_KODU = {stock}) AND ({variantColumn} = {variant}) "
                  " GROUP BY STOKPH.STOK_KODU,STOKPH.YAPKOD,STOKPH.DEPO_KODU ",
                  {{"nolock", data::NoLockHint()},
                   {"join", join},
                   {"stock", core::Trnk(StokKodu)},
                   {"variantColumn", core::DBIsNullExpr(QStringLiteral("STOKPH.YAPKOD"), core::TFieldType::ftString)},
                   {"variant", core::DBValueStr(YapKod, core::TFieldType::ftString, true)}}));
    std::vector<std::unique_ptr<TStokDepoBakiye>> list;
    for (FQuery->First(); !FQuery->Eof(); FQuery->Next()) {
        const QString stock = FQuery->FieldByName(QStringLiteral("STOK_KODU")).AsString();
        const double total = FQuery->FieldByName(QStringLiteral("TOPMIK")).AsFloat();
        // Written as a negated comparison so that a total that is not a number is dropped along
        // with zero and negative ones.
        if (stock.isEmpty() || !(total > 0))
            continue;
        auto balance = std::make_unique<TStokDepoBakiye>();
        balance->StokKodu = store.getStringRecord(stock);
        balance->YapKod = store.getStringRecord(FQuery->FieldByName(QStringLiteral("YAPKOD")).AsString());
        balance->DepoKodu = static_cast<int>(FQuery->FieldByName(QStringLiteral("DEPO_KODU")).AsInteger());
        balance->SetDepoBakiye(total);
        list.push_back(std::move(balance));
    }
    // Must be closed before Rezerveler is called, since that may run its own statements on the
    // same FQuery. The rows are already in list by now.
    FQuery->Close();
    auto& filed = BakiyeListesi[key] = std::move(list);

    // What all open orders of the product already reserve in each depot.
    const TRezerveler& reserved = Rezerveler();
    const auto product = reserved.find(key);
    for (auto& balance : filed) {
        balance->RezerveMik = 0;
        // A product or depot without open reservations keeps the 0 set above.
        if (product != reserved.end())
            if (const auto depot = product->second.find(balance->DepoKodu); depot != product->second.end())
                balance->RezerveMik = depot->second;
        // Comes last, once the depot total and RezerveMik are both in place.
        balance->Initialize();
    }
    return &filed;
}

// The open orders of every product are read once, through an engine of their own with these options' mode,
// plant, request depots and store, and summed per product and depot: one read for the whole planning run instead
// of one per product.
const TStokDepoBakiyeList::TRezerveler& TStokDepoBakiyeList::Rezerveler()
{
    // The reference returned lasts until FRezerveler is reset by ClearBakiyeList or
    // RezervelerYenilensin, so it should not be kept across those calls.
    if (FRezerveler)
        return *FRezerveler;
    const TSiparisRezervasyonParams& options = SiparisRezervasyonParams;
    // A separate engine leaves the lines loaded for planning untouched. Only four options are
    // copied; the order, product and date limits stay at their defaults, because stock reserved by
    // orders outside the user's selection is taken as well.
    TSiparisRezervasyonEngine others;
    TSiparisRezervasyonParams& theirs = others.SiparisRezervasyonParams;
    theirs.RezervasyonTipi = options.RezervasyonTipi;
    theirs.FabrikaKodu = options.FabrikaKodu;
    theirs.GirDepolar = options.GirDepolar;
    theirs.FStringRecordEngine = options.FStringRecordEngine;
    others.SqlPrepare(*FQuery);
    others.prepareSiparisList(*FQuery);
    auto reserved = std::make_unique<TRezerveler>();
    for (const auto& line : others.SiparisList) {
        // Uses the same PrepareKey as GetStokBakiyeList, which looks the product up by it. Lines
        // of different orders for one product add up in one entry: signed movements of 10, -4 and
        // 5 into a depot give 11.
        auto& depots = (*reserved)[PrepareKey(line->StokKodu, line->YapKod)];
        for (const auto& [depot, movements] : line->DepoDict)
            for (const TDatInfo* movement : movements)
                depots[depot] += movement->SipMiktar;
    }
    // Stored only when complete: if the read throws, the pointer stays null and the next call
    // reads again instead of using half a sum.
    FRezerveler = std::move(reserved);
    return *FRezerveler;
}

// Needs the complete TDATBelgeInfo to destroy the entries, which the header only declares.
void TSiparisRezervasyonEngine::ClearOlusanDATlar()
{
    OlusanDATlar.clear();
}

// Clears the old plan before the depot check, so a call that ends in the warning leaves no earlier
// transfers behind. Approved lines of one product share the same cached balances and are served in
// the order of SiparisList.
void TSiparisRezervasyonEngine::TransferleriHazirla()
{
    FTransferList.ClearLists();
    StokDepoBakiyeList.RezervelerYenilensin();
    // Unless stock is reserved in its own depot, the target is the first entry of GirDepolar,
    // which SiparisIcinTransferHazirla reads without a test; the set must not be empty there.
    if (!SiparisRezervasyonParams.KendiDeposunaRezerve && SiparisRezervasyonParams.GirDepolar.empty())
        core::RaiseWarning(core::MesajGetir(TalepDeposuYok));
    for (const auto& line : SiparisList)
        if (line->Onay)
            SiparisIcinTransferHazirla(*line);
}

// Takes the line's quantity from the free stock of the depots in the order the balances were read.
void TSiparisRezervasyonEngine::SiparisIcinTransferHazirla(TSiparisData& line)
{
    auto* balances = StokDepoBakiyeList.GetStokBakiyeList(line.StokKodu, line.YapKod);
    double needed = line.TransferMik;
    double planned = 0;
    const core::TBasisClass* session = core::CurrentSession();
    const bool proje = session && session->Proje_Uygulamasi() == QLatin1Char('E');
    for (auto& balance : *balances) {
        if (!(balance->KalanBakiye() > 0))
            continue;
        // Takes what is still needed or what the depot has, whichever is less. For a quantity of
        // 10 with 6 and 8 free, the first depot gives 6, the second 4, and the loop ends. If the
        // depots run out first, the line stays partly planned without a message.
        const double amount = balance->KalanBakiye() >= needed ? needed : balance->KalanBakiye();
        // A line whose TransferMik is zero or negative gets no transfer at all.
        if (amount > 0) {
            // With its own depot as target, source and target are equal and TransferType makes it
            // a reservation, not a transfer. Otherwise the first request depot is used; the set
            // sorts its codes as text, so "10" comes before "2".
            const int target = SiparisRezervasyonParams.KendiDeposunaRezerve
                                   ? balance->DepoKodu
                                   : SiparisRezervasyonParams.GirDepolar.begin()->toInt();
            auto transfer = std::make_unique<TTransferInfo>(
                balance->StokKodu->StringValue, line.StokAdi, balance->YapKod->StringValue, target, balance->DepoKodu,
                amount, line.SipNo, line.SipKont, line.SipInckeyNo, false, QString(), QString());
            if (proje) {
                transfer->ProjeKodu = line.ProjeKodu;
                transfer->Mas_ProjeKodu = line.Mas_ProjeKodu;
            }
            // Ownership moves to the list here, so the project codes have to be set before this
            // line.
            FTransferList.AddTransferInfo(std::move(transfer));
            balance->SetKullanilanBakiye(amount);
            needed -= amount;
            planned += amount;
        }
        if (planned >= line.TransferMik)
            break;
    }
}

// Always plans anew, so whatever FTransferList held before the call is replaced.
bool TSiparisRezervasyonEngine::BelgeleriOlustur()
{
    HataMessage.clear();
    const TISemriInfo info;
    // The cached lists outlive a run and carry the used quantities that planning set on them, so
    // they are initialized before new transfers are taken.
    StokDepoBakiyeList.InitializeBakiyeList();
    ClearOlusanDATlar();
    TransferleriHazirla();
    // Is given the addresses of info, the transfer list and the header values. Since info is
    // declared earlier, it is destroyed later and outlives the document engine.
    TTalepBelgeEngine documents(&info, &FTransferList, &DatParams);
    const bool result = documents.PrepareDocumentsForSipRzv(&DatParams, OlusanDATlar);
    // Copied on success as well as on failure; the return value alone tells which it was.
    HataMessage = documents.HataMessage();
    return result;
}

void TSiparisRezervasyonEngine::BelgeleriIptalEt()
{
    TTalepBelgeEngine documents(&SiparisRezervasyonParams);
    // The list holds bare pointers to lines it does not own, so those lines must still exist when
    // this runs.
    if (!RezervasyonIptalList.empty())
        documents.MusSipRezervasyonIptal(RezervasyonIptalList, SiparisRezervasyonParams.GirDepolar);
}

// The request-depot table lives on the connection of the query that reads it, so it is made again after each
// switch of company.
void TSiparisRezervasyonEngine::SipDepoBilgiHazirla(data::TXQuery& Q)
{
    TSiparisRezervasyonParams& options = SiparisRezervasyonParams;
    data::TXQuery* q = &Q;
    // On Oracle this is an ordinary table that must already exist and is only emptied. On MS SQL
    // it is a temporary table of the connection, created when absent; the delete after it matters
    // when an earlier load on the same connection left rows.
    const QString table = OnOracle() ? QStringLiteral("SIPDEPOBILGI") : QStringLiteral("#SIPDEPOBILGI");
    if (OnOracle()) {
        q->Execute(QStringLiteral("DELETE FROM SIPDEPOBILGI"));
    } else {
        q->Execute(QStringLiteral("IF OBJECT_ID('tempdb..#SIPDEPOBILGI') is null "
                                  "create table #SIPDEPOBILGI (TLPDEPOKODU SMALLINT)"));
        q->Execute(QStringLiteral("IF OBJECT_ID('tempdb..#SIPDEPOBILGI') is not null DELETE FROM #SIPDEPOBILGI"));
    }
    // A row with SUBEDEPO 1 names a depot directly, one with SUBEDEPO 0 names a branch and brings
    // in its depots: SDKOD 3 with SUBEDEPO 0 selects the depots whose SUBE_KODU is 3. Locked
    // depots are left out, and a null lock flag counts as not locked.
    const QString selection = core::Sql(
        "SELECT DP.DEPO_KODU FROM URMSUBEDEPO URM  JOIN TBLSTOKDP DP ON ( ( URM.SUBEDEPO = 1 AND URM.SDKOD = "
        "DP.DEPO_KODU ) OR ( URM.SUBEDEPO = 0 AND URM.SDKOD = DP.SUBE_KODU ) )  WHERE {nvl}(DEPO_KILITLE,{no}) <> "
        "{yes}",
        {{"nvl", core::DBNull()}, {"no", core::Trnk(QStringLiteral("H"))}, {"yes", core::Trnk(QStringLiteral("E"))}});
    const QString plant =
        mrp::MRPCacheData().IsMultiPlantMRPActive()
            ? core::Sql(" AND URM.FABRIKA_KODU = {plant}", {{"plant", core::Trnk(options.FabrikaKodu)}})
            : QString();
    q->Execute(core::Sql(" INSERT INTO {table} (TLPDEPOKODU) {selection}{plant}",
                         {{"table", table}, {"selection", selection}, {"plant", plant}}));
    // Both sets still hold the depots of the company loaded before, so they are emptied first.
    options.GirDepolar.clear();
    options.CikDepolar.clear();
    q->RecSQL(selection);
    for (q->First(); !q->Eof(); q->Next())
        options.GirDepolar.insert(q->FieldByName(QStringLiteral("DEPO_KODU")).AsString().trimmed());
    q->Close();
}

// Clears the lines once and then lets each company add its own, which is why it calls
// InnerPrepareSiparisList and not prepareSiparisList, which would discard the companies before.
// FSiparisQ stays on the login of the last company loaded.
void TSiparisRezervasyonEngine::prepareSiparisListForMrp(data::TXQuery& FSiparisQ,
                                                         const QStringList& FSeciliSirketListesi)
{
    ClearSiparisList();
    const core::TBasisClass* session = core::CurrentSession();
    // The query may still be on another company from an earlier call, so it goes back to the
    // session's own login first.
    if (session)
        FSiparisQ.SwitchMultiLogin(session->VorelkPrg(), session->DataBaseType(), session->DataBaseName(),
                                   session->DB_UserName(), session->DB_PassWord());
    const auto load = [&] {
        // The depot step comes first, as PrepareDepoBak below joins the table it fills on this
        // connection.
        SipDepoBilgiHazirla(FSiparisQ);
        SqlPrepare(FSiparisQ);
        InnerPrepareSiparisList(FSiparisQ);
        if (SiparisRezervasyonParams.PrepareFreeItemsForMrp)
            PrepareDepoBak(&FSiparisQ);
    };
    load();
    for (const QString& company : FSeciliSirketListesi) {
        // The installation's login of the company: on MS SQL its database with the session's user, on Oracle
        // its schema.
        FSiparisQ.SwitchMultiLogin(company);
        load();
    }
    // Runs once over the lines of all companies, after the last one is loaded.
    SiparisMiktarlariniHesapla();
}

void TSiparisRezervasyonEngine::PrepareDepoBak(data::TXQuery* Q)
{
    TSiparisRezervasyonParams& options = SiparisRezervasyonParams;
    // Fetched before the query is touched, so a missing store raises its warning while the cursor
    // settings are still unchanged.
    mrp::TStringRecordEngine& store = RecordStore(options);
    // Forward only, 1024 rows at a time, on the connection that holds the request-depot table.
    data::TXQuery* q = Q ? Q : FTempQ.get();
    // Only sets the table name; the table itself must already be there, filled, on this query's
    // connection.
    options.prepareDepoTempTable(false, *q);
    const bool uniDirectional = q->UniDirectional();
    const int packetSize = q->PacketSize;
    q->MakeQueryUniDirect(true);
    q->PacketSize = 1024;
    // The destructor puts the caller's settings back on every way out, an exception included. It
    // closes the query before changing the cursor mode, and it needs the values read before the
    // two settings above were changed.
    struct Restore {
        data::TXQuery& query;
        bool uniDirectional;
        int packetSize;
        ~Restore()
        {
            query.Close();
            query.MakeQueryUniDirect(uniDirectional);
            query.PacketSize = packetSize;
        }
    } restore{*q, uniDirectional, packetSize};
    q->RecSQL(core::Sql("SELECT STOK_KODU, YAPKOD, SUM(TOP_GIRIS_MIK - TOP_CIKIS_MIK + YOLMIK) FROM TBLSTOKPH PH "
                        " INNER JOIN {table} TMP ON (TMP.TLPDEPOKODU = PH.DEPO_KODU) GROUP BY STOK_KODU, YAPKOD",
                        {{"table", options.FTmpTableName}}));
    for (q->First(); !q->Eof(); q->Next()) {
        // Allocated with plain operator new to match the operator delete in the index; a normal
        // delete on its void pointers would be undefined.
        void* memory = ::operator new(sizeof(TStokBakiyeBlok));
        auto* block = new (memory)
            TStokBakiyeBlok{store.getStringRecord(mrp::KodTemizle(q->Fields(0).AsString())),
                            store.getStringRecord(mrp::KodTemizle(q->Fields(1).AsString())), q->Fields(2).AsFloat()};
        // The stock Id has to be the first key part, because getStokBakiye also searches by stock
        // alone.
        FStokBakiyeDict.Add({block->StokKodu->Id, block->YapKod->Id}, block);
    }
}

double TSiparisRezervasyonEngine::getStokBakiye(const QString& aStokKodu, const QString& aYapKod)
{
    // Codes pass through KodTemizle and the same store as in PrepareDepoBak, so equal codes meet
    // under equal Ids. Changing the cleaning on one side only, or exchanging the store in between,
    // would make lookups miss.
    mrp::TStringRecordEngine& store = RecordStore(SiparisRezervasyonParams);
    const int stock = store.getStringRecord(mrp::KodTemizle(aStokKodu))->Id;
    if (!aYapKod.isEmpty()) {
        const int variant = store.getStringRecord(mrp::KodTemizle(aYapKod))->Id;
        // A product that was not filed counts as having nothing free and is not an error.
        if (!FStokBakiyeDict.TryGetValue({stock, variant}) || FStokBakiyeDict.ResultArray.empty())
            return 0;
        return static_cast<const TStokBakiyeBlok*>(FStokBakiyeDict.ResultArray.front())->Miktar;
    }
    // Searches by the first key part only, which finds the blocks of all variants: with 4 filed
    // under one variant and 6 under another, the loop returns 10. Stock filed with an empty
    // variant is part of this total and cannot be asked for by itself.
    if (!FStokBakiyeDict.TryGetValue({stock}))
        return 0;
    double total = 0;
    for (void* value : FStokBakiyeDict.ResultArray)
        total += static_cast<const TStokBakiyeBlok*>(value)->Miktar;
    return total;
}

} // namespace production
