// The run of the bank-account transfer, the deletion of an earlier run, the opening balances of ordinary
// accounts, the rate of the rate date and the check of the accounts at the end.
#include "transfer/accounts/bank_transfer.h"

#include "transfer/accounts/bank_loans.h"
#include "transfer/base/company_context.h"
#include "transfer/base/day_rate.h"
#include "transfer/base/redenomination.h"
#include "transfer/base/sql_fragments.h"

#include "core/bridges.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "data/query.h"
#include "erp/erp_session.h"
#include "platform/exceptions.h"
#include "platform/text_format.h"

#include <cmath>

namespace transfer {

using core::Message;
using core::Module;

namespace {

constexpr Message DeletingEarlierRun{Module::Palso, 451};
constexpr Message NoRateForAccount{Module::Palso, 890};
constexpr Message WritingHeader{Module::Palso, 583};
constexpr Message WritingBalance{Module::Palso, 584};
constexpr Message HeaderText{Module::Palso, 587};
constexpr Message BalanceText{Module::Palso, 588};
constexpr Message CheckingAccount{Module::Palso, 722};
// The bank module's decimal counts are read under its module and program numbers.
constexpr int BankModule = 12;
constexpr int BankProgram = 13;
// These are positions in the array that GetQJDVal fills: element 3 gives the decimals of local
// amounts, element 4 those of currency amounts.
constexpr std::size_t AmountKind = 3;
constexpr std::size_t ForeignAmountKind = 4;
// Accounts of these types are deposits and loans, carried movement by movement.
const QString DepositAndLoanTypes = QStringLiteral("1, 2, 8, 15, 16");
// The type whose currency balance is always valued at the rate date.
constexpr int RevaluedType = 7;

erp::TG_VClass& Session()
{
    auto* session = erp::CurrentGV();
    if (!session)
        throw platform::Exception(QStringLiteral("No ERP session is bound to this thread."));
    return *session;
}

QString Formatted(Message message, const QString& account)
{
    return platform::Format(core::MesajGetir(message), {account});
}

} // namespace

// target_ is kept as a reference, so the target company must outlive this object. Show tolerates
// an empty progress callback, but errors_ is called untested and has to be set.
BankTransfer::BankTransfer(const TargetCompany& target, BankTransferOptions options, Progress progress, ErrorLog errors)
    : target_(target), options_(std::move(options)), progress_(std::move(progress)), errors_(std::move(errors))
{
}

// The deposits and loans must come before the new year's records, which leave out what was already
// carried. The session is read outside the try, so a thread without one raises to the caller
// before anything is deleted.
void BankTransfer::Run()
{
    core::TQJDVal counts{};
    if (core::GetQJDVal(Session().Vorelk_User(), BankModule, BankProgram, counts)) {
        amountDecimals_ = counts[AmountKind];
        foreignDecimals_ = counts[ForeignAmountKind];
    }
    // The sets describe one run only; a second Run on the same object must not start with the
    // entries of the first.
    withoutRate_.clear();
    carriedMovements_.clear();
    carriedLogKeys_.clear();
    // A second set of balances beside the first would double every account.
    if (!DeleteEarlierRun())
        return;
    try {
        data::TXQuery query;
        // Counted before the first insert, so that only rows the target already holds decide on
        // renumbering. In SQL a null YEDEK3 compared with 1 is not true, hence the null
        // expression: without it such rows would go uncounted.
        query.RecSQL(QStringLiteral("SELECT COUNT(*) FROM ") + target_.KarsiSirket(QStringLiteral("TBLBNKLOGTRA")) +
                     QStringLiteral(" WHERE ") +
                     core::DBIsNullExpr(QStringLiteral("YEDEK3"), core::TFieldType::ftInteger) + QStringLiteral("<>1"));
        renumber_ = !query.Eof() && query.Fields(0).AsInteger() > 0;
        WriteOpeningBalances();
        TransferOpenDepositsAndLoans();
        if (options_.closeExchangeDifferences)
            CloseExchangeDifferences();
        CopyNewYearRecords();
        CheckAccounts();
    } catch (const platform::EAbort&) {
        throw;
    } catch (const platform::Exception& failure) {
        errors_(failure.Message());
    }
}

// Finds its rows by YEDEK3=1, the mark that WriteOpeningBalances sets. Returning false stops Run
// before it writes anything. Range limits the movements, so a run for codes 100 to 199 leaves the
// marked movements of account 300 in place.
bool BankTransfer::DeleteEarlierRun()
{
    Show(core::MesajGetir(DeletingEarlierRun));
    const QString log = target_.KarsiSirket(QStringLiteral("TBLBNKLOGTRA"));
    const QString movements = target_.KarsiSirket(QStringLiteral("TBLBNKHESTRA"));
    // The subquery texts keep %1 open for the column each DELETE needs. In the log text, 1=1 gives
    // the leading AND of Range something to follow; without bounds it makes the OR true for every
    // marked log row.
    const QString markedMovements = QStringLiteral("SELECT %1 FROM ") + movements +
                                    QStringLiteral(" TRA WHERE TRA.YEDEK3=1") + Range(QStringLiteral("TRA.VRNHESKODU"));
    // Every marked log row of the range, and those that belong to a marked movement of the range.
    const QString markedLog = QStringLiteral("SELECT %1 FROM ") + log +
                              QStringLiteral(" LOG WHERE LOG.YEDEK3=1 AND (LOG.ENTEGREFKEY IN (") +
                              markedMovements.arg(QStringLiteral("TRA.ENTEGREFKEY")) + QStringLiteral(") OR (1=1") +
                              Range(QStringLiteral("LOG.VRNHESKODU")) + QStringLiteral("))");
    const QString references = markedLog.arg(QStringLiteral("LOG.REFERANSNO"));
    try {
        // What hangs on the rows that go, and only that: rows that users entered in the target stay.
        Execute(QStringLiteral("DELETE FROM %1 WHERE HESACREFERANSNO IN (%2)")
                    .arg(target_.KarsiSirket(QStringLiteral("TBLBNKODEPLAN")), references));
        Execute(QStringLiteral("DELETE FROM %1 WHERE REFERANSNO IN (%2)")
                    .arg(target_.KarsiSirket(QStringLiteral("TBLBNKMSRF")), references));
        Execute(QStringLiteral("DELETE FROM %1 WHERE REFERANS_NO IN (%2)")
                    .arg(target_.KarsiSirket(QStringLiteral("TBLBNKISKONTOKREDI")), references));
        Execute(QStringLiteral("DELETE FROM %1 WHERE BNKHESTRAINCKEYNO IN (%2)")
                    .arg(target_.KarsiSirket(QStringLiteral("TBLBNKHESKSTDETAY")),
                         markedMovements.arg(QStringLiteral("TRA.INCKEYNO"))));
        // The log rows go after the tables found through their REFERANSNO and before the
        // movements, whose ENTEGREFKEY the subquery looks up. With the movements gone first,
        // marked log rows outside the code range would no longer be found.
        Execute(QStringLiteral("DELETE FROM %1 WHERE INCKEYNO IN (%2)")
                    .arg(log, markedLog.arg(QStringLiteral("LOG.INCKEYNO"))));
        Execute(QStringLiteral("DELETE FROM %1 WHERE YEDEK3=1").arg(movements) + Range(QStringLiteral("VRNHESKODU")));
        Execute(QStringLiteral("DELETE FROM %1 WHERE BA='D'").arg(log));
        return true;
    } catch (const platform::Exception& failure) {
        errors_(failure.Message());
        return false;
    }
}

// Sums the source movements per account, currency, branch and, with a breakdown, project, and
// writes each group as one unsigned amount with its side in BA. Each account also gets one row
// with zero amounts ahead of its first balance.
void BankTransfer::WriteOpeningBalances()
{
    const bool perProject = ProjectTracking() && options_.byProject;
    const QString base = Date(options_.baseDate);
    // B counts as plus, anything else as minus: 100 on B and 150 on A in currency 0 give a BAKIYE
    // of -50 and side A. Other currencies take the side from the currency sum; a sum of zero falls
    // to A. A movement counts by VADETARIH, or by TARIH where that is null, up to and including
    // the base date.
    const QString sql =
        QStringLiteral(R"(
        SELECT ETRA.SUBE_KODU, ETRA.VRNHESKODU, ESAB.HESAPTIPI, ETRA.DOVIZTIPI, %1
               SUM(CASE WHEN BA='B' THEN TUTAR ELSE (-1*TUTAR) END) AS BAKIYE,
               CASE WHEN ETRA.DOVIZTIPI=0
                    THEN CASE WHEN SUM(CASE WHEN BA='B' THEN TUTAR ELSE (-1*TUTAR) END)>0 THEN 'B' ELSE 'A' END
                    ELSE CASE WHEN SUM(CASE WHEN BA='B' THEN DOVIZTUTAR ELSE (-1*DOVIZTUTAR) END)>0 THEN 'B' ELSE 'A' END
               END AS BOAL,
               SUM(CASE WHEN BA='B' THEN DOVIZTUTAR ELSE (-1*DOVIZTUTAR) END) AS DOVBAKIYE
        FROM %2 ETRA, %3 ESAB
        WHERE ETRA.VRNHESKODU=ESAB.VRNHESKODU
          AND ESAB.HESAPTIPI NOT IN (%4)
          AND (((VADETARIH IS NOT NULL) AND (VADETARIH <= %5)) OR ((VADETARIH IS NULL) AND (TARIH <= %5))) %6
        GROUP BY ETRA.VRNHESKODU, ETRA.DOVIZTIPI, ESAB.HESAPTIPI, %7ETRA.SUBE_KODU
        ORDER BY ETRA.VRNHESKODU, ETRA.DOVIZTIPI, ESAB.HESAPTIPI, %7ETRA.SUBE_KODU)")
            .arg(perProject ? QStringLiteral("ETRA.PROJEKODU,") : QString(),
                 core::CrossDBTableName(AktifSirket(true), QStringLiteral("TBLBNKHESTRA")),
                 core::CrossDBTableName(AktifSirket(true), QStringLiteral("TBLBNKHESSABIT")), DepositAndLoanTypes, base,
                 Range(QStringLiteral("ESAB.VRNHESKODU")), perProject ? QStringLiteral("ETRA.PROJEKODU,") : QString());
    data::TXQuery rows;
    rows.SetSQL(sql);
    rows.Open();
    const QString table = target_.KarsiSirket(QStringLiteral("TBLBNKHESTRA"));
    const QString transfer = Date(options_.transferDate);
    QString previous;
    bool first = true;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const auto field = [&](const char* name) -> data::TXField& { return rows.FieldByName(QLatin1String(name)); };
        const QString account = field("VRNHESKODU").AsString();
        const QString branch = QString::number(field("SUBE_KODU").AsInteger());
        const int currency = static_cast<int>(field("DOVIZTIPI").AsInteger());
        // The project stays null unless the group has its own or, without a breakdown, a code was
        // typed. In a breakdown, a group without a project does not fall back to the typed code.
        QString project = core::DBNullConstant();
        if (perProject && !field("PROJEKODU").AsString().isEmpty())
            project = core::Trnk(field("PROJEKODU").AsString());
        else if (ProjectTracking() && !options_.byProject && !options_.projectCode.trimmed().isEmpty())
            project = core::Trnk(options_.projectCode.trimmed());
        // The query sorts by account first, so a change of code means a new account. The zero row
        // takes branch, currency and project from the account's first group. The flag covers a
        // first code that is empty and so equals the initial previous.
        if (first || account != previous) {
            Show(Formatted(WritingHeader, account));
            Execute(QStringLiteral(R"(
                INSERT INTO %1 (SUBE_KODU, VRNHESKODU, TUTAR, TARIH, BA, VADETARIH, DOVIZTIPI, DOVIZTUTAR, ACIKLAMA,
                                PROJEKODU, YEDEK3, HARTIPI, HARTURU, EFFEKTIFTARIH, FAIZORAN)
                VALUES (%2, %3, 0, %4, 'B', %4, %5, 0, %6, %7, 1, 1, 5, %4, 0))")
                        .arg(table, branch, core::Trnk(account), transfer, QString::number(currency),
                             core::Trnk(core::MesajGetir(HeaderText)), project));
        }
        first = false;
        previous = account;

        const double balance = field("BAKIYE").AsFloat();
        const double foreign = field("DOVBAKIYE").AsFloat();
        double local = std::abs(balance);
        // Under redenomination every currency balance is valued from the rate, otherwise only
        // RevaluedType. For the other types a currency sum of zero writes no local amount, even if
        // the source still shows one. The last case is therefore reached only with currency 0.
        if (currency != 0 && (RedenominationOn() || field("HESAPTIPI").AsInteger() == RevaluedType))
            local = LocalAmount(account, currency, foreign, balance);
        else if (currency != 0 && foreign == 0)
            local = 0;
        else if (RedenominationOn())
            local = std::abs(balance) / YTLBolen();
        Show(Formatted(WritingBalance, account));
        Execute(QStringLiteral(R"(
            INSERT INTO %1 (SUBE_KODU, VRNHESKODU, TUTAR, TARIH, EFFEKTIFTARIH, BA, VADETARIH, DOVIZTIPI, DOVIZTUTAR,
                            ACIKLAMA, PROJEKODU, YEDEK3)
            VALUES (%2, %3, %4, %5, %5, %6, %5, %7, %8, %9, %10, 1))")
                    .arg(table, branch, core::Trnk(account), core::DBFloatStr(RoundAmount(local)), transfer,
                         core::Trnk(field("BOAL").AsString()), QString::number(currency),
                         core::DBFloatStr(RoundForeign(std::abs(foreign))), core::Trnk(core::MesajGetir(BalanceText)))
                    .arg(project));
    }
}

// Multiplies the currency amount by the rate of one unit and drops the sign: at a rate of 0.25,
// -400 becomes 100. Under redenomination either result is also divided by YTLBolen.
double BankTransfer::LocalAmount(const QString& account, int currency, double foreign, double sourceLocal)
{
    const std::optional<double> rate = Kur_Bul(currency);
    if (!rate) {
        // Without a rate the source's local amount is kept rather than a local amount of nothing.
        errors_(Formatted(NoRateForAccount, account));
        withoutRate_.insert(account);
        return std::abs(sourceLocal) / (RedenominationOn() ? YTLBolen() : 1.0);
    }
    return std::abs(*rate * foreign) / (RedenominationOn() ? YTLBolen() : 1.0);
}

// Brings a rate quoted for several units down to one: 25 for 100 units gives 0.25. A unit of zero
// or less counts as no rate, which keeps it out of the division.
std::optional<double> BankTransfer::Kur_Bul(int currency)
{
    const auto day = VorelkDayRate(Date(options_.rateDate), currency, Session().Doviz_Cevrim());
    if (!day || day->unit <= 0)
        return std::nullopt;
    return day->rate / day->unit;
}

// Covers the target's accounts in the range, including those that got no row in this run. An
// exception from one check ends in Run's handler and leaves the accounts after it unchecked.
void BankTransfer::CheckAccounts()
{
    data::TXQuery accounts;
    accounts.SetSQL(QStringLiteral("SELECT VRNHESKODU FROM ") + target_.KarsiSirket(QStringLiteral("BNKHESSABIT")) +
                    QStringLiteral(" WHERE 1=1") + Range(QStringLiteral("VRNHESKODU")));
    accounts.Open();
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        const QString account = accounts.Fields(0).AsString();
        Show(Formatted(CheckingAccount, account));
        BnkHestraKontrol(account, target_.Name());
    }
}

// The text starts with AND, so it must follow an existing condition. Both bounds are inclusive,
// and a bound of blanks counts as empty.
QString BankTransfer::Range(const QString& column) const
{
    QString range;
    if (!options_.codeFrom.trimmed().isEmpty())
        range += QStringLiteral(" AND ") + column + QStringLiteral(">=") + core::Trnk(options_.codeFrom.trimmed());
    if (!options_.codeTo.trimmed().isEmpty())
        range += QStringLiteral(" AND ") + column + QStringLiteral("<=") + core::Trnk(options_.codeTo.trimmed());
    return range;
}

// Groups joined with AND exclude the same values as one long list: a, b, c in groups of two give
// NOT IN (a,b) AND NOT IN (c). The values go in unchanged, so callers pass finished SQL literals.
// An empty list gives an empty text and excludes nothing.
QString BankTransfer::NotIn(const QString& column, const QStringList& values)
{
    QString condition;
    for (qsizetype from = 0; from < values.size(); from += InListGroupSize)
        condition += QStringLiteral(" AND ") + column + QStringLiteral(" NOT IN (") +
                     values.mid(from, InListGroupSize).join(QLatin1Char(',')) + QStringLiteral(")");
    return condition;
}

QString BankTransfer::Date(platform::TDateTime date) const
{
    return core::Trnk(core::DBDateStr(date));
}

// The query that takes this text must use the aliases TRA and LOGTRA. It ties movement to log by
// ENTEGREFKEY and keeps log rows without a TERSREFERANSNO, whether that is null or empty.
QString BankTransfer::Unreversed() const
{
    return QStringLiteral(" AND TRA.ENTEGREFKEY=LOGTRA.ENTEGREFKEY AND ") +
           core::DBIsNullExpr(QStringLiteral("LOGTRA.TERSREFERANSNO"), core::TFieldType::ftString) +
           QStringLiteral("=") + core::DBValueStr(QString(), core::TFieldType::ftString, true);
}

bool BankTransfer::ProjectTracking() const
{
    return Session().Proje_Uygulamasi() == QLatin1Char('E');
}

double BankTransfer::RoundAmount(double value) const
{
    return core::Yuvarla(static_cast<std::uint8_t>(amountDecimals_), value);
}

double BankTransfer::RoundForeign(double value) const
{
    return core::Yuvarla(static_cast<std::uint8_t>(foreignDecimals_), value);
}

// Each statement gets its own query object, so the inserts do not disturb the result that
// WriteOpeningBalances is still reading.
void BankTransfer::Execute(const QString& sql)
{
    data::TXQuery query;
    query.Execute(sql);
}

void BankTransfer::Show(const QString& text) const
{
    if (progress_)
        progress_(text);
}

} // namespace transfer
