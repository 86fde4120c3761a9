#include "family/libraries.h"

#include "family/bridge_library.h"
#include "family/hash_library.h"
#include "family/message_library.h"
#include "family/style_library.h"

namespace family {

void RegisterLibraries()
{
    RegisterMessageLibrary();
    RegisterBridgeLibrary();
    RegisterHashLibrary();
    RegisterStyleLibrary();
}

} // namespace family
