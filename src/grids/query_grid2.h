// TVorelkGrid2: the string grid over the grid view that shows the rows of an SQL text, read through an ADO query
// on the connection of the form's query. The view sorts, filters and groups on its own; the grid reads all rows
// or a growing part, hands sorting back to its query, shows a detail level, ties its rows to the form's query in
// both directions by the key columns, calls OnWriteData for the rows that come into sight, gives short results
// their designed widths and searches incrementally from a title cell.
#pragma once

#include "grids/query_grid.h"
#include "grids/splash_form.h"
#include "grids/string_grid2.h"

#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace data {
class TXQuery;
class TVorelkADOQuery;
} // namespace data
namespace platform::db {
struct ResultSet;
}

namespace grids {

// Reads before a best fit of the designed widths; results of at least this many records keep theirs.
constexpr int DesignedWidthLimit = 1000;
// The message that asks the grid for its best fit.
constexpr int ApplyBestFitMessage = 3040;

// The records of a result read whole: each view column shows one result column (or none), values written into
// the grid are kept over the result, deleted records leave the order, and a detail level shows only the
// records that a filter lets through.
class AdoRecords : public GridSource {
public:
    // Shows the result's rows, every one of them; the result stays its query's.
    void Reset(const platform::db::ResultSet* result);
    // Shows only these rows of the result, in this order.
    void Restrict(std::vector<int> rows);
    void BindColumn(int column, int field);
    int FieldOf(int column) const;
    // The result column of that name, ignoring case; -1 when none.
    int FieldIndex(const QString& name) const;
    // The value a result row has in a result column, or Null.
    QVariant ResultValue(int row, int field) const;
    int ResultRows() const;
    // The result row a record shows; -1 for an appended record.
    int RowOf(int record) const;
    bool IsNull(int record, int column) const;

    int RecordCount() const override { return static_cast<int>(rows_.size()); }
    QVariant Value(int record, int column) const override;
    bool SetValue(int record, int column, const QVariant& value) override;
    bool DeleteRecord(int record) override;
    void AppendRecord() override;

private:
    const platform::db::ResultSet* result_ = nullptr;
    // Result rows in record order; appended records have negative numbers.
    std::vector<int> rows_;
    std::vector<int> fields_;
    std::map<std::pair<int, int>, QVariant> written_;
    int appended_ = 0;
};

class TVorelkGrid2 : public TStrGrid2 {
    Q_OBJECT
public:
    explicit TVorelkGrid2(QWidget* parent = nullptr);
    ~TVorelkGrid2() override;

    bool Active() const { return FActive; }
    void SetActive(bool value);
    bool IntegratedWithQuery = true;
    bool WMSizeEnabled = true;
    bool ShowLastRecord = false;
    bool UseDataKeyField = true;
    QString SQLFilter;
    QString MD_DetailSQL;
    QString MD_DetailKeyFieldNames;
    QString MD_MasterKeyFieldNames;
    std::function<void(int RecordIndex)> OnWriteData;
    std::function<void()> OnAfterScroll, OnFilterChanged, OnSortingChanged, OnFocusRowChanged;

    QStringList SQL() const { return FSQL; }
    void SetSQL(const QStringList& lines);
    // The SQL lines themselves: a change made through them leaves the grid open and counts at its next open.
    QStringList& SQLLines() { return FSQL; }
    data::TXQuery* SourceQuery() const { return FFormQuery; }
    void SetSourceQuery(data::TXQuery* query);
    std::shared_ptr<automation::TVrnComQuery> SourceCQuery() const { return FSourceCQ; }
    void SetSourceCQuery(std::shared_ptr<automation::TVrnComQuery> query);
    std::shared_ptr<automation::TVrnComQuery> LocalCQuery() const { return FLocalCQ; }
    void SetLocalCQuery(std::shared_ptr<automation::TVrnComQuery> query);
    data::TXQuery& GridQuery() const { return *FLocalXQ; }
    std::shared_ptr<automation::TVrnComQuery> GridCommonQuery() const { return FGridDataSource; }
    std::shared_ptr<automation::TVrnComQuery> GridDataSource() const { return FGridDataSource; }
    std::shared_ptr<automation::TVrnComQuery> DetailsDataSource() const { return FFormDataSource; }
    TUsageCase UsageCase() const { return FUsageCase; }
    // The ADO query the main view reads; null before the first read.
    const data::TVorelkADOQuery* AdoQuery() const { return FAdoQuery.get(); }
    AdoRecords& MainRecords() { return FRecords; }

    bool FetchAll() const { return FFetchAll; }
    void SetFetchAll(bool value);
    int PageSize = 50;
    int TopRecordIndex() const { return FTopRecordIndex; }
    bool PartialDataLoading() const { return FRetrieveDataCount > 0; }
    void SetPartialDataLoading(bool value);
    // Rows to read: 0 reads all; a caller starts a partial read with a count above 0.
    int RetrieveDataCount() const { return FRetrieveDataCount; }
    void SetRetrieveDataCount(int value) { FRetrieveDataCount = std::max(0, value); }
    // The key fields the records are known by, ";"-separated.
    QString KeyFieldNames() const { return FKeyFieldNames; }
    // For each key field of the form's query, the view column that shows it.
    QStringList PkFieldIndexs() const { return FPkFieldIndexs; }
    bool BestFitDone() const { return AutoBestAlreadyDone; }

    // After the grid is set up: the query interfaces, the packet size, the columns; without a form query the
    // grid does not follow one.
    void Loaded();
    void SetQueryInternalAddr();
    void Refresh();
    void RetrieveData(int FetchRecCount);
    int ColumnIndexByFieldName(const QString& fieldName) const;
    int ColumnIndexByCaption(const QString& caption) const;
    int StrColIndexByVisibleColIndex(int visibleColIndex);
    QString SortedFieldName() const;
    QString SortedOrder() const;
    // Writes a cell as a number when its column has a decimal setting, as text otherwise.
    void SetCells(int ACol, int ARow, const QString& Value);
    void ApplyBestFitColumns(bool AfullData);
    // What message 3040 does: with 1 the view's best fit once, with 0 the designed widths while none is done.
    void WMApplyBestFit(int WParam);

    // The form query's changes: key values as lines in key order, new values as "NAME:value" lines, the kind.
    void DataChanged(const QString& values, const QString& newValues, int kind);
    // The form query's navigation.
    void NavigateData(int operation);
    // The form query was opened.
    void SourceActivated();
    // Moves the form query to the selected record (a double click or the space key).
    void GridToFormQuery();
    // The record whose key columns hold the key lines, over the view's rows (focusing) or all filtered records.
    int FindRecordOfKeys(const QString& values, bool inView) const;
    // Calls OnWriteData for the records in sight not passed yet.
    void WriteRowsInSight();
    // A filter of the view changed: the processed records are forgotten.
    void FilterChanged();
    void StartIncrementalSearch(int MouseX);
    void RunIncrementalSearch();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Sink;
    void EnableSendItem(bool on);
    void Open();
    void Close();
    void BuildColumns();
    void BindColumnsToFields();
    void ComputeKeyIndexes();
    void CopyConnection(automation::TVrnComQuery& to) const;
    void HookFormQuery(data::TXQuery& query);
    void UnhookFormQuery(data::TXQuery& query);
    void FocusedRecordChanged();
    void TopRecordChanged();
    void ShowDetailOf(int record);
    void SelectRecord(int record, bool moveFormQuery);
    QStringList FormKeyFields() const;

    std::unique_ptr<data::TXQuery> FLocalXQ;
    data::TXQuery* FFormQuery = nullptr;
    std::unique_ptr<data::TXQuery> FTestQuery;
    std::shared_ptr<automation::TVrnComQuery> FGridDataSource, FFormDataSource, FSourceCQ, FLocalCQ;
    std::shared_ptr<Sink> FVrnCQEvent;
    TUsageCase FUsageCase = ucLocalXQ;
    QStringList FSQL;
    std::unique_ptr<data::TVorelkADOQuery> FAdoQuery, FDetailAdoQuery;
    AdoRecords FRecords, FDetailRecords;
    bool FActive = false;
    bool FReSizing = false;
    bool FFetchAll = false;
    int FRetrieveDataCount = 0;
    bool FPartialRead = false;
    int FTopRecordIndex = 0;
    QStringList FPkFieldIndexs;
    std::set<int> FProcessedOnWritedataRowList;
    bool FGridRowSelected = false;
    bool FFromFindkey = false;
    bool FGridBindingAlreadyDone = false;
    QString FLastExecutedSQL;
    QString FKeyFieldNames;
    std::vector<std::pair<QString, int>> FCaptions;
    int FSearchColumn = -1;
    // The window of a long read; none is shown here.
    QPointer<TFormSplash> FSplash;
};

} // namespace grids
