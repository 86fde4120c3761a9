// The bank transfer's exchange-difference closing: currency movements entered by the base date and due after it
// are revalued at the rate date, and the difference is booked once per account and currency.
#include "transfer/accounts/bank_transfer.h"

#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/session.h"
#include "core/sql_dialect.h"
#include "data/query.h"
#include "data/query_text.h"
#include "platform/text_format.h"

#include <cmath>

namespace transfer {

using core::Message;
using core::Module;

namespace {

constexpr Message NoRateForAccount{Module::Palso, 890};
// Goes into PROJEKODU when ProjectTracking() is on; otherwise that column is written as null.
const QString ProjectOfDifferences = QStringLiteral("99999999");

// At most one side is above zero, because differenceOf fills one and leaves the other at 0. One
// booked row can therefore hold the whole result.
struct Difference {
    double debit = 0;
    double credit = 0;
};

} // namespace

// Compares the local balance of an account's foreign-currency movements with their foreign balance
// at the rate, and writes the gap as a movement in the target company. An account already in
// withoutRate_ is passed over, and one whose rate is missing here is added to it.
void BankTransfer::CloseExchangeDifferences()
{
    const QString base = Date(options_.baseDate);
    data::TXQuery accounts;
    accounts.SetSQL(QStringLiteral("SELECT * FROM BNKHESSABITOTR WHERE HESBORCTOP+HESALACTOP>0") +
                    Range(QStringLiteral("VRNHESKODU")) + QStringLiteral(" AND (KILIT='H' OR KILIT IS NULL)"));
    accounts.Open();
    // The same text serves the source and the target table, so both are summed under the same
    // conditions. DOVIZTUTAR > 0 also keeps out the difference rows written below, which carry a
    // foreign amount of 0.
    const auto totals = [&](const QString& table, const QString& account) {
        return data::SQLWithNoLock(QStringLiteral(R"(
            SELECT SUM(CASE WHEN BA='A' THEN TUTAR ELSE 0 END) ALACTOP, SUM(CASE WHEN BA='B' THEN TUTAR ELSE 0 END) BORCTOP,
                   SUM(CASE WHEN BA='A' THEN DOVIZTUTAR ELSE 0 END) DOVALACTOP,
                   SUM(CASE WHEN BA='B' THEN DOVIZTUTAR ELSE 0 END) DOVBORCTOP, DOVIZTIPI
            FROM %1 WHERE VRNHESKODU = %2 AND DOVIZTIPI <> 0 AND DOVIZTUTAR > 0 AND TARIH <= %3
              AND (((VADETARIH IS NOT NULL) AND (VADETARIH > %3)) OR ((VADETARIH IS NULL) AND (TARIH > %3)))
            GROUP BY DOVIZTIPI)")
                                       .arg(table, core::Trnk(account), base));
    };
    for (accounts.First(); !accounts.Eof(); accounts.Next()) {
        const QString account = accounts.FieldByName(QStringLiteral("VRNHESKODU")).AsString();
        const int currency = static_cast<int>(accounts.FieldByName(QStringLiteral("DOVIZTIPI")).AsInteger());
        data::TXQuery rows;
        rows.SetSQL(totals(QStringLiteral("BNKHESTRA"), account));
        rows.Open();
        // Tested before the rate is looked up, so an account with nothing to revalue raises no
        // message about a missing rate.
        if (rows.Eof())
            continue;
        // An account carried without a rate keeps its local amounts: a difference against no rate is none.
        if (withoutRate_.contains(account))
            continue;
        const std::optional<double> rate = Kur_Bul(currency);
        if (!rate) {
            errors_(platform::Format(core::MesajGetir(NoRateForAccount), {account}));
            withoutRate_.insert(account);
            continue;
        }
        // Returns what must be booked to bring the local balance to the revalued one. With a local
        // debit of 1000 and 100 foreign units at rate 12, x is 1000 - 1200 = -200, so debit
        // becomes 200 and the balance rises to 1200.
        const auto differenceOf = [&](const data::TXQuery& row, double& revalued) {
            const double bt = RoundAmount(row.FieldByName(QStringLiteral("BORCTOP")).AsFloat());
            const double at = RoundAmount(row.FieldByName(QStringLiteral("ALACTOP")).AsFloat());
            const double dbt = RoundForeign(row.FieldByName(QStringLiteral("DOVBORCTOP")).AsFloat()) * *rate;
            const double dat = RoundForeign(row.FieldByName(QStringLiteral("DOVALACTOP")).AsFloat()) * *rate;
            // Both sides are added, not netted: 1200 debit and 1200 credit give 2400. It shows
            // whether there is any foreign value at all, even when the balance is zero.
            revalued = dbt + dat;
            Difference difference;
            // Equal local sides fall to the other branch. With 500 on both sides and revalued sums
            // of 600 debit and 500 credit, x is 0 - (500 - 600) = 100, which is booked as a debit.
            if (bt - at > 0) {
                const double x = (bt - at) - (dbt - dat);
                (x > 0 ? difference.credit : difference.debit) = std::abs(x);
            } else {
                const double x = (at - bt) - (dat - dbt);
                (x > 0 ? difference.debit : difference.credit) = std::abs(x);
            }
            return difference;
        };
        for (rows.First(); !rows.Eof(); rows.Next()) {
            double revalued = 0;
            Difference source = differenceOf(rows, revalued);
            data::TXQuery held;
            held.SetSQL(totals(target_.KarsiSirket(QStringLiteral("TBLBNKHESTRA")), account));
            held.Open();
            double heldRevalued = 0;
            const Difference target = held.Eof() ? Difference{} : differenceOf(held, heldRevalued);
            // The target's difference takes part in this test alone; the amount and side booked
            // below come from the source totals.
            if (!((source.debit + source.credit > 0 && revalued > 0) || target.debit + target.credit > 0))
                continue;
            // Rounded again because differenceOf rounds the foreign sums before multiplying by the
            // rate, not the product.
            source.debit = RoundAmount(source.debit);
            source.credit = RoundAmount(source.credit);
            const bool debit = source.debit > 0;
            // TARIH, VADETARIH and EFFEKTIFTARIH all take the transfer date. The foreign amount is
            // 0, so the row changes the local balance and leaves the foreign one as it was.
            Execute(QStringLiteral(R"(
                INSERT INTO %1 (SUBE_KODU, VRNHESKODU, TUTAR, BA, TARIH, VADETARIH, DOVIZTIPI, DOVIZTUTAR, ACIKLAMA,
                                PROJEKODU, YEDEK3, HARTIPI, HARTURU, EFFEKTIFTARIH, FAIZORAN)
                VALUES (%2, %3, %4, %5, %6, %6, %7, 0, 'KUR FARKI', %8, 1, 0, 1, %6, 0))")
                        .arg(target_.KarsiSirket(QStringLiteral("TBLBNKHESTRA")),
                             QString::number(accounts.FieldByName(QStringLiteral("SUBE_KODU")).AsInteger()),
                             core::Trnk(account), core::DBFloatStr(debit ? source.debit : source.credit),
                             core::Trnk(debit ? QStringLiteral("B") : QStringLiteral("A")), Date(options_.transferDate),
                             QString::number(currency),
                             ProjectTracking() ? core::Trnk(ProjectOfDifferences) : core::DBNullConstant()));
        }
    }
}

} // namespace transfer
