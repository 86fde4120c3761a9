/*
 * Expands a pattern by copying plain characters and replacing each specifier with a converted
 * argument. Format reads the optional index, width and precision in that order, Convert makes the
 * text for the type letter, and Format pads it to the width. One Arguments cursor serves the
 * values and the "*" numbers alike, so the order of reading decides which argument each of them
 * gets. An error raises EConvertError out of the whole call, so no partly built text is returned.
 */
#include "platform/text_format.h"

#include "platform/date_text.h"
#include "platform/exceptions.h"
#include "platform/number_text.h"

#include <cmath>

namespace platform {

namespace {

// One "%" specifier as read from the pattern.
struct Specifier {
    bool leftAlign = false;
    // -1 means not given. For the precision that differs from 0, because Convert then uses the
    // default of the type.
    int width = -1;
    int precision = -1;
    QChar type;
    QString text; // as written, for the error message
};

// Being marked noreturn, it can end a switch in a function that must return a value.
[[noreturn]] void Invalid(const Specifier& specifier)
{
    throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(specifier.text));
}

// The arguments, read strictly in turn: reading past the end raises instead of reading what is not there.
class Arguments {
public:
    // Only a reference is kept, so the vector must outlive this object.
    explicit Arguments(const std::vector<Variant>& values) : values_(values) {}

    const Variant& Next(const Specifier& specifier)
    {
        if (next_ >= values_.size())
            throw EConvertError(QStringLiteral("No argument for format '%1'").arg(specifier.text));
        return values_[next_++];
    }
    // Takes an index unchecked, because Next compares it with the size before it reads.
    void MoveTo(std::size_t index) { next_ = index; }

private:
    const std::vector<Variant>& values_;
    std::size_t next_ = 0;
};

// A whole number from an argument: integers and booleans as they are, texts and decimals only when they hold a
// whole number.
long long WholeNumber(const Variant& value, const Specifier& specifier)
{
    switch (value.Type()) {
    case VariantType::Int:
    case VariantType::Bool: return value.ToInt();
    case VariantType::Text:
    case VariantType::Decimal: {
        const auto parsed = TryStrToInt(value.ToString());
        if (!parsed)
            Invalid(specifier);
        return *parsed;
    }
    case VariantType::Double: {
        const double number = value.ToDouble();
        // NaN fails the first test, being unequal to itself, and infinity fails the second. The
        // limit lies just below 2^63, which keeps the cast in range. So 12.0 gives 12, and 12.5
        // raises.
        if (std::trunc(number) != number || std::fabs(number) > 9.2e18)
            Invalid(specifier);
        return static_cast<long long>(number);
    }
    default: Invalid(specifier);
    }
}

double RealNumber(const Variant& value, const Specifier& specifier)
{
    switch (value.Type()) {
    case VariantType::Int:
    case VariantType::Double:
    case VariantType::Decimal:
    case VariantType::Bool: return value.ToDouble();
    case VariantType::Text: {
        // A text holds a number in the culture-free form ("12.5"), as values of the data layer do.
        bool ok = false;
        const double number = value.TextIf()->trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(number))
            Invalid(specifier);
        return number;
    }
    default: Invalid(specifier);
    }
}

QString Text(const Variant& value, const TFormatSettings& settings)
{
    switch (value.Type()) {
    case VariantType::Double: return FloatToStr(value.ToDouble(), settings);
    case VariantType::Decimal: {
        QString text = value.ToString();
        return text.replace(QLatin1Char('.'), settings.DecimalSeparator);
    }
    case VariantType::Date: return DateTimeToStr(value.ToDate(), settings);
    default: return value.ToString();
    }
}

QString Convert(const Specifier& specifier, const Variant& value, const TFormatSettings& settings)
{
    const int precision = specifier.precision;
    // Type letters work in either case, so "%D" equals "%d".
    switch (specifier.type.toLower().unicode()) {
    case 'd': {
        const long long number = WholeNumber(value, specifier);
        // The sign is removed in unsigned arithmetic because negating the lowest long long would
        // overflow. Precision counts digits without the sign: -42 with precision 4 gives -0042.
        QString digits = QString::number(number < 0 ? -static_cast<unsigned long long>(number)
                                                    : static_cast<unsigned long long>(number));
        if (precision > digits.size())
            digits = digits.rightJustified(precision, QLatin1Char('0'));
        return number < 0 ? QLatin1Char('-') + digits : digits;
    }
    case 'u': {
        const long long number = WholeNumber(value, specifier);
        QString digits =
            QString::number(static_cast<unsigned long long>(number < 0 ? static_cast<unsigned>(number) : number));
        return precision > digits.size() ? digits.rightJustified(precision, QLatin1Char('0')) : digits;
    }
    case 'x': {
        const long long number = WholeNumber(value, specifier);
        // A negative number that fits 32 bits is shown in 32 bits, so -1 gives FFFFFFFF; a lower
        // one is shown in all 64.
        const unsigned long long bits = number < 0 && number >= INT32_MIN ? static_cast<std::uint32_t>(number)
                                                                          : static_cast<unsigned long long>(number);
        QString digits = QString::number(bits, 16).toUpper();
        return precision > digits.size() ? digits.rightJustified(precision, QLatin1Char('0')) : digits;
    }
    case 'p': {
        const long long number = WholeNumber(value, specifier);
        return QString::number(static_cast<std::uint32_t>(number), 16).toUpper().rightJustified(8, QLatin1Char('0'));
    }
    // For e and g the precision goes in as the third argument of FloatToStrF, for f, n and m as
    // the fourth, after a fixed 18.
    case 'e':
        return FloatToStrF(RealNumber(value, specifier), TFloatFormat::ffExponent, precision < 0 ? 15 : precision, 3,
                           settings);
    case 'f':
        return FloatToStrF(RealNumber(value, specifier), TFloatFormat::ffFixed, 18, precision < 0 ? 2 : precision,
                           settings);
    case 'g':
        return FloatToStrF(RealNumber(value, specifier), TFloatFormat::ffGeneral, precision < 0 ? 15 : precision, 3,
                           settings);
    case 'n':
        return FloatToStrF(RealNumber(value, specifier), TFloatFormat::ffNumber, 18, precision < 0 ? 2 : precision,
                           settings);
    case 'm':
        return FloatToStrF(RealNumber(value, specifier), TFloatFormat::ffCurrency, 18,
                           precision < 0 ? settings.CurrencyDecimals : precision, settings);
    case 's': {
        const QString text = Text(value, settings);
        // Here precision is a maximum length: "%.3s" turns abcdef into abc.
        return precision >= 0 && precision < text.size() ? text.left(precision) : text;
    }
    default: Invalid(specifier);
    }
}

} // namespace

QString Format(const QString& pattern, const std::vector<Variant>& arguments)
{
    return Format(pattern, arguments, FormatSettings());
}

QString Format(const QString& pattern, const std::vector<Variant>& arguments, const TFormatSettings& settings)
{
    QString result;
    Arguments next(arguments);
    const qsizetype length = pattern.size();
    qsizetype at = 0;
    while (at < length) {
        const QChar c = pattern[at];
        if (c != QLatin1Char('%')) {
            result += c;
            ++at;
            continue;
        }
        const qsizetype start = at++;
        if (at < length && pattern[at] == QLatin1Char('%')) {
            result += QLatin1Char('%');
            ++at;
            continue;
        }
        Specifier specifier;
        const auto fail = [&]() {
            specifier.text = pattern.mid(start, std::min<qsizetype>(at - start + 1, length - start));
            Invalid(specifier);
        };
        // Reads a number, or "*" for the next argument; -1 when neither stands there.
        const auto readNumber = [&]() -> int {
            if (at < length && pattern[at] == QLatin1Char('*')) {
                ++at;
                // The text read so far is stored first, so that an error about the "*" argument
                // can show it.
                specifier.text = pattern.mid(start, at - start);
                return static_cast<int>(WholeNumber(next.Next(specifier), specifier));
            }
            int number = -1;
            // isDigit also accepts digits of other scripts, hence the ASCII test. Checking the
            // limit after each digit keeps the next multiplication within int.
            while (at < length && pattern[at].isDigit() && pattern[at].unicode() < 128) {
                number = (number < 0 ? 0 : number) * 10 + pattern[at].digitValue();
                if (number > 100000)
                    fail();
                ++at;
            }
            return number;
        };
        // This number may be an index or a width; only a following ":" tells. Indices count from
        // 0, and later specifiers go on from there: "%1:s %s" over a, b, c gives "b c".
        int number = readNumber();
        if (at < length && pattern[at] == QLatin1Char(':')) {
            if (number < 0)
                fail();
            next.MoveTo(static_cast<std::size_t>(number));
            ++at;
            number = -1;
        }
        if (number < 0 && at < length && pattern[at] == QLatin1Char('-')) {
            specifier.leftAlign = true;
            ++at;
        }
        if (number < 0)
            number = readNumber();
        specifier.width = number;
        if (at < length && pattern[at] == QLatin1Char('.')) {
            ++at;
            // A point with no number after it means precision 0, not the default. For "%*.*f" the
            // arguments are taken as width, precision and then value.
            specifier.precision = std::max(readNumber(), 0);
        }
        if (at >= length)
            fail();
        specifier.type = pattern[at++];
        specifier.text = pattern.mid(start, at - start);
        QString text = Convert(specifier, next.Next(specifier), settings);
        // Width is a minimum: a longer text is not cut, and a width of -1 never pads.
        if (specifier.width > text.size())
            text = specifier.leftAlign ? text.leftJustified(specifier.width) : text.rightJustified(specifier.width);
        result += text;
    }
    return result;
}

} // namespace platform
