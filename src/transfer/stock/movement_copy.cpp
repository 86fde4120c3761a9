/*
 * Copies the branch's open stock movements into the target and then the rows that hang on them,
 * translating source keys into new ones on the server. While the copy runs, each new movement
 * holds its source key in BAGLANTI_NO, and the key range taken around the insert tells this copy's
 * rows from older ones. The linked tables join on that column and take the new INCKEYNO.
 * BaglantiGeriYukle puts the real BAGLANTI_NO values back, so it must come after Run and after
 * anything else that needs the source keys. CarryResourceLife is independent of this and uses only
 * the two dates.
 */
#include "transfer/stock/movement_copy.h"

#include "transfer/base/column_list.h"

#include "core/sql_dialect.h"
#include "data/query.h"
#include "erp/erp_session.h"

#include <vector>

namespace transfer::stock {

namespace {

// Stage numbers handed to progress_. CopyingRelations is reported twice, for the insert and for
// the update after it; the cell rows and card movements run under CopyingServiceCosts.
constexpr int CopyingDescriptions = 468;
constexpr int CopyingLineDetails = 737;
constexpr int CopyingRelations = 469;
constexpr int CopyingServiceCosts = 727;
constexpr int CopyingSerialRows = 470;

// The target list of an INSERT. It must be built with the same table and exclusions as the
// Selected list beside it, because the server pairs the two by position.
QString Columns(const QString& table, const QString& exclude)
{
    return KolonListesi(table, exclude, false);
}

// The source list of an INSERT. renames holds NAME=expression entries separated by line breaks;
// the named column is then filled from the expression instead of its own source value.
QString Selected(const QString& table, const QString& exclude, const QString& renames,
                 const TYTLColumn* redenomination = nullptr)
{
    return KolonListesi(table, exclude, true, renames, redenomination);
}

} // namespace

MovementCopy::MovementCopy(const StockOptions& options, CopyMarking marking,
                           std::function<QString(const QString&)> target, std::function<void(int)> progress)
    : options_(options), marking_(std::move(marking)), target_(std::move(target)), progress_(std::move(progress))
{
}

// The movements come first, since the other steps join on the keys and the range that
// CopyMovements leaves behind.
void MovementCopy::Run()
{
    CopyMovements();
    CopyLinkedRows();
    if (marking_.serialRows)
        CopySerialRows();
}

// Called before and after an insert to bracket the new keys, which works because the server hands
// out rising numbers. With 500 before and 530 after, the new rows are those above 500 and up to
// 530. Reads the target table, not the source.
qint64 MovementCopy::LastKey(const QString& table, const QString& key) const
{
    data::TXQuery query;
    query.RecSQL(Sql("SELECT MAX({key}) FROM {t}", {{"key", key}, {"t", target_(table)}}));
    return query.Fields(0).AsInteger();
}

// Begins with AND, so it has to follow another condition. The alias lets the same rule be applied
// to the source's movements and to their copies.
QString MovementCopy::DateCondition(const QString& alias) const
{
    const QString date = DateLiteral(options_.PzvBazTar);
    // The comparison is strict: a movement dated on the base date itself is left out.
    if (!options_.IrsaliyePalso)
        return Sql(" AND {a}.STHAR_TARIH > {date}", {{"a", alias}, {"date", date}});
    // With IrsaliyePalso set, movements of type H and kind 3 or 4 come along whatever their date.
    // The outer brackets keep the OR from bypassing the branch condition before it.
    return Sql(" AND ((({a}.STHAR_HTUR = 'H') AND ({a}.STHAR_FTIRSIP = '3' OR {a}.STHAR_FTIRSIP = '4'))"
               " OR {a}.STHAR_TARIH > {date})",
               {{"a", alias}, {"date", date}});
}

// Fills, with the statement's own values, the names every statement of the copy shares: the target's movements
// as YENIHAR, the rows this copy wrote among them, the restriction on them and the base date. One pass over the
// text, so that no value is read as a placeholder.
QString MovementCopy::Statement(const char* text, std::initializer_list<std::pair<const char*, QString>> values) const
{
    // Since the text is filled in one pass, a placeholder inside a value would reach the server
    // unfilled. Values that need filling, such as copied below or the caller's notHeld, therefore
    // go through Sql first.
    std::vector<std::pair<const char*, QString>> all(values.begin(), values.end());
    all.emplace_back("yenihar", target_(QStringLiteral("TBLSTHAR")));
    // The markers and the key range are both needed: earlier copies may carry the same markers,
    // and rows written by others meanwhile may fall inside the range. The range is known only once
    // CopyMovements has finished, so Statement must not be used before that.
    all.emplace_back("copied", Sql("(YENIHAR.F_YEDEK5 = {exit} OR YENIHAR.F_YEDEK5 = {other})"
                                   " AND YENIHAR.INCKEYNO > {first} AND YENIHAR.INCKEYNO <= {last}",
                                   {{"exit", QString::number(marking_.exitSerialMarker)},
                                    {"other", QString::number(EntryOnlyMarker)},
                                    {"first", QString::number(firstMovement_)},
                                    {"last", QString::number(lastMovement_)}}));
    all.emplace_back("R", RestrictionOn(QStringLiteral("YENIHAR.STOK_KODU"), options_.StokKisit));
    all.emplace_back("date", DateLiteral(options_.PzvBazTar));
    return Sql(text, all);
}

void MovementCopy::CopyMovements()
{
    // Stocks whose CIKIS_SERI is 'E' get the marking's own marker; any other value, NULL included,
    // falls to ELSE and gets EntryOnlyMarker.
    const QString marker =
        Sql("(CASE WHEN STSABIT.CIKIS_SERI = 'E' THEN {exit} ELSE {other} END)",
            {{"exit", QString::number(marking_.exitSerialMarker)}, {"other", QString::number(EntryOnlyMarker)}});
    // The source key is parked in BAGLANTI_NO for the joins of the later steps; the column's real
    // value is fetched from the source again by BaglantiGeriYukle.
    const QString renames = QStringLiteral("BAGLANTI_NO=INCKEYNO\nF_YEDEK5=") + marker;
    QString headers;
    // The document header is joined only when one of the two options may need it. importExport
    // names a column of TBLFATUIRS, so the join must be present whenever IthIhrHarAktar is set. As
    // an outer join it keeps movements that have no header.
    if (options_.IthIhrHarAktar || options_.IrsaliyePalso)
        headers = QStringLiteral(R"(
            LEFT OUTER JOIN TBLFATUIRS ON (STHAR.SUBE_KODU = TBLFATUIRS.SUBE_KODU
                AND STHAR.STHAR_FTIRSIP = TBLFATUIRS.FTIRSIP AND STHAR.FISNO = TBLFATUIRS.FATIRS_NO
                AND STHAR.STHAR_ACIKLAMA = TBLFATUIRS.CARI_KODU))");
    // The test for NULL lets movements without a header through; TIPI <> 6 alone would drop them,
    // because a comparison with NULL is not true.
    const QString importExport =
        options_.IthIhrHarAktar ? QStringLiteral(" AND (TBLFATUIRS.TIPI IS NULL OR TBLFATUIRS.TIPI <> 6)") : QString();

    // Must be read before the insert, as the lower, excluded end of the range.
    firstMovement_ = LastKey(QStringLiteral("TBLSTHAR"), QStringLiteral("INCKEYNO"));
    data::TXQuery query;
    // The new key is left out of both lists for the server to assign. The redenomination columns
    // are passed here and in no other statement of the copy.
    query.Execute(
        Sql(R"(
        INSERT INTO {target} ({columns})
        SELECT {selected} FROM STHAR
        INNER JOIN TBLSTSABIT STSABIT ON ({filter} STSABIT.STOK_KODU = STHAR.STOK_KODU) {headers}
        WHERE STHAR.SUBE_KODU = {branch} {date} {importExport} {restriction})",
            {{"target", target_(QStringLiteral("TBLSTHAR"))},
             {"columns", Columns(QStringLiteral("STHAR"), QStringLiteral("INCKEYNO"))},
             {"selected", Selected(QStringLiteral("STHAR"), QStringLiteral("INCKEYNO"), renames, options_.YTLCols)},
             {"filter", marking_.stockFilter.isEmpty() ? QString() : marking_.stockFilter + " AND "},
             {"headers", headers},
             {"branch", QString::number(Branch())},
             {"date", DateCondition(QStringLiteral("STHAR"))},
             {"importExport", importExport},
             {"restriction", AndRestriction(options_.StokKisit)}}));
    // The upper, included end of the range. When nothing was copied and nobody else wrote, both
    // ends are equal and the copied condition matches no row.
    lastMovement_ = LastKey(QStringLiteral("TBLSTHAR"), QStringLiteral("INCKEYNO"));
}

// Each insert finds its source rows through YENIHAR.BAGLANTI_NO and writes YENIHAR.INCKEYNO in its
// place. If source movement 1200 became 5400, a row that points at 1200 in the source points at
// 5400 in the target.
void MovementCopy::CopyLinkedRows()
{
    data::TXQuery query;
    const QString relations = target_(QStringLiteral("TBLFATKALEMILISKI"));
    const QString links = target_(QStringLiteral("TBLBKMSBISSTOKTRA"));

    progress_(CopyingDescriptions);
    // Here INCKEYNO is the movement's key itself, so it is replaced and not excluded. The INSERT
    // names no columns, hence the selected list must cover the target table's columns in their
    // order.
    query.Execute(Statement(
        R"(
        INSERT INTO {t} SELECT {selected} FROM SSATIRAC, {yenihar} YENIHAR
        WHERE SSATIRAC.INCKEYNO = YENIHAR.BAGLANTI_NO AND {copied} {R})",
        {{"t", target_(QStringLiteral("TBLSSATIRAC"))},
         {"selected", Selected(QStringLiteral("SSATIRAC"), {}, QStringLiteral("INCKEYNO=YENIHAR.INCKEYNO"))}}));

    progress_(CopyingLineDetails);
    // These rows have a key of their own, which is excluded; the movement is referenced by
    // REFINCKEYNO. Only kind 1 refers to movements, the same kind that DeleteEarlierRun removes.
    query.Execute(Statement(R"(
        INSERT INTO {t} ({columns}) SELECT {selected} FROM KALEMDETAY, {yenihar} YENIHAR
        WHERE (KALEMDETAY.REFINCKEYNO = YENIHAR.BAGLANTI_NO) AND {copied} AND (KALEMDETAY.TABLOTIPI = 1) {R})",
                            {{"t", target_(QStringLiteral("TBLKALEMDETAY"))},
                             {"columns", Columns(QStringLiteral("KALEMDETAY"), QStringLiteral("INCKEYNO"))},
                             {"selected", Selected(QStringLiteral("KALEMDETAY"), QStringLiteral("INCKEYNO"),
                                                   QStringLiteral("REFINCKEYNO=YENIHAR.INCKEYNO"))}}));

    // No link rows are inserted; those already in the target and still holding a source key are
    // pointed at the new movement. The outer IN repeats the conditions of the inner SELECT,
    // because a row without a match would otherwise have its HAREKET_ID set to NULL.
    query.Execute(Statement(R"(
        UPDATE {links} SET HAREKET_ID = (SELECT YENIHAR.INCKEYNO FROM {yenihar} YENIHAR
                                         WHERE {links}.HAREKET_ID = YENIHAR.BAGLANTI_NO AND {copied} {R})
        WHERE HAREKET_ID IS NOT NULL
          AND HAREKET_ID IN (SELECT YENIHAR.BAGLANTI_NO FROM {yenihar} YENIHAR WHERE {copied} {R}))",
                            {{"links", links}}));

    progress_(CopyingRelations);
    // The sixteenth character of ANAHTAR is the kind of the document line. It must equal the
    // movement's STHAR_FTIRSIP, so that a relation of another kind whose line key happens to have
    // the same number is not copied.
    query.Execute(Statement(R"(
        INSERT INTO {t} ({columns}) SELECT {selected} FROM FATKALEMILISKI, {yenihar} YENIHAR
        WHERE FATKALEMILISKI.SATIRINCKEYNO = YENIHAR.BAGLANTI_NO AND {copied}
          AND {kind} = YENIHAR.STHAR_FTIRSIP {R})",
                            {{"t", relations},
                             {"columns", Columns(QStringLiteral("FATKALEMILISKI"), QStringLiteral("INCKEYNO"))},
                             {"selected", Selected(QStringLiteral("FATKALEMILISKI"), QStringLiteral("INCKEYNO"),
                                                   QStringLiteral("SATIRINCKEYNO=YENIHAR.INCKEYNO"))},
                             {"kind", core::DBSubString(QStringLiteral("FATKALEMILISKI.ANAHTAR"), 16, 1)}}));
    // A relation refers to two lines: the insert has translated SATIRINCKEYNO, and RELINCKEYNO
    // still holds a source key. It is translated in a second pass because the related movement may
    // be any one of this copy.
    progress_(CopyingRelations);
    // The kind is now read from the target's own rows, so the expression is built on the target
    // table's name, unlike the one in the insert before.
    const QString relationKind = core::DBSubString(relations + QStringLiteral(".ANAHTAR"), 16, 1);
    query.Execute(Statement(R"(
        UPDATE {t} SET RELINCKEYNO = (SELECT YENIHAR.INCKEYNO FROM {yenihar} YENIHAR
                                      WHERE {t}.RELINCKEYNO = YENIHAR.BAGLANTI_NO AND {copied}
                                        AND {kind} = YENIHAR.STHAR_FTIRSIP)
        WHERE RELINCKEYNO IN (SELECT YENIHAR.BAGLANTI_NO FROM {yenihar} YENIHAR
                              WHERE {copied} AND {kind} = YENIHAR.STHAR_FTIRSIP))",
                            {{"t", relations}, {"kind", relationKind}}));

    progress_(CopyingServiceCosts);
    query.Execute(Statement(R"(
        INSERT INTO {t} ({columns}) SELECT {selected} FROM HIZMETMALIYETFISTRA, {yenihar} YENIHAR
        WHERE HIZMETMALIYETFISTRA.STHARINCKEYNO = YENIHAR.BAGLANTI_NO AND {copied} {R})",
                            {{"t", target_(QStringLiteral("TBLHIZMETMALIYETFISTRA"))},
                             {"columns", Columns(QStringLiteral("HIZMETMALIYETFISTRA"), QStringLiteral("INCKEYNO"))},
                             {"selected", Selected(QStringLiteral("HIZMETMALIYETFISTRA"), QStringLiteral("INCKEYNO"),
                                                   QStringLiteral("I_YEDEK2=INCKEYNO\n"
                                                                  "STHARINCKEYNO=YENIHAR.INCKEYNO"))}}));
    // The distribution rows point at the lines just copied, found by the source key each keeps in I_YEDEK2.
    query.Execute(
        Statement(R"(
        INSERT INTO {t} ({columns}) SELECT {selected}
        FROM HIZMETMALIYETSTHARFISTRA, {yenihar} YENIHAR, {lines} YENIFISTRA
        WHERE HIZMETMALIYETSTHARFISTRA.STHARINCKEYNO = YENIHAR.BAGLANTI_NO AND {copied}
          AND HIZMETMALIYETSTHARFISTRA.MASINCKEYNO = YENIFISTRA.I_YEDEK2
          AND YENIFISTRA.STHARINCKEYNO > {first} AND YENIFISTRA.STHARINCKEYNO <= {last} {R})",
                  {{"t", target_(QStringLiteral("TBLHIZMETMALIYETSTHARFISTRA"))},
                   {"lines", target_(QStringLiteral("TBLHIZMETMALIYETFISTRA"))},
                   {"first", QString::number(firstMovement_)},
                   {"last", QString::number(lastMovement_)},
                   {"columns", Columns(QStringLiteral("HIZMETMALIYETSTHARFISTRA"), QStringLiteral("INCKEYNO"))},
                   {"selected", Selected(QStringLiteral("HIZMETMALIYETSTHARFISTRA"), QStringLiteral("INCKEYNO"),
                                         QStringLiteral("MASINCKEYNO=YENIFISTRA.INCKEYNO\n"
                                                        "STHARINCKEYNO=YENIHAR.INCKEYNO"))}}));
    // A header without lines goes, unless the source has a line of it on a movement that a stock transfer
    // copies: that line may come with the other transfer or another branch's run.
    query.Execute(Statement(R"(
        DELETE FROM {headers}
        WHERE INCKEYNO NOT IN (SELECT MASINCKEYNO FROM {lines})
          AND INCKEYNO NOT IN (SELECT LINE.MASINCKEYNO FROM HIZMETMALIYETFISTRA LINE
                               INNER JOIN STHAR OPEN_MOVEMENT ON OPEN_MOVEMENT.INCKEYNO = LINE.STHARINCKEYNO
                               WHERE OPEN_MOVEMENT.STHAR_TARIH > {date}
                                  OR (OPEN_MOVEMENT.STHAR_HTUR = 'H'
                                      AND OPEN_MOVEMENT.STHAR_FTIRSIP IN ('3', '4'))))",
                            {{"headers", target_(QStringLiteral("TBLHIZMETMALIYETFISMAS"))},
                             {"lines", target_(QStringLiteral("TBLHIZMETMALIYETFISTRA"))}}));

    // Brings only cell rows tied to a copied movement and dated after the base date. The table's
    // own key is called INCKEY here. I_YEDEK6 takes the cell marker, the column by which a rerun's
    // deletion recognises such rows, and the stocks are limited by cellStocks in place of the
    // usual restriction.
    if (options_.DinDepoPalsoYap)
        query.Execute(Statement(R"(
            INSERT INTO {t} ({columns}) SELECT {selected} FROM TBLDEPHAR, {yenihar} YENIHAR
            WHERE TBLDEPHAR.TARIH > {date} AND TBLDEPHAR.STHARINC = YENIHAR.BAGLANTI_NO AND {copied} {stocks})",
                                {{"t", target_(QStringLiteral("TBLDEPHAR"))},
                                 {"columns", Columns(QStringLiteral("TBLDEPHAR"), QStringLiteral("INCKEY"))},
                                 {"selected", Selected(QStringLiteral("TBLDEPHAR"), QStringLiteral("INCKEY"),
                                                       QStringLiteral("STHARINC=YENIHAR.INCKEYNO\nI_YEDEK6= ") +
                                                           QString::number(marking_.cellMarker))},
                                 {"stocks", marking_.cellStocks}}));

    // A card movement shares its key with its stock movement, in the target as in the source: so it hangs on the
    // new movement, and a rerun's deletion finds it by that movement's marker.
    const QString cards = target_(QStringLiteral("TBLKKHAREKET"));
    // SQL Server refuses a given value for an identity column unless IDENTITY_INSERT is on for
    // that table. The setting belongs to the connection and can be on for one table at a time, so
    // it is switched on and off in the same batch as the insert. Other databases get empty texts.
    const bool sqlServer = StockSession().DataBaseType() == core::TDataBaseType::dtMsSQL;
    // INCKEYNO is excluded from both generated lists because it is written explicitly from the new
    // movement. Kind 6 is left out here just as in the deletion. With KartHareketKontrol set, a
    // key already present in the target is skipped instead of being inserted a second time.
    query.Execute(
        Statement(R"(
        {identityOn}
        INSERT INTO {t} (INCKEYNO, {columns}) SELECT YENIHAR.INCKEYNO, {selected} FROM KKHAREKET, {yenihar} YENIHAR
        WHERE (KKHAREKET.INCKEYNO = YENIHAR.BAGLANTI_NO) AND {copied} AND (KKHAREKET.TIP <> 6) {notHeld}
        {identityOff})",
                  {{"t", cards},
                   {"identityOn", sqlServer ? Sql("SET IDENTITY_INSERT {t} ON", {{"t", cards}}) : QString()},
                   {"identityOff", sqlServer ? Sql("SET IDENTITY_INSERT {t} OFF", {{"t", cards}}) : QString()},
                   {"columns", Columns(QStringLiteral("KKHAREKET"), QStringLiteral("INCKEYNO"))},
                   {"selected", Selected(QStringLiteral("KKHAREKET"), QStringLiteral("INCKEYNO"), {})},
                   {"notHeld", options_.KartHareketKontrol ? Sql(" AND NOT EXISTS (SELECT INCKEYNO FROM {t} YENI"
                                                                 " WHERE YENI.INCKEYNO = YENIHAR.INCKEYNO)",
                                                                 {{"t", cards}})
                                                           : QString()}}));
}

void MovementCopy::CopySerialRows()
{
    progress_(CopyingSerialRows);
    // The serial rows get a key range of their own, taken around the insert like that of the
    // movements, for BaglantiGeriYukle to use.
    firstSerialRow_ = LastKey(QStringLiteral("TBLSERITRA"), QStringLiteral("SIRA_NO"));
    data::TXQuery query;
    // YEDEK6 = 1 is the mark by which DeleteEarlierRun finds these rows. YEDEK4 holds the source
    // row's SIRA_NO for the time being, as BAGLANTI_NO does for movements. Only rows with
    // KAYIT_TIPI 'A' are taken.
    query.Execute(Statement(R"(
        INSERT INTO {t} ({columns}) SELECT {selected} FROM SERITRA, {yenihar} YENIHAR
        WHERE YENIHAR.SUBE_KODU = {branch} {dateCondition} AND YENIHAR.BAGLANTI_NO = SERITRA.STRA_INC
          AND {copied} AND SERITRA.KAYIT_TIPI = 'A' {R})",
                            {{"t", target_(QStringLiteral("TBLSERITRA"))},
                             {"columns", Columns(QStringLiteral("SERITRA"), QStringLiteral("SIRA_NO"))},
                             {"selected", Selected(QStringLiteral("SERITRA"), QStringLiteral("SIRA_NO"),
                                                   QStringLiteral("STRA_INC=YENIHAR.INCKEYNO\n"
                                                                  "YEDEK4=SERITRA.SIRA_NO\nYEDEK6= 1"))},
                             {"branch", QString::number(Branch())},
                             {"dateCondition", DateCondition(QStringLiteral("YENIHAR"))}}));
    lastSerialRow_ = LastKey(QStringLiteral("TBLSERITRA"), QStringLiteral("SIRA_NO"));
}

void MovementCopy::BaglantiGeriYukle()
{
    // The restoring must happen once only. Say source movement 1200 has BAGLANTI_NO 88: its copy
    // holds 1200 and is set to 88. A second pass would take 88 for a source key and fetch the
    // value of an unrelated movement.
    if (linksRestored_)
        return;
    linksRestored_ = true;
    data::TXQuery query;
    if (marking_.serialRows) {
        const QString rows = target_(QStringLiteral("TBLSERITRA"));
        // Looks up the source row by the key parked in YEDEK4 and takes that row's own YEDEK4. The
        // last condition leaves a row unchanged when its parked key is not found in the source.
        query.Execute(
            Sql(R"(
            UPDATE {t} SET YEDEK4 = (SELECT ESKI.YEDEK4 FROM SERITRA ESKI WHERE ESKI.SIRA_NO = {t}.YEDEK4)
            WHERE YEDEK6 = 1 AND SIRA_NO > {first} AND SIRA_NO <= {last}
              AND YEDEK4 IN (SELECT SIRA_NO FROM SERITRA))",
                {{"t", rows}, {"first", QString::number(firstSerialRow_)}, {"last", QString::number(lastSerialRow_)}}));
    }
    const QString movements = target_(QStringLiteral("TBLSTHAR"));
    // From here on the copies can no longer be matched to their source rows by BAGLANTI_NO. The
    // markers and key range keep movements of earlier copies, whose values are already restored,
    // out of the update.
    query.Execute(Sql(R"(
        UPDATE {t} SET BAGLANTI_NO = (SELECT ESKI.BAGLANTI_NO FROM STHAR ESKI WHERE ESKI.INCKEYNO = {t}.BAGLANTI_NO)
        WHERE {scope} AND STHAR_TARIH > {date} AND (F_YEDEK5 = {exit} OR F_YEDEK5 = {other})
          AND INCKEYNO > {first} AND INCKEYNO <= {last} {R})",
                      {{"t", movements},
                       {"scope", ScopeCondition()},
                       {"date", DateLiteral(options_.PzvBazTar)},
                       {"exit", QString::number(marking_.exitSerialMarker)},
                       {"other", QString::number(EntryOnlyMarker)},
                       {"first", QString::number(firstMovement_)},
                       {"last", QString::number(lastMovement_)},
                       {"R", RestrictionOn(QStringLiteral("STOK_KODU"), options_.StokKisit)}}));
}

// Sums the life of each resource per ISLETME_KODU up to and including the base date, adding rows
// with GCKOD 'G' and subtracting the others, and writes the balance as one opening row dated
// PzvTar. Entries of 100 against exits of 30 and 20 give an opening row of 50. The opening row has
// type 'V'; the outer join with the NULL test skips resources that already have one in the target,
// so a repeated call adds no second row for them.
void MovementCopy::CarryResourceLife()
{
    data::TXQuery query;
    query.Execute(Sql(R"(
        INSERT INTO {t} (ISLETME_KODU, KAYNAK_ID, TARIH, GCKOD, MIKTAR, OMUR, HAREKET_TIPI, GOZ_SAYISI)
        SELECT BB.ISLETME_KODU, BB.KAYNAK_ID, {newDate}, 'G', 1, BB.OMUR_BAKIYE, 'V', 1
        FROM (SELECT A.KAYNAK_ID, SUM((CASE WHEN GCKOD = 'G' THEN 1 ELSE -1 END) * OMUR) OMUR_BAKIYE, ISLETME_KODU
              FROM (SELECT HR.INCKEYNO, HR.KAYNAK_ID, HR.TARIH, HR.GCKOD, HR.MIKTAR, HR.OMUR, HR.HAREKET_TIPI,
                           HR.BELGE_NO, HR.BELGE_KONT, HR.UAK_ID, HR.USK_ID, HR.GOZ_SAYISI, HR.TAMIR_SEBEBI,
                           HR.ARIZA_KODU, HR.ACIKLAMA, HR.ISLETME_KODU
                    FROM TBLURETKAYNAKHAR HR) A
              WHERE A.TARIH <= {date}
              GROUP BY A.KAYNAK_ID, ISLETME_KODU) BB
        LEFT JOIN {t} AA ON (AA.KAYNAK_ID = BB.KAYNAK_ID AND AA.HAREKET_TIPI = 'V')
        WHERE AA.KAYNAK_ID IS NULL)",
                      {{"t", target_(QStringLiteral("TBLURETKAYNAKHAR"))},
                       {"newDate", DateLiteral(options_.PzvTar)},
                       {"date", DateLiteral(options_.PzvBazTar)}}));
}

} // namespace transfer::stock
