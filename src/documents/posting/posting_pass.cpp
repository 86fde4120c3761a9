// The document's own rows in a save-and-post pass: the waybill links of an invoice made from waybills, the working
// header of each pass, the header row, the line rows with their notes and details, and the close of the pass.
#include "documents/posting/posting_run.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "core/text_helpers.h"
#include "data/query.h"
#include "data/stored_procedure.h"
#include "documents/lines/customer_read.h"
#include "documents/lines/document_kinds.h"
#include "documents/lines/document_lookups.h"
#include "documents/lines/e_documents.h"
#include "documents/lines/information_form.h"
#include "documents/lines/kind_sets.h"
#include "documents/lines/line_rows.h"
#include "documents/lines/lines.h"
#include "documents/model/document_copy.h"
#include "documents/model/query_defaults.h"
#include "documents/posting/document_sides.h"
#include "documents/posting/posting_units.h"
#include "erp/erp_session.h"
#include "erp/record_log.h"
#include "platform/exceptions.h"

#include <optional>
#include <set>
#include <utility>

namespace documents {

namespace {

using namespace posting_messages;

const QString Fatura = QStringLiteral("FATURA");
// The switch under which a depot transfer marked 'K' in special code 2 is posted to the customer.
const QString Kod2KDepoTransferiCariye = QStringLiteral("DEPOTRANSFERKOD2KCARIYE");

QString Text(core::Message message)
{
    return core::MesajGetir(message);
}

// Only the capital letter counts as yes: a null character, a space or 'e' is no. Unset parameters
// and locks therefore read as off.
bool Evet(QChar value)
{
    return value == u'E';
}

// The numbers of a waybill list as one quoted, comma-separated list.
QString NumberList(const QStringList& numbers)
{
    // Each number is cut to the field length before quoting, so that it equals the stored value.
    // An empty list gives an empty text, which would make "In ()" invalid, so callers test for an
    // empty list first.
    QStringList quoted;
    for (const QString& number : numbers)
        quoted << core::Trnk(number.left(UstLength::FatIrsNo));
    return quoted.join(QLatin1Char(','));
}

// The stock lock of a line for the document's kind; a blank for kinds without one.
QChar StokKilidi(TAltFat Kind, const TGnlKalem& K)
{
    using enum TAltFat;
    // Each side of trade has its own lock, and an invoice shares it with its waybill. The null
    // character returned for other kinds makes Evet answer no, so those kinds are not stopped.
    switch (Kind) {
    case afSFat:
    case afSIrs: return K.SatisKilit;
    case afSSip: return K.MusteriSipKilit;
    case afASip: return K.SaticiSipKilit;
    case afAFat:
    case afAIrs: return K.SatinAlmaKilit;
    case afAlTalep:
    case afAlTeklif: return K.AlisTalTekKilit;
    case afSatTalep:
    case afSatTeklif: return K.SatisTalTekKilit;
    default: return {};
    }
}

// The configuration locks of a line for the document's kind, the general one last.
bool YapKodKilitli(TAltFat Kind, const TGnlKalem& K)
{
    using enum TAltFat;
    // Stays null for kinds without a lock of their own, and then only the general lock decides.
    // Either of the two is enough to block the line.
    QChar own;
    if (Kind == afSFat || Kind == afSIrs)
        own = K.YapKodSatisKilit;
    else if (Kind == afSSip)
        own = K.YapKodMusSipKilit;
    else if (Kind == afASip)
        own = K.YapKodSatSipKilit;
    else if (Kind == afAFat || Kind == afAIrs)
        own = K.YapKodSatinAlmaKilit;
    return Evet(own) || Evet(K.YapKodKilit);
}

// The record-id sequence of a kind's line table.
QString KalemSekansi(TAltFat Kind)
{
    // insertLine gives this name to the query before posting, so it has to be the sequence that
    // numbers the kind's line table. Whatever is not an order, an offer or a proforma falls to the
    // stock movement sequence.
    if (Siparis(Kind))
        return QStringLiteral("SIPATRA_SEQ");
    if (Teklif(Kind))
        return QStringLiteral("TBLTEKLIFTRA_SEQ");
    if (KindIn(Kind, {TAltFat::afSProforma, TAltFat::afAProforma, TAltFat::afAKProforma}))
        return QStringLiteral("PROFORMATRA_SEQ");
    return QStringLiteral("STHAR_SEQ");
}

// Kinds whose line notes are kept.
bool NotluTur(TAltFat Kind)
{
    using enum TAltFat;
    // Being in this list is not enough: WritePassRows also needs c_yedek3 to be 'E' before it
    // touches any notes.
    return KindIn(Kind, {afSFat, afAFat, afSIrs, afAIrs, afASip, afSSip, afAlTalep, afAlTeklif, afSatTalep, afSatTeklif,
                         afSProforma, afAProforma, afSBirIrs, afAKProforma});
}

QString SubeVarsayilani(int Sube)
{
    // The "field=value" form that DefaultDBValues takes; branch 3 gives "Sube_Kodu=3".
    return QStringLiteral("Sube_Kodu=") + QString::number(Sube);
}

} // namespace

// Moves the link between an invoice and its waybills from the old list to the new one. Depending
// on a parameter, the waybills are either just stamped with the invoice number or turned into
// invoice rows themselves, lines included.
void TGnlFat::WriteWaybillLinks()
{
    // Without an old list nothing is done at all, not even for the new one; an empty old list does
    // let the new waybills be linked.
    if (!EskiIrsListe)
        return;
    data::TXQuery& q = *FQuery;
    const QString customer = core::Trnk(Ust.Cari.Kod);
    const QString branch = QString::number(FSube_Kodu);
    const QString waybillCode = core::Trnk(QStringLiteral("3"));
    // The old waybills are released before the new ones are stamped. A waybill found in both lists
    // is cleared and then linked again; in the opposite order it would end up without its link.
    if (!Yeni() && !EskiIrsListe->isEmpty())
        q.Execute(core::Sql(R"(Update FatuIrs
Set S_Yedek1 = {empty}
Where FtIrSip = {waybill}
And Cari_Kodu = {customer}
And FatIrs_No In ({numbers})
And sube_kodu = {branch})",
                            {{"empty", core::Trnk(QString())},
                             {"waybill", waybillCode},
                             {"customer", customer},
                             {"numbers", NumberList(*EskiIrsListe)},
                             {"branch", branch}}));
    if (!YeniIrsListe || YeniIrsListe->isEmpty())
        return;
    // With this switch the waybill headers also change their kind code, to 'A' for a sales invoice
    // and 'B' otherwise, and no longer match a search for code 3. Without it they stay waybills
    // that carry the invoice number in S_Yedek1.
    const bool removeLinks = core::PrgParamBool(Fatura, QStringLiteral("IRSBAGLAVESIL"));
    const QString newCode = core::Trnk(QString(Ust.FtIrSip == TAltFat::afSFat ? u'A' : u'B'));
    const QString number = core::Trnk(Ust.FatIrs_No);
    if (removeLinks)
        q.Execute(core::Sql(R"(Update FatuIrs
Set S_Yedek1 = {number}, FTIRSIP = {newCode}
Where FtIrSip = {waybill}
And Cari_Kodu = {customer}
And FatIrs_No In ({numbers})
And sube_kodu = {branch})",
                            {{"number", number},
                             {"newCode", newCode},
                             {"waybill", waybillCode},
                             {"customer", customer},
                             {"numbers", NumberList(*YeniIrsListe)},
                             {"branch", branch}}));
    else
        q.Execute(core::Sql(R"(Update FatuIrs
Set S_Yedek1 = {number}
Where FtIrSip = {waybill}
And Cari_Kodu = {customer}
And FatIrs_No In ({numbers})
And sube_kodu = {branch})",
                            {{"number", number},
                             {"waybill", waybillCode},
                             {"customer", customer},
                             {"numbers", NumberList(*YeniIrsListe)},
                             {"branch", branch}}));
    // Stamping alone leaves the lines as they are; the rest of the method belongs to the
    // conversion.
    if (!removeLinks)
        return;
    const QString packed = core::DBIsNullExpr(QStringLiteral("L_Yedek9"), core::TFieldType::ftInteger);
    const bool waybillCustomer = Evet(Prm.IRS_CARI);
    for (const QString& waybill : *YeniIrsListe) {
        // Moves the quantities into the F_yedek fields and zeroes the originals in one statement;
        // by standard SQL the right sides read the row as it was before. A row with Sthar_Gcmik 10
        // and ExportMik 2 gets F_yedek3 = 12 and zeros in both. Where L_Yedek9 is -1, Sthar_Gcmik2
        // is kept and zeroed instead, so 4 there gives F_yedek3 = 4. Splitting this into two
        // statements would lose the quantities if the zeroing ran first.
        q.Execute(core::Sql(R"(Update Sthar Set
F_yedek3 = (Case When {packed} = -1 Then Sthar_Gcmik2 Else  Sthar_Gcmik + ExportMik End)
,F_yedek4 = (Case When {packed} = -1 Then KKMalF Else  Sthar_MalFisk End)
,Sthar_Gcmik2 = (Case When {packed} = -1 Then 0 Else  Sthar_Gcmik2 End)
,Sthar_Gcmik = 0, ExportMik = 0, KKMalf=0, Sthar_malfisk = 0
,Sthar_Htur = {htur}
,Irsaliye_No = {number}
,Sthar_Ftirsip = {newCode}
Where Sthar_Ftirsip = {waybill}
And FisNo = {waybillNumber}
And Sthar_Aciklama = {customer}
And sube_kodu = {branch})",
                            {{"packed", packed},
                             {"htur", core::Trnk(QStringLiteral("N"))},
                             {"number", number},
                             {"newCode", newCode},
                             {"waybill", waybillCode},
                             {"waybillNumber", core::Trnk(waybill.left(UstLength::FatIrsNo))},
                             {"customer", customer},
                             {"branch", branch}}));
        // The waybill's own customer rows give way to the invoice's.
        if (waybillCustomer) {
            // Only the number differs from the invoice's header. It is cut to the same length as
            // in the statements above, and the key is built with kind 3, so that it names the
            // waybill's rows and not the invoice's.
            TUstBilgiler waybillHeader = Ust;
            waybillHeader.FatIrs_No = waybill.left(UstLength::FatIrsNo);
            if (!CaharZQKHazirla(*FZQKCall, IntegrationKey(waybillHeader, u'3'), Ust.Cari.Kod))
                StopRun(FHata, Text(OldCustomerRowsNotRemoved));
        }
    }
}

// Sets up what the passes share before the first one runs: update or insert mode, a working copy
// of the header, the branch and the direction. The passes change the copy, while Ust keeps the
// document as it was entered and is still asked for the document's real kind.
void TGnlFat::PreparePasses(PostingRun& Run)
{
    using enum TAltFat;
    // Rows are updated in place only for an existing document that is neither in a bulk run nor
    // under fgSakla. In the other cases each line is inserted anew.
    Run.GuncellemeModu = !Flagler.Has(TFlag::fgTopluFat) && !Flagler.Has(TFlag::fgSakla) && !Yeni();
    Run.CalismaBasligi = Ust;
    TUstBilgiler& h = Run.CalismaBasligi;
    if (core::PrgParamBool(Fatura, Kod2KDepoTransferiCariye)) {
        // The parameter's value is put aside before it may be overwritten, so that the change made
        // for this one document can be undone from Run.
        Run.DepTransCariye = Prm.DEP_TRANS_CARIYE;
        if (h.Kod2 == u'K')
            Prm.DEP_TRANS_CARIYE = u'E';
    }
    // Reads DEP_TRANS_CARIYE after the override above, so a transfer marked 'K' under the switch
    // does not count as kept open.
    const bool keepOpen = Flagler.Has(TFlag::fgSakla) && h.FtIrSip == afDepo && !Evet(Prm.DEP_TRANS_CARIYE) &&
                          !Flagler.Has(TFlag::fgVrnOpen);
    // A 'Y' survives only on a transfer kept open; elsewhere the code starts out empty. The flags
    // below may then set it again, which is why they come second.
    if (!(keepOpen && h.Update_Kodu == u'Y'))
        h.Update_Kodu = QChar();
    if (Flagler.Has(TFlag::fgEfatura) || Flagler.Has(TFlag::fgIncompleted))
        h.Update_Kodu = u'Y';
    Run.CalismaSube = Ust.Sube;
    Run.Yon = BelgeYonu(h.FtIrSip);
    // For these kinds the third general discount takes its rate from the regional difference. Only
    // the working header is changed.
    if (Evet(Prm.ISKONTO5_HESAPLANSI) && KindIn(h.FtIrSip, {afSFat, afSIrs, afAIrs, afSSip, afSSIrs, afSAIrs}))
        h.Gen_Isk[2].Oran = h.Bolge_Farki_Isk;
}

// Writes one pass: turns the working header to the right side, writes the header row, opens the
// line table and then corrects, inserts or updates each line. Ust.FtIrSip is the document's own
// kind, while h.FtIrSip is the kind written in this pass; in a second pass the two can differ, so
// they are not interchangeable. PreparePasses must have run before.
void TGnlFat::WritePassRows(PostingRun& Run)
{
    using enum TAltFat;
    TUstBilgiler& h = Run.CalismaBasligi;
    const core::TBasisClass* session = core::CurrentSession();
    const erp::TG_VClass* gv = erp::CurrentGV();
    data::TXQuery& q = *FQuery;

    // The second pass writes the other side.
    if (Run.IkinciGecis) {
        if (Depo(Ust.FtIrSip)) {
            if (Ust.FtIrSip != afLokalDepo) {
                Run.KarsiTaraf = true;
                // The receiving branch is read here, before the swap of entry and exit further
                // down; after it, Giris would hold the issuing side.
                Run.CalismaSube = h.GirisCikisKod.Giris;
                h.Sube = h.GirisCikisKod.Giris;
                std::swap(h.Cari.Kod, h.Cari_Kod2);
            }
            h.FtIrSip = afAmbarG;
            // A second pass of a transfer is written as afAmbarG with the direction turned round:
            // 'C' becomes 'G', and anything else becomes 'C'.
            Run.Yon = Run.Yon == u'C' ? QChar(u'G') : QChar(u'C');
            std::swap(h.GirisCikisKod.Giris, h.GirisCikisKod.Cikis);
        } else if (Flagler.Has(TFlag::fgTransIrs)) {
            // The counterpart waybill is inserted, never updated, whatever mode the first pass
            // had.
            Run.GuncellemeModu = false;
            // The number is filled to its full length first, and then its first character is
            // replaced by 'T'. It is taken now because the header it comes from is overwritten
            // just below.
            QString number = core::KarakterDoldur(h.FatIrs_No, UstLength::FatIrsNo, u'0');
            number[0] = u'T';
            FYeniIrsNo = number;
            // Saved for the same reason: the assignment of KarsiUst replaces the whole working
            // header, this code included.
            const QChar updateCode = h.Update_Kodu;
            h = KarsiUst();
            h.FtIrSip = afSIrs;
            h.FatIrs_No = FYeniIrsNo;
            h.Aciklama.clear();
            h.Update_Kodu = Evet(Prm.MUSTERI_RISK_UYARISI) || Evet(Prm.IRS_CARI) ? QChar(u'Y') : updateCode;
            Run.Yon = BelgeYonu(afSIrs);
        }
    }

    // The second pass stores its rows under the working branch. The first clears the list, and
    // lineBranchDefault relies on that emptiness to see that no branch has been set yet.
    if (Run.IkinciGecis)
        q.DefaultDBValues << SubeVarsayilani(Run.CalismaSube);
    else
        q.DefaultDBValues.clear();
    if (DepoAmbarBelgesiMi())
        h.Tipi = TFatTip::ftBos;
    // Makes a copy of the purchase waybill's header and movements marked 'F' in Yedek. The test
    // for the first pass keeps it from being made twice.
    if (Ust.FtIrSip == afAIrs && Flagler.Has(TFlag::fgAlisIrsMuh) && !Run.IkinciGecis) {
        TUstBilgiler copy = Ust;
        copy.Yedek = u'F';
        BelgeKopyala(FHata, Run.DN, *this, copy, &Ek, false, BelgeKopyalaBolum::Ust | BelgeKopyalaBolum::Hareket,
                     BelgeKopyalaMod::Kopya, nullptr);
    }
    // Asked for again in each pass, after the kind may have changed above.
    h.Yedek = YedekGetir(nullptr);
    if (!DovizTutarSifirla && FGnlKalemler->IlkKalem())
        h.DovizTip = FGnlKalemler->IlkKalem()->STra_DOVTIP;
    // Puts the VAT into the gross amount: 100 with 20 VAT becomes 120 with 0. As the VAT is then
    // zero, a later pass over the same working header adds nothing more.
    if (Evet(Prm.KDVEKLENSIN) && FaturaTuru(h.FtIrSip)) {
        h.BrutTutar += h.KDV;
        h.KDV = 0;
    }

    // The header: the receiving side of a local depot transfer has none of its own.
    if (!Run.IkinciGecis || Ust.FtIrSip == afDepo || Flagler.Has(TFlag::fgTransIrs)) {
        const bool written = UstBilgiYaz(false, h, Run.DN, Run.GuncellemeModu, true);
        if (!FHata->EkleOK(written, Text(HeaderWritten), Text(HeaderNotWritten)))
            platform::Abort();
    }

    // The line table, opened on the document's rows under a row lock.
    const TAltFat kind = h.FtIrSip;
    // The table names, sequence, notes and default branch follow the kind of this pass, so it is
    // read after the second-pass changes.
    const TAltFatInfo& info = AltFatInfo(kind);
    // Must come before the select is built, so that the search uses the full-length number.
    h.FatIrs_No = core::KarakterDoldur(h.FatIrs_No, UstLength::FatIrsNo, u'0');
    TStokSabitSecenek options;
    // For header flag 'P' and centre invoices the branch is left out of the search, because their
    // lines may be stored under branches of their own.
    options.SubeAtla = h.SipIrsFatFlag == u'P' || MerkezFaturasiMi();
    const QString select = StokSabitSQL(QStringLiteral("*"), kind, Run.Yon, options, QString::number(Run.CalismaSube),
                                        h.FatIrs_No, h.Cari.Kod, Ust.Yedek);
    // RecSQL wants the bare condition as a separate argument. The 5 skips the word itself: "...
    // WHERE A = 1" gives "A = 1". Without a WHERE the condition is empty.
    const qsizetype where = select.indexOf(QLatin1String("WHERE"), 0, Qt::CaseInsensitive);
    q.ClearSQL();
    q.SetIsItWorkPlace(session && session->WorkPlaceVarMi());
    q.SetTableName(QLatin1String(info.LineTable));
    q.SetMasterFields(QStringList{QStringLiteral("IncKeyNo")});
    q.ExtraFields = QStringLiteral("OTVFIYAT");
    q.RecSQL(select, QLatin1String(info.ScreenLineTable), where < 0 ? QString() : select.mid(where + 5).trimmed());
    // A pass that only adds lines reads none of them back: each post goes straight on to the next new row.
    q.ReadBackAfterPost = Run.GuncellemeModu;

    // The pass's own settings on the line query come back whatever way the pass ends.
    struct PassClose {
        data::TXQuery& q;
        ~PassClose()
        {
            q.ClearSQL();
            q.SetTableName({});
            q.SetMasterFields(QStringList{});
            q.ExtraFields.clear();
            q.GetLastRecordId = false;
            q.SequenceName.clear();
            q.SetIsItWorkPlace(false);
            q.ReadBackAfterPost = true;
        }
    } close{q};

    // A bulk correction rewrites stored movement rows by their key through a query of its own, so
    // the line query keeps its position. For other runs the pointer stays null and must not be
    // used.
    const bool correction = Flagler.Has(TFlag::fgDuzeltme) && Flagler.Has(TFlag::fgTopluFat);
    std::unique_ptr<data::TXQuery> stored;
    if (correction) {
        stored = q.Clone();
        stored->SetTableName(QStringLiteral("STHAR"));
        stored->SetMasterFields(QStringList{QStringLiteral("INCKEYNO")});
        erp::SetQueryDirectLog(*stored, false);
    }
    // Stays null for documents without mixed parcels, which is what distributeParcelKey tests
    // first.
    std::unique_ptr<data::TXQuery> parcels;
    if (KarmaKoli())
        parcels = q.Clone();

    const bool notes = NotluTur(kind) && Evet(Prm.c_yedek3);
    // Runs once, before the lines; each line then writes its notes again through writeSideRows.
    if (notes)
        DeleteSatirAc(h, Run.GuncellemeModu);
    const bool details = h.Tipi == TFatTip::ftIhracat || h.Tipi == TFatTip::ftYurtDisi || KalemDetayKullanilir() ||
                         Flagler.Has(TFlag::fgKalemDetay) || (correction && EIhracatIrsaliyesiMi(*this));
    // Called by all three ways a line can be saved. The line passed in must already carry the
    // record id of its row, which is why insertLine hands over a copy with the new one.
    const auto writeSideRows = [&](const TGnlKalem& line) {
        if (notes)
            InsertOrderedSatirAc(line, Run.GuncellemeModu);
        if (details)
            InsertOrderedKalemDetay(line, Run.GuncellemeModu, !Run.GuncellemeModu);
    };

    // A parcel head's new key goes to the components that named its old one; a failure here costs no line.
    const auto distributeParcelKey = [&](int index) {
        if (!parcels)
            return;
        try {
            // Koli_Inc of -1 marks a parcel head, and other lines name their head by its key in
            // that field. Only heads have a key to pass on.
            TGnlKalem& head = *FGnlKalemler->GetYedekKalem(index);
            if (head.Koli_Inc != -1)
                return;
            // The old key is still on the current line, because insertLine stores the new one only
            // after this call.
            const std::int32_t oldKey = FGnlKalemler->GetKalem(index)->IncKeyNo;
            const std::int32_t newKey =
                IncKeyNoAl(*parcels, Ust.FtIrSip, head.Sira, Ust.Yedek, Ust.Cari.Kod, Ust.FatIrs_No);
            const bool inMemory = Flagler.Has(TFlag::fgInMemory);
            const int count = static_cast<int>(FGnlKalemler->YedKlmList().size());
            for (int i = inMemory ? index + 1 : 0; i < count; ++i) {
                TGnlKalem& later = *FGnlKalemler->GetYedekKalem(i);
                if (inMemory && (later.Koli_Inc == -1 || later.Koli_Inc == 0))
                    break;
                if (i != index && later.Koli_Inc == oldKey)
                    later.Koli_Inc = newKey;
            }
        } catch (const platform::Exception&) {
        }
    };

    // The branch a new line row is given by default, when the session's would not do.
    const auto lineBranchDefault = [&](const TGnlKalem& line) -> std::optional<int> {
        // At the centre, orders and offers flagged 'P' and centre invoices keep the branch of each
        // line, so one document can hold lines of several branches.
        const bool centre = gv && gv->MerkezMi();
        if (centre && ((KindIn(kind, {afASip, afSSip, afAlTeklif, afSatTeklif}) && h.SipIrsFatFlag == u'P') ||
                       MerkezFaturasiMi()))
            return line.Stra_SubeKodu;
        // Applies only while no default is set, so the branch chosen for a second pass is not
        // overridden.
        if (q.DefaultDBValues.isEmpty() && gv && gv->Vorelk_Sube() != FSube_Kodu)
            return FSube_Kodu;
        return std::nullopt;
    };

    const auto insertLine = [&](int index, TGnlKalem& current, TGnlKalem& backup) {
        // After a post in an insert-only pass the query already stands on a new row, and a second
        // Insert is not needed.
        if (q.State() != data::dsInsert)
            q.Insert();
        q.ClearInternalData();
        // The lines carry the branch the row is stored under, so that saving this object again writes it back.
        const std::optional<int> branch = lineBranchDefault(backup);
        if (branch)
            current.Stra_SubeKodu = backup.Stra_SubeKodu = static_cast<std::int16_t>(*branch);
        // The row is written from the backup line, which KalemiHazirla has fitted to this pass.
        // The current line only receives the branch and the keys.
        KalemHareketYaz(q, backup, Prm);
        if (details)
            Flagler.Include(TFlag::fgInckeynoAl);
        // The new row's record id is always fetched: the lines keep it for the next save.
        const bool fetch = true;
        q.GetLastRecordId = fetch;
        q.SequenceName = KalemSekansi(kind);
        {
            // The branch default holds for this one Post and ends with the block, so it cannot
            // reach the next line, which may have another branch.
            const ScopedDefault branchDefault(q, branch ? SubeVarsayilani(*branch) : QString());
            q.Post();
        }
        // Has to stay above the lines that store the new key, as it reads the old one from the
        // current line.
        distributeParcelKey(index);
        if (fetch && q.LastRecordId > 0) {
            // The receiving row of a local transfer has its key in a field of its own, so that the
            // issuing row's key in IncKeyNo is not lost.
            if (Run.IkinciGecis && Ust.FtIrSip == afLokalDepo)
                current.IncKeyNo2 = q.LastRecordId;
            else
                current.IncKeyNo = q.LastRecordId;
            TGnlKalem copy = backup;
            copy.IncKeyNo = q.LastRecordId;
            // For kinds with configurations the key is read back by line order instead of taken
            // from the post, and notes and details are tied to that one.
            if (BelgedeKonfigurasyonVarmi(kind))
                copy.IncKeyNo = IncKeyNoAl(*q.Clone(), kind, backup.Sira, h.Yedek, h.Cari.Kod, h.FatIrs_No);
            backup.IncKeyNo = copy.IncKeyNo;
            writeSideRows(copy);
        }
        q.GetLastRecordId = false;
        q.SequenceName.clear();
        Flagler.Exclude(TFlag::fgInckeynoAl);
        // A line without a record id could not be found again at the next save, so the run ends
        // here rather than go on with it.
        if (current.IncKeyNo < 1)
            StopRun(FHata, current.STra_KOD + Text(LineWithoutRecordId));
    };

    // Once per save is enough, since the keys of both sides are compared together. It uses its own
    // query because the line query is already open on the document's rows.
    if (Run.GuncellemeModu && !Run.IkinciGecis) {
        data::TXQuery removal;
        DeleteRemovedLineRows(removal, kind);
    }

    const int count = FGnlKalemler->KalemAdedi();
    for (int i = 0; i < count; ++i) {
        // The two lists run in parallel by index: the current line holds the keys and serves for
        // comparison, the backup line is what gets written.
        TGnlKalem& current = *FGnlKalemler->GetKalem(i);
        TGnlKalem& backup = *FGnlKalemler->GetYedekKalem(i);

        // Both lock tests use the document's own kind, so the second pass checks the same lock as
        // the first, and they come before anything of this line is written.
        if (Evet(StokKilidi(Ust.FtIrSip, backup)))
            StopRun(FHata, Text(StockLocked) + QStringLiteral(" Stok Kodu:") + backup.STra_KOD);
        if (gv && gv->EsnekYapVarMi() && !backup.Yapkod.isEmpty() && YapKodKilitli(Ust.FtIrSip, backup))
            StopRun(FHata, Text(ConfigurationLocked) + QLatin1Char(' ') + Text(StockCodeLabel) + QLatin1Char(':') +
                               backup.STra_KOD + QLatin1Char(' ') + Text(ConfigurationCodeLabel) + QLatin1Char(':') +
                               backup.Yapkod);

        // Must precede all three ways of saving below, as each of them writes the backup line.
        KalemiHazirla(&backup, &Ust, &h, Run.IkinciGecis);

        if (correction) {
            stored->RecSQL(
                core::Sql("SELECT * FROM STHAR WHERE INCKEYNO = {key}", {{"key", QString::number(backup.IncKeyNo)}}));
            // The correction expects its row to exist; it never adds one in its place.
            if (stored->Eof())
                StopRun(FHata, Text(LineToCorrectMissing));
            stored->Edit();
            KalemHareketYaz(*stored, backup, Prm);
            stored->Post();
            writeSideRows(backup);
            continue;
        }

        const bool webInsert = KalemFlagVar(backup.KalemFlag, TKalemFlg::kfWebInsert);
        const bool newLine = KalemFlagVar(backup.KalemFlag, TKalemFlg::kfYeniKalem);
        // Even in update mode, a line that is new or comes in as a web insert has no stored row
        // yet and goes the insert way.
        if (!Run.GuncellemeModu || webInsert || newLine) {
            insertLine(i, current, backup);
            continue;
        }

        // Update in place.
        TGnlKalem& older = current;
        if (Run.IkinciGecis) {
            // Both copies get the branch of this pass, so they agree on it before they are
            // compared.
            older.Stra_SubeKodu = Run.CalismaSube;
            backup.Stra_SubeKodu = Run.CalismaSube;
        }
        // The two flags force a write without a comparison; otherwise the stored row is touched
        // only when the lines differ.
        const bool changed =
            KalemFlagVar(backup.KalemFlag, TKalemFlg::kfSirali) ||
            KalemFlagVar(backup.KalemFlag, TKalemFlg::kfGuncelle) ||
            !FGnlKalemler->KalemlerEsitmi(older, backup, Run.IkinciGecis && !(session && session->WorkPlaceVarMi()));
        const bool webDelete = KalemFlagVar(backup.KalemFlag, TKalemFlg::kfWebDelete);
        // In the second pass the row of the other side is meant, so its separate key is used.
        const std::int32_t key = Run.IkinciGecis ? older.IncKeyNo2 : older.IncKeyNo;
        if (changed) {
            const bool found = q.FindKey(QStringList{QString::number(key)});
            if (webDelete) {
                // A row already gone is only a warning when it was to be deleted, as the result is
                // the same. When it was to be updated, the line's data would be lost, so that case
                // ends the run.
                if (found)
                    q.Delete();
                else if (FHata)
                    FHata->Ekle(false, 0, 0, THataTip::htIkaz, Text(LineToDeleteMissing));
            } else {
                if (!found)
                    StopRun(FHata, Text(LineToUpdateMissing));
                q.Edit();
                KalemHareketYaz(q, backup, Prm);
                // Direct logging is off for this one post and is switched on again right after it.
                erp::SetQueryDirectLog(q, false);
                q.Post();
                q.SetDirectLog(true);
                const std::int32_t newKey =
                    static_cast<std::int32_t>(q.FieldByName(QStringLiteral("INCKEYNO")).AsInteger());
                // The key is read back after the post, and a value that is not positive leaves the
                // known one in place.
                if (newKey > 0) {
                    if (Run.IkinciGecis)
                        older.IncKeyNo2 = newKey;
                    else
                        older.IncKeyNo = newKey;
                }
            }
        }
        // An unchanged line writes its side rows too, because the notes were handled for the whole
        // document before the loop. A web-deleted line gets none.
        if (!webDelete)
            writeSideRows(backup);
    }

    // An updated invoice with an empty update code no longer counts as invalid, so its entry is
    // removed. With a 'Y' from PreparePasses the entry stays.
    if (Run.GuncellemeModu && FaturaTuru(kind) && (h.Update_Kodu.isNull() || h.Update_Kodu == u' '))
        q.Execute(core::Sql(R"(DELETE FROM GECERSIZBELGE WHERE
FTIRSIP={kind}
AND CARI_KODU={customer}
AND FATIRS_NO={number})",
                            {{"kind", core::Trnk(QString(AltFatKodu(kind)))},
                             {"customer", core::Trnk(h.Cari.Kod)},
                             {"number", core::Trnk(h.FatIrs_No)}}));
    // Runs after the line loop, so it sees the lines as saved. Both kinds of return are left out,
    // as is a document without a contract number.
    if (h.BaglantiNo >= 1 && h.Tipi != TFatTip::ftIade && h.Tipi != TFatTip::ftZIade)
        BaglantiKontrol();
}

void TGnlFat::DeleteRemovedLineRows(data::TXQuery& Q, TAltFat Kind)
{
    std::set<std::int32_t> kept;
    // Both keys of each line are kept. Without IncKeyNo2, the receiving rows of a transfer would
    // look like removed lines.
    for (const TGnlKalem* line : FGnlKalemler->KlmList())
        kept.insert({line->IncKeyNo, line->IncKeyNo2});
    QStringList removed;
    // What was stored when the document was read but belongs to no line now is taken as removed. A
    // line without a key is simply not among the stored ones.
    for (const std::int32_t key : StoredLineKeys)
        if (!kept.contains(key))
            removed << QString::number(key);
    // A row its remover (an OnKalemSil handler) deleted already is not found again. Keys go in lists that every
    // server takes.
    constexpr qsizetype KeysPerStatement = 1000;
    // For 2500 removed keys three statements run, with 1000, 1000 and 500 keys, as mid stops at
    // the end of the list. With none removed the loop does not run, so no empty IN list is sent.
    for (qsizetype at = 0; at < removed.size(); at += KeysPerStatement)
        Q.Execute(core::Sql("DELETE FROM {lines} WHERE INCKEYNO IN ({keys})",
                            {{"lines", QLatin1String(AltFatInfo(Kind).LineTable)},
                             {"keys", removed.mid(at, KeysPerStatement).join(QLatin1Char(','))}}));
}

} // namespace documents
