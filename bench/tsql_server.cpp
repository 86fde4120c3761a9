// The embedded server against plain SQLite doing the same work in the same run: a one-row SELECT by key and a
// one-row INSERT sent as fresh text, a grouped sum over a million rows, and lookups on indexed text and date
// columns (which only an index makes fast). And the decimals' own costs: a million-row decimal sum and a
// comparison as the server wrote them before decimals passed 64 bits (SQLite's SUM and operators on the stored
// integers) and as it writes them now (the runtime's exact sum and comparison), on one file in one run, and the
// same over amounts past 64 bits, which only the new form holds.
#include "tsql/runtime.h"
#include "tsql/server.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int SmallRows = 10000;
constexpr int LargeRows = 1000000;

std::string Folder(const char* name)
{
    const auto path = std::filesystem::temp_directory_path() / (std::string("tsql-bench-") + name);
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path.string();
}

void Exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string text = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

// Plain SQLite: the same table in its own file, WAL mode, text under the server's collation.
struct Plain {
    sqlite3* db = nullptr;
    explicit Plain(const std::string& folder, int rows)
    {
        sqlite3_open((folder + "/plain.db").c_str(), &db);
        tsql::RegisterRuntime(db);
        Exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                 "CREATE TABLE T (ID INTEGER NOT NULL, CODE TEXT COLLATE TSQLTEXT, DAY INTEGER, GRP INTEGER, "
                 "QTY INTEGER); CREATE UNIQUE INDEX T_ID ON T (ID); CREATE INDEX T_CODE ON T (CODE); "
                 "CREATE INDEX T_DAY ON T (DAY); BEGIN; WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM "
                 "N WHERE I < " +
                     std::to_string(rows) +
                     ") INSERT INTO T SELECT I, 'C' || I, 3900000000000 + I * 60000, I % 100, I * 125 FROM N; "
                     "COMMIT;");
    }
    ~Plain() { sqlite3_close(db); }
    void Run(const std::string& sql)
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_int64(statement, 0));
        sqlite3_finalize(statement);
    }
};

// The server: database B with the same rows, DECIMAL(18,2) amounts and DATETIME days.
struct Embedded {
    std::unique_ptr<tsql::Server> server;
    std::unique_ptr<tsql::Session> session;
    explicit Embedded(const std::string& folder, int rows)
    {
        server = std::make_unique<tsql::Server>(folder);
        session = server->Connect();
        Run("CREATE DATABASE B");
        Run("USE B CREATE TABLE T (ID INT NOT NULL PRIMARY KEY, CODE VARCHAR(20), DAY DATETIME, GRP INT, "
            "QTY DECIMAL(18,2)) CREATE INDEX T_CODE ON T (CODE) CREATE INDEX T_DAY ON T (DAY)");
        // Filled through SQLite directly: the benchmark is of reading, not of a million INSERT statements.
        sqlite3* db = nullptr;
        sqlite3_open((folder + "/B.db").c_str(), &db);
        tsql::RegisterRuntime(db);
        Exec(db, "BEGIN; WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < " +
                     std::to_string(rows) +
                     ") INSERT INTO T SELECT I, 'C' || I, 3900000000000 + I * 60000, I % 100, I * 125 FROM N; "
                     "COMMIT;");
        sqlite3_close(db);
    }
    void Run(const std::string& sql)
    {
        const auto result = session->Run(sql);
        if (result.Failed())
            throw std::runtime_error(result.errors.front().text);
        benchmark::DoNotOptimize(result.sets.size());
    }
};

template <typename Engine>
void SelectByKey(benchmark::State& state, const char* name)
{
    Engine engine(Folder(name), SmallRows);
    int id = 0;
    for (auto _ : state)
        engine.Run("SELECT CODE, QTY FROM T WHERE ID = " + std::to_string(id++ % SmallRows + 1));
}

template <typename Engine>
void InsertOneRow(benchmark::State& state, const char* name)
{
    Engine engine(Folder(name), SmallRows);
    int id = SmallRows;
    for (auto _ : state) {
        ++id;
        engine.Run("INSERT INTO T (ID, CODE, DAY, GRP, QTY) VALUES (" + std::to_string(id) + ", 'N" +
                   std::to_string(id) + "', 3900000000000, 1, 100)");
    }
}

template <typename Engine>
void GroupedSum(benchmark::State& state, const char* name)
{
    Engine engine(Folder(name), LargeRows);
    for (auto _ : state)
        engine.Run("SELECT GRP, SUM(QTY) FROM T GROUP BY GRP");
}

// Equality on an indexed text column and a range on an indexed date column, against a million rows.
void IndexedTextAndDate(benchmark::State& state)
{
    Embedded engine(Folder("indexed"), LargeRows);
    int i = 0;
    for (auto _ : state) {
        ++i;
        engine.Run("SELECT COUNT(*) FROM T WHERE CODE = 'c" + std::to_string(i % LargeRows + 1) + "'");
        engine.Run("SELECT COUNT(*) FROM T WHERE DAY BETWEEN '2023-08-01' AND '2023-08-02'");
    }
}

// The same without an index, for scale: an unindexed column must be scanned.
void UnindexedScan(benchmark::State& state)
{
    Embedded engine(Folder("scan"), LargeRows);
    for (auto _ : state)
        engine.Run("SELECT COUNT(*) FROM T WHERE GRP = 7 AND QTY = 875");
}

void PlainSelectByKey(benchmark::State& state)
{
    SelectByKey<Plain>(state, "select-plain");
}
void ServerSelectByKey(benchmark::State& state)
{
    SelectByKey<Embedded>(state, "select-server");
}
void PlainInsertOneRow(benchmark::State& state)
{
    InsertOneRow<Plain>(state, "insert-plain");
}
void ServerInsertOneRow(benchmark::State& state)
{
    InsertOneRow<Embedded>(state, "insert-server");
}
void PlainGroupedSum(benchmark::State& state)
{
    GroupedSum<Plain>(state, "sum-plain");
}
void ServerGroupedSum(benchmark::State& state)
{
    GroupedSum<Embedded>(state, "sum-server");
}

// Plain SQLite over the server's stored decimals: QTY at scale 2 fits 64 bits; WIDE (QTY * 10^12) mostly does not.
struct Decimals {
    sqlite3* db = nullptr;
    explicit Decimals(const std::string& folder)
    {
        sqlite3_open((folder + "/decimals.db").c_str(), &db);
        tsql::RegisterRuntime(db);
        Exec(db, "PRAGMA journal_mode = WAL; CREATE TABLE T (GRP INTEGER, QTY INTEGER, WIDE INTEGER); BEGIN; "
                 "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < " +
                     std::to_string(LargeRows) +
                     ") INSERT INTO T SELECT I % 100, I * 125, tsql_scale(I * 125, 12) FROM N; COMMIT;");
    }
    ~Decimals() { sqlite3_close(db); }
    void Run(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        while (sqlite3_step(statement) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_type(statement, 0));
        sqlite3_finalize(statement);
    }
};

void DecimalQuery(benchmark::State& state, const char* sql)
{
    static Decimals decimals(Folder("decimals"));
    for (auto _ : state)
        decimals.Run(sql);
}

void DecimalSumBefore(benchmark::State& state)
{
    DecimalQuery(state, "SELECT GRP, SUM(QTY) FROM T GROUP BY GRP");
}
void DecimalSumAfter(benchmark::State& state)
{
    DecimalQuery(state, "SELECT GRP, tsql_dsum(QTY) FROM T GROUP BY GRP");
}
void DecimalSumPast64Bits(benchmark::State& state)
{
    DecimalQuery(state, "SELECT GRP, tsql_dsum(WIDE) FROM T GROUP BY GRP");
}
void DecimalCompareBefore(benchmark::State& state)
{
    DecimalQuery(state, "SELECT COUNT(*) FROM T WHERE QTY > 62500000");
}
void DecimalCompareAfter(benchmark::State& state)
{
    DecimalQuery(state, "SELECT COUNT(*) FROM T WHERE tsql_dcmp(QTY, 62500000) > 0");
}
void DecimalComparePast64Bits(benchmark::State& state)
{
    DecimalQuery(state, "SELECT COUNT(*) FROM T WHERE tsql_dcmp(WIDE, tsql_scale(62500000, 12)) > 0");
}

// Through the server: a grouped sum of DECIMAL(28,8) amounts of the size of a large company's year.
void ServerWideSum(benchmark::State& state)
{
    const std::string folder = Folder("sum-wide");
    Embedded engine(folder, LargeRows);
    engine.Run("USE B CREATE TABLE W (GRP INT, AMOUNT DECIMAL(28,8))");
    sqlite3* db = nullptr;
    sqlite3_open((folder + "/B.db").c_str(), &db);
    tsql::RegisterRuntime(db);
    Exec(db, "INSERT INTO W SELECT GRP, tsql_scale(QTY, 12) FROM T");
    sqlite3_close(db);
    for (auto _ : state)
        engine.Run("SELECT GRP, SUM(AMOUNT) FROM W GROUP BY GRP");
}

BENCHMARK(DecimalSumBefore)->Unit(benchmark::kMillisecond);
BENCHMARK(DecimalSumAfter)->Unit(benchmark::kMillisecond);
BENCHMARK(DecimalSumPast64Bits)->Unit(benchmark::kMillisecond);
BENCHMARK(DecimalCompareBefore)->Unit(benchmark::kMillisecond);
BENCHMARK(DecimalCompareAfter)->Unit(benchmark::kMillisecond);
BENCHMARK(DecimalComparePast64Bits)->Unit(benchmark::kMillisecond);
BENCHMARK(ServerWideSum)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainSelectByKey);
BENCHMARK(ServerSelectByKey);
BENCHMARK(PlainInsertOneRow);
BENCHMARK(ServerInsertOneRow);
BENCHMARK(PlainGroupedSum)->Unit(benchmark::kMillisecond);
BENCHMARK(ServerGroupedSum)->Unit(benchmark::kMillisecond);
BENCHMARK(IndexedTextAndDate);
BENCHMARK(UnindexedScan)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
