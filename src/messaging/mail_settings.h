// The installation's mail settings: the server that every user of the machine sends through. They are machine-wide
// settings; the password is a secret value, readable by the settings' owner only and never shown or logged.
#pragma once

#include <QString>

namespace messaging {

// The key under the machine-wide root that holds them.
inline const QString MailSettingsKey = QStringLiteral("Software\\Vorelk\\9.0\\EPosta");

enum class MailSecurity {
    None,     // plain SMTP
    StartTls, // plain SMTP that must turn to TLS before anything else is said
    Tls       // TLS from the start
};

struct MailSettings {
    QString server;
    int port = 0; // 0: the security's usual port (25, 587 or 465)
    MailSecurity security = MailSecurity::StartTls;
    QString user; // empty: no AUTH
    QString password;
    QString caFile;      // empty: the system's store of authorities
    int timeout = 60;    // seconds for the whole send
    QString debugSender; // the sender's address in debug mode when the user has none

    bool Configured() const { return !server.trimmed().isEmpty(); }
    int EffectivePort() const;
};

// The settings as stored; a missing key gives settings without a server.
MailSettings ReadMailSettings();
// Stores them, the password as a secret value.
void WriteMailSettings(const MailSettings& settings);

QString MailSecurityName(MailSecurity security);
// "Yok", "STARTTLS" or "TLS" without letter case; anything else is STARTTLS, the safe choice.
MailSecurity MailSecurityFromName(const QString& name);

} // namespace messaging
