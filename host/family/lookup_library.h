// The family's lookup and database library "ZubraDB.dll", as far as this installation supplies it: the decimals a
// user sees and rounds to for each kind of number.
#pragma once

#include "core/family_entries.h"

namespace family {

// The user's decimal counts for a program, from the company's table of them: the row that names the user, the
// module and the program most closely. False, with the counts unchanged, when the calling thread has no session
// or the company has no row that applies. `display` is 1 when trailing zeros are left out.
bool UserDecimalCounts(std::int32_t user, std::int32_t module, std::int32_t program, core::TQJDVal& counts,
                       std::int32_t& display);

void RegisterLookupLibrary();

} // namespace family
