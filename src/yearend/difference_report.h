// The report side of the difference lists: the window's set-up and row styles, and the one worker that runs a
// list in the background and writes its rows into the window on the main thread.
#pragma once

#include "reports/list_report.h"
#include "reports/report_thread.h"
#include "yearend/difference_run.h"

#include <memory>

namespace yearend {

// Every style entry in "ARIAL" 10, black; headings and totals bold in each level's colour.
void RaporYapisiVarsayilan(reports::TRaporYapisi& Yapi);
// Applies style entry (Level, Kind) to the rows and columns given; nothing for a zero or reversed range. The
// selection ends on the book's last cell as it was before.
void RaporYapisiUygula(reports::IRaporBook& Book, int Row1, int Row2, int Col1, int Col2, int Level, int Kind,
                       const reports::TRaporYapisi& Yapi);
// Sets up a new list window: page layout, row styles, the session's module and program; shows it.
void FarkRaporuHazirla(reports::TRaporForm& RaporForm);

// The worker of one difference list: it compares, looks up and posts on its own thread, and hands the heading,
// each finished row and the totals to the window on the main thread.
class TDifferenceListThread : public reports::TRaporThread {
    Q_OBJECT
public:
    TDifferenceListThread(reports::TRaporForm* RpFrm, transfer::TargetCompany company, DifferenceList list,
                          DifferenceRunOptions options);

protected:
    void DoModifyColumns() override {}
    void DoReport() override;

private:
    // Main thread: one row of cells at the current row, styled, and the next row.
    void WriteRow(const std::vector<ReportCell>& cells, int kind);
    void WriteTotals();
    void ShowError(const QString& text);

    transfer::TargetCompany company_;
    DifferenceList list_;
    DifferenceRunOptions options_;
    // The report's current row.
    unsigned SatirNo = 1;
};

} // namespace yearend
