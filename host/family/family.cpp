/*
 * Runs the two start-up sequences: driver and libraries once, guarded by a static initialiser that
 * concurrent callers wait on, and the desktop's additions on each call.
 */
#include "family/family.h"

#include "family/embedded_driver.h"
#include "family/grid_export.h"
#include "family/libraries.h"
#include "family/lookup_list.h"
#include "family/message_box.h"

namespace family {

void RegisterFamily()
{
    static const bool registered = [] {
        RegisterEmbeddedDriver();
        RegisterLibraries();
        return true;
    }();
    (void)registered;
}

void InstallDesktopServices()
{
    InstallMessageBoxes();
    RegisterLookupListEntries();
    InstallGridSender();
}

} // namespace family
