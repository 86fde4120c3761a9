/*
 * Formats, parses and rounds floating-point numbers with the separators of the format settings.
 * Values are first brought to 15 significant digits, which removes the binary noise behind them.
 * Yuvarla builds on FloatToStrN and rounds through the decimal text, so both work under a guard
 * that sets rounding to nearest and puts the caller's mode back.
 */
#include "core/number_helpers.h"

#include "platform/format_settings.h"
#include "platform/number_text.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <optional>

namespace core {

namespace {

// Keeps the caller's rounding mode whatever happens inside.
class RoundingGuard {
public:
    RoundingGuard() : mode_(std::fegetround()) { std::fesetround(FE_TONEAREST); }
    ~RoundingGuard() { std::fesetround(mode_); }
    // A copy would restore the mode a second time, at the wrong moment.
    RoundingGuard(const RoundingGuard&) = delete;
    RoundingGuard& operator=(const RoundingGuard&) = delete;

private:
    int mode_;
};

// X rounded to 15 significant digits, an exact half away from zero (as QString::number rounds it).
double FifteenDigits(double x)
{
    // Infinity and NaN have no digits to round.
    if (!std::isfinite(x))
        return x;
    char text[40];
    // std::to_chars rounds an exact half to even: a value whose sixteenth digit is a 5 that ends it is one.
    const auto sixteen = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 15);
    // Precision 15 writes sixteen digits, so the character before the exponent is the sixteenth.
    // Only if these digits read back as exactly x can the 5 be a true half; otherwise the shorter
    // way below is right.
    if (*(std::find(text, sixteen.ptr, 'e') - 1) == '5') {
        double back = 0.0;
        std::from_chars(text, sixteen.ptr, back);
        if (back == x)
            return QString::number(x, 'g', 15).toDouble();
    }
    const auto fifteen = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 14);
    double value = 0.0;
    std::from_chars(text, fifteen.ptr, value);
    return value;
}

QString WithoutThousands(QString text, const platform::TFormatSettings& settings = platform::FormatSettings())
{
    text.remove(settings.ThousandSeparator);
    return text;
}

} // namespace

QString FloatToStrN(std::int16_t Decimals, bool TrimZeros, double X)
{
    const RoundingGuard guard;
    const auto& settings = platform::FormatSettings();
    // A negative count means eight decimals; -1 also trims the zeros at the end.
    const int decimals = Decimals < 0 ? 8 : Decimals;
    QString text = platform::FloatToStrF(FifteenDigits(X), platform::TFloatFormat::ffNumber, 18, decimals, settings);
    // The separator must be present, or "100" would be trimmed to "1". "5.00" becomes "5." and
    // then "5".
    if ((Decimals == -1 || TrimZeros) && !text.isEmpty() && text.contains(settings.DecimalSeparator)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(settings.DecimalSeparator))
            text.chop(1);
    }
    return text;
}

QString FormatFloatMask(int Decimals, bool ShowZero, bool FixedDecimals, double X)
{
    // ShowZero matters only with 0 decimals. Two decimals give "#,##0.00" when fixed and
    // "#,##0.##" otherwise, and -1 replaces the pattern altogether.
    QString pattern = ShowZero && Decimals == 0 ? QStringLiteral("#,##0") : QStringLiteral("#,##");
    if (Decimals > 0)
        pattern +=
            QStringLiteral("0.") + QString(std::min(Decimals, 15), FixedDecimals ? QLatin1Char('0') : QLatin1Char('#'));
    else if (Decimals == -1)
        pattern = QStringLiteral("#,##0.#########");
    try {
        return platform::FormatFloat(pattern, X);
    } catch (const std::exception&) {
        return platform::FloatToStrF(0.0, platform::TFloatFormat::ffNumber, 18, 0, platform::FormatSettings());
    }
}

double VrnStrToFloat(const QString& S)
{
    return VrnStrToFloat(S, platform::FormatSettings());
}

double VrnStrToFloat(const QString& S, const platform::TFormatSettings& settings)
{
    const QString text = S.trimmed();
    if (text.isEmpty())
        return 0.0;
    // Empty and unreadable texts both give 0, so a caller who must tell them from a typed zero has
    // to check first.
    const auto value = platform::TryStrToFloat(WithoutThousands(text, settings).trimmed(), settings);
    return value.value_or(0.0);
}

std::int32_t VrnStrToInt(const QString& S)
{
    if (S.isEmpty())
        return 0;
    bool ok = false;
    // With a comma as thousand separator "1,250" gives 1250, while "12.5" is no integer and gives
    // 0.
    const int value = WithoutThousands(S).trimmed().toInt(&ok);
    return ok ? value : 0;
}

double Yuvarla(std::uint8_t Digits, double X)
{
    const RoundingGuard guard;
    const auto& settings = platform::FormatSettings();
    // Works on the absolute value, so halves go away from zero on both sides. The text has at most
    // eight decimals, so more Digits add no precision. For -2.345 and 2 digits: whole 2, fraction
    // 0.345, scaled 35, result -2.35.
    const QString text = WithoutThousands(FloatToStrN(-1, false, std::fabs(X)));
    const auto separator = text.indexOf(settings.DecimalSeparator);
    const QString whole = separator < 0 ? text : text.left(separator);
    const double integral = static_cast<double>(whole.toLongLong());
    double fraction = 0.0;
    if (separator >= 0)
        fraction = (QStringLiteral("0.") + text.mid(separator + 1, 19)).toDouble();
    const double scale = std::pow(10.0, Digits);
    // The scaled fraction is read back through its text too, so that 0.005 x 100 is 0.5 and not just below.
    const double scaled = std::trunc(FifteenDigits(fraction * scale + 0.5));
    // A carry needs no special case: 1.999 to 2 digits scales to 100, and 1 + 100 / 100 is 2.
    const double result = FifteenDigits(integral + scaled / scale);
    return std::signbit(X) && X != 0.0 ? -result : result;
}

void ResetFPU()
{
    // The floating-point environment belongs to the thread, so this resets only the calling one.
    std::fesetround(FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);
}

} // namespace core
