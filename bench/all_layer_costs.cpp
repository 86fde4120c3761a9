// The FIFO layers of every stock at once, as the stock transfer values its opening balances: over 20,000 stocks
// and 1,000,000 movements they take at most 20 times one plain SQLite grouped sum over the same movements, in at
// most 500 MiB, and ten times the stocks take at most 12 times as long. Prints the figures; exits 1 when one is
// above its limit. "--stocks N" changes the larger size (the smaller is a tenth of it).
#include "costing/all_layer_costs.h"
#include "stock_company.h"

#include "app/company_setup.h"
#include "core/process_parameters.h"
#include "core/session_binding.h"
#include "costing/movement_table.h"
#include "erp/erp_session.h"
#include "erp/session_services.h"
#include "family/connection_library.h"
#include "family/family.h"
#include "platform/db/driver.h"
#include "platform/settings_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr int MovementsPerStock = 50;
constexpr double SumRatioLimit = 20.0;
constexpr double GrowthLimit = 12.0;
constexpr double MemoryLimitMiB = 500.0;

const platform::TDateTime YearEnd = platform::TDateTime::FromDate(2024, 12, 31);

// Two entries and one exit in turn, a week apart, for every stock; the movement triggers are off while they go in.
QString Movements(int stocks)
{
    return QStringLiteral(R"(
        DISABLE TRIGGER ZQT_STHARIU ON TBLSTHAR
        CREATE TABLE #N (N INT NOT NULL)
        DECLARE @I INT
        SET @I = 0
        WHILE @I < 1000
        BEGIN
            INSERT INTO #N (N) VALUES (@I)
            SET @I = @I + 1
        END
        INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_HTUR, SUBE_KODU)
        SELECT 'S' + CAST(X % %1 AS VARCHAR(10)), DATEADD(DAY, (X / %1) * 7, '20240101'),
               CASE WHEN (X / %1) % 3 = 2 THEN 'C' ELSE 'G' END, CASE WHEN (X / %1) % 3 = 2 THEN 3 ELSE 4 END,
               5 + X % 7, 'H', 0
        FROM (SELECT A.N * 1000 + B.N X FROM #N A CROSS JOIN #N B) T
        WHERE X < %2
        DROP TABLE #N
        ENABLE TRIGGER ZQT_STHARIU ON TBLSTHAR)")
        .arg(stocks)
        .arg(stocks * MovementsPerStock);
}

// The process's peak resident memory since the last reset, in MiB.
double PeakMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The server's text collation as plain SQLite would have it: letters without case.
int CompareWithoutCase(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    const int common = std::min(lengthA, lengthB);
    const int order = sqlite3_strnicmp(static_cast<const char*>(a), static_cast<const char*>(b), common);
    return order != 0 ? order : lengthA - lengthB;
}

// One grouped sum over the movements, straight on the company's SQLite file.
double SecondsOfPlainSum(const QString& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
        std::exit(2);
    }
    sqlite3_create_collation(db, "TSQLTEXT", SQLITE_UTF8, nullptr, CompareWithoutCase);
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT STOK_KODU, SUM(STHAR_GCMIK) FROM TBLSTHAR GROUP BY STOK_KODU", -1, &statement,
                           nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    long long rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW)
        ++rows;
    sqlite3_finalize(statement);
    const double seconds = timer.nsecsElapsed() / 1e9;
    sqlite3_close(db);
    return rows > 0 ? seconds : -1;
}

struct Figures {
    double sum = 0;
    double layers = 0;
    double peak = 0;
    qsizetype stocks = 0;
};

Figures Measure(int stocks)
{
    const bench::StockCompany company([stocks](platform::db::Connection& connection) {
        connection.Run(Movements(stocks));
        costing::ResetStharekMaliyetKontrol();
    });
    Figures figures;
    // The best of three of each, so that a busy machine disturbs the ratios less.
    figures.sum = 1e9;
    figures.layers = 1e9;
    for (int round = 0; round < 3; ++round) {
        figures.sum = std::min(figures.sum, SecondsOfPlainSum(company.File()));
        ResetPeak();
        QElapsedTimer timer;
        timer.start();
        figures.stocks = costing::AllLayerCosts(true, YearEnd, 0, false).size();
        figures.layers = std::min(figures.layers, timer.nsecsElapsed() / 1e9);
        figures.peak = std::max(figures.peak, PeakMiB());
    }
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    family::RegisterFamily();
    core::SetProcessParameters({});
    int stocks = 20000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--stocks") == 0)
            stocks = std::atoi(argv[i + 1]);
    if (!platform::db::FindDriver(QStringLiteral("embedded"))) {
        std::fprintf(stderr, "no embedded server\n");
        return 2;
    }
    const Figures small = Measure(stocks / 10);
    const Figures large = Measure(stocks);
    const double toSum = large.layers / large.sum;
    const double growth = large.layers / small.layers;
    std::printf("FIFO of %lld stocks (%d movements): %.2f s, grouped sum %.3f s, ratio %.1f (limit %.0f)\n",
                static_cast<long long>(large.stocks), stocks * MovementsPerStock, large.layers, large.sum, toSum,
                SumRatioLimit);
    std::printf("ten times the stocks: %.2f s against %.2f s, ratio %.2f (limit %.0f)\n", large.layers, small.layers,
                growth, GrowthLimit);
    std::printf("peak memory while valuing: %.0f MiB (limit %.0f)\n", large.peak, MemoryLimitMiB);
    return toSum <= SumRatioLimit && growth <= GrowthLimit && large.peak <= MemoryLimitMiB ? 0 : 1;
}
