/*
 * Renders the records behind a workflow approval row as a PDF and offers this as a library entry.
 * The row gives an approval number and the names of the tables to look in; matching records from
 * those tables become HTML sections on one page, which Qt then prints to a file. The early returns
 * give an empty path and put the reason in why, which the entry shows as a warning.
 */
#include "family/invoice_library.h"

#include "core/family_entries.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "messaging/html_page.h"
#include "messaging/print_object.h"
#include "messaging/workflow.h"
#include "platform/library.h"

#include <QDir>
#include <QPrinter>
#include <QTextDocument>

namespace family {

namespace {

constexpr core::Message NoApprovalRow{core::Module::Vorelk, 9774};
constexpr core::Message NoControlledRecord{core::Module::Vorelk, 9775};
constexpr core::Message NoPrivateFolder{core::Module::Vorelk, 9776};

} // namespace

QString ApprovalRecordPdf(std::int32_t key, QString& why)
{
    // Cleared first so that a string reused by the caller does not carry an earlier reason into a
    // successful call.
    why.clear();
    data::TXQuery row;
    row.RecSQL(core::Sql("SELECT ONAYNUMARASI, WFONTABLES, ILKACIKLAMA FROM TBLWORKFLOWTRA WHERE INCKEYNO = {key}",
                         {{"key", QString::number(key)}}));
    if (row.Eof()) {
        why = core::MesajGetir(NoApprovalRow).arg(key);
        return QString();
    }
    const qint64 approval = row.FieldByName(QStringLiteral("ONAYNUMARASI")).AsInteger();
    const QStringList tables = messaging::WFOnTableNames(row.FieldByName(QStringLiteral("WFONTABLES")).AsString());
    messaging::THTML page;
    page.HtmlSupport = true;
    page.InitPage(row.FieldByName(QStringLiteral("ILKACIKLAMA")).AsString());
    // One approval number can match rows in several tables; this stays false only when none of
    // them has one.
    bool any = false;
    data::TXQuery record;
    for (const QString& table : tables) {
        record.RecSQL(core::Sql("SELECT * FROM {table} WHERE OnayNum = {approval}",
                                {{"table", table}, {"approval", QString::number(approval)}}));
        for (; !record.Eof(); record.Next()) {
            any = true;
            page.Wrt(messaging::THTMLTag::htBold, messaging::THTMLOp::hoStart);
            page.Txt(table.toHtmlEscaped());
            page.Wrt(messaging::THTMLTag::htBold, messaging::THTMLOp::hoStop);
            page.Wrt(messaging::THTMLTag::htTable, messaging::THTMLOp::hoStart, QStringLiteral("Width=\"100%\""));
            // Field names and values come from the result set itself, so a table with other
            // columns needs no change here.
            for (int i = 0; i < record.FieldCount(); ++i)
                page.BilgiSatiriYaz(record.Fields(i).FieldName(), record.Fields(i).AsString());
            page.Wrt(messaging::THTMLTag::htTable, messaging::THTMLOp::hoStop);
        }
    }
    // Checked before the folder and the printer are touched, so no file is written for an approval
    // without records.
    if (!any) {
        why = core::MesajGetir(NoControlledRecord).arg(approval);
        return QString();
    }
    page.DonePage();
    const QString folder = messaging::MailWorkFolder();
    if (folder.isEmpty()) {
        why = core::MesajGetir(NoPrivateFolder);
        return QString();
    }
    // Both numbers are in the name, so approval 512 asked through row 40 gives onay_512_40.pdf,
    // and the same request writes to the same file again.
    const QString file = QDir(folder).filePath(QStringLiteral("onay_%1_%2.pdf").arg(approval).arg(key));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    QTextDocument document;
    document.setHtml(page.Buffer());
    document.print(&printer);
    return QFileInfo::exists(file) ? file : QString();
}

void RegisterInvoiceLibrary()
{
    platform::Library library(core::FaturaLibrary);
    library.Add(core::PDFPathEntry,
                [](core::DataGlobalRef, std::int32_t, std::int32_t, std::int32_t key, std::int32_t, QString& path) {
                    QString why;
                    path = ApprovalRecordPdf(key, why);
                    if (path.isEmpty())
                        core::ShowVorelkMesaj(why, core::MessageKind::Warning);
                });
    library.Add(core::VorelkDLLCanUnLoadEntry, [] { return true; });
    platform::RegisterLibrary(std::move(library));
}

} // namespace family
