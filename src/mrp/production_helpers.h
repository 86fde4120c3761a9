// Helpers that production code and the document engine share: work-order status, the last MRP run's stamp, free
// production quantities, the reserved product balance of customer orders, reservation rows of a document, work
// tables on the server, and the kinds of reservation movements.
#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace data {
class TXQuery;
}

namespace mrp {

// The kind of a reservation movement, stored as its ordinal.
enum class TRezervasyonType { trDAT, trKendi, trUretim, trMusSipTeslim, trAmbarCikis, trUretimCikis, trDatCikis };

// Column definitions (name, SQL type) and further clauses of a work table.
using TStringArray = std::vector<std::pair<QString, QString>>;
using TStringArray2 = std::vector<QString>;

// The general work table: a session temporary table on MS SQL, a table of the schema on Oracle.
QString GenelTempTabloAdi();

// Computes the work order's status in the database and writes it by status kind Tip (0, 1: production, 2:
// reservation); nothing for an empty work order or the status "I".
void IsEmriStatusHesaplaYaz(const QString& FisNo, const QString& IsEmriNo, const QString& Text1, const QString& Text2,
                            const QString& Text3, int Tip);
void IsEmriStatusYaz(const QString& FisNo, const QString& IsEmriNo, const QString& Status, int Tip, data::TXQuery& Q);
// The last MRP run's stamp: its time as digits followed by the business unit; empty without a run.
QString MRPCalismaAnahtari(data::TXQuery* Q, QString* Stamp = nullptr);
// The balance of the stock in the depot less what work orders still hold reserved there; 0 without a balance.
double UretimSerbestMiktar(const QString& StokKodu, const QString& YapKod, int DepoKodu, data::TXQuery* Q = nullptr);
// Reserved plus free product balance of customer orders, from the database function.
double MusSipRezerveMamulBakiye(const QString& StokKodu, const QString& Text2, const QString& Text3, data::TXQuery* Q,
                                int First, int Second);
// Deletes the transfer reservation rows of a document (of one line when Sira is above 0).
void IsEmriRezerveStokSil(const QString& BelgeNo, int Sira, data::TXQuery* Q = nullptr);
// Creates (dropping an older one) and fills a work table on MS SQL on the connection of Q, or of a query of its
// own; Rows or else Source with Condition fill it. The table's name; empty on other databases.
QString TempTabloOlustur(const TStringArray& Columns, const QString& Source, const QString& Condition,
                         const QString& Name, const std::vector<QStringList>* Rows, const TStringArray2& Clauses,
                         data::TXQuery* Q = nullptr);
// Empties the general work table and fills it with the texts (as numbers when Numeric).
void GenelTempTabloDoldur(const QStringList& List, data::TXQuery* Q, bool Numeric);
// Stock and variant code, upper-cased unless on Oracle and trimmed, joined by "|#|".
QString UrunAnahtari(const QString& StokKodu, const QString& YapKod);
// The quoted text; a blank text is CHR(0) on Oracle and the quoted empty text elsewhere.
QString DBMetinDegeri(const QString& Text);

} // namespace mrp
