// The workflow behind the query automation object's approvals: the record's path from the family's "WorkFlow.DLL",
// a waiting approval row written by the workflow engine, and its row-level-security policies.
#pragma once

namespace messaging {

// Installs the service for the query object; the shell calls it once.
void InstallWorkPlaceApprovals();

} // namespace messaging
