/*
 * Keeps a date control, a label on top of it and an inner edit placed over it in step. Focus
 * entering the control hides the label and opens the inner edit; leaving the inner edit writes the
 * date back, hides the edit and refreshes the label. The control's own value remains the source
 * for both, so they are filled from its Gregorian text and filled again when it changes. Without
 * the Persian calendar the same path runs with the text unconverted.
 */
#include "forms/farsi_input.h"

#include "forms/control_session.h"
#include "forms/local_calendar.h"
#include "forms/mask_edit.h"
#include "platform/date_text.h"
#include "platform/format_settings.h"
#include "platform/ui/handler_guard.h"

#include <QDateEdit>
#include <QEvent>
#include <QLabel>

namespace forms {

using platform::TDateTime;

namespace {

// The drop-down button of a date picker stays visible beside the shown date.
constexpr int PickerButtonRoom = 20;

bool IsPersian()
{
    return CurrentControlSession().IsPersianCalendar();
}

} // namespace

TDateInput::TDateInput(QWidget* parent) : QLineEdit(parent)
{
    // Tab does not stop here by itself; BeginEditing gives the focus explicitly.
    setFocusPolicy(Qt::ClickFocus);
    hide();
}

void TDateInput::LeaveControl()
{
    if (OnBeforeExit)
        OnBeforeExit();
}

bool TFarsiInput::IsItDateComponent(const QObject& component)
{
    // A mask such as "!90/90/0000;1;_" qualifies through its slash, while a picker that displays
    // only time sections does not.
    if (const auto* edit = qobject_cast<const TVrnMaskEdit*>(&component))
        return edit->EditMask().contains(QLatin1Char('/'));
    if (const auto* picker = qobject_cast<const QDateEdit*>(&component))
        return picker->displayedSections() & QDateTimeEdit::DateSections_Mask;
    return false;
}

TFarsiInput::TFarsiInput(QWidget& control) : QObject(&control), control_(control)
{
    // As a sibling of the control the inner edit can take over the control's geometry unchanged.
    // It then belongs to the parent and not to the control, so its lifetime can differ from this
    // object's, and the QPointer is tested before use.
    input_ = new TDateInput(control.parentWidget() ? control.parentWidget() : &control);
    input_->setObjectName(control.objectName() + QStringLiteral("_DateInput"));
    input_->OnBeforeExit = [this] { EndEditing(); };
    platform::ui::FormGuard::SetStandIn(*input_, &control_);
    shown_ = new QLabel(&control);
    // Clicks pass through the label to the control, so a click on the shown date can still focus
    // it and start the editing.
    shown_->setAttribute(Qt::WA_TransparentForMouseEvents);
    shown_->setAutoFillBackground(true);
    shown_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    shown_->hide();
    // A change of the control's value shows at once, in the inner edit while it is in use.
    if (auto* edit = qobject_cast<QLineEdit*>(&control))
        connect(edit, &QLineEdit::textChanged, this, [this] { CopyControlChange(); });
    else if (auto* picker = qobject_cast<QDateEdit*>(&control))
        connect(picker, &QDateEdit::dateChanged, this, [this] { CopyControlChange(); });
    control.installEventFilter(this);
    // A control that is already visible sends no Show event for the filter to catch, so the
    // starting state is set here.
    if (control.isVisible()) {
        if (control.hasFocus())
            BeginEditing();
        else
            Refresh();
    }
}

bool TFarsiInput::Editing() const
{
    return input_ && input_->isVisible();
}

QString TFarsiInput::ShownText() const
{
    return shown_ && !shown_->isHidden() ? shown_->text() : QString();
}

void TFarsiInput::RefreshInnerControlParent()
{
    if (input_ && control_.parentWidget() && input_->parentWidget() != control_.parentWidget())
        input_->setParent(control_.parentWidget());
}

QString TFarsiInput::LocalText(const QString& gregorian) const
{
    return IsPersian() ? StrDateToStrFarsi(gregorian) : gregorian;
}

QString TFarsiInput::ControlDateText() const
{
    if (OnGetWinCtrlText)
        return OnGetWinCtrlText();
    if (const auto* picker = qobject_cast<const QDateEdit*>(&control_)) {
        const TDateTime date = TDateTime::FromQDate(picker->date());
        return date.IsEmpty() ? QString() : platform::DateToStr(date);
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control_)) {
        // A masked edit counts only while its text is complete.
        const QString blank = edit->inputMask().section(QLatin1Char(';'), 1, 1);
        // The blank character is the part of the input mask after the semicolon. With "_" as the
        // blank, "12/0_/2024" still contains one and counts as no date.
        if (!edit->inputMask().isEmpty() && !blank.isEmpty() && edit->displayText().contains(blank.front()))
            return QString();
        return edit->text();
    }
    return QString();
}

void TFarsiInput::Refresh()
{
    if (!shown_)
        return;
    if (IsActive && !IsActive()) {
        shown_->hide();
        return;
    }
    const QString text = ControlDateText();
    // With the Persian calendar a text that CanBeFarsiDate turns down is left uncovered, so the
    // control's own content stays readable.
    const bool show =
        !control_.hasFocus() && !Editing() && control_.isVisible() && (!IsPersian() || CanBeFarsiDate(text));
    if (!show) {
        shown_->hide();
        return;
    }
    QRect area = control_.rect().adjusted(1, 1, -1, -1);
    if (qobject_cast<QDateEdit*>(&control_))
        area.setRight(area.right() - PickerButtonRoom);
    QPalette colours = control_.palette();
    // The label fills its background from the Window role, so the control's Base colour is copied
    // there to make the two look alike.
    colours.setColor(QPalette::Window, control_.palette().color(QPalette::Base));
    if (!control_.isEnabled())
        colours.setColor(QPalette::WindowText, control_.palette().color(QPalette::Disabled, QPalette::Text));
    shown_->setPalette(colours);
    shown_->setFont(control_.font());
    shown_->setLayoutDirection(control_.layoutDirection());
    shown_->setGeometry(area);
    shown_->setText(QLatin1Char(' ') + LocalText(text));
    shown_->show();
    shown_->raise();
}

void TFarsiInput::PlaceOver(QWidget& widget) const
{
    widget.setGeometry(control_.geometry());
}

void TFarsiInput::BeginEditing()
{
    // A second call while editing would save NoFocus as the old policy, and EndEditing would then
    // restore that.
    if (!input_ || Editing())
        return;
    oldFocusPolicy_ = control_.focusPolicy();
    // Tab goes on from the inner edit where it would have gone on from the control.
    QWidget::setTabOrder(&control_, input_);
    // While the inner edit stands in for the control, neither Tab nor a click may focus the
    // control underneath.
    control_.setFocusPolicy(Qt::NoFocus);
    shown_->hide();
    input_->setFont(control_.font());
    input_->setPalette(control_.palette());
    input_->setText(LocalText(ControlDateText()));
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control_))
        input_->setReadOnly(edit->isReadOnly());
    PlaceOver(*input_);
    input_->show();
    input_->raise();
    input_->setFocus(Qt::OtherFocusReason);
}

void TFarsiInput::CopyControlChange()
{
    if (Editing())
        input_->setText(LocalText(ControlDateText()));
    else
        Refresh();
}

// A changed value makes the control signal while the inner edit is still visible, so
// CopyControlChange also rewrites the typed text in its normal form.
void TFarsiInput::WriteBack()
{
    const QString typed = input_->text().trimmed();
    TDateTime date = TDateTime::Empty();
    if (IsPersian())
        date = StrFarsiToDate(typed);
    else if (const auto read = platform::TryStrToDate(typed, platform::FormatSettings()))
        date = *read;
    // The hook replaces the direct write entirely and receives the empty date too.
    if (OnSetWinCtrlText) {
        OnSetWinCtrlText(date);
        return;
    }
    // A date picker always holds some date, so its minimum date stands for an empty one.
    if (auto* picker = qobject_cast<QDateEdit*>(&control_))
        picker->setDate(date.IsEmpty() ? picker->minimumDate() : date.ToQDate());
    else if (auto* edit = qobject_cast<QLineEdit*>(&control_))
        edit->setText(date.IsEmpty() ? QString() : platform::DateToStr(date));
}

void TFarsiInput::EndEditing()
{
    // A date that cannot be converted keeps the user in the inner edit: the failure refuses the leaving.
    WriteBack();
    // The edit is hidden before Refresh, which shows no label while Editing() holds, and before
    // the focus policy returns, so that focus moving on from the hidden edit does not fall back on
    // the control.
    input_->hide();
    control_.setFocusPolicy(oldFocusPolicy_);
    // The control's own exit processing, as if it had been left itself.
    if (auto* aware = dynamic_cast<platform::ui::FocusAware*>(&control_))
        aware->LeaveControl();
    Refresh();
}

bool TFarsiInput::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &control_ || inProcess_ || !control_.isVisible() || (IsActive && !IsActive()))
        return false;
    // The work below can cause further events on the control: BeginEditing moves the focus away,
    // and the FocusOut that follows must not run Refresh halfway through. The destructor clears
    // the flag on an exception as well.
    struct InProcess {
        bool& flag;
        explicit InProcess(bool& f) : flag(f) { flag = true; }
        ~InProcess() { flag = false; }
    } guard(inProcess_);
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
        if (Editing())
            PlaceOver(*input_);
        else
            Refresh();
        break;
    case QEvent::Show:
    case QEvent::EnabledChange:
    case QEvent::FocusOut: Refresh(); break;
    case QEvent::FocusIn: platform::ui::Guarded([this] { BeginEditing(); }); break;
    default: break;
    }
    // The event is only observed; the control still handles it itself.
    return false;
}

} // namespace forms
