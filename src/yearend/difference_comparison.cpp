/*
 * Compares the account balances of a source query with the ledger and reports each rounded
 * difference that is not zero, also posting it to a voucher per group when setup_.kayGec is on. A
 * group is a branch or a business unit, depending on setup_.branchMode. RunShapeA takes sources
 * with one row per account, RunShapeB those with separate rows per direction that must be added up
 * first. Both detect a new group by comparing neighbouring rows, so the source must arrive ordered
 * by group, and for RunShapeB by account within it.
 */
#include "yearend/difference_comparison.h"

#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"

namespace yearend {

namespace {

QString AccountOf(const data::TXQuery& source, const QString& column)
{
    return source.FieldByName(column).AsString().trimmed();
}

} // namespace

DifferenceComparison::DifferenceComparison(const ComparisonSetup& setup, data::TXQuery& ledgerQuery,
                                           data::TXQuery& numbering, data::TZQKCall& call, ComparisonEvents events)
    : setup_(setup), ledgerQuery_(ledgerQuery), numbering_(numbering), events_(std::move(events)),
      voucher_(setup.voucher, numbering, call)
{
}

// Both totals are cleared first because the query gives no row for a side without movements; an
// account unknown to the ledger thus counts as 0 and 0.
void DifferenceComparison::ReadLedgerTotals(const QString& account, int group, double& debit, double& credit)
{
    debit = 0;
    credit = 0;
    // An earlier run's difference voucher of this list counts as the opening it corrected, so that a second run
    // with the voucher finds nothing left to post.
    const QString sql = core::Sql(
        R"(
        SELECT {group},BA,SUM(TUTAR) FROM MUHFIS,MUHMAS {units}
        WHERE (MUHFIS.AY_KODU=MUHMAS.AY_KODU)
        AND (MUHFIS.FISNO=MUHMAS.MAS_FISNO)
        AND (MUHMAS.FISTIP='A' OR (MUHMAS.FISTIP='M' AND MUHMAS.MASACIK1={title}))
        AND (HES_KOD={account}) {unitJoin}
        AND ({group} = {n})
        GROUP BY {group},BA)",
        {{"group", setup_.branchMode ? QStringLiteral("MUHFIS.SUBE_KODU") : QStringLiteral("TBLSUBELER.ISLETME_KODU")},
         {"units", setup_.branchMode ? QString() : QStringLiteral(",TBLSUBELER")},
         {"title", core::Trnk(FarkFisiBaslik(setup_.voucher.kind))},
         {"account", core::Trnk(account)},
         {"unitJoin", setup_.branchMode ? QString() : QStringLiteral("AND (TBLSUBELER.SUBE_KODU = MUHFIS.SUBE_KODU)")},
         {"n", QString::number(group)}});
    // This replaces the rows of ledgerQuery_ while the callers are still walking their source, so
    // the source must be a different query object.
    ledgerQuery_.RecSQL(sql);
    for (; !ledgerQuery_.Eof(); ledgerQuery_.Next()) {
        const double total = ledgerQuery_.Fields(2).AsFloat();
        // BA 1 is the debit side and anything else is taken as credit. The totals are assigned,
        // not added, as grouping by BA leaves one row per side.
        if (ledgerQuery_.Fields(1).AsString().trimmed() == QLatin1String("1"))
            debit = total;
        else
            credit = total;
    }
}

int DifferenceComparison::VoucherBranch(int group)
{
    // In branch mode the group is already a branch code. Otherwise it is a business unit, and the
    // voucher goes to the branch that MerkezSubeKodu finds for it.
    return setup_.branchMode ? group : MerkezSubeKodu(numbering_, group);
}

void DifferenceComparison::StartGroup(int group)
{
    if (setup_.kayGec)
        voucher_.Start(VoucherBranch(group));
}

void DifferenceComparison::FinishVoucher()
{
    if (setup_.kayGec)
        voucher_.Finish(events_.showError);
}

void DifferenceComparison::RunShapeA(data::TXQuery& source, const SourceColumns& columns)
{
    bool started = false;
    int group = 0;
    for (; !source.Eof(); source.Next()) {
        const int rowGroup = static_cast<int>(source.Fields(0).AsInteger());
        // The started flag is needed besides the comparison because group begins at 0, which could
        // also be the first row's real group.
        if (!started || rowGroup != group) {
            if (started)
                FinishVoucher();
            group = rowGroup;
            StartGroup(group);
            started = true;
        }
        AccountDifference row;
        row.group = group;
        row.account = AccountOf(source, columns.account);
        if (row.account.isEmpty())
            continue;
        if (!columns.nameColumn.isEmpty())
            row.name = source.FieldByName(columns.nameColumn).AsString();
        if (!columns.debit.isEmpty())
            row.sourceDebit = source.FieldByName(columns.debit).AsFloat();
        if (!columns.credit.isEmpty())
            row.sourceCredit = source.FieldByName(columns.credit).AsFloat();
        // The ledger side is taken as debit minus credit, so a source that gives credit minus
        // debit needs a balanceSign of -1 to be comparable.
        row.sourceBalance = columns.balanceSign * source.FieldByName(columns.balance).AsFloat();
        ReadLedgerTotals(row.account, group, row.ledgerDebit, row.ledgerCredit);
        // With a source balance of 600 and ledger totals of 900 debit and 400 credit, the
        // difference is 600 - 500 = 100. Rounding comes before the test for zero, so that
        // floating-point residue does not count as a difference.
        row.fark = RoundedDifference(row.sourceBalance - (row.ledgerDebit - row.ledgerCredit));
        if (row.fark == 0)
            continue;
        events_.difference(row);
        if (setup_.kayGec)
            voucher_.AddDifference(row.account, row.fark);
    }
    // A source without rows opened no voucher, so there is nothing to total or finish.
    if (!started)
        return;
    events_.totals();
    FinishVoucher();
}

void DifferenceComparison::RunShapeB(data::TXQuery& source, const SourceColumns& columns)
{
    bool started = false;
    bool ledgerRead = false;
    AccountDifference pending;
    // Settles the account collected in pending. Debit rows of 300 and 200 and a credit row of 150
    // give a balance of 350; against a ledger balance of 300 the difference is 50. Rows without an
    // account code are dropped here.
    const auto finishAccount = [&] {
        if (pending.account.isEmpty())
            return;
        pending.sourceBalance = pending.sourceDebit - pending.sourceCredit;
        pending.fark = RoundedDifference(pending.sourceBalance - (pending.ledgerDebit - pending.ledgerCredit));
        if (pending.fark == 0)
            return;
        events_.difference(pending);
        if (setup_.kayGec)
            voucher_.AddDifference(pending.account, pending.fark);
    };
    const auto startAccount = [&](int group) {
        pending = AccountDifference{};
        pending.group = group;
        ledgerRead = false;
    };
    for (; !source.Eof(); source.Next()) {
        const int rowGroup = static_cast<int>(source.Fields(0).AsInteger());
        const QString account = AccountOf(source, columns.account);
        if (!started) {
            startAccount(rowGroup);
            StartGroup(rowGroup);
            started = true;
        } else if (rowGroup != pending.group) {
            // The last account still belongs to the old group, so it is settled before that
            // group's voucher is finished and the next one started.
            finishAccount();
            FinishVoucher();
            StartGroup(rowGroup);
            startAccount(rowGroup);
        } else if (account != pending.account) {
            finishAccount();
            startAccount(rowGroup);
        }
        // Rows of one account and direction from several branches of a business unit add up.
        const double amount = source.FieldByName(columns.amount).AsFloat();
        if (source.FieldByName(columns.direction).AsString().trimmed() == columns.debitDirection)
            pending.sourceDebit += amount;
        else
            pending.sourceCredit += amount;
        // The ledger totals cover the whole account, so they are read on its first row only;
        // startAccount clears the flag for the next one.
        if (!ledgerRead && !account.isEmpty()) {
            ReadLedgerTotals(account, rowGroup, pending.ledgerDebit, pending.ledgerCredit);
            ledgerRead = true;
        }
        pending.account = account;
        if (!columns.nameColumn.isEmpty())
            pending.name = source.FieldByName(columns.nameColumn).AsString();
    }
    if (!started)
        return;
    // Accounts are settled when the following one appears, and the last has none, so it is settled
    // here, before the totals and the end of its voucher.
    finishAccount();
    events_.totals();
    FinishVoucher();
}

} // namespace yearend
