/*
 * Lets scripts drive one data query under the session context that the object was given when it
 * was made. Calls such as Open, Next and Post go through InContext, which enters that context and
 * brings the SQL and master-field lists into step with the query before and after the work.
 * Scripts get fields as views that expire with the result, and know queries and record buffers by
 * number. For approvals, DoWorkPlaceBeforePost opens a transaction, Post writes the record and
 * DoWorkPlaceAfterPost commits; Cancel, a failed Post and the destructor roll back while
 * VrnTransac is set.
 */
#include "automation/query_object.h"

#include "automation/workplace_service.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/type_library.h"
#include "data/automation_string_list.h"
#include "data/query.h"
#include "data/transactions.h"
#include "platform/string_list.h"

#include <mutex>

namespace automation {

namespace {

// The library goes in before the interface that names it.
[[maybe_unused]] const bool queryInterfaceRegistered = [] {
    core::RegisterTypeLibrary(CommonQueryTypeLibrary, CommonQueryLibraryGuid, 5, 0);
    core::RegisterDispatchInterface(CommonQueryTypeLibrary, core::DispatchInterfaceOf<TVrnComQuery>(
                                                                QStringLiteral("IVrnCommonQuery"),
                                                                CommonQueryInterfaceGuid, &TVrnComQuery::Members));
    return true;
}();

// The process table of query objects and record buffers: what IntXqAdr and GetRecord hand out are numbers in it,
// never addresses, so that a script can reach only what was handed out.
struct NumberTable {
    // Guards the counter and the map. It is not recursive: Take locks it itself, so code that
    // already holds it, as FromNumber and IntXqAdr do, must not call Take.
    std::mutex lock;
    // One counter serves queries and record buffers, so a number never names both. A query with
    // number n that then fills two new buffers gets n+1 and n+2, if no other object draws in
    // between.
    int next = FirstRecordBufferNumber;
    // Weak pointers, so the table keeps no query alive.
    std::map<int, std::weak_ptr<platform::DispatchObject>> queries;

    int Take()
    {
        const std::lock_guard guard(lock);
        return next++;
    }
};

// Built at the first use, and only once even when several threads arrive together.
NumberTable& Numbers()
{
    static NumberTable table;
    return table;
}

const core::TBasisClass* Session()
{
    return core::CurrentSession();
}

// Without a session the answer is false, and the approval calls then return without doing
// anything.
bool WorkPlaceOn()
{
    const auto* session = Session();
    return session && session->WorkPlaceVarMi();
}

// Called only after WorkPlaceOn has said yes: approval switched on without a service is an error
// and not a silent skip.
std::shared_ptr<IWorkPlaceService> RequiredService()
{
    auto service = WorkPlaceService();
    if (!service)
        throw platform::Exception(core::MesajGetir(WorkflowServiceMissing, 255));
    return service;
}

// A sink that a script gave: its members are called by name.
class LateBoundEvents : public IVrnCommonQueryEvents {
public:
    // Holds the script's object strongly, so it lives as long as it is set as the sink.
    explicit LateBoundEvents(std::shared_ptr<platform::DispatchObject> sink) : sink_(std::move(sink)) {}
    void OnRetrieveData(int FetchOperation, bool FindKeyState) override
    {
        sink_->Call(QStringLiteral("OnRetrieveData"), {FetchOperation, FindKeyState});
    }
    void OnDataChanged() override { sink_->Call(QStringLiteral("OnDataChanged")); }
    const std::shared_ptr<platform::DispatchObject>& Sink() const { return sink_; }

private:
    std::shared_ptr<platform::DispatchObject> sink_;
};

} // namespace

// The lines of a query text that a string-list wrapper shows, kept in step with the query: a change on either
// side reaches the other at the next call of the object.
struct LinesLink {
    // The script edits lines through its wrapper. The two texts beside it are snapshots from the
    // last sync, and comparing against them shows which side has changed since.
    platform::TStringList lines;
    QString linesAtSync;
    QString queryAtSync;

    // The list wins: if both sides stood at A and the list became B while the query became C, the
    // query is set to B. Only an unchanged list takes the query's text. queryAtSync is left to the
    // caller, which must read the query again after setQuery may have changed it.
    void Sync(const QString& queryText, const std::function<void(const QString&)>& setQuery)
    {
        if (lines.Text() != linesAtSync)
            setQuery(lines.Text());
        else if (queryText != queryAtSync)
            lines.SetText(queryText);
        linesAtSync = lines.Text();
    }
};

struct QueryLines {
    LinesLink sql;
    LinesLink master;
};

// Master fields are compared as one text with a line feed between the names. Reading each
// queryAtSync back after its sync keeps a text that the sync itself wrote from looking like a
// change the next time.
void TVrnComQuery::SyncLines()
{
    lines_->sql.Sync(FXQuery->SQL(), [this](const QString& text) { FXQuery->SetSQL(text); });
    lines_->sql.queryAtSync = FXQuery->SQL();
    lines_->master.Sync(FXQuery->MasterFields().join(QLatin1Char('\n')),
                        [this](const QString& text) { FXQuery->SetMasterFields(text); });
    lines_->master.queryAtSync = FXQuery->MasterFields().join(QLatin1Char('\n'));
}

// The first sync makes list edits count in the work, and the second shows in the lists what the
// work did to the query's texts. When the work raises, the second sync is skipped and the next
// call's first one makes up for it. Since the return type is deduced, this definition must stand
// above its first use.
template <typename Work>
auto TVrnComQuery::InContext(Work&& work)
{
    const core::IPSBlock block(FStackGlobal);
    SyncLines();
    // A void result cannot be kept in a variable over the second sync, so such work needs a branch
    // of its own.
    if constexpr (std::is_void_v<decltype(work())>) {
        work();
        SyncLines();
    } else {
        auto result = work();
        SyncLines();
        return result;
    }
}

// Wraps a query that exists already. With FreeQuery false the caller keeps ownership, and the
// query must outlive this object, since even the destructor reads it.
TVrnComQuery::TVrnComQuery(data::TXQuery* Query, bool FreeQuery, std::shared_ptr<core::IStackGlobal> StackGlobal)
    : TBasisAutoIntfObject(CommonQueryTypeLibrary, CommonQueryLibraryGuid, CommonQueryInterfaceGuid), FXQuery(Query),
      FMustFree(FreeQuery), FStackGlobal(std::move(StackGlobal))
{
    Setup();
}

// Makes a query of its own, which the destructor deletes. The block ends before Setup, which
// enters the context itself.
TVrnComQuery::TVrnComQuery(QObject* AOwner, std::shared_ptr<core::IStackGlobal> StackGlobal)
    : TBasisAutoIntfObject(CommonQueryTypeLibrary, CommonQueryLibraryGuid, CommonQueryInterfaceGuid), FMustFree(true),
      FStackGlobal(std::move(StackGlobal))
{
    {
        const core::IPSBlock block(FStackGlobal);
        FXQuery = new data::TXQuery(AOwner, true);
        FXQuery->AfterOpenOpr = data::aoFirst;
    }
    Setup();
}

// Runs in both constructors once FXQuery is set. The number is drawn here, but it enters the table
// only in IntXqAdr, because weak_from_this gives an empty pointer until a shared_ptr owns the
// object.
void TVrnComQuery::Setup()
{
    if (!FStackGlobal)
        throw platform::Exception(QStringLiteral("A query object needs a session context."));
    const core::IPSBlock block(FStackGlobal);
    lines_ = std::make_unique<QueryLines>();
    lines_->sql.queryAtSync = QStringLiteral("\x01"); // differs from every text: the first sync takes the query's
    lines_->master.queryAtSync = lines_->sql.queryAtSync;
    SyncLines();
    // The wrappers point into lines_, so lines_ must not be replaced while they are in use.
    FSQL = std::make_shared<data::TVrnStrings>(&lines_->sql.lines, false);
    FMasterFields = std::make_shared<data::TVrnStrings>(&lines_->master.lines, false);
    FXQEvents.reset();
    // Fields handed out stay valid only until the query throws them away.
    life_ = WatchFieldLife(*FXQuery);
    // Goes with this object. The OnRetrieveData handler holds it weakly, and so does nothing on a
    // query that lives on.
    alive_ = std::make_shared<bool>(true);
    number_ = Numbers().Take();
}

// No exception may leave here, since one that escapes a destructor ends the program. The rollback
// comes before the query is deleted because it needs the query's connection. Erasing a number that
// IntXqAdr never stored does nothing.
TVrnComQuery::~TVrnComQuery()
{
    {
        const std::lock_guard guard(Numbers().lock);
        Numbers().queries.erase(number_);
    }
    try {
        const core::IPSBlock block(FStackGlobal);
        DropApprovalTransaction();
        // Cleared before the query is deleted, so field objects that a script still holds raise
        // instead of following a dead pointer.
        life_->query = nullptr;
        FSQL.reset();
        FMasterFields.reset();
        if (FMustFree)
            delete FXQuery;
    } catch (...) {
        // Nothing is left to undo of an object that goes.
    }
}

// Finds only queries whose IntXqAdr has been read. A number never handed out and one whose query
// has gone give the same error.
std::shared_ptr<TVrnComQuery> TVrnComQuery::FromNumber(int Number)
{
    const std::lock_guard guard(Numbers().lock);
    const auto found = Numbers().queries.find(Number);
    if (found != Numbers().queries.end())
        if (auto object = std::dynamic_pointer_cast<TVrnComQuery>(found->second.lock()))
            return object;
    throw platform::Exception(QStringLiteral("No query object has the number %1.").arg(Number));
}

// The flag is cleared before the rollback, so a second call, for example from the destructor after
// a Cancel, does nothing even if the first rollback raised.
void TVrnComQuery::DropApprovalTransaction()
{
    if (!FXQuery->VrnTransac)
        return;
    FXQuery->VrnTransac = false;
    data::RollbackTransac(FXQuery->Connection());
}

void TVrnComQuery::First()
{
    InContext([this] { FXQuery->First(); });
}

void TVrnComQuery::Next()
{
    InContext([this] { FXQuery->Next(); });
}

void TVrnComQuery::Last()
{
    InContext([this] { FXQuery->Last(); });
}

void TVrnComQuery::Prior()
{
    InContext([this] { FXQuery->Prior(); });
}

void TVrnComQuery::NextEOFCheck(bool Check)
{
    InContext([&] { FXQuery->Next(Check); });
}

void TVrnComQuery::PriorBOFCheck(bool Check)
{
    InContext([&] { FXQuery->Prior(Check); });
}

// Runs the query's current text. Edits made in the SQL list count, because InContext has carried
// them over before SQL() is read here.
void TVrnComQuery::Open()
{
    InContext([this] { FXQuery->RecSQL(FXQuery->SQL()); });
}

bool TVrnComQuery::RecSQL(const QString& SQL)
{
    return InContext([&] { return FXQuery->RecSQL(SQL); });
}

void TVrnComQuery::Execute(const QString& SQL)
{
    InContext([&] { FXQuery->Execute(SQL); });
}

void TVrnComQuery::Close()
{
    InContext([this] { FXQuery->Close(); });
}

// The query's edit is cancelled first, then the approval row goes with its transaction. If the
// first step raises, the flag stays set and the destructor still tries the rollback.
void TVrnComQuery::Cancel()
{
    InContext([this] {
        FXQuery->Cancel();
        DropApprovalTransaction();
    });
}

void TVrnComQuery::Insert()
{
    InContext([this] { FXQuery->Insert(); });
}

void TVrnComQuery::Delete()
{
    InContext([this] { FXQuery->Delete(); });
}

// Success leaves an approval transaction open: DoWorkPlaceAfterPost has to follow to commit it.
void TVrnComQuery::Post()
{
    InContext([this] {
        try {
            FXQuery->Post();
        } catch (...) {
            // A refused record takes its approval row with it, and the shared connection is free again.
            DropApprovalTransaction();
            throw;
        }
    });
}

// Does nothing, and raises nothing, unless the query is open and has both a table name and master
// fields. Master fields just added to the list count too, thanks to the sync before the work.
void TVrnComQuery::Edit()
{
    InContext([this] {
        if (!FXQuery->TableName().trimmed().isEmpty() && !FXQuery->MasterFields().isEmpty() && FXQuery->Active())
            FXQuery->Edit();
    });
}

int TVrnComQuery::MoveBy(int Distance)
{
    return InContext([&] { return FXQuery->MoveBy(Distance); });
}

bool TVrnComQuery::Found()
{
    return InContext([this] { return FXQuery->Found(); });
}

bool TVrnComQuery::EOF_()
{
    return InContext([this] { return FXQuery->Eof(); });
}

bool TVrnComQuery::BOF()
{
    return InContext([this] { return FXQuery->Bof(); });
}

bool TVrnComQuery::Active()
{
    return InContext([this] { return FXQuery->Active(); });
}

// Opening an open query does nothing, so its fields stay valid, while false is passed on even when
// it is closed. Unlike Open, this goes through the query's own Open and not RecSQL.
void TVrnComQuery::SetActive(bool Value)
{
    InContext([&] {
        if (Value && !FXQuery->Active())
            FXQuery->Open();
        else if (!Value)
            FXQuery->Close();
    });
}

int TVrnComQuery::State()
{
    return InContext([this] { return static_cast<int>(FXQuery->State()); });
}

int TVrnComQuery::RecStatus()
{
    return State();
}

bool TVrnComQuery::IsCursonOpen()
{
    return InContext([this] { return FXQuery->Active(); });
}

int TVrnComQuery::FieldCount()
{
    return InContext([this] { return FXQuery->FieldCount(); });
}

// Raises on a closed query, because the TVrnField constructor fetches its field at once.
std::shared_ptr<TVrnField> TVrnComQuery::Fields(int Index)
{
    return InContext([&] { return std::make_shared<TVrnField>(life_, Index); });
}

// The name is looked up only here. The object keeps the position, so its later calls do not search
// again.
std::shared_ptr<TVrnField> TVrnComQuery::FieldByName(const QString& Name)
{
    return InContext([&] { return std::make_shared<TVrnField>(life_, FXQuery->FieldByName(Name).Index()); });
}

std::shared_ptr<TVrnFieldDefs> TVrnComQuery::FieldDefs()
{
    return InContext([this] { return std::make_shared<TVrnFieldDefs>(life_); });
}

void TVrnComQuery::AssignFieldDefs(int Value)
{
    if (Value != 0)
        (void)FieldDefs();
}

// Does not go through InContext, so list edits made since the last sync stay pending.
bool TVrnComQuery::IsEmpty()
{
    // Closed, or opened without a row: the end is reached and no row was found.
    return !FXQuery->Active() || (FXQuery->Eof() && !FXQuery->Found());
}

// Hands out the same list each time. What a script then changes in it reaches the query at the
// next call that syncs, not at once.
std::shared_ptr<data::TVrnStrings> TVrnComQuery::SQL()
{
    SyncLines();
    return FSQL;
}

// The text is taken before InContext because Value may be this object's own list, which the sync
// can rewrite. A null list sets an empty text.
void TVrnComQuery::SetSQL(const std::shared_ptr<data::TVrnStrings>& Value)
{
    const QString text = Value ? Value->List().Text() : QString();
    InContext([&] { FXQuery->SetSQL(text); });
}

QString TVrnComQuery::SQLText()
{
    return InContext([this] { return FXQuery->SQL(); });
}

void TVrnComQuery::SetSQLText(const QString& Value)
{
    InContext([&] { FXQuery->SetSQL(Value); });
}

// The work is empty: the call is made only for its syncs, so that the list is up to date when it
// is handed out.
std::shared_ptr<data::TVrnStrings> TVrnComQuery::MasterFields()
{
    InContext([] {});
    return FMasterFields;
}

void TVrnComQuery::SetMasterFields(const std::shared_ptr<data::TVrnStrings>& Value)
{
    SetMasterFieldText(Value ? Value->List().Text() : QString());
}

// Scripts see a carriage return and line feed between the names, while the setter turns each such
// pair into a line feed alone. What is read here can therefore be written back unchanged.
QString TVrnComQuery::MasterFieldText()
{
    return InContext([this] { return FXQuery->MasterFields().join(QStringLiteral("\r\n")); });
}

void TVrnComQuery::SetMasterFieldText(const QString& Value)
{
    InContext([&] { FXQuery->SetMasterFields(QString(Value).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))); });
}

QString TVrnComQuery::Params(int Index)
{
    return InContext([&] { return FXQuery->Params(Index); });
}

void TVrnComQuery::SetParams(int Index, const QString& Value)
{
    InContext([&] { FXQuery->SetParams(Index, Value); });
}

// An index outside the values gives an empty string: with 2 values, 0 and 1 are answered from the
// list, and -1 or 2 are not.
QString TVrnComQuery::FindValues(int Index)
{
    return InContext([&] {
        const auto& values = FXQuery->FindValues();
        return Index >= 0 && Index < values.size() ? values[Index] : QString();
    });
}

QString TVrnComQuery::WhereValues(int)
{
    // The query keeps its key values only as find values: there is no separate list of where values.
    return {};
}

QString TVrnComQuery::GetFilter()
{
    return InContext([this] { return FXQuery->GetFilter(); });
}

// --- Settings read and written directly --------------------------------------------------------------------

QString TVrnComQuery::TableName()
{
    // The settings in this section bypass InContext: no session context is entered and no list is
    // synced, so a pending SQL edit stays pending across them.
    return FXQuery->TableName();
}

void TVrnComQuery::SetTableName(const QString& Value)
{
    FXQuery->SetTableName(Value);
}

int TVrnComQuery::AfterDeleteOpr()
{
    return FXQuery->AfterDeleteOpr;
}

// The number is taken as the ordinal of the enum, and the getter gives the same number back. The
// other After settings work alike.
void TVrnComQuery::SetAfterDeleteOpr(int Value)
{
    FXQuery->AfterDeleteOpr = static_cast<data::TAfterDeleteOpr>(Value);
}

int TVrnComQuery::AfterInsertOpr()
{
    return FXQuery->AfterInsertOpr;
}

void TVrnComQuery::SetAfterInsertOpr(int Value)
{
    FXQuery->AfterInsertOpr = static_cast<data::TAfterInsertOpr>(Value);
}

int TVrnComQuery::AfterOpenOpr()
{
    return FXQuery->AfterOpenOpr;
}

void TVrnComQuery::SetAfterOpenOpr(int Value)
{
    FXQuery->AfterOpenOpr = static_cast<data::TAfterOpenOpr>(Value);
}

int TVrnComQuery::AfterUpdateOpr()
{
    return FXQuery->AfterUpdateOpr;
}

void TVrnComQuery::SetAfterUpdateOpr(int Value)
{
    FXQuery->AfterUpdateOpr = static_cast<data::TAfterUpdateOpr>(Value);
}

bool TVrnComQuery::DefaultDatabase()
{
    return FXQuery->DefaultDataBase();
}

void TVrnComQuery::SetDefaultDatabase(bool Value)
{
    FXQuery->SetDefaultDataBase(Value);
}

bool TVrnComQuery::DeleteWarning()
{
    return FXQuery->DeleteWarning;
}

void TVrnComQuery::SetDeleteWarning(bool Value)
{
    FXQuery->DeleteWarning = Value;
}

bool TVrnComQuery::ReportQuery()
{
    return FXQuery->ReportQuery;
}

void TVrnComQuery::SetReportQuery(bool Value)
{
    FXQuery->ReportQuery = Value;
}

bool TVrnComQuery::RightChecking()
{
    return FXQuery->RightChecking;
}

void TVrnComQuery::SetRightChecking(bool Value)
{
    FXQuery->RightChecking = Value;
}

bool TVrnComQuery::FromGrid()
{
    return FXQuery->FromGrid;
}

void TVrnComQuery::SetFromGrid(bool Value)
{
    FXQuery->FromGrid = Value;
}

bool TVrnComQuery::VrnTransac()
{
    return FXQuery->VrnTransac;
}

// Writing the flag neither begins nor ends a transaction. It decides whether DoWorkPlaceAfterPost
// commits and whether Cancel, a failed Post or the destructor rolls back.
void TVrnComQuery::SetVrnTransac(bool Value)
{
    FXQuery->VrnTransac = Value;
}

bool TVrnComQuery::Log()
{
    return FXQuery->Log();
}

void TVrnComQuery::SetLog(bool Value)
{
    FXQuery->SetLog(Value);
}

QString TVrnComQuery::ExtraFields()
{
    return FXQuery->ExtraFields;
}

void TVrnComQuery::SetExtraFields(const QString& Value)
{
    FXQuery->ExtraFields = Value;
}

QString TVrnComQuery::LockDateFields()
{
    return FXQuery->LockDateFields;
}

void TVrnComQuery::SetLockDateFields(const QString& Value)
{
    FXQuery->LockDateFields = Value;
}

QString TVrnComQuery::SuppTableName()
{
    return FXQuery->SuppTableName;
}

void TVrnComQuery::SetSuppTableName(const QString& Value)
{
    FXQuery->SuppTableName = Value;
}

int TVrnComQuery::SuppFieldCount()
{
    return FXQuery->SuppFieldCount;
}

void TVrnComQuery::SetSuppFieldCount(int Value)
{
    FXQuery->SuppFieldCount = Value;
}

int TVrnComQuery::PacketSize()
{
    return FXQuery->PacketSize;
}

void TVrnComQuery::SetPacketSize(int Value)
{
    FXQuery->PacketSize = Value;
}

// --- The login, under the session context ------------------------------------------------------------------

QString TVrnComQuery::DatabaseName()
{
    return InContext([this] { return FXQuery->DataBaseName(); });
}

void TVrnComQuery::SetDatabaseName(const QString& Value)
{
    InContext([&] { FXQuery->SetDataBaseName(Value); });
}

QString TVrnComQuery::UserName()
{
    return InContext([this] { return FXQuery->UserName(); });
}

void TVrnComQuery::SetUserName(const QString& Value)
{
    InContext([&] { FXQuery->SetUserName(Value); });
}

QString TVrnComQuery::Password()
{
    return InContext([this] { return FXQuery->PassWord(); });
}

void TVrnComQuery::SetPassword(const QString& Value)
{
    InContext([&] { FXQuery->SetPassWord(Value); });
}

int TVrnComQuery::DatabaseType()
{
    return InContext([this] { return static_cast<int>(FXQuery->DataBaseType()); });
}

void TVrnComQuery::SetDatabaseType(int Value)
{
    InContext([&] { FXQuery->SetDataBaseType(static_cast<data::TDataBaseType>(Value)); });
}

int TVrnComQuery::VorelkProgram()
{
    return InContext([this] { return static_cast<int>(FXQuery->VorelkProgram()); });
}

void TVrnComQuery::SetVorelkProgram(int Value)
{
    InContext([&] { FXQuery->SetVorelkProgram(static_cast<data::TVorelkProgram>(Value)); });
}

QString TVrnComQuery::DBHostName()
{
    return InContext([this] { return FXQuery->DBHostName(); });
}

void TVrnComQuery::SetDBHostName(const QString& Value)
{
    InContext([&] { FXQuery->SetDBHostName(Value); });
}

bool TVrnComQuery::IsItWorkplace()
{
    return InContext([this] { return FXQuery->IsItWorkPlace(); });
}

void TVrnComQuery::SetIsItWorkplace(bool Value)
{
    InContext([&] { FXQuery->SetIsItWorkPlace(Value); });
}

// The query keeps the id as text. A 42 with blanks around it reads as 42, and empty or non-numeric
// text reads as 0, so 0 may also mean that no number is set.
int TVrnComQuery::IPSSessionId()
{
    return InContext([this] { return FXQuery->IPSSessionId().trimmed().toInt(); });
}

void TVrnComQuery::SetIPSSessionId(int Value)
{
    InContext([&] { FXQuery->SetIPSSessionId(QString::number(Value)); });
}

void TVrnComQuery::SwitchMultiLogin(int NP, int DBType, const QString& DBHostName, const QString& DBName,
                                    const QString& DBUserName, const QString& DBPassWord)
{
    InContext([&] {
        FXQuery->SwitchMultiLogin(static_cast<data::TVorelkProgram>(NP), static_cast<data::TDataBaseType>(DBType),
                                  DBHostName, DBName, DBUserName, DBPassWord);
    });
}

// Takes the session id on top of what SwitchMultiLogin takes, and passes it on as decimal text.
void TVrnComQuery::SwitchIPS(int NP, int DBType, const QString& DBHostName, const QString& DBName,
                             const QString& DBUserName, const QString& DBPassWord, int IPSSessionId)
{
    InContext([&] {
        FXQuery->SwitchIPS(static_cast<data::TVorelkProgram>(NP), static_cast<data::TDataBaseType>(DBType), DBHostName,
                           DBName, DBUserName, DBPassWord, QString::number(IPSSessionId));
    });
}

// Gives true or raises, never false, so a script learns of a failure only from the error. Platform
// exceptions get the prefix in front of their own message; other kinds pass through unchanged.
bool TVrnComQuery::ConnectionTest()
{
    return InContext([this] {
        try {
            FXQuery->OpenForTestConnection();
        } catch (const platform::Exception& error) {
            throw platform::Exception(QStringLiteral("Bağlantı kurulamadı.\r\n") + error.Message());
        }
        return true;
    });
}

void TVrnComQuery::MakeQueryUniDirect()
{
    InContext([this] { FXQuery->MakeQueryUniDirect(true); });
}

QString TVrnComQuery::DateTimeToDB(platform::TDateTime Value)
{
    return InContext([&] { return core::DBDateStr(Value); });
}

QString TVrnComQuery::FloatToDB(double Value)
{
    return InContext([&] { return core::DBFloatStr(Value); });
}

// --- Keys, numbers and record buffers ----------------------------------------------------------------------

bool TVrnComQuery::FindKey(const std::shared_ptr<data::TVrnStrings>& Values)
{
    // The list is checked and read before InContext, so a missing or overlong list leaves the
    // query untouched.
    if (!Values)
        throw platform::Exception(QStringLiteral("FindKey needs a list of key values."));
    const auto& list = Values->List();
    if (list.Count() > MaxFindKeyValues)
        throw platform::Exception(
            QStringLiteral("FindKey takes at most %1 key values, not %2.").arg(MaxFindKeyValues).arg(list.Count()));
    // The keys keep the order of the list. Items A and B, with the object 1 on B, become A and a
    // null string; an item with no object, or with another number, is passed as its text.
    QStringList keys;
    for (int i = 0; i < list.Count(); ++i) {
        platform::Variant object;
        Values->Get_Objects(i, object);
        // An item whose object is 1 stands for a NULL key value.
        keys << (!object.IsNull() && object.ToInt() == 1 ? QString() : list.Strings(i));
    }
    return InContext([&] { return FXQuery->FindKey(keys); });
}

// The entry is stored again at each read, under the same number. The object must be owned by a
// shared_ptr, as otherwise the stored weak pointer is empty and FromNumber cannot find it.
int TVrnComQuery::IntXqAdr()
{
    const std::lock_guard guard(Numbers().lock);
    Numbers().queries[number_] = weak_from_this();
    return number_;
}

// Looks only in this object's own buffers, so a number drawn by another query raises. The callers
// write this->Buffer because their parameter of the same name hides the method.
std::vector<platform::Variant>& TVrnComQuery::Buffer(int number)
{
    const auto found = buffers_.find(number);
    if (found == buffers_.end())
        throw platform::Exception(QStringLiteral("%1 is no record buffer of this query.").arg(number));
    return found->second;
}

// The size is a number of fields, not bytes: a buffer holds one slot for each field.
int TVrnComQuery::GetRecordSize()
{
    return InContext([this] { return FXQuery->FieldCount(); });
}

// The result is a status or, when Buffer is 0 and a record was read, the number of a new buffer.
// The query itself moves, so after mode 1 or 2 it stands on the record that was read. The returns
// are cast to int because a lambda with a deduced type needs the same type from each of them.
int TVrnComQuery::GetRecord(int Buffer, int GetMode, bool DoCheck)
{
    return InContext([&] {
        // Checked before the query moves, so an unknown buffer raises with the position unchanged.
        if (Buffer != 0)
            (void)this->Buffer(Buffer);
        if (!FXQuery->Active())
            return static_cast<int>(DoCheck ? grError : grEOF);
        // The fetch modes of the data-set framework: 0 the current record, 1 the next, 2 the prior.
        if (GetMode == 1)
            FXQuery->Next(true);
        else if (GetMode == 2)
            FXQuery->Prior(true);
        else if (GetMode != 0)
            return static_cast<int>(grError);
        // The end is reported before the buffer is written, so the buffer keeps the last record it
        // got.
        if (GetMode == 1 && FXQuery->Eof())
            return static_cast<int>(grEOF);
        if (GetMode == 2 && FXQuery->Bof())
            return static_cast<int>(grBOF);
        // Being at both ends at once means that there are no rows. Only mode 0 can get this far
        // with it, as the two tests above have returned for the others.
        if (FXQuery->Eof() && FXQuery->Bof())
            return static_cast<int>(grEOF);
        // Collected apart from the buffer, so a field that raises on the way leaves the old
        // contents whole.
        std::vector<platform::Variant> record;
        for (int i = 0; i < FXQuery->FieldCount(); ++i)
            record.push_back(FXQuery->Fields(i).AsVariant());
        if (Buffer != 0) {
            buffers_[Buffer] = std::move(record);
            return static_cast<int>(grOK);
        }
        // Buffer 0 asks for a new buffer: its number is the result.
        const int number = Numbers().Take();
        buffers_[number] = std::move(record);
        return number;
    });
}

// Refreshes one slot from the query's current record and tells whether the field has a value.
// Field counts from 1: field 3 goes to slot 2.
bool TVrnComQuery::GetFieldData(int Field, int Buffer)
{
    auto& record = this->Buffer(Buffer);
    return InContext([&] {
        auto& field = FXQuery->Fields(Field - 1);
        // Fits the buffer to the present result before the slot is written. If it was filled with
        // 4 fields and the query now has 6, it gains two empty slots, and field 6 finds its slot
        // 5.
        record.resize(static_cast<std::size_t>(FXQuery->FieldCount()));
        record[static_cast<std::size_t>(Field - 1)] = field.AsVariant();
        return !field.IsNull();
    });
}

// Goes the other way, from the buffer into the current record. A buffer with 4 slots refuses field
// 5, since the slot 4 that it needs does not exist, and the record is not changed.
void TVrnComQuery::SetFieldData(int Field, int Buffer)
{
    auto& record = this->Buffer(Buffer);
    InContext([&] {
        auto& field = FXQuery->Fields(Field - 1);
        if (static_cast<std::size_t>(Field - 1) >= record.size())
            throw platform::Exception(QStringLiteral("Record buffer %1 holds no field %2.").arg(Buffer).arg(Field));
        field.SetAsVariant(record[static_cast<std::size_t>(Field - 1)]);
    });
}

// An unknown number raises, so freeing a buffer twice is reported. A buffer that is never freed
// goes with the query object.
void TVrnComQuery::FreeRecordBuffer(int Buffer)
{
    (void)this->Buffer(Buffer);
    buffers_.erase(Buffer);
}

// --- Clone and events --------------------------------------------------------------------------------------

std::shared_ptr<TVrnComQuery> TVrnComQuery::Clone()
{
    // The two-argument constructor gives the copy a query of its own under the same session
    // context. Its lists pick up the copied texts at its next sync.
    auto copy = std::make_shared<TVrnComQuery>(nullptr, FStackGlobal);
    InContext([&] { FXQuery->CopySettingsTo(*copy->FXQuery); });
    return copy;
}

std::shared_ptr<IVrnCommonQueryEvents> TVrnComQuery::CQEvents()
{
    return FXQEvents;
}

void TVrnComQuery::SetCQEvents(std::shared_ptr<IVrnCommonQueryEvents> Value)
{
    InContext([&] {
        FXQEvents = std::move(Value);
        if (!FXQEvents) {
            FXQuery->OnRetrieveData = nullptr;
            return;
        }
        // The handler sits in the query, which can outlive this object when it is not the owner,
        // so alive is tested before any member is touched.
        FXQuery->OnRetrieveData = [this, alive = std::weak_ptr<bool>(alive_)](data::TFetchOperation operation,
                                                                              bool findKeyState) {
            if (alive.lock())
                FireRetrieveData(static_cast<int>(operation), findKeyState);
        };
    });
}

// The local pointer keeps the sink alive if the event itself replaces or clears CQEvents.
void TVrnComQuery::FireRetrieveData(int operation, bool findKeyState)
{
    if (const auto sink = FXQEvents)
        sink->OnRetrieveData(operation, findKeyState);
}

// --- Approval ----------------------------------------------------------------------------------------------

void TVrnComQuery::DoWorkPlaceBeforePost(const QString& Aciklama, int ModulNo, int ProgramNo)
{
    // Belongs between Insert or Edit and Post. The early returns all come before BeginTransac, so
    // they leave no transaction behind and VrnTransac as it was.
    InContext([&] {
        if (!WorkPlaceOn())
            return;
        const auto service = RequiredService();
        const int status = static_cast<int>(FXQuery->State());
        const bool inserting = status == data::dsInsert;
        const bool editing = status == data::dsEdit;
        if (!inserting && !editing)
            return;
        if (editing) {
            const QString letter = FXQuery->FieldByName(QStringLiteral("OnayTipi")).AsString().trimmed();
            if (!(letter.isEmpty() ? QStringLiteral("A") : letter.left(1)).startsWith(QLatin1Char('A')))
                return;
        }
        // Session() needs no null test here, because WorkPlaceOn is true only with a session.
        const QString path =
            service->ApprovalPath(Session()->Vorelk_User(), ModulNo, ProgramNo, status, *FXQuery, FXQuery->TableName());
        if (path.trimmed().isEmpty())
            return;
        // Begun before the flag is set, so a refused begin does not make a later Cancel roll back
        // a transaction that this call never started.
        if (!data::BeginTransac(FXQuery->Connection()))
            platform::Abort();
        try {
            // Set at once, so that whatever fails below is rolled back by the handler at the end.
            FXQuery->VrnTransac = true;
            auto& number = FXQuery->FieldByName(QStringLiteral("OnayNum"));
            // A null number counts as 0. An edit with 42 sends 42 and keeps it in the record; an
            // edit with null sends 0 and stores the returned row. An insert sends 0 and stores the
            // returned row whatever the field held.
            const int existing = number.IsNull() ? 0 : static_cast<int>(number.AsInteger());
            WorkflowRowRequest request;
            request.PathKodu = path;
            request.OnayNumarasi = editing && existing > 0 ? existing : 0;
            request.ModulNo = ModulNo;
            request.ProgramNo = ProgramNo;
            request.DbOpType = inserting ? erp::TWFDBOpType::wfOpInsert : erp::TWFDBOpType::wfOpUpdate;
            request.IlkAciklama = Aciklama;
            request.WfOnTables = FXQuery->TableName();
            const int row = service->RecordApproval(request);
            if (inserting || existing <= 0)
                number.SetAsInteger(row);
            // Written to the record and not yet to the database: the Post that follows saves it
            // inside the same transaction as the approval row.
            FXQuery->FieldByName(QStringLiteral("OnayTipi"))
                .SetAsString(inserting ? QStringLiteral("I") : QStringLiteral("U"));
        } catch (...) {
            DropApprovalTransaction();
            throw;
        }
    });
}

// Has to come after a successful Post; without an open approval transaction it does nothing.
void TVrnComQuery::DoWorkPlaceAfterPost()
{
    InContext([this] {
        if (!WorkPlaceOn() || !FXQuery->VrnTransac)
            return;
        // Cleared before the commit, so that a later Cancel or the destructor does not try to roll
        // back.
        FXQuery->VrnTransac = false;
        data::CommitTransac(FXQuery->Connection());
    });
}

// Dropping first lets the call be repeated for the same table. The statements run on a query of
// their own, so the script's query is not used for them.
void TVrnComQuery::AddWorkplacePolicy(const QString& TableName)
{
    InContext([&] {
        if (!WorkPlaceOn())
            return;
        const auto service = RequiredService();
        data::TXQuery ddl;
        ddl.DDLStatement = true;
        service->DropPolicy(TableName, ddl, WorkplacePolicyHeader);
        service->AddPolicy(TableName, ddl, WorkplacePolicyHeader);
    });
}

void TVrnComQuery::DropWorkplacePolicy(const QString& TableName)
{
    InContext([&] {
        if (!WorkPlaceOn())
            return;
        const auto service = RequiredService();
        data::TXQuery ddl;
        ddl.DDLStatement = true;
        service->DropPolicy(TableName, ddl, WorkplacePolicyHeader);
    });
}

// --- The late-bound members --------------------------------------------------------------------------------

QString TVrnComQuery::LateBoundPassword()
{
    // No script reads the password in the clear.
    return {};
}

// Unwraps LateBoundEvents, so a script reads back the very object it set. A typed sink that is not
// a dispatch object reads as null, as does no sink at all.
std::shared_ptr<platform::DispatchObject> TVrnComQuery::EventSink()
{
    const auto events = CQEvents();
    if (const auto* late = dynamic_cast<LateBoundEvents*>(events.get()))
        return late->Sink();
    return std::dynamic_pointer_cast<platform::DispatchObject>(events);
}

// A sink with the typed interface is called directly, and any other object is wrapped and called
// by member name. Null removes the sink and the query's handler.
void TVrnComQuery::SetEventSink(const std::shared_ptr<platform::DispatchObject>& sink)
{
    if (!sink)
        SetCQEvents(nullptr);
    else if (auto typed = std::dynamic_pointer_cast<IVrnCommonQueryEvents>(sink))
        SetCQEvents(std::move(typed));
    else
        SetCQEvents(std::make_shared<LateBoundEvents>(sink));
}

// The quoted names are what scripts use, so changing one breaks the scripts that call it. Some
// lead to a differently named member: CQEvents goes through the wrapping pair above, reading
// Password goes to LateBoundPassword, and EOF goes to EOF_, because EOF is a macro of the C
// library. Properties with a single function are read-only.
const platform::MemberTable& TVrnComQuery::Members()
{
    using platform::Method;
    using platform::Property;
    using Q = TVrnComQuery;
    static const platform::Members<TVrnComQuery> members{
        "IVrnCommonQuery",
        {Method("First", &Q::First),
         Method("Next", &Q::Next),
         Method("Last", &Q::Last),
         Method("Prior", &Q::Prior),
         Method("Open", &Q::Open),
         Method("Close", &Q::Close),
         Property("Found", &Q::Found),
         Property("EOF", &Q::EOF_),
         Property("BOF", &Q::BOF),
         Method("Fields", &Q::Fields),
         Property("FieldCount", &Q::FieldCount),
         Property("IsEmpty", &Q::IsEmpty),
         Method("MoveBy", &Q::MoveBy),
         Method("RecSQL", &Q::RecSQL),
         Method("Execute", &Q::Execute),
         Method("Cancel", &Q::Cancel),
         Method("Insert", &Q::Insert),
         Method("Delete", &Q::Delete),
         Property("SQL", &Q::SQL, &Q::SetSQL),
         Method("FieldByName", &Q::FieldByName),
         Property("Params", &Q::Params, &Q::SetParams),
         Property("Active", &Q::Active, &Q::SetActive),
         Method("Post", &Q::Post),
         Property("TableName", &Q::TableName, &Q::SetTableName),
         Property("MasterFields", &Q::MasterFields, &Q::SetMasterFields),
         Method("Edit", &Q::Edit),
         Property("IsCursonOpen", &Q::IsCursonOpen),
         Method("GetRecord", &Q::GetRecord),
         Property("GetRecordSize", &Q::GetRecordSize),
         Method("GetFieldData", &Q::GetFieldData),
         Method("FreeRecordBuffer", &Q::FreeRecordBuffer),
         Method("SetFieldData", &Q::SetFieldData),
         Property("AfterDeleteOpr", &Q::AfterDeleteOpr, &Q::SetAfterDeleteOpr),
         Property("AfterInsertOpr", &Q::AfterInsertOpr, &Q::SetAfterInsertOpr),
         Property("AfterOpenOpr", &Q::AfterOpenOpr, &Q::SetAfterOpenOpr),
         Property("AfterUpdateOpr", &Q::AfterUpdateOpr, &Q::SetAfterUpdateOpr),
         Property("DatabaseName", &Q::DatabaseName, &Q::SetDatabaseName),
         Property("DatabaseType", &Q::DatabaseType, &Q::SetDatabaseType),
         Property("DefaultDatabase", &Q::DefaultDatabase, &Q::SetDefaultDatabase),
         Property("DeleteWarning", &Q::DeleteWarning, &Q::SetDeleteWarning),
         Property("ExtraFields", &Q::ExtraFields, &Q::SetExtraFields),
         Property("LockDateFields", &Q::LockDateFields, &Q::SetLockDateFields),
         Property("Log", &Q::Log, &Q::SetLog),
         Property("Password", &Q::LateBoundPassword, &Q::SetPassword),
         Property("ReportQuery", &Q::ReportQuery, &Q::SetReportQuery),
         Property("RightChecking", &Q::RightChecking, &Q::SetRightChecking),
         Property("SuppFieldCount", &Q::SuppFieldCount, &Q::SetSuppFieldCount),
         Property("SuppTableName", &Q::SuppTableName, &Q::SetSuppTableName),
         Property("UserName", &Q::UserName, &Q::SetUserName),
         Property("DBHostName", &Q::DBHostName, &Q::SetDBHostName),
         Method("SwitchMultiLogin", &Q::SwitchMultiLogin),
         Property("VorelkProgram", &Q::VorelkProgram, &Q::SetVorelkProgram),
         Method("AssignFieldDefs", &Q::AssignFieldDefs),
         Property("FieldDefs", &Q::FieldDefs),
         Property("MasterFieldText", &Q::MasterFieldText, &Q::SetMasterFieldText),
         Property("RecStatus", &Q::RecStatus),
         Method("NextEOFCheck", &Q::NextEOFCheck),
         Method("PriorBOFCheck", &Q::PriorBOFCheck),
         Method("FindKey", &Q::FindKey),
         Property("IntXqAdr", &Q::IntXqAdr),
         Property("SQLText", &Q::SQLText, &Q::SetSQLText),
         Method("Clone", &Q::Clone),
         Method("GetFilter", &Q::GetFilter),
         Property("FindValues", &Q::FindValues),
         Property("WhereValues", &Q::WhereValues),
         Property("FromGrid", &Q::FromGrid, &Q::SetFromGrid),
         Property("State", &Q::State),
         Property("CQEvents", &Q::EventSink, &Q::SetEventSink),
         Method("DateTimeToDB", &Q::DateTimeToDB),
         Method("FloatToDB", &Q::FloatToDB),
         Property("IsItWorkplace", &Q::IsItWorkplace, &Q::SetIsItWorkplace),
         Property("VrnTransac", &Q::VrnTransac, &Q::SetVrnTransac),
         Method("DoWorkPlaceAfterPost", &Q::DoWorkPlaceAfterPost),
         Method("DoWorkPlaceBeforePost", &Q::DoWorkPlaceBeforePost),
         Method("AddWorkplacePolicy", &Q::AddWorkplacePolicy),
         Method("DropWorkplacePolicy", &Q::DropWorkplacePolicy),
         Method("ConnectionTest", &Q::ConnectionTest),
         Property("PacketSize", &Q::PacketSize, &Q::SetPacketSize),
         Method("SwitchIPS", &Q::SwitchIPS),
         Property("IPSSessionId", &Q::IPSSessionId, &Q::SetIPSSessionId),
         Method("MakeQueryUniDirect", &Q::MakeQueryUniDirect)}};
    return members;
}

} // namespace automation
