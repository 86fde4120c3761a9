// What the data layer reads from the running session and its helper library, seen through one interface.
//
// The data layer never caches a session value: each statement asks again, because the session's login, branch
// and switches change during a run. The host (or the session core) installs the resolver that finds the calling
// thread's session; without one the data layer works as when no session exists.
#pragma once

#include "core/session_types.h"
#include "platform/date_time.h"
#include "platform/db/driver.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace data {

// The database kinds of a login (only SQL Server and Oracle are served) and the family's product lines, as the
// session names them.
using TDataBaseType = core::TDataBaseType;
inline constexpr TDataBaseType dtMsSQL = TDataBaseType::dtMsSQL;
inline constexpr TDataBaseType dtReserved = TDataBaseType::dtReserved;
inline constexpr TDataBaseType dtOracle = TDataBaseType::dtOracle;
inline constexpr TDataBaseType dtAS400 = TDataBaseType::dtAS400;

using TVorelkProgram = core::TVorelkProgram;
inline constexpr TVorelkProgram npProf = TVorelkProgram::npProf;

// Right bits of a program, as the rights table stores them.
enum ProgramRight { RightInsert = 2, RightUpdate = 4, RightDelete = 8 };

// The statement (with its parameters) that the session wants run on every new database connection.
struct PackageInstructionSet {
    QString text;
    std::vector<platform::db::Parameter> parameters;
};

class SessionLink {
public:
    virtual ~SessionLink() = default;

    // The session's login.
    virtual TDataBaseType DataBaseType() const = 0;
    virtual QString DataBaseName() const = 0;
    virtual QString DB_HostName() const = 0;
    virtual QString DB_UserName() const = 0;
    virtual QString DB_PassWord() const = 0;
    virtual TVorelkProgram VorelkPrg() const = 0;
    // The password actually sent for a login of that type and product line.
    virtual QString CalcNPDBPassWord(TDataBaseType type, TVorelkProgram program, const QString& password,
                                     const QString& user) const = 0;
    // The application name a connection reports: the main window handle as a decimal number.
    virtual QString MainWindowHandleText() const = 0;
    // The host's application name when the thread holds the host's bridge, else empty.
    virtual QString QlzAppName() const = 0;

    // Switches of the session.
    virtual bool AutoTranslateChar() const = 0;
    virtual bool YTLSirket() const = 0;
    virtual bool LogTutulacak() const = 0;
    virtual bool AdminMi() const = 0;
    virtual bool WorkPlaceVarMi() const = 0;
    virtual bool SatBazGuvenlik() const = 0;
    // The SQL trace runs in DEBUG or PROFILER mode.
    virtual bool TraceOn() const = 0;

    // The user.
    virtual int VorelkUser() const = 0;
    virtual int VorelkUserGrp() const = 0;
    virtual QString VorelkUserName() const = 0;
    virtual platform::TDateTime UserLockBegin() const = 0;
    virtual platform::TDateTime UserLockEnd() const = 0;
    // Whether the user has the right bit on the running module and program.
    virtual bool ProgramHakki(ProgramRight right) const = 0;
    // The date range of the user's rights record for the running program; false when there is none.
    virtual bool ProgramTarihAraligi(platform::TDateTime& begin, platform::TDateTime& end) const = 0;
    // The two-line module and program name text of refusals.
    virtual QString ModulProgramNameText() const = 0;

    // Tables and values of the company.
    virtual QStringList VorelkTableNames() const = 0;
    virtual QStringList DefaultDBValues() const = 0;
    virtual QString RecordScopeField() const = 0;
    // The session's value of the record-scope field (the branch), as text.
    virtual QString RecordScopeValue() const = 0;
    virtual QString WhereXValue() const = 0;
    virtual QString GetExecutedSQLInfo(bool logTutulacak) const = 0;
    virtual PackageInstructionSet GetSessInitPckInstructionSet() const = 0;
    // The external application's data that the host handed over (a JSON text), and its removal.
    virtual QString ExternalData() const = 0;
    virtual void ClearExternalData() = 0;
    // The folder of the family's shared libraries.
    virtual QString OrtakProgDir() const = 0;
    // The text with every secret of the session (its session password literal) masked, for traces and errors.
    virtual QString MaskSecrets(const QString& text) const = 0;

    // The helper library.
    // Asks a yes-or-no question through the family's message box.
    virtual bool Confirm(const QString& question) const = 0;
    virtual QString Message(int number) const = 0; // negative: a common message
    // A message of a module by the family's module number (23 and 255: the common messages; -1: the running
    // module).
    virtual QString ModuleMessage(int module, int number) const = 0;
    virtual QString Trnk(const QString& text) const = 0;
    virtual QString DBDateLiteral(bool withTime, platform::TDateTime date) const = 0;
    virtual QString DBFloatStr(double value) const = 0;
    virtual QString WideToDBTurkish(const QString& text) const = 0;
    // Whether WideToDBTurkish replaces letters now, and the inverse for the texts that come back.
    virtual bool DBTurkishReplacementOn() const = 0;
    virtual QString DBTurkishToWide(const QString& text) const = 0;
    virtual void DebugInfo(const QString& channel, const QString& text, const QString& parameters) const = 0;
    // The bridge's description of a foreign-key conflict; kind 0 to 3, or false when it has none.
    virtual bool ForeignDescription(const QString& errorText, QString& description, int& kind) const = 0;
};

// The calling thread's session, or nullptr.
SessionLink* Session();
// Installs how the calling thread's session is found (the session core's binding).
void SetSessionResolver(std::function<SessionLink*()> resolver);

// Binds a session to the calling thread for the scope's life, where no resolver is installed (tests, tools).
class SessionScope {
public:
    explicit SessionScope(SessionLink* session);
    ~SessionScope();
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;

private:
    SessionLink* previous_;
};

} // namespace data
