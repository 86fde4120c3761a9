#include "scripting/script_query.h"

#include "automation/field_objects.h"
#include "core/type_library.h"
#include "data/automation_string_list.h"
#include "data/query.h"
#include "platform/string_list.h"

namespace scripting {

namespace {

[[maybe_unused]] const bool intXQueryRegistered = [] {
    core::RegisterTypeLibrary(VorelkVclTypeLibrary, VorelkVclLibraryGuid, 5, 0);
    core::RegisterDispatchInterface(VorelkVclTypeLibrary,
                                    core::DispatchInterfaceOf<TVrnIntXQuery>(
                                        QStringLiteral("IIntXQuery"), IntXQueryInterfaceGuid, &TVrnIntXQuery::Members));
    return true;
}();

} // namespace

TVrnIntXQuery::TVrnIntXQuery(QObject* AOwner)
    : TBasisAutoIntfObject(VorelkVclTypeLibrary, VorelkVclLibraryGuid, IntXQueryInterfaceGuid), FMustFree(true)
{
    FXQuery = new data::TXQuery(AOwner);
    FXQuery->AfterOpenOpr = data::aoFirst;
    Setup();
}

TVrnIntXQuery::TVrnIntXQuery(data::TXQuery* Query, bool FreeQuery)
    : TBasisAutoIntfObject(VorelkVclTypeLibrary, VorelkVclLibraryGuid, IntXQueryInterfaceGuid), FXQuery(Query),
      FMustFree(FreeQuery)
{
    if (!FXQuery)
        throw platform::Exception(QStringLiteral("A script query needs a query."));
    Setup();
}

void TVrnIntXQuery::Setup()
{
    FSQL = std::make_shared<data::TVrnStrings>();
    life_ = automation::WatchFieldLife(*FXQuery);
}

TVrnIntXQuery::~TVrnIntXQuery()
{
    life_->query = nullptr;
    if (FMustFree)
        delete FXQuery;
}

void TVrnIntXQuery::First()
{
    FXQuery->First();
}

void TVrnIntXQuery::Last()
{
    FXQuery->Last();
}

void TVrnIntXQuery::Next()
{
    FXQuery->Next();
}

void TVrnIntXQuery::Prior()
{
    FXQuery->Prior();
}

void TVrnIntXQuery::Open()
{
    FXQuery->Close();
    FXQuery->SetSQL(FSQL->List().Text());
    FXQuery->Open();
}

void TVrnIntXQuery::Close()
{
    FXQuery->Close();
}

bool TVrnIntXQuery::Get_Found()
{
    return FXQuery->Found();
}

bool TVrnIntXQuery::Get_EOF()
{
    return FXQuery->Eof();
}

bool TVrnIntXQuery::Get_BOF()
{
    return FXQuery->Bof();
}

std::shared_ptr<automation::TVrnField> TVrnIntXQuery::Get_Fields(int Index)
{
    return std::make_shared<automation::TVrnField>(life_, Index);
}

int TVrnIntXQuery::Get_FieldCount()
{
    return FXQuery->FieldCount();
}

bool TVrnIntXQuery::Get_IsEmpty()
{
    // Closed, or opened without a row: the end is reached and no row was found.
    return !FXQuery->Active() || (FXQuery->Eof() && !FXQuery->Found());
}

int TVrnIntXQuery::MoveBy(int Distance)
{
    return FXQuery->MoveBy(Distance);
}

bool TVrnIntXQuery::RecSQL(const QString& SQL)
{
    FSQL->List().SetText(SQL);
    return FXQuery->RecSQL(SQL);
}

void TVrnIntXQuery::Execute(const QString& SQL)
{
    FXQuery->Execute(SQL);
}

void TVrnIntXQuery::Cancel()
{
    FXQuery->Cancel();
}

void TVrnIntXQuery::Insert()
{
    FXQuery->Insert();
}

void TVrnIntXQuery::Delete()
{
    FXQuery->Delete();
}

std::shared_ptr<data::TVrnStrings> TVrnIntXQuery::Get_SQL()
{
    return FSQL;
}

void TVrnIntXQuery::Set_SQL(const std::shared_ptr<data::TVrnStrings>& Value)
{
    if (!Value)
        throw platform::Exception(QStringLiteral("The SQL lines must be a string list."));
    FSQL = Value;
    FXQuery->SetSQL(Value->List().Text());
}

std::shared_ptr<automation::TVrnField> TVrnIntXQuery::FieldByName(const QString& Name)
{
    const QString name = FXQuery->DataBaseType() == data::dtMsSQL ? Name.toUpper() : Name;
    return std::make_shared<automation::TVrnField>(life_, FXQuery->FieldByName(name).Index());
}

int TVrnIntXQuery::Get_VorelkProgram()
{
    return static_cast<int>(FXQuery->VorelkProgram());
}

int TVrnIntXQuery::Get_DataBaseType()
{
    return static_cast<int>(FXQuery->DataBaseType());
}

QString TVrnIntXQuery::Get_DbHostName()
{
    return FXQuery->DBHostName();
}

QString TVrnIntXQuery::Get_DataBaseName()
{
    return FXQuery->DataBaseName();
}

QString TVrnIntXQuery::Get_UserName()
{
    return FXQuery->UserName();
}

QString TVrnIntXQuery::Get_Password()
{
    return {};
}

QString TVrnIntXQuery::Get_Params(int Index)
{
    return FXQuery->Params(Index);
}

void TVrnIntXQuery::Set_Params(int Index, const QString& Value)
{
    FXQuery->SetParams(Index, Value);
}

bool TVrnIntXQuery::Get_Active()
{
    return FXQuery->Active();
}

void TVrnIntXQuery::Set_Active(bool Value)
{
    if (Value && !FXQuery->Active())
        FXQuery->Open();
    else if (!Value)
        FXQuery->Close();
}

void TVrnIntXQuery::SwitchMultiLogin(int NP, int DBType, const QString& Ignored, const QString& DBPassWord,
                                     const QString& DBUserName, const QString& DBName)
{
    (void)Ignored;
    FXQuery->SwitchMultiLogin(static_cast<data::TVorelkProgram>(NP), static_cast<data::TDataBaseType>(DBType), DBName,
                              DBUserName, DBPassWord);
}

const platform::MemberTable& TVrnIntXQuery::Members()
{
    using platform::Method;
    using platform::Property;
    using Q = TVrnIntXQuery;
    static const platform::Members<TVrnIntXQuery> members{"IIntXQuery",
                                                          {Method("First", &Q::First),
                                                           Method("Last", &Q::Last),
                                                           Method("Next", &Q::Next),
                                                           Method("Prior", &Q::Prior),
                                                           Method("Open", &Q::Open),
                                                           Method("Close", &Q::Close),
                                                           Property("Found", &Q::Get_Found),
                                                           Property("EOF", &Q::Get_EOF),
                                                           Property("BOF", &Q::Get_BOF),
                                                           Property("Fields", &Q::Get_Fields),
                                                           Property("FieldCount", &Q::Get_FieldCount),
                                                           Property("IsEmpty", &Q::Get_IsEmpty),
                                                           Method("MoveBy", &Q::MoveBy),
                                                           Method("RecSQL", &Q::RecSQL),
                                                           Method("Execute", &Q::Execute),
                                                           Method("Cancel", &Q::Cancel),
                                                           Method("Insert", &Q::Insert),
                                                           Method("Delete", &Q::Delete),
                                                           Property("SQL", &Q::Get_SQL, &Q::Set_SQL),
                                                           Method("FieldByName", &Q::FieldByName),
                                                           Property("VorelkProgram", &Q::Get_VorelkProgram),
                                                           Property("DataBaseType", &Q::Get_DataBaseType),
                                                           Property("DbHostName", &Q::Get_DbHostName),
                                                           Property("DataBaseName", &Q::Get_DataBaseName),
                                                           Property("UserName", &Q::Get_UserName),
                                                           Property("Password", &Q::Get_Password),
                                                           Property("Params", &Q::Get_Params, &Q::Set_Params),
                                                           Property("Active", &Q::Get_Active, &Q::Set_Active)}};
    return members;
}

} // namespace scripting
