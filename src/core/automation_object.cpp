#include "core/automation_object.h"

#include "core/type_library.h"

namespace core {

namespace {

constexpr int TypeLibraryMajor = 5;
constexpr int TypeLibraryMinor = 0;

const platform::MemberTable& NoMembers()
{
    static const platform::MemberTable none(QStringLiteral("TBasisAutoIntfObject"), {});
    return none;
}

QString MessageOf(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const platform::Exception*>(&error))
        return own->Message();
    return QString::fromUtf8(error.what());
}

std::shared_ptr<const TypeLibraryInfo> LoadBoundLibrary(const QString& TypLibName, const QString& Libguid)
{
    try {
        if (auto library = LoadTypeLib(TypLibName))
            return library;
        return LoadRegTypeLib(Libguid, TypeLibraryMajor, TypeLibraryMinor);
    } catch (const std::exception& error) {
        QString path;
        try {
            path = TypeLibraryPath(TypLibName);
        } catch (const std::exception&) {
            // An unreadable root setting changes only where the message says the library was looked for.
            path = QStringLiteral("VrnTLB/") + TypLibName;
        }
        throw platform::Exception(QStringLiteral("%1 file could not loaded (Version %2.%3)\r\n%4")
                                      .arg(path)
                                      .arg(TypeLibraryMajor)
                                      .arg(TypeLibraryMinor)
                                      .arg(MessageOf(error)));
    }
}

} // namespace

platform::Variant RaiseIfFailed(const AutomationResult& result)
{
    if (!result.failed)
        return result.value;
    if (result.callError)
        throw platform::EDispatchError(*result.callError, result.message);
    throw EAutomationError(result.message);
}

TBasisAutoIntfObject::TBasisAutoIntfObject() = default;

TBasisAutoIntfObject::TBasisAutoIntfObject(const QString& TypLibName, const QString& Libguid,
                                           const QString& DispIntfGuid)
    : dispatchInterface_(LoadBoundLibrary(TypLibName, Libguid)->InterfaceOf(DispIntfGuid))
{
}

TBasisAutoIntfObject::~TBasisAutoIntfObject() = default;

const platform::MemberTable& TBasisAutoIntfObject::DispatchMembers() const
{
    return dispatchInterface_ ? dispatchInterface_->members() : NoMembers();
}

platform::Variant TBasisAutoIntfObject::Invoke(const QString& name, platform::InvokeKind kind,
                                               const std::vector<platform::Variant>& arguments)
{
    return RaiseIfFailed(SafeInvoke(name, kind, arguments));
}

AutomationResult TBasisAutoIntfObject::SafeInvoke(const QString& name, platform::InvokeKind kind,
                                                  const std::vector<platform::Variant>& arguments) noexcept
{
    AutomationResult result;
    const auto fail = [&](QString message, std::optional<platform::EDispatchError::Reason> callError) {
        result.failed = true;
        result.message = std::move(message);
        result.callError = callError;
    };
    try {
        if (!dispatchInterface_) {
            fail(QStringLiteral("%1 has no type information: call its interface directly").arg(name),
                 platform::EDispatchError::Reason::UnknownMember);
            return result;
        }
        // The members cast the object to the class they were written for: refuse any other.
        if (!dispatchInterface_->implementedBy(*this)) {
            fail(QStringLiteral("The object does not implement %1").arg(dispatchInterface_->name),
                 platform::EDispatchError::Reason::UnknownMember);
            return result;
        }
        result.value = DispatchMembers().Invoke(*this, name, kind, arguments);
    } catch (const platform::EDispatchError& error) {
        fail(error.Message(), error.WhatFailed());
    } catch (const std::exception& error) {
        fail(MessageOf(error), std::nullopt);
    } catch (...) {
        fail(QStringLiteral("Unknown exception in %1").arg(name), std::nullopt);
    }
    return result;
}

} // namespace core
