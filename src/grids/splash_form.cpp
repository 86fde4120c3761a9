/*
 * Puts a small frameless wait window over a control. The caller places it with SetLocation and
 * shows it, and a drag moves it by the offset taken at the mouse press.
 */
#include "grids/splash_form.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace grids {

TFormSplash::TFormSplash(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Yükleniyor..."));
    setFont(QFont(QStringLiteral("Tahoma")));
    setFixedSize(128, 128);
}

void TFormSplash::SetLocation(QWidget& control)
{
    // A top-level window moves in screen coordinates, hence mapToGlobal. A client area 400 wide at
    // screen x 100 gives 100 + (400 - 128) / 2 = 236.
    const QPoint origin = control.mapToGlobal(control.contentsRect().topLeft());
    const QSize client = control.contentsRect().size();
    move(origin.x() + (client.width() - width()) / 2, origin.y() + (client.height() - height()) / 2);
}

void TFormSplash::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    close();
}

// Any point of the window holds it as a title bar would.
void TFormSplash::mousePressEvent(QMouseEvent* event)
{
    grip_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
}

void TFormSplash::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - grip_);
    event->accept();
}

} // namespace grids
