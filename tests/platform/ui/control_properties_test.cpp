/*
 * Reads and writes properties of Qt widgets by name, using Delphi-style class and property names.
 * The tests compare what the table returns with the state of the widget itself, and finally extend
 * the table with a class of their own. Widgets need a QApplication that exists before the first of
 * them is made.
 */
#include "platform/ui/control_properties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <gtest/gtest.h>

using namespace platform::ui;
using platform::Variant;

TEST(ControlProperties, ReadsAndWritesByNameThroughTheTable)
{
    QLabel label;
    QLineEdit edit;
    QCheckBox box;
    QGroupBox group;
    QComboBox list;
    // Three entries are needed for ItemIndex 2 to be valid.
    list.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // Value and expected differ where a write converts: the text "1" written to Checked reads back
    // as the boolean true.
    const struct {
        QObject* control;
        const char* property;
        Variant value;
        Variant expected;
        const char* className;
    } cases[] = {
        {&label, "Caption", QStringLiteral("Kod"), QStringLiteral("Kod"), "TLabel"},
        {&edit, "text", QStringLiteral("42"), QStringLiteral("42"), "TEdit"},
        {&box, "Checked", QStringLiteral("1"), true, "TCheckBox"},
        {&box, "Caption", QStringLiteral("Seç"), QStringLiteral("Seç"), "TCheckBox"},
        {&group, "Caption", QStringLiteral("Grup"), QStringLiteral("Grup"), "TGroupBox"},
        {&list, "ItemIndex", 2, 2, "TComboBox"},
        {&list, "Tag", -300, -300, "TComboBox"},
        {&edit, "Name", QStringLiteral("edtKod"), QStringLiteral("edtKod"), "TEdit"},
    };
    // The cases run in order on shared widgets, so the checks after the loop see the last state
    // written.
    for (const auto& c : cases) {
        WriteProperty(*c.control, QString::fromLatin1(c.property), c.value);
        EXPECT_EQ(ReadProperty(*c.control, QString::fromLatin1(c.property)), c.expected) << c.property;
        EXPECT_EQ(ControlClassName(*c.control), QString::fromLatin1(c.className));
    }
    EXPECT_EQ(edit.objectName(), QStringLiteral("edtKod"));
    // The tag is kept as a dynamic Qt property on the widget, reachable without the table.
    EXPECT_EQ(list.property("tag").toInt(), -300);
    EXPECT_TRUE(box.isChecked());
}

TEST(ControlProperties, RefusesWhatAControlDoesNotHave)
{
    QLabel label;
    QComboBox list;
    list.addItem(QStringLiteral("a"));
    // The name is known for check boxes, yet it must not be found on a label.
    EXPECT_FALSE(HasProperty(label, QStringLiteral("Checked")));
    EXPECT_THROW(ReadProperty(label, QStringLiteral("Checked")), EPropertyError);
    EXPECT_THROW(WriteProperty(list, QStringLiteral("ItemIndex"), 5), EPropertyError);
    // The first entry added to an empty combo box becomes current, and the refused index 5 must
    // leave that selection alone.
    EXPECT_EQ(list.currentIndex(), 0);
}

TEST(ControlProperties, KnowsClassNamesAndAcceptsNewTypes)
{
    QLineEdit edit;
    EXPECT_TRUE(InheritsFromClassName(edit, QStringLiteral("TCustomEdit")));
    EXPECT_TRUE(InheritsFromClassName(edit, QStringLiteral("TComponent")));
    // Class names are compared with regard to case.
    EXPECT_FALSE(InheritsFromClassName(edit, QStringLiteral("tcustomedit")));

    // A type registered later gives its class name and adds its properties to the inherited ones.
    QSlider slider;
    // The slider exists before its class is registered, so the lookup has to happen at each call.
    // The empty last function means that the property has no setter. The cast in the getter relies
    // on the entry being used for sliders only.
    RegisterControlClass({&QSlider::staticMetaObject,
                          {QStringLiteral("TTestSlider")},
                          {{QStringLiteral("Position"),
                            [](const QObject& o) { return Variant(static_cast<const QSlider&>(o).value()); },
                            {}}}});
    EXPECT_EQ(ControlClassName(slider), QStringLiteral("TTestSlider"));
    // The new entry does not list this name; it comes from the entries of the base classes.
    EXPECT_TRUE(InheritsFromClassName(slider, QStringLiteral("TWinControl")));
    EXPECT_FALSE(CanWriteProperty(slider, QStringLiteral("Position")));
    EXPECT_TRUE(CanWriteProperty(slider, QStringLiteral("Enabled")));
    // A property that can only be read refuses the write with an exception instead of ignoring it.
    EXPECT_THROW(WriteProperty(slider, QStringLiteral("Position"), 3), EPropertyError);
}
