// The sales-contract transfer: every contract that is not closed, with the amount used up to the base date, into
// the next year's company, overwriting the target's contract of the same number.
#pragma once

#include "platform/date_time.h"
#include "platform/variant.h"
#include "transfer/base/target_company.h"

#include <vector>

namespace data {
class TXQuery;
}

namespace transfer::accounts {

class ContractTransfer {
public:
    ContractTransfer(platform::TDateTime baseDate, const TargetCompany& target, Progress progress, ErrorLog errorLog);
    // Nothing is written back to the source; a field that cannot be copied asks whether to go on.
    void Run();

private:
    // A contract that the target lacks, with the amount used up to the base date and its amount, as the run worked
    // them out.
    struct Contract {
        qint64 number = 0;
        platform::Variant used;
        platform::Variant amount;
    };
    // The contracts in one INSERT ... SELECT; false when the server refused them and none went in.
    bool AddTogether(data::TXQuery& targetQ, const std::vector<Contract>& added);
    // One by one, each refusal asked about and logged.
    void AddOneByOne(data::TXQuery& targetQ, const std::vector<Contract>& added);

    const platform::TDateTime baseDate_;
    const TargetCompany& target_;
    Progress progress_;
    ErrorLog errorLog_;
};

} // namespace transfer::accounts
