/*
 * Hands out open queries on parameter tables and on statements stored under a name, with one
 * manager per session database. A lookup goes from the live queries to the closed templates, and
 * only then to a fresh build from the static table of keys. A query that opens is registered
 * through Store, which names it with its key and sets aside a closed copy. That name and the
 * stored pointer let RemoveFromQueryCache take out a query that is being destroyed. A branch given
 * to SetBranchID serves the next build and is reset once that build succeeds, so set it just
 * before GetQuery.
 */
#include "data/query_cache.h"

#include "data/connection.h"
#include "data/exceptions.h"
#include "data/query.h"

#include <array>
#include <map>
#include <mutex>
#include <vector>

namespace data {

namespace {

// Ties an enum value to its text key and to the table a build reads. Rows may share a table, as
// the four TEKLIFPRM rows do; Build then tells them apart by `key`.
struct ParameterTable {
    TVrnModulPrm key;
    const char* name;
    const char* table; // nullptr: the cache builds nothing
};

// Both lookups scan and compare, so the row order carries no meaning. A new enum value needs its
// own row and a larger array size; without the row ModulPrmKey yields a null string for it.
constexpr std::array<ParameterTable, 51> Tables{{
    {PRM_BANKA_GENEL, "PRM_BANKA_GENEL", "BNKPARAMGENEL"},
    {PRM_BANKA_SUBE, "PRM_BANKA_SUBE", "BNKPARAMSUBE"},
    {PRM_BANKA_SWIFT, "PRM_BANKA_SWIFT", "SWIFTPARAM"},
    {PRM_BORCCEKI, "PRM_BORCCEKI", "BCEKPAR"},
    {PRM_BORCSENEDI, "PRM_BORCSENEDI", "BSENPAR"},
    {PRM_CARI, "PRM_CARI", "CARIPARAM"},
    {PRM_CRM, "PRM_CRM", "CRMPARAM"},
    {PRM_DAGITIM, "PRM_DAGITIM", nullptr},
    {PRM_DEKONT_DEKO, "PRM_DEKONT_DEKO", "DEKOPRM"},
    {PRM_DEKONT_DEK, "PRM_DEKONT_DEK", nullptr},
    {PRM_DINDEPO, "PRM_DINDEPO", "DEPPARAM"},
    {PRM_DISTICARET_IHR, "PRM_DISTICARET_IHR", "DISTICPARAM"},
    {PRM_DISTICARET_ITH, "PRM_DISTICARET_ITH", "DISTICPARAM"},
    {PRM_AFATURA, "PRM_AFATURA", "AFATUPRM"},
    {PRM_SFATURA, "PRM_SFATURA", "SFATUPRM"},
    {PRM_GENEL_RAP, "PRM_GENEL_RAP", nullptr},
    {PRM_GENELPAKETDBPPARAM, "PRM_GENELPAKETDBPPARAM", nullptr},
    {PRM_GENEL, "PRM_GENEL", "PARAM"},
    {PRM_KALKONT, "PRM_KALKONT", "KKPARAM"},
    {PRM_KANTAR, "PRM_KANTAR", nullptr},
    {PRM_KULLANIC, "PRM_KULLANIC", "KULPARAM"},
    {PRM_MAKBKM, "PRM_MAKBKM", "BKMPRM"},
    {PRM_MALIYETMUH, "PRM_MALIYETMUH", "MALIPRM"},
    {PRM_MRP, "PRM_MRP", "MRP2PARAM"},
    {PRM_MUHASEBE_KDVBEYAN, "PRM_MUHASEBE_KDVBEYAN", nullptr},
    {PRM_MUHASEBE, "PRM_MUHASEBE", "MUHAPRM"},
    {PRM_MUHASEBE_MUHTASAR, "PRM_MUHASEBE_MUHTASAR", nullptr},
    {PRM_MUHASEBE_MUHTASAR_TABLO3, "PRM_MUHASEBE_MUHTASAR_TABLO3", nullptr},
    {PRM_MUSTAHSIL, "PRM_MUSTAHSIL", "MUSTPRM"},
    {PRM_MCEK, "PRM_MCEK", "MCEKPAR"},
    {PRM_MSEN, "PRM_MSEN", "MSENPAR"},
    {PRM_MSENTAK, "PRM_MSENTAK", "MSENTAKPRM"},
    {PRM_POS, "PRM_POS", nullptr},
    {PRM_POS_TERAZI, "PRM_POS_TERAZI", nullptr},
    {PRM_STOK_BARKOD, "PRM_STOK_BARKOD", nullptr},
    {PRM_STOK_REP, "PRM_STOK_REP", nullptr},
    {PRM_STOK_SAYIM, "PRM_STOK_SAYIM", nullptr},
    {PRM_STOK_SERI, "PRM_STOK_SERI", nullptr},
    {PRM_STOK, "PRM_STOK", "STOKPARAM"},
    {PRM_ATALEP, "PRM_ATALEP", "TEKLIFPRM"},
    {PRM_STALEP, "PRM_STALEP", "TEKLIFPRM"},
    {PRM_ATEKLIF, "PRM_ATEKLIF", "TEKLIFPRM"},
    {PRM_STEKLIF, "PRM_STEKLIF", "TEKLIFPRM"},
    {PRM_URETIM, "PRM_URETIM", "URMPAR"},
    {PRM_EARSIV, "PRM_EARSIV", "EARSIVPRM"},
    {PRM_EFAT, "PRM_EFAT", "EFATPRM"},
    {PRM_LOG, "PRM_LOG", "LOGPARAM"},
    {PRM_UAK, "PRM_UAK", "UAKPARAM"},
    {PRM_SERI, "PRM_SERI", "SERIPARAM"},
    {PRM_BARKOD, "PRM_BARKOD", "BARKODPRM"},
    {PRM_SILINENBELGELER, "PRM_SILINENBELGELER", "SILINENKAYITLARPARAM"},
}};

// The literals are joined into one list, so each piece but the last has to end in a semicolon;
// without it two names would fuse into one.
const QString InvoiceExtraFields = QStringLiteral(
    "OlcuBirimiTablodan;OlcuBirimKodu;FiyatbirimiSor;bakiyekadargetir;tutarondalik;OzelhesapKontrol;"
    "IrsaliyeParcalama;IrsKn;Konsinye;TecTerotvKodu;BorcluotvKodu;KdvBorcKodu;KdvAlacakKodu;Ihrexportmik;"
    "sipmaliyet;irsmaliyet;datmaliyet;kosuldegismesin;CARIYE_ISK_YAZILSIN;Otv_ayrilsin;KOSGRUPUYGULAMAYERI;"
    "GRPKOSMALFBAG;GRPKOSISKPOLITIKA;DAT_TESAYRI;KAPALIFATURACARI;HIZLITAHSILAT;FAT_ALT_LIMIT;TECTERKULLAN;"
    "OKCBILGI;IHREXPORTREF;IHR_OTV_HESAPLA;IHR_OTV_HESAP_KOD2;FIYATOLCUBR");
// Holds the invoice names plus OTV_SIFIR_KOD2 and OTV_SIFIRLAMA, and spells OTV_AYRILSIN in
// capitals. The lists are separate literals, so a name meant for both must be added twice.
const QString OfferExtraFields = QStringLiteral(
    "OlcuBirimiTablodan;OlcuBirimKodu;FiyatbirimiSor;bakiyekadargetir;tutarondalik;OzelhesapKontrol;"
    "IrsaliyeParcalama;IrsKn;Konsinye;TecTerotvKodu;BorcluotvKodu;KdvBorcKodu;KdvAlacakKodu;Ihrexportmik;"
    "sipmaliyet;irsmaliyet;datmaliyet;kosuldegismesin;CARIYE_ISK_YAZILSIN;OTV_AYRILSIN;KOSGRUPUYGULAMAYERI;"
    "GRPKOSMALFBAG;GRPKOSISKPOLITIKA;DAT_TESAYRI;KAPALIFATURACARI;HIZLITAHSILAT;FAT_ALT_LIMIT;OTV_SIFIR_KOD2;"
    "OTV_SIFIRLAMA;TECTERKULLAN;OKCBILGI;IHREXPORTREF;IHR_OTV_HESAPLA;IHR_OTV_HESAP_KOD2;FIYATOLCUBR");

// The whole name must match, case included: "prm_stok" finds nothing. The result points into the
// static array and stays valid for the whole run; nullptr means that the key is no parameter key.
const ParameterTable* FindTable(const QString& key)
{
    for (const auto& table : Tables)
        if (key == QLatin1String(table.name))
            return &table;
    return nullptr;
}

// A closed copy with everything that makes the query, its SQL text included.
std::unique_ptr<TXQuery> Copy(const TXQuery& source)
{
    auto copy = source.Clone();
    copy->SetSQL(source.SQL());
    copy->ExtraFields = source.ExtraFields;
    // The name travels too, so source and copy may carry the same key for a while. Store then sets
    // or clears it, and Forget compares addresses, so destroying a copy does not drop the source's
    // entry.
    copy->CacheQueryName = source.CacheQueryName;
    return copy;
}

class TVorelkCacheQueryManager : public IVorelkCacheQueryManager {
public:
    ~TVorelkCacheQueryManager() override { ClearAllQuery(); }

    TXQuery* GetQuery(TVrnModulPrm key) override { return GetQuery(ModulPrmKey(key)); }

    TXQuery* GetQuery(const QString& key) override
    {
        // Held through building and opening, so two threads that ask for the same key get one
        // query instead of each building its own.
        const std::lock_guard guard(lock_);
        // A hit is returned as it stands: it is not reopened or moved to its first row, and a
        // branch set beforehand stays pending for a later build.
        if (const auto live = live_.find(key); live != live_.end())
            return live->second;
        // The template is used up: the copy is taken before the delete, and Store makes a new
        // template afterwards. If Open throws, the copy is freed and neither map holds the key, so
        // a parameter key is built afresh next time.
        if (const auto kept = templates_.find(key); kept != templates_.end()) {
            auto copy = Copy(*kept->second);
            delete kept->second;
            templates_.erase(kept);
            copy->Open();
            copy->First();
            branchId_ = -1;
            auto* query = copy.release();
            Store(key, query);
            return query;
        }
        const auto* table = FindTable(key);
        // Covers two cases: a key outside the table with nothing stored under it, and a parameter
        // key whose row names no table, such as PRM_POS.
        if (!table || !table->table)
            return nullptr;
        auto built = Build(*table);
        auto* query = built.get();
        // Only platform::Exception is absorbed; on any other, `built` frees the query. The caller
        // then receives a non-null query that is not open. The branch is not reset on this path,
        // so the next call for the key builds again with the same one.
        try {
            query->RecSQL(query->SQL());
        } catch (const platform::Exception&) {
            // Returned as it stands, unopened and not registered; the cache still frees it at the end.
            orphans_.push_back(std::move(built));
            return query;
        }
        // The map keeps a raw pointer, so without the release `built` would delete a registered
        // query on return.
        built.release();
        Store(key, query);
        query->First();
        // The branch counts for one build. Left in place, it would also filter the next parameter
        // table.
        branchId_ = -1;
        return query;
    }

    void SetBranchID(int value) override { branchId_ = value; }
    int GetBranchID() const override { return branchId_; }

    void AddOrSetQuery(const QString& key, const QString& sql) override
    {
        const std::lock_guard guard(lock_);
        if (auto* existing = GetQuery(key)) {
            delete existing;
            RemoveQuery(key);
        }
        auto query = std::make_unique<TXQuery>();
        // Opened before it is stored: when the statement fails, the exception leaves, the query is
        // freed and nothing is registered.
        query->SetSQL(sql);
        query->Open();
        Store(key, query.release());
    }

    void AddOrSetQuery(TVrnModulPrm key, const TXQuery& query) override { AddOrSetQuery(ModulPrmKey(key), query); }

    // Opening comes before Store, so a copy that fails to open leaves the earlier entry untouched.
    // A live query that is replaced moves to orphans_, and pointers to it hold until
    // ClearAllQuery.
    void AddOrSetQuery(const QString& key, const TXQuery& query) override
    {
        const std::lock_guard guard(lock_);
        auto copy = Copy(query);
        copy->Open();
        Store(key, copy.release());
    }

    bool RemoveQuery(TVrnModulPrm key) override { return RemoveQuery(ModulPrmKey(key)); }

    // Drops the live entry without deleting the query, because Forget gets here while that very
    // object is being destroyed. The template belongs to the map alone and is freed here. The
    // result is true even for an unknown key.
    bool RemoveQuery(const QString& key) override
    {
        const std::lock_guard guard(lock_);
        live_.erase(key);
        if (const auto kept = templates_.find(key); kept != templates_.end()) {
            kept->second->CacheQueryName.clear();
            delete kept->second;
            templates_.erase(kept);
        }
        return true;
    }

    // Forgets the entry only while it is this very query.
    void Forget(const QString& key, const TXQuery& query)
    {
        const std::lock_guard guard(lock_);
        if (const auto live = live_.find(key); live != live_.end() && live->second == &query)
            RemoveQuery(key);
    }

    // Counts live entries only; templates and orphans are left out.
    int GetQueryCount() const override
    {
        const std::lock_guard guard(lock_);
        return static_cast<int>(live_.size());
    }

    // Pointers handed out for cached queries and for orphans are invalid afterwards, so callers
    // must not keep one across this call.
    void ClearAllQuery() override
    {
        const std::lock_guard guard(lock_);
        for (auto* map : {&live_, &templates_}) {
            for (auto& [key, query] : *map) {
                // The name is cleared before the delete: a destructor reporting a named query back
                // to the cache would erase from the map that this loop is walking.
                query->CacheQueryName.clear();
                delete query;
            }
            map->clear();
        }
        orphans_.clear();
    }

private:
    // Takes over the query. On return the key has a live query bearing its name and an unnamed
    // template; storing the same pointer again only renews the template.
    void Store(const QString& key, TXQuery* query)
    {
        // A live query that another takes the place of is kept until the cache is cleared, unnamed, so that
        // freeing it cannot remove its successor's entry.
        if (const auto replaced = live_.find(key); replaced != live_.end() && replaced->second != query) {
            replaced->second->CacheQueryName.clear();
            orphans_.emplace_back(replaced->second);
        }
        query->CacheQueryName = key;
        live_[key] = query;
        if (const auto kept = templates_.find(key); kept != templates_.end()) {
            kept->second->CacheQueryName.clear();
            delete kept->second;
        }
        auto copy = Copy(*query);
        copy->CacheQueryName.clear();
        templates_[key] = copy.release();
        templates_[key]->CacheQueryName = QString();
    }

    // Returns the query unopened. A general statement is made first, and the switch replaces it
    // whole where a table needs its own.
    std::unique_ptr<TXQuery> Build(const ParameterTable& table)
    {
        auto query = std::make_unique<TXQuery>();
        const QString name = QLatin1String(table.table);
        const QString hint = NoLockHint();
        query->SetTableName(name);
        // The constant condition lets the branch be appended with AND. For PRM_STOK and branch 3
        // the text ends in "WHERE 1=1", then " AND  SUBE_KODU=3"; with -1 it stops after "WHERE
        // 1=1" and rows of all branches come back.
        QString sql = QStringLiteral("SELECT * FROM ") + name + hint + QStringLiteral("\nWHERE 1=1");
        if (branchId_ != -1)
            sql += QStringLiteral("\n AND  SUBE_KODU=") + QString::number(branchId_);
        const auto* session = Session();
        // The special statements need a value even when no branch is set: they fall back to the
        // session's record scope, and to 0 without a session.
        const QString branch = branchId_ != -1 ? QString::number(branchId_)
                                               : QString::number(session ? session->RecordScopeValue().toInt() : 0);
        switch (table.key) {
        case PRM_DISTICARET_IHR:
        case PRM_DISTICARET_ITH:
            // DEKSERI is joined twice under two aliases, since two columns each need their own
            // description. The outer joins keep the DISTICPARAM row when a series has no match.
            // This statement has no branch condition, so a set branch has no effect on it.
            sql = QStringList{QStringLiteral(" SELECT "),
                              QStringLiteral("   DISTICPARAM.*, "),
                              QStringLiteral("   MASSERI.ACIKLAMA AS MASSERIACK, "),
                              QStringLiteral("   FAKSERI.ACIKLAMA AS FAKSERIACK "),
                              QStringLiteral(" FROM DISTICPARAM ") + hint,
                              QStringLiteral("   LEFT OUTER JOIN DEKSERI MASSERI "),
                              QStringLiteral("     ON DISTICPARAM.MASRAF_DEKONT_SERI = MASSERI.SERI_NO "),
                              QStringLiteral("   LEFT OUTER JOIN DEKSERI FAKSERI "),
                              QStringLiteral("     ON DISTICPARAM.FAK_DEKONT_SERI = FAKSERI.SERI_NO "),
                              table.key == PRM_DISTICARET_IHR ? QStringLiteral(" WHERE     DIS_TIC_TIPI =0")
                                                              : QStringLiteral(" WHERE     DIS_TIC_TIPI =1")}
                      .join(QLatin1Char('\n'));
            break;
        // The inner join yields a row only when TblParam has one for the same branch.
        case PRM_AFATURA:
            sql = QStringLiteral("Select TBLAFatuPrm.*,") +
                  QStringLiteral("Prm.OKOD1_ALMUHKODD,Prm.ALIS_KODU_1,Prm.ALIS_KODU_2,Prm.ALIS_KODU_3,Prm.ALIS_KODU_4,"
                                 "Prm.ALIS_KODUN_DEGERI_1,Prm.ALIS_KODUN_DEGERI_2,Prm.ALIS_KODUN_DEGERI_3,"
                                 "Prm.ALIS_KODUN_DEGERI_4") +
                  QStringLiteral(" from TBLAFatuPrm") + hint + QStringLiteral(" inner join TblParam Prm  ") + hint +
                  QStringLiteral(" on (TBLAFatuprm.SUBE_KODU=Prm.SUBE_KODU)") +
                  QStringLiteral(" where TblAFatuPrm.sube_kodu = ") + branch;
            query->ExtraFields = InvoiceExtraFields;
            break;
        case PRM_SFATURA:
            sql = QStringLiteral("Select * from TBLSFatuPrm ") + hint +
                  QStringLiteral(" where TBLSFatuPrm.SUBE_KODU = ") + branch;
            query->ExtraFields = InvoiceExtraFields;
            break;
        case PRM_ATALEP:
        case PRM_STALEP:
        case PRM_ATEKLIF:
        case PRM_STEKLIF: {
            // The numbers do not follow the enum order. PRM_STALEP with branch 5 gives "where
            // SUBE_KODU = 5" and "AND TIP=2".
            const int kind = table.key == PRM_ATALEP    ? 0
                             : table.key == PRM_STALEP  ? 2
                             : table.key == PRM_ATEKLIF ? 1
                                                        : 3;
            sql = QStringLiteral("Select * from TBLTEKLIFPRM") + hint + QStringLiteral("\n where SUBE_KODU = ") +
                  branch + QStringLiteral("\nAND TIP=") + QString::number(kind);
            query->ExtraFields = OfferExtraFields;
            break;
        }
        case PRM_EARSIV:
            sql = QStringLiteral("SELECT * FROM EARSIVPRM ") + hint + QStringLiteral(" WHERE EARSIVPRM.SUBE_KODU = ") +
                  branch;
            query->ExtraFields = QStringLiteral("BIRIMKOD;EFATENTEG;COKLUBIRIM;UBLVERSION;BELGEKONT;BELGEKONTSURE");
            break;
        case PRM_EFAT:
            sql = QStringLiteral("SELECT * FROM EFATPRM ") + hint + QStringLiteral(" WHERE EFATPRM.SUBE_KODU = ") +
                  branch;
            query->ExtraFields =
                QStringLiteral("BIRIMKOD;EFATENTEG;COKLUBIRIM;UBLVERSION;IHRACAT;CHGPROFILEID;IRSALIYE;ESLFATGOSTERME;"
                               "ESLDEKGOSTERME;ALIASSEC");
            break;
        default: break;
        }
        query->SetSQL(sql);
        return query;
    }

    // Recursive because locked methods call each other, as AddOrSetQuery calls GetQuery, and
    // because a query destroyed under the lock may come back through Forget.
    mutable std::recursive_mutex lock_;
    // Raw pointers, since an entry must be removable while its query is already being destroyed.
    std::map<QString, TXQuery*> live_;
    // Closed, unnamed copies from which GetQuery can restore a query without building its
    // statement again.
    std::map<QString, TXQuery*> templates_;
    // Replaced queries and failed builds, kept alive because callers may still hold them.
    std::vector<std::unique_ptr<TXQuery>> orphans_;
    // Starts at 0, which is a real filter value; only -1 means no branch.
    int branchId_ = 0;
};

// Guards the map of instances only; each manager has its own lock for its contents.
std::mutex& InstanceLock()
{
    static std::mutex lock;
    return lock;
}

// One instance per database.
std::map<QString, std::unique_ptr<TVorelkCacheQueryManager>>& Instances()
{
    static std::map<QString, std::unique_ptr<TVorelkCacheQueryManager>> instances;
    return instances;
}

// Without a session the key is a null string, so all such callers share one instance.
QString SessionDatabase()
{
    const auto* session = Session();
    return session ? SessionServerKey() + QLatin1Char('|') + session->DataBaseName() : QString();
}

} // namespace

QString ModulPrmKey(TVrnModulPrm value)
{
    for (const auto& table : Tables)
        if (table.key == value)
            return QLatin1String(table.name);
    return {};
}

IVorelkCacheQueryManager& CreateCacheQueryInstance()
{
    const QString database = SessionDatabase();
    const std::lock_guard guard(InstanceLock());
    // The lookup inserts an empty slot first. If construction throws, the slot stays empty and the
    // next call tries again.
    auto& instance = Instances()[database];
    if (!instance) {
        try {
            instance = std::make_unique<TVorelkCacheQueryManager>();
        } catch (const std::exception& error) {
            throw EVorelkWarning(QString::fromUtf8(error.what()));
        }
    }
    // The reference outlives the lock: the map holds the manager by pointer, and nothing here
    // erases an instance.
    return *instance;
}

IVorelkCacheQueryManager* CacheQueryInstance()
{
    const QString database = SessionDatabase();
    const std::lock_guard guard(InstanceLock());
    const auto found = Instances().find(database);
    return found == Instances().end() ? nullptr : found->second.get();
}

// The query may belong to another database than the calling session's, so every instance is asked.
// Two may each hold "PRM_STOK"; the address check in Forget leaves the other one's entry alone.
void RemoveFromQueryCache(const QString& key, const TXQuery& query)
{
    // The instances live as long as the process; each is asked under its own lock alone, since the query may be
    // going while its instance holds that lock.
    std::vector<TVorelkCacheQueryManager*> instances;
    {
        const std::lock_guard guard(InstanceLock());
        for (auto& [database, instance] : Instances())
            instances.push_back(instance.get());
    }
    for (auto* instance : instances)
        instance->Forget(key, query);
}

} // namespace data
