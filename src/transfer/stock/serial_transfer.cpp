/*
 * Carries stock and serial balances into the target as opening rows, next to the movements that
 * MovementCopy brings over. InsideProc_Serili drives it: checks, deletion of the earlier run,
 * copying, then balances, with one commit at the end. In the joint mode SeriHareketleri reads rows
 * by serial, KalanlariEkle offsets exits against entries, and CarryStock hands the rest to
 * StokHareketYaz and SeriSatirYaz, which collect rows for one final write. With SeriStokAyri,
 * SeriBakiyeAktar and StokBakiyeAktar write serial and stock balances apart. Flags set at the
 * start steer the queries, and the current stock and serial fields feed the error text.
 */
#include "transfer/stock/serial_transfer.h"

#include "transfer/base/ascii_upper.h"
#include "transfer/base/column_list.h"
#include "transfer/base/company_context.h"
#include "transfer/base/redenomination.h"
#include "transfer/base/sql_fragments.h"
#include "transfer/stock/earlier_run_deletion.h"
#include "transfer/stock/movement_copy.h"
#include "transfer/stock/opening_rows.h"
#include "transfer/stock/order_line_preparation.h"

#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/transactions.h"
#include "erp/erp_session.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace transfer::stock {

namespace {

using core::Message;
using core::Module;

constexpr Message CopyingMovements{Module::Palso, 467};
constexpr Message MovementsCopied{Module::Palso, 651};
constexpr Message PreparingSerials{Module::Palso, 652};
constexpr Message PairingSerial{Module::Palso, 653};
constexpr Message BalanceOf{Module::Palso, 193};
constexpr Message WritingCellBalances{Module::Palso, 472};
constexpr Message CheckingMovements{Module::Palso, 680};
constexpr Message TransferEnded{Module::Palso, 256};
constexpr Message MovementWithoutSerials{Module::Palso, 674};
constexpr Message DeletionFailed{Module::Palso, 654};
constexpr Message SerialNotCarried{Module::Palso, 648};
constexpr Message OpeningDescription{Module::Palso, 641};
constexpr Message MixedRestriction{Module::Palso, 746};
constexpr Message StockCodeLabel{Module::Vorelk, 241};
constexpr Message SerialLabel{Module::Vorelk, 1837};
constexpr Message Serial2Label{Module::Vorelk, 2130};

const QString Section = QStringLiteral("PALSO");
// Switches passive_, which leaves serial rows with KAYIT_TIPI 'P' out of the serial balances.
const QString PassiveKey = QStringLiteral("SERIDEPASIFATLA");
// Switches zirban_, which carries PARTINO, PROJEKOD and DEPINCKEY along with each serial.
const QString ExtraColumnsKey = QStringLiteral("ZIRBAN_SERI_PALSO");

// Under a breakdown, a blank value matches only blank or null, so that blank and null form one key (Oracle
// keeps no empty text and compares blanks exactly).
QString KeyCondition(const QString& column, const QString& value)
{
    // The second form can do with = '' because SQL Server ignores trailing blanks when it
    // compares, so a value of three blanks matches as well. The text starts with AND, so it has to
    // follow another condition.
    if (value.trimmed().isEmpty())
        return StockSession().DataBaseType() == core::TDataBaseType::dtOracle
                   ? Sql(" AND ({c} IS NULL OR TRIM({c}) IS NULL)", {{"c", column}})
                   : Sql(" AND ({c} IS NULL OR {c} = '')", {{"c", column}});
    return Sql(" AND {c} = {v}", {{"c", column}, {"v", core::Trnk(value)}});
}

// A null, empty or blank key column as one blank, so that such rows form one key however the server compares blanks
// (Oracle keeps no empty text).
QString BlankAsOne(const QString& column)
{
    // The result is an expression, not a column name. Where it is grouped by, the select list and
    // the join must use the very same text, which is why SeriHareketleri builds it once per column
    // and reuses it.
    return Sql(StockSession().DataBaseType() == core::TDataBaseType::dtOracle
                   ? "(CASE WHEN {c} IS NULL OR TRIM({c}) IS NULL THEN ' ' ELSE {c} END)"
                   : "(CASE WHEN {c} IS NULL OR {c} = '' THEN ' ' ELSE {c} END)",
               {{"c", column}});
}

// Normal form for comparing codes: ' ab1 ' and 'AB1' count as the same stock, variant or project.
QString Upper(const QString& text)
{
    return AsciiUpper(text.trimmed());
}

// Leaves out only the movements that travel as open delivery notes.
QString NotDeliveryNote(const QString& alias)
{
    // Both columns go through TextOrEmpty because NOT over a comparison with null is unknown in
    // SQL, and WHERE drops unknown rows. Kind '3' with type 'H' is left out; kind '3' with another
    // type stays.
    return Sql(" AND NOT (({kind} = '3' OR {kind} = '4') AND {type} = 'H')",
               {{"kind", TextOrEmpty(alias + QStringLiteral(".STHAR_FTIRSIP"))},
                {"type", TextOrEmpty(alias + QStringLiteral(".STHAR_HTUR"))}});
}

} // namespace

SerialTransfer::SerialTransfer(const TargetCompany& target, const SerialOptions& options, StockReports reports)
    : StockTransferBase(target, std::move(reports)), options_(options)
{
}

// Gives the condition that decides which stocks belong to this transfer. With SeriStokAyri that is
// every stock. With SadeceGirisSeri the exit flag is not looked at, so stocks tracked on both
// sides pass too and StokHareketYaz has to tell them apart. The text holds no OR, so callers can
// append further AND conditions without parentheses.
QString SerialTransfer::SeriFiltre(const QString& Prefix) const
{
    if (options_.SeriStokAyri)
        return QStringLiteral(" 1=1 ");
    // The prefix is a table name without its dot: 'STSABIT' gives STSABIT.GIRIS_SERI='E', and a
    // blank prefix gives the bare column.
    const QString p = Prefix.trimmed().isEmpty() ? QString() : Prefix + QLatin1Char('.');
    if (options_.SadeceGirisSeri)
        return p + QStringLiteral("GIRIS_SERI='E'");
    return p + QStringLiteral("GIRIS_SERI='E' AND ") + p + QStringLiteral("CIKIS_SERI='E'");
}

// Describes the stock and serial in hand for error messages. It relies on CarryStock and
// StokBakiyeAktar setting the current fields before they start work that can fail. A blank serial
// is left out, but the second serial gets its line whenever Seri2 is on, even when empty.
QString SerialTransfer::ContextText() const
{
    QString text = core::MesajGetir(StockCodeLabel) + QStringLiteral(" : ") + currentStock_;
    if (!currentSerial_.trimmed().isEmpty())
        text += QStringLiteral("\r\n") + core::MesajGetir(SerialLabel) + QStringLiteral(" : ") + currentSerial_;
    if (options_.Seri2)
        text += QStringLiteral("\r\n") + core::MesajGetir(Serial2Label) + QStringLiteral(" : ") + currentSerial2_;
    return text;
}

// Entry point of the run. Failures of type platform::Exception end in one message here and are not
// passed on to the caller, while a refused check or deletion ends the run by an early return.
void SerialTransfer::InsideProc_Serili()
{
    // Clears what an earlier run on this object left, so that a failure before the first stock
    // does not name an old one.
    currentStock_.clear();
    currentSerial_.clear();
    currentSerial2_.clear();
    try {
        const erp::TG_VClass& session = StockSession();
        // A null or blank setting counts as 'T', the value for which SetCurrencyAndProject writes
        // no currency cost.
        dovMuh_ = session.Dovizli_Muhasebe().isNull() || session.Dovizli_Muhasebe() == QLatin1Char(' ')
                      ? QLatin1Char('T')
                      : session.Dovizli_Muhasebe();
        // Read once, before any query is built: the select lists and the code that reads their
        // columns both depend on these flags and must agree for the whole run.
        zirban_ = core::PrgParamBool(Section, ExtraColumnsKey);
        passive_ = core::PrgParamBool(Section, PassiveKey);
        // These checks belong to the joint mode, where stock movements are built from serial rows.
        // They run before the transaction opens, so stopping here leaves nothing to undo. The
        // question is asked last in its condition, when the old screen, the version check and a
        // mixed restriction all apply.
        if (!options_.SeriStokAyri) {
            if (options_.EskiEkran && core::OnayliSurumKontrol(9, 0, 18, false) && KarisikKisit() &&
                !Soru(core::MesajGetir(MixedRestriction)))
                return;
            if (SerisizHareketKontrol())
                return;
        }
        // One transaction over everything the run writes: a statement that fails, a failed deletion among them,
        // leaves the target as it was before the run, never with the earlier run deleted and half of this one.
        data::TXQuery transaction;
        // The order matters: the query is opened first because the scope works on its connection.
        // Any return or exception before Commit leaves the scope uncommitted.
        OpenTransacQuery(transaction);
        data::TransactionScope writes(transaction.Connection());
        if (!OncekiPalsoSil())
            return;
        // On the new screen the separate mode also writes the balances of stocks without serials,
        // so the other transfer's earlier rows have to go as well or those stocks would be counted
        // twice.
        if (options_.SeriStokAyri && !options_.EskiEkran && !DeleteEarlierRunOf(NonSerialRun()))
            return;
        // Cards come before movements, so that the rows written next refer to stocks that the
        // target already has.
        if (options_.SabitKayit && !CopyMissingCards())
            return;
        SonrakiHareketleriAktar();

        InfoYaz(core::MesajGetir(MovementsCopied));
        // Both flags need project accounting to be on. projekirilim_ splits balances by project;
        // projekont_ is also true for a single fixed project in ProjeStr. They must be set before
        // the stock list, which adds the project column by projekirilim_.
        const bool projects = session.Proje_Uygulamasi() == QLatin1Char('E');
        projekirilim_ = projects && options_.ProjeKir;
        projekont_ = projects && (options_.ProjeKir || !options_.ProjeStr.trimmed().isEmpty());
        const auto stocks = StokListesiHazirla();
        PrepareLayerCosts(options_);
        if (options_.SeriStokAyri) {
            SeriBakiyeAktar();
            StokBakiyeAktar();
        } else {
            OpeningRows rows(Target(), options_.PzvTar);
            // Without a breakdown by variant or project every stock's serials come from one read.
            const bool together = !session.EsnekYapVarMi() && !projekirilim_;
            // Keyed by trimmed upper-case code, because the code on a serial row and the one on
            // the stock card can differ in case or trailing blanks. The read order is kept within
            // each stock.
            std::map<QString, std::vector<SerialMovements>> serials;
            if (together)
                for (SerialMovements& serial : SeriHareketleri(nullptr))
                    serials[AsciiUpper(serial.stockCode.trimmed())].push_back(std::move(serial));
            for (const auto& stock : stocks) {
                if (!together) {
                    CarryStock(stock, SeriHareketleri(&stock), rows);
                    continue;
                }
                // A stock with no serial rows gets an empty vector, from which CarryStock writes
                // nothing.
                auto found = serials.find(AsciiUpper(stock.code.trimmed()));
                CarryStock(stock, found == serials.end() ? std::vector<SerialMovements>() : std::move(found->second),
                           rows);
            }
            // The collected rows of all stocks are written together, so a failure in Write belongs
            // to no single stock. Without clearing, the message would blame the last one.
            currentStock_.clear();
            currentSerial_.clear();
            currentSerial2_.clear();
            rows.Write();
        }
        // Comes before Commit, so an exception from the order line preparation leaves the transfer
        // uncommitted too.
        if (options_.HareketKont) {
            InfoYaz(core::MesajGetir(CheckingMovements));
            data::TXQuery check;
            HedefSiparisHazirla(check, Target().Prefix(), Reports().Durum);
        }
        writes.Commit();
        InfoYaz(core::MesajGetir(TransferEnded));
    } catch (const platform::Exception& failure) {
        // By now the transaction scope has ended without Commit. The text joins the stock and
        // serial in hand with the failure's own message.
        HataYaz(ContextText() + QStringLiteral("\r\n") + failure.Message());
    }
}

// Returns true when it found and reported movements without serials, which stops the run. The
// joint mode builds stock balances from serial rows alone, so the quantity of such a movement
// would be missing from the opening.
bool SerialTransfer::SerisizHareketKontrol()
{
    data::TXQuery query;
    // The IS NOT NULL inside NOT IN is needed: one null STRA_INC in the list would make the test
    // unknown for every other movement, and nothing would be reported. A movement whose serial
    // rows are all of KAYIT_TIPI 'P' is reported, whatever passive_ says. With SadeceGirisSeri,
    // entries alone are checked.
    query.RecSQL(Sql(R"(
        SELECT * FROM TBLSTHAR
        WHERE SUBE_KODU = {branch} AND (STHAR_HTUR IS NULL OR (STHAR_HTUR <> 'E' AND STHAR_HTUR <> 'N'))
          AND INCKEYNO NOT IN (SELECT STRA_INC FROM SERITRA
                               WHERE (KAYIT_TIPI IS NULL OR KAYIT_TIPI <> 'P') AND STRA_INC IS NOT NULL)
          AND STOK_KODU IN (SELECT STSABIT.STOK_KODU FROM STSABIT WHERE {filter} {restriction}) {entries}
        ORDER BY STOK_KODU)",
                     {{"branch", QString::number(Branch())},
                      {"filter", SeriFiltre(QStringLiteral("STSABIT"))},
                      {"restriction", AndRestriction(options_.StokKisit)},
                      {"entries", options_.SadeceGirisSeri ? QStringLiteral(" AND STHAR_GCKOD = 'G'") : QString()}}));
    if (query.Eof())
        return false;
    // All findings go into one text, so the user gets a single message instead of one per
    // movement.
    QString text;
    int lastKey = -1;
    for (; !query.Eof(); query.Next()) {
        const int key = static_cast<int>(query.FieldByName(QStringLiteral("INCKEYNO")).AsInteger());
        // A row that cannot be passed is not read twice.
        if (key == lastKey)
            break;
        lastKey = key;
        text += core::MesajGetir(MovementWithoutSerials) + QStringLiteral("\r\nStok Kodu : ") +
                query.FieldByName(QStringLiteral("STOK_KODU")).AsString() + QStringLiteral(" - Inckeyno : ") +
                QString::number(key) + QStringLiteral("\r\n");
    }
    HataYaz(text);
    return true;
}

// Tells whether the restriction picks stocks with different kinds of tracking. Flags (E,E) with
// (E,N) are not mixed, (E,E) with (N,N) are, and a stock tracked on exit alone, (N,E), is enough
// by itself. The inner join means that stocks without movements do not count.
bool SerialTransfer::KarisikKisit() const
{
    data::TXQuery query;
    query.RecSQL(Sql(R"(
        SELECT GIRIS_SERI, CIKIS_SERI FROM STSABIT INNER JOIN STHAR ON STHAR.STOK_KODU = STSABIT.STOK_KODU
        {restriction}
        GROUP BY GIRIS_SERI, CIKIS_SERI)",
                     {{"restriction", options_.StokKisit.trimmed().isEmpty()
                                          ? QString()
                                          : QStringLiteral(" WHERE (") + options_.StokKisit + QLatin1Char(')')}}));
    bool untracked = false;
    bool entryTracked = false;
    for (; !query.Eof(); query.Next()) {
        // Any value but 'E', null included, reads as not tracked.
        const bool entry = query.Fields(0).AsString() == QLatin1String("E");
        const bool exit = query.Fields(1).AsString() == QLatin1String("E");
        if (!entry && exit)
            return true;
        (entry ? entryTracked : untracked) = true;
        if (untracked && entryTracked)
            return true;
    }
    return false;
}

// Turns the failure callback into a return value: DeleteEarlierRun reports a failure through the
// last lambda, which shows the text and sets the flag. Exceptions pass through to
// InsideProc_Serili.
bool SerialTransfer::DeleteEarlierRunOf(const EarlierRun& run)
{
    bool failed = false;
    DeleteEarlierRun(
        run, options_.StokKisit, [this](const QString& table) { return KarsiSirket(table); },
        [this](int message) { InfoYaz(core::MesajGetir(message, static_cast<int>(Module::Palso))); },
        [this, &failed](const QString& text) {
            failed = true;
            HataYaz(text);
        });
    return !failed;
}

// Describes which rows of the target belong to an earlier run of this transfer and has them
// deleted. Markers in F_YEDEK5 identify movements, and I_YEDEK6 identifies cell rows. A condition
// that is too wide would delete rows of the other transfer, so any change to the markers written
// here must be followed in these ranges.
bool SerialTransfer::OncekiPalsoSil()
{
    EarlierRun run;
    const bool entryOnly = options_.SadeceGirisSeri;
    const bool separateOlder = options_.SeriStokAyri && options_.EskiEkran;
    const QString filter = SeriFiltre({});
    run.markedRange = [entryOnly, separateOlder, filter](const QString& column) {
        // Derives the stock column from the marker column so that a table alias survives:
        // STHAR.F_YEDEK5 becomes STHAR.STOK_KODU.
        const QString stock = QString(column).replace(QStringLiteral("F_YEDEK5"), QStringLiteral("STOK_KODU"));
        // BETWEEN includes both ends, so the two ranges meet without overlap: -20000 falls in the
        // first and -20001 in the second.
        QString range = Sql("({c} BETWEEN -20000 AND -10001)", {{"c", column}});
        // Entry-only stocks share -30000 with the ordinary stocks that the other transfer has just written.
        if (separateOlder)
            range += Sql(" OR ({c} BETWEEN -30000 AND -20001)", {{"c", column}});
        else if (entryOnly)
            range += Sql(" OR ({c} BETWEEN -30000 AND -20001 AND {stock} IN (SELECT STOK_KODU FROM STSABIT"
                         " WHERE {filter}))",
                         {{"c", column}, {"stock", stock}, {"filter", filter}});
        // The outer parentheses keep the ORs together when the range is combined with other
        // conditions by AND.
        return QLatin1Char('(') + range + QLatin1Char(')');
    };
    run.linkedCells = separateOlder ? QStringLiteral("I_YEDEK6 IN (1, 2)") : QStringLiteral("I_YEDEK6 = 2");
    run.cellRowsWithoutMovement = QStringLiteral("I_YEDEK6 = 2 AND STHARINC IS NULL");
    // The wider condition also finds the cell balances that StokBakiyeAktar writes, which carry
    // I_YEDEK6 1, the text 'PALSO' and a null STHARINC.
    if (separateOlder)
        run.cellRowsWithoutMovement = QStringLiteral("(I_YEDEK6 = 2 OR (I_YEDEK6 = 1 AND DEPOHARFISNO = 'PALSO'))"
                                                     " AND STHARINC IS NULL");
    run.serialRows = true;
    run.failureText = core::MesajGetir(DeletionFailed);
    return DeleteEarlierRunOf(run);
}

void SerialTransfer::SonrakiHareketleriAktar()
{
    InfoYaz(core::MesajGetir(CopyingMovements));
    CopyMarking marking;
    marking.exitSerialMarker = SerialMarker;
    // The same filter as in StokListesiHazirla and SeriHareketleri, so that the copied movements
    // and the opening balances cover the same stocks.
    marking.stockFilter = SeriFiltre(QStringLiteral("STSABIT"));
    marking.cellMarker = 2;
    marking.cellStocks = RestrictionOn(QStringLiteral("TBLDEPHAR.STOKKODU"), options_.StokKisit);
    marking.serialRows = true;
    MovementCopy copy(
        options_, marking, [this](const QString& table) { return KarsiSirket(table); },
        [this](int message) { InfoYaz(core::MesajGetir(message, static_cast<int>(Module::Palso))); });
    copy.Run();
    copy.BaglantiGeriYukle();
}

// Lists the stocks to carry, split by variant and project where those apply. Each key is later
// matched against movements by MovementJoin, so the list must be split by the same columns as the
// conditions there.
std::vector<SerialTransfer::StockKey> SerialTransfer::StokListesiHazirla() const
{
    const bool flexible = StockSession().EsnekYapVarMi();
    const QString project = projekirilim_ ? QStringLiteral(", STHAR.PROJE_KODU") : QString();
    // The outer join also returns cards without movements. With variants the code is taken from
    // the movement and is null for them, so the blank check below drops them; without variants
    // they stay in the list and simply bring no serials.
    const QString code = flexible ? QStringLiteral("STHAR.STOK_KODU") : QStringLiteral("STSABIT.STOK_KODU");
    const QString variant = flexible ? QStringLiteral(", STHAR.YAPKOD") : QString();
    data::TXQuery query;
    query.RecSQL(Sql(R"(
        SELECT {code} {variant} {project} FROM STSABIT
        LEFT OUTER JOIN STHAR ON (STSABIT.STOK_KODU = STHAR.STOK_KODU)
        WHERE {filter} {restriction}
        GROUP BY {code} {variant} {project}
        ORDER BY {code} {variant} {project})",
                     {{"code", code},
                      {"variant", variant},
                      {"project", project},
                      {"filter", SeriFiltre(QStringLiteral("STSABIT"))},
                      {"restriction", AndRestriction(options_.StokKisit)}}));
    std::vector<StockKey> keys;
    for (; !query.Eof(); query.Next()) {
        StockKey key;
        key.code = query.Fields(0).AsString().left(35);
        if (key.code.trimmed().isEmpty())
            continue;
        // The position of the project depends on the variant: it is column 2 when a variant is
        // selected and column 1 when not.
        int column = 1;
        if (flexible)
            key.variant = query.Fields(column++).AsString().left(15);
        if (projekirilim_)
            key.project = query.Fields(column).AsString().left(15);
        keys.push_back(key);
    }
    return keys;
}

// The join to the serial rows' movements with the stock key's variant and project, when either matters.
QString SerialTransfer::MovementJoin(const StockKey& stock) const
{
    // Stays empty when neither a breakdown nor the delivery note option applies; otherwise it
    // starts with AND and is appended to a condition. It names STHAR, so the query must have
    // joined that table under this alias.
    QString conditions;
    if (StockSession().EsnekYapVarMi())
        conditions += KeyCondition(QStringLiteral("STHAR.YAPKOD"), stock.variant);
    if (projekirilim_)
        conditions += KeyCondition(QStringLiteral("STHAR.PROJE_KODU"), stock.project);
    if (options_.IrsaliyePalso)
        conditions += NotDeliveryNote(QStringLiteral("STHAR"));
    return conditions;
}

// The serials of one stock, or of every stock of the transfer when Stock is null, each with its entries and exits
// up to the base date in the order of date and movement, from one read ordered by stock and serial: the serials as
// the stock's serial rows group them (a blank cell or second serial counts as one with none), each row joined with
// its serial's key. Every stock at once only without a breakdown by variant or project, which keys each stock's
// movements apart.
std::vector<SerialTransfer::SerialMovements> SerialTransfer::SeriHareketleri(const StockKey* stock) const
{
    const bool listJoined = StockSession().EsnekYapVarMi() || projekirilim_;
    // The delivery note option alone needs the movements in the outer query but not in the list of
    // serials. A serial whose rows are all filtered out there just returns no row, since the list
    // supplies keys and no quantities.
    const bool joined = listJoined || options_.IrsaliyePalso;
    const StockKey every;
    // Without a stock an empty key stands in. That works because the caller passes null just when
    // neither variant nor project is in force, so MovementJoin does not read the key.
    const StockKey& key = stock ? *stock : every;
    const QString stockCondition =
        stock ? Sql("SERITRA.STOK_KODU = {code}", {{"code", core::Trnk(stock->code)}})
              : Sql("SERITRA.STOK_KODU IN (SELECT STSABIT.STOK_KODU FROM STSABIT WHERE {filter} {restriction})",
                    {{"filter", SeriFiltre(QStringLiteral("STSABIT"))},
                     {"restriction", AndRestriction(options_.StokKisit)}});
    QString keyColumns =
        QStringLiteral("SERITRA.STOK_KODU STOK_KODU, SERITRA.SERI_NO SERI_NO, SERITRA.DEPOKOD DEPOKOD");
    QString groupColumns = QStringLiteral("SERITRA.STOK_KODU, SERITRA.SERI_NO, SERITRA.DEPOKOD");
    QString keyJoin = QStringLiteral("SERITRA.STOK_KODU = K.STOK_KODU AND SERITRA.SERI_NO = K.SERI_NO"
                                     " AND SERITRA.DEPOKOD = K.DEPOKOD");
    QString keyOrder = QStringLiteral("K.STOK_KODU, K.SERI_NO, K.DEPOKOD");
    // The key columns come first, under names of their own beside the row's columns.
    QString keySelect = QStringLiteral("K.STOK_KODU PALSO_K1, K.SERI_NO PALSO_K2, K.DEPOKOD PALSO_K3");
    // Adds one optional key column to all five parts of the query at once. They have to stay in
    // step: a column missing from the join would pair rows with the wrong serial, and one missing
    // from the order would tear a serial's rows apart.
    const auto addKey = [&](const char* name) {
        const QString blank = BlankAsOne(QStringLiteral("SERITRA.") + QLatin1String(name));
        keyColumns += QStringLiteral(", ") + blank + QLatin1Char(' ') + QLatin1String(name);
        groupColumns += QStringLiteral(", ") + blank;
        keyJoin += QStringLiteral(" AND ") + blank + QStringLiteral(" = K.") + QLatin1String(name);
        keyOrder += QStringLiteral(", K.") + QLatin1String(name);
        // Numbers the alias by counting commas before the new text is added. The three fixed
        // columns hold 2 commas, so the first added key becomes PALSO_K4 and the next, with 3
        // commas, PALSO_K5.
        keySelect += QStringLiteral(", K.") + QLatin1String(name) + QStringLiteral(" PALSO_K") +
                     QString::number(keySelect.count(QLatin1Char(',')) + 2);
    };
    if (options_.HucreKirilim)
        addKey("YEDEK1");
    if (options_.Seri2)
        addKey("ACIK1");
    const QString listFrom = listJoined ? Sql("TBLSERITRA SERITRA INNER JOIN STHAR ON SERITRA.STRA_INC = STHAR.INCKEYNO"
                                              " AND STHAR.SUBE_KODU = {scope} AND STHAR.STOK_KODU = {code}",
                                              {{"scope", ScopeValue()}, {"code", core::Trnk(key.code)}})
                                        : QStringLiteral("SERITRA");
    const QString serials = Sql(R"(
        SELECT {keyColumns} FROM {from}
        WHERE {stock} AND SERITRA.SUBE_KODU = {scope} AND SERITRA.TARIH <= {date} {join}
        GROUP BY {groupColumns})",
                                {{"keyColumns", keyColumns},
                                 {"from", listFrom},
                                 {"stock", stockCondition},
                                 {"scope", ScopeValue()},
                                 {"date", DateLiteral(options_.PzvBazTar)},
                                 {"join", listJoined ? MovementJoin(key) : QString()},
                                 {"groupColumns", groupColumns}});
    QString conditions;
    if (passive_)
        conditions += QStringLiteral(" AND (SERITRA.KAYIT_TIPI IS NULL OR SERITRA.KAYIT_TIPI <> 'P')");
    if (joined)
        conditions += MovementJoin(key);
    // Decides by code and sign together on which side a row counts, as a negative quantity
    // reverses its direction. A row with GCKOD 'G' and MIKTAR -5 gives 0 for entry and 1 for exit.
    // A null code or quantity gives 0 on both sides, and the row is then dropped.
    const auto side = [](const char* yon) {
        return Sql("CASE WHEN (SERITRA.GCKOD = '{yon}' AND SERITRA.MIKTAR >= 0)"
                   " OR (SERITRA.GCKOD <> '{yon}' AND SERITRA.MIKTAR < 0) THEN 1 ELSE 0 END",
                   {{"yon", QLatin1String(yon)}});
    };
    data::TXQuery query;
    // Sorting by the key columns first keeps the rows of one serial together, which the loop below
    // needs to see where a serial ends. Date and movement number come after them, so that
    // KalanlariEkle offsets the oldest rows first.
    query.RecSQL(
        Sql(R"(
        SELECT {keys}, {entry} PALSO_GIRIS, {exit} PALSO_CIKIS, SERITRA.SERI_NO, SERITRA.ACIK1, SERITRA.KAYIT_TIPI,
               SERITRA.MIKTAR, SERITRA.MIKTAR2, SERITRA.STRA_INC, SERITRA.BELGENO, SERITRA.BELGETIP, SERITRA.HARACIK,
               SERITRA.SUBE_KODU, SERITRA.YEDEK1, SERITRA.DEPOKOD, SERITRA.ACIK2, SERITRA.ACIK3 {extra}
        FROM {from} INNER JOIN ({serials}) K ON ({keyJoin})
        WHERE {stock} AND SERITRA.SUBE_KODU = {scope} AND SERITRA.TARIH <= {date} {conditions}
        ORDER BY {keyOrder}, SERITRA.TARIH, SERITRA.STRA_INC)",
            {{"keys", keySelect},
             {"extra", zirban_ ? QStringLiteral(", SERITRA.PARTINO, SERITRA.PROJEKOD, SERITRA.DEPINCKEY") : QString()},
             {"entry", side("G")},
             {"exit", side("C")},
             {"from", joined ? QStringLiteral("TBLSERITRA SERITRA INNER JOIN TBLSTHAR STHAR"
                                              " ON SERITRA.STRA_INC = STHAR.INCKEYNO")
                             : QStringLiteral("SERITRA")},
             {"serials", serials},
             {"keyJoin", keyJoin},
             {"stock", stockCondition},
             {"scope", ScopeValue()},
             {"date", DateLiteral(options_.PzvBazTar)},
             {"conditions", conditions},
             {"keyOrder", keyOrder}}));
    std::vector<SerialMovements> result;
    const auto text = [&query](const char* name, int length) {
        return query.FieldByName(QLatin1String(name)).AsString().left(length);
    };
    // Must equal the number of key columns in the select list: 3 fixed ones, plus one each for the
    // cell and the second serial.
    const int keyCount = 3 + (options_.HucreKirilim ? 1 : 0) + (options_.Seri2 ? 1 : 0);
    QStringList lastKey;
    for (; !query.Eof(); query.Next()) {
        QStringList serialKey;
        for (int column = 0; column < keyCount; ++column)
            serialKey << query.Fields(column).AsString();
        // The comparison uses the key columns and not the row's own serial number, because the key
        // text is the same for all rows joined to it, while the rows may differ in case or
        // trailing blanks where the server ignores that.
        if (result.empty() || serialKey != lastKey) {
            SerialMovements serial;
            serial.stockCode = serialKey[0];
            serial.key.seriNo = serialKey[1].left(50);
            serial.key.depot = static_cast<int>(query.Fields(2).AsInteger());
            // Follows the order of the addKey calls: the cell is column 3 and the second serial
            // column 4, or column 3 when there is no cell breakdown.
            int column = 3;
            if (options_.HucreKirilim)
                serial.key.yedek1 = serialKey[column++].left(30);
            if (options_.Seri2)
                serial.key.acik1 = serialKey[column].left(50);
            result.push_back(serial);
            lastKey = serialKey;
        }
        SerialRow row;
        row.seriNo = text("SERI_NO", 50);
        row.acik1 = text("ACIK1", 50);
        row.kayitTipi = text("KAYIT_TIPI", 1);
        row.miktar = query.FieldByName(QStringLiteral("MIKTAR")).AsFloat();
        row.miktar2 = query.FieldByName(QStringLiteral("MIKTAR2")).AsFloat();
        row.straInc = static_cast<int>(query.FieldByName(QStringLiteral("STRA_INC")).AsInteger());
        row.belgeNo = text("BELGENO", 15);
        row.belgeTip = text("BELGETIP", 1);
        row.harAcik = text("HARACIK", 35);
        row.subeKodu = static_cast<int>(query.FieldByName(QStringLiteral("SUBE_KODU")).AsInteger());
        row.yedek1 = text("YEDEK1", 30);
        row.depot = static_cast<int>(query.FieldByName(QStringLiteral("DEPOKOD")).AsInteger());
        row.acik2 = text("ACIK2", 50);
        row.acik3 = text("ACIK3", 100);
        // These columns are in the select list only when the switch is on, so they may be read
        // only then.
        if (zirban_) {
            row.partiNo = query.FieldByName(QStringLiteral("PARTINO")).AsString();
            row.projeKod = text("PROJEKOD", 12);
            row.depIncKey = query.FieldByName(QStringLiteral("DEPINCKEY")).AsString();
        }
        // Taken from the stock key, not from the row, so it is empty when all stocks are read at
        // once.
        row.project = key.project;
        if (query.FieldByName(QStringLiteral("PALSO_GIRIS")).AsInteger() == 1)
            result.back().entries.push_back(row);
        if (query.FieldByName(QStringLiteral("PALSO_CIKIS")).AsInteger() == 1)
            result.back().exits.push_back(row);
    }
    return result;
}

// Offsets a serial's exits against its entries, oldest first, and adds what is left to carry. Both
// lists must be in date order and are changed on the way. Entries 5 and 3 against an exit of 6:
// the 5 is used up and the exit falls to 1, then the 3 falls to 2, and an entry of 2 is carried.
void SerialTransfer::KalanlariEkle(std::vector<SerialRow>& entries, std::vector<SerialRow>& exits,
                                   const SerialKey& serial, std::vector<CarryItem>& carry)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < entries.size() && j < exits.size()) {
        // Absolute values, because the list a row is in already tells its direction; an exit can
        // hold -5 when it comes from a reversed entry.
        double d = std::fabs(entries[i].miktar) - std::fabs(exits[j].miktar);
        // Treats a rounding remainder as equality. Otherwise a tiny difference would survive as a
        // balance of its own.
        if (IsZero(d))
            d = 0;
        if (d == 0) {
            entries[i].miktar = 0;
            exits[j].miktar = 0;
            ++i;
            ++j;
        } else if (d < 0) {
            // The exit is larger, so it keeps the remainder and meets the next entry. With entry 5
            // and exit 6, d is -1 and 1 is left.
            exits[j].miktar = -d;
            ++i;
        } else {
            entries[i].miktar = d;
            ++j;
        }
    }
    // SeriHareketleri leaves gcKod unset, since the side on which a row survives, together with
    // its sign, decides the code here. The source movement number travels along for the grouping
    // in StokHareketYaz.
    const auto keep = [&](SerialRow row, const char* code) {
        row.gcKod = QLatin1String(code);
        carry.push_back({row.straInc, serial, row});
    };
    // Reports the row and goes on: a refused serial does not stop the stock or the run.
    const auto refuse = [this]() {
        HataYaz(ContextText() + QStringLiteral("\r\n") + core::MesajGetir(SerialNotCarried));
    };
    // What is left on one side is the serial's balance; a negative one is carried only when allowed.
    if (i < entries.size()) {
        for (; i < entries.size(); ++i) {
            const SerialRow& row = entries[i];
            if (row.miktar >= 0 || options_.EksiBakiyePalsoedilsin)
                keep(row, row.miktar < 0 ? "C" : "G");
            else
                refuse();
        }
    } else {
        for (; j < exits.size(); ++j) {
            const SerialRow& row = exits[j];
            if (row.miktar <= 0 || options_.EksiBakiyePalsoedilsin)
                keep(row, row.miktar < 0 ? "G" : "C");
            else
                refuse();
        }
    }
}

// Takes one stock from its serial rows to collected opening rows. Serials are paired one by one,
// so an exit of one serial does not use up an entry of another; they meet again only in the sums
// of StokHareketYaz.
void SerialTransfer::CarryStock(const StockKey& stock, std::vector<SerialMovements> serials, OpeningRows& rows)
{
    currentStock_ = stock.code;
    currentSerial_.clear();
    currentSerial2_.clear();
    ItemProgress(stock.code + core::MesajGetir(PreparingSerials));
    std::vector<CarryItem> carry;
    for (SerialMovements& serial : serials) {
        // Set before the pairing, because a refusal in KalanlariEkle names the serial through
        // ContextText.
        currentSerial_ = serial.key.seriNo;
        currentSerial2_ = serial.key.acik1;
        ItemProgress((stock.code + QLatin1Char('/') + serial.key.seriNo).left(86) + core::MesajGetir(PairingSerial));
        KalanlariEkle(serial.entries, serial.exits, serial.key, carry);
    }
    if (carry.empty())
        return;
    // With TekStokHar the rows stay in the order of the read, by serial and then depot. Otherwise
    // they are sorted by source movement first, since StokHareketYaz looks just at neighbouring
    // rows to find the end of a group.
    if (!options_.TekStokHar) {
        const auto sortText = [](const CarryItem& item) {
            // The key is compared as text, so movement 10 comes before 9. The sequence therefore
            // says nothing about age.
            return QString::number(item.sourceKey) + QString::number(item.row.depot) + item.row.seriNo +
                   item.row.acik1 + item.row.yedek1;
        };
        std::stable_sort(carry.begin(), carry.end(),
                         [&](const CarryItem& a, const CarryItem& b) { return sortText(a) < sortText(b); });
    }
    StokHareketYaz(stock, carry, rows);
}

// Walks the carried rows and writes one opening movement per run of neighbouring rows that belong
// together, followed by the serial lines of that run. The quantity is the net of the run, while
// the lines keep their own quantities and directions.
void SerialTransfer::StokHareketYaz(const StockKey& stock, std::vector<CarryItem>& carry, OpeningRows& rows)
{
    const erp::TG_VClass& session = StockSession();
    int marker = SerialMarker;
    if (options_.SadeceGirisSeri) {
        data::TXQuery card;
        // Under the entry-only option the list holds stocks with and without exit tracking, and
        // the card decides the marker. When RecSQL returns false the stock counts as not tracked
        // on exit. OncekiPalsoSil looks for both kinds on the next run.
        const bool exitTracked = card.RecSQL(QStringLiteral("SELECT CIKIS_SERI FROM TBLSTSABIT WHERE STOK_KODU =") +
                                             core::Trnk(stock.code)) &&
                                 card.Fields(0).AsString() == QLatin1String("E");
        if (!exitTracked)
            marker = EntryOnlyMarker;
    }

    // Index of the first row whose serial line is still to be written. SeriSatirYaz takes it by
    // reference and moves it past each finished group.
    int start = 0;
    double entrySum = 0;
    double exitSum = 0;
    const int last = static_cast<int>(carry.size()) - 1;
    for (int index = 0; index <= last; ++index) {
        const CarryItem& item = carry[static_cast<std::size_t>(index)];
        if (options_.TekStokHar && index > 0 &&
            item.row.depot != carry[static_cast<std::size_t>(index - 1)].row.depot) {
            entrySum = 0;
            exitSum = 0;
        }
        (item.row.gcKod == QLatin1String("G") ? entrySum : exitSum) += item.row.miktar;
        // Looks ahead one row, so the last row has to close its group by itself. A change of depot
        // closes a group in either mode; without TekStokHar so does a new source movement, or a
        // new project when balances are split by project.
        bool closes = index == last;
        if (!closes) {
            const CarryItem& next = carry[static_cast<std::size_t>(index + 1)];
            closes = next.row.depot != item.row.depot;
            if (!options_.TekStokHar)
                closes =
                    closes || (projekirilim_ ? next.row.project != item.row.project : next.sourceKey != item.sourceKey);
        }
        if (!closes)
            continue;
        // Equal sums give an empty entry, never a value left from an earlier group.
        double quantity = 0;
        // The larger side gives the direction. One serial left with an entry of 2 and another with
        // an exit of 4 make a movement 'C' of 2, and both serial lines are still written under it.
        QString direction = QStringLiteral("G");
        if (exitSum > entrySum) {
            quantity = exitSum - entrySum;
            direction = QStringLiteral("C");
        } else if (entrySum > exitSum) {
            quantity = entrySum - exitSum;
        }
        // Priced for the net quantity, since cost methods that work with layers depend on how much
        // is taken. The layers are cleared at once so that nothing of this group reaches the next
        // call.
        const UnitCost cost = MaliyetBul(options_, stock.code, quantity, layers_);
        layers_.clear();
        double unit = cost.cost;
        // Redenomination changes the unit cost alone; the quantity stays as it is.
        if (RedenominationOn())
            unit /= YTLBolen();
        OpeningMovement movement;
        movement.branch = Branch();
        movement.stockCode = stock.code;
        if (session.EsnekYapVarMi())
            movement.variant = stock.variant;
        movement.quantity = quantity;
        movement.direction = direction;
        movement.cost = unit;
        movement.depot = item.row.depot;
        movement.description = core::MesajGetir(OpeningDescription);
        movement.marker = marker;
        SetCurrencyAndProject(movement, cost, projekirilim_ ? stock.project : options_.ProjeStr.trimmed());
        // The movement goes in before its serial lines. Nothing in a line names its movement, so
        // the order of these calls is what links them.
        rows.AddMovement(std::move(movement));
        SeriSatirYaz(stock, carry, rows, start, index);
        entrySum = 0;
        exitSum = 0;
    }
}

// Fills the currency cost for monthly average and cost accounting alone, and just when dovMuh_ is
// not 'T'. In the other cases the currency fields keep their defaults; the project is set
// regardless.
void SerialTransfer::SetCurrencyAndProject(OpeningMovement& movement, const UnitCost& cost,
                                           const QString& project) const
{
    if ((options_.MalTur == MalTur::MonthlyAverage || options_.MalTur == MalTur::CostAccounting) &&
        dovMuh_ != QLatin1Char('T')) {
        double currency = cost.currencyCost;
        // The currency cost is divided under a further option, unlike the local cost, which is
        // divided whenever redenomination is on.
        if (RedenominationOn() && options_.FirmaYTLBol)
            currency /= YTLBolen();
        movement.currency = true;
        movement.currencyCost = currency;
        movement.currencyType = StockSession().Firma_Dov_Tipi();
    }
    movement.project = project;
}

// Adds the serial lines from baslangic to bitis, both included, and then sets baslangic to the row
// after them. Ranges 0 to 2 and 3 to 4 thus follow each other without a gap or a repeat.
void SerialTransfer::SeriSatirYaz(const StockKey& stock, const std::vector<CarryItem>& carry, OpeningRows& rows,
                                  int& baslangic, int bitis)
{
    for (int index = baslangic; index <= bitis; ++index) {
        const SerialRow& row = carry[static_cast<std::size_t>(index)].row;
        OpeningSerialLine line;
        line.kayitTipi = row.kayitTipi;
        line.seriNo = row.seriNo;
        line.acik1 = row.acik1;
        line.gcKod = row.gcKod;
        line.miktar = row.miktar;
        line.miktar2 = row.miktar2;
        line.belgeNo = row.belgeNo;
        line.belgeTip = row.belgeTip;
        line.harAcik = row.harAcik;
        line.subeKodu = row.subeKodu;
        line.yedek1 = row.yedek1;
        line.depot = row.depot;
        line.acik2 = row.acik2;
        line.acik3 = row.acik3;
        line.extra = zirban_;
        line.partiNo = row.partiNo;
        line.projeKod = row.projeKod;
        line.depIncKey = row.depIncKey;
        rows.AddSerialLine(std::move(line));
        // A cell row needs a cell, and YEDEK1 holds it here. Rows with a blank one are carried as
        // serial lines only.
        if (options_.DinDepoPalsoYap && !row.yedek1.trimmed().isEmpty())
            rows.AddCellRow({row.yedek1, row.gcKod, stock.variant, row.miktar});
    }
    baslangic = bitis + 1;
}

// Writes the serial side of the separate mode straight from SQL, without OpeningRows. With SeriPzv
// 0 the source rows are copied one by one; with other values each serial gets a single row with
// its balance. Both ways give the rows STRA_INC 0, as no stock movement belongs to them.
void SerialTransfer::SeriBakiyeAktar()
{
    const QString target = KarsiSirket(QStringLiteral("TBLSERITRA"));
    // Leaves out source rows whose SIRA_NO already stands in YEDEK4 of the target's serial table,
    // so the contents of that table at this moment count: the earlier run must be deleted and the
    // movements copied before. The IS NOT NULL is needed because one null in the list would make
    // NOT IN exclude everything.
    const QString notCarried = Sql("SIRA_NO NOT IN (SELECT YEDEK4 FROM {t} WHERE YEDEK4 IS NOT NULL)", {{"t", target}});
    data::TXQuery query;
    if (options_.SeriPzv == 0) {
        // Both column lists come from the same function with the same left-out column, which keeps
        // names and values in step. The assignments in the second list put fixed values in place
        // of the source's own.
        query.Execute(Sql(R"(
            INSERT INTO {t} ({columns}) SELECT {selected} FROM SERITRA
            WHERE {scope} AND {notCarried} AND TARIH <= {date} {restriction})",
                          {{"t", target},
                           {"columns", KolonListesi(QStringLiteral("SERITRA"), QStringLiteral("SIRA_NO"), false)},
                           {"selected", KolonListesi(QStringLiteral("SERITRA"), QStringLiteral("SIRA_NO"), true,
                                                     QStringLiteral("KAYIT_TIPI= 'A'\nSTRA_INC= 0\nBELGENO= NULL\n"
                                                                    "YEDEK6= 1\nBELGETIP= 'A'"))},
                           {"scope", ScopeCondition()},
                           {"notCarried", notCarried},
                           {"date", DateLiteral(options_.PzvBazTar)},
                           {"restriction", RestrictionOn(QStringLiteral("STOK_KODU"), options_.StokKisit)}}));
        return;
    }
    // One row per serial with a positive balance; exits count within the branch too, and a null cell matches
    // a blank one.
    const auto side = [&](const char* alias, const char* direction) {
        const QString a = QLatin1String(alias);
        // The grouping has to repeat the expressions of keyColumns below without their aliases; a
        // key added to one must be added to the other.
        QString keys =
            a + QStringLiteral(".SERI_NO, ") + a + QStringLiteral(".STOK_KODU, ") + a + QStringLiteral(".DEPOKOD");
        if (options_.Seri2)
            keys += QStringLiteral(", ") + BlankForNull(a + QStringLiteral(".ACIK1"));
        if (options_.HucreKirilim)
            keys += QStringLiteral(", ") + BlankForNull(a + QStringLiteral(".YEDEK1"));
        // The alias and dot stand right before notCarried, which works because that text begins
        // with its column name. The result ends with GROUP BY, so that the exit side can have a
        // HAVING appended.
        return Sql("FROM TBLSERITRA {a} WHERE {a}.SUBE_KODU = {branch} AND {a}.GCKOD = '{dir}' AND {a}.TARIH <= {date}"
                   " {passive} AND {a}.{notCarried} GROUP BY {keys}",
                   {{"a", a},
                    {"branch", QString::number(Branch())},
                    {"dir", QLatin1String(direction)},
                    {"date", DateLiteral(options_.PzvBazTar)},
                    {"passive",
                     passive_ ? Sql(" AND ({a}.KAYIT_TIPI IS NULL OR {a}.KAYIT_TIPI <> 'P')", {{"a", a}}) : QString()},
                    {"notCarried", notCarried},
                    {"keys", keys}});
    };
    const auto keyColumns = [&](const char* alias) {
        const QString a = QLatin1String(alias);
        QString columns = a + QStringLiteral(".SERI_NO SERI_NO, ") + a + QStringLiteral(".STOK_KODU STOK_KODU, ") + a +
                          QStringLiteral(".DEPOKOD DEPOKOD");
        if (options_.Seri2)
            columns += QStringLiteral(", ") + BlankForNull(a + QStringLiteral(".ACIK1")) + QStringLiteral(" ACIK1");
        if (options_.HucreKirilim)
            columns += QStringLiteral(", ") + BlankForNull(a + QStringLiteral(".YEDEK1")) + QStringLiteral(" YEDEK1");
        return columns;
    };
    QString join = QStringLiteral("GIRISLER.SERI_NO = BAKIYESERI.SERI_NO AND GIRISLER.DEPOKOD = BAKIYESERI.DEPOKOD"
                                  " AND GIRISLER.STOK_KODU = BAKIYESERI.STOK_KODU");
    QString columns = QStringLiteral("KAYIT_TIPI, SERI_NO, STOK_KODU, STRA_INC, TARIH, GCKOD, MIKTAR, BELGETIP, "
                                     "HARACIK, SUBE_KODU, DEPOKOD, YEDEK6");
    // The values stand in the order of the column list above, and every optional block below
    // extends both. Rows are read up to the base date but written with the transfer date.
    QString values =
        Sql("'A', GIRISLER.SERI_NO, GIRISLER.STOK_KODU, 0, {date}, 'G',"
            " GIRISLER.TOPGIRIS - {exits}, 'A', 'PALSO', {branch}, GIRISLER.DEPOKOD, 1",
            {{"date", DateLiteral(options_.PzvTar)},
             {"exits", core::DBIsNullExpr(QStringLiteral("BAKIYESERI.CIKISMIKTARI"), core::TFieldType::ftFloat)},
             {"branch", QString::number(Branch())}});
    if (options_.Seri2) {
        join += QStringLiteral(" AND GIRISLER.ACIK1 = BAKIYESERI.ACIK1");
        columns += QStringLiteral(", ACIK1");
        values += QStringLiteral(", GIRISLER.ACIK1");
    }
    if (options_.HucreKirilim) {
        join += QStringLiteral(" AND GIRISLER.YEDEK1 = BAKIYESERI.YEDEK1");
        columns += QStringLiteral(", YEDEK1");
        values += QStringLiteral(", GIRISLER.YEDEK1");
    }
    QString extra;
    if (zirban_) {
        // These columns are not part of the key, so an aggregate has to pick one value for each
        // serial. The three maxima are taken separately and may come from different rows.
        extra = QStringLiteral(", MAX(G.PARTINO) PARTINO, MAX(G.PROJEKOD) PROJEKOD, MAX(G.DEPINCKEY) DEPINCKEY");
        columns += QStringLiteral(", PARTINO, PROJEKOD, DEPINCKEY");
        values += QStringLiteral(", GIRISLER.PARTINO, GIRISLER.PROJEKOD, GIRISLER.DEPINCKEY");
    }
    // A serial without exits has no partner in the outer join, and the null turns into 0. Entries
    // of 10 with exits of 4 give a row of 6, with no exits a row of 10, and with exits of 10 no
    // row at all.
    query.Execute(
        Sql(R"(
        INSERT INTO {t} ({columns})
        SELECT {values}
        FROM (SELECT {gKeys}, SUM(G.MIKTAR) TOPGIRIS {extra} {gFrom}) GIRISLER
        LEFT OUTER JOIN (SELECT {xKeys}, SUM({xQuantity}) CIKISMIKTARI {xFrom} HAVING SUM(X.MIKTAR) > 0) BAKIYESERI
            ON ({join})
        WHERE GIRISLER.TOPGIRIS - {exits} > 0 {restriction})",
            {{"t", target},
             {"columns", columns},
             {"values", values},
             {"gKeys", keyColumns("G")},
             {"extra", extra},
             {"gFrom", side("G", "G")},
             {"xKeys", keyColumns("X")},
             {"xQuantity", core::DBIsNullExpr(QStringLiteral("X.MIKTAR"), core::TFieldType::ftFloat)},
             {"xFrom", side("X", "C")},
             {"join", join},
             {"exits", core::DBIsNullExpr(QStringLiteral("BAKIYESERI.CIKISMIKTARI"), core::TFieldType::ftFloat)},
             {"restriction", RestrictionOn(QStringLiteral("GIRISLER.STOK_KODU"), options_.StokKisit)}}));
}

// Writes the stock side of the separate mode. The query returns one sum per direction, and the
// loop adds up neighbouring rows until the key changes. It depends on the ORDER BY, as a key that
// came back later would start a new balance.
void SerialTransfer::StokBakiyeAktar()
{
    const erp::TG_VClass& session = StockSession();
    const bool flexible = session.EsnekYapVarMi();
    const bool depots = session.Local_Depo() == QLatin1Char('E');
    OpeningRows rows(Target(), options_.PzvTar);

    const QString variant = flexible ? QStringLiteral(", STHAR.YAPKOD") : QString();
    const QString project = projekirilim_ ? QStringLiteral(", STHAR.PROJE_KODU") : QString();
    QString scope = options_.EskiEkran ? ScopeCondition() : QStringLiteral("STHAR.SUBE_KODU = ") + ScopeValue();
    data::TXQuery source;
    source.RecSQL(
        Sql(R"(
        SELECT STHAR.STOK_KODU, 0, STHAR.DEPO_KODU, STHAR.STHAR_GCKOD, SUM(STHAR.STHAR_GCMIK) {variant} {project}
        FROM STHAR
        WHERE STHAR.STHAR_TARIH <= {date} AND {scope} {restriction} {deliveryNotes}
        GROUP BY STHAR.STOK_KODU {variant}, STHAR.DEPO_KODU {project}, STHAR.STHAR_GCKOD
        ORDER BY STHAR.STOK_KODU {variant}, STHAR.DEPO_KODU {project}, STHAR.STHAR_GCKOD)",
            {{"variant", variant},
             {"project", project},
             {"date", DateLiteral(options_.PzvBazTar)},
             {"scope", scope},
             {"restriction", RestrictionOn(QStringLiteral("STHAR.STOK_KODU"), options_.StokKisit)},
             {"deliveryNotes", options_.IrsaliyePalso ? NotDeliveryNote(QStringLiteral("STHAR")) : QString()}}));

    StockKey key;
    int depot = 0;
    double balance = 0;
    // Codes are normalised, so rows that differ just in case or blanks fall under one key. With a
    // fixed project every row gets ProjeStr, which makes no difference to the grouping.
    const auto rowKey = [&]() {
        StockKey k;
        k.code = Upper(source.Fields(0).AsString());
        if (flexible)
            k.variant = Upper(source.FieldByName(QStringLiteral("YAPKOD")).AsString());
        if (projekont_)
            k.project = projekirilim_ ? Upper(source.FieldByName(QStringLiteral("PROJE_KODU")).AsString())
                                      : options_.ProjeStr.trimmed();
        return k;
    };
    const auto signedSum = [&]() {
        // Read by position because the sum has no name. Codes other than 'G' are subtracted.
        const double sum = source.Fields(4).AsFloat();
        return source.FieldByName(QStringLiteral("STHAR_GCKOD")).AsString() == QLatin1String("G") ? sum : -sum;
    };
    // Balances of zero or less are not carried, and neither are rounding remainders.
    const auto writes = [&]() { return balance > 0 && !IsZero(balance); };
    bool first = true;
    for (; !source.Eof(); source.Next()) {
        const StockKey row = rowKey();
        const int rowDepot = static_cast<int>(source.FieldByName(QStringLiteral("DEPO_KODU")).AsInteger());
        currentStock_ = row.code;
        ItemProgress(core::MesajGetir(BalanceOf) + row.code);
        // The depot splits balances only with depot accounting. Entry 10 and exit 4 in depot 1 and
        // entry 3 in depot 2 give 6 and 3 with it, and a single 9 without it.
        const bool newKey = first || row.code != key.code || (flexible && row.variant != key.variant) ||
                            (depots && rowDepot != depot) || (projekirilim_ && row.project != key.project);
        if (newKey) {
            if (!first && writes())
                StokBakiyeYaz(rows, key, depot, balance);
            key = row;
            depot = rowDepot;
            balance = signedSum();
            first = false;
            continue;
        }
        balance += signedSum();
        // Without depot accounting the depot of the last row added is the one written, depot 2 in
        // the example above.
        depot = rowDepot;
    }
    // The loop writes a balance when the next key arrives, so the last one is still waiting. The
    // check on first covers an empty result.
    if (!first && writes())
        StokBakiyeYaz(rows, key, depot, balance);
    rows.Write();

    if (options_.DinDepoPalsoYap) {
        InfoYaz(core::MesajGetir(WritingCellBalances));
        data::TXQuery cells;
        // Cell balances are summed without regard to stock movements, so STHARINC stays null. A
        // nonzero balance is written with code 'G' and keeps its sign.
        cells.Execute(Sql(R"(
            INSERT INTO {t} (STOKKODU, HUCREKODU, GC, TARIH, HTUR, NETMIKTAR, HARKONT, DEPOHARFISNO, I_YEDEK6, STHARINC)
            SELECT STOKKODU, HUCREKODU, 'G', {newDate}, 'A',
                   SUM(CASE WHEN GC = 'G' THEN NETMIKTAR ELSE (-1) * NETMIKTAR END), 0, 'PALSO', 1, NULL
            FROM TBLDEPHAR
            WHERE TARIH <= {date} {restriction}
            GROUP BY STOKKODU, HUCREKODU
            HAVING SUM(CASE WHEN GC = 'G' THEN NETMIKTAR ELSE (-1) * NETMIKTAR END) <> 0)",
                          {{"t", KarsiSirket(QStringLiteral("TBLDEPHAR"))},
                           {"newDate", DateLiteral(options_.PzvTar)},
                           {"date", DateLiteral(options_.PzvBazTar)},
                           {"restriction", RestrictionOn(QStringLiteral("STOKKODU"), options_.StokKisit)}}));
    }
}

// Prices one balance and collects it as an opening movement. The direction is left at its default,
// as the caller passes positive balances only.
void SerialTransfer::StokBakiyeYaz(OpeningRows& rows, const StockKey& key, int depot, double balance)
{
    erp::TG_VClass& session = StockSession();
    UnitCost cost;
    // FIFO and LIFO over all depots here, as the balance is.
    if ((options_.MalTur == MalTur::Fifo || options_.MalTur == MalTur::Lifo) &&
        session.Local_Depo() == QLatin1Char('E')) {
        // The cost calculation reads this setting from the shared session, so it is switched off
        // just for the call. It has to be set back on every way out, or the rest of the run would
        // work without depots.
        session.SetLocal_Depo(QLatin1Char('H'));
        try {
            cost = MaliyetBul(options_, key.code, balance, layers_);
        } catch (...) {
            // Covers any exception type, restores the setting and passes the exception on
            // unchanged.
            session.SetLocal_Depo(QLatin1Char('E'));
            throw;
        }
        session.SetLocal_Depo(QLatin1Char('E'));
    } else {
        cost = MaliyetBul(options_, key.code, balance, layers_);
    }
    layers_.clear();
    double unit = cost.cost;
    if (RedenominationOn())
        unit /= YTLBolen();
    OpeningMovement movement;
    movement.stockCode = key.code;
    if (session.EsnekYapVarMi())
        movement.variant = key.variant;
    movement.quantity = balance;
    movement.cost = unit;
    movement.depot = depot;
    movement.description = QStringLiteral("PALSO");
    movement.marker = SerialMarker;
    // The project is already settled in the key, either from the row or from ProjeStr; without
    // project accounting it is empty.
    SetCurrencyAndProject(movement, cost, projekont_ ? key.project : QString());
    rows.AddMovement(std::move(movement));
}

} // namespace transfer::stock
