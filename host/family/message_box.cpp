#include "family/message_box.h"

#include "family/bridge_library.h"

#include <QApplication>
#include <QMessageBox>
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

// A box carries the title of the window it is shown over: the program's, else the application's.
QString Title()
{
    const QWidget* window = QApplication::activeWindow();
    return window && !window->windowTitle().isEmpty() ? window->windowTitle() : QApplication::applicationDisplayName();
}

} // namespace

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
        Write(IsQuestion(Kind)
                  ? Text + (answer == core::AnswerYes ? QStringLiteral(" -> Yes") : QStringLiteral(" -> No"))
                  : Text);
        return answer;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return core::NoMessageBox;
    QMessageBox box(IconOf(Kind), Title(), Text,
                    IsQuestion(Kind) ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    QApplication::activeWindow());
    switch (box.exec()) {
    case QMessageBox::Yes: return core::AnswerYes;
    case QMessageBox::No: return AnswerNo;
    default: return AnswerOk;
    }
}

void MessageBoxes::Show(const QString& className, const QString& message)
{
    if (automatic_ || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        Write(className + QStringLiteral(": ") + message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, Title(), message, QMessageBox::Ok, QApplication::activeWindow());
    box.setDetailedText(className);
    box.exec();
}

MessageBoxes& InstallMessageBoxes()
{
    static MessageBoxes boxes;
    SetDialogAnswerer([](const QString& text, int kind) { return boxes.ShowMessage({}, text, kind); });
    SetExceptionReporter([](const QString& className, const QString& text) { boxes.Show(className, text); });
    platform::ui::SetExceptionDisplay(&boxes);
    return boxes;
}

} // namespace family
