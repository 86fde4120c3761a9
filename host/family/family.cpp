#include "family/family.h"

#include "family/embedded_driver.h"
#include "family/libraries.h"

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

} // namespace family
