// The process table of the family's libraries in use: each is loaded once into a fixed slot and kept, handed
// the session before it is asked whether it may go, and an exception out of it is raised again with its name.
#pragma once

#include "platform/library.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace core {

using LibraryHandle = std::shared_ptr<const platform::Library>;

namespace HelperSlot {
constexpr std::uint8_t Aciklama = 0;
constexpr std::uint8_t Zubras = 2;
constexpr std::uint8_t ZubraDB = 3;
constexpr std::uint8_t ProfDB = 5;
constexpr std::uint8_t Connection = 8;
constexpr std::uint8_t Script = 9;
constexpr std::uint8_t RunningModule = 17;
constexpr std::uint8_t Zantic = 18;
constexpr std::uint8_t Reserved = 19;
constexpr int Count = 20;
} // namespace HelperSlot

// The library of a slot, loading FileName into it when the slot is empty. A library that cannot be loaded raises
// EVorelkWarning with the file name followed by " dosyası okunamadı ". The running module's own slot is
// answered from this module's own entries.
LibraryHandle HelperDLL(std::uint8_t Slot, const QString& FileName);

// The entry of a slot's library, or null when the library has no such entry.
template <typename Signature>
const std::function<Signature>* HelperDLLProc(std::uint8_t Slot, const QString& FileName,
                                              const platform::Entry<Signature>& ProcName)
{
    const LibraryHandle library = HelperDLL(Slot, FileName);
    return library ? library->Find(ProcName) : nullptr;
}

// A library for one call; null when it cannot be loaded.
LibraryHandle LoadDLL(const QString& FileName);
// Hands the library the session, then frees it when it agrees; true when freed.
bool FreeHelperDLL(const LibraryHandle& Handle);
void UnloadHelperDLL(std::uint8_t Slot);
// Every slot but the reserved one.
void UnloadAllHelperDLLs();
// The language libraries of the message library; false when one refused.
bool UnloadDilDLLs();
// The slot that the running module answers from itself.
std::uint8_t CurrentGenelDLL();
void SetCurrentGenelDLL(std::uint8_t Index);
// The file name under which this module registers its own entries.
QString RunningModuleLibraryName();

// Raises an exception that came out of a library again, with the library's name in a "DLLName=" line: a warning
// stays a warning, an abort stays silent, anything else becomes a plain exception.
[[noreturn]] void RaiseDLLException(const std::exception_ptr& E, const LibraryHandle& Handle);

// Calls an entry of a library; an exception out of it is raised again with the library's name.
template <typename Function, typename... Arguments>
auto CallDLLEntry(const LibraryHandle& library, const Function& entry, Arguments&&... arguments)
{
    try {
        return entry(std::forward<Arguments>(arguments)...);
    } catch (...) {
        RaiseDLLException(std::current_exception(), library);
    }
}

// The guard of the table, which also serialises every call into the message library.
std::recursive_mutex& HelperDLLLock();

} // namespace core
