/*
 * Carries work orders into the target company in four dependent steps: the orders with their
 * product trees, the rows hanging on them, their recipes, and their operation records. The orders
 * go first because the later steps find their rows by joining source tables to the target's
 * TBLISEMRI, so an order that did not arrive brings nothing with it. Orders and trees are written
 * through queries bound to the target, while the other steps run on unbound queries that reach the
 * target by its qualified table names. Where new keys arise, child rows are re-linked after their
 * parents have been inserted.
 */
#include "transfer/accounts/work_order_transfer.h"

#include "transfer/base/column_list.h"
#include "transfer/base/company_context.h"
#include "transfer/base/field_copy.h"
#include "transfer/base/redenomination.h"
#include "transfer/base/sql_fragments.h"
#include "transfer/base/transfer_date.h"
#include "transfer/base/work_rows.h"

#include "core/messages.h"
#include "core/sql_dialect.h"
#include "data/query.h"
#include "erp/erp_session.h"
#include "platform/date_text.h"
#include "platform/exceptions.h"

namespace transfer::accounts {

using core::Message;
using core::Module;

namespace {

// Plain numbers here are messages of Module::Palso, which Show and AlreadyCarried add; the
// reservation text belongs to another module and is therefore kept as a whole Message.
constexpr int OpeningWorkOrders = 321;
constexpr int CopyingWorkOrder = 323;
constexpr int CopyingRecipes = 580;
constexpr int CopyingOperationRecords = 676;
constexpr int AlreadyInTarget = 733;
constexpr Message CopyingReservations{Module::Uretim, 2261};

// The columns of a work order that are copied, in this order.
const QString WorkOrderColumns = QStringLiteral(
    "ISEMRINO, TARIH, STOK_KODU, MIKTAR, ACIKLAMA, TESLIM_TARIHI, SIPARIS_NO, KAPALI, YEDEK1, YEDEK2, YEDEK3, YEDEK4,"
    " YEDEK5, PROJE_KODU, REVNO, ONCELIK, REFISEMRINO, KAYITYAPANKUL, KAYITTARIHI, DUZELTMEYAPANKUL,"
    " DUZELTMETARIHI, YAPKOD, SIPKONT, TEPEMAM, TEPEYAPKOD, TEPETARIH, CALISMAZAMANI, TEPESIPNO, TEPESIPKONT,"
    " ONAYTIPI, ONAYNUM, SUBEKODU, DEPO_KODU, SERINO, REWORK, FASONCARI, CIKIS_DEPO_KODU, ASORTIKOD, ISEMRI_SIRA,"
    " USK_STATUS, REZERVASYON_STATUS, USTISEMRI_ID, SIRA_ONCELIK");

// The amounts of a product-tree line and of a work-order recipe row.
constexpr const char* CostColumns[] = {"ISCILIKMAL", "DIGERMAL", "GENELMAL"};

} // namespace

// target_ is held by reference, so the TargetCompany must outlive this object. Either callback may
// be empty: the class tests each one before calling it.
WorkOrderTransfer::WorkOrderTransfer(platform::TDateTime baseDate, const TargetCompany& target, Progress progress,
                                     ErrorLog errorLog)
    : baseDate_(baseDate), target_(target), progress_(std::move(progress)), errorLog_(std::move(errorLog))
{
}

// The order is fixed. CopyWorkOrders fills the target's TBLISEMRI, which the three later steps
// join to, and the AlreadyCarried check has to come before it, because afterwards the orders just
// written would be found as already carried.
void WorkOrderTransfer::Run()
{
    // Without a current session flexible_ is false, and quantities and trees are then matched by
    // stock code alone. It must be set before CopyWorkOrders, which reads it while building its
    // SQL.
    const erp::TG_VClass* session = erp::CurrentGV();
    flexible_ = session && session->EsnekYapVarMi();
    if (AlreadyCarried())
        return;
    CopyWorkOrders();
    CopyWorkOrderRows();
    CopyRecipes();
    CopyOperationRecords();
}

// Open work orders that the target has already: a run has been made.
bool WorkOrderTransfer::AlreadyCarried()
{
    // The unqualified ISEMRI is the current company's and {target} the next year's. One common
    // open number is enough to stop the run, even when other open orders have not been carried.
    data::TXQuery query;
    query.RecSQL(Sql("SELECT ESKI.ISEMRINO FROM ISEMRI ESKI, {target} YENI WHERE YENI.ISEMRINO = ESKI.ISEMRINO AND"
                     " ESKI.KAPALI <> 'E'",
                     {{"target", Target("ISEMRI")}}));
    if (query.Eof())
        return false;
    // The numbers are logged one by one and the explaining message last. Without an error log the
    // run still stops, but silently.
    for (query.First(); !query.Eof(); query.Next())
        if (errorLog_)
            errorLog_(query.Fields(0).AsString());
    if (errorLog_)
        errorLog_(core::MesajGetir(Message{Module::Palso, AlreadyInTarget}));
    return true;
}

// Each open work order with something left to produce at the base date arrives with that quantity; the first
// work order of a product the target has no tree of brings the tree. Both go in set-based, all or none; when the
// server refuses them they go one by one, so that each refusal is asked about and logged as before.
void WorkOrderTransfer::CopyWorkOrders()
{
    Show(OpeningWorkOrders);
    data::TXQuery targetQ;
    target_.TargetQAyarla(targetQ);
    targetQ.SetTableName(QStringLiteral("TBLISEMRI"));
    targetQ.SetMasterFields(QStringLiteral("ISEMRINO"));
    // WHERE 1=2 matches no row, so the query opens with the columns of the table and no data. The
    // same two prepared queries serve both the set-based copy and the one-by-one copy.
    targetQ.RecSQL(QStringLiteral("SELECT ") + WorkOrderColumns + QStringLiteral(" FROM TBLISEMRI WHERE 1=2"));
    data::TXQuery treeTarget;
    target_.TargetQAyarla(treeTarget);
    treeTarget.SetTableName(QStringLiteral("STOKURM"));
    treeTarget.SetMasterFields(QStringLiteral("GEC_FLAG\nMAMUL_KODU\nMAMYAPKOD\nHAM_KODU\nHAMYAPKOD"));
    treeTarget.RecSQL(QStringLiteral("SELECT * FROM STOKURM WHERE 1=2"));
    if (CopyWorkOrdersTogether(targetQ, treeTarget))
        return;
    CopyWorkOrdersOneByOne(targetQ, treeTarget);
}

// Both arguments are SQL expressions, pasted in as they stand, not values to be quoted. For
// W.YAPKOD against P.YAPKOD, a null, '' or '  ' on the left matches only a null on the right,
// while 'A1' matches only 'A1'. A plain equality would lose the first case, since in SQL NULL =
// NULL is not true.
QString WorkOrderTransfer::VariantMatch(const QString& variant, const QString& column) const
{
    if (!flexible_)
        return {};
    // As a blank variant asks for a missing one, and any other for itself.
    return Sql(" AND ((NULLIF(LTRIM({variant}), '') IS NULL AND {column} IS NULL)"
               " OR (NULLIF(LTRIM({variant}), '') IS NOT NULL AND {column} = {variant}))",
               {{"variant", variant}, {"column", column}});
}

// The caller's column list must use the aliases W for the order and P for its production. With
// MIKTAR 100 and 40 produced up to the base date, 60 is left and the order is listed; with 100
// produced it drops out; with no movement at all the outer join gives a null, COALESCE makes it 0
// and the full 100 stays.
QString WorkOrderTransfer::OpenWorkOrders(const QString& columns) const
{
    // Movements are summed before the join, so an order with several receipts still gives one row.
    // YAPKOD joins the grouping only with flexible variants; grouping by it without the variant
    // condition would give an order one row for each variant produced.
    return Sql(R"(
        SELECT {columns}
        FROM {workOrders} W
        LEFT OUTER JOIN (
            SELECT S.STHAR_SIPNUM, S.STOK_KODU{variantColumn}, SUM(S.STHAR_GCMIK) URETILEN
            FROM {movements} S
            WHERE S.STHAR_GCKOD = 'G' AND S.STHAR_TARIH <= {date} AND S.STHAR_HTUR = 'C'
            GROUP BY S.STHAR_SIPNUM, S.STOK_KODU{variantColumn}) P
            ON P.STHAR_SIPNUM = W.ISEMRINO AND P.STOK_KODU = W.STOK_KODU {variant}
        WHERE W.KAPALI <> 'E' AND W.MIKTAR - COALESCE(P.URETILEN, 0) > 0)",
               {{"columns", columns},
                {"workOrders", Source("TBLISEMRI")},
                {"movements", Source("STHAR")},
                {"variantColumn", flexible_ ? QStringLiteral(", S.YAPKOD") : QString()},
                {"date", core::Trnk(core::DBDateStr(baseDate_))},
                {"variant", VariantMatch(QStringLiteral("W.YAPKOD"), QStringLiteral("P.YAPKOD"))}});
}

// Builds both SELECT lists from column names, replacing single columns by expressions, and hands
// them to PostFrom. names and selected, like treeNames and treeSelected, must grow in step, one
// entry per column, because the expressions are to land under the names listed beside them.
bool WorkOrderTransfer::CopyWorkOrdersTogether(data::TXQuery& targetQ, data::TXQuery& treeTarget)
{
    const QStringList columns = WorkOrderColumns.split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList names;
    QStringList selected;
    // A column default does not apply when an INSERT supplies an explicit null, so columns with a
    // known default get it through COALESCE.
    const auto defaults = DefaultsForNulls(QStringLiteral("TBLISEMRI"));
    for (const QString& whole : columns) {
        const QString name = whole.trimmed();
        names << name;
        // The remainder has to be selected under the name MIKTAR, as the outer SELECT sees only
        // the names of this subquery.
        if (name == QLatin1String("MIKTAR"))
            selected << QStringLiteral("W.MIKTAR - COALESCE(P.URETILEN, 0) MIKTAR");
        else if (defaults.contains(name))
            selected << Sql("COALESCE(W.{name}, {default}) {name}", {{"name", name}, {"default", defaults[name]}});
        else
            selected << QStringLiteral("W.") + name;
    }
    const QString workOrders = OpenWorkOrders(selected.join(QStringLiteral(", ")));

    // The tree rows of the products of those work orders that the target has no tree of, in their order.
    TYTLColumn costs;
    for (const char* column : CostColumns)
        costs.AddYTLCol(QLatin1String(column), YTLExpression(QStringLiteral("STOKURM.") + QLatin1String(column), -1));
    const auto treeDefaults = DefaultsForNulls(QStringLiteral("TBLSTOKURM"));
    QStringList treeNames;
    QStringList treeSelected;
    for (const QString& whole : KolonListesi(QStringLiteral("STOKURM"), QStringLiteral("INCKEYNO"), false)
                                    .split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = whole.trimmed();
        const QString column = QStringLiteral("STOKURM.") + name;
        treeNames << name;
        // GetYTLFld is given the same STOKURM. prefix under which the amounts were registered
        // above; otherwise they would not be recognised. A result equal to the column means no
        // conversion applies, and the column is then taken as it is or with its default.
        const QString value = costs.GetYTLFld(column);
        if (value != column)
            treeSelected << value + QLatin1Char(' ') + name;
        else if (treeDefaults.contains(name))
            treeSelected << Sql("COALESCE({column}, {default}) {name}",
                                {{"column", column}, {"default", treeDefaults[name]}, {"name", name}});
        else
            treeSelected << column;
    }
    // EXISTS instead of a join keeps a tree from being multiplied: a product on three open orders
    // still yields each of its tree rows once. The orders are read from the source again, so the
    // choice does not depend on the insert of the orders. INCKEYNO is not copied but travels as
    // KAYNAK_INCKEYNO, the column PostFrom is given to keep the source order.
    const QString trees =
        Sql(R"(
        (SELECT {columns}, STOKURM.INCKEYNO KAYNAK_INCKEYNO
         FROM {trees} STOKURM
         WHERE EXISTS (SELECT 1 FROM ({workOrders}) O
                       WHERE O.STOK_KODU = STOKURM.MAMUL_KODU {treeVariant}
                         AND NOT EXISTS (SELECT 1 FROM {target} E
                                         WHERE E.MAMUL_KODU = O.STOK_KODU {targetVariant}))) AGAC)",
            {{"columns", treeSelected.join(QStringLiteral(", "))},
             {"trees", Source("STOKURM")},
             {"workOrders", OpenWorkOrders(QStringLiteral("W.STOK_KODU, W.YAPKOD"))},
             {"treeVariant", VariantMatch(QStringLiteral("O.YAPKOD"), QStringLiteral("STOKURM.MAMYAPKOD"))},
             {"target", Target("STOKURM")},
             {"targetVariant", VariantMatch(QStringLiteral("O.YAPKOD"), QStringLiteral("E.MAMYAPKOD"))}});
    // Both inserts sit in one WriteAllOrNone call, so refused trees take the work orders back as
    // well. That matters for the fallback, which starts again from the first order and must not
    // meet half of them in the target.
    return WriteAllOrNone(targetQ, [&] {
        targetQ.PostFrom(QStringLiteral("(") + workOrders + QStringLiteral(") ISEMRI"), names);
        treeTarget.PostFrom(trees, treeNames, QStringLiteral("KAYNAK_INCKEYNO"));
    });
}

// Follows the same rules as OpenWorkOrders, one order at a time. A change to the production
// filter, the base date test or the variant matching has to be made in both places, or the result
// would depend on which way the server accepted.
void WorkOrderTransfer::CopyWorkOrdersOneByOne(data::TXQuery& targetQ, data::TXQuery& treeTarget)
{
    data::TXQuery sourceQ;
    sourceQ.RecSQL(QStringLiteral("SELECT ") + WorkOrderColumns +
                   QStringLiteral(" FROM TBLISEMRI WHERE KAPALI <> 'E'"));
    data::TXQuery produced;
    for (sourceQ.First(); !sourceQ.Eof(); sourceQ.Next()) {
        const QString number = sourceQ.FieldByName(QStringLiteral("ISEMRINO")).AsString();
        const QString stock = sourceQ.FieldByName(QStringLiteral("STOK_KODU")).AsString();
        const QString variant = sourceQ.FieldByName(QStringLiteral("YAPKOD")).AsString();
        if (progress_)
            progress_(core::MesajGetir(Message{Module::Palso, CopyingWorkOrder}) + number);
        produced.RecSQL(
            Sql(R"(
            SELECT SUM(STHAR_GCMIK) FROM STHAR
            WHERE STHAR_SIPNUM = {number} AND STHAR_GCKOD = 'G' AND STOK_KODU = {stock} {variant}
              AND STHAR_TARIH <= {date} AND STHAR_HTUR = 'C')",
                {{"number", core::Trnk(number)},
                 {"stock", core::Trnk(stock)},
                 {"variant", flexible_ ? QStringLiteral(" AND YAPKOD ") + EqualOrIsNull(variant) : QString()},
                 {"date", core::Trnk(core::DBDateStr(baseDate_))}}));
        // SUM without GROUP BY returns one row even when nothing matches, with a null sum, so an
        // order without production does not leave the loop here.
        if (produced.Eof())
            continue;
        auto& quantity = sourceQ.FieldByName(QStringLiteral("MIKTAR"));
        const double left = quantity.AsFloat() - produced.Fields(0).AsFloat();
        if (left <= 0)
            continue;
        // The remainder is put into the current source row only so that FieldCopy picks it up:
        // with MIKTAR 100 and 40 produced, the target receives 60. Cancel then drops the edit, so
        // the source keeps its 100. It must come after the copy, or the full quantity would be
        // carried.
        quantity.SetAsFloat(left);
        FieldCopy(sourceQ, targetQ, true, true, errorLog_);
        sourceQ.Cancel();
        CopyProductTree(stock, variant, treeTarget);
    }
}

// Called for each carried order, but a tree is copied only when the target has no row at all for
// the product, and its variant where variants are flexible. A single existing row counts as a
// tree; missing lines are not filled in. This also makes a second order for the same product
// return early.
void WorkOrderTransfer::CopyProductTree(const QString& stock, const QString& variant, data::TXQuery& treeTarget)
{
    const QString product = QStringLiteral(" WHERE MAMUL_KODU = ") + core::Trnk(stock) +
                            (flexible_ ? QStringLiteral(" AND MAMYAPKOD ") + EqualOrIsNull(variant) : QString());
    data::TXQuery existing;
    existing.RecSQL(QStringLiteral("SELECT MAMUL_KODU FROM ") + Target("STOKURM") + product);
    if (!existing.Eof())
        return;
    data::TXQuery tree;
    tree.RecSQL(QStringLiteral("SELECT * FROM STOKURM") + product);
    for (tree.First(); !tree.Eof(); tree.Next()) {
        // The amounts are divided in the row being read, which FieldCopy then writes to the
        // target. As with the quantity of an order, Cancel afterwards leaves the source amounts
        // unchanged.
        if (RedenominationOn())
            for (const char* column : CostColumns) {
                auto& cost = tree.FieldByName(QLatin1String(column));
                cost.SetAsFloat(cost.AsFloat() / YTLBolen());
            }
        FieldCopy(tree, treeTarget, true, true, errorLog_);
        tree.Cancel();
    }
}

// Extra fields, links and stock reservations of the carried work orders; the reservations are dated the day
// after the transfer date and carry what is still reserved less what production has brought net of issues.
void WorkOrderTransfer::CopyWorkOrderRows()
{
    // Each insert below joins to this target table, which limits the rows to orders that have
    // arrived.
    const QString workOrders = Target("TBLISEMRI");
    if (progress_)
        progress_(QStringLiteral("ISEMRIEK"));
    // KolonListesi is called twice, once for the names to insert and once for the values to
    // select. Both calls must leave out the same columns, since INSERT ... SELECT pairs them by
    // position.
    Execute(Sql(R"(
        INSERT INTO {target} ({columns})
        SELECT {values} FROM ISEMRIEK INNER JOIN {workOrders} YENIISEMRI ON (ISEMRIEK.ISEMRI = YENIISEMRI.ISEMRINO)
        WHERE ISEMRIEK.ISEMRI NOT IN (SELECT ISEMRI FROM {target}))",
                {{"target", Target("TBLISEMRIEK")},
                 {"columns", KolonListesi(QStringLiteral("ISEMRIEK"), {}, false)},
                 {"values", KolonListesi(QStringLiteral("ISEMRIEK"), {}, true)},
                 {"workOrders", workOrders}}));
    if (progress_)
        progress_(QStringLiteral("ISEMRIBAGLANTI"));
    Execute(Sql(R"(
        INSERT INTO {target} ({columns})
        SELECT {values} FROM TBLISEMRIBAGLANTI
        INNER JOIN {workOrders} YENIISEMRI ON (TBLISEMRIBAGLANTI.ISEMRINO = YENIISEMRI.ISEMRINO)
        WHERE TBLISEMRIBAGLANTI.INCKEYNO NOT IN (SELECT INCKEYNO FROM {target}))",
                {{"target", Target("TBLISEMRIBAGLANTI")},
                 {"columns", KolonListesi(QStringLiteral("TBLISEMRIBAGLANTI"), QStringLiteral("INCKEYNO"), false)},
                 {"values", KolonListesi(QStringLiteral("TBLISEMRIBAGLANTI"), QStringLiteral("INCKEYNO"), true)},
                 {"workOrders", workOrders}}));

    // With 100 reserved, 30 produced and 10 issued, production has brought 20 net, and 100 - (30 -
    // 10) = 80 is carried.
    if (progress_)
        progress_(core::MesajGetir(CopyingReservations));
    // Adding 1 to a date value moves it by one day, so a transfer date of 31 December gives 1
    // January. The date comes from PalsoTarihi, not from the base date used for the quantities.
    const platform::TDateTime dayAfter(platform::StrToDateTime(PalsoTarihi()).Value() + 1);
    // Only the work orders that have no reservation in the target yet.
    Execute(Sql(R"(
        INSERT INTO {target} (ISEMRINO, STOK_KODU, YAPKOD, MIKTAR, TARIH, GIR_DEPO)
        SELECT ISEMRI_NO, ISEMRISTOKBAKIYE.STOK_KODU, ISEMRISTOKBAKIYE.YAPKOD,
               REZERVE_MIKTAR - (URETIM_MIKTARI - CIKIS_MIKTARI), {date}, ISEMRISTOKBAKIYE.DEPO_KODU
        FROM ISEMRISTOKBAKIYE INNER JOIN {workOrders} YENIISEMRI ON (ISEMRISTOKBAKIYE.ISEMRI_NO = YENIISEMRI.ISEMRINO)
        WHERE ISEMRISTOKBAKIYE.ISEMRI_NO NOT IN (SELECT ISEMRINO FROM {target} WHERE ISEMRINO IS NOT NULL))",
                {{"target", Target("TBLISEMRIREZERVESTOK")},
                 {"date", core::Trnk(core::DBDateStr(dayAfter))},
                 {"workOrders", workOrders}}));
}

// The recipes of the carried work orders, with their parent rows and their extras re-linked to the new keys
// through I_YEDEK1, which holds each copied row's source key while the rows are copied. The source marks its
// parent rows the same way and keeps the marks.
void WorkOrderTransfer::CopyRecipes()
{
    Show(CopyingRecipes);
    TYTLColumn costs;
    for (const char* column : CostColumns)
        costs.AddYTLCol(QLatin1String(column), YTLExpression(QStringLiteral("ISEMRIREC.") + QLatin1String(column), -1));
    const QString recipes = Target("TBLISEMRIREC");
    // The highest recipe key in the target has to be read before the insert. Keys given out
    // afterwards are larger, so INCKEYNO > {before} picks out this run's rows in the statements
    // that follow.
    data::TXQuery last;
    last.RecSQL(Sql("SELECT MAX(INCKEYNO) FROM {recipes}", {{"recipes", recipes}}));
    const QString before = QString::number(last.Fields(0).AsInteger());

    Execute(QStringLiteral("UPDATE ISEMRIREC SET I_YEDEK1 = INCKEYNO WHERE INCKEYNO IN"
                           " (SELECT UST_RECETE_ID FROM ISEMRIREC WHERE UST_RECETE_ID IS NOT NULL)"));
    // INCKEYNO is left out so that the target gives each row a new key, and the source key goes
    // into I_YEDEK1 instead. The amounts pass through costs, which only the value list needs.
    Execute(Sql(R"(
        INSERT INTO {recipes} ({columns})
        SELECT {values} FROM ISEMRIREC INNER JOIN {workOrders} YENIISEMRI ON (ISEMRIREC.ISEMRINO = YENIISEMRI.ISEMRINO)
        WHERE ISEMRIREC.ISEMRINO NOT IN (SELECT ISEMRINO FROM {recipes}))",
                {{"recipes", recipes},
                 {"columns", KolonListesi(QStringLiteral("ISEMRIREC"), QStringLiteral("INCKEYNO"), false)},
                 {"values", KolonListesi(QStringLiteral("ISEMRIREC"), QStringLiteral("INCKEYNO"), true,
                                         QStringLiteral("I_YEDEK1=ISEMRIREC.INCKEYNO"), &costs)},
                 {"workOrders", Target("TBLISEMRI")}}));
    // Only the rows this run inserted: an older row's parent key is a key of the target already.
    const QString parent = Sql("SELECT MAX(T2.INCKEYNO) FROM {recipes} T2 WHERE T2.I_YEDEK1 = {recipes}.UST_RECETE_ID"
                               " AND T2.INCKEYNO > {before}",
                               {{"recipes", recipes}, {"before", before}});
    // Suppose before is 500 and source row 13 names row 12 as its parent. They arrive as 502 and
    // 501 with 13 and 12 in I_YEDEK1, and row 502 still points to 12; the subquery finds 501 and
    // puts it there. EXISTS keeps a row whose parent was not copied from having its link set to
    // null.
    Execute(Sql(R"(
        UPDATE {recipes} SET UST_RECETE_ID = ({parent})
        WHERE UST_RECETE_ID IS NOT NULL AND {recipes}.INCKEYNO > {before} AND EXISTS ({parent}))",
                {{"recipes", recipes}, {"parent", parent}, {"before", before}}));
    // The extras of the copied rows, on their new keys.
    Execute(Sql(R"(
        INSERT INTO {target} ({columns})
        SELECT {values} FROM ISEMRIRECEK
        INNER JOIN {recipes} YENIISEMRIREC
            ON (ISEMRIRECEK.INCKEYNOEK = YENIISEMRIREC.I_YEDEK1 AND YENIISEMRIREC.INCKEYNO > {before})
        WHERE YENIISEMRIREC.INCKEYNO NOT IN (SELECT INCKEYNOEK FROM {target}))",
                {{"target", Target("TBLISEMRIRECEK")},
                 {"columns", KolonListesi(QStringLiteral("ISEMRIRECEK"), {}, false)},
                 {"values", KolonListesi(QStringLiteral("ISEMRIRECEK"), {}, true,
                                         QStringLiteral("INCKEYNOEK=YENIISEMRIREC.INCKEYNO"))},
                 {"recipes", recipes},
                 {"before", before}}));
    // Has to stay behind the parent update and the insert of the extras, which both find the new
    // rows through I_YEDEK1.
    Execute(Sql("UPDATE {recipes} SET I_YEDEK1 = NULL WHERE I_YEDEK1 IS NOT NULL", {{"recipes", recipes}}));
    // Parent work orders that no work order names go; work orders without a parent (a null) leave the rest be.
    Execute(Sql(R"(
        DELETE FROM {parents}
        WHERE NOT EXISTS (SELECT 1 FROM {workOrders} ISEMRI WHERE ISEMRI.USTISEMRI_ID = {parents}.INCKEYNO))",
                {{"parents", Target("TBLUSTISEMRI")}, {"workOrders", Target("TBLISEMRI")}}));
    Execute(Sql(R"(
        INSERT INTO {target} ({columns})
        SELECT {values} FROM KKHAREKET
        INNER JOIN {records} YENISTOKURS ON ((KKHAREKET.INCKEYNO = YENISTOKURS.INCKEYNO) AND (KKHAREKET.TIP = 6)))",
                {{"target", Target("TBLKKHAREKET")},
                 {"columns", KolonListesi(QStringLiteral("KKHAREKET"), QStringLiteral("INCKEYNO"), false)},
                 {"values", KolonListesi(QStringLiteral("KKHAREKET"), QStringLiteral("INCKEYNO"), true)},
                 {"records", Target("TBLSTOKURS")}}));
}

// The operation records of the carried work orders; their details and extras hang on the new record of the
// same work order and confirmation number.
void WorkOrderTransfer::CopyOperationRecords()
{
    // Unlike the recipes, these inserts do not test for rows the target already has; they rely on
    // the AlreadyCarried check in Run. The records must be in place before the loop, which looks
    // up their new keys.
    Show(CopyingOperationRecords);
    const QString records = Target("TBLUAKMAS");
    Execute(Sql(R"(
        INSERT INTO {records} ({columns})
        SELECT {values} FROM UAKMAS INNER JOIN {workOrders} YENIISEMRI ON (YENIISEMRI.ISEMRINO = UAKMAS.ISEMRINO))",
                {{"records", records},
                 {"columns", KolonListesi(QStringLiteral("UAKMAS"), QStringLiteral("INCKEYNO"), false)},
                 {"values", KolonListesi(QStringLiteral("UAKMAS"), QStringLiteral("INCKEYNO"), true)},
                 {"workOrders", Target("TBLISEMRI")}}));
    // The second item is the column left out of the copy; an empty one leaves out none.
    for (const auto& [table, exclude] : {std::pair{"TBLUAKTOUSKDETAIL", "INCKEYNO"}, std::pair{"UAKMASEK", ""}}) {
        const QString source = QLatin1String(table);
        // A detail with UAKMAS_ID 7 leads to source record 7, whose order and CONFSIRANO lead to
        // the target record, say key 40, and the detail is written with UAKMAS_ID 40. The pair
        // must be unique in the target, or the join would write a detail more than once. UAKMASEK
        // gets the TBL prefix for the target name; TBLUAKTOUSKDETAIL has it already.
        Execute(Sql(R"(
            INSERT INTO {target} ({columns})
            SELECT {values} FROM {table}
            INNER JOIN UAKMAS ON ({table}.UAKMAS_ID = UAKMAS.INCKEYNO)
            INNER JOIN {records} YENIUAKMAS ON (UAKMAS.ISEMRINO = YENIUAKMAS.ISEMRINO AND UAKMAS.CONFSIRANO = YENIUAKMAS.CONFSIRANO))",
                    {{"target", target_.KarsiSirket(
                                    source.startsWith(QLatin1String("TBL")) ? source : QStringLiteral("TBL") + source)},
                     {"columns", KolonListesi(source, QLatin1String(exclude), false)},
                     {"values", KolonListesi(source, QLatin1String(exclude), true,
                                             QStringLiteral("UAKMAS_ID=YENIUAKMAS.INCKEYNO"))},
                     {"table", source},
                     {"records", records}}));
    }
}

void WorkOrderTransfer::Show(int message) const
{
    if (progress_)
        progress_(core::MesajGetir(Message{Module::Palso, message}));
}

// Uses a fresh query that is not bound to the target, so unqualified tables are the current
// company's and target tables must be named through Target.
void WorkOrderTransfer::Execute(const QString& sql) const
{
    data::TXQuery query;
    query.Execute(sql);
}

// Needed in the statements run on the queries bound to the target, where a bare TBLISEMRI would
// mean the target's own table.
QString WorkOrderTransfer::Source(const char* table) const
{
    return core::CrossDBTableName(AktifSirket(false), QLatin1String(table));
}

// The counterpart of Source: lets a statement on the current company's connection write to the
// target's tables.
QString WorkOrderTransfer::Target(const char* table) const
{
    return target_.KarsiSirket(QLatin1String(table));
}

} // namespace transfer::accounts
