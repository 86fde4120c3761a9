// TVorelkCxGridBase: the family's grid over the one grid view: a fixed table view, the family popup menu (send to
// a workbook, grouping, saving and resetting the layout), Ctrl+C of the focused cell, cells by column and row,
// check-box columns that commit at once, number columns with the user's decimals, and the per-user layout.
#pragma once

#include "core/number_kinds.h"
#include "grids/grid_view.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QMenu;

namespace grids {

class TVorelkCxGridBase;

enum class TVorelk_GridColumType {
    CtypeNone,
    CtypeString,
    CtypeInt,
    CtypeDouble,
    CtypeDate,
    CtypeBoolean,
    CtypeImage,
    CtypeDropDown,
    CtypeButtonEdit,
    CtypeButton
};

// The popup items' tags.
enum FamilyItemTag { TagExcel = 1001, TagGrouping = 1002, TagSaveLayout = 1003, TagDeleteLayout = 1004 };

struct TVorelkCxColumnOptions {
    QString DataFieldName;
    QString DataPropName;
    core::TQJDType QJDType = core::TQJDType::ndstNone;
    core::TQJDOndalikTipi QJDOndalikTipi = core::TQJDOndalikTipi::notTamGoster;
    bool EnableEditing = false;
    QPointer<QWidget> Control;
    TVorelk_GridColumType GridColumnType = TVorelk_GridColumType::CtypeNone;
    std::array<QString, 2> BoolToStr{QStringLiteral("H"), QStringLiteral("E")};
    core::TQJDVal QJDVal{};

    // Copies the field and property names, the column type and the decimal kind; the rest stays.
    void Assign(const TVorelkCxColumnOptions& Source);
};

class TVorelkCxGridColumn {
public:
    using TOnSetControlValues = std::function<void(QObject* Sender, QWidget* Acontrol, const QVariant& Avalue)>;

    QString Name;
    QString Caption;
    int Width = 60;
    bool Visible = true;
    TVorelkCxColumnOptions VorelkOptions;
    TOnSetControlValues OnSetControlValues;
    // The column's own comparison for sorting; empty: the values' order.
    std::function<int(const QVariant&, const QVariant&)> Compare;
};

class TVorelkCxGridTableView {
public:
    explicit TVorelkCxGridTableView(TVorelkCxGridBase& owner);
    virtual ~TVorelkCxGridTableView() = default;

    TVorelkCxGridBase& OwnerGrid() const { return owner_; }
    GridView& View() const;

    virtual void ApplyChanges() {}
    virtual void ClearItems();

    TVorelkCxGridColumn& CreateColumn();
    TVorelkCxGridColumn& GetColumn(int Index) const;
    void SetColumn(int Index, const TVorelkCxGridColumn& Value);
    void DeleteColumn(int Index);
    int ColumnCount() const { return static_cast<int>(columns_.size()); }

    // Sets the Boolean AValue into the column of every record, then ApplyChanges.
    void CheckAll(int Acolumn, bool AValue, bool DoBeginUpdate);
    // Makes the view's columns from the definitions: decimals, editing and the kind of each column.
    void ApplyVorelkOptions();
    // A number's text with the column's decimals, when it has a decimal kind.
    QString NumberText(int column, const QVariant& value) const;

private:
    TVorelkCxGridBase& owner_;
    std::vector<std::unique_ptr<TVorelkCxGridColumn>> columns_;
};

class TVorelkCxGridBase : public QWidget {
    Q_OBJECT
public:
    explicit TVorelkCxGridBase(QWidget* parent = nullptr);
    ~TVorelkCxGridBase() override;

    TVorelkCxGridTableView& View() const { return *view_; }
    // Puts another kind of view (a bound one) in place of the plain table view.
    void SetView(std::unique_ptr<TVorelkCxGridTableView> view);
    GridView& Grid() const { return *grid_; }
    GridSource& DataController() const { return *source_; }
    // The records the view shows; a bound view puts its own source in place of the grid's table.
    void SetDataController(GridSource* source);

    void BeginUpdate();
    void EndUpdate();
    virtual void ApplyBestFit();
    void ClearItems() { view_->ClearItems(); }

    // View row ARow (group rows count): 0 for a group row, else the record's value.
    QVariant GetCells(int ACol, int ARow) const;
    QVariant GetCellValue(int ACol, int ARow) const { return GetCells(ACol, ARow); }
    // Record ARow: records are appended until there is one.
    void SetCells(int ACol, int ARow, const QVariant& Value);
    // The record of view row ARow.
    void SetCellValue(int ACol, int ARow, const QVariant& Value);
    int RowCount() const;
    void SetRowCount(int Value);
    void DeleteRow(int ARowindex);

    virtual void CopyFocusedCellToClipboard();
    virtual void GridDblClick() {}
    virtual void FillControlsFromSelection() {}

    // After the columns are made: their options, the saved layout, the popup items.
    void Loaded();
    QMenu* PopupMenu() const { return popup_; }
    // A popup menu of the form; the family items are added to it.
    void SetPopupMenu(QMenu* menu);
    QString LayoutKey() const;
    void SaveLayout();
    bool LoadLayout();
    void DeleteLayout();
    // Writes every record, groups expanded, into a new workbook in the temporary folder and opens it.
    QString ExportToExcel();
    // The item that toggles the group-by box (message -5421).
    QAction* GroupingItem() const { return groupingItem_; }

protected:
    void AddPopupItems();
    void ItemClicked(int tag);

private:
    std::unique_ptr<TVorelkCxGridTableView> view_;
    GridView* grid_;
    TableSource table_;
    GridSource* source_;
    int updating_ = 0;
    QMenu* popup_ = nullptr;
    QAction* groupingItem_ = nullptr;
};

} // namespace grids
