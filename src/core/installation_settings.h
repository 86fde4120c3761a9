// The installation's own settings that the program must never carry built in: passwords, keys and infixes.
#pragma once

#include <QString>
#include <optional>

namespace core {

// The key under the machine-wide root that holds them; its file is readable by its owner only.
inline const QString InstallationSecretsKey = QStringLiteral("Software\\Vorelk\\9.0\\Guvenlik");

// The value named, or nothing when it is not set.
std::optional<QString> InstallationSecret(const QString& name);
// Writes a value, readable by the owner only.
void SetInstallationSecret(const QString& name, const QString& value);
// The value named; when it is not set yet, a new random one of `length` characters from `alphabet` is stored
// and given, so that it stays the same from then on. An installation of several machines sets the same value
// on each.
QString InstallationSecretOrCreate(const QString& name, int length, const QString& alphabet);

// Names of the settings.
inline const QString DefaultVorelkPasswordSetting = QStringLiteral("VorelkSifresi");
inline const QString PasswordInfixSetting = QStringLiteral("SifreAraMetni");
inline const QString CodecKeySetting = QStringLiteral("KodlamaAnahtari");
inline const QString SessionPasswordSuffixSetting = QStringLiteral("OturumSifresiEki");
// The password of an Oracle schema login: the sub-key holds one value per user name.
inline const QString SchemaPasswordsKey = QStringLiteral("Software\\Vorelk\\9.0\\Guvenlik\\Semalar");

} // namespace core
