// Sales conditions: the master, general and additional conditions of a document, the rules that combine an
// additional condition's values with the main one's, and the per-process cache of the condition-policy script.
#pragma once

#include "platform/date_time.h"
#include "platform/exceptions.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace data {
class TXQuery;
}

namespace documents {

class TGnlFat;
struct TGnlKalem;
struct PARAM;
struct TCariMas;
struct TUstBilgiler;

// Line discount rates in percent, slots 1 to 6 at indices 0 to 5.
using TIskontolar = std::array<double, 6>;
// General discount rates, slots 1 to 3 at indices 0 to 2.
using TGenelIskontolar = std::array<double, 3>;

// Which information an additional condition supplies.
enum class THangiBilgiler : std::uint8_t { hbGenel, hbDetay, hbHepsi };
// How an additional condition's value combines with the value so far (see IlaveUygula).
enum class TIlaveSekli : std::uint8_t {
    isSifirDahil,
    isSifirHaric,
    isEksiSifirla,
    isNormalTopla,
    isAnaKosulBaskin,
    isEkKosulBaskin
};
// How two discount rates on the same slot add up: cascaded, or by the combination rule.
enum class TIskToplamSekli : std::uint8_t { tsKademeli, tsNormal };

struct TRangeIskonto {
    bool Varmi = false;
    QChar MiktarmiTutarmi; // 'M' by quantity, otherwise by amount
    std::array<double, 3> Degerler{};
    TIskontolar Iskler{};
    std::uint8_t HangiIsk = 0; // the discount slot 1 to 6 that the tier's rate goes into
};

struct TMalFazlasi {
    QString StokKod;
    std::array<double, 2> Miktarlar{};
    std::array<double, 2> Fazlalar{};
};

struct TKosulMas {
    QString Kod;
    QString Aciklama;
    bool UrunKisitla = false;
    bool EkKosulUsteYaz = false;
    bool EkKosulTopla = false;
    QChar IskMiFaizMi; // 'E': the due-date term is a discount, otherwise interest
    bool FiyattanDusulsun = false;
    std::uint8_t PesinGenelIsk = 0;
    std::uint8_t PesinSatirIsk = 0;
    bool VadeBazindaListeFiyat = false;
    bool VadelereBolunsun = false;
    bool KDVAyriKayit = false;
    bool DovFiyatCevrilsin = false;
    bool SipFiyatGuncellensin = false;
    std::uint8_t KosulRaporKodu = 0;
    bool FiyatlarNetlestirilsin = false;
    bool KosDegFiyatKabulEt = false;
    bool IrsFiyatGuncellensin = false;
    bool CirodaKullan = false;
    double CiroMaxIskOran = 0;
    QString KosulTipiKodu;
    QString KosulTipiAcik;
    std::int16_t KosulOnceligi = 0;
    bool KosulPolitikaKullan = false;
    bool KosulPolitikaEkKosulBaglanmasin = false;
};

struct TVadeDetay {
    std::int16_t Gun = 0;
    std::uint8_t ListeFiyat = 0;
};

struct TKosulGenel {
    QString Kod;
    QString Aciklama;
    platform::TDateTime BasTarih;
    platform::TDateTime BitTarih;
    platform::TDateTime FiyatTarih;
    platform::TDateTime KosulTarih;
    TGenelIskontolar IskOran{};
    std::uint8_t ListeFiyat = 0;
    std::int16_t VadeGunu = 0;
    double PesinIskOran = 0;
    double GecikmeKatSayisi = 0; // per 30 days
    std::array<TVadeDetay, 4> VadeDetay{};
    std::array<std::int32_t, 3> GenelIskTipleri{};
    std::array<std::int32_t, 6> SatirIskTipleri{};
    TRangeIskonto GenelRangeIskonto;
    TRangeIskonto EkKosulRangeIskonto;
    TIlaveSekli IlaveSekli = TIlaveSekli::isSifirDahil;
    TIskToplamSekli IskToplamSekli = TIskToplamSekli::tsKademeli;
    platform::TDateTime SabitVadeTar;
    double FaizOrani = 0;
    std::int32_t RisksizIcinVade = 0;
    QString OdeKod;
};

struct TKosulDetay {
    QString Kod;
    platform::TDateTime BasTarih;
    platform::TDateTime BitTarih;
    QString StokKodu;
    QString RaporKodu;
    std::int32_t Vade = 0;
    bool Tutarmi = false; // the first rate is an amount, not a percentage
    TIskontolar IskOranlari{};
    platform::TDateTime FiyatTarihi;
    std::uint8_t ListeFiyat = 0;
    TMalFazlasi MalFazlasi;
    TRangeIskonto DetayRangeIskonto;
    TRangeIskonto EkKosulDetayRangeIskonto;
    std::int32_t KalemDovTip = 0;
    double KalemBrutFiyat = 0;
    double KalemMFBrutFiyat = 0;
    TIlaveSekli IlaveSekli = TIlaveSekli::isSifirDahil;
    TIskToplamSekli IskToplamSekli = TIskToplamSekli::tsKademeli;
    platform::TDateTime SabitVadeTar;
    bool CMHesapDahil = false;
    bool CiroIskDahil = false;
    double PesinIskOran = 0;
    double GecikmeKatSayisi = 0;
    QString vadekodu;
    std::uint8_t VADEHANGIISK = 0;
    std::int16_t VADEISKONTOTIPI = 0;
    std::int32_t OlcuBr = 0;
    QString MalFIskIliski;
    bool MalFiskGrupMu = false;
    QString StokIliski;
    std::uint8_t FireHangiIsk = 0;
    std::int16_t FireIskontoTipi = 0;
    QString FIYATGRUBU;
    std::array<double, 3> MiktarAraligi{};
    QString IslemTipi;
    QString BaskinKosul;
    double IncKeyNo = 0;
    QString IskontoStokIliski;
    QChar MalFiskTutMik;
};

// One additional condition that applies to the document.
struct TIlaveSartlar {
    std::uint8_t KodTuru = 0; // 1 to 13: the kind of key the condition hangs on
    QString Kod;
    platform::TDateTime BasTarih;
    platform::TDateTime BitTarih;
    QString Aciklama;
    QString KosulKodu;
    THangiBilgiler HangiBilgiler = THangiBilgiler::hbGenel;
    TIlaveSekli IlaveSekli = TIlaveSekli::isSifirDahil;
    TIskToplamSekli IskToplamSekli = TIskToplamSekli::tsKademeli;
    std::int16_t KosulOncelik = 0;
    TIlaveSekli UstIlaveSekli = TIlaveSekli::isSifirDahil;
};

// The condition engine's own error.
class KosulException : public platform::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("KosulException"); }
};

// The combination rule: O the value so far, N the additional condition's value.
double IlaveUygula(TIlaveSekli Sekil, double O, double N);

// The master condition reader.
class TKMas {
public:
    explicit TKMas(data::TXQuery& Query) : FQuery(Query) {}
    // The master of the code; raises when there is none.
    TKosulMas Get(const QString& Kod);
    static TKosulMas NullKosulMas(const PARAM& FaturaParam);

private:
    data::TXQuery& FQuery;
};

// The general condition reader.
class TKGenel {
public:
    explicit TKGenel(data::TXQuery& Query) : FQuery(Query) {}
    // The newest general of the code valid on the date; raises when there is none or it is closed.
    TKosulGenel Get(const QString& Kod, platform::TDateTime Tarih);
    TKosulGenel NullKosulGenel() const;
    static TKosulGenel Process(const TKosulGenel& OldGenel, const TKosulGenel& NewGenel, TIlaveSekli IlaveSekli);
    void SetListeFiyat(std::uint8_t ListeFiyat) { FListeFiyat = ListeFiyat; }

private:
    data::TXQuery& FQuery;
    std::uint8_t FListeFiyat = 0;
};

// The condition detail reader.
class TKDetay {
public:
    // Iliski runs the tests of the stock-condition relation table while Query stays on its rows.
    TKDetay(data::TXQuery& Query, data::TXQuery& Iliski) : FQuery(Query), FIliski(Iliski) {}
    // The detail of code Kod valid on Tarih (any date when it is not set): with ShareQueryData the current row
    // of the engine's query, otherwise the first open row of its own statement that meets WhereSt (for an
    // additional detail, EkKosulmu, the first whose relation text the line's item meets). Raises when there is
    // no row or it is closed. MalFazlasiMi reads no rates, operation type or range discount.
    TKosulDetay Get(const QString& Kod, platform::TDateTime Tarih, bool ShareQueryData, const QString& WhereSt,
                    const TGnlKalem* Kalem, bool MalFazlasiMi, bool EkKosulmu);
    // The detail of the current row of Q, which holds rows of the detail table.
    TKosulDetay Satir(const data::TXQuery& Q, const TGnlKalem* Kalem, bool MalFazlasiMi) const;
    // Merges an additional condition's detail into the detail so far by the entry's rules; the entry keeps the
    // combination rule used.
    static TKosulDetay Process(const TKosulDetay& OldDetay, const TKosulDetay& NewDetay, TIlaveSartlar& Ilave);
    // The cascade of two rates: Oran1 + Oran2 - Oran1 * Oran2 / 100.
    static double IskKademele(double Oran1, double Oran2);
    TKosulDetay NullKosulDetay() const;
    void SetListeFiyat(std::uint8_t ListeFiyat) { FListeFiyat = ListeFiyat; }
    // Whether the item meets a row's relation text in STSABITKOSILISKI; with Zorunlu the item must stand in the
    // table even when the text is empty.
    bool IliskiTutar(const QString& StokKodu, const QString& StokIliski, bool Zorunlu);

private:
    data::TXQuery& FQuery;
    data::TXQuery& FIliski;
    std::uint8_t FListeFiyat = 0;
};

class TKosul;
struct TDetaySatirlari;

// The additional-condition reader.
class TKIlave {
public:
    TKIlave(TKosul& RefKosul, data::TXQuery& Query) : FRefKosul(RefKosul), FQuery(Query) {}
    // Adds the additional conditions that apply to the header on the date; false when a row holds a value it
    // does not know (the entries read so far stay).
    bool IlaveleriSakla(std::vector<TIlaveSartlar>& Liste, platform::TDateTime Tarih, const TCariMas& Cari,
                        const TKosulMas& KosulMas, const TUstBilgiler& FatU);

private:
    TKosul& FRefKosul;
    data::TXQuery& FQuery;
};

// The sales-condition engine of one document.
class TKosul {
public:
    explicit TKosul(TGnlFat* RefGnlFat);
    ~TKosul();
    TKosul(const TKosul&) = delete;
    TKosul& operator=(const TKosul&) = delete;

    // Prepares the engine for the document and its master condition code.
    bool Hazirla(const QString& AnaKod, TGnlFat& FFatura);
    // The default list price number of the general and detail readers.
    void SetListeFiyat(std::uint8_t ListeFiyat);
    const TIlaveSartlar& GetIlave(int Index) const;
    // The document's general discounts (slots 1 to 3): the general's and the additional conditions' range
    // discounts, and the general's rates, with a cash discount by the lines' average due days when the master
    // takes the due-date term as a discount.
    TIskontolar GenelIskontolariVer(const TGnlFat& FFatura) const;
    // With UstKalem whether the general condition of the code valid on the date is closed; otherwise whether
    // its first open detail is. Any error gives false.
    bool GenelKontrol(bool UstKalem, const QString& KosKod, platform::TDateTime Tarih);
    // Whether turnover discounts apply to a document of these parameters.
    bool CiroUygulamasiVar(const PARAM& FatPrm) const;
    // Whether a line's first extra field names the free goods of the turnover bonus.
    static bool CirodaMalFazlasiVarMi(const QString& EkAlan1);
    // The customer's turnover since the general condition's start, as the company's function CIROISKONTOBUL
    // measures it for the line; 0 where turnover discounts do not apply. Database errors reach the caller.
    double GetCiroTopIsk(const TGnlKalem& Kalem, const TGnlFat& GnlF);
    // The free goods, or with CIROTUTARISK the unit discount, that the turnover leaves open for the line.
    double GetCiroMalFIsk(const TGnlKalem& Kalem, const TGnlFat& GnlF);
    int GetIlaveCount() const { return static_cast<int>(FEkListe.size()); }

    // The condition detail of a line (without a line: the detail of key KosIncKeyNo of KosulKodu) on the
    // condition date, merged with the document's additional details, priced on FiyatTarihi for VadeGun due
    // days, and chosen by the condition policy when the master uses it. Raises message 2436 when the master
    // restricts items and no detail fits, and KosulException when the policy cannot run.
    TKosulDetay DetayVer(const TGnlKalem* Kalem, std::int16_t VadeGun, platform::TDateTime KosulTarihi,
                         platform::TDateTime FiyatTarihi, std::uint8_t NullListeFiyat, bool MalFazlasiMi,
                         const QString& KosulKodu, double KosIncKeyNo, bool Kosulguncelle);
    // The six discount rates of the line from the last detail given out, with its range discounts.
    TIskontolar IskontolariVer(const TGnlKalem* Kalem) const;
    // The rates of a detail for a line: its own rates, or its range tier, and the additional range tier.
    static TIskontolar DetayIskontolari(const TKosulDetay& D, const TGnlKalem* Kalem);
    const TKosulDetay& SonDetay() const { return *FKosulDetay; }
    const TKosulDetay& SatirKosulDetay() const { return *FSatirKosulDetay; }
    const TKosulMas& EkKosulMas() const { return *FEkKosulMas; }
    // The keys of the additional group details that reached a line.
    const QStringList& EkKosulIncKeyNoList() const { return FEkKosulIncKeyNoList; }
    // The header the engine was prepared for.
    const TUstBilgiler& FatUstBilgi() const { return *FatUst; }
    // Runs the condition-policy script over the candidates; it writes its choice into Sonuc.
    void PolitikaCalistir(const TGnlKalem* Kalem, TKosulDetay& Sonuc, std::vector<TKosulDetay>& Adaylar);

    const TKosulMas& KosulMas() const { return *FKosulMas; }
    const TKosulGenel& KosulGenel() const { return *FKosulGenel; }
    bool KosulTipSupport() const { return FKosulTipSupport; }
    const QString& KosulPolitikaVBCode() const { return FKosulPolitikaVBCode; }
    TGnlFat* RefGnlFat() const { return FRefGnlFat; }

private:
    void Reset();
    // The preconditions of the turnover discount for the line's document.
    bool CiroUygulanir(const TGnlKalem& Kalem, const TGnlFat& GnlF) const;
    void PolitikaYukle();
    // The pricing steps of a line's detail.
    void DetayFiyatla(TKosulDetay& D, const TGnlKalem& Kalem, std::int16_t VadeGun, platform::TDateTime FiyatTarihi);
    // The price of an item for a detail: the line's own item (Kalem's prices as fallback) or a free-goods item
    // (its card); DovTip gets the currency type.
    double DetayFiyati(const TKosulDetay& D, const TGnlKalem& Kalem, const QString& StokKodu, bool KalemStogu,
                       std::int32_t& DovTip);
    // Positions the cached details of Kod on KosulTarihi at the row a line takes in mode Mod; false when no
    // row fits (with Uygun whether the code had rows for the line at all).
    bool DetaySatiriBul(const QString& Kod, platform::TDateTime KosulTarihi, std::uint8_t Mod, const TGnlKalem& Kalem,
                        bool& Uygun);
    // The item filter of a line's condition details in report-code mode Mod, with the classification code.
    static QString KalemFiltresi(std::uint8_t Mod, const QString& StokKodu, const QString& Sinif);
    // The line's classification code for mode Mod; with KarttanOku from the item's card.
    QString SinifKodu(std::uint8_t Mod, const TGnlKalem& Kalem, bool KarttanOku);

    std::unique_ptr<data::TXQuery> FQuery;
    std::unique_ptr<data::TXQuery> FIliskiQuery;
    // The open details of one code on one condition date, read once for all lines of the document.
    std::unique_ptr<TDetaySatirlari> FDetaySatirlari;
    std::vector<TIlaveSartlar> FEkListe;
    std::unique_ptr<TKosulMas> FKosulMas;
    std::unique_ptr<TKosulMas> FEkKosulMas;
    std::unique_ptr<TKosulGenel> FKosulGenel;
    std::unique_ptr<TKosulDetay> FKosulDetay;
    std::unique_ptr<TKosulDetay> FSatirKosulDetay;
    TKMas FMaster;
    TKGenel FGenel;
    TKIlave FIlave;
    TKDetay FDetay;
    std::unique_ptr<PARAM> GnlPrm;
    bool Satismi = false;
    std::unique_ptr<TUstBilgiler> FatUst;
    bool FKosulTipSupport = false;
    QString FKosulPolitikaVBCode;
    TGnlFat* FRefGnlFat = nullptr;
    QStringList FEkKosulIncKeyNoList;
    std::uint8_t FListeFiyat = 0;
};

} // namespace documents
