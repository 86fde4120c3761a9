// The master-data check: the master records of the current company that the next year's company lacks, kind by
// kind, copied in one transaction.
#pragma once

#include "transfer/base/target_company.h"

namespace transfer::accounts {

// The kinds to copy, in the order they run.
struct MasterDataOptions {
    bool banks = false;
    bool customers = false;
    bool salesmen = false;
    bool flexibleCodes = false;
    bool stocks = false;
    bool stockAccountDetails = false;
    bool chartOfAccounts = false;
    bool projects = false;
    bool referenceCodes = false;
    bool productTrees = false;
    bool barcodes = false;
    bool users = false;
    bool userGroups = false;
    bool costMainGroups = false;
    bool costGroupCodes = false;
    // With stocks: the prices of the target's existing cards are set from the source's.
    bool updatePrices = false;
    // The rounding of redenominated sales and purchase prices: 0 normal, 1 down, 2 up, 3 none.
    short salesRounding = 0;
    short purchaseRounding = 0;

    // Whether any kind is chosen (the price update alone is none).
    bool AnyChosen() const;
};

// Copies what the target lacks; what it has is never changed, but for the prices that updatePrices asks for and
// the credit limits of bank branches new to it. The target's customer and stock card triggers are off while it
// runs and on again afterwards, whatever happened. A failing statement rolls everything back, goes to the error
// log and is raised again; a trigger that cannot be switched off ends the check before anything is written.
class MasterDataCheck {
public:
    MasterDataCheck(const MasterDataOptions& options, const TargetCompany& target, Progress progress,
                    ErrorLog errorLog);
    void Run();

private:
    void CopyChosen();
    void CopyBanks();
    void CopySalesmen();
    void CopyFlexibleCodes();
    void CopyProductTrees();
    void CopyUsers(bool groups);
    void CopyCostGroups();

    // INSERT of the source rows whose Key the target lacks; Filter, when given, limits both sides.
    void CopyBy(const char* table, const char* key, const QString& filter = {});
    // INSERT of the source rows for which the target has no row with the same values of Keys.
    void CopyUnlessSame(const char* table, std::initializer_list<const char*> keys);
    void Show(int message) const;
    void Execute(const QString& sql) const;

    const MasterDataOptions options_;
    const TargetCompany& target_;
    Progress progress_;
    ErrorLog errorLog_;
    QString source_;
    QString targetPrefix_;
};

} // namespace transfer::accounts
