// The script objects of live objects: a script never holds a form's control, grid or report book itself, only a
// small automation object that reaches it through a guarded reference and turns each late-bound call into a call
// on it. Once the live object is gone, every member of its script object fails with "object no longer exists".
//
// The proxy classes, one for each class of live object, make those script objects; the module registers them by
// name when it loads (forms::GetComponentDispatch finds them along the object's class names, most derived first)
// and unregisters them when it unloads.
#pragma once

#include "core/automation_object.h"
#include "core/type_library.h"
#include "forms/component_wrappers.h"
#include "platform/ui/handles.h"

#include <QString>
#include <memory>

class QObject;

namespace scripting {

// The type library of the wrappers.
inline const QString VorelkComLibrary = QStringLiteral("VorelkCOMLibrary50.tlb");
inline const QString VorelkComLibraryGuid = QStringLiteral("{B4DEC8C7-F03D-4595-86CF-68106B9F6462}");

// The failure texts that scripts see.
inline const QString ObjectGoneText = QStringLiteral("object no longer exists");
inline const QString InvalidTypecastText = QStringLiteral("Invalid class typecast");
inline const QString InterfaceNotSupportedText = QStringLiteral("Interface not supported");

[[noreturn]] void ObjectNoLongerExists();
[[noreturn]] void InvalidClassTypecast();
[[noreturn]] void InterfaceNotSupported();
// "List index out of bounds (%d)".
[[noreturn]] void ListIndexOutOfBounds(int index);

// Adds an interface of the wrappers' type library: `T` is the class whose objects answer for it.
template <class T>
bool RegisterVrnInterface(const QString& name, const QString& guid, const platform::MemberTable& (*members)())
{
    core::RegisterTypeLibrary(VorelkComLibrary, VorelkComLibraryGuid, 5, 0);
    core::RegisterDispatchInterface(VorelkComLibrary, core::DispatchInterfaceOf<T>(name, guid, members));
    return true;
}

// Whether the object answers for the interface of the wrappers' type library: a wrapper answers for its own
// interface and for each of its bases'.
bool SupportsVrnInterface(const platform::DispatchObject& object, const QString& interfaceGuid);
// The object queried for the interface: itself when it answers for it, null for null, else "Interface not
// supported".
std::shared_ptr<platform::DispatchObject> QueryVrnInterface(std::shared_ptr<platform::DispatchObject> object,
                                                            const QString& interfaceGuid);

// The script object of a live object through the proxy classes; null for a missing object.
std::shared_ptr<platform::DispatchObject> ComponentDispatch(QObject* object);

// The root of the wrappers. It binds the type library's interface `VrnIID` (the most derived one of the wrapper's
// class, which a late-bound call sees) and holds the live object without owning it.
class VrnRootObject : public core::TBasisAutoIntfObject {
public:
    VrnRootObject(QObject* Root, const QString& VrnIID);
    // A wrapper of an object that is no QObject, reached through its reference.
    VrnRootObject(platform::ui::TLiveRef Root, const QString& VrnIID);

    // The GUID of the wrapper's dispatch interface.
    const QString& GetVrnIID() const { return vrnIID_; }
    // The live object; "object no longer exists" once it is gone.
    QObject& RootObject() const;
    void* RootPointer() const;
    bool RootExists() const { return FRoot.Exists(); }
    const platform::ui::TLiveRef& RootRef() const { return FRoot; }

protected:
    // The live object as a C++ class: "Invalid class typecast" when it is of another.
    template <class T>
    T& RootAs() const
    {
        auto* typed = qobject_cast<T*>(&RootObject());
        if (!typed)
            InvalidClassTypecast();
        return *typed;
    }
    // The live object when it carries the class name (in the control-class table, letter case counting):
    // "Invalid class typecast" otherwise.
    QObject& RootOfClass(const QString& className) const;

private:
    platform::ui::TLiveRef FRoot;
    QString vrnIID_;
};

// A proxy class: its name ("VrnPTCustomEdit") and the factory of the script object for its class of live object.
struct TProxyClass {
    QString name;
    forms::WrapperFactory factory;
};

// The factory of a proxy class whose script object is a `Wrapper` made over the live object.
template <class Wrapper>
forms::WrapperFactory ProxyFactory()
{
    return
        [](QObject& object) -> std::shared_ptr<platform::DispatchObject> { return std::make_shared<Wrapper>(&object); };
}

// Adds a proxy class to those that the module registers when it loads; the wrapper families call it from a
// static initializer, once for each class, and are registered in the order given by `position` (1 first).
bool DeclareProxyClass(int position, QString name, forms::WrapperFactory factory);
// What loading and unloading the module do: register every declared proxy class, and unregister them again.
void RegisterProxyClasses();
void UnregisterProxyClasses();

} // namespace scripting
