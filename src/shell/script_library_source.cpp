// The editors' script library over the core script library, installed once for the process.
#include "shell/script_library_source.h"

#include "automation/caller_context.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "forms/script_library.h"
#include "scripting/core_library.h"
#include "scripting/core_script.h"

namespace shell {

namespace {

class CoreScriptLibrary : public forms::ScriptLibrarySource {
public:
    std::shared_ptr<platform::DispatchObject> NewRootObject() override
    {
        if (!core::CurrentSession())
            return nullptr;
        return scripting::GetNewCore(automation::CallerContext());
    }
};

} // namespace

void InstallScriptLibrary()
{
    static const bool installed = [] {
        static CoreScriptLibrary library;
        forms::SetScriptLibrary(&library);
        return true;
    }();
    (void)installed;
}

} // namespace shell
