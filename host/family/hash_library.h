// The family's hash library "VrnHash.DLL": text hashes and the database passwords of logins.
#pragma once

namespace family {

void RegisterHashLibrary();

} // namespace family
