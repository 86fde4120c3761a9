// The customer-account transfer: opening rows of every selected customer in the target's customer movements,
// as balances or as open items by the account's keeping method, marked so that a rerun replaces them.
#pragma once

#include "transfer/accounts/aging.h"
#include "transfer/base/target_company.h"

#include "platform/date_time.h"
#include "platform/variant.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace data {
class TXQuery;
}

namespace transfer {

// The states of the form's options; a disabled option counts with its state.
struct CustomerTransferOptions {
    // Open items by the account's keeping method instead of balances.
    bool byAccountType = false;
    platform::TDateTime baseDate;
    platform::TDateTime transferDate;
    // The date of the revaluation rates.
    platform::TDateTime currencyDate;
    bool copyMasters = false;
    // Balance mode: the last balance of all movements instead of the balance up to the base date.
    bool lastBalance = false;
    bool projectBreakdown = true;
    bool projectBreakdownShown = true;
    // Written on every balance row when there is no project breakdown.
    QString projectCode;
    bool bySalesperson = false;
    bool salespersonEnabled = false;
    bool averageDueDate = false;
    bool withPoints = false;
    // Rows up to the base date get the transfer date.
    bool oldRowsOnTransferDate = false;
    bool oldRowsOptionEnabled = false;
    // Aging by due date instead of record date.
    bool byDueDate = false;
    // 0 none, 1 in the company currency, 2 in each movement's currency.
    int currencyAging = 0;
    bool currencyAgingEnabled = false;
    // A currency item's local amount by the transfer currency date's rate instead of the movement's own.
    bool revalueAtCurrencyDate = false;
    bool projectAging = false;
    // Sub-accounts (types 1, 2 and 4) with their main account.
    bool withSubAccounts = false;
    // Revalue each currency movement directly, with no exchange-difference rows.
    bool noExchangeDifferences = false;
    // A condition on CASABIT columns from the restriction editor; empty for all customers.
    QString restriction;
};

class CustomerTransfer {
public:
    CustomerTransfer(const TargetCompany& target, CustomerTransferOptions options, Progress progress, ErrorLog errors);
    ~CustomerTransfer();

    void Run();

private:
    struct Customer {
        QString code;
        QChar keeping;
        bool foreign = false;
        int currency = 0;
        // The single currency of a foreign "K" account; 0 for none.
        int singleCurrency = 0;
        QString salesperson;
    };
    enum class Path { Balance, LastBalance, OpenMovements, Aging, SingleCurrency };
    // A row built on the row query and kept to be written with the others: its edited fields by index.
    struct KeptRow {
        QString customer;
        std::vector<std::pair<int, platform::Variant>> values;
    };
    // What the row builder takes from the movement a row stands for.
    struct RowSource {
        platform::TDateTime tarih;
        QString hareketTuru;
        QString entRefKey;
        int subeKodu = 0;
    };

    Path PathOf(const Customer& customer) const;
    // The customers of the run, as a condition on CASABIT.
    QString ListCondition() const;
    std::vector<Customer> Customers();
    std::set<QString> SubAccountsOf(const QString& code);
    bool DeleteEarlierRun();
    void TransferCustomer(const Customer& customer);

    // Balance mode.
    // The balance mode for every selected customer at once.
    void WriteAllBalances();
    // Accounts is a condition on CARI_KOD; Foreign groups by currency too.
    void WriteBalance(const QString& accounts, bool foreign, std::optional<platform::TDateTime> lastDate);
    void WriteAverageDueDate(const Customer& customer);
    // Accounts is a condition on CAHAR (and Joined, a table beside it); Order, when given, orders the copies.
    void CopyLaterMovements(const QString& accounts, const QString& joined = {}, const QString& order = {});
    // The later movements of every customer aged one by one (and of its sub-accounts) in one statement, customer
    // after customer.
    void CopyLaterMovementsOfAged();

    // By account type.
    void TransferOpenMovements(const Customer& customer);
    void WriteExchangeDifferences(const Customer& customer);
    void TransferAgedItems(const Customer& customer);
    // Whether the options let the accounts kept by open items in local currency be aged together.
    bool AgedTogether() const;
    // Ages those accounts from one read of their movements and writes their items in batches; the codes done.
    std::set<QString> TransferAgedItemsTogether(const std::vector<Customer>& customers);
    // The remaining amounts of the local-currency accounts kept by movements, with one statement; the codes done.
    std::set<QString> TransferOpenMovementsTogether(const std::vector<Customer>& customers);
    void TransferSingleCurrencyItems(const Customer& customer);
    void StartRow(const Customer& customer, QChar movementType, const QString& code, platform::TDateTime movementDate,
                  platform::TDateTime newDate, const RowSource* source);
    void WriteItem(const Customer& customer, const TYaslandirmaKalemi& item, QChar side, bool withSubAccounts);
    void Redenominate();
    // Keeps the row built on the row query, unless it has no amount.
    void PostRow(const Customer& customer);
    // Writes the kept rows in the order kept, set-based through the row query; one by one, each refusal logged,
    // when the server refuses the set.
    void WriteKeptRows();
    void PostNow(const QString& customer);
    double PalsoKuru(const Customer& customer, int currency);
    std::optional<RowSource> FirstLaterMovement(const Customer& customer, bool withSubAccounts);
    double BalanceUpToBase(const Customer& customer, bool withSubAccounts, bool branchCondition);

    // SQL pieces.
    QString SubAccountMovements(const QString& code) const;
    QString BranchCondition() const;
    bool OldRowsOnTransferDate() const;
    bool ProjectGrouped() const;
    bool CurrencyAgingInForce(const Customer& customer) const;
    int AgingCurrency(const Customer& customer) const;
    void ExecuteOnSource(const QString& sql);

    const TargetCompany& target_;
    CustomerTransferOptions options_;
    Progress progress_;
    ErrorLog errors_;
    bool projectTracking_ = false;
    bool branchAging_ = false;
    std::unique_ptr<data::TXQuery> targetRows_;
    std::optional<RowSource> rowSource_;
    std::vector<KeptRow> kept_;
    // What follows a customer's kept rows and reads or comes after them (its later movements, its exchange
    // differences), run in the customers' order once they are written.
    std::vector<std::function<void()>> afterKept_;
    // The customers aged one by one, in their order.
    std::vector<QString> aged_;
    std::map<int, std::optional<double>> rates_;
};

} // namespace transfer
