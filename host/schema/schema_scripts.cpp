// Lists and reads the schema's scripts from the resources that the build compiles in.
#include "schema/schema_scripts.h"

#include <QDir>
#include <QFile>

static void InitSchemaResources()
{
    Q_INIT_RESOURCE(schema);
}

namespace schema {

namespace {

QString Folder(Area area)
{
    switch (area) {
    case Area::System: return QStringLiteral(":/schema/system");
    case Area::Company: return QStringLiteral(":/schema/company");
    case Area::Sample: return QStringLiteral(":/schema/sample");
    }
    return {};
}

} // namespace

QStringList Scripts(Area area)
{
    InitSchemaResources();
    const QDir folder(Folder(area));
    QStringList paths;
    for (const QString& name : folder.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        paths.append(folder.filePath(name));
    return paths;
}

QString ScriptText(const QString& path)
{
    InitSchemaResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace schema
