#include "transfer/stock/stock_sql.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "platform/exceptions.h"

namespace transfer::stock {

namespace {

bool OnSqlServer()
{
    const core::TBasisClass* session = core::CurrentSession();
    return !session || session->DataBaseType() == core::TDataBaseType::dtMsSQL;
}

} // namespace

QString BasTarKosul(platform::TDateTime Tarih)
{
    // A date that cannot be written, beyond the calendar, limits nothing: every row from the empty date on counts.
    QString date = core::DBDateStr(platform::TDateTime::ServerEmpty());
    try {
        const QDate day = Tarih.ToQDate();
        if (day.isValid() && platform::TDateTime::IsValidDate(day.year(), day.month(), day.day()))
            date = core::DBDateStr(Tarih);
    } catch (const platform::Exception&) {
    }
    return QStringLiteral(" AND (BASTAR <= ") + core::Trnk(date) + QStringLiteral(") ");
}

QString BasTarSiralama(const QString& Alanlar)
{
    if (Alanlar.isEmpty())
        return QStringLiteral(" ORDER BY BASTAR DESC ");
    return QStringLiteral(" ORDER BY ") + Alanlar + QStringLiteral(",BASTAR DESC ");
}

QString DBCastStr(const QString& Ifade)
{
    if (OnSqlServer())
        return QStringLiteral("CAST(") + Ifade + QStringLiteral(" AS VARCHAR(10))");
    return QStringLiteral("DBCAST(") + Ifade + QStringLiteral(")");
}

} // namespace transfer::stock
