// The services that lower folders reach through interfaces of their own, as the module installs them: the
// workflow behind the query object's approval, and the window that chooses a link's target.
#pragma once

namespace shell {

void InstallWorkPlaceService();
void InstallLinkTargetSelection();

} // namespace shell
