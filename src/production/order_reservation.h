// The customer-order reservation engine: the open order lines of products with their signed reservation
// movements, loaded from the query it prepares, and the carry-over of their reservations into the next year's
// company.
#pragma once

#include "mrp/memory_index.h"
#include "mrp/production_helpers.h"
#include "mrp/string_record_store.h"
#include "platform/date_time.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace data {
class TXQuery;
}

namespace documents {
struct PARAM;
}

namespace production {

using mrp::TRezervasyonType;

enum class TEkrRezervasyonTipi { rzMusSipRzv, rzMamulRzvIptal };
enum class TTransferType { ttDAT, ttRezerve };

// One reservation movement of an order line; kinds 3 to 6 are stored negated.
struct TDatInfo {
    QString StokKodu, YapKod, SipNo;
    int SipKont = 0;
    int GirisDepoKodu = 0;
    int CikisDepoKodu = 0;
    QString CikDepoAdi, GirDepoAdi;
    double SipMiktar = 0;
    QString DatNo;
    int DatKont = 0;
    QString CariKod;
    TRezervasyonType RezervasyonTipi = TRezervasyonType::trDAT;
    int TabloInckeyNo = 0;
    double IptalEdilebilirMik = 0;
    platform::TDateTime BelgeTarihi;
    double YuruyenIptalEdilebilirEslenikMik = 0;
};

// One open order line of one product.
class TSiparisData {
public:
    TSiparisData(const QString& StokKodu, const QString& StokAdi, const QString& YapKod,
                 platform::TDateTime TeslimTarihi, const QString& SipNo, int SipKont, double SipMiktar,
                 double TesMiktar, double RezerveMiktar, double KalanMiktar, double MRPOnerilenMik, double TransferMik,
                 bool Onay, int SipInckeyNo, const QString& ProjeKodu, const QString& Mas_ProjeKodu);

    QString StokKodu, StokAdi, YapKod;
    platform::TDateTime TeslimTarihi;
    QString SipNo;
    int SipKont = 0;
    QString CariKodu;
    int GirisDepoKodu = 0, CikisDepoKodu = 0;
    QString CikDepoAdi, GirDepoAdi;
    double SipMiktar = 0, TesMiktar = 0, RezerveMiktar = 0, KalanMiktar = 0, MRPOnerilenMik = 0;
    std::vector<std::unique_ptr<TDatInfo>> RezerveStokList;
    bool Onay = false;
    int SipInckeyNo = 0;
    double KendiDepRzv = 0, TransferMik = 0;
    QString ProjeKodu, Mas_ProjeKodu;
    double MrpSipMik = 0;
    // Entry depot to the movements whose entry depot it is, in the order of their entry depots' first movement.
    std::map<int, std::vector<TDatInfo*>> DepoDict;

    void ClearRezerveStokList();
};

// The options of one run.
class TSiparisRezervasyonParams {
public:
    TSiparisRezervasyonParams();
    ~TSiparisRezervasyonParams();

    TEkrRezervasyonTipi RezervasyonTipi = TEkrRezervasyonTipi::rzMusSipRzv;
    QString FabrikaKodu, SipNoKisit, MamKodKisit, StokKoduKisit, StokYapKodKisit, MamIleriKisit;
    platform::TDateTime SipBasTar, SipBitTar;
    bool KendiDeposunaRezerve = false;
    std::set<QString> CikDepolar, GirDepolar;
    double MrpId = 0;
    std::unique_ptr<data::TXQuery> FTempQ;
    QString FTmpTableName;
    bool PrepareFreeItemsForMrp = false;
    mrp::TStringRecordEngine* FStringRecordEngine = nullptr;
    bool FDATTeslimatlarAyriTakipEdilsin = false;

    // Names the request-depot table; with PrepareDepoTable also makes it, on Q's connection, with GirDepolar.
    void prepareDepoTempTable(bool PrepareDepoTable, data::TXQuery& Q);
};

// The balance of one product in one depot.
class TStokDepoBakiye {
public:
    mrp::PStringRecord StokKodu = nullptr;
    mrp::PStringRecord YapKod = nullptr;
    int DepoKodu = 0;
    double RezerveMik = 0;

    double DepoBakiye() const { return depoBakiye_; }
    double KalanBakiye() const { return kalanBakiye_; }
    double KullanilanBakiye() const { return kullanilanBakiye_; }
    void SetDepoBakiye(double value);
    void SetKullanilanBakiye(double value);
    void Initialize();

private:
    double depoBakiye_ = 0, kalanBakiye_ = 0, kullanilanBakiye_ = 0;
};

class TStokDepoBakiyeList {
public:
    explicit TStokDepoBakiyeList(TSiparisRezervasyonParams& params);
    ~TStokDepoBakiyeList();
    TStokDepoBakiyeList(const TStokDepoBakiyeList&) = delete;
    TStokDepoBakiyeList& operator=(const TStokDepoBakiyeList&) = delete;
    static QString PrepareKey(const QString& StokKodu, const QString& YapKod);
    void ClearBakiyeList()
    {
        BakiyeListesi.clear();
        FRezerveler.reset();
    }
    // Lists loaded from now on read the open orders' reservations afresh; those loaded keep theirs.
    void RezervelerYenilensin() { FRezerveler.reset(); }
    void InitializeBakiyeList();
    // The product's free stock per depot of the current company (the request depots when there are any): the
    // balance less what all open orders reserve there, loaded on first use and kept.
    std::vector<std::unique_ptr<TStokDepoBakiye>>* GetStokBakiyeList(const QString& StokKodu, const QString& YapKod);
    double ToplamMamulBakiye(const QString& StokKodu, const QString& YapKod);
    double ToplamKalanMamulBakiye(const QString& StokKodu, const QString& YapKod);
    double ToplamKullanilanMamulBakiye(const QString& StokKodu, const QString& YapKod);

    std::map<QString, std::vector<std::unique_ptr<TStokDepoBakiye>>> BakiyeListesi;
    TSiparisRezervasyonParams& SiparisRezervasyonParams;

private:
    // What all open orders reserve, per product key and depot; read once for the lists loaded after it.
    using TRezerveler = std::map<QString, std::map<int, double>>;
    const TRezerveler& Rezerveler();

    std::unique_ptr<data::TXQuery> FQuery;
    std::unique_ptr<TRezerveler> FRezerveler;
};

class TDATBelgeInfo;

// One planned transfer or reservation.
class TTransferInfo {
public:
    TTransferInfo(const QString& HamKod, const QString& HamIsim, const QString& YapKod, int HedefDepo, int KaynakDepo,
                  double Miktar, const QString& SipNo, int SipKont, int SipInckeyNo, bool BelgeOlustu,
                  const QString& Aciklama, const QString& aIsemrino);
    QString HamKod, HamIsim, HamYapKod;
    int HedefDepo = 0, KaynakDepo = 0;
    double Miktar = 0;
    QString SipNo;
    int SipKont = 0, Sipatra_InckeyNo = 0;
    bool BelgeOlustu = false;
    QString Aciklama, ProjeKodu, Mas_ProjeKodu, IsEmriNo;
    TTransferType TransferType() const
    {
        return KaynakDepo == HedefDepo ? TTransferType::ttRezerve : TTransferType::ttDAT;
    }
};

class TTransferList {
public:
    void AddTransferInfo(std::unique_ptr<TTransferInfo> info);
    void RemoveTransferInfo(const TTransferInfo* info);
    void ClearLists();
    TTransferInfo* GetTransferInfo(int index) const { return transfers_.at(static_cast<std::size_t>(index)).get(); }
    TTransferInfo* GetRezInfo(int index) const { return reservations_.at(static_cast<std::size_t>(index)).get(); }
    int DATCount() const { return static_cast<int>(transfers_.size()); }
    int RezerveCount() const { return static_cast<int>(reservations_.size()); }
    void SortByProjeKod();
    auto begin() const { return transfers_.begin(); }
    auto end() const { return transfers_.end(); }

private:
    std::vector<std::unique_ptr<TTransferInfo>> transfers_;
    std::vector<std::unique_ptr<TTransferInfo>> reservations_;
};

// The header values of the transfer documents to create.
struct TDatParams {
    std::shared_ptr<documents::PARAM> FatParams;
    QString DatFisNo;
    platform::TDateTime BelgeTarihi, BelgeFiiliTarihi;
    QString PlasiyerKodu;
    bool KumuleEt = false;
    QString ProjeKodu;
};

class TSiparisRezervasyonEngine {
public:
    TSiparisRezervasyonEngine();
    ~TSiparisRezervasyonEngine();
    TSiparisRezervasyonEngine(const TSiparisRezervasyonEngine&) = delete;
    TSiparisRezervasyonEngine& operator=(const TSiparisRezervasyonEngine&) = delete;

    // Builds the work tables on FSiparisQ's connection and leaves the grouped order-line query in it.
    void SqlPrepare(data::TXQuery& FSiparisQ);
    // Loads the order lines of the prepared query, discarding those loaded before, and computes their quantities.
    void prepareSiparisList(data::TXQuery& FSiparisQ);
    void InnerPrepareSiparisList(data::TXQuery& FSiparisQ);
    void SiparisMiktarlariniHesapla();
    // Writes the reservations of the loaded lines into the target company PalsoSirket: TargetQ1 reads it, TargetQ
    // writes it.
    void doPalso(data::TXQuery& TargetQ, data::TXQuery& TargetQ1, const QString& PalsoSirket);

    TSiparisData* FindSiparisData(const QString& SipNo, const QString& SipKont, const QString& StokKodu,
                                  const QString& yapKod);
    double TumSiparislerRezerveMiktarGetir(int depoKodu) const;
    void ClearSiparisList();
    void ClearRezervasyonIptalList() { RezervasyonIptalList.clear(); }

    static QString SipKey(const QString& sipNo, const QString& stokKodu, const QString& yapKod, int SipKont);

    // ---- Reservation planning.
    // Plans the transfers of the approved lines from the free stock of the depots.
    void TransferleriHazirla();
    // Plans and writes the reservations and transfer documents of the approved lines; one result per transfer
    // and step in OlusanDATlar, the document engine's error text in HataMessage.
    bool BelgeleriOlustur();
    // Cancels the reservations of the lines in RezervasyonIptalList in the request depots.
    void BelgeleriIptalEt();
    // Loads the order lines of the session's company and of each listed company, with their request depots.
    void prepareSiparisListForMrp(data::TXQuery& FSiparisQ, const QStringList& FSeciliSirketListesi);
    // The free quantities per product of the request depots, read on Q's connection (FTempQ's when null).
    void PrepareDepoBak(data::TXQuery* Q = nullptr);
    // The free quantity of a product and variant, or of all variants of the stock code when aYapKod is empty.
    double getStokBakiye(const QString& aStokKodu, const QString& aYapKod);
    void ClearOlusanDATlar();
    std::vector<std::unique_ptr<TDATBelgeInfo>> OlusanDATlar;

    std::vector<std::unique_ptr<TSiparisData>> SiparisList;
    std::vector<TSiparisData*> RezervasyonIptalList;
    QString HataMessage;
    TSiparisRezervasyonParams SiparisRezervasyonParams;
    TStokDepoBakiyeList StokDepoBakiyeList{SiparisRezervasyonParams};
    TDatParams DatParams;
    TTransferList FTransferList;

private:
    void RezerveStokEkle(TSiparisData& line, TRezervasyonType kind, const QString& stock, const QString& variant,
                         const QString& orderNo, int orderLine, double quantity, int issuing, int entry,
                         const QString& document, int documentLine);
    QString WorkTable(int number) const;
    void TempTablolariHazirla(data::TXQuery& Q);
    void SiparisIcinTransferHazirla(TSiparisData& line);
    // The request depots of the MRP branch and depot definitions in the company of Q, into the request-depot
    // table on Q's connection and into GirDepolar.
    void SipDepoBilgiHazirla(data::TXQuery& Q);

    mrp::TMemoryIndex<int, void*> FStokBakiyeDict{2, true, [](void* value) { ::operator delete(value); }};
    std::unique_ptr<data::TXQuery> FTempQ;
    std::unique_ptr<data::TXQuery> FQuery;
    QHash<QString, TSiparisData*> FSiparisDict;
    mrp::TMemoryIndex<QString, TSiparisData*> FMamulRezvDict{1, false};
};

} // namespace production
