// AFTER triggers: SQLite triggers of the handle gather the rows a statement wrote; once the statement is done,
// each enabled trigger runs once with them as `inserted` and `deleted`.
#include "tsql/ast.h"
#include "tsql/engine.h"
#include "tsql/error.h"
#include "tsql/lexer.h"
#include "tsql/parser.h"

#include <sqlite3.h>

namespace tsql {

namespace {

// Triggers that fire triggers may go this deep, as on the server.
constexpr int MaxNesting = 32;

bool HasRows(Handle& handle, const std::string& table)
{
    Statement probe(handle.Db(), "SELECT 1 FROM temp." + QuoteName(table) + " LIMIT 1");
    return probe.Step();
}

// A rolled-back transaction takes with it the capture tables and SQLite triggers made inside it. Such captures are
// forgotten here, so that a write to another database does not read them; ArmCaptures makes them again when their
// table is next written.
void ForgetVanishedCaptures(Handle& handle, std::map<std::string, Capture>& captures)
{
    if (captures.empty())
        return;
    std::set<std::string> present;
    Statement tables(handle.Db(), "SELECT name FROM temp.sqlite_master WHERE type = 'table'");
    while (tables.Step())
        present.insert(tables.Text(0));
    for (auto capture = captures.begin(); capture != captures.end();) {
        const bool kept = present.count(capture->second.insertedName) && present.count(capture->second.deletedName);
        capture = kept ? std::next(capture) : captures.erase(capture);
    }
}

} // namespace

void Executor::ArmCaptures(const std::string& database)
{
    if (database.empty() || EqualsNoCase(database, "tempdb"))
        return;
    auto& connection = Connection();
    auto& handle = connection.handle;
    const DatabaseObjects& objects = connection.catalogue.Load(database);
    std::set<std::string> withTriggers;
    for (const auto& trigger : objects.triggers)
        if (trigger.enabled && !trigger.table.empty())
            withTriggers.insert(trigger.table);
    for (const auto& check : objects.checks)
        if (!check.table.empty())
            withTriggers.insert(check.table);
    for (const auto& tableName : withTriggers) {
        const auto found = objects.tables.find(tableName);
        if (found == objects.tables.end())
            continue;
        const TableInfo& table = *found->second;
        const std::string key = UpperAscii(objects.schema) + "." + tableName;
        std::string columns, newValues, oldValues;
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const std::string name = QuoteName(table.columns[i].name);
            columns += (i ? ", " : "") + name;
            newValues += (i ? ", NEW." : "NEW.") + name;
            oldValues += (i ? ", OLD." : "OLD.") + name;
        }
        const auto existing = connection.captures.find(key);
        if (existing != connection.captures.end() && existing->second.columnsText == columns) {
            // A rolled-back transaction takes the capture's tables with it; they are made again.
            Statement present(handle.Db(), "SELECT count(*) FROM temp.sqlite_master WHERE name IN (?, ?, ?)");
            present.Bind(1, existing->second.insertedName);
            present.Bind(2, existing->second.deletedName);
            present.Bind(3, existing->second.insertedName.substr(0, existing->second.insertedName.size() - 2) + "_ti");
            present.Step();
            if (present.Int(0) == 3)
                continue;
        }
        const std::string base = "_cap" + std::to_string(++connection.serial);
        if (existing != connection.captures.end()) {
            const std::string old = existing->second.insertedName.substr(0, existing->second.insertedName.size() - 2);
            handle.TryExec("DROP TRIGGER IF EXISTS temp." + QuoteName(old + "_ti") + "; DROP TRIGGER IF EXISTS temp." +
                           QuoteName(old + "_tu") + "; DROP TRIGGER IF EXISTS temp." + QuoteName(old + "_td") + ";");
        }
        Capture capture;
        capture.key = key;
        capture.columnsText = columns;
        capture.insertedName = base + "_i";
        capture.deletedName = base + "_d";
        capture.database = objects.name;
        capture.table = table.name;
        const std::string target = QuoteName(objects.schema) + "." + QuoteName(table.storageName);
        const std::string ins = QuoteName(capture.insertedName);
        const std::string del = QuoteName(capture.deletedName);
        handle.Exec("CREATE TEMP TABLE " + ins + " (" + columns + "); CREATE TEMP TABLE " + del + " (" + columns +
                    ");" + "CREATE TEMP TRIGGER " + QuoteName(base + "_ti") + " AFTER INSERT ON " + target +
                    " BEGIN INSERT INTO " + ins + " VALUES (" + newValues + "); END;" + "CREATE TEMP TRIGGER " +
                    QuoteName(base + "_tu") + " AFTER UPDATE ON " + target + " BEGIN INSERT INTO " + del + " VALUES (" +
                    oldValues + "); INSERT INTO " + ins + " VALUES (" + newValues + "); END;" + "CREATE TEMP TRIGGER " +
                    QuoteName(base + "_td") + " AFTER DELETE ON " + target + " BEGIN INSERT INTO " + del + " VALUES (" +
                    oldValues + "); END;");
        connection.captures[key] = std::move(capture);
    }
}

void Executor::ClearCaptures()
{
    auto& connection = Connection();
    for (const auto& [key, capture] : connection.captures)
        connection.handle.TryExec("DELETE FROM temp." + QuoteName(capture.insertedName) + "; DELETE FROM temp." +
                                  QuoteName(capture.deletedName));
}

void Executor::FireTriggers(const CompiledStatement& compiled)
{
    auto& connection = Connection();
    auto& handle = connection.handle;
    struct Firing {
        std::string database, table;
        bool insert, update, del;
        std::string insertedName, deletedName;
        std::int64_t rows = 0;
    };
    std::vector<Firing> firings;
    ForgetVanishedCaptures(handle, connection.captures);
    // Every table written (the target, and those reached by cascading keys) is taken out of the capture first,
    // so that what the triggers write is gathered afresh.
    for (auto& [key, capture] : connection.captures) {
        const bool isTarget = EqualsNoCase(capture.database, compiled.targetDatabase) &&
                              EqualsNoCase(capture.table, compiled.targetTable);
        const bool inserted = HasRows(handle, capture.insertedName);
        const bool deleted = HasRows(handle, capture.deletedName);
        if (!isTarget && !inserted && !deleted)
            continue;
        Firing firing;
        firing.database = capture.database;
        firing.table = capture.table;
        if (isTarget) {
            firing.insert = compiled.effect == StatementEffect::Insert;
            firing.update = compiled.effect == StatementEffect::Update;
            firing.del = compiled.effect == StatementEffect::Delete;
        } else {
            firing.update = inserted && deleted;
            firing.insert = inserted && !deleted;
            firing.del = deleted && !inserted;
        }
        const std::string serial = std::to_string(++connection.serial);
        firing.insertedName = "_trg" + serial + "_ins";
        firing.deletedName = "_trg" + serial + "_del";
        handle.Exec("CREATE TEMP TABLE " + QuoteName(firing.insertedName) + " AS SELECT * FROM temp." +
                    QuoteName(capture.insertedName) + "; CREATE TEMP TABLE " + QuoteName(firing.deletedName) +
                    " AS SELECT * FROM temp." + QuoteName(capture.deletedName) + "; DELETE FROM temp." +
                    QuoteName(capture.insertedName) + "; DELETE FROM temp." + QuoteName(capture.deletedName));
        Statement count(handle.Db(), "SELECT (SELECT count(*) FROM temp." + QuoteName(firing.insertedName) +
                                         "), (SELECT count(*) FROM temp." + QuoteName(firing.deletedName) + ")");
        count.Step();
        firing.rows = std::max(count.Int(0), count.Int(1));
        firings.push_back(std::move(firing));
    }
    struct DropFiring {
        Handle& handle;
        std::vector<std::string> tables;
        ~DropFiring()
        {
            for (const auto& table : tables)
                handle.TryExec("DROP TABLE IF EXISTS temp." + QuoteName(table));
        }
    } drop{handle, {}};
    for (const auto& firing : firings) {
        drop.tables.push_back(firing.insertedName);
        drop.tables.push_back(firing.deletedName);
    }
    for (const auto& firing : firings) {
        const DatabaseObjects& objects = connection.catalogue.Load(firing.database);
        const auto table = objects.tables.find(UpperAscii(firing.table));
        if (table == objects.tables.end())
            continue;
        const TableInfo tableInfo = *table->second;
        const std::vector<TriggerInfo> triggers = objects.triggers;
        const std::vector<CheckInfo> checks = objects.checks;
        // CHECK constraints first: no row that the statement left may make a condition false.
        if (firing.insert || firing.update) {
            for (const auto& check : checks) {
                if (check.table != UpperAscii(firing.table))
                    continue;
                auto inserted = std::make_shared<TableInfo>();
                inserted->name = "inserted";
                inserted->storageSchema = "temp";
                inserted->storageName = firing.insertedName;
                inserted->columns = tableInfo.columns;
                inserted->temporary = true;
                inserted->readOnly = true;
                const auto probe =
                    connection.plans.Parsed("SELECT COUNT(*) FROM inserted WHERE NOT (" + check.condition + ")");
                const Value failing = RunCountQuery(*probe->batch.statements.front(), firing.database, inserted, probe);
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
            const bool fires = (firing.insert && trigger.onInsert) || (firing.update && trigger.onUpdate) ||
                               (firing.del && trigger.onDelete);
            if (!fires)
                continue;
            RunTrigger(trigger, firing.database, tableInfo, firing.insertedName, firing.deletedName, firing.rows);
        }
    }
}

Value Executor::RunCountQuery(const ast::Statement& query, const std::string& database,
                              std::shared_ptr<const TableInfo> inserted, std::shared_ptr<ParsedText> text)
{
    auto frame = std::make_unique<Frame>();
    frame->database = database;
    frame->depth = Top().depth + 1;
    frame->inserted = std::move(inserted);
    frame->text = std::move(text);
    frames_.push_back(std::move(frame));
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

void Executor::RunTrigger(const TriggerInfo& trigger, const std::string& database, const TableInfo& table,
                          const std::string& insertedName, const std::string& deletedName, std::int64_t rows)
{
    const std::string key = ObjectKey(database, trigger.name);
    const Frame& caller = Top();
    // A trigger does not fire itself again, directly or through others (recursive triggers are off).
    if (caller.firingTriggers.count(key))
        return;
    if (caller.depth + 1 > MaxNesting)
        throw Error(217, "Maximum stored procedure, function, trigger, or view nesting level exceeded (limit 32).");
    auto frame = std::make_unique<Frame>();
    frame->database = database;
    frame->isTrigger = true;
    frame->routine = trigger.name;
    frame->depth = caller.depth + 1;
    frame->firingTriggers = caller.firingTriggers;
    frame->firingTriggers.insert(key);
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
    frame->inserted = rowsOf(insertedName, "inserted");
    frame->deleted = rowsOf(deletedName, "deleted");
    const std::int64_t savedRowCount = session_.rowCount;
    session_.rowCount = rows;
    RunRoutineBody(key, ParsedRoutine(key, trigger.definition), frame);
    session_.rowCount = savedRowCount;
}

} // namespace tsql
