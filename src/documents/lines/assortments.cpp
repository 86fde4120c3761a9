/*
 * Expands an assortment into a two-level breakdown read from STOKASORTIYAPKOD, and works out how
 * many whole sets a document line holds. The constructor of TStokAsortiYapkod gathers the
 * first-feature values and then, for each, its second-feature rows, either with its own query or
 * through a TAsortiHelperClass. The helper keeps what it has read in maps for its whole life, so
 * later changes in the table are not seen through it. Its Process calls fill a key and must come
 * before the count and row calls, which only look into the map.
 */
#include "documents/lines/assortments.h"

#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "documents/lines/document.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/lines.h"
#include "platform/exceptions.h"

#include <cmath>

namespace documents {

namespace {

// Separates the parts of a cache key, so that "AB" + "C1" and "ABC" + "1" stay apart.
constexpr QChar KeySeparator = QChar(0x1F);

// The WHERE clause common to the queries on STOKASORTIYAPKOD. ReadBRows continues it with AND, so
// it has to stay a plain chain of AND conditions.
QString Filter(const QString& stock, const QString& assortment)
{
    return core::Sql("WHERE  STOK_KODU={stock} AND ASORTIKOD={code}",
                     {{"stock", core::Trnk(stock)}, {"code", core::Trnk(assortment)}});
}

// COUNT(DISTINCT) leaves NULLs out, so an assortment whose rows all have a NULL second value gives
// 0, which is a different result from the -1 of an empty result set. The query is handed back
// closed, ready for its next statement.
int DistinctBCount(data::TXQuery& query, const QString& stock, const QString& assortment)
{
    query.Close();
    query.RecSQL(QStringLiteral("SELECT count( DISTINCT BOZDEGERKOD ) FROM STOKASORTIYAPKOD\n") +
                 Filter(stock, assortment));
    const int count = query.Eof() ? -1 : static_cast<int>(query.Fields(0).AsInteger());
    query.Close();
    return count;
}

// The code is appended straight to the statement, so sql has to end with the equals sign of its
// condition. The query is local, which leaves the caller's result set alone, and an unknown code
// gives an empty text.
QString Description(const char* sql, const QString& code)
{
    data::TXQuery query;
    query.RecSQL(QLatin1String(sql) + core::Trnk(code));
    return query.Eof() ? QString() : query.Fields(0).AsString();
}

QString FeatureDescription(const QString& code)
{
    return Description("SELECT OZACIK from  ESNOZMAS where OZKOD=", code);
}

QString ValueDescription(const QString& code)
{
    return Description("SELECT DEGERACIK from  ESNOZTRA where DEGERKOD=", code);
}

// The second-feature rows of one first-feature value, in the order the server gives them.
std::vector<TOzDegerKod> ReadBRows(data::TXQuery& query, const QString& stock, const QString& assortment,
                                   const QString& feature, const QString& value)
{
    query.Close();
    // The column order matters: the fields are read by position into TOzDegerKod, so BOZKOD lands
    // in AOzkod and BOZDEGERKOD in AOzDegerKod, although those members are named after the first
    // feature.
    query.RecSQL(core::Sql(
        "SELECT  BOZKOD,BOZDEGERKOD,ASORTI_MIKTAR,YAPKOD FROM STOKASORTIYAPKOD\n{filter} AND "
        "AOZKOD={feature} AND AOZDEGERKOD={value}",
        {{"filter", Filter(stock, assortment)}, {"feature", core::Trnk(feature)}, {"value", core::Trnk(value)}}));
    std::vector<TOzDegerKod> rows;
    for (; !query.Eof(); query.Next())
        rows.push_back({query.Fields(0).AsString(), query.Fields(1).AsString(), query.Fields(2).AsFloat(),
                        query.Fields(3).AsString()});
    query.Close();
    return rows;
}

} // namespace

void TAozdeger::UpdateMiktar()
{
    // Multiplies from the one-set copy and not from the current quantity, so repeated calls do not
    // build up: with 4 in one set, SetMik 3 gives 12 and a later SetMik 2 gives 8. The two lists
    // run in parallel by index.
    for (std::size_t i = 0; i < fbozdegerArr.size() && i < fbozdegerArrYedek.size(); ++i)
        fbozdegerArr[i].miktar = fSetmik * fbozdegerArrYedek[i].miktar;
}

TStokAsortiYapkod::TStokAsortiYapkod(const QString& _stokkodu, const QString& _asortikodu,
                                     TAsortiHelperClass* asortiHelp, bool FromVrnextapi)
    : fStok_kodu(_stokkodu), fAsorti_kodu(_asortikodu), FFromVrnextapi(FromVrnextapi)
{
    data::TXQuery query;
    // Without any second-feature value an assortment has no B values; each A value keeps every B row it has.
    const int count = asortiHelp ? asortiHelp->GetAsortiBOZDEGERKOD(_stokkodu, _asortikodu)
                                 : DistinctBCount(query, _stokkodu, _asortikodu);

    // The first-feature values are collected completely before any second-feature row is read,
    // because ReadBRows closes and reuses the same query and would cut short a loop still running
    // on it.
    std::vector<std::pair<QString, QString>> aValues;
    if (asortiHelp) {
        // Has to precede the count below, which gives 0 for a key that has not been cached.
        asortiHelp->ProcessStokAsortiAOzdeger(_stokkodu, _asortikodu);
        const QString key = TAsortiHelperClass::AnahtarA(_stokkodu, _asortikodu);
        for (int i = 0; i < asortiHelp->GetStokAsortiAOzdegerCount(_stokkodu, _asortikodu); ++i) {
            const POzDegerKod row = asortiHelp->GetStokAsortiAOzdeger(key, i);
            aValues.emplace_back(row->AOzkod, row->AOzDegerKod);
        }
    } else {
        query.RecSQL(QStringLiteral("SELECT DISTINCT AOZKOD,AOZDEGERKOD FROM STOKASORTIYAPKOD\n") +
                     Filter(_stokkodu, _asortikodu));
        for (; !query.Eof(); query.Next())
            aValues.emplace_back(query.Fields(0).AsString(), query.Fields(1).AsString());
        query.Close();
    }

    for (const auto& [feature, value] : aValues) {
        auto item = std::make_unique<TAozdeger>();
        item->Aozdeger = feature;
        item->AozdegerKod = value;
        // The external interface does without descriptions, which saves two lookups for each
        // value.
        if (!FFromVrnextapi) {
            item->AozdegerAciklama = FeatureDescription(feature);
            item->AozdegerKodAciklama = ValueDescription(value);
        }
        std::vector<TOzDegerKod> rows;
        if (asortiHelp) {
            asortiHelp->ProcessStokAsortiBOzdeger(_stokkodu, _asortikodu, feature, value);
            // First- and second-feature rows lie in the same map, so GetStokAsortiAOzdeger serves
            // both and the kind of key decides which rows come back.
            const QString key = TAsortiHelperClass::AnahtarB(_stokkodu, _asortikodu, feature, value);
            for (int i = 0; i < asortiHelp->GetStokAsortiBOzdegerCount(_stokkodu, _asortikodu, feature, value); ++i)
                rows.push_back(*asortiHelp->GetStokAsortiAOzdeger(key, i));
        } else {
            rows = ReadBRows(query, _stokkodu, _asortikodu, feature, value);
        }
        if (count < 0)
            rows.clear();
        for (const TOzDegerKod& row : rows) {
            TBozdeger b;
            b.Bozdeger = row.AOzkod;
            b.BozdegerKod = row.AOzDegerKod;
            b.miktar = row.AsortiMiktar;
            b.Yapkod = row.Yapkod;
            // The helper's rows carry no descriptions.
            if (!asortiHelp && !FFromVrnextapi) {
                b.BozdegerAciklama = FeatureDescription(b.Bozdeger);
                b.BozdegerKodAciklama = ValueDescription(b.BozdegerKod);
            }
            // Both lists get the same row: the first is rescaled by UpdateMiktar, the second keeps
            // the quantity of one set.
            item->fbozdegerArr.push_back(b);
            item->fbozdegerArrYedek.push_back(b);
        }
        // SetMik is still 0 here, so the current quantities become 0. They get values once the
        // caller sets SetMik and calls UpdateMiktar again.
        item->UpdateMiktar();
        fAozdegerList.push_back(std::move(item));
    }
}

TAsortiHelperClass::TAsortiHelperClass() : FindQ(std::make_unique<data::TXQuery>()) {}

TAsortiHelperClass::~TAsortiHelperClass() = default;

QString TAsortiHelperClass::AnahtarA(const QString& StokKodu, const QString& AsortiKod)
{
    return StokKodu + KeySeparator + AsortiKod;
}

// Extends the first-feature key by two more parts. It thus holds three separators against one,
// which keeps both kinds of key apart in the shared map as long as no code contains the separator
// itself.
QString TAsortiHelperClass::AnahtarB(const QString& StokKodu, const QString& AsortiKod, const QString& OzKod,
                                     const QString& OzDegerKod)
{
    return AnahtarA(StokKodu, AsortiKod) + KeySeparator + OzKod + KeySeparator + OzDegerKod;
}

int TAsortiHelperClass::GetAsortiBOZDEGERKOD(const QString& FStokKodu, const QString& FAsortiKod)
{
    const QString key = AnahtarA(FStokKodu, FAsortiKod);
    if (const auto found = FCountDeger.find(key); found != FCountDeger.end())
        return found->second;
    const int count = DistinctBCount(*FindQ, FStokKodu, FAsortiKod);
    // A result of -1 is cached too, so the count is asked once per assortment.
    FCountDeger.emplace(key, count);
    return count;
}

void TAsortiHelperClass::ProcessStokAsortiAOzdeger(const QString& FStokKodu, const QString& FAsortiKod)
{
    const QString key = AnahtarA(FStokKodu, FAsortiKod);
    // An assortment without rows is cached as an empty list and is not queried again. The entry is
    // added only after the reading has finished, so a query that raises leaves nothing behind and
    // the next call tries again.
    if (FStokAsortiAOzdeger.count(key))
        return;
    auto entry = std::make_unique<TStokAsortiAOzdeger>();
    FindQ->Close();
    FindQ->RecSQL(QStringLiteral("SELECT DISTINCT AOZKOD,AOZDEGERKOD FROM STOKASORTIYAPKOD\n") +
                  Filter(FStokKodu, FAsortiKod));
    // This query reads only the feature and value pairs, hence the zero quantity and the empty
    // configuration.
    for (; !FindQ->Eof(); FindQ->Next())
        entry->Degerlist.push_back({FindQ->Fields(0).AsString(), FindQ->Fields(1).AsString(), 0, QString()});
    FindQ->Close();
    FStokAsortiAOzdeger.emplace(key, std::move(entry));
}

void TAsortiHelperClass::ProcessStokAsortiBOzdeger(const QString& FStokKodu, const QString& FAsortiKod,
                                                   const QString& FOzKod, const QString& FOzDegerKod)
{
    const QString key = AnahtarB(FStokKodu, FAsortiKod, FOzKod, FOzDegerKod);
    if (FStokAsortiAOzdeger.count(key))
        return;
    auto entry = std::make_unique<TStokAsortiAOzdeger>();
    entry->FAOzKod = FOzKod;
    entry->FAOzDegerKod = FOzDegerKod;
    entry->Degerlist = ReadBRows(*FindQ, FStokKodu, FAsortiKod, FOzKod, FOzDegerKod);
    FStokAsortiAOzdeger.emplace(key, std::move(entry));
}

int TAsortiHelperClass::CountOf(const QString& key) const
{
    // A result of 0 stands both for a key not cached and for a key cached without rows.
    const auto found = FStokAsortiAOzdeger.find(key);
    return found == FStokAsortiAOzdeger.end() ? 0 : static_cast<int>(found->second->Degerlist.size());
}

int TAsortiHelperClass::GetStokAsortiAOzdegerCount(const QString& FStokKodu, const QString& FAsortiKod) const
{
    return CountOf(AnahtarA(FStokKodu, FAsortiKod));
}

int TAsortiHelperClass::GetStokAsortiBOzdegerCount(const QString& FStokKodu, const QString& FAsortiKod,
                                                   const QString& FOzKod, const QString& FOzDegerKod) const
{
    return CountOf(AnahtarB(FStokKodu, FAsortiKod, FOzKod, FOzDegerKod));
}

POzDegerKod TAsortiHelperClass::GetStokAsortiAOzdeger(const QString& Key, int I)
{
    const auto found = FStokAsortiAOzdeger.find(Key);
    if (found == FStokAsortiAOzdeger.end() || I < 0 || I >= static_cast<int>(found->second->Degerlist.size()))
        return nullptr;
    // Points into the cache itself: a change made through it is seen by later readers. Entries are
    // not removed or refilled, so the pointer holds while the helper lives.
    return &found->second->Degerlist[static_cast<std::size_t>(I)];
}

// The whole sets in a line: the quantity of its configuration divided by the quantity one set has
// of the main feature's value. Null gives 0; a configuration without a main feature value, or an
// assortment without a row for it, counts as 1.
double TGnlKalemler::AsortiSetMik(const TGnlKalem* GnlKalem) const
{
    if (!GnlKalem)
        return 0;
    const TAsortiAlan field = AsortiAlan();
    QString assortment;
    // The setting tells which member of the line holds the assortment code; any other number
    // leaves the code empty.
    switch (field.Sira) {
    case 1: assortment = GnlKalem->Ekalan; break;
    case 2: assortment = GnlKalem->Ekalan1; break;
    case 3: assortment = GnlKalem->ReferansKodu; break;
    case 4: assortment = GnlKalem->S_Yedek2; break;
    default: break;
    }
    data::TXQuery query;
    // The stock's main assortment feature and its value in the line's configuration.
    query.RecSQL(core::Sql(R"(SELECT DISTINCT ESNYAPTRA.OZKOD, ESNYAPTRA.DEGERKOD from ESNYAPMAS, ESNYAPTRA
WHERE  ESNYAPMAS.YAPKOD=ESNYAPTRA.YAPKOD
AND   ESNYAPMAS.YAPKOD={config}
AND  OZKOD=(select  OZKOD from   ESNYAPPROF
where  STOK_KODU={stock}
and C_YEDEK1={main}))",
                           {{"config", core::Trnk(GnlKalem->Yapkod)},
                            {"stock", core::Trnk(GnlKalem->STra_KOD)},
                            {"main", core::Trnk(QStringLiteral("E"))}}));
    if (query.Eof())
        return 1;
    const QString feature = query.Fields(0).AsString();
    const QString value = query.Fields(1).AsString();
    query.Close();
    query.RecSQL(
        core::Sql(R"(SELECT  MIKTAR FROM ASORTITRA 
WHERE  AKOD={code}
AND  ANAOZKOD={feature}  AND  ANADEGERKOD={value})",
                  {{"code", core::Trnk(assortment)}, {"feature", core::Trnk(feature)}, {"value", core::Trnk(value)}}));
    if (query.Eof())
        return 1;
    const double perSet = query.Fields(0).AsFloat();
    query.Close();
    // Raised explicitly, since a floating-point division by zero would otherwise give an infinity
    // or a NaN instead of an error.
    if (perSet == 0)
        throw platform::EZeroDivide();

    const QChar code = GnlKalem->STra_FTIRSIP;
    const auto kind = AltFatOfKod(code);
    // The lines are summed in the table of the line's own document kind; a letter that maps to no
    // kind falls back to the table of afSFat.
    const QString table = QLatin1String(AltFatInfo(kind.value_or(TAltFat::afSFat)).LineTable);
    query.RecSQL(core::Sql(R"(SELECT  SUM( STHAR_GCMIK), COUNT(*) FROM  {table}
WHERE STHAR_FTIRSIP={kind}
AND STHAR_ACIKLAMA={description}
AND  FISNO={number}
AND  STOK_KODU={stock}
AND  YAPKOD={config}
AND  {column}={assortment})",
                           {{"table", table},
                            {"kind", core::Trnk(QString(code))},
                            {"description", core::Trnk(GnlKalem->STra_ACIK)},
                            {"number", core::Trnk(GnlKalem->STra_FATIRSNO)},
                            {"stock", core::Trnk(GnlKalem->STra_KOD)},
                            {"config", core::Trnk(GnlKalem->Yapkod)},
                            {"column", field.AlanAdi},
                            {"assortment", core::Trnk(GnlKalem->AsortiKod)}}));
    // A configuration without saved lines (whose sum is NULL, which a number field reads as 0) counts the line's
    // own quantity.
    const double total =
        query.Eof() || query.Fields(1).AsInteger() == 0 ? GnlKalem->STra_GCMIK : query.Fields(0).AsFloat();
    // Incomplete sets are dropped towards zero: a total of 25 with 12 per set gives 2, and -25
    // gives -2.
    return std::trunc(total / perSet);
}

} // namespace documents
