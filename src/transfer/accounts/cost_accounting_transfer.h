// The cost-accounting transfer: the target's cost records up to the cut-off day are replaced by the source's
// records from that day on, amounts redenominated.
#pragma once

#include "transfer/base/target_company.h"

#include "platform/date_time.h"

namespace transfer {

class CostAccountingTransfer {
public:
    // Cut-off is the day before the default transfer date.
    CostAccountingTransfer(const TargetCompany& target, platform::TDateTime cutOff, Progress progress);

    // Records after the cut-off that the target holds already (an earlier run's) are not copied again.
    void Run();

private:
    const TargetCompany& target_;
    platform::TDateTime cutOff_;
    Progress progress_;
};

} // namespace transfer
