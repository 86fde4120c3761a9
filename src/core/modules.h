// The family's modules: their enumeration in table order, their numbers, and named message addresses.
#pragma once

#include <cstdint>

namespace core {

// The modules in the order of the module table; the message library receives this position, not the number.
enum class TVorelkModul : std::uint8_t {
    nmKullanici,
    nmFatura,
    nmStok,
    nmCari,
    nmKasa,
    nmMSen,
    nmBSen,
    nmMCek,
    nmBCek,
    nmDekont,
    nmMuhasebe,
    nmEntegre,
    nmRapor,
    nmUretim,
    nmPOS,
    nmDoviz,
    nmMustahsilF,
    nmYardimci,
    nmPalso,
    nmLog,
    nmMaliyetM,
    nmAMenu,
    nmDizayn,
    nmVorelk,
    nmMrp,
    nmKantar,
    nmFine,
    nmDinDepo,
    nmUAK,
    nmKKont,
    nDemirbasAMenu,
    nDemirbas,
    nDemirEnt,
    nDemirRap,
    nDemirKul,
    nDemirLog,
    nDemirDov,
    nDemirYar,
    nDemirWorkFlow,
    nmDYedek2,
    nmDYedek3,
    nmDYedek4,
    nmDYedek5,
    nPersonelAMenu,
    nPersonel,
    nPerEnt,
    nPerRap,
    nPerKul,
    nPerLog,
    nPerDov,
    nPerYar,
    nPHrSistem,
    nPHrOrg,
    nPHrIseAlma,
    nmBanka,
    nmDagitim,
    nIsletmeAMenu,
    nIsletme,
    nIsleRap,
    nIsleKul,
    nmWorkFlow,
    nPHrEgitim,
    nPerWorkFlow,
    nmExtend,
    nmTeklif,
    zxbMaster,
    zxbRapor,
    zxbKullanici,
    zxbLog,
    zxbDesign,
    nPHrNitelik,
    nmJRQ,
    zxbTest,
    nPerButce,
    nPHrPerformans,
    nmCRM,
    nPHRKariyer,
    nPerDizayn,
    nmMakBkm,
    nmQJM,
    nmEVorelk,
    nReserved21,
    nReserved22,
    nReserved23,
    nReserved24,
    nmOzelMod1,
    nmOzelMod2,
    nmOzelMod3,
    nmOzelMod4,
    nmOzelMod5,
    nmOzelMod6,
    nmNec,
    nmDisTic,
    nmKargo,
    nmBildirim
};
constexpr int VorelkModulCount = 95;

// The number of a module of the table.
std::int16_t VorelkModulNo(TVorelkModul modul);
// The first module of the table with this number; raises platform::Exception with the number followed by
// " numaralı modul bulunamadı" when none has it.
TVorelkModul ModulNoToVorelkModul(std::int16_t ModulNo);

// Module numbers that code names.
enum class Module : std::int16_t {
    Running = -1, // the session's running module
    Kullanici = 0,
    Fatura = 1,
    Stok = 4,
    Cari = 5,
    Kasa = 6,
    Dekont = 11,
    BCek = 10,
    Muhasebe = 12,
    Entegre = 13,
    Uretim = 16,
    Palso = 24,
    Log = 27,
    Dizayn = 29,
    Banka = 37,
    WorkFlow = 38,
    Teklif = 40,
    Crm = 42,
    DisTic = 48,
    AMenu = 100,
    Vorelk = 255 // the messages that every module shares
};

// A numbered message of a module.
struct Message {
    Module module;
    int number;
};

} // namespace core
