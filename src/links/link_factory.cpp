// The link factory: one table of the family's link actions (their programs and key controls), the lookup
// definitions of the actions that let a user pick a record, and the wizard over both.
#include "links/link_factory.h"

#include "core/bridges.h"
#include "core/messages.h"
#include "core/switches.h"
#include "data/query.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <array>
#include <initializer_list>
#include <vector>

namespace links {

namespace {

using enum TVrnLinkAction;

// Shown by ShowLinkWizard when no target selection has been registered.
constexpr core::Message NoTargetSelection{core::Module::Vorelk, 9730};

// Which of the given values a key control takes, and when it is added.
enum class Take : std::uint8_t {
    Value,      // the value at its index
    UnlessZero, // the value, unless it is "0": then empty
    WhenGiven,  // added only when the value is given and not empty
    Empty,      // a nameless control with an empty value
};

// The table rows fill this by position, so the order of the members matters. An entry with only a
// name takes the next value as it stands and sets no property.
struct LinkControl {
    const char* name;
    const char* property = "";
    int index = -1; // -1: the next value in control order
    Take take = Take::Value;
};

// How an action's controls are built.
enum class Build : std::uint8_t {
    Listed,            // the controls listed
    EachValue,         // one nameless control per given value
    ByApprovedVersion, // the listed controls on an approved version 9.0.18, else the alternative
};

// A row is found by its position, not by searching for its action, so the table must follow the
// numeric order of the enum, starting at 0.
struct ActionRow {
    TVrnLinkAction action;
    const char* name;
    int module;
    int program;
    // Two actions may open the same program, but only one may own its key. ActLocalDepo and
    // ActDepoKodu both use 4 and 70; only the latter is keyed, so the pair leads back to
    // ActDepoKodu.
    bool keyed; // whether the link-action table leads to the action under its module and program
    std::vector<LinkControl> controls;
    Build build = Build::Listed;
    // Read only with ByApprovedVersion, which ActKasaKayit uses.
    std::vector<LinkControl> alternative = {};
};

// Every action in its order, each with its program and its key controls.
const std::vector<ActionRow>& Actions()
{
    // Built on the first call and kept for the life of the program, so the row references that
    // RowOf hands out stay valid.
    static const std::vector<ActionRow> rows = [] {
        const LinkControl number{"NUMARA"};
        const LinkControl customer{"CARIKOD"};
        // Callers pass the document number first and the customer code second for the actions that
        // share this list.
        const std::vector<LinkControl> document{number, customer};
        // The single value is the code itself, whatever kind of group the program keeps.
        const std::vector<LinkControl> group{{"grup_kod"}};
        // The first five controls are present whatever is passed, while the keys appear only when
        // filled. Seven values give txtKey1 and txtKey2 from positions 5 and 6 and leave out the
        // other four.
        const std::vector<LinkControl> logReport{{"TarihBas__1", "Date"},
                                                 {"TarihBit__1", "Date"},
                                                 {"cbDetayBas", "Checked"},
                                                 {"neModul__1"},
                                                 {"neProgram__1"},
                                                 {"txtKey1", "", 5, Take::WhenGiven},
                                                 {"txtKey2", "", 6, Take::WhenGiven},
                                                 {"txtKey3", "", 7, Take::WhenGiven},
                                                 {"txtKey4", "", 8, Take::WhenGiven},
                                                 {"txtKey5", "", 9, Take::WhenGiven},
                                                 {"txtKey6", "", 10, Take::WhenGiven}};
        // The account comes first in the values and the reference second; the list after this one
        // takes the reference alone, as value 0.
        const std::vector<LinkControl> accountReference{{"VrnHesKodu"}, {"ReferansNo"}};
        const std::vector<LinkControl> reference{{"ReferansNo"}};
        // Here the values start with SICILNO and then ISYERI. ActPersonelTanimlama has the two the
        // other way round, so a value list cannot be passed unchanged from one to the other.
        const std::vector<LinkControl> person{{"SICILNO"}, {"ISYERI"}, {"ISIM"}};
        // A new action needs its row at the place that matches its enum value, or the lookups
        // after it return the wrong program. Equal module and program numbers may be keyed once
        // only. Explicit indexes let a row reorder or repeat values: ActUakUsk puts value 0 into
        // both emirno__1 and emirno__2.
        std::vector<ActionRow> list{
            {ActNone, "ActNone", -1, -1, true, {}},
            {ActStsabit, "ActStsabit", 4, 16, true, {{"STOK_KODUDB"}}},
            {ActSthar, "ActSthar", 4, 18, true, {{"STOK_KODUDB"}}},
            {ActLocalDepo, "ActLocalDepo", 4, 70, false, {{"DEPO"}}},
            {ActCasabit, "ActCasabit", 5, 2, true, {{"CARI_KOD"}}},
            {ActCahar, "ActCahar", 5, 9, true, {{"CARI_KODU"}}},
            {ActSatFat, "ActSatFat", 1, 1, true, document},
            {ActAlisFat, "ActAlisFat", 1, 2, true, document},
            {ActSatIrs, "ActSatIrs", 1, 3, true, document},
            {ActAlisIrs, "ActAlisIrs", 1, 4, true, document},
            {ActSSip, "ActSSip", 1, 8, true, document},
            {ActMSip, "ActMSip", 1, 7, true, document},
            {ActRecete, "ActRecete", 16, 1, true, {{"STOK_KODU"}, {"MamYapKod"}}},
            {ActUretSonFis, "ActUretSonFis", 16, 2, true, {{"rapor_no"}}},
            {ActIsEmriUstIEKapali, "ActIsEmriUstIEKapali", 16, 12, false, {{"IsEmriNo"}}},
            {ActIsEmriUstIEAcik, "ActIsEmriUstIEAcik", 16, 12, true, {{"txtUstIsemri"}}},
            {ActUretOpKodu, "ActUretOpKodu", 16, 51, true, {{"OpKodu"}}},
            {ActUretIstKodu, "ActUretIstKodu", 16, 48, true, {{"ISTKODU"}}},
            {ActUretPlanRevNo, "ActUretPlanRevNo", 16, 35, true, {{"RevNo"}}},
            {ActUrunGrubu, "ActUrunGrubu", 16, 57, true, {{"txtGrupKodu"}}},
            {ActMuplan, "ActMuplan", 12, 2, true, {{"HESAP_KODU"}}},
            {ActProje, "ActProje", 12, 234, true, {{"PROJE_KODU"}}},
            {ActReferans, "ActReferans", 12, 6, true, group},
            {ActDepoKodu, "ActDepoKodu", 4, 70, true, {{"DEPO", "", -1, Take::UnlessZero}}},
            {ActPlasiyer, "ActPlasiyer", 5, 6, true, group},
            {ActStokKod1, "ActStokKod1", 4, 24, true, group},
            {ActStokKod2, "ActStokKod2", 4, 26, true, group},
            {ActStokKod3, "ActStokKod3", 4, 328, true, group},
            {ActStokKod4, "ActStokKod4", 4, 329, true, group},
            {ActStokKod5, "ActStokKod5", 4, 330, true, group},
            {ActYapilandirma, "ActYapilandirma", 4, 341, true, {{"dbYapKod"}}},
            {ActStokGrupKod, "ActStokGrupKod", 4, 22, true, group},
            {ActCariKod1, "ActCariKod1", 5, 4, true, group},
            {ActCariKod2, "ActCariKod2", 5, 5, true, group},
            {ActCariKod3, "ActCariKod3", 5, 89, true, group},
            {ActCariGrupKod, "ActCariGrupKod", 5, 3, true, group},
            {ActDAT, "ActDAT", 1, 11, true, document},
            {ActAmbarCikis, "ActAmbarCikis", 1, 75, true, document},
            {ActAmbarGiris, "ActAmbarGiris", 1, 12, true, document},
            {ActGenelDekont, "ActGenelDekont", 11, 2, true, {{"Seri"}, {"DekontNo"}}},
            {ActMustahsil, "ActMustahsil", 21, 1, true, {{"FisNo"}}},
            {ActAsorti, "ActAsorti", 4, 346, true, {{"neasortikod"}}},
            {ActMuhDetayKod, "ActMuhDetayKod", 4, 20, true, {{"MUH_DETAYKOD"}}},
            {ActFiyatGrup, "ActFiyatGrup", 4, 319, true, {{"FGrup"}}},
            {ActMuhasebeGrupKod, "ActMuhasebeGrupKod", 12, 3, true, group},
            {ActYevmiyeFis, "ActYevmiyeFis", 12, 4, true, {{"aykodu"}, {"MAS_FISNO"}}},
            {ActMasrafMer, "ActMasrafMer", 1, 18, true, {{"masraf_kodu"}}},
            {ActNakliye, "ActNakliye", 1, 64, true, {{"NakliyeNo"}}},
            {ActNakliyeArac, "ActNakliyeArac", 1, 66, true, {{"AracKodu"}}},
            {ActDovizIsim, "ActDovizIsim", 18, 1, true, {{"dov_sira"}}},
            {ActIlce, "ActIlce", 22, 26, true, {{"dbneIlce"}, {"SehirKodu"}}},
            {ActIl, "ActIl", 22, 8, true, {{"SehirKodu"}}},
            {ActSMMDekont, "ActSMMDekont", 11, 14, true, {{"Seri"}, {"Dekont_no"}}},
            {ActMsenPalso, "ActMsenPalso", 7, 2, true, {{"sc_no"}}},
            {ActMcekPalso, "ActMcekPalso", 9, 2, true, {{"sc_no"}}},
            {ActBsenPalso, "ActBsenPalso", 8, 2, true, {{"sc_no"}}},
            {ActBcekPalso, "ActBcekPalso", 10, 2, true, {{"sc_no"}}},
            {ActBankaMusHavaleEft, "ActBankaMusHavaleEft", 37, 13, true, accountReference},
            {ActKasaKayit,
             "ActKasaKayit",
             6,
             2,
             true,
             {{"tarih_maskedit"}, {"IO"}, {"TIP"}, {"ZAMAN"}},
             Build::ByApprovedVersion,
             {{"cfisno"}}},
            {ActAlIrsTopFat, "ActAlIrsTopFat", 1, 6, true, document},
            {ActTcmbBankaKay, "ActTcmbBankaKay", 37, 5, true, {{"bankakodu"}}},
            {ActTcmbSubeKay, "ActTcmbSubeKay", 37, 6, true, {{"bankakodu"}, {"subekodu"}}},
            {ActBaglantiKay, "ActBaglantiKay", 5, 59, true, {{"baglantino"}}},
            {ActCariAltKod, "ActCariAltKod", 5, 66, true, {{"carianakod"}, {"tip"}, {"carialtkod"}}},
            {ActGenelGiderCariHesapFatura, "ActGenelGiderCariHesapFatura", 11, 12, true, {{"Seri"}, {"Dekont_no"}}},
            {ActSevkEmri, "ActSevkEmri", 1, 59, true, {{"dbNo"}}},
            {ActYuklemeEmri, "ActYuklemeEmri", 1, 60, true, {{"dbNo"}}},
            {ActBankaHesapKayıtları, "ActBankaHesapKayıtları", 37, 9, true, {{"VrnHesKodu"}}},
            {ActAlTemMektup, "ActAlTemMektup", 5, 80, true, {{"KayitNo"}}},
            {ActAlTalep, "ActAlTalep", 40, 1, true, document},
            {ActAlTeklif, "ActAlTeklif", 40, 2, true, document},
            {ActSatTalep, "ActSatTalep", 40, 3, true, document},
            {ActSatTeklif, "ActSatTeklif", 40, 4, true, document},
            {ActDinDepoHucre, "ActDinDepoHucre", 33, 1, true, {{"HucreKodu"}}},
            {ActDinDepoGrup, "ActDinDepoGrup", 33, 3, true, {{"HucreGrKodu"}}},
            {ActDinDepoHacim, "ActDinDepoHacim", 33, 2, true, {{"HacimKod"}}},
            {ActIhrDosya, "ActIhrDosya", 48, 2, true, {{"txtDosyaNo2"}}},
            {ActIthDosya, "ActIthDosya", 48, 23, true, {{"txtDosyaNo2"}}},
            {ActGumrukKodu, "ActGumrukKodu", 48, 15, true, {{"txtKod"}}},
            {ActBnkSabit, "ActBnkSabit", 37, 7, true, {{"VrnBankaKodu"}}},
            {ActBnkSubeSabit, "ActBnkSubeSabit", 37, 8, true, {{"VrnBankaKodu"}, {"VrnSubeKodu"}}},
            {ActBnkHesHareket, "ActBnkHesHareket", 37, 10, true, {{"VrnHesKodu"}}},
            {ActBnkTemTip, "ActBnkTemTip", 37, 25, true, {{"TemTipi"}}},
            {ActBnkGKSSabit, "ActBnkGKSSabit", 37, 11, true, {{"GKSNo"}}},
            {ActVBnkTemSabit, "ActVBnkTemSabit", 37, 12, true, {{"KayitNo"}}},
            {ActBnkHesArasHavaleEft, "ActBnkHesArasHavaleEft", 37, 14, true, accountReference},
            {ActBnkHesArasVirman, "ActBnkHesArasVirman", 37, 15, true, accountReference},
            {ActFaizlemeKapatma, "ActFaizlemeKapatma", 37, 19, true, accountReference},
            {ActTeminatMektubuKomisyon, "ActTeminatMektubuKomisyon", 37, 20, true, {{"KayitNo"}}},
            {ActVadeliHesapAma, "ActVadeliHesapAma", 37, 17, true, reference},
            {ActSpotKrediAma, "ActSpotKrediAma", 37, 18, true, reference},
            {ActUzunOrtaVadeliKrediAma, "ActUzunOrtaVadeliKrediAma", 37, 48, true, reference},
            {ActTaksitliKrediAma, "ActTaksitliKrediAma", 37, 49, true, reference},
            {ActSeriKodu, "ActSeriKodu", 11, 1, true, group},
            // The date is the second value, the sequence number the first.
            {ActSıraNo, "ActSıraNo", 11, 30, true, {{"Tarih", "", 1}, {"sirano", "", 0}}},
            {ActSozlesmeKodu, "ActSozlesmeKodu", 11, 29, true, {{"dbSozKodu"}}},
            {ActIsAkisYoluKodu, "ActIsAkisYoluKodu", 38, 1, true, {{"IsKodu"}}},
            {ActIsTipTanimlama, "ActIsTipTanimlama", 13, 3, true, group},
            {ActHizliTahsilat, "ActHizliTahsilat", 6, 15, true, {{"BelgeNo"}}},
            {ActKalKontKodu, "ActKalKontKodu", 35, 38, true, {{"nePersonelKod"}, {"neDepartman"}, {"nedKKBelgeNo"}}},
            {ActKalKontAriza, "ActKalKontAriza", 35, 7, true, {{"dbArkod"}}},
            {ActKalKontPersonel, "ActKalKontPersonel", 35, 25, true, person},
            {ActKalKontDepartman, "ActKalKontDepartman", 35, 2, true, {{"dbbolumkodu"}}},
            {ActKalKontOlcum, "ActKalKontOlcum", 35, 4, true, {{"dbkod"}}},
            {ActUAKAriza, "ActUAKAriza", 34, 1, true, {{"dbArkod"}}},
            {ActUAKAktivite, "ActUAKAktivite", 34, 2, true, {{"dbAktKod"}}},
            {ActUAKPersonel, "ActUAKPersonel", 34, 14, true, person},
            {ActUAK, "ActUAK", 34, 3, true, {{"neIsEmri"}}},
            {ActMrpMakine, "ActMrpMakine", 30, 12, true, {{"SIRKETKODU"}, {"DEMIR_KODU"}, {"DEMIR_ISMI"}}},
            {ActIUCMakine, "ActIUCMakine", 30, 45, true, {{"txtSirketKodu"}, {"txtDemirKodu"}}},
            {ActIUCMakineGrp, "ActIUCMakineGrp", 30, 51, true, group},
            {ActIUCKaynak, "ActIUCKaynak", 30, 48, true, {{"cbKaynakTipi"}, {"txtKaynakKodu"}, {"txtSirketKodu"}}},
            {ActIUCKaynakGrp, "ActIUCKaynakGrp", 30, 52, true, group},
            {ActIUCOperasyon, "ActIUCOperasyon", 30, 47, true, {{"txtOpKodu"}}},
            {ActIUCOperasyonGrp, "ActIUCOperasyonGrp", 30, 50, true, group},
            {ActIUCVardiyaPlani, "ActIUCVardiyaPlani", 30, 49, true, {{"FrVardiyaPlanlama1.txtVardiyaPlanNo"}}},
            {ActIUCRota, "ActIUCRota", 30, 46, true, {{"txtRotaKodu"}}},
            {ActMamulAna, "ActMamulAna", 28, 1, true, {{"ANAKOD"}}},
            {ActMamulGrup, "ActMamulGrup", 28, 2, true, {{"GRUPKOD"}}},
            {ActKasaTanimlama, "ActKasaTanimlama", 6, 1, true, {{"ks_kod"}}},
            {ActKalKontProsesGiris, "ActKalKontProsesGiris", 35, 40, true, {{"txtVirtualCombo"}, {"txtKod"}}},
            {ActUakUsk, "ActUakUsk", 34, 5, true, {{"emirno__1", "", 0}, {"emirno__2", "", 0}}},
            {ActKamyonSabit, "ActKamyonSabit", 31, 3, true, {{"Plaka"}}},
            {ActIHRMasrafDekont, "ActIHRMasrafDekont", 48, 11, true, {{"txtDenkontNo"}}},
            {ActITHMasrafDekont, "ActITHMasrafDekont", 48, 32, true, {{"txtDenkontNo"}}},
            {ActMasrafKod, "ActMasrafKod", 48, 10, true, {{"txtKod"}}},
            {ActMakBkmOtonomBakimEmri, "ActMakBkmOtonomBakimEmri", 43, 26, true, {{"EDT_BelgeNo"}}},
            {ActMakBkmBakimIslemKodu, "ActMakBkmBakimIslemKodu", 43, 9, true, {{"EDT_Kodu"}}},
            {ActLogRaporu, "ActLogRaporu", 27, 3, true, logReport},
            {ActFireTanim, "ActFireTanim", 16, 98, true, {{"FIRE_KOD"}}},
            {ActFIFORapor, "ActFIFORapor", 4, 168, true, {{"Stok_kodu_edit"}}},
            {ActFiktif, "ActFiktif", -1, -1, false, {}, Build::EachValue},
            {ActOzellikTanim, "ActOzellikTanim", 4, 339, false, {{"dbOzKod"}}},
            {ActDinDepoHucreToplama, "ActDinDepoHucreToplama", 33, 6, true, {{"", "", -1, Take::Empty}}},
            {ActLogWSettings, "ActLogWSettings", 0, 29, true, {}},
            {ActCariRiskGirisi, "ActCariRiskGirisi", 5, 82, true, {{"dbCariKod"}}},
            {ActSUsk, "ActSUsk", 16, 15, true, {{"rapor_no"}}},
            {ActTUsk, "ActTUsk", 16, 37, true, {{"Rapor_No"}}},
            {ActMamulParcalama, "ActMamulParcalama", 16, 92, true, {{"Rapor_No"}}},
            {ActPersonelTanimlama, "ActPersonelTanimlama", 30, 13, true, {{"ISYERI"}, {"SICILNO"}}},
            {ActMakBkmTalimatSablonlari, "ActMakBkmTalimatSablonlari", 43, 1, true, {{"EDT_BakimKodu"}}},
            {ActMakBkmBakimEmirleri, "ActMakBkmBakimEmirleri", 43, 4, true, {{"EDT_BelgeNo"}}},
            {ActMakBkmTalepKayitlari, "ActMakBkmTalepKayitlari", 43, 22, true, {{"edt_entrycode"}}},
            {ActBankaSozlesmeTanimlari, "ActBankaSozlesmeTanimlari", 37, 42, true, {{"SozKod"}}},
            {ActMcekAlindi, "ActMcekAlindi", 9, 3, true, {{"SC_NO"}}},
            {ActMsenAlindi, "ActMsenAlindi", 7, 3, true, {{"SC_NO"}}},
            {ActBelgeBazindaLogRaporu, "ActBelgeBazindaLogRaporu", 27, 99, true, logReport},
            {ActIletisimIzinKayitlari, "ActIletisimIzinKayitlari", 22, 67, true, {{"txtVirtualKayitTipi"}, {"txtKod"}}},
            {ActKisiselVeriYonet, "ActKisiselVeriYonet", 22, 62, false, {{"NeKayTip"}, {"neCariKod"}}},
        };
        return list;
    }();
    return rows;
}

const ActionRow& RowOf(TVrnLinkAction action)
{
    // The checked access throws for an action beyond the table's end, but a row in the wrong place
    // goes unnoticed.
    return Actions().at(static_cast<std::size_t>(action));
}

QString Key(int module, int program)
{
    // The separator keeps pairs apart that would run together as digits: module 1 with program 12
    // is 1#12 and module 11 with program 2 is 11#2, where plain joining gives 112 for both.
    return QStringLiteral("%1#%2").arg(module).arg(program);
}

// The hash answers lookups, while the list keeps the order of registration, which a QHash does not
// preserve.
struct ActionTable {
    QHash<QString, TVrnLinkAction> actions;
    QStringList order;

    void Add(const QString& key, TVrnLinkAction action)
    {
        // QHash::insert would silently replace the earlier action, so a repeated key stops the
        // build with an exception. The static table then stays unbuilt, and the next call tries
        // again.
        if (actions.contains(key))
            throw platform::Exception(QStringLiteral("Duplicates not allowed: %1").arg(key));
        actions.insert(key, action);
        order << key;
    }
};

const ActionTable& LinkActionTable()
{
    // ActNone is keyed as well, so the pair of -1 and -1 is a regular entry and appears among the
    // keys.
    static const ActionTable table = [] {
        ActionTable built;
        // Rows that are not keyed are skipped here but can still be reached by their action
        // through RowOf.
        for (const ActionRow& row : Actions())
            if (row.keyed)
                built.Add(Key(row.module, row.program), row.action);
        // The bank account records are also reached from the program that lists them.
        built.Add(Key(37, 59), ActBankaHesapKayıtları);
        return built;
    }();
    return table;
}

// ---- lookup definitions

struct LookupField {
    // The column as handed to the lookup dialog. It may start with DISTINCT, so it is not always a
    // bare column name.
    const char* name;
    // A message number, resolved to text together with titleModule only when the lookup runs, so
    // the table itself holds no display text.
    int title;
    int titleModule;
    // Passed on unchanged to the lookup column; rows that name no type get 1.
    int type = 1;
};

// One lookup dialog for an action. The row is first turned into JSON by DefinitionText and read
// back by RunLinkLookup, so a new member needs a place in both.
struct LookupRow {
    TVrnLinkAction action;
    const char* table;
    int caption;
    int captionModule;
    // A plain SQL condition, which may be empty only when addWhereX is false.
    const char* where;
    // When set, RunLinkLookup appends " And " and a further condition. This is why rows without a
    // condition of their own carry 1=1: an empty text would leave the And with nothing before it.
    bool addWhereX;
    // The first field becomes the dialog's leading column. RunLinkLookup has room for ten and
    // ignores fields beyond that.
    std::vector<LookupField> fields;
};

const std::vector<LookupRow>& Lookups()
{
    // The shared column lists below are copied into the rows, so changing one of them changes each
    // lookup that uses it.
    static const std::vector<LookupRow> rows = [] {
        const std::vector<LookupField> document{{"FATIRS_NO", 1047, 1},
                                                {"CARI_KODU", 943, 1},
                                                {"Cari_Isim", 1122, 1},
                                                {"TARIH", 503, 1, 11},
                                                {"ACIKLAMA", 731, 1}};
        // The invoice lookups show the document columns and one more. This sixth field lands in
        // the second group of columns that RunLinkLookup passes to the dialog.
        std::vector<LookupField> invoice = document;
        invoice.push_back({"GIB_FATIRS_NO", 3739, 1});
        std::vector<LookupField> offer = document;
        // Position 2 is the customer name column in the document list. Inserting a field before it
        // there would rename the wrong column here.
        offer[2].name = "CARI_ISIM";
        // SQL accepts DISTINCT only at the head of the column list, so the field that carries it
        // has to stay first.
        const std::vector<LookupField> productionSlip{{"DISTINCT URETSON_FISNO", 530, 16},
                                                      {"URETSON_TARIH", 151, 16, 9}};
        // ISNULL turns a missing type into an empty text, which passes the test. A bare NOT IN
        // yields unknown for NULL, and those rows would drop out of the lookup.
        const char* notGH = "ISNULL( BELGE_TIPI,  '' )  NOT IN ('G', 'H')";
        // Shared by the three personnel actions, which all read the same table.
        const std::vector<LookupField> workplace{{"ISYERI", 420, 34}};
        const std::vector<LookupField> operation{{"OPKODU", 662, 16}, {"OPISIM", 665, 16}};
        const std::vector<LookupField> customer{{"CARI_KOD", 305, 5}, {"CARI_ISIM", 307, 5}};
        const std::vector<LookupField> voucherSeries{{"SERI_NO", 310, 11}, {"ACIKLAMA", 548, 11}};
        // At most one row per action is allowed, and the order has no effect. A condition built on
        // OR needs its own outer brackets, as in ActSatIrs, because AND binds tighter: without
        // them the appended condition would limit only the last alternative.
        return std::vector<LookupRow>{
            {ActSatFat, "FATREHBER", 1802, 1, "FTIRSIP='1'", true, invoice},
            {ActAlisFat, "FATREHBER", 1802, 1, "FTIRSIP='2'", true, invoice},
            {ActSatIrs, "IRSREHBER", 1802, 1, "((FTIRSIP='3')OR (FTIRSIP = 'A') OR (FTIRSIP = 'E')) ", true, document},
            {ActAlisIrs, "IRSREHBER", 1802, 1, "FTIRSIP='4'", true, document},
            {ActMSip, "SIPREHBER", 1802, 1, "FTIRSIP='6'", true, document},
            {ActSSip, "SIPREHBER", 1802, 1, "FTIRSIP='7'", true, document},
            {ActDAT, "FATUIRS", 1802, 1,
             "FTIRSIP = '8' AND (\t(ISNULL(YEDEK, '') = 'D') OR (ISNULL(YEDEK, '') <> 'X')\t)", true, document},
            {ActAmbarGiris, "FATUIRS", 1802, 1, "FTIRSIP = '9' AND \t(ISNULL(YEDEK, '') = 'X') ", true, document},
            {ActAmbarCikis, "FATUIRS", 1802, 1, "FTIRSIP = '8' AND (ISNULL(YEDEK, '') = 'X')", true, document},
            {ActAlTalep, "TEKLIFREH", 104, 40, "FTIRSIP='C'", true, offer},
            {ActAlTeklif, "TEKLIFREH", 104, 40, "FTIRSIP='D'", true, offer},
            {ActSatTalep, "TEKLIFREH", 104, 40, "FTIRSIP='G'", true, offer},
            {ActSatTeklif, "TEKLIFREH", 104, 40, "FTIRSIP='H'", true, offer},
            {ActYuklemeEmri, "SEVKTRA", 2987, 1, "TIP = 3 AND IRSFLAG= 0", false, {{"DISTINCT BELGENO", 2315, 1}}},
            {ActStsabit, "STSABIT", 498, 4, "", false, {{"STOK_KODU", 506, 4}, {"STOK_ADI", 507, 4}}},
            {ActMuhDetayKod,
             "STMUHDETAY",
             496,
             4,
             "1=1",
             true,
             {{"MUH_DETAYKOD", 520, 4, 2},
              {"ALIS_HESABI", 770, 4},
              {"ALISTAN_IADE", 1435, 4},
              {"SATIS_HESABI", 772, 4},
              {"SATISTAN_IADE", 1436, 4}}},
            {ActCasabit, "CASABIT", 306, 5, "1=1", true, customer},
            {ActCariRiskGirisi, "CASABIT", 306, 5, "1=1", true, customer},
            {ActRecete, "STSABIT", 527, 16, "", false, {{"STOK_KODU", 520, 16}, {"STOK_ADI", 521, 16}}},
            {ActUretSonFis, "STOKURS", 529, 16, notGH, true, productionSlip},
            {ActIsEmriUstIEAcik,
             "ISEMRIEKR",
             156,
             16,
             "",
             false,
             {{"ISEMRINO", 150, 16},
              {"TARIH", 151, 16, 11},
              {"STOK_KODU", 520, 16},
              {"CLC_STOK_ADI", 521, 16},
              {"RefIsEmriNo", 972, 16}}},
            {ActSUsk,
             "STOKURS",
             529,
             16,
             "1=1",
             true,
             {{"URETSON_FISNO", 530, 16},
              {"URETSON_TARIH", 151, 16, 11},
              {"URETSON_MAMUL", 70, 16},
              {"URETSON_DEPO", 531, 16, 3},
              {"URETSON_MIKTAR", 508, 16, 6}}},
            {ActUretPlanRevNo,
             "PLANLANAN_BILDEG",
             515,
             35,
             "",
             false,
             {{"REVIZYONNO", 596, 16},
              {"PLANLANAN_TARIH", 645, 16, 9},
              {"ACIKLAMA", 974, 16, 15},
              {"MAMUL_KODU", 276, 16},
              {"MAMUL_ISMI", 288, 16}}},
            {ActTUsk, "STOKURS", 529, 16, notGH, true, productionSlip},
            {ActUretIstKodu, "ISTASYON", 660, 16, "", false, {{"ISTKODU", 656, 16}, {"ISTISIM", 657, 16}}},
            {ActUretOpKodu, "OPERATIONS_KATALOG", 663, 16, "", false, operation},
            {ActMamulParcalama, "STOKURS", 529, 16, notGH, true, productionSlip},
            {ActMustahsil,
             "MUSTAHSI",
             545,
             21,
             "",
             false,
             {{"FATIRS_NO", 503, 21}, {"CARI_KODU", 504, 21}, {"CARI_ISIM", 511, 21}, {"TARIH", 687, 21, 11}}},
            {ActMamulAna, "MALIANAG", 569, 28, "", false, {{"ANAKOD", 554, 28}, {"ANAISMI", 555, 28}}},
            {ActMamulGrup, "MALIGRUP", 569, 28, "", false, {{"GRUPKOD", 604, 28}, {"ISIM", 605, 28}}},
            {ActMrpMakine, "MRPMAKINE_FOR_KAPASITE", 695, 16, "", false, {{"SIRKETKODU", 420, 34}}},
            {ActPersonelTanimlama, "MRPISCI", 2081, 34, "", false, workplace},
            {ActIUCMakine, "MRPMAKINE_FOR_CIZELGE", 695, 16, "", false, {{"DISTINCT SIRKETKODU", 420, 34}}},
            {ActIUCOperasyon, "OPERATIONS_KATALOG", 663, 16, "", false, operation},
            {ActIUCKaynak, "VORELKLOG", 784, 255, "MODNO=30 AND PRGNO=48", false, {{"DISTINCT KEY1", 914, 16}}},
            {ActUAK,
             "UAKANA",
             73,
             34,
             "",
             false,
             {{"DISTINCT ISEMRINO", 4, 34}, {"STOKKODU", 5, 34}, {"STOK_ADI", 61, 34}}},
            {ActUAKPersonel, "MRPISCI", 2081, 34, "", false, workplace},
            {ActKalKontPersonel, "MRPISCI", 2081, 34, "", false, workplace},
            {ActKalKontKodu,
             "KKMAS",
             391,
             35,
             "",
             false,
             {{"KKNO", 151, 35},
              {"STOKKODU", 43, 35},
              {"STHAR_ACIKLAMA", 41, 35},
              {"IRSALIYENO", 357, 35},
              {"ISEMRINO", 158, 35}}},
            {ActBankaHesapKayıtları,
             "BNKHESSABITOTR",
             202,
             37,
             "1=1",
             true,
             {{"VrnHesKodu", 201, 37}, {"VRNBANKAISMI", 131, 37}}},
            {ActBankaSozlesmeTanimlari,
             "KRTSOZMASEKR",
             1995,
             37,
             "",
             false,
             {{"SOZKOD", 1994, 37}, {"ACIKLAMA", 85, 37}}},
            {ActMakBkmTalimatSablonlari, "BKMSB", 1, 43, "", false, {{"BKMKODU", 121, 43}, {"BKMADI", 125, 43}}},
            {ActMakBkmBakimEmirleri,
             "BKMTALEP",
             583,
             43,
             "",
             false,
             {{"BELGENO", 122, 43}, {"TLPBASTAR", 85, 43, 11}, {"BKMBASTAR", 238, 43, 11}}},
            {ActMakBkmTalepKayitlari,
             "FAILUREPREQUISITION",
             694,
             43,
             "",
             false,
             {{"CODE", 465, 43, -1}, {"OWNER", 375, 43, -1}, {"DESCRIPTION", 376, 43, -1}}},
            {ActIHRMasrafDekont, "DEKSERI", 349, 11, "1=1", false, voucherSeries},
            {ActITHMasrafDekont, "DEKSERI", 349, 11, "1=1", false, voucherSeries},
        };
    }();
    return rows;
}

// A definition as one JSON object; the restriction keeps its tab characters inside the string.
QString DefinitionText(const LookupRow& row)
{
    QStringList fields;
    // The markers are filled one after another, starting with the name, so a field name must not
    // contain a percent sign followed by a digit.
    for (const LookupField& field : row.fields)
        fields << QStringLiteral(R"({"FieldName":%1,"DisplayDilKodu":%2,"DisplayDilModul":%3,"FieldType":%4})")
                      .arg(JsonString(QString::fromUtf8(field.name)))
                      .arg(field.title)
                      .arg(field.titleModule)
                      .arg(field.type);
    // JsonString writes a tab as a backslash and t, and the following step turns it back into a
    // raw tab, as in the condition of ActDAT. That is not strict JSON, so the text has to be read
    // with ParseJsonObject, which escapes such tabs again.
    QString where = JsonString(QString::fromUtf8(row.where));
    where.replace(QLatin1String("\\t"), QLatin1String("\t"));
    // The condition, the flag and the finished fields are filled in by a single call, so a percent
    // sign inside a condition or a field is not taken for a marker.
    return QStringLiteral(R"({"TableName":%1,"CaptionDilKodu":%2,"CaptionDilModul":%3,"WhereClause":%4,)"
                          R"("AddWhereXValue":%5,"Fields":[%6]})")
        .arg(JsonString(QString::fromUtf8(row.table)))
        .arg(row.caption)
        .arg(row.captionModule)
        .arg(where, row.addWhereX ? QStringLiteral("true") : QStringLiteral("false"), fields.join(QLatin1Char(',')));
}

// Holds the finished JSON text by action. Actions without a lookup are simply absent, which
// LinkLookupDefinition reports as an empty text.
const QHash<TVrnLinkAction, QString>& LinkLookupTable()
{
    static const QHash<TVrnLinkAction, QString> table = [] {
        QHash<TVrnLinkAction, QString> built;
        for (const LookupRow& row : Lookups()) {
            // A second definition for an action would overwrite the first in the hash, so it
            // raises an exception that names the action.
            if (built.contains(row.action))
                throw platform::Exception(QStringLiteral("Duplicates not allowed: %1").arg(LinkActionName(row.action)));
            built.insert(row.action, DefinitionText(row));
        }
        return built;
    }();
    return table;
}

// A static inside a function exists from its first use, so another source file can register a
// selection during start-up without depending on the order in which globals are built. It is empty
// until then.
LinkTargetSelection& TargetSelection()
{
    static LinkTargetSelection selection;
    return selection;
}

// The names are decoded as UTF-8. The value is stored as given; an empty one becomes a blank only
// when the JSON is built.
void AddControl(TVrnFormLink& link, const LinkControl& control, const QString& value)
{
    TVrnFormLinkControl& added = link.Add();
    added.CtrlName = QString::fromUtf8(control.name);
    added.CtrlPropName = QString::fromUtf8(control.property);
    added.CtrlValue = value;
}

// Walks the controls, not the values: surplus values are ignored and missing ones read as empty,
// so the caller's list may have any length.
void AddControls(TVrnFormLink& link, const std::vector<LinkControl>& controls, const QStringList& values)
{
    int next = 0;
    for (const LinkControl& control : controls) {
        // An explicit index wins over the running position. For ActSıraNo the values "7" and "x"
        // give Tarih the "x" from index 1 and sirano the "7" from index 0.
        const int index = control.index >= 0 ? control.index : next;
        // The position advances for each control, also for one with an explicit index or one that
        // is left out, so it always equals the control's place in the list.
        ++next;
        // QStringList::value returns an empty text beyond the end instead of failing, so a short
        // list still yields the control, only without a value.
        const QString value = values.value(index);
        switch (control.take) {
        case Take::Value: AddControl(link, control, value); break;
        // The depot "0" opens the program with an empty key, while "3" is passed as it stands.
        // Only the exact text "0" is meant; "00" is kept.
        case Take::UnlessZero: AddControl(link, control, value == QLatin1String("0") ? QString() : value); break;
        // Leaving the control out differs from adding it empty, since ToJson would send a blank
        // for an empty one.
        case Take::WhenGiven:
            if (!value.isEmpty())
                AddControl(link, control, value);
            break;
        // The given value is ignored here. The control is still needed, so that the payload holds
        // one entry.
        case Take::Empty: AddControl(link, control, QString()); break;
        }
    }
}

} // namespace

// Replaces the previous selection. Passing an empty function puts ShowLinkWizard back to showing
// its message.
void SetLinkTargetSelection(LinkTargetSelection selection)
{
    TargetSelection() = std::move(selection);
}

QString LinkActionName(TVrnLinkAction action)
{
    return QString::fromUtf8(RowOf(action).name);
}

// The keys follow the table's row order, with the additional key 37#59 at the end.
QStringList LinkActionKeys()
{
    return LinkActionTable().order;
}

// An action without a lookup gives a null text, not an error, and RunLinkLookup relies on this to
// skip the dialog.
QString LinkLookupDefinition(TVrnLinkAction action)
{
    return LinkLookupTable().value(action);
}

TVrnLinkAction TVrnFormlinkFactory::GetLinkAction(int AModulNo, int AProgramNo)
{
    // An unknown pair gives ActNone. So does a program whose only row is not keyed, such as 4 and
    // 339, although its action exists.
    return LinkActionTable().actions.value(Key(AModulNo, AProgramNo), ActNone);
}

// Values are matched to controls by position only, so the caller must know the order in the
// action's row. The result is never null, but it may be a link without a target.
std::unique_ptr<TVrnFormLink> TVrnFormlinkFactory::GetVrnLink(TVrnLinkAction AnAction, const QStringList& AValue,
                                                              TVrnFormLink::TOnVrnLinkBeforeExecute ALinkBeforeExecute)
{
    auto link = std::make_unique<TVrnFormLink>();
    link->OnLinkBeforeExecute = std::move(ALinkBeforeExecute);
    const ActionRow& row = RowOf(AnAction);
    // ActNone and ActFiktif carry -1 here, so EmptyLink is true for them and LinkExecute does
    // nothing unless its before-handler supplies another link.
    link->ModulNo = row.module;
    link->ProgramNo = row.program;
    switch (row.build) {
    case Build::Listed: AddControls(*link, row.controls, AValue); break;
    case Build::EachValue:
        // ActFiktif has no fixed controls; three values give three nameless controls in the same
        // order.
        for (const QString& value : AValue)
            AddControl(*link, {""}, value);
        break;
    case Build::ByApprovedVersion:
        // The two lists read the values differently: value 0 is tarih_maskedit in the first and
        // cfisno in the alternative. A caller has to prepare its values for the version in force.
        AddControls(*link, core::OnayliSurumKontrol(9, 0, 18, false) ? row.controls : row.alternative, AValue);
        break;
    }
    return link;
}

// Builds a link for a program that needs no row in the action table. The caller gets null when the
// text is not a JSON object and has to check for it.
std::unique_ptr<TVrnFormLink> TVrnFormlinkFactory::GetVrnCustomLink(int AModulNo, int AProgramNo, const QString& AData)
{
    const std::optional<QJsonObject> object = ParseJsonObject(AData);
    if (!object)
        return nullptr;
    auto link = std::make_unique<TVrnFormLink>();
    link->ModulNo = AModulNo;
    link->ProgramNo = AProgramNo;
    // Without a Data member the link has its target but no controls, and isValid then rejects it
    // unless the target is -1.
    if (object->contains(QLatin1String("Data")))
        for (const QJsonValue& element : object->value(QLatin1String("Data")).toArray()) {
            TVrnFormLinkControl& control = link->Add();
            // The member names differ from those that Deserilize reads, so the two texts are not
            // interchangeable. A value given as a JSON number reads as empty, because toString
            // converts only strings.
            control.CtrlValue = element.toObject().value(QLatin1String("CtrlValue")).toString();
            control.CtrlName = element.toObject().value(QLatin1String("CtrlName")).toString();
        }
    return link;
}

// The target keeps its description and both of its handlers; only the target numbers, the hint and
// the controls are replaced.
void TVrnFormlinkFactory::CopyLink(const TVrnFormLink& ASourceLink, TVrnFormLink& ATargetLink)
{
    // Clearing comes before copying, so source and target must be two different links. References
    // to the target's former controls are invalid from here on.
    ATargetLink.Clear();
    ATargetLink.ModulNo = ASourceLink.ModulNo;
    ATargetLink.ProgramNo = ASourceLink.ProgramNo;
    ATargetLink.RaporHint = ASourceLink.RaporHint;
    for (int i = 0; i < ASourceLink.Count(); ++i) {
        const TVrnFormLinkControl& source = ASourceLink.GetLinkControl(i);
        // The fields are copied one by one instead of through Assign, because Assign leaves the
        // property name out.
        TVrnFormLinkControl& control = ATargetLink.Add();
        control.CtrlName = source.CtrlName;
        control.CtrlValue = source.CtrlValue;
        control.CtrlPropName = source.CtrlPropName;
        control.RefCtrlName = source.RefCtrlName;
    }
}

// Turns the stored definition into a dialog call and returns the user's choice as text. The wizard
// splits that text at semicolons.
QString TVrnFormlinkFactory::RunLinkLookup(TVrnLinkAction action)
{
    const QString definition = LinkLookupDefinition(action);
    // No definition means no dialog, and the caller goes on with an empty choice.
    if (definition.trimmed().isEmpty())
        return QString();
    const QJsonObject object = ParseJsonObject(definition).value_or(QJsonObject());
    QString where = object.value(QLatin1String("WhereClause")).toString();
    // The temporary query exists only to supply the extra condition. FTIRSIP='1' becomes
    // "FTIRSIP='1' And " followed by that text.
    if (object.value(QLatin1String("AddWhereXValue")).toBool())
        where += QStringLiteral(" And ") + data::TXQuery().WhereXValue();
    // Ten places match the dialog call below, which takes one leading column, then four, then
    // five.
    std::array<core::LookupColumn, 10> columns;
    const QJsonArray fields = object.value(QLatin1String("Fields")).toArray();
    // The count is capped so that the loop cannot write past the array. It also goes to the
    // dialog: for a definition with two fields it is 2, though all ten columns are passed.
    const int count = std::min<int>(static_cast<int>(fields.size()), static_cast<int>(columns.size()));
    for (int i = 0; i < count; ++i) {
        const QJsonObject field = fields.at(i).toObject();
        // The titles are looked up at each run, from the message number and module kept in the
        // definition.
        columns[i] = {field.value(QLatin1String("FieldName")).toString(),
                      core::MesajGetir(field.value(QLatin1String("DisplayDilKodu")).toInt(),
                                       field.value(QLatin1String("DisplayDilModul")).toInt()),
                      field.value(QLatin1String("FieldType")).toInt()};
    }
    const QString caption = core::MesajGetir(object.value(QLatin1String("CaptionDilKodu")).toInt(),
                                             object.value(QLatin1String("CaptionDilModul")).toInt());
    // The result is shared state outside this class, so it is emptied first. Otherwise a dialog
    // closed without a choice could hand back the selection of an earlier lookup.
    core::SetRehberSonucu(QString());
    // The choice is read right after this call, so the dialog has to be finished when it returns.
    core::ShowRehber(object.value(QLatin1String("TableName")).toString(), columns[0],
                     {columns[1], columns[2], columns[3], columns[4]}, caption, where, static_cast<std::uint8_t>(count),
                     {}, false, {columns[5], columns[6], columns[7], columns[8], columns[9]});
    return core::RehberSonucu();
}

// Runs in a fixed order: the registered selection names the action, the lookup yields the key
// values, and the factory builds the link. It never returns null.
std::unique_ptr<TVrnFormLink> TVrnFormlinkFactory::ShowLinkWizard()
{
    TVrnLinkInfo info;
    // Without a registered selection the user gets a message and the caller an empty link, so the
    // result can be used without a null check.
    if (!TargetSelection()) {
        core::ShowVorelkMesaj(core::MesajGetir(NoTargetSelection), core::MessageKind::Information);
        return std::make_unique<TVrnFormLink>();
    }
    // The selection fills the record by reference. Its ActionType decides both the lookup and the
    // link, and LinkDesc only serves the description.
    TargetSelection()(info);
    const QString chosen = RunLinkLookup(info.ActionType);
    // Splitting an empty text would give a list with one empty entry, and ActFiktif would turn
    // that into a control. A choice of "A;5" gives the values "A" and "5" in this order.
    const QStringList values = chosen.isEmpty() ? QStringList() : chosen.split(QLatin1Char(';'));
    std::unique_ptr<TVrnFormLink> link = GetVrnLink(info.ActionType, values);
    // An empty link passes isValid without having controls, so the count is tested before control
    // 0 is read, which would otherwise throw. A first value "A1" with the description "Order"
    // gives "A1 - Order"; a link that fails the test keeps an empty description.
    if (link->isValid() && link->Count() > 0)
        link->Description = QStringLiteral("%1 - %2").arg(link->GetLinkControl(0).CtrlValue, info.LinkDesc);
    return link;
}

} // namespace links
