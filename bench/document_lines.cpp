// Document lines written through KalemHareketYaz into new movement rows, a transaction per document of 50 lines,
// and read back through KalemHareketOku, against their floor: the rows each document leaves in the company's
// file, written into a copy of it by prepared SQLite statements, a transaction per document as well, and read
// back from it by one prepared SELECT, side by side in one run; then ten times the lines, to show that the cost
// per line stays. Prints the figures, the ratios and the batches sent per document, each figure the best of a few
// runs; "--lines N" changes the count (a multiple of 50).
#include "bench_company.h"

#include "data/query.h"
#include "data/transactions.h"
#include "documents/lines/invoice_parameters.h"
#include "documents/lines/line_rows.h"
#include "documents/lines/lines.h"
#include "family/family.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "document_floor.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double MostTimesFloor = 4;
constexpr double MostTimesForTenfold = 12;
constexpr int Stocks = 100;
constexpr int LinesPerDocument = 50;

// Microseconds per line, written and read.
struct Micros {
    double write = 0;
    double read = 0;
    double Total() const { return write + read; }
};

documents::TGnlKalem Line(int i)
{
    documents::TGnlKalem line;
    line.STra_KOD = QStringLiteral("S%1").arg(i % Stocks);
    line.STra_FATIRSNO = QStringLiteral("F%1").arg(i / LinesPerDocument, 14, 10, QLatin1Char('0'));
    line.STra_FTIRSIP = u'1';
    line.STra_GC = u'C';
    line.STra_BGTIP = u'F';
    line.STra_HTUR = u'J';
    line.STra_ACIK = QStringLiteral("C%1").arg(i % 17);
    line.STra_CARI_KOD = line.STra_ACIK;
    line.STra_TAR = platform::TDateTime::FromDate(2024, 1, 1 + i % 28);
    line.STra_GCMIK = 1 + i % 9;
    line.STra_MALFISK = i % 5 == 0 ? 1 : 0;
    line.STra_NF = 5 + i % 7;
    line.STra_BF = line.STra_NF + 1;
    line.STra_KDV = 20;
    line.STra_SatIsk = 10;
    line.STra_ODEGUN = 30;
    line.Sira = i % LinesPerDocument + 1;
    line.DEPO_KODU = 1;
    line.Plasiyer_Kodu = QStringLiteral("P1");
    line.Ekalan = QStringLiteral("Ek açıklama");
    return line;
}

// What each document of 50 lines leaves, as read from the company's file after a run: its lines, the balances of
// their stocks (a branch's row and its depot's for each, made by the first document that moves the stock) and
// the identity of the lines.
std::vector<bench::LeftRows> LeftByDocument()
{
    using bench::Left;
    return {{"TBLSTHAR", Left::Inserted, LinesPerDocument},
            {"TBLSTOKPH", Left::Kept, 2 * LinesPerDocument},
            {"_tsql_identity", Left::Updated, 1}};
}

// Microseconds per line of the floor: each document's rows written by the floor, a transaction per document;
// then every line read back from the floor's copy by one prepared SELECT of every column.
Micros FloorMicroseconds(bench::Floor& floor)
{
    Micros micros;
    micros.write = floor.Microseconds() / LinesPerDocument;
    sqlite3* db = bench::OpenPlain(floor.File().string());
    sqlite3_stmt* select = bench::PlainPrepare(db, "SELECT * FROM TBLSTHAR ORDER BY INCKEYNO");
    QElapsedTimer timer;
    timer.start();
    double sum = 0;
    int read = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
        documents::TGnlKalem line;
        for (int column = 0, count = sqlite3_column_count(select); column < count; ++column)
            if (sqlite3_column_type(select, column) == SQLITE_TEXT)
                line.Ekalan = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, column)));
            else
                sum += sqlite3_column_double(select, column);
        ++read;
    }
    micros.read = read == 0 ? 0 : timer.nsecsElapsed() / 1e3 / read;
    sqlite3_finalize(select);
    sqlite3_close(db);
    if (read == 0 || sum == 0)
        throw std::runtime_error("the floor's copy did not give back its rows");
    return micros;
}

// Microseconds per line through the movement view: an insert cursor per document of 50 lines in a transaction of
// its own, KalemHareketYaz and a post per line; then every line read back through KalemHareketOku. With a floor,
// takes what the documents left.
Micros ServerMicroseconds(int lines, double* checkQuantity, bench::Floor* floor = nullptr)
{
    Micros micros;
    const bench::BenchCompany company(
        QStringLiteral("SATIR"), [](platform::db::Connection&) {},
        [](erp::TG_VClass& session) {
            session.SetSirketYili(2024);
            session.SetVorelk_Sube(0);
            session.SetMerkezMi(true);
            session.SetAdminMi(true);
            session.SetLocal_Depo(QLatin1Char('H'));
        });
    const documents::PARAM prm;
    data::TXQuery rows;
    rows.SetTableName(QStringLiteral("TBLSTHAR"));
    rows.RecSQL(QStringLiteral("SELECT * FROM STHAR WHERE 1 = 2"));
    if (floor)
        floor->Before(company.File());
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < lines; ++i) {
        // Each document's lines go through a cursor of their own, as a document is saved, in its transaction.
        if (i % LinesPerDocument == 0) {
            if (i > 0) {
                data::CommitTransac(rows.Connection());
                rows.RecSQL(QStringLiteral("SELECT * FROM STHAR WHERE 1 = 2"));
            }
            if (!data::BeginTransac(rows.Connection()))
                throw std::runtime_error("no transaction could be begun");
        }
        rows.Append();
        documents::KalemHareketYaz(rows, Line(i), prm);
        rows.Post();
    }
    data::CommitTransac(rows.Connection());
    micros.write = timer.nsecsElapsed() / 1e3 / lines;
    if (floor)
        floor->After(company.File(), lines / LinesPerDocument, LeftByDocument());

    data::TXQuery read;
    timer.restart();
    read.RecSQL(QStringLiteral("SELECT * FROM STHAR ORDER BY INCKEYNO"));
    double quantity = 0;
    int count = 0;
    documents::TGnlKalem line;
    for (; !read.Eof(); read.Next()) {
        documents::KalemHareketOku(read, line, true);
        quantity += line.STra_GCMIK + line.STra_MALFISK;
        ++count;
    }
    micros.read = timer.nsecsElapsed() / 1e3 / lines;
    *checkQuantity = count == lines ? quantity : -1;
    return micros;
}

double ExpectedQuantity(int lines)
{
    double quantity = 0;
    for (int i = 0; i < lines; ++i)
        quantity += (1 + i % 9) + (i % 5 == 0 ? 1 : 0);
    return quantity;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    family::RegisterFamily();
    bench::CountBatches();
    int lines = 10000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--lines") == 0)
            lines = std::max(100, std::atoi(argv[i + 1]) / LinesPerDocument * LinesPerDocument);
    try {
        // The machine may be shared: each figure is the best of a few runs, after one run to warm up.
        double quantity = 0;
        double tenfoldQuantity = 0;
        ServerMicroseconds(std::max(100, lines / 10), &quantity);
        const auto best = [](int runs, const auto& measure) {
            Micros fastest = measure();
            for (int run = 1; run < runs; ++run)
                if (const Micros next = measure(); next.Total() < fastest.Total())
                    fastest = next;
            return fastest;
        };
        bench::Floor floor("document-lines-floor");
        bench::Floor* taking = &floor;
        const Micros server =
            best(3, [&] { return ServerMicroseconds(lines, &quantity, std::exchange(taking, nullptr)); });
        const Micros plain = best(3, [&] { return FloorMicroseconds(floor); });
        const Micros tenfold = best(2, [&] { return ServerMicroseconds(lines * 10, &tenfoldQuantity); });
        std::printf("%-44s %12s %12s %7s\n", "lines", "ours (us)", "floor (us)", "ratio");
        std::printf("%-44s %12.1f %12.2f %7.1f\n", "written through KalemHareketYaz", server.write, plain.write,
                    server.write / plain.write);
        std::printf("%-44s %12.1f %12.2f %7.1f\n", "read through KalemHareketOku", server.read, plain.read,
                    server.read / plain.read);
        const double ratio = server.Total() / plain.Total();
        const double growth = tenfold.Total() * 10 / server.Total();
        std::printf("%-44s %12.1f %12.2f %7.1f (at most %.0f)\n", "both", server.Total(), plain.Total(), ratio,
                    MostTimesFloor);
        std::printf("each document of %d lines sends %.1f batches to the server and leaves %s rows\n", LinesPerDocument,
                    floor.BatchesPerDocument(), floor.Rows().c_str());
        std::printf("%-44s %12.1f %12s\n", "written, ten times the lines", tenfold.write, "");
        std::printf("%-44s %12.1f %12s\n", "read, ten times the lines", tenfold.read, "");
        std::printf("%d lines take %.1f times as long as %d (at most %.0f)\n", lines * 10, growth, lines,
                    MostTimesForTenfold);
        const bool rowsRight = quantity == ExpectedQuantity(lines) && tenfoldQuantity == ExpectedQuantity(lines * 10);
        std::printf("quantities read back %s\n", rowsRight ? "match the lines written" : "DIFFER from the lines");
        return rowsRight && ratio <= MostTimesFloor && growth <= MostTimesForTenfold ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
