// The new-year copy's emptying of the new company: triggers and keys out of the way, transaction tables
// emptied, dated records up to the transfer date deleted, identities and sequences reseeded, all switched back.
#pragma once

#include "yearend/year_tables.h"

#include <QString>

namespace yearend {

class NewYearCopy;

class YearEmptying {
public:
    explicit YearEmptying(NewYearCopy& copy) : copy_(copy) {}

    // The twelve triggers off; a refusal switches those already off on again and gives false.
    bool TriggersOff();
    // Switches the twelve triggers on when it goes, unless Finish did it (and raised on a refusal).
    class TriggersOn {
    public:
        explicit TriggersOn(YearEmptying& emptying) : emptying_(&emptying) {}
        TriggersOn(TriggersOn&& other) noexcept : emptying_(other.emptying_) { other.emptying_ = nullptr; }
        TriggersOn(const TriggersOn&) = delete;
        TriggersOn& operator=(const TriggersOn&) = delete;
        ~TriggersOn();
        void Finish();

    private:
        YearEmptying* emptying_;
    };
    TriggersOn TriggersOnAtExit() { return TriggersOn(*this); }

    // Steps between the triggers: before-procedure, keys, emptying, dated deletions, reseeding, after-procedure.
    void Run();
    // The record-logging triggers of every table the copy touched, when the source company logs.
    void LogTriggersOn(bool sourceLogs);

    // One trigger on (Index 0) or off (1); with Report a failure is logged and the user may go on.
    bool SwitchTrigger(const TTrgTablo& entry, int index, bool report);
    void LogTriggerOff(const QString& table);
    void LogTriggerOn(const QString& table);
    // Oracle: a table's primary and foreign keys, and the keys that refer to it.
    static void SwitchConstraints(const QString& owner, const QString& table, bool on);
    // Oracle: the owner's invalid objects compiled again.
    static void Recompile(const QString& owner);

private:
    bool SwitchTwelve(int index);
    bool ProcedureExists(const QString& procedure);
    void RunProcedure(const QString& procedure);
    void SaveAndDropForeignKeys();
    void RecreateForeignKeys();
    void EmptyTransactionTables();
    void DeleteDatedRecords();
    QString DatedCondition(const TTarihliTablolar& entry, const QString& table) const;
    void Reseed();
    void ReseedDated(const TTarihliTablolar& entry);
    void RecreateSequence(const QString& sequence, qint64 start);
    QString TableOf(const QString& name) const;

    NewYearCopy& copy_;
};

} // namespace yearend
