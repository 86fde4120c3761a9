// A form and the script library: the run-time script engine that the form keeps for its life, and the code
// window of the code generator that Ctrl+J opens over it.
#include "forms/basis_form.h"

#include "core/family_entries.h"
#include "core/helper_library.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/switches.h"
#include "forms/form_data_module.h"

#include <utility>

namespace forms {

namespace {

QString CommonProgramFile(const QString& fileName)
{
    const core::TBasisClass* session = core::CurrentSession();
    return (session ? session->OrtakProgDir() : QString()) + fileName;
}

// The library of a slot; none while it is not installed, which leaves the form without what it offers.
core::LibraryHandle InstalledLibrary(std::uint8_t slot, const QString& fileName)
{
    try {
        return core::HelperDLL(slot, CommonProgramFile(fileName));
    } catch (const core::EVorelkWarning&) {
        return nullptr;
    }
}

} // namespace

bool TBasisVrnForm::ScriptEnabled() const
{
    const core::TBasisClass* session = core::CurrentSession();
    return session && session->ScriptSystemEnabled() && ScriptUygulanacak();
}

void TBasisVrnForm::AttachScriptEngine()
{
    const core::LibraryHandle library = InstalledLibrary(core::HelperSlot::Script, core::VrnScriptLibrary);
    if (!library)
        return;
    if (const auto* attach = library->Find(core::SetRunTimeScriptEngineEntry))
        scriptEngineId_ = core::CallDLLEntry(library, *attach, core::GetDataGlobal(), this);
}

void TBasisVrnForm::RemoveScriptEngine()
{
    if (scriptEngineId_ == 0)
        return;
    const std::int32_t engine = std::exchange(scriptEngineId_, 0);
    const core::LibraryHandle library = InstalledLibrary(core::HelperSlot::Script, core::VrnScriptLibrary);
    if (!library)
        return;
    if (const auto* remove = library->Find(core::RemoveRunTimeScriptEngineEntry))
        core::CallDLLEntry(library, *remove, core::GetDataGlobal(), engine);
}

bool TBasisVrnForm::CodeGeneratorAllowed() const
{
    return core::OnayliSurumKontrol(5, 0, 2, false);
}

void TBasisVrnForm::OpenCodeGenerator(QWidget&)
{
    const core::LibraryHandle library = InstalledLibrary(core::HelperSlot::Zantic, core::ZanticLibrary);
    if (!library)
        return;
    // The code generator's own exceptions reach the user as it raised them.
    if (const auto* open = library->Find(core::OpenRuntimeEntry))
        (*open)(core::GetDataGlobal(), this, OwnerModule());
}

} // namespace forms
