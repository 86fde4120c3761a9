/*
 * Copies the import and export invoices, their stock movements and the vouchers of series IT and
 * IH, with their extra rows, from the current company into the target company. Run first reports
 * vouchers the target already has and then does the copying between one begin and one commit,
 * rolling back on an exception. Each insert skips what its NOT EXISTS test finds in the target, so
 * a repeated run adds only what is missing there. Several steps read rows that an earlier step
 * wrote to the target, which fixes their order. branch_ and targetPrefix_ are shared by the
 * statements.
 */
#include "transfer/accounts/file_transfer.h"

#include "transfer/base/column_list.h"
#include "transfer/base/company_context.h"
#include "transfer/base/redenomination.h"
#include "transfer/base/sql_fragments.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/sql_dialect.h"
#include "data/query.h"
#include "data/transactions.h"
#include "erp/erp_session.h"
#include "platform/exceptions.h"

namespace transfer::accounts {

using core::Message;
using core::Module;

namespace {

// Plain numbers, because Show puts them into the Palso module. The two voucher messages further
// down belong to another module and are therefore complete Message values.
constexpr int CopyingInvoices = 463;
constexpr int CopyingInvoiceExtras = 464;
constexpr int CopyingMovements = 465;
constexpr int PreparingVouchers = 466;
constexpr int CopyingInvoiceFurtherExtras = 729;
constexpr int CopyingVoucherLineExtras = 730;
constexpr int CopyingLineDetails = 737;
constexpr int CopyingExpenses = 753;
constexpr int CopyingVouchers = 754;
constexpr Message VoucherAlreadyThere{Module::Dekont, 362};
constexpr Message VouchersSkipped{Module::Dekont, 1704};

// The line details of stock movements.
constexpr int MovementDetailType = 1;

// Import/export invoices and their movements.
const QString Invoices = QStringLiteral(" TIPI = 6 AND FTIRSIP BETWEEN '3' AND '4' ");

// The outer parentheses keep the OR together when the text is joined to other conditions with AND;
// without them one series would escape those conditions. The column is passed with its alias where
// several tables are in play.
QString Series(const QString& column)
{
    return Sql(" ({c} = 'IT' OR {c} = 'IH') ", {{"c", column}});
}

erp::TG_VClass& Session()
{
    erp::TG_VClass* session = erp::CurrentGV();
    if (!session)
        throw platform::Exception(QStringLiteral("The thread has no ERP session"));
    return *session;
}

// A voucher line's file reference matches an invoice's that is the same text, or it followed by a slash.
QString ReferenceMatches(const QString& invoice, const QString& line)
{
    // The comparison has a direction: the line's reference is the beginning and the invoice's the
    // longer text. A line with EX1 matches the invoices EX1 and EX1/2 but not EX12, and a line
    // with EX1/2 does not match the invoice EX1.
    return Sql("({i} = {l} OR {i} LIKE {l} {concat} '/%')",
               {{"i", invoice}, {"l", line}, {"concat", core::DBConcatOp()}});
}

} // namespace

// The prefix is taken once and put directly before table names, so it has to contain any separator
// itself. Both callbacks may be empty; Show and ListVouchersAlreadyThere test them before calling.
FileTransfer::FileTransfer(bool keepClosedBehind, const TargetCompany& target, Progress progress, ErrorLog errorLog)
    : keepClosedBehind_(keepClosedBehind), target_(target), progress_(std::move(progress)),
      errorLog_(std::move(errorLog)), targetPrefix_(target.Prefix())
{
}

// Sets branch_ before anything else, as the statements below are built with it. On an exception
// the work is rolled back and the exception goes on to the caller.
void FileTransfer::Run()
{
    branch_ = QString::number(Session().Vorelk_Sube());
    data::TXQuery transaction;
    OpenTransacQuery(transaction);
    // Has to come before the copying. Afterwards the vouchers just carried would be found in the
    // target as well and be reported as already there.
    ListVouchersAlreadyThere();
    data::BeginTransac(transaction.Connection());
    try {
        CopyInvoices();
        CopyMovements();
        // CopyVoucherRows joins the voucher lines in the target, so it can find its rows only
        // after this step.
        CopyVouchers();
        CopyVoucherRows();
        data::CommitTransac(transaction.Connection());
    } catch (...) {
        data::RollbackTransac(transaction.Connection());
        throw;
    }
}

// Compares line by line, and DISTINCT folds the lines back into one entry per voucher. A voucher
// is reported as soon as one of its lines exists on both sides.
void FileTransfer::ListVouchersAlreadyThere()
{
    data::TXQuery query;
    query.RecSQL(
        Sql(R"(
        SELECT DISTINCT ESKI.DEKONT_NO, ESKI.SERI_NO FROM DEKOTRA ESKI, {target}DEKOTRA YENI
        WHERE YENI.DEKONT_NO = ESKI.DEKONT_NO AND YENI.SERI_NO = ESKI.SERI_NO AND YENI.SUBE_KODU = ESKI.SUBE_KODU
          AND YENI.SIRA_NO = ESKI.SIRA_NO AND ESKI.SUBE_KODU = {branch} AND {series})",
            {{"target", targetPrefix_}, {"branch", branch_}, {"series", Series(QStringLiteral("YENI.SERI_NO"))}}));
    if (query.Eof() || !errorLog_)
        return;
    // Field 1 is the series and field 0 the number, so series IT with number 15 is logged as
    // "IT-15". The closing message follows once, after the whole list.
    for (query.First(); !query.Eof(); query.Next())
        errorLog_(core::MesajGetir(VoucherAlreadyThere) + QStringLiteral(": ") + query.Fields(1).AsString() +
                  QLatin1Char('-') + query.Fields(0).AsString());
    errorLog_(core::MesajGetir(VouchersSkipped));
}

// The invoices with their extra rows; every carried invoice takes KDV_TENZIL 1.
void FileTransfer::CopyInvoices()
{
    Show(CopyingInvoices);
    // Holds the columns whose value is replaced by an expression on the way. Columns not added
    // here are not touched by this list, so a new amount column in the table has to be added to be
    // converted.
    TYTLColumn amounts;
    for (const char* column :
         {"BRUTTUTAR", "SAT_ISKT", "MFAZ_ISKT", "GEN_ISK1T", "GEN_ISK2T", "GEN_ISK3T", "KDV", "FAT_ALTM1", "FAT_ALTM2",
          "kdv_dahil_brut_top", "malfazlasikdvsi", "geneltoplam", "yuvarlama", "bag_tutar", "F_YEDEK3"})
        amounts.AddYTLCol(QLatin1String(column), YTLExpression(QLatin1String(column), 0));
    // The unit cost is passed with -1, as the prices in CopyMovements are, while the amounts above
    // take 0.
    amounts.AddYTLCol(QStringLiteral("BRMALIYET"), YTLExpression(QStringLiteral("BRMALIYET"), -1));
    // Target and source lists are built from the same table with the same exclusions, so that
    // values and columns line up; the replacements go into the value list only. An invoice counts
    // as present when type, number and customer agree within the scope.
    Execute(
        Sql(R"(
        INSERT INTO {target}FATUIRS ({columns})
        SELECT {values} FROM FATUIRS ESKI
        WHERE {invoices} AND {scope}
          AND NOT EXISTS (SELECT 1 FROM {target}FATUIRS YENI
                          WHERE YENI.FTIRSIP = ESKI.FTIRSIP AND YENI.FATIRS_NO = ESKI.FATIRS_NO
                            AND YENI.CARI_KODU = ESKI.CARI_KODU AND {newInvoices} AND {scope}))",
            {{"target", targetPrefix_},
             {"columns", KolonListesi(QStringLiteral("FATUIRS"), {}, false)},
             {"values", KolonListesi(QStringLiteral("FATUIRS"), {}, false, QStringLiteral("KDV_TENZIL=1"), &amounts)},
             {"invoices", Invoices},
             {"newInvoices", QStringLiteral(" YENI.TIPI = 6 AND YENI.FTIRSIP BETWEEN '3' AND '4' ")},
             {"scope", Scope()}}));

    // Copies one table of extra invoice rows. The two tables name the same three key columns
    // differently, so the names come in as parameters. The join goes to the invoices in the
    // target, which is why the invoices are inserted first; rows of an invoice that was there
    // before the run are completed too.
    const auto copyExtras = [&](int message, const char* table, const char* exclude, const char* kind,
                                const char* number, const char* customer) {
        Show(message);
        const QString source = QLatin1String(table);
        Execute(Sql(R"(
            INSERT INTO {target}{table} ({columns})
            SELECT {values} FROM {table}
            INNER JOIN {target}FATUIRS FATUIRS
                ON (FATUIRS.FTIRSIP = {table}.{kind} AND FATUIRS.FATIRS_NO = {table}.{number}
                    AND FATUIRS.CARI_KODU = {table}.{customer} AND FATUIRS.TIPI = 6
                    AND FATUIRS.FTIRSIP BETWEEN '3' AND '4')
            WHERE {table}.SUBE_KODU = {branch}
              AND NOT EXISTS (SELECT 1 FROM {target}{table} B
                              WHERE B.{kind} = {table}.{kind} AND B.{number} = {table}.{number}
                                AND B.{customer} = {table}.{customer} AND B.SUBE_KODU = {branch}))",
                    {{"target", targetPrefix_},
                     {"table", source},
                     {"columns", KolonListesi(source, QLatin1String(exclude), false)},
                     {"values", KolonListesi(source, QLatin1String(exclude), true)},
                     {"kind", QLatin1String(kind)},
                     {"number", QLatin1String(number)},
                     {"customer", QLatin1String(customer)},
                     {"branch", branch_}}));
    };
    copyExtras(CopyingInvoiceExtras, "FATUEK", "", "FKOD", "FATIRSNO", "CKOD");
    // INCKEY_NO is left out of both lists, so the source's key is not carried over. In this table
    // the key columns have the same names as in the invoice table.
    copyExtras(CopyingInvoiceFurtherExtras, "FATUIRSEK", "INCKEY_NO", "FTIRSIP", "FATIRS_NO", "CARI_KODU");
}

// The invoices' stock movements, with their own line details (table type 1) under their new keys. BAGLANTI_NO
// holds the source key while the details are copied and gets the source's value back afterwards.
void FileTransfer::CopyMovements()
{
    Show(CopyingMovements);
    TYTLColumn prices;
    // The expressions carry the table name because the insert below selects from movements and
    // invoices together.
    for (const char* column : {"STHAR_NF", "STHAR_BF", "STHAR_IAF", "REDMIK"})
        prices.AddYTLCol(QLatin1String(column), YTLExpression(QStringLiteral("STHAR.") + QLatin1String(column), -1));
    const QString converted = YTLExpression(QStringLiteral("STHAR.STHAR_SATISK"), -1);
    // Small sales prices bypass the general conversion, and the limit depends on
    // AzerbaycanEskiYil. Where it is false, 0.5 is below 1 and becomes 0.0005; where it is true,
    // 0.5 is above 0.001 and takes the converted expression, while 0.0005 stays as it is.
    prices.AddYTLCol(
        QStringLiteral("STHAR_SATISK"),
        AzerbaycanEskiYil()
            ? Sql("(CASE WHEN STHAR.STHAR_SATISK<0.001 THEN STHAR.STHAR_SATISK ELSE {c} END)", {{"c", converted}})
            : Sql("(CASE WHEN STHAR.STHAR_SATISK<1 THEN STHAR.STHAR_SATISK/1000 ELSE {c} END)", {{"c", converted}}));
    const QString movements = targetPrefix_ + QStringLiteral("TBLSTHAR");
    // The highest key before the insert marks the border between old and new rows. With 500 read
    // here, the later statements touch only keys above 500. Reading it after the insert would
    // leave them nothing to work on.
    data::TXQuery last;
    last.RecSQL(Sql("SELECT MAX(INCKEYNO) FROM {movements}", {{"movements", movements}}));
    const QString before = QString::number(last.Fields(0).AsInteger());

    // The duplicate test looks at the document and not at the single movement: once the target has
    // one movement with the same number, type, customer and branch, none of that document's
    // movements is added. BAGLANTI_NO takes the source key, the only trace from a new row back to
    // its origin.
    Execute(Sql(R"(
        INSERT INTO {movements} ({columns})
        SELECT {values} FROM STHAR, FATUIRS
        WHERE STHAR.SUBE_KODU = {branch} AND FATUIRS.SUBE_KODU = STHAR.SUBE_KODU
          AND FATUIRS.FTIRSIP BETWEEN '3' AND '4' AND FATUIRS.TIPI = 6 AND FATUIRS.FATIRS_NO = STHAR.FISNO
          AND FATUIRS.CARI_KODU = STHAR.STHAR_ACIKLAMA AND STHAR.STHAR_BGTIP = 'I'
          AND NOT EXISTS (SELECT 1 FROM {movements} YENI
                          WHERE YENI.FISNO = STHAR.FISNO AND YENI.STHAR_FTIRSIP = STHAR.STHAR_FTIRSIP
                            AND YENI.STHAR_ACIKLAMA = STHAR.STHAR_ACIKLAMA AND YENI.SUBE_KODU = STHAR.SUBE_KODU
                            AND YENI.STHAR_BGTIP = 'I'))",
                {{"movements", movements},
                 {"columns", KolonListesi(QStringLiteral("STHAR"), QStringLiteral("INCKEYNO"), false)},
                 {"values", KolonListesi(QStringLiteral("STHAR"), QStringLiteral("INCKEYNO"), true,
                                         QStringLiteral("BAGLANTI_NO=STHAR.INCKEYNO"), &prices)},
                 {"branch", branch_}}));

    Show(CopyingLineDetails);
    const QString type = QString::number(MovementDetailType);
    // Finds the new movement through the source key parked in BAGLANTI_NO and writes its new key
    // into REFINCKEYNO. The lower bound matters, since an older target row may hold the same
    // number in BAGLANTI_NO as a real link and would otherwise receive foreign details.
    Execute(Sql(R"(
        INSERT INTO {target}TBLKALEMDETAY ({columns})
        SELECT {values} FROM KALEMDETAY
        INNER JOIN {movements} YENIHAR ON (KALEMDETAY.REFINCKEYNO = YENIHAR.BAGLANTI_NO AND KALEMDETAY.TABLOTIPI = {type})
        WHERE YENIHAR.INCKEYNO > {before}
          AND NOT EXISTS (SELECT 1 FROM {target}TBLKALEMDETAY E WHERE E.TABLOTIPI = {type} AND E.REFINCKEYNO = YENIHAR.INCKEYNO))",
                {{"target", targetPrefix_},
                 {"movements", movements},
                 {"columns", KolonListesi(QStringLiteral("KALEMDETAY"), QStringLiteral("INCKEYNO"), false)},
                 {"values", KolonListesi(QStringLiteral("KALEMDETAY"), QStringLiteral("INCKEYNO"), true,
                                         QStringLiteral("REFINCKEYNO=YENIHAR.INCKEYNO"))},
                 {"type", type},
                 {"before", before}}));
    // Must stay after the details, because it overwrites the source key they are found by. The
    // inner query still sees that key and uses it to fetch the source row's own link.
    Execute(Sql(R"(
        UPDATE {movements} SET BAGLANTI_NO = {link} WHERE {movements}.INCKEYNO > {before})",
                {{"movements", movements},
                 {"link", core::DBIsNullExpr(Sql("(SELECT ESKI.BAGLANTI_NO FROM STHAR ESKI WHERE ESKI.INCKEYNO ="
                                                 " {movements}.BAGLANTI_NO)",
                                                 {{"movements", movements}}),
                                             core::TFieldType::ftInteger)},
                 {"before", before}}));
}

// With keepClosedBehind_ set, only vouchers tied to open export files or to import files are
// carried; otherwise all vouchers of the two series in scope are.
void FileTransfer::CopyVouchers()
{
    Show(PreparingVouchers);
    Show(CopyingVouchers);
    if (keepClosedBehind_)
        CopyOpenFileVouchers();
    else
        CopyAllVouchers();
}

namespace {

// The qualifier is put directly before the column name, so it has to end in a dot or be empty.
// With "DEKOTRA." the expression reads DEKOTRA.TUTAR, while the column it replaces is still
// entered as TUTAR.
TYTLColumn VoucherAmounts(const QString& qualifier)
{
    TYTLColumn amounts;
    for (const char* column : {"TUTAR", "YEDEK3", "YEDEK4", "YEDEK5"})
        amounts.AddYTLCol(QLatin1String(column), YTLExpression(qualifier + QLatin1String(column), 0));
    return amounts;
}

} // namespace

void FileTransfer::CopyAllVouchers()
{
    const TYTLColumn amounts = VoucherAmounts({});
    // Headers and lines go through the same statement and differ only in their key columns. The
    // lines add SIRA_NO, so a voucher that is partly in the target gets its missing lines.
    for (const auto& [table, keys] : {std::pair{"DEKOMAS", "SUBE_KODU SERI_NO DEKONT_NO"},
                                      std::pair{"DEKOTRA", "SUBE_KODU SERI_NO DEKONT_NO SIRA_NO"}}) {
        QStringList same;
        // Builds the comparison one key at a time; for the headers the first part is
        // YENI.SUBE_KODU = DEKOMAS.SUBE_KODU. The parts are joined with AND below.
        for (const QString& key : QString::fromLatin1(keys).split(QLatin1Char(' ')))
            same << Sql("YENI.{k} = {t}.{k}", {{"k", key}, {"t", QLatin1String(table)}});
        Execute(Sql(R"(
            INSERT INTO {target}{table} ({columns})
            SELECT {values} FROM {table}
            WHERE {scope} AND {series}
              AND NOT EXISTS (SELECT 1 FROM {target}{table} YENI WHERE {same} AND {newScope} AND {newSeries}))",
                    {{"target", targetPrefix_},
                     {"table", QLatin1String(table)},
                     {"columns", KolonListesi(QLatin1String(table), QStringLiteral("INCKEYNO"), false)},
                     {"values", KolonListesi(QLatin1String(table), QStringLiteral("INCKEYNO"), false, {}, &amounts)},
                     {"scope", Scope()},
                     {"series", Series(QStringLiteral("SERI_NO"))},
                     {"same", same.join(QStringLiteral(" AND "))},
                     {"newScope", Scope()},
                     {"newSeries", Series(QStringLiteral("YENI.SERI_NO"))}}));
    }
}

// The lines of vouchers of open export files (an export invoice with a quantity left to export) and of import
// files, then the headers that now have lines in the target.
void FileTransfer::CopyOpenFileVouchers()
{
    const TYTLColumn amounts = VoucherAmounts(QStringLiteral("DEKOTRA."));
    // Ends inside its WHERE clause, so each use appends further conditions beginning with AND. The
    // statements run one after the other, and the NOT EXISTS test of the second sees the lines of
    // the first, so a line that qualifies both ways is inserted once.
    const QString lineInsert =
        Sql(R"(
        INSERT INTO {target}DEKOTRA ({columns})
        SELECT {values} FROM DEKOTRA
        WHERE {series} AND NOT EXISTS (SELECT 1 FROM {target}DEKOTRA YENI
                                       WHERE YENI.SUBE_KODU = DEKOTRA.SUBE_KODU AND YENI.SERI_NO = DEKOTRA.SERI_NO
                                         AND YENI.SIRA_NO = DEKOTRA.SIRA_NO AND YENI.DEKONT_NO = DEKOTRA.DEKONT_NO
                                         AND {scope} AND {newSeries}))",
            {{"target", targetPrefix_},
             {"columns", KolonListesi(QStringLiteral("DEKOTRA"), QStringLiteral("INCKEYNO"), false)},
             {"values", KolonListesi(QStringLiteral("DEKOTRA"), QStringLiteral("INCKEYNO"), true, {}, &amounts)},
             {"series", Series(QStringLiteral("DEKOTRA.SERI_NO"))},
             {"scope", Scope()},
             {"newSeries", Series(QStringLiteral("YENI.SERI_NO"))}});
    Execute(lineInsert + Sql(R"(
        AND DEKOTRA.SUBE_KODU = {branch}
        AND EXISTS (SELECT 1 FROM DEKOTRA DEKOTRAS
                    INNER JOIN FATUIRS F ON ({matches} AND F.SUBE_KODU = DEKOTRAS.SUBE_KODU)
                    INNER JOIN STHAR S ON (S.FISNO = F.FATIRS_NO AND S.STHAR_FTIRSIP = F.FTIRSIP
                                           AND S.SUBE_KODU = F.SUBE_KODU)
                    WHERE F.EXPORTREFNO IS NOT NULL AND F.FTIRSIP = '4' AND S.EXPORTMIK > 0
                      AND DEKOTRAS.SUBE_KODU = DEKOTRA.SUBE_KODU AND DEKOTRAS.SERI_NO = DEKOTRA.SERI_NO
                      AND DEKOTRAS.DEKONT_NO = DEKOTRA.DEKONT_NO))",
                             {{"branch", branch_},
                              {"matches", ReferenceMatches(QStringLiteral("F.EXPORTREFNO"),
                                                           QStringLiteral("DEKOTRAS.EXPORTREFNO"))}}));
    // A line matching several import invoices is inserted once.
    Execute(lineInsert + Sql(R"(
        AND {scope}
        AND EXISTS (SELECT 1 FROM FATUIRS F
                    WHERE F.FTIRSIP = '3' AND F.TIPI = 6 AND F.EXPORTREFNO IS NOT NULL AND {invoiceScope}
                      AND {matches}))",
                             {{"scope", Scope()},
                              {"invoiceScope", Scope()},
                              {"matches", ReferenceMatches(QStringLiteral("F.EXPORTREFNO"),
                                                           QStringLiteral("DEKOTRA.EXPORTREFNO"))}}));
    // The test for a non-null YENITRA.DEKONT_NO drops the headers without a line in the target, so
    // the outer join acts like an inner one. The join yields one row per line, and DISTINCT
    // reduces a voucher with three lines to a single header.
    Execute(Sql(R"(
        INSERT INTO {target}DEKOMAS ({columns})
        SELECT DISTINCT {values} FROM DEKOMAS
        LEFT OUTER JOIN {target}DEKOTRA YENITRA
            ON (YENITRA.SUBE_KODU = DEKOMAS.SUBE_KODU AND YENITRA.SERI_NO = DEKOMAS.SERI_NO
                AND YENITRA.DEKONT_NO = DEKOMAS.DEKONT_NO)
        WHERE DEKOMAS.SUBE_KODU = {branch} AND {series}
          AND NOT EXISTS (SELECT 1 FROM {target}DEKOMAS YENI
                          WHERE YENI.SUBE_KODU = DEKOMAS.SUBE_KODU AND YENI.SERI_NO = DEKOMAS.SERI_NO
                            AND YENI.DEKONT_NO = DEKOMAS.DEKONT_NO AND {scope} AND {newSeries})
          AND YENITRA.DEKONT_NO IS NOT NULL)",
                {{"target", targetPrefix_},
                 {"columns", KolonListesi(QStringLiteral("DEKOMAS"), QStringLiteral("INCKEYNO"), false)},
                 {"values", KolonListesi(QStringLiteral("DEKOMAS"), QStringLiteral("INCKEYNO"), true)},
                 {"branch", branch_},
                 {"series", Series(QStringLiteral("DEKOMAS.SERI_NO"))},
                 {"scope", Scope()},
                 {"newSeries", Series(QStringLiteral("YENI.SERI_NO"))}}));
}

// The extra rows of the voucher lines now in the target, and the expense rows of their customer lines.
void FileTransfer::CopyVoucherRows()
{
    Show(CopyingVoucherLineExtras);
    const TYTLColumn amounts = VoucherAmounts(QStringLiteral("DEKOTRAEK."));
    // The name DEKOTRA stands for the target's table in this statement. The extra rows name their
    // keys DEKSERI_NO, DEKDEKONT_NO and DEKSIRA_NO, and all of them, with the branch, have to
    // agree with a line.
    Execute(Sql(R"(
        INSERT INTO {target}DEKOTRAEK ({columns})
        SELECT {values} FROM DEKOTRAEK, {target}DEKOTRA DEKOTRA
        WHERE DEKOTRAEK.SUBE_KODU = {branch} AND {series}
          AND DEKOTRAEK.SUBE_KODU = DEKOTRA.SUBE_KODU AND DEKOTRAEK.DEKSERI_NO = DEKOTRA.SERI_NO
          AND DEKOTRAEK.DEKDEKONT_NO = DEKOTRA.DEKONT_NO AND DEKOTRAEK.DEKSIRA_NO = DEKOTRA.SIRA_NO
          AND NOT EXISTS (SELECT 1 FROM {target}DEKOTRAEK E
                          WHERE E.SUBE_KODU = DEKOTRAEK.SUBE_KODU AND E.DEKSERI_NO = DEKOTRAEK.DEKSERI_NO
                            AND E.DEKDEKONT_NO = DEKOTRAEK.DEKDEKONT_NO AND E.DEKSIRA_NO = DEKOTRAEK.DEKSIRA_NO
                            AND {scope} AND {newSeries}))",
                {{"target", targetPrefix_},
                 {"columns", KolonListesi(QStringLiteral("DEKOTRAEK"), QStringLiteral("INCKEY_NO"), false)},
                 {"values", KolonListesi(QStringLiteral("DEKOTRAEK"), QStringLiteral("INCKEY_NO"), true, {}, &amounts)},
                 {"branch", branch_},
                 {"series", Series(QStringLiteral("DEKOTRAEK.DEKSERI_NO"))},
                 {"scope", Scope()},
                 {"newSeries", Series(QStringLiteral("E.DEKSERI_NO"))}}));

    Show(CopyingExpenses);
    // An expense row needs only one line marked C of its voucher in the target. EXISTS is used so
    // that several such lines do not multiply it. The amount is part of the duplicate test, so two
    // expenses of one customer on the same voucher with different amounts are both carried.
    Execute(Sql(R"(
        INSERT INTO {target}TBLIHRMASRAFDEKONT ({columns})
        SELECT {values} FROM IHRMASRAFDEKONT
        WHERE EXISTS (SELECT 1 FROM {target}TBLDEKOTRA T
                      WHERE T.SERI_NO IN ('IT','IH') AND T.C_M = 'C' AND T.SUBE_KODU = IHRMASRAFDEKONT.SUBE_KODU
                        AND T.SERI_NO = IHRMASRAFDEKONT.SERI_NO AND T.DEKONT_NO = IHRMASRAFDEKONT.DEKONT_NO)
          AND NOT EXISTS (SELECT 1 FROM {target}TBLIHRMASRAFDEKONT E
                          WHERE E.SUBE_KODU = IHRMASRAFDEKONT.SUBE_KODU AND E.SERI_NO = IHRMASRAFDEKONT.SERI_NO
                            AND E.DEKONT_NO = IHRMASRAFDEKONT.DEKONT_NO AND E.CARI_KODU = IHRMASRAFDEKONT.CARI_KODU
                            AND E.TUTAR = IHRMASRAFDEKONT.TUTAR))",
                {{"target", targetPrefix_},
                 {"columns", KolonListesi(QStringLiteral("IHRMASRAFDEKONT"), QStringLiteral("INCKEYNO"), false)},
                 {"values", KolonListesi(QStringLiteral("IHRMASRAFDEKONT"), QStringLiteral("INCKEYNO"), true)}}));
}

// Does nothing when no progress callback was given, so the copying steps can report without
// testing for it.
void FileTransfer::Show(int message) const
{
    if (progress_)
        progress_(core::MesajGetir(Message{Module::Palso, message}));
}

// Uses a new query object for each statement, so no state is left from the one before. An
// exception is not caught here; it travels up to Run, which rolls back.
void FileTransfer::Execute(const QString& sql) const
{
    data::TXQuery query;
    query.Execute(sql);
}

// The same text goes into outer queries and into their NOT EXISTS subqueries. SQL looks up a
// column without a table name in the innermost query first, so inside a subquery such a column
// means the target's row.
QString FileTransfer::Scope() const
{
    return Session().WhereXValue();
}

} // namespace transfer::accounts
