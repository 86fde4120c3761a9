// The profiler client against a listener of the test's own on the profiler's local socket.
#include "core/debug_log.h"
#include "core/process_parameters.h"
#include "core/profiler_client.h"
#include "core/profiler_pipe.h"
#include "support/temp_folder.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>
#include <gtest/gtest.h>

using namespace core;

namespace {

// The profiler application's side: accepts the client and reads and writes framed UTF-16 JSON messages.
class Listener {
public:
    Listener() { EXPECT_TRUE(server.listen(ProfilerPipePath())) << server.errorString().toStdString(); }

    QJsonObject Receive()
    {
        if (!peer) {
            EXPECT_TRUE(server.waitForNewConnection(5000));
            peer = server.nextPendingConnection();
        }
        QByteArray message;
        bool complete = false;
        const auto take = [&](const QByteArray& stream) {
            message = stream;
            complete = true;
        };
        reader.Feed({}, take);
        while (!complete && peer && peer->waitForReadyRead(5000))
            reader.Feed(peer->readAll(), take);
        EXPECT_TRUE(complete);
        return QJsonDocument::fromJson(Utf16(message).toUtf8()).object();
    }
    void Send(const char* json)
    {
        QByteArray bytes;
        for (const QChar unit : QString::fromUtf8(json))
            bytes.append(static_cast<char>(unit.unicode() & 0xFF)).append(static_cast<char>(unit.unicode() >> 8));
        peer->write(pipe_frame::Frame(bytes));
        peer->waitForBytesWritten(5000);
    }
    // Whether the client sent anything more.
    bool Silent() { return !peer->waitForReadyRead(200) && peer->bytesAvailable() == 0; }
    static QString Utf16(const QByteArray& bytes)
    {
        QString text;
        for (qsizetype at = 0; at + 1 < bytes.size(); at += 2)
            text.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                                    static_cast<unsigned char>(bytes[at + 1]) << 8)));
        return text;
    }

    QLocalServer server;
    QLocalSocket* peer = nullptr;
    pipe_frame::Reader reader;
};

class ProfilerClient : public testing::Test {
protected:
    void SetUp() override
    {
        QFile::setPermissions(runtime.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.Path().toUtf8());
        TVorelkProfilerClient::Release();
        SetProcessParameters({QStringLiteral("PROFILER")});
        LoadProfilerClientUnit();
        TVorelkProfilerClient::Instance().ProfilerPipe().Sleep = [this](int) { ++sleeps; };
    }
    void TearDown() override
    {
        TVorelkProfilerClient::Release();
        SetProcessParameters({});
        qunsetenv("XDG_RUNTIME_DIR");
    }
    testing_support::TempFolder runtime;
    int sleeps = 0;
};

} // namespace

TEST_F(ProfilerClient, SendsMessagesAndFollowsTheApplicationsSwitches)
{
    EXPECT_TRUE(ProfilerPipePath().startsWith(runtime.Path()));
    Listener listener;
    DebugInfo(QStringLiteral("TEST"), QStringLiteral("Şığ \"bir\""), QStringLiteral("P1"));
    const QJsonObject first = listener.Receive();
    EXPECT_EQ(first.value("TypeDesc").toString(), QStringLiteral("DebugInfo [ TEST ]"));
    EXPECT_EQ(first.value("Command").toString(), QStringLiteral("Şığ \"bir\""));
    EXPECT_EQ(first.value("ParamValues").toString(), QStringLiteral("P1"));
    EXPECT_EQ(first.value("ApplicationName").toString(), ModuleFileName());
    EXPECT_TRUE(first.value("ScreenShot").toString().isEmpty());
    EXPECT_TRUE(first.value("StackTrace").toString().isEmpty());

    QLabel window(QStringLiteral("Profiler"));
    window.resize(120, 40);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    listener.Send(R"({"ScreenShotEnable":true,"ProfilerEnable":true})");
    DebugInfo(QStringLiteral("QSQL"), QStringLiteral("SELECT 1"));
    const QJsonObject second = listener.Receive();
    EXPECT_EQ(second.value("Type").toInt(), static_cast<int>(TProfileType::ptSQL));
    QImage shot;
    EXPECT_TRUE(shot.loadFromData(QByteArray::fromBase64(second.value("ScreenShot").toString().toLatin1()), "JPG"));
    EXPECT_EQ(shot.size(), window.size());

    // A missing key reads as false: stack traces on, sending off.
    listener.Send(R"({"StackTraceEnable":true})");
    DebugInfo(QStringLiteral("TEST"), QStringLiteral("dropped"));
    EXPECT_TRUE(listener.Silent());
    EXPECT_TRUE(TVorelkProfilerClient::Instance().StackTraceEnable());
    EXPECT_TRUE(TVorelkProfilerClient::Instance().ScreenShotImage().isEmpty());

    listener.Send(R"({"StackTraceEnable":true,"ProfilerEnable":true})");
    DebugInfo(QStringLiteral("TEST"), QStringLiteral("traced"));
    const QJsonObject third = listener.Receive();
    EXPECT_EQ(third.value("Command").toString(), QStringLiteral("traced"));
    EXPECT_FALSE(third.value("StackTrace").toString().isEmpty());
    EXPECT_EQ(sleeps, 0);
}

TEST_F(ProfilerClient, CarriesOnWithoutWaitingWhenNobodyListensOrTheListenerGoesAway)
{
    TVrnPipeClient& pipe = TVorelkProfilerClient::Instance().ProfilerPipe();
    // Nobody listens: every report is dropped at once, however often the client is told to retry.
    EXPECT_FALSE(TVorelkProfilerClient::Instance().Connect());
    EXPECT_FALSE(pipe.ForceToConnect(1000));
    for (int report = 0; report < 20; ++report)
        DebugInfo(QStringLiteral("TEST"), QStringLiteral("nobody"));
    EXPECT_EQ(sleeps, 0);

    {
        Listener listener;
        DebugInfo(QStringLiteral("TEST"), QStringLiteral("heard"));
        EXPECT_EQ(listener.Receive().value("Command").toString(), QStringLiteral("heard"));
    }
    // The listener went away with its socket: the next reports notice and are dropped without waiting.
    for (int report = 0; report < 20; ++report)
        DebugInfo(QStringLiteral("TEST"), QStringLiteral("gone"));
    EXPECT_FALSE(pipe.Connected());
    EXPECT_EQ(sleeps, 0);

    // A listener that comes back is reached again.
    Listener again;
    DebugInfo(QStringLiteral("TEST"), QStringLiteral("back"));
    EXPECT_EQ(again.Receive().value("Command").toString(), QStringLiteral("back"));
}

TEST_F(ProfilerClient, WithoutTheSwitchNoClientIsMade)
{
    TVorelkProfilerClient::Release();
    SetProcessParameters({QStringLiteral("DEBUG")});
    LoadProfilerClientUnit();
    SetDebugOutput([](const QString&) {});
    DebugInfo(QStringLiteral("TEST"), QStringLiteral("to the debugger"));
    SetDebugOutput(nullptr);
    EXPECT_FALSE(TVorelkProfilerClient::Exists());
}

TEST(ProfilerPipeFrame, SplitsLongStreamsAndReadsThemBackAcrossPartialPackets)
{
    const QByteArray stream(pipe_frame::MaxChunk * 2 + 7, 'x');
    const QByteArray framed = pipe_frame::Frame(stream) + pipe_frame::Frame("ab");
    EXPECT_EQ(framed.size(), stream.size() + 2 + pipe_frame::HeaderSize * 8);
    pipe_frame::Reader reader;
    QList<QByteArray> streams;
    for (qsizetype at = 0; at < framed.size(); at += 1000)
        reader.Feed(framed.mid(at, 1000), [&](const QByteArray& s) { streams << s; });
    EXPECT_EQ(streams, QList<QByteArray>({stream, QByteArray("ab")}));
}
