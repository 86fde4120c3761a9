/*
 * Looks up currency rates with short-lived queries, and adds two helpers that read no table: one
 * builds an SQL expression, the other keeps a running average. A rate takes two reads, the
 * currency's unit from KUR and then a dated row from DOVIZ. The form session's conversion kind
 * picks the column of that row, and the result is its value divided by the unit.
 */
#include "forms/exchange_rates.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "data/query.h"
#include "forms/form_session.h"

#include <cmath>

namespace forms {

namespace {

// The position is the conversion kind less one: kind 3 reads EFF_ALIS. Reordering the names would
// change which rate is read.
const char* const RateColumns[] = {"DOV_ALIS", "DOV_SATIS", "EFF_ALIS", "EFF_SATIS"};

} // namespace

QString RateColumn(int conversionKind)
{
    return QLatin1String(conversionKind >= 1 && conversionKind <= 4 ? RateColumns[conversionKind - 1] : RateColumns[0]);
}

double KurBul(std::int16_t DovizTipi, platform::TDateTime Tarih)
{
    return KurBul(DovizTipi, false, Tarih);
}

double KurBul(std::int16_t DovizTipi, bool TamTarih, platform::TDateTime Tarih)
{
    data::TXQuery unitQuery;
    unitQuery.SetSQL(QStringLiteral("SELECT ISIM,BIRIM FROM KUR WHERE SIRA = #0"));
    unitQuery.SetParams(0, QString::number(DovizTipi));
    unitQuery.Open();
    qint64 unit = unitQuery.Eof() ? 0 : unitQuery.FieldByName(QStringLiteral("BIRIM")).AsInteger();
    // An unknown currency and a stored unit of 0 both count as 1, which keeps the division below
    // defined. A rate of 25 for a unit of 100 gives 0.25.
    if (unit == 0)
        unit = 1;

    const QString first = QStringLiteral("SELECT * FROM DOVIZ WHERE (SIRA = %1) AND").arg(DovizTipi);
    const QString date = core::Trnk(core::DBDateStr(Tarih));
    data::TXQuery rateQuery;
    const auto statement = [&](const QString& condition, const QString& order) {
        return first + QLatin1Char('\n') + condition + date + QStringLiteral(")\n") + order;
    };
    // Only the first row is read, so the descending order is what makes it the latest day up to
    // the date.
    rateQuery.SetSQL(statement(TamTarih ? QStringLiteral("(TARIH = ") : QStringLiteral("(TARIH <= "),
                               QStringLiteral("ORDER BY TARIH DESC")));
    rateQuery.Open();
    if (rateQuery.Eof() && !TamTarih) {
        // Before the first stored rate the first later one stands in.
        rateQuery.Close();
        rateQuery.SetSQL(statement(QStringLiteral("(TARIH > "), QStringLiteral("ORDER BY TARIH")));
        rateQuery.Open();
    }
    if (rateQuery.Eof())
        return 0;
    const QString column = RateColumn(CurrentFormSession().CurrencyConversion());
    return rateQuery.FieldByName(column).AsFloat() / static_cast<double>(unit);
}

QString IsNullSQL(const QString& Ifade, const QString& VarsayilanDeger)
{
    const core::TBasisClass* session = core::CurrentSession();
    // Without a session the SQL Server form is built.
    const bool sqlServer = !session || session->DataBaseType() == core::TDataBaseType::dtMsSQL;
    return (sqlServer ? QStringLiteral(" ISNULL(") : QStringLiteral(" NVL(")) + Ifade + QLatin1Char(',') +
           core::Trnk(VarsayilanDeger) + QStringLiteral(") ");
}

std::int32_t OrtalamaVadeHesapla(double& TutarGun, double& ToplamTutar, std::int32_t Gun, double Tutar)
{
    // Both totals belong to the caller and carry over between calls, so they start at 0 for a new
    // average. 100 at 10 days and then 300 at 20 days give 7000 / 400 = 17.5, returned as 18.
    ToplamTutar += Tutar;
    TutarGun += Gun * Tutar;
    if (ToplamTutar == 0)
        return 0;
    return static_cast<std::int32_t>(std::trunc(TutarGun / ToplamTutar + 0.5));
}

} // namespace forms
