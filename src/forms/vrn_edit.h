// TVrnEdit: the framework's edit for numbers and short texts, with key filtering, grouped rendering, per-user
// decimals and the remembered last value.
#pragma once

#include "forms/control_session.h"
#include "platform/ui/form_guard.h"
#include "platform/variant.h"

#include <QLineEdit>

namespace forms {

enum class TTypeOfField : std::uint8_t { taByte, taChar, taDouble, taInteger, taString };

class TVrnEdit : public QLineEdit, public platform::ui::FocusAware {
    Q_OBJECT
public:
    explicit TVrnEdit(QWidget* parent = nullptr);

    TTypeOfField TypeOfField() const { return typeOfField_; }
    void SetTypeOfField(TTypeOfField kind) { typeOfField_ = kind; }
    // Group separators, and re-rendering while typing.
    bool Comma() const { return comma_; }
    void SetComma(bool comma) { comma_ = comma; }
    // The most decimals that may be typed and are shown.
    int Decimal() const { return decimal_; }
    void SetDecimal(int decimal) { decimal_ = std::clamp(decimal, 0, 255); }
    // The edit's own read-only flag: typed characters and Delete are swallowed, the text can still be set.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    TQJDType QJDType() const { return qjdType_; }
    void SetQJDType(TQJDType kind) { qjdType_ = kind; }
    bool CapsLockBaloonShow() const { return capsLockBalloon_; }
    void SetCapsLockBaloonShow(bool show) { capsLockBalloon_ = show; }
    // 0 means no limit until the edit is loaded, when it becomes the default of its kind.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);

    // The text as shown; setting a different text stores it and renders a number of a kind with `Comma`.
    QString Text() const { return text(); }
    void SetText(const QString& value);
    double AsFloat() const;
    int AsInteger() const;
    const platform::Variant& LastValue() const { return lastValue_; }

    bool IsNumeric() const;
    bool DecimalsAllowed() const;
    // Applies the settings that follow from the kind and the user's decimals; the form calls it once its
    // controls are set up (at the latest it runs when the edit is first shown).
    virtual void Loaded();
    bool IsLoaded() const { return loaded_; }

    void EnterControl() override;
    void LeaveControl() override;

signals:
    // The edit was left (the form's exit handler).
    void Exited();

protected:
    // Called first and last when the edit is left.
    virtual void DoBeforeExit() {}
    virtual void DoAfterExit() {}
    // Fires the exit handler.
    virtual void DoExit();
    bool HasFocusFlag() const { return focused_; }
    TQJDOndalikTipi DecimalDisplay() const { return display_; }
    // Re-renders the number: mode 0 and 1 render, mode 2 only puts the caret at the end.
    void Reformat(int mode);
    // Puts the remembered value back and moves on to the next control.
    void RestoreLastValueAndMoveOn();
    platform::Variant& LastValueRef() { return lastValue_; }

    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // False when the key is dropped.
    bool FilterCharacter(QChar typed, QKeyEvent& event);
    void HandleKey(QKeyEvent& event);
    void AfterPaste();

    TTypeOfField typeOfField_ = TTypeOfField::taString;
    bool focused_ = false;
    bool comma_ = false;
    int decimal_ = 0;
    bool readOnly_ = false;
    platform::Variant lastValue_;
    TQJDType qjdType_ = TQJDType::ndstNone;
    TQJDOndalikTipi display_ = TQJDOndalikTipi::notTamGoster;
    bool capsLockBalloon_ = true;
    int maxLength_ = 0;
    bool loaded_ = false;
};

} // namespace forms
