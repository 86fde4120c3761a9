// TStrGrid: the framework's text grid: typed column definitions, row marks, a find-in-column edit, keys that
// skip disabled columns, clipboard copy, field rights and the send menu (workbook, text, chart).
#pragma once

#include "forms/control_session.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QPainter;

namespace forms {

class TStrGrid;
class TVrnEdit;

enum class TColorParam { cpEnable, cpDisable, cpCheck };

// One column definition; definition i describes grid column i + FixedCols.
class TStrColumn {
public:
    TStrColumn(TStrGrid& grid, int index);

    int Index() const { return index_; }
    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment alignment) { alignment_ = alignment; }
    const QFont& Font() const { return font_; }
    void SetFont(const QFont& font) { font_ = font; }
    bool ColMaxWidth() const { return colMaxWidth_; }
    void SetColMaxWidth(bool on) { colMaxWidth_ = on; }
    QColor Color() const { return color_; }
    void SetColor(const QColor& colour) { color_ = colour; }
    // -1 while hidden.
    int Width() const { return colVisible_ ? width_ : -1; }
    void SetWidth(int width);
    QString Title() const { return title_; }
    // A title "#" and a message number is that message.
    void SetTitle(const QString& title);
    bool ColVisible() const { return colVisible_; }
    void SetColVisible(bool visible);
    // A disabled column cannot be selected.
    bool ColEnabled() const { return colEnabled_; }
    void SetColEnabled(bool enabled) { colEnabled_ = enabled; }
    bool DrawGradient() const { return drawGradient_; }
    void SetDrawGradient(bool on) { drawGradient_ = on; }
    bool DrawOddColor() const { return drawOddColor_; }
    void SetDrawOddColor(bool on) { drawOddColor_ = on; }
    TQJDType QJDType() const { return qjdType_; }
    void SetQJDType(TQJDType kind) { qjdType_ = kind; }
    TQJDOndalikTipi QJDOndalikTipi() const { return display_; }
    void SetQJDOndalikTipi(TQJDOndalikTipi display) { display_ = display; }
    // Copies the shown attributes of another column (not its field, enabling, tag, focus control or decimals).
    void Assign(const TStrColumn& source);

    QString DataField;
    QString EditMask;
    int Tag = 0;
    QWidget* FocusControl = nullptr;
    TQJDVal QJDVal{};

private:
    TStrGrid& grid_;
    int index_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    QFont font_;
    bool colMaxWidth_ = false;
    QColor color_;
    int width_;
    QString title_;
    bool colVisible_ = true;
    bool colEnabled_ = true;
    bool drawGradient_ = false;
    bool drawOddColor_ = true;
    TQJDType qjdType_ = TQJDType::ndstNone;
    TQJDOndalikTipi display_ = TQJDOndalikTipi::notTamGoster;
};

// What the send menu hands the grid to: the family's workbook and text export.
class GridSending {
public:
    virtual ~GridSending() = default;
    // 1 workbook, 4 text; the others of the menu are not offered.
    virtual void Send(TStrGrid& grid, int kind) = 0;
};
GridSending* CurrentGridSending();
GridSending* SetGridSending(GridSending* sending);

// Send-menu kinds.
enum GridSendKind { SendToWorkbook = 1, SendToText = 4, SendToChart = 5 };

class TStrGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TStrGrid(QWidget* parent = nullptr);
    ~TStrGrid() override;

    int ColCount() const { return columnCount(); }
    void SetColCount(int count);
    int RowCount() const { return rowCount(); }
    void SetRowCount(int count);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int count);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int count);
    int DefaultColWidth() const { return defaultColWidth_; }
    int Col() const { return currentColumn(); }
    int Row() const { return currentRow(); }
    void SetCol(int col) { setCurrentCell(Row(), col); }
    void SetRow(int row) { setCurrentCell(row, Col()); }
    int DataRowCount() const { return RowCount() - fixedRows_; }
    void SetDataRowCount(int count) { SetRowCount(count + fixedRows_); }
    int DataRowStart() const { return fixedRows_; }

    // Column definitions.
    TStrColumn& AddColumn();
    int StrColumnCount() const { return static_cast<int>(columns_.size()); }
    TStrColumn& StrColumn(int index) const { return *columns_.at(static_cast<std::size_t>(index)); }
    // The definition of grid column `col`, or none.
    TStrColumn* ColumnOf(int col) const;
    void SetColWidth(int col, int width);
    int ColWidth(int col) const;

    QString VrnCells(int col, int row) const;
    virtual void SetVrnCells(int col, int row, const QString& value);
    // The current cell's text; empty on a fixed cell.
    QString Text() const;

    // Row marks: rows are marked by their texts, so equal rows share a mark.
    bool SetRowColor(int rowNumber, TColorParam colorParam);
    bool RowMarked(int row) const;
    QColor SelectedRowColor() const { return selectedRowColor_; }
    QColor OddRowColor() const { return oddRowColor_; }
    void SetOddRowColor(const QColor& colour) { oddRowColor_ = colour; }
    QColor TitleColor() const { return titleColor_; }
    QColor TitleFontColor() const { return titleFontColor_; }
    bool HashFromFixedCol = false;
    bool DrawCellEnter = true;
    bool CustomAlignedTitle = false;

    // Whether a cell may become the current one: its column is enabled and shown.
    virtual bool SelectCell(int col, int row);
    void SelectAndFocusCell(int row, int col);

    // The find-in-column edit over the column at x; false when no column lies there.
    bool ShowVrnEdit(int mouseX);
    TVrnEdit* VrnEdit() const { return findEdit_; }
    QString CurrentRowSign() const;

    void AddNewLine() { SetRowCount(RowCount() + 1); }
    void ClearAllLines();
    void RemoveActiveLine();
    void SetFixedColWidth(const QString& text);
    void ApplyBestFit();
    // The form's field rights: a column shown or hidden, enabled or not; a bad index raises the warning.
    void ApplyFieldRight(int columnIndex, bool enabled, bool visible);

    // Sending: the menu's actions.
    virtual void SendIt(int kind);
    bool ChartCizdir();
    QMenu* SendMenu() const { return sendMenu_; }

    // Drawing over a cell after the grid painted it.
    std::function<void(QPainter&, int col, int row)> OnChangeCanvas;
    std::function<void(QPainter&, const QRect&, int col, int row)> OnChangeCanvasRect;

signals:
    // Space and a double click on a cell.
    void CellDoubleClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // Moves from the current column in a direction to the first column that may be selected.
    void MoveToSelectableColumn(int step);

private:
    friend class TStrColumn;
    friend class GridCellPainter;
    QString RowKey(int row) const;
    void EndFind();
    void RefreshFixedCells();

    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    std::vector<std::unique_ptr<TStrColumn>> columns_;
    QStringList hashList_;
    QColor selectedRowColor_ = Qt::red;
    QColor oddRowColor_;
    QColor titleColor_;
    QColor titleFontColor_;
    TVrnEdit* findEdit_ = nullptr;
    int findColumn_ = -1;
    QMenu* sendMenu_ = nullptr;
};

} // namespace forms
