// The enumerations of the session: product lines, database kinds, cultures, environments and their like.
#pragma once

#include <cstdint>

namespace core {

// The product line a session belongs to; its ordinal is stored (key-file records, parameter packages).
enum class TVorelkProgram : std::uint8_t {
    npProf,
    npDemirbas,
    npPersonel,
    npIsletme,
    npMuhPaket,
    npZXB,
    npYedek2,
    npYedek3,
    npYedek4,
    npVorelk
};
constexpr int VorelkProgramCount = 10;

enum class TDataBaseType : std::uint8_t { dtMsSQL, dtReserved, dtOracle, dtAS400 };

enum class TVorelkCulture : std::uint8_t { ncTurkey, ncEnglish, ncIran, ncRussian, ncAzeri, ncUkrayna, ncEgypt };

enum class TVorelkAppEnv : std::uint8_t { naeWindows, naeWEB, naeConsole };

enum class TPrgAltTip : std::uint8_t { eatVorelkII, eatVorelkIII, eatVorelkMuhPak, eatGT1, eatGenMuh };

enum class TLookUpType : std::uint8_t { lutDefault, lutNoSort, lutLikeDOS };

enum class TOperatingSystem : std::uint8_t { osWindows, osLinux, osUnix, osReserved1, osReserved2 };

// The truth value of the session interface: any non-zero value is true, and true is written with all bits set.
using WordBool = std::int16_t;
constexpr WordBool WordTrue = -1;
constexpr WordBool WordFalse = 0;
constexpr WordBool ToWordBool(bool value)
{
    return value ? WordTrue : WordFalse;
}

// A colour as 0xAARRGGBB.
using TColor = std::uint32_t;

// A colour as the company's parameters store it (0x00BBGGRR, no alpha), as an opaque TColor; 0 is no colour
// chosen, which keeps the fallback.
constexpr TColor StoredColour(std::int64_t stored, TColor fallback)
{
    if (stored == 0)
        return fallback;
    const auto value = static_cast<std::uint32_t>(stored);
    return 0xFF000000u | ((value & 0xFFu) << 16) | (value & 0xFF00u) | ((value >> 16) & 0xFFu);
}

// A window handle of the host, as the session keeps it.
using WindowHandle = std::uintptr_t;

} // namespace core
