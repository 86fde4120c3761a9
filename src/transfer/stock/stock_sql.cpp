/*
 * Wraps an SQL expression in a conversion to text, choosing the form by the current session's
 * database; with no session the SQL Server form is used.
 */
#include "transfer/stock/stock_sql.h"

#include "core/session.h"
#include "core/session_binding.h"

namespace transfer::stock {

namespace {

bool OnSqlServer()
{
    const core::TBasisClass* session = core::CurrentSession();
    return !session || session->DataBaseType() == core::TDataBaseType::dtMsSQL;
}

} // namespace

QString DBCastStr(const QString& Ifade)
{
    if (OnSqlServer())
        return QStringLiteral("CAST(") + Ifade + QStringLiteral(" AS VARCHAR(10))");
    return QStringLiteral("DBCAST(") + Ifade + QStringLiteral(")");
}

} // namespace transfer::stock
