/*
 * Turns a typed company name into a target that SQL may name, and switches triggers in that
 * target's database. A TargetCompany is built here only after the company list has returned a row
 * for its name, either in Listed or in TargetCheck::Run, which also stores the choice in the list.
 * AlterTrg then works through the qualified names KarsiSirket and Prefix give, and when it
 * switches a trigger on under MS SQL it finishes with RebuildKeptTotals.
 */
#include "transfer/base/target_company.h"

#include "transfer/base/ascii_upper.h"
#include "transfer/base/company_context.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "platform/exceptions.h"
#include "platform/text_format.h"

namespace transfer {

using core::Message;
using core::Module;

namespace {

constexpr Message TargetIsCurrentCompany{Module::Palso, 495};
constexpr Message TriggerSwitchFailed{Module::Palso, 496};
constexpr int TargetNotFound = 128;
constexpr Message NoTargetCompany{Module::Palso, 534};

// Indexed by AlterTrg with 0 for on and 1 for off, so the order matters. The blanks around each
// verb separate it in the concatenated Oracle statement; the MS SQL template trims them.
const QString TriggerVerbs[] = {QStringLiteral(" ENABLE "), QStringLiteral(" DISABLE ")};
// The company scripts' procedure that rebuilds the kept totals of a movement table.
const QString TotalsRebuild = QStringLiteral("ZQK_TOPLAMLARI_YENILE");

core::TDataBaseType DatabaseType()
{
    const auto* session = core::CurrentSession();
    return session ? session->DataBaseType() : core::TDataBaseType::dtMsSQL;
}

QString CompanyList()
{
    return core::CrossDBTableName(QStringLiteral("Vorelk"), QStringLiteral("Sirketler30"));
}

} // namespace

QString TargetCompany::KarsiSirket(const QString& TblName) const
{
    return core::CrossDBTableName(name_, TblName);
}

void TargetCompany::TargetQAyarla(data::TXQuery& Q) const
{
    Q.SwitchMultiLogin(name_);
    Q.DefDBValExceptions = QStringLiteral("ISLETME_KODU;SUBE_KODU");
}

// The trigger is looked up first, so a missing one leads to no ALTER and still gives true, as does
// a database that is neither MS SQL nor Oracle. The rebuild of the totals runs inside the same
// try: if it fails, the result is false and the trigger message is logged, although the ALTER has
// already been executed. Exceptions other than platform::Exception pass through to the caller.
bool TargetCompany::AlterTrg(const QString& TrgN, const QString& TblN, bool Disabled, const ErrorLog& HataYaz) const
{
    const QString& verb = TriggerVerbs[Disabled ? 1 : 0];
    try {
        // On the session's login with the target's objects named by their database: a transfer that holds a
        // transaction over the target writes it through that one connection, which another login would wait for.
        data::TXQuery query;
        query.DDLStatement = true;
        query.SetLog(false);
        const auto type = DatabaseType();
        if (type == core::TDataBaseType::dtMsSQL) {
            if (query.RecSQL(core::Sql(
                    "SELECT NAME FROM {objects} WHERE XTYPE = 'TR' AND NAME = {trigger}",
                    {{"objects", KarsiSirket(QStringLiteral("SYSOBJECTS"))}, {"trigger", core::Trnk(TrgN)}}))) {
                query.Execute(core::Sql("ALTER TABLE {table} {verb} TRIGGER {trigger}",
                                        {{"table", KarsiSirket(TblN)}, {"verb", verb.trimmed()}, {"trigger", TrgN}}));
                if (!Disabled)
                    RebuildKeptTotals(query, TblN, Prefix());
            }
        } else if (type == core::TDataBaseType::dtOracle) {
            // Oracle finds the target by owner, so the company name serves as the schema here,
            // where MS SQL uses it as the database.
            if (query.RecSQL(QStringLiteral("Select TRIGGER_NAME FROM ALL_TRIGGERS  WHERE TRIGGER_NAME = ") +
                             core::Trnk(TrgN) + QStringLiteral(" AND OWNER=") + core::Trnk(name_)))
                query.Execute(QStringLiteral("ALTER TRIGGER ") + name_ + QLatin1Char('.') + TrgN + verb);
        }
        return true;
    } catch (const platform::Exception& failure) {
        // The server's text is appended after formatting, so a "%" in it cannot upset the format.
        HataYaz(platform::Format(core::MesajGetir(TriggerSwitchFailed), {TblN, TrgN}) + QLatin1Char('\n') +
                failure.Message());
        return false;
    }
}

void RebuildKeptTotals(data::TXQuery& Q, const QString& TblN, const QString& Prefix)
{
    if (DatabaseType() != core::TDataBaseType::dtMsSQL)
        return;
    // The procedure is looked up under the same prefix it is executed with; an empty prefix keeps
    // both in the database of Q's login.
    if (!Q.RecSQL(core::Sql("SELECT NAME FROM {prefix}SYSOBJECTS WHERE XTYPE = 'P' AND NAME = {procedure}",
                            {{"prefix", Prefix}, {"procedure", core::Trnk(TotalsRebuild)}})))
        return;
    // The table goes in as a quoted text argument, trimmed and upper-cased, not as an identifier.
    Q.Execute(core::Sql(
        "EXEC {prefix}{procedure} {table}",
        {{"prefix", Prefix}, {"procedure", TotalsRebuild}, {"table", core::Trnk(AsciiUpper(TblN.trimmed()))}}));
}

std::optional<TargetCompany> TargetCompany::Listed(const QString& name)
{
    data::TXQuery query;
    query.SetSQL(QStringLiteral("Select SIRKET From ") + CompanyList() + QStringLiteral("\nWhere Sirket = ") +
                 core::Trnk(AsciiUpper(name.trimmed())));
    query.Open();
    if (!query.Found())
        return std::nullopt;
    // The name is taken from the list's row, not from the argument, so the target carries the
    // list's own spelling.
    return TargetCompany(query.Fields(0).AsString().trimmed());
}

TargetCheck TargetCheck::Run(const QString& Typed, const QString& Previous, bool Required)
{
    TargetCheck check;
    check.text = AsciiUpper(Typed.trimmed());
    // Typed is trimmed and upper-cased before this comparison, so neither blanks nor lower case
    // hide the current company.
    if (check.text == AktifSirket(true)) {
        check.info = core::MesajGetir(TargetIsCurrentCompany);
        // The lookup below now runs on the previous name. If the list has it, it is recorded
        // again, yet accepted stays false and no target is set.
        check.text = Previous;
        check.accepted = false;
    }
    data::TXQuery query;
    query.SetSQL(core::Sql("SELECT SIRKET FROM {list} WHERE SIRKET = {name}",
                           {{"list", CompanyList()}, {"name", core::Trnk(check.text)}}));
    query.Open();
    if (query.Found()) {
        query.Execute(core::Sql(
            "UPDATE {list} SET PZVSIRKET = {name} WHERE SIRKET = {current}",
            {{"list", CompanyList()}, {"name", core::Trnk(check.text)}, {"current", core::Trnk(AktifSirket(false))}}));
        check.recorded = true;
        if (check.accepted)
            check.target = TargetCompany(check.text);
        return check;
    }
    // A refusal of the current company has said why already; the previous name it restored (empty on a company's
    // first year-end) is not the user's entry.
    if (Required && check.info.isEmpty()) {
        // Without Required, an unlisted name is also not accepted, but it stays in the text and no
        // message is given.
        check.info = check.text.isEmpty() ? core::MesajGetir(NoTargetCompany)
                                          : check.text + core::AktifMesajGetir(TargetNotFound);
        check.text = Previous;
    }
    check.accepted = false;
    return check;
}

} // namespace transfer
