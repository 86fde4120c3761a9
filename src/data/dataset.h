// TXVrnSet: the base dataset of the data layer: its login, SQL text with option markers, state, last error and
// the one mapping of server failures onto the data layer's exceptions.
#pragma once

#include "data/connection.h"
#include "data/exceptions.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>

namespace data {

enum TXQOption { xqoNone, xqoExternalDeleteSupport, xqoNoDovizConvert, xqoSelectedFields };
enum TFetchOperation { foCurrent, foFirst, foNext, foPrior, foLast, foColDesc };
enum TAfterOpenOpr { aoInsert, aoFirst, aoLast };
enum TAfterInsertOpr { aiInsert, aiFirst, aiLast, aiNone };
enum TAfterUpdateOpr { auNext, auFirst, auNone, auLast, auPrior, auInsert };
enum TAfterDeleteOpr { adInsert, adLast, adFirst, adNone, adNext, adPrior };
enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

struct TXLastErr {
    QString ErrMes;
    QString ErrSQL;
};

// The one lock of the data layer: it guards the connection table and the error mapping.
std::recursive_mutex& DataLayerLock();

// Maps a failure text onto the data layer's exception classes; never returns.
// componentName and sql go into the base text; connection says whether foreign keys can be described.
[[noreturn]] void MapDBError(const QString& errMes, const QString& componentName, const QString& sql,
                             const DbConnection* connection, const QString& incomingMessage);

class TXVrnSet {
public:
    // Without an owner a dataset asks before no delete and logs nothing.
    explicit TXVrnSet(bool owned);
    virtual ~TXVrnSet();
    TXVrnSet(const TXVrnSet&) = delete;
    TXVrnSet& operator=(const TXVrnSet&) = delete;

    QString Name;

    // The SQL text, with the option marker lines.
    QString SQL() const { return sql_; }
    void SetSQL(const QString& sql);
    bool GetOptions(TXQOption option) const;
    void SetOptions(TXQOption option, bool on);

    // The login.
    QString DataBaseName() const { return dataBaseName_; }
    void SetDataBaseName(const QString& value);
    TDataBaseType DataBaseType() const { return dataBaseType_; }
    void SetDataBaseType(TDataBaseType value);
    QString UserName() const { return userName_; }
    void SetUserName(const QString& value);
    QString PassWord() const { return passWord_; }
    void SetPassWord(const QString& value);
    TVorelkProgram VorelkProgram() const { return vorelkProgram_; }
    void SetVorelkProgram(TVorelkProgram value);
    QString IPSSessionId() const;
    void SetIPSSessionId(const QString& value);
    QString DBHostName() const;
    void SetDBHostName(const QString& value);

    bool Log() const { return log_; }
    void SetLog(bool value);
    void SetDirectLog(bool value);
    bool DeleteWarning = false;
    TAfterOpenOpr AfterOpenOpr = aoInsert;
    TAfterInsertOpr AfterInsertOpr = aiInsert;
    TAfterUpdateOpr AfterUpdateOpr = auNext;
    TAfterDeleteOpr AfterDeleteOpr = adInsert;

    bool Active() const { return recStatus_ != dsInactive; }
    TDataSetState State() const { return recStatus_; }
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool Found() const { return found_; }
    const TXLastErr& LastErr() const { return lastErr_; }
    bool OpenWithLock() const { return !lockTableName_.trimmed().isEmpty(); }

    void Open();
    void Open(const QString& lockTableName, const QString& lockWhereStatement);
    void Close();
    void ReFresh();
    void First();
    void Last();
    void Next(bool checkEof = false);
    void Prior(bool checkBof = false);

    // Maps a failure and raises it; remembers it as the last error.
    [[noreturn]] void RaiseDBError(const QString& message, const DbConnection* connection, const QString& sql);

    std::function<void()> BeforeOpen, AfterOpen, BeforeClose, AfterClose;

protected:
    virtual void ConnectionChanged() = 0;
    virtual QString GetParamText() const { return {}; }
    virtual void Fetch(TFetchOperation operation, bool read);
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    virtual void DoBeforeOpen();
    virtual void DoAfterOpen();
    virtual bool HasColumns() const = 0;
    // Asks before a delete when DeleteWarning is set; a No ends the action silently.
    void ConfirmDelete();

    void SetActive(bool active);

    bool canEdit_ = false;
    bool intRefresh_ = false;
    bool getDataFlag_ = false;
    bool destroying_ = false;
    bool bof_ = false;
    bool eof_ = false;
    bool found_ = false;
    TDataSetState recStatus_ = dsInactive;
    QString lockTableName_;
    QString lockWhereStatement_;
    TXLastErr lastErr_;

private:
    void ChangeLogin();

    QString sql_;
    QString dataBaseName_;
    QString userName_;
    QString passWord_;
    QString dbHostName_;
    QString ipsSessionId_;
    TDataBaseType dataBaseType_ = dtMsSQL;
    TVorelkProgram vorelkProgram_ = npProf;
    bool log_ = false;
};

} // namespace data
