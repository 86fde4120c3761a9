// The catalogue as a session sees it: its databases, its temporary tables, the rows of a running trigger and the
// server's own tables.
#include "tsql/engine.h"
#include "tsql/error.h"
#include "tsql/lexer.h"

namespace tsql {

namespace {

// Resolves database, table, view and routine names for the executor. Names of permanent objects go
// through Load, which fetches the database's catalogue from the connection and notes its
// generation with the executor; temporary tables and trigger rows are noted through NoteTable
// instead. The server's own tables come from a fixed list and are described afresh at each lookup.
// The catalogue keeps no state but a reference to the executor, so the executor must outlive it.
ColumnInfo SystemColumn(std::string name, SqlType type)
{
    ColumnInfo column;
    column.name = std::move(name);
    column.type = type;
    return column;
}

// The server's own tables: their columns, and the SQLite view of the catalogue that shows them.
struct SystemTable {
    const char* schema; // "" for none
    const char* name;
    // Joined at lookup with the storage schema of the database asked for, so one entry serves all
    // databases.
    const char* storage;
    // A function rather than a finished list, so the columns are built when a lookup matches the
    // entry.
    std::vector<ColumnInfo> (*columns)();
};

std::vector<ColumnInfo> SysObjectsColumns()
{
    return {SystemColumn("name", NVarCharType(128)),
            SystemColumn("id", IntType()),
            SystemColumn("xtype", SqlType{TypeKind::Char, 2}),
            SystemColumn("type", SqlType{TypeKind::Char, 2}),
            SystemColumn("parent_obj", IntType()),
            SystemColumn("uid", SqlType{TypeKind::SmallInt, 2, 5}),
            SystemColumn("crdate", DateTimeType()),
            SystemColumn("status", IntType())};
}

std::vector<ColumnInfo> TablesColumns()
{
    return {SystemColumn("TABLE_CATALOG", NVarCharType(128)), SystemColumn("TABLE_SCHEMA", NVarCharType(128)),
            SystemColumn("TABLE_NAME", NVarCharType(128)), SystemColumn("TABLE_TYPE", VarCharType(10))};
}

std::vector<ColumnInfo> ColumnsColumns()
{
    return {SystemColumn("TABLE_CATALOG", NVarCharType(128)),
            SystemColumn("TABLE_SCHEMA", NVarCharType(128)),
            SystemColumn("TABLE_NAME", NVarCharType(128)),
            SystemColumn("COLUMN_NAME", NVarCharType(128)),
            SystemColumn("ORDINAL_POSITION", IntType()),
            SystemColumn("COLUMN_DEFAULT", NVarCharType(4000)),
            SystemColumn("IS_NULLABLE", VarCharType(3)),
            SystemColumn("DATA_TYPE", NVarCharType(128)),
            SystemColumn("CHARACTER_MAXIMUM_LENGTH", IntType()),
            SystemColumn("NUMERIC_PRECISION", IntType()),
            SystemColumn("NUMERIC_SCALE", IntType())};
}

// Names stand in upper case because FindTable compares them by plain equality with an upper-cased
// name. SYSOBJECTS is listed twice so that it matches both bare and as dbo.sysobjects; a bare
// TABLES matches nothing here and goes on to the user's tables.
const SystemTable systemTables[] = {
    {"", "SYSOBJECTS", "_tsql_sysobjects", SysObjectsColumns},
    {"DBO", "SYSOBJECTS", "_tsql_sysobjects", SysObjectsColumns},
    {"INFORMATION_SCHEMA", "TABLES", "_tsql_tables", TablesColumns},
    {"INFORMATION_SCHEMA", "COLUMNS", "_tsql_info_columns", ColumnsColumns},
};

class SessionCatalog final : public Catalog {
public:
    explicit SessionCatalog(Executor& executor) : executor_(executor) {}

    std::optional<std::string> FindDatabase(std::string_view name) const override
    {
        // Answered before the handle is asked, and without a note for the plan.
        if (EqualsNoCase(name, "tempdb"))
            return std::string("tempdb");
        auto& connection = executor_.Connection();
        if (!connection.handle.DatabaseExists(name)) {
            // A miss is noted too, as generation 0, so the plan's record shows that it was
            // compiled while this database was absent.
            executor_.NoteDatabase(UpperAscii(name), 0);
            return std::nullopt;
        }
        // Gives the name as the catalogue spells it, not as the caller wrote it.
        return Load(name).name;
    }

    std::string CurrentDatabase() const override { return executor_.Top().database; }

    // The first match wins: global temporary, session temporary, trigger rows, the server's own
    // tables, then the user's tables. Gives null when nothing matches.
    std::shared_ptr<const TableInfo> FindTable(const ObjectName& name) const override
    {
        auto& session = executor_.Session();
        const std::string upper = UpperAscii(name.name);
        // Has to come before the test for a single #, which a name such as ##T would pass as well.
        if (upper.starts_with("##")) {
            const auto& global = executor_.Connection().globalTemp;
            const auto it = global.find(upper);
            executor_.NoteTable(upper, it == global.end() ? nullptr : it->second);
            return it == global.end() ? nullptr : it->second;
        }
        if (upper.starts_with("#")) {
            const auto it = session.tempTables.find(upper);
            executor_.NoteTable(upper, it == session.tempTables.end() ? nullptr : it->second);
            if (it == session.tempTables.end())
                return nullptr;
            return WithIdentityInsert(it->second, "TEMPDB." + upper);
        }
        const Frame& frame = executor_.Top();
        // Noted even when the frame has no such rows (as null) or the name is qualified, since
        // what the word means depends on the frame and not on the database.
        if (upper == "INSERTED" || upper == "DELETED")
            executor_.NoteTable(upper, upper == "INSERTED" ? frame.inserted : frame.deleted);
        // With a schema, as in dbo.inserted, the name means an ordinary table and falls through.
        if ((name.database.empty() || EqualsNoCase(name.database, frame.database)) && name.schema.empty()) {
            if (upper == "INSERTED" && frame.inserted)
                return frame.inserted;
            if (upper == "DELETED" && frame.deleted)
                return frame.deleted;
        }
        const std::string database = name.database.empty() ? frame.database : name.database;
        if (database.empty() || EqualsNoCase(database, "master"))
            return nullptr;
        const std::string schema = UpperAscii(name.schema);
        for (const auto& system : systemTables) {
            if (schema == system.schema && upper == system.name) {
                const auto& objects = Load(database);
                auto table = std::make_shared<TableInfo>();
                table->database = objects.name;
                table->name = name.name;
                table->storageSchema = objects.schema;
                table->storageName = system.storage;
                table->columns = system.columns();
                // Makes Truncate refuse the table.
                table->readOnly = true;
                return table;
            }
        }
        const auto& objects = Load(database);
        // The key is the upper-cased name alone, so the schema written in the statement plays no
        // part in finding a user's table.
        const auto it = objects.tables.find(upper);
        if (it == objects.tables.end())
            return nullptr;
        return WithIdentityInsert(it->second, UpperAscii(objects.name) + "." + upper);
    }

    std::shared_ptr<const ViewInfo> FindView(const ObjectName& name) const override
    {
        const std::string database = name.database.empty() ? executor_.Top().database : name.database;
        if (database.empty() || name.name.starts_with('#'))
            return nullptr;
        const auto& objects = Load(database);
        const auto it = objects.views.find(UpperAscii(name.name));
        return it == objects.views.end() ? nullptr : it->second;
    }

    std::shared_ptr<const RoutineInfo> FindRoutine(const ObjectName& name) const override
    {
        const std::string database = name.database.empty() ? executor_.Top().database : name.database;
        if (database.empty())
            return nullptr;
        const auto& objects = Load(database);
        const auto it = objects.routines.find(UpperAscii(name.name));
        return it == objects.routines.end() ? nullptr : it->second;
    }

private:
    // The database's catalogue, noted for the plan being compiled.
    const DatabaseObjects& Load(std::string_view database) const
    {
        const DatabaseObjects& objects = executor_.Connection().catalogue.Load(database);
        // Noted at each lookup, so no caller can read a catalogue without the plan depending on
        // its generation.
        executor_.NoteDatabase(UpperAscii(database), objects.generation);
        return objects;
    }

    std::shared_ptr<const TableInfo> WithIdentityInsert(const std::shared_ptr<TableInfo>& table,
                                                        const std::string& key) const
    {
        // The key has the form RunSetOption builds, such as SALES.ORDERS or TEMPDB.#T; the two
        // must change together.
        if (executor_.Session().identityInsertTable != key)
            return table;
        // The flag goes on a copy because the entry is shared: set in place, it would stay on
        // after SET IDENTITY_INSERT OFF.
        auto copy = std::make_shared<TableInfo>(*table);
        copy->identityInsert = true;
        return copy;
    }

    Executor& executor_;
};

} // namespace

std::unique_ptr<Catalog> MakeSessionCatalog(Executor& executor)
{
    return std::make_unique<SessionCatalog>(executor);
}

} // namespace tsql
