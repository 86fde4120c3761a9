// The customer transfer by account type: aged open items of accounts kept by open items, the single-currency
// aging, each movement's remaining amount with exchange-difference rows, and the row builder they share.
#include "transfer/accounts/customer_transfer.h"

#include "transfer/base/company_context.h"
#include "transfer/base/day_rate.h"
#include "transfer/base/redenomination.h"
#include "transfer/base/work_rows.h"

#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "data/query.h"
#include "data/query_text.h"
#include "erp/erp_session.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <optional>

namespace transfer {

using core::Message;
using core::Module;
using platform::TDateTime;

namespace {

// Numbers of the message texts that the rows and the error log take through core::MesajGetir.
constexpr Message NoRateOnCurrencyDate{Module::Palso, 145};
constexpr Message RowNotWritten{Module::Palso, 146};
constexpr Message UnknownConversionKind{Module::Palso, 443};
constexpr Message OpeningRowText{Module::Palso, 588};
constexpr Message ExchangeDifferenceText{Module::Palso, 595};

constexpr Message TransferringCustomer{Module::Palso, 593};
// Remaining amounts up to this are settled.
constexpr double SettledBelow = 0.0099;

// The reference is taken straight from the current ERP session, so one must be open for as long as
// the transfer runs.
erp::TG_VClass& Session()
{
    return *erp::CurrentGV();
}

QString DateText(TDateTime date)
{
    return core::Trnk(core::DBDateStr(date));
}

// A NULL date becomes the zero date and so counts as lying before the base date in the comparisons
// below.
TDateTime DateOf(const data::TXField& field)
{
    return field.IsNull() ? TDateTime::Zero() : field.AsDateTime();
}

// The columns of the opening rows as their work table holds them. A column that a row leaves unset goes as the
// table's default: 0 for the amounts, codes and marks, NULL for the texts and dates.
const WorkRows::Columns& OpeningRowColumns()
{
    // The order counts: TransferAgedItemsTogether lists its values by position, so a column added
    // or moved here must be added or moved there too.
    static const WorkRows::Columns columns{
        {QStringLiteral("CARI_KOD"), QStringLiteral("VARCHAR(15)")},
        {QStringLiteral("TARIH"), QStringLiteral("DATETIME")},
        {QStringLiteral("HKA"), QStringLiteral("CHAR(1)")},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("VARCHAR(50)")},
        {QStringLiteral("HAREKET_TURU"), QStringLiteral("CHAR(1)")},
        {QStringLiteral("VADE_TARIHI"), QStringLiteral("DATETIME")},
        {QStringLiteral("PLASIYER_KODU"), QStringLiteral("VARCHAR(8)")},
        {QStringLiteral("B_YEDEK1"), QStringLiteral("SMALLINT")},
        {QStringLiteral("SUBE_KODU"), QStringLiteral("SMALLINT")},
        {QStringLiteral("BORC"), QStringLiteral("DECIMAL(28,8)")},
        {QStringLiteral("ALACAK"), QStringLiteral("DECIMAL(28,8)")},
        {QStringLiteral("DOVIZ_TURU"), QStringLiteral("SMALLINT")},
        {QStringLiteral("DOVIZ_TUTAR"), QStringLiteral("DECIMAL(28,8)")},
        {QStringLiteral("BELGE_NO"), QStringLiteral("VARCHAR(15)")},
        {QStringLiteral("RAPOR_KODU2"), QStringLiteral("VARCHAR(15)")},
        {QStringLiteral("PROJE_KODU"), QStringLiteral("VARCHAR(15)")},
    };
    return columns;
}

// Those and the reference of the movement a row stands for, which only the rows built one by one carry.
const WorkRows::Columns& KeptRowColumns()
{
    // Built once from the shared columns with the reference at the end, so the shared columns keep
    // the same positions in both lists.
    static const WorkRows::Columns columns = [] {
        WorkRows::Columns all = OpeningRowColumns();
        all.push_back({QStringLiteral("ENT_REF_KEY"), QStringLiteral("VARCHAR(50)")});
        return all;
    }();
    return columns;
}

// The column that keeps the rows in the order they were built.
const QString RowOrder = QStringLiteral("PALSO_SIRA");

} // namespace

// Opens a new row in the target's row query and fills what the row kinds share. The callers then
// set amounts and overwrite what they know better, such as text, branch and due date, and must end
// with PostRow or Cancel, since the query holds one open row at a time.
void CustomerTransfer::StartRow(const Customer& customer, QChar movementType, const QString& code,
                                TDateTime movementDate, TDateTime newDate, const RowSource* source)
{
    auto& row = *targetRows_;
    row.Insert();
    row.ClearInternalData();
    const auto set = [&](const char* name, const platform::Variant& value) {
        row.FieldByName(QLatin1String(name)).SetAsVariant(value);
    };
    set("CARI_KOD", code.isEmpty() ? customer.code : code);
    set("TARIH", newDate);
    set("HKA", QStringLiteral("A"));
    set("ACIKLAMA", core::MesajGetir(OpeningRowText));
    // A movement up to the base date becomes an opening row of type A. A later one keeps its type.
    // If the caller passes A for a later one, the type comes from the source movement: a later
    // movement of type B passed as A with its source is written as B.
    QString type = QStringLiteral("A");
    if (movementDate > options_.baseDate)
        type = movementType == QLatin1Char('A') && source ? source->hareketTuru : QString(movementType);
    set("HAREKET_TURU", type);
    // The reference is carried only for a source movement after the base date. The callers that
    // use the first later movement as source clear it again for their older items.
    if (source && source->tarih > options_.baseDate)
        set("ENT_REF_KEY", source->entRefKey);
    set("VADE_TARIHI", options_.transferDate);
    if (Session().Plasiyer_Var() == QLatin1Char('E'))
        set("PLASIYER_KODU", customer.salesperson);
    set("B_YEDEK1", 1);
    if (source)
        set("SUBE_KODU", source->subeKodu);
}

// Divides the open row's two local amounts and rounds them to two decimals, leaving the foreign
// amount as it is. With a divisor of 1,000,000, a BORC of 12,345,678 becomes 12.35. It must run
// once, after the amounts are set and before PostRow, because a second call would divide again.
void CustomerTransfer::Redenominate()
{
    if (!RedenominationOn())
        return;
    for (const char* name : {"BORC", "ALACAK"}) {
        auto& field = targetRows_->FieldByName(QLatin1String(name));
        field.SetAsFloat(core::Yuvarla(2, field.AsFloat() / YTLBolen()));
    }
}

// Nothing is written here. The edited fields are remembered as pairs of index and value in kept_,
// and the open row is cancelled, so the row query serves only as a form to fill in. WriteKeptRows
// writes them later. A row whose three amounts add up to nothing is dropped.
void CustomerTransfer::PostRow(const Customer& customer)
{
    auto& row = *targetRows_;
    const double total = row.FieldByName(QStringLiteral("BORC")).AsFloat() +
                         row.FieldByName(QStringLiteral("ALACAK")).AsFloat() +
                         row.FieldByName(QStringLiteral("DOVIZ_TUTAR")).AsFloat();
    if (total != 0) {
        KeptRow kept{customer.code, {}};
        // Only edited fields are kept, so a field nobody set can still take its default when the
        // row is written.
        for (int i = 0; i < row.FieldCount(); ++i)
            if (row.FieldEdited(i))
                kept.values.emplace_back(i, row.Fields(i).AsVariant());
        kept_.push_back(std::move(kept));
    }
    row.Cancel();
}

// Writes the rows that PostRow gathered, first as one set through a work table and, if that is not
// possible or fails, one after the other.
void CustomerTransfer::WriteKeptRows()
{
    if (kept_.empty())
        return;
    // The rows are taken out before anything is written, so that kept_ is ready for the next batch
    // whatever happens to these. The clear is needed because a moved-from vector has no guaranteed
    // content.
    const std::vector<KeptRow> rows = std::move(kept_);
    kept_.clear();
    auto& target = *targetRows_;
    bool written = false;
    // Without work tables (Oracle) each row goes alone.
    if (WorkRows::Available()) {
        // The order column goes last, so that indexes[c] and columns[c] speak of the same column
        // for every c below.
        WorkRows::Columns columns = KeptRowColumns();
        columns.push_back({RowOrder, QStringLiteral("INT")});
        std::vector<int> indexes;
        for (const auto& column : KeptRowColumns())
            indexes.push_back(target.FieldByName(column.name).Index());
        data::TXQuery work;
        target_.TargetQAyarla(work);
        WorkRows table(work, QStringLiteral("PALSO_CAHAR"), columns);
        // On false the loop at the end writes all the rows again from the first, so a failed
        // attempt must leave none of them in the target, or they would be there twice.
        written = WriteAllOrNone(work, [&] {
            for (std::size_t number = 0; number < rows.size(); ++number) {
                std::vector<platform::Variant> values;
                for (std::size_t c = 0; c < indexes.size(); ++c) {
                    const auto& kept = rows[number].values;
                    const auto found = std::find_if(kept.begin(), kept.end(),
                                                    [&](const auto& value) { return value.first == indexes[c]; });
                    // The default follows from the column's type: DECIMAL gives 0.0, and SMALLINT
                    // is caught by its ending and gives 0. The VARCHAR, CHAR and DATETIME columns
                    // fall through to NULL.
                    const QString& type = columns[c].sqlType;
                    values.push_back(found != kept.end()                         ? found->second
                                     : type.startsWith(QLatin1String("DECIMAL")) ? platform::Variant(0.0)
                                     : type.endsWith(QLatin1String("INT"))       ? platform::Variant(0)
                                                                                 : platform::Variant());
                }
                // The numbering starts at 1 and follows kept_, so PostFrom can take the rows in
                // the order they were built.
                values.emplace_back(static_cast<long long>(number + 1));
                table.Add(values);
                // A row that sets a column the work table lacks goes one by one with the others (never shown).
                for (const auto& [index, value] : rows[number].values)
                    if (std::find(indexes.begin(), indexes.end(), index) == indexes.end())
                        throw platform::Exception(QStringLiteral("The opening rows' work table has no column ") +
                                                  target.Fields(index).FieldName() + QLatin1Char('.'));
            }
            table.Flush();
            // The order column exists only in the work table. It is taken out of the names to be
            // copied and handed over separately as the sort column.
            QStringList names = table.ColumnNames();
            names.removeAll(RowOrder);
            target.PostFrom(table.Name(), names, RowOrder);
        });
    }
    if (written)
        return;
    // Row by row, so that each refused row is logged with its customer and the others are written.
    for (const auto& kept : rows) {
        target.Insert();
        target.ClearInternalData();
        for (const auto& [index, value] : kept.values)
            target.Fields(index).SetAsVariant(value);
        PostNow(kept.customer);
    }
}

// Posts the open row. A refusal is logged with the customer's code and swallowed, so the caller's
// loop goes on with the next row. The Cancel closes the refused row, which would otherwise still
// be open at the next Insert.
void CustomerTransfer::PostNow(const QString& customer)
{
    auto& row = *targetRows_;
    try {
        row.Post();
    } catch (const platform::Exception& failure) {
        row.Cancel();
        errors_(customer + QLatin1Char(' ') + core::MesajGetir(RowNotWritten) + QLatin1Char(' ') + failure.Message());
    }
}

// Gives the local value of one unit of the currency on the currency date. The rate is read once
// per currency and kept in rates_, and so is the finding that there is none. In that case each
// call logs the customer it was made for and returns 0.
double CustomerTransfer::PalsoKuru(const Customer& customer, int currency)
{
    auto known = rates_.find(currency);
    if (known == rates_.end()) {
        const int kind = Session().Doviz_Cevrim();
        const auto day = VorelkDayRate(DateText(options_.currencyDate), currency, kind);
        std::optional<double> rate;
        if (day) {
            // An unknown conversion kind comes from the session and would hit each currency alike,
            // so it is logged and thrown, not skipped. The throw comes before the emplace, so
            // nothing is remembered for this currency.
            if (kind < 1 || kind > 4) {
                const QString text = core::MesajGetir(UnknownConversionKind);
                errors_(text);
                throw platform::Exception(text);
            }
            // Some rates are quoted for several units: 25 for a unit of 100 gives 0.25. A unit of
            // 0 counts as 1 and avoids a division by zero.
            rate = day->rate / (day->unit > 0 ? day->unit : 1);
        }
        known = rates_.emplace(currency, rate).first;
    }
    if (!known->second) {
        errors_(customer.code + QLatin1Char(' ') + core::MesajGetir(NoRateOnCurrencyDate));
        return 0;
    }
    return *known->second;
}

// Finds the earliest movement after the base date, with the lower INC_KEY_NUMBER winning on the
// same day. Its type, reference and branch serve StartRow as the source of rows that stand for
// aged items. The result is empty when the account has no later movement.
std::optional<CustomerTransfer::RowSource> CustomerTransfer::FirstLaterMovement(const Customer& customer,
                                                                                bool withSubAccounts)
{
    data::TXQuery query;
    // The brackets hold the account and its appended sub-accounts together, so that the date and
    // branch conditions apply to them as a whole.
    query.RecSQL(data::SQLWithNoLock(
        QStringLiteral("SELECT TOP 1 TARIH, HAREKET_TURU, ENT_REF_KEY, SUBE_KODU FROM CAHAR WHERE (CARI_KOD = ") +
        core::Trnk(customer.code) + (withSubAccounts ? SubAccountMovements(customer.code) : QString()) +
        QStringLiteral(") AND TARIH > ") + DateText(options_.baseDate) + BranchCondition() +
        QStringLiteral(" ORDER BY TARIH, INC_KEY_NUMBER")));
    if (query.Eof())
        return std::nullopt;
    // The fields are read by position, so their order must follow the SELECT list above.
    return RowSource{DateOf(query.Fields(0)), query.Fields(1).AsString(), query.Fields(2).AsString(),
                     static_cast<int>(query.Fields(3).AsInteger())};
}

// Turns one aged item into one kept row. Tutar is the open part, in local or foreign currency
// depending on how the account was aged, and it goes to BORC or ALACAK by the side that was aged.
// rowSource_ must still hold what TransferAgedItems put there.
void CustomerTransfer::WriteItem(const Customer& customer, const TYaslandirmaKalemi& item, QChar side,
                                 bool withSubAccounts)
{
    const TDateTime newDate = OldRowsOnTransferDate() ? options_.transferDate : item.Tarih;
    StartRow(customer, item.HareketTuru, withSubAccounts ? item.CariKod : customer.code, item.Tarih, newDate,
             rowSource_ ? &*rowSource_ : nullptr);
    auto& row = *targetRows_;
    const auto field = [&](const char* name) -> data::TXField& { return row.FieldByName(QLatin1String(name)); };
    field("SUBE_KODU").SetAsInteger(item.SubeKodu);
    auto& amount = field(side == QLatin1Char('B') ? "BORC" : "ALACAK");
    amount.SetAsFloat(item.Tutar);
    // The rate at which the movement itself was booked: 3,000 local for 100 foreign gives 30, so
    // an open part of 40 is worth 1,200. A movement without a foreign amount has no such rate and
    // takes that of the currency date.
    const auto ownRate = [&](int currency) {
        return item.DovizTutari != 0 ? item.HareketTutari / item.DovizTutari : PalsoKuru(customer, currency);
    };
    // With a setting of 1 the item was aged in the company's currency, so Tutar goes to
    // DOVIZ_TUTAR as it is and the local amount is worked out from it.
    if (CurrencyAgingInForce(customer) && options_.currencyAging == 1) {
        const int currency = Session().Firma_Dov_Tipi();
        field("DOVIZ_TURU").SetAsInteger(currency);
        field("DOVIZ_TUTAR").SetAsFloat(item.Tutar);
        amount.SetAsFloat((options_.revalueAtCurrencyDate ? PalsoKuru(customer, currency) : ownRate(currency)) *
                          item.Tutar);
    } else if (CurrencyAgingInForce(customer) && options_.currencyAging == 2) {
        // With a setting of 2 each item is in its own currency. Currency 0 is local, where the
        // amount set above already stands.
        field("DOVIZ_TURU").SetAsInteger(item.DovizTuru);
        if (item.DovizTuru != 0) {
            field("DOVIZ_TUTAR").SetAsFloat(item.Tutar);
            amount.SetAsFloat(
                (options_.revalueAtCurrencyDate ? PalsoKuru(customer, item.DovizTuru) : ownRate(item.DovizTuru)) *
                item.Tutar);
        }
    }
    // From here on the item's own values replace the general ones from StartRow. An item without a
    // due date falls due on the transfer date.
    field("VADE_TARIHI").SetAsDateTime(item.VadeTarihi.IsZero() ? options_.transferDate : item.VadeTarihi);
    field("BELGE_NO").SetAsString(item.BelgeNo);
    field("ACIKLAMA").SetAsString(item.Aciklama);
    field("RAPOR_KODU2").SetAsString(item.RaporKodu2);
    if (projectTracking_ && !item.ProjeKodu.isEmpty())
        field("PROJE_KODU").SetAsString(item.ProjeKodu);
    Redenominate();
    // The item's salesperson wins over the customer's, which StartRow may have set. The
    // open-movement methods do it the other way round.
    if (!item.PlasiyerKodu.isEmpty())
        field("PLASIYER_KODU").SetAsString(item.PlasiyerKodu);
    // StartRow may have put in the reference of the first later movement, which is not this item,
    // so it is emptied for items dated up to the transfer date.
    if (item.Tarih <= options_.transferDate)
        field("ENT_REF_KEY").SetAsString(QString());
    PostRow(customer);
}

// Ages one account and keeps a row for each open item. The first later movement is held in
// rowSource_ while WriteItem runs and is dropped afterwards, so that it can't reach the next
// customer's rows. An account with a balance of 0 gets no items but is still noted in aged_.
void CustomerTransfer::TransferAgedItems(const Customer& customer)
{
    const bool withSubAccounts = options_.withSubAccounts;
    rowSource_ = FirstLaterMovement(customer, withSubAccounts);
    const double balance = BalanceUpToBase(customer, withSubAccounts, true);
    if (balance != 0) {
        const bool projectAging = projectTracking_ && options_.projectAging;
        // Aged by currency or project, an account can be in debit in one group and in credit in
        // another: 100 owed in one currency and 40 in credit in a second. The side of the balance
        // is aged first and the opposite side in a second pass. Otherwise the side of the balance
        // is enough.
        const int passes = CurrencyAgingInForce(customer) || projectAging ? 2 : 1;
        AgingRequest request;
        request.code = customer.code;
        request.referenceDate = options_.baseDate;
        request.byDueDate = options_.byDueDate;
        request.currency = AgingCurrency(customer);
        request.companyCurrency = options_.currencyAging == 1;
        request.byProject = projectAging;
        request.byCurrency = customer.foreign && options_.currencyAgingEnabled && options_.currencyAging == 2;
        request.withSubAccounts = withSubAccounts && !SubAccountsOf(customer.code).empty();
        request.branchOnly = branchAging_;
        // A positive balance, debits over credits, starts with the debit side B.
        const QChar first = balance > 0 ? QLatin1Char('B') : QLatin1Char('A');
        for (int pass = 0; pass < passes; ++pass) {
            request.side = pass == 0 ? first : first == QLatin1Char('B') ? QLatin1Char('A') : QLatin1Char('B');
            std::vector<TYaslandirmaKalemi> items;
            CariYaslandir(request, items, nullptr);
            for (const auto& item : items)
                WriteItem(customer, item, request.side, request.withSubAccounts);
        }
    }
    rowSource_.reset();
    // Its later movements follow its items, with those of the other customers aged one by one.
    aged_.push_back(customer.code);
}

// Tells whether the settings allow local accounts to be aged from one read: no sub-accounts, no
// aging by project, and, where currencies are tracked, no aging by currency. Each of these needs
// the grouping that only the way one by one requests.
bool CustomerTransfer::AgedTogether() const
{
    const bool tracking = Session().Doviz_Takibi() == QLatin1Char('E');
    return !options_.withSubAccounts && !(projectTracking_ && options_.projectAging) &&
           (!tracking || options_.currencyAging == 0);
}

// Ages the local accounts kept by open items from a single read of their movements, instead of a
// query or more per account. Returns the codes it has dealt with, including those that had nothing
// to age.
std::set<QString> CustomerTransfer::TransferAgedItemsTogether(const std::vector<Customer>& customers)
{
    const bool tracking = Session().Doviz_Takibi() == QLatin1Char('E');
    // The IN bracket opened here is closed by either branch of the last piece. With currency
    // tracking on, an account whose DOVIZLIMI is NULL counts as local. CopyLaterMovements takes
    // the same text below, so items and later movements come from the same accounts.
    const QString selected =
        QStringLiteral("CARI_KOD IN (SELECT CARI_KOD FROM CASABIT WHERE") + ListCondition() +
        QStringLiteral(" AND HESAPTUTMASEKLI = 'K'") +
        (tracking ? QStringLiteral(" AND (DOVIZLIMI IS NULL OR DOVIZLIMI <> 'E'))") : QStringLiteral(")"));
    auto accounts = ReadMovementsByAccount(selected + QStringLiteral(" AND TARIH <= ") + DateText(options_.baseDate) +
                                           BranchCondition());
    const bool salespeople = Session().Plasiyer_Var() == QLatin1Char('E');
    // The items wait in a work table of the target's login and go in through the row query's set-based form, so
    // each is stamped and defaulted as a row posted alone; without work tables (Oracle) each goes alone.
    const WorkRows::Columns columns = OpeningRowColumns();
    data::TXQuery work;
    target_.TargetQAyarla(work);
    std::optional<WorkRows> items;
    if (WorkRows::Available())
        items.emplace(work, QStringLiteral("PALSO_CAHAR"), columns);
    using platform::Variant;
    // Empty texts go as NULL.
    const auto text = [](const QString& value) { return value.isEmpty() ? Variant() : Variant(value); };
    // The same rounding and division as in Redenominate, done here because these values never pass
    // through the open row.
    const auto amount = [](double value) {
        return Variant(RedenominationOn() ? core::Yuvarla(2, value / YTLBolen()) : value);
    };

    std::set<QString> done;
    for (const auto& customer : customers) {
        if (customer.keeping != QLatin1Char('K') || customer.foreign)
            continue;
        // Noted before the movements are looked up, so an account with no movements or a balance
        // of 0 counts as done too.
        done.insert(customer.code);
        if (progress_)
            progress_(core::MesajGetir(TransferringCustomer) + customer.code);
        const auto found = accounts.find(customer.code);
        if (found == accounts.end())
            continue;
        double balance = 0;
        for (const auto& movement : found->second)
            balance += movement.borc - movement.alacak;
        // The movements' amounts have eight decimals; so has a balance of nothing.
        balance = core::Yuvarla(8, balance);
        // Without the rounding, debits of 0.1 and 0.2 against a credit of 0.3 would leave about
        // 5.6E-17, and a settled account would be aged as one in debit.
        if (balance == 0)
            continue;
        const QChar side = balance > 0 ? QLatin1Char('B') : QLatin1Char('A');
        // The movements are moved out of the map, so the balance has to be worked out before this
        // and an account can be aged only once per read.
        const AgedGroup aged =
            AgeMovements(std::move(found->second), LocalAgingRules(side, options_.baseDate, options_.byDueDate));
        for (const auto& item : aged.items) {
            const QString salesperson = !item.PlasiyerKodu.isEmpty() ? item.PlasiyerKodu
                                        : salespeople                ? customer.salesperson
                                                                     : QString();
            // One value for each entry of OpeningRowColumns, in the same order. These rows stand
            // for items up to the base date, hence type A and no reference column, and the
            // accounts are local, hence currency 0 with a foreign amount of 0.
            const std::vector<Variant> values{
                Variant(customer.code),
                Variant(OldRowsOnTransferDate() ? options_.transferDate : item.Tarih),
                Variant(QStringLiteral("A")),
                text(item.Aciklama),
                Variant(QStringLiteral("A")),
                Variant(item.VadeTarihi.IsZero() ? options_.transferDate : item.VadeTarihi),
                text(salesperson),
                Variant(1),
                Variant(item.SubeKodu),
                amount(side == QLatin1Char('B') ? item.Tutar : 0),
                amount(side == QLatin1Char('B') ? 0 : item.Tutar),
                Variant(0),
                Variant(0.0),
                text(item.BelgeNo),
                text(item.RaporKodu2),
                projectTracking_ ? text(item.ProjeKodu) : Variant(),
            };
            if (items)
                items->Add(values);
            else
                WorkRows::Insert(work, target_.KarsiSirket(QStringLiteral("TBLCAHAR")), columns, values);
        }
    }
    if (items && items->Count() > 0) {
        // PostFrom reads the work table by its name, so rows still waiting to be sent must be in
        // it first.
        items->Flush();
        targetRows_->PostFrom(items->Name(), items->ColumnNames());
    }
    // Runs even when no item was written, since an account with a balance of 0 can still have
    // movements after the base date.
    CopyLaterMovements(selected);
    return done;
}

// Carries what is open of each movement of the local accounts not kept by open items, in one
// statement on the server. Movements up to the base date become type A without a reference, and
// later ones keep their type and reference. It is the set-based counterpart of
// TransferOpenMovements and has to follow the same rules for amounts, dates and salespeople.
std::set<QString> CustomerTransfer::TransferOpenMovementsTogether(const std::vector<Customer>& customers)
{
    const bool tracking = Session().Doviz_Takibi() == QLatin1Char('E');
    const QString selected =
        QStringLiteral("H.CARI_KOD IN (SELECT CARI_KOD FROM CASABIT WHERE") + ListCondition() +
        QStringLiteral(" AND (HESAPTUTMASEKLI IS NULL OR HESAPTUTMASEKLI <> 'K')") +
        (tracking ? QStringLiteral(" AND (DOVIZLIMI IS NULL OR DOVIZLIMI <> 'E'))") : QStringLiteral(")"));
    const QString base = DateText(options_.baseDate);
    // The side in use less what is closed of it, the other side as it is.
    const QString debit = QStringLiteral("(CASE WHEN H.BORC > 0 THEN H.BORC - H.KAPATILMIS_TUTAR ELSE H.BORC END)");
    // A movement with BORC 100 and 40 closed gives a debit of 60 and a credit of 0. With all 100
    // closed both are 0, and the condition on SettledBelow leaves it out. That condition compares
    // the amounts before redenomination.
    const QString credit =
        QStringLiteral("(CASE WHEN H.BORC > 0 THEN H.ALACAK ELSE H.ALACAK - H.KAPATILMIS_TUTAR END)");
    // The customer's salesperson wins and the movement's steps in when it is empty or NULL.
    // Without salesperson tracking the movement's is taken as it is.
    const QString salesperson = Session().Plasiyer_Var() == QLatin1Char('E')
                                    ? QStringLiteral("COALESCE(NULLIF(C.PLASIYER_KODU, ''), H.PLASIYER_KODU)")
                                    : QStringLiteral("H.PLASIYER_KODU");
    QString branch = BranchCondition();
    // The statement joins two tables, so the branch column is tied to the movements' alias.
    branch.replace(QStringLiteral("SUBE_KODU"), QStringLiteral("H.SUBE_KODU"));
    // Nine texts are the most one such arg call takes, so the last three follow in a second call,
    // which fills the lowest markers still left. The first nine must therefore bring in no marker
    // like %1 of their own.
    ExecuteOnSource(
        QStringLiteral(R"(
        INSERT INTO %1 (CARI_KOD, TARIH, HKA, ACIKLAMA, HAREKET_TURU, ENT_REF_KEY, VADE_TARIHI, PLASIYER_KODU, B_YEDEK1,
                        SUBE_KODU, BORC, ALACAK, DOVIZ_TURU, DOVIZ_TUTAR, RAPOR_KODU2, BELGE_NO, PROJE_KODU)
        SELECT H.CARI_KOD, %2, 'A', H.ACIKLAMA,
               CASE WHEN H.TARIH <= %3 THEN 'A' ELSE H.HAREKET_TURU END,
               CASE WHEN H.TARIH > %3 THEN H.ENT_REF_KEY ELSE NULL END,
               H.VADE_TARIHI, %4, 1, H.SUBE_KODU, %5, %6, 0, 0, H.RAPOR_KODU2, H.BELGE_NO, %7
        FROM CAHAR H, CASABIT C
        WHERE H.CARI_KOD = C.CARI_KOD AND %8 %9 AND %10 + %11 > %12)")
            .arg(target_.KarsiSirket(QStringLiteral("TBLCAHAR")),
                 OldRowsOnTransferDate() ? QStringLiteral("CASE WHEN H.TARIH <= %1 THEN %2 ELSE H.TARIH END")
                                               .arg(base, DateText(options_.transferDate))
                                         : QStringLiteral("H.TARIH"),
                 base, salesperson, YTLExpression(debit, 0), YTLExpression(credit, 0),
                 projectTracking_ ? QStringLiteral("H.PROJE_KODU") : core::DBNullConstant(), selected, branch)
            .arg(debit, credit, core::DBFloatStr(SettledBelow)));
    // The codes come from the customer list and not from the rows inserted, so an account with
    // nothing open is reported as done as well.
    std::set<QString> done;
    for (const auto& customer : customers)
        if (customer.keeping != QLatin1Char('K') && !customer.foreign)
            done.insert(customer.code);
    return done;
}

// Ages an account in the one currency it is kept in and keeps a row per open item. The sign of the
// balance chooses the one side that is aged, and a balance of 0 leaves the account without rows.
// As in TransferAgedItems, rowSource_ is set only for the length of the call.
void CustomerTransfer::TransferSingleCurrencyItems(const Customer& customer)
{
    rowSource_ = FirstLaterMovement(customer, options_.withSubAccounts);
    const double balance = BalanceUpToBase(customer, false, false);
    if (balance == 0) {
        rowSource_.reset();
        return;
    }
    const int currency = customer.singleCurrency;
    const QChar side = balance > 0 ? QLatin1Char('B') : QLatin1Char('A');
    std::vector<TYaslandirmaKalemi> items;
    if (DovizliCariYaslandir(items, customer.code, balance > 0, options_.baseDate, options_.byDueDate, currency,
                             branchAging_)) {
        for (const auto& item : items) {
            const TDateTime newDate = OldRowsOnTransferDate() ? options_.transferDate : item.Tarih;
            StartRow(customer, item.HareketTuru, customer.code, item.Tarih, newDate,
                     rowSource_ ? &*rowSource_ : nullptr);
            auto& row = *targetRows_;
            const auto field = [&](const char* name) -> data::TXField& { return row.FieldByName(QLatin1String(name)); };
            field("SUBE_KODU").SetAsInteger(item.SubeKodu);
            field("BELGE_NO").SetAsString(item.BelgeNo);
            field("ACIKLAMA").SetAsString(item.Aciklama);
            field("RAPOR_KODU2").SetAsString(item.RaporKodu2);
            auto& amount = field(side == QLatin1Char('B') ? "BORC" : "ALACAK");
            if (item.DovizTuru != 0) {
                field("DOVIZ_TURU").SetAsInteger(currency);
                field("DOVIZ_TUTAR").SetAsFloat(item.Tutar);
                // The movement's own rate is used unless revaluation is asked for or the item has
                // no foreign amount to divide by. Booked at 3,000 for 100, an open 40 gives 1,200
                // at the rate of 30.
                const double rate = options_.revalueAtCurrencyDate || item.DovizTutari == 0
                                        ? PalsoKuru(customer, currency)
                                        : item.HareketTutari / item.DovizTutari;
                amount.SetAsFloat(rate * item.Tutar);
            } else {
                // A local item is open in local currency; its Tutar is in the aged currency.
                field("DOVIZ_TURU").SetAsInteger(0);
                field("DOVIZ_TUTAR").SetAsFloat(item.DovizTutari);
                amount.SetAsFloat(item.OpenLocalAmount());
            }
            field("VADE_TARIHI").SetAsDateTime(item.VadeTarihi.IsZero() ? options_.transferDate : item.VadeTarihi);
            if (projectTracking_ && !item.ProjeKodu.isEmpty())
                field("PROJE_KODU").SetAsString(item.ProjeKodu);
            Redenominate();
            if (!item.PlasiyerKodu.isEmpty())
                field("PLASIYER_KODU").SetAsString(item.PlasiyerKodu);
            // The reference that StartRow may have set belongs to the first later movement and not
            // to the item, so it is emptied for every item here.
            field("ENT_REF_KEY").SetAsString(QString());
            PostRow(customer);
        }
    }
    rowSource_.reset();
}

// Keeps one row for the open part of each movement of one customer, before and after the base date
// alike. For foreign accounts it also puts off the exchange-difference rows, because these need
// the finished rows in the target.
void CustomerTransfer::TransferOpenMovements(const Customer& customer)
{
    QString sql = QStringLiteral(R"(
        SELECT TARIH, BORC, ALACAK, KAPATILMIS_TUTAR, DOVIZ_TURU, DOVIZ_TUTAR, INC_KEY_NUMBER, VADE_TARIHI,
               PROJE_KODU, BELGE_NO, ACIKLAMA, SUBE_KODU, RAPOR_KODU2, PLASIYER_KODU, HAREKET_TURU, ENT_REF_KEY
        FROM CAHAR
        WHERE CARI_KOD = )") +
                  core::Trnk(customer.code) + BranchCondition() + QStringLiteral(" ORDER BY PROJE_KODU");
    if (customer.foreign)
        sql += QStringLiteral(", DOVIZ_TURU");
    sql += QStringLiteral(", TARIH, INC_KEY_NUMBER");
    data::TXQuery movements;
    movements.SetSQL(data::SQLWithNoLock(sql));
    movements.Open();
    // Sums what special accounts closed of one movement. The key column depends on the movement's
    // side: BORCNO for a debit, ALACAKNO for a credit.
    const auto closedBySpecialAccounts = [&](const char* keyColumn, int key) {
        data::TXQuery query;
        query.RecSQL(QStringLiteral("SELECT SUM(TUTAR) FROM OZELHESAP WHERE %1 = %2")
                         .arg(QLatin1String(keyColumn), QString::number(key)));
        return query.Eof() ? 0.0 : query.Fields(0).AsFloat();
    };
    for (movements.First(); !movements.Eof(); movements.Next()) {
        const auto in = [&](const char* name) -> data::TXField& { return movements.FieldByName(QLatin1String(name)); };
        const TDateTime date = DateOf(in("TARIH"));
        const RowSource source{date, in("HAREKET_TURU").AsString(), in("ENT_REF_KEY").AsString(),
                               static_cast<int>(in("SUBE_KODU").AsInteger())};
        // Only movements up to the base date can move to the transfer date; later ones keep their
        // own.
        const TDateTime newDate = OldRowsOnTransferDate() && date <= options_.baseDate ? options_.transferDate : date;
        // Type A is passed together with the source, which makes StartRow take the movement's own
        // type when it is dated after the base date.
        StartRow(customer, QLatin1Char('A'), customer.code, date, newDate, &source);
        auto& row = *targetRows_;
        const auto out = [&](const char* name) -> data::TXField& { return row.FieldByName(QLatin1String(name)); };

        const double debit = in("BORC").AsFloat();
        const double credit = in("ALACAK").AsFloat();
        const double closed = in("KAPATILMIS_TUTAR").AsFloat();
        const int currency = static_cast<int>(in("DOVIZ_TURU").AsInteger());
        double borc = 0;
        double alacak = 0;
        // KAPATILMIS_TUTAR is taken as foreign currency in this branch and as local currency in
        // the other. A debit of 3,000 for 100 foreign with 25 closed leaves 75 open, at the
        // movement's rate of 30 worth 2,250.
        if (customer.foreign && currency > 0) {
            const double foreign = in("DOVIZ_TUTAR").AsFloat();
            const double local = debit > 0 ? debit : credit;
            const double rate = foreign > 0 ? local / foreign : 0;
            const double open = foreign - closed;
            const int key = static_cast<int>(in("INC_KEY_NUMBER").AsInteger());
            // When no exchange-difference rows are wanted, the value is taken at the currency
            // date's rate at once, on the foreign amount less what special accounts closed.
            // DOVIZ_TUTAR still gets the amount less KAPATILMIS_TUTAR.
            const double value = options_.noExchangeDifferences
                                     ? PalsoKuru(customer, currency) *
                                           (foreign - closedBySpecialAccounts(debit > 0 ? "BORCNO" : "ALACAKNO", key))
                                     : rate * open;
            (debit > 0 ? borc : alacak) = value;
            out("DOVIZ_TUTAR").SetAsFloat(open);
        } else {
            borc = debit;
            alacak = credit;
            (debit > 0 ? borc : alacak) -= closed;
        }
        out("BORC").SetAsFloat(borc);
        out("ALACAK").SetAsFloat(alacak);
        out("RAPOR_KODU2").SetAsString(in("RAPOR_KODU2").AsString());
        // A settled movement gives no row. StartRow has already opened one, so it must be
        // cancelled before the next movement starts its own. The test comes before Redenominate,
        // since dividing first would push small open amounts under the limit.
        if (borc + alacak <= SettledBelow) {
            row.Cancel();
            continue;
        }
        out("DOVIZ_TURU").SetAsInteger(customer.foreign ? currency : 0);
        out("VADE_TARIHI").SetAsVariant(in("VADE_TARIHI").AsVariant());
        if (projectTracking_)
            out("PROJE_KODU").SetAsVariant(in("PROJE_KODU").AsVariant());
        out("BELGE_NO").SetAsVariant(in("BELGE_NO").AsVariant());
        out("ACIKLAMA").SetAsVariant(in("ACIKLAMA").AsVariant());
        // Filled from the movement only if StartRow left it empty, so the customer's salesperson
        // has priority.
        if (out("PLASIYER_KODU").AsString().isEmpty())
            out("PLASIYER_KODU").SetAsVariant(in("PLASIYER_KODU").AsVariant());
        Redenominate();
        PostRow(customer);
    }
    // The exchange differences are worked out from the rows written in the target.
    if (customer.foreign && !options_.noExchangeDifferences)
        afterKept_.push_back([this, customer] { WriteExchangeDifferences(customer); });
}

// Compares the local value of the customer's foreign rows in the target with their value at the
// currency date's rate and keeps a row for each difference, per currency, branch and, if tracked,
// project. It must run after the kept rows are written, because it sums the target's table. Its
// own rows go through PostRow and so need another WriteKeptRows.
void CustomerTransfer::WriteExchangeDifferences(const Customer& customer)
{
    const QString project = projectTracking_ ? QStringLiteral("PROJE_KODU,") : QString();
    // Debits count plus and credits minus, so a group whose foreign amounts cancel out is left
    // out. The rows of the transfer date are included only when the old movements were moved to
    // that day.
    const QString sql =
        QStringLiteral(R"(
        SELECT SUM(BORC-ALACAK), SUM(CASE WHEN BORC>0 THEN DOVIZ_TUTAR ELSE -DOVIZ_TUTAR END), DOVIZ_TURU, SUBE_KODU %1
        FROM %2
        WHERE CARI_KOD = %3 %4 AND DOVIZ_TURU <> 0 AND TARIH %5 %6
        GROUP BY %7DOVIZ_TURU, SUBE_KODU
        HAVING SUM(CASE WHEN BORC>0 THEN DOVIZ_TUTAR ELSE -DOVIZ_TUTAR END) <> 0
        ORDER BY %7DOVIZ_TURU, SUBE_KODU)")
            .arg(projectTracking_ ? QStringLiteral(", PROJE_KODU") : QString(),
                 target_.KarsiSirket(QStringLiteral("TBLCAHAR")), core::Trnk(customer.code), BranchCondition(),
                 OldRowsOnTransferDate() ? QStringLiteral("<=") : QStringLiteral("<"), DateText(options_.transferDate),
                 project);
    data::TXQuery groups;
    groups.SetSQL(data::SQLWithNoLock(sql));
    groups.Open();
    for (groups.First(); !groups.Eof(); groups.Next()) {
        const double local = groups.Fields(0).AsFloat();
        const double foreign = groups.Fields(1).AsFloat();
        const int currency = static_cast<int>(groups.Fields(2).AsInteger());
        // The target's sums are already redenominated, so the new value must be too before the two
        // are compared.
        double value = PalsoKuru(customer, currency) * foreign;
        if (RedenominationOn())
            value = core::Yuvarla(2, value / YTLBolen());
        // Rounded before the test, so that a difference below half a hundredth makes no row.
        const double difference = core::Yuvarla(2, value - local);
        if (difference == 0)
            continue;
        // With no source the row is of type A and without a reference, and its branch has to be
        // set below.
        StartRow(customer, QLatin1Char('A'), customer.code, options_.transferDate, options_.transferDate, nullptr);
        auto& row = *targetRows_;
        const auto out = [&](const char* name) -> data::TXField& { return row.FieldByName(QLatin1String(name)); };
        out("ACIKLAMA").SetAsString(core::MesajGetir(ExchangeDifferenceText));
        out("SUBE_KODU").SetAsInteger(groups.Fields(3).AsInteger());
        out("DOVIZ_TURU").SetAsInteger(currency);
        // The fifth column is in the SELECT only when projects are tracked.
        if (projectTracking_)
            out("PROJE_KODU").SetAsVariant(groups.Fields(4).AsVariant());
        // A group of 100 foreign held at 1,500 local and now worth 1,600 gives BORC 100; worth
        // 1,450 it gives ALACAK 50. DOVIZ_TUTAR is not set, because only the local value changes.
        out("BORC").SetAsFloat(difference > 0 ? difference : 0);
        out("ALACAK").SetAsFloat(difference > 0 ? 0 : -difference);
        PostRow(customer);
    }
}

} // namespace transfer
