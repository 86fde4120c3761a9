#include "yearend/difference_comparison.h"

#include "core/sql_dialect.h"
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

void DifferenceComparison::ReadLedgerTotals(const QString& account, int group, double& debit, double& credit)
{
    debit = 0;
    credit = 0;
    const QString n = QString::number(group);
    QString sql = setup_.branchMode
                      ? QStringLiteral("SELECT MUHFIS.SUBE_KODU,BA,SUM(TUTAR) FROM MUHFIS,MUHMAS\n")
                      : QStringLiteral("SELECT TBLSUBELER.ISLETME_KODU,BA,SUM(TUTAR) FROM MUHFIS,MUHMAS,TBLSUBELER\n");
    sql += QStringLiteral("WHERE (MUHFIS.AY_KODU=MUHMAS.AY_KODU)\n"
                          "AND (MUHFIS.FISNO=MUHMAS.MAS_FISNO)\n"
                          "AND (MUHMAS.FISTIP=") +
           core::Trnk(QStringLiteral("A")) + QStringLiteral(")\nAND (HES_KOD=") + core::Trnk(account) +
           QStringLiteral(")\n");
    if (setup_.branchMode)
        sql += QStringLiteral("AND (MUHFIS.SUBE_KODU = ") + n + QStringLiteral(")\nGROUP BY MUHFIS.SUBE_KODU,BA");
    else
        sql += QStringLiteral("AND (TBLSUBELER.SUBE_KODU = MUHFIS.SUBE_KODU)\nAND (TBLSUBELER.ISLETME_KODU = ") + n +
               QStringLiteral(")\nGROUP BY TBLSUBELER.ISLETME_KODU,BA");
    ledgerQuery_.RecSQL(sql);
    for (; !ledgerQuery_.Eof(); ledgerQuery_.Next()) {
        const double total = ledgerQuery_.Fields(2).AsFloat();
        if (ledgerQuery_.Fields(1).AsString().trimmed() == QLatin1String("1"))
            debit = total;
        else
            credit = total;
    }
}

int DifferenceComparison::VoucherBranch(int group)
{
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
        row.sourceBalance = columns.balanceSign * source.FieldByName(columns.balance).AsFloat();
        ReadLedgerTotals(row.account, group, row.ledgerDebit, row.ledgerCredit);
        row.fark = RoundedDifference(row.sourceBalance - (row.ledgerDebit - row.ledgerCredit));
        if (row.fark == 0)
            continue;
        events_.difference(row);
        if (setup_.kayGec)
            voucher_.AddDifference(row.account, row.fark);
    }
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
    finishAccount();
    events_.totals();
    FinishVoucher();
}

} // namespace yearend
