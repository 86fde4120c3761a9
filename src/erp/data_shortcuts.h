// Small questions and shortcuts that read the company database: optional systems and objects, the first cash
// box, restorable deletions and the cached parameter-table queries.
#pragma once

#include "data/query_cache.h"

#include <QString>

namespace data {
class TXQuery;
}

namespace erp {

bool MRPRezervasyonSistemiVarMi();
bool FatuIrsDovInfoVarMi();
// "00" outside the main product line or when the branch has no cash box.
QString IlkKasaKodu();
// Whether deleted records of a program (any program of the module for -1) can be restored.
bool SilinenKayitAktifMi(int ModulNo, int ProgramNo);
// The process-wide cache of parameter-table queries.
data::IVorelkCacheQueryManager& GetCacheQueryManager();
// The cached query of a parameter table; a given query is cached when the cache has none (or on refresh).
data::TXQuery* GetCachedPrmQuery(data::TVrnModulPrm Key, data::TXQuery* Query, bool Refresh, int Branch);
// A query cached under a name; with an SQL text it is made when missing (or on refresh).
data::TXQuery* GetCachedSQLQuery(const QString& Name, const QString& SQL, bool Refresh);

} // namespace erp
