// The script objects of the string grids of both families and of their columns.
#include "automation/caller_context.h"
#include "automation/query_object.h"
#include "data/automation_string_list.h"
#include "forms/field_rights.h"
#include "forms/string_grid.h"
#include "grids/query_grid.h"
#include "grids/query_grid2.h"
#include "grids/string_grid2.h"
#include "scripting/grid_wrappers.h"
#include "transfer/company_fixture.h"

#include "wrapper_support.h"

using platform::Variant;
using namespace scripting;
using scripting_test::FailureOf;
using scripting_test::Wrap;

namespace {

// Google Test builds this fixture anew for each test and runs the body inside it, so the proxies
// are in place before the first Wrap and outlast the grids and wrappers that a body declares as
// locals.
class GridWrappers : public transfer_test::CompanyFixture {
protected:
    scripting_test::ProxyClasses proxies;
};

// Each step writes through one side and reads through the other, so a value kept only in the
// wrapper would not pass. The grid sits in a unique_ptr so that it can be destroyed while its
// wrappers are still held.
TEST_F(GridWrappers, ReachTheFirstFamilysCellsCountsAndColumns)
{
    auto grid = std::make_unique<forms::TStrGrid>();
    // The sizes set the limits used below: with 3 columns and 4 rows, FixedCols 3 and FixedRows 4
    // are the smallest values refused, because a fixed count must stay below the total.
    grid->SetColCount(3);
    grid->SetRowCount(4);
    grid->AddColumn().DataField = QStringLiteral("KOD");
    grid->AddColumn().DataField = QStringLiteral("ISIM");
    const auto g = Wrap(*grid);
    EXPECT_EQ(g->DispatchClassName(), QStringLiteral("IVrnTStrGrid"));
    // The indices go to the script property in the same order as to VrnCells.
    g->Put(QStringLiteral("Cells"), {2, 1}, QStringLiteral("Cari"));
    EXPECT_EQ(grid->VrnCells(2, 1), QStringLiteral("Cari"));
    EXPECT_EQ(g->Get(QStringLiteral("Cells"), {2, 1}).ToString(), QStringLiteral("Cari"));
    g->Put(QStringLiteral("Row"), 2);
    g->Put(QStringLiteral("Col"), 1);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(g->Get(QStringLiteral("Col")).ToInt(), 1);
    EXPECT_EQ(FailureOf([&] { g->Put(QStringLiteral("FixedCols"), 3); }),
              QStringLiteral("Fixed column count must be less than column count"));
    EXPECT_EQ(FailureOf([&] { g->Put(QStringLiteral("FixedRows"), 4); }),
              QStringLiteral("Fixed row count must be less than row count"));
    // Two columns were added, at positions 0 and 1, so 2 is the first index out of range.
    EXPECT_EQ(FailureOf([&] { g->Get(QStringLiteral("StrColumn"), {2}); }),
              QStringLiteral("List index out of bounds (2)"));
    // The C++ grid does have DefaultColWidth, read further down. The member table decides what a
    // script can reach, not the class behind it.
    EXPECT_TRUE(g->DispatchMembers().Find(QStringLiteral("DefaultColWidth")) == nullptr)
        << "the interface does not list it";

    const auto column = g->Get(QStringLiteral("StrColumn"), {1}).ToObject();
    EXPECT_EQ(column->Get(QStringLiteral("DataField")).ToString(), QStringLiteral("ISIM"));
    // The lowest byte is red: 0x0000FF has 255 there and zero for green and blue, which makes
    // QColor(255, 0, 0).
    column->Put(QStringLiteral("Color"), 0x0000FF);
    EXPECT_EQ(grid->StrColumn(1).Color(), QColor(255, 0, 0)) << "colours are 0x00BBGGRR";
    // Script value 1 stands for right alignment. The check masks that one flag, so other alignment
    // flags may be set beside it.
    column->Put(QStringLiteral("Alignment"), 1);
    EXPECT_TRUE(grid->StrColumn(1).Alignment() & Qt::AlignRight);
    column->Put(QStringLiteral("ColVisible"), false);
    // The column is hidden at this point, so the 80 is dropped rather than remembered: once the
    // column is shown again it has the grid's default width.
    column->Put(QStringLiteral("Width"), 80);
    EXPECT_EQ(column->Get(QStringLiteral("Width")).ToInt(), -1) << "a hidden column keeps -1";
    column->Put(QStringLiteral("ColVisible"), true);
    EXPECT_EQ(grid->StrColumn(1).Width(), grid->DefaultColWidth());
    // The font object works on the column's own font. If it held a copy, the italic flag would
    // never reach the grid.
    column->Get(QStringLiteral("Font")).ToObject()->Put(QStringLiteral("Italic"), true);
    EXPECT_TRUE(grid->StrColumn(1).Font().italic());

    // Both wrappers outlive the grid here. The column's wrapper must notice the loss as well as
    // the grid's, and each fails with the same text instead of touching a destroyed object.
    grid.reset();
    EXPECT_EQ(FailureOf([&] { column->Get(QStringLiteral("Title")); }), ObjectGoneText);
    EXPECT_EQ(FailureOf([&] { g->Get(QStringLiteral("RowCount")); }), ObjectGoneText);
}

// This family counts columns differently: script position 0 is not one of the defined columns, so
// position n belongs to definition n - 1. Writes to RowCount and Row raise no error but change
// nothing.
TEST_F(GridWrappers, OverTheSecondFamilyReadMinusOneWhereTheGridHasNoCounterpart)
{
    auto grid = std::make_unique<grids::TStrGrid2>();
    for (const char* field : {"KOD", "ISIM"}) {
        auto& column = grid->StrColumns().Add();
        column.DataField = QLatin1String(field);
        column.SetTitle(QLatin1String(field));
    }
    grid->InitGrid2();
    // No row count is set anywhere before this; the three rows exist because cells are written in
    // rows 0 to 2.
    for (int row = 0; row < 3; ++row)
        grid->SetCells(1, row, QStringLiteral("K%1").arg(row));
    grid->Flush();
    const auto g = Wrap(*grid);
    EXPECT_EQ(g->DispatchClassName(), QStringLiteral("IVrnTcxStrGrid"));
    for (const char* member : {"DefaultRowHeight", "FixedCols", "LeftCol", "TopRow"})
        EXPECT_EQ(g->Get(QString::fromLatin1(member)).ToInt(), NoGridValue) << member;
    // The column comes first, then the row: column 1, row 2 was filled with "K2".
    EXPECT_EQ(g->Get(QStringLiteral("Cells"), {1, 2}).ToString(), QStringLiteral("K2"));
    EXPECT_EQ(g->Get(QStringLiteral("RowCount")).ToInt(), 3);
    g->Put(QStringLiteral("RowCount"), 10);
    EXPECT_EQ(g->Get(QStringLiteral("RowCount")).ToInt(), 3) << "the row count follows the data";
    // The focus is put on row 1 so that the following write of 2 can be seen to leave it there.
    grid->SelectAndFocusCell(1, 1);
    g->Put(QStringLiteral("Row"), 2);
    EXPECT_EQ(g->Get(QStringLiteral("Row")).ToInt(), 1) << "the row read is the focused one";

    // Two defined columns and position 0 make 3. The positions checked next depend on this count,
    // so a mismatch ends the test here.
    ASSERT_EQ(g->Get(QStringLiteral("ColCount")).ToInt(), 3);
    // Going from 3 to 5 appends two columns, at positions 3 and 4. The last one is definition 3
    // with OrderIndex 4, and its default title "Column3" carries the definition's index, not the
    // position.
    g->Put(QStringLiteral("ColCount"), 5);
    EXPECT_EQ(grid->ColCount(), 5);
    const auto added = g->Get(QStringLiteral("StrColumn"), {4}).ToObject();
    EXPECT_EQ(added->Get(QStringLiteral("Title")).ToString(), QStringLiteral("Column3"));
    EXPECT_EQ(grid->StrColumns().GetStrColumn(3).OrderIndex, 4);
    g->Put(QStringLiteral("ColCount"), 2);
    EXPECT_EQ(grid->ColCount(), 5) << "a smaller count removes nothing";
    EXPECT_EQ(FailureOf([&] { g->Get(QStringLiteral("StrColumn"), {9}); }),
              QStringLiteral("The grid has no column at position 9"));

    // Position 1 is definition 0, the KOD column. Writes through this object show up in the view's
    // model as well as in the definition, without another InitGrid2.
    const auto code = g->Get(QStringLiteral("StrColumn"), {1}).ToObject();
    code->Put(QStringLiteral("Title"), QStringLiteral("Kod"));
    EXPECT_EQ(grid->DataView().Model().Columns()[1].caption, QStringLiteral("Kod"));
    code->Put(QStringLiteral("ColVisible"), false);
    EXPECT_TRUE(grid->DataView().ColumnHidden(1));
    code->Put(QStringLiteral("DrawOddColor"), false);
    EXPECT_FALSE(grid->StrColumns().GetStrColumn(0).DrawOddColor);
    // Only the column definitions go while the grid itself lives on, so the wrapper has to check
    // its own column and not just the grid.
    grid->StrColumns().Clear();
    EXPECT_EQ(FailureOf([&] { code->Get(QStringLiteral("Title")); }), ObjectGoneText)
        << "a column the grid no longer has is gone";
}

// The rights travel as a number inside a message. Perform returns 1 when the number leads to a
// record and 0 when it does not, and a refused message leaves the column as it was.
TEST_F(GridWrappers, PerformDeliversFieldRightsToTheGridByTheRecordsNumber)
{
    grids::TStrGrid2 grid;
    grid.StrColumns().Add().DataField = QStringLiteral("KOD");
    grid.InitGrid2();
    const auto g = Wrap(grid);
    // The outcome shows what the flags mean: false switches ColEnabled off and true keeps
    // ColVisible on. The record stays held here past both calls.
    const auto rights = std::make_shared<forms::TFieldRights>(forms::TFieldRights{1, false, true});
    const std::int32_t number = forms::FieldRightsHandle(rights);
    EXPECT_EQ(g->Call(QStringLiteral("Perform"), {forms::FieldRightsMessage, number + 1, 0}).ToInt(), 0)
        << "a forged number";
    EXPECT_TRUE(grid.StrColumns().GetStrColumn(0).ColEnabled);
    EXPECT_EQ(g->Call(QStringLiteral("Perform"), {forms::FieldRightsMessage, number, 0}).ToInt(), 1);
    EXPECT_FALSE(grid.StrColumns().GetStrColumn(0).ColEnabled);
    EXPECT_TRUE(grid.StrColumns().GetStrColumn(0).ColVisible);
}

// The lines object is fetched from the grid once and used to the end, so each change made through
// it also shows that it still writes to the grid's text. Cell (1, 1) holds K1 of the first record
// and tells which query ran: 1 ascending, 20 descending, 16 with the filter.
TEST_F(GridWrappers, ChangeAQueryGridsSqlInPlaceAndGiveItASourceQuery)
{
    QString rows = QStringLiteral("CREATE TABLE SAYFADENEME (K1 INT, ISIM VARCHAR(20));");
    for (int i = 1; i <= 20; ++i)
        rows += QStringLiteral("INSERT INTO SAYFADENEME VALUES (%1, 'Cari %1');").arg(i);
    Exec(QStringLiteral("ORNEK"), rows);
    grids::TVorelkGrid grid;
    grid.WMSizeEnabled = false;
    grid.SetColCount(3);
    grid.SetRowCount(6);
    const auto g = Wrap(grid);
    EXPECT_EQ(g->DispatchClassName(), QStringLiteral("IVrnTXGrid"));
    const auto sql = g->Get(QStringLiteral("Sql")).ToObject();
    sql->Call(QStringLiteral("Add"), {QStringLiteral("SELECT K1, ISIM FROM SAYFADENEME ORDER BY K1")});
    EXPECT_EQ(grid.SQL(), QStringList({QStringLiteral("SELECT K1, ISIM FROM SAYFADENEME ORDER BY K1")}));
    g->Put(QStringLiteral("Active"), true);
    EXPECT_EQ(grid.VrnCells(1, 1), QStringLiteral("1"));

    // The text changes under an open grid. The old first row stays until Active goes to false and
    // back to true.
    sql->Put(QStringLiteral("Text"), QStringLiteral("SELECT K1, ISIM FROM SAYFADENEME ORDER BY K1 DESC"));
    EXPECT_TRUE(g->Get(QStringLiteral("Active")).ToBool()) << "the new text waits for the next open";
    EXPECT_EQ(grid.VrnCells(1, 1), QStringLiteral("1"));
    g->Put(QStringLiteral("Active"), false);
    g->Put(QStringLiteral("Active"), true);
    EXPECT_EQ(grid.VrnCells(1, 1), QStringLiteral("20"));

    const auto source = std::make_shared<automation::TVrnComQuery>(nullptr, automation::CallerContext());
    source->Put(QStringLiteral("SQLText"), QStringLiteral("SELECT K1, ISIM FROM SAYFADENEME WHERE K1 > 15"));
    g->Put(QStringLiteral("SourceCQuery"), Variant(std::static_pointer_cast<platform::DispatchObject>(source)));
    EXPECT_FALSE(g->Get(QStringLiteral("Active")).ToBool()) << "a new source closes the grid";
    // This compares pointers: reading the property gives back the very object that was assigned,
    // not a new wrapper around it.
    EXPECT_EQ(g->Get(QStringLiteral("SourceCQuery")).ToObject(), source);
    // The ORDER BY makes 16 the certain first row; the source's own text has none, and SQL
    // promises no row order without it.
    sql->Put(QStringLiteral("Text"), QStringLiteral("SELECT K1, ISIM FROM SAYFADENEME WHERE K1 > 15 ORDER BY K1"));
    g->Put(QStringLiteral("Active"), true);
    EXPECT_EQ(grid.VrnCells(1, 1), QStringLiteral("16"));
    // The lines object is a script object too, so being one is not enough to be accepted. The
    // check asks for some failure text without fixing its wording.
    EXPECT_EQ(FailureOf([&] { g->Put(QStringLiteral("SourceCQuery"), Variant(sql)); }).isEmpty(), false)
        << "only a query object is a source";
}

// The query grid must be recognised before the more general string grid. Its wrapper still answers
// for the string grid's interface and keeps that wrapper's -1 members.
TEST_F(GridWrappers, AQueryGridOfTheSecondFamilyGetsItsOwnWrapper)
{
    Exec(QStringLiteral("ORNEK"), QStringLiteral("CREATE TABLE IZGARA2 (K INT PRIMARY KEY, ISIM VARCHAR(20));"
                                                 "INSERT INTO IZGARA2 VALUES (1, 'Bir');"
                                                 "INSERT INTO IZGARA2 VALUES (2, 'Iki');"));
    grids::TVorelkGrid2 grid;
    grid.SaveLayoutEnable = false;
    for (const char* field : {"K", "ISIM"}) {
        auto& column = grid.StrColumns().Add();
        column.DataField = QLatin1String(field);
        column.SetTitle(QLatin1String(field));
    }
    const auto g = Wrap(grid);
    EXPECT_EQ(g->DispatchClassName(), QStringLiteral("IVrnTcxXGrid")) << "not the string grid's wrapper";
    EXPECT_TRUE(SupportsVrnInterface(*g, IVrnTcxStrGridGuid));
    EXPECT_EQ(g->Get(QStringLiteral("FixedCols")).ToInt(), NoGridValue);

    // The SQL is handed over as a list of two lines, and both the grid and the Sql object read
    // back afterwards count two.
    const auto lines = std::make_shared<data::TVrnStrings>();
    lines->Add(QStringLiteral("SELECT K, ISIM FROM IZGARA2"));
    lines->Add(QStringLiteral("ORDER BY K DESC"));
    g->Put(QStringLiteral("Sql"), Variant(std::static_pointer_cast<platform::DispatchObject>(lines)));
    EXPECT_EQ(grid.SQL().size(), 2);
    g->Put(QStringLiteral("Active"), true);
    ASSERT_TRUE(grid.Active());
    EXPECT_EQ(g->Get(QStringLiteral("RowCount")).ToInt(), 2);
    EXPECT_EQ(g->Get(QStringLiteral("Sql")).ToObject()->Get(QStringLiteral("Count")).ToInt(), 2);
    // Rows count from 0 here, so (1, 0) is K of the first record, which is 2 in descending order.
    EXPECT_EQ(grid.Cells(1, 0), QStringLiteral("2"));

    // Both the writer and the lines change the text in place: the open grid keeps its rows until it reopens.
    lines->Put(QStringLiteral("Text"), QStringLiteral("SELECT K, ISIM FROM IZGARA2 ORDER BY K"));
    g->Put(QStringLiteral("Sql"), Variant(std::static_pointer_cast<platform::DispatchObject>(lines)));
    EXPECT_TRUE(grid.Active()) << "the writer does not close the grid";
    EXPECT_EQ(grid.Cells(1, 0), QStringLiteral("2"));
    g->Put(QStringLiteral("Active"), false);
    g->Put(QStringLiteral("Active"), true);
    EXPECT_EQ(grid.Cells(1, 0), QStringLiteral("1"));
    const auto sql = g->Get(QStringLiteral("Sql")).ToObject();
    sql->Put(QStringLiteral("Text"), QStringLiteral("SELECT K, ISIM FROM IZGARA2 WHERE K = 2"));
    EXPECT_TRUE(grid.Active()) << "the lines do not close the grid";
    EXPECT_EQ(grid.SQL(), QStringList{QStringLiteral("SELECT K, ISIM FROM IZGARA2 WHERE K = 2")});
    // The new text matches one record, but the open result still has two. The count falls to 1
    // only after the reopen below.
    EXPECT_EQ(g->Get(QStringLiteral("RowCount")).ToInt(), 2);
    g->Put(QStringLiteral("Active"), false);
    g->Put(QStringLiteral("Active"), true);
    EXPECT_EQ(g->Get(QStringLiteral("RowCount")).ToInt(), 1);
    EXPECT_EQ(grid.Cells(1, 0), QStringLiteral("2"));
    g->Put(QStringLiteral("IntegratedWithQuery"), false);
    EXPECT_FALSE(grid.IntegratedWithQuery);

    // A title "#" and a message number reads as that message; a column hidden any way is -1 wide.
    const auto column = g->Get(QStringLiteral("StrColumn"), {1}).ToObject();
    // The same column as script position 1, reached from the C++ side, so that changes made here
    // can be read through the wrapper and the other way round.
    grids::TStrColumn2& definition = *grid.StrColumns().GetItemByOrderindex(1);
    column->Put(QStringLiteral("Title"), QStringLiteral("#-547"));
    EXPECT_EQ(column->Get(QStringLiteral("Title")).ToString(), QStringLiteral("Modül"));
    EXPECT_EQ(definition.Title(), QStringLiteral("Modül"));
    EXPECT_EQ(grid.DataView().Model().Columns()[1].caption, QStringLiteral("Modül"));
    // The module's own message, as the other string grid reads it.
    forms::TStrGrid other;
    // The message's wording is not written out: both grids must resolve "#547" to the same text,
    // and the last check rules out that both merely left it as it is.
    other.AddColumn().SetTitle(QStringLiteral("#547"));
    definition.SetTitle(QStringLiteral("#547"));
    EXPECT_EQ(definition.Title(), other.StrColumn(0).Title());
    EXPECT_NE(definition.Title(), QStringLiteral("#547"));
    column->Put(QStringLiteral("Width"), 70);
    // The column is hidden on the definition, not through the script object, and the wrapper still
    // reports -1. The 70 set while it was visible comes back when it is shown again.
    definition.ColVisible = false;
    EXPECT_EQ(column->Get(QStringLiteral("Width")).ToInt(), -1);
    definition.ColVisible = true;
    EXPECT_EQ(column->Get(QStringLiteral("Width")).ToInt(), 70);
}

} // namespace
