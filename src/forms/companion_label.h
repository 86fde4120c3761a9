// The label that belongs to a control: the component named after it with "_L" appended.
#pragma once

#include <QString>

class QWidget;

namespace forms {

// "edtKod__1" and "edtKod" both give "edtKod_L": a name holding "__" and ending in a digit loses its last three
// characters first.
QString CompanionLabelName(const QString& controlName);
// The companion label among the components of the control's form (or of `scope` when given); nothing when the
// control has no form of its own or no such component exists.
QWidget* FindCompanionLabel(const QWidget& control, const QWidget* scope = nullptr);

} // namespace forms
