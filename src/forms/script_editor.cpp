#include "forms/script_editor.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTextBlock>

namespace forms {

TKWTZXP::TKWTZXP(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("KWTZXP"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    setFont(fixed);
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
    if (!(cursor.hasSelection() && cursor.selectedText().compare(text, sensitivity) == 0) &&
        !FindText(text, false, matchCase))
        return false;
    cursor = textCursor();
    cursor.insertText(replacement);
    setTextCursor(cursor);
    lastFind_ = text;
    lastReplacement_ = replacement;
    lastWasReplace_ = true;
    lastMatchCase_ = matchCase;
    return true;
}

bool TKWTZXP::RepeatFindRep(bool backwards)
{
    if (lastWasReplace_ && !backwards)
        return ReplaceText(lastFind_, lastReplacement_, lastMatchCase_);
    return FindText(lastFind_, backwards, lastMatchCase_);
}

void TKWTZXP::ShowFindField()
{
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
    findField_->setGeometry(0, viewport()->height() - height, std::min(width(), 320), height);
    findField_->setText(lastFind_);
    findField_->selectAll();
    findField_->show();
    findField_->setFocus();
}

void TKWTZXP::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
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
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace forms
