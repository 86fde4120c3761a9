// The focused control's colouring: its companion label (and a check box or radio button itself) takes the
// session's focus colour while it has the focus.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace forms {

class FocusColouring : public QObject {
    Q_OBJECT
public:
    // Follows the focus within `form`.
    explicit FocusColouring(QWidget& form);

    QColor FocusColor() const { return focusColor_; }
    void SetFocusColor(const QColor& colour) { focusColor_ = colour; }
    // Focus-change events on or off; the colouring follows the focus either way.
    bool FocusEventsOn() const { return eventsOn_; }
    void SetFocusEventsOn(bool on) { eventsOn_ = on; }
    // Called with the old control (or, without one, the new one) and the new control.
    std::function<void(QWidget* old, QWidget* now)> OnChangedFocus;

    // The focus moved within the form.
    void Changed(QWidget* now);
    // Focuses a control on the form's request, without focus-change events; queued, as the form asks for it
    // while handling something else.
    void RequestFocus(QWidget* control);

    // The label that belongs to a control: a radio button in a group box goes by the group's name.
    static QWidget* LabelOf(const QWidget& control);

private:
    static bool ColoursItself(const QWidget& control);
    static void SetTextColour(QWidget& widget, const QColor& colour);

    QWidget& form_;
    QColor focusColor_;
    QColor oldColor_;
    QPointer<QWidget> myControl_;
    bool eventsOn_ = true;
};

} // namespace forms
