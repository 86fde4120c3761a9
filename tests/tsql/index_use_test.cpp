// Comparisons on indexed text and date columns reach SQLite in a form that its planner serves from the index.
#include "server_support.h"

#include "tsql/ast.h"
#include "tsql/catalog.h"
#include "tsql/compiler.h"
#include "tsql/parser.h"
#include "tsql/runtime.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using namespace tsql;
using namespace tsql::testing;

// The one table T of the file attached as "b".
class OneTable final : public Catalog {
public:
    std::optional<std::string> FindDatabase(std::string_view) const override { return "B"; }
    std::string CurrentDatabase() const override { return "B"; }
    // Only T is known; another name gives null, which stands for a table that does not exist.
    std::shared_ptr<const TableInfo> FindTable(const ObjectName& name) const override
    {
        if (name.name != "T")
            return nullptr;
        auto table = std::make_shared<TableInfo>();
        table->database = "B";
        table->name = "T";
        // Must be the name under which the test attaches the file, because the compiled SQL refers
        // to the table through it.
        table->storageSchema = "b";
        table->storageName = "T";
        // Kept in step with the CREATE TABLE in the test below: the compiler takes the types from
        // here, while SQLite plans against the real file.
        table->columns = {
            {"ID", IntType(), false}, {"CODE", VarCharType(20)}, {"DAY", DateTimeType()}, {"QTY", DecimalType(18, 2)}};
        return table;
    }
    std::shared_ptr<const ViewInfo> FindView(const ObjectName&) const override { return nullptr; }
    std::shared_ptr<const RoutineInfo> FindRoutine(const ObjectName&) const override { return nullptr; }
};

TEST(IndexUse, TextAndDateComparisonsUseTheirIndexes)
{
    TempFolder folder;
    {
        // The server lives in a scope of its own, so it has closed before the file is attached to
        // a plain SQLite connection.
        Server server(folder.Path());
        auto session = server.Connect();
        const auto made = session->Run("CREATE DATABASE B");
        ASSERT_FALSE(made.Failed());
        const auto table = session->Run("USE B CREATE TABLE T (ID INT PRIMARY KEY, CODE VARCHAR(20), DAY DATETIME, "
                                        "QTY DECIMAL(18,2)) CREATE INDEX T_CODE ON T (CODE) "
                                        "CREATE INDEX T_DAY ON T (DAY)");
        ASSERT_FALSE(table.Failed()) << table.errors.front().text;
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // The indexes on text are kept in the server's own collation, so the connection must know it
    // before it can plan a query that uses them.
    RegisterRuntime(db);
    const std::string attach = "ATTACH '" + folder.Path() + "/B.db' AS b";
    ASSERT_EQ(sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);

    OneTable catalog;
    CompileContext context;
    // The context holds a pointer, so the catalogue has to outlive the Compile calls.
    context.catalog = &catalog;
    // An index is stored under its table's name, a dollar sign and its own name, so T_CODE on T is
    // looked for as T$T_CODE. The cases cover equality and ranges.
    const struct {
        const char* query;
        const char* index;
    } cases[] = {
        {"SELECT ID FROM T WHERE CODE = 'abc'", "T$T_CODE"},
        {"SELECT ID FROM T WHERE CODE >= 'A' AND CODE < 'B'", "T$T_CODE"},
        {"SELECT ID FROM T WHERE DAY >= '01/01/2026' AND DAY < '02/01/2026'", "T$T_DAY"},
        {"SELECT ID FROM T WHERE DAY = '2026-03-04'", "T$T_DAY"},
        {"SELECT CODE FROM T WHERE ID = 7", "T$PK__T"},
    };
    for (const auto& c : cases) {
        const ast::Batch batch = Parse(c.query);
        const CompiledStatement compiled = Compile(*batch.statements.front(), context);
        ASSERT_FALSE(compiled.steps.empty());
        // A statement may compile to several steps; the last one is the query whose plan is
        // wanted.
        const std::string explain = "EXPLAIN QUERY PLAN " + compiled.steps.back().sql;
        sqlite3_stmt* plan = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, explain.c_str(), -1, &plan, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        std::string details;
        // The fourth column of EXPLAIN QUERY PLAN holds the readable description, which names the
        // index in use. The lines are joined because a plan can have more than one.
        while (sqlite3_step(plan) == SQLITE_ROW)
            details += reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)) + std::string("; ");
        sqlite3_finalize(plan);
        // A full scan would not name the index; on failure the SQL and the plan are printed to
        // show what the planner was given.
        EXPECT_NE(details.find(c.index), std::string::npos)
            << c.query << "\n  " << compiled.steps.back().sql << "\n  " << details;
    }
    sqlite3_close(db);
}

} // namespace
