/*
 * Keeps one process-wide table of type libraries, keyed by trimmed, upper-cased file name and
 * guarded by a single mutex. Registering copies the stored library, changes the copy and puts it
 * in place of the old one, so readers can use a library they were handed without the lock. A
 * search by file name answers a miss with null, while one by identifier raises. TypeLibraryPath
 * stands apart: it only builds a path text and does not consult the table.
 */
#include "core/type_library.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "platform/exceptions.h"
#include "platform/settings_store.h"

#include <QFileInfo>
#include <algorithm>
#include <map>
#include <mutex>

namespace core {

namespace {

// File names and identifiers are compared by ASCII letter case.
QString Key(const QString& text)
{
    QString key = text.trimmed();
    for (QChar& c : key)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return key;
}

// Copy and Store do not lock: the caller holds the mutex from one to the other. Otherwise two
// registrations could start from the same library, and the later Store would drop the other's
// change.
struct Registry {
    std::mutex lock;
    // Each library is replaced whole when it changes, so a library handed out stays as it was.
    std::map<QString, std::shared_ptr<const TypeLibraryInfo>> libraries;

    // An unknown name yields a new library without an identifier, so an interface can be
    // registered before its library.
    TypeLibraryInfo Copy(const QString& fileName)
    {
        const auto found = libraries.find(Key(fileName));
        if (found != libraries.end())
            return *found->second;
        TypeLibraryInfo library;
        library.fileName = fileName;
        return library;
    }
    void Store(TypeLibraryInfo library)
    {
        // The key must be built before the move on the next line empties the file name.
        const QString key = Key(library.fileName);
        libraries[key] = std::make_shared<const TypeLibraryInfo>(std::move(library));
    }
};

// Built at the first call, so a registration that runs during static initialisation finds it
// ready, whatever the order of the source files.
Registry& Libraries()
{
    static Registry registry;
    return registry;
}

bool EndsWithSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'));
}

} // namespace

// Needs no lock, because a stored library is not changed any more. Letter case and outer blanks do
// not matter, but braces do: "{AB}" and "AB" differ.
std::shared_ptr<const DispatchInterfaceInfo> TypeLibraryInfo::InterfaceOf(const QString& interfaceGuid) const
{
    const QString wanted = Key(interfaceGuid);
    for (const auto& info : interfaces)
        if (Key(info->guid) == wanted)
            return info;
    throw platform::Exception(QStringLiteral("Element not found: interface %1 in %2").arg(interfaceGuid, fileName));
}

void RegisterTypeLibrary(const QString& fileName, const QString& libraryGuid, int majorVersion, int minorVersion)
{
    Registry& registry = Libraries();
    const std::lock_guard guard(registry.lock);
    // Starting from the copy keeps the interfaces registered so far; only the name's spelling, the
    // identifier and the versions are set anew.
    TypeLibraryInfo library = registry.Copy(fileName);
    library.fileName = fileName;
    library.guid = libraryGuid;
    library.majorVersion = majorVersion;
    library.minorVersion = minorVersion;
    registry.Store(std::move(library));
}

void RegisterDispatchInterface(const QString& fileName, DispatchInterfaceInfo info)
{
    Registry& registry = Libraries();
    const std::lock_guard guard(registry.lock);
    TypeLibraryInfo library = registry.Copy(fileName);
    // Taken before info is moved into the list; the erase then leaves one entry per identifier.
    const QString guid = Key(info.guid);
    std::erase_if(library.interfaces, [&](const auto& known) { return Key(known->guid) == guid; });
    library.interfaces.push_back(std::make_shared<const DispatchInterfaceInfo>(std::move(info)));
    registry.Store(std::move(library));
}

// An unknown name is ignored. Libraries already handed out live on through their shared pointers.
void UnregisterTypeLibrary(const QString& fileName)
{
    Registry& registry = Libraries();
    const std::lock_guard guard(registry.lock);
    registry.libraries.erase(Key(fileName));
}

std::shared_ptr<const TypeLibraryInfo> LoadTypeLib(const QString& path)
{
    // The libraries are compiled in: the folder only tells the user where one was looked for.
    QString name = path;
    // Outside Windows, QFileInfo does not take a backslash for a separator and would return the
    // whole Windows path as the name.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = QFileInfo(name).fileName();
    Registry& registry = Libraries();
    const std::lock_guard guard(registry.lock);
    const auto found = registry.libraries.find(Key(name));
    // An entry without an identifier has only had interfaces registered, so it counts as not found
    // until RegisterTypeLibrary names it.
    if (found == registry.libraries.end() || found->second->guid.isEmpty())
        return nullptr;
    return found->second;
}

std::shared_ptr<const TypeLibraryInfo> LoadRegTypeLib(const QString& libraryGuid, int majorVersion, int minorVersion)
{
    Registry& registry = Libraries();
    const std::lock_guard guard(registry.lock);
    const QString wanted = Key(libraryGuid);
    // Asked for 2.1, this accepts 2.3 but neither 2.0 nor 3.1. If several libraries fit, the first
    // in file-name order is returned, not the one with the highest minor version.
    for (const auto& [key, library] : registry.libraries)
        if (!library->guid.isEmpty() && Key(library->guid) == wanted && library->majorVersion == majorVersion &&
            library->minorVersion >= minorVersion)
            return library;
    throw platform::Exception(QStringLiteral("Library not registered."));
}

QString TypeLibraryPath(const QString& TypLibName)
{
    const QString relative = QStringLiteral("VrnTLB/") + TypLibName;
    if (const TBasisClass* session = CurrentSession())
        return session->RootProgDir() + relative;
    const auto common = platform::SettingsKey::Open(platform::SettingsRoot::Machine, CommonKey);
    if (!common)
        return relative;
    QString root = common->ReadString(QStringLiteral("KokDizin"));
    // An empty root gets no separator, so the path stays relative instead of starting at the file
    // system's root.
    if (!root.isEmpty() && !EndsWithSeparator(root))
        root += QLatin1Char('/');
    return root + relative;
}

} // namespace core
