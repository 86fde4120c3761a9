// Number texts with the framework's fixed rules for decimals, separators and rounding.
#pragma once

#include <QString>
#include <cstdint>

namespace platform {
struct TFormatSettings;
}

namespace core {

// X with Decimals decimals (a negative count: 8) and thousand grouping; with TrimZeros (or Decimals -1) the
// trailing zeros and separator go.
QString FloatToStrN(std::int16_t Decimals, bool TrimZeros, double X);
// X by a grouped pattern of Decimals decimals; ShowZero writes 0 for zero, FixedDecimals keeps every decimal.
QString FormatFloatMask(int Decimals, bool ShowZero, bool FixedDecimals, double X);
// 0 for an empty text or any conversion error; read with the process's settings, or with the given ones (a
// report's texts are read with the settings they were written with).
double VrnStrToFloat(const QString& S);
double VrnStrToFloat(const QString& S, const platform::TFormatSettings& settings);
std::int32_t VrnStrToInt(const QString& S);
// X rounded half away from zero to Digits decimals, on its decimal text.
double Yuvarla(std::uint8_t Digits, double X);
// Floating-point work runs without traps, rounding to nearest; this puts that back.
void ResetFPU();

} // namespace core
