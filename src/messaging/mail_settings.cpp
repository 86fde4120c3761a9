#include "messaging/mail_settings.h"

#include "platform/settings_store.h"

namespace messaging {

namespace {

const QString ServerValue = QStringLiteral("Sunucu");
const QString PortValue = QStringLiteral("Port");
const QString SecurityValue = QStringLiteral("Guvenlik");
const QString UserValue = QStringLiteral("Kullanici");
const QString PasswordValue = QStringLiteral("Sifre");
const QString CaFileValue = QStringLiteral("SertifikaDosyasi");
const QString TimeoutValue = QStringLiteral("ZamanAsimi");
const QString DebugSenderValue = QStringLiteral("DebugGonderen");

} // namespace

int MailSettings::EffectivePort() const
{
    if (port > 0)
        return port;
    switch (security) {
    case MailSecurity::None: return 25;
    case MailSecurity::StartTls: return 587;
    case MailSecurity::Tls: return 465;
    }
    return 25;
}

QString MailSecurityName(MailSecurity security)
{
    switch (security) {
    case MailSecurity::None: return QStringLiteral("Yok");
    case MailSecurity::StartTls: return QStringLiteral("STARTTLS");
    case MailSecurity::Tls: return QStringLiteral("TLS");
    }
    return QStringLiteral("STARTTLS");
}

MailSecurity MailSecurityFromName(const QString& name)
{
    const QString upper = name.trimmed().toUpper();
    if (upper == QLatin1String("YOK") || upper == QLatin1String("NONE"))
        return MailSecurity::None;
    if (upper == QLatin1String("TLS") || upper == QLatin1String("SSL"))
        return MailSecurity::Tls;
    return MailSecurity::StartTls;
}

MailSettings ReadMailSettings()
{
    MailSettings settings;
    const auto key = platform::SettingsKey::Open(platform::SettingsRoot::Machine, MailSettingsKey);
    if (!key)
        return settings;
    settings.server = key->ReadString(ServerValue).trimmed();
    if (key->ValueExists(PortValue))
        settings.port = static_cast<int>(key->ReadInteger(PortValue));
    settings.security = MailSecurityFromName(key->ReadString(SecurityValue));
    settings.user = key->ReadString(UserValue);
    settings.password = key->ReadString(PasswordValue);
    settings.caFile = key->ReadString(CaFileValue);
    if (key->ValueExists(TimeoutValue))
        settings.timeout = static_cast<int>(key->ReadInteger(TimeoutValue));
    settings.debugSender = key->ReadString(DebugSenderValue).trimmed();
    return settings;
}

void WriteMailSettings(const MailSettings& settings)
{
    platform::SettingsKey key = platform::SettingsKey::Create(platform::SettingsRoot::Machine, MailSettingsKey);
    key.WriteString(ServerValue, settings.server);
    key.WriteInteger(PortValue, settings.port);
    key.WriteString(SecurityValue, MailSecurityName(settings.security));
    key.WriteString(UserValue, settings.user);
    key.WriteSecret(PasswordValue, settings.password);
    key.WriteString(CaFileValue, settings.caFile);
    key.WriteInteger(TimeoutValue, settings.timeout);
    key.WriteString(DebugSenderValue, settings.debugSender);
}

} // namespace messaging
