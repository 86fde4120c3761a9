// The shape that every object of the core script library shares: the session context it was made for, which
// is current while the object binds its type information and while its members that need the session run.
#pragma once

#include "core/automation_object.h"

#include <QString>
#include <memory>

namespace core {
class IStackGlobal;
}

namespace scripting {

namespace core_service_detail {

// Enters the context before the object's type information is bound; the object leaves it once bound, and a
// failed binding leaves it here.
class ContextEntry {
protected:
    explicit ContextEntry(std::shared_ptr<core::IStackGlobal> BSG);
    ~ContextEntry();
    ContextEntry(const ContextEntry&) = delete;
    ContextEntry& operator=(const ContextEntry&) = delete;
    void LeaveContext();

    std::shared_ptr<core::IStackGlobal> FBSG;

private:
    bool entered_ = false;
};

} // namespace core_service_detail

// Binds the interface DispIntfGuid of the wrappers' type library (RegisterVrnInterface, live_wrappers.h).
class CoreServiceObject : private core_service_detail::ContextEntry, public core::TBasisAutoIntfObject {
protected:
    CoreServiceObject(std::shared_ptr<core::IStackGlobal> BSG, const QString& DispIntfGuid);

    const std::shared_ptr<core::IStackGlobal>& Context() const { return FBSG; }
};

} // namespace scripting
