// The condition details of document lines: DetayVer for 1,000 lines against a condition of 1,000 item details
// takes at most 30 times one indexed SELECT of the line's detail in plain SQLite, and ten times the lines (against
// the same details) take at most 12 times as long. Prints the figures; exits 1 when one is above its limit.
// "--lines N" changes the smaller number of lines (the larger is ten times it).
#include "bench_company.h"
#include "plain_sqlite.h"

#include "data/query.h"
#include "documents/lines/conditions.h"
#include "documents/lines/document.h"
#include "documents/lines/information_form.h"
#include "documents/lines/invoice_parameters.h"
#include "documents/lines/lines.h"
#include "family/family.h"

#include <QApplication>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Details = 1000;
constexpr double PlainRatioLimit = 30.0;
constexpr double GrowthLimit = 12.0;

QString Item(int n)
{
    return QStringLiteral("ST%1").arg(n % Details, 6, 10, QLatin1Char('0'));
}

// The condition ANA with one detail for each item, and a few report-code details of other groups.
QString Fill()
{
    return QStringLiteral(R"(
        INSERT INTO TBLKOSULMAS (KOSUL_KOD, ACIKLAMA) VALUES ('ANA', 'Bench')
        INSERT INTO TBLKOSGENEL (KOSUL_KOD, BASLANGICTAR) VALUES ('ANA', '20240101')
        DECLARE @I INT
        SET @I = 0
        WHILE @I < %1
        BEGIN
            INSERT INTO TBLKOSDETAY (KOSUL_KOD, BASLANGICTARIHI, STOKKODU, DEGERI, ISKORAN2, LISTEFIATI)
            VALUES ('ANA', '20240101', 'ST' + RIGHT('000000' + CAST(@I AS VARCHAR(6)), 6), @I % 20, 2, 1)
            IF @I < 20
                INSERT INTO TBLKOSDETAY (KOSUL_KOD, BASLANGICTARIHI, RAPORKODU, DEGERI)
                VALUES ('ANA', '20240101', 'G' + CAST(@I AS VARCHAR(6)), 1)
            SET @I = @I + 1
        END)")
        .arg(Details);
}

double SecondsOfDetayVer(int lines)
{
    documents::THataForm form;
    documents::PARAM prm;
    prm.FiyatlarListeden = QLatin1Char('H');
    documents::TGnlFat fat(&form, 0, nullptr, false, documents::TAltFat::afSFat, prm);
    fat.Ust.Tarih = platform::TDateTime::FromDate(2024, 6, 15);
    fat.Ust.Cari.Kod = QStringLiteral("C1");
    documents::TKosul kosul(&fat);
    kosul.Hazirla(QStringLiteral("ANA"), fat);
    documents::TGnlKalem line;
    line.STOK_GRKOD = QStringLiteral("G1");
    line.STra_GCMIK = 1;
    line.Fiyatlar[1] = 100;
    double sum = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < lines; ++i) {
        line.STra_KOD = Item(i);
        sum += kosul.DetayVer(&line, 0, fat.Ust.Tarih, fat.Ust.Tarih, 1, false, QString(), 0, false).IskOranlari[0];
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (sum < 0)
        std::printf("%f\n", sum);
    return seconds;
}

// One indexed SELECT of the line's detail, straight on the company's SQLite file.
double SecondsOfPlainSelects(const QString& file, int lines)
{
    sqlite3* db = bench::OpenPlain(file.toStdString());
    sqlite3_stmt* statement =
        bench::PlainPrepare(db, "SELECT * FROM TBLKOSDETAY WHERE KOSUL_KOD = 'ANA' AND STOKKODU = ?");
    double sum = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < lines; ++i) {
        const QByteArray item = Item(i).toUtf8();
        sqlite3_bind_text(statement, 1, item.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(statement) == SQLITE_ROW)
            sum += sqlite3_column_double(statement, 0);
        sqlite3_reset(statement);
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (sum < 0)
        std::printf("%f\n", sum);
    return seconds;
}

bench::RatioFigures Measure(int lines)
{
    const bench::BenchCompany company(
        QStringLiteral("KOSUL"), [](platform::db::Connection& connection) { connection.Run(Fill()); },
        bench::HeadOfficeSession);
    bench::RatioFigures figures;
    figures.ours = SecondsOfDetayVer(lines);
    figures.plain = SecondsOfPlainSelects(company.File(), lines);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    family::RegisterFamily();
    return bench::RatioMain(argc, argv, 1, Measure, PlainRatioLimit, GrowthLimit, [](int lines) {
        return QStringLiteral("%1 lines against %2 details").arg(lines).arg(Details);
    });
}
