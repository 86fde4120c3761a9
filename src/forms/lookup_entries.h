// The entries of the family's lookup library that the controls call: the lookup list over a table, with single
// and with multiple choice.
#pragma once

#include "forms/control_session.h"
#include "platform/library.h"

namespace forms {

inline const QString LookupLibraryFile = QStringLiteral("ZubraDB.DLL");
// Single choice: the chosen row's first `returnFieldId` columns joined by ";", empty when nothing was chosen.
constexpr platform::Entry<QString(const LookupRequest&)> ShowRehberEntry{"ShowRehber"};
// Multiple choice: the first column of every chosen row joined by ",", empty when nothing was chosen.
constexpr platform::Entry<QString(const LookupRequest&)> SelectMultipleEntry{"SelectMultipleValueFromLookUp"};

} // namespace forms
