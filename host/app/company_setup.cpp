// Runs the schema's scripts batch by batch into new databases.
#include "app/company_setup.h"

#include "app/sql_script.h"
#include "core/text_helpers.h"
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

// The system database counts as there once its company table is.
bool SystemDatabaseExists(db::Connection& connection)
{
    const auto result =
        connection.Run(QStringLiteral("SELECT OBJECT_ID('%1..SIRKETLER30')").arg(QLatin1String(SystemDatabase)));
    const auto* rows = result.LastRowSet();
    return rows && !rows->rows.empty() && !rows->rows.front().front().IsNull();
}

// The server refuses a database that exists (1801), which is what keeps a company from being overwritten.
constexpr int DatabaseExistsError = 1801;

// A database whose texts keep the Turkish letters, whatever the server's default collation.
void CreateDatabase(db::Connection& connection, const QString& name, const QString& refusal)
{
    try {
        connection.Run(QStringLiteral("CREATE DATABASE %1 COLLATE Turkish_CI_AS").arg(name));
    } catch (const db::DatabaseError& error) {
        if (error.First().number == DatabaseExistsError)
            throw platform::Exception(refusal);
        throw platform::Exception(QStringLiteral("%1: %2").arg(name, error.First().text));
    }
    RunScript(connection, name, QStringLiteral("USE %1").arg(name));
}

// Creates the database and runs `fill` in it; when that fails the database is dropped again, so that a failed
// set-up leaves nothing half made behind. A database that existed before is refused and never touched.
template <typename Fill>
void CreateAndFill(db::Connection& connection, const QString& name, const QString& refusal, Fill fill)
{
    CreateDatabase(connection, name, refusal);
    try {
        fill();
    } catch (...) {
        try {
            connection.Run(QStringLiteral("USE master"));
            connection.Run(QStringLiteral("DROP DATABASE %1").arg(name));
        } catch (const db::DatabaseError&) {
            // The first error is the one to report.
        }
        throw;
    }
}

} // namespace

bool IsCompanyName(const QString& name)
{
    return core::CompanyNameFault(name).isEmpty();
}

QString CollationFault(const QString& database, const QString& collation)
{
    // The code page of a VARCHAR text is its collation's: 1254 for the Turkish ones, or UTF-8.
    const bool turkish = collation.startsWith(QLatin1String("Turkish_"), Qt::CaseInsensitive) ||
                         collation.contains(QLatin1String("CP1254"), Qt::CaseInsensitive) ||
                         collation.contains(QLatin1String("_UTF8"), Qt::CaseInsensitive);
    if (collation.isEmpty() || turkish)
        return {};
    return QStringLiteral("Database %1 has the collation %2, which cannot hold the Turkish letters (they would be "
                          "stored as \"?\"); give it a Turkish collation such as Turkish_CI_AS")
        .arg(database, collation);
}

void CreateSystemDatabase(db::Connection& connection)
{
    const QString system = QLatin1String(SystemDatabase);
    if (SystemDatabaseExists(connection)) {
        const auto result = connection.Run(
            QStringLiteral("SELECT CAST(DATABASEPROPERTYEX('%1', 'Collation') AS VARCHAR(128))").arg(system));
        const auto* rows = result.LastRowSet();
        const QString collation = rows && !rows->rows.empty() && !rows->rows.front().front().IsNull()
                                      ? rows->rows.front().front().ToString()
                                      : QString();
        if (const QString fault = CollationFault(system, collation); !fault.isEmpty())
            throw platform::Exception(fault);
        return;
    }
    CreateAndFill(connection, system, QStringLiteral("Database %1 exists without its company table").arg(system),
                  [&] { RunArea(connection, schema::Area::System); });
}

void CreateCompany(db::Connection& connection, const QString& name, int year, const QString& administrator,
                   int sampleScale)
{
    const QString company = name.toUpper();
    if (const QString fault = core::CompanyNameFault(name); !fault.isEmpty())
        throw platform::Exception(fault);
    CreateSystemDatabase(connection);
    CreateAndFill(connection, company, QStringLiteral("Company %1 exists already").arg(company), [&] {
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
