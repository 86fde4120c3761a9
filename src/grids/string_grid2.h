// TStrGrid2: the programming model of the family's string grid (cells by column and row, column definitions,
// widths, a hidden in-cell editor, check-box and button columns, the family popup menu) over the one grid view,
// with grouping, best fit, filtering, exports, translated display texts and the per-user layout.
#pragma once

#include "core/field_types.h"
#include "core/number_kinds.h"
#include "grids/grid_view.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QMenu;

namespace forms {
class TVrnEdit;
}
namespace platform {
class TStringList;
}

namespace grids {

class TStrGrid2;

enum class TCxCustomColType { ctText, ctCheckBox, ctButton };

// The marker of a display text that names a message: "__@@##__" and "23,n", "m,n" or "n".
inline const QString MessageTextMarker = QStringLiteral("__@@##__");
// The answer to a field-rights request (message 1101).
constexpr int FieldRightsAnswer = 1;

class TStrColumn2 {
public:
    explicit TStrColumn2(TStrGrid2* grid, int index);

    QString Title() const { return title_; }
    // A title "#" and a message number is that message, as on the other string grid.
    void SetTitle(const QString& title);
    // -1 while hidden.
    int Width() const { return ColVisible ? width_ : -1; }
    void SetWidth(int width) { width_ = width; }

    bool ColVisible = true;
    bool ColEnabled = true;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor Color;
    QFont Font;
    bool ColMaxWidth = false;
    bool DrawGradient = false;
    bool DrawOddColor = true;
    QString DataField;
    QString EditMask;
    core::TQJDType QJDType = core::TQJDType::ndstNone;
    core::TQJDOndalikTipi QJDOndalikTipi = core::TQJDOndalikTipi::notTamGoster;
    int Level = 0;
    TCxCustomColType CustomColType = TCxCustomColType::ctText;
    int OrderIndex = 0;
    core::TQJDVal QJDVal{};
    QPointer<QWidget> FocusControl;

    // Copies the look and the number settings; field, kind and level stay.
    void Assign(const TStrColumn2& Source);

private:
    QString title_;
    int width_ = 0;
    TStrGrid2* grid_;
};

class TStrColumns2 {
public:
    explicit TStrColumns2(TStrGrid2* grid) : XstrGrid(grid) {}
    TStrColumn2& Add();
    int Count() const { return static_cast<int>(items_.size()); }
    // Raises "List index out of bounds (%d)" outside.
    TStrColumn2& GetStrColumn(int Index) const;
    void SetStrColumn(int Index, const TStrColumn2& Value);
    // The first definition whose DataField is the text, ignoring case; -1 when none.
    int IndexOf(const QString& value) const;
    TStrColumn2* GetItemByOrderindex(int AnIndex) const;
    // The view column whose caption is the title of the first definition of that field; -1 when none.
    int OrderIndexOf(const QString& value) const;
    void Clear() { items_.clear(); }

    TStrGrid2* XstrGrid;

private:
    std::vector<std::unique_ptr<TStrColumn2>> items_;
};

// Row ARow of a grid, cell by cell.
class TRowsManager {
public:
    TRowsManager(TStrGrid2& grid, int row) : grid_(grid), row_(row) {}
    QString Strings(int c) const;
    void SetStrings(int c, const QString& value);
    QString Objects(int c) const { return Strings(c); }
    // Writes into cell LastCol of the row and moves LastCol on.
    void Add(const QString& value);
    void Clear();
    // The last column whose cell is the text; -1 when none.
    int IndexOf(const QString& value) const;
    // The lines, from column 0, at most as many as the grid has columns.
    void SetText(const QString& text);
    QString Text() const { return {}; }

private:
    TStrGrid2& grid_;
    int row_;
};

// The texts of the checked records with the record index of each.
struct TCheckedValueList {
    std::unique_ptr<platform::TStringList> Items;
    std::vector<int> Objects;
};

class TStrGrid2 : public QWidget {
    Q_OBJECT
public:
    explicit TStrGrid2(QWidget* parent = nullptr);
    ~TStrGrid2() override;

    GridView& DataView() const { return *view_; }
    GridView& DetailDataView() const { return view_->Detail(); }
    TStrColumns2& StrColumns() { return columns_; }

    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int value) { fixedCols_ = std::clamp(value, 0, 1); }
    bool FixedColEnable = false;
    bool AutoBestFitAllColumns = true;
    bool Indicator = true;
    bool GonderEnable = false;
    bool SaveLayoutEnable = false;
    int DefaultRowHeight = 14;
    int DefaultColWidth = 60;
    int FixedColWidth = 16;
    int Row = 0;
    int Col = 0;
    int LeftCol = 0;
    int LastCol = 0;
    int SelectedRecord = -1;
    bool AutoBestAlreadyDone = false;
    // When set, the popup and the automatic widths are left to the grid's user.
    bool CustomDataType = false;
    QColor OddRowColor;
    QColor TitleColor;

    std::function<void()> OnDblClick, OnFilter, OnSelectionChanged, OnBeforeExport, OnVrnEditExit;
    std::function<void(QKeyEvent&)> OnKeyDown, OnKeyPress;
    std::function<void(int record, int column, QString& text)> OnGetDisplayText;
    std::function<std::optional<QColor>(int record, int column)> OnGetContentStyle;
    std::function<void(int record, int column)> CheckBoxChanged;

    int RowCount() const;
    void SetRowCount(int) {}
    int ColCount() const;
    void SetColCount(int Value);
    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString& Value);
    QString FilteredCells(int ACol, int ARow) const;
    void SetFilteredCells(int ACol, int ARow, const QString& Value);
    // Writes a text as a value of the data type: numbers without their thousands separators, dates as the
    // database writes them; a value that cannot be stored shows as the text.
    void SetTypedCell(int ACol, int ARow, core::TFieldType Type, const QString& Text);
    TStrColumn2& Cols(int i);
    std::unique_ptr<TRowsManager> Rows(int i) { return std::make_unique<TRowsManager>(*this, i); }
    int ColWidths(int Index) const;
    void SetColWidths(int Index, int Value);
    int RowHeights(int) const { return DefaultRowHeight; }
    void SetRowHeights(int, int) {}
    QObject* Objects(int, int) const { return nullptr; }
    void AddNewLine() {}

    void Loaded();
    void RefreshColumnsQJDValues();
    void InitGrid2();
    bool IsGridLoaded() const { return DataView().Model().columnCount() > 0; }
    void ClearAllLines();
    void AddNewCol(int col);
    void SelectAndFocusCell(int R, int C);
    void SetFixedColWidth(int TextWidth);
    void CheckAllValue(bool Value, int CheckBoxColItemIndex);
    void CheckRowValue(bool Value, int CheckBoxColItemIndex, int RecordIndex);
    // For every record whose check box is set, in record order, the text of the value column (as an SQL literal
    // with WithQuated), with the record index as its object. The caller owns the list.
    TCheckedValueList GetCheckedValueList(int ACheckBoxColIndex, bool WithQuated, int AValueColIndex) const;
    // Builds the view's rows now rather than at the next turn of the event loop.
    void Flush();

    void SendIt();
    // The file written, or empty when the export failed.
    QString ExportToFile(const QString& AfileName);
    QString LayoutKey() const;
    void SaveLayoutGrid();
    void LoadLayoutGrid();
    void DeleteLayoutGrid();
    void SetGrouping();
    void ApplyBestFitColumns(bool AfullData);
    bool ShowVrnEdit(int MouseX);
    void OnDefaultVrnEditExit();
    forms::TVrnEdit& VrnEdit() const { return *vrnEdit_; }
    // The field rights of the column at that position; the answer is always 1.
    int FieldRights(int Position, bool Enabled, bool Visible);
    // The text a cell shows: a message-marker text becomes its message.
    QString DisplayText(const QString& text) const;
    QMenu* PopupMenu() const { return popup_; }
    void ContextPopup(QMenu* formMenu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void MakeSureOfCell(int ACol, int ARow, const TStrColumn2* definition, int level);
    // The records of the main view: the grid's own table, or what a derived grid gave the view.
    GridSource& Records() const;
    GridSource& SourceOf(int level);
    void ScheduleRebuild();

private:
    void ApplyFixedColumn(int column);
    int RecordAtFiltered(int row) const;
    void BuildPopup();

    GridView* view_;
    TableSource table_;
    TableSource detailTable_;
    bool rebuildDue_ = false;
    TStrColumns2 columns_{this};
    int fixedCols_ = 1;
    forms::TVrnEdit* vrnEdit_;
    int editColumn_ = -1;
    QMenu* popup_ = nullptr;
    QAction* groupingItem_ = nullptr;
    std::map<std::pair<int, int>, QString> displayTexts_;
};

} // namespace grids
