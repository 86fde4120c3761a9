// Statements about the session and its tables rather than rows: transactions, SET options, DBCC CHECKIDENT and
// TRUNCATE TABLE.
#include "tsql/ast.h"
#include "tsql/engine.h"
#include "tsql/error.h"
#include "tsql/lexer.h"
#include "tsql/values.h"

#include <algorithm>

namespace tsql {

namespace {

// The written name of a table given as an expression: T, DB..T, 'DB.dbo.T'.
ast::ObjectName NameFromExpr(const ast::Expr& expr)
{
    // A column expression arrives already split. Other text is split at each dot with the brackets
    // dropped: 'DB.dbo.T' gives DB, dbo and T, while 'DB..T' gives an empty schema in the middle.
    std::vector<std::string> parts;
    if (expr.kind == ast::ExprKind::Column) {
        parts = expr.parts;
    } else {
        std::string part;
        for (char c : expr.text) {
            if (c == '.') {
                parts.push_back(part);
                part.clear();
            } else if (c != '[' && c != ']') {
                part += c;
            }
        }
        parts.push_back(part);
    }
    ast::ObjectName name;
    // Without parts there is no last one to read, so the name stays empty.
    if (parts.empty())
        return name;
    // Filled from the right, because the table is the last part: with two parts the first is the
    // schema, and a database is set from three parts on.
    name.name = parts.back();
    if (parts.size() >= 2)
        name.schema = parts[parts.size() - 2];
    if (parts.size() >= 3)
        name.database = parts[parts.size() - 3];
    return name;
}

// SET options that this server accepts with no effect on results, and those it accepts only in one state.
const char* const neutralOptions[] = {
    "ANSI_WARNINGS",
    "ARITHABORT",
    "ANSI_PADDING",
    "ANSI_NULL_DFLT_ON",
    "NUMERIC_ROUNDABORT",
    "TEXTSIZE",
    "DEADLOCK_PRIORITY",
    "TRANSACTION",
    "STATISTICS",
    "NOEXEC",
    "CURSOR_CLOSE_ON_COMMIT",
    "ARITHIGNORE",
    "QUERY_GOVERNOR_COST_LIMIT",
    "SHOWPLAN_TEXT",
    "FMTONLY",
    "CONTEXT_INFO",
};

// An option and the one word accepted for it, both in upper case for the plain comparison in
// RunSetOption.
struct RequiredState {
    const char* name;
    const char* word;
};

// Where another state would change answers, only the server's default is accepted.
const RequiredState requiredStates[] = {
    {"ANSI_NULLS", "ON"},  {"QUOTED_IDENTIFIER", "ON"}, {"CONCAT_NULL_YIELDS_NULL", "ON"},
    {"DATEFORMAT", "MDY"}, {"LANGUAGE", "US_ENGLISH"},  {"IMPLICIT_TRANSACTIONS", "OFF"},
};

} // namespace

// Runs BEGIN, COMMIT, SAVE and ROLLBACK. A failure leaves by exception, so lastError is cleared
// just when the statement succeeded.
void Executor::RunTransaction(const ast::Statement& statement)
{
    using K = ast::StatementKind;
    switch (statement.kind) {
    case K::BeginTransaction: BeginTransaction(session_); break;
    case K::Commit: CommitTransaction(session_); break;
    case K::SaveTransaction: {
        if (session_.tranCount == 0)
            throw Error(628, "Cannot issue SAVE TRANSACTION when there is no active transaction.");
        // The prefix keeps the user's savepoints apart from savepoints named without it, and the
        // upper-casing makes names match in any case: save1 and SAVE1 both become usr_SAVE1.
        Connection().handle.Exec("SAVEPOINT " + QuoteName("usr_" + UpperAscii(statement.transaction->name)));
        session_.userSavepoints = true;
        break;
    }
    case K::Rollback: {
        const std::string name = statement.transaction ? UpperAscii(statement.transaction->name) : std::string();
        // Looks at all frames, not just the top one, so a procedure called from a trigger counts
        // as running inside it.
        const bool inTrigger = std::any_of(frames_.begin(), frames_.end(), [](const auto& f) { return f->isTrigger; });
        // A trigger runs inside its statement's own transaction even when the session opened none: rolling it
        // back undoes the statement and ends the batch.
        if (session_.tranCount == 0 && inTrigger)
            throw BatchAbort{Error(3609, "The transaction ended in the trigger. The batch has been aborted.")};
        // Reached outside a trigger only; the case of a trigger without an open transaction has
        // already left above.
        if (session_.tranCount == 0)
            throw Error(msg::RollbackWithoutBegin,
                        "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.");
        if (!name.empty()) {
            const std::string savepoint = QuoteName("usr_" + name);
            Connection().handle.NoteRollback();
            // A name is tried as a savepoint first. If that fails, control goes on to roll back
            // the whole transaction.
            if (Connection().handle.TryExec("ROLLBACK TO " + savepoint)) {
                // Going back to a savepoint can undo the creation or change of tables, so the
                // cached catalogues may no longer describe what is stored. The transaction itself
                // stays open, which is why this path skips RollbackTransaction and the trigger's
                // abort.
                Connection().catalogue.InvalidateAll();
                break;
            }
        }
        RollbackTransaction(session_);
        // After a full rollback the statement that fired the trigger has lost its transaction, so
        // the batch cannot go on.
        if (inTrigger)
            throw BatchAbort{Error(3609, "The transaction ended in the trigger. The batch has been aborted.")};
        break;
    }
    default: break;
    }
    session_.lastError = 0;
}

// Handles the options that change session state by name, then checks the rest against the two
// lists above. Option names are compared as they come, in upper case.
void Executor::RunSetOption(const ast::Statement& statement)
{
    const auto& option = *statement.setOption;
    const std::string& first = option.names.front();
    // A lambda, so the value is evaluated just for the options that need a number; a missing value
    // is a syntax error.
    auto number = [&]() -> std::int64_t {
        if (!option.value)
            throw Error(msg::IncorrectSyntax, "Incorrect syntax near '" + first + "'.", 15);
        const Value value = Evaluate(*option.value);
        if (const auto* integer = std::get_if<std::int64_t>(&value))
            return *integer;
        if (const auto* decimal = std::get_if<DecimalValue>(&value); decimal && FitsInt64(decimal->units))
            return static_cast<std::int64_t>(decimal->units);
        throw Error(msg::ConversionFailed, "SET " + first + " expects a number.");
    };
    if (first == "NOCOUNT") {
        session_.noCount = option.word == "ON";
    } else if (first == "ROWCOUNT") {
        // Negative counts are stored as 0.
        session_.rowCountLimit = std::max<std::int64_t>(0, number());
    } else if (first == "LOCK_TIMEOUT") {
        const std::int64_t ms = number();
        // Any negative time becomes -1, which waits until the lock is free; 0 stays 0. Times
        // beyond the range of int are capped, so 3000000000 becomes 2147483647 instead of wrapping
        // to a negative number.
        session_.lockTimeoutMs = ms < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(ms, 0x7fffffff));
        Connection().handle.SetLockTimeout(session_.lockTimeoutMs);
    } else if (first == "XACT_ABORT") {
        if (option.word == "ON")
            throw Error(msg::NotSupported, "SET XACT_ABORT ON is not supported by this server.");
    } else if (first == "IDENTITY_INSERT") {
        const ast::ObjectName name = NameFromExpr(*option.value);
        const auto table = FindTableOrFail(name);
        if (!table->identity)
            throw Error(8106, "Table '" + table->name +
                                  "' does not have the identity property. Cannot perform SET "
                                  "operation.");
        // Has to match the key FindTable passes to WithIdentityInsert: Orders in Sales gives
        // SALES.ORDERS, and #t gives TEMPDB.#T. The session holds one such key, and OFF for a
        // different table leaves it alone.
        const std::string key =
            (table->temporary ? std::string("TEMPDB") : UpperAscii(table->database)) + "." + UpperAscii(table->name);
        if (option.word == "ON")
            session_.identityInsertTable = key;
        else if (session_.identityInsertTable == key)
            session_.identityInsertTable.clear();
    } else {
        // One SET may list several options that share a word, as in SET ANSI_NULLS,
        // QUOTED_IDENTIFIER ON, so each name is checked by itself.
        for (const auto& name : option.names) {
            const bool neutral = std::any_of(std::begin(neutralOptions), std::end(neutralOptions),
                                             [&](const char* known) { return name == known; });
            if (neutral || name == "DATEFIRST")
                continue;
            const auto required = std::find_if(std::begin(requiredStates), std::end(requiredStates),
                                               [&](const RequiredState& state) { return name == state.name; });
            if (required == std::end(requiredStates))
                throw Error(msg::NotSupported, "SET " + name + " is not supported by this server.");
            // The setting may come as a literal instead of a bare word: for SET LANGUAGE
            // 'us_english' the text is taken from the value and upper-cased.
            std::string word = option.word;
            if (word.empty() && option.value && option.value->kind == ast::ExprKind::Literal)
                word = UpperAscii(option.value->text);
            // The list holds a single word for each option, so the second spelling of the default
            // language is let through here.
            if (name == "LANGUAGE" && (word == "ENGLISH" || word == "US_ENGLISH"))
                continue;
            if (word != required->word)
                throw Error(msg::NotSupported, "SET " + name + " " + word + " is not supported by this server.");
        }
    }
    session_.lastError = 0;
}

// Reads the counter and the column's largest value, moves the counter if the mode asks for it,
// then reports the values found before the change.
void Executor::RunDbcc(const ast::Statement& statement)
{
    const auto& dbcc = *statement.dbcc;
    if (dbcc.command != "CHECKIDENT")
        throw Error(msg::NotSupported, "DBCC " + dbcc.command + " is not supported by this server.");
    if (dbcc.args.empty())
        throw Error(msg::IncorrectSyntax, "Incorrect syntax near 'CHECKIDENT'.", 15);
    const auto table = FindTableOrFail(NameFromExpr(*dbcc.args[0]));
    if (!table->identity)
        throw Error(7997, "'" + table->name + "' does not contain an identity column.");
    // With the table as sole argument the mode is RESEED, so a plain CHECKIDENT can move the
    // counter and not just report it.
    std::string mode = "RESEED";
    if (dbcc.args.size() >= 2) {
        const auto& arg = *dbcc.args[1];
        // A bare RESEED is parsed as a column name, a quoted one as text; both are accepted.
        mode = UpperAscii(arg.kind == ast::ExprKind::Column && !arg.parts.empty() ? arg.parts.back() : arg.text);
    }
    auto& connection = Connection();
    StoredCatalogue::IdentityState state;
    std::int64_t tableId = 0;
    if (table->temporary) {
        state = session_.tempIdentity[UpperAscii(table->name)];
    } else {
        // The counter of a permanent table is stored under the table's id. For a temporary table
        // the id stays 0 and is not used, as its counter lives in the session.
        tableId = connection.catalogue.Load(table->database).tableIds.at(UpperAscii(table->name));
        state = connection.catalogue.ReadIdentity(table->database, tableId);
    }
    // The largest value in the column, for the message and for a reseed without a value.
    std::optional<std::int64_t> columnMax;
    {
        // The braces end this query before the counter is written below.
        Statement max(connection.handle.Db(), "SELECT max(" + QuoteName(table->columns[table->identity->column].name) +
                                                  ") FROM " + QuoteName(table->storageSchema) + "." +
                                                  QuoteName(table->storageName));
        // Over an empty table max still gives one row, holding NULL; columnMax then stays empty.
        if (max.Step() && !max.IsNull(0))
            columnMax = max.Int(0);
    }
    // Taken before the counter changes, so the message shows the old value. NULL is shown when the
    // counter was never used and the column holds no value.
    const std::string before = state.used || columnMax ? std::to_string(state.current) : "NULL";
    if (mode == "RESEED") {
        // A given value is set as it is, even below the column's values, and leaves the used flag
        // as it was.
        if (dbcc.args.size() >= 3) {
            const Value value = Evaluate(*dbcc.args[2]);
            if (const auto* integer = std::get_if<std::int64_t>(&value))
                state.current = *integer;
            else if (const auto* decimal = std::get_if<DecimalValue>(&value); decimal && FitsInt64(decimal->units))
                state.current = static_cast<std::int64_t>(decimal->units);
            else
                throw Error(msg::ConversionFailed, "DBCC CHECKIDENT expects a number as the new seed.");
        } else if (columnMax &&
                   (!state.used || (state.increment > 0 ? *columnMax > state.current : *columnMax < state.current))) {
            // Without a value the counter only moves on past the column's values, never back.
            state.current = *columnMax;
            // The value now belongs to an existing row, so the counter must not count as fresh. An
            // unused counter at 1 over a column whose largest value is 9 becomes 9 and used; a
            // used, rising counter at 12 stays at 12.
            state.used = true;
        }
        StatementScope scope(connection.handle);
        if (table->temporary)
            session_.tempIdentity[UpperAscii(table->name)] = state;
        else
            connection.catalogue.WriteIdentity(table->database, tableId, state.current, state.used);
        scope.Commit();
    } else if (mode != "NORESEED") {
        // Unknown modes end here, before anything is written. NORESEED passes by without a write
        // and still gets the messages.
        throw Error(msg::IncorrectSyntax, "Incorrect syntax near '" + mode + "'.", 15);
    }
    const bool noInfo = std::find(dbcc.options.begin(), dbcc.options.end(), "NO_INFOMSGS") != dbcc.options.end();
    if (!noInfo) {
        // Severity 10 makes these informational messages, so they do not fail the batch.
        Message(7998, 10,
                "Checking identity information: current identity value '" + before + "', current column value '" +
                    (columnMax ? std::to_string(*columnMax) : std::string("NULL")) + "'.",
                line_);
        Message(2528, 10,
                "DBCC execution completed. If DBCC printed error messages, contact your system administrator.", line_);
    }
    session_.lastError = 0;
}

// Empties the table with a DELETE and then sets its identity counter back to the seed, which a
// DELETE statement by itself does not do.
void Executor::Truncate(const ast::Statement& statement)
{
    const auto table = FindTableOrFail(statement.truncate->table);
    if (table->readOnly)
        throw Error(msg::CannotDrop, "Cannot truncate '" + table->name + "'.");
    auto& connection = Connection();
    if (!table->temporary) {
        // A foreign key is recorded with the table that declares it, so finding references to this
        // one means going through all tables of the database. The existence of a key is enough to
        // refuse, even if the referencing table is empty.
        for (const auto& [name, other] : connection.catalogue.Load(table->database).tables)
            for (const auto& key : other->foreignKeys)
                if (EqualsNoCase(key.refTable, table->name))
                    throw Error(4712, "Cannot truncate table '" + table->name +
                                          "' because it is being referenced by a FOREIGN KEY constraint.");
    }
    // Covers both the DELETE and the counter, so that the rows do not go without the counter being
    // reset.
    StatementScope scope(connection.handle);
    // No capture gathers these rows: captures are switched on only for the writes that armed them.
    connection.handle.Exec("DELETE FROM " + QuoteName(table->storageSchema) + "." + QuoteName(table->storageName));
    if (table->identity) {
        if (table->temporary) {
            auto& state = session_.tempIdentity[UpperAscii(table->name)];
            state.current = table->identity->seed;
            // Marks the seed as not yet handed out: with seed 1 and increment 1, the next row is
            // to get 1 and not 2.
            state.used = false;
        } else {
            const auto tableId = connection.catalogue.Load(table->database).tableIds.at(UpperAscii(table->name));
            connection.catalogue.WriteIdentity(table->database, tableId, table->identity->seed, false);
        }
    }
    scope.Commit();
    session_.lastError = 0;
}

} // namespace tsql
