#include "family/message_library.h"

#include "core/modules.h"
#include "messages/catalogue.h"

namespace family {

QString CatalogueMessageLibrary::GetMessage(int ModuleIndex, std::uint8_t Dil, std::int32_t No)
{
    if (ModuleIndex < 0 || ModuleIndex >= core::VorelkModulCount)
        return QString();
    const int module = core::VorelkModulNo(static_cast<core::TVorelkModul>(ModuleIndex));
    return messages::Catalogue::Instance().Text(module, No, Dil);
}

void InstallMessageLibrary()
{
    static CatalogueMessageLibrary library;
    core::SetMessageLibrary(&library);
}

} // namespace family
