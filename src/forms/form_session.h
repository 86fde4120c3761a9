// What the base forms and the form data module need of the session and of the host's main window: the running
// module and program, the user, the layout key and the host's window events as typed calls.
#pragma once

#include "core/modules.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class QWidget;

namespace forms {

// The host's main window as the forms ask for it: its size and state, the top of its client area and the form
// that fills that area (none when it is not visible).
struct HostMainWindow {
    int width = 0;
    int height = 0;
    bool maximised = false;
    int clientTop = 0;
    QWidget* clientForm = nullptr;
};

// Desktop events that a form reports to the host.
enum class DesktopEvent { Shown = 1, Activated = 2, Closed = 3, Minimised = 4 };

// Keys of a form that the host's desktop answers itself: Ctrl+Alt+M (its menu), Alt with a digit (the key
// travels with it), F4, and Ctrl+Shift with any key on a form that is no report window.
enum class HostNotice { DesktopMenu, DesktopShortcut, FunctionKeyF4, CtrlShiftKey };

class FormSession {
public:
    virtual ~FormSession() = default;

    virtual bool Exists() const;
    // The running module and program; forms write theirs here when they become active.
    virtual int RunningModule() const;
    virtual void SetRunningModule(int module);
    virtual int RunningProgram() const;
    virtual void SetRunningProgram(int program);
    virtual int User() const;
    virtual bool Admin() const;
    // The settings-store key under which window layouts are kept per user.
    virtual QString FormInfoKey() const;
    // The version of this module, kept with a stored layout: a layout of another version is ignored.
    virtual QString ModuleVersion() const;
    // Message `number` of `module` in the session's language (a negative number: a common message); empty when
    // the catalogue has none.
    virtual QString Message(int number, int module) const;
    // The session's language (0 Turkish, 1 English); 0 without a session.
    virtual int Language() const;
    QString Text(core::Message message) const;
    // The caption of the window the user works in, shown by the host's menu.
    virtual void SetMenuCaption(const QString& caption);
    // The company's currency-conversion kind: 1 buying, 2 selling, 3 and 4 the effective ones, 0 none set.
    virtual int CurrencyConversion() const;
    // The session's customer identity, and the one of the installation's test customer (a setting).
    virtual QString CustomerId() const;
    virtual QString TestCustomerId() const;
    // The session's root program folder and its approved product version: major, minor, release.
    virtual QString RootProgramFolder() const;
    virtual std::array<std::uint16_t, 3> ApprovedVersion() const;
    // Whether the user may do `operation` (3: view) in a program; no date or record is asked.
    virtual bool ProgramRight(int module, int program, int operation) const;
    // Whether the user may change accounting vouchers (the update right on the product line's voucher program).
    virtual bool VoucherUpdateRight() const;
    // Whether the running program posts its corrections as reverse entries instead of changing the voucher.
    virtual bool PostsReverseEntries() const;
    // Whether record logging is on and the database keeps the change log, and the user may see it.
    virtual bool ChangeLogAvailable() const;

    // A notification to the product's server; false when it could not be sent (no notification client here).
    virtual bool SendNotification(const QString& title, const QString& text, int number)
    {
        return (void)title, (void)text, (void)number, false;
    }

    // The host's main window: its geometry, or nothing without a visible host window.
    virtual std::optional<HostMainWindow> MainWindow() const { return std::nullopt; }
    virtual void DesktopEventHappened(QWidget& form, DesktopEvent event) { (void)form, (void)event; }
    virtual void ModalShown(bool opening) { (void)opening; }
    virtual void ActiveModule(int module) { (void)module; }
    virtual void ActiveForm(int module, QWidget& form) { (void)module, (void)form; }
    virtual void RecordButtonChanged(int button, bool enabled) { (void)button, (void)enabled; }
    // Ctrl+F on a form: the host's search (with Alt its other search).
    virtual void FindRequested(bool withAlt) { (void)withAlt; }
    // A key of a form for the host; `key` is the digit's key for a desktop shortcut, else 0.
    virtual void Notice(HostNotice notice, QWidget& form, int key) { (void)notice, (void)form, (void)key; }
    // A file or web address for the host to open or download (the texts are cut to the host's length already).
    virtual void SendFile(int kind, const QString& text1, const QString& text2, const QString& text3,
                          const QString& text4)
    {
        (void)kind, (void)text1, (void)text2, (void)text3, (void)text4;
    }
};

// The forms' session; never null (the defaults above read the thread's session).
FormSession& CurrentFormSession();
// Sets it (nullptr returns to the defaults); gives the previous one.
FormSession* SetFormSession(FormSession* session);

} // namespace forms
