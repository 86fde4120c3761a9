// The deletion of what an earlier run of a stock transfer wrote into the target: its marked movements of the
// session's branch with the rows that hang on them, its cell rows and, for the serial transfer, its serial rows.
#pragma once

#include <QString>
#include <functional>

namespace transfer::stock {

class StockTransferBase;

// What one transfer wrote and how a rerun finds it.
struct EarlierRun {
    // The marker condition on a column of F_YEDEK5 values, such as "(F BETWEEN -10000 AND -1)".
    std::function<QString(const QString& column)> markedRange;
    // The condition on the cell rows that hang on a marked movement, such as "I_YEDEK6 = 1".
    QString linkedCells;
    // The condition on the transfer's cell rows without a movement; empty when it writes none.
    QString cellRowsWithoutMovement;
    // Its serial rows (YEDEK6 1) go too.
    bool serialRows = false;
    // The text before the server's, when a statement fails; empty for the server's text alone.
    QString failureText;
};

// Deletes, within the stocks of Restriction (a condition over STSABIT, may be empty), what Run describes. The
// target's e-document links keep their rows: they get back the movement key that the source row of the same
// key holds, so that the next copy points them at the new movements again. A failure is reported and ends the
// deletion; the run goes on.
void DeleteEarlierRun(const EarlierRun& run, const QString& restriction,
                      const std::function<QString(const QString&)>& target, const std::function<void(int)>& progress,
                      const std::function<void(const QString&)>& error);

// What the transfer of stocks without serial tracking writes.
EarlierRun NonSerialRun();

} // namespace transfer::stock
