// The waybills merged into an invoice when the invoice is cancelled: kept or partial waybills come back as
// standalone waybills with their lines, quantities, papers, due rows, notes, serials and customer postings, or go
// with everything that hangs on them.
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "core/field_types.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "data/query_text.h"
#include "data/stored_procedure.h"
#include "documents/lines/customer_read.h"
#include "documents/lines/document_kinds.h"
#include "documents/lines/export_rows.h"
#include "documents/lines/information_form.h"
#include "documents/lines/invoice_helpers.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/lines.h"
#include "erp/erp_session.h"
#include "platform/exceptions.h"

namespace documents {

namespace {

using core::Message;
using core::Module;

constexpr Message BaglantiGuncellendi{Module::Fatura, 1478};
constexpr Message HareketSilindi{Module::Fatura, 1485};
constexpr Message HareketSilinemedi{Module::Fatura, 1486};
constexpr Message SatirSilindi{Module::Fatura, 1489};
constexpr Message SatirSilinemedi{Module::Fatura, 1490};
constexpr Message IrsaliyeCariSilindi{Module::Fatura, 1549};
constexpr Message IrsaliyeCariSilinemedi{Module::Fatura, 1550};
constexpr Message IrsaliyeCariyeIslendi{Module::Fatura, 1553};
constexpr Message IrsaliyeCariyeIslenemedi{Module::Fatura, 1554};
constexpr Message IrsaliyeUstSilindi{Module::Fatura, 3201};

// Written by ModulNoYaz as the leading part of the customer posting key.
constexpr int FaturaModulu = 1;
// Key cuts to this length both when posting and when removing, so the two always meet on the same
// string.
constexpr int EntegrefkeyLength = 50;
// Puts the database error and the program's own message on separate lines in one form entry.
const QString CrLf = QStringLiteral("\r\n");

bool Evet(QChar value)
{
    return value == u'E';
}
QString Kod(TAltFat kind)
{
    return core::Trnk(QString(AltFatKodu(kind)));
}
QString Harf(QChar c)
{
    return core::Trnk(QString(c));
}
// Papers of orders, offers and all other documents are kept apart by this number, so a statement
// on Evrak needs it beside the key. Waybills and invoices fall under 11.
int EvrakTabloTipi(TAltFat kind)
{
    if (Siparis(kind))
        return 12;
    return Teklif(kind) ? 13 : 11;
}

// The session user switched to the waybill's creator while its header is written.
class UserSwitch {
public:
    // An empty name or a missing session leaves everything as it is, and the destructor then has
    // nothing to restore.
    UserSwitch(const QString& user) : session_(core::CurrentSession())
    {
        if (!session_ || user.isEmpty())
            return;
        saved_ = session_->Vorelk_User_Name();
        switched_ = true;
        session_->SetVorelk_User_Name(user);
    }
    // Puts the name back at the end of the block, also when the save inside it throws.
    ~UserSwitch()
    {
        if (switched_)
            session_->SetVorelk_User_Name(saved_);
    }
    UserSwitch(const UserSwitch&) = delete;
    UserSwitch& operator=(const UserSwitch&) = delete;

private:
    core::TBasisClass* session_;
    QString saved_;
    bool switched_ = false;
};

// One undo run: the invoice being cancelled, the kinds involved and the second document for the waybills.
class Undo {
public:
    // Picks the two kinds that the whole run works with. A GC of C restores to afSIrs, anything
    // else to afAIrs. The merged kind depends on both flags: partial sales gives afSPSIrs, kept
    // sales afSSIrs, and purchases the matching afSPAIrs and afSAIrs. The object holds references
    // into the invoice, so it must not outlive it.
    Undo(TGnlFat& fat, bool parcali)
        : fat(fat), form(fat.HataForm()), ust(fat.Ust), satis(fat.Satismi()),
          restored(AltFatInfo(fat.Ust.FtIrSip).GC == 'C' ? TAltFat::afSIrs : TAltFat::afAIrs),
          merged(parcali ? (satis ? TAltFat::afSPSIrs : TAltFat::afSPAIrs)
                         : (satis ? TAltFat::afSSIrs : TAltFat::afSAIrs)),
          branch(fat.SubeKosulu(true)), waybill(fat.HataForm(), SessionBranch(), nullptr, false, restored, fat.Prm)
    {
        const erp::TG_VClass* gv = erp::CurrentGV();
        // Stays false when there is no current GV object, and the serial steps are then left out.
        seri = gv && Evet(gv->Seri_Takibi());
    }

    void KeepKept();
    void KeepPartial(TFaturaDocNumber* DN);
    void DeleteKept();
    void DeletePartial();

private:
    // Static because the constructor calls it while the members are still being built. Without a
    // GV object the branch is 0.
    static int SessionBranch()
    {
        const erp::TG_VClass* gv = erp::CurrentGV();
        return gv ? gv->Vorelk_Sube() : 0;
    }
    // The kept waybills of the invoice.
    QString Inner() const
    {
        // Returns the text of a subquery, not its result. Each statement that contains it searches
        // the headers anew, so these must keep their merged kind and S_Yedek1 until the last such
        // statement has run.
        return core::Sql("Select FatIrs_No From FatuIrs Where FTirsip = {merged} And Cari_Kodu = {customer} "
                         "And S_Yedek1 = {invoice} {branch}",
                         {{"merged", Kod(merged)},
                          {"customer", core::Trnk(ust.Cari.Kod)},
                          {"invoice", core::Trnk(ust.FatIrs_No)},
                          {"branch", branch}});
    }
    void Run(const QString& sql)
    {
        try {
            q.Execute(sql);
        } catch (const platform::Exception&) {
            // The form reads the error out of q, so this comes before the exception goes on to the
            // caller.
            if (form)
                form->EkleOK(false, &q, {}, {});
            throw;
        }
    }
    // Unlike Run, this writes the database error together with the given failure text, and reports
    // success after the statement. The exception still goes on, so the success message can't
    // follow a failure.
    void RunPair(const QString& sql, Message ok, Message nok)
    {
        try {
            q.Execute(sql);
        } catch (const platform::Exception& error) {
            if (form)
                form->Ekle(false, 0, 0, THataTip::htIkaz, error.Message() + CrLf + core::MesajGetir(nok));
            throw;
        }
        Info(ok);
    }
    void Info(Message message) const
    {
        if (form)
            form->EkleOK(true, core::MesajGetir(message), {});
    }
    // Takes the first column of every row and closes q2 before returning. The loops over the
    // result use q2 again for their own lookups, which an open cursor would not allow.
    QStringList Numbers(const QString& sql)
    {
        QStringList numbers;
        q2.RecSQL(data::SQLWithNoLock(sql));
        for (; !q2.Eof(); q2.Next())
            numbers << q2.Fields(0).AsString();
        q2.Close();
        return numbers;
    }
    bool Found(const QString& sql)
    {
        q2.RecSQL(data::SQLWithNoLock(sql));
        const bool found = !q2.Eof();
        q2.Close();
        return found;
    }
    // The movement type that the lines get back, worked out for the restored kind from the
    // invoice's type and AmbHarTur.
    QChar Restore() const { return HareketTuruGetir(restored, ust.Tipi, ust.AmbHarTur); }
    // Guards against null, which would match neither = -1 nor <> -1 and would turn the restored
    // quantity into 0.
    QString L9() const { return core::DBIsNullExpr(QStringLiteral("L_Yedek9"), core::TFieldType::ftInteger); }
    // The movement lines' parked quantities back where they belong: a parcel line's into its second quantity
    // and parcel free goods, every other line's into its quantity and free goods.
    QString LineRestore(const QString& where) const
    {
        // The caller hands in the complete condition, including the word Where; an empty text
        // would change every row of Sthar. With 10 and 2 parked, a normal line gets 10 and 2 in
        // its usual columns. The update overwrites kind and Irsaliye_No, so anything that finds
        // lines by them has to run earlier.
        return core::Sql(R"(Update Sthar Set
    Sthar_Gcmik2 = (Case When {l9} = -1 Then F_Yedek3 Else Sthar_Gcmik2 End),
    KKMAlF = (Case When {l9} = -1 Then F_Yedek4 Else KKMAlF End),
    Sthar_MalFisk = (Case When {l9} <> -1 Then F_Yedek4 Else 0 End),
    Sthar_Gcmik = (Case When {l9} <> -1 Then F_Yedek3 Else 0 End),
    Sthar_Htur = (Case When C_Yedek6 = 'M' Then 'E' Else {htur} End),
    F_yedek3 = 0, F_yedek4 = 0, Irsaliye_No = FisNo,
    Sthar_Ftirsip = {waybill}
{where})",
                         {{"l9", L9()},
                          {"htur", Harf(Restore())},
                          {"waybill", Kod(satis ? TAltFat::afSIrs : TAltFat::afAIrs)},
                          {"where", where}});
    }
    // The invoice's serial rows of waybill Number's lines handed back to it.
    void Serials(const QString& dateSet, QChar belgeTip, const QString& number, QChar invoiceType)
    {
        // Yedek4 holds the key of the waybill line that a serial row came from. Both kinds are
        // searched because KeepKept calls this after its lines were restored and KeepPartial
        // before. The date text must be empty or end in a comma, as it stands directly before the
        // next assignment.
        Run(core::Sql(R"(Update SeriTra Set {date} BelgeTip = {type}, BelgeNo = {number}, HarAcik = {customer},
    Stra_Inc = Yedek4, Yedek4 = 0
Where 1=1 {branch} And BelgeTip = {invoiceType} And BelgeNo = {invoice} And HarAcik = {customer}
    And Kayit_Tipi = 'A' And GcKod = {gc}
    And Yedek4 In (Select IncKeyNo From Sthar Where FisNo = {number} And Sthar_Aciklama = {customer}
                   And Sthar_Ftirsip In ({merged}, {restoredLine})))",
                      {{"date", dateSet},
                       {"type", Harf(belgeTip)},
                       {"number", core::Trnk(number)},
                       {"customer", core::Trnk(ust.Cari.Kod)},
                       {"branch", branch},
                       {"invoiceType", Harf(invoiceType)},
                       {"invoice", core::Trnk(ust.FatIrs_No)},
                       {"gc", Harf(QChar::fromLatin1(AltFatInfo(ust.FtIrSip).GC))},
                       {"merged", Kod(merged)},
                       {"restoredLine", Kod(satis ? TAltFat::afSIrs : TAltFat::afAIrs)}}));
        Info(BaglantiGuncellendi);
    }
    QChar InvoiceType() const { return HareketTuruGetir(ust.FtIrSip, ust.Tipi, ust.AmbHarTur); }
    // Module, kind code, number and customer in this order, cut to the fixed length. Posting and
    // removal must build it the same way, or the old rows would not be found.
    QString Key(TAltFat kind, const QString& number, const QString& customer) const
    {
        QString module;
        ModulNoYaz(module, FaturaModulu);
        return (module + AltFatKodu(kind) + number + customer).left(EntegrefkeyLength);
    }
    // The waybill in the second document posted to its customer again.
    void PostCustomer()
    {
        TGnlFat& w = waybill;
        // The loaded header may still carry the merged kind. The posting is booked under the
        // restored kind in that case, which is also the key that RemoveCustomer looks for.
        const QString key = Key(w.Ust.FtIrSip == merged ? restored : w.Ust.FtIrSip, w.Ust.FatIrs_No, w.Ust.Cari.Kod);
        // Lines are backed up and totals built before posting, so the caller must have loaded the
        // lines. This happens even when the setting below turns posting off.
        w.Kalemler()->KalemBackUp();
        w.ToplamOlustur(false, false);
        if (!(Evet(w.Prm.IRS_CARI) && IrsIhrCariIsle(w.Ust.Tipi, w.Ust.FtIrSip)))
            return;
        const bool ok = w.CariyeIsle(key, {}, w.Ust, {}, true, false, false);
        if (form)
            form->EkleOK(ok, core::MesajGetir(IrsaliyeCariyeIslendi), core::MesajGetir(IrsaliyeCariyeIslenemedi));
        // The failure is in the form by now; the exception stops the whole undo.
        if (!ok)
            platform::Abort();
    }
    // The customer rows of a waybill about to go.
    void RemoveCustomer(TAltFat loadKind, const QString& number)
    {
        // Without customer posting for waybills there are no rows to remove, and the waybill isn't
        // loaded either.
        if (!(Evet(fat.Prm.IRS_CARI) && IrsIhrCariIsle(ust.Tipi, ust.FtIrSip)))
            return;
        waybill.BulVeGetir(loadKind, number, false, false, false, ust.Cari.Kod);
        data::TZQKCall own;
        // Uses the call object of the loaded document if it has one, and otherwise a local one
        // that lives only for this step.
        data::TZQKCall& call = waybill.ZQKCall() ? *waybill.ZQKCall() : own;
        // The key is built with the restored kind, whatever kind the header was loaded with,
        // because PostCustomer books a merged waybill under that key.
        const bool ok = CaharZQKHazirla(call, Key(restored, number, ust.Cari.Kod), ust.Cari.Kod);
        if (form)
            form->EkleOK(ok, core::MesajGetir(IrsaliyeCariSilindi), core::MesajGetir(IrsaliyeCariSilinemedi));
        if (!ok)
            platform::Abort();
    }
    // The papers of a waybill filed under Kind.
    QString Papers(TAltFat kind, const QString& number) const
    {
        // The form in which Evrak.Kod stores its reference, for example 3000123C01 for kind 3,
        // number 000123 and customer C01. The text is not quoted yet; callers pass it through
        // Trnk.
        return QString(AltFatKodu(kind)) + number + ust.Cari.Kod;
    }

    // Members are initialised in the order they are declared here. The merged kind uses satis and
    // the second document uses restored, so those two have to stay above them.
    TGnlFat& fat;
    THataForm* form;
    // Refers to the invoice's live header, not to a copy.
    const TUstBilgiler& ust;
    bool satis;
    // The kind the waybills go back to.
    TAltFat restored;
    // The kind they have while they belong to the invoice; nearly every statement here selects by
    // it.
    TAltFat merged;
    // A piece of SQL that brings its own leading And, so it can follow any condition directly.
    // This is why Serials starts with 1=1.
    QString branch;
    bool seri = false;
    // Reused for one waybill after another; PostCustomer works on whichever was loaded last.
    TGnlFat waybill;
    // Changes run on q and lookups on q2, so a check between two statements doesn't disturb the
    // writing query.
    data::TXQuery q, q2;
};

// Restores lines, notes, due rows, papers, serials and postings first and the headers last,
// because all of these steps find their waybills through headers that still point to the invoice.
void Undo::KeepKept()
{
    const QString inner = Inner();
    const QString customer = core::Trnk(ust.Cari.Kod);
    Run(LineRestore(
        core::Sql("Where Sthar_Ftirsip = {merged} And Sthar_Aciklama = {customer} {branch} "
                  "And Fisno In ({inner})",
                  {{"merged", Kod(merged)}, {"customer", customer}, {"branch", branch}, {"inner", inner}})));
    const std::initializer_list<std::pair<const char*, QString>> keys{{"restored", Kod(restored)},
                                                                      {"merged", Kod(merged)},
                                                                      {"customer", customer},
                                                                      {"branch", branch},
                                                                      {"inner", inner}};
    if (fat.EkAciklamalar())
        Run(core::Sql("Update FatuEK Set FKod = {restored} Where FKod = {merged} And CKod = {customer} {branch} "
                      "And Fatirsno In ({inner})",
                      keys));
    Run(core::Sql("Update FatuVade Set FKod = {restored} Where FKod = {merged} And CKod = {customer} {branch} "
                  "And Fatirsno In ({inner})",
                  keys));
    // Replaces only the first character of the key, which works because a kind code is a single
    // character. With restored code 3, the part from position 2 on, such as 000123C01, becomes
    // 3000123C01.
    Run(core::Sql("Update Evrak Set Kod = {restored} {concat} {rest} Where Kod In (Select {merged} {concat} FatIrs_No "
                  "{concat} {customer} From FatuIrs Where FTirsip = {merged} And Cari_Kodu = {customer} "
                  "And S_Yedek1 = {invoice} {branch}) And TABLOTIPI = {table}",
                  {{"restored", Kod(restored)},
                   {"concat", core::DBConcatOp()},
                   {"rest", core::DBSubString(QStringLiteral("Kod"), 2, 100)},
                   {"merged", Kod(merged)},
                   {"customer", customer},
                   {"invoice", core::Trnk(ust.FatIrs_No)},
                   {"branch", branch},
                   {"table", QString::number(EvrakTabloTipi(ust.FtIrSip))}}));
    if (Evet(fat.Prm.c_yedek3))
        Run(core::Sql("Update SSatirAc Set BgTip = {restored} Where BGTip = {merged} And CKod = {customer} {branch} "
                      "And FatNo In ({inner})",
                      keys));
    // The waybills are walked one by one only if postings or serials need it; everything else is
    // done with statements for the whole set.
    if (Evet(fat.Prm.IRS_CARI) || seri) {
        q2.RecSQL(data::SQLWithNoLock(
            core::Sql("Select FatIrs_No, Tarih From FatuIrs Where S_Yedek1 = {invoice} "
                      "And Cari_Kodu = {customer} And FtIrSip = {merged}",
                      {{"invoice", core::Trnk(ust.FatIrs_No)}, {"customer", customer}, {"merged", Kod(merged)}})));
        // Rows are copied out and q2 is closed before the loop starts, so the steps inside it
        // don't depend on an open cursor.
        std::vector<std::pair<QString, platform::TDateTime>> rows;
        for (; !q2.Eof(); q2.Next())
            rows.emplace_back(q2.Fields(0).AsString(), q2.Fields(1).AsDateTime());
        q2.Close();
        for (const auto& [number, date] : rows) {
            // The serial rows get the waybill's own date back with the new reference. The lines
            // already have the restored kind by now, which the search in Serials allows for.
            if (seri)
                Serials(QStringLiteral("Tarih = ") + core::Trnk(core::DBDateStr(date)) + QLatin1Char(','), u'H', number,
                        InvoiceType());
            if (waybill.BulVeGetir(restored, number, false, false, false, ust.Cari.Kod)) {
                waybill.KalemleriGetir(false);
                PostCustomer();
            }
        }
    }
    // From here on the headers change, so no statement that relies on Inner may come after this
    // loop.
    for (const QString& number : Numbers(core::Sql("Select FatIrs_No From FatuIrs Where Ftirsip = {merged} "
                                                   "And Cari_Kodu = {customer} And S_Yedek1 = {invoice} {branch}",
                                                   {{"merged", Kod(merged)},
                                                    {"customer", customer},
                                                    {"invoice", core::Trnk(ust.FatIrs_No)},
                                                    {"branch", branch}}))) {
        const std::initializer_list<std::pair<const char*, QString>> one{{"restored", Kod(restored)},
                                                                         {"merged", Kod(merged)},
                                                                         {"customer", customer},
                                                                         {"number", core::Trnk(number)},
                                                                         {"invoice", core::Trnk(ust.FatIrs_No)},
                                                                         {"empty", core::Trnk({})},
                                                                         {"branch", branch}};
        // A header with the same number may already stand under the restored kind. Changing the
        // merged one as well would give two headers for one waybill, so it is deleted in that case
        // and converted otherwise.
        const bool standalone = Found(core::Sql("Select FatIrs_No From FatuIrs Where FTirSip = {restored} "
                                                "And fatirs_No = {number} And Cari_Kodu = {customer} {branch}",
                                                one));
        if (!standalone)
            Run(core::Sql("Update FatuIrs Set S_Yedek1 = {empty}, Ftirsip = {restored} Where Ftirsip = {merged} "
                          "And FatIrs_No = {number} And Cari_Kodu = {customer} And S_Yedek1 = {invoice} {branch}",
                          one));
        else
            Run(core::Sql("Delete FatuIrs Where Ftirsip = {merged} And Cari_Kodu = {customer} And FatIrs_No = {number} "
                          "And S_Yedek1 = {invoice} {branch}",
                          one));
    }
}

// Handles partial waybills, whose lines can be spread over several invoices. Headers and their
// attachments are settled per number, while the lines are restored last in one statement. DN is
// only passed on to the saving of a copied header.
void Undo::KeepPartial(TFaturaDocNumber* DN)
{
    const QString customer = core::Trnk(ust.Cari.Kod);
    const QString invoice = core::Trnk(ust.FatIrs_No);
    // The numbers come from the lines, since Irsaliye_No tells on each line which invoice it was
    // parked for. Distinct makes a waybill with several lines appear once.
    const QStringList numbers =
        Numbers(core::Sql("Select Distinct FisNo From Sthar Where Irsaliye_No = {invoice} "
                          "And Sthar_Ftirsip = {merged} And Sthar_Aciklama = {customer} {branch}",
                          {{"invoice", invoice}, {"merged", Kod(merged)}, {"customer", customer}, {"branch", branch}}));
    for (const QString& number : numbers) {
        const std::initializer_list<std::pair<const char*, QString>> one{
            {"restored", Kod(restored)}, {"merged", Kod(merged)},
            {"customer", customer},      {"number", core::Trnk(number)},
            {"invoice", invoice},        {"empty", core::Trnk({})},
            {"branch", branch},          {"table", QString::number(EvrakTabloTipi(ust.FtIrSip))}};
        const bool standalone = Found(core::Sql("Select Fatirs_No From FatuIrs Where FTirsip = {restored} "
                                                "And FatIrs_No = {number} And Cari_Kodu = {customer} {branch}",
                                                one));
        // The waybill still has a header of its own, so the returning lines simply join it and the
        // partial header is no longer needed for them.
        if (standalone) {
            // No date is passed here, so the serial rows keep the one they have.
            if (seri && IrsSeriBaglanti())
                Serials({}, u'H', number, InvoiceType());
            // The partial header and its notes, papers and due rows go only if this check finds no
            // other invoice using the same waybill.
            if (!fat.FarkliFaturaVarmi(q2, ust, number)) {
                Run(core::Sql("Delete From FatuIrs where FTirsip = {merged} And FatIrs_No = {number} "
                              "And Cari_Kodu = {customer} {branch}",
                              one));
                Run(core::Sql("Delete From FatuEk where Fkod = {merged} And FatIrsNo = {number} And CKod = {customer} "
                              "{branch}",
                              one));
                Run(core::Sql("Delete From Evrak where kod = {paper} AND TABLOTIPI = {table}",
                              {{"paper", core::Trnk(Papers(merged, number))},
                               {"table", QString::number(EvrakTabloTipi(ust.FtIrSip))}}));
                Run(core::Sql("Delete From FatuVade where Fkod = {merged} And FatIrsNo = {number} "
                              "And CKod = {customer} {branch}",
                              one));
            }
        } else {
            // Without a standalone header the partial one is the only source for restoring it, so
            // a failed load stops the undo.
            if (!waybill.BulVeGetir(merged, number, false, false, false, ust.Cari.Kod))
                platform::Abort();
            // PostCustomer needs the lines for its totals.
            waybill.KalemleriGetir(false);
            // Another invoice still needs the partial header, so the waybill gets a copy. If there
            // is none, the header is converted in place together with its attachments.
            if (fat.FarkliFaturaVarmi(q2, ust, number)) {
                q2.RecSQL(data::SQLWithNoLock(core::Sql("Select FatIrs_No, KAYITYAPANKUL From FatuIrs "
                                                        "Where FTirSip = {merged} And FatIrs_No = {number} "
                                                        "And Cari_Kodu = {customer} And sube_kodu = {sube}",
                                                        {{"merged", Kod(merged)},
                                                         {"number", core::Trnk(number)},
                                                         {"customer", customer},
                                                         {"sube", QString::number(fat.Sube_Kodu())}})));
                // A missing row gives an empty name, and the session user then stays as it is.
                const QString creator = q2.Eof() ? QString() : q2.Fields(1).AsString();
                q2.Close();
                // The changes are made on a copy; the invoice link is cleared because the new
                // header stands alone.
                TUstBilgiler header = waybill.Ust;
                header.FtIrSip = restored;
                header.S_Yedek1.clear();
                const UserSwitch user(creator);
                if (!waybill.UstBilgileriKaydet(false, &header, DN, false))
                    platform::Abort();
                // Brings the loaded document in line with the header just saved. The serial and
                // posting steps below read their kind from it.
                waybill.Ust.FtIrSip = restored;
            } else {
                Run(core::Sql("Update FatuIrs Set S_Yedek1 = {empty}, Ftirsip = {restored} Where Ftirsip = {merged} "
                              "And Cari_Kodu = {customer} And Fatirs_no = {number} {branch}",
                              one));
                if (fat.EkAciklamalar())
                    Run(core::Sql("Update FatuEK Set FKod = {restored} Where FKod = {merged} And CKod = {customer} "
                                  "{branch} And Fatirsno = {number}",
                                  one));
                // The papers are filed under the partial waybill's own key.
                Run(core::Sql("Update Evrak Set Kod = {new} Where Kod = {old} and TABLOTIPI = {table}",
                              {{"new", core::Trnk(Papers(restored, number))},
                               {"old", core::Trnk(Papers(merged, number))},
                               {"table", QString::number(EvrakTabloTipi(merged))}}));
                // Due rows follow the header to the new kind, and number and customer stay the
                // same.
                Run(core::Sql("Update FatuVade Set FKod = {restored} Where FKod = {merged} And CKod = {customer} "
                              "{branch} And Fatirsno = {number}",
                              one));
            }
            if (Evet(fat.Prm.IRS_CARI) || seri) {
                if (seri) {
                    // This is the restored kind after a copy but still the merged kind after a
                    // conversion, since that branch changes only the database.
                    const TAltFat loaded = waybill.Ust.FtIrSip;
                    // The serial rows are searched by the type the invoice gave them. When serials
                    // are not linked to waybills, that type is worked out without AmbHarTur.
                    const QChar invoiceType =
                        IrsSeriBaglanti() ? InvoiceType() : HareketTuruGetir(ust.FtIrSip, ust.Tipi, QChar());
                    Serials(QStringLiteral("Tarih = ") + core::Trnk(core::DBDateStr(waybill.Ust.Tarih)) +
                                QLatin1Char(','),
                            HareketTuruGetir(loaded, waybill.Ust.Tipi, waybill.Ust.AmbHarTur), number, invoiceType);
                }
                PostCustomer();
            }
        }
    }
    // Must run before the lines are restored: the subquery finds the waybills by merged kind and
    // invoice number, and LineRestore overwrites both.
    if (Evet(fat.Prm.c_yedek3))
        Run(core::Sql("Update SSatirAc Set BgTip = {waybill} Where BGTip = {merged} And CKod = {customer} {branch} "
                      "And Fatno In (Select DisTinct FisNo From StHar Where Sthar_FTirsip = {merged} "
                      "And Sthar_Aciklama = {customer} And Irsaliye_No = {invoice} {branch})",
                      {{"waybill", Kod(satis ? TAltFat::afSIrs : TAltFat::afAIrs)},
                       {"merged", Kod(merged)},
                       {"customer", customer},
                       {"invoice", invoice},
                       {"branch", branch}}));
    // The last step, since the number list, the serial search and the statement above all rely on
    // the lines as they were parked.
    Run(LineRestore(
        core::Sql("Where Sthar_Ftirsip = {merged} And Sthar_Aciklama = {customer} {branch} "
                  "And Irsaliye_No = {invoice}",
                  {{"merged", Kod(merged)}, {"customer", customer}, {"branch", branch}, {"invoice", invoice}})));
}

// Deletes everything that hangs on the kept waybills and the headers last, because most steps
// select through a subquery on those headers.
void Undo::DeleteKept()
{
    const QString inner = Inner();
    const QString customer = core::Trnk(ust.Cari.Kod);
    // The table names follow the invoice's kind, while the rows are picked by the merged kind.
    const std::initializer_list<std::pair<const char*, QString>> keys{
        {"lines", QLatin1String(AltFatInfo(ust.FtIrSip).LineTable)},
        {"header", QLatin1String(AltFatInfo(ust.FtIrSip).HeaderTable)},
        {"merged", Kod(merged)},
        {"customer", customer},
        {"invoice", core::Trnk(ust.FatIrs_No)},
        {"branch", branch},
        {"concat", core::DBConcatOp()},
        {"table", QString::number(EvrakTabloTipi(ust.FtIrSip))},
        {"inner", inner}};
    RunPair(core::Sql("Delete From {lines} Where Sthar_FtIrSip = {merged} And Sthar_Aciklama = {customer} {branch} "
                      "And Fisno In ({inner})",
                      keys),
            HareketSilindi, HareketSilinemedi);
    if (fat.EkAciklamalar()) {
        Run(core::Sql(
            "Delete From FatuEk Where FKod = {merged} And CKod = {customer} {branch} And Fatirsno In ({inner})", keys));
        // Only sales invoices and sales waybills have their shipment rows released, and only when
        // the setting allows a load to be used again.
        if ((ust.FtIrSip == TAltFat::afSFat || ust.FtIrSip == TAltFat::afSIrs) && YukTekrarKullan())
            fat.SevkIrsFlagSifirla(q);
    }
    // The keys are put together from the headers, so these must still be there.
    Run(core::Sql("Delete From Evrak where TABLOTIPI = {table} And Kod In (Select {merged} {concat} FatIrs_No {concat} "
                  "{customer} From FatuIrs Where FTirsip = {merged} And Cari_Kodu = {customer} "
                  "And S_Yedek1 = {invoice} {branch})",
                  keys));
    Run(core::Sql("Delete From FatuVade Where FKod = {merged} And CKod = {customer} {branch} And Fatirsno In ({inner})",
                  keys));
    if (Evet(fat.Prm.c_yedek3))
        RunPair(core::Sql("Delete From SSatirac Where BGTip = {merged} And CKod = {customer} {branch} "
                          "And FatNo In ({inner})",
                          keys),
                SatirSilindi, SatirSilinemedi);
    // The numbers are read in full before the first removal, because RemoveCustomer loads
    // documents while the loop is running.
    if (Evet(fat.Prm.IRS_CARI) && IrsIhrCariIsle(ust.Tipi, ust.FtIrSip))
        for (const QString& number : Numbers(core::Sql("Select FatIrs_No, Cari_Kodu From FatuIrs Where S_Yedek1 = "
                                                       "{invoice} And Cari_Kodu = {customer} And FtIrSip = {merged}",
                                                       keys)))
            RemoveCustomer(restored, number);
    // After this no statement can find the waybills through the invoice any more.
    Run(core::Sql("Delete From {header} Where Ftirsip = {merged} And Cari_Kodu = {customer} And S_Yedek1 = {invoice} "
                  "{branch}",
                  keys));
    Info(IrsaliyeUstSilindi);
}

// Deletes the parked lines of this invoice. A partial header is removed only when no other invoice
// uses the waybill.
void Undo::DeletePartial()
{
    const QString customer = core::Trnk(ust.Cari.Kod);
    const QString invoice = core::Trnk(ust.FatIrs_No);
    const QStringList numbers =
        Numbers(core::Sql("Select Distinct FisNo From Sthar Where Irsaliye_No = {invoice} "
                          "And Sthar_Ftirsip = {merged} And Sthar_Aciklama = {customer} {branch}",
                          {{"invoice", invoice}, {"merged", Kod(merged)}, {"customer", customer}, {"branch", branch}}));
    for (const QString& number : numbers) {
        // Comes before the header is deleted, because it loads the waybill under its merged kind.
        RemoveCustomer(merged, number);
        // Another invoice still has lines under this partial waybill, so header, notes, papers and
        // due rows are left for it.
        if (fat.FarkliFaturaVarmi(q2, ust, number))
            continue;
        const std::initializer_list<std::pair<const char*, QString>> one{
            {"header", QLatin1String(AltFatInfo(ust.FtIrSip).HeaderTable)},
            {"merged", Kod(merged)},
            {"customer", customer},
            {"number", core::Trnk(number)},
            {"branch", branch}};
        Run(core::Sql("Delete From {header} Where Ftirsip = {merged} And Cari_Kodu = {customer} "
                      "And FatIrs_No = {number} {branch}",
                      one));
        Info(IrsaliyeUstSilindi);
        if (fat.EkAciklamalar())
            Run(core::Sql("Delete From FatuEk Where FKod = {merged} And CKod = {customer} {branch} "
                          "And Fatirsno = {number}",
                          one));
        Run(core::Sql(
            "Delete From Evrak Where Kod = {paper} And TABLOTIPI = {table}",
            {{"paper", core::Trnk(Papers(merged, number))}, {"table", QString::number(EvrakTabloTipi(ust.FtIrSip))}}));
        Run(core::Sql("Delete From FatuVade Where FKod = {merged} And CKod = {customer} {branch} "
                      "And Fatirsno = {number}",
                      one));
    }
    const std::initializer_list<std::pair<const char*, QString>> keys{
        {"lines", QLatin1String(AltFatInfo(ust.FtIrSip).LineTable)},
        {"merged", Kod(merged)},
        {"customer", customer},
        {"invoice", invoice},
        {"branch", branch}};
    // Has to come before the lines are deleted, as the subquery reads the waybill numbers from
    // them.
    if (Evet(fat.Prm.c_yedek3))
        RunPair(core::Sql("Delete From SSatirac Where BGTip = {merged} And CKod = {customer} {branch} "
                          "And FatNo In (Select FisNo From Sthar Where Sthar_FTirsip = {merged} "
                          "And Sthar_Aciklama = {customer} And Irsaliye_No = {invoice} {branch})",
                          keys),
                SatirSilindi, SatirSilinemedi);
    // Selects by Irsaliye_No and not by waybill number, so lines parked for other invoices stay.
    RunPair(core::Sql("Delete From {lines} Where Sthar_FtIrSip = {merged} And Sthar_Aciklama = {customer} {branch} "
                      "And Irsaliye_No = {invoice}",
                      keys),
            HareketSilindi, HareketSilinemedi);
}

} // namespace

// The two flags pick one of four ways: keep or delete, for whole or partial waybills. DN matters
// only when partial waybills are kept. No transaction is opened here, so an exception from a step
// leaves the earlier changes for the caller to undo.
void TGnlFat::IrsaliyeleriGeriAl(TFaturaDocNumber* DN, bool IrsaliyeKalsin, bool Parcali)
{
    // Parcali is needed already here, because it decides which merged kind all later statements
    // search for.
    Undo undo(*this, Parcali);
    if (IrsaliyeKalsin && !Parcali)
        undo.KeepKept();
    else if (IrsaliyeKalsin)
        undo.KeepPartial(DN);
    else if (!Parcali)
        undo.DeleteKept();
    else
        undo.DeletePartial();
}

} // namespace documents
