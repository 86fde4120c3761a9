// The side records a saved or deleted document writes: its approval workflow row, its CRM sales activity, the
// log row of a deleted document and the trace lines of the detailed log.
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "core/bridges.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "data/query.h"
#include "documents/lines/document_kinds.h"
#include "documents/lines/export_rows.h"
#include "erp/data_shortcuts.h"
#include "erp/erp_session.h"
#include "erp/integration.h"
#include "erp/module_registry.h"
#include "erp/record_log.h"
#include "messaging/workflow.h"
#include "platform/exceptions.h"
#include "platform/text_format.h"

#include <QBuffer>

namespace documents {

namespace {

using core::Message;
using core::Module;

// The first two texts mark the refreshed description of a pending approval as that of a new or a
// changed record; WFIslem picks between them by the approval letter.
constexpr Message YeniKayit{Module::Vorelk, 2714};
constexpr Message DegisenKayit{Module::Vorelk, 541};
constexpr Message CariKodu{Module::Fatura, 1121};
constexpr Message CariIsmi{Module::Fatura, 1122};
constexpr Message BelgeNo{Module::Fatura, 1114};
constexpr Message Tutar{Module::Fatura, 961};
constexpr Message SiparisAktivitesi{Module::Fatura, 683};
constexpr Message FaturaAktivitesi{Module::Crm, 1341};
constexpr Message SiparisAciklamasi{Module::Crm, 1342};
constexpr Message FaturaAciklamasi{Module::Crm, 1343};

// The record status the path chooser gets: a new or a changed record.
constexpr std::uint8_t YeniKayitDurumu = 3;
constexpr std::uint8_t DegisenKayitDurumu = 2;

bool Evet(QChar value)
{
    return value == u'E';
}
// A missing or blank approval letter is read as 'A', so documents that never went through a
// workflow follow the same branch in WFIslem as approved ones.
QChar Harf(QChar value)
{
    return value.isNull() || value == u' ' ? u'A' : value;
}
// The name is used both to select the columns of the header record and as an argument to the path
// chooser. Whatever is neither an order nor an offer belongs to TblFatuIrs.
QString HeaderTable(TAltFat kind)
{
    if (Siparis(kind))
        return QStringLiteral("TblSipamas");
    return Teklif(kind) ? QStringLiteral("TblTeklifMas") : QStringLiteral("TblFatuIrs");
}
// Throws instead of returning null, so callers can use the reference directly.
// CRMSatisAktivitesiYaz calls it inside its try block and reports the failure through ErrMes;
// WFIslem and SilinenKayitYaz let the exception out.
const core::TBasisClass& Session()
{
    const core::TBasisClass* session = core::CurrentSession();
    if (!session)
        throw platform::Exception(QStringLiteral("The thread has no session"));
    return *session;
}
// Without an ERP session the branch is 0.
std::int16_t SessionBranch()
{
    const erp::TG_VClass* session = erp::CurrentGV();
    return session ? session->Vorelk_Sube() : 0;
}

} // namespace

// Puts the document number and customer code before each message, so that trace lines of different
// documents can be told apart.
void TGnlFat::InvoiceTraceLogWrite(const QString& Header, const QString& LogMessage) const
{
    erp::DetayLogYaz(Header, QStringLiteral("Invoice:") + Ust.FatIrs_No + QStringLiteral(" Customer: ") + Ust.Cari.Kod +
                                 QStringLiteral(" | LogMessage:") + LogMessage);
}

// Opens an approval round for a header if a workflow path applies to it, and marks the header as
// pending. UstB null means the document's own header. OnayNum and OnayTipi are changed in memory
// only, so storing them in the header's row is left to the caller. Without WorkPlace nothing
// happens.
void TGnlFat::WFIslem(TUstBilgiler* UstB, bool YeniMi, std::int32_t SubeMerkezDon)
{
    const core::TBasisClass& session = Session();
    if (!session.WorkPlaceVarMi())
        return;
    TUstBilgiler& header = UstB ? *UstB : Ust;
    const TAltFat kind = header.FtIrSip;

    // The running module and program are only the fallback: when the document kind has a module of
    // its own, both values are replaced together.
    int modul = session.Vorelk_Modul();
    int program = session.Vorelk_Program();
    {
        int kindModul = 0;
        int kindProgram = 0;
        BelgeModulProgram(kind, kindModul, kindProgram);
        if (kindModul > 0) {
            modul = kindModul;
            program = kindProgram;
        }
    }
    // Captures modul by reference, so it uses the value settled above. The program number is a
    // parameter because a new round names pathProgram, whereas a refreshed description names
    // program.
    auto description = [&](int programNo, bool withCurrency) {
        return QStringLiteral("[") + erp::ProgramAdiBul(modul, programNo) + QStringLiteral("] ") +
               core::MesajGetir(CariKodu) + QLatin1Char(':') + header.Cari.Kod + QStringLiteral(" / ") +
               core::MesajGetir(CariIsmi) + QLatin1Char(':') + header.Cari.Isim + QStringLiteral(" / ") +
               core::MesajGetir(BelgeNo) + QLatin1Char(':') + header.FatIrs_No + QStringLiteral(" / ") +
               core::MesajGetir(Tutar) + QLatin1Char(':') + core::DBFloatStr(header.GenelToplam) +
               (withCurrency ? QLatin1Char(' ') + session.TamSayiParaBr() : QString()) + QStringLiteral(" / ");
    };

    // A changed document: an approved one starts a new round; one still awaiting approval gets its description
    // refreshed when its total changed.
    if (!YeniMi) {
        const QChar letter = Harf(header.OnayTipi);
        if (letter != u'A') {
            // EskiUst gives the total to compare with: 100 before and 120 now rewrites the
            // description, 100 and 100 leaves it alone.
            if (header.GenelToplam != EskiUst.GenelToplam && (letter == u'I' || letter == u'U')) {
                const QString text = QStringLiteral("[") + core::MesajGetir(letter == u'I' ? YeniKayit : DegisenKayit) +
                                     QStringLiteral("] ") + description(program, false);
                data::TXQuery q;
                // Approval number and operation letter together pick the workflow row.
                q.Execute(QStringLiteral("UPDATE TBLWORKFLOWTRA SET ILKACIKLAMA=") + core::Trnk(text) +
                          QStringLiteral(" WHERE ONAYNUMARASI=") + QString::number(header.OnayNum) +
                          QStringLiteral(" AND DBOPTYPE=") + core::Trnk(QString(letter)));
            }
            return;
        }
    }

    // The header as one record of its table, for the path chooser.
    const QString table = HeaderTable(kind);
    data::TXQuery record;
    QString sql = QStringLiteral("Select * From ") + table + QStringLiteral("\nWhere FtIrSip = ") +
                  core::Trnk(QString(AltFatKodu(kind))) + QStringLiteral("\nAnd FatIrs_No = ") +
                  core::Trnk(header.FatIrs_No) + QStringLiteral("\nAnd Cari_Kodu = ") + core::Trnk(header.Cari.Kod);
    if (header.Yedek > u' ' && header.Yedek != u'D' && header.Yedek != u'M')
        sql += QStringLiteral("\nAnd Yedek = ") + core::Trnk(QString(header.Yedek));
    sql += QStringLiteral("\nAnd Sube_Kodu = ") + QString::number(header.Sube) + QStringLiteral("\nAnd 1 = 2");
    // The condition 1 = 2 returns no rows, only the columns of the table. Insert then gives an
    // empty record to fill; there is no Post, so nothing is written to the header table by this
    // query.
    record.RecSQL(sql);
    record.Insert();
    UstBilgiAlanYaz(record, header);
    // The path chooser reads the record's columns as properties of one object.
    QObject columns;
    // Each column becomes a dynamic property named after the field, with its value as text. Column
    // names and their spelling are therefore what the path chooser can refer to.
    for (int i = 0; i < record.FieldCount(); ++i)
        columns.setProperty(record.Fields(i).FieldName().toLatin1().constData(), record.Fields(i).AsString());

    const bool gruplu =
        Flagler.Has(TFlag::fgIrsdenFata) || Flagler.Has(TFlag::fgSipIrsFat) || Flagler.Has(TFlag::fgTopluFat);
    // For grouped documents other than depot ones the program number comes from the kind: a kind
    // with enum value 2 is looked up under program 3. The same number is later stored in the
    // workflow row.
    const int pathProgram = gruplu && !Depo(kind) ? static_cast<int>(kind) + 1 : program;
    const bool otomatik = Flagler.Has(TFlag::fgVrnOpen) || Flagler.Has(TFlag::fgWeb);
    const QString path =
        core::WorkFlowPathGoster(session.Vorelk_User(), modul, pathProgram,
                                 YeniMi ? YeniKayitDurumu : DegisenKayitDurumu, &columns, table, otomatik ? 1 : 0, 1)
            .trimmed();
    // Without a path no approval is needed, and the header keeps the number and letter it came
    // with.
    if (path.isEmpty())
        return;

    // The tables the save will touch.
    QString tables = Siparis(kind)  ? QStringLiteral("TblSipamas,TblSipatra")
                     : Teklif(kind) ? QStringLiteral("TblTeklifMas,TblTeklifTra")
                                    : QStringLiteral("TblFatuIrs,TblStHar");
    if (!Teklif(kind)) {
        const bool depoCariye = kind == TAltFat::afDepo && Evet(Prm.DEP_TRANS_CARIYE) && SubeMerkezDon == 0;
        // True when the save leaves the customer account alone, and every part must hold for that.
        // An open invoice (ftAcik) already fails the second part, so TblCahar is listed. A
        // transfer with DEP_TRANS_CARIYE 'E' and SubeMerkezDon 0 fails the first, with the same
        // result.
        const bool cariyeIslenmez = !depoCariye &&
                                    (!(header.Tipi == TFatTip::ftAcik || header.Tipi == TFatTip::ftIade ||
                                       header.Tipi == TFatTip::ftZIade || header.Tipi == TFatTip::ftIhracat) ||
                                     !FaturaTuru(kind)) &&
                                    !(Siparis(kind) && header.Yedek == u'S') && !KapaliFaturaCariyeYaz() &&
                                    !(Flagler.Has(TFlag::fgIrsdenFata) && header.Tipi != TFatTip::ftKapali) &&
                                    !(Evet(Prm.IRS_CARI) && IrsaliyeTuru(kind) && header.Tipi != TFatTip::ftKapali &&
                                      IrsIhrCariIsle(header.Tipi, kind)) &&
                                    !OzelNakliyeIrsaliyesiMi(Prm, kind);
        if (!cariyeIslenmez)
            tables += QStringLiteral(",TblCahar");
        const erp::TG_VClass* gv = erp::CurrentGV();
        // Depot transfers count for accounting only when the ERP session has depot integration
        // switched on; afLokalDepo is left out even then.
        const bool depoEntegre = gv && gv->Ent_F().depo_trans_ent() == u'E';
        if (core::MuhEntegVarMi() && (Flagler.Has(TFlag::fgIrsdenFata) || FaturaTuru(kind) || SiparisIslem() ||
                                      (depoEntegre && Depo(kind) && kind != TAltFat::afLokalDepo)))
            tables += QStringLiteral(",TblMuhagec");
        // The cash table is listed only for ftKapali and ftMuhtelIf, and only on invoices or
        // documents made from waybills.
        if ((FaturaTuru(kind) || Flagler.Has(TFlag::fgIrsdenFata)) &&
            (header.Tipi == TFatTip::ftKapali || header.Tipi == TFatTip::ftMuhtelIf))
            tables += QStringLiteral(",TblKasa");
    }
    const erp::TG_VClass* gv = erp::CurrentGV();
    if (gv && gv->Seri_Takibi() == u'E' && !Siparis(kind) && !Teklif(kind))
        tables += QStringLiteral(",TblSeritra");
    if (Evet(Prm.c_yedek3))
        tables += QStringLiteral(",TblSSatirAc");

    messaging::TWorkFlowTra row;
    // A changed document that already has an approval number starts its new round under that
    // number, which ties the rounds together.
    if (!YeniMi && header.OnayNum > 0)
        row.ONAYNUMARASI = header.OnayNum;
    row.PATHKODU = path;
    row.MODULNO = modul;
    row.PROGRAMNO = pathProgram;
    row.DURUMU = messaging::TWFDurum::wfDBeklemede;
    row.DBOPTYPE = YeniMi ? erp::TWFDBOpType::wfOpInsert : erp::TWFDBOpType::wfOpUpdate;
    row.ILKACIKLAMA = row.GetUpdInsValue() + description(pathProgram, true);
    row.WFONTABLES = tables;
    row.WFPROCESSTYPE = messaging::TWFProcessType::wfProInsert;
    // Has to run before the next step, which takes INCKEYNO from the row as the approval number.
    row.ExecMainProcess(messaging::TWFProcessType::wfProNone);
    // A new document takes the key of the row as its number. A changed one with number 40 keeps
    // 40; one with 0 takes the key too.
    if (YeniMi || header.OnayNum < 1)
        header.OnayNum = row.INCKEYNO;
    // These are the letters tested near the top on the next save, where they mark the document as
    // still pending.
    header.OnayTipi = YeniMi ? u'I' : u'U';
}

// Replaces the document's sales activity by deleting it and inserting it anew, so a repeated save
// does not leave two. On platform::Exception it returns false with the text in ErrMes. No
// transaction is opened here, so undoing the delete after a failed insert depends on the caller.
bool TGnlFat::CRMSatisAktivitesiYaz(QString& ErrMes)
{
    try {
        const core::TBasisClass& session = Session();
        data::TXQuery own;
        // Uses the document's second query when there is one and a local one otherwise.
        data::TXQuery& q = FQuery2 ? *FQuery2 : own;
        q.RecSQL(QStringLiteral("SELECT CRMKULKOD FROM CRMKULLANP WHERE KULLANICI_NO=") +
                 core::Trnk(QString::number(session.Vorelk_User())));
        // A user without a CRM code does not stop the activity; the code is then passed on empty.
        const QString crmKod = q.Eof() ? QString() : q.Fields(0).AsString();

        // Only afSSip is written as an order; any other kind takes the invoice type and texts.
        const bool siparis = FAltFat == TAltFat::afSSip;
        const QString tip = siparis ? QStringLiteral("2") : QStringLiteral("1");
        // The code is a message text followed by the document number. The delete finds the earlier
        // activity by this very string, so a changed text or number leaves the old row in place.
        const QString kod = core::MesajGetir(siparis ? SiparisAktivitesi : FaturaAktivitesi) + Ust.FatIrs_No;
        // Only this document's own activity goes: a code that merely contains its number is another's.
        q.Execute(QStringLiteral("DELETE FROM CRMSATAKT WHERE SATAKTKOD = ") + core::Trnk(kod) +
                  QStringLiteral(" AND SATAKTTIPKOD=") + core::Trnk(tip));
        const QString today = core::Trnk(core::DBDateStr(platform::TDateTime::Now()));
        const QString aciklama = platform::Format(core::MesajGetir(siparis ? SiparisAciklamasi : FaturaAciklamasi),
                                                  {platform::Variant(Ust.FatIrs_No)});
        // The thirteen values are matched to the columns by position, so both lists must be
        // changed together. The code also serves as the name, and one date string fills all three
        // date columns.
        q.Execute(QStringLiteral("INSERT INTO CRMSATAKT (SATAKTKOD,SATAKTISIM,CARI_KOD,SATAKTYAPILAN,SATAKTTIPKOD,"
                                 "ACIKLAMA,DURUM,CRMKULKOD,KAYITTARIH,AKTTARIH,KAYITTARIHI,KAYITYAPANKUL,SUBE_KODU)"
                                 "  VALUES (") +
                  QStringList{core::Trnk(kod), core::Trnk(kod), core::Trnk(Ust.Cari.Kod),
                              core::Trnk(QStringLiteral("C")), core::Trnk(tip), core::Trnk(aciklama),
                              core::Trnk(QStringLiteral("K")), core::Trnk(crmKod), today, today, today,
                              core::Trnk(session.Vorelk_User_Name()), QString::number(SessionBranch())}
                      .join(QLatin1Char(',')) +
                  QLatin1Char(')'));
        return true;
    } catch (const platform::Exception& e) {
        ErrMes = e.Message();
        return false;
    }
}

// Logs a deleted document in two steps: first a row with its keys, then the text streamed into
// that row's SILINEN_KAYIT column. Failures are thrown, so the caller learns of them; if the
// second step fails, the row has already been posted.
void TGnlFat::SilinenKayitYaz(const QString& Text)
{
    const core::TBasisClass& session = Session();
    data::TXQuery q;
    q.SetTableName(QStringLiteral("TBLSILINENKAYITLAR"));
    q.SequenceName = QStringLiteral("TBLSILINENKAYITLAR_SEQ");
    // Asks the query to keep the key of the posted row, which the second step needs to find it
    // again.
    q.GetLastRecordId = true;
    q.RecSQL(QStringLiteral("SELECT * FROM SILINENKAYITLAR WHERE 1=2"));
    q.Insert();
    q.FieldByName(QStringLiteral("MODUL_NO")).SetAsInteger(session.Vorelk_Modul());
    q.FieldByName(QStringLiteral("PROGRAM_NO")).SetAsInteger(session.Vorelk_Program());
    const QString date = core::DBDateStr(Ust.Tarih);
    // A sales invoice is identified by its number alone, with the customer code as mere
    // information. For a purchase invoice the customer code is the second key, since different
    // suppliers can use the same number. Other kinds get no key or information columns.
    if (FAltFat == TAltFat::afSFat) {
        q.FieldByName(QStringLiteral("KEY1")).SetAsString(Ust.FatIrs_No);
        q.FieldByName(QStringLiteral("INFOCOLUMN1")).SetAsString(date);
        q.FieldByName(QStringLiteral("INFOCOLUMN2")).SetAsString(Ust.Gib_Fatirs_No);
        q.FieldByName(QStringLiteral("INFOCOLUMN3")).SetAsString(Ust.Cari.Kod);
    } else if (FAltFat == TAltFat::afAFat) {
        q.FieldByName(QStringLiteral("KEY1")).SetAsString(Ust.FatIrs_No);
        q.FieldByName(QStringLiteral("KEY2")).SetAsString(Ust.Cari.Kod);
        q.FieldByName(QStringLiteral("INFOCOLUMN1")).SetAsString(date);
        q.FieldByName(QStringLiteral("INFOCOLUMN2")).SetAsString(Ust.Gib_Fatirs_No);
    }
    q.Post();
    // A negative key means that the row cannot be addressed, so the text would have nowhere to go.
    if (q.LastRecordId < 0)
        throw platform::Exception(QStringLiteral("The deleted-record log row got no key"));

    // Two bytes per character, low byte first, without a terminator.
    QByteArray bytes;
    bytes.reserve(static_cast<int>(Text.size()) * 2);
    // The bytes are written one by one, which makes the order independent of the machine. 'A'
    // (0x0041) becomes 41 00 and 'ş' (0x015F) becomes 5F 01.
    for (const QChar c : Text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    // The buffer reads straight from bytes, which must stay alive and unchanged until the transfer
    // is done.
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    if (!erp::BlobStreamTransfer(QStringLiteral("SELECT * FROM SILINENKAYITLAR WHERE INCKEYNO = ") +
                                     QString::number(q.LastRecordId),
                                 QStringLiteral("SILINEN_KAYIT"), &stream, erp::StreamToBlob))
        throw platform::Exception(QStringLiteral("The deleted document's text could not be stored in its log row"));
}

} // namespace documents
