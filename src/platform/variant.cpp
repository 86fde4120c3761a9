#include "platform/variant.h"

#include "platform/exceptions.h"

#include <charconv>
#include <cmath>

namespace platform {

namespace {

double ParseNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

// A decimal's text is plain digits with a sign and a point; read at once, it takes the same nearest double as the
// general reading, without the copies that one makes.
double DecimalNumber(const QString& text)
{
    // Texts of 64 characters or more, and the empty text, take the general reading, so the buffer
    // cannot overflow.
    char digits[64];
    const qsizetype size = text.size();
    if (size == 0 || size >= static_cast<qsizetype>(sizeof digits))
        return ParseNumber(text);
    for (qsizetype i = 0; i < size; ++i) {
        // Only ASCII digits, points and a leading minus pass, which makes the narrowing to char
        // lossless.
        const char16_t c = text[i].unicode();
        if (!((c >= u'0' && c <= u'9') || c == u'.' || (c == u'-' && i == 0)))
            return ParseNumber(text);
        digits[i] = static_cast<char>(c);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(digits, digits + size, value);
    // "1.2.3" stops at the second point, so `end` falls short and ParseNumber raises the usual
    // error.
    if (error != std::errc() || end != digits + size || !std::isfinite(value))
        return ParseNumber(text);
    return value;
}

} // namespace

bool Variant::ToBool() const
{
    switch (Type()) {
    case VariantType::Null: return false;
    case VariantType::Bool: return std::get<bool>(value_);
    case VariantType::Text: {
        const QString text = std::get<QString>(value_).trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text.isEmpty())
            return false;
        // Any other text must be a number: "0" is false, "2" is true, and "abc" raises.
        return ParseNumber(text) != 0;
    }
    default: return ToDouble() != 0;
    }
}

std::int64_t Variant::ToInt() const
{
    switch (Type()) {
    case VariantType::Null: return 0;
    case VariantType::Bool: return std::get<bool>(value_) ? 1 : 0;
    case VariantType::Int: return std::get<std::int64_t>(value_);
    case VariantType::Text: {
        const QString text = std::get<QString>(value_).trimmed();
        if (text.isEmpty())
            return 0;
        bool ok = false;
        // Text must be a whole number: "12.5" raises here, although a Double of 12.5 is rounded to
        // 13 below.
        const qlonglong value = text.toLongLong(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return value;
    }
    default: {
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
        const double value = std::round(ToDouble());
        // Beyond the 64-bit range the rounded value would be undefined, not merely wrong.
        if (!(std::fabs(value) < 9.2e18))
            throw EConvertError(QStringLiteral("%1 is out of the integer range").arg(value));
        return static_cast<std::int64_t>(value);
    }
    }
}

double Variant::ToDouble() const
{
    switch (Type()) {
    case VariantType::Null: return 0;
    case VariantType::Bool: return std::get<bool>(value_) ? 1 : 0;
    case VariantType::Int: return static_cast<double>(std::get<std::int64_t>(value_));
    case VariantType::Double: return std::get<double>(value_);
    case VariantType::Decimal: return DecimalNumber(std::get<Decimal>(value_).text);
    case VariantType::Text: {
        const QString& text = std::get<QString>(value_);
        return text.trimmed().isEmpty() ? 0 : ParseNumber(text);
    }
    case VariantType::Date: return std::get<TDateTime>(value_).Value();
    case VariantType::Bytes: throw EConvertError(QStringLiteral("A binary value is not a number"));
    case VariantType::Object: break;
    }
    // Reached by the Object case, which leaves the switch.
    throw EConvertError(QStringLiteral("An object is not a number"));
}

QString Variant::ToString() const
{
    switch (Type()) {
    case VariantType::Null: return QString();
    case VariantType::Bool: return std::get<bool>(value_) ? QStringLiteral("True") : QStringLiteral("False");
    case VariantType::Int: return QString::number(std::get<std::int64_t>(value_));
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads as 0.3.
    case VariantType::Double: return QString::number(std::get<double>(value_), 'g', 15);
    case VariantType::Decimal: return std::get<Decimal>(value_).text;
    case VariantType::Text: return std::get<QString>(value_);
    case VariantType::Date: return std::get<TDateTime>(value_).ToIsoText();
    case VariantType::Bytes: return QString::fromUtf8(std::get<QByteArray>(value_));
    case VariantType::Object: throw EConvertError(QStringLiteral("An object is not a text"));
    }
    return QString();
}

TDateTime Variant::ToDate() const
{
    switch (Type()) {
    case VariantType::Null: return TDateTime::Empty();
    case VariantType::Date: return std::get<TDateTime>(value_);
    case VariantType::Text: {
        const QString text = std::get<QString>(value_).trimmed();
        if (text.isEmpty())
            return TDateTime::Empty();
        QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
        if (!parsed.isValid())
            parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!parsed.isValid())
            throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
        return TDateTime::FromQDateTime(parsed);
    }
    case VariantType::Bytes: throw EConvertError(QStringLiteral("A binary value is not a date"));
    case VariantType::Object: throw EConvertError(QStringLiteral("An object is not a date"));
    // Booleans and numbers are taken as the date's own numeric value.
    default: return TDateTime(ToDouble());
    }
}

QByteArray Variant::ToBytes() const
{
    // Stored bytes go out untouched; by way of ToString, bytes that are not valid UTF-8 would be
    // changed.
    if (const auto* bytes = std::get_if<QByteArray>(&value_))
        return *bytes;
    return ToString().toUtf8();
}

std::shared_ptr<DispatchObject> Variant::ToObject() const
{
    if (IsNull())
        return nullptr;
    if (const auto* object = std::get_if<std::shared_ptr<DispatchObject>>(&value_))
        return *object;
    // Objects have already returned, so ToString cannot raise its own object error while the
    // message is built.
    throw EConvertError(QStringLiteral("'%1' is not an object").arg(ToString()));
}

} // namespace platform
