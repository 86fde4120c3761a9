#include "core/helper_library.h"

#include "core/debug_log.h"
#include "core/family_entries.h"
#include "core/messages.h"
#include "core/modules.h"
#include "core/process_parameters.h"
#include "core/session_binding.h"

#include <array>
#include <atomic>

namespace core {

namespace {

struct Tables {
    std::array<LibraryHandle, HelperSlot::Count> helpers;
    std::array<LibraryHandle, VorelkModulCount> languages;
};

Tables& TablesOf()
{
    static Tables tables;
    return tables;
}

std::atomic<std::uint8_t> currentGenelDLL{HelperSlot::RunningModule};

QString NameOf(const LibraryHandle& handle)
{
    return handle ? handle->FileName().left(256) : QString();
}

// Frees the library of one slot under the lock, with the debug lines of the protocol.
void UnloadSlot(std::uint8_t slot)
{
    LibraryHandle& handle = TablesOf().helpers[slot];
    if (!handle)
        return;
    DebugInfo(QStringLiteral("GenelDLL"), QStringLiteral("Kapaniyor..") + NameOf(handle));
    const bool freed = FreeHelperDLL(handle);
    if (freed)
        handle.reset();
    DebugInfo(QStringLiteral("GenelDLL %1").arg(slot), QStringLiteral("Kapandi %1").arg(freed ? 1 : 0));
}

} // namespace

std::recursive_mutex& HelperDLLLock()
{
    static std::recursive_mutex lock;
    return lock;
}

QString RunningModuleLibraryName()
{
    return ModuleFileName();
}

std::uint8_t CurrentGenelDLL()
{
    return currentGenelDLL.load();
}

void SetCurrentGenelDLL(std::uint8_t Index)
{
    currentGenelDLL.store(Index);
}

LibraryHandle LoadDLL(const QString& FileName)
{
    return platform::FindLibrary(FileName);
}

LibraryHandle HelperDLL(std::uint8_t Slot, const QString& FileName)
{
    if (Slot == currentGenelDLL.load())
        return platform::FindLibrary(RunningModuleLibraryName());
    if (Slot >= HelperSlot::Count)
        throw platform::Exception(QStringLiteral("Helper library slot %1 does not exist").arg(Slot));
    const std::lock_guard guard(HelperDLLLock());
    LibraryHandle& handle = TablesOf().helpers[Slot];
    if (!handle) {
        handle = LoadDLL(FileName);
        if (!handle)
            RaiseWarning(FileName + QStringLiteral(" dosyası okunamadı "));
    }
    return handle;
}

bool FreeHelperDLL(const LibraryHandle& Handle)
{
    if (!Handle)
        return false;
    if (const auto* handOver = Handle->Find(SeIDataGlobalEntry))
        (*handOver)(GetDataGlobal());
    if (const auto* canUnload = Handle->Find(VorelkDLLCanUnLoadEntry))
        return (*canUnload)();
    return true;
}

void UnloadHelperDLL(std::uint8_t Slot)
{
    if (Slot >= HelperSlot::Count)
        return;
    const std::lock_guard guard(HelperDLLLock());
    UnloadSlot(Slot);
}

void UnloadAllHelperDLLs()
{
    const std::lock_guard guard(HelperDLLLock());
    for (std::uint8_t slot = 0; slot < HelperSlot::Count; ++slot)
        if (slot != HelperSlot::Reserved)
            UnloadSlot(slot);
}

bool UnloadDilDLLs()
{
    const std::lock_guard guard(HelperDLLLock());
    bool result = true;
    auto& languages = TablesOf().languages;
    for (std::size_t index = 0; index < languages.size(); ++index) {
        if (!languages[index])
            continue;
        if (FreeHelperDLL(languages[index]))
            languages[index].reset();
        else
            result = false;
        DebugInfo(QStringLiteral("DilDLL %1").arg(index), QStringLiteral("Kapandi %1").arg(result ? 1 : 0));
    }
    return result;
}

void RaiseDLLException(const std::exception_ptr& E, const LibraryHandle& Handle)
{
    const QString suffix = QStringLiteral("\r\nDLLName=") + NameOf(Handle);
    if (!E)
        platform::Abort();
    try {
        std::rethrow_exception(E);
    } catch (const platform::Exception& error) {
        if (error.ClassName() == QLatin1String("EVorelkWarning"))
            throw EVorelkWarning(error.Message() + suffix);
        if (error.ClassName() == QLatin1String("EAbort"))
            platform::Abort();
        throw platform::Exception(error.Message() + suffix);
    } catch (const std::exception& error) {
        throw platform::Exception(QString::fromUtf8(error.what()) + suffix);
    } catch (...) {
        throw platform::Exception(QStringLiteral("Unknown exception") + suffix);
    }
}

} // namespace core
