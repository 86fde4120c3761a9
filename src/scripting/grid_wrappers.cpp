/*
 * Gives scripts property access to two families of grids, one over forms::TStrGrid and one over
 * grids::TStrGrid2, each with a derived query grid that adds SQL lines, an active flag and a
 * source query. A script's property name is looked up in a Members table, whose getter or setter
 * fetches the grid from the wrapper's root, checks the argument where needed and passes it on.
 * StrColumn hands out a separate object per column, tied to its grid and able to tell whether the
 * grid still holds that column. The column objects of both families share one template, with the
 * bodies specialised here because one column type works through methods and the other mostly
 * through plain members. Registration happens as a side effect of initialising two constants,
 * before any script can ask for a wrapper.
 */
#include "scripting/grid_wrappers.h"

#include "automation/query_object.h"
#include "data/automation_string_list.h"
#include "forms/paint_box.h"
#include "forms/string_grid.h"
#include "grids/query_grid.h"
#include "grids/query_grid2.h"
#include "grids/string_grid2.h"
#include "platform/string_list.h"
#include "platform/ui/control_properties.h"
#include "scripting/font_object.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>

namespace scripting {

namespace {

// The value is of no use in itself: the lambda exists to run once while the program's static
// objects are initialised, and maybe_unused keeps the compiler quiet about a constant that nobody
// reads. The tables are passed as function addresses, so no Members table has to be built at this
// point.
[[maybe_unused]] const bool interfacesRegistered = [] {
    RegisterVrnInterface<VrnTStrGrid>(QStringLiteral("IVrnTStrGrid"), IVrnTStrGridGuid, &VrnTStrGrid::Members);
    RegisterVrnInterface<VrnTXGrid>(QStringLiteral("IVrnTXGrid"), IVrnTXGridGuid, &VrnTXGrid::Members);
    RegisterVrnInterface<VrnTcxStrGrid>(QStringLiteral("IVrnTcxStrGrid"), IVrnTcxStrGridGuid, &VrnTcxStrGrid::Members);
    RegisterVrnInterface<VrnTcxXGrid>(QStringLiteral("IVrnTcxXGrid"), IVrnTcxXGridGuid, &VrnTcxXGrid::Members);
    RegisterVrnInterface<VrnTStrColumn>(QStringLiteral("IVrnTStrColumn"), IVrnTStrColumnGuid, &VrnTStrColumn::Members);
    RegisterVrnInterface<VrnTStrColumn2>(QStringLiteral("IVrnTStrColumn2"), IVrnTStrColumn2Guid,
                                         &VrnTStrColumn2::Members);
    // The grids by the class names that select their wrappers.
    platform::ui::RegisterControlClass({&grids::TVorelkGrid::staticMetaObject, {QStringLiteral("TVorelkGrid")}, {}});
    platform::ui::RegisterControlClass({&grids::TStrGrid2::staticMetaObject, {QStringLiteral("TStrGrid2")}, {}});
    platform::ui::RegisterControlClass({&grids::TVorelkGrid2::staticMetaObject, {QStringLiteral("TVorelkGrid2")}, {}});
    return true;
}();

// Only the four grid wrappers get a proxy class. The column objects cannot be made from a root
// alone, as their constructors need a grid and one of its columns, so scripts reach them through
// StrColumn.
[[maybe_unused]] const bool proxiesDeclared = [] {
    DeclareProxyClass(11, QStringLiteral("VrnPTStrGrid"), ProxyFactory<VrnTStrGrid>());
    DeclareProxyClass(16, QStringLiteral("VrnPTXGrid"), ProxyFactory<VrnTXGrid>());
    DeclareProxyClass(18, QStringLiteral("VrnPTcxStrGrid"), ProxyFactory<VrnTcxStrGrid>());
    DeclareProxyClass(19, QStringLiteral("VrnPTcxXGrid"), ProxyFactory<VrnTcxXGrid>());
    return true;
}();

// Alignments cross as 0 left, 1 right, 2 centre; the vertical part stays.
std::int32_t AlignmentNumber(Qt::Alignment alignment)
{
    // The flags are tested one by one because the value also carries vertical bits:
    // Qt::AlignCenter, which is AlignHCenter with AlignVCenter, gives 2. Whatever has neither the
    // right nor the centre flag, a justified text or an empty value included, reads as 0.
    if (alignment & Qt::AlignRight)
        return 1;
    if (alignment & Qt::AlignHCenter)
        return 2;
    return 0;
}

// Replaces the horizontal part of an alignment and keeps the vertical part of the one before. With
// number 2 and AlignRight | AlignVCenter before, the result is AlignHCenter | AlignVCenter.
// Callers must therefore pass the column's present alignment, not a default.
Qt::Alignment AlignmentOf(std::int32_t number, Qt::Alignment before)
{
    const Qt::Alignment vertical = before & Qt::AlignVertical_Mask;
    switch (number) {
    case 0: return Qt::AlignLeft | vertical;
    case 1: return Qt::AlignRight | vertical;
    case 2: return Qt::AlignHCenter | vertical;
    default: throw platform::Exception(QStringLiteral("An alignment is 0, 1 or 2, not %1").arg(number));
    }
}

// Checks the number before the cast, since a cast alone would let a value through that names no
// enumerator. The upper limit is ndstDovFiyat, so a kind added behind it in the enumeration is
// refused until this limit moves too.
core::TQJDType NumberKindOf(std::int32_t value)
{
    if (value < 0 || value > static_cast<std::int32_t>(core::TQJDType::ndstDovFiyat))
        throw platform::Exception(QStringLiteral("There is no number kind %1").arg(value));
    return static_cast<core::TQJDType>(value);
}

// The range is checked on the 32-bit value, before narrowing: 32768 would otherwise turn into
// -32768. The one negative width let through is -1, which the second family of columns uses for a
// hidden column.
std::int16_t ColumnWidthOf(std::int32_t value)
{
    // The column keeps a 16-bit width.
    if (value < -1 || value > 32767)
        throw platform::Exception(QStringLiteral("A column width lies between -1 and 32767, not %1").arg(value));
    return static_cast<std::int16_t>(value);
}

// Refuses negative numbers only; zero passes. It serves counts as well as default row heights and
// column widths, which is why those fail with the same text about an index.
void CheckCount(std::int32_t value)
{
    if (value < 0)
        throw platform::Exception(QStringLiteral("Grid index out of range"));
}

// A query grid's own SQL lines as a script's string list: a change goes into the lines in place, so an open
// grid stays open and reads the new text at its next open.
template <class Grid>
std::shared_ptr<data::TVrnStrings> SqlLinesOf(Grid& grid)
{
    // The two lambdas go into the returned string list and are called after this function has
    // ended, so they hold the guarded pointer by value. A QPointer becomes null when its object is
    // destroyed, where a plain pointer would keep the old address.
    QPointer<Grid> guarded(&grid);
    return LinkedStrings(
        grid, [guarded] { return guarded->SQLLines(); },
        [guarded](const QStringList& lines) { guarded->SQLLines() = lines; });
}

} // namespace

// ---- VrnTStrGrid

VrnTStrGrid::VrnTStrGrid(QObject* Root, const QString& VrnIID) : VrnTWinControl(Root, VrnIID) {}

// The grid is taken from the root at each call and never kept in the wrapper, so every property
// access goes through RootAs again.
forms::TStrGrid& VrnTStrGrid::GetVrnStrGrid() const
{
    return RootAs<forms::TStrGrid>();
}

std::int32_t VrnTStrGrid::Get_Col()
{
    return GetVrnStrGrid().Col();
}

// Moves the current cell sideways and keeps its row. Where there is no current cell yet, the row
// comes from the fixed row count, capped at the last row: 1 fixed row of 10 gives row 1, while a
// grid whose single row is fixed gives min(1, 0), row 0.
void VrnTStrGrid::Set_Col(std::int32_t Value)
{
    forms::TStrGrid& grid = GetVrnStrGrid();
    if (Value < 0 || Value >= grid.ColCount())
        throw platform::Exception(QStringLiteral("Grid index out of range"));
    // A grid always has a current cell: without one, its row is the first scrollable.
    grid.setCurrentCell(grid.Row() < 0 ? std::min(grid.FixedRows(), grid.RowCount() - 1) : grid.Row(), Value);
}

std::int32_t VrnTStrGrid::Get_ColCount()
{
    return GetVrnStrGrid().ColCount();
}

// Zero is a valid count here; a negative one is refused before the grid is touched.
void VrnTStrGrid::Set_ColCount(std::int32_t Value)
{
    CheckCount(Value);
    GetVrnStrGrid().SetColCount(Value);
}

std::int32_t VrnTStrGrid::Get_DefaultRowHeight()
{
    // The default height has no field of its own: it is the default section size of the vertical
    // header, just as the default column width is that of the horizontal one.
    return GetVrnStrGrid().verticalHeader()->defaultSectionSize();
}

void VrnTStrGrid::Set_DefaultRowHeight(std::int32_t Value)
{
    forms::TStrGrid& grid = GetVrnStrGrid();
    CheckCount(Value);
    grid.verticalHeader()->setDefaultSectionSize(Value);
}

std::int32_t VrnTStrGrid::Get_FixedCols()
{
    return GetVrnStrGrid().FixedCols();
}

// The comparison with ColCount is strict, so at least one column stays scrollable: a grid of 5
// columns takes 0 to 4. A grid without columns refuses even 0. When a script shrinks or grows a
// grid, the order of its assignments to ColCount and FixedCols therefore matters.
void VrnTStrGrid::Set_FixedCols(std::int32_t Value)
{
    forms::TStrGrid& grid = GetVrnStrGrid();
    if (Value < 0 || Value >= grid.ColCount())
        throw platform::Exception(QStringLiteral("Fixed column count must be less than column count"));
    grid.SetFixedCols(Value);
}

std::int32_t VrnTStrGrid::Get_FixedRows()
{
    return GetVrnStrGrid().FixedRows();
}

// Same rule as for the fixed columns: at least one row must remain that is not fixed, so RowCount
// has to be set high enough first.
void VrnTStrGrid::Set_FixedRows(std::int32_t Value)
{
    forms::TStrGrid& grid = GetVrnStrGrid();
    if (Value < 0 || Value >= grid.RowCount())
        throw platform::Exception(QStringLiteral("Fixed row count must be less than row count"));
    grid.SetFixedRows(Value);
}

// columnAt(0) gives the column at the left edge of the viewport, or -1 where there is none, as in
// an empty grid. The result is never below the fixed columns: with 2 of them and column 0 at the
// edge it is 2, which Set_LeftCol accepts as long as the grid has a third column.
std::int32_t VrnTStrGrid::Get_LeftCol()
{
    forms::TStrGrid& grid = GetVrnStrGrid();
    const int first = grid.columnAt(0);
    return std::max(first < 0 ? 0 : first, grid.FixedCols());
}

void VrnTStrGrid::Set_LeftCol(std::int32_t Value)
{
    forms::TStrGrid& grid = GetVrnStrGrid();
    if (Value < grid.FixedCols() || Value >= grid.ColCount())
        throw platform::Exception(QStringLiteral("Grid index out of range"));
    // The scroll bar counts in different units by scroll mode. Per item, its value is a position
    // among the columns, hence the visual index, which follows columns that were moved. Per pixel,
    // the column's viewport position is relative to the present scroll offset and has to be added
    // to it: with the bar at 120 and the column at 80, the new value is 200. setValue clamps to
    // the bar's range, so a column near the end may stop short of the left edge.
    QScrollBar* bar = grid.horizontalScrollBar();
    if (grid.horizontalScrollMode() == QAbstractItemView::ScrollPerItem)
        bar->setValue(grid.horizontalHeader()->visualIndex(Value));
    else
        bar->setValue(bar->value() + grid.columnViewportPosition(Value));
}

std::int32_t VrnTStrGrid::Get_Row()
{
    return GetVrnStrGrid().Row();
}

// The counterpart of Set_Col: the column is kept, and without a current cell it is the first one
// behind the fixed columns, capped at the last column.
void VrnTStrGrid::Set_Row(std::int32_t Value)
{
    forms::TStrGrid& grid = GetVrnStrGrid();
    if (Value < 0 || Value >= grid.RowCount())
        throw platform::Exception(QStringLiteral("Grid index out of range"));
    grid.setCurrentCell(Value, grid.Col() < 0 ? std::min(grid.FixedCols(), grid.ColCount() - 1) : grid.Col());
}

std::int32_t VrnTStrGrid::Get_RowCount()
{
    return GetVrnStrGrid().RowCount();
}

void VrnTStrGrid::Set_RowCount(std::int32_t Value)
{
    CheckCount(Value);
    GetVrnStrGrid().SetRowCount(Value);
}

// Works like Get_LeftCol: rowAt(0) is -1 when no row lies at the top edge, and fixed rows are
// never reported as the top row.
std::int32_t VrnTStrGrid::Get_TopRow()
{
    forms::TStrGrid& grid = GetVrnStrGrid();
    const int first = grid.rowAt(0);
    return std::max(first < 0 ? 0 : first, grid.FixedRows());
}

void VrnTStrGrid::Set_TopRow(std::int32_t Value)
{
    forms::TStrGrid& grid = GetVrnStrGrid();
    if (Value < grid.FixedRows() || Value >= grid.RowCount())
        throw platform::Exception(QStringLiteral("Grid index out of range"));
    // scrollTo needs a valid index, and a model gives an invalid one for a negative column. Col()
    // is negative while the grid has no current cell, so column 0 stands in then.
    grid.scrollTo(grid.model()->index(Value, std::max(grid.Col(), 0)), QAbstractItemView::PositionAtTop);
}

QString VrnTStrGrid::Get_Cells(std::int32_t ACol, std::int32_t ARow)
{
    return GetVrnStrGrid().VrnCells(ACol, ARow);
}

// The column comes before the row, the reverse of Qt's own order for cells. The bounds are checked
// here for a write, while Get_Cells passes its indexes straight to VrnCells.
void VrnTStrGrid::Set_Cells(std::int32_t ACol, std::int32_t ARow, const QString& Value)
{
    forms::TStrGrid& grid = GetVrnStrGrid();
    if (ACol < 0 || ARow < 0 || ACol >= grid.ColCount() || ARow >= grid.RowCount())
        throw platform::Exception(QStringLiteral("Grid index out of range"));
    grid.SetVrnCells(ACol, ARow, Value);
}

// Builds a new object at each read, so two reads of one index give two objects over the same
// column. The index check relies on ListIndexOutOfBounds leaving by an exception, because the code
// below it uses the index regardless.
std::shared_ptr<platform::DispatchObject> VrnTStrGrid::Get_StrColumn(std::int32_t Index)
{
    forms::TStrGrid& grid = GetVrnStrGrid();
    if (Index < 0 || Index >= grid.StrColumnCount())
        ListIndexOutOfBounds(Index);
    return std::make_shared<VrnTStrColumn>(grid, grid.StrColumn(Index));
}

std::int32_t VrnTStrGrid::Get_DefaultColWidth()
{
    return GetVrnStrGrid().horizontalHeader()->defaultSectionSize();
}

void VrnTStrGrid::Set_DefaultColWidth(std::int32_t Value)
{
    forms::TStrGrid& grid = GetVrnStrGrid();
    CheckCount(Value);
    grid.horizontalHeader()->setDefaultSectionSize(Value);
}

// The table is a function-local static: it is built at the first call, and the reference stays
// valid for the rest of the run. It takes in the table of VrnTWinControl, so the members of a
// plain control remain reachable. The strings are the names scripts use, and renaming one breaks
// them. A property given only a getter, such as StrColumn, cannot be assigned.
const platform::MemberTable& VrnTStrGrid::Members()
{
    using platform::Property;
    using W = VrnTStrGrid;
    static const platform::Members<W> members{
        "IVrnTStrGrid",
        VrnTWinControl::Members(),
        {Property("Col", &W::Get_Col, &W::Set_Col), Property("ColCount", &W::Get_ColCount, &W::Set_ColCount),
         Property("DefaultRowHeight", &W::Get_DefaultRowHeight, &W::Set_DefaultRowHeight),
         Property("FixedCols", &W::Get_FixedCols, &W::Set_FixedCols),
         Property("FixedRows", &W::Get_FixedRows, &W::Set_FixedRows),
         Property("LeftCol", &W::Get_LeftCol, &W::Set_LeftCol), Property("Row", &W::Get_Row, &W::Set_Row),
         Property("RowCount", &W::Get_RowCount, &W::Set_RowCount), Property("TopRow", &W::Get_TopRow, &W::Set_TopRow),
         Property("Cells", &W::Get_Cells, &W::Set_Cells), Property("StrColumn", &W::Get_StrColumn)}};
    return members;
}

// ---- VrnTXGrid

VrnTXGrid::VrnTXGrid(QObject* Root, const QString& VrnIID) : VrnTStrGrid(Root, VrnIID) {}

// Views the same root as GetVrnStrGrid does, but as the query grid type, so the properties
// inherited from VrnTStrGrid and those added here act on one object.
grids::TVorelkGrid& VrnTXGrid::GetVrnXGrid() const
{
    return RootAs<grids::TVorelkGrid>();
}

// The property has no setter in this interface: a script changes the SQL by editing the lines it
// gets here, which write through to the grid.
std::shared_ptr<platform::DispatchObject> VrnTXGrid::Get_Sql()
{
    return SqlLinesOf(GetVrnXGrid());
}

bool VrnTXGrid::Get_Active()
{
    return GetVrnXGrid().Active();
}

void VrnTXGrid::Set_Active(bool Value)
{
    GetVrnXGrid().SetActive(Value);
}

bool VrnTXGrid::Get_IntegratedWithQuery()
{
    return GetVrnXGrid().IntegratedWithQuery;
}

void VrnTXGrid::Set_IntegratedWithQuery(bool Value)
{
    GetVrnXGrid().IntegratedWithQuery = Value;
}

std::shared_ptr<automation::TVrnComQuery> VrnTXGrid::Get_SourceCQuery()
{
    return GetVrnXGrid().SourceCQuery();
}

void VrnTXGrid::Set_SourceCQuery(std::shared_ptr<automation::TVrnComQuery> Value)
{
    GetVrnXGrid().SetSourceCQuery(std::move(Value));
}

const platform::MemberTable& VrnTXGrid::Members()
{
    using platform::Property;
    using W = VrnTXGrid;
    static const platform::Members<W> members{
        "IVrnTXGrid",
        VrnTStrGrid::Members(),
        {Property("Sql", &W::Get_Sql), Property("Active", &W::Get_Active, &W::Set_Active),
         Property("IntegratedWithQuery", &W::Get_IntegratedWithQuery, &W::Set_IntegratedWithQuery),
         Property("SourceCQuery", &W::Get_SourceCQuery, &W::Set_SourceCQuery)}};
    return members;
}

// ---- VrnTcxStrGrid

VrnTcxStrGrid::VrnTcxStrGrid(QObject* Root, const QString& VrnIID) : VrnTWinControl(Root, VrnIID) {}

grids::TStrGrid2& VrnTcxStrGrid::GetVrnStrGrid() const
{
    return RootAs<grids::TStrGrid2>();
}

std::int32_t VrnTcxStrGrid::Get_Col()
{
    return GetVrnStrGrid().Col;
}

void VrnTcxStrGrid::Set_Col(std::int32_t Value)
{
    GetVrnStrGrid().Col = Value;
}

std::int32_t VrnTcxStrGrid::Get_ColCount()
{
    return GetVrnStrGrid().ColCount();
}

// Only adds columns. A value at or below the present count makes missing zero or negative, the
// loop does not run and nothing is removed. The shortfall is worked out once before the loop, as
// the count may move with each column added.
void VrnTcxStrGrid::Set_ColCount(std::int32_t Value)
{
    grids::TStrGrid2& grid = GetVrnStrGrid();
    const int missing = Value - grid.ColCount();
    for (int i = 0; i < missing; ++i) {
        grids::TStrColumn2& column = grid.StrColumns().Add();
        column.DataField.clear();
        column.ColVisible = true;
        column.CustomColType = grids::TCxCustomColType::ctText;
        // The new column is already in the collection, so Count() - 1 is its own index and the
        // numbering starts at zero: the first column of an empty collection is titled "Column0".
        column.SetTitle(QStringLiteral("Column") + QString::number(grid.StrColumns().Count() - 1));
        column.OrderIndex = grid.StrColumns().Count();
        // Comes last, after the column has its type, title and visibility, so that the grid is
        // given a column that is already filled in.
        grid.AddNewCol(grid.StrColumns().Count() - 1);
    }
}

std::int32_t VrnTcxStrGrid::Get_DefaultRowHeight()
{
    // The returned grid is not used. The call is there so that the root is still resolved before
    // the fixed answer goes out; the other getters that return NoGridValue do the same.
    GetVrnStrGrid();
    return NoGridValue;
}

// The grid keeps these values of its own; they read -1 all the same.
void VrnTcxStrGrid::Set_DefaultRowHeight(std::int32_t Value)
{
    CheckCount(Value);
    GetVrnStrGrid().DefaultRowHeight = Value;
}

std::int32_t VrnTcxStrGrid::Get_FixedCols()
{
    GetVrnStrGrid();
    return NoGridValue;
}

void VrnTcxStrGrid::Set_FixedCols(std::int32_t Value)
{
    GetVrnStrGrid().SetFixedCols(Value);
}

std::int32_t VrnTcxStrGrid::Get_LeftCol()
{
    GetVrnStrGrid();
    return NoGridValue;
}

void VrnTcxStrGrid::Set_LeftCol(std::int32_t Value)
{
    GetVrnStrGrid().LeftCol = Value;
}

std::int32_t VrnTcxStrGrid::Get_Row()
{
    // Asks the view for its focused record, while Set_Row writes the grid's Row member.
    return GetVrnStrGrid().DataView().FocusedRecord();
}

void VrnTcxStrGrid::Set_Row(std::int32_t Value)
{
    GetVrnStrGrid().Row = Value;
}

std::int32_t VrnTcxStrGrid::Get_RowCount()
{
    return GetVrnStrGrid().RowCount();
}

void VrnTcxStrGrid::Set_RowCount(std::int32_t Value)
{
    GetVrnStrGrid().SetRowCount(Value);
}

std::int32_t VrnTcxStrGrid::Get_TopRow()
{
    GetVrnStrGrid();
    return NoGridValue;
}

void VrnTcxStrGrid::Set_TopRow(std::int32_t Value)
{
    // The view scrolls by itself; it keeps no first row to set.
    GetVrnStrGrid();
    // A negative row is refused as elsewhere; any other value is accepted without effect, so
    // scripts that set TopRow on either kind of grid keep running.
    CheckCount(Value);
}

QString VrnTcxStrGrid::Get_Cells(std::int32_t ACol, std::int32_t ARow)
{
    return GetVrnStrGrid().Cells(ACol, ARow);
}

void VrnTcxStrGrid::Set_Cells(std::int32_t ACol, std::int32_t ARow, const QString& Value)
{
    GetVrnStrGrid().SetCells(ACol, ARow, Value);
}

// The number is a column's OrderIndex, not its index in the collection, so the two can differ. A
// position that no column has gives a null pointer, which must become an exception before it is
// dereferenced below.
std::shared_ptr<platform::DispatchObject> VrnTcxStrGrid::Get_StrColumn(std::int32_t OrderIndex)
{
    grids::TStrGrid2& grid = GetVrnStrGrid();
    grids::TStrColumn2* column = grid.StrColumns().GetItemByOrderindex(OrderIndex);
    if (!column)
        throw platform::Exception(QStringLiteral("The grid has no column at position %1").arg(OrderIndex));
    return std::make_shared<VrnTStrColumn2>(grid, *column);
}

std::int32_t VrnTcxStrGrid::Get_DefaultColWidth()
{
    GetVrnStrGrid();
    return NoGridValue;
}

std::int32_t VrnTcxStrGrid::Get_FixedRows()
{
    GetVrnStrGrid();
    return NoGridValue;
}

// Offers the names of IVrnTStrGrid apart from FixedRows, yet builds directly on the table of
// VrnTWinControl: the two grid families share no table, so a property added to one has to be added
// to the other by hand.
const platform::MemberTable& VrnTcxStrGrid::Members()
{
    using platform::Property;
    using W = VrnTcxStrGrid;
    static const platform::Members<W> members{
        "IVrnTcxStrGrid",
        VrnTWinControl::Members(),
        {Property("Col", &W::Get_Col, &W::Set_Col), Property("ColCount", &W::Get_ColCount, &W::Set_ColCount),
         Property("DefaultRowHeight", &W::Get_DefaultRowHeight, &W::Set_DefaultRowHeight),
         Property("FixedCols", &W::Get_FixedCols, &W::Set_FixedCols),
         Property("LeftCol", &W::Get_LeftCol, &W::Set_LeftCol), Property("Row", &W::Get_Row, &W::Set_Row),
         Property("RowCount", &W::Get_RowCount, &W::Set_RowCount), Property("TopRow", &W::Get_TopRow, &W::Set_TopRow),
         Property("Cells", &W::Get_Cells, &W::Set_Cells), Property("StrColumn", &W::Get_StrColumn)}};
    return members;
}

// ---- VrnTcxXGrid

VrnTcxXGrid::VrnTcxXGrid(QObject* Root, const QString& VrnIID) : VrnTcxStrGrid(Root, VrnIID) {}

grids::TVorelkGrid2& VrnTcxXGrid::GetVrnXGrid() const
{
    return RootAs<grids::TVorelkGrid2>();
}

std::shared_ptr<platform::DispatchObject> VrnTcxXGrid::Get_Sql()
{
    return SqlLinesOf(GetVrnXGrid());
}

// Replaces all SQL lines with those of another string list; a null list leaves the grid with none.
// The lines are collected in full before the grid is changed, so a failed read leaves the old text
// whole, and a list that is itself linked to this grid is read to its end before it is
// overwritten.
void VrnTcxXGrid::Set_Sql(std::shared_ptr<data::TVrnStrings> Value)
{
    grids::TVorelkGrid2& grid = GetVrnXGrid();
    QStringList lines;
    if (Value) {
        std::int32_t count = 0;
        // The string list reports failure by its return code and fills the out parameter, so each
        // call has to be checked; the text of the failure comes from LastError and is passed on as
        // an exception.
        if (Value->Get_Count(count) != data::AutomationOk)
            throw platform::Exception(Value->LastError());
        for (std::int32_t i = 0; i < count; ++i) {
            QString line;
            if (Value->Get_Items(i, line) != data::AutomationOk)
                throw platform::Exception(Value->LastError());
            lines << line;
        }
    }
    // In place, as through the lines of Sql: an open grid stays open and reads the new text at its next open.
    grid.SQLLines() = lines;
}

bool VrnTcxXGrid::Get_Active()
{
    return GetVrnXGrid().Active();
}

void VrnTcxXGrid::Set_Active(bool Value)
{
    GetVrnXGrid().SetActive(Value);
}

bool VrnTcxXGrid::Get_IntegratedWithQuery()
{
    return GetVrnXGrid().IntegratedWithQuery;
}

void VrnTcxXGrid::Set_IntegratedWithQuery(bool Value)
{
    GetVrnXGrid().IntegratedWithQuery = Value;
}

std::shared_ptr<automation::TVrnComQuery> VrnTcxXGrid::Get_SourceCQuery()
{
    return GetVrnXGrid().SourceCQuery();
}

void VrnTcxXGrid::Set_SourceCQuery(std::shared_ptr<automation::TVrnComQuery> Value)
{
    GetVrnXGrid().SetSourceCQuery(std::move(Value));
}

const platform::MemberTable& VrnTcxXGrid::Members()
{
    using platform::Property;
    using W = VrnTcxXGrid;
    static const platform::Members<W> members{
        "IVrnTcxXGrid",
        VrnTcxStrGrid::Members(),
        {Property("Sql", &W::Get_Sql, &W::Set_Sql), Property("Active", &W::Get_Active, &W::Set_Active),
         Property("IntegratedWithQuery", &W::Get_IntegratedWithQuery, &W::Set_IntegratedWithQuery),
         Property("SourceCQuery", &W::Get_SourceCQuery, &W::Set_SourceCQuery)}};
    return members;
}

// ---- The column objects

using Column1 = VrnStrColumnOf<forms::TStrGrid, forms::TStrColumn>;
using Column2 = VrnStrColumnOf<grids::TStrGrid2, grids::TStrColumn2>;

// Asks for a repaint of the whole viewport rather than of one column. update() only schedules the
// painting, so several changes in a row from a script are normally drawn once. The specialisation
// stands ahead of the setters that call it, because C++ requires it to be declared before a use
// that would instantiate the template.
template <>
void Column1::Refresh()
{
    StrGrid().viewport()->update();
}

VrnTStrColumn::VrnTStrColumn(forms::TStrGrid& Grid, forms::TStrColumn& Column)
    : VrnStrColumnOf(Grid, Column, IVrnTStrColumnGuid, [](QObject& anchor, void* column) {
          // Tells whether the grid still holds the column by comparing its address with those of
          // the present columns. The pointer is compared and never followed, so the check also
          // works for a column that has been deleted. The cast is valid because the anchor is the
          // grid handed to the base class here.
          const auto& grid = static_cast<forms::TStrGrid&>(anchor);
          for (int i = 0; i < grid.StrColumnCount(); ++i)
              if (&grid.StrColumn(i) == column)
                  return true;
          return false;
      })
{
}

template <>
std::int32_t Column1::Get_Alignment()
{
    return AlignmentNumber(StrColumn().Alignment());
}

// The old alignment is read first to keep its vertical part. A number other than 0, 1 or 2 throws
// in AlignmentOf, before the column is changed or a repaint asked for.
template <>
void Column1::Set_Alignment(std::int32_t Value)
{
    forms::TStrColumn& column = StrColumn();
    column.SetAlignment(AlignmentOf(Value, column.Alignment()));
    Refresh();
}

template <>
std::int32_t Column1::Get_Color()
{
    return forms::BgrOfColor(StrColumn().Color());
}

// Colours cross to scripts as plain numbers, and ColorOfBgr here must stay the inverse of
// BgrOfColor in the getter, or a script that writes back what it read would change the colour.
template <>
void Column1::Set_Color(std::int32_t Value)
{
    StrColumn().SetColor(forms::ColorOfBgr(Value));
    Refresh();
}

template <>
bool Column1::Get_ColMaxWidth()
{
    return StrColumn().ColMaxWidth();
}

template <>
void Column1::Set_ColMaxWidth(bool Value)
{
    StrColumn().SetColMaxWidth(Value);
}

template <>
QString Column1::Get_DataField()
{
    return StrColumn().DataField;
}

template <>
void Column1::Set_DataField(const QString& Value)
{
    StrColumn().DataField = Value;
}

template <>
std::shared_ptr<platform::DispatchObject> Column1::Get_Font()
{
    // The result is dropped on purpose: the column is resolved now, so that one that no longer
    // exists is noticed here and not only at the first use of the font object.
    StrColumn();
    VrnFont::Holder holder;
    holder.owner = FStrColumn;
    // The font object can outlive this wrapper, so the lambdas take a copy of the live reference
    // instead of capturing this. Each read and write then resolves the column afresh.
    const platform::ui::TLiveRef column = FStrColumn;
    holder.read = [column] { return column.As<forms::TStrColumn>()->Font(); };
    holder.write = [column](const QFont& font) {
        column.As<forms::TStrColumn>()->SetFont(font);
        // Refresh belongs to the wrapper, which may be gone by now, so the repaint is asked of the
        // grid directly. The anchor is the grid passed to the constructor.
        static_cast<forms::TStrGrid*>(column.Anchor())->viewport()->update();
    };
    return std::make_shared<VrnFont>(std::move(holder));
}

template <>
std::int32_t Column1::Get_Width()
{
    return StrColumn().Width();
}

template <>
void Column1::Set_Width(std::int32_t Value)
{
    StrColumn().SetWidth(ColumnWidthOf(Value));
}

template <>
QString Column1::Get_Title()
{
    return StrColumn().Title();
}

template <>
void Column1::Set_Title(const QString& Value)
{
    StrColumn().SetTitle(Value);
}

template <>
std::int32_t Column1::Get_QJDType()
{
    return static_cast<std::int32_t>(StrColumn().QJDType());
}

// NumberKindOf rejects numbers outside the known kinds, so an invalid one never reaches the
// column.
template <>
void Column1::Set_QJDType(std::int32_t Value)
{
    StrColumn().SetQJDType(NumberKindOf(Value));
}

template <>
bool Column1::Get_ColVisible()
{
    return StrColumn().ColVisible();
}

template <>
void Column1::Set_ColVisible(bool Value)
{
    StrColumn().SetColVisible(Value);
}

template <>
bool Column1::Get_ColEnabled()
{
    return StrColumn().ColEnabled();
}

template <>
void Column1::Set_ColEnabled(bool Value)
{
    StrColumn().SetColEnabled(Value);
}

template <>
bool Column1::Get_DrawGradient()
{
    return StrColumn().DrawGradient();
}

template <>
void Column1::Set_DrawGradient(bool Value)
{
    StrColumn().SetDrawGradient(Value);
}

template <>
bool Column1::Get_DrawOddColor()
{
    return StrColumn().DrawOddColor();
}

template <>
void Column1::Set_DrawOddColor(bool Value)
{
    StrColumn().SetDrawOddColor(Value);
}

namespace {

// Builds the property list once for both column classes, which works because both provide
// accessors of the same names. Font has only a getter: scripts change the font through the object
// it returns, which writes back to the column. A property added here appears on both kinds of
// column.
template <class W>
platform::Members<W> ColumnMembers(const char* name)
{
    using platform::Property;
    return platform::Members<W>{
        name,
        {Property("Alignment", &W::Get_Alignment, &W::Set_Alignment), Property("Color", &W::Get_Color, &W::Set_Color),
         Property("ColMaxWidth", &W::Get_ColMaxWidth, &W::Set_ColMaxWidth),
         Property("DataField", &W::Get_DataField, &W::Set_DataField), Property("Font", &W::Get_Font),
         Property("Width", &W::Get_Width, &W::Set_Width), Property("Title", &W::Get_Title, &W::Set_Title),
         Property("QJDType", &W::Get_QJDType, &W::Set_QJDType),
         Property("ColVisible", &W::Get_ColVisible, &W::Set_ColVisible),
         Property("ColEnabled", &W::Get_ColEnabled, &W::Set_ColEnabled),
         Property("DrawGradient", &W::Get_DrawGradient, &W::Set_DrawGradient),
         Property("DrawOddColor", &W::Get_DrawOddColor, &W::Set_DrawOddColor)}};
}

} // namespace

const platform::MemberTable& VrnTStrColumn::Members()
{
    // ColumnMembers returns its table by value; the static keeps it alive for the reference that
    // is returned.
    static const auto members = ColumnMembers<VrnTStrColumn>("IVrnTStrColumn");
    return members;
}

// ---- VrnTStrColumn2

VrnTStrColumn2::VrnTStrColumn2(grids::TStrGrid2& Grid, grids::TStrColumn2& Column)
    : VrnStrColumnOf(Grid, Column, IVrnTStrColumn2Guid, [](QObject& anchor, void* column) {
          // The same test of membership as for the first family, going through the column
          // collection. It runs over collection indexes, not OrderIndex, so moving a column to
          // another position does not make its object invalid.
          auto& columns = static_cast<grids::TStrGrid2&>(anchor).StrColumns();
          for (int i = 0; i < columns.Count(); ++i)
              if (&columns.GetStrColumn(i) == column)
                  return true;
          return false;
      })
{
}

// What is drawn on screen is the tree inside the grid's data view, so the repaint has to go to
// that tree's viewport and not to the grid.
template <>
void Column2::Refresh()
{
    StrGrid().DataView().Tree().viewport()->update();
}

template <>
std::int32_t Column2::Get_Alignment()
{
    return AlignmentNumber(StrColumn().Alignment);
}

template <>
void Column2::Set_Alignment(std::int32_t Value)
{
    grids::TStrColumn2& column = StrColumn();
    column.Alignment = AlignmentOf(Value, column.Alignment);
    Refresh();
}

template <>
std::int32_t Column2::Get_Color()
{
    return forms::BgrOfColor(StrColumn().Color);
}

template <>
void Column2::Set_Color(std::int32_t Value)
{
    StrColumn().Color = forms::ColorOfBgr(Value);
    Refresh();
}

template <>
bool Column2::Get_ColMaxWidth()
{
    return StrColumn().ColMaxWidth;
}

template <>
void Column2::Set_ColMaxWidth(bool Value)
{
    StrColumn().ColMaxWidth = Value;
}

template <>
QString Column2::Get_DataField()
{
    return StrColumn().DataField;
}

template <>
void Column2::Set_DataField(const QString& Value)
{
    StrColumn().DataField = Value;
}

// Follows the same pattern as the font of the first family: resolve once, then let the lambdas
// work on a copied reference. Here Font is a plain member, so the write assigns it and then asks
// the tree for the repaint itself.
template <>
std::shared_ptr<platform::DispatchObject> Column2::Get_Font()
{
    StrColumn();
    VrnFont::Holder holder;
    holder.owner = FStrColumn;
    const platform::ui::TLiveRef column = FStrColumn;
    holder.read = [column] { return column.As<grids::TStrColumn2>()->Font; };
    holder.write = [column](const QFont& font) {
        column.As<grids::TStrColumn2>()->Font = font;
        static_cast<grids::TStrGrid2*>(column.Anchor())->DataView().Tree().viewport()->update();
    };
    return std::make_shared<VrnFont>(std::move(holder));
}

template <>
std::int32_t Column2::Get_Width()
{
    return StrColumn().Width();
}

template <>
void Column2::Set_Width(std::int32_t Value)
{
    grids::TStrColumn2& column = StrColumn();
    column.SetWidth(ColumnWidthOf(Value));
    grids::TStrGrid2& grid = StrGrid();
    // The column keeps its width in any case; the view is told only if the column has a position
    // in it and the width is a real one. Width 80 at position 2 of 5 columns reaches the view,
    // while -1 stays with the column alone.
    if (column.OrderIndex >= 0 && column.OrderIndex < grid.ColCount() && column.Width() >= 0)
        grid.DataView().SetColumnWidth(column.OrderIndex, column.Width());
}

template <>
QString Column2::Get_Title()
{
    return StrColumn().Title();
}

template <>
void Column2::Set_Title(const QString& Value)
{
    grids::TStrColumn2& column = StrColumn();
    column.SetTitle(Value);
    grids::TStrGrid2& grid = StrGrid();
    // Before the grid is loaded, only the column takes the title. Afterwards the view's model has
    // a caption of its own, which must be set as well or the header would keep the old text. The
    // bounds check also protects the index and its cast to an unsigned type.
    if (grid.IsGridLoaded() && column.OrderIndex >= 0 && column.OrderIndex < grid.ColCount()) {
        grid.DataView().Model().Columns()[static_cast<std::size_t>(column.OrderIndex)].caption = column.Title();
        grid.DataView().Refresh();
    }
}

template <>
std::int32_t Column2::Get_QJDType()
{
    return static_cast<std::int32_t>(StrColumn().QJDType);
}

template <>
void Column2::Set_QJDType(std::int32_t Value)
{
    StrColumn().QJDType = NumberKindOf(Value);
}

template <>
bool Column2::Get_ColVisible()
{
    return StrColumn().ColVisible;
}

// Sets the flag, the stored width and the view together, as they must agree. The former width is
// not remembered: a column 120 wide becomes -1 when hidden and comes back with DefaultColWidth.
// Showing a column that is already visible leaves its width as it was.
template <>
void Column2::Set_ColVisible(bool Value)
{
    grids::TStrColumn2& column = StrColumn();
    grids::TStrGrid2& grid = StrGrid();
    column.ColVisible = Value;
    // Hidden, a column is -1 wide; shown again, a hidden one takes the grid's default width.
    if (!Value)
        column.SetWidth(-1);
    else if (column.Width() == -1)
        column.SetWidth(grid.DefaultColWidth);
    if (column.OrderIndex >= 0 && column.OrderIndex < grid.ColCount()) {
        grid.DataView().SetColumnHidden(column.OrderIndex, !Value);
        // The width goes to the view only when the column is shown. For a hidden one it is -1,
        // which is a mark and no width, and SetColumnHidden alone does the hiding.
        if (Value)
            grid.DataView().SetColumnWidth(column.OrderIndex, column.Width());
    }
}

template <>
bool Column2::Get_ColEnabled()
{
    return StrColumn().ColEnabled;
}

template <>
void Column2::Set_ColEnabled(bool Value)
{
    StrColumn().ColEnabled = Value;
}

template <>
bool Column2::Get_DrawGradient()
{
    return StrColumn().DrawGradient;
}

template <>
void Column2::Set_DrawGradient(bool Value)
{
    StrColumn().DrawGradient = Value;
}

template <>
bool Column2::Get_DrawOddColor()
{
    return StrColumn().DrawOddColor;
}

template <>
void Column2::Set_DrawOddColor(bool Value)
{
    StrColumn().DrawOddColor = Value;
}

// The same properties as IVrnTStrColumn under another interface name, held in a table of its own
// because the member pointers belong to a different class.
const platform::MemberTable& VrnTStrColumn2::Members()
{
    static const auto members = ColumnMembers<VrnTStrColumn2>("IVrnTStrColumn2");
    return members;
}

} // namespace scripting
