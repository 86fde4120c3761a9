// What the binder may ask of the server's catalogue: databases, tables with their typed columns, views,
// routines, and the session's temporary tables, each with the place it is kept in SQLite.
#pragma once

#include "tsql/types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tsql {

struct ColumnInfo {
    std::string name; // as created
    SqlType type;
    bool nullable = true;
    bool identity = false;
    // The T-SQL text of the column's DEFAULT expression, as written ("(0)", "GETDATE()", "''"); empty when none.
    std::string defaultSql;
};

struct KeyInfo {
    std::string name;
    bool primary = false; // PRIMARY KEY, else UNIQUE
    std::vector<std::string> columns;
};

struct ForeignKeyInfo {
    std::string name;
    std::vector<std::string> columns;
    std::string refDatabase;
    std::string refTable;
    std::vector<std::string> refColumns;
};

struct IdentityInfo {
    int column = -1; // index into TableInfo::columns
    std::int64_t seed = 1;
    std::int64_t increment = 1;
};

// A table, a temporary table, or one of the server's own read-only tables (SYSOBJECTS, INFORMATION_SCHEMA.*),
// or inside a trigger the rows `inserted` and `deleted`.
struct TableInfo {
    std::string database; // the database's name as created; empty for temporary tables
    std::string name;     // "TBLSTHAR", "#WORK", "##SHARED", "inserted"
    // The generated SQL names it "<storageSchema>"."<storageName>" (both quoted with double quotes); its
    // columns go by their own names.
    std::string storageSchema;
    std::string storageName;
    std::vector<ColumnInfo> columns;
    std::optional<IdentityInfo> identity;
    std::vector<KeyInfo> keys;
    std::vector<ForeignKeyInfo> foreignKeys;
    bool temporary = false;
    bool readOnly = false; // the server's own tables and `inserted`/`deleted`
    // SET IDENTITY_INSERT is on for this table in the session: an INSERT may (and then must) name the
    // identity column.
    bool identityInsert = false;
    // What an INSERT writes into the identity column when it does not name it: an SQL expression that the
    // server registers, giving the next value and noting it for @@IDENTITY and SCOPE_IDENTITY.
    std::string identityValueSql;

    // The index of a column by name (ASCII case-insensitive), or -1.
    int FindColumn(std::string_view column) const;
};

struct ViewInfo {
    std::string database;
    std::string name;
    // The whole CREATE VIEW statement as written. Names inside it resolve in the view's own database.
    std::string definition;
};

enum class RoutineKind { Procedure, ScalarFunction, InlineTableFunction, TableFunction };

struct ParameterInfo {
    std::string name; // with its @
    SqlType type;
    bool output = false;
    // The T-SQL text of the default value; empty when the parameter has none and must be given.
    std::string defaultSql;
    bool hasDefault = false;
};

struct RoutineInfo {
    std::string database;
    std::string name;
    RoutineKind kind = RoutineKind::Procedure;
    // The whole CREATE PROCEDURE / CREATE FUNCTION statement as written. Names inside it resolve in the
    // routine's own database.
    std::string definition;

    // The parameters and the result type of a scalar function, read from the definition when first asked for:
    // reading every routine's text whenever a database is opened would cost more than the routines a session calls.
    const std::vector<ParameterInfo>& Parameters() const { return Header().parameters; }
    const SqlType& ReturnType() const { return Header().returnType; }

private:
    struct HeaderInfo {
        std::vector<ParameterInfo> parameters;
        SqlType returnType;
    };
    const HeaderInfo& Header() const;
    mutable std::optional<HeaderInfo> header_;
};

// A name as the statement writes it: [database.][schema.]object; parts left out are empty ("DB..T" has an
// empty schema). The schema is ignored except for INFORMATION_SCHEMA and sys.
struct ObjectName {
    std::string database;
    std::string schema;
    std::string name;
};

// The binder's view of the catalogue. Lookups are by ASCII case-insensitive name; an empty database means the
// context's current database. A name starting with # is a temporary table of the session (## one shared by
// the sessions of the server). Results stay valid while the statement is compiled and run.
class Catalog {
public:
    virtual ~Catalog() = default;

    // The database's name as created, or nullopt when there is none of that name.
    virtual std::optional<std::string> FindDatabase(std::string_view name) const = 0;
    // The database that unqualified names resolve in now.
    virtual std::string CurrentDatabase() const = 0;

    virtual std::shared_ptr<const TableInfo> FindTable(const ObjectName& name) const = 0;
    virtual std::shared_ptr<const ViewInfo> FindView(const ObjectName& name) const = 0;
    virtual std::shared_ptr<const RoutineInfo> FindRoutine(const ObjectName& name) const = 0;
};

// The name of the SQLite collation that compares texts as the server does (values.h CompareText). Every TEXT
// column is created with it, so that indexes serve the comparisons of generated SQL.
constexpr const char* TextCollation = "TSQLTEXT";

// SQL functions that the server registers on every SQLite handle, for the generated SQL to call where a value
// depends on the session or on the catalogue at the moment the statement runs. Arguments in brackets are
// optional; names are passed as texts as the statement wrote them. The @@ values (@@ROWCOUNT, @@IDENTITY,
// @@TRANCOUNT, @@ERROR, @@SPID, @@FETCH_STATUS, @@VERSION) come to the compiler as variables in scope.
namespace engine_sql {
constexpr const char* ScopeIdentity = "tsql_scope_identity";   // () -> the last identity of this scope, or NULL
constexpr const char* IdentCurrent = "tsql_ident_current";     // (table) -> NUMERIC(38,0)
constexpr const char* IdentSeed = "tsql_ident_seed";           // (table) -> NUMERIC(38,0)
constexpr const char* IdentIncrement = "tsql_ident_incr";      // (table) -> NUMERIC(38,0)
constexpr const char* ObjectId = "tsql_object_id";             // (name [, type]) -> INT or NULL
constexpr const char* SessionContext = "tsql_session_context"; // (key) -> the value set, or NULL
constexpr const char* CallFunction = "tsql_call_function";     // (database, function, args...) -> its value
constexpr const char* NextIdentity = "tsql_next_identity";     // (database, table) -> next identity value
constexpr const char* DbName = "tsql_db_name";                 // () -> the current database's name
constexpr const char* DbId = "tsql_db_id";                     // ([name]) -> INT id of the database, or NULL
constexpr const char* Capturing = "tsql_capturing";            // (capture) -> 1 while it gathers a write's rows
constexpr const char* AppLockModeOf = "tsql_applock_mode";     // (principal, resource, owner) -> the mode held
constexpr const char* AppLockTest = "tsql_applock_test";       // (principal, resource, mode, owner) -> 1 or 0
} // namespace engine_sql

} // namespace tsql
