#include "core/installation_settings.h"

#include "platform/settings_store.h"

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

} // namespace core
