/*
 * Holds what the stock transfers have in common: reporting, unit costs, copying of missing stock
 * cards and small builders of SQL text. For FIFO and LIFO, PrepareLayerCosts points layerCosts_ at
 * a table covering the stocks, and MaliyetBul then looks each stock up there; without that table
 * it values the stock by itself. Session values come through StockSession, so these parts need a
 * thread with an ERP session.
 */
#include "transfer/stock/stock_transfer_base.h"

#include "transfer/base/company_context.h"
#include "transfer/base/master_copies.h"

#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "costing/average_cost.h"
#include "costing/layer_cost.h"
#include "data/query.h"
#include "erp/erp_session.h"
#include "platform/exceptions.h"

namespace transfer::stock {

namespace {

const QString StockCardTrigger = QStringLiteral("ZQT_STSABITI");
const QString StockCardTable = QStringLiteral("TBLSTSABIT");

// Values a stock at the head office for as long as it lives, when the session is a branch and costing spans
// the branches; the session's own head-office flag and branch come back in every case.
class HeadOfficeValuation {
public:
    HeadOfficeValuation() : session_(StockSession())
    {
        // At the head office, or where costing does not span the branches, nothing is switched and
        // the destructor has nothing to restore.
        if (session_.MerkezMi() || !session_.SubeDahilMaliyetSis())
            return;
        switched_ = true;
        merkezMi_ = session_.MerkezMi();
        sube_ = session_.Vorelk_Sube();
        session_.SetMerkezMi(true);
        session_.SetVorelk_Sube(session_.MerkezKodu());
        // Comes after both setters, so that the registration sees the head office's values.
        session_.VrnSessionAyarla(true);
    }
    ~HeadOfficeValuation()
    {
        if (!switched_)
            return;
        session_.SetMerkezMi(merkezMi_);
        session_.SetVorelk_Sube(sube_);
        // An exception leaving a destructor would end the program, so a failed registration is
        // swallowed here.
        try {
            session_.VrnSessionAyarla(true);
        } catch (...) {
            // The session's own values are back; the registered row follows at the next registration.
        }
    }
    // A copy would restore the session a second time, possibly while the original is still at
    // work.
    HeadOfficeValuation(const HeadOfficeValuation&) = delete;
    HeadOfficeValuation& operator=(const HeadOfficeValuation&) = delete;

private:
    erp::TG_VClass& session_;
    bool switched_ = false;
    bool merkezMi_ = false;
    std::int16_t sube_ = 0;
};

bool IdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#') || c == QLatin1Char('@') ||
           c == QLatin1Char('$');
}

} // namespace

StockTransferBase::StockTransferBase(const TargetCompany& target, StockReports reports)
    : target_(target), reports_(std::move(reports))
{
}

void StockTransferBase::HataYaz(const QString& text)
{
    hataMsg_ = text;
    if (reports_.HataYaz)
        reports_.HataYaz(text);
}

void StockTransferBase::InfoYaz(const QString& text)
{
    infoMsg_ = text;
    if (reports_.InfoYaz)
        reports_.InfoYaz(text);
}

void StockTransferBase::ItemProgress(const QString& text)
{
    // The text is recorded even when the screen is not told. The first call passes because the
    // timer has not started; later ones within ItemProgressInterval of the last shown text stop
    // below.
    infoMsg_ = text;
    if (itemProgress_.isValid() && itemProgress_.elapsed() < ItemProgressInterval)
        return;
    itemProgress_.start();
    if (reports_.InfoYaz)
        reports_.InfoYaz(text);
}

bool StockTransferBase::Soru(const QString& text) const
{
    // With no question handler the answer is no.
    return reports_.Soru && reports_.Soru(text);
}

UnitCost StockTransferBase::MaliyetBul(const StockOptions& options, const QString& stockCode, double quantity,
                                       costing::TMaliyetKatmanListesi& layers) const
{
    UnitCost result;
    costing::TMaliyetKaydi record;
    // Not used by name: its lifetime keeps the session at the head office until the method
    // returns, for the live valuations and queries below.
    const HeadOfficeValuation headOffice;
    const bool branches = StockSession().SubeDahilMaliyetSis();
    const auto from = costing::BosTarih;
    const auto to = options.PzvBazTar;
    double balance = 0;
    double age = 0;
    switch (options.MalTur) {
    case MalTur::Fifo:
    case MalTur::Lifo:
        layers.clear();
        if (layerCosts_) {
            // The table is keyed by upper-case stock code. A stock missing from it keeps an empty
            // layer list and the untouched initial result.
            if (const auto found = layerCosts_->constFind(stockCode.toUpper()); found != layerCosts_->cend()) {
                layers = found->layers;
                result.cost = found->cost;
                result.layerCurrencyCost = found->currencyCost;
            }
            break;
        }
        result.cost =
            options.MalTur == MalTur::Fifo
                ? costing::FifoMaliyet(stockCode, balance, age, from, to, false, quantity, 0, layers, record, branches)
                : costing::LifoMaliyet(stockCode, balance, age, from, to, false, quantity, 0, layers, record, branches);
        result.layerCurrencyCost = record.DovizBirimMaliyet;
        break;
    case MalTur::WeightedAverage:
        result.cost = costing::AgirlikliOrtalamaMaliyet(stockCode, balance, record, from, to);
        break;
    case MalTur::MovingAverage:
        result.cost = costing::HareketliOrtalamaMaliyet(stockCode, balance, record, from, to);
        break;
    case MalTur::MonthlyAverage:
        result.cost = costing::AylikAgirlikliOrtalamaMaliyet(stockCode, balance, result.currencyCost, from, to, record);
        break;
    case MalTur::CostAccounting: {
        data::TXQuery query;
        // Without a row for the stock, both costs stay as UnitCost was constructed.
        if (query.RecSQL(QStringLiteral("Select Birim_Maliyet,CurBirim_Maliyet From StSabitek Where Stok_Kodu = ") +
                         core::Trnk(stockCode))) {
            result.cost = query.Fields(0).AsFloat();
            result.currencyCost = query.Fields(1).AsFloat();
        }
        break;
    }
    case MalTur::PurchasePrice: {
        data::TXQuery query;
        if (query.RecSQL(QStringLiteral("SELECT ALIS_FIAT1 FROM TBLSTSABIT WHERE STOK_KODU = ") +
                         core::Trnk(stockCode)))
            result.cost = query.FieldByName(QStringLiteral("ALIS_FIAT1")).AsFloat();
        break;
    }
    default: break;
    }
    return result;
}

void StockTransferBase::PrepareLayerCosts(const StockOptions& options)
{
    // Cleared first, so that a run with another costing method cannot use the table of an earlier
    // one.
    layerCosts_ = nullptr;
    if (options.MalTur != MalTur::Fifo && options.MalTur != MalTur::Lifo)
        return;
    const erp::TG_VClass& session = StockSession();
    // A branch whose costing spans the branches is valued at the head office, as one stock's valuation is.
    const bool headOffice = !session.MerkezMi() && session.SubeDahilMaliyetSis();
    const int branch = headOffice ? session.MerkezKodu() : session.Vorelk_Sube();
    if (!options.LayerCosts)
        ownLayerCosts_ = std::make_unique<RunLayerCosts>();
    // The caller's table is shared between transfers and must outlive this object's use of it;
    // otherwise a table owned here serves this transfer alone.
    RunLayerCosts& costs = options.LayerCosts ? *options.LayerCosts : *ownLayerCosts_;
    layerCosts_ = &costs.Of(options.MalTur == MalTur::Fifo, options.PzvBazTar, branch, session.SubeDahilMaliyetSis());
}

const QHash<QString, costing::StockLayerCost>& RunLayerCosts::Of(bool fifo, platform::TDateTime date, int branch,
                                                                 bool spanning)
{
    const Key key{fifo, date.Value(), branch, spanning};
    // One result is kept at a time. A second call with the same method, date, branch and spanning
    // flag reuses it, while a change in any of them recalculates and replaces the contents behind
    // references handed out earlier. The key is stored after the calculation, so a failed one
    // leaves the old pair intact.
    if (!key_ || !(*key_ == key)) {
        costs_ = costing::AllLayerCosts(fifo, date, branch, spanning);
        key_ = key;
    }
    return costs_;
}

bool StockTransferBase::CopyMissingCards()
{
    const ErrorLog errors = [this](const QString& text) { HataYaz(text); };
    if (!target_.AlterTrg(StockCardTrigger, StockCardTable, true, errors))
        return false;
    const QString source = core::CrossDBTableName(AktifSirket(true), {});
    const QString target = target_.Prefix();
    try {
        StokSabitAktar(source, target, false, 1, 1, reports_.MemoYaz);
        StokMuhDetayAktar(source, target, reports_.MemoYaz);
    } catch (...) {
        // The switch made before the copy is reversed on this path as well, before the exception
        // travels on.
        target_.AlterTrg(StockCardTrigger, StockCardTable, false, errors);
        throw;
    }
    target_.AlterTrg(StockCardTrigger, StockCardTable, false, errors);
    return true;
}

erp::TG_VClass& StockSession()
{
    erp::TG_VClass* session = erp::CurrentGV();
    // Throwing here lets callers use the reference without a test for null.
    if (!session)
        throw platform::Exception(QStringLiteral("The thread has no ERP session"));
    return *session;
}

QString TextOrEmpty(const QString& column)
{
    return core::DBIsNullExpr(column, core::TFieldType::ftString);
}

QString BlankForNull(const QString& column)
{
    // Null becomes a single space, not an empty string.
    return core::DBNull() + QStringLiteral("(") + column + QStringLiteral(",' ')");
}

QString AndRestriction(const QString& restriction)
{
    if (restriction.trimmed().isEmpty())
        return {};
    // The brackets keep an OR inside the restriction: A=1 OR B=2 becomes AND (A=1 OR B=2), so it
    // cannot loosen the conditions before it.
    return QStringLiteral(" AND (") + restriction + QStringLiteral(") ");
}

QString RestrictionOn(const QString& column, const QString& restriction)
{
    if (restriction.trimmed().isEmpty())
        return {};
    return QStringLiteral(" AND ") + column + QStringLiteral(" IN (SELECT STOK_KODU FROM STSABIT WHERE (") +
           restriction + QStringLiteral(")) ");
}

QString OnStockCardTable(const QString& restriction)
{
    // Replaces the qualifier outside quoted text, in any letter case: stsabit.KOD = 'STSABIT.X'
    // becomes TBLSTSABIT.KOD = 'STSABIT.X'. A doubled quote inside a literal flips the flag twice
    // and so leaves it as it was. The character before must not belong to an identifier, which
    // keeps TBLSTSABIT. from being prefixed again.
    static const QString prefix = QStringLiteral("STSABIT.");
    QString result;
    bool quoted = false;
    for (int i = 0; i < restriction.size(); ++i) {
        const QChar c = restriction.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted && (i == 0 || !IdentifierChar(restriction.at(i - 1))) &&
                   restriction.mid(i, prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0) {
            result += QStringLiteral("TBLSTSABIT.");
            // The prefix has 8 characters: 7 are skipped here and the loop's own step takes the
            // last.
            i += prefix.size() - 1;
            continue;
        }
        result += c;
    }
    return result;
}

QString DateLiteral(platform::TDateTime date)
{
    return core::Trnk(core::DBDateStr(date));
}

int Branch()
{
    return StockSession().Vorelk_Sube();
}

QString ScopeCondition()
{
    return StockSession().WhereXValue();
}

QString ScopeValue()
{
    return StockSession().GetValue();
}

bool IsZero(double value)
{
    return core::Yuvarla(8, value) == 0;
}

bool WritesCurrencyCost(std::uint8_t malTur)
{
    // These are the methods for which MaliyetBul fills a currency cost, as layerCurrencyCost for
    // FIFO and LIFO and as currencyCost for the other two.
    return malTur == MalTur::Fifo || malTur == MalTur::Lifo || malTur == MalTur::MonthlyAverage ||
           malTur == MalTur::CostAccounting;
}

} // namespace transfer::stock
