// AFTER triggers: SQLite triggers of the handle gather the rows a statement wrote; once the statement is done,
// each enabled trigger runs once with them as `inserted` and `deleted`.
#include "tsql/ast.h"
#include "tsql/engine.h"
#include "tsql/error.h"
#include "tsql/lexer.h"
#include "tsql/parser.h"

#include <sqlite3.h>

#include <algorithm>

namespace tsql {

namespace {

// Triggers that fire triggers may go this deep, as on the server.
constexpr int MaxNesting = 32;

// The temp prefix stays outside the quotes and pins the name to the temporary schema, so a table
// or trigger of the same name in another attached database cannot be hit by the drops and clears
// below.
std::string TempName(std::string_view name)
{
    return "temp." + QuoteName(name);
}

// Any effect besides the three writes gives false, so such a statement fires nothing on its
// target.
bool AppliesTo(const TriggerInfo& trigger, StatementEffect effect)
{
    switch (effect) {
    case StatementEffect::Insert: return trigger.onInsert;
    case StatementEffect::Update: return trigger.onUpdate;
    case StatementEffect::Delete: return trigger.onDelete;
    default: return false;
    }
}

// The tables a write may reach: the one it names and, for an UPDATE or DELETE, those whose foreign keys refer to
// it (a cascade may change them), and to those in turn.
std::vector<std::string> TablesReached(const DatabaseObjects& objects, const std::string& target,
                                       StatementEffect effect)
{
    // `target` must come in upper case, as ArmCaptures passes it: the upper-cased name of a
    // referred table is compared with it character for character.
    std::vector<std::string> reached{target};
    if (effect == StatementEffect::Insert)
        return reached;
    // The vector grows while it is walked, so the loop goes by index; an iterator would dangle
    // after push_back. If B refers to A and C refers to B, a delete on A starts with {A}, adds B
    // at i = 0 and C at i = 1. The search for a name already listed is what ends the walk when
    // tables refer to themselves or to each other in a ring.
    for (std::size_t i = 0; i < reached.size(); ++i)
        for (const auto& [name, table] : objects.tables)
            for (const auto& key : table->foreignKeys)
                if (UpperAscii(key.refTable) == reached[i] &&
                    std::find(reached.begin(), reached.end(), name) == reached.end())
                    reached.push_back(name);
    return reached;
}

// Whether a trigger or a check of the table must see what the write did to it. A table reached through a cascade
// may have its rows updated or deleted, whatever the statement is.
bool NeedsCapture(const DatabaseObjects& objects, const std::string& table, StatementEffect effect, bool target)
{
    for (const auto& trigger : objects.triggers)
        if (trigger.enabled && trigger.table == table &&
            (target ? AppliesTo(trigger, effect) : trigger.onUpdate || trigger.onDelete))
            return true;
    // A delete leaves no new rows in its target that a condition could refuse, so checks alone
    // call for no capture there. A table reached by a cascade goes on to the checks, since its
    // rows may have been updated rather than deleted.
    if (effect == StatementEffect::Delete && target)
        return false;
    for (const auto& check : objects.checks)
        if (check.table == table)
            return true;
    return false;
}

// Whether the temporary tables and triggers of a capture still stand (a rollback takes away what it made).
bool CapturePresent(Handle& handle, const Capture& capture)
{
    // Two tables and three triggers make five names. A lower count means that a rollback undid at
    // least one of the CREATE statements, and the capture cannot be used as it is.
    Statement present(handle.Db(), "SELECT count(*) FROM temp.sqlite_master WHERE name IN (?, ?, ?, ?, ?)");
    // Cuts the "_i" off the name: "_cap7_i" gives "_cap7", the stem from which ArmCaptures also
    // named the three triggers. The suffix must therefore stay two characters long.
    const std::string base = capture.insertedName.substr(0, capture.insertedName.size() - 2);
    present.Bind(1, capture.insertedName);
    present.Bind(2, capture.deletedName);
    present.Bind(3, base + "_ti");
    present.Bind(4, base + "_tu");
    present.Bind(5, base + "_td");
    present.Step();
    if (present.Int(0) != 5)
        return false;
    // The tables of a firing are made later than the capture itself, on first need, so a rollback
    // may have taken them while the capture stayed. A null slot is a depth at which nothing has
    // fired yet.
    for (const auto& firing : capture.firings) {
        if (!firing)
            continue;
        Statement rows(handle.Db(), "SELECT count(*) FROM temp.sqlite_master WHERE name IN (?, ?)");
        rows.Bind(1, firing->inserted->storageName);
        rows.Bind(2, firing->deleted->storageName);
        rows.Step();
        if (rows.Int(0) != 2)
            return false;
    }
    return true;
}

// Must run before the capture's entry is erased, because the names are worked out from it. IF
// EXISTS is needed since a rollback may have removed any part of the objects already.
void DropCaptureObjects(Handle& handle, const Capture& capture)
{
    const std::string base = capture.insertedName.substr(0, capture.insertedName.size() - 2);
    std::string drop = "DROP TRIGGER IF EXISTS " + TempName(base + "_ti") + "; DROP TRIGGER IF EXISTS " +
                       TempName(base + "_tu") + "; DROP TRIGGER IF EXISTS " + TempName(base + "_td") +
                       "; DROP TABLE IF EXISTS " + TempName(capture.insertedName) + "; DROP TABLE IF EXISTS " +
                       TempName(capture.deletedName) + ";";
    for (const auto& firing : capture.firings)
        if (firing)
            drop += "DROP TABLE IF EXISTS " + TempName(firing->inserted->storageName) + "; DROP TABLE IF EXISTS " +
                    TempName(firing->deleted->storageName) + ";";
    handle.TryExec(drop);
}

// What the capture of a table depends on: its columns' names and types.
std::string ColumnsSignature(const TableInfo& table)
{
    // Gives for example "id int;name varchar(35);". The order of the columns counts too, because
    // captured rows are written and copied by position.
    std::string signature;
    for (const auto& column : table.columns)
        signature += column.name + ' ' + TypeText(column.type) + ';';
    return signature;
}

// Runs a kept statement that gives no rows, and readies it for its next run.
std::int64_t RunKept(Handle& handle, Statement& statement)
{
    // The guard resets the statement even when Step throws. Without it a kept statement would stay
    // active in SQLite and its next run would not start from the beginning.
    struct Reset {
        Statement& statement;
        ~Reset() { statement.Reset(); }
    } reset{statement};
    while (statement.Step()) {
    }
    // The value to return is taken before the guard's destructor resets the statement.
    // FireTriggers uses it as the number of rows a fill copied.
    return handle.Changes();
}

} // namespace

// Finds or makes the capture of each table that the write may touch and whose triggers or checks
// need its rows. Captures are kept on the connection between statements, since making one costs
// several CREATE statements. The pointers given back lead into connection.captures and hold only
// as long as their entries stay there.
std::vector<Capture*> Executor::ArmCaptures(const CompiledStatement& compiled)
{
    const std::string& database = compiled.targetDatabase;
    // Writes without a database, in tempdb or to a # table gather nothing.
    if (database.empty() || EqualsNoCase(database, "tempdb") || compiled.targetTable.starts_with('#'))
        return {};
    auto& connection = Connection();
    auto& handle = connection.handle;
    const DatabaseObjects& objects = connection.catalogue.Load(database);
    if (objects.triggers.empty() && objects.checks.empty())
        return {};
    std::vector<Capture*> armed;
    const std::string target = UpperAscii(compiled.targetTable);
    for (const auto& tableName : TablesReached(objects, target, compiled.effect)) {
        if (!NeedsCapture(objects, tableName, compiled.effect, tableName == target))
            continue;
        const auto found = objects.tables.find(tableName);
        if (found == objects.tables.end())
            continue;
        const TableInfo& table = *found->second;
        // The key begins with the SQLite schema through which the database is reached, so tables
        // of the same name in two databases get a capture each.
        const std::string key = UpperAscii(objects.schema) + "." + tableName;
        auto existing = connection.captures.find(key);
        if (existing != connection.captures.end()) {
            Capture& capture = existing->second;
            // Equal generations spare the building of the signature. When the catalogue has moved
            // on, the capture still serves as long as the columns are the same, so creating an
            // unrelated table does not force a new one. The temporary catalogue is queried only if
            // the handle has rolled something back since the last look.
            bool current = capture.generation == objects.generation || capture.signature == ColumnsSignature(table);
            if (current && capture.rollbacks != handle.Rollbacks())
                current = CapturePresent(handle, capture);
            if (current) {
                capture.generation = objects.generation;
                capture.rollbacks = handle.Rollbacks();
                armed.push_back(&capture);
                continue;
            }
            // The table's columns changed, or a rollback took some of the capture away: it is made again.
            DropCaptureObjects(handle, capture);
            connection.captures.erase(existing);
        }
        std::string columns, newValues, oldValues;
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const std::string name = QuoteName(table.columns[i].name);
            columns += (i ? ", " : "") + name;
            newValues += (i ? ", NEW." : "NEW.") + name;
            oldValues += (i ? ", OLD." : "OLD.") + name;
        }
        Capture capture;
        // A new number gives new names, so a capture made again for the same table shares no
        // object name with the one it replaces.
        capture.id = ++connection.serial;
        const std::string base = "_cap" + std::to_string(capture.id);
        capture.key = key;
        capture.columnsText = columns;
        capture.signature = ColumnsSignature(table);
        capture.insertedName = base + "_i";
        capture.deletedName = base + "_d";
        capture.database = objects.name;
        capture.table = table.name;
        // The WHEN clause asks a function whether this capture is gathering. The SQLite triggers
        // can thus stay in place from one statement to the next and write nothing while the
        // function gives false for their number.
        const std::string on = QuoteName(objects.schema) + "." + QuoteName(table.storageName) + " WHEN " +
                               engine_sql::Capturing + "(" + std::to_string(capture.id) + ")";
        // Inside a trigger's body SQLite takes only unqualified names; the capture's tables are temporary.
        const std::string ins = QuoteName(capture.insertedName);
        const std::string del = QuoteName(capture.deletedName);
        // An insert fills the _i table, a delete the _d table and an update both, one row in each
        // per row changed; FireTriggers tells the cases apart by this. The columns are declared
        // without a type, so SQLite stores the copied values without converting them.
        handle.Exec("CREATE TEMP TABLE " + QuoteName(capture.insertedName) + " (" + columns + "); CREATE TEMP TABLE " +
                    QuoteName(capture.deletedName) + " (" + columns + "); CREATE TEMP TRIGGER " +
                    QuoteName(base + "_ti") + " AFTER INSERT ON " + on + " BEGIN INSERT INTO " + ins + " VALUES (" +
                    newValues + "); END; CREATE TEMP TRIGGER " + QuoteName(base + "_tu") + " AFTER UPDATE ON " + on +
                    " BEGIN INSERT INTO " + del + " VALUES (" + oldValues + "); INSERT INTO " + ins + " VALUES (" +
                    newValues + "); END; CREATE TEMP TRIGGER " + QuoteName(base + "_td") + " AFTER DELETE ON " + on +
                    " BEGIN INSERT INTO " + del + " VALUES (" + oldValues + "); END;");
        // These are prepared after the Exec above because SQLite cannot prepare a statement on a
        // table that does not exist yet.
        capture.clearInserted = Statement(handle.Db(), "DELETE FROM " + TempName(capture.insertedName));
        capture.clearDeleted = Statement(handle.Db(), "DELETE FROM " + TempName(capture.deletedName));
        capture.generation = objects.generation;
        capture.rollbacks = handle.Rollbacks();
        // The capture is moved into the map first and its address taken there; a pointer to the
        // local variable would dangle after this turn of the loop.
        auto& slot = connection.captures[key];
        slot = std::move(capture);
        armed.push_back(&slot);
    }
    return armed;
}

// Throws away what the captures gathered without firing anything, so that a later statement does
// not find these rows. The try stands inside the loop: an error on one capture does not keep the
// others from being emptied.
void Executor::ClearCaptures(const std::vector<Capture*>& captures)
{
    auto& handle = Connection().handle;
    for (Capture* capture : captures) {
        try {
            RunKept(handle, capture->clearInserted);
            RunKept(handle, capture->clearDeleted);
        } catch (const Error&) {
            // The statement's undoing empties them as well.
        }
    }
}

// Gives the pair of tables that serve as `inserted` and `deleted` at one nesting depth, and makes
// them on first use. Each depth needs its own pair: when a trigger fired at depth 0 writes to its
// own table, that write fires at depth 1, and filling "_cap7_f0_ins" again would change the rows
// the outer trigger is still reading.
FiringRows& Executor::FiringRowsOf(Capture& capture, int depth, const TableInfo& table)
{
    // Depth 2 on an empty vector makes three slots, of which 0 and 1 stay null. The slots are
    // pointers, so growing the vector does not move the FiringRows that an outer FireTriggers
    // still uses.
    if (capture.firings.size() <= static_cast<std::size_t>(depth))
        capture.firings.resize(static_cast<std::size_t>(depth) + 1);
    auto& slot = capture.firings[static_cast<std::size_t>(depth)];
    if (slot)
        return *slot;
    auto& handle = Connection().handle;
    auto rows = std::make_unique<FiringRows>();
    const std::string base = "_cap" + std::to_string(capture.id) + "_f" + std::to_string(depth);
    // Describes a firing table as the trigger's body is to see it: under the name `inserted` or
    // `deleted`, with the columns of the real table, but stored in temp. The columns are a copy,
    // so clearing the identity flag leaves the real table's description as it was.
    auto rowsOf = [&](const std::string& storage, const char* name) {
        auto info = std::make_shared<TableInfo>();
        info->name = name;
        info->storageSchema = "temp";
        info->storageName = storage;
        info->columns = table.columns;
        for (auto& column : info->columns)
            column.identity = false;
        info->temporary = true;
        info->readOnly = true;
        return info;
    };
    rows->inserted = rowsOf(base + "_ins", "inserted");
    rows->deleted = rowsOf(base + "_del", "deleted");
    handle.Exec("CREATE TEMP TABLE " + QuoteName(base + "_ins") + " (" + capture.columnsText + "); CREATE TEMP TABLE " +
                QuoteName(base + "_del") + " (" + capture.columnsText + ");");
    // SELECT * goes by position. The columns line up because both tables were created from the
    // same columnsText.
    rows->fillInserted = Statement(handle.Db(), "INSERT INTO " + TempName(base + "_ins") + " SELECT * FROM " +
                                                    TempName(capture.insertedName));
    rows->fillDeleted = Statement(handle.Db(), "INSERT INTO " + TempName(base + "_del") + " SELECT * FROM " +
                                                   TempName(capture.deletedName));
    rows->emptyInserted = Statement(handle.Db(), "DELETE FROM " + TempName(base + "_ins"));
    rows->emptyDeleted = Statement(handle.Db(), "DELETE FROM " + TempName(base + "_del"));
    slot = std::move(rows);
    return *slot;
}

// Works in two passes. The first moves the rows of all captures to firing tables and clears the
// captures; the second runs checks and triggers, table by table. They cannot be merged: a trigger
// of the first table may write to the second, and its rows would mix with those that the original
// statement left there.
void Executor::FireTriggers(const CompiledStatement& compiled, const std::vector<Capture*>& captures)
{
    auto& connection = Connection();
    auto& handle = connection.handle;
    const int depth = Top().depth;
    struct Firing {
        std::string database, table;
        bool insert = false, update = false, del = false;
        FiringRows* rows = nullptr;
        std::int64_t count = 0;
    };
    std::vector<Firing> firings;
    // The rows each table gathered move to the firing's own tables, so that what the triggers write is gathered
    // afresh; these are emptied again once the triggers ran.
    struct EmptyFirings {
        Handle& handle;
        std::vector<FiringRows*> rows;
        ~EmptyFirings()
        {
            for (FiringRows* firing : rows) {
                // The destructor also runs while an error from a check or trigger is on its way
                // out. A second exception leaving it then would end the program.
                try {
                    RunKept(handle, firing->emptyInserted);
                    RunKept(handle, firing->emptyDeleted);
                } catch (const Error&) {
                    // The statement's undoing empties them as well.
                }
            }
        }
    } empty{handle, {}};
    for (Capture* capture : captures) {
        const bool isTarget = EqualsNoCase(capture->database, compiled.targetDatabase) &&
                              EqualsNoCase(capture->table, compiled.targetTable);
        const DatabaseObjects& objects = connection.catalogue.Load(capture->database);
        const auto table = objects.tables.find(UpperAscii(capture->table));
        if (table == objects.tables.end())
            continue;
        Firing firing;
        firing.database = capture->database;
        firing.table = capture->table;
        firing.rows = &FiringRowsOf(*capture, depth, *table->second);
        // Registered before the fills run, so that rows are emptied again even if a later step
        // throws.
        empty.rows.push_back(firing.rows);
        const std::int64_t inserted = RunKept(handle, firing.rows->fillInserted);
        const std::int64_t deleted = RunKept(handle, firing.rows->fillDeleted);
        RunKept(handle, capture->clearInserted);
        RunKept(handle, capture->clearDeleted);
        // A cascade that touched no row of a table fires nothing there. The target goes on even
        // with no rows, since the server runs a trigger for a statement that matched nothing.
        if (!isTarget && inserted == 0 && deleted == 0)
            continue;
        if (isTarget) {
            firing.insert = compiled.effect == StatementEffect::Insert;
            firing.update = compiled.effect == StatementEffect::Update;
            firing.del = compiled.effect == StatementEffect::Delete;
        } else {
            // For a table reached by a cascade the statement's effect says nothing, so the counts
            // decide: 3 inserted and 3 deleted is taken as an update, 0 and 3 as a delete.
            firing.update = inserted > 0 && deleted > 0;
            firing.insert = inserted > 0 && deleted == 0;
            firing.del = deleted > 0 && inserted == 0;
        }
        // An insert or a delete leaves one of the two counts at 0, so the larger one is the number
        // of rows: 0 and 3 give 3. RunTrigger shows it to the body as the row count.
        firing.count = std::max(inserted, deleted);
        firings.push_back(std::move(firing));
    }
    for (const auto& firing : firings) {
        const DatabaseObjects& objects = connection.catalogue.Load(firing.database);
        const auto table = objects.tables.find(UpperAscii(firing.table));
        if (table == objects.tables.end())
            continue;
        // These are copies because a trigger's body runs statements of its own, which load the
        // catalogue again and may change it while the loops below are still going.
        const TableInfo tableInfo = *table->second;
        const std::vector<TriggerInfo> triggers = objects.triggers;
        const std::vector<CheckInfo> checks = objects.checks;
        // CHECK constraints first: no row that the statement left may make a condition false.
        if (firing.insert || firing.update) {
            for (const auto& check : checks) {
                if (check.table != UpperAscii(firing.table))
                    continue;
                // NOT (condition) picks the rows where the condition is false. For "qty > 0", a
                // quantity of -1 is counted, while NULL makes the test unknown and the row passes,
                // as the CHECK rule of SQL has it.
                const auto probe =
                    connection.plans.Parsed("SELECT COUNT(*) FROM inserted WHERE NOT (" + check.condition + ")");
                // `probe` is passed a second time so that the frame shares ownership of the parsed
                // text, which holds the statement being run.
                const Value failing =
                    RunCountQuery(*probe->Batch().statements.front(), firing.database, firing.rows->inserted, probe);
                if (const auto* count = std::get_if<std::int64_t>(&failing); count && *count > 0)
                    throw Error(msg::ForeignKey, std::string("The ") + (firing.insert ? "INSERT" : "UPDATE") +
                                                     " statement conflicted with the CHECK constraint \"" + check.name +
                                                     "\". The conflict occurred in database \"" + firing.database +
                                                     "\", table \"dbo." + tableInfo.name + "\".");
            }
        }
        for (const auto& trigger : triggers) {
            if (!trigger.enabled || trigger.table != UpperAscii(firing.table))
                continue;
            // A trigger declared for several kinds of write still runs once per firing, whichever
            // of its flags matches.
            const bool fires = (firing.insert && trigger.onInsert) || (firing.update && trigger.onUpdate) ||
                               (firing.del && trigger.onDelete);
            if (!fires)
                continue;
            RunTrigger(trigger, firing.database, *firing.rows, firing.count);
        }
    }
}

// Runs the query in a frame of its own, where the name `inserted` leads to the given table, and
// returns the first value of the first row, or an empty Value if there is none.
Value Executor::RunCountQuery(const ast::Statement& query, const std::string& database,
                              std::shared_ptr<const TableInfo> inserted, std::shared_ptr<ParsedText> text)
{
    auto frame = std::make_unique<Frame>();
    frame->database = database;
    frame->depth = Top().depth + 1;
    frame->inserted = std::move(inserted);
    frame->text = std::move(text);
    frames_.push_back(std::move(frame));
    // Takes the frame off again even when compiling or running throws, so that Top() is the
    // caller's frame once more.
    struct Pop {
        std::vector<std::unique_ptr<Frame>>& frames;
        ~Pop() { frames.pop_back(); }
    } pop{frames_};
    const auto plan = PlanFor(&query, PlanKind::Statement, [](const void* part, const CompileContext& context) {
        return Compile(*static_cast<const ast::Statement*>(part), context);
    });
    const auto rows = RunCompiled(plan->compiled, nullptr, 0, plan.get());
    return rows.empty() || rows.front().empty() ? Value{} : rows.front().front();
}

void Executor::RunTrigger(const TriggerInfo& trigger, const std::string& database, const FiringRows& rows,
                          std::int64_t count)
{
    const std::string key = ObjectKey(database, trigger.name);
    const Frame& caller = Top();
    // A trigger does not fire itself again, directly or through others (recursive triggers are off).
    if (caller.firingTriggers.count(key))
        return;
    // A caller at depth 31 may still start a trigger, which runs at 32; a caller at depth 32 gets
    // the error.
    if (caller.depth + 1 > MaxNesting)
        throw Error(217, "Maximum stored procedure, function, trigger, or view nesting level exceeded (limit 32).");
    auto frame = std::make_unique<Frame>();
    frame->database = database;
    frame->isTrigger = true;
    frame->routine = trigger.name;
    frame->depth = caller.depth + 1;
    // The set is copied rather than shared. What this body sets off sees the trigger as running,
    // so A firing B firing A stops at the second A, while a trigger run afterwards by the same
    // caller does not see it.
    frame->firingTriggers = caller.firingTriggers;
    frame->firingTriggers.insert(key);
    frame->inserted = rows.inserted;
    frame->deleted = rows.deleted;
    // The body starts with the number of rows the write touched as its row count. Afterwards the
    // old value is put back, so the counts of the body's own statements do not show in the
    // statement that fired it.
    const std::int64_t savedRowCount = session_.rowCount;
    session_.rowCount = count;
    RunRoutineBody(key, ParsedRoutine(key, trigger.definition), frame);
    session_.rowCount = savedRowCount;
}

} // namespace tsql
