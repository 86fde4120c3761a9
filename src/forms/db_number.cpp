/*
 * Shows a bound field as a grouped number and takes the user's typing into it. Field changes come
 * in through DataChange and keys through HandleKey; both use Reformat, which parses the text and
 * renders it again. The edit is read-only while the link is not editing, so keys that change the
 * text go through StartEditing before QLineEdit sees them. Leaving the control updates the record
 * first and then switches from the focused to the full rendering.
 */
#include "forms/db_number.h"

#include "core/number_helpers.h"
#include "core/switches.h"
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

TDBNumber::TDBNumber(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // textEdited comes from the user's input, not from setText, so rendering the number does not
    // mark the field as modified.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (Bound())
            link_->Modified();
    });
}

TDBNumber::~TDBNumber()
{
    // The link's callbacks capture this edit; unbinding clears them, so a link that lives on
    // cannot call a destroyed edit.
    SetFieldLink(nullptr);
}

void TDBNumber::SetFieldLink(FieldLink* link)
{
    if (link_) {
        link_->OnDataChange = nullptr;
        link_->OnEditingChange = nullptr;
        link_->OnUpdateData = nullptr;
    }
    link_ = link;
    if (link_) {
        link_->OnDataChange = [this] { DataChange(); };
        link_->OnEditingChange = [this] { EditingChange(); };
        // The text is parsed and written back as a plain number, which keeps the grouping out of
        // the field.
        link_->OnUpdateData = [this] { link_->SetText(platform::FloatToStr(core::VrnStrToFloat(text()))); };
    }
    DataChange();
    EditingChange();
}

double TDBNumber::AsFloat() const
{
    return core::VrnStrToFloat(text());
}

int TDBNumber::AsInteger() const
{
    return static_cast<int>(std::trunc(AsFloat()));
}

void TDBNumber::Loaded()
{
    loaded_ = true;
    if (Bound() && link_->FieldType() == TFieldType::ftString && link_->Size() == maxLength())
        setMaxLength(32767);
    const ControlSession& session = CurrentControlSession();
    display_ = session.DecimalDisplay(this);
    if (QJDType != TQJDType::ndstNone) {
        if (const auto counts = session.DecimalCounts(this))
            decimal_ = std::clamp<int>((*counts)[core::QJDIndex(QJDType)], 0, 255);
    }
}

void TDBNumber::showEvent(QShowEvent* event)
{
    if (!loaded_)
        Guarded([this] { Loaded(); });
    QLineEdit::showEvent(event);
}

void TDBNumber::DataChange()
{
    if (!Bound()) {
        lastText_.clear();
        setText(QString());
        return;
    }
    const QString fieldText = link_->EditText();
    // Compared with the last field text, not with the edit's text: a repeated notification for an
    // unchanged value leaves half-typed input alone.
    if (fieldText == lastText_)
        return;
    lastText_ = fieldText;
    setText(fieldText);
    Reformat(0);
}

void TDBNumber::EditingChange()
{
    setReadOnly(!(Bound() && link_->Editing()));
}

void TDBNumber::StartEditing()
{
    if (Bound() && !link_->ReadOnly())
        link_->Edit();
}

void TDBNumber::Reformat(int mode)
{
    const QString before = text();
    if (before.isEmpty())
        return;
    try {
        // HandleKey adds 1 for a key that starts editing and 1 for text to keep as typed. A
        // separator typed after 12 gives 2, so the text stays; rendering it would parse 12 and
        // lose the separator. A digit typed into the whole part gives 1 and is regrouped.
        if (mode < 2) {
            const double value = core::VrnStrToFloat(before);
            const bool cutZeros = display_ == TQJDOndalikTipi::notSifirGosterme;
            QString rendered;
            // Without a number kind, a whole value such as 5 is rendered with -1 instead of its
            // two decimals while zeros are hidden; 5.25 keeps the two.
            if (QJDType == TQJDType::ndstNone && (decimal_ == 0 || (cutZeros && value == std::trunc(value))))
                rendered = core::FloatToStrN(-1, true, value);
            else if (focused_)
                rendered = core::FloatToStrN(decimal_, true, value);
            else
                rendered = core::FloatToStrN(decimal_, cutZeros, value);
            setText(rendered);
        }
        end(false);
    } catch (...) {
        // A number that cannot be rendered keeps the text as it is.
        setText(before);
    }
}

void TDBNumber::keyPressEvent(QKeyEvent* event)
{
    Guarded([&] { HandleKey(*event); });
}

void TDBNumber::HandleKey(QKeyEvent& event)
{
    // Key down.
    const bool ctrl = event.modifiers() & Qt::ControlModifier;
    if (event.key() == Qt::Key_Delete || (event.key() == Qt::Key_Insert && event.modifiers() == Qt::ShiftModifier) ||
        event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Cut))
        StartEditing();
    if (ctrl && event.key() == Qt::Key_Right && !lastValue_.IsNull()) {
        setText(lastValue_.ToString());
        QTimer::singleShot(0, this, [this] { FocusNextControl(*this); });
    }
    const std::optional<QChar> typed = TypedCharacter(event);
    if (!typed) {
        const bool paste = event.matches(QKeySequence::Paste) ||
                           (event.key() == Qt::Key_Insert && event.modifiers() == Qt::ShiftModifier);
        QLineEdit::keyPressEvent(&event);
        if (paste)
            Reformat(0);
        return;
    }
    // Key press.
    const QChar c = *typed;
    const QChar separator = FormatSettings().DecimalSeparator;
    const QString current = text();
    const int caret = cursorPosition();
    const qsizetype separatorAt = current.indexOf(separator);
    const auto drop = [&event] { event.accept(); };
    if (c.unicode() >= 32 && c.unicode() <= 255 && Bound() && !link_->IsValidChar(c))
        return drop();
    if (c == QLatin1Char('-') && (caret != 0 || current.contains(QLatin1Char('-'))))
        return drop();
    if (c == QLatin1Char('+') && AsFloat() > 0 && Bound() && !link_->ReadOnly()) {
        StartEditing();
        setText(current + QLatin1String("000"));
        end(false);
        return drop();
    }
    if (separatorAt >= 0 || !DecimalsAllowed()) {
        if (c == separator)
            return drop();
        // With two decimals and 3.14 in the edit, 4 - 1 - 1 = 2 digits follow the separator, so
        // another digit behind it is dropped; one before it still passes.
        if (c.isDigit() && decimal_ > 0 && separatorAt >= 0 && caret > separatorAt &&
            current.size() - separatorAt - 1 >= decimal_)
            return drop();
    }
    int started = 0;
    if (c == QChar(BackspaceChar) || c == QChar(CtrlChar('V')) || c == QChar(CtrlChar('X')) ||
        (c.unicode() >= 32 && c.unicode() <= 255)) {
        StartEditing();
        started = 1;
    } else if (c == QChar(EscapeChar)) {
        // Without this, DataChange would find the field text unchanged and leave the discarded
        // typing on show.
        lastText_.clear();
        if (Bound())
            link_->Reset();
        DataChange();
        return drop();
    }
    QLineEdit::keyPressEvent(&event);
    const bool keepAsTyped = c == separator || c == QLatin1Char('-') || (separatorAt >= 0 && caret > separatorAt);
    Reformat(started + (keepAsTyped ? 1 : 0));
}

void TDBNumber::EnterControl()
{
    focused_ = true;
    if (Bound())
        link_->Reset();
}

void TDBNumber::LeaveControl()
{
    // The record is updated while focused_ is still set. A failure leaves here through Abort, so
    // the number is not re-rendered, Exited is not emitted and the last value stays.
    if (Bound() && link_->Editing()) {
        try {
            link_->UpdateRecord();
        } catch (...) {
            // The failure's own message is not shown; the focus stays.
            platform::Abort();
        }
    }
    // Cleared before Reformat, because the focused rendering cuts trailing zeros and the final one
    // cuts them only if the user's display setting says so.
    focused_ = false;
    Reformat(0);
    emit Exited();
    // Stored after the signal, so handlers of Exited still see the previous LastValue.
    core::SonDegerSakla(lastValue_, text());
}

} // namespace forms
