// The tests' SOAP server on 127.0.0.1: TLS with a certificate made for the run by a throwaway authority (the
// openssl command, in the server's own folder), scripted answers per operation, and every request's headers and
// body kept for the test to read.
#pragma once

#include <QByteArray>
#include <QSslServer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <vector>

namespace testing_support {

class SoapServer {
public:
    struct Request {
        QString operation;                        // the SOAPAction's last part
        std::map<QByteArray, QByteArray> headers; // names lower-cased
        QByteArray body;
        QByteArray Header(const QByteArray& name) const
        {
            const auto found = headers.find(name);
            return found == headers.end() ? QByteArray() : found->second;
        }
    };

    SoapServer();
    ~SoapServer();
    SoapServer(const SoapServer&) = delete;
    SoapServer& operator=(const SoapServer&) = delete;

    bool Ready() const { return ready_; }
    QString BaseAddress() const { return QStringLiteral("https://127.0.0.1:%1").arg(server_.serverPort()); }
    QString AuthorityFile() const { return folder_.filePath(QStringLiteral("ca.pem")); }

    // The children of the operation's response element for its next call; the last answer given stays.
    void Answer(const QString& operation, const QString& childrenXml);
    // Forgets the answers scripted for the operation.
    void Clear(const QString& operation) { replies_.erase(operation); }
    // A SOAP fault with the text for the operation's next call.
    void Fault(const QString& operation, const QString& text);
    const std::vector<Request>& Requests() const { return requests_; }
    QStringList Operations() const;
    // The text of the first element of that name in a request's body.
    static QString Element(const Request& request, const QString& name);

private:
    struct Reply {
        bool fault = false;
        QString text;
    };
    void Serve(QSslSocket* socket);
    QByteArray Respond(const Request& request);

    QTemporaryDir folder_;
    QSslServer server_;
    bool ready_ = false;
    std::map<QString, std::vector<Reply>> replies_;
    std::vector<Request> requests_;
};

} // namespace testing_support
