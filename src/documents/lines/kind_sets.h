// Groups of document kinds that the document's members ask about.
#pragma once

#include "documents/lines/document.h"

#include <algorithm>
#include <initializer_list>

namespace documents {

inline bool KindIn(TAltFat kind, std::initializer_list<TAltFat> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}
inline bool Ambar(TAltFat kind)
{
    return kind == TAltFat::afAmbarG || kind == TAltFat::afAmbarC;
}
inline bool Depo(TAltFat kind)
{
    return kind == TAltFat::afDepo || kind == TAltFat::afLokalDepo;
}
inline bool Siparis(TAltFat kind)
{
    return kind == TAltFat::afASip || kind == TAltFat::afSSip;
}
inline bool Teklif(TAltFat kind)
{
    return KindIn(kind, {TAltFat::afAlTalep, TAltFat::afAlTeklif, TAltFat::afSatTalep, TAltFat::afSatTeklif});
}
inline bool FaturaTuru(TAltFat kind)
{
    return kind == TAltFat::afSFat || kind == TAltFat::afAFat;
}
inline bool IrsaliyeTuru(TAltFat kind)
{
    return kind == TAltFat::afSIrs || kind == TAltFat::afAIrs;
}
inline bool FaturaIrsaliye(TAltFat kind)
{
    return KindIn(kind, {TAltFat::afSFat, TAltFat::afAFat, TAltFat::afSIrs, TAltFat::afAIrs});
}

} // namespace documents
