// The module's exports over the thread's main data module and the application's main form.
#include "shell/module_exports.h"

#include "shell/main_data_module.h"
#include "shell/program_list.h"
#include "shell/program_menu.h"
#include "shell/program_runner.h"

#include "core/helper_library.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <cmath>
#include <dlfcn.h>

namespace shell {

namespace {

// The record, operations and report groups of the framework's menu layout.
constexpr int ActiveProgramGroups[] = {4, 5, 6};
constexpr core::Message NotUsable{core::Module::Vorelk, 304};

// Binds the calling thread to the host's carrier; the host keeps the carrier alive while the binding lasts.
void Bind(core::IDataGlobal* DataGlobal)
{
    // The shared pointer is built from an empty owner, so it points at the carrier without owning
    // it, and dropping the last copy never deletes the host's object.
    core::ActivateDataGlobal(std::shared_ptr<core::IDataGlobal>(std::shared_ptr<void>(), DataGlobal));
}

core::TBasisClass& Session()
{
    core::TBasisClass* session = core::CurrentSession();
    if (!session)
        throw platform::Exception(QStringLiteral("No session is bound to this thread."));
    return *session;
}

TPalsoMainFrm* ThreadModule()
{
    // The cast also gives null when the thread's main data module is of another class, so callers
    // treat that case like having none.
    return qobject_cast<TPalsoMainFrm*>(core::CurrentMainDataModule());
}

TPalsoMainFrm* CreateModule(int modulNo)
{
    // Both references are set only after the constructor returns; when a start rule throws,
    // neither points at a half-built module. ModulKapat later deletes the object through the
    // thread's reference.
    auto* module = new TPalsoMainFrm(modulNo);
    core::SetCurrentMainDataModule(module);
    SetPalsoMainFrm(module);
    return module;
}

// The application's main form: the top-level window whose handle the desktop announced.
QWidget* MainForm()
{
    const core::WindowHandle handle = core::ApplicationMainFormHandle();
    // A handle of 0 must not be searched for: internalWinId returns 0 for a widget without a
    // native window, and such a widget would match.
    if (handle == 0 || !qApp)
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->internalWinId() == handle)
            return widget;
    return nullptr;
}

QList<QAction*> MainMenuItems(QWidget& mainForm)
{
    auto* window = qobject_cast<QMainWindow*>(&mainForm);
    return window && window->menuBar() ? window->menuBar()->actions() : QList<QAction*>();
}

QObject* FindInItems(const QList<QAction*>& items, const QString& name)
{
    for (QAction* item : items) {
        if (item->objectName() == name)
            return item;
        if (const QMenu* sub = item->menu())
            if (QObject* found = FindInItems(sub->actions(), name))
                return found;
    }
    return nullptr;
}

QObject* FindComponent(QWidget& mainForm, const QString& name)
{
    // findChild sees only the window's own object tree. An action shown in the menu bar can belong
    // to a menu with another owner, so the menus are walked as well.
    if (QObject* found = mainForm.findChild<QObject*>(name))
        return found;
    return FindInItems(MainMenuItems(mainForm), name);
}

} // namespace

} // namespace shell

using namespace shell;

void InitDll(core::IDataGlobal* DataGlobal, int ModulNo)
{
    // Binding comes first, because Session() throws when the thread has no session.
    Bind(DataGlobal);
    Session().SetVorelk_Modul(static_cast<std::int16_t>(ModulNo));
    CreateModule(ModulNo);
}

void ProgramCalistir(core::IDataGlobal* DataGlobal, int ModulNo, int PrgNo, bool ZXBProgram)
{
    Bind(DataGlobal);
    Session().SetVorelk_Modul(static_cast<std::int16_t>(ModulNo));
    TPalsoMainFrm* module = ThreadModule();
    // A module that an earlier call created on this thread is reused; otherwise it is created
    // here, so InitDll need not have run.
    if (!module)
        module = CreateModule(Session().Vorelk_Modul());
    // Needed for a reused module too, since the module-wide reference may meanwhile name another
    // one or be null.
    SetPalsoMainFrm(module);
    RunProgramMenuItem(*module->ZubraMenu(), ZXBProgram ? ZxbModulNo : ModulNo, PrgNo);
}

int GetProgramList(core::IDataGlobal* DataGlobal, int ModulNo)
{
    Bind(DataGlobal);
    return ListProgramsForDesktop(ModulNo);
}

void ModulKapat()
{
    // Both references are dropped before the delete, so neither leads to the module while its
    // destructor runs. The module-wide one is cleared only if it still names this module. Without
    // a module on the thread nothing happens.
    if (TPalsoMainFrm* module = ThreadModule()) {
        core::SetCurrentMainDataModule(nullptr);
        if (PalsoMainFrm() == module)
            SetPalsoMainFrm(nullptr);
        delete module;
    }
}

void ModulCalistir() {}

void OpenModulProgram(const char16_t* Name)
{
    const QString name = Name ? QString::fromUtf16(Name) : QString();
    QWidget* mainForm = shell::MainForm();
    QObject* component = mainForm ? FindComponent(*mainForm, name) : nullptr;
    auto* item = qobject_cast<QAction*>(component);
    // A missing main form, an unknown name and an object that is no action all end here. The next
    // step dereferences item, so it counts on RaiseWarning not returning.
    if (!item)
        core::RaiseWarning(name + QStringLiteral(" programı için geçersiz nesne tipi kullanıldı"));
    if (!MenuItemUsable(*item))
        core::RaiseWarning(item->text() + QStringLiteral("\n\n") + core::MesajGetir(NotUsable));
    const ClickHandler handler = EventHandler(*item, QStringLiteral("OnClick"));
    if (!handler)
        core::RaiseWarning(item->text() + QStringLiteral(" program menüsü çalıştırılamadı"));
    handler(item);
    mainForm->raise();
    mainForm->activateWindow();
}

void CloseActiveModulForm()
{
    if (QWidget* mainForm = shell::MainForm())
        mainForm->close();
}

const char16_t* GetActiveProgramList()
{
    // The returned pointer refers to this buffer, which therefore has to outlive the call; one per
    // thread keeps another thread's call from overwriting it.
    thread_local QString lines;
    lines.clear();
    if (QWidget* mainForm = shell::MainForm()) {
        const QList<QAction*> items = MainMenuItems(*mainForm);
        QList<QAction*> groups;
        // Positions count from 0 and a short menu is accepted: with six items, 4 and 5 are taken
        // and 6 is left out.
        for (const int position : ActiveProgramGroups)
            if (position < items.size())
                groups.append(items[position]);
        lines = ActiveProgramLines(groups);
    }
    return reinterpret_cast<const char16_t*>(lines.utf16());
}

core::WindowHandle GetMainformHandle()
{
    const QWidget* mainForm = shell::MainForm();
    return mainForm ? mainForm->internalWinId() : 0;
}

void DoNotShowMainForm()
{
    if (qApp)
        qApp->setProperty(ShowMainFormProperty, false);
}

bool IsVorelkAppRTL()
{
    return qApp && QApplication::layoutDirection() == Qt::RightToLeft;
}

void SetCurrentGenelDLL(std::uint8_t Index)
{
    core::SetCurrentGenelDLL(Index);
}

double GetCallerIndetifier()
{
    // The handle of the process's main program is the same for every library loaded into it.
    void* program = dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
    // The sine maps the address to a number from -1 to 1 that stays the same throughout the
    // process; a null handle gives 0.
    const double identifier = std::sin(static_cast<double>(reinterpret_cast<std::uintptr_t>(program)));
    // dlopen counts a reference even with RTLD_NOLOAD, so each successful call needs its dlclose.
    if (program)
        dlclose(program);
    return identifier;
}
