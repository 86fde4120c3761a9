// The current company, its stored transfer target and year, the level company-wide programs run from, and the
// module-wide redenomination switch with the two program parameters that govern it.
#pragma once

#include <QString>

namespace transfer {

// The current company's name: the database user on Oracle, else the database name.
QString AktifSirket(bool UpperCase);
// The transfer target stored for the current company in the system database; empty when there is none.
QString PalsoSirketOku();
// The transfer year stored for the current company; 0 when there is none.
int PalsoYilOku();
// The year of a company of the company list; 0 when the list does not have it.
int SirketYiliOku(const QString& company);
// The holding level of a company of several business units, or the head office of a company of one.
bool MerkezVeyaHoldingMi();
// Redenomination may be offered (PALSO / YTL).
bool YTLParametresi();
// The Azerbaijani conversion applies (PALSO / AZERBAYCAN).
bool AzerbaycanMi();
// The Azerbaijani conversion on a company year before 2006.
bool AzerbaycanEskiYil();

// The module-wide redenomination switch: off when the module is loaded, set by each start of the main data
// module, read by every amount expression of a transfer.
bool RedenominationOn();
void SetRedenominationOn(bool on);

} // namespace transfer
