// The installed program opener.
#include "links/program_opener.h"

namespace links {

namespace {

// Keeps one process-wide opener in a function-local static; while none is set, or an empty one,
// OpenProgram answers false without a call.
ProgramOpener& Installed()
{
    static ProgramOpener opener;
    return opener;
}

} // namespace

void SetProgramOpener(ProgramOpener opener)
{
    Installed() = std::move(opener);
}

bool OpenProgram(int module, int program, const QString& payload)
{
    return Installed() && Installed()(module, program, payload);
}

} // namespace links
