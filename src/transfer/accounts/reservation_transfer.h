// The product-reservation transfer: the customer-order reservation engine, set to list every open reservation,
// reads the current company and writes the reservations into the next year's company.
#pragma once

#include "transfer/base/target_company.h"

namespace transfer::accounts {

class ReservationTransfer {
public:
    ReservationTransfer(const TargetCompany& target, Progress progress);
    // The engine's errors reach the caller; nothing is rolled back.
    void Run();

private:
    const TargetCompany& target_;
    Progress progress_;
};

} // namespace transfer::accounts
