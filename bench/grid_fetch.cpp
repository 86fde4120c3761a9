// Reading a query's rows into the query-bound grid with FetchAll: 100,000 rows of 10 columns take at most 3 times
// as long as reading the same rows once with TXQuery, and 1,000,000 rows at most 12 times as long as 100,000.
// Prints the times and the ratios; exits 1 when one is above its limit.
#include "data/query.h"
#include "family/family.h"
#include "grid_rows.h"
#include "grids/query_grid2.h"
#include "support/fake_session.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr double OpenRatioLimit = 3.0;
constexpr double ScaleRatioLimit = 12.0;
constexpr int SmallRows = 100000;
constexpr int LargeRows = 1000000;

// Seconds to open the query with TXQuery and read each row once.
double Read(int rows)
{
    QElapsedTimer timer;
    timer.start();
    data::TXQuery query;
    query.RecSQL(bench::GridStatement(rows));
    double sum = 0;
    while (!query.Eof()) {
        sum += query.Fields(3).AsFloat();
        query.Next();
    }
    return sum < 0 ? 0 : timer.elapsed() / 1000.0;
}

// Seconds for the grid to read all rows of the statement, each column showing one field.
double Fetch(int rows)
{
    grids::TVorelkGrid2 grid;
    grid.SaveLayoutEnable = false; // the bench has no user
    for (const char* field : {"ID", "KOD", "ISIM", "TUTAR", "ADET", "TARIH", "GRUP", "ORAN", "DURUM", "ACIKLAMA"})
        grid.StrColumns().Add().DataField = QLatin1String(field);
    grid.SetFetchAll(true);
    grid.SetSQL({bench::GridStatement(rows)});
    QElapsedTimer timer;
    timer.start();
    grid.SetActive(true);
    const double seconds = timer.elapsed() / 1000.0;
    if (grid.RowCount() != rows)
        std::fprintf(stderr, "the grid read %d rows of %d\n", grid.RowCount(), rows);
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    family::RegisterFamily();
    testing_support::TempFolder folder;
    testing_support::FakeSession session;
    session.trace = false;
    data::SessionScope scope{&session};
    bench::MakeGridCompany(folder.Path());
    Read(1000); // warm up
    const double read = Read(SmallRows);
    const double small = Fetch(SmallRows);
    const double large = Fetch(LargeRows);
    const double openRatio = small / std::max(read, 1e-6);
    const double scaleRatio = large / std::max(small, 1e-6);
    std::printf("read 100,000 rows with TXQuery: %.3f s\ngrid reads 100,000 rows: %.3f s\n"
                "grid reads 1,000,000 rows: %.3f s\ngrid / TXQuery: %.2f (limit %.0f)\n"
                "1,000,000 / 100,000: %.2f (limit %.0f)\n",
                read, small, large, openRatio, OpenRatioLimit, scaleRatio, ScaleRatioLimit);
    return openRatio <= OpenRatioLimit && scaleRatio <= ScaleRatioLimit ? 0 : 1;
}
