/*
 * Replaces the target company's cost records by the source's, table by table, with SQL that runs
 * wholly on the server. Run first clears all the tables of what the source will deliver and then
 * fills each with one INSERT ... SELECT. The entries of Tables drive both passes: their key
 * decides which records are the same, their amounts which columns are redenominated. The cut-off
 * day belongs to both sides: the target's records of that day go and the source's come in.
 */
#include "transfer/accounts/cost_accounting_transfer.h"

#include "transfer/base/column_list.h"
#include "transfer/base/company_context.h"
#include "transfer/base/redenomination.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"

#include <QStringList>

namespace transfer {

namespace {

const QStringList CostColumns = {"HAMSTUT",   "ISCILIK",   "ENERJI",    "AMORTISMAN", "AMBALAJ",
                                 "YARDSER",   "YEDEKP",    "MALGIDER1", "MALGIDER2",  "MALGIDER3",
                                 "MALFIAT",   "SATIS_TUT", "ORTSFIAT",  "ORTMAL",     "IADETUT",
                                 "YARIMSARF", "ISCILIK2",  "MALGIDER4", "MALGIDER5",  "EXPSATISTUT"};

const QStringList DetailColumns = {
    "ISCORT",         "HAMORT",           "ENERJIORT",       "AMORTORT",         "YARDSERORT",    "YEDEKPORT",
    "YARORT",         "AMBORT",           "DIGER1ORT",       "DIGER2ORT",        "DIGER3ORT",     "DIGER4ORT",
    "DIGER5ORT",      "NAKISCTUT",        "NAKHAMTUT",       "NAKENERTUT",       "NAKAMORTUT",    "NAKYARDSTUT",
    "NAKYEDEKPTUT",   "NAKAMBTUT",        "NAKDIG1TUT",      "NAKDIG2TUT",       "NAKDIG3TUT",    "NAKDIG4TUT",
    "NAKDIG5TUT",     "PALSODUZ",         "NAKISCORT",       "NAKHAMORT",        "NAKENERJIORT",  "NAKAMORTORT",
    "NAKYARDSERORT",  "NAKYEDEKPORT",     "NAKAMBALAJORT",   "NAKDIG1ORT",       "NAKDIG2ORT",    "NAKDIG3ORT",
    "NAKDIG4ORT",     "NAKDIG5ORT",       "PZVDUZORT",       "OAYNAKISCORT",     "OAYNAKHAMORT",  "OAYNAKENERJIORT",
    "OAYNAKAMORTORT", "OAYNAKYARDSERORT", "OAYNAKYEDEKPORT", "OAYNAKAMBALAJORT", "OAYNAKDIG1ORT", "OAYNAKDIG2ORT",
    "OAYNAKDIG3ORT",  "OAYNAKDIG4ORT",    "OAYNAKDIG5ORT"};

const QStringList ConsumptionColumns = {"SARFTUT", "CURSARFTUT"};

struct CostTable {
    const char* name;
    const QStringList* amounts;
    // Whether the amounts have company-currency twins.
    bool twins;
    // Left out of both column lists.
    const char* exclude;
    // What identifies a record, so that one the target holds is not copied again.
    const char* key;
};

// A new entry needs a TARIH column, which both statements compare with the cut-off, and a key
// without spaces after the commas, because SameKey splits on the bare comma.
const CostTable Tables[] = {
    {"MALIYET", &CostColumns, true, "", "SUBE_KODU,ISLETME_KODU,STOK_KODU,TARIH"},
    {"DETMAL", &DetailColumns, true, "", "SUBE_KODU,ISLETME_KODU,STOK_KODU,TARIH"},
    {"MALISARF", &ConsumptionColumns, false, "", "SUBE_KODU,MAMUL_KODU,HAM_KODU,TARIH"},
    {"DETMALSARF", &ConsumptionColumns, false, "INCKEYNO", "SUBE_KODU,MAMUL_KODU,HAM_KODU,TARIH"},
};

// The key columns of a record equal in two tables or aliases.
QString SameKey(const CostTable& table, const QString& a, const QString& b)
{
    QStringList equal;
    // For a key of A,B and the names X and Y this gives X.A = Y.A AND X.B = Y.B. A NULL in a key
    // column equals nothing in SQL, so such records never count as the same.
    for (const QString& column : QString::fromLatin1(table.key).split(QLatin1Char(',')))
        equal << a + QLatin1Char('.') + column + QStringLiteral(" = ") + b + QLatin1Char('.') + column;
    return equal.join(QStringLiteral(" AND "));
}

void Execute(const QString& sql)
{
    data::TXQuery query;
    query.Execute(sql);
}

} // namespace

CostAccountingTransfer::CostAccountingTransfer(const TargetCompany& target, platform::TDateTime cutOff,
                                               Progress progress)
    : target_(target), cutOff_(cutOff), progress_(std::move(progress))
{
}

void CostAccountingTransfer::Run()
{
    const QString cutOff = core::Trnk(core::DBDateStr(cutOff_));
    const auto* session = core::CurrentSession();
    // Without a session the mark stays a null character, which the test below takes as no company
    // currency.
    const QChar currencyAccounting = session ? session->Dovizli_Muhasebe() : QChar();
    const bool companyCurrency = QStringLiteral("IEB").contains(currencyAccounting) && !currencyAccounting.isNull();
    const QString source = core::CrossDBTableName(AktifSirket(false), {});

    // The target's records up to the cut-off go, and so do those that an earlier run copied: a rerun carries the
    // source's records again, corrections included. The target's own later records, which the source lacks, stay.
    for (const auto& table : Tables) {
        const QString name = QLatin1String(table.name);
        // The key comparison uses the target's full table name because the DELETE gives its table
        // no alias. With a cut-off of 31 December, a target record of 5 January goes only if the
        // source has one of the same key, while one of 31 December goes in any case.
        Execute(core::Sql(R"(
            DELETE FROM {target}
            WHERE TARIH <= {cutOff}
               OR EXISTS (SELECT 1 FROM {source} SOURCE WHERE SOURCE.TARIH >= {cutOff} AND {sameKey}))",
                          {{"target", target_.KarsiSirket(name)},
                           {"cutOff", cutOff},
                           {"source", source + name},
                           {"sameKey", SameKey(table, QStringLiteral("SOURCE"), target_.KarsiSirket(name))}}));
    }
    for (const auto& table : Tables) {
        const QString name = QLatin1String(table.name);
        if (progress_)
            progress_(name);
        TYTLColumn amounts;
        for (const QString& column : *table.amounts) {
            // The expression takes the column's place in the SELECT list only. HAMSTUT is read
            // through its redenominating expression, and so is CURHAMSTUT when the table has twins
            // and the company keeps them.
            amounts.AddYTLCol(column, YTLExpression(column, -1));
            if (table.twins && companyCurrency)
                amounts.AddYTLCol(QStringLiteral("CUR") + column, YTLExpression(QStringLiteral("CUR") + column, -1));
        }
        const QString exclude = QLatin1String(table.exclude);
        // The INSERT and SELECT lists match by position, so both must come from the same table
        // name and the same exclusion. Leaving INCKEYNO out of just one of them would shift the
        // columns after it.
        Execute(QStringLiteral(R"(
            INSERT INTO %1 (%2)
            SELECT %3 FROM %4 SOURCE
            WHERE TARIH >= %5
              AND NOT EXISTS (SELECT 1 FROM %1 HELD WHERE %6))")
                    .arg(target_.KarsiSirket(name), KolonListesi(name, exclude, false),
                         KolonListesi(name, exclude, false, {}, &amounts), source + name, cutOff,
                         SameKey(table, QStringLiteral("HELD"), QStringLiteral("SOURCE"))));
    }
}

} // namespace transfer
