// The session context of the calling thread, as an automation object keeps it for its calls.
#pragma once

#include <memory>

namespace core {
class IStackGlobal;
}

namespace automation {

// The stack global of the kind the thread's session names (the ERP one keeps its own slots), or a plain one
// without a session.
std::shared_ptr<core::IStackGlobal> CallerContext();

} // namespace automation
