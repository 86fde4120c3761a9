/*
 * Calls the registration functions one after another on the calling thread. There is no guard
 * against repetition here; RegisterFamily supplies it with its static.
 */
#include "family/libraries.h"

#include "family/bridge_library.h"
#include "family/code_window.h"
#include "family/design_library.h"
#include "family/hash_library.h"
#include "family/invoice_library.h"
#include "family/lookup_library.h"
#include "family/mail_library.h"
#include "family/message_library.h"
#include "family/receipt_library.h"
#include "family/report_library.h"
#include "family/script_library.h"
#include "family/sms_library.h"
#include "family/style_library.h"

namespace family {

void RegisterLibraries()
{
    RegisterMessageLibrary();
    RegisterBridgeLibrary();
    RegisterHashLibrary();
    // Takes over entries already registered under the same library file and adds its own, so it
    // may run before or after RegisterLookupListEntries.
    RegisterLookupLibrary();
    RegisterStyleLibrary();
    RegisterReportLibrary();
    RegisterFormBridge();
    RegisterMailLibrary();
    RegisterReceiptLibrary();
    RegisterDesignLibrary();
    RegisterSmsLibrary();
    RegisterInvoiceLibrary();
    RegisterScriptLibrary();
    RegisterCodeGenerator();
}

} // namespace family
