// The compiler's entry: turns one query or data statement of the syntax tree into SQLite statements with their
// bindings and the T-SQL shape of its result.
#pragma once

#include "tsql/ast.h"
#include "tsql/server.h"
#include "tsql/types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tsql {

class Catalog;

// A variable in scope: a DECLAREd one, a routine's parameter, or one of the @@ values the session supplies.
struct VariableInfo {
    std::string name; // "@X", "@@ROWCOUNT"; compared without case
    SqlType type;
};

// How the plans of a batch's tree use one of its literals. A literal that stands as a value (an operand of a
// comparison with something else, an item of IN, a value of INSERT ... VALUES or UPDATE ... SET) is taken as a
// binding, so that batches that differ only in such values share the tree and its plans; every other literal is
// compiled into the plan, and only a batch with the same one may share it.
enum class LiteralUse : std::uint8_t { Unknown, Binding, Constant };

struct CompileContext {
    const Catalog* catalog = nullptr;
    std::vector<VariableInfo> variables;
    // The types of the batch's "?" markers, in order; a marker without one (or of Null type) is nvarchar(4000).
    std::vector<SqlType> parameters;
    // SET ROWCOUNT: an UPDATE, DELETE or INSERT ... SELECT changes at most this many rows (0: no limit). Queries
    // are limited by the executor as it reads their rows.
    std::int64_t rowCount = 0;
    // The uses of the literals of a tree that texts may share, by their place (ast::Expr::slot); none: each
    // literal is compiled into the plan.
    std::vector<LiteralUse>* literalUses = nullptr;
};

// What a `?N` of a generated statement takes: a variable's value, a batch parameter or a literal of the batch's
// text, in the storage form of `type` (see runtime.h BindValue).
struct Binding {
    enum class Source { Variable, Parameter, Literal } source = Source::Variable;
    std::string variable; // Source::Variable
    int parameter = 0;    // Source::Parameter; Source::Literal: the literal's place in the text
    ast::LiteralKind literalKind = ast::LiteralKind::Null; // Source::Literal
    SqlType type;
};

// One SQLite statement to run. Its `?N` markers are numbered from 1 in the order of `bindings`.
struct SqlStep {
    std::string sql;
    std::vector<Binding> bindings;
    bool returnsRows = false; // the statement's result rows (at most one step of a statement has them)
    bool countsRows = false;  // its sqlite3_changes() are the statement's rows affected
};

enum class StatementEffect { Query, Insert, Update, Delete };

struct CompiledStatement {
    StatementEffect effect = StatementEffect::Query;
    // Run in order; if one fails the statement fails and the executor undoes all of them (its savepoint).
    std::vector<SqlStep> steps;
    // The result's columns (for a query; SELECT INTO and SELECT @v = also have them).
    std::vector<ResultColumn> columns;
    // For each column, how a decimal is kept in the rows: its scale, or -1 for a REAL (pass it to ReadValue).
    std::vector<int> storageScales;
    // SELECT @V = expr, ...: the variable that each result column is assigned to, with its operator ("=",
    // "+=" ...); the statement then returns no rows to the client, and each variable takes its column's value
    // in the last row (keeping its value when there is none).
    std::vector<std::pair<std::string, std::string>> assignments;
    // SELECT ... INTO: the table to create with `columns` (identity flags included) and fill with the rows.
    std::string intoDatabase; // empty: the current one (or tempdb for #names)
    std::string intoTable;
    // The seed and increment of the identity column that SELECT INTO copies, when it copies one.
    std::optional<std::pair<std::int64_t, std::int64_t>> intoIdentity;
    // INSERT / UPDATE / DELETE: the table written (a view is resolved to its base table), for its triggers.
    std::string targetDatabase;
    std::string targetTable;
    // A scalar expression that is a constant of a plain kind (NULL, integer, decimal, text): its value as a run
    // would read it, so that the executor need not prepare a statement for it (an EXEC's literal arguments).
    std::optional<Value> constant;
};

// Compiles a SELECT, INSERT, UPDATE or DELETE statement. Raises Error for unknown names (208, 207), ambiguous
// ones (209), type errors and whatever this server does not know (never a different answer).
CompiledStatement Compile(const ast::Statement& statement, const CompileContext& context);

// Compiles a scalar expression in the context (SET @V = expr, IF, WHILE, RETURN, PRINT, defaults, arguments): one
// step that returns one row of one column, with its type.
CompiledStatement CompileExpression(const ast::Expr& expr, const CompileContext& context);

// Compiles a condition (IF, WHILE): one step that returns one row of one INT column, 1 when the condition holds
// and 0 when it does not (or is unknown).
CompiledStatement CompileCondition(const ast::Expr& condition, const CompileContext& context);

// The value converted to the T-SQL type, as an assignment to a variable or a parameter of that type converts it
// (rounding decimals, cutting text; errors 245, 8114, 8115, 241, 242 when it cannot).
Value ConvertValue(const Value& value, const SqlType& from, const SqlType& to);

// A literal's value and T-SQL type, as written (digits, or a text with '' undone); raises 8115 for a number past
// 38 digits and 102 for a float that cannot be read.
std::pair<Value, SqlType> LiteralValue(ast::LiteralKind kind, const std::string& text);

// The type of a value that comes without one (a parameter of Null type).
SqlType TypeOfValue(const Value& value);

} // namespace tsql
