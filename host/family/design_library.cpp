#include "family/design_library.h"

#include "core/family_entries.h"
#include "documents/lines/document.h"
#include "documents/posting/invoice_print.h"
#include "family/design_pages.h"
#include "platform/library.h"

namespace family {

namespace {

// What the library was told for the prints of its thread, while it stays loaded.
struct PrintSettings {
    std::int32_t design = -1;
    std::int32_t printer = -1;
    QString plate;
    bool bulk = false;
};

PrintSettings& Settings()
{
    thread_local PrintSettings settings;
    return settings;
}

const documents::TGnlFat& Document(const void* document)
{
    return *static_cast<const documents::TGnlFat*>(document);
}

// The page's title: the design's name when one is given (a number the design tables lack is refused), else the
// kind's title; then the document's number, and the vehicle's plate when the weighbridge set one.
QString Title(const documents::TGnlFat& document, std::int32_t design)
{
    QString title = design != -1 ? DesignName(design) : documents::FaturaBasligi(document.Ust.FtIrSip);
    title += QLatin1Char(' ') + document.Ust.FatIrs_No;
    if (!Settings().plate.trimmed().isEmpty())
        title += QLatin1Char(' ') + Settings().plate.trimmed();
    return title.trimmed();
}

QString Page(const documents::TGnlFat& document, const QString& title)
{
    return documents::FaturaStandartSayfasi(document, title, nullptr);
}

} // namespace

void RegisterDesignLibrary()
{
    platform::Library library(core::DizaynLibrary);
    library.Add(core::GlobalDizaynNumarasiAktarEntry, [](std::int32_t design) { Settings().design = design; });
    library.Add(core::GlobalPrinterIndexAktarEntry, [](std::int32_t printer) { Settings().printer = printer; });
    library.Add(core::KantarAyarlaEntry, [](std::int32_t, const QString& plate) { Settings().plate = plate; });
    library.Add(core::TopluBasimYapiliyorEntry, [] { Settings().bulk = true; });
    library.Add(core::DizaynBasimEntry, [](core::DataGlobalRef, std::int32_t, const void* document) {
        const QString title = Title(Document(document), Settings().design);
        // A bulk print tells nobody where each page went.
        PrintPage(Page(Document(document), title), title, Settings().printer, Settings().bulk);
    });
    library.Add(core::DizaynBasimWithStreamEntry,
                [](core::DataGlobalRef, std::int32_t, const void* document, QString& html) {
                    html = Page(Document(document), Title(Document(document), Settings().design));
                });
    library.Add(core::DizaynBasimWithStreamPDFEntry,
                [](core::DataGlobalRef, std::int32_t, const void* document, const QString& pdfPath, QString& html) {
                    const QString title = Title(Document(document), Settings().design);
                    html = Page(Document(document), title);
                    WritePagePdf(html, pdfPath, title);
                });
    library.Add(core::DizaynEPostaBasimEntry,
                [](core::DataGlobalRef, std::int32_t, const void* document, std::int32_t design, QString& html) {
                    html = Page(Document(document), Title(Document(document), design));
                });
    library.Add(core::EPostaBasimWithPDFEntry, [](core::DataGlobalRef, std::int32_t, const void* document,
                                                  std::int32_t design, const QString& pdfPath, QString& html) {
        const QString title = Title(Document(document), design);
        html = WritePagePdf(Page(Document(document), title), pdfPath, title);
    });
    // Released, the library forgets what it was told, as an unloaded library would.
    library.Add(core::VorelkDLLCanUnLoadEntry, [] {
        Settings() = PrintSettings();
        return true;
    });
    platform::RegisterLibrary(std::move(library));
}

} // namespace family
