// What one statement costs through the embedded server against the same statement prepared once on plain
// SQLite, side by side in one run: a parameterised INSERT in a transaction and a SELECT by key, each at most 3
// times SQLite's. Prints the table; exits 1 when a ratio is above its limit. "--rows N" changes the count.
#include "tsql/runtime.h"
#include "tsql/server.h"

#include "plain_sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr double RatioLimit = 3.0;

using Clock = std::chrono::steady_clock;

std::string Folder(const char* name)
{
    const auto path = std::filesystem::temp_directory_path() / (std::string("tsql-statements-") + name);
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path.string();
}

constexpr auto& Exec = bench::PlainExec;

// Microseconds per call of `work` over `count` calls.
template <typename Work>
double PerCall(int count, Work work)
{
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i)
        work(i);
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count;
}

// Plain SQLite: the table in its own file, WAL mode, text under the server's collation, as the server keeps it.
struct Plain {
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* select = nullptr;

    explicit Plain(const std::string& folder)
    {
        sqlite3_open((folder + "/plain.db").c_str(), &db);
        tsql::RegisterRuntime(db);
        Exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;"
                 "CREATE TABLE T (ID INTEGER NOT NULL, CODE TEXT COLLATE TSQLTEXT, DAY INTEGER, GRP INTEGER, "
                 "QTY INTEGER); CREATE UNIQUE INDEX T_ID ON T (ID);");
        sqlite3_prepare_v2(db, "INSERT INTO T (ID, CODE, DAY, GRP, QTY) VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr);
        sqlite3_prepare_v2(db, "SELECT CODE, QTY FROM T WHERE ID = ?", -1, &select, nullptr);
    }
    ~Plain()
    {
        sqlite3_finalize(insert);
        sqlite3_finalize(select);
        sqlite3_close(db);
    }
    void Insert(int id)
    {
        const std::string code = "C" + std::to_string(id);
        sqlite3_bind_int64(insert, 1, id);
        sqlite3_bind_text(insert, 2, code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 3, 3900000000000 + id * 60000LL);
        sqlite3_bind_int64(insert, 4, id % 100);
        sqlite3_bind_int64(insert, 5, id * 125LL);
        if (sqlite3_step(insert) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_reset(insert);
    }
    void Select(int id)
    {
        sqlite3_bind_int64(select, 1, id);
        while (sqlite3_step(select) == SQLITE_ROW) {
            // Read as a client reads: the text copied out, the amount as its number.
            const std::string code(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
            volatile std::int64_t quantity = sqlite3_column_int64(select, 1);
            (void)quantity;
        }
        sqlite3_reset(select);
    }
};

// The server: the same table with DECIMAL(18,2) amounts and DATETIME days, written and read through parameters.
struct Embedded {
    std::unique_ptr<tsql::Server> server;
    std::unique_ptr<tsql::Session> session;

    explicit Embedded(const std::string& folder)
    {
        server = std::make_unique<tsql::Server>(folder);
        session = server->Connect();
        Run("CREATE DATABASE B");
        Run("USE B CREATE TABLE T (ID INT NOT NULL PRIMARY KEY, CODE VARCHAR(20), DAY DATETIME, GRP INT, "
            "QTY DECIMAL(18,2))");
    }
    tsql::BatchResult Run(const std::string& sql, const std::vector<tsql::Parameter>& parameters = {})
    {
        auto result = session->Run(sql, parameters);
        if (result.Failed())
            throw std::runtime_error(result.errors.front().text);
        return result;
    }
    void Insert(int id)
    {
        Run("INSERT INTO T (ID, CODE, DAY, GRP, QTY) VALUES (?, ?, ?, ?, ?)",
            {{std::int64_t{id}, tsql::IntType()},
             {"C" + std::to_string(id), tsql::VarCharType(20)},
             {tsql::DateValue{3900000000000 + id * 60000LL}, tsql::DateTimeType()},
             {std::int64_t{id % 100}, tsql::IntType()},
             {tsql::DecimalValue{id * 125LL, 2}, tsql::DecimalType(18, 2)}});
    }
    void Select(int id)
    {
        const auto result = Run("SELECT CODE, QTY FROM T WHERE ID = ?", {{std::int64_t{id}, tsql::IntType()}});
        if (result.sets.empty() || result.sets.front().rows.size() != 1)
            throw std::runtime_error("the row was not found");
    }
};

} // namespace

int main(int argc, char** argv)
{
    int rows = 20000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--rows") == 0)
            rows = std::max(100, std::atoi(argv[i + 1]));
    try {
        Plain plain(Folder("plain"));
        Embedded server(Folder("server"));
        struct Figure {
            const char* statement;
            double server, plain;
        };
        // The best of three rounds of each, in turn, so that a busy machine disturbs the ratios less.
        double plainInsert = 1e9, serverInsert = 1e9, plainSelect = 1e9, serverSelect = 1e9;
        for (int round = 0; round < 3; ++round) {
            const int first = round * rows + 1;
            Exec(plain.db, "BEGIN");
            plainInsert = std::min(plainInsert, PerCall(rows, [&](int i) { plain.Insert(first + i); }));
            Exec(plain.db, "COMMIT");
            server.session->Begin();
            serverInsert = std::min(serverInsert, PerCall(rows, [&](int i) { server.Insert(first + i); }));
            server.session->Commit();
        }
        for (int round = 0; round < 3; ++round) {
            plainSelect = std::min(plainSelect, PerCall(rows, [&](int i) { plain.Select(i % rows + 1); }));
            serverSelect = std::min(serverSelect, PerCall(rows, [&](int i) { server.Select(i % rows + 1); }));
        }
        const Figure figures[] = {{"INSERT with parameters, in a transaction", serverInsert, plainInsert},
                                  {"SELECT by key with a parameter", serverSelect, plainSelect}};
        bool within = true;
        std::printf("%-44s %12s %12s %7s %7s\n", "statement", "server (us)", "SQLite (us)", "ratio", "limit");
        for (const auto& figure : figures) {
            const double ratio = figure.server / figure.plain;
            within = within && ratio <= RatioLimit;
            std::printf("%-44s %12.2f %12.2f %7.2f %7.1f\n", figure.statement, figure.server, figure.plain, ratio,
                        RatioLimit);
        }
        return within ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
