#include "core/profiler_pipe.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QThreadStorage>

namespace core {

QString ProfilerPipePath()
{
    // The runtime folder is the user's own (mode 0700), made so when missing.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/') + ProfilerPipeName;
}

namespace pipe_frame {

namespace {

void AppendPacket(QByteArray& out, char kind, const QByteArray& payload)
{
    const auto size = static_cast<quint16>(payload.size());
    out.append(kind);
    out.append(static_cast<char>(size & 0xFF));
    out.append(static_cast<char>(size >> 8));
    out.append(payload);
}

} // namespace

QByteArray Frame(const QByteArray& stream)
{
    QByteArray out;
    out.reserve(stream.size() + HeaderSize * (stream.size() / MaxChunk + 3));
    AppendPacket(out, Start, {});
    for (qsizetype at = 0; at < stream.size(); at += MaxChunk)
        AppendPacket(out, Data, stream.mid(at, MaxChunk));
    AppendPacket(out, End, {});
    return out;
}

void Reader::Feed(const QByteArray& bytes, const std::function<void(const QByteArray& stream)>& onStream)
{
    pending_.append(bytes);
    qsizetype at = 0;
    while (pending_.size() - at >= HeaderSize) {
        const char kind = pending_[at];
        const int size = static_cast<unsigned char>(pending_[at + 1]) | static_cast<unsigned char>(pending_[at + 2])
                                                                            << 8;
        if (pending_.size() - at - HeaderSize < size)
            break;
        const QByteArray payload = pending_.mid(at + HeaderSize, size);
        at += HeaderSize + size;
        if (kind == Start) {
            stream_.clear();
            inStream_ = true;
        } else if (kind == Data && inStream_) {
            stream_.append(payload);
        } else if (kind == End && inStream_) {
            inStream_ = false;
            if (onStream)
                onStream(stream_);
            stream_.clear();
        }
    }
    pending_.remove(0, at);
}

} // namespace pipe_frame

// Each thread that reports has its own socket: a socket belongs to the thread that made it.
struct TVrnPipeClient::Connection {
    QLocalSocket socket;
    pipe_frame::Reader reader;
    QLocalSocket::LocalSocketError lastError = QLocalSocket::UnknownSocketError;
};

namespace {

QThreadStorage<std::shared_ptr<void>>& Connections()
{
    static QThreadStorage<std::shared_ptr<void>> connections;
    return connections;
}

} // namespace

TVrnPipeClient::TVrnPipeClient()
    : Sleep([](int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); }),
      pipeName_(ProfilerPipeName)
{
}

TVrnPipeClient::~TVrnPipeClient()
{
    if (Connections().hasLocalData())
        Connections().setLocalData(nullptr);
}

TVrnPipeClient::Connection& TVrnPipeClient::ThreadConnection() const
{
    if (!Connections().hasLocalData() || !Connections().localData())
        Connections().setLocalData(std::make_shared<Connection>());
    return *static_cast<Connection*>(Connections().localData().get());
}

bool TVrnPipeClient::Connected() const
{
    return ThreadConnection().socket.state() == QLocalSocket::ConnectedState;
}

bool TVrnPipeClient::NobodyListens() const
{
    const auto error = ThreadConnection().lastError;
    return error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError;
}

bool TVrnPipeClient::Connect()
{
    Connection& connection = ThreadConnection();
    // A listener that went away is noticed here, before anything is written to it.
    ReadPending();
    if (connection.socket.state() == QLocalSocket::ConnectedState)
        return true;
    connection.socket.abort();
    connection.reader = {};
    connection.socket.connectToServer(ProfilerPipePath(), QIODevice::ReadWrite);
    if (connection.socket.waitForConnected(ConnectWaitMs)) {
        connection.lastError = QLocalSocket::UnknownSocketError;
        return true;
    }
    connection.lastError = connection.socket.error();
    connection.socket.abort();
    return false;
}

bool TVrnPipeClient::ForceToConnect(int Aniteration)
{
    for (int attempt = 0; attempt < Aniteration && !Connected(); ++attempt) {
        if (Connect())
            break;
        if (!NobodyListens() && Sleep)
            Sleep(RetrySleepMs);
    }
    return Connected();
}

bool TVrnPipeClient::SendData(const QJsonObject& AData)
{
    return SendText(QString::fromUtf8(QJsonDocument(AData).toJson(QJsonDocument::Compact)));
}

bool TVrnPipeClient::SendText(const QString& text)
{
    Connection& connection = ThreadConnection();
    if (connection.socket.state() != QLocalSocket::ConnectedState)
        return false;
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar unit : text) {
        bytes.append(static_cast<char>(unit.unicode() & 0xFF));
        bytes.append(static_cast<char>(unit.unicode() >> 8));
    }
    if (connection.socket.bytesToWrite() > OutboundThrottle)
        connection.socket.waitForBytesWritten(ConnectWaitMs);
    const QByteArray framed = pipe_frame::Frame(bytes);
    if (connection.socket.write(framed) != framed.size()) {
        connection.socket.abort();
        return false;
    }
    while (connection.socket.bytesToWrite() > 0) {
        if (!connection.socket.waitForBytesWritten(ConnectWaitMs)) {
            // The listener stopped reading or went away: drop the connection rather than wait on it.
            connection.socket.abort();
            return false;
        }
    }
    return true;
}

void TVrnPipeClient::ReadPending()
{
    Connection& connection = ThreadConnection();
    if (connection.socket.state() != QLocalSocket::ConnectedState)
        return;
    connection.socket.waitForReadyRead(0);
    const QByteArray bytes = connection.socket.readAll();
    if (!bytes.isEmpty())
        connection.reader.Feed(bytes, OnMessage);
}

} // namespace core
