// TDBNEdit: the data-aware edit: it shows and edits its field, renders numeric fields, completes dates and
// opens a quick view of the record behind a code.
#pragma once

#include "forms/control_session.h"
#include "forms/field_link.h"
#include "platform/ui/form_guard.h"
#include "platform/variant.h"

#include <QLineEdit>
#include <optional>

namespace forms {

class TFarsiInput;

class TDBNEdit : public QLineEdit, public platform::ui::FocusAware {
    Q_OBJECT
public:
    explicit TDBNEdit(QWidget* parent = nullptr);
    ~TDBNEdit() override;

    // Binds the edit to a field (the link outlives the edit, or is unbound first with nullptr).
    void SetFieldLink(FieldLink* link);
    FieldLink* Link() const { return link_; }

    // The number format of a numeric field without a number kind (FormatFloat patterns).
    QString EditMask;
    // The quick view: tables (blank turns it off), fields, a restriction holding "$VAL", and the database.
    QString QTables;
    QString QFields;
    QString QSuppState;
    QString QDBName;
    QString QDBUserName;
    QString QDBPassword;
    int QDBType = 0;
    TQJDType QJDType = TQJDType::ndstNone;

    // Personal-data masking: while on, the edit and its label stay disabled.
    bool IsKVKKAnonim() const { return anonymous_; }
    void SetIsKVKKAnonim(bool anonymous);
    const platform::Variant& LastValue() const { return lastValue_; }
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);

    // Reads the user's decimals; the form calls it once the edit is set up (at the latest on first show).
    void Loaded();
    // The restriction the quick view gets for the current text.
    QString QuickViewRestriction() const;
    void OpenQuickView();

    void EnterControl() override;
    void LeaveControl() override;

signals:
    void Exited();

protected:
    virtual void DoBeforeExit() {}
    virtual void DoAfterExit() {}
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool Bound() const { return link_ && link_->HasField(); }
    TFieldType Type() const { return Bound() ? link_->FieldType() : TFieldType::ftUnknown; }
    bool IsDateField() const;
    void HandleKey(QKeyEvent& event);
    // False when the character is dropped.
    bool FilterCharacter(QChar typed);
    void ShowField();
    void OnTextChanged();
    void DoExit();

    FieldLink* link_ = nullptr;
    TFarsiInput* overlay_ = nullptr; // a child of the edit
    platform::Variant lastValue_;
    TQJDOndalikTipi display_ = TQJDOndalikTipi::notTamGoster;
    std::optional<TQJDVal> counts_;
    bool anonymous_ = false;
    bool dateArranged_ = false;
    bool loaded_ = false;
    int maxLength_ = 0;
};

} // namespace forms
