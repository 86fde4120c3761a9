/*
 * Gives the year-end forms an edit that can refuse to lose the focus, a way to set the session's
 * program, and builders for check boxes and labelled rows.
 */
#include "yearend/form_helpers.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "platform/exceptions.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

namespace yearend {

CheckedEdit::CheckedEdit(QWidget* parent, const QString& name, std::function<bool()> check)
    : QLineEdit(parent), check_(std::move(check))
{
    setObjectName(name);
}

void CheckedEdit::LeaveControl()
{
    // Abort breaks off the leave, so afterLeave runs only when the check has passed or there is
    // none.
    if (check_ && !check_())
        platform::Abort();
    if (afterLeave)
        afterLeave();
}

void SetCurrentProgram(int program)
{
    // Does nothing without a session; the number has to fit in 16 bits.
    if (auto* session = core::CurrentG_V())
        session->SetVorelk_Program(static_cast<std::int16_t>(program));
}

QCheckBox* AddCheckBox(QWidget* parent, QBoxLayout& layout, const QString& name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    layout.addWidget(box);
    return box;
}

QLabel* AddLabelled(QWidget* parent, QBoxLayout& layout, const QString& caption, QWidget* widget)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(caption, parent);
    // Built from the widget's object name, which must therefore be set before the call: "Yil"
    // gives "Yil_L".
    label->setObjectName(widget->objectName() + QStringLiteral("_L"));
    label->setBuddy(widget);
    label->setMinimumWidth(120);
    row->addWidget(label);
    row->addWidget(widget);
    row->addStretch(1);
    layout.addLayout(row);
    return label;
}

} // namespace yearend
