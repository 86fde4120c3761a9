// The work-order transfer: the open work orders with what is left to produce at the base date, the product trees
// the next year's company lacks, and the rows that hang on the work orders.
#pragma once

#include "platform/date_time.h"
#include "transfer/base/target_company.h"

namespace data {
class TXQuery;
}

namespace transfer::accounts {

class WorkOrderTransfer {
public:
    WorkOrderTransfer(platform::TDateTime baseDate, const TargetCompany& target, Progress progress, ErrorLog errorLog);
    // Once an open work order is in the target, a run only lists those work orders (and message 733) and writes
    // nothing. The source keeps the marks of its parent recipe rows.
    void Run();

private:
    bool AlreadyCarried();
    void CopyWorkOrders();
    // The work orders and their trees in one INSERT ... SELECT each, all or none; false when the server refused them.
    bool CopyWorkOrdersTogether(data::TXQuery& targetQ, data::TXQuery& treeTarget);
    void CopyWorkOrdersOneByOne(data::TXQuery& targetQ, data::TXQuery& treeTarget);
    // The open work orders with what is left to produce (MIKTAR of W less URETILEN of P) as a SELECT of Columns.
    QString OpenWorkOrders(const QString& columns) const;
    // " AND ..." matching Column to the work order's Variant as a copy one by one matches it; empty without
    // flexible variants.
    QString VariantMatch(const QString& variant, const QString& column) const;
    void CopyProductTree(const QString& stock, const QString& variant, data::TXQuery& treeTarget);
    void CopyWorkOrderRows();
    void CopyRecipes();
    void CopyOperationRecords();

    void Show(int message) const;
    void Execute(const QString& sql) const;
    QString Target(const char* table) const;
    // A table of the source as the target's connection names it.
    QString Source(const char* table) const;

    const platform::TDateTime baseDate_;
    const TargetCompany& target_;
    Progress progress_;
    ErrorLog errorLog_;
    bool flexible_ = false;
};

} // namespace transfer::accounts
