// The family's message library "Aciklama.DLL": numbered messages from the catalogue in the session's language.
#pragma once

#include <QString>
#include <cstdint>

namespace family {

// The text of message No of the module at table position ModuleIndex: Turkish for language 0, English for every
// other; empty for a message the catalogue lacks.
QString CatalogueMessage(int ModuleIndex, std::uint8_t Dil, std::int32_t No);

// Registers the library in the library table.
void RegisterMessageLibrary();

} // namespace family
