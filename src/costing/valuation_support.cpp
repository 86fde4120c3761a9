/*
 * Supplies the session, literal and statement helpers that valuation SQL is built from; the
 * session is looked up for the calling thread on each call, so the dialect check fails with its
 * exception when the thread has none.
 */
#include "costing/valuation_support.h"

#include "core/sql_dialect.h"
#include "data/query.h"
#include "data/query_text.h"
#include "erp/erp_session.h"
#include "platform/exceptions.h"

#include <QStringList>
#include <cmath>

namespace costing {

erp::TG_VClass& ValuationSession()
{
    erp::TG_VClass* session = erp::CurrentGV();
    if (!session)
        throw platform::Exception(QStringLiteral("The thread has no ERP session"));
    return *session;
}

bool OnOracle()
{
    return ValuationSession().DataBaseType() == core::TDataBaseType::dtOracle;
}

QString QuotedDate(platform::TDateTime date)
{
    return core::Trnk(core::DBDateStr(date));
}

QString QuotedFlag(bool on)
{
    return on ? QStringLiteral("'E'") : QStringLiteral("'H'");
}

QString QuotedSetting(QChar setting)
{
    return core::Trnk(setting.isNull() ? QString() : QString(setting));
}

bool CurrencyAccountingFOrI(QChar setting)
{
    return setting == QLatin1Char('F') || setting == QLatin1Char('I');
}

bool OpenWithNoLock(data::TXQuery& query, const QStringList& lines)
{
    return query.RecSQL(data::SQLWithNoLock(lines.join(QLatin1Char('\n'))));
}

int WholeDays(double days)
{
    // Truncation drops the fraction on both sides of zero: 2.9 gives 2 and -2.9 gives -2, where
    // flooring would give -3.
    return static_cast<int>(std::trunc(days));
}

} // namespace costing
