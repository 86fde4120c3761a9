// TKWTZXP: the editor of the transfer and file-layout scripts: a plain text editor with find and replace, whose
// F3 repeats the last search and whose other function keys go to the form. It knows the session's script library
// object as "VorelkCore" and offers the members of the objects it knows while the user writes.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class QCompleter;
class QLineEdit;
class QStringListModel;

namespace platform {
class DispatchObject;
}

namespace forms {

class TKWTZXP : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TKWTZXP(QWidget* parent = nullptr);
    ~TKWTZXP() override;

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

    // Makes an object known under a name (compared without letter case): after "name." the editor offers its
    // members, and after "name.member." those of the object that member gives when it takes no arguments.
    void AddDispatch(const QString& name, std::shared_ptr<platform::DispatchObject> object);
    void ClearAllDispatches();
    // The session's script library object, known as "VorelkCore"; none while no library is installed.
    const std::shared_ptr<platform::DispatchObject>& VorelkCore() const { return vorelkCore_; }
    // Offers the members for the text before the cursor (Ctrl+Space); false when there is nothing to offer.
    bool ShowCompletion();
    // The members offered now; empty while no list is shown.
    QStringList OfferedMembers() const;
    QCompleter* Completer() const { return completer_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowFindField();
    void HideCompletion();
    void InsertCompletion(const QString& member);
    std::shared_ptr<platform::DispatchObject> KnownObject(const QString& name) const;

    QString lastFind_;
    QString lastReplacement_;
    bool lastWasReplace_ = false;
    bool lastMatchCase_ = false;
    QLineEdit* findField_ = nullptr;
    std::shared_ptr<platform::DispatchObject> vorelkCore_;
    std::vector<std::pair<QString, std::shared_ptr<platform::DispatchObject>>> dispatches_;
    QStringListModel* members_ = nullptr;
    QCompleter* completer_ = nullptr;
};

} // namespace forms
