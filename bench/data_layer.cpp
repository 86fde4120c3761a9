// The cost of reading and posting through TXQuery, against the same statements sent straight to the driver, of
// a procedure's call through TZQKCall, and of paging a table by its key with its last key as a literal or a
// parameter.
#include "data/query.h"
#include "data/stored_procedure.h"
#include "data/transactions.h"
#include "family/connection_library.h"
#include "family/family.h"
#include "support/embedded_connection.h"
#include "support/fake_session.h"
#include "support/temp_folder.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int ReadRows = 1000000;
constexpr int PostRows = 100000;

// A company of the embedded server with a million rows to read (made from the cross product of six tables of
// ten digits) and an empty table to write.
struct Bench {
    testing_support::TempFolder folder;
    testing_support::FakeSession session;
    data::SessionScope scope{&session};

    Bench()
    {
        family::RegisterFamily();
        family::InstallConnectionLibrary({QStringLiteral("embedded"), folder.Path(), {}});
        session.trace = false;
        testing_support::EmbeddedConnection(folder.Path(), {})->Run(QStringLiteral("CREATE DATABASE SIRKET2024"));
        Exec(QStringLiteral(R"(
            CREATE PROCEDURE ZQK_SETQUERYINFO @BILGI NVARCHAR(MAX), @EK NVARCHAR(10) AS RETURN)"));
        Exec(QStringLiteral(R"(
            CREATE PROCEDURE ZQK_YAZ @KOD VARCHAR(20), @TUTAR DECIMAL(28,8), @ADET INT, @TARIH DATETIME AS
                INSERT INTO TBLCAGRI (KOD, TUTAR, ADET, TARIH) VALUES (@KOD, @TUTAR, @ADET, @TARIH))"));
        Exec(QStringLiteral(R"(
            CREATE TABLE TBLOKU (ID INT PRIMARY KEY, KOD VARCHAR(20), TUTAR FLOAT);
            CREATE TABLE TBLYAZ (ID INT IDENTITY(1,1) PRIMARY KEY, KOD VARCHAR(20), TUTAR FLOAT);
            CREATE TABLE TBLCAGRI (ID INT IDENTITY(1,1) PRIMARY KEY, KOD VARCHAR(20), TUTAR DECIMAL(28,8), ADET INT,
                                   TARIH DATETIME);
            CREATE TABLE #D (N INT);
            INSERT INTO #D VALUES (0), (1), (2), (3), (4), (5), (6), (7), (8), (9);
            INSERT INTO TBLOKU (ID, KOD, TUTAR)
            SELECT I, 'K' + CAST(I AS VARCHAR(10)), I * 1.5
            FROM (SELECT A.N + 10 * B.N + 100 * C.N + 1000 * D.N + 10000 * E.N + 100000 * F.N + 1 AS I
                  FROM #D A, #D B, #D C, #D D, #D E, #D F) N
            WHERE I <= %1)")
                 .arg(ReadRows));
    }
    void Exec(const QString& sql)
    {
        testing_support::EmbeddedConnection(folder.Path(), QStringLiteral("SIRKET2024"))->Run(sql);
    }
};

Bench& TheBench()
{
    static Bench bench;
    return bench;
}

std::unique_ptr<platform::db::Connection> Straight()
{
    return testing_support::EmbeddedConnection(TheBench().folder.Path(), QStringLiteral("SIRKET2024"));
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
        bench.Exec(QStringLiteral("DELETE FROM TBLYAZ"));
        connection->Begin();
        for (int i = 0; i < PostRows; ++i)
            connection->Run(statement, {{QStringLiteral("K%1").arg(i)}, {i * 1.5}});
        connection->Commit();
    }
}

// Rows posted through the query as a writer posts them, going on to a new row after each: reading the query's
// rows back after each Post as an editing window does, or not.
void PostThroughQuery(benchmark::State& state, bool readBack)
{
    auto& bench = TheBench();
    bench.session.defaults.clear();
    for (auto _ : state) {
        bench.Exec(QStringLiteral("DELETE FROM TBLYAZ"));
        data::TXQuery query;
        query.SetTableName(QStringLiteral("TBLYAZ"));
        query.ReadBackAfterPost = readBack;
        query.RecSQL(QStringLiteral("SELECT KOD, TUTAR FROM TBLYAZ WHERE 1=2"));
        data::BeginTransac(query.Connection());
        auto& code = query.FieldByName(QStringLiteral("KOD"));
        auto& amount = query.FieldByName(QStringLiteral("TUTAR"));
        for (int i = 0; i < PostRows; ++i) {
            query.Append();
            code.SetAsString(QStringLiteral("K%1").arg(i));
            amount.SetAsFloat(i * 1.5);
            query.Post();
        }
        data::CommitTransac(query.Connection());
    }
}

void PostReadingBack(benchmark::State& state)
{
    PostThroughQuery(state, true);
}

void PostWithoutReadBack(benchmark::State& state)
{
    PostThroughQuery(state, false);
}

constexpr int Calls = 20000;

// The arguments of one call of a procedure that writes a row: a text, an amount, a count and a date.
void SetCallArguments(data::TZQKCall& call, int i)
{
    call.StoredProcName = QStringLiteral("ZQK_YAZ");
    call.SetParams(0, QStringLiteral("$K%1").arg(i));
    call.SetParams(1, QStringLiteral("#%1.25").arg(i));
    call.SetParams(2, QStringLiteral("#%1").arg(i % 7));
    call.SetParams(3, QStringLiteral("$2024-12-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
}

void PrepareCalls()
{
    auto& bench = TheBench();
    bench.session.defaults.clear();
    bench.Exec(QStringLiteral("DELETE FROM TBLCAGRI"));
}

// The procedure's call as TZQKCall sends it, straight to the driver.
void CallStraight(benchmark::State& state)
{
    PrepareCalls();
    const auto connection = Straight();
    for (auto _ : state) {
        for (int i = 0; i < Calls; ++i)
            connection->Run(QStringLiteral("EXEC ZQK_YAZ ?, ?, ?, ?"),
                            {{QStringLiteral("K%1").arg(i), platform::db::ColumnType::VarChar},
                             {platform::Decimal{QStringLiteral("%1.25").arg(i)}, platform::db::ColumnType::Decimal},
                             {static_cast<long long>(i % 7), platform::db::ColumnType::Integer},
                             {QStringLiteral("2024-12-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                              platform::db::ColumnType::VarChar}});
    }
}

// The call with its values written in its text, as it went before: every call a text of its own.
void CallWithLiterals(benchmark::State& state)
{
    PrepareCalls();
    for (auto _ : state) {
        data::TXQuery query;
        data::TZQKCall call;
        for (int i = 0; i < Calls; ++i) {
            SetCallArguments(call, i);
            query.Execute(call.CallText());
            for (int p = 0; p < 4; ++p)
                call.SetParams(p, QString());
        }
    }
}

void CallThroughZQKCall(benchmark::State& state)
{
    PrepareCalls();
    for (auto _ : state) {
        data::TZQKCall call;
        for (int i = 0; i < Calls; ++i) {
            SetCallArguments(call, i);
            call.Run();
        }
    }
}

constexpr int PagedRows = 100000;
constexpr int PageRows = 250;

// The first rows of the table paged by their key as the table reader pages them, one statement a page sent
// straight to the driver: the page's last key in the text, as the reader sent it before, or as a parameter.
void PageStraight(benchmark::State& state, bool literals)
{
    TheBench();
    const auto connection = Straight();
    const QString shape =
        QStringLiteral("SET ROWCOUNT %1\r\nSELECT  * FROM TBLOKU WITH(NOLOCK) \r\nWHERE \r\n"
                       " ( ((ID > %2 AND ID IS NOT  NULL )) )  \r\n ORDER BY ID ASC\r\nSET ROWCOUNT 0");
    for (auto _ : state) {
        long long last = 0;
        for (int read = 0; read < PagedRows;) {
            const auto batch = literals ? connection->Run(shape.arg(PageRows).arg(last))
                                        : connection->Run(shape.arg(PageRows).arg(QStringLiteral(" ? ")),
                                                          {{last, platform::db::ColumnType::Integer}});
            const auto& rows = batch.LastRowSet()->rows;
            read += static_cast<int>(rows.size());
            last = rows.back()[0].ToInt();
        }
        benchmark::DoNotOptimize(last);
    }
}

void PageWithLiterals(benchmark::State& state)
{
    PageStraight(state, true);
}

void PageWithParameters(benchmark::State& state)
{
    PageStraight(state, false);
}

// The same rows walked through the query's table reader, which pages with parameters.
void PageThroughQuery(benchmark::State& state)
{
    TheBench();
    for (auto _ : state) {
        data::TXQuery query;
        query.SetTableName(QStringLiteral("TBLOKU"));
        query.SetMasterFields(QStringLiteral("ID"));
        query.PacketSize = PageRows;
        query.RecSQL(QStringLiteral("SELECT * FROM TBLOKU"));
        const auto& amount = query.FieldByName(QStringLiteral("TUTAR"));
        double sum = 0;
        for (int i = 0; i < PagedRows && query.Found(); ++i, query.Next())
            sum += amount.AsFloat();
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(ReadStraight)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ReadThroughQuery)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PostStraight)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PostReadingBack)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PostWithoutReadBack)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(CallStraight)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(CallWithLiterals)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(CallThroughZQKCall)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PageWithLiterals)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PageWithParameters)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PageThroughQuery)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
