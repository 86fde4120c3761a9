#include "documents/lines/document.h"

namespace documents {

std::optional<TAltFat> AltFatOfKod(QChar Code)
{
    for (const TAltFatInfo& info : AltFatTable)
        if (Code == QChar::fromLatin1(info.Code))
            return info.Kind;
    return std::nullopt;
}

} // namespace documents
