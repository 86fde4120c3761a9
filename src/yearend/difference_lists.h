// What each of the four difference lists adds to the comparison: its grouping mode, its source query over the
// compared company, the columns that query gives, its report columns and the holder lookup of an account.
#pragma once

#include "yearend/difference_comparison.h"

#include <QString>
#include <vector>

namespace yearend {

// Customer list (program 15): code ranges; an empty bound adds no condition.
struct CustomerListRanges {
    QString cariKod1, cariKod2, muhKod1, muhKod2;
};
// Stock list (program 16): the detail-code range counts only above 0.
struct StockListRanges {
    QString stokKod1, stokKod2;
    int muhDetKod1 = 0, muhDetKod2 = 0;
    QString malGrpKod1, malGrpKod2;
};
// Bank list (program 18).
struct BankListRanges {
    QString hesKod1, hesKod2, muhKod1, muhKod2;
};

// The customer list groups by branch only with branch accounting and a branch-wise customer kind.
bool CustomerBranchMode();
// The other three group by branch with branch accounting.
bool LedgerBranchMode();

// The customer and bank lists count the opening balances that the transfers carried: the rows dated up to the
// base date (a database date; empty for no limit) and the balance rows written on the transfer date, never the
// movements after the base date that the transfers copied into the new year.
QString CustomerSourceSql(bool branchMode, const CustomerListRanges& ranges, const QString& baseDate);
QString StockSourceSql(bool branchMode, const StockListRanges& ranges);
// Item 0 to 3: BCEK, BSEN (given to customers), MCEK, MSEN (in the portfolio).
QString ChequeSourceSql(bool branchMode, int item);
QString BankSourceSql(bool branchMode, const BankListRanges& ranges, const QString& baseDate);
QString PortfolioTable(int item);

SourceColumns CustomerColumns();
SourceColumns StockColumns();
// Own cheques and notes (items 0 and 1) are payables: their totals count as credit balances.
SourceColumns ChequeColumns(int item);
SourceColumns BankColumns();

// A report cell: a text, an amount totalled in a sum slot (0: none), or a plain number.
struct ReportCell {
    enum class Kind { Text, Amount, Number };
    Kind kind = Kind::Text;
    QString text;
    double value = 0;
    int sumSlot = 0;
};

// The holder of an accounting account among the cards of a table: its code and name when one card uses it,
// "TOPLU" ("SEVERAL" in English) and no name when several do, nothing when none does.
struct AccountHolder {
    QString code;
    QString name;
};
AccountHolder FindAccountHolder(data::TXQuery& query, const QString& table, const QString& codeColumn,
                                const QString& nameColumn, const QString& accountColumn, const QString& account);

// The heading texts of each list; the last column names the group (branch or business unit).
QStringList CustomerHeadings(bool branchMode);
QStringList StockHeadings(bool branchMode);
QStringList ChequeHeadings(bool branchMode, int item);
QStringList BankHeadings(bool branchMode);

// The cells of a difference row.
std::vector<ReportCell> CustomerRow(const AccountDifference& row, const AccountHolder& holder);
std::vector<ReportCell> StockRow(const AccountDifference& row);
std::vector<ReportCell> ChequeRow(const AccountDifference& row);
std::vector<ReportCell> BankRow(const AccountDifference& row, const AccountHolder& holder);

// The first and last sum slot of each list's totals row, the column of the first slot (the others follow it),
// and whether every totals cell ends the row (else only the last one does).
struct TotalSlots {
    int first;
    int last;
    int column;
    bool eachLast;
};
TotalSlots CustomerTotals();
TotalSlots StockTotals();
TotalSlots ChequeTotals();
TotalSlots BankTotals();

} // namespace yearend
