// Database connections: the login record, set-up through the family's connection library, the traced
// statement helpers and the tagged text of server errors.
#pragma once

#include "data/session_link.h"
#include "platform/db/driver.h"
#include "platform/library.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace data {

// The login that identifies one connection; texts are cut at 50 characters, as the shared table stores them.
struct TConnParam {
    TDataBaseType DBType = dtMsSQL;
    QString DBName;
    QString DBHostName;
    QString DBUserName;
    QString DBPassWord; // the password actually sent to the server
    QString APPName;
    friend bool operator==(const TConnParam&, const TConnParam&) = default;
};

TConnParam FillConnParam(TDataBaseType type, const QString& name, const QString& host, const QString& user,
                         const QString& password, const QString& appName);
// The login of the calling thread's session, with the main window handle as application name.
TConnParam SessionConnParam();
// Where the session's databases live, for what must never mix two of them: the server its login reaches, or on
// the embedded server its data folder.
QString SessionServerKey();

// What the connection library gives for a login: how to reach the server, and the connection's settings.
struct DbxConnectionSettings {
    platform::db::ConnectionSettings connection;
    int commandTimeout = 30;
    int connectionTimeout = 15;
    QString defaultDatabase;
};

// The family's connection library, registered in the library table: it chooses the driver for a login and gives
// the session-initialisation script that every new connection runs.
inline const QString ConnectionLibraryFile = QStringLiteral("VrnDBXC.DLL");
// The settings for a login; the options carry the markers of the character translation and the blob connection.
constexpr platform::Entry<DbxConnectionSettings(TDataBaseType type, const QString& options, const TConnParam& login)>
    GetVorelkDBXEntry{"GetVorelkDBX"};
// The script of a new connection; false when the library has none to give.
constexpr platform::Entry<bool(TDataBaseType type, const QString& ipsSessionId, const QString& packageInstructionSet,
                               TVorelkProgram program, QString& script)>
    GetSessInitInstructionSetEntry{"GetSessInitInstructionSet"};

// A database connection as the data layer shares it: connects on first use and then runs its after-connect
// handler; remembers its server kind, for the tags of its errors.
class DbConnection {
public:
    DbConnection(TDataBaseType type, DbxConnectionSettings settings);
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    TDataBaseType Type() const { return type_; }
    int CommandTimeout() const { return settings_.commandTimeout; }
    const DbxConnectionSettings& Settings() const { return settings_; }
    bool Connected() const { return raw_ != nullptr; }
    // Connects when not yet connected; a failure of the after-connect handler leaves the connection closed.
    void Open();
    void Close();
    // Runs a batch as it stands (the traced helpers below add the trace and the error tags).
    platform::db::BatchResult Run(const QString& sql, const std::vector<platform::db::Parameter>& parameters = {});
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const;

    std::function<void(DbConnection&)> afterConnect;
    // The query information that ZQK_SETQUERYINFO last left in the server's session of this connection; empty when
    // not known (a new connection, or a statement that failed).
    QString queryInfo;

    // Whether the connection library registered now is the one that configured this connection: one registered
    // again since (another server, another data folder) makes new connections.
    bool FromCurrentLibrary() const;
    void SetLibrary(const std::shared_ptr<const platform::Library>& library) { library_ = library; }

private:
    std::weak_ptr<const platform::Library> library_;
    TDataBaseType type_;
    DbxConnectionSettings settings_;
    std::unique_ptr<platform::db::Connection> raw_;
};

// Configures a connection for the login through the connection library; the markers of the session's character
// translation and of the Oracle blob connection are appended to the options.
std::unique_ptr<DbConnection> SetupDBXConnection(const QString& options, bool oracleBlob, const TConnParam& login);
std::unique_ptr<DbConnection> CreateDBXConnection(bool oracleBlob, const TConnParam& login);
QString SessInitInstructionSet(TDataBaseType type, const QString& ipsSessionId, const QString& packageText,
                               TVorelkProgram program);

// The trace kinds of the helpers.
inline const QString TraceOpen = QStringLiteral("[SQL]");
inline const QString TraceExec = QStringLiteral("[Exec]");

// Runs a statement with the SQL trace; a server failure becomes EVorelkADOLayerException with the tagged text.
platform::db::BatchResult TracedRun(DbConnection& connection, const QString& kind, const QString& sql,
                                    const std::vector<platform::db::Parameter>& parameters = {},
                                    const QString& parameterText = {});
// Writes one trace entry when the trace is on; the statement's secrets are masked.
class SqlTrace {
public:
    SqlTrace(QString kind, QString sql, QString parameterText);
    ~SqlTrace();
    SqlTrace(const SqlTrace&) = delete;
    SqlTrace& operator=(const SqlTrace&) = delete;

private:
    bool on_;
    QString kind_, sql_, parameters_;
    long long memoryBefore_ = 0;
    long long ticksBefore_ = 0;
};

// The tagged text of a server failure: one line per record, each ending in CR LF.
QString TaggedErrorText(const std::vector<platform::db::ErrorRecord>& records, TDataBaseType connectionType);
// Where the first server tag of such a text stands, with its number; nothing when it holds none. A record of the
// connection layer itself has number 0.
struct ErrorTag {
    qsizetype position;
    int number;
};
std::optional<ErrorTag> FirstErrorTag(const QString& text);
// Whether a failure's text tells a wait for a lock that ended: a lock time-out (1222) or a deadlock (1205).
bool IsLockWaitFailure(const QString& text);
// Turns a failure of a helper into the connection layer's exception; other exceptions pass unchanged.
[[noreturn]] void RaiseADOError(std::exception_ptr failure, TDataBaseType connectionType);

// Upper-cases the letters a to z outside single-quoted literals; a text that calls sp_helpfile stays as it is.
QString UpperSQL(const QString& sql);

// The parameter text of the trace: one line per value, as a quoted literal.
QString ParameterTraceText(const std::vector<platform::db::Parameter>& parameters);

} // namespace data
