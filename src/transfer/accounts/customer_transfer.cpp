// The run of the customer-account transfer, the customer list, the deletion of an earlier run and the balance
// mode; the by-account-type paths are in customer_open_items.cpp.
#include "transfer/accounts/customer_transfer.h"

#include "transfer/base/column_list.h"
#include "transfer/base/company_context.h"
#include "transfer/base/master_copies.h"
#include "transfer/base/redenomination.h"
#include "transfer/base/work_rows.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_text.h"
#include "erp/erp_session.h"
#include "platform/exceptions.h"

namespace transfer {

using core::Message;
using core::Module;
using platform::TDateTime;

namespace {

constexpr Message DeletingEarlierRun{Module::Palso, 451};
constexpr Message TransferringCustomer{Module::Palso, 593};
constexpr Message BalanceText{Module::Palso, 641};

// Throws instead of returning null, so callers chain straight onto the result without testing it.
erp::TG_VClass& Session()
{
    auto* session = erp::CurrentGV();
    if (!session)
        throw platform::Exception(QStringLiteral("No ERP session is bound to this thread."));
    return *session;
}

QString DateText(TDateTime date)
{
    return core::Trnk(core::DBDateStr(date));
}

// The customer's own movements, or with its sub-accounts of types 1, 2 and 4 that have movements.
QString AccountCondition(const QString& code, const QString& subAccounts)
{
    // The parentheses matter because subAccounts is a ready " OR ..." piece and callers append AND
    // conditions. Without them, the date and branch tests would bind to the last alternative only.
    return QStringLiteral("(CARI_KOD = ") + core::Trnk(code) + subAccounts + QStringLiteral(")");
}

// A comparison with a text where an empty text matches a missing value too.
QString SameText(const QString& column, const QString& value)
{
    // In SQL a null never equals '', so a plain comparison would miss the balance rows that
    // WriteBalance leaves without a project or salesperson. The parentheses keep the OR inside a
    // longer AND chain.
    if (value.isEmpty())
        return QStringLiteral("(") + column + QStringLiteral(" IS NULL OR ") + column + QStringLiteral(" = '')");
    return column + QStringLiteral("=") + core::Trnk(value);
}

} // namespace

// The target is held by reference, so it has to outlive this object. The options and both
// callbacks are owned here.
CustomerTransfer::CustomerTransfer(const TargetCompany& target, CustomerTransferOptions options, Progress progress,
                                   ErrorLog errors)
    : target_(target), options_(std::move(options)), progress_(std::move(progress)), errors_(std::move(errors))
{
}

// Defined here because the header only forward-declares TXQuery, and destroying the unique_ptr to
// it needs the complete type.
CustomerTransfer::~CustomerTransfer() = default;

// Works in a fixed order: settings, optional master copy, deletion of the earlier rows, then
// either balances for all customers or the path of each account. A failed trigger switch or
// deletion ends the run before any opening row is written.
void CustomerTransfer::Run()
{
    // These two flags feed the SQL pieces, so they are set before the first statement is built;
    // BranchCondition already shapes the deletion. Clearing rates_ keeps a second Run on the same
    // object from reusing rates of the first.
    projectTracking_ = Session().Proje_Uygulamasi() == QLatin1Char('E');
    branchAging_ = core::PrgParamBool(QStringLiteral("PALSO"), QStringLiteral("SUBELIYASLANDIRMA"));
    rates_.clear();

    if (options_.copyMasters) {
        if (!target_.AlterTrg(QStringLiteral("ZQT_CASABITI"), QStringLiteral("TBLCASABIT"), true, errors_))
            return;
        // The AlterTrg call with true is matched by one with false both after a normal copy and
        // after an exception, which is then passed on to the caller.
        try {
            CariSabitAktar(core::CrossDBTableName(AktifSirket(false), {}), target_.Prefix(), progress_);
        } catch (...) {
            target_.AlterTrg(QStringLiteral("ZQT_CASABITI"), QStringLiteral("TBLCASABIT"), false, errors_);
            throw;
        }
        target_.AlterTrg(QStringLiteral("ZQT_CASABITI"), QStringLiteral("TBLCASABIT"), false, errors_);
    }
    // A second set of opening rows beside the first would double every balance.
    if (!DeleteEarlierRun())
        return;

    targetRows_ = std::make_unique<data::TXQuery>();
    target_.TargetQAyarla(*targetRows_);
    targetRows_->SetTableName(QStringLiteral("TBLCAHAR"));
    targetRows_->SetMasterFields(QStringLiteral("Inc_Key_Number"));
    targetRows_->ReadBackAfterPost = false;
    // The condition 1=2 matches no row, so opening the query yields the columns of TBLCahar
    // without reading any data. New rows can then be built on it.
    targetRows_->SetSQL(QStringLiteral("Select * From TBLCahar where 1=2"));
    targetRows_->Open();

    if (!options_.byAccountType) {
        WriteAllBalances();
        return;
    }
    const std::vector<Customer> customers = Customers();
    // Despite its name, the set also holds the accounts whose open movements were done in one
    // statement. Both helpers return the codes they finished, and the loop below leaves those out.
    std::set<QString> agedTogether = TransferOpenMovementsTogether(customers);
    if (AgedTogether())
        agedTogether.merge(TransferAgedItemsTogether(customers));
    // Sub-accounts whose movements their main account's aging carries are not transferred again on their own.
    std::set<QString> carried;
    // Filled completely before any customer is transferred, so the order of codes does not matter:
    // if S is a sub-account of the aged account M, S is skipped even when it sorts before M.
    if (options_.withSubAccounts)
        for (const auto& customer : customers)
            if (PathOf(customer) == Path::Aging)
                carried.merge(SubAccountsOf(customer.code));
    for (const auto& customer : customers) {
        if (carried.contains(customer.code) || agedTogether.contains(customer.code))
            continue;
        if (progress_)
            progress_(core::MesajGetir(TransferringCustomer) + customer.code);
        TransferCustomer(customer);
    }
    // Every customer's rows go in together, then what follows them, customer after customer; each customer's rows
    // keep their order (its items, then its later movements or its exchange differences).
    WriteKeptRows();
    CopyLaterMovementsOfAged();
    // A step may keep new rows, which the WriteKeptRows call after the loop writes. A step must
    // not add to afterKept_ itself, since growing the vector would invalidate the running loop.
    for (const auto& step : afterKept_)
        step();
    afterKept_.clear();
    WriteKeptRows();
}

void CustomerTransfer::WriteAllBalances()
{
    // One statement per kind of customer writes the balances of all of them, grouped on the server.
    const bool tracking = Session().Doviz_Takibi() == QLatin1Char('E');
    // An empty date means no upper limit, so the last balance sums all movements; otherwise the
    // sum stops at the base date, that day included.
    const std::optional<TDateTime> lastDate =
        options_.lastBalance ? std::nullopt : std::optional<TDateTime>(options_.baseDate);
    // The subselect is left open on purpose: kind is added inside it, and the closing parenthesis
    // comes with each use.
    const QString selected = QStringLiteral("CARI_KOD IN (SELECT CARI_KOD FROM CASABIT WHERE") + ListCondition();
    // With currency tracking, two passes split the customers on DOVIZLIMI. The IS NULL test is
    // needed because a null compared with <> 'E' is not true, and such customers would fall out of
    // both passes. Without tracking, one pass with no extra condition takes everyone.
    for (const bool foreign : {false, true}) {
        if (foreign && !tracking)
            continue;
        const QString kind = !tracking ? QString()
                             : foreign ? QStringLiteral(" AND DOVIZLIMI = 'E'")
                                       : QStringLiteral(" AND (DOVIZLIMI IS NULL OR DOVIZLIMI <> 'E')");
        WriteBalance(selected + kind + QStringLiteral(")"), foreign, lastDate);
    }
    // The average due date goes on the balance rows before the later movements are copied beside them, so that
    // the copies keep their own due dates.
    if (options_.averageDueDate)
        for (const auto& customer : Customers()) {
            if (progress_)
                progress_(core::MesajGetir(TransferringCustomer) + customer.code);
            WriteAverageDueDate(customer);
        }
    // Nothing is copied after a last balance, because that sum already contains the later
    // movements and copies would count them twice.
    if (!options_.lastBalance)
        CopyLaterMovements(selected + QStringLiteral(")"));
}

// The order of the tests decides. A foreign 'K' account with singleCurrency 2 goes to Balance
// while currencyAging is 0, and to SingleCurrency once currency aging is enabled and above 0. A
// local 'K' account goes to Aging. Any other keeping method, an empty one included, goes to
// OpenMovements.
CustomerTransfer::Path CustomerTransfer::PathOf(const Customer& customer) const
{
    if (!options_.byAccountType)
        return options_.lastBalance ? Path::LastBalance : Path::Balance;
    if (customer.keeping != QLatin1Char('K'))
        return Path::OpenMovements;
    if (customer.foreign && !(options_.currencyAgingEnabled && options_.currencyAging > 0))
        return Path::Balance;
    if (customer.foreign && customer.singleCurrency > 0)
        return Path::SingleCurrency;
    return Path::Aging;
}

void CustomerTransfer::TransferCustomer(const Customer& customer)
{
    switch (PathOf(customer)) {
    case Path::Balance:
        // Same order as in WriteAllBalances: balance row, its due date, then the copies. The
        // copies carry B_YEDEK1=1 too, so the due-date update could not tell them from the balance
        // row if they were already there.
        WriteBalance(QStringLiteral("CARI_KOD = ") + core::Trnk(customer.code), customer.foreign, options_.baseDate);
        if (options_.averageDueDate)
            WriteAverageDueDate(customer);
        CopyLaterMovements(AccountCondition(customer.code, QString()));
        break;
    case Path::LastBalance:
        WriteBalance(QStringLiteral("CARI_KOD = ") + core::Trnk(customer.code), customer.foreign, std::nullopt);
        if (options_.averageDueDate)
            WriteAverageDueDate(customer);
        break;
    case Path::OpenMovements: TransferOpenMovements(customer); break;
    case Path::Aging: TransferAgedItems(customer); break;
    case Path::SingleCurrency: TransferSingleCurrencyItems(customer); break;
    }
}

QString CustomerTransfer::ListCondition() const
{
    // Starting with 1=1 lets each later piece begin with AND; the leading space is needed because
    // callers join this directly to WHERE.
    QString sql = QStringLiteral(" 1=1");
    if (!options_.withPoints) {
        // The sum tests for turnover, not for a balance: CM_BORCT 100 and CM_ALACT 100 give 200,
        // so the customer stays listed even though the two cancel out. With sub-accounts, a main
        // account without turnover stays too if a linked account has some.
        sql += QStringLiteral(" AND (CM_BORCT + CM_ALACT <> 0");
        if (options_.withSubAccounts)
            sql += QStringLiteral(R"( Or CARI_KOD IN (SELECT CASABIT.CARI_KOD FROM CARIALTKOD, CASABIT
                   WHERE CARIALTKOD.CARI_KOD = CASABIT.CARI_KOD
                     AND CALTKOD IN (SELECT CARI_KOD FROM CASABIT WHERE CARI_KOD = CALTKOD AND CM_BORCT + CM_ALACT <> 0)
                     AND (TIP=1 OR TIP=2 OR TIP=4)))");
        sql += QStringLiteral(")");
    }
    // The restriction is free SQL text, so it is wrapped in parentheses to keep an OR inside it
    // from widening the whole list.
    if (!options_.restriction.trimmed().isEmpty())
        sql += QStringLiteral(" AND (") + options_.restriction + QStringLiteral(")");
    return sql;
}

std::vector<CustomerTransfer::Customer> CustomerTransfer::Customers()
{
    // The order by code set here is the order in which the run handles the customers.
    const QString sql =
        QStringLiteral("Select * From CASABIT WHERE") + ListCondition() + QStringLiteral(" ORDER BY CARI_KOD");

    const bool tracking = Session().Doviz_Takibi() == QLatin1Char('E');
    data::TXQuery query;
    query.SetSQL(data::SQLWithNoLock(sql));
    query.Open();
    std::vector<Customer> customers;
    for (query.First(); !query.Eof(); query.Next()) {
        Customer customer;
        customer.code = query.FieldByName(QStringLiteral("CARI_KOD")).AsString();
        const QString keeping = query.FieldByName(QStringLiteral("HESAPTUTMASEKLI")).AsString().trimmed();
        // An empty field becomes a null QChar, which differs from 'K', so PathOf treats the
        // account as kept by open movements.
        customer.keeping = keeping.isEmpty() ? QChar() : keeping.front();
        // Without currency tracking in the session no customer counts as foreign, whatever
        // DOVIZLIMI says.
        customer.foreign = tracking && query.FieldByName(QStringLiteral("DOVIZLIMI")).AsString() == QLatin1String("E");
        customer.currency = static_cast<int>(query.FieldByName(QStringLiteral("DOVIZ_TIPI")).AsInteger());
        customer.singleCurrency = static_cast<int>(query.FieldByName(QStringLiteral("I_YEDEK1")).AsInteger());
        customer.salesperson = query.FieldByName(QStringLiteral("PLASIYER_KODU")).AsString();
        customers.push_back(std::move(customer));
    }
    return customers;
}

// Unlike SubAccountMovements, this takes the links without asking for movements; Run uses the
// codes only to skip customers.
std::set<QString> CustomerTransfer::SubAccountsOf(const QString& code)
{
    data::TXQuery query;
    query.SetSQL(QStringLiteral("SELECT CALTKOD FROM CARIALTKOD WHERE CARI_KOD = %1 AND (TIP=1 OR TIP=2 OR TIP=4)")
                     .arg(core::Trnk(code)));
    query.Open();
    std::set<QString> codes;
    for (query.First(); !query.Eof(); query.Next())
        codes.insert(query.Fields(0).AsString());
    return codes;
}

bool CustomerTransfer::DeleteEarlierRun()
{
    if (progress_)
        progress_(core::MesajGetir(DeletingEarlierRun));
    // B_YEDEK1=1 is the mark that WriteBalance and CopyLaterMovements put on their rows. Any new
    // way of writing rows must set it as well, or a rerun would leave those rows in place.
    QString sql = QStringLiteral("DELETE FROM ") + target_.KarsiSirket(QStringLiteral("TBLCAHAR")) +
                  QStringLiteral(" WHERE B_YEDEK1=1");
    const QString restriction = options_.restriction.trimmed();
    // With a restriction, only rows of the matching customers, and of their sub-accounts if asked
    // for, are removed; others keep the result of an earlier run. The turnover test of
    // ListCondition is not applied, so marked rows of a customer without turnover go too.
    if (!restriction.isEmpty()) {
        const QString selected = QStringLiteral("SELECT CARI_KOD FROM CASABIT WHERE (") + restriction + ")";
        sql += QStringLiteral(" AND (CARI_KOD IN (") + selected + QStringLiteral(")");
        if (options_.withSubAccounts)
            sql += QStringLiteral(" Or CARI_KOD IN (SELECT CALTKOD FROM CARIALTKOD WHERE CARI_KOD IN (") + selected +
                   QStringLiteral(") AND CALTKOD IN (SELECT CARI_KOD FROM CAHAR WHERE CARI_KOD=CALTKOD) "
                                  "AND (TIP=1 OR TIP=2 OR TIP=4))");
        sql += QStringLiteral(")");
    }
    sql += BranchCondition();
    // A refusal by the server is logged and turned into false, which makes Run stop. The errors_
    // callback is called without a test and has to be set, while progress_ may be empty.
    try {
        ExecuteOnSource(sql);
        return true;
    } catch (const platform::Exception& failure) {
        errors_(failure.Message());
        return false;
    }
}

// Builds one INSERT ... SELECT that writes a row per group. BORC 500 against ALACAK 300 sums to
// 200 and gives BORC 200, ALACAK 0; the reverse sums to -200 and gives BORC 0, ALACAK 200.
void CustomerTransfer::WriteBalance(const QString& accounts, bool foreign, std::optional<TDateTime> lastDate)
{
    const QString balance = QStringLiteral("Sum(BORC-ALACAK)");
    const QString absolute = QStringLiteral("ABS(Sum(BORC-ALACAK))");
    // DOVIZ_TUTAR takes its sign from the side of the movement: 100 on a BORC row and 40 on an
    // ALACAK row give 60. ABS drops the direction, which the BORC or ALACAK column of the new row
    // shows instead.
    const QString foreignSum =
        QStringLiteral("ABS(Sum(CASE WHEN BORC > 0 THEN DOVIZ_TUTAR ELSE (-1) * DOVIZ_TUTAR END))");
    const bool byBranch = Session().CariKulTipi() != erp::TCariKulTipi::CktNormal;

    // PROJE_KODU may be selected only when it is also in GROUP BY, so this choice and the grouping
    // below must keep the same condition. Otherwise the row gets the fixed project code, or null
    // if that is blank.
    QString project = core::DBNullConstant();
    if (projectTracking_)
        project = ProjectGrouped()                           ? QStringLiteral("PROJE_KODU")
                  : options_.projectCode.trimmed().isEmpty() ? core::DBNullConstant()
                                                             : core::Trnk(options_.projectCode.trimmed());
    QString groups = QStringLiteral("CARI_KOD");
    if (foreign)
        groups += QStringLiteral(",DOVIZ_TURU");
    if (projectTracking_ && ProjectGrouped())
        groups += QStringLiteral(",PROJE_KODU");
    if (options_.bySalesperson)
        groups += QStringLiteral(",PLASIYER_KODU");
    // The selected SUBE_KODU follows the same flag: grouped by branch, each row keeps its own;
    // otherwise every row gets the session's branch.
    if (byBranch)
        groups += QStringLiteral(",SUBE_KODU");
    // Both terms come from absolute values and cannot cancel, so the sum is above zero if either
    // is. A foreign group with local sum 0 and currency sum 60 is still written. With points, a
    // group without any balance is written for its F_YEDEK1 alone.
    QString test = YTLExpression(absolute, 0);
    if (foreign)
        test += QStringLiteral("+") + foreignSum;
    test += QStringLiteral(">0");
    if (options_.withPoints)
        test += QStringLiteral(" OR SUM(F_YEDEK1)>0");

    // The first arg call fills %1 to %9 and the second %10 to %13, so a new marker means
    // renumbering across both. VADE_TARIHI stays null when an average due date is wanted, and
    // WriteAverageDueDate fills it in afterwards.
    QString sql = QStringLiteral(R"(
        INSERT INTO %1 (CARI_KOD, TARIH, HKA, ACIKLAMA, HAREKET_TURU, BORC, ALACAK, VADE_TARIHI, DOVIZ_TUTAR,
                        DOVIZ_TURU, PROJE_KODU, PLASIYER_KODU, B_YEDEK1, SUBE_KODU, F_YEDEK1)
        SELECT CARI_KOD, %2, 'A', %3, 'A',
               CASE WHEN %4 > 0 THEN %5 ELSE 0 END,
               CASE WHEN %4 < 0 THEN %6 ELSE 0 END,
               %7, %8, %9, %10, %11, 1, %12, SUM(F_YEDEK1)
        FROM CAHAR
        WHERE %13)")
                      .arg(target_.KarsiSirket(QStringLiteral("TBLCAHAR")), DateText(options_.transferDate),
                           core::Trnk(core::MesajGetir(BalanceText)), balance, YTLExpression(balance, 0),
                           YTLExpression(absolute, 0),
                           options_.averageDueDate ? core::DBNullConstant() : DateText(options_.transferDate),
                           foreign ? foreignSum : QStringLiteral("0"),
                           foreign ? QStringLiteral("DOVIZ_TURU") : QStringLiteral("0"))
                      .arg(project, options_.bySalesperson ? QStringLiteral("PLASIYER_KODU") : core::DBNullConstant(),
                           byBranch ? QStringLiteral("SUBE_KODU") : QString::number(Session().Vorelk_Sube()), accounts);
    // The date and branch tests are joined with AND, so the accounts condition must not contain an
    // OR outside parentheses.
    if (lastDate)
        sql += QStringLiteral(" AND TARIH <= ") + DateText(*lastDate);
    sql += BranchCondition();
    sql += QStringLiteral(" GROUP BY ") + groups + QStringLiteral(" HAVING (") + test + QStringLiteral(")");
    ExecuteOnSource(sql);
}

void CustomerTransfer::WriteAverageDueDate(const Customer& customer)
{
    // A balance row stands for a single CARI_KOD, so both the balance and the aging leave
    // sub-accounts out.
    const bool withSubAccounts = false;
    const double balance = BalanceUpToBase(customer, withSubAccounts, true);
    if (balance == 0)
        return;
    AgingRequest request;
    request.code = customer.code;
    request.referenceDate = options_.baseDate;
    request.byDueDate = options_.byDueDate;
    request.currency = AgingCurrency(customer);
    request.companyCurrency = options_.currencyAging == 1;
    request.byProject = projectTracking_ && options_.projectBreakdown;
    request.bySalesperson = options_.salespersonEnabled && options_.bySalesperson;
    request.byCurrency = customer.foreign;
    request.withSubAccounts = withSubAccounts;
    if (request.byProject)
        request.projectFrom = request.projectTo = options_.projectCode.trimmed();
    request.branchOnly = branchAging_;
    // The side matching the sign of the balance is aged first, then the other: a balance of 250
    // gives 'B', then 'A'. The second pass is there because a single project, salesperson or
    // currency may stand on the opposite side from the customer's total.
    const QChar first = balance > 0 ? QLatin1Char('B') : QLatin1Char('A');
    const QChar second = first == QLatin1Char('B') ? QLatin1Char('A') : QLatin1Char('B');
    for (const QChar side : {first, second}) {
        request.side = side;
        std::vector<TYaslandirmaKalemi> items;
        std::vector<TYaslandirmaOzeti> summaries;
        CariYaslandir(request, items, &summaries);
        for (const auto& summary : summaries) {
            // Finds the balance rows again by the mark and by the keys the aging was split on. A
            // summary that matches no row is passed over.
            QString where =
                QStringLiteral(" WHERE CARI_KOD=") + core::Trnk(customer.code) + QStringLiteral(" AND B_YEDEK1=1");
            if (request.byProject)
                where += QStringLiteral(" AND ") + SameText(QStringLiteral("PROJE_KODU"), summary.ProjeKodu);
            if (request.bySalesperson)
                where += QStringLiteral(" AND ") + SameText(QStringLiteral("PLASIYER_KODU"), summary.PlasiyerKodu);
            if (customer.foreign)
                where += QStringLiteral(" AND DOVIZ_TURU=") + QString::number(summary.DovizTuru);
            const QString table = target_.KarsiSirket(QStringLiteral("TBLCAHAR"));
            data::TXQuery query;
            if (!query.RecSQL(QStringLiteral("SELECT CARI_KOD FROM ") + table + where))
                continue;
            // The average day counts from 1: OrtalamaGun 1 gives the transfer date itself, and 31
            // gives the date 30 days after it.
            ExecuteOnSource(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET VADE_TARIHI=") +
                            DateText(options_.transferDate.AddDays(summary.OrtalamaGun - 1)) + where);
        }
    }
}

void CustomerTransfer::CopyLaterMovements(const QString& accounts, const QString& joined, const QString& order)
{
    TYTLColumn amounts;
    amounts.AddYTLCol(QStringLiteral("BORC"), YTLExpression(QStringLiteral("BORC"), 0));
    amounts.AddYTLCol(QStringLiteral("ALACAK"), YTLExpression(QStringLiteral("ALACAK"), 0));
    // The key column is left out of both column lists, so copies do not bring the source's key
    // values along. The lists must name the same columns in the same order, because INSERT pairs
    // them by position.
    const QString exclude = QStringLiteral("INC_KEY_NUMBER");
    const QString sql =
        QStringLiteral("INSERT INTO ") + target_.KarsiSirket(QStringLiteral("TBLCAHAR")) + QStringLiteral(" (") +
        KolonListesi(QStringLiteral("CAHAR"), exclude, false) + QStringLiteral(") SELECT ") +
        KolonListesi(QStringLiteral("CAHAR"), exclude, false, QStringLiteral("B_YEDEK1=1"), &amounts) +
        QStringLiteral(" FROM CAHAR") + (joined.isEmpty() ? QString() : QStringLiteral(", ") + joined) +
        QStringLiteral(" WHERE ") + accounts + QStringLiteral(" AND TARIH > ") + DateText(options_.baseDate) +
        BranchCondition() + (order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order);
    ExecuteOnSource(sql);
}

void CustomerTransfer::CopyLaterMovementsOfAged()
{
    // A moved-from vector has no guaranteed content, so it is also cleared; a later Run then
    // starts with an empty list.
    const std::vector<QString> aged = std::move(aged_);
    aged_.clear();
    if (aged.empty())
        return;
    // Without work rows, each customer gets a statement of its own, and the loop keeps their
    // order.
    if (!WorkRows::Available()) {
        for (const QString& code : aged)
            CopyLaterMovements(QStringLiteral("(CARI_KOD = ") + core::Trnk(code) +
                               (options_.withSubAccounts ? SubAccountMovements(code) : QString()) +
                               QStringLiteral(")"));
        return;
    }
    data::TXQuery work;
    WorkRows codes(
        work, QStringLiteral("PALSO_YASLANAN"),
        {{QStringLiteral("KOD"), QStringLiteral("VARCHAR(15)")}, {QStringLiteral("SIRA"), QStringLiteral("INT")}});
    // SIRA numbers the customers from 1 in their aged order, and the ORDER BY below uses it to
    // insert the copies customer after customer.
    for (std::size_t i = 0; i < aged.size(); ++i)
        codes.Add({platform::Variant(aged[i]), platform::Variant(static_cast<long long>(i + 1))});
    codes.Flush();
    // A sub-account of two aged customers is copied with each, as customer by customer.
    const QString accounts =
        options_.withSubAccounts
            ? QStringLiteral("(CARI_KOD = A.KOD OR CARI_KOD IN (SELECT CALTKOD FROM CARIALTKOD"
                             " WHERE CARIALTKOD.CARI_KOD = A.KOD"
                             " AND CALTKOD IN (SELECT S.CARI_KOD FROM CAHAR S WHERE S.CARI_KOD = CALTKOD)"
                             " AND (TIP=1 OR TIP=2 OR TIP=4)))")
            : QStringLiteral("CARI_KOD = A.KOD");
    CopyLaterMovements(accounts, codes.Name() + QStringLiteral(" A"), QStringLiteral("A.SIRA, TARIH, INC_KEY_NUMBER"));
}

// Positive when BORC outweighs ALACAK: 900 against 650 gives 250. The base date itself is
// included.
double CustomerTransfer::BalanceUpToBase(const Customer& customer, bool withSubAccounts, bool branchCondition)
{
    data::TXQuery query;
    query.RecSQL(data::SQLWithNoLock(
        QStringLiteral("SELECT SUM(BORC - ALACAK) BAKIYE FROM CAHAR WHERE ") +
        AccountCondition(customer.code, withSubAccounts ? SubAccountMovements(customer.code) : QString()) +
        QStringLiteral(" AND TARIH <= ") + DateText(options_.baseDate) +
        (branchCondition ? BranchCondition() : QString())));
    return query.Eof() ? 0 : query.Fields(0).AsFloat();
}

QString CustomerTransfer::SubAccountMovements(const QString& code) const
{
    // Begins with OR, so it has to follow a CARI_KOD comparison inside parentheses, as in
    // AccountCondition.
    return QStringLiteral(" OR CARI_KOD IN (SELECT CALTKOD FROM CARIALTKOD WHERE CARI_KOD = ") + core::Trnk(code) +
           QStringLiteral(" AND CALTKOD IN (SELECT CARI_KOD FROM CAHAR WHERE CARI_KOD = CALTKOD) "
                          "AND (TIP=1 OR TIP=2 OR TIP=4))");
}

QString CustomerTransfer::BranchCondition() const
{
    // Either empty or starting with AND, so it can be appended to any finished WHERE clause. The
    // deletion, the balances and the copies all use it, which keeps a rerun within the same
    // branch.
    return branchAging_ ? QStringLiteral(" AND SUBE_KODU = ") + QString::number(Session().Vorelk_Sube()) : QString();
}

bool CustomerTransfer::OldRowsOnTransferDate() const
{
    // A disabled option still holds its state, so both flags are needed.
    return options_.oldRowsOptionEnabled && options_.oldRowsOnTransferDate;
}

bool CustomerTransfer::ProjectGrouped() const
{
    // When the breakdown option is not shown, projects are grouped whatever its state; when it is
    // shown, its state decides.
    return !options_.projectBreakdownShown || options_.projectBreakdown;
}

bool CustomerTransfer::CurrencyAgingInForce(const Customer& customer) const
{
    // The same test by which PathOf keeps a foreign 'K' account off the plain balance; the two
    // have to change together.
    return customer.foreign && options_.currencyAgingEnabled && options_.currencyAging > 0;
}

int CustomerTransfer::AgingCurrency(const Customer& customer) const
{
    switch (options_.currencyAging) {
    case 1: return Session().Firma_Dov_Tipi();
    case 2: return customer.currency;
    default: return 0;
    }
}

void CustomerTransfer::ExecuteOnSource(const QString& sql)
{
    // The query is not set up through TargetQAyarla, so plain names such as CAHAR mean the source
    // company, and target tables must be qualified with KarsiSirket. Exceptions pass through; of
    // the callers here, DeleteEarlierRun alone catches them.
    data::TXQuery query;
    query.Execute(sql);
}

} // namespace transfer
