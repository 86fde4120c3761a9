// Material-request documents: planned transfers turned into reservation rows (source and target depot the same)
// and local depot transfer documents (the others), for a work order or for customer orders; cancellation rows
// for reservations, the cancelling of a transfer document and own-depot reservations of an order.
#pragma once

#include "production/order_reservation.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <set>
#include <vector>

namespace data {
class TXQuery;
}

namespace documents {
class TFaturaDocNumber;
class TGnlFat;
class THataForm;
struct TGnlKalem;
} // namespace documents

namespace production {

// The values of the work order a material request is made for.
class TISemriInfo {
public:
    TISemriInfo() = default;
    TISemriInfo(const QString& IsEmNo, platform::TDateTime IsemTar, const QString& Mamkod, const QString& MamAd,
                double IsemMik, double IsemUrMik, double IsEmRezerve, double SetMiktar, const QString& Proje_Kodu);

    QString IsemriNo;
    platform::TDateTime IsemriTarihi;
    QString Mamulkodu, MamulIsim;
    double IsemriMiktari = 0, IsemriUretilenMiktar = 0, IsemriRezerve = 0, SetMiktari = 0;
    QString ProjeKodu;
};

// The result of one step for one transfer: the number of the document saved (empty when the step failed) and a
// copy of the transfer with its outcome.
class TDATBelgeInfo {
public:
    QString DatNo;
    std::vector<std::unique_ptr<TTransferInfo>> OlusanBelgeList;
    void ClearOlusanBelgeList() { OlusanBelgeList.clear(); }
};

class TTalepBelgeEngine {
public:
    TTalepBelgeEngine(const TISemriInfo* IsEmriInfo, TTransferList* TransferList, TDatParams* DatParam);
    // For cancelling only.
    explicit TTalepBelgeEngine(TSiparisRezervasyonParams* pSiparisRezervasyonParams);
    ~TTalepBelgeEngine();
    TTalepBelgeEngine(const TTalepBelgeEngine&) = delete;
    TTalepBelgeEngine& operator=(const TTalepBelgeEngine&) = delete;

    // The work order's reservation rows and one transfer document in one transaction; false, rolled back, with
    // HataMessage on any failure.
    bool PrepareDocuments();
    // The order lines' reservation rows and one transfer document per master project code, each step in a
    // transaction of its own, a result per transfer appended to FOlusanDATlar. False with HataMessage when a
    // reservation row fails.
    bool PrepareDocumentsForSipRzv(TDatParams* DatParams, std::vector<std::unique_ptr<TDATBelgeInfo>>& FOlusanDATlar);
    // Cancels the transfer document DATFisNo (when given) and deletes reservation row SilinecekRezerveId (when
    // above 0) in one transaction; a failure rolls back and raises.
    void CancelDocuments(const QString& DATFisNo, int SilinecekRezerveId);
    // Cancellation rows for the reservations of the lines in the request depots; a failure rolls back and raises.
    bool MusSipRezervasyonIptal(const std::vector<TSiparisData*>& FRezervasyonIptalList,
                                const std::set<QString>& GirDepolar);
    // Cancels one movement of a line for the line's whole reservation; removes it at DeleteItemIndex when nothing
    // is left of it.
    bool ManualMusSipRezervasyonIptal(TSiparisData& SiparisData, TDatInfo& DatInfo, int DeleteItemIndex);
    bool RezervasyonKalemIptal(TDatInfo& DatInfo, int GirisDepo, TSiparisData& SiparisData, bool& MesajGoster,
                               double& MussipRezvMik, double& UskRezvMik, double& TeslimMik);
    bool InternalRezervasyonKalemIptal(TDatInfo& DatInfo, int GirisDepo, TSiparisData& SiparisData, bool& MesajGoster);
    // Reserves RezerveMiktar of the line in its own depot GirisDepo and adds the movement to the line.
    void KendiDeposunaRezervasyon(const TDatInfo& DatInfo, double RezerveMiktar, int GirisDepo,
                                  TSiparisData& SiparisData);

    const QString& HataMessage() const { return FHataMessage; }
    const QStringList& RezerveNoList() const { return FRezerveNoList; }
    QString OlusanBelgeNumarasi() const;
    documents::TGnlFat* GnlFat() const { return FGnlFat.get(); }

private:
    enum class TRowMode { rmIsemri, rmSiparis, rmIptal };

    void FatuPrmHazirla();
    void CreateDocument();
    // The reservation-row query on an empty selection of the view of Mode, ready for Insert.
    void RezerveSorgusuHazirla(data::TXQuery& Q, TRowMode Mode);
    int RezerveSatiriYaz(data::TXQuery& Q);
    void IsemriRezervasyonlariYaz();
    void SipRezervasyonlariYaz(std::vector<std::unique_ptr<TDATBelgeInfo>>& Results);
    void DatBelgesiOlustur();
    void SipRzvDatBelgeleriOlustur(std::vector<std::unique_ptr<TDATBelgeInfo>>& Results);
    void SipRzvDatBelgesiKaydet(const std::vector<TTransferInfo*>& Current,
                                std::vector<std::unique_ptr<TDATBelgeInfo>>& Results);
    void UstBilgiHazirla(bool IsemriModu, const QString& MasProjeKodu);
    void DatKalemiEkle(const TTransferInfo& Transfer, int Index, bool IsemriModu);
    void DatBelgesiKaydet();
    void KalemSerbestMiktarKontrol(documents::TGnlKalem* Kalem);
    void OlusanBelgeEkle(const TTransferInfo& Transfer, bool Basarili, const QString& Aciklama,
                         std::vector<std::unique_ptr<TDATBelgeInfo>>& Results) const;
    // The message form, number controller, parameters and document of a cancellation; DeleteBothRows: the line
    // event deletes both movement rows of a transfer line.
    void IptalHazirla();
    void DatBelgesiYukle();
    void IptalNesneleriniBirak();
    bool RezervasyonIptalSatiriYaz(TDatInfo& DatInfo, TSiparisData& SiparisData, bool YuruyenMiktar,
                                   double YuruyenLimit = 0);
    bool ProjeUygulamasi() const;

    TTransferList* FTransferList = nullptr;
    QString FIsemriNo;
    std::unique_ptr<data::TXQuery> FXqData;
    TDatParams* FDatParams = nullptr;
    std::unique_ptr<TDatParams> FOwnDatParams;
    std::unique_ptr<documents::THataForm> FHataFrm;
    std::unique_ptr<documents::TGnlFat> FGnlFat;
    QString FHataMessage;
    QStringList FRezerveNoList;
    std::unique_ptr<documents::TFaturaDocNumber> FFatDocNumber;
    const TISemriInfo* fIsemriInfo = nullptr;
    TSiparisRezervasyonParams* FSiparisRezervasyonParams = nullptr;
};

} // namespace production
