/*
 * Paints the cells of a string grid itself when the grid's DrawCellEnter is set, and otherwise
 * leaves them to Qt's delegate. Colours, font and alignment are settled first, then the text is
 * drawn in one or two lines, and the grid's own callbacks may draw over the result. Each cell
 * painted this way also has its text measured, which can lead to a new column width soon after the
 * paint.
 */
#include "forms/grid_painting.h"

#include "forms/string_grid.h"

#include <QPainter>
#include <QTimer>
#include <cmath>

namespace forms {

namespace {

// No column grows beyond this share of the grid's width.
constexpr double WidestShare = 0.85;
const QString LineBreak = QStringLiteral("\r\n");

} // namespace

// The grid is also the QObject parent and deletes the painter, so the reference needs no check.
GridCellPainter::GridCellPainter(TStrGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

void GridCellPainter::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int col = index.column();
    const int row = index.row();
    const QRect rect = option.rect;
    const QString text = index.data().toString();
    // Leaving here also skips the callbacks and the widening of columns.
    if (!grid_.DrawCellEnter) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const TStrColumn* column = grid_.ColumnOf(col);
    const bool fixed = row < grid_.FixedRows() || col < grid_.FixedCols();
    QColor background = column ? column->Color() : grid_.palette().color(QPalette::Base);
    QColor foreground = grid_.palette().color(QPalette::Text);
    QFont font = column ? column->Font() : grid_.font();
    Qt::Alignment alignment = column ? column->Alignment() : Qt::AlignLeft;
    if (fixed) {
        background = grid_.TitleColor();
        foreground = grid_.TitleFontColor();
        font = grid_.font();
        alignment = Qt::AlignLeft;
    } else {
        // Later choices override earlier ones: row colour, then marked text, then the selection,
        // which replaces both colours. Rows count from 0, so index 2 is the third row and takes
        // the odd colour.
        if (row % 2 == 0)
            background = grid_.OddRowColor();
        if (grid_.RowMarked(row))
            foreground = grid_.SelectedRowColor();
        if (option.state & QStyle::State_Selected) {
            background = grid_.palette().color(QPalette::Highlight);
            foreground = grid_.palette().color(QPalette::HighlightedText);
        }
    }
    painter->save();
    painter->fillRect(rect, background);
    // A hidden column still gets its background, its callbacks and its width check; only the text
    // is left out.
    if (!column || column->ColVisible()) {
        painter->setFont(font);
        painter->setPen(foreground);
        const QRect inner = rect.adjusted(1, 0, -3, 0);
        // Only the first break splits: in "ab\r\ncd" it is found at 2, so the upper line is "ab"
        // and the lower starts at 4 with "cd".
        const qsizetype split = text.indexOf(LineBreak);
        if (split < 0) {
            painter->drawText(inner, static_cast<int>(alignment | Qt::AlignVCenter), text);
        } else {
            // Two lines: the first in the upper half of the cell, the rest in the lower half.
            QRect upper = inner;
            upper.setBottom(inner.top() + inner.height() / 2);
            QRect lower = inner;
            lower.setTop(upper.bottom());
            painter->drawText(upper, static_cast<int>(alignment | Qt::AlignVCenter), text.left(split));
            painter->drawText(lower, static_cast<int>(alignment | Qt::AlignVCenter),
                              text.mid(split + LineBreak.size()));
        }
    }
    painter->restore();
    // Called after the restore, so the callbacks do not inherit the cell's font and pen.
    if (grid_.OnChangeCanvas)
        grid_.OnChangeCanvas(*painter, col, row);
    WidenToText(col, text);
    if (grid_.OnChangeCanvasRect)
        grid_.OnChangeCanvasRect(*painter, rect, col, row);
}

void GridCellPainter::WidenToText(int col, const QString& text) const
{
    const int width = grid_.ColWidth(col);
    if (width < 0)
        return;
    // In a grid 400 wide the limit is 340. With ColMaxWidth set and a width of 100, a text of 150
    // asks for 156 and one of 400 for 340. At 340 the wanted width equals the present one, so the
    // repaint asks for nothing more.
    const int widest = static_cast<int>(std::lround(grid_.width() * WidestShare));
    const TStrColumn* column = grid_.ColumnOf(col);
    int wanted = width;
    const int textWidth = QFontMetrics(column ? column->Font() : grid_.font()).horizontalAdvance(text);
    if (column && column->ColMaxWidth() && textWidth > width)
        wanted = std::min(textWidth + 2 + 4, widest);
    else if (col >= grid_.FixedCols() && width > widest)
        wanted = widest;
    // With the grid as context, the call is dropped if the grid goes first. Several cells of a
    // column may each queue a width, and the last to run stands.
    if (wanted != width)
        // Widths change after the paint, not during it.
        QTimer::singleShot(0, &grid_, [grid = &grid_, col, wanted] { grid->SetColWidth(col, wanted); });
}

} // namespace forms
