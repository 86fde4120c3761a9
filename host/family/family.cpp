#include "family/family.h"

#include "family/embedded_driver.h"
#include "family/grid_export.h"
#include "family/lookup_list.h"
#include "family/message_box.h"
#include "family/message_library.h"

namespace family {

void RegisterFamily()
{
    static const bool registered = [] {
        RegisterEmbeddedDriver();
        InstallMessageLibrary();
        return true;
    }();
    (void)registered;
}

void InstallDesktopServices()
{
    InstallMessageBoxes();
    RegisterLookupLibrary();
    InstallGridSender();
}

} // namespace family
