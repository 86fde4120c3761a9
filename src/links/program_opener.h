// Opening a program of this module by its numbers with a link's payload: the shell installs the opener that
// knows the module's forms; the family's form bridge asks it.
#pragma once

#include <QString>
#include <functional>

namespace links {

// Opens the program and hands it the payload; false when it is not one of the opener's programs.
using ProgramOpener = std::function<bool(int module, int program, const QString& payload)>;
void SetProgramOpener(ProgramOpener opener);
bool OpenProgram(int module, int program, const QString& payload);

} // namespace links
