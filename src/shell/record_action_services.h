// The record actions of the module's windows over the form links and the record tags: the record's log report,
// its tag wizard and the link to it.
#pragma once

namespace shell {

// Makes them the forms' record actions for the life of the process; a second call changes nothing.
void InstallRecordActions();

} // namespace shell
