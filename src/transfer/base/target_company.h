// The transfer's target company: the check of a typed name against the system database's company list, and
// what a transfer body does with an accepted target (its table names, queries on its login, its triggers).
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace data {
class TXQuery;
}

namespace transfer {

// Writes one entry into the transfer's error log.
using ErrorLog = std::function<void(const QString&)>;
// Shows a progress text in place of the one before.
using Progress = std::function<void(const QString&)>;

// A company found in the system database's company list; only such a name reaches SQL as a database name.
class TargetCompany {
public:
    // The company of that name when the company list has it (the current company included), else nothing.
    static std::optional<TargetCompany> Listed(const QString& name);
    const QString& Name() const { return name_; }
    // A table of the target company, qualified with its database.
    QString KarsiSirket(const QString& TblName) const;
    // The qualifying prefix alone, to which a table name is appended.
    QString Prefix() const { return KarsiSirket({}); }
    // Points Q at the target's login; rows it inserts keep the business-unit and branch codes they are given.
    void TargetQAyarla(data::TXQuery& Q) const;
    // Switches trigger TrgN of table TblN in the target off (Disabled) or on, on the session's login (so inside a
    // transaction that the transfer holds over the target). Switching on also rebuilds the
    // kept totals of TblN (RebuildKeptTotals), so that what was written meanwhile counts. True on success and when
    // the trigger does not exist; a failure goes to the error log and gives false.
    bool AlterTrg(const QString& TrgN, const QString& TblN, bool Disabled, const ErrorLog& HataYaz) const;

private:
    friend struct TargetCheck;
    explicit TargetCompany(QString name) : name_(std::move(name)) {}
    QString name_;
};

// Computes the kept totals of a movement table (TBLSTHAR, TBLCAHAR, TBLBNKHESTRA, TBLMUHFIS) again wherever they
// differ from its rows, in the database of Q's login or the one that Prefix (as TargetCompany::Prefix) names: its
// triggers were off, so they missed what was written meanwhile. It costs one grouped pass over the table. Other
// tables, and a company without the company scripts' procedure, are left alone; on SQL Server only.
void RebuildKeptTotals(data::TXQuery& Q, const QString& TblN, const QString& Prefix = {});

// The result of checking a typed target: the text the edit shows afterwards and what to tell the user.
struct TargetCheck {
    // Trims and upper-cases Typed; refuses the current company (message 495) and, when Required, a name the
    // company list lacks (the name and message 128), both times with Previous restored. A listed name is
    // recorded as the current company's transfer target.
    static TargetCheck Run(const QString& Typed, const QString& Previous, bool Required);

    QString text;
    bool accepted = true;
    // The name was found and recorded as the transfer target.
    bool recorded = false;
    // The progress text to show, empty when there is none.
    QString info;
    // Set when accepted.
    std::optional<TargetCompany> target;
};

} // namespace transfer
