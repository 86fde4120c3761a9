/*
 * Reads rows from the database in two ways. TVorelkADOQuery runs a statement, keeps the last row
 * set in memory and moves a position over it; TQueryCS prepares its text anew at each open.
 * TIntSQLQuery pages through a table: it builds a SELECT from its sort columns and the key of the
 * current row, runs it through a local TVorelkADOQuery and holds one page. Navigate serves a step
 * from that page or calls Requery, which goes through VorelkOpen, Run and AfterRun. A full open
 * must come first, since it parses the index columns that later statements sort and seek by.
 */
#include "data/providers.h"

#include "data/exceptions.h"
#include "data/query_text.h"
#include "platform/date_text.h"

#include <QRegularExpression>
#include <limits>

namespace data {

namespace {

using platform::db::ColumnType;

const QString CrLf = QStringLiteral("\r\n");

bool IsDateType(ColumnType type)
{
    return type == ColumnType::DateTime;
}

// Boolean is listed here so that a key on such a column is compared as a number, not as quoted
// text.
bool IsIntegerType(ColumnType type)
{
    return type == ColumnType::SmallInt || type == ColumnType::Integer || type == ColumnType::Boolean;
}

bool IsFloatType(ColumnType type)
{
    return type == ColumnType::Float || type == ColumnType::Decimal;
}

// The name without a table prefix: everything up to and including the first "." goes.
QString WithoutPrefix(const QString& name)
{
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot + 1);
}

// CurrentRow returns a reference, so it needs a row that outlives the call when the position is on
// none; this one is shared by both readers.
const platform::db::Row& NoRow()
{
    static const platform::db::Row none;
    return none;
}

} // namespace

// ---- forward reader

void TVorelkADOQuery::SetVorelkSQL(const QString& sql, bool isItWorkPlace, TDataBaseType type)
{
    sql_ = PrepareProviderSQL(isItWorkPlace, type != dtMsSQL, UpperSQL(sql));
}

void TVorelkADOQuery::VorelkOpen()
{
    // Closing first means that a failed run leaves the query closed, not showing the rows of the
    // statement before.
    Close();
    if (!connection_)
        throw EVorelkDataBaseException(QStringLiteral("The query has no connection"));
    Take(TracedRun(*connection_, TraceOpen, sql_, Parameters, QueryParamsToString()));
}

// Drops whatever the batch returns; rows held from an earlier open stay as they are.
void TVorelkADOQuery::VorelkExecSQL()
{
    if (!connection_)
        throw EVorelkDataBaseException(QStringLiteral("The query has no connection"));
    TracedRun(*connection_, TraceExec, sql_, Parameters, QueryParamsToString());
}

// Takes the text as given, without the preparation that SetVorelkSQL applies, and tells whether it
// returned a row.
bool TVorelkADOQuery::RecSQL(const QString& sql)
{
    sql_ = sql;
    VorelkOpen();
    return !IsEmpty();
}

QString TVorelkADOQuery::QueryParamsToString() const
{
    QStringList lines;
    for (const auto& parameter : Parameters)
        lines << parameter.value.ToString();
    return lines.join(CrLf);
}

void TVorelkADOQuery::Take(platform::db::BatchResult batch)
{
    const auto* rows = batch.LastRowSet();
    // The batch was passed by value and is ours, so its rows are moved out and not copied. A batch
    // without a row set still leaves the query active, with an empty result.
    result_ = rows ? std::move(*const_cast<platform::db::ResultSet*>(rows)) : platform::db::ResultSet{};
    // The limit cuts rows that have already been fetched; zero or less means no limit.
    if (MaxRecords > 0 && result_.rows.size() > static_cast<std::size_t>(MaxRecords))
        result_.rows.resize(static_cast<std::size_t>(MaxRecords));
    position_ = result_.rows.empty() ? -1 : 0;
    active_ = true;
}

// The position runs from -1, before the first row, to the row count, after the last, and the
// result is the distance really covered. With 3 rows and position 0, a move by 5 stops at 3, calls
// onEnd and returns 3.
int TVorelkADOQuery::MoveBy(int distance, const std::function<void()>& onBegin, const std::function<void()>& onEnd,
                            const std::function<void()>& onMoved)
{
    const qsizetype count = static_cast<qsizetype>(result_.rows.size());
    const qsizetype from = position_;
    position_ = std::clamp<qsizetype>(position_ + distance, -1, count);
    if (AtBeginning() && distance < 0)
        onBegin();
    else if (AtEnd() && distance > 0)
        onEnd();
    else
        onMoved();
    return static_cast<int>(position_ - from);
}

bool TVorelkADOQuery::Navigate(TFetchOperation operation)
{
    const qsizetype count = static_cast<qsizetype>(result_.rows.size());
    switch (operation) {
    case foCurrent: return !AtBeginning() && !AtEnd();
    case foFirst: position_ = count ? 0 : -1; return count > 0;
    case foLast: position_ = count - 1; return count > 0;
    case foNext:
        if (position_ < count)
            ++position_;
        return !AtEnd();
    case foPrior:
        if (position_ >= 0)
            --position_;
        return !AtBeginning();
    case foColDesc: break;
    }
    return false;
}

const platform::db::Row& TVorelkADOQuery::CurrentRow() const
{
    if (AtBeginning() || AtEnd())
        return NoRow();
    return result_.rows[static_cast<std::size_t>(position_)];
}

// Null means that there is no current row or no such column; a database null comes back as a
// pointer to a null value. The pointer leads into the held result, so it must not be used after
// Close or another open.
const platform::Variant* TVorelkADOQuery::FieldValue(const QString& name) const
{
    if (AtBeginning() || AtEnd())
        return nullptr;
    for (std::size_t i = 0; i < result_.columns.size(); ++i)
        if (result_.columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return &CurrentRow()[i];
    return nullptr;
}

void TVorelkADOQuery::Close()
{
    result_ = {};
    position_ = -1;
    active_ = false;
}

// ---- client query

void TQueryCS::VorelkOpen()
{
    // The text is built from the raw SQL at every open, so a change of IsItWorkPlace or of the
    // database type counts from the next open on.
    SetVorelkSQL(rawSql_, IsItWorkPlace, type_);
    TVorelkADOQuery::VorelkOpen();
}

// ---- table reader

void TIntSQLQuery::SetTableName(const QString& value)
{
    Close();
    tableName_ = value.trimmed();
}

void TIntSQLQuery::SetIndexFieldNames(const QString& value)
{
    Close();
    indexFieldNames_ = value.trimmed();
}

void TIntSQLQuery::SetFilter(const QString& value)
{
    Close();
    filter_ = value.trimmed();
}

void TIntSQLQuery::SetFiltered(bool value)
{
    // Setting the same value again keeps the reader open, unlike the other setters here, which
    // close it in any case.
    if (value != filtered_)
        Close();
    filtered_ = value;
}

void TIntSQLQuery::SetSelectedFields(const QString& value)
{
    Close();
    selectedFields_ = value.trimmed();
}

void TIntSQLQuery::SetMaxRecord(int value)
{
    Close();
    maxRecord_ = value;
}

void TIntSQLQuery::ResetKeyValues()
{
    // An unset entry differs from a remembered null: BuildKeyCondition leaves the first out and
    // writes IS NULL for the second. Only the index columns are reset; values of extra order
    // columns stay until they are overwritten or a full open clears the map.
    for (const auto& key : keys_)
        remembered_[AsciiUpper(key.name)] = {};
}

void TIntSQLQuery::VorelkOpen()
{
    // A requery skips this block, because parsing again would clear the remembered values from
    // which the next page is sought.
    if (!internalRefresh_) {
        if (tableName_.isEmpty())
            throw EVorelkDataBaseException(QStringLiteral("Table name must be set"));
        if (indexFieldNames_.isEmpty())
            throw EVorelkDataBaseException(QStringLiteral("Index field names must be set"));
        if (maxRecord_ < -1)
            throw EVorelkDataBaseException(QStringLiteral("MaxRecord value must be -1 or greater"));
        keys_.clear();
        QString names = indexFieldNames_;
        if (!names.endsWith(QLatin1Char(';')))
            names += QLatin1Char(';');
        for (const QString& part : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString trimmed = part.trimmed();
            if (trimmed.isEmpty())
                continue;
            const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
            SortColumn key;
            key.name = WithoutPrefix(blank < 0 ? trimmed : trimmed.left(blank).trimmed());
            // No word after the name means ascending, and a word other than ASC means descending:
            // "T.Name DESC; Id" gives Name descending and Id ascending.
            if (blank >= 0)
                key.descending = AsciiUpper(trimmed.mid(blank + 1).trimmed().left(4)) != QLatin1String("ASC");
            keys_.push_back(key);
        }
        remembered_.clear();
        ResetKeyValues();
    }
    Run(internalRefresh_ ? internalDN_ : dnNone);
    if (!internalRefresh_) {
        // Only the full open decides this. A table that was empty then makes Navigate answer false
        // without asking the server, until the reader is opened again.
        intEmpty_ = rows_.empty();
        directionChanged_ = false;
        heldFromEdge_ = true;
    }
    AfterRun();
}

void TIntSQLQuery::Run(TDataNavigation reason)
{
    if (!connection_)
        throw EVorelkDataBaseException(QStringLiteral("The query has no connection"));
    rows_.clear();
    position_ = 0;
    active_ = false;
    TVorelkADOQuery reader;
    reader.Set_xqADOConnection(connection_);
    // On SQL Server the remembered values go as parameters, so that the server reuses one plan for every page.
    std::vector<platform::db::Parameter> values;
    // KeyValue appends to values in the order in which it writes the question marks, so the list
    // matches the markers of the finished text.
    reader.SetVorelkSQL(BuildSelectSQL(reason, type_ == dtMsSQL ? &values : nullptr), IsItWorkPlace, type_);
    reader.Parameters = std::move(values);
    lastStatement_ = reader.SQL();
    try {
        reader.VorelkOpen();
    } catch (...) {
        // A SELECT that aborted its batch left the row limit on the shared connection; later statements,
        // writes included, would stop silently at that many rows.
        if (type_ == dtMsSQL && maxRecord_ >= 0) {
            try {
                connection_->Run(QStringLiteral("SET ROWCOUNT 0"));
            } catch (...) {
            }
        }
        throw;
    }
    columns_ = reader.GetFields();
    // The types of this run decide how the next statement writes its key values. The first open
    // needs none, as dnNone adds no key condition.
    types_.clear();
    for (const auto& column : columns_)
        types_[AsciiUpper(column.name)] = column.type;
    for (bool more = reader.Navigate(foFirst); more; more = reader.Navigate(foNext))
        rows_.push_back(reader.CurrentRow());
    active_ = true;
}

// Clears the paging flags after every run, so whoever wants nextSmallPacket_ or inFindKeyState_
// set must do it after Requery returns, as Navigate and FindKey do.
void TIntSQLQuery::AfterRun()
{
    inFindKeyState_ = false;
    intFound_ = !rows_.empty();
    nextSmallPacket_ = false;
    RememberCurrentKey(intFound_);
}

// Runs the statement for another page while keeping the parsed keys and the place. With reversed
// set, the page is read in the opposite sort order and rows_ holds it backwards: the row before
// the current one then comes at the next higher position.
void TIntSQLQuery::Requery(TDataNavigation reason, bool reversed)
{
    internalRefresh_ = true;
    internalDN_ = reason;
    const bool wasChanged = directionChanged_;
    // Must be set before the run, because BuildSelectSQL turns the sort directions by it.
    directionChanged_ = reversed;
    try {
        VorelkOpen();
    } catch (...) {
        // Cleared before Close, which would otherwise drop just the rows and keep the remembered
        // place and the flags.
        internalRefresh_ = false;
        internalDN_ = dnNone;
        directionChanged_ = wasChanged;
        Close();
        throw;
    }
    internalRefresh_ = false;
    internalDN_ = dnNone;
    // Tells whether position 0 is the very first or last row in sort order; Navigate may go back
    // to it without a statement only then.
    heldFromEdge_ = reason == dnFirst || reason == dnLast;
}

void TIntSQLQuery::Close()
{
    rows_.clear();
    position_ = 0;
    active_ = false;
    if (internalRefresh_)
        return;
    directionChanged_ = false;
    intFound_ = false;
    nextSmallPacket_ = false;
    inFindKeyState_ = false;
    ResetKeyValues();
}

std::vector<TIntSQLQuery::SortColumn> TIntSQLQuery::SortColumns() const
{
    // The order fields come first, and the index columns not yet among them follow to break ties.
    // Order field Name with the index columns Id and Name gives Name, Id.
    std::vector<SortColumn> columns = orderFields_;
    for (const auto& key : keys_) {
        const bool listed = std::any_of(columns.begin(), columns.end(), [&key](const SortColumn& column) {
            return AsciiUpper(column.name) == AsciiUpper(key.name);
        });
        if (!listed)
            columns.push_back(key);
    }
    return columns;
}

QString TIntSQLQuery::BuildSelectSQL(TDataNavigation reason, Values* values) const
{
    const QString columns =
        selectedFields_.isEmpty() ? QStringLiteral(" * ") : QLatin1Char(' ') + selectedFields_ + QLatin1Char(' ');
    QString source;
    if (type_ == dtMsSQL) {
        source = tableName_ + QStringLiteral(" With(NoLock) ");
    } else {
        QStringList names;
        for (const QString& part : tableName_.split(QLatin1Char(','))) {
            const QString name = part.trimmed();
            // Outside SQL Server each part of a name is quoted by itself: A.B, C becomes
            // "A"."B","C".
            if (!name.isEmpty())
                names << QLatin1Char('"') + QString(name).replace(QLatin1String("."), QLatin1String("\".\"")) +
                             QLatin1Char('"');
        }
        source = names.join(QLatin1Char(','));
    }
    QString text = QStringLiteral("SELECT ") + columns + QStringLiteral("FROM ") + source +
                   BuildWhereSQL(reason, values) + QLatin1Char(' ');
    // An exact search fixes every index column by equality, so it is sent without a sort order.
    if (reason != dnExactFindKey) {
        QStringList order;
        for (const auto& column : SortColumns()) {
            // A reversed page flips each column: Name ASC, Id DESC is sent as Name DESC, Id ASC.
            const bool descending = column.descending != directionChanged_;
            order << column.name + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        }
        text += QStringLiteral("ORDER BY ") + order.join(QStringLiteral(", "));
    }
    if (maxRecord_ >= 0) {
        // Oracle numbers ROWNUM before it sorts, so the limit has to stand outside the sorted
        // subquery; inside, it would pick arbitrary rows and then sort them. SQL Server gets its
        // limit as a session setting, which the last line of the batch takes back. A maxRecord_ of
        // -1 adds no limit.
        if (type_ == dtOracle)
            text = QStringLiteral("SELECT ") + columns + QStringLiteral("FROM (") + text + QStringLiteral(") ") +
                   QStringLiteral("WHERE ROWNUM <= ") + QString::number(maxRecord_);
        else if (type_ == dtMsSQL)
            text = QStringLiteral("SET ROWCOUNT ") + QString::number(maxRecord_) + CrLf + text + CrLf +
                   QStringLiteral("SET ROWCOUNT 0");
    }
    return text;
}

QString TIntSQLQuery::BuildWhereSQL(TDataNavigation reason, Values* values) const
{
    QString parts;
    if (filtered_ && !filter_.isEmpty())
        parts += QStringLiteral(" (") + filter_ + QStringLiteral(")") + QStringLiteral(" And ");
    if (reason == dnNext || reason == dnPrior)
        parts += CrLf + BuildSeekCondition(reason, values);
    else if (reason == dnExactFindKey || reason == dnNearFindKey)
        parts += CrLf + BuildKeyCondition(values);
    // Bracketed, so that an OR in the extra condition cannot escape the others.
    if (!filterText_.isEmpty())
        parts += CrLf + QStringLiteral(" (") + filterText_ + QStringLiteral(")") + QStringLiteral(" And ");
    if (parts.isEmpty())
        return {};
    // Every part above ends with " And ", five characters, and the last one has to go. A new part
    // must end the same way.
    parts.chop(5);
    return CrLf + QStringLiteral("Where ") + parts + CrLf;
}

// Selects the rows beyond the remembered one in sort order. For ascending A and B remembered as 5
// and 7, dnNext gives A = 5 and B > 7, or A > 5. A plain comparison of each column would lose the
// rows with A = 6 and B = 1.
QString TIntSQLQuery::BuildSeekCondition(TDataNavigation reason, Values* values) const
{
    // Group g holds the first N-g sort columns: equalities on all but its last, a comparison on that one.
    const auto columns = SortColumns();
    const auto valueOf = [this](const SortColumn& column) -> Remembered {
        const auto found = remembered_.find(AsciiUpper(column.name));
        return found == remembered_.end() ? Remembered{} : found->second;
    };
    // A sort column without a remembered value is treated like a null one.
    const auto isNull = [](const Remembered& value) { return !value.set || value.value.IsNull(); };
    QStringList groups;
    for (std::size_t size = columns.size(); size > 0; --size) {
        QStringList terms;
        for (std::size_t i = 0; i + 1 < size; ++i) {
            const auto value = valueOf(columns[i]);
            terms << (isNull(value) ? columns[i].name + QStringLiteral(" IS ") + QStringLiteral(" NULL ")
                                    : columns[i].name + QStringLiteral(" = ") +
                                          KeyValue(value, ColumnTypeOf(columns[i].name), values));
        }
        const auto& last = columns[size - 1];
        const auto value = valueOf(last);
        // Next on an ascending column and Prior on a descending one both look for greater values;
        // the other two cases look for smaller ones.
        const bool forward = (reason == dnNext) != last.descending;
        QString comparison;
        // Null ranks below every value here. Going up from null therefore means any value, and
        // going down from null finds nothing, hence the condition that is never true. Below a real
        // value the nulls must be added by hand, since a comparison with null is never true in
        // SQL.
        if (isNull(value))
            comparison =
                forward ? last.name + QStringLiteral(" IS NOT ") + QStringLiteral(" NULL ") : QStringLiteral(" 0 = 1 ");
        else if (forward)
            comparison = QStringLiteral("(") + last.name + QStringLiteral(" > ") +
                         KeyValue(value, ColumnTypeOf(last.name), values) + QStringLiteral(" And ") + last.name +
                         QStringLiteral(" IS NOT ") + QStringLiteral(" NULL ") + QStringLiteral(")");
        else
            comparison = QStringLiteral("(") + last.name + QStringLiteral(" < ") +
                         KeyValue(value, ColumnTypeOf(last.name), values) + QStringLiteral(" Or ") + last.name +
                         QStringLiteral(" IS ") + QStringLiteral(" NULL ") + QStringLiteral(")");
        terms << comparison;
        groups << QStringLiteral("(") + terms.join(QStringLiteral(" And ")) + QStringLiteral(")");
    }
    return QStringLiteral(" ( ") + groups.join(QStringLiteral(" Or ")) + QStringLiteral(" ) ") +
           QStringLiteral(" And ");
}

QString TIntSQLQuery::BuildKeyCondition(Values* values) const
{
    QStringList terms;
    for (const auto& key : keys_) {
        const auto found = remembered_.find(AsciiUpper(key.name));
        // FindKey with fewer values than index columns leaves the rest unset, and those columns
        // put no condition on the search.
        if (found == remembered_.end() || !found->second.set)
            continue;
        if (found->second.value.IsNull())
            terms << key.name + QStringLiteral(" IS ") + QStringLiteral(" ") + QStringLiteral(" NULL ");
        else
            terms << key.name + QStringLiteral(" = ") + QStringLiteral(" ") +
                         KeyValue(found->second, ColumnTypeOf(key.name), values);
    }
    return QStringLiteral(" ( ") + terms.join(QStringLiteral(" And ")) + QStringLiteral(" ) ") +
           QStringLiteral(" And ");
}

// With a value list, adds the value to it and returns a question mark; without one, or for a null,
// returns the literal text. Each call that returns a marker adds exactly one parameter.
QString TIntSQLQuery::KeyValue(const Remembered& value, ColumnType type, Values* values) const
{
    if (!values || !value.set || value.value.IsNull())
        return KeyValueLiteral(value, type);
    // Each value in the type its literal has: a date-time to the millisecond, an integer, a decimal of the
    // literal's digits and scale, a text.
    platform::db::Parameter parameter;
    if (IsDateType(type)) {
        parameter = {platform::Variant(value.value.ToDate()), ColumnType::DateTime};
    } else if (IsIntegerType(type)) {
        const std::int64_t number = value.value.ToInt();
        // A number beyond the 32-bit range, such as 3000000000, is declared BigInt.
        const bool fits = number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
        parameter = {platform::Variant(static_cast<long long>(number)),
                     fits ? ColumnType::Integer : ColumnType::BigInt};
    } else if (IsFloatType(type)) {
        if (value.value.Type() == platform::VariantType::Decimal) {
            parameter = {value.value, ColumnType::Decimal};
        } else {
            const QString literal = FloatLiteral(value.value.ToDouble());
            // A literal in plain digits, such as 12.50, goes as a decimal. One with an exponent,
            // such as 1E+20, does not match and goes as a float.
            static const QRegularExpression plain(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
            parameter =
                plain.match(literal).hasMatch()
                    ? platform::db::Parameter{platform::Variant(platform::Decimal{literal}), ColumnType::Decimal}
                    : platform::db::Parameter{platform::Variant(value.value.ToDouble()), ColumnType::Float};
        }
    } else {
        parameter = {platform::Variant(value.value.ToString()), ColumnType::VarChar};
    }
    values->push_back(std::move(parameter));
    return QStringLiteral(" ? ");
}

QString TIntSQLQuery::KeyValueLiteral(const Remembered& value, ColumnType type) const
{
    if (!value.set || value.value.IsNull())
        return QStringLiteral(" NULL ");
    if (IsDateType(type)) {
        // On SQL Server the value keeps its seconds and milliseconds, so that paging and key searches on a
        // date-time neither repeat nor skip rows.
        if (type_ == dtMsSQL)
            return FullDateTimeLiteral(value.value.ToDate());
        return DateLiteral(true, value.value.ToDate());
    }
    if (IsIntegerType(type))
        return QString::number(value.value.ToInt());
    if (IsFloatType(type))
        return FloatLiteral(value.value.ToDouble());
    return QuotedLiteral(value.value.ToString());
}

// Knows only the columns of the last run; a name outside them is Unknown, and its value is then
// written as text.
ColumnType TIntSQLQuery::ColumnTypeOf(const QString& name) const
{
    const auto found = types_.find(AsciiUpper(name));
    return found == types_.end() ? ColumnType::Unknown : found->second;
}

int TIntSQLQuery::ColumnIndex(const QString& name) const
{
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (AsciiUpper(columns_[i].name) == AsciiUpper(name))
            return static_cast<int>(i);
    return -1;
}

void TIntSQLQuery::RememberCurrentKey(bool found)
{
    // Without a current row the old key stays. After Next has run off the end, the remembered
    // place is still the last row, and Prior seeks from there.
    if (!found || AtEnd())
        return;
    const auto& row = rows_[static_cast<std::size_t>(position_)];
    for (const auto& column : SortColumns()) {
        const int index = ColumnIndex(column.name);
        if (index < 0)
            continue; // a sort column outside the selected columns cannot be remembered
        remembered_[AsciiUpper(column.name)] = {true, row[static_cast<std::size_t>(index)]};
    }
}

// Moves one row and returns whether there is one. A page holds rows in one direction only, so a
// change between Next and Prior costs a statement that seeks from the remembered key. Last reads
// backwards: with Ids 1 to 500 and pages of 100 it fetches 500 down to 401, and Prior then steps
// to 499 within the page.
bool TIntSQLQuery::Navigate(TFetchOperation operation)
{
    if (operation == foCurrent)
        return intFound_;
    if (!active_ || intEmpty_)
        return false;
    switch (operation) {
    case foFirst:
        // The held page serves First only if it was read forward from the start; a page fetched by
        // Next or by a key search begins somewhere else.
        if (directionChanged_ || nextSmallPacket_ || inFindKeyState_ || !heldFromEdge_) {
            Requery(dnFirst, false);
        } else {
            position_ = 0;
            intFound_ = !rows_.empty();
        }
        break;
    case foNext:
        if (directionChanged_ || inFindKeyState_) {
            Requery(dnNext, false);
        } else {
            ++position_;
            intFound_ = !AtEnd();
            // The page is used up, but more rows may follow if it was full. With a limit of 100, a
            // page of 100 rows leads to another statement, while one of 40 rows was the last.
            // Without a limit everything is already held.
            if (!intFound_ && maxRecord_ >= 0 && HeldRows() >= maxRecord_ - 1) {
                Requery(dnNext, false);
                nextSmallPacket_ = true;
            }
        }
        break;
    case foLast:
        if (!directionChanged_ || nextSmallPacket_ || inFindKeyState_ || !heldFromEdge_) {
            Requery(dnLast, true);
        } else {
            position_ = 0;
            intFound_ = !rows_.empty();
        }
        break;
    case foPrior:
        if (!directionChanged_ || inFindKeyState_) {
            Requery(dnPrior, true);
        } else {
            ++position_;
            intFound_ = !AtEnd();
            // No check of the page size here: running off a backward page under a limit always
            // asks the server for the rows before it.
            if (!intFound_ && maxRecord_ >= 0) {
                Requery(dnPrior, true);
                nextSmallPacket_ = true;
            }
        }
        break;
    default: return false;
    }
    inFindKeyState_ = false;
    RememberCurrentKey(intFound_);
    return intFound_;
}

// Goes step by step, since the way may cross pages, and counts only steps that reached a row. From
// the first of 3 rows, a move by 5 returns 2 and calls onEnd, whereas TVorelkADOQuery would return
// 3. An empty table or a distance of 0 calls none of the three functions.
int TIntSQLQuery::MoveBy(int distance, const std::function<void()>& onBegin, const std::function<void()>& onEnd,
                         const std::function<void()>& onMoved)
{
    if (intEmpty_ || distance == 0)
        return 0;
    int moved = 0;
    const int steps = std::abs(distance);
    for (int i = 0; i < steps; ++i) {
        if (!Navigate(distance > 0 ? foNext : foPrior))
            break;
        ++moved;
    }
    if (distance < 0 && !intFound_)
        onBegin();
    else if (distance <= 0 || intFound_)
        onMoved();
    else
        onEnd();
    return distance > 0 ? moved : -moved;
}

const platform::db::Row& TIntSQLQuery::CurrentRow() const
{
    if (!intFound_ || AtEnd())
        return NoRow();
    return rows_[static_cast<std::size_t>(position_)];
}

// Searches by the leading index columns and makes the first match current. Both kinds of search
// compare for equality: with index A;B, the single value 5 finds the first row with A = 5, in sort
// order. Surplus values are ignored.
bool TIntSQLQuery::FindKey(const QStringList& keyValues)
{
    if (!active_)
        throw EVorelkDataBaseException(QStringLiteral("The table reader is not open"));
    // Kept because the search overwrites the remembered key. If it finds nothing or fails, the
    // former place comes back, and a later Next or Prior can go on from there.
    const auto saved = remembered_;
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(keyValues.size()), keys_.size());
    const TDataNavigation reason = count == keys_.size() ? dnExactFindKey : dnNearFindKey;
    ResetKeyValues();
    const QString emptyDateText = platform::DateToStr(platform::TDateTime::Empty());
    for (std::size_t i = 0; i < count; ++i) {
        const QString& text = keyValues[static_cast<qsizetype>(i)];
        const ColumnType type = ColumnTypeOf(keys_[i].name);
        // An empty text and #Null# search for null, and on a date column so does the platform's
        // text for the empty date.
        const bool isNull =
            text.isEmpty() || text == QLatin1String("#Null#") || (IsDateType(type) && text == emptyDateText);
        platform::Variant value;
        if (!isNull) {
            value = text;
            if (IsDateType(type)) {
                // The ISO form is tried first, as it can carry milliseconds; the platform's own
                // date format comes second.
                const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
                if (parsed.isValid()) {
                    value = platform::TDateTime::FromQDateTime(parsed);
                } else {
                    try {
                        value = platform::StrToDateTime(text);
                    } catch (const platform::EConvertError&) {
                        // Left as text; the literal then says what the caller gave.
                    }
                }
            }
        }
        remembered_[AsciiUpper(keys_[i].name)] = {true, value};
    }
    bool found = false;
    try {
        Requery(reason, false);
        found = intFound_;
        // Set even when nothing was found: the rows now held are those of the search, so the next
        // move has to query again.
        inFindKeyState_ = true;
        RememberCurrentKey(found);
    } catch (...) {
        remembered_ = saved;
        throw;
    }
    if (!found)
        remembered_ = saved;
    return found;
}

// Names and directions are matched line by line, and anything but DESC, or a missing line, means
// ascending: Name and Id with the one direction DESC sort by Name descending, then Id ascending.
void TIntSQLQuery::SetOrderFields(const QString& fieldNames, const QString& directions)
{
    QString names = fieldNames.trimmed();
    const qsizetype dot = names.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        names = names.mid(dot + 1);
    const QStringList nameLines = names.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList directionLines = directions.split(QLatin1Char('\n'));
    orderFields_.clear();
    for (qsizetype i = 0; i < nameLines.size(); ++i) {
        const QString name = nameLines[i].trimmed();
        if (name.isEmpty())
            continue;
        const QString direction = i < directionLines.size() ? directionLines[i].trimmed() : QString();
        orderFields_.push_back({name, AsciiUpper(direction) == QLatin1String("DESC")});
    }
    // Starts again from the first row, because the remembered values belong to the old order and
    // may lack a new sort column.
    if (active_)
        Requery(dnFirst, false);
}

// This condition applies whether or not the Filtered switch is on. On a closed reader it is just
// stored and takes effect at the next open.
void TIntSQLQuery::SetFilterText(const QString& filterText)
{
    filterText_ = filterText;
    if (active_)
        Requery(dnFirst, false);
}

} // namespace data
