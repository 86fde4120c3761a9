/*
 * Builds the HTML notice for a workflow step and mails it to the users that the mail type selects.
 * WorkFlowMailGonder copies the row into a Notice, looks up the path and the closer, writes the
 * page, then works out recipients and attachment and sends. One query object serves these lookups
 * in turn, so each helper copies its values out before the next statement runs. WorkFlowPDFOlustur
 * reaches the same PDF helper straight from a row, without a page. The session bound to the thread
 * supplies the SQL filter, the database name and the program directory.
 */
#include "messaging/workflow_mail.h"

#include "core/family_entries.h"
#include "core/helper_library.h"
#include "core/localization.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_text.h"
#include "erp/erp_session.h"
#include "erp/module_registry.h"
#include "messaging/eposta.h"
#include "messaging/html_page.h"

#include <optional>

namespace messaging {

using core::Message;
using core::Module;
using core::Trnk;

namespace {

constexpr Message NoticeTitle{Module::WorkFlow, 74};
constexpr Message PathLabel{Module::WorkFlow, 3};
constexpr Message RecordLabel{Module::WorkFlow, 75};
constexpr Message NoteLabel{Module::WorkFlow, 76};
constexpr Message ClosedAtLabel{Module::WorkFlow, 77};
constexpr Message RecordBy{Module::WorkFlow, 78};
constexpr Message WasApproved{Module::WorkFlow, 79};
constexpr Message AwaitsYou{Module::WorkFlow, 174};
constexpr Message PathFinished{Module::WorkFlow, 175};
constexpr Message WasRejected{Module::WorkFlow, 184};
constexpr Message HandedBack{Module::WorkFlow, 203};
constexpr Message PassedOnOverdue{Module::WorkFlow, 205};
constexpr Message NoPdfEntry{Module::WorkFlow, 9803};

// The values of the row a notification tells of.
struct Notice {
    QString ILKACIKLAMA;
    QString PATHKODU;
    QString ACIKLAMA;
    // The user who closed the step: named in the approval and rejection sentences and left out of
    // the recipients.
    std::int32_t KAPKULLANICINO = 0;
    std::int32_t MODULNO = 0;
    std::int32_t PROGRAMNO = 0;
    // Goes into the links as onaynum and narrows the search for the record owner.
    std::int32_t ONAYNUMARASI = 0;
    platform::TDateTime CIKISZAMANI;
    std::int32_t KULLANICINO = 0;
    // Can be true only for a notice built from an object; it brings the links into the page even
    // when the path is finished or the process type has none.
    bool FromVrnExtApi = false;
    std::int32_t INCKEYNO = 0;
};

// Reads the current row by column name and does not move the query. FromVrnExtApi has no column
// here and keeps its default, false.
Notice FromRow(data::TXQuery& row)
{
    const auto text = [&row](const char* name) { return row.FieldByName(QLatin1String(name)).AsString(); };
    const auto number = [&row](const char* name) {
        return static_cast<std::int32_t>(row.FieldByName(QLatin1String(name)).AsInteger());
    };
    Notice notice;
    notice.ILKACIKLAMA = text("ILKACIKLAMA");
    notice.PATHKODU = text("PATHKODU");
    notice.ACIKLAMA = text("ACIKLAMA");
    notice.KAPKULLANICINO = number("KAPKULLANICINO");
    notice.MODULNO = number("MODULNO");
    notice.PROGRAMNO = number("PROGRAMNO");
    notice.ONAYNUMARASI = number("ONAYNUMARASI");
    notice.CIKISZAMANI = row.FieldByName(QStringLiteral("CIKISZAMANI")).AsDateTime();
    notice.KULLANICINO = number("KULLANICINO");
    notice.INCKEYNO = number("INCKEYNO");
    return notice;
}

// Must fill the same members as FromRow, because the rest of the code does not know which source a
// notice came from.
Notice FromObject(const TWorkFlowTra& tra)
{
    Notice notice;
    notice.ILKACIKLAMA = tra.ILKACIKLAMA;
    notice.PATHKODU = tra.PATHKODU;
    notice.ACIKLAMA = tra.ACIKLAMA;
    notice.KAPKULLANICINO = tra.KAPKULLANICINO;
    notice.MODULNO = tra.MODULNO;
    notice.PROGRAMNO = tra.PROGRAMNO;
    notice.ONAYNUMARASI = tra.ONAYNUMARASI;
    notice.CIKISZAMANI = tra.CIKISZAMANI;
    notice.KULLANICINO = tra.KULLANICINO;
    notice.FromVrnExtApi = tra.FromVrnExtApi();
    notice.INCKEYNO = tra.INCKEYNO;
    return notice;
}

// Turns a missing session into a warning, so callers use the reference without a null check. This
// depends on RaiseWarning leaving by an exception, since the pointer is dereferenced right after
// it.
const core::TBasisClass& Session()
{
    const core::TBasisClass* session = core::CurrentSession();
    if (!session)
        core::RaiseWarning(QStringLiteral("No session is bound to the thread."));
    return *session;
}

// Takes 64 bits so that both field values and 32-bit members fit, and writes plain digits without
// group separators, as SQL and query strings need.
QString Number(qint64 value)
{
    return QString::number(value);
}

// The description and design code of a path.
void ReadPath(data::TXQuery& query, const QString& path, QString& description, std::int32_t& design)
{
    query.RecSQL(QStringLiteral("Select Aciklama,Dznkod From WorkPath") + data::NoLockHint() +
                 QStringLiteral(" Where ") + Session().WhereXValue() + QStringLiteral(" And PathKodu=") + Trnk(path));
    // A path without a row gives an empty description and design 0, which PdfOf takes as "no PDF".
    description = query.Eof() ? QString() : query.FieldByName(QStringLiteral("Aciklama")).AsString();
    design = query.Eof() ? 0 : static_cast<std::int32_t>(query.FieldByName(QStringLiteral("Dznkod")).AsInteger());
}

// The closer's name, unless the whole path's rule for the status switches mail off.
QString CloserName(data::TXQuery& query, const Notice& notice, TWFProcessType type)
{
    // Only the approval and rejection sentences name the closer, so other process types skip both
    // lookups.
    if (type != TWFProcessType::wfProOnay && type != TWFProcessType::wfProRed)
        return QString();
    // The rule for the whole path is the row with user code -1; its status is O for an approval
    // and R for a rejection.
    query.RecSQL(QStringLiteral("SELECT EMAIL FROM WORKPATHOPERATOR Where ") + Session().WhereXValue() +
                 QStringLiteral(" AND MASPATHCODE = ") + Trnk(notice.PATHKODU) + QStringLiteral(" AND STATUS = ") +
                 Trnk(type == TWFProcessType::wfProOnay ? QStringLiteral("O") : QStringLiteral("R")) +
                 QStringLiteral(" AND MASUSERCODE = ") + QStringLiteral("-1"));
    // Having no rule row keeps the name, while a row with anything but exactly "E", empty text
    // included, drops it. The empty result only takes the name out of the sentence; the caller
    // goes on with the mail.
    if (!query.Eof() && query.FieldByName(QStringLiteral("EMAIL")).AsString() != QLatin1String("E"))
        return QString();
    return erp::KullaniciAdiBul(nullptr, Number(notice.KAPKULLANICINO), query);
}

QString Link(const QString& base, const QString& page, const Notice& notice, const QString& extra,
             const QString& caption)
{
    // Without global variables for the thread, both the Isl and the Sube number are sent as 0.
    const auto* gv = erp::CurrentGV();
    // The page ends in a question mark and extra brings its own leading ampersand. For company
    // DEMO, approval 15 and extra "&accept=1" the query part is
    // sirket=DEMO&onaynum=15&accept=1&Isl=0&Sube=0& when there are no global variables.
    const QString target = base + page + QStringLiteral("sirket=") + Session().DataBaseName() +
                           QStringLiteral("&onaynum=") + Number(notice.ONAYNUMARASI) + extra + QStringLiteral("&Isl=") +
                           Number(gv ? gv->Isletme_Kodu() : 0) + QStringLiteral("&Sube=") +
                           Number(gv ? gv->Vorelk_Sube() : 0) + QStringLiteral("&");
    // The target is escaped because its ampersands and any quote in it stand inside an attribute.
    // The caption is written as it is, so callers pass text that is already fit for HTML.
    return QStringLiteral("<B><A HRef=\"") + target.toHtmlEscaped() + QStringLiteral("\"><P ALIGN=\"LEFT\">") +
           caption + QStringLiteral("</P></A>");
}

// Leaves Path empty whenever no PDF applies, and raises a warning only when the library loads but
// lacks the entry. Both the mail and WorkFlowPDFOlustur rely on empty meaning "no attachment".
void PdfOf(std::int32_t module, std::int32_t program, std::int32_t key, std::int32_t design, QString& Path)
{
    Path.clear();
    const core::TBasisClass& session = Session();
    // These checks come before the library is loaded, so a path without a design costs no load.
    if (session.VorelkPrgId() >= 2 || !core::OnayliSurumKontrol(7, 0, 0, false) || design <= 0)
        return;
    const QString file = session.Prog_Dir() + core::FaturaLibrary;
    const core::LibraryHandle library = core::LoadDLL(file);
    // A library that cannot be loaded only means no attachment.
    if (!library)
        return;
    // Frees the library on every way out, including the warning below and an exception from the
    // call. It is declared after the null check, so it only ever holds a loaded library.
    struct Release {
        const core::LibraryHandle& library;
        ~Release() { core::FreeHelperDLL(library); }
    } release{library};
    const auto* entry = library->Find(core::PDFPathEntry);
    if (!entry)
        core::RaiseWarning(core::MesajGetir(NoPdfEntry).arg(QStringLiteral("PDFPath")) +
                           QStringLiteral("\r\nDLLName=") + core::FaturaLibrary);
    // The entry writes into a local, so Path is still empty if the call throws.
    QString path;
    core::CallDLLEntry(library, *entry, core::GetDataGlobal(), module, program, key, design, path);
    Path = path;
}

} // namespace

// Works in two stages: SQL picks user numbers by mail type, then each number is turned into
// addresses. The closer is excluded in both forms of the SQL, so nobody is told of their own
// action. WorkQuery is overwritten, and any result the caller had in it is lost.
QString WorkFlowAliciListesi(const QString& PathKodu, std::int32_t OnayNumarasi, std::int32_t Closer,
                             TWFProcessType ProcessType, TWFMailType EmailType, std::int32_t EmailReceiver,
                             data::TXQuery& WorkQuery)
{
    const QString whereX = Session().WhereXValue();
    QStringList lines;
    // The owner comes from the approval's own rows, namely the one whose ONCEKIINCKEYNO is 0, and
    // not from the definition of the path.
    if (EmailType == TWFMailType::wfmailRecordOwner) {
        lines << QStringLiteral(" SELECT KULLANICINO FROM TBLWORKFLOWTRA WHERE ") + whereX
              << QStringLiteral("AND KULLANICINO<>") + Number(Closer)
              << QStringLiteral("AND PATHKODU=") + Trnk(PathKodu)
              << QStringLiteral("AND ONAYNUMARASI=") + Number(OnayNumarasi) << QStringLiteral("AND ONCEKIINCKEYNO=0");
    } else {
        // Finds the closer's place on the path, from which the previous and next steps are
        // counted.
        WorkQuery.RecSQL(QStringLiteral("SELECT SIRA FROM WORKPATHTRA WHERE  ") + whereX +
                         QStringLiteral(" AND PATHKODU=") + Trnk(PathKodu) + QStringLiteral(" AND KULLANICINO=") +
                         Number(Closer));
        // Kept optional so that "closer not on the path" differs from an order of 0. Without an
        // order no step filter is added, and the path's users apart from the closer are selected.
        std::optional<qint64> order;
        if (!WorkQuery.Eof())
            order = WorkQuery.Fields(0).AsInteger();
        QString step;
        if (order) {
            const qint64 a = *order;
            // An overdue step moves on just as an approved one does. For a closer at SIRA 3,
            // wfmailNext then picks SIRA 4, while a rejection picks SIRA 2; other process types
            // add no filter.
            const bool forward =
                ProcessType == TWFProcessType::wfProOnay || ProcessType == TWFProcessType::wfProDelayed;
            switch (EmailType) {
            case TWFMailType::wfmailPreEveryone: step = QStringLiteral("AND SIRA<") + Number(a); break;
            case TWFMailType::wfmailFirst: step = QStringLiteral("AND SIRA=1"); break;
            case TWFMailType::wfmailNext:
                if (forward)
                    step = QStringLiteral("AND SIRA=") + Number(a + 1);
                else if (ProcessType == TWFProcessType::wfProRed)
                    step = QStringLiteral("AND SIRA=") + Number(a - 1);
                break;
            // Here EmailReceiver is a step's SIRA on the path, not a user number.
            case TWFMailType::wfmailDefine: step = QStringLiteral("AND SIRA=") + Number(EmailReceiver); break;
            default: break;
            }
        }
        // The parts carry no spaces at their ends; the line breaks put in by the join keep them
        // apart.
        lines << QStringLiteral("SELECT KULLANICINO FROM TBLWORKPATHTRA WHERE ") + whereX
              << QStringLiteral("AND KULLANICINO<>") + Number(Closer)
              << QStringLiteral("AND PATHKODU=") + Trnk(PathKodu);
        if (!step.isEmpty())
            lines << step;
        // Has to be added after the optional step filter, since ORDER BY must close the statement.
        // Users of later steps come first in the address list.
        lines << QStringLiteral("ORDER BY SIRA DESC");
    }
    WorkQuery.RecSQL(data::SQLWithNoLock(lines.join(QStringLiteral("\r\n"))));
    // The user numbers are all taken from the query before the first address lookup starts, so the
    // row loop does not depend on what that lookup does.
    QStringList users;
    for (; !WorkQuery.Eof(); WorkQuery.Next())
        users << Number(WorkQuery.Fields(0).AsInteger());
    QStringList addresses;
    for (const QString& user : users) {
        TMailList list;
        KullaniciBilgisiGetir(user.toInt(), list);
        // A user without an address is skipped, which keeps empty entries out of the list. If
        // nobody has one, the result is empty and the caller sends nothing.
        if (!list.ToAdr.isEmpty())
            addresses << list.ToAdr;
    }
    return addresses.join(QLatin1Char(';'));
}

void WorkFlowMailGonder(data::TXQuery* RowQuery, const TWorkFlowTra* Tra, TWFProcessType ProcessType,
                        TWFMailType EmailType, std::int32_t EmailReceiver, bool Finished, data::TXQuery* WorkQuery,
                        const QString& Attachment)
{
    if (!RowQuery && !Tra)
        return;
    // A closed query ends the call even when Tra is given; the object is no fallback for it.
    if (RowQuery && !RowQuery->Active())
        return;
    // From here on only this copy is used, so the later lookups need neither the row nor the
    // object.
    const Notice notice = RowQuery ? FromRow(*RowQuery) : FromObject(*Tra);
    data::TXQuery ownQuery;
    data::TXQuery& query = WorkQuery ? *WorkQuery : ownQuery;

    QString description;
    std::int32_t design = 0;
    ReadPath(query, notice.PATHKODU, description, design);
    // Txt also receives finished links, so it is given HTML, and plain words such as this name are
    // escaped before they reach it.
    const QString closer = CloserName(query, notice, ProcessType).toHtmlEscaped();

    THTML page;
    page.InitPage(core::MesajGetir(NoticeTitle));
    page.Wrt(THTMLTag::htBreak, THTMLOp::hoStart);
    page.Wrt(THTMLTag::htCenter, THTMLOp::hoStart);
    page.Wrt(THTMLTag::htTable, THTMLOp::hoStart, QStringLiteral("Width=\"100%\""));
    page.BilgiSatiriYaz(core::MesajGetir(PathLabel), notice.PATHKODU + QStringLiteral("/") + description);
    page.BilgiSatiriYaz(core::MesajGetir(RecordLabel), notice.ILKACIKLAMA);
    // The note is the one optional line of the table; an empty note leaves no label behind.
    if (!notice.ACIKLAMA.isEmpty())
        page.BilgiSatiriYaz(core::MesajGetir(NoteLabel), notice.ACIKLAMA);
    page.BilgiSatiriYaz(core::MesajGetir(ClosedAtLabel), core::LocalizationConvert::DateToLocalStr(notice.CIKISZAMANI));
    page.Wrt(THTMLTag::htCenter, THTMLOp::hoStop);
    page.Wrt(THTMLTag::htTable, THTMLOp::hoStop);
    page.Wrt(THTMLTag::htBreak, THTMLOp::hoStart);
    page.Wrt(THTMLTag::htLine, THTMLOp::hoStart);

    const QString by = core::MesajGetir(RecordBy).toHtmlEscaped();
    switch (ProcessType) {
    case TWFProcessType::wfProRed:
        page.Txt(by + QLatin1Char(' ') + closer + QLatin1Char(' ') + core::MesajGetir(WasRejected).toHtmlEscaped());
        page.Txt(core::MesajGetir(AwaitsYou).toHtmlEscaped());
        break;
    case TWFProcessType::wfProOnay:
        page.Txt(by + QLatin1Char(' ') + closer + QLatin1Char(' ') + core::MesajGetir(WasApproved).toHtmlEscaped());
        page.Txt(core::MesajGetir(AwaitsYou).toHtmlEscaped());
        break;
    // An overdue step was not closed by a decision, so this sentence names nobody.
    case TWFProcessType::wfProDelayed:
        page.Txt(by + QLatin1Char(' ') + core::MesajGetir(PassedOnOverdue).toHtmlEscaped());
        break;
    case TWFProcessType::wfProBackAssignment: page.Txt(core::MesajGetir(HandedBack).toHtmlEscaped()); break;
    default: break;
    }
    if (Finished)
        page.Txt(core::MesajGetir(PathFinished).toHtmlEscaped());

    // Links are offered after an approval, a rejection or an overdue step, and only while the path
    // goes on; a step that was handed back gets none by this rule.
    const bool open = (ProcessType == TWFProcessType::wfProOnay || ProcessType == TWFProcessType::wfProRed ||
                       ProcessType == TWFProcessType::wfProDelayed) &&
                      !Finished;
    if (open || notice.FromVrnExtApi) {
        const auto params = Session().PrgParam();
        const QString base =
            params ? params->Get_GrpStrValue(QStringLiteral("WORKFLOW"), QStringLiteral("URL")) : QString();
        // Both the switch and a non-empty address are needed; otherwise the mail goes out without
        // links.
        if (core::PrgParamBool(QStringLiteral("WORKFLOW"), QStringLiteral("URL")) && !base.isEmpty()) {
            page.Txt(Link(base, QStringLiteral("/WorkList.aspx?"), notice, QString(), QStringLiteral("Detay")));
            // The approve and reject links open the same page and differ only in accept, 1 or 0.
            page.Txt(Link(base, QStringLiteral("/OutPage.aspx?"), notice, QStringLiteral("&accept=1"),
                          QStringLiteral("Onay")));
            page.Txt(Link(base, QStringLiteral("/OutPage.aspx?"), notice, QStringLiteral("&accept=0"),
                          QStringLiteral("Red")));
        }
    }
    // The page is completed before the recipients are known, because its content does not depend
    // on them.
    page.DonePage();

    const QString recipients = WorkFlowAliciListesi(notice.PATHKODU, notice.ONAYNUMARASI, notice.KAPKULLANICINO,
                                                    ProcessType, EmailType, EmailReceiver, query);
    // A file named by the caller wins, and the PDF is made only when there is none. PdfOf may
    // leave this empty, and the mail then goes without an attachment.
    QString attachment = Attachment;
    if (attachment.isEmpty())
        PdfOf(notice.MODULNO, notice.PROGRAMNO, notice.INCKEYNO, design, attachment);
    if (!recipients.isEmpty())
        page.SendIt(recipients, QString(), core::MesajGetir(NoticeTitle), attachment);
}

// Needs RowQuery to stand on a row. The path's design is looked up with a separate query, so the
// caller's result and position stay as they were.
void WorkFlowPDFOlustur(data::TXQuery& RowQuery, QString& Path)
{
    Path.clear();
    const QString path = RowQuery.FieldByName(QStringLiteral("PATHKODU")).AsString();
    const auto module = static_cast<std::int32_t>(RowQuery.FieldByName(QStringLiteral("MODULNO")).AsInteger());
    const auto program = static_cast<std::int32_t>(RowQuery.FieldByName(QStringLiteral("PROGRAMNO")).AsInteger());
    const auto key = static_cast<std::int32_t>(RowQuery.FieldByName(QStringLiteral("INCKEYNO")).AsInteger());
    data::TXQuery query;
    query.RecSQL(QStringLiteral("Select c_yedek1,Dznkod From WorkPath ") + data::NoLockHint() +
                 QStringLiteral(" Where ") + Session().WhereXValue() + QStringLiteral(" And PathKodu=") + Trnk(path));
    // A path without a row gives design 0, and PdfOf then returns with Path still empty.
    const auto design =
        query.Eof() ? 0 : static_cast<std::int32_t>(query.FieldByName(QStringLiteral("Dznkod")).AsInteger());
    PdfOf(module, program, key, design, Path);
}

} // namespace messaging
