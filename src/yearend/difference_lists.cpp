/*
 * Builds what each of the four comparisons with the ledger needs: the source query text, the names
 * of the columns it returns, the headings, the row cells and the place of the totals. These parts
 * depend on each other: the column description repeats the aliases of the query, headings and
 * cells share one column order, and the totals read the sum slots that the cells fill. The
 * grouping mode comes from the session and is then passed in, so a list must use one value for
 * both its query and its headings. Only the holder lookup runs queries itself.
 */
#include "yearend/difference_lists.h"

#include "core/field_types.h"
#include "core/messages.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "data/query_text.h"
#include "erp/erp_session.h"

#include <QStringList>

namespace yearend {

using core::Message;
using core::Module;

namespace {

// The holder shown for an account that several cards share.
constexpr core::Message SeveralHolders{core::Module::Palso, 1905};

// Turns a text into a quoted SQL literal, for range bounds as well as for the type letters.
QString Q(const QString& text)
{
    return core::Trnk(text);
}

// Replaces NULL in the syntax of the database, so that a test such as = 1 has a definite answer on
// an empty column.
QString IntNull(const QString& expression)
{
    return core::DBIsNullExpr(expression, core::TFieldType::ftInteger);
}

// The same for a text column: a bare NULL compared with <> 'E' would be unknown, and the condition
// would not hold.
QString TextNull(const QString& expression)
{
    return core::DBIsNullExpr(expression, core::TFieldType::ftString);
}

// " AND column >= 'bound'" for a bound that is given.
void AddBound(QStringList& lines, const QString& prefix, const QString& bound, bool bracketed = false)
{
    // The trim serves only the test: a bound of blanks adds nothing, while a bound with a leading
    // blank keeps it in the condition.
    if (bound.trimmed().isEmpty())
        return;
    // The prefix ends with the operator. A bracketed one gets its AND here, so "X >= " with the
    // bound 100 becomes AND (X >= '100'); a plain one must bring its own AND.
    lines << (bracketed ? QStringLiteral("AND (") + prefix + Q(bound) + QLatin1Char(')') : prefix + Q(bound));
}

// " AND column >= 'bound'" for each bound that is given.
QString Bounds(std::initializer_list<std::pair<const char*, QString>> bounds)
{
    // With a lower bound of 100 and no upper one, the result is a single line; with no bound at
    // all it is an empty text, which leaves its place in the template blank.
    QStringList lines;
    for (const auto& [condition, bound] : bounds)
        AddBound(lines, QStringLiteral("AND ") + QLatin1String(condition), bound);
    return lines.join(QLatin1Char('\n'));
}

// Column titles.
constexpr Message CustomerCode{Module::Vorelk, 618};
constexpr Message CustomerName{Module::Vorelk, 243};
constexpr Message AccountingCode{Module::Vorelk, 1520};
constexpr Message BranchCode{Module::Vorelk, 783};
constexpr Message AccountCode{Module::Palso, 598};
constexpr Message LedgerAccountName{Module::Palso, 601};
constexpr Message CustomerDebit{Module::Palso, 602};
constexpr Message CustomerCredit{Module::Palso, 603};
constexpr Message CustomerBalance{Module::Palso, 604};
constexpr Message LedgerDebit{Module::Palso, 605};
constexpr Message LedgerCredit{Module::Palso, 606};
constexpr Message LedgerBalance{Module::Palso, 607};
constexpr Message Difference{Module::Palso, 608};
constexpr Message BusinessUnitCode{Module::Palso, 609};
constexpr Message StockEntries{Module::Palso, 618};
constexpr Message StockExits{Module::Palso, 619};
constexpr Message StockBalance{Module::Palso, 620};
constexpr Message PortfolioBalance{Module::Palso, 626};
constexpr Message PortfolioLedgerBalance{Module::Palso, 627};
constexpr Message BankAccountCode{Module::Palso, 630};
constexpr Message BankAccountName{Module::Palso, 631};
constexpr Message BankLedgerName{Module::Palso, 632};
constexpr Message BankDebit{Module::Palso, 633};
constexpr Message BankCredit{Module::Palso, 634};
constexpr Message BankBalance{Module::Palso, 635};

// Keeps the order given, which is the column order of the report.
QStringList Texts(std::initializer_list<Message> messages)
{
    QStringList texts;
    for (const Message& message : messages)
        texts << core::MesajGetir(message);
    return texts;
}

// The title must follow the mode that chose SUBE_KODU or ISLETME_KODU in the query.
QString GroupHeading(bool branchMode)
{
    return core::MesajGetir(branchMode ? BranchCode : BusinessUnitCode);
}

// Without a session the SQL Server syntax is chosen.
core::TDataBaseType DatabaseType()
{
    const auto* session = core::CurrentSession();
    return session ? session->DataBaseType() : core::TDataBaseType::dtMsSQL;
}

// Slot 0 keeps the cell out of the totals.
ReportCell TextCell(const QString& text)
{
    return {ReportCell::Kind::Text, text, 0, 0};
}

// The slot decides which total the amount belongs to, so it must lie in the TotalSlots range of
// the same list.
ReportCell AmountCell(double value, int slot)
{
    return {ReportCell::Kind::Amount, {}, value, slot};
}

// A double holds each int exactly, so the group number survives being stored as the cell's value.
ReportCell GroupCell(int group)
{
    return {ReportCell::Kind::Number, {}, static_cast<double>(group), 0};
}

// The portfolios and where their items stand.
struct Portfolio {
    const char* table;
    // The SC_YERI letter an item must have to be counted.
    const char* place;
    // The parameter column of the portfolio's accounting account.
    const char* accountColumn;
    // Own cheques and notes are payables.
    bool payable;
};
// The position is the item number. Table name, query and balance sign are taken from the row, so
// reordering the rows changes what an item number means.
constexpr Portfolio Portfolios[] = {
    {"BCEK", "C", "BCEK_HES_KOD", true},
    {"BSEN", "C", "BSEN_HES_KOD", true},
    {"MCEK", "P", "MCEK_HES_KOD", false},
    {"MSEN", "P", "MSEN_HES_KOD", false},
};

// Lookups by item number go through here, so 4 or -1 throws before the table is read. The upper
// limit is written out and has to grow with the table.
const Portfolio& PortfolioOf(int item)
{
    if (item < 0 || item > 3)
        throw platform::Exception(QStringLiteral("No cheque or note portfolio has the number %1.").arg(item));
    return Portfolios[item];
}

} // namespace

// Both conditions are needed: with branch accounting but another customer kind, the list still
// groups by business unit. So it does without a session.
bool CustomerBranchMode()
{
    const auto* session = erp::CurrentGV();
    if (!session || !session->SubeliMuhasebe())
        return false;
    const auto kind = session->CariKulTipi();
    return kind == erp::TCariKulTipi::CktIsletmeSube || kind == erp::TCariKulTipi::CktSubeli;
}

// The customer kind plays no part here, so this list mode can be true while the customer mode is
// false.
bool LedgerBranchMode()
{
    const auto* session = erp::CurrentGV();
    return session && session->SubeliMuhasebe();
}

// Gives one row per group and accounting account, summing the movements of the cards on that
// account. Outside branch mode TBLSUBELER turns the branch into its ISLETME_KODU; the table and
// its join condition are added together, since the table alone would pair each movement with each
// branch. The joins are inner, so a card whose M_KOD is not in MUPLAN gives no row. Only movements
// with B_YEDEK1 at 1 count.
QString CustomerSourceSql(bool branchMode, const CustomerListRanges& ranges, const QString& baseDate)
{
    // The brackets around the opening condition keep its ORs from loosening the joins. With a base
    // date of 31 December, a row of 5 January passes only if its HAREKET_TURU is 'A'; a row with
    // no date passes too.
    return core::Sql(
        R"(
        SELECT {group},CASABIT.M_KOD MKOD,MUPLAN.HS_ADI MISIM,SUM(BORC) CBORC,SUM(ALACAK) CALAC,SUM(BORC-ALACAK) CBAKIYE
        FROM CAHAR,CASABIT,MUPLAN {units}
        WHERE (CAHAR.CARI_KOD = CASABIT.CARI_KOD)
        AND (CASABIT.M_KOD = MUPLAN.HESAP_KODU )
        AND ({marked}=1) {opening}
        {bounds} {unitJoin}
        GROUP BY {group},CASABIT.M_KOD,MUPLAN.HS_ADI
        ORDER BY {group},CASABIT.M_KOD)",
        {{"group", branchMode ? QStringLiteral("CAHAR.SUBE_KODU") : QStringLiteral("TBLSUBELER.ISLETME_KODU")},
         {"units", branchMode ? QString() : QStringLiteral(",TBLSUBELER")},
         {"marked", IntNull(QStringLiteral("CAHAR.B_YEDEK1"))},
         {"opening", baseDate.isEmpty() ? QString()
                                        : core::Sql("AND (CAHAR.TARIH IS NULL OR CAHAR.TARIH <= {base} OR "
                                                    "CAHAR.HAREKET_TURU = 'A')",
                                                    {{"base", baseDate}})},
         {"bounds", Bounds({{"CASABIT.CARI_KOD >=", ranges.cariKod1},
                            {"CASABIT.CARI_KOD <=", ranges.cariKod2},
                            {"CASABIT.M_KOD >=", ranges.muhKod1},
                            {"CASABIT.M_KOD <=", ranges.muhKod2}})},
         {"unitJoin", branchMode ? QString() : QStringLiteral("AND (TBLSUBELER.SUBE_KODU = CAHAR.SUBE_KODU)")}});
}

// Joins two selects of the same shape, one for bought items and one for finished and semi-finished
// goods. Their TUR letters do not overlap, so no item is valued in both; an item with a NULL TUR
// falls in the first, and a letter in neither list is left out. Both sum STHAR_GCMIK times
// STHAR_NF over movements with STHAR_HTUR 'A', split by STHAR_GCKOD.
QString StockSourceSql(bool branchMode, const StockListRanges& ranges)
{
    const QString group = branchMode ? QStringLiteral("STHAR.SUBE_KODU") : QStringLiteral("TBLSUBELER.ISLETME_KODU");
    const QString units = branchMode ? QString() : QStringLiteral(",TBLSUBELER");
    // Used whole in SELECT and again in GROUP BY, which must match. TUR 'Y' takes YARIMAMULHESKOD;
    // 'M' and 'A' take MAMULHESKOD.
    const QString finishedAccount = QStringLiteral("(CASE WHEN STSABITEK.TUR = ") + Q(QStringLiteral("Y")) +
                                    QStringLiteral(" THEN YARIMAMULHESKOD ELSE MAMULHESKOD END)");
    // The first entry opens the WHERE clause, so this list has to come straight after FROM and
    // before the lines that begin with AND.
    const QStringList joins = {QStringLiteral("WHERE (STHAR.STOK_KODU = STSABIT.STOK_KODU)"),
                               QStringLiteral("AND (STSABIT.STOK_KODU = STSABITEK.STOK_KODU)")};
    const QString openingType = QStringLiteral("AND (STHAR.STHAR_HTUR = ") + Q(QStringLiteral("A")) + QLatin1Char(')');
    const auto letters = [](std::initializer_list<const char*> list) {
        QStringList quoted;
        for (const char* letter : list)
            quoted << Q(QLatin1String(letter));
        return quoted.join(QLatin1Char(','));
    };
    // Built once and put into both selects, so the stock code range limits bought and finished
    // items alike.
    QStringList stockBounds;
    AddBound(stockBounds, QStringLiteral("STSABIT.STOK_KODU >= "), ranges.stokKod1, true);
    AddBound(stockBounds, QStringLiteral("STSABIT.STOK_KODU <= "), ranges.stokKod2, true);
    const QString unitJoin = QStringLiteral("AND (TBLSUBELER.SUBE_KODU = STHAR.SUBE_KODU)");

    QStringList lines;
    // Bought items, on the purchase account of their detail code in the movement's branch.
    lines << QStringLiteral(" SELECT ") + group +
                 QStringLiteral(",STHAR_GCKOD,ALIS_HESABI HESAP_KODU,"
                                "SUM(STHAR_GCMIK*STHAR_NF) TUTAR");
    lines << QStringLiteral("FROM STHAR,STSABIT,STSABITEK,STMUHDETAY") + units;
    lines << joins
          << QStringLiteral("AND (STHAR.SUBE_KODU = STMUHDETAY.SUBE_KODU AND "
                            "STSABIT.MUH_DETAYKODU=STMUHDETAY.MUH_DETAYKOD)")
          << openingType
          << QStringLiteral("AND ((STSABITEK.TUR IS NULL) OR (STSABITEK.TUR IN (") +
                 letters({"I", "B", "T", "D", "F"}) + QStringLiteral(")))");
    // These bounds are numbers and go in unquoted. They limit the bought items only; the finished
    // goods have their own range on MGRUP.
    if (ranges.muhDetKod1 > 0)
        lines << QStringLiteral("AND (STSABIT.MUH_DETAYKODU >= ") + QString::number(ranges.muhDetKod1) +
                     QLatin1Char(')');
    if (ranges.muhDetKod2 > 0)
        lines << QStringLiteral("AND (STSABIT.MUH_DETAYKODU <= ") + QString::number(ranges.muhDetKod2) +
                     QLatin1Char(')');
    lines << stockBounds;
    // Needed whenever TBLSUBELER stands in FROM; branch mode has neither.
    if (!branchMode)
        lines << unitJoin;
    // By business unit the grouping is finer than the selected columns. Branches 1 and 2 of one
    // unit, each with 500 on the same account and direction, give two rows of 500, not one of
    // 1000. A plain UNION would drop one of them.
    lines << (branchMode ? QStringLiteral("GROUP BY STHAR.SUBE_KODU,ALIS_HESABI,STHAR_GCKOD")
                         : QStringLiteral("GROUP BY TBLSUBELER.ISLETME_KODU,STHAR.SUBE_KODU,ALIS_HESABI,STHAR_GCKOD"));
    // Equal rows of the two parts are separate amounts: they must not fall together.
    lines << QStringLiteral("UNION ALL");
    // Finished and semi-finished goods, on the account of their finance group.
    lines << QStringLiteral("SELECT ") + group + QStringLiteral(",STHAR_GCKOD,") + finishedAccount +
                 QStringLiteral(" HESAP_KODU,SUM(STHAR_GCMIK*STHAR_NF) TUTAR");
    lines << QStringLiteral("FROM STHAR,STSABIT,STSABITEK,MALIGRUP") + units;
    lines << joins << openingType
          << QStringLiteral("AND (STSABITEK.TUR IN (") + letters({"M", "Y", "A"}) + QStringLiteral("))")
          << QStringLiteral("AND (MALIGRUP.GRUPKOD = STSABITEK.MGRUP)");
    AddBound(lines, QStringLiteral("STSABITEK.MGRUP >= "), ranges.malGrpKod1, true);
    AddBound(lines, QStringLiteral("STSABITEK.MGRUP <= "), ranges.malGrpKod2, true);
    lines << stockBounds;
    if (!branchMode)
        lines << unitJoin;
    // The single ORDER BY follows the second select but sorts the whole union, so it names result
    // columns without a table. Rows of one group, and of one account within it, come out together.
    if (branchMode) {
        lines << QStringLiteral("GROUP BY STHAR.SUBE_KODU,") + finishedAccount + QStringLiteral(",STHAR_GCKOD")
              << QStringLiteral("ORDER BY SUBE_KODU,HESAP_KODU,STHAR_GCKOD");
    } else {
        lines << QStringLiteral("GROUP BY TBLSUBELER.ISLETME_KODU,") + finishedAccount + QStringLiteral(",STHAR_GCKOD")
              << QStringLiteral("ORDER BY ISLETME_KODU,HESAP_KODU,STHAR_GCKOD");
    }
    return lines.join(QLatin1Char('\n'));
}

// Throws for a number outside 0 to 3.
QString PortfolioTable(int item)
{
    return QLatin1String(PortfolioOf(item).table);
}

// Gives one balance per group and account for the items of one portfolio that stand at its place
// and have YEDEK7 at 1. PARAM supplies the account and has no join condition, so the sums rely on
// it holding one row: a second row would count each item again.
QString ChequeSourceSql(bool branchMode, int item)
{
    const Portfolio& portfolio = PortfolioOf(item);
    const QString table = QLatin1String(portfolio.table);
    const QString account = QLatin1String(portfolio.accountColumn);
    const bool sqlServer = DatabaseType() == core::TDataBaseType::dtMsSQL;
    const bool oracle = DatabaseType() == core::TDataBaseType::dtOracle;
    // SQL Server takes SUBSTRING, LEN and +, the other databases SUBSTR, LENGTH and ||. The number
    // conversion has a third form for those that are neither SQL Server nor Oracle.
    const QString substring = sqlServer ? QStringLiteral("SUBSTRING") : QStringLiteral("SUBSTR");
    const QString length = sqlServer ? QStringLiteral("LEN") : QStringLiteral("LENGTH");
    const QString concat = sqlServer ? QStringLiteral("+") : QStringLiteral("||");
    const QString convert = sqlServer ? QStringLiteral("CONVERT(NVARCHAR,")
                                      : (oracle ? QStringLiteral("TO_CHAR(") : QStringLiteral("CHAR("));
    // The expression below turns account 12000 into 12003 for currency 3 and into 12015 for
    // currency 15: it cuts as many characters as the currency number has, so the length stays the
    // same. Currency 0, or a YEDEK13 other than 'E', leaves the account unchanged.
    const QString currency = IntNull(QStringLiteral("DOVTIP"));
    // A currency item booked on the account of its currency: the account's last characters give the currency.
    const QString accountExpression =
        QStringLiteral("CASE WHEN ") + TextNull(QStringLiteral("YEDEK13")) + QStringLiteral(" <> ") +
        Q(QStringLiteral("E")) + QStringLiteral(" THEN ") + account + QStringLiteral(" ELSE CASE WHEN ") + currency +
        QStringLiteral(" = 0 THEN ") + account + QStringLiteral(" ELSE ") + substring + QLatin1Char('(') + account +
        QStringLiteral(",1,") + length + QLatin1Char('(') + account + QStringLiteral(")-") + length + QLatin1Char('(') +
        currency + QStringLiteral("))") + concat + convert + currency + QStringLiteral(")END END");
    const QString placeCondition = QStringLiteral("(SC_YERI=") + Q(QLatin1String(portfolio.place)) + QLatin1Char(')');
    QStringList lines;
    lines << (branchMode ? QStringLiteral(" SELECT ") + table + QStringLiteral(".SUBE_KODU,")
                         : QStringLiteral(" SELECT TBLSUBELER.ISLETME_KODU,")) +
                 accountExpression + QStringLiteral(" HESAP_KODU,SUM(TUTAR+KURFARKI) SCBAKIYE");
    lines << QStringLiteral("FROM ") + table + QStringLiteral(",PARAM") +
                 (branchMode ? QString() : QStringLiteral(",TBLSUBELER"));
    lines << QStringLiteral("WHERE ") + placeCondition;
    lines << QStringLiteral(" AND (") + IntNull(table + QStringLiteral(".YEDEK7")) + QStringLiteral("=1)");
    // The grouping repeats the whole CASE expression, so items of different currencies get
    // separate rows when their accounts differ.
    if (branchMode) {
        lines << QStringLiteral("GROUP BY ") + table + QStringLiteral(".SUBE_KODU,") + accountExpression
              << QStringLiteral("ORDER BY ") + table + QStringLiteral(".SUBE_KODU,HESAP_KODU");
    } else {
        // Still part of the WHERE clause, so it has to come before GROUP BY.
        lines << QStringLiteral("AND (TBLSUBELER.SUBE_KODU = ") + table + QStringLiteral(".SUBE_KODU)")
              << QStringLiteral("GROUP BY TBLSUBELER.ISLETME_KODU,") + accountExpression
              << QStringLiteral("ORDER BY TBLSUBELER.ISLETME_KODU,HESAP_KODU");
    }
    return lines.join(QLatin1Char('\n'));
}

// BA is part of the grouping, so an account can have a row for each direction within a group, and
// the reader needs BA to tell debit from credit. Only movements with HARTURU 0 count. The business
// unit join and the inner join to MUPLAN work as in the customer query.
QString BankSourceSql(bool branchMode, const BankListRanges& ranges, const QString& baseDate)
{
    // With a base date of 31 December, a row of 1 January passes if YEDEK3 is 1 and OTOINCKEYNO is
    // not 'H'. The NULL replacement matters here: without it a row with no OTOINCKEYNO would
    // compare as unknown and drop out.
    return core::Sql(
        R"(
        SELECT {group},BA,BNKHESSABIT.VRNMUHKODU HESAP_KODU,MUPLAN.HS_ADI AS MISIM,SUM(TUTAR) TUTAR
        FROM BNKHESTRA,BNKHESSABIT,MUPLAN {units}
        WHERE (BNKHESTRA.VRNHESKODU = BNKHESSABIT.VRNHESKODU)
        AND (BNKHESSABIT.VRNMUHKODU = MUPLAN.HESAP_KODU )
        AND (BNKHESTRA.HARTURU =0) {opening}
        {bounds} {unitJoin}
        GROUP BY {group},BNKHESSABIT.VRNMUHKODU,MUPLAN.HS_ADI,BA
        ORDER BY {group},BNKHESSABIT.VRNMUHKODU,BA)",
        {{"group", branchMode ? QStringLiteral("BNKHESTRA.SUBE_KODU") : QStringLiteral("TBLSUBELER.ISLETME_KODU")},
         {"units", branchMode ? QString() : QStringLiteral(",TBLSUBELER")},
         // A movement that the transfer copied keeps its source key (OTOINCKEYNO 'H'); the balance
         // rows it writes on the transfer date take new keys.
         {"opening", baseDate.isEmpty() ? QString()
                                        : core::Sql("AND (BNKHESTRA.TARIH IS NULL OR BNKHESTRA.TARIH <= {base} OR "
                                                    "(BNKHESTRA.YEDEK3 = 1 AND {keyKept} <> 'H'))",
                                                    {{"base", baseDate},
                                                     {"keyKept", TextNull(QStringLiteral("BNKHESTRA.OTOINCKEYNO"))}})},
         {"bounds", Bounds({{"BNKHESSABIT.VRNHESKODU >=", ranges.hesKod1},
                            {"BNKHESSABIT.VRNHESKODU <=", ranges.hesKod2},
                            {"BNKHESSABIT.VRNMUHKODU >=", ranges.muhKod1},
                            {"BNKHESSABIT.VRNMUHKODU <=", ranges.muhKod2}})},
         {"unitJoin", branchMode ? QString() : QStringLiteral("AND (TBLSUBELER.SUBE_KODU = BNKHESTRA.SUBE_KODU)")}});
}

// The query already sums debit, credit and balance separately, so no direction column is set.
SourceColumns CustomerColumns()
{
    SourceColumns columns;
    columns.account = QStringLiteral("MKOD");
    columns.nameColumn = QStringLiteral("MISIM");
    columns.debit = QStringLiteral("CBORC");
    columns.credit = QStringLiteral("CALAC");
    columns.balance = QStringLiteral("CBAKIYE");
    return columns;
}

// Here the query gives one amount per direction, and 'G' marks the debit side. No name column is
// set because the query returns none.
SourceColumns StockColumns()
{
    SourceColumns columns;
    columns.account = QStringLiteral("HESAP_KODU");
    columns.direction = QStringLiteral("STHAR_GCKOD");
    columns.debitDirection = QStringLiteral("G");
    columns.amount = QStringLiteral("TUTAR");
    return columns;
}

// The query gives only a balance. With sign -1 a payable total of 500 stands for -500 on the debit
// less credit scale that ChequeRow uses for the ledger.
SourceColumns ChequeColumns(int item)
{
    SourceColumns columns;
    columns.account = QStringLiteral("HESAP_KODU");
    columns.balance = QStringLiteral("SCBAKIYE");
    columns.balanceSign = PortfolioOf(item).payable ? -1 : 1;
    return columns;
}

// Works by direction like the stock columns, with 'B' as the debit side, but the query also
// returns the account name.
SourceColumns BankColumns()
{
    SourceColumns columns;
    columns.account = QStringLiteral("HESAP_KODU");
    columns.nameColumn = QStringLiteral("MISIM");
    columns.direction = QStringLiteral("BA");
    columns.debitDirection = QStringLiteral("B");
    columns.amount = QStringLiteral("TUTAR");
    return columns;
}

// Counts the cards first and fetches one only when fewer than two use the account. Both statements
// run on the caller's query object, so a result the caller was still reading there is replaced.
// Table and column names go in as given; only the account becomes a literal.
AccountHolder FindAccountHolder(data::TXQuery& query, const QString& table, const QString& codeColumn,
                                const QString& nameColumn, const QString& accountColumn, const QString& account)
{
    const QString where = QStringLiteral(" WHERE ") + accountColumn + QStringLiteral(" = ") + Q(account);
    query.RecSQL(QStringLiteral("SELECT COUNT(*) FROM ") + table + where);
    // The count has to be read before the next RecSQL replaces the result.
    const qint64 count = query.Eof() ? 0 : query.Fields(0).AsInteger();
    if (count >= 2)
        return {core::MesajGetir(SeveralHolders), {}};
    query.RecSQL(QStringLiteral("SELECT ") + codeColumn + QLatin1Char(',') + nameColumn + QStringLiteral(" FROM ") +
                 table + where);
    // An account that no card uses ends here, with both texts empty.
    if (query.Eof())
        return {};
    return {query.Fields(0).AsString(), query.Fields(1).AsString()};
}

// Same order as the cells of CustomerRow: four texts, seven amounts, the group. A column added to
// one must be added to the other, and the totals column moved if it stands before the amounts.
QStringList CustomerHeadings(bool branchMode)
{
    return Texts({CustomerCode, CustomerName, AccountingCode, LedgerAccountName, CustomerDebit, CustomerCredit,
                  CustomerBalance, LedgerDebit, LedgerCredit, LedgerBalance, Difference})
           << GroupHeading(branchMode);
}

// Entries head the debit amounts of StockRow and exits the credit amounts.
QStringList StockHeadings(bool branchMode)
{
    return Texts({AccountCode, StockEntries, StockExits, StockBalance, LedgerDebit, LedgerCredit, LedgerBalance,
                  Difference})
           << GroupHeading(branchMode);
}

// The table name in front of the balance title, BCEK for item 0, tells the portfolios apart.
QStringList ChequeHeadings(bool branchMode, int item)
{
    return QStringList{
        core::MesajGetir(AccountCode), PortfolioTable(item) + QLatin1Char(' ') + core::MesajGetir(PortfolioBalance),
        core::MesajGetir(PortfolioLedgerBalance), core::MesajGetir(Difference), GroupHeading(branchMode)};
}

// Matches BankRow: four texts, seven amounts, the group.
QStringList BankHeadings(bool branchMode)
{
    return Texts({BankAccountCode, BankAccountName, AccountingCode, BankLedgerName, BankDebit, BankCredit, BankBalance,
                  LedgerDebit, LedgerCredit, LedgerBalance, Difference})
           << GroupHeading(branchMode);
}

// The amounts start in column 5 but their slots start at 1, so slot 3 stands in column 7. In the
// other three lists slot and column are equal. The source balance is taken from the row, not
// worked out again.
std::vector<ReportCell> CustomerRow(const AccountDifference& row, const AccountHolder& holder)
{
    const double ledger = row.ledgerDebit - row.ledgerCredit;
    return {TextCell(holder.code),
            TextCell(holder.name),
            TextCell(row.account),
            TextCell(row.name),
            AmountCell(row.sourceDebit, 1),
            AmountCell(row.sourceCredit, 2),
            AmountCell(row.sourceBalance, 3),
            AmountCell(row.ledgerDebit, 4),
            AmountCell(row.ledgerCredit, 5),
            AmountCell(ledger, 6),
            AmountCell(row.fark, 7),
            GroupCell(row.group)};
}

// The source balance is worked out here, since the stock query gives only amounts by direction:
// debits of 800 and credits of 300 show 500.
std::vector<ReportCell> StockRow(const AccountDifference& row)
{
    return {TextCell(row.account),
            AmountCell(row.sourceDebit, 2),
            AmountCell(row.sourceCredit, 3),
            AmountCell(row.sourceDebit - row.sourceCredit, 4),
            AmountCell(row.ledgerDebit, 5),
            AmountCell(row.ledgerCredit, 6),
            AmountCell(row.ledgerDebit - row.ledgerCredit, 7),
            AmountCell(row.fark, 8),
            GroupCell(row.group)};
}

// The source has no separate debit and credit, so the ledger side is shown as one balance too.
std::vector<ReportCell> ChequeRow(const AccountDifference& row)
{
    return {TextCell(row.account), AmountCell(row.sourceBalance, 2), AmountCell(row.ledgerDebit - row.ledgerCredit, 3),
            AmountCell(row.fark, 4), GroupCell(row.group)};
}

// The first two columns come from the card lookup, the next two from the comparison row. The
// source balance is debit less credit, as in StockRow.
std::vector<ReportCell> BankRow(const AccountDifference& row, const AccountHolder& holder)
{
    return {TextCell(holder.code),
            TextCell(holder.name),
            TextCell(row.account),
            TextCell(row.name),
            AmountCell(row.sourceDebit, 5),
            AmountCell(row.sourceCredit, 6),
            AmountCell(row.sourceDebit - row.sourceCredit, 7),
            AmountCell(row.ledgerDebit, 8),
            AmountCell(row.ledgerCredit, 9),
            AmountCell(row.ledgerDebit - row.ledgerCredit, 10),
            AmountCell(row.fark, 11),
            GroupCell(row.group)};
}

// Slots 1 to 7 go to columns 5 to 11, and only slot 7 ends the row.
TotalSlots CustomerTotals()
{
    return {1, 7, 5, false};
}
// Slots 2 to 8 are also the column numbers.
TotalSlots StockTotals()
{
    return {2, 8, 2, true};
}
// Three totals, for the portfolio balance, the ledger balance and the difference.
TotalSlots ChequeTotals()
{
    return {2, 4, 2, true};
}
// Slots 5 to 11 are the amount columns of BankRow; the four text columns before them get no total.
TotalSlots BankTotals()
{
    return {5, 11, 5, true};
}

} // namespace yearend
