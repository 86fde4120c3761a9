// Reading a query's rows into the query-bound grid with FetchAll: 100,000 rows of 10 columns take at most 3 times
// as long as reading the same rows once with TXQuery, and 1,000,000 rows at most 12 times as long as 100,000.
// Prints the times and the ratios; exits 1 when one is above its limit.
#include "data/query.h"
#include "family/connection_library.h"
#include "family/family.h"
#include "grids/query_grid2.h"
#include "support/embedded_connection.h"
#include "support/fake_session.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr double OpenRatioLimit = 3.0;
constexpr double ScaleRatioLimit = 12.0;
constexpr int SmallRows = 100000;
constexpr int LargeRows = 1000000;

QString Statement(int rows)
{
    return QStringLiteral("SELECT * FROM TBLIZGARA WHERE ID <= %1").arg(rows);
}

// Seconds to open the query with TXQuery and read each row once.
double Read(int rows)
{
    QElapsedTimer timer;
    timer.start();
    data::TXQuery query;
    query.RecSQL(Statement(rows));
    double sum = 0;
    while (!query.Eof()) {
        sum += query.Fields(3).AsFloat();
        query.Next();
    }
    return sum < 0 ? 0 : timer.elapsed() / 1000.0;
}

// Seconds for the grid to read all rows of the statement, each column showing one field.
double Fetch(int rows)
{
    grids::TVorelkGrid2 grid;
    grid.SaveLayoutEnable = false; // the bench has no user
    for (const char* field : {"ID", "KOD", "ISIM", "TUTAR", "ADET", "TARIH", "GRUP", "ORAN", "DURUM", "ACIKLAMA"})
        grid.StrColumns().Add().DataField = QLatin1String(field);
    grid.SetFetchAll(true);
    grid.SetSQL({Statement(rows)});
    QElapsedTimer timer;
    timer.start();
    grid.SetActive(true);
    const double seconds = timer.elapsed() / 1000.0;
    if (grid.RowCount() != rows)
        std::fprintf(stderr, "the grid read %d rows of %d\n", grid.RowCount(), rows);
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    family::RegisterFamily();
    testing_support::TempFolder folder;
    testing_support::FakeSession session;
    session.trace = false;
    data::SessionScope scope{&session};
    family::InstallConnectionLibrary({QStringLiteral("embedded"), folder.Path(), {}});
    testing_support::EmbeddedConnection(folder.Path(), {})->Run(QStringLiteral("CREATE DATABASE SIRKET2024"));
    const auto company = testing_support::EmbeddedConnection(folder.Path(), QStringLiteral("SIRKET2024"));
    company->Run(QStringLiteral("CREATE PROCEDURE ZQK_SETQUERYINFO @BILGI NVARCHAR(MAX), @EK NVARCHAR(10) AS RETURN"));
    company->Run(QStringLiteral(R"(
        CREATE TABLE TBLIZGARA (ID INT PRIMARY KEY, KOD VARCHAR(20), ISIM VARCHAR(40), TUTAR FLOAT, ADET INT,
                                TARIH DATETIME, GRUP VARCHAR(8), ORAN FLOAT, DURUM CHAR(1), ACIKLAMA VARCHAR(60));
        CREATE TABLE #D (N INT);
        INSERT INTO #D VALUES (0), (1), (2), (3), (4), (5), (6), (7), (8), (9);
        INSERT INTO TBLIZGARA
        SELECT I, 'K' + CAST(I AS VARCHAR(10)), 'Kart ' + CAST(I % 977 AS VARCHAR(10)), (I % 100003) * 7919 % 100003 * 1.25,
               I % 50, DATEADD(DAY, I % 365, '2024-01-01'), 'G' + CAST(I % 13 AS VARCHAR(2)), I % 100 / 3.0,
               CASE WHEN I % 2 = 0 THEN 'E' ELSE 'H' END, 'Satır ' + CAST(I AS VARCHAR(10))
        FROM (SELECT A.N + 10 * B.N + 100 * C.N + 1000 * D.N + 10000 * E.N + 100000 * F.N + 1 AS I
              FROM #D A, #D B, #D C, #D D, #D E, #D F) N)"));
    Read(1000); // warm up
    const double read = Read(SmallRows);
    const double small = Fetch(SmallRows);
    const double large = Fetch(LargeRows);
    const double openRatio = small / std::max(read, 1e-6);
    const double scaleRatio = large / std::max(small, 1e-6);
    std::printf("read 100,000 rows with TXQuery: %.3f s\ngrid reads 100,000 rows: %.3f s\n"
                "grid reads 1,000,000 rows: %.3f s\ngrid / TXQuery: %.2f (limit %.0f)\n"
                "1,000,000 / 100,000: %.2f (limit %.0f)\n",
                read, small, large, openRatio, OpenRatioLimit, scaleRatio, ScaleRatioLimit);
    return openRatio <= OpenRatioLimit && scaleRatio <= ScaleRatioLimit ? 0 : 1;
}
