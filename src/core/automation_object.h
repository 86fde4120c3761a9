// TBasisAutoIntfObject: the base of the automation objects, bound at creation to the type information of its
// dispatch interface, so that a late-bound call by member name reaches the same operation as a direct call.
#pragma once

#include "platform/dispatch.h"

#include <optional>

namespace core {

struct DispatchInterfaceInfo;

// A failed automation operation raised again on the calling side, with the message that the operation gave.
class EAutomationError : public platform::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EAutomationError"); }
};

// What an automation operation gives back: its value, or the message of the exception raised inside it.
struct AutomationResult {
    platform::Variant value;
    bool failed = false;
    QString message;
    // Set when the call itself could not be made (no such member, wrong arguments), not the operation.
    std::optional<platform::EDispatchError::Reason> callError;
};

// The calling side of an operation: the value of a successful result; a failed one is raised again with its
// message, as platform::EDispatchError when the call could not be made, else as EAutomationError.
platform::Variant RaiseIfFailed(const AutomationResult& result);

class TBasisAutoIntfObject : public platform::DispatchObject {
public:
    // Loads the type library TypLibName (by file name, else the registered library Libguid of version 5.0) and
    // binds the dispatch interface DispIntfGuid. A library that cannot be found raises with the path looked up,
    // " file could not loaded (Version 5.0)", a line break and the reason.
    TBasisAutoIntfObject(const QString& TypLibName, const QString& Libguid, const QString& DispIntfGuid);
    ~TBasisAutoIntfObject() override;

    // The members of the bound interface; empty for an object made without type information.
    const platform::MemberTable& DispatchMembers() const override;
    // A late-bound call: runs SafeInvoke, then raises a failure again on the caller's side.
    platform::Variant Invoke(const QString& name, platform::InvokeKind kind,
                             const std::vector<platform::Variant>& arguments) override;
    // A late-bound call whose failure, in the call or inside the operation, comes back as the result.
    AutomationResult SafeInvoke(const QString& name, platform::InvokeKind kind,
                                const std::vector<platform::Variant>& arguments) noexcept;

    // The interface bound for late-bound calls; null without type information.
    const DispatchInterfaceInfo* DispatchInterface() const { return dispatchInterface_.get(); }

protected:
    // An object without type information: it serves direct calls, and every late-bound call fails.
    TBasisAutoIntfObject();

private:
    std::shared_ptr<const DispatchInterfaceInfo> dispatchInterface_;
};

} // namespace core
