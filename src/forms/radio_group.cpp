#include "forms/radio_group.h"

#include "platform/exceptions.h"

#include <QButtonGroup>
#include <QGridLayout>

namespace forms {

TRadioGroup::TRadioGroup(QWidget* parent)
    : QGroupBox(parent), group_(new QButtonGroup(this)), grid_(new QGridLayout(this))
{
    connect(group_, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (checked)
            emit ItemIndexChanged(index);
    });
}

void TRadioGroup::SetItems(const QStringList& items)
{
    const int chosen = ItemIndex();
    items_ = items;
    Rebuild();
    if (chosen >= 0 && chosen < items_.size())
        Button(chosen)->setChecked(true);
}

void TRadioGroup::SetColumns(int columns)
{
    columns_ = std::max(columns, 1);
    const int chosen = ItemIndex();
    Rebuild();
    if (chosen >= 0)
        Button(chosen)->setChecked(true);
}

void TRadioGroup::Rebuild()
{
    for (QAbstractButton* button : group_->buttons()) {
        group_->removeButton(button);
        delete button;
    }
    // Items fill the columns top to bottom, as many rows as the longest column needs.
    const int rows = (static_cast<int>(items_.size()) + columns_ - 1) / columns_;
    for (int index = 0; index < items_.size(); ++index) {
        auto* button = new TGroupButton(items_[index], this);
        group_->addButton(button, index);
        grid_->addWidget(button, rows ? index % rows : 0, rows ? index / rows : 0);
    }
}

int TRadioGroup::ItemIndex() const
{
    return group_->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index < -1 || index >= items_.size())
        throw platform::EConvertError(QStringLiteral("The radio group %1 has no item %2").arg(objectName()).arg(index));
    if (index == -1) {
        if (QAbstractButton* checked = group_->checkedButton()) {
            group_->setExclusive(false);
            checked->setChecked(false);
            group_->setExclusive(true);
        }
        return;
    }
    Button(index)->setChecked(true);
}

TGroupButton* TRadioGroup::Button(int index) const
{
    return static_cast<TGroupButton*>(group_->button(index));
}

} // namespace forms
