// One run of a difference list over the compared company: its heading, each difference row as finished cells,
// the totals, and the difference voucher of each group.
#pragma once

#include "data/query.h"
#include "data/stored_procedure.h"
#include "transfer/base/target_company.h"
#include "yearend/difference_lists.h"

#include <functional>

namespace yearend {

// What one list is: its voucher kind, grouping, source query and columns, comparison shape, headings, row
// cells (the holder lookups run on the given query) and total slots.
struct DifferenceList {
    DifferenceKind kind = DifferenceKind::Customer;
    bool branchMode = true;
    bool severalRowsPerAccount = false;
    // The source query, given the base date of the compared company as a database date (empty: unknown).
    std::function<QString(const QString& baseDate)> sourceSql;
    SourceColumns columns;
    QStringList headings;
    std::function<std::vector<ReportCell>(const AccountDifference&, data::TXQuery& lookup)> cells;
    TotalSlots totals{0, 0, 0, true};
};

DifferenceList CustomerList(const CustomerListRanges& ranges);
DifferenceList StockList(const StockListRanges& ranges);
DifferenceList ChequeList(int item);
DifferenceList BankList(const BankListRanges& ranges);

struct DifferenceRunOptions {
    int basAy = 1;
    bool kayGec = false;
    QString yuvBorcHesKod;
    QString yuvAlacakHesKod;
};

// What a run hands on, in this order: the heading texts, each difference row's cells, and the end of the rows
// (only when the source query gave a row). showError gets the texts of failures for the user.
struct DifferenceRunEvents {
    std::function<void(const QStringList&)> heading;
    std::function<void(const std::vector<ReportCell>&)> row;
    std::function<void()> totals;
    ShowError showError;
};

class DifferenceListRun {
public:
    DifferenceListRun(const transfer::TargetCompany& company, DifferenceList list, DifferenceRunOptions options);

    // Compares the list's accounts; a failed voucher is raised after its text went to showError.
    void Run(const DifferenceRunEvents& events);

private:
    QString BaseDate();

    QString company_;
    DifferenceList list_;
    DifferenceRunOptions options_;
    data::TXQuery stQuery_;
    data::TXQuery topluQuery_;
    data::TXQuery muhfisQuery_;
    data::TXQuery tempQ_;
    data::TZQKCall zqkFis_;
};

} // namespace yearend
