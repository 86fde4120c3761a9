// TFarsiInput: shows a date control's date in the local calendar without changing the control. While the control
// is not focused the local date is laid over it; while it is edited, an inner edit of its own stands over it
// and the typed local date goes back into the control as a Gregorian date when the inner edit is left.
#pragma once

#include "platform/date_time.h"
#include "platform/ui/form_guard.h"

#include <QLineEdit>
#include <QPointer>
#include <functional>

class QLabel;

namespace forms {

// The inner edit: typed freely, without a mask; its leaving ends the editing (and may refuse).
class TDateInput : public QLineEdit, public platform::ui::FocusAware {
    Q_OBJECT
public:
    explicit TDateInput(QWidget* parent = nullptr);
    std::function<void()> OnBeforeExit;
    void LeaveControl() override;
};

class TFarsiInput : public QObject {
    Q_OBJECT
public:
    // Serves `control` (a date edit or date picker); the overlay lives as long as the control.
    explicit TFarsiInput(QWidget& control);

    // Masked edits with a "/" in their mask and date pickers are date controls.
    static bool IsItDateComponent(const QObject& component);

    // Reads the control's date text in the Gregorian short date format, and writes a date into it. Without
    // them the overlay reads and writes the control itself.
    std::function<QString()> OnGetWinCtrlText;
    std::function<void(platform::TDateTime)> OnSetWinCtrlText;
    // Whether the control holds a date just now (a data-aware edit bound to a date field); without it always.
    std::function<bool()> IsActive;

    TDateInput* DateInput() const { return input_; }
    bool Editing() const;
    // The local date shown over the control, empty while nothing is shown.
    QString ShownText() const;
    // Gives the inner edit the control's current parent (after the control was moved to another one).
    void RefreshInnerControlParent();
    // Lays the shown date over the control again (after its value changed from the program).
    void Refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString ControlDateText() const;
    void BeginEditing();
    void EndEditing();
    void WriteBack();
    void PlaceOver(QWidget& widget) const;
    void CopyControlChange();
    QString LocalText(const QString& gregorian) const;

    QWidget& control_;
    QPointer<TDateInput> input_;
    QPointer<QLabel> shown_;
    Qt::FocusPolicy oldFocusPolicy_ = Qt::StrongFocus;
    bool inProcess_ = false;
};

} // namespace forms
