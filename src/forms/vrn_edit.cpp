#include "forms/vrn_edit.h"

#include "core/number_helpers.h"
#include "core/switches.h"
#include "forms/companion_label.h"
#include "platform/format_settings.h"
#include "platform/number_text.h"
#include "platform/ui/handler_guard.h"
#include "platform/ui/typed_character.h"

#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace forms {

using platform::FormatSettings;
using namespace platform::ui;

namespace {

// The longest text of each kind when the form sets none.
int DefaultMaxLength(TTypeOfField kind)
{
    switch (kind) {
    case TTypeOfField::taByte: return 3;
    case TTypeOfField::taChar: return 1;
    case TTypeOfField::taDouble: return 24;
    case TTypeOfField::taInteger: return 7;
    case TTypeOfField::taString: return 0;
    }
    return 0;
}

constexpr int UnlimitedLength = 32767;

bool IsPaste(const QKeyEvent& event)
{
    return event.matches(QKeySequence::Paste) ||
           (event.key() == Qt::Key_Insert && event.modifiers() == Qt::ShiftModifier);
}

} // namespace

TVrnEdit::TVrnEdit(QWidget* parent) : QLineEdit(parent)
{
    QLineEdit::setMaxLength(UnlimitedLength);
}

void TVrnEdit::SetMaxLength(int length)
{
    maxLength_ = std::max(length, 0);
    QLineEdit::setMaxLength(maxLength_ == 0 ? UnlimitedLength : maxLength_);
}

bool TVrnEdit::IsNumeric() const
{
    return typeOfField_ == TTypeOfField::taByte || typeOfField_ == TTypeOfField::taDouble ||
           typeOfField_ == TTypeOfField::taInteger;
}

bool TVrnEdit::DecimalsAllowed() const
{
    return typeOfField_ == TTypeOfField::taDouble && (qjdType_ == TQJDType::ndstNone || decimal_ != 0);
}

void TVrnEdit::SetText(const QString& value)
{
    if (value == text())
        return;
    setText(value);
    if (!value.trimmed().isEmpty() && IsNumeric() && comma_)
        Reformat(0);
}

double TVrnEdit::AsFloat() const
{
    return core::VrnStrToFloat(text());
}

int TVrnEdit::AsInteger() const
{
    return static_cast<int>(std::trunc(AsFloat()));
}

void TVrnEdit::Loaded()
{
    loaded_ = true;
    if (typeOfField_ != TTypeOfField::taDouble)
        decimal_ = 0;
    if (typeOfField_ == TTypeOfField::taByte || typeOfField_ == TTypeOfField::taChar ||
        typeOfField_ == TTypeOfField::taString)
        comma_ = false;
    if (maxLength_ == 0)
        SetMaxLength(DefaultMaxLength(typeOfField_));
    const ControlSession& session = CurrentControlSession();
    display_ = session.DecimalDisplay(this);
    if (qjdType_ != TQJDType::ndstNone) {
        if (const auto counts = session.DecimalCounts(this))
            decimal_ = std::clamp<int>((*counts)[core::QJDIndex(qjdType_)], 0, 255);
    }
}

void TVrnEdit::showEvent(QShowEvent* event)
{
    if (!loaded_)
        Guarded([this] { Loaded(); });
    QLineEdit::showEvent(event);
}

void TVrnEdit::Reformat(int mode)
{
    const QString before = text();
    if (before.isEmpty())
        return;
    try {
        if (mode < 2) {
            const double value = core::VrnStrToFloat(before);
            const bool whole = value == std::trunc(value);
            const bool cutZeros = display_ == TQJDOndalikTipi::notSifirGosterme;
            QString rendered;
            if (decimal_ == 0 || (cutZeros && whole))
                rendered = core::FloatToStrN(-1, true, value);
            else if (focused_)
                rendered = core::FloatToStrN(decimal_, true, value);
            else
                rendered = core::FloatToStrN(decimal_, cutZeros, value);
            setText(rendered);
        }
        end(false);
    } catch (...) {
        // A number that cannot be rendered keeps the text the user typed.
        setText(before);
    }
}

void TVrnEdit::keyPressEvent(QKeyEvent* event)
{
    Guarded([&] { HandleKey(*event); });
}

void TVrnEdit::HandleKey(QKeyEvent& event)
{
    // Key down.
    if (readOnly_ && event.key() == Qt::Key_Delete) {
        event.accept();
        return;
    }
    if (event.key() == Qt::Key_Right && (event.modifiers() & Qt::ControlModifier))
        RestoreLastValueAndMoveOn();

    // Key press.
    const std::optional<QChar> typed = TypedCharacter(event);
    if (typed && !FilterCharacter(*typed, event))
        return;
    const bool paste = IsPaste(event);
    QLineEdit::keyPressEvent(&event);
    if (paste)
        AfterPaste();
}

bool TVrnEdit::FilterCharacter(QChar typed, QKeyEvent& event)
{
    // Enter and Escape still reach the form's default and cancel buttons when the edit drops them.
    const auto drop = [&event, typed] {
        if (typed == QChar(EnterChar) || typed == QChar(EscapeChar))
            event.ignore();
        else
            event.accept();
        return false;
    };
    if (readOnly_)
        return drop();
    const QChar separator = FormatSettings().DecimalSeparator;
    const QString current = text();
    if (IsNumeric()) {
        const bool allowed = typed == QChar(BackspaceChar) || typed == QChar(CtrlChar('V')) ||
                             typed == QChar(CtrlChar('X')) || typed == QLatin1Char('+') || typed == QLatin1Char('-') ||
                             (typed >= QLatin1Char('0') && typed <= QLatin1Char('9')) || typed == separator;
        if (!allowed)
            return drop();
    } else if (typed == QChar(EscapeChar)) {
        if (!lastValue_.IsNull())
            setText(lastValue_.ToString());
        selectAll();
        return drop();
    }
    if (!IsNumeric())
        return true;

    const bool decimals = DecimalsAllowed();
    const int caret = cursorPosition();
    const qsizetype separatorAt = current.indexOf(separator);
    if (typed == separator && !decimals)
        return drop();
    if (typed == QLatin1Char('-') && (caret != 0 || current.contains(QLatin1Char('-'))))
        return drop();
    if (typed == QLatin1Char('+')) {
        if (typeOfField_ == TTypeOfField::taDouble) {
            SetText(text() + QLatin1String("000"));
            end(false);
        }
        return drop();
    }
    if (decimals && separatorAt >= 0) {
        if (typed == separator)
            return drop();
        if (typed.isDigit() && decimal_ > 0 && caret > separatorAt && current.size() - separatorAt - 1 >= decimal_)
            return drop();
    }
    if (comma_ && typed != QChar(CtrlChar('V'))) {
        // Rendered once the character is in the text.
        const bool keepAsTyped =
            typed == separator || typed == QLatin1Char('-') || (separatorAt >= 0 && caret > separatorAt);
        QLineEdit::keyPressEvent(&event);
        Reformat(keepAsTyped ? 2 : 1);
        return false;
    }
    return true;
}

void TVrnEdit::AfterPaste()
{
    if (IsNumeric())
        SetText(platform::FloatToStr(core::VrnStrToFloat(text())));
}

void TVrnEdit::RestoreLastValueAndMoveOn()
{
    if (lastValue_.IsNull())
        return;
    SetText(lastValue_.ToString());
    QTimer::singleShot(0, this, [this] { FocusNextControl(*this); });
}

void TVrnEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        if (QWidget* label = FindCompanionLabel(*this))
            label->setEnabled(isEnabled());
    }
}

void TVrnEdit::EnterControl()
{
    focused_ = true;
    if (alignment() & (Qt::AlignRight | Qt::AlignHCenter))
        update();
}

void TVrnEdit::LeaveControl()
{
    DoBeforeExit();
    core::SonDegerSakla(lastValue_, text());
    if (typeOfField_ == TTypeOfField::taByte && !text().trimmed().isEmpty()) {
        const double value = AsFloat();
        if (value < 0 || value > 255)
            platform::Abort();
    }
    focused_ = false;
    if (alignment() & (Qt::AlignRight | Qt::AlignHCenter))
        update();
    if (comma_ && !text().trimmed().isEmpty())
        Reformat(0);
    DoExit();
    DoAfterExit();
}

void TVrnEdit::DoExit()
{
    emit Exited();
}

} // namespace forms
