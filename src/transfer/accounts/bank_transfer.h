// The bank-account transfer: the opening balances of ordinary accounts, the open deposits and loans with their
// logs, the exchange-difference closing, the records of the new year with the reference seed, and the bank
// module's check of every account; an earlier run's rows are replaced.
#pragma once

#include "transfer/base/target_company.h"

#include "platform/date_time.h"

#include <QString>
#include <optional>
#include <set>

namespace data {
class TXQuery;
}

namespace transfer {

struct BankTransferOptions {
    platform::TDateTime baseDate;
    platform::TDateTime transferDate;
    // The date of the revaluation rates.
    platform::TDateTime rateDate;
    // The range of account codes; an empty bound is no bound.
    QString codeFrom;
    QString codeTo;
    bool byProject = false;
    // Written on every balance row without a project breakdown.
    QString projectCode;
    // New-year movements get the transfer date.
    bool oldRowsOnTransferDate = false;
    // Revalue carried movements and book exchange-difference rows.
    bool closeExchangeDifferences = true;
};

class BankTransfer {
public:
    BankTransfer(const TargetCompany& target, BankTransferOptions options, Progress progress, ErrorLog errors);

    // A failure after the deletion is logged and ends the run; what was written stays.
    void Run();

private:
    // One account of the deposit and loan query.
    struct Account {
        QString code;
        int branch = 0;
        int type = 0;
        int currency = 0;
        double balance = 0;
    };

    bool DeleteEarlierRun();
    void WriteOpeningBalances();
    void CheckAccounts();

    // Open deposits and loans.
    void TransferOpenDepositsAndLoans();
    std::optional<QString> CopyMovement(const Account& account, const data::TXQuery& movement, bool payment,
                                        const QString& loanRef);
    void CopyInterestAccruals(const Account& account);
    QString HedefAnaparaReferansi(const QString& code, int branch, int type);
    void CopyReferenceRows(const QString& newRef, const QString& oldRef, const QString& sourcePrefix);

    // The records of the new year and the reference seed.
    void CopyNewYearRecords();
    void WriteReferenceSeed();
    QString SonReferansNo();

    void CloseExchangeDifferences();

    // The rate of a currency on the rate date; none without a rate.
    std::optional<double> Kur_Bul(int currency);
    // A local amount from a rate; without one the source's local amount, logged for the account.
    double LocalAmount(const QString& account, int currency, double foreign, double sourceLocal);
    QString Range(const QString& column) const;
    // " AND column NOT IN (...)" over the values, in groups that every server accepts.
    static QString NotIn(const QString& column, const QStringList& values);
    QString Date(platform::TDateTime date) const;
    QString Unreversed() const;
    bool ProjectTracking() const;
    double RoundAmount(double value) const;
    double RoundForeign(double value) const;
    void Execute(const QString& sql);
    void Show(const QString& text) const;

    const TargetCompany& target_;
    BankTransferOptions options_;
    Progress progress_;
    ErrorLog errors_;
    // The target holds log rows of its own: copied references are renumbered.
    bool renumber_ = false;
    int amountDecimals_ = 2;
    int foreignDecimals_ = 2;
    // Accounts carried without a rate: they get no exchange-difference row.
    std::set<QString> withoutRate_;
    // What the deposits and loans carried already (source keys), which the new year's records leave out.
    std::set<qint64> carriedMovements_;
    std::set<QString> carriedLogKeys_;
};

} // namespace transfer
