// Mail over SMTP to the loopback server: plain, STARTTLS and TLS from the start, with AUTH; a certificate the
// client does not trust stops the mail.
#include "family/mail_library.h"
#include "support/mail_server.h"

#include <gtest/gtest.h>

namespace {

using testing_support::MailParts;
using testing_support::MailServer;

// The same pair is given to the server and put into the client settings, so the login matches
// unless a test changes one side of it.
const QString User = QStringLiteral("gonderen");
const QString Password = QStringLiteral("Gizli-Parola-42");

// The sender name has non-ASCII letters while the subject stays plain ASCII, so the subject header
// can be compared byte for byte without decoding it.
messaging::MailMessage Message()
{
    messaging::MailMessage message;
    message.senderName = QStringLiteral("Ayşe Yılmaz");
    message.senderAddress = QStringLiteral("ayse@firma.tr");
    message.recipients = {QStringLiteral("cari@musteri.tr")};
    message.copies = {QStringLiteral("muhasebe@firma.tr")};
    message.subject = QStringLiteral("Fatura bilgisi");
    message.body = QStringLiteral("<p>Tutar 1.180</p>");
    return message;
}

messaging::MailSettings Settings(const MailServer& server, messaging::MailSecurity security, bool trust)
{
    messaging::MailSettings settings = testing_support::ServerSettings(server, security, trust);
    settings.user = User;
    settings.password = Password;
    return settings;
}

TEST(Smtp, DeliversWithAuthPlainOverStartTlsAndOverTls)
{
    struct Case {
        MailServer::Security server;
        messaging::MailSecurity client;
    };
    for (const Case& test : {Case{MailServer::Security::None, messaging::MailSecurity::None},
                             Case{MailServer::Security::StartTls, messaging::MailSecurity::StartTls},
                             Case{MailServer::Security::Tls, messaging::MailSecurity::Tls}}) {
        // Each case gets a server of its own, so the count of one message below covers this case's
        // mail alone.
        MailServer server(test.server, User, Password);
        ASSERT_TRUE(server.Ready());
        const family::MailOutcome outcome = family::SendOverSmtp(Settings(server, test.client, true), Message());
        EXPECT_TRUE(outcome.sent) << outcome.answer.toStdString();
        const auto messages = server.Messages();
        // Stops the test here if no mail arrived, because the next line reads the first message.
        ASSERT_EQ(messages.size(), 1u);
        const auto parts = MailParts(messages[0]);
        EXPECT_EQ(parts[0].Header("subject"), QByteArray("Fatura bilgisi"));
        // The copy was given as a bare address without a display name, so the header holds just
        // the address in angle brackets.
        EXPECT_EQ(parts[0].Header("cc"), QByteArray("<muhasebe@firma.tr>"));
        EXPECT_TRUE(parts[0].body.contains("Tutar 1.180"));
    }
}

TEST(Smtp, RefusesAServerWhoseCertificateIsNotTrustedAndKeepsThePasswordOutOfTheAnswer)
{
    MailServer server(MailServer::Security::StartTls, User, Password);
    ASSERT_TRUE(server.Ready());
    // With trust off the mail has to stop at the certificate, although user and password are
    // right.
    const family::MailOutcome untrusted =
        family::SendOverSmtp(Settings(server, messaging::MailSecurity::StartTls, false), Message());
    EXPECT_FALSE(untrusted.sent);
    EXPECT_TRUE(untrusted.answer.contains(QStringLiteral("certificate"), Qt::CaseInsensitive))
        << untrusted.answer.toStdString();
    EXPECT_FALSE(untrusted.answer.contains(Password));

    // Trust is on again, so the connection gets past the certificate and the refusal can only come
    // from the login; 535 is the SMTP reply for failed authentication.
    messaging::MailSettings wrong = Settings(server, messaging::MailSecurity::StartTls, true);
    wrong.password = QStringLiteral("yanlis");
    const family::MailOutcome refused = family::SendOverSmtp(wrong, Message());
    EXPECT_FALSE(refused.sent);
    EXPECT_TRUE(refused.answer.contains(QStringLiteral("535"))) << refused.answer.toStdString();
    // Both attempts used this one server, so an empty list shows that neither the untrusted nor
    // the refused one left a mail behind.
    EXPECT_TRUE(server.Messages().empty());
}

} // namespace
