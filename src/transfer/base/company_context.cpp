/*
 * Answers questions about the current company from the session bound to the thread, the company
 * list in VORELK and the program parameters. Lookups in the company list use the upper-cased
 * company name as key and turn a missing row into an empty text or 0, whereas a missing session
 * raises an exception. The redenomination switch is separate state, independent of session and
 * database.
 */
#include "transfer/base/company_context.h"

#include "transfer/base/ascii_upper.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "erp/erp_session.h"
#include "platform/exceptions.h"

namespace transfer {

namespace {

// One value for the whole process, not one per session or thread: setting it changes what every
// later reader gets.
bool redenominationOn = false;

core::TBasisClass& Session()
{
    auto* session = core::CurrentSession();
    if (!session)
        throw platform::Exception(QStringLiteral("No session is bound to this thread."));
    return *session;
}

erp::TG_VClass& ErpSession()
{
    auto* session = erp::CurrentGV();
    if (!session)
        throw platform::Exception(QStringLiteral("No ERP session is bound to this thread."));
    return *session;
}

// The first column of the current company's row of the company list.
data::TXQuery& ReadCompanyColumn(data::TXQuery& query, const QString& column)
{
    // The column goes into the text unquoted, so it must be a plain column name; the company name
    // is quoted by Trnk. Returning the query lets callers test and read it in one expression.
    query.RecSQL(QStringLiteral("SELECT %1 FROM %2 WHERE SIRKET = %3")
                     .arg(column, core::CrossDBTableName(QStringLiteral("VORELK"), QStringLiteral("SIRKETLER30")),
                          core::Trnk(AktifSirket(true))));
    return query;
}

} // namespace

QString AktifSirket(bool UpperCase)
{
    const auto& session = Session();
    // On Oracle a company is a schema, which the user name identifies.
    const QString name =
        session.DataBaseType() == core::TDataBaseType::dtOracle ? session.DB_UserName() : session.DataBaseName();
    return UpperCase ? AsciiUpper(name) : name;
}

QString PalsoSirketOku()
{
    data::TXQuery query;
    if (!ReadCompanyColumn(query, QStringLiteral("PZVSIRKET")).Found())
        return {};
    return query.Fields(0).AsString();
}

int PalsoYilOku()
{
    data::TXQuery query;
    if (!ReadCompanyColumn(query, QStringLiteral("PZVYIL")).Found())
        return 0;
    return static_cast<int>(query.Fields(0).AsInteger());
}

int SirketYiliOku(const QString& company)
{
    data::TXQuery query;
    // The name is trimmed and upper-cased to match the form of key the other lookups use.
    query.RecSQL(
        core::Sql("SELECT SIRKETYILI FROM {companies} WHERE SIRKET = {company}",
                  {{"companies", core::CrossDBTableName(QStringLiteral("VORELK"), QStringLiteral("SIRKETLER30"))},
                   {"company", core::Trnk(AsciiUpper(company.trimmed()))}}));
    return query.Eof() ? 0 : static_cast<int>(query.Fields(0).AsInteger());
}

bool MerkezVeyaHoldingMi()
{
    const auto& session = ErpSession();
    return session.CokluSirket() ? session.HoldingMi() : session.MerkezMi();
}

bool YTLParametresi()
{
    return core::PrgParamBool(QStringLiteral("PALSO"), QStringLiteral("YTL"));
}

bool AzerbaycanMi()
{
    return core::PrgParamBool(QStringLiteral("PALSO"), QStringLiteral("AZERBAYCAN"));
}

bool AzerbaycanEskiYil()
{
    // The parameter is read only for years before 2006: 2005 depends on it, 2006 is false at once.
    return Session().SirketYili() < 2006 && AzerbaycanMi();
}

bool RedenominationOn()
{
    return redenominationOn;
}

void SetRedenominationOn(bool on)
{
    redenominationOn = on;
}

} // namespace transfer
