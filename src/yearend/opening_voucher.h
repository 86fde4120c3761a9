// The opening voucher of the new year: the closing voucher of the current company written, sides swapped, into
// the target company at the opening date, with the master records the target lacks copied first when asked.
#pragma once

#include "platform/date_time.h"
#include "transfer/base/target_company.h"

#include <QString>
#include <functional>

namespace yearend {

struct OpeningOptions {
    // The database month of the closing voucher and its number in the current company.
    int kapAy = 12;
    QString kapFisNo;
    platform::TDateTime acTarih;
    // The number of the opening voucher in the target.
    QString ilkFisNo;
    // Copy the projects, reference codes and chart of accounts that the target lacks.
    bool sabitKayit = false;
};

// What the form proposes once the closing month is chosen.
struct OpeningProposal {
    QString kapFisNo;
    platform::TDateTime acTarih;
    QString ilkFisNo;
};

// The edits that a refused check puts the focus on.
enum class OpeningField { KapAy, KapFisNo, AcTarih, IlkFisNo };

class OpeningVoucher {
public:
    using Focus = std::function<void(OpeningField)>;
    // Asks a Yes/No question; true for Yes.
    using Ask = std::function<bool(const QString&)>;

    OpeningVoucher(OpeningOptions options, const transfer::TargetCompany& target, transfer::Progress progress,
                   transfer::ErrorLog hataYaz, Focus focus, Ask ask);

    // The last closing voucher of the month, the day after its year as opening date, the first opening number.
    static OpeningProposal Propose(int kapAy);
    // Per-branch voucher numbering (the accounting parameter YEDEK3).
    static bool SubeFisNoTakibi();
    // Company-currency amounts are redenominated with local amounts in the foreign-currency accounting modes.
    static bool FirmaYTLBol();

    // Checks, then writes header, lines and extension rows in one transaction on the target; a check that
    // fails ends quietly, a failed write rolls back and aborts.
    void Run();

private:
    [[noreturn]] void Refuse(OpeningField field, const QString& progress);
    bool ConfirmVanishingAmounts(const QString& closingMonth);
    void CopyMasterRecords();
    void WriteVoucher(const QString& closingMonth);
    void BalanceRoundedLines(const QString& fisNo, int branch);

    OpeningOptions options_;
    const transfer::TargetCompany& target_;
    transfer::Progress progress_;
    transfer::ErrorLog hataYaz_;
    Focus focus_;
    Ask ask_;
    QString yeniAy_;
    int aySira_ = 0;
};

} // namespace yearend
