// A saved document given a new number or customer: its rows re-keyed, its postings made again under the new keys,
// and the kept waybills, shipments, work orders and planning rows that name it brought along.
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "core/binary_tree.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/connection.h"
#include "data/query.h"
#include "data/transactions.h"
#include "documents/lines/collections.h"
#include "documents/lines/customer_read.h"
#include "documents/lines/document_lookups.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "documents/model/doc_number.h"
#include "documents/model/document_copy.h"
#include "erp/erp_session.h"
#include "platform/exceptions.h"
#include "platform/text_format.h"

#include <optional>

namespace documents {

namespace {

using core::Message;
using core::Module;

// The Okundu and Yok messages go in pairs to the pair helper as the success and failure text of
// one step; the Guncellendi and Sifirlandi ones are logged after an update has run.
constexpr Message IslemBaslatilamadi{Module::Fatura, 1546};
constexpr Message TeslimCariOkundu{Module::Fatura, 3234};
constexpr Message TeslimCariYok{Module::Fatura, 3235};
constexpr Message TeslimCariGuncellendi{Module::Fatura, 3229};
constexpr Message EkalanGuncellendi{Module::Fatura, 3230};
constexpr Message BaglantiSifirlandi{Module::Fatura, 3231};
constexpr Message BelgeOkundu{Module::Fatura, 3181};
constexpr Message BelgeYok{Module::Fatura, 3182};
constexpr Message KalemlerOkundu{Module::Fatura, 3183};
constexpr Message KalemlerYok{Module::Fatura, 3184};
constexpr Message BaglantiGuncellendi{Module::Fatura, 1478};
constexpr Message SiparisBaglantisiGuncellendi{Module::Fatura, 3232};

bool Evet(QChar value)
{
    return value == u'E';
}
// The SQL templates below put no quotes of their own around {kind}, {code} or {gc}, so
// single-letter codes go through Trnk as the string values do.
QString Harf(QChar c)
{
    return core::Trnk(QString(c));
}

// The planning tables that name a customer order, in the order they are renumbered; a failure of MRPPLAN stops
// the change without a message of its own.
struct PlanColumn {
    const char* table;
    const char* column;
    // True sends a failure straight to Abort without an entry in FHata; false goes through run,
    // which logs the query first.
    bool silent;
};
constexpr PlanColumn PlanColumns[] = {
    {"ISEMRI", "SIPARIS_NO", false},        {"ISEMRI", "TEPESIPNO", false},  {"BCK_MRPSIP", "TEPESIPNO", false},
    {"BCK_MRP_DETAIL", "TEPESIPNO", false}, {"MRPPLAN", "SIPNO", true},      {"MRPSIP", "SIPNO", false},
    {"MRP_DETAIL", "TEPESIPNO", false},     {"BCK_MRPPLAN", "SIPNO", false},
};

} // namespace

// Copies the document to its new keys, reads it back into a second object, posts that one and then
// updates the records naming the old number. Islemtipi 1 is a customer change; other values are a
// number change. FatNo and Carikod are both input and output. False is returned only when the
// transaction cannot be started; later failures leave as exceptions. With StartTransac false the
// caller owns the transaction and must roll it back when an exception arrives.
bool TGnlFat::KodNumaraDegistir(TFaturaDocNumber* DN, std::uint8_t Islemtipi, TGnlFatNo& FatNo, QString& Carikod,
                                const QString& BagliCariKod, bool BagliCarikodDegissin, bool TeslimCariDegismesin,
                                bool EkalanDegissin, bool StartTransac)
{
    data::TXQuery& q = *FQuery;
    // This stands ahead of the try block, so a failed start triggers neither the rollback nor the
    // restoring of Ust.
    if (StartTransac && !data::BeginTransac(q.Connection())) {
        core::ShowVorelkMesaj(core::MesajGetir(IslemBaslatilamadi), core::MessageKind::Error);
        if (FHata)
            FHata->Ekle(false, 0, 0, THataTip::htIkaz, core::MesajGetir(IslemBaslatilamadi));
        return false;
    }
    const bool customerChange = Islemtipi == 1;
    const auto info = [&](const QString& text) {
        if (FHata)
            FHata->Ekle(false, 0, 0, THataTip::htBilgi, text);
    };
    // Logs one of the two texts and hands ok back, leaving the decision to abort to the caller.
    const auto pair = [&](bool ok, Message okMessage, Message nokMessage) {
        if (FHata)
            FHata->EkleOK(ok, core::MesajGetir(okMessage), core::MesajGetir(nokMessage));
        return ok;
    };
    // Logs the failure from the query that raised it, then rethrows so that the outer handler
    // still undoes the change.
    const auto run = [&](data::TXQuery& on, const QString& sql) {
        try {
            on.Execute(sql);
        } catch (const platform::Exception&) {
            if (FHata)
                FHata->EkleOK(false, &on, {}, {});
            throw;
        }
    };
    try {
        const TAltFat kind = FAltFat;
        // The new keys are built on a copy because Ust is still needed for the old customer and
        // number, both to decide on re-keying and to find the rows that name them.
        TUstBilgiler Q = Ust;
        if (customerChange)
            Q.BaglantiNo = 0;
        if (Evet(Prm.FARKLI_TESLIM_YERI)) {
            Q.Cari.Kod = Carikod;
            // A delivery customer that differs from the new code has three outcomes: replaced by
            // the linked customer, set to the new customer, or left alone. With delivery D7, new
            // code C2 and no linked change asked for, it becomes C2, unless TeslimCariDegismesin
            // is set, when D7 stays.
            if (Q.TesCari.Kod != Carikod) {
                // Two kinds qualify only conditionally: afAIrs needs TRANSIT_IRS, and the
                // OzelNakliyeIrsaliyesiMi case needs a customer change. A kind that does not
                // qualify falls to the next branch even if a linked change was asked for.
                const bool withDelivery = FaturaIrsaliye(kind) || Siparis(kind) || Teklif(kind) ||
                                          (kind == TAltFat::afAIrs && Evet(Prm.TRANSIT_IRS)) ||
                                          (OzelNakliyeIrsaliyesiMi(Prm, kind) && customerChange);
                if (BagliCarikodDegissin && withDelivery) {
                    const bool found =
                        CariOku(BagliCariKod, Q.TesCari, FQuery2.get(), false, false, false, false, true);
                    if (!pair(found, TeslimCariOkundu, TeslimCariYok))
                        platform::Abort();
                    Q.Cari_Kod2 = BagliCariKod;
                } else if (!TeslimCariDegismesin) {
                    Q.TesCari.Kod = Carikod;
                    Q.Cari_Kod2 = Carikod;
                }
            } else {
                Q.TesCari.Kod = Carikod;
                Q.Cari_Kod2 = Carikod;
            }
        } else {
            Q.Cari.Kod = Carikod;
        }
        Q.FatIrs_No = FatNo;
        // A new key is reserved as a new document's number is: one another document holds gives way to the next
        // free number of the series.
        const bool rekeyed =
            Q.FatIrs_No != Ust.FatIrs_No || (TFaturaDocNumber::CustomerScoped(kind) && Q.Cari.Kod != Ust.Cari.Kod);
        // Declared outside the if so that a number object made here, when the caller gives no DN,
        // outlives the reference to it.
        std::optional<TFaturaDocNumber> ownNumbers;
        if (rekeyed) {
            TFaturaDocNumber& numbers = DN ? *DN : ownNumbers.emplace(FHata);
            // Q must already carry the wanted number and customer here, since the unique number is
            // worked out from the header handed over.
            numbers.SetUstBilgiler(&Q);
            Q.FatIrs_No = numbers.GetUniqueNumber();
        }
        if (!BelgeKopyala(FHata, nullptr, *this, Q, nullptr, false, BelgeKopyalaBolum::Hepsi, BelgeKopyalaMod::Tasima,
                          nullptr))
            platform::Abort();

        const QChar altKod = Siparis(kind) && Q.Yedek == u'S' ? QChar() : Q.Yedek;
        // Only the Where clause is built, on the new number and customer, so the updates using it
        // must come after the copy has put the rows under those keys.
        const QString condition =
            StokSabitSQL(QStringLiteral("*"), kind, QChar(), TStokSabitSecenek{.SadeceWhere = true},
                         QString::number(Q.Sube), Q.FatIrs_No, Q.Cari.Kod, altKod);
        data::TXQuery& q2 = *FQuery2;
        if (Evet(Prm.FARKLI_TESLIM_YERI) && !TeslimCariDegismesin) {
            const QString delivery =
                Prm.SATIRBAZITESLIMCARI != u'H' && BagliCarikodDegissin ? Q.TesCari.Kod : Q.Cari.Kod;
            // Only rows still naming the old customer are changed. With old C1 and delivery C2, a
            // row holding C1 becomes C2 while a row holding D5 keeps it.
            run(q2, core::Sql("Update {lines} Set Sthar_CariKod = {delivery} {condition} and Sthar_CariKod = {old}",
                              {{"lines", QLatin1String(AltFatInfo(kind).LineTable)},
                               {"delivery", core::Trnk(delivery)},
                               {"condition", condition},
                               {"old", core::Trnk(Ust.Cari.Kod)}}));
            info(core::MesajGetir(TeslimCariGuncellendi));
        }
        if (Ambar(kind) && EkalanDegissin) {
            run(q2, core::Sql("Update Sthar Set Ekalan = {customer} {condition}",
                              {{"customer", core::Trnk(Q.Cari.Kod)}, {"condition", condition}}));
            info(core::MesajGetir(EkalanGuncellendi));
        }
        run(q2, core::Sql("Update Sthar Set Baglanti_No = 0 {condition}", {{"condition", condition}}));
        info(core::MesajGetir(BaglantiSifirlandi));

        const erp::TG_VClass* session = erp::CurrentGV();
        // Totals and postings are made from what is now stored under the new keys, not from this
        // object. The header has to be found before its rows can be read.
        TGnlFat again(FHata, FSube_Kodu, nullptr, false, kind, Prm);
        if (!pair(again.BulVeGetir(kind, Q.FatIrs_No, false, false, true, Q.Cari.Kod), BelgeOkundu, BelgeYok))
            platform::Abort();
        if (!pair(again.KalemleriGetir(false), KalemlerOkundu, KalemlerYok))
            platform::Abort();
        again.EskiUst = EskiUst;
        again.ToplamOlustur(false, false);
        {
            data::TXQuery due;
            due.RecSQL(core::Sql("Select * From FatuVade Where FKod = {kind} And CKod = {customer} "
                                 "And Fatirsno = {number} And Sube_Kodu = {branch}",
                                 {{"kind", Harf(AltFatKodu(kind))},
                                  {"customer", core::Trnk(Q.Cari.Kod)},
                                  {"number", core::Trnk(Q.FatIrs_No)},
                                  {"branch", QString::number(session ? session->Vorelk_Sube() : FSube_Kodu)}}));
            // The index advances for skipped rows too, so each key follows the row's position in
            // the result. An instalment already in VadeTop is kept and not overwritten by the
            // stored one.
            for (int i = 0; !due.Eof(); due.Next(), ++i) {
                const QString key = VadeProjeKey(i, {});
                if (again.VadeTop->FindRecord(key))
                    continue;
                TVadeProje rec;
                rec.VadeGunu = static_cast<std::int32_t>(due.FieldByName(QStringLiteral("ODEMEGUNU")).AsInteger());
                const QByteArray project = due.FieldByName(QStringLiteral("PROJE_KODU")).AsString().toLatin1();
                // The copy stops one byte short of the array, leaving room for the terminator; a
                // longer project code is cut.
                std::copy_n(project.constData(), std::min<qsizetype>(project.size(), sizeof rec.ProjeKodu - 1),
                            rec.ProjeKodu);
                rec.Tutar = due.FieldByName(QStringLiteral("TUTAR")).AsFloat();
                again.VadeTop->AddRecord(key, &rec);
            }
        }
        TTahsilatListesi collections;
        if (again.KrediKartiVar())
            collections = TahsilatListesiOku(q2, again.BelgeEntegrefkey());
        again.Flagler.Include(TFlag::fgVrnOpen);
        if (!again.HesaplaraIsle(DN, false, again.KrediKartiVar() ? &collections : nullptr))
            platform::Abort();

        // From here the old number comes from this object's Ust and the new one from the posted
        // document, which is the number finally in force.
        const QString oldNumber = core::Trnk(Ust.FatIrs_No);
        const QString newNumber = core::Trnk(again.Ust.FatIrs_No);
        data::TXQuery& aq = *again.Query();
        // An empty scope becomes 1=1 so that the trailing "And {scope}" in each template stays
        // valid SQL.
        const QString scope = aq.WhereXValue().isEmpty() ? QStringLiteral("1=1") : aq.WhereXValue();
        const auto keyed = [&](const char* sql, QChar code) {
            run(aq, core::Sql(sql, {{"new", newNumber},
                                    {"code", Harf(code)},
                                    {"customer", core::Trnk(again.Ust.Cari.Kod)},
                                    {"old", oldNumber},
                                    {"scope", scope}}));
            info(core::MesajGetir(BaglantiGuncellendi));
        };
        if (!customerChange && Evet(Prm.IrsSaklansin)) {
            if (FaturaTuru(kind)) {
                // The code selects the linked records, not the invoice itself: for afSFat the
                // headers and rows coded A that carry the old invoice number are pointed to the
                // new one.
                const QChar stored = kind == TAltFat::afSFat ? u'A' : u'B';
                keyed("Update FatuIrs Set S_Yedek1 = {new} Where FtIrSip = {code} And Cari_Kodu = {customer} "
                      "And S_Yedek1 = {old} And {scope}",
                      stored);
                keyed(
                    "Update Sthar Set Irsaliye_No = {new} Where Sthar_FtIrSip = {code} And Sthar_Aciklama = {customer} "
                    "And Irsaliye_No = {old} And {scope}",
                    stored);
            } else if (IrsaliyeTuru(kind)) {
                // First the rows that refer to the waybill, then the waybill's own kept rows and
                // header. For afSIrs going from 100 to 200, rows coded 1 get Irsaliye_No 200, then
                // the A rows and A header numbered 100 become 200.
                const bool sales = kind == TAltFat::afSIrs;
                keyed(
                    "Update Sthar Set Irsaliye_No = {new} Where Sthar_FtIrSip = {code} And Sthar_Aciklama = {customer} "
                    "And Irsaliye_No = {old} And {scope}",
                    sales ? u'1' : u'2');
                keyed("Update Sthar Set Fisno = {new} Where Sthar_FtIrSip = {code} And Sthar_Aciklama = {customer} "
                      "And FisNo = {old} And {scope}",
                      sales ? u'A' : u'B');
                keyed("Update FatuIrs Set FatIrs_No = {new} Where FtIrSip = {code} And Cari_Kodu = {customer} "
                      "And FatIrs_No = {old} And {scope}",
                      sales ? u'A' : u'B');
            }
        }
        // FatNo still holds the number asked for, so this reports a substitution, such as 120
        // requested but 121 given.
        if (again.Ust.FatIrs_No != FatNo)
            info(FatNo + QStringLiteral(" -> ") + again.Ust.FatIrs_No);

        if (!customerChange && Siparis(kind)) {
            // One list serves all the statements below, each using only the placeholders it names.
            // The named initializer_list keeps its pairs alive for the whole block.
            const std::initializer_list<std::pair<const char*, QString>> keys{
                {"gc", Harf(QChar::fromLatin1(AltFatInfo(kind).GC))},
                {"customer", core::Trnk(again.Ust.Cari.Kod)},
                {"new", newNumber},
                {"old", oldNumber},
                {"pattern", core::Trnk(QLatin1Char('%') + Ust.FatIrs_No + QLatin1Char('%'))}};
            const QString updated = core::MesajGetir(SiparisBaglantisiGuncellendi);
            // Filtered by the new number because the order's own rows are already re-keyed; the
            // next update looks for the old number, still held by rows that refer to the order.
            run(q, core::Sql("Update TblSipatra Set Firma_DovTut = 0, Firma_DovMal = 0 Where Sthar_GCKod = {gc} "
                             "And Sthar_aciklama = {customer} And FisNo = {new}",
                             keys));
            info(QStringLiteral("Firma_DovTut, Firma_DovMal ") + updated);
            run(q, core::Sql("Update TblSthar Set Sthar_SipNum = {new} Where Sthar_GCKod = {gc} "
                             "And Sthar_aciklama = {customer} And Sthar_SipNum = {old}",
                             keys));
            info(QStringLiteral("Sthar_SipNum ") + updated);
            if (kind == TAltFat::afSSip) {
                run(q, core::Sql("Update TblSevktra Set Sipno = {new} Where Sipno = {old} And Tip = 1", keys));
                info(QStringLiteral("SipNo ") + updated);
                // Entries whose Anahtar contains the old number anywhere are deleted, not
                // renumbered.
                run(q, core::Sql("Delete From TblKumGenel Where Anahtar like {pattern} And FunctionId = 1", keys));
            }
        }
        if (!customerChange && kind == TAltFat::afSSip) {
            for (const PlanColumn& plan : PlanColumns) {
                // Rows are matched by the order number alone, with no customer or branch in the
                // condition.
                const QString sql = core::Sql("UPDATE {table} SET {column} = {new} WHERE {column} = {old}",
                                              {{"table", QLatin1String(plan.table)},
                                               {"column", QLatin1String(plan.column)},
                                               {"new", newNumber},
                                               {"old", oldNumber}});
                if (plan.silent) {
                    try {
                        q.Execute(sql);
                    } catch (const platform::Exception&) {
                        platform::Abort();
                    }
                } else {
                    run(q, sql);
                }
            }
        }
        if (!customerChange && (kind == TAltFat::afAmbarC || kind == TAltFat::afAlTalep))
            run(q, core::Sql("UPDATE BKMSBISSTOKTRA SET BELGENO = {new} WHERE BELGENO = {old}",
                             {{"new", newNumber}, {"old", oldNumber}}));
        // The risk check runs on the new customer after the postings are made, so a refusal here
        // undoes everything through the handler below.
        if (customerChange && !Teklif(kind) && Evet(Prm.MUSTERI_RISK_UYARISI) &&
            !again.MusteriRiskKontrol(true, false, Q.Cari.Kod, TFatTip::ftBos, false))
            platform::Abort();
        // Assigned only once every step has passed, so a failure in any of them leaves the
        // caller's number and customer as they were given.
        FatNo = again.Ust.FatIrs_No;
        Carikod = again.Ust.Cari.Kod;
        if (StartTransac)
            data::CommitTransac(q.Connection());
        return true;
    } catch (...) {
        // Covers the deliberate aborts as well as query errors. The in-memory header is put back
        // in either case, but the database is rolled back only if the transaction was started
        // here.
        Ust = EskiUst;
        if (StartTransac)
            data::RollbackTransac(q.Connection());
        throw;
    }
}

} // namespace documents
