#include "app/program_run.h"

#include "app/command_line.h"
#include "app/module_library.h"

#include "core/messages.h"
#include "core/session_binding.h"
#include "forms/buttons.h"
#include "platform/ui/control_properties.h"
#include "platform/ui/form_guard.h"
#include "reports/report_book.h"
#include "reports/report_form.h"
#include "reports/report_thread.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QTextEdit>
#include <QTextStream>
#include <QThread>

namespace app {

namespace {

// The controls every transfer form has: the OK button, the progress text and the error log.
const QString OkButton = QStringLiteral("OkBtn");
const QString ProgressText = QStringLiteral("Info");
const QString ErrorLog = QStringLiteral("Hata");
// The form tells how its last run ended through the control-class table; empty before a run.
const QString RunEndProperty = QStringLiteral("LastRunEnd");
const QString RunFinished = QStringLiteral("Finished");

QString TextOf(const QWidget* control)
{
    if (const auto* rich = qobject_cast<const QTextEdit*>(control))
        return rich->toPlainText();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return plain->toPlainText();
    if (control && platform::ui::HasProperty(*control, QStringLiteral("Text")))
        return platform::ui::ReadProperty(*control, QStringLiteral("Text")).ToString();
    return QString();
}

// The form that the program opened: a framework form that was not on the screen before.
QWidget* OpenedForm(const QSet<QWidget*>& before)
{
    QWidget* opened = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (!before.contains(widget) && widget->isVisible() && platform::ui::FormGuard::Of(widget))
            opened = widget;
    return opened;
}

QStringList ControlNames(const QWidget& form)
{
    QStringList names;
    for (const QWidget* child : form.findChildren<QWidget*>())
        if (!child->objectName().isEmpty() && !child->objectName().startsWith(QLatin1String("qt_")))
            names.append(child->objectName());
    names.sort();
    names.removeDuplicates();
    return names;
}

// Changes a control as the user would: a list or radio group by index, a box by 0 or 1, anything else by its
// text. False when the value does not fit the control.
bool Change(QWidget& control, const QString& value, QTextStream& messages)
{
    using namespace platform::ui;
    bool ok = true;
    if (HasProperty(control, QStringLiteral("ItemIndex"))) {
        const int index = value.toInt(&ok);
        if (ok)
            WriteProperty(control, QStringLiteral("ItemIndex"), platform::Variant(index));
    } else if (HasProperty(control, QStringLiteral("Checked"))) {
        ok = value == QLatin1String("0") || value == QLatin1String("1");
        if (ok)
            WriteProperty(control, QStringLiteral("Checked"), platform::Variant(value == QLatin1String("1")));
    } else if (CanWriteProperty(control, QStringLiteral("Text"))) {
        // A user cannot type more than the control takes; it would cut a longer value to what fits.
        const auto* edit = qobject_cast<const QLineEdit*>(&control);
        if (!edit)
            edit = qobject_cast<const QLineEdit*>(control.focusProxy());
        if (edit && value.size() > edit->maxLength()) {
            messages << "palso: " << control.objectName() << " takes at most " << edit->maxLength()
                     << " characters, not " << value << '\n';
            return false;
        }
        WriteProperty(control, QStringLiteral("Text"), platform::Variant(value));
    } else {
        messages << "palso: " << control.objectName() << " cannot be changed\n";
        return false;
    }
    if (!ok)
        messages << "palso: " << control.objectName() << " takes "
                 << (HasProperty(control, QStringLiteral("ItemIndex")) ? "an index" : "0 or 1") << ", not " << value
                 << '\n';
    return ok;
}

QString RunEnd(const QWidget& form)
{
    return platform::ui::HasProperty(form, RunEndProperty) ? platform::ui::ReadProperty(form, RunEndProperty).ToString()
                                                           : RunFinished;
}

// A run in the form itself is over when OK's click has returned, however it ended (an exception that escaped the
// click leaves no end of run, and waiting for one would never end); what the run left for later runs now. Report
// windows, whose workers run on, are waited for apart.
void WaitForEnd(const QPointer<QWidget>& form)
{
    if (form)
        QCoreApplication::processEvents();
}

// The form's OK: the button of that name, else its first button of the OK kind.
QAbstractButton* OkButtonOf(const QWidget& form)
{
    if (auto* named = form.findChild<QAbstractButton*>(OkButton))
        return named;
    for (auto* button : form.findChildren<forms::TVrnBitButton*>())
        if (button->VrnButtonType() == forms::TVrnButtonType::nbtnOk)
            return button;
    return nullptr;
}

// The book kind of a report file by its extension; 0 for none the report windows write.
int ReportKind(const QString& fileName)
{
    static const std::pair<const char*, int> kinds[] = {
        {"xlsx", reports::FileKind::Spreadsheet}, {"xls", reports::FileKind::Spreadsheet},
        {"vts", reports::FileKind::Workbook},     {"txt", reports::FileKind::Text},
        {"html", reports::FileKind::Html},        {"htm", reports::FileKind::Html},
        {"pdf", reports::FileKind::Pdf},
    };
    const QString extension = QFileInfo(fileName).suffix().toLower();
    for (const auto& [name, kind] : kinds)
        if (extension == QLatin1String(name))
            return kind;
    return 0;
}

// Saves the book of the last report window when a file is asked for.
int SaveReport(const std::vector<QPointer<reports::TBasisRaporForm>>& opened, const QString& fileName, int kind,
               QTextStream& messages)
{
    if (fileName.isEmpty())
        return ExitDone;
    reports::TBasisRaporForm* report = nullptr;
    for (const auto& window : opened)
        if (window)
            report = window;
    if (!report) {
        messages << "palso: the run opened no report window to save\n";
        return ExitRefused;
    }
    try {
        if (kind == reports::FileKind::Text)
            report->txtKaydet(nullptr, fileName, false);
        else
            report->RaporBook().Write(fileName, kind);
    } catch (const platform::Exception& error) {
        messages << "palso: cannot save " << fileName << ": " << error.Message() << '\n';
        return ExitRefused;
    }
    return ExitDone;
}

// The report windows that opened during the run.
std::vector<QPointer<reports::TBasisRaporForm>> OpenedReports(const QSet<QWidget*>& before)
{
    std::vector<QPointer<reports::TBasisRaporForm>> opened;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* report = qobject_cast<reports::TBasisRaporForm*>(widget); report && !before.contains(widget))
            opened.emplace_back(report);
    return opened;
}

// Lets the report windows' workers run until each window has its book and each worker has ended (a worker that
// finishes its window itself still has its last steps to take on the main thread).
void WaitForReports(const std::vector<QPointer<reports::TBasisRaporForm>>& opened)
{
    const auto working = [&opened] {
        for (const auto& report : opened)
            if (report && !report->Finished())
                return true;
        return reports::TRaporThread::RunningCount() > 0;
    };
    while (working()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
}

} // namespace

void AttachModuleMenu(ModuleHost& host, QMainWindow& window)
{
    window.menuBar()->clear();
    for (QAction* item : host.MenuItems())
        window.menuBar()->addAction(item);
    core::SetApplicationMainFormHandle(window.winId());
}

std::vector<ProgramListing> ListPrograms(ModuleHost& host)
{
    host.Init();
    QMainWindow window;
    AttachModuleMenu(host, window);
    const QString lines = QString::fromUtf16(host.Exports().getActiveProgramList());
    core::SetApplicationMainFormHandle(0);
    std::vector<ProgramListing> programs;
    for (const QString& line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString name = line.section(QLatin1Char('='), 0, 0);
        QString caption = line.section(QLatin1Char('='), 1);
        caption.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(QLatin1Char('&'));
        caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        programs.push_back({name.mid(name.lastIndexOf(QLatin1Char('_')) + 1).toInt(), caption});
    }
    host.Close();
    return programs;
}

void CloseProgramWindows()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() &&
            (platform::ui::FormGuard::Of(widget) || qobject_cast<reports::TBasisRaporForm*>(widget)))
            widget->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int RunProgram(ModuleHost& host, const RunRequest& request, QTextStream& messages)
{
    const int reportKind = request.reportFile.isEmpty() ? 0 : ReportKind(request.reportFile);
    if (!request.reportFile.isEmpty() && reportKind == 0) {
        messages << "palso: --report takes a file ending in .xlsx, .xls, .vts, .txt, .html, .htm or .pdf, not "
                 << request.reportFile << '\n';
        return ExitUsage;
    }
    QSet<QWidget*> before;
    for (QWidget* widget : QApplication::topLevelWidgets())
        before.insert(widget);
    host.Run(request.program);
    QCoreApplication::processEvents();
    const QPointer<QWidget> form = OpenedForm(before);
    if (!form) {
        messages << "palso: program " << request.program << " did not open\n";
        return ExitRefused;
    }
    auto* guard = platform::ui::FormGuard::Of(form);
    form->activateWindow();

    QString lastProgress;
    auto* progress = form->findChild<QWidget*>(ProgressText);
    const auto showProgress = [&] {
        const QString text = TextOf(progress).trimmed();
        if (!text.isEmpty() && text != lastProgress)
            messages << text << '\n' << Qt::flush;
        lastProgress = text;
    };
    if (auto* plain = qobject_cast<QPlainTextEdit*>(progress))
        QObject::connect(plain, &QPlainTextEdit::textChanged, form, showProgress);
    else if (auto* rich = qobject_cast<QTextEdit*>(progress))
        QObject::connect(rich, &QTextEdit::textChanged, form, showProgress);

    const QPointer<QAbstractButton> ok = OkButtonOf(*form);
    // A form may run its transfer while it is created: then nothing is set and OK is not pressed again.
    const bool ranAtOpen = platform::ui::HasProperty(*form, RunEndProperty) && !RunEnd(*form).isEmpty();
    if (ranAtOpen && !request.settings.empty()) {
        messages << "palso: program " << request.program << " ran as it opened; its controls cannot be set\n";
        return ExitUsage;
    }
    QString endBefore;
    if (!ranAtOpen) {
        for (const ControlSetting& setting : request.settings) {
            QWidget* control = form->findChild<QWidget*>(setting.name);
            if (!control) {
                messages << "palso: the form has no control " << setting.name
                         << "; its controls: " << ControlNames(*form).join(QStringLiteral(", ")) << '\n';
                return ExitUsage;
            }
            if (!guard->MoveFocus(control)) {
                messages << "palso: the form did not let the focus reach " << setting.name << '\n';
                return ExitRefused;
            }
            if (!Change(*control, setting.value, messages))
                return ExitUsage;
            QWidget* next = ok ? static_cast<QWidget*>(ok.data()) : form.data();
            if (!guard->MoveFocus(next)) {
                messages << "palso: " << setting.name << " refused " << setting.value << '\n';
                return ExitRefused;
            }
        }
        if (!ok) {
            messages << "palso: the form has no " << OkButton
                     << "; its controls: " << ControlNames(*form).join(QStringLiteral(", ")) << '\n';
            return ExitUsage;
        }
        if (!ok->isEnabled()) {
            messages << "palso: " << OkButton << " is disabled\n";
            return ExitRefused;
        }
        endBefore = RunEnd(*form);
        ok->click();
        WaitForEnd(form);
    }
    const auto reportWindows = OpenedReports(before);
    WaitForReports(reportWindows);
    const int saved = SaveReport(reportWindows, request.reportFile, reportKind, messages);
    if (saved != ExitDone)
        return saved;
    // A form that closes itself on OK (a parameters form) is done.
    if (!form || !form->isVisible())
        return ExitDone;
    showProgress();

    const QString errors = TextOf(form->findChild<QWidget*>(ErrorLog)).trimmed();
    if (!errors.isEmpty())
        messages << errors << '\n';
    const bool toldEnd = platform::ui::HasProperty(*form, RunEndProperty);
    const QString end = toldEnd && RunEnd(*form) == endBefore ? QString() : RunEnd(*form);
    if (end.isEmpty())
        messages << "palso: the run was refused\n";
    else if (end != RunFinished)
        messages << "palso: the run " << (end == QLatin1String("Stopped") ? "was stopped" : "failed") << '\n';
    return end == RunFinished && errors.isEmpty() ? ExitDone : ExitRefused;
}

} // namespace app
