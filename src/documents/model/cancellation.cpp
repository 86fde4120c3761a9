// Cancelling a saved document: its guards, then the header, lines, links, notes, due dates, price differences,
// customer, cash and accounting postings, collections, export files and currency information, with the waybills
// merged into an invoice brought back or deleted.
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "core/messages.h"
#include "core/profiler.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/connection.h"
#include "data/query.h"
#include "data/query_text.h"
#include "data/stored_procedure.h"
#include "data/transactions.h"
#include "documents/lines/customer_read.h"
#include "documents/lines/document_kinds.h"
#include "documents/lines/document_lookups.h"
#include "documents/lines/document_notices.h"
#include "documents/lines/document_numbers.h"
#include "documents/lines/e_documents.h"
#include "documents/lines/export_rows.h"
#include "documents/lines/information_form.h"
#include "documents/lines/invoice_helpers.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/lines.h"
#include "documents/model/snapshot.h"
#include "erp/data_shortcuts.h"
#include "erp/erp_session.h"
#include "erp/integration.h"
#include "erp/integration_row.h"
#include "ledger/provider_factory.h"
#include "messaging/eposta.h"
#include "messaging/workflow.h"
#include "mrp/production_helpers.h"
#include "platform/exceptions.h"

#include <optional>
#include <set>

namespace documents {

namespace {

using core::Message;
using core::Module;

constexpr Message BelgeKayitliDegil{Module::Fatura, 2616};
constexpr Message BelgeDegismis{Module::Fatura, 2617};
constexpr Message DepoHareketiVar{Module::Fatura, 4725};
constexpr Message IsEmriVar{Module::Fatura, 4726};
constexpr Message ProformaVar{Module::Fatura, 4727};
constexpr Message EFaturaGonderildi{Module::Fatura, 4728};
constexpr Message EBelgeGonderildi{Module::Fatura, 4729};
constexpr Message EArsivde{Module::Fatura, 4512};
constexpr Message EIrsaliyeGonderildi{Module::Fatura, 4840};
constexpr Message SiparisSatisHareketi{Module::Fatura, 4943};
constexpr Message IptalEdilecek{Module::Fatura, 1776};
constexpr Message EminMisiniz{Module::Fatura, 1777};
constexpr Message OzelHesapKapatilmis{Module::Fatura, 3196};
constexpr Message TalepTeslimYok{Module::Teklif, 105};
constexpr Message TalepTeslimVar{Module::Teklif, 107};
constexpr Message TeklifTeslimYok{Module::Teklif, 106};
constexpr Message TeklifTeslimVar{Module::Teklif, 108};
// In each pair the text for "nothing stands in the way" goes first to the pair lambda, even where
// its number is the higher one, as here with 1817 before 1816. Swapping them would report the
// opposite result.
constexpr Message SiparisTeslimYok{Module::Fatura, 1817};
constexpr Message SiparisTeslimVar{Module::Fatura, 1816};
constexpr Message TeklifYapilmamis{Module::Teklif, 109};
constexpr Message TeklifYapilmis{Module::Teklif, 110};
constexpr Message SevkYok{Module::Fatura, 3667};
constexpr Message SevkVar{Module::Fatura, 3666};
constexpr Message BagliTeklifVar{Module::Teklif, 103};
constexpr Message BagliSiparisVar{Module::Fatura, 2113};
constexpr Message KaliteKontrolVar{Module::Fatura, 4730};
constexpr Message UstSilindi{Module::Fatura, 1481};
constexpr Message UstSilinemedi{Module::Fatura, 1482};
constexpr Message KarsiUstSilindi{Module::Fatura, 1483};
constexpr Message KarsiUstSilinemedi{Module::Fatura, 1484};
constexpr Message HareketSilindi{Module::Fatura, 1485};
constexpr Message HareketSilinemedi{Module::Fatura, 1486};
constexpr Message KarsiHareketSilindi{Module::Fatura, 1487};
constexpr Message KarsiHareketSilinemedi{Module::Fatura, 1488};
constexpr Message SatirSilindi{Module::Fatura, 1489};
constexpr Message SatirSilinemedi{Module::Fatura, 1490};
constexpr Message CariSilindi{Module::Fatura, 1492};
constexpr Message CariSilinemedi{Module::Fatura, 1493};
constexpr Message KasaGeriAlindi{Module::Fatura, 1494};
constexpr Message KasaGeriAlinamadi{Module::Fatura, 1495};
constexpr Message MuhasebeIslendi{Module::Fatura, 1496};
constexpr Message IrsaliyelerSilinsinMi{Module::Fatura, 2082};
constexpr Message IrsaliyeSilmeYetkisiYok{Module::Fatura, 3482};
constexpr Message FiyatFarkiSilindi{Module::Fatura, 3522};
constexpr Message FiyatFarkiSilinemedi{Module::Fatura, 3523};

// The module number in integration keys and the cancel operation of the rights.
constexpr int FaturaModulu = 1;
// The customer and accounting keys below are cut to this length, the same as in
// OzelhesapKapatmaYapilmis.
constexpr int EntegrefkeyLength = 50;
// The program of a waybill kind's screen is the kind's ordinal plus this.
constexpr int IrsaliyeProgramFarki = 3;
// The table type of a purchase proforma's line details.
constexpr int ProformaKalemDetayTipi = 4;

const QString CrLf = QStringLiteral("\r\n");
const QString IslemIptal = QStringLiteral("İptal");

// Only the capital 'E' means yes; every other character, the null one included, means no.
bool Evet(QChar value)
{
    return value == u'E';
}
QString Kod(TAltFat kind)
{
    return core::Trnk(QString(AltFatKodu(kind)));
}
QString Metin(const QString& text)
{
    return core::Trnk(text);
}

// Puts a value back when the cancellation ends, however it ends.
template <class T>
class Restore {
public:
    // The value is copied on construction and written back by the destructor, so the object must
    // be declared before the target is changed, and the target must outlive it. Copying is deleted
    // because a second copy would write the value back again at another time.
    Restore(T& target) : target_(target), saved_(target) {}
    ~Restore() { target_ = saved_; }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T& target_;
    T saved_;
};

// The session's database name switched for a while.
class DatabaseNameSwitch {
public:
    // Without a session both constructor and destructor do nothing.
    DatabaseNameSwitch(core::TBasisClass* session, const QString& name) : session_(session)
    {
        if (!session_)
            return;
        saved_ = session_->DataBaseName();
        session_->SetDataBaseName(name);
    }
    ~DatabaseNameSwitch()
    {
        if (session_)
            session_->SetDataBaseName(saved_);
    }
    DatabaseNameSwitch(const DatabaseNameSwitch&) = delete;
    DatabaseNameSwitch& operator=(const DatabaseNameSwitch&) = delete;

private:
    core::TBasisClass* session_;
    QString saved_;
};

// The line collection's change event stays detached while the lines are read.
void KalemleriYukle(TGnlFat& fat)
{
    // Lines already in memory are kept and not read again, so each step that needs them can call
    // this without checking first.
    TGnlKalemler& lines = *fat.Kalemler();
    if (lines.KalemAdedi() > 0)
        return;
    // Moving alone does not guarantee an empty handler, so it is also set to null explicitly.
    auto event = std::move(lines.OnKalemEkleDuzelt);
    lines.OnKalemEkleDuzelt = nullptr;
    // The destructor puts the handler back even when reading the lines throws.
    struct Back {
        TGnlKalemler& lines;
        decltype(event)& saved;
        ~Back() { lines.OnKalemEkleDuzelt = std::move(saved); }
    } back{lines, event};
    fat.KalemleriGetir(false);
}

// Tells only whether the statement returns a row. The query is closed before the answer, so the
// shared FQuery is free for the next statement.
bool Bulundu(data::TXQuery& q, const QString& sql)
{
    q.RecSQL(data::SQLWithNoLock(sql));
    const bool found = !q.Eof();
    q.Close();
    return found;
}

} // namespace

// Runs in stages. The guards answer false before anything is deleted; the header and the merged
// waybills follow, where an exception is rolled back and passed on; then come lines and postings,
// where a failure is rolled back and answered with false; last come the commit and the notice.
// KontrolYap switches on part of the guards, FormGoster the confirmation and the display of
// messages, and IptalTip decides what becomes of merged waybills.
bool TGnlFat::Iptal(TFaturaDocNumber* DN, bool KontrolYap, bool FormGoster, bool Transaction, TFaturaIptal IptalTip)
{
    const core::TProfiledSection timed(QStringLiteral("TGnlFat.FaturaIptal"));
    core::TBasisClass* session = core::CurrentSession();
    const erp::TG_VClass* gv = erp::CurrentGV();
    data::TXQuery& q = *FQuery;
    const TAltFat kind = FAltFat;
    // The statements below address the document by these copies of its key.
    const QString number = Ust.FatIrs_No;
    const QString customer = Ust.Cari.Kod;
    const QString branch = QString::number(FSube_Kodu);
    // This clause is put into statements without an "And" before it, so it has to bring its own.
    const QString branchClause = SubeKosulu(true);
    // FHata may be null; the message is then dropped and the caller learns only the return value.
    const auto acik = [&](bool goster, const QString& text) {
        if (FHata)
            FHata->Ekle(goster, 0, 0, THataTip::htAcik, text);
    };
    // Answers false in every case, so a guard can report and leave in a single return statement.
    const auto stops = [&](Message message) {
        acik(FormGoster, core::MesajGetir(message));
        return false;
    };
    // Logs one of the two texts and hands ok back unchanged, so it can stand inside a condition.
    // The success text is logged too, which makes the log a record of the steps done.
    const auto pair = [&](bool ok, Message okMessage, Message nokMessage) {
        if (FHata)
            FHata->EkleOK(ok, core::MesajGetir(okMessage), core::MesajGetir(nokMessage));
        return ok;
    };

    // Guards. A stored document is cancelled only as this object read it: one deleted meanwhile, or saved again
    // under the same key, is not this object's to remove.
    if (!Yeni()) {
        // No stored snapshot means the row is gone, and a different one means it was saved again
        // since it was read. When this object holds no loaded snapshot, only the missing row is
        // refused.
        const std::optional<QString> stored = StoredHeaderSnapshot(*this);
        if (!stored || (!LoadedHeaderSnapshot.isEmpty() && *stored != LoadedHeaderSnapshot)) {
            acik(FormGoster, number + QLatin1Char(' ') + core::MesajGetir(stored ? BelgeDegismis : BelgeKayitliDegil));
            return false;
        }
    }
    if (!MRPRezerveSaticiSipKontrol(TMRPRezerveSiparisKontrolTip::mrpsktBelgeDelete, 0, -1))
        return false;
    if (DepoHareketiVarMi())
        return stops(DepoHareketiVar);
    if (!IsEmriKontrolYapilmasin() && IsEmriVarMi())
        return stops(IsEmriVar);
    // A sales invoice or waybill stays while a proforma refers to its export reference.
    if (kind == TAltFat::afSFat || kind == TAltFat::afSIrs) {
        try {
            if (Bulundu(q, core::Sql("SELECT * FROM PROFORMAMAS WHERE EXPORTREFNO = {ref}",
                                     {{"ref", Metin(Ust.Exportrefno)}})))
                return stops(ProformaVar);
        } catch (const platform::Exception& error) {
            // The error is logged and passed on. This method has begun no transaction yet, so
            // there is nothing to roll back.
            if (FHata)
                FHata->Ekle(false, 0, 0, THataTip::htIkaz, error.Message() + CrLf);
            throw;
        }
    }
    // Chooses which electronic document checks apply. A sales waybill with EBelgeKont 1 is left
    // out here and reaches the e-waybill check below, which asks for exactly that value; with
    // another value it comes in here only when it is not export-registered and EFATIHRACAT is on.
    const bool eFaturaDali =
        FaturaTuru(kind) || (kind == TAltFat::afSProforma && Ust.Exporttype == TIhrIthTip::ftIhrKayit) ||
        (kind == TAltFat::afSIrs && Ust.EBelgeKont != 1 && Ust.Exporttype != TIhrIthTip::ftIhrKayit && Prm.EFATIHRACAT);
    if (eFaturaDali) {
        // A document with an e-invoice record is refused unless EFatYanitDurumVar answers true for
        // it. This holds even without KontrolYap, while the e-archive check below needs
        // KontrolYap.
        if (IsEfaturaRecord(number, customer, kind, Ust.TesCari.Kod) && !EFatYanitDurumVar(number, customer, kind)) {
            acik(FormGoster, number + core::MesajGetir(FaturaTuru(kind) ? EFaturaGonderildi : EBelgeGonderildi));
            return false;
        }
        if (KontrolYap && Evet(Prm.EARSIVUYGULANSIN) && kind == TAltFat::afSFat && IsEArsivRecord(number, kind))
            return stops(EArsivde);
    } else if (Prm.EIRSALIYE && KindIn(kind, {TAltFat::afSIrs, TAltFat::afDepo, TAltFat::afAmbarC}) &&
               Ust.EBelgeKont == 1 && IsEIrsaliyeRecord(number, customer, kind)) {
        acik(FormGoster, number + core::MesajGetir(EIrsaliyeGonderildi));
        return false;
    }
    if (Evet(Prm.IADETESMIK) && (kind == TAltFat::afAFat || kind == TAltFat::afAIrs)) {
        KalemleriYukle(*this);
        // Looks for a purchase line whose sales order already has movements. Lines without an
        // order number are passed over.
        for (const TGnlKalem* line : FGnlKalemler->KlmList()) {
            if (line->STra_SIPNUM.isEmpty() || !SipKalemHareketVar(line->STra_SIPKONT, line->STra_SIPNUM))
                continue;
            if (core::ShowVorelkMesaj(core::MesajGetir(SiparisSatisHareketi), core::MessageKind::Question) !=
                core::AnswerYes)
                return false;
            // One yes covers the whole document, so the question is asked once however many lines
            // match.
            break;
        }
    }
    // Declared before the setting is changed and alive until the method returns: the customer
    // posting far below still sees the changed value, and every way out, exceptions included,
    // restores the old one.
    const Restore<QChar> depotPosting(Prm.DEP_TRANS_CARIYE);
    if (DepoTransferCariOzel() && Ust.Kod2 == u'K')
        Prm.DEP_TRANS_CARIYE = u'E';
    // A new document needs no cancel right, since nothing of it is stored. Without a session the
    // check gets -1 for module and program.
    if (!Yeni() && !IslemYetkiKontrol(session ? session->Vorelk_Modul() : -1, session ? session->Vorelk_Program() : -1,
                                      IslemIptal, {}, Ust.Tarih, FHata))
        return false;
    // These refusals add no message. Without KontrolYap they are all skipped, even the one for a
    // new document. A head-office order passes only when the session is known to be the head
    // office; a missing gv counts as a branch.
    if (KontrolYap &&
        (Yeni() || SiparisKapali() || DepoOnay() || Ust.Cari.Kilit || (SiparisMerkez() && !(gv && gv->MerkezMi()))))
        return false;
    // The guards after this question can still refuse, so a yes here does not yet mean that the
    // document will go.
    if (FormGoster && core::ShowVorelkMesaj(core::MesajGetir(IptalEdilecek) + CrLf + core::MesajGetir(EminMisiniz),
                                            core::MessageKind::Question) != core::AnswerYes)
        return false;
    if (KontrolYap && OzelhesapKapatmaYapilmis(q))
        return stops(OzelHesapKapatilmis);

    // The lines are read now because their rows will be gone by the time the notice is sent at the
    // end.
    if ((session && Evet(session->EPosta_Uygulamasi()) && EPostadaKalemGoster()) || Ust.Tipi == TFatTip::ftKapali ||
        Ust.Tipi == TFatTip::ftMuhtelIf)
        KalemleriYukle(*this);

    // Orders and offers can go only while nothing has been delivered against them.
    if (Siparis(kind) || Teklif(kind)) {
        auto list = SipTesKalMikGetir(q, false, number, {}, Ust.Pla_Kodu, -1, true, kind, true, false, 0, true, {}, {},
                                      0, false, 0, Ust.SipIrsFatFlag == u'P', false, true, true, false);
        // The answer is taken before ListeTemizle clears the list. A null list counts as nothing
        // delivered, just like an empty one.
        const bool free = !list || list->empty();
        ListeTemizle(list, true);
        const bool talep = kind == TAltFat::afAlTalep || kind == TAltFat::afSatTalep;
        const bool ok = Siparis(kind) ? pair(free, SiparisTeslimYok, SiparisTeslimVar)
                        : talep       ? pair(free, TalepTeslimYok, TalepTeslimVar)
                                      : pair(free, TeklifTeslimYok, TeklifTeslimVar);
        if (!ok)
            return false;
    }
    // A request stays as long as an offer made from it exists.
    if ((kind == TAltFat::afAlTalep || kind == TAltFat::afSatTalep) &&
        !pair(!TalebeBagliTeklifVar(q, {}, -1), TeklifYapilmamis, TeklifYapilmis))
        return false;
    if (kind == TAltFat::afSSip && !pair(!SipariseBagliSevkVar(q, number), SevkYok, SevkVar))
        return false;
    // Searches the same header table for a document of the same kind that carries this number in
    // S_Yedek1. Such a document would be left pointing at a deleted one.
    if (KindIn(kind, {TAltFat::afASip, TAltFat::afSSip, TAltFat::afAlTeklif, TAltFat::afSatTeklif}) &&
        Bulundu(q, core::Sql("Select Fatirs_No From {header} Where S_Yedek1 = {number} And Ftirsip = {kind}{marker}",
                             {{"header", QLatin1String(AltFatInfo(kind).HeaderTable)},
                              {"number", Metin(number)},
                              {"kind", Kod(kind)},
                              {"marker", data::WorkPlaceMarker()}}))) {
        // Only logged, not displayed, even when FormGoster is set.
        acik(false, core::MesajGetir(Teklif(kind) ? BagliTeklifVar : BagliSiparisVar));
        return false;
    }
    if (KaliteKontrolYapilmis(q))
        return stops(KaliteKontrolVar);

    // The snapshot is logged only once no guard can refuse any more.
    if (erp::SilinenKayitAktifMi(session ? session->Vorelk_Modul() : -1, session ? session->Vorelk_Program() : -1)) {
        // Remembers whether the flag is set here, so that a flag the caller had already set
        // survives the block.
        const bool added = !Flagler.Has(TFlag::fgKalemDetay);
        Flagler.Include(TFlag::fgKalemDetay);
        struct Drop {
            TFlagler& flags;
            bool added;
            ~Drop()
            {
                if (added)
                    flags.Exclude(TFlag::fgKalemDetay);
            }
        } drop{Flagler, added};
        // The copy for the log has to be built while the rows still exist.
        KalemleriYukle(*this);
        SilinenKayitYaz(BelgeJsonOlustur(*this));
    }

    // Deletion. A transaction the caller did not open yet is begun here, so that every failure from the header
    // on is rolled back.
    data::DbConnection* connection = q.Connection();
    // A transaction that is already open is joined, not nested. With Transaction true it is still
    // this method that commits it or rolls it back.
    if (Transaction && !(connection && connection->InTransaction()) && !DBBaglantiKontrol(q))
        return false;
    // Read again because the query may have had no connection before DBBaglantiKontrol ran.
    connection = q.Connection();
    // With Transaction false this does nothing: the caller owns the transaction and has to roll
    // back itself on a false answer or an exception.
    const auto rollback = [&] {
        if (Transaction)
            data::RollbackTransac(connection);
    };
    {
        // The header goes first. A false answer is logged and returned, while an exception is
        // passed on; both undo the work done so far.
        bool deleted = false;
        try {
            deleted = UstBilgileriSil(false, &Ust);
        } catch (...) {
            rollback();
            throw;
        }
        if (!pair(deleted, UstSilindi, UstSilinemedi)) {
            rollback();
            return false;
        }
    }

    try {
        const bool satis = kind == TAltFat::afSFat;
        // Finds a waybill that was kept under a separate kind when it was merged: its S_Yedek1
        // holds the invoice number. Sales invoices use afSSIrs for this, purchase invoices
        // afSAIrs.
        const auto keptWaybill = [&](TAltFat keptKind) {
            return Bulundu(q, core::Sql("Select FatIrs_No From FatuIrs Where S_Yedek1 = {number} "
                                        "And Cari_Kodu = {customer} And FtIrSip = {kind}{marker}",
                                        {{"number", Metin(number)},
                                         {"customer", Metin(customer)},
                                         {"kind", Kod(keptKind)},
                                         {"marker", data::WorkPlaceMarker()}}));
        };
        // A sales invoice resets the flag only when no kept waybill exists. With IrsSaklansin off
        // the search is not even run.
        if (KindIn(kind, {TAltFat::afSIrs, TAltFat::afDepo, TAltFat::afLokalDepo}) ||
            (satis && (!Evet(Prm.IrsSaklansin) || !keptWaybill(TAltFat::afSSIrs))))
            SevkIrsFlagSifirla(q);
        if (kind == TAltFat::afSIrs && Ust.Tipi == TFatTip::ftIhracat && Evet(Prm.IrsSaklansin))
            BirIrsaliyeleriGeriAl(q);
        if (FaturaTuru(kind) && Evet(Prm.IrsSaklansin)) {
            const TAltFat keptKind = satis ? TAltFat::afSSIrs : TAltFat::afSAIrs;
            if (keptWaybill(keptKind)) {
                // kalsin means that the waybills stay. A call with fiFromvrnExtApi keeps them
                // unasked, fiDefault decides below, and other values leave it false, so the
                // waybills go.
                bool kalsin = IptalTip == TFaturaIptal::fiFromvrnExtApi;
                if (IptalTip == TFaturaIptal::fiDefault) {
                    bool ask = true;
                    if (const auto sorgu = IrFatSaklaSorgu()) {
                        // "H" asks for both directions, "A" only for purchases and "S" only for
                        // sales. With "S" and a purchase invoice nobody is asked and kalsin stays
                        // false. Without a setting, IrsFatSakla keeps the waybills unasked, and
                        // otherwise the question comes.
                        ask = *sorgu == u"H" || (*sorgu == u"A" && !satis) || (*sorgu == u"S" && satis);
                    } else if (IrsFatSakla()) {
                        ask = false;
                        kalsin = true;
                    }
                    if (ask) {
                        // Any answer other than yes keeps the waybills.
                        if (core::ShowVorelkMesaj(core::MesajGetir(IrsaliyelerSilinsinMi),
                                                  core::MessageKind::Question8) != core::AnswerYes) {
                            kalsin = true;
                        } else {
                            const TAltFat waybill = satis ? TAltFat::afSIrs : TAltFat::afAIrs;
                            // Deleting the waybills needs the cancel right on their own screen. A
                            // refusal ends the whole cancellation and takes the header deletion
                            // back, instead of falling back to keeping them.
                            if (!IslemYetkiKontrol(FaturaModulu, static_cast<int>(waybill) + IrsaliyeProgramFarki,
                                                   IslemIptal, {}, Ust.Tarih, FHata)) {
                                if (FHata)
                                    FHata->Ekle(FormGoster, 0, 0, THataTip::htAcik,
                                                core::MesajGetir(IrsaliyeSilmeYetkisiYok));
                                rollback();
                                platform::Abort();
                            }
                        }
                    }
                }
                IrsaliyeleriGeriAl(DN, kalsin, false);
            } else {
                // Without a wholly merged waybill the invoice may still hold parts of waybills.
                // These are found by their line rows, where Sthar_Aciklama holds the customer and
                // Irsaliye_No the invoice number.
                const TAltFat partialKind = satis ? TAltFat::afSPSIrs : TAltFat::afSPAIrs;
                if (Bulundu(q, core::Sql("Select Distinct Fisno From Sthar Where Sthar_Ftirsip = {kind} "
                                         "And Sthar_Aciklama = {customer} {branch} And Irsaliye_No = {number}{marker}",
                                         {{"kind", Kod(partialKind)},
                                          {"customer", Metin(customer)},
                                          {"branch", branchClause},
                                          {"number", Metin(number)},
                                          {"marker", data::WorkPlaceMarker()}}))) {
                    // The default is the reverse of the one for whole waybills: here only
                    // fiDeleteAll removes them unasked. fiDefault asks unless IrsFatSakla is on,
                    // and other values keep them.
                    bool kalsin = IptalTip != TFaturaIptal::fiDeleteAll;
                    if (IptalTip == TFaturaIptal::fiDefault && !IrsFatSakla())
                        kalsin = core::ShowVorelkMesaj(core::MesajGetir(IrsaliyelerSilinsinMi),
                                                       core::MessageKind::Question) != core::AnswerYes;
                    IrsaliyeleriGeriAl(DN, kalsin, true);
                }
            }
        }
    } catch (...) {
        rollback();
        throw;
    }

    // From here on a failure rolls back and answers false.
    bool done = false;
    try {
        // Logs the database error and throws it on, so that the handler at the end of the block
        // rolls back.
        const auto run = [&](const QString& sql) {
            try {
                q.Execute(sql);
            } catch (const platform::Exception&) {
                if (FHata)
                    FHata->EkleOK(false, &q, {}, {});
                throw;
            }
        };
        // Like run, but with a text for each outcome. A delete that matches no rows also counts as
        // success, so these steps do not prove that a row was there.
        const auto runPair = [&](const QString& sql, Message ok, Message nok) {
            try {
                q.Execute(sql);
            } catch (const platform::Exception& error) {
                if (FHata)
                    FHata->Ekle(false, 0, 0, THataTip::htIkaz, error.Message() + CrLf + core::MesajGetir(nok));
                throw;
            }
            if (FHata)
                FHata->EkleOK(true, core::MesajGetir(ok), {});
        };

        // A depot transfer or a transfer waybill is stored twice, once for each side, so the other
        // side has to go with it.
        const bool karsi = Depo(kind) || Flagler.Has(TFlag::fgTransIrs);
        TUstBilgiler counterpart;
        if (karsi) {
            counterpart = KarsiUst();
            // Other kinds that Depo accepts skip the header step here, but their counterpart lines
            // are still deleted further down.
            if (kind == TAltFat::afDepo || Flagler.Has(TFlag::fgTransIrs)) {
                if (!pair(UstBilgileriSil(false, &counterpart), KarsiUstSilindi, KarsiUstSilinemedi))
                    platform::Abort();
            }
        }
        // The waybills of the invoice stay and only lose its number from S_Yedek1, which frees
        // them from the deleted invoice.
        if (kind == TAltFat::afSFat && Evet(Prm.c_yedek8))
            run(core::Sql("Update FatuIrs Set S_Yedek1 = {empty} Where FtIrSip = {waybill} And Cari_Kodu = {customer} "
                          "And S_Yedek1 = {number} And Sube_kodu = {branch}{marker}",
                          {{"empty", Metin({})},
                           {"waybill", Kod(TAltFat::afSIrs)},
                           {"customer", Metin(customer)},
                           {"number", Metin(number)},
                           {"branch", branch},
                           {"marker", data::WorkPlaceMarker()}}));
        if (kind == TAltFat::afASip) {
            // One character per sales order, however many lines of the order this purchase order carries.
            KalemleriYukle(*this);
            // The set keeps each order number once. The update below shortens the text every time
            // it runs, so a second run for the same order would remove one character too many.
            std::set<QString> orders;
            for (const TGnlKalem* line : FGnlKalemler->KlmList())
                if (!line->STra_SIPNUM.isEmpty())
                    orders.insert(line->STra_SIPNUM);
            // Character 17 of EKALAN is cut out: characters 1 to 16 are joined to the 16 that
            // start at 18. A text of 33 characters ends up with 32.
            for (const QString& order : orders)
                run(core::Sql("Update Sipatra SET EKALAN = {head} {concat} {tail} Where FISNO = {order} "
                              "And Sube_Kodu = {branch} And STHAR_FTIRSIP = {kind}",
                              {{"head", core::DBSubString(QStringLiteral("EKALAN"), 1, 16)},
                               {"concat", core::DBConcatOp()},
                               {"tail", core::DBSubString(QStringLiteral("EKALAN"), 18, 16)},
                               {"order", Metin(order)},
                               {"branch", branch},
                               {"kind", Kod(TAltFat::afSSip)}}));
        }
        // The e-invoice row itself stays. Only its link to this purchase waybill is cleared; the
        // row is stored under the invoice kind and marked in Yedek2 with the waybill kind.
        if (kind == TAltFat::afAIrs && Ust.Tipi == TFatTip::ftIhracat && Ust.Exporttype == TIhrIthTip::ftIhrKayit)
            run(core::Sql("Update TBLEFATURA SET fatirs_no = Null, Cari_Kodu = null, Yedek2 = null "
                          "Where Fatirs_no = {number} And cari_kodu = {customer} And FTIRSIP = {invoice} "
                          "And Yedek2 = {waybill}",
                          {{"number", Metin(number)},
                           {"customer", Metin(customer)},
                           {"invoice", Kod(TAltFat::afAFat)},
                           {"waybill", Kod(TAltFat::afAIrs)}}));
        // The rows in BKMSBISSTOKTRA are released, not deleted: the document number is cleared,
        // and state and movement go back to 0.
        if (kind == TAltFat::afAmbarC || kind == TAltFat::afAlTalep) {
            const core::TProfiledSection section(QStringLiteral("TGnlFat.FaturaSil.MakBakim"));
            try {
                q.Execute(core::Sql("UPDATE BKMSBISSTOKTRA SET BELGENO = {empty}, DURUMU = 0, HAREKET_ID = 0 "
                                    "WHERE BELGENO = {number}",
                                    {{"empty", Metin({})}, {"number", Metin(number)}}));
            } catch (const platform::Exception&) {
                if (FHata)
                    FHata->Ekle(false, 0, 0, THataTip::htBilgi, {});
                throw;
            }
        }
        {
            const core::TProfiledSection section(QStringLiteral("TGnlFat.FaturaSil.StokHareketKayitlari"));
            // The details are found by the key of each line, so they must be removed before the
            // lines; once those are deleted, the keys could no longer be read.
            if (kind == TAltFat::afAProforma) {
                KalemleriYukle(*this);
                for (const TGnlKalem* line : FGnlKalemler->KlmList())
                    run(core::Sql("DELETE FROM KALEMDETAY WHERE REFINCKEYNO = {key} AND TABLOTIPI = {table}",
                                  {{"key", QString::number(line->IncKeyNo)},
                                   {"table", QString::number(ProformaKalemDetayTipi)}}));
            }
            // Takes the header as a parameter, so the same condition serves this document and its
            // counterpart, each with its own kind, branch, number and customer.
            const auto lineDelete = [&](const TUstBilgiler& header) {
                const TAltFat k = header.FtIrSip;
                // A head-office invoice passes an empty branch instead of the header's own.
                const QString lineBranch = MerkezFaturasiMi() ? QString() : QString::number(header.Sube);
                // An order marked 'S' in Yedek passes no sub-code; every other document passes its
                // Yedek value.
                const QChar altKod = Siparis(k) && header.Yedek == u'S' ? QChar() : header.Yedek;
                return core::Sql(
                    "Delete From {lines} {condition}",
                    {{"lines", QLatin1String(AltFatInfo(k).LineTable)},
                     {"condition",
                      StokSabitSQL(QStringLiteral("*"), k, QChar(),
                                   TStokSabitSecenek{.SadeceWhere = true, .SubeAtla = header.SipIrsFatFlag == u'P'},
                                   lineBranch, header.FatIrs_No, header.Cari.Kod, altKod)}});
            };
            runPair(lineDelete(Ust), HareketSilindi, HareketSilinemedi);
            if (karsi)
                runPair(lineDelete(counterpart), KarsiHareketSilindi, KarsiHareketSilinemedi);
            {
                const core::TProfiledSection exports(QStringLiteral("TGnlFat.FaturaSil.IhracatEfaturaBilgiSil"));
                EIhracatDosyaSil();
                EIrsEkSil();
            }
            // The rows stay and only their flag returns to 'H'. They are matched by the waybill
            // number alone.
            if (IrsaliyeTuru(kind))
                run(core::Sql("Update TARTIMBLG Set IRSALIYE_KESILDI = 'H' Where IRSALIYE_NO = {number}",
                              {{"number", Metin(number)}}));
            // Compares ordinals, so it relies on the order in which TAltFat is declared. A kind
            // inserted before afAlTeklif would fall under this rule too.
            if (static_cast<int>(kind) <= static_cast<int>(TAltFat::afAlTeklif) && Evet(Prm.c_yedek3))
                runPair(core::Sql("Delete From SSATIRAC Where BGTip = {kind} And FatNo = {number} "
                                  "And CKod = {customer} {branch}{marker}",
                                  {{"kind", Kod(kind)},
                                   {"number", Metin(number)},
                                   {"customer", Metin(customer)},
                                   {"branch", branchClause},
                                   {"marker", data::WorkPlaceMarker()}}),
                        SatirSilindi, SatirSilinemedi);
        }
        // Built once and used in two places: here for invoices and waybills, and below for
        // everything but offers. Where both apply, the second run finds no rows and still
        // succeeds.
        const QString dueDelete = core::Sql(
            "Delete From FatuVade Where Fkod = {kind} And FatIrsNo = {number} "
            "And CKod = {customer} {branch}",
            {{"kind", Kod(kind)}, {"number", Metin(number)}, {"customer", Metin(customer)}, {"branch", branchClause}});
        if (FaturaIrsaliye(kind))
            runPair(dueDelete, SatirSilindi, SatirSilinemedi);
        // The price difference rows are stored under the purchase invoice kind, so the delete
        // names that kind and not the document's own.
        if (FiyatFarkiVar(true))
            runPair(
                core::Sql("Delete From FiyFarkMas Where ftirsip = {kind} And FARKFATNO = {number} "
                          "And Cari_Kodu = {customer}",
                          {{"kind", Kod(TAltFat::afAFat)}, {"number", Metin(number)}, {"customer", Metin(customer)}}),
                FiyatFarkiSilindi, FiyatFarkiSilinemedi);

        // Offers skip this whole section, from the customer and cash postings to the collections
        // and currency rows.
        if (!Teklif(kind)) {
            const core::TProfiledSection section(QStringLiteral("TGnlFat.FaturaSil.CariVeKasaKayitlari"));
            QString module;
            ModulNoYaz(module, FaturaModulu);
            const bool siparisIslem = SiparisIslem();
            const QString kindCode(AltFatKodu(kind));
            // When siparisIslem is set both keys carry the "S", and they differ only in their last
            // part: key1 ends in the document's customer, key2 in the order's own account,
            // Ust.Siparis.ChKod.
            const QString key1 =
                (module + (siparisIslem ? QStringLiteral("S") : QString()) + kindCode + number + customer)
                    .left(EntegrefkeyLength);
            const QString key2 =
                (module + QStringLiteral("S") + kindCode + number + Ust.Siparis.ChKod).left(EntegrefkeyLength);
            // Type, cash code and total are taken from EskiUst, so a change made in Ust since then
            // does not alter what is taken back.
            const TUstBilgiler& old = EskiUst;
            const TAltFat oldKind = old.FtIrSip;
            bool kasa = true;
            // Decides whether the document has a customer posting to remove: open, return and
            // export invoices, closed invoices that are also written to the customer, waybills and
            // depot documents where the settings post them, and orders marked 'S'. fgIrsdenFata
            // switches off the waybill and depot cases that depend on IRS_CARI and
            // DEP_TRANS_CARIYE.
            const bool cari = ((old.Tipi == TFatTip::ftAcik || old.Tipi == TFatTip::ftIade ||
                                old.Tipi == TFatTip::ftZIade || old.Tipi == TFatTip::ftIhracat) &&
                               FaturaMi()) ||
                              KapaliFaturaCariyeYaz() ||
                              (IrsaliyeTuru(kind) && Evet(Prm.IRS_CARI) && !Flagler.Has(TFlag::fgIrsdenFata) &&
                               IrsIhrCariIsle(old.Tipi, oldKind)) ||
                              (Siparis(kind) && old.Yedek == u'S') || OzelNakliyeIrsaliyesiMi(Prm, kind) ||
                              (DepoAmbarBelgesiMi() && Evet(Prm.DEP_TRANS_CARIYE) && !Flagler.Has(TFlag::fgIrsdenFata));
            if (cari) {
                // An open invoice gets kasa false and leaves the cash alone. A closed invoice that
                // is also written to the customer gets true, and one without a customer posting
                // never comes here and keeps true.
                kasa = KapaliFaturaCariyeYaz();
                // The optional lives until the end of this block, so both customer calls below run
                // under the switched name and the cash posting after it runs under the old one
                // again.
                std::optional<DatabaseNameSwitch> deneme;
                if (Ust.Kod2 == u'X' && KopruYokMu())
                    deneme.emplace(session, QStringLiteral("DENEME"));
                // A call object held by the document is used when there is one; the local one
                // serves only this block.
                data::TZQKCall own;
                data::TZQKCall& call = FZQKCall ? *FZQKCall : own;
                const QString party =
                    OzelNakliyeIrsaliyesiMi(Prm, kind) && !Ust.TesCari.Kod.isEmpty() ? Ust.TesCari.Kod : customer;
                if (!pair(CaharZQKHazirla(call, key1, party), CariSilindi, CariSilinemedi))
                    platform::Abort();
                // An order operation has a second customer posting under key2, and failing to
                // remove it undoes the cancellation as well.
                if (siparisIslem && !pair(CaharZQKHazirla(call, key2, customer), CariSilindi, CariSilinemedi))
                    platform::Abort();
            }
            // The cash is not deleted but posted again with the opposite sign: a total of 1000 is
            // entered as -1000. The posting stands last in the condition, so it runs only when all
            // the tests before it hold.
            if (FaturaMi() && !Flagler.Has(TFlag::fgKasayaIsleme) &&
                (old.Tipi == TFatTip::ftKapali || old.Tipi == TFatTip::ftMuhtelIf) && kasa &&
                !pair(KasayaIsle(old.KasaKodu, AltFatKodu(oldKind), -old.GenelToplam, old.FatIrs_No), KasaGeriAlindi,
                      KasaGeriAlinamadi))
                platform::Abort();
            runPair(dueDelete, SatirSilindi, SatirSilinemedi);
            // The due dates of the order's own account are stored under that account's code, so
            // the delete above does not reach them.
            if (siparisIslem)
                run(core::Sql("Delete From FatuVade Where Fkod = {kind} And FatIrsNo = {number} "
                              "And CKod = {customer} And sube_kodu = {branch}",
                              {{"kind", Kod(kind)},
                               {"number", Metin(number)},
                               {"customer", Metin(Ust.Siparis.ChKod)},
                               {"branch", branch}}));

            // InTransaction tells the provider that it is working inside a transaction that is
            // already open.
            ledger::ProviderFlags flags;
            flags.InTransaction = true;
            flags.ExactSearchForEnRefKey = true;
            flags.FromTable = true;
            flags.WithLog = false;
            const std::unique_ptr<ledger::TBaseARProvider> provider =
                ledger::TBazkitProviderFactory::createARProvider(flags);
            // Without a provider the accounting side cannot be taken back, so the whole
            // cancellation fails instead of leaving it behind.
            if (!provider)
                throw platform::Exception(QStringLiteral("No accounting-integration provider is available"));
            provider->CanDoPrint = false;
            provider->GetWithoutGuid = kind == TAltFat::afDepo;
            const bool entegre = gv && Evet(gv->Mh_Hes_Ent());
            // This has to come before OldRecFound is asked below. It looks under key2 for an order
            // operation and under key1 otherwise.
            if (entegre)
                provider->ProcessOldRecord(siparisIslem ? key2 : key1);
            const QString sessionBranch = QString::number(gv ? gv->Vorelk_Sube() : FSube_Kodu);
            // Writes a log entry made of the kind, the number, the customer code and a closing
            // word that differs for orders. The entry is written even without FHata.
            const auto logLine = [&](const QString& key, const QString& party) {
                erp::Enteg_rec line;
                line.Kull_Id = static_cast<std::int16_t>(session ? session->Vorelk_User() : 0);
                line.EntegrefKey = key;
                const QString text = QStringLiteral("T:") + kindCode + number + QStringLiteral(" CK:") + party +
                                     (siparisIslem ? QStringLiteral(" SİP.SİLİNDİ") : QStringLiteral(" FT.SİLİNDİ"));
                provider->AddToAccList(line);
                provider->ProcessLogRecord(sessionBranch, text);
                if (!FHata)
                    return;
                // An error of the provider is only logged as a warning here; it does not stop the
                // cancellation.
                if (!provider->LastError().isEmpty())
                    FHata->Ekle(false, 0, 0, THataTip::htIkaz, provider->LastError());
                else
                    FHata->Ekle(false, 0, 0, THataTip::htBilgi, text + CrLf + core::MesajGetir(MuhasebeIslendi));
            };
            // Without an old accounting record a log line takes its place, but only where the
            // settings say that such documents are integrated.
            if (!provider->OldRecFound()) {
                if (siparisIslem && entegre)
                    logLine(key2, Ust.Siparis.ChKod);
                const erp::TFatura_entegre* ent = gv ? &gv->Ent_F() : nullptr;
                // 'G' marks an incoming kind, which follows the purchase setting; every other kind
                // follows the sales setting.
                const bool incoming = AltFatInfo(kind).GC == 'G';
                const bool faturaEnt =
                    ent && ((incoming && Evet(ent->alis_fatura_ent())) || (!incoming && Evet(ent->satis_fatura_ent())));
                const bool depoEnt = ent && Evet(ent->depo_trans_ent());
                if ((faturaEnt && FaturaMi()) || (Ambar(kind) && Ust.CikisYeri == u'M' && depoEnt) ||
                    (Depo(kind) && depoEnt))
                    logLine(key1, customer);
            }
            // An order operation needs integration to be on. Of the other documents all but plain
            // orders are processed, whatever that setting says.
            if ((siparisIslem && entegre) || (!siparisIslem && !Siparis(kind)))
                provider->ProcessNewRecord(sessionBranch);

            QString error;
            // A refusal arrives as false with a text. It is turned into an exception so that
            // everything deleted so far is rolled back.
            if (!KrediKayitlariIptal(error, true)) {
                if (FHata)
                    FHata->Ekle(false, 0, 0, THataTip::htIkaz, error);
                throw platform::Exception(error);
            }
            const bool ihracat = Ust.Tipi == TFatTip::ftIhracat || Ust.Tipi == TFatTip::ftYurtDisi;
            // A kind named in neither branch, such as a sales invoice, has no export rows removed
            // here.
            if (ihracat) {
                try {
                    if (kind == TAltFat::afSSip || kind == TAltFat::afSatTeklif)
                        IhracatDosyaSil(number, customer, kindCode, true);
                    else if (KindIn(kind,
                                    {TAltFat::afAFat, TAltFat::afAIrs, TAltFat::afAProforma, TAltFat::afAKProforma}))
                        IhracatDosyaSil(number, customer, kindCode, false);
                } catch (const platform::Exception& e) {
                    if (FHata)
                        FHata->Ekle(false, 0, 0, THataTip::htIkaz, e.Message());
                    throw;
                }
            }
            if (erp::FatuIrsDovInfoVarMi() && ihracat) {
                try {
                    q.Execute(
                        core::Sql("Delete From FATUIRSDOVINFO Where FTIRSIP = {kind} And FATIRS_NO = {number} "
                                  "And CARI_KODU = {customer}",
                                  {{"kind", Kod(kind)}, {"number", Metin(number)}, {"customer", Metin(customer)}}));
                } catch (const platform::Exception& e) {
                    if (FHata)
                        FHata->Ekle(false, 0, 0, THataTip::htIkaz, e.Message());
                    throw;
                }
                if (FHata)
                    FHata->Ekle(false, 0, 0, THataTip::htBilgi, QStringLiteral("Döviz Bilgileri Siliniyor "));
            }
            // Uses the same query as the steps before it, so the reservations are removed on the
            // same connection.
            if (kind == TAltFat::afLokalDepo && (Evet(Prm.URET_RECETE) || Evet(Prm.DEP_SIPNO)))
                mrp::IsEmriRezerveStokSil(number, 0, &q);
        }
        // Set as the very last step, so an exception anywhere above leaves it false.
        done = true;
    } catch (const std::exception&) {
        rollback();
    }
    if (!done)
        return false;

    // The workflow condition of the approval goes only after every deletion has succeeded.
    if (session && session->WorkPlaceVarMi() && Ust.OnayNum > 0)
        messaging::TWorkFlowTra::DeleteCondition(Ust.OnayNum, {});
    // The last used number is worked out again after the invoice is gone and stored under its
    // first three characters: a number that starts with "ABC2024" is kept under "ABC".
    if (EFaturaCarisi() && kind == TAltFat::afSFat && EFaturaVar && SonNumaraKullan()) {
        const QString last = SonNumaraKontrol(number);
        EFatuNoKaydet(q, last.left(3), TAltFat::afSFat, last);
    }
    // With Transaction false the work stays open, and the caller has to commit it.
    if (Transaction)
        data::CommitTransac(connection);
    // Sent after the commit, so no notice goes out for a cancellation that was rolled back here.
    // When the caller owns the transaction, the notice goes out before the caller's commit.
    if (!Flagler.Has(TFlag::fgIgnoreEPosta))
        BelgeBildirimGonder(*this, nullptr, messaging::TIcIslemTipi::icitFaturaIptal);
    return true;
}

} // namespace documents
