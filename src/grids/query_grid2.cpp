/*
 * Shows a query's result held in memory, as a grid with an optional detail view, and keeps it in
 * step with a form's query. An open runs the SQL, points the record layer at the result, binds
 * view columns to result fields and then works out which columns hold the form query's keys; each
 * step relies on the one before. A view record leads to a result row and a view column to a result
 * field, and values written later lie over the result. Hooks on the form query bring its changes
 * and navigation to the grid, while a double click or Space sends the focused row's keys back. Two
 * flags, FGridRowSelected and FFromFindkey, keep one direction from setting off the other.
 */
#include "grids/query_grid2.h"

#include "automation/query_object.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/profiler.h"
#include "core/session_binding.h"
#include "data/automation_string_list.h"
#include "data/providers.h"
#include "data/query.h"
#include "data/session_link.h"
#include "forms/vrn_edit.h"
#include "platform/date_text.h"
#include "platform/format_settings.h"
#include "platform/number_text.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTreeView>

namespace grids {

namespace {

// The height of a row when the rows in sight are counted.
constexpr int SightRowHeight = 16;
// What a filled page reads, and what FetchAll reads.
constexpr int PagePacket = 100;
constexpr int AllPacket = 1000000;

// Null becomes an invalid QVariant, which the Null tests below rely on. Whole numbers come out as
// LongLong and decimals as Double, so the helpers that look at a cell's type have few kinds to
// tell apart.
QVariant ValueOf(const platform::Variant& value)
{
    switch (value.Type()) {
    case platform::VariantType::Null: return {};
    case platform::VariantType::Bool: return value.ToBool();
    case platform::VariantType::Int: return static_cast<qlonglong>(value.ToInt());
    case platform::VariantType::Double:
    case platform::VariantType::Decimal: return value.ToDouble();
    case platform::VariantType::Date: return value.ToDate().ToQDateTime();
    default: return value.ToString();
    }
}

// A field name without its table prefix.
QString PlainField(const QString& name)
{
    // The cut is at the first dot: "ORD.ID" gives "ID", while "A.ORD.ID" gives "ORD.ID".
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name.trimmed() : name.mid(dot + 1).trimmed();
}

bool IsDateValue(const QVariant& value)
{
    return value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate;
}

// Bool counts as a number, so a true cell is compared as 1 and matches the key text "1".
bool IsNumberValue(const QVariant& value)
{
    return value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int ||
           value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Bool;
}

// A number text in the process's format or with a point.
std::optional<double> NumberOf(const QString& text)
{
    // The process's format is tried first and wins where a text could be read both ways; the
    // reading with a point serves only texts that format refuses.
    if (const auto number = platform::TryStrToFloat(text.trimmed(), platform::FormatSettings()))
        return number;
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

// Whether a cell holds the value of a key text. A Null cell stands only for an empty key, so that a record
// without a key is never taken for another one.
bool KeyMatches(const QVariant& cell, const QString& key)
{
    if (cell.isNull() || !cell.isValid())
        return key.isEmpty();
    if (IsNumberValue(cell)) {
        // Numbers are compared by value and not by their text, so the key "7.0" matches a cell
        // holding 7. A key that is no number matches no number cell.
        const auto number = NumberOf(key);
        return number && *number == cell.toDouble();
    }
    if (IsDateValue(cell)) {
        // A key that reads as a date in the process's format is decided by that reading alone.
        // Only a key the format refuses is compared with the cell's text in year-first form.
        const auto date = platform::TryStrToDateTime(key, platform::FormatSettings());
        if (date)
            return date->ToQDateTime() == cell.toDateTime();
        return cell.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) == key.trimmed();
    }
    return cell.toString() == key;
}

// A new value's text as a value like the cell's: a number or a date when it reads as one, else the text.
QVariant LikeCell(const QVariant& cell, const QString& text)
{
    // The cell's present type decides the new one: for a LongLong cell the text "3.7" becomes 3,
    // for a Double cell it stays 3.7. A text that does not read as a number falls through and is
    // stored as text.
    if (IsNumberValue(cell)) {
        if (const auto number = NumberOf(text))
            return cell.typeId() == QMetaType::Double ? QVariant(*number) : QVariant(static_cast<qlonglong>(*number));
    }
    if (IsDateValue(cell))
        if (const auto date = platform::TryStrToDateTime(text, platform::FormatSettings()))
            return date->ToQDateTime();
    return text;
}

// Maps the result's column type to a field type so that SearchLiteralOf remains the one place that
// chooses the literal. A type not listed gives None.
SearchLiteral SearchLiteralOfColumn(platform::db::ColumnType type)
{
    using platform::db::ColumnType;
    switch (type) {
    case ColumnType::Char:
    case ColumnType::VarChar:
    case ColumnType::Text: return SearchLiteralOf(core::TFieldType::ftString);
    case ColumnType::SmallInt:
    case ColumnType::Integer: return SearchLiteralOf(core::TFieldType::ftInteger);
    case ColumnType::Float:
    case ColumnType::Decimal: return SearchLiteralOf(core::TFieldType::ftFloat);
    case ColumnType::DateTime: return SearchLiteralOf(core::TFieldType::ftDateTime);
    default: return SearchLiteral::None;
    }
}

} // namespace

// --- The records ---------------------------------------------------------------------------------------

void AdoRecords::Reset(const platform::db::ResultSet* result)
{
    // The result is only pointed at, not owned, so it must outlive its use here or be replaced by
    // another Reset. Values written over the old result and appended records are dropped, and
    // record n stands for row n again. The column bindings in fields_ stay, so a result with other
    // fields needs new BindColumn calls.
    result_ = result;
    written_.clear();
    appended_ = 0;
    rows_.clear();
    const int count = ResultRows();
    rows_.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row)
        rows_.push_back(row);
}

// Makes the given result rows the only records, in the given order: after {4, 5}, record 0 reads
// row 4. Written values are keyed by row and so survive the change.
void AdoRecords::Restrict(std::vector<int> rows)
{
    rows_ = std::move(rows);
}

void AdoRecords::BindColumn(int column, int field)
{
    if (column < 0)
        return;
    // The map grows up to the column, with -1 for the gap: binding column 3 in an empty map leaves
    // columns 0 to 2 without a field.
    if (static_cast<std::size_t>(column) >= fields_.size())
        fields_.resize(static_cast<std::size_t>(column) + 1, -1);
    fields_[static_cast<std::size_t>(column)] = field;
}

int AdoRecords::FieldOf(int column) const
{
    return column >= 0 && static_cast<std::size_t>(column) < fields_.size() ? fields_[static_cast<std::size_t>(column)]
                                                                            : -1;
}

// Compares without regard to case and takes the first match when the result holds a name twice.
// The name must come without its table prefix if the result's names have none.
int AdoRecords::FieldIndex(const QString& name) const
{
    if (!result_)
        return -1;
    for (std::size_t i = 0; i < result_->columns.size(); ++i)
        if (result_->columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// Turns a position among the records into a result row. Appended records have negative rows, so a
// negative answer means that there is no result row to read, not always that the record is out of
// range.
int AdoRecords::RowOf(int record) const
{
    return record >= 0 && record < RecordCount() ? rows_[static_cast<std::size_t>(record)] : -1;
}

int AdoRecords::ResultRows() const
{
    return result_ ? static_cast<int>(result_->rows.size()) : 0;
}

QVariant AdoRecords::ResultValue(int row, int field) const
{
    // A negative row, as appended records have, and field -1, as unbound columns have, both end
    // here as an invalid value. Callers can therefore pass on what RowOf and FieldIndex return
    // without a test of their own.
    if (!result_ || row < 0 || row >= ResultRows() || field < 0)
        return {};
    const auto& values = result_->rows[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(field) < values.size() ? ValueOf(values[static_cast<std::size_t>(field)])
                                                           : QVariant();
}

// A written value goes before the result's own. It is looked up by grid column, not by field, so a
// column bound to no field can still hold values.
QVariant AdoRecords::Value(int record, int column) const
{
    if (record < 0 || record >= RecordCount() || column < 0)
        return {};
    const int row = rows_[static_cast<std::size_t>(record)];
    const auto written = written_.find({row, column});
    if (written != written_.end())
        return written->second;
    return ResultValue(row, FieldOf(column));
}

bool AdoRecords::IsNull(int record, int column) const
{
    const QVariant value = Value(record, column);
    return value.isNull() || !value.isValid();
}

bool AdoRecords::SetValue(int record, int column, const QVariant& value)
{
    if (record < 0 || record >= RecordCount() || column < 0)
        return false;
    // The key is the result row and not the record number. When record 0 is deleted, record 4
    // becomes record 3 but keeps its row, and its written values stay with it.
    written_[{rows_[static_cast<std::size_t>(record)], column}] = value;
    return true;
}

// Takes the record out of the list only; the result keeps its row. The records behind it move up
// by one, so record numbers noted before the call no longer fit.
bool AdoRecords::DeleteRecord(int record)
{
    if (record < 0 || record >= RecordCount())
        return false;
    rows_.erase(rows_.begin() + record);
    return true;
}

void AdoRecords::AppendRecord()
{
    // Appended records get the rows -1, -2 and so on, which never meet a result row. The counter
    // does not go back on a delete, so a new record cannot pick up the written values of a deleted
    // one.
    rows_.push_back(-(++appended_));
}

// --- The event sink --------------------------------------------------------------------------------------

// What an outer source gets: the navigation reads nothing here; the grid follows changes through the query.
class TVorelkGrid2::Sink : public automation::IVrnCommonQueryEvents {
public:
    void OnRetrieveData(int, bool) override {}
    void OnDataChanged() override {}
};

// --- The grid --------------------------------------------------------------------------------------------

TVorelkGrid2::TVorelkGrid2(QWidget* parent)
    : TStrGrid2(parent), FLocalXQ(std::make_unique<data::TXQuery>()), FVrnCQEvent(std::make_shared<Sink>())
{
    // The grid's address makes the query's name differ from those of other grids alive at the same
    // time.
    FLocalXQ->Name = QStringLiteral("IntGridQ_") + QString::number(reinterpret_cast<quintptr>(this));
    GonderEnable = true;
    SaveLayoutEnable = true;
    resize(style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 328, height());
    DataView().Model().SetSource(&FRecords);
    auto& tree = DataView().Tree();
    // The new order goes to the grid query before OnSortingChanged runs, so a handler comes after
    // it.
    connect(&DataView().Model(), &GridModel::SortChanged, this, [this] {
        GridQuery().SetOrderFields(SortedFieldName(), SortedOrder());
        if (OnSortingChanged)
            OnSortingChanged();
    });
    // The connection belongs to the selection model the tree has at this moment. Giving the tree
    // another model later would bring a new selection model, and this connection would not move
    // over to it.
    connect(tree.selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { FocusedRecordChanged(); });
    connect(tree.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { TopRecordChanged(); });
    connect(&DataView(), &GridView::RecordDoubleClicked, this, [this] { GridToFormQuery(); });
    connect(&DataView().Model(), &GridModel::FiltersChanged, this, [this] { FilterChanged(); });
    OnVrnEditExit = [this] { RunIncrementalSearch(); };
    // Mouse presses on a header arrive at its viewport, so the filter has to sit there for
    // eventFilter to see them.
    tree.header()->viewport()->installEventFilter(this);
}

TVorelkGrid2::~TVorelkGrid2()
{
    // The form query's handlers hold only a guarded pointer to the grid, so the query is left alone: it may be
    // gone already.
    if (FSourceCQ) {
        UnhookFormQuery(FSourceCQ->Query());
        // The sink is taken away only while it is still this grid's own; another owner may have
        // set a sink of its own since.
        if (FSourceCQ->CQEvents() == FVrnCQEvent)
            FSourceCQ->SetCQEvents(nullptr);
    }
    // The models hold a pointer to records that are members of this grid, so they must let go of
    // it before the members are destroyed.
    DataView().Model().SetSource(nullptr);
    if (DataView().HasDetail())
        DetailDataView().Model().SetSource(nullptr);
}

// Equal lines leave an open grid as it is. Other lines close it first, and the new text is read at
// the next open.
void TVorelkGrid2::SetSQL(const QStringList& lines)
{
    if (lines == FSQL)
        return;
    SetActive(false);
    FSQL = lines;
}

void TVorelkGrid2::HookFormQuery(data::TXQuery& query)
{
    // The handlers can be called after the grid is gone, because the query may live longer. They
    // test the QPointer and do nothing then.
    const QPointer<TVorelkGrid2> grid(this);
    query.OnDataChanged = [grid](const QString& values, const QString& newValues, int kind) {
        if (grid)
            grid->DataChanged(values, newValues, kind);
    };
    query.OnActivated = [grid] {
        if (grid)
            grid->SourceActivated();
    };
    query.OnNavigateData2 = [grid](data::TFetchOperation operation) {
        if (grid)
            grid->NavigateData(static_cast<int>(operation));
    };
    query.OnRetrieveData = [](data::TFetchOperation, bool) {};
    query.FromGrid = true;
    query.FromGridCx = true;
}

void TVorelkGrid2::UnhookFormQuery(data::TXQuery& query)
{
    query.OnDataChanged = nullptr;
    query.OnActivated = nullptr;
    query.OnNavigateData2 = nullptr;
    query.OnRetrieveData = nullptr;
}

// Closes the grid before the sources change, because the data sources are built anew at the end.
// Setting the same query again skips the unhooking and simply hooks it once more; null returns the
// grid to its local query.
void TVorelkGrid2::SetSourceQuery(data::TXQuery* query)
{
    if (FActive)
        SetActive(false);
    if (FFormQuery && FFormQuery != query)
        UnhookFormQuery(*FFormQuery);
    FFormQuery = query;
    if (query) {
        HookFormQuery(*query);
        FUsageCase = ucSourceXQ;
    } else {
        FUsageCase = ucLocalXQ;
    }
    SetQueryInternalAddr();
}

void TVorelkGrid2::SetSourceCQuery(std::shared_ptr<automation::TVrnComQuery> query)
{
    if (FActive)
        SetActive(false);
    if (FSourceCQ) {
        UnhookFormQuery(FSourceCQ->Query());
        if (FSourceCQ->CQEvents() == FVrnCQEvent)
            FSourceCQ->SetCQEvents(nullptr);
    }
    FSourceCQ = std::move(query);
    if (FSourceCQ) {
        FSourceCQ->SetCQEvents(FVrnCQEvent);
        HookFormQuery(FSourceCQ->Query());
        FUsageCase = ucSourceCQ;
    } else {
        // Without a common query the grid falls back to a form query set earlier, if there is one,
        // and to its local query otherwise.
        FUsageCase = FFormQuery ? ucSourceXQ : ucLocalXQ;
    }
    SetQueryInternalAddr();
}

void TVorelkGrid2::SetLocalCQuery(std::shared_ptr<automation::TVrnComQuery> query)
{
    if (FActive)
        SetActive(false);
    FLocalCQ = std::move(query);
    FUsageCase = FLocalCQ ? ucLocalCQ : ucLocalXQ;
    SetQueryInternalAddr();
}

// Builds the pair the other methods work with: FGridDataSource, which carries the grid's own SQL,
// and FFormDataSource, the form's side, which is null when the grid stands alone. FUsageCase must
// be set before the call, since it alone picks the branch.
void TVorelkGrid2::SetQueryInternalAddr()
{
    const auto stack = core::GetCurrentBasisStackGlobal();
    switch (FUsageCase) {
    case ucLocalCQ:
        FGridDataSource = FLocalCQ;
        FFormDataSource.reset();
        break;
    case ucLocalXQ:
    case ucSourceXQ:
        // The false goes with a query owned elsewhere, here by FLocalXQ. RunIncrementalSearch
        // passes true with a query it has just created for the wrapper.
        FGridDataSource = std::make_shared<automation::TVrnComQuery>(FLocalXQ.get(), false, stack);
        FFormDataSource = FFormQuery ? std::make_shared<automation::TVrnComQuery>(FFormQuery, false, stack) : nullptr;
        if (FFormDataSource) {
            FFormDataSource->SetCQEvents(FVrnCQEvent);
            // The sink's navigation hook would replace the grid's own.
            FFormQuery->OnRetrieveData = [](data::TFetchOperation, bool) {};
        }
        break;
    case ucSourceCQ:
        // The grid works on a clone, so that putting its own SQL in does not change the text of
        // the source the form uses.
        FGridDataSource = FSourceCQ->Clone();
        FFormDataSource = FSourceCQ;
        break;
    }
    // The data source may be a new object, so the packet size has to be given to it again each
    // time.
    FGridDataSource->SetPacketSize(PageSize);
}

void TVorelkGrid2::EnableSendItem(bool on)
{
    if (auto* send = PopupMenu()->findChild<QAction*>(QStringLiteral("mnInternalGonderItem")))
        send->setEnabled(on);
}

// The data sources must exist before BuildColumns, which copies settings from one to the other. A
// grid without a form source loses IntegratedWithQuery, so DataChanged ignores reports as long as
// there is no such source.
void TVorelkGrid2::Loaded()
{
    TStrGrid2::Loaded();
    SetQueryInternalAddr();
    EnableSendItem(false);
    if (!FFormDataSource)
        IntegratedWithQuery = false;
    BuildColumns();
}

// Switching it on also shows the group box; switching it off leaves the box as it is.
void TVorelkGrid2::SetFetchAll(bool value)
{
    FFetchAll = value;
    PageSize = value ? AllPacket : PagePacket;
    if (value)
        DataView().SetGroupByBoxVisible(true);
    if (FGridDataSource)
        FGridDataSource->SetPacketSize(PageSize);
}

void TVorelkGrid2::SetPartialDataLoading(bool value)
{
    // A count of 0 stops the reading on at the last record, since FocusedRecordChanged asks for a
    // count above 0.
    FPartialRead = value;
    if (!value)
        FRetrieveDataCount = 0;
}

// The close is needed because SetActive does nothing when the state is already the wanted one. A
// closed grid is simply opened.
void TVorelkGrid2::Refresh()
{
    if (FActive)
        SetActive(false);
    SetActive(true);
}

void TVorelkGrid2::SetActive(bool value)
{
    if (value == FActive)
        return;
    EnableSendItem(value);
    if (value)
        Open();
    else
        Close();
}

void TVorelkGrid2::Open()
{
    // With a common source query the clone made when it was set is kept; in the other cases the
    // data sources are made anew at each open.
    if (!FSourceCQ)
        SetQueryInternalAddr();
    if (FReSizing) {
        FGridDataSource->First();
        return;
    }
    if (FSQL.isEmpty())
        return; // a grid without SQL stays closed
    FGridDataSource->SetSQLText(FSQL.join(QLatin1Char('\n')));
    // Must be set before RetrieveData, which returns at once for a grid that is not active.
    FActive = true;
    try {
        // Warnings pass through unchanged, while other standard exceptions are turned into a
        // warning that names the open. The warning handler therefore has to stand first.
        RetrieveData(FRetrieveDataCount);
    } catch (const core::EVorelkWarning&) {
        throw;
    } catch (const std::exception& error) {
        core::RaiseWarning(QStringLiteral("XGrid - Open \r\n") + QString::fromUtf8(error.what()));
    }
}

void TVorelkGrid2::Close()
{
    // The records are not touched here: the last rows stay in FRecords until the next read
    // replaces or empties them.
    FActive = false;
    if (!FReSizing && FGridDataSource)
        FGridDataSource->Close();
}

// FFormDataSource must not be null; both callers test it first.
void TVorelkGrid2::CopyConnection(automation::TVrnComQuery& to) const
{
    auto& source = *FFormDataSource;
    to.SetDatabaseName(source.DatabaseName());
    to.SetDatabaseType(source.DatabaseType());
    to.SetUserName(source.UserName());
    to.SetPassword(source.Password());
    to.SetDBHostName(source.DBHostName());
    to.SetVorelkProgram(source.VorelkProgram());
}

// Gives the key names in the order of the master fields, without empty ones and those beginning
// with "*". The table prefix stays on. The order matters: FPkFieldIndexs follows it, and the key
// texts are matched by position.
QStringList TVorelkGrid2::FormKeyFields() const
{
    QStringList names;
    if (!FFormDataSource)
        return names;
    for (const QString& line : FFormDataSource->Query().MasterFields())
        if (!line.trimmed().isEmpty() && !line.trimmed().startsWith(QLatin1Char('*')))
            names << line.trimmed();
    return names;
}

void TVorelkGrid2::BuildColumns()
{
    // The records are emptied first, so the model does not read the old result while the columns
    // change.
    FRecords.Reset(nullptr);
    DataView().setObjectName(objectName());
    // The columns are built once. Later calls only empty the records and refresh the view, which
    // keeps widths, order and sorting.
    if (DataView().Model().columnCount() > 0) {
        DataView().Refresh();
        return;
    }
    const bool detail = !MD_DetailSQL.trimmed().isEmpty();
    if (detail)
        DetailDataView().setObjectName(objectName() + QStringLiteral("Detail"));
    if (FFormDataSource) {
        auto& grid = *FGridDataSource;
        CopyConnection(grid);
        grid.SetSuppFieldCount(FFormDataSource->SuppFieldCount());
        grid.SetSuppTableName(FFormDataSource->SuppTableName());
        if (!objectName().startsWith(QLatin1String("HRIntGrid_")))
            grid.SetTableName(FFormDataSource->TableName());
        grid.SetDefaultDatabase(FFormDataSource->DefaultDatabase());
        grid.SetReportQuery(false);
        grid.SetCQEvents(FVrnCQEvent);
        const QString masters = FFormDataSource->MasterFieldText();
        if (!masters.trimmed().isEmpty()) {
            grid.SetMasterFieldText(masters);
            FKeyFieldNames.clear();
            // Key fields that have no column get a hidden one. Keys are read through columns, so
            // without it a record could be neither found by its keys nor sent to the form query.
            for (const QString& name : FormKeyFields()) {
                if (StrColumns().IndexOf(name) >= 0)
                    continue;
                auto& hidden = StrColumns().Add();
                hidden.DataField = name;
                hidden.SetTitle(name);
                hidden.ColVisible = false;
            }
        }
    }
    int mainColumns = 0;
    // Main and detail columns are numbered apart. With one fixed column, three main definitions (0
    // to 2) and then two detail ones (3 and 4), the main ones get 1, 2 and 3 and mainColumns ends
    // at 4; the detail ones get 3 + 1 - 4 = 0 and 4 + 1 - 4 = 1.
    for (int i = 0; i < StrColumns().Count(); ++i) {
        auto& definition = StrColumns().GetStrColumn(i);
        const bool onDetail = detail && definition.Level == 1;
        if (!onDetail)
            mainColumns = std::max(mainColumns, i + FixedCols() + 1);
        definition.OrderIndex = onDetail ? i + FixedCols() - mainColumns : i + FixedCols();
        // Must come before the column is fetched below: the index is used unchecked, so the column
        // has to exist by then.
        MakeSureOfCell(definition.OrderIndex, -1, &definition, onDetail ? 1 : 0);
        GridView& view = onDetail ? DetailDataView() : DataView();
        auto& column = view.Model().Columns()[static_cast<std::size_t>(definition.OrderIndex)];
        column.caption = definition.Title();
        view.SetColumnHidden(definition.OrderIndex, !definition.ColVisible);
        if (definition.QJDType != core::TQJDType::ndstNone) {
            column.kind = ColumnKind::Calculator;
            column.editable = true;
            column.decimals = definition.QJDVal[core::QJDIndex(definition.QJDType)];
            column.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
    }
    DataView().Refresh();
    FCaptions.clear();
    const auto& columns = DataView().Model().Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        FCaptions.emplace_back(columns[i].caption, static_cast<int>(i));
}

void TVorelkGrid2::BindColumnsToFields()
{
    // Only the first binding clears the sort; a later read of the same SQL keeps the user's.
    // SourceActivated resets the flag when the SQL has changed.
    if (!FGridBindingAlreadyDone)
        DataView().Model().SetSort(-1, Qt::AscendingOrder);
    const bool detail = !MD_DetailSQL.trimmed().isEmpty();
    for (int i = 0; i < StrColumns().Count(); ++i) {
        const auto& definition = StrColumns().GetStrColumn(i);
        const bool onDetail = detail && definition.Level == 1;
        AdoRecords& records = onDetail ? FDetailRecords : FRecords;
        auto& column = (onDetail ? DetailDataView() : DataView())
                           .Model()
                           .Columns()[static_cast<std::size_t>(definition.OrderIndex)];
        // A column without a data field is bound to -1 and shows only what is written to it.
        if (definition.DataField.trimmed().isEmpty()) {
            column.name.clear();
            records.BindColumn(definition.OrderIndex, -1);
            FKeyFieldNames.clear();
            continue;
        }
        const QString field = PlainField(definition.DataField);
        // A field the result does not have leaves the column without a name and bound to -1, and
        // ComputeKeyIndexes passes over columns without a name.
        const int index = records.FieldIndex(field);
        column.name = index >= 0 ? field : QString();
        records.BindColumn(definition.OrderIndex, index);
    }
    FGridBindingAlreadyDone = true;
}

// Needs the column names set by BindColumnsToFields. FPkFieldIndexs gets one entry for each key,
// with "-1" for a key that has no column, so that positions still agree with the key list.
void TVorelkGrid2::ComputeKeyIndexes()
{
    FPkFieldIndexs.clear();
    const auto& columns = DataView().Model().Columns();
    const auto columnOf = [&columns](const QString& field) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (!columns[i].name.isEmpty() && columns[i].name.compare(PlainField(field), Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        return -1;
    };
    for (const QString& name : FormKeyFields())
        FPkFieldIndexs << QString::number(columnOf(name));
    // A loaded layout may have moved columns, so each main definition looks for its column again:
    // by field name, or by title when it has no field. A definition that finds none keeps its
    // OrderIndex.
    for (int i = 0; i < StrColumns().Count(); ++i) {
        auto& definition = StrColumns().GetStrColumn(i);
        if (definition.Level == 1 && !MD_DetailSQL.trimmed().isEmpty())
            continue;
        int index = -1;
        if (!definition.DataField.trimmed().isEmpty()) {
            index = columnOf(definition.DataField);
        } else {
            for (std::size_t c = 0; c < columns.size() && index < 0; ++c)
                if (columns[c].caption.compare(definition.Title(), Qt::CaseInsensitive) == 0)
                    index = static_cast<int>(c);
        }
        if (index >= 0)
            definition.OrderIndex = index;
    }
}

// Runs the SQL and rebuilds what depends on the result. A partial read, which fetches the same
// rows and more, leaves columns, layout and key indexes alone. FetchRecCount becomes MaxRecords,
// which FocusedRecordChanged later compares with the focused record.
void TVorelkGrid2::RetrieveData(int FetchRecCount)
{
    if (!FActive)
        return;
    auto& gridQuery = FGridDataSource->Query();
    if (const auto* session = data::Session())
        gridQuery.SetDataBaseType(session->DataBaseType());
    // Runs after a failed read as well, so the views match whatever records there are before the
    // exception goes on.
    const auto finish = [this] {
        DataView().Refresh();
        if (DataView().HasDetail())
            DetailDataView().Refresh();
        WriteRowsInSight();
        if (OnAfterScroll)
            OnAfterScroll();
        // A resize event with equal old and new size makes the grid go through its resize handling
        // without changing its size.
        QResizeEvent size(this->size(), this->size());
        QApplication::sendEvent(this, &size);
        if (!FPartialRead && FRecords.RecordCount() < DesignedWidthLimit)
            ApplyBestFitColumns(false);
    };
    try {
        if (!FPartialRead)
            BuildColumns();
        if (!FAdoQuery)
            FAdoQuery = std::make_unique<data::TVorelkADOQuery>();
        // The connection comes from the form query, else from the common source's query, and only
        // without both from a test query of the grid's own.
        data::TXQuery* connectionQuery =
            FFormQuery ? FFormQuery : (FFormDataSource ? &FFormDataSource->Query() : nullptr);
        if (!connectionQuery) {
            if (!FTestQuery) {
                FTestQuery = std::make_unique<data::TXQuery>();
                FTestQuery->OpenForTestConnection();
            }
            connectionQuery = FTestQuery.get();
        }
        if (!connectionQuery->Connection())
            connectionQuery->OpenForTestConnection();
        FAdoQuery->Set_xqADOConnection(connectionQuery->Connection());
        FAdoQuery->SetVorelkSQL(gridQuery.SQL(), gridQuery.IsItWorkPlace(), gridQuery.DataBaseType());
        FAdoQuery->MaxRecords = FetchRecCount;
        const bool detail = !MD_DetailSQL.trimmed().isEmpty();
        if (detail) {
            if (!FDetailAdoQuery)
                FDetailAdoQuery = std::make_unique<data::TVorelkADOQuery>();
            FDetailAdoQuery->Set_xqADOConnection(connectionQuery->Connection());
            FDetailAdoQuery->SetVorelkSQL(MD_DetailSQL, gridQuery.IsItWorkPlace(), gridQuery.DataBaseType());
            // The detail result is read once and whole. ShowDetailOf then narrows it for each
            // focused record without asking the database again.
            FDetailAdoQuery->VorelkOpen();
            FDetailRecords.Reset(&FDetailAdoQuery->Result());
            DetailDataView().Model().SetSource(&FDetailRecords);
        }
        // The list holds record numbers of the previous result, which would keep new rows from
        // being passed to OnWriteData.
        FProcessedOnWritedataRowList.clear();
        FAdoQuery->VorelkOpen();
        FRecords.Reset(&FAdoQuery->Result());
        FLastExecutedSQL = FSQL.join(QLatin1Char('\n'));
        // The order counts: binding gives the columns their names, the layout may then move them,
        // and the key indexes are taken from where they end up.
        if (!FPartialRead) {
            BindColumnsToFields();
            if (SaveLayoutEnable)
                LoadLayoutGrid();
            ComputeKeyIndexes();
        } else {
            // The same columns on the longer result.
            BindColumnsToFields();
        }
        // Prefixes are cut and doubles dropped: "ORD.ID", "id" and "LINE" give "ID;LINE".
        if (UseDataKeyField && FFormDataSource) {
            QStringList names;
            for (const QString& name : FFormDataSource->Query().MasterFields()) {
                const QString plain = PlainField(name).toUpper();
                if (!plain.isEmpty() && !names.contains(plain))
                    names << plain;
            }
            FKeyFieldNames = names.join(QLatin1Char(';'));
        }
        if (detail)
            ShowDetailOf(FRecords.RecordCount() > 0 ? 0 : -1);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// Shows the detail rows whose key values equal those of the master record. If the record's key is
// 17 and detail rows 4 and 5 hold 17, the detail is restricted to {4, 5}. A negative record,
// missing key names or lists of different length leave the detail empty.
void TVorelkGrid2::ShowDetailOf(int record)
{
    if (MD_DetailSQL.trimmed().isEmpty() || !FDetailAdoQuery)
        return;
    const QStringList masters = MD_MasterKeyFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList details = MD_DetailKeyFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    std::vector<int> rows;
    if (record >= 0 && !masters.isEmpty() && masters.size() == details.size()) {
        std::vector<QVariant> keys;
        for (const QString& name : masters) {
            keys.push_back(FRecords.ResultValue(FRecords.RowOf(record), FRecords.FieldIndex(name.trimmed())));
        }
        std::vector<int> fields;
        for (const QString& name : details)
            fields.push_back(FDetailRecords.FieldIndex(name.trimmed()));
        for (int row = 0; row < FDetailRecords.ResultRows(); ++row) {
            bool same = true;
            // A Null master key matches nothing, not even a Null detail key. The same test keeps
            // out a field missing from the detail, whose value is invalid.
            for (std::size_t k = 0; k < keys.size() && same; ++k)
                same = FDetailRecords.ResultValue(row, fields[k]) == keys[k] && !keys[k].isNull();
            if (same)
                rows.push_back(row);
        }
    }
    FDetailRecords.Restrict(std::move(rows));
    DetailDataView().Refresh();
}

// The match is exact, including case, and column names carry no table prefix, so neither may
// fieldName.
int TVorelkGrid2::ColumnIndexByFieldName(const QString& fieldName) const
{
    const auto& columns = DataView().Model().Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == fieldName)
            return static_cast<int>(i);
    return -1;
}

int TVorelkGrid2::ColumnIndexByCaption(const QString& caption) const
{
    const auto& columns = DataView().Model().Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].caption == caption)
            return static_cast<int>(i);
    return -1;
}

int TVorelkGrid2::StrColIndexByVisibleColIndex(int visibleColIndex)
{
    for (int i = 0; i < StrColumns().Count(); ++i)
        if (StrColumns().GetStrColumn(i).OrderIndex == visibleColIndex)
            return i;
    return -1;
}

// Empty when nothing is sorted, and also when the sorted column is bound to no field, since such a
// column has no name.
QString TVorelkGrid2::SortedFieldName() const
{
    const int column = DataView().Model().SortColumn();
    if (column < 0 || column >= DataView().Model().columnCount())
        return {};
    return DataView().Model().Columns()[static_cast<std::size_t>(column)].name.toUpper();
}

QString TVorelkGrid2::SortedOrder() const
{
    if (DataView().Model().SortColumn() < 0)
        return {};
    return DataView().Model().SortOrder() == Qt::DescendingOrder ? QStringLiteral("DESC") : QStringLiteral("ASC");
}

void TVorelkGrid2::SetCells(int ACol, int ARow, const QString& Value)
{
    const TStrColumn2* definition = StrColumns().GetItemByOrderindex(ACol);
    // A column whose OrderIndex no definition carries is looked up by its place after the fixed
    // columns. The definition matters only for the type: a column with a QJDType is stored as a
    // number, others as text.
    if (!definition && ACol - FixedCols() >= 0 && ACol - FixedCols() < StrColumns().Count())
        definition = &StrColumns().GetStrColumn(ACol - FixedCols());
    const bool number = definition && definition->QJDType != core::TQJDType::ndstNone;
    SetTypedCell(ACol, ARow, number ? core::TFieldType::ftFloat : core::TFieldType::ftString, Value);
}

void TVorelkGrid2::ApplyBestFitColumns(bool AfullData)
{
    WMApplyBestFit(AfullData ? 1 : 0);
}

// With 1 the columns are fitted to their content, once and only if AutoBestFitAllColumns is set.
// With 0 the designed widths are applied, but no longer after such a fit, which they would undo.
void TVorelkGrid2::WMApplyBestFit(int WParam)
{
    const core::TProfiledSection timing(QStringLiteral("TVorelkGrid2.WMApplyBestFit"));
    if (WParam == 1) {
        if (AutoBestFitAllColumns && !AutoBestAlreadyDone) {
            DataView().BestFit();
            AutoBestAlreadyDone = true;
        }
        return;
    }
    if (AutoBestAlreadyDone)
        return;
    for (int i = 0; i < StrColumns().Count(); ++i) {
        const auto& definition = StrColumns().GetStrColumn(i);
        if (!definition.ColEnabled || !definition.ColVisible || definition.Width() <= 0)
            continue;
        if (definition.Level == 1 && !MD_DetailSQL.trimmed().isEmpty())
            DetailDataView().SetColumnWidth(definition.OrderIndex, definition.Width());
        else
            DataView().SetColumnWidth(definition.OrderIndex, definition.Width());
    }
}

// --- Rows in sight ---------------------------------------------------------------------------------------

void TVorelkGrid2::WriteRowsInSight()
{
    if (!FActive || !OnWriteData)
        return;
    auto& tree = DataView().Tree();
    const auto rows = DataView().ViewRows();
    // A viewport 400 high counts 400 / 16 = 25 rows, or fewer if the view has fewer. A viewport
    // with no height yet gives 0, and then all rows are taken.
    int inSight = std::min(static_cast<int>(rows.size()), tree.viewport()->height() / SightRowHeight);
    if (inSight <= 0)
        inSight = static_cast<int>(rows.size());
    // The loop goes one row past the count, to reach a row that is only partly in sight. The range
    // test inside makes this harmless at the end.
    for (int i = 0; i <= inSight; ++i) {
        const int row = FTopRecordIndex + i;
        if (row < 0 || row >= static_cast<int>(rows.size()))
            continue;
        const int record = DataView().Model().RecordOf(rows[static_cast<std::size_t>(row)]);
        if (record < 0 || record >= FRecords.RecordCount() || FProcessedOnWritedataRowList.count(record))
            continue;
        // Noted before the call, so that a handler which causes another pass through here does not
        // get the same record again. Each record is thus passed on once until a new read or a
        // filter change clears the list.
        FProcessedOnWritedataRowList.insert(record);
        OnWriteData(record);
    }
}

void TVorelkGrid2::TopRecordChanged()
{
    auto& tree = DataView().Tree();
    const QModelIndex top = tree.indexAt(QPoint(0, 0));
    const auto rows = DataView().ViewRows();
    FTopRecordIndex = 0;
    // Row and parent are compared together, because row numbers start again under each parent when
    // the rows are grouped. Without a match, as in an empty view, the top stays 0.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].row() == top.row() && rows[i].parent() == top.parent()) {
            FTopRecordIndex = static_cast<int>(i);
            break;
        }
    if (OnAfterScroll)
        OnAfterScroll();
    WriteRowsInSight();
}

void TVorelkGrid2::FilterChanged()
{
    // After a filter change the rows in sight are passed to OnWriteData again, even those it has
    // had before.
    FProcessedOnWritedataRowList.clear();
    if (OnFilterChanged)
        OnFilterChanged();
    WriteRowsInSight();
}

void TVorelkGrid2::resizeEvent(QResizeEvent* event)
{
    TStrGrid2::resizeEvent(event);
    if (WMSizeEnabled)
        WriteRowsInSight();
}

// --- Grid and form query ---------------------------------------------------------------------------------

void TVorelkGrid2::FocusedRecordChanged()
{
    const int focused = DataView().FocusedRecord();
    ShowDetailOf(focused);
    // With a count and MaxRecords of 100, focusing record 99 meets 99 + 1 = 100 and reads again
    // with 200; the next time is at record 199, with 400. A count of 0 never reads on.
    if (FRetrieveDataCount > 0 && FAdoQuery && focused >= 0 && focused + 1 == FAdoQuery->MaxRecords) {
        // The last record read asks for as many again.
        FRetrieveDataCount += FAdoQuery->MaxRecords;
        FPartialRead = true;
        // The reading and the FocusCell below move the current index. Blocking the signals until
        // the return keeps this method from being entered again.
        const QSignalBlocker quiet(DataView().Tree().selectionModel());
        try {
            Refresh();
        } catch (...) {
            // Reset on this path too, or the next full read would skip building the columns and
            // key indexes.
            FPartialRead = false;
            throw;
        }
        FPartialRead = false;
        DataView().FocusCell(focused, std::max(DataView().FocusedColumn(), 0));
        return;
    }
    if (OnFocusRowChanged)
        OnFocusRowChanged();
}

// Collects the focused record's key values as text, in key order, and lets the form query find
// that record.
void TVorelkGrid2::GridToFormQuery()
{
    const int record = DataView().FocusedRecord();
    if (record < 0 || !FFormDataSource)
        return;
    auto values = std::make_shared<data::TVrnStrings>();
    int count = 0;
    for (const QString& indexText : FPkFieldIndexs) {
        const int column = indexText.toInt();
        // The first key without a column ends the list, so only the keys before it are sent; if it
        // is the very first, FindKey is not called.
        if (column < 0 || column >= DataView().Model().columnCount())
            break;
        const QVariant value = FRecords.Value(record, column);
        const int field = FRecords.FieldOf(column);
        // The text for a Null depends on the type: a date of -1.0 for DateTime, "0" for SmallInt
        // and Float, "#Null#" for the rest. A column bound to no field is treated as text.
        const auto type = field >= 0 && FAdoQuery ? FAdoQuery->Result().columns[static_cast<std::size_t>(field)].type
                                                  : platform::db::ColumnType::VarChar;
        using platform::db::ColumnType;
        QString text;
        if (type == ColumnType::DateTime)
            text = platform::DateTimeToStr(value.isNull() ? platform::TDateTime(-1.0)
                                                          : platform::TDateTime::FromQDateTime(value.toDateTime()));
        else if (type == ColumnType::SmallInt || type == ColumnType::Float)
            text = value.isNull() ? QStringLiteral("0") : value.toString();
        else
            text = value.isNull() ? QStringLiteral("#Null#") : value.toString();
        values->Add(text);
        ++count;
    }
    if (count > 0 && !FFromFindkey) {
        // FindKey can make the form query report a data change. While the flag is set DataChanged
        // ignores such reports, so the grid does not answer its own move; it is cleared on failure
        // too.
        FGridRowSelected = true;
        try {
            FFormDataSource->FindKey(values);
        } catch (...) {
            FGridRowSelected = false;
            throw;
        }
        FGridRowSelected = false;
    }
    SelectedRecord = record;
}

void TVorelkGrid2::SelectRecord(int record, bool moveFormQuery)
{
    Flush();
    // Comes before the test of the record, so a search that found nothing (-1) leaves no row
    // selected. SelectedRecord keeps its old value in that case.
    DataView().Tree().clearSelection();
    if (record < 0)
        return;
    // Focus goes no further left than the first column after the fixed ones.
    DataView().FocusCell(record, std::max(DataView().FocusedColumn(), FixedCols()));
    SelectedRecord = record;
    if (moveFormQuery)
        GridToFormQuery();
}

void TVorelkGrid2::NavigateData(int operation)
{
    if (!FActive || SelectedRecord < 0)
        return;
    // Steps are taken along the filtered records, not along record numbers. With records 4, 7 and
    // 9 left by the filter and 7 focused, foNext goes to 9 and moves the form query there. A
    // further foNext selects 9 again without moving it.
    const auto rows = DataView().Model().FilteredRecords();
    if (rows.empty())
        return;
    const auto at = std::find(rows.begin(), rows.end(), DataView().FocusedRecord());
    const int position = at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
    const int last = static_cast<int>(rows.size()) - 1;
    switch (static_cast<data::TFetchOperation>(operation)) {
    case data::foNext:
        if (position >= last)
            SelectRecord(rows.back(), false);
        else
            SelectRecord(rows[static_cast<std::size_t>(position + 1)], true);
        break;
    case data::foPrior:
        if (position <= 0)
            SelectRecord(rows.back(), false);
        else
            SelectRecord(rows[static_cast<std::size_t>(position - 1)], true);
        break;
    case data::foFirst: SelectRecord(rows.front(), true); break;
    case data::foLast: SelectRecord(rows.back(), true); break;
    default: break;
    }
}

// An open grid is read again only if its SQL text differs from the one last run, which also
// catches changes made directly in the lines. With the same text the SetActive below does nothing.
void TVorelkGrid2::SourceActivated()
{
    const QString text = FSQL.join(QLatin1Char('\n'));
    if (FActive && text != FLastExecutedSQL) {
        SetActive(false);
        FGridBindingAlreadyDone = false;
    }
    SetActive(true);
    FLastExecutedSQL = text;
}

// The key texts are separated by CR LF, and line k belongs to key k: "17\r\n3" means 17 for the
// first key and 3 for the second. A missing line counts as an empty key, which matches a Null
// cell. With inView only rows of the view are searched, otherwise all that pass the filter.
int TVorelkGrid2::FindRecordOfKeys(const QString& values, bool inView) const
{
    const QStringList keys = values.split(QStringLiteral("\r\n"));
    std::vector<int> records;
    if (inView) {
        for (const auto& row : DataView().ViewRows())
            records.push_back(DataView().Model().RecordOf(row));
    } else {
        records = DataView().Model().FilteredRecords();
    }
    for (const int record : records) {
        if (record < 0)
            continue;
        // Without any key fields nothing matches; starting from true would make the first record
        // fit any values.
        bool same = !FPkFieldIndexs.isEmpty();
        for (int k = 0; k < FPkFieldIndexs.size() && same; ++k) {
            const int column = FPkFieldIndexs[k].toInt();
            if (column < 0) {
                same = false;
                break;
            }
            same = KeyMatches(FRecords.Value(record, column), keys.value(k));
        }
        if (same)
            return record;
    }
    return -1;
}

// Takes over a change of the form query: values holds the record's keys, newValues lines of names
// and values. Updates are written into the records in memory; only an insert reads the query
// again, because the new row is not in the result.
void TVorelkGrid2::DataChanged(const QString& values, const QString& newValues, int kind)
{
    if (FGridRowSelected || values.isEmpty() || !FActive)
        return;
    if (!IntegratedWithQuery && (!FFormDataSource || !FFormDataSource->Found()))
        return;
    const auto writeValues = [&](int record) {
        // Each line is a name and its value, split at the first colon, so that a time keeps its own colons.
        std::map<QString, QString> given;
        for (const QString& line : newValues.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const int colon = line.indexOf(QLatin1Char(':'));
            if (colon < 0)
                given[line.trimmed().toUpper()] = QString();
            else
                given[line.left(colon).trimmed().toUpper()] = line.mid(colon + 1);
        }
        for (int i = 0; i < StrColumns().Count(); ++i) {
            const auto& definition = StrColumns().GetStrColumn(i);
            // Detail definitions count their OrderIndex within the detail view, so here it would
            // point at a wrong main column.
            if (definition.Level == 1 && !MD_DetailSQL.trimmed().isEmpty())
                continue;
            const auto found = given.find(PlainField(definition.DataField).toUpper());
            if (definition.DataField.trimmed().isEmpty() || found == given.end())
                continue;
            const QVariant cell = FRecords.Value(record, definition.OrderIndex);
            const bool isNull = cell.isNull() || !cell.isValid();
            // A Null cell stays Null for an empty value or 0.
            if (isNull && (found->second.isEmpty() || found->second.trimmed() == QLatin1String("0")))
                continue;
            // The value takes the cell's type, so that later key comparisons still treat it as a
            // number or date. A Null cell has no type to follow and gets the text.
            FRecords.SetValue(record, definition.OrderIndex, LikeCell(cell, found->second));
        }
    };
    switch (kind) {
    case data::TXQuery::ChangeInsert: {
        Refresh();
        QString keys = values;
        // A LastRecordId other than -1 replaces the reported keys, and it is then compared with
        // the first key only.
        if (ShowLastRecord && FFormDataSource && FFormDataSource->Query().LastRecordId != -1)
            keys = QString::number(FFormDataSource->Query().LastRecordId);
        // If the new record is not among the view's rows, -1 goes to SelectRecord and just clears
        // the selection.
        if (ShowLastRecord)
            SelectRecord(FindRecordOfKeys(keys, true), false);
        break;
    }
    case data::TXQuery::ChangeUpdate: {
        // The record is looked up by the reported keys before anything is written, since the new
        // values may change the key cells themselves.
        const int record = FindRecordOfKeys(values, false);
        if (record >= 0) {
            writeValues(record);
            DataView().Refresh();
            DataView().Tree().clearSelection();
        }
        if (OnAfterScroll)
            OnAfterScroll();
        break;
    }
    case data::TXQuery::ChangeDelete: {
        const int record = FindRecordOfKeys(values, false);
        if (record >= 0) {
            FRecords.DeleteRecord(record);
            DataView().Refresh();
            DataView().Tree().clearSelection();
        }
        break;
    }
    default: {
        const int record = FindRecordOfKeys(values, false);
        if (record < 0)
            break;
        writeValues(record);
        DataView().Refresh();
        if (!FFromFindkey) {
            // While the flag is set GridToFormQuery sends no keys, so a focus handler that calls
            // it cannot move the form query back. A report arriving meanwhile still writes its
            // values but does not select again.
            FFromFindkey = true;
            SelectRecord(record, false);
            FFromFindkey = false;
        }
        break;
    }
    }
}

// --- Incremental search ----------------------------------------------------------------------------------

bool TVorelkGrid2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DataView().Tree().header()->viewport() && event->type() == QEvent::MouseButtonPress && FActive) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Returning true keeps the press from the header, so the search takes the place of the
        // header's own click handling. Without a form source or table name the header gets the
        // press as usual.
        if (mouse->button() == Qt::LeftButton && FFormDataSource && !FFormDataSource->TableName().isEmpty()) {
            StartIncrementalSearch(static_cast<int>(mouse->position().x()));
            return true;
        }
    }
    // Space moves the form query and is still passed on to the base class.
    if (watched == &DataView().Tree() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        GridToFormQuery();
    }
    return TStrGrid2::eventFilter(watched, event);
}

void TVorelkGrid2::StartIncrementalSearch(int MouseX)
{
    // MouseX is in the coordinates of the header's viewport. A press beside the columns gives -1,
    // for which no built definition is found.
    const int column = DataView().Tree().header()->logicalIndexAt(MouseX);
    const int definition = StrColIndexByVisibleColIndex(column);
    if (definition < 0)
        return;
    if (StrColumns().GetStrColumn(definition).DataField.trimmed().isEmpty()) {
        QApplication::beep();
        return;
    }
    // The column is noted only if the editor opened, because RunIncrementalSearch uses it when the
    // editor is left.
    if (ShowVrnEdit(MouseX))
        FSearchColumn = column;
}

void TVorelkGrid2::RunIncrementalSearch()
{
    const QString text = VrnEdit().text().trimmed();
    const int definitionIndex = StrColIndexByVisibleColIndex(FSearchColumn);
    if (text.isEmpty() || definitionIndex < 0 || !FFormDataSource || !FAdoQuery)
        return;
    const auto& definition = StrColumns().GetStrColumn(definitionIndex);
    auto& source = *FFormDataSource;
    auto& rows = *FGridDataSource;
    // The lookup runs on a query of its own, a clone or a new one, so that neither the form query
    // nor the grid's query has its SQL replaced by the search.
    std::shared_ptr<automation::TVrnComQuery> locate =
        FSourceCQ
            ? FSourceCQ->Clone()
            : std::make_shared<automation::TVrnComQuery>(new data::TXQuery(), true, core::GetCurrentBasisStackGlobal());
    CopyConnection(*locate);
    // The literal's kind comes from the column type in the last result. A field that is not in the
    // result gives None.
    const int field = FRecords.FieldIndex(PlainField(definition.DataField));
    const auto kind = field >= 0
                          ? SearchLiteralOfColumn(FAdoQuery->Result().columns[static_cast<std::size_t>(field)].type)
                          : SearchLiteral::None;
    // The grid's SQLFilter goes before the filter of its query; the two are not combined.
    QString filter = SQLFilter.trimmed();
    if (filter.isEmpty())
        filter = rows.GetFilter().trimmed();
    LocateAndFind(*locate, source, rows.Query().MasterFields(), rows.TableName(), definition.DataField, kind, text,
                  filter);
}

} // namespace grids
