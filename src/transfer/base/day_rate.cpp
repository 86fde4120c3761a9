/*
 * Reads one currency's unit and rate for one day by joining DOVIZ and KUR of the system database
 * on SIRA.
 */
#include "transfer/base/day_rate.h"

#include "core/sql_dialect.h"
#include "data/query.h"
#include "forms/exchange_rates.h"

namespace transfer {

std::optional<DayRate> VorelkDayRate(const QString& dateSql, int currency, int conversionKind)
{
    data::TXQuery query;
    query.SetOptions(data::xqoNoDovizConvert, true);
    // The date goes in as given, so it must already be a literal. All columns are selected because
    // the rate column is picked by name afterwards.
    query.SetSQL(QStringLiteral(R"(
        SELECT * FROM %1 VRNDOV, %2 VRNKUR
        WHERE VRNDOV.SIRA = VRNKUR.SIRA AND VRNDOV.TARIH = %3 AND VRNDOV.SIRA = %4)")
                     .arg(core::CrossDBTableName(QStringLiteral("VORELK"), QStringLiteral("DOVIZ")),
                          core::CrossDBTableName(QStringLiteral("VORELK"), QStringLiteral("KUR")), dateSql,
                          QString::number(currency)));
    query.Open();
    if (query.Eof())
        return std::nullopt;
    // Unit and rate are returned undivided: a rate of 5 with a unit of 100 means 0.05 for one.
    return DayRate{query.FieldByName(QStringLiteral("BIRIM")).AsFloat(),
                   query.FieldByName(forms::RateColumn(conversionKind)).AsFloat()};
}

} // namespace transfer
