/*
 * Carries a company's stocks into the new year's target without serial detail: movements are
 * copied as rows, and what lies up to the base date is condensed into one opening balance per
 * group. InsideProc_Serisiz fixes the order: earlier results are removed, the movement copy runs,
 * then balances, cell balances and delivery notes follow as the options ask. The answer about
 * serial-tracked stocks and the two project flags are settled first and kept in members, because
 * the copy, the grouping query and the cell statements must all select the same stocks. Opening
 * rows are collected in an OpeningRows object while groups are valued, and written together at the
 * end.
 */
#include "transfer/stock/non_serial_transfer.h"

#include "transfer/base/ascii_upper.h"
#include "transfer/base/column_list.h"
#include "transfer/base/company_context.h"
#include "transfer/base/field_copy.h"
#include "transfer/base/redenomination.h"
#include "transfer/stock/earlier_run_deletion.h"
#include "transfer/stock/movement_copy.h"
#include "transfer/stock/opening_rows.h"
#include "transfer/stock/order_line_preparation.h"

#include "core/messages.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "data/query.h"
#include "erp/erp_session.h"
#include "platform/exceptions.h"

namespace transfer::stock {

namespace {

constexpr core::Message CopyingMovements{core::Module::Palso, 467};
constexpr core::Message BalanceOf{core::Module::Palso, 193};
constexpr core::Message OpeningRowFailed{core::Module::Palso, 194};
constexpr core::Message WritingCellBalances{core::Module::Palso, 472};
constexpr core::Message CheckingMovements{core::Module::Palso, 680};
constexpr core::Message TransferEnded{core::Module::Palso, 256};
constexpr core::Message OpeningDescription{core::Module::Palso, 641};
constexpr core::Message IncludeSerialStocks{core::Module::Palso, 711};

// Thrown by BakiyeYaz when a FIFO or LIFO balance is to be split into its cost layers while the
// company keeps local depots.
const QString LocalDepotDetail = QStringLiteral("Lokal depo özelliği ile fifo/lifo palso kayıtları detaylandırılamaz");

// The branch condition with its column qualified by the movement table.
QString MovementScope()
{
    // Queries that join the invoice headers meet SUBE_KODU in two tables, so the bare name would
    // be ambiguous. The replacement touches each occurrence, which relies on ScopeCondition giving
    // the column without a qualifier.
    QString scope = ScopeCondition();
    scope.replace(QStringLiteral("SUBE_KODU"), QStringLiteral("STHAR.SUBE_KODU"), Qt::CaseInsensitive);
    return scope;
}

// Codes are compared in this form when groups are broken, so padding or letter case alone does not
// start a new group; opening rows carry the same form.
QString Upper(const QString& text)
{
    return AsciiUpper(text.trimmed());
}

} // namespace

NonSerialTransfer::NonSerialTransfer(const TargetCompany& target, const NonSerialOptions& options, StockReports reports)
    : StockTransferBase(target, std::move(reports)), options_(options)
{
}

// Lets a stock pass unless both its entry and its exit flag are 'E'. With entry 'E' and exit 'H'
// the second half holds and the stock passes; with 'E' and 'E' neither does. TextOrEmpty wraps the
// flags because a NULL compared with <> yields unknown, which would drop the stock. An empty
// prefix leaves the columns unqualified, for a query over the card table alone.
QString NonSerialTransfer::SeriFiltre(const QString& Prefix)
{
    const QString p = Prefix.trimmed().isEmpty() ? QString() : Prefix + QLatin1Char('.');
    return QStringLiteral("(") + TextOrEmpty(p + QStringLiteral("GIRIS_SERI")) + QStringLiteral("<>'E' OR ") +
           TextOrEmpty(p + QStringLiteral("CIKIS_SERI")) + QStringLiteral(" <> 'E')");
}

void NonSerialTransfer::OncekiPalsoSil()
{
    DeleteEarlierRun(
        NonSerialRun(), options_.StokKisit, [this](const QString& table) { return KarsiSirket(table); },
        [this](int message) { InfoYaz(core::MesajGetir(message, static_cast<int>(core::Module::Palso))); },
        [this](const QString& text) { HataYaz(text); });
}

void NonSerialTransfer::InsideProc_Serisiz()
{
    InfoYaz(core::MesajGetir(CopyingMovements));
    // A failed card copy ends the transfer here, before the deletion, so the rows of an earlier
    // run are still in place.
    if (options_.SabitKayit && !CopyMissingCards())
        return;
    // Has to come before the first insert, since a later deletion could meet rows that this run
    // has just written.
    OncekiPalsoSil();

    const erp::TG_VClass& session = StockSession();
    const bool projects = session.Proje_Uygulamasi() == QLatin1Char('E');
    projeKirilimi_ = projects && options_.ProjeKir;
    // The project column is also needed without a breakdown when a fixed project is given. With
    // ProjeKir off and ProjeStr "P1", 10 in under project A and 4 out under project B become one
    // balance of 6, written to P1.
    projeKolonu_ = projects && (options_.ProjeKir || !options_.ProjeStr.trimmed().isEmpty());
    // Sets seriDahil_, which the stock filter, CellStocks and GroupQuery read, so it must precede
    // the marking below.
    AskAboutSerialStocks();

    CopyMarking marking;
    // Both marker cases get the same value here, so a copied movement's marker does not depend on
    // the card's exit flag. The cell marker 1 is the one WriteCellBalances gives its own rows.
    marking.exitSerialMarker = NonSerialMarker;
    marking.stockFilter = seriDahil_ ? QString() : SeriFiltre(QStringLiteral("STSABIT"));
    marking.cellMarker = 1;
    marking.cellStocks = CellStocks();
    MovementCopy copy(
        options_, marking, [this](const QString& table) { return KarsiSirket(table); },
        [this](int message) { InfoYaz(core::MesajGetir(message, static_cast<int>(core::Module::Palso))); });
    // The link restore works on the key range of the rows that Run wrote, so Run has to come
    // first.
    copy.Run();
    copy.BaglantiGeriYukle();
    copy.CarryResourceLife();

    WriteOpeningBalances();
    if (options_.DinDepoPalsoYap) {
        InfoYaz(core::MesajGetir(WritingCellBalances));
        WriteCellBalances();
    }
    // Paired with the condition in GroupQuery under the same option: movements that travel with
    // these notes are left out of the balances. Changing one side alone would count quantities
    // twice or lose them.
    if (options_.IrsaliyePalso)
        CarryDeliveryNotes();
    if (options_.HareketKont) {
        InfoYaz(core::MesajGetir(CheckingMovements));
        data::TXQuery check;
        HedefSiparisHazirla(check, Target().Prefix(), Reports().Durum);
    }
    InfoYaz(core::MesajGetir(TransferEnded));
}

// A company without serial tracking may still hold serial-tracked stocks; the user decides whether they go
// as ordinary stocks.
void NonSerialTransfer::AskAboutSerialStocks()
{
    // Reset for each run. When the company tracks serials no question is asked, and the stocks
    // with both flags 'E' stay out.
    seriDahil_ = false;
    if (StockSession().Seri_Takibi() == QLatin1Char('E'))
        return;
    data::TXQuery count;
    // The join keeps exactly the stocks that SeriFiltre rejects. COUNT returns a row even when
    // nothing matches, so the result can be read without testing for the end.
    count.RecSQL(Sql(R"(
        SELECT COUNT(*) FROM STHAR
        INNER JOIN TBLSTSABIT ON (TBLSTSABIT.STOK_KODU = STHAR.STOK_KODU
                                 AND ({entry} = 'E' AND {exit} = 'E'))
        WHERE {scope} AND STHAR_TARIH <= {date} {restriction} AND TBLSTSABIT.STOK_KODU IS NOT NULL)",
                     {{"entry", TextOrEmpty(QStringLiteral("TBLSTSABIT.GIRIS_SERI"))},
                      {"exit", TextOrEmpty(QStringLiteral("TBLSTSABIT.CIKIS_SERI"))},
                      {"scope", MovementScope()},
                      {"date", DateLiteral(options_.PzvBazTar)},
                      {"restriction", AndRestriction(OnStockCardTable(options_.StokKisit))}}));
    if (count.Fields(0).AsInteger() >= 1)
        seriDahil_ = Soru(core::MesajGetir(IncludeSerialStocks));
}

// Yields one row per stock, variant, depot, project and direction code, so entries and exits of a
// group arrive as separate sums. The reader takes the stock code from position 0 and the sum from
// position 4; the optional columns stand after the sum so that these positions hold.
QString NonSerialTransfer::GroupQuery() const
{
    const bool flexible = StockSession().EsnekYapVarMi();
    const QString variant = flexible ? QStringLiteral(", STHAR.YAPKOD") : QString();
    const QString project = projeKolonu_ ? QStringLiteral(", STHAR.PROJE_KODU") : QString();
    QString headers;
    if (options_.IthIhrHarAktar || options_.IrsaliyePalso) {
        // An outer join, because a movement without a matching header must still count in the
        // balance.
        headers = QStringLiteral(R"(
            LEFT OUTER JOIN TBLFATUIRS ON (STHAR.SUBE_KODU = TBLFATUIRS.SUBE_KODU
                AND STHAR.STHAR_FTIRSIP = TBLFATUIRS.FTIRSIP AND STHAR.FISNO = TBLFATUIRS.FATIRS_NO
                AND STHAR.STHAR_ACIKLAMA = TBLFATUIRS.CARI_KODU)");
        // These tests belong to the ON clause, so they discard headers and not movements: a
        // movement whose header has FTIRSIP '3' stays in the result with NULL header columns.
        if (options_.IrsaliyePalso)
            headers += QStringLiteral(" AND ((TBLFATUIRS.TIPI <> '2')"
                                      " AND (TBLFATUIRS.FTIRSIP <> '3' AND TBLFATUIRS.FTIRSIP <> '4'))");
        headers += QLatin1Char(')');
    }
    QString conditions;
    // The NULL test keeps movements that found no header, for which the comparison with '6' would
    // be unknown and remove the row.
    if (options_.IthIhrHarAktar)
        conditions += QStringLiteral(" AND (TBLFATUIRS.TIPI IS NULL OR TBLFATUIRS.TIPI <> '6')");
    // Only the movements that travel as open delivery notes leave the balances.
    if (options_.IrsaliyePalso)
        conditions += Sql(" AND NOT (({kind} = '3' OR {kind} = '4') AND {type} = 'H')",
                          {{"kind", TextOrEmpty(QStringLiteral("STHAR.STHAR_FTIRSIP"))},
                           {"type", TextOrEmpty(QStringLiteral("STHAR.STHAR_HTUR"))}});
    // The serial filter sits in the outer join, and the STOK_KODU IS NOT NULL test then removes
    // the movements whose card did not pass. The ORDER BY matters to WriteOpeningBalances, which
    // closes a group as soon as its key changes and does not go back to it.
    return Sql(
        R"(
        SELECT STHAR.STOK_KODU, 0, STHAR.DEPO_KODU, STHAR_GCKOD, SUM(STHAR_GCMIK) {variant} {project},
               TBLSTSABIT.GIRIS_SERI GIRISSERI, TBLSTSABIT.CIKIS_SERI CIKISSERI
        FROM STHAR
        LEFT OUTER JOIN TBLSTSABIT ON (TBLSTSABIT.STOK_KODU = STHAR.STOK_KODU {serialFilter}) {headers}
        WHERE {scope} AND STHAR_TARIH <= {date} {restriction} AND TBLSTSABIT.STOK_KODU IS NOT NULL {conditions}
        GROUP BY STHAR.STOK_KODU {variant}, STHAR.DEPO_KODU {project}, STHAR_GCKOD,
                 TBLSTSABIT.GIRIS_SERI, TBLSTSABIT.CIKIS_SERI
        ORDER BY STHAR.STOK_KODU {variant}, STHAR.DEPO_KODU {project}, STHAR_GCKOD)",
        {{"variant", variant},
         {"project", project},
         {"serialFilter", seriDahil_ ? QString() : QStringLiteral(" AND ") + SeriFiltre(QStringLiteral("TBLSTSABIT"))},
         {"headers", headers},
         {"scope", MovementScope()},
         {"date", DateLiteral(options_.PzvBazTar)},
         {"restriction", AndRestriction(OnStockCardTable(options_.StokKisit))},
         {"conditions", conditions}});
}

void NonSerialTransfer::WriteOpeningBalances()
{
    const erp::TG_VClass& session = StockSession();
    const bool flexible = session.EsnekYapVarMi();
    const bool depots = session.Local_Depo() == QLatin1Char('E');

    OpeningRows rows(Target(), options_.PzvTar);
    // A missing or blank setting counts as 'T', the value with which BakiyeYaz writes no currency
    // cost.
    dovMuh_ = session.Dovizli_Muhasebe().isNull() || session.Dovizli_Muhasebe() == QLatin1Char(' ')
                  ? QLatin1Char('T')
                  : session.Dovizli_Muhasebe();

    PrepareLayerCosts(options_);
    data::TXQuery groups;
    groups.RecSQL(GroupQuery());
    // Leaves before the seeding below, which reads the first row and needs one to exist.
    if (groups.Eof())
        return;
    const auto projectOf = [&](const data::TXQuery& row) {
        return projeKirilimi_ ? Upper(row.FieldByName(QStringLiteral("PROJE_KODU")).AsString())
                              : options_.ProjeStr.trimmed();
    };
    // Balances that IsZero accepts leave no row. A stock with 5 in and 8 out stands at -3 and is
    // written only when EksiBakiyePalsoedilsin is set.
    const auto shouldWrite = [this](const Group& group) {
        return !IsZero(group.balance) && (group.balance > 0 || options_.EksiBakiyePalsoedilsin);
    };

    // Seeded from the first row so that the loop does not see that row as a change of key. Depot
    // and project also need it for another reason: without local depots or a project breakdown the
    // loop never sets them, and the values given here stay for the whole run.
    Group group;
    group.stockCode = Upper(groups.Fields(0).AsString());
    group.depot = static_cast<int>(groups.FieldByName(QStringLiteral("DEPO_KODU")).AsInteger());
    if (projeKolonu_)
        group.project = projectOf(groups);
    if (flexible)
        group.variant = Upper(groups.FieldByName(QStringLiteral("YAPKOD")).AsString());
    // What was valued before a failure or a stop is written, as it would be row by row.
    try {
        for (; !groups.Eof(); groups.Next()) {
            const QString code = Upper(groups.Fields(0).AsString());
            ItemProgress(core::MesajGetir(BalanceOf) + code);
            const QString variant =
                flexible ? Upper(groups.FieldByName(QStringLiteral("YAPKOD")).AsString()) : QString();
            const int depot = static_cast<int>(groups.FieldByName(QStringLiteral("DEPO_KODU")).AsInteger());
            // Without a breakdown the group's own project is taken over, so the project cannot
            // cause a break.
            const QString project = projeKirilimi_ ? projectOf(groups) : group.project;
            // A key part counts only when its setting is on. Without local depots, rows of depots
            // 1 and 2 for the same stock therefore add up in one balance.
            const bool newGroup = code != group.stockCode || (flexible && variant != group.variant) ||
                                  (depots && depot != group.depot) || (projeKirilimi_ && project != group.project);
            if (newGroup) {
                if (shouldWrite(group))
                    BakiyeYaz(group, rows);
                group.balance = 0;
                group.stockCode = code;
                group.variant = variant;
                if (depots)
                    group.depot = depot;
                if (projeKirilimi_)
                    group.project = project;
            }
            // Read after the break, so that a group just closed was written with its own card's
            // flags and not with those of the next stock.
            group.entrySerial = groups.FieldByName(QStringLiteral("GIRISSERI")).AsString();
            group.exitSerial = groups.FieldByName(QStringLiteral("CIKISSERI")).AsString();
            const double quantity = groups.Fields(4).AsFloat();
            // Any code other than 'G' is an exit. A 'G' row of 12 followed by an exit row of 4.5
            // leaves 7.5.
            group.balance += groups.FieldByName(QStringLiteral("STHAR_GCKOD")).AsString() == QLatin1String("G")
                                 ? quantity
                                 : -quantity;
        }
        // No change of key follows the last group, so it is closed here.
        if (shouldWrite(group))
            BakiyeYaz(group, rows);
    } catch (...) {
        // Only groups already valued are in rows; the one in progress is left out because its sum
        // may be partial. The exception then goes on to the caller.
        WriteOpeningRows(rows);
        throw;
    }
    WriteOpeningRows(rows);
}

// A refused row is named with its stock, and the others are written.
void NonSerialTransfer::WriteOpeningRows(OpeningRows& rows)
{
    rows.Write([this](const OpeningMovement& row, const QString& key, const QString& message) {
        HataYaz(row.stockCode + core::MesajGetir(OpeningRowFailed) + key + QStringLiteral("\r\n") + message);
    });
}

// Turns one balance into opening rows: one per cost layer when detail is asked for and the layers
// match the balance, otherwise a single row at the unit cost. A negative balance is not valued, so
// it has no layers and keeps the cost that a fresh UnitCost holds.
void NonSerialTransfer::BakiyeYaz(const Group& group, OpeningRows& rows)
{
    costing::TMaliyetKatmanListesi layers;
    UnitCost cost;
    const bool layerMethod = options_.MalTur == MalTur::Fifo || options_.MalTur == MalTur::Lifo;
    if (group.balance > 0) {
        // The exception leaves through the loop in WriteOpeningBalances, which still writes the
        // groups valued before this one.
        if (layerMethod && StockSession().Local_Depo() == QLatin1Char('E') && options_.PalsoDetayli)
            throw platform::Exception(LocalDepotDetail);
        cost = MaliyetBul(options_, group.stockCode, group.balance, layers);
    }
    // The layers are the whole stock's; under a project breakdown or branch-inclusive costing they may hold
    // more than this group, and then the group gets its balance at the unit cost.
    double layerSum = 0;
    for (const auto& layer : layers)
        layerSum += layer.Miktar;
    // For a balance of 10, layers of 6 and 4 give two rows with their own prices. Layers of 6 and
    // 9 add up to 15, so the group gets one row of 10 instead.
    if (options_.PalsoDetayli && layerMethod && !layers.empty() && IsZero(layerSum - group.balance)) {
        for (const auto& layer : layers)
            PostOpeningRow(rows, group, layer.Miktar, layer.Fiyat, 0, NonSerialMarker, false);
        // Without this return the whole balance would be posted again on top of its layers.
        return;
    }
    // A card tracked on entry but not on exit gets its own marker; this applies to the single row
    // only, as layer rows take NonSerialMarker.
    const bool entryOnly = group.entrySerial == QLatin1String("E") && group.exitSerial != QLatin1String("E");
    const bool currency = dovMuh_ != QLatin1Char('T') && WritesCurrencyCost(options_.MalTur);
    const double currencyCost = layerMethod ? cost.layerCurrencyCost : cost.currencyCost;
    PostOpeningRow(rows, group, group.balance, cost.cost, currencyCost, entryOnly ? EntryOnlyMarker : NonSerialMarker,
                   currency);
}

void NonSerialTransfer::PostOpeningRow(OpeningRows& rows, const Group& group, double quantity, double cost,
                                       double currencyCost, int marker, bool currency)
{
    const erp::TG_VClass& session = StockSession();
    // Costs are divided here, once per row, so callers pass them in the old unit. The currency
    // cost is divided only when FirmaYTLBol is also set; quantities stay as they are.
    if (RedenominationOn()) {
        cost /= YTLBolen();
        if (options_.FirmaYTLBol)
            currencyCost /= YTLBolen();
    }
    OpeningMovement row;
    row.stockCode = group.stockCode;
    if (session.EsnekYapVarMi())
        row.variant = group.variant;
    row.quantity = quantity;
    row.cost = cost;
    row.depot = group.depot;
    row.description = core::MesajGetir(OpeningDescription);
    row.marker = marker;
    row.currency = currency;
    if (currency) {
        row.currencyCost = currencyCost;
        row.currencyType = session.Firma_Dov_Tipi();
    }
    if (projeKolonu_)
        row.project = group.project;
    // Only queues the row; the insert happens in WriteOpeningRows.
    rows.AddMovement(std::move(row));
}

// The stocks whose cell rows are carried: those of this transfer within the restriction.
QString NonSerialTransfer::CellStocks() const
{
    QString conditions;
    if (!seriDahil_)
        conditions = SeriFiltre({});
    // The parentheses keep an OR inside the user's restriction from escaping the serial condition
    // joined to it by AND.
    if (!options_.StokKisit.trimmed().isEmpty())
        conditions += (conditions.isEmpty() ? QString() : QStringLiteral(" AND ")) + QLatin1Char('(') +
                      options_.StokKisit + QLatin1Char(')');
    // Empty means no limit on stocks. Otherwise the text begins with AND, so it can only follow an
    // existing condition.
    if (conditions.isEmpty())
        return {};
    return QStringLiteral(" AND TBLDEPHAR.STOKKODU IN (SELECT STOK_KODU FROM STSABIT WHERE ") + conditions +
           QStringLiteral(")");
}

void NonSerialTransfer::WriteCellBalances()
{
    const QString cells = KarsiSirket(QStringLiteral("TBLDEPHAR"));
    data::TXQuery query;
    // Nets each stock and cell up to the base date into one 'G' row. Entries of 3 against exits of
    // 5 give a 'G' row of -2, as the sign stays in the quantity; a net of zero writes nothing.
    query.Execute(Sql(R"(
        INSERT INTO {t} (STOKKODU, HUCREKODU, GC, TARIH, HTUR, NETMIKTAR, HARKONT, DEPOHARFISNO, I_YEDEK6, STHARINC)
        SELECT STOKKODU, HUCREKODU, 'G', {newDate}, 'A',
               SUM(CASE WHEN GC = 'G' THEN NETMIKTAR ELSE (-1) * NETMIKTAR END), 0, {description}, 1, NULL
        FROM TBLDEPHAR
        WHERE TARIH <= {date} {stocks}
        GROUP BY STOKKODU, HUCREKODU
        HAVING SUM(CASE WHEN GC = 'G' THEN NETMIKTAR ELSE (-1) * NETMIKTAR END) <> 0)",
                      {{"t", cells},
                       {"newDate", DateLiteral(options_.PzvTar)},
                       {"description", core::Trnk(core::MesajGetir(OpeningDescription))},
                       {"date", DateLiteral(options_.PzvBazTar)},
                       {"stocks", CellStocks()}}));
    const QString columns = KolonListesi(QStringLiteral("TBLDEPHAR"), QStringLiteral("INCKEY"), false);
    // Must name the same columns in the same order as the list above, since the insert matches
    // them by position; only I_YEDEK6 gets a fixed value.
    const QString selected =
        KolonListesi(QStringLiteral("TBLDEPHAR"), QStringLiteral("INCKEY"), false, QStringLiteral("I_YEDEK6=1"));
    // Takes the later cell rows that are not tied to a stock movement. Those with a STHARINC hang
    // on a movement and belong to MovementCopy, so without the NULL test they could arrive twice.
    query.Execute(Sql(R"(
        INSERT INTO {t} ({columns}) SELECT {selected} FROM TBLDEPHAR
        WHERE TARIH > {date} AND STHARINC IS NULL {stocks})",
                      {{"t", cells},
                       {"columns", columns},
                       {"selected", selected},
                       {"date", DateLiteral(options_.PzvBazTar)},
                       {"stocks", CellStocks()}}));
}

// The headers of the branch's open delivery notes dated up to the base date, with their amounts redenominated
// as header amounts are, and their numbers, so that no header is carried twice.
void NonSerialTransfer::CarryDeliveryNotes()
{
    static const char* const HeaderAmounts[] = {"BRUTTUTAR",   "SAT_ISKT",           "MFAZ_ISKT",  "GEN_ISK1T",
                                                "GEN_ISK2T",   "GEN_ISK3T",          "KDV",        "FAT_ALTM1",
                                                "FAT_ALTM2",   "KDV_DAHIL_BRUT_TOP", "KDV_TENZIL", "MALFAZLASIKDVSI",
                                                "GENELTOPLAM", "YUVARLAMA",          "BAG_TUTAR",  "F_YEDEK3"};
    TYTLColumn headerMap;
    for (const char* column : HeaderAmounts)
        headerMap.AddYTLCol(QLatin1String(column), YTLExpression(QStringLiteral("FATUIRS.") + QLatin1String(column),
                                                                 static_cast<short>(Rounding::Round)));
    // The unit cost is converted in Plain mode, unlike the header totals above, which use Round.
    headerMap.AddYTLCol(QStringLiteral("BRMALIYET"),
                        YTLExpression(QStringLiteral("FATUIRS.BRMALIYET"), static_cast<short>(Rounding::Plain)));

    const QString listed = KarsiSirket(QStringLiteral("TBLIRSALIYE_PALSO"));
    const QString branch = QString::number(Branch());
    const QString date = DateLiteral(options_.PzvBazTar);
    // Shared by both inserts below, which is why each of them must expose its header table under
    // the name FATUIRS.
    const QString open = Sql(R"(
        WHERE FATUIRS.TIPI = 2 AND FATUIRS.FTIRSIP BETWEEN '3' AND '4' AND FATUIRS.TARIH <= {date}
          AND FATUIRS.SUBE_KODU = {branch}
          AND NOT EXISTS (SELECT IRS_NO FROM {listed} WHERE FATUIRS.FATIRS_NO = {listed}.IRS_NO))",
                             {{"date", date}, {"branch", branch}, {"listed", listed}});
    data::TXQuery query;
    // The DISTINCT subquery finds headers that have at least one line of type 'H'. Without it a
    // note with three such lines would be inserted three times.
    query.Execute(Sql(R"(
        INSERT INTO {t} ({columns})
        SELECT {selected} FROM FATUIRS
        INNER JOIN (SELECT DISTINCT FATUIRS.FATIRS_NO, FATUIRS.SUBE_KODU, FATUIRS.FTIRSIP, STHAR.STHAR_ACIKLAMA
                    FROM FATUIRS
                    INNER JOIN TBLSTHAR STHAR ON (STHAR.SUBE_KODU = FATUIRS.SUBE_KODU
                        AND STHAR.STHAR_FTIRSIP = FATUIRS.FTIRSIP AND STHAR.FISNO = FATUIRS.FATIRS_NO
                        AND STHAR.STHAR_ACIKLAMA = FATUIRS.CARI_KODU AND STHAR.STHAR_HTUR = 'H'
                        AND (STHAR.STHAR_FTIRSIP = '3' OR STHAR.STHAR_FTIRSIP = '4'))
                    WHERE FATUIRS.TIPI = 2 AND FATUIRS.FTIRSIP BETWEEN '3' AND '4' AND FATUIRS.TARIH <= {date}
                      AND FATUIRS.SUBE_KODU = {branch}) IRSALIYE_PALSO
            ON (IRSALIYE_PALSO.SUBE_KODU = FATUIRS.SUBE_KODU AND IRSALIYE_PALSO.FTIRSIP = FATUIRS.FTIRSIP
                AND IRSALIYE_PALSO.FATIRS_NO = FATUIRS.FATIRS_NO
                AND IRSALIYE_PALSO.STHAR_ACIKLAMA = FATUIRS.CARI_KODU)
        {open})",
                      {{"t", KarsiSirket(QStringLiteral("FATUIRS"))},
                       {"columns", KolonListesi(QStringLiteral("FATUIRS"), {}, false)},
                       {"selected", KolonListesi(QStringLiteral("FATUIRS"), {}, true, {}, &headerMap)},
                       {"date", date},
                       {"branch", branch},
                       {"open", open}}));
    // Reads the target's headers, so it must follow the insert above; run earlier it would miss
    // the new notes, and a later run could carry them again. The column list has to come to a
    // single column, as one value is selected.
    query.Execute(Sql(R"(
        INSERT INTO {listed} ({columns})
        SELECT FATUIRS.FATIRS_NO FROM {headers} FATUIRS {open})",
                      {{"listed", listed},
                       {"columns", KolonListesi(QStringLiteral("TBLIRSALIYE_PALSO"), {}, false)},
                       {"headers", KarsiSirket(QStringLiteral("FATUIRS"))},
                       {"open", open}}));
}

} // namespace transfer::stock
