// TDBNumber: the data-aware edit for numeric fields: read-only until the user starts editing the record, with
// grouped rendering and per-user decimals.
#pragma once

#include "forms/control_session.h"
#include "forms/field_link.h"
#include "platform/ui/form_guard.h"
#include "platform/variant.h"

#include <QLineEdit>
#include <optional>

namespace forms {

class TDBNumber : public QLineEdit, public platform::ui::FocusAware {
    Q_OBJECT
public:
    explicit TDBNumber(QWidget* parent = nullptr);
    ~TDBNumber() override;

    void SetFieldLink(FieldLink* link);
    FieldLink* Link() const { return link_; }
    int Decimal() const { return decimal_; }
    void SetDecimal(int decimal) { decimal_ = std::clamp(decimal, 0, 255); }
    TQJDType QJDType = TQJDType::ndstNone;
    double AsFloat() const;
    int AsInteger() const;
    const platform::Variant& LastValue() const { return lastValue_; }

    void Loaded();

    void EnterControl() override;
    void LeaveControl() override;

signals:
    void Exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool Bound() const { return link_ && link_->HasField(); }
    bool DecimalsAllowed() const { return QJDType == TQJDType::ndstNone || decimal_ != 0; }
    void HandleKey(QKeyEvent& event);
    // Re-renders the number: mode 0 and 1 render, 2 and above only put the caret at the end.
    void Reformat(int mode);
    void DataChange();
    void EditingChange();
    void StartEditing();

    FieldLink* link_ = nullptr;
    int decimal_ = 0;
    bool focused_ = false;
    platform::Variant lastValue_;
    QString lastText_;
    TQJDOndalikTipi display_ = TQJDOndalikTipi::notTamGoster;
    bool loaded_ = false;
};

} // namespace forms
