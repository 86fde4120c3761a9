/*
 * A masked line edit whose LeaveControl is the gate for the typed text: EnterControl remembers the
 * text and clears the modified flag, keyPressEvent can put back the remembered or the last value,
 * and LeaveControl completes and checks a date before it emits Exited and keeps the last value.
 * The edit mask is held in its own notation beside the Qt mask made from it, because date handling
 * is chosen by comparing that notation with the mask of the current date format.
 */
#include "forms/mask_edit.h"

#include "core/date_helpers.h"
#include "core/switches.h"
#include "forms/control_session.h"
#include "platform/date_text.h"
#include "platform/format_settings.h"
#include "platform/ui/handler_guard.h"
#include "platform/ui/typed_character.h"

#include <QKeyEvent>
#include <QTimer>

namespace forms {

using platform::FormatSettings;

namespace {

// Characters that a Qt input mask reads as more than themselves.
const QString QtMaskSigns = QStringLiteral("AaNnXx90Dd#HhBb><!{}[]\\");

// Puts a backslash before a character that Qt would read as a mask sign: "N" becomes "\N", while
// "." stays as it is.
QString Literal(QChar c)
{
    return QtMaskSigns.contains(c) ? QStringLiteral("\\") + c : QString(c);
}

} // namespace

QString SessionDateEditMask()
{
    QString mask = QStringLiteral("!");
    bool dayDone = false;
    bool monthDone = false;
    for (const QChar c : FormatSettings().ShortDateFormat) {
        switch (c.toUpper().unicode()) {
        case 'D':
            mask += dayDone ? QLatin1Char('0') : QLatin1Char('9');
            dayDone = true;
            break;
        case 'M':
            mask += monthDone ? QLatin1Char('0') : QLatin1Char('9');
            monthDone = true;
            break;
        case 'Y': mask += QLatin1Char('0'); break;
        default: mask += QLatin1Char('/'); break;
        }
    }
    return mask + QStringLiteral(";1;_");
}

QString QtInputMask(const QString& editMask)
{
    if (editMask.isEmpty())
        return QString();
    const QStringList fields = editMask.split(QLatin1Char(';'));
    const QString& pattern = fields.front();
    // The blank is the first character of the third field, or "_" when that field is missing or
    // empty.
    const QString blank = fields.size() >= 3 && !fields[2].isEmpty() ? fields[2].left(1) : QStringLiteral("_");
    QString mask;
    // With "." as date separator, "!90/90/0000;1;_" loses its "!", swaps its digit signs and gives
    // "09.09.9999;_".
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        switch (c.unicode()) {
        case '0': mask += QLatin1Char('9'); break;
        case '9': mask += QLatin1Char('0'); break;
        case 'L': mask += QLatin1Char('A'); break;
        case 'l': mask += QLatin1Char('a'); break;
        case 'A': mask += QLatin1Char('N'); break;
        case 'a': mask += QLatin1Char('n'); break;
        case 'C': mask += QLatin1Char('X'); break;
        case 'c': mask += QLatin1Char('x'); break;
        case '#': mask += QLatin1Char('#'); break;
        case '!': break; // blanks are kept where they stand
        case '>': mask += QLatin1Char('>'); break;
        case '<':
            // "<>" ends case conversion, which Qt writes as "!". The ">" must be skipped here, or
            // the next round would switch upper case on.
            if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('>')) {
                mask += QLatin1Char('!');
                ++i;
            } else {
                mask += QLatin1Char('<');
            }
            break;
        case '/': mask += Literal(FormatSettings().DateSeparator); break;
        case ':': mask += Literal(FormatSettings().TimeSeparator); break;
        case '\\':
            if (i + 1 < pattern.size())
                mask += Literal(pattern[++i]);
            break;
        default: mask += Literal(c); break;
        }
    }
    return mask + QLatin1Char(';') + blank;
}

TVrnMaskEdit::TVrnMaskEdit(QWidget* parent) : QLineEdit(parent) {}

void TVrnMaskEdit::SetEditMask(const QString& editMask)
{
    // The mask is kept as given because IsDateEdit compares it with SessionDateEditMask, which is
    // in the same notation.
    editMask_ = editMask;
    setInputMask(QtInputMask(editMask));
}

bool TVrnMaskEdit::IsDateEdit() const
{
    // The date mask is built anew on this call, so a mask set under another short date format no
    // longer counts as a date.
    return !CurrentControlSession().IsPersianCalendar() && !inputMask().isEmpty() && editMask_ == SessionDateEditMask();
}

bool TVrnMaskEdit::IsBlankDate() const
{
    QString plain = text();
    plain.replace(FormatSettings().DateSeparator, QLatin1Char(' '));
    return plain.trimmed().isEmpty();
}

void TVrnMaskEdit::EnterControl()
{
    // Clearing the modified flag here makes isModified mean "changed since entry", which Escape
    // and the check in LeaveControl depend on.
    enteredText_ = text();
    setModified(false);
}

void TVrnMaskEdit::LeaveControl()
{
    // Completion comes before the mask check, since it can fill the empty places. Its setText also
    // clears the modified flag, as Qt does for every setText.
    if (IsDateEdit() && (!IsBlankDate() || !allowNullDate_))
        CompleteAndCheckDate();
    // A changed text must fill every place its mask requires.
    if (!inputMask().isEmpty() && isModified() && !hasAcceptableInput()) {
        setCursorPosition(0);
        throw EMaskInputError(QStringLiteral("The text leaves places of its mask empty; Escape takes the change back"));
    }
    // A refused text has thrown before this point, so it neither emits Exited nor reaches
    // lastValue_.
    emit Exited();
    core::SonDegerSakla(lastValue_, text());
}

void TVrnMaskEdit::CompleteAndCheckDate()
{
    const ControlSession& session = CurrentControlSession();
    // A date that must be given is never made up: an empty one stays empty and is refused.
    if (IsBlankDate())
        session.RaiseWarning(EmptyDateMessage);
    const QString blank = inputMask().section(QLatin1Char(';'), 1, 1);
    const QChar blankChar = blank.isEmpty() ? QLatin1Char(' ') : blank.front();
    // displayText keeps the blanks in their places; text() drops them, and the positions would no
    // longer match today's date.
    QString shown = displayText();
    // A partly typed date takes the missing digits from today's date, place by place.
    if (completesDate_) {
        const QString today = platform::DateToStr(session.Today());
        // With "_" as blank and today 05.11.2031, "12.__.____" becomes "12.11.2031".
        for (qsizetype i = 0; i < shown.size() && i < today.size(); ++i) {
            if (shown[i] == blankChar)
                shown[i] = today[i];
        }
        setText(shown);
    }
    auto date = platform::TryStrToDate(text(), FormatSettings());
    // The blank test also refuses a text that reads as a date only because text() leaves out its
    // empty places. RaiseWarning must not return here, as the next step dereferences date.
    if (!date || shown.contains(blankChar))
        session.RaiseWarning(InvalidDateMessage);
    if (core::FixTwoDigitYear(*date))
        setText(platform::DateToStr(*date));
}

void TVrnMaskEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Right && (event->modifiers() & Qt::ControlModifier) && !lastValue_.IsNull()) {
        setText(lastValue_.ToString());
        // The focus moves once this key event is done; with this edit as context, the call is
        // dropped if the edit is destroyed first.
        QTimer::singleShot(0, this, [this] { platform::ui::FocusNextControl(*this); });
        event->accept();
        return;
    }
    // An unchanged edit lets Escape go on to the base class.
    if (event->key() == Qt::Key_Escape && !inputMask().isEmpty() && isModified()) {
        setText(enteredText_);
        setModified(false);
        selectAll();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void UseSessionDateMask(TVrnMaskEdit& edit)
{
    // The test reads the edit mask, since in the Qt mask "/" has already become the date
    // separator.
    if (edit.EditMask().contains(QLatin1Char('/')))
        edit.SetEditMask(SessionDateEditMask());
}

} // namespace forms
