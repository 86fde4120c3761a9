// The page resources: jQuery and jQuery UI from the files the system's packages install, the tag-editor plugin
// and its style sheet compiled in.
#include "links/page_resources.h"

#include "platform/exceptions.h"

#include <QFile>
#include <QUrl>
#include <array>

namespace links {

namespace {

// A path that starts with ":/" is read from the data compiled into the program, any other from the
// disk; QFile opens both the same way.
struct ResourceFile {
    const char* name;
    const char* path;
    const char* mimeType;
};

// The count is fixed by hand: one row too many does not compile, but a count above the rows leaves
// null pointers in the table.
constexpr std::array<ResourceFile, 4> Resources{{
    {"jquery11", "/usr/share/javascript/jquery/jquery.min.js", "application/javascript"},
    {"jqueryui", "/usr/share/javascript/jquery-ui/jquery-ui.min.js", "application/javascript"},
    {"jqTagEditor", ":/links/page/jq_tag_editor.js", "application/javascript"},
    {"csTagEditor", ":/links/page/cs_tag_editor.css", "text/css"},
}};

// The part after the last folder separator of either kind.
QString FileNameOf(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // Without a separator both searches give -1, so mid(0) returns the whole text.
    return path.mid(slash + 1);
}

} // namespace

// Empty means that the address names no resource of the table; a known resource whose file can't
// be opened throws instead.
std::optional<PageResource> ResourceAt(const QString& address)
{
    const QString prefix = ResourceScheme + QStringLiteral("://");
    if (!address.startsWith(prefix, Qt::CaseInsensitive))
        return std::nullopt;
    // Decoding comes before the split, so "%2F" separates parts like "/" and "%5C" becomes a
    // backslash that FileNameOf cuts at.
    const QString path = QUrl::fromPercentEncoding(address.mid(prefix.size()).toUtf8());
    const QStringList parts = path.split(QLatin1Char('/'));
    // Counted from the end: for "a\b/c/d", "b" must be the library, "c" the type, and "d" is the
    // name looked up.
    if (parts.size() < 3 || FileNameOf(parts[parts.size() - 3]).compare(ResourceLibrary, Qt::CaseInsensitive) != 0 ||
        parts[parts.size() - 2].compare(ResourceType, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QString& name = parts.back();
    for (const ResourceFile& resource : Resources) {
        if (name.compare(QLatin1String(resource.name), Qt::CaseInsensitive) != 0)
            continue;
        QFile file(QString::fromUtf8(resource.path));
        if (!file.open(QIODevice::ReadOnly))
            throw platform::Exception(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
        return PageResource{file.readAll(), resource.mimeType};
    }
    return std::nullopt;
}

// Opens each file instead of testing that it exists, so an unreadable one is listed too; nothing
// is thrown here, unlike in ResourceAt.
QStringList MissingPageResources()
{
    QStringList missing;
    for (const ResourceFile& resource : Resources) {
        QFile file(QString::fromUtf8(resource.path));
        if (!file.open(QIODevice::ReadOnly))
            missing << file.fileName();
    }
    return missing;
}

} // namespace links
