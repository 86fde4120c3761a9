/*
 * Fills a PARAM record with a branch's invoice settings and can insert a row of default settings
 * for a branch. FatuPrmOku takes the branch's row from the caller's open query, adds settings from
 * cached parameter tables and finally applies the overrides of two product variants. Plain columns
 * are described in a table of rules that ReadColumn applies, while settings that depend on one
 * another are worked out by hand in ReadRow. The order of the steps matters, because later ones
 * read or overwrite what earlier ones stored in the record.
 */
#include "documents/lines/invoice_parameters.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "core/text_helpers.h"
#include "data/query.h"
#include "data/query_cache.h"
#include "erp/data_shortcuts.h"
#include "erp/erp_session.h"
#include "platform/exceptions.h"
#include "platform/number_text.h"

#include <variant>

namespace documents {

namespace {

// The zero character stands for "no value". It equals neither 'E' nor 'H', so a setting left at
// Null fails a test for Yes and a test for No alike.
constexpr QChar Null{};
constexpr QChar Yes{u'E'};
constexpr QChar No{u'H'};

// A one-character setting: its first character, EmptyDefault for an empty text, MissingDefault when the table
// lacks an optional column.
struct CharRule {
    QChar PARAM::*field;
    // Handed to core::IlkKarakter as its fallback when the column is there.
    QChar emptyDefault;
    // Used when no field was found, which ReadColumn lets happen just for optional columns. The
    // two defaults can differ: OKCBILGI gives Null when empty but 'H' when missing.
    QChar missingDefault;
    constexpr CharRule(QChar PARAM::*f, QChar empty, QChar missing)
        : field(f), emptyDefault(empty), missingDefault(missing)
    {
    }
};
// A text of at most Length characters; empty when missing.
struct TextRule {
    QString PARAM::*field;
    // Longer texts are cut without a message; a length of 20 keeps the first 20 characters.
    int length;
};
// 'E' reads as true; false when missing.
struct FlagRule {
    bool PARAM::*field;
};
// A number; 0 when missing.
struct NumberRule {
    // The type of the member held here decides how the column is read: a double through AsFloat,
    // the integer types through AsInteger.
    std::variant<double PARAM::*, std::int32_t PARAM::*, std::uint8_t PARAM::*> field;
    // The three constructors let a table row name just the member; the overload picks the matching
    // alternative of the variant.
    constexpr NumberRule(double PARAM::*f) : field(f) {}
    constexpr NumberRule(std::int32_t PARAM::*f) : field(f) {}
    constexpr NumberRule(std::uint8_t PARAM::*f) : field(f) {}
};

// One row of the table below. It ties a column to a member of PARAM through its rule, so a further
// plain setting needs a new row and no new reading code.
struct Column {
    // Looked up as Latin-1 text. Column and member names can differ, as with MUSTMALBAZIFIAT,
    // which fills OZELKOD1_TABLODANMI, so the pairing in the table is what counts.
    const char* name;
    // Holds exactly one kind of rule; ReadColumn needs a branch for each kind that is added here.
    std::variant<CharRule, TextRule, FlagRule, NumberRule> rule;
    // Columns of later versions, which a table may lack.
    bool optional;
};

// The settings of the branch's row read by rule alone, in the order of the record.
const Column RowColumns[] = {
    {"MAL_BAZI_ISKONTOSU", CharRule(&PARAM::MAL_BAZI_ISKONTOSU, Null, Null), false},
    {"MAL_FAZLASI_ISKONTO", CharRule(&PARAM::MAL_FAZLASI_ISKONTOSU, Null, Null), false},
    {"MAL_FAZLASI_KDVSI", CharRule(&PARAM::MAL_FAZLASI_KDVSI, Null, Null), false},
    {"MALFAZKDVSIBRUTNET", CharRule(&PARAM::MALFAZKDVSIBRUTNET, Null, Null), false},
    {"ISKONTO3", CharRule(&PARAM::ISKONTO3, Null, Null), false},
    {"ISKONTO3_TANIM", TextRule(&PARAM::ISKONTO3_TANIM, 20), false},
    {"ISKONTO4", CharRule(&PARAM::ISKONTO4, Null, Null), false},
    {"ISKONTO4_TANIM", TextRule(&PARAM::ISKONTO4_TANIM, 20), false},
    {"ISKONTO5", CharRule(&PARAM::ISKONTO5, Null, Null), false},
    {"ISKONTO5_TANIM", TextRule(&PARAM::ISKONTO5_TANIM, 20), false},
    {"ISKONTO5_HESAPLANSI", CharRule(&PARAM::ISKONTO5_HESAPLANSI, 'H', 'H'), false},
    {"FAT_ALTM1_VARMI", CharRule(&PARAM::FAT_ALTM1_VARMI, Null, Null), false},
    {"FAT_ALTM1_TANIM", TextRule(&PARAM::FAT_ALTM1_TANIM, 20), false},
    {"FAT_ALTM1_HESAPLANSI", CharRule(&PARAM::FAT_ALTM1_HESAPLANSI, Null, Null), false},
    {"FAT_ALTM2_VARMI", CharRule(&PARAM::FAT_ALTM2_VARMI, Null, Null), false},
    {"NAKLIYE_KDV_ORANI", NumberRule(&PARAM::NAKLIYE_KDV_ORANI), false},
    {"FAT_ALTM2_TANIM", TextRule(&PARAM::FAT_ALTM2_TANIM, 20), false},
    {"FAT_ALTM2_HESAPLANSI", CharRule(&PARAM::FAT_ALTM2_HESAPLANSI, Null, Null), false},
    {"SIGORTA_FON_ORANI", NumberRule(&PARAM::SIGORTA_FON_ORANI), false},
    {"SIGORTA_FON_KDV_ORAN", NumberRule(&PARAM::SIGORTA_FON_KDV_ORAN), false},
    {"EKSI_BAKIYE_GOSTERIM", CharRule(&PARAM::EKSI_BAKIYE_GOSTERIM, Null, Null), false},
    {"OZEL_KOD1", CharRule(&PARAM::OZEL_KOD1, Null, Null), false},
    {"OZEL_KOD2", CharRule(&PARAM::OZEL_KOD2, Null, Null), false},
    {"ACIKLAMA", CharRule(&PARAM::ACIKLAMA, Null, Null), false},
    {"FATURADA_SERI_VARMI", CharRule(&PARAM::FATURADA_SERI_VARMI, Null, Null), false},
    {"TUTARDAN_BIRIM_FIATA", CharRule(&PARAM::TUTARDAN_BIRIM_FIATA, Null, Null), false},
    {"MUSTERI_RISK_UYARISI", CharRule(&PARAM::MUSTERI_RISK_UYARISI, Null, Null), false},
    {"AMBNO_TAKIBI", CharRule(&PARAM::AMBNO_TAKIBI, Null, Null), false},
    {"CARIDE_BOLUNSUN", CharRule(&PARAM::CARIDE_BOLUNSUN, Null, Null), false},
    {"DEP_SIPNO", CharRule(&PARAM::DEP_SIPNO, Null, Null), false},
    {"AMBARCIKISTAKODDEGIS", CharRule(&PARAM::AMBARCIKISTAKODDEGIS, Null, Null), false},
    {"FIAT_DEGISIM", CharRule(&PARAM::FIAT_DEGISIM, Null, Null), false},
    {"SIPHERTES", CharRule(&PARAM::SIPHERTES, Null, Null), false},
    {"ALISTAEK", CharRule(&PARAM::ALISTAEK, Null, Null), false},
    {"SATISTAEK", CharRule(&PARAM::SATISTAEK, Null, Null), false},
    {"BENZIN", CharRule(&PARAM::BENZIN, Null, Null), false},
    {"MUSTMALBAZIFIAT", CharRule(&PARAM::OZELKOD1_TABLODANMI, Null, Null), false},
    {"KDVDEGIS", CharRule(&PARAM::KDVDEGIS, Null, Null), false},
    {"SIPKN", CharRule(&PARAM::SIPKN, Null, Null), false},
    {"SABISKMALBAZ", CharRule(&PARAM::SABISKMALBAZ, Null, Null), false},
    {"URET_RECETE", CharRule(&PARAM::URET_RECETE, Null, Null), false},
    {"FARKLI_BIRIMDEN_GIRI", CharRule(&PARAM::FARKLI_BIRIMDEN_GIRI, Null, Null), false},
    {"DEP_TRANS_CARIYE", CharRule(&PARAM::DEP_TRANS_CARIYE, Null, Null), false},
    {"MALIYET_TIPI", CharRule(&PARAM::MALIYET_TIPI, Null, Null), false},
    {"IRS_ODEME_GUN_TAKIBI", CharRule(&PARAM::IRS_ODEME_GUN_TAKIBI, Null, Null), false},
    {"FAT_SIPARIS_TAKIBI", CharRule(&PARAM::FAT_SIPARIS_TAKIBI, Null, Null), false},
    {"FON_BRUT_NET", CharRule(&PARAM::FON_BRUT_NET, Null, Null), false},
    {"KDV_SORULSUN", CharRule(&PARAM::KDV_SORULSUN, Null, Null), false},
    {"KDV_DH", CharRule(&PARAM::KDV_DH, Null, Null), false},
    {"EK_ALAN", CharRule(&PARAM::EK_ALAN, Null, Null), false},
    {"STOK_AYIR", CharRule(&PARAM::STOK_AYIR, Null, Null), false},
    {"EBAT_GIRILECEK", CharRule(&PARAM::EBAT_GIRILECEK, Null, Null), false},
    {"ALIS_FIATI", CharRule(&PARAM::ALIS_FIATI, Null, Null), false},
    {"ALISLAR_BASILSIN", CharRule(&PARAM::ALISLAR_BASILSIN, 'H', 'H'), false},
    {"ISKONTO3_ORANLANSIN", CharRule(&PARAM::LokalDepoOnay, Null, Null), false},
    {"EBATLAR_KACA_BOLUNSU", CharRule(&PARAM::EBATLAR_KACA_BOLUNSU, Null, Null), false},
    {"IKINCI_MIKTAR_GIRILS", CharRule(&PARAM::IKINCI_MIKTAR_GIRILS, 'H', 'H'), false},
    {"EBAT_TUTULSUN", CharRule(&PARAM::EBAT_TUTULSUN, Null, Null), false},
    {"BFISK_ILK", CharRule(&PARAM::BFISK_ILK, 'H', 'H'), false},
    {"KOD2_ZORLANSIN", CharRule(&PARAM::KOD2_ZORLANSIN, 'H', 'H'), false},
    {"ACIK_ZORLANSIN", CharRule(&PARAM::ACIK_ZORLANSIN, Null, Null), false},
    {"YUZDE_SORULSUN", CharRule(&PARAM::YUZDE_SORULSUN, Null, Null), false},
    {"BRUT_GECSIN", CharRule(&PARAM::BRUT_GECSIN, Null, Null), false},
    {"GECICI_KDV_SIFIRLAMA", CharRule(&PARAM::GECICI_KDV_SIFIRLAMA, Null, Null), false},
    {"KOD2_SKOD", CharRule(&PARAM::KOD2_SKOD, Null, Null), false},
    {"IRS_CARI", CharRule(&PARAM::IRS_CARI, Null, Null), false},
    {"FON_SADECE_ALISTA", CharRule(&PARAM::FON_SADECE_ALISTA, Null, Null), false},
    {"ADET_ISKONTOSU", CharRule(&PARAM::ADET_ISKONTOSU, Null, Null), false},
    {"BOLGF_HERSATIR", CharRule(&PARAM::BOLGF_HERSATIR, 'H', 'H'), false},
    {"BAZTSOR", CharRule(&PARAM::BAZTSOR, Null, Null), false},
    {"SATIR_BAZI_FIAT", CharRule(&PARAM::SATIR_BAZI_FIAT, Null, Null), false},
    {"TRANSIT_IRS", CharRule(&PARAM::TRANSIT_IRS, Null, Null), false},
    {"IRS_TARIHI_KALSIN", CharRule(&PARAM::IRS_TARIHI_KALSIN, Null, Null), false},
    {"KDV_AYRILSIN", CharRule(&PARAM::KDV_AYRILSIN, Null, Null), false},
    {"KDV_OZEL_KODU", CharRule(&PARAM::KDV_OZEL_KODU, Null, Null), false},
    {"KDVDAHILONCEKDVDUSUL", CharRule(&PARAM::KDVDAHILONCEKDVDUSUL, Null, Null), false},
    {"FARKLI_TESLIM_YERI", CharRule(&PARAM::FARKLI_TESLIM_YERI, Null, Null), false},
    {"FIAT_KONTROLU", CharRule(&PARAM::FIAT_KONTROLU, Null, Null), false},
    {"FIAT_ORANI_YUKSEK", NumberRule(&PARAM::FIAT_ORANI_YUKSEK), false},
    {"FIAT_ORANI_DUSUK", NumberRule(&PARAM::FIAT_ORANI_DUSUK), false},
    {"SIPARISFIFO", CharRule(&PARAM::SIPARISFIFO, 'H', 'H'), false},
    {"DOVIZ_TAKIP", CharRule(&PARAM::DOVIZ_TAKIP, Null, Null), false},
    {"ASIPMAZ", CharRule(&PARAM::ASIPMAZ, Null, Null), false},
    {"SSIPMAZ", CharRule(&PARAM::SSIPMAZ, Null, Null), false},
    {"EKSIDE_CIKMA", CharRule(&PARAM::EKSIDE_CIKMA, Null, Null), false},
    {"DOVIZ_TAKIP_HANGISI", NumberRule(&PARAM::DOVIZ_TAKIP_HANGISI), false},
    {"vade_gun", CharRule(&PARAM::vade_gun, Null, Null), false},
    {"STANDART_BASIM", CharRule(&PARAM::STANDART_BASIM, Null, Null), false},
    {"SIP_IRS_MUDAHALE_ETM", CharRule(&PARAM::SIP_IRS_MUDAHALE_ETM, Null, Null), false},
    {"SAT_FIATA_MUD_ETME", CharRule(&PARAM::SAT_FIATA_MUD_ETME, Null, Null), false},
    {"kdv_vade_tar", CharRule(&PARAM::kdv_vade_tar, Null, Null), false},
    {"SATIR_ONLINE", CharRule(&PARAM::SATIR_ONLINE, Null, Null), false},
    {"DEP_TRANS_ONAYLI", CharRule(&PARAM::DEP_TRANS_ONAYLI, Null, Null), false},
    {"satisfiat_dovfiat", CharRule(&PARAM::satisfiat_dovfiat, Null, Null), false},
    {"BARKODSYS", CharRule(&PARAM::BARKODSYS, Null, Null), false},
    {"TOPLU_DEPO", CharRule(&PARAM::TOPLU_DEPO, Null, Null), false},
    {"DEPODA_ISKONTO", CharRule(&PARAM::DEPODA_ISKONTO, Null, Null), false},
    {"SONRABAS", CharRule(&PARAM::SONRABAS, Null, Null), false},
    {"BarkodDosyadanMi", CharRule(&PARAM::BarkodDosyadanMi, Null, Null), false},
    {"Fiyat_Listesi", CharRule(&PARAM::Fiyat_Listesi, Null, Null), false},
    {"isk_vade_mudahale", CharRule(&PARAM::isk_vade_mudahale, Null, Null), false},
    {"SipKurGuncelle", CharRule(&PARAM::SipKurGuncelle, Null, Null), false},
    {"LOKAL_MUH", CharRule(&PARAM::LOKAL_MUH, 'H', 'H'), false},
    {"vade_tar", CharRule(&PARAM::vade_tar, Null, Null), false},
    {"stok_lokal_depo", CharRule(&PARAM::stok_lokal_depo, Null, Null), false},
    {"miktar_bir_gelsin", CharRule(&PARAM::miktar_bir_gelsin, Null, Null), false},
    {"satis_depo_kodu", CharRule(&PARAM::satis_depo_kodu, Null, Null), false},
    {"c_yedek10", CharRule(&PARAM::KDVFARKLIKOD, 'H', 'H'), false},
    {"OZEL_NAKLIYE", CharRule(&PARAM::OZEL_NAKLIYE, 'H', 'H'), false},
    {"SIPTE_STOK_KONT", CharRule(&PARAM::SIPTE_STOK_KONT, Null, Null), false},
    {"SF_FIAT0", CharRule(&PARAM::SF_FIAT0, 'H', 'H'), false},
    {"ALIS_PRM_AYRI", CharRule(&PARAM::IrsaliyeVadeDegis, 'H', 'H'), false},
    {"FACIK_KUL", CharRule(&PARAM::FACIK_KUL, Null, Null), false},
    {"MIKKONT", CharRule(&PARAM::MIKKONT, Null, Null), false},
    {"KDVEKLENSIN", CharRule(&PARAM::KDVEKLENSIN, Null, Null), false},
    {"aF_FIAT0", CharRule(&PARAM::aF_FIAT0, 'H', 'H'), false},
    {"c_yedek1", CharRule(&PARAM::c_yedek1, 'H', 'H'), false},
    {"hizmetdepo", NumberRule(&PARAM::hizmetdepo), false},
    {"c_yedek2", CharRule(&PARAM::c_yedek2, 'H', 'H'), false},
    {"c_yedek3", CharRule(&PARAM::c_yedek3, 'H', 'H'), false},
    {"c_yedek4", CharRule(&PARAM::c_yedek4, 'H', 'H'), false},
    {"c_yedek5", CharRule(&PARAM::c_yedek5, 'H', 'H'), false},
    {"c_yedek6", CharRule(&PARAM::c_yedek6, 'H', 'H'), false},
    {"C_Yedek7", CharRule(&PARAM::C_Yedek7, 'H', 'H'), false},
    {"c_yedek8", CharRule(&PARAM::c_yedek8, 'H', 'H'), false},
    {"C_Yedek9", CharRule(&PARAM::C_Yedek9, 'H', 'H'), false},
    {"RefKod", TextRule(&PARAM::Refkod, 15), false},
    {"Acik_Tekrar", CharRule(&PARAM::AcikTekrar, 'H', 'H'), false},
    {"C_yedek13", CharRule(&PARAM::musteri_risk_borcalac, 'H', 'H'), false},
    {"C_yedek14", CharRule(&PARAM::CariEditSilme, 'H', 'H'), false},
    {"C_yedek15", CharRule(&PARAM::OzelKod2_Tablodanmi, 'H', 'H'), false},
    {"C_yedek16", CharRule(&PARAM::Kosul_Uygula, 'H', 'H'), false},
    {"C_yedek17", CharRule(&PARAM::Ambar_Acik_Kul, 'H', 'H'), false},
    {"C_yedek18", CharRule(&PARAM::MusSipSatSipOlus, 'H', 'H'), false},
    {"Kaplama", CharRule(&PARAM::Kaplama, 'H', 'H'), false},
    {"C_yedek19", CharRule(&PARAM::Tl_Yuvarlansin, 'H', 'H'), false},
    {"C_yedek20", CharRule(&PARAM::SiparisVadeDegis, 'H', 'H'), false},
    {"GETIRME_SIRASI", CharRule(&PARAM::TekrarliStokKodu, 'H', 'H'), false},
    {"FazTesOran", NumberRule(&PARAM::FazTesOran), true},
    {"asgariazami", CharRule(&PARAM::AsgariAzami, 'H', 'H'), true},
    {"irsfatengelle", CharRule(&PARAM::irsfatengelle, 'H', 'H'), true},
    {"kdvckodmaske", TextRule(&PARAM::KdvCkodMaske, 15), true},
    {"TecTerKdvKodu", TextRule(&PARAM::TecTerKdvKodu, 35), true},
    {"BorcluKdvKodu", TextRule(&PARAM::BorcluKdvKodu, 35), true},
    {"IrsSaklansin", CharRule(&PARAM::IrsSaklansin, 'H', 'H'), true},
    {"OTV_SIFIRLAMA", CharRule(&PARAM::Otv_Sifirla, 'H', 'H'), true},
    {"OTV_SIFIR_KOD2", CharRule(&PARAM::Otv_Sifir_Kod2, 'H', Null), true},
    {"SiralamaSorulsun", CharRule(&PARAM::SiralamaSorulsun, 'H', 'H'), true},
    {"TevkifatOraniPay", NumberRule(&PARAM::TevkifatOraniPay), true},
    {"TevkifatOraniPayda", NumberRule(&PARAM::TevkifatOraniPayda), true},
    {"MiktarNetlestirilsin", CharRule(&PARAM::MiktarNetlestirilsin, 'H', 'H'), true},
    {"ISKFARKLIHESAP", CharRule(&PARAM::Isk_Farkli_Hesap, 'H', 'H'), true},
    {"SATIRBAZIKOSUL", CharRule(&PARAM::satirbazikosul, 'H', 'H'), true},
    {"BarkodluIslem", CharRule(&PARAM::BarkodluIslem, 'H', 'H'), true},
    {"KosulKoduFatseri", CharRule(&PARAM::KosulKoduFatseri, 'H', 'H'), true},
    {"SATIRBAZITESLIMCARI", CharRule(&PARAM::SATIRBAZITESLIMCARI, 'H', 'H'), true},
    {"Yurt_Disi_Gider", TextRule(&PARAM::Yurt_Disi_Gider, 35), false},
    {"Yurt_ici_Gider", TextRule(&PARAM::Yurt_ici_Gider, 35), false},
    {"OlcuBirimiTablodan", CharRule(&PARAM::OlcuBirimiTablodan, 'H', 'H'), true},
    {"OlcuBirimKodu", CharRule(&PARAM::OlcuBirimKodu, 'G', 'G'), true},
    {"FiyatbirimiSor", CharRule(&PARAM::FiyatbirimiSor, 'H', 'H'), true},
    {"bakiyekadargetir", CharRule(&PARAM::bakiyekadargetir, 'H', 'H'), true},
    {"tutarondalik", NumberRule(&PARAM::tutarondalik), true},
    {"Ozelhesapkontrol", CharRule(&PARAM::OzelhesapKontrol, 'H', 'H'), true},
    {"Konsinye", CharRule(&PARAM::Konsinye, 'H', 'H'), true},
    {"TecTerOtvKodu", TextRule(&PARAM::TecTerOTVKodu, 35), true},
    {"BorcluOtvKodu", TextRule(&PARAM::BorcluOTVKodu, 35), true},
    {"KdvBorcKodu", TextRule(&PARAM::KdvBorcKodu, 35), true},
    {"KdvAlacakKodu", TextRule(&PARAM::kdvAlacakKodu, 35), true},
    {"Ihrexportmik", CharRule(&PARAM::Ihrexportmik, 'H', 'H'), true},
    {"Kereste", CharRule(&PARAM::kereste, 'H', 'H'), true},
    {"Sipmaliyet", CharRule(&PARAM::sipmaliyet, 'H', 'H'), true},
    {"Irsmaliyet", CharRule(&PARAM::irsmaliyet, 'H', 'H'), true},
    {"Datmaliyet", CharRule(&PARAM::datmaliyet, 'H', 'H'), true},
    {"kosuldegismesin", CharRule(&PARAM::kosuldegismesin, 'H', 'H'), true},
    {"altin", CharRule(&PARAM::Altin, 'H', 'H'), false},
    {"CARIYE_ISK_YAZILSIN", CharRule(&PARAM::CARIYE_ISK_YAZILSIN, 'H', 'H'), true},
    {"Otv_Ayrilsin", CharRule(&PARAM::Otv_Ayrilsin, 'H', 'H'), true},
    {"KOSGRUPUYGULAMAYERI", CharRule(&PARAM::KOSGRUPUYGULAMAYERI, '0', '0'), true},
    {"GRPKOSMALFBAG", CharRule(&PARAM::GRPKOSMALFBAG, 'H', 'H'), true},
    {"GRPKOSISKPOLITIKA", CharRule(&PARAM::GRPKOSISKPOLITIKA, 'B', 'B'), true},
    {"DAT_TESAYRI", CharRule(&PARAM::DAT_TESAYRI, 'H', 'H'), true},
    {"FAT_ALT_LIMIT", NumberRule(&PARAM::FAT_ALT_LIMIT), true},
    {"TECTERKULLAN", FlagRule(&PARAM::TECTERKULLAN), true},
    {"OKCBILGI", CharRule(&PARAM::OKCBILGI, Null, 'H'), true},
    {"IHREXPORTREF", CharRule(&PARAM::IHREXPORTREF, 'H', 'H'), true},
    {"IHR_OTV_HESAPLA", CharRule(&PARAM::IHR_OTV_HESAPLA, 'H', 'H'), true},
    {"IHR_OTV_HESAP_KOD2", CharRule(&PARAM::IHR_OTV_HESAP_KOD2, 'H', Null), true},
    {"FIYATOLCUBR", CharRule(&PARAM::FIYATOLCUBR, 'H', 'H'), true},
    {"ALISTANSATISBELGE", CharRule(&PARAM::ALISTANSATISBELGE, 'H', 'H'), true},
    {"IADETESMIK", CharRule(&PARAM::IADETESMIK, 'H', 'H'), true},
    {"SIPKAPA", CharRule(&PARAM::SIPKAPA, 'H', 'H'), true},
};

// A column counts as missing only when the query lacks it or holds it as a declared extra field.
const data::TXField* Present(const data::TXQuery& Q, const QString& name)
{
    // Leaving out extra fields matters for optional columns: a field that was merely declared
    // would otherwise be read as an empty setting and get the empty default instead of the missing
    // one.
    const data::TXField* field = Q.FindField(name);
    return field && !field->Extra ? field : nullptr;
}

// Copies one column into its member of the record. The field is looked up first and may be null
// from then on, so each branch below has to handle a null field with its own missing value.
void ReadColumn(const data::TXQuery& Q, const Column& column, PARAM& Prm)
{
    const data::TXField* field = Present(Q, QLatin1String(column.name));
    // After this step a null field can only mean an optional column, which is why the branches
    // need not look at the optional flag again.
    if (!field && !column.optional)
        field = &Q.FieldByName(QLatin1String(column.name)); // raises for a table that lacks a fixed column
    // The lambda is compiled once for each kind of rule, and the if constexpr chain keeps just the
    // branch that fits, so a rule's members are used only where they exist.
    std::visit(
        [&](const auto& rule) {
            using R = std::decay_t<decltype(rule)>;
            // For OTV_SIFIR_KOD2 an empty text gives 'H' and a missing column gives Null, so code
            // that reads the member can tell the two apart.
            if constexpr (std::is_same_v<R, CharRule>)
                Prm.*rule.field = field ? core::IlkKarakter(field->AsString(), rule.emptyDefault) : rule.missingDefault;
            else if constexpr (std::is_same_v<R, TextRule>)
                Prm.*rule.field = field ? field->AsString().left(rule.length) : QString();
            else if constexpr (std::is_same_v<R, FlagRule>)
                Prm.*rule.field = field && core::IlkKarakter(field->AsString(), Null) == Yes;
            else
                std::visit(
                    [&](auto member) {
                        using T = std::decay_t<decltype(Prm.*member)>;
                        // The integer branch narrows to the member's own type: a std::uint8_t
                        // member can hold 0 to 255, a std::int32_t member the wider range. A
                        // missing column gives zero in either branch.
                        if constexpr (std::is_same_v<T, double>)
                            Prm.*member = field ? field->AsFloat() : 0.0;
                        else
                            Prm.*member = field ? static_cast<T>(field->AsInteger()) : T{};
                    },
                    rule.field);
        },
        column.rule);
}

// For fixed columns read outside the rule table. FieldByName raises when the column is absent, so
// the default here covers an empty text and not a missing column.
QChar FirstOf(const data::TXQuery& Q, const char* name, QChar emptyDefault)
{
    return core::IlkKarakter(Q.FieldByName(QLatin1String(name)).AsString(), emptyDefault);
}

// The counterpart of FirstOf for columns a table may lack: emptyDefault applies when the column
// exists without text, missingDefault when Present finds no usable field.
QChar OptionalFirstOf(const data::TXQuery& Q, const char* name, QChar emptyDefault, QChar missingDefault)
{
    const data::TXField* field = Present(Q, QLatin1String(name));
    return field ? core::IlkKarakter(field->AsString(), emptyDefault) : missingDefault;
}

// 'E' gives Yes, empty or 'H' gives 0, any other text its integer value (the conversion error propagates).
std::uint8_t KademeliOf(const QString& text)
{
    // Blanks around the value are removed first, so a padded "E " still matches. The comparison is
    // case-sensitive.
    const QString value = text.trimmed();
    if (value == QLatin1String("E"))
        return 3;
    if (value.isEmpty() || value == QLatin1String("H"))
        return 0;
    // A text such as "2" gives 2. A text that is no number raises, which ends FatuPrmOku with the
    // record partly filled and the cached tables not yet read.
    return static_cast<std::uint8_t>(platform::StrToInt(value));
}

// 'E' gives 4, 'H' 0, any other text its integer value, 0 when that fails.
std::uint8_t YuvarlamaOf(const QString& text)
{
    const QString value = text.trimmed();
    if (value == QLatin1String("E"))
        return 4;
    if (value == QLatin1String("H"))
        return 0;
    // Unlike KademeliOf this does not raise: a text that cannot be converted counts as 0 and
    // reading goes on.
    return static_cast<std::uint8_t>(platform::TryStrToInt(value).value_or(0));
}

// Gives null both when there is no current session and when the session is of another class, so
// callers need a single null check before using ERP settings.
erp::TG_VClass* ErpSession()
{
    return dynamic_cast<erp::TG_VClass*>(core::CurrentG_V());
}

bool SerialTracking()
{
    // Without an ERP session serial tracking counts as off, which leaves the sort order and the
    // waybill parcelling unrestricted by it.
    const auto* session = ErpSession();
    return session && session->Seri_Takibi() == Yes;
}

bool MixedParcels()
{
    // As with serial tracking, no ERP session means no mixed parcels.
    const auto* session = ErpSession();
    return session && session->Karma_Koli_Uygulamasi() == Yes;
}

// The cached row of a parameter table, or null when it cannot be read.
const data::TXQuery* CachedRow(data::TVrnModulPrm key)
{
    // Turns a failed lookup into null so that one unreadable parameter table does not stop the
    // reading of the others. Exceptions outside the platform::Exception family still pass through.
    try {
        const data::TXQuery* query = erp::GetCachedPrmQuery(key, nullptr, false, -1);
        // An inactive query or one without a row is treated like a failed lookup, so a non-null
        // result can be read at once. The callers only read through the pointer and do not free
        // it.
        if (!query || !query->Active() || query->Eof())
            return nullptr;
        return query;
    } catch (const platform::Exception&) {
        return nullptr;
    }
}

// Accepts a null row, so callers can pass on the result of CachedRow unchecked. An unreadable
// table, a missing column and an empty text all end as an empty text, and the default the caller
// gives to IlkKarakter covers the three cases together.
QString CachedText(const data::TXQuery* row, const char* name)
{
    const data::TXField* field = row ? Present(*row, QLatin1String(name)) : nullptr;
    return field ? field->AsString() : QString();
}

// Anything but a first character 'E' is false, including an unreadable table and a missing column.
bool CachedYes(const data::TXQuery* row, const char* name)
{
    return core::IlkKarakter(CachedText(row, name), Null) == Yes;
}

// A null row, a missing column and a database null all give 0, so a caller cannot tell them from a
// stored 0.
qint64 CachedNumber(const data::TXQuery* row, const char* name)
{
    const data::TXField* field = row ? Present(*row, QLatin1String(name)) : nullptr;
    return field && !field->IsNull() ? field->AsInteger() : 0;
}

// Fills everything that comes from the branch's own row. Q must stand on that row. Errors of
// missing fixed columns and of the KADEMELI conversion leave through here.
void ReadRow(const data::TXQuery& Q, PARAM& Prm, int Tip)
{
    // The table goes first because the parcelling rule further down uses IRS_CARI and
    // IrsSaklansin, which are stored by this loop.
    for (const Column& column : RowColumns)
        ReadColumn(Q, column, Prm);

    // The position in this list is the index in the record's array: index 3 is OZEL_KOD1_SECIM22,
    // the second entry of the second pair.
    static constexpr const char* SecimColumns[] = {"OZEL_KOD1_SECIM11", "OZEL_KOD1_SECIM12", "OZEL_KOD1_SECIM21",
                                                   "OZEL_KOD1_SECIM22", "OZEL_KOD1_SECIM31", "OZEL_KOD1_SECIM32",
                                                   "OZEL_KOD1_SECIM41", "OZEL_KOD1_SECIM42"};
    // The bound is the size of the record's array, so the name list must have at least as many
    // entries.
    for (std::size_t i = 0; i < Prm.OZEL_KOD1_SECIM.size(); ++i)
        Prm.OZEL_KOD1_SECIM[i] = FirstOf(Q, SecimColumns[i], Null);
    // The columns count from 1 and the array from 0: ACIKLAR1 goes to index 0 and ACIKLAR16 to
    // index 15. Each text is cut to 45 characters.
    for (int n = 0; n < 16; ++n)
        Prm.Ek_Aciklamalar[n] = Q.FieldByName(QStringLiteral("ACIKLAR") + QString::number(n + 1)).AsString().left(45);

    // Serial tracking allows no order but the entry order or a manual one.
    const QChar siralama = FirstOf(Q, "SIRALAMA_TURU", u'G');
    // With serial tracking on, 'M' stays and every other value becomes 'G'; with it off the stored
    // character is kept, and an empty one has already become 'G'.
    Prm.SIRALAMA_TURU = SerialTracking() && siralama != u'M' ? QChar(u'G') : siralama;
    // A default row from FatuPrmEkle holds 'H' here, which gives 0.
    Prm.KADEMELI = KademeliOf(Q.FieldByName(QStringLiteral("KADEMELI")).AsString());
    // Can still be changed after this method: FatuPrmOku sets it to 'H' for one product variant.
    Prm.ITHMUHYAZMA = FirstOf(Q, "ITHMUHYAZMA", No);
    // A provisional value, since ReadCachedRows sets it back to 'H' unless the accounting table
    // has REF on.
    Prm.RefSor = FirstOf(Q, "c_yedek11", No);
    Prm.Yuvarlama = YuvarlamaOf(Q.FieldByName(QStringLiteral("C_yedek12")).AsString());
    // Set without reading a column, so a value the caller had in the record is replaced.
    Prm.OzelFirmami = No;
    // These two use '0' for an empty text but 'H' for a missing column.
    Prm.KAPALIFATURACARI = OptionalFirstOf(Q, "KAPALIFATURACARI", u'0', No);
    Prm.HIZLITAHSILAT = OptionalFirstOf(Q, "HIZLITAHSILAT", u'0', No);

    // Parcelled waybills need waybills that are kept, no customer posting of waybills, no untracked serials and
    // no mixed parcels.
    QChar parcalama = OptionalFirstOf(Q, "IrsaliyeParcalama", No, No);
    // IrsSaklansin is optional and 'H' when missing, so a table without that column also turns
    // parcelling off. The program parameter is read just when serial tracking is on, and the
    // mixed-parcel check comes last.
    if (parcalama == Yes && (Prm.IRS_CARI == Yes || Prm.IrsSaklansin == No ||
                             (SerialTracking() && !core::PrgParamBool(QStringLiteral("FATURA"),
                                                                      QStringLiteral("PARCALI_IRS_VE_SERISIZ_STOK"))) ||
                             MixedParcels()))
        parcalama = No;
    Prm.IrsaliyeParcalama = parcalama;
    // Parcelling forces this setting on whatever the row says; the IrsKn column counts only when
    // parcelling ended as off, be it by the row or by the conditions above.
    Prm.IRSKN = parcalama == Yes ? Yes : OptionalFirstOf(Q, "IrsKn", No, No);
    Prm.TEV_KDV_KOD_DEGIS = OptionalFirstOf(Q, "TEV_KDV_KOD_DEGIS", No, No);

    // For Tip 0 and -1 the columns below are not touched, so their members keep the values the
    // record had on entry.
    if (Tip != 0 && Tip != -1) {
        Prm.OKOD1_ALMUHKODD = FirstOf(Q, "OKOD1_ALMUHKODD", No);
        // Members and column names are paired by position in two parallel arrays, so an entry
        // added to or moved in one needs the same change in the other.
        QChar PARAM::*const codes[] = {&PARAM::ALIS_KODU_1,         &PARAM::ALIS_KODU_2,
                                       &PARAM::ALIS_KODU_3,         &PARAM::ALIS_KODU_4,
                                       &PARAM::ALIS_KODUN_DEGERI_1, &PARAM::ALIS_KODUN_DEGERI_2,
                                       &PARAM::ALIS_KODUN_DEGERI_3, &PARAM::ALIS_KODUN_DEGERI_4};
        static constexpr const char* names[] = {"ALIS_KODU_1",         "ALIS_KODU_2",         "ALIS_KODU_3",
                                                "ALIS_KODU_4",         "ALIS_KODUN_DEGERI_1", "ALIS_KODUN_DEGERI_2",
                                                "ALIS_KODUN_DEGERI_3", "ALIS_KODUN_DEGERI_4"};
        // An empty code is stored as a blank, not as Null, so a test for "no code" has to compare
        // with ' '.
        for (std::size_t i = 0; i < std::size(codes); ++i)
            Prm.*codes[i] = FirstOf(Q, names[i], u' ');
    }
}

// Production switches are read from this approved version on, or with the assortment production switch.
bool ProductionSwitchesRead()
{
    // One of the two conditions is enough; the parameter is looked up only when the version check
    // fails.
    return core::OnayliSurumKontrol(8, 0, 2, false) ||
           core::PrgParamBool(QStringLiteral("OZELURETIM"), QStringLiteral("ASORTIURETIM"));
}

// Adds the settings kept in other parameter tables. It runs even when the branch has no row, so
// what it takes from the record may then be the caller's values. It has to follow ReadRow, whose
// RefSor it may overwrite and whose negative-balance settings it tests.
void ReadCachedRows(PARAM& Prm)
{
    const data::TXQuery* muhasebe = CachedRow(data::PRM_MUHASEBE);
    Prm.MuhRef = core::IlkKarakter(CachedText(muhasebe, "REF"), Null);
    // The reference length is written only with references on; otherwise the member keeps its
    // earlier value and means nothing without checking MuhRef first.
    if (Prm.MuhRef == Yes)
        Prm.MuhRefUz = static_cast<std::uint8_t>(CachedNumber(muhasebe, "REFUZ"));
    // Asking for a reference depends on references being kept, so a RefSor of 'E' from the row is
    // overruled here.
    if (Prm.MuhRef != Yes)
        Prm.RefSor = No;

    const data::TXQuery* stok = CachedRow(data::PRM_STOK);
    const auto decimals = static_cast<std::uint8_t>(CachedNumber(stok, "MIKTAR_ONDALIK"));
    // A missing column, a null and a stored 0 all arrive as 0 and become 3 decimals; a stored 2
    // stays 2.
    Prm.MikOndHane = decimals == 0 ? 3 : decimals;
    // This C_YEDEK4 belongs to the stock table; the branch's row has a column of the same name
    // that fills another member.
    Prm.FiyatlarListeden = core::IlkKarakter(CachedText(stok, "C_YEDEK4"), No);

    // The pointer is used again further down, after the lookups of two other tables, so this
    // relies on a cached row staying valid across later CachedRow calls.
    const data::TXQuery* uretim = CachedRow(data::PRM_URETIM);
    Prm.dat_isemribaktakip = core::IlkKarakter(CachedText(uretim, "DAT_ISEMRIBAKTAKIP"), No);

    // Both branches assign the two members, so no earlier value survives when the table cannot be
    // read.
    if (const data::TXQuery* depo = CachedRow(data::PRM_DINDEPO)) {
        Prm.BrutNetTakibi = core::IlkKarakter(CachedText(depo, "BRUTNET_TAKIBI"), No);
        Prm.SeriDDepoda = core::IlkKarakter(CachedText(depo, "SERIFATURADAMI"), No);
    } else {
        Prm.BrutNetTakibi = No;
        Prm.SeriDDepoda = No;
    }

    // With an unreadable table both switches become 'H' through the empty text that CachedText
    // gives.
    const data::TXQuery* crm = CachedRow(data::PRM_CRM);
    Prm.SIPSATAKTOLUS = core::IlkKarakter(CachedText(crm, "SIPSATAKTOLUS"), No);
    Prm.TEKSATAKTOLUS = core::IlkKarakter(CachedText(crm, "TEKSATAKTOLUS"), No);

    // Cleared first, because the block below may be skipped and the record may still hold values
    // from an earlier reading.
    Prm.USTISEMRIKULLANIMI = false;
    Prm.REZERVASYON_BAKIYE_TAKIP = false;
    if (ProductionSwitchesRead() && uretim) {
        Prm.USTISEMRIKULLANIMI = CachedYes(uretim, "USTISEMRIKULLANIMI");
        // Two letters switch the tracking on, 'E' and 'M', so CachedYes would not be enough here.
        const QChar bakiye = core::IlkKarakter(CachedText(uretim, "USK_ISEMRIBAKTAKIP"), Null);
        Prm.REZERVASYON_BAKIYE_TAKIP = bakiye == Yes || bakiye == u'M';
    }

    Prm.MRP_REZERVASYON_SISTEMI = false;
    // The MRP table is looked up only when both negative-balance settings are 'E'; in the other
    // cases the switch stays false without an access to the cache.
    if (Prm.EKSI_BAKIYE_GOSTERIM == Yes && Prm.EKSIDE_CIKMA == Yes)
        Prm.MRP_REZERVASYON_SISTEMI = CachedYes(CachedRow(data::PRM_MRP), "MRP_REZERVASYON_SISTEMI");
}

// Shared by the e-invoice and e-archive settings. A code longer than three characters is cut, and
// an empty one, also from an unreadable table, becomes GIB.
QString BirimKod(const data::TXQuery* row)
{
    const QString code = CachedText(row, "BIRIMKOD").left(3);
    return code.isEmpty() ? QStringLiteral("GIB") : code;
}

// Reads the e-document settings. Without an ERP session just HARICIFATSIL is assigned and the
// other members keep what the record already held.
void ReadEDocumentRows(PARAM& Prm)
{
    const bool erp = ErpSession() != nullptr;
    // Fetched before the session check because HARICIFATSIL below needs the row in either case.
    const data::TXQuery* efat = CachedRow(data::PRM_EFAT);
    if (erp) {
        Prm.EFATBIRIMKOD = BirimKod(efat);
        Prm.EFATUYGULANSIN = core::IlkKarakter(CachedText(efat, "EFATENTEG"), No);
        Prm.EFATCOKLUBIRIMKOD = CachedYes(efat, "COKLUBIRIM");
        // Below the required approved version the number is 0 whatever the table holds.
        Prm.UBLVERSION =
            core::OnayliSurumKontrol(8, 0, 6, false) ? static_cast<std::int32_t>(CachedNumber(efat, "UBLVERSION")) : 0;
        // Export depends on e-invoicing itself, so EFATUYGULANSIN must be assigned before this
        // line. With 'H' there, a stored 'E' for IHRACAT still gives false.
        Prm.EFATIHRACAT = Prm.EFATUYGULANSIN == Yes && CachedYes(efat, "IHRACAT");
        Prm.CHANGEPROFILEID = CachedYes(efat, "CHGPROFILEID");
        // The same dependency holds for the e-waybill switch.
        Prm.EIRSALIYE = Prm.EFATUYGULANSIN == Yes && CachedYes(efat, "IRSALIYE");
        Prm.ESLFATGOSTERME = CachedYes(efat, "ESLFATGOSTERME");
        Prm.ESLDEKGOSTERME = CachedYes(efat, "ESLDEKGOSTERME");
        Prm.ALIASSEC = CachedYes(efat, "ALIASSEC");
    }
    // Outside the session check on purpose of order: it comes before the early return, so it gets
    // a value without an ERP session too.
    Prm.HARICIFATSIL = CachedYes(efat, "HARICIFATSIL");
    if (!erp)
        return;
    // The e-archive row keeps its switch under the e-invoice's column name.
    const data::TXQuery* earsiv = CachedRow(data::PRM_EARSIV);
    Prm.EARSIVBIRIMKOD = BirimKod(earsiv);
    // Independent of the e-invoice switch: e-archive can be on while EFATUYGULANSIN is 'H'.
    Prm.EARSIVUYGULANSIN = core::IlkKarakter(CachedText(earsiv, "EFATENTEG"), No);
    Prm.EARSIVCOKLUBIRIMKOD = CachedYes(earsiv, "COKLUBIRIM");
    // Narrowed to eight bits, while the duration on the next line keeps 32; both are 0 when the
    // column is missing or null.
    Prm.EARSIVBELGEKONT = static_cast<std::uint8_t>(CachedNumber(earsiv, "BELGEKONT"));
    Prm.EARSIVBELGEKONTSURE = static_cast<std::int32_t>(CachedNumber(earsiv, "BELGEKONTSURE"));
}

// The fixed parameters of the product variant that has no settings of its own.
void FixedParameters(PARAM& Prm)
{
    // Discards everything read so far, including the cached and e-document settings. Members not
    // assigned below keep the initial values of PARAM.
    Prm = PARAM{};
    Prm.Isk_Farkli_Hesap = No;
    // The listed members are switched on together; the rest of the on/off settings keep the
    // record's initial state.
    for (QChar PARAM::*field : {&PARAM::OZEL_KOD1, &PARAM::OZEL_KOD2, &PARAM::ACIKLAMA, &PARAM::MAL_BAZI_ISKONTOSU,
                                &PARAM::EKSI_BAKIYE_GOSTERIM, &PARAM::KDV_SORULSUN, &PARAM::ISKONTO3,
                                &PARAM::FAT_ALTM1_VARMI, &PARAM::ALIS_FIATI})
        Prm.*field = Yes;
    Prm.KADEMELI = 0;
    Prm.FAT_ALTM1_TANIM = QStringLiteral("Nakl./Hammali");
    // Four pairs in the index order of SecimColumns, so the two entries of a pair get the same
    // character.
    Prm.OZEL_KOD1_SECIM = {u'1', u'1', u'2', u'2', u'3', u'3', u'4', u'4'};
    Prm.SIRALAMA_TURU = u'G';
    Prm.satisfiat_dovfiat = No;
}

} // namespace

// Q must already be open on the branch's settings; this method neither opens nor closes it. Tip
// matters only for the extra code columns at the end of ReadRow.
void FatuPrmOku(data::TXQuery& Q, PARAM& Prm, int Tip)
{
    // With a closed or empty query the members of the row keep what the caller passed in, so a
    // record meant to start from defaults must be fresh.
    if (Q.Active() && !Q.Eof())
        ReadRow(Q, Prm, Tip);
    // Placed after the row because it tests and corrects members that ReadRow fills.
    ReadCachedRows(Prm);
    ReadEDocumentRows(Prm);
    // Must follow ReadRow, which would otherwise put the stored value back.
    if (core::IsPrgId2())
        Prm.ITHMUHYAZMA = No;
    // Comes last because it replaces the whole record. The reading above has still been done by
    // then, so an error raised there also reaches the caller for this variant.
    if (core::IsPrgId3())
        FixedParameters(Prm);
}

// Inserts the default row of the current branch and fills no PARAM; the settings reach a record
// only through a query on the new row and FatuPrmOku. It does not look for an existing row first,
// so that decision lies with the caller.
void FatuPrmEkle(data::TXQuery& Q, int Tip)
{
    const core::TBasisClass* session = core::CurrentG_V();
    // Without a session the row is written for branch 0.
    const QString branch = session ? session->GetValue() : QStringLiteral("0");
    // Columns and values match by position, so a column added to the list needs its value at the
    // same place: the fourth column, MALFAZKDVSIBRUTNET, gets the fourth value, 'B'. Columns not
    // listed, such as OZEL_KOD1_SECIM11, are left to the defaults of the table. AlisPrmTipi
    // selects AFATUPRM, and any other Tip selects SFATUPRM.
    Q.Execute(core::Sql(R"(
        INSERT INTO {table} (SUBE_KODU, MAL_FAZLASI_ISKONTO, MAL_FAZLASI_KDVSI, MALFAZKDVSIBRUTNET,
            MAL_BAZI_ISKONTOSU, YUZDE_SORULSUN, ADET_ISKONTOSU, KADEMELI, ISKONTO3, ISKONTO3_TANIM, ISKONTO4,
            ISKONTO4_TANIM, ISKONTO5, ISKONTO5_TANIM, ISKONTO5_HESAPLANSI, BOLGF_HERSATIR, BFISK_ILK, FAT_ALTM1_VARMI,
            FAT_ALTM1_TANIM, FAT_ALTM1_HESAPLANSI, NAKLIYE_KDV_ORANI, FAT_ALTM2_VARMI, FAT_ALTM2_TANIM,
            FAT_ALTM2_HESAPLANSI, SIGORTA_FON_ORANI, FON_BRUT_NET, SIGORTA_FON_KDV_ORAN, FON_SADECE_ALISTA, OZEL_KOD1,
            OZEL_KOD2, KOD2_ZORLANSIN, ACIKLAMA, ACIK_ZORLANSIN, OZEL_KOD1_SECIM12, OZEL_KOD1_SECIM22,
            OZEL_KOD1_SECIM32, OZEL_KOD1_SECIM42, C_YEDEK15, KDV_DH, KDV_SORULSUN, KDV_AYRILSIN, KDV_OZEL_KODU,
            KDV_VADE_TAR, KDVDAHILONCEKDVDUSUL, GECICI_KDV_SIFIRLAMA, KOD2_SKOD, KDVDEGIS, FAT_SIPARIS_TAKIBI,
            STOK_AYIR, ASIPMAZ, SSIPMAZ, DEP_SIPNO, SIPKN, SIPHERTES, SIP_IRS_MUDAHALE_ETM, FIYAT_LISTESI,
            SIPKURGUNCELLE, SIPARISFIFO, EKSI_BAKIYE_GOSTERIM, MUSTERI_RISK_UYARISI, TUTARDAN_BIRIM_FIATA,
            AMBNO_TAKIBI, FARKLI_BIRIMDEN_GIRI, DEP_TRANS_CARIYE, MALIYET_TIPI, IRS_ODEME_GUN_TAKIBI, SIRALAMA_TURU,
            URET_RECETE, DEP_TRANS_ONAYLI, DEPODA_ISKONTO, BARKODDOSYADANMI, LOKAL_MUH, STOK_LOKAL_DEPO, EKSIDE_CIKMA,
            C_YEDEK13, FATURADA_SERI_VARMI, GETIRME_SIRASI, EK_ALAN, EBAT_GIRILECEK, EBATLAR_KACA_BOLUNSU,
            EBAT_TUTULSUN, ALIS_FIATI, ALISLAR_BASILSIN, SONRABAS, SATIS_DEPO_KODU, ISKONTO3_ORANLANSIN,
            IKINCI_MIKTAR_GIRILS, BRUT_GECSIN, IRS_CARI, BAZTSOR, SATIR_BAZI_FIAT, IRS_TARIHI_KALSIN,
            FARKLI_TESLIM_YERI, FIAT_KONTROLU, FIAT_ORANI_YUKSEK, FIAT_ORANI_DUSUK, SAT_FIATA_MUD_ETME,
            ISK_VADE_MUDAHALE, TOPLU_DEPO, MIKTAR_BIR_GELSIN, DOVIZ_TAKIP, DOVIZ_TAKIP_HANGISI, VADE_GUN, VADE_TAR,
            STANDART_BASIM, CARIDE_BOLUNSUN, AMBARCIKISTAKODDEGIS, FIAT_DEGISIM, ALISTAEK, SATISTAEK, BENZIN,
            MUSTMALBAZIFIAT, SABISKMALBAZ, TRANSIT_IRS, SATIR_ONLINE, SATISFIAT_DOVFIAT, BARKODSYS, C_YEDEK14,
            SIPTE_STOK_KONT, SF_FIAT0, AF_FIAT0, ALIS_PRM_AYRI, FACIK_KUL, MIKKONT, KDVEKLENSIN, ACIKLAR1, ACIKLAR2,
            ACIKLAR3, ACIKLAR4, ACIKLAR5, ACIKLAR6, ACIKLAR7, ACIKLAR8, ACIKLAR9, ACIKLAR10, ACIKLAR11, ACIKLAR12,
            ACIKLAR13, ACIKLAR14, ACIKLAR15, ACIKLAR16, C_YEDEK1, HIZMETDEPO, C_YEDEK2, C_YEDEK3, C_YEDEK4,
            ITHMUHYAZMA, C_YEDEK5, C_YEDEK6, C_YEDEK7, C_YEDEK8, C_YEDEK9, ACIK_TEKRAR, C_YEDEK11, C_YEDEK12,
            C_YEDEK10)
        VALUES ({branch}, 'H', 'H', 'B',
            'H', 'H', 'H', 'H', 'H', 'FAT.ALT.ISK1', 'H',
            'FAT.ALT.ISK2', 'H', 'FAT.ALT.ISK3', 'H', 'H', 'H', 'H',
            'FAT.ALTM1', 'H', 0, 'H', 'FAT.ALTM2',
            'H', 0, 'B', 0, 'H', 'H',
            'H', 'H', 'H', 'H', '0', '0',
            '0', '0', 'H', 'H', 'E', 'H', 'H',
            'H', 'H', 'H', 'H', 'H', 'H',
            'H', 'H', 'H', 'H', 'H', 'H', 'H', 'H',
            'H', 'H', 'H', 'H', 'H',
            'H', 'H', 'H', 'S', 'H', 'G',
            'H', 'H', 'H', 'H', 'H', 'H', 'H',
            'H', 'H', 'H', 'H', 'H', '1',
            'H', 'H', 'H', 'H', 'H', 'H',
            'H', 'H', 'H', 'H', 'H', 'H',
            'H', 'H', 1, 1, 'H',
            'H', 'H', 'H', 'H', 1, 'H', 'H',
            'H', 'H', 'H', 'H', 'H', 'H', 'H',
            'H', 'H', 'H', 'H', 'H', 'H', 'H',
            'H', 'H', 'H', 'H', 'H', 'H', 'H', 'Aciklama', 'Aciklama',
            'Aciklama', 'Aciklama', 'Aciklama', 'Aciklama', 'Aciklama', 'Aciklama', 'Aciklama', 'Aciklama', 'Aciklama', 'Aciklama',
            'Aciklama', 'Aciklama', 'Aciklama', 'Aciklama', 'H', 0, 'H', 'H', 'H',
            'H', 'H', 'H', 'H', 'H', 'H', 'H', 'H', 'H',
            'H'))",
                        {{"table", Tip == AlisPrmTipi ? QStringLiteral("AFATUPRM") : QStringLiteral("SFATUPRM")},
                         {"branch", core::Trnk(branch)}}));
}

} // namespace documents
