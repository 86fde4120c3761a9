// Format: "%s"/"%d" formatting of a pattern over Variant arguments, with indices, widths and precisions.
#pragma once

#include "platform/format_settings.h"
#include "platform/variant.h"

#include <QString>
#include <initializer_list>
#include <vector>

namespace platform {

// Formats `pattern` with `arguments`. A specifier is "%" [index ":"] ["-"] [width] ["." precision] type, where
// type is d (integer), u, e, f, g, n (grouped), m (currency), p, s (text), x (hex), and "%%" is a percent sign;
// width and precision may be "*", taken from the next argument. A missing argument, an argument of the wrong type
// or a bad specifier raises EConvertError; the list is never read past its end.
QString Format(const QString& pattern, const std::vector<Variant>& arguments);
QString Format(const QString& pattern, const std::vector<Variant>& arguments, const TFormatSettings& settings);

} // namespace platform
