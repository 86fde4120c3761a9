// Statements that change what a database holds: databases, tables, keys, indexes, views, routines and triggers,
// each kept in the SQLite file and in its catalogue in one step.
#include "tsql/ast.h"
#include "tsql/engine.h"
#include "tsql/error.h"
#include "tsql/lexer.h"
#include "tsql/parser.h"
#include "tsql/runtime.h"
#include "tsql/values.h"

#include <sqlite3.h>

#include <algorithm>

namespace tsql {

namespace {

// Each part is quoted on its own, so the dot between them stays a separator even when a name holds
// a dot or a blank. In the CREATE INDEX statements below the schema goes on the index name and the
// table after ON stays bare, because SQLite looks for that table in the index's own schema.
std::string Qualified(const std::string& schema, const std::string& name)
{
    return QuoteName(schema) + "." + QuoteName(name);
}

// Returns a view into the caller's text, not a copy, so that text must outlive the result. For "
// (0) " the first kept position is 2 and the last is 4, which gives a length of 3. Text of nothing
// but blanks gives an empty view.
std::string_view TrimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Whether the text's first "(" is closed by its last character (parentheses in quotes do not count).
bool WhollyInParentheses(std::string_view text)
{
    if (text.size() < 2 || text.front() != '(' || text.back() != ')')
        return false;
    int depth = 0;
    bool quoted = false;
    // Follows the depth until it first returns to zero; that bracket closes the opening one, and
    // the answer is whether it is also the last character. In "(1)+(2)" the depth is zero again at
    // position 2 of 7, so the outer characters are not a pair and must not be stripped.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A doubled quote inside a literal flips the flag twice and so leaves it as it was; 'it''s
        // (x' stays quoted up to its real end.
        if (c == '\'')
            quoted = !quoted;
        else if (!quoted && c == '(')
            ++depth;
        else if (!quoted && c == ')' && --depth == 0)
            return i + 1 == text.size();
    }
    // Reached when the first bracket is never closed outside quotes, as in "('a)", where the last
    // bracket belongs to a literal that is still open.
    return false;
}

// A column's default as SQL Server keeps and shows it (INFORMATION_SCHEMA.COLUMNS.COLUMN_DEFAULT): in one pair of
// parentheses, a number in two, whatever parentheses it was written with: 0 and (0) are ((0)), 'H' is ('H').
std::string StoredDefault(std::string_view written)
{
    std::string_view text = TrimBlanks(written);
    // A column without a default gets an empty string here, not "()".
    if (text.empty())
        return {};
    // Takes off one pair at a time, with the blanks inside it: "( (0) )" becomes "(0)" and then
    // "0". An expression such as "(1)+(2)" keeps its brackets, since they are not one enclosing
    // pair.
    while (WhollyInParentheses(text))
        text = TrimBlanks(text.substr(1, text.size() - 2));
    // The test looks at characters alone: at least one digit, and nothing besides digits, signs
    // and the point. So -1.5 is kept as ((-1.5)), while getdate() fails on its letters and is kept
    // as (getdate()).
    const bool number = text.find_first_of("0123456789") != std::string_view::npos &&
                        text.find_first_not_of("+-.0123456789") == std::string_view::npos;
    return number ? "((" + std::string(text) + "))" : "(" + std::string(text) + ")";
}

const char* ActionText(ast::ReferentialAction action)
{
    // The result is put straight after ON DELETE or ON UPDATE in the SQLite table definition. A
    // clause that names no action falls to the default branch and is written out as NO ACTION.
    switch (action) {
    case ast::ReferentialAction::Cascade: return "CASCADE";
    case ast::ReferentialAction::SetNull: return "SET NULL";
    case ast::ReferentialAction::SetDefault: return "SET DEFAULT";
    default: return "NO ACTION";
    }
}

// A value as an SQLite literal, for the default of a column added to a table that has rows.
std::string StorageLiteral(const Value& value)
{
    // Tries the alternatives of Value one after another; a variant holds exactly one, so the order
    // of the tests does not change the result. NULL is what remains when none of them matches.
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return std::to_string(*integer);
    // The units alone go into the table, without the scale: 12.50 at scale 2 is written from its
    // units, 1250. The scale has to come from the column's type, which is why ALTER COLUMN refuses
    // to change it.
    if (const auto* decimal = std::get_if<DecimalValue>(&value))
        return DecimalSql(decimal->units);
    if (const auto* date = std::get_if<DateValue>(&value))
        return std::to_string(date->ms);
    if (const auto* real = std::get_if<double>(&value))
        return FormatFloat(*real);
    if (const auto* text = std::get_if<std::string>(&value))
        return QuoteText(*text);
    if (const auto* bytes = std::get_if<BytesValue>(&value)) {
        static const char digits[] = "0123456789ABCDEF";
        std::string hex = "X'";
        // The bytes are read as unsigned so that values from 128 up give a digit index from 0 to
        // 15 and not a negative one. A byte of 175 has the halves 10 and 15 and is written AF,
        // inside SQLite's X'...' blob form.
        for (unsigned char c : bytes->bytes) {
            hex += digits[c >> 4];
            hex += digits[c & 15];
        }
        return hex + "'";
    }
    return "NULL";
}

const char* TypeOfRoutine(const ast::CreateFunctionStatement& function)
{
    switch (function.functionKind) {
    case ast::FunctionKind::Scalar: return object_type::ScalarFunction;
    case ast::FunctionKind::InlineTable: return object_type::InlineFunction;
    default: return object_type::TableFunction;
    }
}

} // namespace

// Runs one statement by its kind. The cases that touch both the SQLite file and the catalogue open
// a StatementScope first and call Commit last, so a throw or an early continue leaves the scope
// uncommitted. A new case should keep that order: open the scope, change both sides, then commit.
void Executor::RunDdl(const ast::Statement& statement)
{
    using K = ast::StatementKind;
    auto& connection = Connection();
    auto& catalogue = connection.catalogue;
    auto& handle = connection.handle;
    // Gives the database name as the catalogue spells it and not as the statement typed it, so
    // that later calls all use one spelling.
    auto currentDatabase = [&](const ast::ObjectName& name) {
        const std::string database = ResolveDatabase(name.database);
        if (database.empty())
            throw Error(2760, "No database is in use: objects are created in a database (USE one first).");
        return catalogue.Load(database).name;
    };
    // The objects are keyed by upper-case name whatever their type, so tables, views, routines,
    // triggers and named constraints share one set of names. A view cannot take the name of a
    // foreign key, for instance.
    auto nameTaken = [&](const std::string& database, const std::string& name) {
        const auto& objects = catalogue.Load(database);
        return objects.objects.count(UpperAscii(name)) != 0;
    };
    auto refuseTaken = [&](const std::string& database, const std::string& name) {
        if (nameTaken(database, name))
            throw Error(msg::ObjectExists, "There is already an object named '" + name + "' in the database.");
    };

    switch (statement.kind) {
    case K::CreateDatabase:
        if (session_.tranCount > 0)
            throw Error(226, "CREATE DATABASE statement not allowed within multi-statement transaction.");
        catalogue.CreateDatabase(statement.database->names.front());
        break;
    case K::DropDatabase:
        for (const auto& name : statement.database->names) {
            if (statement.database->ifExists && !handle.DatabaseExists(name))
                continue;
            // Tested for each name in turn, just before that name is dropped, and without regard
            // to case. IF EXISTS passes over a missing database but does not lift this refusal.
            if (EqualsNoCase(name, session_.database))
                throw Error(3702, "Cannot drop database \"" + name + "\" because it is currently in use.");
            catalogue.DropDatabase(name);
        }
        break;
    // The null pointer says that the columns come from the statement itself; a query's result
    // columns are passed there for SELECT INTO.
    case K::CreateTable: CreateTable(*statement.createTable, nullptr); break;
    case K::CreateIndex: {
        const auto& create = *statement.createIndex;
        const auto table = FindTableOrFail(create.table);
        if (table->readOnly)
            throw Error(msg::NotSupported, "Indexes cannot be made on '" + table->name + "'.");
        // CreateTable compares recipes to decide whether a kept # table can be used again, and a
        // recipe does not record indexes made afterwards. Left in place, it would let a table with
        // this extra index pass for a fresh one.
        session_.tempRecipes.erase(table->storageName); // no longer as CREATE TABLE made it
        std::string columns;
        std::vector<std::string> names;
        // Builds two forms of the list: SQL text with quoted names and DESC for SQLite, and plain
        // names for the catalogue. A column that is not in the table stops the statement before
        // anything is written.
        for (const auto& column : create.columns) {
            if (table->FindColumn(column.name) < 0)
                throw Error(1911, "Column name '" + column.name + "' does not exist in the target table or view.");
            columns += (columns.empty() ? "" : ", ") + QuoteName(column.name) + (column.descending ? " DESC" : "");
            names.push_back(column.name);
        }
        // SQLite wants index names unique within a schema, while T-SQL wants them unique within a
        // table. Putting the table first lets two tables each have an index of one name: IX_Date
        // on Orders is stored as Orders$IX_Date, and on Bills as Bills$IX_Date.
        const std::string storage = table->storageName + "$" + create.name;
        StatementScope scope(handle);
        // Temporary tables have no entries in the catalogue, so for them a clash of names shows up
        // when SQLite is asked to make the index.
        if (!table->temporary) {
            const auto& objects = catalogue.Load(table->database);
            for (const auto& index : objects.indexes)
                if (index.table == UpperAscii(table->name) && EqualsNoCase(index.name, create.name))
                    throw Error(msg::IndexExists, "The operation failed because an index or statistics with name '" +
                                                      create.name + "' already exists on table '" + table->name + "'.");
            // The kind is UX for a unique index and IX for any other, and DROP INDEX accepts just
            // these two. The closing 0 stands where AddKey passes the id of a constraint object,
            // since a plain index has no object of its own.
            catalogue.AddIndex(
                table->database, objects.tableIds.at(UpperAscii(table->name)),
                IndexInfo{create.name, UpperAscii(table->name), create.unique ? "UX" : "IX", names, storage}, 0);
        }
        // The catalogue row has been written by now, so a failure here must leave by a throw,
        // without reaching Commit.
        try {
            handle.Exec(std::string("CREATE ") + (create.unique ? "UNIQUE " : "") + "INDEX " +
                        Qualified(table->storageSchema, storage) + " ON " + QuoteName(table->storageName) + " (" +
                        columns + ")");
        } catch (const Error& error) {
            // Rows already in the table can break a new unique index. The duplicate-key error that
            // an insert would give is turned into 1505, the number for a failed index build.
            if (error.Number() == msg::DuplicateKey)
                throw Error(1505, "The CREATE UNIQUE INDEX statement terminated because a duplicate key was found "
                                  "for the object name '" +
                                      table->name + "' and the index name '" + create.name + "'.");
            // The check above compares index names within one table, yet two different pairs can
            // still meet in one storage name: table A$B with index C and table A with index B$C
            // both give A$B$C.
            if (error.Number() == msg::InternalError && !table->temporary)
                throw Error(msg::IndexExists, "The operation failed because an index with name '" + create.name +
                                                  "' already exists on table '" + table->name + "'.");
            throw;
        }
        scope.Commit();
        break;
    }
    case K::DropIndex:
        for (const auto& [tableName, indexName] : statement.dropIndex->indexes) {
            const auto table = catalog_->FindTable(ObjectName{tableName.database, tableName.schema, tableName.name});
            bool found = false;
            StatementScope scope(handle);
            // A missing table and a missing index end in the same way, with found still false. For
            // a temporary table TryExec reports by its result whether the drop worked, as there is
            // no catalogue entry to look up first.
            if (table && table->temporary) {
                session_.tempRecipes.erase(table->storageName);
                found = handle.TryExec("DROP INDEX " +
                                       Qualified(table->storageSchema, table->storageName + "$" + indexName));
            } else if (table) {
                const auto& objects = catalogue.Load(table->database);
                for (const auto& index : objects.indexes) {
                    // The kind has to be tested here: an index behind a primary key or unique
                    // constraint (PK, UQ) counts as not found, and goes by ALTER TABLE DROP
                    // CONSTRAINT instead.
                    if (index.table == UpperAscii(table->name) && EqualsNoCase(index.name, indexName) &&
                        (index.kind == "IX" || index.kind == "UX")) {
                        // The storage name is copied out before the catalogue entry goes.
                        // RemoveIndex changes the list this loop is walking, so the loop must end
                        // straight after it.
                        const std::string storage = index.storageName;
                        handle.Exec("DROP INDEX " + Qualified(table->storageSchema, storage));
                        catalogue.RemoveIndex(table->database, table->name, indexName);
                        found = true;
                        break;
                    }
                }
            }
            if (!found) {
                if (statement.dropIndex->ifExists)
                    continue;
                throw Error(msg::IndexMissing, "Cannot drop the index '" + tableName.name + "." + indexName +
                                                   "', because it does not exist or you do not have permission.");
            }
            scope.Commit();
        }
        break;
    case K::Drop: {
        const auto& drop = *statement.drop;
        // Each name has a scope of its own, committed before the next name is looked at. With IF
        // EXISTS a missing name is passed over and the rest are still dropped.
        for (const auto& name : drop.names) {
            StatementScope scope(handle);
            if (drop.objectKind == ast::ObjectKind::Table && name.IsTemporary()) {
                const std::string upper = UpperAscii(name.name);
                // Tables with ## are shared through the connection, those with # belong to the
                // session. It is taken by reference because the entry is erased from this same map
                // below.
                auto& tables = upper.starts_with("##") ? connection.globalTemp : session_.tempTables;
                const auto it = tables.find(upper);
                if (it == tables.end()) {
                    if (drop.ifExists)
                        continue;
                    throw Error(msg::CannotDrop, "Cannot drop the table '" + name.name +
                                                     "', because it does not exist or you do not have permission.");
                }
                // A ## table is dropped from SQLite at once. A # table goes through DropTempTable,
                // as # tables are the ones CreateTable can take back from those kept.
                if (upper.starts_with("##"))
                    handle.Exec("DROP TABLE " + Qualified(it->second->storageSchema, it->second->storageName));
                else
                    DropTempTable(it->second);
                // Erased after the drop, because the drop still reads the table through this
                // iterator. The identity state and the id are kept in maps of their own under the
                // same upper-case name and have to go too, or a later table of that name would
                // find them.
                tables.erase(it);
                session_.tempIdentity.erase(upper);
                session_.tempIds.erase(upper);
                scope.Commit();
                continue;
            }
            const std::string database = ResolveDatabase(name.database);
            static const std::pair<ast::ObjectKind, const char*> kindNames[] = {
                {ast::ObjectKind::Table, "table"},
                {ast::ObjectKind::View, "view"},
                {ast::ObjectKind::Procedure, "procedure"},
                {ast::ObjectKind::Function, "function"},
                {ast::ObjectKind::Trigger, "trigger"}};
            const char* kindName = "object";
            for (const auto& [kind, text] : kindNames)
                if (kind == drop.objectKind)
                    kindName = text;
            // Stays null for an unknown database, an unknown name or an object of another type,
            // and the three are then treated alike. DROP VIEW on the name of a table therefore
            // fails with "does not exist", or is passed over with IF EXISTS.
            const ObjectEntry* entry = nullptr;
            if (!database.empty() && handle.DatabaseExists(database)) {
                const auto& objects = catalogue.Load(database);
                const auto it = objects.objects.find(UpperAscii(name.name));
                if (it != objects.objects.end()) {
                    const std::string& type = it->second.type;
                    // Scalar, inline and table-valued functions are three types in the catalogue
                    // but one kind in the DROP statement; the other kinds match one to one.
                    const bool matches =
                        (drop.objectKind == ast::ObjectKind::Table && type == object_type::Table) ||
                        (drop.objectKind == ast::ObjectKind::View && type == object_type::View) ||
                        (drop.objectKind == ast::ObjectKind::Procedure && type == object_type::Procedure) ||
                        (drop.objectKind == ast::ObjectKind::Trigger && type == object_type::Trigger) ||
                        (drop.objectKind == ast::ObjectKind::Function &&
                         (type == object_type::ScalarFunction || type == object_type::InlineFunction ||
                          type == object_type::TableFunction));
                    if (matches)
                        entry = &it->second;
                }
            }
            if (!entry) {
                if (drop.ifExists)
                    continue;
                throw Error(msg::CannotDrop, std::string("Cannot drop the ") + kindName + " '" + name.name +
                                                 "', because it does not exist or you do not have permission.");
            }
            // A copy, because entry points into the catalogue that RemoveObject is about to
            // change. It also has the name as it was first written, which the DROP TABLE text
            // uses.
            const ObjectEntry dropped = *entry;
            if (drop.objectKind == ast::ObjectKind::Table) {
                const auto& objects = catalogue.Load(database);
                // A table that another table's foreign key refers to stays.
                for (const auto& [tableName, table] : objects.tables) {
                    // A table's foreign key to itself does not hold it back, since the two go
                    // together.
                    if (tableName == UpperAscii(name.name))
                        continue;
                    for (const auto& key : table->foreignKeys)
                        if (EqualsNoCase(key.refTable, name.name))
                            throw Error(3726, "Could not drop object '" + name.name +
                                                  "' because it is referenced by a FOREIGN KEY constraint.");
                }
                const std::string schema = objects.schema;
                // The captures are keyed by upper-case schema and table, and this entry is removed
                // before the DROP TABLE so that it does not outlive its table. RebuildForeignKeys
                // does the same before it drops the old table.
                connection.captures.erase(UpperAscii(schema) + "." + UpperAscii(name.name));
                handle.Exec("DROP TABLE " + Qualified(schema, dropped.name));
            }
            // For a view, routine or trigger this is the whole removal: such an object is source
            // text in the catalogue, with nothing of its own in SQLite. A table has had its SQLite
            // side dropped just above.
            catalogue.RemoveObject(database, dropped.id);
            scope.Commit();
        }
        break;
    }
    case K::CreateView: {
        const auto& create = *statement.createView;
        const std::string database = currentDatabase(create.name);
        StatementScope scope(handle);
        const auto& objects = catalogue.Load(database);
        const auto existing = objects.objects.find(UpperAscii(create.name.name));
        // ALTER is carried out as a removal and a new entry under the same name, both inside this
        // scope. It insists on an existing view, so it cannot replace a table of that name.
        if (create.alter) {
            if (existing == objects.objects.end() || existing->second.type != object_type::View)
                throw Error(msg::InvalidObject, "Invalid object name '" + create.name.name + "'.");
            catalogue.RemoveObject(database, existing->second.id);
        } else {
            refuseTaken(database, create.name.name);
        }
        catalogue.AddObject(database, create.name.name, object_type::View, 0, create.sourceText);
        // The view must compile in its database now, as the server checks its names when it is made.
        const ast::Batch probe = Parse("SELECT * FROM " + QuoteName(database) + ".." + QuoteName(create.name.name));
        // The probe runs in a frame of its own, set to the view's database, so that names without
        // a database are looked up there and not in the one the session is using.
        frames_.push_back(std::make_unique<Frame>());
        frames_.back()->database = database;
        try {
            // The statement is compiled but not run, and the result is dropped; what counts is
            // whether it throws. A misspelt column ends here before the Commit, although the view
            // was added to the catalogue above so that the probe could find it.
            Compile(*probe.statements.front(), Context());
        } catch (...) {
            // The frame must come off on failure as well, or the statements that follow would take
            // it for the current one.
            frames_.pop_back();
            throw;
        }
        frames_.pop_back();
        scope.Commit();
        break;
    }
    case K::CreateProcedure:
    case K::CreateFunction: {
        const bool procedure = statement.kind == K::CreateProcedure;
        // One of createProcedure and createFunction belongs to the statement, depending on its
        // kind, so each of these choices has to test the kind before it follows a pointer.
        const ast::ObjectName& name = procedure ? statement.createProcedure->name : statement.createFunction->name;
        const bool alter = procedure ? statement.createProcedure->alter : statement.createFunction->alter;
        const std::string& text =
            procedure ? statement.createProcedure->sourceText : statement.createFunction->sourceText;
        const char* type = procedure ? object_type::Procedure : TypeOfRoutine(*statement.createFunction);
        const std::string database = currentDatabase(name);
        StatementScope scope(handle);
        const auto& objects = catalogue.Load(database);
        const auto existing = objects.objects.find(UpperAscii(name.name));
        if (alter) {
            if (existing == objects.objects.end())
                throw Error(msg::InvalidObject, "Invalid object name '" + name.name + "'.");
            catalogue.RemoveObject(database, existing->second.id);
        } else {
            refuseTaken(database, name.name);
        }
        // The text is stored as written. Unlike a view, a routine is not compiled here, so a body
        // may name a table that does not exist yet.
        catalogue.AddObject(database, name.name, type, 0, text);
        scope.Commit();
        break;
    }
    case K::CreateTrigger: {
        const auto& create = *statement.createTrigger;
        if (create.insteadOf)
            throw Error(msg::NotSupported, "INSTEAD OF triggers are not supported by this server.");
        const auto table =
            catalog_->FindTable(ObjectName{create.table.database, create.table.schema, create.table.name});
        // A missing table, a temporary one and a read-only one get the same message. After this
        // test the table is known to be in the catalogue, which the look-up of its id below relies
        // on.
        if (!table || table->temporary || table->readOnly)
            throw Error(8197, "The object '" + create.table.name +
                                  "' does not exist or is invalid for this "
                                  "operation.");
        // The trigger goes into the database of its table, not the one the session is using.
        const std::string database = table->database;
        StatementScope scope(handle);
        const auto& objects = catalogue.Load(database);
        const auto existing = objects.objects.find(UpperAscii(create.name.name));
        if (create.alter) {
            if (existing == objects.objects.end() || existing->second.type != object_type::Trigger)
                throw Error(msg::InvalidObject, "Invalid object name '" + create.name.name + "'.");
            catalogue.RemoveObject(database, existing->second.id);
        } else {
            refuseTaken(database, create.name.name);
        }
        // The id of the table becomes the trigger's parent in the catalogue; the view and routine
        // cases pass 0 there.
        const std::int64_t tableId = catalogue.Load(database).tableIds.at(UpperAscii(table->name));
        const std::int64_t id =
            catalogue.AddObject(database, create.name.name, object_type::Trigger, tableId, create.sourceText);
        TriggerInfo events;
        // Each listed event turns on its own flag, so AFTER INSERT, UPDATE sets the first two.
        // Naming an event twice changes nothing.
        for (const auto event : create.events) {
            events.onInsert |= event == ast::TriggerEvent::Insert;
            events.onUpdate |= event == ast::TriggerEvent::Update;
            events.onDelete |= event == ast::TriggerEvent::Delete;
        }
        catalogue.SetTriggerEvents(database, id, events);
        scope.Commit();
        break;
    }
    case K::EnableTrigger: {
        const auto& enable = *statement.enableTrigger;
        const auto table = FindTableOrFail(enable.table);
        std::vector<std::string> names;
        for (const auto& name : enable.names)
            names.push_back(name.name);
        StatementScope scope(handle);
        const auto& objects = catalogue.Load(table->database);
        // A copy is walked because SetTriggerEnabled changes the catalogue inside the loop. The
        // loop in ALTER TABLE ... ENABLE TRIGGER copies the list for the same reason.
        const std::vector<TriggerInfo> triggers = objects.triggers;
        bool any = false;
        for (const auto& trigger : triggers) {
            if (trigger.table != UpperAscii(table->name))
                continue;
            const bool named = enable.allTriggers || std::any_of(names.begin(), names.end(), [&](const auto& n) {
                                   return EqualsNoCase(n, trigger.name);
                               });
            if (named) {
                catalogue.SetTriggerEnabled(table->database, trigger.id, enable.enable);
                any = true;
            }
        }
        // With ALL, a table without triggers is no error. With names, the statement fails when
        // none of them matched a trigger of this table.
        if (!any && !enable.allTriggers)
            throw Error(msg::InvalidObject, "Cannot find the object \"" + (names.empty() ? "" : names.front()) +
                                                "\" because it does not exist or you do not have permissions.");
        scope.Commit();
        break;
    }
    case K::AlterTable: {
        const auto& alter = *statement.alterTable;
        // This describes the table as it was before the statement, and columns added further down
        // do not appear in it. Steps that need them fetch the table again.
        const auto table = FindTableOrFail(alter.table);
        if (table->readOnly)
            throw Error(msg::NotSupported, "'" + table->name + "' cannot be altered.");
        if (table->temporary)
            session_.tempRecipes.erase(table->storageName);
        StatementScope scope(handle);
        using A = ast::AlterAction;
        const std::string target = Qualified(table->storageSchema, table->storageName);
        // Looked up at each call and not held, since the actions below change the catalogue
        // between uses.
        auto tableId = [&] { return catalogue.Load(table->database).tableIds.at(UpperAscii(table->name)); };
        // Asks for one row at most, so the test costs little even on a large table.
        auto hasRows = [&] {
            Statement probe(handle.Db(), "SELECT 1 FROM " + target + " LIMIT 1");
            return probe.Step();
        };
        switch (alter.action) {
        case A::EnableTriggers:
        case A::DisableTriggers: {
            const auto& objects = catalogue.Load(table->database);
            const std::vector<TriggerInfo> triggers = objects.triggers;
            bool any = false;
            for (const auto& trigger : triggers) {
                if (trigger.table != UpperAscii(table->name))
                    continue;
                const bool named =
                    alter.allTriggers || std::any_of(alter.names.begin(), alter.names.end(),
                                                     [&](const auto& n) { return EqualsNoCase(n, trigger.name); });
                if (named) {
                    catalogue.SetTriggerEnabled(table->database, trigger.id, alter.action == A::EnableTriggers);
                    any = true;
                }
            }
            if (!any && !alter.allTriggers)
                throw Error(msg::InvalidObject, "Cannot find the object \"" +
                                                    (alter.names.empty() ? "" : alter.names.front()) +
                                                    "\" because it does not exist or you do not have permissions.");
            break;
        }
        case A::AddColumns: {
            if (table->temporary)
                throw Error(msg::NotSupported, "Columns cannot be added to a temporary table.");
            std::vector<ColumnInfo> added;
            for (const auto& column : alter.columns) {
                if (table->FindColumn(column.name) >= 0)
                    throw Error(msg::ColumnExists, "Column names in each table must be unique. Column name '" +
                                                       column.name + "' in table '" + table->name +
                                                       "' is specified more than once.");
                if (column.computed)
                    throw Error(msg::NotSupported, "Computed columns are not supported by this server.");
                // The rows already there would need numbers of their own, which this code does not
                // hand out, so an identity column is taken only while there are none.
                if (column.identity && hasRows())
                    throw Error(msg::NotSupported, "An identity column can be added only to an empty table.");
                ColumnInfo info;
                info.name = column.name;
                info.type = column.type;
                info.identity = column.identity;
                // Without NULL or NOT NULL in the statement the column allows nulls, unless it is
                // the identity.
                info.nullable = column.nullable.value_or(!column.identity);
                info.defaultSql = StoredDefault(column.defaultText);
                std::string definition = QuoteName(column.name) + " " + StorageTypeOf(column.type);
                std::string defaultLiteral;
                if (column.defaultValue) {
                    SqlType type;
                    // The default is worked out once, here, because SQLite's ADD COLUMN needs a
                    // constant for a NOT NULL column. Every row already there gets the same value,
                    // even from a function such as getdate(); the catalogue keeps the expression
                    // itself in defaultSql.
                    const Value value = Evaluate(*column.defaultValue, &type);
                    // Converting to the column's type comes before the literal is made, since the
                    // literal holds the stored form. A default of 1 on a decimal(5,2) column
                    // becomes 1.00, which is 100 units.
                    defaultLiteral = StorageLiteral(ConvertValue(value, type, column.type));
                }
                // WITH VALUES gives the rows already there the default, where they would otherwise hold NULL.
                const bool fillRows = info.nullable && column.defaultWithValues && column.defaultValue && hasRows();
                // SQLite refuses to add a NOT NULL column without a default that is not null, so
                // this branch has to find some literal. A nullable column gets no DEFAULT clause
                // at all, and its rows read NULL unless fillRows is set.
                if (!info.nullable) {
                    std::string literal = defaultLiteral;
                    if (!column.defaultValue && hasRows()) {
                        throw Error(4901, "ALTER TABLE only allows columns to be added that can contain nulls, or "
                                          "have a DEFAULT definition specified. Column '" +
                                              column.name + "' cannot be added to non-empty table '" + table->name +
                                              "' because it does not satisfy these conditions.");
                    } else if (!column.defaultValue) {
                        // The table is empty; every later insert gives the column its value.
                        literal = IsText(column.type.kind) ? "''" : IsBinary(column.type.kind) ? "X''" : "0";
                    }
                    definition += " NOT NULL DEFAULT " + literal;
                }
                for (const auto& constraint : column.constraints)
                    if (constraint.kind == ast::ConstraintKind::ForeignKey ||
                        constraint.kind == ast::ConstraintKind::Check)
                        throw Error(msg::NotSupported,
                                    "A column with a FOREIGN KEY or CHECK cannot be added to an existing table.");
                handle.Exec("ALTER TABLE " + target + " ADD COLUMN " + definition);
                // Runs after the column exists, and fills the rows with the literal worked out
                // above. A NOT NULL column does not need it, as its DEFAULT clause has given the
                // rows their value.
                if (fillRows)
                    handle.Exec("UPDATE " + target + " SET " + QuoteName(column.name) + " = " + defaultLiteral);
                added.push_back(info);
                if (column.identity)
                    catalogue.SetIdentity(table->database, tableId(),
                                          IdentityInfo{-1, column.identitySeed, column.identityIncrement});
            }
            // Ordinals in the catalogue start at 1, so on a table of three columns the first new
            // one gets 4.
            catalogue.AddColumns(table->database, tableId(), added, static_cast<int>(table->columns.size()) + 1);
            // Keys wait for a second pass, when the new columns are both in SQLite and in the
            // catalogue, because AddKey looks its columns up by name. The table is fetched again
            // for each key for the same reason.
            for (const auto& column : alter.columns) {
                for (const auto& constraint : column.constraints) {
                    ast::ConstraintDef key;
                    key.name = constraint.name;
                    key.kind = constraint.kind;
                    // A constraint written on a column usually names no columns, and then means
                    // the column it stands on.
                    key.columns =
                        constraint.columns.empty() ? std::vector<std::string>{column.name} : constraint.columns;
                    AddKey(*catalog_->FindTable(ObjectName{table->database, "", table->name}), key);
                }
            }
            break;
        }
        case A::AddConstraints:
            for (const auto& constraint : alter.constraints) {
                if (constraint.kind == ast::ConstraintKind::Default) {
                    const int column = table->FindColumn(constraint.forColumn);
                    if (column < 0)
                        throw Error(msg::InvalidColumn, "Invalid column name '" + constraint.forColumn + "'.");
                    // A default is changed in the catalogue alone; the SQLite table and its rows
                    // stay as they are. The ordinal is the position from FindColumn plus one.
                    Statement update(handle.Db(), "UPDATE " + QuoteName(table->storageSchema) +
                                                      "._tsql_columns SET default_sql = ? WHERE table_id = ? AND "
                                                      "ordinal = ?");
                    update.Bind(1, StoredDefault(constraint.exprText));
                    update.Bind(2, tableId());
                    update.Bind(3, static_cast<std::int64_t>(column + 1));
                    update.Step();
                    // This write goes straight to the bookkeeping table and not through a method
                    // of the catalogue, so the catalogue has to be told. Other direct writes in
                    // this file are followed by Touch too.
                    catalogue.Touch(table->database);
                    continue;
                }
                if (constraint.kind == ast::ConstraintKind::Check) {
                    if (table->temporary)
                        throw Error(msg::NotSupported,
                                    "CHECK constraints on temporary tables are not supported by this server.");
                    AddCheck(*table, constraint);
                    continue;
                }
                if (constraint.kind == ast::ConstraintKind::ForeignKey) {
                    // The empty name says that no key is dropped; the call in DropConstraints
                    // passes a null pointer and a name for the opposite case.
                    RebuildForeignKeys(*table, &constraint, {});
                    continue;
                }
                AddKey(*table, constraint);
            }
            break;
        case A::DropConstraints:
            // Each name is tried as a primary key or unique constraint, then as a foreign key of
            // this table, then as a CHECK. The order matters because each kind is undone in its
            // own way: an index to drop, a table to rebuild, or a catalogue entry to remove.
            for (const auto& name : alter.names) {
                const auto& objects = catalogue.Load(table->database);
                const IndexInfo* found = nullptr;
                for (const auto& index : objects.indexes)
                    if (index.table == UpperAscii(table->name) && EqualsNoCase(index.name, name) &&
                        (index.kind == "PK" || index.kind == "UQ"))
                        found = &index;
                const bool foreignKey =
                    std::any_of(table->foreignKeys.begin(), table->foreignKeys.end(),
                                [&](const ForeignKeyInfo& key) { return EqualsNoCase(key.name, name); });
                if (!found && foreignKey) {
                    RebuildForeignKeys(*table, nullptr, name);
                    continue;
                }
                const auto checkObject = objects.objects.find(UpperAscii(name));
                // A CHECK exists as its condition in the catalogue and has no SQLite side, so
                // removing the object is enough.
                if (!found && checkObject != objects.objects.end() && checkObject->second.type == object_type::Check) {
                    catalogue.RemoveObject(table->database, checkObject->second.id);
                    continue;
                }
                if (!found) {
                    if (alter.ifExists)
                        continue;
                    throw Error(msg::ConstraintMissing,
                                "'" + name + "' is not a constraint. Could not drop constraint. See previous errors.");
                }
                // A copy, since found points into the catalogue's list and RemoveIndex below
                // changes it.
                const IndexInfo index = *found;
                handle.Exec("DROP INDEX " + Qualified(table->storageSchema, index.storageName));
                catalogue.RemoveIndex(table->database, table->name, index.name);
                // A key is recorded twice, as an index and as an object with a name. If the object
                // stayed, the name would still count as taken for a new table or constraint.
                const auto object = catalogue.Load(table->database).objects.find(UpperAscii(index.name));
                if (object != catalogue.Load(table->database).objects.end())
                    catalogue.RemoveObject(table->database, object->second.id);
            }
            break;
        case A::DropColumns: {
            // The columns are found in the table as it was, then dropped from the last one back, so that each
            // drop leaves the positions of those still to go as they were.
            std::vector<int> columns;
            for (const auto& name : alter.names) {
                const int column = table->FindColumn(name);
                if (column < 0) {
                    if (alter.ifExists)
                        continue;
                    throw Error(4924, "ALTER TABLE DROP COLUMN failed because column '" + name +
                                          "' does not exist in table '" + table->name + "'.");
                }
                // Refused while positions are still being collected, before any column is dropped.
                if (std::find(columns.begin(), columns.end(), column) != columns.end())
                    throw Error(4924, "ALTER TABLE DROP COLUMN failed because column '" + name +
                                          "' is named more than once.");
                columns.push_back(column);
            }
            // Sorting through reverse iterators puts the largest position first. To drop b and d
            // from a, b, c, d, the list becomes 3, 1.
            std::sort(columns.rbegin(), columns.rend());
            for (const int column : columns) {
                handle.Exec("ALTER TABLE " + target + " DROP COLUMN " + QuoteName(table->columns[column].name));
                const std::string s = QuoteName(table->storageSchema);
                const std::string id = std::to_string(tableId());
                // Removes the column's row and closes the gap, so that ordinals keep running from
                // 1 without holes and position plus one stays the right ordinal. When b (ordinal
                // 2) goes from a, b, c, then c moves from 3 to 2.
                handle.Exec("DELETE FROM " + s + "._tsql_columns WHERE table_id = " + id +
                            " AND ordinal = " + std::to_string(column + 1) + "; UPDATE " + s +
                            "._tsql_columns SET ordinal = ordinal - 1 WHERE table_id = " + id + " AND ordinal > " +
                            std::to_string(column + 1));
                catalogue.Touch(table->database);
            }
            break;
        }
        case A::AlterColumn: {
            const auto& column = alter.columns.front();
            const int index = table->FindColumn(column.name);
            if (index < 0)
                throw Error(4924, "Column '" + column.name + "' does not exist in table '" + table->name + "'.");
            const ColumnInfo& old = table->columns[index];
            // Leaving out NULL and NOT NULL means nullable here, so a NOT NULL column altered
            // without either starts to allow nulls.
            const bool nullable = column.nullable.value_or(true);
            // Only the catalogue's description is changed below, and the stored rows are not
            // rewritten, so the old contents must still read correctly under the new type. That
            // rules out another storage type and another scale: 1250 units are 12.50 at scale 2
            // but would read as 1.250 at scale 3. Going from nullable to NOT NULL is refused too.
            if (StorageTypeOf(old.type) != StorageTypeOf(column.type) ||
                (IsExactNumber(old.type.kind) && !IsInteger(old.type.kind) && old.type.scale != column.type.scale) ||
                (old.nullable && !nullable))
                throw Error(msg::NotSupported,
                            "This change of column '" + column.name + "' is not supported by this server.");
            // A shorter limit is allowed when the longest text still fits: ten characters pass for
            // a length of 10, eleven do not. On an empty table, or one with just NULLs, max gives
            // NULL and the check is passed over. A column of MaxLength has no limit to test.
            if (IsText(column.type.kind) && column.type.length != MaxLength) {
                Statement longest(handle.Db(), "SELECT max(length(" + QuoteName(old.name) + ")) FROM " + target);
                if (longest.Step() && !longest.IsNull(0) && longest.Int(0) > column.type.length)
                    throw Error(msg::Truncated, "String or binary data would be truncated.");
            }
            Statement update(handle.Db(), "UPDATE " + QuoteName(table->storageSchema) +
                                              "._tsql_columns SET type = ?, length = ?, precision = ?, scale = ?, "
                                              "nullable = ? WHERE table_id = ? AND ordinal = ?");
            std::string typeName = TypeText(column.type);
            // The catalogue keeps length, precision and scale in columns of their own, so anything
            // from the first bracket on is cut from the type's text.
            if (const auto paren = typeName.find('('); paren != std::string::npos)
                typeName.resize(paren);
            update.Bind(1, typeName);
            update.Bind(2, static_cast<std::int64_t>(column.type.length));
            update.Bind(3, static_cast<std::int64_t>(column.type.precision));
            update.Bind(4, static_cast<std::int64_t>(column.type.scale));
            update.Bind(5, static_cast<std::int64_t>(nullable));
            update.Bind(6, tableId());
            update.Bind(7, static_cast<std::int64_t>(index + 1));
            update.Step();
            catalogue.Touch(table->database);
            break;
        }
        case A::CheckConstraints: break;
        }
        scope.Commit();
        break;
    }
    default: throw Error(msg::NotSupported, "This statement is not supported by this server.");
    }
    // Reached when the statement has succeeded; an error leaves by an exception and passes this
    // line by.
    session_.lastError = 0;
}

// SQLite cannot add or drop a foreign key of a table in place, so the table is made again with its rows, its
// other keys and indexes: the rows are checked against a new key as they are copied.
void Executor::RebuildForeignKeys(const TableInfo& table, const ast::ConstraintDef* added, const std::string& dropped)
{
    if (table.temporary)
        return; // foreign keys on temporary tables are not enforced, as on the server
    auto& connection = Connection();
    auto& handle = connection.handle;
    auto& catalogue = connection.catalogue;
    const DatabaseObjects& objects = catalogue.Load(table.database);
    // The old table is dropped in the course of the rebuild, which would leave a key in another
    // table without its target for a while. Such a table is refused before anything is changed; a
    // reference from the table to itself is passed over here.
    for (const auto& [name, other] : objects.tables) {
        if (name == UpperAscii(table.name))
            continue;
        for (const auto& key : other->foreignKeys)
            if (EqualsNoCase(key.refTable, table.name))
                throw Error(msg::NotSupported, "The foreign keys of '" + table.name +
                                                   "' cannot be changed while another table refers to it.");
    }
    const std::string schema = table.storageSchema;
    const std::int64_t tableId = objects.tableIds.at(UpperAscii(table.name));
    // A copy taken at the start, because the indexes vanish with the old table and are made again
    // from this list.
    const std::vector<IndexInfo> indexes = objects.indexes;

    // The foreign keys SQLite holds now, by their position, with their actions.
    struct Clause {
        std::vector<std::string> from, to;
        std::string table, onUpdate, onDelete;
    };
    // The clauses are read back from SQLite because the catalogue's own list has names, columns
    // and target, but not the ON DELETE and ON UPDATE actions.
    std::map<std::int64_t, Clause> clauses;
    {
        Statement list(handle.Db(), "PRAGMA " + QuoteName(schema) + ".foreign_key_list(" + QuoteText(table.name) + ")");
        while (list.Step()) {
            Clause& clause = clauses[list.Int(0)];
            clause.table = list.Text(2);
            clause.from.push_back(list.Text(3));
            clause.to.push_back(list.Text(4));
            clause.onUpdate = list.Text(5);
            clause.onDelete = list.Text(6);
        }
    }
    std::vector<ForeignKeyInfo> keys = table.foreignKeys;
    if (!dropped.empty()) {
        // The name must be one of this table's foreign keys: the result is used without a test for
        // "not found", and DropConstraints makes sure of it before calling.
        const auto gone = std::find_if(keys.begin(), keys.end(),
                                       [&](const ForeignKeyInfo& key) { return EqualsNoCase(key.name, dropped); });
        // The clauses carry no constraint names, so the one to drop is recognised by its target
        // table and its columns in order. The sizes are compared first, which keeps the index
        // below within both lists. One clause is removed and the loop ends, so a second key of the
        // same shape keeps its own.
        for (auto it = clauses.begin(); it != clauses.end(); ++it) {
            bool same =
                EqualsNoCase(it->second.table, gone->refTable) && it->second.from.size() == gone->columns.size();
            for (std::size_t i = 0; same && i < gone->columns.size(); ++i)
                same = EqualsNoCase(it->second.from[i], gone->columns[i]);
            if (same) {
                clauses.erase(it);
                break;
            }
        }
        keys.erase(gone);
    }
    std::string foreign;
    auto list = [](const std::vector<std::string>& names) {
        std::string text;
        for (const auto& name : names)
            text += (text.empty() ? "" : ", ") + QuoteName(name);
        return text;
    };
    for (const auto& [id, clause] : clauses)
        foreign += ", FOREIGN KEY (" + list(clause.from) + ") REFERENCES " + QuoteName(clause.table) + " (" +
                   list(clause.to) + ") ON DELETE " + clause.onDelete + " ON UPDATE " + clause.onUpdate;
    std::string newName;
    if (added) {
        if (!added->refTable.database.empty() && !EqualsNoCase(added->refTable.database, table.database))
            throw Error(1763, "Cross-database foreign key references are not supported.");
        // A key to the table itself takes the description passed in, and any other target must be
        // in the catalogue of the same database.
        const bool self = EqualsNoCase(added->refTable.name, table.name);
        const auto parent = objects.tables.find(UpperAscii(added->refTable.name));
        if (!self && parent == objects.tables.end())
            throw Error(1767, "Foreign key references invalid table '" + added->refTable.name + "'.");
        const TableInfo& parentTable = self ? table : *parent->second;
        std::vector<std::string> refColumns = added->refColumns;
        // REFERENCES without columns means the primary key of the target. If the target has none,
        // the list stays empty and the comparison of sizes below refuses the key.
        if (refColumns.empty())
            for (const auto& key : parentTable.keys)
                if (key.primary)
                    refColumns = key.columns;
        if (refColumns.size() != added->columns.size())
            throw Error(1776, "There are no primary or candidate keys in the referenced table '" +
                                  added->refTable.name + "' that match the referencing column list.");
        for (const auto& column : added->columns)
            if (table.FindColumn(column) < 0)
                throw Error(1769, "Foreign key refers to invalid column '" + column + "'.");
        // A key without a name gets one from the table and a counter that the whole connection
        // shares, such as FK__Orders__7. The name is still checked against the existing objects,
        // as one given by hand is.
        newName = added->name.empty() ? "FK__" + table.name + "__" + std::to_string(++connection.serial) : added->name;
        if (objects.objects.count(UpperAscii(newName)))
            throw Error(msg::ObjectExists, "There is already an object named '" + newName + "' in the database.");
        foreign += ", FOREIGN KEY (" + list(added->columns) + ") REFERENCES " + QuoteName(parentTable.storageName) +
                   " (" + list(refColumns) + ") ON DELETE " + ActionText(added->onDelete) + " ON UPDATE " +
                   ActionText(added->onUpdate);
        keys.push_back(ForeignKeyInfo{newName, added->columns, table.database, parentTable.name, refColumns});
    }

    std::string columns, names;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const auto& column = table.columns[i];
        columns += (i ? ", " : "") + QuoteName(column.name) + " " + StorageTypeOf(column.type) +
                   (column.nullable ? "" : " NOT NULL");
        // The same list of names serves both INSERT and SELECT, so each value is copied to its own
        // column whatever the order.
        names += (i ? ", " : "") + QuoteName(column.name);
    }
    // The new table is built beside the old one under a name of its own, Orders$rebuild for
    // Orders, because the old rows are needed until the copy is done.
    const std::string building = table.storageName + "$rebuild";
    handle.Exec("CREATE TABLE " + Qualified(schema, building) + " (" + columns + foreign + ")");
    handle.Exec("INSERT INTO " + Qualified(schema, building) + " (" + names + ") SELECT " + names + " FROM " +
                Qualified(schema, table.storageName));
    // The order from here matters: the rows have been copied, the old table goes, and then the new
    // one can take its name. The indexes come last, as their storage names are free only once the
    // old table is gone.
    connection.captures.erase(UpperAscii(schema) + "." + UpperAscii(table.name));
    handle.Exec("DROP TABLE " + Qualified(schema, table.storageName));
    handle.Exec("ALTER TABLE " + Qualified(schema, building) + " RENAME TO " + QuoteName(table.storageName));
    for (const auto& index : indexes) {
        if (index.table != UpperAscii(table.name))
            continue;
        // IX is the one kind that allows repeated values; the indexes of PK, UQ and UX are made
        // unique again.
        const bool unique = index.kind != "IX";
        handle.Exec(std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " +
                    Qualified(schema, index.storageName) + " ON " + QuoteName(table.storageName) + " (" +
                    list(index.columns) + ")");
    }

    // The catalogue: the table's list of foreign keys, and each key as an object of its own.
    std::string text;
    // One line for each key, with four fields parted by tabs: name, columns, target table, target
    // columns. CreateTable writes the same form, so a change here has to be made there too.
    for (const auto& key : keys)
        text +=
            key.name + "\t" + JoinNames(key.columns) + "\t" + key.refTable + "\t" + JoinNames(key.refColumns) + "\n";
    Statement update(handle.Db(), "UPDATE " + QuoteName(schema) + "._tsql_objects SET definition = ? WHERE id = ?");
    update.Bind(1, text);
    update.Bind(2, tableId);
    update.Step();
    catalogue.Touch(table.database);
    // The text above lists the key with its table; this gives it an object of its own as well, so
    // that its name counts as taken.
    if (!newName.empty())
        catalogue.AddObject(table.database, newName, object_type::ForeignKey, tableId, "");
    if (!dropped.empty()) {
        // Loaded again after Touch, so that the id is looked up in the present state of the
        // catalogue.
        const auto& now = catalogue.Load(table.database);
        const auto object = now.objects.find(UpperAscii(dropped));
        if (object != now.objects.end())
            catalogue.RemoveObject(table.database, object->second.id);
    }
}

// A CHECK constraint is kept as its condition and tested on the rows each write leaves (see triggers.cpp); the
// rows already there must pass it when it is added.
void Executor::AddCheck(const TableInfo& table, const ast::ConstraintDef& constraint)
{
    auto& connection = Connection();
    const std::string name =
        !constraint.name.empty() ? constraint.name : "CK__" + table.name + "__" + std::to_string(++connection.serial);
    const auto& objects = connection.catalogue.Load(table.database);
    if (objects.objects.count(UpperAscii(name)))
        throw Error(msg::ObjectExists, "There is already an object named '" + name + "' in the database.");
    const std::int64_t tableId = objects.tableIds.at(UpperAscii(table.name));
    // Counts the rows for which the condition is false. A condition that comes out unknown stays
    // unknown under NOT and is not counted, so of the prices 5, -1 and NULL, CHECK (Price > 0)
    // finds one failing row. The brackets keep NOT over the whole condition when it contains OR.
    const ast::Batch probe = Parse("SELECT COUNT(*) FROM " + QuoteName(table.database) + ".." + QuoteName(table.name) +
                                   " WHERE NOT (" + constraint.exprText + ")");
    const Value failing = RunCountQuery(*probe.statements.front(), table.database, nullptr);
    if (const auto* count = std::get_if<std::int64_t>(&failing); count && *count > 0)
        throw Error(msg::ForeignKey, "The ALTER TABLE statement conflicted with the CHECK constraint \"" + name +
                                         "\". The conflict occurred in database \"" + table.database +
                                         "\", table \"dbo." + table.name + "\".");
    // Stored after the rows have passed, with the bare condition as its text and the table as its
    // parent.
    connection.catalogue.AddObject(table.database, name, object_type::Check, tableId, constraint.exprText);
}

// A primary key or unique constraint as a unique index named after it.
void Executor::AddKey(const TableInfo& table, const ast::ConstraintDef& constraint)
{
    auto& connection = Connection();
    const bool primary = constraint.kind == ast::ConstraintKind::PrimaryKey;
    // Constraints of other kinds are passed over without an error, so a caller may hand over a
    // column's constraints without sorting them first.
    if (constraint.kind != ast::ConstraintKind::PrimaryKey && constraint.kind != ast::ConstraintKind::Unique)
        return;
    // The test reads the description passed in, so callers that add several keys must pass a fresh
    // one each time, or a second primary key would not be noticed here.
    if (primary)
        for (const auto& key : table.keys)
            if (key.primary)
                throw Error(msg::PrimaryKeyExists,
                            "Table '" + table.name + "' already has a primary key defined on it.");
    std::string columns;
    for (const auto& name : constraint.columns) {
        const int column = table.FindColumn(name);
        if (column < 0)
            throw Error(1911, "Column name '" + name + "' does not exist in the target table or view.");
        // A primary key needs columns that are already NOT NULL. CreateTable makes the columns of
        // a primary key so when the statement says nothing about nulls; an explicit NULL ends
        // here.
        if (primary && table.columns[column].nullable)
            throw Error(8111, "Cannot define PRIMARY KEY constraint on nullable column in table '" + table.name + "'.");
        columns += (columns.empty() ? "" : ", ") + QuoteName(table.columns[column].name);
    }
    const std::string name = !constraint.name.empty() ? constraint.name
                                                      : std::string(primary ? "PK__" : "UQ__") + table.name + "__" +
                                                            std::to_string(++connection.serial);
    const std::string storage = table.storageName + "$" + name;
    // For a permanent table the object comes first, because its id is handed to AddIndex and ties
    // the index to its constraint. A temporary table has just the SQLite index.
    if (!table.temporary) {
        if (connection.catalogue.Load(table.database).objects.count(UpperAscii(name)))
            throw Error(msg::ObjectExists, "There is already an object named '" + name + "' in the database.");
        const std::int64_t tableId = connection.catalogue.Load(table.database).tableIds.at(UpperAscii(table.name));
        const std::int64_t id = connection.catalogue.AddObject(
            table.database, name, primary ? object_type::PrimaryKey : object_type::Unique, tableId, "");
        connection.catalogue.AddIndex(
            table.database, tableId,
            IndexInfo{name, UpperAscii(table.name), primary ? "PK" : "UQ", constraint.columns, storage}, id);
    }
    // Making the index is also the test of the rows already there: two equal keys fail here, after
    // the catalogue was written, and the throw leaves the caller's scope uncommitted.
    try {
        connection.handle.Exec("CREATE UNIQUE INDEX " + Qualified(table.storageSchema, storage) + " ON " +
                               QuoteName(table.storageName) + " (" + columns + ")");
    } catch (const Error& error) {
        if (error.Number() == msg::DuplicateKey)
            throw Error(1505, "The CREATE UNIQUE INDEX statement terminated because a duplicate key was found for "
                              "the object name '" +
                                  table.name + "'.");
        throw;
    }
}

// Serves CREATE TABLE and SELECT INTO; with fromQuery set, the columns come from the query and the
// statement supplies the name. The SQLite text must be complete, foreign keys included, before it
// runs, since SQLite cannot add them afterwards. Next a kept # table is tried, then the table is
// made and recorded, and keys and checks follow, as they need a table to work on.
void Executor::CreateTable(const ast::CreateTableStatement& create, const std::vector<ResultColumn>* fromQuery,
                           std::optional<std::pair<std::int64_t, std::int64_t>> identityStep)
{
    auto& connection = Connection();
    auto& catalogue = connection.catalogue;
    auto& handle = connection.handle;
    const bool temporary = create.name.IsTemporary();
    const std::string upper = UpperAscii(create.name.name);

    auto table = std::make_shared<TableInfo>();
    table->name = create.name.name;
    table->temporary = temporary;
    // These point into the statement, which outlives the call. Keys written on a column are built
    // as new definitions in primaryFromColumns, because they have to be given their column first.
    std::vector<ast::ConstraintDef const*> keys;
    std::vector<ast::ConstraintDef const*> checks;
    std::vector<ast::ConstraintDef> primaryFromColumns;
    std::vector<std::string> foreignKeys;

    // The columns, from the statement or from the query of SELECT INTO.
    std::vector<std::pair<ColumnInfo, std::pair<std::int64_t, std::int64_t>>> columns;
    if (fromQuery) {
        for (const auto& result : *fromQuery) {
            if (result.name.empty())
                throw Error(1038, "An object or column name is missing or empty. For SELECT INTO statements, verify "
                                  "each column has a name.");
            ColumnInfo column;
            column.name = result.name;
            // A column that is a bare NULL in the query has no type of its own and becomes an int.
            column.type = result.type.kind == TypeKind::Null ? IntType() : result.type;
            column.nullable = result.nullable && !result.identity;
            column.identity = result.identity;
            // An identity column taken over from a query keeps the seed and step handed in;
            // without them it starts at 1 and goes up by 1.
            columns.push_back({column, result.identity && identityStep ? *identityStep
                                                                       : std::pair<std::int64_t, std::int64_t>{1, 1}});
        }
    } else {
        for (const auto& def : create.columns) {
            if (def.computed)
                throw Error(msg::NotSupported, "Computed columns are not supported by this server.");
            ColumnInfo column;
            column.name = def.name;
            column.type = def.type;
            column.identity = def.identity;
            bool inPrimary = false;
            for (const auto& constraint : def.constraints)
                inPrimary |= constraint.kind == ast::ConstraintKind::PrimaryKey;
            // A primary key may stand on the column or at the end of the statement, and both have
            // to be known before the column's nullability is settled just below.
            for (const auto& constraint : create.constraints)
                if (constraint.kind == ast::ConstraintKind::PrimaryKey)
                    for (const auto& name : constraint.columns)
                        inPrimary |= EqualsNoCase(name, def.name);
            // A NULL or NOT NULL in the statement wins. Without one the column allows nulls,
            // unless it is the identity or part of the primary key.
            column.nullable = def.nullable.value_or(!(def.identity || inPrimary));
            column.defaultSql = StoredDefault(def.defaultText);
            columns.push_back({column, {def.identitySeed, def.identityIncrement}});
        }
    }
    if (columns.empty())
        throw Error(msg::IncorrectSyntax, "A table needs at least one column.", 15);
    // Compares each column with those before it, without regard to case, so Id and ID in one table
    // are refused.
    for (std::size_t i = 0; i < columns.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (EqualsNoCase(columns[i].first.name, columns[j].first.name))
                throw Error(msg::ColumnExists, "Column names in each table must be unique. Column name '" +
                                                   columns[i].first.name + "' in table '" + table->name +
                                                   "' is specified more than once.");
    int identityCount = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].first.identity) {
            if (++identityCount > 1)
                throw Error(2744, "Multiple identity columns specified for table '" + table->name +
                                      "'. Only one identity column per table is allowed.");
            // The position counts from 0 here, unlike the ordinals in the catalogue.
            table->identity = IdentityInfo{static_cast<int>(i), columns[i].second.first, columns[i].second.second};
        }
        table->columns.push_back(columns[i].first);
    }

    std::string database;
    if (temporary) {
        auto& tables = upper.starts_with("##") ? connection.globalTemp : session_.tempTables;
        // A procedure or trigger may make a # table of a name that its caller already has: its own hides the
        // caller's until it ends.
        const auto& own = Top().tempTables;
        // True when the session has a # table of this name that the current frame did not make
        // itself. A second CREATE TABLE in the same frame is therefore still an error.
        const bool outer = tables.count(upper) && !upper.starts_with("##") && frames_.size() > 1 &&
                           std::find(own.begin(), own.end(), upper) == own.end();
        if (tables.count(upper) && !outer)
            throw Error(msg::ObjectExists,
                        "There is already an object named '" + create.name.name + "' in the database.");
        table->storageSchema = "temp";
        // The session number keeps equal names of different sessions apart in the one temp schema:
        // #X in session 52 is stored as t52_#X. A table that hides its caller's needs a second
        // name beside it and gets the counter too, as in t52_8_#X.
        table->storageName =
            upper.starts_with("##") ? upper
            : outer ? "t" + std::to_string(session_.spid) + "_" + std::to_string(++connection.serial) + "_" + upper
                    : "t" + std::to_string(session_.spid) + "_" + upper;
        if (outer) {
            // The caller's table is put aside in the frame before its entry is erased, so that it
            // can be found again when the frame ends. In SQLite it stays as it is under its own
            // storage name.
            Top().hiddenTempTables[upper] = tables.at(upper);
            tables.erase(upper);
        }
        table->identityValueSql = std::string(engine_sql::NextIdentity) + "('', " + QuoteText(create.name.name) + ")";
    } else {
        database = ResolveDatabase(create.name.database);
        if (database.empty())
            throw Error(2760, "No database is in use: objects are created in a database (USE one first).");
        const auto& objects = catalogue.Load(database);
        // From here on the catalogue's spelling of the database is used instead of the one typed.
        database = objects.name;
        if (objects.objects.count(upper))
            throw Error(msg::ObjectExists,
                        "There is already an object named '" + create.name.name + "' in the database.");
        table->database = database;
        table->storageSchema = objects.schema;
        table->storageName = create.name.name;
    }

    // The SQLite table: storage types, NOT NULL, and foreign keys (within the same database file).
    std::string sql = "CREATE TABLE " + Qualified(table->storageSchema, table->storageName) + " (";
    for (std::size_t i = 0; i < table->columns.size(); ++i) {
        const auto& column = table->columns[i];
        sql += (i ? ", " : "") + QuoteName(column.name) + " " + StorageTypeOf(column.type);
        if (!column.nullable)
            sql += " NOT NULL";
    }
    // Adds one foreign key in three places: to the CREATE TABLE text, to the table's description,
    // and to the list of names that become objects once the table has an id. It must be called
    // before the closing bracket is put on the text.
    auto addForeignKey = [&](const ast::ConstraintDef& constraint, const std::vector<std::string>& keyColumns) {
        if (temporary)
            return; // as the server does: foreign keys on temporary tables are not enforced
        if (!constraint.refTable.database.empty() && !EqualsNoCase(constraint.refTable.database, database))
            throw Error(1763, "Cross-database foreign key references are not supported.");
        const auto& objects = catalogue.Load(database);
        // A key to the table being made cannot be found in the catalogue yet, so its own
        // half-built description stands in for the parent.
        const bool self = EqualsNoCase(constraint.refTable.name, table->name);
        const auto parent = objects.tables.find(UpperAscii(constraint.refTable.name));
        if (!self && parent == objects.tables.end())
            throw Error(1767, "Foreign key references invalid table '" + constraint.refTable.name + "'.");
        const TableInfo& parentTable = self ? *table : *parent->second;
        std::vector<std::string> refColumns = constraint.refColumns;
        if (refColumns.empty())
            for (const auto& key : parentTable.keys)
                if (key.primary)
                    refColumns = key.columns;
        // This also catches a target without a primary key when no columns were named, as the list
        // is then empty.
        if (refColumns.size() != keyColumns.size())
            throw Error(1776, "There are no primary or candidate keys in the referenced table '" +
                                  constraint.refTable.name + "' that match the referencing column list.");
        std::string local, remote;
        for (std::size_t i = 0; i < keyColumns.size(); ++i) {
            local += (i ? ", " : "") + QuoteName(keyColumns[i]);
            remote += (i ? ", " : "") + QuoteName(refColumns[i]);
        }
        sql += ", FOREIGN KEY (" + local + ") REFERENCES " + QuoteName(parentTable.storageName) + " (" + remote +
               ") ON DELETE " + ActionText(constraint.onDelete) + " ON UPDATE " + ActionText(constraint.onUpdate);
        const std::string name = constraint.name.empty()
                                     ? "FK__" + table->name + "__" + std::to_string(++connection.serial)
                                     : constraint.name;
        table->foreignKeys.push_back(ForeignKeyInfo{name, keyColumns, database, parentTable.name, refColumns});
        foreignKeys.push_back(name);
    };
    if (!fromQuery) {
        for (const auto& def : create.columns) {
            for (const auto& constraint : def.constraints) {
                if (constraint.kind == ast::ConstraintKind::ForeignKey)
                    addForeignKey(constraint, {def.name});
                else if (constraint.kind == ast::ConstraintKind::Check)
                    checks.push_back(&constraint);
                else if (constraint.kind == ast::ConstraintKind::PrimaryKey ||
                         constraint.kind == ast::ConstraintKind::Unique) {
                    ast::ConstraintDef key;
                    key.name = constraint.name;
                    key.kind = constraint.kind;
                    key.columns = {def.name};
                    primaryFromColumns.push_back(std::move(key));
                }
            }
        }
        for (const auto& constraint : create.constraints) {
            if (constraint.kind == ast::ConstraintKind::ForeignKey)
                addForeignKey(constraint, constraint.columns);
            else if (constraint.kind == ast::ConstraintKind::Check)
                checks.push_back(&constraint);
            else if (constraint.kind == ast::ConstraintKind::PrimaryKey ||
                     constraint.kind == ast::ConstraintKind::Unique)
                keys.push_back(&constraint);
        }
    }
    sql += ")";

    // A # table made again as it was made before is taken, emptied, from those kept.
    std::string recipe;
    // A table that hides its caller's has the counter in its storage name, which would not come up
    // again, so keeping it would gain nothing. Tables with ## are left out as well.
    const bool keepable = temporary && !upper.starts_with("##") &&
                          table->storageName == "t" + std::to_string(session_.spid) + "_" + upper;
    if (keepable) {
        recipe = sql;
        // The keys are not part of the SQL text, because they are made afterwards as indexes, so
        // their kind and columns are added here. Without them, two tables that differ only in a
        // key would have the same recipe.
        for (const auto& key : primaryFromColumns)
            recipe += "|" + std::to_string(static_cast<int>(key.kind)) + ":" + JoinNames(key.columns);
        for (const auto* key : keys)
            recipe += "|" + std::to_string(static_cast<int>(key->kind)) + ":" + JoinNames(key->columns);
        // An empty recipe means "do not reuse", and a table with a CHECK gets one.
        if (!checks.empty())
            recipe.clear();
    }
    StatementScope scope(handle);
    // The entry is taken out of the map first, since it ends here either way: the table is put
    // back into use or it is dropped to free the name.
    if (const auto kept = session_.keptTemp.find(table->storageName); kept != session_.keptTemp.end()) {
        SessionData::KeptTemp taken = std::move(kept->second);
        session_.keptTemp.erase(kept);
        // Reuse needs the very same text, down to the order of the columns. Any difference sends
        // the table to the DROP below.
        bool usable = !recipe.empty() && taken.recipe == recipe;
        if (usable && taken.rollbacks != handle.Rollbacks()) {
            // A rollback may have taken the table away, or given it back rows.
            Statement present(handle.Db(), "SELECT 1 FROM temp.sqlite_master WHERE type = 'table' AND name = ?");
            present.Bind(1, table->storageName);
            usable = present.Step();
            if (usable)
                handle.Exec("DELETE FROM " + Qualified(table->storageSchema, table->storageName));
        }
        if (usable) {
            connection.markReused.Bind(1, table->storageName);
            connection.markReused.Step();
            connection.markReused.Reset();
            session_.reusedTemp.insert(table->storageName);
            // From here the session is set up as if the table had just been made: recipe, name,
            // frame and identity. The description kept with the table is used rather than the new
            // one, as it already has the table's keys. The identity starts again from its seed.
            session_.tempRecipes[table->storageName] = recipe;
            session_.tempTables[upper] = taken.table;
            Top().tempTables.push_back(upper);
            if (taken.table->identity)
                session_.tempIdentity[upper] = StoredCatalogue::IdentityState{
                    taken.table->identity->seed, taken.table->identity->increment, taken.table->identity->seed, false};
            scope.Commit();
            session_.lastError = 0;
            return;
        }
        // A table with another definition stands in the way of the name. IF EXISTS is needed
        // because a rollback may already have taken it away.
        handle.Exec("DROP TABLE IF EXISTS " + Qualified(table->storageSchema, table->storageName));
    }
    handle.Exec(sql);
    if (keepable && !recipe.empty())
        session_.tempRecipes[table->storageName] = recipe;
    if (temporary) {
        auto& tables = upper.starts_with("##") ? connection.globalTemp : session_.tempTables;
        tables[upper] = table;
        // The frame notes the # tables it made, which is how the test above tells its own from the
        // caller's. A ## table belongs to no frame.
        if (!upper.starts_with("##"))
            Top().tempTables.push_back(upper);
        if (table->identity)
            session_.tempIdentity[upper] = StoredCatalogue::IdentityState{
                table->identity->seed, table->identity->increment, table->identity->seed, false};
    } else {
        // The object comes first because its id is what the columns, the identity and the foreign
        // keys are recorded under.
        const std::int64_t id = catalogue.AddObject(database, table->name, object_type::Table, 0, "");
        catalogue.AddColumns(database, id, table->columns, 1);
        if (table->identity)
            catalogue.SetIdentity(database, id, *table->identity);
        for (const auto& name : foreignKeys)
            catalogue.AddObject(database, name, object_type::ForeignKey, id, "");
        if (!table->foreignKeys.empty()) {
            // The foreign keys themselves are in the SQLite table; the catalogue keeps them by name for the
            // messages and for DROP TABLE's check.
            std::string text;
            for (const auto& key : table->foreignKeys)
                text += key.name + "\t" + JoinNames(key.columns) + "\t" + key.refTable + "\t" +
                        JoinNames(key.refColumns) + "\n";
            Statement update(handle.Db(), "UPDATE " + QuoteName(table->storageSchema) +
                                              "._tsql_objects SET definition = ? WHERE id = ?");
            update.Bind(1, text);
            update.Bind(2, id);
            update.Step();
            catalogue.Touch(database);
        }
    }
    for (const auto& key : primaryFromColumns) {
        // A permanent table is read from the catalogue again for each key, so that AddKey sees the
        // keys made just before and can refuse a second primary key.
        const auto made = temporary ? table : catalog_->FindTable(ObjectName{database, "", table->name});
        AddKey(*made, key);
    }
    for (const auto* key : keys) {
        const auto current = temporary ? table : catalog_->FindTable(ObjectName{database, "", table->name});
        AddKey(*current, *key);
        // A temporary table has no catalogue entry to be read again, so the primary key is noted
        // in its description by hand.
        if (temporary && key->kind == ast::ConstraintKind::PrimaryKey)
            table->keys.push_back(KeyInfo{key->name, true, key->columns});
    }
    if (!checks.empty() && temporary)
        throw Error(msg::NotSupported, "CHECK constraints on temporary tables are not supported by this server.");
    // The table is still empty, so no row can fail. The condition is compiled all the same, and
    // one that names an unknown column stops the statement before the Commit.
    for (const auto* check : checks)
        AddCheck(*catalog_->FindTable(ObjectName{database, "", table->name}), *check);
    scope.Commit();
    session_.lastError = 0;
}

} // namespace tsql
