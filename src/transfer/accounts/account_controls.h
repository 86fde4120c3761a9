// The controls that the account transfers' windows share: the date edit of a transfer date and an edit whose
// leaving a check may refuse.
#pragma once

#include "forms/mask_edit.h"
#include "platform/exceptions.h"
#include "platform/ui/form_guard.h"

#include <QLabel>
#include <QLineEdit>
#include <functional>

namespace transfer {

// A date edit with the session's date mask, which takes no empty date.
inline forms::TVrnMaskEdit* TransferDateEdit(QWidget* parent, const char* name)
{
    auto* edit = new forms::TVrnMaskEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->SetEditMask(QStringLiteral("!99/99/00;1;_"));
    forms::UseSessionDateMask(*edit);
    edit->SetAllowNullDate(false);
    return edit;
}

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
