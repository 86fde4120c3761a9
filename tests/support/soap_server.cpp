/*
 * Plays a SOAP service over HTTPS on the loopback address, with answers that a test scripts
 * beforehand. Construction makes the certificates with openssl and then starts listening; if
 * either fails the server stays not ready, which a test should check first. Each connection
 * carries one request, which is gathered, stored and answered from the queue of its operation
 * before the socket is closed. All this runs in Qt signal handlers, so the server's thread must
 * process events while a client waits.
 */
#include "support/soap_server.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QXmlStreamReader>

namespace testing_support {

namespace {

// Runs in the given folder, so the bare file names in the arguments refer to it. A command that
// does not start, takes over 60 seconds or exits with another code than 0 gives false.
bool Openssl(const QString& folder, const QStringList& arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.start(QStringLiteral("openssl"), arguments);
    return openssl.waitForFinished(60000) && openssl.exitCode() == 0;
}

// The order matters: the authority's key and certificate come first, because the last command
// signs the server's request with them. The first failure skips the rest.
bool MakeCertificates(const QString& folder)
{
    QFile extensions(folder + QStringLiteral("/server.ext"));
    if (!extensions.open(QIODevice::WriteOnly))
        return false;
    // Clients match the address they call against this entry, so it must name the host used in
    // BaseAddress.
    extensions.write("subjectAltName=IP:127.0.0.1\n");
    // Closing writes the buffered line to disk before openssl reads the file.
    extensions.close();
    return Openssl(folder, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                            "/CN=Test Authority", "-keyout", "ca.key", "-out", "ca.pem"}) &&
           Openssl(folder, {"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", "server.key",
                            "-out", "server.csr"}) &&
           Openssl(folder, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                            "-days", "2", "-extfile", "server.ext", "-out", "server.pem"});
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

SoapServer::SoapServer()
{
    if (!MakeCertificates(folder_.path()))
        return;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(ReadFile(folder_.filePath(QStringLiteral("server.pem")))));
    configuration.setPrivateKey(QSslKey(ReadFile(folder_.filePath(QStringLiteral("server.key"))), QSsl::Rsa));
    // No certificate is asked of the client; only the server proves its identity.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_.setSslConfiguration(configuration);
    QObject::connect(&server_, &QSslServer::pendingConnectionAvailable, [this] {
        // One signal may stand for several waiting connections, so all of them are taken.
        while (server_.hasPendingConnections())
            Serve(static_cast<QSslSocket*>(server_.nextPendingConnection()));
    });
    // A client that refuses the certificate ends the handshake: nothing more happens on that connection.
    QObject::connect(&server_, &QSslServer::errorOccurred,
                     [](QSslSocket* socket, QAbstractSocket::SocketError) { socket->deleteLater(); });
    // Port 0 lets the system choose a free one, which BaseAddress reads back. Listening comes
    // after the handlers are connected, so no client arrives unheard.
    ready_ = server_.listen(QHostAddress::LocalHost, 0);
}

SoapServer::~SoapServer()
{
    server_.close();
}

// The XML goes into the response as it stands and must be well-formed; Respond does not escape it.
void SoapServer::Answer(const QString& operation, const QString& childrenXml)
{
    replies_[operation].push_back({false, childrenXml});
}

// Faults and answers share one queue per operation and are played in the order they were scripted.
// The text is escaped when sent.
void SoapServer::Fault(const QString& operation, const QString& text)
{
    replies_[operation].push_back({true, text});
}

QStringList SoapServer::Operations() const
{
    QStringList operations;
    for (const Request& request : requests_)
        operations << request.operation;
    return operations;
}

// Compares local names, without prefix, at any depth: readNextStartElement gives false at an end
// tag and the loop simply goes on. The "<absent>" mark tells a missing element from an empty one.
QString SoapServer::Element(const Request& request, const QString& name)
{
    QXmlStreamReader reader(request.body);
    while (!reader.atEnd())
        if (reader.readNextStartElement() && reader.name() == name)
            return reader.readElementText(QXmlStreamReader::IncludeChildElements);
    return QStringLiteral("<absent>");
}

void SoapServer::Serve(QSslSocket* socket)
{
    // A request may arrive in several pieces; the handler's copy of the pointer keeps the buffer
    // alive between them.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
        *buffer += socket->readAll();
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        Request request;
        qsizetype length = 0;
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        // Starts at 1 to pass over the request line, which is no header.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            request.headers[name] = line.mid(colon + 1).trimmed();
            if (name == "content-length")
                length = line.mid(colon + 1).trimmed().toLongLong();
        }
        // The 4 is the blank line's "\r\n\r\n". With headers ending at 200 and a length of 50,
        // nothing is done until 254 bytes are there.
        if (buffer->size() < end + 4 + length)
            return;
        request.body = buffer->mid(end + 4, length);
        QByteArray action = request.Header("soapaction");
        action.replace('"', "");
        request.operation = QString::fromUtf8(action.mid(action.lastIndexOf('/') + 1));
        buffer->clear();
        // Stored before the answer is written, so a client that has its answer finds the request
        // already recorded.
        requests_.push_back(request);
        socket->write(Respond(request));
        socket->disconnectFromHost();
    });
}

QByteArray SoapServer::Respond(const Request& request)
{
    auto& queue = replies_[request.operation];
    const Reply reply = queue.empty() ? Reply{true, QStringLiteral("no answer scripted")} : queue.front();
    // The last reply is kept for repeated calls: A and B scripted give A, B, B. Without a script
    // the operation gets a fault.
    if (queue.size() > 1)
        queue.erase(queue.begin());
    const QByteArray inner = reply.fault
                                 ? "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>" +
                                       reply.text.toHtmlEscaped().toUtf8() + "</faultstring></soap:Fault>"
                                 : "<" + request.operation.toUtf8() + "Response xmlns=\"http://tempuri.org/\">" +
                                       reply.text.toUtf8() + "</" + request.operation.toUtf8() + "Response>";
    const QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                            "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
                            inner + "</soap:Body></soap:Envelope>";
    // SOAP 1.1 over HTTP sends a fault with status 500, so clients see both the status and the
    // fault body.
    return QByteArray(reply.fault ? "HTTP/1.1 500 Internal Server Error\r\n" : "HTTP/1.1 200 OK\r\n") +
           "Content-Type: text/xml; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace testing_support
