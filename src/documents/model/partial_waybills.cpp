// Invoicing lines gathered from waybills: the invoice is written from the working document, the invoiced waybill
// rows stay behind under the partial kind with their quantities parked, each waybill gets a partial header, and a
// waybill with no row left under its own kind loses its header. All of it in one transaction.
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "core/field_types.h"
#include "core/messages.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/transactions.h"
#include "documents/lines/document_kinds.h"
#include "documents/lines/document_lookups.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "documents/model/document_copy.h"
#include "documents/model/session_scopes.h"
#include "documents/model/waybill_conversion.h"
#include "erp/erp_session.h"
#include "platform/exceptions.h"
#include "platform/text_format.h"

#include <memory>
#include <optional>
#include <vector>

namespace documents {

namespace {

using core::Message;
using core::Module;

constexpr Message IslemBaslatilamadi{Module::Fatura, 1546};
constexpr Message Guncellendi{Module::Fatura, 1478};
constexpr Message IrsaliyedeSifirFiyat{Module::Fatura, 3353};

bool Evet(QChar value)
{
    // Only a capital E counts as yes; a null character or any other letter reads as no.
    return value == u'E';
}
QString Harf(QChar c)
{
    // The result goes into SQL templates as it stands, so the quoting of a single letter happens
    // here and not at the call.
    return core::Trnk(QString(c));
}
QString Kod(TAltFat kind)
{
    return Harf(AltFatKodu(kind));
}
// The parcel-master mark of a waybill row, NULL read as none.
QString KoliIsareti()
{
    // A mark of -1 decides which pair of columns gets parked. With STHAR_GCMIK 10 and STHAR_GCMIK2
    // 4, a marked row parks 4 in F_YEDEK3, an unmarked one parks 10. KKMALF and STHAR_MALFISK are
    // chosen the same way for F_YEDEK4.
    return core::DBIsNullExpr(QStringLiteral("L_YEDEK9"), core::TFieldType::ftInteger);
}
// The table number of a document's papers.
QString EvrakTabloTipi(TAltFat kind)
{
    // Kinds that are neither an order nor a quotation, waybills among them, fall through to 11.
    if (Siparis(kind))
        return QStringLiteral("12");
    return Teklif(kind) ? QStringLiteral("13") : QStringLiteral("11");
}

} // namespace

// Tells whether a waybill already has parked rows that point at an invoice other than the one in
// UstB. If rows of waybill W1 are parked against invoices 7 and 8, a call for invoice 7 finds 8
// and returns true. If all of them carry 7, or none is parked, it returns false.
bool TGnlFat::FarkliFaturaVarmi(data::TXQuery& Q, const TUstBilgiler& UstB, const TGnlFatNo& IrsNo)
{
    // Parked rows sit under E for a sales invoice and F for any other kind, the same letters
    // IrsParcali_Fat writes. A row whose IRSALIYE_NO is NULL does not match, because SQL's <> is
    // not true for NULL.
    Q.RecSQL(core::Sql(R"(
        SELECT DISTINCT FISNO FROM STHAR
        WHERE STHAR_FTIRSIP = {partial} AND FISNO = {waybill} AND IRSALIYE_NO <> {invoice}
          AND STHAR_ACIKLAMA = {customer})",
                       {{"partial", Harf(UstB.FtIrSip == TAltFat::afSFat ? u'E' : u'F')},
                        {"waybill", core::Trnk(IrsNo)},
                        {"invoice", core::Trnk(UstB.FatIrs_No)},
                        {"customer", core::Trnk(UstB.Cari.Kod)}}));
    return !Q.Eof();
}

// Turns the gathered lines into one invoice. The order matters: park the rows, copy the document,
// move dependent records to the new row keys, then settle the waybill headers. A failure inside
// the transaction ends in false with the lines put back; an abort in the checks before it leaves
// as an exception.
bool TGnlFat::IrsParcali_Fat(TAltFat YeniAltFat, const TGnlFatNo& YeniNo, TFaturaDocNumber* DN,
                             platform::TDateTime YeniTarih, const TGnlFatNo& /*AmbarfisNo*/, data::TXQuery& Query)
{
    ToplamOlustur(true, false);
    // P becomes the invoice header while Ust stays the waybill's. It is copied after
    // ToplamOlustur, so whatever that call puts in the header reaches the invoice.
    TUstBilgiler P = Ust;
    if (!HesapOncesiKontroller(false, true, true, false, true, false))
        platform::Abort();

    // Kind, number and dates are set before FaturaVadesiAyarla, which is handed P and so works on
    // the invoice's values.
    P.FtIrSip = YeniAltFat;
    P.FatIrs_No = YeniNo;
    P.Tarih = YeniTarih;
    P.Entegre_Trh = YeniTarih;
    P.Siparis_Test = YeniTarih;
    P.FiiliTarih = YeniTarih;
    P.Update_Kodu = u'Y';
    FaturaVadesiAyarla(P, Prm);

    const TAltFat working = FAltFat;
    const QChar partial = YeniAltFat == TAltFat::afSFat ? u'E' : u'F';
    // Must stay paired with the letter above: E goes with afSPSIrs, F with afSPAIrs. The letter is
    // written to rows by SQL, the kind goes into the saved header.
    const TAltFat partialKind = YeniAltFat == TAltFat::afSFat ? TAltFat::afSPSIrs : TAltFat::afSPAIrs;
    const QString customer = core::Trnk(Ust.Cari.Kod);
    const QString branch = QString::number(FSube_Kodu);
    const auto add = [this](THataTip type, const QString& text) {
        // The form may be null; messages are then dropped and the run goes on the same way.
        if (FHata)
            FHata->Ekle(false, 0, 0, type, text);
    };
    // A failing statement leaves the query's error in the form before it travels on.
    const auto run = [&](const QString& sql, bool report) {
        // The rethrow matters: it takes the failure to the outer handler, which rolls back.
        // Swallowing it here would let later steps run on a half-changed set of rows.
        try {
            Query.Execute(sql);
        } catch (const platform::Exception&) {
            if (FHata)
                FHata->EkleOK(false, &Query, {}, {});
            throw;
        }
        // The message is added when the statement succeeds, even if it matched no row.
        if (report)
            add(THataTip::htBilgi, core::MesajGetir(Guncellendi));
    };

    // A second document object loads the waybill headers, so that reading them does not overwrite
    // this document's own header and lines.
    auto helper = std::make_unique<TGnlFat>(FHata, -1, nullptr, false, FAltFat, Prm);
    QStringList waybills;
    // The lines as gathered, for a run that ends in a rollback.
    std::vector<TGnlKalem> gathered;
    // Full copies, not pointers, since the loop below changes the line objects in place.
    for (const TGnlKalem* line : FGnlKalemler->KlmList())
        gathered.push_back(*line);
    // No line has been changed yet, so this exit needs no rollback and no restore.
    if (!data::BeginTransac(FQuery->Connection())) {
        add(THataTip::htIkaz, core::MesajGetir(IslemBaslatilamadi));
        return false;
    }
    try {
        TGnlKalemler& lines = *FGnlKalemler;
        // The refusal depends on the kind being written: the sales switch does not affect a
        // purchase invoice, nor the reverse. Kinds other than these two accept a zero price.
        const bool zeroPriceRefused = (YeniAltFat == TAltFat::afSFat && Prm.SF_FIAT0 == u'H') ||
                                      (YeniAltFat == TAltFat::afAFat && Prm.aF_FIAT0 == u'H');
        for (int i = 0; i < lines.KalemAdedi(); ++i) {
            TGnlKalem& line = *lines.GetKalem(i);
            // Earlier lines may already be renumbered and their rows parked when a later one is
            // refused; the handler at the end undoes both.
            if (line.STra_BF == 0 && zeroPriceRefused) {
                // The line's number field still names the waybill it came from.
                add(THataTip::htAcik,
                    platform::Format(core::MesajGetir(IrsaliyedeSifirFiyat), {platform::Variant(line.STra_FATIRSNO)}));
                platform::Abort();
            }
            // Lines from several waybills may repeat their positions, so they are numbered afresh:
            // 1, 2 and 1 become 1, 2, 3. The invoice row is looked up by this position later.
            line.Sira = i + 1;
            // The waybill number must be saved before the next statement overwrites it. The
            // parking update and the waybill list both read it from Irsaliyeno.
            line.Irsaliyeno = line.STra_FATIRSNO;
            line.STra_FATIRSNO = YeniNo;
            line.STra_TAR = YeniTarih;
            line.STra_FTIRSIP = AltFatKodu(YeniAltFat);
            line.STra_BGTIP = QChar::fromLatin1(AltFatInfo(YeniAltFat).BG);
            line.STra_HTUR = HareketTuruGetir(YeniAltFat, P.Tipi, line.STra_HTUR);
            line.Stra_FiiliTar = YeniTarih;
            KalemVadesiAyarla(line, P, Prm);
            // Each waybill is listed once however many lines it gave, so its header is settled
            // once. The update that follows moves the row out of the working kind, which is what
            // the later check for remaining rows relies on.
            if (!waybills.contains(line.Irsaliyeno))
                waybills << line.Irsaliyeno;
            // Every value is read from the row as it was, so the parked quantities are the row's own.
            run(core::Sql(R"(
                UPDATE STHAR SET
                    F_YEDEK3 = (CASE WHEN {parcel} = -1 THEN STHAR_GCMIK2 ELSE STHAR_GCMIK END),
                    F_YEDEK4 = (CASE WHEN {parcel} = -1 THEN KKMALF ELSE STHAR_MALFISK END),
                    STHAR_GCMIK2 = (CASE WHEN {parcel} = -1 THEN 0 ELSE STHAR_GCMIK2 END),
                    IRSALIYE_NO = {invoice},
                    STHAR_GCMIK = 0, KKMALF = 0, STHAR_MALFISK = 0,
                    STHAR_HTUR = 'N',
                    STHAR_FTIRSIP = {partial}
                WHERE STHAR_FTIRSIP = {kind} AND FISNO = {waybill} AND STHAR_ACIKLAMA = {customer}
                  AND SUBE_KODU = {branch} AND INCKEYNO = {key})",
                          {{"parcel", KoliIsareti()},
                           {"invoice", core::Trnk(YeniNo)},
                           {"partial", Harf(partial)},
                           {"kind", Kod(working)},
                           {"waybill", core::Trnk(line.Irsaliyeno)},
                           {"customer", customer},
                           {"branch", branch},
                           {"key", QString::number(line.IncKeyNo)}}),
                false);
        }

        bool copied = false;
        {
            // The braces end this scope right after the copy, before the statements on the waybill
            // rows resume.
            const BelgeProgramKapsami program(YeniAltFat);
            copied = BelgeKopyala(FHata, DN, *this, P, &Ek, false, BelgeKopyalaBolum::Hepsi, BelgeKopyalaMod::Kopya,
                                  nullptr);
        }
        // A copy that wrote nothing must not leave the waybill rows parked without an invoice.
        if (!copied)
            platform::Abort();

        // The reservation may have saved the invoice under another number: the parked rows point at that one.
        const TGnlFatNo saved = P.FatIrs_No;
        // If 100 was asked for and 101 was saved, the rows parked a moment ago still say 100. They
        // are found by row key under the partial letter, since they have already left the working
        // kind.
        if (saved != YeniNo) {
            QStringList keys;
            for (TGnlKalem* line : lines.KlmList()) {
                keys << QString::number(line->IncKeyNo);
                line->STra_FATIRSNO = saved;
            }
            run(core::Sql("UPDATE STHAR SET IRSALIYE_NO = {invoice} WHERE STHAR_FTIRSIP = {partial} "
                          "AND INCKEYNO IN ({keys})",
                          {{"invoice", core::Trnk(saved)}, {"partial", Harf(partial)}, {"keys", keys.join(u',')}}),
                false);
        }

        if (Evet(Prm.c_yedek3)) {
            // Here the letter follows the waybill's kind, not the invoice's: afSIrs gives E, all
            // others F.
            const QChar notesPartial = working == TAltFat::afSIrs ? u'E' : u'F';
            for (const TGnlKalem* line : lines.KlmList())
                run(core::Sql(R"(
                    UPDATE SSATIRAC SET BGTIP = {partial}
                    WHERE BGTIP = {kind} AND FATNO = {number} AND CKOD = {customer} AND SUBE_KODU = {branch}
                      AND INCKEYNO = {key})",
                              {{"partial", Harf(notesPartial)},
                               {"kind", Kod(working)},
                               {"number", core::Trnk(Ust.FatIrs_No)},
                               {"customer", customer},
                               {"branch", branch},
                               {"key", QString::number(line->IncKeyNo)}}),
                    false);
        }

        const erp::TG_VClass* session = erp::CurrentGV();
        // A missing session counts as no serial tracking; the null test comes first so that the
        // session is not read through a null pointer.
        const bool serials =
            session && session->Seri_Takibi() == u'E' &&
            core::PrgParamBool(QStringLiteral("FATURA"), QStringLiteral("PARCALI_IRS_VE_SERISIZ_STOK"));
        const QChar movement = HareketTuruGetir(YeniAltFat, P.Tipi, P.AmbHarTur);
        for (const TGnlKalem* line : lines.KlmList()) {
            // Matches the line to its invoice row by position and by the number really saved, so
            // Sira must be unchanged since the renumbering and the number correction must come
            // first.
            const std::int32_t invoiceKey = IncKeyNoAl(Query, YeniAltFat, line->Sira, P.Yedek, P.Cari.Kod, saved);
            // The line still holds the waybill row's key. If that is 501 and the invoice row is
            // 900, SERITRA gets STRA_INC 900 and keeps 501 in YEDEK4.
            const QString oldKey = QString::number(line->IncKeyNo);
            if (serials)
                run(core::Sql(R"(
                    UPDATE SERITRA SET TARIH = {date}, BELGETIP = {movement}, BELGENO = {invoice},
                        HARACIK = {customer}, YEDEK4 = {old}, STRA_INC = {new}
                    WHERE SUBE_KODU = {branch} AND STRA_INC = {old})",
                              {{"date", core::Trnk(core::DBDateStr(YeniTarih))},
                               {"movement", Harf(movement)},
                               {"invoice", core::Trnk(saved)},
                               {"customer", customer},
                               {"old", oldKey},
                               {"new", QString::number(invoiceKey)},
                               {"branch", branch}}),
                    true);
            // Runs for each line whether or not serials are tracked.
            run(core::Sql("UPDATE DEPHAR SET DEPOHARFISNO = {invoice}, STHARINC = {new} WHERE STHARINC = {old}",
                          {{"invoice", core::Trnk(saved)}, {"new", QString::number(invoiceKey)}, {"old", oldKey}}),
                true);
        }

        // Unset means not read yet; an empty string means read but not found. The name is taken
        // from the first waybill that needs a partial header and reused for the rest.
        std::optional<QString> writer;
        for (const QString& waybill : waybills) {
            // One set of values serves several statements; a template uses only the names it
            // mentions.
            const std::initializer_list<std::pair<const char*, QString>> key{{"waybill", core::Trnk(waybill)},
                                                                             {"customer", customer},
                                                                             {"kind", Kod(working)},
                                                                             {"partial", Harf(partial)},
                                                                             {"branch", branch}};
            Query.RecSQL(core::Sql("SELECT FATIRS_NO FROM FATUIRS WHERE FATIRS_NO = {waybill} "
                                   "AND CARI_KODU = {customer} AND FTIRSIP = {partial} AND SUBE_KODU = {branch}",
                                   key));
            // A partial header left by an earlier invoicing of the same waybill is kept as it is,
            // and no second one is written.
            if (Query.Eof()) {
                // Loads the header under the working kind, so this has to come before the deletes
                // below.
                if (!helper->BulVeGetir(working, waybill, false, false, true, P.Cari.Kod))
                    platform::Abort();
                TUstBilgiler header = helper->Ust;
                header.FtIrSip = partialKind;
                // Ties the partial header to the invoice by the number that was really saved.
                header.S_Yedek1 = saved;
                if (!writer) {
                    Query.RecSQL(core::Sql("SELECT FATIRS_NO, KAYITYAPANKUL FROM FATUIRS WHERE FTIRSIP = {kind} "
                                           "AND FATIRS_NO = {waybill} AND CARI_KODU = {customer} "
                                           "AND SUBE_KODU = {branch}",
                                           key));
                    writer = Query.Eof() ? QString() : Query.FieldByName(QStringLiteral("KAYITYAPANKUL")).AsString();
                }
                const BelgeProgramKapsami program(YeniAltFat);
                const KullaniciAdiKapsami user(*writer);
                // One save: a second one of the same new header would only be renumbered into a second header.
                std::optional<YoneticiKapsami> admin;
                // When the check passes, admin stays empty. Otherwise it lasts to the end of this
                // block and so covers just the one header save.
                if (!IslemYetkiKontrol(-1, -1, QStringLiteral("Kayıt"), {}, YeniTarih, nullptr))
                    admin.emplace();
                if (!helper->UstBilgileriKaydet(false, &header, DN))
                    platform::Abort();
            }

            // Rows parked in this run no longer carry the working kind. A waybill with three rows,
            // two of them invoiced, still finds one and keeps its header; with all three invoiced
            // the header and its side records go.
            Query.RecSQL(core::Sql("SELECT FISNO FROM STHAR WHERE FISNO = {waybill} AND STHAR_ACIKLAMA = {customer} "
                                   "AND STHAR_FTIRSIP = {kind} AND SUBE_KODU = {branch}",
                                   key));
            if (Query.Eof()) {
                run(core::Sql("DELETE FROM FATUIRS WHERE FATIRS_NO = {waybill} AND CARI_KODU = {customer} "
                              "AND FTIRSIP = {kind} AND SUBE_KODU = {branch}",
                              key),
                    false);
                run(core::Sql("DELETE FROM FATUEK WHERE FATIRSNO = {waybill} AND CKOD = {customer} AND FKOD = {kind} "
                              "AND SUBE_KODU = {branch}",
                              key),
                    false);
                // The paper key is the kind letter, waybill number and customer code joined
                // without a separator. Ust must still be the waybill's header here.
                run(core::Sql("DELETE FROM EVRAK WHERE KOD = {paper} AND TABLOTIPI = {table}",
                              {{"paper", core::Trnk(QString(AltFatKodu(working)) + waybill + Ust.Cari.Kod)},
                               {"table", EvrakTabloTipi(working)}}),
                    false);
                run(core::Sql("DELETE FROM FATUVADE WHERE FATIRSNO = {waybill} AND CKOD = {customer} "
                              "AND FKOD = {kind} AND SUBE_KODU = {branch}",
                              key),
                    false);
            }
        }

        // Left to the end because the steps above still need the waybill's number and customer
        // from Ust. After success the document carries the invoice header.
        Ust = P;
        data::CommitTransac(FQuery->Connection());
        return true;
    } catch (...) {
        // Catches everything, aborts included, so the caller learns of a failure from the return
        // value and the messages in the form.
        data::RollbackTransac(FQuery->Connection());
        // Written back into the existing line objects by index, which relies on the list keeping
        // its count and order during the run.
        for (std::size_t i = 0; i < gathered.size(); ++i)
            *FGnlKalemler->GetKalem(static_cast<int>(i)) = gathered[i];
        return false;
    }
}

} // namespace documents
