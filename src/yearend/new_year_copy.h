// The new-year copy: the next year's company made as a copy of the current one (or, in the same-company mode,
// the current company kept under its name after a backup company took the old year), then emptied, reseeded,
// reset and switched back on.
#pragma once

#include "platform/date_time.h"
#include "transfer/base/run_protocol.h"
#include "transfer/base/target_company.h"

#include <QString>
#include <functional>
#include <optional>

namespace yearend {

enum class HazirlikOpr {
    DefaultPalso, // copy into a new company
    YedekSirket,  // same-company mode, first run: the current company copied into the backup company
    PalsoSirket   // same-company mode, second run: the current company becomes the new year
};

struct NewYearOptions {
    QString pzvSir;
    QString yil;
    // The dated records follow the fiscal year's first month.
    bool maliAy = false;
    // Rounding kinds of sales and purchase prices when redenominating: 0 normal, 1 down, 2 up, 3 none.
    short satisYuv = 0;
    short alisYuv = 0;
    bool ytlDizayn = false;
    // Keep the previous year's price lists (only offered from version 9.0.18).
    bool stokFiyat = false;
    // The backup folder on SQL Server; empty for the server's own.
    QString backupFolder;
    bool sameCompany = false;
    QString yedekSir;
    // The transfer target stored for the current company.
    QString storedTarget;
    // The current company and its year: the year closed must be that year (0: not known, not checked).
    QString sourceCompany;
    int sourceYear = 0;
};

// The edits that a refused check puts the focus on.
enum class NewYearField { PzvSir, Yil, YedekSir };

class NewYearCopy {
public:
    struct Callbacks {
        transfer::Progress progress;
        transfer::ErrorLog hataYaz;
        // A Yes/No question; true for Yes.
        std::function<bool(const QString&)> ask;
        std::function<void(NewYearField)> focus;
        // Runs one body under the run protocol, which clears the error log first, and says how it ended.
        std::function<transfer::RunEnd(const std::function<void()>& body)> processProc;
        // Whether the error log holds a line now.
        std::function<bool()> hasErrors;
        // On Oracle: the folder the backup goes to, chosen by the user; empty when none was chosen.
        std::function<QString(const QString& caption)> chooseFolder;
    };

    NewYearCopy(NewYearOptions options, Callbacks callbacks);

    // OK: checks and confirmations, then one run, or in the same-company mode the backup run and, only when it
    // ended with an empty error log, the run that turns the current company into the new year.
    void OkBtnClick();
    // One run's body; raises the abort when errors were logged.
    void ProcessBody(HazirlikOpr operation, bool createDB);

    // The last day before the new year: 31 December of Yil, or the day before the fiscal year's first month.
    static platform::TDateTime TransferDate(int year, bool maliAy, QString* fiscalStart = nullptr);

private:
    friend class YearEmptying;
    friend class YearResets;

    void LogTableMove();
    void CheckOracleSettings();
    bool CopyBody();
    bool CreateCompany();
    void UpdateCompanyList();
    void RestoreLogging();
    bool SourceLogs() const;
    void Log(const QString& text);
    bool Errors() const { return errorCount_ > 0; }

    NewYearOptions options_;
    Callbacks callbacks_;
    HazirlikOpr operation_ = HazirlikOpr::DefaultPalso;
    bool createDB_ = true;
    QString newCompany_;
    QString source_;
    QString fiscalStart_ = QStringLiteral("1");
    platform::TDateTime pzvTar_;
    int year_ = 0;
    int errorCount_ = 0;
    std::optional<transfer::TargetCompany> target_;
};

} // namespace yearend
