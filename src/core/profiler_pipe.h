// TVrnPipeClient: the local-socket connection to the outside profiler application, which carries one message as
// one framed stream in each direction.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QJsonObject;

namespace core {

// The socket's name inside the user's private runtime folder, so that no other local user can stand in for the
// profiler application and read what is sent.
inline const QString ProfilerPipeName = QStringLiteral("PipeServer");
// The full path of the profiler's socket.
QString ProfilerPipePath();

// The stream framing both sides speak: a start packet, the bytes in data packets of at most MaxChunk bytes, and
// an end packet. Each packet is one kind byte and a 16-bit little-endian length, then that many bytes.
namespace pipe_frame {
inline constexpr char Start = 'S';
inline constexpr char Data = 'D';
inline constexpr char End = 'E';
inline constexpr int MaxChunk = 65534;
inline constexpr int HeaderSize = 3;
// The packets of one stream.
QByteArray Frame(const QByteArray& stream);

// Collects packets as they arrive and hands over each stream once its end packet is in.
class Reader {
public:
    void Feed(const QByteArray& bytes, const std::function<void(const QByteArray& stream)>& onStream);

private:
    QByteArray pending_;
    QByteArray stream_;
    bool inStream_ = false;
};
} // namespace pipe_frame

class TVrnPipeClient {
public:
    // Queued bytes above which a write first waits for the queue to drain.
    static constexpr qint64 OutboundThrottle = 10240000;
    static constexpr int ConnectWaitMs = 3000;
    static constexpr int RetrySleepMs = 50;

    TVrnPipeClient();
    ~TVrnPipeClient();
    TVrnPipeClient(const TVrnPipeClient&) = delete;
    TVrnPipeClient& operator=(const TVrnPipeClient&) = delete;

    const QString& PipeName() const { return pipeName_; }
    // Connects the calling thread's socket; true when connected. Nobody listening answers at once.
    bool Connect();
    // Tries Connect up to Aniteration times. Only a listener that exists but is not ready yet is waited for
    // between tries: when nobody listens the tries cost nothing.
    bool ForceToConnect(int Aniteration);
    bool Connected() const;
    // Sends the object's compact JSON text as UTF-16 little-endian bytes in one stream and waits until it is
    // written; false when the socket is not connected or the listener went away.
    bool SendData(const QJsonObject& AData);
    // Sends a JSON text as it stands, so that its keys keep their order.
    bool SendText(const QString& json);
    // Takes in what the listener sent so far; every complete message goes to OnMessage.
    void ReadPending();

    // How the client waits between tries; replaceable, so that a test can count the waits.
    std::function<void(int milliseconds)> Sleep;
    // Called with the bytes of each stream that the listener sends.
    std::function<void(const QByteArray& stream)> OnMessage;

private:
    struct Connection;
    Connection& ThreadConnection() const;
    // Whether the last failed connect means that nobody listens, rather than a listener that is busy.
    bool NobodyListens() const;

    QString pipeName_;
};

} // namespace core
