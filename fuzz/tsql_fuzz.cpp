// Feeds arbitrary text through the server's front end: lexer, parser, and the binder over a catalogue of one
// table and one view, running what it generates. Errors are expected; a crash, a hang or undefined behaviour
// is a fault.
#include "tsql/ast.h"
#include "tsql/catalog.h"
#include "tsql/compiler.h"
#include "tsql/error.h"
#include "tsql/lexer.h"
#include "tsql/parser.h"
#include "tsql/runtime.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// One table T (A INT identity, B VARCHAR(10), C DECIMAL(10,2), D DATETIME) and a view V over it, in FUZZ.
class SmallCatalog : public tsql::Catalog {
public:
    SmallCatalog()
    {
        auto table = std::make_shared<tsql::TableInfo>();
        table->database = "FUZZ";
        table->name = "T";
        table->storageSchema = "main";
        table->storageName = "T";
        table->columns = {{"A", tsql::IntType(), false, true, ""},
                          {"B", tsql::VarCharType(10), true, false, "'x'"},
                          {"C", tsql::DecimalType(10, 2), true, false, "0"},
                          {"D", tsql::DateTimeType(), true, false, ""}};
        table->identity = tsql::IdentityInfo{0, 1, 1};
        table->identityValueSql = "NULL";
        table_ = table;
        view_ = std::make_shared<tsql::ViewInfo>(
            tsql::ViewInfo{"FUZZ", "V", "CREATE VIEW V AS SELECT * FROM T WHERE A > 0"});
    }
    std::optional<std::string> FindDatabase(std::string_view name) const override
    {
        return tsql::EqualsNoCase(name, "FUZZ") ? std::optional<std::string>("FUZZ") : std::nullopt;
    }
    std::string CurrentDatabase() const override { return "FUZZ"; }
    std::shared_ptr<const tsql::TableInfo> FindTable(const tsql::ObjectName& name) const override
    {
        return tsql::EqualsNoCase(name.name, "T") ? table_ : nullptr;
    }
    std::shared_ptr<const tsql::ViewInfo> FindView(const tsql::ObjectName& name) const override
    {
        return tsql::EqualsNoCase(name.name, "V") ? view_ : nullptr;
    }
    std::shared_ptr<const tsql::RoutineInfo> FindRoutine(const tsql::ObjectName&) const override { return nullptr; }

private:
    std::shared_ptr<const tsql::TableInfo> table_;
    std::shared_ptr<const tsql::ViewInfo> view_;
};

int progress = 0;

sqlite3* Database()
{
    static sqlite3* db = [] {
        sqlite3* handle = nullptr;
        sqlite3_open(":memory:", &handle);
        tsql::RegisterRuntime(handle);
        sqlite3_exec(handle,
                     "CREATE TABLE T (A INTEGER PRIMARY KEY, B TEXT COLLATE TSQLTEXT, C INTEGER, D INTEGER);"
                     "INSERT INTO T VALUES (1, 'a', 150, 0), (2, 'Şİı', -99999, 3976214400000), (3, NULL, NULL, NULL)",
                     nullptr, nullptr, nullptr);
        // A statement that runs too long is stopped, as a time-out would.
        sqlite3_progress_handler(
            handle, 1000, [](void* steps) { return ++*static_cast<int*>(steps) > 200 ? 1 : 0; }, &progress);
        return handle;
    }();
    return db;
}

// Prepares and runs each step inside a savepoint that is rolled back, so the table keeps its rows; a step that
// runs too long is stopped. The runtime functions thus meet arbitrary values too.
void Run(const tsql::CompiledStatement& compiled)
{
    sqlite3* db = Database();
    progress = 0;
    sqlite3_exec(db, "SAVEPOINT fuzz", nullptr, nullptr, nullptr);
    for (const tsql::SqlStep& step : compiled.steps) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, step.sql.c_str(), static_cast<int>(step.sql.size()), &statement, nullptr) !=
            SQLITE_OK)
            break;
        for (int i = 1; i <= sqlite3_bind_parameter_count(statement); ++i)
            sqlite3_bind_int(statement, i, i);
        int rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW && ++rows < 1000) {
            for (std::size_t c = 0; c < compiled.columns.size() && c < compiled.storageScales.size(); ++c) {
                try {
                    tsql::ReadValue(statement, static_cast<int>(c), compiled.columns[c].type,
                                    compiled.storageScales[c]);
                } catch (const tsql::Error&) {
                }
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_exec(db, "ROLLBACK TO fuzz", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "RELEASE fuzz", nullptr, nullptr, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const SmallCatalog catalog;
    tsql::CompileContext context;
    context.catalog = &catalog;
    context.variables.push_back({"@V", tsql::IntType()});
    try {
        const tsql::ast::Batch batch = tsql::Parse(text);
        for (const auto& statement : batch.statements) {
            try {
                Run(tsql::Compile(*statement, context));
            } catch (const tsql::Error&) {
            }
        }
    } catch (const tsql::Error&) {
    }
    try {
        const tsql::ast::ExprPtr expr = tsql::ParseExpression(text);
        Run(tsql::CompileExpression(*expr, context));
    } catch (const tsql::Error&) {
    }
    return 0;
}
