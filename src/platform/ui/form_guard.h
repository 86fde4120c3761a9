// The form's watch over its controls: entering and leaving a control (which may be refused) and keys seen first
// by the form.
#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

namespace platform::ui {

// A control that does work when the user enters or leaves it. Going to another window or a pop-up and coming
// back to the same control is neither.
class FocusAware {
public:
    virtual ~FocusAware() = default;
    // The focus came from another control of the form.
    virtual void EnterControl() {}
    // The focus is about to go to another control of the form. Raising refuses: the focus stays, the click that
    // moved it does not happen, and the exception is shown unless it is the silent abort.
    virtual void LeaveControl() {}
};

// A form that sees every key before the control with the focus does.
class KeyPreview {
public:
    virtual ~KeyPreview() = default;
    // True when the form consumed the key, so that the control does not see it.
    virtual bool PreviewKey(QKeyEvent& event) = 0;
};

// Watches one form (a top-level widget); lives as the form's child. Qt cannot refuse a focus change, so when a
// control refuses to be left the guard puts the focus back at once, before anyone else sees the change.
class FormGuard : public QObject {
    Q_OBJECT
public:
    explicit FormGuard(QWidget* form);
    ~FormGuard() override;

    // The guard of the form that holds `widget`, or nothing.
    static FormGuard* Of(const QWidget* widget);

    QWidget* Form() const { return form_; }
    // Whether the last attempt to leave a control of the form was refused.
    bool LastLeaveRefused() const { return lastLeaveRefused_; }
    // Moves the focus as the user would (Tab), running the leave and enter steps; false when refused.
    bool MoveFocus(QWidget* control);
    // Marks `standIn` as the widget through which `control` is edited: the focus passing from the control to
    // it is neither leaving nor entering, and leaving the stand-in is what ends the editing.
    static void SetStandIn(QWidget& standIn, QWidget* control);
    // Marks a control that abandons the form (Cancel): the focus passing to it leaves nothing, so that no check
    // of the control before it stands in the way; the next control entered after it leaves that control then.
    static void SetAbandons(QWidget& control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Belongs(const QObject* watched) const;
    bool OnFocusOut(QWidget* control, int reason);
    bool OnFocusIn(QWidget* control, int reason);
    // Runs the leave step of `control`; on refusal puts the focus back on it and gives false.
    bool Leave(QWidget* control, int reason, bool controlSawFocusOut);
    bool OnKey(QWidget* receiver, QKeyEvent& event);
    bool OnMouse(QEvent& event);

    QWidget* form_;
    // The control the focus was last given to in this form: focus that returns to it from another window or
    // a pop-up enters nothing.
    QPointer<QWidget> current_;
    // While the focus is put back on a refusing control: its focus events are eaten unless it saw itself left.
    QWidget* restoreTarget_ = nullptr;
    bool passTargetFocusIn_ = false;
    bool cancelClick_ = false;
    bool swallowRelease_ = false;
    bool lastLeaveRefused_ = false;
};

} // namespace platform::ui
