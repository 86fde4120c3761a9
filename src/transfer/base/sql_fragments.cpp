/*
 * Builds SQL text that suits the session's database and appends batched IN lists piece by piece to
 * a query the caller owns; the database kind is looked up again at each call.
 */
#include "transfer/base/sql_fragments.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "data/query.h"

namespace transfer {

namespace {

bool OnMsSql()
{
    // Without a session the MS SQL form is chosen.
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

// Indexes must come in ascending order without gaps, since the brackets follow from Index and
// Count alone. With Count 1001, index 0 opens a group, 999 closes it, and 1000 opens the next
// after "OR" and, being last, closes it at once.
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

} // namespace transfer
