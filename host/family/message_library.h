// The family's message library: numbered messages from the catalogue, in the session's language.
#pragma once

#include "core/messages.h"

namespace family {

class CatalogueMessageLibrary : public core::IMessageLibrary {
public:
    // Turkish for language 0, English for every other.
    QString GetMessage(int ModuleIndex, std::uint8_t Dil, std::int32_t No) override;
};

// Makes the catalogue the framework's message source for this process.
void InstallMessageLibrary();

} // namespace family
