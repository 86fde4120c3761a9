/*
 * Has the database procedure LIFOFIFO compute the FIFO or LIFO layers of one stock and turns its
 * rows into a unit cost, or into the price of a given quantity. The public functions only choose
 * the order and the mode; a shared core clears the record, gives up early when there is nothing to
 * value, runs the procedure and reads its rows. The caller's record carries state through these
 * steps. In price mode DegerlenecekMiktar goes in as the quantity to value and becomes 0 once a
 * row has answered, so it must be set before the core runs.
 */
#include "costing/layer_cost.h"

#include "core/localization.h"
#include "core/sql_dialect.h"
#include "costing/movement_table.h"
#include "costing/valuation_support.h"
#include "data/query.h"
#include "erp/erp_session.h"

#include <QStringList>

namespace costing {

namespace {

enum class Order { Fifo, Lifo };

// The arguments go by position, so their order must match the procedure's parameters. The period
// start is derived from its end: for 17 March the procedure gets 1 March and 17 March, and the
// caller's own start date is not passed on.
QString ProcedureArguments(const QString& code, platform::TDateTime to, bool priceMode, double toValue, Order order,
                           bool allBranches, int table)
{
    const erp::TG_VClass& session = ValuationSession();
    // The first argument is a whole condition and is therefore quoted twice: the inner Trnk makes
    // the code a literal inside the condition, the outer one makes the condition a literal
    // argument.
    return QStringList{core::Trnk(QStringLiteral("Stok_Kodu = ") + core::Trnk(code)),
                       QuotedDate(core::LocalizationConvert::GetFirstDayDateOfMonth(to)),
                       QuotedDate(to),
                       priceMode ? QStringLiteral("'P'") : QStringLiteral("'X'"),
                       core::DBFloatStr(toValue),
                       QuotedFlag(order == Order::Fifo),
                       QStringLiteral("0"),
                       QString::number(session.Vorelk_Sube()),
                       QuotedFlag(allBranches),
                       QuotedSetting(session.Local_Depo()),
                       QuotedSetting(session.Dovizli_Muhasebe()),
                       QString::number(session.Firma_Dov_Tipi()),
                       core::Trnk(QString(MovementTableLetter(table)))}
        .join(QLatin1Char(','));
}

// Runs the procedure and leaves its rows open in the query.
void RunProcedure(data::TXQuery& query, const QString& arguments)
{
    // Outside Oracle the Exec itself delivers the rows. The line break after --Select ends that
    // SQL comment; without it the Exec would be commented out.
    if (!OnOracle()) {
        query.RecSQL(QStringLiteral("--Select \nExec LIFOFIFO\n") + arguments);
        return;
    }
    // A PL/SQL block returns no rows, so a second statement fetches them from OUTTABLE; it must
    // run after the block and in this order.
    query.Execute(QStringLiteral("Begin LIFOFIFO (") + arguments + QStringLiteral("); End;"));
    query.RecSQL(QStringLiteral("SELECT * FROM OUTTABLE ORDER BY STOKKODU, TARIH"));
}

// Adds the procedure's rows to the record: the value of the quantity in price mode, else the layers.
void ReadResult(data::TXQuery& query, bool priceMode, TMaliyetKatmanListesi& layers, TMaliyetKaydi& record)
{
    if (priceMode) {
        if (!query.Eof()) {
            // The quantity is used before it is zeroed; swapped, the amount would be 0. A FIYAT of
            // 12.5 for a quantity of 4 makes Tutar 50. Without a row the quantity stays positive,
            // which tells PriceForQuantity that there was no answer.
            record.Tutar = query.FieldByName(QStringLiteral("FIYAT")).AsFloat() * record.DegerlenecekMiktar;
            record.DegerlenecekMiktar = 0;
        }
        return;
    }
    if (query.Eof()) {
        record.DovizBirimMaliyet = 0;
        return;
    }
    const data::TXField& price = query.FieldByName(QStringLiteral("FIYAT"));
    const data::TXField& flag = query.FieldByName(QStringLiteral("Flag"));
    const data::TXField& date = query.FieldByName(QStringLiteral("TARIH"));
    const data::TXField& quantity = query.FieldByName(QStringLiteral("MIKTAR"));
    const data::TXField& currencyPrice = query.FieldByName(QStringLiteral("CURFIYAT"));
    for (; !query.Eof(); query.Next()) {
        const QString kind = flag.AsString();
        // Only 'G' rows become layers. An 'E' row adds to the two price totals and touches neither
        // quantity nor amount, and rows with another flag are passed over.
        if (kind == QLatin1String("G")) {
            TMaliyetKatmani layer;
            layer.Tarih = date.AsDateTime().Value();
            layer.Miktar = quantity.AsFloat();
            layer.Fiyat = price.AsFloat();
            layer.Tutar = layer.Miktar * layer.Fiyat;
            // An unset reference date becomes the current time at the first layer and stays in the
            // record, so later layers are aged against the same moment.
            if (record.RefTarih == 0)
                record.RefTarih = platform::TDateTime::Now().Value();
            layer.Gun = WholeDays(record.RefTarih - layer.Tarih);
            layers.push_back(layer);
            record.Tutar += layer.Tutar;
            record.DovizBirimMaliyet += currencyPrice.AsFloat() * layer.Miktar;
            record.Miktar += layer.Miktar;
            // Weights the age by the amount: 10 days at 100 and 40 days at 300 add up to 13000,
            // which LayerResult divides by the total of 400 to give 32.5 days.
            record.GunTutarToplami += layer.Gun * layer.Tutar;
        } else if (kind == QLatin1String("E")) {
            record.KatmanFiyatToplami += price.AsFloat();
            record.KatmanDovizFiyatToplami += currencyPrice.AsFloat();
        }
    }
    // The loop added currency price times quantity, so dividing by the total quantity gives a
    // weighted unit price. With currency accounting off or a quantity of 0 the result is 0.
    if (CurrencyAccountingFOrI(ValuationSession().Dovizli_Muhasebe()) && record.Miktar != 0)
        record.DovizBirimMaliyet /= record.Miktar;
    else
        record.DovizBirimMaliyet = 0;
}

// The unit cost of the layers; the record's GirisMiktari becomes their amount-weighted age.
double LayerResult(double& quantity, double& averageAge, TMaliyetKaydi& record)
{
    // Layers worth 400 for 8 units cost 50 each. A quantity or an amount of 0 gives 0 instead of a
    // division by zero.
    const double cost = record.Miktar != 0 ? record.Tutar / record.Miktar : 0;
    quantity = record.Miktar;
    record.GirisMiktari = record.Tutar != 0 ? record.GunTutarToplami / record.Tutar : 0;
    averageAge = WholeDays(record.GirisMiktari);
    return cost;
}

// True only for 1 January to 31 December of one year, whatever the time of day. The last test is
// needed because 1 January 2023 to 31 December 2024 passes the first two.
bool WholeCalendarYear(platform::TDateTime from, platform::TDateTime to)
{
    using core::LocalizationConvert;
    return from.DatePart() == LocalizationConvert::GetFirstDayDateofYear(from) &&
           to.DatePart() == LocalizationConvert::GetLastDayDateOfYear(to) &&
           LocalizationConvert::GetFirstDayDateofYear(from) == LocalizationConvert::GetFirstDayDateofYear(to);
}

// Sets quantity and averageAge only when it reaches the end in layer mode; the early returns and
// price mode leave them as the caller had them.
double LayerCost(Order order, const QString& code, double& quantity, double& averageAge, platform::TDateTime from,
                 platform::TDateTime to, bool priceMode, double entries, double exits, TMaliyetKatmanListesi& layers,
                 TMaliyetKaydi& record, bool allBranches)
{
    // Comes before the early returns so that a stock with nothing to value does not keep the sums
    // of the one before.
    MaliyetKaydiSifirla(record);
    if (order == Order::Lifo)
        layers.clear();
    if (entries == 0 && exits == 0)
        return 0;
    // A year that gives out more than it took in has nothing left to value.
    if (WholeCalendarYear(from, to) && exits > entries)
        return 0;
    int table = PlainMovements;
    // Replaces the starting value and checks the cost table before the procedure is run.
    MaliyetTablosuSec(table);
    data::TXQuery query;
    RunProcedure(query, ProcedureArguments(code, to, priceMode, record.DegerlenecekMiktar, order, allBranches, table));
    ReadResult(query, priceMode, layers, record);
    return priceMode ? 0 : LayerResult(quantity, averageAge, record);
}

double PriceForQuantity(Order order, const QString& code, double& quantity, double& averageAge,
                        platform::TDateTime from, platform::TDateTime to, double entries, double exits,
                        TMaliyetKatmanListesi& layers, TMaliyetKaydi& record, double toValue)
{
    // Must be set first: LayerCost sends this quantity to the procedure and multiplies the
    // answered price by it.
    record.DegerlenecekMiktar = toValue;
    LayerCost(order, code, quantity, averageAge, from, to, true, entries, exits, layers, record, false);
    // LayerCost gives 0 in price mode, so the answer is taken from the record. A quantity still
    // above 0 means that no row came or that the core returned early. For 4 units and a Tutar of
    // 50 the price is 12.5.
    return toValue > 0 && record.DegerlenecekMiktar <= 0 ? record.Tutar / toValue : 0;
}

} // namespace

double FifoMaliyet(const QString& StokKodu, double& Miktar, double& OrtGun, platform::TDateTime BasTar,
                   platform::TDateTime BitTar, bool FiyatModu, double GirisMik, double CikisMik,
                   TMaliyetKatmanListesi& Liste, TMaliyetKaydi& Kayit, bool SubeDahil)
{
    return LayerCost(Order::Fifo, StokKodu, Miktar, OrtGun, BasTar, BitTar, FiyatModu, GirisMik, CikisMik, Liste, Kayit,
                     SubeDahil);
}

double LifoMaliyet(const QString& StokKodu, double& Miktar, double& OrtGun, platform::TDateTime BasTar,
                   platform::TDateTime BitTar, bool FiyatModu, double GirisMik, double CikisMik,
                   TMaliyetKatmanListesi& Liste, TMaliyetKaydi& Kayit, bool SubeDahil)
{
    return LayerCost(Order::Lifo, StokKodu, Miktar, OrtGun, BasTar, BitTar, FiyatModu, GirisMik, CikisMik, Liste, Kayit,
                     SubeDahil);
}

double FifoToplamMaliyet(const QString& StokKodu, double& Miktar, double& OrtGun, platform::TDateTime BasTar,
                         platform::TDateTime BitTar, double GirisToplami, double CikisToplami,
                         TMaliyetKatmanListesi& Liste, TMaliyetKaydi& Kayit, double DegerlenecekMiktar)
{
    return PriceForQuantity(Order::Fifo, StokKodu, Miktar, OrtGun, BasTar, BitTar, GirisToplami, CikisToplami, Liste,
                            Kayit, DegerlenecekMiktar);
}

// Unlike the FIFO counterpart this empties Liste, although price mode adds no layers to it.
double LifoToplamMaliyet(const QString& StokKodu, double& Miktar, double& OrtGun, platform::TDateTime BasTar,
                         platform::TDateTime BitTar, double GirisToplami, double CikisToplami,
                         TMaliyetKatmanListesi& Liste, TMaliyetKaydi& Kayit, double DegerlenecekMiktar)
{
    return PriceForQuantity(Order::Lifo, StokKodu, Miktar, OrtGun, BasTar, BitTar, GirisToplami, CikisToplami, Liste,
                            Kayit, DegerlenecekMiktar);
}

} // namespace costing
