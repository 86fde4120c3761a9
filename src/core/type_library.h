// The compiled-in type libraries: by file name, the member tables of their dispatch interfaces, which the
// automation objects bind for late-bound calls, and where a library is looked for.
#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace platform {
class DispatchObject;
class MemberTable;
} // namespace platform

namespace core {

// One dispatch interface: its member table, and the objects that may be called through it.
struct DispatchInterfaceInfo {
    QString name;
    QString guid;
    const platform::MemberTable& (*members)() = nullptr;
    bool (*implementedBy)(const platform::DispatchObject&) = nullptr;
};

// A type library: its identity and the interfaces it describes.
struct TypeLibraryInfo {
    QString fileName;
    QString guid;
    int majorVersion = 0;
    int minorVersion = 0;
    std::vector<std::shared_ptr<const DispatchInterfaceInfo>> interfaces;

    // The interface with that identifier; raises when the library has none.
    std::shared_ptr<const DispatchInterfaceInfo> InterfaceOf(const QString& interfaceGuid) const;
};

// Registers a library under its file name (compared without letter case). Registering again sets its identity.
void RegisterTypeLibrary(const QString& fileName, const QString& libraryGuid, int majorVersion, int minorVersion);
// Adds an interface to the library of that file name (registered before or after), replacing one with the same
// identifier.
void RegisterDispatchInterface(const QString& fileName, DispatchInterfaceInfo info);
// Removes a library; for tests that register their own.
void UnregisterTypeLibrary(const QString& fileName);

// The description of an interface served by objects of class T, from a function giving its member table.
template <class T>
DispatchInterfaceInfo DispatchInterfaceOf(QString name, QString guid, const platform::MemberTable& (*members)())
{
    return {std::move(name), std::move(guid), members,
            [](const platform::DispatchObject& object) { return dynamic_cast<const T*>(&object) != nullptr; }};
}

// The library registered under the file name of `path`, or nothing.
std::shared_ptr<const TypeLibraryInfo> LoadTypeLib(const QString& path);
// The library with that identifier and major version, of at least that minor version; raises
// "Library not registered." when there is none.
std::shared_ptr<const TypeLibraryInfo> LoadRegTypeLib(const QString& libraryGuid, int majorVersion, int minorVersion);

// Where a type library file is looked for: the bound session's root folder + "VrnTLB/" + the name; without a
// session, the "KokDizin" setting of the installation's common key in front of "VrnTLB/" (with one separator
// between), or the relative "VrnTLB/" + the name when that key does not exist.
QString TypeLibraryPath(const QString& TypLibName);

} // namespace core
