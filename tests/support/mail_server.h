// The tests' mail server on 127.0.0.1 (tests/support/mail_server.py over Debian's aiosmtpd, run by Debian's own
// interpreter): started on a free port, waited for, its delivered messages read from its maildir, and stopped
// with the test.
#pragma once

#include "messaging/mail_settings.h"

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <vector>

namespace testing_support {

class MailServer {
public:
    enum class Security { None, StartTls, Tls };

    // Makes a throwaway authority and a certificate for 127.0.0.1 in the server's folder.
    MailServer(Security security, const QString& user = {}, const QString& password = {})
    {
        if (security != Security::None)
            Run({QStringLiteral("certificates"), folder_.path()});
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port_ = probe.serverPort();
        probe.close();
        QStringList arguments{QStringLiteral("serve"), QString::number(port_), MailDir()};
        if (security == Security::StartTls)
            arguments << QStringLiteral("--starttls") << File("server.pem") << File("server.key");
        if (security == Security::Tls)
            arguments << QStringLiteral("--tls") << File("server.pem") << File("server.key");
        if (!user.isEmpty())
            arguments << QStringLiteral("--user") << user << password;
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(Python(), QStringList{Script()} + arguments);
        while (process_.waitForReadyRead(20000))
            if (process_.readAll().contains("ready")) {
                ready_ = true;
                break;
            }
    }
    ~MailServer()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    MailServer(const MailServer&) = delete;
    MailServer& operator=(const MailServer&) = delete;

    bool Ready() const { return ready_; }
    int Port() const { return port_; }
    // The authority that signed the server's certificate.
    QString AuthorityFile() const { return File("ca.pem"); }

    // The delivered messages, oldest first.
    std::vector<QByteArray> Messages() const
    {
        std::vector<QByteArray> messages;
        QDir box(MailDir() + QStringLiteral("/new"));
        for (const QFileInfo& info : box.entryInfoList(QDir::Files, QDir::Time | QDir::Reversed)) {
            QFile file(info.filePath());
            if (file.open(QIODevice::ReadOnly))
                messages.push_back(file.readAll().replace("\r\n", "\n"));
        }
        return messages;
    }

private:
    static QString Python() { return QStringLiteral("/usr/bin/python3"); }
    static QString Script() { return QStringLiteral(PALSO_TEST_DATA "/support/mail_server.py"); }
    QString MailDir() const { return folder_.filePath(QStringLiteral("box")); }
    QString File(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }
    void Run(const QStringList& arguments)
    {
        QProcess make;
        make.start(Python(), QStringList{Script()} + arguments);
        make.waitForFinished(60000);
    }

    QTemporaryDir folder_;
    QProcess process_;
    int port_ = 0;
    bool ready_ = false;
};

// Settings that send through the server: on 127.0.0.1 at its port, trusting its authority unless told not to.
inline messaging::MailSettings ServerSettings(const MailServer& server, messaging::MailSecurity security,
                                              bool trust = true)
{
    messaging::MailSettings settings;
    settings.server = QStringLiteral("127.0.0.1");
    settings.port = server.Port();
    settings.security = security;
    settings.timeout = 20;
    if (trust)
        settings.caFile = server.AuthorityFile();
    return settings;
}

// One part of a delivered message: its headers (names lower-cased, values unfolded) and its decoded body.
struct MailPart {
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray Header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers)
            if (key == name)
                return value;
        return {};
    }
};

// The parts of a message: the message itself when it has one, else each part of its multipart body.
inline std::vector<MailPart> MailParts(const QByteArray& message)
{
    auto split = [](const QByteArray& text) {
        MailPart part;
        const qsizetype end = text.indexOf("\n\n");
        const QByteArray head = text.left(end);
        QByteArray body = end < 0 ? QByteArray() : text.mid(end + 2);
        for (const QByteArray& line : head.split('\n')) {
            if ((line.startsWith(' ') || line.startsWith('\t')) && !part.headers.empty())
                part.headers.back().second += line.trimmed();
            else if (const qsizetype colon = line.indexOf(':'); colon > 0)
                part.headers.emplace_back(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
        }
        if (part.Header("content-transfer-encoding").toLower() == "base64")
            body = QByteArray::fromBase64(body);
        part.body = body;
        return part;
    };
    MailPart whole = split(message);
    const QByteArray type = whole.Header("content-type");
    const qsizetype at = type.indexOf("boundary=\"");
    if (at < 0)
        return {whole};
    const QByteArray boundary = "--" + type.mid(at + 10, type.indexOf('"', at + 10) - at - 10);
    std::vector<MailPart> parts{whole};
    const QList<QByteArray> pieces = whole.body.split('\n');
    QByteArray current;
    bool inside = false;
    for (const QByteArray& line : pieces) {
        if (line.startsWith(boundary)) {
            if (inside)
                parts.push_back(split(current));
            current.clear();
            inside = !line.startsWith(boundary + "--");
            continue;
        }
        if (inside)
            current += line + '\n';
    }
    return parts;
}

} // namespace testing_support
