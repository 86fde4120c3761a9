// The family's code generator "Zantic.dll": Ctrl+J opens a code window over a form, where a user writes statements
// and runs them in the form's run-time script engine (or, for a form without one, in a host of the window's own
// with the form as "Form"). `Console.WriteLine` writes into the pane under the code; an error is shown there and
// the cursor is put at its line and column.
#pragma once

#include "scripting/core_script.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QPlainTextEdit;
class QPushButton;

namespace forms {
class TKWTZXP;
}
namespace scripting {
class ScriptConsole;
}

namespace family {

class CodeWindow : public QWidget {
    Q_OBJECT
public:
    explicit CodeWindow(QWidget& form);
    ~CodeWindow() override;

    forms::TKWTZXP* Editor() const { return editor_; }
    QPlainTextEdit* Output() const { return output_; }
    QPushButton* RunButton() const { return run_; }
    // Runs the code; false when it failed, with the error in the pane and the cursor at its place.
    bool Run();

private:
    std::shared_ptr<scripting::ICoreScript> Engine();
    void ShowError(const QString& text, int line, int column);

    QPointer<QWidget> form_;
    std::shared_ptr<scripting::ICoreScript> ownEngine_;
    std::shared_ptr<scripting::ScriptConsole> console_;
    forms::TKWTZXP* editor_ = nullptr;
    QPlainTextEdit* output_ = nullptr;
    QPushButton* run_ = nullptr;
};

// The code window open over the form, or none.
CodeWindow* FindCodeWindow(QWidget& form);

void RegisterCodeGenerator();

} // namespace family
