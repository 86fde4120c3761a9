// The controls that the account transfers' windows share: a named row label and an edit whose leaving a check
// may refuse (the date edit of a transfer date is the base form's TransferDateEdit).
#pragma once

#include "transfer/base/transfer_date.h"

#include "forms/mask_edit.h"
#include "platform/exceptions.h"
#include "platform/ui/form_guard.h"

#include <QLabel>
#include <QLineEdit>
#include <functional>

namespace transfer {

// A row label with a name, so that the language switch finds it.
inline QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// An edit that keeps the focus when Leave answers false, as an unknown code does.
class CheckedEdit : public QLineEdit, public platform::ui::FocusAware {
public:
    CheckedEdit(QWidget* parent, std::function<bool()> leave) : QLineEdit(parent), leave_(std::move(leave)) {}
    void LeaveControl() override
    {
        if (!leave_())
            platform::Abort();
    }

private:
    std::function<bool()> leave_;
};

} // namespace transfer
