/*
 * Offers object members while a script is typed, and searches and replaces in its text. A key
 * press first reaches the editor, which re-reads the line before the cursor, resolves it to a
 * registered object and refills the completer's model; a chosen entry comes back through
 * InsertCompletion. The object list and the completer's prefix are the state these steps share.
 * Find and replace keep their last arguments, so that F3 can repeat them.
 */
#include "forms/script_editor.h"

#include "forms/script_library.h"
#include "platform/dispatch.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextBlock>
#include <algorithm>

namespace forms {

namespace {

const QString RootObjectName = QStringLiteral("VorelkCore");

// Before the cursor: a known name, optionally one of its members, a point, and the start of a member's name.
const QRegularExpression& MemberAccess()
{
    // Group 1 is the object, group 2 the optional member, group 3 the started name. "x =
    // VorelkCore.Ab" gives "VorelkCore", nothing and "Ab"; "VorelkCore.Items.Co" gives
    // "VorelkCore", "Items" and "Co". A longer chain such as "a.b.c." does not match, because the
    // first name may not follow a point or a word character.
    static const QRegularExpression access(
        QStringLiteral(R"((?:^|[^\w.])([A-Za-z_]\w*)(?:\.([A-Za-z_]\w*))?\.(\w*)$)"));
    return access;
}

QStringList SortedMembers(const platform::DispatchObject& object)
{
    QStringList names = object.DispatchMembers().Names();
    names.removeDuplicates();
    // The order must ignore letter case, since the completer is told that its model is sorted that
    // way and searches it on that assumption.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

} // namespace

TKWTZXP::TKWTZXP(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("KWTZXP"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    setFont(fixed);

    members_ = new QStringListModel(this);
    completer_ = new QCompleter(members_, this);
    completer_->setWidget(this);
    completer_->setCompletionMode(QCompleter::PopupCompletion);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    completer_->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
    completer_->setFilterMode(Qt::MatchStartsWith);
    connect(completer_, qOverload<const QString&>(&QCompleter::activated), this, &TKWTZXP::InsertCompletion);

    // The library is asked once, here; a source installed later does not reach an editor that
    // already exists.
    if (ScriptLibrarySource* library = CurrentScriptLibrary()) {
        vorelkCore_ = library->NewRootObject();
        if (vorelkCore_)
            AddDispatch(RootObjectName, vorelkCore_);
    }
}

TKWTZXP::~TKWTZXP() = default;

// Keeps one entry per name: a second object under a known name replaces the first, and the entry
// keeps its earlier spelling.
void TKWTZXP::AddDispatch(const QString& name, std::shared_ptr<platform::DispatchObject> object)
{
    for (auto& [known, dispatch] : dispatches_)
        if (known.compare(name, Qt::CaseInsensitive) == 0) {
            dispatch = std::move(object);
            return;
        }
    dispatches_.emplace_back(name, std::move(object));
}

// The entry for the script library object goes too, though VorelkCore() still returns that object.
void TKWTZXP::ClearAllDispatches()
{
    dispatches_.clear();
    HideCompletion();
}

std::shared_ptr<platform::DispatchObject> TKWTZXP::KnownObject(const QString& name) const
{
    for (const auto& [known, dispatch] : dispatches_)
        if (known.compare(name, Qt::CaseInsensitive) == 0)
            return dispatch;
    return nullptr;
}

bool TKWTZXP::ShowCompletion()
{
    QTextCursor cursor = textCursor();
    // Only the current line up to the cursor counts, so an access split over two lines is not
    // recognised.
    const QString before = cursor.block().text().left(cursor.positionInBlock());
    const QRegularExpressionMatch access = MemberAccess().match(before);
    std::shared_ptr<platform::DispatchObject> object = access.hasMatch() ? KnownObject(access.captured(1)) : nullptr;
    if (object && access.hasCaptured(2)) {
        // Only a member without arguments is read, and only when it gives an object.
        const platform::MemberTable::Slot* member = object->DispatchMembers().Find(access.captured(2));
        // Reading the member runs code of the object, which may throw while the user is only
        // typing; a standard exception then counts as nothing to offer.
        try {
            object = member && member->arity == 0 ? object->Get(member->name).ToObject() : nullptr;
        } catch (const std::exception&) {
            object = nullptr;
        }
    }
    if (!object) {
        HideCompletion();
        return false;
    }
    const QStringList names = SortedMembers(*object);
    members_->setStringList(names);
    // The prefix filters the list and also tells InsertCompletion how many characters to replace,
    // so it has to be set on each call.
    completer_->setCompletionPrefix(access.captured(3));
    if (completer_->completionCount() == 0) {
        HideCompletion();
        return false;
    }
    // The list is as wide as its longest name, so that none is cut.
    QAbstractItemView* popup = completer_->popup();
    int widest = 0;
    for (const QString& name : names)
        widest = std::max(widest, popup->fontMetrics().horizontalAdvance(name));
    QRect place = cursorRect();
    place.setWidth(widest + popup->verticalScrollBar()->sizeHint().width() + 4 * popup->frameWidth() +
                   popup->fontMetrics().averageCharWidth() * 2);
    completer_->complete(place);
    // The first entry is made current, so that Return can take it without an arrow key.
    popup->setCurrentIndex(completer_->completionModel()->index(0, 0));
    return true;
}

QStringList TKWTZXP::OfferedMembers() const
{
    QStringList offered;
    if (!completer_->popup()->isVisible())
        return offered;
    // This is the filtered model, so the result holds the names that fit the typed prefix and not
    // all members of the object.
    const QAbstractItemModel* model = completer_->completionModel();
    for (int row = 0; row < model->rowCount(); ++row)
        offered << model->index(row, 0).data().toString();
    return offered;
}

void TKWTZXP::HideCompletion()
{
    completer_->popup()->hide();
}

void TKWTZXP::InsertCompletion(const QString& member)
{
    // The typed start of the name, in whatever letter case, gives way to the member's own name.
    QTextCursor cursor = textCursor();
    const int typed = static_cast<int>(completer_->completionPrefix().size());
    // With "ba" typed and "BaseName" chosen, the two characters left of the cursor are selected
    // and the insertion replaces them.
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, typed);
    cursor.insertText(member);
    setTextCursor(cursor);
}

void TKWTZXP::GotoLine(int line)
{
    const QTextBlock block = document()->findBlockByNumber(std::max(0, line - 1));
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    setTextCursor(cursor);
    ensureCursorVisible();
}

bool TKWTZXP::FindText(const QString& text, bool backwards, bool matchCase)
{
    // The arguments are remembered before the search, so F3 repeats even a search that failed. An
    // empty text is remembered too, and repeating it returns false.
    lastFind_ = text;
    lastWasReplace_ = false;
    lastMatchCase_ = matchCase;
    if (text.isEmpty())
        return false;
    QTextDocument::FindFlags flags;
    if (backwards)
        flags |= QTextDocument::FindBackward;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (find(text, flags))
        return true;
    // Once round: from the other end of the script.
    const QTextCursor kept = textCursor();
    // The wrapped search starts at the top going forwards and at the end going backwards. If it
    // also fails, the earlier cursor and selection are put back.
    QTextCursor start(document());
    start.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
    setTextCursor(start);
    if (find(text, flags))
        return true;
    setTextCursor(kept);
    return false;
}

bool TKWTZXP::ReplaceText(const QString& text, const QString& replacement, bool matchCase)
{
    QTextCursor cursor = textCursor();
    const Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A selection that already equals the text is replaced as it stands; otherwise FindText
    // selects the next match. Replacing twice in a row therefore goes from match to match.
    if (!(cursor.hasSelection() && cursor.selectedText().compare(text, sensitivity) == 0) &&
        !FindText(text, false, matchCase))
        return false;
    cursor = textCursor();
    cursor.insertText(replacement);
    setTextCursor(cursor);
    // These are set after the search because FindText clears lastWasReplace_. A replace that finds
    // nothing leaves it cleared, so the next F3 only searches.
    lastFind_ = text;
    lastReplacement_ = replacement;
    lastWasReplace_ = true;
    lastMatchCase_ = matchCase;
    return true;
}

bool TKWTZXP::RepeatFindRep(bool backwards)
{
    // Going backwards after a replace only finds, and that search clears the replace state, so a
    // following F3 finds as well.
    if (lastWasReplace_ && !backwards)
        return ReplaceText(lastFind_, lastReplacement_, lastMatchCase_);
    return FindText(lastFind_, backwards, lastMatchCase_);
}

void TKWTZXP::ShowFindField()
{
    // The field is made on first use and then kept. Return searches forwards without regard to
    // letter case, gives the focus back to the editor and hides the field.
    if (!findField_) {
        findField_ = new QLineEdit(this);
        findField_->setObjectName(QStringLiteral("edtBul"));
        findField_->setClearButtonEnabled(true);
        connect(findField_, &QLineEdit::returnPressed, this, [this] {
            FindText(findField_->text());
            setFocus();
            findField_->hide();
        });
    }
    const int height = findField_->sizeHint().height();
    // The position is worked out at each opening, along the lower edge of the viewport and at most
    // 320 pixels wide.
    findField_->setGeometry(0, viewport()->height() - height, std::min(width(), 320), height);
    findField_->setText(lastFind_);
    findField_->selectAll();
    findField_->show();
    findField_->setFocus();
}

void TKWTZXP::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Other modifiers, such as the keypad's, are masked out so that they do not spoil the
    // comparisons below.
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // While members are offered, choosing and leaving the list belong to it.
    if (completer_->popup()->isVisible() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
                                             key == Qt::Key_Backtab || key == Qt::Key_Escape)) {
        // The completer passes keys to the editor first and handles those left unaccepted, so
        // ignoring the event lets it insert the entry or close the list.
        event->ignore();
        return;
    }
    if (key == Qt::Key_Space && held == Qt::ControlModifier) {
        ShowCompletion();
        event->accept();
        return;
    }
    // F3 has to be tested before the general function key range below, which would otherwise pass
    // it on.
    if (key == Qt::Key_F3 && (held == Qt::NoModifier || held == Qt::ShiftModifier)) {
        RepeatFindRep(held == Qt::ShiftModifier);
        event->accept();
        return;
    }
    if (key == Qt::Key_F && held == Qt::ControlModifier) {
        ShowFindField();
        event->accept();
        return;
    }
    // The other function keys belong to the form, which saw them before the editor.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        event->ignore();
        return;
    }
    // The base class has to change the text first, since ShowCompletion reads the line from the
    // document and must see the new character.
    QPlainTextEdit::keyPressEvent(event);
    const QString typed = event->text();
    if (typed == QLatin1String("."))
        ShowCompletion();
    else if (completer_->popup()->isVisible()) {
        // The list follows the name as it is typed or taken back, and goes when something else is typed.
        const bool namePart = key == Qt::Key_Backspace ||
                              (typed.size() == 1 && (typed[0].isLetterOrNumber() || typed[0] == QLatin1Char('_')));
        if (namePart)
            ShowCompletion();
        else
            HideCompletion();
    }
}

} // namespace forms
