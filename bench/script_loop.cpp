// A script's busy loop through the script host against the same loop in Python 3, in one run: a million rounds of
// whole-number arithmetic and a text kept to its last 16 characters take at most 50 times as long as Python's.
// Python times its own loop; both must give the same n and s. Prints the figures; exits 1 when the ratio is above
// its limit or the results differ. "--rounds N" changes the number of rounds.
#include "bench_company.h"

#include "core/session_binding.h"
#include "family/family.h"
#include "scripting/core_script.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr double RatioLimit = 50.0;

const char* const PythonLoop = R"(import sys, time
rounds = int(sys.argv[1])
start = time.perf_counter()
n = 0
s = ""
for i in range(1, rounds + 1):
    n = (n + i * 7) % 1000003
    s = (s + chr(65 + i % 26))[-16:]
seconds = time.perf_counter() - start
print(n)
print(s)
print(seconds)
)";

struct Result {
    QString n;
    QString s;
    double seconds = 0;
};

Result Script(int rounds)
{
    const auto host = scripting::GetNewCoreScript(core::GetCurrentBasisStackGlobal());
    const QString loop =
        QStringLiteral("For i = 1 To %1 : n = (n + i * 7) Mod 1000003 : s = Right(s & Chr(65 + i Mod 26), 16) : Next")
            .arg(rounds);
    QElapsedTimer timer;
    timer.start();
    host->ExecuteStatement(loop);
    Result result;
    result.seconds = timer.nsecsElapsed() / 1e9;
    result.n = host->Eval(QStringLiteral("CStr(n)")).ToString();
    result.s = host->Eval(QStringLiteral("s")).ToString();
    return result;
}

std::optional<Result> Python(int rounds)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(PythonLoop), QString::number(rounds)});
    if (!python.waitForFinished(600000) || python.exitCode() != 0)
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'));
    if (lines.size() < 3)
        return std::nullopt;
    return Result{lines[0].trimmed(), lines[1].trimmed(), lines[2].trimmed().toDouble()};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    int rounds = 1000000;
    const QStringList arguments = application.arguments();
    if (const auto at = arguments.indexOf(QStringLiteral("--rounds")); at >= 0 && at + 1 < arguments.size())
        rounds = arguments[at + 1].toInt();
    family::RegisterFamily();
    const bench::BenchCompany company(
        QStringLiteral("SCRIPTLOOP"), [](platform::db::Connection&) {}, [](erp::TG_VClass&) {});

    const auto python = Python(rounds);
    if (!python) {
        std::fprintf(stderr, "python3 did not run the loop\n");
        return 1;
    }
    const Result script = Script(rounds);
    const double ratio = script.seconds / std::max(python->seconds, 1e-9);
    std::printf("rounds %d: script %.3f s (n %s, s %s), python3 %.3f s (n %s, s %s), ratio %.1f (limit %.0f)\n", rounds,
                script.seconds, qPrintable(script.n), qPrintable(script.s), python->seconds, qPrintable(python->n),
                qPrintable(python->s), ratio, RatioLimit);
    if (script.n != python->n || script.s != python->s) {
        std::fprintf(stderr, "the script and python3 give different results\n");
        return 1;
    }
    return ratio <= RatioLimit ? 0 : 1;
}
