// Card and cash collections of a document or a cash slip: the collection rows of one integration key are turned
// into pending cash, customer, bank and accounting rows, which are then written in one pass inside the caller's
// transaction. An earlier posting of the key is undone first; a cancel removes every posting of the key.
#pragma once

#include "erp/integration_row.h"
#include "platform/date_time.h"
#include "platform/string_list.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace data {
class TXQuery;
class TZQKCall;
} // namespace data
namespace ledger {
class TBaseARProvider;
}

namespace documents {

// Where the collections come from.
enum TKaynakMdl : std::uint8_t { kmFatura = 0, kmKasa = 1 };

// The collection kind of a cash row; every other kind is the code of a card contract.
inline const QString NakitSozKodu = QStringLiteral("NAKİT");

// One collection row as TAHSILAT holds it.
struct TTahsilatSatiri {
    std::int32_t INCKEYNO = 0;
    QString SOZKODU;
    std::int32_t TAKSITSAY = 0;
    std::int32_t DOVTIP = 0;
    double DOVTUTAR = 0;
    double KUR = 0;
    double TUTAR = 0;
    QString KARTNO; // the card number in its stored, encrypted form
    std::int32_t KRTSOZMASINCKEYNO = 0;
    std::int32_t KRTSOZTRAINCKEYNO = 0;
    QString CRAPKOD1;
    QString CRAPKOD2;
    QString PROJE_KODU;
    QString PLASIYER_KODU;
    QString REFERANS_KODU;
    double CARIDOVTUTAR = 0;
    std::int32_t CARIDOVTIP = 0;
    QString ACIKLAMA;
    QString KASA_KOD; // empty: the input's cash box
};

using TTahsilatListesi = std::vector<TTahsilatSatiri>;

// The input of one run, filled by the caller before each operation.
struct TKrediObjInputRec {
    TKaynakMdl KaynakMdl = kmFatura;
    QString KsKodu;
    QString CKod;
    QString BelgeNo;
    platform::TDateTime BelgeTarih;
    QString Entegrefkey;
    bool EntegBulundu = false;
    // Decimals by number kind: [3] local amounts, [4] currency amounts.
    std::array<std::int16_t, 9> FQJDVal{};
    QString OnayTipi;
    std::int32_t OnayNum = 0;
    // Keys of the document's own customer debit rows, for the special-account closing.
    platform::TStringList CariIncKeyNoList;
    // The document's accounting provider, owned by the caller.
    ledger::TBaseARProvider* InputARP = nullptr;
    std::int32_t BaglantiNo = 0;
    QString GibBelgeNo;
    platform::TDateTime GibBelgeTarih;
    bool ZRaporu = false;
    QString ZRaporBelgeNo;
    bool OKCBelge = false;
    QString OKCBelgeTuru;
    bool IadeMi = false;
};

// The input record and the collection rows handed over by the caller.
class TSourceObj {
public:
    TKrediObjInputRec FInputRec;
    TTahsilatListesi FInputList;
    // Empties the record and the rows.
    void Yenile();
};

// A pending cash movement.
struct TKasaKaydi {
    QString KSMAS_KOD;
    platform::TDateTime TARIH;
    QString FISNO;
    QString IO; // "G" in, "C" out
    QString TIP;
    QString ACIKLAMA;
    double TUTAR = 0;
    QString CARI_MUH;
    QString KOD;
    double DOVIZTUT = 0;
    double KUR = 0;
    QString PLASIYER_KODU;
    std::int32_t KULL_ID = 0;
    QString KREDI_KART_NO;
    QString PROJE_KODU;
    std::int32_t KAYNAK = 0;
    QString ENTEGREFKEY;
    std::int32_t KRTSOZMASINCKEYNO = 0;
    std::int32_t TAKSIT = 0;
    QString GECERLI; // "E" valid, "H" cancelled
    QString REFKOD;
    bool Yazilacak = false; // only flagged rows are written
};

// A pending customer movement, as the movement procedure takes it.
struct TCariHareketKaydi {
    QString CariKod;
    platform::TDateTime Tarih;
    platform::TDateTime VadeTarihi;
    QString BelgeNo;
    QString Aciklama;
    QString Tip; // "A"
    double Borc = 0;
    double Alacak = 0;
    std::uint8_t DovizTipi = 0;
    double DovizTutar = 0;
    QString RaporKodu1;
    QString RaporKodu2;
    QString PlasiyerKodu;
    QString Entegrefkey;
    QString ProjeKodu;
    QString OnayTipi;
    std::int32_t OnayNum = 0;
    std::int32_t BaglantiNo = 0;
};

// The kinds of bank movement a collection makes.
constexpr std::uint8_t BankaAnaHareket = 4;
constexpr std::uint8_t BankaKesintiHareketi = 6;

// A pending bank movement: an installment (HARTURU 4) or one of its deductions (HARTURU 6).
struct TBnkHesTraRec {
    QString VRNHESKODU;
    std::uint8_t HARTIPI = 0;
    platform::TDateTime TARIH;
    std::uint8_t HARTURU = 0;
    platform::TDateTime VADETARIH;
    platform::TDateTime EFFEKTIFTARIH;
    double FAIZORAN = 0;
    QString BA;
    QString PLASIYERKODU;
    QString PROJEKODU;
    QString ENTEGREFKEY;
    double TUTAR = 0;
    std::uint8_t DOVIZTIPI = 0;
    double DOVIZTUTAR = 0;
    QString ACIKLAMA;
    QString BELGENO;
    QString OTOINCKEYNO = QStringLiteral("E");
    QString YEDEK1;
    QString YEDEK2;
    std::int32_t YEDEK3 = 0;
    std::int32_t YEDEK4 = 0; // deductions: 1 when taken off the installment
    std::int32_t YEDEK5 = 0;
    std::int32_t YEDEK6 = 0; // the collection row's key
    double YEDEK7 = 0;
    double YEDEK8 = 0;
    double YEDEK9 = 0;
    double YEDEK10 = 0;
    platform::TDateTime YEDEK11;
    platform::TDateTime YEDEK12;
    platform::TDateTime YEDEK13;
    platform::TDateTime YEDEK14;
    QString YEDEK15;
    QString YEDEK16;
    QString ONAYTIPI;
    std::int32_t ONAYNUM = 0;
    std::int32_t BNKKSTINCKEYNO = 0;
    // Kept for the accounting lines, not written.
    QString CLC_MASRAFMUHKODU;
    QString CLC_TAHAKKUKMUHKODU;
    std::int32_t CLC_TAHSILATLISTIND = 0;
    QString CLC_BNKKSTKODU;
    std::int32_t KST_TAKSIT = 0;
};

// The table a pending list is written to.
enum TDbRecordTbl : std::uint8_t { droKasa = 0, droCahar = 1, droBnkHesTra = 2, droMuhagec = 3 };

// The rows prepared for one table, written in one pass.
class TDBRecordList {
public:
    TDBRecordList(TDbRecordTbl Kind, bool Fatura, bool FaturaCariIsle, bool ZRaporu, bool OKC, bool Iademi);
    ~TDBRecordList();
    TDBRecordList(const TDBRecordList&) = delete;
    TDBRecordList& operator=(const TDBRecordList&) = delete;

    TDbRecordTbl Kind() const { return FDbRecordTbl; }
    // The rows of the list's kind (TKasaKaydi, TCariHareketKaydi, TBnkHesTraRec or Enteg_rec).
    template <class Row>
    std::vector<Row>& Rows()
    {
        return std::get<std::vector<Row>>(DbList);
    }
    template <class Row>
    const std::vector<Row>& Rows() const
    {
        return std::get<std::vector<Row>>(DbList);
    }
    int Count() const;
    void Yenile();

    // Writes the rows by kind; the rows stay. KeyList receives the keys of new customer movements; Query,
    // EntegBulundu and ARP serve the accounting kind only.
    void KayitlariYaz(platform::TStringList* KeyList, data::TXQuery* Query, bool YeniBelgeMi, bool EntegBulundu,
                      ledger::TBaseARProvider* ARP);

    QString GibBelgeNo;
    platform::TDateTime GibBelgeTarih;

private:
    void KasaYaz();
    void CariYaz(platform::TStringList* KeyList);
    void BankaYaz();
    void MuhasebeYaz(data::TXQuery& Query, bool YeniBelgeMi, bool EntegBulundu, ledger::TBaseARProvider& ARP);

    std::variant<std::vector<TKasaKaydi>, std::vector<TCariHareketKaydi>, std::vector<TBnkHesTraRec>,
                 std::vector<erp::Enteg_rec>>
        DbList;
    TDbRecordTbl FDbRecordTbl;
    std::unique_ptr<data::TZQKCall> FCahar_IDU;
    bool FFatura;
    bool FFaturaCariIsle;
    bool FZRaporu;
    bool FOKC;
    bool FIademi;
};

// The collection object of a document or a cash slip. Calling order: fill FSourceObj, KKKayitlariOlustur, (the
// document is saved), set InputARP and EntegBulundu, KKHesaplaraIsle, set CariIncKeyNoList,
// OzelHesapKapatmaIslemleri. A cancel: set Entegrefkey, KKIptal. Yenile runs between two documents.
class TKKObject {
public:
    TKKObject();
    ~TKKObject();
    TKKObject(const TKKObject&) = delete;
    TKKObject& operator=(const TKKObject&) = delete;

    // Builds the four pending lists: cash, customer, bank, accounting.
    void KKKayitlariOlustur();
    // Undoes the key's earlier posting (unless YeniBelgeMi) and writes the pending lists.
    void KKHesaplaraIsle(bool YeniBelgeMi);
    // Cancels every posting of the input's key and deletes its collection rows.
    void KKIptal();
    void Yenile();
    // Closes special accounts between the document's customer debit and the new credits; ends with Yenile.
    void OzelHesapKapatmaIslemleri();

    TSourceObj FSourceObj;
    bool FaturaCariyeYaz = false;
    bool AlisIadeBosGecilsin = false;
    bool FaturaCaridenSilindi = true;
    std::unique_ptr<ledger::TBaseARProvider> fOriginalARP;
    ledger::TBaseARProvider* ARP = nullptr;
    std::unique_ptr<TDBRecordList> FKasaRecordList;
    std::unique_ptr<TDBRecordList> FCaharRecordList;
    std::unique_ptr<TDBRecordList> FBankaRecordList;
    std::unique_ptr<TDBRecordList> FMuhagecRecordList;
    bool FEntegBulundu = false;
    std::unique_ptr<data::TXQuery> TmpQ;
    std::unique_ptr<data::TXQuery> Q;
    platform::TStringList FCariIncKeyNoList;
    bool KrediKasaIslensin = false;
    // The rows the last build left out, each with its message: a card number that cannot be read stops only its
    // own row.
    QStringList FReddedilenler;

private:
    // The kinds of description a collection row gets.
    enum class TAciklamaTuru : std::uint8_t { Kasa, Cari, Banka, Muhasebe };

    std::unique_ptr<TDBRecordList> KasaKayitlariHazirla();
    std::unique_ptr<TDBRecordList> CariKayitlariHazirla();
    std::unique_ptr<TDBRecordList> BankaKayitlariHazirla();
    std::unique_ptr<TDBRecordList> MuhasebeKayitlariHazirla();
    void EskiKayitlariGeriAl(bool YeniBelgeMi, bool PostEmpty);
    std::unique_ptr<TDBRecordList> NewList(TDbRecordTbl Kind) const;

    // What the rows share.
    bool FaturaKaynakli() const { return FSourceObj.FInputRec.KaynakMdl == kmFatura; }
    bool NakitSatiri(int Index) const;
    QString SatirKasaKodu(int Index) const;
    QString OnayTipiMetni() const;
    std::int32_t OnayNumarasi() const;
    std::uint8_t TutarOndalik() const;
    std::uint8_t DovizOndalik() const;
    platform::TDateTime OrtalamaVade(const TTahsilatSatiri& Satir) const;

    // Takes the rows whose card number cannot be read out of the input, into FReddedilenler.
    void OkunamayanKartlariAyir();
    // Descriptions: the pieces are read once per build.
    void AciklamaBilgileriniOku();
    QString AciklamaOlustur(int Index, TAciklamaTuru Kind, const QString& Extra);
    QString FCariIsim;
    bool FHizliKasaAcik = false;
    std::vector<QString> FSonDortHane;
    std::unique_ptr<data::TXQuery> FTahsilatQ;
    std::unique_ptr<data::TXQuery> FFaturaQ;

    // The bank rows of one card row.
    void TaksitleriHazirla(int Index, TDBRecordList& List);
    void KesintileriHazirla(int Index, int Taksit, std::size_t AnaSatir, bool Dovizli, TDBRecordList& List,
                            data::TXQuery& Kesintiler);

    // One accounting line of the kind (0 cash, 1 bank, 2 customer, 3 deduction) for an input row.
    erp::Enteg_rec EntegSatiriOlustur(int Kind, int Index, const QString& Extra, const QString& Hesap);
    QString CariMuhasebeHesabi();
    // The ledger accounts of the bank accounts, read once per build.
    std::map<QString, QString> FBankaMuhKodlari;
};

// The collection rows of a key, in the order read; empty when there is none.
TTahsilatListesi TahsilatListesiOku(data::TXQuery& Q, const QString& Entegrefkey);

// A card number typed by the user turned into its stored form (Encode), or a stored form turned back. The stored
// form is encrypted under the installation's card key, with a fresh nonce each time, so two storings of one
// number differ. A stored text that fails its check raises an error naming the key's setting. An empty text
// stays empty both ways.
QString KartNoKodla(const QString& Text, bool Encode);

// The name of the installation setting that holds the card key.
extern const QString KartAnahtariSetting;

} // namespace documents
