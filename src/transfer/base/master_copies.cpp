/*
 * Copies master records between companies with INSERT ... SELECT statements that take the source
 * rows whose key the target lacks, so a repeated run adds what is still missing. Source and Target
 * are put directly before the table names and must therefore end with their separator. Where
 * amounts have to be redenominated, the missing keys are read before the insert and the new rows
 * are then updated in batches by those keys. No transaction is opened here: statements that ran
 * before a failure are kept or undone as the caller's transaction decides.
 */
#include "transfer/base/master_copies.h"

#include "transfer/base/column_list.h"
#include "transfer/base/company_context.h"
#include "transfer/base/redenomination.h"
#include "transfer/base/sql_fragments.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "data/query.h"

#include <QStringList>
#include <optional>

namespace transfer {

using core::Message;
using core::Module;

namespace {

constexpr Message CopyingCustomers{Module::Palso, 542};
constexpr Message CopyingCustomerExtensions{Module::Palso, 543};
constexpr Message CopyingCrmCustomers{Module::Palso, 544};
constexpr Message CopyingCustomerExclusions{Module::Palso, 545};
constexpr Message CopyingCustomerAddresses{Module::Palso, 546};
constexpr Message CopyingStocks{Module::Palso, 551};
constexpr Message CopyingStockExclusions{Module::Palso, 552};
constexpr Message CopyingStockAccountDetails{Module::Palso, 553};
constexpr Message CopyingChartOfAccounts{Module::Palso, 554};
constexpr Message CopyingAccountExclusions{Module::Palso, 555};
constexpr Message CopyingProjects{Module::Palso, 558};
constexpr Message CopyingAccountReferences{Module::Palso, 559};
constexpr Message UpdatingStockPrices{Module::Palso, 704};

// The callback may be empty; the message text is then not looked up either.
void Show(const Progress& progress, Message message)
{
    if (progress)
        progress(core::MesajGetir(message));
}

// The line breaks between the lines separate the words, so a fragment needs no blank at its end,
// but a name must not be split over two lines.
void Run(const QStringList& lines)
{
    data::TXQuery query;
    query.SetSQL(lines.join(QLatin1Char('\n')));
    query.Execute();
}

// The keys are held in memory as text, so they outlast the insert that makes the condition they
// were selected by false. An empty result is normal and means that nothing is missing.
QStringList Keys(const QStringList& lines)
{
    data::TXQuery query;
    query.SetSQL(lines.join(QLatin1Char('\n')));
    query.Open();
    QStringList keys;
    for (query.First(); !query.Eof(); query.Next())
        keys << query.Fields(0).AsString();
    return keys;
}

// Runs one statement per batch of keys: the head lines, the batch as an IN condition on Field, the tail lines.
void RunInBatches(const QStringList& keys, const QStringList& head, const QString& field, const QStringList& tail = {})
{
    const int count = static_cast<int>(keys.size());
    // With a batch size of 100, 250 keys would give three statements, of 100, 100 and 50 keys.
    // Without keys the loop does not start, so a statement with empty brackets is never sent.
    for (int from = 0; from < count; from += InListBatchSize) {
        data::TXQuery query;
        query.SetSQL(head.join(QLatin1Char('\n')));
        query.AddSQL(QStringLiteral("WHERE ("));
        // Gets the index in the whole list and the total count, not the position in the batch.
        for (int index = from; index < count && index < from + InListBatchSize; ++index)
            InListesiEkle(index, field, keys[index], query, count);
        // The bracket closes before the tail, so an "AND ..." there applies to the whole key
        // condition, however that is composed.
        query.AddSQL(QStringLiteral(")"));
        for (const QString& line : tail)
            query.AddSQL(line);
        query.Execute();
    }
}

// "COLUMN=expression" items joined by commas, each column redenominated by its rounding kind.
QString Redenominated(const std::initializer_list<std::pair<const char*, short>>& columns)
{
    // The column stands on both sides, {"CARISK", 0} giving CARISK= and the expression over
    // CARISK. The update thus converts the value already stored, and running it twice on a row
    // would convert it twice; callers limit it to rows just inserted.
    QStringList items;
    for (const auto& [column, kind] : columns)
        items << QLatin1String(column) + QLatin1Char('=') + YTLExpression(QLatin1String(column), kind);
    return items.join(QLatin1Char(','));
}

// The source rows whose key the target lacks: four lines, and a fifth when the key has a condition.
void CopyMissing(const QString& source, const QString& target, const QString& table, const QString& keyLine,
                 const QString& subqueryLine, const QString& closing, const QString& condition = {})
{
    // For target B.. and table TBLProje the last two lines read "Where Proje_Kodu" and "Not In
    // (Select Proje_Kodu From B..TBLProje)"; the closing text brings the table name and the
    // bracket. "Select *" needs the same columns in the same order on both sides. The key must not
    // be NULL in the target, since NOT IN then matches no row. Source rows that share a missing
    // key are all copied, as the test sees the target before the insert.
    QStringList lines = {QStringLiteral("Insert Into ") + target + table,
                         QStringLiteral("Select * From ") + source + table, keyLine, subqueryLine + target + closing};
    // Limits the source rows only; the closing text has to carry the same filter for the target's
    // rows.
    if (!condition.isEmpty())
        lines << condition;
    Run(lines);
}

QString PlanningRowInsert(const QString& target)
{
    // INCKEYNO is left out so that the target numbers the rows itself. The columns are read from
    // the session's own TBLCARISTOK, so source and target must both have them.
    return QStringLiteral("Insert Into ") + target + QStringLiteral("TBLCARISTOK") + QStringLiteral(" ( ") +
           KolonListesi(QStringLiteral("TBLCARISTOK"), QStringLiteral("INCKEYNO"), false) + QStringLiteral(") ");
}

QString PlanningRowSelect(const QString& source)
{
    // Uses the same list call as the insert, which keeps the two column orders equal. It has no
    // WHERE, because RunInBatches adds one.
    return QStringLiteral("Select ") + KolonListesi(QStringLiteral("TBLCARISTOK"), QStringLiteral("INCKEYNO"), false) +
           QStringLiteral(" From ") + source + QStringLiteral("TBLCARISTOK");
}

bool OnMsSql()
{
    const auto* session = core::CurrentSession();
    // No session counts as MS SQL, as it does in DefaultsForNulls.
    return !session || session->DataBaseType() == core::TDataBaseType::dtMsSQL;
}

} // namespace

// Customer cards go first, then the tables that hang on them. Each of those has its own test for
// missing rows, so a customer the target already had still receives an extension, address or bank
// account it lacks; the planning rows alone follow the newly copied cards.
void CariSabitAktar(const QString& Source, const QString& Target, const Progress& MemoYaz)
{
    Show(MemoYaz, CopyingCustomers);
    const QStringList missing = {QStringLiteral("Where Cari_kod "), QStringLiteral("Not In (Select Cari_Kod From ") +
                                                                        Target + QStringLiteral("tblCaSabit)")};
    // Must run before the insert: afterwards the same condition would find none of these cards.
    // Sharing the condition lines keeps the key list and the inserted rows the same.
    const QStringList keys =
        Keys(QStringList{QStringLiteral("Select Cari_Kod From ") + Source + QStringLiteral("tblcasabit")} + missing);
    if (!keys.isEmpty()) {
        Run(QStringList{QStringLiteral("Insert Into ") + Target + QStringLiteral("tblCasabit"),
                        QStringLiteral("Select * From ") + Source + QStringLiteral("tblcasabit")} +
            missing);
        // The cards arrive with the source's amounts. The key batches confine the conversion to
        // them, so cards already in the target are not divided again.
        if (RedenominationOn())
            RunInBatches(keys,
                         {QStringLiteral("UPDATE ") + Target + QStringLiteral("TBLCASABIT SET ") +
                          Redenominated({{"RISK_SINIRI", 0},
                                         {"TEMINATI", 0},
                                         {"CARISK", 0},
                                         {"CCRISK", 0},
                                         {"SARISK", 0},
                                         {"AGIRLIK_ISK", 0},
                                         {"SCRISK", 0}})},
                         QStringLiteral("CARI_KOD"));
        // Takes the rows that name a customer without a stock; the stock copy takes the opposite
        // kind, and rows that name both are copied by neither.
        RunInBatches(keys, {PlanningRowInsert(Target), PlanningRowSelect(Source)}, QStringLiteral("CARI_KOD"),
                     {QStringLiteral("AND STOK_KODU IS NULL")});
    }

    Show(MemoYaz, CopyingCustomerExtensions);
    // Tested apart from the card, since a card can be in the target without its extension.
    const QStringList missingExtension = {QStringLiteral("Where Cari_kod "),
                                          QStringLiteral("Not In (Select Cari_Kod From ") + Target +
                                              QStringLiteral("tblCaSabitek)")};
    QStringList extensionKeys;
    // Nothing but the conversion below needs these keys, so the query is spared when
    // redenomination is off.
    if (RedenominationOn())
        extensionKeys =
            Keys(QStringList{QStringLiteral("Select Cari_Kod From ") + Source + QStringLiteral("tblcasabitek")} +
                 missingExtension);
    Run(QStringList{QStringLiteral("Insert Into ") + Target + QStringLiteral("tblCasabitek"),
                    QStringLiteral("Select * From ") + Source + QStringLiteral("tblcasabitek")} +
        missingExtension);
    CopyMissing(Source, Target, QStringLiteral("TblCariMektup"), QStringLiteral("Where Cari_kod "),
                QStringLiteral("Not In (Select Cari_Kod From "), QStringLiteral("TblCariMektup)"));
    // Waits for the insert above, but works with the keys read before it.
    if (RedenominationOn() && !extensionKeys.isEmpty())
        RunInBatches(extensionKeys,
                     {QStringLiteral("UPDATE ") + Target + QStringLiteral("TBLCASABITEK SET ") +
                      Redenominated({{"SALES_VOLUME", 0}, {"PRIM", 0}})},
                     QStringLiteral("CARI_KOD"));

    Show(MemoYaz, CopyingCrmCustomers);
    CopyMissing(Source, Target, QStringLiteral("TBLCRMCASABIT"), QStringLiteral("Where Cari_kodu "),
                QStringLiteral("Not In (Select Cari_Kodu From "), QStringLiteral("TBLCRMCASABIT)"));
    Show(MemoYaz, CopyingCustomerExclusions);
    // The table holds exclusions for several card types, told apart by TABLENAME. The filter
    // stands on both sides: without it in the subquery, a stock exclusion for code 100 in the
    // target would keep out the one for customer 100.
    CopyMissing(Source, Target, QStringLiteral("TBLKODHARICHAR"), QStringLiteral("Where KOD "),
                QStringLiteral("Not In (Select KOD From "),
                QStringLiteral("TBLKODHARICHAR WHERE TABLENAME = 'TBLCASABIT')"),
                QStringLiteral("AND TABLENAME = 'TBLCASABIT' "));
    Show(MemoYaz, CopyingCustomerAddresses);
    // KODTIPI is filtered on both sides for the same reason. The test is by code, so a customer
    // with at least one such address in the target gets no further ones.
    CopyMissing(Source, Target, QStringLiteral("TBLADRESMAS"), QStringLiteral("Where KOD "),
                QStringLiteral("Not In (Select KOD From "), QStringLiteral("TBLADRESMAS WHERE KODTIPI = 1 )"),
                QStringLiteral("AND KODTIPI = 1 "));

    // A customer's bank account is the same when its bank, branch and account number agree, blanks for nulls.
    const QString blank = core::Trnk(QStringLiteral(" "));
    const QString nullFunction = OnMsSql() ? QStringLiteral("ISNULL") : QStringLiteral("NVL");
    // For BANKAKODU on MS SQL this gives (ISNULL(A.BANKAKODU,' ') = ISNULL(B.BANKAKODU,' ')). A
    // plain comparison of two NULLs is not true, so an account without a branch would be inserted
    // again by each run. The blank cannot be an empty text, which Oracle treats as NULL.
    const auto same = [&](const char* column) {
        return QStringLiteral("(%1(A.%2,%3) = %1(B.%2,%3))").arg(nullFunction, QLatin1String(column), blank);
    };
    // NOT EXISTS replaces NOT IN because four columns together make the key; a known customer thus
    // still gets accounts that are new.
    Run({QStringLiteral("Insert Into ") + Target + QStringLiteral("TBLCABNKSABIT"),
         QStringLiteral("SELECT * FROM ") + Source + QStringLiteral("TBLCABNKSABIT A WHERE"),
         QStringLiteral("NOT EXISTS (SELECT * FROM ") + Target + QStringLiteral("TBLCABNKSABIT B"),
         QStringLiteral("WHERE (A.CARIKODU = B.CARIKODU) AND ") + same("BANKAKODU") + QStringLiteral(" AND ") +
             same("SUBEKODU") + QStringLiteral(" AND ") + same("BANKAHESNO") + QStringLiteral(" )")});
}

// The price update comes before the copy, so it touches cards that the target already had; new
// cards get their prices from the insert and the conversion after it.
void StokSabitAktar(const QString& Source, const QString& Target, bool FiyatGuncelle, short SatisYuvarlama,
                    short AlisYuvarlama, const Progress& MemoYaz)
{
    const QString targetCards = Target + QStringLiteral("TBLSTSABIT");
    if (FiyatGuncelle) {
        // The prices of the target's cards from the source's card of the same code, divided as for new cards
        // while redenomination is on; the currency prices stay as they are.
        Show(MemoYaz, UpdatingStockPrices);
        // Shared by the value subqueries and the EXISTS test, so both look at the same source
        // card. The target is named in full because the UPDATE gives it no alias.
        const QString sameCard = QStringLiteral(" FROM ") + Source +
                                 QStringLiteral("TBLSTSABIT S WHERE S.STOK_KODU = ") + targetCards +
                                 QStringLiteral(".STOK_KODU");
        QStringList items;
        const auto price = [&](const QString& column, std::optional<short> kind) {
            // The value is read from the source card, not from the target's own column, so
            // repeating the update does not divide a price twice. Without a kind the source price
            // is taken unchanged. The source must hold one card per code, since a subquery used as
            // a value may return one row at most.
            const QString value = QStringLiteral("S.") + column;
            items << column + QStringLiteral("=(SELECT ") + (kind ? YTLExpression(value, *kind) : value) + sameCard +
                         QLatin1Char(')');
        };
        for (const char* column : {"SATIS_FIAT1", "SATIS_FIAT2", "SATIS_FIAT3", "SATIS_FIAT4"})
            price(QLatin1String(column), SatisYuvarlama);
        for (const char* column : {"ALIS_FIAT1", "ALIS_FIAT2", "ALIS_FIAT3", "ALIS_FIAT4"})
            price(QLatin1String(column), AlisYuvarlama);
        for (const char* column : {"DOV_ALIS_FIAT", "DOV_SATIS_FIAT"})
            price(QLatin1String(column), std::nullopt);
        // Without this condition a card that the source lacks would have its prices set to NULL,
        // which is what a subquery without a row yields.
        Run({QStringLiteral("UPDATE ") + targetCards + QStringLiteral(" SET ") + items.join(QLatin1Char(',')),
             QStringLiteral("WHERE EXISTS (SELECT S.STOK_KODU") + sameCard + QLatin1Char(')')});
    }

    Show(MemoYaz, CopyingStocks);
    const QStringList missing = {QStringLiteral("Where Stok_kodu "), QStringLiteral("Not In (Select Stok_kodu From ") +
                                                                         Target + QStringLiteral("tblStSabit)")};
    // Read before the insert, as for customers, and used by the three batch steps below.
    const QStringList keys =
        Keys(QStringList{QStringLiteral("Select Stok_kodu From ") + Source + QStringLiteral("tblStsabit")} + missing);
    if (!keys.isEmpty()) {
        Run(QStringList{QStringLiteral("Insert Into ") + Target + QStringLiteral("tblStsabit"),
                        QStringLiteral("Select * From ") + Source + QStringLiteral("tblStsabit")} +
            missing);
        // Sale and purchase prices take the rounding kinds passed by the caller, NAKLIYET_TUT
        // takes 0. The currency prices are not in the list and keep the source's values, as in the
        // price update.
        if (RedenominationOn())
            RunInBatches(keys,
                         {QStringLiteral("UPDATE ") + targetCards + QStringLiteral(" SET ") +
                          Redenominated({{"SATIS_FIAT1", SatisYuvarlama},
                                         {"SATIS_FIAT2", SatisYuvarlama},
                                         {"SATIS_FIAT3", SatisYuvarlama},
                                         {"SATIS_FIAT4", SatisYuvarlama},
                                         {"NAKLIYET_TUT", 0},
                                         {"ALIS_FIAT1", AlisYuvarlama},
                                         {"ALIS_FIAT2", AlisYuvarlama},
                                         {"ALIS_FIAT3", AlisYuvarlama},
                                         {"ALIS_FIAT4", AlisYuvarlama}})},
                         QStringLiteral("STOK_KODU"));
        // The rows follow the new cards by key without a missing test of their own; this table
        // spells the key STOKKODU.
        RunInBatches(keys,
                     {QStringLiteral("Insert Into ") + Target + QStringLiteral("TBLESNSTMAS"),
                      QStringLiteral("Select * From ") + Source + QStringLiteral("TBLESNSTMAS")},
                     QStringLiteral("STOKKODU"));
        RunInBatches(keys, {PlanningRowInsert(Target), PlanningRowSelect(Source)}, QStringLiteral("STOK_KODU"),
                     {QStringLiteral("AND CARI_KOD IS NULL")});
    }

    const QStringList missingExtension = {QStringLiteral("Where Stok_kodu "),
                                          QStringLiteral("Not In (Select Stok_Kodu From ") + Target +
                                              QStringLiteral("tblStSabitek)")};
    QStringList extensionKeys;
    // Selects by the same table and key as the insert below, in other letter case; a change to one
    // condition has to be made in both, or rows would be left unconverted.
    if (RedenominationOn())
        extensionKeys =
            Keys(QStringList{QStringLiteral("Select Stok_kodu From ") + Source + QStringLiteral("tblStsabitEK")} +
                 QStringList{QStringLiteral("Where Stok_kodu "), QStringLiteral("Not In (Select Stok_kodu From ") +
                                                                     Target + QStringLiteral("tblStSabitEK)")});
    Run(QStringList{QStringLiteral("Insert Into ") + Target + QStringLiteral("tblStsabitek"),
                    QStringLiteral("Select * From ") + Source + QStringLiteral("tblStsabitek")} +
        missingExtension);
    CopyMissing(Source, Target, QStringLiteral("TblStokBil"), QStringLiteral("Where Stok_kodu "),
                QStringLiteral("Not In (Select Stok_Kodu From "), QStringLiteral("TblStokBil)"));
    // In an Azerbaijani company year before 2006, an F_YEDEK1 of 0.0005 stays and 0.5 goes through
    // YTLExpression. Otherwise 50 is divided by 100000 and 250 goes through YTLExpression. A NULL
    // fails the comparison and takes the ELSE branch.
    if (RedenominationOn() && !extensionKeys.isEmpty()) {
        // Small rates stay as they are; the threshold is written as a decimal, since 1/1000 is an integer
        // division that gives 0 on the server.
        const QString rate = AzerbaycanEskiYil()
                                 ? QStringLiteral("F_YEDEK1=(CASE WHEN F_YEDEK1<0.001 THEN F_YEDEK1 ELSE ") +
                                       YTLExpression(QStringLiteral("F_YEDEK1"), 0) + QStringLiteral(" END)")
                                 : QStringLiteral("F_YEDEK1=(CASE WHEN F_YEDEK1<100 THEN F_YEDEK1/100000 ELSE ") +
                                       YTLExpression(QStringLiteral("F_YEDEK1"), 0) + QStringLiteral(" END)");
        RunInBatches(extensionKeys,
                     {QStringLiteral("UPDATE ") + Target + QStringLiteral("TBLSTSABITEK SET BIRIM_MALIYET=") +
                      YTLExpression(QStringLiteral("BIRIM_MALIYET"), -1) + QStringLiteral(",SON_SATAL_FIAT=") +
                      YTLExpression(QStringLiteral("SON_SATAL_FIAT"), 0) + QLatin1Char(',') + rate},
                     QStringLiteral("STOK_KODU"));
    }

    Show(MemoYaz, CopyingStockExclusions);
    CopyMissing(Source, Target, QStringLiteral("TBLKODHARICHAR"), QStringLiteral("Where KOD "),
                QStringLiteral("Not In (Select KOD From "),
                QStringLiteral("TBLKODHARICHAR WHERE TABLENAME = 'TBLSTSABIT')"),
                QStringLiteral("AND TABLENAME = 'TBLSTSABIT' "));
    // Runs under the message of the exclusions, as it shows none of its own. A card with one row
    // here in the target gets no more.
    CopyMissing(Source, Target, QStringLiteral("TBLSTMGRUP"), QStringLiteral("Where  STOKKODU "),
                QStringLiteral("Not In (Select  STOKKODU From "), QStringLiteral("TBLSTMGRUP)"));
}

void StokMuhDetayAktar(const QString& Source, const QString& Target, const Progress& MemoYaz)
{
    Show(MemoYaz, CopyingStockAccountDetails);
    // No amounts are converted here: existing codes keep the target's row, new ones come over
    // unchanged.
    CopyMissing(Source, Target, QStringLiteral("tblStMuhDetay"), QStringLiteral("Where MUH_DETAYKOD "),
                QStringLiteral("Not In (Select MUH_DETAYKOD From "), QStringLiteral("tblStMuhDetay)"));
}

void MuhPlanAktar(const QString& Source, const QString& Target, const Progress& MemoYaz)
{
    Show(MemoYaz, CopyingChartOfAccounts);
    CopyMissing(Source, Target, QStringLiteral("tblMuPlan"), QStringLiteral("Where Hesap_Kodu "),
                QStringLiteral("Not In (Select Hesap_Kodu From "), QStringLiteral("tblMuplan)"));
    // The extension is tested by its own key, so accounts that were in the target before can still
    // receive theirs.
    CopyMissing(Source, Target, QStringLiteral("tblMuPlanek"), QStringLiteral("Where Kod "),
                QStringLiteral("Not In (Select Kod From "), QStringLiteral("tblMuplanek)"));
    Show(MemoYaz, CopyingAccountExclusions);
    // The same shared exclusion table as for customers and stocks, this time limited to the chart
    // of accounts on both sides.
    CopyMissing(Source, Target, QStringLiteral("TBLKODHARICHAR"), QStringLiteral("Where KOD "),
                QStringLiteral("Not In (Select KOD From "),
                QStringLiteral("TBLKODHARICHAR WHERE TABLENAME = 'TBLMUPLAN')"),
                QStringLiteral("AND TABLENAME = 'TBLMUPLAN' "));
}

void ProjeAktar(const QString& Source, const QString& Target, const Progress& MemoYaz)
{
    Show(MemoYaz, CopyingProjects);
    // Projects are matched by code alone; one that differs in its other columns is left as the
    // target has it.
    CopyMissing(Source, Target, QStringLiteral("TBLProje"), QStringLiteral("Where Proje_Kodu "),
                QStringLiteral("Not In (Select Proje_Kodu From "), QStringLiteral("TBLProje)"));
}

void MuhRefAktar(const QString& Source, const QString& Target, const Progress& MemoYaz)
{
    Show(MemoYaz, CopyingAccountReferences);
    // The test is by group: a group unknown to the target brings all its rows, one that has a row
    // there brings none.
    CopyMissing(Source, Target, QStringLiteral("TBLMuharef"), QStringLiteral("Where Grup_Kod "),
                QStringLiteral("Not In (Select Grup_Kod From "), QStringLiteral("TBLMuharef)"));
}

} // namespace transfer
