// The family's SMS library "VrnSMS.DLL": one SMS session of the program's bridge per call, started from the
// company's stored SMS parameters, one message per permitted number.
#pragma once

namespace family {

void RegisterSmsLibrary();

} // namespace family
