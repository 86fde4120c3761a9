// TVorelkGrid: the browse grid over one page of a query's rows. It reads only as many records as it shows, from
// an open cursor, and pages with the keys, the wheel and a vertical bar of its own (0 first page, 500 between,
// 1000 last page). Linked to a source query it follows the source, marks the source's record, moves the source
// to a double-clicked row and positions it by an incremental search typed over a title cell.
#pragma once

#include "core/field_types.h"
#include "forms/string_grid.h"

#include <QPointer>
#include <QRect>
#include <QStringList>
#include <functional>
#include <memory>

class QScrollBar;

namespace core {
class IStackGlobal;
}
namespace data {
class TXQuery;
}
namespace automation {
class TVrnComQuery;
class IVrnCommonQueryEvents;
} // namespace automation

namespace grids {

enum TGridOperation { goLineUp, goLineDown, goPageUp, goPageDown, goTop, goBottom, goFindKeyFirst };
enum TUsageCase { ucLocalXQ, ucLocalCQ, ucSourceXQ, ucSourceCQ };

// The scroll positions of the page bar.
constexpr int GridScrollTop = 0;
constexpr int GridScrollMiddle = 500;
constexpr int GridScrollBottom = 1000;
// Key slots are kept for this many data rows.
constexpr int GridKeySlots = 101;
// Common message: the source did not find the record of an incremental search.
constexpr int GridSearchNotFound = 1429;

// The literal an incremental search compares a field of that type with.
enum class SearchLiteral { Text, Whole, Float, Date, None };
SearchLiteral SearchLiteralOf(core::TFieldType type);

// The incremental search: reads through Locate (set up with the source's connection) the key fields (names
// beginning with "*" left out) of the first record of the table whose field contains the text (a text field) or
// is at least the text's value, within the filter, and moves Source to it; message 1429 when Source does not
// find it. A text that does not convert to the field's kind ends the search quietly.
void LocateAndFind(automation::TVrnComQuery& locate, automation::TVrnComQuery& source, const QStringList& masterFields,
                   const QString& tableName, const QString& field, SearchLiteral kind, const QString& text,
                   const QString& filter);

class TVorelkGrid : public forms::TStrGrid {
    Q_OBJECT
public:
    explicit TVorelkGrid(QWidget* parent = nullptr);
    ~TVorelkGrid() override;

    bool Active() const { return FActive; }
    void SetActive(bool value);
    bool IntegratedWithQuery = true;
    bool WMSizeEnabled = true;
    bool AutoAlignToClient = true;
    bool ShowLastRecord = false;
    QString SQLFilter;
    std::function<void(int Row)> OnWriteData;
    std::function<void()> OnAfterScroll;

    QStringList SQL() const { return FSQL; }
    void SetSQL(const QStringList& lines);
    // The SQL lines themselves: a change made through them leaves the grid open and counts at its next open.
    QStringList& SQLLines() { return FSQL; }
    data::TXQuery* SourceQuery() const { return FSourceXQ; }
    void SetSourceQuery(data::TXQuery* query);
    std::shared_ptr<automation::TVrnComQuery> SourceCQuery() const { return FSourceCQ; }
    void SetSourceCQuery(std::shared_ptr<automation::TVrnComQuery> query);
    std::shared_ptr<automation::TVrnComQuery> LocalCQuery() const { return FLocalCQ; }
    void SetLocalCQuery(std::shared_ptr<automation::TVrnComQuery> query);
    data::TXQuery& GridQuery() const { return *FLocalXQ; }
    std::shared_ptr<automation::TVrnComQuery> GridCommonQuery() const { return FGenericQuery; }
    std::shared_ptr<automation::TVrnComQuery> SourceGenericQuery() const { return FSourceGenericQuery; }
    TUsageCase UsageCase() const { return FUsageCase; }
    bool MultiPage() const { return FMultiPage; }
    int CellCount() const { return FCellCount; }
    int ScrollPosition() const;
    // The ESC-separated key values of data row `row` (0 = first data row).
    QString KeySlot(int row) const;

    void SetQueryInternalAddr();
    void RetrieveData(TGridOperation GridOperation);
    // The source's navigation (its OnRetrieveData, or the sink's).
    void SourceRetrieveData(int FetchOperation, bool FindKeyState);
    // Marks the source's current record; the grid row found, or -1.
    int MarkSourceRecord();
    // Moves the source to the current row (what a double click does).
    void MoveSourceToRow();
    // Opens the search editor over the title of grid column `col`; false when the column has no field.
    bool StartIncrementalSearch(int col);
    // Runs the search with the editor's text and hides the editor.
    void RunIncrementalSearch();
    forms::TVrnEdit* SearchEdit() const { return FSearchEdit; }
    // Fits the rows to the height; an open grid is read again.
    void ResizeRows();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Sink;
    void Open();
    void Close();
    void WriteRow(int gridRow);
    void CopyRow(int fromRow, int toRow);
    void ForwardFill(TGridOperation operation, int& position);
    void BackwardFill(int& position);
    void CopyConnection(automation::TVrnComQuery& to) const;
    void KeySearch();
    bool SourceSet() const { return FSourceGenericQuery != nullptr; }
    bool RecordOnPage();
    QStringList SourceKeyFields() const;
    void ToggleMaximised();
    void ScrollBarAction(int action);

    std::unique_ptr<data::TXQuery> FLocalXQ;
    std::shared_ptr<automation::TVrnComQuery> FLocalCQ;
    data::TXQuery* FSourceXQ = nullptr;
    std::shared_ptr<automation::TVrnComQuery> FSourceCQ;
    std::shared_ptr<automation::TVrnComQuery> FGenericQuery;
    std::shared_ptr<automation::TVrnComQuery> FSourceGenericQuery;
    std::shared_ptr<Sink> FVrnCQEvent;
    TUsageCase FUsageCase = ucLocalXQ;
    QStringList FSQL;
    int FCellCount = 0;
    bool FAtTop = false;
    bool FMultiPage = true;
    QStringList FFieldValues;
    int FFixedColWidth = 16;
    bool FActive = false;
    bool FAlreadySet = false;
    bool FReSizing = false;
    bool FMaximised = false;
    QRect FSavedBounds;
    int FScrollPosition = GridScrollTop;
    QScrollBar* FPageBar = nullptr;
    forms::TVrnEdit* FSearchEdit = nullptr;
    int FSearchColumn = -1;
};

} // namespace grids
