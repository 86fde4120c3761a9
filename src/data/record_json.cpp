/*
 * Turns the query's current record into a JSON object, taking each value's JSON type from its
 * field's kind, and then reduces the text to plain ASCII.
 */
#include "data/record_json.h"

#include "data/query.h"
#include "platform/date_text.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace data {

QString QueryRecordToJson(const TXQuery& Query)
{
    QJsonObject object;
    // An insert overwrites an equal key, so when two columns share a name the value inserted later
    // stays.
    for (int i = 0; i < Query.FieldCount(); ++i) {
        const auto& field = Query.Fields(i);
        switch (field.Kind()) {
        case FieldKind::Text: object.insert(field.FieldName(), field.AsString()); break;
        case FieldKind::Integer: object.insert(field.FieldName(), static_cast<qint64>(field.AsInteger())); break;
        case FieldKind::Boolean: object.insert(field.FieldName(), field.AsBoolean()); break;
        case FieldKind::Float: object.insert(field.FieldName(), field.AsFloat()); break;
        case FieldKind::DateTime:
            if (!field.IsNull() && field.AsDateTime().Value() > 0)
                object.insert(field.FieldName(), platform::DateTimeToStr(field.AsDateTime()));
            break;
        default: object.insert(field.FieldName(), field.AsString()); break;
        }
    }
    const QString compact = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    QString escaped;
    for (const QChar c : compact)
        escaped += c.unicode() < 128 ? QString(c) : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return escaped;
}

} // namespace data
