/*
 * Builds SQL text for MS SQL or Oracle and runs it to work out work-order status, free quantities
 * and MRP stamps, and to clear reservations or fill work tables. The dialect is taken from the
 * current session at each call. Most functions work on the caller's query, or on a temporary one
 * when none is given, so a passed query loses its earlier result set. Computing a status hands
 * both the value and the query on to the function that stores it. Codes and texts are quoted
 * through the core helpers before they enter a statement, while the generic table builder takes
 * its column definitions, values and conditions as finished SQL.
 */
#include "mrp/production_helpers.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/text_helpers.h"
#include "data/query.h"
#include "platform/exceptions.h"

#include <QRandomGenerator>
#include <cmath>
#include <memory>

namespace mrp {

namespace {

// Statements per batch of the general work table's fill, one more than this.
constexpr int FillBatch = 10000;
// Transfer-document rows of the reservation table.
const QString TransferDocument = QStringLiteral("D");

// Without a current session this answers false, so callers then build the MS SQL form of their
// statements.
bool OnOracle()
{
    const core::TBasisClass* session = core::CurrentSession();
    return session && session->DataBaseType() == core::TDataBaseType::dtOracle;
}

// The given query, or one of its own that lives as long as the holder.
class QueryOf {
public:
    // A null argument creates a query that the holder owns; a given one is only borrowed and stays
    // alive after the holder is gone.
    explicit QueryOf(data::TXQuery* given) : query_(given ? given : (own_ = std::make_unique<data::TXQuery>()).get()) {}
    data::TXQuery& operator*() const { return *query_; }
    data::TXQuery* operator->() const { return query_; }

private:
    // Must stay declared before query_: members are initialised in declaration order, and the
    // initialiser of query_ assigns own_. With the order reversed, own_ would be written before
    // its own construction.
    std::unique_ptr<data::TXQuery> own_;
    data::TXQuery* query_;
};

// In SQL a null equals nothing, so a row with a null code would drop out of a plain comparison;
// callers wrap the column in this first.
QString NullSafe(const QString& expression)
{
    return core::DBIsNullExpr(expression, core::TFieldType::ftString);
}

// Fills with zeros on the left and never cuts: 7 with two digits gives "07", while 250 with two
// digits stays "250".
QString Pad(qint64 value, int digits)
{
    return QString::number(value).rightJustified(digits, QLatin1Char('0'));
}

} // namespace

QString GenelTempTabloAdi()
{
    return OnOracle() ? QStringLiteral("TBLTEMPTABLE") : QStringLiteral("#TBLTEMPTABLE");
}

void IsEmriStatusHesaplaYaz(const QString& FisNo, const QString& IsEmriNo, const QString& Text1, const QString& Text2,
                            const QString& Text3, int Tip)
{
    if (IsEmriNo.isEmpty())
        return;
    // Only kind 2 asks the database function for the reservation status; every other value of Tip
    // asks with "U".
    const QString kind = Tip == 2 ? QStringLiteral("R") : QStringLiteral("U");
    data::TXQuery query;
    query.RecSQL(
        QStringLiteral("SELECT ") + core::DBOwnerPrefix() + QStringLiteral("ISEMRISTATUSGETIR(") +
        QStringList{core::Trnk(IsEmriNo), core::Trnk(Text1), core::Trnk(Text2), core::Trnk(Text3), core::Trnk(kind)}
            .join(QLatin1Char(',')) +
        QStringLiteral(") IsemriStatus ") + (OnOracle() ? QStringLiteral(" FROM DUAL") : QString()));
    // A function call on Oracle is selected from the one-row table DUAL, on MS SQL without a FROM;
    // if no row comes back, the stored status stays as it is.
    if (query.Eof())
        return;
    // Taken into a string of its own before the query is handed on, because IsEmriStatusYaz runs
    // further statements on that same query.
    const QString status =
        QString(core::IlkKarakter(query.FieldByName(QStringLiteral("IsemriStatus")).AsString(), QLatin1Char('I')));
    if (status != QLatin1String("I"))
        IsEmriStatusYaz(FisNo, IsEmriNo, status, Tip, query);
}

void IsEmriStatusYaz(const QString& FisNo, const QString& IsEmriNo, const QString& Status, int Tip, data::TXQuery& Q)
{
    const QString where = QStringLiteral(" WHERE ISEMRINO = ") + core::Trnk(IsEmriNo);
    switch (Tip) {
    // Kind 0 writes the production status only if the STOKURS row of the document exists and its
    // I_YEDEK2 is 0, then continues into kind 1. Kind 1 writes without this check and does not use
    // FisNo.
    case 0:
        Q.RecSQL(QStringLiteral("SELECT I_YEDEK2 FROM STOKURS WHERE URETSON_FISNO=") + core::Trnk(FisNo));
        if (Q.Eof() || Q.Fields(0).AsInteger() != 0)
            return;
        [[fallthrough]];
    case 1: Q.Execute(QStringLiteral("UPDATE ISEMRI SET USK_STATUS = ") + core::Trnk(Status) + where); return;
    case 2: Q.Execute(QStringLiteral("UPDATE ISEMRI SET REZERVASYON_STATUS = ") + core::Trnk(Status) + where); return;
    // An unknown kind writes nothing and raises nothing.
    default: return;
    }
}

QString MRPCalismaAnahtari(data::TXQuery* Q, QString* Stamp)
{
    const QueryOf query(Q);
    QString stamp;
    query->RecSQL(QStringLiteral("SELECT ISLETME_KODU,CALISMAZAMANI FROM MGPMAS"));
    if (!query->Eof()) {
        // Only the first row returned is read. A run at 14:07:09.250 on 5 March 2024 for business
        // unit 1 gives "20240305140709", then "250", then "1".
        const QDateTime time = query->Fields(1).AsDateTime().ToQDateTime();
        stamp = Pad(time.date().year(), 4) + Pad(time.date().month(), 2) + Pad(time.date().day(), 2) +
                Pad(time.time().hour(), 2) + Pad(time.time().minute(), 2) + Pad(time.time().second(), 2) +
                Pad(time.time().msec(), 2) + query->Fields(0).AsString();
    }
    // The out parameter may be null; when given it receives the same text as the return value,
    // including the empty text when there is no run.
    if (Stamp)
        *Stamp = stamp;
    return stamp;
}

double UretimSerbestMiktar(const QString& StokKodu, const QString& YapKod, int DepoKodu, data::TXQuery* Q)
{
    const QueryOf query(Q);
    const QString variant = core::DBValueStr(YapKod, core::TFieldType::ftString, true);
    const QString stock = core::Trnk(StokKodu);
    const QString depot = QString::number(DepoKodu);
    // Receipts less issues less open reservations. Each reservation counts only what exceeds its
    // produced plus issued quantity, and never below 0, so an overfulfilled one does not raise the
    // free quantity. With receipts 100, issues 30, one reservation of 20 with 5 produced and 3
    // issued, and another of 10 with 12 issued, the result is 100 - 30 - 12 - 0 = 58. A SUM over
    // no rows is null, so it is replaced by 0; otherwise a depot without reservations would yield
    // null.
    query->RecSQL(QStringLiteral("SELECT TOP_GIRIS_MIK-TOP_CIKIS_MIK-") + core::DBNull() +
                  QStringLiteral("((SELECT SUM(CASE WHEN REZERVE.REZERVE_MIKTAR > (REZERVE.URETIM_MIKTARI+"
                                 "REZERVE.CIKIS_MIKTARI) THEN REZERVE.REZERVE_MIKTAR - ( REZERVE.URETIM_MIKTARI+"
                                 "REZERVE.CIKIS_MIKTARI ) ELSE 0 END ) D FROM ISEMRISTOKBAKIYE REZERVE WHERE"
                                 " REZERVE.DEPO_KODU = ") +
                  depot + QStringLiteral(" AND REZERVE.STOK_KODU = ") + stock + QStringLiteral(" AND ") +
                  NullSafe(QStringLiteral("REZERVE.YAPKOD")) + QStringLiteral(" = ") + variant +
                  QStringLiteral(" ),0) ACC FROM TBLSTOKPH PH WHERE PH.STOK_KODU=") + stock + QStringLiteral(" AND ") +
                  NullSafe(QStringLiteral("PH.YAPKOD")) + QStringLiteral(" = ") + variant +
                  QStringLiteral(" AND PH.DEPO_KODU=") + depot);
    return query->Eof() ? 0 : query->Fields(0).AsFloat();
}

double MusSipRezerveMamulBakiye(const QString& StokKodu, const QString& Text2, const QString& Text3, data::TXQuery* Q,
                                int First, int Second)
{
    const QueryOf query(Q);
    // The database function takes its arguments by position, with Second ahead of First, the
    // reverse of this function's own parameter order.
    const QString arguments = core::Trnk(StokKodu) + QStringLiteral(", ") + core::Trnk(Text2) + QStringLiteral(" , ") +
                              core::Trnk(Text3) + QStringLiteral(" , ") + QString::number(Second) +
                              QStringLiteral(", ") + QString::number(First);
    // Oracle reads a function's rows through TABLE( ), MS SQL names the function directly in FROM.
    // Only the first row is used, and no row counts as a balance of 0.
    query->RecSQL(
        OnOracle()
            ? QStringLiteral(" SELECT * FROM TABLE(ZQW_MUSSIPREZERVEMAMULBAKIYE(") + arguments + QStringLiteral(")) ")
            : QStringLiteral(" SELECT * FROM ZQW_MUSSIPREZERVEMAMULBAKIYE(") + arguments + QStringLiteral(") "));
    if (query->Eof())
        return 0;
    return query->FieldByName(QStringLiteral("REZERVE_MIKTAR")).AsFloat() +
           query->FieldByName(QStringLiteral("SERBEST_MIKTAR")).AsFloat();
}

void IsEmriRezerveStokSil(const QString& BelgeNo, int Sira, data::TXQuery* Q)
{
    const QueryOf query(Q);
    // The condition 1=2 returns no rows but still describes the columns, which shows whether this
    // database has BELGETIPI. Without that column nothing is deleted, since the DELETE below names
    // it.
    query->RecSQL(QStringLiteral("SELECT * FROM TBLISEMRIREZERVESTOK WHERE 1=2"));
    if (!query->FindField(QStringLiteral("BELGETIPI")))
        return;
    // The parentheses around the OR matter: without them every row with REZVTIPI 0, the ordinal of
    // trDAT, would be deleted whatever its document. A Sira of 0 or less covers all lines of the
    // document.
    query->Execute(QStringLiteral(" DELETE FROM TBLISEMRIREZERVESTOK WHERE BELGENO = ") + core::Trnk(BelgeNo) +
                   (Sira > 0 ? QStringLiteral(" AND SIRA = ") + QString::number(Sira) : QString()) +
                   QStringLiteral(" AND ( BELGETIPI = ") + core::Trnk(TransferDocument) +
                   QStringLiteral(" Or  REZVTIPI = 0 ) "));
}

QString TempTabloOlustur(const TStringArray& Columns, const QString& Source, const QString& Condition,
                         const QString& Name, const std::vector<QStringList>* Rows, const TStringArray2& Clauses,
                         data::TXQuery* Q)
{
    if (OnOracle())
        return {};
    const core::TBasisClass* session = core::CurrentSession();
    // An unnamed table gets the session's user number, or 0 without a session, and a random number
    // from 0 to 999. A repeated name replaces the earlier table, so the content should not be
    // relied on for long.
    const QString table = !Name.isEmpty()
                              ? Name
                              : QStringLiteral("TEMPTABLE_") + QString::number(session ? session->Vorelk_User() : 0) +
                                    QLatin1Char('_') + QString::number(QRandomGenerator::global()->bounded(1000));
    const QueryOf query(Q);
    // The query may belong to the caller, so its flag is remembered before being switched on for
    // the table statements.
    const bool ddl = query->DDLStatement;
    query->DDLStatement = true;
    try {
        // Temporary tables live in tempdb, so a name containing # is looked up there; other names
        // are looked up in the current database.
        query->Execute(QStringLiteral("IF OBJECT_ID( ") +
                       core::Trnk(table.contains(QLatin1Char('#')) ? QStringLiteral("tempdb..") + table : table) +
                       QStringLiteral(") is not null DROP TABLE ") + table);
    } catch (const platform::Exception&) {
        // A table that cannot be dropped is created over below, or the creation reports it.
    }
    QStringList definitions;
    QStringList names;
    for (const auto& [column, type] : Columns) {
        definitions << column + QLatin1Char(' ') + type;
        names << column;
    }
    for (const QString& clause : Clauses)
        definitions << clause;
    query->Execute(QStringLiteral(" CREATE TABLE ") + table + QStringLiteral(" ( ") +
                   definitions.join(QStringLiteral(", ")) + QStringLiteral(" ); "));
    QString fill;
    // A given Rows takes precedence over Source even when it is empty, and the table then stays
    // empty. Each row must hold one finished SQL literal per column, in the order of Columns,
    // because the values are joined as they are.
    if (Rows) {
        for (const QStringList& row : *Rows)
            fill += QStringLiteral(" INSERT INTO ") + table + QStringLiteral(" ( ") + names.join(QStringLiteral(", ")) +
                    QStringLiteral(" ) VALUES ( ") + row.join(QStringLiteral(", ")) + QStringLiteral(" ) ");
    } else if (!Source.isEmpty()) {
        // The columns are selected from Source by the new table's names, so Source must offer the
        // same names.
        fill = QStringLiteral(" INSERT INTO ") + table + QStringLiteral(" SELECT ") + names.join(QStringLiteral(", ")) +
               QStringLiteral(" FROM ") + Source +
               (Condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + Condition);
    }
    if (!fill.isEmpty())
        query->Execute(QStringLiteral("Begin;\r") + fill + QStringLiteral("\rEnd;"));
    query->DDLStatement = ddl;
    return table;
}

void GenelTempTabloDoldur(const QStringList& List, data::TXQuery* Q, bool Numeric)
{
    // Numbers are read before anything runs, so that no text but a number reaches the statement and a refused
    // list leaves the work table as it was.
    QStringList numbers;
    if (Numeric) {
        numbers.reserve(List.size());
        for (const QString& text : List) {
            bool ok = false;
            const double value = text.trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(value))
                throw platform::EConvertError(QStringLiteral("'%1' is not a valid number").arg(text));
            // Seventeen significant digits are enough to carry a double over without loss.
            numbers << QString::number(value, 'g', 17);
        }
    }
    const QueryOf query(Q);
    const QString table = GenelTempTabloAdi();
    if (OnOracle()) {
        // On Oracle the table belongs to the schema, so only its rows are removed; on MS SQL it is
        // dropped and created anew.
        query->Execute(QStringLiteral("DELETE FROM TBLTEMPTABLE"));
    } else {
        const bool ddl = query->DDLStatement;
        query->DDLStatement = true;
        query->Execute(QStringLiteral("IF OBJECT_ID('tempdb..#TBLTEMPTABLE') is not null drop table #TBLTEMPTABLE"));
        // A # table is visible only to the connection that created it, so whoever reads the list
        // must use that connection. STRINGVALUE holds 35 characters and FLOATVALUE keeps eight
        // decimals.
        query->Execute(QStringLiteral("IF OBJECT_ID('tempdb..#TBLTEMPTABLE') is null create table #TBLTEMPTABLE "
                                      "(\tSTRINGVALUE \tVARCHAR(35),STRINGVALUE2 \tVARCHAR(100), FLOATVALUE  "
                                      "DECIMAL(20,8), STRINGVALUE3 VARCHAR(100), INTEGERVALUE INT )"));
        query->DDLStatement = ddl;
    }
    QString batch = QStringLiteral("Begin\n");
    int count = 0;
    for (const QString& text : Numeric ? numbers : List) {
        // Numbers go to FLOATVALUE beside an empty text; texts go to STRINGVALUE beside 0.
        batch +=
            QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (STRINGVALUE,FLOATVALUE )  VALUES ( ") +
            (Numeric ? core::Trnk(QString()) + QLatin1Char(',') + text : core::Trnk(text) + QStringLiteral(", 0 ")) +
            QStringLiteral(" );\n");
        // The count is raised before the test, so a batch leaves at 10001 rows: a list of 10002
        // sends one full batch here and the last row after the loop.
        if (++count > FillBatch) {
            query->Execute(batch + QStringLiteral("End;"));
            batch = QStringLiteral("Begin\n");
            count = 0;
        }
    }
    // Skipped when nothing is left, since a block without a statement between Begin and End is a
    // syntax error. An empty list therefore just empties the table.
    if (count > 0)
        query->Execute(batch + QStringLiteral("End;"));
}

QString UrunAnahtari(const QString& StokKodu, const QString& YapKod)
{
    // The separator keeps pairs apart that would otherwise run together: "A" with "BC" gives
    // "A|#|BC", "AB" with "C" gives "AB|#|C". An empty variant still leaves the separator at the
    // end.
    return core::DBUpperCase(StokKodu).trimmed() + QStringLiteral("|#|") + core::DBUpperCase(YapKod).trimmed();
}

QString DBMetinDegeri(const QString& Text)
{
    if (!Text.trimmed().isEmpty())
        return core::Trnk(Text);
    // Oracle treats an empty string as null, so a blank text is sent as a character that is not
    // null and can still be compared.
    return OnOracle() ? QStringLiteral(" CHR(0) ") : core::Trnk(QString());
}

} // namespace mrp
