// TRadioGroup: a framed group of choices laid out in columns, one of them chosen by its index.
#pragma once

#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

namespace forms {

// One choice of a radio group; its label is the group's.
class TGroupButton : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;
};

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    QStringList Items() const { return items_; }
    // New choices; the chosen index stays when it still exists.
    void SetItems(const QStringList& items);
    int Columns() const { return columns_; }
    void SetColumns(int columns);
    // -1 when nothing is chosen; an index outside the choices raises EConvertError.
    int ItemIndex() const;
    void SetItemIndex(int index);
    TGroupButton* Button(int index) const;

signals:
    // The user or the program chose another item.
    void ItemIndexChanged(int index);

private:
    void Rebuild();

    QStringList items_;
    int columns_ = 1;
    QButtonGroup* group_;
    QGridLayout* grid_;
};

} // namespace forms
