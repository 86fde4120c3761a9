// The serial rows of document lines: writing lines of 10 serials each through SeriKaydet, half of them entries and
// half exits of the same serials, with the entry and the exit checks on, inside one save transaction, takes at
// most 30 times writing the same rows with one prepared insert per row in plain SQLite, and ten times the lines
// take at most 12 times as long. Prints the figures; exits 1 when one is above its limit. "--lines N" changes the
// smaller size (the larger is ten times it).
#include "bench_company.h"
#include "plain_sqlite.h"

#include "data/query.h"
#include "data/transactions.h"
#include "documents/lines/serials.h"
#include "family/family.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int SerialsPerLine = 10;
constexpr double PlainRatioLimit = 30.0;
constexpr double GrowthLimit = 12.0;

// The movements: line I enters serials of its own into depot 1, line I + N takes them out again.
QString Movements(int lines)
{
    return QStringLiteral(R"(
        INSERT INTO TBLSERIPARAM (ISLETME_KODU, URUN_BAZINDA, TARIHSEL) VALUES (0, 'E', 'E')
        DISABLE TRIGGER ZQT_STHARIU ON TBLSTHAR
        DECLARE @I INT
        SET @I = 0
        WHILE @I < %1
        BEGIN
            INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCKOD, STHAR_TARIH, STHAR_GCMIK, DEPO_KODU, FISNO, STHAR_HTUR,
                                  STHAR_FTIRSIP, SUBE_KODU)
            VALUES ('SERILI', CASE WHEN @I < %2 THEN 'G' ELSE 'C' END, '20240301', %3, 1, 'B' + CAST(@I AS VARCHAR(10)),
                    'A', '1', 0)
            SET @I = @I + 1
        END
        ENABLE TRIGGER ZQT_STHARIU ON TBLSTHAR)")
        .arg(lines)
        .arg(lines / 2)
        .arg(SerialsPerLine);
}

documents::TSeriListe SerialsOf(int entryLine)
{
    documents::TSeriListe list;
    for (int s = 0; s < SerialsPerLine; ++s) {
        auto rec = std::make_shared<documents::TSeriKayit>();
        rec->SeriNo = QStringLiteral("SN%1-%2").arg(entryLine).arg(s);
        rec->Miktar = 1;
        rec->SeriBak = true;
        list.push_back(std::move(rec));
    }
    return list;
}

double SecondsOfSeriKaydet(int lines)
{
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT MIN(INCKEYNO) FROM TBLSTHAR"));
    const int first = static_cast<int>(query.Fields(0).AsInteger());
    query.Close();
    QElapsedTimer timer;
    timer.start();
    data::BeginTransac(query.Connection());
    for (int line = 0; line < lines; ++line)
        documents::SeriListesiKaydet(SerialsOf(line % (lines / 2)), first + line);
    data::CommitTransac(query.Connection());
    return timer.nsecsElapsed() / 1e9;
}

// The same rows, one prepared insert each, straight on the company's SQLite file.
double SecondsOfPlainInserts(const QString& file, int lines)
{
    sqlite3* db = bench::OpenPlain(file.toStdString());
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db,
                           "INSERT INTO TBLSERITRA (KAYIT_TIPI, SERI_NO, ACIK1, STOK_KODU, STRA_INC, TARIH, GCKOD, "
                           "MIKTAR, BELGENO, BELGETIP, HARACIK, DEPOKOD, SIPNO, SUBE_KODU, KARSISERI, YEDEK1) VALUES "
                           "('A', ?, '', 'SERILI', ?, '2024-03-01 00:00:00', ?, 1, ?, 'A', '', 1, '', 0, '', '')",
                           -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    for (int line = 0; line < lines; ++line)
        for (int s = 0; s < SerialsPerLine; ++s) {
            const QByteArray serial = QStringLiteral("PN%1-%2").arg(line % (lines / 2)).arg(s).toUtf8();
            const QByteArray number = QStringLiteral("B%1").arg(line).toUtf8();
            sqlite3_bind_text(statement, 1, serial.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(statement, 2, 1000000 + line);
            sqlite3_bind_text(statement, 3, line < lines / 2 ? "G" : "C", -1, SQLITE_STATIC);
            sqlite3_bind_text(statement, 4, number.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(statement);
            sqlite3_reset(statement);
        }
    sqlite3_finalize(statement);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double seconds = timer.nsecsElapsed() / 1e9;
    sqlite3_close(db);
    return seconds;
}

bench::RatioFigures Measure(int lines)
{
    const bench::BenchCompany company(
        QStringLiteral("SERI"), [lines](platform::db::Connection& connection) { connection.Run(Movements(lines)); },
        bench::HeadOfficeSession);
    bench::RatioFigures figures;
    figures.ours = SecondsOfSeriKaydet(lines);
    figures.plain = SecondsOfPlainInserts(company.File(), lines);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    family::RegisterFamily();
    return bench::RatioMain(argc, argv, 2, Measure, PlainRatioLimit, GrowthLimit, [](int lines) {
        return QStringLiteral("%1 lines of %2 serials").arg(lines).arg(SerialsPerLine);
    });
}
