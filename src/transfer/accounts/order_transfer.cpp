/*
 * Carries the orders or offers that are still open, or dated after a base date, from the current
 * company into the target company, one SQL statement after another. Headers go first, then the
 * rows that hang on them, the lines, and the rows that hang on the lines; links, quantities and
 * totals are put right afterwards. Two things tie the steps together: the highest line key before
 * the copy, which tells new lines from old ones, and BAGLANTI_NO, which leads each new line back
 * to its source line until the last step. The order of the calls in Run() is therefore fixed.
 */
#include "transfer/accounts/order_transfer.h"

#include "transfer/base/column_list.h"
#include "transfer/base/company_context.h"
#include "transfer/base/redenomination.h"
#include "transfer/base/sql_fragments.h"

#include "core/messages.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_text.h"
#include "erp/erp_session.h"
#include "platform/exceptions.h"

namespace transfer::accounts {

using core::Message;
using core::Module;

namespace {

constexpr Message AllKinds{Module::Vorelk, 779};
constexpr Message CustomerOrders{Module::Palso, 743};
constexpr Message SupplierOrders{Module::Palso, 744};

// Headers of this type are never carried.
constexpr int ClosedHeaderType = 1;

// This switch decides whether an order run also fills the depot-transfer balances.
const QString DepotTransferSection = QStringLiteral("PALSO");
const QString DepotTransferKey = QStringLiteral("SIPDEPTESAYRI");

// Throws when the thread has no session, so the callers can use the reference without a test of
// their own.
erp::TG_VClass& Session()
{
    erp::TG_VClass* session = erp::CurrentGV();
    if (!session)
        throw platform::Exception(QStringLiteral("The thread has no ERP session"));
    return *session;
}

// QString::number() ignores the locale, so no group separators can get into the SQL text.
QString Number(qint64 value)
{
    return QString::number(value);
}

} // namespace

// What differs between the order tables and the offer tables.
struct OrderTransfer::Tables {
    // Both table names stand without the TBL prefix. The source is read under the bare name, and
    // TargetTable() adds the prefix for the tables written in the target.
    const char* header;
    const char* lines;
    // The open part of a line, over the lines table's own name.
    const char* openQuantity;
    // The line details' table type.
    int detailType;
    // Orders: the chosen kinds restrict the headers, lines, quantities and totals too, and the line relations,
    // the depot-transfer balances and the deliveries after the base date take part. Offers: the rows that hang
    // on the lines take the fixed offer kinds, and the delivered quantities are simply taken off.
    bool orders;
    // From here on the members are message numbers of the Palso module: this one is the question
    // put before a second run, the others are shown as progress when their step begins.
    int question;
    int headersAfter;
    int headersUpTo;
    int extraFields;
    int dueDates;
    int lineCopy;
    int explanations;
    int relations;
    int configurations;
    int details;
    int links;
    int quantities;
    int totals;
    int restore;
};

namespace {

// The values are matched to the members by position, so a member added to the struct shifts all
// that follow it. In the open part, a line of 10 with 10 delivered and an F_YEDEK3 of 3 still
// counts as open, because 10 - 10 + 3 is above 0.
constexpr OrderTransfer::Tables OrderTables{
    "SIPAMAS", "SIPATRA", "(SIPATRA.STHAR_GCMIK - SIPATRA.FIRMA_DOVTUT + SIPATRA.F_YEDEK3) > 0",
    2,         true,      681,
    497,       498,       499,
    500,       501,       502,
    469,       736,       737,
    690,       504,       505,
    503};

// Offers have no F_YEDEK3 term: 10 with 10 delivered is closed. The relations message can be 0
// because the steps that show it run for orders only.
constexpr OrderTransfer::Tables OfferTables{
    "TEKLIFMAS", "TEKLIFTRA", "(TEKLIFTRA.STHAR_GCMIK - TEKLIFTRA.FIRMA_DOVTUT) > 0",
    3,           false,       732,
    506,         507,         508,
    509,         510,         502,
    0,           736,         737,
    717,         511,         512,
    718};

// Returns a reference to one of the two constants above, so the result stays valid for the whole
// program.
const OrderTransfer::Tables& TablesOf(OrderDocuments documents)
{
    return documents == OrderDocuments::Orders ? OrderTables : OfferTables;
}

// The kinds of the offer tables' explanations, configuration documents and links.
const QString OfferKinds = QStringLiteral("('C','D','G','H')");

} // namespace

QStringList OrderKindTexts()
{
    return {core::MesajGetir(AllKinds), core::MesajGetir(CustomerOrders), core::MesajGetir(SupplierOrders)};
}

// The base date is turned into SQL text once, and every statement of the run compares with that
// same text.
OrderTransfer::OrderTransfer(const OrderTransferOptions& options, const TargetCompany& target, Progress progress,
                             Question ask)
    : options_(options), tables_(TablesOf(options.documents)), target_(target), progress_(std::move(progress)),
      ask_(std::move(ask)), baseDate_(core::Trnk(core::DBDateStr(options.baseDate)))
{
    // A date that gives empty text is refused here, since otherwise it would end up in the date
    // conditions of every step.
    if (baseDate_ == core::Trnk(QString()))
        throw platform::EConvertError(QStringLiteral("No valid base date"));
}

void OrderTransfer::Run()
{
    // When the question is not answered with yes, the run ends before it has written anything.
    if (!AskBeforeSecondRun())
        return;
    CopyHeaders();
    CopyHeaderRows();
    // The key has to be read before CopyLines(), as every line above it is later taken for a line
    // of this run. The relation rows get a mark of their own for the same reason.
    linesBefore_ = MaxKey(QStringLiteral("TBL") + QLatin1String(tables_.lines));
    relationsBefore_ = tables_.orders ? MaxKey(QStringLiteral("TBLFATKALEMILISKI")) : 0;
    CopyLines();
    CopyLineRows();
    // Links can be translated only when all lines are in, because a line may refer to one that is
    // inserted after it.
    RelinkLines();
    if (tables_.orders && core::PrgParamBool(DepotTransferSection, DepotTransferKey))
        WriteDepotTransferBalances();
    // Comes after RelinkLines(), since the choice of quantities depends on whether L_YEDEK9 has
    // become -1.
    WriteOpenQuantities();
    // The totals are summed from the quantities just written; before that step the lines still
    // hold the full source quantities.
    WriteHeaderTotals();
    // Has to stay last: it overwrites the source keys in BAGLANTI_NO, through which the steps
    // above find the source lines.
    RestoreLineLinks();
}

// A target that holds headers up to the base date has had a run already.
bool OrderTransfer::AskBeforeSecondRun()
{
    data::TXQuery query;
    // Looks only at headers that a run would write for the chosen branch and kinds, so an earlier
    // run for supplier orders raises no question before one for customer orders.
    query.RecSQL(Sql(R"(
        SELECT COUNT(*) FROM {header}
        WHERE {branch} AND TIPI <> {closed} {kinds} AND TARIH <= {date})",
                     {{"header", Target(tables_.header)},
                      {"branch", Branch({})},
                      {"closed", Number(ClosedHeaderType)},
                      {"kinds", Kinds(QStringLiteral("FTIRSIP"))},
                      {"date", baseDate_}}));
    if (query.Fields(0).AsInteger() <= 0)
        return true;
    // Without a callback the answer is no, so a caller that cannot ask never starts a second run.
    return ask_ && ask_(core::MesajGetir(Message{Module::Palso, tables_.question}));
}

// Headers dated after the base date, then those up to it that still have an open line.
void OrderTransfer::CopyHeaders()
{
    TYTLColumn amounts;
    for (const char* column :
         {"BRUTTUTAR", "SAT_ISKT", "MFAZ_ISKT", "GEN_ISK1T", "GEN_ISK2T", "GEN_ISK3T", "KDV", "FAT_ALTM1", "FAT_ALTM2",
          "kdv_dahil_brut_top", "kdv_tenzil", "malfazlasikdvsi", "geneltoplam", "yuvarlama", "bag_tutar", "F_YEDEK3"})
        amounts.AddYTLCol(QLatin1String(column), YTLExpression(QLatin1String(column), 0));
    amounts.AddYTLCol(QStringLiteral("BRMALIYET"), YTLExpression(QStringLiteral("BRMALIYET"), -1));
    const QString header = QLatin1String(tables_.header);
    // Both lists are built from the same table with the same exclusions, so that names and values
    // line up in the INSERT. Only the value list gets the conversion expressions.
    const QString columns = KolonListesi(header, {}, false);
    const QString values = KolonListesi(header, {}, false, {}, &amounts);

    // Used once for each side of the base date. The comparison sign goes into the search for an
    // existing header too, so a source header is compared only with target headers on its own side
    // of the date.
    const auto copy = [&](int message, const QString& dated, const QString& openLine) {
        Show(message);
        Execute(Sql(R"(
            INSERT INTO {target} ({columns})
            SELECT {values} FROM {header} ESKI
            WHERE {branch} AND ESKI.TIPI <> {closed} {kinds} AND ESKI.TARIH {dated} {date} {openLine}
              AND NOT EXISTS (SELECT 1 FROM {target} YENI
                              WHERE {newBranch} AND YENI.FTIRSIP = ESKI.FTIRSIP AND YENI.FATIRS_NO = ESKI.FATIRS_NO
                                AND YENI.CARI_KODU = ESKI.CARI_KODU {newKinds} AND YENI.TARIH {dated} {date}))",
                    {{"target", TargetTable(header)},
                     {"columns", columns},
                     {"values", values},
                     {"header", header},
                     {"branch", Branch(QStringLiteral("ESKI"))},
                     {"closed", Number(ClosedHeaderType)},
                     {"kinds", Kinds(QStringLiteral("ESKI.FTIRSIP"))},
                     {"dated", dated},
                     {"date", baseDate_},
                     {"openLine", openLine},
                     {"newBranch", Branch(QStringLiteral("YENI"))},
                     {"newKinds", Kinds(QStringLiteral("YENI.FTIRSIP"))}}));
    };
    // Headers after the base date need no open line, so the condition stays empty. With a base
    // date of 31 December, an order of 5 January goes over even when it is fully delivered.
    copy(tables_.headersAfter, QStringLiteral(">"), {});
    // One open line is enough for the whole header. An order of 20 December with two lines, 10 of
    // 10 and 4 of 10 delivered, is carried because of the second; CopyLines() then decides line by
    // line.
    copy(tables_.headersUpTo, QStringLiteral("<="),
         Sql(R"(
        AND EXISTS (SELECT 1 FROM {lines}
                    WHERE {lines}.FISNO = ESKI.FATIRS_NO AND {lines}.STHAR_FTIRSIP = ESKI.FTIRSIP
                      AND {lines}.STHAR_ACIKLAMA = ESKI.CARI_KODU AND {lines}.STHAR_HTUR = 'H' AND {open}))",
             {{"lines", QLatin1String(tables_.lines)}, {"open", QLatin1String(tables_.openQuantity)}}));
}

// The extra fields and due dates of the headers now in the target, where it has none of its own.
void OrderTransfer::CopyHeaderRows()
{
    // The join goes to the headers in the target, so rows of a document that was not carried stay
    // behind. For offers the kind condition is empty.
    const auto copy = [&](int message, const QString& table, const QString& values) {
        Show(message);
        // The search for existing rows goes by document, not by row. A document with three due
        // dates still gets all three, because the statement sees the target as it was before its
        // own inserts.
        Execute(Sql(R"(
            INSERT INTO {target} ({columns})
            SELECT {values} FROM {table}
            INNER JOIN {headers} YENIMAS ON ({branch} AND YENIMAS.FTIRSIP = {table}.FKOD {kinds}
                                             AND YENIMAS.FATIRS_NO = {table}.FATIRSNO AND YENIMAS.CARI_KODU = {table}.CKOD)
            WHERE NOT EXISTS (SELECT 1 FROM {target} E
                              WHERE E.FKOD = {table}.FKOD AND E.FATIRSNO = {table}.FATIRSNO AND E.CKOD = {table}.CKOD))",
                    {{"target", TargetTable(table)},
                     {"columns", KolonListesi(table, {}, false)},
                     {"values", values},
                     {"table", table},
                     {"headers", Target(tables_.header)},
                     {"branch", Branch(QStringLiteral("YENIMAS"))},
                     {"kinds", Kinds(QStringLiteral("YENIMAS.FTIRSIP"))}}));
    };
    copy(tables_.extraFields, QStringLiteral("FATUEK"), KolonListesi(QStringLiteral("FATUEK"), {}, true));
    TYTLColumn amount;
    // The column is written with its table name because the query joins the headers as well.
    amount.AddYTLCol(QStringLiteral("TUTAR"), YTLExpression(QStringLiteral("FATUVADE.TUTAR"), 0));
    copy(tables_.dueDates, QStringLiteral("FATUVADE"), KolonListesi(QStringLiteral("FATUVADE"), {}, true, {}, &amount));
}

// The lines of the carried headers that are open, marked to keep, or dated after the base date; a header that
// has any line in the target gets none. Lines up to the base date arrive with FIRMA_DOVTUT -1, so that their
// quantities are worked out afterwards; BAGLANTI_NO holds the source line's key until the end of the run.
void OrderTransfer::CopyLines()
{
    Show(tables_.lineCopy);
    const QString lines = QLatin1String(tables_.lines);
    TYTLColumn prices;
    for (const char* column : {"STHAR_NF", "STHAR_BF", "STHAR_IAF", "REDMIK"})
        prices.AddYTLCol(QLatin1String(column), YTLExpression(lines + QLatin1Char('.') + QLatin1String(column), -1));
    const QString discount = lines + QStringLiteral(".STHAR_SATISK");
    const QString converted = YTLExpression(discount, -1);
    // Small discounts get a rule of their own. In the usual case 0.5 becomes 0.0005, while 5 takes
    // the normal conversion; under AzerbaycanEskiYil() 0.0005 stays as it is and 0.5 is converted.
    prices.AddYTLCol(QStringLiteral("STHAR_SATISK"),
                     AzerbaycanEskiYil()
                         ? Sql("(CASE WHEN {d}<0.001 THEN {d} ELSE {c} END)", {{"d", discount}, {"c", converted}})
                         : Sql("(CASE WHEN {d}<1 THEN {d}/1000 ELSE {c} END)", {{"d", discount}, {"c", converted}}));
    // INCKEYNO is left out of both column lists, so a new line gets a key of its own and the
    // source key has to be kept elsewhere. The -1 in FIRMA_DOVTUT is the mark by which
    // WriteOpenQuantities() finds its lines.
    const QString renames = Sql("BAGLANTI_NO={lines}.INCKEYNO\n"
                                "FIRMA_DOVTUT=(CASE WHEN {lines}.STHAR_TARIH<={date} THEN -1 ELSE "
                                "{lines}.FIRMA_DOVTUT END)",
                                {{"lines", lines}, {"date", baseDate_}});
    const QString branch = Number(Session().Vorelk_Sube());
    // The three reasons to carry a line are joined by OR: a fully delivered line still goes over
    // when its L_YEDEK9 is -1 or it is dated after the base date. The test for existing lines
    // covers the whole document, so a second run neither doubles its lines nor adds missing ones.
    // Lines are taken from the session's branch alone, also with split documents.
    Execute(Sql(R"(
        INSERT INTO {target} ({columns})
        SELECT {values} FROM {lines}
        INNER JOIN {headers} YENIMAS ON (YENIMAS.FTIRSIP = {lines}.STHAR_FTIRSIP AND YENIMAS.FATIRS_NO = {lines}.FISNO
                                         AND YENIMAS.CARI_KODU = {lines}.STHAR_ACIKLAMA {kinds})
        WHERE {lines}.SUBE_KODU = {branch} AND {lines}.STHAR_HTUR = 'H' AND YENIMAS.TIPI <> {closed}
          AND ({open} OR {lines}.L_YEDEK9 = -1 OR {lines}.STHAR_TARIH > {date})
          AND NOT EXISTS (SELECT 1 FROM {target} B
                          WHERE B.SUBE_KODU = {branch} AND B.STHAR_HTUR = 'H' AND B.STHAR_FTIRSIP = {lines}.STHAR_FTIRSIP
                            AND B.FISNO = {lines}.FISNO AND B.STHAR_ACIKLAMA = {lines}.STHAR_ACIKLAMA))",
                {{"target", TargetTable(tables_.lines)},
                 {"columns", KolonListesi(lines, QStringLiteral("INCKEYNO"), false)},
                 {"values", KolonListesi(lines, QStringLiteral("INCKEYNO"), true, renames, &prices)},
                 {"lines", lines},
                 {"headers", Target(tables_.header)},
                 {"kinds", Kinds(QStringLiteral("YENIMAS.FTIRSIP"))},
                 {"branch", branch},
                 {"closed", Number(ClosedHeaderType)},
                 {"open", QLatin1String(tables_.openQuantity)},
                 {"date", baseDate_}}));
}

// The explanations, relations, configuration documents and details of the source lines, hung on the new lines.
void OrderTransfer::CopyLineRows()
{
    const QString newLines = TargetTable(tables_.lines);
    const auto copy = [&](int message, const char* table, const QString& exclude, const QString& renames,
                          const QString& join, const QString& condition) {
        Show(message);
        const QString source = QLatin1String(table);
        Execute(Sql(R"(
            INSERT INTO {target} ({columns})
            SELECT {values} FROM {source}
            INNER JOIN {newLines} YENIHAR ON ({join})
            WHERE {new} {condition})",
                    {{"target", TargetTable(table)},
                     {"columns", KolonListesi(source, exclude, false)},
                     {"values", KolonListesi(source, exclude, true, renames)},
                     {"source", source},
                     {"newLines", newLines},
                     {"join", join},
                     {"new", NewLines(QStringLiteral("YENIHAR"))},
                     {"condition", condition}}));
    };

    // Here INCKEYNO is the reference to the line itself, so it is replaced rather than excluded as
    // in the other tables. Existing explanations are looked for by document: one that has any in
    // the target gets no more.
    copy(tables_.explanations, "SSATIRAC", {}, QStringLiteral("INCKEYNO=YENIHAR.INCKEYNO"),
         QStringLiteral("SSATIRAC.INCKEYNO = YENIHAR.BAGLANTI_NO"),
         LineRowKinds(QStringLiteral("SSATIRAC.BGTIP")) +
             Sql(R"(
             AND NOT EXISTS (SELECT 1 FROM {target} E
                             WHERE E.BGTIP = YENIHAR.STHAR_FTIRSIP AND E.FATNO = YENIHAR.FISNO
                               AND E.CKOD = YENIHAR.STHAR_ACIKLAMA {kinds}))",
                 {{"target", Target("TBLSSATIRAC")}, {"kinds", LineRowKinds(QStringLiteral("E.BGTIP"))}}));
    if (tables_.orders) {
        // The relation table has no kind column in use here; the kind is read from the sixteenth
        // character of ANAHTAR and must agree with that of the line.
        const QString kindOf = core::DBSubString(QStringLiteral("FATKALEMILISKI.ANAHTAR"), 16, 1);
        copy(tables_.relations, "FATKALEMILISKI", QStringLiteral("INCKEYNO"),
             QStringLiteral("SATIRINCKEYNO=YENIHAR.INCKEYNO"),
             QStringLiteral("FATKALEMILISKI.SATIRINCKEYNO = YENIHAR.BAGLANTI_NO"),
             Sql(R"(
                 AND {kindOf} = YENIHAR.STHAR_FTIRSIP {kinds}
                 AND NOT EXISTS (SELECT 1 FROM {target} E
                                 WHERE E.SATIRINCKEYNO = YENIHAR.INCKEYNO AND {targetKindOf} = YENIHAR.STHAR_FTIRSIP))",
                 {{"kindOf", kindOf},
                  {"kinds", Kinds(QStringLiteral("YENIHAR.STHAR_FTIRSIP"))},
                  {"target", Target("TBLFATKALEMILISKI")},
                  {"targetKindOf", core::DBSubString(QStringLiteral("E.ANAHTAR"), 16, 1)}}));
    }
    // BELGE_ID holds the line key, so existing rows are looked for under the new key together with
    // the document kind.
    copy(tables_.configurations, "CONFIGBELGELER", QStringLiteral("INCKEYNO"),
         QStringLiteral("BELGE_ID=YENIHAR.INCKEYNO"), QStringLiteral("CONFIGBELGELER.BELGE_ID = YENIHAR.BAGLANTI_NO"),
         LineRowKinds(QStringLiteral("CONFIGBELGELER.BELGE_TIPI")) +
             Sql(R"(
             AND NOT EXISTS (SELECT 1 FROM {target} E
                             WHERE E.BELGE_TIPI = YENIHAR.STHAR_FTIRSIP AND E.BELGE_ID = YENIHAR.INCKEYNO {kinds}))",
                 {{"target", Target("TBLCONFIGBELGELER")}, {"kinds", LineRowKinds(QStringLiteral("E.BELGE_TIPI"))}}));
    // Details of several tables share KALEMDETAY, and their line keys may coincide. The type, 2
    // for orders and 3 for offers, therefore stands in the join as well as in the test for
    // existing rows.
    const QString type = Number(tables_.detailType);
    copy(tables_.details, "KALEMDETAY", QStringLiteral("INCKEYNO"), QStringLiteral("REFINCKEYNO=YENIHAR.INCKEYNO"),
         Sql("KALEMDETAY.REFINCKEYNO = YENIHAR.BAGLANTI_NO AND KALEMDETAY.TABLOTIPI = {type}", {{"type", type}}),
         Sql(R"(
             AND NOT EXISTS (SELECT 1 FROM {target} E WHERE E.TABLOTIPI = {type} AND E.REFINCKEYNO = YENIHAR.INCKEYNO))",
             {{"target", Target("TBLKALEMDETAY")}, {"type", type}}));
}

// The related lines of the new relation rows, and the linked lines of the new lines, point at the new keys;
// a link that finds no carried line becomes -1 for a stock card kept apart (B_YEDEK7 1), else 0.
void OrderTransfer::RelinkLines()
{
    const QString lines = TargetTable(tables_.lines);
    if (tables_.orders) {
        Show(tables_.relations);
        const QString relations = Target("TBLFATKALEMILISKI");
        // RELINCKEYNO was copied unchanged and still names a source line; the new line with that
        // number in BAGLANTI_NO supplies the new key. MAX keeps the subquery to a single value.
        const QString related = Sql(R"(
            SELECT MAX(YENIHAR.INCKEYNO) FROM {lines} YENIHAR
            WHERE {new} AND YENIHAR.BAGLANTI_NO = {relations}.RELINCKEYNO AND {kindOf} = YENIHAR.STHAR_FTIRSIP {kinds})",
                                    {{"lines", lines},
                                     {"new", NewLines(QStringLiteral("YENIHAR"))},
                                     {"relations", relations},
                                     {"kindOf", core::DBSubString(relations + QStringLiteral(".ANAHTAR"), 16, 1)},
                                     {"kinds", Kinds(QStringLiteral("YENIHAR.STHAR_FTIRSIP"))}});
        Execute(Sql(R"(
            UPDATE {relations} SET RELINCKEYNO = ({related})
            WHERE {relations}.INCKEYNO > {before} AND EXISTS ({related}))",
                    {{"relations", relations}, {"related", related}, {"before", Number(relationsBefore_)}}));
    }

    Show(tables_.links);
    Execute(Sql(R"(
        UPDATE {lines} SET L_YEDEK9 = {link}
        WHERE {lines}.BAGLANTI_NO <> 0 AND {new} AND {scope} {kinds})",
                {{"lines", lines},
                 {"link", IsNullExpr(Sql(R"(
                     (SELECT MAX(T2.INCKEYNO) FROM {lines} T2
                      WHERE {new} AND {lines}.L_YEDEK9 <> 0 AND T2.BAGLANTI_NO = {lines}.L_YEDEK9))",
                                         {{"lines", lines}, {"new", NewLines(QStringLiteral("T2"))}}),
                                     Sql(R"(
                     (CASE WHEN (SELECT DISTINCT STSABIT.B_YEDEK7 FROM STSABIT
                                 WHERE {lines}.STOK_KODU = STSABIT.STOK_KODU) = 1 THEN -1 ELSE 0 END))",
                                         {{"lines", lines}}))},
                 {"new", NewLines(lines)},
                 {"scope", Session().WhereXValue()},
                 {"kinds", LineRowKinds(QStringLiteral("STHAR_FTIRSIP"))}}));
}

// The open depot-transfer deliveries of the source's order lines as they stood on the base date.
void OrderTransfer::WriteDepotTransferBalances()
{
    const QString balances = Target("TBLDEPTESAYRIBAKIYE");
    // Sums what was delivered against an order line after the base date, either over all
    // deliveries or over depot transfers alone (kind '8', type 'B'). A SUM over no rows is NULL
    // and would make the whole subtraction NULL, hence the 0.
    const auto deliveredAfter = [&](const char* column, bool depotTransfers) {
        return IsNullExpr(Sql(R"(
            (SELECT SUM(STHAR.{column}) FROM STHAR {noLock}
             WHERE STHAR.STHAR_SIPNUM = SIPATRA.FISNO AND STHAR.STRA_SIPKONT = SIPATRA.STRA_SIPKONT
               AND STHAR.STOK_KODU = SIPATRA.STOK_KODU AND STHAR.STHAR_GCKOD = SIPATRA.STHAR_GCKOD
               AND STHAR.STHAR_HTUR <> 'N' AND STHAR.STHAR_TARIH > {date} {depot}))",
                              {{"column", QLatin1String(column)},
                               {"noLock", data::NoLockHint()},
                               {"date", baseDate_},
                               {"depot", depotTransfers ? QStringLiteral("AND STHAR.STHAR_FTIRSIP = '8' AND "
                                                                         "STHAR.STHAR_HTUR = 'B'")
                                                        : QString()}}),
                          QStringLiteral("0"));
    };
    // The table is emptied as a whole first, so a repeated run replaces the balances instead of
    // adding to them.
    Execute(Sql("DELETE FROM {balances}", {{"balances", balances}}));
    // Today's figures minus the later deliveries give the state on the base date. With 10
    // delivered in all, 3 of them later, FIRMA_DOVTUT is written as 7; with 5 in F_YEDEK3 and 2
    // later depot transfers, F_YEDEK3 is written as 3.
    Execute(Sql(R"(
        INSERT INTO {balances} (SUBE_KODU, FISNO, STRA_SIPKONT, STHAR_ACIKLAMA, STOK_KODU,
                                FIRMA_DOVTUT, FIRMA_DOVMAL, F_YEDEK3, F_YEDEK4)
        SELECT SIPATRA.SUBE_KODU, SIPATRA.FISNO, SIPATRA.STRA_SIPKONT, SIPATRA.STHAR_ACIKLAMA, SIPATRA.STOK_KODU,
               SIPATRA.FIRMA_DOVTUT - {quantity}, SIPATRA.FIRMA_DOVMAL - {freeGoods},
               SIPATRA.F_YEDEK3 - {depotQuantity}, SIPATRA.F_YEDEK4 - {depotFreeGoods}
        FROM SIPATRA
        WHERE SIPATRA.F_YEDEK3 + SIPATRA.F_YEDEK4 > 0
          AND EXISTS (SELECT 1 FROM STHAR {noLock}
                      WHERE STHAR.STHAR_SIPNUM = SIPATRA.FISNO AND STHAR.STRA_SIPKONT = SIPATRA.STRA_SIPKONT
                        AND STHAR.STOK_KODU = SIPATRA.STOK_KODU AND STHAR.STHAR_HTUR = 'B'
                        AND STHAR.STHAR_FTIRSIP = '8'))",
                {{"balances", balances},
                 {"quantity", deliveredAfter("STHAR_GCMIK", false)},
                 {"freeGoods", deliveredAfter("STHAR_MALFISK", false)},
                 {"depotQuantity", deliveredAfter("STHAR_GCMIK", true)},
                 {"depotFreeGoods", deliveredAfter("STHAR_MALFISK", true)},
                 {"noLock", data::NoLockHint()}}));
}

// The new lines dated up to the base date take what was still open on it. Orders add back what was delivered
// after it, which the stock transfer carries as movements of the new year, and count that as delivered; under
// separate depot-transfer deliveries (DAT_TESAYRI 'E') they keep the source's quantities.
void OrderTransfer::WriteOpenQuantities()
{
    Show(tables_.quantities);
    const QString lines = TargetTable(tables_.lines);
    // Reads a value from the source line behind the target line being updated. It works only while
    // BAGLANTI_NO still holds the source key.
    const auto source = [&](const QString& expression) {
        return Sql("(SELECT {expression} FROM {sourceLines} ESKI WHERE ESKI.INCKEYNO = {lines}.BAGLANTI_NO)",
                   {{"expression", expression}, {"sourceLines", QLatin1String(tables_.lines)}, {"lines", lines}});
    };
    const auto deliveredAfter = [&](const char* column) {
        // For offers the added part is a plain 0, so the open quantity is simply the quantity less
        // what was delivered.
        if (!tables_.orders)
            return QStringLiteral("0");
        // The movements are read from the source company, under the order number, position and
        // stock code that the new line shares with its source line.
        return IsNullExpr(Sql(R"(
            (SELECT SUM(STHAR.{column}) FROM STHAR {noLock}
             WHERE STHAR.STHAR_SIPNUM = {lines}.FISNO AND STHAR.STRA_SIPKONT = {lines}.STRA_SIPKONT
               AND STHAR.STOK_KODU = {lines}.STOK_KODU AND STHAR.STHAR_GCKOD = {lines}.STHAR_GCKOD
               AND STHAR.STHAR_ACIKLAMA = {lines}.STHAR_ACIKLAMA AND STHAR.STHAR_HTUR <> 'N'
               AND STHAR.STHAR_TARIH > {date}))",
                              {{"column", QLatin1String(column)},
                               {"noLock", data::NoLockHint()},
                               {"lines", lines},
                               {"date", baseDate_}}),
                          QStringLiteral("0"));
    };
    // What was open on the base date, for lines whose link is (LinkedKept) or is not -1.
    const auto open = [&](const char* column, const char* delivered, bool linkedKept) {
        const QString all = source(QStringLiteral("ESKI.") + QLatin1String(column));
        // For 10 ordered and 7 delivered, 2 of them after the base date, this gives 10 - 7 + 2 =
        // 5, the quantity open on that date. The 2 are later written as delivered, so 3 remain
        // open in the target, as many as in the source.
        const QString rest = source(QStringLiteral("ESKI.") + QLatin1String(column) + QStringLiteral(" - ESKI.") +
                                    QLatin1String(delivered)) +
                             QStringLiteral(" + ") + deliveredAfter(column);
        // One of the two groups of lines takes the open rest and the other the full source value.
        // With linkedKept false, lines with -1 in L_YEDEK9 keep the full value; with true, they
        // are the ones that are reduced.
        return Sql("(CASE WHEN L_YEDEK9 {op} -1 THEN {rest} ELSE {all} END)",
                   {{"op", linkedKept ? QStringLiteral("=") : QStringLiteral("<>")}, {"rest", rest}, {"all", all}});
    };
    // The parameter is queried for orders only, since offers have no depot transfers to keep
    // apart.
    const bool separate = tables_.orders && DepotTransfersSeparate();

    QStringList settings;
    settings << QStringLiteral("STHAR_GCMIK = ") + (separate ? source(QStringLiteral("ESKI.STHAR_GCMIK"))
                                                             : open("STHAR_GCMIK", "FIRMA_DOVTUT", false));
    settings << QStringLiteral("STHAR_MALFISK = ") + (separate ? source(QStringLiteral("ESKI.STHAR_MALFISK"))
                                                               : open("STHAR_MALFISK", "FIRMA_DOVMAL", false));
    // The condition is turned round for these two columns: they are reduced on the lines with -1,
    // where STHAR_GCMIK and STHAR_MALFISK keep their full value outside the separate case.
    settings << QStringLiteral("KKMALF = ") + open("KKMALF", "FIRMA_DOVMAL", true);
    settings << QStringLiteral("STHAR_GCMIK2 = ") + open("STHAR_GCMIK2", "FIRMA_DOVTUT", true);
    // Each of the three branches sets FIRMA_DOVTUT, which also removes the -1 that CopyLines()
    // left there.
    if (!tables_.orders) {
        settings << QStringLiteral("FIRMA_DOVTUT = 0") << QStringLiteral("FIRMA_DOVMAL = 0");
    } else if (separate) {
        // With the full quantities kept above, the delivered figures have to come from the source
        // as well, or the line would seem more open than it is.
        for (const char* column : {"FIRMA_DOVTUT", "FIRMA_DOVMAL", "F_YEDEK3", "F_YEDEK4"})
            settings << QLatin1String(column) + QStringLiteral(" = ") +
                            source(QStringLiteral("ESKI.") + QLatin1String(column));
    } else {
        // F_YEDEK3 and F_YEDEK4 are added to the delivered figures and set to 0 in the same
        // UPDATE. The sums still see the old values, because the right-hand sides read the row as
        // it was before the statement.
        settings << QStringLiteral("FIRMA_DOVTUT = ") + deliveredAfter("STHAR_GCMIK") + QStringLiteral(" + F_YEDEK3")
                 << QStringLiteral("FIRMA_DOVMAL = ") + deliveredAfter("STHAR_MALFISK") + QStringLiteral(" + F_YEDEK4")
                 << QStringLiteral("F_YEDEK3 = 0") << QStringLiteral("F_YEDEK4 = 0");
    }
    // Lines after the base date never received the -1 and keep the quantities they were copied
    // with. The key condition protects older target lines that happen to hold -1.
    Execute(Sql(R"(
        UPDATE {lines} SET {settings}
        WHERE {scope} AND FIRMA_DOVTUT = -1 AND STHAR_TARIH <= {date} AND {new} {kinds})",
                {{"lines", lines},
                 {"settings", settings.join(QStringLiteral(",\n"))},
                 {"scope", Session().WhereXValue()},
                 {"date", baseDate_},
                 {"new", NewLines(lines)},
                 {"kinds", Kinds(QStringLiteral("STHAR_FTIRSIP"))}}));
}

// The count and totals of the headers up to the base date, from their lines in the target.
void OrderTransfer::WriteHeaderTotals()
{
    Show(tables_.totals);
    const QString headers = TargetTable(tables_.header);
    const QString lines = TargetTable(tables_.lines);
    QStringList settings;
    // A header without lines in the target totals 0 rather than NULL, which its columns refuse.
    for (const auto& [column, total] : {std::pair{"FATKALEM_ADEDI", "COUNT(*)"},
                                        {"BRUTTUTAR", "Sum(Sthar_Gcmik*Sthar_Bf)"},
                                        {"Mfaz_Iskt", "Sum(Sthar_Malfisk*Sthar_Bf)"},
                                        {"Sat_IskT", "Sum(Sthar_Gcmik*(Sthar_Bf*Sthar_Satisk))"},
                                        {"Kdv", "Sum(Sthar_Gcmik*(Sthar_Nf*Sthar_Kdv/100.))"},
                                        {"GenelToplam", "Sum(Sthar_Gcmik*(Sthar_Nf*(1+Sthar_Kdv/100.)))"}})
        settings << QLatin1String(column) + QStringLiteral(" = ") +
                        IsNullExpr(Sql(R"(
            (SELECT {total} FROM {lines} YENITRA
             WHERE {headers}.FTIRSIP = YENITRA.STHAR_FTIRSIP AND {headers}.FATIRS_NO = YENITRA.FISNO
               AND {headers}.CARI_KODU = YENITRA.STHAR_ACIKLAMA))",
                                       {{"total", QLatin1String(total)}, {"lines", lines}, {"headers", headers}}),
                                   QStringLiteral("0"));
    // For 5 units at a net price of 100 with 20 percent tax, Kdv becomes 100 and GenelToplam 600.
    // The condition goes by branch, date and kind, not by what this run inserted, so headers
    // already in the target are summed again from their lines too. Headers after the base date
    // keep the totals they were copied with.
    Execute(Sql(R"(
        UPDATE {headers} SET {settings}
        WHERE {branch} AND TARIH <= {date} {kinds})",
                {{"headers", headers},
                 {"settings", settings.join(QStringLiteral(",\n"))},
                 {"branch", Branch({})},
                 {"date", baseDate_},
                 {"kinds", Kinds(QStringLiteral("FTIRSIP"))}}));
}

// The new lines take back the link column of their source line.
void OrderTransfer::RestoreLineLinks()
{
    Show(tables_.restore);
    const QString lines = TargetTable(tables_.lines);
    // The subquery uses the source key in BAGLANTI_NO one last time to fetch the source line's own
    // BAGLANTI_NO, which then replaces it. From here on the new lines no longer lead back to their
    // source.
    Execute(Sql(R"(
        UPDATE {lines} SET BAGLANTI_NO = {link}
        WHERE {scope} AND {new} {kinds})",
                {{"lines", lines},
                 {"link", core::DBIsNullExpr(Sql("(SELECT BAGLANTI_NO FROM {source} ESKI WHERE ESKI.INCKEYNO = "
                                                 "{lines}.BAGLANTI_NO)",
                                                 {{"source", QLatin1String(tables_.lines)}, {"lines", lines}}),
                                             core::TFieldType::ftInteger)},
                 {"scope", Session().WhereXValue()},
                 {"new", NewLines(lines)},
                 {"kinds", LineRowKinds(QStringLiteral("STHAR_FTIRSIP"))}}));
}

// A single parameter row with 'E' is enough. The table is read under its bare name, so it is the
// current company's setting that counts, not the target's.
bool OrderTransfer::DepotTransfersSeparate() const
{
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT COUNT(*) FROM SFATUPRM WHERE DAT_TESAYRI = 'E'"));
    return query.Fields(0).AsInteger() > 0;
}

// Progress is optional: without a callback the steps run silently.
void OrderTransfer::Show(int message) const
{
    if (progress_)
        progress_(core::MesajGetir(Message{Module::Palso, message}));
}

// Nothing in this class catches an exception from a statement, so one ends Run() at that step and
// the later steps, which build on its rows, are not reached.
void OrderTransfer::Execute(const QString& sql) const
{
    data::TXQuery query;
    query.Execute(sql);
}

// Expects the full table name with its TBL prefix and reads the target's table, not the source's.
int OrderTransfer::MaxKey(const QString& table) const
{
    data::TXQuery query;
    query.RecSQL(Sql("SELECT MAX(INCKEYNO) FROM {table}", {{"table", target_.KarsiSirket(table)}}));
    return static_cast<int>(query.Fields(0).AsInteger());
}

// Passes the name on as given, so the caller decides whether it carries the TBL prefix. With the
// bare header name it is used for reading only.
QString OrderTransfer::Target(const QString& table) const
{
    return target_.KarsiSirket(table);
}

// For the names held in Tables and other bare names: SIPATRA is looked up as TBLSIPATRA.
QString OrderTransfer::TargetTable(const QString& name) const
{
    return target_.KarsiSirket(QStringLiteral("TBL") + name);
}

// The session's branch; with split documents also the head office's branch -1.
QString OrderTransfer::Branch(const QString& alias) const
{
    const QString column = alias.isEmpty() ? QStringLiteral("SUBE_KODU") : alias + QStringLiteral(".SUBE_KODU");
    const QString branch = Number(Session().Vorelk_Sube());
    // The outer brackets keep the OR together when further conditions follow with AND. For branch
    // 2 and alias YENI the text is ((YENI.SUBE_KODU = -1) OR (YENI.SUBE_KODU = 2)).
    if (options_.splitDocuments)
        return Sql(" (({c} = -1) OR ({c} = {b})) ", {{"c", column}, {"b", branch}});
    return Sql(" {c} = {b} ", {{"c", column}, {"b", branch}});
}

// The chosen order kinds; offers take every kind here.
QString OrderTransfer::Kinds(const QString& column) const
{
    // The result is either empty or begins with AND, so it can only be placed after another
    // condition in the statement.
    if (!tables_.orders)
        return {};
    switch (options_.kinds) {
    case OrderKinds::Customer: return QStringLiteral(" AND ") + column + QStringLiteral(" = '6' ");
    case OrderKinds::Supplier: return QStringLiteral(" AND ") + column + QStringLiteral(" = '7' ");
    case OrderKinds::All: break;
    }
    // Even the choice of all kinds keeps a condition, so rows of a kind other than '6' and '7' are
    // left alone.
    return QStringLiteral(" AND ") + column + QStringLiteral(" IN ('6','7') ");
}

// The kinds of the rows that hang on lines: the chosen order kinds, or the four offer kinds.
QString OrderTransfer::LineRowKinds(const QString& column) const
{
    // Unlike Kinds(), this gives a condition for offers too.
    if (tables_.orders)
        return Kinds(column);
    return QStringLiteral(" AND ") + column + QStringLiteral(" IN ") + OfferKinds + QLatin1Char(' ');
}

// Holds only once Run() has read linesBefore_: with a value of 1000, lines from 1001 on are new.
// It also relies on nobody else adding lines to the target table during the run, as theirs would
// be taken for new ones too.
QString OrderTransfer::NewLines(const QString& alias) const
{
    return Sql(" {alias}.INCKEYNO > {before} ", {{"alias", alias}, {"before", Number(linesBefore_)}});
}

} // namespace transfer::accounts
