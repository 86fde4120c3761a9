#include "app/program_run.h"

#include "app/command_line.h"
#include "app/module_library.h"
#include "app/texts.h"

#include "core/messages.h"
#include "core/session_binding.h"
#include "family/message_box.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTextStream>
#include <QThread>
#include <sys/ioctl.h>
#include <unistd.h>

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

// Whether the control is one that takes a value: an edit, box, list or radio group, not read-only.
bool TakesAValue(const QWidget& control)
{
    using namespace platform::ui;
    const bool kind = HasProperty(control, QStringLiteral("ItemIndex")) ||
                      HasProperty(control, QStringLiteral("Checked")) ||
                      CanWriteProperty(control, QStringLiteral("Text"));
    if (!kind || (qobject_cast<const QAbstractButton*>(&control) && !HasProperty(control, QStringLiteral("Checked"))))
        return false;
    return !control.property("readOnly").toBool();
}

// Whether a user can change the control now: one that takes a value, enabled, on its page (a hidden page of a tab
// control still counts, a hidden control or panel does not).
bool Changeable(const QWidget& control, const QWidget& form)
{
    using namespace platform::ui;
    if (!TakesAValue(control) || !control.isEnabledTo(&form))
        return false;
    for (const QWidget* widget = &control; widget && widget != &form; widget = widget->parentWidget()) {
        if (widget->isHidden() && !qobject_cast<const QStackedWidget*>(widget->parentWidget()))
            return false;
        // The buttons of a radio group are changed through the group.
        if (widget != &control && HasProperty(*widget, QStringLiteral("ItemIndex")))
            return false;
    }
    return true;
}

// What the user reads beside a control: its own caption, else its label's.
QString CaptionOf(const QWidget& control, const QWidget& form)
{
    using namespace platform::ui;
    const auto caption = [](const QWidget& widget) {
        if (HasProperty(widget, QStringLiteral("Caption")))
            return ReadProperty(widget, QStringLiteral("Caption")).ToString();
        if (const auto* label = qobject_cast<const QLabel*>(&widget))
            return label->text();
        return QString();
    };
    QString text = caption(control);
    if (text.isEmpty())
        if (const auto* label = form.findChild<QWidget*>(control.objectName() + QStringLiteral("_L")))
            text = caption(*label);
    if (text.isEmpty())
        for (const QLabel* label : form.findChildren<QLabel*>())
            if (label->buddy() == &control)
                text = label->text();
    text.remove(QLatin1Char('&'));
    return text.simplified();
}

// The controls a user can change, each with its caption: "Yil (Kapanan Yıl), ...".
QString ChangeableControls(const QWidget& form)
{
    QStringList names;
    for (const QWidget* child : form.findChildren<QWidget*>()) {
        if (child->objectName().isEmpty() || child->objectName().startsWith(QLatin1String("qt_")) ||
            !Changeable(*child, form))
            continue;
        const QString caption = CaptionOf(*child, form);
        names.append(caption.isEmpty() ? child->objectName()
                                       : child->objectName() + QStringLiteral(" (") + caption + QLatin1Char(')'));
    }
    names.sort(Qt::CaseInsensitive);
    names.removeDuplicates();
    return names.join(QStringLiteral(", "));
}

// Progress shown in place: on a terminal each step is written over the one before, so that the user sees where
// the run is; elsewhere a line per step. Whatever else is written first ends the step's line.
class ProgressLine {
public:
    explicit ProgressLine(QTextStream& messages) : messages_(&messages) {}
    void Show(const QString& text)
    {
        // A text of several lines (what a run wrote, how it ended) is a report to keep, not a step.
        if (!terminal_ || text.contains(QLatin1Char('\n'))) {
            End() << text << '\n' << Qt::flush;
            return;
        }
        QString shown = text.simplified();
        if (winsize size{}; ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1)
            shown.truncate(size.ws_col - 1);
        *messages_ << '\r' << shown << "\x1b[K" << Qt::flush;
        pending_ = true;
    }
    QTextStream& End()
    {
        if (pending_)
            *messages_ << '\n';
        pending_ = false;
        return *messages_;
    }

private:
    // The run's messages go to standard error; whether that is a terminal decides.
    bool terminal_ = isatty(STDERR_FILENO) == 1;
    bool pending_ = false;
    QTextStream* messages_;
};

// The progress line of a stream: one for the process, as standard error is.
ProgressLine& Progress(QTextStream& messages)
{
    static ProgressLine line(messages);
    static QTextStream* stream = &messages;
    if (stream != &messages) {
        line = ProgressLine(messages);
        stream = &messages;
    }
    return line;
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
            Said(messages) << "palso: "
                           << SessionTexts()("%1 en çok %2 karakter alır, %3 değil",
                                             "%1 takes at most %2 characters, not %3")
                                  .arg(control.objectName(), QString::number(edit->maxLength()), value)
                           << '\n';
            return false;
        }
        WriteProperty(control, QStringLiteral("Text"), platform::Variant(value));
    } else {
        Said(messages) << "palso: "
                       << SessionTexts()("%1 değiştirilemez", "%1 cannot be changed").arg(control.objectName()) << '\n';
        return false;
    }
    if (!ok) {
        const Texts text = SessionTexts();
        Said(messages) << "palso: "
                       << (HasProperty(control, QStringLiteral("ItemIndex"))
                               ? text("%1 bir sıra numarası alır, %2 değil", "%1 takes an index, not %2")
                               : text("%1 0 ya da 1 alır, %2 değil", "%1 takes 0 or 1, not %2"))
                              .arg(control.objectName(), value)
                       << '\n';
    }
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
        Said(messages) << "palso: "
                       << SessionTexts()("çalışma kaydedilecek bir rapor penceresi açmadı",
                                         "the run opened no report window to save")
                       << '\n';
        return ExitRefused;
    }
    try {
        if (kind == reports::FileKind::Text)
            report->txtKaydet(nullptr, fileName, false);
        else
            report->RaporBook().Write(fileName, kind);
    } catch (const platform::Exception& error) {
        Said(messages) << "palso: "
                       << SessionTexts()("%1 kaydedilemiyor: %2", "cannot save %1: %2").arg(fileName, error.Message())
                       << '\n';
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
    const Texts text = SessionTexts();
    const auto say = [&](const QString& line) -> QTextStream& { return Said(messages) << "palso: " << line << '\n'; };
    const int reportKind = request.reportFile.isEmpty() ? 0 : ReportKind(request.reportFile);
    if (!request.reportFile.isEmpty() && reportKind == 0) {
        say(text("--report .xlsx, .xls (bir xlsx kitabı alır), .vts, .txt, .html, .htm ya da .pdf ile biten bir dosya "
                 "alır, %1 değil",
                 "--report takes a file ending in .xlsx, .xls (which receives an xlsx workbook), .vts, .txt, .html, "
                 ".htm or .pdf, not %1")
                .arg(request.reportFile));
        return ExitUsage;
    }
    QSet<QWidget*> before;
    for (QWidget* widget : QApplication::topLevelWidgets())
        before.insert(widget);
    const int questionsBefore = family::InstalledMessageBoxes().QuestionsAnswered();
    host.Run(request.program);
    QCoreApplication::processEvents();
    const QPointer<QWidget> form = OpenedForm(before);
    if (!form) {
        const QString number = QString::number(request.program);
        // A question answered No as the program opened keeps it closed: that is the user's answer, not a fault.
        if (!request.yes && family::InstalledMessageBoxes().QuestionsAnswered() > questionsBefore)
            say(text("program %1 açılırken bir soru sordu ve Hayır yanıtını aldı; --yes soruları Evet ile yanıtlar",
                     "program %1 asked a question as it opened and was answered No; --yes answers Yes")
                    .arg(number));
        else
            say(text("program %1 açılmadı", "program %1 did not open").arg(number));
        return ExitRefused;
    }
    auto* guard = platform::ui::FormGuard::Of(form);
    form->activateWindow();

    QString lastProgress;
    auto* progress = form->findChild<QWidget*>(ProgressText);
    const auto showProgress = [&] {
        const QString shown = TextOf(progress).trimmed();
        if (!shown.isEmpty() && shown != lastProgress)
            ShowProgress(messages, shown);
        lastProgress = shown;
    };
    if (auto* plain = qobject_cast<QPlainTextEdit*>(progress))
        QObject::connect(plain, &QPlainTextEdit::textChanged, form, showProgress);
    else if (auto* rich = qobject_cast<QTextEdit*>(progress))
        QObject::connect(rich, &QTextEdit::textChanged, form, showProgress);

    const QPointer<QAbstractButton> ok = OkButtonOf(*form);
    // A form may run its transfer while it is created: then nothing is set and OK is not pressed again.
    const bool ranAtOpen = platform::ui::HasProperty(*form, RunEndProperty) && !RunEnd(*form).isEmpty();
    if (ranAtOpen && !request.settings.empty()) {
        say(text("program %1 açılırken çalıştı; denetimleri değiştirilemez",
                 "program %1 ran as it opened; its controls cannot be set")
                .arg(request.program));
        return ExitUsage;
    }
    QString endBefore;
    if (!ranAtOpen) {
        for (const ControlSetting& setting : request.settings) {
            QWidget* control = form->findChild<QWidget*>(setting.name);
            // A control that takes no value is as unknown to the user as a name the form lacks.
            if (!control || !TakesAValue(*control)) {
                say(text("programda değiştirilebilen bir %1 denetimi yok; değiştirilebilenler: %2",
                         "the program has no control %1 that can be changed; those that can: %2")
                        .arg(setting.name, ChangeableControls(*form)));
                return ExitUsage;
            }
            const QString caption = CaptionOf(*control, *form);
            const QString named =
                caption.isEmpty() ? setting.name : setting.name + QStringLiteral(" (") + caption + ')';
            if (!guard->MoveFocus(control)) {
                say(text("form, odağın %1 denetimine gelmesine izin vermedi", "the form did not let the focus reach %1")
                        .arg(named));
                return ExitRefused;
            }
            if (!Change(*control, setting.value, messages))
                return ExitUsage;
            QWidget* next = ok ? static_cast<QWidget*>(ok.data()) : form.data();
            // The control's own check has said why, as its box would.
            if (!guard->MoveFocus(next)) {
                say(text("%1, %2 değerini kabul etmedi", "%1 refused %2").arg(named, setting.value));
                return ExitRefused;
            }
        }
        if (!ok) {
            say(text("formda %1 yok", "the form has no %1").arg(OkButton));
            return ExitUsage;
        }
        if (!ok->isEnabled()) {
            say(text("%1 kapalı", "%1 is disabled").arg(OkButton));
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
    if (!form || !form->isVisible()) {
        Said(messages);
        return ExitDone;
    }
    showProgress();

    const QString errors = TextOf(form->findChild<QWidget*>(ErrorLog)).trimmed();
    if (!errors.isEmpty())
        Said(messages) << errors << '\n';
    const bool toldEnd = platform::ui::HasProperty(*form, RunEndProperty);
    const QString end = toldEnd && RunEnd(*form) == endBefore ? QString() : RunEnd(*form);
    if (end.isEmpty())
        say(text("çalışma reddedildi", "the run was refused"));
    else if (end == QLatin1String("Stopped"))
        say(text("çalışma durduruldu", "the run was stopped"));
    else if (end != RunFinished)
        say(text("çalışma başarısız oldu", "the run failed"));
    Said(messages);
    return end == RunFinished && errors.isEmpty() ? ExitDone : ExitRefused;
}

QTextStream& Said(QTextStream& messages)
{
    return Progress(messages).End();
}

void ShowProgress(QTextStream& messages, const QString& text)
{
    Progress(messages).Show(text);
}

} // namespace app
