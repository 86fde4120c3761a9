// Filling a list report grows in proportion to its rows: 100,000 rows of 12 columns take at most 12 times as
// long as 10,000, and the process stays under 300 MiB. Prints the times, the ratio and the peak memory; exits 1
// when one is above its limit.
#include "core/report_list.h"
#include "family/family.h"
#include "forms/basis_form.h"
#include "reports/list_report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>

#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr double RatioLimit = 12.0;
constexpr long MemoryLimitKiB = 300 * 1024;
constexpr int Columns = 12;

// Seconds to fill a new report window with `rows` rows: texts in the odd columns, amounts in the even ones.
double Fill(int rows)
{
    core::SetUseFormulaOneBook(true);
    std::unique_ptr<reports::TRaporForm> form(forms::TBasisVrnForm::Create<reports::TRaporForm>(nullptr, -1, -1));
    QElapsedTimer timer;
    timer.start();
    unsigned row = 1;
    for (int r = 0; r < rows; ++r) {
        for (int c = 1; c <= Columns; ++c) {
            if (c % 2)
                form->RaporBas(0, QStringLiteral("Cari %1 / %2").arg(r).arg(c), 0, row, c, 0, c == Columns,
                               forms::TQJDType::ndstNone);
            else
                form->RaporBas(0, QStringLiteral("%1,%2").arg(r).arg(c), 1, row, c, 1, c == Columns,
                               forms::TQJDType::ndstNone);
        }
        form->NewSheetControl(row);
    }
    return timer.elapsed() / 1000.0;
}

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    family::RegisterFamily();
    Fill(1000); // warm up
    const double small = Fill(10000);
    const double large = Fill(100000);
    const double ratio = large / std::max(small, 1e-6);
    const long peak = PeakKiB();
    std::printf(
        "10,000 rows: %.3f s\n100,000 rows: %.3f s\nratio: %.2f (limit %.0f)\npeak memory: %ld MiB (limit %ld)\n",
        small, large, ratio, RatioLimit, peak / 1024, MemoryLimitKiB / 1024);
    return ratio <= RatioLimit && peak <= MemoryLimitKiB ? 0 : 1;
}
