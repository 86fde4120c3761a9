// Variant: the one value type that fields, parameters and late-bound calls carry.
#pragma once

#include "platform/date_time.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <variant>

namespace platform {

class DispatchObject;

// An exact decimal as its canonical text ("-12.50" keeps its scale), so that no figure is rounded on the way.
struct Decimal {
    QString text;
    friend bool operator==(const Decimal&, const Decimal&) = default;
};

// Object: an object reached by late-bound calls (platform/dispatch.h), as scripts pass and receive them.
enum class VariantType { Null, Bool, Int, Double, Decimal, Text, Date, Bytes, Object };

class Variant {
public:
    Variant() = default;
    Variant(std::nullptr_t) {}
    Variant(bool value) : value_(value) {}
    Variant(int value) : value_(static_cast<std::int64_t>(value)) {}
    Variant(long value) : value_(static_cast<std::int64_t>(value)) {}
    Variant(long long value) : value_(static_cast<std::int64_t>(value)) {}
    Variant(unsigned value) : value_(static_cast<std::int64_t>(value)) {}
    Variant(double value) : value_(value) {}
    Variant(Decimal value) : value_(std::move(value)) {}
    Variant(QString value) : value_(std::move(value)) {}
    Variant(const char* value) : value_(QString::fromUtf8(value)) {}
    Variant(TDateTime value) : value_(value) {}
    Variant(QByteArray value) : value_(std::move(value)) {}
    Variant(std::shared_ptr<DispatchObject> object)
    {
        if (object)
            value_ = std::move(object);
    }

    VariantType Type() const { return static_cast<VariantType>(value_.index()); }
    bool IsNull() const { return Type() == VariantType::Null; }
    bool IsNumeric() const
    {
        const auto type = Type();
        return type == VariantType::Int || type == VariantType::Double || type == VariantType::Decimal ||
               type == VariantType::Bool;
    }

    // Conversions as the framework reads fields: NULL gives 0, the empty text or the empty date; a text that is
    // no number or date raises EConvertError.
    bool ToBool() const;
    std::int64_t ToInt() const;
    double ToDouble() const;
    QString ToString() const;
    TDateTime ToDate() const;
    QByteArray ToBytes() const;
    // The object; NULL gives none; any other value raises EConvertError.
    std::shared_ptr<DispatchObject> ToObject() const;

    const QString* TextIf() const { return std::get_if<QString>(&value_); }

    friend bool operator==(const Variant&, const Variant&) = default;

private:
    std::variant<std::monostate, bool, std::int64_t, double, Decimal, QString, TDateTime, QByteArray,
                 std::shared_ptr<DispatchObject>>
        value_;
};

} // namespace platform
