#include "core/installation_settings.h"

#include "platform/settings_store.h"

#include <QRandomGenerator>
#include <mutex>

namespace core {

std::optional<QString> InstallationSecret(const QString& name)
{
    const auto key = platform::SettingsKey::Open(platform::SettingsRoot::Machine, InstallationSecretsKey);
    if (!key || !key->ValueExists(name))
        return std::nullopt;
    return key->ReadString(name);
}

void SetInstallationSecret(const QString& name, const QString& value)
{
    platform::SettingsKey::Create(platform::SettingsRoot::Machine, InstallationSecretsKey).WriteSecret(name, value);
}

QString InstallationSecretOrCreate(const QString& name, int length, const QString& alphabet)
{
    static std::mutex creationLock;
    const std::lock_guard guard(creationLock);
    if (auto existing = InstallationSecret(name); existing && !existing->isEmpty())
        return *existing;
    QString value;
    for (int index = 0; index < length; ++index)
        value +=
            alphabet.at(static_cast<int>(QRandomGenerator::system()->bounded(static_cast<quint32>(alphabet.size()))));
    SetInstallationSecret(name, value);
    return value;
}

} // namespace core
