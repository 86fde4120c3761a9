// What loading the module library does, and its unloading undoes: the module's own file name, the helper
// protocol's start, the profiler client, the script objects' proxy classes and the desktop look. Nothing else runs
// before the host's first call.
#include "shell/visual_style.h"

#include "core/module_lifetime.h"
#include "core/process_parameters.h"
#include "core/profiler_client.h"
#include "scripting/live_wrappers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <dlfcn.h>

namespace shell {

namespace {

// The file that holds this code: the module library when the host loaded it, a program that links the module's
// code itself otherwise.
QString OwnFile()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OwnFile), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).fileName();
}

// The module ends with the application that loaded it, while the framework's tables still stand: at the exit
// of the process they may be gone before the module's own static objects.
void EndSteps()
{
    scripting::UnregisterProxyClasses();
    core::UnloadProfilerClientUnit();
    core::EndModule();
}

struct ModuleLoad {
    ModuleLoad()
    {
        if (!OwnFile().startsWith(QLatin1String("libpalso")))
            return;
        core::SetModuleFileName(OwnFile());
        core::StartModule();
        core::LoadProfilerClientUnit();
        scripting::RegisterProxyClasses();
        ApplyVorelkStyle();
        CaptureScreenSize();
        if (QCoreApplication::instance())
            qAddPostRoutine(EndSteps);
    }
};

const ModuleLoad moduleLoad;

} // namespace

} // namespace shell
