// TFormSplash: the small "Yükleniyor..." window of a grid's long read: borderless, 128 by 128, dragged by any
// point, closed (and freed) by any key.
#pragma once

#include <QPoint>
#include <QWidget>

namespace grids {

class TFormSplash : public QWidget {
    Q_OBJECT
public:
    explicit TFormSplash(QWidget* parent = nullptr);

    // Centres the window over the control's client area.
    void SetLocation(QWidget& control);
    void HideIt() { hide(); }
    // Showing is left to the caller.
    void ShowIt() {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPoint grip_;
};

} // namespace grids
