#include "core/hash_bridge.h"

#include "core/installation_settings.h"
#include "platform/exceptions.h"

#include <mutex>

namespace core {

namespace {

constexpr int InfixLength = 12;
constexpr int HashBufferLength = 255;

// The library is loaded once per process, under its own lock.
struct HashLibrary {
    std::mutex lock;
    HashLoader loader;
    HashEntry entry;
};

HashLibrary& Library()
{
    static HashLibrary library;
    return library;
}

QString Hash(const QString& hashPath, int mode, const QString& input)
{
    auto& library = Library();
    const std::lock_guard guard(library.lock);
    if (!library.entry) {
        QString path = hashPath;
        if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
            path += QLatin1Char('/');
        path += QStringLiteral("VrnHash.DLL");
        if (!library.loader)
            throw platform::Exception(QStringLiteral("VrnHash.DLL\r\nThe library cannot be loaded"));
        library.entry = library.loader(path);
        if (!library.entry)
            throw platform::Exception(QStringLiteral("VrnHash.DLL\r\nVorelk hash fonksiyonu bulunamadi"));
    }
    QString output;
    if (!library.entry(mode, input, output))
        return QString();
    return output.left(HashBufferLength);
}

} // namespace

QString PasswordInfix()
{
    const QString infix =
        InstallationSecretOrCreate(PasswordInfixSetting, InfixLength,
                                   QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"));
    if (infix.size() != InfixLength)
        throw platform::Exception(
            QStringLiteral("The installation's password infix (%1) must have 12 characters").arg(PasswordInfixSetting));
    return infix;
}

QString TVorelkHashObj::HashValue(const QString& HashPath, const QString& InputStr)
{
    return Hash(HashPath, 0, InputStr);
}

QString TVorelkHashObj::DBPassWord(const QString& HashPath, const QString& UserName, const QString& Key)
{
    return Hash(HashPath, 1, UserName + PasswordInfix() + Key);
}

void TVorelkHashObj::CloseDLL()
{
    auto& library = Library();
    const std::lock_guard guard(library.lock);
    library.entry = nullptr;
}

void SetHashLoader(HashLoader loader)
{
    auto& library = Library();
    const std::lock_guard guard(library.lock);
    library.loader = std::move(loader);
    library.entry = nullptr;
}

} // namespace core
