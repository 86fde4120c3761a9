// The customer transfer against one plain SQLite grouped sum over the same movements: in balance mode at most 10
// times as long, by account type (aging) at most 20 times, and ten times the data at most 12 times as long as
// the smaller run. Prints the times and ratios; exits 1 when one is above its limit. The aging with sub-accounts,
// which goes customer by customer, is printed beside them with no limit.
// Usage: bench_customer_transfer [customers [movements per customer]]
#include "transfer/accounts/customer_transfer.h"
#include "app/company_setup.h"
#include "core/process_parameters.h"
#include "core/session_binding.h"
#include "erp/erp_session.h"
#include "erp/session_services.h"
#include "family/connection_library.h"
#include "family/family.h"
#include "platform/db/driver.h"
#include "platform/settings_store.h"
#include "transfer/base/target_company.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The three limits are ratios, not seconds, and a value equal to its limit still passes. The first
// two compare a transfer with the plain sum of the same run; the third compares the large run with
// the small one.
constexpr double BalanceLimit = 10.0;
constexpr double AgingLimit = 20.0;
constexpr double GrowthLimit = 12.0;
constexpr int DefaultCustomers = 2000;
constexpr int DefaultMovements = 50;
constexpr int RowsPerStatement = 500;

using platform::TDateTime;

// A source company of that many customers, each with its movements over the year, and an empty target.
class Companies {
public:
    // The order matters: the settings folder is set before anything connects, both companies are
    // created while the connection names no database, and KAYNAK is named only for filling. The
    // session comes last, once the connection library and session services are installed, and
    // stays owned here while the rest of the program reaches it through SetCurrentG_V.
    Companies(int customers, int movements)
    {
        platform::SetMachineSettingsFolder(settings_.path());
        platform::db::ConnectionSettings connection;
        connection.driver = QStringLiteral("embedded");
        connection.dataFolder = data_.path();
        app::CreateCompany(*platform::db::Connect(connection), QStringLiteral("KAYNAK"), 2024,
                           QStringLiteral("YONETICI"), 0);
        app::CreateCompany(*platform::db::Connect(connection), QStringLiteral("HEDEF"), 2025,
                           QStringLiteral("YONETICI"), 0);
        connection.database = QStringLiteral("KAYNAK");
        Fill(*platform::db::Connect(connection), customers, movements);
        family::InstallConnectionLibrary({QStringLiteral("embedded"), data_.path(), {}});
        erp::InstallSessionServices();
        session_ = core::TBasisClass::Create<erp::TG_VClass>(core::TVorelkProgram::npProf);
        session_->SetDataBaseName(QStringLiteral("KAYNAK"));
        session_->SetSirketYili(2024);
        session_->SetVorelk_Sube(0);
        session_->SetMerkezMi(true);
        session_->SetAdminMi(true);
        session_->SetVorelk_Modul(24);
        core::SetCurrentG_V(session_.get());
    }
    ~Companies()
    {
        // The current session is cleared before the object is freed, so the global pointer never
        // refers to a destroyed session. The temporary folders go after this body, as members.
        core::SetCurrentG_V(nullptr);
        session_.reset();
        platform::SetMachineSettingsFolder(QString());
    }
    // The file name repeats the database name given to CreateCompany, so the two must change
    // together.
    QString SourceFile() const { return data_.filePath(QStringLiteral("KAYNAK.db")); }

private:
    // Half the customers are kept by open items; invoices and payments alternate through the year.
    static void Fill(platform::db::Connection& connection, int customers, int movements)
    {
        QStringList cards;
        for (int customer = 0; customer < customers; ++customer) {
            cards << QStringLiteral("('C%1', '%2')")
                         .arg(customer)
                         .arg(customer % 2 ? QLatin1Char('K') : QLatin1Char('B'));
            // A batch is sent when full or at the last customer, so no remainder is left after the
            // loop: 2000 customers make four inserts of 500, and 200 make one.
            if (cards.size() == RowsPerStatement || customer + 1 == customers) {
                connection.Run(QStringLiteral("INSERT INTO TBLCASABIT (CARI_KOD, HESAPTUTMASEKLI) VALUES ") +
                               cards.join(QLatin1Char(',')));
                cards.clear();
            }
        }
        QStringList rows;
        for (int customer = 0; customer < customers; ++customer)
            for (int index = 0; index < movements; ++index) {
                // Multiplying before dividing spreads the movements in whole days: of 50, index 1
                // falls on day 7 and index 49 on day 357.
                const int day = index * 365 / movements;
                // Every fifth movement is moved 370 days on, past the transfer's base date: of 50,
                // index 4 goes from day 29 to day 399, which is 3 February 2025. The plain sum has
                // no date condition and counts these too.
                const TDateTime date = TDateTime::FromDate(2024, 1, 1).AddDays(day + (index % 5 == 4 ? 370 : 0));
                // Two invoices come before each payment. Indexes 0, 1 and 2 give debits of 100 and
                // 101 and a credit of 150, leaving 51, so a customer's balance stays above zero.
                const bool payment = index % 3 == 2;
                rows << QStringLiteral("('C%1', '%2', '%3', %4, %5)")
                            .arg(customer)
                            .arg(date.ToQDate().toString(QStringLiteral("yyyy-MM-dd")),
                                 date.AddDays(30).ToQDate().toString(QStringLiteral("yyyy-MM-dd")))
                            .arg(payment ? 0 : 100 + index)
                            .arg(payment ? 150 : 0);
                if (rows.size() == RowsPerStatement) {
                    connection.Run(QStringLiteral("INSERT INTO TBLCAHAR (CARI_KOD, TARIH, VADE_TARIHI, BORC, ALACAK) "
                                                  "VALUES ") +
                                   rows.join(QLatin1Char(',')));
                    rows.clear();
                }
            }
        // Sends the rows left from the last partial batch. The check is needed because 100,000
        // rows divide evenly into 200 inserts, and VALUES with no rows after it is not valid SQL.
        if (!rows.isEmpty())
            connection.Run(QStringLiteral("INSERT INTO TBLCAHAR (CARI_KOD, TARIH, VADE_TARIHI, BORC, ALACAK) VALUES ") +
                           rows.join(QLatin1Char(',')));
    }

    QTemporaryDir settings_;
    QTemporaryDir data_;
    std::unique_ptr<erp::TG_VClass> session_;
};

// The text collation that the embedded server's tables name, here as a plain byte order.
int CompareBytes(void*, int leftLength, const void* left, int rightLength, const void* right)
{
    // Only the shared length is compared, then the shorter text sorts first: "C1" against "C10"
    // ties on two bytes and returns -1.
    const int common = std::min(leftLength, rightLength);
    const int order = std::memcmp(left, right, static_cast<std::size_t>(common));
    return order != 0 ? order : leftLength - rightLength;
}

// One grouped sum over the movements, straight on the source's SQLite file.
double PlainGroupedSum(const QString& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
        std::exit(2);
    }
    // SQLite looks up a column's collation when it prepares the grouping, so it must be registered
    // on this connection before the statement is prepared.
    sqlite3_create_collation(db, "TSQLTEXT", SQLITE_UTF8, nullptr, CompareBytes);
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT CARI_KOD, SUM(BORC - ALACAK) FROM TBLCAHAR GROUP BY CARI_KOD", -1, &statement,
                           nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    // Adding up the sums reads each group's row within the timed part, and the total also shows
    // whether there was anything to sum.
    double total = 0;
    while (sqlite3_step(statement) == SQLITE_ROW)
        total += sqlite3_column_double(statement, 1);
    sqlite3_finalize(statement);
    const double seconds = timer.nsecsElapsed() / 1e9;
    sqlite3_close(db);
    if (total == 0)
        std::printf("no movements\n");
    return seconds;
}

// Runs one transfer from the current session's company into HEDEF, so a Companies object must be
// alive. Finding the target and setting the options are not timed; building the transfer and
// running it are.
double TransferSeconds(bool byAccountType, bool withSubAccounts = false)
{
    const auto target = transfer::TargetCheck::Run(QStringLiteral("HEDEF"), {}, true).target;
    if (!target) {
        std::fprintf(stderr, "no target company\n");
        std::exit(2);
    }
    transfer::CustomerTransferOptions options;
    options.baseDate = TDateTime::FromDate(2024, 12, 31);
    options.transferDate = TDateTime::FromDate(2025, 1, 1);
    options.currencyDate = options.baseDate;
    options.byAccountType = byAccountType;
    options.withSubAccounts = withSubAccounts;
    // Errors are counted and their texts dropped; they are printed but neither stop the benchmark
    // nor change its exit code.
    int errors = 0;
    QElapsedTimer timer;
    timer.start();
    transfer::CustomerTransfer(*target, options, {}, [&](const QString&) { ++errors; }).Run();
    if (errors)
        std::printf("%d errors\n", errors);
    return timer.nsecsElapsed() / 1e9;
}

// Seconds of one run for each way of summing; the last two are 0.0 when skipAging is set.
struct Times {
    double plain;
    double balance;
    double aging;
    double bySubAccounts;
};

bool skipAging = false;

// Each call builds its own pair of companies, which lives until the last transfer ends, so the
// small and large runs share no data. The plain sum reads the source file before the first
// transfer starts.
Times Measure(int customers, int movements)
{
    const Companies companies(customers, movements);
    const double plain = PlainGroupedSum(companies.SourceFile());
    const double balance = TransferSeconds(false);
    const double aging = skipAging ? 0.0 : TransferSeconds(true);
    return {plain, balance, aging, skipAging ? 0.0 : TransferSeconds(true, true)};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    family::RegisterFamily();
    core::SetProcessParameters({});
    const int customers = argc > 1 ? std::atoi(argv[1]) : DefaultCustomers;
    const int movements = argc > 2 ? std::atoi(argv[2]) : DefaultMovements;
    // Read before the first Measure, which depends on it. The option counts only as the third
    // argument, after both numbers.
    skipAging = argc > 3 && QByteArray(argv[3]) == "--balances";
    // Integer division makes the runs exactly ten times apart only for a multiple of ten: 2000
    // gives 200, and so does 2005.
    const Times small = Measure(customers / 10, movements);
    const Times large = Measure(customers, movements);
    bool within = true;
    // One failed check keeps the result false, yet the later ratios are still computed and
    // printed.
    const auto check = [&](const char* what, double value, double limit) {
        within = within && value <= limit;
        std::printf("%-32s %8.2f (limit %.0f)\n", what, value, limit);
    };
    std::printf("%d customers, %d movements: plain %.3f s, balances %.2f s, aging %.2f s\n", customers,
                customers * movements, large.plain, large.balance, large.aging);
    check("balances / plain grouped sum", large.balance / large.plain, BalanceLimit);
    check("aging / plain grouped sum", large.aging / large.plain, AgingLimit);
    check("balances, ten times the data", large.balance / small.balance, GrowthLimit);
    check("aging, ten times the data", large.aging / small.aging, GrowthLimit);
    // Printed directly rather than through check, so this ratio cannot affect the exit code.
    std::printf("%-32s %8.2f (%.2f s)\n", "aging by customer / plain", large.bySubAccounts / large.plain,
                large.bySubAccounts);
    return within ? 0 : 1;
}
