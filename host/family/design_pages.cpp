#include "family/design_pages.h"

#include "core/messages.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "reports/sheet/sheet_printing.h"

#include <QPrinter>
#include <QTextDocument>

namespace family {

namespace {

constexpr core::Message PrintedIntoFile{core::Module::Vorelk, 9725};
constexpr core::Message NoSuchDesign{core::Module::Vorelk, 9726};

} // namespace

QString DesignName(std::int32_t design)
{
    data::TXQuery query;
    query.RecSQL(core::Sql("SELECT DZNADI FROM EPOSTADIZAYNSABIT WHERE DIZAYNNO = {design} "
                           "UNION ALL SELECT DZNADI FROM DIZAYNSABIT WHERE DIZAYNNO = {design}",
                           {{"design", QString::number(design)}}));
    if (query.Eof())
        throw core::EVorelkWarning(core::MesajGetir(NoSuchDesign).arg(design));
    return query.FieldByName(QStringLiteral("DZNADI")).AsString().trimmed();
}

QString PrintPage(const QString& html, const QString& jobTitle)
{
    const std::unique_ptr<QPrinter> printer = reports::sheet::DefaultPrinter(jobTitle);
    QTextDocument document;
    document.setHtml(html);
    document.print(printer.get());
    if (printer->outputFileName().isEmpty())
        return printer->printerName();
    // Without a printer the page went into a file: the user is told where.
    core::ShowVorelkMesaj(core::MesajGetir(PrintedIntoFile).arg(printer->outputFileName()),
                          core::MessageKind::Information);
    return printer->outputFileName();
}

} // namespace family
