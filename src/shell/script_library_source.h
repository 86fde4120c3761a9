// The script library that the script editors of the module's windows offer while the user writes.
#pragma once

namespace shell {

// Makes the session's root script object the editors' library for the life of the process; a second call
// changes nothing.
void InstallScriptLibrary();

} // namespace shell
