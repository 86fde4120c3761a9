// The kinds of numbers whose decimals a user chooses per program, the user's counts for them and how they show;
// shared by the sessions, the family's lookup library and every numeric control and grid.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace core {

enum class TQJDType : std::uint8_t {
    ndstNone,
    ndstMiktar,
    ndstOran,
    ndstTutar,
    ndstDovTutar,
    ndstFirmaDovTut,
    ndstFiyat,
    ndstKur,
    ndstDovFiyat
};

// The user's number of decimals for each kind: nine 16-bit counts indexed by the kind.
using TQJDVal = std::array<std::int16_t, 9>;

constexpr std::size_t QJDIndex(TQJDType kind)
{
    return static_cast<std::size_t>(kind);
}

// Whether trailing zeros of decimals are shown (notTamGoster) or cut (notSifirGosterme).
enum class TQJDOndalikTipi : std::uint8_t { notTamGoster, notSifirGosterme };

} // namespace core
