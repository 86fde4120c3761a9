// The sample company grows in proportion to its scale: making it at scale 1000 takes at most 12 times as long
// as at scale 100. Prints both times and the ratio; exits 1 when the ratio is above the limit.
#include "app/company_setup.h"
#include "platform/db/driver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr double RatioLimit = 12.0;

double SecondsToMake(int scale)
{
    QTemporaryDir folder;
    platform::db::ConnectionSettings settings;
    settings.driver = QStringLiteral("embedded");
    settings.dataFolder = folder.path();
    auto connection = platform::db::Connect(settings);
    QElapsedTimer timer;
    timer.start();
    app::CreateCompany(*connection, QStringLiteral("OLCEK%1").arg(scale), 2024, QStringLiteral("YONETICI"), scale);
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (!platform::db::FindDriver(QStringLiteral("embedded"))) {
        std::fprintf(stderr, "no embedded server\n");
        return 2;
    }
    const double small = SecondsToMake(100);
    const double large = SecondsToMake(1000);
    const double ratio = large / small;
    std::printf("scale 100: %.1f s\nscale 1000: %.1f s\nratio: %.2f (limit %.0f)\n", small, large, ratio, RatioLimit);
    return ratio <= RatioLimit ? 0 : 1;
}
