/*
 * Deletes and copies the export-file rows of a single document and decides whether an export
 * document reaches the customer account. Rows are found by a key built from the document header,
 * in which the document number serves as both file number and document number. Copying treats the
 * header table first and then each detail table on its own, passing one query object through the
 * existence tests and the inserts, so values must be read from it before the next test. No
 * transaction is opened here; a caller that needs all or nothing has to provide one.
 */
#include "documents/lines/export_rows.h"

#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "data/query_text.h"
#include "documents/lines/library_switches.h"

namespace documents {

namespace {

// The detail tables of an export file, in the order they are deleted and copied.
constexpr const char* DeletedTables[] = {"TBLIHRNAKLIYETRA", "TBLIHRSIGORTATRA", "TBLIHRAKREDATIF", "TBLIHRBANKA",
                                         "TBLCEKILIST",      "TBLIHRKONSIMENTO", "TBLIHRDOSYAMAS"};
// TBLIHRDOSYAMAS is missing because the copy handles the header row separately, and TBLCEKILIST
// rows are deleted with a document but not copied to a new one.
constexpr const char* CopiedTables[] = {"TBLIHRAKREDATIF", "TBLIHRSIGORTATRA", "TBLIHRNAKLIYETRA", "TBLIHRBANKA",
                                        "TBLIHRKONSIMENTO"};

// The key of a document's export file: its number as file and document number, its customer and kind code.
struct FileKey {
    QString number;
    QString customer;
    QString kind;

    // Without the branch condition a row of any branch matches. The copy uses that form for the
    // target, so that a row already stored under another branch also prevents a second one.
    QString Where(bool withBranch) const
    {
        return core::Sql(
            " WHERE DOSYANO= {number} AND  CARI_KOD= {customer} AND  FTIRSIP= {kind} AND  FATIRS_NO= "
            "{number}{branch}",
            {{"number", core::Trnk(number)},
             {"customer", core::Trnk(customer)},
             {"kind", core::Trnk(kind)},
             {"branch",
              withBranch ? QStringLiteral(" AND SUBE_KODU= ") + QString::number(BelgeIhracatSubesi) : QString()}});
    }
};

FileKey KeyOf(const TUstBilgiler& ust)
{
    return {ust.FatIrs_No, ust.Cari.Kod, QString(AltFatKodu(ust.FtIrSip))};
}

// Leaves the query open on the first row found, and the copy loop reads its fields from there. The
// next call closes that result, so anything still needed must be taken out before.
bool Exists(data::TXQuery& query, const QString& sql)
{
    query.Close();
    query.RecSQL(sql);
    const bool found = !query.Eof();
    return found;
}

} // namespace

void IhracatDosyaSil(const QString& BelgeNo, const QString& CariKod, const QString& Kod, bool Ihracat)
{
    data::TXQuery query;
    const QString number = core::Trnk(BelgeNo);
    const QString customer = core::Trnk(CariKod);
    const QString kind = core::Trnk(Kod);
    // Import costs are removed by number, customer and kind alone, with no branch condition, and
    // the export tables are then left untouched.
    if (!Ihracat) {
        query.Execute(core::Sql(R"( DELETE FROM ITHEKMALIYET 
  WHERE FATIRS_NO   = {number}
  AND CARI_KOD    = {customer}
  AND FTIRSIP    = {kind})",
                                {{"number", number}, {"customer", customer}, {"kind", kind}}));
        return;
    }
    // The header table TBLIHRDOSYAMAS stands last in the list, so the detail rows go before the
    // row they belong to.
    for (const char* table : DeletedTables)
        query.Execute(core::Sql(R"( DELETE FROM {table} 
  WHERE SUBE_KODU = {branch}
  AND FATIRS_NO   = {number}
  AND DOSYANO     = {number}
  AND CARI_KOD    = {customer}
  AND FTIRSIP    = {kind})",
                                {{"table", QLatin1String(table)},
                                 {"branch", QString::number(BelgeIhracatSubesi)},
                                 {"number", number},
                                 {"customer", customer},
                                 {"kind", kind}}));
}

// A source without export rows copies nothing and still gives true. Header and details are tested
// separately, so details are copied even when the source has no header row.
bool IhracatDosyasiKopyala(const TGnlFat& Kaynak, const TUstBilgiler& Yeni)
{
    const FileKey source = KeyOf(Kaynak.Ust);
    const FileKey target = KeyOf(Yeni);
    data::TXQuery query;
    if (Exists(query, QStringLiteral("SELECT  * FROM   TBLIHRDOSYAMAS") + source.Where(true))) {
        // Kind and branch are left out of this condition on purpose of the update: a header
        // already stored for the number and customer under another kind code is found and gets the
        // new code instead of a duplicate.
        const QString targetHeader =
            core::Sql(" WHERE DOSYANO= {number} AND  FATIRS_NO= {number} AND  CARI_KOD= {customer}",
                      {{"number", core::Trnk(target.number)}, {"customer", core::Trnk(target.customer)}});
        if (Exists(query, QStringLiteral("SELECT  * FROM TBLIHRDOSYAMAS") + targetHeader))
            query.Execute(QStringLiteral("UPDATE TBLIHRDOSYAMAS SET FTIRSIP = ") + core::Trnk(target.kind) +
                          targetHeader);
        else
            query.Execute(
                core::Sql("INSERT INTO TBLIHRDOSYAMAS (DOSYANO, FATIRS_NO, CARI_KOD, FTIRSIP, TIP, SUBE_KODU) "
                          "VALUES ({number}, {number}, {customer}, {kind}, '0', {branch})",
                          {{"number", core::Trnk(target.number)},
                           {"customer", core::Trnk(target.customer)},
                           {"kind", core::Trnk(target.kind)},
                           {"branch", QString::number(BelgeIhracatSubesi)}}));
    }
    for (const char* name : CopiedTables) {
        const QString table = QLatin1String(name);
        // Only the first row of the source is copied.
        if (!Exists(query, QStringLiteral("SELECT  * FROM   ") + table + source.Where(true) +
                               QStringLiteral(" ORDER BY INCKEYNO")))
            continue;
        // Has to be read before the target test below, which reuses the query and replaces this
        // row.
        const qint64 first = query.FieldByName(QStringLiteral("INCKEYNO")).AsInteger();
        QStringList columns;
        QStringList values;
        for (int i = 0; i < query.FieldCount(); ++i) {
            // Upper-casing makes the comparisons below independent of the letter case in which the
            // driver reports column names.
            const QString column = data::AsciiUpper(query.Fields(i).FieldName());
            // The row key is not copied, since two rows must not share it; the database has to
            // supply the new one.
            if (column == QLatin1String("INCKEYNO"))
                continue;
            // Both lists grow in step, one value for each column. Key columns get a literal of the
            // new document, the others their own name, so the server copies them unchanged. For
            // new number B2 and source key 7 the statement has the form INSERT INTO T (DOSYANO,X)
            // SELECT 'B2',X FROM T WHERE INCKEYNO = 7.
            columns << column;
            if (column == QLatin1String("DOSYANO") || column == QLatin1String("FATIRS_NO"))
                values << core::Trnk(target.number);
            else if (column == QLatin1String("CARI_KOD"))
                values << core::Trnk(target.customer);
            else if (column == QLatin1String("FTIRSIP"))
                values << core::Trnk(target.kind);
            else if (column == QLatin1String("SUBE_KODU"))
                values << QString::number(BelgeIhracatSubesi);
            else
                values << column;
        }
        // A target that already has a row in this table keeps it, so running the copy again adds
        // no second row.
        if (Exists(query, QStringLiteral("SELECT  * FROM   ") + table + target.Where(false)))
            continue;
        query.Close();
        query.Execute(core::Sql("INSERT INTO {table} ({columns}) SELECT {values} FROM {table} WHERE INCKEYNO = {first}",
                                {{"table", table},
                                 {"columns", columns.join(QLatin1Char(','))},
                                 {"values", values.join(QLatin1Char(','))},
                                 {"first", QString::number(first)}}));
    }
    return true;
}

bool IrsIhrCariIsle(TFatTip Tip, TAltFat Tur)
{
    if (Tip != TFatTip::ftIhracat)
        return true;
    // Calls the overload without parameters, which reads the library switch; this is no recursion.
    // With the switch off no export document is posted, whatever its kind.
    if (!IrsIhrCariIsle())
        return false;
    return Tur == TAltFat::afSFat || Tur == TAltFat::afSIrs || Tur == TAltFat::afSBirIrs;
}

} // namespace documents
