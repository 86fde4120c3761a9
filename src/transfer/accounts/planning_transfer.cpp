/*
 * Copies planning rows of TBLCARISTOK from the active company into the same table of the target
 * company, by statements that run wholly in the database. Run first puts the table names, the date
 * and the column list into members, which the later steps paste into their SQL. It then deletes
 * the target rows whose keys occur in the source, and inserts after that. Rows up to the base date
 * go over as the latest of their key, in one pass for each of three kinds; later rows follow in a
 * single pass.
 */
#include "transfer/accounts/planning_transfer.h"

#include "transfer/base/column_list.h"
#include "transfer/base/company_context.h"
#include "transfer/base/sql_fragments.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/sql_dialect.h"
#include "data/query.h"
#include "erp/erp_session.h"
#include "platform/exceptions.h"

namespace transfer::accounts {

using core::Message;
using core::Module;

namespace {

constexpr int DeletingEarlierRows = 451;
constexpr int CopyingStockRows = 452;
constexpr int CopyingCustomerRows = 453;
constexpr int CopyingStockCustomerRows = 454;
constexpr int CopyingLaterRows = 455;

erp::TG_VClass& Session()
{
    // Run calls this before its try block, so a thread without a session ends the run with this
    // exception, not with an entry in the error log, and before any row is deleted.
    erp::TG_VClass* session = erp::CurrentGV();
    if (!session)
        throw platform::Exception(QStringLiteral("The thread has no ERP session"));
    return *session;
}

// A start date as a text of 12 characters, for comparing keys.
QString DateText(const QString& column)
{
    const QString value = core::DBIsNullExpr(column, core::TFieldType::ftDateTime);
    switch (Session().DataBaseType()) {
    case core::TDataBaseType::dtOracle: return QStringLiteral(" CAST( ") + value + QStringLiteral(" As VARCHAR2(12)) ");
    // SQL Server's default style writes a datetime as "Jan 15 2024 12:00AM"; 12 characters keep
    // "Jan 15 2024 " and drop the time of day. The text differs between databases, so it serves
    // only to test equality, never order.
    case core::TDataBaseType::dtMsSQL: return QStringLiteral(" CONVERT(VARCHAR(12),") + value + QStringLiteral(") ");
    default: return QStringLiteral(" CAST( ") + value + QStringLiteral(" As VARCHAR(12)) ");
    }
}

// The four key values of a row as one text.
QString KeyText(const QString& alias)
{
    const QString prefix = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    const QString concat = core::DBConcatOp();
    // Stock-only and customer-only rows have a null code. Each part is replaced when null, because
    // on most databases one null would make the whole text null, and IN would then never match the
    // row.
    return core::DBIsNullExpr(prefix + QStringLiteral("STOK_KODU"), core::TFieldType::ftString) + concat +
           core::DBIsNullExpr(prefix + QStringLiteral("CARI_KOD"), core::TFieldType::ftString) + concat +
           core::DBIsNullExpr(prefix + QStringLiteral("YAPKOD"), core::TFieldType::ftString) + concat +
           DateText(prefix + QStringLiteral("BASTAR"));
}

} // namespace

// The target is held by reference and must outlive the run.
PlanningTransfer::PlanningTransfer(platform::TDateTime baseDate, const TargetCompany& target, Progress progress,
                                   ErrorLog errorLog)
    : baseDate_(baseDate), target_(target), progress_(std::move(progress)), errorLog_(std::move(errorLog))
{
}

void PlanningTransfer::Run()
{
    source_ = core::CrossDBTableName(AktifSirket(true), QStringLiteral("TBLCARISTOK"));
    targetTable_ = target_.KarsiSirket(QStringLiteral("TBLCARISTOK"));
    date_ = core::Trnk(core::DBDateStr(baseDate_));
    flexible_ = Session().EsnekYapVarMi();
    try {
        // The same list names the columns of the INSERT and of its SELECT, so values and columns
        // stay in step.
        columns_ = KolonListesi(source_, QStringLiteral("INCKEYNO"), false);
        // This must come before the copies: run later, it would delete the rows just inserted,
        // since their keys are in the source too.
        DeleteSameKeys();
        const QString flexibleStock =
            flexible_ ? QStringLiteral(" AND (A.YAPKOD IS NOT NULL) AND (A.YAPKOD = B.YAPKOD) ") : QString();
        CopyLatest(CopyingStockRows,
                   QStringLiteral(" (B.STOK_KODU IS NOT NULL) AND (B.CARI_KOD IS NULL) ") +
                       (flexible_ ? QStringLiteral(" AND (B.YAPKOD IS NOT NULL) ") : QString()),
                   QStringLiteral(" (A.STOK_KODU IS NOT NULL) AND A.STOK_KODU=B.STOK_KODU AND (A.CARI_KOD IS NULL) ") +
                       flexibleStock);
        // Null never equals null in SQL, so the codes this kind lacks are tested with IS NULL on
        // both sides; a plain A.STOK_KODU = B.STOK_KODU would find no row.
        CopyLatest(CopyingCustomerRows,
                   QStringLiteral(" (B.STOK_KODU IS NULL) AND (B.CARI_KOD IS NOT NULL) ") +
                       (flexible_ ? QStringLiteral(" AND (B.YAPKOD IS NULL) ") : QString()),
                   QStringLiteral(" (A.STOK_KODU IS NULL) AND A.CARI_KOD=B.CARI_KOD AND (A.CARI_KOD IS NOT NULL) ") +
                       (flexible_ ? QStringLiteral(" AND (A.YAPKOD IS NULL) ") : QString()));
        CopyLatest(CopyingStockCustomerRows,
                   QStringLiteral(" (B.STOK_KODU IS NOT NULL) AND (B.CARI_KOD IS NOT NULL) ") +
                       (flexible_ ? QStringLiteral(" AND (B.YAPKOD IS NOT NULL) ") : QString()),
                   QStringLiteral(" (A.STOK_KODU IS NOT NULL) AND (A.STOK_KODU = B.STOK_KODU) AND A.CARI_KOD=B.CARI_KOD"
                                  " AND (A.CARI_KOD IS NOT NULL) ") +
                       flexibleStock);
        CopyLater();
    } catch (const platform::Exception& error) {
        // Only platform exceptions end here, a failed column list included; others leave Run.
        // Without an error log the message is dropped.
        if (errorLog_)
            errorLog_(error.Message());
    }
}

// The target's rows with the keys and start dates of source rows, so that a rerun replaces them.
void PlanningTransfer::DeleteSameKeys()
{
    Show(DeletingEarlierRows);
    data::TXQuery query;
    // The start date is part of the key, so target rows of the same codes with other start dates
    // stay. The branch scope stands on both sides, so another branch's rows are neither compared
    // nor deleted.
    query.Execute(Sql(R"(
        DELETE FROM {target}
        WHERE ({key} IN (SELECT {sourceKey} FROM {source} B WHERE ({sourceScope})) AND {scope}))",
                      {{"target", targetTable_},
                       {"key", KeyText({})},
                       {"sourceKey", KeyText(QStringLiteral("B"))},
                       {"source", source_},
                       {"sourceScope", BranchScope(QStringLiteral("B"))},
                       {"scope", BranchScope({})}}));
}

void PlanningTransfer::CopyLatest(int message, const QString& kind, const QString& sameKey)
{
    Show(message);
    data::TXQuery query;
    // For starts on 1 January, 1 March and 1 June and a base date of 31 March, the subquery yields
    // 1 March: that row is copied here, 1 June is left to CopyLater, and 1 January isn't copied.
    // Rows that share the latest start date all go over.
    query.Execute(Sql(R"(
        INSERT INTO {target} ({columns})
        SELECT {columns} FROM {source} B
        WHERE {kind} AND {scopeB} AND B.BASTAR <= {date}
          AND B.BASTAR = (SELECT MAX(BASTAR) FROM {source} A WHERE {sameKey} AND {scopeA} AND A.BASTAR <= {date}))",
                      {{"target", targetTable_},
                       {"columns", columns_},
                       {"source", source_},
                       {"kind", kind},
                       {"scopeB", BranchScope(QStringLiteral("B"))},
                       {"scopeA", BranchScope(QStringLiteral("A"))},
                       {"sameKey", sameKey},
                       {"date", date_}}));
}

void PlanningTransfer::CopyLater()
{
    Show(CopyingLaterRows);
    data::TXQuery query;
    // The strict > meets the <= of CopyLatest, so no row is copied twice. There is no test of kind
    // and no MAX: every later row in the branch scope goes over.
    query.Execute(Sql(R"(
        INSERT INTO {target} ({columns})
        SELECT {columns} FROM {source} WHERE BASTAR > {date} AND {scope})",
                      {{"target", targetTable_},
                       {"columns", columns_},
                       {"source", source_},
                       {"date", date_},
                       {"scope", BranchScope({})}}));
}

// The session's branch, and the rows of all branches (-1) for the head office.
QString PlanningTransfer::BranchScope(const QString& alias) const
{
    const QString column = alias.isEmpty() ? QStringLiteral("SUBE_KODU") : alias + QStringLiteral(".SUBE_KODU");
    const QString branch = QString::number(Session().Vorelk_Sube());
    // The brackets keep the OR together when callers join the text with AND. Alias B and branch 3
    // give (B.SUBE_KODU = -1 OR B.SUBE_KODU = 3) at the head office and B.SUBE_KODU = 3 elsewhere.
    if (Session().MerkezMi())
        return Sql("({c} = -1 OR {c} = {b})", {{"c", column}, {"b", branch}});
    return Sql("{c} = {b}", {{"c", column}, {"b", branch}});
}

void PlanningTransfer::Show(int message) const
{
    if (progress_)
        progress_(core::MesajGetir(Message{Module::Palso, message}));
}

} // namespace transfer::accounts
