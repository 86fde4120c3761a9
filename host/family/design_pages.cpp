/*
 * Finds the names of designs and turns HTML pages into paper or PDF. PrintPage and WritePagePdf
 * both load the HTML into a QTextDocument, which lays it out on the paged device it is handed, a
 * QPrinter or a QPdfWriter. Nothing is kept between calls. An unknown design or a PDF that did not
 * appear reaches the caller as a warning.
 */
#include "family/design_pages.h"

#include "core/messages.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "reports/sheet/sheet_printing.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

namespace family {

namespace {

constexpr core::Message PrintedIntoFile{core::Module::Vorelk, 9725};
constexpr core::Message NoSuchDesign{core::Module::Vorelk, 9726};
constexpr core::Message PdfNotWritten{core::Module::Vorelk, 9727};

} // namespace

QString DesignName(std::int32_t design)
{
    data::TXQuery query;
    // Both design tables are asked in one statement and only the first row is read, so a number
    // held by both still gives one name.
    query.RecSQL(core::Sql("SELECT DZNADI FROM EPOSTADIZAYNSABIT WHERE DIZAYNNO = {design} "
                           "UNION ALL SELECT DZNADI FROM DIZAYNSABIT WHERE DIZAYNNO = {design}",
                           {{"design", QString::number(design)}}));
    if (query.Eof())
        throw core::EVorelkWarning(core::MesajGetir(NoSuchDesign).arg(design));
    return query.FieldByName(QStringLiteral("DZNADI")).AsString().trimmed();
}

QString PrintPage(const QString& html, const QString& jobTitle, int printerIndex, bool quiet)
{
    std::unique_ptr<QPrinter> printer;
    // With two printers installed, 0 and 1 pick one of them, while -1 or 2 falls through to
    // DefaultPrinter.
    if (const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        printerIndex >= 0 && printerIndex < printers.size()) {
        printer = std::make_unique<QPrinter>(printers[printerIndex]);
        printer->setDocName(jobTitle);
    } else {
        printer = reports::sheet::DefaultPrinter(jobTitle);
    }
    QTextDocument document;
    document.setHtml(html);
    document.print(printer.get());
    if (printer->outputFileName().isEmpty())
        return printer->printerName();
    // Without a printer the page went into a file: the user is told where.
    if (!quiet)
        core::ShowVorelkMesaj(core::MesajGetir(PrintedIntoFile).arg(printer->outputFileName()),
                              core::MessageKind::Information);
    return printer->outputFileName();
}

QString WritePagePdf(const QString& html, const QString& folder, const QString& title)
{
    // The title becomes a valid file name: "Invoice A/1" is written to "Invoice A_1.pdf". The cut
    // at 200 characters leaves room for the extension within common file name limits.
    QString name = title.trimmed().isEmpty() ? QStringLiteral("Dizayn") : title.trimmed().left(200);
    for (const QChar bad : QStringLiteral("\"*/:<>?\\|;\t\r\n"))
        name.replace(bad, QLatin1Char('_'));
    const QString path = QDir(folder).filePath(name + QStringLiteral(".pdf"));
    {
        // The inner block destroys the writer, which finishes the file, before the check below
        // looks for it.
        QPdfWriter writer(path);
        writer.setTitle(title);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QTextDocument document;
        document.setHtml(html);
        document.print(&writer);
    }
    if (!QFileInfo(path).isFile())
        throw core::EVorelkWarning(core::MesajGetir(PdfNotWritten).arg(path));
    return path;
}

} // namespace family
