// The binder: looks up every name of a query or data statement, gives each expression its T-SQL type and, through
// the generator, the SQLite statements that compute it.
#include "tsql/ast.h"
#include "tsql/catalog.h"
#include "tsql/compiler.h"
#include "tsql/error.h"
#include "tsql/functions.h"
#include "tsql/generator.h"
#include "tsql/lexer.h"
#include "tsql/parser.h"
#include "tsql/values.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <map>

namespace tsql {

namespace {

using ast::ExprKind;

// Views and inline functions inside one another deeper than this are refused.
constexpr int MaxViewDepth = 32;

// Numbers the work rows of the updates that CompileUpdate writes in two stages. It is shared by
// the Binders of the whole process and atomic, so that statements compiled on several threads at
// once still draw different names.
std::atomic<std::uint64_t> workTableCounter{0};

// One column as the names of a query see it. A table's column has output -1 and is written by its
// baseName; a column of a derived table is written by its place instead, so output 0 becomes c1.
struct SourceColumn {
    std::string name;
    Bound value; // its type; the SQL is made when the column is used (ColumnSql)
    bool identity = false;
    std::pair<std::int64_t, std::int64_t> identityStep{1, 1}; // seed and increment of an identity
    std::string baseName;                                     // the base table's column a view column writes to
    int output = -1;                                          // of a derived table: its result column cN
};

// One entry of FROM after binding. The generated SQL speaks of it by sqlAlias alone, so two uses
// of one table stay apart, while alias, name and database are there to match the qualifiers that
// the statement wrote.
struct Source {
    std::string alias;    // as written; empty when none
    std::string database; // of a table or view
    std::string name;     // of a table or view; empty for a derived table
    std::string sqlAlias; // tN
    std::vector<SourceColumn> columns;
    // Null for a derived table, a table function and a view that does more than name the columns
    // of one table. UPDATE and DELETE refuse such a source as their target.
    std::shared_ptr<const TableInfo> table; // a base table (directly, or under a simple view)
    bool nullable = false;                  // on the outer side of a join
};

// What names mean at one level of a query. ResolveColumn starts here and follows `outer` to the
// enclosing queries, which is how correlated subqueries find their columns. The pointer owns
// nothing, so the enclosing scope has to stay alive while the inner query is bound.
struct Scope {
    std::vector<Source> sources;
    Scope* outer = nullptr;
    // Set once FROM, WHERE and GROUP BY are bound. From then on ResolveColumn refuses a column of
    // this scope that is not in groupSql, except inside an aggregate.
    bool grouped = false;
    // The SQL of each GROUP BY item. Membership is decided by comparing texts exactly, so the same
    // expression has to produce the same SQL each time it is bound.
    std::vector<std::string> groupSql;
    // Above 0 while the argument of an aggregate is bound. There ungrouped columns are allowed and
    // a further aggregate is refused.
    int aggregateDepth = 0;
    // Switched from clause to clause: off for ON, WHERE and GROUP BY, on for the select list,
    // HAVING and ORDER BY.
    bool aggregatesAllowed = false;
    bool literalBindings = true; // literals may become bindings (see LiteralUse)
};

// One SELECT bound: its parts as SQL, and its result columns.
struct BoundBlock {
    // This list and the next ones up to assignOp run in parallel, one entry for each result
    // column. BindBlock has to push to all of them together, because BindQuery and CompileSelect
    // read them by a common index.
    std::vector<Bound> items;
    std::vector<std::string> names;
    std::vector<bool> identity;
    std::vector<std::pair<std::int64_t, std::int64_t>> identityStep;
    std::vector<std::string> assignTo, assignOp;
    std::string distinct;
    // The clauses without their keywords. An empty text means that the clause is absent, and
    // BlockSql then leaves the keyword out too.
    std::string from, where, groupBy, having;
    // The row count of TOP as SQL, which ends up behind LIMIT; empty without TOP.
    std::string top;
    bool aggregate = false; // an aggregate query without GROUP BY: always one row
    bool simple = false;    // no DISTINCT, TOP, GROUP BY or aggregate
};

// A whole query as SQL whose result columns are called c1, c2 and so on. An enclosing statement
// puts the text in parentheses and reads it by those names, without caring how the columns were
// written.
struct BoundQuery {
    std::string sql;
    std::vector<Bound> columns; // types; their sql is "cN" inside the query
    std::vector<std::string> names;
    std::vector<bool> identity;
    std::vector<std::pair<std::int64_t, std::int64_t>> identityStep;
    std::vector<std::string> assignTo, assignOp;
    std::string into;
    ast::ObjectName intoName;
    // True when the query gives no more than one row by its shape, so that BindScalarSubquery
    // needs no check for a second row.
    bool oneRow = false;
    bool singleSimple = false; // one simple SELECT: its item may be wrapped directly
    // BindScalarSubquery builds its text anew from these parts when singleSimple holds. For a set
    // operation they describe the first SELECT alone.
    BoundBlock selectBlock;    // of a single SELECT
    // The select list of the first SELECT as it was written into sql, one text per column and
    // without the cN names.
    std::vector<std::string> specItemSql;
};

// The comparison is exact, which works because the parser gives function names in upper case.
bool IsAggregateName(std::string_view name)
{
    static constexpr std::array<const char*, 10> names{"SUM", "COUNT", "COUNT_BIG", "MIN", "MAX",
                                                       "AVG", "STDEV", "STDEVP",    "VAR", "VARP"};
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

// Whether the expression makes its query an aggregate one. An aggregate with OVER does not count
// by itself, though its arguments are still searched. Only args are followed, so an aggregate
// inside a subquery belongs to that subquery and is not seen here.
bool HasAggregate(const ast::Expr& expr)
{
    if (expr.kind == ExprKind::Function && IsAggregateName(expr.name) && !expr.over)
        return true;
    for (const auto& arg : expr.args)
        if (arg && HasAggregate(*arg))
            return true;
    return false;
}

// Turns a position counted from 0 into the name of a result column: 0 gives c1, 4 gives c5.
// Queries are written and read back with this one function, so both sides agree.
std::string OutputName(int index)
{
    return "c" + std::to_string(index + 1);
}

// Gives an empty text for no parts. Callers such as FilterSql and CompileUpdate rely on that to
// tell that there is nothing to add.
std::string Joined(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += separator;
        out += parts[i];
    }
    return out;
}

// The name for messages. With a database and no schema both dots stay, so database DB and name T
// give DB..T; a name without a database has only its schema, if any, in front.
std::string WrittenName(const ast::ObjectName& name)
{
    std::string out;
    if (!name.database.empty())
        out += name.database + "." + (name.schema.empty() ? "" : name.schema) + ".";
    else if (!name.schema.empty())
        out += name.schema + ".";
    return out + name.name;
}

// Marked noreturn so that callers can end a branch with it and need no return of their own.
[[noreturn]] void InvalidObject(const ast::ObjectName& name)
{
    throw Error(msg::InvalidObject, "Invalid object name '" + WrittenName(name) + "'.", 16);
}

// A table that a statement writes: the base table, and for each column that the statement names, the base
// column (a simple view may rename).
// The condition of a view that a write goes through: rows it does not show are not changed.
struct ViewFilter {
    // `where` points into this tree, so a filter has to share ownership of the parsed view for as
    // long as the condition may still be bound.
    std::shared_ptr<const ast::Batch> definition; // holds `where`
    const ast::Expr* where = nullptr;
    std::string database;                                     // the view's own, where its names resolve
    std::string tableName;                                    // the table as the view's FROM names it
    std::string alias;                                        // and its alias there
    std::vector<std::pair<std::string, std::string>> columns; // names the view's FROM sees -> base names
};

// What ResolveTarget finds behind a written name: one base table, the names by which the statement
// may speak of its columns, and the conditions met on the way down through views.
struct WriteTarget {
    std::shared_ptr<const TableInfo> table;
    std::vector<std::pair<std::string, std::string>> columns; // written name -> base name
    // The condition of the innermost view comes first. FilterSql joins them with AND, so a row
    // must pass each of them to be written.
    std::vector<ViewFilter> filters;
    // BindTableRef asks for this before it reads a view as its bare table, since a computed column
    // would otherwise be missing from the source.
    bool everyColumnPlain = true; // no view on the way computes a column
};

// Compiles one statement. Binding walks the tree and gives back pieces of SQL text, while
// bindings_ collects what the ?N markers in those pieces stand for and aliasCounter_ hands out the
// tN names. Neither starts again for a new statement, so the functions at the end of the file make
// a fresh Binder for each one. A piece of text is valid only with the bindings_ it was made with:
// dropping entries means dropping the text as well.
class Binder {
public:
    // Keeps a reference to the context and reads the catalogue through its pointer at once. The
    // caller therefore checks the pointer first and keeps the context alive while the Binder is in
    // use.
    Binder(const CompileContext& context) : context_(context), catalog_(*context.catalog)
    {
        // The database that unqualified names resolve in. DatabaseSwitch changes it for the time
        // that a view, function or default is bound.
        database_ = catalog_.CurrentDatabase();
    }

    // Chooses by kind and reads the member of the statement that the kind promises to be set.
    // Kinds other than these four are refused.
    CompiledStatement CompileStatement(const ast::Statement& statement)
    {
        switch (statement.kind) {
        case ast::StatementKind::Select: return CompileSelect(statement.select->query);
        case ast::StatementKind::Insert: return CompileInsert(*statement.insert);
        case ast::StatementKind::Update: return CompileUpdate(*statement.update);
        case ast::StatementKind::Delete: return CompileDelete(*statement.del);
        default: throw Error(msg::NotSupported, "The statement cannot be compiled as a query or a data change.", 16);
        }
    }

    CompiledStatement CompileScalar(const ast::Expr& expr)
    {
        // The scope has no sources, so a column name in the expression raises an error; variables,
        // parameters and subqueries still work.
        Scope scope;
        Bound value = BindValue(expr, scope);
        CompiledStatement compiled;
        compiled.columns.push_back(ResultColumnOf(value, ""));
        compiled.steps.push_back(SqlStep{"SELECT " + value.sql, bindings_, true, false});
        // When the value is already known, the result carries it along with the SQL, so that the
        // value can be had without running the step.
        compiled.constant = ConstantResult(value);
        storage_.push_back(value);
        return compiled;
    }

    // Compiles a condition into a query of one row with 1 or 0. An unknown condition falls to ELSE
    // and gives 0, so the three-valued answer ends here: IF NULL = 1 takes the same way as a false
    // condition.
    CompiledStatement CompileTruth(const ast::Expr& expr)
    {
        Scope scope;
        const Bound condition = BindCondition(expr, scope);
        Bound value;
        value.type = IntType();
        value.nullable = false;
        CompiledStatement compiled;
        compiled.columns.push_back(ResultColumnOf(value, ""));
        compiled.steps.push_back(
            SqlStep{"SELECT CASE WHEN " + condition.sql + " THEN 1 ELSE 0 END", bindings_, true, false});
        storage_.push_back(value);
        return compiled;
    }

    std::vector<Bound> storage_; // the bound result columns, for their storage scales

private:
    // The value a run of a constant would read back (a decimal at its storage scale); none for another kind,
    // which is left to the statement.
    static std::optional<Value> ConstantResult(const Bound& value)
    {
        // A value marked approx is worked out as a float, so its exact text is not known here and
        // the statement has to compute it.
        if (!value.constant || value.approx)
            return std::nullopt;
        const TypeKind kind = value.type.kind;
        if (IsNull(value.value))
            return Value{};
        // In this test and the two after it, the stored value and the declared type have to agree.
        // A text constant typed as a date, for instance, passes none of them and is left to the
        // statement.
        if (const auto* number = std::get_if<std::int64_t>(&value.value); number && IsInteger(kind))
            return *number;
        if (const auto* text = std::get_if<std::string>(&value.value); text && IsText(kind))
            return *text;
        if (const auto* decimal = std::get_if<DecimalValue>(&value.value); decimal && kind == TypeKind::Decimal) {
            // Brings the units to the scale that the statement would return: 1.5 held as 15 at
            // scale 1 becomes 1500 at scale 3. If the rescaling gives nothing, no constant is
            // offered.
            const auto units = Rescale(decimal->units, decimal->scale, value.scale);
            if (units)
                return DecimalValue{*units, value.scale};
        }
        return std::nullopt;
    }

    // ---------------------------------------------------------------------------------------------------------
    // Context

    std::string NewAlias() { return "t" + std::to_string(++aliasCounter_); }

    // Gives the SQL for a variable and sets `type` to its type. Two kinds of name share the @
    // form: parameters of an inline table function, which are replaced by the SQL of their
    // arguments, and variables of the batch, which become bindings.
    std::string Variable(const std::string& name, SqlType& type)
    {
        // Searched from the innermost function outwards and before the batch's variables, so a
        // function's parameter hides a variable of the same name.
        for (auto it = parameterScopes_.rbegin(); it != parameterScopes_.rend(); ++it)
            for (const auto& [pname, bound] : *it)
                if (EqualsNoCase(pname, name)) {
                    type = bound.type;
                    return bound.sql;
                }
        for (const VariableInfo& variable : context_.variables) {
            if (EqualsNoCase(variable.name, name)) {
                type = variable.type;
                Binding binding;
                binding.source = Binding::Source::Variable;
                binding.variable = variable.name;
                binding.type = variable.type;
                // Each mention adds a binding of its own: @X + @X becomes ?1 and ?2, both naming
                // the same variable. The marker's number is the size of the list after the push,
                // which is why nothing may be inserted into the middle of bindings_.
                bindings_.push_back(binding);
                return "?" + std::to_string(bindings_.size());
            }
        }
        throw Error(msg::MustDeclare, "Must declare the scalar variable \"" + name + "\".", 15);
    }

    // Turns a written name into the one that the catalogue is asked for, with the database filled
    // in.
    tsql::ObjectName Lookup(const ast::ObjectName& name) const
    {
        if (!name.server.empty())
            throw Error(msg::UnknownServer,
                        "Could not find server '" + name.server +
                            "' in sys.servers. Verify that the correct server name was specified.",
                        16);
        tsql::ObjectName out;
        out.database = name.database;
        out.schema = name.schema;
        out.name = name.name;
        // Names without a database belong to the current one. Temporary tables and
        // INFORMATION_SCHEMA are left without, so the catalogue sees that no database was written.
        if (out.database.empty() && !name.IsTemporary() && !EqualsNoCase(out.schema, "INFORMATION_SCHEMA"))
            out.database = database_;
        // tempdb..#T and #T name the same table, so the database is dropped and both are looked up
        // alike.
        if (EqualsNoCase(out.database, "tempdb") && name.IsTemporary())
            out.database.clear();
        return out;
    }

    ResultColumn ResultColumnOf(const Bound& value, std::string name, bool identity = false) const
    {
        ResultColumn column;
        column.name = std::move(name);
        // A bare NULL has no type of its own, but a result column needs one: SELECT NULL is
        // described as an INT column.
        column.type = value.type.kind == TypeKind::Null ? IntType() : value.type;
        column.identity = identity;
        column.nullable = value.nullable;
        return column;
    }

    // ---------------------------------------------------------------------------------------------------------
    // Names

    static bool SourceMatches(const Source& source, const std::vector<std::string>& parts)
    {
        // parts: the qualifier, without the column: [db, schema,] table
        const std::string& table = parts.back();
        // An alias replaces the table's name: after FROM T AS a, a.C matches and T.C does not. An
        // alias stands alone, so a qualifier of two or three parts cannot match it.
        if (!source.alias.empty())
            return parts.size() == 1 && EqualsNoCase(source.alias, table);
        if (!EqualsNoCase(source.name, table))
            return false;
        // The database is the third part from the end. It is compared only when it was written and
        // is not empty; the schema part is not looked at, so dbo.T.C and T.C match the same
        // source.
        if (parts.size() >= 3 && !parts[parts.size() - 3].empty() &&
            !EqualsNoCase(parts[parts.size() - 3], source.database))
            return false;
        return true;
    }

    // tN."COL" for a table's column, tN.cK for a derived table's.
    static std::string ColumnSql(const Source& source, const SourceColumn& column)
    {
        // The test on `output` comes first because a derived column has a baseName as well, which
        // the SQL inside the parentheses does not know.
        if (column.output >= 0)
            return source.sqlAlias + "." + OutputName(column.output);
        return source.sqlAlias + "." + QuoteName(column.baseName);
    }

    // Gives the position of the first column with that name in any letter case, or -1. When a
    // derived table has two columns of one name, the first one serves.
    static int FindColumn(const Source& source, std::string_view name)
    {
        for (std::size_t i = 0; i < source.columns.size(); ++i)
            if (EqualsNoCase(source.columns[i].name, name))
                return static_cast<int>(i);
        return -1;
    }

    // Finds a column from the innermost query outwards and gives its type together with the SQL
    // that reads it. The first level that has the column wins, so an inner column hides an outer
    // one of the same name.
    Bound ResolveColumn(const ast::Expr& expr, Scope& scope)
    {
        const auto& parts = expr.parts;
        const std::string& column = parts.back();
        const std::vector<std::string> qualifier(parts.begin(), parts.end() - 1);
        // Tells the two errors at the end apart. An unqualified name counts as found from the
        // start and ends in "Invalid column name"; a qualifier that no source on any level matches
        // ends in "could not be bound".
        bool qualifierFound = qualifier.empty();
        for (Scope* s = &scope; s != nullptr; s = s->outer) {
            const Source* found = nullptr;
            const SourceColumn* foundColumn = nullptr;
            for (const Source& source : s->sources) {
                if (!qualifier.empty() && !SourceMatches(source, qualifier))
                    continue;
                qualifierFound = true;
                const int index = FindColumn(source, column);
                if (index < 0)
                    continue;
                // A second match on the same level is an error only without a qualifier. FROM A, B
                // with C in both tables refuses plain C but accepts A.C.
                if (found != nullptr) {
                    if (!qualifier.empty())
                        continue; // two sources of one name: the first serves
                    throw Error(msg::AmbiguousColumn, "Ambiguous column name '" + column + "'.", 16);
                }
                found = &source;
                foundColumn = &source.columns[static_cast<std::size_t>(index)];
            }
            if (found == nullptr)
                continue;
            Bound bound = foundColumn->value;
            bound.sql = ColumnSql(*found, *foundColumn);
            // On the outer side of a join even a NOT NULL column can come out as NULL, for the
            // rows without a partner.
            bound.nullable = bound.nullable || found->nullable;
            // The rule of GROUP BY. It holds only for columns of the very scope that asks: one
            // found further out has a single value for the whole inner query. Inside an aggregate
            // the depth is above 0 and ungrouped columns are allowed.
            if (s == &scope && scope.grouped && scope.aggregateDepth == 0 &&
                std::find(scope.groupSql.begin(), scope.groupSql.end(), bound.sql) == scope.groupSql.end())
                throw Error(msg::NotGrouped,
                            "Column '" + (found->alias.empty() ? found->name : found->alias) + "." + foundColumn->name +
                                "' is invalid in the select list because it is not contained in either an aggregate "
                                "function or the GROUP BY clause.",
                            16);
            return bound;
        }
        if (!qualifierFound) {
            std::string written = Joined(parts, ".");
            throw Error(msg::UnboundName, "The multi-part identifier \"" + written + "\" could not be bound.", 16);
        }
        throw Error(msg::InvalidColumn, "Invalid column name '" + column + "'.", 16);
    }

    // ---------------------------------------------------------------------------------------------------------
    // Expressions

    Bound BindValue(const ast::Expr& expr, Scope& scope)
    {
        // Binds something that must be a value. Conditions and values are kept apart by the
        // predicate flag, so WHERE-like expressions cannot slip into a select list or an argument.
        Bound b = Bind(expr, scope);
        if (b.predicate)
            throw Error(msg::NotACondition,
                        "An expression of non-boolean type specified in a context where a condition is expected.", 15);
        return b;
    }

    // The counterpart of BindValue for places that need a condition: WHERE, ON, HAVING, WHEN, and
    // the operands of AND, OR and NOT.
    Bound BindCondition(const ast::Expr& expr, Scope& scope)
    {
        Bound b = Bind(expr, scope);
        if (!b.predicate)
            throw Error(msg::NotACondition,
                        "An expression of non-boolean type specified in a context where a condition is expected.", 15);
        return b;
    }

    // Binds an expression, with one attempt more in a grouped query. With GROUP BY A + B, the
    // select item A + B names columns that are not grouped by themselves. It is therefore bound
    // once without the rule, and accepted when its SQL equals one of the groupSql texts. Otherwise
    // it is bound again under the rule, part by part.
    Bound Bind(const ast::Expr& expr, Scope& scope)
    {
        // Under GROUP BY an expression that is itself grouped needs no grouped columns.
        if (scope.grouped && scope.aggregateDepth == 0 && expr.kind != ExprKind::Column &&
            expr.kind != ExprKind::Literal && expr.kind != ExprKind::Variable && !HasAggregate(expr)) {
            // The trial may add bindings and use up aliases. Both are put back if it fails, so
            // that the second binding numbers its markers and aliases as though the trial had not
            // happened.
            const std::size_t savedBindings = bindings_.size();
            const int savedAlias = aliasCounter_;
            scope.grouped = false;
            try {
                Bound trial = BindNode(expr, scope);
                // The rule has to be on again on each way out of the trial: here for success, in
                // the catch for an error.
                scope.grouped = true;
                if (std::find(scope.groupSql.begin(), scope.groupSql.end(), trial.sql) != scope.groupSql.end())
                    return trial;
            } catch (const Error&) {
                scope.grouped = true;
            }
            // The trial's text is dropped with these entries. An error from the trial is dropped
            // too, as BindNode below meets the same expression again and raises it if it still
            // applies.
            bindings_.resize(savedBindings);
            aliasCounter_ = savedAlias;
        }
        return BindNode(expr, scope);
    }

    // Wraps finished SQL as a condition. The flag is what BindCondition asks for and BindValue
    // refuses.
    Bound Predicate(std::string sql, bool aggregate = false)
    {
        Bound b;
        b.type = BitType();
        b.sql = std::move(sql);
        b.predicate = true;
        b.aggregate = aggregate;
        return b;
    }

    // A literal compiled into the plan: a tree that texts share then serves only texts with the same one.
    Bound Literal(const ast::Expr& expr)
    {
        // Records that this literal is now part of the plan's text. From then on the plan fits
        // only batches with the same literal in this place, and LiteralBinding no longer turns it
        // into a marker.
        if (LiteralUse* use = UseOf(expr)) {
            if (*use == LiteralUse::Binding)
                throw Error(msg::InternalError, "A literal of the batch was compiled both as a value and as a binding.",
                            16);
            *use = LiteralUse::Constant;
        }
        // A NULL keeps the default type of Bound, so that CommonType can take the type of whatever
        // stands beside it.
        if (expr.literalKind == ast::LiteralKind::Null) {
            Bound b;
            b.sql = "NULL";
            b.constant = true;
            return b;
        }
        const auto [value, type] = LiteralValue(expr.literalKind, expr.text);
        return ConstantBound(value, type);
    }

    // Where texts may share the tree, the place that records how its plans use the literal.
    LiteralUse* UseOf(const ast::Expr& expr) const
    {
        auto* uses = context_.literalUses;
        // Literals that the parser made itself have slot -1 and no place in the list. Without a
        // list, texts do not share the tree and nothing is recorded.
        if (!uses || expr.slot < 0 || static_cast<std::size_t>(expr.slot) >= uses->size())
            return nullptr;
        return &(*uses)[static_cast<std::size_t>(expr.slot)];
    }

    // A value that stands alone (see LiteralUse): a literal of a number or text becomes a binding, unless the
    // other side of its comparison is a literal too; anything else is bound as usual.
    Bound BindOperand(const ast::Expr& expr, Scope& scope, const ast::Expr* other = nullptr)
    {
        // For A = 5 the 5 becomes a marker, and the same plan can serve A = 6. For 1 = 2 both
        // sides are literals and both are compiled in. When LiteralBinding declines, the literal
        // takes the usual way through BindValue.
        if (expr.kind == ExprKind::Literal && !(other && other->kind == ExprKind::Literal))
            if (auto bound = LiteralBinding(expr, scope))
                return *bound;
        return BindValue(expr, scope);
    }

    // Tries to turn a literal into a marker and gives nothing when it has to be compiled in: it
    // was compiled in before, its kind is not one of the four below, a grouped query is near, or
    // the statement has too many bindings. A literal already known as a binding skips the last two
    // tests, so that its use stays the same when the tree is bound again.
    std::optional<Bound> LiteralBinding(const ast::Expr& expr, const Scope& scope)
    {
        LiteralUse* use = UseOf(expr);
        if (!use || *use == LiteralUse::Constant)
            return std::nullopt;
        const ast::LiteralKind kind = expr.literalKind;
        if (kind != ast::LiteralKind::Integer && kind != ast::LiteralKind::Decimal &&
            kind != ast::LiteralKind::String && kind != ast::LiteralKind::NString)
            return std::nullopt;
        if (*use == LiteralUse::Unknown) {
            // Grouped queries match expressions by their SQL text, which bindings would make differ.
            for (const Scope* s = &scope; s; s = s->outer)
                if (!s->literalBindings)
                    return std::nullopt;
            if (bindings_.size() >= MaxLiteralBindings)
                return std::nullopt;
            *use = LiteralUse::Binding;
        }
        Binding binding;
        binding.source = Binding::Source::Literal;
        // The binding holds the literal's slot and not its value, so each run can take the value
        // from its own text.
        binding.parameter = expr.slot;
        binding.literalKind = kind;
        binding.type = LiteralValue(kind, expr.text).second;
        Bound b = Marker(std::move(binding));
        // Bindings are otherwise taken to be nullable, but a literal of these four kinds is never
        // NULL.
        b.nullable = false;
        return b;
    }

    // A `?N` of the statement that takes what the binding names, of its type.
    Bound Marker(Binding binding)
    {
        Bound b;
        b.type = binding.type;
        b.scale = StorageScale(binding.type);
        // The push comes before the number is read: markers count from 1, so the first binding is
        // ?1. Because markers carry numbers, pieces of SQL may be put together in another order
        // than they were bound in.
        bindings_.push_back(std::move(binding));
        b.sql = "?" + std::to_string(bindings_.size());
        return b;
    }

    // Bindings of one statement past which its literals are compiled into it (a long INSERT ... VALUES).
    static constexpr std::size_t MaxLiteralBindings = 2000;

    // The SQL for one node by its kind. Children are bound first, and their texts are built into
    // the parent's. The aggregate flag travels upwards with them, so that BindQuery can refuse an
    // aggregate in the ORDER BY of a plain query.
    Bound BindNode(const ast::Expr& expr, Scope& scope)
    {
        switch (expr.kind) {
        case ExprKind::Literal: return Literal(expr);
        case ExprKind::Variable: {
            SqlType type;
            const std::string sql = Variable(expr.name, type);
            Bound b;
            b.sql = sql;
            b.type = type;
            // The scale travels with the value because decimals are kept as units at a scale;
            // Compare and Arithmetic have to know it to bring two sides together.
            b.scale = StorageScale(type);
            return b;
        }
        case ExprKind::Parameter: {
            const std::size_t index = static_cast<std::size_t>(expr.index);
            // A parameter whose type the context does not give is read as NVARCHAR(4000).
            SqlType type = index < context_.parameters.size() ? context_.parameters[index] : SqlType{};
            if (type.kind == TypeKind::Null)
                type = NVarCharType(4000);
            Binding binding;
            binding.source = Binding::Source::Parameter;
            binding.parameter = expr.index;
            binding.type = type;
            return Marker(std::move(binding));
        }
        case ExprKind::Column: return ResolveColumn(expr, scope);
        // BindBlock expands the star of a select list, and BindAggregate answers COUNT(*) by its
        // flag. A star that arrives here stands somewhere it cannot.
        case ExprKind::Star: throw Error(msg::SyntaxError, "Incorrect syntax near '*'.", 15);
        case ExprKind::Unary: {
            if (expr.op == "NOT") {
                const Bound inner = BindCondition(*expr.args[0], scope);
                Bound b = Predicate("(NOT " + inner.sql + ")", inner.aggregate);
                return b;
            }
            const Bound inner = BindValue(*expr.args[0], scope);
            if (expr.op == "-")
                return Negate(inner);
            if (expr.op == "~") {
                if (!IsInteger(inner.type.kind))
                    throw Error(msg::InvalidOperand,
                                "Operand data type " + TypeText(inner.type) + " is invalid for ~ operator.", 16);
                Bound b = inner;
                // The copied constant value is the one before the bits were turned, so the result
                // must not go on as a constant.
                b.constant = false;
                b.sql = "(~" + inner.sql + ")";
                return b;
            }
            // Only a plus sign is left, and it changes nothing.
            return inner;
        }
        case ExprKind::Binary: return BindBinary(expr, scope);
        case ExprKind::IsNull: {
            const Bound inner = BindValue(*expr.args[0], scope);
            return Predicate("(" + inner.sql + (expr.negated ? " IS NOT NULL)" : " IS NULL)"), inner.aggregate);
        }
        case ExprKind::Between: {
            // BETWEEN becomes two comparisons, each of which converts its own pair of types. The
            // SQL of x therefore stands in the text twice, although it is bound once and its
            // markers are shared.
            const Bound x = BindValue(*expr.args[0], scope);
            const Bound low = BindOperand(*expr.args[1], scope, expr.args[0].get());
            const Bound high = BindOperand(*expr.args[2], scope, expr.args[0].get());
            const Bound a = Compare(x, ">=", low);
            const Bound c = Compare(x, "<=", high);
            std::string sql = "(" + a.sql + " AND " + c.sql + ")";
            // NOT goes around the pair, so NULL stays unknown: with x NULL both comparisons are
            // unknown and so is their negation.
            if (expr.negated)
                sql = "(NOT " + sql + ")";
            return Predicate(sql, x.aggregate || low.aggregate || high.aggregate);
        }
        case ExprKind::InList: return BindInList(expr, scope);
        case ExprKind::InQuery: return BindInQuery(expr, scope);
        case ExprKind::Like: {
            Bound text = BindValue(*expr.args[0], scope);
            Bound pattern = BindValue(*expr.args[1], scope);
            // LIKE works on texts, so a number or date is converted first; a NULL is left as it
            // is.
            if (!IsText(text.type.kind) && text.type.kind != TypeKind::Null)
                text = Convert(text, VarCharType(MaxLength));
            if (!IsText(pattern.type.kind) && pattern.type.kind != TypeKind::Null)
                pattern = Convert(pattern, VarCharType(MaxLength));
            std::string sql = "tsql_like(" + text.sql + "," + pattern.sql;
            // The escape character goes to tsql_like as a third argument. The range of
            // WithPrefixRange is not added then, since an escaped wildcard would make its prefix
            // wrong.
            if (expr.args.size() > 2) {
                const Bound escape = BindValue(*expr.args[2], scope);
                sql += "," + escape.sql;
            }
            sql += ")";
            if (expr.negated)
                sql = "(NOT " + sql + ")";
            else if (expr.args.size() == 2 && pattern.constant && std::holds_alternative<std::string>(pattern.value))
                sql = WithPrefixRange(sql, text.sql, std::get<std::string>(pattern.value));
            return Predicate(sql, text.aggregate || pattern.aggregate);
        }
        case ExprKind::Exists: {
            // The scope is handed on as the outer one, which lets the inner query name columns of
            // this query. EXISTS asks only for rows, so the number of columns is not checked.
            const BoundQuery query = BindQuery(*expr.query, &scope, false);
            std::string sql = "EXISTS (" + query.sql + ")";
            if (expr.negated)
                sql = "(NOT " + sql + ")";
            return Predicate(sql);
        }
        case ExprKind::Subquery: return BindScalarSubquery(*expr.query, scope);
        case ExprKind::Quantified: return BindQuantified(expr, scope);
        case ExprKind::Case: return BindCase(expr, scope);
        case ExprKind::Cast: return BindCast(expr, scope);
        case ExprKind::Function: return BindFunction(expr, scope);
        }
        throw Error(msg::InternalError, "Unknown expression.", 16);
    }

    // LIKE 'AB%' also bounds the text to the range that starts with AB, so that an index on it serves.
    static std::string WithPrefixRange(const std::string& like, const std::string& text, const std::string& pattern)
    {
        // The prefix is what stands before the first wildcard: for 'AB%' it is AB, and the text
        // must also be >= 'AB' and below 'AB' with further bytes behind it. LIKE itself stays in
        // the condition, because the range alone lets too much through for a pattern such as
        // 'AB%C'.
        const std::size_t wildcard = pattern.find_first_of("%_[");
        const std::string prefix = pattern.substr(0, wildcard);
        // No range for a pattern that begins with a wildcard, for one whose prefix ends in a
        // space, or for one without any wildcard.
        if (prefix.empty() || prefix.back() == ' ' || wildcard == std::string::npos)
            return like;
        const std::string collate = std::string(" COLLATE ") + TextCollation;
        return "(" + like + " AND " + text + " >= " + QuoteText(prefix) + collate + " AND " + text + " < " +
               QuoteText(prefix + "\xF4\x8F\xBF\xBF") + collate + ")";
    }

    // A long chain of AND or OR as a balanced tree, so that SQLite's limit on expression depth is not reached.
    static std::string Balanced(const std::vector<std::string>& parts, std::size_t from, std::size_t to,
                                const std::string& op)
    {
        constexpr std::size_t FlatRun = 32;
        // Up to 32 parts are written side by side. More are halved until they fit: 100 parts
        // become 50 and 50, then four runs of 25. The order of the parts is kept.
        if (to - from <= FlatRun) {
            std::string sql = "(";
            for (std::size_t i = from; i < to; ++i)
                sql += (i > from ? op : "") + parts[i];
            return sql + ")";
        }
        const std::size_t middle = from + (to - from) / 2;
        return "(" + Balanced(parts, from, middle, op) + op + Balanced(parts, middle, to, op) + ")";
    }

    Bound BindBinary(const ast::Expr& expr, Scope& scope)
    {
        // AND and OR may have more than two args, because a chain of one operator can hang under a
        // single node; each arg has to be a condition.
        if (expr.op == "AND" || expr.op == "OR") {
            std::vector<std::string> parts;
            bool aggregate = false;
            for (const auto& arg : expr.args) {
                const Bound b = BindCondition(*arg, scope);
                aggregate = aggregate || b.aggregate;
                parts.push_back(b.sql);
            }
            return Predicate(Balanced(parts, 0, parts.size(), " " + expr.op + " "), aggregate);
        }
        if (expr.op == "=" || expr.op == "<>" || expr.op == "<" || expr.op == ">" || expr.op == "<=" ||
            expr.op == ">=" || expr.op == "!<" || expr.op == "!>") {
            // Each side is told about the other, so that a comparison of two literals is compiled
            // in and not bound.
            const Bound a = BindOperand(*expr.args[0], scope, expr.args[1].get());
            const Bound b = BindOperand(*expr.args[1], scope, expr.args[0].get());
            return Compare(a, expr.op, b);
        }
        // A long chain of + - * is one call: nested calls are limited by SQLite's parser.
        constexpr std::size_t ChainFrom = 16;
        const auto chained = [](const ast::Expr& e) {
            return e.kind == ast::ExprKind::Binary && (e.op == "+" || e.op == "-" || e.op == "*");
        };
        // The parser nests a + b - c to the left, so this walk down args[0] collects the outermost
        // operator first: "-", then "+". It ends at the first operand that is not itself + - or *.
        std::vector<const ast::Expr*> links;
        for (const ast::Expr* link = &expr; chained(*link); link = link->args[0].get())
            links.push_back(link);
        if (links.size() >= ChainFrom) {
            // The innermost left operand opens the list. Going backwards through the links then
            // yields the operands in written order, one longer than the operators: a, b, c with
            // "+", "-".
            std::vector<Bound> operands{BindValue(*links.back()->args[0], scope)};
            std::vector<std::string> ops;
            for (auto it = links.rbegin(); it != links.rend(); ++it) {
                operands.push_back(BindValue(*(*it)->args[1], scope));
                ops.push_back((*it)->op);
            }
            return ArithmeticChain(operands, ops);
        }
        // Literals in arithmetic are bound with BindValue and not as markers, so their values stay
        // known to Arithmetic.
        const Bound a = BindValue(*expr.args[0], scope);
        const Bound b = BindValue(*expr.args[1], scope);
        return Arithmetic(a, expr.op, b);
    }

    // Brings the left side and the list to one type, since SQLite compares the whole list with a
    // single IN. The type is found in a first pass over all items, because the last one may still
    // widen it.
    Bound BindInList(const ast::Expr& expr, Scope& scope)
    {
        const Bound left = BindValue(*expr.args[0], scope);
        std::vector<Bound> items;
        items.reserve(expr.args.size() - 1);
        SqlType common = left.type;
        bool approx = left.approx;
        for (std::size_t i = 1; i < expr.args.size(); ++i) {
            items.push_back(BindOperand(*expr.args[i], scope, expr.args[0].get()));
            common = CommonType(common, items.back().type);
            approx = approx || items.back().approx;
        }
        // One approximate member makes the comparison a float one for all.
        if (approx)
            common = FloatType();
        // Decimals compare as units, so each side must have the same scale, and the largest one
        // wins: a column of scale 1 with items of scale 0 and 2 is compared at scale 2.
        if (common.kind == TypeKind::Decimal) {
            int scale = IsInteger(left.type.kind) ? 0 : left.scale;
            for (const Bound& item : items)
                scale = std::max(scale, IsInteger(item.type.kind) ? 0 : item.scale);
            common = DecimalType(38, scale);
        }
        // Kinds that are stored alike need no conversion: any two integer, text or date kinds
        // count as the same. For decimals the scales must agree as well, which the two uses below
        // check.
        auto same = [&](const Bound& b) {
            return b.type.kind == common.kind || (IsText(b.type.kind) && IsText(common.kind)) ||
                   (IsInteger(b.type.kind) && IsInteger(common.kind)) || (IsDate(b.type.kind) && IsDate(common.kind));
        };
        const Bound l = same(left) && !(common.kind == TypeKind::Decimal && left.scale != common.scale)
                            ? left
                            : Convert(left, common);
        // The collation goes on the left side only, because SQLite takes the collation of an IN
        // from its left operand.
        std::string sql = "(" + (IsText(common.kind) ? Collated(l) : l.sql) + (expr.negated ? " NOT IN (" : " IN (");
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Bound& item = items[i];
            const Bound converted = same(item) && !(common.kind == TypeKind::Decimal && item.scale != common.scale)
                                        ? item
                                        : Convert(item, common);
            if (i > 0)
                sql += ",";
            sql += converted.sql;
        }
        sql += "))";
        return Predicate(sql, left.aggregate);
    }

    // The left value against the one column of a subquery. If the two are not stored alike, both
    // are converted, and for that the subquery is wrapped in another SELECT, as its own text is
    // already finished.
    Bound BindInQuery(const ast::Expr& expr, Scope& scope)
    {
        const Bound left = BindValue(*expr.args[0], scope);
        const BoundQuery query = BindQuery(*expr.query, &scope, false);
        if (query.columns.size() != 1)
            throw Error(msg::SubqueryColumns,
                        "Only one expression can be specified in the select list when the subquery is not introduced "
                        "with EXISTS.",
                        16);
        // Stands for the subquery's result column as the wrapping SELECT sees it.
        Bound inner = query.columns[0];
        inner.sql = "c1";
        SqlType common = CommonType(left.type, inner.type);
        if (left.approx || inner.approx)
            common = FloatType();
        std::string leftSql = left.sql;
        std::string innerSql = query.sql;
        const bool bothText = IsText(left.type.kind) && IsText(inner.type.kind);
        const bool sameInts = IsInteger(left.type.kind) && IsInteger(inner.type.kind);
        const bool sameDates = IsDate(left.type.kind) && IsDate(inner.type.kind);
        const bool sameDecimals = left.type.kind == TypeKind::Decimal && inner.type.kind == TypeKind::Decimal &&
                                  left.scale == inner.scale && !left.approx && !inner.approx;
        // With an INT on the left and a decimal of scale 2 inside, both become DECIMAL(38, 2) and
        // the inner query turns into SELECT converted c1 FROM (query). A subquery of NULLs is left
        // alone, since the comparison is unknown in any type.
        if (!bothText && !sameInts && !sameDates && !sameDecimals && inner.type.kind != TypeKind::Null) {
            if (common.kind == TypeKind::Decimal)
                common = DecimalType(38, std::max(IsInteger(left.type.kind) ? 0 : left.scale,
                                                  IsInteger(inner.type.kind) ? 0 : inner.scale));
            leftSql = Convert(left, common).sql;
            innerSql = "SELECT " + Convert(inner, common).sql + " FROM (" + query.sql + ")";
        }
        if (IsText(common.kind))
            leftSql = "(" + leftSql + ") COLLATE " + TextCollation;
        return Predicate("(" + leftSql + (expr.negated ? " NOT IN (" : " IN (") + innerSql + "))", left.aggregate);
    }

    // x op ANY (query) and x op ALL (query), with the server's three-valued answer: ANY holds when some row's
    // comparison holds, ALL when none fails; either is unknown when it is not decided and some comparison is.
    Bound BindQuantified(const ast::Expr& expr, Scope& scope)
    {
        const Bound left = BindValue(*expr.args[0], scope);
        const BoundQuery query = BindQuery(*expr.query, &scope, false);
        if (query.columns.size() != 1)
            throw Error(msg::SubqueryColumns,
                        "Only one expression can be specified in the select list when the subquery is not introduced "
                        "with EXISTS.",
                        16);
        // The comparison is written once against a row of the subquery under the name qa and then
        // used in up to two EXISTS tests.
        Bound row = query.columns[0];
        row.sql = "qa.c1";
        row.constant = false;
        const std::string comparison = Compare(left, expr.op, row).sql;
        const std::string rows = "SELECT 1 FROM (" + query.sql + ") AS qa WHERE ";
        const std::string unknown = "EXISTS (" + rows + comparison + " IS NULL)";
        std::string sql;
        // For 5 > ALL over the rows 1 and NULL no comparison is false, one is unknown, and the
        // answer is NULL. With 7 among the rows the first test finds a failure and the answer is
        // 0. Over no rows at all ALL gives 1 and ANY gives 0.
        if (expr.quantifier == "ALL")
            sql = "(CASE WHEN EXISTS (" + rows + "NOT " + comparison + ") THEN 0 WHEN " + unknown +
                  " THEN NULL ELSE 1 END)";
        else
            sql = "(CASE WHEN EXISTS (" + rows + comparison + ") THEN 1 WHEN " + unknown + " THEN NULL ELSE 0 END)";
        return Predicate(sql, left.aggregate);
    }

    // A subquery used as a value: it must have one column and may not give a second row. SQLite
    // would silently take the first row, so the text is arranged for tsql_single to see the rows
    // unless the query's shape already rules a second one out.
    Bound BindScalarSubquery(const ast::Query& ast, Scope& scope)
    {
        BoundQuery query = BindQuery(ast, &scope, false);
        if (query.columns.size() != 1)
            throw Error(msg::SubqueryColumns,
                        "Only one expression can be specified in the select list when the subquery is not introduced "
                        "with EXISTS.",
                        16);
        Bound out = query.columns[0];
        out.constant = false;
        out.predicate = false;
        out.aggregate = false;
        out.window = false;
        // Without any row the value is NULL, whatever the column itself allows.
        out.nullable = true;
        if (query.oneRow) {
            out.sql = "(" + query.sql + ")";
        } else if (query.singleSimple) {
            // The value itself goes through tsql_single, which refuses a second row.
            const BoundBlock& selectBlock = query.selectBlock;
            // This is the same SELECT with its item inside the call, which saves a nested query.
            // It leaves out ORDER BY, DISTINCT, TOP and GROUP BY, which singleSimple guarantees to
            // be absent.
            std::string sql = "SELECT tsql_single(" + query.specItemSql[0] + ")";
            if (!selectBlock.from.empty())
                sql += " FROM " + selectBlock.from;
            if (!selectBlock.where.empty())
                sql += " WHERE " + selectBlock.where;
            out.sql = "(" + sql + ")";
        } else {
            // Set operations, DISTINCT, TOP, grouping and ORDER BY must do their work first, so
            // here the check goes around the finished query.
            out.sql = "(SELECT tsql_single(c1) FROM (" + query.sql + "))";
        }
        return out;
    }

    // Splits the flat args of a CASE. For CASE x WHEN 1 THEN a WHEN 2 THEN b ELSE c END they are
    // x, 1, a, 2, b, c: the operand is taken first, the pairs begin at 1 and 3, and `end` is 5,
    // which keeps the ELSE out of the loop.
    Bound BindCase(const ast::Expr& expr, Scope& scope)
    {
        std::size_t at = 0;
        std::optional<Bound> operand;
        if (expr.hasOperand)
            operand = BindValue(*expr.args[at++], scope);
        const std::size_t end = expr.args.size() - (expr.hasElse ? 1 : 0);
        std::vector<std::string> conditions;
        std::vector<Bound> results;
        bool aggregate = operand && operand->aggregate;
        for (; at < end; at += 2) {
            if (operand) {
                const Bound when = BindValue(*expr.args[at], scope);
                // CASE with an operand is written as one comparison for each WHEN, so that each
                // can convert its own pair of types. The operand's SQL is repeated in all of them.
                conditions.push_back(Compare(*operand, "=", when).sql);
                aggregate = aggregate || when.aggregate;
            } else {
                const Bound when = BindCondition(*expr.args[at], scope);
                conditions.push_back(when.sql);
                aggregate = aggregate || when.aggregate;
            }
            results.push_back(BindValue(*expr.args[at + 1], scope));
        }
        if (expr.hasElse)
            results.push_back(BindValue(*expr.args.back(), scope));
        return CaseOf(conditions, results, expr.hasElse, aggregate);
    }

    // CASE WHEN conditions[i] THEN results[i] ... [ELSE results.back()] END, in the type all results take.
    Bound CaseOf(const std::vector<std::string>& conditions, const std::vector<Bound>& results, bool hasElse,
                 bool aggregate)
    {
        // Starts as the type of NULL, so the first result sets the type and NULL results do not
        // change it.
        SqlType type;
        bool approx = false;
        for (const Bound& r : results) {
            type = CommonType(type, r.type);
            approx = approx || r.approx;
        }
        Bound out;
        out.type = type;
        // The branches are converted to 38 digits at the largest scale, whereas out.type keeps the
        // common type that the caller reports. With an integer 1 and a 2.50 the scale is 2 and the
        // integer is converted to it.
        if (type.kind == TypeKind::Decimal) {
            int scale = 0;
            for (const Bound& r : results)
                scale = std::max(scale, IsInteger(r.type.kind) ? 0 : r.scale);
            out.scale = scale;
            if (!approx)
                type = DecimalType(38, scale);
        }
        // The longest text decides the length, and a MAX on either side wins over any number. The
        // numbers cannot simply be compared, because MaxLength is a mark and not a size.
        if (IsText(type.kind)) {
            int length = 1;
            for (const Bound& r : results)
                length =
                    (r.type.length == MaxLength || length == MaxLength) ? MaxLength : std::max(length, r.type.length);
            out.type.length = length;
            type = out.type;
        }
        // Only a decimal can be approximate; a float result is a float in any case.
        out.approx = approx && type.kind == TypeKind::Decimal;
        // Makes one branch fit the common type. A branch that is stored the same way already keeps
        // its SQL, and only the others go through Convert.
        auto fit = [&](const Bound& r) {
            if (out.approx)
                return Convert(r, FloatType()).sql;
            if (r.type.kind == TypeKind::Null)
                return std::string("NULL");
            if (IsText(type.kind) && IsText(r.type.kind))
                return r.sql;
            if (type.kind == TypeKind::Decimal && r.type.kind == TypeKind::Decimal && r.scale == out.scale && !r.approx)
                return r.sql;
            if (IsInteger(type.kind) && IsInteger(r.type.kind))
                return r.sql;
            if (r.type == type)
                return r.sql;
            return Convert(r, type).sql;
        };
        std::string sql = "(CASE";
        for (std::size_t i = 0; i < conditions.size(); ++i) {
            sql += " WHEN " + conditions[i] + " THEN " + fit(results[i]);
            aggregate = aggregate || results[i].aggregate;
        }
        // The ELSE has no condition, which is why it is the extra last entry of results. Without
        // an ELSE the CASE gives NULL when no condition holds.
        if (hasElse)
            sql += " ELSE " + fit(results.back());
        sql += " END)";
        out.sql = sql;
        out.aggregate = aggregate;
        return out;
    }

    // CAST and CONVERT. A style matters in two directions, from date to text and from text to
    // date; for other pairs of types it has to be a constant too but is then not used.
    Bound BindCast(const ast::Expr& expr, Scope& scope)
    {
        const Bound value = BindValue(*expr.args[0], scope);
        SqlType to = expr.type;
        if (expr.isConvert && expr.args.size() > 1) {
            const Bound style = BindValue(*expr.args[1], scope);
            if (!style.constant || !std::holds_alternative<std::int64_t>(style.value))
                throw Error(msg::NotSupported, "CONVERT takes a constant style here.", 16);
            const auto styleNumber = std::get<std::int64_t>(style.value);
            if (IsText(to.kind) && IsDate(value.type.kind)) {
                // A trial call with date 0 shows at compile time whether the style exists, so a
                // wrong one is reported before any row is read.
                if (!FormatDateStyle(0, static_cast<int>(styleNumber)))
                    throw Error(msg::DateStyle,
                                std::to_string(styleNumber) +
                                    " is not a valid style number when converting from datetime to a character string.",
                                16);
                Bound text;
                text.type = to;
                text.sql = "tsql_date_style(" + value.sql + "," + std::to_string(styleNumber) + ")";
                text.aggregate = value.aggregate;
                // The finished text is cut to the target's length. The last argument is 1 for CHAR
                // and NCHAR, the kinds of fixed length, and 0 for the others.
                if (to.length != MaxLength)
                    text.sql = "tsql_cut(" + text.sql + "," + std::to_string(to.length) + "," +
                               (to.kind == TypeKind::Char || to.kind == TypeKind::NChar ? "1" : "0") + ")";
                return text;
            }
            if (IsDate(to.kind) && IsText(value.type.kind)) {
                Bound date;
                date.type = to;
                date.sql = "tsql_text_to_date(" + value.sql + "," + std::to_string(styleNumber) + ")";
                date.aggregate = value.aggregate;
                return date;
            }
        }
        return Convert(value, to);
    }

    // Checks where the aggregate stands, binds its argument and chooses SQL that gives T-SQL's
    // type and precision. BindFunction also uses it for aggregates with OVER and later inserts the
    // window into the text made here, so a change to the shape of that text can break windows.
    Bound BindAggregate(const ast::Expr& expr, Scope& scope)
    {
        // An aggregate with OVER is let through, because BindFunction has tested its place
        // already.
        if (!scope.aggregatesAllowed && expr.over == nullptr)
            throw Error(msg::AggregateInWhere,
                        "An aggregate may not appear in the WHERE clause unless it is in a subquery contained in a "
                        "HAVING clause or a select list, and the column being aggregated is an outer reference.",
                        15);
        if (scope.aggregateDepth > 0)
            throw Error(msg::NestedAggregate,
                        "Cannot perform an aggregate function on an expression containing an aggregate or a subquery.",
                        16);
        const std::string& name = expr.name;
        Bound out;
        out.aggregate = true;
        if (expr.star) {
            if (name != "COUNT" && name != "COUNT_BIG")
                throw Error(msg::SyntaxError, "Incorrect syntax near '*'.", 15);
            // COUNT is an INT and COUNT_BIG a BIGINT. Neither gives NULL, since a count over no
            // rows is 0.
            out.type = name == "COUNT" ? IntType() : BigIntType();
            out.sql = "COUNT(*)";
            out.nullable = false;
            return out;
        }
        if (expr.args.size() != 1)
            throw Error(msg::ArgumentCount, "The " + name + " function requires 1 argument(s).", 15);
        // Raised only around the argument. The catch brings it down again before the error goes
        // on, because a caller may catch the error and continue with the same scope.
        ++scope.aggregateDepth;
        Bound arg;
        try {
            arg = BindValue(*expr.args[0], scope);
        } catch (...) {
            --scope.aggregateDepth;
            throw;
        }
        --scope.aggregateDepth;
        const std::string distinct = expr.distinct ? "DISTINCT " : "";
        // DISTINCT, MIN and MAX compare texts with each other, so the argument carries the
        // collation; for a plain COUNT it makes no difference and is left out.
        const std::string argSql = (expr.distinct || name == "MIN" || name == "MAX") ? Collated(arg) : arg.sql;
        if (name == "COUNT" || name == "COUNT_BIG") {
            out.type = name == "COUNT" ? IntType() : BigIntType();
            out.sql = "COUNT(" + distinct + argSql + ")";
            out.nullable = false;
            return out;
        }
        if (name == "MIN" || name == "MAX") {
            out.type = arg.type;
            out.scale = arg.scale;
            out.approx = arg.approx;
            // Wide decimals have their own MIN and MAX, which compare by value. DISTINCT can be
            // dropped there, since repeated values change neither.
            out.sql = IsWideDecimal(arg) ? std::string(name == "MIN" ? "tsql_dmin(" : "tsql_dmax(") + arg.sql + ")"
                                         : name + "(" + distinct + argSql + ")";
            return out;
        }
        if (!IsNumber(arg.type.kind) && arg.type.kind != TypeKind::Null)
            throw Error(
                8117, "Operand data type " + TypeText(arg.type) + " is invalid for " + Lower(name) + " operator.", 16);
        if (name == "SUM") {
            out.scale = arg.scale;
            out.approx = arg.approx;
            // An INT sum stays an INT in T-SQL, while SQLite adds in 64 bits. The result is
            // therefore passed through tsql_int_result below; a BIGINT sum is not.
            if (IsInteger(arg.type.kind))
                out.type = arg.type.kind == TypeKind::BigInt ? BigIntType() : IntType();
            else if (arg.type.kind == TypeKind::Decimal)
                out.type = DecimalType(38, arg.type.scale);
            else
                out.type = arg.type.kind == TypeKind::Null ? IntType() : arg.type;
            // A sum of decimals may leave 64 bits: the runtime's sum keeps every digit.
            const bool exact = arg.type.kind == TypeKind::Decimal && !arg.approx;
            out.sql = (exact ? "tsql_dsum(" : "SUM(") + distinct + arg.sql + ")";
            if (IsInteger(arg.type.kind) && out.type.kind == TypeKind::Int)
                out.sql = "tsql_int_result(" + out.sql + ")";
            return out;
        }
        if (name == "AVG") {
            if (IsInteger(arg.type.kind)) {
                out.type = arg.type.kind == TypeKind::BigInt ? BigIntType() : IntType();
                // The average of integers is an integer, so sum and count are divided as whole
                // numbers: 1 and 2 give 1, not 1.5. DISTINCT has to stand in both calls, or they
                // would count different rows.
                out.sql = "tsql_idiv(SUM(" + distinct + arg.sql + "),COUNT(" + distinct + arg.sql + "))";
            } else if (arg.type.kind == TypeKind::Decimal || arg.type.kind == TypeKind::Money ||
                       arg.type.kind == TypeKind::SmallMoney) {
                // The result has at least six decimals: an argument of scale 2 gives DECIMAL(38,
                // 6), one of scale 8 keeps 8.
                out.type = DecimalType(38, std::max(arg.type.scale, 6));
                out.approx = arg.approx;
                out.scale = out.type.scale;
                // The sum divided by the count in decimal digits, as a quotient of decimals.
                if (arg.approx)
                    out.sql = "AVG(" + distinct + arg.sql + ")";
                else
                    out.sql = "tsql_ddiv(tsql_dsum(" + distinct + arg.sql + ")," + std::to_string(arg.scale) +
                              ",COUNT(" + distinct + arg.sql + "),0," + std::to_string(out.scale) + ")";
            } else {
                out.type = FloatType();
                out.sql = "AVG(" + distinct + arg.sql + ")";
            }
            return out;
        }
        // STDEV, VAR and their population forms, over floats.
        const Bound f = Convert(arg, FloatType());
        out.type = FloatType();
        const bool population = name.back() == 'P';
        const std::string n = "COUNT(" + f.sql + ")";
        // The variance from sums alone: the sum of squares less the squared sum over n, divided by
        // n - 1, or by n for the population forms. For 2, 4 and 6 that is 56 - 144 / 3 = 8, so VAR
        // gives 4 and VARP 8 / 3.
        const std::string variance = "((SUM(" + f.sql + "*" + f.sql + ")-SUM(" + f.sql + ")*SUM(" + f.sql + ")/" + n +
                                     ")/(" + n + (population ? "" : "-1") + "))";
        // Both STDEV forms begin with that word and take the square root; VAR and VARP give the
        // variance itself.
        out.sql = name.rfind("STDEV", 0) == 0 ? "tsql_sqrt(" + variance + ")" : variance;
        return out;
    }

    // Lowers ASCII letters only, which is enough for the function names that the message holds.
    static std::string Lower(std::string text)
    {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + 32);
        return text;
    }

    // The text of OVER (...). Partition keys carry the collation and order keys go through
    // OrderKey, so that a window groups and sorts texts as GROUP BY and ORDER BY do. Either part
    // may be missing, and OVER () takes all rows.
    std::string WindowSql(const ast::Window& window, Scope& scope)
    {
        std::vector<std::string> parts;
        for (const auto& p : window.partitionBy)
            parts.push_back(Collated(BindValue(*p, scope)));
        std::string sql = "OVER (";
        if (!parts.empty())
            sql += "PARTITION BY " + Joined(parts, ",");
        if (!window.orderBy.empty()) {
            std::vector<std::string> order;
            for (const auto& item : window.orderBy)
                order.push_back(OrderKey(BindValue(*item.expr, scope)) + (item.descending ? " DESC" : ""));
            sql += std::string(parts.empty() ? "" : " ") + "ORDER BY " + Joined(order, ",");
        }
        return sql + ")";
    }

    // Sorts function calls out, and the order matters: windows first, then aggregates, then names
    // with a schema or database, which are user functions, then IIF, then the functions of the
    // engine and last the built-in ones.
    Bound BindFunction(const ast::Expr& expr, Scope& scope)
    {
        const std::string& name = expr.name;
        if (expr.over) {
            if (!scope.aggregatesAllowed)
                throw Error(msg::WindowPlace, "Windowed functions can only appear in the SELECT or ORDER BY clauses.",
                            16);
            Bound out;
            if (name == "ROW_NUMBER" || name == "RANK" || name == "DENSE_RANK") {
                if (!expr.args.empty())
                    throw Error(msg::ArgumentCount, "The " + name + " function requires 0 argument(s).", 15);
                out.type = BigIntType();
                // The ranking functions take no arguments, so nothing but the window is added.
                out.sql = name + "() " + WindowSql(*expr.over, scope);
            } else if (IsAggregateName(name)) {
                const bool wasAllowed = scope.aggregatesAllowed;
                const bool wasGrouped = scope.grouped;
                // The aggregate is bound as usual and gets its window afterwards. For an INT sum
                // the text goes from tsql_int_result(SUM(x)) to tsql_int_result(SUM(x) OVER
                // (...)).
                Bound inner = BindAggregate(expr, scope);
                scope.aggregatesAllowed = wasAllowed;
                scope.grouped = wasGrouped;
                out = inner;
                // A windowed aggregate gives a value for each row and does not make the query an
                // aggregate one.
                out.aggregate = false;
                // tsql_int_result and the other wrappers around the aggregate keep their place before OVER.
                const std::string over = " " + WindowSql(*expr.over, scope);
                auto open = out.sql.find(name + "(");
                // The decimal sum is the runtime's, which runs over a window as SUM does.
                if (open == std::string::npos && name == "SUM" && out.sql.find("tsql_dsum(") != std::string::npos)
                    open = out.sql.find("tsql_dsum(") + std::string_view("tsql_d").size();
                // The text then does not contain the aggregate under its own name, as with AVG of
                // integers, which is a quotient of SUM and COUNT. There is no single place for the
                // window, so it is refused.
                if (open == std::string::npos)
                    throw Error(msg::NotSupported, name + " over a window is not supported by this server.", 16);
                // Insert OVER after the aggregate's closing parenthesis.
                int level = 0;
                // Begins at the opening parenthesis and stops where its level returns to 0, that
                // is at the end of the aggregate's own arguments and not at an inner call's.
                std::size_t close = open + name.size();
                for (; close < out.sql.size(); ++close) {
                    if (out.sql[close] == '(')
                        ++level;
                    else if (out.sql[close] == ')' && --level == 0)
                        break;
                }
                out.sql.insert(close + 1, over);
                // A COUNT behind the insertion would be an aggregate without the window, and the
                // two would be taken over different rows.
                if (out.sql.find("COUNT(", close) != std::string::npos)
                    throw Error(msg::NotSupported, name + " over a window is not supported by this server.", 16);
            } else {
                throw Error(msg::NotSupported, name + " over a window is not supported by this server.", 16);
            }
            out.window = true;
            return out;
        }
        // A schema in front makes it a user function even if its name is that of an aggregate:
        // dbo.SUM(x) goes to BindUserFunction.
        if (IsAggregateName(name) && expr.qualifier.schema.empty())
            return BindAggregate(expr, scope);
        if (!expr.qualifier.schema.empty() || !expr.qualifier.database.empty())
            return BindUserFunction(expr, scope);
        if (name == "IIF") {
            // IIF(condition, a, b) is CASE WHEN condition THEN a ELSE b END.
            if (expr.args.size() != 3)
                throw Error(msg::ArgumentCount, "The iif function requires 3 argument(s).", 15);
            const Bound condition = BindCondition(*expr.args[0], scope);
            std::vector<Bound> results{BindValue(*expr.args[1], scope), BindValue(*expr.args[2], scope)};
            return CaseOf({condition.sql}, results, true, condition.aggregate);
        }
        // Functions that the catalogue answers.
        std::vector<Bound> args;
        // Runs parallel to args. It holds the date part's name for the argument that is one, and
        // an empty text for the others.
        std::vector<std::string> words;
        const bool datePart = TakesDatePart(name);
        for (std::size_t i = 0; i < expr.args.size(); ++i) {
            const ast::Expr& arg = *expr.args[i];
            // In DATEADD(day, 1, d) the day is a bare word that the parser gives as a column. It
            // must not be looked up as one, so the word is kept and an empty Bound holds its place
            // in args.
            if (datePart && i == 0 && arg.kind == ExprKind::Column && arg.parts.size() == 1) {
                words.push_back(UpperAscii(arg.parts[0]));
                args.emplace_back();
                continue;
            }
            words.emplace_back();
            args.push_back(BindValue(arg, scope));
        }
        if (expr.star || expr.distinct)
            throw Error(msg::SyntaxError, "Incorrect syntax near '" + name + "'.", 15);
        if (name == "DB_NAME" && args.empty()) {
            Bound out;
            out.type = NVarCharType(128);
            // The name is known while compiling, so it goes into the text as a constant.
            out.sql = QuoteText(database_);
            out.constant = true;
            out.value = database_;
            return out;
        }
        if (const auto engine = EngineFunction(name, args))
            return *engine;
        // These names are answered by EngineFunction when their argument count is right, so here
        // the count was wrong.
        if (name == "IDENT_CURRENT" || name == "IDENT_SEED" || name == "IDENT_INCR" || name == "OBJECT_ID") {
            throw Error(msg::ArgumentCount, "The " + name + " function requires 1 argument(s).", 15);
        }
        Bound b = BindBuiltin(name, args, words);
        // A function of an aggregate is aggregated too: ROUND(SUM(x), 2) counts like SUM(x).
        for (const Bound& arg : args)
            b.aggregate = b.aggregate || arg.aggregate;
        return b;
    }

    // Functions that the engine registers, whose answers depend on the session or the catalogue.
    std::optional<Bound> EngineFunction(const std::string& name, std::vector<Bound>& args)
    {
        // Builds a call of a function registered under an engine_sql name and gives nothing when
        // the name or the number of arguments does not fit; BindFunction then goes on to its next
        // choice. The results stay non-constant, as the answer may change from run to run.
        Bound out;
        // The engine's functions take names as texts, so an argument of another type is converted
        // first.
        auto text = [&](std::size_t i) {
            return IsText(args[i].type.kind) ? args[i].sql : Convert(args[i], NVarCharType(MaxLength)).sql;
        };
        if (name == "SCOPE_IDENTITY" && args.empty()) {
            out.type = DecimalType(38, 0);
            out.sql = std::string(engine_sql::ScopeIdentity) + "()";
            return out;
        }
        if ((name == "IDENT_CURRENT" || name == "IDENT_SEED" || name == "IDENT_INCR") && args.size() == 1) {
            out.type = DecimalType(38, 0);
            // Three functions of the same shape: each takes a table's name and gives DECIMAL(38,
            // 0).
            const char* function = name == "IDENT_CURRENT" ? engine_sql::IdentCurrent
                                   : name == "IDENT_SEED"  ? engine_sql::IdentSeed
                                                           : engine_sql::IdentIncrement;
            out.sql = std::string(function) + "(" + text(0) + ")";
            return out;
        }
        if (name == "OBJECT_ID" && (args.size() == 1 || args.size() == 2)) {
            out.type = IntType();
            out.sql = std::string(engine_sql::ObjectId) + "(" + text(0) + (args.size() == 2 ? "," + text(1) : "") + ")";
            return out;
        }
        if (name == "SESSION_CONTEXT" && args.size() == 1) {
            out.type = NVarCharType(4000);
            out.sql = std::string(engine_sql::SessionContext) + "(" + text(0) + ")";
            return out;
        }
        if (name == "DB_NAME" && args.empty()) {
            out.type = NVarCharType(128);
            out.sql = std::string(engine_sql::DbName) + "()";
            return out;
        }
        if (name == "APPLOCK_MODE" && args.size() == 3) {
            out.type = NVarCharType(32);
            out.sql = std::string(engine_sql::AppLockModeOf) + "(" + text(0) + "," + text(1) + "," + text(2) + ")";
            return out;
        }
        if (name == "APPLOCK_TEST" && args.size() == 4) {
            out.type = SqlType{TypeKind::SmallInt};
            out.sql = std::string(engine_sql::AppLockTest) + "(" + text(0) + "," + text(1) + "," + text(2) + "," +
                      text(3) + ")";
            return out;
        }
        if (name == "DB_ID" && args.size() <= 1) {
            out.type = IntType();
            out.sql = std::string(engine_sql::DbId) + "(" + (args.empty() ? std::string() : text(0)) + ")";
            return out;
        }
        // Every database of this server compares and keeps its texts as a Turkish collation does; of the other
        // properties it knows none.
        if (name == "DATABASEPROPERTYEX" && args.size() == 2) {
            const auto* property = std::get_if<std::string>(&args[1].value);
            // The property has to be known while compiling, because the answer is written into the
            // SQL; a variable or another property is refused.
            if (!args[1].constant || !property || !EqualsNoCase(*property, "Collation"))
                throw Error(msg::NotSupported, "DATABASEPROPERTYEX knows only the property 'Collation' here.");
            out.type = NVarCharType(128);
            // A name that belongs to no database gives NULL.
            out.sql = "(CASE WHEN " + std::string(engine_sql::DbId) + "(" + text(0) +
                      ") IS NULL THEN NULL ELSE 'Turkish_CI_AS' END)";
            return out;
        }
        return std::nullopt;
    }

    // A scalar user function becomes a call of one engine function that takes the routine's
    // database and name and then the arguments, each already converted to its parameter's type.
    // The body is not compiled here.
    Bound BindUserFunction(const ast::Expr& expr, Scope& scope)
    {
        ast::ObjectName name;
        name.database = expr.qualifier.database;
        name.schema = expr.qualifier.schema;
        name.name = expr.name;
        const auto routine = catalog_.FindRoutine(Lookup(name));
        if (!routine || routine->kind != RoutineKind::ScalarFunction)
            throw Error(msg::UnknownUserFunction,
                        "Cannot find either column \"" + expr.qualifier.schema +
                            "\" or the user-defined function or aggregate \"" + WrittenName(name) +
                            "\", or the name is ambiguous.",
                        16);
        if (expr.args.size() > routine->Parameters().size())
            throw Error(msg::TooManyArguments,
                        "Procedure or function " + routine->name + " has too many arguments specified.", 16);
        std::string sql =
            std::string(engine_sql::CallFunction) + "(" + QuoteText(routine->database) + "," + QuoteText(routine->name);
        bool aggregate = false;
        for (std::size_t i = 0; i < routine->Parameters().size(); ++i) {
            const ParameterInfo& parameter = routine->Parameters()[i];
            // Each parameter needs an argument, even one that has a default: to use the default,
            // the call has to write DEFAULT in its place. Table functions are more lenient
            // (BindTableFunction).
            if (i >= expr.args.size())
                throw Error(msg::TooFewArguments,
                            "An insufficient number of arguments were supplied for the procedure or function " +
                                routine->name + ".",
                            16);
            const ast::Expr& arg = *expr.args[i];
            Bound value;
            if (arg.kind == ExprKind::Function && arg.name == "DEFAULT" && arg.args.empty()) {
                if (!parameter.hasDefault)
                    throw Error(msg::TooFewArguments,
                                "An insufficient number of arguments were supplied for the procedure or function " +
                                    routine->name + ".",
                                16);
                // The default is kept as source text in the catalogue and is bound anew at each
                // use.
                value = BindDefaultText(parameter.defaultSql, parameter.type);
            } else {
                value = Convert(BindValue(arg, scope), parameter.type);
            }
            aggregate = aggregate || value.aggregate;
            sql += "," + value.sql;
        }
        sql += ")";
        Bound out;
        out.type = routine->ReturnType();
        out.scale = StorageScale(routine->ReturnType());
        out.sql = sql;
        out.aggregate = aggregate;
        return out;
    }

    // Parses and binds a default. The scope is empty, so a default cannot name columns; it is
    // converted as a value that goes into a column.
    Bound BindDefaultText(const std::string& text, const SqlType& type)
    {
        const ast::ExprPtr expr = ParseExpression(text);
        Scope empty;
        return ConvertForColumn(BindValue(*expr, empty), type);
    }

    // ---------------------------------------------------------------------------------------------------------
    // FROM

    Source TableSource(const std::shared_ptr<const TableInfo>& info, const std::string& alias,
                       const std::string& writtenName)
    {
        // Makes a FROM entry of a base table with a fresh tN alias. The columns keep their order
        // in the table, which WriteSource relies on when it takes them by base index.
        const TableInfo& table = *info;
        Source source;
        source.alias = alias;
        source.database = table.database;
        source.name = writtenName;
        source.sqlAlias = NewAlias();
        source.table = info;
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const ColumnInfo& info = table.columns[i];
            SourceColumn column;
            column.name = info.name;
            column.baseName = info.name;
            column.value.type = info.type;
            column.value.scale = StorageScale(info.type);
            column.value.nullable = info.nullable;
            // The identity is stored once for the table as a column's position, and here it
            // becomes a flag and a step on that column, so that SELECT INTO can hand it on.
            column.identity = table.identity && table.identity->column == static_cast<int>(i);
            if (column.identity)
                column.identityStep = {table.identity->seed, table.identity->increment};
            source.columns.push_back(std::move(column));
        }
        return source;
    }

    std::string TableSql(const TableInfo& table) const
    {
        // The name under which SQLite knows the table, which may differ from the T-SQL name; the
        // schema is written only when there is one.
        return (table.storageSchema.empty() ? std::string() : QuoteName(table.storageSchema) + ".") +
               QuoteName(table.storageName);
    }

    // A derived source over a bound query whose output columns are c1, c2 ...
    Source DerivedSource(const BoundQuery& query, const std::string& alias, const std::vector<std::string>& names)
    {
        Source source;
        source.alias = alias;
        source.sqlAlias = NewAlias();
        for (std::size_t i = 0; i < query.columns.size(); ++i) {
            SourceColumn column;
            // Names given from outside, such as view V (A, B), replace the query's own from the
            // left; columns beyond the list keep theirs.
            column.name = i < names.size() ? names[i] : query.names[i];
            column.value = query.columns[i];
            column.output = static_cast<int>(i);
            // The outer query reads a finished column. Whether a constant, an aggregate or a
            // window produced it no longer matters there, and a flag left on would make the outer
            // query look grouped or constant.
            column.value.constant = false;
            column.value.aggregate = false;
            column.value.window = false;
            column.value.predicate = false;
            column.identity = query.identity[i];
            column.identityStep = query.identityStep[i];
            column.baseName = column.name;
            source.columns.push_back(std::move(column));
        }
        return source;
    }

    // Resolves names in another database for the length of a block and counts how deeply
    // definitions are nested. The destructor restores both, also when binding in the block throws.
    class DatabaseSwitch {
    public:
        DatabaseSwitch(Binder& binder, const std::string& database) : binder_(binder), saved_(binder.database_)
        {
            // The count also ends a view that leads back to itself, which would otherwise be
            // expanded without end.
            if (++binder_.viewDepth_ > MaxViewDepth)
                throw Error(msg::NestedTooDeeply, "Views or functions are nested too deeply.", 16);
            // An empty name keeps the current database.
            if (!database.empty())
                binder_.database_ = database;
        }
        ~DatabaseSwitch()
        {
            binder_.database_ = saved_;
            --binder_.viewDepth_;
        }
        DatabaseSwitch(const DatabaseSwitch&) = delete;
        DatabaseSwitch& operator=(const DatabaseSwitch&) = delete;

    private:
        Binder& binder_;
        std::string saved_;
    };

    // The statement of a view or function definition, parsed.
    static ast::Batch ParseDefinition(const std::string& definition)
    {
        ast::Batch batch = Parse(definition);
        if (batch.statements.size() != 1)
            throw Error(msg::InternalError, "A stored definition holds more than one statement.", 16);
        return batch;
    }

    // Gives the SQL of one FROM entry and adds its sources to the scope. Sources are added from
    // left to right, and joins use those positions to tell the left side from the right.
    std::string BindTableRef(const ast::TableRef& ref, Scope& scope)
    {
        switch (ref.kind) {
        case ast::TableRefKind::Named: {
            const tsql::ObjectName lookup = Lookup(ref.name);
            // A database that does not exist is reported under the name as written, before the
            // catalogue is asked for the table.
            if (!ref.name.database.empty() && !ref.name.IsTemporary() && !catalog_.FindDatabase(ref.name.database))
                InvalidObject(ref.name);
            // Tables are tried before views. A name that is neither ends in InvalidObject below.
            if (const auto table = catalog_.FindTable(lookup)) {
                Source source = TableSource(table, ref.alias, ref.name.name);
                const std::string sql = TableSql(*table) + " AS " + source.sqlAlias;
                scope.sources.push_back(std::move(source));
                return sql;
            }
            if (const auto view = catalog_.FindView(lookup)) {
                // A plain view of one table (the usual unprefixed name of a table) reads the table itself, so
                // that it can also be the target of UPDATE ... FROM.
                if (auto plain = PlainView(ref.name); plain && plain->filters.empty() && plain->everyColumnPlain) {
                    // The source has the view's column names over the table's columns, and the SQL
                    // reads the table under its tN alias. With `table` set, it can be found as the
                    // target of an UPDATE.
                    Source source = WriteSource(*plain, ref.name.name);
                    source.alias = ref.alias;
                    source.database = view->database;
                    const std::string sql = TableSql(*plain->table) + " AS " + source.sqlAlias;
                    scope.sources.push_back(std::move(source));
                    return sql;
                }
                const ast::Batch batch = ParseDefinition(view->definition);
                const ast::Statement& statement = *batch.statements[0];
                if (statement.kind != ast::StatementKind::CreateView)
                    throw Error(msg::InternalError, "A stored view is no view.", 16);
                BoundQuery query;
                {
                    // The view's names belong to the view's database. There is no outer scope, so
                    // a view cannot see columns of the query that uses it.
                    const DatabaseSwitch in(*this, view->database);
                    query = BindQuery(statement.createView->query, nullptr, false);
                }
                // The query is text by now, so the parsed definition may go when this block ends.
                Source source = DerivedSource(query, ref.alias, statement.createView->columns);
                source.name = ref.name.name;
                source.database = view->database;
                const std::string sql = "(" + query.sql + ") AS " + source.sqlAlias;
                scope.sources.push_back(std::move(source));
                return sql;
            }
            InvalidObject(ref.name);
        }
        case ast::TableRefKind::Derived: {
            // A derived table gets the scope outside this query and not the scope itself: it may
            // use columns of an enclosing query but not those of its neighbours in FROM.
            const BoundQuery query = BindQuery(*ref.query, scope.outer, false);
            // Each column needs a name from the query or from the alias list, or nothing could
            // refer to it.
            for (std::size_t i = 0; i < query.names.size(); ++i)
                if (query.names[i].empty() && i >= ref.columnAliases.size())
                    throw Error(msg::NoColumnName,
                                "No column name was specified for column " + std::to_string(i + 1) + " of '" +
                                    ref.alias + "'.",
                                16);
            Source source = DerivedSource(query, ref.alias, ref.columnAliases);
            const std::string sql = "(" + query.sql + ") AS " + source.sqlAlias;
            scope.sources.push_back(std::move(source));
            return sql;
        }
        case ast::TableRefKind::Function: return BindTableFunction(ref, scope);
        case ast::TableRefKind::Join: {
            const std::size_t leftStart = scope.sources.size();
            std::string left = BindTableRef(*ref.left, scope);
            const std::size_t leftEnd = scope.sources.size();
            std::string right = BindTableRef(*ref.right, scope);
            // SQLite reads joins from left to right, so a join on the right side needs parentheses
            // to be done first.
            if (ref.right->kind == ast::TableRefKind::Join)
                right = "(" + right + ")";
            // Indexed by JoinKind, so the order has to be that of the enumeration.
            static const char* joins[] = {" JOIN ", " LEFT JOIN ", " RIGHT JOIN ", " FULL JOIN ", " CROSS JOIN "};
            std::string sql = left + joins[static_cast<int>(ref.join)] + right;
            // The side that may lack a partner becomes nullable: the right side for LEFT, the left
            // one for RIGHT, both for FULL. The marks are set before ON is bound.
            if (ref.join == ast::JoinKind::Left || ref.join == ast::JoinKind::Full)
                for (std::size_t i = leftEnd; i < scope.sources.size(); ++i)
                    scope.sources[i].nullable = true;
            if (ref.join == ast::JoinKind::Right || ref.join == ast::JoinKind::Full)
                for (std::size_t i = leftStart; i < leftEnd; ++i)
                    scope.sources[i].nullable = true;
            // Bound after both sides, because the condition may use columns of each. CROSS JOIN
            // has none.
            if (ref.on) {
                const bool allowed = scope.aggregatesAllowed;
                scope.aggregatesAllowed = false;
                const Bound on = BindCondition(*ref.on, scope);
                scope.aggregatesAllowed = allowed;
                sql += " ON " + on.sql;
            }
            return sql;
        }
        }
        throw Error(msg::InternalError, "Unknown table reference.", 16);
    }

    // An inline table function is expanded like a view: its query stands in FROM as a derived
    // table, with the SQL of each argument in the place of its parameter.
    std::string BindTableFunction(const ast::TableRef& ref, Scope& scope)
    {
        const auto routine = catalog_.FindRoutine(Lookup(ref.name));
        if (!routine || routine->kind != RoutineKind::InlineTableFunction)
            InvalidObject(ref.name);
        const ast::Batch batch = ParseDefinition(routine->definition);
        const ast::Statement& statement = *batch.statements[0];
        if (statement.kind != ast::StatementKind::CreateFunction || !statement.createFunction->query)
            throw Error(msg::InternalError, "A stored table function holds no query.", 16);
        if (ref.args.size() > routine->Parameters().size())
            throw Error(msg::TooManyArguments,
                        "Procedure or function " + routine->name + " has too many arguments specified.", 16);
        std::vector<std::pair<std::string, Bound>> parameters;
        for (std::size_t i = 0; i < routine->Parameters().size(); ++i) {
            const ParameterInfo& parameter = routine->Parameters()[i];
            Bound value;
            // An argument that is missing at the end counts as DEFAULT here, which needs a
            // parameter with a default.
            const bool isDefault =
                i >= ref.args.size() || (ref.args[i]->kind == ExprKind::Function && ref.args[i]->name == "DEFAULT" &&
                                         ref.args[i]->args.empty());
            if (isDefault) {
                if (!parameter.hasDefault)
                    throw Error(msg::TooFewArguments,
                                "An insufficient number of arguments were supplied for the procedure or function " +
                                    routine->name + ".",
                                16);
                value = BindDefaultText(parameter.defaultSql, parameter.type);
            } else {
                // Arguments are bound in the caller's scope and database, before the switch to the
                // function's.
                value = Convert(BindValue(*ref.args[i], scope), parameter.type);
            }
            // The text may be placed anywhere in the function's query, so parentheses keep an
            // argument such as a + b together.
            value.sql = "(" + value.sql + ")";
            parameters.emplace_back(parameter.name, value);
        }
        BoundQuery query;
        {
            const DatabaseSwitch in(*this, routine->database);
            // Makes the parameters visible to Variable. They have to go again on both ways out, or
            // later names of the statement would find them.
            parameterScopes_.push_back(parameters);
            try {
                query = BindQuery(*statement.createFunction->query, nullptr, false);
            } catch (...) {
                parameterScopes_.pop_back();
                throw;
            }
            parameterScopes_.pop_back();
        }
        Source source = DerivedSource(query, ref.alias, {});
        source.name = ref.name.name;
        source.database = routine->database;
        const std::string sql = "(" + query.sql + ") AS " + source.sqlAlias;
        scope.sources.push_back(std::move(source));
        return sql;
    }

    // The comma list of FROM, bound from left to right into the one scope.
    std::string BindFrom(const std::vector<ast::TableRefPtr>& from, Scope& scope)
    {
        std::vector<std::string> parts;
        for (const auto& ref : from) {
            std::string sql = BindTableRef(*ref, scope);
            // SQLite treats a comma as one more join from left to right. Without parentheses A, B
            // LEFT JOIN C would join A and B first, and C to the result.
            if (ref->kind == ast::TableRefKind::Join && from.size() > 1)
                sql = "(" + sql + ")";
            parts.push_back(std::move(sql));
        }
        return Joined(parts, ", ");
    }

    // ---------------------------------------------------------------------------------------------------------
    // SELECT

    static std::string ItemName(const ast::SelectItem& item)
    {
        // The alias first, then the column's own name without its qualifier; any other expression
        // has no name.
        if (!item.alias.empty())
            return item.alias;
        if (item.expr->kind == ExprKind::Column)
            return item.expr->parts.back();
        return {};
    }

    // Binds the clauses of one SELECT in the order that their names need: FROM fills the scope,
    // WHERE sees plain rows, GROUP BY fills groupSql, and only then can the select list and HAVING
    // be checked against it.
    BoundBlock BindBlock(const ast::SelectBlock& selectBlock, Scope& scope)
    {
        BoundBlock out;
        if (!selectBlock.from.empty())
            out.from = BindFrom(selectBlock.from, scope);
        if (selectBlock.where) {
            scope.aggregatesAllowed = false;
            out.where = BindCondition(*selectBlock.where, scope).sql;
        }
        // A SELECT is an aggregate one by GROUP BY, by HAVING or by an aggregate in its list, and
        // then the rule for ungrouped columns holds.
        bool aggregate = !selectBlock.groupBy.empty();
        for (const auto& item : selectBlock.items)
            if (item.expr && HasAggregate(*item.expr))
                aggregate = true;
        if (selectBlock.having)
            aggregate = true;
        // WHERE is bound by now, so its literals could still become markers. From here on
        // expressions are compared by their SQL, where ?1 and ?2 for the same number would not
        // match.
        if (aggregate)
            scope.literalBindings = false;
        scope.aggregatesAllowed = true;
        if (!selectBlock.groupBy.empty()) {
            std::vector<std::string> group;
            scope.aggregatesAllowed = false;
            for (const auto& g : selectBlock.groupBy) {
                const Bound b = BindValue(*g, scope);
                // Recorded without the collation, since ResolveColumn and Bind compare with the
                // plain SQL of an expression.
                scope.groupSql.push_back(b.sql);
                // A constant does not divide rows into groups, and SQLite would read a bare
                // integer in GROUP BY as the position of a result column.
                if (!b.constant)
                    group.push_back(Collated(b));
            }
            scope.aggregatesAllowed = true;
            if (!group.empty())
                out.groupBy = Joined(group, ",");
        }
        // Only after the GROUP BY items are bound, as these are what name the ungrouped columns.
        scope.grouped = aggregate;
        for (const auto& item : selectBlock.items) {
            if (item.expr->kind == ExprKind::Star) {
                if (aggregate)
                    throw Error(msg::NotGrouped,
                                "Column '*' is invalid in the select list because it is not contained in either an "
                                "aggregate function or the GROUP BY clause.",
                                16);
                bool any = false;
                // * takes the columns of all sources and T.* those of each source that the
                // qualifier matches, in the order of FROM.
                for (const Source& source : scope.sources) {
                    if (!item.expr->parts.empty() && !SourceMatches(source, item.expr->parts))
                        continue;
                    any = true;
                    for (const SourceColumn& column : source.columns) {
                        Bound value = column.value;
                        value.sql = ColumnSql(source, column);
                        value.nullable = value.nullable || source.nullable;
                        out.items.push_back(value);
                        out.names.push_back(column.name);
                        out.identity.push_back(column.identity);
                        out.identityStep.push_back(column.identityStep);
                        out.assignTo.emplace_back();
                        out.assignOp.emplace_back();
                    }
                }
                // No source matched: either there is no FROM, or the qualifier names nothing in
                // it.
                if (!any) {
                    if (item.expr->parts.empty())
                        throw Error(msg::NoTable, "Must specify table to select from.", 16);
                    throw Error(
                        4104, "The multi-part identifier \"" + Joined(item.expr->parts, ".") + "\" could not be bound.",
                        16);
                }
                continue;
            }
            Bound value = BindValue(*item.expr, scope);
            bool identity = false;
            std::pair<std::int64_t, std::int64_t> step{1, 1};
            // Finds the source column again by its SQL, which is unique through the tN alias. An
            // expression such as ID + 0 is not a Column and loses the identity.
            if (item.expr->kind == ExprKind::Column) {
                // A plain column keeps its identity flag.
                for (Scope* s = &scope; s != nullptr && !identity; s = s->outer)
                    for (const Source& source : s->sources)
                        for (const SourceColumn& column : source.columns)
                            if (column.identity && ColumnSql(source, column) == value.sql) {
                                identity = true;
                                step = column.identityStep;
                            }
            }
            out.identityStep.push_back(step);
            out.items.push_back(value);
            out.names.push_back(ItemName(item));
            out.identity.push_back(identity);
            out.assignTo.push_back(item.assignTo);
            out.assignOp.push_back(item.assignOp);
        }
        if (selectBlock.having)
            out.having = BindCondition(*selectBlock.having, scope).sql;
        if (selectBlock.distinct)
            out.distinct = "DISTINCT ";
        if (selectBlock.top) {
            if (selectBlock.topPercent || selectBlock.withTies)
                throw Error(msg::NotSupported, "TOP PERCENT and WITH TIES are not supported by this server.", 16);
            // An empty scope, so the count cannot depend on a row. The count is bound with
            // BindValue, which compiles a literal into the text; BindQuery looks for that text to
            // recognise TOP 1.
            Scope empty;
            const Bound top = Convert(BindValue(*selectBlock.top, empty), BigIntType());
            out.top = top.sql;
        }
        // Without GROUP BY all rows form one group.
        out.aggregate = aggregate && selectBlock.groupBy.empty();
        out.simple = !aggregate && !selectBlock.distinct && !selectBlock.top;
        return out;
    }

    // Puts a SELECT together from its clauses, with the select list given by the caller, because
    // BindQuery may have converted the items by then. Each item is named cN here, the name that
    // enclosing queries read.
    std::string BlockSql(const BoundBlock& selectBlock, const std::vector<std::string>& items) const
    {
        std::string sql = "SELECT " + selectBlock.distinct;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                sql += ",";
            sql += items[i] + " AS " + OutputName(static_cast<int>(i));
        }
        if (!selectBlock.from.empty())
            sql += " FROM " + selectBlock.from;
        if (!selectBlock.where.empty())
            sql += " WHERE " + selectBlock.where;
        if (!selectBlock.groupBy.empty())
            sql += " GROUP BY " + selectBlock.groupBy;
        if (!selectBlock.having.empty())
            sql += " HAVING " + selectBlock.having;
        return sql;
    }

    // Binds a whole query. `outer` is the scope of an enclosing query for correlated names. With `topLevel` the
    // query may SELECT INTO and assign variables.
    BoundQuery BindQuery(const ast::Query& query, Scope* outer, bool topLevel)
    {
        BoundQuery out;
        std::vector<BoundBlock> blocks;
        // Held by pointer so that the scopes keep their addresses as the list grows, and kept
        // until the end because ORDER BY is bound in the first one.
        std::vector<std::unique_ptr<Scope>> scopes;
        for (const ast::SelectBlock& selectBlock : query.blocks) {
            scopes.push_back(std::make_unique<Scope>());
            scopes.back()->outer = outer;
            blocks.push_back(BindBlock(selectBlock, *scopes.back()));
            if (!selectBlock.into.Empty()) {
                // INTO is allowed only in the first SELECT of a statement's own query, never in a
                // subquery, a view or a derived table.
                if (!topLevel || &selectBlock != &query.blocks.front())
                    throw Error(msg::IncorrectSyntax, "Incorrect syntax near the keyword 'INTO'.", 15);
                out.intoName = selectBlock.into;
            }
            bool assigns = false, returns = false;
            for (const std::string& a : blocks.back().assignTo)
                (a.empty() ? returns : assigns) = true;
            // A SELECT either assigns with each of its items or returns rows, and inside another
            // query it cannot assign.
            if (assigns && (returns || !topLevel))
                throw Error(msg::AssignAndRetrieve,
                            "A SELECT statement that assigns a value to a variable must not be combined with "
                            "data-retrieval operations.",
                            15);
        }
        // The first SELECT sets the number of columns; the loops below index the items of the
        // others by it.
        const std::size_t width = blocks.front().items.size();
        for (const BoundBlock& selectBlock : blocks)
            if (selectBlock.items.size() != width)
                throw Error(msg::UnionColumns,
                            "All queries combined using a UNION, INTERSECT or EXCEPT operator must have an equal "
                            "number of expressions in their target lists.",
                            16);
        // Each column takes the type that all of its SELECTs convert to.
        std::vector<Bound> columns = blocks.front().items;
        // Folds the SELECTs into one type per column: INT in the first and a decimal of scale 2 in
        // the second give a decimal of scale 2. One approximate or nullable item makes the whole
        // column so.
        for (std::size_t s = 1; s < blocks.size(); ++s) {
            for (std::size_t i = 0; i < width; ++i) {
                const Bound& item = blocks[s].items[i];
                Bound& column = columns[i];
                const SqlType common = CommonType(column.type, item.type);
                // Must come before column.type changes, as the column's old type tells whether its
                // scale counts.
                if (common.kind == TypeKind::Decimal)
                    column.scale = std::max(IsInteger(column.type.kind) ? 0 : column.scale,
                                            IsInteger(item.type.kind) ? 0 : item.scale);
                column.approx = column.approx || item.approx;
                if (IsText(common.kind))
                    column.type = CommonType(column.type, item.type);
                else
                    column.type = common;
                column.nullable = column.nullable || item.nullable;
            }
        }
        const bool setOperation = blocks.size() > 1;
        if (setOperation)
            for (Bound& column : columns)
                column.constant = false; // each SELECT has its own
        std::vector<std::string> specSqls;
        for (std::size_t s = 0; s < blocks.size(); ++s) {
            std::vector<std::string> items;
            for (std::size_t i = 0; i < width; ++i) {
                const Bound& item = blocks[s].items[i];
                const Bound& column = columns[i];
                std::string sql = item.sql;
                // Brings each item to the type of its column. The four cases are: an approximate
                // column that needs floats, a decimal of another scale, a value of another kind,
                // and a non-text value in a text column. Items that already fit keep their SQL.
                if (setOperation) {
                    if (column.approx && !item.approx && column.type.kind == TypeKind::Decimal)
                        sql = Convert(item, FloatType()).sql;
                    else if (column.type.kind == TypeKind::Decimal && !column.approx &&
                             (IsInteger(item.type.kind) ? 0 : item.scale) != column.scale)
                        sql = Convert(item, DecimalType(38, column.scale)).sql;
                    else if (column.type.kind != TypeKind::Decimal && !IsText(column.type.kind) &&
                             column.type.kind != item.type.kind &&
                             !(IsInteger(column.type.kind) && IsInteger(item.type.kind)))
                        sql = Convert(item, column.type).sql;
                    else if (IsText(column.type.kind) && !IsText(item.type.kind))
                        sql = Convert(item, column.type).sql;
                }
                // UNION, EXCEPT, INTERSECT and DISTINCT decide by comparing rows, so texts have to
                // carry the collation that makes them equal.
                if ((setOperation || !blocks[s].distinct.empty()) && IsText(column.type.kind))
                    sql = Collated(Bound{sql, column.type});
                items.push_back(sql);
            }
            std::string sql = BlockSql(blocks[s], items);
            // SQLite allows LIMIT only behind the whole set operation. A TOP of one SELECT
            // therefore goes into a subquery of its own.
            if (!blocks[s].top.empty() && setOperation)
                sql = "SELECT * FROM (" + sql + " LIMIT " + blocks[s].top + ")";
            specSqls.push_back(sql);
            if (s == 0)
                out.specItemSql = items;
        }
        // Indexed by SetOperator in the order of the enumeration. SQLite evaluates a row of set
        // operators from left to right, so no parentheses are needed.
        static const char* operators[] = {" UNION ", " UNION ALL ", " EXCEPT ", " INTERSECT "};
        std::string sql = specSqls[0];
        for (std::size_t s = 1; s < specSqls.size(); ++s)
            sql += operators[static_cast<int>(query.operators[s - 1])] + specSqls[s];
        // ORDER BY: a position, a result column's name, or (with one SELECT) any expression of it.
        if (!query.orderBy.empty()) {
            std::vector<std::string> order;
            Scope& first = *scopes.front();
            for (const ast::OrderItem& item : query.orderBy) {
                const ast::Expr& e = *item.expr;
                std::string term;
                if (e.kind == ExprKind::Literal && e.literalKind == ast::LiteralKind::Integer) {
                    // A bare integer is a position counted from 1: ORDER BY 2 sorts by c2. 0 and
                    // numbers past the select list are refused.
                    const auto position = ParseInteger(e.text);
                    if (!position || *position < 1 || *position > static_cast<std::int64_t>(width))
                        throw Error(msg::OrderByPosition,
                                    "The ORDER BY position number " + e.text +
                                        " is out of range of the number of items in the select list.",
                                    16);
                    const auto index = static_cast<std::size_t>(*position - 1);
                    Bound column = columns[index];
                    column.sql = OutputName(static_cast<int>(index));
                    term = OrderKey(column);
                } else {
                    int match = -1;
                    if (e.kind == ExprKind::Column && e.parts.size() == 1)
                        for (std::size_t i = 0; i < width; ++i)
                            if (EqualsNoCase(blocks.front().names[i], e.parts[0]) &&
                                (setOperation || !query.blocks.front().items.empty()))
                                if (match < 0)
                                    match = static_cast<int>(i);
                    // A column alias wins over a table's column of that name. Without a set
                    // operation a plain, unaliased column does not count here, so it is bound as a
                    // column below; with one, only the names of the first SELECT can be used.
                    if (match >= 0 && (setOperation || IsResultAlias(query.blocks.front(), e.parts[0]))) {
                        Bound column = columns[match];
                        column.sql = OutputName(match);
                        term = OrderKey(column);
                    } else {
                        if (setOperation)
                            throw Error(msg::OrderByNotSelected,
                                        "ORDER BY items must appear in the select list if the statement contains "
                                        "a UNION, INTERSECT or EXCEPT operator.",
                                        16);
                        first.aggregatesAllowed = true;
                        // With one SELECT, an expression may use columns that are not selected, so
                        // it is bound in that SELECT's own scope with its sources and its
                        // grouping.
                        const Bound b = BindValue(e, first);
                        // A constant does not order anything, and SQLite would read an integer
                        // here as a position.
                        if (b.constant)
                            continue;
                        // An aggregate would make a plain query one group of all its rows.
                        if (b.aggregate && !first.grouped)
                            throw Error(msg::NotGrouped,
                                        "Column in the select list is invalid because it is not contained in either "
                                        "an aggregate function or the GROUP BY clause.",
                                        16);
                        term = OrderKey(b);
                    }
                }
                order.push_back(term + (item.descending ? " DESC" : ""));
            }
            // May be empty even with ORDER BY written, when all its items were constants.
            if (!order.empty())
                sql += " ORDER BY " + Joined(order, ",");
        }
        // Behind ORDER BY, so that TOP takes the first rows in that order.
        if (!setOperation && !blocks.front().top.empty())
            sql += " LIMIT " + blocks.front().top;
        out.sql = std::move(sql);
        out.columns = std::move(columns);
        out.names = blocks.front().names;
        out.identity = blocks.front().identity;
        out.identityStep = blocks.front().identityStep;
        out.assignTo = blocks.front().assignTo;
        out.assignOp = blocks.front().assignOp;
        // The column of a set operation mixes rows of several tables and is no longer an identity.
        if (setOperation)
            out.identity.assign(out.identity.size(), false);
        out.oneRow = !setOperation && blocks.front().aggregate;
        // Compares the text of the count, so only a literal 1 is recognised; TOP (@N) is a marker
        // and keeps the check for a second row.
        if (!setOperation && !blocks.front().top.empty() && blocks.front().top == "1")
            out.oneRow = true;
        out.singleSimple = !setOperation && blocks.front().simple && query.orderBy.empty();
        // Last, because the lines above still read the first block that is moved away here.
        out.selectBlock = std::move(blocks.front());
        return out;
    }

    // Whether an ORDER BY name is the alias of a result column (a plain column of that name binds as itself).
    static bool IsResultAlias(const ast::SelectBlock& selectBlock, const std::string& name)
    {
        for (const auto& item : selectBlock.items) {
            if (!item.alias.empty() && EqualsNoCase(item.alias, name))
                return true;
        }
        return false;
    }

    // Compiles a SELECT statement into one step and describes its columns. Assignments and INTO
    // are only reported beside the step: the SQL itself just reads.
    CompiledStatement CompileSelect(const ast::Query& ast)
    {
        BoundQuery query = BindQuery(ast, nullptr, true);
        CompiledStatement compiled;
        for (std::size_t i = 0; i < query.columns.size(); ++i) {
            compiled.columns.push_back(ResultColumnOf(query.columns[i], query.names[i], query.identity[i]));
            storage_.push_back(query.columns[i]);
        }
        bool assigns = false;
        for (std::size_t i = 0; i < query.assignTo.size(); ++i)
            if (!query.assignTo[i].empty())
                assigns = true;
        // BindQuery has refused a mix, so when one item assigns they all do, and the pairs line up
        // with the result columns.
        if (assigns)
            for (std::size_t i = 0; i < query.assignTo.size(); ++i)
                compiled.assignments.emplace_back(query.assignTo[i], query.assignOp[i]);
        if (!query.intoName.Empty()) {
            // The new table takes its column names from the result, so each has to have one.
            for (std::size_t i = 0; i < compiled.columns.size(); ++i)
                if (compiled.columns[i].name.empty())
                    throw Error(msg::EmptyName, "An object or column name is missing or empty.", 16);
            // A table has one identity, so the first identity column passes on its seed and
            // increment and later ones become ordinary columns.
            for (std::size_t i = 0; i < query.identity.size(); ++i)
                if (query.identity[i] && !compiled.intoIdentity)
                    compiled.intoIdentity = query.identityStep[i];
            compiled.intoDatabase = query.intoName.database;
            compiled.intoTable = query.intoName.name;
        }
        compiled.steps.push_back(SqlStep{query.sql, bindings_, true, false});
        return compiled;
    }

    // ---------------------------------------------------------------------------------------------------------
    // Writes

    // The base table a statement writes, through simple views (one table, plain columns, no condition).
    WriteTarget ResolveTarget(const ast::ObjectName& name, int depth = 0)
    {
        // Depth counts the views passed so far and stops one that is defined through itself.
        if (depth > MaxViewDepth)
            throw Error(msg::NestedTooDeeply, "Views are nested too deeply.", 16);
        if (!name.database.empty() && !name.IsTemporary() && !catalog_.FindDatabase(name.database))
            InvalidObject(name);
        const tsql::ObjectName lookup = Lookup(name);
        if (const auto table = catalog_.FindTable(lookup)) {
            if (table->readOnly)
                throw Error(msg::ViewDerivedField,
                            "Update or insert of view or function '" + name.name +
                                "' failed because it contains a derived or constant field.",
                            16);
            WriteTarget target;
            target.table = table;
            // A table is its own simplest case: each column can be written under its own name.
            for (const ColumnInfo& column : table->columns)
                target.columns.emplace_back(column.name, column.name);
            return target;
        }
        const auto view = catalog_.FindView(lookup);
        if (!view)
            InvalidObject(name);
        // Shared, because a filter made below keeps pointing into this tree after the function
        // returns.
        const auto batch = std::make_shared<const ast::Batch>(ParseDefinition(view->definition));
        const ast::Statement& statement = *batch->statements[0];
        const ast::Query& query = statement.createView->query;
        const auto refuse = [&] {
            return Error(msg::ViewNotUpdatable,
                         "View or function '" + name.name +
                             "' is not updatable because the modification affects multiple base tables.",
                         16);
        };
        if (query.blocks.size() != 1)
            throw refuse();
        const ast::SelectBlock& selectBlock = query.blocks[0];
        // Writing needs each row of the view to be one row of the base. A second table, DISTINCT,
        // TOP or grouping breaks that. A WHERE does not, and is kept as a filter.
        if (selectBlock.from.size() != 1 || selectBlock.from[0]->kind != ast::TableRefKind::Named ||
            selectBlock.distinct || selectBlock.top || !selectBlock.groupBy.empty() || selectBlock.having)
            throw refuse();
        ast::ObjectName base = selectBlock.from[0]->name;
        // The view's FROM means its own database, not that of the statement which uses the view.
        if (base.database.empty() && !base.IsTemporary())
            base.database = view->database;
        // The base may be a view again. What comes back already speaks of the real table, so this
        // level only adds its own names and its own condition.
        WriteTarget inner = ResolveTarget(base, depth + 1);
        WriteTarget target;
        target.table = inner.table;
        target.filters = inner.filters;
        target.everyColumnPlain = inner.everyColumnPlain;
        if (selectBlock.where) {
            ViewFilter filter;
            filter.definition = batch;
            filter.where = selectBlock.where.get();
            filter.database = view->database;
            filter.tableName = selectBlock.from[0]->name.name;
            filter.alias = selectBlock.from[0]->alias;
            // The condition sees the names that the view's base offers, which are inner.columns,
            // and not the names that the view itself gives out.
            filter.columns = inner.columns;
            target.filters.push_back(std::move(filter));
        }
        // Passes the column names through this level. If the base offers A and B, then SELECT A AS
        // X leaves one pair, X to A; B cannot be written through this view.
        for (const auto& item : selectBlock.items) {
            if (item.expr->kind == ExprKind::Star) {
                for (const auto& column : inner.columns)
                    target.columns.push_back(column);
                continue;
            }
            if (item.expr->kind != ExprKind::Column) {
                target.everyColumnPlain = false; // a computed column cannot be written
                continue;
            }
            const std::string& written = item.expr->parts.back();
            for (const auto& [innerName, baseName] : inner.columns)
                if (EqualsNoCase(innerName, written))
                    target.columns.emplace_back(item.alias.empty() ? written : item.alias, baseName);
        }
        if (!statement.createView->columns.empty()) {
            const auto& names = statement.createView->columns;
            for (std::size_t i = 0; i < target.columns.size() && i < names.size(); ++i)
                target.columns[i].first = names[i];
        }
        return target;
    }

    // The base table under a view that only names a table's columns, or nothing when the view does more.
    std::optional<WriteTarget> PlainView(const ast::ObjectName& name)
    {
        // An error here only means that the view cannot be written simply. BindTableRef then reads
        // it as a subquery, where a real mistake in it is raised again.
        try {
            return ResolveTarget(name);
        } catch (const Error&) {
            return std::nullopt;
        }
    }

    // The conditions of the views a write goes through, over the target's row `sqlAlias`.
    std::string FilterSql(const WriteTarget& target, const std::string& sqlAlias)
    {
        std::vector<std::string> conditions;
        for (const ViewFilter& filter : target.filters) {
            Scope scope;
            Source source;
            source.alias = filter.alias;
            source.name = filter.tableName;
            source.database = target.table->database;
            source.sqlAlias = sqlAlias;
            source.table = target.table;
            for (const auto& [name, base] : filter.columns) {
                const int index = BaseIndex(*target.table, base);
                SourceColumn column;
                column.name = name;
                column.baseName = base;
                // The SQL names the base column, while `name` is what the view's condition calls
                // it.
                column.value.sql = sqlAlias + "." + QuoteName(base);
                column.value.type = target.table->columns[static_cast<std::size_t>(index)].type;
                column.value.scale = StorageScale(column.value.type);
                source.columns.push_back(std::move(column));
            }
            scope.sources.push_back(std::move(source));
            // After the sources are made, because it is only the names inside the condition that
            // resolve in the view's database.
            const DatabaseSwitch in(*this, filter.database);
            conditions.push_back(BindCondition(*filter.where, scope).sql);
        }
        return Joined(conditions, " AND ");
    }

    // CompileUpdate asks this to choose its two-stage form, as a condition with a subquery may
    // read the table that is being changed.
    static bool FiltersHaveSubqueries(const WriteTarget& target)
    {
        for (const ViewFilter& filter : target.filters)
            if (HasSubquery(*filter.where))
                return true;
        return false;
    }

    // The position of a base column, or -1. Names that come from a WriteTarget belong to its table
    // and are found.
    static int BaseIndex(const TableInfo& table, const std::string& baseName)
    {
        for (std::size_t i = 0; i < table.columns.size(); ++i)
            if (EqualsNoCase(table.columns[i].name, baseName))
                return static_cast<int>(i);
        return -1;
    }

    // Maps a column as the statement names it to the base table's name. A column that the view
    // computes or leaves out is not in the list and is refused as unknown.
    static std::string TargetColumn(const WriteTarget& target, const std::string& written)
    {
        for (const auto& [name, base] : target.columns)
            if (EqualsNoCase(name, written))
                return base;
        throw Error(msg::InvalidColumn, "Invalid column name '" + written + "'.", 16);
    }

    // What a column gets when no value is given: the next identity value, else its declared
    // default, else NULL. The identity is asked first, as its value comes from the table and not
    // from a default.
    Bound DefaultFor(const TableInfo& table, int index)
    {
        const ColumnInfo& column = table.columns[static_cast<std::size_t>(index)];
        if (table.identity && table.identity->column == index) {
            Bound b;
            b.type = column.type;
            b.sql = table.identityValueSql;
            return b;
        }
        if (!column.defaultSql.empty()) {
            // Names in a default resolve in the table's database, not in the current one.
            const DatabaseSwitch in(*this, table.database);
            return BindDefaultText(column.defaultSql, column.type);
        }
        Bound b;
        b.type = column.type;
        b.sql = "NULL";
        return b;
    }

    // Builds one INSERT. The columns are those that the statement writes, then those filled in
    // here, and each row's values follow in that same order; `written` and `defaulted` hold base
    // positions and have to be walked alike for names and values.
    CompiledStatement CompileInsert(const ast::InsertStatement& insert)
    {
        const WriteTarget target = ResolveTarget(insert.target);
        const TableInfo& table = *target.table;
        const int identityIndex = table.identity ? table.identity->column : -1;
        // The base columns written, in the order of the values.
        std::vector<int> written;
        if (!insert.columns.empty()) {
            for (const std::string& name : insert.columns) {
                // Through the view's names first and then to the base position, so two view names
                // for one base column are noticed as a repetition.
                const int index = BaseIndex(table, TargetColumn(target, name));
                if (std::find(written.begin(), written.end(), index) != written.end())
                    throw Error(msg::ColumnTwice,
                                "The column name '" + name +
                                    "' is specified more than once in the SET clause or column list of an INSERT.",
                                16);
                written.push_back(index);
            }
        } else {
            // Without a column list the values belong to all columns that can be written, in
            // order. The identity is left out unless IDENTITY_INSERT is on: a table of ID, A and B
            // takes two values.
            for (const auto& [name, base] : target.columns) {
                const int index = BaseIndex(table, base);
                if (index != identityIndex || table.identityInsert)
                    written.push_back(index);
            }
        }
        const bool namesIdentity = std::find(written.begin(), written.end(), identityIndex) != written.end();
        // The two checks mirror each other: with IDENTITY_INSERT off the identity may not be
        // given, with it on it must be.
        if (identityIndex >= 0 && namesIdentity && !table.identityInsert)
            throw Error(msg::ExplicitIdentity,
                        "Cannot insert explicit value for identity column in table '" + table.name +
                            "' when IDENTITY_INSERT is set to OFF.",
                        16);
        if (table.identityInsert && identityIndex >= 0 && !namesIdentity)
            throw Error(msg::IdentityRequired,
                        "Explicit value must be specified for identity column in table '" + table.name +
                            "' either when IDENTITY_INSERT is set to ON or when a replication user is inserting "
                            "into a NOT FOR REPLICATION identity column.",
                        16);
        // The columns that the statement does not name take their defaults (and the identity its next value).
        std::vector<int> defaulted;
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const int index = static_cast<int>(i);
            if (std::find(written.begin(), written.end(), index) != written.end())
                continue;
            // A column with neither default nor identity is not listed at all, so the INSERT does
            // not mention it.
            if (index == identityIndex || !table.columns[i].defaultSql.empty())
                defaulted.push_back(index);
        }
        std::vector<std::string> names;
        for (int index : written)
            names.push_back(QuoteName(table.columns[static_cast<std::size_t>(index)].name));
        for (int index : defaulted)
            names.push_back(QuoteName(table.columns[static_cast<std::size_t>(index)].name));
        std::string sql = "INSERT INTO " + TableSql(table);
        if (!names.empty())
            sql += " (" + Joined(names, ",") + ")";
        // Made anew for each row, so that no row shares the text or the bindings of another.
        auto defaults = [&] {
            std::vector<std::string> values;
            for (int index : defaulted)
                values.push_back(DefaultFor(table, index).sql);
            return values;
        };
        // Without a column list there is one message for both cases; with a list the message tells
        // whether values or columns are missing.
        const auto countError = [&](bool fewer) {
            if (insert.columns.empty())
                return Error(msg::ColumnCount,
                             "Column name or number of supplied values does not match table definition.", 16);
            return fewer ? Error(msg::FewerValues,
                                 "There are more columns in the INSERT statement than values specified in the "
                                 "VALUES clause. The number of values in the VALUES clause must match the number "
                                 "of columns specified in the INSERT statement.",
                                 15)
                         : Error(msg::MoreValues,
                                 "There are fewer columns in the INSERT statement than values specified in the "
                                 "VALUES clause. The number of values in the VALUES clause must match the number "
                                 "of columns specified in the INSERT statement.",
                                 15);
        };
        switch (insert.source) {
        case ast::InsertSource::Values: {
            if (insert.rows.size() > 1000)
                throw Error(msg::TooManyRows,
                            "The number of row value expressions in the INSERT statement exceeds the maximum "
                            "allowed number of 1000 row values.",
                            15);
            std::vector<std::string> rows;
            for (const auto& row : insert.rows) {
                // Each row is counted by itself, before values are paired with columns by index.
                if (row.size() != written.size())
                    throw countError(row.size() < written.size());
                std::vector<std::string> values;
                for (std::size_t i = 0; i < row.size(); ++i) {
                    const int index = written[i];
                    const ColumnInfo& column = table.columns[static_cast<std::size_t>(index)];
                    const ast::Expr& expr = *row[i];
                    // DEFAULT as a value is parsed as a function without arguments. It takes the
                    // column's default, or NULL without one.
                    if (expr.kind == ExprKind::Function && expr.name == "DEFAULT" && expr.args.empty()) {
                        values.push_back(DefaultFor(table, index).sql);
                        continue;
                    }
                    Scope empty;
                    // A literal that stands alone becomes a binding, so one plan serves many
                    // inserts of the same shape. The empty scope keeps column names out of VALUES.
                    values.push_back(ConvertForColumn(BindOperand(expr, empty), column.type).sql);
                }
                for (std::string& value : defaults())
                    values.push_back(std::move(value));
                rows.push_back("(" + Joined(values, ",") + ")");
            }
            sql += " VALUES " + Joined(rows, ",");
            break;
        }
        case ast::InsertSource::Query: {
            // No outer scope and not top level: the query can neither assign variables nor use
            // INTO.
            const BoundQuery query = BindQuery(*insert.query, nullptr, false);
            if (query.columns.size() != written.size()) {
                if (insert.columns.empty())
                    throw Error(msg::ColumnCount,
                                "Column name or number of supplied values does not match table definition.", 16);
                throw Error(query.columns.size() < written.size() ? msg::FewerSelected : msg::MoreSelected,
                            std::string("The select list for the INSERT statement contains ") +
                                (query.columns.size() < written.size() ? "fewer" : "more") +
                                " items than the insert list. The number of SELECT values must match the number of "
                                "INSERT columns.",
                            15);
            }
            std::vector<std::string> values;
            for (std::size_t i = 0; i < written.size(); ++i) {
                Bound column = query.columns[i];
                // The query stands in FROM under the name s, and its columns are converted around
                // it. That way the query's own DISTINCT or set operation works on the values
                // before they are converted.
                column.sql = "s." + OutputName(static_cast<int>(i));
                // A constant of the query stays one, so that a quoted date is converted once.
                if (query.columns[i].constant)
                    column = query.columns[i];
                // Queries have the column count checked above, so written[i] and columns[i] belong
                // together.
                values.push_back(
                    ConvertForColumn(column, table.columns[static_cast<std::size_t>(written[i])].type).sql);
            }
            for (std::string& value : defaults())
                values.push_back(std::move(value));
            sql += " SELECT " + Joined(values, ",") + " FROM (" + query.sql + ") AS s";
            // A null TOP leaves SET ROWCOUNT, which limits the rows that an INSERT takes from a
            // query.
            if (const std::string limit = TopRows(nullptr); !limit.empty())
                sql += " LIMIT " + limit;
            break;
        }
        case ast::InsertSource::DefaultValues: {
            // There is no column to name, and SQLite has this form for a row made of nothing else.
            if (names.empty()) {
                sql += " DEFAULT VALUES";
                break;
            }
            // No column is named: each takes its default, or NULL.
            std::vector<std::string> values;
            for (int index : written)
                values.push_back(DefaultFor(table, index).sql);
            for (std::string& value : defaults())
                values.push_back(std::move(value));
            sql += " VALUES (" + Joined(values, ",") + ")";
            break;
        }
        case ast::InsertSource::Exec:
            throw Error(msg::NotSupported, "INSERT ... EXEC is run by the executor, not compiled.", 16);
        }
        CompiledStatement compiled;
        compiled.effect = StatementEffect::Insert;
        compiled.targetDatabase = table.database;
        compiled.targetTable = table.name;
        // One step carries the whole INSERT. The effect and the target's names go with it for the
        // caller, since the SQL holds only the storage name.
        compiled.steps.push_back(SqlStep{sql, bindings_, false, true});
        return compiled;
    }

    // The target of UPDATE or DELETE among the FROM sources: an alias, or the one source of that table.
    int FindTargetSource(const ast::ObjectName& name, const Scope& scope, const TableInfo& base)
    {
        // A name without database and schema may be an alias, and an alias wins over a table's
        // name.
        if (name.database.empty() && name.schema.empty())
            for (std::size_t i = 0; i < scope.sources.size(); ++i)
                if (!scope.sources[i].alias.empty() && EqualsNoCase(scope.sources[i].alias, name.name))
                    return static_cast<int>(i);
        // Otherwise the one source that was written under that name and is the same stored table:
        // UPDATE T ... FROM T AS a finds a. Two such sources leave it open which one is meant, and
        // -1 says that the table is not in FROM.
        int found = -1;
        for (std::size_t i = 0; i < scope.sources.size(); ++i) {
            const Source& source = scope.sources[i];
            if (!source.table || !EqualsNoCase(source.name, name.name))
                continue;
            if (!EqualsNoCase(source.table->storageName, base.storageName) ||
                !EqualsNoCase(source.table->storageSchema, base.storageSchema))
                continue;
            if (found >= 0)
                throw Error(msg::AmbiguousTable, "The table '" + name.name + "' is ambiguous.", 16);
            found = static_cast<int>(i);
        }
        return found;
    }

    // Whether the value may read other rows than its own. If it may, CompileUpdate works out all
    // new values before it writes any.
    static bool HasSubquery(const ast::Expr& expr)
    {
        if (expr.query)
            return true;
        if (expr.kind == ExprKind::Function && !expr.qualifier.schema.empty())
            return true; // a user function may read the table being changed
        for (const auto& arg : expr.args)
            if (arg && HasSubquery(*arg))
                return true;
        return false;
    }

    // A source over the base table of a write target, with the view's names for its columns.
    Source WriteSource(const WriteTarget& target, const std::string& writtenName)
    {
        // Starts from the table's own source and takes its columns over one by one under the
        // view's names. Columns that the view does not show disappear, so the statement cannot
        // name them.
        Source source = TableSource(target.table, "", writtenName);
        std::vector<SourceColumn> columns;
        for (const auto& [name, base] : target.columns) {
            const int index = BaseIndex(*target.table, base);
            SourceColumn column = source.columns[static_cast<std::size_t>(index)];
            column.name = name;
            columns.push_back(column);
        }
        source.columns = std::move(columns);
        return source;
    }

    // Binds the FROM of UPDATE or DELETE with the target among its sources; gives the FROM's SQL and the target's
    // SQL alias.
    std::pair<std::string, std::string> BindWriteFrom(const ast::ObjectName& name,
                                                      const std::vector<ast::TableRefPtr>& from,
                                                      const WriteTarget& target, Scope& scope)
    {
        std::string fromSql;
        if (!from.empty()) {
            // FROM already contains the target if FindTargetSource finds it, and then the rows to
            // write are those of that source.
            fromSql = BindFrom(from, scope);
            const int index = FindTargetSource(name, scope, *target.table);
            if (index >= 0) {
                Source& source = scope.sources[static_cast<std::size_t>(index)];
                if (!source.table)
                    throw Error(msg::ViewNotUpdatable, "View or function '" + name.name + "' is not updatable.", 16);
                return {fromSql, source.sqlAlias};
            }
        }
        // The target is not in FROM, or there is no FROM. It is then added as a further source,
        // and with a FROM each target row meets each of its rows until WHERE picks the pairs.
        Source source = WriteSource(target, name.name);
        source.database = target.table->database;
        const std::string alias = source.sqlAlias;
        const std::string sql = TableSql(*target.table) + " AS " + alias;
        scope.sources.push_back(std::move(source));
        fromSql = fromSql.empty() ? sql : fromSql + ", " + sql;
        return {fromSql, alias};
    }

    // The table that an UPDATE or DELETE writes, with the text of its FROM and the target's alias. With FROM, the
    // target may be an alias there: it is looked up as a table of its own only when it is none.
    std::tuple<WriteTarget, std::string, std::string>
    BindWriteTarget(const ast::ObjectName& name, const std::vector<ast::TableRefPtr>& from, Scope& scope)
    {
        WriteTarget target;
        std::string fromSql, alias;
        // Only a name without database and schema can be an alias. FROM has to be bound to know
        // the aliases, so it is bound here first.
        if (!from.empty() && name.database.empty() && name.schema.empty()) {
            fromSql = BindFrom(from, scope);
            for (const Source& source : scope.sources) {
                if (!EqualsNoCase(source.alias, name.name))
                    continue;
                if (!source.table)
                    throw Error(msg::ViewNotUpdatable, "View or function '" + name.name + "' is not updatable.", 16);
                // A source with a table is a base table or a view that only names columns, so
                // there are no filters to collect.
                target.table = source.table;
                for (const SourceColumn& column : source.columns)
                    target.columns.emplace_back(column.name, column.baseName);
                return {std::move(target), std::move(fromSql), source.sqlAlias};
            }
            // The name was no alias. BindWriteFrom binds FROM once more, so the traces of the
            // first time are removed; aliases and markers begin at t1 and ?1 again.
            scope = Scope{};
            aliasCounter_ = 0;
            bindings_.clear();
            fromSql.clear();
        }
        target = ResolveTarget(name);
        std::tie(fromSql, alias) = BindWriteFrom(name, from, target, scope);
        return {std::move(target), std::move(fromSql), std::move(alias)};
    }

    // Compiles an UPDATE in one of two forms. A simple one changes the rows in place. One with
    // FROM, TOP, SET ROWCOUNT or a subquery first collects row ids and new values and then writes
    // them. Both are a single statement for SQLite.
    CompiledStatement CompileUpdate(const ast::UpdateStatement& update)
    {
        Scope scope;
        auto [target, fromSql, alias] = BindWriteTarget(update.target, update.from, scope);
        const std::string top = TopRows(update.top.get());
        const TableInfo& table = *target.table;
        std::vector<std::string> assignments;
        std::vector<std::string> workValues;
        // FROM and a row limit need the collecting SELECT in any case; subqueries found below may
        // still set it.
        bool complex = !update.from.empty() || !top.empty();
        scope.aggregatesAllowed = false;
        for (const ast::Assignment& set : update.sets) {
            if (!set.variable.empty())
                throw Error(msg::NotSupported, "Assigning variables in UPDATE is not supported by this server.", 16);
            const std::string& written = set.column.back();
            // Goes from the written name to the base column, so the SET list uses the table's
            // names even through a view that renames them.
            const std::string base = TargetColumn(target, written);
            const int index = BaseIndex(table, base);
            const ColumnInfo& column = table.columns[static_cast<std::size_t>(index)];
            if (table.identity && table.identity->column == index)
                throw Error(msg::UpdateIdentity, "Cannot update identity column '" + column.name + "'.", 16);
            Bound value;
            if (set.value->kind == ExprKind::Function && set.value->name == "DEFAULT" && set.value->args.empty()) {
                value = DefaultFor(table, index);
            } else {
                if (HasSubquery(*set.value))
                    complex = true;
                // A value that is assigned as it stands may be a binding; one that goes into
                // arithmetic is bound as an ordinary value.
                value = set.op == "=" ? BindOperand(*set.value, scope) : BindValue(*set.value, scope);
                // SET C += 1 is written as C = C + 1. The first character of the operator is the
                // arithmetic one, and the current value is read from the target's own source,
                // which matters when FROM holds a second table with a column C.
                if (set.op != "=") {
                    Bound current = ResolveColumnOf(scope, alias, column.name);
                    value = Arithmetic(current, set.op.substr(0, 1), value);
                }
                value = ConvertForColumn(value, column.type);
            }
            // The names and the values are kept in two parallel lists, because the two forms below
            // put them in different places.
            assignments.push_back(QuoteName(column.name));
            workValues.push_back(value.sql);
        }
        std::string where;
        if (update.where) {
            if (HasSubquery(*update.where))
                complex = true;
            where = BindCondition(*update.where, scope).sql;
        }
        // The filters are added after the statement's condition, which is put in parentheses so
        // that an OR in it cannot let rows past them.
        if (const std::string filters = FilterSql(target, alias); !filters.empty()) {
            where = where.empty() ? filters : "(" + where + ") AND " + filters;
            complex = complex || FiltersHaveSubqueries(target);
        }
        CompiledStatement compiled;
        compiled.effect = StatementEffect::Update;
        compiled.targetDatabase = table.database;
        compiled.targetTable = table.name;
        // No other row can influence a value here, so each row may be changed as soon as it is
        // read.
        if (!complex) {
            std::vector<std::string> sets;
            for (std::size_t i = 0; i < assignments.size(); ++i)
                sets.push_back(assignments[i] + "=" + workValues[i]);
            std::string sql = "UPDATE " + TableSql(table) + " AS " + alias + " SET " + Joined(sets, ",");
            if (!where.empty())
                sql += " WHERE " + where;
            compiled.steps.push_back(SqlStep{sql, bindings_, false, true});
            return compiled;
        }
        // Every new value is worked out from the old rows first, then written: the work rows are materialised
        // before the first row changes, in the statement itself, so that no table is made per run.
        const std::string work = QuoteName("tsql_work_" + std::to_string(++workTableCounter));
        // rid names the row and v0, v1 and so on are its new values, in the order of SET. For SET
        // A = B, B = A both are read here before either is written.
        std::string select = "SELECT " + alias + ".rowid AS rid";
        for (std::size_t i = 0; i < workValues.size(); ++i)
            select += "," + workValues[i] + " AS v" + std::to_string(i);
        select += " FROM " + fromSql;
        if (!where.empty())
            select += " WHERE " + where;
        // The limit counts the collected rows, before the update joins them back.
        if (!top.empty())
            select += " LIMIT " + top;
        std::vector<std::string> sets;
        for (std::size_t i = 0; i < assignments.size(); ++i)
            sets.push_back(assignments[i] + "=w.v" + std::to_string(i));
        // MATERIALIZED makes SQLite finish the collecting SELECT first. The update then finds its
        // rows by rowid under the name u and takes the values from w.
        compiled.steps.push_back(SqlStep{"WITH " + work + " AS MATERIALIZED (" + select + ") UPDATE " +
                                             TableSql(table) + " AS u SET " + Joined(sets, ",") + " FROM " + work +
                                             " AS w WHERE u.rowid = w.rid",
                                         bindings_, false, true});
        return compiled;
    }

    // TOP (n) of UPDATE or DELETE: the number of rows, as SQL, or empty without TOP.
    std::string TopRows(const ast::Expr* top)
    {
        // Without a written TOP the limit of SET ROWCOUNT applies, and 0 means that there is none.
        // A written TOP is used alone.
        if (top == nullptr)
            return context_.rowCount > 0 ? std::to_string(context_.rowCount) : std::string();
        Scope empty;
        // As in BindBlock, the count is bound in an empty scope and cannot depend on a row.
        return Convert(BindValue(*top, empty), BigIntType()).sql;
    }

    // The column of one particular source, found by its tN alias and base name. ResolveColumn
    // could not do this: by name alone the column might be ambiguous or belong to another table.
    Bound ResolveColumnOf(Scope& scope, const std::string& sqlAlias, const std::string& column)
    {
        for (const Source& source : scope.sources)
            if (source.sqlAlias == sqlAlias)
                for (const SourceColumn& c : source.columns)
                    if (EqualsNoCase(c.baseName, column)) {
                        Bound value = c.value;
                        value.sql = ColumnSql(source, c);
                        return value;
                    }
        throw Error(msg::InvalidColumn, "Invalid column name '" + column + "'.", 16);
    }

    CompiledStatement CompileDelete(const ast::DeleteStatement& del)
    {
        const std::string top = TopRows(del.top.get());
        Scope scope;
        auto [target, fromSql, alias] = BindWriteTarget(del.target, del.from, scope);
        const TableInfo& table = *target.table;
        // WHERE and the views' filters see plain rows, so aggregates are refused in them.
        scope.aggregatesAllowed = false;
        std::string where;
        if (del.where)
            where = BindCondition(*del.where, scope).sql;
        if (const std::string filters = FilterSql(target, alias); !filters.empty())
            where = where.empty() ? filters : "(" + where + ") AND " + filters;
        CompiledStatement compiled;
        compiled.effect = StatementEffect::Delete;
        compiled.targetDatabase = table.database;
        compiled.targetTable = table.name;
        std::string sql;
        // Without FROM and without a limit the table's own alias is enough, and the condition
        // names the columns through it.
        if (del.from.empty() && top.empty()) {
            sql = "DELETE FROM " + TableSql(table) + " AS " + alias;
            if (!where.empty())
                sql += " WHERE " + where;
        } else {
            // Otherwise a subquery picks the row ids, with the sources of FROM, the condition and
            // the limit. A target row that meets several rows of FROM is deleted once all the
            // same, as IN only asks whether its id is there.
            sql = "DELETE FROM " + TableSql(table) + " WHERE rowid IN (SELECT " + alias + ".rowid FROM " + fromSql;
            if (!where.empty())
                sql += " WHERE " + where;
            if (!top.empty())
                sql += " LIMIT " + top;
            sql += ")";
        }
        compiled.steps.push_back(SqlStep{sql, bindings_, false, true});
        return compiled;
    }

    const CompileContext& context_;
    const Catalog& catalog_;
    std::string database_;
    std::vector<Binding> bindings_;
    // One list for each inline function being expanded, the innermost last. Each entry gives a
    // parameter's name and the value that replaces it.
    std::vector<std::vector<std::pair<std::string, Bound>>> parameterScopes_;
    // The last number used for a tN alias. Bind sets it back after a failed trial, and
    // BindWriteTarget when it starts over.
    int aliasCounter_ = 0;
    // Counts the DatabaseSwitch objects alive, that is, how many definitions lie inside one
    // another at this moment.
    int viewDepth_ = 0;
};

} // namespace

// The value and the T-SQL type of a literal from its text. Binder uses it for literals that are
// compiled in and, for the type alone, for those that become bindings.
std::pair<Value, SqlType> LiteralValue(ast::LiteralKind kind, const std::string& text)
{
    switch (kind) {
    case ast::LiteralKind::Null: return {Value{}, SqlType{}};
    case ast::LiteralKind::Integer: {
        const auto value = ParseInteger(text);
        // A whole number is an INT if it fits 32 bits and a decimal of scale 0 otherwise:
        // 2147483647 is an INT, 2147483648 a decimal. It does not become a BIGINT. A minus sign is
        // an operator of its own and not part of the text.
        if (value && *value >= INT32_MIN && *value <= INT32_MAX)
            return {*value, IntType()};
        int precision = 0, scale = 0;
        DecimalLiteralShape(text, precision, scale);
        const auto units = ParseDecimal(text, 0);
        if (!units || precision > MaxPrecision)
            throw Error(msg::Overflow, "Arithmetic overflow error converting expression to data type numeric.", 16);
        return {DecimalValue{*units, 0}, DecimalType(precision, 0)};
    }
    case ast::LiteralKind::Decimal: {
        int precision = 0, scale = 0;
        DecimalLiteralShape(text, precision, scale);
        // The digits are read at the literal's own scale, so 12.50 gives 1250 units at scale 2. A
        // scale beyond MaxScale is cut to it for the value.
        const auto units = ParseDecimal(text, std::min(scale, MaxScale));
        if (!units)
            throw Error(msg::Overflow, "Arithmetic overflow error converting expression to data type numeric.", 16);
        return {DecimalValue{*units, std::min(scale, MaxScale)}, DecimalType(std::max(precision, 1), scale)};
    }
    case ast::LiteralKind::Float: {
        const auto value = ParseFloat(text);
        if (!value)
            throw Error(msg::SyntaxError, "Incorrect syntax near '" + text + "'.", 15);
        return {*value, FloatType()};
    }
    case ast::LiteralKind::String: {
        // The length counts characters, not bytes, and is at least 1, since even an empty text
        // needs a type of some length. It stops at 8000 here and at 4000 for an N literal.
        const int length = std::max<int>(1, static_cast<int>(CharCount(text)));
        // Only a literal without N goes through CodePageText; an N literal keeps its text as it
        // is.
        return {CodePageText(text), VarCharType(std::min(length, 8000))};
    }
    case ast::LiteralKind::NString: {
        const int length = std::max<int>(1, static_cast<int>(CharCount(text)));
        return {text, NVarCharType(std::min(length, 4000))};
    }
    case ast::LiteralKind::Binary: {
        std::string bytes;
        // Gives the value of one hex digit. Setting the bit 0x20 turns an upper-case letter into
        // its lower-case form, so A and a both give 10.
        auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
        // With an odd number of digits the first one stands alone, as if a 0 came before it: ABC
        // gives the bytes 0A and BC. After that the digits go in pairs.
        std::size_t i = text.size() % 2;
        if (i == 1)
            bytes += static_cast<char>(digit(text[0]));
        for (; i + 1 < text.size(); i += 2)
            bytes += static_cast<char>(digit(text[i]) * 16 + digit(text[i + 1]));
        // The type's length is at least 1, even when there are no bytes.
        const int length = std::max<int>(1, static_cast<int>(bytes.size()));
        return {BytesValue{bytes}, SqlType{TypeKind::VarBinary, length, 0, 0}};
    }
    }
    throw Error(msg::InternalError, "Unknown literal.", 16);
}

// Compiles a SELECT, INSERT, UPDATE or DELETE. A new Binder starts with empty bindings and
// aliases, so nothing of an earlier statement can show up in the SQL.
CompiledStatement Compile(const ast::Statement& statement, const CompileContext& context)
{
    // Tested before the Binder exists, because its constructor already reads through the pointer.
    if (context.catalog == nullptr)
        throw Error(msg::InternalError, "No catalogue to compile against.", 16);
    Binder binder(context);
    CompiledStatement compiled = binder.CompileStatement(statement);
    compiled.storageScales.clear();
    // One scale for each result column, in their order, for whoever reads the rows: decimals come
    // back as units at that scale, and -1 marks a column that comes back as a float. Writes have
    // no result columns and leave the list empty.
    for (const Bound& b : binder.storage_)
        compiled.storageScales.push_back(b.approx ? -1 : b.scale);
    return compiled;
}

// Compiles the condition of a statement such as IF or WHILE into a query that gives 1 or 0.
CompiledStatement CompileCondition(const ast::Expr& condition, const CompileContext& context)
{
    if (context.catalog == nullptr)
        throw Error(msg::InternalError, "No catalogue to compile against.", 16);
    Binder binder(context);
    CompiledStatement compiled = binder.CompileTruth(condition);
    // The single result is an integer, so its scale is 0.
    compiled.storageScales.push_back(0);
    return compiled;
}

// Compiles one expression outside any query, such as the value of a SET or an argument, into a
// query of one row. The result may also carry the constant that CompileScalar found.
CompiledStatement CompileExpression(const ast::Expr& expr, const CompileContext& context)
{
    if (context.catalog == nullptr)
        throw Error(msg::InternalError, "No catalogue to compile against.", 16);
    Binder binder(context);
    CompiledStatement compiled = binder.CompileScalar(expr);
    for (const Bound& b : binder.storage_)
        compiled.storageScales.push_back(b.approx ? -1 : b.scale);
    return compiled;
}

} // namespace tsql
