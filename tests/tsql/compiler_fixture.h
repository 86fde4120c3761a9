// A small database for the compiler's tests: tables declared in code, kept in an in-memory SQLite handle with the
// runtime registered, and a catalogue over them. Statements run through the parser and the compiler directly.
#pragma once

#include "tsql/ast.h"
#include "tsql/catalog.h"
#include "tsql/compiler.h"
#include "tsql/error.h"
#include "tsql/lexer.h"
#include "tsql/parser.h"
#include "tsql/runtime.h"
#include "tsql/values.h"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tsql::test {

// Keeps a real SQLite database and a catalogue in step: adding a table creates it on the handle
// and records the matching description that the Find methods return to the compiler. Run parses a
// batch, then compiles and executes its statements one by one, with this object as the catalogue
// and the same handle underneath. Names are folded to upper case on both storing and looking up,
// so their case does not matter. An Error becomes a "Msg N" row in the output, while SQL that
// SQLite itself rejects escapes as std::runtime_error and fails the test.
class CompilerDatabase : public Catalog {
public:
    CompilerDatabase()
    {
        sqlite3_open(":memory:", &db_);
        // Functions and collations belong to one connection, so the handle has to be open first,
        // and this has to come before tables and statements that use them.
        RegisterRuntime(db_);
        // Each T-SQL database is an attached SQLite schema, so a two-part name such as DST.TBLITEM
        // reaches the right table.
        Exec("ATTACH ':memory:' AS SRC");
        Exec("ATTACH ':memory:' AS DST");
        current_ = "SRC";
    }
    ~CompilerDatabase() override { sqlite3_close(db_); }

    // Declares a table: columns as (name, T-SQL type text, nullable); the first INT column named ID is an
    // identity when `identity` is set.
    struct Column {
        std::string name;
        std::string type;
        bool nullable = true;
        // Goes into the catalogue but not into CREATE TABLE, so SQLite knows no default. It is SQL
        // text: a character default carries its own quotes, as in "'H'".
        std::string defaultSql;
        // Appended as written after NOT NULL; the identity column ignores it.
        std::string constraint; // SQLite's own, such as PRIMARY KEY
    };
    void AddTable(const std::string& database, const std::string& name, const std::vector<Column>& columns,
                  bool identity = false)
    {
        auto table = std::make_shared<TableInfo>();
        table->database = database;
        table->name = name;
        table->storageSchema = database;
        table->storageName = name;
        std::vector<std::string> definitions;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const Column& c = columns[i];
            ColumnInfo info;
            info.name = c.name;
            info.type = TypeOf(c.type);
            info.nullable = c.nullable;
            info.defaultSql = c.defaultSql;
            // Position alone decides: column 0 becomes the identity, whatever its name or declared
            // type.
            if (identity && i == 0) {
                info.identity = true;
                table->identity = IdentityInfo{0, 1, 1};
                // SQLite replaces a NULL stored in an INTEGER PRIMARY KEY with the next row
                // number, normally the largest in use plus one.
                table->identityValueSql = "NULL";
                // The type must be spelled INTEGER: with INT, SQLite would not make the column an
                // alias of the rowid and would not number the rows.
                definitions.push_back(c.name + " INTEGER PRIMARY KEY");
            } else {
                // Text columns get a type and the T-SQL collation, so comparisons in SQLite follow
                // it. Others are declared without a type, which keeps SQLite from converting
                // stored values by column affinity.
                definitions.push_back(c.name + (IsText(info.type.kind) ? " TEXT COLLATE TSQLTEXT" : "") +
                                      (c.nullable ? "" : " NOT NULL") +
                                      (c.constraint.empty() ? "" : " " + c.constraint));
            }
            table->columns.push_back(info);
        }
        std::string sql = "CREATE TABLE " + database + "." + name + " (";
        for (std::size_t i = 0; i < definitions.size(); ++i)
            sql += (i > 0 ? ", " : "") + definitions[i];
        sql += ")";
        Exec(sql);
        // Recorded after Exec, which throws on failure, so a table SQLite refused does not appear
        // in the catalogue.
        tables_[Key(database, name)] = table;
    }

    void AddView(const std::string& database, const std::string& name, const std::string& definition)
    {
        auto view = std::make_shared<ViewInfo>();
        view->database = database;
        view->name = name;
        view->definition = definition;
        // Nothing is created in SQLite: a view exists only as its T-SQL definition, which the
        // compiler must expand. Adding the same name again replaces it.
        views_[Key(database, name)] = view;
    }

    void AddRoutine(const RoutineInfo& routine)
    {
        routines_[Key(routine.database, routine.name)] = std::make_shared<RoutineInfo>(routine);
    }

    // Takes SQLite's own SQL and bypasses the compiler.
    void Exec(const std::string& sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // Copied before the free, since the message is memory that SQLite allocated for the
            // caller.
            const std::string text = error != nullptr ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(text + " in " + sql);
        }
    }

    // Runs a batch of queries and data statements; gives each result row as "a | b", and "Msg N" for an error
    // (which stops the batch).
    std::vector<std::string> Run(const std::string& batch, std::map<std::string, Value> variables = {})
    {
        std::vector<std::string> out;
        try {
            // The whole batch is parsed before anything runs, so a syntax error leaves the data
            // untouched. A compile error in the second statement comes after the first has taken
            // effect.
            const ast::Batch parsed = Parse(batch);
            for (const auto& statement : parsed.statements) {
                CompileContext context;
                context.catalog = this;
                // The compiler gets names and types; the values are bound later, in RunSteps.
                // Assignments made by a statement are not written back to the variables.
                for (const auto& [name, value] : variables)
                    context.variables.push_back(VariableInfo{name, TypeOfValue(value)});
                const CompiledStatement compiled = Compile(*statement, context);
                RunSteps(compiled, variables, out);
            }
        } catch (const Error& error) {
            // Rows gathered before the error stay in the output ahead of this entry.
            out.push_back("Msg " + std::to_string(error.Number()));
        }
        return out;
    }

    // Runs what the compiler made of one statement, with the variables' values.
    std::vector<std::string> RunCompiled(const CompiledStatement& compiled,
                                         const std::map<std::string, Value>& variables)
    {
        std::vector<std::string> out;
        try {
            RunSteps(compiled, variables, out);
        } catch (const Error& error) {
            out.push_back("Msg " + std::to_string(error.Number()));
        }
        return out;
    }

    // For tests that adjust the context before compiling. It points back to this object and must
    // not outlive it.
    CompileContext Context(const std::map<std::string, Value>& variables)
    {
        CompileContext context;
        context.catalog = this;
        for (const auto& [name, value] : variables)
            context.variables.push_back(VariableInfo{name, TypeOfValue(value)});
        return context;
    }

    CompiledStatement CompileOne(const std::string& sql)
    {
        const ast::Batch parsed = Parse(sql);
        CompileContext context;
        context.catalog = this;
        // Compiles the first statement without running it; an empty batch throws
        // std::out_of_range, and an Error reaches the caller.
        return Compile(*parsed.statements.at(0), context);
    }

    // Catalog
    std::optional<std::string> FindDatabase(std::string_view name) const override
    {
        for (const char* db : {"SRC", "DST"})
            if (EqualsNoCase(name, db))
                return std::string(db);
        return std::nullopt;
    }
    std::string CurrentDatabase() const override { return current_; }
    std::shared_ptr<const TableInfo> FindTable(const ObjectName& name) const override
    {
        // An empty database part means the current one; the schema part is not looked at. A miss
        // gives null.
        const auto it = tables_.find(Key(name.database.empty() ? current_ : name.database, name.name));
        return it == tables_.end() ? nullptr : it->second;
    }
    std::shared_ptr<const ViewInfo> FindView(const ObjectName& name) const override
    {
        const auto it = views_.find(Key(name.database.empty() ? current_ : name.database, name.name));
        return it == views_.end() ? nullptr : it->second;
    }
    std::shared_ptr<const RoutineInfo> FindRoutine(const ObjectName& name) const override
    {
        const auto it = routines_.find(Key(name.database.empty() ? current_ : name.database, name.name));
        return it == routines_.end() ? nullptr : it->second;
    }

    sqlite3* Handle() const { return db_; }

    static std::string Show(const Value& value)
    {
        if (IsNull(value))
            return "NULL";
        if (const auto* i = std::get_if<std::int64_t>(&value))
            return std::to_string(*i);
        if (const auto* d = std::get_if<double>(&value))
            return FormatFloat(*d);
        if (const auto* dec = std::get_if<DecimalValue>(&value)) {
            std::string text = FormatDecimal(dec->units, dec->scale);
            // Zeros are dropped only after a decimal point: 10.50 shows as 10.5 and 0.00 as 0,
            // while 120 keeps its zero. Expected rows therefore say nothing about a decimal's
            // scale.
            if (text.find('.') != std::string::npos) {
                while (text.back() == '0')
                    text.pop_back();
                if (text.back() == '.')
                    text.pop_back();
            }
            return text;
        }
        if (const auto* s = std::get_if<std::string>(&value))
            return *s;
        if (const auto* date = std::get_if<DateValue>(&value))
            return FormatDateTime(date->ms).substr(0, 19);
        return "?";
    }

private:
    static std::string Key(const std::string& database, std::string_view name)
    {
        return UpperAscii(database) + "." + UpperAscii(name);
    }

    static SqlType TypeOf(const std::string& text)
    {
        // Lets the real parser read the type: "DECIMAL(28,8)" is wrapped in a cast of NULL, and
        // the type is taken from the cast node.
        const ast::ExprPtr cast = ParseExpression("CAST(NULL AS " + text + ")");
        return cast->type;
    }

    void RunSteps(const CompiledStatement& compiled, const std::map<std::string, Value>& variables,
                  std::vector<std::string>& out)
    {
        for (const SqlStep& step : compiled.steps) {
            sqlite3_stmt* statement = nullptr;
            // A failure here means the generated SQL is invalid, so it must not pass for a T-SQL
            // error row.
            if (sqlite3_prepare_v2(db_, step.sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
                throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in " + step.sql);
            const int count = sqlite3_bind_parameter_count(statement);
            // Binding i fills parameter i + 1, since SQLite counts parameters from 1. Bindings
            // beyond the statement's parameters are skipped.
            for (std::size_t i = 0; i < step.bindings.size() && static_cast<int>(i) < count; ++i) {
                const Binding& binding = step.bindings[i];
                const auto it = variables.find(binding.variable);
                // A variable without a value is bound as NULL.
                BindValue(statement, static_cast<int>(i + 1), it == variables.end() ? Value{} : it->second,
                          binding.type);
            }
            int rc;
            // Steps on to the end even when rows are not wanted, because a change is complete only
            // once SQLite reports SQLITE_DONE.
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
                if (!step.returnsRows)
                    continue;
                std::string row;
                for (std::size_t c = 0; c < compiled.columns.size(); ++c) {
                    if (c > 0)
                        row += " | ";
                    row += Show(
                        ReadValue(statement, static_cast<int>(c), compiled.columns[c].type, compiled.storageScales[c]));
                }
                out.push_back(row);
            }
            if (rc != SQLITE_DONE) {
                // Copied before finalizing, because the text belongs to the handle and a later
                // call may overwrite it.
                const std::string message = sqlite3_errmsg(db_);
                sqlite3_finalize(statement);
                int number = 0;
                std::string text;
                // Numbered errors raised by the runtime come first; then SQLite's own constraint
                // messages are matched by wording. A repeated PRIMARY KEY also reads "UNIQUE
                // constraint failed".
                if (ParseRuntimeError(message, number, text))
                    throw Error(number, text);
                if (message.find("UNIQUE") != std::string::npos)
                    throw Error(msg::DuplicateKey, message);
                if (message.find("NOT NULL") != std::string::npos)
                    throw Error(msg::NullNotAllowed, message);
                throw std::runtime_error(message + " in " + step.sql);
            }
            sqlite3_finalize(statement);
        }
    }

    sqlite3* db_ = nullptr;
    std::string current_;
    std::map<std::string, std::shared_ptr<const TableInfo>> tables_;
    std::map<std::string, std::shared_ptr<const ViewInfo>> views_;
    std::map<std::string, std::shared_ptr<const RoutineInfo>> routines_;
};

} // namespace tsql::test
