// The lookups that the module's windows open from the keyboard and the system menu, over the family's libraries:
// the common operation kind, the integration date, the currency guide and the print list.
#pragma once

namespace shell {

// Makes them the forms' lookups for the life of the process; a second call changes nothing.
void InstallProgramFormLookups();

} // namespace shell
