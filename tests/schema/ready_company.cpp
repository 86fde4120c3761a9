// Builds the ready companies under the build folder, one per version of the scripts, and copies them.
#include "schema/ready_company.h"

#include "app/company_setup.h"
#include "core/text_codec.h"
#include "schema/schema_scripts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>

namespace testing_support {

namespace {

namespace db = platform::db;

const QString CompanyName = QStringLiteral("ORNEK");

db::ConnectionSettings Settings(const QString& dataFolder, const QString& database)
{
    db::ConnectionSettings settings;
    settings.driver = QStringLiteral("embedded");
    settings.dataFolder = dataFolder;
    settings.database = database;
    return settings;
}

QStringList AllScripts()
{
    QStringList paths;
    for (const auto area : {schema::Area::System, schema::Area::Company, schema::Area::Sample})
        paths += schema::Scripts(area);
    return paths;
}

// Raised whenever Build changes what it makes, so that a company made by an older Build is not reused.
constexpr int FixtureVersion = 3;

// Names the ready company by the scripts it was made from, so that a changed script makes a new one.
QString TemplateFolder(CompanyKind kind)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArray::number(FixtureVersion));
    for (const QString& path : AllScripts())
        hash.addData(schema::ScriptText(path).toUtf8());
    const QString name = (kind == CompanyKind::Sample ? QStringLiteral("sample-") : QStringLiteral("empty-")) +
                         QString::fromLatin1(hash.result().toHex().left(12));
    return QStringLiteral(PALSO_BINARY_DIR) + QStringLiteral("/test-companies/") + name;
}

void Build(CompanyKind kind, const QString& folder)
{
    QDir().mkpath(folder);
    auto connection = db::Connect(Settings(folder, {}));
    // The administrator's name is stored scrambled, as palso init stores it.
    QString administrator = QStringLiteral("YONETICI");
    core::ScrambleText10(administrator, true);
    app::CreateCompany(*connection, CompanyName, 2024, administrator, kind == CompanyKind::Sample ? 1 : 0);
}

void CopyFiles(const QString& from, const QString& to)
{
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), QDir(to).filePath(name));
}

} // namespace

ReadyCompany::ReadyCompany(CompanyKind kind)
{
    const QString folder = TemplateFolder(kind);
    {
        QDir().mkpath(QFileInfo(folder).path());
        QLockFile lock(folder + QStringLiteral(".lock"));
        lock.setStaleLockTime(10 * 60 * 1000);
        lock.lock();
        if (!QFile::exists(folder + QStringLiteral("/.ready"))) {
            const QString building = folder + QStringLiteral(".building");
            QDir(building).removeRecursively();
            Build(kind, building);
            QFile(building + QStringLiteral("/.ready")).open(QIODevice::WriteOnly);
            QDir(folder).removeRecursively();
            QDir().rename(building, folder);
        }
    }
    CopyFiles(folder, folder_.Path());
    connection_ = db::Connect(Settings(folder_.Path(), CompanyName));
}

platform::db::ResultSet ReadyCompany::Rows(const QString& sql)
{
    const auto result = connection_->Run(sql);
    const auto* rows = result.LastRowSet();
    return rows ? *rows : db::ResultSet{};
}

platform::Variant ReadyCompany::Value(const QString& sql)
{
    const auto rows = Rows(sql);
    if (rows.rows.empty() || rows.rows.front().empty())
        return {};
    return rows.rows.front().front();
}

} // namespace testing_support
