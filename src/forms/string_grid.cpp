/*
 * Extends a table widget with fixed cells, column definitions and marked rows. Definitions are
 * numbered without the fixed columns, so a definition adds FixedCols whenever it writes its title
 * or width to the grid. Keyboard and mouse movement ask SelectCell whether a cell may become
 * current. Text goes through VrnCells and SetVrnCells, which tolerate missing cells. Sending to a
 * workbook or text is handed to one installed target shared by the grids.
 */
#include "forms/string_grid.h"

#include "core/messages.h"
#include "forms/chart_caller.h"
#include "forms/field_rights.h"
#include "forms/form_session.h"
#include "forms/grid_painting.h"
#include "forms/vrn_edit.h"
#include "platform/ui/handler_guard.h"
#include "platform/ui/wait_cursor.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPalette>
#include <utility>

namespace forms {

namespace {

using core::Module;

// The target is borrowed, not owned, and one pointer serves all grids; whoever installs it must
// remove it before it is destroyed.
GridSending* sending = nullptr;

constexpr int DefaultRowHeight = 18;
constexpr int BestFitMargin = 12;
constexpr int StartRows = 5;

constexpr core::Message SendMenuCaption{Module::Vorelk, 1466};
constexpr core::Message WorkbookCaption{Module::Vorelk, 5420};
constexpr core::Message WriterCaption{Module::Vorelk, 5649};
constexpr core::Message ChartCaption{Module::Vorelk, 2494};

using platform::ui::WaitCursor;

// The fallback serves both when no session exists and when the session has an empty text for the
// message. Menu captions are read once, while the grid is constructed.
QString Caption(const core::Message& message, const char* fallback)
{
    const FormSession& session = CurrentFormSession();
    const QString text = session.Exists() ? session.Text(message) : QString();
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

} // namespace

GridSending* CurrentGridSending()
{
    return sending;
}

GridSending* SetGridSending(GridSending* newSending)
{
    return std::exchange(sending, newSending);
}

TStrColumn::TStrColumn(TStrGrid& grid, int index)
    : grid_(grid), index_(index), font_(grid.font()), color_(grid.palette().color(QPalette::Base)),
      width_(grid.DefaultColWidth()), title_(QStringLiteral("Column%1").arg(index))
{
    // If the grid has no such column yet, SetVrnCells ignores the write and only the definition
    // holds the title.
    grid_.SetVrnCells(index_ + grid_.FixedCols(), 0, title_);
}

void TStrColumn::SetWidth(int width)
{
    // A hidden column stores -1 whatever width is asked for, so a width meant to last has to be
    // set while the column is visible.
    if (!colVisible_)
        width = -1;
    width_ = width;
    grid_.SetColWidth(index_ + grid_.FixedCols(), width);
}

void TStrColumn::SetTitle(const QString& title)
{
    if (title == title_)
        return;
    // The resolved text is stored, not the "#" form, so the comparison above is made against the
    // text shown. A definition beyond the grid's columns keeps its title without writing it.
    title_ = CurrentControlSession().ResolveMsgCaption(title, true);
    if (index_ + grid_.FixedCols() < grid_.ColCount())
        grid_.SetVrnCells(index_ + grid_.FixedCols(), 0, title_);
}

void TStrColumn::SetColVisible(bool visible)
{
    // The flag is set first because SetWidth reads it. Hiding overwrites the stored width with -1,
    // so a column 120 wide that is hidden and shown again comes back at the default 64.
    colVisible_ = visible;
    if (!visible)
        SetWidth(-1);
    else if (width_ == -1)
        SetWidth(grid_.DefaultColWidth());
    else
        SetWidth(width_);
}

void TStrColumn::Assign(const TStrColumn& source)
{
    SetTitle(source.title_);
    width_ = source.width_;
    EditMask = source.EditMask;
    alignment_ = source.alignment_;
    font_ = source.font_;
    color_ = source.color_;
    colMaxWidth_ = source.colMaxWidth_;
    qjdType_ = source.qjdType_;
    display_ = source.display_;
    drawGradient_ = source.drawGradient_;
    drawOddColor_ = source.drawOddColor_;
    // This comes last because it carries the width copied above into the grid; a hidden source
    // hides this column as well.
    SetColVisible(source.colVisible_);
}

TStrGrid::TStrGrid(QWidget* parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight);
    horizontalHeader()->setDefaultSectionSize(defaultColWidth_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setItemDelegate(new GridCellPainter(*this));
    titleColor_ = palette().color(QPalette::Button);
    titleFontColor_ = palette().color(QPalette::ButtonText);
    oddRowColor_ = palette().color(QPalette::ToolTipBase);
    SetColCount(2);
    SetRowCount(StartRows);
    AnswerFieldRights(*this, [this](const TFieldRights& rights) {
        ApplyFieldRight(rights.Position, rights.Enabled, rights.Visible);
        return 1;
    });

    // The edit is a child of the viewport, so its geometry uses the same coordinates as the cells.
    findEdit_ = new TVrnEdit(viewport());
    findEdit_->setObjectName(QStringLiteral("grdFind"));
    findEdit_->hide();
    findEdit_->setFrame(false);
    connect(findEdit_, &QLineEdit::editingFinished, this, [this] { platform::ui::Guarded([this] { EndFind(); }); });

    sendMenu_ = new QMenu(Caption(SendMenuCaption, "Gönder"), this);
    sendMenu_->setObjectName(QStringLiteral("mnInternalGonderItem"));
    const auto add = [this](const core::Message& message, const char* fallback, int kind) {
        QAction* item = sendMenu_->addAction(Caption(message, fallback));
        // The kind is stored on the action as well as captured by the handler, so it can also be
        // read from the menu item.
        item->setProperty("tag", kind);
        connect(item, &QAction::triggered, this, [this, kind] {
            platform::ui::Guarded([this, kind] { kind == SendToChart ? (void)ChartCizdir() : SendIt(kind); });
        });
    };
    add(WorkbookCaption, "Excel", SendToWorkbook);
    add(WriterCaption, "Writer", SendToText);
    add(ChartCaption, "Grafik Hazırla", SendToChart);
}

TStrGrid::~TStrGrid() = default;

void TStrGrid::SetColCount(int count)
{
    setColumnCount(count);
    RefreshFixedCells();
}

void TStrGrid::SetRowCount(int count)
{
    setRowCount(count);
    RefreshFixedCells();
}

void TStrGrid::SetFixedCols(int count)
{
    fixedCols_ = count;
    RefreshFixedCells();
}

void TStrGrid::SetFixedRows(int count)
{
    fixedRows_ = count;
    RefreshFixedCells();
}

// Fixed cells are shown but never selected or edited.
void TStrGrid::RefreshFixedCells()
{
    // The counts and the fixed sizes all end up here when set through the grid's own setters.
    // Missing items are created, so every cell has one, and flags are set again because a cell may
    // have changed between fixed and ordinary.
    for (int row = 0; row < rowCount(); ++row)
        for (int col = 0; col < columnCount(); ++col) {
            QTableWidgetItem* cell = item(row, col);
            if (!cell) {
                cell = new QTableWidgetItem();
                setItem(row, col, cell);
            }
            const bool fixed = row < fixedRows_ || col < fixedCols_;
            cell->setFlags(fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
}

TStrColumn& TStrGrid::AddColumn()
{
    // The size before the insertion is the new definition's index. Definitions are held by
    // pointer, so references handed out earlier stay valid when the vector grows.
    columns_.push_back(std::make_unique<TStrColumn>(*this, static_cast<int>(columns_.size())));
    return *columns_.back();
}

TStrColumn* TStrGrid::ColumnOf(int col) const
{
    // With one fixed column, grid column 3 belongs to definition 2. Fixed columns and columns
    // without a definition give nullptr.
    const int index = col - fixedCols_;
    if (col < fixedCols_ || index >= StrColumnCount())
        return nullptr;
    return columns_[static_cast<std::size_t>(index)].get();
}

void TStrGrid::SetColWidth(int col, int width)
{
    if (col < 0 || col >= columnCount())
        return;
    // A negative width means hidden, and ColWidth reports hidden columns as -1 in return. Any
    // other width also shows the column again.
    setColumnHidden(col, width < 0);
    if (width >= 0)
        setColumnWidth(col, width);
}

int TStrGrid::ColWidth(int col) const
{
    return isColumnHidden(col) ? -1 : columnWidth(col);
}

QString TStrGrid::VrnCells(int col, int row) const
{
    const QTableWidgetItem* cell = item(row, col);
    return cell ? cell->text() : QString();
}

void TStrGrid::SetVrnCells(int col, int row, const QString& value)
{
    // Writes outside the grid are dropped silently; column definitions rely on this when they are
    // made before their grid column.
    if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount())
        return;
    QTableWidgetItem* cell = item(row, col);
    if (!cell) {
        cell = new QTableWidgetItem();
        setItem(row, col, cell);
    }
    cell->setText(value);
}

QString TStrGrid::Text() const
{
    // Without a current cell, row and column are -1, which also counts as fixed and gives an empty
    // text.
    if (Row() < fixedRows_ || Col() < fixedCols_)
        return QString();
    return VrnCells(Col(), Row());
}

QString TStrGrid::RowKey(int row) const
{
    if (row == 0)
        return QString();
    QString key;
    // Column 0 is left out unless HashFromFixedCol is set, so its text then has no influence on
    // the mark. As the key is made of texts, a mark moves with its row when RemoveActiveLine
    // shifts the lines up.
    for (int col = HashFromFixedCol ? 0 : 1; col < ColCount(); ++col)
        key += VrnCells(col, row);
    return key;
}

bool TStrGrid::RowMarked(int row) const
{
    return row > 0 && hashList_.contains(RowKey(row));
}

bool TStrGrid::SetRowColor(int rowNumber, TColorParam colorParam)
{
    // Row 0 with cpDisable stands for all rows and clears every mark; it returns false when there
    // was none.
    if (rowNumber == 0 && colorParam == TColorParam::cpDisable) {
        if (hashList_.isEmpty())
            return false;
        hashList_.clear();
        viewport()->update();
        return true;
    }
    const QString key = RowKey(rowNumber);
    const bool found = hashList_.contains(key);
    if (found && colorParam == TColorParam::cpDisable) {
        hashList_.removeAll(key);
        viewport()->update();
        return true;
    }
    // For cpCheck the result says whether the row is marked. For the other two it says whether
    // something changed, so enabling a marked row again returns false.
    if (found && colorParam == TColorParam::cpCheck)
        return true;
    if (!found && colorParam == TColorParam::cpEnable) {
        hashList_ << key;
        hashList_.sort();
        viewport()->update();
        return true;
    }
    return false;
}

bool TStrGrid::SelectCell(int col, int row)
{
    if (col < fixedCols_ || row < fixedRows_ || col >= ColCount() || row >= RowCount())
        return false;
    const TStrColumn* column = ColumnOf(col);
    // A column without a definition counts as enabled, so only its visibility decides.
    return (!column || column->ColEnabled()) && ColWidth(col) != -1;
}

void TStrGrid::SelectAndFocusCell(int row, int col)
{
    setFocus();
    setCurrentCell(row, col);
}

void TStrGrid::MoveToSelectableColumn(int step)
{
    // The step must not be 0, or the loop could stay on one column for ever. When no column
    // qualifies, the current cell does not change.
    for (int col = Col() + step; col >= fixedCols_ && col < ColCount(); col += step)
        if (SelectCell(col, Row())) {
            SetCol(col);
            return;
        }
}

QModelIndex TStrGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Left and Right go on past the columns that cannot be selected; when none can, the cell stays.
    if (action == MoveLeft || action == MoveRight) {
        const int step = action == MoveRight ? 1 : -1;
        for (int col = Col() + step; col >= fixedCols_ && col < ColCount(); col += step)
            if (SelectCell(col, Row()))
                return model()->index(Row(), col);
        return currentIndex();
    }
    QModelIndex next = QTableWidget::moveCursor(action, modifiers);
    // Fixed rows are enabled items, so the base class would move onto them: Up from row 1 would
    // give row 0 when one row is fixed. The current cell is returned instead.
    if (next.isValid() && next.row() < fixedRows_)
        return currentIndex();
    return next;
}

void TStrGrid::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    // A plain Space counts as a double click on the current cell and does not reach the table.
    if (event->key() == Qt::Key_Space && held == Qt::NoModifier) {
        emit CellDoubleClicked();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        // An empty data cell is copied as empty text, while a fixed cell leaves the clipboard as
        // it was.
        if (!Text().isEmpty() || (Row() >= fixedRows_ && Col() >= fixedCols_))
            QGuiApplication::clipboard()->setText(Text());
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void TStrGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A press on a fixed, disabled or hidden column's cell is swallowed, so the current cell
    // stays. Presses beside the cells still reach the base class.
    if (index.isValid() && !SelectCell(index.column(), index.row())) {
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void TStrGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableWidget::mouseDoubleClickEvent(event);
    emit CellDoubleClicked();
}

void TStrGrid::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu lives only for this call; the submenu belongs to the grid and is used again next
    // time.
    QMenu menu(this);
    menu.addMenu(sendMenu_);
    menu.exec(event->globalPos());
}

bool TStrGrid::ShowVrnEdit(int mouseX)
{
    int x = 0;
    for (int col = 0; col < fixedCols_; ++col)
        x += std::max(0, ColWidth(col));
    const int first = std::max(fixedCols_, columnAt(fixedCols_ < ColCount() ? columnViewportPosition(fixedCols_) : 0));
    for (int col = first; col < ColCount(); ++col) {
        const int width = ColWidth(col);
        if (width < 0)
            continue;
        // Each shown column takes its width plus one pixel for the line. With a fixed column and
        // two others of 64 each, the first reaches from 64 to 128 and the second from 129 to 193,
        // so 130 picks the second. Hidden columns take no room.
        if (mouseX >= x && mouseX <= x + width) {
            findColumn_ = col;
            findEdit_->setText(QString());
            findEdit_->setGeometry(x + showGrid(), rowHeight(0), width + 1, rowHeight(0));
            findEdit_->show();
            findEdit_->setFocus();
            return true;
        }
        x += width + 1;
    }
    return false;
}

void TStrGrid::EndFind()
{
    // Hiding the edit and moving the focus can signal the end of editing again; the visibility
    // test makes such a second call do nothing.
    if (!findEdit_->isVisible())
        return;
    const QString wanted = findEdit_->text();
    if (!wanted.isEmpty())
        for (int row = fixedRows_; row < RowCount(); ++row)
            if (VrnCells(findColumn_, row) == wanted) {
                setCurrentCell(row, findColumn_);
                break;
            }
    findEdit_->hide();
    setFocus();
    viewport()->update();
}

QString TStrGrid::CurrentRowSign() const
{
    return layoutDirection() == Qt::RightToLeft ? QStringLiteral("<<") : QStringLiteral(">>");
}

void TStrGrid::ClearAllLines()
{
    // The texts are emptied before the rows are cut, because the first data row stays and would
    // otherwise keep its old content.
    for (int row = fixedRows_; row < RowCount(); ++row)
        for (int col = 0; col < ColCount(); ++col)
            SetVrnCells(col, row, QString());
    SetRowCount(fixedRows_ + 1);
}

void TStrGrid::RemoveActiveLine()
{
    if (RowCount() <= 0)
        return;
    // The texts below move up one row and the last row is then dropped: with five rows and row 2
    // current, rows 3 and 4 are copied to 2 and 3, and four remain. Without a current data row,
    // the first data row is removed.
    for (int row = std::max(Row(), fixedRows_); row + 1 < RowCount(); ++row)
        for (int col = 0; col < ColCount(); ++col)
            SetVrnCells(col, row, VrnCells(col, row + 1));
    // The only data row is blanked and not removed, so the grid keeps one line to write in.
    if (fixedRows_ + 1 >= RowCount()) {
        for (int col = 0; col < ColCount(); ++col)
            SetVrnCells(col, fixedRows_, QString());
        return;
    }
    SetRowCount(RowCount() - 1);
}

void TStrGrid::SetFixedColWidth(const QString& text)
{
    SetColWidth(0, fontMetrics().horizontalAdvance(text));
}

void TStrGrid::ApplyBestFit()
{
    const QFontMetrics metrics(parentWidget() ? parentWidget()->font() : font());
    for (int col = 0; col < ColCount(); ++col) {
        const QString title = VrnCells(col, 0);
        if (title.isEmpty() || ColWidth(col) < 0)
            continue;
        // Columns are only widened: a title 60 pixels wide asks for 72, so a column of 64 grows
        // and one of 100 stays. The width goes straight to the grid, and the definition's stored
        // width does not change.
        const int wanted = metrics.horizontalAdvance(title) + BestFitMargin;
        if (ColWidth(col) < wanted)
            SetColWidth(col, wanted);
    }
}

void TStrGrid::ApplyFieldRight(int columnIndex, bool enabled, bool visible)
{
    try {
        // The index counts definitions, not grid columns. The exception is thrown inside the try
        // block so that it leaves as the same warning as a failure while applying the rights.
        if (columnIndex < 0 || columnIndex >= StrColumnCount())
            throw platform::Exception(QStringLiteral("List index out of bounds (%1)").arg(columnIndex));
        TStrColumn& column = StrColumn(columnIndex);
        column.SetColVisible(visible);
        column.SetColEnabled(enabled);
    } catch (const platform::Exception& error) {
        throw core::EVorelkWarning(QStringLiteral("Form bazı güvenlik hatası\r\n") + error.Message());
    }
}

void TStrGrid::SendIt(int kind)
{
    // The wait cursor lasts until the method returns. Without an installed target the call does
    // nothing.
    const WaitCursor cursor;
    if (GridSending* target = CurrentGridSending())
        target->Send(*this, kind);
}

bool TStrGrid::ChartCizdir()
{
    return ChartDLLCaller::LoadChartFunction(*this);
}

} // namespace forms
