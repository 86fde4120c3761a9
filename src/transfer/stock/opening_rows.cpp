/*
 * Collects opening movements with their serial lines and cell rows in memory and writes them to
 * the target's tables. Write first tries the set-based way, where temporary keys link lines to
 * movements whose real keys are not known until they are inserted. If work tables are unavailable,
 * or the movement statement is refused and the caller gave a handler, it posts the movements one
 * at a time. Both ways share the column lists and the value functions for the lines, so a change
 * to one of those affects both.
 */
#include "transfer/stock/opening_rows.h"

#include "transfer/base/field_copy.h"
#include "transfer/base/work_rows.h"
#include "transfer/stock/stock_transfer_base.h"

#include "data/query.h"
#include "platform/exceptions.h"

namespace transfer::stock {

namespace {

using platform::Variant;

// A text that is NULL when empty, as an unset column of the row query.
Variant TextOrNull(const QString& value)
{
    return value.isEmpty() ? Variant() : Variant(value);
}

// Matched by position with MovementValues: fifteen columns here, fifteen values there, in the same
// order. A column added, removed or moved in one place needs the same change in the other, and a
// column that PostMovement should also fill must be set there by name.
const WorkRows::Columns MovementColumns{
    {QStringLiteral("STOK_KODU"), QStringLiteral("VARCHAR(35)")},
    {QStringLiteral("YAPKOD"), QStringLiteral("VARCHAR(15)")},
    {QStringLiteral("STHAR_GCMIK"), QStringLiteral("DECIMAL(28,8)")},
    {QStringLiteral("STHAR_GCKOD"), QStringLiteral("CHAR(1)")},
    {QStringLiteral("STHAR_TARIH"), QStringLiteral("DATETIME")},
    {QStringLiteral("STHAR_NF"), QStringLiteral("DECIMAL(28,8)")},
    {QStringLiteral("STHAR_BF"), QStringLiteral("DECIMAL(28,8)")},
    {QStringLiteral("DEPO_KODU"), QStringLiteral("SMALLINT")},
    {QStringLiteral("STHAR_ACIKLAMA"), QStringLiteral("VARCHAR(35)")},
    {QStringLiteral("STHAR_HTUR"), QStringLiteral("CHAR(1)")},
    {QStringLiteral("F_YEDEK5"), QStringLiteral("DECIMAL(28,8)")},
    {QStringLiteral("STHAR_DOVFIAT"), QStringLiteral("DECIMAL(28,8)")},
    {QStringLiteral("STHAR_DOVTIP"), QStringLiteral("SMALLINT")},
    {QStringLiteral("PROJE_KODU"), QStringLiteral("VARCHAR(15)")},
    {QStringLiteral("SUBE_KODU"), QStringLiteral("SMALLINT")},
};
// The work key of a movement, by which its serial lines and cell rows find it once it is written.
const QString MovementKey = QStringLiteral("L_YEDEK9");

// The work tables of the lines: the movement's work key and the line's place, then the line's own columns.
const WorkRows::Column LineKey{QStringLiteral("HAREKET"), QStringLiteral("INT")};
// Numbers the lines in the order they were added, so that the final INSERT can sort by it. One
// counter serves both line tables, so the numbers within one table rise but may have gaps.
const WorkRows::Column LinePlace{QStringLiteral("SIRA"), QStringLiteral("INT")};
// Matched by position with SerialValues, eighteen of each. The last three carry data only for
// lines whose extra flag is set.
const WorkRows::Columns SerialColumns{
    {QStringLiteral("KAYIT_TIPI"), QStringLiteral("CHAR(1)")},
    {QStringLiteral("SERI_NO"), QStringLiteral("VARCHAR(50)")},
    {QStringLiteral("STOK_KODU"), QStringLiteral("VARCHAR(35)")},
    {QStringLiteral("ACIK1"), QStringLiteral("VARCHAR(50)")},
    {QStringLiteral("GCKOD"), QStringLiteral("CHAR(1)")},
    {QStringLiteral("MIKTAR"), QStringLiteral("DECIMAL(28,8)")},
    {QStringLiteral("MIKTAR2"), QStringLiteral("DECIMAL(28,8)")},
    {QStringLiteral("BELGENO"), QStringLiteral("VARCHAR(15)")},
    {QStringLiteral("BELGETIP"), QStringLiteral("CHAR(1)")},
    {QStringLiteral("HARACIK"), QStringLiteral("VARCHAR(35)")},
    {QStringLiteral("SUBE_KODU"), QStringLiteral("SMALLINT")},
    {QStringLiteral("YEDEK1"), QStringLiteral("VARCHAR(30)")},
    {QStringLiteral("DEPOKOD"), QStringLiteral("SMALLINT")},
    {QStringLiteral("ACIK2"), QStringLiteral("VARCHAR(50)")},
    {QStringLiteral("ACIK3"), QStringLiteral("VARCHAR(100)")},
    {QStringLiteral("PARTINO"), QStringLiteral("INT")},
    {QStringLiteral("PROJEKOD"), QStringLiteral("VARCHAR(12)")},
    {QStringLiteral("DEPINCKEY"), QStringLiteral("INT")},
};
// Matched by position with CellValues, five of each.
const WorkRows::Columns CellColumns{
    {QStringLiteral("STOKKODU"), QStringLiteral("VARCHAR(35)")},
    {QStringLiteral("HUCREKODU"), QStringLiteral("VARCHAR(30)")},
    {QStringLiteral("GC"), QStringLiteral("CHAR(1)")},
    {QStringLiteral("NETMIKTAR"), QStringLiteral("DECIMAL(28,8)")},
    {QStringLiteral("YAPKOD"), QStringLiteral("VARCHAR(15)")},
};

// The columns of a line's work table.
WorkRows::Columns LineColumns(const WorkRows::Columns& own)
{
    // The key and the place go first because WriteTogether starts each row of values with exactly
    // these two before it appends the line's own.
    WorkRows::Columns columns{LineKey, LinePlace};
    columns.insert(columns.end(), own.begin(), own.end());
    return columns;
}

} // namespace

// Only a reference to the target is kept, so it must outlive this object. The one date is written
// on the movements, serial lines and cell rows alike.
OpeningRows::OpeningRows(const TargetCompany& target, platform::TDateTime date) : target_(target), date_(date) {}

void OpeningRows::AddMovement(OpeningMovement movement)
{
    movements_.push_back({std::move(movement), {}, {}});
}

void OpeningRows::AddSerialLine(OpeningSerialLine line)
{
    // The line joins the movement added last, so AddMovement must have been called since the list
    // was last emptied; back() on an empty vector is undefined.
    movements_.back().serialLines.push_back(std::move(line));
}

void OpeningRows::AddCellRow(OpeningCellRow row)
{
    movements_.back().cellRows.push_back(std::move(row));
}

// Every query writes the target's tables by their three-part names on the session's login, the one whose
// connection holds a transaction around the run: a query of the target's login would be a second connection,
// which waits for the first one's rows.
void OpeningRows::OpenWriter(data::TXQuery& insert) const
{
    const QString stockMovements = target_.KarsiSirket(QStringLiteral("TBLSTHAR"));
    // Empty, so that the data layer gives the rows the session's branch and business unit.
    insert.DefDBValExceptions.clear();
    insert.SetTableName(QStringLiteral("TBLSTHAR"));
    insert.OprTableName = stockMovements;
    insert.SetMasterFields(QStringLiteral("IncKeyNo"));
    insert.ReadBackAfterPost = false;
    // The condition is never true, so the query returns no rows and only opens the table's columns
    // for the rows that are posted later.
    insert.RecSQL(Sql("SELECT * FROM {t} WHERE 1=2", {{"t", stockMovements}}));
}

void OpeningRows::Write(const Refused& refused)
{
    // With nothing collected, no query is opened at all.
    if (movements_.empty())
        return;
    data::TXQuery insert;
    OpenWriter(insert);
    // Without a handler nobody could be told of single refusals, so WriteTogether is asked to
    // raise instead of returning false. The list is emptied only after a successful pass or a
    // completed fallback; an exception that escapes leaves it as it was.
    if (WorkRows::Available() && WriteTogether(insert, !refused)) {
        movements_.clear();
        return;
    }
    WriteOneByOne(insert, refused);
    movements_.clear();
}

bool OpeningRows::WriteTogether(data::TXQuery& insert, bool raise)
{
    bool linked = false;
    for (const Movement& movement : movements_)
        linked = linked || !movement.serialLines.empty() || !movement.cellRows.empty();
    const QString stockMovements = target_.KarsiSirket(QStringLiteral("TBLSTHAR"));
    data::TXQuery work;
    // The new movements are those above the highest key before them.
    work.RecSQL(Sql("SELECT COALESCE(MAX(INCKEYNO), 0) FROM {t}", {{"t", stockMovements}}));
    // Taken before any movement is inserted, as the lower bound that singles out the new rows. If
    // the highest key is 500, rows from 501 on count as new; an empty table gives 0.
    const QString before = QString::number(work.Fields(0).AsInteger());

    WorkRows::Columns columns = MovementColumns;
    // One movement with lines is enough to give the whole batch the key column, since all rows of
    // a work table share the same columns. A batch without any lines leaves the key out and ends
    // right after the movements.
    if (linked)
        columns.push_back({MovementKey, QStringLiteral("INT")});
    WorkRows movements(work, QStringLiteral("PALSO_STHAR"), columns);
    for (std::size_t index = 0; index < movements_.size(); ++index) {
        std::vector<Variant> values = MovementValues(movements_[index].row);
        // Keys count from 1, because 0 is the value that the column is reset to at the end and so
        // means no link.
        if (linked)
            values.emplace_back(static_cast<long long>(index + 1));
        movements.Add(values);
    }
    // Sends the rows that are still buffered; PostFrom reads the work table and would miss them
    // otherwise.
    movements.Flush();
    try {
        insert.PostFrom(movements.Name(), movements.ColumnNames());
    } catch (const platform::Exception&) {
        if (raise)
            throw;
        // Written one by one, so that each refused movement is named and the others written.
        return false;
    }
    if (!linked)
        return true;
    // From here on the movements stand: what fails now escapes, as a failed serial line always has.

    WorkRows serials(work, QStringLiteral("PALSO_SERITRA"), LineColumns(SerialColumns));
    WorkRows cells(work, QStringLiteral("PALSO_DEPHAR"), LineColumns(CellColumns));
    long long line = 0;
    // One line with extra data makes the INSERT name the three extra columns for the whole batch.
    // Of two lines where only the second has extra set, the first is then written with NULL in all
    // three. With no such line the columns are not named.
    bool extra = false;
    for (std::size_t index = 0; index < movements_.size(); ++index) {
        const Movement& movement = movements_[index];
        // Must be the same index + 1 that was given to the movement above, since this number is
        // the only tie between a line and its movement.
        const Variant key(static_cast<long long>(index + 1));
        for (const OpeningSerialLine& serial : movement.serialLines) {
            extra = extra || serial.extra;
            std::vector<Variant> values{key, Variant(++line)};
            const auto own = SerialValues(serial, movement.row.stockCode);
            values.insert(values.end(), own.begin(), own.end());
            serials.Add(values);
        }
        for (const OpeningCellRow& cell : movement.cellRows) {
            std::vector<Variant> values{key, Variant(++line)};
            const auto own = CellValues(cell, movement.row.stockCode);
            values.insert(values.end(), own.begin(), own.end());
            cells.Add(values);
        }
    }
    serials.Flush();
    cells.Flush();
    const QString date = DateLiteral(date_);
    const QString joined = Sql("INNER JOIN {m} M ON M.{key} = W.HAREKET AND M.INCKEYNO > {before}",
                               {{"m", stockMovements}, {"key", MovementKey}, {"before", before}});
    // The constants 0 and 1 for YEDEK4 and YEDEK6 appear again in PostMovement's fixed columns,
    // and both places must agree for the two ways to write equal rows.
    if (serials.Count() > 0)
        work.Execute(Sql(R"(
            INSERT INTO {t} (KAYIT_TIPI, SERI_NO, STOK_KODU, STRA_INC, TARIH, ACIK1, GCKOD, MIKTAR, MIKTAR2, BELGENO,
                             BELGETIP, HARACIK, SUBE_KODU, YEDEK1, YEDEK4, YEDEK6, DEPOKOD, ACIK2, ACIK3 {extraColumns})
            SELECT W.KAYIT_TIPI, W.SERI_NO, W.STOK_KODU, M.INCKEYNO, {date}, W.ACIK1, W.GCKOD, W.MIKTAR, W.MIKTAR2,
                   W.BELGENO, W.BELGETIP, W.HARACIK, W.SUBE_KODU, W.YEDEK1, 0, 1, W.DEPOKOD, W.ACIK2, W.ACIK3
                   {extraValues}
            FROM {w} W {joined}
            ORDER BY W.SIRA)",
                         {{"t", target_.KarsiSirket(QStringLiteral("TBLSERITRA"))},
                          {"extraColumns", extra ? QStringLiteral(", PARTINO, PROJEKOD, DEPINCKEY") : QString()},
                          {"date", date},
                          {"extraValues", extra ? QStringLiteral(", W.PARTINO, W.PROJEKOD, W.DEPINCKEY") : QString()},
                          {"w", serials.Name()},
                          {"joined", joined}}));
    // As with the serial lines, HTUR 'B' and I_YEDEK6 2 are repeated in PostMovement and must
    // change together.
    if (cells.Count() > 0)
        work.Execute(Sql(R"(
            INSERT INTO {t} (STOKKODU, HUCREKODU, GC, TARIH, HTUR, NETMIKTAR, STHARINC, I_YEDEK6, YAPKOD)
            SELECT W.STOKKODU, W.HUCREKODU, W.GC, {date}, 'B', W.NETMIKTAR, M.INCKEYNO, 2, W.YAPKOD
            FROM {w} W {joined}
            ORDER BY W.SIRA)",
                         {{"t", target_.KarsiSirket(QStringLiteral("TBLDEPHAR"))},
                          {"date", date},
                          {"w", cells.Name()},
                          {"joined", joined}}));
    // Clears the work keys of the new movements. It has to come after both line INSERTs, because
    // their join reads the column.
    work.Execute(Sql("UPDATE {m} SET {key} = 0 WHERE INCKEYNO > {before} AND {key} <> 0",
                     {{"m", stockMovements}, {"key", MovementKey}, {"before", before}}));
    return true;
}

void OpeningRows::WriteOneByOne(data::TXQuery& insert, const Refused& refused)
{
    for (const Movement& movement : movements_) {
        try {
            PostMovement(insert, movement);
        } catch (const platform::Exception& failure) {
            // Without a handler the first failure ends the loop, and the movements after it are
            // not attempted.
            if (!refused)
                throw;
            // The key text is read from the pending row, so it is taken before Cancel drops that
            // row. Cancel in turn leaves the query ready for the next movement's Append.
            const QString key = MasterAlanDegerleri(insert);
            insert.Cancel();
            refused(movement.row, key, failure.Message());
        }
    }
}

void OpeningRows::PostMovement(data::TXQuery& insert, const Movement& movement)
{
    const OpeningMovement& row = movement.row;
    const bool linked = !movement.serialLines.empty() || !movement.cellRows.empty();
    // The query object is reused for every movement, so both settings are assigned each time. The
    // new key is asked for only when lines need it, and a movement without lines must not inherit
    // the settings of the one before.
    insert.GetLastRecordId = linked;
    insert.SequenceName = linked ? QStringLiteral("sthar_seq") : QString();
    insert.Append();
    const auto text = [&insert](const char* name, const QString& value) {
        insert.FieldByName(QLatin1String(name)).SetAsString(value);
    };
    const auto number = [&insert](const char* name, double value) {
        insert.FieldByName(QLatin1String(name)).SetAsFloat(value);
    };
    // Columns skipped here and below are left unset, not written as zero or empty text. A branch
    // of 0 therefore leaves SUBE_KODU to the data layer, while a branch of 3 is written as 3.
    if (row.branch != 0)
        insert.FieldByName(QStringLiteral("SUBE_KODU")).SetAsInteger(row.branch);
    text("STOK_KODU", row.stockCode);
    if (!row.variant.isEmpty())
        text("YAPKOD", row.variant);
    number("STHAR_GCMIK", row.quantity);
    text("STHAR_GCKOD", row.direction);
    insert.FieldByName(QStringLiteral("STHAR_TARIH")).SetAsDateTime(date_);
    number("STHAR_NF", row.cost);
    number("STHAR_BF", row.cost);
    insert.FieldByName(QStringLiteral("DEPO_KODU")).SetAsInteger(row.depot);
    text("STHAR_ACIKLAMA", row.description);
    text("STHAR_HTUR", QStringLiteral("A"));
    insert.FieldByName(QStringLiteral("F_YEDEK5")).SetAsInteger(row.marker);
    if (row.currency) {
        number("STHAR_DOVFIAT", row.currencyCost);
        insert.FieldByName(QStringLiteral("STHAR_DOVTIP")).SetAsInteger(row.currencyType);
    }
    if (!row.project.isEmpty())
        text("PROJE_KODU", row.project);
    // The movement goes before its lines because they store its key, which LastRecordId holds only
    // after the row is posted.
    insert.Post();
    if (!linked)
        return;
    // The lines with the new movement's key in place of the work key and their place.
    const Variant key(static_cast<long long>(insert.LastRecordId));
    data::TXQuery lines;
    using Fixed = std::vector<std::pair<WorkRows::Column, Variant>>;
    // Takes the columns and values by copy and appends the fixed pairs to both, which keeps names
    // and values aligned without touching the shared lists. A cell row has five columns of its own
    // and four fixed ones, so nine are inserted; a serial line has eighteen and four, so
    // twenty-two. HAREKET and SIRA are not needed, since the real key is known and the loop itself
    // gives the order.
    const auto write = [&](const QString& table, WorkRows::Columns columns, std::vector<Variant> values,
                           const Fixed& fixed) {
        for (const auto& [column, value] : fixed) {
            columns.push_back(column);
            values.push_back(value);
        }
        WorkRows::Insert(lines, target_.KarsiSirket(table), columns, values);
    };
    const WorkRows::Column date{QStringLiteral("TARIH"), QStringLiteral("DATETIME")};
    for (const OpeningSerialLine& serial : movement.serialLines)
        write(QStringLiteral("TBLSERITRA"), SerialColumns, SerialValues(serial, row.stockCode),
              {{{QStringLiteral("STRA_INC"), QStringLiteral("INT")}, key},
               {date, Variant(date_)},
               {{QStringLiteral("YEDEK4"), QStringLiteral("INT")}, Variant(0)},
               {{QStringLiteral("YEDEK6"), QStringLiteral("SMALLINT")}, Variant(1)}});
    for (const OpeningCellRow& cell : movement.cellRows)
        write(QStringLiteral("TBLDEPHAR"), CellColumns, CellValues(cell, row.stockCode),
              {{{QStringLiteral("STHARINC"), QStringLiteral("INT")}, key},
               {date, Variant(date_)},
               {{QStringLiteral("HTUR"), QStringLiteral("CHAR(1)")}, Variant(QStringLiteral("B"))},
               {{QStringLiteral("I_YEDEK6"), QStringLiteral("SMALLINT")}, Variant(2)}});
}

// A movement's values in the work table's order.
std::vector<Variant> OpeningRows::MovementValues(const OpeningMovement& row) const
{
    // Cost appears twice because STHAR_NF and STHAR_BF receive the same value. Without the
    // currency flag the currency cost and type are sent as 0, whatever the movement holds in those
    // fields.
    return {TextOrNull(row.stockCode),
            TextOrNull(row.variant),
            Variant(row.quantity),
            Variant(row.direction),
            Variant(date_),
            Variant(row.cost),
            Variant(row.cost),
            Variant(row.depot),
            TextOrNull(row.description),
            Variant(QStringLiteral("A")),
            Variant(row.marker),
            Variant(row.currency ? row.currencyCost : 0.0),
            Variant(row.currency ? row.currencyType : 0),
            TextOrNull(row.project),
            Variant(row.branch)};
}

// The serial line's values in its columns' order; texts as they are, empty ones included, as the serial lines have
// always been written.
std::vector<Variant> OpeningRows::SerialValues(const OpeningSerialLine& line, const QString& stockCode)
{
    // Turns a text into a whole number, or into NULL when it is not one. " 42 " is trimmed and
    // gives 42, while an empty text and "12a" both fail to parse and give NULL, not 0.
    const auto number = [](const QString& value) {
        bool ok = false;
        const long long parsed = value.trimmed().toLongLong(&ok);
        return ok ? Variant(parsed) : Variant();
    };
    return {Variant(line.kayitTipi),
            Variant(line.seriNo),
            Variant(stockCode),
            Variant(line.acik1),
            Variant(line.gcKod),
            Variant(line.miktar),
            Variant(line.miktar2),
            Variant(line.belgeNo),
            Variant(line.belgeTip),
            Variant(line.harAcik),
            Variant(line.subeKodu),
            Variant(line.yedek1),
            Variant(line.depot),
            Variant(line.acik2),
            Variant(line.acik3),
            line.extra ? number(line.partiNo) : Variant(),
            line.extra ? Variant(line.projeKod) : Variant(),
            line.extra ? number(line.depIncKey) : Variant()};
}

std::vector<Variant> OpeningRows::CellValues(const OpeningCellRow& row, const QString& stockCode)
{
    // The stock code comes from the movement, since a cell row has none of its own. An empty
    // variant becomes NULL, while the cell and direction are passed as they are.
    return {Variant(stockCode), Variant(row.cell), Variant(row.direction), Variant(row.quantity),
            TextOrNull(row.variant)};
}

} // namespace transfer::stock
