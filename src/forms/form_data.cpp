#include "forms/form_data.h"

#include "platform/exceptions.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace forms {

namespace {

// Setting names are upper-cased by ASCII rules: a Turkish "i" must not become a dotted capital.
QString AsciiUpper(const QString& text)
{
    QString upper = text;
    for (QChar& c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return upper;
}

QJsonValue ToJsonValue(const platform::Variant& value)
{
    switch (value.Type()) {
    case platform::VariantType::Null: return QJsonValue();
    case platform::VariantType::Bool: return value.ToBool();
    case platform::VariantType::Int: return static_cast<qint64>(value.ToInt());
    case platform::VariantType::Double:
    case platform::VariantType::Decimal: return value.ToDouble();
    default: return value.ToString();
    }
}

} // namespace

int TVrnFormData::Find(const QString& name) const
{
    const QString key = AsciiUpper(name);
    for (std::size_t i = 0; i < data_.size(); ++i)
        if (data_[i].name == key)
            return static_cast<int>(i);
    return -1;
}

platform::Variant TVrnFormData::GetData(const QString& name) const
{
    const int index = Find(name);
    if (index < 0)
        throw platform::Exception(name + QStringLiteral(" value is not in form data list"));
    return data_[static_cast<std::size_t>(index)].value;
}

void TVrnFormData::SetData(const QString& name, const platform::Variant& value)
{
    const int index = Find(name);
    if (index < 0)
        data_.push_back({AsciiUpper(name), value});
    else
        data_[static_cast<std::size_t>(index)].value = value;
}

QString TVrnFormData::ToJson() const
{
    QJsonObject object;
    for (const Entry& entry : data_)
        object.insert(entry.name, ToJsonValue(entry.value));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace forms
