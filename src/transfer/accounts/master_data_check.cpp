/*
 * Copies the chosen kinds of master data from the source company's tables into the target
 * company's, mainly with INSERT ... SELECT statements that skip rows whose key the target holds
 * already. Run switches off the triggers that matter, opens one transaction, lets CopyChosen walk
 * through the options in a fixed order, then commits, or rolls back and raises the error again.
 * The statements written here share two prefixes set at construction, source_ and targetPrefix_,
 * which stand directly before table names. CopyBy and CopyUnlessSame build the plain copies;
 * banks, product trees, users and cost main groups need statements of their own because they
 * adjust or restrict rows.
 */
#include "transfer/accounts/master_data_check.h"

#include "transfer/base/column_list.h"
#include "transfer/base/company_context.h"
#include "transfer/base/master_copies.h"
#include "transfer/base/redenomination.h"
#include "transfer/base/sql_fragments.h"

#include "core/messages.h"
#include "core/sql_dialect.h"
#include "data/query.h"
#include "data/transactions.h"
#include "platform/exceptions.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace transfer::accounts {

using core::Message;
using core::Module;

namespace {

// Message numbers within Module::Palso. Show turns them into text for the progress callback; they
// have no effect on what is copied.
constexpr int CopyingSalesmen = 547;
constexpr int CopyingSalesmanExclusions = 548;
constexpr int CopyingSalesmanAddresses = 549;
constexpr int CopyingFlexibleCodes = 550;
constexpr int CopyingBanks = 556;
constexpr int CopyingBankAccountExclusions = 557;
constexpr int Committing = 560;
constexpr int CopyingProductTrees = 678;
constexpr int CopyingBarcodes = 689;
constexpr int CopyingUsers = 697;
constexpr int CopyingCostGroupCodes = 700;
constexpr int CopyingCostMainGroups = 701;

// Each trigger name goes with the table below it, and AlterTrg needs both. The customer pair is
// used when customers are chosen, the stock pair when stocks are.
const QString CustomerTrigger = QStringLiteral("ZQT_CASABITI");
const QString CustomerTable = QStringLiteral("TBLCASABIT");
const QString StockTrigger = QStringLiteral("ZQT_STSABITI");
const QString StockTable = QStringLiteral("TBLSTSABIT");

// The salesmen's address rows.
constexpr int SalesmanAddressKind = 6;

// In SQL a null never equals a null, so two rows without a variant would not match on a plain
// comparison. Wrapping both sides in this expression makes them match; wrapping one side alone
// would not be enough.
QString NullSafe(const QString& expression)
{
    return core::DBIsNullExpr(expression, core::TFieldType::ftString);
}

// Switches the chosen master triggers of the target on again when it goes out of scope.
class TriggersBackOn {
public:
    // Keeps references to the target and the log, so both must outlive this object. Run satisfies
    // this by passing its own members to a local object.
    TriggersBackOn(const TargetCompany& target, const ErrorLog& log) : target_(target), log_(log) {}
    // A copy would carry the same list and switch the same triggers on a second time, possibly
    // while the first object still needs them off.
    TriggersBackOn(const TriggersBackOn&) = delete;
    TriggersBackOn& operator=(const TriggersBackOn&) = delete;
    // Runs on every way out of the scope: after the commit, on an early return, and while an
    // exception passes through. Triggers that were never switched off through Off are not touched.
    ~TriggersBackOn()
    {
        for (const auto& [trigger, table] : off_)
            target_.AlterTrg(trigger, table, false, log_);
    }
    // Switches the trigger off; false, with nothing to undo for it, when that fails.
    bool Off(const QString& trigger, const QString& table)
    {
        if (!target_.AlterTrg(trigger, table, true, log_))
            return false;
        off_.emplace_back(trigger, table);
        return true;
    }

private:
    const TargetCompany& target_;
    const ErrorLog& log_;
    std::vector<std::pair<QString, QString>> off_;
};

} // namespace

bool MasterDataOptions::AnyChosen() const
{
    // Covers the flags that each start a copy. updatePrices and the two roundings are left out
    // because they only shape the stock copy and do nothing by themselves. A new kind of master
    // data needs its flag here as well as its step in CopyChosen.
    return banks || customers || salesmen || flexibleCodes || stocks || stockAccountDetails || chartOfAccounts ||
           projects || referenceCodes || productTrees || barcodes || users || userGroups || costMainGroups ||
           costGroupCodes;
}

MasterDataCheck::MasterDataCheck(const MasterDataOptions& options, const TargetCompany& target, Progress progress,
                                 ErrorLog errorLog)
    : options_(options), target_(target), progress_(std::move(progress)), errorLog_(std::move(errorLog)),
      source_(core::CrossDBTableName(AktifSirket(true), {})), targetPrefix_(target.Prefix())
{
}

void MasterDataCheck::Run()
{
    // Declared outside the inner block because it is used again after the triggers are back on.
    data::TXQuery transaction;
    {
        TriggersBackOn triggers(target_, errorLog_);
        // If a trigger cannot be switched off, nothing is copied and no exception is raised. When
        // the stock trigger fails after the customer trigger went off, leaving the block switches
        // the customer trigger on again.
        if (options_.customers && !triggers.Off(CustomerTrigger, CustomerTable))
            return;
        if (options_.stocks && !triggers.Off(StockTrigger, StockTable))
            return;

        OpenTransacQuery(transaction);
        data::BeginTransac(transaction.Connection());
        try {
            CopyChosen();
            Show(Committing);
            data::CommitTransac(transaction.Connection());
        } catch (const platform::Exception& error) {
            // The rollback comes before the rethrow, so by the time the triggers go back on during
            // unwinding the transaction has ended. The error goes to the log, if there is one, and
            // also to the caller.
            data::RollbackTransac(transaction.Connection());
            if (errorLog_)
                errorLog_(error.Message());
            throw;
        }
    }
    // Reached after a successful commit; an early return or a rethrown error passes it by.
    OpenTransacQuery(transaction);
}

// The order matters for the product trees: their variant cards are joined to the target's
// TBLSTSABIT, so the stock step comes first. Every step runs in the transaction opened by Run, so
// a step that throws undoes the earlier ones too.
void MasterDataCheck::CopyChosen()
{
    if (options_.banks)
        CopyBanks();
    if (options_.customers)
        CariSabitAktar(source_, targetPrefix_, progress_);
    if (options_.salesmen)
        CopySalesmen();
    if (options_.flexibleCodes)
        CopyFlexibleCodes();
    if (options_.stocks)
        StokSabitAktar(source_, targetPrefix_, options_.updatePrices, options_.salesRounding, options_.purchaseRounding,
                       progress_);
    if (options_.stockAccountDetails)
        StokMuhDetayAktar(source_, targetPrefix_, progress_);
    if (options_.chartOfAccounts)
        MuhPlanAktar(source_, targetPrefix_, progress_);
    if (options_.projects)
        ProjeAktar(source_, targetPrefix_, progress_);
    if (options_.referenceCodes)
        MuhRefAktar(source_, targetPrefix_, progress_);
    if (options_.productTrees)
        CopyProductTrees();
    if (options_.barcodes) {
        Show(CopyingBarcodes);
        CopyUnlessSame("TBLSTOKBAR", {"BARKOD", "STOK_KODU"});
    }
    if (options_.users)
        CopyUsers(false);
    if (options_.userGroups)
        CopyUsers(true);
    // Called without a condition because it tests its two options itself.
    CopyCostGroups();
}

// Banks, their branches and accounts. Under redenomination the credit limit in local currency of each branch
// new to the target is divided; the branches the target had keep theirs.
void MasterDataCheck::CopyBanks()
{
    Show(CopyingBanks);
    CopyBy("TBLTCMBANASABIT", "BANKAKODU");
    CopyUnlessSame("TBLTCMBSUBESABIT", {"BANKAKODU", "SUBEKODU"});
    CopyBy("TBLBNKSABIT", "VRNBANKAKODU");

    // The new branches must be collected before the insert below. Afterwards every one of them
    // would exist in the target, and nothing would tell them from the branches that were there
    // before. For the same reason a second run finds none and does not divide a limit twice.
    std::vector<std::pair<QString, QString>> newBranches;
    if (RedenominationOn()) {
        data::TXQuery query;
        query.RecSQL(Sql(R"(
            SELECT A.VRNBANKAKODU, A.VRNSUBEKODU FROM {source}TBLBNKSUBESABIT A
            WHERE NOT EXISTS (SELECT 1 FROM {target}TBLBNKSUBESABIT B
                              WHERE B.VRNBANKAKODU = A.VRNBANKAKODU AND B.VRNSUBEKODU = A.VRNSUBEKODU))",
                         {{"source", source_}, {"target", targetPrefix_}}));
        for (query.First(); !query.Eof(); query.Next())
            newBranches.emplace_back(query.Fields(0).AsString(), query.Fields(1).AsString());
    }
    CopyUnlessSame("TBLBNKSUBESABIT", {"VRNBANKAKODU", "VRNSUBEKODU"});
    // Splits the update into groups so that no statement grows without bound. With a group size of
    // 500, for example, 1200 new branches would give three updates, of 500, 500 and 200 pairs. An
    // empty list gives no update.
    for (std::size_t from = 0; from < newBranches.size(); from += InListGroupSize) {
        QStringList pairs;
        for (std::size_t index = from; index < newBranches.size() && index < from + InListGroupSize; ++index)
            pairs << Sql(
                "(VRNBANKAKODU = {bank} AND VRNSUBEKODU = {branch})",
                {{"bank", core::Trnk(newBranches[index].first)}, {"branch", core::Trnk(newBranches[index].second)}});
        // Rows whose GENKRDDOVIZTIPI is above 0 keep their limit. The null expression is needed
        // because a comparison of null with 0 is not true and would leave such rows out.
        Execute(Sql(R"(
            UPDATE {target}TBLBNKSUBESABIT SET GENELKREDILIMIT = {limit}
            WHERE {currency} <= 0 AND ({pairs}))",
                    {{"target", targetPrefix_},
                     {"limit", YTLExpression(QStringLiteral("GENELKREDILIMIT"), 0)},
                     {"currency", core::DBIsNullExpr(QStringLiteral("GENKRDDOVIZTIPI"), core::TFieldType::ftInteger)},
                     {"pairs", pairs.join(QStringLiteral("\n OR "))}}));
    }

    CopyBy("TBLBNKHESSABIT", "VRNHESKODU");
    Show(CopyingBankAccountExclusions);
    // TBLKODHARICHAR is shared by several tables, told apart by TABLENAME. With the filter, code
    // 100 stored for TBLCARIPLASIYER in the target does not keep out code 100 for TBLBNKHESSABIT.
    CopyBy("TBLKODHARICHAR", "KOD", QStringLiteral("TABLENAME = 'TBLBNKHESSABIT'"));
}

void MasterDataCheck::CopySalesmen()
{
    Show(CopyingSalesmen);
    CopyBy("TBLCARIPLASIYER", "PLASIYER_KODU");
    Show(CopyingSalesmanExclusions);
    CopyBy("TBLKODHARICHAR", "KOD", QStringLiteral("TABLENAME = 'TBLCARIPLASIYER'"));
    Show(CopyingSalesmanAddresses);
    CopyBy("TBLADRESMAS", "KOD", QStringLiteral("KODTIPI = ") + QString::number(SalesmanAddressKind));
}

// The detail tables are compared on both of their codes, so a head the target already has still
// receives the detail rows it lacks.
void MasterDataCheck::CopyFlexibleCodes()
{
    Show(CopyingFlexibleCodes);
    CopyBy("TBLESNOZMAS", "OZKOD");
    CopyUnlessSame("TBLESNOZTRA", {"OZKOD", "DEGERKOD"});
    CopyBy("TBLESNYAPMAS", "YAPKOD");
    CopyUnlessSame("TBLESNYAPTRA", {"YAPKOD", "OZKOD"});
    CopyUnlessSame("TBLESNYAPPROF", {"STOK_KODU", "OZKOD"});
}

// The tree lines the target lacks, after the variant cards of the target's stocks and the product and
// component flags of the variants that receive new lines.
void MasterDataCheck::CopyProductTrees()
{
    // The full source table name also serves as the qualifier of its columns. Statements using
    // missingJoin must therefore name this table in FROM without an alias.
    const QString lines = source_ + QStringLiteral("TBLSTOKURM");
    // The source line has no twin in the target YENI (the same kind, product, variant, date, operation, set).
    const QString missingJoin = Sql(R"(
        LEFT OUTER JOIN {target}TBLSTOKURM YENI
            ON (YENI.GEC_FLAG = {lines}.GEC_FLAG AND YENI.MAMUL_KODU = {lines}.MAMUL_KODU
                AND {newVariant} = {oldVariant}
                AND (YENI.KAYIT_TARIHI = {lines}.KAYIT_TARIHI
                     OR (YENI.KAYIT_TARIHI IS NULL AND {lines}.KAYIT_TARIHI IS NULL))
                AND YENI.OPNO = {lines}.OPNO AND YENI.SETNO = {lines}.SETNO))",
                                    {{"target", targetPrefix_},
                                     {"lines", lines},
                                     {"newVariant", NullSafe(QStringLiteral("YENI.MAMYAPKOD"))},
                                     {"oldVariant", NullSafe(lines + QStringLiteral(".MAMYAPKOD"))}});
    // Builds a condition on a source card S: at least one source line without a twin names S in
    // the given stock and variant columns. YENI.INCKEYNO is null exactly where the outer join
    // found no twin. The text refers to S, so it fits only inside a query that defines that alias.
    const auto missingLineOf = [&](const char* stock, const char* variant) {
        return Sql(R"(
            EXISTS (SELECT 1 FROM {lines} {missingJoin}
                    WHERE YENI.INCKEYNO IS NULL AND {lines}.{stock} = S.STOKKODU
                      AND {lineVariant} = {cardVariant}))",
                   {{"lines", lines},
                    {"missingJoin", missingJoin},
                    {"stock", QLatin1String(stock)},
                    {"lineVariant", NullSafe(lines + QLatin1Char('.') + QLatin1String(variant))},
                    {"cardVariant", NullSafe(QStringLiteral("S.YAPKOD"))}});
    };
    const QString cards = targetPrefix_ + QStringLiteral("TBLESNSTMAS");
    // Sets the given columns of a target card from the source card of the same stock and variant,
    // where that card meets the missing condition. Each column has its own subselect, which must
    // find at most one source card, since a scalar subselect with several rows fails.
    const auto refreshFlags = [&](std::initializer_list<const char*> columns, const QString& missing) {
        const QString sourceCard = Sql(R"(
            FROM {source}TBLESNSTMAS S
            WHERE S.STOKKODU = {cards}.STOKKODU AND {sourceVariant} = {targetVariant} AND {missing})",
                                       {{"source", source_},
                                        {"cards", cards},
                                        {"sourceVariant", NullSafe(QStringLiteral("S.YAPKOD"))},
                                        {"targetVariant", NullSafe(cards + QStringLiteral(".YAPKOD"))},
                                        {"missing", missing}});
        QStringList settings;
        for (const char* column : columns)
            settings << QLatin1String(column) + QStringLiteral(" = (SELECT S.") + QLatin1String(column) +
                            QLatin1Char(' ') + sourceCard + QLatin1Char(')');
        // Without the EXISTS, cards with no matching source card would be updated too, and their
        // empty subselects would write nulls into the columns.
        Execute(
            Sql("UPDATE {cards} SET {settings} WHERE EXISTS (SELECT 1 {sourceCard})",
                {{"cards", cards}, {"settings", settings.join(QStringLiteral(",\n"))}, {"sourceCard", sourceCard}}));
    };

    // Cards go in before the flags are refreshed, so that both new and old cards are there to
    // update. The join to TBLSTSABIT drops cards of stocks the target lacks.
    Execute(Sql(R"(
        INSERT INTO {cards} SELECT ESKI.* FROM {source}TBLESNSTMAS ESKI, {target}TBLSTSABIT YENISTSABIT
        WHERE NOT EXISTS (SELECT 1 FROM {cards} N WHERE N.STOKKODU = ESKI.STOKKODU AND {newVariant} = {oldVariant})
          AND ESKI.STOKKODU = YENISTSABIT.STOK_KODU)",
                {{"cards", cards},
                 {"source", source_},
                 {"target", targetPrefix_},
                 {"newVariant", NullSafe(QStringLiteral("N.YAPKOD"))},
                 {"oldVariant", NullSafe(QStringLiteral("ESKI.YAPKOD"))}}));
    // Both refreshes must run before the lines are inserted, because afterwards no line is missing
    // and no card would qualify. If one new line has product A and component B, card A receives
    // the four columns here and card B receives BILESENMI below; other cards keep the target's
    // values.
    refreshFlags({"MAMULMU", "OTOREC", "XURET_OLCU_BR", "XFORMUL_TOPLAMI"}, missingLineOf("MAMUL_KODU", "MAMYAPKOD"));
    refreshFlags({"BILESENMI"}, missingLineOf("HAM_KODU", "HAMYAPKOD"));

    Show(CopyingProductTrees);
    // Columns are listed by name here, unlike the SELECT ESKI.* copies. Both lists are built from
    // the same table with the same INCKEYNO argument, so that names and values pair up in order.
    Execute(Sql(R"(
        INSERT INTO {target}TBLSTOKURM ({columns})
        SELECT {values} FROM {lines} {missingJoin}
        WHERE YENI.INCKEYNO IS NULL)",
                {{"target", targetPrefix_},
                 {"columns", KolonListesi(lines, QStringLiteral("INCKEYNO"), false)},
                 {"values", KolonListesi(lines, QStringLiteral("INCKEYNO"), true)},
                 {"lines", lines},
                 {"missingJoin", missingJoin}}));
}

// Users (numbers above -1) or user groups (below -1) of the branches the target has, unless the target has the
// number already, in any branch (a user who moved branch keeps the number), or that branch has the name.
void MasterDataCheck::CopyUsers(bool groups)
{
    // The same progress message is shown for users and for groups.
    Show(CopyingUsers);
    Execute(Sql(R"(
        INSERT INTO {target}TBLKULLANP
        SELECT ESKI.* FROM {source}TBLKULLANP ESKI
        INNER JOIN {target}TBLSUBELER YENISUBE ON (YENISUBE.SUBE_KODU = ESKI.SUBE_KODU)
        INNER JOIN {source}TBLISLETMELER ESKIISLETME ON (ESKIISLETME.ISLETME_KODU = YENISUBE.ISLETME_KODU)
        WHERE ESKI.KULLANICI_NO {comparison}-1
          AND NOT EXISTS (SELECT 1 FROM {target}TBLKULLANP YENI
                          WHERE YENI.KULLANICI_NO = ESKI.KULLANICI_NO
                             OR (YENI.SUBE_KODU = ESKI.SUBE_KODU AND YENI.KULLANICI_ISIM = ESKI.KULLANICI_ISIM)))",
                {{"target", targetPrefix_},
                 {"source", source_},
                 {"comparison", groups ? QStringLiteral("<") : QStringLiteral(">")}}));
}

void MasterDataCheck::CopyCostGroups()
{
    if (options_.costMainGroups) {
        Show(CopyingCostMainGroups);
        // A main group is skipped when the target's TBLISLETMELER lacks its ISLETME_KODU, even if
        // its ANAKOD is new.
        Execute(Sql(R"(
            INSERT INTO {target}TBLMALIANAG
            SELECT ESKI.* FROM {source}TBLMALIANAG ESKI
            INNER JOIN {target}TBLISLETMELER YENIISLETME ON (YENIISLETME.ISLETME_KODU = ESKI.ISLETME_KODU)
            WHERE NOT EXISTS (SELECT 1 FROM {target}TBLMALIANAG YENI WHERE YENI.ANAKOD = ESKI.ANAKOD))",
                    {{"target", targetPrefix_}, {"source", source_}}));
    }
    if (options_.costGroupCodes) {
        Show(CopyingCostGroupCodes);
        CopyUnlessSame("TBLMALIGRUP", {"GRUPKOD"});
    }
}

// The filter applies to the source rows and again inside the subselect. For key KOD and filter
// KODTIPI = 6 the condition reads KODTIPI = 6 AND KOD NOT IN (SELECT KOD ... WHERE KODTIPI = 6).
// An empty filter leaves out the AND and the inner WHERE. As SELECT * has no column list, both
// tables need the same columns in the same order.
void MasterDataCheck::CopyBy(const char* table, const char* key, const QString& filter)
{
    Execute(Sql(R"(
        INSERT INTO {target}{table}
        SELECT * FROM {source}{table} WHERE {filter} {key} NOT IN (SELECT {key} FROM {target}{table} {where} {only}))",
                {{"target", targetPrefix_},
                 {"source", source_},
                 {"table", QLatin1String(table)},
                 {"key", QLatin1String(key)},
                 {"filter", filter.isEmpty() ? QString() : filter + QStringLiteral(" AND ")},
                 {"where", filter.isEmpty() ? QString() : QStringLiteral("WHERE")},
                 {"only", filter}}));
}

// A row is skipped only if one target row agrees on every key: with bank 10, branch 1 in the
// target, bank 10, branch 2 is still copied. At least one key is needed, or the inner WHERE would
// be empty and the statement invalid. Here too the column order of both tables must agree.
void MasterDataCheck::CopyUnlessSame(const char* table, std::initializer_list<const char*> keys)
{
    QStringList same;
    for (const char* key : keys)
        same << QStringLiteral("YENI.") + QLatin1String(key) + QStringLiteral(" = ESKI.") + QLatin1String(key);
    Execute(Sql(R"(
        INSERT INTO {target}{table}
        SELECT ESKI.* FROM {source}{table} ESKI
        WHERE NOT EXISTS (SELECT 1 FROM {target}{table} YENI WHERE {same}))",
                {{"target", targetPrefix_},
                 {"source", source_},
                 {"table", QLatin1String(table)},
                 {"same", same.join(QStringLiteral(" AND "))}}));
}

void MasterDataCheck::Show(int message) const
{
    // The callback is optional; without one the message text is not even looked up.
    if (progress_)
        progress_(core::MesajGetir(Message{Module::Palso, message}));
}

void MasterDataCheck::Execute(const QString& sql) const
{
    data::TXQuery query;
    query.Execute(sql);
}

} // namespace transfer::accounts
