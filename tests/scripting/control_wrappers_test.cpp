// The script objects of components and controls, reached by late-bound calls as a script reaches them.
#include "data/automation_string_list.h"
#include "forms/application_info.h"
#include "forms/string_grid.h"
#include "forms/vrn_edit.h"
#include "platform/ui/control_properties.h"
#include "scripting/control_wrappers.h"

#include "forms/form_fixture.h"
#include "wrapper_support.h"

#include <QComboBox>
#include <QDial>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using platform::Variant;
using namespace scripting;
using scripting_test::FailureOf;
using scripting_test::Wrap;

namespace {

class ControlWrappers : public ::testing::Test {
protected:
    // Declared before the form fixture, so it is constructed first and destroyed last: the form
    // and its controls come and go while this object exists.
    scripting_test::ProxyClasses proxies;
    forms_test::FormFixture f;
};

TEST_F(ControlWrappers, EachObjectGetsTheWrapperOfItsNearestClass)
{
    auto* edit = f.Add<forms::TVrnEdit>(QStringLiteral("edtKod"));
    auto* label = f.Add<QLabel>(QStringLiteral("lblKod"));
    auto* button = f.Add<QPushButton>(QStringLiteral("btnKaydet"));
    auto* memo = f.Add<QPlainTextEdit>(QStringLiteral("mmoNot"));
    auto* combo = f.Add<QComboBox>(QStringLiteral("cmbTip"));
    QObject dataModule;
    forms::TApplicationInfo info;
    // A class without a wrapper of its own falls back to that of an ancestor. The push button is
    // served as a window control, the label as a plain control, a bare QObject as a component, and
    // the application object as the root IVrnTObject.
    const struct {
        QObject* object;
        const char* interfaceName;
    } cases[] = {
        {edit, "IVrnTCustomEdit"},       {label, "IVrnTControl"}, {button, "IVrnTWinControl"},
        {&f.form, "IVrnTWinControl"},    {memo, "IVrnTMemo"},     {combo, "IVrnTComboBox"},
        {&dataModule, "IVrnTComponent"}, {&info, "IVrnTObject"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Wrap(*c.object)->DispatchClassName(), QLatin1String(c.interfaceName))
            << c.object->metaObject()->className();
    // The wrapper is the general one, yet the object still reports its own class name to the
    // script.
    EXPECT_EQ(info.VrnCOMLayer()->Get(QStringLiteral("ObjClassName")).ToString(), QStringLiteral("TApplicationInfo"));
    EXPECT_EQ(ComponentDispatch(nullptr), nullptr) << "a missing object has no script object";

    // A wrapper answers for its own interface and its bases', and for no other.
    const auto wrapper = Wrap(*memo);
    // The list is the memo's whole chain, from its own interface down to IVrnTObject. The combo
    // box interface tested next hangs on another branch, so the memo must deny it.
    for (const QString& guid : {IVrnTMemoGuid, IVrnTCustomEditGuid, IVrnTWinControlGuid, IVrnTControlGuid,
                                IVrnTComponentGuid, IVrnTObjectGuid})
        EXPECT_TRUE(SupportsVrnInterface(*wrapper, guid)) << guid.toStdString();
    EXPECT_FALSE(SupportsVrnInterface(*wrapper, IVrnTComboBoxGuid));
    // A string list is a script object but not a component, and the query for the component
    // interface raises an error instead of giving back null.
    EXPECT_EQ(FailureOf([] { QueryVrnInterface(std::make_shared<data::TVrnStrings>(), IVrnTComponentGuid); }),
              InterfaceNotSupportedText);

    // A browser of another make gets the browser's wrapper, whose own members refuse it.
    platform::ui::RegisterControlClass({&QDial::staticMetaObject, {QStringLiteral("TWebBrowser")}, {}});
    // The dial was registered above under the class name TWebBrowser. The wrapper is chosen by
    // that name, but Navigate needs the real browser type, so the call fails with the typecast
    // text instead of reaching a wrong object.
    QDial otherBrowser;
    const auto browser = Wrap(otherBrowser);
    EXPECT_EQ(browser->DispatchClassName(), QStringLiteral("IVrnTWebBrowser"));
    EXPECT_EQ(FailureOf([&] { browser->Call(QStringLiteral("Navigate"), {QStringLiteral("about:blank")}); }),
              InvalidTypecastText);

    // Once the module is unloaded no proxy is registered.
    UnregisterProxyClasses();
    // The edit is alive and had a wrapper earlier in this test, so the null comes from the missing
    // registration alone.
    EXPECT_EQ(ComponentDispatch(edit), nullptr);
    // Restores the registration before the fixture is torn down.
    RegisterProxyClasses();
}

TEST_F(ControlWrappers, ReachTheLiveControlAndFailOnceItIsGone)
{
    auto* edit = f.Add<forms::TVrnEdit>(QStringLiteral("edtKod"));
    const auto first = Wrap(*edit);
    const auto second = Wrap(*edit);
    EXPECT_NE(first, second) << "every lookup makes a new script object";
    // What is written through one script object is read through the other: both work on the
    // control itself and neither keeps a copy of the text.
    first->Put(QStringLiteral("Text"), QStringLiteral("x"));
    EXPECT_EQ(edit->text(), QStringLiteral("x"));
    EXPECT_EQ(second->Get(QStringLiteral("Text")).ToString(), QStringLiteral("x"));
    EXPECT_EQ(FailureOf([&] { first->Get(QStringLiteral("PropertyValue"), {QStringLiteral("Nope")}); }),
              QStringLiteral("Property Nope does not exist"));
    EXPECT_EQ(first->Get(QStringLiteral("PropertyValue"), {QStringLiteral("Text")}).ToString(), QStringLiteral("x"));
    // The braces hold the index, here the property's name, and the last argument is the new value.
    first->Put(QStringLiteral("PropertyValue"), {QStringLiteral("Enabled")}, false);
    EXPECT_FALSE(edit->isEnabled());
    // The name is found without regard to letter case, and a boolean property arrives as a Bool
    // and not as a number.
    EXPECT_EQ(first->Get(QStringLiteral("PropertyValue"), {QStringLiteral("enabled")}).Type(),
              platform::VariantType::Bool);
    // A font is handed out as an object of its own, not as a plain value, so the script can change
    // a single attribute of it.
    const auto font = first->Get(QStringLiteral("PropertyValue"), {QStringLiteral("Font")}).ToObject();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->DispatchClassName(), QStringLiteral("IFontDisp"));
    font->Put(QStringLiteral("Bold"), true);
    EXPECT_TRUE(edit->font().bold()) << "the font object writes through to the control";

    // Every member, once the edit is deleted, fails the same way and touches nothing.
    const QStringList names = first->DispatchMembers().Names();
    // Both script objects outlive the control and have to notice that it is gone. Qt takes a
    // deleted child out of its parent, so the form does not delete it a second time.
    delete edit;
    for (const QString& name : names) {
        // The member table belongs to the script object and not to the control, so it can still be
        // read here.
        const auto* slot = first->DispatchMembers().Find(name);
        // Each member gets as many arguments as it declares, so a failure cannot come from a wrong
        // argument count.
        const std::vector<Variant> arguments(static_cast<std::size_t>(slot->arity), Variant(0));
        // Methods are called and properties are read; passing the wrong kind could fail for a
        // reason other than the missing control.
        EXPECT_EQ(FailureOf([&] {
                      first->Invoke(name, slot->isMethod ? platform::InvokeKind::Call : platform::InvokeKind::Get,
                                    arguments);
                  }),
                  ObjectGoneText)
            << name.toStdString();
    }
    // The loop covers calls and reads. This covers a write, through the second script object,
    // which was not used since the deletion.
    EXPECT_EQ(FailureOf([&] { second->Put(QStringLiteral("Text"), QStringLiteral("y")); }), ObjectGoneText);
}

TEST_F(ControlWrappers, WalkTheFormsComponentsAndControls)
{
    // The order of creation matters below: edtKod has index 0, edtAd 1, mmoNot 2 and lblKod 3.
    auto* code = f.Add<forms::TVrnEdit>(QStringLiteral("edtKod"));
    auto* name = f.Add<QLineEdit>(QStringLiteral("edtAd"));
    f.Add<QPlainTextEdit>(QStringLiteral("mmoNot"));
    f.Add<QLabel>(QStringLiteral("lblKod"));
    f.form.setObjectName(QStringLiteral("frmTest"));
    const auto form = Wrap(f.form);
    // Walks a list as a script does, through Count and the zero-based Items, and collects the
    // names of the components.
    const auto namesOf = [](const std::shared_ptr<platform::DispatchObject>& list) {
        QStringList names;
        const auto count = list->Get(QStringLiteral("Count")).ToInt();
        for (int i = 0; i < count; ++i)
            names << list->Get(QStringLiteral("Items"), {i}).ToObject()->Get(QStringLiteral("Name")).ToString();
        return names;
    };
    const auto list = [&](const char* className) {
        return namesOf(form->Get(QStringLiteral("ComponentList"), {QString::fromLatin1(className)}).ToObject());
    };
    // A class name also finds the classes derived from it: TEdit finds both the TVrnEdit and the
    // plain line edit, and TCustomEdit adds the memo. The label belongs to neither.
    EXPECT_EQ(list("TEdit"), QStringList({QStringLiteral("edtKod"), QStringLiteral("edtAd")}));
    EXPECT_EQ(list("TCustomEdit"),
              QStringList({QStringLiteral("edtKod"), QStringLiteral("edtAd"), QStringLiteral("mmoNot")}));
    EXPECT_EQ(list("tedit"), QStringList()) << "class names count their letter case";

    EXPECT_EQ(form->Get(QStringLiteral("ComponentCount")).ToInt(), 4);
    // Components counts from 0, and ComponentIndex gives back the same number by which the
    // component was fetched. Owner leads back to the form, recognised by the object name set
    // above.
    const auto second = form->Get(QStringLiteral("Components"), {1}).ToObject();
    EXPECT_EQ(second->Get(QStringLiteral("Name")).ToString(), QStringLiteral("edtAd"));
    EXPECT_EQ(second->Get(QStringLiteral("ComponentIndex")).ToInt(), 1);
    EXPECT_EQ(second->Call(QStringLiteral("Owner")).ToObject()->Get(QStringLiteral("Name")).ToString(),
              QStringLiteral("frmTest"));
    // With four components the last index is 3. The rejected index is part of the error text.
    EXPECT_EQ(FailureOf([&] { form->Get(QStringLiteral("Components"), {9}); }),
              QStringLiteral("List index out of bounds (9)"));
    EXPECT_EQ(form->Get(QStringLiteral("ControlCount")).ToInt(), 4);
    EXPECT_EQ(form->Call(QStringLiteral("Controls"), {0}).ToObject()->Get(QStringLiteral("Name")).ToString(),
              QStringLiteral("edtKod"));

    // A list made for a script walks what is left of its components.
    const auto edits = form->Get(QStringLiteral("ComponentList"), {QStringLiteral("TEdit")}).ToObject();
    // Deleted after the list was made, to show that the list keeps its positions.
    delete name;
    EXPECT_EQ(edits->Get(QStringLiteral("Items"), {0}).ToObject()->DispatchClassName(),
              QStringLiteral("IVrnTCustomEdit"));
    // Position 1 still exists, so the error is that of a vanished object and not that of an index
    // out of bounds.
    EXPECT_EQ(FailureOf([&] { edits->Get(QStringLiteral("Items"), {1}); }), ObjectGoneText);
    (void)code;
}

TEST_F(ControlWrappers, MoveShowAndFocusControls)
{
    auto* first = f.Add<QLineEdit>(QStringLiteral("edtA"));
    auto* second = f.Add<QLineEdit>(QStringLiteral("edtB"));
    auto* third = f.Add<QLineEdit>(QStringLiteral("edtC"));
    // The focus checks further down need a form that is on screen, since a widget in a hidden
    // window does not hold the focus.
    f.Show();
    const auto b = Wrap(*second);
    // TabStop stands for the tab bit of Qt's focus policy: it is cleared here and set again below.
    b->Put(QStringLiteral("TabStop"), false);
    EXPECT_FALSE(second->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(b->Get(QStringLiteral("TabStop")).ToBool());
    b->Put(QStringLiteral("TabStop"), true);
    EXPECT_TRUE(second->focusPolicy() & Qt::TabFocus);

    // The tab order counts from 0 in the order of creation, so edtB starts at 1. Put at 0, it
    // moves ahead of edtA, which becomes the next in the focus chain.
    EXPECT_EQ(b->Get(QStringLiteral("TabOrder")).ToInt(), 1);
    b->Put(QStringLiteral("TabOrder"), 0);
    EXPECT_EQ(b->Get(QStringLiteral("TabOrder")).ToInt(), 0);
    EXPECT_EQ(second->nextInFocusChain(), first);
    (void)third;

    b->Put(QStringLiteral("Hint"), QStringLiteral("ipucu"));
    // Turning the hint off empties the tooltip, so the text has to be remembered elsewhere: Hint
    // still gives it back, and turning the hint on restores the tooltip.
    b->Put(QStringLiteral("ShowHint"), false);
    EXPECT_EQ(second->toolTip(), QString()) << "a hint not shown is kept aside";
    EXPECT_EQ(b->Get(QStringLiteral("Hint")).ToString(), QStringLiteral("ipucu"));
    b->Put(QStringLiteral("ShowHint"), true);
    EXPECT_EQ(second->toolTip(), QStringLiteral("ipucu"));

    b->Put(QStringLiteral("Visible"), false);
    EXPECT_TRUE(second->isHidden());
    EXPECT_FALSE(b->Call(QStringLiteral("CanFocus")).ToBool());
    // Show has to come before SetFocus, as a hidden control refuses the focus.
    b->Call(QStringLiteral("Show"));
    b->Call(QStringLiteral("SetFocus"));
    EXPECT_TRUE(b->Call(QStringLiteral("Focused")).ToBool());

    // Alignment stays off until it is enabled as often as it was disabled.
    const auto form = Wrap(f.form);
    form->Call(QStringLiteral("DisableAlign"));
    form->Call(QStringLiteral("DisableAlign"));
    form->Call(QStringLiteral("EnableAlign"));
    // Two calls to disable and one to enable leave one outstanding, so the layout is still off.
    EXPECT_FALSE(f.layout->isEnabled());
    form->Call(QStringLiteral("EnableAlign"));
    EXPECT_TRUE(f.layout->isEnabled());

    // The handle a script sees is a 32-bit number, which must lead back to the very same widget.
    const auto handle = static_cast<std::int32_t>(b->Get(QStringLiteral("Handle")).ToInt());
    EXPECT_EQ(platform::ui::WindowOfHandle(handle), second);
    // Message 1101 is answered with twice its first parameter, so 21 gives 42. Message 1102 has no
    // answer set and gives 0 instead of an error.
    platform::ui::SetMessageAnswer(*second, 1101, [](std::int32_t w, std::int32_t) { return w * 2; });
    EXPECT_EQ(b->Call(QStringLiteral("Perform"), {1101, 21, 0}).ToInt(), 42);
    EXPECT_EQ(b->Call(QStringLiteral("Perform"), {1102, 21, 0}).ToInt(), 0);
}

TEST_F(ControlWrappers, WorkEditsMemosAndComboBoxes)
{
    auto* edit = f.Add<QLineEdit>(QStringLiteral("edtA"));
    auto* memo = f.Add<QPlainTextEdit>(QStringLiteral("mmoNot"));
    auto* combo = f.Add<QComboBox>(QStringLiteral("cmbTip"));
    auto* button = f.Add<QPushButton>(QStringLiteral("btnTamam"));
    const auto e = Wrap(*edit);
    e->Put(QStringLiteral("Text"), QStringLiteral("abcdef"));
    // The start counts from 0: in "abcdef" a start of 1 and a length of 3 select "bcd". Writing
    // SelText replaces just that part, which leaves "aXef".
    e->Put(QStringLiteral("SelStart"), 1);
    e->Put(QStringLiteral("SelLength"), 3);
    EXPECT_EQ(e->Get(QStringLiteral("SelText")).ToString(), QStringLiteral("bcd"));
    e->Put(QStringLiteral("SelText"), QStringLiteral("X"));
    EXPECT_EQ(edit->text(), QStringLiteral("aXef"));
    // Without this call Undo could take back the replacement made just above.
    e->Call(QStringLiteral("ClearUndo"));
    e->Call(QStringLiteral("Undo"));
    EXPECT_EQ(edit->text(), QStringLiteral("aXef")) << "nothing is left to undo";

    // The memo's lines are a live view: a line added through them is the memo's at once, and stays.
    const auto lines = Wrap(*memo)->Call(QStringLiteral("Lines")).ToObject();
    lines->Call(QStringLiteral("Add"), {QStringLiteral("bir")});
    lines->Call(QStringLiteral("Add"), {QStringLiteral("iki")});
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("bir\niki"));
    // Added to the control directly, past the lines object, which must count it as the third line.
    memo->appendPlainText(QStringLiteral("üç"));
    EXPECT_EQ(lines->Get(QStringLiteral("Count")).ToInt(), 3);

    const auto c = Wrap(*combo);
    const auto items = c->Call(QStringLiteral("Items")).ToObject();
    for (const char* item : {"Kasa", "Banka", "Cari"})
        items->Call(QStringLiteral("Add"), {QString::fromLatin1(item)});
    // Selects Kasa while the items stand as Kasa, Banka, Cari. Sorting makes them Banka, Cari,
    // Kasa, so the index has to move from 0 to 2 to keep the same item chosen.
    c->Put(QStringLiteral("ItemIndex"), 0);
    c->Put(QStringLiteral("Sorted"), true);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Banka"));
    EXPECT_EQ(c->Get(QStringLiteral("ItemIndex")).ToInt(), 2) << "the chosen item stays chosen";
    // The indexes run from 0 to 2. Just the fact of a failure is checked, not its wording.
    EXPECT_FALSE(FailureOf([&] { c->Put(QStringLiteral("ItemIndex"), 5); }).isEmpty());

    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    Wrap(*button)->Call(QStringLiteral("InvokeEvent"), {QStringLiteral("OnClick")});
    EXPECT_EQ(clicks, 1);
    int changes = 0;
    // OnChange reaches the handlers of textChanged although the text has not changed, and passes
    // them the current text.
    QObject::connect(edit, &QLineEdit::textChanged, [&](const QString& text) {
        ++changes;
        EXPECT_EQ(text, QStringLiteral("aXef"));
    });
    e->Call(QStringLiteral("InvokeEvent"), {QStringLiteral("OnChange")});
    EXPECT_EQ(changes, 1);
    // Caption is not an event of the edit and is reported in the same words as an unknown
    // property.
    EXPECT_EQ(FailureOf([&] { e->Call(QStringLiteral("InvokeEvent"), {QStringLiteral("Caption")}); }),
              QStringLiteral("Property Caption does not exist"));
    EXPECT_FALSE(FailureOf([&] { e->Call(QStringLiteral("InvokeEvent"), {QStringLiteral("OnKeyPress")}); }).isEmpty())
        << "a handler that takes more than the sender is never called with arguments missing";
}

} // namespace
