// A delivery-status poll of 10,000 reports takes at most 12 times as long as one of 1,000, each on a fresh company
// whose messages and answers are stored, against the loopback SOAP server of the tests. Prints the times and the
// ratio; exits 1 when it is above the limit.
// Usage: bench_sms_status_poll [reports]
#include "bench_company.h"
#include "erp/erp_session.h"
#include "family/family.h"
#include "messaging/sms_bridge.h"
#include "platform/db/driver.h"
#include "support/soap_server.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

namespace {

// The program times one status query at two sizes and judges the growth between them. Poll fills a
// company through Company, starts the loopback server, puts its address into the SMS settings and
// loads its canned answers, all before it opens the bridge, so that the session finds rows and
// server ready. Only the query itself is timed. main runs Poll with the small count, then with ten
// times as many, and turns the ratio into the exit code.
constexpr double GrowthLimit = 12.0;
constexpr int DefaultReports = 1000;
constexpr int RowsPerInsert = 500;

// One sending of `count` messages, each with its logged answer under queue id i.
struct Company : bench::BenchCompany {
    explicit Company(int count)
        : BenchCompany(
              QStringLiteral("FIRMA"),
              [count](platform::db::Connection& db) {
                  db.Run(QStringLiteral("INSERT INTO TBLSMSMAS (SUBE_KODU, VRNSESSIONID, DURUM, PACKAGEUSERNAME, "
                                        "GONDERILDIGITARIH, YEDEK9) VALUES (1, 'S', 0, 'firma', GETDATE(), 'OTURUM')"));
                  // Rows go in by batches: for 1000 messages the first pass covers 1 to 500 and
                  // the second 501 to 1000. The bound count + 1 cuts a shorter last batch.
                  for (int from = 1; from <= count; from += RowsPerInsert) {
                      QStringList messages, answers;
                      for (int i = from; i < std::min(count + 1, from + RowsPerInsert); ++i) {
                          messages << QStringLiteral("(1, 1, 'Mesaj', '00905320000000', 1, %1)").arg(i);
                          // One arg call replaces both %1 marks, so the message key and the queue
                          // id are the same number. No key is read back: the fill counts on a
                          // fresh company numbering its rows from 1 in insertion order.
                          answers << QStringLiteral("(%1, %1, '{}')").arg(i);
                      }
                      db.Run(QStringLiteral("INSERT INTO TBLSMSTRA (SUBE_KODU, MASINCKEYNO, MESAJ, TELNO, DURUM, "
                                            "SIRANO) VALUES ") +
                             messages.join(QStringLiteral(", ")));
                      db.Run(QStringLiteral("INSERT INTO TBLSMSLOG (TRAINCKEYNO, QUEUEID, RESPONSE) VALUES ") +
                             answers.join(QStringLiteral(", ")));
                  }
              },
              [](erp::TG_VClass& session) {
                  session.SetSirketYili(2024);
                  session.SetVorelk_Sube(1);
                  session.SetVorelk_User(1);
                  session.SetVorelk_User_Name(QStringLiteral("YONETICI"));
                  session.SetAdminMi(true);
                  session.SetVorelk_Modul(3);
              })
    {
    }
};

// Seconds for one poll that reports every message of a fresh company of that many, each delivered or not.
double Poll(int count)
{
    const Company company(count);
    testing_support::SoapServer server;
    if (!server.Ready()) {
        std::fprintf(stderr, "the SOAP server did not start\n");
        // Exit code 2 keeps a failed setup apart from 1, a ratio above the limit.
        std::exit(2);
    }
    messaging::SmsServiceSettings settings;
    settings.baseAddress = server.BaseAddress();
    settings.serviceNamespace = QStringLiteral("http://tempuri.org");
    settings.caFile = server.AuthorityFile();
    settings.timeout = 120;
    messaging::WriteSmsServiceSettings(settings);
    QStringList reports;
    // The ids are those Company logged, so each report finds its message; odd ids report status 1
    // and even ones -1.
    for (int i = 1; i <= count; ++i)
        reports << QStringLiteral(R"({"queueId":%1,"status":%2,"deliveryDate":"2024-05-17 14:30"})")
                       .arg(i)
                       .arg(i % 2 ? 1 : -1);
    server.Answer(QStringLiteral("Login"), QStringLiteral("<LoginResult>true</LoginResult><sessionID>S</sessionID>"));
    server.Answer(QStringLiteral("Logout"), QStringLiteral("<LogoutResult>true</LogoutResult>"));
    // The JSON array travels as text inside an XML element, hence the escaping: each quote goes
    // out as an entity and comes back when the XML is parsed.
    server.Answer(QStringLiteral("getSMSResult"),
                  QStringLiteral("<getSMSResultResult>") +
                      (QLatin1Char('[') + reports.join(QLatin1Char(',')) + QLatin1Char(']')).toHtmlEscaped() +
                      QStringLiteral("</getSMSResultResult>"));
    messaging::SMSKopru bridge(3, 7, QStringLiteral("BENCH"), false);
    bridge.yeniMesajOturumu(platform::TDateTime(), platform::TDateTime(), -1, QStringLiteral("firma"),
                            QStringLiteral("sifre"), QString(), QStringLiteral("FIRMA"), QString());
    // Started after the session is opened, so company setup and the opening stay out of the
    // figure.
    QElapsedTimer timer;
    timer.start();
    // The sending is dated at the moment of the fill; a day on either side keeps it in range even
    // when the run crosses midnight.
    bridge.MesajDurumSorgulaEx(platform::TDateTime::Today().AddDays(-1), platform::TDateTime::Today().AddDays(1));
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this variable while the application object is built, so it must be set first; the
    // run then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    family::RegisterFamily();
    const int reports = argc > 1 ? std::atoi(argv[1]) : DefaultReports;
    const double small = Poll(reports);
    const double large = Poll(reports * 10);
    // For example, 0.40 s and 4.40 s give 11 and pass, while 5.00 s gives 12.5 and fails.
    const double ratio = large / small;
    std::printf("sms poll %6d reports %8.2f s   %6d reports %8.2f s   ratio %5.2f (limit %.0f)\n", reports, small,
                reports * 10, large, ratio, GrowthLimit);
    return ratio <= GrowthLimit ? 0 : 1;
}
