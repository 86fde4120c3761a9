// The order reservation query: every open customer-order line with the stock movements and reservation rows that
// reserve, deliver or consume stock for it, gathered in two work tables of the session that reads them.
#include "production/order_reservation.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "data/query_text.h"
#include "mrp/mrp_parameters.h"

namespace production {

namespace {

// A work order or reservation whose order number is this belongs to no order.
const QString NoOrder = QStringLiteral("'000000000000000'");

// With no current session the answer is false, so the SQL Server branch is the default: table
// names get the '#' prefix and the tables are created instead of emptied.
bool OnOracle()
{
    const core::TBasisClass* session = core::CurrentSession();
    return session && session->DataBaseType() == core::TDataBaseType::dtOracle;
}

// In SQL a comparison with NULL is neither true nor false, so a nullable text column goes through
// here before it is compared with = or <>. Without it a row with a NULL order number or variant
// would drop out of the result.
QString NullSafe(const QString& expression)
{
    return core::DBIsNullExpr(expression, core::TFieldType::ftString);
}

// Both arguments are pasted in as SQL text, so a string literal has to arrive already quoted.
// Nvl("R.SIRA", "0") gives the name from core::DBNull() followed by "(R.SIRA, 0)".
QString Nvl(const QString& a, const QString& b)
{
    return core::DBNull() + QLatin1Char('(') + a + QStringLiteral(", ") + b + QLatin1Char(')');
}

// The same literal fills the blank columns of the sources and stands on the right of their
// comparisons, so both sides agree on what counts as blank.
QString Empty()
{
    return mrp::DBMetinDegeri({});
}

// The order of these entries is a contract with SqlPrepare: each SELECT of its UNION ALL must
// deliver 14 values in this order, as a union matches by position. On Oracle the table is not
// created here, so a new column has to exist in the database table too.
const mrp::TStringArray FirstTableColumns = {{"STOK_KODU", "VARCHAR(35)"},
                                             {"YAPKOD", "VARCHAR(15)"},
                                             {"FISNO", "VARCHAR(15)"},
                                             {"SIRA", "SMALLINT"},
                                             {"GIRDEPO", "SMALLINT"},
                                             {"DEPO_ISMI", "VARCHAR(20)"},
                                             {"STHAR_GCMIK", "DECIMAL(28,8)"},
                                             {"CIKDEPO", "SMALLINT"},
                                             {"STHAR_SIPNUM", "VARCHAR(15)"},
                                             {"STRA_SIPKONT", "SMALLINT"},
                                             {"STHAR_CARIKOD", "VARCHAR(15)"},
                                             {"KENDIDEPO", "VARCHAR(10)"},
                                             {"TIP", "SMALLINT"},
                                             {"INCKEYNO", "INT"}};

// The INSERT into this table names no columns, so its select list must follow this order exactly.
// The columns ending in 2 come from the order line itself, while STOK_KODU, YAPKOD, FISNO and
// STHAR_GCMIK come from the matched movement or reservation. A line for 10 of product A with 4 of
// component B reserved gives STOK_KODU2 = A, STHAR_GCMIK2 = 10, STOK_KODU = B, STHAR_GCMIK = 4.
const mrp::TStringArray SecondTableColumns = {{"STOK_KODU2", "VARCHAR(35)"},
                                              {"YAPKOD2", "VARCHAR(15)"},
                                              {"STOK_KODU", "VARCHAR(35)"},
                                              {"YAPKOD", "VARCHAR(15)"},
                                              {"FISNO", "VARCHAR(15)"},
                                              {"SIRA", "SMALLINT"},
                                              {"GIRDEPO", "SMALLINT"},
                                              {"STHAR_GCMIK", "DECIMAL(28,8)"},
                                              {"CIKDEPO", "SMALLINT"},
                                              {"FISNO2", "VARCHAR(15)"},
                                              {"STRA_SIPKONT", "SMALLINT"},
                                              {"TIP", "SMALLINT"},
                                              {"STOK_ADI", "VARCHAR(100)"},
                                              {"STHAR_TESTAR", "DATETIME"},
                                              {"STHAR_GCMIK2", "DECIMAL(28,8)"},
                                              {"FIRMA_DOVTUT", "DECIMAL(28,8)"},
                                              {"F_YEDEK3", "DECIMAL(28,8)"},
                                              {"MAS_PROJE_KODU", "VARCHAR(15)"},
                                              {"SIP_INCKEYNO", "INT"}};

// The column named by sumOf is wrapped but keeps its name as the alias, as in "SUM(STHAR_GCMIK)
// STHAR_GCMIK", so a reader of the result finds it under the same field name. Without sumOf the
// names come out unchanged.
QString ColumnNames(const mrp::TStringArray& columns, const QString& sumOf = {})
{
    QStringList names;
    for (const auto& [name, type] : columns)
        names << (name == sumOf ? QStringLiteral("SUM(") + name + QStringLiteral(") ") + name : name);
    return names.join(QStringLiteral(", "));
}

// "X LIKE 'text%'", the percent sign added unless the text ends with one.
QString Prefix(const QString& column, const QString& text)
{
    const QString pattern = text.endsWith(QLatin1Char('%')) ? text : text + QLatin1Char('%');
    // The text begins with AND, so it can only be appended to a WHERE clause that already has a
    // condition.
    return QStringLiteral(" AND ") + column + QStringLiteral(" LIKE ") + core::Trnk(pattern);
}

} // namespace

// Number 1 gives the table of movements and reservations, and any other number gives the table
// joined with the order lines. The '#' makes the name a temporary table on SQL Server, visible
// only to the connection that created it.
QString TSiparisRezervasyonEngine::WorkTable(int number) const
{
    const QString name = number == 1 ? QStringLiteral("TMP_MAMULREZERVASYON") : QStringLiteral("TMP_MAMULREZERVASYON2");
    return OnOracle() ? name : QLatin1Char('#') + name;
}

// The work tables, on the connection of the query that fills and reads them.
void TSiparisRezervasyonEngine::TempTablolariHazirla(data::TXQuery& Q)
{
    // On Oracle the tables persist between runs, so rows left over from an earlier call must go
    // first. Otherwise the inserts would add to them and the summed quantities would grow with
    // each call.
    if (OnOracle()) {
        Q.Execute(QStringLiteral("DELETE FROM TMP_MAMULREZERVASYON"));
        Q.Execute(QStringLiteral("DELETE FROM TMP_MAMULREZERVASYON2"));
        return;
    }
    // Q is handed over so that the tables are created on its connection. Created on another one,
    // they would be invisible to the inserts and to the final select.
    mrp::TempTabloOlustur(FirstTableColumns, {}, {}, WorkTable(1), nullptr, {}, &Q);
    mrp::TempTabloOlustur(SecondTableColumns, {}, {}, WorkTable(2), nullptr, {}, &Q);
    // These two columns are the join key of the second insert, which looks up the movements of
    // each order line by order number and line number.
    Q.Execute(QStringLiteral("CREATE INDEX TMP_MAMULREZERVASYON_IND1 ON ") + WorkTable(1) +
              QStringLiteral(" (STHAR_SIPNUM, STRA_SIPKONT)"));
}

// Runs in three steps on one query object: collect movements and reservations in the first table,
// join them to the order lines in the second, then set the grouped select as the SQL of FSiparisQ.
// That last select is set but not executed here, so the caller opens it, and it must do so on the
// same query because the work tables belong to its connection.
void TSiparisRezervasyonEngine::SqlPrepare(data::TXQuery& FSiparisQ)
{
    TSiparisRezervasyonParams& options = SiparisRezervasyonParams;
    TempTablolariHazirla(FSiparisQ);
    // This comes before the inserts because their depot join reads options.FTmpTableName, and it
    // takes the same query so that the table is reachable from that connection.
    options.prepareDepoTempTable(false, FSiparisQ);

    const QString noLock = data::NoLockHint();
    // The inner join acts as a filter: a row survives only if its depot is in the prepared depot
    // table. With no depots chosen the join text is empty and every depot passes.
    const auto depotJoin = [&](const QString& column) {
        if (options.GirDepolar.empty())
            return QString();
        return QStringLiteral(" INNER JOIN ") + options.FTmpTableName + QStringLiteral(" TMPDP ON (") + column +
               QStringLiteral(" = TMPDP.TLPDEPOKODU) ");
    };
    const QString empty = Empty();
    // Each source picks the placeholders it needs from one shared set. An empty joinColumn means
    // that the source has no depot filter, and depot and kind matter only to the transfer text.
    const auto sql = [&](const char* text, const QString& joinColumn, const QString& depot = {},
                         const QString& kind = {}) {
        // Some of these values decide what a missing field means. A reservation without REZVTIPI
        // counts as type 1, one without SIRA gets 0, and one without CIK_DEPO takes its receiving
        // depot, so GIR_DEPO 5 with no CIK_DEPO gives CIKDEPO 5.
        return core::Sql(text, {{"noLock", noLock},
                                {"depot", depot},
                                {"kind", kind},
                                {"empty", empty},
                                {"join", joinColumn.isEmpty() ? QString() : depotJoin(joinColumn)},
                                {"sipnum", NullSafe(QStringLiteral("H.STHAR_SIPNUM"))},
                                {"waybill", NullSafe(QStringLiteral("H.IRSALIYE_NO"))},
                                {"rezvtipi", Nvl(QStringLiteral("R.REZVTIPI"), QStringLiteral("1"))},
                                {"sira", Nvl(QStringLiteral("R.SIRA"), QStringLiteral("0"))},
                                {"cikdepo", Nvl(QStringLiteral("R.CIK_DEPO"), QStringLiteral("R.GIR_DEPO"))},
                                {"rsipno", NullSafe(QStringLiteral("R.SIPNO"))},
                                {"wsipno", Nvl(QStringLiteral("W.SIPARIS_NO"), empty)},
                                {"noOrder", NoOrder}});
    };
    // The first source added here has to stay the transfer text, because a union takes its column
    // names from its first SELECT. The aliases GIRDEPO, CIKDEPO, KENDIDEPO and TIP are written
    // there, and the outer select reads the columns by those names.
    QStringList sources;
    // Transfers into a request depot (0) and out of it (6).
    const char* const transfer = R"(
        SELECT H.STOK_KODU, H.YAPKOD, H.FISNO, H.SIRA, H.{depot} GIRDEPO, DP.DEPO_ISMI, H.STHAR_GCMIK,
               H.DEPO_KODU CIKDEPO, H.STHAR_SIPNUM, H.STRA_SIPKONT, H.STHAR_CARIKOD, 'H' KENDIDEPO, {kind} TIP,
               H.INCKEYNO
        FROM TBLSTHAR H INNER JOIN TBLSTOKDP DP ON (DP.DEPO_KODU = H.DEPO_KODU) {join}
        WHERE H.STHAR_GCKOD = 'C' AND H.STHAR_FTIRSIP IN ('8','9') AND H.STHAR_HTUR = 'B' AND {sipnum} <> {empty}
          AND {waybill} = {empty})";
    // One transfer is read twice, once from each side. A move of 10 from depot 1 to request depot
    // 3 gives a row with GIRDEPO 3 and TIP 0 here, and a row with GIRDEPO 1 and TIP 6 from the
    // next source. CIKDEPO is 1 in both.
    sources << sql(transfer, QStringLiteral("H.I_YEDEK8"), QStringLiteral("I_YEDEK8"), QStringLiteral("0"));
    // The depot filter follows the side being read. If only depot 3 of that example is chosen, the
    // TIP 0 row stays and the TIP 6 row is dropped.
    sources << sql(transfer, QStringLiteral("H.DEPO_KODU"), QStringLiteral("DEPO_KODU"), QStringLiteral("6"));
    // Order reservations.
    sources << sql(R"(
        SELECT R.STOK_KODU, R.YAPKOD, CASE WHEN {rezvtipi} = 1 THEN {noOrder} ELSE R.BELGENO END, {sira}, R.GIR_DEPO,
               {empty}, R.MIKTAR, {cikdepo}, R.SIPNO, R.SIPKONT, {empty}, 'E', {rezvtipi}, R.INCKEYNO
        FROM SIPARISREZERVESTOK R {join}
        WHERE {rsipno} <> {empty})",
                   QStringLiteral("R.GIR_DEPO"));
    // A component reserved for a work order of a customer order counts as reserved for the order.
    sources << sql(R"(
        -- ------------> MALZEME TALEP EKRANINDAN ISEMRINE VE KENDI DEPOSUNA YAPILAN MALZEME REZERVASYONLARI, EGER ISEMRININ SIPARIS NUMARASI VARSA BILESENI MUSTERI SIPARISINE DE REZERVE EDIYORUZ.
        SELECT R.STOK_KODU, R.YAPKOD, CASE WHEN {rezvtipi} = 1 THEN {noOrder} ELSE R.BELGENO END, {sira}, R.GIR_DEPO,
               {empty}, R.MIKTAR, {cikdepo}, W.SIPARIS_NO, W.SIPKONT, {empty}, 'E', {rezvtipi}, R.INCKEYNO
        FROM ISEMRIREZERVESTOK R {noLock} INNER JOIN TBLISEMRI W {noLock} ON (W.ISEMRINO = R.ISEMRINO) {join}
        WHERE {wsipno} <> {empty} AND {wsipno} <> {noOrder})",
                   QStringLiteral("R.GIR_DEPO"));
    // Production receipts for order lines and for work orders of orders (2).
    sources << sql(R"(
        SELECT H.STOK_KODU, H.YAPKOD, H.FISNO, 0, H.DEPO_KODU, {empty}, H.STHAR_GCMIK, 0, H.STHAR_SIPNUM,
               H.STRA_SIPKONT, {empty}, 'H', 2, H.INCKEYNO
        FROM TBLSTHAR H {noLock}
        INNER JOIN TBLSIPATRA L {noLock} ON (H.STHAR_SIPNUM = L.FISNO AND H.STRA_SIPKONT = L.STRA_SIPKONT
                                             AND L.STHAR_GCKOD = 'C') {join}
        WHERE {sipnum} <> {empty} AND H.STHAR_HTUR = 'C' AND H.STHAR_GCKOD = 'G')",
                   QStringLiteral("H.DEPO_KODU"));
    // For these receipts STHAR_SIPNUM holds a work order number, not a customer order number. The
    // order and its line are therefore taken from the work order, and the row gets the same TIP 2
    // as a receipt booked directly on the order line.
    sources << sql(R"(
        SELECT H.STOK_KODU, H.YAPKOD, H.FISNO, 0, H.DEPO_KODU, {empty}, H.STHAR_GCMIK, 0, W.SIPARIS_NO, W.SIPKONT,
               {empty}, 'H', 2, H.INCKEYNO
        FROM TBLSTHAR H {noLock} INNER JOIN TBLISEMRI W {noLock} ON (H.STHAR_SIPNUM = W.ISEMRINO) {join}
        WHERE {wsipno} <> {empty} AND H.STHAR_HTUR = 'C' AND H.STHAR_GCKOD = 'G')",
                   QStringLiteral("H.DEPO_KODU"));
    // Deliveries against order lines (3).
    sources << sql(R"(
        SELECT H.STOK_KODU, H.YAPKOD, H.FISNO, H.SIRA, 0, {empty}, H.STHAR_GCMIK, H.DEPO_KODU, H.STHAR_SIPNUM,
               H.STRA_SIPKONT, {empty}, 'H', 3, H.INCKEYNO
        FROM TBLSTHAR H {noLock}
        INNER JOIN TBLSIPATRA L {noLock} ON (H.STHAR_SIPNUM = L.FISNO AND H.STRA_SIPKONT = L.STRA_SIPKONT
                                             AND L.STHAR_GCKOD = 'C') {join}
        WHERE H.STHAR_GCKOD = 'C' AND H.STHAR_FTIRSIP NOT IN ('8','9') AND {sipnum} <> {empty})",
                   QStringLiteral("H.DEPO_KODU"));
    // Warehouse issues (4).
    sources << sql(R"(
        SELECT H.STOK_KODU, H.YAPKOD, H.FISNO, H.SIRA, 0, DP.DEPO_ISMI, H.STHAR_GCMIK, H.DEPO_KODU, H.STHAR_SIPNUM,
               H.STRA_SIPKONT, H.STHAR_CARIKOD, 'H', 4, H.INCKEYNO
        FROM TBLSTHAR H INNER JOIN TBLSTOKDP DP ON (DP.DEPO_KODU = H.DEPO_KODU) {join}
        WHERE H.STHAR_GCKOD = 'C' AND H.STHAR_FTIRSIP IN ('8','9') AND {sipnum} <> {empty} AND {waybill} = {empty}
          AND H.STHAR_HTUR = 'D')",
                   QStringLiteral("H.DEPO_KODU"));
    // Consumption issues of work orders of orders (5).
    sources << sql(R"(
        ------------> işemrine rezerve edilmiş bileşenler için USK sonrasında rezervasyonlar azaltılıyor.
        SELECT H.STOK_KODU, H.YAPKOD, H.FISNO, 0, 0, {empty}, H.STHAR_GCMIK, H.DEPO_KODU, W.SIPARIS_NO, W.SIPKONT,
               {empty}, 'H', 5, H.INCKEYNO
        FROM TBLSTHAR H {noLock} INNER JOIN TBLISEMRI W {noLock} ON (H.STHAR_SIPNUM = W.ISEMRINO)
        WHERE H.STHAR_GCKOD = 'C' AND H.STHAR_HTUR = 'C' AND H.STHAR_BGTIP = 'V' AND {sipnum} <> {empty}
          AND {wsipno} <> {empty} AND {wsipno} <> {noOrder})",
                   {});
    // Adds each order line as a row of its own with quantity 0 and TIP -1. A line whose only
    // movements concern components would otherwise have no row for the ordered product. The zero
    // leaves the sums unchanged.
    if (options.RezervasyonTipi == TEkrRezervasyonTipi::rzMusSipRzv)
        sources << sql(R"(
            SELECT L.STOK_KODU, L.YAPKOD, NULL, 0, L.DEPO_KODU, {empty}, 0, 0, L.FISNO, L.STRA_SIPKONT,
                   L.STHAR_ACIKLAMA, 'H', -1, L.INCKEYNO
            FROM SIPATRA L WHERE L.STHAR_GCKOD = 'C' AND L.STHAR_FTIRSIP = '6' AND L.STHAR_HTUR <> 'K')",
                       {});
    // UNION ALL keeps identical rows, whereas a plain UNION would merge them and lose quantity.
    // The column list is given for both the INSERT and the outer SELECT, so the two cannot drift
    // apart.
    FSiparisQ.Execute(QStringLiteral("INSERT INTO ") + WorkTable(1) + QStringLiteral(" (") +
                      ColumnNames(FirstTableColumns) + QStringLiteral(")\nSELECT ") + ColumnNames(FirstTableColumns) +
                      QStringLiteral(" FROM (") + sources.join(QStringLiteral("\nUNION ALL\n")) +
                      QStringLiteral("\n) AA"));

    // Each piece starts with AND and is appended to the fixed conditions of the second insert. An
    // option left empty adds nothing, so with no options set every order line that meets the fixed
    // conditions is taken.
    QString restrictions;
    if (!options.SipNoKisit.trimmed().isEmpty())
        restrictions += Prefix(QStringLiteral("SIP.FISNO"), options.SipNoKisit);
    if (!options.MamKodKisit.trimmed().isEmpty())
        restrictions += Prefix(QStringLiteral("SIP.STOK_KODU"), options.MamKodKisit);
    if (!options.MamIleriKisit.isEmpty())
        restrictions += QStringLiteral(" AND ") + options.MamIleriKisit;
    // A date whose value is 0 means no limit. The two bounds work independently, so a start
    // without an end is allowed, and both include the day given.
    if (options.SipBasTar.Value() > 0)
        restrictions += QStringLiteral(" AND SIP.STHAR_TESTAR >= ") + core::Trnk(core::DBDateStr(options.SipBasTar));
    if (options.SipBitTar.Value() > 0)
        restrictions += QStringLiteral(" AND SIP.STHAR_TESTAR <= ") + core::Trnk(core::DBDateStr(options.SipBitTar));
    // A plant restriction needs a plant; without one (the transfer's case) every depot and branch counts.
    if (!options.FabrikaKodu.isEmpty() && mrp::MRPCacheData().IsMultiPlantMRPActive()) {
        const mrp::TMRPSubeDepoParams& plant = mrp::MRPCacheData().SubeDepoEngine().FindIt({}, options.FabrikaKodu);
        const QString depots = plant.DepoListSQL(QStringLiteral("SIP.DEPO_KODU"));
        const QString branches = plant.SubeListSQL(QStringLiteral("SIP.SUBE_KODU"));
        // With both lists filled, a line qualifies through its depot or its branch. With one
        // filled, joining the two texts yields just that one, since the other is empty. With
        // neither, the plant adds no restriction.
        if (!depots.isEmpty() && !branches.isEmpty())
            restrictions +=
                QStringLiteral(" AND ((") + depots + QStringLiteral(") OR (") + branches + QStringLiteral("))");
        else if (!depots.isEmpty() || !branches.isEmpty())
            restrictions += QStringLiteral(" AND (") + depots + branches + QStringLiteral(")");
    }
    // This tests the joined movement, not the order line. An order line with no row in the first
    // table has a NULL U.STOK_KODU and drops out, although the outer join had kept it.
    if (!options.StokKoduKisit.isEmpty())
        restrictions +=
            QStringLiteral(" AND (U.STOK_KODU = ") + core::Trnk(options.StokKoduKisit) + QStringLiteral(")");
    if (!options.StokYapKodKisit.isEmpty())
        restrictions += QStringLiteral(" AND (") + NullSafe(QStringLiteral("U.YAPKOD")) + QStringLiteral(" = ") +
                        core::DBValueStr(options.StokYapKodKisit, core::TFieldType::ftString, true) +
                        QStringLiteral(")");
    // The outer join on the first table keeps order lines without any movement. Such a line falls
    // back to its own stock code, SIRA 0 and TIP -1, with a NULL quantity. A missing stock card
    // costs only the STOK_ADI, but a line whose header in SIPAMAS does not match by number, type
    // and customer is left out.
    FSiparisQ.Execute(core::Sql(R"(
        INSERT INTO {second}
        SELECT SIP.STOK_KODU, {sipVariant}, {stock}, {variant}, U.FISNO, {sira}, U.GIRDEPO, U.STHAR_GCMIK, U.CIKDEPO,
               SIP.FISNO, SIP.STRA_SIPKONT, {tip}, TBLSTSABIT.STOK_ADI, SIP.STHAR_TESTAR, SIP.STHAR_GCMIK,
               SIP.FIRMA_DOVTUT, SIP.F_YEDEK3, SIPAMAS.PROJE_KODU, SIP.INCKEYNO
        FROM SIPATRA SIP
        LEFT OUTER JOIN {first} U ON (U.STHAR_SIPNUM = SIP.FISNO AND U.STRA_SIPKONT = SIP.STRA_SIPKONT)
        LEFT OUTER JOIN TBLSTSABIT ON (TBLSTSABIT.STOK_KODU = SIP.STOK_KODU)
        INNER JOIN SIPAMAS ON (SIPAMAS.FATIRS_NO = SIP.FISNO AND SIPAMAS.FTIRSIP = SIP.STHAR_FTIRSIP
                               AND SIPAMAS.CARI_KODU = SIP.STHAR_ACIKLAMA)
        WHERE SIP.STHAR_GCKOD = 'C' AND SIP.STHAR_FTIRSIP = '6' AND SIP.STHAR_HTUR <> 'K' {restrictions})",
                                {{"second", WorkTable(2)},
                                 {"first", WorkTable(1)},
                                 {"sipVariant", Nvl(QStringLiteral("SIP.YAPKOD"), empty)},
                                 {"stock", Nvl(QStringLiteral("U.STOK_KODU"), QStringLiteral("SIP.STOK_KODU"))},
                                 {"variant", Nvl(QStringLiteral("U.YAPKOD"), empty)},
                                 {"sira", Nvl(QStringLiteral("U.SIRA"), QStringLiteral("0"))},
                                 {"tip", Nvl(QStringLiteral("U.TIP"), QStringLiteral("-1"))},
                                 {"restrictions", restrictions}}));

    // SQL requires every column that is not summed to be in the GROUP BY. Building the list from
    // SecondTableColumns keeps it complete when a column is added there. Two rows that differ only
    // in quantity, 5 and 3, become one row with 8.
    QStringList grouped;
    for (const auto& [name, type] : SecondTableColumns)
        if (name != QLatin1String("STHAR_GCMIK"))
            grouped << name;
    // Grouping happens inside the derived table, before the join, so the sums are finished when
    // TBLESNSTMAS is matched. The inner join keeps stock and variant pairs marked MAMULMU = 'E',
    // and for rzMusSipRzv also demands BILESENMI = 'H'. The sort puts the rows of one order line
    // next to each other, so a reader can process them line by line.
    FSiparisQ.SetSQL(core::Sql(R"(
        SELECT A.* FROM (SELECT {columns} FROM {second} GROUP BY {grouped}) A
        INNER JOIN TBLESNSTMAS ESN ON (ESN.STOKKODU = A.STOK_KODU AND {esnVariant} = {variant} AND ESN.MAMULMU = 'E' {component})
        ORDER BY A.FISNO2, A.STRA_SIPKONT, A.STOK_KODU, {orderVariant}, {orderTip})",
                               {{"columns", ColumnNames(SecondTableColumns, QStringLiteral("STHAR_GCMIK"))},
                                {"second", WorkTable(2)},
                                {"grouped", grouped.join(QStringLiteral(", "))},
                                {"esnVariant", NullSafe(QStringLiteral("ESN.YAPKOD"))},
                                {"variant", NullSafe(QStringLiteral("A.YAPKOD"))},
                                {"component", options.RezervasyonTipi == TEkrRezervasyonTipi::rzMusSipRzv
                                                  ? QStringLiteral(" AND ESN.BILESENMI = 'H' ")
                                                  : QString()},
                                {"orderVariant", Nvl(QStringLiteral("A.YAPKOD"), empty)},
                                {"orderTip", Nvl(QStringLiteral("A.TIP"), QStringLiteral("-1"))}}));
}

} // namespace production
