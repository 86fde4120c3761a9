// The link factory: the link actions of the family's programs, the table that finds a program's action, the
// lookup that lets a user pick a record of it, and the wizard that builds a link from both.
#pragma once

#include "links/form_link.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

namespace links {

// One target program of the family with the components of its form that take the keys.
enum class TVrnLinkAction : std::uint8_t {
    ActNone,
    ActStsabit,
    ActSthar,
    ActLocalDepo,
    ActCasabit,
    ActCahar,
    ActSatFat,
    ActAlisFat,
    ActSatIrs,
    ActAlisIrs,
    ActSSip,
    ActMSip,
    ActRecete,
    ActUretSonFis,
    ActIsEmriUstIEKapali,
    ActIsEmriUstIEAcik,
    ActUretOpKodu,
    ActUretIstKodu,
    ActUretPlanRevNo,
    ActUrunGrubu,
    ActMuplan,
    ActProje,
    ActReferans,
    ActDepoKodu,
    ActPlasiyer,
    ActStokKod1,
    ActStokKod2,
    ActStokKod3,
    ActStokKod4,
    ActStokKod5,
    ActYapilandirma,
    ActStokGrupKod,
    ActCariKod1,
    ActCariKod2,
    ActCariKod3,
    ActCariGrupKod,
    ActDAT,
    ActAmbarCikis,
    ActAmbarGiris,
    ActGenelDekont,
    ActMustahsil,
    ActAsorti,
    ActMuhDetayKod,
    ActFiyatGrup,
    ActMuhasebeGrupKod,
    ActYevmiyeFis,
    ActMasrafMer,
    ActNakliye,
    ActNakliyeArac,
    ActDovizIsim,
    ActIlce,
    ActIl,
    ActSMMDekont,
    ActMsenPalso,
    ActMcekPalso,
    ActBsenPalso,
    ActBcekPalso,
    ActBankaMusHavaleEft,
    ActKasaKayit,
    ActAlIrsTopFat,
    ActTcmbBankaKay,
    ActTcmbSubeKay,
    ActBaglantiKay,
    ActCariAltKod,
    ActGenelGiderCariHesapFatura,
    ActSevkEmri,
    ActYuklemeEmri,
    ActBankaHesapKayıtları,
    ActAlTemMektup,
    ActAlTalep,
    ActAlTeklif,
    ActSatTalep,
    ActSatTeklif,
    ActDinDepoHucre,
    ActDinDepoGrup,
    ActDinDepoHacim,
    ActIhrDosya,
    ActIthDosya,
    ActGumrukKodu,
    ActBnkSabit,
    ActBnkSubeSabit,
    ActBnkHesHareket,
    ActBnkTemTip,
    ActBnkGKSSabit,
    ActVBnkTemSabit,
    ActBnkHesArasHavaleEft,
    ActBnkHesArasVirman,
    ActFaizlemeKapatma,
    ActTeminatMektubuKomisyon,
    ActVadeliHesapAma,
    ActSpotKrediAma,
    ActUzunOrtaVadeliKrediAma,
    ActTaksitliKrediAma,
    ActSeriKodu,
    ActSıraNo,
    ActSozlesmeKodu,
    ActIsAkisYoluKodu,
    ActIsTipTanimlama,
    ActHizliTahsilat,
    ActKalKontKodu,
    ActKalKontAriza,
    ActKalKontPersonel,
    ActKalKontDepartman,
    ActKalKontOlcum,
    ActUAKAriza,
    ActUAKAktivite,
    ActUAKPersonel,
    ActUAK,
    ActMrpMakine,
    ActIUCMakine,
    ActIUCMakineGrp,
    ActIUCKaynak,
    ActIUCKaynakGrp,
    ActIUCOperasyon,
    ActIUCOperasyonGrp,
    ActIUCVardiyaPlani,
    ActIUCRota,
    ActMamulAna,
    ActMamulGrup,
    ActKasaTanimlama,
    ActKalKontProsesGiris,
    ActUakUsk,
    ActKamyonSabit,
    ActIHRMasrafDekont,
    ActITHMasrafDekont,
    ActMasrafKod,
    ActMakBkmOtonomBakimEmri,
    ActMakBkmBakimIslemKodu,
    ActLogRaporu,
    ActFireTanim,
    ActFIFORapor,
    ActFiktif,
    ActOzellikTanim,
    ActDinDepoHucreToplama,
    ActLogWSettings,
    ActCariRiskGirisi,
    ActSUsk,
    ActTUsk,
    ActMamulParcalama,
    ActPersonelTanimlama,
    ActMakBkmTalimatSablonlari,
    ActMakBkmBakimEmirleri,
    ActMakBkmTalepKayitlari,
    ActBankaSozlesmeTanimlari,
    ActMcekAlindi,
    ActMsenAlindi,
    ActBelgeBazindaLogRaporu,
    ActIletisimIzinKayitlari,
    ActKisiselVeriYonet,
};

inline constexpr int LinkActionCount = 149;

// The chosen target of a new link: its action and the program's name.
struct TVrnLinkInfo {
    TVrnLinkAction ActionType = TVrnLinkAction::ActNone;
    QString LinkDesc;
};

// The window that lets the user choose a link's target program. It lies above this folder; until one is set,
// the wizard says that it is missing.
using LinkTargetSelection = std::function<void(TVrnLinkInfo& info)>;
void SetLinkTargetSelection(LinkTargetSelection selection);

// The action's name as the code writes it ("ActSatFat").
QString LinkActionName(TVrnLinkAction action);
// The keys of the link-action table ("1#1", "-1#-1") in the order they were added.
QStringList LinkActionKeys();
// The action's lookup definition (a JSON object), empty when it has none.
QString LinkLookupDefinition(TVrnLinkAction action);

class TVrnFormlinkFactory {
public:
    static TVrnLinkAction GetLinkAction(int AModulNo, int AProgramNo);
    static std::unique_ptr<TVrnFormLink> GetVrnLink(TVrnLinkAction AnAction, const QStringList& AValue,
                                                    TVrnFormLink::TOnVrnLinkBeforeExecute ALinkBeforeExecute = nullptr);
    // None when the text is no JSON.
    static std::unique_ptr<TVrnFormLink> GetVrnCustomLink(int AModulNo, int AProgramNo, const QString& AData);
    static void CopyLink(const TVrnFormLink& ASourceLink, TVrnFormLink& ATargetLink);
    // Opens the action's lookup list; the chosen row's values separated by ";", empty when the action has none.
    static QString RunLinkLookup(TVrnLinkAction action);
    // The link to a program and record that the user chooses; an empty link when nothing was chosen.
    static std::unique_ptr<TVrnFormLink> ShowLinkWizard();
    static QString ToJson() { return QStringLiteral("{}"); }
};

} // namespace links
