// The query automation object: its interface, rows and fields through late-bound calls, the clone, the
// numbers that stand for queries and record buffers, fields after their query closed, and the approval.
#include "automation/caller_context.h"
#include "automation/query_object.h"
#include "automation/workplace_service.h"
#include "transfer/company_fixture.h"

#include "data/automation_string_list.h"
#include "data/query.h"

namespace {

using automation::TVrnComQuery;
using platform::Variant;

class QueryObject : public transfer_test::CompanyFixture {
protected:
    std::shared_ptr<TVrnComQuery> NewQuery()
    {
        return std::make_shared<TVrnComQuery>(nullptr, automation::CallerContext());
    }
};

TEST_F(QueryObject, HasItsMembersInTheInterfacesOrder)
{
    const QStringList names = TVrnComQuery::Members().Names();
    int memberSlots = 0;
    for (const QString& name : names)
        memberSlots += TVrnComQuery::Members().Find(name)->put ? 2 : 1;
    EXPECT_EQ(memberSlots, 113);
    EXPECT_EQ(names.first(), QStringLiteral("First"));
    EXPECT_EQ(names.indexOf(QStringLiteral("SQL")), 18);
    EXPECT_EQ(names.indexOf(QStringLiteral("SetFieldData")), 31);
    EXPECT_EQ(names.last(), QStringLiteral("MakeQueryUniDirect"));
}

TEST_F(QueryObject, ReadsRowsThroughLateBoundCallsAndClonesItsLogin)
{
    const auto query = NewQuery();
    query->Put(QStringLiteral("SQLText"), QStringLiteral("SELECT CARI_KOD FROM CASABIT ORDER BY CARI_KOD"));
    EXPECT_TRUE(query->Get(QStringLiteral("IsEmpty")).ToBool());
    query->Call(QStringLiteral("Open"));
    const auto field = query->Call(QStringLiteral("Fields"), {0}).ToObject();
    EXPECT_EQ(field->Get(QStringLiteral("AsString")).ToString(),
              Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT MIN(CARI_KOD) FROM CASABIT")));
    EXPECT_FALSE(query->Get(QStringLiteral("IsEmpty")).ToBool());
    const auto definitions = query->Get(QStringLiteral("FieldDefs")).ToObject();
    EXPECT_EQ(definitions->Get(QStringLiteral("Count")).ToInt(), 1);
    EXPECT_EQ(definitions->Get(QStringLiteral("Name"), {0}).ToString(), QStringLiteral("CARI_KOD"));
    EXPECT_EQ(definitions->Get(QStringLiteral("Name"), {1}).ToString(), QString());

    // The SQL lines are the query's own: a line added through them is run by the next open.
    const auto lines = std::dynamic_pointer_cast<data::TVrnStrings>(query->Get(QStringLiteral("SQL")).ToObject());
    lines->Set_Text(QStringLiteral("SELECT CARI_KOD FROM CASABIT"));
    lines->Add(QStringLiteral("WHERE 1=2"));
    query->Call(QStringLiteral("Open"));
    EXPECT_TRUE(query->Get(QStringLiteral("IsEmpty")).ToBool());

    query->SetPassword(QStringLiteral("gizli"));
    query->SetTableName(QStringLiteral("TBLCASABIT"));
    query->Put(QStringLiteral("AfterUpdateOpr"), 2);
    EXPECT_EQ(query->Get(QStringLiteral("AfterUpdateOpr")).ToInt(), 2);
    EXPECT_EQ(query->Get(QStringLiteral("AfterOpenOpr")).ToInt(), static_cast<int>(data::aoFirst));
    const auto copy = std::dynamic_pointer_cast<TVrnComQuery>(query->Call(QStringLiteral("Clone")).ToObject());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->SQLText(), QString());
    EXPECT_EQ(copy->UserName(), query->UserName());
    EXPECT_EQ(copy->DatabaseName(), query->DatabaseName());
    EXPECT_EQ(copy->TableName(), QStringLiteral("TBLCASABIT"));
    EXPECT_EQ(copy->Password(), QStringLiteral("gizli"));
    EXPECT_EQ(copy->Get(QStringLiteral("Password")).ToString(), QString()); // no script reads it
}

TEST_F(QueryObject, RefusesFieldsOfAClosedQueryAndNumbersItDidNotHandOut)
{
    const auto query = NewQuery();
    query->RecSQL(QStringLiteral("SELECT CARI_KOD, CARI_ISIM FROM CASABIT ORDER BY CARI_KOD"));
    const auto field = query->Call(QStringLiteral("Fields"), {0}).ToObject();
    query->Call(QStringLiteral("Close"));
    const auto read = std::static_pointer_cast<core::TBasisAutoIntfObject>(field)->SafeInvoke(
        QStringLiteral("AsString"), platform::InvokeKind::Get, {});
    EXPECT_TRUE(read.failed);
    EXPECT_TRUE(read.message.contains(QStringLiteral("no longer exists"))) << read.message.toStdString();
    query->Open();
    EXPECT_THROW(field->Get(QStringLiteral("AsString")), core::EAutomationError);
    const auto again = query->FieldByName(QStringLiteral("CARI_KOD"));
    EXPECT_FALSE(again->AsString().isEmpty());
    query->SetSQLText(QStringLiteral("SELECT CARI_KOD FROM CASABIT ORDER BY CARI_KOD"));
    query->Open();

    const int number = query->Get(QStringLiteral("IntXqAdr")).ToInt();
    EXPECT_EQ(TVrnComQuery::FromNumber(number).get(), query.get());
    EXPECT_THROW(query->Call(QStringLiteral("GetFieldData"), {1, number}), core::EAutomationError);
    EXPECT_THROW(query->Call(QStringLiteral("FreeRecordBuffer"), {number + 1}), core::EAutomationError);
    const int buffer = query->Call(QStringLiteral("GetRecord"), {0, 0, false}).ToInt();
    ASSERT_GE(buffer, automation::FirstRecordBufferNumber);
    EXPECT_TRUE(query->Call(QStringLiteral("GetFieldData"), {1, buffer}).ToBool());
    query->Call(QStringLiteral("FreeRecordBuffer"), {buffer});
    EXPECT_THROW(query->Call(QStringLiteral("GetFieldData"), {1, buffer}), core::EAutomationError);
    EXPECT_THROW(TVrnComQuery::FromNumber(12345678), platform::Exception);
}

TEST_F(QueryObject, FindsKeysWithANullInPlaceOfAnItemMarkedOne)
{
    const auto query = NewQuery();
    query->SetTableName(QStringLiteral("TBLCASABIT"));
    query->SetMasterFieldText(QStringLiteral("CARI_KOD"));
    query->RecSQL(QStringLiteral("SELECT * FROM TBLCASABIT ORDER BY CARI_KOD"));
    const QString last = Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT MAX(CARI_KOD) FROM TBLCASABIT"));
    auto keys = std::make_shared<data::TVrnStrings>();
    keys->Add(last);
    EXPECT_TRUE(
        query->Call(QStringLiteral("FindKey"), {Variant(std::static_pointer_cast<platform::DispatchObject>(keys))})
            .ToBool());
    EXPECT_EQ(query->FieldByName(QStringLiteral("CARI_KOD"))->AsString(), last);
    keys->Set_Objects(0, 1);
    EXPECT_FALSE(query->FindKey(keys));
    auto many = std::make_shared<data::TVrnStrings>();
    for (int i = 0; i < 22; ++i)
        many->Add(QString::number(i));
    EXPECT_THROW(query->FindKey(many), platform::Exception);
}

// A workflow whose rows are those of a small table of the company, written on the session's connection.
class TableWorkflow : public automation::IWorkPlaceService {
public:
    QString ApprovalPath(int, int, int, int, data::TXQuery&, const QString&) override { return QStringLiteral("YOL1"); }
    int RecordApproval(const automation::WorkflowRowRequest& request) override
    {
        data::TXQuery rows;
        rows.Execute(QStringLiteral("INSERT INTO ONAYSATIR (PATHKODU, ACIKLAMA) VALUES ('%1', '%2')")
                         .arg(request.PathKodu, request.IlkAciklama));
        rows.RecSQL(QStringLiteral("SELECT MAX(INCKEYNO) FROM ONAYSATIR"));
        return static_cast<int>(rows.Fields(0).AsInteger());
    }
    void AddPolicy(const QString&, data::TXQuery&, const QString&) override {}
    void DropPolicy(const QString&, data::TXQuery&, const QString&) override {}
};

TEST_F(QueryObject, RoutesANewRecordIntoItsApprovalAndUndoesItWhenThePostFails)
{
    Exec(QStringLiteral("ORNEK"), QStringLiteral("CREATE TABLE ONAYSATIR (INCKEYNO INT IDENTITY(7,1) PRIMARY KEY, "
                                                 "PATHKODU VARCHAR(20), ACIKLAMA VARCHAR(40));"
                                                 "CREATE TABLE TBLONAYKART (KOD VARCHAR(10) PRIMARY KEY, "
                                                 "ONAYTIPI CHAR(1) NULL, ONAYNUM INT NOT NULL DEFAULT 0)"));
    const auto query = NewQuery();
    query->SetTableName(QStringLiteral("TBLONAYKART"));
    query->SetMasterFieldText(QStringLiteral("KOD"));
    query->RecSQL(QStringLiteral("SELECT * FROM TBLONAYKART WHERE 1=2"));
    const auto insert = [&](const char* code) {
        query->Insert();
        query->FieldByName(QStringLiteral("KOD"))->SetAsString(QLatin1String(code));
    };

    // Without the work-place system nothing happens; with it and without the service, the call fails.
    insert("ONAY1");
    query->Call(QStringLiteral("DoWorkPlaceBeforePost"), {QStringLiteral("yeni"), 5, 1});
    EXPECT_FALSE(query->VrnTransac());
    session->SetWorkPlaceVarMi(true);
    const auto missing = query->SafeInvoke(QStringLiteral("DoWorkPlaceBeforePost"), platform::InvokeKind::Call,
                                           {QStringLiteral("yeni"), 5, 1});
    EXPECT_TRUE(missing.failed);
    EXPECT_TRUE(missing.message.contains(QStringLiteral("onaya gönderilemedi")) ||
                missing.message.contains(QStringLiteral("approval")))
        << missing.message.toStdString();

    const auto before = automation::SetWorkPlaceService(std::make_shared<TableWorkflow>());
    query->DoWorkPlaceBeforePost(QStringLiteral("yeni"), 5, 1);
    EXPECT_TRUE(query->VrnTransac());
    EXPECT_EQ(query->FieldByName(QStringLiteral("ONAYTIPI"))->AsString(), QStringLiteral("I"));
    EXPECT_EQ(query->FieldByName(QStringLiteral("ONAYNUM"))->AsInteger(), 7);
    query->Post();
    query->DoWorkPlaceAfterPost();
    EXPECT_FALSE(query->VrnTransac());
    EXPECT_EQ(Text(QStringLiteral("ORNEK"), QStringLiteral("SELECT KOD, ONAYTIPI, ONAYNUM FROM TBLONAYKART")),
              "ONAY1|I|7");

    // A second card of the same code is refused: its approval row goes with it, and no transaction is left.
    insert("ONAY1");
    query->DoWorkPlaceBeforePost(QStringLiteral("ikinci"), 5, 1);
    EXPECT_THROW(query->Post(), platform::Exception);
    EXPECT_FALSE(query->VrnTransac());
    EXPECT_FALSE(query->Query().Connection()->InTransaction());
    EXPECT_EQ(Text(QStringLiteral("ORNEK"), QStringLiteral("SELECT INCKEYNO, ACIKLAMA FROM ONAYSATIR")), "7|yeni");
    automation::SetWorkPlaceService(before);
}

} // namespace
