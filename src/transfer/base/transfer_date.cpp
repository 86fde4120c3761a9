#include "transfer/base/transfer_date.h"

#include "transfer/base/company_context.h"

#include "core/localization.h"
#include "data/query.h"
#include "data/query_cache.h"
#include "erp/data_shortcuts.h"
#include "platform/date_text.h"

namespace transfer {

QString PalsoTarihi()
{
    using core::LocalizationConvert;
    const QString year = QString::number(PalsoYilOku());
    platform::TDateTime date = LocalizationConvert::GetLastDayDateOfYear(
        LocalizationConvert::EnCodeToLocalDate(year, QStringLiteral("1"), QStringLiteral("1")));
    QString month;
    if (auto* parameters = erp::GetCachedPrmQuery(data::PRM_MUHASEBE, nullptr, false, -1))
        month = parameters->FieldByName(QStringLiteral("BASAY")).AsString();
    if (month.isEmpty() || month == QLatin1String("0"))
        month = QStringLiteral("1");
    if (month != QLatin1String("1"))
        date = LocalizationConvert::EnCodeToLocalDate(year, month, QStringLiteral("1")).AddDays(-1);
    return platform::DateTimeToStr(date);
}

} // namespace transfer
