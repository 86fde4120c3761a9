#include "family/receipt_library.h"

#include "core/family_entries.h"
#include "core/messages.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "messaging/receipt_print.h"
#include "platform/library.h"
#include "reports/sheet/sheet_printing.h"

#include <QPrinter>
#include <QTextDocument>

namespace family {

namespace {

constexpr core::Message ReceiptTitle{core::Module::Kasa, 2714};
constexpr core::Message PrintedIntoFile{core::Module::Vorelk, 9725};

} // namespace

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

void RegisterReceiptLibrary()
{
    platform::Library library(core::KasaDizaynLibrary);
    library.Add(core::TahsilatMakbuzBasimEntry, [](core::DataGlobalRef, std::int32_t, std::int32_t,
                                                   const QString& selection, std::int32_t, std::int32_t, std::int32_t) {
        data::TXQuery head;
        head.RecSQL(core::Sql("SELECT BELGE_NO, CARI_KOD, TARIH FROM TAHSILAT WHERE {selection} ORDER BY INCKEYNO",
                              {{"selection", selection}}));
        const QString documentNo = head.Eof() ? QString() : head.FieldByName(QStringLiteral("BELGE_NO")).AsString();
        const QString customer = head.Eof() ? QString() : head.FieldByName(QStringLiteral("CARI_KOD")).AsString();
        const platform::TDateTime date =
            head.Eof() ? platform::TDateTime() : head.FieldByName(QStringLiteral("TARIH")).AsDateTime();
        const QString title = core::MesajGetir(ReceiptTitle) + QLatin1Char(' ') + documentNo;
        PrintPage(messaging::TahsilatMakbuzSayfasi(title, documentNo, customer, date, selection), title);
    });
    library.Add(core::VorelkDLLCanUnLoadEntry, [] { return true; });
    platform::RegisterLibrary(std::move(library));
}

} // namespace family
