// The comparison loop of the difference lists: each account's amounts in the compared company against its
// accounting opening vouchers, per branch or business unit, with the difference voucher of each group. Shape A
// reads one source row per account, shape B several (one per direction).
#pragma once

#include "yearend/difference_voucher.h"

#include <QString>
#include <functional>

namespace data {
class TXQuery;
class TZQKCall;
} // namespace data

namespace yearend {

// One account whose two sides differ, as found in one group.
struct AccountDifference {
    // The branch or business unit.
    int group = 0;
    QString account;
    QString name;
    double sourceDebit = 0;
    double sourceCredit = 0;
    double sourceBalance = 0;
    double ledgerDebit = 0;
    double ledgerCredit = 0;
    // Source balance less accounting balance, to six decimals.
    double fark = 0;
};

// Where the source query's columns are; the group column is the query's first.
struct SourceColumns {
    QString account;
    // Shape A: the debit, credit and balance columns (debit and credit may be empty).
    QString debit;
    QString credit;
    QString balance;
    // Shape B: the name column (may be empty), the direction column, the direction's debit value, the amount.
    QString direction;
    QString debitDirection;
    QString amount;
    QString nameColumn;
    // Shape A: the source balance counts with this sign (-1 for portfolios that are payables).
    double balanceSign = 1;
};

struct ComparisonSetup {
    // Groups by branch (SUBE_KODU), else by business unit.
    bool branchMode = true;
    // Posts the difference vouchers.
    bool kayGec = false;
    DifferenceVoucherSetup voucher;
};

// What the comparison reports: each difference, the end (with at least one source row), and the texts of
// failures to be shown to the user. All are called on the comparing thread.
struct ComparisonEvents {
    std::function<void(const AccountDifference&)> difference;
    std::function<void()> totals;
    ShowError showError;
};

class DifferenceComparison {
public:
    // The queries and the call stand on the compared company.
    DifferenceComparison(const ComparisonSetup& setup, data::TXQuery& ledgerQuery, data::TXQuery& numbering,
                         data::TZQKCall& call, ComparisonEvents events);

    // One source row per account (customer and cheque/note lists).
    void RunShapeA(data::TXQuery& source, const SourceColumns& columns);
    // Several rows per account, ordered by group, account and direction; the amounts of one account and
    // direction are added up.
    void RunShapeB(data::TXQuery& source, const SourceColumns& columns);

private:
    // The accounting debit and credit totals of an account in a group, from its opening vouchers.
    void ReadLedgerTotals(const QString& account, int group, double& debit, double& credit);
    // The voucher branch of a group: itself in branch mode, else its business unit's head office.
    int VoucherBranch(int group);
    void StartGroup(int group);
    void FinishVoucher();

    ComparisonSetup setup_;
    data::TXQuery& ledgerQuery_;
    data::TXQuery& numbering_;
    ComparisonEvents events_;
    DifferenceVoucher voucher_;
};

} // namespace yearend
