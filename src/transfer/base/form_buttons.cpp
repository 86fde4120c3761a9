/*
 * Makes a framework button and appends it to the row, so buttons stand in call order; the parent
 * widget owns the button, and the returned pointer is for further setup.
 */
#include "transfer/base/form_buttons.h"

#include "platform/ui/control_properties.h"

#include <QBoxLayout>

namespace transfer {

forms::TVrnBitButton* AddBitButton(QBoxLayout& row, QWidget* parent, const QString& name, forms::TVrnButtonType type,
                                   const QString& caption, int tag)
{
    auto* button = new forms::TVrnBitButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->SetVrnButtonType(type);
    platform::ui::SetComponentTag(*button, tag);
    row.addWidget(button);
    return button;
}

} // namespace transfer
