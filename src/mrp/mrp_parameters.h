// The MRP parameters of the company, the batch count of the reservation writes, and the process-wide cache of
// multi-plant MRP with the branches and depots of each plant. Both caches are emptied at each login.
#pragma once

#include "platform/date_time.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <mutex>

namespace mrp {

enum class TPeriodType { ptYear, ptQuarter, ptMonth, ptWeek, ptDay };
enum class TKumuleTipType { ktStokKodu, ktGrupKodu, ktKod1, ktKod2, ktKod3, ktKod4, ktKod5, ktUrunGrubu };
enum class TPlanlamaYontemi { pySiparisBazinda, pySiparisBazindaDegil };
enum class TKapasitePlanVerisi { kpvRecete, kpvCizelge, kpvKapasite };
enum class TIUPGanttMachineViewType { igmvtWorkCenter, igmvtDepartment };

// The column of each cumulation kind.
QString KumuleTipColumn(TKumuleTipType type);

// One row of MRP settings and the two production switches, read into typed fields.
class TMrpPar {
public:
    // Reads every field; with Yenile the cached MRP parameter query is opened again first. A required column
    // that the row lacks raises.
    explicit TMrpPar(bool Yenile);

    bool MrpIcinSaticiSiparisiYerineSatinAlmaTalebiOlusturulsun = false;
    bool MrpIcinSaticiSiparisindeRevizyonTakibiVarMi = false;
    bool SiparisBazindaRezervasyonSistemi = false;
    bool SiparisBazindaSaticiSiparisiVePlanlama = false;
    bool SiparisSatiriBazindaSaticiSiparisiVePlanlama = false;
    int SaticiSiparisindeMusteriSiparisiBilgilerininTutulacagiSaha = 0;
    bool SiparisMamulBazindaIsemriVePlanlama = false;
    bool SiparisSatiriBazindaIsemriVePlanlama = false;
    bool RecetesiOlmayanStoklariMGPyeDahilEt = false;
    bool MGPdenIsEmriOlusturmadaDuzeltmeYapilsin = false;
    bool MGPOlusturmadaSaticiBelirlemeYontemi = false;
    bool SaticiSiparisiDengelemeUygulamasiKullanilsin = false;
    bool IsemriDengelemeUygulamasiKullanilsin = false;
    bool MGPOlusturmadaIsEmirleriIcinFabrikaTakvimiKontrolEdilsin = false;
    bool MGPOlusturmadaSaticiSiparisleriIcinFirmaTakvimiKontrolEdilsin = false;
    int MusteriSiparisiSiralamaKriterininTutulacagiSaha = 0;
    bool MusteriSiparisOnceligiIcinPlanlamaKayitlarinaBakilsin = false;
    TPlanlamaYontemi VarsayilanSaticiSiparisiPlanlamaYontemi = TPlanlamaYontemi::pySiparisBazinda;
    TPlanlamaYontemi VarsayilanIsEmriPlanlamaYontemi = TPlanlamaYontemi::pySiparisBazinda;
    bool DengelemeEkranindaGirisDepoKontroluYapilsin = false;
    TKapasitePlanVerisi KapasitePlanVerisi = TKapasitePlanVerisi::kpvRecete;
    bool IleriUretimPlanlama = false;
    bool IleriUretimPlanlamaRezervasyonlarKontrolEdilsin = false;
    platform::TDateTime BirinciVardiyaBaslangici;
    double BirinciVardiyaToplamSure = 0;
    double BirinciVardiyaCalisanKisiSayisi = 0;
    platform::TDateTime IkinciVardiyaBaslangici;
    double IkinciVardiyaToplamSure = 0;
    double IkinciVardiyaCalisanKisiSayisi = 0;
    platform::TDateTime UcincuVardiyaBaslangici;
    double UcuncuVardiyaToplamSure = 0;
    double UcuncuVardiyaCalisanKisiSayisi = 0;
    bool SureTipiKayitlarDakikaOlarakGirilsin = false;
    bool SureTipiKayitlarSaatOlarakGirilsin = false;
    TPeriodType TahminDegeriPeriyotTipi = TPeriodType::ptYear;
    int KumulasyonBilgisi = 0;
    int TahminiCarpanSahasi = 0;
    TPeriodType AUPDegeriPeriyotTipi = TPeriodType::ptYear;
    bool AUPMiktariHesaplanirkenAzamiStokDikkateAlinsin = false;
    bool AUPMiktariHesaplanirkenFabrikaKapasitesiDikkateAlinsin = false;
    bool TahminlemeHazirlikVerileriniYenidenHesaplamaDestegi = false;
    int TahminlemeHareketliOrtalamaUzunlugu = 0;
    int TahminlemeSezonPeriyotUzunlugu = 0;
    bool TahminlemeAykiriDegerlerAyiklansin = false;
    TKumuleTipType AUPKumuleTipi = TKumuleTipType::ktStokKodu;
    int IhtiyacBelirlemeYontemi = 0;
    int DuzlemeYontemi = 0;
    int SiparisParcalama = 0;
    int BackwardDuzlemeIcinSiparisDuzlemeYontemi = 0;
    int DondurulacakPeriyotSayisi = 0;
    int DuzlemePeriyotSayisi = 0;
    bool RecetesiOlmayanStoklariAnaUretimPlaninaDahilEt = false;
    bool ReworklerMGPyeDahilEt = false;
    bool Ihtiyaclar_sadece_ardisik_periyotlara_bolunebilsin = false;
    TIUPGanttMachineViewType IUPGanttMakineGorunumTipi = TIUPGanttMachineViewType::igmvtWorkCenter;
    bool MGPYanUrunUygulamasi = false;
};

// The global MRP parameters; null before the first MrpParHazirla.
TMrpPar* MrpPar();
// With Yenile the global parameters are read again; otherwise they are read when missing.
void MrpParHazirla(bool Yenile);
// The statements the reservation carry-over sends in one batch: MRP / BATCHCOUNT, else 1000 on Oracle, 5000
// elsewhere. A value that is not a number raises.
int MrpBatchCount();

// The branches and depots of one plant.
class TMRPSubeDepoParams {
public:
    QStringList DepoList;
    QStringList SubeList;
    // Empty for an empty list, else Prefix " IN ( " the codes joined by commas " ) ".
    QString DepoListSQL(const QString& Prefix) const;
    QString SubeListSQL(const QString& Prefix) const;
};

// The plant lists of each company and plant, loaded on first use.
class TMRPSubeDepoEngine {
public:
    // An empty company code is the session's company. A failure to load adds nothing.
    TMRPSubeDepoParams& FindIt(const QString& SirketCode, const QString& PlantCode);
    void Clear();

private:
    std::map<QString, std::unique_ptr<TMRPSubeDepoParams>> plants_;
};

class TMRPCacheData {
public:
    // Whether a plant other than "00000" is defined; asked once, and a failing question leaves it off.
    bool IsMultiPlantMRPActive();
    bool CacheDataLoaded() const { return fCacheDataLoaded; }
    void SetCacheDataLoaded(bool value) { fCacheDataLoaded = value; }
    void SetIsMultiPlantMRPActive(bool value) { FIsMultiPlantMRPActive = value; }
    TMRPSubeDepoEngine& SubeDepoEngine() { return fSubeDepoEngine; }
    // Forgets what was loaded.
    void Clear();

private:
    std::mutex lock_;
    bool fCacheDataLoaded = false;
    bool FIsMultiPlantMRPActive = false;
    TMRPSubeDepoEngine fSubeDepoEngine;
};

TMRPCacheData& MRPCacheData();

// Empties the global parameters and the multi-plant cache; every login calls it.
void ResetMrpCaches();

} // namespace mrp
