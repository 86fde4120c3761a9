// The year end at scale: closing ledgers of 200,000 and 1,000,000 lines over 2,000 accounts, each against one plain
// SQLite grouped sum over the same lines, and the new-year copy of a sample company against copying its database
// file. Prints the times and ratios side by side; exits 1 when one is above its limit.
#include "app/company_setup.h"
#include "core/process_parameters.h"
#include "core/session_binding.h"
#include "erp/erp_session.h"
#include "erp/session_services.h"
#include "family/connection_library.h"
#include "family/family.h"
#include "platform/db/driver.h"
#include "platform/settings_store.h"
#include "transfer/base/run_protocol.h"
#include "yearend/closing_voucher.h"
#include "yearend/new_year_copy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cstdio>
#include <span>

namespace {

// The new-year copy may take at most this many times as long as QFile::copy of the same company's
// database file.
constexpr double CopyLimit = 10.0;
// Even, so a line's account and its side have the same parity: A00000 gets only debits and A00001
// only credits, and no account nets to zero. Both ledger sizes are multiples of it, so every
// account gets the same number of lines, 100 in the smaller one.
constexpr int Accounts = 2000;
// The ledgers closed, each with its limit: the larger one must scale no worse than the plain sum.
struct Ledger {
    // Must be a multiple of Batch, as FillLedger writes whole batches only.
    int lines;
    // Highest ratio of closing time to plain sum time that still passes.
    double limit;
};
constexpr Ledger Ledgers[] = {{200000, 4.0}, {1000000, 3.0}};
constexpr int Batch = 1000;

// An empty database name connects without choosing a company, which is how main creates one that
// does not exist yet.
std::unique_ptr<platform::db::Connection> Connect(const QString& folder, const QString& database)
{
    platform::db::ConnectionSettings settings;
    settings.driver = QStringLiteral("embedded");
    settings.dataFolder = folder;
    settings.database = database;
    return platform::db::Connect(settings);
}

// Line i: account i mod 2000, month i mod 12 + 1, debit on even lines; an amount with cents.
QString LineValues(int i)
{
    return QStringLiteral("(%1, 'B%2', %3, 'A%4', '2024-%5-15', '%6', %7.%8, 0)")
        .arg(i % 12 + 1)
        .arg(i / 30000, 13, 10, QLatin1Char('0'))
        .arg(i % 30000 + 1)
        .arg(i % Accounts, 5, 10, QLatin1Char('0'))
        .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
        .arg(i % 2 ? 2 : 1)
        .arg(i % 997 + 1)
        .arg(i % 100, 2, 10, QLatin1Char('0'));
}

void FillLedger(platform::db::Connection& company, int lines)
{
    // Leaves only the lines generated here to be closed. TBLMUPLAN is not emptied; the accounts
    // below are added to it.
    company.Run(QStringLiteral("DELETE FROM TBLMUHFIS; DELETE FROM TBLMUPLANSUBE; DELETE FROM TBLMUHMAS;"));
    QStringList accounts;
    for (int a = 0; a < Accounts; ++a)
        accounts << QStringLiteral("('A%1', 'Hesap %1', 'M')").arg(a, 5, 10, QLatin1Char('0'));
    // The account codes must have the same form as in LineValues, an A and five digits, or the
    // lines would name accounts missing from the plan.
    for (int from = 0; from < Accounts; from += 500)
        company.Run(QStringLiteral("INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ") +
                    accounts.mid(from, 500).join(QLatin1Char(',')));
    // The month totals are built once, after the lines are in.
    company.Run(QStringLiteral("ALTER TABLE TBLMUHFIS DISABLE TRIGGER ZQT_MUHFIS"));
    for (int from = 0; from < lines; from += Batch) {
        QStringList rows;
        for (int i = from; i < from + Batch; ++i)
            rows << LineValues(i);
        company.Run(QStringLiteral("INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, "
                                   "SUBE_KODU) VALUES ") +
                    rows.join(QLatin1Char(',')));
    }
    // As a program that switched the trigger off does when it switches it on again.
    company.Run(QStringLiteral("ALTER TABLE TBLMUHFIS ENABLE TRIGGER ZQT_MUHFIS"));
    company.Run(QStringLiteral("EXEC ZQK_TOPLAMLARI_YENILE 'TBLMUHFIS'"));
}

// The same lines in a plain SQLite file, and the time of one grouped sum over them, opening included.
double PlainGroupedSum(const QString& folder, int lines)
{
    // The line count in the name gives each ledger a file of its own, so CREATE TABLE never meets
    // an existing table. The bytes are kept in a variable because the file is opened twice.
    const QByteArray path = (folder + QStringLiteral("/plain%1.db").arg(lines)).toUtf8();
    sqlite3* db = nullptr;
    sqlite3_open(path.constData(), &db);
    // One transaction around all the inserts; otherwise SQLite would commit each row separately.
    sqlite3_exec(db, "CREATE TABLE F (HES_KOD TEXT, BA TEXT, TUTAR INTEGER); BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO F VALUES (?, ?, ?)", -1, &insert, nullptr);
    for (int i = 0; i < lines; ++i) {
        const QByteArray account = QStringLiteral("A%1").arg(i % Accounts, 5, 10, QLatin1Char('0')).toUtf8();
        // SQLite has to copy the text, since account is gone at the end of each turn; the literals
        // bound next outlive the statement and need no copy.
        sqlite3_bind_text(insert, 1, account.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, i % 2 ? "2" : "1", -1, SQLITE_STATIC);
        sqlite3_bind_int64(insert, 3, (i % 997 + 1) * 100 + i % 100);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    QElapsedTimer timer;
    timer.start();
    // A new connection starts with an empty page cache, so the timed sum does not profit from
    // pages the inserts left in the old one. The system's own file cache may still hold them.
    sqlite3_open(path.constData(), &db);
    sqlite3_stmt* sum = nullptr;
    sqlite3_prepare_v2(db, "SELECT HES_KOD, SUM(CASE WHEN BA = '1' THEN TUTAR ELSE -TUTAR END) FROM F GROUP BY HES_KOD",
                       -1, &sum, nullptr);
    long long rows = 0;
    // SQLite computes groups as it is stepped, so the loop must run to the end for the whole sum
    // to be timed.
    while (sqlite3_step(sum) == SQLITE_ROW)
        ++rows;
    sqlite3_finalize(sum);
    sqlite3_close(db);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (rows != Accounts)
        std::printf("plain sum gave %lld accounts\n", rows);
    return seconds;
}

// Makes a logged-in session on one company the process's current one for as long as the object
// lives. There is a single current session, so two of these must not overlap; main gives each its
// own block.
class Session {
public:
    Session(const QString& folder, const QString& company)
    {
        family::InstallConnectionLibrary({QStringLiteral("embedded"), folder, {}});
        erp::InstallSessionServices();
        session_ = core::TBasisClass::Create<erp::TG_VClass>(core::TVorelkProgram::npProf);
        session_->SetDataBaseName(company);
        session_->SetSirketYili(2024);
        session_->SetVorelk_Sube(0);
        session_->SetVorelk_User(1);
        session_->SetVorelk_User_Name(QStringLiteral("YONETICI"));
        session_->SetAdminMi(true);
        session_->SetMerkezMi(true);
        session_->SetVorelk_Modul(24);
        session_->OnayliVer().SetMajor(9);
        session_->OnayliVer().SetMinor(0);
        session_->OnayliVer().SetRelease(25);
        // Passes a plain pointer; session_ remains the owner.
        core::SetCurrentG_V(session_.get());
    }
    ~Session()
    {
        // Cleared before the object is destroyed, so the current session never points to a deleted
        // one.
        core::SetCurrentG_V(nullptr);
        session_.reset();
    }

private:
    std::unique_ptr<erp::TG_VClass> session_;
};

// Prints one measurement and tells whether it passes; a ratio equal to the limit does, as 8 s
// against 2 s with limit 4.
bool Report(const char* what, double ours, double plain, double limit)
{
    const double ratio = ours / plain;
    std::printf("%-20s %8.2f s, reference %8.3f s, ratio %.2f (limit %.0f)\n", what, ours, plain, ratio, limit);
    return ratio <= limit;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    family::RegisterFamily();
    core::SetProcessParameters({});
    QTemporaryDir settings;
    QTemporaryDir data;
    platform::SetMachineSettingsFolder(settings.path());
    // Arguments: the sample company's scale for the copy, and "copy" to measure the copy alone.
    const int scale = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 20;
    // Recognised only as the second argument, so a scale must come before it, as in "20 copy".
    const bool copyOnly = argc > 2 && QString::fromLatin1(argv[2]) == QLatin1String("copy");

    bool within = true;
    // With "copy" the span is empty and no ledger is built or closed.
    for (const Ledger& ledger : copyOnly ? std::span<const Ledger>() : std::span<const Ledger>(Ledgers)) {
        const QString company = QStringLiteral("DEFTER%1").arg(ledger.lines);
        // The temporary connection closes at the end of the statement, before FillLedger opens its
        // own to the new company.
        app::CreateCompany(*Connect(data.path(), {}), company, 2024, QStringLiteral("YONETICI"));
        FillLedger(*Connect(data.path(), company), ledger.lines);
        const double plain = PlainGroupedSum(data.path(), ledger.lines);
        QElapsedTimer timer;
        // Started before the session is made and read after its block ends, so login and teardown
        // count as part of the closing.
        timer.start();
        {
            const Session session(data.path(), company);
            yearend::ClosingOptions options;
            options.kapTar = platform::TDateTime::FromDate(2024, 12, 31);
            int errors = 0;
            // Logged errors are counted and printed but do not change the exit code.
            yearend::ClosingVoucher(options, {}, [&](const QString&) { ++errors; }).Run();
            if (errors)
                std::printf("closing logged %d errors\n", errors);
        }
        const double ours = timer.nsecsElapsed() / 1e9;
        // Counts the December lines of vouchers whose header has type K. FillLedger empties
        // TBLMUHMAS and inserts no headers, so its own lines stay out. Runs after the time is
        // taken.
        const auto written = Connect(data.path(), company)
                                 ->Run(QStringLiteral("SELECT COUNT(*) FROM TBLMUHFIS WHERE AY_KODU = 12 AND "
                                                      "FISNO IN (SELECT MAS_FISNO FROM TBLMUHMAS WHERE FISTIP = 'K')"));
        const QByteArray label = QStringLiteral("closing %1k lines").arg(ledger.lines / 1000).toUtf8();
        // Report stands on the left of && so that it still prints when an earlier ratio has
        // failed.
        within = Report(label.constData(), ours, plain, ledger.limit) && within;
        std::printf("%-16s %8s   %s lines written for %d accounts\n", "", "",
                    written.LastRowSet()->rows.front().front().ToString().toUtf8().constData(), Accounts);
    }
    {
        app::CreateCompany(*Connect(data.path(), {}), QStringLiteral("ORNEK"), 2024, QStringLiteral("YONETICI"), scale);
        QElapsedTimer copyTimer;
        copyTimer.start();
        QFile::copy(data.path() + QStringLiteral("/ORNEK.db"), data.path() + QStringLiteral("/KOPYA.bin"));
        const double plain = copyTimer.nsecsElapsed() / 1e9;
        QElapsedTimer timer;
        timer.start();
        // Its creation is timed, but unlike in the closings its teardown is not: it lives until
        // the end of the block, after the time is read.
        const Session session(data.path(), QStringLiteral("ORNEK"));
        yearend::NewYearOptions options;
        options.pzvSir = QStringLiteral("YENI");
        options.yil = QStringLiteral("2024");
        int errors = 0;
        yearend::NewYearCopy::Callbacks callbacks;
        callbacks.hataYaz = [&](const QString&) { ++errors; };
        // Answers yes to every question, so the copy runs without a user.
        callbacks.ask = [](const QString&) { return true; };
        yearend::NewYearCopy copy(options, callbacks);
        copy.ProcessBody(yearend::HazirlikOpr::DefaultPalso, true);
        const double ours = timer.nsecsElapsed() / 1e9;
        if (errors)
            std::printf("new-year copy logged %d errors\n", errors);
        std::printf("sample scale %d, database file %lld bytes\n", scale,
                    static_cast<long long>(QFile(data.path() + QStringLiteral("/ORNEK.db")).size()));
        within = Report("new-year copy", ours, plain, CopyLimit) && within;
    }
    // Resets the folder while the temporary directory still exists; settings is removed when main
    // returns.
    platform::SetMachineSettingsFolder(QString());
    return within ? 0 : 1;
}
