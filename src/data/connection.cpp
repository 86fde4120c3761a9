/*
 * Opens database connections through entries looked up in a separately loaded library, runs
 * statements on them and turns their failures into the data layer's exceptions. SetupDBXConnection
 * gets the settings from the library, and the DbConnection made from them connects on first use.
 * TracedRun is the path that adds a trace entry and converts errors; DbConnection::Run alone does
 * neither for the statement itself. Server errors become text with a tag per record, which
 * FirstErrorTag and IsLockWaitFailure later read back, so the writer and the pattern must change
 * together.
 */
#include "data/connection.h"

#include "data/exceptions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <unistd.h>

namespace data {

namespace {

// Ends the session's row on the server and empties what its session context holds.
const QString SessionEndProcedure = QStringLiteral("ZQK_VRNSESSIL");

constexpr int LoginTextLength = 50;

QString Cut(const QString& text)
{
    // Longer login texts are shortened to their first 50 characters without an error.
    return text.left(LoginTextLength);
}

// The library's entry, or nullptr when the library or the entry is missing.
template <typename Signature>
const std::function<Signature>* FindEntry(const platform::Entry<Signature>& entry,
                                          std::shared_ptr<const platform::Library>& library)
{
    // The library is handed back too, so that the caller holds it while using the entry pointer.
    library = platform::FindLibrary(ConnectionLibraryFile);
    return library ? library->Find(entry) : nullptr;
}

// Re-raises a failure of the library with its file name appended, keeping the text of what it raised.
[[noreturn]] void RaiseLibraryException(const std::exception& error)
{
    QString message = QString::fromUtf8(error.what());
    if (const auto* framework = dynamic_cast<const platform::Exception*>(&error))
        message = framework->Message();
    throw EVorelkDataBaseException(message + QStringLiteral("\r\nDLLName=") + ConnectionLibraryFile);
}

long long WorkingSetBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    // The second field of statm is the resident size in pages: 2560 pages of 4096 bytes give
    // 10485760. An unreadable file or a missing field gives 0.
    return parts.size() > 1 ? parts[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

long long Ticks()
{
    // The clock starts at the first call, so only the difference between two readings has a
    // meaning.
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

} // namespace

TConnParam FillConnParam(TDataBaseType type, const QString& name, const QString& host, const QString& user,
                         const QString& password, const QString& appName)
{
    return {type, Cut(name), Cut(host), Cut(user), Cut(password), Cut(appName)};
}

TConnParam SessionConnParam()
{
    const auto* session = Session();
    // Without a session the parameters still name a server type, SQL Server, with all texts empty.
    if (!session)
        return FillConnParam(dtMsSQL, {}, {}, {}, {}, {});
    return FillConnParam(session->DataBaseType(), session->DataBaseName(), session->DB_HostName(),
                         session->DB_UserName(), session->DB_PassWord(), session->MainWindowHandleText());
}

DbConnection::DbConnection(TDataBaseType type, DbxConnectionSettings settings)
    : type_(type), settings_(std::move(settings))
{
}

DbConnection::~DbConnection() = default;

void DbConnection::Open()
{
    // Returning at once on an open connection lets Run and the transaction methods call Open every
    // time.
    if (raw_)
        return;
    queryInfo.clear();
    try {
        raw_ = platform::db::Connect(settings_.connection);
    } catch (...) {
        RaiseADOError(std::current_exception(), type_);
    }
    if (!afterConnect)
        return;
    try {
        // The hook runs with the connection already set, so it can run statements on this object
        // without Open connecting again.
        afterConnect(*this);
    } catch (...) {
        // A connection whose hook failed is dropped; otherwise the next Open would return early
        // and the hook's work would stay undone.
        raw_.reset();
        throw;
    }
}

void DbConnection::Close()
{
    raw_.reset();
    queryInfo.clear();
}

platform::db::BatchResult DbConnection::Run(const QString& sql, const std::vector<platform::db::Parameter>& parameters)
{
    // The procedure that ends the session's row empties the query information the session holds.
    if (!queryInfo.isEmpty() && sql.contains(SessionEndProcedure, Qt::CaseInsensitive))
        queryInfo.clear();
    Open();
    return raw_->Run(sql, parameters);
}

void DbConnection::BeginTrans()
{
    Open();
    raw_->Begin();
}

void DbConnection::CommitTrans()
{
    Open();
    raw_->Commit();
}

void DbConnection::RollbackTrans()
{
    // Unlike commit, a rollback does not open a closed connection, and it does nothing when no
    // transaction is running, so error paths can call it unconditionally.
    if (raw_ && raw_->InTransaction())
        raw_->Rollback();
}

bool DbConnection::InTransaction() const
{
    return raw_ && raw_->InTransaction();
}

std::unique_ptr<DbConnection> SetupDBXConnection(const QString& options, bool oracleBlob, const TConnParam& login)
{
    std::shared_ptr<const platform::Library> library;
    const auto* entry = FindEntry(GetVorelkDBXEntry, library);
    if (!entry) {
        const auto* session = Session();
        const QString folder = session ? session->OrtakProgDir() : QString();
        throw EVorelkDataBaseException(folder + ConnectionLibraryFile + QStringLiteral(" is invalid!..."));
    }
    QString markers = options;
    const auto* session = Session();
    if (session && session->AutoTranslateChar())
        markers += QStringLiteral("{DONTCONVERT}");
    if (oracleBlob)
        markers += QStringLiteral("{ORACLEBLOBCONNECTION}");
    try {
        auto connection = std::make_unique<DbConnection>(login.DBType, (*entry)(login.DBType, markers, login));
        // The connection remembers which library made it, which FromCurrentLibrary compares later.
        connection->SetLibrary(library);
        return connection;
    } catch (const std::exception& error) {
        RaiseLibraryException(error);
    }
}

QString SessionServerKey()
{
    const TConnParam login = SessionConnParam();
    std::shared_ptr<const platform::Library> library;
    const auto* entry = FindEntry(GetVorelkDBXEntry, library);
    if (!entry)
        return login.DBHostName;
    const platform::db::ConnectionSettings settings = (*entry)(login.DBType, {}, login).connection;
    // Settings without a server are identified by their data folder, made absolute so that
    // relative spellings from the same working directory agree.
    return settings.server.isEmpty() ? QDir(settings.dataFolder).absolutePath() : settings.server;
}

bool DbConnection::FromCurrentLibrary() const
{
    // The reference does not keep the library loaded: once that library is gone, or another
    // instance has taken its place, the answer is false.
    const auto made = library_.lock();
    return made && made == platform::FindLibrary(ConnectionLibraryFile);
}

std::unique_ptr<DbConnection> CreateDBXConnection(bool oracleBlob, const TConnParam& login)
{
    return SetupDBXConnection({}, oracleBlob, login);
}

QString SessInitInstructionSet(TDataBaseType type, const QString& ipsSessionId, const QString& packageText,
                               TVorelkProgram program)
{
    std::shared_ptr<const platform::Library> library;
    const auto* entry = FindEntry(GetSessInitInstructionSetEntry, library);
    // A missing library or entry means no script here, whereas SetupDBXConnection raises for it.
    if (!entry)
        return {};
    QString script;
    try {
        if (!(*entry)(type, ipsSessionId, packageText, program, script))
            return {};
    } catch (const std::exception& error) {
        RaiseLibraryException(error);
    }
    return script;
}

SqlTrace::SqlTrace(QString kind, QString sql, QString parameterText)
    : on_(Session() && Session()->TraceOn()), kind_(std::move(kind)), sql_(std::move(sql)),
      parameters_(std::move(parameterText))
{
    if (!on_)
        return;
    memoryBefore_ = WorkingSetBytes();
    ticksBefore_ = Ticks();
}

SqlTrace::~SqlTrace()
{
    const auto* session = Session();
    if (!on_ || !session)
        return;
    // Each reading is cut to whole kilobytes before subtracting, and the result is negative when
    // the memory shrank.
    const double memoryDelta = static_cast<double>(WorkingSetBytes() / 1024 - memoryBefore_ / 1024);
    const double seconds = static_cast<double>(Ticks() - ticksBefore_) / 1000.0;
    const QLocale numbers = QLocale::c();
    const QString entry = QStringLiteral("[Mem-KB]") + numbers.toString(memoryDelta, 'g', 15) + QStringLiteral(" ") +
                          QStringLiteral("[Dur-s]") + numbers.toString(seconds, 'g', 15) + QStringLiteral("\r\n") +
                          kind_ + session->MaskSecrets(sql_);
    session->DebugInfo(QStringLiteral("QSQL"), entry, session->MaskSecrets(parameters_));
}

platform::db::BatchResult TracedRun(DbConnection& connection, const QString& kind, const QString& sql,
                                    const std::vector<platform::db::Parameter>& parameters,
                                    const QString& parameterText)
{
    // Must stay a named local: it then lives until the function is left, and its time covers the
    // whole run.
    const SqlTrace trace(kind, sql, parameterText);
    try {
        return connection.Run(sql, parameters);
    } catch (...) {
        RaiseADOError(std::current_exception(), connection.Type());
    }
}

QString TaggedErrorText(const std::vector<platform::db::ErrorRecord>& records, TDataBaseType connectionType)
{
    // Records of the connection layer itself carry no server number; the server's records are tagged by the
    // kind of server the connection speaks to.
    const QString serverTag = connectionType == dtMsSQL ? QStringLiteral("VorelkMS-") : QStringLiteral("VorelkORA-");
    QString text;
    for (const auto& record : records) {
        // A server record with text Timeout, state HYT00 and number 1222 becomes
        // Timeout(VorelkMS-HYT00,1222) on SQL Server.
        if (record.number == 0 && record.state.isEmpty())
            text += record.text + QStringLiteral("(VorelkADO)\r\n");
        else
            text += record.text + QStringLiteral("(") + serverTag + record.state + QStringLiteral(",") +
                    QString::number(record.number) + QStringLiteral(")\r\n");
    }
    return text;
}

std::optional<ErrorTag> FirstErrorTag(const QString& text)
{
    static const QRegularExpression tag(QStringLiteral(R"(\((?:VorelkMS-|VorelkORA-)[^,()]*,(\d+)\)|\(VorelkADO\))"));
    const auto found = tag.match(text);
    if (!found.hasMatch())
        return std::nullopt;
    // For Timeout(VorelkMS-HYT00,1222) this gives position 7 and number 1222. The connection
    // layer's own tag has no number, so the capture is empty and the number is 0.
    return ErrorTag{found.capturedStart(), found.captured(1).toInt()};
}

bool IsLockWaitFailure(const QString& text)
{
    constexpr int LockTimeOut = 1222;
    constexpr int Deadlock = 1205;
    const auto tag = FirstErrorTag(text);
    // Only the first tag's number counts; the text search also catches a lock time-out message
    // that came without a tag.
    return (tag && (tag->number == LockTimeOut || tag->number == Deadlock)) ||
           text.contains(QLatin1String("Lock request time out"));
}

void RaiseADOError(std::exception_ptr failure, TDataBaseType connectionType)
{
    const auto* session = Session();
    const auto mask = [session](const QString& text) { return session ? session->MaskSecrets(text) : text; };
    try {
        // Rethrowing lets the handlers sort the failure by type. Exceptions already converted pass
        // unchanged, so a second conversion adds no second tag, and types without a handler leave
        // as they were raised.
        std::rethrow_exception(failure);
    } catch (const EVorelkDataBaseException&) {
        throw;
    } catch (const EVorelkWarning&) {
        throw;
    } catch (const platform::db::DatabaseError& error) {
        if (error.Records().empty())
            throw EVorelkDataBaseException(mask(error.Message()));
        throw EVorelkADOLayerException(mask(TaggedErrorText(error.Records(), connectionType)));
    } catch (const platform::Exception& error) {
        // An abort keeps its type, so that callers can still tell it from a database failure.
        if (dynamic_cast<const platform::EAbort*>(&error))
            throw;
        throw EVorelkDataBaseException(mask(error.Message()));
    }
}

QString UpperSQL(const QString& sql)
{
    if (sql.contains(QLatin1String("sp_helpfile")))
        return sql;
    QString result = sql;
    bool inLiteral = false;
    for (auto& ch : result) {
        // A doubled quote inside a literal flips the state twice and so stays inside: select
        // 'it''s' from t becomes SELECT 'it''s' FROM T. Letters outside a to z are never changed.
        if (ch == QLatin1Char('\''))
            inLiteral = !inLiteral;
        else if (!inLiteral && ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            ch = QChar(ch.unicode() - 'a' + 'A');
    }
    return result;
}

QString ParameterTraceText(const std::vector<platform::db::Parameter>& parameters)
{
    const auto* session = Session();
    QStringList lines;
    for (const auto& parameter : parameters) {
        // One line is made per parameter, in the order given, with the word NULL for a null value.
        const QString value = parameter.value.IsNull() ? QStringLiteral("NULL") : parameter.value.ToString();
        lines << (session ? session->Trnk(value) : QStringLiteral("'") + value + QStringLiteral("'"));
    }
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace data
