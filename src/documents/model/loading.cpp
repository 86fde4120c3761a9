// Loading a stored document: its header with the extras, e-despatch extras, customers and currency information,
// then its lines with their notes and details, and the counterpart header and line keys of depot documents.
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "core/messages.h"
#include "core/profiler.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "costing/price_lookup.h"
#include "data/query.h"
#include "data/query_text.h"
#include "documents/lines/customer_read.h"
#include "documents/lines/document_kinds.h"
#include "documents/lines/document_lookups.h"
#include "documents/lines/information_form.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/line_rows.h"
#include "documents/lines/lines.h"
#include "documents/model/snapshot.h"
#include "erp/data_shortcuts.h"
#include "erp/erp_session.h"
#include "forms/exchange_rates.h"
#include "platform/exceptions.h"

#include <optional>

namespace documents {

namespace {

using core::Message;
using core::Module;

// Rebuilds a stored document in memory, header first and lines second. BulVeGetir reads the header
// row into Ust, settles the kind from what is stored, adds extras, customers and currency data,
// and ends with copies for later comparison. KalemleriGetir then relies on that header and on
// flags to select the rows, fill each line from its card and stored movement, and append it to the
// list. Depot documents also need the key of each line's counterpart, found through KarsiUst and
// IncKeyNoAl. The shared queries are reused throughout, so each result has to be consumed before
// its query runs again.
constexpr Message KalemBulunamadi{Module::Fatura, 1728};
constexpr Message KarsiKalemYok{Module::Fatura, 1474};

const QString CrLf = QStringLiteral("\r\n");

// Parameters and session switches count as on for a capital 'E' only; an unset value is off.
bool Evet(QChar value)
{
    return value == u'E';
}

// Reads the header row's columns by name; a column the table lacks reads as empty.
class Row {
public:
    // Only a reference is kept, so the query must outlive the Row, and running or moving the query
    // changes what the Row returns.
    explicit Row(const data::TXQuery& query) : query_(query) {}
    const data::TXField* Field(const char* column) const { return query_.FindField(QLatin1String(column)); }
    // A negative length returns the whole text; otherwise it is cut to the length of the field it
    // goes to.
    QString Text(const char* column, int length = -1) const
    {
        const data::TXField* field = Field(column);
        const QString text = field ? field->AsString() : QString();
        return length < 0 ? text : text.left(length);
    }
    // The first character; NoValue for a missing or empty column.
    QChar Char(const char* column, QChar noValue = QChar()) const
    {
        // A column holding a space returns that space, not noValue, so callers comparing with a
        // null character see a difference.
        const QString text = Text(column);
        return text.isEmpty() ? noValue : text.front();
    }
    qint64 Integer(const char* column) const
    {
        // Zero stands both for a missing column and for a stored zero; callers that must tell them
        // apart ask Field first, as FatuEkOku does for PROFILEID.
        const data::TXField* field = Field(column);
        return field ? field->AsInteger() : 0;
    }
    double Amount(const char* column) const
    {
        const data::TXField* field = Field(column);
        return field ? field->AsFloat() : 0;
    }
    platform::TDateTime Date(const char* column) const
    {
        const data::TXField* field = Field(column);
        return field ? field->AsDateTime() : platform::TDateTime();
    }

private:
    const data::TXQuery& query_;
};

// The invoice type as stored: orders, requests and offers tell home and abroad apart by C_YEDEK6.
TFatTip StoredTipi(TAltFat kind, int stored, QChar cYedek6)
{
    // Stored 3 is ambiguous for these kinds: with 'X' it is a home document, with 'E' one from
    // abroad, and with another mark it falls through to the plain conversion below.
    if (Siparis(kind) || Teklif(kind)) {
        if (stored == 2)
            return TFatTip::ftYurtici;
        if (stored == 3 && cYedek6 == u'X')
            return TFatTip::ftYurtici;
        if (stored == 3 && cYedek6 == u'E')
            return TFatTip::ftYurtDisi;
        if (stored == 6)
            return TFatTip::ftYurtDisi;
    }
    // The range test comes before the cast, so a number outside the enumeration becomes ftBos; a
    // type added after ftYurtDisi needs this bound moved.
    return stored >= 0 && stored <= static_cast<int>(TFatTip::ftYurtDisi) ? static_cast<TFatTip>(stored)
                                                                          : TFatTip::ftBos;
}

// Kind-dependent fields are left alone where the kind does not use them, so they keep their
// earlier values. The invoice type is not set here, because it also needs the mark in C_YEDEK6,
// which BulVeGetir passes to StoredTipi.
void FillHeader(const Row& r, TUstBilgiler& u, TAltFat kind)
{
    u.Yedek = r.Char("YEDEK");
    u.FatIrs_No = r.Text("FATIRS_NO", UstLength::FatIrsNo);
    u.Isletme_Kodu = static_cast<std::int16_t>(r.Integer("ISLETME_KODU"));
    u.Sube = static_cast<std::int16_t>(r.Integer("SUBE_KODU"));
    u.Cari.Kod = r.Text("CARI_KODU", 15);
    u.Tarih = r.Date("TARIH");
    u.Update_Kodu = r.Char("UPDATE_KODU");
    u.BrutTutar = r.Amount("BRUTTUTAR");
    u.Sat_IskT = r.Amount("SAT_ISKT");
    u.MFaz_IskT = r.Amount("MFAZ_ISKT");
    static constexpr const char* amounts[] = {"GEN_ISK1T", "GEN_ISK2T", "GEN_ISK3T"};
    static constexpr const char* rates[] = {"GEN_ISK1O", "GEN_ISK2O", "GEN_ISK3O"};
    static constexpr const char* types[] = {"GENISK1TIP", "GENISK2TIP", "GENISK3TIP"};
    // The three name tables run in step with Gen_Isk; a fourth discount would need a name in each
    // of them, or the loop would read past their end.
    for (std::size_t n = 0; n < u.Gen_Isk.size(); ++n)
        u.Gen_Isk[n] = {r.Amount(rates[n]), r.Amount(amounts[n]), static_cast<std::int32_t>(r.Integer(types[n]))};
    u.KDV = r.Amount("KDV");
    u.Fat_AltM = {r.Amount("FAT_ALTM1"), r.Amount("FAT_ALTM2")};
    u.Aciklama = r.Text("ACIKLAMA", UstLength::Aciklama);
    u.Kod1 = r.Char("KOD1");
    u.Kod2 = r.Char("KOD2");
    u.GirisCikisKod.Giris = static_cast<std::int16_t>(r.Integer("GELSUBE_KODU"));
    // For orders GELSUBE_KODU fills the entry code only; the two branch fields and the exit code
    // belong to the other kinds.
    if (!Siparis(kind)) {
        u.GelSube = u.GirisCikisKod.Giris;
        u.GirisCikisKod.Cikis = static_cast<std::int16_t>(r.Integer("GITSUBE_KODU"));
        u.GitSube = u.GirisCikisKod.Cikis;
    }
    if (Teklif(kind))
        u.KullaniciNo = static_cast<std::int32_t>(r.Integer("I_YEDEK8"));
    u.OdemeGunu = static_cast<std::int16_t>(r.Integer("ODEMEGUNU"));
    u.OdemeTarihi = r.Date("ODEMETARIHI");
    // A missing or empty column counts as 'H', so prices are taken as excluding VAT.
    u.KDV_Dahilmi = r.Char("KDV_DAHILMI", u'H') == u'E';
    u.Siparis_Test = r.Date("SIPARIS_TEST");
    u.Cari_Kod2 = r.Text("CARI_KOD2", UstLength::CariKod2);
    u.SiraNo = static_cast<std::int32_t>(r.Integer("SIRANO"));
    u.GenelToplam = r.Amount("GENELTOPLAM");
    u.Yuvarlama = r.Amount("YUVARLAMA");
    u.KasaKodu = r.Text("KS_KODU", UstLength::KasaKodu);
    u.Pla_Kodu = r.Text("PLA_KODU", UstLength::PlaKodu);
    u.Proje_Kodu = r.Text("PROJE_KODU", UstLength::Kod15);
    u.DovizTip = static_cast<std::int32_t>(r.Integer("DOVIZTIP"));
    u.DovizTut = r.Amount("DOVIZTUT");
    u.Exportrefno = r.Text("EXPORTREFNO", UstLength::Exportrefno);
    u.ExGumTarih = r.Date("EXGUMTARIH");
    u.ExGumrukNo = r.Text("EXGUMRUKNO", UstLength::ExGumrukNo);
    u.ExFiiliTarih = r.Date("EXFIILITARIH");
    u.KosulKodu = r.Text("KOSULKODU", UstLength::KosulKodu);
    u.KosulTarihi = r.Date("KOSULTARIHI");
    u.FiyatTarihi = r.Date("FIYATTARIHI");
    u.FiiliTarih = r.Date("D_YEDEK10");
    u.AmbFisNo = r.Text("AMBAR_KBLNO", UstLength::AmbFisNo);
    u.TopDepo = static_cast<std::int16_t>(r.Integer("TOPDEPO"));
    u.Sabitlensin = r.Amount("F_YEDEK4");
    u.Toplam_Mal_Agirligi = r.Amount("TOPLAM_MIK");
    // An unknown number becomes ftBosTip instead of an invalid enumerator. The bound is ftCFR, so
    // a delivery term added after it would load as ftBosTip until the bound is moved.
    const qint64 exportType = r.Integer("EXPORTTYPE");
    u.Exporttype = exportType >= 0 && exportType <= static_cast<int>(TIhrIthTip::ftCFR)
                       ? static_cast<TIhrIthTip>(exportType)
                       : TIhrIthTip::ftBosTip;
    u.BaglantiNo = static_cast<std::int32_t>(r.Integer("BAG_TUTAR"));
    u.OTV = r.Amount("F_YEDEK3");
    u.OnayTipi = r.Char("ONAYTIPI");
    u.OnayNum = static_cast<std::int32_t>(r.Integer("ONAYNUM"));
    u.SipIrsFatFlag = r.Char("KAPATILMIS");
    u.OdeKod = r.Text("ODEKOD", UstLength::OdeKod);
    u.BrMaliyet = r.Amount("BRMALIYET");
    u.KosVadeGunu = static_cast<std::int16_t>(r.Integer("KOSVADEGUNU"));
    // The column of the third general discount rate supplies this field too, so both hold the same
    // number after loading.
    u.Bolge_Farki_Isk = r.Amount("GEN_ISK3O");
    u.Gib_Fatirs_No = r.Text("GIB_FATIRS_NO", UstLength::GibFatirsNo);
    u.EBelgeKont = static_cast<std::int32_t>(r.Integer("EBELGE"));
    u.ExternalAppId = r.Text("EXTERNALAPPID");
    u.ExternalRefId = r.Text("EXTERNALREFID");
    // C_YEDEK6 has two meanings: the exit place on warehouse documents and the movement type on
    // depot transfers. Warehouse documents keep their movement type in YEDEK22 instead.
    if (Ambar(kind)) {
        u.CikisYeri = r.Char("C_YEDEK6", u'M');
        u.AmbHarTur = r.Char("YEDEK22", u'C');
    } else if (Depo(kind)) {
        u.AmbHarTur = r.Char("C_YEDEK6", u'C');
    }
    u.S_Yedek1 = r.Text("S_YEDEK1", UstLength::Kod15);
}

// The kind condition of a header: a waybill is found under the codes of its kept and split twins too.
QString KindCondition(TAltFat kind)
{
    // The returned text ends in And, so the caller has to append a further condition. A sales
    // waybill matches the codes 3, A, E and Z, a purchase waybill 4, B and F, and other kinds just
    // their own code.
    const auto code = [](char c) { return core::Trnk(QString(QLatin1Char(c))); };
    if (kind == TAltFat::afSIrs)
        return QStringLiteral("Where ((FtIrSIp = ") + code('3') + QStringLiteral(") Or \r\n(FtIrSIp = ") + code('A') +
               QStringLiteral(") Or (FtIrSip = ") + code('E') + QStringLiteral(")  Or (FtIrSip = ") + code('Z') +
               QStringLiteral("))  And ");
    if (kind == TAltFat::afAIrs)
        return QStringLiteral("Where ((FtIrSIp = ") + code('4') + QStringLiteral(") Or \r\n(FtIrSIp = ") + code('B') +
               QStringLiteral(") Or (FtIrsip = ") + code('F') + QStringLiteral(")) And ");
    return QStringLiteral("Where (FtIrSIp = ") + core::Trnk(QString(AltFatKodu(kind))) + QStringLiteral(") And ");
}

// A line's sales price from the price list of the document's customer on the document date: the customer's
// price group's, else the customer's own; in local money and, under currency tracking, in its currency.
struct TListeFiyati {
    double BF = 0;
    double DovFiat = 0;
    std::int32_t DovTip = 0;
    // Both gross prices are set together because preparing the line for its table copies Yed_Bf
    // back over STra_BF. A local price also clears the stored currency price and type.
    void Ata(TGnlKalem& Kalem) const
    {
        Kalem.STra_BF = BF;
        Kalem.Yed_Bf = BF;
        Kalem.STra_DOVFIAT = DovFiat;
        Kalem.STra_DOVTIP = DovTip;
    }
};

TListeFiyati ListeFiyati(const TGnlKalem& Kalem, const TUstBilgiler& Ust, const PARAM& Prm)
{
    int currency = 0;
    double fourth = 0;
    const auto liste = static_cast<std::int16_t>(Ust.Cari.LISTE_FIATI);
    // The first lookup names the price group and no customer. A price of 0 counts as not found and
    // leads to the second lookup, by customer and without group, which also passes the currency
    // variable again.
    double price = costing::StokFiyatGetir(QLatin1Char('S'), Kalem.STra_KOD, QString(), Ust.Tarih, liste, currency,
                                           Ust.Cari.FIYATGRUBU, fourth, true, false, -1, nullptr);
    if (price == 0)
        price = costing::StokFiyatGetir(QLatin1Char('S'), Kalem.STra_KOD, Ust.Cari.Kod, Ust.Tarih, liste, currency,
                                        QString(), fourth, false, false, -1, nullptr);
    TListeFiyati result;
    // Under currency tracking the list price is converted at the document date's rate: 10 at a
    // rate of 30 gives BF 300 and DovFiat 10.
    if (Evet(Prm.DOVIZ_TAKIP) && currency > 0) {
        result.BF = price * forms::KurBul(static_cast<std::int16_t>(currency), Ust.Tarih);
        result.DovFiat = price;
        result.DovTip = currency;
    } else {
        result.BF = price;
    }
    return result;
}

} // namespace

// The query must stand on the row to be read; nothing here tests for its end. Ek is emptied first,
// so columns the table lacks do not leave values of an earlier document.
void TGnlFat::FatuEkOku(const data::TXQuery& Query, TGnlFatEk& Ek)
{
    const Row r(Query);
    Ek = {};
    Ek.Sube_Kodu = static_cast<std::int32_t>(r.Integer("SUBE_KODU"));
    Ek.FKod = r.Char("FKOD");
    Ek.No = r.Text("FATIRSNO", UstLength::FatIrsNo);
    Ek.CKod = r.Text("CKOD", 15);
    // Columns count from 1 and the array from 0, so Acik[3], where Ithalat_Dagit puts the exchange
    // rate, is column ACIK4.
    for (std::size_t n = 0; n < Ek.Acik.size(); ++n)
        Ek.Acik[n] = r.Text(QStringLiteral("ACIK%1").arg(n + 1).toLatin1().constData(), 100);
    // One column stands for the whole group: where OKCSERINO is absent the other four are not
    // asked for and stay empty.
    if (r.Field("OKCSERINO")) {
        Ek.OKCSeriNo = r.Text("OKCSERINO", 25);
        Ek.ZRaporNo = r.Text("ZRAPORNO", 25);
        Ek.OKCTarih = r.Date("OKCTARIH");
        Ek.OKCFisno = r.Text("OKCFISNO", 25);
        Ek.OKCFisTip = r.Text("OKCFISTIP", 50);
    }
    // A profile of -1 tells a table without the column from a stored 0.
    Ek.PROFILEID = r.Field("PROFILEID") ? static_cast<std::int32_t>(r.Integer("PROFILEID")) : -1;
}

// As with FatuEkOku, the caller checks that a row exists, and the target is emptied before it is
// filled.
void TGnlFat::EIrsEkOku(const data::TXQuery& Query, TEIrsEkBilgiler& Bilgi)
{
    const Row r(Query);
    Bilgi = {};
    Bilgi.GIB_FATIRS_NO = r.Text("GIB_FATIRS_NO", 16);
    Bilgi.LICENSEPLATEID = r.Text("LICENSEPLATEID", 20);
    Bilgi.CARRIERVKN = r.Text("CARRIERVKN", 15);
    Bilgi.CARRIERNAME = r.Text("CARRIERNAME", 50);
    Bilgi.CARRIERSUBCITY = r.Text("CARRIERSUBCITY", 50);
    Bilgi.CARRIERCITY = r.Text("CARRIERCITY", 50);
    Bilgi.CARRIERCOUNTRY = r.Text("CARRIERCOUNTRY", 50);
    Bilgi.CARRIERPOSTAL = r.Text("CARRIERPOSTAL", 8);
    for (std::size_t n = 0; n < Bilgi.DPERSON.size(); ++n) {
        // The number goes in the middle of the name, giving DPERSON1FIRSTNAME, DPERSON2FIRSTNAME
        // and so on. The prefix is a named variable, and the joined names live until the end of
        // the statement that uses their pointers.
        const QByteArray person = "DPERSON" + QByteArray::number(static_cast<int>(n + 1));
        Bilgi.DPERSON[n].FIRSTNAME = r.Text((person + "FIRSTNAME").constData(), 50);
        Bilgi.DPERSON[n].FAMILYNAME = r.Text((person + "FAMILYNAME").constData(), 50);
        Bilgi.DPERSON[n].TITLE = r.Text((person + "TITLE").constData(), 50);
        Bilgi.DPERSON[n].NID = r.Text((person + "NID").constData(), 20);
    }
    Bilgi.SEVKTAR = r.Date("SEVKTAR");
    for (std::size_t n = 0; n < Bilgi.DORSEPLAKA.size(); ++n)
        Bilgi.DORSEPLAKA[n] = r.Text(("DORSEPLAKA" + QByteArray::number(static_cast<int>(n + 1))).constData(), 20);
}

// The return is false only when no header row matches. A main customer that cannot be read ends
// the load through Abort, at a point where Ust has already been overwritten. The lines are not
// loaded here: KalemleriGetir has to follow.
bool TGnlFat::BulVeGetir(TAltFat AltFat, const TGnlFatNo& GnlFatNo, bool CRMCariKontrol, bool Ekr, bool Yedekkontrol,
                         const QString& CariKodu)
{
    const core::TProfiledSection timed(QStringLiteral("TGnlFat.FaturaGetir"));
    // The switch is set and not cleared here, so it stays in force for KalemleriGetir, which picks
    // its line table by it. Passing false does not turn it off.
    if (Ekr)
        EkrGoster = true;
    const TAltFatInfo& info = AltFatInfo(AltFat);
    QStringList sql{QStringLiteral("Select * From ") +
                    QLatin1String(EkrGoster ? info.ScreenHeaderTable : info.HeaderTable)};
    sql << KindCondition(AltFat);
    // Warehouse documents carry 'X' in Yedek and depot transfers do not, so this keeps one from
    // being loaded in place of the other under the same number. Null is replaced first, since a
    // comparison with null would drop the row.
    if (Yedekkontrol && (Ambar(AltFat) || Depo(AltFat)))
        sql << core::DBIsNullExpr(QStringLiteral("Yedek"), core::TFieldType::ftString) +
                   (Ambar(AltFat) ? QStringLiteral(" = ") : QStringLiteral(" <> ")) + core::Trnk(QStringLiteral("X")) +
                   QStringLiteral(" And");
    sql << QStringLiteral("(FATIRS_NO = ") + core::Trnk(GnlFatNo) + QLatin1Char(')');
    if (!CariKodu.isEmpty())
        sql << QStringLiteral("And (CARI_KODU = ") + core::Trnk(CariKodu) + QLatin1Char(')');
    // Orders are searched for without regard to the branch, other kinds only within the document's
    // own.
    if (!Siparis(AltFat))
        sql << QStringLiteral(" And sube_Kodu = ") + QString::number(FSube_Kodu);
    if (!Flagler.Has(TFlag::fgIgnoreWorkPlace))
        sql << data::WorkPlaceMarker();
    // The query is shared with other work, so a table name and master fields set earlier are taken
    // off before it runs.
    FQuery->SetTableName({});
    FQuery->SetMasterFields(QStringList{});
    FQuery->RecSQL(data::SQLWithNoLock(sql.join(QStringLiteral("\r\n"))));
    if (FQuery->Eof()) {
        Yenile();
        return false;
    }

    // This view stays on the header row because the lookups that follow run on FQuery2 or on a
    // query of their own.
    const Row row(*FQuery);
    const QChar storedCode = row.Char("FTIRSIP");
    // The kind comes from the stored row and can differ from the one asked for, since a waybill is
    // also found under its twin codes. What follows therefore uses kind and not AltFat.
    Ust.FtIrSip = FtIrSipToAltFat(storedCode, row.Char("YEDEK"), Yedekkontrol);
    const TAltFat kind = Ust.FtIrSip;
    FillHeader(row, Ust, kind);
    Ust.Tipi = StoredTipi(kind, static_cast<int>(row.Integer("TIPI")), row.Char("C_YEDEK6"));
    Ust.AcikFaturaTahsilat = false;
    // Just an open sales invoice is looked up among the collections; one matching row is enough to
    // mark it as collected.
    if (kind == TAltFat::afSFat && Ust.Tipi == TFatTip::ftAcik) {
        FQuery2->RecSQL(data::SQLWithNoLock(QStringLiteral("Select Entegrefkey From Tahsilat Where Entegrefkey=") +
                                            core::Trnk(BelgeEntegrefkey())));
        Ust.AcikFaturaTahsilat = !FQuery2->Eof();
    }

    if (EkAciklamalar()) {
        // An order flagged 'P' has its extras in TblFatuek and is searched for there without a
        // branch, as its extras may have been written under a different one.
        const bool merkezSiparisi = Siparis(kind) && Ust.SipIrsFatFlag == u'P';
        const QString table = merkezSiparisi ? QStringLiteral("TblFatuek")
                              : EkrGoster    ? QStringLiteral("TblFatuEk")
                                             : QStringLiteral("FatuEk");
        QString text = QStringLiteral("Select * From ") + table + QStringLiteral("\r\nWhere FKod = ") +
                       core::Trnk(QString(AltFatKodu(kind))) + QStringLiteral(" And CKod = ") +
                       core::Trnk(Ust.Cari.Kod) + QStringLiteral(" And FatIrsNo = ") + core::Trnk(Ust.FatIrs_No);
        if (!merkezSiparisi)
            text += QStringLiteral(" And sube_kodu = ") + QString::number(FSube_Kodu);
        // Emptied before the query, so that a document without an extras row does not keep the
        // previous document's texts.
        Ek = {};
        FQuery2->RecSQL(data::SQLWithNoLock(text));
        if (!FQuery2->Eof())
            FatuEkOku(*FQuery2, Ek);
    }

    // The extras hang on the Gib_Fatirs_No from the header alone, with no branch or customer in
    // the condition, so the header has to be filled first.
    if (EIrsaliyeBelgesiMi()) {
        EIrsEkBilgiler = {};
        FQuery2->RecSQL(data::SQLWithNoLock(QStringLiteral("Select * From TBLEIRSEK\r\nWhere GIB_FATIRS_NO = ") +
                                            core::Trnk(Ust.Gib_Fatirs_No)));
        if (!FQuery2->Eof())
            EIrsEkOku(*FQuery2, EIrsEkBilgiler);
    }

    // A missing main customer stops the loading, except on warehouse documents, which read one
    // further down only when their exit place is 'F'.
    if (!Ambar(kind)) {
        if (!CariOku(Ust.Cari.Kod, Ust.Cari, nullptr, false, false, EkrGoster, CRMCariKontrol, false))
            platform::Abort();
        if (Evet(Prm.FARKLI_TESLIM_YERI) || Evet(Prm.TRANSIT_IRS) || OzelNakliyeIrsaliyesiMi(Prm, kind)) {
            // The delivery customer is cleared even when no second code is stored, so an earlier
            // one cannot stay. The result of its read is not tested, so the document loads without
            // it.
            Ust.TesCari = {};
            if (!Ust.Cari_Kod2.isEmpty())
                CariOku(Ust.Cari_Kod2, Ust.TesCari, nullptr, false, false, EkrGoster, CRMCariKontrol, true);
        }
    }
    if (Siparis(kind) && Ust.Yedek == u'S') {
        // The linked customer is found in two steps: a Tip 3 row leads from the order's customer X
        // to its Cari_Kod, say A, and a Tip 4 row of A may then name B instead. Without a Tip 4
        // row A stays.
        FQuery2->RecSQL(data::SQLWithNoLock(QStringLiteral("Select Cari_Kod From CariAltKod\r\nWhere  (CAltkod = ") +
                                            core::Trnk(Ust.Cari.Kod) + QStringLiteral(")\r\nAnd Tip = 3")));
        Ust.Siparis.ChKod = FQuery2->Eof() ? QString() : FQuery2->Fields(0).AsString().left(15);
        FQuery2->RecSQL(data::SQLWithNoLock(QStringLiteral("Select CAltKod From CariAltKod\r\nWhere  Cari_Kod = ") +
                                            core::Trnk(Ust.Siparis.ChKod) + QStringLiteral("\r\nAnd Tip = 4")));
        if (!FQuery2->Eof())
            Ust.Siparis.ChKod = FQuery2->Fields(0).AsString().left(15);
        QString muhKod;
        // The account code is fetched after both steps, so that it belongs to the customer finally
        // chosen.
        CariMuhKoduGetir(*FQuery2, Ust.Siparis.ChKod, muhKod);
        Ust.Siparis.ChKodMKod = muhKod.left(35);
    }
    if (Ambar(kind) && Ust.CikisYeri == u'F')
        CariOku(Ust.Cari.Kod, Ust.Cari, nullptr, false, true, EkrGoster, CRMCariKontrol, false);

    const bool ihracat = Ust.Tipi == TFatTip::ftIhracat || Ust.Tipi == TFatTip::ftYurtDisi;
    if (erp::FatuIrsDovInfoVarMi()) {
        // Export documents are matched with their customer; warehouse documents are matched by the
        // 'X' mark, since their customer is not part of the condition unless they are exports as
        // well.
        if (ihracat || Ambar(kind)) {
            QString text = QStringLiteral("Select * From FATUIRSDOVINFO\r\nWhere FTIRSIP = ") +
                           core::Trnk(QString(AltFatKodu(kind)));
            if (ihracat)
                text += QStringLiteral(" And CARI_KODU = ") + core::Trnk(Ust.Cari.Kod);
            text += QStringLiteral(" And FATIRS_NO = ") + core::Trnk(Ust.FatIrs_No);
            if (Ambar(kind))
                text += QStringLiteral(" And C_YEDEK1=") + core::Trnk(QStringLiteral("X"));
            // The customer code is the starting value and gives way only to a non-empty long code
            // in the currency row. For warehouse documents KalemleriGetir later replaces it with
            // the first line's description.
            Ust.TempUzunKod = Ust.Cari.Kod;
            // The currency discounts are the currency row's own amounts, not the header's local ones.
            data::TXQuery currency;
            currency.RecSQL(data::SQLWithNoLock(text));
            if (!currency.Eof()) {
                const Row dov(currency);
                Ust.DovGen_Isk[0].Tutar = dov.Amount("GEN_ISK1T");
                Ust.DovGen_Isk[1].Tutar = dov.Amount("GEN_ISK2T");
                Ust.DovGen_Isk[2].Tutar = dov.Amount("GEN_ISK3T");
                const QString longCode = dov.Text("S_YEDEK1", UstLength::TempUzunKod);
                if (!longCode.isEmpty())
                    Ust.TempUzunKod = longCode;
            }
        }
    } else if (Ambar(kind)) {
        Ust.TempUzunKod = Ust.Cari.Kod;
    }

    // The flag set is replaced, not extended, so other flags raised before the load are lost and
    // have to be set again before KalemleriGetir if they should affect the lines. When both are
    // set, fgIgnoreEPosta wins and fgKopyalama goes.
    if (Flagler.Has(TFlag::fgIgnoreEPosta))
        Flagler = {TFlag::fgDuzeltme, TFlag::fgIgnoreEPosta};
    else if (Flagler.Has(TFlag::fgKopyalama))
        Flagler = {TFlag::fgDuzeltme, TFlag::fgKopyalama};
    else
        Flagler = {TFlag::fgDuzeltme};
    // Included after the replacement above, which would otherwise remove it.
    if (EkAciklamalar() && !Ek.OKCSeriNo.isEmpty())
        Flagler.Include(TFlag::fgOkcBilgi);
    const bool keepsDeliveryDate = kind == TAltFat::afSIrs || kind == TAltFat::afAIrs || Siparis(kind) || Teklif(kind);
    // SIPARIS_TEST is a delivery date on waybills, orders and offers; on other kinds it is passed
    // on as the integration date, provided that it is later than the server's empty value.
    if (!keepsDeliveryDate && Ust.Siparis_Test.Value() > platform::TDateTime::ServerEmptyValue)
        Ust.Entegre_Trh = Ust.Siparis_Test;
    // Taken when the header is complete. Placed earlier, these copies would miss the customer,
    // currency and date values set above, and a later comparison would show changes nobody made.
    EskiUst = Ust;
    LoadedHeaderSnapshot = StoredHeaderSnapshot(*this).value_or(QString());
    return true;
}

// Works on a copy and leaves Ust as it is. A document that is neither a depot transfer nor a
// transit waybill gets that copy back unchanged.
TUstBilgiler TGnlFat::KarsiUst() const
{
    TUstBilgiler karsi = Ust;
    if (Depo(FAltFat)) {
        if (FAltFat == TAltFat::afLokalDepo) {
            karsi.Sube = static_cast<std::int16_t>(FSube_Kodu);
            karsi.Cari.Kod.clear();
        } else {
            // The counterpart belongs to the receiving branch and sees the movement from there:
            // with exit 1 and entry 2, it gets branch 2, exit 2 and entry 1.
            karsi.Sube = Ust.GirisCikisKod.Giris;
            std::swap(karsi.Cari.Kod, karsi.Cari_Kod2);
            std::swap(karsi.GirisCikisKod.Cikis, karsi.GirisCikisKod.Giris);
        }
        karsi.FtIrSip = TAltFat::afAmbarG;
    } else if (Flagler.Has(TFlag::fgTransIrs)) {
        // The delivery customer becomes the customer of the sale, with that customer's payment
        // days. TesCari and FYeniIrsNo therefore have to be filled before this is called.
        karsi.Cari = Ust.TesCari;
        karsi.FtIrSip = TAltFat::afSIrs;
        karsi.OdemeGunu = Ust.TesCari.VADE_GUNU;
        karsi.FatIrs_No = FYeniIrsNo;
    }
    return karsi;
}

// Looks up the key of the line with the given order number in a document and returns -1 when there
// is none, which KalemleriGetir treats as a missing counterpart.
std::int32_t TGnlFat::IncKeyNoAl(data::TXQuery& Q, TAltFat AltFat, std::int32_t Sira, QChar Yedek,
                                 const QString& CariKod, const TGnlFatNo& GnlFatNo)
{
    // The document's branch stands in for the query's own for this call only.
    struct BranchDefault {
        data::TXQuery& query;
        QString value;
        // A destructor does the removal so that the default also goes when the query throws. Value
        // is empty if the caller's query brought its own default, and that one is then left in
        // place.
        ~BranchDefault()
        {
            if (!value.isEmpty())
                query.DefaultDBValues.removeAll(value);
        }
    } branchDefault{Q, Q.DefaultDBValues.isEmpty() ? QStringLiteral("Sube_Kodu=") + QString::number(FSube_Kodu)
                                                   : QString()};
    // KalemleriGetir sets the counterpart's branch on its query beforehand, so nothing is added in
    // that case and the search runs in the other branch.
    if (!branchDefault.value.isEmpty())
        Q.DefaultDBValues << branchDefault.value;
    Q.SetTableName({});
    Q.SetMasterFields(QStringList{});
    // The 'S' of such an order does not go into the search; the marks of other documents do.
    const QChar altKod = Siparis(AltFat) && Yedek == u'S' ? QChar() : Yedek;
    QString text = StokSabitSQL(QStringLiteral("IncKeyNo"), AltFat, QChar(), TStokSabitSecenek{.Sade = true}, {},
                                GnlFatNo, CariKod, altKod) +
                   QStringLiteral(" And Sira = ") + QString::number(Sira);
    if (!Siparis(AltFat) && !MerkezFaturasiMi())
        text += QStringLiteral(" And ") + Q.WhereXValue();
    Q.RecSQL(data::SQLWithNoLock(text));
    return Q.Eof() ? -1 : static_cast<std::int32_t>(Q.Fields(0).AsInteger());
}

// Needs the header from BulVeGetir, whose kind, number, customer and flags choose the rows. The
// result is false when no line is stored or when a counterpart line is missing; one is needed for
// depot documents and new transit waybills.
bool TGnlFat::KalemleriGetir(bool SubeKontrol)
{
    const core::TProfiledSection timed(QStringLiteral("TGnlFat.KalemleriGetir"));
    const bool merkezFaturasi = FaturaMi() && Ust.SipIrsFatFlag == u'X';
    // An empty branch means no branch is named in the search, both on the caller's wish and for an
    // invoice flagged 'X'.
    const QString branch = SubeKontrol || merkezFaturasi ? QString() : QString::number(FSube_Kodu);
    const TAltFat kind = Ust.FtIrSip;
    const TAltFatInfo& info = AltFatInfo(kind);
    const QString lineTable = QLatin1String(EkrGoster ? info.ScreenLineTable : info.LineTable);
    TStokSabitSecenek options;
    options.Tablo = EkrGoster || (Flagler.Has(TFlag::fgTopluFat) &&
                                  core::PrgParamBool(QStringLiteral("FATURA"), QStringLiteral("TABLOGETIR")));
    options.FaturaStSabit = true;
    options.KalemDetay = true;
    options.SubeAtla = Ust.SipIrsFatFlag == u'P';
    FQuery->SetMasterFields(QStringList{});
    FQuery->SetTableName({});
    FQuery->RecSQL(data::SQLWithNoLock(StokSabitSQL(lineTable + QStringLiteral(".*"), kind, QChar(), options, branch,
                                                    Ust.FatIrs_No, Ust.Cari.Kod, Ust.Yedek) +
                                       QStringLiteral(" Order By ") + lineTable + QStringLiteral(".Sira")));
    // This comes before the list is emptied, so with no rows found the lines already in memory
    // stay.
    if (FQuery->Eof())
        return false;

    FQuery3->ClearSQL();
    FQuery3->SetTableName(QStringLiteral("SSATIRAC"));
    FQuery3->SetMasterFields(QStringList{QStringLiteral("Sube_Kodu"), QStringLiteral("BgTip"), QStringLiteral("FatNo"),
                                         QStringLiteral("CKod"), QStringLiteral("SiraNo")});
    // The condition 1=2 is never true: the query opens with the table's columns but no rows.
    // KALEMDETAY is opened the same way below.
    FQuery3->RecSQL(QStringLiteral("Select * FROM SSATIRAC Where 1=2"));
    FQuery4->ClearSQL();
    FQuery4->SetTableName(QStringLiteral("KALEMDETAY"));
    FQuery4->SetMasterFields(
        QStringList{QStringLiteral("Sube_Kodu"), QStringLiteral("TabloTipi"), QStringLiteral("REFINCKEYNO")});
    FQuery4->RecSQL(QStringLiteral("Select * FROM KALEMDETAY Where 1=2"));

    std::unique_ptr<data::TXQuery> counterpart;
    // A transit waybill needs its counterpart keys only while it is not being corrected; depot
    // transfers need them each time they are read.
    if (Depo(kind) || (Flagler.Has(TFlag::fgTransIrs) && !Flagler.Has(TFlag::fgDuzeltme))) {
        counterpart = std::make_unique<data::TXQuery>();
        // A local transfer has both sides in the document's own branch, other transfers have the
        // second side in the entry branch. IncKeyNoAl respects this default.
        const int counterBranch = kind == TAltFat::afLokalDepo ? FSube_Kodu : Ust.GirisCikisKod.Giris;
        counterpart->DefaultDBValues << QStringLiteral("Sube_Kodu=") + QString::number(counterBranch);
    }

    const bool notes = (FaturaMi() || kind == TAltFat::afSIrs || kind == TAltFat::afAIrs || SiparisMi() || TeklifMi() ||
                        ProformaMi()) &&
                       Evet(Prm.c_yedek3);
    const bool ihracat = Ust.Tipi == TFatTip::ftIhracat || Ust.Tipi == TFatTip::ftYurtDisi;
    // Line details are read for exports even when the general switch is off, and fgKalemDetay asks
    // for them in other cases.
    const bool details = ihracat || KalemDetayKullanilir() || Flagler.Has(TFlag::fgKalemDetay);
    const erp::TG_VClass* session = erp::CurrentGV();
    const bool karmaKoli = session && Evet(session->Karma_Koli_Uygulamasi());

    // Under the company's own depot rules a saved transfer not marked 'K' is priced again from the price list.
    const bool fiyatYenile =
        DepoTransferCariOzel() && Depo(kind) && !Yeni() && Ust.Kod2 != u'K' && session && Evet(session->Fiat_Sistemi());

    FGnlKalemler->KalemleriSil();
    for (; !FQuery->Eof(); FQuery->Next()) {
        TGnlKalem line;
        const QString stock = FQuery->FieldByName(QStringLiteral("STOK_KODU")).AsString();
        // A line whose card is missing or refused is left out and the rest still load. Kontrol is
        // false, so the VAT side is not switched for returns.
        if (!KalemBulVeGetir(stock, 1, false, &line, FQuery.get()))
            continue;
        if (counterpart) {
            const TUstBilgiler karsi = KarsiUst();
            line.IncKeyNo2 =
                IncKeyNoAl(*counterpart, TAltFat::afAmbarG,
                           static_cast<std::int32_t>(FQuery->FieldByName(QStringLiteral("SIRA")).AsInteger()),
                           Ust.Yedek, karsi.Cari.Kod, Ust.FatIrs_No);
            // Without its counterpart a line could not be changed on both sides, so the whole load
            // is given up; the lines already added are removed so that no half document remains.
            if (line.IncKeyNo2 < 1) {
                if (FHata)
                    FHata->Ekle(false, 0, 0, THataTip::htAcik,
                                core::MesajGetir(KalemBulunamadi) + stock + CrLf + core::MesajGetir(KarsiKalemYok));
                FGnlKalemler->KalemleriSil();
                return false;
            }
        }
        line.KalemFlag |= KalemFlagOf(TKalemFlg::kfOkunuyor);
        KalemHareketOku(*FQuery, line, false);
        if (notes)
            KalemSatirAcGetir(*FQuery2, line.KalemSatirAc, line);
        if (details)
            KalemDetayOku(*FQuery, line.KalemDetay, false);
        // The factor stored with the line beats the card's present one: if the card now says 12
        // and the line was saved with 10, it stays 10 and the old quantities keep their meaning.
        // Stored 0 leaves the card's.
        if (line.Olcubr >= 2 && line.Olcubr < line.BrCevrim.size() && line.CEVRIM > 0)
            line.BrCevrim[line.Olcubr] = line.CEVRIM;
        // Without the mixed parcel application the flag is dropped, as it would otherwise change
        // which quantity fields are counted.
        if (!karmaKoli)
            line.KoliStok = false;
        std::optional<TListeFiyati> fiyat;
        if (fiyatYenile) {
            fiyat = ListeFiyati(line, Ust, Prm);
            // Set before the line joins the list, so that whatever the adding works out starts
            // from the new price.
            fiyat->Ata(line);
        }
        if (FGnlKalemler->KalemEkleDuzelt(&line, FQuery.get(), true)) {
            // The stored movement is read again into the list's own line, so that it ends with the
            // saved values whatever the adding did to it. That also brings the old price back,
            // which is why the list price is set a second time.
            KalemHareketOku(*FQuery, *FGnlKalemler->SonKalem(), false);
            if (fiyat)
                fiyat->Ata(*FGnlKalemler->SonKalem());
        }
    }
    if (TGnlKalem* last = FGnlKalemler->SonKalem())
        last->KalemFlag &= static_cast<TKalemFlag>(~KalemFlagOf(TKalemFlg::kfOkunuyor));
    // Totals are rebuilt only after new prices; otherwise those stored in the header stand.
    if (fiyatYenile)
        ToplamOlustur(false, false);

    // The first line's description takes the place of the code BulVeGetir put here, which requires
    // the lines to be loaded.
    if (Ambar(kind) && FGnlKalemler->KalemAdedi() > 0)
        Ust.TempUzunKod = FGnlKalemler->IlkKalem()->STra_ACIK.trimmed();
    if (SiparisMi() || TeklifMi())
        for (TGnlKalem* line : FGnlKalemler->KlmList()) {
            // What is still open leaves out the free goods delivered, as the order line's own quantity does.
            line->TesMik = line->Firmadovtut - line->Firmadovmal;
            line->TesMFMik = line->Firmadovmal;
        }
    // Comes last, because both keys of each line have to be known.
    KeepStoredLineKeys();
    return true;
}

// Starts from an empty list, so keys of a document loaded earlier do not stay. Keys of 0 or below
// mean no stored row and are skipped: a line with keys 15 and 0 adds just 15.
void TGnlFat::KeepStoredLineKeys()
{
    StoredLineKeys.clear();
    for (const TGnlKalem* line : FGnlKalemler->KlmList())
        for (const std::int32_t key : {line->IncKeyNo, line->IncKeyNo2})
            if (key > 0)
                StoredLineKeys.push_back(key);
}

} // namespace documents
