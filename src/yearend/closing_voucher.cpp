/*
 * Closes open account balances by writing a voucher for each branch, with lines that book a
 * balance on its opposite side. Run checks the user's rights, and RunBranch then picks the voucher
 * number, opens a transaction and sums either the single movements (MovementPath) or the stored
 * month totals (BalancePath), depending on the options. Both paths first let WriteLines insert the
 * whole set on SQL Server and fall back to a loop over WriteLine and the stored procedures when it
 * returns no value. The Voucher passed along carries the number, the counters sira and aySira and
 * the header flag. The two routes state the same side, split and skip rules twice, once in SQL and
 * once in C++, so a change to one belongs in the other too.
 */
#include "yearend/closing_voucher.h"

#include "core/localization.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/text_helpers.h"
#include "data/query.h"
#include "data/query_text.h"
#include "data/stored_procedure.h"
#include "data/transactions.h"
#include "erp/data_shortcuts.h"
#include "erp/erp_session.h"
#include "erp/rights.h"
#include "ledger/voucher_helpers.h"
#include "platform/text_format.h"
#include "transfer/base/run_protocol.h"
#include "transfer/base/sql_fragments.h"

#include <cmath>

namespace yearend {

using core::Message;
using core::Module;

namespace {

// Some of these texts are fetched by number alone through AktifMesajGetir, the others with their
// module through MesajGetir.
constexpr Message ClosingVoucherFor{Module::Palso, 235};
constexpr Message DatedLabel{Module::Palso, 236};
constexpr Message AccountLabel{Module::Palso, 237};
constexpr Message AccountFailed{Module::Palso, 238};
constexpr Message LineFailed{Module::Palso, 561};
constexpr Message HeaderDescription{Module::Palso, 562};
constexpr Message HeaderFailed{Module::Palso, 563};
constexpr Message InflationPassInfo{Module::Palso, 564};
constexpr Message BranchFailed{Module::Palso, 565};
constexpr Message MovementAccount{Module::Palso, 566};
constexpr Message LineDescription{Module::Palso, 567};

// The closing voucher's kind and the version mark of its header.
const QString ClosingKind = QStringLiteral("K");
const QString HeaderVersion = QStringLiteral("VrnWin Ver:1.0");
// Differences of month totals are measured to six decimals, so that a settled account gives no line.
constexpr int DifferenceDecimals = 6;
constexpr int Months = 12;
// Where a refused set of lines is undone to, inside the branch's transaction.
const QString LinesSavepoint = QStringLiteral("KAPANISSATIRLARI");

const QString CrLf = QStringLiteral("\r\n");

// Debit less credit of a column, null-safe.
QString Balance(const QString& column)
{
    // A row whose ba is anything but '1', null included, counts as credit. Debits of 700 and
    // credits of 450 give 250. The minus sign is put straight before the text, so the argument has
    // to be a plain column: of a sum such as a+b only the first term would be negated.
    return core::DBIsNullExpr(QStringLiteral("sum(case when ba='1' then ") + column + QStringLiteral(" else -") +
                                  column + QStringLiteral(" end)"),
                              core::TFieldType::ftFloat);
}

// Procedure arguments travel as text whose first character tells the kind: "#" for numbers here
// and in Int, "$" for strings in Text. An empty string is therefore passed as a lone "$".
QString Number(double value)
{
    return QStringLiteral("#") + core::DBFloatStr(value);
}

QString Text(const QString& value)
{
    return QStringLiteral("$") + value;
}

QString Int(int value)
{
    return QStringLiteral("#") + QString::number(value);
}

// One call of the run's procedure component; a blank after the name keeps it apart from a first argument that is
// a number.
void RunProcedure(data::TZQKCall& call, const QString& name, const QStringList& arguments)
{
    // One component serves the header, line and extension procedures in turn, so the name is set
    // anew on each call. Arguments go by position, and their order in the callers' lists has to
    // match the procedure's parameters.
    call.StoredProcName = name + QLatin1Char(' ');
    for (int i = 0; i < arguments.size(); ++i)
        call.SetParams(i, arguments[i]);
    call.Run();
}

// The side that closes a balance given as debit less credit. A debit balance of 250 returns "2", a
// credit line, and a credit balance of -250 returns "1", a debit line. Zero also returns "1",
// which matters for groups that are open only in foreign currency.
QString SideOf(double amount)
{
    return amount <= 0 ? QStringLiteral("1") : QStringLiteral("2");
}

} // namespace

ClosingVoucher::ClosingVoucher(ClosingOptions options, transfer::Progress progress, transfer::ErrorLog hataYaz)
    : options_(std::move(options)), progress_(std::move(progress)), hataYaz_(std::move(hataYaz))
{
    // A BASAY of 0 counts as January. Without a parameter record fiscalStart_ keeps the value it
    // was declared with.
    if (auto* parameters = erp::GetCachedPrmQuery(data::PRM_MUHASEBE, nullptr, false, -1)) {
        const int first = static_cast<int>(parameters->FieldByName(QStringLiteral("BASAY")).AsInteger());
        fiscalStart_ = ledger::DBAyKodu(first == 0 ? 1 : first);
    }
}

ClosingVoucher::~ClosingVoucher() = default;

void ClosingVoucher::Run()
{
    // Made before any branch runs, because WriteHeader, WriteLine and WriteExtension dereference
    // it without a check.
    insertQuery_ = std::make_unique<data::TZQKCall>();
    // The right is checked for the closing date once for the whole run, ahead of the first
    // branch's queries.
    if (!erp::HakKontrol(-1, -1, 0, options_.kapTar, true, false, {}))
        transfer::GeriCik();
    // An empty list means the session's own branch, or branch 0 when there is no session.
    if (options_.branches.empty()) {
        const auto* session = erp::CurrentGV();
        RunBranch(session ? session->Vorelk_Sube() : 0);
        return;
    }
    // RunBranch catches the platform exceptions raised inside its transaction, so a branch that is
    // rolled back there does not keep the following ones from being closed.
    for (const int branch : options_.branches)
        RunBranch(branch);
}

QString ClosingVoucher::RestrictionLine() const
{
    // In parentheses, so that an "or" of the restriction cannot escape the other conditions.
    return options_.restriction.trimmed().isEmpty()
               ? QString()
               : QStringLiteral(" AND (") + options_.restriction + QLatin1Char(')');
}

// Numbers and writes the voucher of one branch. Everything between BeginTransac and CommitTransac
// stands or falls together, except for the failures that WriteHeader, WriteLine and WriteExtension
// catch and log themselves: those do not reach the handler here, and the rest of the voucher is
// still committed.
void ClosingVoucher::RunBranch(int branch)
{
    // A fresh voucher for each branch, so the line counters and the header flag start over.
    Voucher voucher;
    voucher.branch = branch;
    // Two digits with a leading zero, March being "03". The same text goes into the SQL conditions
    // as a bare number and into the procedure arguments behind "#".
    voucher.month = core::KarakterDoldur(QString::number(core::LocalizationConvert::DateToDBMonth(options_.kapTar)), 2,
                                         QLatin1Char('0'));
    const QString branchText = QString::number(branch);

    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT MAX(MAS_FISNO) FROM MUHMAS WHERE AY_KODU = ") + voucher.month +
                 QStringLiteral(" AND SUBE_KODU = ") + branchText);
    // MAX over no rows still returns one row holding null, so both the end of the query and null
    // are tested. A month without vouchers then counts on from "0".
    const QString highest = query.Eof() || query.Fields(0).IsNull() ? QString() : query.Fields(0).AsString();
    ledger::FisNoArttir(highest.isEmpty() ? QStringLiteral("0") : highest, 1, voucher.fisNo);
    // The first five characters give way to the branch number: for branch 12, a number
    // 000000000000007 becomes 000120000000007. Only the characters from the sixth on come from the
    // increment.
    voucher.fisNo = core::KarakterDoldur(branchText, 5, QLatin1Char('0')) + voucher.fisNo.mid(5);
    // A month's numbers are one series for all branches, and vouchers numbered without the branch in front (as
    // entered by hand or brought from elsewhere) may already hold the number made so: the voucher then takes the
    // next number of its series that no voucher of the month holds.
    query.RecSQL(core::Sql(R"(
        SELECT MAX(FISNO) FROM (
            SELECT MAS_FISNO AS FISNO FROM MUHMAS WHERE AY_KODU = {month} AND MAS_FISNO >= {number}
                AND MAS_FISNO LIKE {series}
            UNION ALL
            SELECT FISNO FROM MUHFIS WHERE AY_KODU = {month} AND FISNO >= {number} AND FISNO LIKE {series}) TAKEN)",
                           {{"month", voucher.month},
                            {"number", core::Trnk(voucher.fisNo)},
                            {"series", core::Trnk(voucher.fisNo.left(5) + QLatin1Char('%'))}}));
    // An empty result means that neither a header nor a line holds this number or a higher one of
    // the series, and the number stays. Otherwise the voucher goes one past the highest found,
    // even if the first candidate itself was free. Lines are searched as well as headers, so a
    // number used by lines alone also counts as taken.
    if (const QString taken = query.Eof() ? QString() : query.Fields(0).AsString().trimmed(); !taken.isEmpty())
        ledger::FisNoArttir(taken, 1, voucher.fisNo);

    query.RecSQL(data::SQLWithNoLock(QStringLiteral("SELECT MAX(AYSIRA) FROM MUHFISEK ") +
                                     QStringLiteral(" WHERE MUHAY_KODU=") + voucher.month +
                                     QStringLiteral(" AND SUBE_KODU = ") + branchText));
    // The running number of lines within the month and branch, which goes on across vouchers: a
    // highest value of 100 makes the first line here 101, and an empty month starts at 1.
    voucher.aySira = query.Eof() || query.Fields(0).IsNull() ? 1 : static_cast<int>(query.Fields(0).AsInteger()) + 1;

    if (progress_)
        progress_(core::AktifMesajGetir(ClosingVoucherFor.number) + core::AktifMesajGetir(DatedLabel.number) +
                  core::LocalizationConvert::DateToLocalStr(options_.kapTar));

    data::TXQuery muhamas;
    transfer::OpenTransacQuery(muhamas);
    // WriteLines depends on this transaction, since SQL Server accepts SAVE TRANSACTION only
    // inside an open one.
    data::BeginTransac(muhamas.Connection());
    try {
        // The month totals are read by account alone, so a split by project, currency or
        // reference, and the inflation balances, have to come from the single movements.
        if (options_.proje || options_.doviz || options_.enflasyon || options_.referans)
            MovementPath(voucher);
        else
            BalancePath(voucher);
        data::CommitTransac(muhamas.Connection());
    } catch (const platform::Exception& error) {
        data::RollbackTransac(muhamas.Connection());
        hataYaz_(core::MesajGetir(BranchFailed) + CrLf + error.Message());
    }
}

// Sums the movements by account and by the dimensions chosen in the options, and closes each
// group. The set-based write is tried first; the query and loop below repeat its rules row by row.
void ClosingVoucher::MovementPath(Voucher& voucher)
{
    // The same list goes into SELECT, GROUP BY and ORDER BY. Its order of project, currency type
    // and reference is the order in which the loop reads the columns, so the two have to change
    // together.
    QString extra;
    if (options_.proje)
        extra += QLatin1Char(',') + core::DBIsNullExpr(QStringLiteral("Proje_Kodu"), core::TFieldType::ftString);
    if (options_.doviz || options_.enflasyon)
        extra += QLatin1Char(',') + core::DBIsNullExpr(QStringLiteral("Doviztip"), core::TFieldType::ftInteger);
    if (options_.referans)
        extra += QLatin1Char(',') + core::DBIsNullExpr(QStringLiteral("Ref_Kod"), core::TFieldType::ftString);
    const auto* session = erp::CurrentGV();
    const bool perBranch = session && session->SubeliMuhasebe();
    // Without per-branch accounting the movements of all branches are summed, while the voucher is
    // still written under voucher.branch.
    const QString branchLine =
        perBranch ? QStringLiteral("\nAND MUHFIS.SUBE_KODU = ") + QString::number(voucher.branch) : QString();
    const QString where = RestrictionLine() + branchLine;
    // The two set-based passes fall back separately: if the main lines went in and only the
    // inflation set fails, just InflationPass runs row by row. Starting the whole path again would
    // write the main lines twice.
    if (WriteMovementLines(voucher, where, false)) {
        if (options_.enflasyon && !WriteMovementLines(voucher, where, true))
            InflationPass(voucher, extra);
        return;
    }

    // The condition 1=1 gives the optional parts, which begin with AND, something to follow.
    // Result columns 0 to 3 are the amount, quantity, foreign-currency and company-currency
    // balances, 4 is the account, and the chosen dimensions start at 5.
    QString sql = QStringLiteral("select ") + Balance(QStringLiteral("tutar")) + QStringLiteral(",\n") +
                  Balance(QStringLiteral("miktar")) + QStringLiteral(",\n") + Balance(QStringLiteral("doviztut")) +
                  QStringLiteral(",\n") + Balance(QStringLiteral("firmadovtut")) + QStringLiteral(",\n Hes_Kod") +
                  extra + QStringLiteral(",HS_ADI From muhfis, MUPLAN\nWHERE 1=1") + RestrictionLine() + branchLine +
                  QStringLiteral("\nAND MUHFIS.HES_KOD = MUPLAN.HESAP_KODU\nGroup By Hes_Kod") + extra +
                  QStringLiteral(", HS_ADI\nHaving (") + Balance(QStringLiteral("tutar")) + QStringLiteral(" <> 0)");
    // A group whose local amount is settled can still be open in foreign currency, and it then
    // needs a line too.
    if (options_.doviz || options_.enflasyon)
        sql += QStringLiteral(" or (") + Balance(QStringLiteral("doviztut")) + QStringLiteral(" <> 0)");
    sql += QStringLiteral("\nOrder By Hes_Kod") + extra + QStringLiteral(",HS_ADI");

    data::TXQuery rows;
    rows.RecSQL(sql);
    const int firmaDovTipi = session ? session->Firma_Dov_Tipi() : 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // The first column of the chosen dimensions. It moves on only for those the options ask
        // for, in step with the list built above.
        int column = 5;
        Line line;
        line.hesKod = rows.Fields(4).AsString();
        if (progress_)
            progress_(core::MesajGetir(MovementAccount) + line.hesKod);
        HeaderIfFirst(voucher);
        if (options_.proje)
            line.projeKodu = rows.Fields(column++).AsString();
        if (options_.doviz || options_.enflasyon)
            line.dovizTip = static_cast<int>(rows.Fields(column++).AsInteger());
        if (options_.referans)
            line.referans = rows.Fields(column++).AsString();
        const double amount = rows.Fields(0).AsFloat();
        const double companyAmount = rows.Fields(3).AsFloat();
        if (options_.doviz) {
            line.firmaDovTip = firmaDovTipi;
            line.firmaDovTut = std::fabs(companyAmount);
        }
        line.ba = SideOf(amount);
        line.tutar = std::fabs(amount);
        line.miktar = std::fabs(rows.Fields(1).AsFloat());
        line.dovizTut = std::fabs(rows.Fields(2).AsFloat());
        // One line has a single side, so balances of opposite sign cannot share it. With an amount
        // of 100 and a company-currency balance of -5, the first line carries 100 on side "2"
        // without the 5, and the second carries only the 5 on side "1". A zero on either hand is
        // no conflict and needs no split.
        const bool split = options_.doviz && ((amount > 0 && companyAmount < 0) || (amount < 0 && companyAmount > 0));
        if (split)
            line.firmaDovTut = 0;
        WriteLine(voucher, line);
        // The second line keeps the account, project and reference. Its local and foreign amounts
        // are zero, so WriteLine books it only when fdTutar is set.
        if (split) {
            Line second = line;
            second.tutar = 0;
            second.miktar = 0;
            second.dovizTut = 0;
            second.dovizTip = 0;
            second.firmaDovTut = std::fabs(companyAmount);
            second.ba = SideOf(companyAmount);
            WriteLine(voucher, second);
        }
    }
    if (options_.enflasyon)
        InflationPass(voucher, extra);
}

// Closes the company-currency balances row by row. It has to follow the main lines, because it
// reads MUHFIS with those lines in it and books only what they left open. The groups are split by
// all chosen dimensions, but of these only the project is written on the line.
void ClosingVoucher::InflationPass(Voucher& voucher, const QString& extra)
{
    if (progress_)
        progress_(core::MesajGetir(InflationPassInfo));
    const auto* session = erp::CurrentGV();
    const bool perBranch = session && session->SubeliMuhasebe();
    const QString sql =
        QStringLiteral("select ") + Balance(QStringLiteral("firmadovtut")) + QStringLiteral(",\nHes_Kod") + extra +
        QStringLiteral(",HS_ADI From muhfis, MUPLAN\nWHERE 1=1") +
        (perBranch ? QStringLiteral("\nAND MUHFIS.SUBE_KODU = ") + QString::number(voucher.branch) : QString()) +
        QStringLiteral("\nAND MUHFIS.HES_KOD = MUPLAN.HESAP_KODU") + RestrictionLine() +
        QStringLiteral("\nGroup By Hes_Kod") + extra + QStringLiteral(",HS_ADI\nHaving ") +
        Balance(QStringLiteral("firmadovtut")) + QStringLiteral(" <> 0\nOrder By Hes_Kod") + extra +
        QStringLiteral(",HS_ADI");
    data::TXQuery rows;
    rows.RecSQL(sql);
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // The header is written even if WriteLine then drops the row, which it does here without
        // fdTutar because only firmaDovTut is filled.
        HeaderIfFirst(voucher);
        Line line;
        line.hesKod = rows.Fields(1).AsString();
        const double companyAmount = rows.Fields(0).AsFloat();
        line.firmaDovTut = std::fabs(companyAmount);
        line.firmaDovTip = session ? session->Firma_Dov_Tipi() : 0;
        // Column 2 is the project because it comes first among the chosen dimensions, right after
        // the balance and the account.
        if (options_.proje)
            line.projeKodu = rows.Fields(2).AsString();
        line.ba = SideOf(companyAmount);
        WriteLine(voucher, line);
    }
}

// Closes accounts from the month totals, using the per-branch source or the one without a branch
// condition according to the accounting mode. MUPLAN is joined only for a restriction.
void ClosingVoucher::BalancePath(Voucher& voucher)
{
    const auto* session = erp::CurrentGV();
    const bool perBranch = session && session->SubeliMuhasebe();
    const bool restricted = !options_.restriction.trimmed().isEmpty();
    QString from = perBranch ? QStringLiteral("MUPLANSUBEOTR MP") : QStringLiteral("MUPLANSUBETOPLAM MP");
    if (restricted)
        from += QStringLiteral(",MUPLAN ");
    QString where = QStringLiteral("MP.AGM = ") + core::Trnk(QStringLiteral("M"));
    if (restricted)
        where += RestrictionLine() + QStringLiteral(" AND MUPLAN.HESAP_KODU = MP.HESAP_KODU");
    if (perBranch)
        where += QStringLiteral(" and MP.SUBE_KODU=") + QString::number(voucher.branch);

    // The months of the fiscal year up to the closing month, across the turn of the year when it starts later.
    std::vector<int> months;
    const int last = voucher.month.toInt();
    // With a fiscal year starting in July (7) and a closing month of 3, the list is 7 to 12 and
    // then 1 to 3, nine months. With a start of 1 it is simply 1 to 3. A closing month equal to
    // the start gives that one month.
    if (last < fiscalStart_) {
        for (int m = fiscalStart_; m <= Months; ++m)
            months.push_back(m);
        for (int m = 1; m <= last; ++m)
            months.push_back(m);
    } else {
        for (int m = fiscalStart_; m <= last; ++m)
            months.push_back(m);
    }

    if (WriteBalanceLines(voucher, from, where, months))
        return;
    data::TXQuery rows;
    // All columns are selected because the month columns are addressed by name with the month
    // number appended, for example ALAY_TUT3. If MUPLAN is joined, both HESAP_KODU columns hold
    // the same value through the join condition.
    rows.RecSQL(QStringLiteral("SELECT * FROM ") + from + QStringLiteral(" WHERE ") + where +
                QStringLiteral(" Order By MP.Hesap_Kodu"));
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const QString account = rows.FieldByName(QStringLiteral("HESAP_KODU")).AsString();
        if (progress_)
            progress_(core::AktifMesajGetir(AccountLabel.number) + account);
        // An error in one account is logged with its code, and the loop goes on with the next.
        try {
            double debit = 0, credit = 0, debitQuantity = 0, creditQuantity = 0;
            for (const int m : months) {
                const QString n = QString::number(m);
                credit += rows.FieldByName(QStringLiteral("ALAY_TUT") + n).AsFloat();
                debit += rows.FieldByName(QStringLiteral("BOAY_TUT") + n).AsFloat();
                creditQuantity += rows.FieldByName(QStringLiteral("ALAY_MIK") + n).AsFloat();
                debitQuantity += rows.FieldByName(QStringLiteral("BOAY_MIK") + n).AsFloat();
            }
            // Adding up to twelve doubles can leave a tiny residue, such as 0.1 + 0.2 - 0.3, which
            // would otherwise pass as an open balance. The amount alone decides: an account with a
            // settled amount but a remaining quantity gives no line.
            const double difference = core::Yuvarla(DifferenceDecimals, credit - debit);
            if (difference == 0)
                continue;
            HeaderIfFirst(voucher);
            Line line;
            line.hesKod = account;
            // The difference here is credit less debit, the reverse of Balance, so the test is
            // reversed against SideOf as well. Credits of 800 and debits of 500 give 300 and a
            // debit line "1" of 300.
            line.ba = difference > 0 ? QStringLiteral("1") : QStringLiteral("2");
            line.tutar = std::fabs(difference);
            line.miktar = std::fabs(core::Yuvarla(DifferenceDecimals, creditQuantity - debitQuantity));
            WriteLine(voucher, line);
        } catch (const platform::Exception& error) {
            hataYaz_(core::AktifMesajGetir(AccountLabel.number) + account +
                     core::AktifMesajGetir(AccountFailed.number) + CrLf + error.Message());
        }
    }
}

// The SQL counterpart of the loop in BalancePath. It returns false when the caller has to write
// the lines one by one, and true when the set was handled, even if no account was open.
bool ClosingVoucher::WriteBalanceLines(Voucher& voucher, const QString& from, const QString& where,
                                       const std::vector<int>& months)
{
    QStringList credit, debit, creditQuantity, debitQuantity;
    // The months become sums of columns, so that months 1 and 2 give MP.ALAY_TUT1+MP.ALAY_TUT2.
    // The parentheses in the statement are needed because the debit sum is subtracted as a whole.
    for (const int m : months) {
        const QString n = QString::number(m);
        credit << QStringLiteral("MP.ALAY_TUT") + n;
        debit << QStringLiteral("MP.BOAY_TUT") + n;
        creditQuantity << QStringLiteral("MP.ALAY_MIK") + n;
        debitQuantity << QStringLiteral("MP.BOAY_MIK") + n;
    }
    // Credit less debit, to six decimals: a settled account gives no line.
    const QString lines = core::Sql(R"(
        SELECT B.HESAP_KODU HES_KOD, CASE WHEN B.FARK > 0 THEN '1' ELSE '2' END BA, ABS(B.FARK) TUTAR,
               ABS(B.MIKTAR) MIKTAR, 0 DOVIZTIP, 0 DOVIZTUT, 0 FIRMADOVTIP, 0 FIRMADOVTUT, '' REF_KOD, '' PROJE_KODU
        FROM (SELECT MP.HESAP_KODU, ROUND(({credit}) - ({debit}), {decimals}) FARK,
                     ROUND(({creditQuantity}) - ({debitQuantity}), {decimals}) MIKTAR
              FROM {from}
              WHERE {where}) B
        WHERE B.FARK <> 0)",
                                    {{"credit", credit.join(QLatin1Char('+'))},
                                     {"debit", debit.join(QLatin1Char('+'))},
                                     {"creditQuantity", creditQuantity.join(QLatin1Char('+'))},
                                     {"debitQuantity", debitQuantity.join(QLatin1Char('+'))},
                                     {"decimals", QString::number(DifferenceDecimals)},
                                     {"from", from},
                                     {"where", where}});
    const auto written = WriteLines(voucher, lines, QStringLiteral("L.HES_KOD"));
    if (!written)
        return false;
    // The header follows its lines here, since only the insert tells whether there are any; the
    // row-by-row route writes it ahead of the first line. Both lie in the same transaction.
    if (*written > 0)
        HeaderIfFirst(voucher);
    return true;
}

// Builds one SELECT for the main lines or for the inflation pass and hands it to WriteLines. It
// returns false when the caller has to take the row-by-row route, and true otherwise, also when
// nothing was open.
bool ClosingVoucher::WriteMovementLines(Voucher& voucher, const QString& where, bool inflation)
{
    const auto* session = erp::CurrentGV();
    const QString companyCurrency = QString::number(session ? session->Firma_Dov_Tipi() : 0);
    const bool withCurrency = options_.doviz || options_.enflasyon;
    // The groups the options ask for, in the order the lines are numbered by; S1, S2 ... name them for sorting.
    QStringList grouping{QStringLiteral("MUHFIS.HES_KOD")};
    QStringList named{QStringLiteral("MUHFIS.HES_KOD")};
    // Adds a wanted dimension to the grouping and returns how the outer query names it, for
    // example G.PROJE_KODU. An unwanted one leaves the grouping alone and returns its empty
    // literal, so the line still has a value in that column.
    const auto group = [&](bool wanted, const char* column, const char* empty) {
        if (!wanted)
            return QString::fromLatin1(empty);
        const QString expression =
            QStringLiteral("ISNULL(MUHFIS.%1, %2)").arg(QLatin1String(column), QLatin1String(empty));
        grouping << expression;
        named << expression + QLatin1Char(' ') + QLatin1String(column);
        return QStringLiteral("G.") + QLatin1String(column);
    };
    const QString project = group(options_.proje, "PROJE_KODU", "''");
    const QString currency = group(withCurrency, "DOVIZTIP", "0");
    const QString reference = group(options_.referans, "REF_KOD", "''");
    grouping << QStringLiteral("MUPLAN.HS_ADI");
    named << QStringLiteral("MUPLAN.HS_ADI");
    QStringList sorting, lineOrder;
    for (int i = 0; i < named.size(); ++i) {
        // Takes the bare column name from an entry: the part after the last blank, then after the
        // last dot. Both MUHFIS.HES_KOD and ISNULL(MUHFIS.PROJE_KODU, '') PROJE_KODU are reduced
        // this way, to HES_KOD and PROJE_KODU.
        const QString name = named[i].section(QLatin1Char(' '), -1).section(QLatin1Char('.'), -1);
        sorting << QStringLiteral("G.%1 S%2").arg(name).arg(i + 1);
        lineOrder << QStringLiteral("L.S%1").arg(i + 1);
    }
    // Comes last, so that the second line of a split group is numbered directly after the first.
    lineOrder << QStringLiteral("L.PART");
    // Debit less credit of every group, read as the lines stand: the inflation pass comes after the first lines
    // and closes what they left of the company-currency balances.
    const QString balances = core::Sql(R"(
        SELECT {named},
               SUM(CASE WHEN MUHFIS.BA = '1' THEN MUHFIS.TUTAR ELSE -MUHFIS.TUTAR END) TUTAR,
               SUM(CASE WHEN MUHFIS.BA = '1' THEN MUHFIS.MIKTAR ELSE -MUHFIS.MIKTAR END) MIKTAR,
               SUM(CASE WHEN MUHFIS.BA = '1' THEN MUHFIS.DOVIZTUT ELSE -MUHFIS.DOVIZTUT END) DOVIZTUT,
               SUM(CASE WHEN MUHFIS.BA = '1' THEN MUHFIS.FIRMADOVTUT ELSE -MUHFIS.FIRMADOVTUT END) FIRMADOVTUT
        FROM MUHFIS, MUPLAN
        WHERE MUHFIS.HES_KOD = MUPLAN.HESAP_KODU{where}
        GROUP BY {grouping})",
                                       {{"named", named.join(QStringLiteral(", "))},
                                        {"where", where},
                                        {"grouping", grouping.join(QStringLiteral(", "))}});
    QString lines;
    if (inflation) {
        // A line of each company-currency balance, booked only where such lines are (fdTutar).
        lines = core::Sql(R"(
            SELECT {sorting}, 1 PART, G.HES_KOD, CASE WHEN G.FIRMADOVTUT <= 0 THEN '1' ELSE '2' END BA, 0 TUTAR,
                   0 MIKTAR, 0 DOVIZTIP, 0 DOVIZTUT, {companyCurrency} FIRMADOVTIP, ABS(G.FIRMADOVTUT) FIRMADOVTUT,
                   '' REF_KOD, {project} PROJE_KODU
            FROM ({balances}) G
            WHERE G.FIRMADOVTUT <> 0)",
                          {{"sorting", sorting.join(QStringLiteral(", "))},
                           {"companyCurrency", companyCurrency},
                           {"project", project},
                           {"balances", balances}});
    } else {
        // Each group's line; where the company-currency balance lies on the other side, the line goes without it
        // and a second line carries it alone.
        const QString otherSide =
            QStringLiteral("((G.TUTAR > 0 AND G.FIRMADOVTUT < 0) OR (G.TUTAR < 0 AND G.FIRMADOVTUT > 0))");
        // The side test matches SideOf, and the zero amount of a group open only in foreign
        // currency gives '1' in both. The columns have to carry the names that WriteLines reads
        // from L.
        lines = core::Sql(R"(
            SELECT {sorting}, 1 PART, G.HES_KOD, CASE WHEN G.TUTAR <= 0 THEN '1' ELSE '2' END BA,
                   ABS(G.TUTAR) TUTAR, ABS(G.MIKTAR) MIKTAR, {currency} DOVIZTIP, ABS(G.DOVIZTUT) DOVIZTUT,
                   {firmaDovTip} FIRMADOVTIP, {firmaDovTut} FIRMADOVTUT, {reference} REF_KOD, {project} PROJE_KODU
            FROM ({balances}) G
            WHERE G.TUTAR <> 0{currencyBalance})",
                          {{"sorting", sorting.join(QStringLiteral(", "))},
                           {"currency", currency},
                           {"firmaDovTip", options_.doviz ? companyCurrency : QStringLiteral("0")},
                           {"firmaDovTut", options_.doviz ? QStringLiteral("CASE WHEN ") + otherSide +
                                                                QStringLiteral(" THEN 0 ELSE ABS(G.FIRMADOVTUT) END")
                                                          : QStringLiteral("0")},
                           {"reference", reference},
                           {"project", project},
                           {"balances", balances},
                           {"currencyBalance", withCurrency ? QStringLiteral(" OR G.DOVIZTUT <> 0") : QString()}});
        // The second lines of split groups. In a UNION ALL the column names come from the first
        // SELECT, so these values need none, but their order and number have to match it.
        if (options_.doviz)
            lines += core::Sql(R"(
            UNION ALL
            SELECT {sorting}, 2, G.HES_KOD, CASE WHEN G.FIRMADOVTUT <= 0 THEN '1' ELSE '2' END, 0, 0, 0, 0,
                   {companyCurrency}, ABS(G.FIRMADOVTUT), {reference}, {project}
            FROM ({balances}) G
            WHERE {otherSide})",
                               {{"sorting", sorting.join(QStringLiteral(", "))},
                                {"companyCurrency", companyCurrency},
                                {"reference", reference},
                                {"project", project},
                                {"balances", balances},
                                {"otherSide", otherSide}});
    }
    if (inflation && progress_)
        progress_(core::MesajGetir(InflationPassInfo));
    const auto written = WriteLines(voucher, lines, lineOrder.join(QStringLiteral(", ")));
    if (!written)
        return false;
    // Every group gives a line, but an inflation balance alone (without fdTutar) still gives the voucher its header.
    bool header = *written > 0;
    if (!header && inflation) {
        data::TXQuery count;
        // Counts the open company-currency groups that the insert left out, in keeping with
        // InflationPass, which writes the header before WriteLine can drop a row.
        count.RecSQL(QStringLiteral("SELECT COUNT(*) FROM (") + balances +
                     QStringLiteral(") G WHERE G.FIRMADOVTUT <> 0"));
        header = count.Fields(0).AsInteger() > 0;
    }
    if (header)
        HeaderIfFirst(voucher);
    return true;
}

// Inserts a set of lines with their extension rows and returns how many were booked. No value
// means that nothing of this set remains and the counters are unchanged, so the caller can write
// the same lines singly. The SELECT has to supply every column read from L below and those named
// in the order.
std::optional<int> ClosingVoucher::WriteLines(Voucher& voucher, const QString& lines, const QString& order)
{
    // Written in T-SQL; other servers take the lines one by one.
    const auto* basis = core::CurrentSession();
    if (!basis || basis->DataBaseType() != core::TDataBaseType::dtMsSQL)
        return std::nullopt;
    const QString month = voucher.month;
    const QString fisNo = core::Trnk(voucher.fisNo);
    // Numbering continues after the lines already written: with sira at 41 this is 40, and the
    // first new row gets 40 + 1.
    const QString before = QString::number(voucher.sira - 1);
    data::TXQuery query;
    // A line that the server refuses undoes every line, and the lines are then written one by one, so that
    // each refusal is logged with its account as before.
    query.Execute(QStringLiteral("SAVE TRANSACTION ") + LinesSavepoint);
    int last = 0;
    try {
        // The columns and values that ZQK_MUHFISINSERT gives a line, numbered in the lines' order; a line with
        // nothing to book is left out.
        const QString date = core::Trnk(core::DBDateStr(options_.kapTar));
        // The WHERE clause takes effect before ROW_NUMBER, so dropped rows leave no gaps in SIRA,
        // and the count further down relies on that. The clause is the same test as at the top of
        // WriteLine. The amounts arrive as absolute values, so their sum is zero only if all three
        // are zero.
        query.Execute(core::Sql(R"(
            INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, ACIKLAMA, TUTAR, MIKTAR, REF_KOD,
                                   DOVIZTIP, DOVIZTUT, FIRMADOVTIP, FIRMADOVTUT, EVRAKTARIHI, PROJE_KODU, SUBE_KODU,
                                   SUBELI, KAYITTARIHI)
            SELECT {month}, {fisNo}, {before} + ROW_NUMBER() OVER (ORDER BY {order}), L.HES_KOD, {date}, L.BA,
                   {description}, L.TUTAR, L.MIKTAR, NULLIF(L.REF_KOD, ''), L.DOVIZTIP, L.DOVIZTUT, L.FIRMADOVTIP,
                   L.FIRMADOVTUT, {date}, NULLIF(L.PROJE_KODU, ''), {branch}, 'E', GETDATE()
            FROM ({lines}) L
            WHERE ({fdTutar} = 1 OR L.TUTAR <> 0 OR L.DOVIZTUT <> 0) AND L.TUTAR + L.DOVIZTUT + L.FIRMADOVTUT <> 0)",
                                {{"month", month},
                                 {"fisNo", fisNo},
                                 {"before", before},
                                 {"order", order},
                                 {"date", date},
                                 {"description", core::Trnk(core::MesajGetir(LineDescription))},
                                 {"branch", QString::number(voucher.branch)},
                                 {"fdTutar", options_.fdTutar ? QStringLiteral("1") : QStringLiteral("0")},
                                 {"lines", lines}}));
        // If nothing was inserted, MAX finds no row above the earlier ones and the result is the
        // previous last number, which makes the count 0.
        query.RecSQL(QStringLiteral("SELECT ISNULL(MAX(SIRA), ") + before +
                     QStringLiteral(") FROM TBLMUHFIS WHERE AY_KODU = ") + month + QStringLiteral(" AND FISNO = ") +
                     fisNo);
        last = static_cast<int>(query.Fields(0).AsInteger());
        // The rows that ZQK_MUHFISEKINSERT gives each line, the month's rows numbered on.
        query.Execute(core::Sql(R"(
            INSERT INTO TBLMUHFISEK (MUHAY_KODU, MUHFISNO, MUHSIRA, AYSIRA, SUBE_KODU, ISLEM_TIPI)
            SELECT AY_KODU, FISNO, SIRA, {aySiraBefore} + SIRA, SUBE_KODU, 1
            FROM TBLMUHFIS
            WHERE AY_KODU = {month} AND FISNO = {fisNo} AND SIRA > {before})",
                                {{"aySiraBefore", QString::number(voucher.aySira - voucher.sira)},
                                 {"month", month},
                                 {"fisNo", fisNo},
                                 {"before", before}}));
    } catch (const platform::Exception&) {
        // Goes back only to the savepoint, so the branch's transaction stays open and the lines of
        // an earlier pass remain. Should this statement raise a platform exception itself, it
        // reaches RunBranch, which rolls back the branch.
        query.Execute(QStringLiteral("ROLLBACK TRANSACTION ") + LinesSavepoint);
        return std::nullopt;
    }
    // With sira at 1 and a last number of 40, 40 lines were written and the next one is 41. Both
    // counters move by the same count because each line got one extension row.
    const int written = last - (voucher.sira - 1);
    voucher.sira += written;
    voucher.aySira += written;
    return written;
}

void ClosingVoucher::HeaderIfFirst(Voucher& voucher)
{
    if (voucher.headerWritten)
        return;
    // Set before the attempt, so a header that fails is logged once and not tried again for each
    // following line.
    voucher.headerWritten = true;
    WriteHeader(voucher);
}

// Logs a failure instead of passing it on, so the lines that follow are still attempted.
void ClosingVoucher::WriteHeader(const Voucher& voucher)
{
    try {
        RunProcedure(*insertQuery_, QStringLiteral("ZQK_MUHMASINSERT"),
                     {Text(voucher.fisNo), Text(core::MesajGetir(HeaderDescription)), Text({}), Int(0),
                      Text(ClosingKind), Text({}), Text({}), Text(HeaderVersion), QStringLiteral("#") + voucher.month,
                      Int(voucher.branch)});
    } catch (const platform::Exception& error) {
        hataYaz_(platform::Format(core::MesajGetir(HeaderFailed), {voucher.fisNo}) + CrLf + error.Message());
    }
}

// Books one line and its extension row and then advances the line number. A refused line is logged
// and leaves sira as it was, so the next line takes the same number and no gap appears.
void ClosingVoucher::WriteLine(Voucher& voucher, const Line& line)
{
    // Without fdTutar, a line holding only a company-currency amount is skipped: 0, 0 and 5 are
    // booked only when the option is on. A line with nothing but a quantity is skipped in either
    // case. The plain sum works as a test because the callers pass absolute values.
    if (!((options_.fdTutar || line.tutar != 0 || line.dovizTut != 0) &&
          line.tutar + line.dovizTut + line.firmaDovTut != 0))
        return;
    const QString date = core::DBDateStr(options_.kapTar);
    try {
        RunProcedure(*insertQuery_, QStringLiteral("ZQK_MUHFISINSERT"),
                     {Text(voucher.fisNo),
                      Int(voucher.sira),
                      Text(line.hesKod),
                      Text(date),
                      Text(line.ba),
                      Text(core::MesajGetir(LineDescription)),
                      Number(line.tutar),
                      Number(line.miktar),
                      Text(line.referans),
                      Text({}),
                      Int(line.dovizTip),
                      Number(line.dovizTut),
                      Int(line.firmaDovTip),
                      Number(line.firmaDovTut),
                      Text({}),
                      Text(date),
                      Text({}),
                      Text({}),
                      Text({}),
                      QStringLiteral("#") + voucher.month,
                      Text(line.projeKodu),
                      Int(voucher.branch),
                      Text(QStringLiteral("E"))});
    } catch (const platform::Exception& error) {
        hataYaz_(platform::Format(core::MesajGetir(LineFailed), {voucher.fisNo}) + CrLf + error.Message());
        return;
    }
    // Has to run before sira is advanced, because the extension row refers to the line by its
    // number.
    WriteExtension(voucher);
    ++voucher.sira;
}

// Links the line just written to the month's running number. That number advances only on success,
// so a failed extension leaves it for the next line, while the voucher line itself stays.
void ClosingVoucher::WriteExtension(Voucher& voucher)
{
    try {
        RunProcedure(*insertQuery_, QStringLiteral("ZQK_MUHFISEKINSERT"),
                     {Int(voucher.branch), QStringLiteral("#") + voucher.month, Text(voucher.fisNo), Int(voucher.sira),
                      Int(voucher.aySira)});
        ++voucher.aySira;
    } catch (const platform::Exception& error) {
        hataYaz_(platform::Format(core::MesajGetir(LineFailed), {voucher.fisNo}) + CrLf + error.Message());
    }
}

} // namespace yearend
