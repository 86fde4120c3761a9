#include "transfer/base/sql_fragments.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "data/query.h"
#include "platform/exceptions.h"

#include <QRegularExpression>
#include <algorithm>

namespace transfer {

namespace {

bool OnMsSql()
{
    const auto* session = core::CurrentSession();
    return !session || session->DataBaseType() == core::TDataBaseType::dtMsSQL;
}

} // namespace

QString EqualOrIsNull(const QString& Value)
{
    if (Value.trimmed().isEmpty())
        return QStringLiteral(" is null ");
    return QStringLiteral(" = ") + core::Trnk(Value) + QLatin1Char(' ');
}

QString IsNullExpr(const QString& A, const QString& B)
{
    return (OnMsSql() ? QStringLiteral(" IsNull(") : QStringLiteral(" NVL(")) + A + QStringLiteral(", ") + B +
           QStringLiteral(") ");
}

void InListesiEkle(int Index, const QString& FieldName, const QString& Value, data::TXQuery& Query, int Count)
{
    const bool last = Count == Index + 1;
    if (Index % InListGroupSize == 0) {
        Query.AddSQL(Index % InListBatchSize == 0 ? FieldName + QStringLiteral(" IN (")
                                                  : QStringLiteral("OR ") + FieldName + QStringLiteral(" IN ("));
        Query.AddSQL(core::Trnk(Value));
        if (last)
            Query.AddSQL(QStringLiteral(")"));
        return;
    }
    Query.AddSQL(QStringLiteral(","));
    Query.AddSQL(core::Trnk(Value));
    if (Index % InListGroupSize == InListGroupSize - 1 || last)
        Query.AddSQL(QStringLiteral(")"));
}

void OpenTransacQuery(data::TXQuery& Q)
{
    Q.RecSQL(OnMsSql() ? QStringLiteral("SELECT 'TRANSACTIONFORPALSO' ")
                       : QStringLiteral("SELECT 'TRANSACTIONFORPALSO' FROM DUAL"));
}

QString Sql(const char* Text, std::initializer_list<std::pair<const char*, QString>> Values)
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

} // namespace transfer
