// Which way money moves for each kind of document.
#pragma once

#include "documents/lines/document.h"

#include <QChar>
#include <array>

namespace documents {

// The side of each document kind, in the order of TAltFat: 'C' outgoing (the customer owes), 'G' incoming.
inline constexpr std::array<char, AltFatCount> YonTablosu{'C', 'G', 'C', 'G', 'C', 'C', 'G', 'C', 'G', 'C', 'C',
                                                          'G', 'G', 'G', 'C', 'C', 'C', 'G', 'C', 'G', 'C', 'G'};

inline QChar BelgeYonu(TAltFat Kind)
{
    return QLatin1Char(YonTablosu[static_cast<std::size_t>(Kind)]);
}

} // namespace documents
