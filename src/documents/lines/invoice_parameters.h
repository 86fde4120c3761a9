// The invoice parameters of a branch (PARAM): the record, its reading from the branch's parameter row and the
// cached parameter rows of other modules, and the default row of a branch that has none.
#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <cstdint>

namespace data {
class TXQuery;
}

namespace documents {

// One-character settings hold 'E' for yes and 'H' for no; a null character is a setting never read.
struct PARAM {
    QChar MAL_BAZI_ISKONTOSU;
    QChar MAL_FAZLASI_ISKONTOSU;
    QChar MAL_FAZLASI_KDVSI;
    QChar MALFAZKDVSIBRUTNET;
    QChar ISKONTO3;
    QString ISKONTO3_TANIM;
    QChar ISKONTO4;
    QString ISKONTO4_TANIM;
    QChar ISKONTO5;
    QString ISKONTO5_TANIM;
    QChar ISKONTO5_HESAPLANSI;
    QChar FAT_ALTM1_VARMI;
    QString FAT_ALTM1_TANIM;
    QChar FAT_ALTM1_HESAPLANSI;
    QChar FAT_ALTM2_VARMI;
    std::int32_t NAKLIYE_KDV_ORANI = 0;
    QString FAT_ALTM2_TANIM;
    QChar FAT_ALTM2_HESAPLANSI;
    double SIGORTA_FON_ORANI = 0;
    std::int32_t SIGORTA_FON_KDV_ORAN = 0;
    QChar EKSI_BAKIYE_GOSTERIM;
    QChar OZEL_KOD1;
    std::array<QChar, 8> OZEL_KOD1_SECIM{};
    QChar OZEL_KOD2;
    QChar ACIKLAMA;
    QChar FATURADA_SERI_VARMI;
    QChar TUTARDAN_BIRIM_FIATA;
    QChar MUSTERI_RISK_UYARISI;
    QChar AMBNO_TAKIBI;
    QChar CARIDE_BOLUNSUN;
    QChar DEP_SIPNO;
    QChar AMBARCIKISTAKODDEGIS;
    QChar FIAT_DEGISIM;
    QChar SIPHERTES;
    QChar ALISTAEK;
    QChar SATISTAEK;
    QChar BENZIN;
    QChar OZELKOD1_TABLODANMI;
    QChar KDVDEGIS;
    QChar SIPKN;
    QChar SABISKMALBAZ;
    std::int32_t KULLANICI_ADEDI = 0;
    QChar ONLINE;
    QChar URET_RECETE;
    QChar FARKLI_BIRIMDEN_GIRI;
    QChar DEP_TRANS_CARIYE;
    QChar MALIYET_TIPI;
    QChar IRS_ODEME_GUN_TAKIBI;
    std::int32_t ISK_MAL_KODU_OKUMAUZ = 0;
    QChar FAT_SIPARIS_TAKIBI;
    QChar FON_BRUT_NET;
    QChar SIRALAMA_TURU;
    QChar KDV_SORULSUN;
    QChar KDV_DH;
    QChar SON_KESILEN_FATURAMI;
    QChar EK_ALAN;
    QChar STOK_AYIR;
    QChar EXTRE;
    QChar EBAT_GIRILECEK;
    QChar ALIS_FIATI;
    QChar ALISLAR_BASILSIN;
    QChar LokalDepoOnay;
    QChar EBATLAR_KACA_BOLUNSU;
    QChar IKINCI_MIKTAR_GIRILS;
    QChar EBAT_TUTULSUN;
    QChar BFISK_ILK;
    QChar KOD2_ZORLANSIN;
    QChar ACIK_ZORLANSIN;
    QChar YUZDE_SORULSUN;
    QChar DESTEKLEME_FONU;
    QChar BRUT_GECSIN;
    QChar GECICI_KDV_SIFIRLAMA;
    QChar KOD2_SKOD;
    QChar IRS_CARI;
    QChar FON_SADECE_ALISTA;
    QChar ADET_ISKONTOSU;
    QChar BOLGF_HERSATIR;
    QChar BAZTSOR;
    QChar SATIR_BAZI_FIAT;
    QChar TRANSIT_IRS;
    QChar IRS_TARIHI_KALSIN;
    QChar KDV_AYRILSIN;
    QChar KDV_OZEL_KODU;
    QChar KDVDAHILONCEKDVDUSUL;
    QChar FARKLI_TESLIM_YERI;
    QChar FIAT_KONTROLU;
    std::uint8_t FIAT_ORANI_YUKSEK = 0;
    std::uint8_t FIAT_ORANI_DUSUK = 0;
    QChar SIPARISFIFO;
    QChar DOVIZ_TAKIP;
    QChar ASIPMAZ;
    QChar SSIPMAZ;
    QChar EKSIDE_CIKMA;
    std::uint8_t DOVIZ_TAKIP_HANGISI = 0;
    std::uint8_t KADEMELI = 0;
    QChar vade_gun;
    QChar STANDART_BASIM;
    QChar SIP_IRS_MUDAHALE_ETM;
    QChar SAT_FIATA_MUD_ETME;
    QChar kdv_vade_tar;
    QChar SATIR_ONLINE;
    QChar DEP_TRANS_ONAYLI;
    QChar satisfiat_dovfiat;
    QChar BARKODSYS;
    QChar YEDEKP;
    QChar TOPLU_DEPO;
    QChar DEPODA_ISKONTO;
    QChar SONRABAS;
    QChar BarkodDosyadanMi;
    QChar Fiyat_Listesi;
    QChar isk_vade_mudahale;
    QChar SipKurGuncelle;
    QChar LOKAL_MUH;
    QChar vade_tar;
    QChar stok_lokal_depo;
    QChar miktar_bir_gelsin;
    QChar satis_depo_kodu;
    QChar ITHMUHYAZMA;
    QChar KDVFARKLIKOD;
    QChar SIPONAY;
    QChar OZEL_NAKLIYE;
    QChar SIPTE_STOK_KONT;
    QChar SF_FIAT0;
    QChar IrsaliyeVadeDegis;
    QChar FACIK_KUL;
    QChar MIKKONT;
    QChar KDVEKLENSIN;
    QChar aF_FIAT0;
    std::array<QString, 16> Ek_Aciklamalar;
    QChar c_yedek1;
    std::int32_t hizmetdepo = 0;
    QChar c_yedek2;
    QChar c_yedek3;
    QChar c_yedek4;
    QChar c_yedek5;
    QChar c_yedek6;
    QChar C_Yedek7;
    QChar c_yedek8;
    QChar C_Yedek9;
    QChar SatSer;
    QChar RefSor;
    QString Refkod;
    QChar MuhRef;
    std::uint8_t MuhRefUz = 0;
    QChar AcikTekrar;
    std::uint8_t Yuvarlama = 0;
    QChar musteri_risk_borcalac;
    QChar CariEditSilme;
    QChar OzelKod2_Tablodanmi;
    QChar Kosul_Uygula;
    QChar Ambar_Acik_Kul;
    QChar MusSipSatSipOlus;
    QChar Kaplama;
    QChar Tl_Yuvarlansin;
    QChar SiparisVadeDegis;
    std::uint8_t MikOndHane = 0;
    QChar TekrarliStokKodu;
    double FazTesOran = 0;
    QChar AsgariAzami;
    QChar irsfatengelle;
    QString KdvCkodMaske;
    QString TecTerKdvKodu;
    QString BorcluKdvKodu;
    QChar IrsSaklansin;
    QChar BrutNetTakibi;
    QChar SeriDDepoda;
    QChar Otv_Sifirla;
    QChar Otv_Sifir_Kod2;
    QChar SiralamaSorulsun;
    std::int32_t TevkifatOraniPay = 0;
    std::int32_t TevkifatOraniPayda = 0;
    QChar MiktarNetlestirilsin;
    QChar Isk_Farkli_Hesap;
    QChar satirbazikosul;
    QChar BarkodluIslem;
    QChar KosulKoduFatseri;
    QChar SATIRBAZITESLIMCARI;
    QString Yurt_Disi_Gider;
    QString Yurt_ici_Gider;
    QChar OlcuBirimiTablodan;
    QChar OlcuBirimKodu;
    QChar FiyatbirimiSor;
    QChar bakiyekadargetir;
    std::uint8_t tutarondalik = 0;
    QChar OzelhesapKontrol;
    QChar IrsaliyeParcalama;
    QChar IRSKN;
    QChar Konsinye;
    QString TecTerOTVKodu;
    QString BorcluOTVKodu;
    QString KdvBorcKodu;
    QString kdvAlacakKodu;
    QChar Ihrexportmik;
    QChar kereste;
    QChar sipmaliyet;
    QChar irsmaliyet;
    QChar datmaliyet;
    QChar OzelFirmami;
    QChar kosuldegismesin;
    QChar dat_isemribaktakip;
    QChar FiyatlarListeden;
    QChar Altin;
    QChar CARIYE_ISK_YAZILSIN;
    QChar Otv_Ayrilsin;
    QChar OKOD1_ALMUHKODD;
    QChar ALIS_KODU_1;
    QChar ALIS_KODU_2;
    QChar ALIS_KODU_3;
    QChar ALIS_KODU_4;
    QChar ALIS_KODUN_DEGERI_1;
    QChar ALIS_KODUN_DEGERI_2;
    QChar ALIS_KODUN_DEGERI_3;
    QChar ALIS_KODUN_DEGERI_4;
    QChar KOSGRUPUYGULAMAYERI;
    QChar GRPKOSMALFBAG;
    QChar GRPKOSISKPOLITIKA;
    QChar DAT_TESAYRI;
    QChar KAPALIFATURACARI;
    QChar HIZLITAHSILAT;
    QChar SIPSATAKTOLUS;
    QChar TEKSATAKTOLUS;
    double FAT_ALT_LIMIT = 0;
    QString EFATBIRIMKOD;
    QChar EFATUYGULANSIN;
    bool EFATCOKLUBIRIMKOD = false;
    bool USTISEMRIKULLANIMI = false;
    bool MRP_REZERVASYON_SISTEMI = false;
    bool REZERVASYON_BAKIYE_TAKIP = false;
    bool TECTERKULLAN = false;
    std::int32_t UBLVERSION = 0;
    QString EARSIVBIRIMKOD;
    QChar EARSIVUYGULANSIN;
    bool EARSIVCOKLUBIRIMKOD = false;
    QChar OKCBILGI;
    bool EFATIHRACAT = false;
    QChar IHREXPORTREF;
    bool CHANGEPROFILEID = false;
    std::uint8_t EARSIVBELGEKONT = 0;
    std::int32_t EARSIVBELGEKONTSURE = 0;
    QString EARSIVPATH;
    QChar IHR_OTV_HESAPLA;
    QChar IHR_OTV_HESAP_KOD2;
    bool EIRSALIYE = false;
    bool ESLFATGOSTERME = false;
    bool ESLDEKGOSTERME = false;
    QChar FIYATOLCUBR;
    QChar ALISTANSATISBELGE;
    QChar IADETESMIK;
    bool ALIASSEC = false;
    bool HARICIFATSIL = false;
    QChar SIPKAPA;
    QChar TEV_KDV_KOD_DEGIS;
};

// Which side's parameter row FatuPrmEkle writes: kind 1 is the purchase row, any other kind the sales row.
constexpr int AlisPrmTipi = 1;

// The columns of later versions that a parameter table may lack: the reading query declares them as extra
// fields, and a missing one reads as its default.
inline const QString FatuPrmEkAlanlar = QStringLiteral(
    "FazTesOran;asgariazami;irsfatengelle;kdvckodmaske;TecTerKdvKodu;BorcluKdvKodu;IrsSaklansin;"
    "OTV_SIFIRLAMA;OTV_SIFIR_KOD2;SiralamaSorulsun;TevkifatOraniPay;TevkifatOraniPayda;"
    "MiktarNetlestirilsin;ISKFARKLIHESAP;SATIRBAZIKOSUL;BarkodluIslem;KosulKoduFatseri;"
    "SATIRBAZITESLIMCARI;OlcuBirimiTablodan;OlcuBirimKodu;FiyatbirimiSor;bakiyekadargetir;tutarondalik;"
    "Ozelhesapkontrol;Konsinye;TecTerOtvKodu;BorcluOtvKodu;KdvBorcKodu;KdvAlacakKodu;Ihrexportmik;"
    "Kereste;Sipmaliyet;Irsmaliyet;Datmaliyet;kosuldegismesin;CARIYE_ISK_YAZILSIN;Otv_Ayrilsin;"
    "KOSGRUPUYGULAMAYERI;GRPKOSMALFBAG;GRPKOSISKPOLITIKA;DAT_TESAYRI;FAT_ALT_LIMIT;TECTERKULLAN;OKCBILGI;"
    "IHREXPORTREF;IHR_OTV_HESAPLA;IHR_OTV_HESAP_KOD2;FIYATOLCUBR;ALISTANSATISBELGE;IADETESMIK;SIPKAPA;"
    "IrsaliyeParcalama;IrsKn;KAPALIFATURACARI;HIZLITAHSILAT;TEV_KDV_KOD_DEGIS");

// Fills Prm from the current row of Q (a branch's row of TBLSFATUPRM or TBLAFATUPRM joined to TBLPARAM, the
// optional columns declared as extra fields) and from the cached parameter rows. Without a row the row's fields
// keep the caller's values. Tip other than 0 and -1 also reads the nine purchase-code columns of TBLPARAM. A
// KADEMELI that is not a number raises the conversion error.
void FatuPrmOku(data::TXQuery& Q, PARAM& Prm, int Tip);

// Inserts the default parameter row of the session's branch on Q: the purchase row for Tip 1, else the sales
// row. Database errors propagate; the caller reopens its query afterwards.
void FatuPrmEkle(data::TXQuery& Q, int Tip);

} // namespace documents
