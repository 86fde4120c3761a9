/*
 * Runs the life cycle of a dataset and turns server failures into the data layer's exception
 * classes. Opening and closing pass through SetActive, which fires the events, checks the
 * preconditions and closes again when an opening step throws. Setters that change the statement or
 * the login close the dataset before they store the new value, and the login setters then call
 * ConnectionChanged. RaiseDBError records a failure in lastErr_ and leaves the choice of exception
 * to MapDBError.
 */
#include "data/dataset.h"

#include "core/debug_log.h"
#include "data/error_kinds.h"
#include "data/query_messages.h"

namespace data {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Indexed by the kind that ForeignDescription reports, 0 to 3, so the order matters.
constexpr int ForeignKeyPrefixes[] = {messages::ForeignKeyChildRows, messages::ForeignKeyParentMissing,
                                      messages::ForeignKeyKind2, messages::ForeignKeyKind3};

// Indexed by TXQOption. An option is stored as a comment line in the SQL text itself; the null
// entry stands for an option without a marker, which always reads as off and cannot be set.
const char* const OptionMarkers[] = {nullptr, "--XQueryOptionExternalDeleteSupport", "--XQueryOptionNoDovizConvert",
                                     "--XQueryOptionSelectedFields"};

QString Text(int message)
{
    const auto* session = Session();
    return session ? session->Message(message) : QString();
}

QString Masked(const QString& text)
{
    const auto* session = Session();
    return session ? session->MaskSecrets(text) : text;
}

// Splitting an empty text would give one empty line, and the first marker added to an empty
// statement would then follow a blank line.
QStringList Lines(const QString& text)
{
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

} // namespace

// Recursive because holders call each other: AcquireConnection keeps it while
// FindDataBaseFromLogged takes it again.
std::recursive_mutex& DataLayerLock()
{
    // Never destroyed, like the connection table it guards.
    static auto* lock = new std::recursive_mutex();
    return *lock;
}

void ThrowDBError(DBErrorClass errorClass, const QString& message)
{
    switch (errorClass) {
    case DBErrorClass::ForeignKey: throw EForeignKeyError(message);
    case DBErrorClass::DuplicateKey: throw EDuplicateKeyError(message);
    case DBErrorClass::Refusal: throw EANSDBError(message);
    case DBErrorClass::Plain: break;
    }
    throw EVrnDataBaseError(message);
}

// Never returns: each path ends in a throw. The specific refusals are tested first, then lock and
// folder failures, then key violations, and what remains becomes EVrnDataBaseError. The class is
// chosen from errMes alone; incomingMessage is only appended to that last, general error.
void MapDBError(const QString& errMes, const QString& componentName, const QString& sql, const DbConnection* connection,
                const QString& incomingMessage)
{
    const std::lock_guard guard(DataLayerLock());
    const auto* session = Session();
    const TDataBaseType type = session ? session->DataBaseType() : dtMsSQL;
    QString base = QStringLiteral("DBQuery : ") + componentName;
    if (!sql.isEmpty())
        base += CrLf + QStringLiteral("SQL : ") + Masked(sql);

    if (type == dtOracle && errMes.contains(QLatin1String("ORA-28115")))
        throw EANSDBError(QStringLiteral("Satır bazında güvenlik kısıtlamalarına uygun kayıt girmelisiniz."));
    if (type == dtMsSQL && errMes.contains(QLatin1String("MS-42000,33504")))
        throw EANSDBError(Text(messages::RowSecurityRefusal));
    // 15 is the length of MSSQLVALIDATION, so a text that begins with the marker keeps only the
    // words after it.
    if (type == dtMsSQL && errMes.contains(QLatin1String("MSSQLVALIDATION")))
        throw EANSDBError(errMes.mid(15).trimmed());
    if (type == dtOracle && errMes.contains(QLatin1String("ORA-20000"))) {
        // The text that the database's own code raised stands between the code and its call stack; without
        // a call stack it runs to the end.
        const qsizetype stack = errMes.indexOf(QLatin1String("ORA-06512:"));
        const QString raised = stack < 0 ? errMes.mid(10) : errMes.mid(10, stack - 10);
        throw EANSDBError(raised.trimmed());
    }
    // Another user writes the same records: the user is told so, the statement goes to the log only.
    const bool deadlock = MessageIsOfKind(errMes, TDBErrorKind::Deadlock);
    if (deadlock || MessageIsOfKind(errMes, TDBErrorKind::LockTimeout)) {
        core::WriteDebuggerLine(base + CrLf + Masked(errMes));
        throw EANSDBError(Text(deadlock ? messages::RecordsWrittenTogether : messages::RecordsBeingWritten));
    }
    // A data folder that cannot be written or whose disk is full: the server's words, which name the folder.
    if (MessageIsOfKind(errMes, TDBErrorKind::FolderReadOnly) || MessageIsOfKind(errMes, TDBErrorKind::DiskFull)) {
        core::WriteDebuggerLine(base + CrLf + Masked(errMes));
        // Cuts the text at the first server tag. Without a tag indexOf gives -1, and left(-1)
        // returns the whole text.
        throw EANSDBError(errMes.left(errMes.indexOf(QLatin1String("(VorelkMS-"))).trimmed());
    }
    const bool foreignKey = MessageIsOfKind(errMes, TDBErrorKind::ChildRowsExist) ||
                            MessageIsOfKind(errMes, TDBErrorKind::ParentRowMissing);
    // Without a connection, a foreign key failure is not looked up and ends as a general database
    // error.
    if (!connection || !foreignKey) {
        if (!MessageIsOfKind(errMes, TDBErrorKind::DuplicateKey))
            throw EVrnDataBaseError(base + (incomingMessage.isEmpty() ? QString() : CrLf + Masked(incomingMessage)));
        throw EDuplicateKeyError(Text(messages::DuplicateKey) + CrLf + CrLf + base);
    }
    QString description;
    int kind = -1;
    if (session)
        session->ForeignDescription(errMes, description, kind);
    if (description.isEmpty())
        throw EVrnDataBaseError(base);
    // Kind 1, for example, puts the ForeignKeyParentMissing message first, then a blank line and
    // the description. A kind outside 0 to 3, such as the initial -1, gives no prefix.
    const QString prefix = kind >= 0 && kind <= 3 ? Text(ForeignKeyPrefixes[kind]) + CrLf : QString();
    throw EForeignKeyError(prefix + CrLf + description + CrLf + base);
}

TXVrnSet::TXVrnSet(bool owned) : DeleteWarning(owned), log_(owned) {}

TXVrnSet::~TXVrnSet() = default;

// An unchanged text leaves an open dataset open; a new one closes it, since its rows belong to the
// old statement.
void TXVrnSet::SetSQL(const QString& sql)
{
    if (sql == sql_)
        return;
    Close();
    sql_ = sql;
}

bool TXVrnSet::GetOptions(TXQOption option) const
{
    const char* marker = OptionMarkers[option];
    if (!marker)
        return false;
    for (const QString& line : Lines(sql_))
        if (line.trimmed() == QLatin1String(marker))
            return true;
    return false;
}

void TXVrnSet::SetOptions(TXQOption option, bool on)
{
    const char* marker = OptionMarkers[option];
    // Stopping when the option already has the wanted state keeps a marker from being added twice.
    if (!marker || GetOptions(option) == on)
        return;
    QStringList lines = Lines(sql_);
    if (on) {
        lines << QLatin1String(marker);
    } else {
        lines.removeIf([marker](const QString& line) { return line.trimmed() == QLatin1String(marker); });
    }
    // Going through SetSQL means that switching an option closes an open dataset.
    SetSQL(lines.join(QLatin1Char('\n')));
}

void TXVrnSet::ChangeLogin()
{
    Close();
    ConnectionChanged();
}

void TXVrnSet::SetDataBaseName(const QString& value)
{
    if (value == dataBaseName_)
        return;
    // Closed while the old name is still in place; ConnectionChanged comes last, so it sees the
    // new one. The login setters below keep the same order.
    Close();
    dataBaseName_ = value;
    ConnectionChanged();
}

void TXVrnSet::SetDataBaseType(TDataBaseType value)
{
    if (value == dataBaseType_)
        return;
    Close();
    dataBaseType_ = value;
    ConnectionChanged();
}

void TXVrnSet::SetUserName(const QString& value)
{
    if (value == userName_)
        return;
    Close();
    userName_ = value;
    ConnectionChanged();
}

void TXVrnSet::SetPassWord(const QString& value)
{
    if (value == passWord_)
        return;
    Close();
    passWord_ = value;
    ConnectionChanged();
}

void TXVrnSet::SetVorelkProgram(TVorelkProgram value)
{
    if (value == vorelkProgram_)
        return;
    Close();
    vorelkProgram_ = value;
    ConnectionChanged();
}

void TXVrnSet::SetIPSSessionId(const QString& value)
{
    if (value == ipsSessionId_)
        return;
    Close();
    ipsSessionId_ = value;
    ConnectionChanged();
}

void TXVrnSet::SetDBHostName(const QString& value)
{
    if (value == dbHostName_)
        return;
    Close();
    dbHostName_ = value;
    ConnectionChanged();
}

// The dataset's own id wins, then the session's QlzAppName, then the main window handle as text.
QString TXVrnSet::IPSSessionId() const
{
    if (!ipsSessionId_.isEmpty())
        return ipsSessionId_;
    const auto* session = Session();
    if (!session)
        return {};
    const QString appName = session->QlzAppName();
    return appName.isEmpty() ? session->MainWindowHandleText() : appName;
}

QString TXVrnSet::DBHostName() const
{
    if (!dbHostName_.trimmed().isEmpty())
        return dbHostName_;
    const auto* session = Session();
    return session ? session->DB_HostName() : QString();
}

void TXVrnSet::SetLog(bool value)
{
    if (value == log_)
        return;
    Close();
    log_ = value;
}

// Logging can be switched on only when the session keeps a log; otherwise any value switches it
// off.
void TXVrnSet::SetDirectLog(bool value)
{
    const auto* session = Session();
    SetLog(session && session->LogTutulacak() ? value : false);
}

void TXVrnSet::Open()
{
    // The parameter text is taken here, before the BeforeOpen handler runs, so values that the
    // handler sets are not in the trace.
    const SqlTrace trace(TraceOpen, sql_, GetParamText());
    Open(QString(), QString());
}

// On a dataset already open, only the stored lock texts change; nothing is read again. The plain
// Open passes empty texts and so clears an earlier lock request.
void TXVrnSet::Open(const QString& lockTableName, const QString& lockWhereStatement)
{
    lockTableName_ = lockTableName.trimmed();
    lockWhereStatement_ = lockWhereStatement.trimmed();
    if (!Active())
        SetActive(true);
}

void TXVrnSet::Close()
{
    if (Active())
        SetActive(false);
}

void TXVrnSet::ReFresh()
{
    if (!Active())
        return;
    // While set, DoBeforeOpen skips its check for a missing database name. It must be cleared on
    // failure too, or later ordinary openings would skip the check as well.
    intRefresh_ = true;
    try {
        Close();
        Open();
    } catch (...) {
        intRefresh_ = false;
        throw;
    }
    intRefresh_ = false;
}

void TXVrnSet::First()
{
    Fetch(foFirst, true);
}

void TXVrnSet::Last()
{
    Fetch(foLast, true);
}

void TXVrnSet::Next(bool checkEof)
{
    if (!eof_)
        Fetch(foNext, true);
    // With checkEof, a step past the end goes back to the last row; Prior does the same with the
    // first row.
    if (checkEof && eof_)
        Last();
}

void TXVrnSet::Prior(bool checkBof)
{
    if (!bof_)
        Fetch(foPrior, true);
    if (checkBof && bof_)
        First();
}

// This base version moves no cursor and leaves bof_ and eof_ alone; it only returns the dataset to
// browsing after a read.
void TXVrnSet::Fetch(TFetchOperation, bool read)
{
    if (read)
        recStatus_ = dsBrowse;
}

void TXVrnSet::RaiseDBError(const QString& message, const DbConnection* connection, const QString& sql)
{
    // Recorded before MapDBError is called, because that call throws. An empty sql stands for the
    // dataset's own statement.
    lastErr_.ErrMes = Masked(message);
    lastErr_.ErrSQL = Masked(sql.isEmpty() ? sql_ : sql);
    // A validation raised by the database's own code is remembered with its heading.
    const auto* session = Session();
    if (session && session->DataBaseType() == dtMsSQL && message.contains(QLatin1String("MSSQLVALIDATION")))
        lastErr_.ErrMes = Text(messages::ValidationPrefix) + CrLf + message.mid(15).trimmed();
    MapDBError(message, Name, sql.isEmpty() ? sql_ : sql, connection, message);
}

void TXVrnSet::DoBeforeOpen()
{
    lastErr_ = {};
    if (!intRefresh_ && dataBaseType_ == dtMsSQL && dataBaseName_.trimmed().isEmpty())
        RaiseDBError(Text(messages::NoDatabaseName), nullptr, {});
    getDataFlag_ = false;
}

void TXVrnSet::DoAfterOpen()
{
    getDataFlag_ = true;
    if (AfterOpen)
        AfterOpen();
}

void TXVrnSet::ConfirmDelete()
{
    if (!DeleteWarning)
        return;
    const auto* session = Session();
    // Without a session there is nobody to ask, which counts as a refusal.
    if (!session || !session->Confirm(Text(messages::AskDelete)))
        platform::Abort();
}

void TXVrnSet::SetActive(bool active)
{
    if (active) {
        // Runs outside the try block and before the checks, so a handler can still supply the
        // database name, and an exception from it triggers no closing here.
        if (BeforeOpen)
            BeforeOpen();
        try {
            DoBeforeOpen();
            // From here on a failure closes with the BeforeClose and AfterClose events, since the
            // state is no longer dsInactive. A refusal by DoBeforeOpen on a closed dataset takes
            // the quiet path below instead.
            recStatus_ = dsBrowse;
            InternalOpen();
            if (!HasColumns()) {
                // A statement without result leaves the dataset closed.
                SetActive(false);
                return;
            }
            DoAfterOpen();
        } catch (...) {
            SetActive(false);
            throw;
        }
        return;
    }
    if (recStatus_ == dsInactive && !getDataFlag_) {
        InternalClose();
        bof_ = eof_ = false;
        return;
    }
    if (BeforeClose)
        BeforeClose();
    // The state is cleared before InternalClose, so if that throws or closes again, the next
    // SetActive(false) takes the quiet path and fires no second pair of events.
    recStatus_ = dsInactive;
    getDataFlag_ = false;
    InternalClose();
    bof_ = eof_ = false;
    if (AfterClose)
        AfterClose();
}

} // namespace data
