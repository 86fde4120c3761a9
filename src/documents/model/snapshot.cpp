/*
 * Turns a document held in memory into one JSON text, and separately reads its stored header rows
 * into a plain text. BelgeJsonOlustur walks the header, the extra header fields and the lines,
 * with one writer function per structure; each writer fills a Json, which becomes finished text as
 * soon as it is nested in its parent. Members appear in the order of the calls, so reordering or
 * renaming them changes the text of an unchanged document. The JSON path queries the database only
 * for serial rows, while StoredHeaderSnapshot takes its whole result from there and uses the
 * in-memory document just to build the search condition.
 */
#include "documents/model/snapshot.h"

#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "data/query_text.h"
#include "documents/lines/document.h"
#include "documents/lines/lines.h"
#include "erp/erp_session.h"
#include "platform/date_text.h"

#include <charconv>
#include <memory>

namespace documents {

namespace {

// JSON text of a string: quotes, backslashes, control characters and everything beyond ASCII escaped.
QString Quoted(const QString& text)
{
    QString out;
    // Room for the text and its two quotes; escapes make the result longer, and the string then
    // grows by itself.
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\b': out += QStringLiteral("\\b"); break;
        case u'\f': out += QStringLiteral("\\f"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() > 0x7E)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// The shortest text that reads back as the same double.
QString NumberText(double value)
{
    // The longest shortest-form double takes 24 characters, as in -2.2250738585072014e-308, so 32
    // leave room to spare.
    char buffer[32];
    // Without a format argument to_chars picks the shorter of fixed and scientific notation and
    // prefers fixed on a tie: 12.5 stays 12.5, but 100000 becomes 1e+05. It ignores the locale, so
    // the decimal sign is a point on any machine.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the length has to come from the end pointer. On an
    // error the length is 0 and the text is empty.
    return QString::fromLatin1(buffer, error == std::errc() ? end - buffer : 0);
}

// A JSON array or object whose members keep the order they are added in.
class Json {
public:
    // The constructor is private, so a new value starts here or in Array and its kind is fixed
    // from then on. Objects take the calls with a key, arrays those without; the class does not
    // check this, so the caller has to pair them correctly.
    static Json Object() { return Json(true); }
    static Json Array() { return Json(false); }

    // Each adder returns the same object, so calls can be chained, and the chain order is the
    // member order in the text. Keys are not compared with earlier ones: adding a key twice writes
    // it twice.
    Json& Text(const char* key, const QString& value) { return Raw(key, Quoted(value)); }
    // A character is a text of one character.
    Json& Char(const char* key, QChar value) { return Raw(key, Quoted(QString(1, value))); }
    Json& Integer(const char* key, qint64 value) { return Raw(key, QString::number(value)); }
    // Uses the round-trip form of NumberText, so a whole amount carries no decimals: 5.0 is
    // written as 5, the same as the integer 5.
    Json& Number(const char* key, double value) { return Raw(key, NumberText(value)); }
    // A date is its day count.
    Json& Date(const char* key, platform::TDateTime value) { return Number(key, value.Value()); }
    Json& Bool(const char* key, bool value)
    {
        return Raw(key, value ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // The nested value is turned into text at this moment. Whatever is added to it afterwards does
    // not reach the parent, so a child must be complete before it is passed here or to Element.
    Json& Member(const char* key, const Json& value) { return Raw(key, value.ToString()); }

    // Array elements.
    Json& Text(const QString& value) { return Raw(nullptr, Quoted(value)); }
    Json& Integer(qint64 value) { return Raw(nullptr, QString::number(value)); }
    Json& Number(double value) { return Raw(nullptr, NumberText(value)); }
    Json& Date(platform::TDateTime value) { return Number(value.Value()); }
    Json& Element(const Json& value) { return Raw(nullptr, value.ToString()); }

    // Joins the stored members and adds the brackets; no spaces or line breaks are inserted.
    // Object().Integer("a", 1).Text("b", "x") gives {"a":1,"b":"x"}, and a value without members
    // gives {} or [].
    QString ToString() const
    {
        return (object_ ? QStringLiteral("{") : QStringLiteral("[")) + members_.join(QLatin1Char(',')) +
               (object_ ? QStringLiteral("}") : QStringLiteral("]"));
    }

private:
    explicit Json(bool object) : object_(object) {}
    // All adders end here with a value that is already JSON text. A null key marks an array
    // element, which is stored bare; otherwise the quoted key and a colon go in front. A raw
    // string passed as the value would not be quoted.
    Json& Raw(const char* key, const QString& value)
    {
        members_ << (key ? Quoted(QLatin1String(key)) + QLatin1Char(':') + value : value);
        return *this;
    }

    bool object_;
    // Finished pieces of text, one for each member or element, without the separating commas.
    QStringList members_;
};

// Writes the three discounts as an array of objects. All three are present even when their values
// are zero, so the position in the array identifies the discount.
Json GenIskJson(const std::array<TGenIsk, 3>& discounts)
{
    Json array = Json::Array();
    for (const TGenIsk& discount : discounts)
        array.Element(
            Json::Object().Number("O", discount.Oran).Number("T", discount.Tutar).Integer("Tip", discount.Tip));
    return array;
}

// Writes one customer record as a flat object. The keys repeat the field names letter for letter,
// including their mixed case, so a search in the text for a field has to use the same spelling.
// The header writer calls this twice, which means a member added here appears in both customer
// objects.
Json CariJsonYaz(const TCariMas& c)
{
    Json o = Json::Object();
    o.Integer("Sube_Kodu", c.Sube_Kodu).Integer("Isletme_Kodu", c.Isletme_Kodu);
    o.Text("Kod", c.Kod).Text("Tel", c.Tel).Text("Il", c.Il).Text("Isim", c.Isim).Char("Tip", c.Tip);
    o.Text("Grup_Kodu", c.Grup_Kodu).Text("Rapor_Kodu1", c.Rapor_Kodu1).Text("Rapor_Kodu2", c.Rapor_Kodu2);
    o.Text("Rapor_Kodu3", c.Rapor_Kodu3).Text("Rapor_Kodu4", c.Rapor_Kodu4).Text("Rapor_Kodu5", c.Rapor_Kodu5);
    o.Text("Adres", c.Adres).Text("Ilce", c.Ilce).Text("Vergi_Dairesi", c.Vergi_Dairesi);
    o.Text("Vergi_Numarasi", c.Vergi_Numarasi).Text("Fax", c.Fax).Text("POSTAKODU", c.POSTAKODU);
    o.Text("ULKE_KODU", c.ULKE_KODU).Integer("DETAY_KODU", c.DETAY_KODU);
    o.Number("NAKLIYE_KATSAYISI", c.NAKLIYE_KATSAYISI).Number("RISK_SINIRI", c.RISK_SINIRI);
    o.Number("TEMINATI", c.TEMINATI).Number("CARISK", c.CARISK).Number("CCRISK", c.CCRISK);
    o.Number("SARISK", c.SARISK).Number("SCRISK", c.SCRISK).Number("CM_BORCT", c.CM_BORCT);
    // Dates in the customer go out as numbers, not as formatted text, through Json::Date.
    o.Number("CM_ALACT", c.CM_ALACT).Date("CM_RAP_TARIH", c.CM_RAP_TARIH).Text("KosulKodu", c.KosulKodu);
    o.Number("ISKONTO_ORANI", c.ISKONTO_ORANI).Integer("VADE_GUNU", c.VADE_GUNU).Integer("LISTE_FIATI", c.LISTE_FIATI);
    o.Text("ACIK1", c.ACIK1).Text("ACIK2", c.ACIK2).Text("ACIK3", c.ACIK3).Text("M_KOD", c.M_KOD);
    o.Integer("DOVIZ_TIPI", c.DOVIZ_TIPI).Integer("DOVIZ_TURU", c.DOVIZ_TURU);
    o.Char("hesaptutmasekli", c.hesaptutmasekli).Char("yedek1", c.yedek1).Char("UPDATE_KODU", c.UPDATE_KODU);
    o.Text("plasiyer_kodu", c.plasiyer_kodu).Date("kayittar", c.kayittar).Text("kayityapan", c.kayityapan);
    o.Date("updatetar", c.updatetar).Text("updateyapan", c.updateyapan);
    o.Number("kull1n", c.kull1n).Number("kull2n", c.kull2n).Number("kull3n", c.kull3n).Number("kull4n", c.kull4n);
    o.Text("kull1s", c.kull1s).Text("kull2s", c.kull2s).Text("kull3s", c.kull3s).Text("kull4s", c.kull4s);
    o.Number("kull5n", c.kull5n).Number("kull6n", c.kull6n).Number("sales_volume", c.sales_volume);
    o.Number("prim", c.prim).Text("FIYATGRUBU", c.FIYATGRUBU);
    o.Bool("Kilit", c.Kilit).Bool("Baglanti", c.Baglanti).Bool("ProjeDetay", c.ProjeDetay);
    o.Integer("YurtIciDovTip", c.YurtIciDovTip).Integer("Lokal_Depo", c.Lokal_Depo);
    o.Text("KURFARKIBORC", c.KURFARKIBORC).Text("KURFARKIALAC", c.KURFARKIALAC);
    o.Char("Musteribazkdv", c.Musteribazkdv).Text("OdeKod", c.OdeKod).Number("AgirlikIsk", c.AgirlikIsk);
    o.Text("kull5s", c.kull5s).Text("kull6s", c.kull6s).Text("kull7s", c.kull7s).Text("kull8s", c.kull8s);
    o.Bool("SigaraCari", c.SigaraCari).Bool("EczaciCari", c.EczaciCari).Text("TCKimlikNo", c.TCKimlikNo);
    o.Bool("EFaturaCari", c.EFaturaCari).Date("EFaturaTarih", c.EFaturaTarih).Bool("EFatTicariMi", c.EFatTicariMi);
    return o;
}

// Writes the document header: first the plain fields, then the arrays and small structures as
// nested values. Enumerations are cast to int, so their numeric values become part of the text,
// and renumbering an enumerator changes the result for the same document.
Json UstJsonYaz(const TUstBilgiler& u)
{
    Json o = Json::Object();
    o.Integer("Isletme_Kodu", u.Isletme_Kodu).Integer("Sube", u.Sube);
    // Both customers are embedded in full with identical keys; only the enclosing member name
    // tells them apart.
    o.Member("Cari", CariJsonYaz(u.Cari)).Member("TesCari", CariJsonYaz(u.TesCari));
    o.Text("KasaKodu", u.KasaKodu).Integer("FtIrSip", static_cast<int>(u.FtIrSip));
    o.Text("FatIrs_No", u.FatIrs_No).Text("Siparis_Numarasi", u.Siparis_Numarasi).Date("Tarih", u.Tarih);
    o.Integer("Tipi", static_cast<int>(u.Tipi)).Number("BrutTutar", u.BrutTutar).Number("Sat_IskT", u.Sat_IskT);
    o.Number("MFaz_IskT", u.MFaz_IskT).Number("KDV", u.KDV).Text("Aciklama", u.Aciklama);
    o.Char("Kod1", u.Kod1).Char("Kod2", u.Kod2).Integer("OdemeGunu", u.OdemeGunu);
    o.Date("OdemeTarihi", u.OdemeTarihi).Date("Entegre_Trh", u.Entegre_Trh).Bool("KDV_Dahilmi", u.KDV_Dahilmi);
    o.Date("Siparis_Test", u.Siparis_Test).Text("Cari_Kod2", u.Cari_Kod2).Text("Pla_Kodu", u.Pla_Kodu);
    o.Integer("SiraNo", u.SiraNo).Number("GenelToplam", u.GenelToplam).Number("Yuvarlama", u.Yuvarlama);
    o.Number("Toplam_Mik", u.Toplam_Mik).Char("Update_Kodu", u.Update_Kodu).Integer("DovizTip", u.DovizTip);
    o.Number("DovizTut", u.DovizTut).Char("CikisYeri", u.CikisYeri).Text("AmbFisNo", u.AmbFisNo);
    o.Char("AmbHarTur", u.AmbHarTur).Char("Yedek", u.Yedek).Bool("Numune", u.Numune).Bool("YurtDisi", u.YurtDisi);
    o.Text("AlisIrsKarsiKod", u.AlisIrsKarsiKod).Text("Proje_Kodu", u.Proje_Kodu).Text("Exportrefno", u.Exportrefno);
    o.Text("KosulKodu", u.KosulKodu).Date("KosulTarihi", u.KosulTarihi).Date("FiyatTarihi", u.FiyatTarihi);
    o.Number("Bolge_Farki_Isk", u.Bolge_Farki_Isk).Number("Toplam_Mal_Agirligi", u.Toplam_Mal_Agirligi);
    o.Integer("Exporttype", static_cast<int>(u.Exporttype)).Date("ExGumTarih", u.ExGumTarih);
    o.Text("ExGumrukNo", u.ExGumrukNo).Date("Siparis_Tar", u.Siparis_Tar).Text("S_Yedek1", u.S_Yedek1);
    o.Integer("BaglantiNo", u.BaglantiNo).Date("FiiliTarih", u.FiiliTarih).Number("DovizKdvTut", u.DovizKdvTut);
    o.Text("TempUzunKod", u.TempUzunKod).Number("OzelNakTutar", u.OzelNakTutar).Integer("TopDepo", u.TopDepo);
    o.Number("OTV", u.OTV).Integer("TopGirDepo", u.TopGirDepo).Integer("GelSube", u.GelSube);
    o.Integer("GitSube", u.GitSube).Char("OnayTipi", u.OnayTipi).Integer("OnayNum", u.OnayNum);
    o.Char("SipIrsFatFlag", u.SipIrsFatFlag).Number("MalFazlasiKdvsi", u.MalFazlasiKdvsi);
    o.Integer("KullaniciNo", u.KullaniciNo).Text("OdeKod", u.OdeKod).Number("BrMaliyet", u.BrMaliyet);
    o.Integer("KosVadeGunu", u.KosVadeGunu).Number("Sabitlensin", u.Sabitlensin);
    o.Number("DovizOtvTut", u.DovizOtvTut).Number("DovizBrutToplam", u.DovizBrutToplam);
    o.Date("ExFiiliTarih", u.ExFiiliTarih).Text("Gib_Fatirs_No", u.Gib_Fatirs_No);
    o.Integer("EfatOzelKod", u.EfatOzelKod).Number("TmpOTV", u.TmpOTV).Text("ZRaporNo", u.ZRaporNo);
    o.Integer("EBelgeKont", u.EBelgeKont).Text("ExternalAppId", u.ExternalAppId).Text("ExternalRefId", u.ExternalRefId);

    o.Member("Gen_Isk", GenIskJson(u.Gen_Isk));
    // The two values have no keys of their own; their index in the field is their position in the
    // array.
    o.Member("Fat_AltM", Json::Array().Number(u.Fat_AltM[0]).Number(u.Fat_AltM[1]));
    // The details are collected in their stored order and without a filter, so entries holding
    // zeros are written too.
    Json kdv = Json::Array();
    for (const TKdvDetay& detail : u.KDVDetay)
        kdv.Element(
            Json::Object().Number("Oran", detail.Oran).Number("Deger", detail.Deger).Number("Matrah", detail.Matrah));
    o.Member("KDVDetay", kdv);
    o.Member("GirisCikisKod",
             Json::Object().Integer("Cikis", u.GirisCikisKod.Cikis).Integer("Giris", u.GirisCikisKod.Giris));
    // Five parallel arrays, filled in one pass: position i in each of them comes from index i of
    // its field, and the positions together describe one entry.
    Json bolor = Json::Array(), gunler = Json::Array(), rapor = Json::Array(), proje = Json::Array(),
         vade = Json::Array();
    // All VadeBolumSayisi slots are written, filled or not. Skipping an empty slot in just one
    // array would shift its later values against the other four.
    for (int i = 0; i < VadeBolumSayisi; ++i) {
        bolor.Number(u.Bolor[i]);
        gunler.Integer(u.Gunler[i]);
        rapor.Text(u.RaporKodu[i]);
        proje.Text(u.VProjeKodu[i]);
        vade.Date(u.VadeTar[i]);
    }
    // These members can only be added once the loop has ended, because Member takes the text of
    // the arrays as they stand.
    o.Member("Bolor", bolor).Member("Gunler", gunler).Member("RaporKodu", rapor).Member("VProjeKodu", proje);
    o.Member("VadeTar", vade);
    o.Member("Siparis", Json::Object().Text("ChKod", u.Siparis.ChKod).Text("ChKodMKod", u.Siparis.ChKodMKod));
    o.Member("RiskYapisi",
             Json::Object().Integer("ArtiVade", u.RiskYapisi.ArtiVade).Number("RiskDegeri", u.RiskYapisi.RiskDegeri));
    o.Member("CaMuhAcik", Json::Array().Text(u.CaMuhAcik[0]).Text(u.CaMuhAcik[1]).Text(u.CaMuhAcik[2]));
    o.Member("DovGen_Isk", GenIskJson(u.DovGen_Isk));
    return o;
}

// Writes the extra header fields. Several keys differ from the field names here, for example No
// goes out as FATIRSNO and CKod as CKOD, so a field cannot be found in the text by its C++ name
// alone.
Json FatuEkJsonYaz(const TGnlFatEk& e)
{
    Json o = Json::Object();
    o.Char("FKOD", e.FKod).Text("FATIRSNO", e.No).Text("CKOD", e.CKod);
    // Key names for the Acik array, shifted by one: Acik[0] is written as Acik1 and Acik[15] as
    // Acik16. The loop below runs to the size of the field, so this table must have at least as
    // many names as the array has elements.
    static constexpr const char* acik[] = {"Acik1",  "Acik2",  "Acik3",  "Acik4",  "Acik5",  "Acik6",
                                           "Acik7",  "Acik8",  "Acik9",  "Acik10", "Acik11", "Acik12",
                                           "Acik13", "Acik14", "Acik15", "Acik16"};
    for (std::size_t n = 0; n < e.Acik.size(); ++n)
        o.Text(acik[n], e.Acik[n]);
    o.Text("OKCSERINO", e.OKCSeriNo).Text("ZRAPORNO", e.ZRaporNo).Date("OKCTARIH", e.OKCTarih);
    o.Text("OKCFISNO", e.OKCFisno).Text("OKCFISTIP", e.OKCFisTip).Integer("PROFILEID", e.PROFILEID);
    return o;
}

// Writes the free texts and reserve fields of a line. The notes form an array in their stored
// order, while the reserve arrays are spread over single numbered members.
Json SatirAcJsonYaz(const TGnlKalemSatirAck& a)
{
    Json notes = Json::Array();
    for (const QString& line : a.Aciklamalar)
        notes.Text(line);
    Json o = Json::Object();
    o.Member("Aciklamalar", notes);
    o.Text("S_YEDEK1", a.S_YEDEK[0]).Text("S_YEDEK2", a.S_YEDEK[1]).Text("S_YEDEK3", a.S_YEDEK[2]);
    o.Text("S_YEDEK4", a.S_YEDEK[3]);
    // The numbering continues after the four text reserves: F_YEDEK[0] becomes F_YEDEK5 and
    // F_YEDEK[3] becomes F_YEDEK8, so the key number is the index plus 5.
    o.Number("F_YEDEK5", a.F_YEDEK[0]).Number("F_YEDEK6", a.F_YEDEK[1]).Number("F_YEDEK7", a.F_YEDEK[2]);
    o.Number("F_YEDEK8", a.F_YEDEK[3]).Number("F_YEDEK9", a.I_YEDEK9);
    o.Integer("I_YEDEK10", a.I_YEDEK10).Integer("G_YEDEK11", a.G_YEDEK11);
    return o;
}

// Writes the detail record of a line. The fixed fields are added one by one; the four reserve
// arrays take their keys from the name tables inside the function.
Json KalemDetayJsonYaz(const TGnlKalemDetay& d)
{
    Json o = Json::Object();
    o.Integer("TABLOTIPI", d.TABLOTIPI).Integer("INCKEYNO", d.INCKEYNO).Integer("REFINCKEYNO", d.REFINCKEYNO);
    o.Text("STHAR_STISIM", d.STHAR_STISIM).Text("STHAR_GTIP", d.STHAR_GTIP).Text("DIIBNO", d.DIIBNO);
    o.Number("STHAR_DOVNF", d.STHAR_DOVNF).Number("STHAR_TEVKIFAT", d.STHAR_TEVKIFAT);
    o.Number("STHAR_FOB", d.STHAR_FOB).Number("STHAR_CIF", d.STHAR_CIF);
    o.Number("STHAR_HESFIYAT1", d.STHAR_HESFIYAT1).Number("STHAR_HESFIYAT2", d.STHAR_HESFIYAT2);
    o.Number("BRUTKG", d.BRUTKG).Number("NETKG", d.NETKG).Text("EKBILGI1", d.EKBILGI1).Text("EKBILGI2", d.EKBILGI2);
    // The character reserves appear as 1, 3, 2, 4. This order is part of the text, so sorting them
    // would alter the snapshot of an unchanged line.
    o.Char("C_YEDEK1", d.C_YEDEK1).Char("C_YEDEK3", d.C_YEDEK3).Char("C_YEDEK2", d.C_YEDEK2);
    o.Char("C_YEDEK4", d.C_YEDEK4).Integer("B_YEDEK1", d.B_YEDEK1).Integer("B_YEDEK2", d.B_YEDEK2);
    // Each table belongs to the loop of the same value type below and gives index n the name with
    // number n + 1. If one of the arrays grows, its table has to grow with it, or the loop reads
    // past the names.
    static constexpr const char* texts[] = {"S_YEDEK1", "S_YEDEK2", "S_YEDEK3", "S_YEDEK4"};
    static constexpr const char* integers[] = {"I_YEDEK1", "I_YEDEK2", "I_YEDEK3", "I_YEDEK4"};
    static constexpr const char* numbers[] = {"F_YEDEK1", "F_YEDEK2", "F_YEDEK3", "F_YEDEK4", "F_YEDEK5", "F_YEDEK6"};
    static constexpr const char* dates[] = {"D_YEDEK1", "D_YEDEK2", "D_YEDEK3", "D_YEDEK4"};
    for (std::size_t n = 0; n < d.S_YEDEK.size(); ++n)
        o.Text(texts[n], d.S_YEDEK[n]);
    for (std::size_t n = 0; n < d.I_YEDEK.size(); ++n)
        o.Integer(integers[n], d.I_YEDEK[n]);
    for (std::size_t n = 0; n < d.F_YEDEK.size(); ++n)
        o.Number(numbers[n], d.F_YEDEK[n]);
    for (std::size_t n = 0; n < d.D_YEDEK.size(); ++n)
        o.Date(dates[n], d.D_YEDEK[n]);
    o.Text("MENSEI", d.MENSEI).Number("GUMRUKVERGIORAN", d.GUMRUKVERGIORAN).Text("REJIMKODU", d.REJIMKODU);
    o.Text("FIYATKODU", d.FIYATKODU);
    return o;
}

// The serial rows of a line, from the serial movements.
Json SeriListJsonYaz(std::int32_t IncKeyNo)
{
    Json list = Json::Array();
    data::TXQuery query;
    // The line key is an integer and goes into the statement as plain digits, so it needs no
    // quoting.
    query.RecSQL(QStringLiteral("SELECT SERI_NO,MIKTAR,MIKTAR2,ACIK1,ACIK2,ACIK3,GCKOD,YEDEK1,YEDEK4,SERI_NO_3,"
                                "SERI_NO_4,ACIKLAMA_4,ACIKLAMA_5,SON_KULLANMA_TARIHI FROM SERITRA ") +
                 data::NoLockHint() + QStringLiteral(" WHERE STRA_INC=") + QString::number(IncKeyNo));
    // Captures the query by reference and reads from the row it currently stands on, so the same
    // helper works for each pass of the loop. The column names must match those in the SELECT
    // list.
    const auto text = [&](const char* column) { return query.FieldByName(QLatin1String(column)).AsString(); };
    // A line without serial movements never enters the loop and yields an empty array.
    for (; !query.Eof(); query.Next()) {
        Json row = Json::Object();
        row.Text("SERI_NO", text("SERI_NO"))
            .Number("MIKTAR", query.FieldByName(QStringLiteral("MIKTAR")).AsFloat())
            .Number("MIKTAR2", query.FieldByName(QStringLiteral("MIKTAR2")).AsFloat());
        row.Text("ACIK1", text("ACIK1")).Text("ACIK2", text("ACIK2")).Text("ACIK3", text("ACIK3"));
        row.Text("GCKOD", text("GCKOD")).Text("YEDEK1", text("YEDEK1"));
        row.Integer("YEDEK4", query.FieldByName(QStringLiteral("YEDEK4")).AsInteger());
        row.Text("SERI_NO_3", text("SERI_NO_3")).Text("SERI_NO_4", text("SERI_NO_4"));
        row.Text("ACIKLAMA_4", text("ACIKLAMA_4")).Text("ACIKLAMA_5", text("ACIKLAMA_5"));
        const platform::TDateTime expiry = query.FieldByName(QStringLiteral("SON_KULLANMA_TARIHI")).AsDateTime();
        // An expiry date at or below the server's empty date counts as not set, and the key is
        // then left out of the row altogether rather than written with a filler value. When
        // present it is formatted text, unlike the other dates of the snapshot, which are numbers.
        if (expiry.Value() > platform::TDateTime::ServerEmptyValue)
            row.Text("SON_KULLANMA_TARIHI", platform::DateTimeToStr(expiry));
        list.Element(row);
    }
    return list;
}

// Writes one document line with its nested texts, details and arrays. With seriListesi set it also
// runs a database query for the line; without it the function works from memory alone.
Json KalemJsonYaz(const TGnlKalem& k, bool seriListesi)
{
    Json o = Json::Object();
    o.Text("STra_KOD", k.STra_KOD).Text("STra_FATIRSNO", k.STra_FATIRSNO).Number("STra_GCMIK", k.STra_GCMIK);
    o.Number("STra_GCMIK2", k.STra_GCMIK2).Number("CEVRIM", k.CEVRIM).Date("STra_TAR", k.STra_TAR);
    o.Number("STra_NF", k.STra_NF).Number("STra_BF", k.STra_BF).Number("STra_IAF", k.STra_IAF);
    o.Number("STra_KDV", k.STra_KDV).Number("STra_SatIsk", k.STra_SatIsk).Number("STra_SatIsk2", k.STra_SatIsk2);
    o.Number("STra_MALFISK", k.STra_MALFISK).Char("STra_HTUR", k.STra_HTUR).Integer("STra_DOVTIP", k.STra_DOVTIP);
    o.Integer("PROMASYON_KODU", k.PROMASYON_KODU).Number("STra_DOVFIAT", k.STra_DOVFIAT);
    o.Integer("STra_ODEGUN", k.STra_ODEGUN).Char("STra_KOD1", k.STra_KOD1).Char("STra_KOD2", k.STra_KOD2);
    o.Text("STra_SIPNUM", k.STra_SIPNUM).Char("STra_SIP_TURU", k.STra_SIP_TURU).Text("Plasiyer_Kodu", k.Plasiyer_Kodu);
    o.Char("Ekalanneden", k.Ekalanneden).Text("Ekalan", k.Ekalan).Text("Ekalan1", k.Ekalan1);
    o.Number("Stra_Otv", k.Stra_Otv).Integer("Redneden", k.Redneden).Integer("Sira", k.Sira);
    o.Integer("STra_SIPKONT", k.STra_SIPKONT)
        .Text("Ambarkabulno", k.Ambarkabulno)
        .Integer("Firmadovtip", k.Firmadovtip);
    o.Number("Firmadovtut", k.Firmadovtut).Number("Firmadovmal", k.Firmadovmal).Char("Update_kodu", k.Update_kodu);
    o.Text("Irsaliyeno", k.Irsaliyeno).Date("Irsaliyetar", k.Irsaliyetar).Text("Stra_KosulK", k.Stra_KosulK);
    o.Integer("Ecza_fat_tip", k.Ecza_fat_tip).Date("STra_testar", k.STra_testar).Integer("Olcubr", k.Olcubr);
    o.Date("Vadetar", k.Vadetar).Text("Listeno", k.Listeno).Integer("BaglantiNo", k.BaglantiNo);
    o.Number("Yed_Bf", k.Yed_Bf).Char("STra_BGTIP", k.STra_BGTIP).Text("MuhasebeKodu", k.MuhasebeKodu);
    o.Text("ReferansKodu", k.ReferansKodu).Char("C_Yedek6", k.C_Yedek6).Text("ProjeKodu", k.ProjeKodu);
    o.Char("STra_FTIRSIP", k.STra_FTIRSIP).Text("STra_CARI_KOD", k.STra_CARI_KOD).Char("STra_GC", k.STra_GC);
    o.Integer("DEPO_KODU", k.DEPO_KODU).Integer("Gir_Depo_Kodu", k.Gir_Depo_Kodu).Text("STra_ACIK", k.STra_ACIK);
    o.Char("Stra_OnayTipi", k.Stra_OnayTipi).Integer("Stra_OnayNum", k.Stra_OnayNum);
    o.Integer("Stra_SubeKodu", k.Stra_SubeKodu).Integer("Stok_IsletmeKod", k.Stok_IsletmeKod);
    o.Integer("Stok_SubeKod", k.Stok_SubeKod).Integer("Stra_Exporttype", k.Stra_Exporttype);
    // IncKeyNo is also the key by which the serial rows of this line are looked up further down.
    o.Integer("IncKeyNo", k.IncKeyNo).Integer("IncKeyNo2", k.IncKeyNo2).Number("TesMik", k.TesMik);
    o.Number("TesMFMik", k.TesMFMik);

    o.Text("MALADI", k.MALADI).Text("SATREF_KOD", k.SATREF_KOD);
    // STOK_KOD[0] is written as STOK_KOD1 and so on; the table must cover the full size of the
    // array.
    static constexpr const char* stokKod[] = {"STOK_KOD1", "STOK_KOD2", "STOK_KOD3", "STOK_KOD4", "STOK_KOD5"};
    for (std::size_t n = 0; n < k.STOK_KOD.size(); ++n)
        o.Text(stokKod[n], k.STOK_KOD[n]);
    o.Text("STOK_GRKOD", k.STOK_GRKOD).Text("STOK_FIYATKODU", k.STOK_FIYATKODU).Number("ST_BRAGIR", k.ST_BRAGIR);
    o.Integer("STMUHDKOD", k.STMUHDKOD).Number("SONGIRBFIAT", k.SONGIRBFIAT).Number("ST_NAKT", k.ST_NAKT);
    o.Integer("SabitDepKod", k.SabitDepKod).Integer("DOVTIP", k.DOVTIP).Integer("DOVIZ_TURU", k.DOVIZ_TURU);
    o.Char("Kilit", k.Kilit).Number("SatisKDVOran", k.SatisKDVOran).Number("AlisKDVOran", k.AlisKDVOran);
    o.Integer("Isk_Flag", static_cast<int>(k.Isk_Flag)).Number("BolgFarr", k.BolgFarr);
    o.Integer("SipTesKont", k.SipTesKont).Char("Mamulmu", k.Mamulmu).Char("SeriTakibi", k.SeriTakibi);
    o.Number("Stra_Exportmik", k.Stra_Exportmik).Number("STra_SatIsk3", k.STra_SatIsk3);
    o.Date("Stra_KosTar", k.Stra_KosTar).Date("Stra_FiyatTar", k.Stra_FiyatTar).Text("S_Yedek2", k.S_Yedek2);
    o.Text("S_Yedek1", k.S_Yedek1).Number("Kul_Mik", k.Kul_Mik).Integer("Fiat_birimi", k.Fiat_birimi);
    o.Text("Satici_Kodu", k.Satici_Kodu).Integer("Koli_Inc", k.Koli_Inc).Bool("KoliStok", k.KoliStok);
    o.Char("Tur", k.Tur).Date("Stra_FiiliTar", k.Stra_FiiliTar).Integer("BirimPuan", k.BirimPuan);
    o.Number("PuanDeger", k.PuanDeger).Integer("OtvFlag", k.OtvFlag).Number("Otvtut", k.Otvtut);
    o.Number("STra_SatIsk4", k.STra_SatIsk4).Number("STra_SatIsk5", k.STra_SatIsk5);
    o.Number("STra_SatIsk6", k.STra_SatIsk6).Text("Kull1S", k.Kull1S).Number("KKMalF", k.KKMalF);
    o.Integer("Stra_FiyatBirimi", k.Stra_FiyatBirimi).Integer("Stra_IrsKont", k.Stra_IrsKont);
    o.Char("SatisKilit", k.SatisKilit).Number("Payda_1", k.Payda_1).Char("SaticiSipKilit", k.SaticiSipKilit);
    o.Char("MusteriSipKilit", k.MusteriSipKilit).Char("SatinAlmaKilit", k.SatinAlmaKilit);
    o.Char("AlisTalTekKilit", k.AlisTalTekKilit).Char("SatisTalTekKilit", k.SatisTalTekKilit);
    o.Char("YapKodKilit", k.YapKodKilit).Char("YapKodSatSipKilit", k.YapKodSatSipKilit);
    o.Char("YapKodMusSipKilit", k.YapKodMusSipKilit).Char("YapKodSatinAlmaKilit", k.YapKodSatinAlmaKilit);
    o.Char("YapKodSatisKilit", k.YapKodSatisKilit).Text("Yapkod", k.Yapkod).Char("Yapilandir", k.Yapilandir);
    o.Bool("SigaraStok", k.SigaraStok).Number("KartonBF", k.KartonBF).Char("IskontoMuaf", k.IskontoMuaf);
    o.Number("ToplamIsk", k.ToplamIsk).Text("YapAcik", k.YapAcik).Number("HoldingTax", k.HoldingTax);
    o.Text("TDKod2", k.TDKod2).Number("Stra_OTVFiyat", k.Stra_OTVFiyat).Char("KodTuru", k.KodTuru);
    o.Number("Eczaci_Kari", k.Eczaci_Kari).Text("Sonraki_Kod", k.Sonraki_Kod);

    o.Member("KalemSatirAc", SatirAcJsonYaz(k.KalemSatirAc));
    // A missing KalemSeriList means that serials were not asked for, while an empty array means
    // that they were looked up and no rows came back. The difference is lost if the member is
    // always written.
    if (seriListesi)
        o.Member("KalemSeriList", SeriListJsonYaz(k.IncKeyNo));
    o.Text("GidecekDepoIsim", k.GidecekDepoIsim).Text("AsortiKod", k.AsortiKod);
    o.Member("KalemDetay", KalemDetayJsonYaz(k.KalemDetay));
    o.Number("ToplamMalFIsk", k.ToplamMalFIsk);

    // Units 2 to 5, names 1 to 5, prices 1 to 7 and discount kinds 1 to 6 sit at their own indexes.
    Json cevrim = Json::Array(), obr = Json::Array(), fiyat = Json::Array(), iskTip = Json::Array(),
         genIsk = Json::Array();
    // The JSON arrays start at position 0, so the source index is shifted: BrCevrim[2] lands at
    // position 0 and BrCevrim[5] at position 3.
    for (std::size_t n = 2; n <= 5; ++n)
        cevrim.Number(k.BrCevrim[n]);
    // Here the shift is one, as in the next two loops: OBR[1] lands at position 0. Index 0 of
    // these arrays is left out of the snapshot.
    for (std::size_t n = 1; n <= 5; ++n)
        obr.Text(k.OBR[n]);
    for (std::size_t n = 1; n <= 7; ++n)
        fiyat.Number(k.Fiyatlar[n]);
    for (std::size_t n = 1; n <= 6; ++n)
        iskTip.Integer(k.Sat_IskTipleri[n]);
    // This array is written from its first element on, so position and source index are the same.
    for (const double rate : k.KalemGenIskOran)
        genIsk.Number(rate);
    o.Member("BrCevrim", cevrim).Member("OBR", obr).Member("Fiyatlar", fiyat).Member("Sat_IskTipleri", iskTip);
    o.Member("KalemGenIskOran", genIsk);
    return o;
}

// The serial numbers go into the snapshot where the company tracks them and the kind moves stock.
bool SeriListesiVarMi(const TGnlFat& Fat)
{
    // There may be no current session; the test for null comes first in the condition, and the
    // answer is then false.
    const erp::TG_VClass* session = erp::CurrentGV();
    // Tracking counts as on only for the value E. Orders and quotations are excluded even then, so
    // their lines carry no KalemSeriList.
    return session && session->Seri_Takibi() == u'E' && !Fat.SiparisMi() && !Fat.TeklifMi();
}

} // namespace

// Builds the JSON text of the whole document from its current state in memory. Where serial lists
// are included, each line costs one query, so a document of 40 lines runs 40 of them.
QString BelgeJsonOlustur(const TGnlFat& Fat)
{
    // The answer depends on the session and the document, not on the line, so it is worked out
    // once and all lines have the same shape.
    const bool seriListesi = SeriListesiVarMi(Fat);
    Json lines = Json::Array();
    // Lines are added in index order, so moving a line changes the text even if its contents stay
    // the same. A document without lines gives an empty Kalem array.
    for (int i = 0; i < Fat.Kalemler()->KalemAdedi(); ++i)
        lines.Element(KalemJsonYaz(*Fat.Kalemler()->GetKalem(i), seriListesi));
    Json root = Json::Object();
    // These three members repeat values that are also inside Ust, where they are called FatIrs_No,
    // Cari.Kod and FtIrSip. Both places read the same fields, so they agree within one snapshot.
    root.Text("FatirsNo", Fat.Ust.FatIrs_No).Text("CariKod", Fat.Ust.Cari.Kod);
    root.Integer("Ftirsip", static_cast<int>(Fat.Ust.FtIrSip));
    root.Member("Ust", UstJsonYaz(Fat.Ust)).Member("Fatuek", FatuEkJsonYaz(Fat.Ek)).Member("Kalem", lines);
    return root.ToString();
}

// Reads the stored header rows of the document as text, one row per line of text. No value at all
// means that the query failed; an empty string means that it ran and found no row. Callers have to
// keep the two apart, since only the second says something about the stored document.
std::optional<QString> StoredHeaderSnapshot(const TGnlFat& Fat)
{
    // The number, customer and kind are those in memory now; if one was changed since the document
    // was stored, the search follows the new value.
    const TUstBilgiler& u = Fat.Ust;
    // Rows that share the key but for the reserve code all count, so that a second document beside this one (of a
    // kind that shares its code, or of another series) changes the picture too.
    QString sql = core::Sql("SELECT * FROM {table} WHERE FTIRSIP = {kind} AND FATIRS_NO = {number} "
                            "AND CARI_KODU = {customer}",
                            {{"table", QLatin1String(AltFatInfo(u.FtIrSip).HeaderTable)},
                             {"kind", core::Trnk(QString(AltFatKodu(u.FtIrSip)))},
                             {"number", core::Trnk(u.FatIrs_No)},
                             {"customer", core::Trnk(u.Cari.Kod)}});
    // Orders are matched across all branches; the other kinds only within the branch of the
    // document.
    if (!Fat.SiparisMi())
        sql += core::Sql(" AND SUBE_KODU = {branch}", {{"branch", QString::number(Fat.Sube_Kodu())}});
    data::TXQuery query;
    // Several rows can match, and without a fixed order the server may return them differently
    // each time, which would make unchanged rows look changed. The ordering is appended after the
    // lock hint has been applied to the finished SELECT.
    if (!query.RecSQL(data::SQLWithNoLock(sql) + QStringLiteral(" ORDER BY YEDEK")))
        return std::nullopt;
    // Every column as stored, the audit columns of each write included.
    QStringList rows;
    // The columns come from SELECT *, so the text follows the table definition: a column added to
    // the table shows up here without a code change, and makes the text differ from one taken
    // before.
    for (; !query.Eof(); query.Next()) {
        QStringList columns;
        // A null is written as the bare word NULL and a stored text in quotes, so A=NULL and
        // A="NULL" stay distinct. Quoted also escapes quotes and line breaks inside values, so the
        // commas between columns and the line breaks between rows cannot be confused with data.
        for (int i = 0; i < query.FieldCount(); ++i)
            columns << query.Fields(i).FieldName() + QLatin1Char('=') +
                           (query.Fields(i).IsNull() ? QStringLiteral("NULL") : Quoted(query.Fields(i).AsString()));
        rows << columns.join(QLatin1Char(','));
    }
    // There is no line break after the last row, so a single row gives a single line of text.
    return rows.join(QLatin1Char('\n'));
}

} // namespace documents
