/*
 * Installs the data session first, then the custom parameters reader.
 */
#include "erp/session_services.h"

#include "erp/custom_params_reader.h"
#include "erp/data_session.h"

namespace erp {

void InstallSessionServices()
{
    InstallDataSession();
    InstallCustomParamsReader();
}

} // namespace erp
