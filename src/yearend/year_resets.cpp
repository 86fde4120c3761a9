/*
 * Prepares a freshly copied company for its first year by running SQL against the company's own
 * tables and against shared rows in the VORELK database that are keyed by company. Run clears
 * balances and document counters, then carries over the source company's system rows, and last
 * renumbers the cheque and note series when a version check allows it. ConvertPrices stands apart
 * from Run and rescales money columns table by table. Everything is driven by the NewYearCopy
 * behind copy_, whose target_ is dereferenced unchecked and so must be set first. Caught statement
 * failures go to the copy's log and do not end the run, apart from the report-form insert, which
 * fails silently.
 */
#include "yearend/year_resets.h"

#include "yearend/new_year_copy.h"
#include "yearend/sql_steps.h"
#include "yearend/year_emptying.h"
#include "yearend/year_tables.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "data/query.h"
#include "platform/exceptions.h"
#include "platform/text_format.h"
#include "transfer/base/column_list.h"
#include "transfer/base/company_context.h"
#include "transfer/base/redenomination.h"

namespace yearend {

using core::Message;
using core::Module;

namespace {

constexpr Message ResettingTotals{Module::Palso, 532};
constexpr Message ConvertingPrices{Module::Palso, 516};
constexpr Message ConvertingTable{Module::Palso, 517};

const QString ChequeTables[] = {QStringLiteral("TBLBCEKNO"), QStringLiteral("TBLMCEKNO"), QStringLiteral("TBLBSENNO"),
                                QStringLiteral("TBLMSENNO")};

// Qualifies a table with the VORELK database, so these statements reach the shared rows whichever
// company is current. Such rows are told apart only by their company column or key, so every
// statement on them needs a company condition.
QString System(const QString& table)
{
    return core::CrossDBTableName(QStringLiteral("VORELK"), table);
}

} // namespace

void YearResets::Run()
{
    if (copy_.callbacks_.progress)
        copy_.callbacks_.progress(platform::Format(core::MesajGetir(ResettingTotals), {copy_.newCompany_}));
    ResetTotals();
    CarrySystemRows();
    // ResetTotals and CarrySystemRows run on every version; only the renumbering depends on this
    // 9.0.18 check.
    if (core::OnayliSurumKontrol(9, 0, 18, false))
        RenumberChequeSeries();
}

void YearResets::ResetTotals()
{
    // The helper holds nothing but a reference to the copy, so a local one is enough for switching
    // logging triggers.
    YearEmptying emptying(copy_);
    const auto& target = *copy_.target_;
    // One try per statement: a table that refuses its update costs one log line and the remaining
    // resets still run.
    auto attempt = [&](const QString& sql) {
        try {
            ::yearend::Run(sql);
        } catch (const platform::Exception& error) {
            copy_.Log(error.Message());
        }
    };
    // The logging trigger goes off before the update, otherwise clearing every row would itself be
    // recorded. Nothing in this class switches it on again; that is left to
    // YearEmptying::LogTriggersOn.
    emptying.LogTriggerOff(QStringLiteral("CASABIT"));
    attempt(QStringLiteral("UPDATE ") + target.KarsiSirket(QStringLiteral("TBLCASABIT")) +
            QStringLiteral(" SET CM_BORCT = 0, CM_ALACT = 0"));
    emptying.LogTriggerOff(QStringLiteral("BNKHESSABIT"));
    attempt(QStringLiteral("UPDATE ") + target.KarsiSirket(QStringLiteral("TBLBNKHESSABIT")) +
            QStringLiteral(" SET HESBORCTOP = 0, HESALACTOP = 0, HESBORCTOPDOV = 0, HESALACTOPDOV = 0"));
    // A counter of the next key restarts at 1, not 0, because it holds the number to be given out
    // next.
    attempt(QStringLiteral("UPDATE ") + target.KarsiSirket(QStringLiteral("TBLBNKHESTRASIRA")) +
            QStringLiteral(" SET NEXTINCKEYNO=1"));

    // Report-form data follows the company; a failure here is not worth a line.
    try {
        const auto* session = core::CurrentG_V();
        const QString columns =
            transfer::KolonListesi(System(QStringLiteral("RAPFORDATA")), QStringLiteral("SIRANO"), false);
        // The same columns as in the insert list, again without SIRANO, but with SIRKET replaced
        // by the new company's literal. Both lists must come from the same table and leave out the
        // same column, or values would land in the wrong columns.
        const QString values = transfer::KolonListesi(System(QStringLiteral("RAPFORDATA")), QStringLiteral("SIRANO"),
                                                      false, QStringLiteral("SIRKET=") + core::Trnk(copy_.newCompany_));
        ::yearend::Run(QStringLiteral("Insert INTO ") + System(QStringLiteral("RAPFORDATA")) + QLatin1Char('(') +
                       columns + QStringLiteral(") SELECT ") + values + QStringLiteral(" FROM ") +
                       System(QStringLiteral("RAPFORDATA")) + QStringLiteral(" WHERE PRGNO=") +
                       QString::number(session ? session->VorelkPrgId() : 0) + QStringLiteral(" AND SIRKET = ") +
                       core::Trnk(copy_.source_));
    } catch (const platform::Exception&) {
    }

    emptying.LogTriggerOff(QStringLiteral("EFATUNO"));
    try {
        // The series are collected first and the query is closed at the end of its block, so no
        // cursor is open on the table while it is updated.
        std::vector<QString> series;
        {
            data::TXQuery query;
            query.RecSQL(QStringLiteral("SELECT SERI,NUMARA FROM  TBLEFATUNO"));
            for (query.First(); !query.Eof(); query.Next())
                series.push_back(query.Fields(0).AsString());
        }
        // Each series restarts at its first number: series ABC gets ABC000000000001, the series
        // followed by twelve digits. The try encloses the whole loop, so one failure leaves the
        // series after it as they were.
        for (const QString& seri : series)
            ::yearend::Run(QStringLiteral("UPDATE ") + target.KarsiSirket(QStringLiteral("TBLEFATUNO")) +
                           QStringLiteral(" SET NUMARA=") + core::Trnk(seri + QStringLiteral("000000000001")) +
                           QStringLiteral(" WHERE SERI=") + core::Trnk(seri));
    } catch (const platform::Exception& error) {
        copy_.Log(QStringLiteral("EFATUNO (") + error.Message() + QLatin1Char(')'));
    }
}

void YearResets::CarrySystemRows()
{
    const QString& newCompany = copy_.newCompany_;
    const QString& source = copy_.source_;
    // Takes a label because several tables are handled here and the database message alone may not
    // tell which one failed.
    auto attempt = [&](const QString& label, const QString& sql) {
        try {
            ::yearend::Run(sql);
        } catch (const platform::Exception& error) {
            copy_.Log(label + QStringLiteral(" (") + error.Message() + QLatin1Char(')'));
        }
    };
    const QString signatures = System(QStringLiteral("TBLEIMZAREG"));
    if (copy_.operation_ == HazirlikOpr::PalsoSirket) {
        // The live company keeps its own rows; the backup company never got any to give.
        attempt(QStringLiteral("TBLEIMZAREG"), QStringLiteral("UPDATE ") + signatures +
                                                   QStringLiteral(" SET INTEGRATOR_OLDDATA = ") + core::Trnk(source) +
                                                   QStringLiteral(" WHERE SIRKET = ") + core::Trnk(newCompany));
        // Leaving here also skips the e-mail headings and the desktop layouts, so in this
        // operation only the signature rows are touched.
        return;
    }
    // Identity columns are the system database's own numbering and are not copied.
    auto copyRows = [&](const QString& label, const QString& table, const QString& renames) {
        // Deleting the new company's rows first lets the copy be repeated without doubling them.
        attempt(label,
                QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE SIRKET = ") + core::Trnk(newCompany));
        attempt(label, QStringLiteral("Insert INTO ") + table + QLatin1Char('(') +
                           transfer::KolonListesi(table, QStringLiteral("INCKEYNO"), false) +
                           QStringLiteral(") SELECT ") +
                           transfer::KolonListesi(table, QStringLiteral("INCKEYNO"), false, renames) +
                           QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE SIRKET = ") + core::Trnk(source));
    };
    // Renames are column=expression pairs separated by a line break. The copied row belongs to the
    // new company, while INTEGRATOR_OLDDATA keeps the name of the company it came from.
    copyRows(QStringLiteral("TBLEIMZAREG"), signatures,
             QStringLiteral("SIRKET=") + core::Trnk(newCompany) + QStringLiteral("\nINTEGRATOR_OLDDATA=") +
                 core::Trnk(source));
    copyRows(QStringLiteral("EMAILBASLIK"), System(QStringLiteral("EMAILBASLIK")),
             QStringLiteral("SIRKET=") + core::Trnk(newCompany));

    const QString registry = System(QStringLiteral("VORELKREGISTRY"));
    // An underscore in LIKE matches any character, so both are escaped with an asterisk. Company
    // ABC gives %*_ABC*_%, which finds X_ABC_Y but not X1ABC2Y.
    auto layoutKey = [](const QString& company) {
        return core::Trnk(QStringLiteral("%*_") + company + QStringLiteral("*_%")) + QStringLiteral(" ESCAPE ") +
               core::Trnk(QStringLiteral("*"));
    };
    attempt(QStringLiteral("VORELKREGISTRY"), QStringLiteral("DELETE FROM ") + registry +
                                                  QStringLiteral(" WHERE REGNAME = ") +
                                                  core::Trnk(QStringLiteral("DESKTOP_LAYOUT")) +
                                                  QStringLiteral(" AND REGKEY LIKE ") + layoutKey(newCompany));
    // The key is rewritten with the same underscores around the name: from OLD to NEW, X_OLD_Y
    // becomes X_NEW_Y, while a bare OLD elsewhere in the key stays.
    attempt(QStringLiteral("VORELKREGISTRY"),
            QStringLiteral("Insert INTO ") + registry +
                QStringLiteral("(REGKEY,REGNAME,REGSTRVAL,REGNUMBERVAL,REGBLOBVAL) SELECT REPLACE(REGKEY,") +
                core::Trnk(QLatin1Char('_') + source + QLatin1Char('_')) + QLatin1Char(',') +
                core::Trnk(QLatin1Char('_') + newCompany + QLatin1Char('_')) +
                QStringLiteral(") REGKEY,REGNAME,REGSTRVAL,REGNUMBERVAL,REGBLOBVAL FROM ") + registry +
                QStringLiteral(" WHERE REGNAME = ") + core::Trnk(QStringLiteral("DESKTOP_LAYOUT")) +
                QStringLiteral(" AND REGKEY LIKE ") + layoutKey(source));
}

void YearResets::RenumberChequeSeries()
{
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT SIRKETYILI FROM ") + System(QStringLiteral("SIRKETLER30")) +
                 QStringLiteral(" WHERE SIRKET = ") + core::Trnk(copy_.newCompany_));
    // The last two digits of a four-digit year: 2024 gives 24. Trimming comes first because
    // padding in front would shift the cut.
    const QString yy = query.Eof() ? QString() : query.Fields(0).AsString().trimmed().mid(2, 2);
    const QString concat = OnMsSql() ? QStringLiteral("+") : QStringLiteral("||");
    const QString substring = OnMsSql() ? QStringLiteral("SUBSTRING") : QStringLiteral("SUBSTR");
    // Builds series + year + twelve characters from the fourth on. With series A and year 24,
    // A23000000000057 becomes A24000000000057: the old year in positions two and three is replaced
    // and the running number stays.
    auto renumbered = [&](const QString& column) {
        return column + QStringLiteral("=SERI") + concat + core::Trnk(yy) + concat + substring + QLatin1Char('(') +
               column + QStringLiteral(",4,12)");
    };
    for (const QString& table : ChequeTables) {
        try {
            ::yearend::Run(QStringLiteral("UPDATE ") + copy_.target_->KarsiSirket(table) + QStringLiteral(" SET ") +
                           renumbered(QStringLiteral("SIRA_NO")) + QLatin1Char(',') +
                           renumbered(QStringLiteral("ALB_NO")) + QLatin1Char(',') +
                           renumbered(QStringLiteral("VERB_NO")));
        } catch (const platform::Exception& error) {
            copy_.Log(QStringLiteral("CEKSENNO (") + error.Message() + QLatin1Char(')'));
            // The first failure ends the renumbering; tables earlier in ChequeTables keep their
            // new numbers and later ones are not tried.
            return;
        }
    }
}

// Rescales amounts in place and keeps no mark of having done so, so it must run only once for a
// new company; a second run would convert converted values.
void YearResets::ConvertPrices()
{
    const auto& target = *copy_.target_;
    // The qualified TBL prefix is built once, and bare names such as STOKFIAT are appended to it.
    // LogTriggerOff takes the bare name, without the prefix.
    const QString prefix = target.KarsiSirket(QStringLiteral("TBL"));
    const auto* session = core::CurrentG_V();
    // Used only in the progress text; the conversion itself does not depend on it.
    const QString currency = session ? session->TamSayiParaBr() : QString();
    YearEmptying emptying(copy_);
    auto progress = copy_.callbacks_.progress;
    if (progress)
        progress(platform::Format(core::MesajGetir(ConvertingPrices), {copy_.newCompany_}));
    // Opens, shows and unlocks a table; false when the new company has none.
    auto prepare = [&](const QString& name) {
        const QString table = prefix + name;
        if (progress)
            progress(platform::Format(core::MesajGetir(ConvertingTable), {table, currency}));
        // The condition is never true, so this tests that the table can be opened without reading
        // a row. It comes before the trigger switch, so a missing table is passed over with no log
        // line.
        if (!Opens(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1 = 2")))
            return false;
        emptying.LogTriggerOff(name);
        return true;
    };
    auto attempt = [&](const QString& label, const QString& sql) {
        try {
            ::yearend::Run(sql);
        } catch (const platform::Exception& error) {
            copy_.Log(label + QStringLiteral(" (") + error.Message() + QLatin1Char(')'));
        }
    };
    for (const auto& table : transfer::YTLTablolar()) {
        const QString name = table.Name.toUpper();
        if (prepare(name))
            attempt(prefix + name, transfer::YTLTableStatement(table, prefix));
    }
    // Sales and purchase prices may be converted differently, so each option is handed to
    // YTLExpression for its own columns.
    const short sales = copy_.options_.satisYuv;
    const short purchases = copy_.options_.alisYuv;
    auto Y = [](const QString& column, short kind) { return transfer::YTLExpression(column, kind); };
    // One update per side, S with the sales option and A with the purchase option. The sides share
    // no rows, so no price is converted twice. Rows with a non-zero FIYATDOVIZTIPI are priced in
    // another currency and stay as they are; a null counts as zero.
    if (prepare(QStringLiteral("STOKFIAT"))) {
        for (const auto& [kind, side] :
             {std::pair{sales, QStringLiteral("S")}, std::pair{purchases, QStringLiteral("A")}})
            attempt(prefix + QStringLiteral("STOKFIAT"),
                    QStringLiteral("UPDATE ") + prefix + QStringLiteral("STOKFIAT SET FIYAT1=") +
                        Y(QStringLiteral("FIYAT1"), kind) + QStringLiteral(",FIYAT2=") +
                        Y(QStringLiteral("FIYAT2"), kind) + QStringLiteral(",FIYAT3=") +
                        Y(QStringLiteral("FIYAT3"), kind) + QStringLiteral(",FIYAT4=") +
                        Y(QStringLiteral("FIYAT4"), kind) + QStringLiteral("\nWHERE ") + core::DBNull() +
                        QStringLiteral("(FIYATDOVIZTIPI,0)=0 AND A_S=") + core::Trnk(side));
    }
    // Sales and purchase prices sit in one row here, so a single update sets all nine columns,
    // each with its own kind. NAKLIYET_TUT follows neither option and uses the fixed kind 0.
    if (prepare(QStringLiteral("STSABIT"))) {
        QStringList items;
        for (int i = 1; i <= 4; ++i)
            items << QStringLiteral("SATIS_FIAT%1=").arg(i) + Y(QStringLiteral("SATIS_FIAT%1").arg(i), sales);
        items << QStringLiteral("NAKLIYET_TUT=") + Y(QStringLiteral("NAKLIYET_TUT"), 0);
        for (int i = 1; i <= 4; ++i)
            items << QStringLiteral("ALIS_FIAT%1=").arg(i) + Y(QStringLiteral("ALIS_FIAT%1").arg(i), purchases);
        attempt(prefix + QStringLiteral("STSABIT"),
                QStringLiteral("UPDATE ") + prefix + QStringLiteral("STSABIT SET ") + items.join(QLatin1Char(',')));
    }
    // F_YEDEK1 is treated by size. In the ordinary case a value below 100 is divided by 100000, so
    // 50 becomes 0.0005, and from 100 up the usual expression applies. When AzerbaycanEskiYil
    // holds, values below 0.001 are kept unchanged instead.
    if (prepare(QStringLiteral("STSABITEK"))) {
        // 0.001 written as such: (1/1000) is an integer division, 0, on SQL Server.
        const QString small = transfer::AzerbaycanEskiYil()
                                  ? QStringLiteral("F_YEDEK1=(CASE WHEN F_YEDEK1<0.001 THEN F_YEDEK1 ELSE ") +
                                        Y(QStringLiteral("F_YEDEK1"), 0) + QStringLiteral(" END)")
                                  : QStringLiteral("F_YEDEK1=(CASE WHEN F_YEDEK1<100 THEN F_YEDEK1/100000 ELSE ") +
                                        Y(QStringLiteral("F_YEDEK1"), 0) + QStringLiteral(" END)");
        attempt(prefix + QStringLiteral("STSABITEK"),
                QStringLiteral("UPDATE ") + prefix + QStringLiteral("STSABITEK SET BIRIM_MALIYET=") +
                    Y(QStringLiteral("BIRIM_MALIYET"), -1) + QStringLiteral(",SON_SATAL_FIAT=") +
                    Y(QStringLiteral("SON_SATAL_FIAT"), 0) + QLatin1Char(',') + small);
    }
    // Only design fields with no decimals set, null or 0, get two; a count already chosen, such as
    // 3, is kept.
    if (copy_.options_.ytlDizayn) {
        QStringList numbers;
        for (const int field : TwoDecimalDesignFields())
            numbers << QString::number(field);
        attempt(prefix + QStringLiteral("DIZAYNKALEM"),
                QStringLiteral(" UPDATE ") + prefix +
                    QStringLiteral("DIZAYNKALEM SET ONDALIK=2 WHERE (ONDALIK IS NULL "
                                   "OR ONDALIK=0) AND ALANNO IN  ( ") +
                    numbers.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
}

} // namespace yearend
