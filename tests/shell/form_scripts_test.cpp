// Scripts on the module's windows: the run-time engine a form keeps for its life, the code window that Ctrl+J opens
// over it, and the members of the script library that the script editor of program 20 offers while the user writes.
#include "shell/module_test_support.h"

#include "core/family_entries.h"
#include "core/helper_library.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "family/code_window.h"
#include "family/script_library.h"
#include "forms/script_editor.h"
#include "forms/script_library.h"
#include "platform/library.h"
#include "scripting/wrapper_support.h"
#include "support/qt_printers.h"
#include "transfer/base/parameters_form.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <optional>

namespace {

using namespace shell_test;

// Saves the window as a picture when the environment names a folder, for a look at it.
void Grab(QWidget& window, const QString& name)
{
    // An unset or empty variable skips the picture, so ordinary runs write nothing. The result of
    // the save is ignored, so a picture that can't be written doesn't fail the test.
    if (const QString folder = qEnvironmentVariable("PALSO_GRAB_FOLDER"); !folder.isEmpty())
        window.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Logs in before each test and owns the forms the test opens. A test may delete a form early,
// because the list holds guarded pointers that turn null when their form dies.
class FormScripts : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        LogIn();
    }
    void TearDown() override
    {
        // For a form the test has already deleted, the pointer is null and the delete does
        // nothing. The remaining forms go before the base fixture tears down what they were opened
        // under.
        for (const QPointer<ProgramForm>& form : opened)
            delete form.data();
        ModuleFixture::TearDown();
    }
    ProgramForm* OpenForm(bool scriptSystem)
    {
        // The flag is set before the form is created because the form's engine depends on it: with
        // false, the form's engine number is 0. The setting stays on the session until the next
        // call changes it.
        core::CurrentSession()->SetScriptSystemEnabled(scriptSystem);
        auto* form = forms::TBasisVrnForm::Create<ProgramForm>(nullptr, 24, 1);
        form->show();
        // Keyboard focus needs an active window, and the tests send their Ctrl+J to the code field
        // focused here.
        QApplication::setActiveWindow(form);
        form->code->setFocus();
        opened.emplace_back(form);
        return form;
    }
    // Calls the library's removal entry directly by number, without going through a form, so that
    // a test can pass numbers no form owns.
    static void RemoveEngine(std::int32_t number)
    {
        platform::LoadLibrary(core::VrnScriptLibrary)
            ->Call(core::RemoveRunTimeScriptEngineEntry, core::GetDataGlobal(), number);
    }

    scripting_test::ProxyClasses proxies;
    std::vector<QPointer<ProgramForm>> opened;
};

TEST_F(FormScripts, AFormWithScriptsKeepsItsEngineForItsLife)
{
    ProgramForm* first = OpenForm(true);
    ProgramForm* second = OpenForm(true);
    const std::int32_t engine = first->ScriptEngineId();
    // Engine numbers are positive, and 0 stands for no engine.
    EXPECT_GT(engine, 0);
    EXPECT_GT(second->ScriptEngineId(), 0);
    EXPECT_NE(second->ScriptEngineId(), engine);
    ASSERT_TRUE(family::RunTimeScriptEngine(engine));
    // The script reaches its own form under the name Form, which ties this engine to this form.
    EXPECT_EQ(family::RunTimeScriptEngine(engine)->Eval(QStringLiteral("Form.Name")).ToString(),
              QStringLiteral("ProgramForm"));
    EXPECT_TRUE(family::RunTimeScriptEngine(engine)->Eval(QStringLiteral("IsObject(VorelkCore)")).ToBool());

    // A number that names no engine detaches nothing.
    RemoveEngine(engine + second->ScriptEngineId() + 1000);
    RemoveEngine(0);
    // Both numbers are positive, so the sum used above is greater than either: engines 1 and 2
    // would give 1003. Neither removal may touch a live engine.
    EXPECT_TRUE(family::RunTimeScriptEngine(engine));
    EXPECT_TRUE(family::RunTimeScriptEngine(second->ScriptEngineId()));

    // Deleting the form must end its engine and leave the other form's running.
    delete first;
    EXPECT_FALSE(family::RunTimeScriptEngine(engine));
    EXPECT_TRUE(family::RunTimeScriptEngine(second->ScriptEngineId()));

    // The script library has no designer: its system command stays disabled.
    second->BuildSystemMenu();
    // The actions are read only after the menu has been built. The command is then found by the
    // number in its data, so its position and caption don't matter.
    const QList<QAction*> commands = second->SystemMenu()->actions();
    const auto designer = std::find_if(commands.begin(), commands.end(),
                                       [](const QAction* command) { return command->data().toInt() == 1077; });
    // The search gives the end iterator when nothing matches, so this must stop the test before
    // the iterator is dereferenced.
    ASSERT_NE(designer, commands.end());
    EXPECT_FALSE((*designer)->isEnabled());

    // Without the session's script system a form runs no engine.
    EXPECT_EQ(OpenForm(false)->ScriptEngineId(), 0);
}

TEST_F(FormScripts, CtrlJRunsTheCodeWindowsTextInTheFormsEngineOrItsOwn)
{
    for (const bool scriptSystem : {true, false}) {
        SCOPED_TRACE(scriptSystem);
        ProgramForm* form = OpenForm(scriptSystem);
        QTest::keyClick(form->code, Qt::Key_J, Qt::ControlModifier);
        family::CodeWindow* window = family::FindCodeWindow(*form);
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        window->Editor()->SetSourceCode(QStringLiteral("n = 6\nConsole.WriteLine Form.Name"));
        QTest::mouseClick(window->RunButton(), Qt::LeftButton);
        EXPECT_EQ(window->Output()->toPlainText(), QStringLiteral("ProgramForm"));
        // What one run leaves, the next one sees; in the form's own engine too.
        window->Editor()->SetSourceCode(QStringLiteral("Console.WriteLine n * 7"));
        // The variable n was set to 6 by the first run, so this prints 6 * 7 = 42. The output is
        // compared whole, which also shows that the second run's text replaces the first's.
        EXPECT_TRUE(window->Run());
        EXPECT_EQ(window->Output()->toPlainText(), QStringLiteral("42"));
        if (scriptSystem) {
            // Reading n through the form's engine number proves that the window ran its text there
            // and not in an engine of its own.
            EXPECT_EQ(family::RunTimeScriptEngine(form->ScriptEngineId())->Eval(QStringLiteral("n")).ToInt(), 6);
        }
        Grab(*window, QStringLiteral("code_window"));

        // Ctrl+J again brings the same window forward.
        QTest::keyClick(form->code, Qt::Key_J, Qt::ControlModifier);
        EXPECT_EQ(family::FindCodeWindow(*form), window);
        EXPECT_EQ(form->findChildren<family::CodeWindow*>().size(), 1);
        // The window is found among the form's children, so it dies with the form, and the next
        // round starts with no code window left over.
        delete form;
    }
}

TEST_F(FormScripts, AnErrorInTheCodeWindowIsShownAndTheCursorPutAtItsPlace)
{
    ProgramForm* form = OpenForm(true);
    QTest::keyClick(form->code, Qt::Key_J, Qt::ControlModifier);
    family::CodeWindow* window = family::FindCodeWindow(*form);
    ASSERT_TRUE(window);
    // The first line succeeds and prints 1. The second raises the error behind two spaces of
    // indentation, so that line and column can be told apart from the start of the text.
    window->Editor()->SetSourceCode(QStringLiteral("Console.WriteLine 1\n  Err.Raise 1000, \"s\", \"Kod patladı\""));
    EXPECT_FALSE(window->Run());
    const QString shown = window->Output()->toPlainText();
    // Output written before the error stays and comes ahead of the message.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("1\n"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Kod patladı"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("1000"))) << shown.toStdString();
    const QTextCursor cursor = window->Editor()->textCursor();
    // Blocks and positions count from zero: block 1 is the second line, and position 2 is the E of
    // Err after the two spaces.
    EXPECT_EQ(cursor.blockNumber(), 1);
    EXPECT_EQ(cursor.positionInBlock(), 2);
    Grab(*window, QStringLiteral("code_window_error"));
}

class ScriptEditorMembers : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        // The factory for program 20 is in place before the login and before any test runs the
        // program. It's optional so that it can be built here, after the base set-up.
        programForm.emplace(20, &transfer::Tpzvpar::Open);
        LogIn();
    }
    // Runs program 20 and returns its script editor, empty and focused. Returns null when no
    // visible form is found or the editor is still disabled after the click, so callers must
    // assert the result.
    forms::TKWTZXP* OpenParameters()
    {
        host->Run(20);
        // The form is looked up among the visible top-level windows by its type. With several
        // matches the last one wins.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<transfer::Tpzvpar*>(widget); found && found->isVisible())
                parameters = found;
        if (!parameters)
            return nullptr;
        QApplication::setActiveWindow(parameters);
        // The click lands 8 pixels in from the right edge and 8 down from the top: a width of 200
        // gives x = 192.
        QTest::mouseClick(parameters->Cbfirma(), Qt::LeftButton, {}, QPoint(parameters->Cbfirma()->width() - 8, 8));
        forms::TKWTZXP* editor = parameters->NscPalso();
        if (!editor->isEnabled())
            return nullptr;
        editor->Clear();
        editor->setFocus();
        return editor;
    }

    std::optional<shell::ScopedMenuFactory> programForm;
    transfer::Tpzvpar* parameters = nullptr;
};

TEST_F(ScriptEditorMembers, AfterAPointTheEditorListsTheMembersThatStartWithTheTypedText)
{
    forms::TKWTZXP* editor = OpenParameters();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->VorelkCore());

    // The root name is typed in lower case on purpose, since names are matched without regard to
    // case.
    QTest::keyClicks(editor, QStringLiteral("Set db = vorelkcore."));
    const QStringList root = editor->OfferedMembers();
    EXPECT_TRUE(root.contains(QStringLiteral("VrnLibDB"))) << root.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(root.contains(QStringLiteral("VrnLibSession")));
    Grab(*parameters, QStringLiteral("script_editor_members"));
    Grab(*editor->Completer()->popup(), QStringLiteral("script_editor_members_list"));
    QTest::keyClicks(editor, QStringLiteral("vRNlibd"));
    // The order ignores case too: "a" sorts before "b", so VrnLibDate comes first. By character
    // code the capital B would put VrnLibDB ahead.
    EXPECT_EQ(editor->OfferedMembers(), QStringList({"VrnLibDate", "VrnLibDB"}));
    QTest::keyClicks(editor, QStringLiteral("b"));
    EXPECT_EQ(editor->OfferedMembers(), QStringList{QStringLiteral("VrnLibDB")});
    // Choosing the member writes its own name over what was typed.
    QTest::keyClick(editor->Completer()->popup(), Qt::Key_Return);
    // Only the part after the point is replaced: "vRNlibdb" becomes VrnLibDB, while the root name
    // keeps the user's lower case.
    EXPECT_EQ(editor->SourceCode(), QStringLiteral("Set db = vorelkcore.VrnLibDB"));
    EXPECT_TRUE(editor->OfferedMembers().isEmpty());

    // Behind a root member without arguments that gives an object: that object's members.
    QTest::keyClicks(editor, QStringLiteral("."));
    const QStringList database = editor->OfferedMembers();
    EXPECT_FALSE(database.isEmpty());
    EXPECT_FALSE(database.contains(QStringLiteral("VrnLibDB")));

    // Ctrl+Space lists again for the name being written; a space ends the list.
    QTest::keyClick(editor->Completer()->popup(), Qt::Key_Escape);
    EXPECT_TRUE(editor->OfferedMembers().isEmpty());
    QTest::keyClicks(editor, QStringLiteral(" : x = VorelkCore.VrnLibSe"));
    // Typing has already opened the list, so it's closed first. What is listed next can then only
    // come from Ctrl+Space.
    QTest::keyClick(editor->Completer()->popup(), Qt::Key_Escape);
    QTest::keyClick(editor, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(editor->OfferedMembers(), QStringList{QStringLiteral("VrnLibSession")});
    QTest::keyClicks(editor, QStringLiteral(" "));
    EXPECT_TRUE(editor->OfferedMembers().isEmpty());
}

TEST_F(ScriptEditorMembers, ListsNothingForAnUnknownNameOrWithoutTheScriptLibrary)
{
    forms::TKWTZXP* editor = OpenParameters();
    ASSERT_TRUE(editor);
    // Each text ends in the point that would open a list. The second shows that VorelkCore counts
    // as the root only when no other name and point stand before it.
    for (const char* text : {"Unknown.", "x.VorelkCore.", "VorelkCore.VrnLibSMS.", "VorelkCore.Nothing."}) {
        editor->Clear();
        QTest::keyClicks(editor, QLatin1String(text));
        EXPECT_TRUE(editor->OfferedMembers().isEmpty()) << text;
    }

    // The call hands back the source installed so far. Only the construction of the bare editor
    // happens without one, and the source is restored at once so that later tests find it.
    forms::ScriptLibrarySource* installed = forms::SetScriptLibrary(nullptr);
    forms::TKWTZXP bare;
    forms::SetScriptLibrary(installed);
    bare.show();
    bare.setFocus();
    // The editor stays without a library even though the source is back by now.
    EXPECT_FALSE(bare.VorelkCore());
    QTest::keyClicks(&bare, QStringLiteral("VorelkCore."));
    QTest::keyClick(&bare, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(bare.OfferedMembers().isEmpty());
    // Ctrl+Space leaves the text as typed and adds no space, even with nothing to list.
    EXPECT_EQ(bare.SourceCode(), QStringLiteral("VorelkCore."));
}

} // namespace
