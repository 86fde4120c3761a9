/*
 * Backs the script objects with their failure helpers, the interface lookup in the registered type
 * library, the liveness checks and the table of proxy classes. A wrapper asks its guarded
 * reference again at each access, so it may outlive its object and then fails with an exception.
 * Proxy classes are only collected by DeclareProxyClass; they reach the component-wrapper registry
 * when RegisterProxyClasses runs.
 */
#include "scripting/live_wrappers.h"

#include "core/type_library.h"
#include "platform/ui/control_properties.h"

#include <QObject>
#include <map>

namespace scripting {

void ObjectNoLongerExists()
{
    throw platform::Exception(ObjectGoneText);
}

void InvalidClassTypecast()
{
    throw platform::Exception(InvalidTypecastText);
}

void InterfaceNotSupported()
{
    throw platform::Exception(InterfaceNotSupportedText);
}

void ListIndexOutOfBounds(int index)
{
    throw platform::Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
}

bool SupportsVrnInterface(const platform::DispatchObject& object, const QString& interfaceGuid)
{
    const auto library = core::LoadTypeLib(VorelkComLibrary);
    if (!library)
        return false;
    // The first GUID match, letter case ignored, settles the answer; an entry without an
    // implementedBy test counts as not supported.
    for (const auto& info : library->interfaces)
        if (info->guid.compare(interfaceGuid, Qt::CaseInsensitive) == 0)
            return info->implementedBy && info->implementedBy(object);
    return false;
}

std::shared_ptr<platform::DispatchObject> QueryVrnInterface(std::shared_ptr<platform::DispatchObject> object,
                                                            const QString& interfaceGuid)
{
    if (!object)
        return nullptr;
    if (!SupportsVrnInterface(*object, interfaceGuid))
        InterfaceNotSupported();
    return object;
}

std::shared_ptr<platform::DispatchObject> ComponentDispatch(QObject* object)
{
    return object ? forms::GetComponentDispatch(*object) : nullptr;
}

VrnRootObject::VrnRootObject(QObject* Root, const QString& VrnIID) : VrnRootObject(platform::ui::TLiveRef(Root), VrnIID)
{
}

VrnRootObject::VrnRootObject(platform::ui::TLiveRef Root, const QString& VrnIID)
    : core::TBasisAutoIntfObject(VorelkComLibrary, VorelkComLibraryGuid, VrnIID), FRoot(std::move(Root)),
      vrnIID_(VrnIID)
{
}

void* VrnRootObject::RootPointer() const
{
    void* root = FRoot.Get();
    if (!root)
        ObjectNoLongerExists();
    return root;
}

QObject& VrnRootObject::RootObject() const
{
    QObject* anchor = FRoot.Anchor();
    // A live anchor alone is not enough: the reference may name an object inside it, so its own
    // existence is tested too.
    if (!anchor || !FRoot.Exists())
        ObjectNoLongerExists();
    // A wrapper of an object inside another has no QObject of its own.
    if (FRoot.Identity() != anchor)
        InvalidClassTypecast();
    return *anchor;
}

QObject& VrnRootObject::RootOfClass(const QString& className) const
{
    QObject& root = RootObject();
    if (!platform::ui::InheritsFromClassName(root, className))
        InvalidClassTypecast();
    return root;
}

namespace {

// Built on first use, so static initializers in other source files can add entries whatever order
// they run in.
std::map<int, TProxyClass>& Declared()
{
    static std::map<int, TProxyClass> proxies;
    return proxies;
}

} // namespace

bool DeclareProxyClass(int position, QString name, forms::WrapperFactory factory)
{
    // A position used twice keeps only the later class. The result lets a static constant run the
    // call.
    Declared()[position] = TProxyClass{std::move(name), std::move(factory)};
    return true;
}

void RegisterProxyClasses()
{
    for (const auto& [position, proxy] : Declared())
        forms::RegisterComponentWrapper(proxy.name, proxy.factory);
}

void UnregisterProxyClasses()
{
    // The table keeps its entries, so the classes can be registered again later.
    for (const auto& [position, proxy] : Declared())
        forms::UnregisterComponentWrapper(proxy.name);
}

} // namespace scripting
