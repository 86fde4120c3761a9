// How the string grid paints its cells: header, column and every-second-row colours, marked rows, two-line
// cells, automatic column widths, and the form's drawing over a cell.
#pragma once

#include <QStyledItemDelegate>

namespace forms {

class TStrGrid;

class GridCellPainter : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridCellPainter(TStrGrid& grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void WidenToText(int col, const QString& text) const;

    TStrGrid& grid_;
};

} // namespace forms
