// The module library as the host reaches it: loaded with dlopen, its exports found by name, and the calls that
// every command of the host makes through them on the logged-in thread.
#pragma once

#include "shell/module_exports.h"

#include "platform/exceptions.h"

#include <QList>
#include <QString>
#include <memory>

class QAction;
class QMenu;

namespace core {
class IDataGlobal;
}

namespace app {

// The module library is missing or lacks an export.
class EModuleError : public platform::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EModuleError"); }
};

// The module's exports.
struct ModuleExports {
    decltype(&::InitDll) initDll = nullptr;
    decltype(&::ProgramCalistir) programCalistir = nullptr;
    decltype(&::GetProgramList) getProgramList = nullptr;
    decltype(&::ModulKapat) modulKapat = nullptr;
    decltype(&::ModulCalistir) modulCalistir = nullptr;
    decltype(&::OpenModulProgram) openModulProgram = nullptr;
    decltype(&::CloseActiveModulForm) closeActiveModulForm = nullptr;
    decltype(&::GetActiveProgramList) getActiveProgramList = nullptr;
    decltype(&::GetMainformHandle) getMainformHandle = nullptr;
    decltype(&::DoNotShowMainForm) doNotShowMainForm = nullptr;
    decltype(&::IsVorelkAppRTL) isVorelkAppRTL = nullptr;
    decltype(&::SetCurrentGenelDLL) setCurrentGenelDLL = nullptr;
    decltype(&::GetCallerIndetifier) getCallerIndetifier = nullptr;
};

// The loaded library; unloaded when the object goes.
class ModuleLibrary {
public:
    // Loads libpalso.so from beside the executable's folder ("../lib"), the executable's folder, or the loader's
    // search path; raises EModuleError.
    ModuleLibrary();
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    const ModuleExports& Exports() const { return exports_; }
    const QString& FileName() const { return fileName_; }

private:
    void* handle_ = nullptr;
    QString fileName_;
    ModuleExports exports_;
};

// The palso module's number.
constexpr int PalsoModule = 24;

// The module's work on the calling thread, which is logged in: the thread's carrier handed to each call, and the
// main data module freed at the end.
class ModuleHost {
public:
    explicit ModuleHost(const ModuleExports& exports);
    ~ModuleHost();
    ModuleHost(const ModuleHost&) = delete;
    ModuleHost& operator=(const ModuleHost&) = delete;

    const ModuleExports& Exports() const { return exports_; }
    core::IDataGlobal* Carrier() const { return carrier_.get(); }

    // A new main data module for the thread.
    void Init();
    void Run(int program);
    // The main data module's menu: its top-level items in order; empty before Init.
    QList<QAction*> MenuItems() const;
    void Close();

private:
    const ModuleExports& exports_;
    std::shared_ptr<core::IDataGlobal> carrier_;
    bool open_ = false;
};

} // namespace app
