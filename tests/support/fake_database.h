// A small stand-in for the database server: it records every batch that the data layer sends and runs the SQL
// Server statements on one in-memory SQLite database per database name; Oracle batches are only recorded.
#pragma once

#include "platform/db/driver.h"

#include <QStringList>
#include <functional>
#include <map>
#include <mutex>

struct sqlite3;

namespace testing_support {

struct SentBatch {
    QString database;
    platform::db::ServerKind kind;
    QString sql;
    std::vector<platform::db::Parameter> parameters;
};

class FakeServer {
public:
    // Registers the fake driver and the connection library that points every login at it.
    FakeServer();
    ~FakeServer();
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    // Set-up and checks in SQLite's own dialect, unrecorded.
    void Exec(const QString& database, const QString& sql);
    std::vector<platform::db::Row> Rows(const QString& database, const QString& sql);

    std::vector<SentBatch> Sent() const;
    QStringList SentTexts() const;
    void ClearSent();

    // What the connection library was asked and gives.
    QStringList optionsSeen;
    QString initScript;
    int connects = 0;
    bool failConnect = false;
    // The row limit that SET ROWCOUNT left on the last connection that ran a batch.
    long long rowCountLeft = 0;
    // Stored procedures by upper-case name; they get the database and the argument text.
    std::map<QString, std::function<void(FakeServer&, const QString& database, const QString& arguments)>> procedures;
    // The answer to an Oracle batch.
    std::function<platform::db::BatchResult(const QString& sql)> oracleAnswer;

    // Used by the fake connections.
    platform::db::BatchResult Run(const QString& database, platform::db::ServerKind kind, const QString& sql,
                                  const std::vector<platform::db::Parameter>& parameters, long long& rowCount);
    sqlite3* Database(const QString& name);
    // The URI of a database's shared in-memory store.
    QString SharedName(const QString& name) const;

private:
    mutable std::mutex lock_;
    std::vector<SentBatch> sent_;
    std::map<QString, sqlite3*> databases_;
};

} // namespace testing_support
