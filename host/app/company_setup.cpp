// Runs the schema's scripts batch by batch into new databases.
#include "app/company_setup.h"

#include "app/sql_script.h"
#include "platform/db/driver.h"
#include "platform/exceptions.h"
#include "schema/schema_scripts.h"

namespace app {

namespace {

namespace db = platform::db;

QString Quoted(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// A database name goes into statements unquoted, so only letters, digits and underscores are taken.
bool IsDatabaseName(const QString& name)
{
    if (name.isEmpty() || name.size() > 30 || name.at(0).isDigit())
        return false;
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_'))
            return false;
    return true;
}

void RunScript(db::Connection& connection, const QString& name, const QString& text)
{
    for (const QString& batch : SplitBatches(text)) {
        if (batch.trimmed().isEmpty())
            continue;
        try {
            connection.Run(batch);
        } catch (const db::DatabaseError& error) {
            throw platform::Exception(QStringLiteral("%1: %2").arg(name, error.First().text));
        }
    }
}

void RunArea(db::Connection& connection, schema::Area area)
{
    for (const QString& path : schema::Scripts(area))
        RunScript(connection, path, schema::ScriptText(path));
}

bool DatabaseExists(db::Connection& connection, const QString& name)
{
    const auto result = connection.Run(QStringLiteral("SELECT DB_ID(%1)").arg(Quoted(name)));
    const auto* rows = result.LastRowSet();
    return rows && !rows->rows.empty() && !rows->rows.front().front().IsNull();
}

} // namespace

// Runs `fill` in the database just created, and drops the database again when it fails, so that a failed set-up
// leaves nothing half made behind.
template <typename Fill>
void CreateAndFill(db::Connection& connection, const QString& name, Fill fill)
{
    RunScript(connection, name, QStringLiteral("CREATE DATABASE %1\nGO\nUSE %1").arg(name));
    try {
        fill();
    } catch (...) {
        try {
            connection.Run(QStringLiteral("USE master"));
            connection.Run(QStringLiteral("DROP DATABASE %1").arg(name));
        } catch (const db::DatabaseError&) {
            // The first error is the one to report; a database left behind is named by it.
        }
        throw;
    }
}

void CreateSystemDatabase(db::Connection& connection)
{
    const QString system = QLatin1String(SystemDatabase);
    if (DatabaseExists(connection, system))
        return;
    CreateAndFill(connection, system, [&] { RunArea(connection, schema::Area::System); });
}

void CreateCompany(db::Connection& connection, const QString& name, int year, const QString& administrator,
                   int sampleScale)
{
    const QString company = name.toUpper();
    if (!IsDatabaseName(company))
        throw platform::Exception(QStringLiteral("%1 is no company name: letters, digits and _ only").arg(name));
    CreateSystemDatabase(connection);
    if (DatabaseExists(connection, company))
        throw platform::Exception(QStringLiteral("Company %1 exists already").arg(company));
    CreateAndFill(connection, company, [&] {
        RunArea(connection, schema::Area::Company);
        RunScript(connection, company,
                  QStringLiteral("EXEC ZQK_SIRKETKUR %1, %2").arg(Quoted(company), Quoted(administrator)));
        if (sampleScale > 0) {
            RunArea(connection, schema::Area::Sample);
            RunScript(connection, company, QStringLiteral("EXEC ZQK_ORNEKSIRKET %1, %2").arg(year).arg(sampleScale));
        }
        RunScript(connection, company,
                  QStringLiteral("INSERT INTO %1..SIRKETLER30 (SIRKET, SIRKETYILI, UNVAN, KAYITTARIHI) "
                                 "VALUES (%2, %3, %2, GETDATE())")
                      .arg(QLatin1String(SystemDatabase), Quoted(company))
                      .arg(year));
    });
}

} // namespace app
