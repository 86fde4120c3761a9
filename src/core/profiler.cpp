#include "core/profiler.h"

#include "core/debug_log.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "core/switches.h"
#include "platform/date_text.h"
#include "platform/format_settings.h"
#include "platform/number_text.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTime>
#include <chrono>
#include <malloc.h>
#include <mutex>

namespace core {

namespace {

const QString Group = QStringLiteral("GENEL");
const QString OnKey = QStringLiteral("VRNPROFILER");
const QString SnapShotKey = QStringLiteral("VRNPROFILER_SNAPSHOT");
const QString MemoryKey = QStringLiteral("VRNPROFILER_MEM");
constexpr std::int32_t DefaultSnapShotSeconds = 30;
constexpr int FileBuffer = 64 * 1024;

std::unique_ptr<TVrnProfiler> instance;
// Queries are made on worker threads too, and each asks for the instance.
std::mutex instanceLock;

std::int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double AllocatedBytes()
{
    return static_cast<double>(mallinfo2().uordblks);
}

double Megabytes(double bytes)
{
    return bytes / 1024.0 / 1024.0;
}

double Milliseconds(double ticks)
{
    return ticks * 1000.0 / static_cast<double>(TVrnProfiler::Frequency());
}

QString Friendly(std::int64_t ticks)
{
    const auto ms = static_cast<std::int64_t>(Milliseconds(static_cast<double>(ticks)));
    return QString::asprintf("%.2d:%.2d:%.2d.%.4d", static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60),
                             static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000));
}

QString Number(double value)
{
    return platform::FloatToStr(value);
}

QString TimeStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

QString DataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir().mkpath(folder);
    return folder;
}

bool Setting(const QString& key)
{
    return PrgParamBool(Group, key);
}

std::int32_t SnapShotSeconds()
{
    try {
        const TBasisClass* session = CurrentSession();
        if (!session || !session->PrgParam())
            return DefaultSnapShotSeconds;
        return session->PrgParam()->Get_GrpIntVal(Group, SnapShotKey);
    } catch (const std::exception&) {
        return DefaultSnapShotSeconds;
    }
}

const char* const CsvHeader[] = {"Description",
                                 "Count",
                                 "Total Ticks",
                                 "Total Milis",
                                 "Total Friendly",
                                 "Last Mem. Usage (MB)",
                                 "Total Mem. Usage (MB)",
                                 "Avg Mem. Usage (MB)",
                                 "Min Ticks",
                                 "Min Milis",
                                 "Min Index",
                                 "Max Ticks",
                                 "Max Milis",
                                 "Max Index",
                                 "Avg Ticks",
                                 "Avg Milis"};
const char* const JsonKeys[] = {"Description",    "Count",        "Total_Ticks",   "Total_Milis",
                                "Total_Friendly", "LastMemUsage", "TotalMemUsage", "AvgMemUsage",
                                "Min_Ticks",      "Min_Milis",    "Min_Index",     "Max_Ticks",
                                "Max_Milis",      "Max_Index",    "Avg_Ticks",     "Avg_Milis"};

} // namespace

TVrnProfileItem::TVrnProfileItem(const QString& PDescription, bool aCalcMemo)
{
    Reset();
    fDescription = PDescription;
    FCalcMemo = aCalcMemo && Setting(MemoryKey);
}

void TVrnProfileItem::Reset()
{
    fRefCount = 0;
    fIsRunning = false;
    fMinDuration = fMinIndex = fMaxDuration = fMaxIndex = 0;
    fAverage = 0;
    fCount = fTotal = 0;
    fSumOfTotalMemory = fAvgSumOfTotalMemory = fMaxTotalMemory = 0;
    fStart = 0;
}

void TVrnProfileItem::Start()
{
    ++fRefCount;
    if (fIsRunning)
        return;
    fIsRunning = true;
    fStart = Now();
    if (FCalcMemo)
        fMaxTotalMemory = AllocatedBytes();
}

void TVrnProfileItem::Stop()
{
    --fRefCount;
    ++fCount;
    if (fRefCount > 0 || !fIsRunning)
        return;
    const std::int64_t duration = Now() - fStart;
    fTotal += duration;
    if (FCalcMemo) {
        const double change = AllocatedBytes() - fMaxTotalMemory;
        fMaxTotalMemory = change;
        fSumOfTotalMemory += change;
        fAvgSumOfTotalMemory = fSumOfTotalMemory / static_cast<double>(fCount);
    }
    fIsRunning = false;
    if (duration < fMinDuration || fMinDuration == 0) {
        fMinDuration = duration;
        fMinIndex = fCount;
    }
    if (duration > fMaxDuration || fMaxDuration == 0) {
        fMaxDuration = duration;
        fMaxIndex = fCount;
    }
    fAverage = static_cast<double>(fTotal) / static_cast<double>(fCount);
}

std::int64_t TVrnProfiler::Frequency()
{
    return 1000000000;
}

bool TVrnProfiler::UseProfilerApplication()
{
    return IsProfilerMode();
}

TVrnProfiler& TVrnProfiler::Instance(bool ASnapShot, bool UseVrnExtApi)
{
    const std::lock_guard guard(instanceLock);
    if (!instance) {
        instance = std::make_unique<TVrnProfiler>(false, UseVrnExtApi);
        instance->fIsInstance = true;
        instance->SetSnapShot(ASnapShot);
    }
    return *instance;
}

void TVrnProfiler::FreeInstance()
{
    std::unique_ptr<TVrnProfiler> freed;
    {
        const std::lock_guard guard(instanceLock);
        freed = std::move(instance);
    }
    try {
        freed.reset();
    } catch (...) {
        // The module goes away whatever the results could do.
    }
}

TVrnProfiler::TVrnProfiler(bool PDisable, bool UseVrnExtApi)
{
    const bool application = UseProfilerApplication();
    fActive = !PDisable && (UseVrnExtApi ? application : application || Setting(OnKey) || Setting(SnapShotKey));
    if (!fActive)
        return;
    fSnapShot = UseVrnExtApi ? application : application || Setting(SnapShotKey);
    if (fSnapShot && !application) {
        fSnapShotText = std::make_unique<QFile>(DataFolder() + QStringLiteral("/VrnProfiler_SnapShot_") + TimeStamp() +
                                                QStringLiteral(".csv"));
        fSnapShotText->remove();
        fSnapShotText->open(QIODevice::WriteOnly);
    }
    if (fSnapShot)
        fSnapShotFrequency = SnapShotSeconds();
    fCreatedAt = Now();
    fCheckVrnDebug = IsDebugMode();
}

TVrnProfiler::~TVrnProfiler()
{
    if (!fActive)
        return;
    QStringList open;
    for (const auto& [name, item] : fProfiles)
        if (item->IsRunning())
            open << name;
    if (!open.isEmpty())
        ShowVorelkMesaj(QStringLiteral("Sonlanmayan prosedürler: \r\n") + open.join(QStringLiteral("\r\n")) +
                            QStringLiteral("\r\n"),
                        MessageKind::Error);
    SaveResults();
}

double TVrnProfiler::ElapsedSeconds() const
{
    return static_cast<double>(Now() - fCreatedAt) / 1e9;
}

void TVrnProfiler::Trace(const QString& line) const
{
    if (fCheckVrnDebug)
        WriteDebuggerLine(
            QStringLiteral("[ORVEKA VRNPROFILER] ") +
            platform::FormatDateTime(platform::FormatSettings().LongTimeFormat, platform::TDateTime::Now()) +
            QLatin1Char(' ') + line + QStringLiteral("\r\n"));
}

const TVrnProfileItem* TVrnProfiler::Item(const QString& description) const
{
    const auto found = fProfiles.find(description);
    return found == fProfiles.end() ? nullptr : found->second.get();
}

void TVrnProfiler::Start(const QString& PItemDescription, bool CalcMemo)
{
    if (!fActive)
        return;
    auto& item = fProfiles[PItemDescription];
    if (!item)
        item = std::make_unique<TVrnProfileItem>(PItemDescription, CalcMemo);
    item->Start();
    Trace(QStringLiteral("START ") + PItemDescription);
}

void TVrnProfiler::Stop(const QString& PItemDescription)
{
    if (!fActive)
        return;
    const auto found = fProfiles.find(PItemDescription);
    if (found == fProfiles.end())
        return;
    found->second->Stop();
    Trace(QStringLiteral("STOP ") + PItemDescription);
    if (fSnapShot && fSnapShotFrequency > 0 &&
        static_cast<double>(fTotalSnapShotCount + 1) * fSnapShotFrequency <= ElapsedSeconds()) {
        SaveResultsForSnapShot();
        ++fTotalSnapShotCount;
    }
}

QString TVrnProfiler::ResultsCsv() const
{
    QStringList rows;
    QStringList header;
    for (const char* name : CsvHeader)
        header << QLatin1String(name);
    rows << header.join(QLatin1Char(';'));
    for (const auto& [name, item] : fProfiles) {
        rows << QStringList{name,
                            QString::number(item->Count()),
                            QString::number(item->Total()),
                            Number(Milliseconds(static_cast<double>(item->Total()))),
                            Friendly(item->Total()),
                            Number(Megabytes(item->MaxTotalMemory())),
                            Number(Megabytes(item->SumOfTotalMemory())),
                            Number(Megabytes(item->AvgSumOfTotalMemory())),
                            QString::number(item->MinDuration()),
                            Number(Milliseconds(static_cast<double>(item->MinDuration()))),
                            QString::number(item->MinIndex()),
                            QString::number(item->MaxDuration()),
                            Number(Milliseconds(static_cast<double>(item->MaxDuration()))),
                            QString::number(item->MaxIndex()),
                            Number(item->Average()),
                            Number(Milliseconds(item->Average()))}
                    .join(QLatin1Char(';'));
    }
    return rows.join(QStringLiteral("\r\n"));
}

QString TVrnProfiler::ResultsJson() const
{
    QJsonArray items;
    for (const auto& [name, item] : fProfiles) {
        const double values[] = {static_cast<double>(item->Count()),
                                 static_cast<double>(item->Total()),
                                 Milliseconds(static_cast<double>(item->Total())),
                                 0,
                                 Megabytes(item->MaxTotalMemory()),
                                 Megabytes(item->SumOfTotalMemory()),
                                 Megabytes(item->AvgSumOfTotalMemory()),
                                 static_cast<double>(item->MinDuration()),
                                 Milliseconds(static_cast<double>(item->MinDuration())),
                                 static_cast<double>(item->MinIndex()),
                                 static_cast<double>(item->MaxDuration()),
                                 Milliseconds(static_cast<double>(item->MaxDuration())),
                                 static_cast<double>(item->MaxIndex()),
                                 item->Average(),
                                 Milliseconds(item->Average())};
        QJsonObject object;
        object.insert(QLatin1String(JsonKeys[0]), name);
        for (int index = 1; index < 16; ++index) {
            if (index == 4)
                object.insert(QLatin1String(JsonKeys[index]), Friendly(item->Total()));
            else
                object.insert(QLatin1String(JsonKeys[index]), values[index - 1]);
        }
        items.append(object);
    }
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("VrnProfileItem"), items}}).toJson(QJsonDocument::Compact));
}

QString TVrnProfiler::ResultsFileName() const
{
    return DataFolder() + QStringLiteral("/VrnProfiler_") + (fIsInstance ? QStringLiteral("Instance_") : QString()) +
           TimeStamp() + QStringLiteral(".csv");
}

void TVrnProfiler::ShowResults()
{
    if (fActive)
        ShowVorelkMesaj(ResultsCsv(), MessageKind::Information);
}

void TVrnProfiler::SaveResults()
{
    if (!fActive)
        return;
    if (UseProfilerApplication()) {
        DebugInfo(QStringLiteral("VRNPROFILER"), ResultsJson());
        return;
    }
    QFile file(ResultsFileName());
    file.remove();
    if (!file.open(QIODevice::WriteOnly))
        throw platform::Exception(QStringLiteral("I/O error: %1").arg(file.errorString()));
    file.write((ResultsCsv() + QStringLiteral("\r\n")).toLocal8Bit());
}

void TVrnProfiler::SaveResultsForSnapShot()
{
    if (!fActive)
        return;
    if (UseProfilerApplication()) {
        DebugInfo(QStringLiteral("VRNPROFILER_SNAPHOT"), ResultsJson());
        return;
    }
    if (fSnapShotText && fSnapShotText->isOpen()) {
        fSnapShotText->write((ResultsCsv() + QStringLiteral("\r\n")).toLocal8Bit());
        fSnapShotText->flush();
    }
}

void TVrnProfiler::SendCizelgelemeInfo(const QStringList& AData)
{
    if (!UseProfilerApplication())
        return;
    QJsonArray items;
    for (int row = 1; row < AData.size(); ++row) {
        const QStringList fields = AData[row].split(QLatin1Char(';'));
        QJsonObject object;
        for (int index = 0; index < 16; ++index) {
            const QString field = fields.value(index);
            if (index == 0 || index == 4)
                object.insert(QLatin1String(JsonKeys[index]), field);
            else
                object.insert(QLatin1String(JsonKeys[index]),
                              platform::TryStrToFloat(field, platform::FormatSettings()).value_or(0.0));
        }
        items.append(object);
    }
    if (items.isEmpty())
        return;
    DebugInfo(
        QStringLiteral("VRNPROFILER_CIZELGELEME"),
        QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("VrnProfileItem"), items}}).toJson(QJsonDocument::Compact)));
}

void ProfilerHit(const QString& Description)
{
    auto& profiler = TVrnProfiler::Instance(false, false);
    profiler.Start(Description);
    profiler.Stop(Description);
}

} // namespace core
