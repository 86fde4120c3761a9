// The script host over the sample company: what a new host knows, the composed error of a statement or an
// expression, objects and code added by the caller, the time limit, queries through "VorelkCore" and "VrnDB", and
// the root object and its session object.
#include "scripting/core_library.h"
#include "scripting/core_script.h"
#include "scripting/script_query.h"
#include "transfer/company_fixture.h"

#include "core/debug_log.h"
#include "core/messages.h"
#include "core/process_parameters.h"
#include "core/session_binding.h"
#include "support/family_fakes.h"

#include <array>

namespace {

using platform::Variant;
using scripting::GetNewCoreScript;

// A policy result with six rates behind an indexed property.
class PolicyResult : public platform::DispatchObject {
public:
    // Scripts count the rates from 1, and Checked turns their index into a position in the array.
    double Rate(int index) const { return rates.at(Checked(index)); }
    void SetRate(int index, double value) { rates.at(Checked(index)) = value; }
    const platform::MemberTable& DispatchMembers() const override
    {
        // The table is built on the first call and shared by all objects of the class. It holds
        // pointers to members and no rates, so each object keeps its own values.
        static const platform::Members<PolicyResult> members{
            "TSonucDetay", {platform::Property("IskOranlari", &PolicyResult::Rate, &PolicyResult::SetRate)}};
        return members;
    }
    std::array<double, 6> rates{};

private:
    // Maps 1 to 6 onto 0 to 5. The range is checked before the cast, because an index of 0 would
    // turn into a huge unsigned number. The text of the exception reaches the script as the
    // error's description.
    static std::size_t Checked(int index)
    {
        if (index < 1 || index > 6)
            throw platform::Exception(QStringLiteral("İstenen Index değeri 1 6 arasında olmalı (%1)").arg(index));
        return static_cast<std::size_t>(index - 1);
    }
};

class CoreScript : public transfer_test::CompanyFixture {
protected:
    // The base sets up the company and the session first, since the host is made from the current
    // basis stack. Each test starts with a fresh host.
    void SetUp() override
    {
        CompanyFixture::SetUp();
        host = GetNewCoreScript(core::GetCurrentBasisStackGlobal());
    }
    void TearDown() override
    {
        // Released before the base tears down what the host was built on, the reverse of SetUp.
        host.reset();
        CompanyFixture::TearDown();
    }

    std::shared_ptr<scripting::ICoreScript> host;

    // The text the host raises for the script, empty when it ran.
    QString FailureOf(const std::function<void()>& call)
    {
        // Just the platform's exceptions are turned into text; another kind would leave this
        // function and fail the test.
        try {
            call();
        } catch (const platform::Exception& error) {
            return error.Message();
        }
        return {};
    }
    // The numbers are given as positive here and negated for the lookup, so Common(2504) fetches
    // message -2504.
    QString Common(int number) { return core::AktifMesajGetir(-number); }
};

TEST_F(CoreScript, ANewHostKnowsTheRootObjectAloneUntilReset)
{
    EXPECT_EQ(host->Get_Language(), QStringLiteral("VBS"));
    EXPECT_EQ(host->Get_TimeOut(), -1);
    EXPECT_TRUE(host->Eval(QStringLiteral("IsObject(VorelkCore)")).ToBool());
    // VBScript takes an undeclared name as a new variable without a value, so "Empty" means that
    // the host does not know the name.
    EXPECT_EQ(host->Eval(QStringLiteral("TypeName(AppGlobal)")).ToString(), QStringLiteral("Empty"));
    EXPECT_EQ(host->Eval(QStringLiteral("TypeName(InternalScriptControlInterface)")).ToString(),
              QStringLiteral("Empty"));
    EXPECT_FALSE(FailureOf([&] { host->Set_Language(QStringLiteral("JScript")); }).isEmpty());

    host->Reset();
    // Reset takes the root object away with the rest, so the name is an empty variable again and
    // reading a member through it fails.
    EXPECT_FALSE(host->Eval(QStringLiteral("IsObject(VorelkCore)")).ToBool());
    EXPECT_FALSE(FailureOf([&] { host->Eval(QStringLiteral("VorelkCore.VrnLibDB")); }).isEmpty());

    // Asked for, the engine's own face is there, and its errors are the engine's own texts.
    const auto withControl = GetNewCoreScript(core::GetCurrentBasisStackGlobal(), true);
    // The second argument, true, is what makes the engine's own object known to this host. G gives
    // 5, so G() + 1 is 6, and the same function is then reached through the Global module.
    withControl->ExecuteStatement(QStringLiteral("InternalScriptControlInterface.AddCode \"Function G : G = 5 : End "
                                                 "Function\""));
    EXPECT_EQ(withControl->Eval(QStringLiteral("InternalScriptControlInterface.Eval(\"G() + 1\")")).ToInt(), 6);
    EXPECT_EQ(withControl->Eval(QStringLiteral("InternalScriptControlInterface.Modules.Item(\"Global\").CodeObject.G"))
                  .ToInt(),
              5);
    // A statement run from inside a running one shares its variables, and the time limit of the outer call.
    withControl->ExecuteStatement(
        QStringLiteral("InternalScriptControlInterface.ExecuteStatement \"y = 5\" : z = y + 1"));
    // The inner statement set y to 5 and the outer one read it, which gives z = 6.
    EXPECT_EQ(withControl->Eval(QStringLiteral("z")).ToInt(), 6);
    withControl->Set_TimeOut(200);
    // The limit was set on the outer host, and the endless loop runs inside a nested statement: it
    // must still be stopped.
    const QString timedOut = FailureOf([&] {
        withControl->ExecuteStatement(QStringLiteral("InternalScriptControlInterface.ExecuteStatement \"Do : Loop\""));
    });
    EXPECT_TRUE(timedOut.contains(QStringLiteral("Script timed out"))) << timedOut.toStdString();
}

TEST_F(CoreScript, TheApplicationObjectComesFromTheScriptLibraryOfASessionThatRunsScripts)
{
    const auto appGlobal = std::make_shared<PolicyResult>();
    // Makes a new host on each call, so a change of the library or of the session's setting shows
    // in the next answer.
    const auto knowsAppGlobal = [&] {
        const auto withAppGlobal =
            std::make_shared<scripting::VorelkCoreScript>(core::GetCurrentBasisStackGlobal(), true);
        return withAppGlobal->Eval(QStringLiteral("IsObject(AppGlobal)")).ToBool();
    };
    platform::Library library(core::VrnScriptLibrary);
    testing_support::ScopedLibrary withoutEntry(library, core::HelperSlot::Script);
    session->SetScriptSystemEnabled(true);
    // Scripts are enabled, but the library lacks the entry point: the host is made without an
    // error and just does not know AppGlobal.
    EXPECT_FALSE(knowsAppGlobal());
    {
        // The entry is added before a second scope is opened on the library, so hosts made inside
        // this block can find it.
        library.Add(core::GetAppGlobalCodeObjectEntry,
                    [&] { return Variant(std::static_pointer_cast<platform::DispatchObject>(appGlobal)); });
        const testing_support::ScopedLibrary withEntry(library, core::HelperSlot::Script);
        EXPECT_TRUE(knowsAppGlobal());
        // The entry is still there, so the setting alone keeps the object away: both conditions
        // have to be met.
        session->SetScriptSystemEnabled(false);
        EXPECT_FALSE(knowsAppGlobal());
        session->SetScriptSystemEnabled(true);
    }
    // A library that cannot be loaded fails the host.
    platform::UnregisterLibrary(core::VrnScriptLibrary);
    // The slot is unloaded as well as the name unregistered, so the next host has to look for the
    // library again and cannot find it.
    core::UnloadHelperDLL(core::HelperSlot::Script);
    EXPECT_FALSE(FailureOf([&] { knowsAppGlobal(); }).isEmpty());
    session->SetScriptSystemEnabled(false);
}

TEST_F(CoreScript, AFailedExpressionOrStatementGivesOneComposedText)
{
    const QString failure = FailureOf([&] { host->Eval(QStringLiteral("1 +")); });
    const QString head = Common(2504) + QStringLiteral("\r\n");
    ASSERT_TRUE(failure.startsWith(head)) << failure.toStdString();
    // The expected text below is put together from the engine's own error object, so the test
    // fixes the layout and not the engine's wording.
    const auto error = host->Error().ToObject();
    EXPECT_EQ(error->Get(QStringLiteral("Line")).ToInt(), 1);
    const int column = error->Get(QStringLiteral("Column")).ToInt();
    const QString description = error->Get(QStringLiteral("Description")).ToString();
    // The parts follow each other on lines ended by CR LF: heading, description, number, line and
    // column, source, and the description once more. The line is a fixed 1 because the expression
    // has just one.
    EXPECT_EQ(failure, head + description + QStringLiteral("\r\n") + Common(2200) + QStringLiteral(" : ") +
                           error->Get(QStringLiteral("Number")).ToString() + QStringLiteral("\r\n") + Common(2064) +
                           QLatin1Char(' ') + Common(2065) + QStringLiteral(" : 1 ") + QString::number(column) +
                           QStringLiteral("\r\n") + Common(1739) + QStringLiteral(" : ") +
                           error->Get(QStringLiteral("Source")).ToString() + QStringLiteral("\r\n") + Common(201) +
                           QStringLiteral(" : ") + description);

    // A run-time error of the second line: its number and line in the text; AddCode keeps the engine's own text.
    const QString runtime = FailureOf([&] { host->ExecuteStatement(QStringLiteral("x = 1\ny = 1 / 0")); });
    // 11 is VBScript's number for a division by zero. The line break after it keeps longer numbers
    // such as 110 from matching.
    EXPECT_TRUE(runtime.contains(Common(2200) + QStringLiteral(" : 11\r\n"))) << runtime.toStdString();
    EXPECT_TRUE(runtime.contains(Common(2065) + QStringLiteral(" : 2 "))) << runtime.toStdString();
    // AddCode runs statements that stand outside a procedure, so the division fails at once, but
    // its error comes without the composed heading.
    const QString added = FailureOf([&] { host->AddCode(QStringLiteral("y = 1 / 0")); });
    EXPECT_FALSE(added.isEmpty());
    EXPECT_FALSE(added.startsWith(Common(2504)));
}

TEST_F(CoreScript, RecordsEveryStatementOnItsDebugChannel)
{
    // Static, so that the lambda below can use it without a capture. It keeps its content if the
    // test is repeated in one process, hence the clear.
    static QStringList lines;
    lines.clear();
    core::SetProcessParameters({QStringLiteral("DEBUG")});
    core::SetDebugOutput([](const QString& line) { lines << line; });
    // An empty statement is recorded as well, as a line with nothing after the colon.
    host->ExecuteStatement(QString());
    host->ExecuteStatement(QStringLiteral("x = 2"));
    // The output and the parameters belong to the whole process. They are reset before the first
    // check, because a failed ASSERT leaves the test at once and would keep the channel on for
    // later tests.
    core::SetDebugOutput(nullptr);
    core::SetProcessParameters({});
    ASSERT_EQ(lines.size(), 2);
    // Just the end of each line is compared, which leaves open what the channel writes in front.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("VRNSCRIPT : \r\n"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("VRNSCRIPT : x = 2\r\n"))) << lines[1].toStdString();
}

TEST_F(CoreScript, ReachesTheCallersObjectsAndCodeAndStopsAtItsTimeLimit)
{
    const auto policy = std::make_shared<PolicyResult>();
    host->Set_AllowUI(true);
    // The test keeps its own pointer to the object, so it can read in C++ what the script has
    // written.
    host->AddObject(QStringLiteral("SonucDetay"), policy, false);
    host->ExecuteStatement(QStringLiteral("For i = 1 To 6 : SonucDetay.IskOranlari(i) = i * 1.5 : Next"));
    // The script's indexes 1 to 6 fill the array from 0 to 5: 1 x 1.5 comes first and 6 x 1.5 = 9
    // last.
    EXPECT_EQ(policy->rates, (std::array<double, 6>{1.5, 3, 4.5, 6, 7.5, 9}));
    // Index 7 is refused by Checked, and its text must arrive as the description that closes the
    // composed error.
    const QString failure = FailureOf([&] { host->ExecuteStatement(QStringLiteral("SonucDetay.IskOranlari(7) = 1")); });
    EXPECT_TRUE(failure.endsWith(Common(201) + QStringLiteral(" : İstenen Index değeri 1 6 arasında olmalı (7)")))
        << failure.toStdString();

    host->AddCode(QStringLiteral("Function F(x) : F = x * 2 : End Function"));
    // A function added as code can be called from C++ through CodeObject: F(21) gives 42.
    EXPECT_EQ(host->CodeObject().ToObject()->Call(QStringLiteral("F"), {21}).ToInt(), 42);

    host->Set_TimeOut(200);
    EXPECT_EQ(host->Get_TimeOut(), 200);
    const QString timedOut = FailureOf([&] { host->ExecuteStatement(QStringLiteral("Do : Loop")); });
    EXPECT_TRUE(timedOut.contains(Common(2200) + QStringLiteral(" : 4096"))) << timedOut.toStdString();
    // The host is not spoiled by the timeout: it still works out an expression afterwards.
    EXPECT_EQ(host->Eval(QStringLiteral("1+1")).ToInt(), 2);
}

TEST_F(CoreScript, AScriptsMessageBoxIsTheFamilysAndAnswersWithTheButtonsOwnValues)
{
    using namespace core::MessageKind;
    // The answer is what the family's box returns and the result is the value VBScript expects
    // from the buttons asked for, so the two differ in several cases.
    struct Case {
        const char* call;
        int answer; // of the family's box
        int kind;
        int result;
    };
    // The same answer 7 becomes vbNo (7) for yes and no, vbCancel (2) where there is a cancel
    // button but no "no", and vbAbort (3) for abort, retry and ignore. A choice of buttons makes
    // the box a question; with OK alone the icon decides the kind, and without an icon it is
    // information.
    for (const Case& c :
         {Case{"MsgBox(\"m\", vbYesNo)", core::AnswerYes, Question, 6},
          Case{"MsgBox(\"m\", vbYesNoCancel)", 7, Question, 7},
          Case{"MsgBox(\"m\", vbOKCancel + vbQuestion)", core::AnswerYes, Question, 1},
          Case{"MsgBox(\"m\", vbOKCancel)", 7, Question, 2}, Case{"MsgBox(\"m\", vbRetryCancel)", 7, Question, 2},
          Case{"MsgBox(\"m\", vbAbortRetryIgnore)", 7, Question, 3}, Case{"MsgBox(\"m\", vbCritical)", 1, Error, 1},
          Case{"MsgBox(\"m\", vbExclamation)", 1, Warning, 1}, Case{"MsgBox(\"m\")", 1, Information, 1}}) {
        // Made anew for each case, so the list of boxes shown holds those of this case alone.
        const testing_support::MessageBox box(c.answer);
        EXPECT_EQ(host->Eval(QString::fromUtf8(c.call)).ToInt(), c.result) << c.call;
        ASSERT_EQ(box.Boxes().size(), 1u) << c.call;
        EXPECT_EQ(box.Boxes()[0].kind, c.kind) << c.call;
        EXPECT_EQ(box.Boxes()[0].text, QStringLiteral("m")) << c.call;
    }
    // The title stands before the text; without the user's interface nothing is shown and the answer is OK.
    const testing_support::MessageBox box(core::AnswerYes);
    host->Eval(QStringLiteral("MsgBox(\"m\", vbOKOnly, \"Başlık\")"));
    host->Set_AllowUI(false);
    // The answer is 1 although a yes/no box has no OK button. The check below finds just the first
    // text, so "n" was never shown.
    EXPECT_EQ(host->Eval(QStringLiteral("MsgBox(\"n\", vbYesNo)")).ToInt(), 1);
    EXPECT_EQ(box.Texts(), QStringList{QStringLiteral("Başlık: m")});
}

TEST_F(CoreScript, AScriptQueriesThroughTheRootObjectAndTheRuleQuery)
{
    // The expected values are read from the database past the scripts, so the test does not depend
    // on how many customers the sample has.
    const QString first = Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT MIN(CARI_KOD) FROM CASABIT"));
    const QString count = Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT COUNT(*) FROM CASABIT"));
    host->AddObject(QStringLiteral("VrnDB"), std::make_shared<scripting::TVrnIntXQuery>(nullptr), false);
    // Reads the same table in two ways: the root object's query takes its text as a whole through
    // SQLText, while the rule query collects lines with SQL.Add. The sort makes the first row the
    // smallest code, and the loop needs VrnDB.Next to reach the end.
    host->ExecuteStatement(QStringLiteral(R"vbs(
Set q = VorelkCore.VrnLibDB.GetNewQuery : q.SQLText = "SELECT CARI_KOD FROM CASABIT ORDER BY CARI_KOD" : q.Open
First = q.Fields(0).AsString
VrnDB.SQL.Add "SELECT CARI_KOD FROM CASABIT"
VrnDB.Open
n = 0
Do While Not VrnDB.EOF
    n = n + 1
    VrnDB.Next
Loop
Passwords = "[" & q.Password & "][" & VrnDB.Password & "]")vbs"));
    EXPECT_EQ(host->Eval(QStringLiteral("First")).ToString(), first);
    EXPECT_EQ(host->Eval(QStringLiteral("n")).ToString(), count);
    // Password reads back as an empty text on both queries.
    EXPECT_EQ(host->Eval(QStringLiteral("Passwords")).ToString(), QStringLiteral("[][]"));
}

TEST_F(CoreScript, TheRootObjectMakesANewObjectOnEveryRead)
{
    // Is compares identity, so two reads of one property give two objects, and a script that needs
    // to keep state must hold the object in a variable, as h does. The code added to h is found
    // there again, and h has a root object of its own.
    host->ExecuteStatement(QStringLiteral(R"vbs(
Set c = VorelkCore
Distinct = Not (c.VrnLibDB Is c.VrnLibDB) And Not (c.VrnLibSession Is c.VrnLibSession)
Set h = c.VrnLibScript
h.AddCode "Function F(x) : F = x * 2 : End Function"
Inner = h.CodeObject.F(21)
OwnRoot = h.Eval("IsObject(VorelkCore)") And Not (h.Eval("VorelkCore") Is c))vbs"));
    EXPECT_TRUE(host->Eval(QStringLiteral("Distinct")).ToBool());
    EXPECT_EQ(host->Eval(QStringLiteral("Inner")).ToInt(), 42);
    EXPECT_TRUE(host->Eval(QStringLiteral("OwnRoot")).ToBool());
    // A nested host's failure reaches the outer script as the member's text, which is composed once more.
    const QString nested = FailureOf([&] { host->ExecuteStatement(QStringLiteral("h.ExecuteStatement \"1 +\"")); });
    const QString head = Common(2504) + QStringLiteral("\r\n");
    // The heading stands twice: the inner host puts it into its text, which the outer host takes
    // as a description under its own heading.
    EXPECT_TRUE(nested.startsWith(head + head)) << nested.toStdString();
    EXPECT_TRUE(nested.contains(Common(1739) + QStringLiteral(" : ICoreScript\r\n"))) << nested.toStdString();
}

TEST_F(CoreScript, TheSessionObjectShowsTheSessionsSettings)
{
    struct Case {
        const char* expression;
        Variant expected;
    };
    session->SetVorelk_User_Name(QStringLiteral("AYŞE"));
    // 'E' is read by the script as true and 'H' as false.
    session->SetProje_Uygulamasi(QLatin1Char('E'));
    session->SetEPosta_Uygulamasi(QLatin1Char('H'));
    session->OnayliVer().SetMajor(9);
    session->OnayliVer().SetMinor(4);
    session->OnayliVer().SetRelease(17);
    // The variable stays in the host, so the expressions below all use this one session object.
    host->ExecuteStatement(QStringLiteral("Set s = VorelkCore.VrnLibSession"));
    // The version's parts come as 9, 4 and 17; the indexes 3 and -1 have none and give 0, which
    // joins up to 941700. Both sides are compared as text, so a number and its spelling count as
    // equal.
    for (const Case& c : std::initializer_list<Case>{
             {"s.VorelkUserName", QStringLiteral("AYŞE")},
             {"s.ProjeUygulamasiVar", true},
             {"s.EPostaSistemiVar", false},
             {"s.OnayliSurum(0) & s.OnayliSurum(1) & s.OnayliSurum(2) & s.OnayliSurum(3) & s.OnayliSurum(-1)",
              QStringLiteral("941700")},
             {"s.DBType", 0},
             {"s.SirketYili", static_cast<int>(session->SirketYili())},
             {"s.VorelkUserId", session->Vorelk_User()},
             {"s.SirketAdi", session->Sirk_Adi()},
             {"TypeName(s.GetBasisStackGlobalInterface)", QStringLiteral("IDataGlobal")},
         }) {
        EXPECT_EQ(host->Eval(QString::fromUtf8(c.expression)).ToString(), c.expected.ToString()) << c.expression;
    }
    session->SetDataBaseType(core::TDataBaseType::dtOracle);
    // The object was fetched before the change and still shows the new type, so it reads the
    // session at each call instead of keeping a copy.
    EXPECT_EQ(host->Eval(QStringLiteral("s.DBType")).ToInt(), 2);
    // Put back before the fixture tears down.
    session->SetDataBaseType(core::TDataBaseType::dtMsSQL);
}

} // namespace
