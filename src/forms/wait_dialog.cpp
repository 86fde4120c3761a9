/*
 * Builds a translucent black please-wait window and keeps track of the thread's current one.
 * ShowWaitDialog creates the window and stores it in a thread-local pointer, through which
 * UpdateWaitMessage and CloseAndFree reach it without the caller holding it. Both then process
 * pending events, so the change shows while the caller is still busy.
 */
#include "forms/wait_dialog.h"

#include "forms/control_session.h"

#include <QApplication>
#include <QLabel>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QVBoxLayout>

namespace forms {

namespace {

constexpr int HeaderMessage = 5412;
constexpr int StartWidth = 300;
constexpr int StartHeight = 50;
constexpr int TextMargin = 40;
constexpr int CornerRadius = 4;
constexpr double Opacity = 155.0 / 255.0;
constexpr int HideRequest = 1;

// A QPointer turns null by itself when its widget is destroyed, so a window deleted elsewhere
// leaves no stale pointer.
thread_local QPointer<TWaitDialog> openDialog;

QFont LabelFont(bool bold)
{
    QFont font(QStringLiteral("Verdana"), 8);
    font.setBold(bold);
    return font;
}

} // namespace

TWaitDialog::TWaitDialog(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("WaitDialog"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    setWindowOpacity(Opacity);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlText"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    auto* layout = new QVBoxLayout(panel);
    header_ = new QLabel(panel);
    header_->setObjectName(QStringLiteral("lblHeader"));
    header_->setFont(LabelFont(true));
    // The common message stands as the header until SetCaption gets a non-empty text; Caption()
    // stays empty until then.
    header_->setText(CurrentControlSession().CommonMessage(HeaderMessage));
    message_ = new QLabel(panel);
    message_->setObjectName(QStringLiteral("lblMessage"));
    message_->setFont(LabelFont(false));
    for (QLabel* label : {header_, message_}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    resize(std::max(StartWidth, sizeHint().width()), std::max(StartHeight, sizeHint().height()));
}

TWaitDialog::~TWaitDialog()
{
    // A window that is no longer the current one must not clear the pointer to its successor.
    if (openDialog == this)
        openDialog = nullptr;
}

TWaitDialog* TWaitDialog::ShowWaitDialog(const QString& caption, const QString& message, bool closeAuto)
{
    auto* dialog = new TWaitDialog();
    dialog->SetWaitMessage(message);
    dialog->SetCaption(caption);
    dialog->SetCloseAuto(closeAuto);
    dialog->show();
    openDialog = dialog;
    return dialog;
}

void TWaitDialog::UpdateWaitMessage(const QString& message)
{
    if (!openDialog)
        return;
    openDialog->SetWaitMessage(message);
    // Also delivers other waiting events, so their handlers can run inside this call.
    QApplication::processEvents();
}

void TWaitDialog::CloseAndFree()
{
    if (!openDialog)
        return;
    delete openDialog.data();
    QApplication::processEvents();
}

TWaitDialog* TWaitDialog::Current()
{
    return openDialog;
}

QString TWaitDialog::Caption() const
{
    return caption_;
}

void TWaitDialog::SetCaption(const QString& caption)
{
    if (caption.isEmpty())
        return;
    caption_ = caption;
    header_->setText(caption);
}

QString TWaitDialog::Message() const
{
    return message_->text();
}

void TWaitDialog::SetWaitMessage(const QString& text)
{
    message_->setText(text);
    // Measured in the label's own font on a single line. At a width of 300, a text of 320 widens
    // the window to 360, while one of 290 leaves it alone; a shorter text never narrows it.
    const int needed = message_->fontMetrics().horizontalAdvance(text);
    if (width() < needed)
        resize(needed + TextMargin, height());
}

void TWaitDialog::HideOrShow(int request)
{
    if (!closeAuto_)
        return;
    setVisible(request != HideRequest);
    repaint();
}

void TWaitDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    QPainterPath rounded;
    rounded.addRoundedRect(rect(), CornerRadius, CornerRadius);
    // The mask is cut to the current size, so it has to be rebuilt on each resize or the corners
    // would stay at the old place.
    setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}

} // namespace forms
