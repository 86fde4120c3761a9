// Feeds arbitrary text through the server's front end: lexer, parser, and the binder with an empty catalogue,
// preparing what it generates. Errors are expected; a crash, a hang or undefined behaviour is a fault.
#include "tsql/ast.h"
#include "tsql/catalog.h"
#include "tsql/compiler.h"
#include "tsql/error.h"
#include "tsql/parser.h"
#include "tsql/runtime.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

class EmptyCatalog : public tsql::Catalog {
public:
    std::optional<std::string> FindDatabase(std::string_view) const override { return std::nullopt; }
    std::string CurrentDatabase() const override { return "FUZZ"; }
    std::shared_ptr<const tsql::TableInfo> FindTable(const tsql::ObjectName&) const override { return nullptr; }
    std::shared_ptr<const tsql::ViewInfo> FindView(const tsql::ObjectName&) const override { return nullptr; }
    std::shared_ptr<const tsql::RoutineInfo> FindRoutine(const tsql::ObjectName&) const override { return nullptr; }
};

sqlite3* Database()
{
    static sqlite3* db = [] {
        sqlite3* handle = nullptr;
        sqlite3_open(":memory:", &handle);
        tsql::RegisterRuntime(handle);
        return handle;
    }();
    return db;
}

void Prepare(const tsql::CompiledStatement& compiled)
{
    for (const tsql::SqlStep& step : compiled.steps) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(Database(), step.sql.c_str(), static_cast<int>(step.sql.size()), &statement, nullptr) ==
            SQLITE_OK)
            sqlite3_finalize(statement);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    EmptyCatalog catalog;
    tsql::CompileContext context;
    context.catalog = &catalog;
    context.variables.push_back({"@V", tsql::IntType()});
    try {
        const tsql::ast::Batch batch = tsql::Parse(text);
        for (const auto& statement : batch.statements) {
            try {
                Prepare(tsql::Compile(*statement, context));
            } catch (const tsql::Error&) {
            }
        }
    } catch (const tsql::Error&) {
    }
    try {
        const tsql::ast::ExprPtr expr = tsql::ParseExpression(text);
        Prepare(tsql::CompileExpression(*expr, context));
    } catch (const tsql::Error&) {
    }
    return 0;
}
