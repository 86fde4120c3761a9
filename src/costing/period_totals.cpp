/*
 * Adds up one stock's movements over a period with a series of SUM statements, the raw figures for
 * average costs. One statement gives the quantity balance; the others come from a fixed table
 * whose entries hold their own SQL pieces, a target in the record and a sign. They share one
 * condition for stock, period and branches. Currency mode widens some statements by a second
 * column and, under setting 'I', runs further ones. As results are only added, the totals do not
 * depend on the order of the statements.
 */
#include "costing/period_totals.h"

#include "core/field_types.h"
#include "core/sql_dialect.h"
#include "costing/cost_record.h"
#include "costing/movement_table.h"
#include "costing/valuation_support.h"
#include "data/query.h"
#include "erp/erp_session.h"

#include <QStringList>

namespace costing {

namespace {

// Where a sum goes in the record, and with which sign.
enum class Target { EntryQuantity, Amount, CurrencyAmount };

// When a statement runs: always, or only in currency mode under currency-accounting setting 'I'.
enum class When { Always, CurrencyI };

// One entry of the table of sums. Its select ends in FROM, because the table name and WHERE are
// appended when the statement is built.
struct PeriodSum {
    When when;
    const char* select;
    // The select in currency mode (a second column with the company-currency amount), or null for the same.
    const char* currencySelect;
    // The select on Oracle, where it differs, or null.
    const char* oracleSelect;
    // Follows the shared condition, so it must start with AND. A bracket may open in one line and
    // close in a later one, which makes the order of the lines matter.
    QStringList conditions;
    // The line added in currency mode, or null.
    const char* currencyCondition;
    Target target;
    double sign;
};

// Used for both an amount and a quantity, so the same rows are taken off both. The bracket around
// the two types keeps the OR from reaching past the stock and period conditions.
const QStringList ReturnLines = {QStringLiteral("AND (STHAR_GCKOD='C')"), QStringLiteral("AND ((STHAR_HTUR='L')"),
                                 QStringLiteral("OR (STHAR_HTUR='M'))")};

// Must equal the number of entries in the table: a larger number would leave entries with a null
// select that the loop would still try to run.
constexpr int SumCount = 8;

// The sums after the quantity balance, in the order they are asked.
const PeriodSum& Sum(int index)
{
    // With 10 units in at 5, 2 units of type 'L' in at a STHAR_IAF of 4 and 3 units of type 'L'
    // out at 5, the entry quantity is 10 + 2 - 3 = 9 and the amount 50 + 8 - 15 = 43. Entries of
    // type 'L' or 'M' with a STHAR_IAF up to one millionth count in neither, so quantity and
    // amount cover the same rows. Type 'E' adds its STHAR_NF as an amount without any quantity.
    static const PeriodSum sums[SumCount] = {
        {When::Always,
         "SELECT SUM(STHAR_GCMIK) FROM ",
         nullptr,
         nullptr,
         {QStringLiteral("AND (STHAR_HTUR<>'E')"), QStringLiteral("AND (STHAR_GCKOD='G')"),
          QStringLiteral("AND (((STHAR_HTUR<>'L')"), QStringLiteral("AND (STHAR_HTUR<>'M'))"),
          QStringLiteral("OR (STHAR_IAF>(1/1000000.0)))")},
         "AND (STHAR_NF>=0)",
         Target::EntryQuantity,
         1},
        {When::Always,
         "SELECT SUM(STHAR_GCMIK*STHAR_NF) FROM ",
         "SELECT SUM(STHAR_GCMIK*STHAR_NF),SUM(STHAR_GCMIK*FIRMA_DOVTUT) FROM ",
         nullptr,
         {QStringLiteral("AND (STHAR_GCKOD='G')"), QStringLiteral("AND (STHAR_HTUR<>'E')"),
          QStringLiteral("AND (STHAR_HTUR<>'L')"), QStringLiteral("AND (STHAR_HTUR<>'M')")},
         "AND (STHAR_NF>=0)",
         Target::Amount,
         1},
        {When::Always,
         "SELECT SUM(STHAR_GCMIK*STHAR_IAF) FROM ",
         "SELECT SUM(STHAR_GCMIK*STHAR_IAF),SUM(STHAR_GCMIK*FIRMA_DOVMAL) FROM ",
         nullptr,
         {QStringLiteral("AND STHAR_GCKOD='G'"), QStringLiteral("AND STHAR_IAF>(1/1000000.0)"),
          QStringLiteral("AND (STHAR_HTUR='L'"), QStringLiteral("OR STHAR_HTUR='M')")},
         "AND STHAR_NF>=0",
         Target::Amount,
         1},
        {When::Always, "SELECT SUM(STHAR_GCMIK*STHAR_NF) FROM ",
         "SELECT SUM(STHAR_GCMIK*STHAR_NF),SUM(STHAR_GCMIK*FIRMA_DOVTUT) FROM ", nullptr, ReturnLines, nullptr,
         Target::Amount, -1},
        {When::Always, "SELECT SUM(STHAR_GCMIK) FROM ", nullptr, nullptr, ReturnLines, nullptr, Target::EntryQuantity,
         -1},
        {When::Always,
         "SELECT SUM(STHAR_NF) FROM ",
         "SELECT SUM(STHAR_NF),SUM(FIRMA_DOVTUT) FROM ",
         nullptr,
         {QStringLiteral("AND (STHAR_HTUR='E')"), QStringLiteral("AND (STHAR_NF <> 0)")},
         nullptr,
         Target::Amount,
         1},
        {When::CurrencyI,
         "SELECT SUM(CASE STHAR_GCKOD WHEN 'G' THEN FIRMA_DOVTUT ELSE -1 * FIRMA_DOVMAL END) FROM ",
         nullptr,
         "SELECT SUM(DECODE(STHAR_GCKOD,'G',FIRMA_DOVTUT,-1*FIRMA_DOVMAL)) FROM ",
         {QStringLiteral("AND STHAR_NF = 0"), QStringLiteral("AND STHAR_HTUR='E'"),
          QStringLiteral("AND STHAR_ACIKLAMA = 'DEGERLEME'")},
         nullptr,
         Target::CurrencyAmount,
         1},
        {When::CurrencyI,
         "SELECT SUM(CASE STHAR_GCKOD WHEN 'G' THEN FIRMA_DOVMAL ELSE -1 * FIRMA_DOVTUT END) FROM ",
         nullptr,
         "SELECT SUM(DECODE(STHAR_GCKOD,'G',FIRMA_DOVMAL,-1*FIRMA_DOVTUT)) FROM ",
         {QStringLiteral("AND STHAR_NF = 0"), QStringLiteral("AND STHAR_HTUR='E'"),
          QStringLiteral("AND STHAR_ACIKLAMA = 'IADE DEGERLEME'")},
         nullptr,
         Target::CurrencyAmount,
         1},
    };
    return sums[index];
}

// The condition that every sum shares: the stock, the period and the branches.
QString CommonCondition(const QString& code, platform::TDateTime from, platform::TDateTime to, bool currencyMode,
                        bool allBranches)
{
    // Starts without AND because it comes straight after WHERE. BETWEEN includes both end dates.
    QString condition = QStringLiteral("(STOK_KODU=") + core::Trnk(code) + QStringLiteral(" ) ") +
                        QStringLiteral(" AND (STHAR_TARIH BETWEEN ") + QuotedDate(from) + QStringLiteral(" AND ") +
                        QuotedDate(to) + QStringLiteral(")");
    // Spanning all branches drops every 'B' movement and sets no branch filter. Outside currency
    // mode allBranches has no effect.
    if (currencyMode && allBranches)
        return condition + QStringLiteral(" AND (STHAR_HTUR<>'B')");
    // Within the session's own filter a 'B' movement is dropped only when C_YEDEK6 is 'D'. The
    // column goes through DBIsNullExpr because a bare NULL compared with 'D' would make the Not
    // unknown and lose the row.
    return condition + QStringLiteral(" AND ") + ValuationSession().WhereXValue() +
           QStringLiteral(" AND (Not ( (STHAR_HTUR = 'B') AND (") +
           core::DBIsNullExpr(QStringLiteral("C_YEDEK6"), core::TFieldType::ftString) + QStringLiteral(" = 'D') ) )");
}

} // namespace

void DonemToplamlari(int Tablo, const QString& StokKodu, platform::TDateTime BasTar, platform::TDateTime BitTar,
                     TMaliyetKaydi& Kayit, bool DovizModu, bool SubeDahil)
{
    const QString head = MovementTableName(Tablo) + QStringLiteral(" WHERE");
    const QString common = CommonCondition(StokKodu, BasTar, BitTar, DovizModu, SubeDahil);
    data::TXQuery query;

    // The quantity balance: entries add, every other code subtracts.
    if (OpenWithNoLock(query, {QStringLiteral("SELECT STHAR_GCKOD,SUM(STHAR_GCMIK) FROM ") + head, common,
                               QStringLiteral("AND (STHAR_HTUR<>'E')"), QStringLiteral("GROUP BY STHAR_GCKOD")}))
        for (; !query.Eof(); query.Next()) {
            const double quantity = query.Fields(1).AsFloat();
            // Grouping gives one row per code: 12 under 'G' and 5 under 'C' change the balance by
            // 7.
            Kayit.Miktar += query.Fields(0).AsString() == QLatin1String("G") ? quantity : -quantity;
        }

    const bool currencyI = DovizModu && ValuationSession().Dovizli_Muhasebe() == QLatin1Char('I');
    const bool oracle = OnOracle();
    for (int index = 0; index < SumCount; ++index) {
        const PeriodSum& sum = Sum(index);
        // These entries take type 'E' rows with a STHAR_NF of 0, while the amount sum for that
        // type takes the others, so no row is counted by both.
        if (sum.when == When::CurrencyI && !currencyI)
            continue;
        // The Oracle text wins over the currency text. No entry has both; one that did would lose
        // its second column on Oracle.
        const char* select = oracle && sum.oracleSelect        ? sum.oracleSelect
                             : DovizModu && sum.currencySelect ? sum.currencySelect
                                                               : sum.select;
        QStringList lines{QLatin1String(select) + head, common};
        lines += sum.conditions;
        // Entries with a negative STHAR_NF therefore count outside currency mode only.
        if (DovizModu && sum.currencyCondition)
            lines << QLatin1String(sum.currencyCondition);
        if (!OpenWithNoLock(query, lines))
            continue;
        const double value = sum.sign * query.Fields(0).AsFloat();
        switch (sum.target) {
        case Target::EntryQuantity: Kayit.GirisMiktari += value; break;
        case Target::Amount:
            Kayit.Tutar += value;
            // The second column takes the same sign as the first, so outgoing returns lower both
            // amounts.
            if (DovizModu && query.FieldCount() > 1)
                Kayit.DovizTutar += sum.sign * query.Fields(1).AsFloat();
            break;
        case Target::CurrencyAmount: Kayit.DovizTutar += value; break;
        }
    }
}

} // namespace costing
