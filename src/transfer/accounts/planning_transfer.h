// The planning-record transfer: the stock, customer and stock-customer planning rows valid at the base date and
// those that start after it, into the next year's company, replacing the rows of the same keys there.
#pragma once

#include "platform/date_time.h"
#include "transfer/base/target_company.h"

namespace transfer::accounts {

class PlanningTransfer {
public:
    PlanningTransfer(platform::TDateTime baseDate, const TargetCompany& target, Progress progress, ErrorLog errorLog);
    // A failing statement goes to the error log and ends the run; the steps before it stay done.
    void Run();

private:
    void DeleteSameKeys();
    // The latest row up to the base date of each key of one kind.
    void CopyLatest(int message, const QString& kind, const QString& sameKey);
    void CopyLater();
    QString BranchScope(const QString& alias) const;
    void Show(int message) const;

    const platform::TDateTime baseDate_;
    const TargetCompany& target_;
    Progress progress_;
    ErrorLog errorLog_;
    QString source_;
    QString targetTable_;
    QString date_;
    QString columns_;
    bool flexible_ = false;
};

} // namespace transfer::accounts
