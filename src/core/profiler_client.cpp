#include "core/profiler_client.h"

#include "core/exception_engine.h"
#include "core/process_parameters.h"
#include "core/profiler_pipe.h"

#include <QApplication>
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <execinfo.h>
#include <mutex>

namespace core {

namespace {

std::mutex instanceLock;
std::unique_ptr<TVorelkProfilerClient> instance;

// The debug log's way out: every message goes through the process-wide client, made when first needed.
class ClientSink : public IProfilerSink {
public:
    void Send(const TVorelkProfilerData& data) override
    {
        TVorelkProfilerClient& client = TVorelkProfilerClient::Instance();
        // Switches that the application sent since the last report apply to this one.
        client.ProfilerPipe().ReadPending();
        TVorelkProfilerData message = data;
        message.ModulName = client.ModulName();
        message.ModulVersion = client.ModulVerison();
        if (client.StackTraceEnable() && message.StackTrace.isEmpty())
            message.StackTrace = CurrentStackTrace();
        message.ScreenShotImage = client.ScreenShotImage();
        if (!client.Connect())
            return;
        client.SendText(message.ToJson());
    }
};

ClientSink& Sink()
{
    static ClientSink sink;
    return sink;
}

const bool sinkInstalled = [] {
    SetProfilerSink(&Sink());
    return true;
}();

// The window in front: the active widget window, else the focused window of the application.
QImage ForegroundWindowImage()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        if (QWidget* window = QApplication::activeWindow())
            return window->grab().toImage();
    QWindow* window = QGuiApplication::focusWindow();
    if (!window || !window->screen())
        return {};
    const QRect frame = window->frameGeometry();
    return window->screen()
        ->grabWindow(window->winId(), frame.x() - window->x(), frame.y() - window->y(), frame.width(), frame.height())
        .toImage();
}

} // namespace

TVorelkProfilerClient& TVorelkProfilerClient::Instance()
{
    const std::lock_guard guard(instanceLock);
    if (!instance)
        instance = std::make_unique<TVorelkProfilerClient>();
    return *instance;
}

bool TVorelkProfilerClient::Exists()
{
    const std::lock_guard guard(instanceLock);
    return instance != nullptr;
}

void TVorelkProfilerClient::Release()
{
    const std::lock_guard guard(instanceLock);
    try {
        instance.reset();
    } catch (...) {
        // Freeing at unload must not fail the unload.
    }
}

TVorelkProfilerClient::TVorelkProfilerClient()
    : fProfilerPipe(std::make_unique<TVrnPipeClient>()), FModulName(ModuleFileName()),
      FModulVerison(TVrnExpEngine::FileVersionStr(ModuleFileName()))
{
    fProfilerPipe->OnMessage = [this](const QByteArray& stream) { HandleControlMessage(stream); };
}

TVorelkProfilerClient::~TVorelkProfilerClient() = default;

void TVorelkProfilerClient::HandleControlMessage(const QByteArray& stream)
{
    QString text;
    text.reserve(stream.size() / 2);
    for (qsizetype at = 0; at + 1 < stream.size(); at += 2)
        text.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(stream[at]) |
                                                static_cast<unsigned char>(stream[at + 1]) << 8)));
    const QJsonObject control = QJsonDocument::fromJson(text.toUtf8()).object();
    FStackTraceEnable = control.value(QLatin1String("StackTraceEnable")).toBool();
    fProfilerEnable = control.value(QLatin1String("ProfilerEnable")).toBool();
    fCanScreenShot = control.value(QLatin1String("ScreenShotEnable")).toBool();
}

QString TVorelkProfilerClient::ScreenShotImage() const
{
    if (!fCanScreenShot)
        return {};
    const QImage image = ForegroundWindowImage();
    if (image.isNull())
        return {};
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG"))
        return {};
    return QString::fromLatin1(jpeg.toBase64());
}

bool TVorelkProfilerClient::Connect()
{
    // Control messages that came in since the last report count before this one is sent.
    fProfilerPipe->ReadPending();
    if (!fProfilerEnable)
        return false;
    return fProfilerPipe->ForceToConnect(2);
}

bool TVorelkProfilerClient::SendData(const QJsonObject& AData)
{
    return fProfilerPipe->SendData(AData);
}

bool TVorelkProfilerClient::SendText(const QString& json)
{
    return fProfilerPipe->SendText(json);
}

QString TVorelkProfilerClient::ToJson() const
{
    const QJsonObject values{{QStringLiteral("ModulName"), FModulName},
                             {QStringLiteral("StackTraceEnable"), StackTraceEnable()},
                             {QStringLiteral("ProfilerEnable"), ProfilerEnable()},
                             {QStringLiteral("ModulVerison"), FModulVerison}};
    return QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
}

QString CurrentStackTrace()
{
    constexpr int MaxFrames = 64;
    void* frames[MaxFrames];
    const int count = backtrace(frames, MaxFrames);
    char** names = backtrace_symbols(frames, count);
    if (!names)
        return {};
    QStringList lines;
    for (int index = 1; index < count; ++index)
        lines << QString::fromLocal8Bit(names[index]);
    std::free(names);
    return lines.join(QLatin1Char('\n'));
}

void LoadProfilerClientUnit()
{
    (void)sinkInstalled;
    SetProfilerSink(&Sink());
    if (!IsProfilerMode())
        return;
    TVorelkProfilerClient& client = TVorelkProfilerClient::Instance();
    // Gives a profiler application that started the process a moment to listen.
    QThread::msleep(100);
    client.Connect();
}

void UnloadProfilerClientUnit()
{
    TVorelkProfilerClient::Release();
}

} // namespace core
