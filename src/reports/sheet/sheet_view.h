// The widget that shows and edits a workbook: the active sheet's cells with their styles, sheet tabs, zoom,
// frozen panes, editing, the clipboard, find and replace.
#pragma once

#include "reports/sheet/workbook.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>

class QTabBar;
class QTableView;
class QTimer;

namespace reports::sheet {

class SheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SheetModel(Workbook& book, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Looks again at the book when it changed since the last look; true when it did.
    bool Refresh();
    bool editable = true;
    bool formulasAllowed = true;
    // Called with the error when a typed formula does not parse; the cell keeps its content.
    std::function<void(const QString&)> onFormulaError;

private:
    Workbook& book_;
    std::uint64_t seen_ = ~0ull;
    int rows_ = 0;
    int cols_ = 0;
};

class SheetView : public QWidget {
    Q_OBJECT
public:
    explicit SheetView(Workbook& book, QWidget* parent = nullptr);

    Workbook& Book() { return book_; }
    SheetModel& Model() { return *model_; }
    QTableView& Table() { return *table_; }

    // Shows the book as it now is (sheets, sizes, selection, frozen panes, zoom).
    void Refresh();
    // The selection of the view into the active sheet's selection, and back.
    void StoreSelection();
    void ShowSelection();

    void Copy();
    void Cut();
    void Paste();
    // Opens the find or the replace dialog over the active sheet.
    void FindDialog();
    void ReplaceDialog();
    // Finds the next cell after the active one whose text contains `text`; false when none does.
    bool FindNext(const QString& text, bool matchCase);
    // Replaces `text` in every text cell of the active sheet; the number of cells changed.
    int ReplaceAll(const QString& text, const QString& with, bool matchCase);

    // The cell (from 1) under a point of the view, 0 and 0 outside.
    void CellAt(const QPoint& point, int& row, int& col) const;

    std::function<void(int row, int col)> onDoubleClick;
    std::function<void(Qt::KeyboardModifiers, int x, int y)> onMouseMove;
    std::function<void()> onMousePress;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplySizes();
    void ApplyFrozen();

    Workbook& book_;
    SheetModel* model_;
    QTableView* table_;
    QTableView* frozen_;
    QTabBar* tabs_;
    QTimer* timer_;
    std::uint64_t sizesSeen_ = ~0ull;
    int sheetSeen_ = 0;
    int scaleSeen_ = 0;
};

// The pixels of a width in 1/256 characters, and back, at a zoom in per cent.
int WidthToPixels(int width, int zoom);
int PixelsToWidth(int pixels, int zoom);

} // namespace reports::sheet
