/*
 * Wraps live Qt objects for scripts as a chain of dispatch classes, from any object through
 * components, controls and windowed controls to edits, memos, combo boxes and the browser. Static
 * initialisers register the interfaces and proxy factories. A script call is looked up in a
 * class's member table, which extends its parent's table, and the method then fetches its object
 * through a checking getter that raises when the kind is wrong. Settings without a Qt counterpart
 * are kept as dynamic properties on the widget, so separate wrappers of one widget share them.
 */
#include "scripting/control_wrappers.h"

#include "automation/caller_context.h"
#include "automation/query_object.h"
#include "core/messages.h"
#include "data/automation_string_list.h"
#include "data/query_component.h"
#include "forms/paint_box.h"
#include "links/web_browser.h"
#include "platform/string_list.h"
#include "platform/ui/control_properties.h"
#include "scripting/font_object.h"
#include "scripting/graphics_objects.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QColor>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWidget>

namespace scripting {

namespace {

using platform::Variant;

// Runs while the program's static objects are initialised, before any script can ask for these
// interfaces. The lambda returns a value only so that a constant can be initialised by it.
[[maybe_unused]] const bool interfacesRegistered = [] {
    RegisterVrnInterface<VrnTObject>(QStringLiteral("IVrnTObject"), IVrnTObjectGuid, &VrnTObject::Members);
    RegisterVrnInterface<VrnTComponent>(QStringLiteral("IVrnTComponent"), IVrnTComponentGuid, &VrnTComponent::Members);
    RegisterVrnInterface<VrnTControl>(QStringLiteral("IVrnTControl"), IVrnTControlGuid, &VrnTControl::Members);
    RegisterVrnInterface<VrnTWinControl>(QStringLiteral("IVrnTWinControl"), IVrnTWinControlGuid,
                                         &VrnTWinControl::Members);
    RegisterVrnInterface<VrnTCustomEdit>(QStringLiteral("IVrnTCustomEdit"), IVrnTCustomEditGuid,
                                         &VrnTCustomEdit::Members);
    RegisterVrnInterface<VrnTMemo>(QStringLiteral("IVrnTMemo"), IVrnTMemoGuid, &VrnTMemo::Members);
    RegisterVrnInterface<VrnTComboBox>(QStringLiteral("IVrnTComboBox"), IVrnTComboBoxGuid, &VrnTComboBox::Members);
    RegisterVrnInterface<VrnTWebBrowser>(QStringLiteral("IVrnTWebBrowser"), IVrnTWebBrowserGuid,
                                         &VrnTWebBrowser::Members);
    RegisterVrnInterface<VrnComponentList>(QStringLiteral("IVrnComponentList"), IVrnComponentListGuid,
                                           &VrnComponentList::Members);
    return true;
}();

// The proxy classes of this file, in the module's registration order.
[[maybe_unused]] const bool proxiesDeclared = [] {
    DeclareProxyClass(1, QStringLiteral("VrnPTObject"), ProxyFactory<VrnTObject>());
    DeclareProxyClass(2, QStringLiteral("VrnPTComponent"), ProxyFactory<VrnTComponent>());
    DeclareProxyClass(3, QStringLiteral("VrnPTControl"), ProxyFactory<VrnTControl>());
    DeclareProxyClass(4, QStringLiteral("VrnPTWinControl"), ProxyFactory<VrnTWinControl>());
    DeclareProxyClass(5, QStringLiteral("VrnPTCustomEdit"), ProxyFactory<VrnTCustomEdit>());
    DeclareProxyClass(6, QStringLiteral("VrnPTMemo"), ProxyFactory<VrnTMemo>());
    DeclareProxyClass(7, QStringLiteral("VrnPTComboBox"), ProxyFactory<VrnTComboBox>());
    DeclareProxyClass(8, QStringLiteral("VrnPTWebBrowser"), ProxyFactory<VrnTWebBrowser>());
    // A form's query: the script's query object over it, which never frees it.
    DeclareProxyClass(
        9, QStringLiteral("VrnPTXQuery"), [](QObject& object) -> std::shared_ptr<platform::DispatchObject> {
            // The factory accepts any QObject, so the cast decides whether it is a query
            // component. InvalidClassTypecast must not return, because the next statement
            // dereferences the pointer.
            auto* component = qobject_cast<data::TXQueryComponent*>(&object);
            if (!component)
                InvalidClassTypecast();
            return std::make_shared<automation::TVrnComQuery>(&component->Query(), false, automation::CallerContext());
        });
    DeclareProxyClass(12, QStringLiteral("VrnPTFont"),
                      [](QObject& object) -> std::shared_ptr<platform::DispatchObject> {
                          // A control stands for its own font.
                          auto* control = qobject_cast<QWidget*>(&object);
                          if (!control)
                              InvalidClassTypecast();
                          return VrnFont::OfControl(*control);
                      });
    return true;
}();

// Names of dynamic properties set on the widgets themselves. Such a value lives as long as its
// widget and not as long as the wrapper that set it; setting an invalid QVariant removes it again.
const char* const ShowHintProperty = "showHint";
const char* const HiddenHintProperty = "hiddenHint";
const char* const AlignDisabledProperty = "alignDisabled";
const char* const AutoCloseUpProperty = "autoCloseUp";
const char* const AutoCompleteProperty = "autoComplete";
const char* const SortedProperty = "sorted";

// Qt gives its own helper children names with this prefix, such as the viewport of a scroll area.
// They are kept out of the component and control lists, so scripts neither count nor scale them.
bool IsInternal(const QObject& object)
{
    return object.objectName().startsWith(QLatin1String("qt_"));
}

[[noreturn]] void NoSuchProperty(const QString& name)
{
    throw platform::Exception(QStringLiteral("Property %1 does not exist").arg(name));
}

// Compares without regard to case because scripts may write a name in any case, while
// QMetaObject::indexOfProperty needs the exact one. The first match wins, and -1 means there is
// none.
int FindMetaProperty(const QObject& object, const QString& name)
{
    const QMetaObject* meta = object.metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i)
        if (QString::fromLatin1(meta->property(i).name()).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Variant ReadMetaProperty(QObject& object, const QMetaProperty& property, const QString& name)
{
    const QVariant value = property.read(&object);
    // Enums and flags are tested before the type switch because each has a meta type of its own,
    // which none of the cases below would match. Scripts see them as plain numbers.
    if (property.isEnumType() || property.isFlagType())
        return Variant(value.toInt());
    switch (value.metaType().id()) {
    case QMetaType::Bool: return Variant(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return Variant(static_cast<long long>(value.toLongLong()));
    case QMetaType::Float:
    case QMetaType::Double: return Variant(value.toDouble());
    case QMetaType::QString: return Variant(value.toString());
    // A script gets a string list as one text with CR LF between the lines. ToMetaValue has no
    // case for the way back, so such a property can be read but not written.
    case QMetaType::QStringList: return Variant(value.toStringList().join(QLatin1String("\r\n")));
    case QMetaType::QColor: return Variant(forms::BgrOfColor(value.value<QColor>()));
    case QMetaType::QFont:
        // Only the widget's property called "font" yields a font object tied to the control. A
        // QFont under another name leaves the switch and is turned into text further down.
        if (auto* control = qobject_cast<QWidget*>(&object);
            control && name.compare(QLatin1String("font"), Qt::CaseInsensitive) == 0)
            return Variant(std::static_pointer_cast<platform::DispatchObject>(VrnFont::OfControl(*control)));
        break;
    default: break;
    }
    // Covers pointers to any QObject subclass. A null pointer becomes an empty Variant, and a live
    // object is wrapped like any other component, so scripts can walk from object to object.
    if (value.metaType().flags() & QMetaType::PointerToQObject) {
        QObject* held = value.value<QObject*>();
        return held ? Variant(ComponentDispatch(held)) : Variant();
    }
    // Last resort for types without a case of their own: whatever Qt can turn into text is given
    // as text, and the rest raises.
    if (value.canConvert<QString>())
        return Variant(value.toString());
    throw platform::Exception(QStringLiteral("Property %1 cannot be read by a script").arg(name));
}

QVariant ToMetaValue(const QMetaProperty& property, const Variant& value, const QString& name)
{
    // The counterpart of ReadMetaProperty, with fewer types: fonts, string lists and object
    // pointers end in the default case and raise. The enum test comes first for the same reason as
    // there.
    if (property.isEnumType() || property.isFlagType())
        return QVariant(static_cast<int>(value.ToInt()));
    switch (property.metaType().id()) {
    case QMetaType::Bool: return QVariant(value.ToBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long: return QVariant(static_cast<int>(value.ToInt()));
    // These types travel as a 64-bit value because their range goes beyond int: 3000000000 fits an
    // unsigned int but not an int. QMetaProperty::write converts it to the property's own type.
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QVariant(static_cast<qlonglong>(value.ToInt()));
    case QMetaType::Float:
    case QMetaType::Double: return QVariant(value.ToDouble());
    case QMetaType::QString: return QVariant(value.ToString());
    case QMetaType::QColor: return QVariant(forms::ColorOfBgr(static_cast<std::int32_t>(value.ToInt())));
    default: throw platform::Exception(QStringLiteral("Property %1 cannot be written by a script").arg(name));
    }
}

// The signals that a notification event stands for.
struct EventSignals {
    const char* event;
    std::vector<const char*> signatures;
};

// InvokeEvent tries the signatures from left to right and stops at the first one emitted, so their
// order matters. A combo box has both currentIndexChanged(int) and currentTextChanged(QString),
// and only the first is sent. An event with an empty list is a known name that does nothing.
const EventSignals NotificationEvents[] = {
    {"OnClick", {"clicked()", "triggered()"}},
    {"OnDblClick", {"doubleClicked()"}},
    {"OnChange",
     {"textChanged()", "currentIndexChanged(int)", "textChanged(QString)", "valueChanged(int)", "toggled(bool)",
      "currentTextChanged(QString)"}},
    {"OnEnter", {}},
    {"OnExit", {}},
};

// Emits the signal with the values it announces: a signal with arguments is the notification of a property,
// whose current value it carries.
bool EmitSignal(QObject& object, const char* signature)
{
    const QMetaObject* meta = object.metaObject();
    // Signatures must be in Qt's normalised form to be found. A signal the object's class does not
    // have gives -1, and the false result lets the caller try the next signature.
    const int index = meta->indexOfSignal(QMetaObject::normalizedSignature(signature).constData());
    if (index < 0)
        return false;
    const QMetaMethod signal = meta->method(index);
    // A direct connection runs the handlers before invoke returns, so a script sees their effects
    // in its next statement.
    if (signal.parameterCount() == 0)
        return signal.invoke(&object, Qt::DirectConnection);
    if (signal.parameterCount() != 1)
        return false;
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // Both tests are needed: the notify index ties the property to this signal, and the type
        // must be the parameter's own because only a raw pointer to the data is passed on. For
        // valueChanged(int) of a spin box this finds its int property "value".
        if (property.hasNotifySignal() && property.notifySignalIndex() == index &&
            property.metaType() == signal.parameterMetaType(0)) {
            // The argument only points into this variant, which therefore has to stay alive until
            // invoke is done. The direct connection guarantees that.
            QVariant value = property.read(&object);
            QGenericArgument argument(signal.parameterMetaType(0).name(), value.constData());
            return signal.invoke(&object, Qt::DirectConnection, argument);
        }
    }
    return false;
}

// Lists the controls that share a parent with this one, itself included, in tab order. Without a
// parent the list is empty, so Get_TabOrder answers -1 and Set_TabOrder does nothing.
QList<QWidget*> TabSiblings(QWidget& control)
{
    QList<QWidget*> siblings;
    QWidget* parent = control.parentWidget();
    if (!parent)
        return siblings;
    const QList<QWidget*> children = ChildControls(*parent);
    // The focus chain gives the order; children outside it keep their place at the end.
    QWidget* walk = parent->nextInFocusChain();
    // The focus chain is a ring through the whole window, so the walk ends when it is back at the
    // parent. It also passes widgets of other parents, which the first test drops; the guard
    // bounds the loop should the ring not lead back.
    for (int guard = 0; walk && walk != parent && guard < 100000; ++guard, walk = walk->nextInFocusChain())
        if (children.contains(walk) && !siblings.contains(walk))
            siblings << walk;
    for (QWidget* child : children)
        if (!siblings.contains(child))
            siblings << child;
    return siblings;
}

QLineEdit* LineEditOf(QObject& object)
{
    return qobject_cast<QLineEdit*>(&object);
}

QPlainTextEdit* MemoOf(QObject& object)
{
    return qobject_cast<QPlainTextEdit*>(&object);
}

QStringList LinesOf(const QPlainTextEdit& memo)
{
    const QString text = memo.toPlainText();
    // Splitting an empty text would give one empty line, so an empty memo is answered separately
    // as a list without lines.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// A string list whose lines belong to somebody else.
class TLinkedStrings : public data::TVrnStrings {
public:
    // The base class gets a new string list that is only a working copy. The real lines stay with
    // the owner and are reached through the two functions.
    TLinkedStrings(QObject& owner, std::function<QStringList()> read, std::function<void(const QStringList&)> write)
        : data::TVrnStrings(new platform::TStringList, true), owner_(&owner), read_(std::move(read)),
          write_(std::move(write))
    {
    }

    platform::Variant Invoke(const QString& name, platform::InvokeKind kind,
                             const std::vector<platform::Variant>& arguments) override
    {
        // Checked before read_, because the functions passed in reach for the widget without
        // checking it themselves.
        if (!owner_)
            ObjectNoLongerExists();
        // Each call works on fresh lines: they are copied from the owner, the base class runs the
        // member on the copy, and a changed copy is written back. With lines "a" and "b", adding
        // "c" gives three lines, which differ and are written.
        const QStringList before = read_();
        platform::TStringList& list = List();
        list.Clear();
        for (const QString& line : before)
            list.Add(line);
        const platform::Variant result = data::TVrnStrings::Invoke(name, kind, arguments);
        // The member call may have run code that destroyed the owner, so it is checked again
        // before write_ can touch it.
        if (!owner_)
            ObjectNoLongerExists();
        QStringList after;
        for (int i = 0; i < list.Count(); ++i)
            after << list.Strings(i);
        // Reading a count or a line leaves the copy equal, and nothing is written. Writing anyway
        // would reset the caret of a memo and raise change signals on a mere read.
        if (after != before)
            write_(after);
        return result;
    }

private:
    // Becomes null by itself when the owner is destroyed, which is what the checks in Invoke rely
    // on. It does not keep the owner alive.
    QPointer<QObject> owner_;
    std::function<QStringList()> read_;
    std::function<void(const QStringList&)> write_;
};

} // namespace

// Finds the nearest ancestor that is a window or not a widget at all. For a button on a panel on a
// form this is the form, since the panel is a widget inside a window and is passed over; without
// such an ancestor the result is null.
QObject* ComponentOwner(const QObject& component)
{
    for (QObject* above = component.parent(); above; above = above->parent())
        if (!above->isWidgetType() || static_cast<QWidget*>(above)->isWindow())
            return above;
    return nullptr;
}

// Searches the whole tree below the owner and keeps the named objects whose ComponentOwner is this
// very object, so what belongs to a window nested inside is left to that window. A widget that is
// not a window is never an owner and gets an empty list.
QList<QObject*> OwnedComponents(const QObject& owner)
{
    QList<QObject*> owned;
    for (QObject* descendant : owner.findChildren<QObject*>(Qt::FindChildrenRecursively))
        if (!data::ComponentName(*descendant).isEmpty() && !IsInternal(*descendant) &&
            ComponentOwner(*descendant) == &owner)
            owned << descendant;
    return owned;
}

// Takes direct children only, unlike OwnedComponents, and does not ask for a name. Dialogs and
// popups that have this widget as parent are windows and are left out.
QList<QWidget*> ChildControls(const QWidget& control)
{
    QList<QWidget*> children;
    for (QWidget* child : control.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && !IsInternal(*child))
            children << child;
    return children;
}

// The functions must read and write the lines of this owner: its lifetime is the only one checked
// before they are called.
std::shared_ptr<data::TVrnStrings> LinkedStrings(QObject& owner, std::function<QStringList()> read,
                                                 std::function<void(const QStringList&)> write)
{
    return std::make_shared<TLinkedStrings>(owner, std::move(read), std::move(write));
}

// ---- VrnTObject

VrnTObject::VrnTObject(QObject* Root, const QString& VrnIID) : VrnRootObject(Root, VrnIID) {}

// For a live object that is known by a class name and not handled as a QObject. A non-empty
// className_ marks this case, and the members below then do not call RootObject.
VrnTObject::VrnTObject(platform::ui::TLiveRef Root, QString ClassName, const QString& VrnIID)
    : VrnRootObject(std::move(Root), VrnIID), className_(std::move(ClassName))
{
}

QString VrnTObject::Get_ObjClassName()
{
    RootPointer();
    if (!className_.isEmpty())
        return className_;
    return platform::ui::ControlClassName(RootObject());
}

void VrnTObject::InvokeEvent(const QString& EventName)
{
    RootPointer();
    // Signals need a QObject, so an object known only by its class name has no events to fire.
    if (!className_.isEmpty())
        NoSuchProperty(EventName);
    QObject& root = RootObject();
    for (const auto& [event, signalList] : NotificationEvents) {
        if (EventName.compare(QLatin1String(event), Qt::CaseInsensitive) != 0)
            continue;
        // Stops after the first signal that was emitted, so a handler is not run twice for one
        // event. Nothing touches root afterwards, which matters because a handler may destroy the
        // object.
        for (const char* signature : signalList)
            if (EmitSignal(root, signature))
                return;
        // An event the object does not raise has no handler: nothing happens.
        return;
    }
    // Reached only by names outside the table. Any other name beginning with "On" gets the message
    // about events with more arguments, whether or not the object has such an event.
    if (EventName.startsWith(QLatin1String("On"), Qt::CaseInsensitive))
        throw platform::Exception(
            QStringLiteral("Event %1 passes more than the sender and cannot be fired by a script").arg(EventName));
    NoSuchProperty(EventName);
}

std::int32_t VrnTObject::GetObject()
{
    RootPointer();
    // Scripts receive a 32-bit number from the handle table and not the address, which would not
    // fit this return type in a 64-bit process.
    return platform::ui::HandleOf(platform::ui::THandleKind::NativeObject, RootRef());
}

const platform::MemberTable& VrnTObject::Members()
{
    using platform::Method;
    using platform::Property;
    // Built at the first call and kept until the program ends, so the reference stays valid.
    // Derived classes pass this table to their own, which is how inherited members are reached.
    static const platform::Members<VrnTObject> members{"IVrnTObject",
                                                       {Property("ObjClassName", &VrnTObject::Get_ObjClassName),
                                                        Method("InvokeEvent", &VrnTObject::InvokeEvent),
                                                        Method("GetObject", &VrnTObject::GetObject)}};
    return members;
}

// ---- VrnTComponent

VrnTComponent::VrnTComponent(QObject* Root, const QString& VrnIID) : VrnTObject(Root, VrnIID) {}

// Every member of this class gets its object here, so an object of the wrong class raises before
// anything is read or changed.
QObject& VrnTComponent::GetVrnComponent() const
{
    return RootOfClass(QStringLiteral("TComponent"));
}

QString VrnTComponent::Get_ObjClassName()
{
    return platform::ui::ControlClassName(GetVrnComponent());
}

bool VrnTComponent::HasParent()
{
    return GetVrnComponent().isWidgetType();
}

std::shared_ptr<platform::DispatchObject> VrnTComponent::Get_Components(std::int32_t Index)
{
    // The list is built anew for each call, so an index holds only while no component is added,
    // removed or renamed to or from an empty name. A loop over all indexes searches the tree once
    // per step.
    const auto owned = OwnedComponents(GetVrnComponent());
    if (Index < 0 || Index >= owned.size())
        ListIndexOutOfBounds(Index);
    return QueryVrnInterface(ComponentDispatch(owned[Index]), IVrnTComponentGuid);
}

std::int32_t VrnTComponent::Get_ComponentCount()
{
    return static_cast<std::int32_t>(OwnedComponents(GetVrnComponent()).size());
}

std::int32_t VrnTComponent::Get_ComponentIndex()
{
    QObject& component = GetVrnComponent();
    QObject* owner = ComponentOwner(component);
    // Besides having no owner, an unnamed component also answers -1, because OwnedComponents
    // leaves it out and indexOf then finds nothing.
    return owner ? static_cast<std::int32_t>(OwnedComponents(*owner).indexOf(&component)) : -1;
}

std::shared_ptr<platform::DispatchObject> VrnTComponent::Owner()
{
    return QueryVrnInterface(ComponentDispatch(ComponentOwner(GetVrnComponent())), IVrnTComponentGuid);
}

std::int32_t VrnTComponent::Get_Tag()
{
    return platform::ui::ComponentTag(GetVrnComponent());
}

void VrnTComponent::Set_Tag(std::int32_t Value)
{
    platform::ui::SetComponentTag(GetVrnComponent(), Value);
}

Variant VrnTComponent::Get_PropertyValue(const QString& Name)
{
    try {
        QObject& component = GetVrnComponent();
        // The names known to platform::ui come first, and Qt's own properties are asked only for a
        // name unknown there. Set_PropertyValue uses the same order, so a name reaches the same
        // property in both directions.
        if (platform::ui::HasProperty(component, Name)) {
            const Variant value = platform::ui::ReadProperty(component, Name);
            return value;
        }
        const int index = FindMetaProperty(component, Name);
        if (index < 0)
            NoSuchProperty(Name);
        return ReadMetaProperty(component, component.metaObject()->property(index), Name);
    } catch (const platform::Exception& error) {
        // Turns each platform exception of the read, an unknown name included, into a warning with
        // the same text. The setter has no such step and lets its exceptions pass unchanged.
        throw core::EVorelkWarning(error.Message());
    }
}

void VrnTComponent::Set_PropertyValue(const QString& Name, const Variant& Value)
{
    QObject& component = GetVrnComponent();
    if (platform::ui::HasProperty(component, Name)) {
        platform::ui::WriteProperty(component, Name, Value);
        return;
    }
    const int index = FindMetaProperty(component, Name);
    if (index < 0)
        NoSuchProperty(Name);
    const QMetaProperty property = component.metaObject()->property(index);
    // Checked separately because write would only answer false, and the script could not tell a
    // read-only property from a value of the wrong kind.
    if (!property.isWritable())
        throw platform::Exception(QStringLiteral("Property %1 is read-only").arg(Name));
    if (!property.write(&component, ToMetaValue(property, Value, Name)))
        throw platform::Exception(QStringLiteral("Property %1 does not take the value %2").arg(Name, Value.ToString()));
}

std::shared_ptr<platform::DispatchObject> VrnTComponent::Get_ComponentList(const QString& ClassName)
{
    // Collects the owned components that are of the named class or descend from it. The result is
    // a snapshot: components created later do not appear in it.
    QList<QObject*> found;
    for (QObject* component : OwnedComponents(GetVrnComponent()))
        if (platform::ui::InheritsFromClassName(*component, ClassName))
            found << component;
    return std::make_shared<VrnComponentList>(found);
}

QString VrnTComponent::Get_Name()
{
    return data::ComponentName(GetVrnComponent());
}

const platform::MemberTable& VrnTComponent::Members()
{
    using platform::Method;
    using platform::Property;
    // ObjClassName is listed again with this class's own getter, which insists on a component and
    // does not know the class name case of the base.
    static const platform::Members<VrnTComponent> members{
        "IVrnTComponent",
        VrnTObject::Members(),
        {Property("ObjClassName", &VrnTComponent::Get_ObjClassName), Method("HasParent", &VrnTComponent::HasParent),
         Property("Components", &VrnTComponent::Get_Components),
         Property("ComponentCount", &VrnTComponent::Get_ComponentCount),
         Property("ComponentIndex", &VrnTComponent::Get_ComponentIndex), Method("Owner", &VrnTComponent::Owner),
         Property("Tag", &VrnTComponent::Get_Tag, &VrnTComponent::Set_Tag),
         Property("PropertyValue", &VrnTComponent::Get_PropertyValue, &VrnTComponent::Set_PropertyValue),
         Property("ComponentList", &VrnTComponent::Get_ComponentList), Property("Name", &VrnTComponent::Get_Name)}};
    return members;
}

// ---- VrnTControl

VrnTControl::VrnTControl(QObject* Root, const QString& VrnIID) : VrnTComponent(Root, VrnIID) {}

QWidget& VrnTControl::GetVrnControl() const
{
    // There are two checks: the root must count as a TControl by class name, and it must really be
    // a QWidget. The second makes the returned reference valid whatever the first accepts.
    QObject& root = RootOfClass(QStringLiteral("TControl"));
    auto* control = qobject_cast<QWidget*>(&root);
    if (!control)
        InvalidClassTypecast();
    return *control;
}

std::int32_t VrnTControl::Get_Top()
{
    return GetVrnControl().y();
}

void VrnTControl::Set_Top(std::int32_t Value)
{
    QWidget& control = GetVrnControl();
    // move takes both coordinates, so the current x is passed back unchanged. Coordinates are
    // relative to the parent, or to the screen for a window.
    control.move(control.x(), Value);
}

std::int32_t VrnTControl::Get_Width()
{
    return GetVrnControl().width();
}

void VrnTControl::Set_Width(std::int32_t Value)
{
    QWidget& control = GetVrnControl();
    // Qt keeps the result within the widget's minimum and maximum size, so a width read back can
    // differ from the one set. A layout that manages the control may also change it again.
    control.resize(Value, control.height());
}

std::int32_t VrnTControl::Get_Height()
{
    return GetVrnControl().height();
}

void VrnTControl::Set_Height(std::int32_t Value)
{
    QWidget& control = GetVrnControl();
    control.resize(control.width(), Value);
}

std::int32_t VrnTControl::Get_Left()
{
    return GetVrnControl().x();
}

void VrnTControl::Set_Left(std::int32_t Value)
{
    QWidget& control = GetVrnControl();
    control.move(Value, control.y());
}

void VrnTControl::BringToFront()
{
    GetVrnControl().raise();
}

bool VrnTControl::Dragging()
{
    // A drag runs its own loop until it drops: no script runs while one of our controls drags.
    GetVrnControl();
    return false;
}

void VrnTControl::EndDrag(bool)
{
    // Only the check is done, so that a call on an object of the wrong kind still raises.
    GetVrnControl();
}

void VrnTControl::Hide()
{
    GetVrnControl().hide();
}

void VrnTControl::Invalidate()
{
    // Only schedules painting, and several calls are merged into one paint. Refresh and Repaint
    // below paint before they return.
    GetVrnControl().update();
}

bool VrnTControl::IsRightToLeft()
{
    return GetVrnControl().layoutDirection() == Qt::RightToLeft;
}

void VrnTControl::Refresh()
{
    GetVrnControl().repaint();
}

void VrnTControl::Repaint()
{
    GetVrnControl().repaint();
}

void VrnTControl::SendToBack()
{
    GetVrnControl().lower();
}

void VrnTControl::Show()
{
    GetVrnControl().show();
}

void VrnTControl::Update()
{
    QWidget& control = GetVrnControl();
    // Delivers paint requests that are already waiting, without marking anything new as dirty. The
    // first call goes to the window because Qt gathers the repaints of its children there.
    QCoreApplication::sendPostedEvents(control.window(), QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents(&control, QEvent::UpdateLater);
}

std::int32_t VrnTControl::Get_ClientHeight()
{
    return GetVrnControl().contentsRect().height();
}

std::int32_t VrnTControl::Get_ClientWidth()
{
    return GetVrnControl().contentsRect().width();
}

bool VrnTControl::Get_ShowHint()
{
    const QVariant on = GetVrnControl().property(ShowHintProperty);
    // A control on which nothing was ever set shows its hint, so a missing property counts as
    // true.
    return !on.isValid() || on.toBool();
}

void VrnTControl::Set_ShowHint(bool Value)
{
    const bool was = Get_ShowHint();
    QWidget& control = GetVrnControl();
    // More than a shortcut: hiding twice would store the already emptied tooltip over the saved
    // hint, and the text would be lost.
    if (was == Value)
        return;
    // A hint that is not shown waits beside the control until hints are shown again.
    if (Value) {
        control.setToolTip(control.property(HiddenHintProperty).toString());
        control.setProperty(HiddenHintProperty, QVariant());
    } else {
        control.setProperty(HiddenHintProperty, control.toolTip());
        control.setToolTip(QString());
    }
    control.setProperty(ShowHintProperty, Value);
}

bool VrnTControl::Get_Visible()
{
    QWidget& control = GetVrnControl();
    // Asks whether the control would be seen if its parent were, which reflects its own setting: a
    // control on a hidden page still answers true. Get_Showing instead needs every ancestor to be
    // visible. A control without a parent is tested against itself.
    return control.isVisibleTo(control.parentWidget() ? control.parentWidget() : &control);
}

void VrnTControl::Set_Visible(bool Value)
{
    GetVrnControl().setVisible(Value);
}

QString VrnTControl::Get_Hint()
{
    QWidget& control = GetVrnControl();
    // While hints are off the tooltip is empty and the text waits in the dynamic property, so
    // reading and writing both have to ask Get_ShowHint where the text is.
    return Get_ShowHint() ? control.toolTip() : control.property(HiddenHintProperty).toString();
}

void VrnTControl::Set_Hint(const QString& Value)
{
    QWidget& control = GetVrnControl();
    if (Get_ShowHint())
        control.setToolTip(Value);
    else
        control.setProperty(HiddenHintProperty, Value);
}

std::shared_ptr<platform::DispatchObject> VrnTControl::Get_ClientRect()
{
    const QRect client = GetVrnControl().contentsRect();
    // The rectangle is moved to the origin, keeping only the size: contents of 100 by 50 at (4, 4)
    // are given as 100 by 50 at (0, 0).
    return std::make_shared<TVrnRect>(QRect(QPoint(0, 0), client.size()));
}

std::int32_t VrnTControl::Perform(std::int32_t Msg, std::int32_t WParam, std::int32_t LParam)
{
    return platform::ui::SendWindowMessage(GetVrnControl(), Msg, WParam, LParam);
}

const platform::MemberTable& VrnTControl::Members()
{
    using platform::Method;
    using platform::Property;
    using W = VrnTControl;
    static const platform::Members<W> members{"IVrnTControl",
                                              VrnTComponent::Members(),
                                              {Property("Top", &W::Get_Top, &W::Set_Top),
                                               Property("Width", &W::Get_Width, &W::Set_Width),
                                               Property("Height", &W::Get_Height, &W::Set_Height),
                                               Property("Left", &W::Get_Left, &W::Set_Left),
                                               Method("BringToFront", &W::BringToFront),
                                               Method("Dragging", &W::Dragging),
                                               Method("EndDrag", &W::EndDrag),
                                               Method("Hide", &W::Hide),
                                               Method("Invalidate", &W::Invalidate),
                                               Method("IsRightToLeft", &W::IsRightToLeft),
                                               Method("Refresh", &W::Refresh),
                                               Method("Repaint", &W::Repaint),
                                               Method("SendToBack", &W::SendToBack),
                                               Method("Show", &W::Show),
                                               Method("Update", &W::Update),
                                               Property("ClientHeight", &W::Get_ClientHeight),
                                               Property("ClientWidth", &W::Get_ClientWidth),
                                               Property("ShowHint", &W::Get_ShowHint, &W::Set_ShowHint),
                                               Property("Visible", &W::Get_Visible, &W::Set_Visible),
                                               Property("Hint", &W::Get_Hint, &W::Set_Hint),
                                               Property("ClientRect", &W::Get_ClientRect),
                                               Method("Perform", &W::Perform)}};
    return members;
}

// ---- VrnTWinControl

VrnTWinControl::VrnTWinControl(QObject* Root, const QString& VrnIID) : VrnTControl(Root, VrnIID) {}

QWidget& VrnTWinControl::GetVrnWinControl() const
{
    // The same double check as GetVrnControl, with the narrower class name, so a control that is
    // not a TWinControl raises here.
    QObject& root = RootOfClass(QStringLiteral("TWinControl"));
    auto* control = qobject_cast<QWidget*>(&root);
    if (!control)
        InvalidClassTypecast();
    return *control;
}

bool VrnTWinControl::Get_TabStop()
{
    return (GetVrnWinControl().focusPolicy() & Qt::TabFocus) != 0;
}

void VrnTWinControl::Set_TabStop(bool Value)
{
    QWidget& control = GetVrnWinControl();
    const int policy = control.focusPolicy();
    // Changes the tab bit alone, so that focus by click or wheel stays as it was. Qt::StrongFocus
    // is 11: clearing bit 1 leaves 10, and setting it again restores 11.
    control.setFocusPolicy(static_cast<Qt::FocusPolicy>(Value ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
}

bool VrnTWinControl::CanFocus()
{
    QWidget& control = GetVrnWinControl();
    // isVisible and isEnabled take the ancestors into account, so a control on a hidden or
    // disabled parent answers false.
    return control.isVisible() && control.isEnabled() && control.focusPolicy() != Qt::NoFocus;
}

void VrnTWinControl::DisableAlign()
{
    QWidget& control = GetVrnWinControl();
    // Calls are counted on the widget, so nested pairs work: after two DisableAlign calls the
    // first EnableAlign leaves the layout off. A missing property reads as 0.
    const int level = control.property(AlignDisabledProperty).toInt() + 1;
    control.setProperty(AlignDisabledProperty, level);
    if (control.layout())
        control.layout()->setEnabled(false);
}

void VrnTWinControl::EnableAlign()
{
    QWidget& control = GetVrnWinControl();
    const int level = control.property(AlignDisabledProperty).toInt() - 1;
    // At 0 or below the property is removed. An EnableAlign without a matching DisableAlign
    // therefore does not leave -1 behind, which would cancel the next DisableAlign.
    control.setProperty(AlignDisabledProperty, level > 0 ? QVariant(level) : QVariant());
    if (level <= 0 && control.layout()) {
        control.layout()->setEnabled(true);
        // Lays out at once what changed while the layout was off, instead of waiting for the next
        // layout request.
        control.layout()->activate();
    }
}

bool VrnTWinControl::Focused()
{
    return GetVrnWinControl().hasFocus();
}

void VrnTWinControl::Realign()
{
    QWidget& control = GetVrnWinControl();
    // A layout switched off by DisableAlign is left alone; its changes are applied by the last
    // EnableAlign.
    if (control.layout() && control.layout()->isEnabled())
        control.layout()->activate();
}

void VrnTWinControl::SetFocus()
{
    GetVrnWinControl().setFocus(Qt::OtherFocusReason);
}

void VrnTWinControl::UpdateControlState()
{
    QWidget& control = GetVrnWinControl();
    // Tells the parent's layout that the size hint may have changed; update then schedules the
    // repaint.
    control.updateGeometry();
    control.update();
}

std::int32_t VrnTWinControl::Get_Handle()
{
    return platform::ui::WindowHandle(GetVrnWinControl());
}

bool VrnTWinControl::Get_Showing()
{
    return GetVrnWinControl().isVisible();
}

std::int32_t VrnTWinControl::Get_TabOrder()
{
    QWidget& control = GetVrnWinControl();
    // The position counts all sibling controls, including those that cannot take the focus.
    return static_cast<std::int32_t>(TabSiblings(control).indexOf(&control));
}

void VrnTWinControl::Set_TabOrder(std::int32_t Value)
{
    QWidget& control = GetVrnWinControl();
    QList<QWidget*> siblings = TabSiblings(control);
    if (siblings.size() < 2)
        return;
    siblings.removeAll(&control);
    // The control is taken out first, so the range ends at the number of the others. With A, B and
    // C, moving C to 0 gives C, A, B, and a too large value puts it last.
    const int position = std::clamp<int>(Value, 0, static_cast<int>(siblings.size()));
    siblings.insert(position, &control);
    // setTabOrder places its second widget right after its first, so the pairs have to go from
    // front to back: each step builds on the place fixed by the one before.
    for (int i = 0; i + 1 < siblings.size(); ++i)
        QWidget::setTabOrder(siblings[i], siblings[i + 1]);
}

std::int32_t VrnTWinControl::Get_ControlCount()
{
    return static_cast<std::int32_t>(ChildControls(GetVrnWinControl()).size());
}

std::shared_ptr<platform::DispatchObject> VrnTWinControl::Controls(std::int32_t Index)
{
    // The index follows Qt's order of children, which changes when a child is raised or lowered.
    // BringToFront or SendToBack on a child can therefore shift the indexes.
    const auto children = ChildControls(GetVrnWinControl());
    if (Index < 0 || Index >= children.size())
        ListIndexOutOfBounds(Index);
    return QueryVrnInterface(ComponentDispatch(children[Index]), IVrnTControlGuid);
}

void VrnTWinControl::ScrollBy(std::int32_t DeltaX, std::int32_t DeltaY)
{
    QWidget& control = GetVrnWinControl();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&control)) {
        // Positive deltas move the contents right and down.
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() - DeltaX);
        // The bar's value is the offset of the view, so it goes against the movement: at 50, a
        // DeltaY of 10 gives 40 and the contents move down. The bars keep the value within their
        // range.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() - DeltaY);
        return;
    }
    // Other widgets have no scroll position: this shifts their pixels and child widgets, and
    // nothing remembers by how much.
    control.scroll(DeltaX, DeltaY);
}

void VrnTWinControl::ScaleBy(std::int32_t M, std::int32_t D)
{
    QWidget& control = GetVrnWinControl();
    if (D == 0)
        throw platform::Exception(QStringLiteral("Division by zero"));
    // The product is formed in 64 bits so that a large M does not overflow, and the division drops
    // the remainder: 101 scaled by 3/2 is 303 / 2 = 151.
    const auto scale = [M, D](int value) { return static_cast<int>(static_cast<long long>(value) * M / D); };
    // A std::function and not a plain lambda, because it calls itself for the children. It is
    // captured by reference and used only while this method runs.
    const std::function<void(QWidget&, bool)> scaleOne = [&](QWidget& widget, bool moveToo) {
        if (moveToo)
            widget.move(scale(widget.x()), scale(widget.y()));
        widget.resize(scale(widget.width()), scale(widget.height()));
        QFont font = widget.font();
        // Only a font set on the widget itself is scaled. An inherited one follows the parent's
        // and would otherwise be scaled twice. Fonts sized in pixels report a point size of -1 and
        // are left as they are.
        if (font.pointSizeF() > 0 && widget.testAttribute(Qt::WA_SetFont)) {
            font.setPointSizeF(font.pointSizeF() * M / D);
            widget.setFont(font);
        }
        for (QWidget* child : ChildControls(widget))
            scaleOne(*child, true);
    };
    // The control keeps its own position while everything inside it is both moved and resized, at
    // every depth.
    scaleOne(control, false);
}

const platform::MemberTable& VrnTWinControl::Members()
{
    using platform::Method;
    using platform::Property;
    using W = VrnTWinControl;
    static const platform::Members<W> members{
        "IVrnTWinControl",
        VrnTControl::Members(),
        {Property("TabStop", &W::Get_TabStop, &W::Set_TabStop), Method("CanFocus", &W::CanFocus),
         Method("DisableAlign", &W::DisableAlign), Method("EnableAlign", &W::EnableAlign),
         Method("Focused", &W::Focused), Method("Realign", &W::Realign), Method("SetFocus", &W::SetFocus),
         Method("UpdateControlState", &W::UpdateControlState), Property("Handle", &W::Get_Handle),
         Property("Showing", &W::Get_Showing), Property("TabOrder", &W::Get_TabOrder, &W::Set_TabOrder),
         Property("ControlCount", &W::Get_ControlCount), Method("Controls", &W::Controls),
         Method("ScrollBy", &W::ScrollBy), Method("ScaleBy", &W::ScaleBy)}};
    return members;
}

// ---- VrnTCustomEdit

VrnTCustomEdit::VrnTCustomEdit(QObject* Root, const QString& VrnIID) : VrnTWinControl(Root, VrnIID) {}

QWidget& VrnTCustomEdit::GetVrnCustomEdit() const
{
    QObject& root = RootOfClass(QStringLiteral("TCustomEdit"));
    // The members below rely on this test: what is not a line edit is a plain text edit, so their
    // other branch uses MemoOf without a null check. A third kind of edit would need a branch in
    // each of them.
    if (!LineEditOf(root) && !MemoOf(root))
        InvalidClassTypecast();
    return static_cast<QWidget&>(root);
}

void VrnTCustomEdit::Clear()
{
    QWidget& edit = GetVrnCustomEdit();
    if (auto* line = LineEditOf(edit))
        line->clear();
    else
        MemoOf(edit)->clear();
}

void VrnTCustomEdit::ClearSelection()
{
    QWidget& edit = GetVrnCustomEdit();
    if (auto* line = LineEditOf(edit)) {
        // Without a selection del would remove the character to the right of the caret, so it must
        // not be called then. The memo's removeSelectedText does nothing in that case.
        if (line->hasSelectedText())
            line->del();
    } else {
        MemoOf(edit)->textCursor().removeSelectedText();
    }
}

void VrnTCustomEdit::CopyToClipBoard()
{
    QWidget& edit = GetVrnCustomEdit();
    if (auto* line = LineEditOf(edit))
        line->copy();
    else
        MemoOf(edit)->copy();
}

void VrnTCustomEdit::CutToClipBoard()
{
    QWidget& edit = GetVrnCustomEdit();
    if (auto* line = LineEditOf(edit))
        line->cut();
    else
        MemoOf(edit)->cut();
}

void VrnTCustomEdit::PasteFromClipBoard()
{
    QWidget& edit = GetVrnCustomEdit();
    if (auto* line = LineEditOf(edit))
        line->paste();
    else
        MemoOf(edit)->paste();
}

void VrnTCustomEdit::Undo()
{
    QWidget& edit = GetVrnCustomEdit();
    if (auto* line = LineEditOf(edit))
        line->undo();
    else
        MemoOf(edit)->undo();
}

void VrnTCustomEdit::ClearUndo()
{
    QWidget& edit = GetVrnCustomEdit();
    if (auto* line = LineEditOf(edit)) {
        // Setting the text empties the edit's undo history; the caret and selection are kept.
        const int start = line->selectionStart();
        const int length = line->selectionLength();
        const int cursor = line->cursorPosition();
        // The text stays the same, so the change signals of setText are held back and no change
        // handler runs.
        const QSignalBlocker quiet(line);
        line->setText(line->text());
        // With no selection start is -1 and cannot be used, so the caret is put back instead;
        // setText has moved it to the end.
        if (length > 0)
            line->setSelection(start, length);
        else
            line->setCursorPosition(cursor);
    } else {
        // The document can drop its history directly, so the memo's text and caret need no saving.
        MemoOf(edit)->document()->clearUndoRedoStacks();
    }
}

void VrnTCustomEdit::SelectAll()
{
    QWidget& edit = GetVrnCustomEdit();
    if (auto* line = LineEditOf(edit))
        line->selectAll();
    else
        MemoOf(edit)->selectAll();
}

std::int32_t VrnTCustomEdit::Get_SelLength()
{
    QWidget& edit = GetVrnCustomEdit();
    if (auto* line = LineEditOf(edit))
        return line->selectionLength();
    const QTextCursor cursor = MemoOf(edit)->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void VrnTCustomEdit::Set_SelLength(std::int32_t Value)
{
    const int start = Get_SelStart();
    QWidget& edit = GetVrnCustomEdit();
    if (auto* line = LineEditOf(edit)) {
        // The length is cut at the end of the text: with 10 characters and a start of 7, a value
        // of 5 selects 3. Negative values count as 0 and only place the caret.
        const int length = std::clamp<int>(Value, 0, static_cast<int>(line->text().size()) - start);
        if (length > 0)
            line->setSelection(start, length);
        else
            line->setCursorPosition(start);
        return;
    }
    QPlainTextEdit* memo = MemoOf(edit);
    QTextCursor cursor = memo->textCursor();
    // characterCount includes the closing paragraph mark that every document has, so one less is
    // the last valid caret position.
    const int end = std::clamp<int>(start + std::max(Value, 0), start, memo->document()->characterCount() - 1);
    // The first call puts anchor and caret at the start, and the second moves only the caret and
    // so spans the selection. textCursor returned a copy, hence setTextCursor at the end.
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
}

bool VrnTCustomEdit::Get_ReadOnly()
{
    QWidget& edit = GetVrnCustomEdit();
    // A ReadOnly property known to platform::ui goes before Qt's flag; the flag answers only for
    // edits without one. Get_Text proceeds in the same way.
    if (platform::ui::HasProperty(edit, QStringLiteral("ReadOnly")))
        return platform::ui::ReadProperty(edit, QStringLiteral("ReadOnly")).ToBool();
    if (auto* line = LineEditOf(edit))
        return line->isReadOnly();
    return MemoOf(edit)->isReadOnly();
}

void VrnTCustomEdit::Set_ReadOnly(bool Value)
{
    QWidget& edit = GetVrnCustomEdit();
    if (platform::ui::CanWriteProperty(edit, QStringLiteral("ReadOnly")))
        platform::ui::WriteProperty(edit, QStringLiteral("ReadOnly"), Value);
    else if (auto* line = LineEditOf(edit))
        line->setReadOnly(Value);
    else
        MemoOf(edit)->setReadOnly(Value);
}

std::int32_t VrnTCustomEdit::Get_SelStart()
{
    QWidget& edit = GetVrnCustomEdit();
    // selectionStart is -1 when nothing is selected, so the caret position stands for the start of
    // an empty selection.
    if (auto* line = LineEditOf(edit))
        return line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    return MemoOf(edit)->textCursor().selectionStart();
}

void VrnTCustomEdit::Set_SelStart(std::int32_t Value)
{
    QWidget& edit = GetVrnCustomEdit();
    if (auto* line = LineEditOf(edit)) {
        // Setting the start drops the selection, so a script has to set SelStart before SelLength.
        // Values outside the text are moved to its nearest end.
        line->deselect();
        line->setCursorPosition(std::clamp<int>(Value, 0, static_cast<int>(line->text().size())));
        return;
    }
    QPlainTextEdit* memo = MemoOf(edit);
    QTextCursor cursor = memo->textCursor();
    // setPosition without KeepAnchor moves the anchor as well, which clears the selection as in
    // the line edit. The upper bound again leaves out the closing paragraph mark.
    cursor.setPosition(std::clamp<int>(Value, 0, memo->document()->characterCount() - 1));
    memo->setTextCursor(cursor);
}

QString VrnTCustomEdit::Get_SelText()
{
    QWidget& edit = GetVrnCustomEdit();
    if (auto* line = LineEditOf(edit))
        return line->selectedText();
    // Qt separates the paragraphs of a selection with U+2029. They become line feeds, the same
    // break that toPlainText gives for the whole text.
    return MemoOf(edit)->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

void VrnTCustomEdit::Set_SelText(const QString& Value)
{
    QWidget& edit = GetVrnCustomEdit();
    if (auto* line = LineEditOf(edit)) {
        // Replaces the selection, or inserts at the caret when there is none; insertText below
        // does the same for the memo.
        line->insert(Value);
        return;
    }
    MemoOf(edit)->textCursor().insertText(Value);
}

QString VrnTCustomEdit::Get_Text()
{
    QWidget& edit = GetVrnCustomEdit();
    if (platform::ui::HasProperty(edit, QStringLiteral("Text")))
        return platform::ui::ReadProperty(edit, QStringLiteral("Text")).ToString();
    if (auto* line = LineEditOf(edit))
        return line->text();
    return MemoOf(edit)->toPlainText();
}

void VrnTCustomEdit::Set_Text(const QString& Value)
{
    QWidget& edit = GetVrnCustomEdit();
    if (platform::ui::CanWriteProperty(edit, QStringLiteral("Text")))
        platform::ui::WriteProperty(edit, QStringLiteral("Text"), Value);
    else if (auto* line = LineEditOf(edit))
        line->setText(Value);
    else
        MemoOf(edit)->setPlainText(Value);
}

const platform::MemberTable& VrnTCustomEdit::Members()
{
    using platform::Method;
    using platform::Property;
    using W = VrnTCustomEdit;
    static const platform::Members<W> members{
        "IVrnTCustomEdit",
        VrnTWinControl::Members(),
        {Method("Clear", &W::Clear), Method("ClearSelection", &W::ClearSelection),
         Method("CopyToClipBoard", &W::CopyToClipBoard), Method("CutToClipBoard", &W::CutToClipBoard),
         Method("PasteFromClipBoard", &W::PasteFromClipBoard), Method("Undo", &W::Undo),
         Method("ClearUndo", &W::ClearUndo), Method("SelectAll", &W::SelectAll),
         Property("SelLength", &W::Get_SelLength, &W::Set_SelLength),
         Property("ReadOnly", &W::Get_ReadOnly, &W::Set_ReadOnly),
         Property("SelStart", &W::Get_SelStart, &W::Set_SelStart),
         Property("SelText", &W::Get_SelText, &W::Set_SelText), Property("Text", &W::Get_Text, &W::Set_Text)}};
    return members;
}

// ---- VrnTMemo

VrnTMemo::VrnTMemo(QObject* Root, const QString& VrnIID) : VrnTCustomEdit(Root, VrnIID) {}

QWidget& VrnTMemo::GetVrnMemo() const
{
    QObject& root = RootOfClass(QStringLiteral("TMemo"));
    // Narrower than the check for edits: a line edit raises here, so the memo members can use
    // MemoOf without a null check.
    if (!MemoOf(root))
        InvalidClassTypecast();
    return static_cast<QWidget&>(root);
}

std::shared_ptr<platform::DispatchObject> VrnTMemo::Lines()
{
    // The list can outlive the memo in a script, so the functions hold a guarded pointer. They do
    // not test it, because TLinkedStrings checks the same object before each read and write. A
    // write replaces the whole text and with it the caret position and the undo history.
    QPointer<QPlainTextEdit> memo(MemoOf(GetVrnMemo()));
    return LinkedStrings(
        *memo, [memo] { return LinesOf(*memo); },
        [memo](const QStringList& lines) { memo->setPlainText(lines.join(QLatin1Char('\n'))); });
}

bool VrnTMemo::Get_WordWrap()
{
    return MemoOf(GetVrnMemo())->lineWrapMode() != QPlainTextEdit::NoWrap;
}

void VrnTMemo::Set_WordWrap(bool Value)
{
    // WidgetWidth wraps at the edge of the edit, and NoWrap lets long lines run on and scroll
    // sideways.
    MemoOf(GetVrnMemo())->setLineWrapMode(Value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

const platform::MemberTable& VrnTMemo::Members()
{
    using platform::Method;
    using platform::Property;
    using W = VrnTMemo;
    static const platform::Members<W> members{
        "IVrnTMemo",
        VrnTCustomEdit::Members(),
        {Method("Lines", &W::Lines), Property("WordWrap", &W::Get_WordWrap, &W::Set_WordWrap)}};
    return members;
}

// ---- VrnTComboBox

namespace {

QComboBox& ComboOf(QWidget& widget)
{
    // An unchecked cast, valid because the callers pass what GetVrnComboBox has already tested.
    return static_cast<QComboBox&>(widget);
}

void SortItems(QComboBox& box)
{
    // Sorting moves the rows, so the choice is found again by its text: with C and A and C chosen
    // at 0, the order becomes A, C and the index 1. If nothing was chosen, it stays so.
    const QString current = box.currentText();
    const int index = box.currentIndex();
    box.model()->sort(0);
    if (index >= 0)
        box.setCurrentIndex(box.findText(current));
}

} // namespace

VrnTComboBox::VrnTComboBox(QObject* Root, const QString& VrnIID) : VrnTWinControl(Root, VrnIID) {}

QWidget& VrnTComboBox::GetVrnComboBox() const
{
    QObject& root = RootOfClass(QStringLiteral("TComboBox"));
    if (!qobject_cast<QComboBox*>(&root))
        InvalidClassTypecast();
    return static_cast<QWidget&>(root);
}

bool VrnTComboBox::Get_AutoCloseUp()
{
    return GetVrnComboBox().property(AutoCloseUpProperty).toBool();
}

void VrnTComboBox::Set_AutoCloseUp(bool Value)
{
    GetVrnComboBox().setProperty(AutoCloseUpProperty, Value);
}

bool VrnTComboBox::Get_AutoComplete()
{
    const QVariant on = GetVrnComboBox().property(AutoCompleteProperty);
    // On until a script turns it off, so a missing property counts as true.
    return !on.isValid() || on.toBool();
}

void VrnTComboBox::Set_AutoComplete(bool Value)
{
    QComboBox& box = ComboOf(GetVrnComboBox());
    box.setProperty(AutoCompleteProperty, Value);
    // A completer needs the line edit that only an editable box has; for other boxes just the
    // property is stored. A completer already there is kept, and a new one belongs to the box and
    // is destroyed with it.
    if (box.isEditable()) {
        if (Value && !box.completer())
            box.setCompleter(new QCompleter(box.model(), &box));
        else if (!Value)
            box.setCompleter(nullptr);
    }
}

bool VrnTComboBox::Get_Sorted()
{
    return GetVrnComboBox().property(SortedProperty).toBool();
}

void VrnTComboBox::Set_Sorted(bool Value)
{
    QComboBox& box = ComboOf(GetVrnComboBox());
    box.setProperty(SortedProperty, Value);
    // The insert policy concerns only what a user types into an editable box. Items already there
    // are sorted below, and lists written through Items are sorted there. Turning sorting off
    // leaves the present order.
    box.setInsertPolicy(Value ? QComboBox::InsertAlphabetically : QComboBox::InsertAtBottom);
    if (Value)
        SortItems(box);
}

std::int32_t VrnTComboBox::Get_DropDownCount()
{
    return ComboOf(GetVrnComboBox()).maxVisibleItems();
}

void VrnTComboBox::Set_DropDownCount(std::int32_t Value)
{
    // Tested before the box is fetched, because Qt would only log a warning for a negative count
    // and the script would not notice.
    if (Value < 0)
        throw platform::Exception(QStringLiteral("A drop-down count cannot be below 0: %1").arg(Value));
    ComboOf(GetVrnComboBox()).setMaxVisibleItems(Value);
}

bool VrnTComboBox::Get_DropDowned()
{
    QComboBox& box = ComboOf(GetVrnComboBox());
    return box.view() && box.view()->isVisible();
}

void VrnTComboBox::Set_DropDowned(bool Value)
{
    QComboBox& box = ComboOf(GetVrnComboBox());
    if (Value)
        box.showPopup();
    else
        box.hidePopup();
}

std::shared_ptr<platform::DispatchObject> VrnTComboBox::Items()
{
    QPointer<QComboBox> box(&ComboOf(GetVrnComboBox()));
    return LinkedStrings(
        *box,
        [box] {
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            return items;
        },
        [box](const QStringList& items) {
            // Text and index are noted before clear, which resets both.
            const QString current = box->currentText();
            const int index = box->currentIndex();
            box->clear();
            box->addItems(items);
            // Sorting has to come before findText, since it changes the index at which the text is
            // found.
            if (box->property(SortedProperty).toBool())
                box->model()->sort(0);
            const int again = index >= 0 ? box->findText(current) : -1;
            // If the chosen text is gone, the item now at its place is taken: removing B from A,
            // B, C gives C at 1, while removing a chosen C leaves nothing chosen. An index of -1
            // must be set explicitly, because adding items to an empty box makes Qt choose the
            // first.
            box->setCurrentIndex(again >= 0 ? again : (index < box->count() ? index : -1));
        });
}

std::int32_t VrnTComboBox::Get_ItemIndex()
{
    return ComboOf(GetVrnComboBox()).currentIndex();
}

void VrnTComboBox::Set_ItemIndex(std::int32_t Value)
{
    platform::ui::WriteProperty(GetVrnComboBox(), QStringLiteral("ItemIndex"), Value);
}

const platform::MemberTable& VrnTComboBox::Members()
{
    using platform::Method;
    using platform::Property;
    using W = VrnTComboBox;
    static const platform::Members<W> members{"IVrnTComboBox",
                                              VrnTWinControl::Members(),
                                              {Property("AutoCloseUp", &W::Get_AutoCloseUp, &W::Set_AutoCloseUp),
                                               Property("AutoComplete", &W::Get_AutoComplete, &W::Set_AutoComplete),
                                               Property("Sorted", &W::Get_Sorted, &W::Set_Sorted),
                                               Property("DropDownCount", &W::Get_DropDownCount, &W::Set_DropDownCount),
                                               Property("DropDowned", &W::Get_DropDowned, &W::Set_DropDowned),
                                               Method("Items", &W::Items),
                                               Property("ItemIndex", &W::Get_ItemIndex, &W::Set_ItemIndex)}};
    return members;
}

// ---- VrnTWebBrowser

VrnTWebBrowser::VrnTWebBrowser(QObject* Root, const QString& VrnIID) : VrnTWinControl(Root, VrnIID) {}

QWidget& VrnTWebBrowser::GetVrnWebBrowser() const
{
    // The Qt class alone decides here, with no test by class name. It makes the static casts in
    // Navigate and SetDisplayHTML valid.
    auto* browser = qobject_cast<links::TVrnWebBrowser*>(&RootObject());
    if (!browser)
        InvalidClassTypecast();
    return *browser;
}

void VrnTWebBrowser::Navigate(const QString& URL)
{
    static_cast<links::TVrnWebBrowser&>(GetVrnWebBrowser()).NavigateToURL(URL);
}

void VrnTWebBrowser::SetDisplayHTML(const QString& HTML)
{
    static_cast<links::TVrnWebBrowser&>(GetVrnWebBrowser()).LoadFromString(HTML);
}

std::shared_ptr<platform::DispatchObject> VrnTWebBrowser::Get_Document()
{
    // Called for its check, so that an object that is no browser raises the typecast error and not
    // the message below.
    GetVrnWebBrowser();
    // The page lives in the browser engine's own process: there is no document object to hand out.
    throw platform::Exception(QStringLiteral(
        "The browser's page cannot be reached as an object; show a page with SetDisplayHTML or Navigate"));
}

const platform::MemberTable& VrnTWebBrowser::Members()
{
    using platform::Method;
    using platform::Property;
    using W = VrnTWebBrowser;
    static const platform::Members<W> members{"IVrnTWebBrowser",
                                              VrnTWinControl::Members(),
                                              {Method("Navigate", &W::Navigate),
                                               Method("SetDisplayHTML", &W::SetDisplayHTML),
                                               Property("Document", &W::Get_Document)}};
    return members;
}

// ---- VrnComponentList

VrnComponentList::VrnComponentList(const QList<QObject*>& CmpLst)
    : core::TBasisAutoIntfObject(VorelkComLibrary, VorelkComLibraryGuid, IVrnComponentListGuid)
{
    // Guarded pointers, because the script may hold the list longer than the components live. The
    // list does not own them.
    for (QObject* component : CmpLst)
        FCompList << QPointer<QObject>(component);
}

std::int32_t VrnComponentList::Get_Count()
{
    // Components destroyed in the meantime still count, so the indexes of the others do not shift.
    return static_cast<std::int32_t>(FCompList.size());
}

std::shared_ptr<platform::DispatchObject> VrnComponentList::Get_Items(std::int32_t Index)
{
    if (Index < 0 || Index >= FCompList.size())
        ListIndexOutOfBounds(Index);
    // The entry is null once its component is destroyed. That raises an error of its own, apart
    // from the one for a wrong index.
    QObject* component = FCompList[Index].data();
    if (!component)
        ObjectNoLongerExists();
    return ComponentDispatch(component);
}

const platform::MemberTable& VrnComponentList::Members()
{
    using platform::Property;
    using W = VrnComponentList;
    static const platform::Members<W> members{"IVrnComponentList",
                                              {Property("Count", &W::Get_Count), Property("Items", &W::Get_Items)}};
    return members;
}

} // namespace scripting
