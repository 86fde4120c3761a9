/*
 * Binds a line edit to a database field through a FieldLink, formatting numbers, completing dates
 * and filtering keys on the way. The link calls ShowField when its data changes and asks for the
 * text through OnUpdateData when the record is updated. With focus the edit shows the field's edit
 * text, without it the display text, which OnTextChanged renders again for numeric fields. On a
 * bound edit, HandleKey gets the link into editing before a typed key may change the text. Leaving
 * has a fixed order: complete the date, store, redisplay, then the exit steps.
 */
#include "forms/db_edit.h"

#include "core/date_helpers.h"
#include "core/number_helpers.h"
#include "core/switches.h"
#include "forms/companion_label.h"
#include "forms/farsi_input.h"
#include "forms/mask_edit.h"
#include "platform/date_text.h"
#include "platform/format_settings.h"
#include "platform/number_text.h"
#include "platform/ui/handler_guard.h"
#include "platform/ui/typed_character.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QTimer>
#include <cmath>

namespace forms {

using platform::FormatSettings;
using platform::TDateTime;
using namespace platform::ui;

namespace {

constexpr int UnlimitedLength = 32767;
const QString ValueMarker = QStringLiteral("$VAL");

QString DoubledQuotes(QString text)
{
    return text.replace(QLatin1Char('\''), QLatin1String("''"));
}

bool IsPaste(const QKeyEvent& event)
{
    return event.matches(QKeySequence::Paste) ||
           (event.key() == Qt::Key_Insert && event.modifiers() == Qt::ShiftModifier);
}

} // namespace

bool IsNumericField(TFieldType type)
{
    return type == TFieldType::ftSmallint || type == TFieldType::ftInteger || type == TFieldType::ftFloat;
}

TDBNEdit::TDBNEdit(QWidget* parent) : QLineEdit(parent)
{
    QLineEdit::setMaxLength(UnlimitedLength);
    connect(this, &QLineEdit::textChanged, this, [this] { Guarded([this] { OnTextChanged(); }); });
    const ControlSession& session = CurrentControlSession();
    if (session.IsPersianCalendar() || session.IsEgyptCulture()) {
        overlay_ = new TFarsiInput(*this);
        overlay_->IsActive = [this] { return IsDateField(); };
        overlay_->OnGetWinCtrlText = [this] { return Bound() ? link_->AsString() : QString(); };
        overlay_->OnSetWinCtrlText = [this](TDateTime date) {
            if (Bound())
                link_->SetAsDateTime(date);
        };
    }
}

TDBNEdit::~TDBNEdit()
{
    // The link is detached, not deleted: its callbacks capture this edit and must not outlive it.
    SetFieldLink(nullptr);
}

void TDBNEdit::SetFieldLink(FieldLink* link)
{
    if (link_) {
        link_->OnDataChange = nullptr;
        link_->OnEditingChange = nullptr;
        link_->OnUpdateData = nullptr;
    }
    link_ = link;
    if (!link_)
        return;
    link_->OnDataChange = [this] { ShowField(); };
    link_->OnUpdateData = [this] { link_->SetText(text()); };
    ShowField();
}

bool TDBNEdit::IsDateField() const
{
    return Type() == TFieldType::ftDate || Type() == TFieldType::ftDateTime;
}

void TDBNEdit::SetMaxLength(int length)
{
    // Zero or less means no limit; HandleKey takes the stored 0 as a sign to choose a length by
    // field type at the next key.
    maxLength_ = std::max(length, 0);
    QLineEdit::setMaxLength(maxLength_ == 0 ? UnlimitedLength : maxLength_);
}

void TDBNEdit::SetIsKVKKAnonim(bool anonymous)
{
    // The flag is set before the enabled state because changeEvent reads it: with the old flag
    // still true, enabling would be undone at once.
    anonymous_ = anonymous;
    setEnabled(!anonymous);
}

void TDBNEdit::Loaded()
{
    loaded_ = true;
    const ControlSession& session = CurrentControlSession();
    display_ = session.DecimalDisplay(this);
    if (QJDType != TQJDType::ndstNone)
        counts_ = session.DecimalCounts(this);
}

void TDBNEdit::showEvent(QShowEvent* event)
{
    if (!loaded_)
        Guarded([this] { Loaded(); });
    QLineEdit::showEvent(event);
}

void TDBNEdit::ShowField()
{
    const QString mask = Bound() ? QtInputMask(link_->EditMask()) : QString();
    if (mask != inputMask())
        setInputMask(mask);
    setText(!Bound() ? QString() : hasFocus() ? link_->EditText() : link_->AsString());
    // setText emits no textChanged when the text stays the same, so the rendering is called
    // directly.
    OnTextChanged();
}

void TDBNEdit::OnTextChanged()
{
    dateArranged_ = true; // right-to-left dates need no repaint fix under Qt
    // While the control has the focus the text stays as typed; the number format applies only
    // without it.
    if (hasFocus() || !IsNumericField(Type()))
        return;
    const double value = core::VrnStrToFloat(text());
    QString rendered;
    if (QJDType != TQJDType::ndstNone && counts_)
        rendered = core::FloatToStrN((*counts_)[core::QJDIndex(QJDType)], display_ == TQJDOndalikTipi::notSifirGosterme,
                                     value);
    else if (!EditMask.isEmpty())
        rendered = platform::FormatFloat(EditMask, value);
    else
        rendered = core::FloatToStrN(-1, true, value);
    if (rendered != text()) {
        // Blocked signals keep this setText from calling OnTextChanged again; other listeners to
        // textChanged do not hear of the reformatting either.
        const QSignalBlocker quiet(this);
        setText(rendered);
    }
}

void TDBNEdit::keyPressEvent(QKeyEvent* event)
{
    Guarded([&] { HandleKey(*event); });
}

void TDBNEdit::HandleKey(QKeyEvent& event)
{
    if (!Bound()) {
        QLineEdit::keyPressEvent(&event);
        return;
    }
    // Key down.
    if (maxLength_ == 0) {
        switch (Type()) {
        case TFieldType::ftSmallint: SetMaxLength(6); break;
        case TFieldType::ftFloat: SetMaxLength(28); break;
        case TFieldType::ftDate: SetMaxLength(static_cast<int>(FormatSettings().ShortDateFormat.size())); break;
        default: SetMaxLength(link_->DisplayWidth()); break;
        }
    }
    // Space empties a date-time field, and the key is used up even when the link refuses editing.
    if (event.key() == Qt::Key_Space && event.modifiers() == Qt::NoModifier && Type() == TFieldType::ftDateTime) {
        if (link_->Edit())
            link_->SetAsDateTime(TDateTime::Empty());
        return;
    }
    const bool ctrl = event.modifiers() & Qt::ControlModifier;
    if (ctrl && event.key() == Qt::Key_Down) {
        OpenQuickView();
        return;
    }
    // Ctrl+Right brings back the value that DoExit remembered. The focus move waits for the event
    // loop, so the key first finishes its way through this method.
    if (ctrl && event.key() == Qt::Key_Right && !lastValue_.IsNull()) {
        setText(lastValue_.ToString());
        QTimer::singleShot(0, this, [this] { FocusNextControl(*this); });
    }
    // Key press.
    const std::optional<QChar> typed = TypedCharacter(event);
    if (typed && !FilterCharacter(*typed)) {
        event.accept();
        return;
    }
    // Printable characters, backspace, cut, paste and Delete count as changes and need a writable
    // field; cursor and copy keys skip the check and work in a read-only field too.
    const bool changes = (typed && (typed->unicode() >= 32 || *typed == QChar(BackspaceChar) ||
                                    *typed == QChar(CtrlChar('V')) || *typed == QChar(CtrlChar('X')))) ||
                         event.key() == Qt::Key_Delete || IsPaste(event);
    if (changes) {
        if (link_->ReadOnly() || !link_->Edit()) {
            event.accept();
            return;
        }
        link_->Modified();
    }
    QLineEdit::keyPressEvent(&event);
    // Pasted text does not pass FilterCharacter one character at a time, so a numeric field parses
    // the result as a number and writes it back.
    if (IsPaste(event) && IsNumericField(Type()))
        setText(platform::FloatToStr(core::VrnStrToFloat(text())));
}

bool TDBNEdit::FilterCharacter(QChar typed)
{
    if (typed.unicode() >= 32 && !link_->IsValidChar(typed))
        return false;
    const TFieldType type = Type();
    if (!IsNumericField(type))
        return true;
    if (typed == QLatin1Char('-') && cursorPosition() != 0)
        return false;
    // In a float field plus is a shortcut for thousands: 12 becomes 12000. The character itself
    // never gets into a numeric field by typing.
    if (typed == QLatin1Char('+')) {
        if (type == TFieldType::ftFloat && !link_->ReadOnly() && link_->Edit()) {
            setText(text() + QLatin1String("000"));
            end(false);
        }
        return false;
    }
    return true;
}

QString TDBNEdit::QuickViewRestriction() const
{
    // Only the first $VAL is replaced, in any letter case, by a value shaped for the field type.
    // Text gets its quotes doubled: AD='$VAL' with the text it's gives AD='it''s'. Whole numbers
    // are cut toward zero.
    QString restriction = QSuppState.trimmed();
    const qsizetype at = restriction.indexOf(ValueMarker, 0, Qt::CaseInsensitive);
    if (at < 0)
        return restriction;
    const ControlSession& session = CurrentControlSession();
    QString value;
    switch (Type()) {
    case TFieldType::ftFloat: value = session.DBFloatStr(core::VrnStrToFloat(text())); break;
    case TFieldType::ftDateTime: value = session.DBDateStr(platform::StrToDate(text().trimmed())); break;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
        // A whole number goes in as a number: the restriction leaves it unquoted, so text must not reach it.
        value = QString::number(static_cast<long long>(std::trunc(core::VrnStrToFloat(text()))));
        break;
    default: value = DoubledQuotes(text()); break;
    }
    return restriction.replace(at, ValueMarker.size(), value);
}

void TDBNEdit::OpenQuickView()
{
    if (QTables.trimmed().isEmpty() || text().trimmed().isEmpty())
        return;
    CurrentControlSession().QuickView(
        {QFields.trimmed(), QTables.trimmed(), QuickViewRestriction(), QDBName, QDBUserName, QDBPassword, QDBType});
}

void TDBNEdit::EnterControl()
{
    // Entering the field cuts the time off the stored value if the link allows editing, so 14:30
    // on a day becomes the start of that day.
    if (Type() == TFieldType::ftDateTime) {
        const TDateTime value = link_->AsDateTime();
        if (value.TimePart() > 0 && link_->Edit())
            link_->SetAsDateTime(value.DatePart());
    }
    if (Bound())
        ShowField();
}

void TDBNEdit::LeaveControl()
{
    DoBeforeExit();
    const bool dates = IsDateField() && !CurrentControlSession().IsPersianCalendar();
    if (dates) {
        // A partly typed date takes the missing digits from today's date, place by place.
        const QString today = platform::DateToStr(CurrentControlSession().Today());
        QString typed = displayText();
        // With today at 15.03.2024, a typed 07.__.____ becomes 07.03.2024. displayText is read
        // because text() leaves out the mask's blanks.
        for (qsizetype i = 0; i < typed.size() && i < today.size(); ++i) {
            if (typed[i] == QLatin1Char('_'))
                typed[i] = today[i];
        }
        if (typed != displayText())
            setText(typed);
    }
    if (!Bound()) {
        DoExit();
        DoAfterExit();
        return;
    }
    // UpdateRecord fetches the text through OnUpdateData. If it fails, Abort leaves the method, so
    // neither the redisplay nor the exit steps run.
    try {
        if (link_->Editing())
            link_->UpdateRecord();
    } catch (...) {
        // The field refused the text: it stays selected for the user, without a message.
        selectAll();
        platform::Abort();
    }
    ShowField(); // the field's display text, rendered
    try {
        DoExit();
        // The year check reads the value back from the link, so it has to follow the update above.
        if (dates) {
            TDateTime value = link_->AsDateTime();
            if (core::FixTwoDigitYear(value))
                link_->SetAsDateTime(value);
        }
        DoAfterExit();
    } catch (...) {
        // The rest of leaving is a courtesy; its failures end it quietly.
    }
}

void TDBNEdit::DoExit()
{
    // Directly connected handlers run first, so text they set is what lastValue_ remembers for
    // Ctrl+Right.
    emit Exited();
    core::SonDegerSakla(lastValue_, text());
    if (IsNumericField(Type()))
        setText(platform::FloatToStr(core::VrnStrToFloat(text())));
}

void TDBNEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    // An anonymous field stays disabled even when other code enables it; the setEnabled(false)
    // here sends a second EnabledChange.
    if (anonymous_ && isEnabled()) {
        setEnabled(false);
        return; // the change that follows sets the label
    }
    if (QWidget* label = FindCompanionLabel(*this))
        label->setEnabled(isEnabled());
}

} // namespace forms
