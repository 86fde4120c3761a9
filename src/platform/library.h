// The table of the family's libraries: each library is a table of named, typed entries registered under its file
// name, found by that name at run time in place of loading a shared library.
#pragma once

#include "platform/exceptions.h"

#include <QString>
#include <QStringList>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>

namespace platform {

// A library that is not registered, an entry that is missing, or an entry asked for with another signature than
// the one it was registered with.
class ELibraryError : public Exception {
public:
    enum class Reason { LibraryMissing, EntryMissing, WrongSignature };
    ELibraryError(Reason reason, QString message) : Exception(std::move(message)), reason_(reason) {}
    Reason WhatFailed() const { return reason_; }
    QString ClassName() const override { return QStringLiteral("ELibraryError"); }

private:
    Reason reason_;
};

// The name and signature of one entry, declared once for the library that registers it and for its callers:
//     constexpr Entry<int(const QString&)> MesajGetirEntry{"MesajGetir"};
template <typename Signature>
struct Entry {
    const char* name;
    using Function = std::function<Signature>;
};

class Library {
public:
    // `fileName` is the library's file name, such as "Aciklama.DLL"; it is compared without letter case.
    explicit Library(QString fileName) : fileName_(std::move(fileName)) {}

    const QString& FileName() const { return fileName_; }

    // Adds or replaces an entry.
    template <typename Signature>
    Library& Add(const Entry<Signature>& entry, std::type_identity_t<std::function<Signature>> function)
    {
        Store(QString::fromUtf8(entry.name), std::any(std::move(function)));
        return *this;
    }

    bool HasEntry(const QString& name) const;
    // Entry names as registered, sorted without letter case.
    QStringList EntryNames() const;

    // The entry, or nothing when the library has none of that name. An entry of that name with another signature
    // raises ELibraryError (WrongSignature): caller and library disagree, which is a fault, not a missing entry.
    template <typename Signature>
    const std::function<Signature>* Find(const Entry<Signature>& entry) const
    {
        const std::any* stored = Lookup(QString::fromUtf8(entry.name));
        if (!stored)
            return nullptr;
        const auto* function = std::any_cast<std::function<Signature>>(stored);
        if (!function)
            WrongSignature(QString::fromUtf8(entry.name));
        return function;
    }

    // The entry; a missing one raises ELibraryError (EntryMissing).
    template <typename Signature>
    const std::function<Signature>& Get(const Entry<Signature>& entry) const
    {
        if (const auto* function = Find(entry))
            return *function;
        EntryMissing(QString::fromUtf8(entry.name));
    }

    // Calls the entry; a missing one raises ELibraryError (EntryMissing).
    template <typename Signature, typename... Arguments>
    auto Call(const Entry<Signature>& entry, Arguments&&... arguments) const
    {
        return Get(entry)(std::forward<Arguments>(arguments)...);
    }

private:
    void Store(const QString& name, std::any function);
    const std::any* Lookup(const QString& name) const;
    [[noreturn]] void WrongSignature(const QString& name) const;
    [[noreturn]] void EntryMissing(const QString& name) const;

    struct Stored {
        QString name;
        std::any function;
    };
    QString fileName_;
    std::map<QString, Stored> entries_; // by upper-case name
};

// Registers a library under its file name, replacing one registered before under the same name. Registering is
// done once at start by the host; lookups may come from any thread.
void RegisterLibrary(Library library);
// Removes a library; false when none was registered under that name.
bool UnregisterLibrary(const QString& fileName);

// The library registered under a file name, compared without letter case; a folder before the name, with either
// separator ("C:\Vorelk\ZubraDB.dll", "/opt/x/ZubraDB.dll"), is ignored. Nothing when none is registered.
std::shared_ptr<const Library> FindLibrary(const QString& fileName);
// As FindLibrary, but a missing library raises ELibraryError (LibraryMissing).
std::shared_ptr<const Library> LoadLibrary(const QString& fileName);
// The file names of the registered libraries, sorted.
QStringList LibraryNames();

} // namespace platform
