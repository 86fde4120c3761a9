// What the year-end forms share: an edit whose leaving can be refused, the session's current program set when
// a form is activated, and a check box or edit placed in a form's options area.
#pragma once

#include "platform/ui/form_guard.h"

#include <QLineEdit>
#include <functional>

class QBoxLayout;
class QCheckBox;
class QLabel;

namespace yearend {

// A line edit that runs a check when the focus leaves it; a failed check keeps the focus there.
class CheckedEdit : public QLineEdit, public platform::ui::FocusAware {
public:
    CheckedEdit(QWidget* parent, const QString& name, std::function<bool()> check);
    void LeaveControl() override;
    std::function<void()> afterLeave;

private:
    std::function<bool()> check_;
};

// Makes program N the session's current program.
void SetCurrentProgram(int program);

QCheckBox* AddCheckBox(QWidget* parent, QBoxLayout& layout, const QString& name, const QString& caption);
// A label and the widget it names, in a row of their own.
QLabel* AddLabelled(QWidget* parent, QBoxLayout& layout, const QString& caption, QWidget* widget);

} // namespace yearend
