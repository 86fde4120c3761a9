// The session link over the framework's session object: each value is read from the calling thread's session
// at the moment it is asked for.
#pragma once

#include "data/session_link.h"

#include <functional>

namespace data {

// What lives above the data layer (user rights, the program registry, the bridge library, the host's handed-over
// data) reaches the link through these. Unset, a right is missing, no date range or description exists and no
// data was handed over.
struct SessionLinkHooks {
    std::function<bool(ProgramRight right)> programHakki;
    std::function<bool(platform::TDateTime& begin, platform::TDateTime& end)> programTarihAraligi;
    std::function<QString()> modulProgramNameText;
    std::function<bool(const QString& errorText, QString& description, int& kind)> foreignDescription;
    std::function<QString()> externalData;
    std::function<void()> clearExternalData;
};

// Makes the calling thread's framework session the one the data layer reads, with these hooks.
void InstallCoreSessionLink(SessionLinkHooks hooks = {});

} // namespace data
