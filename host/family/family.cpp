#include "family/family.h"

#include "family/embedded_driver.h"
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

} // namespace family
