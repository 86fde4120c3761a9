/*
 * Runs scripts through ScriptEngine and compares what they write, the errors they raise and what
 * the host gets back. Scripts reach the host through two objects, a console that gathers lines and
 * a policy result with an indexed property, which Fixture registers under the names the scripts
 * use. The two table-driven tests build a new Fixture for each row, so no variable, setting or
 * line passes from one script to the next. The other tests mostly run several scripts on one
 * engine, where lines and state build up and later checks depend on the earlier runs.
 */
#include "scripting/script_engine.h"

#include "support/qt_printers.h"
#include <gtest/gtest.h>

using namespace scripting;
using platform::Variant;

namespace {

// Collects what a script writes, each line as CStr gives it.
class Console : public platform::DispatchObject {
public:
    void WriteLine(const Variant& value) { lines << Value::FromVariant(value).ToString(); }
    const platform::MemberTable& DispatchMembers() const override
    {
        // The table is static, so it is built on the first call and then shared by all consoles.
        static const platform::Members<Console> members{"Console",
                                                        {platform::Method("WriteLine", &Console::WriteLine)}};
        return members;
    }
    QStringList lines;
};

// A policy result with an indexed property of six rates, and a member taking a whole number.
class PolicyResult : public platform::DispatchObject {
public:
    // Script indices run from 1 to 6 while the array starts at 0. Both accessors go through
    // Checked, which refuses a bad index with its own message before the array is touched.
    double Rate(int index) const { return rates.at(Checked(index)); }
    void SetRate(int index, double value) { rates.at(Checked(index)) = value; }
    // The int parameter makes the call convert its argument: 7.6 from a script arrives as 8 and
    // gives 16.
    int Twice(int value) const { return value * 2; }
    const platform::MemberTable& DispatchMembers() const override
    {
        // The class name given here is what a script sees in Err.Source when a member throws.
        static const platform::Members<PolicyResult> members{
            "TSonucDetay",
            {platform::Property("IskOranlari", &PolicyResult::Rate, &PolicyResult::SetRate),
             platform::Method("Twice", &PolicyResult::Twice)}};
        return members;
    }
    std::array<double, 6> rates{};

private:
    // Turns 1 to 6 into 0 to 5; 0 and 7 throw. The text thrown here reaches the script as
    // Err.Description and the host as the error's description.
    static std::size_t Checked(int index)
    {
        if (index < 1 || index > 6)
            throw platform::Exception(QStringLiteral("Rate index out of bounds (%1)").arg(index));
        return static_cast<std::size_t>(index - 1);
    }
};

// Keeps its own pointers to both host objects, so a test can look at the written lines and the
// stored rates directly after a run.
struct Fixture {
    Fixture()
    {
        // The constructor body runs after all members are initialised, so console and policy exist
        // here although they are declared after the engine. The false keeps their members from
        // becoming global names: scripts must write Console.WriteLine.
        engine.AddObject(QStringLiteral("Console"), console, false);
        engine.AddObject(QStringLiteral("SonucDetay"), policy, false);
    }
    // Returns everything written since the fixture was made, not just by this script. A test that
    // calls it twice has to skip the earlier lines itself.
    QString Run(const QString& script)
    {
        engine.ExecuteStatement(script);
        return console->lines.join(QLatin1Char('|'));
    }
    ScriptEngine engine;
    std::shared_ptr<Console> console = std::make_shared<Console>();
    std::shared_ptr<PolicyResult> policy = std::make_shared<PolicyResult>();
};

struct Case {
    // Read as UTF-8, since some scripts hold Turkish letters. Statements are parted by line breaks
    // or colons.
    const char* script;
    const char* output;
};

// Scripts and what they write, in Turkish settings; "|" parts lines.
const Case languageCases[] = {
    {"Dim Toplam ' t\nDo\ntoplam = toplam + _\n1 : Rem x\nLoop Until toplam = 3\nConsole.WriteLine TOPLAM", "3"},
    {"Dim a() : ReDim a(1) : a(1) = \"b\" : ReDim Preserve a(3) : Console.WriteLine UBound(a) & a(1)", "3b"},
    {"Select Case 2\nCase 1\nr = 1\nCase 2, 3\nr = 2\nEnd Select\nConsole.WriteLine r", "2"},
    {"For i = 10 To 1 Step -4 : s = s & i & \";\" : Next : For Each w In Split(\"x,y\", \",\") : s = s & w : Next : "
     "Console.WriteLine s",
     "10;6;2;xy"},
    {"Sub Inc(a) : a = a + 1 : End Sub\nx = 1 : Inc x : Call Inc(x) : Inc (x) : Console.WriteLine x", "3"},
    {"On Error Resume Next\nx = 1 / 0\nConsole.WriteLine Err.Number\nWith Err\n.Raise 1000, \"s\", \"d\"\n"
     "Console.WriteLine .Number & .Source & .Description\nEnd With",
     "11|1000sd"},
    {"Execute \"Function Sq(v) : Sq = v * v : End Function\"\nConsole.WriteLine Eval(\"Sq(4) + 1\")", "17"},
    {"Dim e : Set o = Nothing\nConsole.WriteLine CInt(IsEmpty(e)) & CInt(IsNull(e)) & CInt(o Is Nothing) & (\"A\" & Null)",
     "-10-1A"},
    {"Console.WriteLine CInt(2.5) & CInt(3.5) & \" \" & Round(0.125, 2) & \" \" & FormatNumber(1234.5, 2) & \" \" & 1.5",
     "24 0,12 1.234,50 1,5"},
    {"d = #2026-12-31#\nConsole.WriteLine Year(d + 1) & \" \" & Weekday(d) & \" \" & DateDiff(\"m\", #1/15/2026#, d) & "
     "\" \" & Month(CDate(\"01.02.2026\"))",
     "2027 5 11 2"},
    {"Class C\nPrivate v\nProperty Let X(a) : v = a : End Property\nProperty Get X : X = v * 2 : End Property\n"
     "End Class\nSet c = New C : c.X = 4 : Console.WriteLine c.X",
     "8"},
    // Precedence: unary minus above ^, \\ below * and Mod below \\ but above +, comparison below &, Not below
    // comparison.
    {"Console.WriteLine -2 ^ 2 & \" \" & 7 Mod 4 + 1 & \" \" & 2 + 3 * 4 & \" \" & (Not 1 = 2) & \" \" & 7 \\ 2 * 2",
     "4 4 14 True 1"},
    // Null propagates through arithmetic and comparison, not through &; True is -1.
    {"Console.WriteLine IsNull(Null + 1) & IsNull(Null = Null) & (Null & \"x\") & CInt(True) & (True + True)",
     "TrueTruex-1-2"},
    {"Console.WriteLine (False And Null) & \" \" & IsNull(True And Null) & \" \" & (True Or Null)", "False True True"},
    // Whole numbers widen rather than overflow; & concatenates numbers as texts.
    {"Console.WriteLine TypeName(32767 + 1) & TypeName(2147483647 + 1) & TypeName(1 / 1) & TypeName(&HFF)",
     "LongDoubleDoubleInteger"},
    {"Console.WriteLine 1 + \"2\" & \"1\" + \"2\" & 1 & 2", "31212"},
    // ByVal, ByRef and functions as values.
    {"Function F(ByVal a, b) : a = a + 1 : b = b + 1 : F = a + b : End Function\nx = 1 : y = 1\n"
     "Console.WriteLine F(x, y) & x & y",
     "412"},
    // Arrays of several dimensions; assignment copies an array.
    {"Dim m(2, 3) : m(2, 3) = 5 : n = m : n(2, 3) = 6 : Console.WriteLine m(2, 3) & n(2, 3) & UBound(m, 2)", "563"},
    {"Dim a(2) : a(0) = 1 : Erase a : Console.WriteLine IsEmpty(a(0)) & UBound(a)", "True2"},
    // Block and one-line If, ElseIf, Exit, While.
    {"If 1 > 2 Then x = 1 Else x = 2\nIf x = 1 Then\ny = \"a\"\nElseIf x = 2 Then\ny = \"b\"\nElse\ny = \"c\"\nEnd If\n"
     "Console.WriteLine x & y",
     "2b"},
    {"Do While True : n = n + 1 : If n = 4 Then Exit Do\nLoop\nWhile n < 9 : n = n + 2 : Wend\nConsole.WriteLine n",
     "10"},
    {"Function G() : For i = 1 To 10 : If i = 3 Then Exit Function\nG = i : Next : End Function\nConsole.WriteLine G()",
     "2"},
    // Classes: fields, methods, Me, Default, Initialize.
    {"Class K\nPublic Name\nPrivate Sub Class_Initialize : Name = \"k\" : End Sub\n"
     "Public Default Function Shout(t) : Shout = UCase(t) & Me.Name : End Function\nEnd Class\n"
     "Set k = New K : Console.WriteLine k(\"a\") & k.Shout(\"b\")",
     "AkBk"},
    // An indexed put through With; Execute runs in the procedure's own scope.
    {"With SonucDetay : .IskOranlari(2) = 7 : Console.WriteLine .IskOranlari(2) * 2 : End With", "14"},
    {"Sub P : Dim v : Execute \"v = 5\" : Console.WriteLine v & IsEmpty(Eval(\"w\")) : End Sub\nP : Console.WriteLine IsEmpty(v)",
     "5True|True"},
    // Option Explicit with Dim and Const.
    {"Option Explicit\nDim a : Const B = 4 : a = B * 2 : Console.WriteLine a", "8"},
    // Texts.
    {"Console.WriteLine Mid(\"abcdef\", 2, 3) & InStr(\"abc\", \"c\") & Replace(\"aXbX\", \"X\", \"-\") & "
     "Join(Array(1, 2), \"+\") & LCase(\"ŞI\") & Len(Space(3)) & Trim(\"  t \") & StrComp(\"a\", \"B\", 1)",
     "bcd3a-b-1+2şi3t-1"},
    // Number and date texts follow the session.
    {"Console.WriteLine CStr(0.5) & \" \" & CDbl(\"2,25\") * 2 & \" \" & #12/31/2026# & \" \" & "
     "DateAdd(\"m\", 2, #12/31/2026#)",
     "0,5 4,5 31.12.2026 28.02.2027"},
    {"Console.WriteLine FormatNumber(-0.5, 0) & \" \" & FormatPercent(0.125, 1) & \" \" & Hex(255) & \" \" & Fix(-2.5) & Int(-2.5)",
     "0 12,5% FF -2-3"},
};

// Some results are easy to misread. Inc x and Call Inc(x) change x, but Inc (x) passes only a
// value, so x ends at 3 and not 4. Halves round to the even neighbour: CInt(2.5) is 2, CInt(3.5)
// is 4 and Round(0.125, 2) is 0,12. LCase turns "ŞI" into "şi" with a dotted i, even in Turkish
// settings.
TEST(Interpreter, ScriptsWriteWhatTheLanguageSays)
{
    for (const auto& test : languageCases) {
        Fixture fixture;
        try {
            EXPECT_EQ(fixture.Run(QString::fromUtf8(test.script)), QString::fromUtf8(test.output)) << test.script;
        } catch (const EScriptError& error) {
            ADD_FAILURE() << test.script << "\n-> error " << error.Error().number << " at " << error.Error().line << ":"
                          << error.Error().column << ": " << error.Message().toStdString();
        }
    }
}

struct ErrorCase {
    const char* script;
    int number;
    // Counted from 1, as is the column.
    int line;
    // A run-time error points at the start of its statement: in "x = 1 : Set n = Nothing : y =
    // n.Foo" the third statement begins at column 27. A compile error points at the place that
    // cannot be read: "  y = 2 +" has 9 characters, and the missing operand is reported at column
    // 10.
    int column;
};

// Compile and run-time errors: number, line and column of the failing statement.
const ErrorCase errorCases[] = {
    {"Option Explicit\nx = 1", 500, 2, 1},
    {"Set x = CreateObject(\"A.B\")", 429, 1, 1},
    {"x = 1\n  y = 2 +", 1023, 2, 10},
    {"If x Then\ny = 1", 1014, 2, 6},
    {"x = \"abc", 1033, 1, 5},
    {"Sub S\nx = 1\nEnd Function", 1024, 3, 1},
    {"a = Array(1)\nb = a(3)", 9, 2, 1},
    {"Sub S(a) : End Sub\nS 1, 2", 450, 2, 1},
    {"x = 1 : Set n = Nothing : y = n.Foo", 91, 1, 27},
    {"Class A : End Class\nSet o = New A : o.Missing", 438, 2, 17},
    {"x = Left(\"a\", -1)", 5, 1, 1},
    {"Dim a(1) : ReDim a(2)", 10, 1, 12},
    {"x = 1 ? 2", 1032, 1, 7},
    {"For Each o In SonucDetay : Next", 451, 1, 1},
};

TEST(Interpreter, ErrorsCarryNumberLineAndColumn)
{
    for (const auto& test : errorCases) {
        Fixture fixture;
        try {
            // Both compile and run-time errors leave Run as EScriptError, so reaching the next
            // line means the script was wrongly accepted.
            fixture.Run(QString::fromUtf8(test.script));
            ADD_FAILURE() << test.script << " ran";
        } catch (const EScriptError& error) {
            EXPECT_EQ(error.Error().number, test.number) << test.script << ": " << error.Message().toStdString();
            EXPECT_EQ(error.Error().line, test.line) << test.script;
            EXPECT_EQ(error.Error().column, test.column) << test.script;
            // The wording is left open; there only has to be some.
            EXPECT_FALSE(error.Message().isEmpty());
        }
    }
}

TEST(Interpreter, LateBoundPutsConvertsArgumentsAndReportsMemberErrors)
{
    Fixture fixture;
    // The loop writes 1.5 to 9 through script indices 1 to 6, which land in rates[0] to rates[5].
    // The 7.6 is rounded to 8 before it is doubled, and the rate comes back as a Double.
    fixture.Run(QStringLiteral("For i = 1 To 6 : SonucDetay.IskOranlari(i) = i * 1.5 : Next\n"
                               "Console.WriteLine SonucDetay.Twice(7.6) & TypeName(SonucDetay.IskOranlari(2))"));
    EXPECT_EQ(fixture.policy->rates[0], 1.5);
    EXPECT_EQ(fixture.policy->rates[5], 9.0);
    EXPECT_EQ(fixture.console->lines, QStringList{QStringLiteral("16Double")});

    // The exception thrown by the C++ member becomes an ordinary script error that Resume Next can
    // step over. On Error GoTo 0 then clears Err, hence the 0, and ends the handling so that the
    // next run fails openly.
    fixture.Run(QStringLiteral("On Error Resume Next\nSonucDetay.IskOranlari(7) = 1\n"
                               "Console.WriteLine Err.Description & \"/\" & Err.Source\nOn Error GoTo 0\n"
                               "Console.WriteLine Err.Number"));
    // The first line is left over from the run before, on the same console.
    EXPECT_EQ(fixture.console->lines.mid(1),
              (QStringList{QStringLiteral("Rate index out of bounds (7)/TSonucDetay"), QStringLiteral("0")}));

    try {
        fixture.Run(QStringLiteral("x = 1\nSonucDetay.IskOranlari(0) = 2"));
        ADD_FAILURE() << "the member's error was lost";
    } catch (const EScriptError& error) {
        EXPECT_EQ(error.Error().description, QStringLiteral("Rate index out of bounds (0)"));
        // The position is that of the script statement that called the member, here the second
        // line.
        EXPECT_EQ(error.Error().line, 2);
    }
}

TEST(Interpreter, OnErrorHoldsPerProcedure)
{
    Fixture fixture;
    // Quiet handles its own error, so the caller goes on as if nothing had happened. Loud has no
    // handler: the error ends it before its WriteLine, and the caller's Resume Next continues
    // after the call with Err still at 11.
    fixture.Run(QStringLiteral("Sub Quiet : On Error Resume Next : x = 1 / 0 : End Sub\n"
                               "Sub Loud : x = 1 / 0 : Console.WriteLine \"not here\" : End Sub\n"
                               "Quiet : Console.WriteLine \"after quiet\"\n"
                               "On Error Resume Next : Loud : Console.WriteLine \"after loud \" & Err.Number"));
    EXPECT_EQ(fixture.console->lines, (QStringList{QStringLiteral("after quiet"), QStringLiteral("after loud 11")}));
}

TEST(Interpreter, ClassTerminateRunsWhenTheLastReferenceGoes)
{
    Fixture fixture;
    // a and b share one object, so clearing a ends nothing and "still" comes first. Clearing b
    // runs Class_Terminate at once, before "gone" is written. The object in Local goes when the
    // procedure returns and its variable c with it.
    fixture.Run(QStringLiteral("Class T\nPublic Tag\nSub Class_Terminate : Console.WriteLine \"bye \" & Tag : End Sub\n"
                               "End Class\nSet a = New T : a.Tag = 1 : Set b = a : Set a = Nothing\n"
                               "Console.WriteLine \"still\" : Set b = Nothing : Console.WriteLine \"gone\"\n"
                               "Sub Local : Dim c : Set c = New T : c.Tag = 2 : End Sub\nLocal"));
    EXPECT_EQ(fixture.console->lines, (QStringList{QStringLiteral("still"), QStringLiteral("bye 1"),
                                                   QStringLiteral("gone"), QStringLiteral("bye 2")}));
}

TEST(Interpreter, HostEvaluatesAddsObjectsAndCallsCode)
{
    Fixture fixture;
    auto& engine = fixture.engine;
    EXPECT_EQ(engine.Language(), QStringLiteral("VBS"));
    EXPECT_EQ(engine.TimeOut(), -1);
    EXPECT_EQ(engine.Eval(QStringLiteral("IsObject(Console)")), Variant(true));
    engine.AddCode(QStringLiteral("Function F(x) : F = x * 2 : End Function"));
    // A function added as code can be called from the host by name, like a member of any other
    // script object.
    EXPECT_EQ(engine.CodeObject()->Call(QStringLiteral("F"), {Variant(21)}), Variant(42LL));
    // EvalValue keeps the script's own type, so the type name can be asked for here.
    EXPECT_EQ(engine.EvalValue(QStringLiteral("7.6 + 0")).TypeName(), QStringLiteral("Double"));

    // Members of an object added with its members become global names.
    engine.AddObject(QStringLiteral("Policy"), fixture.policy, true);
    engine.ExecuteStatement(QStringLiteral("IskOranlari(3) = 4.5 : Console.WriteLine Twice(2) & IskOranlari(3)"));
    // Twice(2) gives 4 and the rate is written as 4,5 with a decimal comma; joined they read
    // "44,5".
    EXPECT_EQ(fixture.console->lines.last(), QStringLiteral("44,5"));

    try {
        engine.Eval(QStringLiteral("1 +"));
        ADD_FAILURE() << "an incomplete expression evaluated";
    } catch (const EScriptError& error) {
        EXPECT_EQ(error.Error().number, 1023);
        EXPECT_EQ(error.Error().line, 1);
        // The engine keeps the error after throwing it, so a host can also ask for it later.
        EXPECT_EQ(engine.Error().number, 1023);
    }

    engine.Reset();
    EXPECT_THROW(engine.ExecuteStatement(QStringLiteral("Option Explicit\nx = Console")), EScriptError);
    EXPECT_THROW(engine.SetLanguage(QStringLiteral("JScript")), EScriptError);
}

TEST(Interpreter, TimeOutStopsAnEndlessLoopAndTheEngineGoesOn)
{
    ScriptEngine engine;
    engine.SetTimeOut(200);
    try {
        // The loop has no body, so the time limit has to take effect even where no statement runs
        // between two rounds.
        engine.ExecuteStatement(QStringLiteral("Do : Loop"));
        ADD_FAILURE() << "the loop ended";
    } catch (const EScriptError& error) {
        EXPECT_EQ(error.Error().number, 4096);
    }
    try {
        // Each division error is stepped over and the loop continues, but the time-out is not an
        // error that Resume Next may handle: it must still reach the host as 4096.
        engine.ExecuteStatement(QStringLiteral("On Error Resume Next\nDo : x = 1 / 0 : Loop"));
        ADD_FAILURE() << "Resume Next swallowed the time-out";
    } catch (const EScriptError& error) {
        EXPECT_EQ(error.Error().number, 4096);
    }
    // Two stopped runs leave the engine usable, and the time they spent does not count against
    // this one.
    EXPECT_EQ(engine.Eval(QStringLiteral("1+1")), Variant(2LL));
}

} // namespace
