// What the document benchmarks share: invoice numbers, the same invoices written straight into plain SQLite, and
// the best of a few measurements.
#pragma once

#include "plain_sqlite.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

namespace bench {

// The number of document `document` (from 0): the prefix and its place from 1 in 14 digits.
inline QString DocumentNumber(QChar prefix, int document)
{
    return prefix + QStringLiteral("%1").arg(document + 1, 14, 10, QLatin1Char('0'));
}

// Microseconds per invoice: each invoice's header and `lines` lines (stocks S0 to S9...), one prepared INSERT per
// row, all invoices in one transaction, in a fresh database in the temporary folder `folder`. With `fromWaybills`
// each line names the waybill of its invoice (W and the invoice's place).
inline double PlainInvoiceMicroseconds(const char* folder, int invoices, int lines, bool fromWaybills = false)
{
    const auto path = std::filesystem::temp_directory_path() / folder;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    sqlite3* db = nullptr;
    sqlite3_open((path / "plain.db").c_str(), &db);
    PlainExec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                  "CREATE TABLE FATUIRS (INCKEYNO INTEGER PRIMARY KEY, SUBE_KODU INTEGER, FTIRSIP TEXT, "
                  "FATIRS_NO TEXT, CARI_KODU TEXT, TARIH REAL, TIPI INTEGER, GENELTOPLAM INTEGER, C_YEDEK6 TEXT);"
                  "CREATE UNIQUE INDEX FATUIRS_NO ON FATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU);"
                  "CREATE TABLE STHAR (INCKEYNO INTEGER PRIMARY KEY, STOK_KODU TEXT, FISNO TEXT, STHAR_FTIRSIP TEXT, "
                  "STHAR_GCKOD TEXT, STHAR_BGTIP TEXT, STHAR_HTUR TEXT, STHAR_ACIKLAMA TEXT, SUBE_KODU INTEGER, "
                  "SIRA INTEGER, STHAR_TARIH REAL, STHAR_GCMIK INTEGER, STHAR_NF INTEGER, STHAR_BF INTEGER, "
                  "IRSALIYE_NO TEXT);"
                  "CREATE INDEX STHAR_FISNO ON STHAR (FISNO, STHAR_FTIRSIP);");
    sqlite3_stmt* header = PlainPrepare(
        db, "INSERT INTO FATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, GENELTOPLAM, C_YEDEK6) "
            "VALUES (0, '1', ?, 'C1', 45352, 2, ?, 'X')");
    sqlite3_stmt* line =
        PlainPrepare(db, "INSERT INTO STHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_HTUR, "
                         "STHAR_ACIKLAMA, SUBE_KODU, SIRA, STHAR_TARIH, STHAR_GCMIK, STHAR_NF, STHAR_BF, IRSALIYE_NO) "
                         "VALUES (?, ?, '1', 'C', 'F', 'J', 'C1', 0, ?, 45352, ?, ?, ?, ?)");
    QElapsedTimer timer;
    timer.start();
    PlainExec(db, "BEGIN");
    for (int invoice = 0; invoice < invoices; ++invoice) {
        const QByteArray number = DocumentNumber(u'F', invoice).toUtf8();
        const QByteArray waybill = DocumentNumber(u'W', invoice).toUtf8();
        sqlite3_bind_text(header, 1, number.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(header, 2, 550LL * 100000000LL);
        sqlite3_step(header);
        sqlite3_reset(header);
        for (int i = 0; i < lines; ++i) {
            const QByteArray stock = QStringLiteral("S%1").arg(i).toUtf8();
            sqlite3_bind_text(line, 1, stock.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 2, number.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(line, 3, i + 1);
            sqlite3_bind_int64(line, 4, (i + 1) * 100000000LL);
            sqlite3_bind_int64(line, 5, 10 * 100000000LL);
            sqlite3_bind_int64(line, 6, 10 * 100000000LL);
            if (fromWaybills)
                sqlite3_bind_text(line, 7, waybill.constData(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(line, 7);
            sqlite3_step(line);
            sqlite3_reset(line);
        }
    }
    PlainExec(db, "COMMIT");
    const double micros = timer.nsecsElapsed() / 1e3 / invoices;
    sqlite3_finalize(header);
    sqlite3_finalize(line);
    sqlite3_close(db);
    return micros;
}

// The fastest of `runs` measurements: the machine may be shared.
template <class Measure>
auto BestOf(int runs, const Measure& measure)
{
    auto fastest = measure();
    for (int run = 1; run < runs; ++run)
        fastest = std::min(fastest, measure());
    return fastest;
}

} // namespace bench
