// The syntax tree of a batch: what the parser makes of the tokens, before any name is looked up.
#pragma once

#include "tsql/types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tsql::ast {

// ---------------------------------------------------------------------------------------------------------------
// Names

// A name of up to four parts as written: `DB..T` has database "DB", an empty schema and name "T". Parts keep the
// case they were written in; names compare by ASCII rules without case.
struct ObjectName {
    std::string server;
    std::string database;
    std::string schema;
    std::string name;

    bool Empty() const { return name.empty(); }
    bool IsTemporary() const { return !name.empty() && name[0] == '#'; }
};

// ---------------------------------------------------------------------------------------------------------------
// Expressions

struct Expr;
struct Query;
using ExprPtr = std::unique_ptr<Expr>;
using QueryPtr = std::unique_ptr<Query>;

enum class ExprKind {
    Literal,    // literal, literalKind
    Variable,   // name: "@X" or "@@IDENTITY", upper case
    Parameter,  // a ? marker; index counts them from 0 in the batch
    Column,     // parts: the written name split at dots, empty parts kept ("DB", "", "T", "C" for DB..T.C)
    Star,       // parts holds the qualifier of T.* (empty for *); also the argument of COUNT(*)
    Unary,      // op: "-", "+", "~", "NOT"; args[0]
    Binary,     // op: "+", "-", "*", "/", "%", "&", "|", "^", "=", "<>", "<", ">", "<=", ">=", "!<", "!>",
                // "AND", "OR" ("!=" is given as "<>"); args[0], args[1]
    IsNull,     // args[0] IS [NOT] NULL
    Between,    // args[0] [NOT] BETWEEN args[1] AND args[2]
    InList,     // args[0] [NOT] IN (args[1..])
    InQuery,    // args[0] [NOT] IN (query)
    Like,       // args[0] [NOT] LIKE args[1] [ESCAPE args[2]]
    Exists,     // [NOT] EXISTS (query)
    Subquery,   // (query) used as a value
    Quantified, // args[0] op ANY|SOME|ALL (query); quantifier holds "ANY" or "ALL"
    Case,       // args: [operand if hasOperand] then WHEN, THEN pairs, then ELSE if hasElse
    Cast,       // CAST(args[0] AS type), CONVERT(type, args[0] [, args[1] style]), TRY_ forms not parsed
    Function,   // name (upper case, the last part), schema/database of a dbo.F call in qualifier; args;
                // distinct for COUNT(DISTINCT x); star for COUNT(*); over for a window
};

enum class LiteralKind { Null, Integer, Decimal, Float, String, NString, Binary };

struct Window;

struct Expr {
    ExprKind kind = ExprKind::Literal;
    int line = 1;

    LiteralKind literalKind = LiteralKind::Null;
    std::string text; // the literal as written (digits, or the string with '' undone)
    int slot = -1;    // Literal: its place among the literal tokens of the batch (-1: made by the parser)

    std::string name;               // Variable, Function
    ObjectName qualifier;           // Function: dbo.F gives schema "dbo"; DB.dbo.F gives the database too
    std::vector<std::string> parts; // Column, Star
    std::string op;                 // Unary, Binary, Quantified
    std::string quantifier;         // Quantified
    int index = 0;                  // Parameter

    std::vector<ExprPtr> args;
    QueryPtr query; // InQuery, Exists, Subquery, Quantified

    bool negated = false;         // NOT in IS NOT NULL, NOT BETWEEN, NOT IN, NOT LIKE, NOT EXISTS
    bool hasOperand = false;      // Case
    bool hasElse = false;         // Case
    bool distinct = false;        // Function
    bool star = false;            // Function
    bool isConvert = false;       // Cast: written as CONVERT
    SqlType type;                 // Cast
    std::unique_ptr<Window> over; // Function

    Expr();
    ~Expr();
    Expr(Expr&&) noexcept;
    Expr& operator=(Expr&&) noexcept;
};

struct OrderItem {
    ExprPtr expr; // an integer literal orders by that result column
    bool descending = false;
};

// A window: `SUM(x) OVER (PARTITION BY ... ORDER BY ...)`.
struct Window {
    std::vector<ExprPtr> partitionBy;
    std::vector<OrderItem> orderBy;
};

// ---------------------------------------------------------------------------------------------------------------
// Queries

struct TableRef;
using TableRefPtr = std::unique_ptr<TableRef>;

enum class TableRefKind {
    Named,    // name [alias] [hints]; a view, table, #temp, inserted/deleted
    Derived,  // (query) alias [(columns)]
    Function, // name(args) alias: an inline table function
    Join,     // left JOIN right ON condition
};

enum class JoinKind { Inner, Left, Right, Full, Cross };

struct TableRef {
    TableRefKind kind = TableRefKind::Named;
    int line = 1;
    ObjectName name; // Named, Function
    std::string alias;
    std::vector<std::string> hints;         // upper case: NOLOCK, UPDLOCK, INDEX(...) as "INDEX" ...
    QueryPtr query;                         // Derived
    std::vector<std::string> columnAliases; // Derived
    std::vector<ExprPtr> args;              // Function

    JoinKind join = JoinKind::Inner; // Join
    TableRefPtr left, right;         // Join
    ExprPtr on;                      // Join (none for Cross)
};

struct SelectItem {
    ExprPtr expr;         // a Star expression for * and T.*
    std::string alias;    // AS alias, alias = expr, or 'alias' = expr; empty when none was written
    std::string assignTo; // SELECT @V = expr: the variable's name, upper case
    std::string assignOp; // "=", "+=" ... for assignTo
};

// One SELECT ... FROM ... WHERE ... GROUP BY ... HAVING.
struct SelectBlock {
    int line = 1;
    bool distinct = false;
    ExprPtr top; // TOP n or TOP (expr)
    bool topPercent = false;
    bool withTies = false;
    std::vector<SelectItem> items;
    ObjectName into;               // SELECT ... INTO name
    std::vector<TableRefPtr> from; // comma-separated items, each possibly a tree of joins
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
};

enum class SetOperator { Union, UnionAll, Except, Intersect };

// blocks[0] op[0] blocks[1] op[1] ... ORDER BY, read from left to right.
struct Query {
    int line = 1;
    std::vector<SelectBlock> blocks;
    std::vector<SetOperator> operators; // blocks.size() - 1 of them
    std::vector<OrderItem> orderBy;
};

// ---------------------------------------------------------------------------------------------------------------
// Statements

struct Statement;
using StatementPtr = std::unique_ptr<Statement>;

enum class StatementKind {
    Select,
    Insert,
    Update,
    Delete,
    Truncate,
    Declare,
    SetVariable,
    SetOption,
    If,
    While,
    Break,
    Continue,
    Block,
    Return,
    Raiserror,
    Print,
    Exec,
    BeginTransaction,
    Commit,
    Rollback,
    SaveTransaction,
    Use,
    CreateDatabase,
    DropDatabase,
    CreateTable,
    AlterTable,
    CreateIndex,
    DropIndex,
    Drop, // DROP TABLE / VIEW / PROCEDURE / FUNCTION / TRIGGER
    CreateView,
    CreateProcedure,
    CreateFunction,
    CreateTrigger,
    EnableTrigger, // ENABLE / DISABLE TRIGGER name ON table (also ALTER TABLE t ENABLE TRIGGER, see AlterTable)
    Dbcc,
    Empty, // a lone ';'
};

struct SelectStatement {
    Query query;
};

enum class InsertSource { Values, Query, Exec, DefaultValues };

struct ExecStatement;

struct InsertStatement {
    ObjectName target;
    std::vector<std::string> columns;
    InsertSource source = InsertSource::Values;
    std::vector<std::vector<ExprPtr>> rows; // Values; a DEFAULT item is an Expr of kind Function named "DEFAULT"
    QueryPtr query;                         // Query
    std::unique_ptr<ExecStatement> exec;    // Exec
};

struct Assignment {
    std::vector<std::string> column; // the column's written parts: "C" or "T", "C"; empty for @V = expr
    std::string variable;            // SET @V = expr, or @V = C = expr
    std::string op = "=";            // "=", "+=", "-=", "*=", "/="
    ExprPtr value;                   // a Function named "DEFAULT" for SET C = DEFAULT
};

struct UpdateStatement {
    ExprPtr top;
    ObjectName target; // a table, view or an alias of FROM
    std::vector<std::string> targetHints;
    std::vector<Assignment> sets;
    std::vector<TableRefPtr> from;
    ExprPtr where;
};

struct DeleteStatement {
    ExprPtr top;
    ObjectName target; // a table, view or an alias of FROM
    std::vector<std::string> targetHints;
    std::vector<TableRefPtr> from;
    ExprPtr where;
};

struct TruncateStatement {
    ObjectName table;
};

struct ColumnDef;

struct VariableDecl {
    std::string name; // "@X"
    SqlType type;
    ExprPtr initial;
    bool isTable = false; // DECLARE @T TABLE (...)
    std::vector<ColumnDef> tableColumns;
};

struct DeclareStatement {
    std::vector<VariableDecl> variables;
};

struct SetVariableStatement {
    std::string name; // "@X"
    std::string op = "=";
    ExprPtr value;
};

// SET NOCOUNT ON, SET ROWCOUNT 10, SET LOCK_TIMEOUT -1, SET DATEFORMAT dmy, SET TRANSACTION ISOLATION LEVEL ...
struct SetOptionStatement {
    std::vector<std::string> names; // upper case; SET A, B ON gives two
    std::string word;               // ON, OFF, or the upper-case word after the name (DMY, READ ...); else empty
    ExprPtr value;                  // a number or variable (ROWCOUNT, LOCK_TIMEOUT, DATEFIRST ...)
};

struct IfStatement {
    ExprPtr condition;
    StatementPtr then;
    StatementPtr otherwise; // may be null
};

struct WhileStatement {
    ExprPtr condition;
    StatementPtr body;
};

struct BlockStatement {
    std::vector<StatementPtr> body;
};

struct ReturnStatement {
    ExprPtr value; // may be null
};

struct RaiserrorStatement {
    ExprPtr message; // text, number or variable
    ExprPtr severity;
    ExprPtr state;
    std::vector<ExprPtr> args;
    std::vector<std::string> options; // NOWAIT, LOG, SETERROR
};

struct PrintStatement {
    ExprPtr value;
};

struct ExecArgument {
    std::string name; // "@P" for @P = value; empty for a positional argument
    ExprPtr value;    // null for DEFAULT
    bool output = false;
};

struct ExecStatement {
    std::string returnVariable; // EXEC @R = proc
    ObjectName procedure;
    std::string procedureVariable; // EXEC @NAME ... (the procedure's name in a variable)
    std::vector<ExecArgument> args;
    ExprPtr dynamicSql; // EXEC ('...' + @x): the text to run as a batch
};

struct TransactionStatement {
    std::string name; // a transaction or savepoint name, or a variable holding it
};

struct UseStatement {
    std::string database;
};

struct DatabaseStatement {
    std::vector<std::string> names; // CREATE DATABASE has one
    bool ifExists = false;
};

// A reference of a foreign key.
enum class ReferentialAction { NoAction, Cascade, SetNull, SetDefault };

enum class ConstraintKind { PrimaryKey, Unique, ForeignKey, Check, Default };

struct ConstraintDef {
    std::string name; // empty when unnamed
    ConstraintKind kind = ConstraintKind::PrimaryKey;
    bool clustered = false;
    std::vector<std::string> columns; // key columns; for a column constraint, that column
    std::vector<bool> descending;     // per key column
    ObjectName refTable;
    std::vector<std::string> refColumns;
    ReferentialAction onDelete = ReferentialAction::NoAction;
    ReferentialAction onUpdate = ReferentialAction::NoAction;
    ExprPtr expr;          // Check, Default
    std::string exprText;  // the expression's source text, for the catalogue
    std::string forColumn; // ALTER TABLE ADD CONSTRAINT D DEFAULT 0 FOR C
};

struct ColumnDef {
    std::string name;
    SqlType type;
    std::optional<bool> nullable; // NULL / NOT NULL as written; nullopt when neither
    bool identity = false;
    std::int64_t identitySeed = 1;
    std::int64_t identityIncrement = 1;
    ExprPtr defaultValue;
    std::string defaultText;                // the default's source text
    std::string defaultName;                // CONSTRAINT name DEFAULT ...
    bool defaultWithValues = false;         // DEFAULT ... WITH VALUES: existing rows take it too (ALTER TABLE ADD)
    std::vector<ConstraintDef> constraints; // column constraints: PRIMARY KEY, UNIQUE, REFERENCES, CHECK
    ExprPtr computed;                       // C AS expr
    std::string computedText;
    std::string collation;
};

struct CreateTableStatement {
    ObjectName name;
    std::vector<ColumnDef> columns;
    std::vector<ConstraintDef> constraints; // table constraints
};

enum class AlterAction {
    AddColumns,       // columns (and constraints written among them)
    AddConstraints,   // constraints
    DropColumns,      // names
    DropConstraints,  // names
    AlterColumn,      // columns[0]
    EnableTriggers,   // names, or allTriggers
    DisableTriggers,  // names, or allTriggers
    CheckConstraints, // WITH [NO]CHECK CHECK|NOCHECK CONSTRAINT names/ALL: accepted, names and word kept
};

struct AlterTableStatement {
    ObjectName table;
    AlterAction action = AlterAction::AddColumns;
    std::vector<ColumnDef> columns;
    std::vector<ConstraintDef> constraints;
    std::vector<std::string> names;
    bool allTriggers = false;
    bool ifExists = false; // DROP COLUMN / CONSTRAINT IF EXISTS
};

struct IndexColumn {
    std::string name;
    bool descending = false;
};

struct CreateIndexStatement {
    std::string name;
    ObjectName table;
    bool unique = false;
    bool clustered = false;
    std::vector<IndexColumn> columns;
    std::vector<std::string> include;
};

struct DropIndexStatement {
    // DROP INDEX T.IX or DROP INDEX IX ON T; one entry per index
    std::vector<std::pair<ObjectName, std::string>> indexes; // table, index name
    bool ifExists = false;
};

enum class ObjectKind { Table, View, Procedure, Function, Trigger };

struct DropStatement {
    ObjectKind objectKind = ObjectKind::Table;
    std::vector<ObjectName> names;
    bool ifExists = false;
};

// CREATE / ALTER VIEW, PROCEDURE, FUNCTION, TRIGGER keep their whole source text, so that the catalogue can hold
// it and a later batch can run it again.
struct CreateViewStatement {
    bool alter = false;
    ObjectName name;
    std::vector<std::string> columns;
    Query query;
    std::string sourceText;
};

struct ParameterDef {
    std::string name; // "@P"
    SqlType type;
    ExprPtr defaultValue; // null when the argument is required
    bool output = false;
    bool readOnly = false;
};

struct CreateProcedureStatement {
    bool alter = false;
    ObjectName name;
    std::vector<ParameterDef> parameters;
    std::vector<StatementPtr> body;
    std::string sourceText;
};

enum class FunctionKind { Scalar, InlineTable, MultiStatementTable };

struct CreateFunctionStatement {
    bool alter = false;
    ObjectName name;
    std::vector<ParameterDef> parameters;
    FunctionKind functionKind = FunctionKind::Scalar;
    SqlType returns;                     // Scalar
    QueryPtr query;                      // InlineTable: RETURNS TABLE AS RETURN (query)
    std::string tableVariable;           // MultiStatementTable: RETURNS @T TABLE (...)
    std::vector<ColumnDef> tableColumns; // MultiStatementTable
    std::vector<StatementPtr> body;      // Scalar, MultiStatementTable
    std::string sourceText;
};

enum class TriggerEvent { Insert, Update, Delete };

struct CreateTriggerStatement {
    bool alter = false;
    ObjectName name;
    ObjectName table;
    std::vector<TriggerEvent> events;
    bool insteadOf = false; // parsed so that it can be refused
    std::vector<StatementPtr> body;
    std::string sourceText;
};

struct EnableTriggerStatement {
    bool enable = true;
    std::vector<ObjectName> names; // empty with allTriggers
    bool allTriggers = false;
    ObjectName table;
};

// DBCC CHECKIDENT (T, RESEED, 40) and its like: arguments as written (a bare name is a Column expression).
struct DbccStatement {
    std::string command; // upper case
    std::vector<ExprPtr> args;
    std::vector<std::string> options; // WITH NO_INFOMSGS ...
};

struct Statement {
    StatementKind kind = StatementKind::Empty;
    int line = 1;
    std::string text; // the statement's own source text

    // Exactly the member that `kind` names is set.
    std::unique_ptr<SelectStatement> select;
    std::unique_ptr<InsertStatement> insert;
    std::unique_ptr<UpdateStatement> update;
    std::unique_ptr<DeleteStatement> del;
    std::unique_ptr<TruncateStatement> truncate;
    std::unique_ptr<DeclareStatement> declare;
    std::unique_ptr<SetVariableStatement> setVariable;
    std::unique_ptr<SetOptionStatement> setOption;
    std::unique_ptr<IfStatement> ifStatement;
    std::unique_ptr<WhileStatement> whileStatement;
    std::unique_ptr<BlockStatement> block;
    std::unique_ptr<ReturnStatement> returnStatement;
    std::unique_ptr<RaiserrorStatement> raiserror;
    std::unique_ptr<PrintStatement> print;
    std::unique_ptr<ExecStatement> exec;
    std::unique_ptr<TransactionStatement> transaction; // Begin/Commit/Rollback/SaveTransaction
    std::unique_ptr<UseStatement> use;
    std::unique_ptr<DatabaseStatement> database; // CreateDatabase, DropDatabase
    std::unique_ptr<CreateTableStatement> createTable;
    std::unique_ptr<AlterTableStatement> alterTable;
    std::unique_ptr<CreateIndexStatement> createIndex;
    std::unique_ptr<DropIndexStatement> dropIndex;
    std::unique_ptr<DropStatement> drop;
    std::unique_ptr<CreateViewStatement> createView;
    std::unique_ptr<CreateProcedureStatement> createProcedure;
    std::unique_ptr<CreateFunctionStatement> createFunction;
    std::unique_ptr<CreateTriggerStatement> createTrigger;
    std::unique_ptr<EnableTriggerStatement> enableTrigger;
    std::unique_ptr<DbccStatement> dbcc;
};

// A batch: its statements in order.
struct Batch {
    std::vector<StatementPtr> statements;
};

} // namespace tsql::ast
