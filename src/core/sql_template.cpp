#include "core/sql_template.h"

#include "platform/exceptions.h"

#include <QRegularExpression>
#include <algorithm>

namespace core {

QString Sql(const char* Text, std::initializer_list<std::pair<const char*, QString>> Values)
{
    return Sql(Text, std::span(Values.begin(), Values.size()));
}

QString Sql(const char* Text, std::span<const std::pair<const char*, QString>> Values)
{
    // One pass over the template, so that a value holding braces is never read as a placeholder.
    static const QRegularExpression Placeholder(QStringLiteral("\\{([A-Za-z][A-Za-z0-9_]*)\\}"));
    const QString text = QString::fromUtf8(Text);
    QString result;
    qsizetype from = 0;
    for (auto it = Placeholder.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        const auto value = std::find_if(Values.begin(), Values.end(), [&](const auto& pair) {
            return match.captured(1) == QLatin1String(pair.first);
        });
        if (value == Values.end())
            throw platform::Exception(QStringLiteral("No value for ") + match.captured(0));
        result += QStringView(text).mid(from, match.capturedStart() - from);
        result += value->second;
        from = match.capturedEnd();
    }
    result += QStringView(text).mid(from);
    return result;
}

} // namespace core
