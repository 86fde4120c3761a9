#include "costing/start_dates.h"

#include "core/sql_dialect.h"
#include "platform/exceptions.h"

#include <QDate>

namespace costing {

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

} // namespace costing
