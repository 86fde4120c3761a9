// The developer's debug log: named channels and text lines for the outside profiler or the debugger output.
#pragma once

#include <QString>
#include <cstdint>

namespace core {

enum class TProfileType { ptGeneral, ptSQL, ptVrnProfiler, ptException };

// One message for the outside profiler application.
struct TVorelkProfilerData {
    // Takes the main window and the database of the calling thread's session.
    TVorelkProfilerData();

    QString ProfileTypeDesc;
    QString ProfileText;
    QString ProfileParamValues;
    QString StackTrace;
    QString ScreenShotImage;
    TProfileType ProfileType = TProfileType::ptGeneral;
    std::int32_t MainFormHandle = 0;
    QString DbName;
    QString ModulName;
    QString ModulVersion;

    // The message as the profiler application reads it, its keys in their fixed order.
    QString ToJson() const;
};

// Where profiler messages go; the profiler client registers itself. Without one nothing is sent.
class IProfilerSink {
public:
    virtual ~IProfilerSink() = default;
    virtual void Send(const TVorelkProfilerData& data) = 0;
};
void SetProfilerSink(IProfilerSink* sink);

// Where debugger lines go unless replaced: standard error, and only when asked for, by the environment variable
// PALSO_DEBUG (any value but 0) or by ShowDebugLines (palso --debug).
using DebugOutput = void (*)(const QString& line);
void ShowDebugLines(bool shown);
void SetDebugOutput(DebugOutput output);

// Writes a line to the debugger output as it stands.
void WriteDebuggerLine(const QString& line);

// The PROFILER switch, aimed at no module or at this one.
bool IsProfilerMode();
// The DEBUG switch, or a debugger attached.
bool IsDebugMode();
// Whether a channel never reaches the profiler.
bool IsQuietChannel(const QString& Channel);

// Hands a message to the profiler when one listens; failures are dropped.
void SendToProfiler(const TVorelkProfilerData& data);

// One debug-log line.
void DebugInfo(const QString& Channel, const QString& Text, const QString& Params = QString());

} // namespace core
