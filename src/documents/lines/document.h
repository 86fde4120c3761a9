// TGnlFat, the commercial document, with its records and enumerations: declared once here; each member is
// defined in the folder of the work it does (documents/model, documents/posting).
#pragma once

#include "core/number_kinds.h"
#include "documents/lines/invoice_parameters.h"
#include "platform/date_time.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace core {
class TRecordTree;
}
namespace data {
class TXQuery;
class TZQKCall;
} // namespace data

namespace messaging {
enum class TIcIslemTipi;
}
namespace ledger {
class TBaseARProvider;
}

namespace documents {

class TGnlKalemler;
struct TGnlKalem;
class THataForm;
class TKKObject;
struct TTahsilatSatiri;
using TTahsilatListesi = std::vector<TTahsilatSatiri>;
class TAsortiHelperClass;
class TFaturaDocNumber;
struct TMuhFis;

// The 22 document kinds, in their stored order.
enum class TAltFat : std::uint8_t {
    afSFat,
    afAFat,
    afSIrs,
    afAIrs,
    afDepo,
    afLokalDepo,
    afASip,
    afSSip,
    afAmbarG,
    afAmbarC,
    afSSIrs,
    afSAIrs,
    afAlTalep,
    afAlTeklif,
    afSatTalep,
    afSatTeklif,
    afSPSIrs,
    afSPAIrs,
    afSProforma,
    afAProforma,
    afSBirIrs,
    afAKProforma
};
constexpr int AltFatCount = 22;

// Where a kind is kept: its one-character code (FTIRSIP), its header and line tables (plain names and the names
// used while the document belongs to a screen), the line's in/out and document-type codes, its side and whether
// its numbers are unique per customer.
struct TAltFatInfo {
    TAltFat Kind;
    char Code;
    const char* HeaderTable;
    const char* ScreenHeaderTable;
    const char* LineTable;
    const char* ScreenLineTable;
    char GC;
    char BG;
    bool Satis;
    bool PerCustomer;
};

// One row per kind, in the order of TAltFat. Code '8' serves three kinds, told apart by the reserve code.
inline constexpr std::array<TAltFatInfo, AltFatCount> AltFatTable{{
    {TAltFat::afSFat, '1', "FatuIrs", "TblFatuIrs", "StHar", "TblStHar", 'C', 'F', true, false},
    {TAltFat::afAFat, '2', "FatuIrs", "TblFatuIrs", "StHar", "TblStHar", 'G', 'F', false, true},
    {TAltFat::afSIrs, '3', "FatuIrs", "TblFatuIrs", "StHar", "TblStHar", 'C', 'I', true, false},
    {TAltFat::afAIrs, '4', "FatuIrs", "TblFatuIrs", "StHar", "TblStHar", 'G', 'I', false, true},
    {TAltFat::afDepo, '8', "TBLFatuIrs", "TBLFatuIrs", "TBLStHar", "TBLStHar", 'C', 'I', true, false},
    {TAltFat::afLokalDepo, '8', "FatuIrs", "TblFatuIrs", "TBLStHar", "TBLStHar", 'C', 'I', true, false},
    {TAltFat::afASip, '7', "SipaMas", "TblSipaMas", "SipaTra", "TblSipaTra", 'G', 'I', false, false},
    {TAltFat::afSSip, '6', "SipaMas", "TblSipaMas", "SipaTra", "TblSipaTra", 'C', 'I', true, false},
    {TAltFat::afAmbarG, '9', "TBLFatuIrs", "TBLFatuIrs", "TBLStHar", "TblStHar", 'G', 'I', false, false},
    {TAltFat::afAmbarC, '8', "TBLFatuIrs", "TBLFatuIrs", "StHar", "TblStHar", 'C', 'I', true, false},
    {TAltFat::afSSIrs, 'A', "FatuIrs", "TblFatuIrs", "StHar", "TblStHar", 'C', 'I', true, false},
    {TAltFat::afSAIrs, 'B', "FatuIrs", "TblFatuIrs", "StHar", "TblStHar", 'G', 'I', true, true},
    {TAltFat::afAlTalep, 'C', "TeklifMas", "TblTeklifMas", "TeklifTra", "TblTeklifTra", 'G', 'I', false, false},
    {TAltFat::afAlTeklif, 'D', "TeklifMas", "TblTeklifMas", "TeklifTra", "TblTeklifTra", 'G', 'I', false, false},
    {TAltFat::afSatTalep, 'G', "TeklifMas", "TblTeklifMas", "TeklifTra", "TblTeklifTra", 'C', 'I', true, false},
    {TAltFat::afSatTeklif, 'H', "TeklifMas", "TblTeklifMas", "TeklifTra", "TblTeklifTra", 'C', 'I', true, false},
    {TAltFat::afSPSIrs, 'E', "FatuIrs", "TblFatuIrs", "Sthar", "TblStHar", 'C', 'I', true, false},
    {TAltFat::afSPAIrs, 'F', "FatuIrs", "TblFatuIrs", "Sthar", "TblStHar", 'G', 'I', true, true},
    {TAltFat::afSProforma, 'P', "ProformaMas", "TblProformaMas", "ProformaTra", "TblProformaTra", 'C', 'I', true,
     false},
    {TAltFat::afAProforma, 'R', "ProformaMas", "TblProformaMas", "ProformaTra", "TblProformaTra", 'G', 'I', true, true},
    {TAltFat::afSBirIrs, 'Z', "FatuIrs", "TblFatuirs", "Sthar", "TblStHar", 'C', 'I', true, false},
    {TAltFat::afAKProforma, 'Q', "ProformaMas", "TblProformaMas", "ProformaTra", "TblProformaTra", 'G', 'I', true,
     true},
}};

constexpr const TAltFatInfo& AltFatInfo(TAltFat Kind)
{
    return AltFatTable[static_cast<std::size_t>(Kind)];
}
// The kind code as stored in FTIRSIP and in a line's kind code.
inline QChar AltFatKodu(TAltFat Kind)
{
    return QChar::fromLatin1(AltFatInfo(Kind).Code);
}
// The first kind of the table stored under Code; code '8' gives afDepo (the reserve code tells the others apart
// where the header is at hand). No kind for an unknown code.
std::optional<TAltFat> AltFatOfKod(QChar Code);

// The date a new document takes: the session's integration entry date when accounting integration is on, else
// today.
platform::TDateTime EntegreTarihi();

// The invoice type, stored in TIPI; ftYurtici and ftYurtDisi share the stored values of ftAcik and ftIhracat.
enum class TFatTip : std::uint8_t {
    ftBos,
    ftKapali,
    ftAcik,
    ftMuhtelIf,
    ftIade,
    ftZIade,
    ftIhracat,
    ftYurtici,
    ftYurtDisi
};
using TFatTipler = std::bitset<9>;
// The value written to TIPI.
constexpr int FatTipDegeri(TFatTip Tip)
{
    constexpr int values[] = {0, 1, 2, 3, 4, 5, 6, 2, 6};
    return values[static_cast<std::size_t>(Tip)];
}

// Delivery terms, stored as the ordinal 0-19.
enum class TIhrIthTip : std::uint8_t {
    ftBosTip,
    ftFob,
    ftCIf,
    ftCf,
    ftFot,
    ftIhrKayit,
    ftDaf,
    ftExw,
    ftIhrKurFarki,
    ftCIP,
    ftCPT,
    ftDAT,
    ftDAP,
    ftDDP,
    ftDES,
    ftDEQ,
    ftDDU,
    ftFCA,
    ftFAS,
    ftCFR
};

// How a cancellation runs.
enum class TFaturaIptal : std::uint8_t { fiDefault, fiFromvrnExtApi, fiDeleteAll };

// The document's flags; TFlagler is a set of them.
enum class TFlag : std::uint8_t {
    fgIrsdenFata,
    fgIthalat,
    fgCariyeYazma,
    fgSakla,
    fgDuzeltme,
    fgYeni,
    fgTopluFat,
    fgAlisIrsMuh,
    fgSipIrsFat,
    fgTransIrs,
    fgKasayaIsleme,
    fgVrnOpen,
    fgInckeynoAl,
    fgDekIhrIth,
    fgSeriBakma,
    fgIgnoreWorkPlace,
    fgIgnoreEPosta,
    fgInMemory,
    fgIgnoreMalFazlasiKosul,
    fgWeb,
    fgEfatura,
    fgIncompleted,
    fgForReportUse,
    fgZRaporu,
    fgKalemDetay,
    fgRiskKontrol,
    fgSiparisOnayCaridenPasif,
    fgSiparisOnayCaridenAktif,
    fgKopyalama,
    fgOkcBilgi,
    fgPosFisi,
    fgPosFat,
    fgSProforma2Sirs,
    fgCekiList2Sirs,
    fgBedelsizFat,
    fgYukToIrs,
    fgKalemSiralama
};
constexpr int FlagCount = 37;

// A small set over an enumeration of at most N members.
template <class E, std::size_t N>
class EnumSet {
public:
    EnumSet() = default;
    EnumSet(std::initializer_list<E> members)
    {
        for (E member : members)
            Include(member);
    }
    bool Has(E member) const { return bits_.test(static_cast<std::size_t>(member)); }
    void Include(E member) { bits_.set(static_cast<std::size_t>(member)); }
    void Exclude(E member) { bits_.reset(static_cast<std::size_t>(member)); }
    void Clear() { bits_.reset(); }
    bool Empty() const { return bits_.none(); }
    std::size_t Count() const { return bits_.count(); }
    bool operator==(const EnumSet&) const = default;

private:
    std::bitset<N> bits_;
};

using TFlagler = EnumSet<TFlag, FlagCount>;

// Sales-condition effects on a document.
enum class TKFlag : std::uint8_t { fgVade, fgIskFaiz };
using TKosulFlag = EnumSet<TKFlag, 2>;

// The customer data a header carries. The customer read fills it; the document itself reads only these fields.
struct TCariMas {
    QString Kod;
    bool EFaturaCari = false;
    platform::TDateTime EFaturaTarih;
    bool EFatTicariMi = false;
    bool EIrsaliyeCari = false;
    std::int16_t VADE_GUNU = 0;
    std::uint8_t LISTE_FIATI = 0;
    // The rest of the card, each from the column of its name unless said otherwise.
    std::int32_t Sube_Kodu = 0;
    std::int32_t Isletme_Kodu = 0;
    QString Tel;  // CARI_TEL
    QString Il;   // CARI_IL
    QString Isim; // CARI_ISIM
    QChar Tip;    // CARI_TIP
    QString Grup_Kodu;
    QString Rapor_Kodu1;
    QString Rapor_Kodu2;
    QString Rapor_Kodu3;
    QString Rapor_Kodu4;
    QString Rapor_Kodu5;
    QString Adres; // CARI_ADRES
    QString Ilce;  // CARI_ILCE
    QString Vergi_Dairesi;
    QString Vergi_Numarasi;
    QString Fax;
    QString POSTAKODU;
    QString ULKE_KODU;
    std::int32_t DETAY_KODU = 0;
    double NAKLIYE_KATSAYISI = 0;
    double RISK_SINIRI = 0;
    double TEMINATI = 0;
    double CARISK = 0;
    double CCRISK = 0;
    double SARISK = 0;
    double SCRISK = 0;
    double CM_BORCT = 0;
    double CM_ALACT = 0;
    platform::TDateTime CM_RAP_TARIH;
    QString KosulKodu;
    double ISKONTO_ORANI = 0;
    QString ACIK1;
    QString ACIK2;
    QString ACIK3;
    QString M_KOD;
    std::uint8_t DOVIZ_TIPI = 0;
    std::uint8_t DOVIZ_TURU = 0;
    QChar hesaptutmasekli;
    QChar yedek1; // DOVIZLIMI
    QChar UPDATE_KODU;
    QString plasiyer_kodu;
    platform::TDateTime kayittar;  // KAYITTARIHI
    QString kayityapan;            // KAYITYAPANKUL
    platform::TDateTime updatetar; // DUZELTMETARIHI
    QString updateyapan;           // DUZELTMEYAPANKUL
    double kull1n = 0;
    double kull2n = 0;
    double kull3n = 0;
    double kull4n = 0;
    QString kull1s;
    QString kull2s;
    QString kull3s;
    QString kull4s;
    double kull5n = 0;
    double kull6n = 0;
    double sales_volume = 0;
    double prim = 0;
    QString FIYATGRUBU;
    // A locked customer: C_YEDEK1 'B' or 'C'.
    bool Kilit = false;
    bool Baglanti = false;
    // Projects per line: C_YEDEK2 'H' (or blank).
    bool ProjeDetay = false;
    std::int32_t YurtIciDovTip = 0; // I_YEDEK1
    std::int32_t Lokal_Depo = 0;    // LOKALDEPO
    QString KURFARKIBORC;
    QString KURFARKIALAC;
    QChar Musteribazkdv;   // MUSTERIBAZIKDV
    QString OdeKod;        // the payment plan
    double AgirlikIsk = 0; // AGIRLIK_ISK
    QString kull5s;
    QString kull6s;
    QString kull7s;
    QString kull8s;
    bool SigaraCari = false;
    bool EczaciCari = false;
    QString TCKimlikNo;
};

// Text lengths of the header (in characters).
namespace UstLength {
constexpr int KasaKodu = 8;
constexpr int FatIrsNo = 15;
constexpr int Aciklama = 20;
constexpr int CariKod2 = 30;
constexpr int PlaKodu = 8;
constexpr int AmbFisNo = 15;
constexpr int Kod15 = 15;
constexpr int AlisIrsKarsiKod = 35;
constexpr int Exportrefno = 20;
constexpr int KosulKodu = 8;
constexpr int ExGumrukNo = 20;
constexpr int TempUzunKod = 100;
constexpr int OdeKod = 8;
constexpr int CaMuhAcik = 50;
constexpr int GibFatirsNo = 16;
} // namespace UstLength

// One general discount: its rate, its amount and its type.
struct TGenIsk {
    double Oran = 0;
    double Tutar = 0;
    std::int32_t Tip = 0;
};

struct TKdvDetay {
    double Oran = 0;
    double Deger = 0;
    double Matrah = 0;
};

// Outgoing and incoming branch or depot.
struct TGirisCikisKod {
    std::int16_t Cikis = 0;
    std::int16_t Giris = 0;
};

// The import costs that the import-cost distribution fills.
struct TIthalat {
    double Fob = 0;
    double TLFob = 0;
    double Kur = 0;
    std::vector<QString> Masraf; // the six cost accounts
    std::vector<double> Tutar;
};

struct TRiskYapisi {
    std::int32_t ArtiVade = 0;
    double RiskDegeri = 0;
};

// The main customer of an order's sub-account and its accounting code.
struct TSipCAltkod {
    QString ChKod;
    QString ChKodMKod;
};

// The count of due-date sections a header keeps.
constexpr int VadeBolumSayisi = 30;

// The document header.
struct TUstBilgiler {
    std::int16_t Isletme_Kodu = 0;
    std::int16_t Sube = 0;
    TCariMas Cari;
    TCariMas TesCari;
    QString KasaKodu;
    TAltFat FtIrSip = TAltFat::afSFat;
    QString FatIrs_No;
    QString Siparis_Numarasi;
    platform::TDateTime Tarih;
    TFatTip Tipi = TFatTip::ftBos;
    double BrutTutar = 0;
    double Sat_IskT = 0;
    double MFaz_IskT = 0;
    std::array<TGenIsk, 3> Gen_Isk{};
    double KDV = 0;
    std::array<double, 2> Fat_AltM{};
    QString Aciklama;
    QChar Kod1;
    QChar Kod2;
    std::int16_t OdemeGunu = 0;
    platform::TDateTime OdemeTarihi;
    platform::TDateTime Entegre_Trh;
    bool KDV_Dahilmi = false;
    platform::TDateTime Siparis_Test;
    QString Cari_Kod2;
    QString Pla_Kodu;
    std::int32_t SiraNo = 0;
    double GenelToplam = 0;
    double Yuvarlama = 0;
    double Toplam_Mik = 0;
    std::array<TKdvDetay, 7> KDVDetay{};
    TGirisCikisKod GirisCikisKod;
    QChar Update_Kodu;
    std::int32_t DovizTip = 0;
    double DovizTut = 0;
    QChar CikisYeri;
    QString AmbFisNo;
    QChar AmbHarTur;
    QChar Yedek;
    bool Numune = false;
    bool YurtDisi = false;
    std::array<double, VadeBolumSayisi> Bolor{};
    std::array<std::int32_t, VadeBolumSayisi> Gunler{};
    std::array<QString, VadeBolumSayisi> RaporKodu;
    std::array<QString, VadeBolumSayisi> VProjeKodu;
    std::array<platform::TDateTime, VadeBolumSayisi> VadeTar;
    TIthalat Ithalat;
    QString AlisIrsKarsiKod;
    QString Proje_Kodu;
    QString Exportrefno;
    QString KosulKodu;
    platform::TDateTime KosulTarihi;
    platform::TDateTime FiyatTarihi;
    double Bolge_Farki_Isk = 0;
    double Toplam_Mal_Agirligi = 0;
    TIhrIthTip Exporttype = TIhrIthTip::ftBosTip;
    platform::TDateTime ExGumTarih;
    QString ExGumrukNo;
    platform::TDateTime Siparis_Tar;
    QString S_Yedek1;
    std::int32_t BaglantiNo = 0;
    TFatTipler BaglantiTipi;
    TSipCAltkod Siparis;
    platform::TDateTime FiiliTarih;
    double DovizKdvTut = 0;
    QString TempUzunKod;
    double OzelNakTutar = 0;
    std::int16_t TopDepo = 0;
    double OTV = 0;
    TRiskYapisi RiskYapisi;
    std::int16_t TopGirDepo = 0;
    std::int16_t GelSube = 0;
    std::int16_t GitSube = 0;
    QChar OnayTipi;
    std::int32_t OnayNum = 0;
    QChar SipIrsFatFlag;
    double MalFazlasiKdvsi = 0;
    std::int32_t KullaniciNo = 0;
    QString OdeKod;
    double BrMaliyet = 0;
    std::int16_t KosVadeGunu = 0;
    double Sabitlensin = 0;
    double DovizOtvTut = 0;
    double DovizBrutToplam = 0;
    platform::TDateTime ExFiiliTarih;
    std::array<QString, 3> CaMuhAcik;
    std::array<TGenIsk, 3> DovGen_Isk{};
    QString Gib_Fatirs_No;
    std::int32_t EfatOzelKod = 0;
    double TmpOTV = 0;
    QString ZRaporNo;
    std::int32_t EBelgeKont = 0;
    QString ExternalAppId;
    QString ExternalRefId;
    bool AcikFaturaTahsilat = false;
};

// The extras row of a document (TblFatuEk).
struct TGnlFatEk {
    std::int32_t Sube_Kodu = 0;
    QChar FKod;
    QString No;
    QString CKod;
    std::array<QString, 16> Acik;
    QString OKCSeriNo;
    QString ZRaporNo;
    platform::TDateTime OKCTarih;
    QString OKCFisno;
    QString OKCFisTip;
    // -1 when the column is missing.
    std::int32_t PROFILEID = 0;
};

// One delivery person of an e-waybill.
struct TEIrsKisi {
    QString FIRSTNAME;
    QString FAMILYNAME;
    QString TITLE;
    QString NID;
};

// The e-waybill extras (TBLEIRSEK, columns of the same names).
struct TEIrsEkBilgiler {
    QString GIB_FATIRS_NO;
    QString LICENSEPLATEID;
    QString CARRIERVKN;
    QString CARRIERNAME;
    QString CARRIERSUBCITY;
    QString CARRIERCITY;
    QString CARRIERCOUNTRY;
    QString CARRIERPOSTAL;
    std::array<TEIrsKisi, 3> DPERSON;
    platform::TDateTime SEVKTAR;
    std::array<QString, 3> DORSEPLAKA;
};

// Transport support of a document.
struct TNakliyeYapi {
    double Tonaj = 0;
    double Oran = 0;
};

// Due-date and project totals.
struct TVadeProje {
    std::int32_t VadeGunu = 0;
    char ProjeKodu[16] = {};
    double Tutar = 0;
    char RaporKodu[9] = {};
};

// One VAT-exemption total.
struct TKdvOzelRec {
    char Deger[9] = {};
    double KdvOran = 0;
    double NetToplam = 0;
    double KdvToplami = 0;
};

// One withholding total. The record trees copy their records as bytes, so texts are kept as characters.
struct TTevkifatDetay {
    char TDKod2[21] = {};
    double Tutar = 0;
    std::int32_t TevkifatKod = 0;
};

struct TTevkifatKdvDetay {
    double Tutar = 0;
    double Kdv = 0;
    char MuhKod[36] = {};
};

// The VAT total and grand total typed on the screen, in local money and in currency.
struct TEkranToplam {
    double KDVToplam = 0;
    double GenelToplam = 0;
};
struct TEkranToplamlari {
    TEkranToplam AktifPara;
    TEkranToplam DovizPara;
};

// The rounding differences of one totals pass, which the second pass of a pair spreads over the lines.
struct TYuvFarklari {
    double YuvGenIsk = 0;
    double YuvGenkIskTop = 0;
    std::array<TKdvDetay, 7> YuvKDV{};
};

// One entry of a due-date list typed on screen: the date as text and the amount.
struct TVadeGiris {
    QString Tarih;
    double Tutar = 0;
};

// One due-date row of FatuVade.
struct TFatuVade {
    std::int32_t SiraNo = 0;
    std::int16_t OdemeGun = 0;
    double Oran = 0;
    double Tutar = 0;
    QString RaporKod;
    QString PrjKod;
    double DovTutar = 0;
};

// A document number; a short text of at most 15 characters.
using TGnlFatNo = QString;

// One serial number of a document; the serial rows fill it.
struct TSeriKayit;

// What is ordered and what is delivered of one order, request, offer or waybill line.
struct TSipKalemKalan {
    QString StokKodu; // 35
    QString Fisno;    // 15
    std::int16_t SipKont = 0;
    std::int16_t DepoKodu = 0;
    double Miktar = 0;     // ordered, free goods left out
    double MalFazlasi = 0; // ordered free goods
    double TesMiktar = 0;  // delivered, free goods left out
    double TesMalFazlasi = 0;
    double SevkKalMik = 0; // loaded for shipment and not yet on a waybill (sales orders)
    std::int32_t IncKeyNo = 0;
    double BirimFiyat = 0;
    platform::TDateTime TeslimTarihi;
    QChar SipTuru;
    QChar HarTuru;
    std::int32_t KarmaKoli = 0; // L_YEDEK9
    double NetFiyat = 0;
    double Kdv = 0;
    std::int32_t BaglantiNo = 0;
    std::array<double, 3> GenIsk{};
    platform::TDateTime Tarih;
    QString YapKod;    // 15; "NULL" without flexible configuration
    QString YapAcik;   // 50; "NULL" likewise
    QString ProjeKodu; // 15; "NULL" without the project application
};

// What a change to a purchase order asks of the production reservations it feeds.
enum class TMRPRezerveSiparisKontrolTip : std::uint8_t { mrpsktKalemUpdate, mrpsktKalemDelete, mrpsktBelgeDelete };

// The commercial document: sales and purchase invoices, waybills, orders, requests and offers, proformas and
// depot documents, with its header, lines and parameters. No member is virtual.
class TGnlFat {
public:
    TGnlFat(THataForm* HataForm, int SubeKodu, data::TXQuery* STQuery, bool Temporary, TAltFat AltFat,
            const PARAM& Prm);
    ~TGnlFat();
    TGnlFat(const TGnlFat&) = delete;
    TGnlFat& operator=(const TGnlFat&) = delete;

    // Copies flags, both headers, the extras, the parameters and the lines; nothing for a null source.
    void Assign(const TGnlFat* Source);
    // Resets the document to a new empty one of its kind.
    void Yenile();

    bool FaturaMi() const;
    bool SiparisMi() const;
    bool TeklifMi() const;
    bool ProformaMi() const;
    bool GetProformaMi() const { return ProformaMi(); }
    bool Satismi() const;
    bool DepoAmbarBelgesiMi() const;
    bool Yeni() const { return Flagler.Has(TFlag::fgYeni); }
    bool EFaturaCarisi() const;
    bool EIrsaliyeCarisi() const;
    bool EfatCariTicariMi() const;
    bool SiparisOnay() const;
    bool KarmaKoli() const;
    bool EkAciklamalar() const;
    static bool OzelNakliyeIrsaliyesiMi(const PARAM& Prm, TAltFat Kind);
    bool TopluFatOrtakMuhKayitYok() const;
    double IskDusulmusTop(bool MaliyetVarmi, bool AraToplam) const;
    // The document carries the data of a POS device: parameter OKCBILGI on a sales invoice, waybill or order.
    bool OKCBilgi() const;
    // Saved, and the header (this document's own when null) may no longer be changed.
    bool Onaylandimi(const TUstBilgiler* UstB = nullptr) const;

    // A saved order, request or offer of the closed type.
    bool SiparisKapali() const;
    // A saved order kept by the centre for every branch that this session may not change as its own.
    bool SiparisMerkez() const;
    // A depot transfer awaiting approval.
    bool DepoOnay() const;
    // Currency tracking on, the first line in a currency with a price, no line in another currency and at least
    // one line without a currency.
    bool DovizliDovizsiz() const;
    // The highest order line number (Siparis) or waybill line number of the lines; 0 without lines.
    std::int32_t KontrolNoGetir(bool Siparis) const;
    // The condition on the document's branch ("And" first with AndIle); empty for an invoice of the centre.
    QString SubeKosulu(bool AndIle) const;
    // The session's company is the centre and this is a sales or purchase invoice marked 'X' as the centre's.
    bool MerkezFaturasiMi() const;
    bool IhracatFaturasiMi() const;
    // X rounded half away from zero to the document's amount decimals.
    double TutarYuvarla(double X) const;
    bool UkraynaFaturasiMi() const { return false; }
    QString UkraynaSipNum() const;
    bool UkraynaIhracatFaturasiMi() const;
    bool SatisKDVDetayli() const;
    bool IadeOzelKod1HesapDegismesin() const;
    // The key that ties the customer, cash, collection and accounting rows to the document: the module, the kind
    // code, the number (the header's own when empty) and the customer, at most 50 characters.
    QString BelgeEntegrefkey(const QString& Numara = {}) const;
    // The last printed number when one is kept, else Numara.
    QString SonNumaraKontrol(const QString& Numara) const;

    // Fills a line from the card of StokKod (HangIfiat: the price 1..4) and applies the customer's VAT and, on a new
    // document, the card's locks for the kind; a refusal goes to the information form. False without a card.
    bool KalemBulVeGetir(const QString& StokKod, std::uint8_t HangIfiat, bool Kontrol, TGnlKalem* GnlKalem,
                         data::TXQuery* SabitQuery);
    // Copies the line's currency price into the export detail's FOB or CIF price by the delivery terms.
    void KalemFobCifAta(TGnlKalem& Kalem) const;

    // Finds the stored header of kind AltFat and number GnlFatNo (of customer CariKodu when given) and loads it
    // with its extras, customers and currency information; false, and a new document, when there is none.
    // Ekr: the document belongs to a screen; Yedekkontrol: the reserve code tells depot documents apart.
    bool BulVeGetir(TAltFat AltFat, const TGnlFatNo& GnlFatNo, bool CRMCariKontrol, bool Ekr, bool Yedekkontrol,
                    const QString& CariKodu);
    // Loads the lines of the header with their notes and details; false when none was read.
    bool KalemleriGetir(bool SubeKontrol);
    // The key of line Sira of a document; -1 without one.
    std::int32_t IncKeyNoAl(data::TXQuery& Q, TAltFat AltFat, std::int32_t Sira, QChar Yedek, const QString& CariKod,
                            const TGnlFatNo& GnlFatNo);
    // The header of the counterpart document of a depot transfer or a transit waybill.
    TUstBilgiler KarsiUst() const;
    static void FatuEkOku(const data::TXQuery& Query, TGnlFatEk& Ek);
    static void EIrsEkOku(const data::TXQuery& Query, TEIrsEkBilgiler& Bilgi);

    // Header saving; a null header is the document's own. A new header takes its number from the reservation
    // (renumbered when the number is taken); RenumberOwnHeader: a renumbering reaches the document's own header
    // too, which a copy under a new header keeps as its source. A changed header is written only while the
    // stored one allows it. Committing a transaction begun here is the caller's task.
    bool UstBilgileriKaydet(bool StartTrn, TUstBilgiler* UstBilgi, TFaturaDocNumber* FatDocNumberController,
                            bool RenumberOwnHeader = true);
    bool UstBilgileriDuzelt(bool StartTrn, TUstBilgiler* UstBilgi);
    // Deletes the header with its extras, attached papers and due dates; false (and rolled back with
    // Transaction) when a statement fails.
    bool UstBilgileriSil(bool Transaction, TUstBilgiler* UstBilgi);
    bool UstBilgiYaz(bool StartTrn, TUstBilgiler& H, TFaturaDocNumber* DN, bool Duzeltme, bool RenumberOwnHeader);
    // Writes the extras of header H into the current row of Q.
    void FatuEkYaz(data::TXQuery& Q, const TUstBilgiler& H) const;
    // Writes the currency-information row of H; its errors come back as a warning.
    void DovInfoYaz(TUstBilgiler& H);
    // The lines' gross amount in their currency, VAT taken out where the prices include it.
    double DovBrutTutar() const;

    // The rows that hang on a document's lines and on an e-despatch waybill. UpdateMod: an existing document is
    // rewritten (its statements are logged as the detailed log says), else a new one (always logged).
    void DeleteSatirAc(const TUstBilgiler& UstB, bool UpdateMod);
    void InsertOrderedSatirAc(const TGnlKalem& Kalem, bool UpdateMod);
    void InsertSatirAc(const TGnlKalem& Kalem, bool UpdateMod) { InsertOrderedSatirAc(Kalem, UpdateMod); }
    void KalemDetaySil(const TGnlKalem& Kalem);
    // Replaces the line's detail row for an export document, or where line details are kept.
    void InsertOrderedKalemDetay(const TGnlKalem& Kalem, bool UpdateMod, bool InitDetayValues);
    // The carrier, drivers and trailers of an e-despatch waybill; nothing for other documents.
    bool EIrsaliyeBelgesiMi() const;
    void EIrsEkSil();
    void EIrsEkYaz();
    void DeleteIhracatEfatCekilist(std::int32_t KalemInckeyno);
    // A work order refers to this sales order.
    bool IsEmriVarMi();
    // Recomputes the reservation status of every work order the lines name, once each.
    void IsEmriStatusGuncelle();
    bool KasayaIslenecekMi() const { return Flagler.Has(TFlag::fgKasayaIsleme); }

    // Writes the header columns of H into the current row of Q, a row of the kind's header table.
    void UstBilgiAlanYaz(data::TXQuery& Q, const TUstBilgiler& H) const;
    // A query on the kind's header table holding one new row written from the header; not yet posted.
    std::unique_ptr<data::TXQuery> UstBilgiQuery() const;

    TGnlKalemler* Kalemler() const { return FGnlKalemler.get(); }
    data::TXQuery* Query() const { return FQuery.get(); }
    data::TZQKCall* ZQKCall() const { return FZQKCall.get(); }
    std::vector<std::shared_ptr<TSeriKayit>>* SeriListe() const { return FSeriListe.get(); }
    QStringList* CariIncKeyList() const { return FCariIncKeyList.get(); }
    THataForm* HataForm() const { return FHata; }
    std::int32_t MuhFisAyKod() const { return FMuhFisAyKod; }
    void SetMuhFisAyKod(std::int32_t value) { FMuhFisAyKod = value; }
    const QString& MuhFisNo() const { return FMuhFisNo; }
    void SetMuhFisNo(const QString& value) { FMuhFisNo = value; }
    bool CanPrintMuhFis() const { return FCanPrintMuhFis; }
    void SetCanPrintMuhFis(bool value) { FCanPrintMuhFis = value; }
    TAltFat AltFat() const { return FAltFat; }
    std::int32_t Sube_Kodu() const { return FSube_Kodu; }

    // ---- Totals: the header totals, the backup lines' net prices and the trees of due dates, exemptions and
    // withholding, from the current lines.
    void ToplamOlustur(bool IlkAtama, bool KosulVar, const TEkranToplamlari* EkranToplamlari = nullptr);
    // One pass; the second of a pair gets the first's rounding differences.
    TYuvFarklari YTLToplamOlustur(bool IlkAtama, bool KosulVar, double EkrGnlTop, double EkrKdvTop,
                                  const TYuvFarklari* YuvFarklari,
                                  const std::function<void(TGnlFat*)>& AfterItemBackUpOperation);
    bool TutarKalemiMi(const TGnlKalem& Kalem) const;
    void ToplamlariSifirla(bool IlkAtama);
    // The first VAT rate that found no slot in the last totals (seven rates at most); posting refuses it.
    std::optional<double> YerBulunmayanKdvOrani;

    // ---- Due dates.
    static QString VadeProjeKey(std::int32_t OdeGun, const QString& ProjeKodu);
    void VadeTopAktar(const std::vector<TVadeGiris>& L);
    double BolorToplam() const;
    std::int32_t OrtalamaVadeGunu() const;
    void VadeGruplariOlustur();
    void VadeBolumleriDagit();
    bool FatuVadeInsert(data::TXQuery& Q, const TFatuVade& FatuVade, bool KarsiUste);

    // ---- VAT withholding and exemption.
    void TevkifatOlustur(bool Sifirla);
    void TevkifatOraniBul(std::int32_t& Pay, std::int32_t& Payda);
    void TevkifatKDVDetayOlustur();
    bool TevkifatLimitAltinda(double Tutar) const;
    bool TevkivatCOzelPrmVarMi() const;
    bool TevkivatKOzelPrmVarMi() const;
    QString KdvIstisnaKodu(const TGnlKalem& Kalem) const;
    static QString KdvIstisnaKey(const QString& Kod, double Oran);
    void KdvIstisnaKontrol(bool IlkAtama, bool KosulVar);
    // The key of a VAT rate in TevkifatKdvTop, wherever the tree is filled or read.
    static QString TevkifatKdvKey(double Oran);
    // The withholding of one backup line with the VAT V it added; the limit check over the lines.
    void SatirTevkifati(TGnlKalem& Kalem, double V);
    void TevkifatLimitiUygula();

    // ---- Currency lines.
    static bool DovizliKalem(const TGnlKalem* Klm);
    bool DovizliKalemVarMi() const;
    void DovizBilgileriniAktifParaSistemineCevir(TGnlFat* Sender);
    void DovizliAltMaliyetDuzenle(TUstBilgiler& DovizUst);
    double BrutDovTopBul() const { return Ust.DovizBrutToplam; }
    void NakliyeDestegi();

    // ---- What posting asks of a document.
    bool GetIrsaliyeMi() const;
    // Stock movements of this document's waybill number are stored.
    bool GetIrsaliyeSaklanmis() const;
    // FisTip is one of the point-of-sale slip types, letter case and all.
    static bool SetOKCFisTip(const QString& FisTip);
    // The calling thread holds no host bridge.
    static bool KopruYokMu();
    bool OkcEntegrasyonDisi() const;
    bool WorkflowMailGonderilsin() const;
    bool CariyeIslenecekMi() const;

    // ---- Special consumption tax.
    bool KalemOtvOranMi(const TGnlKalem& Kalem) const;
    double OtvOranCarpani() const;
    double KalemOtvTutari(int Index) const;

    // ---- Line preparation: what the header decides of a line before posting writes it. GercekUst is the
    // document's real header, DegismisUst the header whose values go into the line (the counterpart's on the
    // second record of a depot transfer or transit purchase waybill, IkinciKayit).
    void KalemiHazirla(TGnlKalem* Kalem, const TUstBilgiler* GercekUst, const TUstBilgiler* DegismisUst,
                       bool IkinciKayit) const;
    // The reserve code written with the lines; Q, when given, stands on the line row being written.
    QChar YedekGetir(const data::TXQuery* Q) const;
    // The document's card and cash collections, made when collections are prepared or cancelled; null before.
    // Yenile empties them, Assign never copies them.
    TKKObject* KKObject() const { return FKKObject.get(); }

    // ---- After-save notifications.
    // Mails the document (only line Kalem when given) for the event through the documents' print object, which
    // keeps its design library loaded afterwards only for a local-depot document.
    void EPostaGonder(const TGnlKalem* Kalem, messaging::TIcIslemTipi IcIslemTipi);

    // ---- Contracts and sales conditions.
    // The open amount of contract BaglantiNo measured by in/out code GCKod as the contract picker sees it for
    // this document: open orders deducted, every branch, no date limit. Database errors reach the caller.
    double BaglantiSecimKalanTutar(data::TXQuery& Q, QChar GCKod, std::int32_t BaglantiNo) const;
    // ---- Order, request and offer links and line balances.
    // An offer was made from this request (of line SipKont unless -1, of stock StokKod when given).
    bool TalebeBagliTeklifVar(data::TXQuery& Q, const QString& StokKod, std::int32_t SipKont);
    // A shipment was planned from order SipNo.
    bool SipariseBagliSevkVar(data::TXQuery& Q, const QString& SipNo);
    // Opens Q on the requests of a kind (of a number, of a customer); false without one or on a database error.
    bool TalepBul(data::TXQuery& Q, TAltFat TalepAltFat, const TGnlFatNo& GnlTalepNo, const QString& CariKod,
                  bool TipControl);
    // Opens Q on the orders (Irsaliyemi: the waybills) a document can be made from; with Kalem only those with
    // the line's stock still open. False without one or on a database error.
    bool SiparisBul(data::TXQuery& Q, TAltFat SipAltFat, const TGnlFatNo& GnlFatNo, const QString& CariKod,
                    bool Irsaliyemi, const QString& PlasKod, bool TipControl, bool Lokal, const TGnlKalem* Kalem);
    // False for a header of the closed ('1') or miscellaneous ('3') type, said when MesajVer.
    bool SiparisKontrol(bool Header, QChar Tipi, bool MesajVer);
    // The ordered and delivered amounts of the selected lines; null for a kind without such lines and for an
    // empty selection. A database error is raised. The caller frees the list with ListeTemizle.
    std::unique_ptr<std::vector<TSipKalemKalan*>>
    SipTesKalMikGetir(data::TXQuery& Q, bool Transaction, const TGnlFatNo& GnlSipNo, const QString& StokKod,
                      const QString& PlasKod, std::int16_t SipKontNo, bool TesMik, TAltFat SipAltFat, bool HTurControl,
                      bool KoliStok, std::int32_t BaglantiNo, bool MasterBilesen, const QString& TesCariKod,
                      const QString& CariKod, std::uint8_t FaturaTipi, bool TipKontrol, std::int32_t Inckey_No,
                      bool TumParcali, bool Local_Depo, bool SilmeKontrol, bool PlanKontrol, bool SipIhrTipKont);

    // ---- Line balances and document helpers.
    // Stock on hand of StokKod in depot DepoKod, or in the depot's group; StokAyirma: distribution not deducted.
    double KalemBakiye(bool InTransaction, data::TXQuery& Query, const QString& StokKod, int SubeKod, int DepoKod,
                       const QString& YapKod, bool StokAyirma);
    // Value rounded to the price decimals where the parameters ask for rounded prices.
    double FiyatYuvarla(double Value) const;
    // Points of the lines times their quantities: gift values with Hediyemi, else unit points.
    double PuanToplami(bool Hediyemi) const;
    // Raises a warning when the header's contract is overdrawn.
    void BaglantiKontrol();
    // The customer code that takes the VAT apart; empty unless the parameters ask for one.
    void KdvCariKodu(QString& Result) const;
    std::int32_t CariVadeGunu() const;
    // An order kept for order processing.
    bool GetSiparisIslem() const;
    bool SiparisIslem() const { return GetSiparisIslem(); }
    bool PosBelgesiMi() const;
    // Prints the accounting voucher of the last posting, when that posting allowed it.
    void PrintMuhFis() const;

    // ---- Checks before posting and before cancellation.
    // Every document check before posting; failures go to the information form, shown with ShowHataForm.
    bool HesapOncesiKontroller(bool RiskBelgeTopDahilEt, bool ShowHataForm, bool SeriKontrol, bool GrupKosulVar,
                               bool GrpIskYansitildi, bool RiskKontroluYapma);
    // False with KalemInd at the first serial-tracked line without serial numbers.
    bool HesapOncesiSeriKontrol(int& KalemInd);
    // Whether line KalemInd stays inside its export registrations; false with HataliDiib the one exceeded.
    bool HesapOncesiGiibBakiyeKontrol(int& KalemInd, const QStringList& fDiibList, const QStringList& fOldDiibList,
                                      QString& HataliDiib);
    // False with KalemInd at the first line of a dynamic depot without cell movements.
    bool HesapOncesiDinamikDepoKontrol(int& KalemInd);
    // A cell-managed depot (SubeKodu -1: of any branch).
    bool DinamikDepoMu(int DepoKod, int SubeKodu);
    bool CheckDinamikDepoUstTip() const;
    // A line of this document has cell movements.
    bool DepoHareketiVarMi();
    // False when the user declines a change to a purchase order that feeds production reservations.
    bool MRPRezerveSaticiSipKontrol(TMRPRezerveSiparisKontrolTip KontrolTip, double UpdateMiktar, int KalemIndex);
    bool UretimSerbestMiktarKontrol(const QString& StokKodu, const QString& YapKod, int DepoKodu, double Miktar,
                                    double KalemMiktar);
    // The company keeps price-difference records.
    bool FiyatFarkiVar(bool DBKont);
    // Writes the header's approval state into its serial rows; false with ErrMes on failure.
    bool SeriOnayGuncelle(QString& ErrMes);
    // Quality control was recorded for this receipt.
    bool KaliteKontrolYapilmis(data::TXQuery& pXQ);
    // Deletes the export file rows of an e-export sales waybill.
    void EIhracatDosyaSil();

    // ---- Customer risk, the side records of a save, special accounts, collections and copying.
    // The customer's risk against its limit; a refusal goes to the information form (see customer_risk.cpp).
    bool MusteriRiskKontrol(bool BelgeToplaminiDahilEt, bool OnKontrol, const QString& CKod, TFatTip FatTipi,
                            bool RiskKontroluYapma);
    bool DinamikRiskKontrol();
    bool DinamikRiskVarMi() const;
    // A sales invoice or waybill without a payment code whose customer earns extra due days under its limit.
    bool RiskAsanlariVadele() const;
    bool VrnOpenSiparisRiskKontrolu() const;
    // The due-date groups of a customer that earns extra days: the headroom at the later date.
    void RiskVadeBolumle();
    // Starts or refreshes the approval of header UstB; may change its OnayTipi and OnayNum.
    void WFIslem(TUstBilgiler* UstB, bool YeniMi, std::int32_t SubeMerkezDon);
    bool CRMSatisAktivitesiYaz(QString& ErrMes);
    // Logs a deleted document with Text (its snapshot) stored as UTF-16 little-endian bytes.
    void SilinenKayitYaz(const QString& Text);
    // One line of the detailed log about this document.
    void InvoiceTraceLogWrite(const QString& Header, const QString& LogMessage) const;
    // The document carries card and cash collections, is posted to the customer although closed, or is a
    // purchase return with collections.
    bool KrediKartiVar() const;
    bool KapaliFaturaCariyeYaz() const;
    bool AlisIadeTahsilat() const;
    // The collection rows of the document prepared (posted into the accounts with ARP, removed) through its
    // collection object; a failure gives its text in ErrMes and false.
    bool KrediKayitlariOlustur(QString& ErrMes, const TTahsilatListesi* TahsilatList, bool Olustur);
    bool KrediHesaplaraIsle(QString& ErrMes, bool EntegBulundu, ledger::TBaseARProvider* ARP);
    bool KrediKayitlariIptal(QString& ErrMes, bool KontrolYap);
    // The collections' rows closed against the special account of the customer; false without collections.
    bool KrediOzelHesapKapat();
    // A purchase return of either return type.
    bool AlisIadesi() const;
    // Closes the customer rows of a posted invoice of a special-account customer; a failed statement raises.
    bool OzelHesapKapat();
    // The direct match of a closed invoice's two customer rows; always false.
    bool KapaliFaturaOtoOzelHesKapYap();
    // A special-account closing already touched the saved invoice's customer row (read on Q).
    bool OzelhesapKapatmaYapilmis(data::TXQuery& Q);
    bool AcikFaturaTahsilatOzelHesap() const;
    // Hands the invoice's date, number, customer and period to the reduced-VAT entry.
    void IndKDVBilgiGiris();
    // The reduced-VAT entry of the outside library for Data, the record IndKDVBilgiGiris prepares.
    bool IndKDVFatGirisCagir(const QString& FatNo, std::uint16_t FKod, const QString& CariKod, void* Data) const;

    // ---- Accounting voucher: the document's voucher, built once it is saved (documents/posting). Yon is 'C'
    // for the outgoing side, 'G' for the incoming one (swapped by the caller for the second pass of a depot
    // transfer); EskiKayitVar: the provider found earlier postings of EntegRefKey. True when the voucher was
    // written or nothing had to be; false when a step failed, with the reason collected in the information form.
    bool MuhasebeyeIsle(QChar Yon, data::TXQuery& StokMuhQuery, ledger::TBaseARProvider& Provider, bool KarsiTaraf,
                        bool IkinciGecis, const QString& EntegRefKey, bool EskiKayitVar);
    // Completes the voucher's current line and appends it (twice, negated first, for the customer line of a
    // closed invoice posted to the customer). SatirTipi is a MuhSatirTipi value. False only when the account is
    // missing from the chart of accounts.
    bool MuhSatirEkle(TMuhFis& Fis, std::uint8_t SatirTipi);
    // The description of the current line; Ek names its suffix ('E', 'F' sub-totals, 'H' rounding, 'I'
    // discount, 'K' VAT, 'O' special tax, 'M' and 'N' none).
    void MuhAciklamaOlustur(TMuhFis& Fis, QChar Ek) const;
    // The e-ledger document number, date, type and exchange-rate kind of the current line.
    void EDefterBelgeBilgileri(TMuhFis& Fis) const;
    // Balances the pending lines and posts them through the provider; false when posting failed.
    bool MuhFisKaydet(TMuhFis& Fis);
    // The document currency rate of the voucher's lines; 0 when the lines carry no currency amount.
    double BelgeDovizKuru() const;
    // The stop of a voucher that was not posted: message 1542 and one log record with the provider.
    void MuhFisHatasi(TMuhFis& Fis);
    // The lines of each document kind, made after the walk over the document's lines: the sums of one line,
    // the voucher of a depot or warehouse document and the voucher of every other kind. The two vouchers end
    // with MuhFisKaydet and give its result.
    void MuhKalemBiriktir(TMuhFis& Fis, TGnlKalem& Kalem, int Index);
    bool DepoAmbarMuhFisi(TMuhFis& Fis);
    bool FaturaMuhFisi(TMuhFis& Fis);

    // ---- Voucher accounts.
    // The goods account of detail code (or VAT key) Kod for line KalemIndex, read for branch Sube; KdvAyir:
    // the key ends in two VAT digits to split off. An empty text when the stock record is missing (reported
    // with 1502, Basarili false).
    QString StokHesapKoduBul(TMuhFis& Fis, int Kod, int KalemIndex, int Sube, bool KdvAyir, bool& Basarili);
    // Writes the VAT account of rate Oran into the current line: an empty account when no VAT slot of the
    // company has that rate.
    void KdvHesapKoduBul(TMuhFis& Fis, double Oran) const;
    // The VAT slot (1 to 7) of rate Oran among the company's rates; 0 when none has it.
    static int KdvOranSlotu(double Oran);
    // Loads the five discount account pairs of the invoice once per voucher; database errors are raised.
    void IskontoHesaplariYukle(TMuhFis& Fis);
    // The discount account of table slot Slot (1 to 5) for the voucher's direction.
    QString IskontoHesapKoduSec(const TMuhFis& Fis, int Slot) const;
    // The account of discount type Tip; empty when the type has no row.
    QString IskontoTipHesapKodu(TMuhFis& Fis, std::int32_t Tip) const;
    // The customer account of the header's sales contract; empty when the contract has none.
    QString BaglantiCariHesapKodu(TMuhFis& Fis) const;
    // Whether Hesap takes reference codes.
    bool RefKodluHesapMi(TMuhFis& Fis, const QString& Hesap) const;
    // Turns the current line into a cash line of the header's cash box.
    void KasaSatiriHazirla(TMuhFis& Fis) const;
    // Works out the customer side before the goods lines of an invoice voucher: a cash line, or the customer's
    // account (and the separate VAT customer's); false, with message 1512, for a customer that is not posted.
    bool CariMuhHesabiBul(TMuhFis& Fis);

    // ---- Customer-account and cash posting.
    // Writes the customer-ledger rows of header Ust under EntegRefKey: one row, or one per due-date section, due
    // group or project; CariKoduDegeri posts to another customer (the separate VAT customer). False, with the
    // reason in the information form, when a due-date row could not be written; a ledger error is raised.
    bool CariyeIsle(const QString& EntegRefKey, const QString& IrsaliyeNoMetni, TUstBilgiler& UstB,
                    const QString& CariKoduDegeri, bool FatuVadeYaz, bool KdvHaricMi, bool KdvTutariMi);
    // Writes the cash-box movement of Amount in cash box KasaKodu; a negative Amount writes the correction of the
    // last saved header's movement. False when the cash box is unknown in the document's branch or the row
    // could not be written.
    bool KasayaIsle(const QString& KasaKodu, QChar Tip, double Amount, const QString& FisNo);
    // ---- Invoice voucher values.
    // BrutTutar less the line, free-goods and general discounts.
    double NetMalToplami() const;
    // Brings the VAT detail in line with the VAT total: the rounded difference comes off the first entry with an
    // amount; without one, the first entry takes the company's first VAT rate and minus the difference.
    void KdvFarkiDuzelt();
    // Discounts get voucher lines of their own on side Yon ('C' outgoing, 'G' incoming).
    bool IskontolarAyriIslenir(QChar Yon) const;

    // ---- Depot and warehouse document vouchers.
    // The description of every voucher line of a depot or warehouse document, at most 50 characters.
    QString DepoAmbarMuhAciklama() const;
    // The receiving branch of a transfer (the entering one on the second pass, else the leaving one): its
    // transfer account and stock detail flag ('H' when empty); false, reported, when the branch has no row.
    bool AlanSubeTransferHesabi(bool IkinciGecis, QString& Hesap, QChar& Detay);

    // ---- Save and post (documents/posting).
    // Saves and posts the document in one run: checks, workflow, header and lines, previous postings undone, the
    // customer ledger, due dates, the accounting voucher with the collections, cash, CRM and serial approvals,
    // then the customer's risk. DN may be null. With Transaction the run holds its own transaction and a false
    // result leaves nothing of it; without, it starts and ends none. The reasons are in the information form.
    bool HesaplaraIsle(TFaturaDocNumber* DN, bool Transaction, const TTahsilatListesi* TahsilatList);
    // HesaplaraIsle with a number controller of its own and no collections.
    bool HesaplaraOtoIsle(bool pTransaction);
    // The customer code of the document's first stored line where a warehouse document's long customer code is
    // kept in the line description; else the header's customer.
    QString IlkKalemCariKoduGetir();

    // ---- Partial waybills (documents/model).
    // Whether waybill IrsNo has partial rows bound to an invoice other than UstB's.
    bool FarkliFaturaVarmi(data::TXQuery& Q, const TUstBilgiler& UstB, const TGnlFatNo& IrsNo);

    // ---- Waybill to invoice, partial waybills and document copies (documents/model).
    // Turns the loaded waybill into invoice YeniNo of kind YeniAltFat (afSFat, afAFat) dated YeniTarih and
    // saves and posts it: kept beside the invoice under the converted kind, or re-keyed into it. YeniKurTip
    // (1 to 4) re-prices foreign-currency lines of a kept waybill at that rate of the invoice date. Without
    // InTransaction the run holds its own transaction. False after any failure, the reason in the form.
    bool Irs_Fat(const TGnlFatNo& YeniNo, TAltFat YeniAltFat, TFaturaDocNumber* DN, platform::TDateTime YeniTarih,
                 platform::TDateTime YeniEntTarih, bool InTransaction, std::int32_t YeniKurTip);
    // Invoices the lines gathered from waybills of one customer (each line's number field names its waybill):
    // the invoice is written, the waybill rows park their quantities under the partial kind and each waybill
    // gets a partial header. All or nothing; false when nothing was written. AmbarfisNo is not used.
    bool IrsParcali_Fat(TAltFat YeniAltFat, const TGnlFatNo& YeniNo, TFaturaDocNumber* DN,
                        platform::TDateTime YeniTarih, const TGnlFatNo& AmbarfisNo, data::TXQuery& Query);
    // Writes a copy of the saved document under number FatNo for customer Carikod, which come back as saved.
    // Orders and offers may take only what is undelivered (TesMikDusulsun; lines with nothing left are dropped
    // unless SifirEksiMikKalemAktarilsin) and close the old order (EskiSipKapatilsin); Yurtici: a domestic
    // offer. Failures raise, after message 3233 and the own transaction (StartTransac) rolled back.
    bool Faturakopyala(TGnlFatNo& FatNo, QString& Carikod, TFaturaDocNumber* DN, bool TesMikDusulsun,
                       bool SifirEksiMikKalemAktarilsin, bool EskiSipKapatilsin, bool Yurtici, bool StartTransac);

    // ---- Voucher lines of invoices, depot and warehouse documents (documents/posting).
    // The VAT key of a line: its stock VAT code, with the depot code in the hundreds under KDVFARKLIKOD.
    int MuhKdvAnahtari(const TGnlKalem& Kalem) const;
    // The value of one unit of a line in the goods lines: gross when discounts get lines of their own, else net.
    double MuhBirimDegeri(const TMuhFis& Fis, const TGnlKalem& Kalem) const;
    // Discounts are booked per item on side Yon, on the slot the discount sales-code digit selects.
    bool MalBazindaIskontoIslenir(QChar Yon) const;
    // Adds the VAT of a line (Miktar units) to the VAT list under Key, and a cigarette line's carton VAT
    // difference to the cigarette VAT list.
    void KdvTutarBiriktir(TMuhFis& Fis, const TGnlKalem& Kalem, int Key, double Miktar);
    // Completes the current line with description suffix Ek and line kind Tip, reporting message Ok or Nok.
    bool MuhSatirRapor(TMuhFis& Fis, QChar Ek, std::uint8_t Tip, int Ok, int Nok);
    // Sets the reference code (accounts that take one) or else clears it; HeaderProje: the header's project
    // goes with every account, otherwise Proje goes only with accounts that take no reference code.
    void MuhRefProjeAta(TMuhFis& Fis, const QString& Ref, const QString& Proje, bool HeaderProje);
    // The parts of the invoice voucher, in the order they are made; each false stops the voucher.
    bool FaturaMalSatirlari(TMuhFis& Fis);
    bool FaturaMalBazKdvSatirlari(TMuhFis& Fis);
    bool FaturaIskontoSatirlari(TMuhFis& Fis);
    bool FaturaAraToplamSatirlari(TMuhFis& Fis);
    bool FaturaOtvSatirlari(TMuhFis& Fis);
    bool FaturaYuvarlamaSatiri(TMuhFis& Fis);
    bool FaturaIthalatSatirlari(TMuhFis& Fis);
    bool FaturaKdvSatirlari(TMuhFis& Fis);
    bool FaturaCariSatirlari(TMuhFis& Fis);
    // Splits Tutar over the lines' project and reference codes on account Hesap (KdvMi: only the VAT part).
    bool CariSatirlariEkle(TMuhFis& Fis, const QString& Hesap, bool KdvMi, double Tutar);
    // The account in slot Slot (1 to 12) of the stock accounting record of VAT key Key (the last two digits split
    // off under SatisKDVDetayli when KdvAyir); the lookup is reported with 1501 or 1502, Basarili false without one.
    QString StokKaydiHesabi(TMuhFis& Fis, int Key, int Slot, bool KdvAyir, bool& Basarili);
    // The description of a depot or warehouse line, with " R:" and the reference on accounts that take one.
    void DepoAciklamaAta(TMuhFis& Fis, const QString& Ref, bool Refli) const;
    // The stock side of a depot or warehouse voucher from the account list (Isaret -1 negates the amounts).
    bool DepoHesapListesiSatirlari(TMuhFis& Fis, int Slot, double Isaret);
    // One line per non-zero VAT key of the net amounts on stock record slot Slot.
    bool DepoKdvAnahtariSatirlari(TMuhFis& Fis, int Slot, double Isaret, int Ok, int Nok, bool RefKoru);
    // ---- Save-and-post passes (documents/posting).
    // What one run of HesaplaraIsle carries from step to step and from pass to pass (posting/posting_run.h).
    struct PostingRun;
    // The waybill links of an invoice made from waybills, written once before the passes.
    void WriteWaybillLinks();
    // The working header and the switches every pass shares.
    void PreparePasses(PostingRun& Run);
    // The header and line rows of one pass; a stop adds its message and raises the silent abort.
    void WritePassRows(PostingRun& Run);
    // Takes the record keys of the current lines as the ones stored, once they are read or saved.
    void KeepStoredLineKeys();
    // Deletes the stored rows of lines the document no longer has, however they were removed.
    void DeleteRemovedLineRows(data::TXQuery& Q, TAltFat Kind);
    // The posting steps of one pass: earlier postings undone, customer, due dates, voucher with collections, cash,
    // CRM activity and serial approvals; a stop adds its message and raises the silent abort.
    void PostPass(PostingRun& Run);
    // The integration key of header H: module, kind code (Code when given), number and customer (Cari when given).
    static QString IntegrationKey(const TUstBilgiler& H, QChar Code = {}, const QString& Cari = {});

    // ---- Orders converted into waybills, invoices and depot documents; assortment and mixed-parcel lines.
    // The open part of the order held into a new waybill or invoice of kind YeniAltFat (afSFat, afAFat, afSIrs,
    // afAIrs), written as a copy beside the order; Query serves every look-up. False when nothing is left, a
    // reservation is exceeded or the copy fails; the object then holds the new document's header and lines.
    bool Sip_IrsFat(TAltFat YeniAltFat, const TGnlFatNo& YeniNo, TFaturaDocNumber* DN, platform::TDateTime YeniTarih,
                    const TGnlFatNo& AmbarfisNo, data::TXQuery& Query, bool AutoTransaction);
    // The open part of the order held into a depot transfer (afDepo, afLokalDepo), saved and posted on this object.
    bool Sip_DepTrans(TAltFat YeniAltFat, const TGnlFatNo& YeniNo, TFaturaDocNumber* DN, platform::TDateTime YeniTarih,
                      const TGnlFatNo& AmbarfisNo, bool AutoTransaction);
    // Raises the backup lines' prices so that they carry the goods value and the first five import expenses;
    // the import figures go into the extras' texts 4 to 8.
    void Ithalat_Dagit();
    // The open part of the order held into a depot receipt or issue (afAmbarG, afAmbarC), saved and posted.
    bool Sip_Ambar(TAltFat YeniAltFat, const TGnlFatNo& YeniNo, TFaturaDocNumber* DN, platform::TDateTime YeniTarih,
                   const TGnlFatNo& AmbarfisNo, bool AutoTransaction);
    // An order or offer whose previous revision exists and which no later revision names.
    bool SonRevizyonluSip();
    // Breaks an assortment line into one line per variant of SetMiktar sets (of value AozdegerKod only, unless
    // empty); a negative Fiyat prices each variant from its features.
    void AsortiKalemIsle(TGnlKalem* fklm, const QString& AsortiKod, const QString& AozdegerKod, int SetMiktar,
                         double Fiyat);
    // Deletes every line of the assortment of line Index.
    void AsortiKalemSil(int Index);
    // Writes the parcel line KKKlm and adds or refreshes one line per component of its parcel. The references are
    // the entry screen's: its edit state, the line being edited and its state before, the active line and its
    // line dataset EkrQ (null for a document built in memory).
    void KarmaKoliIsle(const TGnlKalem& KKKlm, bool YeniKayitMi, TAltFat SipAltFat, bool& FKalemEditeGirme,
                       bool& FTranBaslatma, TGnlKalem& FGnlKalem, TGnlKalem& FEskiKalem, TGnlKalem*& FAktifKalem,
                       data::TXQuery* EkrQ);
    // The same for a document built in memory, with work records of its own.
    void KarmaKoliIsle(const TGnlKalem& KKKlm, bool YeniKayitMi, TAltFat SipAltFat);
    // Deletes the parcel line at Index with its components.
    void KarmaKoliSil(int Index);
    bool InMemoryMi() const { return Flagler.Has(TFlag::fgInMemory); }
    // Marks the mixed parcel of line Index for deletion (its components and its parcel line) when mixed parcels
    // are on and the line is a component not yet marked.
    void MarkParcelForDeletion(int Index);
    // ---- Cancellation, waybill links undone, line store and restore, renumbering (documents/model).
    // Deletes the saved document with everything that hangs on it, after its guards (the business ones with
    // KontrolYap); FormGoster shows the guard messages at once and asks the confirmation. With Transaction the
    // caller's transaction (begun here when none is open) is committed on success and rolled back on a failure
    // from the header delete on. IptalTip says what becomes of the waybills merged into an invoice.
    bool Iptal(TFaturaDocNumber* DN, bool KontrolYap, bool FormGoster, bool Transaction, TFaturaIptal IptalTip);
    // Undoes the waybills merged into this invoice (kept or, with Parcali, partial ones): back as standalone
    // waybills with IrsaliyeKalsin, else deleted with their papers and due rows. Errors reach the caller.
    void IrsaliyeleriGeriAl(TFaturaDocNumber* DN, bool IrsaliyeKalsin, bool Parcali);
    // Moves the quantity of Kalem from its waybill row (of kind IrsAltFat) into this invoice's partial waybill
    // (Sakla), or back. Statements run on Q; with InTransaction in a transaction of its own.
    bool IrsaliyeKalemSaklaGeriAl(TFaturaDocNumber* DN, TGnlKalem& Kalem, bool InTransaction, bool Sakla,
                                  TAltFat IrsAltFat, data::TXQuery& Q);
    // The waybills combined into this sales invoice become sales waybills again.
    void BirIrsaliyeleriGeriAl(data::TXQuery& Q);
    // The shipment rows carried by this document's waybill lose their invoiced flag.
    void SevkIrsFlagSifirla(data::TXQuery& Q);
    // Gives the saved document a new number (Islemtipi 0) or customer (1) and carries it into its rows,
    // postings, kept waybills and, for orders, shipments, work orders and planning rows. Failures raise, with the
    // header put back and the transaction (this run's own with StartTransac) rolled back.
    bool KodNumaraDegistir(TFaturaDocNumber* DN, std::uint8_t Islemtipi, TGnlFatNo& FatNo, QString& Carikod,
                           const QString& BagliCariKod, bool BagliCarikodDegissin, bool TeslimCariDegismesin,
                           bool EkalanDegissin, bool StartTransac);

private:
    std::unique_ptr<TGnlKalemler> FGnlKalemler;
    std::unique_ptr<data::TXQuery> FQuery;
    std::unique_ptr<data::TZQKCall> FZQKCall;
    TAltFat FAltFat = TAltFat::afSFat;
    THataForm* FHata = nullptr;
    bool FTemporary = false;
    // The serial records, the collections and the assortment helper are types of later steps of the engine;
    // shared pointers carry their deleters, so that the document frees them without knowing them.
    std::unique_ptr<std::vector<std::shared_ptr<TSeriKayit>>> FSeriListe;
    std::unique_ptr<QStringList> FCariIncKeyList;

public:
    bool EkrGoster = false;

private:
    std::unique_ptr<data::TXQuery> FQuery2;
    std::unique_ptr<data::TXQuery> FQuery3;
    std::unique_ptr<data::TXQuery> FQuery4;
    TNakliyeYapi FNakliyeDeger;
    std::shared_ptr<TKKObject> FKKObject;
    double FMusteriRisk = 0;
    bool FDinamikBelgeToplam = false;
    std::shared_ptr<TAsortiHelperClass> FAsortiHelper;
    std::int32_t FMuhFisAyKod = 0;
    QString FMuhFisNo;
    bool FCanPrintMuhFis = false;

public:
    TFlagler Flagler;
    TKosulFlag KosulFlag;
    TUstBilgiler EskiUst;
    // The picture of the stored header as this object last read or wrote it; a cancellation compares it with
    // the one stored now, so that it never removes a document saved again under the same key.
    QString LoadedHeaderSnapshot;
    // The record keys of the line rows (both sides of a depot transfer) as this object last read or saved them.
    std::vector<std::int32_t> StoredLineKeys;
    TUstBilgiler Ust;
    PARAM Prm;
    TGnlFatEk Ek;

private:
    std::int32_t FSube_Kodu = 0;

public:
    std::unique_ptr<QStringList> EskiIrsListe;
    std::unique_ptr<QStringList> YeniIrsListe;
    TGnlFatNo BasimSonNumara;
    TGnlFatNo FYeniIrsNo;
    bool DovizTutarSifirla = false;
    bool CarideBolunsun = false;
    bool EFaturaVar = false;
    bool Hediye = false;
    std::unique_ptr<core::TRecordTree> VadeTop;
    TVadeProje VadeProje;
    TKdvOzelRec KdvOzel;
    std::int32_t SonHataKodu = 0;
    bool Sonnoyazma = false;
    bool VadeDegistirilmis = false;
    core::TQJDVal QJDVal{};
    core::TQJDOndalikTipi QJDOndalikTipi = core::TQJDOndalikTipi::notTamGoster;
    std::unique_ptr<core::TRecordTree> KdvTop;
    bool KKYeniBelgeMi = false;
    bool TahsilatBasim = false;
    std::unique_ptr<core::TRecordTree> TevkifatTop;
    std::unique_ptr<core::TRecordTree> TevkifatKdvTop;
    std::unique_ptr<data::TXQuery> TevkifatQ;
    TTevkifatDetay TevkifatDetay;
    TTevkifatKdvDetay TevkifatKDVDetay;
    std::int32_t fFatnoLinkedEfatnoId = 0;
    bool FKayitliNoOtomatikGuncellensin = false;
    TEIrsEkBilgiler EIrsEkBilgiler;
};

} // namespace documents
