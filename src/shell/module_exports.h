// The module's exports: the functions through which the host binds a thread to its session, creates and frees
// the main data module, runs a program by number, lists the programs for its desktop and reaches the main form.
// The host finds them by name in the library; the types below give their signatures to both sides.
#pragma once

#include "core/session_types.h"

#include <cstdint>

namespace core {
class IDataGlobal;
}

#define PALSO_EXPORT extern "C" __attribute__((visibility("default")))

// The carrier stays the host's; the module keeps it no longer than the thread's binding.
PALSO_EXPORT void InitDll(core::IDataGlobal* DataGlobal, int ModulNo);
PALSO_EXPORT void ProgramCalistir(core::IDataGlobal* DataGlobal, int ModulNo, int PrgNo, bool ZXBProgram);
PALSO_EXPORT int GetProgramList(core::IDataGlobal* DataGlobal, int ModulNo);
PALSO_EXPORT void ModulKapat();
PALSO_EXPORT void ModulCalistir();
// A UTF-16 text ending in 0.
PALSO_EXPORT void OpenModulProgram(const char16_t* Name);
PALSO_EXPORT void CloseActiveModulForm();
// A UTF-16 text ending in 0, valid until the calling thread's next call.
PALSO_EXPORT const char16_t* GetActiveProgramList();
PALSO_EXPORT core::WindowHandle GetMainformHandle();
PALSO_EXPORT void DoNotShowMainForm();
PALSO_EXPORT bool IsVorelkAppRTL();
PALSO_EXPORT void SetCurrentGenelDLL(std::uint8_t Index);
PALSO_EXPORT double GetCallerIndetifier();

namespace shell {

// The exports' names, as the host looks them up.
inline constexpr const char* ExportNames[] = {
    "InitDll",          "ProgramCalistir",      "GetProgramList",       "ModulKapat",        "ModulCalistir",
    "OpenModulProgram", "CloseActiveModulForm", "GetActiveProgramList", "GetMainformHandle", "DoNotShowMainForm",
    "IsVorelkAppRTL",   "SetCurrentGenelDLL",   "GetCallerIndetifier",
};

// The application property that DoNotShowMainForm sets to false; the desktop reads it before it shows itself.
inline constexpr const char* ShowMainFormProperty = "ShowMainForm";

} // namespace shell
