/*
 * Builds the four difference lists as data and runs whichever one it is given. Each builder fills
 * a DifferenceList with its grouping, source query, columns, headings, row cells and totals, and
 * the run treats them alike except for the comparison shape. Run sends the heading, opens the
 * source query and leaves the walk to DifferenceComparison, which calls back with differences,
 * totals and failure texts. The constructor binds the queries and the voucher call to the compared
 * company before Run uses them.
 */
#include "yearend/difference_run.h"

#include "yearend/difference_comparison.h"

#include "core/sql_dialect.h"
#include "platform/date_time.h"

namespace yearend {

DifferenceList CustomerList(const CustomerListRanges& ranges)
{
    DifferenceList list;
    list.kind = DifferenceKind::Customer;
    list.branchMode = CustomerBranchMode();
    // The lambda keeps its own copies of the branch mode and the ranges, because Run calls it
    // after this function has returned and the caller's ranges may be gone.
    list.sourceSql = [branchMode = list.branchMode, ranges](const QString& baseDate) {
        return CustomerSourceSql(branchMode, ranges, baseDate);
    };
    list.columns = CustomerColumns();
    list.headings = CustomerHeadings(list.branchMode);
    list.cells = [](const AccountDifference& row, data::TXQuery& lookup) {
        return CustomerRow(row, FindAccountHolder(lookup, QStringLiteral("CASABIT"), QStringLiteral("CARI_KOD"),
                                                  QStringLiteral("CARI_ISIM"), QStringLiteral("M_KOD"), row.account));
    };
    list.totals = CustomerTotals();
    return list;
}

DifferenceList StockList(const StockListRanges& ranges)
{
    DifferenceList list;
    list.kind = DifferenceKind::Stock;
    list.branchMode = LedgerBranchMode();
    // Makes Run choose shape B; the bank list sets it too, while the customer and cheque lists
    // stay with shape A.
    list.severalRowsPerAccount = true;
    list.sourceSql = [branchMode = list.branchMode, ranges](const QString&) {
        return StockSourceSql(branchMode, ranges);
    };
    list.columns = StockColumns();
    list.headings = StockHeadings(list.branchMode);
    list.cells = [](const AccountDifference& row, data::TXQuery&) { return StockRow(row); };
    list.totals = StockTotals();
    return list;
}

DifferenceList ChequeList(int item)
{
    DifferenceList list;
    list.kind = DifferenceKind::ChequeNote;
    list.branchMode = LedgerBranchMode();
    // The same item picks the query, the columns and the headings, so the three have to change
    // together. The base date is ignored here, as in the stock list.
    list.sourceSql = [branchMode = list.branchMode, item](const QString&) { return ChequeSourceSql(branchMode, item); };
    list.columns = ChequeColumns(item);
    list.headings = ChequeHeadings(list.branchMode, item);
    list.cells = [](const AccountDifference& row, data::TXQuery&) { return ChequeRow(row); };
    list.totals = ChequeTotals();
    return list;
}

DifferenceList BankList(const BankListRanges& ranges)
{
    DifferenceList list;
    list.kind = DifferenceKind::Bank;
    list.branchMode = LedgerBranchMode();
    list.severalRowsPerAccount = true;
    list.sourceSql = [branchMode = list.branchMode, ranges](const QString& baseDate) {
        return BankSourceSql(branchMode, ranges, baseDate);
    };
    list.columns = BankColumns();
    list.headings = BankHeadings(list.branchMode);
    list.cells = [](const AccountDifference& row, data::TXQuery& lookup) {
        // The account's name, or its description where it has none.
        return BankRow(row, FindAccountHolder(lookup, QStringLiteral("BNKHESSABIT"), QStringLiteral("VRNHESKODU"),
                                              QStringLiteral("COALESCE(NULLIF(HESAPISMI, ''), ACIKLAMA)"),
                                              QStringLiteral("VRNMUHKODU"), row.account));
    };
    list.totals = BankTotals();
    return list;
}

DifferenceListRun::DifferenceListRun(const transfer::TargetCompany& company, DifferenceList list,
                                     DifferenceRunOptions options)
    : company_(company.Name()), list_(std::move(list)), options_(std::move(options))
{
    for (data::TXQuery* query : {&stQuery_, &topluQuery_, &muhfisQuery_, &tempQ_})
        company.TargetQAyarla(*query);
    // DatabaseName is also read back by FarkFisiSatirEkle, which looks up the voucher's year by
    // it.
    zqkFis_.StoredProcName = QStringLiteral("Zqk_Muhfisinsert");
    zqkFis_.DatabaseName = company.Name();
    zqkFis_.DefaultDataBase = false;
}

void DifferenceListRun::Run(const DifferenceRunEvents& events)
{
    ComparisonSetup setup;
    setup.branchMode = list_.branchMode;
    setup.kayGec = options_.kayGec;
    setup.voucher = {static_cast<int>(list_.kind), options_.basAy, options_.yuvBorcHesKod, options_.yuvAlacakHesKod};
    ComparisonEvents comparison;
    // Holder lookups have a query of their own, so they leave stQuery_, whose rows the comparison
    // is still walking, undisturbed.
    comparison.difference = [&](const AccountDifference& row) { events.row(list_.cells(row, topluQuery_)); };
    comparison.totals = events.totals;
    comparison.showError = events.showError;

    events.heading(list_.headings);
    // BaseDate is done with tempQ_ before the comparison below is given the same query.
    stQuery_.RecSQL(list_.sourceSql(BaseDate()));
    DifferenceComparison loop(setup, muhfisQuery_, tempQ_, zqkFis_, comparison);
    if (list_.severalRowsPerAccount)
        loop.RunShapeB(stQuery_, list_.columns);
    else
        loop.RunShapeA(stQuery_, list_.columns);
}

QString DifferenceListRun::BaseDate()
{
    // The old year ends on the day before the compared company's fiscal year starts.
    const int year = SirketYiliGetir(tempQ_, company_);
    // A company that is not listed gives year -1, and BasAyGetir can give -1 as the month; both
    // end in the empty, unknown date.
    if (year < 1 || options_.basAy < 1 || options_.basAy > 12)
        return {};
    // With year 2024 and basAy 1 this is 1 January 2024 less one day, so 31 December 2023.
    return core::Trnk(
        core::DBDateStr(platform::TDateTime(platform::TDateTime::FromDate(year, options_.basAy, 1).Value() - 1)));
}

} // namespace yearend
