// The description of a configuration (a variant of a stock) as a line shows it, through the company's function
// ZQW_YAPACIK. The card lookup of a line itself is TGnlKalemler::KalemBulVeGetir.
#pragma once

#include <QString>

namespace data {
class TXQuery;
}

namespace documents {

// The call of ZQW_YAPACIK on the two columns, by the session's description kind, named Takma.
QString ZqwYapAcikSQL(const QString& YapAlani, const QString& AcikAlani, const QString& Takma);
// The description of configuration YapKod; with StokFiltresi only the stock's own (and, when configurations are
// shared, those of no stock).
QString YapAcikSQL(bool StokFiltresi, const QString& YapKod, const QString& StokKod);
// The description of the configuration of the stock; empty when there is none.
void YapAcikGetir(data::TXQuery& Q, const QString& YapKod, const QString& StokKod, QString& Aciklama);

} // namespace documents
