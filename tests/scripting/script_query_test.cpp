// The rule scripts' query "VrnDB": where its SQL lines reach the query, its rows and fields through late-bound
// calls and through a script, fields after their query closed, and who frees the query.
#include "scripting/live_wrappers.h"
#include "scripting/script_engine.h"
#include "scripting/script_query.h"
#include "transfer/company_fixture.h"

#include "automation/field_objects.h"
#include "data/automation_string_list.h"
#include "data/query.h"
#include "platform/string_list.h"

#include "wrapper_support.h"

namespace {

using platform::Variant;
using scripting::TVrnIntXQuery;

// Runs TVrnIntXQuery against the sample company's tables: late-bound from C++, from a script that
// knows it as VrnDB, and, in the lookup test, over a query that belongs to a form. Console gathers
// what a script writes, so a test can compare it after ExecuteStatement returns. Expected values
// are read by a second statement through Value, so the checks hold whatever rows the sample has.
// The last test needs no database and watches destructors instead.
class Console : public platform::DispatchObject {
public:
    // The text is made by the script engine's own conversion, so a comparison in a script arrives
    // here as "True".
    void WriteLine(const Variant& value) { lines << scripting::Value::FromVariant(value).ToString(); }
    const platform::MemberTable& DispatchMembers() const override
    {
        static const platform::Members<Console> members{"Console",
                                                        {platform::Method("WriteLine", &Console::WriteLine)}};
        return members;
    }
    QStringList lines;
};

class ScriptQuery : public transfer_test::CompanyFixture {
protected:
    // No query is handed in, yet Query() below gives one: the object then works on a query of its
    // own.
    std::shared_ptr<TVrnIntXQuery> query = std::make_shared<TVrnIntXQuery>(nullptr);

    // SafeInvoke gives a failure back as a result and not as an exception. A call that
    // unexpectedly succeeds marks the test as failed but lets it run on.
    QString FailureOf(const QString& name, platform::InvokeKind kind, const std::vector<Variant>& arguments = {})
    {
        const auto result = query->SafeInvoke(name, kind, arguments);
        EXPECT_TRUE(result.failed) << name.toStdString();
        return result.message;
    }
};

TEST_F(ScriptQuery, ItsLinesReachTheQueryOnlyThroughOpenRecSqlAndSetSql)
{
    using platform::InvokeKind;
    // The concrete list type is needed for List() and Set_Text. The pointer is kept, so later
    // checks look at the very list that the query holds.
    const auto lines = std::dynamic_pointer_cast<data::TVrnStrings>(query->Get(QStringLiteral("SQL")).ToObject());
    ASSERT_TRUE(lines);
    EXPECT_EQ(query->Get(QStringLiteral("SQL")).ToObject(), lines); // the same list each time

    // An empty text reaches the server, and its error the caller; the query stays closed.
    EXPECT_FALSE(FailureOf(QStringLiteral("Open"), InvokeKind::Call).isEmpty());
    EXPECT_FALSE(query->Get(QStringLiteral("Active")).ToBool());

    // A selection without rows: false, and the lines hold it.
    EXPECT_FALSE(
        query->Call(QStringLiteral("RecSQL"), {QStringLiteral("SELECT CARI_KOD FROM CASABIT WHERE 1=2")}).ToBool());
    EXPECT_EQ(lines->List().Text().trimmed(), QStringLiteral("SELECT CARI_KOD FROM CASABIT WHERE 1=2"));
    EXPECT_TRUE(query->Get(QStringLiteral("IsEmpty")).ToBool());

    // Changed lines: Active opens the earlier text, Open the new one, which lands on the first row.
    lines->Set_Text(QStringLiteral("SELECT CARI_KOD FROM CASABIT ORDER BY CARI_KOD"));
    // Closing first makes the next line a real opening. It still runs the text with WHERE 1=2, so
    // the result stays empty although the lines already hold another selection.
    query->Put(QStringLiteral("Active"), false);
    query->Put(QStringLiteral("Active"), true);
    EXPECT_TRUE(query->Get(QStringLiteral("IsEmpty")).ToBool());
    query->Call(QStringLiteral("Open"));
    EXPECT_FALSE(query->Get(QStringLiteral("IsEmpty")).ToBool());
    // ORDER BY puts the smallest code on the first row, which is why MIN over the same column must
    // agree with it.
    EXPECT_EQ(query->Get(QStringLiteral("Fields"), {0}).ToObject()->Get(QStringLiteral("AsString")).ToString(),
              Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT MIN(CARI_KOD) FROM CASABIT")));

    // Execute leaves the lines alone.
    query->Call(QStringLiteral("Execute"), {QStringLiteral("UPDATE CASABIT SET CARI_ISIM = CARI_ISIM WHERE 1=2")});
    // The UPDATE matched no row, so the sample data is unchanged too.
    EXPECT_EQ(lines->List().Text().trimmed(), QStringLiteral("SELECT CARI_KOD FROM CASABIT ORDER BY CARI_KOD"));

    // Another list becomes the lines themselves, and the query's text at once.
    const auto other = std::make_shared<data::TVrnStrings>();
    other->Set_Text(QStringLiteral("SELECT COUNT(*) AS N FROM CASABIT"));
    query->Put(QStringLiteral("SQL"), Variant(std::static_pointer_cast<platform::DispatchObject>(other)));
    EXPECT_EQ(query->Get(QStringLiteral("SQL")).ToObject(), other);
    // Read from the underlying query with no Open in between: assigning a list passes its text on
    // at once, while Set_Text on the current list waited for Open.
    EXPECT_EQ(query->Query().SQL().trimmed(), QStringLiteral("SELECT COUNT(*) AS N FROM CASABIT"));
}

TEST_F(ScriptQuery, ReadsAndWritesFieldsAndRefusesThemAfterItsQueryClosed)
{
    using platform::InvokeKind;
    query->Call(QStringLiteral("RecSQL"),
                {QStringLiteral("SELECT CARI_KOD, CARI_ISIM FROM CASABIT ORDER BY CARI_KOD")});
    // A lower-case name finds the upper-case column.
    const auto byName = query->Call(QStringLiteral("FieldByName"), {QStringLiteral("cari_kod")}).ToObject();
    EXPECT_EQ(byName->Get(QStringLiteral("FieldName")).ToString(), QStringLiteral("CARI_KOD"));
    const int count = query->Get(QStringLiteral("FieldCount")).ToInt();
    EXPECT_EQ(count, 2);
    // Indexes start at 0, so with two fields 0 and 1 are valid and the count itself, 2, is the
    // first one refused.
    EXPECT_TRUE(FailureOf(QStringLiteral("Fields"), InvokeKind::Get, {count}).contains(QStringLiteral("index")));
    EXPECT_FALSE(FailureOf(QStringLiteral("FieldByName"), InvokeKind::Call, {QStringLiteral("YOK")}).isEmpty());
    EXPECT_EQ(query->Get(QStringLiteral("Password")).ToString(), QString());

    query->Call(QStringLiteral("Close"));
    // byName keeps the field object alive across Close, but not the field behind it. SafeInvoke
    // turns the late read into a message that can be checked.
    const auto read = std::static_pointer_cast<core::TBasisAutoIntfObject>(byName)->SafeInvoke(
        QStringLiteral("AsString"), InvokeKind::Get, {});
    EXPECT_TRUE(read.failed);
    EXPECT_TRUE(read.message.contains(QStringLiteral("no longer exists")));
}

TEST_F(ScriptQuery, RuleScriptWalksTheRowsThroughVrnDB)
{
    scripting::ScriptEngine engine;
    const auto console = std::make_shared<Console>();
    engine.AddObject(QStringLiteral("Console"), console, false);
    engine.AddObject(QStringLiteral("VrnDB"), query, false);
    // EOF is tested before each step, so an empty table would count 0. On Error Resume Next comes
    // only before the last read: an earlier failure is not swallowed, and Err.Number can come only
    // from the closed field.
    engine.ExecuteStatement(QStringLiteral("VrnDB.SQL.Add \"SELECT CARI_KOD FROM CASABIT\"\n"
                                           "VrnDB.Open : n = 0\n"
                                           "Do Until VrnDB.EOF : n = n + 1 : VrnDB.Next : Loop\n"
                                           "Console.WriteLine n & \"|\" & VrnDB.Password & \"|\"\n"
                                           "Set f = VrnDB.Fields(0) : VrnDB.Close\n"
                                           "On Error Resume Next : x = f.AsString\n"
                                           "Console.WriteLine Err.Number <> 0"));
    // Three rows would give "3||", with the empty password between the bars. value() returns an
    // empty text for a missing line, so a silent script fails the comparison and does not read
    // past the list.
    EXPECT_EQ(console->lines.value(0),
              Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT COUNT(*) FROM CASABIT")) + QStringLiteral("||"));
    EXPECT_EQ(console->lines.value(1), QStringLiteral("True"));
}

TEST_F(ScriptQuery, AScriptReachesAFormsOwnQueryThroughTheLookup)
{
    // Declared first, so the proxy classes stay registered until the engine and the form are gone.
    const scripting_test::ProxyClasses proxies;
    QWidget form;
    form.setObjectName(QStringLiteral("frmCari"));
    // The form is passed as parent, but the unique_ptr lets the test end the query while the form
    // lives on.
    auto own = std::make_unique<data::TXQuery>(&form);
    own->Name = QStringLiteral("qryCari");
    own->RecSQL(QStringLiteral("SELECT CARI_KOD FROM CASABIT ORDER BY CARI_KOD"));

    scripting::ScriptEngine engine;
    const auto console = std::make_shared<Console>();
    engine.AddObject(QStringLiteral("Console"), console, false);
    engine.AddObject(QStringLiteral("Form"), scripting::ComponentDispatch(&form), false);
    engine.ExecuteStatement(QStringLiteral("Set queries = Form.ComponentList(\"TXQuery\")\n"
                                           "Set q = queries.Items(0)\n"
                                           "Console.WriteLine queries.Count & \" \" & q.Fields(0).AsString"));
    // The whole list is compared, so a second line written by the script would fail as well.
    EXPECT_EQ(console->lines,
              QStringList{QStringLiteral("1 ") +
                          Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT MIN(CARI_KOD) FROM CASABIT"))});
    // Releasing the script's object leaves the form's query open; the query gone, so is the component.
    engine.Reset();
    EXPECT_TRUE(own->Active());
    own.reset();
    EXPECT_EQ(scripting::ComponentDispatch(&form)->Get(QStringLiteral("ComponentCount")).ToInt(), 0);
}

// A query that tells when it goes.
class WatchedQuery : public data::TXQuery {
public:
    explicit WatchedQuery(bool& gone) : gone_(gone) {}
    ~WatchedQuery() override { gone_ = true; }

private:
    // Lies outside the query, because nothing inside it can be read after its destructor; the flag
    // must outlive the query.
    bool& gone_;
};

TEST(ScriptQueryLife, FreesOnlyTheQueryItWasGivenToFree)
{
    bool keptGone = false;
    bool freedGone = false;
    auto* kept = new WatchedQuery(keptGone);
    // The temporary pointer is the only holder, so reset() destroys the wrapper at once. The
    // second argument decides whether its query goes with it.
    std::make_shared<TVrnIntXQuery>(kept, false).reset();
    std::make_shared<TVrnIntXQuery>(new WatchedQuery(freedGone), true).reset();
    EXPECT_FALSE(keptGone);
    EXPECT_TRUE(freedGone);
    kept->Close(); // still usable: its close no longer reaches the gone object's fields
    // The wrapper left this query to its maker, so the test frees it, after keptGone has been
    // checked.
    delete kept;
}

} // namespace
