// The catalogue tables inside each database file and the cache that reads them.
#include "tsql/stored_catalogue.h"

#include "tsql/ast.h"
#include "tsql/error.h"
#include "tsql/generator.h"
#include "tsql/lexer.h"
#include "tsql/parser.h"
#include "tsql/storage.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

namespace tsql {

namespace {

// The catalogue of a new database file, and the read-only system tables shown over it. Types are kept as their
// name in lower case with length, precision and scale beside it.
constexpr const char* CatalogueSchema = R"(
CREATE TABLE _tsql_meta (key TEXT PRIMARY KEY, value);
CREATE TABLE _tsql_objects (id INTEGER PRIMARY KEY, name TEXT NOT NULL COLLATE TSQLTEXT, type TEXT NOT NULL,
    parent_id INTEGER NOT NULL DEFAULT 0, definition TEXT, enabled INTEGER NOT NULL DEFAULT 1,
    created INTEGER NOT NULL, events TEXT);
CREATE TABLE _tsql_columns (table_id INTEGER NOT NULL, ordinal INTEGER NOT NULL, name TEXT NOT NULL COLLATE TSQLTEXT,
    type TEXT NOT NULL, length INTEGER, precision INTEGER, scale INTEGER, nullable INTEGER, is_identity INTEGER,
    default_sql TEXT, PRIMARY KEY (table_id, ordinal));
CREATE TABLE _tsql_indexes (table_id INTEGER NOT NULL, name TEXT NOT NULL COLLATE TSQLTEXT, kind TEXT NOT NULL,
    columns TEXT NOT NULL, storage_name TEXT NOT NULL, object_id INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (table_id, name));
CREATE TABLE _tsql_identity (table_id INTEGER PRIMARY KEY, seed INTEGER, increment INTEGER, current INTEGER,
    used INTEGER);
CREATE VIEW _tsql_sysobjects AS SELECT name, id, type AS xtype, type, parent_id AS parent_obj, 1 AS uid,
    created AS crdate, 0 AS status FROM _tsql_objects;
CREATE VIEW _tsql_tables AS SELECT (SELECT value FROM _tsql_meta WHERE key = 'name') AS TABLE_CATALOG,
    'dbo' AS TABLE_SCHEMA, name AS TABLE_NAME, CASE type WHEN 'U' THEN 'BASE TABLE' ELSE 'VIEW' END AS TABLE_TYPE
    FROM _tsql_objects WHERE type IN ('U', 'V');
CREATE VIEW _tsql_info_columns AS SELECT (SELECT value FROM _tsql_meta WHERE key = 'name') AS TABLE_CATALOG,
    'dbo' AS TABLE_SCHEMA, o.name AS TABLE_NAME, c.name AS COLUMN_NAME, c.ordinal AS ORDINAL_POSITION,
    c.default_sql AS COLUMN_DEFAULT, CASE WHEN c.nullable THEN 'YES' ELSE 'NO' END AS IS_NULLABLE,
    c.type AS DATA_TYPE,
    CASE WHEN c.type IN ('char','varchar','nchar','nvarchar','binary','varbinary','text','ntext','image')
         THEN c.length END AS CHARACTER_MAXIMUM_LENGTH,
    CASE WHEN c.precision > 0 AND c.type NOT IN ('datetime','smalldatetime','date') THEN c.precision END
         AS NUMERIC_PRECISION,
    CASE WHEN c.type IN ('decimal','money','smallmoney','tinyint','smallint','int','bigint') THEN c.scale END
         AS NUMERIC_SCALE
    FROM _tsql_columns c JOIN _tsql_objects o ON o.id = c.table_id;
)";

// The system clock counts from 1970 in UTC, so the stamp is UTC too: midnight of 1 January 1970
// gives 2208988800000.
std::int64_t NowMs()
{
    using namespace std::chrono;
    // Milliseconds since 1 January 1900, the server's date origin (70 years and 17 leap days before 1970).
    constexpr std::int64_t originOffset = 2208988800LL * 1000;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + originOffset;
}

// The inverse of StoredTypeName. The name gives just the kind; the numbers stored beside it then
// replace the defaults that TypeFromName filled in, so a length of -1 comes back as MAX. A name
// that is no type gives the kind Null with those numbers.
SqlType TypeFromStored(const std::string& name, int length, int precision, int scale)
{
    auto type = TypeFromName(name, std::nullopt, std::nullopt);
    SqlType result = type ? *type : SqlType{};
    result.length = length;
    result.precision = precision;
    result.scale = scale;
    return result;
}

// Cuts the type's text at the parenthesis, so that decimal(18,2) is stored as decimal and its 18
// and 2 go to columns of their own. The views of CatalogueSchema and Handle::ConvertOldTexts
// compare this name with plain literals, so a change of its spelling would change what they match.
std::string StoredTypeName(const SqlType& type)
{
    std::string text = TypeText(type);
    const auto paren = text.find('(');
    if (paren != std::string::npos)
        text.resize(paren);
    return text;
}

} // namespace

// Parses the definition at the first call and keeps the result in header_, so later calls cost
// nothing. The reference lives as long as the RoutineInfo. Just the first statement of the text
// counts; when it creates neither a procedure nor a function, the header stays empty.
const RoutineInfo::HeaderInfo& RoutineInfo::Header() const
{
    if (header_)
        return *header_;
    // Set before the parse, so that a text that fails to parse leaves an empty header behind and
    // is not parsed again at each call.
    header_.emplace();
    try {
        const ast::Batch batch = Parse(definition);
        if (batch.statements.empty())
            return *header_;
        const ast::Statement& statement = *batch.statements.front();
        // Points into `batch`, which therefore has to outlive the loop that copies the parameters.
        const std::vector<ast::ParameterDef>* parameters = nullptr;
        if (statement.createProcedure) {
            parameters = &statement.createProcedure->parameters;
        } else if (statement.createFunction) {
            parameters = &statement.createFunction->parameters;
            header_->returnType = statement.createFunction->returns;
        }
        if (!parameters)
            return *header_;
        for (const auto& parameter : *parameters) {
            ParameterInfo info;
            info.name = parameter.name;
            info.type = parameter.type;
            info.output = parameter.output;
            // Keeps that a default exists, not its expression, because the syntax tree is gone
            // when this method returns.
            info.hasDefault = parameter.defaultValue != nullptr;
            header_->parameters.push_back(std::move(info));
        }
    } catch (const Error&) {
        // A text that no longer parses is reported when the routine is run.
    }
    return *header_;
}

// Writes the form in which _tsql_indexes keeps an index's columns: A and B become "A,B".
// SplitNames reads it back.
std::string JoinNames(const std::vector<std::string>& names)
{
    std::string text;
    for (const auto& name : names) {
        if (!text.empty())
            text += ',';
        text += name;
    }
    return text;
}

// An empty text gives no names rather than one empty name. For "A,B" the first turn takes "A" and
// moves start to 2, the second finds no comma, takes "B" and ends.
std::vector<std::string> SplitNames(std::string_view text)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    // The comparison lets start equal the size, so a text that ends in a comma gives a last, empty
    // name.
    while (start <= text.size() && !text.empty()) {
        const auto comma = text.find(',', start);
        names.emplace_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return names;
}

// The declared SQLite type of a column. The collation is part of it, so that comparisons and
// indexes on the column use the server's order without naming it. What falls through to INTEGER
// includes decimals, money and dates: 12.34 as DECIMAL(18,2) is stored as 1234.
std::string StorageTypeOf(const SqlType& type)
{
    if (IsText(type.kind) || type.kind == TypeKind::UniqueIdentifier)
        return std::string("TEXT COLLATE ") + TextCollation;
    if (type.kind == TypeKind::Float || type.kind == TypeKind::Real)
        return "REAL";
    if (IsBinary(type.kind))
        return "BLOB";
    return "INTEGER";
}

// Makes the file over a SQLite connection of its own, so the work is no part of a transaction open
// on handle_. The new database is not attached here; the first Attach of its name does that.
void StoredCatalogue::CreateDatabase(std::string_view name)
{
    const std::string file = handle_.FileOf(name);
    if (handle_.DatabaseExists(name))
        throw Error(msg::DatabaseExists,
                    "Database '" + std::string(name) + "' already exists. Choose a different database name.");
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite gives a handle even when opening fails. The system's error has to be read from it
        // before the close frees it.
        const int systemError = sqlite3_system_errno(db);
        sqlite3_close(db);
        // The file was absent at the test above, so one that is there now appeared in between;
        // that is told apart from a folder that refuses the write.
        if (handle_.DatabaseExists(name))
            throw Error(msg::DatabaseExists, "Database '" + std::string(name) + "' cannot be created.");
        RaiseStorageFault(systemError == ENOSPC || systemError == EDQUOT ? msg::DiskFull : msg::FolderReadOnly,
                          "database '" + std::string(name) + "' cannot be created.");
    }
    // The collation is needed only by name here: no text is compared while the file is made.
    sqlite3_create_collation(db, TextCollation, SQLITE_UTF8, nullptr,
                             [](void*, int, const void*, int, const void*) { return 0; });
    const std::string script = std::string("PRAGMA journal_mode = WAL; BEGIN;") + CatalogueSchema +
                               "INSERT INTO _tsql_meta VALUES ('name', " + QuoteText(name) +
                               "), ('version', 1), ('created', " + std::to_string(NowMs()) +
                               "), ('texts', 1), ('text_order', 1); COMMIT;";
    char* error = nullptr;
    rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error);
    // Copied because sqlite3_free releases SQLite's own buffer below, while the message is still
    // needed for the errors thrown at the end.
    const std::string message = error ? error : "";
    const int systemError = sqlite3_system_errno(db);
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        // Without this a half-made file would stay, and the next attempt would be told that the
        // database already exists. The connection is closed first because some systems do not
        // delete an open file.
        std::filesystem::remove(file);
        if ((rc & 0xff) == SQLITE_FULL || systemError == ENOSPC || systemError == EFBIG || systemError == EDQUOT)
            RaiseStorageFault(msg::DiskFull, "the database file could not be made: " + message);
        throw Error(msg::InternalError, "The database file could not be made: " + message);
    }
}

// Refused inside a transaction, since deleting a file cannot be rolled back. A name that is not
// valid gets the same error as a missing database, because DatabaseExists answers false for both.
void StoredCatalogue::DropDatabase(std::string_view name)
{
    if (!handle_.DatabaseExists(name))
        throw Error(msg::CannotDrop, "Cannot drop the database '" + std::string(name) +
                                         "', because it does not exist or you do not have permission.");
    if (handle_.InTransaction())
        throw Error(226, "DROP DATABASE statement not allowed within multi-statement transaction.");
    // Comes before the files are touched: it raises when the database is in use, and then nothing
    // has been deleted yet.
    handle_.Detach(name);
    Invalidate(name);
    const std::string file = handle_.FileOf(name);
    std::error_code ignored;
    // SQLite usually removes these two itself when the last connection closes, so their absence is
    // no error. One left behind would lie beside a later database of the same name. The main file
    // goes through the overload that throws, so a failure there is not lost.
    std::filesystem::remove(file + "-wal", ignored);
    std::filesystem::remove(file + "-shm", ignored);
    std::filesystem::remove(file);
}

// Besides giving the schema name, this moves the database to the front of the handle's list and
// may detach another one to make room. The name holds a serial number, so a database attached
// again may change from db1_SHOP to db7_SHOP: ask for it anew rather than keep it.
std::string StoredCatalogue::SchemaFor(std::string_view database)
{
    return handle_.Attach(database);
}

// Changes when another connection commits to the file. The statement that asks is kept with the cache entry.
std::int64_t StoredCatalogue::DataVersion(Cached& cached)
{
    // Needs cached.objects with its schema set. The schema name is fixed in the prepared text,
    // which is why the statement belongs to the cache entry and goes with it.
    if (!cached.version)
        cached.version =
            std::make_shared<Statement>(handle_.Db(), "PRAGMA " + QuoteName(cached.objects->schema) + ".data_version");
    cached.version->Step();
    const std::int64_t version = cached.version->Int(0);
    // Ends the read. A statement left standing on its row would count as in use and could block a
    // DETACH of the file.
    cached.version->Reset();
    return version;
}

// Load hands out references into these objects, so they may not die when their entry is replaced
// or dropped. They move to retired_ and live until BeginBatch or an outermost BeginStatement
// clears it. The entry is left without objects.
void StoredCatalogue::Retire(Cached& cached)
{
    if (cached.objects)
        retired_.push_back(std::move(cached.objects));
}

void StoredCatalogue::InvalidateAll()
{
    // Retired one by one before the clear, which would otherwise destroy objects that a running
    // statement still refers to.
    for (auto& [name, cached] : cache_)
        Retire(cached);
    cache_.clear();
}

// Drops the entry together with its prepared statements; the next Load reads the catalogue again.
// Nothing happens when the database is not cached.
void StoredCatalogue::Invalidate(std::string_view database)
{
    const auto it = cache_.find(UpperAscii(database));
    if (it == cache_.end())
        return;
    Retire(it->second);
    cache_.erase(it);
}

// Keeps the cached objects but makes the next Load of each database compare its data version
// again, unless optimistic mode puts that off. References that Load gave out for objects retired
// since then end here.
void StoredCatalogue::BeginBatch()
{
    for (auto& [name, cached] : cache_)
        cached.checked = false;
    retired_.clear();
}

// Turning it on starts an empty list of databases to confirm. Turning it off leaves the list
// alone, so ConfirmUsed can still be called afterwards.
void StoredCatalogue::SetOptimistic(bool on)
{
    optimistic_ = on;
    if (on)
        used_.clear();
}

// Settles what Load put off in optimistic mode: true when the objects it handed out unchecked
// still match their files, also when there were none. On false the caller has worked from a
// catalogue that may be out of date. The old entry is not dropped here. The list is emptied either
// way.
bool StoredCatalogue::ConfirmUsed()
{
    bool fresh = true;
    for (const auto& upper : used_) {
        const auto it = cache_.find(upper);
        // An entry that was dropped or emptied since its use, as Touch does, leaves nothing to
        // compare with, so the answer is false.
        if (it == cache_.end() || !it->second.objects) {
            fresh = false;
            break;
        }
        Cached& cached = it->second;
        const std::int64_t now = FileVersion(cached.objects->schema);
        // Two steps, the cheap one first. With a kept file version of 5 and catalogue version of
        // 12, a file now at 6 needs the query: 12 again means that other data changed and the
        // objects hold, 13 means that they do not. A negative file version is a failed request and
        // counts as stale.
        if (now != cached.fileVersion) {
            // Another connection committed: the catalogue is still good when its own version stayed.
            if (now < 0 || CatalogueVersion(cached.objects->schema) != cached.catalogueVersion) {
                fresh = false;
                break;
            }
            // Takes over the new file version, so that the same commit does not cost the query
            // again at the next confirmation.
            cached.fileVersion = now;
        }
    }
    used_.clear();
    return fresh;
}

// The pager's count of changes seen, as of the read transaction that is open or was last open on the file.
std::int64_t StoredCatalogue::FileVersion(const std::string& schema)
{
    unsigned int version = 0;
    // The count is unsigned and is widened to 64 bits on return, so -1 for a failure cannot be
    // mistaken for a real version.
    if (sqlite3_file_control(handle_.Db(), schema.c_str(), SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
        return -1;
    return version;
}

// Reads the counter that Touch raises with each change of the catalogue. Commits that change just
// the rows of user tables leave it alone, unlike the file's version. Gives -1 when the file has no
// such row.
std::int64_t StoredCatalogue::CatalogueVersion(const std::string& schema)
{
    Statement version(handle_.Db(), "SELECT value FROM " + QuoteName(schema) + "._tsql_meta WHERE key = 'version'");
    return version.Step() ? version.Int(0) : -1;
}

// A nested statement must not clear the list, because the statement around it may still hold
// references to retired objects.
void StoredCatalogue::BeginStatement(bool outermost)
{
    if (outermost)
        retired_.clear();
}

// Gives the cached objects when they may still be used, else reads the whole catalogue anew. The
// reference outlasts a later Touch or Invalidate, but then shows the old state, and it ends when
// retired_ is cleared.
const DatabaseObjects& StoredCatalogue::Load(std::string_view database)
{
    const std::string upper = UpperAscii(database);
    const std::string schema = SchemaFor(database); // attaches, or refreshes its place in the LRU list
    auto it = cache_.find(upper);
    // The schema is compared because a database that was detached and attached again has a new
    // schema name, while the cached tables still carry the old one in storageSchema.
    if (it != cache_.end() && it->second.objects && it->second.objects->schema == schema) {
        if (it->second.checked)
            return *it->second.objects;
        // No look at the file now: the name is noted and ConfirmUsed checks it later. This applies
        // to objects already cached; a database that is not cached is read in full below.
        if (optimistic_) {
            used_.insert(upper);
            return *it->second.objects;
        }
        if (DataVersion(it->second) == it->second.dataVersion) {
            it->second.checked = true;
            return *it->second.objects;
        }
    }
    Cached cached;
    cached.objects = std::make_shared<DatabaseObjects>();
    cached.objects->schema = schema;
    // The version is taken first: a change made while the rest is read shows as a change at the next check.
    cached.dataVersion = DataVersion(cached);
    *cached.objects = Read(database, schema);
    // One counter for all catalogues of the process, so two loads never share a number, even of
    // different databases or connections. The first one is 1.
    static std::atomic<std::uint64_t> generations{0};
    cached.objects->generation = ++generations;
    cached.catalogueVersion = CatalogueVersion(schema);
    cached.fileVersion = FileVersion(schema);
    cached.checked = true;
    auto& slot = cache_[upper];
    // The slot may hold older objects that are still referred to; assigning over it without this
    // would destroy them.
    Retire(slot);
    slot = std::move(cached);
    return *slot.objects;
}

// Builds the whole picture in passes: first the objects, which fill byId, then the triggers and
// checks that name a parent, then columns, identities and indexes, each hung on its table by id.
// Rows whose table is not found are passed over.
DatabaseObjects StoredCatalogue::Read(std::string_view database, const std::string& schema)
{
    sqlite3* db = handle_.Db();
    const std::string s = QuoteName(schema) + ".";
    DatabaseObjects objects;
    objects.schema = schema;
    {
        Statement meta(db, "SELECT value FROM " + s + "_tsql_meta WHERE key = 'name'");
        // The stored name keeps the case in which the database was created; the caller's spelling
        // is used when the file has none.
        objects.name = meta.Step() ? meta.Text(0) : std::string(database);
    }
    std::map<std::int64_t, std::shared_ptr<TableInfo>> byId;
    std::vector<std::pair<std::int64_t, CheckInfo>> checks;
    Statement rows(db, "SELECT id, name, type, parent_id, definition, enabled, events FROM " + s +
                           "_tsql_objects ORDER BY id");
    while (rows.Step()) {
        ObjectEntry entry{rows.Int(0), rows.Text(1), rows.Text(2), rows.Int(3)};
        const std::string upper = UpperAscii(entry.name);
        // Refers into entry, which is moved away as the last step of the loop; nothing after that
        // move may use `type`.
        const std::string& type = entry.type;
        if (type == object_type::Table) {
            auto table = std::make_shared<TableInfo>();
            table->database = objects.name;
            table->name = entry.name;
            table->storageSchema = schema;
            table->storageName = entry.name;
            // A call as SQL text, with both names quoted as literals, such as f('Shop', 'Orders').
            // It is filled in for a table without an identity column too.
            table->identityValueSql = std::string(engine_sql::NextIdentity) + "(" + QuoteText(objects.name) + ", " +
                                      QuoteText(entry.name) + ")";
            // The definition of a table lists its foreign keys, one a line: name, columns, table, columns.
            const std::string keys = rows.Text(4);
            std::size_t start = 0;
            // A table without foreign keys has an empty text and skips the loop. The last line
            // needs no line break after it: substr with no end found takes the rest.
            while (start < keys.size()) {
                const auto end = keys.find('\n', start);
                const std::string line = keys.substr(start, end - start);
                start = end == std::string::npos ? keys.size() : end + 1;
                std::vector<std::string> fields;
                std::size_t from = 0;
                while (true) {
                    const auto tab = line.find('\t', from);
                    fields.push_back(line.substr(from, tab - from));
                    if (tab == std::string::npos)
                        break;
                    from = tab + 1;
                }
                // A line FK1, "A,B", P, "X,Y" with tabs between makes four fields: columns A and B
                // refer to X and Y of table P in the same database. A line with another number of
                // fields is ignored.
                if (fields.size() == 4)
                    table->foreignKeys.push_back(ForeignKeyInfo{fields[0], SplitNames(fields[1]), objects.name,
                                                                fields[2], SplitNames(fields[3])});
            }
            // byId and objects.tables share one TableInfo, so the columns, keys and identity added
            // through byId later show up in the result.
            byId[entry.id] = table;
            objects.tables[upper] = table;
            objects.tableIds[upper] = entry.id;
        } else if (type == object_type::View) {
            objects.views[upper] = std::make_shared<ViewInfo>(ViewInfo{objects.name, entry.name, rows.Text(4)});
        } else if (type == object_type::Procedure || type == object_type::ScalarFunction ||
                   type == object_type::InlineFunction || type == object_type::TableFunction) {
            auto routine = std::make_shared<RoutineInfo>();
            routine->database = objects.name;
            routine->name = entry.name;
            routine->kind = type == object_type::Procedure        ? RoutineKind::Procedure
                            : type == object_type::ScalarFunction ? RoutineKind::ScalarFunction
                            : type == object_type::InlineFunction ? RoutineKind::InlineTableFunction
                                                                  : RoutineKind::TableFunction;
            routine->definition = rows.Text(4);
            objects.routines[upper] = routine;
        } else if (type == object_type::Trigger) {
            TriggerInfo trigger;
            trigger.id = entry.id;
            trigger.name = entry.name;
            trigger.definition = rows.Text(4);
            trigger.enabled = rows.Int(5) != 0;
            // The letters that SetTriggerEvents wrote: "IU" sets insert and update. AddObject
            // leaves the column NULL, which reads as an empty text, so a trigger has no events
            // until SetTriggerEvents has run.
            const std::string events = rows.Text(6);
            trigger.onInsert = events.find('I') != std::string::npos;
            trigger.onUpdate = events.find('U') != std::string::npos;
            trigger.onDelete = events.find('D') != std::string::npos;
            trigger.table = std::to_string(entry.parentId); // resolved below
            objects.triggers.push_back(std::move(trigger));
        }
        // Set aside with the parent's id, since the names of the tables are looked up after the
        // loop, when all of them are known.
        if (type == object_type::Check)
            checks.push_back({entry.parentId, CheckInfo{entry.name, {}, rows.Text(4)}});
        // Takes in objects of all types, also those that no branch above handles, under their name
        // in upper case.
        objects.objects[upper] = std::move(entry);
    }
    for (auto& trigger : objects.triggers) {
        const auto parent = byId.find(std::stoll(trigger.table));
        // A trigger whose parent is no table stays in the list with an empty table name, unlike a
        // check, which is left out below.
        trigger.table = parent == byId.end() ? std::string() : UpperAscii(parent->second->name);
    }
    for (auto& [parentId, check] : checks) {
        const auto parent = byId.find(parentId);
        if (parent == byId.end())
            continue;
        check.table = UpperAscii(parent->second->name);
        objects.checks.push_back(std::move(check));
    }
    // The order by ordinal decides the order of each table's columns vector. The identity pass
    // below stores a position in that vector, so it has to come after this one.
    Statement columns(db, "SELECT table_id, name, type, length, precision, scale, nullable, is_identity, "
                          "default_sql FROM " +
                              s + "_tsql_columns ORDER BY table_id, ordinal");
    while (columns.Step()) {
        const auto table = byId.find(columns.Int(0));
        if (table == byId.end())
            continue;
        ColumnInfo column;
        column.name = columns.Text(1);
        column.type = TypeFromStored(columns.Text(2), static_cast<int>(columns.Int(3)),
                                     static_cast<int>(columns.Int(4)), static_cast<int>(columns.Int(5)));
        column.nullable = columns.Int(6) != 0;
        column.identity = columns.Int(7) != 0;
        // NULL reads as an empty text, which stands for no default; AddColumns writes it the same
        // way.
        column.defaultSql = columns.Text(8);
        table->second->columns.push_back(std::move(column));
    }
    // The current value and the used flag are left out: they change as identity values are given
    // out, and are read fresh by ReadIdentity.
    Statement identities(db, "SELECT table_id, seed, increment FROM " + s + "_tsql_identity");
    while (identities.Step()) {
        const auto table = byId.find(identities.Int(0));
        if (table == byId.end())
            continue;
        IdentityInfo identity;
        identity.seed = identities.Int(1);
        identity.increment = identities.Int(2);
        // Finds the zero-based position, not the stored ordinal: an identity in the third column
        // gives 2.
        for (std::size_t i = 0; i < table->second->columns.size(); ++i)
            if (table->second->columns[i].identity)
                identity.column = static_cast<int>(i);
        table->second->identity = identity;
    }
    Statement indexes(db, "SELECT table_id, name, kind, columns, storage_name FROM " + s + "_tsql_indexes");
    while (indexes.Step()) {
        const auto table = byId.find(indexes.Int(0));
        if (table == byId.end())
            continue;
        IndexInfo index{indexes.Text(1), UpperAscii(table->second->name), indexes.Text(2), SplitNames(indexes.Text(3)),
                        indexes.Text(4)};
        // A primary key or unique constraint is listed twice, as a key of its table and as an
        // index. The key copies its fields here, before the index is moved into the list.
        if (index.kind == "PK" || index.kind == "UQ")
            table->second->keys.push_back(KeyInfo{index.name, index.kind == "PK", index.columns});
        objects.indexes.push_back(std::move(index));
    }
    return objects;
}

// Each method that changes what Read returns ends with this. The raised counter tells other
// connections, in the same transaction as the change itself. The cache of this connection must be
// dropped by hand, because SQLite's data_version does not move for a connection's own commits.
void StoredCatalogue::Touch(std::string_view database)
{
    const std::string s = QuoteName(SchemaFor(database));
    handle_.Exec("UPDATE " + s + "._tsql_meta SET value = value + 1 WHERE key = 'version'");
    Invalidate(database);
}

// The meaning of `definition` depends on the type: for a table it is the list of foreign keys that
// Read splits, for a view or routine its source text. The enabled flag takes its default of 1.
std::int64_t StoredCatalogue::AddObject(std::string_view database, std::string_view name, std::string_view type,
                                        std::int64_t parentId, std::string_view definition)
{
    const std::string s = QuoteName(SchemaFor(database));
    Statement insert(handle_.Db(), "INSERT INTO " + s +
                                       "._tsql_objects (name, type, parent_id, definition, created) "
                                       "VALUES (?, ?, ?, ?, ?)");
    insert.Bind(1, name);
    insert.Bind(2, type);
    insert.Bind(3, parentId);
    insert.Bind(4, definition);
    insert.Bind(5, NowMs());
    insert.Step();
    // The id column is the table's INTEGER PRIMARY KEY, so the rowid of the insert is the new
    // object's id.
    const std::int64_t id = sqlite3_last_insert_rowid(handle_.Db());
    Touch(database);
    return id;
}

// Removes the catalogue rows of the object and of those that have it as parent, such as a table's
// triggers and checks; the table in SQLite itself is not dropped here. The id must be a real one:
// objects without a parent carry parent_id 0, so 0 would match them all.
void StoredCatalogue::RemoveObject(std::string_view database, std::int64_t id)
{
    const std::string s = QuoteName(SchemaFor(database));
    const std::string key = std::to_string(id);
    handle_.Exec("DELETE FROM " + s + "._tsql_columns WHERE table_id = " + key + "; DELETE FROM " + s +
                 "._tsql_indexes WHERE table_id = " + key + "; DELETE FROM " + s + "._tsql_identity WHERE table_id = " +
                 key + "; DELETE FROM " + s + "._tsql_objects WHERE id = " + key + " OR parent_id = " + key);
    Touch(database);
}

// Numbers the columns upwards from firstOrdinal: two columns from 4 get 4 and 5. Table and ordinal
// form the primary key, so the numbers must not be taken yet, or the insert raises an error.
void StoredCatalogue::AddColumns(std::string_view database, std::int64_t tableId,
                                 const std::vector<ColumnInfo>& columns, int firstOrdinal)
{
    const std::string s = QuoteName(SchemaFor(database));
    // Names no columns, so the ten values have to follow the order in CatalogueSchema.
    Statement insert(handle_.Db(), "INSERT INTO " + s + "._tsql_columns VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int ordinal = firstOrdinal;
    for (const auto& column : columns) {
        insert.Reset();
        insert.Bind(1, tableId);
        insert.Bind(2, static_cast<std::int64_t>(ordinal++));
        insert.Bind(3, column.name);
        insert.Bind(4, StoredTypeName(column.type));
        insert.Bind(5, static_cast<std::int64_t>(column.type.length));
        insert.Bind(6, static_cast<std::int64_t>(column.type.precision));
        insert.Bind(7, static_cast<std::int64_t>(column.type.scale));
        insert.Bind(8, static_cast<std::int64_t>(column.nullable));
        insert.Bind(9, static_cast<std::int64_t>(column.identity));
        // NULL rather than an empty text, so that COLUMN_DEFAULT in the view _tsql_info_columns is
        // NULL for a column without a default.
        if (column.defaultSql.empty())
            insert.BindNull(10);
        else
            insert.Bind(10, column.defaultSql);
        insert.Step();
    }
    Touch(database);
}

// Starts the counter with current at the seed and used at 0, which says that the seed itself has
// not been given out. Called for a table that already has a row, it replaces that row and so
// starts the count again.
void StoredCatalogue::SetIdentity(std::string_view database, std::int64_t tableId, const IdentityInfo& identity)
{
    const std::string s = QuoteName(SchemaFor(database));
    Statement insert(handle_.Db(), "INSERT OR REPLACE INTO " + s + "._tsql_identity VALUES (?, ?, ?, ?, 0)");
    insert.Bind(1, tableId);
    insert.Bind(2, identity.seed);
    insert.Bind(3, identity.increment);
    insert.Bind(4, identity.seed);
    insert.Step();
    Touch(database);
}

void StoredCatalogue::AddIndex(std::string_view database, std::int64_t tableId, const IndexInfo& index,
                               std::int64_t objectId)
{
    const std::string s = QuoteName(SchemaFor(database));
    Statement insert(handle_.Db(), "INSERT INTO " + s + "._tsql_indexes VALUES (?, ?, ?, ?, ?, ?)");
    insert.Bind(1, tableId);
    insert.Bind(2, index.name);
    insert.Bind(3, index.kind);
    insert.Bind(4, JoinNames(index.columns));
    insert.Bind(5, index.storageName);
    insert.Bind(6, objectId);
    insert.Step();
    Touch(database);
}

// An unknown table is passed over in silence, and the version stays as it is. The name is compared
// under the TSQLTEXT collation of its column, as the server compares names. Just the catalogue row
// goes; the index in SQLite is not touched here.
void StoredCatalogue::RemoveIndex(std::string_view database, std::string_view table, std::string_view name)
{
    const auto& objects = Load(database);
    const auto id = objects.tableIds.find(UpperAscii(table));
    if (id == objects.tableIds.end())
        return;
    const std::string s = QuoteName(objects.schema);
    const std::int64_t tableId = id->second;
    Statement remove(handle_.Db(), "DELETE FROM " + s + "._tsql_indexes WHERE table_id = ? AND name = ?");
    remove.Bind(1, tableId);
    remove.Bind(2, name);
    remove.Step();
    Touch(database);
}

void StoredCatalogue::SetTriggerEnabled(std::string_view database, std::int64_t triggerId, bool enabled)
{
    const std::string s = QuoteName(SchemaFor(database));
    handle_.Exec("UPDATE " + s + "._tsql_objects SET enabled = " + (enabled ? "1" : "0") +
                 " WHERE id = " + std::to_string(triggerId));
    Touch(database);
}

// Inserts and deletes together are stored as 'ID'. Read looks for each letter by itself, so their
// order does not matter.
void StoredCatalogue::SetTriggerEvents(std::string_view database, std::int64_t triggerId, const TriggerInfo& trigger)
{
    const std::string s = QuoteName(SchemaFor(database));
    std::string events;
    if (trigger.onInsert)
        events += 'I';
    if (trigger.onUpdate)
        events += 'U';
    if (trigger.onDelete)
        events += 'D';
    handle_.Exec("UPDATE " + s + "._tsql_objects SET events = " + QuoteText(events) +
                 " WHERE id = " + std::to_string(triggerId));
    Touch(database);
}

// Gives a prepared statement that is kept with the cache entry and used again. When the database
// is not cached, or is cached under an earlier schema name, the statement serves one call. The
// shared pointer keeps it alive for the caller even if the entry is dropped meanwhile.
std::shared_ptr<Statement> StoredCatalogue::IdentityStatement(std::string_view database, bool write)
{
    const std::string schema = SchemaFor(database);
    const std::string s = QuoteName(schema);
    const std::string sql =
        write ? "UPDATE " + s + "._tsql_identity SET current = ?, used = ? WHERE table_id = ?"
              : "SELECT seed, increment, current, used FROM " + s + "._tsql_identity WHERE table_id = ?";
    const auto it = cache_.find(UpperAscii(database));
    if (it == cache_.end() || !it->second.objects || it->second.objects->schema != schema)
        return std::make_shared<Statement>(handle_.Db(), sql);
    auto& kept = write ? it->second.writeIdentity : it->second.readIdentity;
    if (!kept)
        kept = std::make_shared<Statement>(handle_.Db(), sql);
    return kept;
}

StoredCatalogue::IdentityState StoredCatalogue::ReadIdentity(std::string_view database, std::int64_t tableId)
{
    const auto read = IdentityStatement(database, false);
    // Resets the shared statement on each way out, also when Step raises, so that it holds no read
    // open and starts the next call without old bindings. Declared after `read`, it is destroyed
    // before the pointer lets go of the statement.
    struct Reset {
        Statement& statement;
        ~Reset() { statement.Reset(); }
    } reset{*read};
    read->Bind(1, tableId);
    IdentityState state;
    // The values are copied before the reset ends the row. A table without an identity row gives
    // the default state.
    if (read->Step())
        state = {read->Int(0), read->Int(1), read->Int(2), read->Int(3) != 0};
    return state;
}

// Does not call Touch: the current value is not among the cached objects, so giving out identity
// values does not make any connection read its catalogue again. For a table without an identity
// row the update changes nothing.
void StoredCatalogue::WriteIdentity(std::string_view database, std::int64_t tableId, std::int64_t current, bool used)
{
    const auto write = IdentityStatement(database, true);
    struct Reset {
        Statement& statement;
        ~Reset() { statement.Reset(); }
    } reset{*write};
    write->Bind(1, current);
    write->Bind(2, static_cast<std::int64_t>(used));
    write->Bind(3, tableId);
    write->Step();
}

} // namespace tsql
