// The resources of the tag editor's page, served at res:// addresses: the library file name, the resource type
// and name stand at the end of the address ("res:///folder/JQueryRes.dll/BMP/jquery11").
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace links {

inline const QString ResourceScheme = QStringLiteral("res");
inline const QString ResourceLibrary = QStringLiteral("JQueryRes.dll");
inline const QString ResourceType = QStringLiteral("BMP");

struct PageResource {
    QByteArray content;
    QByteArray mimeType;
};

// The resource an address names: nothing for an address of another library, type or name; raises
// platform::Exception when an installed file that holds it cannot be read.
std::optional<PageResource> ResourceAt(const QString& address);
// The installed files that the page's resources come from and that cannot be read.
QStringList MissingPageResources();

} // namespace links
