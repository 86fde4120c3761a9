/*
 * Translates between a module's position in TVorelkModul and its number through one table, whose
 * order must match the enumeration.
 */
#include "core/modules.h"

#include "platform/exceptions.h"

#include <array>

namespace core {

namespace {

// The number of each module, in the order of TVorelkModul.
constexpr std::array<std::int16_t, VorelkModulCount> ModuleNumbers{
    0,   1,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  16,  17,  18,  21,  22,  24,
    27,  28,  100, 29,  255, 30,  31,  32,  33,  34,  35,  200, 201, 202, 203, 204, 205, 206, 207,
    208, 209, 210, 211, 212, 300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 37,  36,  400,
    401, 402, 403, 38,  311, 312, 39,  40,  450, 451, 452, 453, 454, 313, 41,  455, 314, 315, 42,
    316, 317, 43,  45,  44,  921, 922, 923, 924, 994, 995, 996, 997, 998, 999, 46,  48,  49,  50};

// These checks stop the build when the enumeration and its count part ways, or when an entry added
// on one side only shifts a checked module away from its number.
static_assert(static_cast<int>(TVorelkModul::nmBildirim) == VorelkModulCount - 1);
static_assert(ModuleNumbers[static_cast<int>(TVorelkModul::nmPalso)] == 24);
static_assert(ModuleNumbers[static_cast<int>(TVorelkModul::nmVorelk)] == 255);
static_assert(ModuleNumbers[static_cast<int>(TVorelkModul::nmDisTic)] == 48);

} // namespace

// The position indexes the table directly, so modul must be a real enumerator.
std::int16_t VorelkModulNo(TVorelkModul modul)
{
    return ModuleNumbers[static_cast<std::size_t>(modul)];
}

TVorelkModul ModulNoToVorelkModul(std::int16_t ModulNo)
{
    // Searches from the front: 48 is met at position 92, which is nmDisTic.
    for (std::size_t index = 0; index < ModuleNumbers.size(); ++index)
        if (ModuleNumbers[index] == ModulNo)
            return static_cast<TVorelkModul>(index);
    throw platform::Exception(QString::number(ModulNo) + QStringLiteral(" numaralı modul bulunamadı"));
}

} // namespace core
