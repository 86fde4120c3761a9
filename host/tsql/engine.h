// The executor's inner state: a session's connection with its SQLite handle, the session's state, and the executor
// that runs a batch's statements one by one.
#pragma once

#include "tsql/applock.h"
#include "tsql/catalog.h"
#include "tsql/compiler.h"
#include "tsql/error.h"
#include "tsql/lock_waits.h"
#include "tsql/plan_cache.h"
#include "tsql/server.h"
#include "tsql/storage.h"
#include "tsql/stored_catalogue.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tsql {

namespace ast {
struct Batch;
struct Statement;
struct Expr;
struct ColumnDef;
struct ConstraintDef;
struct CreateTableStatement;
struct ExecStatement;
struct ObjectName;
} // namespace ast

class Executor;
struct SessionData;

// The rows that one statement at one depth of nesting gives a table's triggers as `inserted` and `deleted`: two
// temporary tables made once, filled from the capture and emptied after each firing.
struct FiringRows {
    std::shared_ptr<const TableInfo> inserted, deleted;
    Statement fillInserted, fillDeleted, emptyInserted, emptyDeleted;
};

// Rows that a write put into a table with triggers or checks, gathered by SQLite triggers of the handle while the
// capture is switched on for the statement (tsql_capturing). Its tables are made once and kept.
struct Capture {
    int id = 0;
    std::string key;          // schema.table, upper case
    std::string columnsText;  // the column list the capture was made for
    std::string signature;    // the columns' names and types it was made for
    std::string insertedName; // temp table names
    std::string deletedName;
    std::string database, table;
    std::uint64_t generation = 0; // of the catalogue whose columns it was checked against
    std::uint64_t rollbacks = 0;  // the handle's count of rollbacks when its tables were last known present
    Statement clearInserted, clearDeleted;
    std::vector<std::unique_ptr<FiringRows>> firings; // by depth of nesting
};

// One client's connection: its own SQLite handle, and so its own transaction, with the catalogue cache, the plans
// and the capture of written rows. `ownThreadHolder` names a database whose write lock another connection of the
// same thread holds while this one has it attached and does not, so that a wait for it can be refused at once.
struct ClientConnection {
    ClientConnection(const std::string& folder, int defaultLockTimeout,
                     std::function<std::string(const ClientConnection&)> ownThreadHolder);
    Handle handle;
    StoredCatalogue catalogue;
    int defaultLockTimeoutMs;
    Executor* active = nullptr; // the executor whose statement runs now (for the SQL functions)
    std::map<std::string, Capture> captures;
    std::vector<int> capturing; // the captures that gather the rows of the write running now
    std::map<std::string, std::shared_ptr<TableInfo>> globalTemp; // ## tables, by upper name
    int serial = 0;
    std::shared_ptr<AppLocks> appLocks;   // the server's, for every connection
    std::shared_ptr<LockWaits> lockWaits; // the server's, for every connection
    // Declared after the handle, so that its prepared statements are finalised before the handle closes.
    PlanCache plans;
    // The # tables taken again from those kept, one row each (`_tsql_reused`): a rollback that undoes the taking
    // takes its row too, so that the session forgets the table as it would one made in the undone work.
    Statement markReused, unmarkReused, isMarked;
};

struct Variable {
    SqlType type;
    Value value;
};

struct IdentityCounter {
    std::string database;
    std::int64_t tableId = 0;
    StoredCatalogue::IdentityState state;
    bool dirty = false;
};

// What a session keeps between batches.
struct SessionData {
    std::shared_ptr<ClientConnection> connection;
    int spid = 0;
    std::shared_ptr<void> spidLease; // keeps the session number taken from the other processes until it closes
    std::string database;            // as created; empty in none
    int tranCount = 0;
    std::string transactionSavepoint; // when BEGIN TRAN ran inside a statement's own savepoint
    bool userSavepoints = false;      // SAVE TRANSACTION was used in the open transaction
    bool noCount = false;
    std::int64_t rowCountLimit = 0;
    int lockTimeoutMs = -2; // -2: the server's default
    std::optional<Value> lastIdentity;
    std::string identityInsertTable; // upper "DB.TABLE" with IDENTITY_INSERT ON
    std::map<std::string, Value> sessionContext;
    std::set<std::string> readOnlyContext;
    std::map<std::string, std::shared_ptr<TableInfo>> tempTables; // by upper name, "#T"
    std::map<std::string, StoredCatalogue::IdentityState> tempIdentity;
    std::int64_t nextTempId = -1000;
    std::map<std::string, std::int64_t> tempIds;
    std::int64_t rowCount = 0; // @@ROWCOUNT
    int lastError = 0;         // @@ERROR
    // # tables kept for their next CREATE once dropped, empty, by storage name: a procedure or trigger that
    // makes the same work table each run makes no table (nor expires every prepared statement) after the first.
    struct KeptTemp {
        std::string recipe; // what CREATE TABLE made: its SQL and its keys
        std::shared_ptr<TableInfo> table;
        std::uint64_t rollbacks = 0; // the handle's count when it was emptied
    };
    std::map<std::string, KeptTemp> keptTemp;
    std::map<std::string, std::string> tempRecipes; // storage name -> recipe, of # tables no DDL changed since
    std::set<std::string> reusedTemp;               // storage names of # tables taken from keptTemp
};

// The SET options that a routine may change for its own run only.
struct SessionOptions {
    bool noCount = false;
    std::int64_t rowCountLimit = 0;
    int lockTimeoutMs = -2;
    std::string identityInsertTable;
};

// Signals inside the executor.
enum class Flow { Normal, Break, Continue, Return };

// A running scope: the batch, a procedure, a function or a trigger.
struct Frame {
    std::string database;
    std::map<std::string, Variable> variables; // upper-case names
    std::optional<Value> scopeIdentity;
    std::optional<Value> returnValue;
    std::optional<SqlType> returnType; // a function's declared type; INT for a procedure
    bool isFunction = false;
    bool isTrigger = false;
    std::string routine; // the routine's name, for messages
    std::shared_ptr<const TableInfo> inserted, deleted;
    std::set<std::string> firingTriggers; // trigger keys on the stack, against direct recursion
    int depth = 0;
    std::vector<std::string> tempTables; // # tables made in a procedure or trigger, dropped when it ends
    std::map<std::string, std::shared_ptr<TableInfo>> hiddenTempTables; // the caller's, hidden by those
    // The text whose statements the frame runs, holding their plans; null for a tree made for one use.
    std::shared_ptr<ParsedText> text;
    // The variables' part of a plan's context, as of `keyedVariables` variables.
    std::string variablesKey;
    std::size_t keyedVariables = static_cast<std::size_t>(-1);
};

// Raised when a query compiled from the cached catalogue finds, at its first step, that the cache is stale.
struct StaleCatalogue {};

// Raised to end the batch at once (errors that abort a batch, ROLLBACK in a trigger).
struct BatchAbort {
    Error error;
};

class Executor {
public:
    // `text`: the batch's parsed text, whose plans the batch reuses and keeps (none: compiled for this run only).
    Executor(SessionData& session, BatchResult& result, const std::vector<Parameter>& parameters,
             std::shared_ptr<ParsedText> text = nullptr);
    ~Executor();

    void RunBatch(const ast::Batch& batch);

    // Used by the registered SQL functions while a statement of this executor runs.
    SessionData& Session() { return session_; }
    Frame& Top() { return *frames_.back(); }
    ClientConnection& Connection() { return *session_.connection; }
    Value NextIdentity(std::string_view database, std::string_view table);
    std::optional<std::int64_t> ObjectId(std::string_view name, std::string_view type);
    Value CallFunction(std::string_view database, std::string_view name, const std::vector<Value>& args);
    std::optional<Value> IdentCurrent(std::string_view table, int what); // 0 current, 1 seed, 2 increment

    void DropTempTables(const Frame& frame);
    // Drops a # table of the session, or keeps it empty for the next CREATE TABLE of the same table.
    void DropTempTable(const std::shared_ptr<TableInfo>& table);
    SessionOptions SaveOptions() const;
    void RestoreOptions(const SessionOptions& options);

    // The catalogue as the top frame sees it.
    const Catalog& CatalogView() const;

    // What the catalogue gave while a plan is compiled, for the plan's dependencies.
    void NoteDatabase(const std::string& upper, std::uint64_t generation) const;
    void NoteTable(const std::string& upper, std::shared_ptr<const TableInfo> found) const;
    // The session's temporary table or the running trigger's rows under an upper-case name, as kept.
    std::shared_ptr<const TableInfo> SessionTable(const std::string& upper) const;

private:
    friend class SessionCatalog;
    Flow Run(const ast::Statement& statement);
    Flow RunBody(const std::vector<std::unique_ptr<ast::Statement>>& body);
    void RunStatement(const ast::Statement& statement, Flow& flow);

    // Compiling and running through the compiler.
    CompileContext Context() const;
    // The plan of a part of the running text that fits the context and the catalogue, compiled when none does.
    std::shared_ptr<Plan> PlanFor(const void* part, PlanKind kind,
                                  CompiledStatement (*compile)(const void* part, const CompileContext& context));
    bool StillValid(Plan& plan);
    const std::string& ContextKey();
    // Runs the steps, through the plan's prepared statements when it has them free.
    std::vector<Row> RunCompiled(const CompiledStatement& compiled, std::int64_t* changes, std::int64_t rowLimit,
                                 Plan* plan = nullptr);
    Value Evaluate(const ast::Expr& expr, SqlType* type = nullptr);
    bool Condition(const ast::Expr& expr);
    void RunDml(const ast::Statement& statement);
    void AddRowCount(std::int64_t rows);
    void Assign(const std::string& name, const Value& value, const SqlType& from, const std::string& op = "=");

    // Statements of their own files.
    void RunDdl(const ast::Statement& statement);
    // `fromQuery`: the columns of SELECT INTO, whose identity column takes `identityStep` (seed and increment).
    void CreateTable(const ast::CreateTableStatement& create, const std::vector<ResultColumn>* fromQuery,
                     std::optional<std::pair<std::int64_t, std::int64_t>> identityStep = std::nullopt);
    void AddKey(const TableInfo& table, const ast::ConstraintDef& constraint);
    void AddCheck(const TableInfo& table, const ast::ConstraintDef& constraint);
    // Runs a one-value query in a frame of the database, with `inserted` bound when given; `text` is the
    // query's parsed text when its plan is to be kept.
    Value RunCountQuery(const ast::Statement& query, const std::string& database,
                        std::shared_ptr<const TableInfo> inserted, std::shared_ptr<ParsedText> text = nullptr);
    void RebuildForeignKeys(const TableInfo& table, const ast::ConstraintDef* added, const std::string& dropped);
    void RunTrigger(const TriggerInfo& trigger, const std::string& database, const FiringRows& rows,
                    std::int64_t count);
    Flow RunRoutineBody(const std::string& key, std::shared_ptr<ParsedText> text, std::unique_ptr<Frame>& frame);
    std::shared_ptr<ParsedText> ParsedRoutine(const std::string& key, const std::string& definition);
    void RunTableRefs(const ast::ExecStatement& exec, const std::string& database);
    void RunAppLockProcedure(const ast::ExecStatement& exec, bool get); // sp_getapplock, sp_releaseapplock
    void RunExec(const ast::ExecStatement& exec, std::vector<Row>* rowsOut, std::vector<ResultColumn>* columnsOut);
    void RunTransaction(const ast::Statement& statement);
    void RunSetOption(const ast::Statement& statement);
    void RunDbcc(const ast::Statement& statement);
    void Truncate(const ast::Statement& statement);

    // Triggers: the captures of the tables a write reaches that have a trigger or check for it, made when
    // missing; their rows fired once the statement is done; their rows dropped when it fails.
    std::vector<Capture*> ArmCaptures(const CompiledStatement& compiled);
    void FireTriggers(const CompiledStatement& compiled, const std::vector<Capture*>& captures);
    void ClearCaptures(const std::vector<Capture*>& captures);
    FiringRows& FiringRowsOf(Capture& capture, int depth, const TableInfo& table);

    // Identity counters touched by the running statement, written back when it ends.
    void FlushIdentity();
    bool RestartReadOnlyTransaction(std::optional<StatementScope>& scope, bool writes);
    bool WaitToWrite(std::optional<StatementScope>& scope, std::optional<std::chrono::steady_clock::time_point>& until);
    void RaiseIdentityToExplicit(const CompiledStatement& compiled);

    std::string ResolveDatabase(const std::string& written) const;
    std::shared_ptr<const TableInfo> FindTableOrFail(const ast::ObjectName& name);
    void Message(int number, int severity, const std::string& text, int line);
    void BeginStatementState();
    Error NameTheKey(const Error& error);

    SessionData& session_;
    BatchResult& result_;
    const std::vector<Parameter>& parameters_;
    std::vector<std::unique_ptr<Frame>> frames_;
    std::unique_ptr<Catalog> catalog_;
    std::map<std::string, IdentityCounter> identity_; // by "DB.TABLE" upper
    std::string parametersKey_;                       // the batch parameters' types, as part of a plan's context
    mutable PlanDependencies* recording_ = nullptr;   // of the plan being compiled
    int line_ = 1;
    std::string lastTargetDatabase_;
    // The frame depth whose next query step confirms the catalogue it was compiled from; 0 for none.
    std::size_t confirmDepth_ = 0; // of the last write, to name the key that a duplicate breaks
    Executor* previousActive_ = nullptr;
};

// The session's transaction on its connection's handle.
void BeginTransaction(SessionData& session);
void CommitTransaction(SessionData& session);
void RollbackTransaction(SessionData& session);
void ForgetLostTempTables(SessionData& session);

// Registers the engine's own SQL functions (catalog.h engine_sql) on a handle.
void RegisterEngineFunctions(sqlite3* db, ClientConnection* connection);

// The catalogue as an executor's top frame sees it.
std::unique_ptr<Catalog> MakeSessionCatalog(Executor& executor);

// Text of a trigger's, routine's or view's name key: "DB.NAME" upper case.
std::string ObjectKey(std::string_view database, std::string_view name);

} // namespace tsql
