/*
 * Gives Qt objects a second set of class names and properties that can be looked up by text and
 * read or written as Variant. A table holds one row for each registered Qt type, with its class
 * names and its property accessors. A lookup follows the object's meta-object chain from its own
 * class up to QObject and collects the matching rows, so a derived type's property hides one of
 * the same name further up. The table is filled with the standard rows on first use, and
 * RegisterControlClass adds or replaces rows. Tags and help keywords have no place in these rows:
 * they are stored on the objects as Qt properties.
 */
#include "platform/ui/control_properties.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace platform::ui {

namespace {

// Keys for QObject::setProperty and property; reading and writing must use the same key, or stored
// values are no longer found.
const char* const TagProperty = "tag";
const char* const HelpKeywordProperty = "helpKeyword";

// Boxes are set by 0 or 1, by a Boolean, or by the texts "true" and "false".
bool ToChecked(const Variant& value)
{
    // Only these two words are handled as text, in any letter case and with blanks around them
    // ignored. Any other value goes through ToInt, where a result other than 0 means checked.
    if (const QString* text = value.TextIf()) {
        const QString trimmed = text->trimmed();
        if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return value.ToInt() != 0;
}

int ToIndex(const Variant& value)
{
    return static_cast<int>(value.ToInt());
}

// Wraps accessors for one widget type into accessors for any QObject, so that rows of different
// types fit one table. The static_cast checks nothing at run time: it holds because a property is
// reached only through a row whose type is in the object's class chain. Widget must therefore be
// the row's type or a base of it.
template <typename Widget>
ControlProperty Property(const char* name, std::function<Variant(const Widget&)> read,
                         std::function<void(Widget&, const Variant&)> write = {})
{
    ControlProperty property{QString::fromLatin1(name),
                             [read](const QObject& object) { return read(static_cast<const Widget&>(object)); }};
    // The wrapper is made only when there is a write function. Wrapping an empty one would give a
    // non-empty std::function, and CanWriteProperty would report a read-only property as writable.
    if (write)
        property.write = [write](QObject& object, const Variant& value) { write(static_cast<Widget&>(object), value); };
    return property;
}

// A template because QLabel, QAbstractButton and QAction each have their own text() and setText(),
// with no common base that declares them.
template <typename Widget>
ControlProperty CaptionOf()
{
    return Property<Widget>(
        "Caption", [](const Widget& widget) { return Variant(widget.text()); },
        [](Widget& widget, const Variant& value) { widget.setText(value.ToString()); });
}

QStringList ItemsOf(const QComboBox& box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

QStringList ItemsOf(const QListWidget& list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.item(i)->text();
    return items;
}

// One line break at the end closes the last line and adds no item: "a", CR LF, "b", CR LF gives a
// and b. An empty text gives no items, where split alone would give one empty item.
QStringList SplitLines(const Variant& value)
{
    QString text = value.ToString();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Each row holds a Qt type, its class names and its properties. The first class name matters most,
// as ControlClassName returns it; the others serve the inheritance tests. The order of the rows
// has no effect on a lookup, because RowsOf orders its matches by the class chain.
std::vector<ControlClass> StandardClasses()
{
    std::vector<ControlClass> rows;
    rows.push_back({&QObject::staticMetaObject,
                    {QStringLiteral("TComponent"), QStringLiteral("TObject")},
                    {Property<QObject>(
                         "Name", [](const QObject& object) { return Variant(object.objectName()); },
                         [](QObject& object, const Variant& value) { object.setObjectName(value.ToString()); }),
                     Property<QObject>(
                         "Tag", [](const QObject& object) { return Variant(ComponentTag(object)); },
                         [](QObject& object, const Variant& value) { SetComponentTag(object, ToIndex(value)); })}});
    // This row reaches every widget through the class chain, so the widget rows below list only
    // what they add or replace.
    rows.push_back(
        {&QWidget::staticMetaObject,
         {QStringLiteral("TWinControl"), QStringLiteral("TControl")},
         {Property<QWidget>(
              "Enabled", [](const QWidget& widget) { return Variant(widget.isEnabled()); },
              [](QWidget& widget, const Variant& value) { widget.setEnabled(ToChecked(value)); }),
          Property<QWidget>(
              "Visible",
              [](const QWidget& widget) {
                  // Visibility is asked relative to the parent, so a control that is not hidden
                  // itself reads as visible even while its form is not shown. A widget without a
                  // parent is asked about itself.
                  return Variant(widget.isVisibleTo(widget.parentWidget() ? widget.parentWidget() : &widget));
              },
              [](QWidget& widget, const Variant& value) { widget.setVisible(ToChecked(value)); }),
          Property<QWidget>(
              "HelpKeyword",
              [](const QWidget& widget) { return Variant(widget.property(HelpKeywordProperty).toString()); },
              [](QWidget& widget, const Variant& value) { widget.setProperty(HelpKeywordProperty, value.ToString()); }),
          Property<QWidget>(
              "Hint", [](const QWidget& widget) { return Variant(widget.toolTip()); },
              [](QWidget& widget, const Variant& value) { widget.setToolTip(value.ToString()); })}});
    rows.push_back({&QDialog::staticMetaObject,
                    {QStringLiteral("TForm")},
                    {Property<QDialog>(
                        "Caption", [](const QDialog& form) { return Variant(form.windowTitle()); },
                        [](QDialog& form, const Variant& value) { form.setWindowTitle(value.ToString()); })}});
    // A label is drawn on its parent and takes no focus: a control, not a window control.
    rows.push_back({&QLabel::staticMetaObject,
                    {QStringLiteral("TLabel"), QStringLiteral("TCustomLabel"), QStringLiteral("TGraphicControl"),
                     QStringLiteral("TControl")},
                    {CaptionOf<QLabel>()}});
    // No class names here: the row only shares the caption among all buttons, and the rows of the
    // concrete buttons supply names where they have them.
    rows.push_back({&QAbstractButton::staticMetaObject, {}, {CaptionOf<QAbstractButton>()}});
    rows.push_back({&QPushButton::staticMetaObject, {QStringLiteral("TButton")}, {}});
    // One accessor written against the common base and copied into the check box and radio button
    // rows. It is kept out of the QAbstractButton row, so a push button has no "Checked" property.
    const auto checked = Property<QAbstractButton>(
        "Checked", [](const QAbstractButton& button) { return Variant(button.isChecked()); },
        [](QAbstractButton& button, const Variant& value) { button.setChecked(ToChecked(value)); });
    rows.push_back({&QCheckBox::staticMetaObject, {QStringLiteral("TCheckBox")}, {checked}});
    rows.push_back({&QRadioButton::staticMetaObject, {}, {checked}});
    rows.push_back({&QToolButton::staticMetaObject, {}, {}});
    rows.push_back({&QGroupBox::staticMetaObject,
                    {QStringLiteral("TGroupBox")},
                    {Property<QGroupBox>(
                        "Caption", [](const QGroupBox& box) { return Variant(box.title()); },
                        [](QGroupBox& box, const Variant& value) { box.setTitle(value.ToString()); })}});
    rows.push_back({&QLineEdit::staticMetaObject,
                    {QStringLiteral("TEdit"), QStringLiteral("TCustomEdit")},
                    {Property<QLineEdit>(
                         "Text", [](const QLineEdit& edit) { return Variant(edit.text()); },
                         [](QLineEdit& edit, const Variant& value) { edit.setText(value.ToString()); }),
                     Property<QLineEdit>(
                         "ReadOnly", [](const QLineEdit& edit) { return Variant(edit.isReadOnly()); },
                         [](QLineEdit& edit, const Variant& value) { edit.setReadOnly(ToChecked(value)); })}});
    rows.push_back({&QPlainTextEdit::staticMetaObject,
                    {QStringLiteral("TMemo"), QStringLiteral("TCustomEdit")},
                    {Property<QPlainTextEdit>(
                        "Text", [](const QPlainTextEdit& memo) { return Variant(memo.toPlainText()); },
                        [](QPlainTextEdit& memo, const Variant& value) { memo.setPlainText(value.ToString()); })}});
    rows.push_back(
        {&QComboBox::staticMetaObject,
         {QStringLiteral("TComboBox")},
         {Property<QComboBox>(
              "ItemIndex", [](const QComboBox& box) { return Variant(box.currentIndex()); },
              [](QComboBox& box, const Variant& value) {
                  // -1 is allowed and means no selection. With three items the accepted values are
                  // -1 to 2; others raise and leave the selection as it was.
                  const int index = ToIndex(value);
                  if (index < -1 || index >= box.count())
                      throw EPropertyError(QStringLiteral("The list has no item %1").arg(index));
                  box.setCurrentIndex(index);
              }),
          Property<QComboBox>(
              "Text", [](const QComboBox& box) { return Variant(box.currentText()); },
              [](QComboBox& box, const Variant& value) {
                  // An editable box takes any text. Otherwise the text must be one of the items:
                  // findText returns -1 when none matches, which clears the selection without an
                  // error.
                  if (box.isEditable())
                      box.setEditText(value.ToString());
                  else
                      box.setCurrentIndex(box.findText(value.ToString()));
              }),
          Property<QComboBox>(
              "Items", [](const QComboBox& box) { return Variant(ItemsOf(box).join(QLatin1String("\r\n"))); },
              [](QComboBox& box, const Variant& value) {
                  // The index is saved first because clear() resets it. It is set again even when
                  // it was -1, since Qt may select the first item by itself when an empty box is
                  // filled. The selection is kept by position, not by text: index 3 with only two
                  // new items becomes -1.
                  const int index = box.currentIndex();
                  box.clear();
                  box.addItems(SplitLines(value));
                  box.setCurrentIndex(index < box.count() ? index : -1);
              })}});
    rows.push_back(
        {&QListWidget::staticMetaObject,
         {QStringLiteral("TListBox")},
         {Property<QListWidget>(
              "ItemIndex", [](const QListWidget& list) { return Variant(list.currentRow()); },
              [](QListWidget& list, const Variant& value) {
                  // Same range as for the combo box: -1 for no current row, up to the last item.
                  const int index = ToIndex(value);
                  if (index < -1 || index >= list.count())
                      throw EPropertyError(QStringLiteral("The list has no item %1").arg(index));
                  list.setCurrentRow(index);
              }),
          Property<QListWidget>(
              "Items", [](const QListWidget& list) { return Variant(ItemsOf(list).join(QLatin1String("\r\n"))); },
              [](QListWidget& list, const Variant& value) {
                  list.clear();
                  list.addItems(SplitLines(value));
              })}});
    // The spin box brings a value outside its range to the nearest limit, so the value read back
    // can differ from the one written.
    rows.push_back({&QSpinBox::staticMetaObject,
                    {},
                    {Property<QSpinBox>(
                        "Value", [](const QSpinBox& spin) { return Variant(spin.value()); },
                        [](QSpinBox& spin, const Variant& value) { spin.setValue(ToIndex(value)); })}});
    // Unlike the spin box, a progress bar ignores a value outside its range and keeps the old one.
    rows.push_back({&QProgressBar::staticMetaObject,
                    {},
                    {Property<QProgressBar>(
                        "Position", [](const QProgressBar& bar) { return Variant(bar.value()); },
                        [](QProgressBar& bar, const Variant& value) { bar.setValue(ToIndex(value)); })}});
    // A menu item: its caption and state.
    rows.push_back({&QAction::staticMetaObject,
                    {QStringLiteral("TMenuItem")},
                    {CaptionOf<QAction>(),
                     Property<QAction>(
                         "Checked", [](const QAction& item) { return Variant(item.isChecked()); },
                         [](QAction& item, const Variant& value) { item.setChecked(ToChecked(value)); }),
                     Property<QAction>(
                         "Enabled", [](const QAction& item) { return Variant(item.isEnabled()); },
                         [](QAction& item, const Variant& value) { item.setEnabled(ToChecked(value)); })}});
    // The index goes to Qt without a range check, and Qt leaves the current page alone when no
    // page has that index.
    rows.push_back({&QTabWidget::staticMetaObject,
                    {},
                    {Property<QTabWidget>(
                        "ActivePageIndex", [](const QTabWidget& pages) { return Variant(pages.currentIndex()); },
                        [](QTabWidget& pages, const Variant& value) { pages.setCurrentIndex(ToIndex(value)); })}});
    return rows;
}

// Built on the first call, so the table exists whatever the order in which static objects are
// initialized. RowsOf and Find return pointers into this vector; registering a class may move or
// replace rows, so such pointers must not be kept across a registration.
std::vector<ControlClass>& Classes()
{
    static std::vector<ControlClass> rows = StandardClasses();
    return rows;
}

// The registered rows that apply to the object, most derived first.
std::vector<const ControlClass*> RowsOf(const QObject& object)
{
    std::vector<const ControlClass*> found;
    for (const QMetaObject* type = object.metaObject(); type; type = type->superClass()) {
        for (const ControlClass& row : Classes()) {
            // Types are compared by the address of their meta-object. A class without a row adds
            // nothing, and the walk goes on to its base, so a subclass of QPushButton with no row
            // of its own still gets the push button's rows.
            if (row.type == type)
                found.push_back(&row);
        }
    }
    return found;
}

const ControlProperty* Find(const QObject& object, const QString& name)
{
    // The first match wins, and rows come most derived first, so a row can replace a property of a
    // base type by using its name again. Letter case is ignored.
    for (const ControlClass* row : RowsOf(object)) {
        for (const ControlProperty& property : row->properties) {
            if (property.name.compare(name, Qt::CaseInsensitive) == 0)
                return &property;
        }
    }
    return nullptr;
}

const ControlProperty& Require(const QObject& object, const QString& name)
{
    // For callers that need the property to exist; the error names the object, its class and the
    // property asked for.
    const ControlProperty* property = Find(object, name);
    if (!property)
        throw EPropertyError(
            QStringLiteral("%1 (%2) has no property %3").arg(object.objectName(), ControlClassName(object), name));
    return *property;
}

} // namespace

void RegisterControlClass(ControlClass row)
{
    auto& rows = Classes();
    for (ControlClass& existing : rows) {
        if (existing.type == row.type) {
            // The whole row is replaced, not merged: a new row for a standard type must repeat the
            // class names and properties that are to stay. This also keeps the table at one row
            // for each type.
            existing = std::move(row);
            return;
        }
    }
    rows.push_back(std::move(row));
}

QString ControlClassName(const QObject& object)
{
    // The generic rows name what every component and control is, not what this one is.
    const auto rows = RowsOf(object);
    // Only the most derived row is considered. A QPushButton gives TButton, while a QRadioButton,
    // whose row has no class names, and a plain QWidget both give their Qt class name.
    if (!rows.empty() && rows.front()->type != &QObject::staticMetaObject &&
        rows.front()->type != &QWidget::staticMetaObject && !rows.front()->classNames.isEmpty())
        return rows.front()->classNames.first();
    return QString::fromLatin1(object.metaObject()->className());
}

QStringList ControlClassNames(const QObject& object)
{
    QStringList names;
    // Names run from the most derived row to the most general. Rows may share a name, as those of
    // QLabel and QWidget share TControl, so repeats are dropped. A QCheckBox gives TCheckBox,
    // TWinControl, TControl, TComponent, TObject and then QCheckBox.
    for (const ControlClass* row : RowsOf(object))
        for (const QString& name : row->classNames)
            if (!names.contains(name))
                names << name;
    const QString own = QString::fromLatin1(object.metaObject()->className());
    if (!names.contains(own))
        names << own;
    return names;
}

bool InheritsFromClassName(const QObject& object, const QString& className)
{
    // A Qt class name matches only the object's own class, not its Qt bases: a QCheckBox answers
    // to "QCheckBox" but not to "QAbstractButton". Both tests respect letter case, unlike property
    // names.
    if (QString::fromLatin1(object.metaObject()->className()) == className)
        return true;
    for (const ControlClass* row : RowsOf(object)) {
        if (row->classNames.contains(className, Qt::CaseSensitive))
            return true;
    }
    return false;
}

bool HasProperty(const QObject& object, const QString& name)
{
    return Find(object, name) != nullptr;
}

bool CanWriteProperty(const QObject& object, const QString& name)
{
    const ControlProperty* property = Find(object, name);
    // An unknown property gives false instead of raising, so this can be asked before
    // WriteProperty.
    return property && property->write;
}

Variant ReadProperty(const QObject& object, const QString& name)
{
    return Require(object, name).read(object);
}

void WriteProperty(QObject& object, const QString& name, const Variant& value)
{
    // An unknown property raises before the read-only test, so the two cases have separate
    // messages.
    const ControlProperty& property = Require(object, name);
    if (!property.write)
        throw EPropertyError(QStringLiteral("Property %1 of %2 is read-only").arg(name, object.objectName()));
    property.write(object, value);
}

QStringList PropertyNames(const QObject& object)
{
    QStringList names;
    for (const ControlClass* row : RowsOf(object)) {
        for (const ControlProperty& property : row->properties) {
            // Repeats are dropped without regard to letter case, as in Find, so each name listed
            // stands for the property that Find would return. A QLabel gives Caption, Enabled,
            // Visible, HelpKeyword, Hint, Name and Tag.
            if (!names.contains(property.name, Qt::CaseInsensitive))
                names << property.name;
        }
    }
    return names;
}

int ComponentTag(const QObject& object)
{
    // An object that was never given a tag has no such property, and the invalid QVariant converts
    // to 0.
    return object.property(TagProperty).toInt();
}

void SetComponentTag(QObject& object, int tag)
{
    object.setProperty(TagProperty, tag);
}

void SetComponentTags(QObject& root, std::span<const NamedTag> tags)
{
    for (const auto& [name, tag] : tags)
        for (QObject* component : root.findChildren<QObject*>(QLatin1String(name)))
            SetComponentTag(*component, tag);
}

} // namespace platform::ui
