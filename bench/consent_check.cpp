// The consent check of a thousand mails against ten thousand consent rows takes at most 12 times as long as
// against a thousand, each measured on a fresh company within one run. Every mail is checked as the sender checks
// it, with the filter on. Prints the times and the ratio; exits 1 when it is above the limit.
// Usage: bench_consent_check [mails [rows]]
#include "bench_company.h"
#include "erp/erp_session.h"
#include "family/family.h"
#include "messaging/consent.h"
#include "platform/db/driver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace {

constexpr double GrowthLimit = 12.0;
constexpr int DefaultMails = 1000;
constexpr int DefaultRows = 1000;
constexpr int RowsPerInsert = 500;

QString Address(int i)
{
    return QStringLiteral("alici%1@musteri.tr").arg(i);
}

// A fresh company with the filter on and `rows` consents in force, every other one refusing.
struct Company : bench::BenchCompany {
    explicit Company(int rows)
        : BenchCompany(
              QStringLiteral("FIRMA"),
              [rows](platform::db::Connection& db) {
                  db.Run(QStringLiteral("INSERT INTO KVKKPARAM (EPOSTAIZIN, EPOSTAUYARI) VALUES ('E', 'H')"));
                  for (int from = 0; from < rows; from += RowsPerInsert) {
                      QStringList values;
                      for (int i = from; i < std::min(rows, from + RowsPerInsert); ++i)
                          values << QStringLiteral("('%1', '%2', DATEADD(day, -5, GETDATE()), "
                                                   "DATEADD(day, 5, GETDATE()), 'E')")
                                        .arg(Address(i), i % 2 ? QStringLiteral("E") : QStringLiteral("Y"));
                      db.Run(QStringLiteral("INSERT INTO ILETISIMGONDERIKONTROL (EMAIL_TELNO, IZIN_DURUMU, "
                                            "BASLANGIC_TARIHI, BITIS_TARIHI, IZIN_TIPI) VALUES ") +
                             values.join(QStringLiteral(", ")));
                  }
              },
              [](erp::TG_VClass& session) {
                  session.SetSirketYili(2024);
                  session.SetVorelk_Sube(1);
                  session.SetVorelk_User(1);
                  session.SetVorelk_User_Name(QStringLiteral("YONETICI"));
                  session.SetAdminMi(true);
                  session.SetVorelk_Modul(24);
              })
    {
    }
};

// Seconds to check that many mails, each to one permitted address, against that many consent rows.
double Check(int mails, int rows)
{
    const Company company(rows);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < mails; ++i) {
        messaging::TKvkkIzinArr result;
        const QString to = Address((2 * i + 1) % rows);
        messaging::IletisimIzniKontrolEt(0, to, QString(), QStringLiteral("satis@firma.tr"), QStringLiteral("Fatura"),
                                         QString(), result);
        if (result[0] != to) {
            std::fprintf(stderr, "%s was not permitted\n", qPrintable(to));
            std::exit(2);
        }
    }
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    family::RegisterFamily();
    const int mails = argc > 1 ? std::atoi(argv[1]) : DefaultMails;
    const int rows = argc > 2 ? std::atoi(argv[2]) : DefaultRows;
    const double small = Check(mails, rows);
    const double large = Check(mails, rows * 10);
    const double ratio = large / small;
    std::printf("consent %6d mails   %6d rows %8.2f s   %6d rows %8.2f s   ratio %5.2f (limit %.0f)\n", mails, rows,
                small, rows * 10, large, ratio, GrowthLimit);
    return ratio <= GrowthLimit ? 0 : 1;
}
