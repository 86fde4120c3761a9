// Editing a query's current row: insert, update and delete statements with audit columns and defaults.
#include "data/exceptions.h"
#include "data/providers.h"
#include "data/query.h"
#include "data/query_messages.h"
#include "platform/date_text.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace data {

namespace {

using platform::Variant;

const QString CrLf = QStringLiteral("\r\n");
const QString Placeholder = QStringLiteral(" ? ");
const QString KeyParameterPrefix = QStringLiteral("WhrX_");
constexpr int DefaultLineLength = 255;

// Names the two columns that record who wrote a row and when. FillAuditAndDefaults looks both up
// by name, so a query without one of them is simply left without that stamp.
struct AuditColumns {
    const char* user;
    const char* date;
};
constexpr AuditColumns InsertAudit{"KAYITYAPANKUL", "KAYITTARIHI"};
constexpr AuditColumns UpdateAudit{"DUZELTMEYAPANKUL", "DUZELTMETARIHI"};

// The column itself, without the table's name that fields carry beside a supplementary table.
QString ColumnOf(const TXField& field)
{
    // Cuts after the last dot, so "T.KOD" gives "KOD" and a name without a dot comes back whole.
    // Statements need the bare column, because each one writes to a single table.
    const QString name = field.FieldName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot + 1);
}

// Restores a flag when the scope ends.
class FlagScope {
public:
    // The earlier value is saved rather than assumed false, so that scopes can nest: an inner one
    // ends without switching off the flag an outer one still needs.
    FlagScope(bool& flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
    ~FlagScope() { flag_ = saved_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool saved_;
};

// Puts OpenFor back to ofOpen when the scope ends, also on failure.
class OpenForScope {
public:
    OpenForScope(TOpenFor& openFor, TOpenFor value) : openFor_(openFor) { openFor_ = value; }
    // Unlike FlagScope this does not bring back the earlier value; ofOpen is the resting state
    // whatever was set before.
    ~OpenForScope() { openFor_ = ofOpen; }
    OpenForScope(const OpenForScope&) = delete;
    OpenForScope& operator=(const OpenForScope&) = delete;

private:
    TOpenFor& openFor_;
};

} // namespace

// Takes a field's new value into the current row. A closed query, an index out of range and an
// Extra field are ignored without an error; a calculated field is accepted only while
// internalSetting_ is on.
void TXQuery::SetFieldData(int index, const Variant& value)
{
    if (!getDataFlag_ || index < 0 || index >= FieldCount())
        return;
    auto& field = *fields_[static_cast<std::size_t>(index)];
    if (field.Extra || (CalculatedField(field) && !internalSetting_))
        return;
    // The value is stored in the field's own type, and the flag is set even if the value equals
    // the old one. Post chooses its columns by these flags, not by comparing rows.
    current_[static_cast<std::size_t>(index)] = field.Convert(value);
    editFlags_[static_cast<std::size_t>(index)] = true;
    // Only browsing turns into editing. A row being inserted must stay dsInsert, or Post would
    // build an UPDATE for it.
    if (recStatus_ == dsBrowse)
        recStatus_ = dsEdit;
}

// Raises internalSetting_ for this one assignment, which is what lets SetFieldData accept a
// calculated field. The scope lowers it again even if the assignment throws.
void TXQuery::SetValueInternally(TXField& field, const Variant& value)
{
    const FlagScope internal(internalSetting_, true);
    field.SetAsVariant(value);
}

void TXQuery::SetFieldFlagValue(int index, bool value)
{
    if (index >= 0 && static_cast<std::size_t>(index) < editFlags_.size())
        editFlags_[static_cast<std::size_t>(index)] = value;
}

bool TXQuery::FieldEdited(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < editFlags_.size() &&
           editFlags_[static_cast<std::size_t>(index)];
}

void TXQuery::ClearInternalData()
{
    // The flags are sized anew to match the fields, while the values are only overwritten in
    // place, so the loop also stops at the end of a shorter current_.
    editFlags_.assign(fields_.size(), false);
    for (std::size_t i = 0; i < fields_.size() && i < current_.size(); ++i)
        current_[i] = fields_[i]->EmptyValue();
}

void TXQuery::Insert()
{
    // A second call while inserting does nothing, so values already entered for the new row are
    // not wiped.
    if (recStatus_ == dsInsert || !getDataFlag_)
        return;
    if (BeforeInsert)
        BeforeInsert();
    oldStatus_ = recStatus_;
    recStatus_ = dsInsert;
    // The row is emptied after BeforeInsert and before AfterInsert: the first handler still sees
    // the old row, and values set by the second survive and count as edits.
    ClearInternalData();
    if (AfterInsert)
        AfterInsert();
}

void TXQuery::Edit()
{
    if (recStatus_ == dsBrowse)
        recStatus_ = dsEdit;
}

void TXQuery::Cancel()
{
    if (BeforeCancel)
        BeforeCancel();
    oldStatus_ = recStatus_;
    if (recStatus_ == dsInsert) {
        ClearInternalData();
    } else if (recStatus_ == dsBrowse || recStatus_ == dsEdit) {
        ReadCurrent();
        // Without a current row to read again, the row as it was read comes back.
        current_ = backup_;
        // With the flags cleared, a Post that follows finds no edited column and sends nothing.
        editFlags_.assign(fields_.size(), false);
        recStatus_ = dsBrowse;
    }
    if (AfterCancel)
        AfterCancel();
}

// Returns quietly if the session grants the right. A missing session counts as a missing right,
// and the message then goes out without the program's name.
void TXQuery::CheckRight(ProgramRight right, int message)
{
    const auto* session = Session();
    if (session && session->ProgramHakki(right))
        return;
    RaiseDBError(CommonText(message) + CrLf + (session ? session->ModulProgramNameText() : QString()), nullptr, {});
}

// Throws if the date held in the given row lies outside the period open for changes. The row is
// passed in so that Post can test the row as it was read as well as the edited one. Administrators
// are not held to the period.
void TXQuery::CheckLockPeriod(const std::vector<Variant>& row)
{
    const auto* session = Session();
    if (!session || session->AdminMi())
        return;
    // Reads a column from the row passed in, not from current_. An unknown name, or a row too
    // short to hold the field, gives an empty value instead of an error.
    const auto valueOf = [this, &row](const QString& name) -> Variant {
        const auto* field = FindField(name.trimmed());
        if (!field || static_cast<std::size_t>(field->Index()) >= row.size())
            return {};
        return row[static_cast<std::size_t>(field->Index())];
    };
    platform::TDateTime date;
    if (!LockDateFields.contains(QLatin1Char(';'))) {
        date = valueOf(LockDateFields).ToDate();
    } else {
        // Listed as day, month and year; read from the last name to the first.
        const QStringList names = LockDateFields.split(QLatin1Char(';'));
        // Counts names from the end, and a missing or blank name gives 1. With "M;Y" holding 5 and
        // 2024, part(0) is 2024, part(1) is 5 and part(2) finds no name, so the date tested is 1
        // May 2024.
        const auto part = [&](int fromEnd) {
            const qsizetype index = names.size() - 1 - fromEnd;
            if (index < 0 || names[index].trimmed().isEmpty())
                return 1;
            return static_cast<int>(valueOf(names[index]).ToInt());
        };
        const int year = part(0);
        const int month = part(1);
        const int day = part(2);
        // Parts that form no real date, such as 31 February, become the empty date, which then
        // goes through the same range test below.
        date = platform::TDateTime::IsValidDate(year, month, day) ? platform::TDateTime::FromDate(year, month, day)
                                                                  : platform::TDateTime::Empty();
    }
    platform::TDateTime begin;
    platform::TDateTime end;
    // The program's own range counts only if it is given, both bounds are above 2 and they are in
    // order. Otherwise both bounds come from the user's period; the two sources are not mixed.
    if (!session->ProgramTarihAraligi(begin, end) || begin.Value() <= 2 || end.Value() <= 2 || begin > end) {
        begin = session->UserLockBegin();
        end = session->UserLockEnd();
    }
    // Both bounds belong to the period: a date equal to the first or the last one passes.
    if (date >= begin && date <= end)
        return;
    throw EDatabaseError(CommonText(messages::DateOutsideLock) + CrLf + CommonText(messages::LockPeriod) +
                         QStringLiteral(" ") + platform::DateToStr(begin) + QStringLiteral(" ") +
                         platform::DateToStr(end));
}

// Sets the audit columns, the external identifiers and, for an insert, the default values as
// ordinary field edits, so the statement picks them up by their flags. It must therefore run
// before the columns are collected.
void TXQuery::FillAuditAndDefaults(bool inserting)
{
    const FlagScope internal(internalSetting_, true);
    auto* session = Session();
    const AuditColumns audit = inserting ? InsertAudit : UpdateAudit;
    if (auto* user = FindField(QLatin1String(audit.user)))
        user->SetAsString(session ? session->VorelkUserName() : QString());
    if (auto* date = FindField(QLatin1String(audit.date)))
        date->SetAsDateTime(platform::TDateTime::Now());

    const QString external = session ? session->ExternalData() : QString();
    if (!external.trimmed().isEmpty()) {
        // Text that is not a JSON object parses to an empty one, and a member that is absent gives
        // an empty string, so neither case raises an error here.
        const QJsonObject members = QJsonDocument::fromJson(external.toUtf8()).object();
        auto* appId = FindField(QStringLiteral("EXTERNALAPPID"));
        auto* refId = FindField(QStringLiteral("EXTERNALREFID"));
        if (appId)
            appId->SetAsVariant(members.value(QStringLiteral("EXTERNALAPPID")).toVariant().toString());
        if (refId)
            refId->SetAsVariant(members.value(QStringLiteral("EXTERNALREFID")).toVariant().toString());
        // The identifiers are used up once a column has taken them, so the next row does not get
        // them again. If the query has neither column, they stay in the session for a later
        // statement.
        if (appId || refId)
            session->ClearExternalData();
    }

    if (!inserting)
        return;
    const QString exceptions = AsciiUpper(DefDBValExceptions);
    QStringList lines = session ? session->DefaultDBValues() : QStringList();
    // The query's own lines come after the session's, so where both name the same field the
    // query's value is set last and wins.
    lines << DefaultDBValues;
    for (const QString& whole : lines) {
        // The limit covers the whole line, name and equals sign included. The split is at the
        // first "=", so "KOD=A=B" sets KOD to "A=B"; a line with no name or no "=" is skipped, and
        // the value is not trimmed.
        const QString line = whole.left(DefaultLineLength);
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString name = line.left(equals).trimmed();
        auto* field = FindField(name);
        if (field && !exceptions.contains(AsciiUpper(name)))
            field->SetAsString(line.mid(equals + 1));
    }
}

// Turns a field into the parameter to be written. OnCheckingNullField has the last word on whether
// it is null, and only a value that is not null reaches OnFieldExpression. A null still carries
// the column's native type.
platform::db::Parameter TXQuery::FieldParameter(const TXField& field) const
{
    const auto type = field.NativeType();
    bool toNull = IsNull(&field);
    if (OnCheckingNullField)
        OnCheckingNullField(field, true, toNull);
    if (toNull)
        return {Variant(), type};
    Variant value = field.AsVariant();
    if (OnFieldExpression)
        OnFieldExpression(field, value, false);
    // Empty text is written as NULL, and this is tested after the handler, so text that
    // OnFieldExpression empties is covered too. Bytes are left out of the test. PostFrom follows
    // the same rule with NULLIF.
    if (field.IsText() && value.Type() != platform::VariantType::Bytes && value.ToString().isEmpty())
        return {Variant(), type};
    return {value, type};
}

platform::db::Parameter TXQuery::KeyParameter(int key) const
{
    // The key as it was read, in its own type: a date or a number sent as display text could miss the row.
    const auto* field = FindField(KeyName(key));
    // Taken from the values saved at reading, not from current_, so an edited key still finds its
    // row: changing 5 to 7 sends 7 in the SET part and 5 in the WHERE part.
    Variant value = findKeyValues_[static_cast<std::size_t>(key)];
    if (field && OnFieldExpression)
        OnFieldExpression(*field, value, false);
    return {value, field ? field->NativeType() : platform::db::ColumnType::Unknown};
}

// Undoes the open transaction and then reports the failure. If VrnTransac is on, that whole
// transaction is rolled back, including statements that succeeded earlier in it. The flag is
// cleared before the rollback, so it does not stay set if the rollback fails.
void TXQuery::FailChange(const platform::Exception& failure)
{
    bool rollback = false;
    if (VrnTransac) {
        VrnTransac = false;
        rollback = true;
    } else if (myTransac_) {
        myTransac_ = false;
        rollback = true;
    }
    if (rollback && connection_) {
        try {
            // A failing rollback is swallowed, because the message to report is the one of the
            // statement that failed first.
            connection_->RollbackTrans();
        } catch (...) {
        }
    }
    RaiseDBError(failure.Message(), connection_, lastExecuted_);
}

// Writes the edited columns of the current row, first to the main table and then to the
// supplementary one. Rights and lock period are checked before anything is filled in or sent, and
// AfterPostWork runs only if at least one statement was executed.
void TXQuery::Post()
{
    const bool inserting = recStatus_ == dsInsert;
    if (RightChecking)
        CheckRight(inserting ? RightInsert : RightUpdate,
                   inserting ? messages::NoInsertRight : messages::NoUpdateRight);
    if (RightChecking && !LockDateFields.trimmed().isEmpty()) {
        // An update must pass with the old date and with the new one. Otherwise a row could be
        // moved out of a closed period, or into one, by editing its date.
        if (!inserting)
            CheckLockPeriod(backup_);
        CheckLockPeriod(current_);
    }
    const bool supplementary = HasSupplementary();
    const int mainEnd = supplementary ? mainColumns_ : FieldCount();
    // The supplementary columns follow the main ones. SuppFieldCount may reach past the last
    // field, so it is capped: with 8 main columns, a count of 3 and 10 fields in all, the range is
    // 8 up to but not including 10.
    const int suppEnd = supplementary ? std::min(FieldCount(), mainColumns_ + SuppFieldCount) : mainEnd;
    const auto anyEdited = [this](int from, int to) {
        for (int i = from; i < to; ++i)
            if (FieldEdited(i))
                return true;
        return false;
    };
    // Decided before FillAuditAndDefaults sets flags of its own. Asked afterwards, the audit
    // columns alone would make an untouched main table look edited.
    const bool mainEdited = anyEdited(0, mainEnd);
    const bool suppEdited = supplementary && anyEdited(mainEnd, suppEnd);
    bool beforePostFired = false;
    if (mainEdited) {
        FillAuditAndDefaults(inserting);
        if (BeforePost)
            BeforePost();
        beforePostFired = true;
    }
    // Writing the supplementary table gets a transaction of its own unless VrnTransac says one is
    // already running, so that both statements take effect together or not at all.
    if (!VrnTransac && suppEdited) {
        connection_->BeginTrans();
        myTransac_ = true;
    }
    const TDataSetState before = recStatus_;
    NamedParameters written;
    bool executed = false;
    if (mainEdited)
        executed =
            RunPostStatement(OprTableName.isEmpty() ? tableName_ : OprTableName, 0, mainEnd, inserting, false, written);
    if (suppEdited) {
        // BeforePost fires once for each Post, here only if the main table had nothing to write.
        if (!beforePostFired && BeforePost)
            BeforePost();
        // The call stands on the left of the "or" on purpose: with executed first, a successful
        // main statement would cut the expression short and the supplementary row would not be
        // written.
        executed = RunPostStatement(SuppTableName, mainEnd, suppEnd, inserting, true, written) || executed;
    }
    // Edited fields may all be extra, internal or calculated ones, which leaves no statement to
    // run. The transaction begun above is then closed, and the row keeps its state and its flags.
    if (!executed) {
        if (myTransac_) {
            myTransac_ = false;
            connection_->RollbackTrans();
        }
        return;
    }
    dataHasChanged_ = true;
    // The commit comes before AfterPostWork, so its handlers and the refresh work on committed
    // data.
    if (myTransac_) {
        myTransac_ = false;
        connection_->CommitTrans();
    }
    AfterPostWork(inserting, before, written);
}

// Builds and runs one INSERT or UPDATE for the fields from "from" up to but not including "to". It
// returns false without sending anything if no writable field is edited. Parameters are added in
// the order of their placeholders, SET values before key values, and that order must be kept.
bool TXQuery::RunPostStatement(const QString& tableName, int from, int to, bool inserting, bool supplementary,
                               NamedParameters& written)
{
    const QString table = AsciiUpper(tableName);
    const auto column = ColumnOf;
    NamedParameters parameters;
    QStringList names;
    for (int i = from; i < to; ++i) {
        const auto& field = *fields_[static_cast<std::size_t>(i)];
        if (!FieldEdited(i) || field.Extra || field.Internal || CalculatedField(field))
            continue;
        names << column(field);
        parameters.push_back({column(field), FieldParameter(field)});
    }
    if (names.isEmpty())
        return false;
    QString statement;
    if (inserting) {
        QStringList placeholders;
        for (qsizetype i = 0; i < names.size(); ++i)
            placeholders << Placeholder;
        statement = QStringLiteral("Insert Into ") + table + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                    QStringLiteral(")") + CrLf + QStringLiteral(" Values (") + placeholders.join(QStringLiteral(", ")) +
                    QStringLiteral(")") + CrLf;
    } else {
        // Without key fields the UPDATE would change every row of the table.
        if (masterFs_.isEmpty() || (supplementary && suppMasterName_.isEmpty()))
            RaiseDBError(
                QStringLiteral("%1: the row cannot be updated, because the query has no key fields.").arg(table),
                connection_, {});
        QStringList assignments;
        for (const QString& name : names)
            assignments << name + QStringLiteral(" = ") + Placeholder;
        statement = QStringLiteral("Update ") + table + QStringLiteral(" Set ") +
                    assignments.join(QStringLiteral(", ")) + QStringLiteral(" ");
        // The supplementary row is found by the first key alone, through suppMasterName_, whatever
        // the number of keys in masterFs_.
        if (supplementary) {
            statement += CrLf + QStringLiteral("Where (") + suppMasterName_ + QStringLiteral(" = ") + Placeholder +
                         QStringLiteral(")");
            parameters.push_back({QStringLiteral("SUPPIDX"), KeyParameter(0)});
        } else {
            statement += CrLf + QStringLiteral("Where");
            for (int k = 0; k < static_cast<int>(masterFs_.size()); ++k) {
                const QString key = KeyName(k);
                // In SQL "KEY = NULL" matches no row, so a key that was null at reading is tested
                // with IS NULL. It has no placeholder and therefore adds no parameter.
                if (findValuesIsNull_.size() > static_cast<std::size_t>(k) &&
                    findValuesIsNull_[static_cast<std::size_t>(k)]) {
                    statement += QStringLiteral(" (") + key + QStringLiteral(" IS NULL ");
                } else {
                    statement += QStringLiteral(" (") + key + QStringLiteral(" = ") + Placeholder;
                    // The prefix keeps the old key value apart from a new value for the same
                    // column in the SET part. FireDataChanged takes it off again.
                    parameters.push_back({KeyParameterPrefix + key, KeyParameter(k)});
                }
                statement += QStringLiteral(") And") + CrLf;
            }
            // Removes the "And" and the line break after the last key: three characters and two.
            statement.chop(5);
        }
    }
    // Stored before the statement runs, because FailChange reports lastExecuted_.
    lastExecuted_ = WithInformation(statement);
    try {
        ExecuteStatement(lastExecuted_, parameters);
    } catch (const EVorelkDataBaseException& error) {
        FailChange(error);
    }
    written.insert(written.end(), parameters.begin(), parameters.end());
    return true;
}

// Finds the values an insert would be stamped with by using the current row as scratch space: it
// is emptied, filled by FillAuditAndDefaults, read through the edit flags and put back. The state
// is saved too, since setting a field while browsing switches to dsEdit.
TXQuery::NamedParameters TXQuery::InsertStamps()
{
    const TDataSetState state = recStatus_;
    const std::vector<Variant> row = current_;
    const std::vector<bool> edited = editFlags_;
    ClearInternalData();
    FillAuditAndDefaults(true);
    NamedParameters stamps;
    for (int i = 0; i < FieldCount(); ++i) {
        const auto& field = *fields_[static_cast<std::size_t>(i)];
        if (FieldEdited(i) && !field.Extra && !field.Internal && !CalculatedField(field))
            stamps.push_back({AsciiUpper(ColumnOf(field)), FieldParameter(field)});
    }
    current_ = row;
    editFlags_ = edited;
    recStatus_ = state;
    return stamps;
}

// Applies the lock period to rows that are about to be copied from a source. The exemptions of
// CheckLockPeriod are repeated here so that the source is not read for nothing.
void TXQuery::CheckLockPeriodOf(const QString& source, const QStringList& columns)
{
    const auto* session = Session();
    if (!session || session->AdminMi())
        return;
    // The date columns that Source carries; the others are empty, as in a row that leaves them unset.
    QStringList selected;
    std::vector<int> indexes;
    for (const QString& name : LockDateFields.split(QLatin1Char(';'))) {
        const auto* field = FindField(name.trimmed());
        if (!field || !columns.contains(ColumnOf(*field), Qt::CaseInsensitive))
            continue;
        selected << ColumnOf(*field);
        indexes.push_back(field->Index());
    }
    // A full row with one value for each field, because CheckLockPeriod looks values up by the
    // field's index.
    std::vector<Variant> row;
    for (const auto& field : fields_)
        row.push_back(field->EmptyValue());
    // Without any date column in the source its rows all look alike to the check, so testing one
    // empty row is enough.
    if (selected.isEmpty()) {
        CheckLockPeriod(row);
        return;
    }
    // Distinct reads each combination of dates once, however many rows share it.
    const QString statement =
        QStringLiteral("Select Distinct ") + selected.join(QStringLiteral(", ")) + QStringLiteral(" From ") + source;
    TVorelkADOQuery reader;
    reader.Set_xqADOConnection(connection_);
    try {
        reader.RecSQL(statement);
    } catch (const EVorelkDataBaseException& error) {
        RaiseDBError(error.Message(), connection_, statement);
    }
    for (bool found = reader.Navigate(foFirst); found; found = reader.Navigate(foNext)) {
        const auto& values = reader.CurrentRow();
        // The reader returns the columns in the order of "selected"; "indexes" leads each back to
        // its place in the row. An empty source never enters the loop and passes.
        for (std::size_t i = 0; i < indexes.size() && i < values.size(); ++i)
            row[static_cast<std::size_t>(indexes[i])] =
                fields_[static_cast<std::size_t>(indexes[i])]->Convert(values[i]);
        CheckLockPeriod(row);
    }
}

// Inserts all rows of a source with one statement, without going through the current row. It
// raises no post events and does no refresh; both are left to the caller. Source and order enter
// the statement as they are given.
void TXQuery::PostFrom(const QString& source, const QStringList& columns, const QString& order)
{
    const QString table = AsciiUpper(OprTableName.isEmpty() ? tableName_ : OprTableName);
    if (!getDataFlag_ || fields_.empty())
        RaiseDBError(QStringLiteral("%1: the rows cannot be written, because the query is not open on the table's "
                                    "columns.")
                         .arg(table),
                     connection_, {});
    if (RightChecking)
        CheckRight(RightInsert, messages::NoInsertRight);
    if (RightChecking && !LockDateFields.trimmed().isEmpty())
        CheckLockPeriodOf(source, columns);
    // Made only after the checks, because filling the stamps can use up the session's external
    // identifiers.
    NamedParameters stamps = InsertStamps();
    const auto stamped = [&stamps](const QString& name) {
        return std::any_of(stamps.begin(), stamps.end(), [&name](const auto& stamp) { return stamp.first == name; });
    };
    QStringList names;
    QStringList selected;
    for (const QString& whole : columns) {
        const QString name = AsciiUpper(whole.trimmed());
        // A stamped column wins over a source column of the same name; listing both would name the
        // column twice in the INSERT.
        if (name.isEmpty() || stamped(name))
            continue;
        const auto* field = FindField(name);
        names << name;
        selected << (field && field->IsText() ? QStringLiteral("NULLIF(") + name + QStringLiteral(", '')") : name);
    }
    // The stamps come last in both lists and are the only placeholders, so the order of "stamps"
    // is the order of the parameters. For a number A, a text B and one stamp the selection reads
    // "A, NULLIF(B, ''),  ? ".
    for (const auto& [name, parameter] : stamps) {
        names << name;
        selected << Placeholder;
    }
    if (names.isEmpty())
        return;
    const QString statement = QStringLiteral("Insert Into ") + table + QStringLiteral(" (") +
                              names.join(QStringLiteral(", ")) + QStringLiteral(")") + CrLf +
                              QStringLiteral(" Select ") + selected.join(QStringLiteral(", ")) + CrLf +
                              QStringLiteral(" From ") + source + CrLf +
                              (order.isEmpty() ? QString() : QStringLiteral(" Order By ") + order + CrLf);
    lastExecuted_ = WithInformation(statement);
    try {
        ExecuteStatement(lastExecuted_, stamps);
    } catch (const EVorelkDataBaseException& error) {
        FailChange(error);
    }
    dataHasChanged_ = true;
}

// Runs the events and the refresh after a successful write. With auNone or aiNone the row keeps
// its state and only OnRetrieveData is called instead of a refresh.
void TXQuery::AfterPostWork(bool inserting, TDataSetState before, const NamedParameters& written)
{
    if (!inserting) {
        if (AfterUpdateOpr != auNone)
            recStatus_ = dsBrowse;
        if (AfterPost)
            AfterPost();
        if (OnPluginNotify)
            OnPluginNotify(NotifyPosted);
        if (AfterUpdateOpr == auNone) {
            if (OnRetrieveData)
                OnRetrieveData(foFirst, false);
            return;
        }
        const OpenForScope openFor(OpenFor, ofUpdate);
        // A Post can also start from dsBrowse, since SetFieldFlagValue marks fields without
        // changing the state; such a write is not reported as a change.
        if (before == dsEdit)
            FireDataChanged(written, ChangeUpdate);
        ReFresh();
        return;
    }
    // Must come before FireDataChanged, where FindPkValues uses LastRecordId for a key that was
    // not among the written values.
    if (provider_ && GetLastRecordId && !SequenceName.trimmed().isEmpty())
        FetchLastRecordId();
    // Needed for the Insert call below as well, which returns at once while the state is still
    // dsInsert.
    if (AfterInsertOpr != aiNone)
        recStatus_ = dsBrowse;
    if (AfterPost)
        AfterPost();
    if (OnPluginNotify)
        OnPluginNotify(NotifyPosted);
    if (AfterInsertOpr == aiNone) {
        if (OnRetrieveData)
            OnRetrieveData(foFirst, false);
        return;
    }
    const OpenForScope openFor(OpenFor, ofInsert);
    if (ReadBackAfterPost || AfterInsertOpr != aiInsert)
        ReFresh();
    else
        Insert();
    // Reports from the parameters that were sent, so it does not matter that Insert may have
    // emptied the current row by now.
    FireDataChanged(written, ChangeInsert);
}

// Deletes the current row by its keys. Rights and lock period are checked before the confirmation,
// so nobody is asked about a row that may not be deleted.
void TXQuery::Delete()
{
    if (recStatus_ != dsBrowse && !GetOptions(xqoExternalDeleteSupport))
        return;
    if (RightChecking) {
        CheckRight(RightDelete, messages::NoDeleteRight);
        if (!LockDateFields.trimmed().isEmpty())
            CheckLockPeriod(current_);
    }
    ConfirmDelete();
    if (BeforeDelete)
        BeforeDelete();
    const QString table = AsciiUpper(OprTableName.isEmpty() ? tableName_ : OprTableName);
    if (masterFs_.isEmpty())
        RaiseDBError(QStringLiteral("%1: the row cannot be deleted, because the query has no key fields.").arg(table),
                     connection_, {});
    QString statement = QStringLiteral("Delete From ") + table + QStringLiteral(" Where");
    NamedParameters parameters;
    for (int k = 0; k < static_cast<int>(masterFs_.size()); ++k) {
        const QString key = KeyName(k);
        if (key.isEmpty())
            break;
        const auto* field = FindField(key);
        bool toNull = IsNull(field);
        // The second argument is false for a key in a condition; FieldParameter passes true for a
        // value to be written, so a handler can tell the two apart.
        if (field && OnCheckingNullField)
            OnCheckingNullField(*field, false, toNull);
        if (toNull || !field) {
            statement += QStringLiteral(" (") + key + QStringLiteral(" Is Null ) And");
            continue;
        }
        statement += QStringLiteral(" (") + key + QStringLiteral(" = ") + Placeholder + QStringLiteral(") And");
        Variant value = field->AsVariant();
        if (OnFieldExpression)
            OnFieldExpression(*field, value, false);
        parameters.push_back({key, {value, field->NativeType()}});
    }
    // Cuts the last "And". Here no line break follows it, so three characters are enough where the
    // UPDATE needs five.
    statement.chop(3);
    lastExecuted_ = WithInformation(statement);
    try {
        ExecuteStatement(lastExecuted_, parameters);
    } catch (const EVorelkDataBaseException& error) {
        FailChange(error);
    }
    dataHasChanged_ = true;
    if (AfterDelete)
        AfterDelete();
    if (OnPluginNotify)
        OnPluginNotify(NotifyDeleted);
    if (AfterDeleteOpr == adNone) {
        if (OnRetrieveData)
            OnRetrieveData(foFirst, false);
        return;
    }
    // The move happens while OpenFor is still unchanged, and the parameters already hold the
    // deleted row's keys, so the report below names the deleted row and not its neighbour.
    if (AfterDeleteOpr == adNext)
        Next();
    else if (AfterDeleteOpr == adPrior)
        Prior();
    const OpenForScope openFor(OpenFor, ofDelete);
    FireDataChanged(parameters, ChangeDelete);
    ReFresh();
}

// Gives one line for each key. Without parameters the lines are the key values saved at reading.
// With parameters a key is looked up among them, and one that is not there is taken to be
// LastRecordId and added to the list: with ID as key, 42 as the last id and only AD written, the
// result is "42" and the list gains ID.
QStringList TXQuery::FindPkValues(std::vector<std::pair<QString, Variant>>* parameters) const
{
    QStringList lines;
    for (int k = 0; k < static_cast<int>(masterFs_.size()); ++k) {
        const QString key = KeyName(k);
        if (!parameters || parameters->empty()) {
            lines << findValues_.value(k);
            continue;
        }
        // The first match counts. In an update the SET values stand before the key values, so a
        // changed key is reported with its new value.
        const auto found = std::find_if(parameters->begin(), parameters->end(),
                                        [&key](const auto& parameter) { return parameter.first == key; });
        if (found != parameters->end()) {
            lines << found->second.ToString();
            continue;
        }
        lines << QString::number(LastRecordId);
        parameters->push_back({key, Variant(LastRecordId)});
    }
    return lines;
}

void TXQuery::FireDataChanged(const NamedParameters& parameters, int kind)
{
    if (!OnDataChanged)
        return;
    std::vector<std::pair<QString, Variant>> written;
    for (const auto& [name, parameter] : parameters) {
        QString plain = name;
        if (plain.startsWith(KeyParameterPrefix))
            plain = plain.mid(KeyParameterPrefix.size());
        written.push_back({plain, parameter.value});
    }
    // Must run before the loop below, since it may add a generated key to "written" that belongs
    // in the new values too.
    const QString values = FindPkValues(&written).join(CrLf);
    QStringList newValues;
    for (const auto& [name, value] : written)
        newValues << name + QStringLiteral(":") + value.ToString();
    OnDataChanged(values, newValues.join(CrLf), kind);
}

} // namespace data
