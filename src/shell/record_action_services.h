// The record actions of the module's windows over the form links and the record tags: the record's log report,
// its tag wizard and the link to it; and the voucher window that opens a voucher through its form link.
#pragma once

namespace shell {

// Makes them the forms' record actions and voucher window for the life of the process; a second call changes
// nothing.
void InstallRecordActions();

} // namespace shell
