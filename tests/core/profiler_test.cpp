#include "core/debug_log.h"
#include "core/process_parameters.h"
#include "core/profiler.h"
#include "core/session.h"
#include "core/session_interface.h"
#include "data/query.h"
#include "data/session_link.h"
#include "platform/settings_store.h"
#include "support/fake_session.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using core::TVrnProfiler;

namespace {

// A profiler whose clock the test sets.
class ClockedProfiler : public TVrnProfiler {
public:
    ClockedProfiler() : TVrnProfiler(false, false) {}
    double now = 0;

protected:
    double ElapsedSeconds() const override { return now; }
};

class SnapShots : public core::IProfilerSink {
public:
    void Send(const core::TVorelkProfilerData& data) override { descriptions << data.ProfileTypeDesc; }
    QStringList descriptions;
};

class Profiler : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMachineSettingsFolder(settings.Path());
        core::SetProcessParameters({});
        session = core::TBasisClass::Create(core::TVorelkProgram::npProf);
    }
    void TearDown() override
    {
        core::SetProfilerSink(nullptr);
        core::SetProcessParameters({});
        session.reset();
        platform::SetMachineSettingsFolder(QString());
    }
    void SwitchOn(const char* key, const QString& value = QString())
    {
        session->PrgParam()->AddPrgItem(QStringLiteral("GENEL"), QLatin1String(key), value);
    }
    testing_support::TempFolder settings;
    std::unique_ptr<core::TBasisClass> session;
};

} // namespace

TEST_F(Profiler, NestedRunsCountEveryStopAndMeasureTheOuterOne)
{
    TVrnProfiler off(false, false);
    off.Start(QStringLiteral("A"));
    EXPECT_EQ(off.Item(QStringLiteral("A")), nullptr);

    SwitchOn("VRNPROFILER");
    TVrnProfiler profiler(false, false);
    ASSERT_TRUE(profiler.Active());
    profiler.Start(QStringLiteral("A"));
    profiler.Start(QStringLiteral("A"));
    profiler.Stop(QStringLiteral("A"));
    profiler.Stop(QStringLiteral("A"));
    profiler.Stop(QStringLiteral("never started"));
    const auto* item = profiler.Item(QStringLiteral("A"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Count(), 2);
    EXPECT_GT(item->Total(), 0);
    EXPECT_DOUBLE_EQ(item->Average(), static_cast<double>(item->Total()) / 2);
    EXPECT_EQ(item->MinDuration(), item->Total());
    EXPECT_EQ(item->MinIndex(), 2);
    EXPECT_EQ(profiler.Item(QStringLiteral("never started")), nullptr);

    profiler.Start(QStringLiteral("B"));
    profiler.Stop(QStringLiteral("B"));
    EXPECT_EQ(profiler.Item(QStringLiteral("B"))->MinIndex(), 1);
    EXPECT_EQ(profiler.Item(QStringLiteral("B"))->MaxIndex(), 1);
    const QStringList rows = profiler.ResultsCsv().split(QStringLiteral("\r\n"));
    ASSERT_EQ(rows.size(), 3);
    for (const QString& row : rows)
        EXPECT_EQ(row.count(QLatin1Char(';')), 15) << row.toStdString();
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("Description;Count;Total Ticks")));
}

TEST_F(Profiler, SnapShotsComeOncePerIntervalAndResultsGoToTheProfilerApplication)
{
    SwitchOn("VRNPROFILER_SNAPSHOT", QStringLiteral("30"));
    core::SetProcessParameters({QStringLiteral("PROFILER")});
    SnapShots sink;
    core::SetProfilerSink(&sink);
    {
        ClockedProfiler profiler;
        ASSERT_TRUE(profiler.SnapShot());
        EXPECT_EQ(profiler.SnapShotFrequency(), 30);
        for (double at : {29.0, 31.0, 95.0}) {
            profiler.now = at;
            profiler.Start(QStringLiteral("A"));
            profiler.Stop(QStringLiteral("A"));
        }
        EXPECT_EQ(sink.descriptions.count(QStringLiteral("DebugInfo [ VRNPROFILER_SNAPHOT ]")), 2);
        const QString folder = QFileInfo(profiler.ResultsFileName()).absolutePath();
        const auto before = QDir(folder).entryList({QStringLiteral("VrnProfiler_*.csv")}).size();
        profiler.SaveResults();
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("VrnProfiler_*.csv")}).size(), before);
        EXPECT_EQ(sink.descriptions.last(), QStringLiteral("DebugInfo [ VRNPROFILER ]"));
    }
}

TEST_F(Profiler, WithoutTheApplicationResultsAreACsvFile)
{
    SwitchOn("VRNPROFILER");
    TVrnProfiler profiler(false, false);
    profiler.Start(QStringLiteral("Şube"));
    profiler.Stop(QStringLiteral("Şube"));
    const QString file = profiler.ResultsFileName();
    profiler.SaveResults();
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLocal8Bit(saved.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 2);
    // The process-wide profiler takes its snapshot choice from its first caller.
    SwitchOn("VRNPROFILER_SNAPSHOT");
    EXPECT_FALSE(TVrnProfiler::Instance(false, false).SnapShot());
    TVrnProfiler::FreeInstance();
}

TEST_F(Profiler, TimesEachQueryMadeWhileASessionExists)
{
    SwitchOn("VRNPROFILER");
    TVrnProfiler::FreeInstance();
    // The data layer sees no session but the one the scope below binds.
    data::SetSessionResolver(nullptr);
    {
        const data::TXQuery withoutSession;
    }
    EXPECT_EQ(TVrnProfiler::Instance().Item(QStringLiteral("TXQuery.Create")), nullptr);

    testing_support::FakeSession link;
    const data::SessionScope scope{&link};
    {
        const data::TXQuery first;
        const data::TXQuery second;
    }
    const auto* item = TVrnProfiler::Instance().Item(QStringLiteral("TXQuery.Create"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Count(), 2);
    EXPECT_FALSE(item->IsRunning());
    TVrnProfiler::FreeInstance();
}
