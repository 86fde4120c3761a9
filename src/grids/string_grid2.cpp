/*
 * Implements a string grid in which cells are addressed by column and record number and drawn by
 * an inner grid view. Column definitions describe the columns, and InitGrid2 turns them into view
 * columns; cell writes then go through SetTypedCell, which grows the grid as needed and stores the
 * value in whatever source the view currently reads. Writes only mark the view as out of date, and
 * one deferred rebuild catches up, so code that depends on the view's rows or filter calls Flush
 * first. The rest works on the same records: check marks, a search edit over the header, field
 * rights, the popup menu, exports and stored layouts.
 */
#include "grids/string_grid2.h"

#include "core/messages.h"
#include "core/modules.h"
#include "core/sql_dialect.h"
#include "forms/control_session.h"
#include "forms/desktop_host.h"
#include "forms/field_rights.h"
#include "forms/vrn_edit.h"
#include "grids/layout_storage.h"
#include "platform/date_text.h"
#include "platform/format_settings.h"
#include "platform/number_text.h"
#include "platform/string_list.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeView>
#include <QUuid>
#include <QVBoxLayout>

namespace grids {

namespace {

constexpr int SendMessage = 1466;
constexpr int ExcelMessage = 5420;
constexpr int GroupingMessage = 5421;
constexpr int FitColumnsMessage = 5650;
constexpr int LayoutMessage = 5651;
constexpr int SaveLayoutMessage = 5652;
constexpr int DeleteLayoutMessage = 5653;
constexpr int CommonModuleInMarker = 23;
// The selected cell's colour, as the family paints it.
const QColor SelectedCellColor(0xA0, 0xA0, 0xA4);

// Menu captions come from the control session's messages; withoutSession is used when there is no
// session to ask.
QString Caption(int message, const QString& withoutSession)
{
    const auto& controls = forms::CurrentControlSession();
    return controls.Exists() ? controls.CommonMessage(message) : withoutSession;
}

// Types whose text SetTypedCell parses as a number and aligns right. Only ftFloat is read with a
// fraction there; the other types in this list go through StrToInt.
bool IsNumberType(core::TFieldType type)
{
    using core::TFieldType;
    return type == TFieldType::ftSmallint || type == TFieldType::ftInteger || type == TFieldType::ftFloat ||
           type == TFieldType::ftBytes || type == TFieldType::ftVarBytes || type == TFieldType::ftAutoInc ||
           type == TFieldType::ftLargeint;
}

} // namespace

// --- Definitions -----------------------------------------------------------------------------------------

TStrColumn2::TStrColumn2(TStrGrid2* grid, int index) : title_(QStringLiteral("Column%1").arg(index)), grid_(grid) {}

// A title may be a reference that the session resolves to a caption, so Title() can differ from
// what was passed in.
void TStrColumn2::SetTitle(const QString& title)
{
    title_ = forms::CurrentControlSession().ResolveMsgCaption(title, true);
}

// Copies the look of a column, not its place or binding: DataField, OrderIndex, CustomColType,
// Level and FocusControl stay as they are in the target. The title is copied already resolved, so
// it does not pass through SetTitle again.
void TStrColumn2::Assign(const TStrColumn2& Source)
{
    title_ = Source.title_;
    width_ = Source.width_;
    EditMask = Source.EditMask;
    Alignment = Source.Alignment;
    Font = Source.Font;
    Color = Source.Color;
    ColMaxWidth = Source.ColMaxWidth;
    QJDType = Source.QJDType;
    QJDOndalikTipi = Source.QJDOndalikTipi;
    ColVisible = Source.ColVisible;
    DrawGradient = Source.DrawGradient;
    DrawOddColor = Source.DrawOddColor;
    if (grid_)
        grid_->update();
}

TStrColumn2& TStrColumns2::Add()
{
    // Count() is read before the insertion, so the first definition is titled Column0. Holding the
    // items by pointer keeps a returned reference valid when the vector grows.
    items_.push_back(std::make_unique<TStrColumn2>(XstrGrid, Count()));
    return *items_.back();
}

// Raises on a bad index instead of returning null, so callers that take an index need no check of
// their own.
TStrColumn2& TStrColumns2::GetStrColumn(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw platform::Exception(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return *items_[static_cast<std::size_t>(Index)];
}

void TStrColumns2::SetStrColumn(int Index, const TStrColumn2& Value)
{
    GetStrColumn(Index).Assign(Value);
}

int TStrColumns2::IndexOf(const QString& value) const
{
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<std::size_t>(i)]->DataField.compare(value, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TStrColumn2* TStrColumns2::GetItemByOrderindex(int AnIndex) const
{
    for (const auto& item : items_)
        if (item->OrderIndex == AnIndex)
            return item.get();
    return nullptr;
}

// Finds the view column by comparing trimmed captions, ignoring case, and not by the stored
// OrderIndex. With two equal captions the leftmost column wins, and a caption changed only in the
// view is no longer found.
int TStrColumns2::OrderIndexOf(const QString& value) const
{
    const int definition = IndexOf(value);
    if (definition < 0 || !XstrGrid)
        return -1;
    const QString title = items_[static_cast<std::size_t>(definition)]->Title().trimmed();
    const auto& columns = XstrGrid->DataView().Model().Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].caption.trimmed().compare(title, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// --- Rows ------------------------------------------------------------------------------------------------

QString TRowsManager::Strings(int c) const
{
    return grid_.Cells(c, row_);
}

void TRowsManager::SetStrings(int c, const QString& value)
{
    grid_.SetCells(c, row_, value);
}

// The write position is the grid's LastCol, shared by all rows, so filling two rows in turns would
// continue in one row where the other stopped.
void TRowsManager::Add(const QString& value)
{
    grid_.SetCells(grid_.LastCol, row_, value);
    ++grid_.LastCol;
}

void TRowsManager::Clear()
{
    // Without this check a row past the end would be created by SetCells, because a write appends
    // the records it lacks.
    if (row_ < 0 || row_ >= grid_.RowCount())
        return;
    for (int c = 0; c < grid_.ColCount(); ++c)
        grid_.SetCells(c, row_, QString());
}

int TRowsManager::IndexOf(const QString& value) const
{
    // The search runs from right to left, so of several equal cells the last column is returned.
    for (int c = grid_.ColCount() - 1; c >= 0; --c)
        if (grid_.Cells(c, row_) == value)
            return c;
    return -1;
}

void TRowsManager::SetText(const QString& text)
{
    // The two-character line break stands first in the pattern so that it counts as one break, not
    // two. A text of two lines fills columns 0 and 1, and lines beyond the last column are
    // dropped.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    grid_.LastCol = 0;
    for (int i = 0; i < lines.size() && i < grid_.ColCount(); ++i)
        Add(lines[i]);
}

// --- The grid --------------------------------------------------------------------------------------------

TStrGrid2::TStrGrid2(QWidget* parent) : QWidget(parent), view_(new GridView(this)), vrnEdit_(new forms::TVrnEdit(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    auto& model = view_->Model();
    model.SetSource(&table_);
    // A text kept in displayTexts_ after a failed conversion wins over the stored value; otherwise
    // message markers are resolved. OnGetDisplayText is called last, with the text chosen so far.
    model.displayText = [this](int record, int column, const QVariant& value) -> QString {
        const auto kept = displayTexts_.find({record, column});
        QString text = kept != displayTexts_.end() ? kept->second : DisplayText(value.toString());
        if (OnGetDisplayText)
            OnGetDisplayText(record, column, text);
        return text;
    };
    model.cellColor = [this](int record, int column) -> std::optional<QColor> {
        if (OnGetContentStyle)
            return OnGetContentStyle(record, column);
        return std::nullopt;
    };
    QPalette palette = view_->Tree().palette();
    palette.setColor(QPalette::Highlight, SelectedCellColor);
    view_->Tree().setPalette(palette);
    view_->Tree().setSelectionBehavior(QAbstractItemView::SelectItems);
    view_->SetMultiSelect(true);
    view_->SetGroupByBoxVisible(false);
    view_->Tree().installEventFilter(this);
    vrnEdit_->hide();
    vrnEdit_->setFrame(false);
    forms::AnswerFieldRights(*this, [this](const forms::TFieldRights& rights) {
        return FieldRights(rights.Position, rights.Enabled, rights.Visible);
    });
    // The signal comes on Return and on loss of focus, so one edit may report more than once; the
    // slot ignores a signal that arrives while the edit is hidden.
    connect(vrnEdit_, &QLineEdit::editingFinished, this, &TStrGrid2::OnDefaultVrnEditExit);
    // A double click on a check box cell flips its value and rebuilds the view at once, then
    // focuses the cell again. OnDblClick follows in every case, also when record or column is
    // negative.
    connect(view_, &GridView::RecordDoubleClicked, this, [this](int record, int column) {
        if (record >= 0 && column >= 0 &&
            view_->Model().Columns()[static_cast<std::size_t>(column)].kind == ColumnKind::CheckBox) {
            Records().SetValue(record, column, !Records().Value(record, column).toBool());
            view_->Model().Rebuild();
            view_->FocusCell(record, column);
        }
        if (OnDblClick)
            OnDblClick();
    });
    // Row holds the record number and not the visible position, so Cells(Col, Row) reads the
    // selected cell in a sorted or filtered view too. The connection belongs to the tree's present
    // selection model; giving the tree another model would replace that object and end these
    // updates.
    connect(view_->Tree().selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                Row = view_->Model().RecordOf(current);
                Col = current.column();
                SelectedRecord = Row;
                if (OnSelectionChanged)
                    OnSelectionChanged();
            });
    connect(&view_->FindEdit(), &QLineEdit::textChanged, this, [this] {
        if (OnFilter)
            OnFilter();
    });
    connect(&view_->Model(), &GridModel::ValueCommitted, this, [this](int record, int column) {
        if (CheckBoxChanged && view_->Model().Columns()[static_cast<std::size_t>(column)].kind == ColumnKind::CheckBox)
            CheckBoxChanged(record, column);
    });
    connect(view_, &GridView::ContextMenuWanted, this, [this](const QPoint& position) {
        if (CustomDataType)
            return;
        ContextPopup(nullptr);
        if (popup_)
            popup_->exec(position);
    });
    BuildPopup();
    // A control whose focus scrolls the grid to its column.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || isRightToLeft())
            return;
        // Definition i is shown in view column i + FixedCols(), so with one fixed column the
        // control of definition 2 scrolls to column 3.
        for (int i = 0; i < columns_.Count(); ++i)
            if (columns_.GetStrColumn(i).FocusControl == now) {
                LeftCol = i + FixedCols();
                if (LeftCol < ColCount())
                    view_->Tree().scrollTo(view_->Model().index(0, LeftCol));
            }
    });
}

TStrGrid2::~TStrGrid2() = default;

// Gathers the writes of one run of the event loop into a single refresh: filling 1000 cells starts
// one timer, not 1000 rebuilds. Passing this as the context drops the timer if the grid is
// destroyed first.
void TStrGrid2::ScheduleRebuild()
{
    if (rebuildDue_)
        return;
    rebuildDue_ = true;
    QTimer::singleShot(0, this, [this] { Flush(); });
}

// Brings the view up to date now if a write is pending, and otherwise costs nothing. A timer still
// running afterwards finds the flag cleared and does nothing.
void TStrGrid2::Flush()
{
    if (!rebuildDue_)
        return;
    // Cleared before the refresh, so a write made by a handler during the refresh can schedule the
    // next one.
    rebuildDue_ = false;
    view_->Refresh();
    if (view_->HasDetail())
        view_->Detail().Refresh();
}

// The source set on the view's model wins over table_, so reads and writes here follow a derived
// grid that shows records of its own.
GridSource& TStrGrid2::Records() const
{
    auto* source = view_->Model().Source();
    return source ? *source : const_cast<TableSource&>(table_);
}

// Level 1 means the detail view, whose table is bound on first use; any other level means the
// records of the main view.
GridSource& TStrGrid2::SourceOf(int level)
{
    if (level == 1) {
        if (!view_->HasDetail() || view_->Detail().Model().Source() != &detailTable_)
            view_->Detail().Model().SetSource(&detailTable_);
        return detailTable_;
    }
    return Records();
}

// Counts the records of the source, including those a filter hides; a loop up to RowCount()
// therefore needs record numbers, not filtered rows.
int TStrGrid2::RowCount() const
{
    return Records().RecordCount();
}

int TStrGrid2::ColCount() const
{
    return view_->Model().columnCount();
}

void TStrGrid2::ApplyFixedColumn(int column)
{
    auto& definition = view_->Model().Columns()[static_cast<std::size_t>(column)];
    definition.fixed = true;
    definition.caption.clear();
    view_->SetColumnWidth(column, 2);
    view_->SetColumnHidden(column, !FixedColEnable);
}

// Grows the records to ARow + 1 and the columns to ACol + 1, then applies the definition if one is
// given. ARow = -1 adds no record, which is how InitGrid2 builds columns for an empty grid. With
// one column present, ACol = 3 adds Col2, Col3 and Col4. The source's AppendRecord must raise
// RecordCount(), or the loop would not end.
void TStrGrid2::MakeSureOfCell(int ACol, int ARow, const TStrColumn2* definition, int level)
{
    GridView& view = level == 1 ? view_->Detail() : *view_;
    GridSource& records = SourceOf(level);
    while (records.RecordCount() <= ARow) {
        records.AppendRecord();
        LastCol = 0;
    }
    auto& columns = view.Model().Columns();
    bool added = false;
    while (static_cast<int>(columns.size()) <= ACol) {
        GridColumn column;
        column.name = QStringLiteral("Col") + QString::number(columns.size() + 1);
        columns.push_back(std::move(column));
        added = true;
    }
    if (added)
        view.Refresh();
    if (definition) {
        // Taken only after the columns have grown, since push_back may move the elements and leave
        // an earlier reference dangling.
        auto& column = columns[static_cast<std::size_t>(ACol)];
        switch (definition->CustomColType) {
        case TCxCustomColType::ctText:
            column.kind = ColumnKind::Text;
            column.editable = false;
            break;
        case TCxCustomColType::ctCheckBox:
            column.kind = ColumnKind::CheckBox;
            column.editable = true;
            column.alignment = Qt::AlignCenter;
            // The number is the column count, not the index: a check box just added as column 3
            // gets the prefix chk4_.
            column.name = QStringLiteral("chk%1_%2").arg(columns.size()).arg(definition->DataField);
            break;
        case TCxCustomColType::ctButton:
            column.kind = ColumnKind::Button;
            column.editable = true;
            column.name = QStringLiteral("btn%1_%2").arg(columns.size()).arg(definition->DataField);
            break;
        }
        column.caption = definition->Title();
        column.color = definition->Color;
        view.Refresh();
        if (definition->Width() > 0)
            view.SetColumnWidth(ACol, definition->Width());
        view.SetColumnHidden(ACol, !definition->ColVisible);
    }
    // Runs last so that a definition applied above cannot leave its caption on a fixed column.
    for (int column = 0; column < FixedCols() && column < static_cast<int>(columns.size()); ++column)
        if (&view == view_)
            ApplyFixedColumn(column);
}

// Stores Text converted by Type. Numbers are parsed, dates are stored in the form DBDateStr gives,
// and everything else stays text. A number that cannot be parsed is kept as the given text, so bad
// input raises nothing to the caller.
void TStrGrid2::SetTypedCell(int ACol, int ARow, core::TFieldType Type, const QString& Text)
{
    // Comes before the row check, so a negative row still creates the column although no value is
    // written.
    MakeSureOfCell(ACol, ARow, nullptr, 0);
    if (ARow < 0)
        return;
    // A text kept from an earlier failed conversion would otherwise hide the new value. The key is
    // record first, then column, the reverse of the parameter order.
    displayTexts_.erase({ARow, ACol});
    QVariant value;
    try {
        if (IsNumberType(Type)) {
            // One numeric cell turns the alignment of the whole column to the right.
            view_->Model().Columns()[static_cast<std::size_t>(ACol)].alignment = Qt::AlignRight | Qt::AlignVCenter;
            // With a point as thousand separator, 1.234 is stored as 1234. Blank text is stored as
            // a null value, which Cells returns as an empty string.
            const QString plain = QString(Text).remove(platform::FormatSettings().ThousandSeparator).trimmed();
            if (plain.isEmpty())
                value = QVariant();
            else if (Type == core::TFieldType::ftFloat)
                value = platform::StrToFloat(plain);
            else
                value = platform::StrToInt(plain);
        } else if (core::IsDateFieldType(Type)) {
            const auto date = platform::TryStrToDateTime(Text, platform::FormatSettings());
            if (!date)
                return; // a text that is no date leaves the cell as it was
            value = core::DBDateStr(*date);
        } else {
            value = Text;
        }
    } catch (const platform::Exception&) {
        // A value that cannot be stored shows as the text it was given.
        displayTexts_[{ARow, ACol}] = Text;
        // The text is stored as well as kept for display, so Cells returns exactly what was given.
        value = Text;
    }
    Records().SetValue(ARow, ACol, value);
    ScheduleRebuild();
}

// Reading outside the grid gives an empty string and never grows it, unlike a write. Doubles go
// through FloatToStr rather than the conversion built into QVariant.
QString TStrGrid2::Cells(int ACol, int ARow) const
{
    if (ARow < 0 || ARow >= RowCount() || ACol < 0 || ACol >= ColCount())
        return {};
    const QVariant value = Records().Value(ARow, ACol);
    if (value.typeId() == QMetaType::Double)
        return platform::FloatToStr(value.toDouble());
    return value.isNull() || !value.isValid() ? QString() : value.toString();
}

void TStrGrid2::SetCells(int ACol, int ARow, const QString& Value)
{
    SetTypedCell(ACol, ARow, core::TFieldType::ftString, Value);
}

// Translates a row of the filtered view to its record number: if the filter lets records 1 and 3
// through in that order, row 1 is record 3 and row 2 gives -1. The pending rebuild must run first,
// or the list would reflect the state before the last writes.
int TStrGrid2::RecordAtFiltered(int row) const
{
    const_cast<TStrGrid2*>(this)->Flush();
    const auto records = view_->Model().FilteredRecords();
    return row >= 0 && row < static_cast<int>(records.size()) ? records[static_cast<std::size_t>(row)] : -1;
}

QString TStrGrid2::FilteredCells(int ACol, int ARow) const
{
    return Cells(ACol, RecordAtFiltered(ARow));
}

// A row beyond the filtered ones is ignored, not appended. The write schedules a rebuild that the
// next filtered access runs, so a value that changes what the filter lets through can shift the
// row numbers between two calls.
void TStrGrid2::SetFilteredCells(int ACol, int ARow, const QString& Value)
{
    const int record = RecordAtFiltered(ARow);
    if (record >= 0)
        SetCells(ACol, record, Value);
}

TStrColumn2& TStrGrid2::Cols(int i)
{
    auto& definition = columns_.GetStrColumn(i);
    const int column = i + 1;
    if (column < ColCount())
        definition.SetTitle(view_->Model().Columns()[static_cast<std::size_t>(column)].caption);
    return definition;
}

int TStrGrid2::ColWidths(int Index) const
{
    return Index >= 0 && Index < ColCount() ? view_->ColumnWidth(Index) : DefaultColWidth;
}

void TStrGrid2::SetColWidths(int Index, int Value)
{
    if (Index < 0 || Index >= ColCount())
        return;
    // Zero or a negative width hides the column instead of resizing it; a later positive width
    // shows it again.
    if (Value > 0) {
        view_->SetColumnHidden(Index, false);
        view_->SetColumnWidth(Index, Value);
    } else {
        view_->SetColumnHidden(Index, true);
    }
}

void TStrGrid2::SetColCount(int Value)
{
    if (!IsGridLoaded() || ColCount() >= Value)
        return;
    auto& definition = columns_.Add();
    definition.OrderIndex = columns_.Count() - 1 + FixedCols();
    MakeSureOfCell(definition.OrderIndex, -1, &definition, 0);
    ApplyBestFitColumns(false);
}

// Takes only the caption and visibility from the definition; kind and colour keep the defaults of
// GridColumn, and the column starts 60 wide whatever width the definition has.
void TStrGrid2::AddNewCol(int col)
{
    const auto& definition = columns_.GetStrColumn(col);
    GridColumn column;
    column.name = QStringLiteral("Col") + QString::number(ColCount() + 1);
    column.caption = definition.Title();
    view_->Model().Columns().push_back(std::move(column));
    view_->Refresh();
    view_->SetColumnWidth(ColCount() - 1, 60);
    view_->SetColumnHidden(ColCount() - 1, !definition.ColVisible);
}

void TStrGrid2::Loaded()
{
    vrnEdit_->setFixedHeight(std::max(DefaultRowHeight, 14));
    RefreshColumnsQJDValues();
}

// Every definition takes the session's decimal display, but the decimal counts are read only for
// columns with a numeric display type; if the session has none, they become default values.
void TStrGrid2::RefreshColumnsQJDValues()
{
    const auto& controls = forms::CurrentControlSession();
    for (int i = 0; i < columns_.Count(); ++i) {
        auto& definition = columns_.GetStrColumn(i);
        definition.QJDOndalikTipi = controls.DecimalDisplay(this);
        if (definition.QJDType != core::TQJDType::ndstNone)
            definition.QJDVal = controls.DecimalCounts(this).value_or(core::TQJDVal{});
    }
}

// Empties the grid and builds its view columns from the definitions, so it must run before cells
// are filled. With one fixed column, definition 0 gets OrderIndex 1, the number by which
// FieldRights later finds it. The stored layout is loaded last because it applies to columns that
// must already exist.
void TStrGrid2::InitGrid2()
{
    ClearAllLines();
    for (int i = 0; i < columns_.Count(); ++i) {
        auto& definition = columns_.GetStrColumn(i);
        definition.OrderIndex = i + FixedCols();
        MakeSureOfCell(definition.OrderIndex, -1, &definition, definition.Level == 1 ? 1 : 0);
    }
    Flush();
    if (SaveLayoutEnable)
        LoadLayoutGrid();
}

void TStrGrid2::ClearAllLines()
{
    table_.Clear();
    // The kept texts go by record number and would otherwise show up on the new records that reuse
    // those numbers.
    displayTexts_.clear();
    view_->Refresh();
}

// R is a record number. Row and Col are set by hand as well, because the selection model sends no
// change when the cell was already current.
void TStrGrid2::SelectAndFocusCell(int R, int C)
{
    Flush();
    view_->Tree().setFocus();
    view_->FocusCell(R, C);
    Row = R;
    Col = C;
}

void TStrGrid2::SetFixedColWidth(int TextWidth)
{
    // The width is that of the number written out, not TextWidth pixels: 1000 makes room for four
    // digits.
    if (ColCount() > 0)
        view_->SetColumnWidth(0, fontMetrics().horizontalAdvance(QString::number(TextWidth)));
    FixedColWidth = TextWidth;
}

// Marks only the records the current filter lets through; hidden ones keep their marks. Flush
// makes that list current before it is read.
void TStrGrid2::CheckAllValue(bool Value, int CheckBoxColItemIndex)
{
    Flush();
    for (const int record : view_->Model().FilteredRecords())
        Records().SetValue(record, CheckBoxColItemIndex, Value);
    view_->Refresh();
}

void TStrGrid2::CheckRowValue(bool Value, int CheckBoxColItemIndex, int RecordIndex)
{
    Records().SetValue(RecordIndex, CheckBoxColItemIndex, Value);
    view_->Refresh();
}

// Collects from all records, filtered out or not. Items and Objects run in parallel: with records
// 1 and 4 checked, Objects is {1, 4} and Items holds their two values in that order.
TCheckedValueList TStrGrid2::GetCheckedValueList(int ACheckBoxColIndex, bool WithQuated, int AValueColIndex) const
{
    TCheckedValueList result{std::make_unique<platform::TStringList>(), {}};
    if (WithQuated)
        result.Items->Delimiter = QLatin1Char(',');
    for (int record = 0; record < Records().RecordCount(); ++record) {
        if (!Records().Value(record, ACheckBoxColIndex).toBool())
            continue;
        const QString text = Records().Value(record, AValueColIndex).toString();
        result.Items->Add(WithQuated ? core::Trnk(text) : text);
        result.Objects.push_back(record);
    }
    return result;
}

// Resolves a text made of the marker and either a message number or a module and a number
// separated by a comma. Module 23 reads the message under 255. A part that is not a number, more
// than two parts or an unknown module gives the text back unchanged, so ordinary data that happens
// to begin like a marker still shows.
QString TStrGrid2::DisplayText(const QString& text) const
{
    if (!text.startsWith(MessageTextMarker, Qt::CaseInsensitive))
        return text;
    const QStringList parts = text.mid(MessageTextMarker.size()).split(QLatin1Char(','));
    bool numberOk = false;
    const int number = parts.last().trimmed().toInt(&numberOk);
    if (!numberOk || parts.size() > 2)
        return text;
    try {
        if (parts.size() == 1)
            return core::AktifMesajGetir(number);
        bool moduleOk = false;
        const int module = parts.first().trimmed().toInt(&moduleOk);
        if (!moduleOk)
            return text;
        if (module == CommonModuleInMarker)
            return core::MesajGetir(number, 255);
        (void)core::ModulNoToVorelkModul(static_cast<std::int16_t>(module)); // raises for a module not in the table
        return core::MesajGetir(number, module);
    } catch (const platform::Exception&) {
        return text;
    }
}

// Position is compared with the definitions' OrderIndex. If no definition has it, nothing changes
// and the usual answer is still returned. Exceptions from the platform layer reach the caller as
// EVorelkWarning.
int TStrGrid2::FieldRights(int Position, bool Enabled, bool Visible)
{
    try {
        if (auto* definition = columns_.GetItemByOrderindex(Position)) {
            definition->ColVisible = Visible;
            definition->ColEnabled = Enabled;
            if (!Visible && Position < ColCount()) {
                // Out of the column chooser too, so the user cannot show it again.
                view_->Model().Columns()[static_cast<std::size_t>(Position)].customizable = false;
                view_->SetColumnHidden(Position, true);
            }
        }
    } catch (const platform::Exception& error) {
        throw core::EVorelkWarning(QStringLiteral("Form bazı güvenlik hatası\r\n") + error.Message());
    }
    return FieldRightsAnswer;
}

// Lays the edit over the header section under MouseX, which is measured in the header's own
// coordinates. Returns false and leaves the edit alone over a fixed column or past the last
// section.
bool TStrGrid2::ShowVrnEdit(int MouseX)
{
    auto* header = view_->Tree().header();
    const int column = header->logicalIndexAt(MouseX);
    if (column < 0 || column < FixedCols() || view_->Model().Columns()[static_cast<std::size_t>(column)].fixed)
        return false;
    const QPoint origin = header->mapTo(this, QPoint(header->sectionViewportPosition(column), 0));
    vrnEdit_->setGeometry(origin.x() + 1, origin.y(), header->sectionSize(column) + 1, header->height());
    vrnEdit_->clear();
    vrnEdit_->show();
    vrnEdit_->raise();
    vrnEdit_->setFocus();
    editColumn_ = column;
    return true;
}

void TStrGrid2::OnDefaultVrnEditExit()
{
    // Once the edit is hidden, a further signal must not repeat the search or call OnVrnEditExit
    // again.
    if (!vrnEdit_->isVisible())
        return;
    const QString text = vrnEdit_->text();
    // Looks for the first record, in source order, whose cell equals the whole text, including
    // case. Without a match the focused cell stays, and an empty text just closes the edit.
    if (!text.isEmpty() && editColumn_ >= 0)
        for (int record = 0; record < RowCount(); ++record)
            if (Cells(editColumn_, record) == text) {
                Flush();
                Row = record;
                Col = editColumn_;
                view_->FocusCell(record, editColumn_);
                break;
            }
    vrnEdit_->hide();
    if (view_->Tree().isEnabled() && view_->Tree().isVisible())
        view_->Tree().setFocus();
    view_->Tree().viewport()->update();
    if (OnVrnEditExit)
        OnVrnEditExit();
}

// --- Menu, exports and layout ----------------------------------------------------------------------------

void TStrGrid2::BuildPopup()
{
    // ContextPopup finds these items by their object names and uses the results without a null
    // check, so a name changed here must change there too.
    popup_ = new QMenu(this);
    auto* send = popup_->addAction(forms::CurrentControlSession().Exists() ? Caption(SendMessage, {}) : QString());
    send->setObjectName(QStringLiteral("mnInternalGonderItem"));
    auto* sendMenu = new QMenu(popup_);
    auto* excel = sendMenu->addAction(Caption(ExcelMessage, QStringLiteral("Excel")));
    connect(excel, &QAction::triggered, this, &TStrGrid2::SendIt);
    send->setMenu(sendMenu);
    groupingItem_ = popup_->addAction(Caption(GroupingMessage, QStringLiteral("Gruplama")));
    groupingItem_->setObjectName(QStringLiteral("mnInternalSetGrouping"));
    groupingItem_->setCheckable(true);
    connect(groupingItem_, &QAction::triggered, this, &TStrGrid2::SetGrouping);
    auto* fit = popup_->addAction(Caption(FitColumnsMessage, QStringLiteral("Kolonları Sığdır")));
    fit->setObjectName(QStringLiteral("mnAutosizeColumns"));
    connect(fit, &QAction::triggered, this, [this] { view_->BestFit(); });
    auto* layout = popup_->addAction(Caption(LayoutMessage, QStringLiteral("Görünüm Ayarları ")));
    layout->setObjectName(QStringLiteral("mnInternalSetLayout"));
    auto* layoutMenu = new QMenu(popup_);
    auto* save = layoutMenu->addAction(Caption(SaveLayoutMessage, QStringLiteral("Görünümü Sakla")));
    save->setObjectName(QStringLiteral("mnInternalSaveLayOut"));
    connect(save, &QAction::triggered, this, &TStrGrid2::SaveLayoutGrid);
    auto* reset = layoutMenu->addAction(Caption(DeleteLayoutMessage, QStringLiteral("Standart Görünüm")));
    reset->setObjectName(QStringLiteral("mnInternaldeleteLayOut"));
    connect(reset, &QAction::triggered, this, &TStrGrid2::DeleteLayoutGrid);
    layout->setMenu(layoutMenu);
}

// With null it prepares the grid's own popup; with a form's menu it also adds the family items to
// that menu. GonderEnable limits the send item only in the second case.
void TStrGrid2::ContextPopup(QMenu* formMenu)
{
    const auto item = [this](const char* name) { return popup_->findChild<QAction*>(QLatin1String(name)); };
    QAction* send = item("mnInternalGonderItem");
    QAction* layout = item("mnInternalSetLayout");
    send->setVisible(formMenu ? GonderEnable : true);
    send->setEnabled(formMenu ? GonderEnable : true);
    layout->setVisible(SaveLayoutEnable);
    groupingItem_->setChecked(view_->GroupByBoxVisible());
    if (!formMenu)
        return;
    // A form's own menu gets the family items it lacks, each after a separator.
    for (QAction* family : {groupingItem_, GonderEnable ? send : nullptr, SaveLayoutEnable ? layout : nullptr,
                            item("mnAutosizeColumns")}) {
        // Null stands for an item that is switched off.
        if (!family)
            continue;
        bool present = false;
        // Items are compared by text, so passing the same form menu again adds nothing twice.
        for (QAction* existing : formMenu->actions())
            present = present || existing->text() == family->text();
        if (present)
            continue;
        formMenu->addSeparator();
        // The action itself is shared, not copied: popup_ still owns it, and the grouping check
        // mark is the same in both menus.
        formMenu->addAction(family);
    }
}

void TStrGrid2::SetGrouping()
{
    view_->SetGroupByBoxVisible(!view_->GroupByBoxVisible());
    groupingItem_->setChecked(view_->GroupByBoxVisible());
}

// The flag has no effect here; grids with CustomDataType keep their widths.
void TStrGrid2::ApplyBestFitColumns(bool)
{
    if (!CustomDataType)
        view_->BestFit();
}

void TStrGrid2::SendIt()
{
    // The handler runs before Flush so that cells it writes are part of the exported view.
    if (OnBeforeExport)
        OnBeforeExport();
    Flush();
    // A fresh unique name for each export keeps a file still open from an earlier one from being
    // overwritten.
    const QString path =
        QDir(forms::GetTempDir()).filePath(QUuid::createUuid().toString(QUuid::WithBraces) + QStringLiteral(".xlsx"));
    try {
        view_->ExportXlsx(path);
    } catch (const platform::Exception&) {
        core::ShowVorelkMesaj(core::MesajGetir(1482, 255), 2);
        return;
    }
    OpenExportedFile(path);
}

// Reports failure by an empty result and shows no message, unlike SendIt; callers have to test
// what comes back.
QString TStrGrid2::ExportToFile(const QString& AfileName)
{
    Flush();
    try {
        view_->ExportText(AfileName);
    } catch (const platform::Exception&) {
        return {};
    }
    return AfileName;
}

// Saving, loading and deleting meet on the same stored layout only while objectName stays
// unchanged.
QString TStrGrid2::LayoutKey() const
{
    return StrGridLayoutKey(objectName());
}

void TStrGrid2::SaveLayoutGrid()
{
    SaveGridLayout(*view_, LayoutKey());
}

void TStrGrid2::LoadLayoutGrid()
{
    // The stored widths stay: the automatic best fit counts as done.
    if (LoadGridLayout(*view_, LayoutKey()))
        AutoBestAlreadyDone = true;
}

// Removes the stored layout only; the open view is not passed on and keeps its present look.
void TStrGrid2::DeleteLayoutGrid()
{
    DeleteGridLayout(LayoutKey());
}

// The handlers see a key before the tree does, and the tree still receives it afterwards.
// OnKeyPress is limited to keys that produce text, so arrow keys reach only OnKeyDown.
bool TStrGrid2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &view_->Tree() && event->type() == QEvent::KeyPress) {
        auto& key = *static_cast<QKeyEvent*>(event);
        if (OnKeyDown)
            OnKeyDown(key);
        if (OnKeyPress && !key.text().isEmpty())
            OnKeyPress(key);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace grids
