#include "platform/number_text.h"

#include "platform/exceptions.h"

#include <QStringList>
#include <charconv>
#include <cmath>
#include <string>

namespace platform {

namespace {

// A number as its decimal digits: the value is 0.d1d2d3... x 10^exponent. No digits means zero. Working on the
// digits of the shortest text that reads back as the same double rounds 1.005 to 1.01, as a user reading the
// number expects, where rounding the binary value would give 1.00.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
    bool negative = false;

    bool IsZero() const { return digits.empty(); }
};

void StripTrailingZeros(DecimalDigits& number)
{
    while (!number.digits.empty() && number.digits.back() == '0')
        number.digits.pop_back();
    if (number.digits.empty())
        number.exponent = 0;
}

DecimalDigits ToDigits(double value)
{
    if (!std::isfinite(value))
        throw EConvertError(QStringLiteral("The value is not a finite number"));
    DecimalDigits number;
    number.negative = std::signbit(value) && value != 0;
    if (value == 0)
        return number;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string text(buffer, result.ptr);
    const auto e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            number.digits += text[i];
    number.exponent = std::stoi(text.substr(e + 1)) + 1;
    StripTrailingZeros(number);
    return number;
}

// Keeps `count` significant digits, rounding half away from zero.
void RoundSignificant(DecimalDigits& number, int count)
{
    if (count < 0 || static_cast<int>(number.digits.size()) <= count)
        return;
    const bool up = number.digits[count] >= '5';
    number.digits.resize(count);
    if (up) {
        int at = count - 1;
        while (at >= 0 && number.digits[at] == '9')
            number.digits[at--] = '0';
        if (at < 0) {
            number.digits.insert(number.digits.begin(), '1');
            ++number.exponent;
        } else {
            ++number.digits[at];
        }
    }
    StripTrailingZeros(number);
}

// Keeps `decimals` digits after the decimal point, rounding half away from zero.
void RoundDecimals(DecimalDigits& number, int decimals)
{
    if (number.IsZero())
        return;
    const int keep = number.exponent + decimals;
    if (keep < 0) {
        number.digits.clear();
        number.exponent = 0;
        return;
    }
    if (keep == 0) {
        const bool up = number.digits[0] >= '5';
        number.digits = up ? "1" : "";
        number.exponent = up ? number.exponent + 1 : 0;
        return;
    }
    RoundSignificant(number, keep);
}

char DigitAt(const DecimalDigits& number, int position)
{
    return position >= 0 && position < static_cast<int>(number.digits.size()) ? number.digits[position] : '0';
}

QString Group(const QString& integerDigits, QChar separator)
{
    if (separator.isNull())
        return integerDigits;
    QString result;
    const qsizetype length = integerDigits.size();
    for (qsizetype i = 0; i < length; ++i) {
        if (i > 0 && (length - i) % 3 == 0)
            result += separator;
        result += integerDigits[i];
    }
    return result;
}

QString IntegerDigits(const DecimalDigits& number)
{
    if (number.exponent <= 0)
        return QStringLiteral("0");
    QString result;
    for (int i = 0; i < number.exponent; ++i)
        result += QLatin1Char(DigitAt(number, i));
    return result;
}

QString FractionDigits(const DecimalDigits& number, int decimals)
{
    QString result;
    for (int i = 0; i < decimals; ++i)
        result += QLatin1Char(DigitAt(number, number.exponent + i));
    return result;
}

// The fixed form with exactly `decimals` decimals, grouped or not; the sign is left to the caller.
QString FixedText(const DecimalDigits& number, int decimals, bool grouped, const TFormatSettings& settings)
{
    QString text = IntegerDigits(number);
    if (grouped)
        text = Group(text, settings.ThousandSeparator);
    if (decimals > 0)
        text += settings.DecimalSeparator + FractionDigits(number, decimals);
    return text;
}

// "d.dddE+xx": `significant` digits, the exponent with at least `exponentDigits` digits; `plus` writes "+" for a
// positive exponent.
QString ExponentText(const DecimalDigits& number, int significant, int exponentDigits, bool plus, bool trimZeros,
                     const TFormatSettings& settings)
{
    QString mantissa;
    for (int i = 0; i < significant; ++i)
        mantissa += QLatin1Char(DigitAt(number, i));
    if (trimZeros)
        while (mantissa.size() > 1 && mantissa.endsWith(QLatin1Char('0')))
            mantissa.chop(1);
    QString text = mantissa.left(1);
    if (mantissa.size() > 1)
        text += settings.DecimalSeparator + mantissa.mid(1);
    const int exponent = number.IsZero() ? 0 : number.exponent - 1;
    text += QLatin1Char('E');
    if (exponent < 0)
        text += QLatin1Char('-');
    else if (plus)
        text += QLatin1Char('+');
    text += QString::number(std::abs(exponent)).rightJustified(exponentDigits, QLatin1Char('0'));
    return text;
}

QString WithSign(const DecimalDigits& number, const QString& text)
{
    return number.negative && !number.IsZero() ? QLatin1Char('-') + text : text;
}

QString CurrencyText(const DecimalDigits& number, int decimals, const TFormatSettings& settings)
{
    const QString amount = FixedText(number, decimals, true, settings);
    const QString& symbol = settings.CurrencyString;
    if (!number.negative || number.IsZero()) {
        switch (settings.CurrencyFormat) {
        case 1: return amount + symbol;
        case 2: return symbol + QLatin1Char(' ') + amount;
        case 3: return amount + QLatin1Char(' ') + symbol;
        default: return symbol + amount;
        }
    }
    switch (settings.NegCurrFormat) {
    case 1: return QLatin1Char('-') + symbol + amount;
    case 2: return symbol + QLatin1Char('-') + amount;
    case 3: return symbol + amount + QLatin1Char('-');
    case 4: return QLatin1Char('(') + amount + symbol + QLatin1Char(')');
    case 5: return QLatin1Char('-') + amount + symbol;
    case 6: return amount + QLatin1Char('-') + symbol;
    case 7: return amount + symbol + QLatin1Char('-');
    case 8: return QLatin1Char('-') + amount + QLatin1Char(' ') + symbol;
    case 9: return QLatin1Char('-') + symbol + QLatin1Char(' ') + amount;
    case 10: return amount + QLatin1Char(' ') + symbol + QLatin1Char('-');
    case 11: return symbol + QLatin1Char(' ') + amount + QLatin1Char('-');
    case 12: return symbol + QLatin1Char(' ') + QLatin1Char('-') + amount;
    case 13: return amount + QLatin1Char('-') + QLatin1Char(' ') + symbol;
    case 14: return QLatin1Char('(') + symbol + QLatin1Char(' ') + amount + QLatin1Char(')');
    case 15: return QLatin1Char('(') + amount + QLatin1Char(' ') + symbol + QLatin1Char(')');
    default: return QLatin1Char('(') + symbol + amount + QLatin1Char(')');
    }
}

// One section of a FormatFloat pattern, read once.
struct PatternSection {
    QString text;
    int integerPlaces = 0; // "0" and "#" before the decimal point
    int integerZeros = 0;  // "0" before the decimal point, counted from the first "0"
    int decimalZeros = 0;  // "0" after the decimal point, counted up to the last "0"
    int decimalPlaces = 0; // "0" and "#" after the decimal point
    bool grouped = false;  // a "," before the decimal point
    bool hasPoint = false;
    int exponentAt = -1; // index of the "E" of an exponent, -1 when none
    int exponentDigits = 0;
    bool exponentPlus = false;
};

PatternSection ReadSection(const QString& text)
{
    PatternSection section;
    section.text = text;
    bool afterPoint = false;
    int firstZero = -1;
    int placesSeen = 0;
    int lastDecimalZero = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype close = text.indexOf(c, i + 1);
            i = close < 0 ? text.size() : close;
            continue;
        }
        if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < text.size() &&
            (text[i + 1] == QLatin1Char('+') || text[i + 1] == QLatin1Char('-'))) {
            section.exponentAt = static_cast<int>(i);
            section.exponentPlus = text[i + 1] == QLatin1Char('+');
            qsizetype at = i + 2;
            while (at < text.size() && text[at] == QLatin1Char('0') && section.exponentDigits < 4) {
                ++section.exponentDigits;
                ++at;
            }
            break;
        }
        if (c == QLatin1Char('.') && !afterPoint) {
            afterPoint = true;
            section.hasPoint = true;
        } else if (c == QLatin1Char(',') && !afterPoint) {
            section.grouped = true;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (afterPoint) {
                ++section.decimalPlaces;
                if (c == QLatin1Char('0'))
                    lastDecimalZero = section.decimalPlaces;
            } else {
                if (c == QLatin1Char('0') && firstZero < 0)
                    firstZero = placesSeen;
                ++placesSeen;
                ++section.integerPlaces;
            }
        }
    }
    section.integerZeros = firstZero < 0 ? 0 : section.integerPlaces - firstZero;
    section.decimalZeros = lastDecimalZero;
    return section;
}

QString ApplySection(const PatternSection& section, DecimalDigits number, bool writeSign,
                     const TFormatSettings& settings)
{
    QString integerDigits;
    QString decimalDigits;
    QString exponentText;
    const bool scientific = section.exponentAt >= 0;
    if (scientific) {
        const int integerPlaces = std::max(section.integerPlaces, 1);
        RoundSignificant(number, integerPlaces + section.decimalPlaces);
        const int exponent = number.IsZero() ? 0 : number.exponent - integerPlaces;
        for (int i = 0; i < integerPlaces; ++i)
            integerDigits += QLatin1Char(DigitAt(number, i));
        for (int i = 0; i < section.decimalPlaces; ++i)
            decimalDigits += QLatin1Char(DigitAt(number, integerPlaces + i));
        while (integerDigits.size() > std::max(section.integerZeros, 1) && integerDigits.startsWith(QLatin1Char('0')))
            integerDigits.remove(0, 1);
        exponentText = section.text[section.exponentAt];
        if (exponent < 0)
            exponentText += QLatin1Char('-');
        else if (section.exponentPlus)
            exponentText += QLatin1Char('+');
        exponentText += QString::number(std::abs(exponent)).rightJustified(section.exponentDigits, QLatin1Char('0'));
    } else {
        RoundDecimals(number, section.decimalPlaces);
        integerDigits = number.exponent > 0 ? IntegerDigits(number) : QString();
        integerDigits = integerDigits.rightJustified(section.integerZeros, QLatin1Char('0'));
        decimalDigits = FractionDigits(number, section.decimalPlaces);
    }
    while (decimalDigits.size() > section.decimalZeros && decimalDigits.endsWith(QLatin1Char('0')))
        decimalDigits.chop(1);
    if (section.grouped && !scientific)
        integerDigits = Group(integerDigits, settings.ThousandSeparator);

    // Walks the pattern: the first integer place takes every digit beyond the places, literals stay where
    // they stand, the decimal separator is written only when a decimal digit follows it.
    QString result;
    if (writeSign && number.negative && !number.IsZero())
        result += QLatin1Char('-');
    const int integerPlaces = std::max(section.integerPlaces, scientific ? 1 : 0);
    int integerPlace = 0;
    int decimalPlace = 0;
    bool afterPoint = false;
    // Integer digits (with their separators) still to be written, from the left.
    qsizetype integerAt = 0;
    const auto digitCountFrom = [&](qsizetype from) {
        int count = 0;
        for (qsizetype i = from; i < integerDigits.size(); ++i)
            if (integerDigits[i].isDigit())
                ++count;
        return count;
    };
    const auto writeIntegerPlace = [&] {
        ++integerPlace;
        const int placesLeft = integerPlaces - integerPlace;
        while (integerAt < integerDigits.size() && digitCountFrom(integerAt) > placesLeft)
            result += integerDigits[integerAt++];
    };
    const qsizetype end = scientific ? section.exponentAt : section.text.size();
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = section.text[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype close = section.text.indexOf(c, i + 1);
            const qsizetype stop = close < 0 ? section.text.size() : close;
            result += section.text.mid(i + 1, stop - i - 1);
            i = stop;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (afterPoint) {
                if (decimalPlace < decimalDigits.size())
                    result += decimalDigits[decimalPlace];
                ++decimalPlace;
            } else {
                writeIntegerPlace();
            }
        } else if (c == QLatin1Char('.') && !afterPoint) {
            if (integerPlace == 0 && integerPlaces == 0)
                result += integerDigits;
            afterPoint = true;
            if (!decimalDigits.isEmpty())
                result += settings.DecimalSeparator;
        } else if (c == QLatin1Char(',') && !afterPoint) {
            // Grouping is written with the digits.
        } else {
            result += c;
        }
    }
    if (integerPlaces == 0 && !afterPoint)
        result += integerDigits;
    if (scientific) {
        result += exponentText;
        qsizetype tail = section.exponentAt + 2 + section.exponentDigits;
        result += section.text.mid(tail);
    }
    return result;
}

QStringList SplitSections(const QString& pattern)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

std::optional<double> ParseFloat(const QString& text, QChar decimalSeparator)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    std::string ascii;
    bool seenPoint = false;
    bool seenExponent = false;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c == decimalSeparator && !seenPoint && !seenExponent) {
            seenPoint = true;
            ascii += '.';
        } else if (c.isDigit() && c.unicode() < 128) {
            ascii += static_cast<char>(c.unicode());
        } else if ((c == QLatin1Char('+') || c == QLatin1Char('-')) &&
                   (i == 0 || trimmed[i - 1] == QLatin1Char('e') || trimmed[i - 1] == QLatin1Char('E'))) {
            ascii += static_cast<char>(c.unicode());
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && !seenExponent && i > 0) {
            seenExponent = true;
            ascii += 'e';
        } else {
            return std::nullopt;
        }
    }
    const char* begin = ascii.data();
    if (*begin == '+')
        ++begin;
    double value = 0;
    const auto result = std::from_chars(begin, ascii.data() + ascii.size(), value);
    if (result.ec != std::errc() || result.ptr != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

QString FloatToStr(double value)
{
    return FloatToStr(value, FormatSettings());
}

QString FloatToStr(double value, const TFormatSettings& settings)
{
    return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0, settings);
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
    return FloatToStrF(value, format, precision, digits, FormatSettings());
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings)
{
    DecimalDigits number = ToDigits(value);
    precision = std::clamp(precision, 1, 18);
    RoundSignificant(number, precision);
    switch (format) {
    case TFloatFormat::ffGeneral: {
        const int exponent = number.exponent;
        if (!number.IsZero() && (exponent > precision || exponent < -3))
            return WithSign(number, ExponentText(number, precision, std::clamp(digits, 0, 4), false, true, settings));
        const int decimals = std::max(0, static_cast<int>(number.digits.size()) - exponent);
        return WithSign(number, FixedText(number, decimals, false, settings));
    }
    case TFloatFormat::ffExponent:
        return WithSign(number, ExponentText(number, precision, std::clamp(digits, 0, 4), true, false, settings));
    case TFloatFormat::ffFixed:
    case TFloatFormat::ffNumber:
    case TFloatFormat::ffCurrency: {
        // A number with more integer digits than the precision holds is written in exponent form.
        if (number.exponent > precision)
            return WithSign(number, ExponentText(number, precision, 0, false, true, settings));
        digits = std::clamp(digits, 0, 18);
        RoundDecimals(number, digits);
        if (format == TFloatFormat::ffCurrency)
            return CurrencyText(number, digits, settings);
        return WithSign(number, FixedText(number, digits, format == TFloatFormat::ffNumber, settings));
    }
    }
    return QString();
}

double StrToFloat(const QString& text)
{
    return StrToFloat(text, FormatSettings());
}

double StrToFloat(const QString& text, const TFormatSettings& settings)
{
    const auto value = TryStrToFloat(text, settings);
    if (!value)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return *value;
}

std::optional<double> TryStrToFloat(const QString& text, const TFormatSettings& settings)
{
    return ParseFloat(text, settings.DecimalSeparator);
}

double StrToFloatDef(const QString& text, double fallback)
{
    return TryStrToFloat(text, FormatSettings()).value_or(fallback);
}

std::optional<long long> TryStrToInt(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    long long value = 0;
    if (trimmed.startsWith(QLatin1Char('$')))
        value = trimmed.mid(1).toLongLong(&ok, 16);
    else if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = trimmed.mid(2).toLongLong(&ok, 16);
    else
        value = trimmed.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

long long StrToInt(const QString& text)
{
    const auto value = TryStrToInt(text);
    if (!value)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return *value;
}

long long StrToIntDef(const QString& text, long long fallback)
{
    return TryStrToInt(text).value_or(fallback);
}

QString FormatFloat(const QString& pattern, double value)
{
    return FormatFloat(pattern, value, FormatSettings());
}

QString FormatFloat(const QString& pattern, double value, const TFormatSettings& settings)
{
    const DecimalDigits number = ToDigits(value);
    if (pattern.isEmpty())
        return FloatToStr(value, settings);
    const QStringList texts = SplitSections(pattern);
    const PatternSection positive = ReadSection(texts[0]);

    // The zero section is chosen by the value as it rounds under the first section.
    DecimalDigits rounded = number;
    if (positive.exponentAt < 0)
        RoundDecimals(rounded, positive.decimalPlaces);
    if (rounded.IsZero() && texts.size() >= 3 && !texts[2].isEmpty())
        return ApplySection(ReadSection(texts[2]), number, false, settings);
    if (number.negative && texts.size() >= 2 && !texts[1].isEmpty())
        return ApplySection(ReadSection(texts[1]), number, false, settings);
    return ApplySection(positive, number, true, settings);
}

} // namespace platform
