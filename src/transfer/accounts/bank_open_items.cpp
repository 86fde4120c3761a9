// The bank transfer's open deposits and loans: the principal movements still open at the base date, copied with
// their log, expense, payment-plan and discount-credit rows, a loan's payments, and interest accrual rows.
#include "transfer/accounts/bank_transfer.h"

#include "transfer/accounts/bank_loans.h"
#include "transfer/base/column_list.h"
#include "transfer/base/company_context.h"
#include "transfer/base/redenomination.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_text.h"
#include "ledger/bank_references.h"
#include "platform/text_format.h"

#include <cmath>

namespace transfer {

using core::Message;
using core::Module;

namespace {

constexpr Message TransferringDeposits{Module::Palso, 585};
// The HARTURU value of a movement that opens a deposit or loan.
constexpr int PrincipalKind = 1;
// The HARTURU value of a loan's payment; such movements are tied to the loan by YEDEK15 in the
// log.
constexpr int PaymentKind = 4;
constexpr int ClosingOperation = 7;
constexpr int KeyPrefixLength = 5;
constexpr int KeyLength = 50;

// Separates two ways of carrying. A loan has all its open principals copied, together with their
// payments, while the other account types have one principal copied and no payments.
bool IsLoan(int type)
{
    return type == 15 || type == 16;
}

// The amount columns of a log row that a copy redenominates.
TYTLColumn LogAmounts()
{
    TYTLColumn amounts;
    // CopyMovement uses the same list for the movement row as well as for the log row.
    for (const char* column : {"TUTAR", "GELGIDTUTAR", "VERGITUTAR1", "VERGITUTAR2", "YEDMASTUTAR1", "YEDMASTUTAR2"})
        amounts.AddYTLCol(QLatin1String(column), YTLExpression(QLatin1String(column), 0));
    return amounts;
}

// Joins "column=value" items, one per line, into the form KolonListesi takes for replaced columns.
QString Map(const QStringList& items)
{
    return items.join(QStringLiteral("\r\n"));
}

} // namespace

// Works account by account and branch by branch, on those whose balance at the base date is not
// zero. CopyMovement does the writing and notes what was carried, so this has to run before
// CopyNewYearRecords, which leaves those rows out.
void BankTransfer::TransferOpenDepositsAndLoans()
{
    const QString base = Date(options_.baseDate);
    // Debits count as plus and credits as minus, in foreign money for a currency account. A loan
    // of 1000 on side A with 400 paid on side B gives -600, which is why the query tests for "not
    // zero" and not for "above zero".
    const QString sum = QStringLiteral(
        "SUM(CASE WHEN TRA.BA='B' THEN (CASE WHEN SAB.DOVIZTIPI>0 THEN TRA.DOVIZTUTAR ELSE TRA.TUTAR END) "
        "ELSE (CASE WHEN SAB.DOVIZTIPI>0 THEN (-1)*TRA.DOVIZTUTAR ELSE (-1)*TRA.TUTAR END) END)");
    data::TXQuery accounts;
    // The columns are read by position below, so their order matters. A movement must have both
    // its entry date and its effective date on or before the base date to count in the balance.
    accounts.SetSQL(QStringLiteral(R"(
        SELECT TRA.VRNHESKODU, TRA.SUBE_KODU, SAB.HESAPTIPI, SAB.DOVIZTIPI, %1 BAK
        FROM %2 TRA, %3 SAB
        WHERE TRA.VRNHESKODU=SAB.VRNHESKODU AND SAB.HESAPTIPI IN (1, 2, 8, 15, 16) %4
          AND TRA.TARIH <= %5 AND TRA.EFFEKTIFTARIH <= %5
        GROUP BY TRA.VRNHESKODU, TRA.SUBE_KODU, SAB.HESAPTIPI, SAB.DOVIZTIPI
        HAVING %1 <> 0
        ORDER BY TRA.VRNHESKODU, TRA.SUBE_KODU)")
                        .arg(sum, core::CrossDBTableName(AktifSirket(true), QStringLiteral("TBLBNKHESTRA")),
                             core::CrossDBTableName(AktifSirket(true), QStringLiteral("TBLBNKHESSABIT")),
                             Range(QStringLiteral("SAB.VRNHESKODU")), base));
    accounts.Open();
    const QString sourceMovements = core::CrossDBTableName(AktifSirket(true), QStringLiteral("TBLBNKHESTRA"));
    const QString sourceLog = core::CrossDBTableName(AktifSirket(true), QStringLiteral("TBLBNKLOGTRA"));
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        Account account;
        account.code = accounts.Fields(0).AsString();
        account.branch = static_cast<int>(accounts.Fields(1).AsInteger());
        account.type = static_cast<int>(accounts.Fields(2).AsInteger());
        account.currency = static_cast<int>(accounts.Fields(3).AsInteger());
        account.balance = accounts.Fields(4).AsFloat();
        Show(platform::Format(core::MesajGetir(TransferringDeposits), {account.code}));

        // Types 1 and 2 open with a debit, the other selected types with a credit.
        // HedefAnaparaReferansi applies the same rule when it looks for the principal in the
        // target.
        const bool debit = account.type == 1 || account.type == 2;
        data::TXQuery principals;
        // The newest effective date comes first, with the higher INCKEYNO first on a tie. The
        // order matters for deposits, where the loop stops at the first open principal.
        principals.SetSQL(QStringLiteral(R"(
            SELECT TRA.*, LOGTRA.REFERANSNO REFNO, LOGTRA.ODEPLAN ODEPLAN
            FROM %1 TRA, %2 LOGTRA
            WHERE TRA.VRNHESKODU = %3 AND TRA.SUBE_KODU = %4 AND TRA.HARTURU = %5 AND TRA.BA = %6
              AND TRA.TARIH <= %7 AND TRA.EFFEKTIFTARIH <= %7 %8
            ORDER BY TRA.EFFEKTIFTARIH DESC, TRA.INCKEYNO DESC)")
                              .arg(sourceMovements, sourceLog, core::Trnk(account.code),
                                   QString::number(account.branch), QString::number(PrincipalKind),
                                   core::Trnk(debit ? QStringLiteral("B") : QStringLiteral("A")), base, Unreversed()));
        principals.Open();
        for (principals.First(); !principals.Eof(); principals.Next()) {
            const QString refNo = principals.FieldByName(QStringLiteral("REFNO")).AsString();
            const bool plan = principals.FieldByName(QStringLiteral("ODEPLAN")).AsString() == QLatin1String("E");
            bool found = false;
            if (IsLoan(account.type)) {
                // With a payment plan, and when the version check passes, the plan's last row
                // number is the instalment count; otherwise the movement's own TAKSIT is.
                const int count = core::OnayliSurumKontrol(5, 0, 12, false) && plan
                                      ? OdePlanSonSiraNo(refNo, account.code)
                                      : static_cast<int>(principals.FieldByName(QStringLiteral("TAKSIT")).AsInteger());
                const QString code = principals.FieldByName(QStringLiteral("VRNHESKODU")).AsString();
                // Type 15 is closed once its last instalment is. Type 16 must also pass the check
                // of its principal, which KrediKapandiMi chooses by HANGITAKSIT.
                const bool closed =
                    account.type == 15
                        ? TaksitlerKapandiMi(refNo, code, static_cast<std::uint8_t>(count), false)
                        : KrediKapandiMi(refNo, code, static_cast<std::uint8_t>(count), false,
                                         static_cast<std::uint8_t>(
                                             principals.FieldByName(QStringLiteral("HANGITAKSIT")).AsInteger()),
                                         principals.FieldByName(QStringLiteral("TUTAR")).AsFloat());
                found = !closed;
                // A loan whose instalments are all closed is still carried if its plan has a
                // payment date on or before the base date or, without a plan, if one of its
                // closing rows took effect by then.
                if (closed) {
                    data::TXQuery check;
                    found =
                        plan
                            ? check.RecSQL(
                                  QStringLiteral("SELECT ODEMETARIH FROM TBLBNKODEPLAN WHERE HESACREFERANSNO = "
                                                 "%1 AND VRNHESKODU = %2 AND ODEMETARIH <= %3")
                                      .arg(core::Trnk(refNo), core::Trnk(account.code), base))
                            : check.RecSQL(QStringLiteral("SELECT ACIKLAMA FROM TBLBNKLOGTRA WHERE VRNHESKODU = %1 "
                                                          "AND EFFEKTIFTARIH <= %2 AND YEDEK15 = %3 AND ISLEMTIPI = %4")
                                               .arg(core::Trnk(account.code), base, core::Trnk(refNo),
                                                    QString::number(ClosingOperation)));
                }
            } else {
                // A deposit counts as open as long as the log has no closing row with its
                // reference.
                found = !KapanisVarMi(refNo, principals.FieldByName(QStringLiteral("VRNHESKODU")).AsString());
            }
            if (!found)
                continue;
            // Empty when the movement's dates kept it from being copied; otherwise the reference
            // the copy was written under.
            const std::optional<QString> written = CopyMovement(account, principals, false, {});
            // Leaves after the first open principal, whether or not it was copied. When exchange
            // differences are closed, the copy takes the balance of the whole account, so a second
            // one would book that balance twice.
            if (!IsLoan(account.type))
                break;
            // Each open principal of a loan takes its own payments, under the reference written for it.
            if (!written)
                continue;
            data::TXQuery payments;
            // Payments are looked up by the loan's reference in the source, while their copies
            // receive the one written in the target.
            payments.SetSQL(QStringLiteral(R"(
                SELECT TRA.*, LOGTRA.REFERANSNO REFNO, LOGTRA.ODEPLAN ODEPLAN
                FROM %1 TRA, %2 LOGTRA
                WHERE TRA.VRNHESKODU = %3 AND TRA.SUBE_KODU = %4 AND TRA.HARTURU = %5 AND TRA.BA = 'B' %6
                  AND TRA.EFFEKTIFTARIH <= %7 AND LOGTRA.YEDEK15 = %8
                ORDER BY TRA.EFFEKTIFTARIH ASC, TRA.INCKEYNO DESC)")
                                .arg(sourceMovements, sourceLog, core::Trnk(account.code),
                                     QString::number(account.branch), QString::number(PaymentKind), Unreversed(), base,
                                     core::Trnk(refNo)));
            payments.Open();
            for (payments.First(); !payments.Eof(); payments.Next())
                CopyMovement(account, payments, true, *written);
        }
        // Outside the principal loop, so it runs once for the account, even when no principal was
        // copied.
        CopyInterestAccruals(account);
    }
}

// Writes the log row, the rows that hang on its reference, and then the movement itself. Returns
// nothing, and writes nothing, when the dates do not qualify. Otherwise it returns the new
// reference, so that a loan's payments can point to it.
std::optional<QString> BankTransfer::CopyMovement(const Account& account, const data::TXQuery& movement, bool payment,
                                                  const QString& loanRef)
{
    const auto field = [&](const char* name) -> data::TXField& { return movement.FieldByName(QLatin1String(name)); };
    // A missing date becomes Zero, which the code below treats as "no due date".
    const auto dateOf = [&](const char* name) {
        return field(name).IsNull() ? platform::TDateTime::Zero() : field(name).AsDateTime();
    };
    const QString sourceRef = field("REFNO").AsString();
    platform::TDateTime due = dateOf("VADETARIH");
    // A payment under a plan is judged by the plan's last payment date, not by its own due date.
    // MAX over no rows is null, so without plan rows the payment counts as undated and TARIH
    // decides.
    if (field("ODEPLAN").AsString() == QLatin1String("E") && payment) {
        data::TXQuery last;
        if (last.RecSQL(QStringLiteral("SELECT MAX(ODEMETARIH) FROM TBLBNKODEPLAN WHERE HESACREFERANSNO = %1 AND "
                                       "VRNHESKODU = %2")
                            .arg(core::Trnk(sourceRef), core::Trnk(account.code))))
            due = last.Fields(0).IsNull() ? platform::TDateTime::Zero() : last.Fields(0).AsDateTime();
    } else if (account.type == 15 && !payment) {
        // The principal of a type 15 loan is judged by its entry date.
        due = dateOf("TARIH");
    }
    const platform::TDateTime base = options_.baseDate;
    const bool dated = due.Value() > 0;
    // A loan with a balance passes with any due date, and other movements only when they are due
    // by the base date. With the base on day 100, a deposit due on day 120 is refused here and, as
    // it is not noted as carried, stays available to CopyNewYearRecords. An undated movement needs
    // its TARIH on or before the base date.
    const bool copied = (IsLoan(account.type) && account.balance != 0 && dated && due >= base) ||
                        (dated && due <= base) || (!dated && dateOf("TARIH") <= base);
    if (!copied)
        return std::nullopt;

    QString refNo = sourceRef;
    QString key = field("ENTEGREFKEY").AsString();
    // The new reference follows the source's own one here, not the target's largest as in the new
    // year's rows. Without renumbering, reference and key stay as they are in the source.
    if (renumber_) {
        refNo = ledger::SonrakiReferansNo(sourceRef, target_.Name());
        key = (key.left(KeyPrefixLength) + refNo).left(KeyLength);
    }
    const TYTLColumn amounts = LogAmounts();
    const QString sourceKey = core::Trnk(field("ENTEGREFKEY").AsString());
    // The source's key values are noted, not the new ones, because CopyNewYearRecords filters
    // source rows with them.
    carriedMovements_.insert(field("INCKEYNO").AsInteger());
    carriedLogKeys_.insert(field("ENTEGREFKEY").AsString());
    const QString sourcePrefix = core::CrossDBTableName(AktifSirket(true), {});

    QStringList logMap = {QStringLiteral("YEDEK3=1"), QStringLiteral("REFERANSNO=") + core::Trnk(refNo)};
    // Ties the payment's log row to the principal copied before it. A principal keeps the YEDEK15
    // it has in the source.
    if (payment)
        logMap << QStringLiteral("YEDEK15=") + core::Trnk(loanRef);
    logMap << QStringLiteral("ENTEGREFKEY=") + core::Trnk(key);
    Execute(
        QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE ENTEGREFKEY = %5")
            .arg(target_.KarsiSirket(QStringLiteral("TBLBNKLOGTRA")),
                 KolonListesi(QStringLiteral("TBLBNKLOGTRA"), QStringLiteral("INCKEYNO"), false),
                 KolonListesi(QStringLiteral("TBLBNKLOGTRA"), QStringLiteral("INCKEYNO"), false, Map(logMap), &amounts),
                 sourcePrefix + QStringLiteral("TBLBNKLOGTRA"), sourceKey));
    CopyReferenceRows(refNo, sourceRef, sourcePrefix);

    // A deposit is carried as its balance on the transfer date, while a loan's principal and its
    // payments keep their own amounts and dates.
    const bool principalOfDeposit = !payment && !IsLoan(account.type);
    const double amount = principalOfDeposit     ? account.balance
                          : account.currency > 0 ? field("DOVIZTUTAR").AsFloat()
                                                 : field("TUTAR").AsFloat();
    const platform::TDateTime date = principalOfDeposit ? options_.transferDate : dateOf("TARIH");
    // Movements of the new year are written the other way round, with a shifted INCKEYNO and 'H'
    // in OTOINCKEYNO.
    QStringList movementMap = {QStringLiteral("YEDEK3=1"), QStringLiteral("INCKEYNO=0"),
                               QStringLiteral("OTOINCKEYNO='E'")};
    // Without this option TUTAR is not replaced, and the copy takes the source movement's own
    // amount, redenominated through movementAmounts.
    if (options_.closeExchangeDifferences) {
        // The amount can be negative, as the balance of a credit account is, while the row shows
        // its side in BA, so the absolute value is taken.
        double local = std::abs(amount) / (RedenominationOn() ? YTLBolen() : 1.0);
        bool known = true;
        if (account.currency != 0) {
            const std::optional<double> rate = Kur_Bul(account.currency);
            known = rate.has_value();
            if (known)
                local = std::abs(*rate * amount) / (RedenominationOn() ? YTLBolen() : 1.0);
            else
                LocalAmount(account.code, account.currency, amount, 0);
        }
        // Without a rate the movement keeps its own local amount.
        if (known)
            movementMap << QStringLiteral("TUTAR=") + core::DBFloatStr(RoundAmount(local));
    }
    // The movement gets the same key as its log row; the two are joined on ENTEGREFKEY.
    movementMap << QStringLiteral("TARIH=") + Date(date) << QStringLiteral("ENTEGREFKEY=") + core::Trnk(key);
    TYTLColumn movementAmounts = LogAmounts();
    // INCKEYNO selects exactly the movement at hand, whereas the key could bring in other
    // movements that share it.
    Execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 E WHERE INCKEYNO = %5")
                .arg(target_.KarsiSirket(QStringLiteral("TBLBNKHESTRA")),
                     KolonListesi(QStringLiteral("TBLBNKHESTRA"), QStringLiteral("OTOSIRANO"), false),
                     KolonListesi(QStringLiteral("TBLBNKHESTRA"), QStringLiteral("OTOSIRANO"), false, Map(movementMap),
                                  &movementAmounts),
                     sourcePrefix + QStringLiteral("TBLBNKHESTRA"), QString::number(field("INCKEYNO").AsInteger())));
    return refNo;
}

// Used for carried and new-year rows alike. The new reference comes first in the parameters, the
// old one second; swapped, the copy would search for a reference the source may not have. A table
// with no matching row gets nothing.
void BankTransfer::CopyReferenceRows(const QString& newRef, const QString& oldRef, const QString& sourcePrefix)
{
    // The exclude text lists the columns left out of the copy, and the last member names the
    // column that holds the reference, which differs from table to table.
    struct ReferenceTable {
        const char* table;
        const char* exclude;
        const char* column;
    };
    // The discount credits' INCKEYNO is no identity but part of the row: it is copied with the rest.
    static constexpr ReferenceTable tables[] = {{"TBLBNKMSRF", "INCKEYNO", "REFERANSNO"},
                                                {"TBLBNKODEPLAN", "INCKEYNO", "HESACREFERANSNO"},
                                                {"TBLBNKISKONTOKREDI", "", "REFERANS_NO"}};
    for (const auto& row : tables) {
        const QString table = QLatin1String(row.table);
        const QString column = QLatin1String(row.column);
        Execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE %5 = %6")
                    .arg(target_.KarsiSirket(table), KolonListesi(table, QLatin1String(row.exclude), false),
                         KolonListesi(table, QLatin1String(row.exclude), false,
                                      column + QLatin1Char('=') + core::Trnk(newRef)),
                         sourcePrefix + table, column, core::Trnk(oldRef)));
    }
}

// Copies log rows that stand for interest alone, with no amount in TUTAR, as long as the loan's
// plan runs past the base date. They keep their key and reference; only YEDEK3 and the
// redenominated amounts change.
void BankTransfer::CopyInterestAccruals(const Account& account)
{
    data::TXQuery rows;
    // The join to the payment plan can return the same log key more than once, when several plan
    // rows match.
    rows.SetSQL(QStringLiteral(R"(
        SELECT TBLBNKLOGTRA.ENTEGREFKEY FROM TBLBNKLOGTRA
        INNER JOIN TBLBNKODEPLAN ON (HESACREFERANSNO = TBLBNKLOGTRA.YEDEK15 AND TBLBNKODEPLAN.VRNHESKODU = TBLBNKLOGTRA.VRNHESKODU)
        WHERE F_A = 0 AND APTAKSITTUTAR = 0 AND FAIZTUTAR <> 0 AND TUTAR = 0 AND GELGIDTUTAR <> 0
          AND FAIZTUTAR = GELGIDTUTAR AND TBLBNKLOGTRA.VRNHESKODU = %1
          AND %2 < (SELECT MAX(ODEMETARIH) FROM TBLBNKODEPLAN A WHERE A.HESACREFERANSNO = TBLBNKODEPLAN.HESACREFERANSNO))")
                    .arg(core::Trnk(account.code), Date(options_.baseDate)));
    rows.Open();
    const TYTLColumn amounts = LogAmounts();
    const QString log = target_.KarsiSirket(QStringLiteral("TBLBNKLOGTRA"));
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // Noted even if the INSERT below finds the key already in the target, so that the new
        // year's copy leaves this row out in both cases.
        carriedLogKeys_.insert(rows.Fields(0).AsString());
        const QString key = core::Trnk(rows.Fields(0).AsString());
        // The NOT EXISTS test makes a repeated key harmless: the first pass inserts the row, and
        // the next finds it held and adds nothing.
        Execute(QStringLiteral(R"(
            INSERT INTO %1 (%2)
            SELECT %3 FROM %4
            WHERE ENTEGREFKEY = %5 AND NOT EXISTS (SELECT ENTEGREFKEY FROM %1 HELD WHERE HELD.ENTEGREFKEY = %5))")
                    .arg(log, KolonListesi(QStringLiteral("TBLBNKLOGTRA"), QStringLiteral("INCKEYNO"), false),
                         KolonListesi(QStringLiteral("TBLBNKLOGTRA"), QStringLiteral("INCKEYNO"), false,
                                      QStringLiteral("YEDEK3=1"), &amounts),
                         core::CrossDBTableName(AktifSirket(true), QStringLiteral("TBLBNKLOGTRA")), key));
    }
}

// Finds the reference of the account's newest principal in the target, for the YEDEK15 of the new
// year's log rows. It sees what TransferOpenDepositsAndLoans has written there, and returns an
// empty text when no principal matches.
QString BankTransfer::HedefAnaparaReferansi(const QString& code, int branch, int type)
{
    data::TXQuery query;
    const bool debit = type == 1 || type == 2;
    if (!query.RecSQL(QStringLiteral(R"(
            SELECT LOGTRA.REFERANSNO REFNO FROM %1 TRA, %2 LOGTRA
            WHERE TRA.VRNHESKODU = %3 AND TRA.SUBE_KODU = %4 AND TRA.HARTURU = 1 AND TRA.BA = %5
              AND TRA.TARIH <= %6 AND TRA.EFFEKTIFTARIH <= %6 %7
            ORDER BY TRA.EFFEKTIFTARIH DESC, TRA.INCKEYNO DESC)")
                          .arg(target_.KarsiSirket(QStringLiteral("TBLBNKHESTRA")),
                               target_.KarsiSirket(QStringLiteral("TBLBNKLOGTRA")), core::Trnk(code),
                               QString::number(branch), core::Trnk(debit ? QStringLiteral("B") : QStringLiteral("A")),
                               Date(options_.baseDate), Unreversed())))
        return {};
    // The query sorts the newest principal first, so the first row is the one wanted. The
    // reference is cut to 20 characters.
    return query.Fields(0).AsString().left(20);
}

} // namespace transfer
