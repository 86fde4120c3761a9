// The catalogue kept inside each database file: objects with their T-SQL types and texts, read into a cache
// that the connection's statements share.
#pragma once

#include "tsql/catalog.h"
#include "tsql/generator.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tsql {

class Handle;
class Statement;

// Object types as SYSOBJECTS shows them.
namespace object_type {
constexpr const char* Table = "U";
constexpr const char* View = "V";
constexpr const char* Procedure = "P";
constexpr const char* ScalarFunction = "FN";
constexpr const char* InlineFunction = "IF";
constexpr const char* TableFunction = "TF";
constexpr const char* Trigger = "TR";
constexpr const char* PrimaryKey = "PK";
constexpr const char* Unique = "UQ";
constexpr const char* ForeignKey = "F";
constexpr const char* Check = "C";
} // namespace object_type

struct TriggerInfo {
    std::int64_t id = 0;
    std::string name;
    std::string table; // upper case
    bool onInsert = false, onUpdate = false, onDelete = false;
    bool enabled = true;
    std::string definition;
};

// A CHECK constraint: the condition every written row must not make false.
struct CheckInfo {
    std::string name;
    std::string table;     // upper case
    std::string condition; // T-SQL text
};

// An index or key of a table as the catalogue keeps it.
struct IndexInfo {
    std::string name;
    std::string table; // upper case
    std::string kind;  // "PK", "UQ" (constraints), "UX" (unique index), "IX"
    std::vector<std::string> columns;
    std::string storageName;
};

struct ObjectEntry {
    std::int64_t id = 0;
    std::string name;
    std::string type;
    std::int64_t parentId = 0;
};

// What one database holds, by upper-case name.
struct DatabaseObjects {
    std::string name; // as created
    std::string schema;
    // Unique to each reading of the catalogue in the process: a plan compiled from it may run while it stands.
    std::uint64_t generation = 0;
    std::map<std::string, std::shared_ptr<TableInfo>> tables;
    std::map<std::string, std::shared_ptr<ViewInfo>> views;
    std::map<std::string, std::shared_ptr<RoutineInfo>> routines;
    std::vector<TriggerInfo> triggers;
    std::vector<CheckInfo> checks;
    std::vector<IndexInfo> indexes;
    std::map<std::string, ObjectEntry> objects; // every named object, also constraints
    std::map<std::string, std::int64_t> tableIds;
};

class StoredCatalogue {
public:
    explicit StoredCatalogue(Handle& handle) : handle_(handle) {}

    // Creates the file of a new database with its catalogue; raises 1801 when it exists.
    void CreateDatabase(std::string_view name);
    // Removes the file; raises 911 when it does not exist.
    void DropDatabase(std::string_view name);

    // The database's objects, attaching and reading it when needed. Raises 911 or 5172.
    const DatabaseObjects& Load(std::string_view database);
    // Forgets what was read (after a rollback, or when another connection may have changed a file).
    void InvalidateAll();
    void Invalidate(std::string_view database);
    // Called before each batch: a file that another connection changed since is read again.
    void BeginBatch();
    // While on, Load gives what was read before without asking the file, noting each database it gives; a query
    // compiled so calls ConfirmUsed while its first step holds its snapshot, and is compiled again when false.
    void SetOptimistic(bool on);
    bool ConfirmUsed();
    // Called before each statement: what was read before stays valid until the next outermost statement, so
    // references held while a statement runs never dangle.
    void BeginStatement(bool outermost);

    // Writing. Each bumps the database's version so other connections read it again.
    std::int64_t AddObject(std::string_view database, std::string_view name, std::string_view type,
                           std::int64_t parentId, std::string_view definition);
    void RemoveObject(std::string_view database, std::int64_t id);
    void AddColumns(std::string_view database, std::int64_t tableId, const std::vector<ColumnInfo>& columns,
                    int firstOrdinal);
    void SetIdentity(std::string_view database, std::int64_t tableId, const IdentityInfo& identity);
    void AddIndex(std::string_view database, std::int64_t tableId, const IndexInfo& index, std::int64_t objectId);
    void RemoveIndex(std::string_view database, std::string_view table, std::string_view name);
    void SetTriggerEnabled(std::string_view database, std::int64_t triggerId, bool enabled);
    void SetTriggerEvents(std::string_view database, std::int64_t triggerId, const TriggerInfo& trigger);

    // Identity counters: the last value given (nullopt when none since creation or TRUNCATE) and setting it.
    struct IdentityState {
        std::int64_t seed = 1, increment = 1, current = 0;
        bool used = false;
    };
    IdentityState ReadIdentity(std::string_view database, std::int64_t tableId);
    void WriteIdentity(std::string_view database, std::int64_t tableId, std::int64_t current, bool used);

    void Touch(std::string_view database);

private:
    DatabaseObjects Read(std::string_view database, const std::string& schema);
    std::string SchemaFor(std::string_view database);

    struct Cached {
        std::shared_ptr<DatabaseObjects> objects;
        std::int64_t dataVersion = -1;                          // PRAGMA data_version when last checked
        std::int64_t fileVersion = -1;                          // the pager's data version when last confirmed
        std::int64_t catalogueVersion = -1;                     // _tsql_meta's version as read
        std::shared_ptr<Statement> version;                     // PRAGMA data_version of the file, prepared once
        std::shared_ptr<Statement> readIdentity, writeIdentity; // the identity counters, prepared once
        bool checked = false;
    };
    Handle& handle_;
    void Retire(Cached& cached);
    std::int64_t DataVersion(Cached& cached);
    std::int64_t FileVersion(const std::string& schema);
    std::int64_t CatalogueVersion(const std::string& schema);
    // A statement on the database's identity counters, kept with its cache entry while that is of the schema.
    std::shared_ptr<Statement> IdentityStatement(std::string_view database, bool write);
    std::map<std::string, Cached> cache_; // by upper-case name
    std::vector<std::shared_ptr<DatabaseObjects>> retired_;
    bool optimistic_ = false;
    std::set<std::string> used_;
};

// "a,b" <-> {"a","b"}, as key columns are kept.
std::string JoinNames(const std::vector<std::string>& names);
std::vector<std::string> SplitNames(std::string_view text);

// The SQLite type a column keeps its values in.
std::string StorageTypeOf(const SqlType& type);

} // namespace tsql
