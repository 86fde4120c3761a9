// The program-parameter switches and values of the document library, each behind a predicate of its own, so that
// the engine asks the library and not the parameter store. A switch not set, or no parameters, reads as off.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace documents {

bool SatirBaziTevkifatVar();
bool OtvAlisFiyatVar();
bool GumusTevkifatVar();
bool OtvBirimAgirlikVar();
bool KdvOzelMatrahVar();
bool EczaUygulamasiVar();
// Serial numbers are tracked on returns: by the switch, else by the serial-number parameters.
bool IadeSeriKontrol();
bool IrsIhrCariIsle();
bool OtoAlisFatNo();
bool IhracatNumaraKontrol();
bool RiskLimitOranVar();
bool MalFazlasiCiroPrimiVar();
// The stored last e-invoice number is the highest number of its series.
bool SonNumaraKullan();
// The GIB number keeps the document number's own first three characters.
bool FatNoSeriDegisken();
// The check that a GIB number is unused is switched off.
bool GibFatIrsNoKontrolYok();
// Customers are not looked up by barcode.
bool CariBarkodKontrolEtme();
// The delivery customer is read from CaSabitTeslim.
bool TeslimCariGoster();
bool SigaraKdvVar();
// Pharmacists are invoiced at the price number of EczaciFiyatNo.
bool EczaciFiyatiVar();

// The pharmacist price number; 1 when the value is not a number.
int EczaciFiyatNo();
// Condition prices with compound interest: the days of one period; none when off or not a number.
std::optional<int> KosulBilesikFaizGunu();
// Condition prices rounded to the decimals of KOSULFIYATYUVARLA; none when off or not a number.
std::optional<int> KosulFiyatYuvarlaHane();
// The list price number of section "B2B" under a header's description (0 when no number); none when off.
std::optional<int> B2BListeFiyat(const QString& Aciklama);
// The customer column that marks pharmacists, or cigarette sellers; empty when the switch is off.
QString EczaciSahasi();
QString SigaraCariSahasi();

// Card columns that company settings name: the packaging column (1 to 8 for KULL1S .. KULL8S, 0 for none), the
// column that marks cigarettes (only when cigarette VAT rules are on), the holding-tax column and the line
// withholding column; empty when the switch is off.
int AmbalajKullSahasi();
QString SigaraStokSahasi();
QString HoldingTaxSahasi();
QString SatirBaziTevkifatSahasi();
// Configurations shared by all stocks are offered beside a stock's own.
bool OrtakYapKodVar();

// The stock-line column that holds the assortment code ("1" to "4"; empty reads as "1"), and which of the four it
// is: 0 for any other value, where the line gives no value.
struct TAsortiAlan {
    QString AlanAdi;
    int Sira = 0;
};
TAsortiAlan AsortiAlan();
QString AsortiAlanAdi();

// The default base of a sales order's risk amount; 0 when the switch is off or the value is no number.
double RiskLimitOrani();
// The branch under which all branches keep their e-invoice number rows (thousand separators dropped, 0 for a
// value that is no number); none when the switch is off and each branch keeps its own.
std::optional<int> EFatNoSubeKodu();
// The company databases (Oracle: users) whose series are not checked.
QStringList NumaraKontrolYapma();
// Dynamic depots handled automatically: every depot for "0", else the depots listed; none when off.
bool DinamikDepoOtomatikIslem(int DepoKodu);
// Either depot (0 for none) is handled automatically.
bool DinamikDepoOtomatikIslem(int DepoA, int DepoB);
// The value the sales conditions read for a turnover bonus given as free goods.
QString MalFazlasiCiroPrimi();
// ---- Cancellation and waybill links.
// A sales order is cancelled though work orders refer to it.
bool IsEmriKontrolYapilmasin();
// Mails of documents show their lines.
bool EPostadaKalemGoster();
// Whether cancelling an invoice asks about its kept waybills: "A" purchase invoices, "S" sales invoices, "H"
// both; none when the switch is off.
std::optional<QString> IrFatSaklaSorgu();
// The waybills kept for an invoice stay when the invoice is cancelled.
bool IrsFatSakla();
// Serial rows follow a waybill's lines into the invoice.
bool IrsSeriBaglanti();
// Shipment loads are used again once their waybill goes.
bool YukTekrarKullan();
// The customer rows of combined waybills are taken off when they are invoiced.
bool BirIrsCaharSil();

// The company's own depot rules: a transfer's stock lock and the customer posting of transfers marked 'K'.
bool DepoTransferCariOzel();
// A line's own salesperson stands; the header's fills only lines without one.
bool KalemPlasiyeri();
// The second record of a consignment transfer is described by its delivery customer only for a depot movement of
// type 'F', else by its depots.
bool KonsinyeDepoHareketi();
// The special code 2 whose sales documents post VAT in detail; empty when the switch is off.
QString SatisKdvDetayOzelKodu();
// The company databases (Oracle: users), "0" for all, whose returns with special code 1 keep their accounts.
QStringList IadeOzelKod1HesapDegismeyenSirketler();

// ---- The totals of a document.
// The stock column that groups VAT exemptions ("KOD1" .. "KOD5", else the group code); empty when off.
QString KdvIstisnaSahasi();
// The net limit of a VAT-exemption group, as text; empty for a group without a limit.
QString KdvIstisnaLimiti(const QString& GrupKey);
// The customer field (1 to 8) that decides withholding per customer; empty when off.
QString TevkifatCariSahasi();
// How withholding is posted: "C" or "K"; empty when off.
QString TevkifatMuhasebeTipi();
// The extra cost (1 or 2) that takes the holding tax; empty when off.
QString EkMaliyetSahasi();
// The customer extra-field columns of the tonnage threshold and its rate; empty when off.
QString NakliyeTonajSahasi();
QString NakliyeOranSahasi();
// The company puts special consumption tax into purchase cost: the company parameter OTVMALIYET 'E'; 'H' when
// not set.
bool OtvMaliyeteGirer();

} // namespace documents
