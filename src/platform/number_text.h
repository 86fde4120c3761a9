// Number texts with a given TFormatSettings: reading, shortest form, fixed and grouped forms and patterns.
#pragma once

#include "platform/format_settings.h"

#include <QString>
#include <optional>

namespace platform {

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// The shortest text with at most 15 significant digits ("1234,5", "1E20" for large values).
QString FloatToStr(double value);
QString FloatToStr(double value, const TFormatSettings& settings);
// `precision` significant digits; `digits` decimals for ffFixed, ffNumber and ffCurrency, exponent digits for
// ffExponent.
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits);
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings);

// Reads a number written with the settings' decimal separator (no grouping), blanks around it allowed, an
// exponent allowed; raises EConvertError for any other text.
double StrToFloat(const QString& text);
double StrToFloat(const QString& text, const TFormatSettings& settings);
std::optional<double> TryStrToFloat(const QString& text, const TFormatSettings& settings);
double StrToFloatDef(const QString& text, double fallback);
// A decimal integer; raises EConvertError.
long long StrToInt(const QString& text);
std::optional<long long> TryStrToInt(const QString& text);
long long StrToIntDef(const QString& text, long long fallback);

// Formats with a pattern such as "#,##0.00", "0.###", "#,##" or "0.00E+00": "0" a digit always shown, "#" a
// digit shown when significant, "," grouping anywhere before the decimal point, "." the decimal point, E+/E- an
// exponent, quoted text kept, and up to three sections for positive;negative;zero values. An empty pattern gives
// FloatToStr. Raises EConvertError for a value that is not finite.
QString FormatFloat(const QString& pattern, double value);
QString FormatFloat(const QString& pattern, double value, const TFormatSettings& settings);

} // namespace platform
