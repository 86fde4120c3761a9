/*
 * Finds the unit cost or price of a stock for a valuation kind given as a number. MaliyetFiyatBul
 * is the switchboard: it sends averages and layers to their own calculations, reads other prices
 * from the open stock card, and uses the price list instead when the system asks for it and a
 * document context is given. Sales prices are then converted to the stock's price unit, and VAT is
 * added last. The helpers that read the card expect it to stand on the stock's row.
 */
#include "costing/cost_price.h"

#include "core/sql_dialect.h"
#include "costing/average_cost.h"
#include "costing/layer_cost.h"
#include "costing/movement_table.h"
#include "costing/price_lookup.h"
#include "costing/valuation_support.h"
#include "data/query.h"
#include "erp/erp_session.h"

#include <QStringList>

namespace costing {

namespace {

// The numbers are the values callers pass as Tip. Those between a First and a Last name have no
// name of their own; MaliyetFiyatBul turns them into a price number by subtraction, so each of
// these ranges must stay unbroken.
enum Kind {
    WeightedAverage = 1,
    MovingAverage = 2,
    FifoPrice = 3,
    LifoPrice = 4,
    PurchasePrice = 7,
    FirstSalesPrice = 8,
    LastSalesPrice = 11,
    FirstSalesPriceWithVat = 12,
    LastSalesPriceWithVat = 15,
    CurrencyPurchasePrice = 16,
    CurrencySalesPrice = 17,
    MonthlyAverage = 19,
    LastPurchaseOrSalePrice = 20,
};

// Documents of this kind name their customer by the alternative code.
constexpr int AlternativeCustomerDocument = 5;

double Field(const data::TXQuery& card, const QString& name)
{
    return card.FieldByName(name).AsFloat();
}

bool ListPricesApply(const DocumentContext* context)
{
    // The context test is part of the answer: after true, callers dereference the pointer without
    // a test of their own.
    return ValuationSession().Fiat_Sistemi() == QLatin1Char('E') && context;
}

// The price in the stock's price unit: the first unit as it is, the second and third by their ratios.
double InPriceUnit(const data::TXQuery& card, double price)
{
    const QString unit = card.FieldByName(QStringLiteral("FIAT_BIRIMI")).AsString();
    // The price is multiplied before the division: a price of 10 with a numerator of 1 and a
    // denominator of 4 gives 2.5.
    const auto ratio = [&](const char* numerator, const char* denominator) {
        const double below = Field(card, QLatin1String(denominator));
        // A unit without a denominator has no price.
        return below == 0 ? 0.0 : price * Field(card, QLatin1String(numerator)) / below;
    };
    // An empty or unknown unit ends in the default and gives 0, not the unconverted price.
    switch (unit.isEmpty() ? QChar().unicode() : unit.front().unicode()) {
    case '1': return price;
    case '2': return ratio("PAY_1", "PAYDA_1");
    case '3': return ratio("PAY2", "PAYDA2");
    default: return 0;
    }
}

double SalesPrice(const QString& code, const data::TXQuery& card, int number, int currency,
                  const DocumentContext* context)
{
    // Number is both the price list's price number and the ending of the card column: 2 reads
    // SATIS_FIAT2. Either price goes through the unit conversion below.
    const double price = ListPricesApply(context)
                             ? FiyatListesiFiyati(code, currency, number, QLatin1Char('S'), *context)
                             : Field(card, QStringLiteral("SATIS_FIAT") + QString::number(number));
    return InPriceUnit(card, price);
}

double WithVat(const data::TXQuery& card, double price)
{
    const qint64 rate = card.FieldByName(QStringLiteral("KDV_ORANI")).AsInteger();
    // The 100.0 makes this a floating-point division; in whole numbers a rate of 18 would add
    // nothing. A price of 100 becomes 118.
    return rate <= 0 ? 0 : price * (1 + rate / 100.0);
}

} // namespace

double IadeFiyatiSec(QChar GcKod, const QString& HTur, double IAF, double NF)
{
    // The empty test also protects front() below, which must not be called on an empty string.
    if (ValuationSession().OzelMaliyet() != QLatin1Char('E') || HTur.isEmpty())
        return NF;
    const QChar kind = HTur.front();
    // The range covers the letters 'G' to 'M' for exits, but entries take IAF just for 'L' and
    // 'M'. Under special costing a type 'H' exit therefore gives IAF and a type 'H' entry NF. A
    // null GcKod is treated as an exit.
    const bool returnedExit = GcKod != QLatin1Char('G') && kind >= QLatin1Char('G') && kind <= QLatin1Char('M');
    const bool returnedEntry = GcKod == QLatin1Char('G') && (kind == QLatin1Char('L') || kind == QLatin1Char('M'));
    return returnedExit || returnedEntry ? IAF : NF;
}

double SonGirisFiati(int Tip, const QString& StokKodu, platform::TDateTime BasTar, platform::TDateTime BitTar)
{
    int table = PlainMovements;
    MaliyetTablosuSec(table);
    const erp::TG_VClass& session = ValuationSession();
    data::TXQuery query;
    // Type 'E' rows are left out because their net price is an amount, as HareketliOrtalamaMaliyet
    // uses it, and not the price of one piece. The date order matters, since the loop keeps the
    // last price it meets.
    if (!OpenWithNoLock(query,
                        {QStringLiteral(" select STHAR_GCKOD, STHAR_HTUR, STHAR_NF, STHAR_BF, STHAR_IAF from ") +
                             MovementTableName(table),
                         QStringLiteral(" where stok_kodu = ") + core::Trnk(StokKodu),
                         QStringLiteral(" and  sthar_tarih  between ") + QuotedDate(BasTar),
                         QStringLiteral(" and  ") + QuotedDate(BitTar), QStringLiteral(" and STHAR_GCKOD = 'G'"),
                         QStringLiteral(" and STHAR_HTUR <> 'E'"), QStringLiteral(" and  ") + session.WhereXValue(),
                         QStringLiteral(" order by sthar_tarih ")}))
        return 0;
    // The last row counts, except depot transfers when depots are tracked.
    const bool skipTransfers = session.Local_Depo() == QLatin1Char('E');
    // Stays 0 when the period has no entry, or when every entry is a skipped transfer.
    double price = 0;
    for (; !query.Eof(); query.Next()) {
        const QString kind = query.FieldByName(QStringLiteral("STHAR_HTUR")).AsString();
        if (skipTransfers && kind.startsWith(QLatin1Char('B')))
            continue;
        // A Tip other than the gross kind gives the net price, with returns at their cost under
        // special costing. The query lets in just 'G' rows, so the exit rule of IadeFiyatiSec does
        // not come into play.
        if (Tip == LastEntryGrossPrice) {
            price = query.FieldByName(QStringLiteral("STHAR_BF")).AsFloat();
        } else {
            const QString direction = query.FieldByName(QStringLiteral("STHAR_GCKOD")).AsString();
            price = IadeFiyatiSec(direction.isEmpty() ? QChar() : direction.front(), kind,
                                  query.FieldByName(QStringLiteral("STHAR_IAF")).AsFloat(),
                                  query.FieldByName(QStringLiteral("STHAR_NF")).AsFloat());
        }
    }
    return price;
}

double SonSatAlFiati(const QString& StokKodu)
{
    data::TXQuery query;
    query.SetSQL(QStringLiteral("select son_satal_fiat from stsabitek \nwhere stok_kodu =") + core::Trnk(StokKodu));
    query.Open();
    return query.Eof() ? 0 : query.Fields(0).AsFloat();
}

double FiyatListesiFiyati(const QString& StokKodu, int DovizTipi, int FiyatNo, QChar AlisSatis,
                          const DocumentContext& Baglam)
{
    const QString& customer =
        Baglam.documentKind == AlternativeCustomerDocument ? Baglam.alternativeCustomerCode : Baglam.customerCode;
    // The price list's currency type is not handed back.
    int currency = DovizTipi;
    // The look-up needs a variable here; what it leaves in it is not used.
    double fourth = 0;
    return StokFiyatGetir(AlisSatis, StokKodu, customer, Baglam.date, static_cast<std::int16_t>(FiyatNo), currency,
                          QString(), fourth, false, false, -1, nullptr);
}

// The price kinds leave Miktar, OrtGun and Liste untouched, so the caller must set them beforehand
// if it reads them after such a call.
double MaliyetFiyatBul(int Tip, const QString& StokKodu, const data::TXQuery& Kart, TMaliyetKatmanListesi& Liste,
                       platform::TDateTime BasTar, platform::TDateTime BitTar, double& Miktar, double& OrtGun,
                       double DegerlenecekMiktar, int DovizTipi, const DocumentContext* Baglam)
{
    TMaliyetKaydi record;
    switch (Tip) {
    case WeightedAverage: return AgirlikliOrtalamaMaliyet(StokKodu, Miktar, record, BasTar, BitTar);
    case MovingAverage: return HareketliOrtalamaMaliyet(StokKodu, Miktar, record, BasTar, BitTar);
    case FifoPrice:
    case LifoPrice: {
        // The layer calculations get the stock's total entries and exits from the card, so Kart
        // must hold these two columns for the FIFO and LIFO kinds.
        const double entries = Field(Kart, QStringLiteral("Top_Giris_mik"));
        const double exits = Field(Kart, QStringLiteral("Top_cikis_mik"));
        return Tip == FifoPrice ? FifoToplamMaliyet(StokKodu, Miktar, OrtGun, BasTar, BitTar, entries, exits, Liste,
                                                    record, DegerlenecekMiktar)
                                : LifoToplamMaliyet(StokKodu, Miktar, OrtGun, BasTar, BitTar, entries, exits, Liste,
                                                    record, DegerlenecekMiktar);
    }
    case LastEntryNetPrice:
    case LastEntryGrossPrice: return SonGirisFiati(Tip, StokKodu, BasTar, BitTar);
    case PurchasePrice:
        return ListPricesApply(Baglam) ? FiyatListesiFiyati(StokKodu, DovizTipi, 1, QLatin1Char('A'), *Baglam)
                                       : Field(Kart, QStringLiteral("ALIS_FIAT1"));
    case CurrencyPurchasePrice: return Field(Kart, QStringLiteral("DOV_ALIS_FIAT"));
    case CurrencySalesPrice: return Field(Kart, QStringLiteral("DOV_SATIS_FIAT"));
    case MonthlyAverage: {
        // Needed for the call, but the currency cost is dropped: this function hands back a single
        // price.
        double currencyCost = 0;
        return AylikAgirlikliOrtalamaMaliyet(StokKodu, Miktar, currencyCost, BasTar, BitTar, record);
    }
    case LastPurchaseOrSalePrice: return SonSatAlFiati(StokKodu);
    default: break;
    }
    // Kind 9 becomes sales price 9 - 8 + 1 = 2; in the VAT range below, kind 14 becomes 14 - 12 +
    // 1 = 3.
    if (Tip >= FirstSalesPrice && Tip <= LastSalesPrice)
        return SalesPrice(StokKodu, Kart, Tip - FirstSalesPrice + 1, DovizTipi, Baglam);
    if (Tip >= FirstSalesPriceWithVat && Tip <= LastSalesPriceWithVat)
        return WithVat(Kart, SalesPrice(StokKodu, Kart, Tip - FirstSalesPriceWithVat + 1, DovizTipi, Baglam));
    // An unknown kind gives 0, which looks the same to the caller as a stock without a price.
    return 0;
}

} // namespace costing
