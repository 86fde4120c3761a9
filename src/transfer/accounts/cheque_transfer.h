// The cheque and note transfer: the items of the four portfolios still open at the base date, with the lines of
// their bordros, the guarantors of customer notes and their history, kind by kind with its trigger off.
#pragma once

#include "transfer/base/target_company.h"

#include "platform/date_time.h"

#include <QString>

namespace transfer {

// The portfolio kinds, in the order they are carried.
enum class ChequeKind { BCEK, MCEK, BSEN, MSEN };

struct ChequeTransferOptions {
    // 0 all, 1 cheques, 2 notes, 3 own cheques, 4 own notes, 5 customer cheques, 6 customer notes.
    int filter = 0;
    platform::TDateTime baseDate;
    // Every unsettled item, whatever its due date.
    bool carryPending = true;
    // Delete what an earlier run wrote before copying.
    bool deleteFirst = false;
};

class ChequeTransfer {
public:
    ChequeTransfer(const TargetCompany& target, ChequeTransferOptions options, Progress progress, ErrorLog errors);

    // Asks before replacing or adding to an earlier run; any answer but Yes is the silent abort.
    void Run();

    // Whether the target holds rows that an earlier run wrote.
    bool OncekiPalsoVarMi() const;
    // The kind's trigger in the target.
    static QString TetikAdi(ChequeKind kind);

private:
    void TransferKind(ChequeKind kind);
    void DeleteEarlierItems(ChequeKind kind);
    void CopyItems(ChequeKind kind);
    void CopyBordroLines(ChequeKind kind);
    void CopyGuarantors(ChequeKind kind);
    void DeleteEarlierHistory(ChequeKind kind);
    void CopyHistory(ChequeKind kind);
    void Show(const QString& text) const;

    const TargetCompany& target_;
    ChequeTransferOptions options_;
    Progress progress_;
    ErrorLog errors_;
};

} // namespace transfer
