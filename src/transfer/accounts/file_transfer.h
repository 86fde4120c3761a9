// The import and export file transfer: the import/export invoices with their extra rows and stock movements, and
// the vouchers of the IT and IH series with their extra rows, line details and expense rows, into the next
// year's company in one transaction.
#pragma once

#include "transfer/base/target_company.h"

namespace transfer::accounts {

class FileTransfer {
public:
    // KeepClosedBehind carries only the vouchers of files still open: of export invoices with a quantity left to
    // export, or of import invoices with a file reference.
    FileTransfer(bool keepClosedBehind, const TargetCompany& target, Progress progress, ErrorLog errorLog);
    // Vouchers the target has already are listed in the error log and skipped; rows the target has are never
    // inserted again. A failing statement rolls everything back and is raised again.
    void Run();

private:
    void ListVouchersAlreadyThere();
    void CopyInvoices();
    void CopyMovements();
    void CopyVouchers();
    void CopyAllVouchers();
    void CopyOpenFileVouchers();
    void CopyVoucherRows();

    void Show(int message) const;
    void Execute(const QString& sql) const;
    QString Scope() const;

    const bool keepClosedBehind_;
    const TargetCompany& target_;
    Progress progress_;
    ErrorLog errorLog_;
    QString targetPrefix_;
    QString branch_;
};

} // namespace transfer::accounts
