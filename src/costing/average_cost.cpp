/*
 * Works out the average unit cost of one stock over a whole period, movement by movement, or month
 * by month. The calculations choose the movement table, gather amounts and quantities in the
 * caller's TMaliyetKaydi and divide at the end, with 0 as the cost where no positive quantity is
 * left to divide by. The monthly one can hand the whole sum to a database function instead when
 * special costing is on. An exclusion word, shared between threads behind a mutex, keeps a company
 * away from that function.
 */
#include "costing/average_cost.h"

#include "core/localization.h"
#include "core/sql_dialect.h"
#include "costing/cost_record.h"
#include "costing/movement_table.h"
#include "costing/period_totals.h"
#include "costing/valuation_support.h"
#include "data/query.h"
#include "erp/erp_session.h"

#include <QStringList>
#include <algorithm>
#include <mutex>

namespace costing {

namespace {

std::mutex& ExclusionLock()
{
    static std::mutex lock;
    return lock;
}

// The reference leads to the shared string itself, so a caller must hold ExclusionLock for as long
// as it uses it.
QString& ExclusionWord()
{
    static QString word;
    return word;
}

bool ExcludedFromTheDatabaseFunction(const QString& companyName)
{
    const std::lock_guard guard(ExclusionLock());
    // The empty test has to come first: every string contains the empty string, so without it the
    // default word would exclude every company.
    return !ExclusionWord().isEmpty() && companyName.contains(ExclusionWord(), Qt::CaseInsensitive);
}

// A zero or negative quantity gives 0 instead of a division: 100 over 4 is 25, 100 over -4 is 0.
double Ratio(double amount, double quantity)
{
    return quantity > 0 ? amount / quantity : 0;
}

// The monthly average as the company database computes it, in one statement.
double MonthlyAverageByFunction(const QString& code, double& quantity, double& currencyCost, platform::TDateTime to,
                                bool allBranches, int table)
{
    const erp::TG_VClass& session = ValuationSession();
    // The arguments are positional, and the same list serves every call in the statement; the
    // letter put before it picks the figure that comes back.
    const QString arguments = QStringList{core::Trnk(code),
                                          QuotedDate(core::LocalizationConvert::GetFirstDayDateOfMonth(to)),
                                          QuotedDate(to),
                                          QuotedSetting(session.Local_Depo()),
                                          QuotedFlag(allBranches),
                                          QString::number(session.Vorelk_Sube()),
                                          core::Trnk(QString(MovementTableLetter(table)))}
                                  .join(QLatin1Char(','));
    const QString function = core::DBOwnerPrefix() + QStringLiteral("AGIRLIKLIORTALAMA");
    const bool withCurrency = CurrencyAccountingFOrI(session.Dovizli_Muhasebe());
    // The column order is what the reads below rely on: 'M' is column 0 (the cost), 'B' column 1
    // (the quantity) and 'I', if asked for, column 2 (the currency cost).
    QStringList lines{QStringLiteral("SELECT ") + function + QStringLiteral("('M',") + arguments + QStringLiteral(" "),
                      QStringLiteral("),"), function + QStringLiteral("('B',") + arguments + QStringLiteral(" "),
                      QStringLiteral(")")};
    if (withCurrency)
        lines << QStringLiteral(",") + function + QStringLiteral("('I',") + arguments + QStringLiteral(" ")
              << QStringLiteral(")");
    // Oracle's SELECT needs a FROM clause even when it reads no table.
    if (OnOracle())
        lines << QStringLiteral("FROM dual");
    data::TXQuery query;
    if (!query.RecSQL(lines.join(QLatin1Char('\n'))))
        return 0;
    quantity = query.Fields(1).AsFloat();
    if (withCurrency)
        currencyCost = query.Fields(2).AsFloat();
    return query.Fields(0).AsFloat();
}

// The month of the stock's first movement, or of the end date when it has none.
platform::TDateTime FirstMonth(const QString& code, platform::TDateTime to)
{
    data::TXQuery query;
    platform::TDateTime first = to;
    // MIN gives one row even for a stock without movements, with NULL in it, so the NULL test is
    // needed and Eof would not tell. The end date then stands, and the monthly loop runs for that
    // one month.
    if (OpenWithNoLock(query,
                       {QStringLiteral("SELECT MIN(STHAR_TARIH) FROM STHAR WHERE STOK_KODU = ") + core::Trnk(code)}) &&
        !query.Fields(0).IsNull() && query.Fields(0).AsDateTime().Value() > 0)
        first = query.Fields(0).AsDateTime();
    return core::LocalizationConvert::GetFirstDayDateOfMonth(first);
}

} // namespace

void SetMonthlyAverageExclusionWord(const QString& word)
{
    // The same lock as in the reader, so a calculation on another thread never sees the word half
    // replaced.
    const std::lock_guard guard(ExclusionLock());
    ExclusionWord() = word;
}

double AgirlikliOrtalamaMaliyet(const QString& StokKodu, double& Miktar, TMaliyetKaydi& Kayit,
                                platform::TDateTime BasTar, platform::TDateTime BitTar)
{
    MaliyetKaydiSifirla(Kayit);
    int table = PlainMovements;
    MaliyetTablosuSec(table);
    DonemToplamlari(table, StokKodu, BasTar, BitTar, Kayit, false, false);
    Miktar = Kayit.Miktar;
    return Ratio(Kayit.Tutar, Kayit.GirisMiktari);
}

// Walks the movements in order and keeps two quantities: Miktar is the stock balance,
// MaliyetMiktari the part of it that has a cost. The average divides by the second.
double HareketliOrtalamaMaliyet(const QString& StokKodu, double& Miktar, TMaliyetKaydi& Kayit,
                                platform::TDateTime BasTar, platform::TDateTime BitTar)
{
    int table = PlainMovements;
    MaliyetTablosuSec(table);
    MaliyetKaydiSifirla(Kayit);
    const erp::TG_VClass& session = ValuationSession();
    QStringList lines{QStringLiteral("SELECT * FROM ") + MovementTableName(table),
                      QStringLiteral("WHERE STOK_KODU=") + core::Trnk(StokKodu),
                      QStringLiteral("AND STHAR_TARIH BETWEEN ") + QuotedDate(BasTar),
                      QStringLiteral("AND ") + QuotedDate(BitTar), QStringLiteral("AND ") + session.WhereXValue()};
    if (session.Local_Depo() == QLatin1Char('E'))
        lines << QStringLiteral("AND STHAR_HTUR<>'B'");
    // The running average depends on the sequence, so movements of the same day need INCKEYNO as a
    // second key to give the same result each time.
    lines << QStringLiteral("ORDER BY STOK_KODU, ") << QStringLiteral("STHAR_TARIH,INCKEYNO");

    data::TXQuery query;
    double average = 0;
    if (OpenWithNoLock(query, lines)) {
        const data::TXField& quantityField = query.FieldByName(QStringLiteral("STHAR_GCMIK"));
        const data::TXField& kindField = query.FieldByName(QStringLiteral("STHAR_HTUR"));
        const data::TXField& directionField = query.FieldByName(QStringLiteral("STHAR_GCKOD"));
        const data::TXField& netPriceField = query.FieldByName(QStringLiteral("STHAR_NF"));
        const data::TXField& costField = query.FieldByName(QStringLiteral("STHAR_IAF"));
        for (; !query.Eof(); query.Next()) {
            const double quantity = quantityField.AsFloat();
            const QString kindText = kindField.AsString();
            const QChar kind = kindText.isEmpty() ? QChar() : kindText.front();
            const bool returnKind = kind == QLatin1Char('L') || kind == QLatin1Char('M');
            // A type 'E' row changes the value but no quantity: its net price is added as an
            // amount. With 10 pieces worth 50, a row of 20 makes 70, and the average goes from 5
            // to 7.
            if (kind == QLatin1Char('E')) {
                Kayit.Tutar += netPriceField.AsFloat();
            } else if (directionField.AsString() == QLatin1String("G")) {
                Kayit.Tutar += quantity * (returnKind ? costField.AsFloat() : netPriceField.AsFloat());
                Kayit.Miktar += quantity;
                // A return without a cost raises the balance but not the cost quantity, or it
                // would pull the average down. With 10 pieces worth 50, such a return of 2 gives a
                // balance of 12 and the average stays 50 / 10 = 5.
                if (!(returnKind && costField.AsFloat() == 0))
                    Kayit.MaliyetMiktari += quantity;
            } else {
                Kayit.Miktar -= quantity;
                Kayit.MaliyetMiktari -= quantity;
                // The amount and the cost quantity start again, but a negative balance is carried
                // on. From -3, an entry of 10 at 5 gives a balance of 7, a cost quantity of 10 and
                // an average of 5.
                if (Kayit.Miktar <= 0) {
                    average = 0;
                    Kayit.Tutar = 0;
                    Kayit.MaliyetMiktari = 0;
                } else {
                    // The exit leaves the average as it was: the amount shrinks with the cost quantity.
                    if (average == 0 && Kayit.MaliyetMiktari + quantity > 0)
                        average = Kayit.Tutar / (Kayit.MaliyetMiktari + quantity);
                    if (average > 0) {
                        Kayit.Tutar = Kayit.MaliyetMiktari * average;
                        average = 0;
                    }
                }
            }
        }
    }
    Miktar = Kayit.Miktar;
    return Ratio(Kayit.Tutar, Kayit.MaliyetMiktari);
}

double AylikAgirlikliOrtalamaMaliyet(const QString& StokKodu, double& Miktar, double& DovizMaliyet,
                                     platform::TDateTime BasTar, platform::TDateTime BitTar, TMaliyetKaydi& Kayit)
{
    (void)BasTar; // the months always run from the stock's first movement
    DovizMaliyet = 0;
    int table = PlainMovements;
    MaliyetTablosuSec(table);
    const erp::TG_VClass& session = ValuationSession();
    // The branch setting alone is not enough: the session must also be the head office or the
    // holding.
    const bool allBranches = session.SubeDahilMaliyetSis() && (session.MerkezMi() || session.HoldingMi());

    if (session.OzelMaliyet() == QLatin1Char('E') && !ExcludedFromTheDatabaseFunction(session.Sirk_Adi())) {
        const double cost = MonthlyAverageByFunction(StokKodu, Miktar, DovizMaliyet, BitTar, allBranches, table);
        // On this route the record gets just its currency unit cost; its other fields stay as the
        // caller passed them.
        Kayit.DovizBirimMaliyet = DovizMaliyet;
        return cost;
    }

    MaliyetKaydiSifirla(Kayit);
    Kayit.DovizTutar = 0;
    // The month starts are compared with the bare date, so a time of day in BitTar plays no part
    // in ending the loop.
    const platform::TDateTime lastDay = BitTar.DatePart();
    // Both end days count, so a month that starts on the end date is still taken.
    for (platform::TDateTime start = FirstMonth(StokKodu, BitTar); start <= lastDay;
         start = core::LocalizationConvert::GetLastDayDateOfMonth(start).AddDays(1)) {
        // Both averages must be taken before GirisMiktari is overwritten below. In the first month
        // the record is still zero, so they are 0.
        double average = Ratio(Kayit.Tutar, Kayit.GirisMiktari);
        double currencyAverage = Ratio(Kayit.DovizTutar, Kayit.GirisMiktari);
        // The carried balance counts as an entry of the new month. If 10 pieces came in for 100
        // and 4 left, 6 are carried at 10, worth 60; 6 more at 20 make 180 / 12 = 15.
        Kayit.GirisMiktari = Kayit.Miktar;
        // A negative balance has no value to carry, so the month's average comes from its own
        // entries. Miktar itself stays negative and goes on into the quantity balance.
        if (Kayit.Miktar < 0) {
            Kayit.Tutar = 0;
            Kayit.GirisMiktari = 0;
            Kayit.DovizTutar = 0;
            average = 0;
            currencyAverage = 0;
        }
        // The month starts from the balance carried at the previous month's average.
        Kayit.Tutar = Kayit.Miktar * average;
        Kayit.DovizTutar = Kayit.Miktar * currencyAverage;
        // The last month is cut at BitTar: for 15 March the final pass covers 1 to 15 March.
        const platform::TDateTime end = std::min(core::LocalizationConvert::GetLastDayDateOfMonth(start), BitTar);
        DonemToplamlari(table, StokKodu, start, end, Kayit, true, allBranches);
    }

    double cost = 0;
    if (Kayit.GirisMiktari > 0) {
        cost = Kayit.Tutar / Kayit.GirisMiktari;
        DovizMaliyet = Kayit.DovizTutar / Kayit.GirisMiktari;
    }
    Miktar = Kayit.Miktar;
    Kayit.DovizBirimMaliyet = DovizMaliyet;
    return cost;
}

} // namespace costing
