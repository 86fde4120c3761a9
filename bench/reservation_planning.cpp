// Planning the reservations of approved order lines from the free stock of three request depots (each product's
// balances and the reservations of all its open orders read once), then ten times the lines and products, to
// show that the cost per line stays. Prints the figures and the ratio, each the best of a few runs; "--lines N"
// changes the count.
#include "bench_company.h"

#include "family/family.h"
#include "mrp/mrp_parameters.h"
#include "mrp/string_record_store.h"
#include "production/order_reservation.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

constexpr double MostTimesForTenfold = 12;
constexpr int LinesPerProduct = 5;

QString Product(int index)
{
    return QStringLiteral("P%1").arg(index, 5, 10, QLatin1Char('0'));
}

// Microseconds per order line for planning Lines lines of Lines / 5 products, each product with 5 in each of
// depots 1 to 3 and each line wanting 2; the transfers planned are counted.
double PlanningMicroseconds(int lines, int* planned)
{
    const int products = lines / LinesPerProduct;
    const bench::BenchCompany company(
        QStringLiteral("PLAN"),
        [&](platform::db::Connection& db) {
            QStringList balances, orders, stocks, masters, headers;
            for (int p = 0; p < products; ++p) {
                stocks << QStringLiteral("('%1')").arg(Product(p));
                masters << QStringLiteral("('%1', '', 'E')").arg(Product(p));
                headers << QStringLiteral("(0, '6', 'S%1', 'C1')").arg(p);
                for (int depot = 1; depot <= 3; ++depot)
                    balances << QStringLiteral("(0, '%1', '', %2, 5)").arg(Product(p)).arg(depot);
                for (int l = 0; l < LinesPerProduct; ++l)
                    orders << QStringLiteral("('%1', 'S%2', '6', 'C1', %3, 2, 'C', 'H', 0)")
                                  .arg(Product(p))
                                  .arg(p)
                                  .arg(l + 1);
            }
            // The server takes at most 1000 rows per INSERT.
            const auto insert = [&](const QString& head, const QStringList& rows) {
                for (qsizetype at = 0; at < rows.size(); at += 500)
                    db.Run(head + rows.mid(at, 500).join(QLatin1Char(',')));
            };
            db.Run(QStringLiteral("INSERT INTO TBLSTOKDP (DEPO_KODU, DEPO_ISMI) VALUES (1, 'Bir'), (2, 'Iki'), "
                                  "(3, 'Uc')"));
            insert(QStringLiteral("INSERT INTO TBLSTSABIT (STOK_KODU) VALUES "), stocks);
            insert(QStringLiteral("INSERT INTO TBLESNSTMAS (STOKKODU, YAPKOD, MAMULMU) VALUES "), masters);
            insert(QStringLiteral("INSERT INTO TBLSTOKPH (SUBE_KODU, STOK_KODU, YAPKOD, DEPO_KODU, TOP_GIRIS_MIK) "
                                  "VALUES "),
                   balances);
            insert(QStringLiteral("INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, "
                                  "STRA_SIPKONT, STHAR_GCMIK, STHAR_GCKOD, STHAR_HTUR, FIRMA_DOVTUT) VALUES "),
                   orders);
            insert(QStringLiteral("INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU) VALUES "),
                   headers);
        },
        [](erp::TG_VClass& session) {
            session.SetSirketYili(2024);
            session.SetVorelk_Sube(0);
            session.SetMerkezMi(true);
            session.SetAdminMi(true);
        });
    mrp::ResetMrpCaches();
    mrp::MrpParHazirla(false);
    mrp::TStringRecordEngine records;
    production::TSiparisRezervasyonEngine engine;
    engine.SiparisRezervasyonParams.FStringRecordEngine = &records;
    engine.SiparisRezervasyonParams.GirDepolar = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    for (int p = 0; p < products; ++p)
        for (int l = 0; l < LinesPerProduct; ++l)
            engine.SiparisList.push_back(std::make_unique<production::TSiparisData>(
                Product(p), QString(), QString(), platform::TDateTime(), QStringLiteral("S%1").arg(p), l + 1, 2, 0, 0,
                2, 2, 2, true, 0, QString(), QString()));

    QElapsedTimer timer;
    timer.start();
    engine.TransferleriHazirla();
    const double micros = timer.nsecsElapsed() / 1e3 / lines;
    *planned = engine.FTransferList.RezerveCount() + engine.FTransferList.DATCount();
    mrp::ResetMrpCaches();
    return micros;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    family::RegisterFamily();
    int lines = 200;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--lines") == 0)
            lines = std::max(LinesPerProduct * 2, std::atoi(argv[i + 1]));
    try {
        int planned = 0, tenfoldPlanned = 0;
        PlanningMicroseconds(std::max(LinesPerProduct * 2, lines / 10), &planned);
        const double base = bench::BestOf(3, [&] { return PlanningMicroseconds(lines, &planned); });
        const double tenfold = bench::BestOf(1, [&] { return PlanningMicroseconds(lines * 10, &tenfoldPlanned); });
        const double growth = tenfold * 10 / base;
        std::printf("%-44s %12s\n", "approved order lines", "per line (us)");
        std::printf("%-44s %12.1f\n", "planned", base);
        std::printf("%-44s %12.1f\n", "planned, ten times the lines", tenfold);
        std::printf("%d lines take %.1f times as long as %d (at most %.0f)\n", lines * 10, growth, lines,
                    MostTimesForTenfold);
        // Each product's five lines of 2 take depot 1's 5 in three reservations (2, 2, 1) and depot 2's in three
        // transfers (1, 2, 2).
        const int perProduct = 6;
        const bool rowsRight = planned == lines / LinesPerProduct * perProduct &&
                               tenfoldPlanned == lines * 10 / LinesPerProduct * perProduct;
        std::printf("transfers planned %s\n", rowsRight ? "match the lines" : "DIFFER from the lines");
        return rowsRight && growth <= MostTimesForTenfold ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
