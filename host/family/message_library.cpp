#include "family/message_library.h"

#include "core/family_entries.h"
#include "core/modules.h"
#include "messages/catalogue.h"

namespace family {

QString CatalogueMessage(int ModuleIndex, std::uint8_t Dil, std::int32_t No)
{
    if (ModuleIndex < 0 || ModuleIndex >= core::VorelkModulCount)
        return QString();
    const int module = core::VorelkModulNo(static_cast<core::TVorelkModul>(ModuleIndex));
    return messages::Catalogue::Instance().Text(module, No, Dil);
}

void RegisterMessageLibrary()
{
    platform::Library library(core::AciklamaLibrary);
    library.Add(core::GetMessageEntry,
                [](int moduleIndex, std::uint8_t language, std::int32_t number, core::DataGlobalRef) {
                    return CatalogueMessage(moduleIndex, language, number);
                });
    platform::RegisterLibrary(std::move(library));
}

} // namespace family
