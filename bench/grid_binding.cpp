// Binding query rows to the grid view and sorting them by one column: 100,000 rows of 10 columns take at most
// 3 times as long as opening the same query with TXQuery, and 1,000,000 rows at most 13 times as long as
// 100,000. Prints the times and the ratios; exits 1 when one is above its limit.
#include "data/query.h"
#include "family/family.h"
#include "grid_rows.h"
#include "grids/data_sources.h"
#include "support/fake_session.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr double OpenRatioLimit = 3.0;
constexpr double ScaleRatioLimit = 13.0;
constexpr int SmallRows = 100000;
constexpr int LargeRows = 1000000;

// Seconds to open the query with TXQuery.
double Open(int rows)
{
    QElapsedTimer timer;
    timer.start();
    data::TXQuery query;
    query.RecSQL(bench::GridStatement(rows));
    return timer.elapsed() / 1000.0;
}

// Seconds to bind an open query's rows to a grid's view and sort them by the amount column.
double BindAndSort(int rows)
{
    data::TXQuery query;
    query.RecSQL(bench::GridStatement(rows));
    grids::TVorelkCxGrid grid;
    auto view = std::make_unique<grids::TVorelkCxGridXQueryView>(grid);
    auto& shown = *view;
    grid.SetView(std::move(view));
    for (int i = 0; i < query.FieldCount(); ++i) {
        auto& column = shown.CreateColumn();
        column.Caption = query.Fields(i).FieldName();
        column.VorelkOptions.DataFieldName = query.Fields(i).FieldName();
    }
    shown.ApplyVorelkOptions(); // no stored layout: the bench has no user
    QElapsedTimer timer;
    timer.start();
    shown.BindToQuery(query);
    grid.Grid().Model().SetSort(3, Qt::DescendingOrder);
    return timer.elapsed() / 1000.0;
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
    Open(1000); // warm up
    const double open = Open(SmallRows);
    const double small = BindAndSort(SmallRows);
    const double large = BindAndSort(LargeRows);
    const double openRatio = small / std::max(open, 1e-6);
    const double scaleRatio = large / std::max(small, 1e-6);
    std::printf("open 100,000 rows: %.3f s\nbind and sort 100,000 rows: %.3f s\nbind and sort 1,000,000 rows: %.3f s\n"
                "bind / open: %.2f (limit %.0f)\n1,000,000 / 100,000: %.2f (limit %.0f)\n",
                open, small, large, openRatio, OpenRatioLimit, scaleRatio, ScaleRatioLimit);
    return openRatio <= OpenRatioLimit && scaleRatio <= ScaleRatioLimit ? 0 : 1;
}
