// Posting keys of three lines through the accounting-integration providers, online (vouchers) and staging (rows):
// ten times the keys take at most 12 times as long, each measured on a fresh company within one run. Every key
// is looked up as a posting of a saved document is, before its lines are written. Prints the times and ratios;
// exits 1 when one is above its limit.
// Usage: bench_integration_posting [keys [online|staging]]
#include "bench_company.h"
#include "erp/erp_session.h"
#include "family/family.h"
#include "ledger/integration_helpers.h"
#include "ledger/provider_factory.h"
#include "platform/db/driver.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr double GrowthLimit = 12.0;
constexpr int DefaultKeys = 1000;

// A fresh company with the accounts of a sale and the session of branch 1, accounting kept per branch.
struct Company : bench::BenchCompany {
    explicit Company(bool integrated)
        : BenchCompany(
              QStringLiteral("FIRMA"),
              [](platform::db::Connection& db) {
                  db.Run(QStringLiteral(R"(
                      INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ('600.01', 'Satışlar', 'M'),
                          ('391.01', 'Hesaplanan KDV', 'M'), ('120.01', 'Alıcılar', 'M');
                      UPDATE TBLMUHAPRM SET YEDEK4 = 'E')"));
              },
              [integrated](erp::TG_VClass& session) {
                  session.SetSirketYili(2024);
                  session.SetVorelk_Sube(1);
                  session.SetVorelk_User(1);
                  session.SetVorelk_User_Name(QStringLiteral("YONETICI"));
                  session.SetAdminMi(true);
                  session.SetVorelk_Modul(24);
                  session.SetMuhEnteg(integrated);
                  session.SetMuhCevrimIci(integrated);
              })
    {
    }
};

ledger::Enteg_rec Line(const QString& key, const char* account, double amount)
{
    ledger::Enteg_rec line;
    ledger::EntegRecHazirla(line);
    line.MGecDK = QStringLiteral("CB");
    line.Kod = QLatin1String(account);
    line.Tutar = amount;
    line.Tarih = platform::TDateTime::FromDate(2024, 1, 5);
    line.EntegrefKey = key;
    line.Aciklama = QStringLiteral("Fatura");
    line.KayitTipi = 1;
    ledger::EntegRecTamamla(line);
    return line;
}

// Seconds to post that many keys through one provider, as a posting run does.
double Post(bool integrated, int keys)
{
    const Company company(integrated);
    ledger::PackAccountData accounts;
    accounts.SubeliMuh = true;
    const auto provider = ledger::TARProviderFactory::createARProvider(accounts, nullptr, {});
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < keys; ++i) {
        const QString key = QStringLiteral("011%1C%2").arg(i, 15, 10, QLatin1Char('0')).arg(i % 97);
        provider->ProcessOldRecord(key);
        const double net = 100 + i % 50;
        provider->AddToAccList(Line(key, "600.01", net));
        provider->AddToAccList(Line(key, "391.01", net * 0.18));
        provider->AddToAccList(Line(key, "120.01", -net * 1.18));
        provider->ProcessNewRecord(QStringLiteral("1"));
        if (!provider->LastError().isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(provider->LastError()));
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
    const int keys = argc > 1 ? std::atoi(argv[1]) : DefaultKeys;
    const QString only = argc > 2 ? QString::fromLatin1(argv[2]) : QString();
    bool ok = true;
    for (const bool integrated : {true, false}) {
        if (!only.isEmpty() && only != (integrated ? QLatin1String("online") : QLatin1String("staging")))
            continue;
        const double small = Post(integrated, keys);
        const double large = Post(integrated, keys * 10);
        const double ratio = large / small;
        std::printf("%-8s %6d keys %8.2f s   %6d keys %8.2f s   ratio %5.2f (limit %.0f)\n",
                    integrated ? "online" : "staging", keys, small, keys * 10, large, ratio, GrowthLimit);
        ok = ok && ratio <= GrowthLimit;
    }
    return ok ? 0 : 1;
}
