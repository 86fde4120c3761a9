// The sales-contract transfer: every contract that is not closed, with the amount used up to the base date, into
// the next year's company, overwriting the target's contract of the same number.
#pragma once

#include "platform/date_time.h"
#include "transfer/base/target_company.h"

namespace transfer::accounts {

class ContractTransfer {
public:
    ContractTransfer(platform::TDateTime baseDate, const TargetCompany& target, Progress progress, ErrorLog errorLog);
    // Nothing is written back to the source; a field that cannot be copied asks whether to go on.
    void Run();

private:
    const platform::TDateTime baseDate_;
    const TargetCompany& target_;
    Progress progress_;
    ErrorLog errorLog_;
};

} // namespace transfer::accounts
