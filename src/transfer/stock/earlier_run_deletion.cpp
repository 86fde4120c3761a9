/*
 * Removes an earlier run's rows from the target, working from the dependent tables up to the
 * movements. The marked movements are described once as a subquery text, which the statements on
 * dependent rows embed and the server evaluates anew each time. That subquery reads the target's
 * TBLSTHAR, so the movements must be deleted last: once they are gone, nothing leads to the rows
 * that hung on them. The EarlierRun value supplies the marker conditions and switches, and
 * NonSerialRun builds one such value.
 */
#include "transfer/stock/earlier_run_deletion.h"

#include "transfer/stock/stock_transfer_base.h"

#include "core/sql_dialect.h"
#include "data/query.h"
#include "platform/exceptions.h"

namespace transfer::stock {

namespace {

// Stage numbers handed to progress. The link update and the deletions of relations, card movements
// and service costs report no number of their own and run under DeletingLineDetails.
constexpr int DeletingEarlierRun = 451;
constexpr int DeletingDescriptions = 473;
constexpr int DeletingLineDetails = 738;
constexpr int DeletingSerialRows = 474;
constexpr int DeletingCellRows = 476;
constexpr int DeletingMovements = 475;

} // namespace

void DeleteEarlierRun(const EarlierRun& run, const QString& restriction,
                      const std::function<QString(const QString&)>& target, const std::function<void(int)>& progress,
                      const std::function<void(const QString&)>& error)
{
    // The subquery below ends inside its WHERE clause, so a statement can narrow it by appending a
    // further AND, as the deletion of relations does with the movement's kind. The restriction
    // brings its own leading AND.
    const QString branch = QString::number(Branch());
    // The keys of the marked movements of the branch, within the restriction.
    const QString marked = Sql("SELECT YSTHAR.INCKEYNO FROM {sthar} YSTHAR WHERE {range} AND YSTHAR.SUBE_KODU = "
                               "{branch} {restriction}",
                               {{"sthar", target(QStringLiteral("TBLSTHAR"))},
                                {"range", run.markedRange(QStringLiteral("YSTHAR.F_YEDEK5"))},
                                {"branch", branch},
                                {"restriction", RestrictionOn(QStringLiteral("YSTHAR.STOK_KODU"), restriction)}});
    const QString relations = target(QStringLiteral("TBLFATKALEMILISKI"));
    const QString links = target(QStringLiteral("TBLBKMSBISSTOKTRA"));

    progress(DeletingEarlierRun);
    data::TXQuery query;
    // The first failing statement skips all that follow. As the movements come last, a failure in
    // an earlier step leaves them in place with their markers, and the next run can find them and
    // their remaining rows again.
    try {
        progress(DeletingDescriptions);
        query.Execute(Sql("DELETE FROM {t} WHERE INCKEYNO IN ({marked})",
                          {{"t", target(QStringLiteral("TBLSSATIRAC"))}, {"marked", marked}}));
        progress(DeletingLineDetails);
        // TABLOTIPI 1 limits this to the kind of detail that MovementCopy writes; REFINCKEYNO of
        // other kinds is not matched against movement keys.
        query.Execute(Sql("DELETE FROM {t} WHERE TABLOTIPI = 1 AND REFINCKEYNO IN ({marked})",
                          {{"t", target(QStringLiteral("TBLKALEMDETAY"))}, {"marked", marked}}));
        // The link rows stay; they point at the source's movement again, which the copy re-points.
        query.Execute(Sql(R"(
            UPDATE {links} SET HAREKET_ID = (SELECT SOURCE.HAREKET_ID FROM TBLBKMSBISSTOKTRA SOURCE
                                             WHERE SOURCE.INCKEYNO = {links}.INCKEYNO)
            WHERE HAREKET_ID IN ({marked})
              AND EXISTS (SELECT 1 FROM TBLBKMSBISSTOKTRA SOURCE WHERE SOURCE.INCKEYNO = {links}.INCKEYNO))",
                          {{"links", links}, {"marked", marked}}));
        // Invoice-line relations of a movement; order lines share the table, told apart by the kind in the key.
        query.Execute(Sql(R"(
            DELETE FROM {relations}
            WHERE SATIRINCKEYNO IN ({marked} AND YSTHAR.STHAR_FTIRSIP = {kind}))",
                          {{"relations", relations},
                           {"marked", marked},
                           {"kind", core::DBSubString(relations + QStringLiteral(".ANAHTAR"), 16, 1)}}));
        // Card movements share their movement's key; the quality records of work orders (kind 6) are not ours.
        query.Execute(Sql("DELETE FROM {t} WHERE TIP <> 6 AND INCKEYNO IN ({marked})",
                          {{"t", target(QStringLiteral("TBLKKHAREKET"))}, {"marked", marked}}));
        // The distribution rows go before the lines deleted next, to which they point through
        // MASINCKEYNO.
        query.Execute(Sql("DELETE FROM {t} WHERE STHARINCKEYNO IN ({marked})",
                          {{"t", target(QStringLiteral("TBLHIZMETMALIYETSTHARFISTRA"))}, {"marked", marked}}));
        query.Execute(Sql("DELETE FROM {t} WHERE STHARINCKEYNO IN ({marked})",
                          {{"t", target(QStringLiteral("TBLHIZMETMALIYETFISTRA"))}, {"marked", marked}}));
        if (run.serialRows) {
            progress(DeletingSerialRows);
            // Serial rows are found by their own marker and the stock restriction, not through the
            // marked movements.
            query.Execute(Sql("DELETE FROM {t} WHERE YEDEK6 = 1 AND {scope} {restriction}",
                              {{"t", target(QStringLiteral("TBLSERITRA"))},
                               {"scope", ScopeCondition()},
                               {"restriction", RestrictionOn(QStringLiteral("STOK_KODU"), restriction)}}));
        }
        // A cell row that hangs on a movement goes only with that movement, so that another branch's run keeps
        // its own; the rows without a movement go within the restriction.
        progress(DeletingCellRows);
        // For NonSerialRun this becomes ((I_YEDEK6 = 1) AND STHARINC IN (...)) OR (I_YEDEK6 = 1
        // AND STHARINC IS NULL ...). The brackets around each half keep the OR from loosening the
        // conditions of the other.
        QString cells =
            Sql("(({linked}) AND STHARINC IN ({marked}))", {{"linked", run.linkedCells}, {"marked", marked}});
        if (!run.cellRowsWithoutMovement.isEmpty())
            cells += Sql(" OR ({rows} {restriction})",
                         {{"rows", run.cellRowsWithoutMovement},
                          {"restriction", RestrictionOn(QStringLiteral("STOKKODU"), restriction)}});
        query.Execute(
            Sql("DELETE FROM {t} WHERE {cells}", {{"t", target(QStringLiteral("TBLDEPHAR"))}, {"cells", cells}}));
        progress(DeletingMovements);
        // The marker condition is asked for the bare column here, since this statement has no
        // YSTHAR alias.
        query.Execute(Sql("DELETE FROM {t} WHERE {range} AND {scope} {restriction}",
                          {{"t", target(QStringLiteral("TBLSTHAR"))},
                           {"range", run.markedRange(QStringLiteral("F_YEDEK5"))},
                           {"scope", ScopeCondition()},
                           {"restriction", RestrictionOn(QStringLiteral("STOK_KODU"), restriction)}}));
    } catch (const platform::Exception& failure) {
        error(run.failureText.isEmpty() ? failure.Message()
                                        : run.failureText + QStringLiteral("\r\n") + failure.Message());
    }
}

EarlierRun NonSerialRun()
{
    EarlierRun run;
    // Both ends of each range count: -10000 and -20001 match, while -15000, 0 and positive values
    // do not. The outer brackets hold the OR together when callers add conditions with AND.
    run.markedRange = [](const QString& column) {
        return Sql("(({c} BETWEEN -10000 AND -1) OR ({c} BETWEEN -30000 AND -20001))", {{"c", column}});
    };
    // serialRows and failureText keep their defaults, so serial rows are left alone and a failure
    // shows the server's text only.
    run.linkedCells = QStringLiteral("I_YEDEK6 = 1");
    run.cellRowsWithoutMovement = QStringLiteral("I_YEDEK6 = 1 AND STHARINC IS NULL");
    return run;
}

} // namespace transfer::stock
