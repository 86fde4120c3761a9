// The data layer's test server: the embedded T-SQL server in a folder of the test's own, behind a connection
// library that records every batch the data layer sends. Oracle logins reach no server: their batches are only
// recorded and answered by the test.
#pragma once

#include "platform/db/driver.h"
#include "support/temp_folder.h"

#include <QStringList>
#include <functional>
#include <mutex>

namespace testing_support {

struct SentBatch {
    QString database;
    platform::db::ServerKind kind;
    QString sql;
    std::vector<platform::db::Parameter> parameters;
};

class RecordingServer {
public:
    // Registers the recording driver and the connection library that points every login at it.
    RecordingServer();
    ~RecordingServer();
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    // Set-up and checks in T-SQL, unrecorded; a database is created on first use, with the query-information
    // procedure that the data layer calls before each write.
    void Exec(const QString& database, const QString& sql);
    std::vector<platform::db::Row> Rows(const QString& database, const QString& sql);
    QString DataFolder() const { return folder_.Path(); }

    std::vector<SentBatch> Sent() const;
    QStringList SentTexts() const;
    void ClearSent();

    // What the connection library was asked and gives.
    QStringList optionsSeen;
    QString initScript;
    int connects = 0;
    bool failConnect = false;
    // The answer to an Oracle batch.
    std::function<platform::db::BatchResult(const QString& sql)> oracleAnswer;

    // Used by the recording connections.
    void Record(SentBatch batch);
    std::unique_ptr<platform::db::Connection> Open(const QString& database);

private:
    void EnsureDatabase(const QString& database);

    TempFolder folder_;
    mutable std::mutex lock_;
    std::vector<SentBatch> sent_;
    QStringList databases_;
};

} // namespace testing_support
