// Each costing method grows in proportion to the stocks and movements it values: ten times the stocks, with as
// many movements each, take at most 12 times as long. Prints the times and ratios; exits 1 when one is above.
#include "stock_company.h"

#include "app/company_setup.h"
#include "core/helper_library.h"
#include "core/process_parameters.h"
#include "core/session_binding.h"
#include "costing/average_cost.h"
#include "costing/cost_record.h"
#include "costing/layer_cost.h"
#include "erp/erp_session.h"
#include "erp/session_services.h"
#include "family/connection_library.h"
#include "family/family.h"
#include "platform/db/driver.h"
#include "platform/settings_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// The program values every stock of a small and a large company with each costing method and
// compares the two times per method. FillMovements writes the movements, the wrappers give the
// costing functions one common signature, and the Methods table lets SecondsToValue time them
// alike. main keeps the times by size and method, and computes the ratios only after both
// companies are done.
constexpr double RatioLimit = 12.0;
constexpr int SmallStocks = 20;
constexpr int MovementsPerStock = 24;

using namespace costing;

// The last movement is dated 20 December, so valuing up to this day takes in all of them.
const platform::TDateTime YearEnd = platform::TDateTime::FromDate(2024, 12, 31);

// Two entries and one exit a month for every stock.
void FillMovements(platform::db::Connection& connection, int stocks)
{
    for (int stock = 0; stock < stocks; ++stock) {
        QStringList rows;
        for (int index = 0; index < MovementsPerStock; ++index) {
            // Two movements fall in each month, so 24 fill the twelve months exactly and a higher
            // MovementsPerStock would run into month 13.
            const int month = index / 2 + 1;
            // Every third movement is an exit. Index 2 is 3 units out on 5 February at price 7.
            // Each exit of 3 follows two entries of 4, so the balance never drops below zero, and
            // a stock ends the year with 16 * 4 - 8 * 3 = 40 units.
            const bool exit = index % 3 == 2;
            rows << QStringLiteral("('S%1', '2024%2%3', '%4', %5, %6, 'H')")
                        .arg(stock)
                        .arg(month, 2, 10, QLatin1Char('0'))
                        .arg(index % 2 ? 20 : 5, 2, 10, QLatin1Char('0'))
                        .arg(exit ? QLatin1Char('C') : QLatin1Char('G'))
                        .arg(exit ? 3 : 4)
                        .arg(5 + index % 7);
        }
        connection.Run(QStringLiteral("INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK,"
                                      " STHAR_NF, STHAR_HTUR) VALUES ") +
                       rows.join(QLatin1Char(',')));
    }
}

struct Method {
    const char* name;
    std::function<double(const QString&)> value;
};

// Record and quantity are made anew for each call, here and in the other wrappers, so nothing
// carries over from one stock to the next.
double Weighted(const QString& code)
{
    TMaliyetKaydi record;
    double quantity = 0;
    return AgirlikliOrtalamaMaliyet(code, quantity, record, BosTarih, YearEnd);
}

double Moving(const QString& code)
{
    TMaliyetKaydi record;
    double quantity = 0;
    return HareketliOrtalamaMaliyet(code, quantity, record, BosTarih, YearEnd);
}

double Monthly(const QString& code)
{
    TMaliyetKaydi record;
    double quantity = 0;
    double currency = 0;
    return AylikAgirlikliOrtalamaMaliyet(code, quantity, currency, BosTarih, YearEnd, record);
}

double Layers(const QString& code, bool fifo)
{
    TMaliyetKaydi record;
    TMaliyetKatmanListesi layers;
    double quantity = 0;
    double age = 0;
    // The conditional picks one of two functions, which works only while both keep the same
    // signature.
    return (fifo ? FifoMaliyet : LifoMaliyet)(code, quantity, age, BosTarih, YearEnd, false, 1, 0, layers, record,
                                              false);
}

const Method Methods[] = {
    {"weighted average", Weighted},
    {"moving average", Moving},
    {"monthly average", Monthly},
    {"FIFO", [](const QString& code) { return Layers(code, true); }},
    {"LIFO", [](const QString& code) { return Layers(code, false); }},
};

double SecondsToValue(const Method& method, int stocks)
{
    QElapsedTimer timer;
    timer.start();
    double sum = 0;
    for (int stock = 0; stock < stocks; ++stock)
        sum += method.value(QStringLiteral("S%1").arg(stock));
    // Using the sum gives the returned costs a purpose, and a negative total shows up in the
    // output.
    if (sum < 0)
        std::printf("negative costs\n");
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    family::RegisterFamily();
    core::SetProcessParameters({});
    if (!platform::db::FindDriver(QStringLiteral("embedded"))) {
        std::fprintf(stderr, "no embedded server\n");
        return 2;
    }
    double times[2][std::size(Methods)] = {};
    for (int size = 0; size < 2; ++size) {
        const int stocks = size == 0 ? SmallStocks : 10 * SmallStocks;
        // The company lives for one pass of the loop: the small one is gone before the large one
        // is built, and its filling is not timed.
        const bench::StockCompany company(
            [stocks](platform::db::Connection& connection) { FillMovements(connection, stocks); });
        for (std::size_t index = 0; index < std::size(Methods); ++index)
            times[size][index] = SecondsToValue(Methods[index], stocks);
    }
    bool within = true;
    for (std::size_t index = 0; index < std::size(Methods); ++index) {
        const double ratio = times[1][index] / times[0][index];
        // The loop goes on after a failure, so the figures of all methods are printed.
        within = within && ratio <= RatioLimit;
        std::printf("%-17s %4d stocks: %6.2f s  %5d stocks: %6.2f s  ratio %.2f (limit %.0f)\n", Methods[index].name,
                    SmallStocks, times[0][index], 10 * SmallStocks, times[1][index], ratio, RatioLimit);
    }
    return within ? 0 : 1;
}
