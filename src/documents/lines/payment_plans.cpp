/*
 * Splits a document's total into the dated instalments of its payment plan, and beside that works
 * out a line's cost, the price of a configured product, a risk limit amount and a number's display
 * text. The plan function walks the plan rows in order, carrying one running date from row to row,
 * and passes each date through an outside due-date call before storing it. The database functions
 * borrow the caller's query and close it before loading their own rows, so a result the caller
 * still has open there is lost. The remaining helpers work from their arguments and the library
 * switches alone, and nothing here has to be called in a fixed order.
 */
#include "documents/lines/payment_plans.h"

#include "core/date_helpers.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "costing/cost_price.h"
#include "data/query.h"
#include "data/query_text.h"
#include "documents/lines/document_lookups.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/lines.h"
#include "erp/erp_session.h"
#include "forms/lookup_helpers.h"
#include "platform/date_text.h"
#include "platform/exceptions.h"
#include "platform/format_settings.h"
#include "platform/number_text.h"

#include <QDate>
#include <cmath>

namespace documents {

namespace {

// The kinds of a plan row's due date.
enum VadeTipi { IlkTarihGunu, OncekiVadeArti, AyinGunu, AySonu, AySonuArti, OdemeGunu };

// The kind of message box that shows a failure.
constexpr int HataKutusu = 1;

// Keeps the outside due-date window closed while the plan runs.
class VadePenceresiKapali {
public:
    VadePenceresiKapali() { forms::VadePenceresiniGosterCagir(0); }
    ~VadePenceresiKapali() { forms::VadePenceresiniGosterCagir(1); }
    VadePenceresiKapali(const VadePenceresiKapali&) = delete;
    VadePenceresiKapali& operator=(const VadePenceresiKapali&) = delete;
};

// Day Gun of the date's month, at most its last day.
platform::TDateTime DayOfMonth(platform::TDateTime date, int day)
{
    // Clamped at both ends: day 31 in April gives the 30th, and day 0 gives the 1st.
    const QDate d = date.ToQDate();
    return platform::TDateTime::FromDate(d.year(), d.month(), std::clamp(day, 1, d.daysInMonth()));
}

// The day of the given date plays no part: 15 January with 1 month gives the last day of February,
// with 0 months 31 January.
platform::TDateTime LastDayAfterMonths(platform::TDateTime date, int months)
{
    const QDate d = date.ToQDate().addMonths(months);
    return platform::TDateTime::FromDate(d.year(), d.month(), d.daysInMonth());
}

bool Evet(QChar c)
{
    return c == QLatin1Char('E');
}

// Without a session the answer is false, so callers fall back to the dbo form of a function call.
bool OnOracle()
{
    const auto* session = core::CurrentSession();
    return session && session->DataBaseType() == core::TDataBaseType::dtOracle;
}

} // namespace

platform::TDateTime VadeTarihiBul(const QString& CariKod, platform::TDateTime Tarih)
{
    return forms::VadeBulCagir(CariKod, 0, Tarih);
}

// An empty vector means the plan has no rows; nullopt means a platform exception was caught and
// its message already shown, so callers must tell the two apart.
std::optional<std::vector<TOdemeVadesi>> OdemePlaniVadeleri(data::TXQuery& Q, const TUstBilgiler& Ust, const PARAM& Prm,
                                                            std::uint8_t Yuvarlama)
{
    try {
        double total = Ust.GenelToplam;
        // Taxes marked as separate leave the total before the shares are taken, so the instalments
        // add up to the reduced total.
        if (Prm.KDV_OZEL_KODU == Ust.Kod1 || Prm.KDV_OZEL_KODU == Ust.Kod2) {
            if (Evet(Prm.KDV_AYRILSIN))
                total -= Ust.KDV;
            if (Evet(Prm.Otv_Ayrilsin))
                total -= Ust.OTV;
        }
        // Must stay a named local: it lives to the end of the try block, so the window call is
        // also made on an exception, before the handler shows its message.
        const VadePenceresiKapali window;
        Q.Close();
        // The order matters, since the running date and the previous row's due date both depend on
        // the rows already handled.
        Q.RecSQL(core::Sql("Select * from CaOdeTra{nolock}Where OdeKod = {plan} Order by SiraNo",
                           {{"nolock", data::NoLockHint()}, {"plan", core::Trnk(Ust.OdeKod)}}));
        std::vector<TOdemeVadesi> rows;
        platform::TDateTime date = Ust.Tarih;
        const QString customer = Ust.Cari.Kod;
        for (; !Q.Eof(); Q.Next()) {
            const int order = static_cast<int>(Q.FieldByName(QStringLiteral("SIRANO")).AsInteger());
            const int type = static_cast<int>(Q.FieldByName(QStringLiteral("VADETIPI")).AsInteger());
            const int days = static_cast<int>(Q.FieldByName(QStringLiteral("GUN")).AsInteger());
            const int months = static_cast<int>(Q.FieldByName(QStringLiteral("I_YEDEK1")).AsInteger());
            // The row's own due date; an unknown kind keeps the running date. The running date
            // itself is the base for the next row.
            platform::TDateTime given = date;
            switch (type) {
            // Leaves the running date unclipped by this row and goes back to the document's day:
            // from 31 January, a row falling in April gets the 30th and one in May the 31st.
            case IlkTarihGunu: given = order == 1 ? Ust.Tarih : DayOfMonth(date, Ust.Tarih.Day()); break;
            case OncekiVadeArti:
                // Counts from the stored due date of the previous row, which discards the month
                // added at the end of the loop. Two rows of 30 days from 1 January give 31 January
                // and, outside a leap year, 2 March, if the due-date call leaves them unchanged.
                if (!rows.empty())
                    date = rows.back().Tarih;
                date = date.AddDays(days);
                given = date;
                break;
            case AyinGunu: given = date = DayOfMonth(date, days); break;
            case AySonu: given = date = LastDayAfterMonths(date, months); break;
            case AySonuArti:
                // The month end is taken only while the running date still equals the document's
                // date, as on the first row; otherwise the days are simply added.
                if (date == Ust.Tarih)
                    date = LastDayAfterMonths(date, months);
                given = date = date.AddDays(days);
                break;
            case OdemeGunu: given = date = Ust.Tarih.AddDays(Ust.OdemeGunu); break;
            default: break;
            }
            TOdemeVadesi row;
            row.Tarih = VadeTarihiBul(customer, given);
            row.VadeTarihi = platform::FormatDateTime(platform::FormatSettings().ShortDateFormat, row.Tarih).left(10);
            row.Gun = days;
            row.Oran = Q.FieldByName(QStringLiteral("ORAN")).AsFloat();
            row.Tutar = core::Yuvarla(Yuvarlama, total * row.Oran / 100);
            rows.push_back(row);
            date = date.AddMonths(1);
        }
        Q.Close();
        double sum = 0;
        for (const TOdemeVadesi& row : rows)
            sum += row.Tutar;
        // The last row takes the whole difference. Three rows of 33.33 on 1000 give 333.30 each at
        // two decimals, so the last becomes 333.40; two rows of 40 give 400 and 600.
        if (!rows.empty() && core::Yuvarla(Yuvarlama, sum) != core::Yuvarla(Yuvarlama, total))
            rows.back().Tutar = core::Yuvarla(Yuvarlama, rows.back().Tutar + total - sum);
        return rows;
    } catch (const platform::Exception& error) {
        core::ShowVorelkMesaj(error.Message(), HataKutusu);
        return std::nullopt;
    }
}

double KalemMaliyetGetir(bool KayitliMaliyet, data::TXQuery& Q, const PARAM& Prm, const TGnlFat& Fat, int DovizTipi,
                         double Miktar, TGnlKalem& Kalem, platform::TDateTime Tarih)
{
    static const QString Methods = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    const bool periodTotals = Prm.MALIYET_TIPI == QLatin1Char('C') || Prm.MALIYET_TIPI == QLatin1Char('D');
    const QString stock = core::Trnk(Kalem.STra_KOD);
    Q.Close();
    // Methods C and D read the STOKPH row of depot 0, the others the stock card; without a session
    // the scope condition lets every row through.
    if (periodTotals) {
        const auto* session = core::CurrentSession();
        Q.RecSQL(core::Sql("Select * From STOKPH Where Stok_Kodu = {stock} And Depo_Kodu = {all} And {scope}",
                           {{"stock", stock},
                            {"all", core::Trnk(QStringLiteral("0"))},
                            {"scope", session ? session->WhereXValue() : QStringLiteral(" (1=1) ")}}));
    } else {
        Q.RecSQL(QStringLiteral("Select * From STSABIT Where Stok_Kodu = ") + stock);
    }
    double cost = 0;
    if (!Q.Eof()) {
        costing::TMaliyetKatmanListesi layers;
        costing::DocumentContext context;
        context.documentKind = static_cast<int>(Fat.AltFat());
        context.customerCode = Fat.Ust.Cari.Kod;
        context.alternativeCustomerCode = Fat.Ust.Cari_Kod2;
        context.date = Tarih;
        double quantity = Miktar;
        double averageDays = 0;
        // The method number is the letter's place in the list, A being 1 and C 3; a letter not
        // listed gives 0. Q is handed over still open on the row found above.
        cost = costing::MaliyetFiyatBul(static_cast<int>(Methods.indexOf(Prm.MALIYET_TIPI)) + 1, Kalem.STra_KOD, Q,
                                        layers, core::MaliBaslangicTarihi(MaliYilBaslangicAyi()), Tarih, quantity,
                                        averageDays, Miktar, DovizTipi, &context);
        Kalem.Yed_Bf = cost;
    }
    Q.Close();
    // The two differ only when no row was found: the stored cost then keeps its earlier value,
    // while the fresh one is 0.
    return KayitliMaliyet ? Kalem.Yed_Bf : cost;
}

double EsnekYapFiyatGetir(data::TXQuery& Q, const QString& StokKodu, const QString& YapKod, const QString& FiyatGrubu,
                          int DovizTipi, int FiyatNo, QChar Tip, platform::TDateTime Tarih)
{
    const auto* session = erp::CurrentGV();
    if (!session || !session->EsnekYapVarMi() || YapKod.isEmpty())
        return 0;
    if (FiyatNo == 0)
        FiyatNo = 1;
    Q.Close();
    Q.RecSQL(QStringLiteral("select * from esnyaptra where yapkod = ") + core::Trnk(YapKod));
    // Collected first because the price calls below reuse Q, which would end a loop over its rows.
    std::vector<std::pair<QString, QString>> features;
    for (; !Q.Eof(); Q.Next())
        features.emplace_back(Q.FieldByName(QStringLiteral("OZKOD")).AsString(),
                              Q.FieldByName(QStringLiteral("DEGERKOD")).AsString());
    Q.Close();
    double price = 0;
    for (const auto& [feature, value] : features) {
        const QString call =
            core::Sql("Zqk_EnsFiyatGetir({stock},{type},{date},{feature},{value},{number},{currency},{group})",
                      {{"stock", core::Trnk(StokKodu)},
                       {"type", core::Trnk(QString(Tip))},
                       {"date", core::Trnk(core::DBDateStr(Tarih))},
                       {"feature", core::Trnk(feature)},
                       {"value", core::Trnk(value)},
                       {"number", QString::number(FiyatNo)},
                       {"currency", QString::number(DovizTipi)},
                       {"group", core::Trnk(FiyatGrubu)}});
        Q.RecSQL(OnOracle() ? QStringLiteral("Select ") + call + QStringLiteral(" from dual")
                            : QStringLiteral("Select dbo.") + call);
        // The price is the sum over the features; a call that returns no row adds nothing.
        if (!Q.Eof())
            price += Q.Fields(0).AsFloat();
        Q.Close();
    }
    return price;
}

// Gives 0 for kinds other than afSSip or with the switch off. A positive Tutar is the base: 1000
// at Oran 20 gives 200.
double RiskLimitTutari(TAltFat Tur, double Tutar, double Oran)
{
    if (!RiskLimitOranVar() || Tur != TAltFat::afSSip)
        return 0;
    return (Tutar > 0 ? Tutar : RiskLimitOrani()) * Oran / 100;
}

QString SayiFormatla(int Ondalik, bool Sifir, bool SabitOndalik, QString& Sonuc, double Sayi)
{
    // Sifir matters only with 0 decimals, as the decimal branch adds its own 0: two decimals give
    // #,##0.00 when fixed and #,##0.## when not. With -1 the mask is replaced outright.
    QString mask = Sifir && Ondalik == 0 ? QStringLiteral("#,##0") : QStringLiteral("#,##");
    if (Ondalik > 0)
        mask += QStringLiteral("0.") + QString(Ondalik, SabitOndalik ? QLatin1Char('0') : QLatin1Char('#'));
    else if (Ondalik == -1)
        mask = QStringLiteral("#,##0.#########");
    Sonuc = platform::FormatFloat(mask, Sayi);
    return Sonuc;
}

} // namespace documents
