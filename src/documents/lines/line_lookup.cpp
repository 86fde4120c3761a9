/*
 * Fills a document line from the stock card and builds the SQL that describes a configuration.
 * KalemBulVeGetir empties the caller's record, takes the card from its own query or from a row the
 * caller has opened, and copies it in stages: plain columns, unit factors, price conversion, then
 * the rules that switches turn on. Whether the sales or the purchase side applies is settled once
 * near the start and steers prices, VAT, currency and serial tracking. Later stages read fields
 * set by earlier ones, so their order matters. The configuration functions build on one another,
 * from the function call through the select to the fetched text.
 */
#include "documents/lines/line_lookup.h"

#include "core/messages.h"
#include "core/modules.h"
#include "core/profiler.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "core/text_helpers.h"
#include "data/query.h"
#include "data/query_text.h"
#include "documents/lines/document.h"
#include "documents/lines/e_documents.h"
#include "documents/lines/information_form.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/lines.h"
#include "erp/erp_session.h"
#include "platform/number_text.h"

#include <cmath>

namespace documents {

namespace {

constexpr core::Message StokKilitli{core::Module::Fatura, 983};
constexpr core::Message PuanDegeriYok{core::Module::Fatura, 2071};

// Null when there is no session or it is of another class, so each caller tests the result before
// using it.
const erp::TG_VClass* ErpSession()
{
    return dynamic_cast<const erp::TG_VClass*>(core::CurrentG_V());
}

// The card row, read by name; a caller's joined row may carry the column with a suffix.
class CardRow {
public:
    // Keeps a reference and copies nothing: values come from the record the query stands on when
    // they are asked for. The query must outlive the card and must not be run again while the card
    // is in use.
    CardRow(const data::TXQuery& q, bool joined) : q_(q), joined_(joined) {}
    const data::TXField& Field(const char* name) const { return q_.FieldByName(QLatin1String(name)); }
    // The caller's suffixed column when its row has it, else the plain one.
    const data::TXField& Joined(const char* name, const char* suffix = "_1") const
    {
        // With joined_ set and both I_YEDEK1 and I_YEDEK1_1 in the row, the second is read.
        // Without joined_ a suffixed column is not even looked for.
        if (joined_)
            if (const data::TXField* field = q_.FindField(QLatin1String(name) + QLatin1String(suffix)))
                return *field;
        return Field(name);
    }
    const data::TXField* Find(const QString& name) const { return q_.FindField(name); }
    bool Has(const char* name) const { return q_.FindField(QLatin1String(name)) != nullptr; }
    QString Text(const char* name, int length) const { return Field(name).AsString().left(length); }
    double Number(const char* name) const { return Field(name).AsFloat(); }
    // The first character, or Default when the column is empty.
    QChar First(const char* name, QChar Default) const { return core::IlkKarakter(Field(name).AsString(), Default); }
    // Without arguments this tells whether the row came from the caller; the overload with a name
    // reads a column.
    bool Joined() const { return joined_; }

private:
    const data::TXQuery& q_;
    bool joined_;
};

// Numerator over denominator; Fallback when the division cannot be made.
double Ratio(double numerator, double denominator, double Fallback)
{
    // Zero is caught before dividing, and the finite test below catches a quotient that overflows
    // or is no number. 6 over 12 gives 0.5; 6 over 0 gives Fallback.
    if (denominator == 0)
        return Fallback;
    const double value = numerator / denominator;
    return std::isfinite(value) ? value : Fallback;
}

// A line without a document counts as no return.
bool Iade(const TGnlFat* fat)
{
    return fat && (fat->Ust.Tipi == TFatTip::ftIade || fat->Ust.Tipi == TFatTip::ftZIade);
}

} // namespace

QString ZqwYapAcikSQL(const QString& YapAlani, const QString& AcikAlani, const QString& Takma)
{
    // Without an ERP session the kind is 'A'; a session with a null kind passes an empty text
    // instead. The blanks at both ends let callers join the result straight into a select list.
    const auto* session = ErpSession();
    const QChar kind = session ? session->EsnekAcikTipi() : QChar(u'A');
    return QStringLiteral(" ") + core::DBOwnerPrefix() + QStringLiteral("ZQW_YAPACIK(") + YapAlani + QLatin1Char(',') +
           core::Trnk(kind.isNull() ? QString() : QString(kind)) + QLatin1Char(',') + AcikAlani + QStringLiteral(") ") +
           Takma + QLatin1Char(' ');
}

QString YapAcikSQL(bool StokFiltresi, const QString& YapKod, const QString& StokKod)
{
    QString sql = QStringLiteral("SELECT ") +
                  ZqwYapAcikSQL(QStringLiteral("YAPKOD"), QStringLiteral("YAPACIK"), QStringLiteral("YAPACIK")) +
                  QStringLiteral("FROM ESNYAPMAS WHERE YAPKOD = ") + core::Trnk(YapKod);
    // The bracket opened here is closed inside both branches of the conditional, so a change to
    // either must keep its closing bracket.
    if (StokFiltresi)
        sql += QStringLiteral("\r\nAND (YPLNDRSTOKKOD = ") + core::Trnk(StokKod) +
               (OrtakYapKodVar() ? QStringLiteral("\r\n OR YPLNDRSTOKKOD IS NULL)") : QStringLiteral("\r\n)"));
    return sql;
}

void YapAcikGetir(data::TXQuery& Q, const QString& YapKod, const QString& StokKod, QString& Aciklama)
{
    // Only the first column is read, so YapAcikSQL must keep the description first in its select
    // list.
    Q.RecSQL(data::SQLWithNoLock(YapAcikSQL(true, YapKod, StokKod)));
    Aciklama = Q.Eof() ? QString() : Q.Fields(0).AsString();
}

// Returns false for a null record, an empty code, a card not found, a locked card under Kontrol,
// or a gift without point value. Up to the locked card the record is left empty, but the gift test
// comes late and leaves it filled, so callers must go by the result and not by the contents.
bool TGnlKalemler::KalemBulVeGetir(const QString& StokKod, bool Satis, std::uint8_t HangiFiat, bool Kontrol,
                                   PGnlKalem GnlKalem, bool Hediye, data::TXQuery* xqTemp, data::TXQuery* SabitQuery)
{
    const core::TProfiledSection timed(QStringLiteral("TGnlKalem.KalemBulVeGetir"));
    // The record is tested before it is emptied.
    if (!GnlKalem)
        return false;
    TGnlKalem& k = *GnlKalem;
    // Emptied before the code is tested, so a failed lookup cannot leave the previous stock's
    // values in the line.
    k = TGnlKalem{};
    if (StokKod.isEmpty())
        return false;
    // A return takes the prices, VAT and serial rule of the other side.
    const bool satis = Iade(FFatObj) ? !Satis : Satis;

    // A caller's query is used at its current record and is not run here. Its row is not compared
    // with StokKod, so the caller must have placed it on the right card.
    data::TXQuery* source = SabitQuery;
    if (!source) {
        source = FStQuery;
        source->RecSQL(core::Sql("SELECT * FROM FATURASTSABIT {nolock} WHERE STOK_KODU = {code}",
                                 {{"nolock", data::NoLockHint()}, {"code", core::Trnk(StokKod)}}));
    }
    if (source->Eof())
        return false;
    // The own select reads a single table, so only a caller's row is searched for suffixed
    // columns.
    const CardRow card(*source, SabitQuery != nullptr);
    // An empty KILIT reads as 'H', so only an explicit 'E' stops the line, and only when Kontrol
    // asks for the test.
    if (Kontrol && card.First("KILIT", u'H') == u'E') {
        Warn(QStringLiteral("Stok Kodu:") + StokKod + QLatin1Char(' ') + core::MesajGetir(StokKilitli));
        return false;
    }

    k.STra_KOD = StokKod.left(35);
    k.MALADI = card.Text("STOK_ADI", 200);
    for (int i = 0; i < 5; ++i)
        k.STOK_KOD[static_cast<std::size_t>(i)] =
            card.Field(QStringLiteral("KOD_%1").arg(i + 1).toLatin1().constData()).AsString().left(8);
    k.STOK_GRKOD = card.Text("GRUP_KODU", 8);
    k.STOK_FIYATKODU = card.Text("FIYATKODU", 8);
    k.ST_BRAGIR = static_cast<float>(card.Number("BIRIM_AGIRLIK"));
    k.STMUHDKOD = static_cast<std::int32_t>(card.Field("MUH_DETAYKODU").AsInteger());
    k.ST_NAKT = static_cast<float>(card.Number("NAKLIYET_TUT"));
    k.DOVIZ_TURU = static_cast<std::uint8_t>(card.Field("DOV_TUR").AsInteger());
    k.SaticiSipKilit = card.First("SATICISIPKILIT", u'H');
    k.MusteriSipKilit = card.First("MUSTERISIPKILIT", u'H');
    k.SatinAlmaKilit = card.First("SATINALMAKILIT", u'H');
    k.SatisKilit = card.First("SATISKILIT", u'H');
    k.AlisTalTekKilit = card.First("ALISTALTEKKILIT", u'H');
    k.SatisTalTekKilit = card.First("SATISTALTEKKILIT", u'H');
    const bool export_ = FFatObj && (FFatObj->Ust.Tipi == TFatTip::ftIhracat ||
                                     FFatObj->Ust.Tipi == TFatTip::ftYurtDisi || EIhracatIrsaliyesiMi(*FFatObj));
    if (export_)
        k.KalemDetay.STHAR_GTIP = card.Text("GUMRUKTARIFEKODU", 20);
    k.Mamulmu = card.First("MAMULMU", u'H');
    // Prices are counted from 1: places 1 to 4 follow the direction settled above, while 5 to 7
    // take the same three columns for both directions.
    for (int n = 1; n <= 4; ++n)
        k.Fiyatlar[static_cast<std::size_t>(n)] =
            card.Field(((satis ? QStringLiteral("SATIS_FIAT%1") : QStringLiteral("ALIS_FIAT%1")).arg(n))
                           .toLatin1()
                           .constData())
                .AsFloat();
    k.Fiyatlar[5] = card.Number("DOV_ALIS_FIAT");
    k.Fiyatlar[6] = card.Number("DOV_SATIS_FIAT");
    k.Fiyatlar[7] = card.Number("DOV_MAL_FIAT");
    // Empty or non-numeric text gives 1, which the conversion further down treats as a price
    // needing no factor.
    const auto unit = platform::TryStrToInt(card.Field("FIAT_BIRIMI").AsString().trimmed());
    k.Fiat_birimi = static_cast<std::uint8_t>(unit ? *unit : 1);
    if (Kontrol) {
        k.Kilit = card.First("KILIT", u'H');
        k.SatisKilit = card.First("SATISKILIT", u'H');
    }
    const double pay1 = card.Number("PAY_1");
    const double payda1 = card.Number("PAYDA_1");
    const double pay2 = card.Number("PAY2");
    const double payda2 = card.Number("PAYDA2");
    // With PAY_1 1 and PAYDA_1 12 the factor is 1/12. A zero denominator leaves the factor as the
    // reset set it.
    if (payda1 != 0)
        k.BrCevrim[2] = Ratio(pay1, payda1, 1);
    k.Payda_1 = payda1;
    if (payda2 != 0)
        k.BrCevrim[3] = Ratio(pay2, payda2, 1);
    k.OBR[1] = card.Text("OLCU_BR1", 2);
    k.OBR[2] = card.Text("OLCU_BR2", 2);
    k.OBR[3] = card.Text("OLCU_BR3", 2);
    // The fourth and fifth units count only when their flag and their denominator are both
    // non-zero; otherwise name and factor both keep their reset values. The names of the first
    // three units are copied regardless.
    if (card.Joined("I_YEDEK1").AsInteger() != 0 && card.Number("IBR_PAYDA") != 0) {
        k.OBR[4] = card.Text("IBR_OLCUBIRIMI", 2);
        k.BrCevrim[4] = Ratio(card.Number("IBR_PAY"), card.Number("IBR_PAYDA"), 1);
    }
    if (card.Field("L_YEDEK1").AsInteger() != 0 && card.Number("LBR_PAYDA") != 0) {
        k.OBR[5] = card.Text("LBR_OLCUBIRIMI", 2);
        k.BrCevrim[5] = Ratio(card.Number("LBR_PAY"), card.Number("LBR_PAYDA"), 1);
    }
    k.IskontoMuaf = u'0';
    k.AlisKDVOran = card.Number("ALIS_KDV_KODU");
    k.SatisKDVOran = card.Number("KDV_ORANI");
    // This tests the turned direction, not the parameter: a purchase return, called with Satis
    // false, reads CIKIS_SERI, KDV_ORANI and SAT_DOV_TIP.
    if (satis) {
        k.SeriTakibi = card.First("CIKIS_SERI", u'H');
        k.STra_KDV = k.SatisKDVOran;
        k.DOVTIP = static_cast<std::int32_t>(card.Field("SAT_DOV_TIP").AsInteger());
    } else {
        k.SeriTakibi = card.First("GIRIS_SERI", u'H');
        k.STra_KDV = k.AlisKDVOran;
        k.DOVTIP = static_cast<std::int32_t>(card.Field("ALIS_DOV_TIP").AsInteger());
    }
    k.SabitDepKod = static_cast<std::int16_t>(card.Field("DEPO_KODU").AsInteger());
    k.Kul_Mik = card.Number("KUL_MIK");
    k.Satici_Kodu = card.Text("SATICI_KODU", 15);
    k.SATREF_KOD = card.Text("URETICI_KODU", 15);
    k.KoliStok = card.Joined("B_YEDEK7").AsInteger() == 1;
    k.BirimPuan = static_cast<std::int32_t>(card.Joined("L_YEDEK9").AsInteger());
    // In a caller's row the column is tried as F_YEDEK4_2, then F_YEDEK4_1, then plain F_YEDEK4.
    const data::TXField* point = card.Joined() ? card.Find(QStringLiteral("F_YEDEK4_2")) : nullptr;
    k.PuanDeger = (point ? *point : card.Joined("F_YEDEK4")).AsFloat();
    // For a document flagged 'P' the plain branch column is read even when the row also carries
    // SUBE_KODU_1.
    k.Stok_SubeKod = static_cast<std::int16_t>(
        (FFatObj && FFatObj->Ust.SipIrsFatFlag == u'P' ? card.Field("SUBE_KODU") : card.Joined("SUBE_KODU"))
            .AsInteger());
    k.Tur = card.First("TUR", QChar());
    // Both suffixed columns must be present, so that flag and amount come from the same source and
    // are never mixed.
    const bool ownTax = card.Joined() && card.Has("B_YEDEK1_1") && card.Has("F_YEDEK1_1");
    k.OtvFlag = static_cast<std::int32_t>(card.Field(ownTax ? "B_YEDEK1_1" : "B_YEDEK1").AsInteger());
    k.Otvtut = card.Number(ownTax ? "F_YEDEK1_1" : "F_YEDEK1");
    k.Kull1S = card.Text("KULL1S", 25);
    if (const auto* session = ErpSession(); session && session->EsnekYapVarMi())
        k.Yapilandir = card.First("YAPILANDIR", u'H');
    k.Stok_IsletmeKod = static_cast<std::int16_t>(card.Field("ISLETME_KODU").AsInteger());
    k.KodTuru = card.First("KODTURU", QChar());
    k.Eczaci_Kari = card.Number("ECZACI_KARI");
    k.Sonraki_Kod = card.Text("SONRAKI_KOD", 35);
    // Uses the weight and the tax amount read above, so it must stay after both.
    if (OtvBirimAgirlikVar() && k.Otvtut > 0)
        k.Stra_OTVFiyat = k.ST_BRAGIR;

    if (Kontrol) {
        // HangiFiat picks price 1 to 4; 0, 5 or more fall back to price 1.
        k.Yed_Bf = HangiFiat >= 1 && HangiFiat <= 4 ? k.Fiyatlar[HangiFiat] : k.Fiyatlar[1];
        // Card prices of a further unit are turned into prices of the main unit.
        double factor = 0;
        // A price of 120 in unit 2 with PAY_1 1 and PAYDA_1 12 becomes 10. The fallback 0 means no
        // conversion, so a zero denominator leaves the price as it is on the card.
        if (k.Fiat_birimi == 2)
            factor = Ratio(pay1, payda1, 0);
        else if (k.Fiat_birimi == 3)
            factor = Ratio(pay2, payda2, 0);
        if (factor != 0) {
            // Only the chosen price and places 5 and 6 are converted; places 1 to 4 and 7 keep the
            // card's values.
            k.Yed_Bf *= factor;
            k.Fiyatlar[5] *= factor;
            k.Fiyatlar[6] *= factor;
        }
        k.STra_BF = k.Yed_Bf;
    }

    // Discount exemption: a mixed parcel's component, or packaging.
    const auto* session = ErpSession();
    const std::int64_t parcelKey = card.Field("L_YEDEK9").AsInteger();
    if (session && session->Karma_Koli_Uygulamasi() == u'E' && parcelKey > 0) {
        // This query must not be the one behind the card, because STOK_KODU is still read from the
        // card after it has run.
        data::TXQuery& temp = xqTemp ? *xqTemp : *FTmpQ;
        const char* lineTable = FFatObj ? AltFatInfo(FFatObj->AltFat()).LineTable : "StHar";
        temp.RecSQL(core::Sql("Select Stok_Kodu From {table} Where Inckeyno = {key}",
                              {{"table", QLatin1String(lineTable)}, {"key", QString::number(parcelKey)}}));
        if (!temp.Eof()) {
            // Copied out before the next run replaces the row. The key leads to the parcel's line,
            // that line to the parcel's code, and parcel and component together to the discount
            // mark.
            const QString parcel = temp.Fields(0).AsString();
            temp.RecSQL(
                core::Sql(R"(
                select bileseniskonto from stokkoli
                where kolistok_kodu = {parcel} and bilesenstok_kodu = {component})",
                          {{"parcel", core::Trnk(parcel)}, {"component", core::Trnk(card.Text("STOK_KODU", 35))}}));
            if (!temp.Eof() && temp.Fields(0).AsString().startsWith(u'E'))
                k.IskontoMuaf = u'1';
        }
    }
    if (const int column = AmbalajKullSahasi(); column > 0) {
        const QString value = card.Field(QStringLiteral("KULL%1S").arg(column).toLatin1().constData()).AsString();
        if (value.trimmed().toUpper() == QStringLiteral("P"))
            k.IskontoMuaf = u'1';
    }

    // Returns may need serial numbers although purchases of the stock do not.
    if (!satis && k.SeriTakibi == u'H' && IadeSeriKontrol() &&
        (Iade(FFatObj) || (FFatObj && AltFatKodu(FFatObj->AltFat()) == u'8')) && card.First("CIKIS_SERI", u'H') == u'E')
        k.SeriTakibi = u'E';

    // Tested on PuanDeger as read above; zero and negative values are both refused.
    if (Hediye && k.PuanDeger <= 0) {
        Warn(core::MesajGetir(PuanDegeriYok));
        return false;
    }
    // This column and the next two are named by settings, so they are searched for: a name the row
    // lacks leaves the field at its reset value.
    if (const QString column = SigaraStokSahasi(); !column.isEmpty())
        if (const data::TXField* field = card.Find(column))
            k.SigaraStok = field->AsString().trimmed() == QStringLiteral("SIGARA");
    if (const QString column = HoldingTaxSahasi(); !column.isEmpty())
        if (const data::TXField* field = card.Find(column))
            k.HoldingTax = field->AsFloat();
    if (const QString column = SatirBaziTevkifatSahasi(); !column.isEmpty())
        if (const data::TXField* field = card.Find(column))
            k.TDKod2 = field->AsString();
    return true;
}

} // namespace documents
