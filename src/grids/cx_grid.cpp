/*
 * Joins column definitions, a record source and one GridView into the family's grid. The table
 * view holds the definitions, and ApplyVorelkOptions turns them into the model's columns and
 * display texts, so later changes to a definition show only after it runs again. Values are read
 * from and written to the current source, which is the grid's own table unless SetDataController
 * names another. BeginUpdate and EndUpdate share a counter that holds back rebuilds during bulk
 * changes. Loaded is called once the columns exist; it applies them, loads the saved layout and
 * fills the popup menu, whose clicks end in ItemClicked.
 */
#include "grids/cx_grid.h"

#include "core/messages.h"
#include "core/number_helpers.h"
#include "forms/control_session.h"
#include "forms/desktop_host.h"
#include "grids/layout_storage.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTreeView>
#include <QUuid>
#include <QVBoxLayout>

namespace grids {

namespace {

constexpr int SendMessage = 1466;
constexpr int ExcelMessage = 5420;
constexpr int GroupingMessage = 5421;
constexpr int LayoutMessage = 5651;
constexpr int SaveLayoutMessage = 5652;
constexpr int DeleteLayoutMessage = 5653;
constexpr int CheckedMessage = 1558;
constexpr int UncheckedMessage = 1559;

// A caption of the family items: the common message with a session, else the Turkish text.
QString Caption(int message, const QString& withoutSession)
{
    const auto& controls = forms::CurrentControlSession();
    return controls.Exists() ? controls.CommonMessage(message) : withoutSession;
}

} // namespace

void TVorelkCxColumnOptions::Assign(const TVorelkCxColumnOptions& Source)
{
    DataFieldName = Source.DataFieldName;
    DataPropName = Source.DataPropName;
    GridColumnType = Source.GridColumnType;
    QJDType = Source.QJDType;
}

// --- TVorelkCxGridTableView --------------------------------------------------------------------------------

TVorelkCxGridTableView::TVorelkCxGridTableView(TVorelkCxGridBase& owner) : owner_(owner) {}

GridView& TVorelkCxGridTableView::View() const
{
    return owner_.Grid();
}

void TVorelkCxGridTableView::ClearItems()
{
    auto& records = owner_.DataController();
    owner_.BeginUpdate();
    // Stops when the source refuses a deletion; testing the count alone would then loop forever.
    while (records.RecordCount() > 0 && records.DeleteRecord(0)) {
    }
    owner_.EndUpdate();
}

// The name uses the count after the insertion, so the first column of a grid named "grid" is
// "gridColumn1". Columns live on the heap, so the returned reference stays valid while others are
// added, until this one is deleted.
TVorelkCxGridColumn& TVorelkCxGridTableView::CreateColumn()
{
    columns_.push_back(std::make_unique<TVorelkCxGridColumn>());
    auto& column = *columns_.back();
    column.Name = owner_.objectName() + QStringLiteral("Column") + QString::number(columns_.size());
    return column;
}

TVorelkCxGridColumn& TVorelkCxGridTableView::GetColumn(int Index) const
{
    if (Index < 0 || Index >= ColumnCount())
        throw platform::Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return *columns_[static_cast<std::size_t>(Index)];
}

void TVorelkCxGridTableView::SetColumn(int Index, const TVorelkCxGridColumn& Value)
{
    auto& column = GetColumn(Index);
    // The plain copy below overwrites all options. They are saved and put back so that Assign
    // takes over only its four fields, and EnableEditing, Control, BoolToStr and the decimals stay
    // those of the target column.
    const auto options = column.VorelkOptions;
    column = Value;
    column.VorelkOptions = options;
    column.VorelkOptions.Assign(Value.VorelkOptions);
}

void TVorelkCxGridTableView::DeleteColumn(int Index)
{
    (void)GetColumn(Index);
    // The GetColumn call above serves only as the range check: it throws for a bad index before
    // erase could go out of bounds.
    columns_.erase(columns_.begin() + Index);
}

// With DoBeginUpdate the rebuild is left to EndUpdate, and an outer update can delay it further.
// Without it the model is rebuilt at once, even inside an update of the caller. ApplyChanges does
// nothing in this class; a derived view can commit the values there.
void TVorelkCxGridTableView::CheckAll(int Acolumn, bool AValue, bool DoBeginUpdate)
{
    if (DoBeginUpdate)
        owner_.BeginUpdate();
    auto& records = owner_.DataController();
    for (int record = 0; record < records.RecordCount(); ++record)
        records.SetValue(record, Acolumn, AValue);
    ApplyChanges();
    if (DoBeginUpdate)
        owner_.EndUpdate();
    else
        View().Model().Rebuild();
}

// Relies on ApplyVorelkOptions having filled QJDVal for the column. The column's kind picks the
// entry, so an entry of 2 is passed on as two decimals.
QString TVorelkCxGridTableView::NumberText(int column, const QVariant& value) const
{
    const auto& options = GetColumn(column).VorelkOptions;
    const int decimals = options.QJDVal[core::QJDIndex(options.QJDType)];
    return core::FloatToStrN(static_cast<std::int16_t>(decimals),
                             options.QJDOndalikTipi == core::TQJDOndalikTipi::notSifirGosterme, value.toDouble());
}

void TVorelkCxGridTableView::ApplyVorelkOptions()
{
    const auto& controls = forms::CurrentControlSession();
    auto& model = View().Model();
    std::vector<GridColumn> shown;
    for (auto& column : columns_) {
        auto& options = column->VorelkOptions;
        options.QJDOndalikTipi = controls.DecimalDisplay(&owner_);
        // Without counts for the user a default TQJDVal is used, not the values of an earlier run.
        if (options.QJDType != core::TQJDType::ndstNone)
            options.QJDVal = controls.DecimalCounts(&owner_).value_or(core::TQJDVal{});
        GridColumn view;
        view.name = column->Name;
        view.caption = column->Caption;
        view.editable = options.EnableEditing;
        view.compare = column->Compare;
        switch (options.GridColumnType) {
        case TVorelk_GridColumType::CtypeInt:
        case TVorelk_GridColumType::CtypeDouble:
            view.alignment = Qt::AlignRight | Qt::AlignVCenter;
            // A number column with a decimal setting edits through the calculator, rounded to its decimals.
            if (options.QJDType != core::TQJDType::ndstNone) {
                view.kind = ColumnKind::Calculator;
                view.decimals = options.QJDVal[core::QJDIndex(options.QJDType)];
            }
            break;
        case TVorelk_GridColumType::CtypeBoolean:
            view.kind = ColumnKind::CheckBox;
            view.alignment = Qt::AlignCenter;
            // Check boxes can be edited whatever EnableEditing says.
            view.editable = true;
            break;
        case TVorelk_GridColumType::CtypeButtonEdit: view.kind = ColumnKind::ButtonEdit; break;
        case TVorelk_GridColumType::CtypeButton: view.kind = ColumnKind::Button; break;
        default: break;
        }
        shown.push_back(std::move(view));
    }
    model.Columns() = std::move(shown);
    // Both texts are fetched once and captured by the function below, so they stay the same until
    // the options are applied again.
    const QString checked = controls.Exists() ? controls.CommonMessage(CheckedMessage) : QStringLiteral("Evet");
    const QString unchecked = controls.Exists() ? controls.CommonMessage(UncheckedMessage) : QStringLiteral("Hayır");
    model.displayText = [this, checked, unchecked](int, int column, const QVariant& value) -> QString {
        // The model keeps its own copy of the columns, which can be longer than columns_ after
        // DeleteColumn. With five columns applied and one deleted, a request for column 4 ends
        // here instead of throwing in GetColumn.
        if (column >= ColumnCount())
            return {};
        const auto& options = GetColumn(column).VorelkOptions;
        switch (options.GridColumnType) {
        case TVorelk_GridColumType::CtypeBoolean: return value.toBool() ? checked : unchecked;
        case TVorelk_GridColumType::CtypeInt:
        case TVorelk_GridColumType::CtypeDouble:
            if (options.QJDType != core::TQJDType::ndstNone && !value.isNull() && value.isValid())
                return NumberText(column, value);
            return {};
        default: return {};
        }
    };
    View().Refresh();
    // Hidden columns were added to the model too, so an index means the same column in the view,
    // the model and columns_.
    for (int index = 0; index < ColumnCount(); ++index) {
        View().SetColumnWidth(index, GetColumn(index).Width);
        View().SetColumnHidden(index, !GetColumn(index).Visible);
    }
}

// --- TVorelkCxGridBase -------------------------------------------------------------------------------------

TVorelkCxGridBase::TVorelkCxGridBase(QWidget* parent)
    : QWidget(parent), view_(std::make_unique<TVorelkCxGridTableView>(*this)), grid_(new GridView(this)),
      source_(&table_)
{
    // The table view was constructed before grid_ and table_ existed, so its constructor may do no
    // more than store the reference to this grid.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    grid_->Model().SetSource(source_);
    grid_->SetMultiSelect(true);
    grid_->SetIndicator(true);
    grid_->SetGroupByBoxVisible(false);
    connect(grid_, &GridView::RecordDoubleClicked, this, [this](int, int) { GridDblClick(); });
    connect(grid_, &GridView::ContextMenuWanted, this, [this](const QPoint& position) {
        // The menu is read at the time of the click, so one set later through SetPopupMenu is used
        // without a new connection.
        if (popup_)
            popup_->exec(position);
    });
}

// Members are destroyed in reverse order of declaration, so table_ would go before view_ if the
// view were not released here first.
TVorelkCxGridBase::~TVorelkCxGridBase()
{
    // A bound view gives the grid its own table back, which must still stand.
    view_.reset();
}

void TVorelkCxGridBase::SetView(std::unique_ptr<TVorelkCxGridTableView> view)
{
    view_ = std::move(view);
}

// Null returns to the grid's own table. The source is not owned and must stay alive while it is
// set.
void TVorelkCxGridBase::SetDataController(GridSource* source)
{
    source_ = source ? source : &table_;
    grid_->Model().SetSource(source_);
}

void TVorelkCxGridBase::BeginUpdate()
{
    ++updating_;
}

void TVorelkCxGridBase::EndUpdate()
{
    // Updates nest: after two BeginUpdate calls only the second EndUpdate rebuilds. A surplus
    // EndUpdate does nothing and keeps the counter from going negative.
    if (updating_ > 0 && --updating_ == 0)
        grid_->Model().Rebuild();
}

void TVorelkCxGridBase::ApplyBestFit()
{
    BeginUpdate();
    grid_->BestFit();
    EndUpdate();
}

QVariant TVorelkCxGridBase::GetCells(int ACol, int ARow) const
{
    const auto rows = grid_->ViewRows();
    if (ARow < 0 || ARow >= static_cast<int>(rows.size()))
        return {};
    const QModelIndex& index = rows[static_cast<std::size_t>(ARow)];
    if (grid_->Model().IsGroupRow(index))
        return 0;
    // ARow counted rows as shown, so it is translated to a record first; sorting or grouping can
    // make the two numbers differ.
    return source_->Value(grid_->Model().RecordOf(index), ACol);
}

void TVorelkCxGridBase::SetCells(int ACol, int ARow, const QVariant& Value)
{
    // Here ARow is a record number, unlike in GetCells. Writing to row 4 of an empty table first
    // appends five records, numbers 0 to 4.
    while (source_->RecordCount() <= ARow)
        source_->AppendRecord();
    source_->SetValue(ARow, ACol, Value);
    if (!updating_)
        grid_->Model().Rebuild();
}

void TVorelkCxGridBase::SetCellValue(int ACol, int ARow, const QVariant& Value)
{
    const auto rows = grid_->ViewRows();
    if (ARow < 0 || ARow >= static_cast<int>(rows.size()))
        return;
    const int record = grid_->Model().RecordOf(rows[static_cast<std::size_t>(ARow)]);
    // Rows without a record, like rows out of range, are ignored; nothing is appended here, unlike
    // in SetCells.
    if (record < 0)
        return;
    source_->SetValue(record, ACol, Value);
    if (!updating_)
        grid_->Model().Rebuild();
}

int TVorelkCxGridBase::RowCount() const
{
    return static_cast<int>(grid_->ViewRows().size());
}

// Counts records, while RowCount counts shown rows including group rows, so the two can differ.
// Surplus records go from the end, a negative value empties the source, and a refused deletion
// ends the loop.
void TVorelkCxGridBase::SetRowCount(int Value)
{
    while (source_->RecordCount() < Value)
        source_->AppendRecord();
    while (source_->RecordCount() > std::max(Value, 0) && source_->DeleteRecord(source_->RecordCount() - 1)) {
    }
    if (!updating_)
        grid_->Model().Rebuild();
}

void TVorelkCxGridBase::DeleteRow(int ARowindex)
{
    BeginUpdate();
    // ARowindex is a record number, not a shown row. One out of range deletes nothing.
    if (ARowindex >= 0 && ARowindex < source_->RecordCount())
        source_->DeleteRecord(ARowindex);
    EndUpdate();
}

void TVorelkCxGridBase::CopyFocusedCellToClipboard()
{
    grid_->CopyFocusedCell();
}

QString TVorelkCxGridBase::LayoutKey() const
{
    // Class names without their namespaces, as the form and the grid are known by.
    const auto bare = [](const QObject& object) {
        const QString name = QString::fromLatin1(object.metaObject()->className());
        // "grids::TVorelkCxGridBase" becomes "TVorelkCxGridBase". Without a colon lastIndexOf
        // gives -1, so mid(0) keeps the whole name.
        return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
    };
    const QWidget* form = window();
    // Saving, loading and deleting all use this key, so a changed class or object name no longer
    // finds a layout saved before. The form part depends on the window the grid is in at the time
    // of the call, and is empty when the grid is itself the window.
    return CxGridLayoutKey(bare(*this), objectName(), form && form != this ? bare(*form) : QString());
}

void TVorelkCxGridBase::SaveLayout()
{
    SaveGridLayout(*grid_, LayoutKey());
}

bool TVorelkCxGridBase::LoadLayout()
{
    return LoadGridLayout(*grid_, LayoutKey());
}

void TVorelkCxGridBase::DeleteLayout()
{
    DeleteGridLayout(LayoutKey());
}

void TVorelkCxGridBase::Loaded()
{
    // Must come before LoadLayout: it sets the widths and visibility from the definitions and
    // would overwrite those of a saved layout.
    view_->ApplyVorelkOptions();
    LoadLayout();
    AddPopupItems();
}

void TVorelkCxGridBase::SetPopupMenu(QMenu* menu)
{
    popup_ = menu;
    AddPopupItems();
}

void TVorelkCxGridBase::AddPopupItems()
{
    // A grid without a menu from its form gets one of its own, so the family items are there in
    // either case.
    if (!popup_)
        popup_ = new QMenu(this);
    auto* send = new QAction(forms::CurrentControlSession().Exists() ? Caption(SendMessage, {}) : QString(), popup_);
    send->setObjectName(QStringLiteral("mnInternalGonderItem"));
    auto* sendMenu = new QMenu(popup_);
    auto* excel = sendMenu->addAction(Caption(ExcelMessage, QStringLiteral("Excel")));
    excel->setData(TagExcel);
    send->setMenu(sendMenu);
    groupingItem_ = new QAction(Caption(GroupingMessage, QStringLiteral("Gruplama")), popup_);
    groupingItem_->setObjectName(QStringLiteral("mnInternalSetGrouping"));
    groupingItem_->setData(TagGrouping);
    groupingItem_->setCheckable(true);
    // Taken from the box itself, so a menu filled after a layout was loaded starts with the right
    // check mark.
    groupingItem_->setChecked(grid_->GroupByBoxVisible());
    auto* layout = new QAction(Caption(LayoutMessage, QStringLiteral("Görünüm Ayarları ")), popup_);
    layout->setObjectName(QStringLiteral("mnInternalSetLayout"));
    auto* layoutMenu = new QMenu(popup_);
    auto* save = layoutMenu->addAction(Caption(SaveLayoutMessage, QStringLiteral("Görünümü Sakla")));
    save->setObjectName(QStringLiteral("mnInternalSaveLayOut"));
    save->setData(TagSaveLayout);
    auto* reset = layoutMenu->addAction(Caption(DeleteLayoutMessage, QStringLiteral("Standart Görünüm")));
    reset->setObjectName(QStringLiteral("mnInternaldeleteLayOut"));
    reset->setData(TagDeleteLayout);
    layout->setMenu(layoutMenu);
    for (QAction* item : {send, groupingItem_, layout})
        AddFamilyMenuItem(*popup_, item);
    // The send and layout items only open submenus and are left out. The tag is read from the item
    // when it is clicked.
    for (QAction* item : {excel, groupingItem_, save, reset})
        connect(item, &QAction::triggered, this, [this, item] { ItemClicked(item->data().toInt()); });
}

void TVorelkCxGridBase::ItemClicked(int tag)
{
    switch (tag) {
    case TagExcel: {
        QString path;
        try {
            path = ExportToExcel();
        } catch (const platform::Exception&) {
            // A failed export ends here with a message, since there is no finished workbook to
            // open.
            core::ShowVorelkMesaj(core::MesajGetir(1482, 255), 2);
            return;
        }
        OpenExportedFile(path);
        break;
    }
    case TagGrouping:
        grid_->SetGroupByBoxVisible(!grid_->GroupByBoxVisible());
        // The click has already toggled the checkable item by itself; setting it from the box
        // keeps the two in step even if they had differed.
        groupingItem_->setChecked(grid_->GroupByBoxVisible());
        break;
    case TagSaveLayout: SaveLayout(); break;
    case TagDeleteLayout: DeleteLayout(); break;
    default: break;
    }
}

QString TVorelkCxGridBase::ExportToExcel()
{
    const QString path =
        QDir(forms::GetTempDir()).filePath(QUuid::createUuid().toString(QUuid::WithBraces) + QStringLiteral(".xlsx"));
    grid_->ExportXlsx(path);
    return path;
}

} // namespace grids
