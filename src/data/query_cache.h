// The process-wide cache of parameter-table queries: one open query per parameter table or named statement.
#pragma once

#include <QString>
#include <memory>

namespace data {

class TXQuery;

// The parameter tables, in the order that callers store.
enum TVrnModulPrm {
    PRM_BANKA_GENEL,
    PRM_BANKA_SUBE,
    PRM_BANKA_SWIFT,
    PRM_BORCCEKI,
    PRM_BORCSENEDI,
    PRM_CARI,
    PRM_CRM,
    PRM_DAGITIM,
    PRM_DEKONT_DEKO,
    PRM_DEKONT_DEK,
    PRM_DINDEPO,
    PRM_DISTICARET_IHR,
    PRM_DISTICARET_ITH,
    PRM_AFATURA,
    PRM_SFATURA,
    PRM_GENEL_RAP,
    PRM_GENELPAKETDBPPARAM,
    PRM_GENEL,
    PRM_KALKONT,
    PRM_KANTAR,
    PRM_KULLANIC,
    PRM_MAKBKM,
    PRM_MALIYETMUH,
    PRM_MRP,
    PRM_MUHASEBE_KDVBEYAN,
    PRM_MUHASEBE,
    PRM_MUHASEBE_MUHTASAR,
    PRM_MUHASEBE_MUHTASAR_TABLO3,
    PRM_MUSTAHSIL,
    PRM_MCEK,
    PRM_MSEN,
    PRM_MSENTAK,
    PRM_POS,
    PRM_POS_TERAZI,
    PRM_STOK_BARKOD,
    PRM_STOK_REP,
    PRM_STOK_SAYIM,
    PRM_STOK_SERI,
    PRM_STOK,
    PRM_ATALEP,
    PRM_STALEP,
    PRM_ATEKLIF,
    PRM_STEKLIF,
    PRM_URETIM,
    PRM_EARSIV,
    PRM_EFAT,
    PRM_LOG,
    PRM_UAK,
    PRM_SERI,
    PRM_BARKOD,
    PRM_SILINENBELGELER
};

// The cache key of a value: its identifier ("PRM_STOK").
QString ModulPrmKey(TVrnModulPrm value);

class IVorelkCacheQueryManager {
public:
    virtual ~IVorelkCacheQueryManager() = default;
    // The cached query, built on first use for a parameter key; nullptr when there is none. The cache owns it.
    virtual TXQuery* GetQuery(TVrnModulPrm key) = 0;
    virtual TXQuery* GetQuery(const QString& key) = 0;
    // The branch of the next build; -1 for none.
    virtual void SetBranchID(int value) = 0;
    virtual int GetBranchID() const = 0;
    virtual void AddOrSetQuery(const QString& key, const QString& sql) = 0;
    // Stores an opened copy of the query; the query itself stays with the caller.
    virtual void AddOrSetQuery(TVrnModulPrm key, const TXQuery& query) = 0;
    virtual void AddOrSetQuery(const QString& key, const TXQuery& query) = 0;
    virtual bool RemoveQuery(TVrnModulPrm key) = 0;
    virtual bool RemoveQuery(const QString& key) = 0;
    virtual int GetQueryCount() const = 0;
    virtual void ClearAllQuery() = 0;
};

// The instance of the calling session's database (its server, on the embedded server its data folder, and its
// name), created on first use: two databases never share a cached query.
IVorelkCacheQueryManager& CreateCacheQueryInstance();
// That instance when it exists.
IVorelkCacheQueryManager* CacheQueryInstance();
// Forgets the entry of a query that is being destroyed, in whichever instance holds it.
void RemoveFromQueryCache(const QString& key, const TXQuery& query);

} // namespace data
