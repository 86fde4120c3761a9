/*
 * Stands between the data layer and an embedded SQL server, noting each batch on its way. The
 * server registers a driver and a connection library; the library's settings name that driver, and
 * the driver opens connections that record a batch and then run it. Driver, library functions and
 * connections find the running server through one shared pointer, so they work only while a server
 * object lives. Oracle connections have no embedded server behind them and are answered by a
 * callback.
 */
#include "support/recording_server.h"

#include "data/connection.h"
#include "support/embedded_connection.h"

namespace testing_support {

namespace {

using platform::db::BatchResult;
using platform::db::DatabaseError;
using platform::db::Parameter;
using platform::db::ServerKind;

// Not owned: the constructor sets it and the destructor clears it. Keep one server at a time,
// since destroying either of two would clear the pointer for both.
RecordingServer* current = nullptr;
std::mutex currentLock;

RecordingServer& Current()
{
    const std::lock_guard guard(currentLock);
    if (!current)
        throw DatabaseError({{QStringLiteral("08001"), 2, QStringLiteral("No test server is running"), 16}});
    // The lock covers only the reading of the pointer; the server must stay alive while the caller
    // uses the reference.
    return *current;
}

// Records each batch, then runs it on the embedded server; an Oracle connection only records.
class RecordingConnection : public platform::db::Connection {
public:
    RecordingConnection(QString database, ServerKind kind) : database_(std::move(database)), kind_(kind)
    {
        // For Oracle inner_ stays null, and the other methods use that to tell the two cases
        // apart.
        if (kind_ == ServerKind::SqlServer)
            inner_ = Current().Open(database_);
    }

    BatchResult Run(const QString& sql, const std::vector<Parameter>& parameters) override
    {
        // The server is looked up anew for each batch, so a connection that outlives it gets the
        // "No test server is running" error here.
        auto& server = Current();
        // Recorded before it runs, so a batch that the embedded server rejects still appears in
        // Sent().
        server.Record({database_, kind_, sql, parameters});
        if (!inner_)
            return server.oracleAnswer ? server.oracleAnswer(sql) : BatchResult{};
        return inner_->Run(sql, parameters);
    }
    void Begin() override
    {
        if (inner_)
            inner_->Begin();
        inTransaction_ = true;
    }
    void Commit() override
    {
        if (inner_)
            inner_->Commit();
        inTransaction_ = false;
    }
    void Rollback() override
    {
        inTransaction_ = false;
        if (inner_)
            inner_->Rollback();
    }
    bool InTransaction() const override { return inner_ ? inner_->InTransaction() : inTransaction_; }
    ServerKind Kind() const override { return kind_; }
    QString CurrentDatabase() override { return inner_ ? inner_->CurrentDatabase() : database_; }

private:
    QString database_;
    ServerKind kind_;
    std::unique_ptr<platform::db::Connection> inner_;
    // Read only when there is no inner connection; otherwise the embedded server's own state
    // counts.
    bool inTransaction_ = false;
};

class RecordingDriver : public platform::db::Driver {
public:
    QString Name() const override { return QStringLiteral("recording"); }
    std::unique_ptr<platform::db::Connection> Connect(const platform::db::ConnectionSettings& settings) override
    {
        auto& server = Current();
        // Counted before failConnect is checked, so refused attempts count too.
        ++server.connects;
        if (server.failConnect)
            throw DatabaseError({{QStringLiteral("08001"), 17, QStringLiteral("Server not found"), 16}});
        return std::make_unique<RecordingConnection>(settings.database, settings.kind);
    }
};

class RecordingLibrary {
public:
    static data::DbxConnectionSettings GetVorelkDBX(data::TDataBaseType type, const QString& options,
                                                    const data::TConnParam& login)
    {
        Current().optionsSeen << options;
        data::DbxConnectionSettings settings;
        // Must equal the driver's Name(), or the login would not reach RecordingDriver.
        settings.connection.driver = QStringLiteral("recording");
        settings.connection.kind = type == data::dtOracle ? ServerKind::Oracle : ServerKind::SqlServer;
        // An Oracle login is recorded under its user name, so a test finds its batches with that
        // name in SentBatch::database.
        settings.connection.database = type == data::dtOracle ? login.DBUserName : login.DBName;
        settings.connection.user = login.DBUserName;
        settings.connection.password = login.DBPassWord;
        return settings;
    }
    static bool GetSessInitInstructionSet(data::TDataBaseType, const QString&, const QString&, data::TVorelkProgram,
                                          QString& script)
    {
        script = Current().initScript;
        // Reports success even when the test left initScript empty.
        return true;
    }
};

} // namespace

RecordingServer::RecordingServer()
{
    // The static makes the registration happen once per process. The driver holds no server and
    // asks Current(), so later servers can share it.
    static const bool registered = [] {
        platform::db::RegisterDriver(std::make_shared<RecordingDriver>());
        return true;
    }();
    (void)registered;
    {
        const std::lock_guard guard(currentLock);
        current = this;
    }
    platform::Library library(data::ConnectionLibraryFile);
    library.Add(data::GetVorelkDBXEntry, &RecordingLibrary::GetVorelkDBX);
    library.Add(data::GetSessInitInstructionSetEntry, &RecordingLibrary::GetSessInitInstructionSet);
    platform::RegisterLibrary(std::move(library));
}

RecordingServer::~RecordingServer()
{
    // New logins lose the library first, then the pointer is cleared.
    platform::UnregisterLibrary(data::ConnectionLibraryFile);
    const std::lock_guard guard(currentLock);
    current = nullptr;
}

void RecordingServer::EnsureDatabase(const QString& database)
{
    {
        const std::lock_guard guard(lock_);
        // Names are compared without case, so "Sirket" after "SIRKET" creates nothing. An empty
        // name is left alone.
        if (database.isEmpty() || databases_.contains(database, Qt::CaseInsensitive))
            return;
        databases_ << database;
    }
    // Connects without a database name because the database may not exist yet. The name goes into
    // CREATE DATABASE unquoted, so it has to be a plain identifier.
    EmbeddedConnection(folder_.Path(), {})
        ->Run(QStringLiteral("IF DB_ID('%1') IS NULL CREATE DATABASE %1").arg(database));
    // CREATE PROCEDURE must be the first statement of its batch, hence the inner EXEC behind the
    // IF. The procedure does nothing; it lets batches that call it succeed.
    EmbeddedConnection(folder_.Path(), database)
        ->Run(QStringLiteral("IF OBJECT_ID('ZQK_SETQUERYINFO') IS NULL EXEC('CREATE PROCEDURE ZQK_SETQUERYINFO "
                             "@BILGI NVARCHAR(MAX), @EK NVARCHAR(10) AS BEGIN RETURN END')"));
}

std::unique_ptr<platform::db::Connection> RecordingServer::Open(const QString& database)
{
    EnsureDatabase(database);
    return EmbeddedConnection(folder_.Path(), database);
}

void RecordingServer::Exec(const QString& database, const QString& sql)
{
    // Goes straight to the embedded server, so set-up statements never show up in Sent(). Each
    // call has its own connection.
    Open(database)->Run(sql);
}

std::vector<platform::db::Row> RecordingServer::Rows(const QString& database, const QString& sql)
{
    const auto batch = Open(database)->Run(sql);
    const auto* rows = batch.LastRowSet();
    // A batch without a row set gives an empty list; of several row sets only the last is
    // returned.
    return rows ? rows->rows : std::vector<platform::db::Row>{};
}

void RecordingServer::Record(SentBatch batch)
{
    const std::lock_guard guard(lock_);
    sent_.push_back(std::move(batch));
}

std::vector<SentBatch> RecordingServer::Sent() const
{
    const std::lock_guard guard(lock_);
    return sent_;
}

QStringList RecordingServer::SentTexts() const
{
    QStringList texts;
    // Sent() returns a copy made under the lock, so this loop needs no lock of its own.
    for (const auto& batch : Sent())
        texts << batch.sql;
    return texts;
}

void RecordingServer::ClearSent()
{
    const std::lock_guard guard(lock_);
    // Only the batches are dropped; connects and optionsSeen keep their values.
    sent_.clear();
}

} // namespace testing_support
