/*
 * Turns the rows of an order query into order lines with their reservation movements, and keeps
 * the depot balances and transfer lists used alongside them. prepareSiparisList drives the engine:
 * it empties the old state, reads one movement per row under a line found by its key, and then
 * works out reserved and open quantities from the signed movements. Order lines and movements are
 * owned by lists of unique pointers, while the dictionaries beside them hold raw pointers into
 * those lists, so both must be emptied together. Row order matters, because some movements are
 * capped or offset against those already read.
 */
#include "production/order_reservation.h"
#include "production/material_requests.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/text_helpers.h"
#include "data/query.h"
#include "data/query_cache.h"
#include "erp/data_shortcuts.h"
#include "mrp/mrp_parameters.h"

#include <algorithm>

namespace production {

namespace {

// Quantities are floating-point sums, so a remainder this small counts as zero in the comparisons
// below.
constexpr double Tolerance = 1e-10;

// The declaration order of TRezervasyonType carries meaning here: trMusSipTeslim and the kinds
// after it are stored as negative quantities. A new enum value therefore takes its sign from its
// position.
bool Lowers(TRezervasyonType kind)
{
    return kind >= TRezervasyonType::trMusSipTeslim;
}

} // namespace

// Onay is kept only when there is a suggested quantity: true passed with MRPOnerilenMik_ 0 is
// stored as false.
TSiparisData::TSiparisData(const QString& StokKodu_, const QString& StokAdi_, const QString& YapKod_,
                           platform::TDateTime TeslimTarihi_, const QString& SipNo_, int SipKont_, double SipMiktar_,
                           double TesMiktar_, double RezerveMiktar_, double KalanMiktar_, double MRPOnerilenMik_,
                           double TransferMik_, bool Onay_, int SipInckeyNo_, const QString& ProjeKodu_,
                           const QString& Mas_ProjeKodu_)
    : StokKodu(StokKodu_), StokAdi(StokAdi_), YapKod(YapKod_), TeslimTarihi(TeslimTarihi_), SipNo(SipNo_),
      SipKont(SipKont_), SipMiktar(SipMiktar_), TesMiktar(TesMiktar_), RezerveMiktar(RezerveMiktar_),
      KalanMiktar(KalanMiktar_), MRPOnerilenMik(MRPOnerilenMik_), Onay(MRPOnerilenMik_ > 0 && Onay_),
      SipInckeyNo(SipInckeyNo_), TransferMik(TransferMik_), ProjeKodu(ProjeKodu_), Mas_ProjeKodu(Mas_ProjeKodu_)
{
}

void TSiparisData::ClearRezerveStokList()
{
    // The depot index points at movements owned by RezerveStokList, so it goes before its targets
    // are destroyed.
    DepoDict.clear();
    RezerveStokList.clear();
}

TSiparisRezervasyonParams::TSiparisRezervasyonParams() : FTempQ(std::make_unique<data::TXQuery>())
{
    // A missing parameter query or field leaves the flag at its default; otherwise only 'E'
    // switches it on.
    if (data::TXQuery* invoice = erp::GetCachedPrmQuery(data::PRM_SFATURA, nullptr, false, -1))
        if (const data::TXField* field = invoice->FindField(QStringLiteral("DAT_TESAYRI")))
            FDATTeslimatlarAyriTakipEdilsin =
                core::IlkKarakter(field->AsString(), QLatin1Char('H')) == QLatin1Char('E');
}

TSiparisRezervasyonParams::~TSiparisRezervasyonParams() = default;

// Makes the request depots available to SQL as a table. FTmpTableName is set even when
// PrepareDepoTable is false, so that later statements can still name the table.
void TSiparisRezervasyonParams::prepareDepoTempTable(bool PrepareDepoTable, data::TXQuery& Q)
{
    const core::TBasisClass* session = core::CurrentSession();
    const bool oracle = session && session->DataBaseType() == core::TDataBaseType::dtOracle;
    FTmpTableName = oracle ? QStringLiteral("SIPDEPOBILGI") : QStringLiteral("#SIPDEPOBILGI");
    if (!PrepareDepoTable)
        return;
    std::vector<QStringList> rows;
    for (const QString& depot : GirDepolar)
        rows.push_back({depot});
    // On Oracle the table already exists and is emptied and refilled, and with no depots it stays
    // empty. Elsewhere a # table is created through Q, because such a table is visible only to the
    // database session that made it.
    if (oracle) {
        Q.Execute(QStringLiteral("DELETE FROM SIPDEPOBILGI"));
        for (const QStringList& row : rows)
            Q.Execute(QStringLiteral("INSERT INTO SIPDEPOBILGI (TLPDEPOKODU) VALUES (") + row.front() +
                      QStringLiteral(")"));
        return;
    }
    mrp::TempTabloOlustur({{QStringLiteral("TLPDEPOKODU"), QStringLiteral("SMALLINT")}}, {}, {}, FTmpTableName, &rows,
                          {}, &Q);
}

// Starts a new balance and forgets earlier use. RezerveMik is read at this moment, so it has to be
// set beforehand for the remainder to reflect it.
void TStokDepoBakiye::SetDepoBakiye(double value)
{
    depoBakiye_ = value;
    kalanBakiye_ = depoBakiye_ - RezerveMik;
    kullanilanBakiye_ = 0;
}

// Adds to the used quantity instead of replacing it. With a stock of 100 and 20 reserved, a call
// with 30 leaves 50; a further call with 60 brings use to 90 and the remainder to 0, not -10.
void TStokDepoBakiye::SetKullanilanBakiye(double value)
{
    kullanilanBakiye_ += value;
    kalanBakiye_ = std::max(0.0, depoBakiye_ - kullanilanBakiye_ - RezerveMik);
}

// Undoes all use but keeps the stock and the reserve, so an allocation can be run again from the
// start.
void TStokDepoBakiye::Initialize()
{
    kalanBakiye_ = depoBakiye_ - RezerveMik;
    kullanilanBakiye_ = 0;
}

QString TStokDepoBakiyeList::PrepareKey(const QString& StokKodu, const QString& YapKod)
{
    return StokKodu + QStringLiteral("&&") + YapKod;
}

void TStokDepoBakiyeList::InitializeBakiyeList()
{
    for (auto& [key, list] : BakiyeListesi)
        for (auto& balance : list)
            balance->Initialize();
}

namespace {

// Sums one value over the depots of a product; a null list gives 0.
template <class Value>
double Total(std::vector<std::unique_ptr<TStokDepoBakiye>>* list, Value value)
{
    double total = 0;
    if (list)
        for (const auto& balance : *list)
            total += value(*balance);
    return total;
}

} // namespace

double TStokDepoBakiyeList::ToplamMamulBakiye(const QString& StokKodu, const QString& YapKod)
{
    return Total(GetStokBakiyeList(StokKodu, YapKod), [](const TStokDepoBakiye& b) { return b.DepoBakiye(); });
}

double TStokDepoBakiyeList::ToplamKalanMamulBakiye(const QString& StokKodu, const QString& YapKod)
{
    return Total(GetStokBakiyeList(StokKodu, YapKod), [](const TStokDepoBakiye& b) { return b.KalanBakiye(); });
}

double TStokDepoBakiyeList::ToplamKullanilanMamulBakiye(const QString& StokKodu, const QString& YapKod)
{
    return Total(GetStokBakiyeList(StokKodu, YapKod), [](const TStokDepoBakiye& b) { return b.KullanilanBakiye(); });
}

// The target depot comes before the source depot, and both are plain integers, so swapped
// arguments compile unnoticed. Mas_ProjeKodu is not among the parameters and must be assigned
// separately before SortByProjeKod can group by it.
TTransferInfo::TTransferInfo(const QString& HamKod_, const QString& HamIsim_, const QString& YapKod_, int HedefDepo_,
                             int KaynakDepo_, double Miktar_, const QString& SipNo_, int SipKont_, int SipInckeyNo_,
                             bool BelgeOlustu_, const QString& Aciklama_, const QString& aIsemrino)
    : HamKod(HamKod_), HamIsim(HamIsim_), HamYapKod(YapKod_), HedefDepo(HedefDepo_), KaynakDepo(KaynakDepo_),
      Miktar(Miktar_), SipNo(SipNo_), SipKont(SipKont_), Sipatra_InckeyNo(SipInckeyNo_), BelgeOlustu(BelgeOlustu_),
      Aciklama(Aciklama_), IsEmriNo(aIsemrino)
{
}

// Takes ownership and files the entry by its TransferType(). RemoveTransferInfo picks the list the
// same way, so an entry whose type changes after being added would no longer be found.
void TTransferList::AddTransferInfo(std::unique_ptr<TTransferInfo> info)
{
    (info->TransferType() == TTransferType::ttDAT ? transfers_ : reservations_).push_back(std::move(info));
}

void TTransferList::RemoveTransferInfo(const TTransferInfo* info)
{
    auto& list = info->TransferType() == TTransferType::ttDAT ? transfers_ : reservations_;
    // Matches by address, not by content. Erasing destroys the entry, so the caller's pointer is
    // invalid afterwards.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& item) { return item.get() == info; }),
               list.end());
}

void TTransferList::ClearLists()
{
    transfers_.clear();
    reservations_.clear();
}

// Brings transfers with the same master project code next to each other. The sort is stable, so
// they keep the order in which they were added; reservations are not touched.
void TTransferList::SortByProjeKod()
{
    std::stable_sort(transfers_.begin(), transfers_.end(), [](const auto& a, const auto& b) {
        return QString::compare(a->Mas_ProjeKodu, b->Mas_ProjeKodu, Qt::CaseSensitive) < 0;
    });
}

TSiparisRezervasyonEngine::TSiparisRezervasyonEngine()
    : FTempQ(std::make_unique<data::TXQuery>()), FQuery(std::make_unique<data::TXQuery>())
{
}

TSiparisRezervasyonEngine::~TSiparisRezervasyonEngine() = default;

QString TSiparisRezervasyonEngine::SipKey(const QString& sipNo, const QString& stokKodu, const QString& yapKod,
                                          int SipKont)
{
    return sipNo + QLatin1Char('&') + QString::number(SipKont) + QLatin1Char('&') + stokKodu + QLatin1Char('&') +
           yapKod;
}

// Pointers to order lines or movements obtained earlier are invalid after this call.
void TSiparisRezervasyonEngine::ClearSiparisList()
{
    SiparisList.clear();
    FSiparisDict.clear();
    FMamulRezvDict.Clear();
}

void TSiparisRezervasyonEngine::prepareSiparisList(data::TXQuery& FSiparisQ)
{
    // Quantities are computed only after the last row, since a later row can still change an
    // earlier movement.
    ClearSiparisList();
    InnerPrepareSiparisList(FSiparisQ);
    SiparisMiktarlariniHesapla();
}

// Several rows may belong to one order line: the first creates it, and each row may add a
// movement. The line's own fields come from that first row.
void TSiparisRezervasyonEngine::InnerPrepareSiparisList(data::TXQuery& FSiparisQ)
{
    const mrp::TMrpPar* parameters = mrp::MrpPar();
    const bool depotTransfersApart = parameters && parameters->SiparisBazindaRezervasyonSistemi &&
                                     SiparisRezervasyonParams.FDATTeslimatlarAyriTakipEdilsin;
    FSiparisQ.Open();
    for (FSiparisQ.First(); !FSiparisQ.Eof(); FSiparisQ.Next()) {
        const auto field = [&](const char* name) -> const data::TXField& {
            return FSiparisQ.FieldByName(QLatin1String(name));
        };
        // Stock and variant codes are trimmed before they enter the key, so FindSiparisData must
        // be given trimmed codes too.
        const QString stock = field("STOK_KODU").AsString().trimmed();
        const QString variant = field("YAPKOD").AsString().trimmed();
        const QString orderNo = field("FISNO2").AsString();
        const int orderLine = static_cast<int>(field("STRA_SIPKONT").AsInteger());
        const QString key = SipKey(orderNo, stock, variant, orderLine);
        TSiparisData* line = FSiparisDict.value(key);
        if (!line) {
            // When depot transfers are tracked apart, F_YEDEK3 is taken off the delivered
            // quantity: 30 delivered with 10 there counts as 20.
            const double delivered = depotTransfersApart ? field("FIRMA_DOVTUT").AsFloat() - field("F_YEDEK3").AsFloat()
                                                         : field("FIRMA_DOVTUT").AsFloat();
            auto created = std::make_unique<TSiparisData>(
                stock, field("STOK_ADI").AsString(), variant, field("STHAR_TESTAR").AsDateTime(), orderNo, orderLine,
                field("STHAR_GCMIK2").AsFloat(), delivered, 0, 0, 0, 0, false,
                static_cast<int>(field("SIP_INCKEYNO").AsInteger()), field("MAS_PROJE_KODU").AsString(),
                field("MAS_PROJE_KODU").AsString());
            // The raw pointer stays valid when SiparisList grows, because only the unique pointers
            // move, not the lines.
            line = created.get();
            FSiparisDict.insert(key, line);
            SiparisList.push_back(std::move(created));
            FMamulRezvDict.Add({mrp::UrunAnahtari(stock, variant)}, line);
        }

        const double quantity = field("STHAR_GCMIK").AsFloat();
        // A fully delivered line stays in the list but receives no movements, so its reserved
        // quantity ends as 0.
        if (!(quantity > 0 && line->SipMiktar - line->TesMiktar > Tolerance))
            continue;
        const int kind = static_cast<int>(field("TIP").AsInteger());
        const int entry = static_cast<int>(field("GIRDEPO").AsInteger());
        const int issuing = static_cast<int>(field("CIKDEPO").AsInteger());
        const QString document = field("FISNO").AsString();
        const int documentLine = static_cast<int>(field("SIRA").AsInteger());
        if (kind < 0)
            continue;
        if (kind != static_cast<int>(TRezervasyonType::trDatCikis)) {
            RezerveStokEkle(*line, static_cast<TRezervasyonType>(kind), stock, variant, orderNo, orderLine, quantity,
                            issuing, entry, document, documentLine);
            continue;
        }
        // A transfer out never lowers a depot by more than was reserved there.
        const auto depot = line->DepoDict.find(entry);
        // Nothing has been booked on this depot so far, so the transfer out is dropped.
        // Reservation rows must therefore come before it in the query.
        if (depot == line->DepoDict.end())
            continue;
        double reserved = 0;
        for (const TDatInfo* movement : depot->second)
            if (movement->RezervasyonTipi <= TRezervasyonType::trUretim)
                reserved += movement->SipMiktar;
        // With 6 reserved, a transfer out of 10 is booked as 6; with 10 reserved, one of 4 is
        // booked in full; with nothing reserved, no movement is added.
        if (reserved < quantity - Tolerance) {
            if (reserved > Tolerance)
                RezerveStokEkle(*line, TRezervasyonType::trDatCikis, stock, variant, orderNo, orderLine, reserved,
                                issuing, entry, document, documentLine);
        } else {
            RezerveStokEkle(*line, TRezervasyonType::trDatCikis, stock, variant, orderNo, orderLine, quantity, issuing,
                            entry, document, documentLine);
        }
    }
}

// Adds a movement that the line owns and indexes it under its entry depot. Callers pass a positive
// quantity; the sign is set here from the kind.
void TSiparisRezervasyonEngine::RezerveStokEkle(TSiparisData& line, TRezervasyonType kind, const QString& stock,
                                                const QString& variant, const QString& orderNo, int orderLine,
                                                double quantity, int issuing, int entry, const QString& document,
                                                int documentLine)
{
    auto movement = std::make_unique<TDatInfo>();
    movement->RezervasyonTipi = kind;
    movement->StokKodu = stock;
    movement->YapKod = variant;
    movement->SipNo = orderNo;
    movement->SipKont = orderLine;
    movement->SipMiktar = Lowers(kind) ? -quantity : quantity;
    movement->CikisDepoKodu = issuing;
    movement->GirisDepoKodu = entry;
    movement->DatNo = document;
    movement->DatKont = documentLine;
    movement->YuruyenIptalEdilebilirEslenikMik = movement->SipMiktar;
    TDatInfo* added = movement.get();
    // Production entering a depot replaces the own-depot reservation already held there, so the
    // same goods are not counted twice: 10 reserved and 4 produced become 6 and 4. Producing 12
    // would leave -2, which is set to 0.
    if (kind == TRezervasyonType::trUretim)
        for (const auto& earlier : line.RezerveStokList)
            if (earlier->RezervasyonTipi == TRezervasyonType::trKendi && earlier->GirisDepoKodu == entry &&
                earlier->SipMiktar > Tolerance) {
                earlier->SipMiktar -= quantity;
                if (earlier->SipMiktar < -Tolerance)
                    earlier->SipMiktar = 0;
            }
    line.RezerveStokList.push_back(std::move(movement));
    line.DepoDict[entry].push_back(added);
}

// Movements are signed, so their sum is the net reservation. For 100 ordered, 20 delivered and 50
// reserved, 30 stay open; an over-reserved line shows 0 open.
void TSiparisRezervasyonEngine::SiparisMiktarlariniHesapla()
{
    for (const auto& line : SiparisList) {
        double reserved = 0;
        for (const auto& movement : line->RezerveStokList)
            reserved += movement->SipMiktar;
        line->RezerveMiktar = reserved < -Tolerance ? 0 : reserved;
        const double open = line->SipMiktar - line->TesMiktar - line->RezerveMiktar;
        line->KalanMiktar = open < -Tolerance ? 0 : open;
    }
}

TSiparisData* TSiparisRezervasyonEngine::FindSiparisData(const QString& SipNo, const QString& SipKont,
                                                         const QString& StokKodu, const QString& yapKod)
{
    bool ok = false;
    const int line = SipKont.toInt(&ok);
    return FSiparisDict.value(SipKey(SipNo, StokKodu, yapKod, ok ? line : 0));
}

// Nets the signed movements booked under this entry depot over all order lines: 10 reserved and 4
// lowered give 6. Unlike a line's RezerveMiktar, the total is not held at zero.
double TSiparisRezervasyonEngine::TumSiparislerRezerveMiktarGetir(int depoKodu) const
{
    double total = 0;
    for (const auto& line : SiparisList)
        if (const auto depot = line->DepoDict.find(depoKodu); depot != line->DepoDict.end())
            for (const TDatInfo* movement : depot->second)
                total += movement->SipMiktar;
    return total;
}

} // namespace production
