// The cost of reading and posting through TXQuery, against the same statements sent straight to the driver.
#include "data/query.h"
#include "data/transactions.h"
#include "support/fake_database.h"
#include "support/fake_session.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int ReadRows = 1000000;
constexpr int PostRows = 100000;

struct Bench {
    testing_support::FakeServer server;
    testing_support::FakeSession session;
    data::SessionScope scope{&session};

    Bench()
    {
        session.trace = false;
        server.Exec(QStringLiteral("SIRKET2024"),
                    QStringLiteral("CREATE TABLE TBLOKU (ID INTEGER PRIMARY KEY, KOD VARCHAR(20), TUTAR FLOAT);"
                                   "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                                   "INSERT INTO TBLOKU SELECT I, 'K' || I, I * 1.5 FROM N;"
                                   "CREATE TABLE TBLYAZ (ID INTEGER PRIMARY KEY, KOD VARCHAR(20), TUTAR FLOAT)")
                        .arg(ReadRows));
    }
};

Bench& TheBench()
{
    static Bench bench;
    return bench;
}

std::unique_ptr<platform::db::Connection> Straight()
{
    platform::db::ConnectionSettings settings;
    settings.driver = QStringLiteral("fake");
    settings.database = QStringLiteral("SIRKET2024");
    return platform::db::Connect(settings);
}

void ReadStraight(benchmark::State& state)
{
    TheBench();
    const auto connection = Straight();
    for (auto _ : state) {
        const auto batch = connection->Run(QStringLiteral("SELECT ID, KOD, TUTAR FROM TBLOKU"));
        double sum = 0;
        for (const auto& row : batch.LastRowSet()->rows)
            sum += row[2].ToDouble() + static_cast<double>(row[1].ToString().size());
        benchmark::DoNotOptimize(sum);
    }
}

void ReadThroughQuery(benchmark::State& state)
{
    TheBench();
    for (auto _ : state) {
        data::TXQuery query;
        query.RecSQL(QStringLiteral("SELECT ID, KOD, TUTAR FROM TBLOKU"));
        const auto& code = query.FieldByName(QStringLiteral("KOD"));
        const auto& amount = query.FieldByName(QStringLiteral("TUTAR"));
        double sum = 0;
        for (; !query.Eof(); query.Next())
            sum += amount.AsFloat() + static_cast<double>(code.AsString().size());
        benchmark::DoNotOptimize(sum);
    }
}

void PostStraight(benchmark::State& state)
{
    auto& bench = TheBench();
    bench.session.defaults.clear();
    const auto connection = Straight();
    // The statement exactly as the query sends it: its query information first.
    const QString statement = QStringLiteral("BEGIN \r\nEXEC ZQK_SETQUERYINFO '<INFO LOG=\"H\"/>',NULL;\r\n"
                                             "INSERT INTO TBLYAZ (KOD, TUTAR)\r\n VALUES ( ? ,  ? );\r\n END");
    for (auto _ : state) {
        bench.server.Exec(QStringLiteral("SIRKET2024"), QStringLiteral("DELETE FROM TBLYAZ"));
        connection->Begin();
        for (int i = 0; i < PostRows; ++i)
            connection->Run(statement, {{QStringLiteral("K%1").arg(i)}, {i * 1.5}});
        connection->Commit();
        bench.server.ClearSent();
    }
}

void PostThroughQuery(benchmark::State& state)
{
    auto& bench = TheBench();
    bench.session.defaults.clear();
    for (auto _ : state) {
        bench.server.Exec(QStringLiteral("SIRKET2024"), QStringLiteral("DELETE FROM TBLYAZ"));
        data::TXQuery query;
        query.SetTableName(QStringLiteral("TBLYAZ"));
        query.AfterInsertOpr = data::aiNone;
        query.RecSQL(QStringLiteral("SELECT KOD, TUTAR FROM TBLYAZ WHERE 1=2"));
        data::BeginTransac(query.Connection());
        auto& code = query.FieldByName(QStringLiteral("KOD"));
        auto& amount = query.FieldByName(QStringLiteral("TUTAR"));
        query.Insert();
        for (int i = 0; i < PostRows; ++i) {
            code.SetAsString(QStringLiteral("K%1").arg(i));
            amount.SetAsFloat(i * 1.5);
            query.Post();
        }
        data::CommitTransac(query.Connection());
        bench.server.ClearSent();
    }
}

BENCHMARK(ReadStraight)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ReadThroughQuery)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PostStraight)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PostThroughQuery)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
