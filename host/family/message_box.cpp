#include "family/message_box.h"

#include "family/bridge_library.h"

#include "core/debug_log.h"
#include "data/connection.h"
#include "platform/ui/form_guard.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <cstdio>

namespace family {

namespace {

bool IsQuestion(int kind)
{
    return kind == core::MessageKind::Question || kind == core::MessageKind::Question4 ||
           kind == core::MessageKind::Question8;
}

QMessageBox::Icon IconOf(int kind)
{
    if (IsQuestion(kind))
        return QMessageBox::Question;
    switch (kind) {
    case core::MessageKind::Error: return QMessageBox::Critical;
    case core::MessageKind::Warning: return QMessageBox::Warning;
    default: return QMessageBox::Information;
    }
}

// The program window a box speaks for: the active one; else the one being opened (made and not shown yet),
// whose questions come before it shows; else the only one on the screen, such as a report window whose print
// dialog has just closed.
const QWidget* ProgramWindow()
{
    const QWidget* active = QApplication::activeWindow();
    if (active && platform::ui::FormGuard::Of(active))
        return active;
    const QWidget* opening = nullptr;
    const QWidget* shown = nullptr;
    int shownCount = 0;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (!platform::ui::FormGuard::Of(widget) || widget->windowTitle().isEmpty())
            continue;
        if (widget->isVisible()) {
            shown = widget;
            ++shownCount;
        } else if (!widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            opening = widget;
        }
    }
    if (opening)
        return opening;
    return shownCount == 1 ? shown : active;
}

// A box carries the title of the program window it speaks for, else the application's.
QString Title()
{
    const QWidget* window = ProgramWindow();
    return window && !window->windowTitle().isEmpty() ? window->windowTitle() : QApplication::applicationDisplayName();
}

// The answer given without a window, in the session's language.
constexpr core::Message YesWord{core::Module::Vorelk, 1558};
constexpr core::Message NoWord{core::Module::Vorelk, 1559};
constexpr core::Message RecordsInUse{core::Module::Vorelk, 2590};
constexpr core::Message DatabaseFailed{core::Module::Vorelk, 2591};

// Keeps the window a box is shown over for as long as the box is open: the box is the window's child, and a
// delete of the window that was posted earlier (a form closed by the click that led to the box) would run in the
// box's own event loop and free the box under it. Such a delete is held back and posted again once the box is
// closed.
class KeptWhileOpen : public QObject {
public:
    explicit KeptWhileOpen(QWidget* window) : window_(window)
    {
        if (window)
            window->installEventFilter(this);
    }
    ~KeptWhileOpen() override
    {
        if (!window_)
            return;
        window_->removeEventFilter(this);
        if (deleteHeld_)
            window_->deleteLater();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_ || event->type() != QEvent::DeferredDelete)
            return false;
        deleteHeld_ = true;
        return true;
    }

private:
    QPointer<QWidget> window_;
    bool deleteHeld_ = false;
};

} // namespace

ToldError TellError(const QString& className, const QString& message)
{
    ToldError told{message, {}};
    const auto tag = data::FirstErrorTag(message);
    if (data::IsLockWaitFailure(message))
        told.text = core::MesajGetir(RecordsInUse);
    else if (message.contains(QLatin1String("Internal error of the storage")))
        told.text = core::MesajGetir(DatabaseFailed);
    else if (tag)
        // A server's own words are its first line, without its tag and without the statement that follows.
        told.text = message.left(tag->position).section(QLatin1Char('\n'), -1).trimmed();
    if (told.text.isEmpty())
        told.text = message;
    if (told.text != message)
        told.detail = className + QStringLiteral(": ") + message;
    return told;
}

void MessageBoxes::Write(const QString& text) const
{
    if (sink_) {
        sink_(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

int MessageBoxes::ShowMessage(const QString& HelpFile, const QString& Text, int Kind)
{
    (void)HelpFile;
    if (automatic_) {
        const int answer = IsQuestion(Kind) ? *automatic_ : AnswerOk;
        if (IsQuestion(Kind))
            ++questionsAnswered_;
        Write(IsQuestion(Kind)
                  ? Text + QStringLiteral(" -> ") + core::MesajGetir(answer == core::AnswerYes ? YesWord : NoWord)
                  : Text);
        return answer;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return core::NoMessageBox;
    QWidget* const window = QApplication::activeWindow();
    const KeptWhileOpen kept(window);
    QMessageBox box(IconOf(Kind), Title(), Text,
                    IsQuestion(Kind) ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, window);
    switch (box.exec()) {
    case QMessageBox::Yes: return core::AnswerYes;
    case QMessageBox::No: return AnswerNo;
    default: return AnswerOk;
    }
}

void MessageBoxes::Show(const QString& className, const QString& message)
{
    const ToldError told = TellError(className, message);
    // The whole of it is kept in the log, for whoever looks into it later.
    if (!told.detail.isEmpty())
        core::WriteDebuggerLine(told.detail);
    if (automatic_ || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        Write(told.text);
        return;
    }
    QWidget* const window = QApplication::activeWindow();
    const KeptWhileOpen kept(window);
    QMessageBox box(QMessageBox::Critical, Title(), told.text, QMessageBox::Ok, window);
    // What the user need not read stays under the details.
    if (!told.detail.isEmpty())
        box.setDetailedText(told.detail);
    box.exec();
}

namespace {

MessageBoxes& Instance()
{
    static MessageBoxes boxes;
    return boxes;
}

} // namespace

const MessageBoxes& InstalledMessageBoxes()
{
    return Instance();
}

MessageBoxes& InstallMessageBoxes()
{
    MessageBoxes& boxes = Instance();
    SetDialogAnswerer([](const QString& text, int kind) { return Instance().ShowMessage({}, text, kind); });
    SetExceptionReporter([](const QString& className, const QString& text) { Instance().Show(className, text); });
    platform::ui::SetExceptionDisplay(&boxes);
    return boxes;
}

} // namespace family
