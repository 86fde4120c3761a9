// GridView: the family's one table view over Qt's model/view: sorting (a column may bring its comparison),
// column filters, the group-by box with group rows, the find panel, text, check-box, button and button-edit
// columns, best fit, moving and hiding columns, fixed columns, summaries, cell colours, a detail level, its
// arrangement as a layout text, and exports to a workbook and to tab-separated text.
#pragma once

#include <QAbstractItemModel>
#include <QColor>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QAction;
class QTreeView;
class QHBoxLayout;

namespace grids {

enum class ColumnKind { Text, CheckBox, Button, ButtonEdit, Calculator };
enum class SummaryKind { None, Sum, Count, Min, Max, Average };

// One column of the view.
struct GridColumn {
    QString name;
    QString caption;
    ColumnKind kind = ColumnKind::Text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool editable = false;
    // A fixed column keeps its place in front and takes part in no sorting, filtering or moving.
    bool fixed = false;
    QColor color;
    // The decimals a calculator column rounds its result to.
    int decimals = 0;
    // False: the column is left out of the column chooser and a layout cannot show it (taken away by rights).
    bool customizable = true;
    SummaryKind summary = SummaryKind::None;
    // Compares two values of the column (negative, 0, positive); empty: the values' own order.
    std::function<int(const QVariant&, const QVariant&)> compare;
};

// The value of a calculator text: a number or an expression of numbers, + - * / and brackets, the decimal
// separator of the process's number format or a point; nothing when it is no expression or divides by zero.
std::optional<double> CalculateText(const QString& text);

// The records a view shows.
class GridSource {
public:
    virtual ~GridSource() = default;
    virtual int RecordCount() const = 0;
    virtual QVariant Value(int record, int column) const = 0;
    // False when the value could not be stored.
    virtual bool SetValue(int record, int column, const QVariant& value) = 0;
    virtual bool DeleteRecord(int record) = 0;
    virtual void AppendRecord() = 0;
};

// Records kept by the view itself, a vector of values each.
class TableSource : public GridSource {
public:
    int RecordCount() const override { return static_cast<int>(rows_.size()); }
    QVariant Value(int record, int column) const override;
    bool SetValue(int record, int column, const QVariant& value) override;
    bool DeleteRecord(int record) override;
    void AppendRecord() override { rows_.emplace_back(); }
    void Clear() { rows_.clear(); }

private:
    std::vector<std::vector<QVariant>> rows_;
};

// The model behind the tree: the records filtered, sorted and grouped.
class GridModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    std::vector<GridColumn>& Columns() { return columns_; }
    const std::vector<GridColumn>& Columns() const { return columns_; }
    void SetSource(GridSource* source);
    GridSource* Source() const { return source_; }

    // What shows for a value; empty: its text (check boxes by state, dates as dates).
    std::function<QString(int record, int column, const QVariant& value)> displayText;
    // The background of a cell; nothing: the column's colour.
    std::function<std::optional<QColor>(int record, int column)> cellColor;

    void SetSort(int column, Qt::SortOrder order);
    int SortColumn() const { return sortColumn_; }
    Qt::SortOrder SortOrder() const { return sortOrder_; }
    void SetGrouping(const std::vector<int>& columns);
    const std::vector<int>& Grouping() const { return grouping_; }
    void SetColumnFilter(int column, const QString& text);
    const std::map<int, QString>& ColumnFilters() const { return filters_; }
    void SetFindText(const QString& text);
    const QString& FindText() const { return findText_; }
    // Builds the rows again after the records or the columns changed.
    void Rebuild();

    // The record of a row, -1 for a group row.
    int RecordOf(const QModelIndex& index) const;
    bool IsGroupRow(const QModelIndex& index) const;
    // The records in the order shown, groups expanded; FilteredRecords only those passing the filters.
    std::vector<int> FilteredRecords() const;
    QModelIndex IndexOfRecord(int record, int column) const;
    QString CellText(int record, int column) const;
    QString GroupText(const QModelIndex& index) const;
    QString SummaryText(int column) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void ValueCommitted(int record, int column);
    // The sort column or its order changed.
    void SortChanged();
    // A column filter or the find text changed.
    void FiltersChanged();

private:
    struct Group {
        int parent = -1;
        int row = 0;
        int level = 0;
        int column = 0;
        QVariant key;
        std::vector<int> groups;
        std::vector<int> records;
        int count = 0;
    };
    bool Passes(int record) const;
    void SortRecords(std::vector<int>& records) const;
    int Compare(int column, const QVariant& a, const QVariant& b) const;
    void Collect(const Group& group, std::vector<int>& into) const;
    const Group* GroupOf(quintptr id) const;

    GridSource* source_ = nullptr;
    std::vector<GridColumn> columns_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    std::vector<int> grouping_;
    std::map<int, QString> filters_;
    QString findText_;
    Group root_;
    std::vector<Group> groups_;
    std::vector<int> rowOfRecord_; // the row of each record inside its group, -1 when filtered out
    std::vector<int> groupOfRecord_;
};

class GridView : public QWidget {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;

    GridModel& Model() { return *model_; }
    QTreeView& Tree() { return *tree_; }
    // Makes the view show the model's columns and rows again.
    void Refresh();

    // Columns by model position: their visual order, width and visibility.
    void MoveColumn(int column, int visualPosition);
    int VisualPosition(int column) const;
    void SetColumnHidden(int column, bool hidden);
    bool ColumnHidden(int column) const;
    void SetColumnWidth(int column, int width);
    int ColumnWidth(int column) const;
    void BestFit();
    // The focused record and column (-1 when none); focusing keeps the current column.
    int FocusedRecord() const;
    int FocusedColumn() const;
    void FocusCell(int record, int column);
    std::vector<int> SelectedRecords() const;
    // The focused cell's value as text on the clipboard (Null gives an empty text); nothing without a focused cell.
    void CopyFocusedCell() const;
    // The rows as they stand on the screen, group rows among them, the collapsed ones' children left out.
    std::vector<QModelIndex> ViewRows() const;

    void SetGroupByBoxVisible(bool visible);
    bool GroupByBoxVisible() const;
    void SetFindPanel(bool visible, const QString& hint, bool withButtons);
    void ExpandAll();
    void CollapseAll();
    void SetMultiSelect(bool on);
    void SetIndicator(bool on);
    QLineEdit& FindEdit() { return *findEdit_; }

    // The arrangement as a layout text; Restore applies one, and an empty text is no layout. A layout names its
    // view, and applies only to a view with its number of columns.
    QString SaveLayout(const QString& viewName) const;
    bool RestoreLayout(const QString& text, const QString& viewName);
    static int LayoutColumnCount(const QString& text);

    // Every record that passes the filters, groups expanded, in the order shown; raise on a write error.
    void ExportXlsx(const QString& path) const;
    void ExportText(const QString& path) const;

    // A second level of records under the view, shown when it has columns.
    GridView& Detail();
    bool HasDetail() const { return detail_ != nullptr; }

signals:
    void RecordDoubleClicked(int record, int column);
    void ButtonClicked(int record, int column);
    void ContextMenuWanted(const QPoint& globalPosition);
    void FocusChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HeaderMenu(const QPoint& position);
    // A header dragged into the group-by box groups by its column; true when the release was taken.
    bool HeaderMouse(QMouseEvent* event);
    void GroupBy(int column, bool on);
    void UpdateGroupBox();
    void UpdateSummaries();
    void SpanGroupRows(const QModelIndex& parent);
    // The rows to export: the group texts and the records' texts, in the order shown.
    std::vector<std::pair<int, QStringList>> ExportRows(std::vector<int>& columns) const;

    GridModel* model_;
    QTreeView* tree_;
    QWidget* groupBox_;
    QHBoxLayout* groupLayout_;
    QWidget* findPanel_;
    QLineEdit* findEdit_;
    QLabel* summaries_;
    GridView* detail_ = nullptr;
    int pressedSection_ = -1;
    QPoint pressPosition_;
    bool groupDrop_ = false;
};

// Puts a family item on a popup menu: an item of the same caption goes first, and when the menu already has
// items a separator stands before the new one.
void AddFamilyMenuItem(QMenu& menu, QAction* item);

// Hands an exported file to the host on the web-style desktop, else opens it in the desktop's program for it;
// a failure shows common message 1482.
void OpenExportedFile(const QString& path);

} // namespace grids
