/*
 * Loads the module's shared library, resolves its exports into a table of function pointers and
 * drives the module through them. Loading either resolves every export or throws, so later calls
 * need no null checks. A host takes the current data global when it is made, so the session must
 * be bound before that. Init or Run then opens the module, and Close shuts it.
 */
#include "app/module_library.h"

#include "core/session_binding.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <dlfcn.h>

namespace app {

namespace {

const QString LibraryName = QStringLiteral("libpalso.so");

// The canonical path follows symbolic links to the real executable: for /opt/x/bin/palso the
// library is sought in /opt/x/lib, then in /opt/x/bin.
QStringList Candidates()
{
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QDir folder = QFileInfo(program).dir();
    return {folder.absoluteFilePath(QStringLiteral("../lib/") + LibraryName), folder.absoluteFilePath(LibraryName)};
}

// The field's own type decides the cast; dlsym checks the name alone, so a signature must match
// the module's by hand.
template <class Function>
void Resolve(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function)
        throw EModuleError(QStringLiteral("the module library has no export %1").arg(QLatin1String(name)));
}

} // namespace

ModuleLibrary::ModuleLibrary()
{
    for (const QString& candidate : Candidates()) {
        if (!QFileInfo::exists(candidate))
            continue;
        // RTLD_NOW makes unresolved functions fail here rather than at their first call. A file
        // that exists but does not load lets the search go on.
        handle_ = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (handle_) {
            fileName_ = QFileInfo(candidate).canonicalFilePath();
            break;
        }
    }
    if (!handle_) {
        // A name without a slash makes dlopen use the system's library search path.
        handle_ = dlopen(QFile::encodeName(LibraryName).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        fileName_ = LibraryName;
    }
    if (!handle_)
        throw EModuleError(QStringLiteral("cannot load the module library: %1").arg(QString::fromLocal8Bit(dlerror())));
    Resolve(handle_, "InitDll", exports_.initDll);
    Resolve(handle_, "ProgramCalistir", exports_.programCalistir);
    Resolve(handle_, "GetProgramList", exports_.getProgramList);
    Resolve(handle_, "ModulKapat", exports_.modulKapat);
    Resolve(handle_, "ModulCalistir", exports_.modulCalistir);
    Resolve(handle_, "OpenModulProgram", exports_.openModulProgram);
    Resolve(handle_, "CloseActiveModulForm", exports_.closeActiveModulForm);
    Resolve(handle_, "GetActiveProgramList", exports_.getActiveProgramList);
    Resolve(handle_, "GetMainformHandle", exports_.getMainformHandle);
    Resolve(handle_, "DoNotShowMainForm", exports_.doNotShowMainForm);
    Resolve(handle_, "IsVorelkAppRTL", exports_.isVorelkAppRTL);
    Resolve(handle_, "SetCurrentGenelDLL", exports_.setCurrentGenelDLL);
    Resolve(handle_, "GetCallerIndetifier", exports_.getCallerIndetifier);
}

ModuleLibrary::~ModuleLibrary()
{
    // The library stays in the process (it was loaded not to be deleted): Qt keeps the types it registered.
    if (handle_)
        dlclose(handle_);
}

ModuleHost::ModuleHost(const ModuleExports& exports) : exports_(exports), carrier_(core::GetDataGlobal()) {}

ModuleHost::~ModuleHost()
{
    Close();
}

void ModuleHost::Init()
{
    exports_.initDll(carrier_.get(), PalsoModule);
    open_ = true;
}

void ModuleHost::Run(int program)
{
    exports_.programCalistir(carrier_.get(), PalsoModule, program, false);
    open_ = true;
}

QList<QAction*> ModuleHost::MenuItems() const
{
    // Without a data module or a menu the list is empty; the actions still belong to the menu.
    const QObject* module = core::CurrentMainDataModule();
    const auto* menu = module ? module->property("ZubraMenu").value<QMenu*>() : nullptr;
    return menu ? menu->actions() : QList<QAction*>();
}

void ModuleHost::Close()
{
    if (!open_)
        return;
    // Cleared before the call, so a close that throws or comes back here is not repeated by the
    // destructor.
    open_ = false;
    exports_.modulKapat();
}

} // namespace app
