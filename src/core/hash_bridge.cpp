#include "core/hash_bridge.h"

#include "core/family_entries.h"
#include "core/helper_library.h"
#include "core/installation_settings.h"
#include "platform/exceptions.h"

#include <mutex>

namespace core {

namespace {

constexpr int InfixLength = 12;
constexpr int HashBufferLength = 255;

// The library is loaded once per process, under its own lock.
struct HashState {
    std::mutex lock;
    LibraryHandle library;
    const std::function<bool(std::int32_t, const QString&, QString&)>* entry = nullptr;
};

HashState& State()
{
    static HashState state;
    return state;
}

QString Hash(const QString& hashPath, int mode, const QString& input)
{
    auto& state = State();
    const std::lock_guard guard(state.lock);
    if (!state.library) {
        QString path = hashPath;
        if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
            path += QLatin1Char('/');
        path += HashLibrary;
        LibraryHandle library = LoadDLL(path);
        if (!library)
            throw platform::Exception(QStringLiteral("VrnHash.DLL\r\nThe library is not installed"));
        state.entry = library->Find(DoVorelkHashEntry);
        if (!state.entry)
            throw platform::Exception(QStringLiteral("VrnHash.DLL\r\nVorelk hash fonksiyonu bulunamadi"));
        state.library = std::move(library);
    }
    QString output;
    if (!(*state.entry)(mode, input, output))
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
    auto& state = State();
    const std::lock_guard guard(state.lock);
    if (state.library)
        FreeHelperDLL(state.library);
    state.library.reset();
    state.entry = nullptr;
}

} // namespace core
