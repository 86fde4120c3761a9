// The transfer of open orders, and of open offers and requests, into the next year's company: headers with their
// extra fields and due dates, open lines with what is still open, and the rows that hang on the lines.
#pragma once

#include "platform/date_time.h"
#include "transfer/base/target_company.h"

#include <QStringList>
#include <functional>

namespace transfer::accounts {

// Asks the user a yes/no question; true for Yes.
using Question = std::function<bool(const QString&)>;

// The order kinds a run of the order transfer carries.
enum class OrderKinds { All, Customer, Supplier };

// The two sets of tables the copy runs over.
enum class OrderDocuments { Orders, Offers };

struct OrderTransferOptions {
    OrderDocuments documents = OrderDocuments::Orders;
    platform::TDateTime baseDate;
    // Orders only; offers carry all their kinds.
    OrderKinds kinds = OrderKinds::All;
    // The head office's split documents (branch -1) are carried too.
    bool splitDocuments = false;
};

// The texts of the order kinds' choice, in the order of OrderKinds.
QStringList OrderKindTexts();

// Copies the open documents into the target. A target that already holds headers up to the base date asks
// first; a No writes nothing. Rows already in the target are never inserted again, and the updates after the
// line copy touch only the lines this run inserted. A failing statement raises; earlier steps stay written.
class OrderTransfer {
public:
    OrderTransfer(const OrderTransferOptions& options, const TargetCompany& target, Progress progress, Question ask);
    void Run();

    // The names and messages of one set of tables.
    struct Tables;

private:
    bool AskBeforeSecondRun();
    void CopyHeaders();
    void CopyHeaderRows();
    void CopyLines();
    void CopyLineRows();
    void RelinkLines();
    void WriteDepotTransferBalances();
    void WriteOpenQuantities();
    void WriteHeaderTotals();
    void RestoreLineLinks();

    void Show(int message) const;
    void Execute(const QString& sql) const;
    int MaxKey(const QString& table) const;
    bool DepotTransfersSeparate() const;
    // A table or view of the target by its own name, and a table of the target by its short name.
    QString Target(const QString& table) const;
    QString TargetTable(const QString& name) const;
    QString Branch(const QString& alias) const;
    QString Kinds(const QString& column) const;
    QString LineRowKinds(const QString& column) const;
    QString NewLines(const QString& alias) const;

    const OrderTransferOptions options_;
    const Tables& tables_;
    const TargetCompany& target_;
    Progress progress_;
    Question ask_;
    QString baseDate_;
    // The largest line key and relation key of the target before the line copy.
    int linesBefore_ = 0;
    int relationsBefore_ = 0;
};

} // namespace transfer::accounts
