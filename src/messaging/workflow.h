// Approval paths at work: the rows of TBLWORKFLOWTRA, one per user and step, that an approval opens and each
// step closes and opens again for the next step, and the approval letter of the records the approval controls.
#pragma once

#include "erp/module_registry.h"
#include "platform/date_time.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>

namespace data {
class TXQuery;
}

namespace messaging {

using erp::TWFDBOpType;

// Row status; each is stored as one letter (WFDurumHarfi).
enum class TWFDurum {
    wfDBeklemede,
    wfDOnaylanmis,
    wfDRed,
    wfDDelayed,
    wfDSilindi,
    wfDNone,
    wfDImzaliOnay,
    wfPathTreeChanged
};
enum class TWFProcessType { wfProInsert, wfProOnay, wfProRed, wfProNone, wfProDelayed, wfProBackAssignment };
// Stored as the ordinal minus one.
enum class TWFDelegationType { wfDelegateToNext, wfDelegateToFirst, wfDelegateToLast, wfDelegateToDefine };
// Stored as the ordinal minus one.
enum class TWFMailType {
    wfmailFirst,
    wfmailNext,
    wfmailEveryone,
    wfmailPreEveryone,
    wfmailLast,
    wfmailDefine,
    wfmailRecordOwner
};
enum class TWFPLCProcessType { wfPlcAdd, wfPlcDrop };
enum class WfObjProcessCaller { wfCallDefault, wfCallRedelegate, wfCallPathChange };
enum class WfBLType { wfBLSystemUpgrade, wfBLRedelegate };

QString WFDurumHarfi(TWFDurum durum);
QString WFDBOpTypeHarfi(TWFDBOpType type);
// Codes 0 to 3 give that ordinal, any other wfDelegateToNext.
TWFDelegationType GetWFDelegationType(int code);
// Codes 0 to 6 give that ordinal, any other wfmailNext.
TWFMailType GetWFMailType(int code);

// The approval letters of a controlled record (column OnayTipi).
inline const QString ApprovedLetter = QStringLiteral("A");
inline const QString WaitingNewLetter = QStringLiteral("I");
inline const QString WaitingChangedLetter = QStringLiteral("U");

// The state of one row before a step changed it.
struct TTraData {
    platform::TDateTime CikisZamani;
    QString Durum;
    QString KapKullaniciNo;
};

// The operator rule of one path, user and status: whom a step delegates to and who is mailed.
class TOperationalBehavior {
public:
    // A default rule of the status.
    explicit TOperationalBehavior(const QString& paramStatus);
    // The stored rule of the path, user and status; all values empty or zero when none is stored.
    TOperationalBehavior(const QString& paramMasPathCode, std::int32_t paramMasUserCode, const QString& paramStatus);
    ~TOperationalBehavior();

    // Fills the rule from the current row of a query of TBLWORKPATHOPERATOR; nothing without one.
    void UpdateObject(const QString& paramMasPathCode, std::int32_t paramMasUserCode, data::TXQuery* WPQ);
    void SetValues(const QString& ValMasPathCode, std::int32_t ValMasUsercode, const QString& ValStatus,
                   int ValDelegationType, std::int32_t ValDelegatedUser, bool ValEmail, int ValEmailType,
                   std::int32_t ValEmailReceiver, bool ValEmailDesign, const QString& ValEmailDesignID);
    // Replaces the stored rule of the path, user and status with this one.
    void WriteObjectToDB();
    void DoDeleteObjectFromDB();

    const QString& MasPathCode() const { return FMasPathCode; }
    void SetMasPathCode(const QString& value) { FMasPathCode = value; }
    std::int32_t MasUsercode() const { return FMasUsercode; }
    void SetMasUsercode(std::int32_t value) { FMasUsercode = value; }
    const QString& Status() const { return FStatus; }
    void SetStatus(const QString& value) { FStatus = value; }
    TWFDelegationType DelegationType() const { return FDelegationType; }
    void SetDelegationType(TWFDelegationType value) { FDelegationType = value; }
    std::int32_t DelegatedUser() const { return FDelegatedUser; }
    void SetDelegatedUser(std::int32_t value) { FDelegatedUser = value; }
    bool Email() const { return FEmail; }
    void SetEmail(bool value) { FEmail = value; }
    TWFMailType EmailType() const { return FEmailType; }
    void SetEmailType(TWFMailType value) { FEmailType = value; }
    std::int32_t EmailReceiver() const { return FEmailReceiver; }
    void SetEmailReceiver(std::int32_t value) { FEmailReceiver = value; }
    bool EmailDesign() const { return FEmailDesign; }
    void SetEmailDesign(bool value) { FEmailDesign = value; }
    const QString& EmailDesignID() const { return FEmailDesignID; }
    void SetEmailDesignID(const QString& value) { FEmailDesignID = value; }

private:
    QString FMasPathCode;
    std::int32_t FMasUsercode = 0;
    QString FStatus;
    TWFDelegationType FDelegationType = TWFDelegationType::wfDelegateToNext;
    std::int32_t FDelegatedUser = 0;
    bool FEmail = false;
    TWFMailType FEmailType = TWFMailType::wfmailFirst;
    std::int32_t FEmailReceiver = 0;
    bool FEmailDesign = false;
    QString FEmailDesignID;
    std::unique_ptr<data::TXQuery> SetterQuery;
};

// One approval row in memory. A caller fills it, calls ExecMainProcess once and frees it.
class TWorkFlowTra {
public:
    TWorkFlowTra();
    ~TWorkFlowTra();
    TWorkFlowTra(const TWorkFlowTra&) = delete;
    TWorkFlowTra& operator=(const TWorkFlowTra&) = delete;

    QString PATHKODU;
    std::int32_t ONAYNUMARASI = 0;
    std::int32_t MODULNO = 0;
    std::int32_t PROGRAMNO = 0;
    std::int32_t INCKEYNO = 0;
    TWFDurum DURUMU = TWFDurum::wfDNone;
    platform::TDateTime GIRISZAMANI;
    platform::TDateTime CIKISZAMANI;
    QString ACIKLAMA;
    std::int32_t KULLANICINO = 0;
    std::int32_t KAPKULLANICINO = 0;
    TWFDBOpType DBOPTYPE = TWFDBOpType::wfOpNone;
    QString ILKACIKLAMA;
    std::int32_t ONCEKIINCKEYNO = 0;
    QString WFONTABLES;
    TWFProcessType WFPROCESSTYPE = TWFProcessType::wfProNone;
    QString S_YEDEK1;
    QString S_YEDEK2;
    std::map<std::int32_t, TTraData> WorkFlowTraRollBackDict;
    std::unique_ptr<TOperationalBehavior> OpBehavior;

    bool FromVrnExtApi() const { return FFromVrnExtApi; }
    void SetFromVrnExtApi(bool value) { FFromVrnExtApi = value; }
    QString FDURUMU() const { return WFDurumHarfi(DURUMU); }
    QString FDBOPTYPE() const { return WFDBOpTypeHarfi(DBOPTYPE); }

    // Does what WFPROCESSTYPE says: wfProInsert inserts the row (an argument other than wfProNone also reads the
    // path's rule again and mails); the steps close the pending rows of the approval and open those of the next
    // step. True only when a step finished the path. A step acts only on a pending row of the approval that
    // KULLANICINO holds; a failure restores the rows it closed and passes on.
    bool ExecMainProcess(TWFProcessType wfProcessType);
    // "[new record] " or "[changed record] " for ILKACIKLAMA, empty for wfOpNone.
    QString GetUpdInsValue() const;

    // Marks the pending rows of a deleted record (JoinSQL: a sub-select or list of approval numbers, else OnayNum).
    static void DeleteCondition(std::int32_t OnayNum, const QString& JoinSQL);
    // Applies a SET list to the pending rows of an approval.
    static void UpdateCondition(std::int32_t OnayNum, const QString& pUpdateStr, const QString& JoinSQL);
    // The Oracle row-level-security policy PolicyHeader + TableName, through the given query.
    static void AddPolicy(const QString& TableName, data::TXQuery& Query, const QString& PolicyHeader);
    static void DropPolicy(const QString& TableName, data::TXQuery& Query, const QString& PolicyHeader);
    // Drops, and for wfPlcAdd adds again, the workflow policies of the product line's controlled tables.
    static void PolicyProcess(TWFPLCProcessType processType);

private:
    void Insert(TWFProcessType wfProcessType);
    bool Step();
    void RequirePendingRowOfUser(data::TXQuery& query) const;
    void Snapshot(data::TXQuery& query);
    QString NextStepSQL();
    void ApproveControlledRecords();
    void Restore();

    std::unique_ptr<data::TXQuery> FIntQuery;
    std::unique_ptr<data::TXQuery> FLoopQuery;
    bool FFromVrnExtApi = false;
};

// The query helpers of the engine and the batches that move pending rows without a user acting.
class WFObjProcess {
public:
    // The pending rows of the branch with their step data.
    static QString GetSQLText(WfObjProcessCaller ProcessCaller, const QString& PathKodu);
    // The rule for the pending row on which TQ stands; the caller owns it.
    static std::unique_ptr<TOperationalBehavior> CreateTheOpBehavior(WfObjProcessCaller ProcessCaller,
                                                                     data::TXQuery& TQ);
    // The step order of the user who started the chain that holds the row; 1 when there is no row.
    static int GetTheOrderOfPathCreator(std::int32_t WorkPathTraIncKeyNo);
    static bool IsCurrentUserInTheWorkPath(const QString& currentPathCode, TWFProcessType opType);
    // ONCEKIINCKEYNO of the row, 0 when there is none.
    static std::int32_t PreviusInckeyno(std::int32_t WorkPathTraIncKeyNo);

    // One step on the pending row XQ stands on, as if its user had acted; the object takes OpBehavior over.
    static void ObjProcess(TWFDurum durum, data::TXQuery& XQ, std::unique_ptr<TOperationalBehavior> OpBehavior);
    // Passes every overdue pending step of the branch on; the first failure is shown and stops the run.
    static void DelegateExpiredWorks(platform::TDateTime now = platform::TDateTime::Now());
    // Hands every pending row of the path back to the step where its chain started.
    static void DelegateBackToCreators(const QString& Pathcode);
    // Fills WORKPATHOPERATOR from the path settings once, while it is empty.
    static void UpgradeSystemForObjProcess();
    // Runs one of the batches in the delegator window.
    static void DoStartWfBL(WfBLType BLType);
};

// The table names of WFONTABLES, blanks around them dropped; a name that is not a plain identifier (letters,
// digits and "_") raises, since each goes into SQL.
QStringList WFOnTableNames(const QString& text);

// When a step entered at entry with a time of minutes falls due; with followCalendar a listed day of the system
// database's calendar moves it to the start of the following day.
platform::TDateTime WorkDueTime(platform::TDateTime entry, std::int64_t minutes, bool followCalendar);

} // namespace messaging
