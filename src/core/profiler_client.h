// TVorelkProfilerClient: the process-wide link to the outside profiler application; it sends the debug log's
// messages over the profiler's local socket and keeps the switches that the application sends back.
#pragma once

#include "core/debug_log.h"

#include <QString>
#include <atomic>
#include <memory>

class QJsonObject;

namespace core {

class TVrnPipeClient;

class TVorelkProfilerClient {
public:
    // The process-wide client, created on first use.
    static TVorelkProfilerClient& Instance();
    // Whether the process-wide client exists.
    static bool Exists();
    // Frees the process-wide client; any failure on the way is swallowed.
    static void Release();

    TVorelkProfilerClient();
    ~TVorelkProfilerClient();
    TVorelkProfilerClient(const TVorelkProfilerClient&) = delete;
    TVorelkProfilerClient& operator=(const TVorelkProfilerClient&) = delete;

    TVrnPipeClient& ProfilerPipe() const { return *fProfilerPipe; }
    const QString& ModulName() const { return FModulName; }
    const QString& ModulVerison() const { return FModulVerison; }
    bool StackTraceEnable() const { return FStackTraceEnable; }
    void SetStackTraceEnable(bool value) { FStackTraceEnable = value; }
    bool ProfilerEnable() const { return fProfilerEnable; }
    void SetProfilerEnable(bool value) { fProfilerEnable = value; }
    bool CanScreenShot() const { return fCanScreenShot; }
    // The foreground window as base64 JPEG, or empty while screenshots are off or no window is in front.
    QString ScreenShotImage() const;

    // Connects (two tries) while sending is allowed; false otherwise.
    bool Connect();
    bool SendData(const QJsonObject& AData);
    // Sends a JSON text whose keys must keep their order.
    bool SendText(const QString& json);
    // The client's own values as JSON.
    QString ToJson() const;

private:
    // Takes the three switches from a control message; a key that is missing reads as false.
    void HandleControlMessage(const QByteArray& stream);

    std::unique_ptr<TVrnPipeClient> fProfilerPipe;
    QString FModulName;
    std::atomic<bool> FStackTraceEnable = false;
    std::atomic<bool> fProfilerEnable = true;
    std::atomic<bool> fCanScreenShot = false;
    QString FModulVerison;
};

// The call stack of the calling thread as text, one frame a line.
QString CurrentStackTrace();

// What the module does with the client when it is loaded: the debug log is pointed at the client, and with the
// PROFILER switch the client is made at once and tries to connect. Unloading frees it.
void LoadProfilerClientUnit();
void UnloadProfilerClientUnit();

} // namespace core
