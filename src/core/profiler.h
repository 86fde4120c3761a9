// TVrnProfiler: named start/stop timing of code paths, with counts, extremes, averages and memory changes,
// saved as a CSV file or sent to the outside profiler; with snapshots at fixed intervals.
#pragma once

#include "platform/date_time.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace core {

class TVrnProfileItem {
public:
    TVrnProfileItem(const QString& PDescription, bool aCalcMemo);
    void Start();
    void Stop();
    void Reset();

    std::int64_t Count() const { return fCount; }
    std::int64_t Total() const { return fTotal; }
    std::int64_t MinDuration() const { return fMinDuration; }
    std::int64_t MinIndex() const { return fMinIndex; }
    std::int64_t MaxDuration() const { return fMaxDuration; }
    std::int64_t MaxIndex() const { return fMaxIndex; }
    double Average() const { return fAverage; }
    const QString& Description() const { return fDescription; }
    double MaxTotalMemory() const { return fMaxTotalMemory; }
    double SumOfTotalMemory() const { return fSumOfTotalMemory; }
    double AvgSumOfTotalMemory() const { return fAvgSumOfTotalMemory; }
    bool IsRunning() const { return fIsRunning; }

private:
    std::int32_t fRefCount = 0;
    QString fDescription;
    bool fIsRunning = false;
    std::int64_t fMinDuration = 0;
    std::int64_t fMinIndex = 0;
    std::int64_t fMaxDuration = 0;
    std::int64_t fMaxIndex = 0;
    double fAverage = 0;
    std::int64_t fCount = 0;
    std::int64_t fTotal = 0;
    double fSumOfTotalMemory = 0;
    double fAvgSumOfTotalMemory = 0;
    double fMaxTotalMemory = 0;
    std::int64_t fStart = 0;
    bool FCalcMemo = false;
};

class TVrnProfiler {
public:
    // The process-wide profiler, made on the first call.
    static TVrnProfiler& Instance(bool ASnapShot = false, bool UseVrnExtApi = false);
    // Frees the process-wide profiler (at module unload), saving its results.
    static void FreeInstance();

    TVrnProfiler(bool PDisable, bool UseVrnExtApi);
    virtual ~TVrnProfiler();
    TVrnProfiler(const TVrnProfiler&) = delete;
    TVrnProfiler& operator=(const TVrnProfiler&) = delete;

    void Start(const QString& PItemDescription, bool CalcMemo = false);
    void Stop(const QString& PItemDescription);
    void ShowResults();
    void SaveResults();
    void SaveResultsForSnapShot();
    void SendCizelgelemeInfo(const QStringList& AData);

    bool Active() const { return fActive; }
    bool SnapShot() const { return fSnapShot; }
    void SetSnapShot(bool value) { fSnapShot = value; }
    std::int32_t SnapShotFrequency() const { return fSnapShotFrequency; }
    void SetSnapShotFrequency(std::int32_t value) { fSnapShotFrequency = value; }
    static bool UseProfilerApplication();
    const TVrnProfileItem* Item(const QString& description) const;
    // The results as CSV lines, header first, or as the profiler application's JSON text.
    QString ResultsCsv() const;
    QString ResultsJson() const;
    // Where the results go without the profiler application.
    QString ResultsFileName() const;

    // Ticks per second of the item timings.
    static std::int64_t Frequency();

protected:
    // Seconds since the profiler was made.
    virtual double ElapsedSeconds() const;

private:
    void Trace(const QString& line) const;

    bool fCheckVrnDebug = false;
    bool fActive = false;
    bool fSnapShot = false;
    std::unique_ptr<QFile> fSnapShotText;
    std::int32_t fSnapShotFrequency = 0;
    std::int32_t fTotalSnapShotCount = 0;
    std::int64_t fCreatedAt = 0;
    bool fIsInstance = false;
    std::map<QString, std::unique_ptr<TVrnProfileItem>> fProfiles;
};

// One hit of a named point: a start and a stop under the same description.
void ProfilerHit(const QString& Description);

// Times a named section of the process-wide profiler for as long as it lives, so that every way out stops it.
class TProfiledSection {
public:
    explicit TProfiledSection(QString Description) : description_(std::move(Description))
    {
        TVrnProfiler::Instance().Start(description_);
    }
    ~TProfiledSection() { TVrnProfiler::Instance().Stop(description_); }
    TProfiledSection(const TProfiledSection&) = delete;
    TProfiledSection& operator=(const TProfiledSection&) = delete;

private:
    QString description_;
};

} // namespace core
