// TVrnComQuery: the automation face of TXQuery (IVrnCommonQuery) for scripts and the query-bound grids. Every
// call that touches the query runs under the session context the object was made for; the object also routes a
// record into an approval path before it is posted.
#pragma once

#include "automation/field_objects.h"
#include "core/automation_object.h"
#include "platform/date_time.h"

#include <QString>
#include <map>
#include <memory>
#include <vector>

class QObject;

namespace core {
class IStackGlobal;
}
namespace data {
class TVrnStrings;
class TXQuery;
} // namespace data

namespace automation {

inline const QString CommonQueryInterfaceGuid = QStringLiteral("{54C022BB-E022-443C-888F-155E12C78FDE}");

// Common message: the approval could not start, since no workflow service is installed.
constexpr int WorkflowServiceMissing = 9791;
// The policy prefix of the work-place row-level security.
inline const QString WorkplacePolicyHeader = QStringLiteral("ZXBWFPLC_");
// The most key values FindKey takes.
constexpr int MaxFindKeyValues = 21;
// GetRecord's results, and the first number of a record buffer (above every result).
enum TGetResult { grOK, grBOF, grEOF, grError };
constexpr int FirstRecordBufferNumber = 1000;

// The caller's sink for the query's navigation (the grids).
class IVrnCommonQueryEvents {
public:
    virtual ~IVrnCommonQueryEvents() = default;
    virtual void OnRetrieveData(int FetchOperation, bool FindKeyState) = 0;
    virtual void OnDataChanged() = 0;
};

class TVrnComQuery : public core::TBasisAutoIntfObject {
public:
    // Wraps a query; with FreeQuery the object frees it.
    TVrnComQuery(data::TXQuery* Query, bool FreeQuery, std::shared_ptr<core::IStackGlobal> StackGlobal);
    // A query of its own, editable, positioned on its first row after opening.
    TVrnComQuery(QObject* AOwner, std::shared_ptr<core::IStackGlobal> StackGlobal);
    ~TVrnComQuery() override;
    TVrnComQuery(const TVrnComQuery&) = delete;
    TVrnComQuery& operator=(const TVrnComQuery&) = delete;

    // The query object whose IntXqAdr is Number; raises for a number that names none.
    static std::shared_ptr<TVrnComQuery> FromNumber(int Number);

    data::TXQuery& Query() const { return *FXQuery; }

    void First();
    void Next();
    void Last();
    void Prior();
    void Open();
    void Close();
    bool Found();
    bool EOF_();
    bool BOF();
    std::shared_ptr<TVrnField> Fields(int Index);
    int FieldCount();
    bool IsEmpty();
    int MoveBy(int Distance);
    bool RecSQL(const QString& SQL);
    void Execute(const QString& SQL);
    void Cancel();
    void Insert();
    void Delete();
    std::shared_ptr<data::TVrnStrings> SQL();
    void SetSQL(const std::shared_ptr<data::TVrnStrings>& Value);
    std::shared_ptr<TVrnField> FieldByName(const QString& Name);
    QString Params(int Index);
    void SetParams(int Index, const QString& Value);
    bool Active();
    void SetActive(bool Value);
    void Post();
    QString TableName();
    void SetTableName(const QString& Value);
    std::shared_ptr<data::TVrnStrings> MasterFields();
    void SetMasterFields(const std::shared_ptr<data::TVrnStrings>& Value);
    void Edit();
    bool IsCursonOpen();
    int GetRecord(int Buffer, int GetMode, bool DoCheck);
    int GetRecordSize();
    bool GetFieldData(int Field, int Buffer);
    void FreeRecordBuffer(int Buffer);
    void SetFieldData(int Field, int Buffer);
    int AfterDeleteOpr();
    void SetAfterDeleteOpr(int Value);
    int AfterInsertOpr();
    void SetAfterInsertOpr(int Value);
    int AfterOpenOpr();
    void SetAfterOpenOpr(int Value);
    int AfterUpdateOpr();
    void SetAfterUpdateOpr(int Value);
    QString DatabaseName();
    void SetDatabaseName(const QString& Value);
    int DatabaseType();
    void SetDatabaseType(int Value);
    bool DefaultDatabase();
    void SetDefaultDatabase(bool Value);
    bool DeleteWarning();
    void SetDeleteWarning(bool Value);
    QString ExtraFields();
    void SetExtraFields(const QString& Value);
    QString LockDateFields();
    void SetLockDateFields(const QString& Value);
    bool Log();
    void SetLog(bool Value);
    // The typed accessor gives the password; the late-bound member reads empty, so that no script reads it.
    QString Password();
    void SetPassword(const QString& Value);
    bool ReportQuery();
    void SetReportQuery(bool Value);
    bool RightChecking();
    void SetRightChecking(bool Value);
    int SuppFieldCount();
    void SetSuppFieldCount(int Value);
    QString SuppTableName();
    void SetSuppTableName(const QString& Value);
    QString UserName();
    void SetUserName(const QString& Value);
    QString DBHostName();
    void SetDBHostName(const QString& Value);
    void SwitchMultiLogin(int NP, int DBType, const QString& DBHostName, const QString& DBName,
                          const QString& DBUserName, const QString& DBPassWord);
    int VorelkProgram();
    void SetVorelkProgram(int Value);
    void AssignFieldDefs(int Value);
    std::shared_ptr<TVrnFieldDefs> FieldDefs();
    QString MasterFieldText();
    void SetMasterFieldText(const QString& Value);
    int RecStatus();
    void NextEOFCheck(bool Check);
    void PriorBOFCheck(bool Check);
    bool FindKey(const std::shared_ptr<data::TVrnStrings>& Values);
    int IntXqAdr();
    QString SQLText();
    void SetSQLText(const QString& Value);
    std::shared_ptr<TVrnComQuery> Clone();
    QString GetFilter();
    QString FindValues(int Index);
    QString WhereValues(int Index);
    bool FromGrid();
    void SetFromGrid(bool Value);
    int State();
    std::shared_ptr<IVrnCommonQueryEvents> CQEvents();
    void SetCQEvents(std::shared_ptr<IVrnCommonQueryEvents> Value);
    QString DateTimeToDB(platform::TDateTime Value);
    QString FloatToDB(double Value);
    bool IsItWorkplace();
    void SetIsItWorkplace(bool Value);
    bool VrnTransac();
    void SetVrnTransac(bool Value);
    void DoWorkPlaceAfterPost();
    void DoWorkPlaceBeforePost(const QString& Aciklama, int ModulNo, int ProgramNo);
    void AddWorkplacePolicy(const QString& TableName);
    void DropWorkplacePolicy(const QString& TableName);
    bool ConnectionTest();
    int PacketSize();
    void SetPacketSize(int Value);
    void SwitchIPS(int NP, int DBType, const QString& DBHostName, const QString& DBName, const QString& DBUserName,
                   const QString& DBPassWord, int IPSSessionId);
    int IPSSessionId();
    void SetIPSSessionId(int Value);
    void MakeQueryUniDirect();

    static const platform::MemberTable& Members();

private:
    void Setup();
    void SyncLines();
    QString LateBoundPassword();
    std::shared_ptr<platform::DispatchObject> EventSink();
    void SetEventSink(const std::shared_ptr<platform::DispatchObject>& sink);
    // Runs work under the object's session context.
    template <typename Work>
    auto InContext(Work&& work);
    // Rolls back and clears the approval transaction that DoWorkPlaceBeforePost began, if one is open.
    void DropApprovalTransaction();
    std::vector<platform::Variant>& Buffer(int number);
    void FireRetrieveData(int operation, bool findKeyState);

    data::TXQuery* FXQuery = nullptr;
    bool FMustFree = false;
    std::shared_ptr<data::TVrnStrings> FSQL;
    std::shared_ptr<data::TVrnStrings> FMasterFields;
    std::shared_ptr<IVrnCommonQueryEvents> FXQEvents;
    std::shared_ptr<core::IStackGlobal> FStackGlobal;
    std::shared_ptr<QueryFieldLife> life_;
    std::shared_ptr<bool> alive_;
    int number_ = 0;
    std::map<int, std::vector<platform::Variant>> buffers_;
    std::unique_ptr<struct QueryLines> lines_;
};

} // namespace automation
