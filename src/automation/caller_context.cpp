/*
 * Asks for the calling thread's session first and falls back to the current basis stack global
 * when there is none.
 */
#include "automation/caller_context.h"

#include "core/session.h"
#include "core/session_binding.h"

namespace automation {

std::shared_ptr<core::IStackGlobal> CallerContext()
{
    if (auto* session = core::CurrentSession())
        return core::GetSessionStackGlobal(session);
    return core::GetCurrentBasisStackGlobal();
}

} // namespace automation
