// The report library and the form bridge.
#include "family/report_library.h"

#include "core/family_entries.h"
#include "core/messages.h"
#include "links/program_opener.h"
#include "platform/library.h"
#include "platform/settings_store.h"
#include "platform/text_format.h"
#include "reports/page_setup_form.h"
#include "reports/report_form.h"
#include "reports/report_library.h"
#include "reports/report_mail.h"
#include "reports/sheet/sheet_files.h"
#include "reports/sheet_automation.h"
#include "reports/sheet_book.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace family {

namespace {

using reports::TBasisRaporForm;

constexpr core::Message PagesPrinted{core::Module::BCek, 1131};
constexpr core::Message NoDesignStored{core::Module::Vorelk, 9635};
constexpr core::Message MailNotAvailable{core::Module::Vorelk, 9634};
constexpr core::Message ProgramNotHere{core::Module::Vorelk, 9633};

const QString ReportsKey = QStringLiteral("Software\\Vorelk\\9.0\\Reports\\");

// The report a window or a page set-up form belongs to: its design key, else its module and program.
QString ReportIdOf(QWidget* window)
{
    if (auto* report = qobject_cast<TBasisRaporForm*>(window)) {
        if (!report->ReportUniqueID.isEmpty())
            return report->ReportUniqueID;
        return QStringLiteral("%1.%2").arg(report->VrnMdlNo()).arg(report->ProgramNumber);
    }
    if (auto* setup = qobject_cast<reports::TPrinterForm*>(window))
        return setup->ReportUnqId;
    return {};
}

QString CellsText(const reports::HeaderCells& cells)
{
    QStringList lines;
    for (const auto& row : cells)
        lines << QStringList(row.begin(), row.end()).join(QLatin1Char('\t'));
    return lines.join(QLatin1Char('\n'));
}

void ReadCells(const QString& text, reports::HeaderCells& cells)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int r = 0; r < 4 && r < lines.size(); ++r) {
        const QStringList parts = lines[r].split(QLatin1Char('\t'));
        for (int c = 0; c < 3 && c < parts.size(); ++c)
            cells[r][c] = parts[c];
    }
}

// The draft settings a user can change, kept per report.
struct DraftSettings {
    int topSkipRow = 0;
    int rowDist = 0;
    int titleRow = 0;
    bool condense = false;
    bool newPageOnBreak = false;
};

DraftSettings ReadDraft(const QString& id)
{
    DraftSettings settings;
    const auto key = platform::SettingsKey::Open(platform::SettingsRoot::User, ReportSettingsKey(id));
    if (!key)
        return settings;
    const auto integer = [&](const char* name, int fallback) {
        return key->ValueExists(QString::fromLatin1(name))
                   ? static_cast<int>(key->ReadInteger(QString::fromLatin1(name)))
                   : fallback;
    };
    settings.topSkipRow = integer("TopSkipRow", 0);
    settings.rowDist = integer("RowDist", 0);
    settings.titleRow = integer("TitleRow", 0);
    settings.condense = integer("Condense", 0) != 0;
    settings.newPageOnBreak = integer("NewPageOnBreak", 0) != 0;
    return settings;
}

void ShowDraftSettings(QWidget* window)
{
    const QString id = ReportIdOf(window);
    if (id.isEmpty())
        return;
    DraftSettings settings = ReadDraft(id);
    QDialog dialog(window);
    dialog.setObjectName(QStringLiteral("DraftSettings"));
    dialog.setWindowTitle(core::MesajGetir(-1422, -1));
    auto* form = new QFormLayout(&dialog);
    auto* top = new QSpinBox(&dialog);
    auto* distance = new QSpinBox(&dialog);
    auto* title = new QSpinBox(&dialog);
    auto* condense = new QCheckBox(core::MesajGetir(-9636, -1), &dialog);
    auto* newPage = new QCheckBox(core::MesajGetir(-9637, -1), &dialog);
    for (QSpinBox* box : {top, distance, title})
        box->setRange(0, 255);
    top->setValue(settings.topSkipRow);
    distance->setValue(settings.rowDist);
    title->setValue(settings.titleRow);
    condense->setChecked(settings.condense);
    newPage->setChecked(settings.newPageOnBreak);
    form->addRow(core::MesajGetir(-9638, -1), top);
    form->addRow(core::MesajGetir(-9639, -1), distance);
    form->addRow(core::MesajGetir(-9640, -1), title);
    form->addRow(condense);
    form->addRow(newPage);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    platform::SettingsKey key = platform::SettingsKey::Create(platform::SettingsRoot::User, ReportSettingsKey(id));
    key.WriteInteger(QStringLiteral("TopSkipRow"), top->value());
    key.WriteInteger(QStringLiteral("RowDist"), distance->value());
    key.WriteInteger(QStringLiteral("TitleRow"), title->value());
    key.WriteInteger(QStringLiteral("Condense"), condense->isChecked());
    key.WriteInteger(QStringLiteral("NewPageOnBreak"), newPage->isChecked());
}

} // namespace

QString ReportSettingsKey(const QString& reportId)
{
    QString id = reportId;
    id.replace(QLatin1Char('\\'), QLatin1Char('_')).replace(QLatin1Char('/'), QLatin1Char('_'));
    return ReportsKey + id;
}

QString StoredDesignFile(const QString& reportId)
{
    QString name = reportId;
    for (const QChar bad : QStringLiteral(":/*\\?><|&\"."))
        name.replace(bad, QLatin1Char('_'));
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/reports");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".vts");
}

void RegisterReportLibrary()
{
    platform::Library library(reports::ReportLibrary);
    library.Add(reports::RaporSaklaEntry, [](core::DataGlobalRef, QWidget* window) {
        auto* report = qobject_cast<TBasisRaporForm*>(window);
        if (auto* book = report ? report->ClassicBook() : nullptr)
            reports::sheet::WriteVts(book->Book(), StoredDesignFile(ReportIdOf(window)));
    });
    library.Add(reports::RaporOkuEntry, [](core::DataGlobalRef, QWidget* window) {
        auto* report = qobject_cast<TBasisRaporForm*>(window);
        auto* book = report ? report->ClassicBook() : nullptr;
        if (!book)
            return;
        const QString file = StoredDesignFile(ReportIdOf(window));
        if (!QFile::exists(file)) {
            core::ShowVorelkMesaj(core::MesajGetir(NoDesignStored), core::MessageKind::Warning);
            return;
        }
        reports::sheet::ReadVts(book->Book(), file);
        book->Refresh();
    });
    library.Add(reports::TaslakGosterEntry, [](core::DataGlobalRef, QWidget* window) { ShowDraftSettings(window); });
    library.Add(reports::TaslakParamOkuEntry, [](core::DataGlobalRef, QWidget* window, reports::TDraftParam& param) {
        const DraftSettings settings = ReadDraft(ReportIdOf(window));
        param.TopSkipRow = static_cast<std::uint8_t>(settings.topSkipRow);
        param.RowDist = static_cast<std::uint8_t>(settings.rowDist);
        param.TitleRow = static_cast<std::uint8_t>(settings.titleRow);
        param.Condense = settings.condense;
        param.NewPageOnBreak = settings.newPageOnBreak;
    });
    library.Add(reports::PrintDraftReportEntry, [](core::DataGlobalRef, QWidget* window) {
        // The stored settings come to the window's own draft print through TaslakParamOku.
        auto* report = qobject_cast<TBasisRaporForm*>(window);
        if (!report)
            return;
        report->StoredDraft = false;
        int pages = 0;
        try {
            report->DraftYaz(pages);
        } catch (...) {
            report->StoredDraft = true;
            throw;
        }
        report->StoredDraft = true;
        report->setProperty("StoredDraftPages", pages);
    });
    library.Add(reports::NumberOfPageEntry,
                [](QWidget* window) { return window ? window->property("StoredDraftPages").toInt() : 0; });
    library.Add(reports::ShowInformationEntry, [](core::DataGlobalRef, QWidget*, int pages) {
        core::ShowVorelkMesaj(core::MesajGetir(PagesPrinted) + QLatin1Char(' ') + QString::number(pages),
                              core::MessageKind::Information);
    });
    library.Add(reports::RaporPostalaEntry, [](core::DataGlobalRef, QWidget* window) {
        auto* report = qobject_cast<TBasisRaporForm*>(window);
        reports::ReportMailer* mailer = reports::CurrentReportMailer();
        if (!report || !mailer) {
            core::ShowVorelkMesaj(core::MesajGetir(MailNotAvailable), core::MessageKind::Warning);
            return;
        }
        // The book is written into a folder of this call alone, readable by the user only, and goes with it.
        const QTemporaryDir folder;
        if (!folder.isValid())
            core::RaiseWarning(folder.errorString());
        const QString file = folder.filePath(QStringLiteral("%1.xlsx").arg(
            ReportIdOf(window).isEmpty() ? QStringLiteral("report") : ReportIdOf(window)));
        report->RaporBook().Write(file, reports::FileKind::Spreadsheet);
        mailer->Send(*report, file);
    });
    library.Add(reports::SayfaDuzeniOkuEntry, [](core::DataGlobalRef, QWidget* form, reports::HeaderCells& header,
                                                 reports::HeaderCells& footer) {
        const auto key = platform::SettingsKey::Open(platform::SettingsRoot::User, ReportSettingsKey(ReportIdOf(form)));
        if (!key || !key->ValueExists(QStringLiteral("Header")))
            return false;
        ReadCells(key->ReadString(QStringLiteral("Header")), header);
        ReadCells(key->ReadString(QStringLiteral("Footer")), footer);
        return true;
    });
    library.Add(reports::SayfaDuzeniSaklaEntry, [](core::DataGlobalRef, QWidget* form,
                                                   const reports::HeaderCells& header,
                                                   const reports::HeaderCells& footer) {
        const QString id = ReportIdOf(form);
        if (id.isEmpty())
            return;
        platform::SettingsKey key = platform::SettingsKey::Create(platform::SettingsRoot::User, ReportSettingsKey(id));
        key.WriteString(QStringLiteral("Header"), CellsText(header));
        key.WriteString(QStringLiteral("Footer"), CellsText(footer));
    });
    platform::RegisterLibrary(std::move(library));
    reports::RegisterAutomationClass(reports::SpreadsheetApplicationId, reports::NewSheetApplication);
}

void RegisterFormBridge()
{
    platform::Library library(core::FormBridgeLibrary);
    library.Add(core::DoExecuteVorelkFormEntry,
                [](core::DataGlobalRef, std::int32_t module, std::int32_t program, const QString& payload) {
                    if (links::OpenProgram(module, program, payload))
                        return;
                    core::ShowVorelkMesaj(platform::Format(core::MesajGetir(ProgramNotHere),
                                                           {QString::number(module), QString::number(program)}),
                                          core::MessageKind::Warning);
                });
    platform::RegisterLibrary(std::move(library));
}

} // namespace family
