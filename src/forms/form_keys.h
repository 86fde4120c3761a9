// The keys that every framework form handles before its controls: host shortcuts, lookups, designers, Enter to
// the next control, Escape to close, Ctrl+Enter padding, and the clipboard commands.
#pragma once

#include <QString>

class QKeyEvent;
class QWidget;

namespace forms {

// The property that marks a control while it edits a grid cell: the form leaves Escape, Enter and Tab to it.
inline constexpr const char* CellEditorProperty = "palsoCellEditor";

// What the keys ask of the host and of the other parts of the framework. The defaults do nothing; the host,
// the form data module and the designers fill them in.
class FormKeyActions {
public:
    virtual ~FormKeyActions() = default;
    // The host's desktop shortcuts: Ctrl+Alt+M (kind 0) and Alt with a digit (kind 2, the key).
    virtual void DesktopShortcut(int kind, int key) { (void)kind, (void)key; }
    // Ctrl+Shift with any key on any form but a report window.
    virtual void CtrlShiftKey() {}
    // F4.
    virtual void FunctionKeyF4() {}
    // Shift+Ctrl+F12: the controls test file; false when the form has no data module of another class.
    virtual bool WriteControlsTestFile(QWidget& form) { return (void)form, false; }
    // Whether the form belongs to a form data module, and that module's handling of the key afterwards.
    virtual bool HasDataModule() const { return false; }
    virtual void DataModuleKeyDown(QWidget& form, const QKeyEvent& event) { (void)form, (void)event; }
    // Ctrl+K: the master card of the code in the active control.
    virtual void OpenMasterCard(const QString& code) { (void)code; }
    // Ctrl+0 ... Ctrl+9: the data module's custom lookup, in the product lines that have one.
    virtual bool HasCustomLookups() const { return false; }
    virtual void CustomLookup(QWidget& form, int key) { (void)form, (void)key; }
    // Ctrl+G, Ctrl+J, Ctrl+F2.
    virtual void SelectGridComponent(QWidget& form) { (void)form; }
    virtual bool CodeGeneratorAllowed() const { return false; }
    virtual void OpenCodeGenerator(QWidget& form) { (void)form; }
    virtual void TriggerSpeedButton(QWidget& form) { (void)form; }
    // Ctrl+F4 and Ctrl+F6 on a child window of the desktop.
    virtual bool IsDesktopChild(const QWidget& form) const { return (void)form, false; }
    virtual void ActivateNextChild(QWidget& form) { (void)form; }
    // The application's main form takes no Escape.
    virtual bool IsMainForm(const QWidget& form) const { return (void)form, false; }
};

// Handles a key for the form before its controls see it; true when the key is consumed. `className` is the
// form's class name (a report window sends no Ctrl+Shift key to the host; the QR-code form handles nothing).
bool FormKeyDown(QWidget& form, const QString& className, QKeyEvent& event, FormKeyActions& actions);

// What the form does with the character of a key: true when Enter is swallowed, so that it does not beep.
bool FormKeyPress(const QKeyEvent& event);

// The clipboard commands on the form's active control: 0 cut, 1 copy (both on the whole text of an edit),
// 2 paste, 3 undo.
void ClipboardAction(QWidget& form, int kind);

} // namespace forms
