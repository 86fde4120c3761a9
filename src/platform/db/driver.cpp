/*
 * Keeps one process-wide table of database drivers by name, and answers questions about a batch's
 * results and errors. Connect looks the driver up and hands it the settings. The lock covers only
 * the table; the shared pointer keeps the driver alive while it connects without the lock.
 */
#include "platform/db/driver.h"

#include "platform/db/odbc_driver.h"

#include <QStringList>
#include <mutex>

namespace platform::db {

namespace {

QString JoinTexts(const std::vector<ErrorRecord>& records)
{
    QStringList texts;
    for (const auto& record : records)
        texts << record.text;
    return texts.join(QLatin1Char('\n'));
}

// The ODBC driver is built in; the host adds the embedded one.
struct DriverTable {
    // The name goes in as it stands while lookups use lower case, so DriverName must be lower-case
    // to be found.
    DriverTable() { drivers[QString::fromLatin1(OdbcDriver::DriverName)] = std::make_shared<OdbcDriver>(); }

    std::mutex lock;
    std::map<QString, std::shared_ptr<Driver>> drivers;
};

DriverTable& Table()
{
    static DriverTable table;
    return table;
}

} // namespace

const ResultSet* BatchResult::LastRowSet() const
{
    // The pointer leads into sets, so it holds only while this result lives and its sets are
    // unchanged.
    for (auto it = sets.rbegin(); it != sets.rend(); ++it)
        if (it->HasRows())
            return &*it;
    return nullptr;
}

long long BatchResult::RowsAffected() const
{
    for (auto it = sets.rbegin(); it != sets.rend(); ++it)
        if (it->rowsAffected >= 0)
            return it->rowsAffected;
    return -1;
}

DatabaseError::DatabaseError(std::vector<ErrorRecord> records, BatchResult given)
    : Exception(JoinTexts(records)), records_(std::move(records)), given_(std::move(given))
{
    // An empty list gets one general record, so front() below is valid and the message has a text
    // to take.
    if (records_.empty())
        records_.push_back({QStringLiteral("HY000"), 0, QStringLiteral("Unknown database error"), 16});
    if (Message().isEmpty())
        SetMessage(records_.front().text);
}

void RegisterDriver(std::shared_ptr<Driver> driver)
{
    auto& table = Table();
    const std::lock_guard guard(table.lock);
    // A driver registered under a name already in the table replaces the earlier one.
    table.drivers[driver->Name().toLower()] = std::move(driver);
}

std::shared_ptr<Driver> FindDriver(const QString& name)
{
    auto& table = Table();
    const std::lock_guard guard(table.lock);
    const auto found = table.drivers.find(name.toLower());
    return found == table.drivers.end() ? nullptr : found->second;
}

std::unique_ptr<Connection> Connect(const ConnectionSettings& settings)
{
    const auto driver = FindDriver(settings.driver);
    if (!driver)
        throw DatabaseError({{QStringLiteral("IM002"), 0,
                              QStringLiteral("Database driver '%1' is not available").arg(settings.driver), 16}});
    return driver->Connect(settings);
}

} // namespace platform::db
