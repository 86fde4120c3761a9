// What the framework's controls need of the session: decimal counts, switches, messages, the calendar, lookups
// and the host. Its defaults read the thread's session; a test or a caller with its own answers overrides them.
#pragma once

#include "core/number_kinds.h"
#include "platform/date_time.h"
#include "platform/exceptions.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

class QWidget;

namespace forms {

using core::TQJDOndalikTipi;
using core::TQJDType;
using core::TQJDVal;

// Common messages that the controls show.
constexpr int InvalidDateMessage = 2577;
constexpr int EmptyDateMessage = 2578;

// A lookup list over a table: up to five columns (name, title, field type), a window caption, a restriction
// and the return-field setting. The key names the calling button, so that the list keeps its layout per button.
struct LookupRequest {
    QString key;
    QString table;
    std::array<QString, 5> fields;
    std::array<QString, 5> titles;
    std::array<int, 5> fieldTypes{};
    QString caption;
    QString restriction;
    int returnFieldId = 0;
    QString* masterFields = nullptr;
};

class ControlSession {
public:
    virtual ~ControlSession() = default;

    // Whether a session runs on this thread.
    virtual bool Exists() const;
    // The user's decimal counts for the program of the window that holds `control` (the running module and
    // program when it names none, or for no control); nothing without a session or when they cannot be read.
    virtual std::optional<TQJDVal> DecimalCounts(const QWidget* control) const;
    // How the user's numbers show their decimals there (whole, or without trailing zeros).
    virtual TQJDOndalikTipi DecimalDisplay(const QWidget* control) const;
    // A program switch: on when the custom program parameters hold the section and key.
    virtual bool ProgramSwitch(const QString& section, const QString& key) const;
    // A common message (module 255) in the session's language.
    virtual QString CommonMessage(int number) const;
    // A message of the running module.
    virtual QString ModuleMessage(int number) const;
    // Raises the framework warning with a common message.
    [[noreturn]] virtual void RaiseWarning(int commonMessage) const;
    // The session works in the Persian calendar (culture ncIran).
    virtual bool IsPersianCalendar() const;
    virtual bool IsRightToLeft() const;
    // The session's culture is Egyptian (dates are shown over their controls, without conversion).
    virtual bool IsEgyptCulture() const;
    virtual platform::TDateTime Today() const { return platform::TDateTime::Today(); }
    virtual void Beep() const;

    // The family's common program folder, where the shared button pictures lie; empty without a session.
    virtual QString CommonProgramFolder() const;
    // "#" and a message number become that message of the running module ("&" marks removed when asked).
    virtual QString ResolveMsgCaption(const QString& text, bool stripAmpersands) const;
    // The single-choice lookup list; gives the chosen key, empty when nothing was chosen.
    virtual QString Lookup(const LookupRequest& request) const;
    // The multiple-choice lookup list of a lookup button; without the lookup library it raises the warning.
    virtual QString LookupMany(const QObject& button) const;

    // Enter moves to the next control (the session's EnterSupport is 'E').
    virtual bool EnterSupport() const;
    virtual bool MessageBeep() const;
    // The colour of the focused control's text.
    virtual QColor FocusColor() const;
    // A switch given on the command line (CREATETESTFILE ...).
    virtual bool CommandLineSwitch(const QString& name) const;

    // What the record navigator shows of the session's database and company.
    struct DatabaseInfo {
        bool oracle = false;
        QString databaseName;
        QString databaseUser;
        QString companyName;
        QString value; // the session's own value text
    };
    virtual DatabaseInfo Database() const;
    // Tells the host's main window that a modal window of the module opens or closes.
    virtual void NotifyMainFormModal(bool opening) const { (void)opening; }

    // The quick view of the record behind a code (the data-aware edit's Ctrl+Down).
    struct QuickViewRequest {
        QString fields;
        QString tables;
        QString restriction;
        QString databaseName;
        QString databaseUser;
        QString databasePassword;
        int databaseType = 0;
    };
    virtual void QuickView(const QuickViewRequest& request) const { (void)request; }
    // Number and date literals of the session's SQL dialect.
    virtual QString DBFloatStr(double value) const;
    virtual QString DBDateStr(platform::TDateTime value) const;

    // The thread's last lookup result.
    const QString& LookupResult() const { return lookupResult_; }
    void SetLookupResult(const QString& result) { lookupResult_ = result; }

private:
    QString lookupResult_;
};

// The session of the controls; never null (the defaults above without a session).
ControlSession& CurrentControlSession();
// Sets it (nullptr returns to the defaults); gives the previous one.
ControlSession* SetControlSession(ControlSession* session);

} // namespace forms
