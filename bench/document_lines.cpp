// Document lines written through KalemHareketYaz into new movement rows and read back through KalemHareketOku,
// against the same rows written by one prepared INSERT per row and read by one prepared SELECT on plain SQLite,
// side by side in one run; then ten times the lines, to show that the cost per line stays. Prints the figures
// and the ratios, each the best of a few runs; "--lines N" changes the count.
#include "bench_company.h"

#include "data/query.h"
#include "data/transactions.h"
#include "documents/lines/invoice_parameters.h"
#include "documents/lines/line_rows.h"
#include "documents/lines/lines.h"
#include "family/family.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "plain_sqlite.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double MostTimesPlain = 30;
constexpr double MostTimesForTenfold = 12;
constexpr int Stocks = 100;
constexpr int LinesPerDocument = 50;

constexpr auto& Exec = bench::PlainExec;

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

// The plain table has every column of the movement table: those the line writes as below, the others (taken from
// the server's row, Columns) with their defaults; one prepared INSERT of the line's values and one SELECT of
// every column.
const char* const PlainColumns =
    "STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_HTUR, STHAR_ACIKLAMA, STHAR_CARIKOD, "
    "STHAR_TARIH, STHAR_GCMIK, STHAR_MALFISK, STHAR_NF, STHAR_BF, STHAR_KDV, STHAR_SATISK, STHAR_ODEGUN, SIRA, "
    "DEPO_KODU, PLASIYER_KODU, EKALAN, VADE_TARIHI, ONAYTIPI";

struct Column {
    std::string name;
    bool number = false;
};
std::vector<Column> Columns;

Micros PlainMicroseconds(int lines)
{
    const auto folder = std::filesystem::temp_directory_path() / "document-lines-plain";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    sqlite3* db = nullptr;
    sqlite3_open((folder / "plain.db").c_str(), &db);
    std::string create =
        "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
        "CREATE TABLE STHAR (INCKEYNO INTEGER PRIMARY KEY, STOK_KODU TEXT, FISNO TEXT, "
        "STHAR_FTIRSIP TEXT, STHAR_GCKOD TEXT, STHAR_BGTIP TEXT, STHAR_HTUR TEXT, STHAR_ACIKLAMA TEXT, "
        "STHAR_CARIKOD TEXT, STHAR_TARIH REAL, STHAR_GCMIK INTEGER, STHAR_MALFISK INTEGER, "
        "STHAR_NF INTEGER, STHAR_BF INTEGER, STHAR_KDV INTEGER, STHAR_SATISK INTEGER, "
        "STHAR_ODEGUN INTEGER, SIRA INTEGER, DEPO_KODU INTEGER, PLASIYER_KODU TEXT, EKALAN TEXT, "
        "VADE_TARIHI REAL, ONAYTIPI TEXT";
    const std::string written = std::string(", ") + PlainColumns + ",";
    for (const Column& column : Columns)
        if (column.name != "INCKEYNO" && written.find(", " + column.name + ",") == std::string::npos)
            create += ", " + column.name + (column.number ? " INTEGER NOT NULL DEFAULT 0" : " TEXT");
    Exec(db, (create + ")").c_str());
    const std::string insertText = std::string("INSERT INTO STHAR (") + PlainColumns +
                                   ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, insertText.c_str(), -1, &insert, nullptr);
    QElapsedTimer timer;
    timer.start();
    Exec(db, "BEGIN");
    for (int i = 0; i < lines; ++i) {
        const documents::TGnlKalem line = Line(i);
        int at = 0;
        const auto text = [&](const QString& value) {
            sqlite3_bind_text(insert, ++at, value.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        };
        // Amounts kept as fixed-point integers of eight decimals, as the server keeps decimals exactly.
        const auto amount = [&](double value) {
            sqlite3_bind_int64(insert, ++at, static_cast<sqlite3_int64>(value * 100000000.0));
        };
        text(line.STra_KOD);
        text(line.STra_FATIRSNO);
        text(QString(line.STra_FTIRSIP));
        text(QString(line.STra_GC));
        text(QString(line.STra_BGTIP));
        text(QString(line.STra_HTUR));
        text(line.STra_ACIK);
        text(line.STra_CARI_KOD);
        sqlite3_bind_double(insert, ++at, line.STra_TAR.Value());
        amount(line.STra_GCMIK + line.STra_MALFISK);
        amount(line.STra_MALFISK);
        amount(line.STra_NF);
        amount(line.STra_BF);
        amount(line.STra_KDV);
        amount(line.STra_SatIsk / 100000);
        sqlite3_bind_int(insert, ++at, line.STra_ODEGUN);
        sqlite3_bind_int(insert, ++at, line.Sira);
        sqlite3_bind_int(insert, ++at, line.DEPO_KODU);
        text(line.Plasiyer_Kodu);
        text(line.Ekalan);
        sqlite3_bind_double(insert, ++at, line.STra_TAR.Value() + line.STra_ODEGUN);
        text(QStringLiteral("A"));
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    Exec(db, "COMMIT");
    Micros micros;
    micros.write = timer.nsecsElapsed() / 1e3 / lines;

    const std::string selectText = "SELECT * FROM STHAR ORDER BY INCKEYNO";
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, selectText.c_str(), -1, &select, nullptr);
    timer.restart();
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
    micros.read = timer.nsecsElapsed() / 1e3 / lines;
    sqlite3_finalize(select);
    sqlite3_finalize(insert);
    sqlite3_close(db);
    if (read != lines || sum == 0)
        throw std::runtime_error("the plain table did not give back its rows");
    return micros;
}

// Microseconds per line through the movement view: an insert cursor per document of 50 lines, KalemHareketYaz and
// a post per line, all in one transaction; then every line read back through KalemHareketOku.
Micros ServerMicroseconds(int lines, double* checkQuantity)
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
    Columns.clear();
    for (int i = 0; i < rows.FieldCount(); ++i) {
        const data::TXField& field = rows.Fields(i);
        Columns.push_back({field.FieldName().toStdString(), !field.IsText() && !field.IsDate()});
    }
    QElapsedTimer timer;
    timer.start();
    data::BeginTransac(rows.Connection());
    for (int i = 0; i < lines; ++i) {
        // Each document's lines go through a cursor of their own, as a document is saved.
        if (i > 0 && i % LinesPerDocument == 0)
            rows.RecSQL(QStringLiteral("SELECT * FROM STHAR WHERE 1 = 2"));
        rows.Append();
        documents::KalemHareketYaz(rows, Line(i), prm);
        rows.Post();
    }
    data::CommitTransac(rows.Connection());
    micros.write = timer.nsecsElapsed() / 1e3 / lines;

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
    int lines = 10000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--lines") == 0)
            lines = std::max(100, std::atoi(argv[i + 1]));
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
        const Micros server = best(3, [&] { return ServerMicroseconds(lines, &quantity); });
        const Micros plain = best(3, [&] { return PlainMicroseconds(lines); });
        const Micros tenfold = best(2, [&] { return ServerMicroseconds(lines * 10, &tenfoldQuantity); });
        std::printf("%-44s %12s %12s %7s\n", "lines", "server (us)", "SQLite (us)", "ratio");
        std::printf("%-44s %12.1f %12.2f %7.1f\n", "written through KalemHareketYaz", server.write, plain.write,
                    server.write / plain.write);
        std::printf("%-44s %12.1f %12.2f %7.1f\n", "read through KalemHareketOku", server.read, plain.read,
                    server.read / plain.read);
        const double ratio = server.Total() / plain.Total();
        const double growth = tenfold.Total() * 10 / server.Total();
        std::printf("%-44s %12.1f %12.2f %7.1f (at most %.0f)\n", "both", server.Total(), plain.Total(), ratio,
                    MostTimesPlain);
        std::printf("%-44s %12.1f %12s\n", "written, ten times the lines", tenfold.write, "");
        std::printf("%-44s %12.1f %12s\n", "read, ten times the lines", tenfold.read, "");
        std::printf("%d lines take %.1f times as long as %d (at most %.0f)\n", lines * 10, growth, lines,
                    MostTimesForTenfold);
        const bool rowsRight = quantity == ExpectedQuantity(lines) && tenfoldQuantity == ExpectedQuantity(lines * 10);
        std::printf("quantities read back %s\n", rowsRight ? "match the lines written" : "DIFFER from the lines");
        return rowsRight && ratio <= MostTimesPlain && growth <= MostTimesForTenfold ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
