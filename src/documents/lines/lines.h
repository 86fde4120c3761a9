// The lines of a document: one line record per stock, order, offer or proforma line, and the collection that
// keeps the current lines beside a backup copy, with adding, deleting, sorting, comparing and the line sums.
#pragma once

#include "core/number_kinds.h"
#include "platform/date_time.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace core {
class TBinaryTree;
}
namespace data {
class TXQuery;
}

namespace documents {

class TGnlFat;
class THataForm;

// Whether a line's first discount is a rate or an amount.
enum class TIskTipi : std::uint8_t { itOran, itTutar };

// The flags of a line; bit n of the set is the flag of ordinal n.
enum class TKalemFlg : std::uint8_t {
    kfSil,
    kfOkunuyor,
    kfSirali,
    kfReceteden,
    kfAktar,
    kfGuncelle,
    kfWebInsert,
    kfWebDelete,
    kfYeniKalem,
    kfKopyalama
};
using TKalemFlag = std::uint16_t;
constexpr TKalemFlag KalemFlagOf(TKalemFlg flag)
{
    return static_cast<TKalemFlag>(1u << static_cast<unsigned>(flag));
}
constexpr bool KalemFlagVar(TKalemFlag set, TKalemFlg flag)
{
    return (set & KalemFlagOf(flag)) != 0;
}

// The sort keys of the lines.
enum class TSiralamaTipi : std::uint8_t {
    stStokKodu,
    stUreticiKodu,
    stGrupKodu,
    stKod1,
    stKod2,
    stSatIsk,
    stStraAcik,
    stKdV,
    stDepoKodu,
    stSiraNo,
    stParametre,
    stTestar,
    stDepoStokAdi,
    stKullS1,
    stKosulKodu,
    stIskMuaf,
    stKodTesTar,
    stEkalan,
    stManuelSirala
};

// General discount rates spread onto a line.
using TKalemGenIskOran = std::array<double, 3>;

// The description row of a line (SSATIRAC). Texts hold at most the characters the comments give.
struct TGnlKalemSatirAck {
    std::array<QString, 10> Aciklamalar; // 35 each
    std::array<QString, 4> S_YEDEK;      // S_YEDEK1 .. S_YEDEK4, 8 each
    std::array<double, 4> F_YEDEK{};     // F_YEDEK5 .. F_YEDEK8
    double I_YEDEK9 = 0;
    std::int32_t I_YEDEK10 = 0;
    std::int32_t G_YEDEK11 = 0;
};

// The export and customs detail of a line (KALEMDETAY) with its inward-processing permit numbers.
constexpr int DiibNoAdedi = 20;
struct TGnlKalemDetay {
    std::int16_t TABLOTIPI = 0;
    std::int32_t INCKEYNO = 0;
    std::int32_t REFINCKEYNO = 0;
    QString STHAR_STISIM; // 255
    QString STHAR_GTIP;   // 20
    QString DIIBNO;       // 20
    // The permit numbers of KALEMDETAYDIIBNO: the first DiibNoAdedi in the array, all of them in the list.
    std::vector<QString> DiibNoArr;
    QStringList DiibNoList;
    double STHAR_DOVNF = 0;
    double STHAR_TEVKIFAT = 0;
    double STHAR_FOB = 0;
    double STHAR_CIF = 0;
    double STHAR_HESFIYAT1 = 0;
    double STHAR_HESFIYAT2 = 0;
    double BRUTKG = 0;
    double NETKG = 0;
    QString EKBILGI1; // 4000
    QString EKBILGI2; // 4000
    QChar C_YEDEK1;
    QChar C_YEDEK3;
    QChar C_YEDEK2;
    QChar C_YEDEK4;
    std::uint16_t B_YEDEK1 = 0;
    std::uint16_t B_YEDEK2 = 0;
    std::array<QString, 4> S_YEDEK; // S_YEDEK1 .. S_YEDEK4, 255 each
    std::array<std::int32_t, 4> I_YEDEK{};
    std::array<double, 6> F_YEDEK{};
    std::array<platform::TDateTime, 4> D_YEDEK{};
    QString MENSEI; // 4
    double GUMRUKVERGIORAN = 0;
    QString REJIMKODU; // 15
    QString FIYATKODU; // 30
};

// One document line. Texts hold at most the characters the comments give (the stored columns' widths).
struct TGnlKalem {
    QString STra_KOD;      // 35
    QString STra_FATIRSNO; // 15
    double STra_GCMIK = 0;
    double STra_GCMIK2 = 0;
    double CEVRIM = 0;
    platform::TDateTime STra_TAR;
    double STra_NF = 0;
    double STra_BF = 0;
    double STra_IAF = 0;
    double STra_KDV = 0;
    double STra_SatIsk = 0;
    double STra_SatIsk2 = 0;
    double STra_MALFISK = 0;
    QChar STra_HTUR;
    std::int32_t STra_DOVTIP = 0;
    std::uint8_t PROMASYON_KODU = 0;
    double STra_DOVFIAT = 0;
    std::int16_t STra_ODEGUN = 0;
    QChar STra_KOD1;
    QChar STra_KOD2;
    QString STra_SIPNUM; // 15
    QChar STra_SIP_TURU;
    QString Plasiyer_Kodu; // 8
    QChar Ekalanneden;
    QString Ekalan;  // 200
    QString Ekalan1; // 100
    double Stra_Otv = 0;
    std::uint8_t Redneden = 0;
    std::int32_t Sira = 0;
    std::int32_t STra_SIPKONT = 0;
    QString Ambarkabulno; // 15
    std::uint8_t Firmadovtip = 0;
    double Firmadovtut = 0;
    double Firmadovmal = 0;
    QChar Update_kodu;
    QString Irsaliyeno; // 15
    platform::TDateTime Irsaliyetar;
    QString Stra_KosulK; // 8
    std::uint16_t Ecza_fat_tip = 0;
    platform::TDateTime STra_testar;
    std::uint8_t Olcubr = 0;
    platform::TDateTime Vadetar;
    QString Listeno; // 8
    std::int32_t BaglantiNo = 0;
    // Conversion factors of units 2..5, at their own indexes.
    std::array<double, 6> BrCevrim{};
    double Yed_Bf = 0;
    QChar STra_BGTIP;
    QString MuhasebeKodu; // 35
    QString ReferansKodu; // 15
    QChar C_Yedek6;
    QString ProjeKodu; // 15
    QChar STra_FTIRSIP;
    QString STra_CARI_KOD; // 15
    QChar STra_GC;
    std::int16_t DEPO_KODU = 0;
    std::int16_t Gir_Depo_Kodu = 0;
    QString STra_ACIK; // 35
    QChar Stra_OnayTipi;
    std::int32_t Stra_OnayNum = 0;
    std::int16_t Stra_SubeKodu = 0;
    std::int16_t Stok_IsletmeKod = 0;
    std::int16_t Stok_SubeKod = 0;
    std::int16_t Stra_Exporttype = 0;
    std::int32_t IncKeyNo = 0;
    std::int32_t IncKeyNo2 = 0;
    double TesMik = 0;
    double TesMFMik = 0;
    QString MALADI;                  // 200
    QString SATREF_KOD;              // 15
    std::array<QString, 5> STOK_KOD; // 8 each: stock codes 1..5
    QString STOK_GRKOD;              // 8
    QString STOK_FIYATKODU;          // 8
    float ST_BRAGIR = 0;
    std::int32_t STMUHDKOD = 0;
    double SONGIRBFIAT = 0;
    float ST_NAKT = 0;
    // Unit names 1..5, at their own indexes.
    std::array<QString, 6> OBR; // 2 each
    std::int16_t SabitDepKod = 0;
    std::int32_t DOVTIP = 0;
    std::uint8_t DOVIZ_TURU = 0;
    // List prices 1..4, currency purchase, currency sales and currency cost price, at indexes 1..7.
    std::array<double, 8> Fiyatlar{};
    QChar Kilit;
    double SatisKDVOran = 0;
    double AlisKDVOran = 0;
    TIskTipi Isk_Flag = TIskTipi::itOran;
    double BolgFarr = 0;
    std::uint8_t SipTesKont = 0;
    TKalemFlag KalemFlag = 0;
    QChar Mamulmu;
    QChar SeriTakibi;
    double Stra_Exportmik = 0;
    double STra_SatIsk3 = 0;
    platform::TDateTime Stra_KosTar;
    platform::TDateTime Stra_FiyatTar;
    QString S_Yedek2; // 8
    QString S_Yedek1; // 15
    double Kul_Mik = 0;
    std::uint8_t Fiat_birimi = 0;
    QString Satici_Kodu; // 15
    // Kinds of the six line discounts, at indexes 1..6.
    std::array<std::int32_t, 7> Sat_IskTipleri{};
    std::int32_t Koli_Inc = 0;
    bool KoliStok = false;
    QChar Tur;
    platform::TDateTime Stra_FiiliTar;
    std::int32_t BirimPuan = 0;
    double PuanDeger = 0;
    TKalemGenIskOran KalemGenIskOran{};
    std::int32_t OtvFlag = 0;
    // A negative value is a rate.
    double Otvtut = 0;
    double STra_SatIsk4 = 0;
    double STra_SatIsk5 = 0;
    double STra_SatIsk6 = 0;
    QString Kull1S; // 25
    double KKMalF = 0;
    std::uint8_t Stra_FiyatBirimi = 0;
    // In a backup copy: the current line it was copied from.
    TGnlKalem* GercekKalem = nullptr;
    std::int32_t Stra_IrsKont = 0;
    QChar SatisKilit;
    double Payda_1 = 0;
    QChar SaticiSipKilit;
    QChar MusteriSipKilit;
    QChar SatinAlmaKilit;
    QChar AlisTalTekKilit;
    QChar SatisTalTekKilit;
    QChar YapKodKilit;
    QChar YapKodSatSipKilit;
    QChar YapKodMusSipKilit;
    QChar YapKodSatinAlmaKilit;
    QChar YapKodSatisKilit;
    QString Yapkod; // 15
    QChar Yapilandir;
    bool SigaraStok = false;
    double KartonBF = 0;
    // '1' discount-exempt, '0' not.
    QChar IskontoMuaf;
    double ToplamIsk = 0;
    QString YapAcik; // 50
    double HoldingTax = 0;
    QString TDKod2;
    double Stra_OTVFiyat = 0;
    QChar KodTuru;
    double Eczaci_Kari = 0;
    QString Sonraki_Kod; // 35
    TGnlKalemSatirAck KalemSatirAc;
    QString GidecekDepoIsim; // 20
    QString AsortiKod;       // 100
    TGnlKalemDetay KalemDetay;
    double ToplamMalFIsk = 0;
};
using PGnlKalem = TGnlKalem*;

// A list of lines; the collection owns the records its lists hold.
using TKalemListesi = std::vector<PGnlKalem>;

using TKalemSilProc = std::function<void(int Index, PGnlKalem GnlKalem)>;
using TKalemIlerleProc = std::function<void(int Index, int Step)>;
using TKalemEkleDuzeltEditEnterProc = std::function<void(void* Sender)>;
using TKalemEkleDuzeltProc = std::function<void(PGnlKalem GnlKalem, data::TXQuery* Q, bool Yeni)>;

class TGnlKalemler {
public:
    // QJDValPtr: the document's decimal counts, never owned. STQuery: the stock-card query, made here when null.
    TGnlKalemler(const core::TQJDVal* QJDValPtr, THataForm* HataForm, data::TXQuery* STQuery, TGnlFat* PFatObj);
    ~TGnlKalemler();
    TGnlKalemler(const TGnlKalemler&) = delete;
    TGnlKalemler& operator=(const TGnlKalemler&) = delete;

    // Copies of the source's current and backup lines, each list replaced only when the source's is not empty.
    void Assign(const TGnlKalemler* Source);

    int KalemAdedi() const { return static_cast<int>(FKalemListesi.size()); }
    TKalemListesi& KlmList() { return FKalemListesi; }
    TKalemListesi& YedKlmList() { return FYedekKalemListesi; }
    // Null, or ignored, for an index outside the list.
    PGnlKalem GetKalem(int Index) const;
    void SetKalem(int Index, PGnlKalem GnlKalem);
    PGnlKalem GetYedekKalem(int Index) const;
    void SetYedekKalem(int Index, PGnlKalem GnlKalem);
    PGnlKalem IlkKalem() const;
    PGnlKalem SonKalem() const;
    int KalemIndex(const TGnlKalem* GnlKalem) const;
    static std::int32_t KalemInckeyno(const TGnlKalem& GnlKalem) { return GnlKalem.IncKeyNo; }

    void KalemBackUp();
    void KalemReStore();
    // Frees every line of both lists.
    void KalemleriSil();
    // Deletes, from the last line to the first, each line that carries the flag.
    void KalemleriSil(TKalemFlg KalemFlag);
    // Sets or clears the flags on one line of the given list, or on all its lines for Index -1.
    static void KalemFlagAta(int Index, TKalemListesi& KalemListesi, TKalemFlag KalemFlag, bool Ekle);

    bool KalemEkleDuzelt(PGnlKalem GnlKalem, data::TXQuery* Q, bool Yeni);
    bool KalemSil(int Index);
    void KalemleriSirala(TSiralamaTipi Tipi, TKalemListesi& KalemListesi, QChar Turu, bool YeniSipMi,
                         bool SiraNoDuzenle);
    bool KalemlerEsitmi(const TGnlKalem& GnlKalem1, const TGnlKalem& GnlKalem2, bool IkinciKayitMi) const;
    static bool KalemlerEsitmiKumule(const TGnlKalem& GnlKalem1, const TGnlKalem& GnlKalem2,
                                     const core::TQJDVal& QJDVal);

    static double GCMFMik(const TGnlKalem& GnlKalem);
    static double HesMik(const TGnlKalem& GnlKalem);
    static double KalemTutar(const TGnlKalem& GnlKalem, std::uint8_t Ondalik);
    double KalemTutar(const TGnlKalem& GnlKalem) const;
    static double KalemDovTutar(const TGnlKalem& GnlKalem, std::uint8_t Ondalik);
    double KalemNetTutar(const TGnlKalem& GnlKalem) const;
    double KalemCevrim(QChar HangiMiktar, int Index) const;
    static double KlmCvr(std::uint8_t OlcuBr, const TGnlKalem& GnlKalem);
    static bool GetKalemOtvOran(const TGnlKalem& GnlKalem);
    double GetkalemOtvTutar(const TGnlKalem& GnlKalem) const;

    double ToplamTutar(bool IskMuafHaric) const;
    double ToplamDovTutar(bool IskMuafHaric) const;
    double ToplamMiktar(QChar HangiMiktar, bool Agirlik) const;
    double OrtVadeGun() const;
    // The number of whole sets on an assortment line: the configuration's quantity on the document (the line's
    // own when none is saved) by the quantity of its main feature's value in one set; 1 when the stock has no
    // such feature or the set no such value. A set quantity of 0 raises.
    double AsortiSetMik(const TGnlKalem* GnlKalem) const;

    void NumaraListesi(QStringList& Strings, bool IrsMi, QStringList* Tarihler) const;
    void TalepNumaraListesi(QStringList& Strings) const;
    bool IsemriVarmi(const TGnlKalem& GnlKalem, QString& IsemriNo) const;

    // The movement (with SipMi the order line) of key IncKeyNo in the session's scope; false without one.
    bool KalemBilgi(data::TXQuery& Q, bool SipMi, std::int32_t IncKeyNo, TGnlKalem& Kalem) const;
    // The same for an offer or request line.
    bool TalepKalemBilgi(data::TXQuery& Q, std::int32_t IncKeyNo, TGnlKalem& Kalem) const;
    // Fills the line from the card of StokKod: the side's prices (HangiFiat 1..4), units, VAT and locks; with
    // Kontrol a locked card is refused with a warning and the price is set. SabitQuery: a positioned card row of
    // the caller, or null; xqTemp: a scratch query for the parcel lookup. False without a card or a line.
    bool KalemBulVeGetir(const QString& StokKod, bool Satis, std::uint8_t HangiFiat, bool Kontrol, PGnlKalem GnlKalem,
                         bool Hediye, data::TXQuery* xqTemp, data::TXQuery* SabitQuery);

    core::TBinaryTree& IrsNoTarihler() { return *FIrsNoTarihler; }
    data::TXQuery* StQuery() const { return FStQuery; }

    TKalemSilProc OnKalemSil;
    TKalemIlerleProc OnKalemIlerle;
    TKalemEkleDuzeltEditEnterProc OnKalemEkleDuzeltEditEnter;
    TKalemEkleDuzeltProc OnKalemEkleDuzelt;

private:
    std::uint8_t Decimals(core::TQJDType kind) const;
    static void CopyList(const TKalemListesi& Source, TKalemListesi& Target);
    static void FreeList(TKalemListesi& List);
    void Warn(const QString& Text) const;
    void Inform(const QString& Text) const;

    const core::TQJDVal* FQJDVal;
    data::TXQuery* FStQuery;
    TKalemListesi FKalemListesi;
    TKalemListesi FYedekKalemListesi;
    THataForm* FHataForm;
    std::unique_ptr<data::TXQuery> FStQueryOwned;
    std::unique_ptr<core::TBinaryTree> FIrsNoTarihler;
    TGnlFat* FFatObj;
    std::unique_ptr<data::TXQuery> FTmpQ;
};

} // namespace documents
