/*
 * Gives every statement its own short-lived TXQuery and takes the database type from the session
 * bound at the moment of the call.
 */
#include "yearend/sql_steps.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "data/query.h"
#include "platform/exceptions.h"

namespace yearend {

void Run(const QString& sql)
{
    data::TXQuery query;
    query.Execute(sql);
}

bool Opens(const QString& sql)
{
    try {
        data::TXQuery query;
        query.RecSQL(sql);
        // Rows do not matter: a probe ending in Where 1 = 2 gives true.
        return true;
    } catch (const platform::Exception&) {
        return false;
    }
}

QString Scalar(const QString& sql)
{
    data::TXQuery query;
    query.RecSQL(sql);
    return query.Eof() || query.Fields(0).IsNull() ? QString() : query.Fields(0).AsString().trimmed();
}

core::TDataBaseType DatabaseType()
{
    const auto* session = core::CurrentG_V();
    // With no session bound, callers get the SQL Server branch.
    return session ? session->DataBaseType() : core::TDataBaseType::dtMsSQL;
}

bool OnMsSql()
{
    return DatabaseType() == core::TDataBaseType::dtMsSQL;
}

bool OnOracle()
{
    return DatabaseType() == core::TDataBaseType::dtOracle;
}

} // namespace yearend
