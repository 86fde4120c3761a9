// The script editor's find keys, and the wrappers that scripts get for a form's components.
#include "forms/component_wrappers.h"
#include "forms/script_editor.h"
#include "forms/string_grid.h"
#include "forms/vrn_edit.h"
#include "platform/dispatch.h"

#include "form_fixture.h"

#include <QKeyEvent>

using namespace forms;

namespace {

TEST(ScriptEditor, F3RepeatsTheSearchForwardsAndShiftF3Backwards)
{
    forms_test::FormFixture f;
    auto* editor = f.Add<TKWTZXP>(QStringLiteral("edtScript"));
    // The letter a stands once in each line, so the line number alone tells which match the cursor
    // is on.
    editor->SetSourceCode(QStringLiteral("a := 1;\nb := a;\nc := a;"));
    f.Show();
    editor->setFocus();
    ASSERT_TRUE(editor->FindText(QStringLiteral("a")));
    const auto line = [editor] { return editor->textCursor().blockNumber(); };
    EXPECT_EQ(line(), 0);
    QTest::keyClick(editor, Qt::Key_F3);
    EXPECT_EQ(line(), 1);
    QTest::keyClick(editor, Qt::Key_F3);
    EXPECT_EQ(line(), 2);
    QTest::keyClick(editor, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(line(), 1);
    EXPECT_FALSE(editor->FindText(QStringLiteral("zz")));
    EXPECT_EQ(line(), 1) << "a text found nowhere leaves the cursor";

    EXPECT_TRUE(editor->ReplaceText(QStringLiteral("c"), QStringLiteral("d")));
    EXPECT_EQ(editor->SourceCode(), QStringLiteral("a := 1;\nb := a;\nd := a;"));

    // Other function keys are the form's: the editor leaves them alone.
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // The event is built and sent by hand because the test needs to read its accepted flag
    // afterwards, which keyClick does not hand back.
    QApplication::sendEvent(editor, &f5);
    EXPECT_FALSE(f5.isAccepted());
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_TRUE(editor->hasFocus()) << "Tab stays in the editor";
}

// A wrapper without script members. Its name records which registration made it, and that is all
// the test compares.
class Wrapper : public platform::DispatchObject {
public:
    explicit Wrapper(QString name) : name(std::move(name)) {}
    const platform::MemberTable& DispatchMembers() const override
    {
        static const platform::MemberTable members(QStringLiteral("Wrapper"), {});
        return members;
    }
    QString name;
};

TEST(ComponentWrappers, ComeFromTheNearestClassWithARegisteredWrapper)
{
    // The factories keep the bare char pointer. That holds because it points to string literals,
    // which outlive the registry entries.
    for (const char* name : {"VrnPTCustomEdit", "VrnPTStrGrid", "VrnPTXGrid"})
        RegisterComponentWrapper(QLatin1String(name),
                                 [name](QObject&) { return std::make_shared<Wrapper>(QLatin1String(name)); });
    TVrnEdit edit;
    TStrGrid grid;
    QObject plain;
    // Gives an empty string both when there is no wrapper and when it is of another type, so the
    // plain object can be compared like the others.
    const auto wrapperOf = [](QObject& object) {
        const auto wrapper = std::dynamic_pointer_cast<Wrapper>(GetComponentDispatch(object));
        return wrapper ? wrapper->name : QString();
    };
    // Nothing is registered under the edit's own class name, so the lookup climbs to the base
    // class that has a wrapper.
    EXPECT_EQ(wrapperOf(edit), QStringLiteral("VrnPTCustomEdit"));
    EXPECT_EQ(wrapperOf(grid), QStringLiteral("VrnPTStrGrid"));
    EXPECT_EQ(wrapperOf(plain), QString());
    // This name does not follow from the class name as VrnPTStrGrid does from TStrGrid; the
    // mapping has to know it.
    EXPECT_EQ(WrapperClassName(QStringLiteral("TVorelkGrid")), QStringLiteral("VrnPTXGrid"));
    // The registry outlives the test, so entries left behind would answer in later tests too.
    for (const char* name : {"VrnPTCustomEdit", "VrnPTStrGrid", "VrnPTXGrid"})
        UnregisterComponentWrapper(QLatin1String(name));
}

} // namespace
