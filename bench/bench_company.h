// A company of 2024 on the embedded server in a temporary data folder, filled by the benchmark, with a session
// bound to the thread while it lives; the benchmark sets the session's branch, user and switches. Beside it, what
// the benchmarks share: their documents' numbers and the best of a few measurements.
#pragma once

#include "app/company_setup.h"
#include "core/process_parameters.h"
#include "core/session_binding.h"
#include "erp/erp_session.h"
#include "erp/session_services.h"
#include "family/connection_library.h"
#include "platform/db/driver.h"
#include "platform/settings_store.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace bench {

class BenchCompany {
public:
    BenchCompany(const QString& name, const std::function<void(platform::db::Connection&)>& fill,
                 const std::function<void(erp::TG_VClass&)>& configure)
        : name_(name)
    {
        platform::SetMachineSettingsFolder(settings_.path());
        platform::db::ConnectionSettings connection;
        connection.driver = QStringLiteral("embedded");
        connection.dataFolder = data_.path();
        app::CreateCompany(*platform::db::Connect(connection), name, 2024, QStringLiteral("YONETICI"), 0);
        connection.database = name;
        fill(*platform::db::Connect(connection));
        core::SetProcessParameters({});
        family::InstallConnectionLibrary({QStringLiteral("embedded"), data_.path(), {}});
        erp::InstallSessionServices();
        session_ = core::TBasisClass::Create<erp::TG_VClass>(core::TVorelkProgram::npProf);
        session_->SetDataBaseName(name);
        configure(*session_);
        core::SetCurrentG_V(session_.get());
    }
    ~BenchCompany()
    {
        core::SetCurrentG_V(nullptr);
        session_.reset();
        platform::SetMachineSettingsFolder(QString());
    }
    BenchCompany(const BenchCompany&) = delete;
    BenchCompany& operator=(const BenchCompany&) = delete;

    // The company's database file.
    QString File() const { return data_.filePath(name_ + QStringLiteral(".db")); }

private:
    QString name_;
    QTemporaryDir settings_;
    QTemporaryDir data_;
    std::unique_ptr<erp::TG_VClass> session_;
};

// The session of a benchmark's company as the head office of branch 0.
inline void HeadOfficeSession(erp::TG_VClass& session)
{
    session.SetVorelk_Sube(0);
    session.SetMerkezMi(true);
    session.InitDefaultValues();
}

// The number of document `document` (from 0): the prefix and its place from 1 in 14 digits.
inline QString DocumentNumber(QChar prefix, int document)
{
    return prefix + QStringLiteral("%1").arg(document + 1, 14, 10, QLatin1Char('0'));
}

// The fastest of `runs` measurements: the machine may be shared.
template <class Measure>
auto BestOf(int runs, const Measure& measure)
{
    auto fastest = measure();
    for (int run = 1; run < runs; ++run)
        fastest = std::min(fastest, measure());
    return fastest;
}

// One size's figures: the operation measured and the same work in plain SQLite, in seconds.
struct RatioFigures {
    double plain = 0;
    double ours = 0;
};

// Measures at the lines of "--lines N" (1,000 unless given, at least Least) and at ten times them, prints the
// ratio to plain SQLite (Describe names the smaller size) and the growth, and gives 0 when both are within their
// limits, else 1.
inline int RatioMain(int argc, char** argv, int Least, const std::function<RatioFigures(int)>& Measure,
                     double PlainLimit, double GrowthLimit, const std::function<QString(int lines)>& Describe)
{
    int lines = 1000;
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--lines")
            lines = std::max(Least, QByteArray(argv[i + 1]).toInt());
    const RatioFigures small = Measure(lines);
    const RatioFigures large = Measure(lines * 10);
    const double toPlain = small.ours / small.plain;
    const double growth = large.ours / small.ours;
    std::printf("%s: %.3f s, plain %.4f s, ratio %.1f (limit %.0f)\n", qPrintable(Describe(lines)), small.ours,
                small.plain, toPlain, PlainLimit);
    std::printf("ten times the lines: %.2f s against %.3f s, ratio %.2f (limit %.0f)\n", large.ours, small.ours, growth,
                GrowthLimit);
    return toPlain <= PlainLimit && growth <= GrowthLimit ? 0 : 1;
}

} // namespace bench
