/*
 * Finds the movements of one side of an account that the other side has not covered, with their
 * days to a reference date. CariYaslandir builds one statement per group, ReadMovements turns the
 * rows into AgingMovement values, and AgeMovements sorts them and matches them against a pool of
 * the other side's amounts. DovizliCariYaslandir reads local and foreign rows apart and gives them
 * to AgeSingleCurrency, which does not sort and so depends on the order of the rows. The two
 * matching functions touch no database; the readers and rule builders take branch, decimals and
 * currency tracking from the current sessions.
 */
#include "transfer/accounts/aging.h"

#include "core/bridges.h"
#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "core/text_helpers.h"
#include "data/query.h"
#include "erp/erp_session.h"
#include "platform/string_list.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace transfer {

using platform::TDateTime;

namespace {

// Remainders below this are no open item.
constexpr double Negligible = 0.000001;
// Decimals of amounts when the user has chosen none.
constexpr int DefaultAmountDecimals = 2;
// The amount kind among the user's decimal counts.
constexpr std::size_t AmountKind = 3;

// The list ends without a FROM: RateColumn supplies HARKUR and the table, so its text must follow
// directly. ReadMovements looks these columns up by name, so a column dropped here breaks that
// lookup.
const QString MovementColumns = QStringLiteral(
    "cari_kod,belge_no,tarih,aciklama,vade_tarihi,Proje_Kodu,DOVIZ_TURU,SUBE_KODU,HAREKET_TURU,BORC,alacak,"
    "INC_KEY_NUMBER,doviz_tutar,Firma_doviz_tipi,Firma_doviz_tutari,kapatilmis_tutar,rapor_kodu, rapor_kodu2, "
    "PLASIYER_KODU, F9SC, ENT_REF_KEY, HKA");

// The movement's date that orders it: its due date with due-date order (its record date when it has none).
TDateTime OrderDate(TDateTime tarih, TDateTime vade, bool byDueDate)
{
    return byDueDate && vade.Value() > TDateTime::ServerEmptyValue ? vade : tarih;
}

// The date the days are counted to. A due date at or below ServerEmptyValue counts as missing, and
// the record date takes its place.
TDateTime DueOrRecordDate(TDateTime tarih, TDateTime vade)
{
    return vade.Value() > TDateTime::ServerEmptyValue ? vade : tarih;
}

struct Sides {
    double debit;
    double credit;
};

// The movement's amounts in the aged currency.
Sides Converted(const AgingMovement& m, const AgingRules& rules)
{
    Sides sides{m.borc, m.alacak};
    const int movementCurrency = rules.companyCurrency ? m.firmaDovizTipi : m.dovizTuru;
    const double foreign = rules.companyCurrency ? m.firmaDovizTutari : m.dovizTutar;
    // Without currency tracking or in local currency the booked amounts stand as they are, so
    // harKur is not looked at and may be 0.
    if (!rules.currencyTracking || rules.currency == 0)
        return sides;
    // Only the side that carries the amount is converted. The movement's own foreign amount wins
    // over the rate when it is in the aged currency: a debit of 200 booked as 45 of that currency
    // counts as 45, while in another currency with a rate of 4 it counts as 50. With no rate both
    // sides become 0, so the movement neither fills the pool nor stays open.
    double& used = sides.debit > 0 ? sides.debit : sides.credit;
    if (rules.currency == movementCurrency && foreign != 0)
        used = foreign;
    else if (m.harKur <= 0)
        sides = {0, 0};
    else
        used /= m.harKur;
    return sides;
}

// Copies the movement's descriptive fields, cut to fixed lengths. Tutar, Gun and GunTutar are left
// at 0 for the caller to set, since they depend on the matching. Hka is derived from the amounts,
// 'B' for a positive debit and 'A' otherwise, and not taken from the movement's own hka.
TYaslandirmaKalemi ItemOf(const AgingMovement& m, bool companyCurrency)
{
    TYaslandirmaKalemi item;
    item.CariKod = m.cariKod.left(15);
    item.BelgeNo = m.belgeNo.left(15);
    item.Tarih = m.tarih;
    item.Aciklama = m.aciklama.left(50);
    item.VadeTarihi = m.vadeTarihi;
    item.HareketTutari = m.borc > 0 ? m.borc : m.alacak;
    item.DovizTutari = companyCurrency ? m.firmaDovizTutari : m.dovizTutar;
    item.ProjeKodu = m.projeKodu.left(15);
    item.SubeKodu = m.subeKodu;
    item.HareketTuru = core::IlkKarakter(m.hareketTuru.trimmed(), QLatin1Char('A'));
    item.Hka = m.borc > 0 ? QLatin1Char('B') : QLatin1Char('A');
    item.IncKeyNumber = m.incKeyNumber;
    item.DovizTuru = m.dovizTuru;
    item.RaporKodu = core::IlkKarakter(m.raporKodu.trimmed(), QLatin1Char(' '));
    item.RaporKodu2 = m.raporKodu2.left(15);
    item.PlasiyerKodu = m.plasiyerKodu.left(8);
    item.F9SC = core::IlkKarakter(m.f9sc.trimmed(), QLatin1Char(' '));
    item.EntRefKey = m.entRefKey.left(50);
    return item;
}

} // namespace

double TYaslandirmaKalemi::OpenLocalAmount() const
{
    // Scales the local rest by the share of the converted amount that is still open: 400 local
    // converted to 100, of which 75 were settled, leaves 400 * 25 / 100 = 100. The test avoids a
    // division by zero and returns the whole local rest for an item that came to nothing in the
    // currency.
    return CevrilmisTutar != 0 ? YerelAcikTutar * Tutar / CevrilmisTutar : YerelAcikTutar;
}

AgedGroup AgeMovements(std::vector<AgingMovement> movements, const AgingRules& rules)
{
    // The record date decides here even with due-date order, so a movement booked in time but due
    // later still takes part. The vector is the function's own copy, which lets a caller age the
    // same movements again for the other side.
    std::erase_if(movements, [&](const AgingMovement& m) { return m.tarih > rules.referenceDate; });
    // The order decides which movements the pool covers first. Side text sorts descending, so "B"
    // comes before "A", then the date, then the key, which settles equal dates. With due-date
    // order a movement without a due date sorts by its empty date and not by its record date.
    std::stable_sort(movements.begin(), movements.end(), [&](const AgingMovement& a, const AgingMovement& b) {
        if (a.hka != b.hka)
            return a.hka > b.hka;
        const TDateTime da = rules.byDueDate ? a.vadeTarihi : a.tarih;
        const TDateTime db = rules.byDueDate ? b.vadeTarihi : b.tarih;
        if (da != db)
            return da < db;
        return a.incKeyNumber < b.incKeyNumber;
    });
    const bool debitSide = rules.side == QLatin1Char('B');
    // The pool is summed over the whole group before any matching, so a payment covers the oldest
    // open movements whether it was booked before or after them.
    double pool = 0;
    for (const auto& m : movements) {
        const Sides sides = Converted(m, rules);
        pool += debitSide ? sides.credit : sides.debit;
    }
    const auto round = [&](double x) { return core::Yuvarla(static_cast<std::uint8_t>(rules.decimals), x); };

    AgedGroup group;
    for (const auto& m : movements) {
        const Sides sides = Converted(m, rules);
        double amount = debitSide ? sides.debit : sides.credit;
        if (amount <= 0)
            continue;
        if (pool != 0 && amount <= pool) {
            // The running pool gathers binary rounding errors. Credits of 0.1 and 0.2 add up to
            // slightly more than 0.3; after a debit of 0.3 the tiny rest is replaced by the
            // difference of the rounded values, 0, so the next debit does not meet a pool that
            // only looks filled.
            const double rounded = round(pool) - round(amount);
            pool -= amount;
            if (pool - rounded < Negligible)
                pool = rounded;
            continue;
        }
        // The movement the pool runs out on stays open in part: with credits of 120 against debits
        // of 100 and 50, the first debit is covered and the second stays open with 30. A pool
        // below zero is used up here too and raises the amount: 50 against -20 stays open with 70.
        if (pool != 0) {
            amount -= pool;
            pool = 0;
        }
        // A rest this small comes from the subtraction above and would only show as an item of
        // zero. The pool is already used up at this point, so skipping the item does not change
        // how later movements are matched.
        if (std::abs(amount) > 0 && std::abs(amount) < Negligible)
            continue;
        TYaslandirmaKalemi item = ItemOf(m, rules.companyCurrency);
        item.Tutar = amount;
        const TDateTime dayDate =
            rules.daysFromRecordDate && !rules.byDueDate ? m.tarih : DueOrRecordDate(m.tarih, m.vadeTarihi);
        // Days are negative when the date lies before the reference date: an open 30 due ten days
        // earlier gives Gun -10 and GunTutar -300. Fractions of a day are rounded here, while
        // AgeSingleCurrency cuts them off.
        item.Gun = static_cast<int>(std::lround(dayDate.Value() - rules.referenceDate.Value()));
        item.GunTutar = item.Gun * item.Tutar;
        group.total += item.Tutar;
        group.dayAmount += item.GunTutar;
        group.items.push_back(std::move(item));
    }
    return group;
}

// Works in two stages. The local movements are first matched among themselves in local currency,
// and what stays open is converted; that rest then either joins the pool or is merged by date with
// the currency movements of the aged side. Both lists must already be in matching order, as
// nothing is sorted here. The side comes from its own argument; rules.side and rules.decimals are
// not read.
std::vector<TYaslandirmaKalemi> AgeSingleCurrency(const std::vector<AgingMovement>& localMovements,
                                                  const std::vector<AgingMovement>& currencyMovements,
                                                  double localExcess, QChar side, const AgingRules& rules)
{
    const bool debitSide = side == QLatin1Char('B');
    const auto sideOf = [](const AgingMovement& m, bool debit) { return debit ? m.borc : m.alacak; };
    // The local movements' open side: the other one when their excess lies there.
    const bool localDebit = localExcess > 0 ? !debitSide : debitSide;
    const auto dateOf = [&](TDateTime tarih, TDateTime vade) { return OrderDate(tarih, vade, rules.byDueDate); };
    const auto finish = [&](TYaslandirmaKalemi& item) {
        const TDateTime due = DueOrRecordDate(item.Tarih, item.VadeTarihi);
        item.Gun = static_cast<int>(std::trunc(due.Value() - rules.referenceDate.Value()));
        item.GunTutar = item.Gun * item.Tutar;
    };

    // This first pool is in local currency and holds the side opposite to the local open side; it
    // is refilled in the aged currency further down.
    double pool = 0;
    for (const auto& m : localMovements)
        if (sideOf(m, !localDebit) != 0)
            pool += sideOf(m, !localDebit);
    std::vector<TYaslandirmaKalemi> pending;
    double converted = 0;
    for (const auto& m : localMovements) {
        const double amount = sideOf(m, localDebit);
        if (amount == 0)
            continue;
        if (amount <= pool) {
            pool -= amount;
            continue;
        }
        const double rest = pool > 0 ? amount - pool : amount;
        if (pool > 0)
            pool = 0;
        TYaslandirmaKalemi item = ItemOf(m, false);
        item.HareketTutari = amount;
        item.YerelAcikTutar = rest;
        // Each rest is converted at its own movement's rate: 200 open at a rate of 4 gives 50.
        // CevrilmisTutar keeps this figure while Tutar may still shrink, which is what
        // OpenLocalAmount relies on.
        item.Tutar = !rules.currencyTracking || rules.currency == 0 ? rest : m.harKur <= 0 ? 0 : rest / m.harKur;
        item.CevrilmisTutar = item.Tutar;
        finish(item);
        converted += item.Tutar;
        pending.push_back(std::move(item));
    }
    pool = 0;
    for (const auto& m : currencyMovements)
        if (m.dovizTutar != 0 && sideOf(m, !debitSide) != 0)
            pool += m.dovizTutar;
    // When the local other side is the larger one, its open rest is cover and not debt. Ageing
    // debits with local credits of 300 against debits of 100 leaves 200; at a rate of 4 that adds
    // 50 to the pool, and the entries themselves must not appear as open items.
    if (localExcess > 0) {
        pool += converted;
        pending.clear();
    }

    std::vector<TYaslandirmaKalemi> result;
    // Covers an open amount from the pool; what stays open goes to the result.
    const auto settle = [&](TYaslandirmaKalemi item) {
        if (pool >= item.Tutar) {
            pool -= item.Tutar;
            return;
        }
        if (pool > 0)
            item.Tutar -= pool;
        pool = 0;
        // Tutar may have shrunk since finish ran, so the day amount is worked out again: with a
        // pool of 50, an item of 80 keeps 30, and GunTutar must follow it.
        item.GunTutar = item.Gun * item.Tutar;
        result.push_back(std::move(item));
    };
    for (const auto& m : currencyMovements) {
        if (m.dovizTutar == 0 || sideOf(m, debitSide) == 0)
            continue;
        const TDateTime date = dateOf(m.tarih, m.vadeTarihi);
        // Local rests dated up to and including this movement's date are settled before it, which
        // keeps the matching oldest first across both lists. Settled entries leave the pending
        // list, so none is taken twice.
        for (auto it = pending.begin(); it != pending.end();) {
            if (dateOf(it->Tarih, it->VadeTarihi) <= date) {
                settle(std::move(*it));
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        TYaslandirmaKalemi item = ItemOf(m, false);
        item.HareketTutari = sideOf(m, debitSide);
        item.Tutar = m.dovizTutar;
        finish(item);
        settle(std::move(item));
    }
    for (auto& item : pending)
        result.push_back(std::move(item));
    return result;
}

namespace {

erp::TG_VClass* ErpSession()
{
    return erp::CurrentGV();
}

bool CurrencyTracking()
{
    const auto* session = ErpSession();
    return session && session->Doviz_Takibi() == QLatin1Char('E');
}

int AmountDecimals()
{
    const auto* session = core::CurrentSession();
    if (!session)
        return DefaultAmountDecimals;
    core::TQJDVal counts{};
    if (!core::GetQJDVal(session->Vorelk_User(), session->Vorelk_Modul(), session->Vorelk_Program(), counts))
        return DefaultAmountDecimals;
    return counts[AmountKind];
}

QString Branch()
{
    const auto* session = ErpSession();
    return QString::number(session ? session->Vorelk_Sube() : 0);
}

QString RateColumn(int currency)
{
    const auto* session = ErpSession();
    // The constant 0 keeps the HARKUR column present, since ReadMovements looks it up in every
    // result. CurrencyTracking is false without a session, so the pointer is known to be set when
    // the line below uses it.
    if (!CurrencyTracking() || currency == 0)
        return QStringLiteral(",0 HARKUR FROM CAHAR");
    return QStringLiteral(",") + core::DBOwnerPrefix() + QStringLiteral("KURBUL(") + QString::number(currency) +
           QStringLiteral(",Tarih,") + QString::number(session->Doviz_Cevrim()) +
           QStringLiteral(",0) HARKUR FROM CAHAR");
}

QString DateText(TDateTime date)
{
    return core::Trnk(core::DBDateStr(date));
}

// A comparison with a group's value; an empty value stands for NULL as well, as both read alike.
QString SameAs(const QString& column, const QString& value)
{
    if (value.isEmpty())
        return QStringLiteral("(") + column + QStringLiteral(" IS NULL OR ") + column + QStringLiteral(" = '')");
    return QStringLiteral("(") + column + QStringLiteral("=") + core::Trnk(value) + QStringLiteral(")");
}

// Gives missing dates one form: NULL and values at or below ServerEmptyValue both become Zero, so
// the later tests for a due date treat them alike.
TDateTime DateOf(const data::TXField& field)
{
    if (field.IsNull())
        return TDateTime::Zero();
    const TDateTime date = field.AsDateTime();
    return date.Value() > TDateTime::ServerEmptyValue ? date : TDateTime::Zero();
}

std::vector<AgingMovement> ReadMovements(const QString& sql)
{
    data::TXQuery query;
    query.SetSQL(data::SQLWithNoLock(sql));
    query.Open();
    // The columns are found once; a large read then only copies values.
    const auto index = [&](const char* name) { return query.FieldByName(QLatin1String(name)).Index(); };
    // The names must match the columns of MovementColumns plus HARKUR. A new column needs three
    // changes: the list, an index here and a copy in the loop below.
    const int cariKod = index("CARI_KOD"), belgeNo = index("BELGE_NO"), tarih = index("TARIH"),
              aciklama = index("ACIKLAMA"), vade = index("VADE_TARIHI"), proje = index("PROJE_KODU"),
              dovizTuru = index("DOVIZ_TURU"), sube = index("SUBE_KODU"), hareketTuru = index("HAREKET_TURU"),
              borc = index("BORC"), alacak = index("ALACAK"), key = index("INC_KEY_NUMBER"),
              dovizTutar = index("DOVIZ_TUTAR"), firmaTipi = index("FIRMA_DOVIZ_TIPI"),
              firmaTutari = index("FIRMA_DOVIZ_TUTARI"), rapor = index("RAPOR_KODU"), rapor2 = index("RAPOR_KODU2"),
              plasiyer = index("PLASIYER_KODU"), f9sc = index("F9SC"), entRefKey = index("ENT_REF_KEY"),
              hka = index("HKA"), harKur = index("HARKUR");
    std::vector<AgingMovement> rows;
    for (query.First(); !query.Eof(); query.Next()) {
        AgingMovement m;
        const auto text = [&](int column) { return query.Fields(column).AsString(); };
        const auto number = [&](int column) { return query.Fields(column).AsFloat(); };
        const auto whole = [&](int column) { return static_cast<int>(query.Fields(column).AsInteger()); };
        m.cariKod = text(cariKod);
        m.belgeNo = text(belgeNo);
        m.tarih = DateOf(query.Fields(tarih));
        m.aciklama = text(aciklama);
        m.vadeTarihi = DateOf(query.Fields(vade));
        m.projeKodu = text(proje);
        m.dovizTuru = whole(dovizTuru);
        m.subeKodu = whole(sube);
        m.hareketTuru = text(hareketTuru);
        m.borc = number(borc);
        m.alacak = number(alacak);
        m.incKeyNumber = whole(key);
        m.dovizTutar = number(dovizTutar);
        m.firmaDovizTipi = whole(firmaTipi);
        m.firmaDovizTutari = number(firmaTutari);
        m.raporKodu = text(rapor);
        m.raporKodu2 = text(rapor2);
        m.plasiyerKodu = text(plasiyer);
        m.f9sc = text(f9sc);
        m.entRefKey = text(entRefKey);
        m.hka = text(hka);
        m.harKur = number(harKur);
        rows.push_back(std::move(m));
    }
    return rows;
}

// The project condition of a request without grouping by project.
QString ProjectRange(const AgingRequest& request)
{
    // A list in the lower bound replaces the range, so projectTo is then ignored; two projects
    // become two equalities joined by OR, and an empty list sets no condition. Without a list,
    // either bound may be empty and leaves its end open.
    if (core::IsBracedList(request.projectFrom)) {
        platform::TStringList list;
        core::BracedListToStrings(request.projectFrom, list);
        QStringList parts;
        for (int index = 0; index < list.Count(); ++index)
            parts << QStringLiteral("(PROJE_KODU = ") + core::Trnk(list.Strings(index)) + QStringLiteral(")");
        return parts.isEmpty() ? QString() : QStringLiteral(" And (") + parts.join(QStringLiteral(" OR ")) + ")";
    }
    QString range;
    if (!request.projectFrom.isEmpty())
        range += QStringLiteral(" and (proje_kodu>=") + core::Trnk(request.projectFrom) + QStringLiteral(")");
    if (!request.projectTo.isEmpty())
        range += QStringLiteral(" and (proje_kodu<=") + core::Trnk(request.projectTo) + QStringLiteral(")");
    return range;
}

// Leaves out movements that name a currency but carry no foreign amount; local movements pass and
// are converted by their rate.
QString ForeignAmountFilter(bool companyCurrency)
{
    return companyCurrency ? QStringLiteral(" and not ((FIRMA_DOVIZ_TIPI>0) and (FIRMA_DOVIZ_TUTARI=0))")
                           : QStringLiteral(" and not ((doviz_turu>0) and (doviz_tutar=0))");
}

// Parts the request does not group by keep their default value, so comparing whole keys still
// tells the groups apart.
struct AgingGroupKey {
    QString project;
    QString salesperson;
    int currency = 0;
    bool operator==(const AgingGroupKey&) const = default;
};

} // namespace

std::map<QString, std::vector<AgingMovement>> ReadMovementsByAccount(const QString& condition)
{
    std::map<QString, std::vector<AgingMovement>> accounts;
    // RateColumn(0) sets every rate to 0, so these rows suit local-currency rules only. The
    // account code is looked up before push_back moves the row, so it is still intact as the map
    // key.
    for (auto& movement :
         ReadMovements(QStringLiteral("select ") + MovementColumns + RateColumn(0) + QStringLiteral(" WHERE ") +
                       condition + QStringLiteral(" ORDER BY CARI_KOD, TARIH, INC_KEY_NUMBER")))
        accounts[movement.cariKod].push_back(std::move(movement));
    return accounts;
}

// The currency stays 0, which makes Converted return the booked amounts even when currency
// tracking is on.
AgingRules LocalAgingRules(QChar side, TDateTime referenceDate, bool byDueDate)
{
    AgingRules rules;
    rules.side = side;
    rules.referenceDate = referenceDate;
    rules.byDueDate = byDueDate;
    rules.currencyTracking = CurrencyTracking();
    rules.daysFromRecordDate = core::PrgParamBool(QStringLiteral("CARI"), QStringLiteral("FATBAZGUN"));
    rules.decimals = AmountDecimals();
    return rules;
}

void CariYaslandir(const AgingRequest& request, std::vector<TYaslandirmaKalemi>& items,
                   std::vector<TYaslandirmaOzeti>* summaries)
{
    items.clear();
    if (summaries)
        summaries->clear();
    const QString code = core::Trnk(request.code);
    const QString account = request.withSubAccounts
                                ? QStringLiteral(" Where (CARI_KOD = ") + code +
                                      QStringLiteral(" or CARI_KOD IN (SELECT CALTKOD FROM CARIALTKOD "
                                                     "WHERE (TIP=1 OR TIP=2 OR TIP=4) and CARI_KOD=") +
                                      code + QStringLiteral("))")
                                : QStringLiteral(" where (cari_kod=") + code + QStringLiteral(")");
    const QString dateLimit = QStringLiteral(" and (tarih<=") + DateText(request.referenceDate) + QStringLiteral(")");
    const QString branch = request.branchOnly ? QStringLiteral(" AND SUBE_KODU=") + Branch() : QString();
    const QString range = request.byProject ? QString() : ProjectRange(request);

    std::vector<AgingGroupKey> groups;
    if (request.byProject || request.bySalesperson || request.byCurrency) {
        QStringList columns;
        if (request.byProject)
            columns << QStringLiteral("PROJE_KODU");
        if (request.bySalesperson)
            columns << QStringLiteral("PLASIYER_KODU");
        if (request.byCurrency)
            columns << QStringLiteral("DOVIZ_TURU");
        QString sql = QStringLiteral("SELECT DISTINCT ") + columns.join(QLatin1Char(',')) +
                      QStringLiteral(" FROM CAHAR") + account + dateLimit + range;
        if (request.currency > 0)
            sql += ForeignAmountFilter(request.companyCurrency);
        // Only groups with a positive amount on the aged side are listed, as a group without one
        // can have no open item. The movement query below has no such test, because the other
        // side's rows must be read to fill the pool.
        sql += request.side == QLatin1Char('B') ? QStringLiteral(" AND (BORC>0)") : QStringLiteral(" AND (ALACAK>0)");
        sql += branch + QStringLiteral(" ORDER BY ") + columns.join(QLatin1Char(','));
        data::TXQuery query;
        query.SetSQL(data::SQLWithNoLock(sql));
        query.Open();
        for (query.First(); !query.Eof(); query.Next()) {
            AgingGroupKey key;
            if (request.byProject)
                key.project = query.FieldByName(QStringLiteral("PROJE_KODU")).AsString();
            if (request.bySalesperson)
                key.salesperson = query.FieldByName(QStringLiteral("PLASIYER_KODU")).AsString();
            if (request.byCurrency)
                key.currency = static_cast<int>(query.FieldByName(QStringLiteral("DOVIZ_TURU")).AsInteger());
            // NULL and the empty text are one group, or its movements would be aged twice.
            if (std::find(groups.begin(), groups.end(), key) == groups.end())
                groups.push_back(key);
        }
    } else {
        // Without grouping one empty key makes the loop below run once over all the selected
        // movements. With grouping and no matching rows the list stays empty, and so do both
        // results.
        groups.push_back({});
    }

    AgingRules rules;
    rules.side = request.side;
    rules.referenceDate = request.referenceDate;
    rules.byDueDate = request.byDueDate;
    rules.currencyTracking = CurrencyTracking();
    rules.companyCurrency = request.companyCurrency;
    rules.daysFromRecordDate = core::PrgParamBool(QStringLiteral("CARI"), QStringLiteral("FATBAZGUN"));
    rules.decimals = AmountDecimals();
    for (const auto& group : groups) {
        // Grouped by currency, each group is aged in its own currency and the request's currency
        // is not used for it.
        rules.currency = request.byCurrency ? group.currency : request.currency;
        QString sql = QStringLiteral("select ") + MovementColumns + RateColumn(rules.currency) + account + range;
        if (request.byProject)
            sql += QStringLiteral(" AND ") + SameAs(QStringLiteral("PROJE_KODU"), group.project);
        if (request.bySalesperson)
            sql += QStringLiteral(" AND ") + SameAs(QStringLiteral("PLASIYER_KODU"), group.salesperson);
        if (request.byCurrency)
            sql += QStringLiteral(" AND (DOVIZ_TURU=") + QString::number(group.currency) + QStringLiteral(")");
        if (rules.currency > 0)
            sql += ForeignAmountFilter(request.companyCurrency);
        sql += branch + dateLimit;
        sql += request.byDueDate ? QStringLiteral(" order by hka desc,vade_tarihi,INC_KEY_NUMBER asc")
                                 : QStringLiteral(" order by hka desc,tarih,INC_KEY_NUMBER asc");
        AgedGroup aged = AgeMovements(ReadMovements(sql), rules);
        // A group that is fully covered gets no summary, which also keeps the division below away
        // from zero. The average weighs days by amount: 100 at -10 days and 300 at -30 days give
        // -10000 / 400 = -25.
        if (summaries && aged.total != 0) {
            TYaslandirmaOzeti summary;
            summary.DovizTuru = request.byCurrency ? group.currency : 0;
            summary.ProjeKodu = group.project;
            summary.PlasiyerKodu = group.salesperson;
            summary.OrtalamaGun = aged.total > 0 ? static_cast<int>(std::lround(aged.dayAmount / aged.total)) : 0;
            summary.ToplamTutar = aged.total;
            summaries->push_back(summary);
        }
        for (auto& item : aged.items)
            items.push_back(std::move(item));
    }
}

// Sets no limit on the record date: movements after referenceDate take part in the matching, and
// the date enters only into the day count.
bool DovizliCariYaslandir(std::vector<TYaslandirmaKalemi>& result, const QString& code, bool debitSide,
                          TDateTime referenceDate, bool byDueDate, int currency, bool branchOnly)
{
    result.clear();
    const QString aged = debitSide ? QStringLiteral("BORC") : QStringLiteral("ALACAK");
    const QString other = debitSide ? QStringLiteral("ALACAK") : QStringLiteral("BORC");
    const QString where =
        QStringLiteral(" WHERE CARI_KOD = ") + core::Trnk(code) + QStringLiteral(" AND DOVIZ_TURU = ");
    const QString branch = branchOnly ? QStringLiteral(" AND SUBE_KODU=") + Branch() : QString();
    // AgeSingleCurrency matches in the order the rows arrive, so this order must agree with
    // rules.byDueDate.
    const QString order = byDueDate ? QStringLiteral(" ORDER BY VADE_TARIHI, INC_KEY_NUMBER")
                                    : QStringLiteral(" ORDER BY TARIH, INC_KEY_NUMBER");

    data::TXQuery query;
    query.RecSQL(data::SQLWithNoLock(QStringLiteral("SELECT SUM(") + other + QStringLiteral(")-SUM(") + aged +
                                     QStringLiteral(") FROM CAHAR") + where + QStringLiteral("0")));
    // The sum covers the whole account, without the branch condition that the two reads below
    // apply. Above 0 it means that the local rest lies on the side opposite to the aged one.
    const double localExcess = query.Eof() ? 0 : query.Fields(0).AsFloat();

    const auto select = [&](int rateCurrency) {
        return QStringLiteral("select ") + MovementColumns + RateColumn(rateCurrency);
    };
    // Local rows need the rate of the aged currency to be converted. The foreign rows are read
    // with rate 0, since their DOVIZ_TUTAR is already in that currency.
    const auto local = ReadMovements(select(currency) + where + QStringLiteral("0") + branch + order);
    const auto foreign = ReadMovements(select(0) + where + QString::number(currency) +
                                       QStringLiteral(" AND DOVIZ_TUTAR <> 0") + branch + order);

    AgingRules rules;
    rules.referenceDate = referenceDate;
    rules.byDueDate = byDueDate;
    rules.currency = currency;
    rules.currencyTracking = CurrencyTracking();
    result = AgeSingleCurrency(local, foreign, localExcess, debitSide ? QLatin1Char('B') : QLatin1Char('A'), rules);
    return true;
}

} // namespace transfer
