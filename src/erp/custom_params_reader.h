// Reads the company's custom program parameters from the central table PRGOZELPRM.
#pragma once

namespace erp {

// Makes the parameter stores of the sessions load from the database.
void InstallCustomParamsReader();

} // namespace erp
