// The product's automation kernel: opens an ERP company with its own connection and gives record sets on it.
#pragma once

#include "family/connection_library.h"

namespace family {

// Registers the kernel's library; its companies are reached where the connection library reaches databases.
void InstallAutomationKernel(ConnectionTarget target);

} // namespace family
