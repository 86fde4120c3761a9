// The transfer of serial-tracked stocks: each serial's entries and exits up to the base date paired off and
// the rest carried as serial rows under opening movements (linked mode), or stock and serial balances written
// apart (separate mode); the later movements copied with their linked and serial rows.
#pragma once

#include "transfer/stock/earlier_run_deletion.h"
#include "transfer/stock/stock_transfer_base.h"

#include <QString>
#include <vector>

namespace data {
class TXQuery;
}

namespace transfer::stock {

class OpeningRows;
struct OpeningMovement;

struct SerialOptions : StockOptions {
    // One opening movement per run of equal depots instead of one per source movement and depot.
    bool TekStokHar = false;
    // The cell code (YEDEK1) is part of a serial's key.
    bool HucreKirilim = false;
    // Stocks tracked by serial on entry only are carried too.
    bool SadeceGirisSeri = false;
    // The second serial number (ACIK1) is part of a serial's key.
    bool Seri2 = false;
    // Stock and serial balances apart, without links; then every stock goes through this transfer.
    bool SeriStokAyri = false;
    // Separate mode: 0 copies every serial row up to the base date, 1 writes one row per serial with a balance.
    std::uint8_t SeriPzv = 0;
    // The older screen: it asks before mixing stocks with and without serial tracking, deletes in the separate
    // mode what that mode writes instead of the other transfer's rows, and takes the separate mode's stock totals
    // within the session's record scope.
    bool EskiEkran = false;
};

class SerialTransfer : public StockTransferBase {
public:
    SerialTransfer(const TargetCompany& target, const SerialOptions& options, StockReports reports);

    // The whole run; every error is reported and ends it.
    void InsideProc_Serili();

    // The stocks this transfer carries, over STSABIT's columns qualified with Prefix when it is not blank.
    QString SeriFiltre(const QString& Prefix) const;
    // True, after reporting them, when movements of the transfer's stocks lack their serial rows.
    bool SerisizHareketKontrol();
    // True when the restricted stocks with movements mix stocks with and without entry serial tracking, or
    // include one tracked on exit only.
    bool KarisikKisit() const;
    // Deletes what an earlier run wrote; false, after reporting it, when a statement failed.
    bool OncekiPalsoSil();

private:
    struct StockKey {
        QString code;
        QString variant;
        QString project;
    };
    struct SerialKey {
        QString seriNo;
        QString acik1;
        QString yedek1;
        int depot = 0;
    };
    struct SerialRow {
        QString seriNo, acik1, kayitTipi, belgeNo, belgeTip, harAcik, yedek1, acik2, acik3, gcKod, project;
        double miktar = 0;
        double miktar2 = 0;
        int straInc = 0;
        int subeKodu = 0;
        int depot = 0;
        QString partiNo, projeKod, depIncKey;
    };
    struct CarryItem {
        int sourceKey = 0;
        SerialKey key;
        SerialRow row;
    };
    struct SerialMovements {
        // As the serial rows write it.
        QString stockCode;
        SerialKey key;
        std::vector<SerialRow> entries;
        std::vector<SerialRow> exits;
    };

    bool DeleteEarlierRunOf(const EarlierRun& run);
    void SonrakiHareketleriAktar();
    std::vector<StockKey> StokListesiHazirla() const;
    std::vector<SerialMovements> SeriHareketleri(const StockKey* stock) const;
    void KalanlariEkle(std::vector<SerialRow>& entries, std::vector<SerialRow>& exits, const SerialKey& serial,
                       std::vector<CarryItem>& carry);
    void CarryStock(const StockKey& stock, std::vector<SerialMovements> serials, OpeningRows& rows);
    void StokHareketYaz(const StockKey& stock, std::vector<CarryItem>& carry, OpeningRows& rows);
    void SeriSatirYaz(const StockKey& stock, const std::vector<CarryItem>& carry, OpeningRows& rows, int& baslangic,
                      int bitis);
    void SeriBakiyeAktar();
    void StokBakiyeAktar();
    void StokBakiyeYaz(OpeningRows& rows, const StockKey& key, int depot, double balance);
    void SetCurrencyAndProject(OpeningMovement& movement, const UnitCost& cost, const QString& project) const;
    QString MovementJoin(const StockKey& stock) const;
    QString ContextText() const;

    const SerialOptions& options_;
    bool projekont_ = false;
    bool projekirilim_ = false;
    bool zirban_ = false;
    bool passive_ = false;
    QChar dovMuh_;
    QString currentStock_;
    QString currentSerial_;
    QString currentSerial2_;
    costing::TMaliyetKatmanListesi layers_;
};

} // namespace transfer::stock
