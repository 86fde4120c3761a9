// The document simulator's long run: many steps over several seeds on a small company, every check after every
// step. Prints per seed its steps, its time and whether it kept every check (else the seed and the shortest
// sequence that fails), then the steps a second over the whole run. "--steps N"
// (10,000 unless given) is the total over the seeds, "--seeds 1,2,3" the seeds.
#include "documents/simulation/document_simulator.h"

#include "family/family.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    // The documents' information form is a window, so the steps need a widget application, shown nowhere.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    family::RegisterFamily();
    int steps = 10000;
    std::vector<std::uint64_t> seeds{11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--steps") == 0)
            steps = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--seeds") == 0) {
            seeds.clear();
            for (const QString& seed : QString::fromLatin1(argv[i + 1]).split(QLatin1Char(',')))
                seeds.push_back(seed.toULongLong());
        }
    }
    const int perSeed = std::max(1, steps / static_cast<int>(seeds.size()));
    int failed = 0;
    QElapsedTimer whole;
    whole.start();
    for (const std::uint64_t seed : seeds) {
        QElapsedTimer timer;
        timer.start();
        const std::string failure = simulation::RunSeed(seed, perSeed);
        std::printf("seed %llu: %d steps in %.1f s, %s\n", static_cast<unsigned long long>(seed), perSeed,
                    timer.elapsed() / 1000.0, failure.empty() ? "every check kept" : "FAILED");
        if (!failure.empty()) {
            ++failed;
            std::printf("%s", failure.c_str());
        }
        std::fflush(stdout);
    }
    const double seconds = whole.elapsed() / 1000.0;
    std::printf("%d steps over %zu seeds in %.1f s: %.1f steps a second; %d seeds failed\n",
                perSeed * static_cast<int>(seeds.size()), seeds.size(), seconds,
                perSeed * static_cast<double>(seeds.size()) / seconds, failed);
    return failed == 0 ? 0 : 1;
}
