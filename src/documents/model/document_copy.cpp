// Document copy and move: the header with its papers, collections and references, the extras, due dates,
// movements, line notes and serial rows of a document, written anew under a new header or re-keyed in place.
#include "documents/model/document_copy.h"
#include "documents/lines/kind_sets.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "data/query_text.h"
#include "data/stored_procedure.h"
#include "data/transactions.h"
#include "documents/lines/customer_read.h"
#include "documents/lines/document_kinds.h"
#include "documents/lines/document_lookups.h"
#include "documents/lines/document_numbers.h"
#include "documents/lines/information_form.h"
#include "documents/lines/line_rows.h"
#include "documents/lines/lines.h"
#include "documents/model/query_defaults.h"
#include "erp/erp_session.h"
#include "platform/exceptions.h"

#include <algorithm>

namespace documents {

namespace {

// The module number in integration keys.
constexpr int FaturaModulu = 1;
// Longest integration key; UstTasi cuts its reference to this length.
constexpr int EntegrefkeyLength = 50;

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
// The key under which a document's papers are filed.
QString EvrakKodu(TAltFat kind, const QString& number, const QString& customer)
{
    // The parts are joined without a separator: number F001 and customer C10 give the kind's code
    // followed by F001C10. Copy and move must both build the key here, or papers are not found
    // again.
    return QString(AltFatKodu(kind)) + number + customer;
}
// The table number of papers by the kind they belong to.
int EvrakTabloTipi(TAltFat kind)
{
    if (Siparis(kind))
        return 12;
    return Teklif(kind) ? 13 : 11;
}
QString Tarih(platform::TDateTime date)
{
    return core::Trnk(core::DBDateStr(date));
}
// The session's record scope as a condition; always true without one.
QString Kapsam(const data::TXQuery& q)
{
    // The fallback condition lets callers write "AND {scope}" without testing for an empty scope.
    const QString scope = q.WhereXValue();
    return scope.isEmpty() ? QStringLiteral("1=1") : scope;
}

// A database failure goes to the form with the query's error and statement, and on to the caller.
template <class F>
void Yaz(THataForm* form, data::TXQuery& q, F&& work)
{
    try {
        // The abort is caught first so that it passes on without an entry in the form; other
        // framework exceptions are recorded, then rethrown so that BelgeKopyala can roll back.
        work();
    } catch (const platform::EAbort&) {
        throw;
    } catch (const platform::Exception&) {
        if (form)
            form->EkleOK(false, &q, {}, {});
        throw;
    }
}

QString SubeVarsayilani(std::int32_t branch)
{
    return QStringLiteral("Sube_Kodu=") + QString::number(branch);
}

// The columns of a table in its own order, without its identity column.
QStringList Sutunlar(data::TXQuery& q, const QString& table)
{
    q.ColumnSchemaSupport = true;
    // The condition is never true, so no rows are read and only the column descriptions arrive.
    q.RecSQL(core::Sql("SELECT * FROM {table} WHERE 1=2", {{"table", table}}));
    QStringList columns;
    for (int i = 0; i < q.FieldCount(); ++i)
        if (!q.IsAutoInc(q.Fields(i)))
            columns << q.Fields(i).FieldName().toUpper();
    // Names are upper-cased because SecimListesi looks them up in a map with upper-case keys. The
    // order is kept, since one insert relies on it.
    return columns;
}
// The column list of a copy: each column as it stands, or the value given for it.
QString SecimListesi(const QStringList& columns, const std::map<QString, QString>& values)
{
    // Values go in as SQL text and must already be quoted. Columns DOSYANO and SIRA with 'F2'
    // given for DOSYANO yield "'F2',SIRA", so the select keeps the column order.
    QStringList items;
    for (const QString& column : columns) {
        const auto it = values.find(column);
        items << (it == values.end() ? column : it->second);
    }
    return items.join(QLatin1Char(','));
}

} // namespace

// Picks the one-letter code stored with the new document. The order of the tests is the rule:
// later ones override earlier ones, and a null character means that no case applied.
QChar YeniBelgeYedekKodu(const TGnlFat& Kaynak, const TUstBilgiler& Yeni)
{
    const TAltFat kind = Yeni.FtIrSip;
    // An order already marked 'S' keeps its mark before any other test can replace it.
    if (Yeni.Yedek == u'S' && Siparis(kind))
        return u'S';
    if (Teklif(kind))
        return QChar();
    QChar code;
    if (Yeni.Numune)
        code = Yeni.YurtDisi ? u'1' : u'2';
    // Only the first line is looked at. Its 'E' replaces the sample code: a sample abroad has '1'
    // up to here and leaves with 'M' if its first line is of type 'E'.
    if (Kaynak.Kalemler()->KalemAdedi() > 0 && Kaynak.Kalemler()->GetKalem(0)->STra_HTUR == u'E')
        code = u'M';
    if (Ambar(kind))
        return u'X';
    if (kind == TAltFat::afLokalDepo)
        return u'D';
    // A blank, not a null character; UstKopyala gives the paired receipt the same blank.
    if (kind == TAltFat::afDepo)
        return u' ';
    // 'F' wins over the sample codes and over 'M'. The last two cases also ask that the new header
    // already carries 'F', so there the code is kept rather than introduced.
    const bool f = (kind == TAltFat::afAIrs && Kaynak.Flagler.Has(TFlag::fgAlisIrsMuh)) ||
                   (kind == TAltFat::afAIrs && Kaynak.Flagler.Has(TFlag::fgDuzeltme) && Yeni.Yedek == u'F') ||
                   (kind == TAltFat::afAFat && Yeni.Yedek == u'F' && Kaynak.Flagler.Has(TFlag::fgIrsdenFata));
    return f ? QChar(u'F') : code;
}

// Two cases need no check: a delivery note becoming an invoice, in either mode, and an order
// copied to an order. Moving an order to an order is still checked.
bool KopyaYetkiKontroluGerekli(const TGnlFat& Kaynak, const TUstBilgiler& Yeni, BelgeKopyalaMod Mod)
{
    const TAltFat from = Kaynak.Ust.FtIrSip;
    if (IrsaliyeTuru(from) && FaturaTuru(Yeni.FtIrSip))
        return false;
    return !(Siparis(from) && Siparis(Yeni.FtIrSip) && Mod == BelgeKopyalaMod::Kopya);
}

namespace {

// One run of BelgeKopyala: the source as loaded, the new header and the five queries.
class Tasiyici {
public:
    // The source header is held by reference and its integration key is taken at once. The
    // source's header must stay unchanged during the run, as the later statements find the old
    // rows by it.
    Tasiyici(THataForm* form, TGnlFat& kaynak, TUstBilgiler& yeni, BelgeKopyalaMod mod, const TUstBilgiler* ikinci)
        : form(form), kaynak(kaynak), eski(kaynak.Ust), yeni(yeni), ikinci(ikinci),
          kopya(mod == BelgeKopyalaMod::Kopya), eskiEntegrefkey(kaynak.BelgeEntegrefkey())
    {
    }

    void UstKopyala(TFaturaDocNumber* DocNumber);
    void UstTasi();
    void UstEkTasi(const TGnlFatEk* UstEk);
    void Vadeler();
    void HareketKopyala();
    void HareketTasi();
    void SatirAciklamalari();
    void Seriler();

    // May be null; then nothing is reported, but failures still end the run.
    THataForm* form;
    TGnlFat& kaynak;
    // The source's header as loaded; a move leaves it so, and every statement of the move reads it.
    const TUstBilgiler& eski;
    // The caller's own header: the code and number settled while copying are seen by the later
    // steps and by the caller.
    TUstBilgiler& yeni;
    // Header of the receiving side of a warehouse transfer; null when there is none.
    const TUstBilgiler* ikinci;
    bool kopya;
    QString eskiEntegrefkey;
    // q1 serves the header, extras, due dates, notes and serials, q2 the lines and the updates of
    // a move, q3 parcel contents, q4 line keys and q5 the export tables. Keeping them apart lets
    // an open row survive the lookups made beside it.
    data::TXQuery q1, q2, q3, q4, q5;

private:
    // Swaps number and customer inside the old key and leaves the rest as it is: a key ending in
    // F001C10 ends in F002C10 once the number becomes F002.
    QString YeniEntegrefkey() const
    {
        QString key = eskiEntegrefkey;
        return key.replace(eski.FatIrs_No + eski.Cari.Kod, yeni.FatIrs_No + yeni.Cari.Kod);
    }
    void Bilgi(const QString& text) const
    {
        if (form)
            form->EkleOK(true, text, {});
    }
    // Copies the export records of one line; the line itself must already be posted.
    void IhracatKopyala(const TGnlKalem& line, int sira);
};

// Saves the new header first, then the transfer's second header, and last the papers and
// collections, which are filed under the number the save settled on.
void Tasiyici::UstKopyala(TFaturaDocNumber* DocNumber)
{
    // Set before saving, because the line, note and key steps read the code from this header too.
    yeni.Yedek = YeniBelgeYedekKodu(kaynak, yeni);
    if (Siparis(eski.FtIrSip) && Siparis(yeni.FtIrSip))
        kaynak.Flagler.Include(TFlag::fgKopyalama);
    // A refused save aborts, so no papers, lines or notes are written for a header that does not
    // exist.
    const auto save = [&](TUstBilgiler& header) {
        const bool ok = kaynak.UstBilgileriKaydet(false, &header, DocNumber, false);
        if (form)
            form->EkleOK(ok, QStringLiteral("Üst bilgiler kopyalandı"), QStringLiteral("Üst bilgiler kopyalanamadı"));
        if (!ok)
            platform::Abort();
    };
    // A copy is a paper of its own, so an e-document number it took over from its source stays the source's: it
    // gets the one formed from its own number, which the save forms again if it has to renumber.
    const QString sourceGib = eski.Gib_Fatirs_No;
    // Only a number equal to the source's is replaced; one that the caller set differently is left
    // alone.
    if (!sourceGib.isEmpty() && yeni.Gib_Fatirs_No == sourceGib)
        yeni.Gib_Fatirs_No = GibNoOlustur(yeni, kaynak.Prm);
    save(yeni);
    if (yeni.FtIrSip == TAltFat::afDepo && ikinci) {
        // The caller's second header is read-only here, so the changes go into a copy.
        TUstBilgiler incoming = *ikinci;
        incoming.Yedek = u' ';
        // The receipt names the paper of the transfer it pairs: the number the transfer was saved under, which
        // its lines carry too.
        incoming.FatIrs_No = yeni.FatIrs_No;
        // Compared with the source's number, not the new header's, because that one may have been
        // replaced above. Both headers of the pair then share one e-document number.
        if (!sourceGib.isEmpty() && incoming.Gib_Fatirs_No == sourceGib)
            incoming.Gib_Fatirs_No = yeni.Gib_Fatirs_No;
        // The receiving branch is the query's default only until this block ends, so the receipt
        // is stored there and later writes are not affected.
        const ScopedDefault branch(*kaynak.Query(), SubeVarsayilani(ikinci->Sube));
        save(incoming);
    }

    Yaz(form, q1, [&] {
        // Must follow the header save: the new key contains the number, which the save may have
        // changed. A source without papers simply adds nothing.
        q1.Execute(QStringLiteral("Insert Into Evrak (TabloTipi,Kod,EvrakTipi,Aciklama,KayitTar,DuzeltTar,KulId,"
                                  "DosyaAdi,BilgiBoyut,Bilgi)\nSelect ") +
                   QString::number(EvrakTabloTipi(yeni.FtIrSip)) + QLatin1Char(',') +
                   core::Trnk(EvrakKodu(yeni.FtIrSip, yeni.FatIrs_No, yeni.Cari.Kod)) +
                   QStringLiteral(",EvrakTipi,Aciklama,KayitTar,DuzeltTar,KulID,DosyaAdi,BilgiBoyut,Bilgi\nfrom Evrak\n"
                                  "Where Kod = ") +
                   core::Trnk(EvrakKodu(eski.FtIrSip, eski.FatIrs_No, eski.Cari.Kod)));
    });
    Yaz(form, q1, [&] {
        // Amounts, rates and contract keys are taken over unchanged; only UPDATE_KODU and the
        // integration key get new values.
        q1.Execute(core::Sql(R"(INSERT INTO TAHSILAT (SOZKODU, TAKSITSAY, DOVTIP, DOVTUTAR, KUR, TUTAR,
    KARTNO, KRTSOZMASINCKEYNO, KRTSOZTRAINCKEYNO, CRAPKOD1, CRAPKOD2, PROJE_KODU,
    PLASIYER_KODU, REFERANS_KODU, UPDATE_KODU, ENTEGREFKEY)
SELECT SOZKODU, TAKSITSAY, DOVTIP, DOVTUTAR, KUR, TUTAR,
    KARTNO, KRTSOZMASINCKEYNO, KRTSOZTRAINCKEYNO, CRAPKOD1, CRAPKOD2, PROJE_KODU,
    PLASIYER_KODU, REFERANS_KODU, 'Y', {new}
FROM TAHSILAT
WHERE ENTEGREFKEY = {old})",
                             {{"new", core::Trnk(YeniEntegrefkey())}, {"old", core::Trnk(eskiEntegrefkey)}}));
    });
}

// Edits the header row in place, then re-keys whatever refers to it by number, customer or kind.
// Rows are looked up by the old values, which the source's header keeps throughout.
void Tasiyici::UstTasi()
{
    const TAltFat from = eski.FtIrSip;
    const TAltFat to = yeni.FtIrSip;
    // The table is that of the new kind although the search uses the old one, so a move needs both
    // kinds to share a header table.
    const TAltFatInfo& info = AltFatInfo(to);
    QString where = QStringLiteral(" FtIrSip = ") + Kod(from) + QStringLiteral(" And FatIrs_No = ") +
                    core::Trnk(eski.FatIrs_No) + QStringLiteral(" And Cari_Kodu = ") + core::Trnk(eski.Cari.Kod);
    // The code narrows the search only when it is more than a blank: 'F' adds a condition, a blank
    // or null adds none.
    if (eski.Yedek > u' ')
        where += QStringLiteral(" And Yedek = ") + Harf(eski.Yedek);
    where += QStringLiteral(" And Sube_Kodu = ") + QString::number(yeni.Sube);
    q1.SetTableName(QLatin1String(info.ScreenHeaderTable));
    q1.SetMasterFields(
        QStringList{QStringLiteral("FtIrSip"), QStringLiteral("FatIrs_No"), QStringLiteral("Cari_Kodu")});
    q1.RecSQL(QStringLiteral("Select * From ") + QLatin1String(info.HeaderTable) + QStringLiteral(" Where ") + where +
                  data::WorkPlaceMarker(),
              QLatin1String(info.ScreenHeaderTable), where);
    // Without the header row there is nothing to move, and re-keying the dependent tables would
    // leave them pointing at no document.
    if (q1.Eof())
        platform::Abort();
    Yaz(form, q1, [&] {
        q1.Edit();
        kaynak.UstBilgiAlanYaz(q1, yeni);
        // A delivery note that becomes an invoice counts as newly entered: it gets the present
        // time and the current user, or an empty name without a session.
        if (IrsaliyeTuru(from) && FaturaTuru(to)) {
            const core::TBasisClass* session = core::CurrentSession();
            q1.FieldByName(QStringLiteral("KAYITTARIHI")).SetAsDateTime(platform::TDateTime::Now());
            q1.FieldByName(QStringLiteral("KAYITYAPANKUL"))
                .SetAsString(session ? session->Vorelk_User_Name() : QString());
        }
        q1.Post();
    });
    Bilgi(QStringLiteral("Üst bilgiler düzeltildi"));

    const PARAM& prm = kaynak.Prm;
    // Only for a delivery note that changes its kind, is not of type ftKapali and has IRS_CARI on.
    // An edit that keeps the kind does not come here.
    if (IrsaliyeTuru(from) && from != to && Evet(prm.IRS_CARI) && eski.Tipi != TFatTip::ftKapali) {
        // Two-digit module, old kind, old number and old customer, cut to 50 characters. Module 1,
        // number F001 and customer C10 give "01", the kind's code, then F001C10. New values would
        // not match what was stored for the delivery note.
        const QString referans = (QStringLiteral("%1").arg(FaturaModulu, 2, 10, QLatin1Char('0')) + AltFatKodu(from) +
                                  eski.FatIrs_No + eski.Cari.Kod)
                                     .left(EntegrefkeyLength);
        // Serves only when the document has no prepared call of its own to reuse.
        data::TZQKCall own;
        if (!CaharZQKHazirla(kaynak.ZQKCall() ? *kaynak.ZQKCall() : own, referans, eski.Cari.Kod))
            platform::Abort();
    }

    // These three decide which dependent rows are touched. Moving F001 of C10 to F002 of C10 sets
    // numara and tur but not cari.
    const bool numara = yeni.FatIrs_No != eski.FatIrs_No;
    const bool cari = yeni.Cari.Kod != eski.Cari.Kod;
    const bool tur = from == to;
    const QString scope = Kapsam(q2);
    // Each statement goes through Yaz, so a failing update is reported and stops the remaining
    // ones.
    auto run = [&](const QString& sql) { Yaz(form, q2, [&] { q2.Execute(sql); }); };
    // Rows of kind '3' name the invoice in S_YEDEK1, so a new number must be carried over to them.
    // The customer is unchanged here and can serve in the condition.
    if (numara && !cari && tur && to == TAltFat::afSFat && Evet(prm.c_yedek8))
        run(core::Sql("UPDATE FATUIRS SET S_YEDEK1 = {new} WHERE FTIRSIP = {kind} AND CARI_KODU = {customer} "
                      "AND S_YEDEK1 = {old} AND {scope}",
                      {{"new", core::Trnk(yeni.FatIrs_No)},
                       {"kind", Harf(u'3')},
                       {"customer", core::Trnk(yeni.Cari.Kod)},
                       {"old", core::Trnk(eski.FatIrs_No)},
                       {"scope", scope}}));
    // Only the customer changed, so the unchanged number and kind still find the row, together
    // with the old customer.
    if (KindIn(from, {TAltFat::afSFat, TAltFat::afAFat, TAltFat::afSProforma}) && !numara && cari && tur)
        run(core::Sql("UPDATE TBLEFATURA SET CARI_KODU = {new} WHERE FATIRS_NO = {number} AND FTIRSIP = {kind} "
                      "AND CARI_KODU = {old} AND {scope}",
                      {{"new", core::Trnk(yeni.Cari.Kod)},
                       {"number", core::Trnk(eski.FatIrs_No)},
                       {"kind", Kod(from)},
                       {"old", core::Trnk(eski.Cari.Kod)},
                       {"scope", scope}}));
    // Applies while the invoice keeps its kind. The stored delivery notes refer to their invoice
    // by its number, in S_YEDEK1 on the header and IRSALIYE_NO on the lines.
    if (Evet(prm.IrsSaklansin) && tur && FaturaTuru(to)) {
        // 'H' or null selects the code from SaklananIrsaliyeKodu; another value, such as 'E',
        // selects the one from ParcaliIrsaliyeKodu.
        const QChar kept = prm.IrsaliyeParcalama != u'H' && !prm.IrsaliyeParcalama.isNull() ? ParcaliIrsaliyeKodu(to)
                                                                                            : SaklananIrsaliyeKodu(to);
        if (!cari) {
            const std::initializer_list<std::pair<const char*, QString>> values{{"new", core::Trnk(yeni.FatIrs_No)},
                                                                                {"kind", Harf(kept)},
                                                                                {"customer", core::Trnk(yeni.Cari.Kod)},
                                                                                {"old", core::Trnk(eski.FatIrs_No)},
                                                                                {"scope", scope}};
            run(core::Sql("UPDATE FATUIRS SET S_YEDEK1 = {new} WHERE FTIRSIP = {kind} AND CARI_KODU = {customer} "
                          "AND S_YEDEK1 = {old} AND {scope}",
                          values));
            // On these lines STHAR_ACIKLAMA holds the customer code, so it stands in for CARI_KODU
            // in the condition.
            run(core::Sql("UPDATE STHAR SET IRSALIYE_NO = {new} WHERE STHAR_FTIRSIP = {kind} "
                          "AND STHAR_ACIKLAMA = {customer} AND IRSALIYE_NO = {old} AND {scope}",
                          values));
        } else {
            const std::initializer_list<std::pair<const char*, QString>> values{{"new", core::Trnk(yeni.Cari.Kod)},
                                                                                {"kind", Harf(kept)},
                                                                                {"customer", core::Trnk(eski.Cari.Kod)},
                                                                                {"number", core::Trnk(eski.FatIrs_No)},
                                                                                {"scope", scope}};
            run(core::Sql("UPDATE FATUIRS SET CARI_KODU = {new} WHERE FTIRSIP = {kind} AND CARI_KODU = {customer} "
                          "AND S_YEDEK1 = {number} AND {scope}",
                          values));
            // Headers and lines are changed as a pair; a header under the new customer would
            // otherwise lose its lines, which are found by customer as well.
            run(core::Sql("UPDATE STHAR SET STHAR_ACIKLAMA = {new} WHERE STHAR_FTIRSIP = {kind} "
                          "AND STHAR_ACIKLAMA = {customer} AND IRSALIYE_NO = {number} AND {scope}",
                          values));
        }
    }

    // The papers' key contains kind, number and customer, so a change in one of them would leave
    // the papers out of reach.
    run(core::Sql("UPDATE EVRAK SET KOD = {new} WHERE KOD = {old} AND TABLOTIPI = {table}",
                  {{"new", core::Trnk(EvrakKodu(to, yeni.FatIrs_No, yeni.Cari.Kod))},
                   {"old", core::Trnk(EvrakKodu(from, eski.FatIrs_No, eski.Cari.Kod))},
                   {"table", QString::number(EvrakTabloTipi(to))}}));

    run(core::Sql("UPDATE TAHSILAT SET ENTEGREFKEY = {new} WHERE ENTEGREFKEY = {old}",
                  {{"new", core::Trnk(YeniEntegrefkey())}, {"old", core::Trnk(eskiEntegrefkey)}}));
    QString error;
    // The source still carries its old header, so the cancelling works under the old key. With the
    // check on, a document without collections counts as a success.
    const bool cancelled = kaynak.KrediKayitlariIptal(error, true);
    if (form)
        form->EkleOK(cancelled, QStringLiteral("Eski tahsilat bilgileri silindi"), error);
    if (!cancelled)
        platform::Abort();
    // Till rows are not deleted; those under the old key stay in the table with GECERLI set to
    // 'H'.
    run(core::Sql("UPDATE KASA SET GECERLI = 'H' WHERE ENTEGREFKEY = {old}", {{"old", core::Trnk(eskiEntegrefkey)}}));
}

// Re-keys the extras row and writes the given extras into it, using the document's own writer.
// Unlike a missing header, a missing extras row is no failure.
void Tasiyici::UstEkTasi(const TGnlFatEk* UstEk)
{
    if (!kaynak.EkAciklamalar())
        return;
    q1.SetTableName(QStringLiteral("FatuEk"));
    q1.SetMasterFields(QStringList{QStringLiteral("FKod"), QStringLiteral("FatIrsNo"), QStringLiteral("CKod")});
    q1.RecSQL(core::Sql("SELECT * FROM FATUEK WHERE FKOD = {kind} AND FATIRSNO = {number} AND CKOD = {customer} "
                        "AND SUBE_KODU = {branch}",
                        {{"kind", Kod(eski.FtIrSip)},
                         {"number", core::Trnk(eski.FatIrs_No)},
                         {"customer", core::Trnk(eski.Cari.Kod)},
                         {"branch", QString::number(eski.Sube)}}));
    if (q1.Eof())
        return;
    // The extras writer writes the document's own extras; the given ones stand in for them meanwhile.
    const TGnlFatEk own = kaynak.Ek;
    // Puts the document's own extras back on each way out, also when the write below throws. The
    // saved copy is declared first and so outlives this guard.
    struct Restore {
        TGnlFat& doc;
        const TGnlFatEk& ek;
        ~Restore() { doc.Ek = ek; }
    } restore{kaynak, own};
    // Without given extras, the document's own are written again under the new keys.
    if (UstEk)
        kaynak.Ek = *UstEk;
    Yaz(form, q1, [&] {
        q1.Edit();
        kaynak.FatuEkYaz(q1, yeni);
        q1.Post();
    });
    Bilgi(QStringLiteral("Üst ek bilgiler düzeltildi"));
}

// A move re-keys the instalments in place; a copy inserts a second set. Days, rates and amounts
// are not recomputed in either case, so they match the source even if the new header's total
// differs.
void Tasiyici::Vadeler()
{
    // One set of values serves both statements: the plain names are the target, those with "old"
    // the source.
    const std::initializer_list<std::pair<const char*, QString>> keys{{"branch", QString::number(yeni.Sube)},
                                                                      {"kind", Kod(yeni.FtIrSip)},
                                                                      {"number", core::Trnk(yeni.FatIrs_No)},
                                                                      {"customer", core::Trnk(yeni.Cari.Kod)},
                                                                      {"oldKind", Kod(eski.FtIrSip)},
                                                                      {"oldNumber", core::Trnk(eski.FatIrs_No)},
                                                                      {"oldCustomer", core::Trnk(eski.Cari.Kod)},
                                                                      {"oldBranch", QString::number(eski.Sube)}};
    Yaz(form, q1, [&] {
        if (!kopya)
            q1.Execute(core::Sql("UPDATE FATUVADE SET FKOD = {kind}, FATIRSNO = {number}, CKOD = {customer}, "
                                 "SUBE_KODU = {branch} WHERE FKOD = {oldKind} AND FATIRSNO = {oldNumber} "
                                 "AND CKOD = {oldCustomer} AND SUBE_KODU = {oldBranch}",
                                 keys));
        else
            q1.Execute(
                core::Sql(R"(INSERT INTO FATUVADE (SUBE_KODU, FKOD, FATIRSNO, CKOD, SIRANO, ODEMEGUNU, ORAN, TUTAR,
                                                        RAPOR_KODU, PROJE_KODU)
SELECT {branch}, {kind}, {number}, {customer}, SIRANO, ODEMEGUNU, ORAN, TUTAR, RAPOR_KODU, PROJE_KODU
FROM FATUVADE
WHERE FKOD = {oldKind} AND FATIRSNO = {oldNumber} AND CKOD = {oldCustomer} AND SUBE_KODU = {oldBranch})",
                          keys));
    });
}

// Gives the copy its own export file, packing-list row and line detail. The file record belongs to
// the whole document, the other two to one line.
void Tasiyici::IhracatKopyala(const TGnlKalem& line, int sira)
{
    // The key is that of the new line, looked up by its position, so the call must follow the post
    // of that line.
    const std::int32_t key = kaynak.IncKeyNoAl(q4, yeni.FtIrSip, sira, yeni.Yedek, yeni.Cari.Kod, yeni.FatIrs_No);
    const QString source = QStringLiteral(" WHERE DOSYANO = ") + core::Trnk(eski.FatIrs_No) +
                           QStringLiteral(" AND FATIRS_NO = ") + core::Trnk(eski.FatIrs_No) +
                           QStringLiteral(" AND CARI_KOD = ") + core::Trnk(eski.Cari.Kod) +
                           QStringLiteral(" AND FTIRSIP = ") + Kod(eski.FtIrSip);
    const QString number = core::Trnk(yeni.FatIrs_No);
    // The file record is copied with the first line only; doing it for each line would repeat it.
    if (sira == 1) {
        const QStringList columns = Sutunlar(q5, QStringLiteral("IHRDOSYAMAS"));
        // This insert names no columns, so the select must supply them in the table's own order,
        // which Sutunlar keeps.
        q5.Execute(QStringLiteral("INSERT INTO IHRDOSYAMAS SELECT ") +
                   SecimListesi(columns, {{QStringLiteral("DOSYANO"), number}, {QStringLiteral("FATIRS_NO"), number}}) +
                   QStringLiteral(" FROM IHRDOSYAMAS") + source);
    }
    const QStringList columns = Sutunlar(q5, QStringLiteral("CEKILIST"));
    // Four columns take the new number and I_YEDEK1 the new line's key; the remaining columns are
    // copied as they stand.
    const std::map<QString, QString> values{{QStringLiteral("DOSYANO"), number},
                                            {QStringLiteral("CEKILISTNO"), number},
                                            {QStringLiteral("FATIRS_NO"), number},
                                            {QStringLiteral("IRSALIYENO"), number},
                                            {QStringLiteral("I_YEDEK1"), QString::number(key)}};
    // Restricted to the row with this line's position, so that each call copies its own part of
    // the list.
    q5.Execute(QStringLiteral("INSERT INTO CEKILIST(") + columns.join(QLatin1Char(',')) + QStringLiteral(") SELECT ") +
               SecimListesi(columns, values) + QStringLiteral(" FROM CEKILIST") + source +
               QStringLiteral(" AND SIRA=") + QString::number(sira));
    // The detail is written from a copy, so the caller's line keeps the old key that the parcel
    // search needs.
    TGnlKalem detail = line;
    detail.IncKeyNo = key;
    kaynak.InsertOrderedKalemDetay(detail, false, false);
}

// Writes each source line as a new row and, for a transfer with a second header, a receiving row
// right after it. Keys that depend on the new rows are read back after each post. The header must
// already be saved, since its final number goes into the rows.
void Tasiyici::HareketKopyala()
{
    const TAltFat from = eski.FtIrSip;
    const TAltFat to = yeni.FtIrSip;
    const TAltFatInfo& info = AltFatInfo(to);
    const PARAM& prm = kaynak.Prm;
    // An order with Isletme_Kodu -1 gets no branch here; its lines are posted under their own
    // branches further down.
    const QString branch = Siparis(to) && yeni.Isletme_Kodu == -1 ? QString() : QString::number(yeni.Sube);
    const QChar altKod = Siparis(to) && yeni.Yedek == u'S' ? QChar() : yeni.Yedek;
    q2.SetTableName(QLatin1String(info.LineTable));
    q2.SetMasterFields(QStringList{QStringLiteral("IncKeyNo")});
    const QString lineWhere = StokSabitSQL(QStringLiteral("*"), to, QChar(), TStokSabitSecenek{.SadeceWhere = true},
                                           branch, yeni.FatIrs_No, yeni.Cari.Kod, altKod);
    // The bare condition is passed beside the full statement; mid(5) drops the leading word
    // "where" from it.
    q2.RecSQL(StokSabitSQL(QStringLiteral("*"), to, QChar(), TStokSabitSecenek{.Sade = true}, branch, yeni.FatIrs_No,
                           yeni.Cari.Kod, altKod),
              QLatin1String(info.ScreenLineTable), lineWhere.trimmed().mid(5));
    // The copy only adds rows: a post goes straight on to the next new row without reading the lines again.
    q2.ReadBackAfterPost = false;
    // The insert handler is switched off while rows are copied, so that it adds nothing to the
    // values written here, and is put back on each way out.
    const auto afterInsert = q2.AfterInsert;
    q2.AfterInsert = nullptr;
    struct RestoreAfterInsert {
        data::TXQuery& q;
        std::function<void()> f;
        ~RestoreAfterInsert() { q.AfterInsert = f; }
    } restore{q2, afterInsert};

    // The lines are copied from a working copy: a parcel's components get the parcel's new key there.
    std::vector<TGnlKalem> lines;
    for (const TGnlKalem* line : kaynak.Kalemler()->KlmList())
        lines.push_back(*line);
    // This case starts from afSIrs and the next from afSSip, so at most one of the two applies to
    // a run.
    const bool ihracat = from == TAltFat::afSIrs && prm.EFATIHRACAT && eski.Tipi == TFatTip::ftIhracat &&
                         eski.Exporttype != TIhrIthTip::ftIhrKayit && eski.Exporttype != TIhrIthTip::ftIhrKurFarki &&
                         !kaynak.Flagler.Has(TFlag::fgIrsdenFata);
    const bool siparisIhracat =
        from == TAltFat::afSSip && (yeni.Tipi == TFatTip::ftIhracat || yeni.Tipi == TFatTip::ftYurtDisi);
    // Row 0 is the outgoing side, row 1 the incoming one; without a second header there is only
    // row 0.
    const int rowsPerLine = Depo(to) && ikinci ? 2 : 1;
    try {
        for (std::size_t index = 0; index < lines.size(); ++index) {
            // Positions are numbered afresh from 1, closing gaps: source positions 1, 3 and 4
            // become 1, 2 and 3.
            const int sira = static_cast<int>(index) + 1;
            for (int row = 0; row < rowsPerLine; ++row) {
                const bool incoming = row == 1;
                // The receiving branch is the default of both queries for the incoming row only
                // and ends with this pass of the loop.
                const ScopedDefault branch2(q2, incoming ? SubeVarsayilani(ikinci->Sube) : QString());
                const ScopedDefault branch3(q3, incoming ? SubeVarsayilani(ikinci->Sube) : QString());
                // Each row starts from the working line again, so changes made for the outgoing
                // row do not carry over to the incoming one.
                TGnlKalem k = lines[index];
                // After a post the query may already stand on a fresh row; a second insert is then
                // not needed.
                if (q2.State() != data::dsInsert)
                    q2.Insert();
                k.Sira = sira;
                k.STra_FATIRSNO = yeni.FatIrs_No;
                k.STra_TAR = yeni.Tarih;
                k.STra_BGTIP = QChar::fromLatin1(info.BG);
                k.STra_HTUR = yeni.Yedek == u'M' ? QChar(u'E') : HareketTuruGetir(to, yeni.Tipi, k.STra_HTUR);
                // Turns net prices into gross ones and clears the rate. With a rate of 20 the
                // factor is 1.2, so 100 becomes 120 with rate 0. If the header says tax is already
                // included, only the rate is cleared.
                if (Evet(prm.KDVEKLENSIN) && FaturaTuru(to)) {
                    if (!yeni.KDV_Dahilmi) {
                        const double factor = 1 + k.STra_KDV / 100;
                        k.STra_NF *= factor;
                        k.STra_BF *= factor;
                        k.Yed_Bf *= factor;
                    }
                    // Must come after the factor is worked out from the rate.
                    k.STra_KDV = 0;
                }
                // An order or quotation line carries no delivery note and no receiving warehouse.
                if (Siparis(to) || Teklif(to)) {
                    k.Irsaliyeno.clear();
                    k.Gir_Depo_Kodu = 0;
                } else if (FaturaTuru(from) && FaturaTuru(to)) {
                    // An invoice copied to an invoice drops the order and delivery note of its
                    // source, so the new line does not claim them a second time.
                    k.STra_SIPNUM.clear();
                    k.STra_SIPKONT = 0;
                    k.Irsaliyeno.clear();
                    k.Irsaliyetar = platform::TDateTime();
                }
                if (incoming) {
                    const TAltFatInfo& in = AltFatInfo(ikinci->FtIrSip);
                    k.STra_FTIRSIP = QChar::fromLatin1(in.Code);
                    k.STra_GC = QChar::fromLatin1(in.GC);
                    // The second customer code takes precedence; the main one serves when it is
                    // empty.
                    k.STra_CARI_KOD = ikinci->Cari_Kod2.isEmpty() ? ikinci->Cari.Kod : ikinci->Cari_Kod2;
                    // The receipt sees the transfer from the other side: out of 1 into 2 becomes
                    // warehouse 2 with counterpart 1.
                    std::swap(k.DEPO_KODU, k.Gir_Depo_Kodu);
                    // Built from the unswapped line, so a local transfer reads in its original
                    // direction, for example "1-2". Other transfers get the customer code of the
                    // second header.
                    k.STra_ACIK = from == TAltFat::afLokalDepo
                                      ? QString::number(lines[index].DEPO_KODU) + QLatin1Char('-') +
                                            QString::number(lines[index].Gir_Depo_Kodu)
                                      : ikinci->Cari.Kod;
                    // When receipts need approval, the quantity waits in Stra_Exportmik and the
                    // moved quantity is zero: 5 pieces are stored as 5 there and 0 in STra_GCMIK.
                    if ((from == TAltFat::afDepo && Evet(prm.DEP_TRANS_ONAYLI)) ||
                        (from == TAltFat::afLokalDepo && Evet(prm.LokalDepoOnay))) {
                        k.Stra_Exportmik = k.STra_GCMIK;
                        k.STra_GCMIK = 0;
                    }
                    k.STra_SIPKONT = 0;
                } else {
                    k.STra_FTIRSIP = AltFatKodu(to);
                }
                // Ties a delivery line made from an order to its position in the new document.
                if ((to == TAltFat::afSIrs || to == TAltFat::afSAIrs) && Siparis(from))
                    k.Stra_IrsKont = sira;
                KalemHareketYaz(q2, k, prm);
                {
                    // For such orders, and for headers flagged 'P', the line's own branch is the
                    // default during this one post; otherwise the header's setting stays in force.
                    const bool lineBranch = (Siparis(to) && yeni.Isletme_Kodu == -1) || yeni.SipIrsFatFlag == u'P';
                    const ScopedDefault own(q2, lineBranch ? SubeVarsayilani(k.Stra_SubeKodu) : QString());
                    q2.Post();
                }

                // Koli_Inc -1 on a parcel item marks the parcel's head, whose components hold the
                // head's key in Koli_Inc. If the head had key 500 and its copy gets 900, waiting
                // components change from 500 to 900 before their turn comes.
                if (!incoming && lines[index].Koli_Inc == -1 && lines[index].KoliStok) {
                    q3.RecSQL(QStringLiteral("Select BILESENSTOK_KODU From StokKoli Where KoliStok_Kodu = ") +
                                  core::Trnk(lines[index].STra_KOD),
                              QStringLiteral("TblStokKoli"),
                              QStringLiteral("KoliStok_Kodu = ") + core::Trnk(lines[index].STra_KOD));
                    // The head has just been posted, so its new key can be read; earlier there
                    // would be none.
                    const std::int32_t parcelKey =
                        kaynak.IncKeyNoAl(q4, to, sira, yeni.Yedek, yeni.Cari.Kod, yeni.FatIrs_No);
                    for (; !q3.Eof(); q3.Next()) {
                        const QString component = q3.Fields(0).AsString();
                        // Searching starts after the head and asks for both item and old key, so
                        // equal items of other parcels are not taken. A component changed once no
                        // longer matches, so a repeated item finds the next line.
                        const auto it = std::find_if(lines.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                                                     lines.end(), [&](const TGnlKalem& later) {
                                                         return later.STra_KOD == component &&
                                                                later.Koli_Inc == lines[index].IncKeyNo;
                                                     });
                        if (it != lines.end())
                            it->Koli_Inc = parcelKey;
                    }
                }
                if (!incoming && ihracat) {
                    // Runs once per source line, on the outgoing row, after the post that gives
                    // the new line its key.
                    IhracatKopyala(lines[index], sira);
                } else if (!incoming && siparisIhracat) {
                    TGnlKalem detail = lines[index];
                    detail.IncKeyNo = kaynak.IncKeyNoAl(q4, to, sira, yeni.Yedek, yeni.Cari.Kod, yeni.FatIrs_No);
                    kaynak.InsertOrderedKalemDetay(detail, false, false);
                }
            }
        }
    } catch (const platform::Exception&) {
        // A document saved without some of its lines is no copy: the failure ends the copy, so that the
        // transaction it runs in rolls back.
        if (form) {
            // The form gets the database error with its statement, and then a plain warning for
            // the user.
            form->EkleOK(false, &q2, {}, {});
            form->Ekle(false, 0, 0, THataTip::htIkaz, QStringLiteral("Hareketler kopyalanamadı"));
        }
        throw;
    }
    Bilgi(QStringLiteral("Hareketler kopyalandı"));
}

// Re-keys all lines of the document with a single update, without loading them. New values come
// from the new header, the condition from the old one.
void Tasiyici::HareketTasi()
{
    const TAltFat from = eski.FtIrSip;
    const TAltFat to = yeni.FtIrSip;
    const TAltFatInfo& info = AltFatInfo(to);
    // The warehouse movement type is passed on only when the source is a warehouse document.
    const QChar h = HareketTuruGetir(to, yeni.Tipi, Ambar(from) ? yeni.AmbHarTur : QChar());
    QString sql = QStringLiteral("Update ") + QLatin1String(info.LineTable) + QStringLiteral("\nSet FISNO = ") +
                  core::Trnk(yeni.FatIrs_No) + QStringLiteral(", STHAR_TARIH = ") + Tarih(yeni.Tarih);
    // A delivery note that stays one takes its delivery date from the header; one that becomes an
    // invoice keeps the date of the delivery.
    if (IrsaliyeTuru(from) && from == to)
        sql += QStringLiteral(", IRSALIYE_TARIH = ") + Tarih(yeni.Tarih);
    sql += QStringLiteral(", ") + AlanEsittirSQL(QStringLiteral("StHar_Kod1"), yeni.Kod1) + QStringLiteral(", ") +
           AlanEsittirSQL(QStringLiteral("StHar_Kod2"), yeni.Kod2);
    // A blank code leaves the lines' C_Yedek6 as it was rather than clearing it.
    if (yeni.Yedek > u' ')
        sql += QStringLiteral(", C_Yedek6 = ") + Harf(yeni.Yedek);
    sql += QStringLiteral(", STHAR_FTIRSIP = ") + Kod(to) + QStringLiteral(", StHar_Aciklama = ") +
           core::Trnk(yeni.Cari.Kod);
    // Lines already of the given type keep it and the others take the new one. With amount 'E' and
    // new type 'J', an 'E' line stays 'E' and an 'A' line becomes 'J'.
    const auto keepAmountLines = [&](QChar amount) {
        return QStringLiteral(", STHAR_HTUR = (CASE WHEN STHAR_HTUR = ") + Harf(amount) +
               QStringLiteral(" THEN STHAR_HTUR ELSE ") + Harf(h) + QStringLiteral(" END )");
    };
    // Warehouse documents are tested first, so their lines change type without exception, even if
    // the new kind is an invoice.
    if (Ambar(from))
        sql += QStringLiteral(", STHAR_HTUR = ") + Harf(h);
    else if (FaturaTuru(to) || IrsaliyeTuru(to))
        sql += keepAmountLines(u'E');
    else if (Siparis(to))
        sql += keepAmountLines(u'K');
    else
        sql += QStringLiteral(", STHAR_HTUR = ") + Harf(h);
    sql += QStringLiteral(", STHAR_BGTIP = ") + Harf(QChar::fromLatin1(info.BG));
    // Orders marked 'S' are searched without that code, matching how HareketKopyala passes it for
    // their lines.
    const QChar altKod = Siparis(from) && eski.Yedek == u'S' ? QChar() : eski.Yedek;
    // Appended last because it supplies the WHERE part; without it the update would reach the
    // whole table.
    sql += StokSabitSQL(QStringLiteral("*"), from, QChar(), TStokSabitSecenek{.SadeceWhere = true},
                        QString::number(yeni.Sube), eski.FatIrs_No, eski.Cari.Kod, altKod);
    try {
        q2.Execute(sql);
    } catch (const platform::Exception&) {
        if (form) {
            form->EkleOK(false, &q2, {}, {});
            form->Ekle(false, 0, 0, THataTip::htIkaz, QStringLiteral("Hareketler düzeltilemedi"));
        }
        throw;
    }
    Bilgi(QStringLiteral("Hareketler düzeltildi"));
}

// Carries the line notes along, if c_yedek3 is on. With loaded lines each note is found through
// the backup of its line; otherwise a move re-keys them all in one statement.
void Tasiyici::SatirAciklamalari()
{
    if (!Evet(kaynak.Prm.c_yedek3))
        return;
    const TGnlKalemler& lines = *kaynak.Kalemler();
    // The backups hold the lines' original keys, so both the lines and their backups must be
    // present.
    const bool loaded = lines.KalemAdedi() > 0 && lines.GetYedekKalem(0) != nullptr;
    if (!loaded) {
        // Without loaded lines a copy has no lines of its own to give notes to; only a move re-keys them.
        if (kopya)
            return;
        Yaz(form, q1, [&] {
            q1.Execute(QStringLiteral("Update SSatirAc\nSet BgTip = ") + Kod(yeni.FtIrSip) +
                       QStringLiteral(", FatNo = ") + core::Trnk(yeni.FatIrs_No) + QStringLiteral(", CKod = ") +
                       core::Trnk(yeni.Cari.Kod) + QStringLiteral("\nWhere Sube_Kodu = ") + QString::number(yeni.Sube) +
                       QStringLiteral("\nAnd CKod = ") + core::Trnk(eski.Cari.Kod) + QStringLiteral("\nAnd FatNo = ") +
                       core::Trnk(eski.FatIrs_No) + QStringLiteral("\nAnd BgTip = ") + Kod(eski.FtIrSip));
        });
        return;
    }
    // A copy reads the customer's notes without number or kind, because each backup line brings
    // its own of these in the search key. A move is confined to the one document.
    QString sql = QStringLiteral("Select * From SSatirAc\nWhere Sube_Kodu = ") + QString::number(yeni.Sube) +
                  QStringLiteral("\nAnd CKod = ") + core::Trnk(eski.Cari.Kod);
    if (!kopya)
        sql += QStringLiteral("\nAnd FatNo = ") + core::Trnk(eski.FatIrs_No) + QStringLiteral("\nAnd BgTip = ") +
               Kod(eski.FtIrSip);
    q1.SetTableName(QStringLiteral("SSatirAc"));
    q1.SetMasterFields(QStringList{QStringLiteral("Sube_Kodu"), QStringLiteral("BgTip"), QStringLiteral("FatNo"),
                                   QStringLiteral("CKod"), QStringLiteral("SiraNo")});
    Yaz(form, q1, [&] {
        q1.RecSQL(sql);
        for (int i = 0; i < lines.KalemAdedi(); ++i) {
            const TGnlKalem& backup = *lines.GetYedekKalem(i);
            // The order of the parts must follow the master fields set above: branch, kind,
            // number, customer, position.
            const QStringList key{QString::number(yeni.Sube), QString(backup.STra_FTIRSIP), backup.STra_FATIRSNO,
                                  backup.STra_ACIK, QString::number(backup.Sira)};
            // A line without a note is normal and is passed over.
            if (!q1.FindKey(key))
                continue;
            if (kopya) {
                // The values are taken before the insert, which leaves the found row. Null fields
                // are skipped and stay unset in the new row.
                std::vector<std::pair<QString, platform::Variant>> values;
                for (int f = 0; f < q1.FieldCount(); ++f)
                    if (!q1.Fields(f).IsNull())
                        values.emplace_back(q1.Fields(f).FieldName(), q1.Fields(f).AsVariant());
                // The new line must already be in the table, so the lines have to be copied before
                // the notes. A negative key means no such line was found, and its note is left
                // out.
                const std::int32_t lineKey =
                    kaynak.IncKeyNoAl(q4, yeni.FtIrSip, i + 1, yeni.Yedek, yeni.Cari.Kod, yeni.FatIrs_No);
                if (lineKey < 0)
                    continue;
                q1.Insert();
                for (const auto& [name, value] : values)
                    q1.FieldByName(name).SetAsVariant(value);
                // The new keys are set after the general copy, which would otherwise put the
                // source's values back.
                q1.FieldByName(QStringLiteral("BGTIP")).SetAsString(QString(AltFatKodu(yeni.FtIrSip)));
                q1.FieldByName(QStringLiteral("FATNO")).SetAsString(yeni.FatIrs_No);
                q1.FieldByName(QStringLiteral("CKOD")).SetAsString(yeni.Cari.Kod);
                q1.FieldByName(QStringLiteral("SIRANO")).SetAsInteger(i + 1);
                q1.FieldByName(QStringLiteral("INCKEYNO")).SetAsInteger(lineKey);
                q1.Post();
            } else {
                // A move changes kind, number and customer only; the note keeps its position and
                // line key.
                q1.Edit();
                q1.FieldByName(QStringLiteral("BGTIP")).SetAsString(QString(AltFatKodu(yeni.FtIrSip)));
                q1.FieldByName(QStringLiteral("FATNO")).SetAsString(yeni.FatIrs_No);
                q1.FieldByName(QStringLiteral("CKOD")).SetAsString(yeni.Cari.Kod);
                q1.Post();
            }
        }
    });
}

// Re-keys the serial rows of a moved document. It does nothing without a session, with serial
// tracking off, or when the source is an order or quotation.
void Tasiyici::Seriler()
{
    const erp::TG_VClass* session = erp::CurrentGV();
    if (!session || session->Seri_Takibi() != u'E' || Siparis(eski.FtIrSip) || Teklif(eski.FtIrSip))
        return;
    const QChar h = HareketTuruGetir(yeni.FtIrSip, yeni.Tipi, yeni.AmbHarTur);
    Yaz(form, q1, [&] {
        // The direction of the old kind is part of the condition, so the opposite side of a
        // transfer with the same number and customer is not touched.
        q1.Execute(QStringLiteral("Update Seritra\nSet BelgeNo = ") + core::Trnk(yeni.FatIrs_No) +
                   QStringLiteral(", HarAcik = ") + core::Trnk(yeni.Cari.Kod) + QStringLiteral(", BelgeTip = ") +
                   Harf(h) + QStringLiteral("\nWhere Sube_Kodu = ") + QString::number(yeni.Sube) +
                   QStringLiteral("\nAnd HarAcik = ") + core::Trnk(eski.Cari.Kod) + QStringLiteral("\nAnd BelgeNo = ") +
                   core::Trnk(eski.FatIrs_No) + QStringLiteral("\nAnd GcKod = ") +
                   Harf(QChar::fromLatin1(AltFatInfo(eski.FtIrSip).GC)));
    });
}

} // namespace

// Runs the parts chosen in Bolumler. False means the right was refused or the transaction did not
// start, and nothing was written; later failures are thrown. With Transaction false the caller
// must roll back on an exception, since earlier parts may already be written.
bool BelgeKopyala(THataForm* HataForm, TFaturaDocNumber* DocNumber, TGnlFat& Kaynak, TUstBilgiler& YeniUst,
                  const TGnlFatEk* UstEk, bool Transaction, int Bolumler, BelgeKopyalaMod Mod,
                  const TUstBilgiler* IkinciUst)
{
    const bool kopya = Mod == BelgeKopyalaMod::Kopya;
    const bool rights = KopyaYetkiKontroluGerekli(Kaynak, YeniUst, Mod);
    if (rights) {
        const core::TBasisClass* session = core::CurrentSession();
        // A copy asks for the right to create, a move for the right to change, both on the new
        // document's date. Without a session, -1 stands for module and program.
        if (!IslemYetkiKontrol(session ? session->Vorelk_Modul() : -1, session ? session->Vorelk_Program() : -1,
                               kopya ? QStringLiteral("Kayıt") : QStringLiteral("Düzeltme"), {}, YeniUst.Tarih,
                               HataForm))
            return false;
    }

    // The source's header is kept as loaded, so that a move's statements read its old keys throughout.
    Tasiyici run(HataForm, Kaynak, YeniUst, Mod, IkinciUst);
    // The queries follow the same decision, so a case that needs no check is not stopped by them
    // later.
    for (data::TXQuery* q : {&run.q1, &run.q2, &run.q3, &run.q4, &run.q5})
        q->RightChecking = rights;
    run.q1.AfterUpdateOpr = data::auNone;

    if (Transaction && !data::BeginTransac())
        return false;
    try {
        // The header comes first: saving a copy may change its number, and the later parts write
        // the number they find in the new header.
        if (Bolumler & BelgeKopyalaBolum::Ust) {
            if (kopya)
                run.UstKopyala(DocNumber);
            else
                run.UstTasi();
        }
        // Extras are handled only in a move; for a copy this bit has no effect, and the same holds
        // for the serials below.
        if ((Bolumler & BelgeKopyalaBolum::UstEk) && !kopya)
            run.UstEkTasi(UstEk);
        if (Bolumler & BelgeKopyalaBolum::Vade)
            run.Vadeler();
        if (Bolumler & BelgeKopyalaBolum::Hareket) {
            if (kopya)
                run.HareketKopyala();
            else
                run.HareketTasi();
        }
        // After the lines, because copied notes need the keys of the new lines.
        if (Bolumler & BelgeKopyalaBolum::SatirAciklama)
            run.SatirAciklamalari();
        if ((Bolumler & BelgeKopyalaBolum::Seri) && !kopya)
            run.Seriler();
        if (Transaction)
            data::CommitTransac();
        // Catches aborts as well as database errors, so that no part of the document remains, and
        // passes the exception on unchanged.
        return true;
    } catch (...) {
        if (Transaction)
            data::RollbackTransac();
        throw;
    }
}

} // namespace documents
