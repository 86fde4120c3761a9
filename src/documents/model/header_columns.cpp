// The header's columns in a row of its kind's header table, and a query holding such a row.
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "data/query.h"
#include "data/query_text.h"
#include "documents/lines/lines.h"
#include "erp/erp_session.h"

namespace documents {

namespace {

// A null character becomes an empty string, so a code that was never set is stored as empty text
// and not as a one-character string holding U+0000.
QString CharText(QChar value)
{
    return value.isNull() ? QString() : QString(value);
}

bool After2(platform::TDateTime date)
{
    // The comparison is strict: a date equal to ServerEmptyValue counts as not given, just like an
    // earlier one.
    return date.Value() > platform::TDateTime::ServerEmptyValue;
}

// Writes the named columns of one row of a header table.
class HeaderRow {
public:
    // Only a reference is kept, so the query has to outlive the row. Opening, editing and posting
    // stay with the caller; the methods here do no more than set field values.
    explicit HeaderRow(data::TXQuery& query) : query_(query) {}
    void Text(const char* column, const QString& value) { Field(column).SetAsString(value); }
    void Char(const char* column, QChar value) { Field(column).SetAsString(CharText(value)); }
    void Number(const char* column, qint64 value) { Field(column).SetAsInteger(value); }
    void Amount(const char* column, double value) { Field(column).SetAsFloat(value); }
    void Date(const char* column, platform::TDateTime value) { Field(column).SetAsDateTime(value); }
    // Only where the table has the column.
    void OptionalText(const char* column, const QString& value)
    {
        // FindField may give null for a table without the column, and the value is then dropped
        // without an error. The other writers go through FieldByName, so their columns have to
        // exist in the header table of each kind that reaches them.
        if (data::TXField* field = query_.FindField(QLatin1String(column)))
            field->SetAsString(value);
    }

private:
    data::TXField& Field(const char* column) { return query_.FieldByName(QLatin1String(column)); }
    data::TXQuery& query_;
};

} // namespace

// Fills the row the query currently stands on and does not post it, so a caller can still replace
// single columns afterwards, as UstBilgiYaz does with TIPI. H need not be this document's own
// header, yet Flagler and the line count are still taken from this object.
void TGnlFat::UstBilgiAlanYaz(data::TXQuery& Q, const TUstBilgiler& H) const
{
    const TAltFat kind = H.FtIrSip;
    const bool siparis = kind == TAltFat::afASip || kind == TAltFat::afSSip;
    const bool teklif =
        KindIn(kind, {TAltFat::afAlTalep, TAltFat::afAlTeklif, TAltFat::afSatTalep, TAltFat::afSatTeklif});
    const bool ambar = kind == TAltFat::afAmbarG || kind == TAltFat::afAmbarC;
    const bool depo = kind == TAltFat::afDepo || kind == TAltFat::afLokalDepo;
    HeaderRow row(Q);

    row.Char("FTIRSIP", AltFatKodu(kind));
    row.Text("FATIRS_NO", H.FatIrs_No);
    if (siparis && H.SipIrsFatFlag == u'P') {
        // An order of the centre belongs to every branch, and under a holding to every business unit.
        const erp::TG_VClass* session = erp::CurrentGV();
        // With session's HoldingMi true both codes become -1; otherwise only the branch does. For
        // example, such an order with Isletme_Kodu 2 and Sube 3 is stored as 2 and -1, or as -1
        // and -1 under a holding.
        row.Number("ISLETME_KODU", session && session->HoldingMi() ? -1 : H.Isletme_Kodu);
        row.Number("SUBE_KODU", -1);
    } else {
        row.Number("ISLETME_KODU", H.Isletme_Kodu);
        row.Number("SUBE_KODU", H.Sube);
    }
    row.Number("TIPI", FatTipDegeri(H.Tipi));
    row.Text("CARI_KODU", H.Cari.Kod);
    row.Date("TARIH", H.Tarih);
    row.Number("EXPORTTYPE", static_cast<int>(H.Exporttype));
    row.Amount("BRUTTUTAR", H.BrutTutar);
    row.Amount("SAT_ISKT", H.Sat_IskT);
    row.Amount("MFAZ_ISKT", H.MFaz_IskT);
    // The three name lists run in step with Gen_Isk: entry 0 goes to GEN_ISK1T, GEN_ISK1O and
    // GENISK1TIP. Gen_Isk must not grow beyond three entries unless each list grows with it, since
    // the loop is bounded by Gen_Isk alone.
    static constexpr const char* discountAmounts[] = {"GEN_ISK1T", "GEN_ISK2T", "GEN_ISK3T"};
    static constexpr const char* discountRates[] = {"GEN_ISK1O", "GEN_ISK2O", "GEN_ISK3O"};
    static constexpr const char* discountTypes[] = {"GENISK1TIP", "GENISK2TIP", "GENISK3TIP"};
    for (std::size_t n = 0; n < H.Gen_Isk.size(); ++n) {
        row.Amount(discountAmounts[n], H.Gen_Isk[n].Tutar);
        row.Amount(discountRates[n], H.Gen_Isk[n].Oran);
        row.Number(discountTypes[n], H.Gen_Isk[n].Tip);
    }
    row.Amount("KDV", H.KDV);
    row.Amount("FAT_ALTM1", H.Fat_AltM[0]);
    row.Amount("FAT_ALTM2", H.Fat_AltM[1]);
    row.Text("ACIKLAMA", H.Aciklama);
    row.Char("KOD1", H.Kod1);
    row.Char("KOD2", H.Kod2);
    row.Number("ODEMEGUNU", H.OdemeGunu);
    // The header's own date counts only when fgIrsdenFata is set and the date is filled. Otherwise
    // it is derived by adding days: a Tarih value of 45000 with OdemeGunu 30 gives 45030, and any
    // OdemeTarihi in the header is ignored.
    const bool ownDueDate = Flagler.Has(TFlag::fgIrsdenFata) && After2(H.OdemeTarihi);
    row.Date("ODEMETARIHI", ownDueDate ? H.OdemeTarihi : platform::TDateTime(H.Tarih.Value() + H.OdemeGunu));
    row.Number("GELSUBE_KODU", H.GirisCikisKod.Giris);
    // For orders the column is left alone, so rewriting a stored order keeps whatever it already
    // held there.
    if (!siparis)
        row.Number("GITSUBE_KODU", H.GirisCikisKod.Cikis);
    row.Text("KDV_DAHILMI", H.KDV_Dahilmi ? QStringLiteral("E") : QStringLiteral("H"));
    // Kinds without a delivery date keep their integration date in its column.
    const bool keepsIntegrationDate = !(kind == TAltFat::afSIrs || kind == TAltFat::afAIrs || siparis || teklif);
    // A filled Siparis_Test wins over the integration date. Entegre_Trh is used only for the
    // remaining kinds, when it is filled itself and Siparis_Test is not.
    const bool integrationDate = keepsIntegrationDate && After2(H.Entegre_Trh) && !After2(H.Siparis_Test);
    row.Date("SIPARIS_TEST", integrationDate ? H.Entegre_Trh : H.Siparis_Test);
    row.Text("CARI_KOD2", H.Cari_Kod2);
    row.Number("SIRANO", H.SiraNo);
    row.Amount("GENELTOPLAM", H.GenelToplam);
    row.Amount("YUVARLAMA", H.Yuvarlama);
    row.Text("KS_KODU", H.KasaKodu);
    row.Char("YEDEK", H.Yedek);
    row.Char("UPDATE_KODU", H.Update_Kodu);
    row.Text("PLA_KODU", H.Pla_Kodu);
    row.Number("DOVIZTIP", H.DovizTip);
    row.Amount("DOVIZTUT", H.DovizTut);
    row.Text("PROJE_KODU", H.Proje_Kodu);
    row.Text("EXPORTREFNO", H.Exportrefno);
    row.Date("EXGUMTARIH", H.ExGumTarih);
    row.Text("EXGUMRUKNO", H.ExGumrukNo);
    row.Date("EXFIILITARIH", H.ExFiiliTarih);
    row.Text("KOSULKODU", H.KosulKodu);
    row.Date("KOSULTARIHI", H.KosulTarihi);
    row.Date("FIYATTARIHI", H.FiyatTarihi);
    // The count comes from this document's lines even when H is another header, so the lines have
    // to be complete before the header is written.
    row.Number("FATKALEM_ADEDI", FGnlKalemler->KalemAdedi());
    row.Text("AMBAR_KBLNO", H.AmbFisNo);
    row.Amount("TOPLAM_MIK", H.Toplam_Mal_Agirligi);
    // C_YEDEK6 has a different source in each group, and other kinds do not touch it here. For
    // those, the value UstBilgiYaz puts in the column before calling this method survives.
    if (ambar) {
        row.Char("C_YEDEK6", H.CikisYeri);
        row.Char("YEDEK22", H.AmbHarTur);
    } else if (depo) {
        row.Char("C_YEDEK6", H.AmbHarTur);
    }
    row.Amount("BAG_TUTAR", H.BaglantiNo);
    row.Date("D_YEDEK10", H.FiiliTarih);
    row.Number("TOPDEPO", H.TopDepo);
    row.Amount("F_YEDEK3", H.OTV);
    row.Text("S_YEDEK1", H.S_Yedek1);
    // Anything below a blank, the null character included, is stored as 'A'. A blank itself is
    // kept.
    row.Char("ONAYTIPI", H.OnayTipi < QChar(u' ') ? QChar(u'A') : H.OnayTipi);
    row.Number("ONAYNUM", H.OnayNum);
    row.Char("KAPATILMIS", H.SipIrsFatFlag);
    row.Text("ODEKOD", H.OdeKod);
    row.Amount("BRMALIYET", H.BrMaliyet);
    row.Number("KOSVADEGUNU", H.KosVadeGunu);
    if (teklif)
        row.Number("I_YEDEK8", H.KullaniciNo);
    row.Amount("F_YEDEK4", H.Sabitlensin);
    row.Text("GIB_FATIRS_NO", H.Gib_Fatirs_No);
    // Other kinds get an explicit 0, so rewriting such a row clears an earlier mark.
    const bool eBelge = KindIn(kind, {TAltFat::afSIrs, TAltFat::afDepo, TAltFat::afAmbarC});
    row.Number("EBELGE", eBelge ? H.EBelgeKont : 0);
    row.OptionalText("EXTERNALAPPID", H.ExternalAppId);
    row.OptionalText("EXTERNALREFID", H.ExternalRefId);
}

// The caller owns the returned query, which stands on an unposted row filled from Ust. The table
// is chosen by FAltFat while the row's FTIRSIP comes from Ust.FtIrSip, so the two have to name the
// same kind.
std::unique_ptr<data::TXQuery> TGnlFat::UstBilgiQuery() const
{
    const QString table = QLatin1String(AltFatInfo(FAltFat).HeaderTable);
    auto query = std::make_unique<data::TXQuery>();
    query->RightChecking = false;
    query->SetTableName(table);
    query->AfterOpenOpr = data::aoInsert;
    // The condition is never true: the statement brings the table's columns without reading a
    // stored header.
    query->RecSQL(data::SQLWithNoLock(QStringLiteral("SELECT * FROM ") +
                                      QLatin1String(AltFatInfo(FAltFat).HeaderTable) + QStringLiteral(" WHERE 1 = 2")));
    // AfterOpenOpr may already have started the insert on opening, so Insert is called only when
    // the query is not in that state.
    if (query->State() != data::dsInsert)
        query->Insert();
    UstBilgiAlanYaz(*query, Ust);
    return query;
}

} // namespace documents
