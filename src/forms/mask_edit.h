// TVrnMaskEdit, the framework's masked edit: with the session's date mask it completes, checks and corrects
// the typed date when it is left. Also the session's date mask and its reading as a Qt input mask.
#pragma once

#include "platform/exceptions.h"
#include "platform/ui/form_guard.h"
#include "platform/variant.h"

#include <QLineEdit>

namespace forms {

// The edit mask for dates in the current short date format: "!", then for each character of the format the
// first D or M gives "9", every later D, M and every Y gives "0", any other character "/"; then ";1;_".
// dd.mm.yyyy gives "!90/90/0000;1;_".
QString SessionDateEditMask();

// A mask written as "mask;keep literals;blank" ("0" a digit that must be typed, "9" one that may be) as a Qt
// input mask, where the two digit signs mean the opposite. "/" and ":" become the date and time separators.
QString QtInputMask(const QString& editMask);

// A masked text left with required places unfilled.
class EMaskInputError : public platform::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EMaskInputError"); }
};

class TVrnMaskEdit : public QLineEdit, public platform::ui::FocusAware {
    Q_OBJECT
public:
    explicit TVrnMaskEdit(QWidget* parent = nullptr);

    QString EditMask() const { return editMask_; }
    void SetEditMask(const QString& editMask);
    // A blank date may be left blank.
    bool AllowNullDate() const { return allowNullDate_; }
    void SetAllowNullDate(bool allow) { allowNullDate_ = allow; }
    // A partly typed date takes its missing places from today's date; off, it must be typed whole.
    bool CompletesDate() const { return completesDate_; }
    void SetCompletesDate(bool completes) { completesDate_ = completes; }
    const platform::Variant& LastValue() const { return lastValue_; }

    // Carries the session's date mask outside the Persian calendar, whose overlay does the date work there.
    bool IsDateEdit() const;
    // Blank once the date separators are taken away.
    bool IsBlankDate() const;

    void EnterControl() override;
    void LeaveControl() override;

signals:
    void Exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CompleteAndCheckDate();

    QString editMask_;
    bool allowNullDate_ = true;
    bool completesDate_ = true;
    QString enteredText_; // what Escape goes back to
    platform::Variant lastValue_;
};

// What the form does for every masked edit whose mask holds "/": it takes the session's date mask, so that a
// four-digit year fits whatever year the design mask had.
void UseSessionDateMask(TVrnMaskEdit& edit);

} // namespace forms
