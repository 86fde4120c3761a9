// TKWTZXP: the editor of the transfer and file-layout scripts: a plain text editor with find and replace, whose
// F3 repeats the last search and whose other function keys go to the form.
#pragma once

#include <QPlainTextEdit>
#include <QString>

class QLineEdit;

namespace forms {

class TKWTZXP : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TKWTZXP(QWidget* parent = nullptr);

    QString SourceCode() const { return toPlainText(); }
    void SetSourceCode(const QString& code) { setPlainText(code); }
    void Clear() { clear(); }
    // Puts the cursor at the start of a line (1 = the first).
    void GotoLine(int line);
    // Finds the text from the cursor, wrapping once round the script; false when it is nowhere.
    bool FindText(const QString& text, bool backwards = false, bool matchCase = false);
    // Replaces the next match; false when there was none.
    bool ReplaceText(const QString& text, const QString& replacement, bool matchCase = false);
    // Repeats the last find or replace, forwards or backwards.
    bool RepeatFindRep(bool backwards);
    // The find field that Ctrl+F opens under the editor, or none before the first use.
    QLineEdit* FindField() const { return findField_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowFindField();

    QString lastFind_;
    QString lastReplacement_;
    bool lastWasReplace_ = false;
    bool lastMatchCase_ = false;
    QLineEdit* findField_ = nullptr;
};

} // namespace forms
