#include "platform/library.h"

#include <mutex>

namespace platform {

namespace {

// Names are compared by ASCII letter case only, so that no locale changes which entry a name finds.
QString NameKey(const QString& name)
{
    QString key = name;
    for (QChar& c : key)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return key;
}

// The file name of a path, whichever separator the path uses.
QString FilePart(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1).trimmed();
}

struct LibraryTable {
    std::mutex lock;
    std::map<QString, std::shared_ptr<const Library>> libraries; // by upper-case file name
};

LibraryTable& Table()
{
    static LibraryTable table;
    return table;
}

} // namespace

void Library::Store(const QString& name, std::any function)
{
    entries_[NameKey(name)] = {name, std::move(function)};
}

const std::any* Library::Lookup(const QString& name) const
{
    const auto found = entries_.find(NameKey(name));
    return found == entries_.end() ? nullptr : &found->second.function;
}

bool Library::HasEntry(const QString& name) const
{
    return entries_.contains(NameKey(name));
}

QStringList Library::EntryNames() const
{
    QStringList names;
    for (const auto& [key, stored] : entries_)
        names << stored.name;
    return names;
}

void Library::WrongSignature(const QString& name) const
{
    throw ELibraryError(ELibraryError::Reason::WrongSignature,
                        QStringLiteral("The entry '%1' of %2 has another signature").arg(name, fileName_));
}

void Library::EntryMissing(const QString& name) const
{
    throw ELibraryError(ELibraryError::Reason::EntryMissing,
                        QStringLiteral("%1 has no entry '%2'").arg(fileName_, name));
}

void RegisterLibrary(Library library)
{
    const QString key = NameKey(FilePart(library.FileName()));
    auto& table = Table();
    const std::lock_guard guard(table.lock);
    table.libraries[key] = std::make_shared<const Library>(std::move(library));
}

bool UnregisterLibrary(const QString& fileName)
{
    auto& table = Table();
    const std::lock_guard guard(table.lock);
    return table.libraries.erase(NameKey(FilePart(fileName))) > 0;
}

std::shared_ptr<const Library> FindLibrary(const QString& fileName)
{
    auto& table = Table();
    const std::lock_guard guard(table.lock);
    const auto found = table.libraries.find(NameKey(FilePart(fileName)));
    return found == table.libraries.end() ? nullptr : found->second;
}

std::shared_ptr<const Library> LoadLibrary(const QString& fileName)
{
    auto library = FindLibrary(fileName);
    if (!library)
        throw ELibraryError(ELibraryError::Reason::LibraryMissing,
                            QStringLiteral("The library %1 is not available").arg(FilePart(fileName)));
    return library;
}

QStringList LibraryNames()
{
    auto& table = Table();
    const std::lock_guard guard(table.lock);
    QStringList names;
    for (const auto& [key, library] : table.libraries)
        names << FilePart(library->FileName());
    return names;
}

} // namespace platform
