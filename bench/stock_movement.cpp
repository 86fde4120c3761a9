// One stock movement posted through the embedded server with its trigger keeping the stock balances, against
// the same row and the same two balance rows (its depot and the depot total) written by prepared statements on
// plain SQLite, side by side in one run; then an update of each movement's quantity, which its trigger keeps by
// difference, against the same row and balance updates on SQLite. Prints the figures and the ratios;
// "--movements N" changes the count.
#include "stock_company.h"

#include "family/family.h"

#include "platform/date_time.h"
#include "platform/variant.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "plain_sqlite.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

// The program runs the same movements through the server and through hand-written SQLite
// statements and sets the times side by side. ServerMicroseconds works inside the fill of a
// StockCompany and also returns the total of the balances; PlainMicroseconds repeats the work on a
// database file of its own. Both derive stock, direction, quantity, price and depot from the loop
// index by the same formulas, so a change to one must be made in the other, and in the expected
// total in main. The exit code depends on that total, not on the speed.
constexpr int Stocks = 100;
constexpr int Depots = 3;

constexpr auto& Exec = bench::PlainExec;

// Microseconds per movement of the plain statements: the row, then its depot's and the total's balances by
// difference.
struct Micros {
    double insert = 0;
    double update = 0;
};

Micros PlainMicroseconds(int movements)
{
    const auto folder = std::filesystem::temp_directory_path() / "stock-movement-plain";
    // A leftover database would make CREATE TABLE fail and would shift the keys, which the update
    // loop below takes to start at 1.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    sqlite3* db = nullptr;
    sqlite3_open((folder / "plain.db").c_str(), &db);
    // Quantities, prices and amounts are integers scaled by 1000000. The primary key of STOKPH is
    // what the upsert below runs into when a balance row already exists.
    Exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
             "CREATE TABLE STHAR (INCKEYNO INTEGER PRIMARY KEY, STOK_KODU TEXT NOT NULL, STHAR_TARIH INTEGER, "
             "STHAR_GCKOD TEXT, STHAR_GCMIK INTEGER, STHAR_NF INTEGER, STHAR_HTUR TEXT, SUBE_KODU INTEGER, "
             "DEPO_KODU INTEGER);"
             "CREATE TABLE STOKPH (SUBE_KODU INTEGER, STOK_KODU TEXT, YAPKOD TEXT, DEPO_KODU INTEGER, "
             "TOP_GIRIS_MIK INTEGER, TOP_CIKIS_MIK INTEGER, TOP_GIRIS_TUT INTEGER, TOP_CIKIS_TUT INTEGER, "
             "PRIMARY KEY (SUBE_KODU, STOK_KODU, YAPKOD, DEPO_KODU));");
    sqlite3_stmt* row = nullptr;
    sqlite3_stmt* balance = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO STHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_HTUR, "
                       "SUBE_KODU, DEPO_KODU) VALUES (?, ?, ?, ?, ?, 'H', 0, ?)",
                       -1, &row, nullptr);
    // The first movement of a stock in a depot inserts its balance row; later ones conflict with
    // it and add their figures, which SQLite offers under the name excluded.
    sqlite3_prepare_v2(db,
                       "INSERT INTO STOKPH VALUES (0, ?, '', ?, ?, ?, ?, ?) ON CONFLICT DO UPDATE SET "
                       "TOP_GIRIS_MIK = TOP_GIRIS_MIK + excluded.TOP_GIRIS_MIK, "
                       "TOP_CIKIS_MIK = TOP_CIKIS_MIK + excluded.TOP_CIKIS_MIK, "
                       "TOP_GIRIS_TUT = TOP_GIRIS_TUT + excluded.TOP_GIRIS_TUT, "
                       "TOP_CIKIS_TUT = TOP_CIKIS_TUT + excluded.TOP_CIKIS_TUT",
                       -1, &balance, nullptr);
    QElapsedTimer timer;
    timer.start();
    // One transaction holds all the movements, as on the server side, so the cost of the commit is
    // spread over them.
    Exec(db, "BEGIN");
    for (int i = 0; i < movements; ++i) {
        const std::string stock = "S" + std::to_string(i % Stocks);
        // Two entries, then one exit. With three depots, direction and depot go together: exits
        // have i % 3 == 2 and so all fall on depot 3.
        const bool entry = i % 3 != 2;
        const std::int64_t quantity = (entry ? 4 : 3) * 1000000LL;
        const std::int64_t price = (5 + i % 7) * 1000000LL;
        // SQLITE_TRANSIENT makes SQLite copy the text, as the string lasts for one pass only; the
        // literals bound below live on and need no copy.
        sqlite3_bind_text(row, 1, stock.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(row, 2, 45000 + i / Stocks);
        sqlite3_bind_text(row, 3, entry ? "G" : "C", -1, SQLITE_STATIC);
        sqlite3_bind_int64(row, 4, quantity);
        sqlite3_bind_int64(row, 5, price);
        sqlite3_bind_int64(row, 6, 1 + i % Depots);
        sqlite3_step(row);
        // A statement must be reset before it can be bound again for the next row.
        sqlite3_reset(row);
        // Depots are numbered from 1, which leaves 0 free for the total over all depots.
        for (const int depot : {1 + i % Depots, 0}) {
            sqlite3_bind_text(balance, 1, stock.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(balance, 2, depot);
            sqlite3_bind_int64(balance, 3, entry ? quantity : 0);
            sqlite3_bind_int64(balance, 4, entry ? 0 : quantity);
            // Both factors carry the scale, so one division takes the extra scale out: 4 units at
            // 5 are 4000000 * 5000000 / 1000000 = 20000000, which is 20.
            sqlite3_bind_int64(balance, 5, entry ? quantity * price / 1000000 : 0);
            sqlite3_bind_int64(balance, 6, entry ? 0 : quantity * price / 1000000);
            sqlite3_step(balance);
            sqlite3_reset(balance);
        }
    }
    Exec(db, "COMMIT");
    Micros micros;
    // Nanoseconds to microseconds, then per movement.
    micros.insert = timer.nsecsElapsed() / 1e3 / movements;
    // Each movement one unit more: the row, and its depot's and the total's balances by the difference.
    sqlite3_stmt* change = nullptr;
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, "UPDATE STHAR SET STHAR_GCMIK = STHAR_GCMIK + 1000000 WHERE INCKEYNO = ?", -1, &change,
                       nullptr);
    // The balances need the direction, price and depot of the stored row, so each update reads it
    // first.
    sqlite3_prepare_v2(db, "SELECT STOK_KODU, STHAR_GCKOD, STHAR_NF, DEPO_KODU FROM STHAR WHERE INCKEYNO = ?", -1,
                       &read, nullptr);
    sqlite3_stmt* moved = nullptr;
    // A plain UPDATE is enough here, because the insert loop has already made every balance row it
    // touches.
    sqlite3_prepare_v2(db,
                       "UPDATE STOKPH SET TOP_GIRIS_MIK = TOP_GIRIS_MIK + ?, TOP_CIKIS_MIK = TOP_CIKIS_MIK + ?, "
                       "TOP_GIRIS_TUT = TOP_GIRIS_TUT + ?, TOP_CIKIS_TUT = TOP_CIKIS_TUT + ? "
                       "WHERE SUBE_KODU = 0 AND STOK_KODU = ? AND YAPKOD = '' AND DEPO_KODU = ?",
                       -1, &moved, nullptr);
    // Restarted after the preparing, which is left out of both figures.
    timer.restart();
    Exec(db, "BEGIN");
    for (int i = 1; i <= movements; ++i) {
        sqlite3_bind_int64(read, 1, i);
        sqlite3_step(read);
        // The text belongs to the statement and is lost at the reset below, so it is copied into a
        // string first.
        const std::string stock = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
        const bool entry = sqlite3_column_text(read, 1)[0] == 'G';
        const std::int64_t price = sqlite3_column_int64(read, 2);
        const int depot = sqlite3_column_int(read, 3);
        sqlite3_reset(read);
        sqlite3_bind_int64(change, 1, i);
        sqlite3_step(change);
        sqlite3_reset(change);
        for (const int each : {depot, 0}) {
            sqlite3_bind_int64(moved, 1, entry ? 1000000 : 0);
            sqlite3_bind_int64(moved, 2, entry ? 0 : 1000000);
            // One unit more changes the value by exactly the price, so no multiplication is
            // needed.
            sqlite3_bind_int64(moved, 3, entry ? price : 0);
            sqlite3_bind_int64(moved, 4, entry ? 0 : price);
            sqlite3_bind_text(moved, 5, stock.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(moved, 6, each);
            sqlite3_step(moved);
            sqlite3_reset(moved);
        }
    }
    Exec(db, "COMMIT");
    micros.update = timer.nsecsElapsed() / 1e3 / movements;
    // Every statement has to be finalized before the close; sqlite3_close refuses a connection
    // that still has open ones.
    sqlite3_finalize(change);
    sqlite3_finalize(read);
    sqlite3_finalize(moved);
    sqlite3_finalize(row);
    sqlite3_finalize(balance);
    sqlite3_close(db);
    return micros;
}

// Microseconds per movement through the server: one INSERT with parameters in a transaction, its trigger on; then
// one UPDATE of its quantity by its key.
Micros ServerMicroseconds(int movements, double* checkTotal)
{
    Micros micros;
    // All the measuring happens in the callback that fills the company. It writes to micros and
    // checkTotal by reference, and the return below counts on it having run during construction.
    const bench::StockCompany company([&](platform::db::Connection& connection) {
        const QString insert = QStringLiteral(
            "INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_HTUR, "
            "SUBE_KODU, DEPO_KODU) VALUES (?, ?, ?, ?, ?, 'H', 0, ?)");
        QElapsedTimer timer;
        timer.start();
        connection.Begin();
        for (int i = 0; i < movements; ++i) {
            const bool entry = i % 3 != 2;
            // The day advances every 100 movements and wraps after 28, so it is always valid in
            // January: movement 2900 gives 29 % 28 = 1, the 2nd. Quantities are unscaled here,
            // unlike on the SQLite side.
            connection.Run(insert, {{QStringLiteral("S%1").arg(i % Stocks)},
                                    {platform::TDateTime::FromDate(2024, 1, 1 + i / Stocks % 28)},
                                    {entry ? QStringLiteral("G") : QStringLiteral("C")},
                                    {entry ? 4.0 : 3.0},
                                    {5.0 + i % 7},
                                    {1 + i % Depots}});
        }
        connection.Commit();
        micros.insert = timer.nsecsElapsed() / 1e3 / movements;
        // The keys are read between the two timings. Unlike the plain side, this one does not
        // assume that they run from 1 without gaps.
        const auto keys = connection.Run(QStringLiteral("SELECT INCKEYNO FROM TBLSTHAR ORDER BY INCKEYNO"));
        const QString update = QStringLiteral("UPDATE TBLSTHAR SET STHAR_GCMIK = STHAR_GCMIK + 1 WHERE INCKEYNO = ?");
        timer.restart();
        connection.Begin();
        for (const auto& key : keys.sets.front().rows)
            connection.Run(update, {{key.front()}});
        connection.Commit();
        micros.update = timer.nsecsElapsed() / 1e3 / movements;
        // Only the total rows are summed, since adding the depots would count each movement twice.
        // Without a result the total is -1, which can't match the expected figure, positive for
        // any count main allows.
        const auto result = connection.Run(
            QStringLiteral("SELECT SUM(TOP_GIRIS_MIK - TOP_CIKIS_MIK) FROM TBLSTOKPH WHERE DEPO_KODU = 0"));
        *checkTotal = result.sets.empty() || result.sets.front().rows.empty()
                          ? -1
                          : result.sets.front().rows.front().front().ToDouble();
    });
    return micros;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    family::RegisterFamily();
    int movements = 3000;
    // Stopping one short of the end guarantees that the option has a value after it. Text that is
    // no number reads as 0 and is raised to 100, enough for each stock to move at least once.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--movements") == 0)
            movements = std::max(100, std::atoi(argv[i + 1]));
    try {
        double total = 0;
        const Micros server = ServerMicroseconds(movements, &total);
        const Micros plain = PlainMicroseconds(movements);
        // Indexes 2, 5, 8 and so on are exits, so their count is a third rounded down: 1000 of
        // 3000, 33 of 100.
        const int exits = movements / 3;
        // Every movement one unit more after the updates.
        const double expected = 5.0 * (movements - exits) - 4.0 * exits;
        std::printf("%-52s %12s %12s %7s\n", "statement", "server (us)", "SQLite (us)", "ratio");
        std::printf("%-52s %12.1f %12.2f %7.1f\n", "stock movement with its balances, in a transaction", server.insert,
                    plain.insert, server.insert / plain.insert);
        std::printf("%-52s %12.1f %12.2f %7.1f\n", "update of its quantity, balances by difference", server.update,
                    plain.update, server.update / plain.update);
        std::printf("the update takes %.2f times the insert\n", server.update / server.insert);
        std::printf("balances of depot 0 add up to %.0f (rows give %.0f)\n", total, expected);
        // Exact comparison works because all quantities are small whole numbers, which a double
        // holds exactly.
        return total == expected ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
