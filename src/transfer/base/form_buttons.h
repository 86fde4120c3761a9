// The OK and Cancel buttons of the module's windows: one call makes a framework button with its name, kind,
// design caption and the tag through which the language switch captions it, and puts it in a row.
#pragma once

#include "forms/buttons.h"

class QBoxLayout;

namespace transfer {

forms::TVrnBitButton* AddBitButton(QBoxLayout& row, QWidget* parent, const QString& name, forms::TVrnButtonType type,
                                   const QString& caption, int tag);

} // namespace transfer
